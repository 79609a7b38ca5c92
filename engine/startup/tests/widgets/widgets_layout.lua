-- The widgets dialog of the end-to-end check: push, toggle and radio
-- buttons, a slider, a text edit and a text. The coroutine records every
-- message it is handed in gLog as "type:name;" and, on the default action,
-- the edit's label in gEditLabel; then it takes the focus away so that no
-- blinking caret shows in the frame. The widgets go straight onto the root
-- screen, which clears the frame while it is the top modal window.
local ink = Color(240, 252, 248)
local push = { "interface/button_up.png", "interface/button_down.png", "interface/button_over.png" }
local check = { "interface/toggle_up.png", "interface/toggle_down.png", "interface/toggle_over.png",
                "interface/toggle_over_on.png" }
local sounds = "audio/sfx/second_batch/interface/"

gLog = ""
gEditLabel = nil

return function()
  SetDefaultStyle { font = { "__DEFAULT", 18, ink }, sound = sounds .. "sfx_ok.ogg",
                    rolloversound = sounds .. "sfx_over.ogg" }
  MakeDialog {
    Text { name = "title", x = 40, y = 24, w = 500, h = 30, label = "#Kestrane widgets" },
    Button { name = "ok", x = 40, y = 70, graphics = push, default = true,
             Text { name = "label", x = 0, y = 8, w = 160, h = 30, flags = kHAlignCenter,
                    label = "#OK", font = { "__DEFAULT", 18, Color(51, 63, 59) } } },
    Button { name = "music", type = kToggle, x = 40, y = 130, graphics = check },
    Text { name = "musiclabel", x = 80, y = 134, w = 200, h = 30, label = "#Music" },
    BeginGroup(),
    Button { name = "easy", type = kRadio, x = 40, y = 180, graphics = check, on = true },
    Button { name = "hard", type = kRadio, x = 90, y = 180, graphics = check },
    Button { name = "expert", type = kRadio, x = 140, y = 180, graphics = check },
    Text { name = "volumelabel", x = 400, y = 40, w = 300, h = 30, label = "#Volume" },
    Slider { name = "volume", x = 400, y = 80, w = 300, h = 24, value = 0,
             railtop = "interface/slider_rail_top.png", railmid = "interface/slider_rail_mid.png",
             railbot = "interface/slider_rail_bot.png", sliderimage = "interface/slider_thumb.png",
             sliderrollimage = "interface/slider_thumb_over.png" },
    TextEdit { name = "edit", x = 40, y = 240, w = 300, h = 30, length = 20, label = "" },
  }
  while true do
    local m = WaitForMessage()
    if m then
      gLog = gLog .. m.type .. ":" .. m.name .. ";"
      if m.type == kDefaultAction then
        gEditLabel = GetLabel("edit")
        RealSetFocus("")
      end
    end
  end
end
