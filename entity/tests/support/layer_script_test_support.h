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

// A window manager with its script on the platform, for as long as it lives.
class LayerScriptHost {
 public:
  explicit LayerScriptHost(FakePlatform& platform) : platform_(platform) {
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    script_ = new TWindowScript();
    manager_->SetScript(script_);
  }
  ~LayerScriptHost() {
    ResetEntityLayer();
    delete manager_;
    platform_.window_manager = nullptr;
    ClearVirtualFiles();
  }
  LayerScriptHost(const LayerScriptHost&) = delete;
  LayerScriptHost& operator=(const LayerScriptHost&) = delete;

  // Runs statements in the window script.
  void Run(const std::string& text) { ASSERT_TRUE(script_->DoLuaString(text.c_str())) << text; }
  int GlobalInt(const std::string& name) { return script_->GetGlobalString(name.c_str()).ToInt(); }
  // A global table of the window script, or null.
  std::unique_ptr<TLuaTable> Global(const std::string& name) {
    return std::unique_ptr<TLuaTable>(script_->GetGlobalTable(name.c_str()));
  }
  TWindowScript* Script() const { return script_; }

 private:
  FakePlatform& platform_;
  TWindowManager* manager_ = nullptr;
  TWindowScript* script_ = nullptr;
};

class LayerScriptTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    host_ = std::make_unique<LayerScriptHost>(platform_);
    script_ = host_->Script();
  }
  void TearDown() override {
    EntityTest::TearDown();
    host_.reset();
  }

  void Run(const std::string& text) { host_->Run(text); }
  int GlobalInt(const std::string& name) { return host_->GlobalInt(name); }
  std::unique_ptr<TLuaTable> Global(const std::string& name) { return host_->Global(name); }
  // Writes a file in the test's folder and maps the virtual name onto it.
  void AddFile(const std::string& virtual_name, const std::string& text) {
    const std::string path = folder_.Path() + "/" + std::to_string(++files_) + ".lua";
    std::ofstream(path, std::ios::binary) << text;
    RegisterVirtualFile(virtual_name.c_str(), path.c_str());
  }

  FakePlatform platform_;
  TempFolder folder_;
  std::unique_ptr<LayerScriptHost> host_;
  TWindowScript* script_ = nullptr;
  int files_ = 0;
};
