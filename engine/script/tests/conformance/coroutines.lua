-- Coroutines: create, resume, yield, status, wrap, and their errors.
local T = dofile("support/harness.lua")

local function generator(n)
  return coroutine.wrap(function()
    for i = 1, n do coroutine.yield(i) end
  end)
end

T.run("coroutines", {
  {function()
     local co = coroutine.create(function(a, b)
       local c = coroutine.yield(a + b)
       local d, e = coroutine.yield(c * 2)
       return d + e
     end)
     local r1 = {coroutine.resume(co, 1, 2)}
     local r2 = {coroutine.resume(co, 10)}
     local r3 = {coroutine.resume(co, 3, 4)}
     return T.values(r1[2], r2[2], r3[2], r3[1])
   end, T.values(3, 20, 7, true), "values pass both ways"},
  {function()
     local co = coroutine.create(function() coroutine.yield() end)
     local s1 = coroutine.status(co)
     coroutine.resume(co)
     local s2 = coroutine.status(co)
     coroutine.resume(co)
     return T.values(s1, s2, coroutine.status(co))
   end, T.values("suspended", "suspended", "dead"), "status over a life"},
  {function()
     local co
     co = coroutine.create(function() return coroutine.status(co) end)
     local ok, s = coroutine.resume(co)
     return s
   end, "running", "a coroutine sees itself running"},
  {function()
     local co = coroutine.create(function() end)
     coroutine.resume(co)
     return coroutine.resume(co)
   end, T.values(false, "cannot resume dead coroutine"), "resuming a dead coroutine"},
  {function()
     local co = coroutine.create(function() error("inside") end)
     local ok, msg = coroutine.resume(co)
     return ok, string.find(msg, "inside", 1, true) ~= nil, coroutine.status(co)
   end, T.values(false, true, "dead"), "an error ends the coroutine"},
  {function()
     local co = coroutine.create(function() error({code = 7}) end)
     local ok, e = coroutine.resume(co)
     return e.code
   end, 7, "error objects pass unchanged"},
  {function()
     local g = generator(3)
     return T.values(g(), g(), g())
   end, T.values(1, 2, 3), "wrap makes a generator"},
  {function()
     local g = generator(1)
     g(); g()
     return g()
   end, T.err("cannot resume dead coroutine"), "wrap raises errors"},
  {function()
     local g = coroutine.wrap(function() error("from wrap") end)
     g()
   end, T.err("from wrap"), "errors propagate through wrap"},
  {function()
     local sum = 0
     for v in generator(4) do sum = sum + v end
     return sum
   end, 10, "a wrapped generator drives a for loop"},
  {function()
     local outer = coroutine.wrap(function()
       local inner = coroutine.wrap(function()
         coroutine.yield("inner")
       end)
       coroutine.yield(inner())
       coroutine.yield("outer")
     end)
     return T.values(outer(), outer())
   end, T.values("inner", "outer"), "nested coroutines"},
  {function()
     local co = coroutine.create(function()
       local function deep(n)
         if n == 0 then return coroutine.yield("bottom") end
         return deep(n - 1)
       end
       return deep(50)
     end)
     local _, v = coroutine.resume(co)
     local _, w = coroutine.resume(co, "back")
     return T.values(v, w)
   end, T.values("bottom", "back"), "yield from deep script calls"},
  {function()
     local co = coroutine.create(function()
       pcall(function() coroutine.yield(1) end)
     end)
     local ok, v = coroutine.resume(co)
     return ok, v
   end, T.values(true, nil), "a yield inside pcall fails inside the protected call"},
  {function()
     local co = coroutine.create(function()
       local ok, msg = pcall(coroutine.yield, 1)
       return msg
     end)
     local ok, msg = coroutine.resume(co)
     return string.find(msg, "attempt to yield across metamethod/C-call boundary", 1, true) ~= nil
   end, true, "the yield error names the boundary"},
  {function()
     local co = coroutine.create(function()
       table.foreach({1}, function() coroutine.yield() end)
     end)
     local ok, msg = coroutine.resume(co)
     return ok, string.find(msg, "yield across", 1, true) ~= nil
   end, T.values(false, true), "no yield across a library function's call"},
  {function()
     local co = coroutine.create(function(...)
       return arg.n, coroutine.yield()
     end)
     coroutine.resume(co, 1, 2, 3)
     return coroutine.resume(co, "x", "y")
   end, T.values(true, 3, "x", "y"), "yield returns the next resume's values"},
  {function() return coroutine.create(print) end, T.err("Lua function expected"), "only script functions"},
  {function() return coroutine.resume(5) end, T.err("coroutine expected"), "resume needs a thread"},
  {function() return coroutine.yield() end, T.err("attempt to yield across metamethod/C-call boundary"), "no yield outside a coroutine"},
  {function()
     local co = coroutine.create(function()
       local inner = coroutine.create(function() end)
       return coroutine.status(coroutine.create(function() end))
     end)
     return coroutine.resume(co)
   end, T.values(true, "suspended"), "a new coroutine is suspended"},
})
