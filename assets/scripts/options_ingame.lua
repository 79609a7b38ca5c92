-- The options over the running game: the OptionsMenu with "ingame" set,
-- shown from its creation, closing its dialog on save or cancel.
ReadFile("scripts/menu_widgets.lua")

MakeDialog {
  name = "OptionsDlg",
  Build(OptionsMenu, { name = "optionsmenu", ingame = true, x = 0, y = 0, w = 800, h = 600 },
    Bitmap { name = "background", x = 0, y = 0, image = "ui/menu/background" },
    OptionsContents(true),
    MenuButton("btn.save", "menu.options.save", 230, 480, function() OnSave() end),
    MenuButton("btn.cancel", "menu.options.cancel", 410, 480, function() OnOptionsCancel() end)),
}
