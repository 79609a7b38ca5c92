-- The menus, opened with DoModal('scripts/menus.lua') by the main loop and
-- by a game screen that leaves: the modal "KestraneMenusDlg" holding the
-- MenuRoot, whose direct children are the screens with their fixed names
-- and the shared tooltip. Every screen hides itself once built; the root
-- then shows the results (a game has just ended) or the main menu.
--
-- A game is played by closing the menus and opening the game screen: after
-- "Continue", an accepted load and a rematch. The game screen returns here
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
    MenuButton("btn.continue", "menu.main.continue", 320, 160, function()
      OnMainMenuButtonContinue()
      StartGame()
    end, "tip.menu.continue"),
    -- The set-up screen is still to come: a new game is four computer
    -- players until then.
    MenuButton("btn.new", "menu.main.new", 320, 210, function()
      if NewComputerGame and NewComputerGame() then StartGame() end
    end, "tip.menu.new"),
    MenuButton("btn.load", "menu.main.load", 320, 260, function() OnMainMenuButtonLoad() end, "tip.menu.load"),
    MenuButton("btn.rules", "menu.main.rules", 320, 310, function() OnMainMenuButtonRules() end, "tip.menu.rules"),
    MenuButton("btn.options", "menu.main.options", 320, 360, function() OnMainMenuButtonOptions() end,
               "tip.menu.options"),
    Bitmap {
      name = "game_saved", x = 250, y = 100, image = "ui/menu/saved_notice",
      Text {
        name = "game_saved_text", label = "menu.main.saved",
        x = 0, y = 0, w = 300, h = 44,
        flags = kHAlignCenter + kVAlignCenter,
        font = { MenuBold, 16, Color(240, 252, 248) },
      },
    },
  })
end

local function LoadMenuScreen()
  return Build(LoadMenu, { name = "loadmenu", x = 0, y = 0, w = 800, h = 600 },
    MenuText("load.title", "menu.load.title", 200, 20, 400, 40, 26),
    SlotRows(80, function(i) OnLoadMenuBtnSaveSlot(i) end, function(i) OnLoadMenuButtonDelete(i) end),
    MenuButton("btn.back", "menu.load.back", 320, 500, function() OnLoadMenuButtonCancel() end))
end

-- The token buttons of the new-profile panel and of the drop-down.
local function TokenButtons(format, x, y, command)
  local letters = { "d", "v", "t", "p", "k", "h" }
  local buttons = { BeginGroup() }
  for t = 1, 6 do
    local token = t - 1
    table.insert(buttons, Button {
      name = string.format(format, t),
      x = x + (t - 1) * 46, y = y, w = 44, h = 44,
      type = kRadio,
      graphics = { "menu/ico_avatar_" .. letters[t], "menu/ico_avatar_" .. letters[t], "menu/ico_avatar_" .. letters[t] },
      command = function() command(token) end,
    })
  end
  return buttons
end

local function NameField(mode, y)
  return TextEdit {
    name = mode .. "_profile_name", label = "",
    x = 250, y = y, w = 300, h = 30,
    length = 16, clearinitial = true,
    flags = kVAlignCenter,
    font = { MenuBold, 18, MenuInk },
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
    NameField(0, 60),
    TokenButtons("0_token_btn_%d", 162, 120, function(t) OnPlayerProfileBtnToken(t, false) end),
    Text {
      name = "profile_tutorial", label = "",
      x = 60, y = 190, w = 480, h = 100,
      flags = kHAlignCenter,
      font = { MenuPlain, 15, MenuInk },
    },
    MenuButton("0_accept_btn", "menu.profile.accept", 220, 330, function() OnPlayerProfileBtnAccept() end))
  local existingPanel = Build(Window, { name = "Panel_1", x = 0, y = 0, w = 800, h = 500 },
    MenuText("profile.title", "menu.profile.title", 200, 20, 400, 40, 26),
    NameField(1, 70),
    ProfileStats(),
    AchievementIcons(),
    MenuButton("btn.choosetoken", "menu.profile.token", 130, 310, function() OnPlayerProfileBtnChooseToken() end),
    MenuButton("btn.reset", "menu.profile.reset", 130, 360, function() OnPlayerProfileBtnReset() end),
    MenuButton("btn.delete", "menu.profile.delete", 130, 410, function() OnPlayerProfileBtnDelete() end),
    MenuButton("1_accept_btn", "menu.profile.accept", 430, 410, function()
      if not PlayerCheckNameDuplicated() then OnPlayerProfileBtnAccept() end
    end),
    Build(Window, { name = "favored_token_popup", x = 130, y = 250, w = 290, h = 60 },
      Bitmap { name = "dropdown", x = 0, y = 0, image = "ui/menu/dropdown" },
      TokenButtons("token_choice_%d", 6, 8, function(t) OnPlayerProfileBtnToken(t, true) end)))
  return Build(PlayerProfileMenu, { name = "playerprofilemenu", x = 0, y = 0, w = 800, h = 600 },
    existingPanel,
    newPanel,
    Bitmap { name = "mover_icon", x = 640, y = 16, image = "menu/ico_lplayericon_d" },
    MenuButton("btn.cancel", "menu.profile.cancel", 600, 520, function() OnPlayerProfileBtnCancel() end))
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
    MenuText("player" .. k .. "_name", "", 96, y + 10, 180, 26, 15),
    MenuText("player" .. k .. "_networth", "", 96, y + 40, 200, 24, 14, kVAlignCenter, MenuPlain),
    Bitmap { name = string.format("fx_new%02d", k), x = 620, y = y + 6, image = "ui/menu/fx_new" },
    MenuText(string.format("txt_achievement%02d", k), "", 660, y + 16, 120, 40, 13, kHAlignCenter + kVAlignCenter),
  }
  for _, icon in ipairs(DistrictIcons(k, 330, y + 14)) do table.insert(row, icon) end
  return row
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
    Bitmap { name = "biggest.profitable.img", x = 650, y = 451, image = "menu/ico_brown" },
    MenuButton("btn.done", "menu.results.done", 230, 520, function() OnDone() end),
    MenuButton("btn.rematch", "menu.results.rematch", 410, 520, function()
      if OnRematch() then StartGame() end
    end, "tip.results.rematch"))
end

local function ConfirmScreen(name, mode, title, acceptCaption, onAccept, onCancel)
  return Build(LoadSaveConfirmMenu, { name = name, mode = mode, x = 0, y = 0, w = 800, h = 600 },
    ConfirmContents(title, acceptCaption, onAccept, onCancel))
end

MakeDialog {
  name = "KestraneMenusDlg",
  MenuRoot {
    name = "menuroot",
    x = 0, y = 0, w = 800, h = 600,
    Backdrop(),
    MainMenuScreen(),
    LoadMenuScreen(),
    PlayerProfileScreen(),
    RulesScreen(),
    OptionsScreen(),
    ResultsScreen(),
    ConfirmScreen("loadconfirmmenu", 0, "menu.confirm.load.title", "menu.confirm.accept", function()
      if OnLoadConfirmAccept() then StartGame() end
    end, function() OnLoadConfirmCancel() end),
    -- Built after the load confirmation: the delete handlers act on it.
    ConfirmScreen("loaddeleteconfirmmenu", 2, "menu.confirm.delete.title", "menu.confirm.delete",
                  function() OnLoadDeleteAccept() end, function() OnLoadDeleteConfirmCancel() end),
    MenuTooltip(),
  },
}
