T1 = {} T1.position = setmetatable({}, {__index = function() return {x = 1, y = 2} end}) T1.position.n = 2147483647
T1.localisation = T1.position
T2 = setmetatable({Name = "A"}, {__index = function(t, k) return {Id = 1} end})
T3 = setmetatable({font = setmetatable({}, {__index = function() return "x" end})}, {__index = T2})
setmetatable(_G, {__index = function(t, k) return setmetatable({}, getmetatable(T1.position)) end})
