-- The table library.
local T = dofile("support/harness.lua")

local function list(t)
  local out = {}
  for i = 1, table.getn(t) do out[i] = tostring(t[i]) end
  return table.concat(out, " ")
end

T.run("sizes", {
  {function() return table.getn({1, 2, 3}) end, 3, "counted"},
  {function() return table.getn({1, 2, nil, 4}) end, 2, "counting stops at the first nil"},
  {function() return table.getn({n = 5}) end, 5, "field n"},
  {function() return table.getn({}) end, 0, "empty"},
  {function() local t = {1, 2, 3}; t[4] = 4; t[5] = 5; t[7] = 7; return table.getn(t) end, 5,
   "counting goes on past the constructor's items"},
  {function() local t = {}; for i = 10, 1, -1 do t[i] = i end; return table.getn(t) end, 10, "filled from the end"},
  {function() local t = {}; for i = 1, 8 do t[i] = i end; t[8] = nil; t[7] = nil; return table.getn(t) end, 6,
   "cleared from the end"},
  {function() local t = {1, 2, 3}; table.setn(t, 1); return table.getn(t) end, 1, "setn without n"},
  {function() local t = {n = 3}; table.setn(t, 7); return t.n end, 7, "setn writes an existing n"},
  {function() return table.getn(5) end, T.err("bad argument #1 to `getn' (table expected, got number)"), "tables only"},
})

T.run("insert and remove", {
  {function() local t = {1, 2}; table.insert(t, 3); return list(t) end, "1 2 3", "append"},
  {function() local t = {1, 2}; table.insert(t, 1, 0); return list(t) end, "0 1 2", "insert at the front"},
  {function() local t = {1, 2}; table.insert(t, 2, "x"); return list(t) end, "1 x 2", "insert in the middle"},
  {function() local t = {}; table.insert(t, 3, "x"); return table.getn(t), t[3] end, T.values(3, "x"), "insert past the end grows the size"},
  {function() local t = {n = 0}; table.insert(t, "a"); return t.n end, 1, "insert keeps n"},
  {function() local t = {1, 2, 3}; return table.remove(t), list(t) end, T.values(3, "1 2"), "remove the last"},
  {function() local t = {1, 2, 3}; return table.remove(t, 1), list(t) end, T.values(1, "2 3"), "remove the first"},
  {function() return table.remove({}) end, T.values(), "remove from an empty table"},
  {function()
     local t = {}
     for i = 1, 1000 do table.insert(t, i) end
     local sum = 0
     while table.getn(t) > 0 do sum = sum + table.remove(t) end
     return sum
   end, 500500, "many inserts and removes"},
})

T.run("concat", {
  {function() return table.concat({"a", "b", "c"}) end, "abc", "no separator"},
  {function() return table.concat({"a", "b", "c"}, ", ") end, "a, b, c", "separator"},
  {function() return table.concat({1, 2, 3}, "-") end, "1-2-3", "numbers"},
  {function() return table.concat({"a", "b", "c", "d"}, "", 2, 3) end, "bc", "range"},
  {function() return table.concat({}) end, "", "empty"},
  {function() return table.concat({7}) end, "7", "one number gives its text"},
  {function()
     local t = {}
     for i = 1, 140000 do t[i] = i end
     local s = table.concat(t, ",")
     return T.values(string.len(s), string.sub(s, 1, 6), string.sub(s, -13))
   end, T.values(868894, "1,2,3,", "139999,140000"), "many elements"},
  {function() return table.concat({"a", {}}) end, T.err("bad argument #1 to `concat' (table contains non-strings)"), "a table element"},
  {function() return table.concat({"a", L"b"}) end, T.err("attempt to concatenate a wstring value"), "a wide element"},
  {function() return table.concat({"a", 1, {}, L"w"}) end, T.err("(table contains non-strings)"), "the first bad element decides"},
  {function() return table.concat({}, "", 2147483647, 2147483647) end, T.err("(table contains non-strings)"), "the last index"},
  {function() return table.concat({"a", "b"}, 0) end, "a0b", "a number separator"},
  {function() local t = {} t[3] = "c" t[1] = "a" t[2] = 2.5 return table.concat(t, "", 1, 3) end, "a2.5c", "elements in the hash part"},
  {function()
     local t = {}
     for i = 1, 2000 do t[i] = "x" end
     return string.len(table.concat(t, "yy"))
   end, 5998, "long results"},
})

T.run("sort", {
  {function() local t = {5, 2, 8, 1, 9, 3}; table.sort(t); return list(t) end, "1 2 3 5 8 9", "numbers"},
  {function() local t = {"pear", "apple", "fig"}; table.sort(t); return list(t) end, "apple fig pear", "strings"},
  {function() local t = {5, 2, 8, 1}; table.sort(t, function(a, b) return a > b end); return list(t) end, "8 5 2 1", "comparator"},
  {function() local t = {}; table.sort(t); return list(t) end, "", "empty"},
  {function() local t = {1}; table.sort(t); return list(t) end, "1", "one element"},
  {function()
     local t = {}
     local x = 12345
     for i = 1, 500 do
       x = (x * 1103 + 12345) - 65536 * ((x * 1103 + 12345) >> 16)
       t[i] = x
     end
     table.sort(t)
     for i = 2, 500 do if t[i - 1] > t[i] then return false end end
     return true
   end, true, "a larger table ends up ordered"},
  {function()
     local t = {}
     for i = 1, 300 do t[i] = 7 end
     table.sort(t)
     return t[1] == 7 and t[300] == 7
   end, true, "all equal"},
  {function() local t = {3, "a", 1}; table.sort(t) end, T.err("attempt to compare"), "mixed types"},
  {function()
     local t = {}
     for i = 1, 100 do t[i] = i end
     table.sort(t, function(a, b) return true end)
   end, T.err("invalid order function for sorting"), "an inconsistent comparator"},
  {function() table.sort({1, 2}, 3) end, T.err("bad argument #2 to `sort' (function expected, got number)"), "comparator type"},
})

T.run("iteration", {
  {function()
     local keys = {}
     table.foreach({a = 1, b = 2}, function(k, v) table.insert(keys, k .. v) end)
     table.sort(keys)
     return table.concat(keys, ",")
   end, "a1,b2", "foreach visits every pair"},
  {function() return table.foreach({a = 1}, function(k, v) return "stop" end) end, "stop", "foreach returns the first non-nil"},
  {function()
     local s = ""
     table.foreachi({"x", "y", "z"}, function(i, v) s = s .. i .. v end)
     return s
   end, "1x2y3z", "foreachi in order"},
  {function() return table.foreachi({1, 2, 3}, function(i, v) if v == 2 then return i * 10 end end) end, 20, "foreachi stops early"},
  {function() return table.foreach({}, 5) end, T.err("function expected, got number"), "a function is required"},
})
