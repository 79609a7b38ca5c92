-- The menus, opened with DoModal('scripts/menus.lua') by the main loop and
-- by a game screen that leaves: the modal "KestraneMenusDlg" holding the
-- MenuRoot, whose direct children are the shared tooltip (behind them)
-- and the screens with their fixed names. Every screen hides itself once built; the root
-- then shows the results (a game has just ended) or the main menu.
--
-- A game is played by closing the menus and opening the game screen: after
-- "Continue" (when slot 1 holds a game), an accepted load and a rematch. The game screen returns here
-- when it leaves, or at once when it has no game to play.
ReadFile("scripts/menu_widgets.lua")

local function StartGame()
  DoPopModal("KestraneMenusDlg")
  DoModal("scripts/kestrane_game.lua")
end

local function Backdrop()
  return Bitmap { name = "background", x = 0, y = 0, image = "ui/menu/background" }
end

local function MainMenuScreen()
  return Build(MainMenu, { name = "mainmenu", x = 0, y = 0, w = 800, h = 600 }, {
    Bitmap { name = "logo", x = 220, y = 40, image = "ui/menu/logo" },
    Text {
      name = "logo_title", label = "windowtitle",
      x = 220, y = 44, w = 360, h = 58,
      flags = kHAlignCenter + kVAlignCenter,
      font = { MenuBold, 44, MenuPaper },
    },
    MenuButton("btn.continue", "menu.main.continue", 320, 160, function()
      -- Nothing to continue: the main menu says so and stays.
      if OnMainMenuButtonContinue() then StartGame() end
    end, "tip.menu.continue"),
    MenuButton("btn.new", "menu.main.new", 320, 210, function() OnMainMenuButtonNew() end, "tip.menu.new"),
    MenuButton("btn.load", "menu.main.load", 320, 260, function() OnMainMenuButtonLoad() end, "tip.menu.load"),
    MenuButton("btn.rules", "menu.main.rules", 320, 310, function() OnMainMenuButtonRules() end, "tip.menu.rules"),
    MenuButton("btn.options", "menu.main.options", 320, 360, function() OnMainMenuButtonOptions() end,
               "tip.menu.options"),
    -- Below the buttons, clear of the title.
    Bitmap {
      name = "game_saved", x = 250, y = 420, image = "ui/menu/saved_notice",
      Text {
        name = "game_saved_text", label = "menu.main.saved",
        x = 0, y = 0, w = 300, h = 44,
        flags = kHAlignCenter + kVAlignCenter,
        font = { MenuBold, 16, Color(240, 252, 248) },
      },
    },
    -- For the whole run when the data folder could not be made.
    MenuText("txt.nodatafolder", "menu.main.nodatafolder", 40, 520, 720, 44, 15),
  })
end

local function LoadMenuScreen()
  return Build(LoadMenu, { name = "loadmenu", x = 0, y = 0, w = 800, h = 600 },
    MenuText("load.title", "menu.load.title", 200, 20, 400, 40, 26),
    SlotRows(80, function(i) OnLoadMenuBtnSaveSlot(i) end, function(i) OnLoadMenuButtonDelete(i) end),
    MenuButton("btn.back", "menu.load.back", 320, 500, function() OnLoadMenuButtonCancel() end))
end

-- The token buttons of the new-profile panel (the 56 x 56 avatars) and of
-- the drop-downs (the 40 x 40 token icons, in 44-pixel slots).
local kTokenLetters = { "d", "v", "t", "p", "k", "h" }

local function TokenButtons(format, x, y, command, large)
  local picture = large and "menu/ico_avatar_" or "menu/ico_mplayericon_"
  local step = large and 58 or 46
  local size = large and 56 or 40
  if not large then
    x = x + 2
    y = y + 2
  end
  local buttons = { BeginGroup() }
  for t = 1, 6 do
    local token = t - 1
    local image = picture .. kTokenLetters[t]
    -- The avatars stay on screen: the chosen one shows on its ringed plate.
    local chosen = image
    if large then chosen = image .. "_on" end
    table.insert(buttons, Button {
      name = string.format(format, t),
      x = x + (t - 1) * step, y = y, w = size, h = size,
      type = kRadio,
      graphics = { image, chosen, image, chosen },
      command = function() command(token) end,
    })
  end
  return buttons
end

-- A name to type, in its box (the text starts inside the frame).
local function NameField(mode, x, y)
  return {
    Bitmap { name = mode .. "_profile_name_box", x = x, y = y, image = "ui/menu/name_field" },
    TextEdit {
      name = mode .. "_profile_name", label = "",
      x = x + 6, y = y, w = 288, h = 30,
      length = 16, clearinitial = true,
      flags = kVAlignCenter,
      font = { MenuBold, 18, MenuInk },
    },
  }
end

local function ProfileStats()
  local names = { "profile_stats_wins", "profile_stats_losses", "profile_stats_ties", "profile_stats_game_played",
                  "profile_stats_time_played", "profile_stats_highest_cash", "profile_stats_total_salary" }
  local texts = {}
  for i, name in ipairs(names) do
    table.insert(texts, MenuText(name, "", 130, 110 + i * 24, 260, 22, 14, kVAlignCenter, MenuPlain))
  end
  return texts
end

local function AchievementIcons()
  local icons = { MenuText("achievements.title", "menu.profile.achievements", 430, 120, 260, 24, 15) }
  local number = 0
  for row = 0, 3 do
    for column = 0, 4 do
      number = number + 1
      table.insert(icons, Bitmap {
        name = "icon_ach" .. number,
        x = 430 + column * 52, y = 150 + row * 52,
        image = string.format("ui/menu/achievements/ach%02d", number),
      })
    end
  end
  return icons
end

local function PlayerProfileScreen()
  local newPanel = Build(Window, { name = "Panel_0", x = 100, y = 80, w = 600, h = 400 },
    MenuText("new.title", "menu.profile.newtitle", 100, 0, 400, 40, 26),
    NameField(0, 150, 60),
    TokenButtons("0_token_btn_%d", 127, 116, function(t) OnPlayerProfileBtnToken(t, false) end, true),
    Text {
      name = "profile_tutorial", label = "",
      -- Room above Accept for a word on the stored profiles before the
      -- tutorial's three lines.
      x = 60, y = 190, w = 480, h = 130,
      flags = kHAlignCenter,
      font = { MenuPlain, 15, MenuInk },
    },
    MenuButton("0_accept_btn", "menu.profile.accept", 220, 330, function() OnPlayerProfileBtnAccept() end))
  local existingPanel = Build(Window, { name = "Panel_1", x = 0, y = 0, w = 800, h = 500 },
    MenuText("profile.title", "menu.profile.title", 200, 20, 400, 40, 26),
    NameField(1, 250, 70),
    ProfileStats(),
    AchievementIcons(),
    MenuButton("btn.choosetoken", "menu.profile.token", 130, 310, function() OnPlayerProfileBtnChooseToken() end),
    MenuButton("btn.reset", "menu.profile.reset", 130, 360, function() OnPlayerProfileBtnReset() end),
    MenuButton("btn.delete", "menu.profile.delete", 130, 410, function() OnPlayerProfileBtnDelete() end),
    MenuButton("1_accept_btn", "menu.profile.accept", 430, 410, function() OnPlayerProfileBtnAccept() end),
    Build(Window, { name = "favored_token_popup", x = 130, y = 250, w = 290, h = 60 },
      Bitmap { name = "dropdown", x = 0, y = 0, image = "ui/menu/dropdown" },
      TokenButtons("token_choice_%d", 6, 8, function(t) OnPlayerProfileBtnToken(t, true) end)))
  return Build(PlayerProfileMenu, { name = "playerprofilemenu", x = 0, y = 0, w = 800, h = 600 },
    existingPanel,
    newPanel,
    Bitmap { name = "mover_icon", x = 640, y = 16, image = "menu/ico_lplayericon_d" },
    -- Why Accept did not go on.
    MenuText("profile_problem", "", 60, 458, 680, 52, 15),
    MenuButton("btn.cancel", "menu.profile.cancel", 600, 520, function() OnPlayerProfileBtnCancel() end))
end

-- The set-up screen: four player rows (each in its panel; the fourth row's
-- panel hides when the third row is empty), the game length, the advice
-- choice and the start button. The rows' profile lists and token choosers
-- are built last so that they draw over the rows below them.
local kRowTop = 60
local kRowHeight = 100

local function SetupRow(row)
  local y = kRowTop + (row - 1) * kRowHeight
  local panel = {
    Bitmap { name = "row_card_" .. row, x = 0, y = 0, image = "ui/menu/row" },
    MenuText("player" .. row .. "_caption", "menu.setup.player" .. row, 10, 4, 130, 30, 17, kVAlignCenter),
  }
  local kinds = { "menu.setup.human", "menu.setup.computer", "menu.setup.none" }
  for kind = 0, 2 do
    -- A loop variable is one variable for every pass: each command keeps
    -- its own copy.
    local t = kind
    -- Each caption clear of the next tick box.
    for _, w in ipairs(MenuRadio(string.format("player%d_type_selector_%d", row, t), kinds[t + 1], 10 + t * 124, 38,
                                 function() OnSetupChoosePlayerType(row, t) end, t == 0)) do
      table.insert(panel, w)
    end
  end
  -- The profile selector with its arrow, the token icon (a click opens the
  -- token chooser) and the profile viewer.
  local selector = {
    MenuText("player" .. row .. "_static_profname", "menu.setup.profile", 336, 4, 212, 24, 14, kVAlignCenter),
    Button {
      name = "btn_profileselector_" .. row, x = 336, y = 30, w = 212, h = 30,
      graphics = { "menu/btn_profileselector_01", "menu/btn_profileselector_01", "menu/btn_profileselector_01" },
      command = function() OnSetupChooseProfile(row) end,
    },
    MenuText("player" .. row .. "_profile_name", "", 344, 30, 170, 30, 15, kVAlignCenter),
    Bitmap { name = "player" .. row .. "_selector_arrow", x = 521, y = 33, image = "ui/common/arrow_down_01" },
    Button {
      name = "btn_dropdown_" .. row, x = 518, y = 30, w = 30, h = 30,
      command = function() OnSetupChooseProfile(row) end,
    },
    Bitmap { name = "player" .. row .. "_icon", x = 551, y = 22, image = "menu/ico_mplayericon_d" },
    Button {
      name = "player" .. row .. "_changeprofile", x = 551, y = 22, w = 40, h = 40,
      tooltip = "menu.setup.token",
      command = function() OnSetupChooseAvatar(row) end,
    },
    MenuButton("player" .. row .. "_viewprofile", "menu.setup.view", 594, 22, function() OnSetupViewProfile(row) end),
  }
  for _, w in ipairs(selector) do table.insert(panel, w) end
  return Build(Window, { name = "gamesetup_player" .. row .. "_panel", x = 20, y = y, w = 760, h = 80 }, panel)
end

-- A row's profile list: six entries with their disabled texts, the slider
-- and the scroll buttons; the fourth row's opens upwards.
local function ProfileList(row)
  local y = kRowTop + (row - 1) * kRowHeight + 70
  if row == 4 then y = y - 250 end
  local list = { Bitmap { name = "list_panel", x = 0, y = 0, image = "ui/menu/setup_list" } }
  for entry = 0, 5 do
    local e = entry
    local name = string.format("player%d_profile%d", row, e)
    table.insert(list, Button {
      name = name, x = 4, y = 8 + e * 32, w = 220, h = 30,
      graphics = { "menu/btn_profileselector_01", "menu/btn_profileselector_01", "menu/btn_profileselector_01" },
      command = function() OnSetupSetProfile(row, e) end,
      MenuText("label", "", 0, 0, 200, 30, 15),
    })
    table.insert(list, MenuText(name .. "_disabled", "", 14, 8 + e * 32, 200, 30, 15, kVAlignCenter, MenuPlain))
  end
  table.insert(list, ArrowButton("upbutton_" .. row, "up", 224, 4, function() OnSetupScrollProfile(row, -1) end))
  table.insert(list, Slider {
    name = "profile_slider", x = 228, y = 28, w = 16, h = 150,
    sliderimage = "interface/slider_thumb", sliderrollimage = "interface/slider_thumb_over",
    railtop = "interface/slider_rail_top", railmid = "interface/slider_rail_mid", railbot = "interface/slider_rail_bot",
  })
  table.insert(list, ArrowButton("downbutton_" .. row, "down", 224, 182, function() OnSetupScrollProfile(row, 1) end))
  return Build(ProfileSelectionDropDown, { name = "profilechooser_" .. row, x = 356, y = y, w = 250, h = 210 }, list)
end

local function TokenChooser(row)
  local y = kRowTop + (row - 1) * kRowHeight + 70
  if row == 4 then y = y - 130 end
  local chooser = { Bitmap { name = "dropdown", x = 0, y = 0, image = "ui/menu/dropdown" } }
  for column = 1, 6 do
    local c = column
    local x = 6 + (c - 1) * 46
    local letter = kTokenLetters[c]
    table.insert(chooser, Bitmap { name = string.format("underbutton_%d_%d", row, c), x = x, y = 8,
                                   image = "menu/ico_token_taken" })
    table.insert(chooser, Button {
      name = string.format("token_btn_%d_%d", row, c), x = x + 2, y = 10, w = 40, h = 40,
      graphics = { "menu/ico_mplayericon_" .. letter, "menu/ico_mplayericon_" .. letter, "menu/ico_mplayericon_" .. letter },
      command = function() OnSetupSetAvatar(row, c) end,
    })
    table.insert(chooser, Bitmap { name = string.format("taken_%d_%d", row, c), x = x, y = 8 })
  end
  return Build(AvatarSelectionDropDown, { name = "avatarchooser_" .. row, x = 470, y = y, w = 290, h = 60 }, chooser)
end

local function SetupScreen()
  local rows = {}
  for row = 1, 4 do table.insert(rows, SetupRow(row)) end
  local choices = { MenuText("setup.length", "menu.setup.length", 20, 470, 200, 24, 15, kVAlignCenter) }
  for length = 0, 4 do
    local n = length
    for _, w in ipairs(MenuRadio("gamelength_" .. n, "menu.setup.length" .. n, 20 + n * 150, 496,
                                 function() OnSetupSetGameLength(n) end, n == 0)) do
      table.insert(choices, w)
    end
  end
  table.insert(choices, MenuText("setup.advice", "menu.setup.advice", 20, 540, 100, 32, 15, kVAlignCenter))
  for _, w in ipairs(MenuRadio("advice_on", "menu.setup.on", 120, 540, function() OnSetupAdvice(true) end, true)) do
    table.insert(choices, w)
  end
  for _, w in ipairs(MenuRadio("advice_off", "menu.setup.off", 250, 540, function() OnSetupAdvice(false) end)) do
    table.insert(choices, w)
  end
  local drops = {}
  for row = 1, 4 do
    table.insert(drops, ProfileList(row))
    table.insert(drops, TokenChooser(row))
  end
  return Build(SetupMenu, { name = "setupmenu", x = 0, y = 0, w = 800, h = 600 },
    MenuText("setup.title", "menu.setup.title", 200, 4, 400, 36, 26),
    MenuText("start_why", "", 100, 38, 600, 20, 14, kHAlignCenter + kVAlignCenter, MenuPlain),
    rows,
    choices,
    MenuButton("btn.back", "menu.setup.back", 420, 540, function() OnSetupReturnToMenu() end),
    -- Not to be taken for Start: greyed; the line under the title says why.
    Button {
      name = "start_disabled", x = 600, y = 540, w = 160, h = 40,
      graphics = { "interface/button_disabled", "interface/button_disabled", "interface/button_disabled" },
      Text {
        name = "label", label = "menu.setup.start",
        x = 0, y = 0, w = 160, h = 40,
        flags = kHAlignCenter + kVAlignCenter,
        font = { MenuPlain, 16, Color(154, 160, 157) },
      },
    },
    MenuButton("start", "menu.setup.start", 600, 540, function()
      if OnSetupStartGame() then StartGame() end
    end),
    drops)
end

-- The computer profile editor: name, favourite token, the seven traits, the
-- four strategy combos (listed last to first so that an open panel draws
-- over the combos below it) and the statistics.
local kTraits = { { "vengeful", "Vengeful" }, { "fairplayer", "FairPlayer" }, { "stingy", "Stingy" },
                  { "gambler", "Gambler" }, { "schemer", "Schemer" }, { "bigshot", "BigShot" },
                  { "eager", "Eager" } }
local kCombos = { { "wealth", "Wealth" }, { "planning", "Planning" }, { "bargainer", "Bargainer" },
                  { "expansion", "Expansion" } }

local function TraitRows()
  local rows = { MenuText("personality_text", "menu.cpu.personality", 40, 120, 200, 26, 17, kVAlignCenter) }
  for i, trait in ipairs(kTraits) do
    local y = 150 + (i - 1) * 38
    local handler = "OnComputerProfileBtn" .. trait[2]
    table.insert(rows, Button {
      name = trait[1] .. "_btn", x = 40, y = y, w = 32, h = 32,
      type = kToggle,
      graphics = { "interface/toggle_up", "interface/toggle_down", "interface/toggle_over", "interface/toggle_over_on" },
      command = function() _G[handler]() end,
    })
    table.insert(rows, Bitmap { name = trait[1] .. "_static", x = 40, y = y, image = "menu/trait_mark" })
    table.insert(rows, MenuText(trait[1] .. "_text", "menu.cpu." .. trait[1], 80, y, 180, 32, 15, kVAlignCenter))
  end
  return rows
end

local function StrategyCombo(index)
  local combo = kCombos[index]
  local y = 150 + (index - 1) * 70
  local edit = "On" .. combo[2] .. "ComboBtnEdit"
  local choices = { Bitmap { name = "panel_back", x = 0, y = 0, image = "menu/combo_panel" } }
  for c = 1, 3 do
    local choice = c - 1
    table.insert(choices, Button {
      name = "choice" .. c .. "_text", x = 0, y = 2 + (c - 1) * 32, w = 200, h = 32,
      command = function() OnStrategyComboBtnChoice(choice) end,
      MenuText("label", "", 0, 0, 180, 24, 14, kVAlignCenter, MenuPlain),
    })
  end
  return {
    MenuText(combo[1] .. "_text", "menu.cpu." .. combo[1], 300, y, 200, 24, 15, kVAlignCenter),
    Build(Window, { name = combo[1] .. "_combo", x = 300, y = y + 24, w = 200, h = 130 },
      Bitmap { name = "combo_box", x = 0, y = 0, image = "menu/combo_box" },
      Bitmap { name = "combo_arrow", x = 170, y = 0, image = "menu/combo_arrow" },
      Bitmap { name = "combo_arrow_disabled", x = 170, y = 0, image = "menu/combo_arrow_disabled" },
      Build(StrategyDropDown, { name = "StrategyDropDown", x = 0, y = 0, w = 200, h = 130 },
        MenuText("selected_text", "", 10, 0, 160, 30, 15, kVAlignCenter),
        Button { name = "edit_btn", x = 0, y = 0, w = 200, h = 30, command = function() _G[edit]() end },
        Build(Window, { name = "panel", x = 0, y = 30, w = 200, h = 100 }, choices))),
  }
end

local function ComputerProfileScreen()
  local combos = {}
  for index = 4, 1, -1 do
    for _, w in ipairs(StrategyCombo(index)) do table.insert(combos, w) end
  end
  return Build(ComputerProfileMenu, { name = "computerprofilemenu", x = 0, y = 0, w = 800, h = 600 },
    MenuText("cpu.title", "menu.cpu.title", 200, 10, 400, 40, 26),
    Bitmap { name = "profile_name_box", x = 250, y = 60, image = "ui/menu/name_field" },
    TextEdit {
      name = "profile_name", label = "",
      x = 256, y = 60, w = 288, h = 30,
      length = 16, clearinitial = true,
      flags = kVAlignCenter,
      font = { MenuBold, 18, MenuInk },
    },
    Bitmap { name = "mover_icon", x = 640, y = 40, image = "menu/ico_lplayericon_d" },
    MenuButton("btn.choosetoken", "menu.cpu.token", 592, 110, function() OnComputerProfileBtnChooseToken() end),
    -- Why Accept did not go on; before the combos, whose open lists draw over it.
    MenuText("profile_problem", "", 40, 470, 720, 60, 15),
    TraitRows(),
    combos,
    MenuText("profile_stats", "", 560, 200, 230, 180, 14, 0, MenuPlain),
    MenuText("readonly_cache", "menu.cpu.readonly", 40, 430, 460, 30, 15, kVAlignCenter, MenuPlain),
    Button {
      name = "accept_static", x = 40, y = 540, w = 160, h = 40,
      graphics = { "interface/button_up", "interface/button_up", "interface/button_up" },
      MenuText("label", "menu.cpu.accept", 0, 0, 160, 40, 16, kHAlignCenter + kVAlignCenter, MenuPlain),
    },
    MenuButton("accept_btn", "menu.cpu.accept", 40, 540, function() OnComputerProfileBtnAccept() end),
    MenuButton("cancel_btn", "menu.cpu.cancel", 220, 540, function() OnComputerProfileBtnReturn(true) end),
    MenuButton("return_btn", "menu.cpu.return", 220, 540, function() OnComputerProfileBtnReturn(false) end),
    MenuButton("delete_btn", "menu.cpu.delete", 420, 540, function() OnComputerProfileBtnDelete() end),
    MenuButton("reset_btn", "menu.cpu.reset", 600, 540, function() OnComputerProfileBtnReset() end),
    Build(AvatarSelectionDropDown, { name = "favored_token_popup", x = 480, y = 150, w = 290, h = 60 },
      Bitmap { name = "dropdown", x = 0, y = 0, image = "ui/menu/dropdown" },
      TokenButtons("cpu_token_%d", 6, 8, function(t) OnComputerProfileBtnToken(t) end)))
end

local function RulesScreen()
  return Build(RulesMenu, RulesContents({ name = "rulesmenu", x = 0, y = 0, w = 800, h = 600 }),
    MenuButton("btn.return", "menu.rules.back", 320, 540, function() Return() end))
end

local function OptionsScreen()
  return Build(OptionsMenu, { name = "optionsmenu", x = 0, y = 0, w = 800, h = 600 },
    OptionsContents(false),
    MenuButton("btn.save", "menu.options.save", 230, 480, function() OnSave() end),
    MenuButton("btn.cancel", "menu.options.cancel", 410, 480, function() OnOptionsCancel() end))
end

-- One row of the results: seat plate and name, avatar, net worth,
-- districts and the new-achievement mark.
local function ResultRow(k)
  local y = 80 + (k - 1) * 82
  local row = {
    Bitmap { name = "card_shadow_" .. k, x = 20, y = y, image = "ui/menu/row" },
    Bitmap { name = "avatar_" .. k, x = 30, y = y + 6, image = "menu/ico_avatar_d" },
    Bitmap { name = "player_color_" .. k, x = 96, y = y + 10, image = "menu/ico_playername_01" },
    MenuText("player" .. k .. "_name", "", 104, y + 10, 164, 26, 15),
    MenuText("player" .. k .. "_networth", "", 96, y + 40, 200, 24, 14, kVAlignCenter, MenuPlain),
    Bitmap { name = string.format("fx_new%02d", k), x = 620, y = y + 6, image = "ui/menu/fx_new" },
    MenuText(string.format("txt_achievement%02d", k), "", 660, y + 16, 120, 40, 13, kHAlignCenter + kVAlignCenter),
  }
  for _, icon in ipairs(DistrictIcons(k, 330, y + 14)) do table.insert(row, icon) end
  return row
end

-- The pop-up of an achievement still queued from the game, over its shade;
-- both hidden until a notification comes.
local function AchievementWindow()
  return {
    Bitmap { name = "modal_background", x = 0, y = 0, w = 800, h = 600, fill = Color(0, 0, 0, 128) },
    AchievementPopup {
      name = "achievement_popup",
      x = 240, y = 130, w = 320, h = 290,
      Bitmap { name = "medal_frame", x = 50, y = 0, image = "ui/dialog/medal_frame" },
      -- Light on the shade; a long name takes a second line.
      Text { name = "player_name", label = "", x = 0, y = 216, w = 320, h = 44, flags = kHAlignCenter + kVAlignCenter,
             font = { MenuBold, 16, MenuPaper } },
      Text { name = "achievement_text", label = "", x = 0, y = 260, w = 320, h = 30,
             flags = kHAlignCenter + kVAlignCenter, font = { MenuBold, 22, MenuPaper } },
    },
  }
end

local function ResultsScreen()
  local rows = {}
  for k = 1, 4 do
    for _, window in ipairs(ResultRow(k)) do table.insert(rows, window) end
  end
  return Build(ResultsMenu, { name = "resultsmenu", x = 0, y = 0, w = 800, h = 600 },
    MenuText("results.title", "menu.results.title", 200, 20, 400, 40, 26),
    rows,
    MenuText("txt.playtime", "", 40, 420, 340, 24, 15, kVAlignCenter),
    MenuText("biggest.rent", "", 40, 448, 340, 24, 15, kVAlignCenter),
    MenuText("biggest.investor", "", 420, 420, 340, 24, 15, kVAlignCenter),
    MenuText("biggest.profitable", "", 420, 448, 220, 24, 15, kVAlignCenter),
    -- The two notices may show together: one line each above the buttons.
    MenuText("txt.hiscore.notstored", "result.hiscore.notstored", 40, 474, 720, 22, 15),
    Bitmap { name = "biggest.profitable.img", x = 650, y = 451, image = "menu/ico_brown" },
    MenuText("results.notice", "", 40, 496, 720, 22, 15),
    MenuButton("btn.done", "menu.results.done", 140, 520, function() OnDone() end),
    MenuButton("btn.rematch", "menu.results.rematch", 320, 520, function()
      if OnRematch() then StartGame() end
    end, "tip.results.rematch"),
    MenuButton("btn.hiscores", "menu.results.hiscores", 500, 520, function() DoModal("scripts/hiscores.lua") end),
    AchievementWindow())
end

local function ConfirmScreen(name, mode, title, acceptCaption, onAccept, onCancel, extra)
  return Build(LoadSaveConfirmMenu, { name = name, mode = mode, x = 0, y = 0, w = 800, h = 600 },
    ConfirmContents(title, acceptCaption, onAccept, onCancel), extra or {})
end

MakeDialog {
  name = "KestraneMenusDlg",
  MenuRoot {
    name = "menuroot",
    x = 0, y = 0, w = 800, h = 600,
    Backdrop(),
    MenuTooltip(),
    MainMenuScreen(),
    LoadMenuScreen(),
    SetupScreen(),
    PlayerProfileScreen(),
    ComputerProfileScreen(),
    RulesScreen(),
    OptionsScreen(),
    ResultsScreen(),
    ConfirmScreen("loadconfirmmenu", 0, "menu.confirm.load.title", "menu.confirm.accept", function()
      if OnLoadConfirmAccept() then StartGame() end
    end, function() OnLoadConfirmCancel() end),
    -- Built after the load confirmation: the delete handlers act on it.
    ConfirmScreen("loaddeleteconfirmmenu", 2, "menu.confirm.delete.title", "menu.confirm.delete",
                  function() OnLoadDeleteAccept() end, function() OnLoadDeleteConfirmCancel() end,
                  MenuText("confirm.slot", "", 100, 440, 600, 50, 17)),
  },
}
