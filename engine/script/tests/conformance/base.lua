-- The base library: iteration, raw access, environments, loading, require.
local T = dofile("support/harness.lua")

local function keys_of(t)
  local out = {}
  for k in pairs(t) do table.insert(out, tostring(k)) end
  table.sort(out)
  return table.concat(out, ",")
end

local base_names = {"error", "getmetatable", "setmetatable", "getfenv", "setfenv", "next",
  "ipairs", "pairs", "print", "tonumber", "tostring", "towstring", "type", "assert", "unpack",
  "rawequal", "rawget", "rawset", "pcall", "xpcall", "collectgarbage", "gcinfo", "loadfile",
  "dofile", "loadstring", "require", "newproxy"}

T.run("globals", {
  {function()
     for i = 1, table.getn(base_names) do
       if type(_G[base_names[i]]) ~= "function" then return base_names[i] end
     end
     return "all"
   end, "all", "every base function is there"},
  {function() return _G._G == _G end, true, "_G"},
  {function() return keys_of(coroutine) end, "create,resume,status,wrap,yield", "coroutine functions"},
  {function() return keys_of(table) end, "concat,foreach,foreachi,getn,insert,remove,setn,sort", "table functions"},
  {function() return keys_of(string) end,
   "byte,char,dump,find,format,gfind,gsub,len,lower,lualex,pack,rep,sub,unpack,upper", "string functions"},
  {function() return type(_LOADED) end, "table", "_LOADED"},
  {function() return math == nil and io == nil and os == nil and debug == nil end, true, "no other libraries"},
})

T.run("iteration and raw access", {
  {function() return keys_of({a = 1, b = 2, 10}) end, "1,a,b", "pairs visits every key"},
  {function()
     local s = ""
     for i, v in ipairs({"a", "b", nil, "d"}) do s = s .. i .. v end
     return s
   end, "1a2b", "ipairs stops at the first nil"},
  {function() return next({}) end, nil, "next of an empty table"},
  {function() local k, v = next({x = 1}); return k, v end, T.values("x", 1), "next gives a pair"},
  {function() return next({}, "nokey") end, T.err("invalid key"), "next with an unknown key"},
  {function() return rawequal({}, {}) end, false, "two tables"},
  {function() local t = {}; return rawequal(t, t) end, true, "the same table"},
  {function() return rawequal(L"a", L"a") end, true, "equal wide strings are one object"},
  {function() local t = {}; rawset(t, "k", "v"); return rawget(t, "k") end, "v", "rawset and rawget"},
  {function() return rawget({}, "k", "extra") end, nil, "extra arguments are ignored"},
  {function() return rawset({}, nil, 1) end, T.err("index is nil"), "rawset with a nil key"},
  {function() return unpack({1, 2, 3}) end, T.values(1, 2, 3), "unpack"},
  {function() return unpack({n = 2}) end, T.values(nil, nil), "unpack uses the size"},
  {function() return unpack({}) end, T.values(), "unpack of nothing"},
})

T.run("environments", {
  {function() return getfenv(0) == _G end, true, "the global environment"},
  {function()
     local f = function() return x_in_env end
     setfenv(f, {x_in_env = "private"})
     return f()
   end, "private", "setfenv on a function"},
  {function()
     local f = function() return getfenv(1) end
     local env = {getfenv = getfenv}
     setfenv(f, env)
     return f() == env
   end, true, "getfenv of the running level"},
  {function()
     local f = function() end
     setfenv(f, setmetatable({}, {__index = {}}))
     local env = getfenv(f)
     env.__fenv = "locked"
     return getfenv(f)
   end, "locked", "__fenv is returned"},
  {function()
     local f = function() end
     setfenv(f, {__fenv = true})
     setfenv(f, {})
   end, T.err("`setfenv' cannot change a protected environment"), "__fenv protects"},
  {function() return getfenv(-1) end, T.err("level must be non-negative"), "negative level"},
  {function() return getfenv(100) end, T.err("invalid level"), "too deep"},
  {function() return setfenv(print, {}) end, T.err("`setfenv' cannot change environment of given function"), "C functions"},
})

T.run("loading", {
  {function() return dofile("support/values.lua") end, T.values("from file", 2), "dofile returns the chunk's results"},
  {function() return dofile("support/no_such_file.lua") end, T.err("cannot read support/no_such_file.lua"), "dofile of a missing file"},
  {function() local f, m = loadfile("support/no_such_file.lua"); return f, string.find(m, "cannot read", 1, true) ~= nil end,
   T.values(nil, true), "loadfile of a missing file"},
  {function() return loadfile("support/module_broken.lua") end,
   T.values(nil, "support/module_broken.lua:3: unexpected symbol near `<eof>'"), "loadfile of a broken file"},
  {function() return loadfile() end, T.err("bad argument #1 to `loadfile' (string expected, got no value)"), "a name is required"},
  {function() local f = loadfile("support/values.lua"); return f() end, T.values("from file", 2), "loadfile returns a function"},
  {function()
     local f = assert(loadfile("support/values.lua"))
     local g = loadstring(string.dump(f))
     return g()
   end, T.values("from file", 2), "a dumped file chunk loads again"},
})

T.run("require", {
  {function()
     LUA_PATH = "support/?.lua"
     local m = require("module_ok")
     return m.name, m.loads, _REQUIREDNAME
   end, T.values("module_ok", 1, nil), "require runs the module with its name set"},
  {function()
     LUA_PATH = "support/?.lua"
     module_ok_loads = 5
     local m = require("module_ok")
     return m.loads, _LOADED["module_ok"] == m
   end, T.values(1, true), "a second require returns the first result"},
  {function()
     LUA_PATH = "support/?.lua"
     return require("module_nil"), module_nil_ran
   end, T.values(true, true), "a module without a result gives true"},
  {function()
     LUA_PATH = "nowhere/?.lua;also/?"
     return require("absent")
   end, T.err("could not load package `absent' from path `nowhere/?.lua;also/?'"), "missing module"},
  {function()
     LUA_PATH = "support/?.lua"
     return require("module_broken")
   end, T.err("error loading package `module_broken' (support/module_broken.lua:3: unexpected symbol near `<eof>')"), "broken module"},
  {function()
     local saved = _LOADED
     _LOADED = 5
     local ok, msg = pcall(require, "x")
     _LOADED = saved
     return ok, string.find(msg, "`_LOADED' is not a table", 1, true) ~= nil
   end, T.values(false, true), "_LOADED must be a table"},
})
LUA_PATH = nil
