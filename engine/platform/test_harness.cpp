/*
 * Runs the harness module's hook at startup and keeps its descriptor for one quit frame; a second
 * Quit finds the descriptor invalid and does nothing.
 */
#include "engine/platform/test_harness.h"

#include "engine/platform/host_bridge.h"

std::unique_ptr<TTestHarness> TTestHarness::Load(const std::string& folder, char*** argv) {
  std::unique_ptr<TPlatformModule> module = TPlatformModule::LoadFromFolder(folder, kTestHarnessModule);
  if (!module) return nullptr;
  using HookFunction = int (*)(char***);
  auto hook = reinterpret_cast<HookFunction>(module->FindSymbol("TestHook"));
  if (!hook) return nullptr;
  // From here on *argv may point into the module, so the returned object must outlive the vector's
  // use.
  int fd = hook(argv);
  if (fd >= 0 && !SetCloseOnExec(fd)) fd = -1;
  return std::unique_ptr<TTestHarness>(new TTestHarness(std::move(module), fd));
}

void TTestHarness::Quit() {
  if (!quit_fd_.Valid()) return;
  SendHostFrame(quit_fd_.Get(), THostFrame{});
  quit_fd_.Reset();
}
