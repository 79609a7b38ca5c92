local co = coroutine.create(function(a) while true do a = coroutine.yield(a .. "x") end end)
for i = 1, 3 do print(coroutine.resume(co, i)) end
local mt = {__index = function(t, k) return k end}
print(setmetatable({}, mt).key, ("s"):upper())
