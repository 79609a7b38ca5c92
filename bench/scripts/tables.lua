-- Table insert and lookup: an array part and string keys.
local t = {}
for i = 1, 500000 do t[i] = i end
local sum = 0
for i = 1, 500000 do sum = sum + t[i] end
local h = {}
for i = 1, 100000 do h["key" .. i] = i end
for i = 1, 100000 do sum = sum + h["key" .. i] end
return sum
