-- The in-game save dialog, opened from the pause menu: the SaveMenu is the
-- modal window's direct child, so that it closes the dialog by its parent's
-- name. A game loaded from a slot is saved back at once and the game
-- screen returns to the menus; a new game lists the slots. Saving over a
-- full slot is confirmed first in "scripts/overwrite.lua", deleting a slot
-- in "scripts/deleteslot.lua".
ReadFile("scripts/menu_widgets.lua")

-- Bound by the save screen once it exists; kept here because the
-- confirmations bind names of their own over them while they live.
local setConfirmSlot
local saveSlot

local function OnSlot(index)
  if CheckForSaveSlotOverWrite(index) then
    setConfirmSlot(index)
    gOverwriteIndex = index
    DoModal("scripts/overwrite.lua")
  else
    saveSlot(index)
  end
end

local function OnDelete(index)
  setConfirmSlot(index)
  gDeleteIndex = index
  DoModal("scripts/deleteslot.lua")
end

MakeDialog {
  name = "SaveGameDlg",
  Build(SaveMenu, { name = "savemenu", x = 0, y = 0, w = 800, h = 600 },
    Bitmap { name = "background", x = 0, y = 0, image = "ui/menu/background" },
    MenuText("save.title", "menu.save.title", 200, 20, 400, 40, 26),
    SlotRows(80, OnSlot, OnDelete),
    MenuText("save.problem", "", 100, 545, 600, 30, 15),
    MenuButton("btn.cancel", "menu.save.cancel", 320, 500, function()
      OnSaveMenuButtonCancel()
      DoPopModal("SaveGameDlg")
    end)),
}

setConfirmSlot = SetConfirmSlot
saveSlot = OnSaveMenuBtnSaveSlot
