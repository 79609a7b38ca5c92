-- Run when the player closes the window: asks whether to quit. "Yes" (or
-- Return) posts the quit message, with which the window manager ends the
-- application; "No" (or Escape) closes the question and play goes on. A
-- close while the question is open changes nothing.
local open = GetLabel("quitverify_yes")
if open ~= "" and open ~= "quitverify_yes_is_not_found" then return end

local ink = Color(240, 252, 248)
local name = PushModal("quitverify")

local function Label(window_name, label, y, size)
  return Text {
    name = window_name,
    label = label,
    x = 200, y = y, w = 400, h = 40,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", size, ink },
  }
end

local function Answer(window_name, label, x, command)
  return Button {
    name = window_name,
    x = x, y = 320, w = 160, h = 40,
    graphics = { "interface/button_up", "interface/button_down", "interface/button_over" },
    default = window_name == "quitverify_yes",
    cancel = window_name == "quitverify_no",
    command = command,
    Text {
      name = "label",
      label = label,
      w = 160, h = 40,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 16, Color(51, 63, 59) },
    },
  }
end

MakeDialog {
  Bitmap { name = "quitverify_background", x = 0, y = 0, w = 800, h = 600, fill = Color(0, 0, 0) },
  Label("quitverify_title", "quit.title", 200, 28),
  Label("quitverify_text", "quit.text", 250, 18),
  Answer("quitverify_yes", "common.yes.label", 220, function()
    PostMessage(CreateNamedMessage(kQuitNow, "quitverify"))
  end),
  Answer("quitverify_no", "common.no.label", 420, function()
    DoPopModal(name)
  end),
}
DoFitToChildren()
