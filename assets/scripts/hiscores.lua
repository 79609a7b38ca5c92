-- The high-score window, opened from the results: the local table of the
-- current game mode on this computer, ten rows of rank, name and score.
-- No high-score service exists, so the online view, the submission and the
-- privacy page have no buttons here; UpdateButtons, which the window runs
-- after each change of its view state, has nothing to switch.
ReadFile("scripts/menu_widgets.lua")

function UpdateButtons() end

local rows = {
  Bitmap { name = "panel", x = 0, y = 0, image = "ui/menu/hiscore_panel" },
  MenuText("local", "hiscore.local", 20, 10, 520, 30, 18),
}
for n = 1, 10 do
  local y = 46 + (n - 1) * 34
  table.insert(rows, MenuText(tostring(n), "", 16, y, 50, 30, 16, kHAlignRight + kVAlignCenter, MenuPlain))
  -- Sixteen wide letters fit at this size; a wider name steps its font down.
  table.insert(rows, MenuText("name" .. n, "", 80, y, 300, 30, 16, kVAlignCenter))
  table.insert(rows, MenuText("score" .. n, "", 384, y, 160, 30, 16, kHAlignRight + kVAlignCenter, MenuPlain))
end

MakeDialog {
  name = "HiscoreDlg",
  Bitmap { name = "background", x = 0, y = 0, image = "ui/menu/background" },
  HiscoreWindow { name = "hiscores", x = 0, y = 0, w = 800, h = 600,
    MenuText("hiscore.title", "hiscore.title", 200, 20, 400, 40, 26),
    Build(Window, { name = "leftpanel", x = 120, y = 76, w = 560, h = 404 }, rows),
    MenuButton("btn.close", "hiscore.close", 320, 500, function() DoPopModal("HiscoreDlg") end),
    -- Shown when the table on disk could not be read and was set aside.
    MenuText("setaside", "", 40, 546, 720, 24, 15),
  },
}
