// Message userdata: only values with the message metatable are messages,
// and a message is released exactly once however often __gc is called.
//
// The window system's TMessage is not needed here: the pointers are only
// compared and handed to a deleter, so the tests use stand-ins of their own.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/script/script.h"
#include "engine/script/script_binding.h"
#include "engine/script/script_message.h"
#include "script_test_fixture.h"

namespace {

struct StandIn {
  int id;
};

std::multiset<const void*> g_deleted;

void DeleteStandIn(TMessage* message) {
  g_deleted.insert(message);
  delete reinterpret_cast<StandIn*>(message);
}

TMessage* NewMessage(int id) { return reinterpret_cast<TMessage*>(new StandIn{id}); }

class ScriptMessageTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    g_deleted.clear();
    script_ = std::make_unique<TScript>();
    L = script_->GetState();
    // The window script makes this metatable; here only __gc matters.
    lua_pushstring(L, kMessageMetatableName);
    lua_newtable(L);
    lua_pushstring(L, "__gc");
    lua_pushcfunction(L, ScriptMessageGc<&DeleteStandIn>);
    lua_settable(L, -3);
    lua_settable(L, LUA_REGISTRYINDEX);
  }
  void TearDown() override {
    script_.reset();  // closing the state collects every message left
    ScriptTest::TearDown();
  }

  std::unique_ptr<TScript> script_;
  lua_State* L = nullptr;
};

TEST_F(ScriptMessageTest, OnlyMessageUserdataAreMessages) {
  TMessage* message = NewMessage(1);
  PushScriptMessage(L, message);
  EXPECT_EQ(ToScriptMessage(L, -1), message);
  lua_pushstring(L, "m");
  lua_insert(L, -2);
  lua_settable(L, LUA_GLOBALSINDEX);

  ASSERT_TRUE(script_->DoLuaString("proxy = newproxy(true) light = nil"));
  StandIn other{2};
  for (const char* name : {"proxy", "missing"}) {
    lua_pushstring(L, name);
    lua_gettable(L, LUA_GLOBALSINDEX);
    EXPECT_EQ(ToScriptMessage(L, -1), nullptr) << name;
    lua_pop(L, 1);
  }
  lua_pushlightuserdata(L, &other);
  EXPECT_EQ(ToScriptMessage(L, -1), nullptr);
  lua_pushnumber(L, 5);
  EXPECT_EQ(ToScriptMessage(L, -1), nullptr);
  lua_settop(L, 0);
  PushScriptMessage(L, nullptr);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_settop(L, 0);
}

TEST_F(ScriptMessageTest, ASecondGcReleasesNothing) {
  TMessage* message = NewMessage(3);
  lua_pushstring(L, "m");
  PushScriptMessage(L, message);
  lua_settable(L, LUA_GLOBALSINDEX);
  ASSERT_TRUE(script_->DoLuaString("local gc = getmetatable(m).__gc gc(m) gc(m)"));
  EXPECT_EQ(g_deleted.count(message), 1u);
  lua_pushstring(L, "m");
  lua_gettable(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(ToScriptMessage(L, -1), nullptr);  // released: no longer a message
  lua_pop(L, 1);
  ASSERT_TRUE(script_->DoLuaString("m = nil"));
  lua_setgcthreshold(L, 0);  // the collector's own __gc finds nothing left
  EXPECT_EQ(g_deleted.count(message), 1u);
}

TEST_F(ScriptMessageTest, TheCollectorOwnsMessagesHandedToScripts) {
  TMessage* message = NewMessage(4);
  PushScriptMessage(L, message);
  lua_pop(L, 1);
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(g_deleted.count(message), 1u);
}

class Poster {
 public:
  TMessage* Create() { return made = NewMessage(7); }
  void Take(TMessage* message) { taken = message; }
  TMessage* made = nullptr;
  TMessage* taken = reinterpret_cast<TMessage*>(&made);  // anything but null
};

TEST_F(ScriptMessageTest, BindingsPassMessagesBothWays) {
  Poster poster;
  BindScriptFunction(L, "Create", &poster, &Poster::Create);
  BindScriptFunction(L, "Take", &poster, &Poster::Take);
  ASSERT_TRUE(script_->DoLuaString("m = Create() Take(m)"));
  EXPECT_EQ(poster.taken, poster.made);
  ASSERT_TRUE(script_->DoLuaString("Take(newproxy(true))"));
  EXPECT_EQ(poster.taken, nullptr);
  ASSERT_TRUE(script_->DoLuaString("Take(m) m = nil"));
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(g_deleted.count(poster.made), 1u);
}

}  // namespace
