// The front placement steps of a military agent: the return to its anchor,
// withdrawals from losing defences, the strength ratio, the anchor and
// gathering provinces and the counts of divisions at the front entries.

#include "ai/ai_unit.h"

#include "ai/front_entry.h"

bool CAIUnit::ReturnToAnchor()
{
    return false;
}

bool CAIUnit::WithdrawFromLosingDefences()
{
    return false;
}

float CAIUnit::ComputeStrengthRatio(CAIUnit& agent)
{
    return agent.m_StrengthRatio;
}

CProvince* CAIUnit::ChooseAnchorProvince(CAIUnit& agent)
{
    return agent.m_AnchorProvince;
}

CProvince* CAIUnit::ChooseGatheringProvince(CAIUnit& /*agent*/, CUnit& /*headquarters*/)
{
    return nullptr;
}

void CAIUnit::CountEntryDivisions(CAIUnit& /*agent*/, const std::vector<CArmy*>& /*units*/,
                                  std::vector<std::unique_ptr<SFrontEntry>>& /*entries*/, bool /*anyLevel*/,
                                  bool /*includeAllies*/)
{
}

void CAIUnit::CountUnitsAtProvince(const std::vector<CArmy*>& /*units*/, CAIUnit& /*agent*/,
                                   const CProvince& /*province*/, int& /*counted*/, int& /*standing*/)
{
}
