// A military agent's moving units checked (strategic redeployment, stops
// short of hostile ground), its headquarters moved after their divisions,
// and the divisions it can give to other agents.

#include "ai/ai_unit.h"

bool CAIUnit::CheckMovingUnits()
{
    return false;
}

bool CAIUnit::MoveHeadquarters()
{
    return false;
}

void CAIUnit::CollectMobileDivisions(std::vector<CUnit*>& /*units*/)
{
}

void CAIUnit::SelectDivisionsToGive(std::vector<CUnit*>& /*units*/, int /*count*/, int /*minimumDefenders*/,
                                    bool /*mobileOnly*/, const CTheatre* /*receiving*/, float /*keepFraction*/)
{
}

void CAIUnit::CollapseIntoHeadquarters(std::vector<CUnit*>& /*units*/, std::vector<CUnit*>& /*parents*/)
{
}

int CAIUnit::GetAreaCapacity(const COwnerArea& /*area*/) const
{
    return 0;
}

float CAIUnit::GetAttackWeightRatio(int /*stance*/)
{
    return 0.0F;
}

float CAIUnit::GetMinOrganisationRatio(int /*stance*/)
{
    return 0.0F;
}

float CAIUnit::GetMinStrengthRatio(int /*stance*/)
{
    return 0.0F;
}
