-- The program's main script, run once by the main routine when it starts:
-- the computer players' tuning values ("AIParameters", read when the game
-- object is first made), then the menus, which open the game screen; a
-- screen that leaves opens the next one itself.
dofile("assets/scripts/aiparameters.lua")

return function()
  DoModal("scripts/menus.lua")
end
