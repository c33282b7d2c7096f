// Placeholder: lost provinces, expeditionary forces and operations-area derivations.
#include "ai/ai_unit.h"
// Leaves the front data and the vectors passed in as they are, and finds no position for a unit.
// UpdateFrontFlags works nothing out: it returns the stored m_Offensive, which a saved game
// carries among the agent's flags.
void CAIUnit::OnControllerChanged(const CCountryTag&, CProvince&) {}
void CAIUnit::ManageExpeditionaryForces() {}
void CAIUnit::CollectArmiesMovingInto(const CProvince&, std::vector<CArmy*>&, bool, const CCountryTag&) const {}
void CAIUnit::RefreshFrontData(CAIUnit&) {}
void CAIUnit::FindBorderProvinces(CAIUnit&, const std::vector<CProvince*>&) {}
void CAIUnit::FindOuterRing(CAIUnit&, const std::vector<CProvince*>&) {}
void CAIUnit::BuildWithdrawEntries(CAIUnit&, const std::vector<CProvince*>&) {}
bool CAIUnit::UpdateFrontFlags(CAIUnit& agent) { return agent.m_Offensive; }
void CAIUnit::BuildAttackEntries(CAIUnit&) {}
CProvince* CAIUnit::GetUnitPosition(const CUnit&, bool) { return nullptr; }
