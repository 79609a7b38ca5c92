// Scripts that wait: a run that returns a function starts it as the
// script's coroutine, the task resumes it pass by pass, and calls made while
// it waits are handed to it or made beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/foundation/task_list.h"
#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "engine/script/script_binding.h"
#include "script_test_fixture.h"

namespace {

// Hands a function to the waiting coroutine the way the window script does:
// the coroutine's yield returns (nil, function).
class HandOverScript : public TScript {
 public:
  bool ResumeWithFunction() override {
    lua_pushnil(GetState());
    lua_insert(GetState(), -2);
    return Resume(2) == 0;
  }
};

constexpr const char* kEndlessLoop =
    "passes = 0 return function() while true do passes = passes + 1 coroutine.yield() end end";

class ScriptCoroutineTest : public ScriptTest {
 protected:
  void TearDown() override {
    // The list owns what it holds; scripts are taken back before deletion.
    for (TScript* s : owned_) {
      tasks_.Remove(s);
      delete s;
    }
    owned_.clear();
    ScriptTest::TearDown();
  }

  template <class T = TScript>
  T* Make() {
    T* s = new T();
    owned_.push_back(s);
    tasks_.Add(s);
    return s;
  }

  std::string Global(TScript* s, const char* name) {
    lua_State* L = s->GetState();
    lua_pushstring(L, name);
    lua_gettable(L, LUA_GLOBALSINDEX);
    std::string text = Describe(L, -1);
    lua_pop(L, 1);
    return text;
  }

  void Pass() {
    SetTime(FakeTime() + 16);
    tasks_.Run(0);
  }

  TTaskList tasks_;
  std::vector<TScript*> owned_;
};

TEST_F(ScriptCoroutineTest, AFileReturningAFunctionKeepsRunningItPassByPass) {
  AddScriptFile("scripts/loop.lua", kEndlessLoop);
  TScript* s = Make();
  EXPECT_TRUE(s->IsStopped());
  ASSERT_TRUE(s->RunFile("scripts/loop.lua"));
  EXPECT_FALSE(s->IsStopped());
  EXPECT_TRUE(s->IsSuspended());
  EXPECT_EQ(Global(s, "passes"), "number:1");  // ran up to its first yield
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_EQ(Global(s, "passes"), "number:6");
  EXPECT_TRUE(s->IsSuspended());
}

TEST_F(ScriptCoroutineTest, AnEndingCoroutineStopsTheTaskAndLeavesTheStackClean) {
  TScript* s = Make();
  ASSERT_TRUE(s->DoLuaString("return function() for i = 1, 3 do coroutine.yield(i, 'x') end return 1, 2, 3 end"));
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(s->IsSuspended());
    Pass();
  }
  EXPECT_FALSE(s->IsSuspended());
  EXPECT_TRUE(s->IsStopped());
  EXPECT_EQ(lua_gettop(s->GetState()), 0);
  Pass();  // a stopped task is not run again
  EXPECT_EQ(LogText(), "");
}

// The task repeats while the coroutine waits; a coroutine that someone else
// resumes to its end (an error included) takes the task with it, so the next
// pass finds nothing to resume and traces nothing.
TEST_F(ScriptCoroutineTest, ACoroutineResumedToItsEndByACallerStopsTheTask) {
  const std::pair<const char*, int> cases[] = {
      {"return function() coroutine.yield() done = true end", 0},
      {"return function() coroutine.yield() error('after the wait') end", LUA_ERRRUN},
  };
  for (const auto& [text, status] : cases) {
    TScript* s = Make();
    ASSERT_TRUE(s->DoLuaString(text));
    ASSERT_TRUE(s->IsSuspended());
    ASSERT_FALSE(s->IsStopped()) << "the task resumes it on the next pass";
    EXPECT_EQ(s->Resume(0), status) << text;
    EXPECT_FALSE(s->IsSuspended()) << text;
    EXPECT_TRUE(s->IsStopped()) << text;
    Pass();
    EXPECT_FALSE(LogContains("cannot resume non-suspended coroutine")) << text << "\n" << LogText();
  }
}

TEST_F(ScriptCoroutineTest, AFunctionThatEndsAtOnceNeverStartsTheTask) {
  TScript* s = Make();
  ASSERT_TRUE(s->DoLuaString("return function() done = true end"));
  EXPECT_EQ(Global(s, "done"), "boolean:true");
  EXPECT_TRUE(s->IsStopped());
  EXPECT_FALSE(s->IsSuspended());
  EXPECT_EQ(lua_gettop(s->GetState()), 0);
}

TEST_F(ScriptCoroutineTest, AnErrorInsideTheCoroutineIsTracedAndStopsIt) {
  TScript* s = Make();
  ASSERT_TRUE(s->DoLuaString("return function() coroutine.yield() error('inside') end"));
  Pass();
  EXPECT_TRUE(LogContains("lua_resume ERROR: ")) << LogText();
  EXPECT_TRUE(LogContains("inside"));
  EXPECT_TRUE(s->IsStopped());
  EXPECT_FALSE(s->IsSuspended());
  EXPECT_EQ(lua_gettop(s->GetState()), 0);

  ASSERT_TRUE(s->DoLuaString("return function() error('at once') end"));
  EXPECT_TRUE(LogContains("lua_resume error: ")) << LogText();
  EXPECT_TRUE(s->IsStopped());
}

TEST_F(ScriptCoroutineTest, ResumingAScriptThatDoesNotWaitLeavesTheStackAlone) {
  TScript* s = Make();
  lua_State* L = s->GetState();
  lua_pushstring(L, "below");
  lua_pushnumber(L, 1);
  EXPECT_NE(s->Resume(1), 0);
  EXPECT_EQ(lua_gettop(L), 1);
  EXPECT_EQ(Describe(L, 1), "string:below");
  lua_settop(L, 0);
}

TEST_F(ScriptCoroutineTest, ACallIntoAWaitingScriptRunsBesideItWhenNotTaken) {
  TScript* s = Make();
  ASSERT_TRUE(s->DoLuaString(kEndlessLoop));
  ASSERT_TRUE(s->DoLuaString("function note(a, b) noted = a .. b return 'r' end"));
  lua_State* L = s->GetState();
  ASSERT_TRUE(s->IsSuspended());
  lua_pushstring(L, "note");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "x");
  lua_pushnumber(L, 2);
  ASSERT_EQ(s->RunFunction(2, 1), 0) << LogText();
  EXPECT_EQ(Describe(L, -1), "string:r");
  lua_pop(L, 1);
  EXPECT_EQ(Global(s, "noted"), "string:x2");
  // The coroutine is still there, and resumes as before.
  EXPECT_TRUE(s->IsSuspended());
  Pass();
  EXPECT_EQ(Global(s, "passes"), "number:2");
}

TEST_F(ScriptCoroutineTest, ACallIntoAWaitingScriptIsHandedToTheCoroutineThenItResumes) {
  HandOverScript* s = Make<HandOverScript>();
  ASSERT_TRUE(s->DoLuaString("function note(a, b, c, d, e, f, g) noted = a .. b .. f .. tostring(g) end"));
  ASSERT_TRUE(s->DoLuaString(
      "log = '' return function() while true do "
      "  local message, command = coroutine.yield() "
      "  if command then command() log = log .. 'C' else log = log .. '.' end "
      "end end"));
  lua_State* L = s->GetState();
  lua_pushstring(L, "note");
  lua_gettable(L, LUA_GLOBALSINDEX);
  for (int i = 1; i <= 7; ++i) lua_pushnumber(L, i);
  ASSERT_EQ(s->RunFunction(7, 0), 0) << LogText();
  // The coroutine ran the call itself, with the first six arguments only.
  EXPECT_EQ(Global(s, "noted"), "string:126nil");
  EXPECT_EQ(Global(s, "log"), "string:C");
  EXPECT_TRUE(s->IsSuspended());
  Pass();
  EXPECT_EQ(Global(s, "log"), "string:C.");
  EXPECT_EQ(Global(s, "GetClosure").substr(0, 8), "function");
  // A text run now is routed into the coroutine the same way.
  ASSERT_TRUE(s->DoLuaString("ran_inside = true"));
  EXPECT_EQ(Global(s, "log"), "string:C.C");
  EXPECT_EQ(Global(s, "ran_inside"), "boolean:true");
}

TEST_F(ScriptCoroutineTest, CoroutineScriptsShareGlobalsAndTheirParentsHandles) {
  TScript* parent = Make();
  std::unique_ptr<TScript> child(parent->CreateCoroutine());
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(child->DoLuaString("shared = 'from child' return function() coroutine.yield() child_done = true end"));
  EXPECT_EQ(Global(parent, "shared"), "string:from child");
  EXPECT_TRUE(child->IsSuspended());
  EXPECT_FALSE(parent->IsSuspended());

  // A handle made on the child's thread belongs to the script of the state.
  lua_newtable(child->GetState());
  EXPECT_TRUE(TScript::Adopt(new TLuaTable(child->GetState())));
  EXPECT_EQ(parent->AdoptedCount(), 1);
  EXPECT_EQ(child->AdoptedCount(), 0);

  EXPECT_EQ(child->Resume(0), 0);
  EXPECT_EQ(Global(parent, "child_done"), "boolean:true");
  child.reset();
  lua_setgcthreshold(parent->GetState(), 0);
  EXPECT_TRUE(parent->DoLuaString("x = 1"));
}

// A coroutine uses the library its state started with: the shared globals
// already hold it, so what a script of the state set there stays, library
// names included, and coroutines made one after another see it alike.
TEST_F(ScriptCoroutineTest, CoroutinesUseTheLibraryTheirStateStarted) {
  TScript* parent = Make();
  ASSERT_TRUE(parent->DoLuaString("kept = 'parent' function toparams(t) return 'own' end"));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<TScript> child(parent->CreateCoroutine());
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->DoLuaString(
        "seen = table.concat({ string.upper('a'), type(DumpTable), type(_ALERT), type(coroutine.yield), kept,"
        " toparams({}) }, ',')"));
    EXPECT_EQ(Global(parent, "seen"), "string:A,function,function,function,parent,own");
    // The state's library did not grow a second copy of anything.
    EXPECT_EQ(lua_gettop(child->GetState()), 0);
  }
  // A new state starts its own library: the other state's names stay there.
  TScript* other = Make();
  ASSERT_TRUE(other->DoLuaString("seen = tostring(kept) .. ',' .. table.concat({ toparams({ 'lib' }) })"));
  EXPECT_EQ(Global(other, "seen"), "string:nil,lib");
}

// A binding that runs a text in its own script while that script is in the
// middle of a call.
class Reentrant {
 public:
  explicit Reentrant(TScript* s) : script(s) {}
  void RunNested() { script->DoLuaString("return function() nested = true end"); }
  TScript* script;
};

TEST_F(ScriptCoroutineTest, ARunFromInsideARunningCallDoesNotBecomeTheCoroutine) {
  TScript* s = Make();
  Reentrant reentrant(s);
  BindScriptFunction(s->GetState(), "RunNested", &reentrant, &Reentrant::RunNested);
  ASSERT_TRUE(s->DoLuaString("local before = 'kept' RunNested() still = before"));
  EXPECT_EQ(Global(s, "still"), "string:kept");
  EXPECT_EQ(Global(s, "nested"), "nil");
  EXPECT_TRUE(s->IsStopped());
  EXPECT_TRUE(LogContains("cannot resume non-suspended coroutine"));
}

}  // namespace
