-- Randomised: method calls at fixed call sites while classes, metatables
-- and objects change under them (methods set and cleared, class tables
-- rehashed and replaced, collections between calls). Every call must give
-- what a lookup by hand through the __index chain finds.
local seed
local function rnd(n)  -- 1 .. n
  seed = (seed * 48271 + 11) & 0x7FFFFFFF
  local r = seed >> 4
  return r - ((r / n) | 0) * n + 1
end

local names = {"a", "b", "c", "d", "e", "f", "g", "h"}

-- One call site per name: each `o:x()' below is a site of its own.
local function callmethod(o, k)
  if k == "a" then return o:a() elseif k == "b" then return o:b()
  elseif k == "c" then return o:c() elseif k == "d" then return o:d()
  elseif k == "e" then return o:e() elseif k == "f" then return o:f()
  elseif k == "g" then return o:g() else return o:h() end
end

local function byhand(o, k)
  for _ = 1, 10 do
    local v = rawget(o, k)
    if v ~= nil then return v end
    local mt = getmetatable(o)
    local index = mt and rawget(mt, "__index")
    if type(index) ~= "table" then return nil end
    o = index
  end
end

local function method(id) return function() return id end end

local function run(s, steps)
  seed = s
  local classes, metas, objs = {}, {}, {}
  local function newclass()
    local c = {}
    for _ = 1, rnd(8) do c[names[rnd(8)]] = method(rnd(1000)) end
    return c
  end
  for i = 1, 6 do classes[i] = newclass() end
  for i = 1, 6 do metas[i] = {__index = classes[rnd(6)]} end
  for i = 1, 10 do objs[i] = setmetatable({}, metas[rnd(6)]) end
  local calls = 0
  for step = 1, steps do
    local op = rnd(12)
    if op == 1 then classes[rnd(6)] = newclass()
    elseif op == 2 then metas[rnd(6)].__index = classes[rnd(6)]
    elseif op == 3 then classes[rnd(6)][names[rnd(8)]] = nil
    elseif op == 4 then classes[rnd(6)][names[rnd(8)]] = method(rnd(1000))
    elseif op == 5 then  -- grows the class table: its nodes move
      local c = classes[rnd(6)]
      for i = 1, rnd(40) do c["x" .. rnd(100000)] = i end
    elseif op == 6 then setmetatable(objs[rnd(10)], metas[rnd(6)])
    elseif op == 7 then objs[rnd(10)][names[rnd(8)]] = (rnd(2) == 1) and method(-1) or nil
    elseif op == 8 then collectgarbage()
    elseif op == 9 then
      metas[rnd(6)] = {__index = classes[rnd(6)]}
      objs[rnd(10)] = setmetatable({}, metas[rnd(6)])
    elseif op == 10 then setmetatable(classes[rnd(6)], {__index = classes[rnd(6)]})
    else
      for _ = 1, rnd(5) do
        local o, k = objs[rnd(10)], names[rnd(8)]
        local f = byhand(o, k)
        if type(f) == "function" then
          assert(callmethod(o, k) == f(o), "seed " .. s .. ", step " .. step .. ": wrong method for " .. k)
          calls = calls + 1
        end
      end
    end
  end
  assert(calls > steps / 10, "too few calls to check anything")
end

for s = 1, 3 do run(s, 4000) end
