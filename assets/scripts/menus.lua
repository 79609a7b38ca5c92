-- A placeholder of the menus until the menu screens exist: the game's name
-- and one button that sets up a game of four computer players and opens
-- the game screen, which comes back here when the game is over.
local ink = Color(51, 63, 59)

MakeDialog {
  name = "KestraneMenusDlg",
  Text {
    name = "menu_title",
    label = "windowtitle",
    x = 200, y = 200, w = 400, h = 50,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", 36, ink },
  },
  Button {
    name = "menu_newgame",
    x = 320, y = 290, w = 160, h = 40,
    graphics = { "interface/button_up", "interface/button_down", "interface/button_over" },
    default = true,
    command = function()
      if NewComputerGame() then
        DoPopModal("KestraneMenusDlg")
        DoModal("scripts/kestrane_game.lua")
      end
    end,
    Text {
      name = "label",
      label = "menu.main.new",
      w = 160, h = 40,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 16, ink },
    },
  },
}
