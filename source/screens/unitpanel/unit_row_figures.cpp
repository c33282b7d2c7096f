// What the unit panel's rows read of a unit and its chain of command.

#include "screens/unitpanel/unit_row_figures.h"

#include "ai/ai_unit.h"
#include "application/in_game_idler.h"
#include "combat/combat.h"
#include "combat/unit_battles.h"
#include "map/province.h"
#include "orders/unit_plan.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// Gathers the provinces for both target texts, in the plan's own order. An inactive plan gives an
// empty list, and an objective whose province is not found is dropped, so callers may use each
// pointer without a null test.
std::vector<const CProvince*> GetTargetProvinces(const CUnit& unit)
{
    std::vector<const CProvince*> targets;
    const CUnitPlan& plan = unit.GetPlan();
    if (!plan.IsActive())
        return targets;
    for (const CObjective& objective : plan.GetObjectives())
        if (const CProvince* province = CUnit::FindProvince(objective.GetProvince()))
            targets.push_back(province);
    return targets;
}

// Walks down the chain of command depth first. A child of the other arm or on a carrier is skipped
// together with everything below it, while a child that is already selected or cannot be selected
// is still descended into.
void SelectChildrenOfArm(CInGameIdler& shell, const CUnit& unit, bool land)
{
    for (CUnit* child : unit.GetChildren())
    {
        if (child == nullptr || child->IsLand() != land || child->IsOnCarrier())
            continue;
        if (!child->IsSelected() && child->CanBeSelected())
            shell.AddToSelection(*child);
        SelectChildrenOfArm(shell, *child, land);
    }
}
} // namespace

namespace unit_rows
{
int GetCounterSize(const CUnit& unit)
{
    switch (unit.GetLevel())
    {
    case LEVEL_THEATRE:
        return 5;
    case LEVEL_ARMYGROUP:
        return 4;
    case LEVEL_ARMY:
        return 3;
    case LEVEL_CORPS:
        return 2;
    case LEVEL_DIVISION:
        return unit.GetSubUnitCount() > 1 ? 1 : 0;
    case LEVEL_NAVY:
        return 1;
    default:
        return 0;
    }
}

std::int64_t SumLandStrengthBelow(const CUnit& unit)
{
    std::int64_t sum = 0;
    for (const CUnit* child : unit.GetChildren())
    {
        if (child == nullptr || !child->IsLand())
            continue;
        // Each call adds only its children's strength, so the unit the caller passes in is not
        // part of the sum. A child that is not land ends its branch.
        sum += child->GetStrength().GetRaw() + SumLandStrengthBelow(*child);
    }
    return sum;
}

CAIUnit* GetOwnAgent(const CUnit& unit)
{
    CAIAgent* agent = unit.GetAIAgent();
    // The static_cast checks nothing at run time, so IsUnitAgent has to be tested first.
    return agent != nullptr && agent->IsUnitAgent() ? static_cast<CAIUnit*>(agent) : nullptr;
}

bool IsAutomated(const CUnit& unit)
{
    return GetOwnAgent(unit) != nullptr || IsParentAutomated(unit);
}

bool IsParentAutomated(const CUnit& unit)
{
    // Starts at the parent, so an agent held by the unit itself does not count here.
    for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
        if (GetOwnAgent(*above) != nullptr)
            return true;
    return false;
}

CUnit* FindHighestAutomated(CUnit& unit)
{
    CUnit* highest = nullptr;
    // Goes on to the top of the chain after a hit, so a later and higher holder replaces an
    // earlier one.
    for (CUnit* link = &unit; link != nullptr; link = link->GetParent())
        if (GetOwnAgent(*link) != nullptr)
            highest = link;
    return highest;
}

std::string GetOrdersText(const CUnit& unit)
{
    std::string text;
    unit.GetOrderInfoText(text);
    return text;
}

std::string GetTargetProvincesList(const CUnit& unit)
{
    std::string text;
    for (const CProvince* province : GetTargetProvinces(unit))
    {
        if (!text.empty())
            text += ", ";
        text += province->GetName();
    }
    return text;
}

std::string GetTargetProvincesText(const CUnit& unit)
{
    return CUnit::FormatTargetProvinces(GetTargetProvinces(unit));
}

std::string ShortenName(const std::string& name)
{
    constexpr std::size_t LONGEST = 30;
    constexpr std::size_t KEPT = 27;
    // A name of 31 characters becomes 27 plus three dots, which is 30 again.
    return name.size() > LONGEST ? name.substr(0, KEPT) + "..." : name;
}

const char* GetAggressionStatusKey(std::int32_t aggression)
{
    const float value = static_cast<float>(aggression) / 1000.0f;
    // Both comparisons are strict around a neutral band: 500 is aggressive, -500 defensive and 0
    // neutral.
    if (value > 0.3f)
        return "AGGRESSION_AGGRESSIVE";
    if (value < -0.3f)
        return "AGGRESSION_DEFENSIVE";
    return "AGGRESSION_NEUTRAL";
}

void ScalePowers(std::int64_t ours, std::int64_t theirs, int& ourBar, int& theirBar)
{
    // Powers of 50000 and 20000 give a scale of 500, then 100000 and 40000, and so bars of 100 and
    // 40. A scale of 0 skips the division.
    const std::int64_t scale = std::max(ours, theirs) * 1000 / 100000;
    if (scale > 0)
    {
        ours = ours * 1000 / scale;
        theirs = theirs * 1000 / scale;
    }
    ourBar = static_cast<int>(ours / 1000);
    theirBar = static_cast<int>(theirs / 1000);
}

int GetProgressPercentage(std::int32_t progress)
{
    // Widened to 64 bits before multiplying: 450 gives 45, while 1200 gives 120 and is clamped to
    // 100.
    const std::int64_t percent = std::int64_t{progress} * 100000 / 1000 / 1000;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

std::vector<CCombat*> GetUnitBattles(const CUnit& unit)
{
    const CUnitBattles& battles = CUnitBattles::GetInstance();
    std::vector<CCombat*> list = battles.GetBattles(unit);
    if (CCombat* bombing = battles.GetBombing(unit))
        list.push_back(bombing);
    return list;
}

bool IsBattleCurrent(const CUnit& unit, const CCombat* battle)
{
    if (battle == nullptr)
        return false;
    // The pointer is looked up among the unit's present battles before it is dereferenced, so one
    // kept from earlier is rejected without being read.
    const std::vector<CCombat*> battles = GetUnitBattles(unit);
    if (std::find(battles.begin(), battles.end(), battle) == battles.end())
        return false;
    return !battle->IsEnded() && battle->AreSidesAtWar();
}

void SelectAllChildren(CInGameIdler& shell, const CUnit& unit)
{
    // The unit's own arm decides which children qualify; the unit itself is not added.
    SelectChildrenOfArm(shell, unit, unit.IsLand());
}
} // namespace unit_rows
