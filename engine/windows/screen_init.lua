-- gScreenInit: the window script's built-in library. Compiled into the
-- program at build time and run once when the window script is made; every
-- layout and dialog script relies on its constants and functions.
--
-- A layout is a tree of window tables, such as
--   MakeDialog { Window { x = 10, Button { name = "ok" } } }
-- Each type function (Window, Button, ...) only marks its table and returns
-- a closure; MakeDialog runs the closures in table order, and each creates
-- its window under the current one, fills it and post-initialises it.

-- Placement and alignment.
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8
kPush = 0
kToggle = 1
kRadio = 2
kAllLayers = -1
kCenter = 80000
kMax = 160000
kDefault = 128
kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

-- Message types.
kGeneric = 0
kCloseWindow = 1
kDefaultAction = 2
kButtonPress = 3
kPressAnyKey = 4
kQuitNow = 5
kModalClosed = 6
kTextEditChanged = 7
kCommandOnly = 8
kSliderValChanged = 9
kSliderMouseUp = 10
kSliderPageUp = 11
kSliderPageDown = 12
kUserMessageBase = 1000

-- Game-state keys.
kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kRestartButton = "restartbutton"
kSystemMode = "systemmode"

-- Setting keys.
kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

LUA_PATH = "?;../?;../../?"
gReturnValue = nil
idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gCurID = 100
gBeginGroup = 0
gClosedWindows = {}
gCommandQueue = {}
gMessageQueue = {}
gDialogTable = {}

-- The longest chain of styles GetTag follows; a style that became its own
-- parent would otherwise be followed forever.
local kMaxStyleLinks = 64

function Color(r, g, b, a)
  if a == nil then a = 255 end
  return { r / 255, g / 255, b / 255, a / 255 }
end

function FColor(r, g, b, a)
  if a == nil then a = 1 end
  return { r, g, b, a }
end

function Push(w)
  table.insert(gParent, 1, w)
end

function Pop()
  table.remove(gParent, 1)
end

-- Creates the window of the table under the current window, then its
-- children. A table whose type makes no window creates nothing, and its
-- children are not attached one level too high.
function DoWindow(t)
  t.beginGroup = gBeginGroup
  gBeginGroup = 0
  if GenericCreate(t) then
    MakeDialog(t)
    PopWindow()
  end
end

function DoDialogCommand(i, f)
  f()
end

function MakeDialog(t)
  local style = gCurrentDefaultStyle
  if type(t.name) == "string" and t.name ~= "" then SetWindowName(t.name) end
  table.foreachi(t, DoDialogCommand)
  typename = t.typename
  gCurrentDefaultStyle = style
  if typename then PostCreate(t, typename) end
end

function Creating(typename, t)
end

function SetBeginGroup()
  gBeginGroup = 1
end

function BeginGroup()
  return SetBeginGroup
end

-- t[key]; else the default style and its chain of parents (t's own parent
-- is followed only below the top level, as for window styles).
function GetTag(t, key, nested)
  if not nested then
    local value = t[key]
    if value ~= nil then return value end
    t = gCurrentDefaultStyle
  end
  local links = 1
  while type(t) == "table" do
    if links > kMaxStyleLinks then
      _ALERT("GetTag: style chain longer than " .. kMaxStyleLinks .. " tables looking up " .. tostring(key))
      return nil
    end
    local value = t[key]
    if value ~= nil then return value end
    t = t.parent
    links = links + 1
  end
  return nil
end

function SetDefaultStyle(s)
  gCurrentDefaultStyle = s
end

function SetStyle(s)
  return function() SetDefaultStyle(s) end
end

function AppendStyle(s)
  return function()
    s.parent = gCurrentDefaultStyle
    SetDefaultStyle(s)
  end
end

function SetFocus(name)
  RealSetFocus(name)
end

function SetDefault(x)
  return function() end
end

function DistributeX(n)
  divisor = n + 1
  d = {}
  for i = 1, n do d[i] = i / divisor * gDialogWidth end
  return d
end

function DistributeY(n)
  local t = {}
  for i = 1, n do t[i] = i / (n + 1) * gDialogHeight end
  return t
end

function WaitForCloseMessage(name)
  while true do
    if gClosedWindows[name] then
      gClosedWindows[name] = nil
      return
    end
    local m = WaitForMessage()
    gLastMessage = m
    if m and m.type == kModalClosed then
      if m.name == name then return end
      gClosedWindows[m.name] = true
    end
  end
end

function DoModal(file)
  local name = PushModal(file)
  ReadFile(file)
  DoFitToChildren()
  WaitForCloseMessage(name)
  local value = gReturnValue
  gReturnValue = nil
  return value
end

function DoMainWindow(file)
  PushModal(file)
  local depth = GetWindowDepth()
  ReadFile(file)
  DoFitToChildren()
  repeat
    gLastMessage = WaitForMessage()
  until GetWindowDepth() < depth
end

function ModalReturn(v)
  gReturnValue = v
end

function DisplaySplash(movie, image, duration)
  local name = PushModal("DisplaySplash")
  local translate = GetTag({}, "translate") or false
  local allowInput = GetTag({}, "allowInput") or false
  local disableAbort = GetTag({}, "disableAbort") or false
  local overlay = GetTag({}, "splashoverlay")
  inMovie = StartMovie(movie, translate, allowInput)
  local stop = GetTimer() + duration
  if not inMovie then
    -- Without a movie and without a picture the splash has nothing to show:
    -- its modal window must not stay on top of the game.
    if not image or not Bitmap then
      PopModal(name)
      return
    end
    overlay = overlay or Group {}
    MakeDialog { Bitmap { name = "splashimage", image = image, autoscale = true, overlay } }
    UpdateWindow()
    Pause(50)
    UpdateWindow()
    Pause(50)
  end
  if inMovie or ImageLoaded("splashimage") then
    while true do
      local m = WaitForMessage(1)
      if not inMovie and GetTimer() > stop then break end
      if m then
        if m.type == kCloseWindow then break end
        if m.type == kModalClosed then
          if m.name == name then break end
          gClosedWindows[m.name] = true
        end
        if not disableAbort and m.type == kPressAnyKey then break end
      end
      if inMovie and not IsMoviePlaying() then break end
    end
  end
  if inMovie then StopMovie() end
  PopModal(name)
end

function FlushMessages()
  repeat
    local m = HandleGetMessage(1)
  until m == nil
  gCommandQueue = {}
  gMessageQueue = {}
end

-- Commands run in coroutines of their own, so that an error in one is
-- reported, with where it happened, and the dialog whose wait ran it goes
-- on waiting. A command may still wait itself (open a dialog of its own):
-- HandleGetMessage called from its coroutine hands the wait up, as
-- (HandleGetMessage, argument count, time-out), and it is waited for here;
-- any other yield is passed on outward, and what resumes it, back in.
local EngineAlert = _ALERT

local function ReportError(text)
  if type(_ALERT) ~= "function" or not pcall(_ALERT, text) then EngineAlert(text) end
end

local function Pack(...)
  return arg
end

-- The values of t from index 2 on.
local function Rest(t)
  local rest = { n = t.n - 1 }
  for i = 2, t.n do rest[i - 1] = t[i] end
  return rest
end

local function RunCommand(command)
  local co = coroutine.create(function() return command() end)
  local values = { n = 0 }
  while true do
    local results = Pack(coroutine.resume(co, unpack(values)))
    if not results[1] then
      ReportError(tostring(results[2]) .. "\n\twhen running a command")
      return nil
    end
    if coroutine.status(co) == "dead" then return results[2] end
    if results[2] == HandleGetMessage and results[3] == 0 then
      values = Pack(HandleGetMessage())
    elseif results[2] == HandleGetMessage then
      values = Pack(HandleGetMessage(results[4]))
    else
      values = Pack(coroutine.yield(unpack(Rest(results))))
    end
  end
end

-- The newest queued message first, unless skipQueue; otherwise waits (with
-- the time-out: nil, or 0, at the next task pass) and runs the command that
-- came with the message, or the newest queued one.
function WaitForMessage(timeout, skipQueue)
  if not skipQueue and table.getn(gMessageQueue) > 0 then
    return table.remove(gMessageQueue)
  end
  local m, command = HandleGetMessage(timeout)
  if not command and table.getn(gCommandQueue) > 0 then
    command = table.remove(gCommandQueue)
  end
  if command then gYieldResult = RunCommand(command) end
  return m
end

function Yield()
  coroutine.yield()
end

function ReadFile(file)
  dofile("assets/" .. file)
end

function CloseWindow(v)
  PostMessage(CreateCloseMessage())
  if v ~= nil then ModalReturn(v) end
end

function CustomCreator(t)
end

function GetString(id, a1, a2, a3, a4, a5)
  if a1 == nil then a1 = "" end
  if a2 == nil then a2 = "" end
  if a3 == nil then a3 = "" end
  if a4 == nil then a4 = "" end
  if a5 == nil then a5 = "" end
  return _GetString(id, a1, a2, a3, a4, a5)
end

function SetBitmap(name, file, scale)
  if scale == nil then scale = 1 end
  _SetBitmap(name, file, scale)
end

function PopModal(name)
  DoPopModal(name)
end

function SwapToModal(file)
  ClearModalChildren()
  ReadFile(file)
  DoFitToChildren()
end

function DisplayDialog(t)
  local file = t[1]
  if file == nil or file == "" then
    DebugOut("DisplayDialog called with empty script; aborting")
    return
  end
  local name = PushModal(file)
  gDialogTable = t
  ReadFile(file)
  WaitForCloseMessage(name)
  local value = gReturnValue
  gReturnValue = nil
  return value
end

function SelectLayer(n)
  return function() DoSelectLayer(n) end
end

function Group(t)
  return function() MakeDialog(t) end
end

function FitToChildren()
  return function() DoFitToChildren() end
end

-- Waits ms milliseconds; messages that arrive meanwhile go back on the
-- queue, except that with anyKeyEnds a kPressAnyKey ends the pause.
function Pause(ms, anyKeyEnds)
  local stop = GetTimer() + ms
  while GetTimer() < stop do
    local m = WaitForMessage(stop - GetTimer(), true)
    if m then
      if anyKeyEnds and m.type == kPressAnyKey then return end
      table.insert(gMessageQueue, m)
    end
  end
end

function SetState(key, value)
  if type(value) == "boolean" then
    if value then value = 1 else value = 0 end
  end
  _SetState(tostring(key), tostring(value))
end

function RegisterHotkey(key, name)
  if key and name then _RegisterHotkey(key, name) end
end
