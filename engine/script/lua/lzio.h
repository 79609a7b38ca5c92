// Buffered input streams for the loader, and the growable text buffer of the
// lexer.
#ifndef KESTRANE_ENGINE_SCRIPT_LUA_LZIO_H
#define KESTRANE_ENGINE_SCRIPT_LUA_LZIO_H

#include "engine/script/lua/llimits.h"

#define EOZ (-1)

struct Zio {
  size_t n;        // bytes still unread
  const char *p;   // current position in buffer
  lua_Chunkreader reader;
  void *data;
  const char *name;
  lua_State *L;
  int utf16;  // the text is UTF-16 little-endian (after a byte-order mark)
};
typedef Zio ZIO;

int luaZ_fill(ZIO *z);
#define char2int(c) cast(int, cast(unsigned char, (c)))
#define zgetc(z) (((z)->n--) > 0 ? char2int(*(z)->p++) : luaZ_fill(z))
#define zname(z) ((z)->name)

void luaZ_init(ZIO *z, lua_Chunkreader reader, void *data, const char *name, lua_State *L);
size_t luaZ_read(ZIO *z, void *b, size_t n);
int luaZ_lookahead(ZIO *z);

struct Mbuffer {
  char *buffer;
  size_t size;
};

#define luaZ_initbuffer(L, buff) ((buff)->buffer = NULL, (buff)->size = 0)
#define luaZ_sizebuffer(buff) ((buff)->size)
#define luaZ_buffer(buff) ((buff)->buffer)
#define luaZ_resizebuffer(L, buff, newsz) \
  (luaM_reallocvector(L, (buff)->buffer, (buff)->size, newsz, char), (buff)->size = (newsz))
#define luaZ_freebuffer(L, buff) luaZ_resizebuffer(L, buff, 0)

char *luaZ_openspace(lua_State *L, Mbuffer *buff, size_t n);

#endif
