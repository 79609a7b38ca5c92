-- Method calls through a metatable's __index.
local Point = {}
Point.__index = Point
function Point.new(x, y) return setmetatable({x = x, y = y}, Point) end
function Point:move(dx, dy) self.x = self.x + dx; self.y = self.y + dy end
function Point:sum() return self.x + self.y end
local p = Point.new(0, 0)
local total = 0
for i = 1, 1000000 do
  p:move(1, 2)
  total = total + p:sum()
end
return total
