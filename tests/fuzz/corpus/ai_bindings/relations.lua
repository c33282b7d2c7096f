local me = ai:GetCountry():GetCountryTag()
for _, t in ipairs({ENG, GER, FRA, SOV, ITA}) do
  if t then
    local r = ai:GetRelation(me, t)
    local d = ai:GetCountryAlignmentDistance(me, t)
  end
end
return ai:GetCurrentDate()
