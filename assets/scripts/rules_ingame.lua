-- The rules over the running game: the RulesMenu with "ingame" set, open
-- on the first page, closing its dialog on return.
ReadFile("scripts/menu_widgets.lua")

MakeDialog {
  name = "RulesDlg",
  Build(RulesMenu, RulesContents({ name = "rulesmenu", ingame = true, x = 0, y = 0, w = 800, h = 600 }),
    MenuButton("btn.return", "menu.rules.back", 320, 540, function() Return() end)),
}
