// Placeholder: force classification, suitability, organisation and availability.
#include "ai/ai_unit.h"
// Answers the force queries with zero, false or null and leaves the units and vectors passed in
// untouched. ClassifyForces alone changes the agent: it clears m_Reclassify, the flag SetStance
// raises when it drops the front divisions, so a request to classify counts as done. Callers of
// RequestNewUnit have to expect null.
void CAIUnit::ClassifyForces() { m_Reclassify = false; }
void CAIUnit::ForgetUnit(const CUnit&) {}
float CAIUnit::GetInvasionValue(const CUnit&) const { return 0.0F; }
float CAIUnit::GetGarrisonValue(const CUnit&) const { return 0.0F; }
float CAIUnit::GetTerrainValue(const CProvince&, const CUnit&, bool) const { return 0.0F; }
bool CAIUnit::UpdateCommandLevel(bool) { return false; }
bool CAIUnit::OrganiseSubordinates() { return false; }
bool CAIUnit::IsOnOverseasTask(const CUnit&) const { return false; }
bool CAIUnit::AttachToNearestHeadquarters(std::vector<CUnit*>&, std::vector<CUnit*>&) { return false; }
bool CAIUnit::CreateMissingHeadquarters() { return false; }
bool CAIUnit::CanTakeUnit(const CUnit&, const std::vector<CUnit*>*, bool, bool) const { return false; }
int CAIUnit::CountDefenders(const CUnit&, const std::vector<CUnit*>*) const { return 0; }
int CAIUnit::CountHostileNeighbourUnits(const CUnit&) const { return 0; }
SRequestedUnit* CAIUnit::RequestNewUnit(const CID&, CProvince&, int, CProvince*) { return nullptr; }
