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
local paper = Color(255, 250, 235)

-- The advisor panel. Its picture "advisor_panel" is the whole panel: a
-- speech bubble on the left with the character on the right. The mirrored
-- layout flips the picture and moves the text 107 and the arrows and the
-- counter 102 pixels right, into the flipped bubble. The disabled arrows
-- come first, so that the live arrows lie over them.
local function AdvisorPanel()
  return Advisor {
    name = "advisor",
    x = 5, y = 395, w = 250, h = 150,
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

-- The hint window the game buttons share: the screen's size, its text at
-- the middle, so that the point a button gives lands on the text's corner.
-- It comes first, behind every other window, so that while it shows it
-- takes no pointer from the button under it.
local function HintWindow()
  return Tooltip {
    name = "tooltip",
    x = 0, y = 0, w = 800, h = 600,
    Text {
      name = "tooltip_text",
      x = 400, y = 300, w = 320, h = 20,
      font = { "fonts/default.mvec", 14, ink },
    },
  }
end

-- Both fades darken the whole screen; the code drives their alpha.
local function Fade(name)
  return Bitmap { name = name, x = 0, y = 0, image = "ui/common/black", w = 800, h = 600, stretch = true }
end

-- The button that cancels a choice on the board: the code places it and
-- gives its three layers the pictures of the choice's kind.
local function SelectCancel()
  return KestraneButton {
    name = "select_district_cancel",
    x = 376, y = 500, w = 48, h = 48,
    command = function() SendCustomGameMessage("OnSelectDistrictCancel") end,
    tooltip = "tip.cancel",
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

-- The action bar along the bottom: the strip "topbar" and one game button
-- per action, each calling its script function and hinting what it does.
-- The build button has five looks (plain, and with 0 to 3 trade units) in
-- one slot; under them lie the disabled looks, which the bar shows for the
-- current level whatever the button's state. The railroad's disabled look
-- lies under its button. Ending an intervention shares the done button's
-- slot (the rules never offer both); the last slot holds the small log,
-- menu and zoom buttons. Hints show above the bar, in screen coordinates.
local kActionSlot = 78
local kBarTop = 544
local kBarHintY = kBarTop - 22

local function ActionLabel(label, color)
  return Text {
    name = "label",
    label = label,
    x = 0, y = 0, w = 74, h = 38,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", 13, color or ink },
  }
end

local function ActionButton(name, slot, label, command, badge, tip)
  return KestraneButton {
    name = name,
    x = 6 + slot * kActionSlot, y = 10, w = 74, h = 40,
    graphics = { "hud/btn_action_01", "hud/btn_action_02", "hud/btn_action_03" },
    command = command,
    tooltip = tip, tooltip_x = 6 + slot * kActionSlot, tooltip_y = kBarHintY,
    ActionLabel(label),
    badge and Bitmap { name = name .. "_units", x = 23, y = 28, image = badge } or nil,
  }
end

-- A small round button of the last slot (index 0 to 2), its pictures
-- "hud/btn_<look>_01" to "_03".
local function ToolButton(name, index, look, tip, command)
  local x = 6 + 9 * kActionSlot + index * 27
  return KestraneButton {
    name = name,
    x = x, y = 15, w = 26, h = 26,
    graphics = { "hud/btn_" .. look .. "_01", "hud/btn_" .. look .. "_02", "hud/btn_" .. look .. "_03" },
    command = command,
    tooltip = tip, tooltip_x = 6 + 7 * kActionSlot, tooltip_y = kBarHintY,
  }
end

local function DisabledLook(name, slot, label, badge)
  return Bitmap {
    name = name,
    x = 6 + slot * kActionSlot, y = 10,
    image = "hud/btn_action_04",
    ActionLabel(label, Color(154, 160, 157)),
    badge and Bitmap { name = name .. "_units", x = 23, y = 28, image = badge } or nil,
  }
end

local function ActionBar()
  local build = function() OnActionBarButtonBuild() end
  return ActionBarView {
    name = "actionbarview",
    x = 0, y = 544, w = 800, h = 56,
    Bitmap { name = "topbar", x = 0, y = 0, image = "hud/actionbar" },
    DisabledLook("actionbar_build_disabled", 6, "ui.action.build"),
    DisabledLook("Btn_ActionBar_Build_TU0_disabled", 6, "ui.action.build", "hud/ico_tradeunit_0_disabled"),
    DisabledLook("Btn_ActionBar_Build_TU1_disabled", 6, "ui.action.build", "hud/ico_tradeunit_1_disabled"),
    DisabledLook("Btn_ActionBar_Build_TU2_disabled", 6, "ui.action.build", "hud/ico_tradeunit_2_disabled"),
    DisabledLook("Btn_ActionBar_Build_TU3_disabled", 6, "ui.action.build", "hud/ico_tradeunit_3_disabled"),
    DisabledLook("Btn_ActionBar_RailRoad_disabled", 3, "ui.action.railroad"),
    ActionButton("Btn_ActionBar_Bankrupt", 0, "ui.action.bankrupt", function() OnActionBarButtonBankrupt() end,
                 nil, "tip.bankrupt"),
    ActionButton("Btn_ActionBar_Hazard", 1, "ui.action.hazard", function() OnActionBarButtonClearHazard() end,
                 nil, "tip.hazard"),
    ActionButton("Btn_ActionBar_Mortgage", 2, "ui.action.mortgage", function() OnActionBarButtonMortgage() end,
                 nil, "tip.mortgage"),
    ActionButton("Btn_ActionBar_Railroad", 3, "ui.action.railroad", function() OnActionBarButtonRailroad() end,
                 nil, "tip.railroad"),
    ActionButton("Btn_ActionBar_Deal", 4, "ui.action.deal", function() OnActionBarButtonDeal() end, nil, "tip.deal"),
    ActionButton("Btn_ActionBar_DiceRoll", 5, "ui.action.dice", function() OnActionBarButtonDiceRoll() end,
                 nil, "tip.dice"),
    ActionButton("Btn_ActionBar_Build", 6, "ui.action.build", build, nil, "tip.build"),
    ActionButton("Btn_ActionBar_Build_TU0", 6, "ui.action.build", build, "hud/ico_tradeunit_0", "tip.build"),
    ActionButton("Btn_ActionBar_Build_TU1", 6, "ui.action.build", build, "hud/ico_tradeunit_1", "tip.build"),
    ActionButton("Btn_ActionBar_Build_TU2", 6, "ui.action.build", build, "hud/ico_tradeunit_2", "tip.build"),
    ActionButton("Btn_ActionBar_Build_TU3", 6, "ui.action.build", build, "hud/ico_tradeunit_3", "tip.build"),
    ActionButton("Btn_ActionBar_BuildSpecial", 7, "ui.action.special", function() OnActionBarButtonBuildSpecial() end,
                 nil, "tip.special"),
    ActionButton("Btn_ActionBar_Done", 8, "ui.action.done", function() OnActionBarButtonDone() end, nil, "tip.done"),
    ActionButton("Btn_ActionBar_EndIntervention", 8, "ui.action.endintervention",
                 function() OnActionBarButtonEndIntervention() end, nil, "tip.endintervention"),
    ToolButton("Btn_ActionBar_Log", 0, "log", "tip.log", function() OnActionBarButtonLog() end),
    ToolButton("Btn_ActionBar_Menu", 1, "menu", "tip.menu", function()
      OnActionBarButtonMenu()
      DoModal("scripts/pause.lua")
    end),
    ToolButton("Btn_ActionBar_Zoom", 2, "zoom", "tip.zoom", function() OnActionBarButtonZoom() end),
  }
end

-- A player's panel (seat 0 to 3) at a corner: name plate, token in its
-- frame, cash and net worth, the card icons and the district icons by
-- district id (thumbnails that pop the card or the district card up), the last throw under the panel, the taxi and intervention
-- buttons and the background button under them.
local kDistrictIcons = {
  "ico_brown1", "ico_brown2", "ico_azure1", "ico_azure2", "ico_azure3", "ico_pink1", "ico_pink2", "ico_pink3",
  "ico_orange1", "ico_orange2", "ico_orange3", "ico_red1", "ico_red2", "ico_red3", "ico_yellow1", "ico_yellow2",
  "ico_yellow3", "ico_green1", "ico_green2", "ico_green3", "ico_blue1", "ico_blue2",
}
local kDistrictPictures = { "brown", "brown", "azure", "azure", "azure", "pink", "pink", "pink", "orange",
  "orange", "orange", "red", "red", "red", "yellow", "yellow", "yellow", "green", "green", "green", "blue", "blue" }
local kCardIcons = {
  { "ico_jail1", "hud/ico_card_jail" }, { "ico_jail2", "hud/ico_card_jail" },
  { "ico_rentdodge", "hud/ico_card_rentdodge" }, { "ico_taxi1", "hud/ico_card_taxi" },
  { "ico_taxi2", "hud/ico_card_taxi" }, { "ico_taxdodge", "hud/ico_card_taxdodge" },
}

local function PanelText(name, x, y, w, label)
  return Text {
    name = name,
    label = label or "",
    x = x, y = y, w = w, h = 18,
    flags = kVAlignCenter,
    font = { "fonts/bold.mvec", 13, ink },
  }
end

-- A panel's small game button; its hint (screen coordinates) beside the
-- panel, away from the screen's middle.
local function SmallButton(name, x, y, label, command, tip, hint_x, hint_y)
  return KestraneButton {
    name = name,
    x = x, y = y, w = 44, h = 24,
    graphics = { "hud/btn_small_01", "hud/btn_small_02", "hud/btn_small_03" },
    command = command,
    tooltip = tip, tooltip_x = hint_x, tooltip_y = hint_y,
    Text {
      name = "label",
      label = label,
      x = 0, y = 0, w = 42, h = 22,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 12, ink },
    },
  }
end

local function PlayerPanelWindow(seat, x, y)
  local children = {
    name = "playerview" .. seat,
    x = x, y = y, w = 200, h = 140,
    Bitmap { name = "player_panel", x = 0, y = 0, image = "hud/player_panel" },
    Bitmap { name = "player_frame", x = 4, y = 4, image = "hud/ico_iconframe_0" .. (seat + 1) },
    Bitmap { name = "player_mover", x = 8, y = 8, image = "menu/ico_mplayericon_d" },
    Bitmap { name = "mover_prison_icon", x = 8, y = 8, image = "hud/ico_prison" },
    -- The name plate ends short of the intervention button, which shows the
    -- seat's key at the panel's top right.
    Bitmap { name = "player_name_panel", x = 56, y = 5, image = "hud/ico_playername_0" .. (seat + 1) },
    PanelText("player_name_text", 62, 7, 80),
    PanelText("player_cash_caption", 56, 30, 60, "ui.player.cash"),
    PanelText("player_cashvalue_text", 116, 30, 80),
    PanelText("player_networth_caption", 56, 48, 60, "ui.player.networth.title"),
    PanelText("player_networthvalue_text", 116, 48, 80),
    Bitmap { name = "player_dice_panel", x = 136, y = 104, image = "hud/dice_panel" },
    Bitmap { name = "player_die1", x = 141, y = 106, image = "hud/ico_dice_01" },
    Bitmap { name = "player_die2", x = 167, y = 106, image = "hud/ico_dice_01" },
    Bitmap { name = "intervention_icon", x = 176, y = 30, image = "hud/ico_intervention" },
  }
  for i, icon in ipairs(kCardIcons) do
    table.insert(children, CardThumbnail { name = icon[1], x = 42 + i * 15, y = 68, image = icon[2] })
  end
  for i, name in ipairs(kDistrictIcons) do
    table.insert(children, CardThumbnail {
      name = name, x = 2 + i * 8, y = 88, image = "hud/ico_" .. kDistrictPictures[i],
    })
  end
  table.insert(children, Bitmap { name = "inactive_marker", x = 0, y = 0, image = "hud/player_inactive" })
  table.insert(children, PlayerPanel { name = "player_panel_bg_btn", x = 0, y = 0, w = 200, h = 104 })
  local hint_x = x < 400 and x + 204 or x - 120
  table.insert(children, SmallButton("btn_taxi", 152, 64, "ui.player.taxi", function() OnButtonTaxi(seat) end,
                                     "tip.taxi", hint_x, y + 66))
  table.insert(children, SmallButton("btn_intervention", 152, 4, "", nil, "tip.intervention", hint_x, y + 6))
  return PlayerView(children)
end

-- The screen binds the panels to the seats front to back, and a window
-- built later lies in front: seat 3 comes first, so that each panel's
-- seat, the one its taxi button names, is the seat it is bound to.
local function PlayerPanels()
  return Window {
    name = "playerpanels",
    x = 0, y = 0, w = 800, h = 600,
    PlayerPanelWindow(3, 596, 144),
    PlayerPanelWindow(2, 4, 144),
    PlayerPanelWindow(1, 596, 4),
    PlayerPanelWindow(0, 4, 4),
  }
end

-- The chance card window: a screen-sized overlay whose six faces (one per
-- card category) stand where the code's placement puts them; each face has
-- its title and its text.
-- The title lies on the face's band between its two seals: white on the
-- darker bands, ink on the gold one (face 2). A drawn card ends above the
-- lower banner's row over the advisor, where its instruction stands.
local function CardFace(n)
  return Bitmap {
    name = "chancecard0" .. n,
    x = 270, y = 185,
    image = "ui/cards/face_0" .. n,
    Text {
      name = "chancecard_titletext",
      x = 38, y = 8, w = 184, h = 30,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 19, n == 2 and ink or Color(255, 255, 255) },
    },
    Text {
      name = "chancecard_text",
      x = 18, y = 50, w = 224, h = 106,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/default.mvec", 14, ink },
    },
  }
end

local function ChanceCardWindow()
  return CardWindow {
    name = "chancecardwindow",
    x = 0, y = 0, w = 800, h = 600,
    CardFace(1), CardFace(2), CardFace(3), CardFace(4), CardFace(5), CardFace(6),
  }
end

-- The district card: the page and the colour band, which the card draws
-- under its children (the band in the group's colour), the window
-- "districtcard_panel" over the page (whose left edge the code places),
-- the texts of the page, the owner tab over the band, the mortgage stamp,
-- and the tabs under the page: price and rent, units, special buildings,
-- railroad and bonus or hazard.
local function CardText(name, x, y, w, h, size, flags, label)
  return Text {
    name = name,
    label = label or "",
    x = x, y = y, w = w, h = h,
    flags = flags or 0,
    font = { size > 14 and "fonts/bold.mvec" or "fonts/default.mvec", size, ink },
  }
end

local function DistrictCardLayout()
  return DistrictCardWindow {
    name = "districtcardwindow",
    x = 0, y = 0, w = 200, h = 390,
    color_sprite = {
      { image = "ui/districtcard/card", name = "districtcard_page", x = 10, y = 0 },
      { image = "ui/districtcard/colorband", name = "districtcard_color", x = 15, y = 5 },
    },
    Window { name = "districtcard_panel", x = 10, y = 0, w = 180, h = 250 },
    CardText("districtcard_name", 15, 5, 170, 40, 16, kHAlignCenter + kVAlignCenter),
    CardText("districtcard_landrent", 20, 50, 160, 18, 13),
    CardText("districtcard_rentlabels", 20, 78, 160, 112, 12),
    CardText("districtcard_costs", 20, 78, 160, 112, 12, kHAlignRight),
    CardText("districtcard_buildingcosts", 20, 196, 160, 48, 11),
    Bitmap { name = "districtcard_mortgage", x = 30, y = 90, image = "ui/districtcard/mortgaged" },
    Bitmap { name = "owner_tab", x = 150, y = 48, image = "hud/ico_ownertab_01" },
    Bitmap { name = "owner_tab_mover", x = 154, y = 50, image = "menu/ico_splayericon_d" },
    Bitmap { name = "price_tab", x = 10, y = 250, image = "ui/districtcard/tab_price" },
    CardText("price_text", 20, 253, 80, 16, 13, 0, "district.price"),
    CardText("price_value", 100, 253, 80, 16, 13, kHAlignRight),
    CardText("rent_text", 20, 270, 80, 16, 13, 0, "district.rent"),
    CardText("rent_value", 100, 270, 80, 16, 13, kHAlignRight),
    Bitmap { name = "build_tab", x = 10, y = 290, image = "ui/districtcard/tab_build" },
    Bitmap { name = "build_icon_residential", x = 20, y = 293, image = "hud/ico_res_01" },
    CardText("build_residential_amount", 48, 296, 40, 18, 13),
    Bitmap { name = "build_icon_industrial", x = 100, y = 293, image = "hud/ico_ind_01" },
    CardText("build_industrial_amount", 128, 296, 40, 18, 13),
    Bitmap { name = "special_tab", x = 10, y = 320, image = "ui/districtcard/tab_special" },
    Bitmap { name = "special_icon_stadium", x = 30, y = 323, image = "hud/ico_stad_01" },
    Bitmap { name = "special_icon_skyscraper", x = 88, y = 323, image = "hud/ico_skysc_01" },
    Bitmap { name = "special_icon_kesttower", x = 146, y = 323, image = "hud/ico_kesttwr_01" },
    Bitmap { name = "railroad_tab", x = 10, y = 350, image = "ui/districtcard/tab_railroad" },
    Bitmap { name = "railroad_icon", x = 28, y = 353, image = "hud/ico_railrd_01" },
    Bitmap { name = "hazard_tab", x = 70, y = 350, image = "ui/districtcard/tab_hazard" },
    Bitmap { name = "hazard_icon", x = 88, y = 353, image = "hud/ico_school_02" },
  }
end

-- The game log: the text, its slider and arrows, the game time and the
-- close button.
local function HistoryLogDialog()
  local arrow = function(name, x, y, direction, command)
    return Button {
      name = name,
      x = x, y = y, w = 24, h = 24,
      graphics = { "ui/common/arrow_" .. direction .. "_01", "ui/common/arrow_" .. direction .. "_02",
                   "ui/common/arrow_" .. direction .. "_03" },
      command = command,
    }
  end
  return HistoryDialog {
    name = "historylog_dialog",
    x = 200, y = 60, w = 400, h = 440,
    Bitmap { name = "log_panel", x = 0, y = 0, image = "ui/dialog/history" },
    CardText("log_title", 20, 12, 360, 26, 18, kHAlignCenter + kVAlignCenter, "log.title"),
    Text {
      name = "log_text",
      x = 20, y = 46, w = 328, h = 328,
      font = { "fonts/default.mvec", 13, ink },
    },
    arrow("log_up", 356, 46, "up", function() OnLogScrollUp() end),
    Slider {
      name = "log_slider",
      x = 360, y = 74, w = 16, h = 272, value = 1,
      railtop = "interface/slider_rail_top.png", railmid = "interface/slider_rail_mid.png",
      railbot = "interface/slider_rail_bot.png", sliderimage = "interface/slider_thumb.png",
      sliderrollimage = "interface/slider_thumb_over.png",
    },
    arrow("log_down", 356, 350, "down", function() OnLogScrollDown() end),
    CardText("log_timeleft", 20, 392, 200, 20, 13, kVAlignCenter),
    SmallButton("log_close", 330, 390, "log.close", function() OnLogButtonClose() end, "tip.closelog"),
  }
end

-- The deal screen over the board's lower half: two side panels (left
-- first: the code takes the first DealDialog built as the left side), and
-- between them each side's turn arrow, offer panel and buttons, and the
-- result page. A side panel shows the player, five item slots (each remove
-- button inside its filled-slot picture, so that it shows only over an
-- item), the cash as the game writes money between its steps of a million
-- and of ten thousand, the deal's value and the item picker over the
-- panel. Script numbers: the
-- side (0 left, 1 right), then the action and its argument.
local kDealSides = { "left", "right" }
local kPickerCards = { "hud/ico_free", "hud/ico_taxi", "hud/ico_taxi", "hud/ico_tax", "hud/ico_jail_01",
  "hud/ico_jail_01" }

local function DealText(name, x, y, w, h, label, flags, size)
  return Text {
    name = name,
    label = label or "",
    x = x, y = y, w = w, h = h,
    flags = flags or kVAlignCenter,
    font = { "fonts/bold.mvec", size or 13, ink },
  }
end

local function DealRoundButton(name, x, y, look, command)
  return Button {
    name = name,
    x = x, y = y,
    graphics = { "ui/deal/" .. look .. "_01", "ui/deal/" .. look .. "_02", "ui/deal/" .. look .. "_03" },
    command = command,
  }
end

local function DealItemSlot(side, slot)
  local y = 62 + slot * 28
  -- Slot 0 may hold the rent to negotiate: its caption, in a smaller size
  -- over the icon's place, keeps to one line beside the amount.
  local caption = slot == 0 and DealText("negotiation_caption", 2, 0, 150, 26, "", kVAlignCenter, 10) or nil
  return {
    Bitmap { name = "img_add_item_" .. slot, x = 32, y = y, image = "ui/deal/slot_empty" },
    Bitmap {
      name = "btn_tradeitem_" .. slot,
      x = 32, y = y, image = "ui/deal/slot_filled",
      Bitmap { name = "ico_card_" .. slot, x = 4, y = 2, image = "hud/ico_brown" },
      DealText("card_name_text_" .. slot, 24, 0, 90, 26),
      DealText("card_value_text_" .. slot, 112, 0, 64, 26, "", kHAlignRight + kVAlignCenter),
      DealRoundButton("btn_remove_" .. slot, 179, 4, "btn_remove", function() OnAddItemButton(side, 2, slot) end),
      caption,
    },
    DealRoundButton("btn_add_item_" .. slot, 6, y + 2, "btn_add", function() OnAddItemButton(side, 0, slot) end),
  }
end

-- The districts' names by id, which the picker shows as the board does.
local kDistrictNames = {
  "STR_SUMMERGATE", "STR_STONESIDE", "STR_WESTLANDS", "STR_BAYVIEW_DOCK", "STR_BRIGHTSIDE", "STR_OLD_TOWN",
  "STR_HARBOR_HEIGHT", "STR_CENTRAL_QUAY", "STR_SHINE_VILLAGE", "STR_EAST_BANK", "STR_TREETOP_PARK", "STR_SEAVIEW",
  "STR_THE_WHARF", "STR_MIDDLETON", "STR_NEW_TOWN", "STR_SILVER_HARBOR", "STR_CENTRAL_CITY", "STR_ROYAL_COURT",
  "STR_THE_MARINA", "STR_RIVERSIDE", "STR_FORTUNE_VALLEY", "STR_DIAMOND_HILLS",
}

-- A district of the picker: a row with its group's colour and its name,
-- in two columns of eleven by id (a colour group stays together). The
-- code shows the rows of the districts the player may offer.
local kPickerRows = 11
local kPickerRowPitch = 15
local kPickerTop = 22

local function DealPickerDistrict(side, icon)
  local column = icon >= kPickerRows and 1 or 0
  return Button {
    name = "ico_pop_card_" .. icon,
    x = 8 + column * 122, y = kPickerTop + (icon - column * kPickerRows) * kPickerRowPitch,
    w = 117, h = 16,
    graphics = { "ui/deal/pick_row_01", "ui/deal/pick_row_02", "ui/deal/pick_row_03" },
    command = function() OnAddItemButton(side, 7, icon) end,
    Bitmap { name = "picture", x = 3, y = 1, scale = 0.5, image = "hud/ico_" .. kDistrictPictures[icon + 1] },
    DealText("label", 18, 0, 96, 13, kDistrictNames[icon + 1], kVAlignCenter, 10),
  }
end

-- A held card of the picker: its picture says what it is.
local function DealPickerCard(side, icon)
  return Button {
    name = "ico_pop_card_" .. icon,
    x = 10 + (icon - 22) * 33, y = kPickerTop + kPickerRows * kPickerRowPitch + 4,
    graphics = { "ui/deal/pick_01", "ui/deal/pick_02", "ui/deal/pick_03" },
    command = function() OnAddItemButton(side, 7, icon) end,
    Bitmap { name = "picture", x = 4, y = 4, image = kPickerCards[icon - 21] },
  }
end

-- Over the side panel while an item is picked: the districts by name, the
-- cards below them.
local function DealPicker(side)
  local picker = {
    name = "pop_deal_panel",
    x = 4, y = 3, image = "ui/deal/picker",
    DealText("pick_caption", 12, 2, 180, 18, "hud.deal.pick"),
    DealRoundButton("btn_pick_cancel", 228, 2, "btn_remove", function() OnAddItemButton(side, 1, 0) end),
  }
  for icon = 0, 21 do table.insert(picker, DealPickerDistrict(side, icon)) end
  for icon = 22, 27 do table.insert(picker, DealPickerCard(side, icon)) end
  return Bitmap(picker)
end

local function DealSidePanel(side, x)
  local seat = side + 1
  local panel = {
    name = "deal_dialog_" .. kDealSides[seat],
    x = x, y = 303, w = 264, h = 236,
    Bitmap { name = "deal_panel_bg", x = 0, y = 0, image = "ui/deal/panel" },
    Bitmap { name = "player_frame", x = 6, y = 6, image = "hud/ico_iconframe_0" .. seat },
    Bitmap { name = "player_avatar", x = 10, y = 10, image = "menu/ico_mplayericon_d" },
    Bitmap { name = "player_name_panel", x = 60, y = 8, image = "hud/ico_lplayername_0" .. seat },
    DealText("player_name_text", 68, 8, 150, 28),
    DealText("player_cash_caption", 60, 38, 60, 18, "ui.player.cash"),
    DealText("player_cashvalue_text", 122, 38, 130, 18),
  }
  for slot = 0, 4 do
    for _, child in ipairs(DealItemSlot(side, slot)) do
      table.insert(panel, child)
    end
  end
  for _, child in ipairs({
    DealText("cash_caption", 8, 204, 50, 22, "hud.deal.cash"),
    DealRoundButton("btn_UpDown_Deal_0", 56, 198, "btn_up", function() OnAddItemButton(side, 3, 0) end),
    DealRoundButton("btn_UpDown_Deal_1", 56, 216, "btn_down", function() OnAddItemButton(side, 4, 0) end),
    DealText("cash_amount_text", 76, 204, 78, 22, "", kHAlignCenter + kVAlignCenter),
    DealRoundButton("btn_UpDown_Deal_2", 154, 198, "btn_up", function() OnAddItemButton(side, 5, 0) end),
    DealRoundButton("btn_UpDown_Deal_3", 154, 216, "btn_down", function() OnAddItemButton(side, 6, 0) end),
    DealText("deal_total_caption", 180, 202, 76, 15, "hud.deal.total", kHAlignRight + kVAlignCenter),
    DealText("result_deal_value_text", 180, 217, 76, 18, "", kHAlignRight + kVAlignCenter),
    DealPicker(side),
  }) do
    table.insert(panel, child)
  end
  return DealDialog(panel)
end

local function DealButton(name, x, y, label, command)
  return Button {
    name = name,
    x = x, y = y, w = 104, h = 32,
    graphics = { "ui/deal/btn_01", "ui/deal/btn_02", "ui/deal/btn_03" },
    command = command,
    DealText("label", 0, 0, 100, 27, label, kHAlignCenter + kVAlignCenter),
  }
end

local function DealGreyButton(name, x, y, label)
  return Bitmap {
    name = name,
    x = x, y = y, image = "ui/deal/btn_04",
    Text {
      name = "label",
      label = label,
      x = 0, y = 0, w = 100, h = 27,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 13, Color(154, 160, 157) },
    },
  }
end

-- One side's buttons in three rows: offer or accept, counter, cancel or
-- refuse; the greyed looks lie under the live buttons.
local function DealSideButtons(side, x)
  local s = kDealSides[side + 1]
  return {
    DealGreyButton("btn_offer_disabled_" .. s, x, 436, "hud.deal.offer"),
    DealGreyButton("btn_accept_disabled_" .. s, x, 436, "hud.deal.accept"),
    DealGreyButton("btn_counter_disabled_" .. s, x, 472, "hud.deal.counter"),
    DealButton("btn_offer_" .. s, x, 436, "hud.deal.offer", function() OnOffer(side) end),
    DealButton("btn_accept_" .. s, x, 436, "hud.deal.accept", function() OnAccept(side) end),
    DealButton("btn_counter_" .. s, x, 472, "hud.deal.counter", function() OnCounter(side) end),
    DealButton("btn_cancel_" .. s, x, 508, "hud.deal.cancel", function() OnCancel(side) end),
    DealButton("btn_refuse_" .. s, x, 508, "hud.deal.refuse", function() OnRefuse(side) end),
  }
end

local function DealScreen()
  local screen = {
    name = "deal_interface",
    x = 0, y = 0, w = 800, h = 600,
    DealSidePanel(0, 4),
    DealSidePanel(1, 512),
    Bitmap { name = "offer_panel_left", x = 272, y = 428, image = "ui/deal/offer_panel" },
    Bitmap { name = "offer_panel_right", x = 392, y = 428, image = "ui/deal/offer_panel" },
    -- Above the turn arrows: the rent the deal settles, when it settles one.
    Bitmap {
      name = "rent_note",
      x = 272, y = 303, image = "ui/deal/rent_note",
      DealText("rent_note_text", 8, 4, 220, 76, "", kHAlignCenter + kVAlignCenter, 12),
    },
  }
  for side = 0, 1 do
    for _, child in ipairs(DealSideButtons(side, side == 0 and 280 or 400)) do
      table.insert(screen, child)
    end
  end
  for _, child in ipairs({
    Bitmap { name = "deal_result", x = 250, y = 150, image = "ui/deal/result" },
    Text {
      name = "result_deal_text",
      x = 250, y = 160, w = 296, h = 44,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 20, ink },
    },
    DealButton("btn_ok_result_deal", 348, 212, "hud.deal.ok", function() OnBtnOk() end),
    -- Last, over the buttons: on the result page the grey arrows lie
    -- between the moved-in panels.
    Bitmap { name = "arrow_left", x = 271, y = 393, image = "hud/ico_arrowleft" },
    Bitmap { name = "arrow_right", x = 392, y = 393, image = "hud/ico_arrowright" },
  }) do
    table.insert(screen, child)
  end
  return DealInterface(screen)
end

-- The places and styles of the code-built pop-ups and sprite panels: the
-- 400 by 440 frame of the buy and rent pop-ups between the player panels,
-- its texts and buttons relative to it (a text's box, of the screen's size
-- for the title and 172 wide for the others, is centred on its point): the
-- title across its top, the district card at (16, 48) with its tabs, and
-- beside the card a column from x 214 to 386 with the advice or the owner,
-- the price or the owner's token, name and rent, the two buttons and the
-- rent-dodge button; the sprite panels (never drawn) at the corners.
BuyView_Static_Panel = { x = 200, y = 50 }
BuyView_Text_Tittle = { x = 200, y = 24 }
BuyView_Text_Advice = { x = 300, y = 60 }
BuyView_Text_Cost = { x = 300, y = 170 }
BuyView_Text_CostValue = { x = 300, y = 192 }
BuyView_RentDodgeCard = { x = 280, y = 360 }
BuyView_GridOffset_Btn = { kXInit = 220, kYInit = 250, kXSpace = 0, kYSpace = 52 }
RentView_GridOffset_name = { kXInit = 300, kYInit = 156, kXSpace = 0, kYSpace = 26 }
RentView_Btn_RentDodge = { x = 280, y = 360 }
PlayerView_Text_Cash_Title = { x = 60, y = 30 }
PlayerView_Text_Cash_Value = { x = 120, y = 30 }
PlayerView_Text_NetWorth_Title = { x = 60, y = 48 }
PlayerView_Text_NetWorth_Value = { x = 120, y = 48 }
PlayerView_Text_Card = { x = 60, y = 66 }
PlayerView_Text_Name = { x = 60, y = 6 }
PlayerView_Static_Mover = { x = 8, y = 8 }
PlayerView_Static_Card_Jail = { x = 60, y = 80 }
PlayerView_Static_Card_Rent = { x = 92, y = 80 }
PlayerView_Static_Card_Taxi = { x = 124, y = 80 }
PlayerView_Static_Card_Tax = { x = 156, y = 80 }
PlayerView_Panel_Up_Left = { x = 4, y = 4 }
PlayerView_Panel_Up_Right = { x = 596, y = 4 }
PlayerView_Panel_Down_Left = { x = 4, y = 144 }
PlayerView_Panel_Down_Right = { x = 596, y = 144 }
PlayerView_GridOffset_DistricCard = { kXInit = 60, kYInit = 100, kXSpace = 16, kYSpace = 4 }
-- The entity layer reads a font's colour as four numbers from 0 to 1: the
-- ink (51, 63, 59).
local kInkUnit = { 0.2, 0.2470588, 0.2313725, 1.0 }
BuildButtonStyle = {
  font = { "fonts/bold.mvec", 16, kInkUnit },
  graphics = { "ui/buttons/popup_01", "ui/buttons/popup_02", "ui/buttons/popup_03", "ui/buttons/popup_04" },
}
RentDodgeButtonStyle = {
  font = { "fonts/bold.mvec", 16, kInkUnit },
  graphics = { "ui/buttons/rentdodge_01", "ui/buttons/rentdodge_02", "ui/buttons/rentdodge_03",
               "ui/buttons/rentdodge_04" },
}
PanelTitle = { "fonts/bold.mvec", 22, kInkUnit }
PanelTitleData = { "fonts/default.mvec", 15, kInkUnit }
PanelValueData = { "fonts/bold.mvec", 15, kInkUnit }
PlayerPanelName = { "fonts/bold.mvec", 16, kInkUnit }

-- The dialogs. Each panel is a paper picture with its texts and buttons
-- over it; the code shows, hides and fills them.
local function Caption(name, label, x, y, w, h, size, flags)
  return Text {
    name = name,
    label = label or "",
    x = x, y = y, w = w, h = h or 24,
    flags = flags or (kHAlignCenter + kVAlignCenter),
    font = { "fonts/bold.mvec", size or 16, ink },
  }
end

local function Body(name, label, x, y, w, h)
  return Text {
    name = name,
    label = label or "",
    x = x, y = y, w = w, h = h,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/default.mvec", 14, ink },
  }
end

-- A button with a centred label; wide ones are 140 by 36, the others the
-- action bar's 74 by 40.
local function DialogButton(name, x, y, label, command, wide)
  local w, h = 74, 40
  local graphics = { "hud/btn_action_01", "hud/btn_action_02", "hud/btn_action_03" }
  if wide then
    w, h = 140, 36
    graphics = { "ui/dialog/btn_wide_01", "ui/dialog/btn_wide_02", "ui/dialog/btn_wide_03" }
  end
  return Button {
    name = name,
    x = x, y = y, w = w, h = h,
    graphics = graphics,
    command = command,
    Text {
      name = "label",
      label = label,
      x = 0, y = 0, w = w - 4, h = h - 5,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 13, ink },
    },
  }
end

-- The auction: the district card stands at the top of the screen between
-- the player panels ("card_x", "card_y": where the card's page goes), the
-- auction window and its two pop-ups in one strip under it, above the
-- action bar, right of the advisor's place, whose countdown runs beside
-- the bids; none of them covers a panel or the card. The window: four
-- bidder slots, the highest and the next bid. Slot n's press text names
-- its seat key.
local kSeatKeys = { "#Q", "#V", "#P", "#|" }
local kStripX, kStripY, kStripW, kStripH = 258, 386, 538, 154

local function AuctionSlot(n)
  local x, y = 8 + (n - 1) * 100, 30
  return
    Bitmap { name = "slot" .. n .. "_back", x = x, y = y, image = "hud/auction_slot" },
    Bitmap { name = "slot" .. n .. "_disabled", x = x, y = y, image = "hud/auction_slot_disabled" },
    Bitmap { name = "slot" .. n .. "_mover", x = x + 36, y = y + 6, image = "menu/ico_splayericon_d" },
    Caption("slot" .. n .. "_bidtext", "", x + 2, y + 34, 92, 20, 15),
    DialogButton("btn_slot" .. n, x + 11, y + 56, "hud.auction.bid", function() OnAuctionButtonBid(n - 1) end),
    Caption("slot" .. n .. "_presstext", kSeatKeys[n], x + 2, y + 98, 92, 18, 13)
end

local function AuctionWindow()
  local window = {
    name = "auctiondialog",
    x = kStripX, y = kStripY, w = kStripW, h = kStripH,
    card_x = 310, card_y = 2,
    Bitmap { name = "auction_panel", x = 0, y = 0, image = "hud/auction_panel" },
    Caption("auction_title", "hud.auction.title", 8, 4, 396, 24, 18),
  }
  for n = 1, 4 do
    for _, child in ipairs({ AuctionSlot(n) }) do table.insert(window, child) end
  end
  for _, child in ipairs({
    Bitmap { name = "highestbid_frame", x = 444, y = 6, image = "hud/ico_bidframe_00" },
    Bitmap { name = "highestbid_mover", x = 452, y = 14, image = "menu/ico_mplayericon_d" },
    Caption("highestbid_caption", "hud.auction.highestbid", 410, 64, 124, 18, 13),
    Caption("highestbid_value", "", 410, 82, 124, 24, 20),
    Caption("nextbid_caption", "hud.auction.nextbid", 410, 106, 124, 18, 13),
    Caption("nextbid_value", "", 410, 124, 124, 24, 20),
  }) do table.insert(window, child) end
  return AuctionDialog(window)
end

-- The opener's bid pop-up: the amount as the game writes money ("$10K",
-- "$1.25M") between its steps of a million and of ten thousand; at the
-- left, apart from the bid and under its own caption, the district's price.
local function BidPopup()
  local step = function(delta) return function() OnAuctionButtonInitialBid(delta) end end
  return Window {
    name = "bidpopupdialog",
    x = kStripX, y = kStripY, w = kStripW, h = kStripH,
    Bitmap { name = "bidpopup_panel", x = 0, y = 0, image = "hud/auction_panel" },
    Caption("bidpopup_title", "hud.auction.opening", 0, 6, kStripW, 26, 20),
    Caption("auction_amount_caption", "hud.auction.price", 8, 66, 132, 18, 13),
    Caption("auction_amount", "", 8, 86, 132, 32, 18),
    SmallButton("btn_plusM", 174, 58, "#+1M", step(1000), "tip.bid.millionup"),
    SmallButton("btn_minusM", 174, 122, "#-1M", step(-1000), "tip.bid.milliondown"),
    SmallButton("btn_plusK", 228, 58, "#+10K", step(10), "tip.bid.thousandsup"),
    SmallButton("btn_minusK", 228, 122, "#-10K", step(-10), "tip.bid.thousandsdown"),
    Caption("bidpopup_value", "", 144, 86, 150, 32, 24),
    DialogButton("btn_start", 340, 80, "hud.auction.start", function() OnAuctionButtonStart() end),
    DialogButton("btn_return", 430, 80, "hud.auction.return", function() OnAuctionButtonReturn() end),
  }
end

-- The winner's pop-up lies over the ended auction's slots, which then show
-- only their closed looks; the title and the bids stay in view.
local function WinPopup()
  return Window {
    name = "auctionwindialog",
    x = kStripX + 4, y = kStripY + 28, w = 404, h = 124,
    Bitmap { name = "auctionwin_panel", x = 0, y = 0, image = "hud/auction_win_panel" },
    Caption("auctionwin_title", "hud.auction.won", 0, 6, 400, 24, 18),
    Bitmap { name = "auctionwin_playericon", x = 12, y = 34, image = "menu/ico_mplayericon_d" },
    Body("auctionwin_text", "", 60, 30, 332, 46),
    DialogButton("btn_auctionwin_ok", 165, 78, "common.ok.label", function() OnAuctionWinButtonOK() end),
  }
end

-- A notice: a panel with its title and text, the space's emblem beside the
-- text when it has one, and at its foot the word that a press anywhere
-- dismisses it.
local function Notice(kind, name, key, emblem)
  local notice = {
    name = name,
    x = 220, y = 160, w = 360, h = 240,
    Bitmap { name = name .. "_panel", x = 0, y = 0, image = "ui/dialog/notice" },
    Caption(name .. "_title", "notice." .. key .. ".title", 0, 20, 356, 30, 22),
  }
  if emblem then
    table.insert(notice, Bitmap { name = name .. "_emblem", x = 30, y = 80, image = emblem })
    table.insert(notice, Body(name .. "_text", "notice." .. key .. ".text", 114, 64, 216, 104))
  else
    table.insert(notice, Body(name .. "_text", "notice." .. key .. ".text", 30, 64, 296, 104))
  end
  table.insert(notice, Text {
    name = name .. "_dismiss",
    label = "notice.dismiss",
    x = 0, y = 190, w = 356, h = 22,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/default.mvec", 13, Color(87, 97, 94) },
  })
  return kind(notice)
end

local function ChanceNotice()
  return ChanceView {
    name = "chanceview",
    x = 220, y = 160, w = 360, h = 240,
    Window {
      name = "chancedialog",
      x = 0, y = 0, w = 360, h = 240,
      Bitmap { name = "chance_panel", x = 0, y = 0, image = "ui/dialog/notice" },
      Caption("chance_title", "notice.chance.title", 0, 20, 356, 30, 22),
      Body("chance_text", "notice.chance.text", 30, 60, 296, 100),
      DialogButton("btn_chance_ok", 141, 176, "common.ok.label", function() OnChanceButtonOK() end),
    },
    -- Under a drawn card's face, over the board: a press goes on.
    Text {
      name = "chance_prompt",
      label = "",
      x = 0, y = 200, w = 360, h = 28,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 18, Color(240, 252, 248) },
    },
  }
end

local function AchievementWindow()
  return AchievementPopup {
    name = "achievement_popup",
    x = 240, y = 130, w = 320, h = 290,
    Bitmap { name = "medal_frame", x = 50, y = 0, image = "ui/dialog/medal_frame" },
    -- Light on the shade; a long name takes a second line.
    Text { name = "player_name", label = "", x = 0, y = 216, w = 320, h = 44, flags = kHAlignCenter + kVAlignCenter,
           font = { "fonts/bold.mvec", 16, paper } },
    Text { name = "achievement_text", label = "", x = 0, y = 260, w = 320, h = 30,
           flags = kHAlignCenter + kVAlignCenter, font = { "fonts/bold.mvec", 22, paper } },
  }
end

local function QuestionDialog()
  return GenericDialog {
    name = "generic_dialog",
    x = 220, y = 200, w = 360, h = 200,
    Bitmap { name = "generic_panel", x = 0, y = 0, image = "ui/dialog/panel_s" },
    Caption("Txt_Dialog_Title", "", 0, 12, 356, 26, 20),
    Body("Txt_Dialog_Body", "", 20, 42, 316, 96),
    DialogButton("Btn_Dialog_Yes", 90, 142, "common.yes.label",
                 function() OnGenericDialogAffirmative() end),
    DialogButton("Btn_Dialog_No", 192, 142, "common.no.label", function() OnGenericDialogNegative() end),
  }
end

-- A small question panel of the window type kind: its picture and title,
-- then the children given; the buttons of a row stand along its foot,
-- each { name, label, command }.
local function SmallPanel(kind, name, x, y, prefix, title, children)
  local window = {
    name = name,
    x = x, y = y, w = 360, h = 200,
    Bitmap { name = prefix .. "_panel", x = 0, y = 0, image = "ui/dialog/panel_s" },
    Caption(prefix .. "_title", title, 0, 12, 356, 26, 20),
  }
  for _, child in ipairs(children) do table.insert(window, child) end
  return kind(window)
end

local function ButtonRow(children, buttons)
  for i, button in ipairs(buttons) do
    table.insert(children, DialogButton(button[1], 40 + (i - 1) * 101, 142, button[2], button[3]))
  end
  return children
end

local function ResignDialog()
  return SmallPanel(ConfirmDialog, "resigndialog", 220, 200, "resign", "resign.title", ButtonRow(
    { Body("resign_text", "resign.text", 20, 42, 316, 96) }, {
      { "resign_yes", "common.yes.label", function() OnConfirmBtnYes() end },
      { "resign_no", "common.no.label", function() OnConfirmBtnNo() end },
      { "resign_cancel", "common.cancel.label", function() OnConfirmBtnCancel() end },
    }))
end

local function IndustryTax()
  return SmallPanel(IndustryTaxView, "industrytaxview", 220, 180, "industrytax", "hud.industrytax.title", {
    Body("industrytax_text", "hud.industrytax.text", 20, 42, 316, 90),
    DialogButton("Btn_industrytax_pay", 30, 142, "pay.btn", function() OnIndustryTaxButton() end, true),
    DialogButton("Btn_industrytax_dodge", 186, 142, "hud.industrytax.dodge",
                 function() OnIndustryTaxButtonDodge() end, true),
  })
end

local function Intervention()
  return SmallPanel(InterventionDialog, "interventiondialog", 220, 180, "intervention", "hud.intervention.title",
    ButtonRow({
      Bitmap { name = "intervention_iconframe", x = 24, y = 44, image = "hud/ico_iconframe_01" },
      Bitmap { name = "intervention_icon", x = 28, y = 48, image = "menu/ico_mplayericon_d" },
      Caption("intervention_title", "", 84, 58, 250, 26, 20, kVAlignCenter),
    }, {
      { "btn_intervention_deal", "hud.intervention.deal", function() OnInterventionButtonDeal() end },
      { "btn_intervention_mortgage", "hud.intervention.mortgage", function() OnInterventionButtonMortgage() end },
      { "btn_intervention_done", "hud.intervention.done", function() OnInterventionButtonDone() end },
    }))
end

-- The jail view: the choice panel, and the two pictures it draws itself
-- (style tables of sprites) at its origin.
local function Jail()
  return JailView {
    name = "jailview",
    x = 220, y = 180, w = 360, h = 240,
    gotojail = { { image = "ui/dialog/gotojail", name = "gotojail_picture", x = 0, y = 0 } },
    justvisiting = { { image = "ui/dialog/justvisiting", name = "justvisiting_picture", x = 0, y = 0 } },
    SmallPanel(Window, "injail", 0, 0, "injail", "hud.jail.title", ButtonRow(
      { Body("injail_turnsleft_text", "", 20, 44, 316, 60) }, {
        { "Btn_injail_double", "hud.jail.double", function() OnInJailButtonDouble() end },
        { "Btn_injail_paybail", "hud.jail.paybail", function() OnInJailButtonPayBail() end },
        { "Btn_injail_usecard", "hud.jail.usecard", function() OnInJailButtonUseCard() end },
      })),
  }
end

-- The mortgage panel, shown while the districts to mortgage are picked on
-- the board (the player panels hidden): in the top right corner, above
-- every district and right of the upper banner's line.
local function Mortgage()
  return MortgageView {
    name = "mortgageview",
    x = 536, y = 4, w = 260, h = 146,
    Bitmap { name = "mortgage_panel", x = 0, y = 0, image = "ui/dialog/panel_mortgage" },
    Caption("mortgage_title", "hud.mortgage.title", 0, 8, 256, 26, 20),
    Caption("mortgage_money_caption", "hud.mortgage.money", 14, 40, 120, 22, 14, kVAlignCenter),
    Caption("mortgage_playermoney_text", "", 134, 40, 112, 22, 15, kVAlignCenter),
    Caption("mortgage_value_caption", "hud.mortgage.value", 14, 64, 120, 22, 14, kVAlignCenter),
    Caption("mortgage_value_text", "", 134, 64, 112, 22, 15, kVAlignCenter),
    DialogButton("Btn_mortgage_accept", 50, 96, "hud.mortgage.accept", function() OnMortgageButtonAccept() end),
    DialogButton("Btn_mortgage_cancel", 136, 96, "hud.mortgage.cancel", function() OnMortgageButtonCancel() end),
  }
end

local function NegativeBalance()
  return SmallPanel(NegativeBalanceDialog, "negativebalancedialog", 220, 180, "negativebalance", "hud.negbal.title",
    ButtonRow({ Body("negativebalance_text", "hud.negbal.text", 20, 42, 316, 90) }, {
      { "Btn_negativebalance_deal", "hud.negbal.deal", function() OnNegativeBalanceButtonDeal() end },
      { "Btn_negativebalance_mortgage", "hud.negbal.mortgage", function() OnNegativeBalanceButtonMortgage() end },
      { "Btn_negativebalance_bankruptcy", "hud.negbal.bankruptcy",
        function() OnNegativeBalanceButtonBankruptcy() end },
    }))
end

-- The normal build panel: a transparent window over the whole board, which
-- follows the mouse while a piece is placed. On the right, the level rows
-- (a button, the pieces left, the cost), the units, the total and the cash,
-- Buy and Cancel; beside a piece its turn and destroy buttons, and the merge
-- buttons beside built pieces (the panel moves them). The placement
-- functions are bound to the build panel opened last.
local kBuildPanelX = 592
local kBuildPanelY = 40
local kBuildRows = {
  { "Btn_Residential_Level1", "build_residentialamount_text", "build_residentialcost_text",
    "ui/icons/residential_1", "tip.build.residential1", function() OnBuildButtonResidential() end },
  { "Btn_Residential_Level2", "build_residentialdoubleamount_text", "build_residentialdoublecost_text",
    "ui/icons/residential_2", "tip.build.residential2", function() OnBuildButtonResidentialDouble() end },
  { "Btn_Residential_Level3", "build_residentialtoweramount_text", "build_residentialtowercost_text",
    "ui/icons/residential_3", "tip.build.residential3", function() OnBuildButtonResidentialTower() end },
  { "Btn_Industry_Level1", "build_industryamount_text", "build_industrycost_text",
    "ui/icons/industry_1", "tip.build.industry1", function() OnBuildButtonIndustry() end },
  { "Btn_Industry_Level2", "build_industrydoubleamount_text", "build_industrydoublecost_text",
    "ui/icons/industry_2", "tip.build.industry2", function() OnBuildButtonIndustryDouble() end },
  { "Btn_Industry_Level3", "build_industrytoweramount_text", "build_industrytowercost_text",
    "ui/icons/industry_3", "tip.build.industry3", function() OnBuildButtonIndustryTower() end },
}

-- A round 32 by 32 button beside a piece; its pictures "ui/icons/<look>_01"
-- to "_03".
local function PieceButton(name, look, tip, command)
  return KestraneButton {
    name = name,
    x = 0, y = 0, w = 32, h = 32,
    graphics = { "ui/icons/" .. look .. "_01", "ui/icons/" .. look .. "_02", "ui/icons/" .. look .. "_03" },
    command = command,
    tooltip = tip,
  }
end

local function BuildLevelRow(row, y)
  local button, amount, cost, icon, tip, command = unpack(kBuildRows[row])
  local x = kBuildPanelX
  return {
    -- The level's picture while its button is off.
    Bitmap { name = button .. "_picture", x = x + 19, y = y + 7, image = icon },
    KestraneButton {
      name = button,
      x = x + 12, y = y, w = 48, h = 48,
      graphics = { "ui/build/btn_level_01", "ui/build/btn_level_02", "ui/build/btn_level_03" },
      command = command,
      tooltip = tip, tooltip_x = x - 200, tooltip_y = y + 12,
      Bitmap { name = button .. "_icon", x = 7, y = 7, image = icon },
    },
    PanelText(amount, x + 68, y + 4, 120),
    PanelText(cost, x + 68, y + 24, 120),
  }
end

local function BuildNormalPanel()
  local x, y = kBuildPanelX, kBuildPanelY
  local panel = {
    name = "buildnormalview",
    x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "build_panel", x = x, y = y, image = "ui/build/panel_normal" },
    Caption("build_title", "build.title.normal", x, y + 8, 196, 26, 20),
  }
  for row = 1, 6 do
    for _, child in ipairs(BuildLevelRow(row, y + 40 + (row - 1) * 52)) do table.insert(panel, child) end
  end
  for _, child in ipairs({
    PanelText("build_left_caption", x + 12, y + 356, 110, "build.unitsleft"),
    PanelText("build_left_text", x + 130, y + 356, 56),
    PanelText("build_total_caption", x + 12, y + 376, 110, "build.unitstotal"),
    PanelText("build_total_text", x + 130, y + 376, 56),
    PanelText("build_totalcost_text", x + 12, y + 396, 176),
    PanelText("build_currentmoney_caption", x + 12, y + 416, 60, "build.cash"),
    PanelText("build_currentmoneyvalue_text", x + 76, y + 416, 112),
    SmallButton("Btn_Buy", x + 24, y + 438, "buy.btn", function() OnBuildButtonBuy() end, "tip.build.buy",
                x - 200, y + 438),
    SmallButton("Btn_Cancel", x + 124, y + 438, "common.cancel.label", function() OnBuildButtonCancel() end,
                "tip.build.cancel", x - 200, y + 438),
    PieceButton("Btn_RotateLeft", "rotate_left", "tip.build.rotateleft", function() OnBuildButtonRotateLeft() end),
    PieceButton("Btn_Destroy", "destroy", "tip.build.destroy", function() OnBuildButtonDestroy() end),
    PieceButton("Btn_RotateRight", "rotate_right", "tip.build.rotateright",
                function() OnBuildButtonRotateRight() end),
  }) do
    table.insert(panel, child)
  end
  for i = 1, 12 do
    local position = i - 1
    table.insert(panel, PieceButton("Btn_Merge" .. i, "merge", "tip.build.merge",
                                    function() OnBuildButtonMerge(position) end))
  end
  return BuildNormalView(panel)
end

-- The special, railroad, hazard, earthquake and planning-permission build
-- panels. Each build panel is a transparent window over the whole screen
-- (it follows the pointer over the board) with its paper at the right: a
-- title, its kind buttons with their texts, Buy and Cancel at the foot and
-- the three placement buttons, which the code moves beside the piece. A
-- kind's greyed-out window lies under its button, in the same place.
local kBuildPaperX = 592

local function BuildPaperPanel(kind, name, picture, title_name, title, children)
  local panel = {
    name = name,
    x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = name .. "_panel", x = kBuildPaperX, y = 60, image = "ui/build/" .. picture },
    Caption(title_name, title, kBuildPaperX, 72, 196, 26, 18),
  }
  for _, child in ipairs(children) do table.insert(panel, child) end
  return kind(panel)
end

-- The foot of a build panel at height y, then the placement buttons. Free
-- pieces are confirmed with "OK", not "Buy".
local function BuildPanelButtons(children, y, free)
  table.insert(children, SmallButton("Btn_Buy", kBuildPaperX + 40, y, free and "common.ok.label" or "buy.btn",
                                     function() OnBuildButtonBuy() end, free and "tip.build.free" or "tip.build.buy",
                                     kBuildPaperX - 200, y))
  table.insert(children, SmallButton("Btn_Cancel", kBuildPaperX + 116, y, "common.cancel.label",
                                     function() OnBuildButtonCancel() end, "tip.build.cancel", kBuildPaperX - 200, y))
  table.insert(children, PieceButton("Btn_RotateLeft", "rotate_left", "tip.build.rotateleft",
                                     function() OnBuildButtonRotateLeft() end))
  table.insert(children, PieceButton("Btn_Destroy", "destroy", "tip.build.destroy",
                                     function() OnBuildButtonDestroy() end))
  table.insert(children, PieceButton("Btn_RotateRight", "rotate_right", "tip.build.rotateright",
                                     function() OnBuildButtonRotateRight() end))
  return children
end

-- A kind's button at (x, y): its face with the kind's icon.
local function KindButton(name, x, y, icon, tip, command)
  return KestraneButton {
    name = name,
    x = x, y = y, w = 44, h = 44,
    graphics = { "ui/build/btn_kind_01", "ui/build/btn_kind_02", "ui/build/btn_kind_03" },
    command = command,
    tooltip = tip,
    Bitmap { name = name .. "_icon", x = 5, y = 5, image = "ui/icons/" .. icon },
  }
end

local function GreyedKind(name, x, y, icon)
  return Bitmap {
    name = name .. "_Disabled",
    x = x, y = y,
    image = "ui/build/btn_kind_04",
    Bitmap { name = name .. "_Disabled_icon", x = 5, y = 5, image = "ui/icons/" .. icon .. "_grey" },
  }
end

-- The line under a panel's kinds naming those that have no room on the
-- district, filled by the code.
local function NoRoomLine(y)
  return Text {
    name = "build_noroom_text",
    label = "",
    x = kBuildPaperX + 8, y = y, w = 188, h = 40,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/default.mvec", 13, ink },
  }
end

-- A left-aligned value text of a build panel, filled by the code.
local function BuildValue(name, x, y, w, size, bold)
  return Text {
    name = name,
    label = "",
    x = x, y = y, w = w, h = 20,
    flags = kVAlignCenter,
    font = { bold and "fonts/bold.mvec" or "fonts/default.mvec", size or 14, ink },
  }
end

-- The special panel: one row per kind (button, amount, cost), the turn's
-- total and the player's cash.
local function SpecialBuildPanel()
  local children = {}
  local rows = {
    { "Btn_Stadium", "stadium", "tip.build.stadium", "build_stadiumamount_text", "build_stadiumcost_text",
      function() OnBuildSpecialButtonStadium() end },
    { "Btn_Skyscraper", "skyscraper", "tip.build.skyscraper", "build_skyscamount_text", "build_skysccost_text",
      function() OnBuildSpecialButtonSkyscraper() end },
    { "Btn_KestraneTower", "kestranetower", "tip.build.kestranetower", "build_kesttwramount_text",
      "build_kesttwrcost_text", function() OnBuildSpecialButtonKestraneTower() end },
  }
  for i, row in ipairs(rows) do
    local y = 110 + (i - 1) * 60
    -- The kind's picture while its button is off: the panel lists every
    -- kind, with its count and cost, whether it may be built or not.
    table.insert(children, GreyedKind(row[1], kBuildPaperX + 14, y, row[2]))
    table.insert(children, KindButton(row[1], kBuildPaperX + 14, y, row[2], row[3], row[6]))
    table.insert(children, BuildValue(row[4], kBuildPaperX + 66, y + 2, 120, 15, true))
    table.insert(children, BuildValue(row[5], kBuildPaperX + 66, y + 22, 120, 13))
  end
  table.insert(children, BuildValue("build_totalcost_text", kBuildPaperX + 14, 296, 176, 15, true))
  table.insert(children, Caption("build_currentmoney_caption", "ui.player.cash", kBuildPaperX + 14, 322, 80, 20, 13,
                                 kVAlignCenter))
  table.insert(children, BuildValue("build_currentmoneyvalue_text", kBuildPaperX + 96, 322, 94, 15, true))
  return BuildPaperPanel(BuildSpecialView, "buildspecialview", "panel_special", "buildspecial_title",
                         "build.special.title", BuildPanelButtons(children, 352))
end

-- The railroad count, shown while a district for a railroad is chosen.
local function RailroadCountPanel()
  return BuildRailroadView {
    name = "buildrailroadview",
    x = 604, y = 60, w = 184, h = 84,
    Bitmap { name = "buildrailroad_panel", x = 0, y = 0, image = "ui/build/panel_railroad" },
    Caption("buildrailroad_title", "build.railroad.left", 8, 8, 164, 24, 15),
    Bitmap { name = "buildrailroad_icon", x = 40, y = 38, image = "hud/ico_railrd_02" },
    BuildValue("buildrailroad_nbrailroads", 74, 40, 80, 18, true),
  }
end

-- The hazard dialog: the sewage plant and the prison side by side, the
-- chosen kind's name and the count left.
local function HazardBuildPanel()
  local children = {
    GreyedKind("Btn_Sewage", kBuildPaperX + 40, 114, "sewageplant"),
    GreyedKind("Btn_Prison", kBuildPaperX + 112, 114, "prison"),
    KindButton("Btn_Sewage", kBuildPaperX + 40, 114, "sewageplant", "tip.build.sewageplant",
               function() OnBuildHazardButtonSewage() end),
    KindButton("Btn_Prison", kBuildPaperX + 112, 114, "prison", "tip.build.prison",
               function() OnBuildHazardButtonPrison() end),
    Caption("buildhazard_buildingtext", "", kBuildPaperX + 4, 172, 192, 22, 15),
    Caption("buildhazardamount_text", "", kBuildPaperX + 4, 198, 192, 22, 15),
  }
  return BuildPaperPanel(BuildHazardDialog, "buildsewagedialog", "panel_hazard", "buildhazard_title", "",
                         BuildPanelButtons(children, 236))
end

-- The earthquake panel: the four hazard kinds in two rows, each with the
-- count left beside it.
local function EarthquakePanel()
  local children = {}
  local kinds = {
    { "Btn_PowerPlant", "powerstation", "tip.build.powerstation", "buildhazard_txt_pwrplant_params",
      function() OnEarthquakeButtonPowerPlant() end },
    { "Btn_Sewage", "sewageplant", "tip.build.sewageplant", "buildhazard_txt_sewage_params",
      function() OnEarthquakeButtonSewage() end },
    { "Btn_Prison", "prison", "tip.build.prison", "buildhazard_txt_prison_params",
      function() OnEarthquakeButtonPrison() end },
    { "Btn_Waste", "rubbishdump", "tip.build.rubbishdump", "buildhazard_txt_rubbish_params",
      function() OnEarthquakeButtonWaste() end },
  }
  local places = { { 14, 110 }, { 108, 110 }, { 14, 174 }, { 108, 174 } }
  for i, kind in ipairs(kinds) do
    local x, y = kBuildPaperX + places[i][1], places[i][2]
    table.insert(children, GreyedKind(kind[1], x, y, kind[2]))
    table.insert(children, KindButton(kind[1], x, y, kind[2], kind[3], kind[5]))
    table.insert(children, BuildValue(kind[4], x + 48, y + 12, 40, 15, true))
  end
  table.insert(children, NoRoomLine(222))
  return BuildPaperPanel(EarthquakeView, "earthquakeview", "panel_earthquake", "earthquake_title",
                         "build.earthquake.title", BuildPanelButtons(children, 266))
end

-- The planning-permission panel: the four bonus kinds, then the four
-- hazards, each family with the offered kind's name and count. A permission
-- offers one kind of each family, so a family's kinds share one place and
-- the offered one stands there whichever it is.
local function PlanningPermissionPanel()
  local children = {}
  local families = {
    { 104, "build.planning.bonus", "build_bonusdesc_text", "build_bonusamount_text", {
      { "Btn_School", "school", "tip.build.school", function() OnPlanningPermissionButtonSchool() end },
      { "Btn_WindFarm", "windfarm", "tip.build.windfarm", function() OnPlanningPermissionButtonWindFarm() end },
      { "Btn_WaterTower", "watertower", "tip.build.watertower",
        function() OnPlanningPermissionButtonWaterTower() end },
      { "Btn_Park", "park", "tip.build.park", function() OnPlanningPermissionButtonPark() end },
    } },
    { 244, "build.planning.hazard", "build_hazarddesc_text", "build_hazardamount_text", {
      { "Btn_PowerStation", "powerstation", "tip.build.powerstation",
        function() OnPlanningPermissionButtonPowerStation() end },
      { "Btn_SewagePlant", "sewageplant", "tip.build.sewageplant",
        function() OnPlanningPermissionButtonSewagePlant() end },
      { "Btn_Prison", "prison", "tip.build.prison", function() OnPlanningPermissionButtonPrison() end },
      { "Btn_RubbishDump", "rubbishdump", "tip.build.rubbishdump",
        function() OnPlanningPermissionButtonRubbishDump() end },
    } },
  }
  for _, family in ipairs(families) do
    local top = family[1]
    table.insert(children, Caption(family[3] .. "_caption", family[2], kBuildPaperX + 8, top, 188, 20, 14))
    for _, kind in ipairs(family[5]) do
      table.insert(children, GreyedKind(kind[1], kBuildPaperX + 14, top + 24, kind[2]))
      table.insert(children, KindButton(kind[1], kBuildPaperX + 14, top + 24, kind[2], kind[3], kind[4]))
    end
    table.insert(children, BuildValue(family[3], kBuildPaperX + 66, top + 24, 124, 14))
    table.insert(children, BuildValue(family[4], kBuildPaperX + 66, top + 46, 124, 15, true))
  end
  table.insert(children, NoRoomLine(316))
  return BuildPaperPanel(PlanningPermissionView, "planningpermissionview", "panel_planning", "planning_title",
                         "build.planning.title", BuildPanelButtons(children, 360, true))
end

MakeDialog {
  name = "KestraneGameDlg",
  -- The white table under the board. Full-size and opaque, it makes the
  -- dialog hide the screens below, so every frame paints the whole screen
  -- and nothing of a closed dialog stays on it; one colour, it is a fill.
  Bitmap { name = "table", x = 0, y = 0, w = 800, h = 600, fill = Color(255, 255, 255) },
  GameWindow {
    name = "KestraneGameWindow",
    x = 0, y = 0, w = 800, h = 600,
    sprites = BoardBackground(),
    HintWindow(),
    PlayerPanels(),
    ActionBar(),
    DealScreen(),
    BuildNormalPanel(),
    SpecialBuildPanel(),
    RailroadCountPanel(),
    HazardBuildPanel(),
    EarthquakePanel(),
    PlanningPermissionPanel(),
    AdvisorPanel(),
    Banner("upper_text", 90),
    Banner("lower_text", 470),
    Banner("player_turn_text", 280),
    SelectCancel(),
    Jail(),
    IndustryTax(),
    Intervention(),
    Mortgage(),
    NegativeBalance(),
    Notice(GoDialog, "godialog", "go"),
    Notice(FreeParkingDialog, "freeparkingdialog", "freeparking"),
    Notice(GoToJailDialog, "gotojaildialog", "gotojail", "ui/dialog/notice_gotojail"),
    Notice(JustVisitingDialog, "justvisitingdialog", "justvisiting", "ui/dialog/notice_justvisiting"),
    ChanceNotice(),
    AuctionWindow(),
    BidPopup(),
    WinPopup(),
    DistrictCardLayout(),
    ChanceCardWindow(),
    HistoryLogDialog(),
    -- Every question lies above all the windows before it, the district
    -- card among them.
    Bitmap { name = "modal_background", x = 0, y = 0, image = "ui/common/shade", alpha = true, w = 800, h = 600, stretch = true },
    QuestionDialog(),
    ResignDialog(),
    AchievementWindow(),
    Fade("fade"),
    Fade("over_fade"),
    Banner("paused_text", 280, "hud.paused"),
    -- A save that went wrong, above the action bar, between the advisor's
    -- places at the bottom left and right, clear of its arrows.
    Text {
      name = "save_notice",
      label = "",
      x = 260, y = 500, w = 340, h = 44,
      flags = kHAlignCenter + kVAlignCenter,
      font = { "fonts/bold.mvec", 15, Color(240, 252, 248) },
    },
  },
}
