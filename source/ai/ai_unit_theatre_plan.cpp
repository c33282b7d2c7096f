// The theatre plan: a theatre agent turns its theatre into the operations
// area of its headquarters, the provinces along its own fronts and along the
// fronts of allies that run through its areas which the headquarters must
// hold or attack, thinned around the areas that need special care. The area
// leaves as a command; the agent's front data, the unit's objective copy and
// its command level follow at once.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/area_border.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace theatre_plan
{
// A hot theatre is willing to face a country it threatens above this and
// whose effective neutrality is at most the second, both in thousandths.
constexpr int WILLING_THREAT_RAW = 39999;
constexpr int WILLING_NEUTRALITY_RAW = 20000;
// A front with nothing to hold is taken whole when the two countries'
// threats towards each other add up to more than this, in whole units.
constexpr int FALLBACK_THREAT = 100;
// Around a watched province: the provinces of the area kept nearest to it
// when it lies beside a marked area, and the reach kept when inside one.
constexpr int NEAR_PICKS = 3;
constexpr int NO_DISTANCE = 10000000;
constexpr int KEEP_DISTANCE = 100;

// The working lists of one plan.
struct SPlanLists
{
    std::vector<const COwnerArea*> m_ObjectiveAreas;
    std::vector<const CAreaBorder*> m_Fronts;
    std::vector<const CAreaBorder*> m_ObjectiveFronts;
    std::vector<const COwnerArea*> m_MarkedAreas;
};

template <typename T, typename U>
bool Holds(const std::vector<T>& values, const U& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

template <typename T, typename U>
void AppendOnce(std::vector<T>& values, const U& value)
{
    if (!Holds(values, value))
        values.push_back(value);
}

// An ally's ground: a master or puppet, or a co-belligerent that is no
// enemy. The country's own ground does not count.
bool IsFriendly(const CCountry& country, const CCountryTag& controller)
{
    if (!controller.IsValid() || controller.IsRebel() || controller.GetIndex() == country.GetTag().GetIndex())
        return false;
    if (country.IsMasterOrPuppetOf(controller))
        return true;
    const CDiplomacyStatus* status = country.GetRelation(controller.GetIndex());
    return status != nullptr && status->IsFightingWarTogether() && !country.IsEnemy(controller);
}

// The threat the country holds towards the other, in thousandths.
int GetThreatRaw(const CCountry& country, const CCountryTag& other)
{
    const CDiplomacyStatus* status = country.GetRelation(other.GetIndex());
    return status != nullptr ? status->GetThreat().GetRaw() : 0;
}

// Without full control the objectives of the plan the country does not own
// mark the areas to go for.
void CollectObjectiveAreas(const CAIUnit& agent, const CUnit& unit, const CCountry& country, SPlanLists& lists)
{
    if (agent.GetAI().IsInControl())
        return;
    for (const CObjective& objective : unit.GetPlan().GetObjectives())
        if (const CProvince* province = CUnit::FindProvince(objective.GetProvince());
            province != nullptr && province->GetOwner().GetIndex() != country.GetTag().GetIndex())
            AppendOnce(lists.m_ObjectiveAreas, &province->GetOwnerArea());
}

// A puppet takes an ally's front only against a country it fights there.
bool MayTakeAlliedFront(const CCountry& country, const CAreaBorder& front)
{
    if (!country.IsPuppet())
        return true;
    const CCountryTag& enemy = front.GetLocalEnemy();
    return enemy.GetIndex() != country.GetTag().GetIndex() &&
           IsHostileHolder(country, enemy, front.GetProvinces().front());
}

// The fronts of the controller of each theatre area that start in that
// area, and the areas the controller's watch marks.
void AddAlliedFronts(const CAIUnit& agent, const CCountry& country, SPlanLists& lists)
{
    for (const COwnerArea* area : agent.m_TheatreAreas)
    {
        bool threatened = false;
        if (!agent.GetAI().CanOperateInArea(country, *area, threatened, false))
            continue;
        if (threatened)
            lists.m_MarkedAreas.push_back(area);
        const CCountry* holder = area->IsEmpty() ? nullptr : area->GetOwnerTag().GetCountry();
        if (holder == nullptr)
            continue;
        for (const std::unique_ptr<CTheatre>& theatre : holder->GetAIStrategy().GetTheatres())
            for (const std::unique_ptr<CAreaBorder>& front : theatre->GetFronts())
            {
                if (front->GetProvinces().empty() || !MayTakeAlliedFront(country, *front))
                    continue;
                if (front->GetLocalEnemy().GetIndex() != country.GetTag().GetIndex() &&
                    &front->GetProvinces().front()->GetOwnerArea() == area)
                    AppendOnce(lists.m_Fronts, front.get());
            }
    }
}

bool TouchesObjectiveArea(const CCountry& country, const CAreaBorder& front, const SPlanLists& lists)
{
    bool touches = false;
    for (const CProvince* province : front.GetProvinces())
        ForEachAILandNeighbour(*province, [&](const CProvince& neighbour, int) {
            touches = touches || (!IsFriendly(country, neighbour.GetController()) &&
                                  Holds(lists.m_ObjectiveAreas, &neighbour.GetOwnerArea()));
        });
    return touches;
}

void FindObjectiveFronts(const CCountry& country, SPlanLists& lists)
{
    if (lists.m_ObjectiveAreas.empty())
        return;
    for (const CAreaBorder* front : lists.m_Fronts)
        if (TouchesObjectiveArea(country, *front, lists))
            lists.m_ObjectiveFronts.push_back(front);
}

// Whether the theatre would take up a front that is not at war yet.
bool IsWilling(const CCountry& country, const CTheatre& theatre, const CCountryTag& enemy, const SPlanLists& lists)
{
    if (!lists.m_ObjectiveFronts.empty())
        return false;
    if (!theatre.IsHot())
        return true;
    if (country.GetAIStrategy().IsPreparingWarWith(enemy))
        return true;
    const CCountry* other = enemy.GetCountry();
    return other != nullptr && GetThreatRaw(country, enemy) > WILLING_THREAT_RAW &&
           other->GetEffectiveNeutrality().GetRaw() <= WILLING_NEUTRALITY_RAW;
}

bool UsesFront(const CCountry& country, const CTheatre& theatre, const CAreaBorder& front, const SPlanLists& lists)
{
    if (front.IsFront())
        return true;
    const CAIStrategy& strategy = country.GetAIStrategy();
    const CCountryTag& enemy = front.GetLocalEnemy();
    return strategy.IsHostile(enemy) || (IsWilling(country, theatre, enemy, lists) && strategy.IsEnemy(enemy)) ||
           Holds(lists.m_ObjectiveFronts, &front);
}

// Held, or at the front, or held by a puppet of the country.
bool MayHold(const CCountry& country, const CProvince& province)
{
    if (GetRoadValue(province) < ROAD_FLOOR || !province.GetOwnerArea().IsValid())
        return false;
    const CCountryTag& controller = province.GetController();
    if (controller.GetIndex() == country.GetTag().GetIndex() || province.IsFrontProvince(false))
        return true;
    const CCountry* holder = controller.GetCountry();
    return holder != nullptr && holder->IsPuppet() && holder->GetOverlord().GetIndex() == country.GetTag().GetIndex();
}

// With towardsObjectives only a neighbour in an objective area counts.
bool FacesOthers(const CCountry& country, const CProvince& province, bool towardsObjectives, const SPlanLists& lists)
{
    bool faces = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        if (faces || IsFriendly(country, neighbour.GetController()) || !neighbour.GetOwnerArea().IsValid())
            return;
        faces = !towardsObjectives || Holds(lists.m_ObjectiveAreas, &neighbour.GetOwnerArea());
    });
    return faces;
}

// A province on two fronts is listed twice.
void AddFrontProvinces(CAIUnit& agent, const CCountry& country, const CAreaBorder& front, const SPlanLists& lists)
{
    const bool towardsObjectives = Holds(lists.m_ObjectiveFronts, &front) &&
                                   !country.GetAIStrategy().IsHostile(front.GetLocalEnemy());
    for (CProvince* province : front.GetProvinces())
        if (MayHold(country, *province) && FacesOthers(country, *province, towardsObjectives, lists))
            agent.m_OperationsArea.push_back(province);
}

// The provinces of the area to keep for one watched province: the three
// nearest when it lies beside a marked area held by an enemy, else, when it
// lies inside one, those within reach.
void KeepAround(const CAIUnit& agent, const CCountry& country, const CProvince& watched, const SPlanLists& lists,
                std::vector<CProvince*>& kept)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    const COwnerArea& home = watched.GetOwnerArea();
    bool inside = false;
    bool near = false;
    for (const COwnerArea* area : lists.m_MarkedAreas)
    {
        if (area == &home)
            inside = true;
        else if (home.IsValid() && home.IsNeighbourOf(*area) &&
                 watched.GetOwner().GetIndex() != country.GetTag().GetIndex() &&
                 IsHostileHolder(country, watched.GetOwner(), &watched))
        {
            near = true;
            break;
        }
    }
    const int id = watched.GetProvinceID();
    if (near)
    {
        std::vector<CProvince*> picks;
        while (static_cast<int>(picks.size()) < NEAR_PICKS)
        {
            CProvince* best = nullptr;
            int bestDistance = NO_DISTANCE;
            for (CProvince* province : agent.m_OperationsArea)
                if (const int distance = map->GetDistance(province->GetProvinceID(), id);
                    distance < bestDistance && !Holds(picks, province))
                {
                    bestDistance = distance;
                    best = province;
                }
            if (best == nullptr)
                break;
            picks.push_back(best);
            AppendOnce(kept, best);
        }
        return;
    }
    if (inside)
        for (CProvince* province : agent.m_OperationsArea)
            if (map->GetDistance(province->GetProvinceID(), id) <= KEEP_DISTANCE)
                AppendOnce(kept, province);
}

void ThinAroundMarkedAreas(CAIUnit& agent, const CCountry& country, const SPlanLists& lists)
{
    if (lists.m_MarkedAreas.empty())
        return;
    std::vector<CProvince*> kept;
    const CList<int>& watched = agent.GetAI().GetAlliedObjectiveProvinces();
    for (const CList<int>::CNode* node = watched.GetHead(); node != nullptr; node = node->GetNext())
        if (const CProvince* province = node->IsRemoved() ? nullptr : CUnit::FindProvince(node->GetValue()))
            KeepAround(agent, country, *province, lists, kept);
    // A province listed twice goes twice, one occurrence at a time.
    std::vector<CProvince*>& area = agent.m_OperationsArea;
    const std::vector<CProvince*> walked = area;
    for (CProvince* province : walked)
        if (Holds(lists.m_MarkedAreas, &province->GetOwnerArea()) &&
            !Holds(kept, province))
            area.erase(std::find(area.begin(), area.end(), province));
}

// Nothing to hold on any front: a front against a country the two threaten
// each other enough from is taken whole.
void AddThreatenedFronts(CAIUnit& agent, const CCountry& country, const CTheatre& theatre)
{
    if (agent.GetTheatreId().IsNull() || !agent.m_OperationsArea.empty())
        return;
    for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
    {
        const CCountryTag& enemy = front->GetLocalEnemy();
        const CCountry* other = enemy.GetCountry();
        int threat = other != nullptr ? GetThreatRaw(*other, country.GetTag()) / 1000 : 0;
        if (agent.GetAI().IsInControl())
            threat += GetThreatRaw(country, enemy) / 1000;
        if (threat <= FALLBACK_THREAT)
            continue;
        for (CProvince* province : front->GetProvinces())
            if (GetRoadValue(*province) >= ROAD_FLOOR && province->GetOwnerArea().IsValid())
                agent.m_OperationsArea.push_back(province);
    }
}
} // namespace theatre_plan

void CAIUnit::RebuildTheatreAreas()
{
    m_TheatreAreas.clear();
    const CTheatre* theatre = GetTheatre(*this);
    if (theatre == nullptr)
        return;
    std::vector<const CAreaGroup*> seen;
    for (const COwnerArea* area : theatre->GetAreas())
    {
        const CAreaGroup* group = area->GetOwnerAreaGroup();
        if (group == nullptr || theatre_plan::Holds(seen, group))
            continue;
        seen.push_back(group);
        if (GetGroupProvinceCount(*group) > 1)
            for (COwnerArea* member : group->GetAreas())
            {
                member->NoteHeldBy(GetAI().GetIndex());
                theatre_plan::AppendOnce(m_TheatreAreas, member);
            }
    }
}

void CAIUnit::PlanTheatre(CAIUnit& agent, CTheatre* theatre)
{
    agent.m_ReplanTheatre = false;
    CUnit* unit = agent.m_Unit;
    const CCountry* country = agent.GetCountry();
    if (unit == nullptr || theatre == nullptr || country == nullptr || unit->GetLevel() != LEVEL_THEATRE)
        return;
    agent.RebuildTheatreAreas();
    agent.m_OperationsArea.clear();
    theatre_plan::SPlanLists lists;
    theatre_plan::CollectObjectiveAreas(agent, *unit, *country, lists);
    for (const std::unique_ptr<CAreaBorder>& front : theatre->GetFronts())
        lists.m_Fronts.push_back(front.get());
    theatre_plan::AddAlliedFronts(agent, *country, lists);
    theatre_plan::FindObjectiveFronts(*country, lists);
    for (const CAreaBorder* front : lists.m_Fronts)
        if (theatre_plan::UsesFront(*country, *theatre, *front, lists))
            theatre_plan::AddFrontProvinces(agent, *country, *front, lists);
    theatre_plan::ThinAroundMarkedAreas(agent, *country, lists);
    theatre_plan::AddThreatenedFronts(agent, *country, *theatre);
    agent.PostOperationsArea(agent.m_OperationsArea);
    RefreshFrontData(agent);
    CopyObjectives(agent);
    agent.UpdateCommandLevel(false);
    agent.m_RunDaily = true;
    agent.m_TargetsBuilt = false;
}

void CAIUnit::CopyObjectives(CAIUnit& agent)
{
    if (agent.m_Unit == nullptr)
        return;
    if (CArmy* army = agent.m_Unit->AsArmy())
        army->GetAIObjectiveCopy() = agent.m_Unit->GetPlan().GetObjectives();
}

void CAIUnit::PostOperationsArea(const std::vector<CProvince*>& area) const
{
    // The plan commands refuse an area longer than the map's province count,
    // so a province listed twice is sent once, where it first appears.
    std::vector<int> ids;
    std::unordered_set<int> seen;
    ids.reserve(area.size());
    for (const CProvince* province : area)
        if (seen.insert(province->GetProvinceID()).second)
            ids.push_back(province->GetProvinceID());
    PostCommand(std::make_unique<CSetPlanOpsAreaCommand>(*m_Unit, ids));
}
