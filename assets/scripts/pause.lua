-- The pause layout of the game screen. Escape opens it as a dialog
-- (DoModal('scripts/pause.lua')); the screen's own pause runs it into a
-- modal window that it pushes afterwards, so the layout places its windows
-- on the 800 x 600 screen directly rather than relative to its modal
-- window, which has no size yet then.
--
-- Resume (also Enter and Escape) closes the dialog and lets the game run on.
MakeDialog {
  Text {
    name = "pause_title",
    label = "pause.title",
    x = 250, y = 220, w = 300, h = 40,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", 22, Color(51, 63, 59) },
  },
  Button {
    name = "pause_resume",
    x = 320, y = 280, w = 160, h = 40,
    graphics = { "interface/button_up", "interface/button_down", "interface/button_over" },
    close = true,
    default = true,
    cancel = true,
    command = function()
      if DoUnPause then DoUnPause() end
    end,
    Text {
      name = "label",
      label = "pause.resume",
      w = 160, h = 40,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 16, Color(51, 63, 59) },
    },
  },
}
