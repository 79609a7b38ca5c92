// Fuzz target for the compiler and the virtual machine: the input is a
// script text (byte or UTF-16), compiled and, when it compiles, run with
// the engine's libraries. Errors are expected outcomes; crashes, sanitizer
// reports and hangs are not. Runs are cut off after a fixed number of
// instructions and memory is capped through the allocation hook.

#include <cstddef>
#include <cstdint>

#include "engine/script/fuzz/capped_state.h"
#include "engine/script/lua/lua.h"

namespace {

struct Input {
  const char *data;
  size_t size;
  bool done;
};

const char *ReadInput(lua_State *, void *ud, size_t *size) {
  Input *in = static_cast<Input *>(ud);
  if (in->done) return nullptr;
  in->done = true;
  *size = in->size;
  return in->data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Compiled chunks have their own target.
  if (size > 0 && data[0] == 0x1B) return 0;
  script_fuzz::Budget budget;
  lua_State *L = script_fuzz::OpenCappedState(&budget);
  if (L == nullptr) return 0;
  script_fuzz::PrepareScriptRun(L);
  Input in{reinterpret_cast<const char *>(data), size, false};
  if (lua_load(L, ReadInput, &in, "=fuzz") == 0) lua_pcall(L, 0, 0, 0);
  lua_close(L);
  return 0;
}
