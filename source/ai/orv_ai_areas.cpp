// Where the computer opponent's forces may operate.

#include "ai/orv_ai.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "units/unit.h"

namespace
{
// Invalid and rebel tags are refused before anything else. The country's own areas and those of
// its war partners pass without a look at relations; any other holder must have granted military
// access.
bool MayEnterHoldersArea(const CCountry& country, const CCountryTag& holder, bool warPartnersOnly)
{
    if (!holder.IsValid() || holder.IsRebel())
        return false;
    if (holder.GetIndex() == country.GetTag().GetIndex() || country.IsWarPartnerOf(holder))
        return true;
    if (warPartnersOnly)
        return false;
    const CDiplomacyStatus* status = country.GetRelation(holder.GetIndex());
    return status != nullptr && status->HasMilitaryAccess();
}
} // namespace

bool COrvAI::CanOperateInArea(const CCountry& country, const COwnerArea& area, bool& threatened,
                              bool warPartnersOnly) const
{
    // Cleared before the early return, so a refused area never leaves a stale flag with the
    // caller.
    threatened = false;
    if (!area.IsValid() || area.IsEmpty() || !MayEnterHoldersArea(country, area.GetOwnerTag(), warPartnersOnly))
        return false;
    const CAIStrategy& strategy = country.GetAIStrategy();
    for (const CList<int>::CNode* node = m_AlliedObjectives.GetHead(); node != nullptr && !threatened;
         node = node->GetNext())
    {
        const CProvince* watched = node->IsRemoved() ? nullptr : CUnit::FindProvince(node->GetValue());
        if (watched == nullptr)
            continue;
        const COwnerArea& around = watched->GetOwnerArea();
        // An objective inside the area threatens it whoever holds it; one next door does so only
        // if that neighbour's holder is hostile. The first test compares addresses, so a copy of
        // the area would not match.
        threatened = &around == &area || (around.IsValid() && around.IsNeighbourOf(area) &&
                                          strategy.IsHostile(around.GetOwnerTag()));
    }
    return true;
}
