local c = ai:GetCountry()
local tag = c:GetCountryTag()
local n = 0
for id in c:GetOwnedProvinces() do n = n + id end
return c:IsMajor(), c:GetNumberOfOwnedProvinces(), c:GetSurrenderLevel(), n, tostring(tag)
