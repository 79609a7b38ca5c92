// Member-function bindings: argument and result conversions by signature,
// replacement and removal, and what happens once the object is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "engine/script/script_binding.h"
#include "engine/script/script_bindings.h"
#include "script_test_fixture.h"

namespace {

// Records each call as "Name(arg|arg|...)".
class Sample {
 public:
  TString Echo(TString a) {
    Note("Echo(" + std::string(a.CStr()) + ")");
    return a;
  }
  void Two(TString a, const TString& b) { Note("Two(" + S(a) + "|" + S(b) + ")"); }
  void Bitmap(TString a, TString b, float scale) { Note("Bitmap(" + S(a) + "|" + S(b) + "|" + F(scale) + ")"); }
  void Position(TString name, int x, int y) { Note("Position(" + S(name) + "|" + I(x) + "|" + I(y) + ")"); }
  bool Query() {
    Note("Query()");
    return true;
  }
  unsigned int Timer() {
    Note("Timer()");
    return 4000000000u;
  }
  int Depth() const { return -3; }
  bool Enable(TString name, bool on) {
    Note("Enable(" + S(name) + "|" + (on ? "true" : "false") + ")");
    return !on;
  }
  TString Six(TString a, TString b, TString c, TString d, TString e, TString f) {
    Note("Six(" + S(a) + S(b) + S(c) + S(d) + S(e) + S(f) + ")");
    return TString();
  }
  void Fill(TLuaTable* rect, TLuaTable* colour) {
    Note("Fill(" + F(static_cast<float>(rect->GetNumberAt(3, -1))) + "|" +
         F(static_cast<float>(colour->GetNumber("a", -1))) + ")");
    kept = rect;
  }
  void Layer(int layer) { Note("Layer(" + I(layer) + ")"); }
  int Raw(lua_State* L) {
    Note("Raw(" + std::to_string(lua_gettop(L)) + ")");
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    return 2;
  }

  std::string calls;
  TLuaTable* kept = nullptr;

 private:
  static std::string S(const TString& t) { return t.CStr(); }
  static std::string I(int v) { return std::to_string(v); }
  static std::string F(float v) {
    char text[32];
    snprintf(text, sizeof text, "%g", v);
    return text;
  }
  void Note(const std::string& call) { calls += call; }
};

TString PlainJoin(TString a, TString b) { return a + "+" + b; }

class ScriptBindingTest : public ScriptTest {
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

  void BindSample(Sample* s) {
    BindScriptFunction(L, "Echo", s, &Sample::Echo);
    BindScriptFunction(L, "Two", s, &Sample::Two);
    BindScriptFunction(L, "Bitmap", s, &Sample::Bitmap);
    BindScriptFunction(L, "Position", s, &Sample::Position);
    BindScriptFunction(L, "Query", s, &Sample::Query);
    BindScriptFunction(L, "Timer", s, &Sample::Timer);
    BindScriptFunction(L, "Depth", s, &Sample::Depth);
    BindScriptFunction(L, "Enable", s, &Sample::Enable);
    BindScriptFunction(L, "Six", s, &Sample::Six);
    BindScriptFunction(L, "Fill", s, &Sample::Fill);
    BindScriptFunction(L, "Layer", s, &Sample::Layer);
    BindRawScriptFunction(L, "Raw", s, &Sample::Raw);
    BindScriptFunction(L, "Join", &PlainJoin);
  }

  // Runs "r = <call>" and answers the description of r.
  std::string Result(const std::string& call) {
    std::string text = "r = nil r = " + call;
    EXPECT_TRUE(script_->DoLuaString(text.c_str())) << call << "\n" << LogText();
    lua_pushstring(L, "r");
    lua_gettable(L, LUA_GLOBALSINDEX);
    std::string result = Describe(L, -1);
    lua_pop(L, 1);
    return result;
  }

  std::unique_ptr<TScript> script_;
  lua_State* L = nullptr;
};

TEST_F(ScriptBindingTest, ArgumentsAndResultsConvertBySignature) {
  Sample sample;
  BindSample(&sample);
  struct Case {
    const char* call;
    const char* recorded;  // what the member function received
    const char* result;    // what the script got back
  } cases[] = {
      {"Echo('hi')", "Echo(hi)", "string:hi"},
      {"Echo(1)", "Echo(1)", "string:1"},           // a number arrives as its text
      {"Echo(true)", "Echo()", "string:"},          // a boolean as an empty string
      {"Echo(L\"wide\")", "Echo()", "string:"},       // a wide string has no narrow text
      {"Echo()", "Echo()", "string:"},              // an empty result is "", not nil
      {"Echo({})", "Echo()", "string:"},
      {"Two('a')", "Two(a|)", "nil"},               // void: no result
      {"Bitmap('i', 'f', '0.5')", "Bitmap(i|f|0.5)", "nil"},
      {"Position('w', 2.9, -2.9)", "Position(w|2|-2)", "nil"},
      {"Position('w', 'x', {})", "Position(w|0|0)", "nil"},
      {"Position()", "Position(|0|0)", "nil"},      // missing arguments
      {"Query()", "Query()", "boolean:true"},
      {"Timer()", "Timer()", "number:4000000000"},  // unsigned stays positive
      {"Depth()", "", "number:-3"},                 // a const member
      {"Enable('b', 0)", "Enable(b|true)", "boolean:false"},  // 0 is true
      {"Enable('b')", "Enable(b|false)", "boolean:true"},
      {"Enable('b', nil)", "Enable(b|false)", "boolean:true"},
      {"Six(1, 2, 3, 4, 5, 6)", "Six(123456)", "string:"},
      {"Six(1, 2)", "Six(12)", "string:"},
      {"Fill({ 0, 0, 7 }, { a = 0.25 })", "Fill(7|0.25)", "nil"},
      {"Fill(nil, 3)", "Fill(-1|-1)", "nil"},      // any value is wrapped
      {"Layer(-1.5)", "Layer(-1)", "nil"},
      {"Raw(1, 2, 3)", "Raw(3)", "number:1"},
      {"Join('a', 2)", "", "string:a+2"},
  };
  for (const auto& c : cases) {
    sample.calls.clear();
    EXPECT_EQ(Result(c.call), c.result) << c.call;
    EXPECT_EQ(sample.calls, c.recorded) << c.call;
    EXPECT_EQ(lua_gettop(L), 0) << c.call;
  }
}

TEST_F(ScriptBindingTest, TableArgumentsLiveUntilTheScriptsNextRun) {
  Sample sample;
  BindSample(&sample);
  ASSERT_TRUE(script_->DoLuaString("Fill({ 1, 2, 3 }, {})"));
  // The handles went to the script; the member may not keep them, but until
  // the script's next run they still work.
  EXPECT_EQ(script_->AdoptedCount(), 2);
  ASSERT_NE(sample.kept, nullptr);
  EXPECT_EQ(sample.kept->GetNumberAt(2, 0), 2);
  lua_pushstring(L, "tostring");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_pushnumber(L, 1);
  EXPECT_EQ(script_->RunFunction(1, 1), 0);
  lua_settop(L, 0);
  EXPECT_EQ(script_->AdoptedCount(), 0);
}

TEST_F(ScriptBindingTest, AScriptCannotRedirectTheHandlesByRewritingScript) {
  Sample sample;
  BindSample(&sample);
  ASSERT_TRUE(script_->DoLuaString("_SCRIPT = nil Fill({}, {})"));
  EXPECT_EQ(script_->AdoptedCount(), 2);
  ASSERT_TRUE(script_->DoLuaString("_SCRIPT = newproxy() Fill({}, {})"));
  EXPECT_EQ(script_->AdoptedCount(), 2);  // the run deleted the first two
}

TEST_F(ScriptBindingTest, TableArgumentsOnAStateWithoutAScriptAreDeletedAfterTheCall) {
  // A state opened outside the runner has no script to hand the handles to.
  lua_State* bare = lua_open();
  Sample sample;
  BindScriptFunction(bare, "Fill", &sample, &Sample::Fill);
  lua_pushstring(bare, "Fill");
  lua_gettable(bare, LUA_GLOBALSINDEX);
  lua_newtable(bare);
  lua_newtable(bare);
  EXPECT_EQ(lua_pcall(bare, 2, 0, 0), 0);
  EXPECT_EQ(sample.calls, "Fill(-1|-1)");
  lua_close(bare);  // under the sanitizers: nothing leaked, nothing pinned
}

TEST_F(ScriptBindingTest, ALaterRegistrationReplacesTheEarlierAndRemovalLeavesNil) {
  Sample first;
  auto second = std::make_unique<Sample>();
  BindScriptFunction(L, "Echo", &first, &Sample::Echo);
  ASSERT_TRUE(script_->DoLuaString("old_echo = Echo"));
  auto bindings = std::make_unique<TScriptBindings>();
  bindings->Add(L, "Echo", second.get(), &Sample::Echo);
  EXPECT_EQ(bindings->Count(), 1);
  Result("Echo('x')");
  EXPECT_EQ(first.calls, "");
  EXPECT_EQ(second->calls, "Echo(x)");

  bindings.reset();
  second.reset();
  EXPECT_EQ(Result("Echo"), "nil");  // nil even though the first owner lives
  EXPECT_EQ(Result("old_echo('y')"), "string:y");  // the first binding still works
  EXPECT_EQ(first.calls, "Echo(y)");
  EXPECT_FALSE(script_->DoLuaString("Echo('z')"));  // calling nil
  lua_settop(L, 0);
}

// An owner going away unbinds only the names that still hold its own
// functions: a newer owner of the same name (the next screen of a kind,
// built before the old one is destroyed) keeps answering.
TEST_F(ScriptBindingTest, RemovalLeavesNamesThatWereBoundAnew) {
  struct Case {
    const char* what;
    const char* rebind;      // script run after the old owner bound "Echo"
    bool newer_owner;        // then a second TScriptBindings binds "Echo"
    const char* after_old;   // "Echo and Echo('new')" once the old owner is gone
    const char* after_both;  // "Echo" once both owners are gone
    bool still_bound;        // the old owner's StillBinds("Echo") before it goes
  } cases[] = {
      {"untouched name is removed", "", false, "nil", "nil", true},
      {"a newer owner keeps its binding", "", true, "string:new", "nil", false},
      {"a script value stays", "Echo = function() return 'script' end", false, "string:script", "function", false},
      {"a plain binding stays", "Echo = Join", false, "string:new+", "function", false},
      {"its own function put back is still its own", "local f = Echo Echo = nil Echo = f", false, "nil", "nil",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BindScriptFunction(L, "Join", &PlainJoin);
    Sample old_sample, new_sample;
    auto old_owner = std::make_unique<TScriptBindings>();
    auto new_owner = std::make_unique<TScriptBindings>();
    old_owner->Add(L, "Echo", &old_sample, &Sample::Echo);
    ASSERT_TRUE(script_->DoLuaString(c.rebind));
    if (c.newer_owner) new_owner->Add(L, "Echo", &new_sample, &Sample::Echo);
    EXPECT_EQ(old_owner->StillBinds("Echo"), c.still_bound);
    EXPECT_FALSE(old_owner->StillBinds("Join")) << "a name it never bound";
    old_owner.reset();
    EXPECT_EQ(Result("Echo and Echo('new')"), c.after_old);
    EXPECT_EQ(old_sample.calls, "");
    new_owner.reset();
    EXPECT_EQ(Result("Echo"), c.after_both);
    ASSERT_TRUE(script_->DoLuaString("Echo = nil"));
    lua_settop(L, 0);
  }
}

TEST_F(ScriptBindingTest, AFunctionKeptPastItsObjectRaisesAScriptError) {
  auto sample = std::make_unique<Sample>();
  auto bindings = std::make_unique<TScriptBindings>();
  bindings->Add(L, "Echo", sample.get(), &Sample::Echo);
  bindings->AddRaw(L, "Raw", sample.get(), &Sample::Raw);
  ASSERT_TRUE(script_->DoLuaString("kept_echo = Echo kept_raw = Raw"));
  // Replace the global meanwhile: the record must stay writable regardless.
  ASSERT_TRUE(script_->DoLuaString("Echo = nil"));
  lua_setgcthreshold(L, 0);
  bindings.reset();
  sample.reset();
  EXPECT_EQ(Result("Raw"), "nil");
  for (const char* call : {"kept_echo('x')", "kept_raw()"}) {
    EXPECT_FALSE(script_->DoLuaString(call)) << call;
    EXPECT_TRUE(LogContains("no longer exists")) << LogText();
    lua_settop(L, 0);
  }
}

// A member of the second base of a class: it must be called on that base's
// part of the object, not on the object's address.
struct First {
  virtual ~First() = default;
  int first_value = 1;
};
struct Second {
  virtual ~Second() = default;
  int Value() { return second_value; }
  int second_value = 22;
};
struct Both : First, Second {};

TEST_F(ScriptBindingTest, MembersOfABaseClassAreCalledOnTheirBase) {
  Both both;
  BindScriptFunction(L, "Value", &both, &Second::Value);
  EXPECT_EQ(Result("Value()"), "number:22");
}

// A pointer to a member of the second base, taken as a member of the whole
// class, holds the base's offset beside the function: the record must keep
// the whole pointer for the call to reach that base.
struct Left {
  int left = 1;
};
struct Right {
  int Get() { return right; }
  int right = 33;
};
struct Pair : Left, Right {};

TEST_F(ScriptBindingTest, RecordsKeepTheWholeMemberPointer) {
  Pair pair;
  int (Pair::*get)() = &Right::Get;
  BindScriptFunction(L, "Get", &pair, get);
  EXPECT_EQ(Result("Get()"), "number:33");
}

TEST_F(ScriptBindingTest, AnErrorInsideABoundFunctionReachesTheCallersProtectedCall) {
  struct Raiser {
    int Raise(lua_State* L) {
      lua_pushstring(L, "raised by the engine");
      return lua_error(L);
    }
  } raiser;
  BindRawScriptFunction(L, "Raise", &raiser, &Raiser::Raise);
  EXPECT_FALSE(script_->DoLuaString("Raise()"));
  EXPECT_TRUE(LogContains("raised by the engine")) << LogText();
  ASSERT_TRUE(script_->DoLuaString("ok = pcall(Raise)"));
  lua_settop(L, 0);
}

}  // namespace
