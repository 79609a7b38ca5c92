-- The delete confirmation of the in-game save: the summary of the game in
-- the chosen slot (another copy of the program may have saved it), then
-- deleting it or back to the slots. The save dialog chose the slot
-- (SetConfirmSlot) and left its index in gDeleteIndex.
ReadFile("scripts/menu_widgets.lua")

local deleteSlot = OnSaveMenuButtonDelete

SlotQuestionDialog("DeleteSlotDlg", 2, "menu.confirm.delete.title", "menu.confirm.delete", "confirm.slot",
                   function() deleteSlot(gDeleteIndex) end)
