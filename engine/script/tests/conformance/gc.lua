-- The collector: weak tables, finalisers, and the collection functions.
local T = dofile("support/harness.lua")

-- Objects made in a called function leave no copies in the caller's
-- registers, so they are unreachable once the call returns.
local function add_finalised(log, n)
  for i = 1, n do
    local u = newproxy(true)
    getmetatable(u).__gc = function(x) table.insert(log, type(x)) end
  end
end

local function fill(t, n)
  for i = 1, n do t[i] = {i} end
end

local function add_fresh_key(t, v)
  t[{}] = v
end

local function count(t)
  local n = 0
  for _ in pairs(t) do n = n + 1 end
  return n
end

T.run("weak tables", {
  {function()
     local t = setmetatable({}, {__mode = "v"})
     fill(t, 2)
     local keep = {}
     t[3] = keep
     collectgarbage()
     return T.values(t[1], t[2], t[3] == keep)
   end, T.values(nil, nil, true), "weak values go when unreferenced"},
  {function()
     local t = setmetatable({}, {__mode = "k"})
     local keep = {}
     add_fresh_key(t, 1)
     t[keep] = 2
     collectgarbage()
     return T.values(count(t), t[keep])
   end, T.values(1, 2), "weak keys go when unreferenced"},
  {function()
     local t = setmetatable({}, {__mode = "kv"})
     local x = "str"
     t[1] = x .. "ing"
     t[2] = L"wide" .. 1
     t[3] = 5
     collectgarbage()
     return T.values(t[1], t[2], t[3])
   end, T.values("string", L"wide1", 5), "strings, wide strings and numbers are never weak"},
  {function()
     local t = setmetatable({}, {__mode = "k"})
     fill(t, 1)
     collectgarbage()
     return type(t[1])
   end, "table", "weak keys keep strong values"},
  {function()
     local t = {}
     setmetatable(t, {__mode = "v"})
     fill(t, 100)
     collectgarbage()
     return count(t)
   end, 0, "many entries cleared"},
})

-- Clearing the field a traversal stands on is allowed; a collection in
-- between must not lose the traversal's place.
T.run("traversal across collections", {
  {function()
     local t = {}
     for i = 1, 2000 do t["key" .. i] = i end
     -- Its key goes at the first collection: proof that one ran.
     local probe = setmetatable({}, {__mode = "k"})
     add_fresh_key(probe, true)
     local n = 0
     for k in pairs(t) do
       t[k] = nil
       local junk = {string.rep(k, 50)}
       n = n + 1
     end
     return T.values(n, next(t), next(probe))
   end, T.values(2000, nil, nil), "string keys cleared in a loop that allocates"},
  {function()
     local t = {}
     for i = 1, 100 do add_fresh_key(t, i) end
     local n = 0
     for k in pairs(t) do
       t[k] = nil
       collectgarbage()
       n = n + 1
     end
     return T.values(n, next(t))
   end, T.values(100, nil), "table keys cleared with a collection each step"},
  {function()
     local cache = setmetatable({}, {__mode = "v"})
     local kept = {}
     for i = 1, 100 do
       local v = {i}
       cache["c" .. i] = v
       if (i & 1) == 0 then kept[i] = v end
     end
     local seen = 0
     for k in pairs(cache) do
       collectgarbage()
       local v = cache[k]
       if v and kept[v[1]] == v then seen = seen + 1 end
     end
     return seen
   end, 50, "a weak-valued cache traversed while its values die"},
})

T.run("finalisers", {
  {function()
     local log = {}
     add_finalised(log, 1)
     collectgarbage()
     return T.values(table.getn(log), log[1])
   end, T.values(1, "userdata"), "__gc of an unreachable userdata runs with it"},
  {function()
     local ran = 0
     local keep = newproxy(true)
     getmetatable(keep).__gc = function() ran = ran + 1 end
     collectgarbage()
     return ran
   end, 0, "a reachable userdata is not finalised"},
  {function()
     local log = {}
     add_finalised(log, 3)
     collectgarbage()
     collectgarbage()
     return table.getn(log)
   end, 3, "every finaliser runs once"},
  {function()
     local t = setmetatable({}, {__gc = function() error("tables have no finaliser") end})
     t = nil
     collectgarbage()
     return true
   end, true, "__gc is for userdata only"},
})

T.run("collection functions", {
  {function()
     local used, limit = gcinfo()
     return type(used), type(limit), used > 0
   end, T.values("number", "number", true), "gcinfo gives kilobytes in use and the threshold"},
  {function()
     local junk = {}
     for i = 1, 1000 do junk[i] = {i} end
     junk = nil
     collectgarbage()
     local used, limit = gcinfo()
     return limit >= used
   end, true, "a collection sets a new threshold"},
  {function()
     collectgarbage(100000)
     local used, limit = gcinfo()
     collectgarbage()
     return limit >= used
   end, true, "collectgarbage sets the threshold"},
  {function()
     local t = {}
     for i = 1, 200 do t[i] = string.rep("x", i) end
     collectgarbage()
     return string.len(t[200])
   end, 200, "reachable strings survive"},
})
