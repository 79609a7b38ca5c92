-- Closures, upvalues, varargs, recursion and tail calls.
local T = dofile("support/harness.lua")

local function counter()
  local n = 0
  return function() n = n + 1; return n end
end

local function pair()
  local shared = 0
  local function get() return shared end
  local function set(v) shared = v end
  return get, set
end

local function count_args(...)
  return arg.n
end

local function pass_through(...)
  return unpack(arg)
end

local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

local function tail_loop(n, acc)
  if n == 0 then return acc end
  return tail_loop(n - 1, acc + 1)
end

T.run("closures and upvalues", {
  {function()
     local c = counter()
     c(); c()
     return c()
   end, 3, "a closure keeps its upvalue"},
  {function()
     local a, b = counter(), counter()
     a(); a()
     return b()
   end, 1, "each closure has its own upvalue"},
  {function()
     local get, set = pair()
     set(42)
     return get()
   end, 42, "two closures share one upvalue"},
  {function()
     local fns = {}
     for i = 1, 3 do fns[i] = function() return i end end
     return T.values(fns[1](), fns[2](), fns[3]())
   end, T.values(3, 3, 3), "the numeric loop variable is one local for the whole loop"},
  {function()
     local fns = {}
     for i = 1, 3 do local j = i; fns[i] = function() return j end end
     return T.values(fns[1](), fns[2](), fns[3]())
   end, T.values(1, 2, 3), "a local of the loop body is new each iteration"},
  {function()
     local fns = {}
     local i = 1
     while i <= 2 do
       local j = i
       fns[i] = function() j = j + 10; return j end
       i = i + 1
     end
     fns[1]()
     return T.values(fns[1](), fns[2]())
   end, T.values(21, 12), "locals of while bodies are closed per iteration"},
  {function()
     local x = 1
     local function f() return x end
     x = 2
     return f()
   end, 2, "an open upvalue sees later assignments"},
  {function()
     local function outer()
       local v = "deep"
       return function() return function() return v end end
     end
     return outer()()()
   end, "deep", "upvalues through two levels"},
  {function()
     local function fact(n) if n <= 1 then return 1 end return n * fact(n - 1) end
     return fact(10)
   end, 3628800, "a local function calls itself"},
  {function() return string.dump(counter()) end, T.err("unable to dump given function"), "no dump with upvalues"},
  {function()
     local f = loadstring(string.dump(function(a, b) return a .. b end))
     return f("x", "y")
   end, "xy", "dump and load a function"},
})

T.run("varargs", {
  {function() return count_args() end, 0, "no arguments"},
  {function() return count_args(nil, nil) end, 2, "arg.n counts nils"},
  {function() return pass_through(1, nil, 3) end, T.values(1, nil, 3), "unpack(arg) returns them"},
  {function() return (pass_through(1, 2)) end, 1, "parentheses keep one value"},
  {function()
     local function first(a, ...) return a, arg.n end
     return first("a", "b", "c")
   end, T.values("a", 2), "fixed parameters before ..."},
  {function()
     local function three() return 1, 2, 3 end
     local t = {three(), three()}
     return table.getn(t)
   end, 4, "only the last call in a constructor expands"},
  {function()
     local function none() end
     local a, b = none()
     return a, b
   end, T.values(nil, nil), "missing results are nil"},
})

T.run("calls", {
  {function() return fib(20) end, 6765, "recursion"},
  {function() return tail_loop(100000, 0) end, 100000, "tail calls do not grow the stack"},
  {function()
     local obj = {v = 5}
     function obj:get(d) return self.v + d end
     return obj:get(1)
   end, 6, "method definition and call"},
  {function()
     local t = {}
     t.a = {b = {c = function() return "nested" end}}
     return t.a.b.c()
   end, "nested", "call through fields"},
  {function() local nope; return nope() end, T.err("attempt to call local `nope' (a nil value)"), "calling nil"},
  {function() return undefined_global_function() end,
   T.err("attempt to call global `undefined_global_function' (a nil value)"), "calling a missing global"},
})
