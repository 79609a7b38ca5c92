// The script runner: files through the compiled-chunk cache, texts with their
// error reports, the starting library and globals.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "engine/script/script_code.h"
#include "script_test_fixture.h"

namespace {

// Each test gets its own TScript, built after the base fixture has set up the log and the timer
// and destroyed before they are taken down. L is borrowed from script_, so it must not be used
// once script_ is reset.
class ScriptRunnerTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    script_ = std::make_unique<TScript>();
    L = script_->GetState();
  }
  void TearDown() override {
    script_.reset();
    ScriptTest::TearDown();
  }

  // Pops the value again, so the stack-height checks in the tests still hold. The lookup honours
  // metamethods and runs outside a protected call, so it does not suit a test that gives _G an
  // __index that raises.
  std::string Global(const char* name) {
    lua_pushstring(L, name);
    lua_gettable(L, LUA_GLOBALSINDEX);
    std::string text = Describe(L, -1);
    lua_pop(L, 1);
    return text;
  }

  std::unique_ptr<TScript> script_;
  lua_State* L = nullptr;
};

TEST_F(ScriptRunnerTest, AMissingFileFailsWithoutAWord) {
  EXPECT_FALSE(script_->RunFile("scripts/none.lua"));
  EXPECT_FALSE(script_->RunFile(""));
  EXPECT_EQ(LogText(), "");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptRunnerTest, FilesRunFromTheFileLayerAndAreCompiledOnce) {
  AddScriptFile("scripts/set.lua", "runs = (runs or 0) + 1 return 5");
  EXPECT_TRUE(script_->RunFile("scripts/set.lua"));
  EXPECT_TRUE(script_->RunFile("assets/Scripts/SET.lua"));  // the same virtual file
  // Both runs share one state, so the counter goes from nil to 1 to 2. The 5 that each run returns
  // must be dropped, which the empty stack shows.
  EXPECT_EQ(Global("runs"), "number:2");
  EXPECT_EQ(lua_gettop(L), 0);

  std::shared_ptr<TScriptCode> held = TScript::CompileFile("scripts/set.lua", nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_STREQ(held->GetClassName(), "TScriptCode");
  EXPECT_TRUE(held->IsKindOf(TScriptCode::ClassId()));
  EXPECT_TRUE(held->IsKindOf(TAsset::ClassId()));
  EXPECT_GT(held->GetLength(), held->GetCode().Length());  // the chunk holds NULs
  EXPECT_EQ(TScript::CompileFile("scripts/set.lua", nullptr), held);  // reused while held
  EXPECT_EQ(TAssetManager::Instance()->Find("scripts/set.lua"), held);  // cached under the file name
  // held is the last owner here; a strong reference in the asset manager would keep the weak
  // pointer from expiring.
  std::weak_ptr<TScriptCode> watch = held;
  held.reset();
  EXPECT_TRUE(watch.expired());  // the cache does not keep it
}

TEST_F(ScriptRunnerTest, AnotherAssetUnderAFileNameIsNotTakenForCode) {
  AddScriptFile("scripts/set.lua", "return 5");
  // The asset stays alive in this variable, so the entry under the name is a live one and has to
  // be passed over for its class.
  auto other = std::make_shared<TAsset>();
  TAssetManager::Instance()->Add("scripts/set.lua", other);
  std::shared_ptr<TScriptCode> code = TScript::CompileFile("scripts/set.lua", nullptr);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(TAssetManager::Instance()->Find("scripts/set.lua"), code);  // the code replaced it
}

TEST_F(ScriptRunnerTest, FileFailuresAreReported) {
  AddScriptFile("scripts/syntax.lua", "x = = 1");
  AddScriptFile("scripts/raise.lua", "error('raised here')");
  TString error;
  EXPECT_EQ(TScript::CompileFile("scripts/syntax.lua", &error), nullptr);
  EXPECT_NE(error.Find("syntax.lua"), -1) << error.CStr();

  EXPECT_FALSE(script_->RunFile("scripts/syntax.lua"));
  EXPECT_TRUE(LogContains("Lua error: ")) << LogText();
  EXPECT_FALSE(script_->RunFile("scripts/raise.lua"));
  EXPECT_TRUE(LogContains("raised here")) << LogText();
  EXPECT_TRUE(LogContains("Failed to run script scripts/raise.lua: 1")) << LogText();
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptRunnerTest, ScriptLibraryFileFunctionsUseTheFileLayer) {
  AddScriptFile("scripts/inc.lua", "included = 'yes'");
  ASSERT_TRUE(script_->DoLuaString("dofile('scripts/inc.lua') f = loadfile('scripts/none.lua')"));
  EXPECT_EQ(Global("included"), "string:yes");
  EXPECT_EQ(Global("f"), "nil");
}

TEST_F(ScriptRunnerTest, TextErrorsNameTheirPhaseAndReachLuaErrorMessage) {
  // DoLuaString hands its message to a global function of this name, here one that stores it in
  // reported. The first case below fails before it runs, the second while it runs, and each
  // message must name its own phase.
  script_->DoLuaString("function LuaErrorMessage(m) reported = m end");
  struct Case {
    const char* text;
    const char* phase;
  } cases[] = {{"x = = 2", "when parsing"}, {"error('late')", "when running"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(script_->DoLuaString(c.text));
    EXPECT_TRUE(LogContains(std::string("DoLuaString Lua Error: "))) << LogText();
    EXPECT_TRUE(LogContains(c.phase)) << LogText();
    EXPECT_NE(Global("reported").find(c.phase), std::string::npos) << Global("reported");
    EXPECT_EQ(lua_gettop(L), 1);  // the error value stays
    // Without this the second pass would find two values on the stack and fail the height check
    // above.
    lua_settop(L, 0);
  }
  // A reporter that is not a function, or that fails, is not trusted.
  for (const char* reporter : {"LuaErrorMessage = 3", "function LuaErrorMessage() error('again') end"}) {
    ASSERT_TRUE(script_->DoLuaString(reporter));
    EXPECT_FALSE(script_->DoLuaString("error('x')"));
    lua_settop(L, 0);
  }
  EXPECT_TRUE(LogContains("again"));
}

TEST_F(ScriptRunnerTest, TextsSeeTheSearchPathInLuaPath) {
  // The search path is static and shared by every TScript, so it is kept here and put back at the
  // end for the tests that follow.
  const TString original = TScript::GetSearchPath();
  EXPECT_STREQ(original.CStr(), "assets/?;?;../?;../../?");
  ASSERT_TRUE(script_->DoLuaString("path = LUA_PATH"));
  EXPECT_EQ(Global("path"), "string:assets/?;?;../?;../../?");
  TScript::SetSearchPath("?;it's/?.lua");  // a quote cannot break out
  // The state is the one from before the change, so LUA_PATH has to be set anew for a text, not
  // just when the state is made.
  ASSERT_TRUE(script_->DoLuaString("path = LUA_PATH"));
  EXPECT_EQ(Global("path"), "string:?;it's/?.lua");
  TScript::SetSearchPath(original);
}

TEST_F(ScriptRunnerTest, EveryStateStartsWithTheSameSmallLibrary) {
  ASSERT_TRUE(script_->DoLuaString(
      "kinds = type(string) .. type(table) .. type(coroutine) .. type(math) .. type(io) .. type(os)"
      ".. type(_ALERT) .. type(DebugOut) .. type(toparams) .. type(DumpTable) .. type(_SCRIPT)"));
  // The type names run together in the order asked: three library tables, nil for math, io and os,
  // which are left out, four functions, and _SCRIPT as userdata.
  EXPECT_EQ(Global("kinds"),
            "string:tabletabletablenilnilnilfunctionfunctionfunctionfunctionuserdata");
}

TEST_F(ScriptRunnerTest, ToparamsReturnsExactlyNValues) {
  // An n field fixes the count and cuts off the rest: n = 2 gives 1,2 out of five values. Without
  // it the count reaches the highest index in use, so { [4] = 'd' } gives three nils and then d.
  struct Case {
    const char* table;
    const char* expected;
  } cases[] = {
      {"{ 1, nil, 3 }", "3:1,nil,3"},
      {"{ n = 2, 1, 2, 3, 4, 5 }", "2:1,2"},
      {"{}", "0:"},
      {"{ [4] = 'd' }", "4:nil,nil,nil,d"},
  };
  // arg.n counts the values, nils included.
  ASSERT_TRUE(script_->DoLuaString(
      "function all(...) local s = '' for i = 1, arg.n do "
      "s = s .. (i > 1 and ',' or '') .. tostring(arg[i]) end return arg.n .. ':' .. s end"));
  for (const auto& c : cases) {
    std::string text = std::string("out = all(toparams(") + c.table + "))";
    ASSERT_TRUE(script_->DoLuaString(text.c_str())) << LogText();
    EXPECT_EQ(Global("out"), std::string("string:") + c.expected) << c.table;
  }
  EXPECT_FALSE(script_->DoLuaString("toparams(5)"));
  lua_settop(L, 0);
}

TEST_F(ScriptRunnerTest, DumpTableWritesThroughDebugOut) {
  // DumpTable looks up DebugOut when it writes, so replacing the global catches the text in
  // dumped, which is copied out before the next dump overwrites it.
  ASSERT_TRUE(script_->DoLuaString(
      "function DebugOut(s) dumped = s end "
      "DumpTable({ a = 1 }) flat = dumped "
      "DumpTable({ t = { x = true } }) nested = dumped "
      "local deep = {} local at = deep for i = 1, 6 do at.d = {} at = at.d end "
      "DumpTable(deep) deep_dump = dumped"));
  EXPECT_EQ(Global("flat"), "string:Dump Table: \n  a -> 1\n\n");
  EXPECT_EQ(Global("nested"), "string:Dump Table: \n  t -> {\n    x -> true\n\n  }\n");
  // The chain has six tables below the root. Entries are indented two spaces a level, so twelve
  // spaces mean that the dots come no earlier than the sixth level.
  EXPECT_NE(Global("deep_dump").find("            ...\n"), std::string::npos) << Global("deep_dump");
  EXPECT_EQ(Global("_accumulated_table_data"), "string:");
}

TEST_F(ScriptRunnerTest, GlobalsReadAndWriteWithoutMovingTheStack) {
  ASSERT_TRUE(script_->DoLuaString("t = { 1 } n = 2.5 w = L\"wide\""));
  // A marker below everything that follows: each read and write of a global must leave it as the
  // sole value on the stack, which the height check and PopNumber confirm.
  lua_pushnumber(L, 99);
  EXPECT_STREQ(script_->GetGlobalString("t").CStr(), "");
  EXPECT_STREQ(script_->GetGlobalString("n").CStr(), "2.5");
  EXPECT_STREQ(script_->GetGlobalString("w").CStr(), "");
  EXPECT_STREQ(script_->GetGlobalString("missing").CStr(), "");
  script_->SetGlobalString("s", "value");
  EXPECT_STREQ(script_->GetGlobalString("s").CStr(), "value");
  std::unique_ptr<TLuaTable> table(script_->GetGlobalTable("t"));
  EXPECT_NE(table, nullptr);
  EXPECT_EQ(script_->GetGlobalTable("n"), nullptr);
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(script_->PopNumber(), 99);
  lua_pushstring(L, "text");
  EXPECT_STREQ(script_->PopString().CStr(), "text");
  // PopString removes the value even when it is no string, so the stack ends empty.
  lua_newtable(L);
  EXPECT_STREQ(script_->PopString().CStr(), "");
  EXPECT_EQ(lua_gettop(L), 0);
}

// Errors raised by metamethods of the globals must not end the process: a
// read gives a missing value, a write sets nothing, each with a trace line,
// and texts still run (they read LuaErrorMessage and set LUA_PATH).
TEST_F(ScriptRunnerTest, GlobalsWhoseMetamethodsFailReadAsMissing) {
  // __newindex is consulted just for keys that are absent, so LUA_PATH is cleared first; otherwise
  // the next text would overwrite it without raising. t is stored before the metatable is set and
  // stays readable, because a key that is present bypasses __index.
  ASSERT_TRUE(script_->DoLuaString(
      "t = { 1 } LUA_PATH = nil setmetatable(_G, { __index = function(g, k) error('no global ' .. k) end, "
      "__newindex = function(g, k) error('read-only ' .. k) end })"));
  lua_pushnumber(L, 99);
  EXPECT_STREQ(script_->GetGlobalString("missing").CStr(), "");
  EXPECT_TRUE(LogContains("no global missing")) << LogText();
  EXPECT_EQ(script_->GetGlobalTable("absent"), nullptr);
  EXPECT_TRUE(LogContains("no global absent")) << LogText();
  std::unique_ptr<TLuaTable> table(script_->GetGlobalTable("t"));
  EXPECT_NE(table, nullptr);
  script_->SetGlobalString("fresh", "value");
  EXPECT_TRUE(LogContains("read-only fresh")) << LogText();
  EXPECT_EQ(lua_gettop(L), 1);
  // Setting LUA_PATH for the text and looking up LuaErrorMessage after its failure both hit the
  // raising metamethods, yet the call must come back with a plain false.
  EXPECT_FALSE(script_->DoLuaString("error('late')"));
  EXPECT_TRUE(LogContains("no global LuaErrorMessage")) << LogText();
  EXPECT_TRUE(LogContains("read-only LUA_PATH")) << LogText();
  lua_settop(L, 0);
}

TEST_F(ScriptRunnerTest, ManyFailuresLeaveNoTraceOnTheStackOfFiles) {
  AddScriptFile("scripts/raise.lua", "error('x')");
  // DoLuaString leaves its error value on the stack, but RunFile must drop it: one value left per
  // run would show as a height of 100.
  for (int i = 0; i < 100; ++i) script_->RunFile("scripts/raise.lua");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptRunnerTest, FailingCallsWithManyResultsSaySo) {
  ASSERT_TRUE(script_->DoLuaString("function bad() error('no') end"));
  // RunFunction calls what is already on the stack, so the function is pushed first. The log line
  // repeats the 2 results asked for and the error code.
  lua_pushstring(L, "bad");
  lua_gettable(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(script_->RunFunction(0, 2), LUA_ERRRUN);
  EXPECT_TRUE(LogContains("TScript::RunFunction failure. Too many return results? (2, FAILURE CODE 1)"))
      << LogText();
  lua_settop(L, 0);
}

}  // namespace
