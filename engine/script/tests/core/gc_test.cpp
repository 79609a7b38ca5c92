// The collector: weak tables, finalisers, the mark hook, and a workload run
// with a collection at every collection point.
#include <string>

#include "engine/script/tests/core/core_fixture.h"

namespace kestrane_core_test {
namespace {

using GcTest = CoreTest;

const char kWorkload[] =
    "local log = {}\n"
    "local function finalised(n) for i = 1, n do local u = newproxy(true) "
    "getmetatable(u).__gc = function(x) table.insert(log, type(x)) end end end\n"
    "local weak = setmetatable({}, {__mode = 'k'})\n"
    "local values = setmetatable({}, {__mode = 'v'})\n"
    "local keep = {}\n"
    "for i = 1, 50 do weak[{}] = i values[i] = {i} keep[i] = 'k' .. i end\n"
    "weak[keep] = 'kept'\n"
    "finalised(5)\n"
    "local co = coroutine.wrap(function(a) local s = L\"w\" .. a local b = coroutine.yield(s) return s .. b end)\n"
    "local w1 = co(1) local w2 = co(2)\n"
    "local parts = {} for i = 1, 20 do parts[i] = string.rep('x', i) .. i end\n"
    "collectgarbage() collectgarbage()\n"
    "local n = 0 for k in pairs(weak) do n = n + 1 end\n"
    "local v = 0 for k in pairs(values) do v = v + 1 end\n"
    "emit(n, weak[keep], v, table.getn(log), keep[50], w1, w2, parts[20])\n";

TEST_F(GcTest, WeakTablesAndFinalisers) {
  EXPECT_EQ(Out(kWorkload), "1,kept,0,5,k50,w:w1,w:w12,xxxxxxxxxxxxxxxxxxxx20\n");
}

TEST_F(GcTest, CollectionAtEveryPointKeepsLiveObjects) {
  lua_setgcstress(L, 1);
  EXPECT_EQ(Out(kWorkload), "1,kept,0,5,k50,w:w1,w:w12,xxxxxxxxxxxxxxxxxxxx20\n");
  EXPECT_EQ(Out("local t = {} for i = 1, 200 do t[i] = {tostring(i)} end emit(t[200][1])"), "200\n");
  lua_setgcstress(L, 0);
}

TEST_F(GcTest, ClosuresOutliveTheirSuspendedThread) {
  // The coroutine stays suspended with its local captured; once the thread
  // is unreachable the closure must still see the value.
  EXPECT_EQ(Out("local get\n"
                "do local co = coroutine.create(function() local secret = {v = 'kept'} "
                "get = function() return secret.v end coroutine.yield() end) coroutine.resume(co) end\n"
                "for i = 1, 3 do collectgarbage() end\n"
                "local junk = {} for i = 1, 1000 do junk[i] = {i} end junk = nil collectgarbage()\n"
                "emit(get())"),
            "kept\n");
}

// Strings die while others of the same table stay: every text must still
// intern to the one string object it had (a table finds its keys by
// identity), with collections at their usual points and at every allocation.
TEST_F(GcTest, InterningHoldsWhileStringsDie) {
  const char *script =
      "local keep = {}\n"
      "for round = 0, 2 do\n"
      "  for i = 1, 3000 do local s = 'k' .. i if (i & 3) == round then keep[s] = true end end\n"
      "  collectgarbage()\n"
      "end\n"
      "local found = 0\n"
      "for i = 1, 3000 do if keep['k' .. i] then found = found + 1 end end\n"
      "local wide = {} for i = 1, 300 do wide[i] = L\"w\" .. i end\n"
      "collectgarbage()\n"
      "emit(found, wide[250] == L\"w250\")";
  ExpectOutAlsoUnderStress(script, "2250,true\n");
}

// Strings that survived collections die, are made again while the dead
// ones are still interned, and live on through later collections; once
// unreachable, a full collection gives back all their memory (a second
// round of other texts ends where the first did).
TEST_F(GcTest, LongLivedStringsDieAndAreMadeAgain) {
  const char *script =
      "local function churn() for j = 1, 2000 do local t = {j} end end\n"
      "local function round(r)\n"
      "  local keep = {} for i = 1, 2000 do keep[i] = 'old' .. r .. '_' .. i end\n"
      "  churn() keep = nil churn()\n"
      "  local again = {} for i = 1, 2000 do again[i] = 'old' .. r .. '_' .. i end\n"
      "  churn() collectgarbage() churn()\n"
      "  local same = 0\n"
      "  for i = 1, 2000 do if again[i] == 'old' .. r .. '_' .. i then same = same + 1 end end\n"
      "  again = nil collectgarbage()\n"
      "  return same\n"
      "end\n"
      "round(1)\n"
      "local base = gcinfo()\n"
      "emit(round(2), gcinfo() - base)";
  ExpectOutAlsoUnderStress(script, "2000,0\n");
}

// A table found holding nothing but strings is not read again by ordinary
// collections until something is stored in it: every way of storing a new
// string must keep that string alive. Once freed, its block would go to one
// of the same size made next, and the stored text would read differently.
TEST_F(GcTest, StringsStoredInAStringOnlyTableStayAlive) {
  const char *script =
      "local function churn() for j = 1, 3000 do local t = {j} end end\n"
      "local writers = {\n"
      "  function(t, v) t[1] = v end,\n"
      "  function(t, v) t.k = v end,\n"
      "  function(t, v) t.fresh = v end,\n"
      "  function(t, v) t[2] = nil t[2] = v end,\n"
      "  function(t, v) rawset(t, 3, v) end,\n"
      "  function(t, v) rawset(t, 'r', v) end,\n"
      "  function(t, v) table.insert(t, v) end,\n"
      "  function(t, v) table.insert(t, 1, v) end,\n"
      "}\n"
      "local kept = 0\n"
      "for w, write in ipairs(writers) do\n"
      "  local t = {k = 'old'} for i = 1, 100 do t[i] = 'old' .. i end\n"
      "  churn() churn()\n"
      "  write(t, string.rep('n', 200) .. w)\n"
      "  churn() churn()\n"
      "  local others = {} for i = 1, 200 do others[i] = string.rep('z', 200) .. i end\n"
      "  local found = false\n"
      "  for k, v in pairs(t) do if v == string.rep('n', 200) .. w then found = true end end\n"
      "  if found then kept = kept + 1 end\n"
      "end\n"
      "emit(kept)";
  ExpectOutAlsoUnderStress(script, "8\n");
}

// Random writes of every kind into tables of strings, fields cleared while
// traversed, tables turned weak and back, garbage in between: at every
// checkpoint each stored string still has the length and bytes it had.
const char kRandomStringTables[] = R"(
local seed = 12345
local function rnd(n)
  seed = (seed * 48271 + 11) & 0x7FFFFFFF
  local r = seed >> 4
  return r - ((r / n) | 0) * n + 1
end
local function sum(s)
  local t = 0
  for i = 1, string.len(s), 7 do t = t + string.byte(s, i) end
  return t * 100000 + string.len(s)
end
local letters = "abcdefghijklmnopqrstuvwxyz0123456789"
local function newtext()
  local k = rnd(5)
  if k == 1 then return "s" .. rnd(5000) end
  if k == 2 then return string.rep(string.sub(letters, rnd(36), rnd(36)), rnd(40)) .. rnd(100) end
  if k == 3 then local p = {} for i = 1, rnd(20) do p[i] = string.sub(letters, rnd(36)) end return table.concat(p, "-") end
  if k == 4 then local s = "" for i = 1, rnd(30) do s = s .. string.sub(letters, rnd(36), rnd(36)) end return s end
  return string.sub(letters, rnd(36), rnd(36)) .. string.rep("z", rnd(2000))
end
local tables, sums = {}, {}
for i = 1, 10 do tables[i] = {} sums[i] = {} end
local weak = {__mode = "v"}
local bad = 0
for step = 1, STEPS do
  local ti = rnd(10)
  local t, s = tables[ti], sums[ti]
  local key = rnd(3) == 1 and ("k" .. rnd(60)) or rnd(80)
  local op = rnd(11)
  local v = newtext()
  if op <= 3 then t[key] = v s[key] = sum(v)
  elseif op == 4 then rawset(t, key, v) s[key] = sum(v)
  elseif op == 5 then t[key] = nil s[key] = nil
  elseif op == 6 then
    local n = table.getn(t)
    if n < 90 then table.insert(t, 1, v) for i = n + 1, 2, -1 do s[i] = s[i - 1] end s[1] = sum(v) end
  elseif op == 7 then
    local n = table.getn(t)
    if n > 0 then table.remove(t, 1) for i = 1, n - 1 do s[i] = s[i + 1] end s[n] = nil end
  elseif op == 8 then
    for k in pairs(t) do if rnd(4) == 1 then t[k] = nil s[k] = nil local junk = {newtext()} end end
  elseif op == 9 then setmetatable(t, rnd(2) == 1 and weak or nil)
  elseif op == 10 then local junk = {} for i = 1, rnd(200) do junk[i] = {newtext()} end
  else
    tables[ti], sums[ti] = {}, {}
    for k, x in pairs(t) do tables[ti][k] = x sums[ti][k] = s[k] end
  end
  if step - ((step / 500) | 0) * 500 == 0 then
    for i = 1, 10 do
      for k, x in pairs(tables[i]) do if sums[i][k] ~= sum(x) then bad = bad + 1 end end
      for k in pairs(sums[i]) do if tables[i][k] == nil then bad = bad + 1 end end
    end
  end
end
emit(bad)
)";

// A collection at every point walks the whole heap each time: under
// AddressSanitizer a thousand steps made the longest share of its test
// executable (nearly three minutes on a busy machine). That build takes
// the first half of the same steps; the normal build takes them all.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANE_GC_TEST_SANITIZED 1
#endif
#endif
#ifdef KESTRANE_GC_TEST_SANITIZED
// The tables are checked every 500 steps: one check.
constexpr const char* kStressedSteps = "local STEPS = 500\n";
#else
constexpr const char* kStressedSteps = "local STEPS = 1000\n";
#endif

TEST_F(GcTest, RandomWritesKeepEveryStoredString) {
  EXPECT_EQ(Out(std::string("local STEPS = 30000\n") + kRandomStringTables), "0\n");
  lua_setgcstress(L, 1);
  EXPECT_EQ(Out(std::string(kStressedSteps) + kRandomStringTables), "0\n") << "with a collection at every point";
  lua_setgcstress(L, 0);
}

int g_hookCalls = 0;
bool g_sawOtherThread = false;
lua_State *g_main = nullptr;
void CountMarks(lua_GCMarkState *mark) {
  g_hookCalls++;
  if (lua_gcmarkthread(mark) != g_main) g_sawOtherThread = true;
}

TEST_F(GcTest, MarkHookSeesRootsAndThreads) {
  g_hookCalls = 0;
  g_sawOtherThread = false;
  g_main = L;
  lua_setmarkhook(L, CountMarks);
  EXPECT_EQ(lua_getmarkhook(L), CountMarks);
  ASSERT_EQ(Run("co = coroutine.create(function() coroutine.yield() end) coroutine.resume(co) collectgarbage()"), "");
  // Once after the roots, once per traversed thread (main thread and co).
  EXPECT_GE(g_hookCalls, 3);
  EXPECT_TRUE(g_sawOtherThread);
  lua_setmarkhook(L, nullptr);
}

TEST_F(GcTest, FinaliserErrorsAndClose) {
  // Finalisers left at closing run then; an error in one does not stop
  // the others.
  ASSERT_EQ(Run("for i = 1, 3 do local u = newproxy(true) getmetatable(u).__gc = function() emit('gc') "
                "if i == 2 then error('x') end end g = g or {} g[i] = u end"),
            "");
  output.clear();
  lua_close(L);
  L = nullptr;
  EXPECT_EQ(output, "gc\ngc\ngc\n");
}

}  // namespace
}  // namespace kestrane_core_test
