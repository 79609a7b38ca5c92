#pragma once
// Adds the window script to a window-system test fixture: statements run in
// it, coroutines started in it, and its globals read back as text.
#include <gtest/gtest.h>

#include <string>

#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

template <class Fixture>
class WithWindowScript : public Fixture {
 protected:
  // Makes the script and hands it to the window manager.
  void StartWindowScript() {
    script_ = new TWindowScript();
    this->manager_->SetScript(script_);
  }
  // Runs statements in the window script (not while it waits).
  void Run(const std::string& text) {
    ASSERT_FALSE(script_->IsSuspended()) << text;
    ASSERT_TRUE(script_->DoLuaString(text.c_str())) << text << "\n" << this->LogText();
  }
  // Starts text as the script's coroutine: "return function() ... end".
  void Start(const std::string& body) {
    ASSERT_TRUE(script_->DoLuaString(("return function() " + body + " end").c_str())) << this->LogText();
  }
  std::string Global(const std::string& name) { return script_->GetGlobalString(name.c_str()).CStr(); }
  std::string Eval(const std::string& expression) {
    Run("gEval = tostring(" + expression + ")");
    return Global("gEval");
  }

  TWindowScript* script_ = nullptr;
};
