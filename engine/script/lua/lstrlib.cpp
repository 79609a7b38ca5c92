// The string library: the simple string functions, lualex, and the opener
// that registers them with format, the pattern functions, pack and unpack,
// and makes the library the strings' type table.
//
// [SECTION] Positions
// [SECTION] Simple string functions
// [SECTION] dump
// [SECTION] lualex
// [SECTION] Opening the library

#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lstrlib.h"
#include "engine/script/lua/lualib.h"

namespace {

// Strings cannot reach this length (the interpreter's own limit), so a
// result that would is refused before any memory is spent on it.
constexpr double kMaxStringLength = 4294967294.0;

// ---------------------------------------------------------------------------
// [SECTION] Positions
// ---------------------------------------------------------------------------

// A negative position counts back from the end (-1 is the last byte).
long long RelativePosition(long long pos, size_t len) {
  return pos >= 0 ? pos : static_cast<long long>(len) + pos + 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Simple string functions
// ---------------------------------------------------------------------------

int str_len(lua_State *L) {
  size_t l;
  luaL_checklstring(L, 1, &l);
  lua_pushnumber(L, static_cast<lua_Number>(l));
  return 1;
}

int str_sub(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  long long start = RelativePosition(luaL_checklong(L, 2), l);
  long long end = RelativePosition(luaL_optlong(L, 3, -1), l);
  if (start < 1) start = 1;
  if (end > static_cast<long long>(l)) end = static_cast<long long>(l);
  if (start <= end) {
    lua_pushlstring(L, s + start - 1, static_cast<size_t>(end - start + 1));
  } else {
    lua_pushliteral(L, "");
  }
  return 1;
}

// The bytes are mapped through a table made once per call, as calling the
// mapping for every byte of a long text costs far more.
int MapBytes(lua_State *L, int (*map)(int)) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  char table[256];
  for (int c = 0; c < 256; c++) table[c] = static_cast<char>(map(c));
  std::string out(l, '\0');
  for (size_t i = 0; i < l; i++) out[i] = table[static_cast<unsigned char>(s[i])];
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

int str_lower(lua_State *L) { return MapBytes(L, [](int c) { return std::tolower(c); }); }

int str_upper(lua_State *L) { return MapBytes(L, [](int c) { return std::toupper(c); }); }

int str_rep(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  int n = luaL_checkint(L, 2);
  if (n <= 0 || l == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  if (static_cast<double>(l) * n >= kMaxStringLength) luaL_error(L, "string size overflow");
  // Written by doubling what is there, in a block the collector owns (so
  // running out of memory is a script error); the block is garbage after,
  // with a metatable of its own so that no finaliser ever sees it.
  size_t total = l * static_cast<size_t>(n);
  char *out = static_cast<char *>(lua_newuserdata(L, total));
  lua_newtable(L);
  lua_setmetatable(L, -2);
  std::memcpy(out, s, l);
  for (size_t done = l; done < total; done *= 2) std::memcpy(out + done, out, done < total - done ? done : total - done);
  lua_pushlstring(L, out, total);
  return 1;
}

int str_byte(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  long long pos = RelativePosition(luaL_optlong(L, 2, 1), l);
  if (pos <= 0 || static_cast<size_t>(pos) > l) return 0;  // out of range: no answer
  lua_pushnumber(L, static_cast<unsigned char>(s[pos - 1]));
  return 1;
}

int str_char(lua_State *L) {
  int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; i++) {
    int c = luaL_checkint(L, i);
    luaL_argcheck(L, static_cast<unsigned char>(c) == c, i, "invalid value");
    luaL_putchar(&b, static_cast<unsigned char>(c));
  }
  luaL_pushresult(&b);
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] dump
// ---------------------------------------------------------------------------

struct DumpSink {
  std::string bytes;
  bool failed = false;
};

// Collects the chunk outside the stack: the function being dumped must stay
// on top while the writer runs.
int WriteDumpBlock(lua_State *, const void *p, size_t size, void *ud) {
  DumpSink *sink = static_cast<DumpSink *>(ud);
  try {
    sink->bytes.append(static_cast<const char *>(p), size);
  } catch (const std::bad_alloc &) {
    sink->failed = true;
    return 1;
  }
  return 0;
}

int str_dump(lua_State *L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 1);
  DumpSink sink;
  if (!lua_dump(L, WriteDumpBlock, &sink)) luaL_error(L, "unable to dump given function");
  if (sink.failed) luaL_error(L, "not enough memory");
  lua_pushlstring(L, sink.bytes.data(), sink.bytes.size());
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] lualex
// ---------------------------------------------------------------------------

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Unescapes s the way the lexer reads a string literal; wide output gives
// two bytes (low first) per character.
int str_lualex(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  bool wide = LuaNumberToInt(luaL_optnumber(L, 2, 0)) != 0;
  std::string out;
  out.reserve(wide ? 2 * l : l);
  auto emit = [&](unsigned value) {
    out += static_cast<char>(value & 0xFF);
    if (wide) out += static_cast<char>((value >> 8) & 0xFF);
  };
  size_t i = 0;
  while (i < l) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c != '\\') {
      emit(c);
      i++;
      continue;
    }
    i++;  // the backslash
    if (i >= l) {  // a backslash at the very end
      emit(0);
      break;
    }
    c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case 'a': emit(7); i++; break;
      case 'b': emit(8); i++; break;
      case 'f': emit(12); i++; break;
      case 'n': emit(10); i++; break;
      case 'r': emit(13); i++; break;
      case 't': emit(9); i++; break;
      case 'v': emit(11); i++; break;
      case 'x': {
        i++;
        int max_digits = wide ? 4 : 2;
        unsigned value = 0;
        int digits = 0;
        while (digits < max_digits && i < l && HexValue(static_cast<unsigned char>(s[i])) >= 0) {
          value = value * 16 + static_cast<unsigned>(HexValue(static_cast<unsigned char>(s[i])));
          i++;
          digits++;
        }
        emit(digits == 0 ? 'x' : value);
        break;
      }
      default:
        if (std::isdigit(c)) {
          unsigned value = 0;
          int digits = 0;
          while (digits < 3 && i < l && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + static_cast<unsigned>(s[i] - '0');
            i++;
            digits++;
          }
          emit(value & 0xFF);
        } else {
          emit(c);
          i++;
        }
        break;
    }
  }
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

// ---------------------------------------------------------------------------
// [SECTION] Opening the library
// ---------------------------------------------------------------------------

const luaL_reg kStringFunctions[] = {
    {"len", str_len},
    {"sub", str_sub},
    {"lower", str_lower},
    {"upper", str_upper},
    {"char", str_char},
    {"rep", str_rep},
    {"byte", str_byte},
    {"format", strlib::Format},
    {"dump", str_dump},
    {"find", strlib::Find},
    {"gfind", strlib::GFind},
    {"gsub", strlib::GSub},
    {"lualex", str_lualex},
    {nullptr, nullptr},
};

const luaL_reg kPackFunctions[] = {
    {"pack", strlib::Pack},
    {"unpack", strlib::Unpack},
    {nullptr, nullptr},
};

}  // namespace

LUALIB_API int luaopen_string(lua_State *L) {
  luaL_openlib(L, LUA_STRLIBNAME, kStringFunctions, 0);
  luaL_openlib(L, nullptr, kPackFunctions, 0);
  // Strings answer method calls through their type table: s:upper().
  lua_pushvalue(L, -1);
  lua_settypetable(L, LUA_TSTRING);
  return 1;
}
