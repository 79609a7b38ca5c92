-- Shared runner of the conformance scripts. A script lists its cases as
-- tables {input, expected, why}:
--   input     a function (its results are checked) or a source text
--             (compiled with loadstring, then run);
--   expected  one value (compared with the first result), T.values(...)
--             for every result, or T.err(fragment) for an error whose
--             message holds the fragment (a compile error counts too).
-- Tables compare field by field; wide strings compare by identity, which
-- for interned strings is equality of their units.
-- A group with failures raises an error that lists every failed case.

local T = {}

local ERROR_MARK = {}
local VALUES_MARK = {}

function T.err(fragment)
  return {[ERROR_MARK] = true, fragment = fragment}
end

function T.values(...)
  arg[VALUES_MARK] = true
  return arg
end

local function pack(...)
  return arg
end

local function show(v, depth)
  depth = depth or 0
  local t = type(v)
  if t == "string" then
    return string.format("%Q", v)
  elseif t == "wstring" then
    return string.format("%Q", v)
  elseif t == "table" and depth < 2 then
    if v[ERROR_MARK] then return "error containing " .. string.format("%q", v.fragment) end
    local parts = {}
    for k, x in pairs(v) do
      if k ~= VALUES_MARK then
        table.insert(parts, "[" .. show(k, depth + 1) .. "]=" .. show(x, depth + 1))
      end
    end
    table.sort(parts)
    return "{" .. table.concat(parts, ", ") .. "}"
  else
    return tostring(v)
  end
end
T.show = show

local function same(a, b, depth)
  if a == b then return true end
  if type(a) == "number" and type(b) == "number" and a ~= a and b ~= b then
    return true  -- both NaN
  end
  if type(a) ~= "table" or type(b) ~= "table" or depth > 8 then return false end
  for k, v in pairs(a) do
    if k ~= VALUES_MARK and not same(v, rawget(b, k), depth + 1) then return false end
  end
  for k, v in pairs(b) do
    if k ~= VALUES_MARK and rawget(a, k) == nil then return false end
  end
  return true
end
T.same = function(a, b) return same(a, b, 0) end

-- Runs one case; returns nil when it passes, else a description.
local function check(case)
  local input, expected = case[1], case[2]
  local results
  if type(input) == "string" then
    local f, msg = loadstring(input, "=case")
    if f then
      results = pack(pcall(f))
    else
      results = pack(false, msg)
    end
  else
    results = pack(pcall(input))
  end
  local ok = results[1]
  -- An input may return T.values(...) to list its results explicitly.
  if ok and results.n == 2 and type(results[2]) == "table" and results[2][VALUES_MARK] then
    local listed = results[2]
    results = {n = listed.n + 1, true}
    for i = 1, listed.n do results[i + 1] = listed[i] end
  end
  if type(expected) == "table" and expected[ERROR_MARK] then
    if ok then
      return "no error; got " .. show(results[2])
    end
    local msg = results[2]
    if type(msg) ~= "string" or not string.find(msg, expected.fragment, 1, true) then
      return "error " .. show(msg) .. ", expected one containing " .. show(expected.fragment)
    end
    return nil
  end
  if not ok then
    return "error " .. show(results[2])
  end
  if type(expected) == "table" and expected[VALUES_MARK] then
    local got = {n = results.n - 1}
    for i = 2, results.n do got[i - 1] = results[i] end
    if not same(got, expected, 0) then
      return "got " .. show(got) .. ", expected " .. show(expected)
    end
    return nil
  end
  if not same(results[2], expected, 0) then
    return "got " .. show(results[2]) .. ", expected " .. show(expected)
  end
  return nil
end

-- Runs every case of a group; raises an error listing the failures.
function T.run(group, cases)
  local failures = {}
  for i = 1, table.getn(cases) do
    local case = cases[i]
    local problem = check(case)
    if problem then
      table.insert(failures, string.format("%s #%d (%s): %s", group, i, tostring(case[3]), problem))
    end
  end
  if table.getn(failures) > 0 then
    error(table.concat(failures, "\n") .. "\n" .. group .. ": " ..
          table.getn(failures) .. " of " .. table.getn(cases) .. " cases failed", 0)
  end
  print(group .. ": " .. table.getn(cases) .. " cases passed")
end

-- Bytes of a string as hexadecimal pairs, for binary results.
function T.hex(s)
  local h = string.gsub(s, ".", function(c) return string.format("%02X ", string.byte(c)) end)
  return string.sub(h, 1, -2)
end

return T
