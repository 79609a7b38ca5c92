while true do repeat break 2 until false end
local f = function(...) return arg.n end
return f(1, 2), -1 >> 28