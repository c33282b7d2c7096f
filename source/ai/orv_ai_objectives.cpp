// The working lists the military agents plan from: the provinces allies asked
// the country to take, the enemy's naval bases ranked, and the province
// objectives of each theatre headquarters; and the agents made or removed
// for single units.

#include "ai/orv_ai.h"

#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/allied_objectives.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/adjacency.h"
#include "map/area_border.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "rules/value_records.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Enemy base scores: per whole naval base level, per whole air base level,
// and for a province that is its own supply source.
constexpr int NAVAL_BASE_POINTS = 100;
constexpr int AIR_BASE_POINTS = 10;
constexpr int OWN_SUPPLY_POINTS = 1000;
// Only owner areas this small give their naval bases as enemy bases.
constexpr int MAX_BASE_AREA_PROVINCES = 5;
// Objective values: the province's weight counts 20 times, an allied
// objective adds 100.
constexpr int WEIGHT_FACTOR = 20;
constexpr int ALLIED_OBJECTIVE_BONUS = 100;
// An agent whose first planning is still to come ranks this far lower.
constexpr int NO_FRONT_PENALTY = 1000;

template <class FVisit>
void ForEachRootUnitAgent(const CList<CAIAgent*>& agents, FVisit visit)
{
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr && node->GetValue()->GetParent() == nullptr)
            if (auto* root = dynamic_cast<CAIUnit*>(node->GetValue()))
                visit(*root);
}

bool ListContains(const CList<int>& values, int value)
{
    for (const CList<int>::CNode* node = values.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == value)
            return true;
    return false;
}

void AddSource(std::vector<const CCountry*>& sources, const CCountry* country)
{
    if (country != nullptr && std::find(sources.begin(), sources.end(), country) == sources.end())
        sources.push_back(country);
}

// The score of the province as an enemy base; 0 for one that is no base or
// where land forces stand.
int ScoreEnemyBase(const CProvince& province)
{
    if (province.GetUnits().GetTotalLandStrength().GetRaw() > 0)
        return 0;
    int score = 0;
    if (const CProvinceBuilding* naval = province.GetNavalBaseBuilding())
        score += naval->GetSize().GetRaw() / 1000 * NAVAL_BASE_POINTS;
    if (const CProvinceBuilding* air = province.GetAirBaseBuilding())
        score += air->GetCurrentSize().GetRaw() / 1000 * AIR_BASE_POINTS;
    if (province.GetSupplySource() == province.GetProvinceID())
        score += OWN_SUPPLY_POINTS;
    return score;
}

// Behind every base of the same score.
void InsertEnemyBase(std::vector<COrvAI::SEnemyBase>& bases, int province, float score)
{
    const auto place = std::find_if(bases.begin(), bases.end(),
                                    [score](const COrvAI::SEnemyBase& base) { return base.m_Score < score; });
    bases.insert(place, COrvAI::SEnemyBase{province, score});
}

// The enemy's capital and the ports of its small owner areas that it still
// holds: a base already taken is no target.
void RankBasesOf(const CCountry& enemy, std::vector<COrvAI::SEnemyBase>& bases)
{
    const auto rank = [&](const CProvince& province) {
        if (province.GetController() != enemy.GetTag())
            return;
        if (const int score = ScoreEnemyBase(province); score > 0)
            InsertEnemyBase(bases, province.GetProvinceID(), static_cast<float>(score));
    };
    if (const CProvince* capital = enemy.GetCapitalLocation())
        rank(*capital);
    for (const COwnerArea* area : enemy.GetOwnerAreas())
    {
        if (area == nullptr || area->GetProvinceCount() > MAX_BASE_AREA_PROVINCES)
            continue;
        for (const CProvince* port : area->GetNavalBasePorts())
            rank(*port);
    }
}

// The strategy's wish to take the province; 0 when it has none.
int ConquerValue(const CAIStrategy& strategy, int province)
{
    for (const CAIStrategy::SProvinceGoal& goal : strategy.GetConquer())
        if (goal.m_Province == province)
            return goal.m_Value;
    return 0;
}

// The enemy owner areas next to the theatre's fronts, and next to its other
// borders that face an enemy, each once in the order met.
void CollectTargetAreas(const CTheatre& theatre, const CAIStrategy& strategy, std::vector<const COwnerArea*>& areas)
{
    for (const std::unique_ptr<CAreaBorder>& border : theatre.GetFronts())
    {
        if (!border->IsFront() && !strategy.IsEnemy(border->GetLocalEnemy()))
            continue;
        for (const CProvince* province : border->GetProvinces())
            for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
            {
                if (adjacency.m_Type == ADJACENCY_IMPASSABLE)
                    continue;
                const CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
                if (neighbour == nullptr || !neighbour->GetTemplate()->IsInPlay())
                    continue;
                const COwnerArea& area = neighbour->GetOwnerArea();
                if (area.IsValid() && std::find(areas.begin(), areas.end(), &area) == areas.end() &&
                    strategy.IsEnemy(area.GetOwnerTag()))
                    areas.push_back(&area);
            }
    }
}

// Every objective of the new list is among the held ones with its value.
bool SameObjectives(const std::vector<CObjective>& fresh, const std::vector<CObjective>& held)
{
    if (fresh.size() != held.size())
        return false;
    const auto matches = [](const CObjective& a, const CObjective& b) {
        return a.GetProvince() == b.GetProvince() && a.GetPriority() == b.GetPriority();
    };
    if (std::equal(fresh.begin(), fresh.end(), held.begin(), matches))
        return true;
    return std::all_of(fresh.begin(), fresh.end(), [&](const CObjective& objective) {
        return std::any_of(held.begin(), held.end(),
                           [&](const CObjective& other) { return matches(objective, other); });
    });
}
} // namespace

void COrvAI::UpdateAlliedObjectives()
{
    m_AlliedObjectives.RemoveAll();
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (m_Country == nullptr || !m_Country->IsAtWar() || state == nullptr)
        return;
    std::vector<const CCountry*> sources;
    const CFaction& faction = m_Country->GetFaction();
    if (faction.IsValid())
        for (const CList<CCountryTag>::CNode* node = faction.GetMembers().GetHead(); node != nullptr;
             node = node->GetNext())
            if (!node->IsRemoved() && node->GetValue() != m_Tag)
                if (const CCountry* country = node->GetValue().GetCountry(); country != nullptr && country->IsAtWar())
                    AddSource(sources, country);
    if (CCountryDataBase::HasInstance())
        for (const CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        {
            if (country == nullptr || country == m_Country)
                continue;
            const CDiplomacyStatus* status = m_Country->GetRelation(country->GetTag().GetIndex());
            if (status != nullptr && status->HasMilitaryAccess())
                AddSource(sources, country);
        }
    const CAlliedObjectives& table = state->GetAlliedObjectives();
    for (const CCountry* source : sources)
        for (const SAlliedObjective& entry : table.GetAlliedObjectivesSet(source->GetTag().GetIndex()))
            if (std::find(entry.m_Countries.begin(), entry.m_Countries.end(), m_Index) != entry.m_Countries.end())
                m_AlliedObjectives.AddTail(entry.m_Province);
}

void COrvAI::RankEnemyBases()
{
    m_EnemyBases.clear();
    if (m_Country == nullptr)
        return;
    // A country both at war with us and a war target is ranked twice.
    const auto rank = [this](const CCountryTag& tag) {
        if (const CCountry* enemy = tag.GetCountry(); enemy != nullptr && enemy->Exists())
            RankBasesOf(*enemy, m_EnemyBases);
    };
    for (const CCountryTag& enemy : m_Country->GetCurrentAtWarWith())
        rank(enemy);
    for (const std::unique_ptr<CCountryWarTargetValue>& target : m_Country->GetAIStrategy().GetWarTargets())
        if (target != nullptr)
            rank(target->m_Country);
}

void COrvAI::UpdateTheatreObjectives()
{
    if (m_Country == nullptr)
        return;
    const CAIStrategy& strategy = m_Country->GetAIStrategy();
    // The lists run to thousands of provinces: the thread keeps their room
    // from one hour to the next.
    thread_local std::vector<const COwnerArea*> areas;
    thread_local std::vector<CObjective> objectives;
    ForEachRootUnitAgent(m_UnitAgents, [&](CAIUnit& agent) {
        CUnit* headquarters = agent.GetUnit();
        const CTheatre* theatre = headquarters != nullptr ? CAIUnit::GetTheatre(agent) : nullptr;
        if (theatre == nullptr || headquarters->GetOwner() != m_Tag)
            return;
        areas.clear();
        objectives.clear();
        if (theatre->IsHot())
            CollectTargetAreas(*theatre, strategy, areas);
        std::size_t provinces = 0;
        for (const COwnerArea* area : areas)
            provinces += area->GetProvinces().size();
        objectives.reserve(provinces);
        for (const COwnerArea* area : areas)
            for (const CProvince* province : area->GetProvinces())
            {
                const int id = province->GetProvinceID();
                int value = ConquerValue(strategy, id) + province->GetVictoryPoints() * WEIGHT_FACTOR;
                if (ListContains(m_AlliedObjectives, id))
                    value += ALLIED_OBJECTIVE_BONUS;
                if (value >= 1)
                    objectives.emplace_back(id, value, 0, false);
            }
        if (!SameObjectives(objectives, headquarters->GetPlan().GetObjectives()))
            PostUnitCommand(std::make_unique<CSetPlanObjectivesCommand>(*headquarters, objectives));
    });
}

void COrvAI::RemoveAgentsUnder(const CUnit& unit)
{
    std::vector<CAIUnit*> below;
    ForEachRootUnitAgent(m_UnitAgents, [&](CAIUnit& agent) {
        const CUnit* controlled = agent.GetUnit();
        if (controlled == nullptr || controlled == &unit)
            return;
        for (const CUnit* above = controlled->GetParent(); above != nullptr; above = above->GetParent())
            if (above == &unit)
            {
                below.push_back(&agent);
                return;
            }
    });
    for (CAIUnit* agent : below)
        RemoveAgent(agent);
}

CAIUnit* COrvAI::CreateUnitAgent(CUnit& unit)
{
    // Only the country's own units take its agents.
    if (unit.GetOwner().GetIndex() != m_Index)
        return nullptr;
    return CAIUnit::Create(*this, unit);
}

bool COrvAI::ListHasProvinceInArea(const CList<int>& provinces, const COwnerArea& area)
{
    for (const CList<int>::CNode* node = provinces.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            if (const CProvince* province = CUnit::FindProvince(node->GetValue());
                province != nullptr && &province->GetOwnerArea() == &area)
                return true;
    return false;
}

int COrvAI::GetAgentForceNeed(const CAIUnit& agent)
{
    return agent.m_WantedForce - agent.m_PresentForce - (agent.m_FacesHostile ? 0 : NO_FRONT_PENALTY);
}

void COrvAI::InsertAgentByForceNeed(CList<CAIUnit*>& agents, CAIUnit& agent)
{
    const int need = GetAgentForceNeed(agent);
    CList<CAIUnit*>::CNode* node = agents.GetHead();
    while (node != nullptr && (node->IsRemoved() || GetAgentForceNeed(*node->GetValue()) >= need))
        node = node->GetNext();
    agents.InsertBefore(&agent, node);
}
