-- The game screen's layout, opened with DoModal('scripts/kestrane_game.lua'):
-- its modal window "KestraneGameDlg" holding the game screen, the
-- GameWindow "KestraneGameWindow", with the windows the screen binds by
-- name, each built by a local function below and listed at the end.
--
-- The windows place themselves where the code says; the places written here
-- are where they start. The screen's style key "sprites" is the board's
-- picture table.

-- The layout's own path, which the screen keeps.
path = "scripts/kestrane_game.lua"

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

-- A banner text in the notice colour with an ink outline (the code sets
-- the labels and colours of all but the paused text).
local function Banner(name, y, label)
  return Text {
    name = name,
    label = label or "",
    x = 0, y = y, w = 800, h = 40,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", 24, Color(240, 252, 248) },
  }
end

-- Both fades darken the whole screen; the code drives their alpha.
local function Fade(name)
  return Bitmap { name = name, x = 0, y = 0, image = "ui/common/black" }
end

-- The button that cancels a choice on the board: the code places it and
-- gives its three layers the pictures of the choice's kind.
local function SelectCancel()
  return Button {
    name = "select_district_cancel",
    x = 376, y = 500, w = 48, h = 48,
    command = function() SendCustomGameMessage("OnSelectDistrictCancel") end,
    Bitmap { name = "image0", x = 0, y = 0, image = "hud/btn_undo_01" },
    Bitmap { name = "image1", x = 0, y = 0, image = "hud/btn_undo_02" },
    Bitmap { name = "image2", x = 0, y = 0, image = "hud/btn_undo_03" },
  }
end

-- The board's background pictures: each entry's x, y is the picture's
-- top-left corner relative to the background, which the board puts at
-- world (60, 110); the board shows only pictures it has preloaded. Six
-- pieces of 900 by 675 pixels tile the city grid's box and show through
-- the city's open street cells; parks and trees stand on the table round
-- the ring, each park in a back and a front half.
local function Picture(name, x, y)
  return { image = "board/" .. name, name = name, x = x, y = y }
end

local function BoardBackground()
  return {
    Picture("city_center01", 433, 216), Picture("city_center02", 1333, 216), Picture("city_park01", 2233, 216),
    Picture("city_center03", 433, 891), Picture("city_center04", 1333, 891), Picture("city_park02", 2233, 891),
    Picture("park03_upperpart", 340, 1560), Picture("park03_lowerpart", 340, 1720),
    Picture("park04_upperpart", 2890, 1560), Picture("park04_lowerpart", 2890, 1720),
    Picture("trees01", 290, 140), Picture("trees02", 570, 0), Picture("trees03", 3150, 140),
    Picture("trees04", 2830, 0), Picture("trees05", 112, 1290), Picture("trees06", 1020, 1990),
    Picture("trees07", 3300, 1290), Picture("trees08", 2440, 1990), Picture("trees09", 1672, 2090),
  }
end

MakeDialog {
  name = "KestraneGameDlg",
  GameWindow {
    name = "KestraneGameWindow",
    x = 0, y = 0, w = 800, h = 600,
    sprites = BoardBackground(),
    -- The player panels, one per seat, once they exist.
    Window { name = "playerpanels", x = 0, y = 0, w = 800, h = 600 },
    AdvisorPanel(),
    Banner("upper_text", 90),
    Banner("lower_text", 470),
    Banner("player_turn_text", 280),
    SelectCancel(),
    Fade("fade"),
    Fade("over_fade"),
    Banner("paused_text", 280, "hud.paused"),
  },
}
