-- The string library: simple functions and pattern matching.
local T = dofile("support/harness.lua")

local function collect(s, p)
  local out = {}
  for a, b in string.gfind(s, p) do
    table.insert(out, b and (a .. "=" .. b) or a)
  end
  return table.concat(out, ",")
end

T.run("simple functions", {
  {function() return string.len("abc\0def") end, 7, "zeros count"},
  {function() return string.len(123) end, 3, "numbers convert"},
  {function() return string.sub("hello", 2, 4) end, "ell", "sub"},
  {function() return string.sub("hello", -3) end, "llo", "negative start"},
  {function() return string.sub("hello", 2, -2) end, "ell", "negative end"},
  {function() return string.sub("hello", 0, 100) end, "hello", "clamped"},
  {function() return string.sub("hello", 4, 2) end, "", "empty range"},
  {function() return string.sub("hello") end, T.err("bad argument #2 to `sub' (number expected, got no value)"), "start required"},
  {function() return string.upper("abc1!") end, "ABC1!", "upper"},
  {function() return string.lower("ABC\200") end, "abc\200", "lower leaves high bytes"},
  {function() return string.rep("ab", 3) end, "ababab", "rep"},
  {function() return string.rep("ab", 0) end, "", "rep 0"},
  {function() return string.rep("x", -1) end, "", "rep negative"},
  {function() return string.len(string.rep("abc", 1000)) end, 3000, "long rep"},
  {function() return string.rep("abc", 7) end, "abcabcabcabcabcabcabc", "rep of a count that is no power of two"},
  {function()
     local p = newproxy()
     local seen = 0
     getmetatable(p).__gc = function() seen = seen + 1 end  -- every plain userdata's
     local r = string.rep("ab", 1000)
     collectgarbage()
     getmetatable(p).__gc = nil
     return seen, string.len(r)
   end, T.values(0, 2000), "rep leaves nothing for finalisers"},
  {function() return string.rep("ab", 2147483647) end, T.err("string size overflow"), "too long a result"},
  {function() return string.byte("ABC") end, 65, "byte default position"},
  {function() return string.byte("ABC", -1) end, 67, "byte from the end"},
  {function() return string.byte("ABC", 10) end, T.values(), "byte out of range gives nothing"},
  {function() return string.byte("\255") end, 255, "bytes are unsigned"},
  {function() return string.char(72, 105, 0, 255) end, "Hi\0\255", "char"},
  {function() return string.char() end, "", "char of nothing"},
  {function() return string.char(256) end, T.err("bad argument #1 to `char' (invalid value)"), "char range"},
  {function() return ("x"):rep(3) end, "xxx", "method call"},
  {function() return ("x"):bad() end, T.err("attempt to call method `bad' (a nil value)"), "missing method"},
  {function() return string.upper(L"abc") end, T.err("string expected, got wstring"), "wide strings are refused"},
  {function() return string.sub() end, T.err("bad argument #1 to `sub' (string expected, got no value)"), "missing string"},
  {function() return ("abc"):sub({}) end, T.err("bad argument #1 to `sub' (number expected, got table)"), "method arguments count from the first after self"},
})

T.run("find", {
  {function() return string.find("hello world", "o w") end, T.values(5, 7), "plain text"},
  {function() return string.find("hello", "l+") end, T.values(3, 4), "pattern"},
  {function() return string.find("hello", "xyz") end, nil, "not found"},
  {function() return string.find("a.b", ".", 1, true) end, T.values(2, 2), "plain flag"},
  {function() return string.find("a.b", ".") end, T.values(1, 1), "a point matches anything"},
  {function() return string.find("a.b", "%.") end, T.values(2, 2), "escaped point"},
  {function() return string.find("hello", "l", 4) end, T.values(4, 4), "init"},
  {function() return string.find("hello", "l", -2) end, T.values(4, 4), "negative init"},
  {function() return string.find("hello", "", 6) end, T.values(6, 5), "empty match at the end"},
  {function() return string.find("hello", "h", 10) end, T.err("out of range"), "init past the end"},
  {function() return string.find("hello", "^h") end, T.values(1, 1), "anchor"},
  {function() return string.find("hello", "^e") end, nil, "anchor fails"},
  {function() return string.find("hello", "o$") end, T.values(5, 5), "end anchor"},
  {function() return string.find("a$b", "$b") end, T.values(2, 3), "$ inside is literal"},
  {function() return string.find("key = value", "(%w+)%s*=%s*(%w+)") end, T.values(1, 11, "key", "value"), "captures"},
  {function() return string.find("hello", "()ll()") end, T.values(3, 4, 3, 5), "position captures"},
  {function() return string.find("abc\0def", "%z") end, T.values(4, 4), "%z matches zero"},
  {function() return string.find("THE (quick) fox", "%((%a+)%)") end, T.values(5, 11, "quick"), "escaped parentheses"},
  {function() return string.find("f(a(b)c)d", "%b()") end, T.values(2, 8), "balanced"},
  {function() return string.find("abcabc", "(abc)%1") end, T.values(1, 6, "abc"), "back reference"},
  {function() return string.find("x=10, y=20", "[%a_][%w_]*=(%d+)", 3) end, T.values(7, 10, "20"), "classes in a set"},
  {function() return string.find("abc]", "[]]") end, T.values(4, 4), "] first in a set is a member"},
  {function() return string.find("a-z", "[a%-z]+") end, T.values(1, 3), "escaped - in a set"},
  {function() return string.find("Hello", "[^%l]") end, T.values(1, 1), "complement set"},
  {function() return string.find("  x", "%S") end, T.values(3, 3), "upper-case class is the complement"},
  {function() return string.find("aaab", "a-b") end, T.values(1, 4), "lazy repetition"},
  {function() return string.find("<a><b>", "<(.-)>") end, T.values(1, 3, "a"), "lazy stops early"},
  {function() return string.find("<a><b>", "<(.*)>") end, T.values(1, 6, "a><b"), "greedy goes far"},
  {function() return string.find("color colour", "colou?r", 2) end, T.values(7, 12), "optional"},
  {function() return string.find("abc", "%") end, T.err("malformed pattern (ends with `%')"), "pattern ends with %"},
  {function() return string.find("abc", "[a") end, T.err("malformed pattern (missing `]')"), "unclosed set"},
  {function() return string.find("abc", "(a") end, T.err("unfinished capture"), "unclosed capture"},
  {function() return string.find("abc", "(a))") end, T.err("invalid pattern capture"), "stray )"},
  {function() return string.find("a)", "a)") end, T.values(1, 2), "without special characters the search is plain"},
  {function() return string.find("abc", "%1") end, T.err("invalid capture index"), "reference to nothing"},
  {function() return string.find("abc", "%b") end, T.err("unbalanced pattern"), "%b without delimiters"},
  {function() return string.find(string.rep("a", 40), string.rep("(a)", 33)) end, T.err("too many captures"), "33 captures"},
  {function() return string.find(string.rep("a", 500), string.rep("a?", 500)) end, T.err("pattern too complex"), "deep matching is refused, not a crash"},
  {function() return string.find(string.rep("a", 100), string.rep("a?", 100)) end, T.values(1, 100), "moderate depth works"},
  {function() return string.find(string.rep("x", 100000), "^.-y") end, nil, "lazy repetition over a long subject"},
  {function() return string.find(string.rep("x", 100000) .. "y", "^x*y") end, T.values(1, 100001), "greedy repetition over a long subject"},
})

T.run("gfind", {
  {function() return collect("one two three", "%a+") end, "one,two,three", "words"},
  {function() return collect("a=1, b=2", "(%w+)=(%w+)") end, "a=1,b=2", "pairs of captures"},
  {function() return collect("abc", "") end, ",,,", "empty matches advance"},
  {function() return collect("", "x") end, "", "nothing"},
})

T.run("gsub", {
  {function() return string.gsub("hello world", "o", "0") end, T.values("hell0 w0rld", 2), "count of substitutions"},
  {function() return string.gsub("hello", "l", "L", 1) end, T.values("heLlo", 1), "limit"},
  {function() return string.gsub("abc", "%w", "%1%1") end, T.err("invalid capture index"), "no capture to repeat"},
  {function() return string.gsub("abc", "(%w)", "%1%1") end, T.values("aabbcc", 3), "capture references"},
  {function() return string.gsub("abc", "b", "%%") end, T.values("a%c", 1), "%% is a percent"},
  {function() return string.gsub("hello world", "(%w+) (%w+)", "%2 %1") end, T.values("world hello", 1), "swap"},
  {function() return string.gsub("$x $y", "%$(%w+)", function(v) return v == "x" and "1" or nil end) end,
   T.values("1 ", 2), "function replacement; nil removes the match"},
  {function() return string.gsub("abc", "", "-") end, T.values("-a-b-c-", 4), "empty pattern"},
  {function() return string.gsub("abc", "^a", "x") end, T.values("xbc", 1), "anchored"},
  {function() return string.gsub("aaa", "^a", "x") end, T.values("xaa", 1), "anchored matches once"},
  {function() return string.gsub("a,b", ",", 5) end, T.values("a5b", 1), "a number as replacement"},
  {function() return string.gsub("abc", "b", {}) end, T.err("string or function expected"), "tables are not replacements"},
  {function() return string.gsub("abc", "b", L"w") end, T.err("bad argument #3 to `gsub' (string expected, got wstring)"), "wide replacement text"},
  {function() return string.gsub("abc", "b", function() return L"w" end) end, T.err("attempt to concatenate a wstring value"), "wide replacement result"},
  {function() return string.gsub("x y", "%s", function() return 7 end) end, T.values("x7y", 1), "number results are text"},
})
