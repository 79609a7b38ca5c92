-- string.format: the C conversions and the options Q, B and b.
local T = dofile("support/harness.lua")
local hex = T.hex

T.run("C conversions", {
  {function() return string.format("%d", 3.9) end, "3", "truncated"},
  {function() return string.format("%d", -3.9) end, "-3", "toward zero"},
  {function() return string.format("%5d|%-5d|%05d", 42, 42, 42) end, "   42|42   |00042", "width and flags"},
  {function() return string.format("%+d % d", 5, 5) end, "+5  5", "sign flags"},
  {function() return string.format("%d", 3e9) end, "-2147483648", "outside the int range"},
  {function() return string.format("%i", 7) end, "7", "i"},
  {function() return string.format("%c%c", 72, 105) end, "Hi", "characters"},
  {function() return string.format("%c", 0) end, "\0", "a zero character is kept"},
  {function() return string.format("%x %X %o", 255, 255, 8) end, "ff FF 10", "hexadecimal and octal"},
  {function() return string.format("%x", -1) end, "ffffffff", "negative numbers wrap to 32 bits"},
  {function() return string.format("%u", 4294967297) end, "1", "low 32 bits"},
  {function() return string.format("%#x", 255) end, "0xff", "alternate form"},
  {function() return string.format("%.3f", 1 / 3) end, "0.333", "precision"},
  {function() return string.format("%10.2f|", 3.14159) end, "      3.14|", "width and precision"},
  {function() return string.format("%e", 12345) end, "1.234500e+04", "exponent form"},
  {function() return string.format("%g %G", 0.0001, 1e20) end, "0.0001 1E+20", "general form"},
  {function() return string.len(string.format("%99.99f", 1e300)) end, 401, "the widest item fits"},
  {function() return string.format("%s and %s", "this", 12) end, "this and 12", "strings and numbers"},
  {function() return string.format("%.2s", "abc") end, "ab", "string precision"},
  {function() return string.format("%5s|", "ab") end, "   ab|", "string width"},
  {function() return string.len(string.format("%s", string.rep("x", 300))) end, 300, "long strings are kept whole"},
  {function() return string.format("%s", "a\0b") end, "a", "short strings go through the C library, which stops at a zero"},
  {function() return string.format("%q", 'he said "hi"\n\0') end, '"he said \\"hi\\"\\\n\\000"', "q quoting"},
  {function() return string.format("100%%") end, "100%", "percent"},
  {function() return string.format("no items") end, "no items", "plain text"},
  {function() return string.format("%y", 1) end, T.err("invalid option to `format'"), "unknown option"},
  {function() return string.format("%") end, T.err("invalid option to `format'"), "a lone percent sign"},
  {function() return string.format("%1$d", 1) end, T.err("obsolete option (d$) to `format'"), "positional"},
  {function() return string.format("%123d", 1) end, T.err("invalid format (width or precision too long)"), "width of three digits"},
  {function() return string.format("%.123f", 1) end, T.err("invalid format (width or precision too long)"), "precision of three digits"},
  {function() return string.format("%-+ #0-+ #0-+ #0-+ #0d", 1) end, T.err("invalid format (too long)"), "too many flags"},
  {function() return string.format("%d", "x") end, T.err("bad argument #2 to `format' (number expected, got string)"), "type of an argument"},
  {function() return string.format("%d") end, T.err("bad argument #2 to `format' (number expected, got no value)"), "missing argument"},
  {function() return string.format("%s", L"w") end, T.err("string expected, got wstring"), "s takes narrow strings"},
  {function() return string.format("%d", "12") end, "12", "numeric strings convert"},
})

T.run("option Q", {
  {function() return string.format("%Q", "a\nb") end, '"a\\nb"', "newline escape"},
  {function() return string.format("%Q", "\7\8\9\10\11\12\13") end, '"\\a\\b\\t\\n\\v\\f\\r"', "control escapes"},
  {function() return string.format("%Q", 'q"b\\') end, '"q\\"b\\\\"', "quote and backslash"},
  {function() return string.format("%Q", "\0\1\127\128\255") end, '"\\x00\\x01\\x7f\\x80\\xff"', "other unprintable bytes"},
  {function() return string.format("%Q", L"\x263A") end, 'L"\\x263a"', "wide: units of 256 and above"},
  {function() return string.format("%Q", L"a\n\x7f\xff") end, 'L"a\\n\\x007f\\x00ff"', "wide: four digits"},
  {function() return string.format("%Q", L"x\"y") end, 'L"x\\"y"', "wide: quote"},
  {function() return string.format("%Q", 12) end, '"12"', "a number"},
  {function() return string.format("%Q", {}) end, T.err("string expected, got table"), "a table"},
  {function() return loadstring("return " .. string.format("%Q", "a\0\1\n\"z"))() end, "a\0\1\n\"z", "the lexer reads Q text back"},
  {function() return loadstring("return " .. string.format("%Q", L"\x263A\9"))() end, L"\x263a\9", "also wide text"},
})

T.run("option B", {
  {function() return string.format("%B", nil) end, "false", "nil"},
  {function() return string.format("%B %B", true, false) end, "true false", "booleans"},
  {function() return string.format("%-10B|", true) end, "true|", "flags and width ignored"},
  {function() return string.format("%B", 0) end, T.err("bad argument #2 to `format' (boolean expected, got number)"), "a number"},
  {function() return string.format("%B", "true") end, T.err("boolean expected, got string"), "a string"},
})

T.run("option b", {
  {function() return hex(string.format("%bw%bd", 1, 2)) end, "01 00 02 00 00 00", "word and double word"},
  {function() return hex(string.format("%bb", 257)) end, "01", "a byte is the low byte"},
  {function() return hex(string.format("%bb", -1)) end, "FF", "negative byte"},
  {function() return hex(string.format("%bw", 65535 + 2)) end, "01 00", "low 16 bits"},
  {function() return hex(string.format("%bd", -1)) end, "FF FF FF FF", "unsigned double word"},
  {function() return hex(string.format("%bd", 4294967296 + 5)) end, "05 00 00 00", "low 32 bits of 64"},
  {function() return hex(string.format("%bf", 1)) end, "00 00 80 3F", "single precision"},
  {function() return hex(string.format("%bF", 1)) end, "00 00 00 00 00 00 F0 3F", "double precision"},
  {function() return string.format("%bz|", 1) end, "|", "an unknown letter writes nothing"},
  {function() return hex(string.format("<%5bb>", 65)) end, "3C 41 3E", "width ignored"},
  {function() return string.format("%bb", "x") end, T.err("number expected, got string"), "a number is required"},
})
