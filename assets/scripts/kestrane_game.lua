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

-- The action bar along the bottom: the strip "topbar" and one button per
-- action, each calling its script function. The build button has five
-- looks (plain, and with 0 to 3 trade units) in one slot; under them lie
-- the disabled looks, which the bar shows for the current level whatever
-- the button's state. The railroad's disabled look lies under its button.
local kActionSlot = 78

local function ActionLabel(label, color)
  return Text {
    name = "label",
    label = label,
    x = 0, y = 0, w = 74, h = 38,
    flags = kHAlignCenter + kVAlignCenter,
    font = { "fonts/bold.mvec", 13, color or ink },
  }
end

local function ActionButton(name, slot, label, command, badge)
  return Button {
    name = name,
    x = 6 + slot * kActionSlot, y = 10, w = 74, h = 40,
    graphics = { "hud/btn_action_01", "hud/btn_action_02", "hud/btn_action_03" },
    command = command,
    ActionLabel(label),
    badge and Bitmap { name = name .. "_units", x = 23, y = 29, image = badge } or nil,
  }
end

local function DisabledLook(name, slot, label, badge)
  return Bitmap {
    name = name,
    x = 6 + slot * kActionSlot, y = 10,
    image = "hud/btn_action_04",
    ActionLabel(label, Color(154, 160, 157)),
    badge and Bitmap { name = name .. "_units", x = 23, y = 29, image = badge } or nil,
  }
end

local function ActionBar()
  local build = function() OnActionBarButtonBuild() end
  return ActionBarView {
    name = "actionbarview",
    x = 0, y = 544, w = 800, h = 56,
    Bitmap { name = "topbar", x = 0, y = 0, image = "hud/actionbar" },
    DisabledLook("actionbar_build_disabled", 6, "ui.action.build"),
    DisabledLook("Btn_ActionBar_Build_TU1_disabled", 6, "ui.action.build", "hud/ico_tradeunit_1_disabled"),
    DisabledLook("Btn_ActionBar_Build_TU2_disabled", 6, "ui.action.build", "hud/ico_tradeunit_2_disabled"),
    DisabledLook("Btn_ActionBar_Build_TU3_disabled", 6, "ui.action.build", "hud/ico_tradeunit_3_disabled"),
    DisabledLook("Btn_ActionBar_RailRoad_disabled", 3, "ui.action.railroad"),
    ActionButton("Btn_ActionBar_Bankrupt", 0, "ui.action.bankrupt", function() OnActionBarButtonBankrupt() end),
    ActionButton("Btn_ActionBar_Hazard", 1, "ui.action.hazard", function() OnActionBarButtonClearHazard() end),
    ActionButton("Btn_ActionBar_Mortgage", 2, "ui.action.mortgage", function() OnActionBarButtonMortgage() end),
    ActionButton("Btn_ActionBar_Railroad", 3, "ui.action.railroad", function() OnActionBarButtonRailroad() end),
    ActionButton("Btn_ActionBar_Deal", 4, "ui.action.deal", function() OnActionBarButtonDeal() end),
    ActionButton("Btn_ActionBar_DiceRoll", 5, "ui.action.dice", function() OnActionBarButtonDiceRoll() end),
    ActionButton("Btn_ActionBar_Build", 6, "ui.action.build", build),
    ActionButton("Btn_ActionBar_Build_TU0", 6, "ui.action.build", build, "hud/ico_tradeunit_0"),
    ActionButton("Btn_ActionBar_Build_TU1", 6, "ui.action.build", build, "hud/ico_tradeunit_1"),
    ActionButton("Btn_ActionBar_Build_TU2", 6, "ui.action.build", build, "hud/ico_tradeunit_2"),
    ActionButton("Btn_ActionBar_Build_TU3", 6, "ui.action.build", build, "hud/ico_tradeunit_3"),
    ActionButton("Btn_ActionBar_BuildSpecial", 7, "ui.action.special", function() OnActionBarButtonBuildSpecial() end),
    ActionButton("Btn_ActionBar_Done", 8, "ui.action.done", function() OnActionBarButtonDone() end),
    ActionButton("Btn_ActionBar_EndIntervention", 9, "ui.action.endintervention",
                 function() OnActionBarButtonEndIntervention() end),
  }
end

-- A player's panel (seat 0 to 3) at a corner: name plate, token in its
-- frame, cash and net worth, the card icons, the district icons by
-- district id, the last throw under the panel, the taxi and intervention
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

local function SmallButton(name, x, y, label, command)
  return Button {
    name = name,
    x = x, y = y, w = 44, h = 24,
    graphics = { "hud/btn_small_01", "hud/btn_small_02", "hud/btn_small_03" },
    command = command,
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
    Bitmap { name = "player_name_panel", x = 56, y = 5, image = "hud/ico_playername_0" .. (seat + 1) },
    PanelText("player_name_text", 62, 7, 84),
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
    table.insert(children, Bitmap { name = icon[1], x = 42 + i * 15, y = 68, image = icon[2] })
  end
  for i, name in ipairs(kDistrictIcons) do
    table.insert(children, Bitmap { name = name, x = 2 + i * 8, y = 88, image = "hud/ico_" .. kDistrictPictures[i] })
  end
  table.insert(children, Bitmap { name = "inactive_marker", x = 0, y = 0, image = "hud/player_inactive" })
  table.insert(children, PlayerPanel { name = "player_panel_bg_btn", x = 0, y = 0, w = 200, h = 104 })
  table.insert(children, SmallButton("btn_taxi", 152, 64, "ui.player.taxi", function() OnButtonTaxi(seat) end))
  table.insert(children, SmallButton("btn_intervention", 152, 4, ""))
  return PlayerView(children)
end

local function PlayerPanels()
  return Window {
    name = "playerpanels",
    x = 0, y = 0, w = 800, h = 600,
    PlayerPanelWindow(0, 4, 4),
    PlayerPanelWindow(1, 596, 4),
    PlayerPanelWindow(2, 4, 144),
    PlayerPanelWindow(3, 596, 144),
  }
end

-- The deal screen over the board's lower half: two side panels (left
-- first: the code takes the first DealDialog built as the left side), and
-- between them each side's turn arrow, offer panel and buttons, and the
-- result page. A side panel shows the player, five item slots (each remove
-- button inside its filled-slot picture, so that it shows only over an
-- item), the cash in millions and tens of thousands with its step buttons,
-- the deal's value and the item picker over the slots. Script numbers: the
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
  return {
    Bitmap { name = "img_add_item_" .. slot, x = 32, y = y, image = "ui/deal/slot_empty" },
    Bitmap {
      name = "btn_tradeitem_" .. slot,
      x = 32, y = y, image = "ui/deal/slot_filled",
      Bitmap { name = "ico_card_" .. slot, x = 4, y = 2, image = "hud/ico_brown" },
      DealText("card_name_text_" .. slot, 24, 0, 90, 26),
      DealText("card_value_text_" .. slot, 112, 0, 64, 26, "", kHAlignRight + kVAlignCenter),
      DealRoundButton("btn_remove_" .. slot, 179, 4, "btn_remove", function() OnAddItemButton(side, 2, slot) end),
    },
    DealRoundButton("btn_add_item_" .. slot, 6, y + 2, "btn_add", function() OnAddItemButton(side, 0, slot) end),
  }
end

local function DealPickerIcon(side, icon, x, y)
  local picture, caption
  if icon < 22 then
    picture = "hud/ico_" .. kDistrictPictures[icon + 1]
    caption = tostring(icon + 1)
  else
    picture = kPickerCards[icon - 21]
    caption = ""
  end
  return Button {
    name = "ico_pop_card_" .. icon,
    x = x, y = y,
    graphics = { "ui/deal/pick_01", "ui/deal/pick_02", "ui/deal/pick_03" },
    command = function() OnAddItemButton(side, 7, icon) end,
    Bitmap { name = "picture", x = 4, y = 4, image = picture },
    DealText("label", 12, 6, 16, 18, caption, kHAlignCenter + kVAlignCenter, 11),
  }
end

local function DealPicker(side)
  local picker = {
    name = "pop_deal_panel",
    x = 8, y = 60, image = "ui/deal/picker",
    DealText("pick_caption", 10, 4, 180, 20, "hud.deal.pick"),
    DealRoundButton("btn_pick_cancel", 220, 5, "btn_remove", function() OnAddItemButton(side, 1, 0) end),
  }
  -- Seven icons a row, four rows.
  for row = 0, 3 do
    for column = 0, 6 do
      table.insert(picker, DealPickerIcon(side, row * 7 + column, 8 + column * 33, 26 + row * 33))
    end
  end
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
    DealText("cash_dollar", 76, 204, 10, 22, "#$"),
    DealText("cash_million_text", 84, 204, 30, 22, "0", kHAlignRight + kVAlignCenter),
    DealText("cash_point", 114, 204, 6, 22, "."),
    DealText("cash_thousands_text", 120, 204, 20, 22, "00"),
    DealText("cash_unit", 140, 204, 12, 22, "#M"),
    DealRoundButton("btn_UpDown_Deal_2", 154, 198, "btn_up", function() OnAddItemButton(side, 5, 0) end),
    DealRoundButton("btn_UpDown_Deal_3", 154, 216, "btn_down", function() OnAddItemButton(side, 6, 0) end),
    DealText("deal_total_caption", 180, 192, 76, 16, "hud.deal.total", kHAlignRight + kVAlignCenter),
    DealText("result_deal_value_text", 180, 210, 76, 18, "", kHAlignRight + kVAlignCenter),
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
-- 400 by 380 frame of the buy and rent pop-ups in the middle of the
-- screen, its texts and buttons relative to it; the sprite panels (never
-- drawn) at the corners.
BuyView_Static_Panel = { x = 200, y = 110 }
BuyView_Text_Tittle = { x = -200, y = -270 }
BuyView_Text_Advice = { x = 200, y = 60 }
BuyView_Text_Cost = { x = 200, y = 200 }
BuyView_Text_CostValue = { x = 300, y = 200 }
BuyView_RentDodgeCard = { x = 140, y = 48 }
BuyView_GridOffset_Btn = { kXInit = 220, kYInit = 250, kXSpace = 0, kYSpace = 52 }
RentView_GridOffset_name = { kXInit = 290, kYInit = 150, kXSpace = 0, kYSpace = 24 }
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
BuildButtonStyle = {
  font = { "fonts/bold.mvec", 16, { 51, 63, 59, 255 } },
  graphics = { "ui/buttons/popup_01", "ui/buttons/popup_02", "ui/buttons/popup_03", "ui/buttons/popup_04" },
}
RentDodgeButtonStyle = {
  font = { "fonts/bold.mvec", 16, { 51, 63, 59, 255 } },
  graphics = { "ui/buttons/rentdodge_01", "ui/buttons/rentdodge_02", "ui/buttons/rentdodge_03",
               "ui/buttons/rentdodge_04" },
}
PanelTitle = { "fonts/bold.mvec", 22, { 51, 63, 59, 255 } }
PanelTitleData = { "fonts/default.mvec", 15, { 51, 63, 59, 255 } }
PanelValueData = { "fonts/bold.mvec", 15, { 51, 63, 59, 255 } }
PlayerPanelName = { "fonts/bold.mvec", 16, { 51, 63, 59, 255 } }

MakeDialog {
  name = "KestraneGameDlg",
  GameWindow {
    name = "KestraneGameWindow",
    x = 0, y = 0, w = 800, h = 600,
    sprites = BoardBackground(),
    PlayerPanels(),
    ActionBar(),
    DealScreen(),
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
