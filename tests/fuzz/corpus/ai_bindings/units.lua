local c = ai:GetCountry()
for u in c:GetUnitsIterator() do
  local loc = u:GetLocation()
  ai:MoveUnit(u, 1, 0, false, false, false)
end
return c:GetCapitalLocation(), c:GetDissent(), c:GetNationalUnity(), c:GetOfficerRatio()
