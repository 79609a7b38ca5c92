-- The rules over the running game: the RulesMenu with "ingame" set, open
-- on the first page, closing its dialog on return. Its own background
-- hides the pause menu below, which would show through the rules text.
ReadFile("scripts/menu_widgets.lua")

MakeDialog {
  name = "RulesDlg",
  Build(RulesMenu, RulesContents({ name = "rulesmenu", ingame = true, x = 0, y = 0, w = 800, h = 600,
                                   Bitmap { name = "background", x = 0, y = 0, image = "ui/menu/background" } }),
    MenuButton("btn.return", "menu.rules.back", 320, 540, function() Return() end)),
}
