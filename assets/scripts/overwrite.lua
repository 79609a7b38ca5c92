-- The overwrite confirmation of the in-game save: the summary of the game
-- in the chosen slot, then saving over it or back to the slots. The save
-- dialog chose the slot (SetConfirmSlot) and left its index in
-- gOverwriteIndex.
ReadFile("scripts/menu_widgets.lua")

local saveSlot = OnSaveMenuBtnSaveSlot

SlotQuestionDialog("OverwriteDlg", 1, "menu.confirm.overwrite.title", "menu.confirm.accept", "overwrite.text",
                   function() saveSlot(gOverwriteIndex) end)
