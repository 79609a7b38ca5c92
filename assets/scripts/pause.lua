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

MakeDialog {
  Text {
    name = "pause_title",
    label = "pause.title",
    x = 250, y = 150, w = 300, h = 40,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", 22, ink },
  },
  PauseButton("pause_resume", "pause.resume", 210, function()
    if DoUnPause then DoUnPause() end
  end, true),
  PauseButton("pause_save", "pause.save", 260, function() DoModal("scripts/savegame.lua") end),
  PauseButton("pause_options", "pause.options", 310, function() DoModal("scripts/options_ingame.lua") end),
  PauseButton("pause_rules", "pause.rules", 360, function() DoModal("scripts/rules_ingame.lua") end),
  PauseButton("pause_quit", "pause.quit", 410, function() GoMainMenu() end, true),
}
