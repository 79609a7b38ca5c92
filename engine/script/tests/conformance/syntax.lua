-- Syntax of the dialect: bitwise operators, ^ as exclusive or, continue,
-- numbered break and continue, presized tables, wide and hexadecimal
-- literals, escapes, and the compiler's messages.
local T = dofile("support/harness.lua")

T.run("bitwise operators", {
  {function() return 0xF0 & 0x3C end, 48, "and"},
  {function() return 0xF0 | 0x0F end, 255, "or"},
  {function() return 1 << 31 end, 2147483648, "results are unsigned"},
  {function() return 1 << 32 end, 1, "shift counts are taken mod 32"},
  {function() return -1 >> 28 end, 15, "logical right shift of -1"},
  {function() return -1 & 0xFF end, 255, "-1 is 0xFFFFFFFF"},
  {function() return 2.9 & 7 end, 2, "operands truncate toward zero"},
  {function() return 4294967296 | 0 end, 0, "low 32 bits only"},
  {function() local a, b = 12, 10; return a & b, a | b end, T.values(8, 14), "registers"},
  {function() return 1 & 3 | 4 end, 5, "left associative: (1 & 3) | 4"},
  {function() return 2 * 3 & 1 end, 2, "binds tighter than *: 2 * (3 & 1)"},
  {function() return 6 & 3 ^ 1 end, 2, "^ binds tighter: 6 & (3 ^ 1)"},
  {function() local x = 1; return -x & 0xFF end, 255, "unary minus first"},
  {function() return "v" .. 6 & 3 end, "v2", "tighter than .."},
  {function() return 1 + 2 & 3 end, 3, "tighter than +: 1 + (2 & 3)"},
  {function() local s = "1"; return s & 1 end, T.err("attempt to perform arithmetic on local `s' (a string value)"), "strings are not converted"},
  {function() return {} | 1 end, T.err("table value"), "a table on the left"},
  {function() return 1 | {} end, T.err("table value"), "a table on the right"},
  {function()
     local t = setmetatable({}, {__add = function() return 0 end})
     return t & 1
   end, T.err("perform arithmetic on"), "no metamethods for bitwise operators"},
})

T.run("^ is exclusive or", {
  {function() return 5 ^ 3 end, 6, "5 xor 3"},
  {function() return 2 ^ 10 end, 8, "not a power"},
  {function() return 2 ^ 3 ^ 1 end, 0, "right associative: 2 ^ (3 ^ 1)"},
  {function() local five = "5"; return five ^ 3 end, T.err("`__pow' (`^' operator) is not a function"), "strings go through __pow"},
  {function()
     local t = setmetatable({}, {__pow = function(a, b) return "pow" end})
     return t ^ 2
   end, "pow", "a table's __pow metamethod"},
})

T.run("continue", {
  {function()
     local i, sum = 0, 0
     while i < 10 do
       i = i + 1
       if i & 1 == 0 then continue end
       sum = sum + i
     end
     return sum
   end, 25, "while: continue goes to the test"},
  {function()
     local i, n = 0, 0
     repeat
       i = i + 1
       if i < 5 then continue end
       n = n + 1
     until i >= 8
     return n
   end, 4, "repeat: continue evaluates until"},
  {function()
     local sum = 0
     for i = 1, 10 do
       if i > 3 then continue end
       sum = sum + i
     end
     return sum
   end, 6, "numeric for"},
  {function()
     local s = ""
     for k, v in ipairs({"a", "b", "c"}) do
       if v == "b" then continue end
       s = s .. v
     end
     return s
   end, "ac", "generic for"},
  {function()
     local fns = {}
     for i = 1, 3 do
       local x = i * 10
       fns[i] = function() return x end
       if i == 2 then continue end
       x = x + 1
     end
     return T.values(fns[1](), fns[2](), fns[3]())
   end, T.values(11, 20, 31), "each iteration keeps its own captured local"},
  {function()
     local log = ""
     local i = 0
     while i < 3 do
       i = i + 1
       for j = 1, 3 do
         if j == 2 then continue 2 end
         log = log .. i .. j .. " "
       end
       log = log .. "never "
     end
     return log
   end, "11 21 31 ", "continue 2 continues the outer while"},
  {function()
     local fns = {}
     local i = 0
     while i < 2 do
       i = i + 1
       for j = 1, 2 do
         local captured = i * 10 + j
         fns[table.getn(fns) + 1] = function() return captured end
         continue 2
       end
     end
     return T.values(fns[1](), fns[2]())
   end, T.values(11, 21), "continue 2 closes the inner loop's captured locals"},
  {"continue", T.err("no loop to continue"), "outside a loop"},
  {"while true do continue 2 end", T.err("no loop to continue"), "not enough loops"},
})

T.run("break N", {
  {function()
     local log = ""
     for i = 1, 3 do
       for j = 1, 3 do
         if j == 2 then break 2 end
         log = log .. i .. j
       end
     end
     return log
   end, "11", "break 2 leaves both loops"},
  {function()
     local n = 0
     while true do
       repeat
         n = n + 1
         if n == 3 then break 2 end
       until false
     end
     return n
   end, 3, "break 2 out of repeat and while"},
  {function()
     local fns = {}
     for i = 1, 2 do
       do
         local x = i
         fns[i] = function() return x end
         for j = 1, 2 do break 2 end
       end
     end
     return fns[1]()
   end, 1, "break closes captured locals of blocks left"},
  {function()
     local n = 0
     for i = 1, 5 do
       n = n + 1
       break 1
     end
     return n
   end, 1, "break 1 is break"},
  {"while true do break 0 end", T.err("loop block number out of range"), "break 0"},
  {"while true do break 101 end", T.err("loop block number out of range"), "break 101"},
  {"while true do break 1.5 end", T.err("loop block number must be integer"), "break 1.5"},
  {"while true do break 2 end", T.err("no loop to break"), "break 2 in one loop"},
  {"break", T.err("no loop to break"), "break outside a loop"},
  {"while true do continue 0 end", T.err("loop block number out of range"), "continue 0"},
})

T.run("presized tables", {
  {function()
     local x = 3
     local t = { & 16 & 4; 1, 2, x = x }
     return T.values(t[1], t[2], t.x)
   end, T.values(1, 2, 3), "sizes then fields"},
  {function() local t = { & 8 }; t.a = 1; return t.a end, 1, "hash size only"},
  {function() local t = { & 8 & 4 }; t[4] = 4; return t[4] end, 4, "both sizes"},
  {function() local t = { & 2 ; 1 }; return t[1] end, 1, "; after the sizes"},
  {"return { & x }", T.err("size expected following & (line 1)"), "size must be a number"},
  {"return { & 2, 1 }", T.err("unexpected symbol"), ", after the sizes"},
  {"return { & 4 & }", T.err("size expected following &"), "second size missing"},
  {"return { & 0 & 20000000 }", T.err("table overflow"), "an array part beyond 2^24 entries"},
  {"return { & 20000000 }", T.err("table overflow"), "a hash part beyond 2^24 nodes"},
})

T.run("literals", {
  {function() return "\x41" end, "A", "hexadecimal escape"},
  {function() return "\x41x" end, "Ax", "two digits at most"},
  {function() return "\xg" end, "xg", "\\x without a digit is x"},
  {function() return "\65\066\0067" end, "AB\0067", "decimal escapes, three digits at most"},
  {function() return "a\z" end, "az", "unknown escape gives the character"},
  {function() return L"\x41\x263A" == L"A\x263a" end, true, "wide hexadecimal escapes up to four digits"},
  {function() return string.format("%Q", L"\x41\x263A") end, 'L"A\\x263a"', "units of a wide literal"},
  {function() return L"\x41x" == towstring("Ax") end, true, "wide \\x41 then x"},
  {function() return L"\xg" == towstring("xg") end, true, "wide \\x without a digit"},
  {function() return L"\233" == towstring("\233") end, true, "decimal escape in a wide literal"},
  {function() return L"a\nb" == towstring("a\nb") end, true, "letter escapes in a wide literal"},
  {function() local L = 1; return L end, 1, "L alone is a name"},
  {function()
     local function L(s) return s .. "!" end
     return L'abc'
   end, "abc!", "L and a single-quoted string is a call"},
  {function() return tostring(L"") end, "", "empty wide literal"},
  {"return tostring(L\"ok\")", "ok", "wide literal in source text"},
  {"print L\"x\"", T.err("function arguments expected"), "a wide literal is no call argument"},
  {function() return [[
line]] end, "line", "long string drops its first newline"},
  {function() return [[a[[b]]c]] end, "a[[b]]c", "long strings nest"},
  {"return \"\\256\"", T.err("escape sequence too large"), "decimal escape above 255"},
  {"return L\"\\256\"", T.err("escape sequence too large"), "also in wide literals"},
  {"return \"abc", T.err("unfinished string"), "end of input in a string"},
  {"return \"ab\ncd\"", T.err("unfinished string"), "newline in a string"},
  {"return 0X10", T.err("X10"), "only lower-case x starts hexadecimal"},
  {"return 0xFFFFFFFFF", T.err("near `F'"), "a ninth digit starts a new token"},
  {"return 1..2", T.err("ambiguous syntax (decimal point x string concatenation)"), "number then .."},
  {"return 1e", T.err("malformed number"), "exponent without digits"},
  {"x = \1", T.err("invalid control char"), "control character"},
  {"#!/first/line\nreturn 7", 7, "a first line starting with # is skipped"},
})

T.run("compiler messages", {
  {"x = = 1", T.err("case:1: unexpected symbol near `='"), "position and token"},
  {"local function f() return end end", T.err("`<eof>' expected near `end'"), "stray end"},
  {"for i = 1 do end", T.err("`,' expected near `do'"), "numeric for needs a limit"},
  {"x = }", T.err("unexpected symbol near `}'"), "unexpected symbol"},
  {string.rep("(", 300) .. "1" .. string.rep(")", 300), T.err("too many syntax levels"), "nesting limit"},
})
