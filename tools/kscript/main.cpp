// kscript: runs a script file in a state opened as the engine opens its
// script states (base with coroutine, string, table).
//
//   kscript [--dump] [--gc-every-alloc] file.lua
//
// --dump compiles the file, writes it as a compiled chunk, loads that chunk
// back and runs it (so the chunk writer and loader are exercised).
// --gc-every-alloc runs a collection (every other one full) before every
// allocation.
// What print writes goes to standard output; an uncaught error is written
// to standard error and the exit status is 1.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua/lualib.h"

namespace {

struct Options {
  bool dump = false;
  bool gc_every_alloc = false;
  const char *file = nullptr;
};

void PrintUsage() {
  std::fprintf(stderr, "usage: kscript [--dump] [--gc-every-alloc] file.lua\n");
}

bool ParseOptions(int argc, char **argv, Options *options) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--dump") == 0) {
      options->dump = true;
    } else if (std::strcmp(argv[i], "--gc-every-alloc") == 0) {
      options->gc_every_alloc = true;
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      std::fprintf(stderr, "kscript: unknown option %s\n", argv[i]);
      return false;
    } else if (options->file == nullptr) {
      options->file = argv[i];
    } else {
      std::fprintf(stderr, "kscript: only one script file may be given\n");
      return false;
    }
  }
  return options->file != nullptr;
}

// Writes the error object on top of the stack to standard error.
void ReportError(lua_State *L) {
  const char *msg = lua_tostring(L, -1);
  if (msg) {
    std::fprintf(stderr, "%s\n", msg);
  } else {
    std::fprintf(stderr, "(error object is a %s value)\n", lua_typename(L, lua_type(L, -1)));
  }
}

int AppendChunk(lua_State *, const void *p, size_t size, void *ud) {
  static_cast<std::string *>(ud)->append(static_cast<const char *>(p), size);
  return 0;
}

// Replaces the function on top of the stack with the function loaded back
// from its compiled chunk. Returns the load status (the message on top when
// it failed).
int RoundTripThroughChunk(lua_State *L, const char *file) {
  std::string chunk;
  if (!lua_dump(L, AppendChunk, &chunk)) {
    lua_pushstring(L, "kscript: the main function could not be dumped");
    return LUA_ERRRUN;
  }
  lua_pop(L, 1);
  std::string name = std::string("@") + file;
  return luaL_loadbuffer(L, chunk.data(), chunk.size(), name.c_str());
}

int Run(const Options &options) {
  lua_State *L = lua_open();
  if (L == nullptr) {
    std::fprintf(stderr, "kscript: cannot open a script state (not enough memory)\n");
    return 1;
  }
  if (options.gc_every_alloc) lua_setgcstress(L, 1);
  luaL_openenginelibs(L);
  int status = luaL_loadfile(L, options.file);
  if (status == 0 && options.dump) status = RoundTripThroughChunk(L, options.file);
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status != 0) ReportError(L);
  std::fflush(stdout);
  lua_close(L);
  std::fflush(stdout);
  return status == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    PrintUsage();
    return 2;
  }
  return Run(options);
}
