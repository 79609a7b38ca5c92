// Script handles: typed reads with defaults, iteration, pinning lifetimes,
// protected calls and coroutine anchors.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua_function.h"
#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_table.h"
#include "engine/script/lua_thread.h"
#include "engine/script/script.h"
#include "script_test_fixture.h"

namespace {

// A handle's registry key is its own address: a copy or a move would share
// or strand the key.
static_assert(!std::is_copy_constructible_v<TLuaObjectWrapper>);
static_assert(!std::is_move_constructible_v<TLuaTable>);
static_assert(!std::is_copy_assignable_v<TLuaFunction>);
static_assert(!std::is_copy_constructible_v<TLuaThread>);

// Gives each test a fresh TScript and its raw state. L is borrowed and is not to be used after
// TearDown resets script_. Handles local to a test body are destroyed before TearDown runs, so
// they release their registry entries while the state is still open.
class ScriptHandleTest : public ScriptTest {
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

  // A failed ASSERT returns only from this helper; the calling test is marked failed but carries
  // on.
  void Run(const char* text) { ASSERT_TRUE(script_->DoLuaString(text)) << LogText(); }

  // A handle on the global table of that name.
  std::unique_ptr<TLuaTable> Global(const char* name) {
    return std::unique_ptr<TLuaTable>(script_->GetGlobalTable(name));
  }

  // With the threshold at 0, the memory in use is over the limit, so a full collection runs at
  // once.
  void FullCollect() { lua_setgcthreshold(L, 0); }

  std::unique_ptr<TScript> script_;
  lua_State* L = nullptr;
};

// The unnamed values take indices 1 to 4: 10, '20', the three-component list and the
// four-component list. The named keys don't count towards GetLength.
constexpr const char* kSample =
    "sample = { name = 5, sub = {}, zero = 0, empty = '', no = false, text = 'x',"
    "           wide = L\"wide\", numeric = '0.5', 10, '20', { 1, 0, 0 }, { 1, 2, 3, 4 } }";

TEST_F(ScriptHandleTest, ReadersGiveTheValueTheDefaultOrTheScriptsConversion) {
  Run(kSample);
  auto t = Global("sample");
  ASSERT_NE(t, nullptr);
  // The height every reader must return to, whichever way its value was converted.
  const int top = lua_gettop(L);

  struct StringCase {
    const char* key;
    const char* expected;
  } strings[] = {
      {"name", "5"},      // a number as its text
      {"missing", "def"}, // nil gives the default
      {"sub", ""},        // a table has no text, and is not nil
      {"no", ""},         // nor has a boolean
      {"wide", ""},       // a wide string has no narrow text
      {"text", "x"},
  };
  for (const auto& c : strings) {
    EXPECT_STREQ(t->GetString(c.key, "def").CStr(), c.expected) << c.key;
    EXPECT_EQ(lua_gettop(L), top) << c.key;
  }

  struct NumberCase {
    const char* key;
    double expected;
  } numbers[] = {{"name", 5}, {"numeric", 0.5}, {"sub", 0}, {"text", 0}, {"missing", -7}};
  // The default -7 shows up only for the nil entry; a table or non-numeric text gives 0 instead.
  for (const auto& c : numbers) {
    EXPECT_EQ(t->GetNumber(c.key, -7), c.expected) << c.key;
    EXPECT_EQ(lua_gettop(L), top) << c.key;
  }

  struct BoolCase {
    const char* key;
    bool fallback;
    bool expected;
  } bools[] = {{"zero", false, true},     {"empty", false, true}, {"no", true, false},
               {"missing", true, true},   {"missing", false, false}};
  // Script truth applies: only false and nil are false, so 0 and '' read as true. A stored false
  // wins over a default of true, and the default is used for nil alone.
  for (const auto& c : bools) EXPECT_EQ(t->GetBoolean(c.key, c.fallback), c.expected) << c.key;

  EXPECT_EQ(t->GetNumberAt(1, -1), 10);
  EXPECT_STREQ(t->GetStringAt(2, "def").CStr(), "20");
  EXPECT_STREQ(t->GetStringAt(99, "def").CStr(), "def");
  EXPECT_EQ(t->GetNumberAt(99, -1), -1);
  EXPECT_EQ(t->GetLength(), 4);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptHandleTest, ColoursTakeMissingComponentsFromTheDefault) {
  Run(kSample);
  auto t = Global("sample");
  const TVec4 fallback(0, 0, 0, 0.5f);
  // Entry 3 has three numbers, so w comes from the default, 0.5.
  TVec4 three = t->GetColorAt(3, fallback);
  EXPECT_EQ(three.x, 1);
  EXPECT_EQ(three.y, 0);
  EXPECT_EQ(three.z, 0);
  EXPECT_EQ(three.w, 0.5f);
  TVec4 four = t->GetColorAt(4, fallback);
  EXPECT_EQ(four.w, 4);
  TVec4 none = t->GetColorAt(1, fallback);  // entry 1 is a number, not a table
  EXPECT_EQ(none.w, 0.5f);
  EXPECT_EQ(none.x, 0);
}

TEST_F(ScriptHandleTest, SubTablesAndFieldPushes) {
  Run(kSample);
  auto t = Global("sample");
  const int top = lua_gettop(L);
  std::unique_ptr<TLuaTable> sub(t->GetTable("sub"));
  EXPECT_NE(sub, nullptr);
  // A value of another type and an absent key both give null, so a caller can't tell them apart
  // from the result.
  EXPECT_EQ(t->GetTable("name"), nullptr);
  EXPECT_EQ(t->GetTable("missing"), nullptr);
  std::unique_ptr<TLuaTable> colour(t->GetTableAt(3));
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->GetNumberAt(1, 0), 1);
  EXPECT_EQ(lua_gettop(L), top);

  // A false result leaves the stack untouched, so a caller may pop only after true.
  EXPECT_FALSE(t->PushField("missing"));
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(t->PushField("text"));
  EXPECT_EQ(Describe(L, -1), "string:x");
  EXPECT_TRUE(t->PushFieldAt(1));
  EXPECT_EQ(Describe(L, -1), "number:10");
  lua_settop(L, top);
}

TEST_F(ScriptHandleTest, AHandleOnAValueThatIsNotATableReadsEverythingAsMissing) {
  lua_pushnumber(L, 3);
  // The constructor takes the value off the stack and pins it, which is why the height is 0 at the
  // end although nothing is popped here.
  TLuaTable number(L);
  lua_pushnil(L);
  TLuaTable nil(L);
  EXPECT_EQ(number.GetNumber("x", 9), 9);
  EXPECT_STREQ(nil.GetString("x", "d").CStr(), "d");
  EXPECT_EQ(nil.GetLength(), 0);
  TLuaObjectWrapper* key = nullptr;
  EXPECT_EQ(nil.Next(&key), nullptr);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHandleTest, NextWalksEveryEntryAndCleansUp) {
  Run("empty = {} full = { a = 1, b = 2, 3 }");
  const int top = lua_gettop(L);
  auto empty = Global("empty");
  // A null key starts a walk, and Next sets it back to null when the walk ends, so this variable
  // can begin the second walk without being reset.
  TLuaObjectWrapper* key = nullptr;
  EXPECT_EQ(empty->Next(&key), nullptr);
  EXPECT_EQ(key, nullptr);

  auto full = Global("full");
  // Collected in a map because the script table's iteration order is not fixed.
  std::map<std::string, std::string> seen;
  while (TLuaObjectWrapper* value = full->Next(&key)) {
    ASSERT_NE(key, nullptr);
    key->Push();
    value->Push();
    // The key was pushed first, so it lies at -2 with the value at -1.
    seen[Describe(L, -2)] = Describe(L, -1);
    lua_pop(L, 2);
    delete value;
  }
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(seen, (std::map<std::string, std::string>{
                      {"number:1", "number:3"}, {"string:a", "number:1"}, {"string:b", "number:2"}}));
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(ScriptHandleTest, AnErrorInsideAReaderReadsAsMissingAndIsTraced) {
  Run("broken = setmetatable({ real = 1 },"
      "  { __index = function(t, k) error('no field ' .. tostring(k)) end })");
  auto t = Global("broken");
  const int top = lua_gettop(L);
  // The key exists in the table, so __index is not called and no error arises.
  EXPECT_EQ(t->GetNumber("real", -1), 1);
  // An absent key calls __index, which raises; the reader catches the error, logs it and returns
  // its default.
  EXPECT_EQ(t->GetNumber("missing", -1), -1);
  EXPECT_STREQ(t->GetString("other", "fallback").CStr(), "fallback");
  EXPECT_EQ(t->GetNumberAt(3, -2), -2);
  EXPECT_TRUE(t->GetBoolean("flag", true));
  EXPECT_EQ(t->GetTable("sub"), nullptr);
  EXPECT_FALSE(t->PushField("pushed"));
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(LogContains("Lua error: "));
  EXPECT_TRUE(LogContains("no field missing"));
  EXPECT_TRUE(LogContains("no field 3"));
}

TEST_F(ScriptHandleTest, AnIterationWhoseKeyTheScriptRemovedEndsTraced) {
  Run("t = { first = 1 }");
  auto t = Global("t");
  TLuaObjectWrapper* key = nullptr;
  TLuaObjectWrapper* value = t->Next(&key);
  ASSERT_NE(value, nullptr);
  delete value;
  // Clearing the key and then growing the table drops the key for good.
  Run("t.first = nil for i = 1, 100 do t['k' .. i] = i end collectgarbage()");
  const int top = lua_gettop(L);
  // The held key can no longer be found in the table, which is an error for the script's next. It
  // ends the walk like a normal finish, with a null result and a null key, and only the log tells
  // the difference.
  EXPECT_EQ(t->Next(&key), nullptr);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(lua_gettop(L), top);
  EXPECT_TRUE(LogContains("Lua error: "));
}

TEST_F(ScriptHandleTest, APinnedTableLivesUntilItsLastReferenceGoes) {
  // The weak values of watch don't keep the table alive, so watch[1] shows whether some other
  // reference still does.
  Run("watch = setmetatable({}, { __mode = 'v' }) t = {} watch[1] = t");
  auto handle = Global("t");
  Run("t = nil");
  // With the global cleared, the handle's pin is the only strong reference left during this
  // collection.
  FullCollect();
  Run("alive = watch[1] ~= nil");
  EXPECT_STREQ(script_->GetGlobalString("alive").CStr(), "");  // a boolean has no text
  lua_pushstring(L, "alive");
  lua_gettable(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(Describe(L, -1), "boolean:true");
  lua_pop(L, 1);

  // The script still refers to the table: deleting the handle keeps it.
  Run("t = watch[1]");
  handle.reset();
  FullCollect();
  // The check comes before t is cleared, since that drops the last strong reference and lets the
  // next collection empty watch[1].
  Run("assert(watch[1] == t) t = nil");
  FullCollect();
  Run("gone = watch[1] == nil");
  lua_pushstring(L, "gone");
  lua_gettable(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(Describe(L, -1), "boolean:true");
  lua_pop(L, 1);
}

TEST_F(ScriptHandleTest, DistinctHandlesOnOneValueAreIndependent) {
  Run("t = { x = 1 }");
  auto a = Global("t");
  auto b = Global("t");
  // Each handle pins the value under its own key, so releasing this one must leave the entry of b
  // in place.
  a.reset();
  Run("t = nil");
  FullCollect();
  EXPECT_EQ(b->GetNumber("x", 0), 1);
}

TEST_F(ScriptHandleTest, AHandleMadeOnAFinishedCoroutineOutlivesIt) {
  // The handle is made on a coroutine's thread; the thread is collected
  // before the handle goes. Under the sanitizers a handle that went on
  // using the thread would be caught here.
  TLuaTable* handle = nullptr;
  {
    // Lives only in this block; its end unpins the coroutine, and the collection after it can free
    // the thread.
    TLuaThread thread(L);
    lua_State* co = thread.GetThread();
    lua_newtable(co);
    lua_pushstring(co, "v");
    lua_pushnumber(co, 42);
    lua_settable(co, -3);
    // Held by a raw pointer so that it outlives the block; it has to be deleted by hand below.
    handle = new TLuaTable(co);
  }
  FullCollect();
  EXPECT_EQ(handle->GetNumber("v", 0), 42);
  delete handle;
  FullCollect();
}

TEST_F(ScriptHandleTest, AThreadHandleKeepsTheCoroutineUsable) {
  TLuaThread thread(L);
  lua_State* co = thread.GetThread();
  EXPECT_EQ(lua_gettop(L), 0);  // the thread value was pinned, not left
  // Nothing on the main stack refers to the coroutine now, so only the pin can carry it through
  // the collection.
  FullCollect();
  lua_pushstring(co, "still here");
  EXPECT_EQ(Describe(co, -1), "string:still here");
  lua_pop(co, 1);
}

TEST_F(ScriptHandleTest, FunctionCallsAreProtectedAndReportedThroughAlert) {
  Run("calls = 0 function ok() calls = calls + 1 end function bad() error('boom') end");
  struct Case {
    const char* setup;   // run before the call
    const char* global;  // the function called
    int status;
    const char* logged;  // expected in the trace log, or null
  } cases[] = {
      {"", "ok", 0, nullptr},
      {"", "bad", LUA_ERRRUN, "Lua error: "},
      {"f = 12", "f", 0, nullptr},  // not a function: nothing runs
      {"_ALERT = 7", "bad", LUA_ERRRUN, "boom"},  // no usable _ALERT: logged all the same
      {"_ALERT = function(m) error('alert failed') end", "bad", LUA_ERRRUN, "alert failed"},
      {"_ALERT = function(m) seen = m end", "bad", LUA_ERRRUN, nullptr},
  };
  for (const auto& c : cases) {
    Run(c.setup);
    lua_pushstring(L, c.global);
    lua_gettable(L, LUA_GLOBALSINDEX);
    // The constructor takes the pushed value, whatever its type, off the stack; Call then has to
    // leave the height at 0, even after an error.
    TLuaFunction f(L);
    EXPECT_EQ(f.Call(), c.status) << c.setup << c.global;
    EXPECT_EQ(lua_gettop(L), 0);
    // The last case has nothing to look for in the log, because its handler stores the message in
    // seen, which is checked after the loop.
    if (c.logged) {
      EXPECT_TRUE(LogContains(c.logged)) << c.setup << "\n" << LogText();
    }
  }
  // Only the first case runs ok, so the count is 1, read here as text.
  EXPECT_EQ(script_->GetGlobalString("calls"), "1");
  EXPECT_NE(script_->GetGlobalString("seen").Find("boom"), -1);
}

TEST_F(ScriptHandleTest, StackGuardRestoresTheHeight) {
  lua_pushnumber(L, 1);
  {
    TLuaStackGuard guard(L);
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
  }
  EXPECT_EQ(lua_gettop(L), 1);
  {
    TLuaStackGuard guard(L);
    // Drops below the height of 1 the guard recorded, so restoring it means adding a slot; the
    // original number is lost.
    lua_settop(L, 0);
  }
  EXPECT_EQ(lua_gettop(L), 1);  // refilled, with nil
  lua_settop(L, 0);
}

}  // namespace
