-- The game screen's layout, opened with DoModal('scripts/kestrane_game.lua'):
-- its modal window "KestraneGameDlg" and the windows of the game screen,
-- each built by a local function below and listed in the dialog at the end.
--
-- The windows place themselves where the code says; the places written here
-- are where they start.

local ink = Color(51, 63, 59)

-- The advisor panel. Its picture "advisor_panel" is the whole panel: a
-- speech bubble on the left with the character on the right. The mirrored
-- layout flips the picture and moves the text 107 and the arrows and the
-- counter 102 pixels right, into the flipped bubble. The disabled arrows
-- come first, so that the live arrows lie over them.
local function AdvisorPanel()
  return Advisor {
    name = "advisor",
    x = 5, y = 414, w = 250, h = 150,
    Bitmap { name = "advisor_panel", x = 0, y = 0, image = "hud/shape_5" },
    Bitmap { name = "advisor_leftarrow_disabled", x = 14, y = 112, image = "ui/common/arrow_left_04" },
    Bitmap { name = "advisor_rightarrow_disabled", x = 112, y = 112, image = "ui/common/arrow_right_04" },
    Text {
      name = "advisor_text",
      x = 12, y = 14, w = 122, h = 94,
      font = { "fonts/default.mvec", 13, ink },
    },
    Text {
      name = "advisor_counter",
      x = 40, y = 116, w = 70, h = 18,
      flags = kHAlignCenter,
      font = { "fonts/bold.mvec", 13, ink },
    },
    Button {
      name = "advisor_leftarrow",
      x = 14, y = 112,
      graphics = { "ui/common/arrow_left_01", "ui/common/arrow_left_02", "ui/common/arrow_left_03" },
      command = function() OnAdvisorButtonLeft() end,
    },
    Button {
      name = "advisor_rightarrow",
      x = 112, y = 112,
      graphics = { "ui/common/arrow_right_01", "ui/common/arrow_right_02", "ui/common/arrow_right_03" },
      command = function() OnAdvisorButtonRight() end,
    },
  }
end

MakeDialog {
  name = "KestraneGameDlg",
  AdvisorPanel(),
}
