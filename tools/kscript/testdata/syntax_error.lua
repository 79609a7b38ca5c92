-- A script that does not compile is reported like a run-time error.
local x = = 1
