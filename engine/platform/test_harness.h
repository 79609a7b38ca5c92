#pragma once
// The optional test harness: "qmHarness.so" beside the program. Its entry
//   int TestHook(char*** argv);
// is called with the address of the program's argument vector before the
// engine reads it, and may point it at a vector of its own (kept alive by the
// module, ending in a null pointer). It answers a socket descriptor that
// receives one quit frame when the engine shuts down, or -1.
#include <memory>
#include <string>

#include "engine/platform/module_loader.h"
#include "engine/platform/unique_fd.h"

inline constexpr const char* kTestHarnessModule = "qmHarness.so";

class TTestHarness {
 public:
  // Loads the harness from folder and runs its hook. Null when there is no
  // harness or it has no "TestHook"; nothing is changed then.
  static std::unique_ptr<TTestHarness> Load(const std::string& folder, char*** argv);

  // Sends the quit frame (both words 0) and closes the descriptor. The module
  // stays loaded: the vector it handed over may live in it.
  void Quit();

  int QuitDescriptor() const { return quit_fd_.Get(); }

 private:
  TTestHarness(std::unique_ptr<TPlatformModule> module, int quit_fd)
      : module_(std::move(module)), quit_fd_(quit_fd) {}

  std::unique_ptr<TPlatformModule> module_;
  TUniqueFd quit_fd_;
};
