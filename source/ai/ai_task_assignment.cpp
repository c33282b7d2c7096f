// The daily naval and air tasks of a country's military agents, built aside
// and swapped in.

#include "ai/ai_task_assignment.h"

#include "ai/ai_agent.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"
#include "rules/value_records.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

namespace task_assignment
{
// Every search starts from this score; a candidate must beat it.
constexpr double NO_CANDIDATE_SCORE = 10000000.0;
// A bombing target needs this much crude oil or industry (thousandths).
constexpr std::int64_t MIN_TARGET_RAW = 1000;
// One whole level in thousandths, held against the base's current size, so a base damaged below it
// drops out.
constexpr std::int64_t MIN_AIR_BASE_RAW = 1000;

// Keeps each country once, by index. A country at war that is also a war target would otherwise be
// walked twice in Run, and its convoys and fleets would count twice in the agents' loads.
void AddHostile(std::vector<CCountryTag>& hostile, const CCountryTag& tag)
{
    const auto same = [&tag](const CCountryTag& other) { return other.GetIndex() == tag.GetIndex(); };
    if (std::none_of(hostile.begin(), hostile.end(), same))
        hostile.push_back(tag);
}

std::int64_t CurrentLevelRaw(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetCurrentSize().GetRaw() : 0;
}

// A province worth bombing: crude oil or an industry of a whole level.
bool IsWorthBombing(const CProvince& province)
{
    // Either one is enough: 1000 raw of oil, or an industry of size 1000 raw, which is one level.
    // A missing industry counts as 0.
    const std::int64_t oil = province.GetMaxProduction().Get(GOODS_OIL).GetRaw();
    const CProvinceBuilding* industry =
        province.GetBuilding(CBuildingDataBase::GetInstance().GetIndustry().GetIndex());
    const std::int64_t industrySize = industry != nullptr ? industry->GetSize().GetRaw() : 0;
    return oil >= MIN_TARGET_RAW || industrySize >= MIN_TARGET_RAW;
}

int ClampToInt(std::int64_t value)
{
    // Negative totals become 0 and totals beyond the int range stop at its maximum instead of
    // wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}
} // namespace task_assignment

// Makes a task record for each agent that is a CAIUnit; removed list nodes and other kinds of
// agent are passed over. The order of the agents is kept and decides ties in FindBest.
CAITaskAssignment::CAITaskAssignment(const CCountry& country, const CList<CAIAgent*>& agents)
    : m_Country(country), m_Map(CMap::GetInstance())
{
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            if (auto* agent = dynamic_cast<CAIUnit*>(node->GetValue()))
                m_Tasks.emplace_back().m_Agent = agent;
}

// Gathers declared enemies, then undeclared ones, then war targets. The order has an effect: loads
// grow as tasks are given out, so earlier countries find the agents less burdened.
std::vector<CCountryTag> CAITaskAssignment::CollectHostileCountries(const CCountry& country)
{
    std::vector<CCountryTag> hostile;
    for (const CCountryTag& tag : country.GetCurrentAtWarWith())
        task_assignment::AddHostile(hostile, tag);
    for (const CCountryTag& tag : country.GetUndeclaredWarWith())
        task_assignment::AddHostile(hostile, tag);
    for (const std::unique_ptr<CCountryWarTargetValue>& target : country.GetAIStrategy().GetWarTargets())
        if (target != nullptr)
            task_assignment::AddHostile(hostile, target->m_Country);
    return hostile;
}

void CAITaskAssignment::Run(const CCombatHistory* history, const COrvDate& now)
{
    // Must come first: it links the agents to their theatres' reaches and sizes m_Sums, which the
    // later steps index.
    GatherReaches();
    for (const CCountryTag& tag : CollectHostileCountries(m_Country))
    {
        const CCountry* enemy = tag.GetCountry();
        if (enemy == nullptr || !enemy->Exists())
            continue;
        for (const std::unique_ptr<CConvoy>& convoy : enemy->GetConvoys())
            if (convoy != nullptr)
                AssignConvoy(*convoy);
        for (const std::unique_ptr<CUnit>& unit : enemy->GetUnits().GetUnits())
            if (unit != nullptr && unit->IsNaval())
                AssignEnemyFleet(*unit);
        AssignBombingTargets(*enemy);
    }
    // Battle zones do not depend on the loads, so a missing history leaves only that list empty.
    if (history != nullptr)
        AssignBattleZones(*history, now);
    for (const CCountryTag& tag : m_Country.GetLists().m_WarPartners)
        if (const CCountry* partner = tag.GetCountry())
            for (const std::unique_ptr<CUnit>& unit : partner->GetUnits().GetUnits())
                if (unit != nullptr && unit->IsNaval())
                    AssignCoveredFleet(*unit);
    // Comes last, so the agents keep their former lists until the new ones are complete.
    SwapIntoAgents();
}

// Builds one reach per theatre and lets the agents of that theatre share it, so the distance sums
// are worked out once per theatre rather than once per agent.
void CAITaskAssignment::GatherReaches()
{
    for (SAgentTasks& tasks : m_Tasks)
    {
        const CTheatre* theatre = CAIUnit::GetTheatre(*tasks.m_Agent);
        if (theatre == nullptr)
            continue;
        const auto same = [theatre](const STheatreReach& reach) { return reach.m_Theatre == theatre; };
        const auto found = std::find_if(m_Reaches.begin(), m_Reaches.end(), same);
        // If the theatre is not known yet, this is the index its reach is about to get: with two
        // reaches stored, found is the end, the index is 2, and the append below fills it.
        tasks.m_Reach = static_cast<int>(found - m_Reaches.begin());
        if (found != m_Reaches.end())
            continue;
        m_Reaches.emplace_back().m_Theatre = theatre;
        GatherReach(m_Reaches.back());
    }
    m_Sums.resize(m_Reaches.size());
}

// Condenses a theatre into what the searches need: its provinces grouped by sea zone, its usable
// air bases and whether it holds the capital's area.
void CAITaskAssignment::GatherReach(STheatreReach& reach) const
{
    const CTheatre& theatre = *reach.m_Theatre;
    // Counts inland provinces too, unlike the per-zone counts below; AssignConvoy divides by this
    // number.
    reach.m_ProvinceCount = static_cast<std::int64_t>(theatre.GetProvinces().size());
    for (const CProvince* province : theatre.GetProvinces())
    {
        const std::int64_t level = task_assignment::CurrentLevelRaw(province->GetNavalBaseBuilding());
        const int zone = GetNavalIndex(province);
        if (zone < 0)
            continue;
        // Provinces on the same sea zone share one record, since their sea distances are equal.
        // Three provinces on one zone with base levels of 2000, 0 and 3000 raw give a count of 3
        // and a level of 5000.
        const auto same = [zone](const SSeaZone& known) { return known.m_NavalIndex == zone; };
        auto found = std::find_if(reach.m_SeaZones.begin(), reach.m_SeaZones.end(), same);
        if (found == reach.m_SeaZones.end())
        {
            reach.m_SeaZones.push_back(SSeaZone{province, zone, 0, 0});
            found = reach.m_SeaZones.end() - 1;
        }
        ++found->m_Provinces;
        found->m_BaseLevelRaw += level;
    }
    for (const COwnerArea* area : theatre.GetAreas())
        if (area != nullptr)
            for (const CProvince* base : area->GetAirBases())
                if (task_assignment::CurrentLevelRaw(base->GetAirBaseBuilding()) >= task_assignment::MIN_AIR_BASE_RAW)
                    reach.m_AirBases.push_back(SAirBase{base, base->GetAirBaseBuilding()->GetSize().GetRaw()});
    const CProvince* capital = m_Country.GetActingCapitalLocation();
    const COwnerArea* capitalArea = capital != nullptr ? &capital->GetOwnerArea() : nullptr;
    reach.m_HoldsCapitalArea = capitalArea != nullptr && capitalArea->IsValid() &&
                               std::find(theatre.GetAreas().begin(), theatre.GetAreas().end(), capitalArea) !=
                                   theatre.GetAreas().end();
}

// Gives the sea zone number of a province: its own if it has one, else that of the sea zone its
// port opens on. Minus one means no access to the sea, and GetSeaDistance passes that on as
// unreachable.
int CAITaskAssignment::GetNavalIndex(const CProvince* province) const
{
    const CProvinceTemplate* definition = province != nullptr ? province->GetTemplate() : nullptr;
    if (m_Map == nullptr || definition == nullptr)
        return -1;
    if (definition->GetNavalIndex() >= 0)
        return definition->GetNavalIndex();
    const CProvinceTemplate* sea = m_Map->GetProvinceTemplate(definition->GetPortSeaZone());
    // A port sea zone of 0 means there is none, whatever template the lookup above returned.
    return definition->GetPortSeaZone() != 0 && sea != nullptr ? sea->GetNavalIndex() : -1;
}

int CAITaskAssignment::GetSeaDistance(int first, int second) const
{
    if (m_Map == nullptr || first < 0 || second < 0)
        return -1;
    if (first == second)
        return 0;
    const int distance = m_Map->GetSeaDistance(first, second);
    // Two different zones cannot be 0 apart, so a result of 0 or less is taken as no way between
    // them.
    return distance > 0 ? distance : -1;
}

// Adds up the sea zones of a reach that lie near a given zone. The limit itself is left out when
// below is set and included when not: at a limit of 10, a zone 10 away counts only in the second
// case.
CAITaskAssignment::SReachSums CAITaskAssignment::SumSeaReach(const STheatreReach& reach, int navalIndex, int limit,
                                                             bool below) const
{
    SReachSums sums;
    for (const SSeaZone& zone : reach.m_SeaZones)
    {
        const int distance = GetSeaDistance(zone.m_NavalIndex, navalIndex);
        if (distance < 0 || (below ? distance >= limit : distance > limit))
            continue;
        sums.m_Count += zone.m_Provinces;
        sums.m_BaseLevelRaw += zone.m_BaseLevelRaw;
        // Weighted by provinces, as if each had been measured by itself: a zone 4 away with 3
        // provinces adds 12 to the distance and 3 to the count, so distance over count is the mean
        // per province.
        sums.m_Distance += static_cast<std::int64_t>(distance) * zone.m_Provinces;
    }
    return sums;
}

// Returns the agent with the lowest score, or null if none qualifies. A negative score means the
// agent cannot take the task. The caller must have filled m_Sums for the task in hand.
template <class FScore>
CAITaskAssignment::SAgentTasks* CAITaskAssignment::FindBest(FScore score)
{
    SAgentTasks* best = nullptr;
    double bestScore = task_assignment::NO_CANDIDATE_SCORE;
    for (SAgentTasks& tasks : m_Tasks)
    {
        if (tasks.m_Reach < 0)
            continue;
        // The score function runs exactly once for each agent with a reach, which AssignConvoy
        // relies on to add to the agents' lists.
        const double value = score(tasks, m_Sums[static_cast<std::size_t>(tasks.m_Reach)]);
        // The comparison is strict, so the earlier agent wins a tie.
        if (value >= 0.0 && value < bestScore)
        {
            best = &tasks;
            bestScore = value;
        }
    }
    return best;
}

// Enters a convoy with every agent whose bases weigh enough along the route, but charges its
// transports to the best of them alone.
void CAITaskAssignment::AssignConvoy(const CConvoy& convoy)
{
    const std::int64_t needed = convoy.CalculateNeededTransports();
    m_RouteZones.clear();
    // A route province without a sea zone gives -1, which later adds nothing to the sums.
    for (int province : convoy.GetRoute())
        m_RouteZones.push_back(GetNavalIndex(m_Map != nullptr ? m_Map->GetProvince(province) : nullptr));
    for (std::size_t index = 0; index < m_Reaches.size(); ++index)
    {
        // Starts from zero for each convoy, since m_Sums still holds the previous task's figures.
        // A base near several zones of the route counts once for each of them.
        SReachSums& sums = m_Sums[index] = SReachSums();
        for (int zone : m_RouteZones)
        {
            const SReachSums near = SumSeaReach(m_Reaches[index], zone, CONVOY_REACH, true);
            sums.m_BaseLevelRaw += near.m_BaseLevelRaw;
            sums.m_Distance += near.m_Distance;
        }
    }
    SAgentTasks* best = FindBest([&](SAgentTasks& tasks, const SReachSums& sums) {
        const std::int64_t provinces = m_Reaches[static_cast<std::size_t>(tasks.m_Reach)].m_ProvinceCount;
        const double weight = sums.GetWeight();
        // Also keeps the divisions below from dividing by zero provinces.
        if (provinces == 0 || weight < MIN_BASE_WEIGHT)
            return -1.0;
        // A side effect of scoring: the convoy goes to each agent that gets this far, whether or
        // not it turns out best.
        tasks.m_Convoys.AddTail(convoy.GetId());
        const double load = static_cast<double>(tasks.m_ConvoyTransports + needed) / TRANSPORTS_PER_CONVOY / weight;
        // Spare capacity earns nothing, as a load under 1 counts as 1. With a distance sum of 60
        // over 20 provinces the score is 3 at a load of 0.5 and 6 at a load of 2.
        return std::max(1.0, load) * static_cast<double>(sums.m_Distance) / static_cast<double>(provinces);
    });
    if (best != nullptr)
        best->m_ConvoyTransports += needed;
}

// Gives an enemy fleet to one agent at most. Its ships join that agent's load, so later fleets
// tend to go to others.
void CAITaskAssignment::AssignEnemyFleet(const CUnit& fleet)
{
    if (fleet.GetLocation() == nullptr)
        return;
    const int zone = GetNavalIndex(fleet.GetLocation());
    for (std::size_t index = 0; index < m_Reaches.size(); ++index)
        m_Sums[index] = SumSeaReach(m_Reaches[index], zone, FLEET_REACH, false);
    const std::int64_t ships = fleet.GetSubUnitCount();
    SAgentTasks* best = FindBest([&](const SAgentTasks& tasks, const SReachSums& sums) {
        const double weight = sums.GetWeight();
        if (weight < MIN_BASE_WEIGHT || sums.m_Count == 0)
            return -1.0;
        const double load = static_cast<double>(ships + tasks.m_HuntedShips) / weight;
        // Mean distance times overload. For 12 ships, an agent already hunting 8 with weight 5 has
        // a load of 4 and at mean distance 3 scores 12; an idle one with weight 10 has 1.2 and at
        // distance 6 scores 7.2, so the farther one wins. The capital factor is left out here.
        double score = std::max(1.0, load) * static_cast<double>(sums.m_Distance) / static_cast<double>(sums.m_Count);
        if (m_Reaches[static_cast<std::size_t>(tasks.m_Reach)].m_HoldsCapitalArea)
            score *= CAPITAL_THEATRE_FACTOR;
        return score;
    });
    if (best == nullptr)
        return;
    best->m_Hunted.AddTail(fleet.GetId());
    best->m_HuntedShips += ships;
}

// Gives a partner's fleet to the agent with the smallest mean distance. No load is counted, so one
// agent may cover any number of fleets.
void CAITaskAssignment::AssignCoveredFleet(const CUnit& fleet)
{
    if (fleet.GetLocation() == nullptr)
        return;
    const int zone = GetNavalIndex(fleet.GetLocation());
    for (std::size_t index = 0; index < m_Reaches.size(); ++index)
        m_Sums[index] = SumSeaReach(m_Reaches[index], zone, FLEET_REACH, false);
    SAgentTasks* best = FindBest([&](const SAgentTasks& tasks, const SReachSums& sums) {
        if (sums.GetWeight() < MIN_BASE_WEIGHT || sums.m_Count == 0)
            return -1.0;
        double score = static_cast<double>(sums.m_Distance) / static_cast<double>(sums.m_Count);
        if (m_Reaches[static_cast<std::size_t>(tasks.m_Reach)].m_HoldsCapitalArea)
            score *= CAPITAL_THEATRE_FACTOR;
        return score;
    });
    if (best != nullptr)
        best->m_Covered.AddTail(fleet.GetId());
}

// Hands out targets in the area around the enemy's acting capital, each to one agent at most.
// Loads are not counted, so a well-placed agent can collect many.
void CAITaskAssignment::AssignBombingTargets(const CCountry& enemy)
{
    const CProvince* capital = enemy.GetActingCapitalLocation();
    if (m_Map == nullptr || capital == nullptr || !capital->GetOwnerArea().IsValid() ||
        enemy.GetTag().GetIndex() == m_Country.GetTag().GetIndex())
        return;
    const CDiplomacyStatus* status = m_Country.GetRelation(enemy.GetTag().GetIndex());
    const bool openWar = (status != nullptr && status->HasWar()) || enemy.GetTag().IsRebel() ||
                         m_Country.GetTag().IsRebel();
    const CUndeclaredWar* undeclared = status != nullptr ? status->GetUndeclaredWar() : nullptr;
    for (CProvince* province : capital->GetOwnerArea().GetProvinces())
    {
        // Provinces held by someone other than their owner are left alone.
        if (province->GetController().GetIndex() != province->GetOwner().GetIndex())
            continue;
        // Outside open war only provinces covered by an undeclared war qualify. A country that is
        // merely a war target has neither, so none of its provinces pass.
        if (!openWar && (undeclared == nullptr || !undeclared->CoversProvince(*province)))
            continue;
        if (!task_assignment::IsWorthBombing(*province) || province->GetTemplate() == nullptr)
            continue;
        // Used as a divisor of the score, so a factor above 1 makes a province with a strategic
        // resource look nearer.
        const double closeness = province->GetStrategicResource().IsValid() ? RESOURCE_FACTOR : 1.0;
        for (std::size_t index = 0; index < m_Reaches.size(); ++index)
        {
            SReachSums& sums = m_Sums[index] = SReachSums();
            for (const SAirBase& base : m_Reaches[index].m_AirBases)
            {
                if (base.m_Province->GetTemplate() == nullptr)
                    continue;
                const int distance = m_Map->GetDistance(*base.m_Province->GetTemplate(), *province->GetTemplate());
                // A base exactly at the limit still counts.
                if (distance > BOMBING_REACH)
                    continue;
                sums.m_BaseLevelRaw += base.m_SizeRaw;
                sums.m_Distance += distance;
            }
        }
        SAgentTasks* best = FindBest([closeness](const SAgentTasks&, const SReachSums& sums) {
            const double weight = sums.GetWeight();
            if (weight < MIN_BASE_WEIGHT)
                return -1.0;
            // Here the distances are summed, not averaged: bases 100 and 300 away with a joint
            // weight of 4 score 400 / 4 = 100 before the closeness.
            return static_cast<double>(sums.m_Distance) / weight / closeness;
        });
        if (best != nullptr)
            best->m_Bombing.push_back(province);
    }
}

// Tells whether the attacked convoy belonged to a friend: a master or puppet of ours in any case,
// another country only if it fights a war beside us and is not our enemy.
bool CAITaskAssignment::IsConvoyBattleOfOurSide(const CCountryTag& defender) const
{
    const CDiplomacyStatus* status = m_Country.GetRelation(defender.GetIndex());
    if (defender.GetIndex() == 0 || status == nullptr || defender.IsRebel())
        return false;
    if (m_Country.IsMasterOrPuppetOf(defender))
        return true;
    return status->IsFightingWarTogether() && !m_Country.IsEnemy(defender);
}

bool CAITaskAssignment::ReachesBattle(const STheatreReach& reach, const CProvince& location, int navalIndex) const
{
    // Provinces of one sea zone reach the battle alike: the passage test
    // starts from their zone.
    for (const SSeaZone& zone : reach.m_SeaZones)
    {
        const int distance = GetSeaDistance(zone.m_NavalIndex, navalIndex);
        // The distance is tested first, so the passage test runs only for zones within reach.
        if (distance >= 0 && distance <= FLEET_REACH &&
            CCountry::CheckProvinceRegionBorder(m_Country, *zone.m_First, location, false))
            return true;
    }
    return false;
}

// Gives recent convoy battles of our side to all agents whose theatre can reach them, not just to
// the best one. Two battles in one province enter it twice.
void CAITaskAssignment::AssignBattleZones(const CCombatHistory& history, const COrvDate& now)
{
    std::vector<char> reached(m_Reaches.size());
    for (const CList<CCombatHistoryEntry*>::CNode* node = history.GetEntries().GetTail(); node != nullptr;
         node = node->GetPrev())
    {
        const CCombatHistoryEntry* entry = node->IsRemoved() ? nullptr : node->GetValue();
        if (entry == nullptr || entry->GetKind() != CCombat::KIND_NAVAL || !entry->IsConvoy() ||
            !IsConvoyBattleOfOurSide(entry->GetDefender()))
            continue;
        COrvDate expiry = entry->GetEndDate();
        expiry.AddMonths(1);
        CProvince* location = m_Map != nullptr ? m_Map->GetProvince(entry->GetLocation()) : nullptr;
        // The last day counts: a battle that ended on 10 March is still used on 10 April. An old
        // entry is skipped rather than ending the walk, so the history need not be in date order.
        if (expiry < now || location == nullptr)
            continue;
        const int zone = GetNavalIndex(location);
        for (std::size_t index = 0; index < m_Reaches.size(); ++index)
            reached[index] = ReachesBattle(m_Reaches[index], *location, zone) ? 1 : 0;
        for (SAgentTasks& tasks : m_Tasks)
            if (tasks.m_Reach >= 0 && reached[static_cast<std::size_t>(tasks.m_Reach)] != 0)
                tasks.m_BattleZones.push_back(location);
    }
}

// Replaces each agent's lists, also with empty ones, so no former task lingers. The old lists end
// up in m_Tasks and go with this object; a second Run on it would add to them.
void CAITaskAssignment::SwapIntoAgents()
{
    for (SAgentTasks& tasks : m_Tasks)
    {
        CAIUnit& agent = *tasks.m_Agent;
        // The agent's names differ from the tasks' here: m_EnemyUnits takes the convoys, and
        // m_ConvoyRoutes below takes the places of the battles.
        agent.m_EnemyUnits.Swap(tasks.m_Convoys);
        agent.m_EnemyFleets.Swap(tasks.m_Hunted);
        agent.m_FriendlyFleets.Swap(tasks.m_Covered);
        agent.m_StrategicTargets.swap(tasks.m_Bombing);
        agent.m_ConvoyRoutes.swap(tasks.m_BattleZones);
        // Whole convoys only, any remainder being dropped; the count comes from the transports
        // charged to this agent, not from the length of its convoy list.
        agent.m_ConvoyCount = task_assignment::ClampToInt(tasks.m_ConvoyTransports / TRANSPORTS_PER_CONVOY);
    }
}

void COrvAI::AssignConvoysAndPorts()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // Without a country or a running game the agents keep the tasks they have.
    if (m_Country == nullptr || state == nullptr)
        return;
    // Built anew for each run, so loads and reaches start empty.
    CAITaskAssignment tasks(*m_Country, m_UnitAgents);
    tasks.Run(&state->GetCombatManager().GetHistory(), state->GetDate());
}

int CAIUnit::GetNavalWeight() const
{
    // m_EnemyFleets holds the fleets last given out by AssignEnemyFleet, so the weight changes
    // when SwapIntoAgents runs.
    return SumSubUnits(m_EnemyFleets);
}
