-- The high-score window's test layout (not shipped): every child the window
-- binds, the buttons it answers, and the UpdateButtons it runs after each
-- change of its view state (0 local, 1 and 2 waiting, 4 online, 5 error).
local ink = Color(40, 44, 60)
local push = { "pictures/button_up.png", "pictures/button_down.png", "pictures/button_over.png" }
local arrow = { "pictures/arrow_up.png", "pictures/arrow_up.png", "pictures/arrow_over.png" }

function UpdateButtons()
  local state = GetState()
  local online = state == 4 or state == 5
  EnableWindow("view", state == 0 and not IsEnabled(kHiscoreLocalOnly))
  EnableWindow("viewlocal", online)
  EnableWindow("categoryleft", online)
  EnableWindow("categoryright", online)
  EnableWindow("gamemodeleft", state == 0 or state == 4)
  EnableWindow("gamemoderight", state == 0 or state == 4)
  EnableWindow("submit", EligibleScoreAvailable())
end

local function PushButton(name, x, y, label)
  return Button { name = name, x = x, y = y, graphics = push,
                  Text { name = "label", x = 0, y = 6, w = 120, h = 24, flags = kHAlignCenter, label = label,
                         font = { "__DEFAULT", 16, Color(250, 250, 250) } } }
end

local leftpanel = { name = "leftpanel", x = 20, y = 100, w = 480, h = 400,
  Bitmap { name = "leftback", image = "pictures/panel.png" },
  Text { name = "local", x = 20, y = 8, w = 400, h = 26, label = "hiscore.local" },
  Text { name = "global", x = 20, y = 8, w = 400, h = 26, label = "hiscore.global" },
  Text { name = "topplayers", x = 20, y = 8, w = 400, h = 26, label = "hiscore.topplayers" },
  Button { name = "scrollup", x = 440, y = 44, graphics = arrow },
  Button { name = "scrolldown", x = 440, y = 314, graphics = arrow },
}
for n = 1, 10 do
  local y = 44 + (n - 1) * 30
  table.insert(leftpanel, Text { name = tostring(n), x = 6, y = y, w = 44, h = 26, flags = kHAlignRight, label = "" })
  table.insert(leftpanel, Text { name = "name" .. n, x = 60, y = y, w = 240, h = 26, label = "" })
  table.insert(leftpanel, Text { name = "score" .. n, x = 300, y = y, w = 100, h = 26, flags = kHAlignRight,
                                 label = "" })
  table.insert(leftpanel, Bitmap { name = "p1_" .. n, x = 410, y = y + 4, image = "pictures/marker.png" })
end

MakeDialog {
  SetStyle { font = { "__DEFAULT", 18, ink } },
  HiscoreWindow { name = "hiscores", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "background", image = "pictures/background.png" },
    Text { name = "title", x = 40, y = 16, w = 720, h = 36, flags = kHAlignCenter, label = "hiscore.title",
           font = { "__DEFAULT", 28, ink } },
    Button { name = "gamemodeleft", x = 40, y = 56, graphics = arrow },
    Text { name = "gamemode", x = 80, y = 60, w = 640, h = 26, flags = kHAlignCenter, label = "" },
    Button { name = "gamemoderight", x = 728, y = 56, graphics = arrow },
    Window(leftpanel),
    Window { name = "rightpanel", x = 520, y = 100, w = 260, h = 400,
      Bitmap { name = "rightback", image = "pictures/panel_small.png" },
      Text { name = "info", x = 10, y = 10, w = 240, h = 60, label = "hiscore.info" },
      Text { name = "eligibleasterisk", x = 10, y = 80, w = 14, h = 26, label = "#*" },
      Text { name = "eligible", x = 24, y = 80, w = 226, h = 60, label = "hiscore.eligible" },
      PushButton("submit", 70, 150, "hiscore.submit"),
      PushButton("view", 70, 200, "hiscore.view"),
      PushButton("privacy", 70, 250, "hiscore.privacy"),
    },
    Window { name = "rightpanelsmall", x = 520, y = 100, w = 260, h = 400,
      Bitmap { name = "smallback", image = "pictures/panel_small.png" },
      Button { name = "categoryleft", x = 10, y = 10, graphics = arrow },
      Text { name = "category", x = 46, y = 14, w = 168, h = 26, flags = kHAlignCenter, label = "" },
      Button { name = "categoryright", x = 218, y = 10, graphics = arrow },
      Text { name = "congratulations", x = 10, y = 60, w = 240, h = 60, label = "hiscore.congratulations" },
      Text { name = "dnq", x = 10, y = 60, w = 240, h = 60, label = "hiscore.dnq" },
      Text { name = "yourrank", x = 10, y = 130, w = 240, h = 30, label = "" },
      Text { name = "yourrankglobalinfo", x = 10, y = 130, w = 240, h = 60, label = "hiscore.yourrankglobalinfo" },
      Text { name = "rankvalue", x = 10, y = 170, w = 240, h = 30, label = "#0" },
      PushButton("viewlocal", 70, 250, "hiscore.viewlocal"),
    },
    Text { name = "setaside", x = 40, y = 500, w = 720, h = 26, label = "" },
    Text { name = "server", x = 140, y = 530, w = 520, h = 30, flags = kHAlignCenter, label = "hiscore.server" },
    Text { name = "error", x = 60, y = 520, w = 680, h = 60, flags = kHAlignCenter, label = "",
           font = { "__DEFAULT", 18, Color(170, 30, 30) } },
  }
}
