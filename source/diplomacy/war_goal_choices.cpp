// The casus belli types and states open to a war goal.

#include "diplomacy/war_goal_choices.h"

#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war_goal.h"
#include "diplomacy/war_goal_base_action.h"
#include "map/map.h"
#include "map/region.h"
#include "script/event_scope.h"

namespace
{
// The state scope: the province, the receiver as from-country, the actor's root.
bool AllowsProvince(const CCasusBelliType& type, const CWarGoal& goal, int province)
{
    CEventScope root(0, nullptr);
    root.SetCountry(goal.GetActor());
    CEventScope scope(0, nullptr);
    scope.SetFromCountry(goal.GetRecipient());
    scope.SetProvince(province);
    scope.SetRoot(&root);
    return type.GetAllowedRegions().IsTrue(scope);
}
} // namespace

bool CWarGoalChoices::AllowsCountry(const CCasusBelliType& type, const CWarGoal& goal, const CCountryTag& candidate)
{
    CEventScope root(0, nullptr);
    root.SetCountry(goal.GetActor());
    root.SetFromCountry(candidate);
    CEventScope scope(0, nullptr);
    scope.SetCountry(goal.GetRecipient());
    scope.SetFromCountry(candidate);
    scope.SetRoot(&root);
    return type.GetAllowedCountries().IsTrue(scope);
}

// Of each region only the first province passing the state conditions is
// tried.
std::vector<const CRegion*> CWarGoalChoices::SelectableRegions(const CWarGoal& goal, bool testGoal)
{
    std::vector<const CRegion*> regions;
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return regions;
    for (const CRegion* region : map->GetRegions())
    {
        if (region == nullptr || !region->UseForPeace())
            continue;
        for (const int province : region->GetProvinceIter())
        {
            if (!AllowsProvince(goal.GetType(), goal, province))
                continue;
            CWarGoal candidate(goal);
            candidate.SetRegion(region);
            if (!testGoal || candidate.CheckConditions())
                regions.push_back(region);
            break;
        }
    }
    return regions;
}

// A goal that still lacks its third country cannot meet its conditions
// yet: its states are tested by their own conditions alone, the whole goal
// once the country is chosen.
bool CWarGoalChoices::IsListable(const CCasusBelliType& type, const CWarGoalBaseAction& action)
{
    const CCountry* actor = action.GetActor().GetCountry();
    const CDiplomacyStatus* status = actor != nullptr ? actor->GetRelation(action.GetRecipient().GetIndex()) : nullptr;
    if (!type.IsDefined() || status == nullptr ||
        !CanUseCasusBelli(type.GetIndex(), *status, action.GetActor(), action.GetRecipient()))
        return false;
    const CWarGoal goal(type, action.GetActor(), action.GetRecipient());
    const bool needsCountry = !type.GetAllowedCountries().IsEmpty();
    if (!needsCountry && !goal.CheckConditions())
        return false;
    return type.GetAllowedRegions().IsEmpty() || !SelectableRegions(goal, !needsCountry).empty();
}
