#include "engine/script/chunk_cache.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"

namespace {

int AppendCompiled(lua_State*, const void* bytes, size_t size, void* buffer) {
  static_cast<std::string*>(buffer)->append(static_cast<const char*>(bytes), size);
  return 0;
}

// The compiled chunks by name and text. Script states may start on any
// thread.
struct ChunkCache {
  std::mutex mutex;
  std::map<std::string, std::string> compiled;
};

ChunkCache& Cache() {
  static ChunkCache cache;
  return cache;
}

// The chunk compiled in a state of its own; empty when it does not compile.
std::string Compile(const char* text, size_t size, const char* name) {
  std::string bytes;
  lua_State* scratch = lua_open();
  if (!scratch) return bytes;
  if (luaL_loadbuffer(scratch, text, size, name) == 0 && lua_dump(scratch, AppendCompiled, &bytes) == 0) bytes.clear();
  lua_close(scratch);
  return bytes;
}

}  // namespace

int LoadBufferCached(lua_State* L, const char* text, size_t size, const char* name) {
  std::string key = name ? name : "?";
  key.push_back('\0');
  key.append(text, size);
  ChunkCache& cache = Cache();
  std::string bytes;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto found = cache.compiled.find(key);
    if (found != cache.compiled.end()) bytes = found->second;
  }
  if (bytes.empty()) {
    bytes = Compile(text, size, name);
    if (bytes.empty()) return luaL_loadbuffer(L, text, size, name);
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.compiled.emplace(std::move(key), bytes);
  }
  return luaL_loadbuffer(L, bytes.data(), bytes.size(), name);
}
