// The working lists the military agents plan from: the provinces allies asked
// the country to take, the enemy's naval bases ranked, and the province
// objectives of each theatre headquarters; and the agents made or removed
// for single units.

#include "ai/orv_ai.h"

void COrvAI::UpdateAlliedObjectives()
{
}

void COrvAI::RankEnemyBases()
{
}

void COrvAI::UpdateTheatreObjectives()
{
}

void COrvAI::RemoveAgentsUnder(const CUnit& /*unit*/)
{
}

CAIUnit* COrvAI::CreateUnitAgent(CUnit& /*unit*/)
{
    return nullptr;
}

bool COrvAI::ListHasProvinceInArea(const CList<int>& /*provinces*/, const COwnerArea& /*area*/)
{
    return false;
}
