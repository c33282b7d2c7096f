local seen = setmetatable({}, { __mode = "k", __index = function(t, k) return k * 2 end })
local gc = setmetatable({}, { __gc = function() seen[1] = true end })
defines = setmetatable({ name = "x" }, { __index = function(t, k) return tostring(k) end })
print(seen[21], pcall(error, { code = 1 }))
