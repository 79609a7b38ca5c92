// Fuzz target for the compiled-chunk loader and its code checker: the input
// is loaded as a compiled chunk (a leading signature byte is added when it
// is missing) and, when accepted, run under an instruction budget. A chunk
// the loader accepts must never crash the machine that runs it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/script/fuzz/capped_state.h"
#include "engine/script/lua/lua.h"

namespace {

struct Input {
  const std::string *bytes;
  size_t pos;
};

// Hands the chunk over in small pieces so that reads across piece
// boundaries are exercised too.
const char *ReadPieces(lua_State *, void *ud, size_t *size) {
  Input *in = static_cast<Input *>(ud);
  if (in->pos >= in->bytes->size()) return nullptr;
  size_t n = in->bytes->size() - in->pos;
  if (n > 7) n = 7;
  const char *p = in->bytes->data() + in->pos;
  in->pos += n;
  *size = n;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  if (bytes.empty() || bytes[0] != '\x1B') bytes.insert(bytes.begin(), '\x1B');
  script_fuzz::Budget budget;
  lua_State *L = script_fuzz::OpenCappedState(&budget);
  if (L == nullptr) return 0;
  script_fuzz::PrepareScriptRun(L);
  Input in{&bytes, 0};
  if (lua_load(L, ReadPieces, &in, "=fuzz") == 0) lua_pcall(L, 0, 0, 0);
  lua_close(L);
  return 0;
}
