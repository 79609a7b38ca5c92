#pragma once
// Entity tests that need the engine's window manager and its script: the
// layer's readers fetch global tables from it, its managers bind and run
// scripts through it. The layer is reset before the script goes.
#include <fstream>
#include <memory>
#include <string>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "entity/tests/support/entity_test_support.h"

class LayerScriptTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    script_ = new TWindowScript();
    manager_->SetScript(script_);
  }
  void TearDown() override {
    EntityTest::TearDown();
    delete manager_;
    platform_.window_manager = nullptr;
    ClearVirtualFiles();
  }

  // Runs statements in the window script.
  void Run(const std::string& text) { ASSERT_TRUE(script_->DoLuaString(text.c_str())) << text; }
  int GlobalInt(const std::string& name) { return script_->GetGlobalString(name.c_str()).ToInt(); }
  // A global table of the window script, or null.
  std::unique_ptr<TLuaTable> Global(const std::string& name) {
    return std::unique_ptr<TLuaTable>(script_->GetGlobalTable(name.c_str()));
  }
  // Writes a file in the test's folder and maps the virtual name onto it.
  void AddFile(const std::string& virtual_name, const std::string& text) {
    const std::string path = folder_.Path() + "/" + std::to_string(++files_) + ".lua";
    std::ofstream(path, std::ios::binary) << text;
    RegisterVirtualFile(virtual_name.c_str(), path.c_str());
  }

  FakePlatform platform_;
  TempFolder folder_;
  TWindowManager* manager_ = nullptr;
  TWindowScript* script_ = nullptr;
  int files_ = 0;
};
