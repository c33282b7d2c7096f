// Placeholder: province scoring and targets, power balance and wanted forces.
#include "ai/ai_unit.h"
// Gives zero for the scores, powers and counts without looking at the map. BuildTargets and
// ScoreBases just raise their built flags, which are saved with the agent, and leave the targets
// and base scores as they were. The int reference parameters aren't written, so a caller must set
// them before the call if it reads them afterwards.
float CAIUnit::GetProvinceValue(const CProvince&, const CAIUnit&, bool) { return 0.0F; }
float CAIUnit::ScoreProvince(const CAIUnit&, const CProvince&) { return 0.0F; }
float CAIUnit::GetAverageDistance(const std::vector<CProvince*>&, const CAIUnit&, const CProvince&) { return 0.0F; }
void CAIUnit::UpdateThreatenedProvinces(CAIUnit&) {}
void CAIUnit::BuildTargets() { m_TargetsBuilt = true; }
void CAIUnit::ScoreBases(CAIUnit& agent) { agent.m_BaseScoresBuilt = true; }
void CAIUnit::UpdatePowerBalance() {}
int CAIUnit::GetOwnPower(const CAIUnit&, int&) const { return 0; }
int CAIUnit::GetEnemyPower(int&) const { return 0; }
int CAIUnit::GetEnemyPowerNear(const COwnerArea&, int&, std::vector<const COwnerArea*>&, bool) const { return 0; }
int CAIUnit::CountDivisionsAround(const COwnerArea&, int&, bool) const { return 0; }
int CAIUnit::SumSubUnits(const CList<CID>&) { return 0; }
int CAIUnit::GetTransportCapability(const CAIUnit&) { return 0; }
float CAIUnit::GetLandingWeight(const CAIUnit&) { return 0.0F; }
void CAIUnit::UpdateWantedForcesAI(CAIUnit&) {}
void CAIUnit::UpdateWantedForcesPlayer(CAIUnit&) {}
