// The compiled-chunk loader. The whole chunk is read into memory first so
// that every count can be bounded by the bytes that are left; nothing a
// malformed or truncated chunk holds can make it read past its end, allocate
// more than the chunk could describe, or run unchecked code.
#include "engine/script/lua/lundump.h"

#include <string.h>

#include "engine/script/lua/ldebug.h"
#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lfunc.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lopcodes.h"
#include "engine/script/lua/lstring.h"

// Deeper nesting than the compiler can produce is refused.
#define MAXLOADDEPTH 250

// Turns the bytes of a compiled chunk into a tree of Proto objects. luaU_undump drains the stream
// into one buffer and points a LoadState at it; the readers take their bytes from that cursor,
// moving p and left together. LoadHeader has to run first, since it sets swap, which the
// multi-byte reads rely on. LoadFunction then reads one function's parts in the fixed order of the
// format and recurses through LoadConstants for nested functions. Bad input raises an error rather
// than returning a status.
struct LoadState {
  lua_State *L;
  const unsigned char *p;
  size_t left;
  int swap;
  const char *name;
  int depth;
};

[[noreturn]] static void unexpectedEOZ(LoadState *S) {
  luaG_runerror(S->L, "unexpected end of file in %s", S->name);
}

static int ezgetc(LoadState *S) {
  if (S->left == 0) unexpectedEOZ(S);
  S->left--;
  return *S->p++;
}

static void ezread(LoadState *S, void *b, size_t n) {
  if (S->left < n) unexpectedEOZ(S);
  // An empty vector may have no block, and memcpy must not get a null pointer even for zero bytes.
  if (n == 0) return;
  memcpy(b, S->p, n);
  S->p += n;
  S->left -= n;
}

// Reverses in place: for size 4, bytes 0 and 3 trade places, then 1 and 2. Size must be at least
// 1, or size - 1 wraps.
static void swapbytes(void *b, size_t size) {
  unsigned char *p = cast(unsigned char *, b);
  for (size_t i = 0, j = size - 1; i < j; i++, j--) {
    unsigned char t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
}

static void LoadBlock(LoadState *S, void *b, size_t size) {
  ezread(S, b, size);
  if (S->swap) swapbytes(b, size);
}

static void LoadVector(LoadState *S, void *b, int m, size_t size) {
  ezread(S, b, m * size);
  if (S->swap && size > 1) {
    char *q = cast(char *, b);
    for (int i = 0; i < m; i++, q += size) swapbytes(q, size);
  }
}

static int LoadInt(LoadState *S) {
  int32_t x;
  LoadBlock(S, &x, sizeof(x));
  // Counts, lines and pcs are never negative, which lets LoadCount cast the result to size_t.
  if (x < 0) luaG_runerror(S->L, "bad integer in %s", S->name);
  return x;
}

static uint32_t LoadSize(LoadState *S) {
  uint32_t x;
  LoadBlock(S, &x, sizeof(x));
  return x;
}

static lua_Number LoadNumber(LoadState *S) {
  lua_Number x;
  LoadBlock(S, &x, sizeof(x));
  return x;
}

// A count of records each at least `minsize' bytes long must fit the rest.
static int LoadCount(LoadState *S, size_t minsize) {
  int n = LoadInt(S);
  // Dividing avoids the overflow that n * minsize could have: with 100 bytes left and records of
  // 12, at most 8 pass.
  if (cast(size_t, n) > S->left / minsize) unexpectedEOZ(S);
  return n;
}

// The stored size counts the closing zero: "abc" has size 4, an empty string 1, and size 0 means
// no string at all, returned as NULL.
static TString *LoadString(LoadState *S) {
  uint32_t size = LoadSize(S);
  if (size == 0) return NULL;
  if (size > S->left) unexpectedEOZ(S);
  TString *ts = luaS_newlstr(S->L, cast(const char *, S->p), size - 1);
  S->p += size;
  S->left -= size;
  return ts;
}

static TString *LoadWString(LoadState *S) {
  uint32_t n = LoadSize(S);
  if (n == 0) return NULL;
  if (n > S->left / 2) unexpectedEOZ(S);
  // The units are copied out first because the chunk gives no alignment for 16-bit reads and they
  // may need swapping.
  lua_WChar *units = luaM_newvector(S->L, n, lua_WChar);
  memcpy(units, S->p, n * 2);  // n >= 1 here
  S->p += n * 2;
  S->left -= n * 2;
  if (S->swap)
    for (uint32_t i = 0; i < n; i++) units[i] = cast(lua_WChar, (units[i] >> 8) | (units[i] << 8));
  TString *ts = luaS_newlwstr(S->L, units, n - 1);
  luaM_freearray(S->L, units, n, lua_WChar);
  return ts;
}

static void LoadCode(LoadState *S, Proto *f) {
  int size = LoadCount(S, sizeof(Instruction));
  f->code = luaM_newvector(S->L, size, Instruction);
  // Set before the read, so that an error in LoadVector leaves a block and a size that agree.
  f->sizecode = size;
  LoadVector(S, f->code, size, sizeof(Instruction));
}

static void LoadLocals(LoadState *S, Proto *f) {
  // A record takes at least 12 bytes: a string size and two ints of 4 bytes each.
  int n = LoadCount(S, 12);
  f->locvars = luaM_newvector(S->L, n, LocVar);
  f->sizelocvars = n;
  // All entries are cleared before the first LoadString, which allocates and can raise while later
  // entries are still unread.
  for (int i = 0; i < n; i++) {
    f->locvars[i].varname = NULL;
    f->locvars[i].startpc = f->locvars[i].endpc = 0;
  }
  for (int i = 0; i < n; i++) {
    f->locvars[i].varname = LoadString(S);
    f->locvars[i].startpc = LoadInt(S);
    f->locvars[i].endpc = LoadInt(S);
  }
}

static void LoadLines(LoadState *S, Proto *f) {
  int size = LoadCount(S, 4);
  f->lineinfo = luaM_newvector(S->L, size, int);
  f->sizelineinfo = size;
  for (int i = 0; i < size; i++) f->lineinfo[i] = LoadInt(S);
}

static void LoadUpvalues(LoadState *S, Proto *f) {
  int n = LoadInt(S);
  // Names may be left out (n is 0); otherwise there is one per upvalue, which also keeps n within
  // the byte-sized nups.
  if (n != 0 && n != f->nups)
    luaG_runerror(S->L, "bad nupvalues in %s: read %d; expected %d", S->name, n, f->nups);
  f->upvalues = luaM_newvector(S->L, n, TString *);
  f->sizeupvalues = n;
  for (int i = 0; i < n; i++) f->upvalues[i] = NULL;
  for (int i = 0; i < n; i++) f->upvalues[i] = LoadString(S);
}

static Proto *LoadFunction(LoadState *S, TString *p);

static void LoadConstants(LoadState *S, Proto *f) {
  // The smallest constant is a nil, a lone tag byte.
  int n = LoadCount(S, 1);
  f->k = luaM_newvector(S->L, n, TObject);
  f->sizek = n;
  for (int i = 0; i < n; i++) setnilvalue(&f->k[i]);
  for (int i = 0; i < n; i++) {
    TObject *o = &f->k[i];
    int t = ezgetc(S);
    switch (t) {
      case LUA_TNUMBER:
        setnvalue(o, LoadNumber(S));
        break;
      case LUA_TSTRING: {
        TString *s = LoadString(S);
        if (s == NULL) luaG_runerror(S->L, "bad constant type (%d) in %s", t, S->name);
        setsvalue2n(o, s);
        break;
      }
      case LUA_TWSTRING: {
        TString *s = LoadWString(S);
        if (s == NULL) luaG_runerror(S->L, "bad constant type (%d) in %s", t, S->name);
        setwsvalue(o, s);
        break;
      }
      case LUA_TNIL:
        setnilvalue(o);
        break;
      default:
        luaG_runerror(S->L, "bad constant type (%d) in %s", t, S->name);
    }
  }
  // A loose lower bound: even an empty nested function takes 36 bytes, 12 before its lists and six
  // counts of 4.
  n = LoadCount(S, 20);
  f->p = luaM_newvector(S->L, n, Proto *);
  f->sizep = n;
  for (int i = 0; i < n; i++) f->p[i] = NULL;
  for (int i = 0; i < n; i++) f->p[i] = LoadFunction(S, f->source);
}

static Proto *LoadFunction(LoadState *S, TString *p) {
  if (++S->depth > MAXLOADDEPTH) luaG_runerror(S->L, "bad code in %s", S->name);
  Proto *f = luaF_newproto(S->L);
  f->source = LoadString(S);
  // A nested function without a source of its own shares its parent's.
  if (f->source == NULL) f->source = p;
  f->lineDefined = LoadInt(S);
  f->nups = cast(lu_byte, ezgetc(S));
  f->numparams = cast(lu_byte, ezgetc(S));
  f->is_vararg = cast(lu_byte, ezgetc(S));
  f->maxstacksize = cast(lu_byte, ezgetc(S));
  LoadLines(S, f);
  LoadLocals(S, f);
  LoadUpvalues(S, f);
  LoadConstants(S, f);
  LoadCode(S, f);
  // Checked last, when the constants, nested functions and upvalue count that instructions refer
  // to are all in place.
  if (!luaG_checkcode(f)) luaG_runerror(S->L, "bad code in %s", S->name);
  // Depth measures nesting, not the number of functions, so siblings do not add up.
  S->depth--;
  return f;
}

static void LoadSignature(LoadState *S) {
  const char *s = LUA_SIGNATURE;
  while (*s != 0 && S->left > 0 && ezgetc(S) == *s) ++s;
  if (*s != 0) luaG_runerror(S->L, "bad signature in %s", S->name);
}

static void TestSize(LoadState *S, int s, const char *what) {
  int r = ezgetc(S);
  if (r != s)
    luaG_runerror(S->L, "virtual machine mismatch in %s: size of %s is %d but read %d", S->name, what, s, r);
}

// Expands to two arguments, major and minor: 0x50 gives 5, 0.
#define V(v) (v) / 16, (v) % 16

static void LoadHeader(LoadState *S) {
  LoadSignature(S);
  int version = ezgetc(S);
  if (version > VERSION)
    luaG_runerror(S->L, "%s too new: read version %d.%d; expected at most %d.%d", S->name, V(version), V(VERSION));
  if (version < VERSION0)
    luaG_runerror(S->L, "%s too old: read version %d.%d; expected at least %d.%d", S->name, V(version), V(VERSION0));
  S->swap = (luaU_endianness() != ezgetc(S));
  TestSize(S, 4, "int");
  // String sizes are stored in 4 bytes whatever the host's size_t, matching LoadSize.
  TestSize(S, 4, "size_t");
  TestSize(S, 4, "Instruction");
  TestSize(S, SIZE_OP, "OP");
  TestSize(S, SIZE_A, "A");
  TestSize(S, SIZE_B, "B");
  TestSize(S, SIZE_C, "C");
  TestSize(S, sizeof(lua_Number), "number");
  lua_Number x = LoadNumber(S);
  // Only the whole parts are compared (31415926), so a difference in the last digits of the
  // fraction is accepted.
  if (LuaNumberToInt(x) != LuaNumberToInt(TEST_NUMBER))
    luaG_runerror(S->L, "unknown number format in %s", S->name);
}

Proto *luaU_undump(lua_State *L, ZIO *Z, Mbuffer *buff) {
  // Read the whole chunk first.
  size_t len = 0;
  for (;;) {
    if (Z->n == 0) {
      // luaZ_fill hands back the first byte as already consumed; the two steps below put it back
      // so the copy includes it.
      if (luaZ_fill(Z) == EOZ) break;
      Z->n++;
      Z->p--;
    }
    if (len + Z->n > buff->size) {
      size_t newsize = buff->size ? buff->size : 256;
      while (newsize < len + Z->n) {
        // Tested before doubling so newsize cannot overflow. From 256, a need of 1000 bytes goes
        // through 512 to 1024.
        if (newsize > MAX_BLOCK_SIZE / 2) luaD_throw_memerror(L);
        newsize *= 2;
      }
      luaZ_resizebuffer(L, buff, newsize);
    }
    memcpy(buff->buffer + len, Z->p, Z->n);
    len += Z->n;
    Z->p += Z->n;
    Z->n = 0;
  }
  LoadState S;
  const char *s = zname(Z);
  if (*s == '@' || *s == '=')
    S.name = s + 1;
  else if (*s == LUA_SIGNATURE[0])
    S.name = "binary string";
  else
    S.name = s;
  S.L = L;
  // The cursor points into buff, which must not be resized or reused until LoadFunction returns.
  S.p = cast(const unsigned char *, buff->buffer);
  S.left = len;
  S.swap = 0;
  S.depth = 0;
  LoadHeader(&S);
  Proto *f = LoadFunction(&S, luaS_new(L, zname(Z)));
  // The closure made for a main function has no upvalues to give it; the
  // writer never makes such a chunk.
  if (f->nups != 0) luaG_runerror(L, "bad code in %s", S.name);
  return f;
}

int luaU_endianness(void) {
  int x = 1;
  // The byte at the lowest address: 1 on a little-endian host, 0 on a big-endian one.
  return *cast(char *, &x);
}
