// How a military agent sets the land stance of its whole command tree and
// keeps the attack axis of its own unit in step with its operations area and
// objectives. Both reach the plans only as plan commands.

#include "ai/ai_unit.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "map/map.h"
#include "map/province.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "unitcommands/plan_commands.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace stance_axis
{
// No front province and objective stand this far apart: the search's start.
constexpr std::int64_t NO_AXIS_DISTANCE = 10000000;

bool IsAttackStance(int stance)
{
    return stance == STANCE_ATTACK || stance == STANCE_BLITZ;
}

// The path from the front province of the operations area nearest to an
// objective it reaches over land, to that objective; empty when no pair
// reaches or the search finds no way.
std::vector<int> FindAxis(const CAIUnit& agent, const CCountry& country)
{
    const CMap* map = CMap::GetInstance();
    std::vector<int> path;
    if (map == nullptr)
        return path;
    const CProvince* from = nullptr;
    const CProvince* to = nullptr;
    std::int64_t best = NO_AXIS_DISTANCE;
    for (const CProvince* front : agent.m_OperationsArea)
        for (const CObjective& objective : agent.GetUnit()->GetPlan().GetObjectives())
        {
            const CProvince* target = CUnit::FindProvince(objective.GetProvince());
            if (target == nullptr || !CanReachByLand(*front, *target, false, false, country.GetTag()))
                continue;
            const std::int64_t distance = map->GetDistance(front->GetProvinceID(), target->GetProvinceID());
            // The first of equal pairs stays.
            if (distance < best)
            {
                best = distance;
                from = front;
                to = target;
            }
        }
    if (from != nullptr && !CCountry::FindLandPath(country.GetTag(), *from, *to, path))
        path.clear();
    return path;
}

// Every entry the plan holds occurs in the new list of the same length, in
// whatever order.
bool HoldsSameProvinces(const std::vector<int>& held, const std::vector<int>& fresh)
{
    return held.size() == fresh.size() && std::all_of(held.begin(), held.end(), [&fresh](int id) {
               return std::find(fresh.begin(), fresh.end(), id) != fresh.end();
           });
}

// The axis for the stance: a path to the nearest objective while attacking,
// none otherwise. Posted only when it differs from the plan's.
bool UpdateAxisForStance(CAIUnit& agent, int stance)
{
    CUnit* unit = agent.GetUnit();
    const CCountry* country = agent.GetCountry();
    if (unit == nullptr || country == nullptr)
        return false;
    if (unit->GetLevel() == LEVEL_THEATRE && !agent.GetTheatreId().IsNull() && agent.GetParent() != nullptr)
        return false;
    // Only a country the computer runs alone gets axes: never the local
    // player's, not even for a headquarters it handed over.
    if (!agent.GetAI().IsInControl())
        return false;
    agent.m_StanceSet = true;
    std::vector<int> path;
    const std::vector<int> path2;
    if (IsAttackStance(stance) && !agent.m_OperationsArea.empty())
        path = FindAxis(agent, *country);
    const CUnitPlan& plan = unit->GetPlan();
    if (HoldsSameProvinces(plan.GetPath(), path) && HoldsSameProvinces(plan.GetPath2(), path2))
        return false;
    agent.PostCommand(std::make_unique<CSetPlanAxisCommand>(*unit, path, path2));
    return true;
}
} // namespace stance_axis

bool CAIUnit::UpdatePlanAxis()
{
    return m_Unit != nullptr && stance_axis::UpdateAxisForStance(*this, m_Unit->GetPlan().GetStance());
}

void CAIUnit::SetStance(int stance)
{
    m_StanceSet = true;
    if (m_Unit == nullptr)
        return;
    PostCommand(std::make_unique<CSetPlanAttributesCommand>(
        *m_Unit, stance, CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE, CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE,
        CFixedPoint(-1), CFixedPoint(-1)));
    // Depth first: each child's subtree is done before the next child.
    for (const CList<CAIAgent*>::CNode* node = GetChildren().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr && node->GetValue()->IsUnitAgent())
            static_cast<CAIUnit*>(node->GetValue())->SetStance(stance);
    // The posted stance is not in the plan before the command runs: the
    // axis is worked out for the new one.
    stance_axis::UpdateAxisForStance(*this, stance);
    if (stance == STANCE_WITHDRAW)
        BuildWithdrawEntries(*this, m_OperationsArea);
    BuildAttackEntries(*this);
    if (m_FrontDivisions.empty())
        return;
    // Force classification picks the front line afresh on the next tick.
    for (CArmy* division : m_FrontDivisions)
        division->SetAIFrontLine(false);
    m_Reclassify = true;
    m_FrontDivisions.clear();
}
