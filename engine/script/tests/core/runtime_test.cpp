// Run-time rules: type tables, metamethods, wide strings in arithmetic and
// concatenation, comparison and arithmetic errors, and recursion limits.
#include <cstdio>
#include <string>

#include "engine/script/tests/core/core_fixture.h"

namespace kestrane_core_test {
namespace {

using RuntimeTest = CoreTest;

// All rows run in one state, so changes to the shared type tables last: s.y = 2 writes into the
// table of all strings, which is why string.y and ('other').y both read 2. A field missing from a
// userdata is looked up in its metatable even without __index, as p.get shows.
TEST_F(RuntimeTest, TypeTablesAndIndexing) {
  // a <= b is worked out as not (b < a), so an __lt that returns true makes <= false. The
  // __newindex handler stores through rawset because a plain assignment would call the handler
  // again; it writes 1 + 1 = 2.
  ExpectOut({
      {"emit(('abc'):upper(), ('abc'):len())", "ABC,3\n"},
      {"local s = 'x' s.y = 2 emit(('other').y, string.y)", "2,2\n"},
      {"emit((5).x)", "nil\n"},
      {"getmetatable(5).half = function(n) return n / 2 end emit((8):half())", "4\n"},
      {"local t = {} emit(getmetatable(t) == getmetatable({}))", "true\n"},
      {"local t = setmetatable({}, nil) emit(getmetatable(t) ~= getmetatable({}))", "true\n"},
      {"local p = newproxy(true) getmetatable(p).get = 7 emit(p.get)", "7\n"},
      {"local p = newproxy(true) getmetatable(p).__index = function(u, k) return k .. '!' end emit(p.x)", "x!\n"},
      {"local t = setmetatable({}, {__index = function(t, k) return k * 2 end}) emit(t[21])", "42\n"},
      {"local t = setmetatable({}, {__newindex = function(t, k, v) rawset(t, k, v + 1) end}) t.a = 1 emit(t.a)", "2\n"},
      {"local v = setmetatable({}, {__add = function(a, b) return 'added' end}) emit(1 + v, v + 1)", "added,added\n"},
      {"local v = setmetatable({}, {__concat = function(a, b) return 'cat' end}) emit('a' .. v, v .. 1)", "cat,cat\n"},
      {"local mt = {__eq = function() return true end} emit(setmetatable({}, mt) == setmetatable({}, mt))", "true\n"},
      {"local mt = {__lt = function() return true end} emit(setmetatable({}, mt) <= setmetatable({}, mt))", "false\n"},
      {"local f = setmetatable({}, {__call = function(self, a) return a + 1 end}) emit(f(1))", "2\n"},
      {"local t = setmetatable({}, {}) getmetatable(t).__index = t emit(pcall(function() return t.x end))",
       "false,test:1: loop in gettable\n"},
  });
}

// Wide strings convert to numbers by narrower rules than their look suggests: trailing blanks pass
// but a leading blank does not, and 0x1.8p1 is read as 1.5 * 2 = 3 while 0x1p4, which has no
// point, is refused.
TEST_F(RuntimeTest, WideStrings) {
  // Wide and narrow strings with the same letters are different values and so different table
  // keys. They do not join with each other, but a number joins with either kind: in L"a" .. 1 ..
  // L"b" the right pair is joined first and gives a wide string.
  ExpectOut({
      {"emit(L\"12\" + 1, L\"0x10\" * 1, L\"0x1.8p1\" + 0, L\"1e2\" + 0, L\"5 \" + 0, -L\"2\")", "13,16,3,100,5,-2\n"},
      {"emit(pcall(function() return L\" 5\" + 0 end))",
       "false,test:1: attempt to perform arithmetic on a wstring value\n"},
      {"emit(pcall(function() return L\"0x1p4\" + 0 end))",
       "false,test:1: attempt to perform arithmetic on a wstring value\n"},
      {"emit(L\"abc\" == L\"abc\", L\"abc\" == 'abc', type(L\"x\"))", "true,false,wstring\n"},
      {"local t = {} t['abc'] = 1 t[L\"abc\"] = 2 emit(t['abc'], t[L\"abc\"])", "1,2\n"},
      {"emit(pcall(function() return 'a' .. L\"b\" end))",
       "false,test:1: attempt to concatenate a wstring value\n"},
      {"emit(pcall(function() return L\"a\" .. 'b' end))",
       "false,test:1: attempt to concatenate a wstring value\n"},
      {"emit(L\"a\" .. 1 .. L\"b\", 1 .. 2 .. 'x')", "w:a1b,12x\n"},
      {"emit(pcall(function() return L\"a\" < L\"b\" end))",
       "false,test:1: attempt to compare two wstring values\n"},
  });
}

// The bit operators do not convert strings to numbers, unlike ordinary arithmetic. When ^ has an
// operand that is not a number it looks for a handler, and without a metamethod it calls the
// global __pow: '5' ^ 3 gives 5 * 100 + 3 = 503. That row sets __pow back to nil because later
// rows share the globals.
TEST_F(RuntimeTest, BitwiseAndPow) {
  ExpectOut({
      {"emit(pcall(function() return '1' & 1 end))", "false,test:1: attempt to perform arithmetic on a string value\n"},
      {"emit(pcall(function() local t = {} return t | 1 end))",
       "false,test:1: attempt to perform arithmetic on local `t' (a table value)\n"},
      {"emit(pcall(function() return 1 | {} end))", "false,test:1: attempt to perform arithmetic on a table value\n"},
      {"emit(pcall(function() return '5' ^ 3 end))", "false,test:1: `__pow' (`^' operator) is not a function\n"},
      {"__pow = function(a, b) return a * 100 + b end emit('5' ^ 3) __pow = nil", "503\n"},
      {"local v = setmetatable({}, {__pow = function() return 'p' end}) emit(v ^ 2)", "p\n"},
  });
}

// The message names the faulty value by how the code reached it: global, field, local or method.
// In the last row the error value is a table, which passes through pcall unchanged and is written
// by ValueText as its type name.
TEST_F(RuntimeTest, ErrorMessages) {
  ExpectOut({
      {"emit(pcall(function() return undefined_table.field end))",
       "false,test:1: attempt to index global `undefined_table' (a nil value)\n"},
      {"emit(pcall(function() local t = {} return t.a.b end))",
       "false,test:1: attempt to index field `a' (a nil value)\n"},
      {"emit(pcall(function() local x return x + 1 end))",
       "false,test:1: attempt to perform arithmetic on local `x' (a nil value)\n"},
      {"emit(pcall(function() local t = {} t:nomethod() end))",
       "false,test:1: attempt to call method `nomethod' (a nil value)\n"},
      {"emit(pcall(function() return true < false end))", "false,test:1: attempt to compare two boolean values\n"},
      {"emit(pcall(function() return 'a' < print end))", "false,test:1: attempt to compare string with function\n"},
      {"emit(pcall(function() return 'a' < coroutine.create(function() end) end))",
       "false,test:1: attempt to compare string with thread\n"},
      {"emit(pcall(function() local t = {} t[nil] = 1 end))", "false,test:1: table index is nil\n"},
      {"emit(pcall(function() for i = 1, {} do end end))", "false,test:1: `for' limit must be a number\n"},
      {"emit(pcall(error, {}))", "false,table\n"},
  });
}

// Each error names its own line and variable, also right after a call on
// the line before (the frame's position is written lazily).
TEST_F(RuntimeTest, ErrorsNameTheLineTheyAreRaisedOn) {
  // The fragments rely on the locals set up by the wrapper below: t is an empty table, s is 'x'
  // and n is nil.
  const Case kFaults[] = {
      {"local x = t.a.b", "attempt to index field `a' (a nil value)"},
      {"local x = n.field", "attempt to index local `n' (a nil value)"},
      {"n.field = 1", "attempt to index local `n' (a nil value)"},
      {"t[n] = 1", "table index is nil"},
      {"local x = n + 1", "attempt to perform arithmetic on local `n' (a nil value)"},
      {"local x = t & 1", "attempt to perform arithmetic on local `t' (a table value)"},
      {"local x = -t", "attempt to perform arithmetic on local `t' (a table value)"},
      {"local x = -s", "attempt to perform arithmetic on local `s' (a string value)"},
      {"local x = s .. t", "attempt to concatenate local `t' (a table value)"},
      {"local x = t < 1", "attempt to compare table with number"},
      {"local x = t == 1 or t <= s", "attempt to compare table with string"},
      {"for i = 1, t do end", "`for' limit must be a number"},
      {"for i = n, 2 do end", "attempt to perform arithmetic on local `n' (a nil value)"},
      {"n()", "attempt to call local `n' (a nil value)"},
      {"t:nomethod()", "attempt to call method `nomethod' (a nil value)"},
      {"error('raised')", "raised"},
  };
  for (const Case &fault : kFaults) {
    SCOPED_TRACE(fault.source);
    std::string source = std::string("emit(pcall(function()\n  local t, s, n = {}, 'x', nil\n  tostring(1)\n  ") +
                         fault.source + "\nend))";
    EXPECT_EQ(Out(source), std::string("false,test:4: ") + fault.expected + "\n");
  }
}

// arg.n counts the values passed, nils included, so f(1, nil, 3) gives 3. The loop of 100000 calls
// finishes because a returned call reuses the frame of its caller.
TEST_F(RuntimeTest, VarargsClosuresAndTailCalls) {
  // In i, t[i] = i + 1, 20 the subscript is read before anything is assigned, so t[1] gets 20 and
  // i becomes 2. The row with 300 values gives 300 only while no global named select exists, since
  // its expression would otherwise give 0.
  ExpectOut({
      {"local function f(...) return arg.n, arg[1], arg[3] end emit(f(1, nil, 3))", "3,1,3\n"},
      {"local function f(a, ...) return a, arg.n end emit(f())", "nil,0\n"},
      {"local function counter() local n = 0 return function() n = n + 1 return n end end "
       "local c = counter() c() emit(c(), counter()())",
       "2,1\n"},
      {"local function loop(n) if n == 0 then return 'done' end return loop(n - 1) end emit(loop(100000))", "done\n"},
      {"local a, b, c = (function() return 1, 2, 3 end)() emit(a, b, c)", "1,2,3\n"},
      {"local t = {(function() return 1, 2, 3 end)()} emit(table.getn(t))", "3\n"},
      {"local t = {} for i = 1, 300 do t[i] = i end local n = select and 0 or table.getn({unpack(t)}) emit(n)", "300\n"},
      {"local a, b = 1, 2 a, b = b, a emit(a, b)", "2,1\n"},
      {"local t = {1, 2} local i = 1 i, t[i] = i + 1, 20 emit(i, t[1], t[2])", "2,20,2\n"},
  });
}

TEST_F(RuntimeTest, RecursionLimitsAreCatchable) {
  // The addition is still pending when r() returns, so this is not a tail call and each level
  // keeps its frame until the limit is reached.
  EXPECT_EQ(Out("local function r() return 1 + r() end emit(pcall(r))"), "false,test:1: stack overflow\n");
  // Nested C calls (metamethods here) stop at the C stack limit.
  std::string deep = Out(
      "local t = setmetatable({}, {__index = function(t, k) return t[k + 1] end}) "
      "emit(pcall(function() return t[1] end))");
  // Each missing key calls the handler, which reads the next key and so nests one level deeper.
  // Only parts of the message are compared, which leaves its position and exact wording open.
  EXPECT_NE(deep.find("false,"), std::string::npos) << deep;
  EXPECT_NE(deep.find("stack overflow"), std::string::npos) << deep;
  // Coroutines resumed inside coroutines, and protected calls inside
  // protected calls, are bounded the same way.
  std::string resumes = Out(
      "local depth = 0 local function f() depth = depth + 1 local ok, e = coroutine.resume(coroutine.create(f)) "
      "if not ok then error(e, 0) end end emit(pcall(f))");
  // error(e, 0) raises the message again without adding a position, so the text from the innermost
  // failure passes up through the levels unchanged.
  EXPECT_NE(resumes.find("C stack overflow"), std::string::npos) << resumes;
  std::string pcalls = Out("local function p() return pcall(p) end emit(p())");
  // Each pcall turns the failure below it into return values and puts a true in front, so the
  // false of the innermost failure stands somewhere behind a row of them.
  EXPECT_NE(pcalls.find("false"), std::string::npos) << pcalls;
  // The state stays usable.
  EXPECT_EQ(Out("emit(1 + 1)"), "2\n");
  // An error handler that fails gives status 5.
  lua_pushcfunction(L, [](lua_State *L) -> int { return lua_error(L); });
  // The handler was pushed first onto an empty stack and therefore sits at index 1, the last
  // argument of lua_pcall. Run restores the stack top on each path, which keeps that index right.
  // The handler raises the "boom" it receives once more, and this second error produces the status
  // checked here.
  lua_pushcfunction(L, [](lua_State *L) -> int {
    lua_pushstring(L, "boom");
    return lua_error(L);
  });
  EXPECT_EQ(lua_pcall(L, 0, 0, 1), LUA_ERRERR);
  EXPECT_STREQ(lua_tostring(L, -1), "error in error handling");
  // The handler is still on the stack below the message, so both are dropped.
  lua_settop(L, 0);
}

// Returning from a panic function does not recover: the library then ends the process with a
// failure status.
int PanicToStderr(lua_State *L) {
  fprintf(stderr, "panic: %s\n", lua_tostring(L, -1));
  return 0;
}

// EXPECT_EXIT runs the block in a child process, so the exit does not end the test program. The
// block opens its own state there and raises an error with no protected call around it; the child
// must then leave with status 1 and the panic text on stderr.
TEST(RuntimeDeathTest, UnprotectedErrorsPanicAndExit) {
  EXPECT_EXIT(
      {
        lua_State *L = lua_open();
        lua_atpanic(L, PanicToStderr);
        lua_pushstring(L, "unprotected");
        lua_error(L);
      },
      ::testing::ExitedWithCode(1), "panic: unprotected");
}

}  // namespace
}  // namespace kestrane_core_test
