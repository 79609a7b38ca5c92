-- string.lualex: unescaping text the way the lexer reads string literals.
local T = dofile("support/harness.lua")
local hex = T.hex

T.run("lualex", {
  {function() return string.lualex("A\\65B", 0) end, "AAB", "decimal escape"},
  {function() return string.lualex("plain", 0) end, "plain", "nothing to unescape"},
  {function() return string.lualex("plain") end, "plain", "narrow by default"},
  {function() return string.lualex("\\a\\b\\f\\n\\r\\t\\v", 0) end, "\7\8\12\10\13\9\11", "letter escapes"},
  {function() return string.lualex("\\x41\\x4a", 0) end, "AJ", "hexadecimal escapes"},
  {function() return string.lualex("\\x263A", 0) end, "&3A", "two hexadecimal digits in narrow output"},
  {function() return string.lualex("\\xg", 0) end, "xg", "\\x without a digit"},
  {function() return string.lualex("\\1234", 0) end, "\1234", "three decimal digits at most"},
  {function() return string.lualex("\\300", 0) end, ",", "the low 8 bits of a decimal escape"},
  {function() return string.lualex("\\q\\\\\\\"", 0) end, "q\\\"", "other characters stand for themselves"},
  {function() return string.lualex("ab\\", 0) end, "ab\0", "a backslash at the end gives a zero"},
  {function() return string.lualex("\\65\\66", 0) end, "AB", "the character after a numeric escape is not skipped"},
  {function() return hex(string.lualex("\\x41", 1)) end, "41 00", "wide output"},
  {function() return hex(string.lualex("\\n", 1)) end, "0A 00", "wide letter escape"},
  {function() return hex(string.lualex("\\x263A", 1)) end, "3A 26", "four hexadecimal digits in wide output"},
  {function() return hex(string.lualex("\\x263A7", 1)) end, "3A 26 37 00", "the fifth digit is a character"},
  {function() return hex(string.lualex("\\300", 1)) end, "2C 00", "decimal escapes stay 8-bit in wide output"},
  {function() return hex(string.lualex("\233", 1)) end, "E9 00", "plain bytes get a zero high byte"},
  {function() return hex(string.lualex("a", 2.5)) end, "61 00", "any non-zero integer part selects wide"},
  {function() return string.lualex("a", 0.5) end, "a", "0.5 selects narrow"},
  {function() return string.unpack(string.lualex("hi\\x263A", 1), "wA3") end, T.values(7, L"hi\x263A"), "wide output unpacks to a wide string"},
  {function() return string.lualex(L"x", 0) end, T.err("string expected, got wstring"), "narrow input only"},
  {function() return string.lualex("x", "y") end, T.err("number expected, got string"), "w is a number"},
})
