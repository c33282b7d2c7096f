local text = string.rep("ab", 50)
local found = { string.find(text, "(a)(b)") }
local replaced = string.gsub(text, "%w+", function(w) return w:upper() end)
for word in string.gmatch("one two three", "%a+") do found[#found + 1] = word end
math.randomseed(3)
found[#found + 1] = math.random(1, 6)
