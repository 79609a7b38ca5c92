// kestrane-scriptc INPUT OUTPUT CHUNKNAME
// Compiles a script of the engine's script language into a compiled chunk
// of the engine's own format, under the chunk name CHUNKNAME, so that
// built-in scripts ship as chunks (kestrane_embed_script() in CMake). A
// syntax error is printed against INPUT's path (not the chunk name, which
// names no file) and the exit status is 1, as for an unreadable INPUT.
#include <cstdio>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "tools/embed/whole_file.h"

namespace {

int Append(lua_State*, const void* bytes, size_t size, void* chunk) {
  static_cast<std::string*>(chunk)->append(static_cast<const char*>(bytes), size);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kestrane-scriptc INPUT OUTPUT CHUNKNAME\n");
    return 2;
  }
  std::string source;
  if (!ReadWholeFile(argv[1], &source)) {
    std::fprintf(stderr, "kestrane-scriptc: cannot read %s\n", argv[1]);
    return 1;
  }
  lua_State* L = lua_open();
  if (!L) {
    std::fprintf(stderr, "kestrane-scriptc: out of memory\n");
    return 1;
  }
  if (luaL_loadbuffer(L, source.data(), source.size(), argv[3]) != 0) {
    // Compiled again under the file's name ("@path" prints as the path),
    // so that the message says where to look.
    lua_settop(L, 0);
    const std::string file_name = std::string("@") + argv[1];
    luaL_loadbuffer(L, source.data(), source.size(), file_name.c_str());
    const char* message = lua_tostring(L, -1);
    std::fprintf(stderr, "kestrane-scriptc: %s\n", message ? message : "cannot compile");
    lua_close(L);
    return 1;
  }
  std::string chunk;
  const bool dumped = lua_dump(L, Append, &chunk) != 0;
  lua_close(L);
  if (!dumped || chunk.empty()) {
    std::fprintf(stderr, "kestrane-scriptc: cannot write the chunk of %s\n", argv[1]);
    return 1;
  }
  if (!WriteWholeFile(argv[2], chunk)) {
    std::fprintf(stderr, "kestrane-scriptc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
