-- Numeric loops and arithmetic.
local sum = 0
for i = 1, 3000000 do
  sum = sum + i * 2 - i / 4
end
local j, count = 0, 0
while j < 1000000 do
  j = j + 1
  if j > 500000 then count = count + 1 end
end
return sum + count
