-- What print writes: tab-separated texts and a newline; wide strings as
-- UTF-8 text, up to their first zero unit.
print("plain", 1, 2.5, true, nil)
print(L"wide", 1)
print(L"x", 1)
print(L"caf\xe9 \x263A")
print(L"stops\x0here")
print()
print(tostring(12), towstring(3))
local t = setmetatable({}, {__tostring = function() return "custom" end})
print(t, "after")
