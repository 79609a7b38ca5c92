-- The pause layout of the game screen. Escape opens it as a dialog
-- (DoModal('scripts/pause.lua')); the screen's own pause runs it into a
-- modal window that it pushes afterwards, so the layout places its windows
-- on the 800 x 600 screen directly rather than relative to its modal
-- window, which has no size yet then.
--
-- Resume (also Enter and Escape) closes the dialog and lets the game run
-- on; save, options and rules open their dialogs over it; quitting goes
-- back to the menus, where a game that was not saved is lost.
local ink = Color(51, 63, 59)

local function PauseButton(name, label, y, command, close)
  return Button {
    name = name,
    x = 320, y = y, w = 160, h = 40,
    graphics = { "interface/button_up", "interface/button_down", "interface/button_over" },
    close = close,
    default = name == "pause_resume",
    cancel = name == "pause_resume",
    command = command,
    Text {
      name = "label",
      label = label,
      w = 160, h = 40,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 16, ink },
    },
  }
end

-- The game shows through a shade; the title and buttons stand on a paper
-- panel, where the ink reads over any part of the board.
MakeDialog {
  -- See-through: an opaque full-size picture would hide the game below.
  Bitmap { name = "pause_shade", x = 0, y = 0, w = 800, h = 600, fill = Color(0, 0, 0, 128) },
  Bitmap { name = "pause_panel", x = 190, y = 140, image = "ui/dialog/panel_m" },
  Text {
    name = "pause_title",
    label = "pause.title",
    x = 250, y = 154, w = 300, h = 40,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", 22, ink },
  },
  PauseButton("pause_resume", "pause.resume", 200, function()
    if DoUnPause then DoUnPause() end
  end, true),
  PauseButton("pause_save", "pause.save", 246, function() DoModal("scripts/savegame.lua") end),
  PauseButton("pause_options", "pause.options", 292, function() DoModal("scripts/options_ingame.lua") end),
  PauseButton("pause_rules", "pause.rules", 338, function() DoModal("scripts/rules_ingame.lua") end),
  PauseButton("pause_quit", "pause.quit", 384, function() GoMainMenu() end, true),
}
