T1 = {x = 1, y = 2, kXInit = 3, n = 2147483647, {Name = "A", Id = 1, ParentId = 0}, {Name = "B", Id = 1}}
T2 = {font = {"regular", 12, {1, 0.5, 0, 1}}, graphics = {"up", "down", "over", "off"}, color = {r = 0/0, g = 1e300}}
T3 = {label = "panel", HotSpot = {x = 0, y = 0, w = 30, h = 20, HotSpotActive = true}, ClassId = 4, Id = 7,
  CollisionRect = {w = -1}, position = {n = 2147483647, {parent = "p", x = 1, y = 2, collisionContext = "child"}, "stop"},
  tint = {r = 255, g = 255, b = 255}, scale = {w = 2}, hotSpotVisibility = true}
T4 = {police = {size = 0/0, font = 3}, justify = {flag = "POS_CENTER", w = 1e300}, localisation = {{label = "a"}, 5}}
