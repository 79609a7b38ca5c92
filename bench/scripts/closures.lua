-- Making closures over upvalues and calling them.
local function make_counter(start)
  local n = start
  return function(step) n = n + step; return n end
end
local total = 0
for i = 1, 300000 do
  local c = make_counter(i)
  c(1)
  total = total + c(2)
end
return total
