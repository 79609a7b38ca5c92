-- The cross-promotion window's test layout (not shipped): eight description
-- and button pairs, the site button, two logos and the centre texts. Each
-- button opens its game's page; the window fills itself from its file and
-- centres the buttons and logos on where they are laid out here.
local ink = Color(40, 44, 60)
local push = { "pictures/button_up.png", "pictures/button_down.png", "pictures/button_over.png" }

local function Launcher(n)
  return function() LaunchGameLink(n) end
end

local xsell = { name = "xsell", x = 0, y = 0, w = 800, h = 600,
  Bitmap { name = "background", image = "pictures/background.png" },
  Text { name = "title", x = 40, y = 12, w = 720, h = 36, flags = kHAlignCenter, label = "xsell.title",
         font = { "__DEFAULT", 28, ink } },
  Text { name = "centertext1", x = 40, y = 50, w = 720, h = 26, flags = kHAlignCenter, label = "" },
  Text { name = "centertext2", x = 40, y = 78, w = 720, h = 26, flags = kHAlignCenter, label = "" },
  Bitmap { name = "sitelogo", x = 110, y = 560, image = "pictures/logo.png" },
  Bitmap { name = "quillmarklogo", x = 690, y = 560, image = "pictures/logo.png" },
  Button { name = "gamesite", x = 400, y = 560, graphics = push, command = Launcher(0) },
}
for n = 1, 8 do
  local y = 120 + (n - 1) * 52
  table.insert(xsell, Text { name = "descrip" .. n, x = 40, y = y, w = 560, h = 40, label = "" })
  table.insert(xsell, Button { name = "xsellbutton" .. n, x = 700, y = y + 16, graphics = push,
                               command = Launcher(n) })
end

MakeDialog {
  SetStyle { font = { "__DEFAULT", 18, ink } },
  XSellWindow(xsell),
}
SetupXSell()
