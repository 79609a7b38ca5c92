-- The submission window's test layout (not shipped): the two name edits, a
-- password edit, a remember toggle, the send button and the connecting and
-- error children. gMedalsMode, set before the layout runs, chooses medals
-- or a score; the window's setup text fills the edits. SwitchModes swaps
-- the form for "submitconnect"; gSwitchedTo records the last swap.
local ink = Color(40, 44, 60)
local push = { "pictures/button_up.png", "pictures/button_down.png", "pictures/button_over.png" }
local toggle = { "pictures/toggle_off.png", "pictures/toggle_on.png", "pictures/toggle_off.png",
                 "pictures/toggle_on.png" }

gMedalsMode = gMedalsMode or false
gSwitchedTo = nil

function SwitchModes(sending)
  gSwitchedTo = sending
  EnableWindow("form", not sending)
  EnableWindow("submitconnect", sending)
end

function SendScore()
  SubmitToServer(GetLabel("nameedit"), GetLabel("accountedit"), GetLabel("passedit"),
                 GetButtonToggleState("remember"), gMedalsMode)
end

local function PushButton(name, x, y, label, command)
  return Button { name = name, x = x, y = y, graphics = push, command = command,
                  Text { name = "label", x = 0, y = 6, w = 120, h = 24, flags = kHAlignCenter, label = label,
                         font = { "__DEFAULT", 16, Color(250, 250, 250) } } }
end

local setup = loadstring(GetLuaServerSubmitSetupVars(gMedalsMode))
if setup then setup() end

MakeDialog {
  SetStyle { font = { "__DEFAULT", 18, ink } },
  SubmitWindow { name = "submitwindow", x = 150, y = 120, w = 500, h = 360,
    Bitmap { name = "submitback", image = "pictures/dialog.png" },
    Text { name = "title", x = 20, y = 14, w = 460, h = 34, flags = kHAlignCenter, label = "submit.title",
           font = { "__DEFAULT", 26, ink } },
    Window { name = "form", x = 0, y = 60, w = 500, h = 240,
      Text { name = "namelabel", x = 30, y = 10, w = 140, h = 26, label = "submit.name" },
      TextEdit { name = "nameedit", x = 180, y = 10, w = 280, h = 26, length = 63, utf8 = true, label = gNameEdit },
      Text { name = "accountlabel", x = 30, y = 50, w = 140, h = 26, label = "submit.account" },
      TextEdit { name = "accountedit", x = 180, y = 50, w = 280, h = 26, length = 63, label = gAccountEdit },
      Text { name = "passlabel", x = 30, y = 90, w = 140, h = 26, label = "submit.password" },
      TextEdit { name = "passedit", x = 180, y = 90, w = 280, h = 26, length = 63, password = true,
                 label = gPassEdit },
      Button { name = "remember", type = kToggle, x = 180, y = 128, graphics = toggle, on = gRemember },
      Text { name = "rememberlabel", x = 220, y = 132, w = 240, h = 26, label = "submit.remember" },
      PushButton("submittoserver", 190, 180, "submit.send", SendScore),
    },
    Text { name = "submitconnect", x = 20, y = 150, w = 460, h = 30, flags = kHAlignCenter, label = "submit.connect" },
    Text { name = "submiterror", x = 20, y = 130, w = 460, h = 80, flags = kHAlignCenter, label = "",
           font = { "__DEFAULT", 18, Color(170, 30, 30) } },
    PushButton("submiterrorok", 190, 300, "submit.errorok", function() SwitchModes(false) end),
  }
}
EnableWindow("submitconnect", false)
EnableWindow("submiterror", false)
EnableWindow("submiterrorok", false)
EnableWindow("submittoserver", gNameEdit ~= "" or gAccountEdit ~= "")
