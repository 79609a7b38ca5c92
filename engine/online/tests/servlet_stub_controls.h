#pragma once
// The controls of the recording "qmservlet_stub.so" beside the test
// executable, reached through the same loaded module the client uses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/online/hiscore_server_library.h"
#include "engine/platform/module_loader.h"

class ServletStubControls {
 public:
  ServletStubControls() : module_(TPlatformModule::LoadFromProgramFolder(kHiscoreServerLibraryName)) {
    if (!module_) return;
    reset_ = reinterpret_cast<void (*)()>(module_->FindSymbol("Stub_Reset"));
    recording_ = reinterpret_cast<const char* (*)()>(module_->FindSymbol("Stub_Recording"));
    set_answer_ = reinterpret_cast<void (*)(int, const char*)>(module_->FindSymbol("Stub_SetAnswer"));
  }
  bool Loaded() const { return module_ && reset_ && recording_ && set_answer_; }

  void Reset() { reset_(); }
  std::string Recording() const { return recording_(); }
  // The answer stays the caller's: it must live while the client reads it.
  void SetAnswer(int status, const char* contents) { set_answer_(status, contents); }

 private:
  std::unique_ptr<TPlatformModule> module_;
  void (*reset_)() = nullptr;
  const char* (*recording_)() = nullptr;
  void (*set_answer_)(int, const char*) = nullptr;
};
