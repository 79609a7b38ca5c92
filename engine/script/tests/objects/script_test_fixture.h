// A fixture for the script-object tests: a temporary folder that holds the
// trace log, script files registered by virtual name, an asset manager that
// caches compiled files, and an engine time stepped by hand. Everything is
// put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/script/lua/lua.h"

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The trace log written so far.
  std::string LogText() const;
  bool LogContains(const std::string& text) const { return LogText().find(text) != std::string::npos; }

  // Registers a script file under a virtual name, held in memory.
  void AddScriptFile(const std::string& name, const std::string& text);

  static void SetTime(uint32_t ms);
  static uint32_t FakeTime();

  TempFolder folder_;
  TAssetManager assets_;

 private:
  std::list<std::string> files_;  // the memory files' bytes; must not move
  static uint32_t now_;
};

// The script's text of a value, prefixed with its type: "number:2",
// "string:x", "nil", "boolean:true", "table", ...
std::string Describe(lua_State* L, int index);
