// The compiled-chunk writer: the header and function records in the
// machine's byte order, with every int and size written as 4 bytes.
#include <string.h>

#include "engine/script/lua/lobject.h"
#include "engine/script/lua/lopcodes.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lundump.h"

// Serialises a compiled function tree into a chunk through a caller-supplied writer callback.
// luaU_dump fills one DumpState, which is passed to each helper, then writes the header and the
// main function; nested functions follow by recursion. The Dump helpers send their bytes through
// DumpBlock, in a fixed field order with no field tags, so a reader must consume the fields in
// exactly this sequence.
struct DumpState {
  lua_State *L;
  lua_Chunkwriter write;
  void *data;
};

static void DumpBlock(const void *b, size_t size, DumpState *D) {
  // Empty arrays leave only their count in the chunk, and the writer is not called for them.
  if (size > 0) (*D->write)(D->L, b, size, D->data);
}

static void DumpByte(int y, DumpState *D) {
  char x = cast(char, y);
  DumpBlock(&x, sizeof(x), D);
}

static void DumpInt(int x, DumpState *D) {
  int32_t v = x;
  DumpBlock(&v, sizeof(v), D);
}

static void DumpSize(size_t x, DumpState *D) {
  uint32_t v = cast(uint32_t, x);
  DumpBlock(&v, sizeof(v), D);
}

static void DumpNumber(lua_Number x, DumpState *D) { DumpBlock(&x, sizeof(x), D); }

// The size includes the terminator, which keeps NULL (0) distinct from an empty string (1): "abc"
// is written as 4 and then four bytes.
static void DumpString(TString *s, DumpState *D) {
  if (s == NULL) {
    DumpSize(0, D);
  } else {
    size_t size = s->tsv.len + 1;
    DumpSize(size, D);
    DumpBlock(getstr(s), size, D);
  }
}

// The size counts lua_WChar units with the terminator, not bytes. NULL has no encoding here,
// unlike in DumpString.
static void DumpWString(TString *s, DumpState *D) {
  size_t n = s->tsv.len + 1;
  DumpSize(n, D);
  DumpBlock(getwstr(s), n * sizeof(lua_WChar), D);
}

static void DumpFunction(const Proto *f, const TString *p, DumpState *D);

static void DumpConstants(const Proto *f, DumpState *D) {
  int n = f->sizek;
  DumpInt(n, D);
  for (int i = 0; i < n; i++) {
    const TObject *o = &f->k[i];
    DumpByte(ttype(o), D);
    switch (ttype(o)) {
      case LUA_TNUMBER:
        DumpNumber(nvalue(o), D);
        break;
      case LUA_TSTRING:
        DumpString(tsvalue(o), D);
        break;
      case LUA_TWSTRING:
        DumpWString(tsvalue(o), D);
        break;
      // Other constants, such as nil, are fully described by their type byte.
      default:
        break;
    }
  }
  n = f->sizep;
  DumpInt(n, D);
  for (int i = 0; i < n; i++) DumpFunction(f->p[i], f->source, D);
}

static void DumpFunction(const Proto *f, const TString *p, DumpState *D) {
  // A source shared with the enclosing function is written as NULL to avoid repeating it; the main
  // function has no parent, so its own source is written.
  DumpString((f->source == p) ? NULL : f->source, D);
  DumpInt(f->lineDefined, D);
  DumpByte(f->nups, D);
  DumpByte(f->numparams, D);
  DumpByte(f->is_vararg, D);
  DumpByte(f->maxstacksize, D);
  DumpInt(f->sizelineinfo, D);
  DumpBlock(f->lineinfo, sizeof(int) * f->sizelineinfo, D);
  DumpInt(f->sizelocvars, D);
  for (int i = 0; i < f->sizelocvars; i++) {
    DumpString(f->locvars[i].varname, D);
    DumpInt(f->locvars[i].startpc, D);
    DumpInt(f->locvars[i].endpc, D);
  }
  DumpInt(f->sizeupvalues, D);
  for (int i = 0; i < f->sizeupvalues; i++) DumpString(f->upvalues[i], D);
  DumpConstants(f, D);
  DumpInt(f->sizecode, D);
  DumpBlock(f->code, sizeof(Instruction) * f->sizecode, D);
}

static void DumpHeader(DumpState *D) {
  DumpBlock(LUA_SIGNATURE, 4, D);
  DumpByte(VERSION, D);
  // Multi-byte values are written raw in native order, so the header has to record that order.
  DumpByte(luaU_endianness(), D);
  DumpByte(4, D);  // int
  DumpByte(4, D);  // size_t, always written as 4 bytes
  DumpByte(sizeof(Instruction), D);
  DumpByte(SIZE_OP, D);
  DumpByte(SIZE_A, D);
  DumpByte(SIZE_B, D);
  DumpByte(SIZE_C, D);
  DumpByte(sizeof(lua_Number), D);
  DumpNumber(TEST_NUMBER, D);
}

void luaU_dump(lua_State *L, const Proto *Main, lua_Chunkwriter w, void *data) {
  DumpState D;
  D.L = L;
  D.write = w;
  D.data = data;
  DumpHeader(&D);
  DumpFunction(Main, NULL, &D);
}
