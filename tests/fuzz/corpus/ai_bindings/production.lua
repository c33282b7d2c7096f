local q = ai:GetReqProdQueue()
local counts = ai:GetDeployedSubUnitCounts()
local p = ai:GetProductionSubUnitCounts()
for item in ai:GetReqProdQueueIter() do end
return ai:GetSpamPenalty(ai:GetCountry():GetCountryTag())
