/*
 * Prepares the surroundings of a script test and turns its results into text. SetUp sends the
 * trace log to the temporary folder and puts a hand-stepped clock, starting at 1000, in place of
 * the engine's timer; TearDown undoes both and drops the registered files. LogText rereads the log
 * file on each call, so it sees what has been written up to then.
 */
#include "script_test_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/foundation/engine_timer.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"

uint32_t ScriptTest::now_ = 0;

void ScriptTest::SetUp() {
  ASSERT_FALSE(folder_.Path().empty());
  SetLogFile(folder_.Path().c_str());
  now_ = 1000;
  SetEngineTimer(&ScriptTest::FakeTime);
}

void ScriptTest::TearDown() {
  SetLogFile(nullptr);
  SetEngineTimer(nullptr);
  ClearVirtualFiles();
}

std::string ScriptTest::LogText() const {
  std::ifstream in(folder_.Path() + "/logfile.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ScriptTest::AddScriptFile(const std::string& name, const std::string& text) {
  // The registered file points into this stored copy; a list keeps its address when more files are
  // added.
  files_.push_back(text);
  RegisterMemoryFile(name.c_str(), files_.back().data(), files_.back().size());
}

void ScriptTest::SetTime(uint32_t ms) { now_ = ms; }
uint32_t ScriptTest::FakeTime() { return now_; }

std::string Describe(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
      return "none";
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "boolean:true" : "boolean:false";
    case LUA_TNUMBER: {
      char text[64];
      snprintf(text, sizeof text, "number:%.14g", lua_tonumber(L, index));
      return text;
    }
    case LUA_TSTRING:
      // The length is passed explicitly so that text after an embedded NUL is kept.
      return std::string("string:") + std::string(lua_tostring(L, index), lua_strlen(L, index));
    default:
      return lua_typename(L, lua_type(L, index));
  }
}
