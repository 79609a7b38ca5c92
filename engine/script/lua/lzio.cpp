// Input streams over a chunk reader.
#include "engine/script/lua/lzio.h"

#include <string.h>

#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lstate.h"

int luaZ_fill(ZIO *z) {
  size_t size;
  const char *buff = z->reader(z->L, z->data, &size);
  if (buff == NULL || size == 0) {
    // At the end of input zgetc has already decremented n, wrapping it from 0 to the largest
    // size_t; without this reset the next zgetc would read on past the buffer.
    z->n = 0;
    return EOZ;
  }
  z->n = size - 1;
  z->p = buff;
  return char2int(*(z->p++));
}

int luaZ_lookahead(ZIO *z) {
  if (z->n == 0) {
    int c = luaZ_fill(z);
    if (c == EOZ) return c;
    // Gives back the byte luaZ_fill consumed, so the peek leaves it for the next read.
    z->n++;
    z->p--;
  }
  return char2int(*z->p);
}

void luaZ_init(ZIO *z, lua_Chunkreader reader, void *data, const char *name, lua_State *L) {
  z->reader = reader;
  z->data = data;
  z->name = name;
  z->n = 0;
  z->p = NULL;
  z->L = L;
  z->utf16 = 0;
}

// Returns the count of bytes missing: asking for 10 when the reader gives 4, then 3, then ends
// returns 3.
size_t luaZ_read(ZIO *z, void *b, size_t n) {
  while (n) {
    size_t m;
    if (z->n == 0) {
      if (luaZ_fill(z) == EOZ) return n;  // bytes missing
      z->n++;
      z->p--;
    }
    m = (n <= z->n) ? n : z->n;
    memcpy(b, z->p, m);
    z->n -= m;
    z->p += m;
    b = (char *)b + m;
    n -= m;
  }
  return 0;
}

char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n) {
  if (n > buff->size) {
    if (n < LUA_MINBUFFER) n = LUA_MINBUFFER;
    luaZ_resizebuffer(L, buff, n);
  }
  return buff->buffer;
}
