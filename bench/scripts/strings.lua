-- String building: pieces joined at once, and step by step.
local parts = {}
for i = 1, 200000 do parts[i] = "item" .. i end
local joined = table.concat(parts, ",")
local s = ""
for i = 1, 20000 do s = s .. "x" end
local upper = string.upper(string.rep("abc", 100000))
return string.len(joined) + string.len(s) + string.len(upper)
