// The auxiliary library: argument checks, errors, buffers, references and
// chunk loading.
//
// [SECTION] Helpers
// [SECTION] Errors and argument checks
// [SECTION] Metatables and library registration
// [SECTION] Table sizes and references
// [SECTION] String buffers
// [SECTION] File-reading seam
// [SECTION] Loading chunks
// [SECTION] Running chunks with error reports

#include "engine/script/lua/lauxlib.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------
// [SECTION] Helpers
// ---------------------------------------------------------------------------

namespace {

// Pseudo-indices stay as they are; negative stack indices become absolute.
int AbsIndex(lua_State *L, int i) {
  // With five values on the stack, -1 becomes 5 + (-1) + 1 = 5. Callers must convert before they
  // push anything, because each push shifts what a negative index refers to.
  return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1;
}

// Pops the number on top (and topop - 1 values below it) and returns it as
// a count, or -1 when it is not a number.
int PopCount(lua_State *L, int topop) {
  int n = -1;
  // lua_isnumber also accepts strings that convert to numbers. A negative number comes back as it
  // is, so callers test for >= 0 and treat it like a missing count.
  if (lua_isnumber(L, -1)) n = LuaNumberToInt(lua_tonumber(L, -1));
  lua_pop(L, topop);
  return n;
}

int TagError(lua_State *L, int narg, int tag) {
  return luaL_typerror(L, narg, lua_typename(L, tag));
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Errors and argument checks
// ---------------------------------------------------------------------------

LUALIB_API int luaL_argerror(lua_State *L, int narg, const char *extramsg) {
  lua_Debug ar;
  const char *name = nullptr;
  const char *namewhat = "";
  // Level 0 is the running C function, so the name reported is the one its caller used for it.
  if (lua_getstack(L, 0, &ar)) {
    lua_getinfo(L, "n", &ar);
    name = ar.name;
    if (ar.namewhat) namewhat = ar.namewhat;
  }
  if (std::strcmp(namewhat, "method") == 0) {
    // For a call such as obj:f(x), a bad x is stack argument 2 but is reported as #1. Argument 1
    // drops to 0 and gets the "bad self" message instead.
    narg--;  // the self argument is not counted
    if (narg == 0) return luaL_error(L, "calling `%s' on bad self (%s)", name ? name : "?", extramsg);
  }
  if (name == nullptr) name = "?";
  return luaL_error(L, "bad argument #%d to `%s' (%s)", narg, name, extramsg);
}

LUALIB_API int luaL_typerror(lua_State *L, int narg, const char *tname) {
  const char *msg =
      lua_pushfstring(L, "%s expected, got %s", tname, lua_typename(L, lua_type(L, narg)));
  return luaL_argerror(L, narg, msg);
}

// Exactly one string is pushed on both paths, which luaL_error relies on when it joins two values.
LUALIB_API void luaL_where(lua_State *L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Snl", &ar);
    // C functions have no current line, so for them the result is the empty prefix.
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

LUALIB_API int luaL_error(lua_State *L, const char *fmt, ...) {
  // Level 1 is the caller of the running C function, so the message points at the script line that
  // made the call. The prefix must be pushed before the message for lua_concat to join them in
  // that order.
  luaL_where(L, 1);
  va_list argp;
  va_start(argp, fmt);
  lua_pushvfstring(L, fmt, argp);
  va_end(argp);
  lua_concat(L, 2);
  // lua_error does not return. The int result lets callers write "return luaL_error(...)" and so
  // end their own function plainly.
  return lua_error(L);
}

LUALIB_API void luaL_checkstack(lua_State *L, int space, const char *mes) {
  if (!lua_checkstack(L, space)) luaL_error(L, "stack overflow (%s)", mes);
}

LUALIB_API void luaL_checktype(lua_State *L, int narg, int t) {
  if (lua_type(L, narg) != t) TagError(L, narg, t);
}

LUALIB_API void luaL_checkany(lua_State *L, int narg) {
  // Only a missing argument is refused here; an explicit nil passes.
  if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

LUALIB_API const char *luaL_checklstring(lua_State *L, int narg, size_t *len) {
  // A number is converted to a string in its stack slot, so the length below must be read after
  // this call. The pointer belongs to Lua and holds only while the string stays reachable.
  const char *s = lua_tostring(L, narg);
  if (!s) TagError(L, narg, LUA_TSTRING);
  if (len) *len = lua_strlen(L, narg);
  return s;
}

LUALIB_API const char *luaL_optlstring(lua_State *L, int narg, const char *def, size_t *len) {
  if (lua_isnoneornil(L, narg)) {
    // A null default is allowed and gives length 0.
    if (len) *len = def ? std::strlen(def) : 0;
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

LUALIB_API const lua_WChar *luaL_checklwstring(lua_State *L, int narg, size_t *len) {
  const lua_WChar *s = lua_towstring(L, narg);
  if (!s) TagError(L, narg, LUA_TWSTRING);
  if (len) *len = lua_strlen(L, narg);
  return s;
}

LUALIB_API lua_Number luaL_checknumber(lua_State *L, int narg) {
  lua_Number d = lua_tonumber(L, narg);
  // lua_tonumber returns 0 for a value that is not a number, so the second test is needed only
  // when the result is 0 and tells a real zero from a failure.
  if (d == 0 && !lua_isnumber(L, narg)) TagError(L, narg, LUA_TNUMBER);
  return d;
}

LUALIB_API lua_Number luaL_optnumber(lua_State *L, int narg, lua_Number def) {
  if (lua_isnoneornil(L, narg)) return def;
  return luaL_checknumber(L, narg);
}

// The list must end with a null pointer. The first match gives the index, and -1 means that no
// entry is equal.
LUALIB_API int luaL_findstring(const char *name, const char *const list[]) {
  for (int i = 0; list[i]; i++)
    if (std::strcmp(list[i], name) == 0) return i;
  return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] Metatables and library registration
// ---------------------------------------------------------------------------

LUALIB_API int luaL_getmetafield(lua_State *L, int obj, const char *event) {
  // A result of 0 leaves the stack as it was; a result of 1 leaves just the field on top. The raw
  // lookup keeps the metatable's own metamethods out of it.
  if (!lua_getmetatable(L, obj)) return 0;
  lua_pushstring(L, event);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);  // metatable and metafield
    return 0;
  }
  lua_remove(L, -2);  // the metatable only
  return 1;
}

LUALIB_API int luaL_callmeta(lua_State *L, int obj, const char *event) {
  // luaL_getmetafield leaves the field on the stack, which would make a relative obj point at the
  // wrong value in the push that follows.
  obj = AbsIndex(L, obj);
  if (!luaL_getmetafield(L, obj, event)) return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

// Creates a metatable under a unique name and records it both ways in the registry: the name finds
// the table, and the table finds the name, which is what luaL_checkudata looks up. Either result
// leaves one value on top; 1 means the table is new and still has to be filled.
LUALIB_API int luaL_newmetatable(lua_State *L, const char *tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return 0;  // name in use: leave its value on top
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushstring(L, tname);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry.name = metatable
  lua_pushvalue(L, -1);
  lua_pushstring(L, tname);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry[metatable] = name
  return 1;
}

LUALIB_API void luaL_getmetatable(lua_State *L, const char *tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Tests a userdata by the name registered for its metatable. A mismatch gives null and raises no
// error, so the caller must check the result. The stack is left unchanged on every path.
LUALIB_API void *luaL_checkudata(lua_State *L, int ud, const char *tname) {
  if (lua_type(L, ud) != LUA_TUSERDATA) return nullptr;
  if (!lua_getmetatable(L, ud)) return nullptr;
  // The lookup replaces the metatable with its registered name, or with nil when it was not made
  // by luaL_newmetatable, so a single pop is enough below.
  lua_rawget(L, LUA_REGISTRYINDEX);  // registry[metatable]
  const char *tn = lua_tostring(L, -1);
  bool match = tn && std::strcmp(tn, tname) == 0;
  lua_pop(L, 1);
  return match ? lua_touserdata(L, ud) : nullptr;
}

LUALIB_API void luaL_openlib(lua_State *L, const char *libname, const luaL_reg *l, int nup) {
  if (libname) {
    lua_pushstring(L, libname);
    lua_gettable(L, LUA_GLOBALSINDEX);  // does the library exist already?
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushstring(L, libname);
      lua_pushvalue(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
    // With nup = 2 the stack becomes library, u1, u2, the same layout the caller provides when
    // libname is null.
    lua_insert(L, -(nup + 1));  // library table below the upvalues
  }
  for (; l->name; l++) {
    lua_pushstring(L, l->name);
    // The same index works for every upvalue because each push moves the next one into place. With
    // nup = 2 and the name on top, -3 is u1; once u1 is copied, -3 is u2.
    for (int i = 0; i < nup; i++) lua_pushvalue(L, -(nup + 1));
    lua_pushcclosure(L, l->func, nup);
    // Name and closure now lie above the upvalues, so the library table is at -(nup + 3), or -5
    // with two upvalues.
    lua_settable(L, -(nup + 3));
  }
  lua_pop(L, nup);
}

// ---------------------------------------------------------------------------
// [SECTION] Table sizes and references
// ---------------------------------------------------------------------------
// A table's size is its numeric field "n", else its entry in a weak-keyed
// table of sizes kept in the registry, else the count of elements before the
// first nil.

namespace {

constexpr int kFreeListRef = 1;  // registry-style tables keep free refs here
// Slots 1 and 2 are never handed out, so the first reference in an empty table is 3.
constexpr int kReservedRefs = 2;

// Leaves the sizes table on top, creating it on first use. Weak keys let a measured table be
// collected although it has an entry here.
void PushSizesTable(lua_State *L) {
  lua_pushliteral(L, "LUA_SIZES");
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);  // its own metatable
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);  // weak keys
  lua_pushliteral(L, "LUA_SIZES");
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

LUALIB_API int luaL_getn(lua_State *L, int t) {
  t = AbsIndex(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  int n = PopCount(L, 1);
  if (n >= 0) return n;
  PushSizesTable(L);
  lua_pushvalue(L, t);
  lua_rawget(L, -2);
  // Pops the looked-up value and the sizes table together.
  n = PopCount(L, 2);
  if (n >= 0) return n;
  return lua_rawcount(L, t);
}

LUALIB_API void luaL_setn(lua_State *L, int t, int n) {
  t = AbsIndex(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  if (PopCount(L, 1) >= 0) {  // a numeric field "n" is the size
    lua_pushliteral(L, "n");
    lua_pushnumber(L, (lua_Number)n);
    lua_rawset(L, t);
  } else {
    PushSizesTable(L);
    lua_pushvalue(L, t);
    lua_pushnumber(L, (lua_Number)n);
    // The sizes table lies below the key and the value, hence -3.
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
}

// Stores the value on top of the stack in t and returns its integer key. Freed keys form a linked
// list: t[1] holds the first one and each freed slot holds the next. After freeing 3 and then 5,
// t[1] is 5 and t[5] is 3, so the next two calls return 5 and then 3.
LUALIB_API int luaL_ref(lua_State *L, int t) {
  t = AbsIndex(L, t);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return LUA_REFNIL;
  }
  lua_rawgeti(L, t, kFreeListRef);
  // An empty list is nil in slot 1, which converts to 0.
  int ref = LuaNumberToInt(lua_tonumber(L, -1));
  lua_pop(L, 1);
  if (ref != 0) {  // reuse a freed reference
    // Moves the list head on to the next free key before the slot is overwritten with the new
    // value.
    lua_rawgeti(L, t, ref);
    lua_rawseti(L, t, kFreeListRef);
  } else {
    ref = luaL_getn(L, t);
    if (ref < kReservedRefs) ref = kReservedRefs;
    // Checked before the increment, which would otherwise overflow.
    if (ref == INT_MAX) luaL_error(L, "too many references");
    ref++;
    // The size has to be recorded, since slot 1 may be nil and counting elements up to the first
    // nil would then give 0.
    luaL_setn(L, t, ref);
  }
  // The steps above leave the stack balanced, so the caller's value is on top again and is popped
  // here.
  lua_rawseti(L, t, ref);
  return ref;
}

LUALIB_API void luaL_unref(lua_State *L, int t, int ref) {
  // Negative references name no slot, so there is nothing to free.
  if (ref < 0) return;
  t = AbsIndex(L, t);
  lua_rawgeti(L, t, kFreeListRef);
  lua_rawseti(L, t, ref);  // t[ref] = first free
  lua_pushnumber(L, (lua_Number)ref);
  lua_rawseti(L, t, kFreeListRef);  // first free = ref
}

// ---------------------------------------------------------------------------
// [SECTION] String buffers
// ---------------------------------------------------------------------------

namespace {

// Bounds the number of pieces to half of the stack slots Lua guarantees, which leaves the rest for
// the caller's own work.
constexpr int kPieceMergeLimit = LUA_MINSTACK / 2;

size_t BufferLength(const luaL_Buffer *B) { return (size_t)(B->p - B->buffer); }
size_t BufferFree(const luaL_Buffer *B) { return LUAL_BUFFERSIZE - BufferLength(B); }

// Pushes the array's contents as a piece; false when it was empty.
bool EmptyBuffer(luaL_Buffer *B) {
  size_t l = BufferLength(B);
  if (l == 0) return false;
  if (B->wide) {
    // The array is counted in bytes and the wide push in units of two bytes.
    lua_pushlwstring(B->L, reinterpret_cast<const lua_WChar *>(B->buffer), l / 2);
  } else {
    lua_pushlstring(B->L, B->buffer, l);
  }
  B->p = B->buffer;
  B->lvl++;
  return true;
}

// Merges pieces so that their number stays small and each piece is longer
// than the ones above it (so building a long text is linear overall).
void AdjustStack(luaL_Buffer *B) {
  // A single piece has nothing below it to merge with.
  if (B->lvl <= 1) return;
  lua_State *L = B->L;
  int toget = 1;
  size_t toplen = lua_strlen(L, -1);
  do {
    size_t l = lua_strlen(L, -(toget + 1));
    // Below the limit, lengths 1000, 300 and 400 (top) merge as follows: 400 > 300 gives 700, and
    // 700 is not above 1000, so two pieces remain. At the limit, merging goes on whatever the
    // lengths are.
    if (B->lvl - toget + 1 >= kPieceMergeLimit || toplen > l) {
      toplen += l;
      toget++;
    } else {
      break;
    }
  } while (toget < B->lvl);
  lua_concat(L, toget);
  B->lvl = B->lvl - toget + 1;
}

}  // namespace

LUALIB_API void luaL_buffinit(lua_State *L, luaL_Buffer *B) {
  B->L = L;
  B->p = B->buffer;
  B->lvl = 0;
  B->wide = 0;
}

LUALIB_API void luaL_wbuffinit(lua_State *L, luaL_Buffer *B) {
  luaL_buffinit(L, B);
  B->wide = 1;
}

LUALIB_API char *luaL_prepbuffer(luaL_Buffer *B) {
  // Afterwards the whole array is free, so a caller may write up to LUAL_BUFFERSIZE bytes at the
  // returned pointer and then report them with luaL_addsize.
  if (EmptyBuffer(B)) AdjustStack(B);
  return B->buffer;
}

LUALIB_API void luaL_addlstring(luaL_Buffer *B, const char *s, size_t l) {
  while (l > 0) {
    size_t room = BufferFree(B);
    // Adding 1200 bytes to an empty buffer pushes two pieces of 512 and leaves 176 in the array. A
    // full array is pushed only when more text arrives.
    if (room == 0) {
      luaL_prepbuffer(B);
      room = LUAL_BUFFERSIZE;
    }
    size_t n = l < room ? l : room;
    std::memcpy(B->p, s, n);
    B->p += n;
    s += n;
    l -= n;
  }
}

LUALIB_API void luaL_addstring(luaL_Buffer *B, const char *s) {
  luaL_addlstring(B, s, std::strlen(s));
}

LUALIB_API void luaL_addlwstring(luaL_Buffer *B, const lua_WChar *s, size_t n) {
  while (n > 0) {
    // Flushes when not even one whole unit fits, so that a unit is never split between two pieces.
    if (BufferFree(B) < sizeof(lua_WChar)) luaL_prepbuffer(B);
    size_t room = BufferFree(B) / sizeof(lua_WChar);
    size_t k = n < room ? n : room;
    std::memcpy(B->p, s, k * sizeof(lua_WChar));
    B->p += k * sizeof(lua_WChar);
    s += k;
    n -= k;
  }
}

LUALIB_API void luaL_addvalue(luaL_Buffer *B) {
  lua_State *L = B->L;
  int type = lua_type(L, -1);
  bool fits_kind = type == LUA_TNUMBER || type == (B->wide ? LUA_TWSTRING : LUA_TSTRING);
  if (!fits_kind) {
    // Same outcome as joining the texts with the language's "..".
    luaL_error(L, "attempt to concatenate a %s value", lua_typename(L, type));
  }
  if (B->wide) {
    const lua_WChar *units = lua_towstring(L, -1);  // a number converts in place
    size_t n = lua_strlen(L, -1);
    if (n * sizeof(lua_WChar) <= BufferFree(B)) {
      // The copy must come before the pop, because the stack slot is what keeps the string alive.
      std::memcpy(B->p, units, n * sizeof(lua_WChar));
      B->p += n * sizeof(lua_WChar);
      lua_pop(L, 1);
      return;
    }
  } else {
    const char *s = lua_tostring(L, -1);
    size_t vl = lua_strlen(L, -1);
    if (vl <= BufferFree(B)) {
      std::memcpy(B->p, s, vl);
      B->p += vl;
      lua_pop(L, 1);
      return;
    }
  }
  // The array holds text added before this value, so its piece must come first in the final
  // concatenation. With 500 bytes waiting and a 20-byte value, only 12 bytes are free, so the 500
  // go below and the value becomes a piece of its own.
  if (EmptyBuffer(B)) lua_insert(L, -2);  // the array's piece goes below the value
  B->lvl++;
  AdjustStack(B);
}

LUALIB_API void luaL_pushresult(luaL_Buffer *B) {
  // Text still in the array becomes the last piece, and only then does a count of 0 mean that
  // nothing was added.
  EmptyBuffer(B);
  if (B->lvl == 0) {
    if (B->wide) {
      static const lua_WChar kEmpty[1] = {0};
      lua_pushlwstring(B->L, kEmpty, 0);
    } else {
      lua_pushlstring(B->L, "", 0);
    }
  } else {
    lua_concat(B->L, B->lvl);
  }
  // The finished value counts as the one piece now on the stack.
  B->lvl = 1;
}

// ---------------------------------------------------------------------------
// [SECTION] File-reading seam
// ---------------------------------------------------------------------------

namespace {

void *StdOpen(const char *name, int text_mode) {
  return std::fopen(name, text_mode ? "r" : "rb");
}
int StdGetc(void *f) { return std::fgetc(static_cast<std::FILE *>(f)); }
int StdUngetc(int c, void *f) { return std::ungetc(c, static_cast<std::FILE *>(f)); }
size_t StdRead(void *buffer, size_t size, void *f) {
  // An element size of 1 makes the result a byte count, as ReadFileBlock expects.
  return std::fread(buffer, 1, size, static_cast<std::FILE *>(f));
}
int StdEof(void *f) { return std::feof(static_cast<std::FILE *>(f)); }
int StdError(void *f) { return std::ferror(static_cast<std::FILE *>(f)); }
void StdClose(void *f) { std::fclose(static_cast<std::FILE *>(f)); }

const luaL_FileOps kStdFileOps = {StdOpen, StdGetc, StdUngetc, StdRead, StdEof, StdError, StdClose};
// OpenFile closes through the current set, not the one that opened the file, so the set must not
// change while a file is open.
luaL_FileOps g_file_ops = kStdFileOps;

// Closes the file however loading ends (errors travel as exceptions).
class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(const OpenFile &) = delete;
  OpenFile &operator=(const OpenFile &) = delete;
  ~OpenFile() { Close(); }
  bool Open(const char *name, int text_mode) {
    // Releases a file that is already open, which lets luaL_loadfile reopen the same object in
    // binary mode.
    Close();
    file_ = g_file_ops.open(name, text_mode);
    return file_ != nullptr;
  }
  void Close() {
    if (file_) g_file_ops.close(file_);
    // Clearing the pointer keeps the destructor from closing the file a second time after an
    // explicit Close.
    file_ = nullptr;
  }
  void *get() const { return file_; }

 private:
  void *file_ = nullptr;
};

struct FileReader {
  void *file;
  char buffer[LUAL_BUFFERSIZE];
};

const char *ReadFileBlock(lua_State *, void *ud, size_t *size) {
  FileReader *reader = static_cast<FileReader *>(ud);
  // Null tells lua_load that the chunk has ended. A failed read that delivers no bytes ends it the
  // same way, so luaL_loadfile asks for the error state afterwards.
  if (g_file_ops.eof(reader->file)) return nullptr;
  *size = g_file_ops.read(reader->buffer, sizeof reader->buffer, reader->file);
  return *size > 0 ? reader->buffer : nullptr;
}

// Replaces the chunk name at fnameindex with "cannot read <name>: <reason>".
int FileError(lua_State *L, int fnameindex, int err) {
  const char *filename = lua_tostring(L, fnameindex) + 1;  // skip the '@'
  // The message is built before the name is removed, because filename points into that string. The
  // removal then moves the message into the name's slot.
  lua_pushfstring(L, "cannot read %s: %s", filename, std::strerror(err));
  lua_remove(L, fnameindex);
  return LUA_ERRFILE;
}

}  // namespace

LUALIB_API void luaL_setfileops(const luaL_FileOps *ops) { g_file_ops = ops ? *ops : kStdFileOps; }

LUALIB_API const luaL_FileOps *luaL_getfileops(void) { return &g_file_ops; }

// ---------------------------------------------------------------------------
// [SECTION] Loading chunks
// ---------------------------------------------------------------------------

LUALIB_API int luaL_loadfile(lua_State *L, const char *filename) {
  if (filename == nullptr) {
    lua_pushliteral(L, "cannot read a file without a name");
    return LUA_ERRFILE;
  }
  int fnameindex = lua_gettop(L) + 1;
  // The leading '@' is Lua's mark for a chunk name that is a file name. The string stays on the
  // stack during the load, both as the chunk name and for error messages.
  lua_pushfstring(L, "@%s", filename);
  OpenFile file;
  errno = 0;
  if (!file.Open(filename, 1)) return FileError(L, fnameindex, errno);
  int c = g_file_ops.getc(file.get());
  g_file_ops.ungetc(c, file.get());
  // The first byte decides the mode. The escape byte that starts a compiled chunk is neither space
  // nor printable, so such a file is reopened in binary; an empty file takes that path too. The
  // ctype calls need getc to return bytes as values from 0 to 255.
  bool text = c != EOF && (std::isspace(c) || std::isprint(c));
  if (!text) {  // a compiled chunk or UTF-16 text: read the bytes as they are
    errno = 0;
    if (!file.Open(filename, 0)) return FileError(L, fnameindex, errno);
  }
  FileReader reader;
  reader.file = file.get();
  int status = lua_load(L, ReadFileBlock, &reader, lua_tostring(L, -1));
  int read_error = g_file_ops.error(file.get());
  // Saved before Close, which may change errno.
  int saved_errno = errno;
  file.Close();
  // A read error outranks the status of lua_load, since a cut-off file may still parse as a
  // complete chunk. EIO stands in when errno gives no reason.
  if (read_error) {
    lua_settop(L, fnameindex);  // drop what lua_load left
    return FileError(L, fnameindex, saved_errno ? saved_errno : EIO);
  }
  // Only the loaded function or the error message remains for the caller.
  lua_remove(L, fnameindex);
  return status;
}

namespace {

struct BufferReader {
  const char *s;
  size_t size;
};

const char *ReadWholeBuffer(lua_State *, void *ud, size_t *size) {
  BufferReader *reader = static_cast<BufferReader *>(ud);
  // The first call hands over the whole buffer and sets size to 0, so the second call ends the
  // chunk. The text is not copied here and must stay valid until lua_load returns.
  if (reader->size == 0) return nullptr;
  *size = reader->size;
  reader->size = 0;
  return reader->s;
}

}  // namespace

LUALIB_API int luaL_loadbuffer(lua_State *L, const char *buff, size_t size, const char *name) {
  BufferReader reader = {buff, size};
  return lua_load(L, ReadWholeBuffer, &reader, name);
}

// ---------------------------------------------------------------------------
// [SECTION] Running chunks with error reports
// ---------------------------------------------------------------------------

namespace {

// Expects the error message on top when status is not 0, and removes it whichever way it is
// reported.
void CallAlert(lua_State *L, int status) {
  if (status == 0) return;
  lua_pushliteral(L, "_ALERT");
  lua_gettable(L, LUA_GLOBALSINDEX);
  if (lua_isfunction(L, -1)) {
    // Puts the function below its argument, the order lua_call needs. The call is not protected,
    // so an error inside _ALERT passes on to the caller.
    lua_insert(L, -2);
    lua_call(L, 1, 0);
  } else {
    const char *msg = lua_tostring(L, -2);
    std::fprintf(stderr, "%s\n", msg ? msg : "(error object is not a string)");
    lua_pop(L, 2);  // message and _ALERT
  }
}

int RunLoaded(lua_State *L, int status) {
  // A failed load skips the run, and its message is reported like a runtime error. On success all
  // the chunk's results stay on the stack.
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  CallAlert(L, status);
  return status;
}

}  // namespace

LUALIB_API int lua_dofile(lua_State *L, const char *filename) {
  return RunLoaded(L, luaL_loadfile(L, filename));
}

LUALIB_API int lua_dobuffer(lua_State *L, const char *buff, size_t size, const char *name) {
  return RunLoaded(L, luaL_loadbuffer(L, buff, size, name));
}

LUALIB_API int lua_doloaded(lua_State *L, int status) { return RunLoaded(L, status); }

LUALIB_API int lua_dostring(lua_State *L, const char *str) {
  // The source text doubles as the chunk name, so error messages quote it. Its length comes from
  // strlen, so the text ends at the first zero byte.
  return lua_dobuffer(L, str, std::strlen(str), str);
}
