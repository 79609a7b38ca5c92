-- Metatables and metamethods.
local T = dofile("support/harness.lua")

local Vector = {}
Vector.__index = Vector
function Vector.new(x, y) return setmetatable({x = x, y = y}, Vector) end
function Vector.__add(a, b) return Vector.new(a.x + b.x, a.y + b.y) end
function Vector.__eq(a, b) return a.x == b.x and a.y == b.y end
function Vector.__lt(a, b) return a.x < b.x end
function Vector.__concat(a, b)
  local function text(v) if type(v) == "table" then return "(" .. v.x .. "," .. v.y .. ")" end return v end
  return text(a) .. text(b)
end
function Vector.__unm(a) return Vector.new(-a.x, -a.y) end
function Vector.__call(self, k) return self[k] end
function Vector.__tostring(v) return "V" end
function Vector:length2() return self.x * self.x + self.y * self.y end

T.run("metamethods", {
  {function() return Vector.new(3, 4):length2() end, 25, "__index table for methods"},
  {function() local v = Vector.new(1, 2) + Vector.new(3, 4); return v.x, v.y end, T.values(4, 6), "__add"},
  {function() return Vector.new(1, 2) == Vector.new(1, 2) end, true, "__eq"},
  {function() return Vector.new(1, 2) ~= Vector.new(1, 3) end, true, "__eq negated"},
  {function() return Vector.new(1, 2) < Vector.new(2, 0) end, true, "__lt"},
  {function() return Vector.new(1, 2) <= Vector.new(0, 0) end, false, "__le falls back to not __lt(b, a)"},
  {function() return Vector.new(1, 2) .. "!" end, "(1,2)!", "__concat"},
  {function() return "v=" .. Vector.new(1, 2) end, "v=(1,2)", "__concat of the right operand"},
  {function() return (-Vector.new(1, 2)).y end, -2, "__unm"},
  {function() return Vector.new(7, 8)("y") end, 8, "__call"},
  {function() return tostring(Vector.new(0, 0)) end, "V", "__tostring"},
  {function()
     local add = setmetatable({}, {__add = function(a, b) return "added" end})
     return 1 + add
   end, "added", "a number on the left uses the table's __add"},
  {function()
     local t = setmetatable({}, {__index = function(t, k) return k .. "!" end})
     return t.hello
   end, "hello!", "__index function"},
  {function()
     local log = {}
     local t = setmetatable({}, {__newindex = function(t, k, v) rawset(t, k, v * 2) end})
     t.a = 5
     return t.a
   end, 10, "__newindex function"},
  {function()
     local store = {}
     local t = setmetatable({}, {__newindex = store})
     t.a = 1
     return rawget(t, "a"), store.a
   end, T.values(nil, 1), "__newindex table"},
  {function()
     local t = setmetatable({a = 1}, {__newindex = function() error("not called") end})
     t.a = 2
     return t.a
   end, 2, "existing keys are set raw"},
  {function()
     local t = setmetatable({}, {__index = function() return "meta" end})
     return rawget(t, "x")
   end, nil, "rawget skips __index"},
  {function()
     local a = {}
     setmetatable(a, {__index = a})
     return a.missing
   end, T.err("loop in gettable"), "an __index cycle"},
  {function()
     local a = {}
     setmetatable(a, {__newindex = a})
     local mt = getmetatable(a)
     a.b = 1
   end, T.err("loop in settable"), "__newindex pointing back to the table loops"},
  {function()
     local t1 = setmetatable({}, {__eq = function() return true end})
     local t2 = setmetatable({}, {__eq = function() return true end})
     return t1 == t2
   end, false, "__eq needs the same metamethod"},
  {function() return {} < {} end, T.err("attempt to compare two table values"), "no __lt"},
  {function() return "a" < print end, T.err("attempt to compare string with function"), "different types"},
  {function() return "a" < coroutine.create(function() end) end, T.err("attempt to compare string with thread"), "string and thread"},
  {function() return true < false end, T.err("attempt to compare two boolean values"), "booleans"},
})

-- Reads through __index tables, as methods and fields are read: each level,
-- changes made after a first read, and keys of every kind.
local Base = {}
Base.__index = Base
function Base:name() return "base" end
function Base:kind() return "base kind" end
local Derived = setmetatable({}, Base)
Derived.__index = Derived
function Derived:name() return "derived" end

T.run("reads through __index tables", {
  {function() local o = setmetatable({}, Derived) return o:name(), o:kind() end,
   T.values("derived", "base kind"), "a method two levels up"},
  {function() local o = setmetatable({}, Derived) return o.missing end, nil, "missing at every level"},
  {function()
     local o = setmetatable({name = function() return "own" end}, Derived)
     return o:name()
   end, "own", "the object's own field first"},
  {function()
     local Class = {}
     local mt = {}
     local o = setmetatable({}, mt)
     local before = o.f
     mt.__index = Class
     Class.f = 1
     local after = o.f
     Class.f = nil
     return before, after, o.f
   end, T.values(nil, 1, nil), "__index and fields added and removed after a read"},
  {function()
     local mt = {__index = {f = 1}, __newindex = {}}
     local o = setmetatable({}, mt)
     local first = o.f
     mt.__index, mt.__newindex = nil, nil
     local cleared = o.f
     o.g = 0
     mt.__index, mt.__newindex = {f = 2}, {}
     o.h = 0
     return first, cleared, o.f, rawget(o, "h")
   end, T.values(1, nil, 2, nil), "metamethods cleared and set again"},
  {function()
     local Class = setmetatable({}, {__index = function(t, k) return k .. "?" end})
     local o = setmetatable({}, {__index = Class})
     return o.x, o[3]
   end, T.values("x?", "3?"), "an __index function below an __index table"},
  {function()
     local Class = {[2] = "two", [true] = "yes", [L"w"] = "wide"}
     local o = setmetatable({}, {__index = Class})
     return o[2], o[true], o[L"w"], o.w
   end, T.values("two", "yes", "wide", nil), "keys other than strings"},
})

-- One call site sees every change made between its calls: what a site
-- remembers of an earlier read must never outlive the tables it came from.
local function call(o) return o:m() end
local function callable(o) return (pcall(call, o)) end

T.run("method calls at one call site", {
  {function()
     -- Keys differ from trial to trial, so that in some trials a new key
     -- takes the emptied node of the method over.
     for trial = 1, 30 do
       local C = {}
       C.__index = C
       function C.m() return 1 end
       local o = setmetatable({}, C)
       local first = call(o)
       C.m = function() return 2 end
       local replaced = call(o)
       C.m = nil
       if first ~= 1 or replaced ~= 2 or callable(o) then return "trial " .. trial end
       for i = 1, 8 do
         C[trial .. "k" .. i] = function() return "k" end
         if callable(o) then return "trial " .. trial .. " called key " .. i end
       end
     end
     return "none"
   end, "none", "a method replaced, removed, then its node reused"},
  {function()
     local A = {m = function() return "a" end}
     local B = {m = function() return "b" end}
     local mt = {__index = A}
     local o = setmetatable({}, mt)
     local a = call(o)
     mt.__index = B
     local b = call(o)
     mt.__index = function(t, k) return function() return "f" .. k end end
     local f = call(o)
     mt.__index = nil
     return a, b, f, callable(o)
   end, T.values("a", "b", "fm", false), "__index changed to another table, a function, nothing"},
  {function()
     local A = {m = function() return "a" end}
     local B = {m = function() return "b" end}
     local o = setmetatable({}, {__index = A})
     local a = call(o)
     setmetatable(o, {__index = B})
     local b = call(o)
     o.m = function() return "own" end
     local own = call(o)
     o.m = nil
     return a, b, own, call(o), callable({}), callable(setmetatable({}, {})), call({m = function() return "plain" end})
   end, T.values("a", "b", "own", "b", false, false, "plain"), "another metatable, an own field, no __index"},
  {function()
     local C = {m = function() return 1 end}
     local o = setmetatable({}, {__index = C})
     local first = call(o)
     for i = 1, 100 do C["k" .. i] = i end
     C.m = function() return 2 end
     local replaced = call(o)
     local mt = getmetatable(o)
     for i = 1, 100 do mt["k" .. i] = i end
     mt.__index = {m = function() return 3 end}
     local moved = call(o)
     -- Metatables and classes made and collected between calls.
     for i = 1, 20 do
       o = setmetatable({}, {__index = {m = function() return i end}})
       collectgarbage()
       if call(o) ~= i then return "stale at " .. i end
     end
     return first, replaced, moved
   end, T.values(1, 2, 3), "the method's table and the metatable rehashed, tables collected and made again"},
  {function()
     local Base = {m = function() return "base" end}
     local Mid = setmetatable({}, {__index = Base})
     local o = setmetatable({}, {__index = Mid})
     local base = call(o)
     Mid.m = function() return "mid" end
     local mid = call(o)
     Mid.m = nil
     return base, mid, call(o)
   end, T.values("base", "mid", "base"), "a method two levels up, then one"},
})

T.run("protected metatables", {
  {function()
     local t = setmetatable({}, {__metatable = "locked"})
     return getmetatable(t)
   end, "locked", "__metatable is returned"},
  {function()
     local t = setmetatable({}, {__metatable = "locked"})
     setmetatable(t, {})
   end, T.err("cannot change a protected metatable"), "and protects"},
  {function() return setmetatable({}, 5) end, T.err("nil or table expected"), "bad metatable"},
  {function() return setmetatable(5, {}) end, T.err("bad argument #1 to `setmetatable' (table expected, got number)"), "only tables"},
  {function()
     local mt = {}
     local t = setmetatable({}, mt)
     return getmetatable(t) == mt
   end, true, "getmetatable returns it"},
  {function()
     getmetatable({}).__metatable = "all tables"
     local ok, msg = pcall(setmetatable, {}, {})
     getmetatable({}).__metatable = nil
     return ok
   end, false, "__metatable in the table type's table protects every table"},
})

T.run("userdata", {
  {function()
     local u = newproxy(true)
     getmetatable(u).__index = {get = 5}
     return u.get
   end, 5, "__index table of a userdata"},
  {function()
     local u = newproxy(true)
     getmetatable(u).get = 7
     return u.get
   end, 7, "without __index the metatable itself is read"},
  {function()
     local u = newproxy(true)
     u.x = 1
   end, T.err("attempt to index local `u' (a userdata value)"), "no __newindex"},
  {function()
     local u = newproxy(true)
     getmetatable(u).__len = 1
     local v = newproxy(u)
     return getmetatable(v) == getmetatable(u)
   end, true, "newproxy shares a proxy's metatable"},
  {function() return newproxy({}) end, T.err("boolean or proxy expected"), "a table is no proxy"},
  {function() return newproxy(false) == nil end, false, "a plain proxy"},
})
