local t = {}
for i = 1, 100 do t[i] = string.rep("x", i) end
local ok, err = pcall(function() global_x = 1 end)
return #t, ok
