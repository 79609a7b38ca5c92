local t = { & 4 & 2 ; 1, 2, x = 3 }
for i = 1, 10 do if i == 3 then continue end t[i] = i & 3 | 4 << 1 end
return L"w\x263A" .. 1, 0xFF ^ 3
