-- The program's main script, run once by the main routine when it starts:
-- the computer players' tuning values ("AIParameters", read when the game
-- object is first made), then the menus, which open the game screen. A
-- screen that leaves opens the next one itself; whenever only the root
-- screen is left, the menus open again.
dofile("assets/scripts/aiparameters.lua")

return function()
  while true do
    if GetWindowDepth() <= 1 then
      DoModal("scripts/menus.lua")
    else
      WaitForMessage()
    end
  end
end
