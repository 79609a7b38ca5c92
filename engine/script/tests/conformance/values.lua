-- Values of the dialect: types, wide strings, conversions, per-type tables.
local T = dofile("support/harness.lua")

local function hundred_units(n)
  return towstring(string.rep("1", n))
end

T.run("types", {
  {function() return type(nil) end, "nil", "nil"},
  {function() return type(true) end, "boolean", "boolean"},
  {function() return type(1) end, "number", "number"},
  {function() return type("x") end, "string", "string"},
  {function() return type(L"x") end, "wstring", "a wide literal has its own type"},
  {function() return type({}) end, "table", "table"},
  {function() return type(print) end, "function", "C function"},
  {function() return type(function() end) end, "function", "script function"},
  {function() return type(coroutine.create(function() end)) end, "thread", "thread"},
  {function() return type(newproxy()) end, "userdata", "full userdata"},
  {function() return type() end, T.err("bad argument #1 to `type' (value expected)"), "type needs a value"},
  {function() return _VERSION end, "Lua 5.0.2", "version text"},
})

T.run("wide strings", {
  {function() return L"abc" == L"abc" end, true, "equal wide texts are one object"},
  {function() return L"abc" == "abc" end, false, "a string never equals a wide string"},
  {function()
     local t = {}
     t["abc"] = 1
     t[L"abc"] = 2
     return T.values(t["abc"], t[L"abc"])
   end, T.values(1, 2), "narrow and wide keys are distinct"},
  {function() return L"" == towstring("") end, true, "empty wide literal"},
  {function() local a, b = L"", L"" return a == b end, true, "two empty wide literals are one string"},
  {function() return L"a" .. 1 .. L"b" end, L"a1b", "wide concatenation converts numbers"},
  {function() return L"x" .. 2.5 end, L"x2.5", "number as wide text"},
  {function() return "a" .. L"b" end, T.err("attempt to concatenate a wstring value"), "narrow .. wide fails"},
  {function() return L"b" .. "a" end, T.err("wstring value"), "wide .. narrow fails naming the wide string"},
  {function() return L"a" < L"b" end, T.err("attempt to compare two wstring values"), "no order for wide strings"},
  {function() return L"12" + 1 end, 13, "wide decimal in arithmetic"},
  {function() return L"0x10" * 1 end, 16, "wide hexadecimal"},
  {function() return L"0x1.8p1" + 0 end, 3, "hexadecimal fraction and binary exponent"},
  {function() return L"1e2" + 0 end, 100, "decimal exponent"},
  {function() return L"-2.5" + 0 end, -2.5, "sign and fraction"},
  {function() return L"5 " + 0 end, 5, "trailing blank allowed"},
  {function() return L" 5" + 0 end, T.err("perform arithmetic on"), "leading blank refused"},
  {function() return L"0x1p4" + 0 end, T.err("perform arithmetic on"), "exponent needs a point"},
  {function() return -L"3" end, -3, "unary minus converts"},
})

T.run("towstring and tostring", {
  {function() return towstring(nil) end, L"nil", "nil"},
  {function() return towstring(true) end, L"true", "true"},
  {function() return towstring(false) end, L"false", "false"},
  {function() return towstring(12) end, L"12", "integer-valued number"},
  {function() return towstring(0.5) end, L"0.5", "fraction"},
  {function() return towstring("\233") end, L"\xe9", "byte 233 becomes unit 233"},
  {function() return towstring(L"w") end, L"w", "a wide string is itself"},
  {function() return string.sub(tostring(towstring({})), 1, 7) end, "table: ", "tables by address"},
  {function() return string.sub(tostring(towstring(print)), 1, 10) end, "function: ", "functions by address"},
  {function() return towstring() end, T.err("value expected"), "no argument"},
  {function() return tostring(L"\x263A") end, ":", "tostring keeps the low byte"},
  {function() return tostring(L"AB") end, "AB", "ASCII survives"},
  {function() return tostring(1 / 3) end, "0.33333333333333", "14 significant digits"},
  {function() return tostring(1e15) end, "1e+15", "large numbers in exponent form"},
  {function()
     local wrong, p = {}, 1
     for k = 0, 14 do
       for _, n in ipairs({p - 1, p, p + 1, 1 - p, -p, -p - 1}) do
         local f = string.format("%.14g", n)
         if tostring(n) ~= f or "" .. n ~= f then table.insert(wrong, f) end
       end
       p = p * 10
     end
     return table.concat(wrong, " ")
   end, "", "integers about every power of ten print as %.14g does"},
  {function() return tostring(nil) end, "nil", "nil"},
  {function() return tostring(true) end, "true", "boolean"},
  {function() return string.sub(tostring({}), 1, 7) end, "table: ", "table address"},
})

T.run("tonumber", {
  {function() return tonumber("10") end, 10, "decimal"},
  {function() return tonumber(" 10 ") end, 10, "blanks around"},
  {function() return tonumber("1e1") end, 10, "exponent"},
  {function() return tonumber("0x10") end, nil, "no hexadecimal in narrow strings"},
  {function() return tonumber("") end, nil, "empty"},
  {function() return tonumber("1a") end, nil, "trailing letter"},
  {function() return tonumber({}) end, nil, "a table"},
  {function() return tonumber(L"12") end, 12, "wide decimal"},
  {function() return tonumber(L"0x10") end, 16, "wide hexadecimal"},
  {function() return tonumber(L"ff", 16) end, 255, "wide text in base 16"},
  {function() return tonumber(L"ff ", 16) end, 255, "trailing blank in a base"},
  {function() return tonumber(hundred_units(99), 2) ~= nil end, true, "99 units are read"},
  {function() return tonumber(hundred_units(100), 2) end, nil, "100 units give nil"},
  {function() return tonumber("10", 2) end, 2, "binary"},
  {function() return tonumber("z", 36) end, 35, "base 36"},
  {function() return tonumber("8", 8) end, nil, "digit outside the base"},
  {function() return tonumber("ffffffff", 16) end, 4294967295, "unsigned result"},
  {function() return tonumber("1", 1) end, T.err("base out of range"), "base 1"},
  {function() return tonumber("1", 37) end, T.err("base out of range"), "base 37"},
  {function() return tonumber() end, T.err("value expected"), "no argument"},
})

T.run("per-type tables", {
  {function() return getmetatable("x") == string end, true, "strings' table is the string library"},
  {function() return getmetatable(nil) end, nil, "nil has none"},
  {function() return type(getmetatable(7)) end, "table", "numbers have a type table"},
  {function() return getmetatable({}) == getmetatable({}) end, true, "tables share the table type's table"},
  {function() return getmetatable(true) ~= getmetatable(1) end, true, "one table per type"},
  {function() return ("abc"):upper() end, "ABC", "method call on a string"},
  {function() return ("abc"):len() end, 3, "len as a method"},
  {function() return (5).x end, nil, "fields of numbers read the number type's table"},
  {function()
     local s = "x"
     s.y = 2
     local seen = ("other").y
     string.y = nil
     return seen
   end, 2, "a field set through one string is seen by all"},
  {function()
     getmetatable(1).double = function(n) return n * 2 end
     local r = (21):double()
     getmetatable(1).double = nil
     return r
   end, 42, "methods for numbers"},
  {function()
     getmetatable(true).__tostring = function(b) return "yes-or-no" end
     local r = tostring(false)
     getmetatable(true).__tostring = nil
     return r
   end, "yes-or-no", "__tostring in a type's table applies to the type"},
  {function() local x = nil; return x.field end, T.err("attempt to index local `x' (a nil value)"), "nil cannot be indexed"},
  {function() return string.len(L"abc") end,
   T.err("bad argument #1 to `len' (string expected, got wstring)"), "string functions take narrow strings"},
})

T.run("numbers", {
  {function() return 0xFF end, 255, "hexadecimal literal"},
  {function() return 0xFFFFFFFF end, 4294967295, "largest hexadecimal literal"},
  {function() return 0xabcDEF end, 11259375, "either case of digits"},
  {function() return 10 / 4 end, 2.5, "division is real"},
  {function() return "10" + 1 end, 11, "narrow strings convert in arithmetic"},
  {function() return " 0x10 " + 0 end, T.err("perform arithmetic on"), "narrow strings are decimal only"},
  {function() return 1e308 * 10 == 2e308 end, true, "overflow is infinity"},
})
