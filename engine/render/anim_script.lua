-- The vocabulary of animation scripts, run once in every animated sprite's
-- script state. The functions in capitals are bound by the sprite.

local frameDelay = 16

alpha = 1
alphadelta = 0
alphacount = 0

function delay(ms)
  frameDelay = ms
end

function pause(ms)
  WaitLuaNextFrame(ms)
end

-- Keeps the current frame for one delay.
function showFrame()
  WaitLuaNextFrame(frameDelay)
end

function fadeout(n)
  alphadelta = -alpha / n
  alphacount = n
end

function fadein(n)
  alphadelta = (1 - alpha) / n
  alphacount = n
end

function setAlpha(a)
  alpha = a
  SetAlpha(a)
end

-- Frame numbers in t count from 1. The bound functions are fetched once
-- per call: every frame of every sprite runs this loop.
function frames(t)
  local setFrame, wait = SetCurrentFrame, WaitLuaNextFrame
  count = table.getn(t)
  for i = 1, count do
    local f = t[i]
    frame = f
    if alphacount ~= 0 then
      alpha = alpha + alphadelta
      SetAlpha(alpha)
      alphacount = alphacount - 1
      if alphacount == 0 then
        alphadelta = 0
      end
    end
    setFrame(f - 1)
    wait(frameDelay)
  end
end

function loop(n, t)
  for i = 1, n do
    frames(t)
  end
end

-- Plays another animation's function in place: { name, image = ..., mask = ..., anim = ... }.
function run(t)
  local name = t[1]
  local image = t.image or ""
  local mask = t.mask or ""
  local anim = t.anim or "DoAnim"
  if Load(name, image, mask) then
    local chunk = loadstring(GetScript() .. "; " .. anim .. "()")
    if chunk then
      chunk()
    end
  end
end

function die()
  Die()
end

function halt()
  Pause(true, -1)
end

function isPlaying(depth)
  return IsPlaying(depth or -1)
end

function endReferences()
end

function stop(depth)
  Pause(true, depth or -1)
end

function random(a, b)
  return Random(a, b)
end
