-- The overwrite confirmation of the in-game save: the summary of the game
-- in the chosen slot (mode 1 shows itself at once), then saving over it or
-- back to the slots. The save dialog chose the slot (SetConfirmSlot) and
-- left its index in gOverwriteIndex.
ReadFile("scripts/menu_widgets.lua")

local saveSlot = OnSaveMenuBtnSaveSlot

MakeDialog {
  name = "OverwriteDlg",
  Build(LoadSaveConfirmMenu, { name = "overwriteconfirm", mode = 1, x = 0, y = 0, w = 800, h = 600 },
    Bitmap { name = "background", x = 0, y = 0, image = "ui/menu/background" },
    ConfirmContents("menu.confirm.overwrite.title", "menu.confirm.accept", function()
      DoPopModal("OverwriteDlg")
      saveSlot(gOverwriteIndex)
    end, function() DoPopModal("OverwriteDlg") end),
    MenuText("overwrite.text", "", 100, 440, 600, 50, 17)),
}
