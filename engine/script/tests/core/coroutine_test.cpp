// Coroutines: resuming and yielding through the API and from scripts,
// yields from C functions, errors, and calls on a suspended thread.
#include <string>

#include "engine/script/tests/core/core_fixture.h"

namespace kestrane_core_test {
namespace {

using CoroutineTest = CoreTest;

// Yields its arguments doubled.
int YieldDoubled(lua_State *L) {
  int n = lua_gettop(L);
  // The results go on top of the arguments, and n was read before the loop because each push
  // raises the top. lua_yield then passes on just the n topmost values.
  for (int i = 1; i <= n; i++) lua_pushnumber(L, lua_tonumber(L, i) * 2);
  return lua_yield(L, n);
}

// In the first script a + b yields 3, resuming with 10 yields 10 * 2 = 20, and resuming with 3 and
// 4 returns 7. The fourth resume finds the body finished, so it reports failure as values and
// raises no error.
TEST_F(CoroutineTest, ScriptCoroutines) {
  ExpectOut({
      {"local co = coroutine.create(function(a, b) local c = coroutine.yield(a + b) local d, e = coroutine.yield(c * 2) "
       "return d + e end) "
       "emit(coroutine.resume(co, 1, 2)) emit(coroutine.resume(co, 10)) emit(coroutine.resume(co, 3, 4)) "
       "emit(coroutine.resume(co)) emit(coroutine.status(co))",
       "true,3\ntrue,20\ntrue,7\nfalse,cannot resume dead coroutine\ndead\n"},
      {"local gen = coroutine.wrap(function() for i = 1, 3 do coroutine.yield(i) end end) "
       "emit(gen(), gen(), gen())",
       "1,2,3\n"},
      {"local co = coroutine.create(function() error('inside') end) emit(coroutine.resume(co))",
       "false,test:1: inside\n"},
      {"local co = coroutine.create(function() return pcall(coroutine.yield, 1) end) emit(coroutine.resume(co))",
       "true,false,attempt to yield across metamethod/C-call boundary\n"},
      {"local co co = coroutine.create(function() return coroutine.resume(co) end) emit(coroutine.resume(co))",
       "true,false,cannot resume non-suspended coroutine\n"},
      // Deep recursion inside a coroutine is caught there.
      {"local function r() return 1 + r() end local co = coroutine.create(r) emit(coroutine.resume(co))",
       "false,test:1: stack overflow\n"},
  });
}

TEST_F(CoroutineTest, YieldFromCFunction) {
  lua_register(L, "yield2x", YieldDoubled);
  // The new thread stays on L's stack as the reference that keeps it from being collected, until
  // lua_settop(L, 0) at the end. Load compiles on L, and lua_xmove then carries the function over
  // to the thread.
  lua_State *co = lua_newthread(L);
  ASSERT_EQ(Load("local a, b = yield2x(1, 2) local c = yield2x(a + b) return c, 'end'"), 0);
  lua_xmove(L, co, 1);
  ASSERT_EQ(lua_resume(co, 0), 0);
  ASSERT_EQ(lua_gettop(co), 2);
  EXPECT_EQ(lua_tonumber(co, 1), 2);
  EXPECT_EQ(lua_tonumber(co, 2), 4);
  // The yielded values are removed first so that the stack holds nothing but the arguments of the
  // next resume, which become the results of yield2x.
  lua_settop(co, 0);
  lua_pushnumber(co, 10);
  lua_pushnumber(co, 20);
  ASSERT_EQ(lua_resume(co, 2), 0);
  // a and b arrive as 10 and 20, and their sum 30 comes back doubled.
  EXPECT_EQ(lua_tonumber(co, -1), 60);
  lua_settop(co, 0);
  lua_pushnumber(co, 7);
  ASSERT_EQ(lua_resume(co, 1), 0);
  EXPECT_EQ(ValueText(co, 1), "7");
  EXPECT_EQ(ValueText(co, 2), "end");
  lua_settop(co, 0);
  EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(co, -1), "cannot resume dead coroutine");
  lua_settop(L, 0);
}

TEST_F(CoroutineTest, CFunctionBodyCannotYield) {
  lua_State *co = lua_newthread(L);
  // Here YieldDoubled is the body of the coroutine itself, with no script function below it to
  // continue when the thread is resumed.
  lua_pushcfunction(co, YieldDoubled);
  EXPECT_EQ(lua_resume(co, 0), LUA_ERRRUN);
  EXPECT_STREQ(lua_tostring(co, -1), "cannot yield a C function");
  lua_settop(L, 0);
}

TEST_F(CoroutineTest, ProtectedCallOnSuspendedThread) {
  lua_register(L, "yield2x", YieldDoubled);
  lua_State *co = lua_newthread(L);
  ASSERT_EQ(Load("local a = yield2x(1) emit('resumed', a) return a + 1"), 0);
  lua_xmove(L, co, 1);
  ASSERT_EQ(lua_resume(co, 0), 0);
  // Dropping the yielded 2 leaves an empty stack, so each side call below starts and ends with
  // nothing of the coroutine's in view.
  lua_settop(co, 0);
  // While suspended, the engine calls a function on the thread: one that
  // succeeds and one that fails.
  ASSERT_EQ(Load("emit('side call') return 5"), 0);
  lua_xmove(L, co, 1);
  ASSERT_EQ(lua_pcall(co, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(co, -1), 5);
  lua_settop(co, 0);
  ASSERT_EQ(Load("error('side failure')"), 0);
  lua_xmove(L, co, 1);
  EXPECT_EQ(lua_pcall(co, 0, 0, 0), LUA_ERRRUN);
  lua_settop(co, 0);
  // A yield inside such a call is refused and the thread stays suspended.
  ASSERT_EQ(Load("yield2x(1)"), 0);
  lua_xmove(L, co, 1);
  EXPECT_EQ(lua_pcall(co, 0, 0, 0), LUA_ERRRUN);
  lua_settop(co, 0);
  output.clear();
  // This 41 becomes the result of the first yield2x call, made before the three side calls.
  // Getting 41 + 1 = 42 back shows that they left the suspended frame and its local intact. The
  // output was cleared just before, so 'side call' does not appear in the comparison.
  lua_pushnumber(co, 41);
  ASSERT_EQ(lua_resume(co, 1), 0);
  EXPECT_EQ(lua_tonumber(co, -1), 42);
  EXPECT_EQ(output, "resumed,41\n");
  lua_settop(L, 0);
}

}  // namespace
}  // namespace kestrane_core_test
