-- Pieces shared by the menu layouts ("scripts/menus.lua", the in-game save,
-- overwrite, options and rules dialogs): texts, buttons with captions and
-- tooltips, the save-slot rows and the player panels of a game summary.
-- Each layout runs it with ReadFile before building its windows.

MenuInk = Color(51, 63, 59)
MenuPaper = Color(255, 250, 235)
MenuMutedInk = Color(87, 97, 94)
MenuBold = "fonts/bold.mvec"
MenuPlain = "fonts/default.mvec"

-- The game's button and tooltip types once the shell registers them; the
-- engine's plain ones otherwise.
local ButtonType = KestraneButton or Button
local TooltipType = Tooltip or Window

function MenuText(name, label, x, y, w, h, size, flags, font)
  return Text {
    name = name, label = label or "",
    x = x, y = y, w = w, h = h,
    flags = flags or (kHAlignCenter + kVAlignCenter),
    font = { font or MenuBold, size or 16, MenuInk },
  }
end

-- A push button with a centred caption; tip: a string-table label, shown
-- at (tipX, tipY), by default right of the button. The point is where the
-- hint's text begins on the screen (see MenuTooltip): x and y count from
-- the screen's corner only for a button whose parents lie there.
function MenuButton(name, caption, x, y, command, tip, w, h, tipX, tipY)
  w = w or 160
  h = h or 40
  return ButtonType {
    name = name,
    x = x, y = y, w = w, h = h,
    graphics = { "interface/button_up", "interface/button_down", "interface/button_over" },
    tooltip = tip,
    tooltip_x = tipX or (x + w + 8), tooltip_y = tipY or (y + (h - 18) / 2),
    command = command,
    MenuText("label", caption, 0, 0, w, h, 16),
  }
end

-- A scroll arrow: the shared 24 x 24 arrow pictures; direction "up" or "down".
function ArrowButton(name, direction, x, y, command)
  return ButtonType {
    name = name,
    x = x, y = y, w = 24, h = 24,
    graphics = { "ui/common/arrow_" .. direction .. "_01", "ui/common/arrow_" .. direction .. "_02",
                 "ui/common/arrow_" .. direction .. "_03" },
    command = command,
  }
end

-- A window of the type: the properties of props with the children of each
-- list after it (lists of windows, or single windows), in order.
function Build(make, props, ...)
  for i = 1, arg.n do
    local part = arg[i]
    if type(part) == "table" then
      for _, child in ipairs(part) do table.insert(props, child) end
    else
      table.insert(props, part)
    end
  end
  return make(props)
end

-- A choice of a radio pair: the tick box and its caption beside it; the
-- first of a pair begins its group.
function MenuRadio(name, caption, x, y, command, first)
  local choice = {}
  if first then table.insert(choice, BeginGroup()) end
  table.insert(choice, Button {
    name = name,
    x = x, y = y, w = 32, h = 32,
    type = kRadio,
    graphics = { "interface/toggle_up", "interface/toggle_down", "interface/toggle_over", "interface/toggle_over_on" },
    command = command,
  })
  table.insert(choice, MenuText(name .. ".caption", caption, x + 38, y, 110, 32, 15, kVAlignCenter))
  return choice
end

function MenuSlider(name, x, y, w)
  return Slider {
    name = name,
    x = x, y = y, w = w, h = 20,
    sliderimage = "interface/slider_thumb", sliderrollimage = "interface/slider_thumb_over",
    railtop = "interface/slider_rail_top", railmid = "interface/slider_rail_mid",
    railbot = "interface/slider_rail_bot",
  }
end

-- The hint the menu buttons share, as the game screen's: the screen's size
-- with its text at the middle, so that the point a button gives is where
-- the text begins. It must come before the windows it serves, behind
-- them: shown, it would otherwise take the pointer from the button.
function MenuTooltip()
  return TooltipType {
    name = "tooltip",
    x = 0, y = 0, w = 800, h = 600,
    Text {
      name = "tooltip_text", label = "",
      x = 400, y = 300, w = 320, h = 20,
      -- Light on the menus' grey.
      font = { MenuPlain, 14, MenuPaper },
    },
  }
end

-- The five save-slot rows, from y; onSlot(i) and onDelete(i) get the slot
-- index 0 to 4.
function SlotRows(y, onSlot, onDelete)
  local rows = {}
  for n = 1, 5 do
    local top = y + (n - 1) * 82
    local index = n - 1
    table.insert(rows, Bitmap { name = string.format("img.saveslot.0%d", n), x = 100, y = top, image = "ui/menu/slot_empty" })
    table.insert(rows, Button {
      name = string.format("btn.saveslot.0%d", n),
      x = 100, y = top, w = 520, h = 76,
      graphics = { "ui/menu/slot_card", "ui/menu/slot_card", "ui/menu/slot_card" },
      command = function() onSlot(index) end,
    })
    table.insert(rows, MenuText(string.format("saveslot.0%d.id", n), "", 110, top + 18, 40, 40, 28))
    table.insert(rows, Text {
      name = string.format("saveslot.0%d.names", n), label = "",
      x = 160, y = top + 15, w = 200, h = 48,
      flags = kVAlignCenter, padding = -3,
      font = { MenuBold, 14, MenuInk },
    })
    table.insert(rows, MenuText(string.format("saveslot.0%d.time", n), "", 380, top + 12, 220, 24, 13, kVAlignCenter, MenuPlain))
    table.insert(rows, MenuText(string.format("saveslot.0%d.saved", n), "", 380, top + 40, 220, 24, 13, kVAlignCenter, MenuPlain))
    -- Its hint below it: beside it lies the screen's edge.
    table.insert(rows, MenuButton(string.format("btn.delete.0%d", n), "menu.slot.delete", 630, top + 18,
                                  function() onDelete(index) end, "tip.slot.delete", nil, nil, 630, top + 62))
  end
  return rows
end

local kGroups = { {"brown", 2}, {"azure", 3}, {"pink", 3}, {"orange", 3},
                  {"red", 3}, {"yellow", 3}, {"green", 3}, {"blue", 2} }

-- The 22 district icons of panel k, laid out by colour group in two rows.
function DistrictIcons(k, x, y)
  local icons = {}
  for g, group in ipairs(kGroups) do
    local row = 0
    if g > 4 then row = 1 end
    for number = 1, group[2] do
      local column = (g - 1 - row * 4) * 3 + number - 1
      table.insert(icons, Bitmap {
        name = string.format("ico_%s_%02d_p%d", group[1], number, k),
        x = x + column * 15, y = y + row * 20,
        image = "menu/ico_" .. group[1],
      })
    end
  end
  return icons
end


-- Panel k of a saved-game summary, a card at (x, y): seat plate with the
-- name, avatar, cash, net worth and the districts owned.
function SummaryPanel(k, x, y)
  local panel = {
    Bitmap { name = "card_shadow_" .. k, x = x, y = y, image = "ui/menu/card_shadow" },
    Bitmap { name = "player_color_" .. k, x = x - 2, y = y + 8, image = "menu/ico_playername_01" },
    MenuText("playername_" .. k, "", x, y + 8, 176, 26, 15),
    Bitmap { name = "avatar_" .. k, x = x + 60, y = y + 42, image = "menu/ico_avatar_d" },
    MenuText("cash_" .. k, "", x + 4, y + 104, 168, 22, 13, kHAlignCenter + kVAlignCenter, MenuPlain),
    MenuText("networth_" .. k, "", x + 4, y + 128, 168, 22, 13, kHAlignCenter + kVAlignCenter, MenuPlain),
  }
  for _, icon in ipairs(DistrictIcons(k, x + 2, y + 170)) do table.insert(panel, icon) end
  return panel
end

-- The title, the four panels and the two buttons of a confirmation.
function ConfirmContents(title, acceptCaption, onAccept, onCancel)
  local contents = { MenuText("confirm.title", title, 100, 50, 600, 40, 26) }
  for k = 1, 4 do
    for _, window in ipairs(SummaryPanel(k, 22 + (k - 1) * 192, 110)) do table.insert(contents, window) end
  end
  table.insert(contents, MenuButton("btn.accept", acceptCaption, 230, 510, onAccept))
  table.insert(contents, MenuButton("btn.cancel", "menu.confirm.cancel", 410, 510, onCancel))
  return contents
end

-- A question about a save slot over the running game, in the dialog of
-- that name: the summary of the slot chosen with SetConfirmSlot, read aside
-- and shown at once (mode 1 saving over it, 2 deleting it), the text line
-- of that name, and accept or back to the slots; either closes the dialog.
function SlotQuestionDialog(dialog, mode, title, acceptCaption, lineName, onAccept)
  MakeDialog {
    name = dialog,
    Build(LoadSaveConfirmMenu, { name = "slotquestion", mode = mode, ingame = true, x = 0, y = 0, w = 800, h = 600 },
      Bitmap { name = "background", x = 0, y = 0, image = "ui/menu/background" },
      ConfirmContents(title, acceptCaption, function()
        DoPopModal(dialog)
        onAccept()
      end, function() DoPopModal(dialog) end),
      MenuText(lineName, "", 100, 440, 600, 50, 17)),
  }
end

-- The rules page, its scroll controls and the six topic buttons, added to
-- props; the page starts on the first topic.
function RulesContents(props)
  table.insert(props, MenuText("rules.title", "menu.rules.title", 200, 20, 400, 40, 26))
  for t = 1, 6 do
    local page = "rules.page" .. t
    table.insert(props, MenuButton("rules_btn_" .. t, "menu.rules.topic" .. t, 30, 80 + (t - 1) * 56, function()
      SetLabel("rules.text", GetString(page))
      OnRulesTopicBtn()
    end))
  end
  table.insert(props, Text {
    name = "rules.text", label = "rules.page1",
    x = 220, y = 80, w = 500, h = 420,
    font = { MenuPlain, 17, MenuInk },
  })
  table.insert(props, ArrowButton("btn_arrowup", "up", 743, 90, function() ScrollUp() end))
  table.insert(props, Slider {
    name = "rules.slider",
    x = 745, y = 120, w = 20, h = 340,
    sliderimage = "interface/slider_thumb", sliderrollimage = "interface/slider_thumb_over",
    railtop = "interface/slider_rail_top", railmid = "interface/slider_rail_mid",
    railbot = "interface/slider_rail_bot",
  })
  table.insert(props, ArrowButton("btn_arrowdown", "down", 743, 466, function() ScrollDown() end))
  return props
end

-- The display choice, the volumes and, in the game, the advisor choice.
function OptionsContents(inGame)
  local contents = { MenuText("options.title", "menu.options.title", 200, 40, 400, 40, 26),
                     MenuText("options.display", "menu.options.display", 180, 120, 180, 32, 16, kVAlignCenter) }
  for _, w in ipairs(MenuRadio("fullscreen.yes", "menu.options.fullscreen", 380, 120,
                               function() OnFullScreen(true) end, true)) do table.insert(contents, w) end
  for _, w in ipairs(MenuRadio("fullscreen.no", "menu.options.window", 540, 120,
                               function() OnFullScreen(false) end, false)) do table.insert(contents, w) end
  table.insert(contents, MenuText("options.music", "menu.options.music", 180, 200, 180, 32, 16, kVAlignCenter))
  table.insert(contents, MenuSlider("mus.slider", 380, 206, 260))
  table.insert(contents, MenuText("options.sound", "menu.options.sound", 180, 260, 180, 32, 16, kVAlignCenter))
  table.insert(contents, MenuSlider("sfx.slider", 380, 266, 260))
  if inGame then
    table.insert(contents, MenuText("options.advice", "menu.options.advice", 180, 330, 180, 32, 16, kVAlignCenter))
    for _, w in ipairs(MenuRadio("advice.yes", "menu.options.on", 380, 330, nil, true)) do table.insert(contents, w) end
    for _, w in ipairs(MenuRadio("advice.no", "menu.options.off", 540, 330, nil, false)) do table.insert(contents, w) end
  end
  return contents
end
