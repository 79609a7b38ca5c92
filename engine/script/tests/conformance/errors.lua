-- Errors, error positions, pcall and xpcall, assert, and limits.
local T = dofile("support/harness.lua")

-- Error messages without the folder of the script.
local function base(m)
  return (string.gsub(m, "^[^:]*/", ""))
end

local function thrower(level)
  error("thrown", level)
end

local function caller_of_thrower(level)
  thrower(level)  -- the line that level 2 names
end

T.run("error and pcall", {
  {function() return pcall(error, "x", 0) end, T.values(false, "x"), "level 0 adds no position"},
  {function() local ok, m = pcall(thrower, 1); return base(m) end, "errors.lua:10: thrown", "level 1 is the function calling error"},
  {function() local ok, m = pcall(caller_of_thrower, 2); return base(m) end, "errors.lua:14: thrown", "level 2 is its caller"},
  {function() return pcall(error) end, T.values(false, "bad argument #1 to `error' (value expected)"), "error needs a value"},
  {function() return pcall(error, nil) end, T.values(false, nil), "error with nil"},
  {function()
     local ok, e = pcall(error, {code = 42})
     return e.code
   end, 42, "a table as error object"},
  {function() return pcall(error, L"w", 0) end, T.values(false, L"w"), "a wide error object at level 0"},
  {function() local ok, m = pcall(error, L"w"); return m end, "attempt to concatenate a wstring value",
   "a wide message cannot take a position"},
  {function() return pcall(function(a, b) return a + b end, 1, 2) end, T.values(true, 3), "pcall passes arguments and results"},
  {function() return pcall() end, T.err("bad argument #1 to `pcall' (value expected)"), "pcall needs a function"},
  {function() return pcall(5) end, T.values(false, "attempt to call a number value"), "calling a number"},
  {function()
     local ok, m = xpcall(function() error("deep") end, function(m) return "handled " .. base(m) end)
     return ok, string.find(m, "^handled errors%.lua:%d+: deep$") ~= nil
   end, T.values(false, true), "xpcall runs the handler"},
  {function() return xpcall(function() return 1, 2 end, print) end, T.values(true, 1, 2), "xpcall without error"},
  {function()
     return xpcall(function() error("a") end, function() error("b") end)
   end, T.values(false, "error in error handling"), "an error in the handler"},
})

T.run("assert", {
  {function() return assert(1, "unused") end, 1, "a true value is returned"},
  {function() assert(false) end, T.err("assertion failed!"), "default message"},
  {function() assert(nil, "custom") end, T.err("custom"), "given message"},
  {function() assert() end, T.err("bad argument #1 to `assert' (value expected)"), "no argument"},
})

T.run("run-time errors", {
  {function() return undefined_table.field end, T.err("attempt to index global `undefined_table' (a nil value)"), "global nil"},
  {function() local t = {}; return t.a.b end, T.err("attempt to index field `a' (a nil value)"), "field nil"},
  {function() local x; return x + 1 end, T.err("attempt to perform arithmetic on local `x' (a nil value)"), "arithmetic on nil"},
  {function() return {} .. "x" end, T.err("attempt to concatenate a table value"), "concatenating a table"},
  -- The loop's preparation subtracts the step from the initial value first.
  {function() for i = "a", 2 do end end, T.err("attempt to perform arithmetic on a string value"), "for initial"},
  {function() for i = 1, {} do end end, T.err("`for' limit must be a number"), "for limit"},
  {function() for i = 1, 2, nil do end end, T.err("attempt to perform arithmetic on a nil value"), "for step"},
  {function() local n = 0; for i = "1", 2 do n = n + i end; return n end, 3, "a numeric string converts"},
  {function() local t = {}; t[nil] = 1 end, T.err("index is nil"), "nil key"},
  {function()
     local function down(n) return 1 + down(n + 1) end
     return down(1)
   end, T.err("stack overflow"), "deep recursion is a catchable error"},
  {function()
     local function down() local ok = pcall(down); return ok end
     return down()
   end, true, "nested protected calls end at their limit without a crash"},
  {function()
     local t = setmetatable({}, {})
     getmetatable(t).__index = function(t, k) return t[k] end
     return t.x
   end, T.err("stack overflow"), "endless __index recursion"},
})

T.run("loading", {
  {function() return loadstring("return 1 +") end, T.values(nil, "[string \"return 1 +\"]:1: unexpected symbol near `<eof>'"), "syntax error result"},
  {function() local f = loadstring("return 2 * 3"); return f() end, 6, "compiled text runs"},
  {function() local f, m = loadstring("x =", "=mychunk"); return m end, "mychunk:1: unexpected symbol near `<eof>'", "chunk names"},
  {function() local f, m = loadstring("\27Lua garbage"); return f end, nil, "a bad binary chunk is refused"},
  {function() return loadstring() end, T.err("bad argument #1 to `loadstring' (string expected, got no value)"), "text required"},
  {function() local ok, m = pcall(loadstring("error('in chunk')", "=named")); return m end, "named:1: in chunk", "positions use the chunk name"},
})
