// Seaborne invasions of the country's AI: which scored areas it can serve
// with the divisions, transports and escorts its military agents can spare,
// where the troops land, how strongly a province is held, and which running
// invasions are dropped again. What it decides reaches the game as posted
// commands; a new invasion agent takes its units at once.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_rules.h"
#include "ai/invasion_agents.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "orders/objective.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "rules/value_records.h"
#include "unitcommands/transport_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr int DEFAULT_INVASION_LIMIT = 2;
constexpr int PACIFIC_INVASION_LIMIT = 8;
constexpr int ATLANTIC_INVASION_LIMIT = 4;
// A war target with this start date was never dated.
constexpr std::int32_t UNDATED_WAR_TARGET_HOURS = 43800000;
// Size of the notional division, in infantry brigades, against which shipping space is measured.
constexpr int REFERENCE_BRIGADES = 4;
constexpr int DOMINION_YEAR = 1942;
constexpr int GERMAN_RESERVED_YEAR = 1943;
constexpr int HOME_ISLAND_PROVINCES[] = {2613, 2137, 1910};
constexpr int GERMAN_RESERVED_PROVINCE = 1964;
// The two caps bound the need of areas we are not attacking; a hostile area's need is not cut by
// them.
constexpr int MAX_AREA_DIVISIONS = 20;
constexpr int MAX_SPECIAL_DIVISIONS = 5;
// Equals a distance of 400 map units, kept squared so that no root has to be taken.
constexpr std::int64_t PORT_REACH_SQUARED = 160000;
// Raw values are thousandths, so this allows a supply use of 2.0 beyond what the ports take in.
constexpr std::int64_t SUPPLY_MARGIN_RAW = 2000;
// Starting bound of the search: a division whose weighted distance reaches it is not picked.
constexpr float NO_DIVISION_DISTANCE = 100000.0F;
constexpr float NO_LANDING_SCORE = 1000000.0F;
constexpr int ROLE_MARINES = 7;
constexpr float MIN_ORGANISATION = 0.8F;
constexpr float MIN_STRENGTH = 0.75F;

// Both raw values share one scale, so it cancels out. A maximum of zero gives 0 instead of a
// division by zero, and such a unit then falls below the fitness minimums.
float Ratio(CFixedPoint value, CFixedPoint maximum)
{
    return maximum.GetRaw() > 0 ? static_cast<float>(value.GetRaw()) / static_cast<float>(maximum.GetRaw()) : 0.0F;
}

bool IsTag(const CCountryTag& tag, int slot)
{
    return IsRuleCountry(tag, slot);
}

bool IsDominion(const CCountryTag& tag)
{
    return IsTag(tag, SLOT_NZL) || IsTag(tag, SLOT_CAN) || IsTag(tag, SLOT_SAF) || IsTag(tag, SLOT_AST);
}

const CSubUnitDefinition* FindType(const char* name)
{
    return CSubUnitDataBase::GetInstance().FindByName(name);
}

// A sub-unit's type is its own copy of the database type: compared by index.
bool IsOfType(const CSubUnitDefinition& type, const CSubUnitDefinition* named)
{
    return named != nullptr && type.GetIndex() == named->GetIndex();
}

// Drops the fraction: a raw 1999 gives 1 and a raw 999 gives 0. An unknown type name also gives 0,
// so a caller that divides by the result must test it first.
int StatisticWhole(const char* type, EUnitStatistic statistic)
{
    const CSubUnitDefinition* definition = FindType(type);
    return definition != nullptr ? definition->GetStatistic(statistic).GetRaw() / 1000 : 0;
}

std::int64_t NavalBaseCurrentRaw(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base != nullptr ? base->GetCurrentSize().GetRaw() : 0;
}

std::int64_t NavalBaseSizeRaw(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base != nullptr ? base->GetSize().GetRaw() : 0;
}

std::int64_t PortCapacityRaw(const CProvince& province)
{
    return province.GetPortCapacity().GetRaw();
}

// Areas are told apart by address, here and in the rest of the planner, so copies of an area would
// not match.
bool AreaHolds(const COwnerArea& area, int id)
{
    const CProvince* province = CUnit::FindProvince(id);
    return province != nullptr && &province->GetOwnerArea() == &area;
}

const CProvince* FirstProvince(const COwnerArea& area)
{
    return area.GetProvinces().empty() ? nullptr : area.GetProvinces().front();
}

// The first province speaks for the whole area, even where control is divided. An area without
// provinces gives a default tag.
CCountryTag AreaController(const COwnerArea& area)
{
    const CProvince* first = FirstProvince(area);
    return first != nullptr ? first->GetController() : CCountryTag();
}

bool IsAtWarWithArea(const CCountry& country, const COwnerArea& area)
{
    const CCountryTag controller = AreaController(area);
    // A valid controller implies that a first province exists, so the pointer handed on is not
    // null.
    return controller.IsValid() && country.IsAtWarWith(controller, FirstProvince(area));
}

// Two areas of one area group; an area without a group is a group of its own.
bool SameAreaGroup(const COwnerArea& a, const COwnerArea& b)
{
    return &a == &b || (a.GetOwnerAreaGroup() != nullptr && a.GetOwnerAreaGroup() == b.GetOwnerAreaGroup());
}

// Enemy contact anywhere in the group counts for each of its areas; an area without a group
// answers for itself alone.
bool GroupBordersEnemy(const COwnerArea& area)
{
    const CAreaGroup* group = area.GetOwnerAreaGroup();
    if (group == nullptr)
        return area.BordersEnemy();
    return std::any_of(group->GetAreas().begin(), group->GetAreas().end(),
                       [](const COwnerArea* member) { return member != nullptr && member->BordersEnemy(); });
}

// Uses the acting capital. When it is null, no area compares equal to it, so the special treatment
// of the capital simply does not apply.
const COwnerArea* CapitalArea(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr && capital->GetOwnerArea().IsValid() ? &capital->GetOwnerArea() : nullptr;
}

COrvDate Today()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : COrvDate();
}

// The list can still hold nodes marked as removed, so its plain length would count agents that are
// already gone.
int CountLive(const CList<CAIAgent*>& agents)
{
    int count = 0;
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            ++count;
    return count;
}

// The agent that commands the unit from highest up its chain, when the unit
// has no agent of its own.
CAIAgent* TopCommandingAgent(const CUnit& unit)
{
    // Overwritten at each agent met on the way up, so the last one found, the highest, is
    // returned.
    CAIAgent* found = nullptr;
    for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
        if (above->GetAIAgent() != nullptr)
            found = above->GetAIAgent();
    return found;
}

// How many divisions an area's agent wants and has there, asked once a call.
struct SAreaForces
{
    const CAIAgent* m_Agent;
    const COwnerArea* m_Area;
    int m_Wanted;
    int m_Present;
};

// One seaborne plan of the country: the spare divisions and free fleets,
// then the scored areas served in order.
class CInvasionPlanner
{
public:
    // Holds references to the AI, the country and the kept list, so it must not outlive them;
    // PlanMilitaryAgents builds and runs it in one statement. The year is read once and stays the
    // same for the whole run.
    CInvasionPlanner(COrvAI& ai, CCountry& country, CAIUnit* agent, std::vector<COwnerArea*>& kept)
        : m_AI(ai), m_Country(country), m_Agent(agent), m_Kept(kept), m_Year(Today().GetYear())
    {
    }

    void Run();

private:
    struct SAreaPlan
    {
        bool m_Hostile = false;
        bool m_Special = false;
        int m_Need = 0;
        // Supply use and port room are both raw thousandths, so they can be compared directly.
        std::int64_t m_Supply = 0;
        CProvince* m_Landing = nullptr;
        std::int64_t m_Room = 0;
    };

    bool MayPlanWhilePreparing() const;
    bool AllScoredKept() const;
    void CollectCandidates();
    bool IsSpareDivision(const CUnit& unit, const CAIUnit& commander);
    const SAreaForces& ForcesOf(const CAIUnit& commander, const COwnerArea& area);
    bool HalvesCapitalNeed(const COwnerArea& area) const;
    int DivisionsIn(const COwnerArea& area) const;
    bool IsSkipped(const COwnerArea& area, bool special) const;
    bool SizeNeed(const COwnerArea& area, SAreaPlan& plan) const;
    bool ChooseLanding(const COwnerArea& area, SAreaPlan& plan) const;
    void ChooseDivisions(const COwnerArea& area, const SAreaPlan& plan, int wanted, std::vector<CUnit*>& chosen,
                         int& weight, int& lightest) const;
    void ChooseFleets(const CProvince& landing, int weight, std::vector<CUnit*>& transports,
                      std::vector<CUnit*>& escorts) const;
    void ServeArea(const COwnerArea& area);
    void Launch(CProvince& landing, const std::vector<CUnit*>& divisions, const std::vector<CUnit*>& transports,
                const std::vector<CUnit*>& escorts);
    // Without an agent the run draws on units of all unit agents; with one it uses that agent's
    // units alone and notes its shortages on it.
    bool IsWholeCountry() const { return m_Agent == nullptr; }

    COrvAI& m_AI;
    CCountry& m_Country;
    CAIUnit* m_Agent;
    // Areas that running invasions already serve; they are only read here, to skip them.
    std::vector<COwnerArea*>& m_Kept;
    int m_Year;
    int m_Limit = DEFAULT_INVASION_LIMIT;
    // Transport weight of one notional division, used to turn a number of divisions into shipping
    // space.
    int m_Reference = 0;
    std::int64_t m_Capacity = 0;
    bool m_Stopped = false;
    std::vector<CUnit*> m_Divisions;
    std::vector<CUnit*> m_Fleets;
    // Remembers the answers of ForcesOf for the length of one run.
    std::vector<SAreaForces> m_Forces;
};

// Preparing a war against a neighbour holds invasions back if we are no major or the neighbour is
// one. A major facing a minor waits only until one month after the war target's date.
bool CInvasionPlanner::MayPlanWhilePreparing() const
{
    const CAIStrategy& strategy = m_Country.GetAIStrategy();
    if (!strategy.IsPreparingWar())
        return true;
    for (const CCountryTag& neighbour : m_Country.GetNeighbours())
    {
        if (!strategy.IsPreparingWarWith(neighbour))
            continue;
        const CCountry* target = neighbour.GetCountry();
        if (!m_Country.IsMajor() || (target != nullptr && target->IsMajor()))
            return false;
        const CCountryWarTargetValue* entry = strategy.GetWarTarget(neighbour.GetIndex());
        // A target without an entry or a real date gives no day to wait for, so it does not block.
        if (entry == nullptr || entry->m_Date == COrvDate::FromHours(UNDATED_WAR_TARGET_HOURS) ||
            entry->m_Date == DEFAULT_DATE)
            continue;
        // A target dated 10 March blocks planning until 10 April; from that day on the neighbour
        // no longer counts.
        COrvDate ready = entry->m_Date;
        ready.AddMonths(1);
        if (Today() < ready)
            return false;
    }
    return true;
}

// An empty list of scored areas also gives true, which ends a run for the whole country early.
bool CInvasionPlanner::AllScoredKept() const
{
    for (const CList<COrvAI::SScoredArea>::CNode* node = m_AI.GetScoredAreas().GetHead(); node != nullptr;
         node = node->GetNext())
        if (!node->IsRemoved() && std::find(m_Kept.begin(), m_Kept.end(), node->GetValue().m_Area) == m_Kept.end())
            return false;
    return true;
}

// Passes the cheap checks first, then gathers divisions and fleets, then serves the areas in list
// order. Earlier areas therefore get first pick, since Launch takes its units out of the pools.
void CInvasionPlanner::Run()
{
    // A run for the whole country needs the AI in control; a run for one agent needs only that the
    // agent has a unit.
    if (IsWholeCountry() ? !m_AI.IsInControl() : m_Agent->GetUnit() == nullptr)
        return;
    m_Limit = COrvAI::GetInvasionLimit(m_Country.GetTag());
    if (IsWholeCountry() && CountLive(m_AI.GetInvasionAgents()) > m_Limit)
        return;
    if (!MayPlanWhilePreparing())
        return;
    if (IsWholeCountry() && AllScoredKept())
        return;
    if (m_Agent != nullptr)
    {
        // Cleared before the candidates are gathered, so a run that finds no divisions leaves
        // zeros and not the shortages of the previous run. ServeArea then adds to them area by
        // area.
        m_Agent->m_DivisionsNeeded = 0;
        m_Agent->m_TransportsNeeded = 0;
    }
    // With a brigade weight of 10 this gives 40.
    m_Reference = REFERENCE_BRIGADES * StatisticWhole("infantry_brigade", STAT_TRANSPORT_WEIGHT);
    CollectCandidates();
    if (m_Divisions.empty())
        return;
    for (const CUnit* fleet : m_Fleets)
        m_Capacity += fleet->GetTransportCapability();
    for (const CList<COrvAI::SScoredArea>::CNode* node = m_AI.GetScoredAreas().GetHead();
         node != nullptr && !m_Stopped; node = node->GetNext())
    {
        if (node->IsRemoved() || node->GetValue().m_Area == nullptr)
            continue;
        // The agents are counted anew for each area because Launch may just have added one.
        // Shipping space below one notional division ends the run, since no area could be served
        // properly with it.
        if ((IsWholeCountry() && CountLive(m_AI.GetInvasionAgents()) >= m_Limit) || m_Capacity < m_Reference)
            break;
        ServeArea(*node->GetValue().m_Area);
    }
}

// Takes units that have no agent of their own and whose topmost commanding agent is a unit agent.
// Theatre units stay out, and so do units that answer to another agent when the run is for one.
void CInvasionPlanner::CollectCandidates()
{
    for (const std::unique_ptr<CUnit>& owned : m_Country.GetUnits().GetUnits())
    {
        CUnit& unit = *owned;
        if (unit.GetLevel() == LEVEL_THEATRE || unit.GetAIAgent() != nullptr)
            continue;
        CAIAgent* top = TopCommandingAgent(unit);
        if (top == nullptr || !top->IsUnitAgent() || (m_Agent != nullptr && top != m_Agent))
            continue;
        // The cast rests on the IsUnitAgent test above. Each division joins the pool before the
        // next is judged, because IsSpareDivision subtracts those already taken from its area.
        if (unit.GetLevel() == LEVEL_DIVISION && IsSpareDivision(unit, static_cast<CAIUnit&>(*top)))
            m_Divisions.push_back(&unit);
        else if (unit.IsNaval() && unit.AsNavy()->GetCarriedUnits().empty())
            m_Fleets.push_back(&unit);
    }
}

// Judges one division by its place, role and condition, and then by whether its area can do
// without it. The answer depends on the divisions already collected, so the order of the country's
// units matters.
bool CInvasionPlanner::IsSpareDivision(const CUnit& unit, const CAIUnit& commander)
{
    const CProvince* location = unit.GetLocation();
    if (unit.GetSubUnitCount() < 2 || unit.IsCarried() || location == nullptr)
        return false;
    const COwnerArea& area = location->GetOwnerArea();
    // Troops embark at a naval base, so a division in an area without one is no candidate.
    if (!area.IsValid() || area.GetNavalBasePorts().empty())
        return false;
    // An area group in contact with the enemy keeps its divisions; the capital's area is exempt
    // here and relies on the count below.
    if (&area != CapitalArea(m_Country) && GroupBordersEnemy(area))
        return false;
    const int role = CAIUnit::GetArmyRole(unit);
    if (role == CAIUnit::ROLE_SECURITY || role == CAIUnit::ROLE_PARATROOPERS)
        return false;
    if (Ratio(unit.GetOrganisationRatio(), CFixedPoint(1)) < MIN_ORGANISATION ||
        Ratio(unit.GetStrengthRatio(), CFixedPoint(1)) < MIN_STRENGTH)
        return false;
    const SAreaForces& forces = ForcesOf(commander, area);
    const int wanted = HalvesCapitalNeed(area) ? forces.m_Wanted / 2 : forces.m_Wanted;
    // With 10 divisions present and 5 wanted, the first five are let go: at four taken, 10 - 4 - 5
    // leaves 1, and at five it leaves 0. Marines go regardless of this count.
    return forces.m_Present - DivisionsIn(area) - wanted > 0 || role == ROLE_MARINES;
}

// Asks the agent once for each pair of agent and area and keeps the answer. The returned reference
// points into a vector that grows, so it must not be held across another call.
const SAreaForces& CInvasionPlanner::ForcesOf(const CAIUnit& commander, const COwnerArea& area)
{
    for (const SAreaForces& forces : m_Forces)
        if (forces.m_Agent == &commander && forces.m_Area == &area)
            return forces;
    int power = 0;
    std::vector<const COwnerArea*> seen;
    const bool quiet = m_Country.IsAtWar() && !area.BordersEnemy();
    // The same power variable passes through both calls, so the enemy power has to be asked for
    // before the divisions are counted.
    const int wanted = commander.GetEnemyPowerNear(area, power, seen, quiet);
    const int present = commander.CountDivisionsAround(area, power, false);
    m_Forces.push_back(SAreaForces{&commander, &area, wanted, present});
    return m_Forces.back();
}

// True for a capital area without enemy contact whose naval bases are small for its size: their
// raw sizes may sum to 500 for each province. With 12 provinces the limit is 6000, a total base
// size of 6.
bool CInvasionPlanner::HalvesCapitalNeed(const COwnerArea& area) const
{
    if (&area != CapitalArea(m_Country) || area.BordersEnemy() || area.GetProvinceCount() == 0)
        return false;
    std::int64_t size = 0;
    for (const CProvince* port : area.GetNavalBasePorts())
        size += NavalBaseSizeRaw(*port);
    return size <= 500LL * area.GetProvinceCount();
}

int CInvasionPlanner::DivisionsIn(const COwnerArea& area) const
{
    // Goes by where the division stands now, not by where it is heading.
    return static_cast<int>(std::count_if(m_Divisions.begin(), m_Divisions.end(), [&area](const CUnit* unit) {
        return unit->GetLocation() != nullptr && &unit->GetLocation()->GetOwnerArea() == &area;
    }));
}

// Gives the reasons to pass over an area before the costlier sizing: country rules bound to a
// year, and areas that already have an invasion.
bool CInvasionPlanner::IsSkipped(const COwnerArea& area, bool special) const
{
    const CCountryTag& tag = m_Country.GetTag();
    // Holds only for the run for the whole country; a run for a single agent may still serve this
    // area.
    if (IsTag(tag, SLOT_GER) && m_Year < GERMAN_RESERVED_YEAR && AreaHolds(area, GERMAN_RESERVED_PROVINCE) &&
        IsWholeCountry())
        return true;
    if (IsDominion(tag) && (m_Year < DOMINION_YEAR || special))
        return true;
    return std::find(m_Kept.begin(), m_Kept.end(), &area) != m_Kept.end();
}

// The divisions the area calls for; false when it is out of reach.
bool CInvasionPlanner::SizeNeed(const COwnerArea& area, SAreaPlan& plan) const
{
    const CAIStrategy& strategy = m_Country.GetAIStrategy();
    if (plan.m_Hostile)
    {
        // A hostile landing needs at least one division even where the strategy asks for none.
        plan.m_Need = std::max(1, strategy.GetAreaForceRequirement(&area, false));
        // The need may reach twice the shipping space: with a reference of 40 and a capacity of
        // 100, five divisions pass at 200 and six fail at 240. There must also be as many spare
        // divisions as the area calls for.
        return std::int64_t{plan.m_Need} * m_Reference <= 2 * m_Capacity &&
               static_cast<int>(m_Divisions.size()) >= plan.m_Need;
    }
    // An area we are not attacking starts at one division and gains the requirement of each
    // neighbouring area we are at war with. Troops there or on their way are then taken off.
    // Neighbours asking for 4 and 3 give 8, and six divisions in place leave 2.
    int need = 1;
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
        if (link.m_Area != nullptr && link.m_Area->IsValid() && IsAtWarWithArea(m_Country, *link.m_Area))
            need += strategy.GetAreaForceRequirement(link.m_Area, true);
    // Headquarters and units other than land units do not lower the need, but their supply use
    // still counts against the ports.
    const auto count = [&](const CUnit& unit) {
        if (unit.IsLand() && CAIUnit::GetArmyRole(unit) != CAIUnit::ROLE_HEADQUARTERS)
            --need;
        plan.m_Supply += unit.GetSupplyConsumption().GetRaw();
    };
    const auto standsInGroup = [&area](const CUnit& unit) {
        return unit.IsLand() && unit.GetLocation() != nullptr && unit.GetLocation()->GetOwnerArea().IsValid() &&
               SameAreaGroup(unit.GetLocation()->GetOwnerArea(), area);
    };
    for (const std::unique_ptr<CUnit>& unit : m_Country.GetUnits().GetUnits())
        if (standsInGroup(*unit))
            count(*unit);
    const CCountry* holder = area.GetOwnerTag().GetCountry();
    // Units we lent out are in the holder's list and not in ours, so that list is searched too,
    // for those whose expeditionary owner is us.
    if (holder != nullptr && holder != &m_Country)
        for (const std::unique_ptr<CUnit>& unit : holder->GetUnits().GetUnits())
            if (unit->GetExpeditionaryOwner() == m_Country.GetTag() && standsInGroup(*unit))
                count(*unit);
    std::vector<CUnit*> units;
    for (const CList<CAIAgent*>::CNode* node = m_AI.GetInvasionAgents().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        // Troops of a running invasion aimed at the same area group count as if they had landed,
        // so a second invasion does not cover the same need.
        const CProvince* target = node->IsRemoved() || node->GetValue() == nullptr
                                      ? nullptr
                                      : GetInvasionTarget(*node->GetValue());
        if (target == nullptr || !target->GetOwnerArea().IsValid() || !SameAreaGroup(target->GetOwnerArea(), area))
            continue;
        CollectInvasionUnits(*node->GetValue(), units);
        for (const CUnit* unit : units)
            count(*unit);
    }
    // The cap comes after the subtraction, so it limits what is still to be sent and not the total
    // in the area. A need of zero or less means the area has enough, and it is dropped.
    plan.m_Need = std::min(need, plan.m_Special ? MAX_SPECIAL_DIVISIONS : MAX_AREA_DIVISIONS);
    return plan.m_Need >= 1;
}

// The landing province and the supply its ports take in; false for none.
bool CInvasionPlanner::ChooseLanding(const COwnerArea& area, SAreaPlan& plan) const
{
    // Two cases: a hostile area or one without ports gets its landing from ChooseLandingProvince,
    // while other areas get the port that is best to reach from the capital.
    const std::vector<CProvince*>& ports = area.GetNavalBasePorts();
    if (plan.m_Hostile || ports.empty())
    {
        plan.m_Landing = m_AI.ChooseLandingProvince(area, nullptr);
        if (plan.m_Landing == nullptr)
            return false;
        plan.m_Room = 0;
        // Without a working naval base the room stays 0, so only the fixed supply margin limits
        // how many divisions are picked.
        if (NavalBaseCurrentRaw(*plan.m_Landing) <= 0)
            return true;
        plan.m_Room = PortCapacityRaw(*plan.m_Landing);
        for (const CProvince* port : ports)
        {
            const std::int64_t squared = plan.m_Landing->GetSquaredDistance(*port);
            if (squared >= PORT_REACH_SQUARED)
                continue;
            // A port's share falls with the squared distance: at 200 map units it is 1 - 40000 /
            // 160000, or 0.75, and at 400 or more the port is skipped.
            const double share = 1.0 - static_cast<double>(squared) / static_cast<double>(PORT_REACH_SQUARED);
            plan.m_Room += static_cast<std::int64_t>(
                std::floor(share * static_cast<double>(PortCapacityRaw(*port)) / 1000.0 + 0.0005));
        }
        return true;
    }
    const CMap* map = CMap::GetInstance();
    const CProvince* capital = m_Country.GetCapitalLocation();
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    plan.m_Room = 0;
    for (CProvince* port : ports)
    {
        // Only ports in friendly hands add room, though a port in other hands can still be chosen
        // as the landing.
        if (m_Country.IsFriend(port->GetController(), true))
            plan.m_Room += PortCapacityRaw(*port);
        // Without a map or a capital all distances are 0, the costs tie, and the first port wins.
        const std::int64_t distance =
            map != nullptr && capital != nullptr ? map->GetDistance(capital->GetProvinceID(), port->GetProvinceID()) : 0;
        // A base of size 3 is the yardstick. At distance 300, a raw size of 3000 gives 1000
        // thousandths and a cost of 300, while 6000 gives 2000 and a cost of 150. The test for
        // zero covers missing bases, which cost their plain distance.
        const std::int64_t thousandths = NavalBaseSizeRaw(*port) * 1000 / 3000;
        const std::int64_t cost = thousandths > 0 ? distance * 1000 / thousandths : distance;
        if (cost < best)
        {
            best = cost;
            plan.m_Landing = port;
        }
    }
    if (plan.m_Landing == nullptr)
        return false;
    // Room summed from friendly ports does not apply to a landing at a port that is not friendly,
    // so its own capacity replaces the sum.
    if (!m_Country.IsFriend(plan.m_Landing->GetController(), true))
        plan.m_Room = PortCapacityRaw(*plan.m_Landing);
    return true;
}

// Picks the division with the lowest weighted distance, one at a time, until enough are chosen,
// supply runs out or none fits. The result may fall short of the wanted number, which ServeArea
// has to judge.
void CInvasionPlanner::ChooseDivisions(const COwnerArea& area, const SAreaPlan& plan, int wanted,
                                       std::vector<CUnit*>& chosen, int& weight, int& lightest) const
{
    std::int64_t supply = plan.m_Supply;
    // Supply is tested before each pick, so the last division may go over the limit. With a room
    // of 3000 the limit is 5000: a use of 4900 still admits one more division, whatever it
    // consumes.
    while (supply <= plan.m_Room + SUPPLY_MARGIN_RAW && static_cast<int>(chosen.size()) < wanted)
    {
        CUnit* winner = nullptr;
        float best = NO_DIVISION_DISTANCE;
        for (CUnit* division : m_Divisions)
        {
            if (std::find(chosen.begin(), chosen.end(), division) != chosen.end())
                continue;
            const int destination = COrvAI::GetUnitDestination(*division);
            const CProvince* heading = destination > 0 ? CUnit::FindProvince(destination) : nullptr;
            // A moving division is judged by its destination, so one already bound for this area
            // group is not picked for it again.
            const CProvince* position = heading != nullptr ? heading : division->GetLocation();
            if (position == nullptr || SameAreaGroup(position->GetOwnerArea(), area))
                continue;
            const int role = CAIUnit::GetArmyRole(*division);
            // Armour and security troops are kept out of landings on hostile shores but may go
            // elsewhere.
            if (plan.m_Hostile && (role == CAIUnit::ROLE_ARMOUR || role == CAIUnit::ROLE_SECURITY))
                continue;
            float penalty = 1.0F;
            // Beyond the shipping space, a run for the whole country refuses the division. A run
            // for one agent takes it at double distance, which lets ServeArea work out how many
            // transports are short.
            if (std::int64_t{weight} + division->GetTransportWeight() > m_Capacity)
            {
                if (IsWholeCountry())
                    continue;
                penalty = 2.0F;
            }
            // IsSpareDivision admitted only divisions with a location, so it is not tested here.
            // The sea distance runs from the area's first port and not from the division itself.
            const std::vector<CProvince*>& ports = division->GetLocation()->GetOwnerArea().GetNavalBasePorts();
            float distance = ports.empty() ? 0.0F
                                           : static_cast<float>(ports.front()
                                                                    ->GetNavalDistance(plan.m_Landing->GetProvinceID())
                                                                    .GetRaw()) /
                                                 1000.0F;
            // Marines at 600 count as 300 and beat infantry at 400; fast troops at 250 count as
            // 500 and lose to both.
            if (role == ROLE_MARINES)
                distance *= 0.5F;
            else if (role == CAIUnit::ROLE_FAST)
                distance *= 2.0F;
            if (distance * penalty < best)
            {
                best = distance * penalty;
                winner = division;
            }
        }
        if (winner == nullptr)
            return;
        chosen.push_back(winner);
        supply += winner->GetSupplyConsumption().GetRaw();
        weight += winner->GetTransportWeight();
        // The first pick must set the value outright: it starts at 0, and a minimum with 0 would
        // stay there.
        lightest = chosen.size() == 1 ? winner->GetTransportWeight() : std::min(lightest, winner->GetTransportWeight());
    }
}

// What a fleet brings to an invasion, when it is fit to sail.
struct SFleetTraits
{
    bool m_Fit = true;
    bool m_Transports = false;
    bool m_Submarine = false;
    bool m_Carrier = false;
    bool m_Battleship = false;
};

// A single worn ship makes the whole fleet unfit, whereas one ship of a type is enough to set that
// type's flag.
SFleetTraits ReadFleet(const CUnit& fleet)
{
    SFleetTraits traits;
    const CSubUnitDefinition* submarine = FindType("submarine");
    const CSubUnitDefinition* carrier = FindType("carrier");
    const CSubUnitDefinition* battleship = FindType("battleship");
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    {
        if (Ratio(ship->GetStrength(), ship->GetMaxStrength(false, false)) < MIN_STRENGTH ||
            Ratio(ship->GetOrganisation(), ship->GetMaxOrganisation(false, false)) < MIN_ORGANISATION)
            traits.m_Fit = false;
        const CSubUnitDefinition& type = ship->GetType();
        traits.m_Transports = traits.m_Transports || type.IsTransport();
        traits.m_Submarine = traits.m_Submarine || IsOfType(type, submarine);
        traits.m_Carrier = traits.m_Carrier || IsOfType(type, carrier);
        traits.m_Battleship = traits.m_Battleship || IsOfType(type, battleship);
    }
    return traits;
}

int Capability(const std::vector<CUnit*>& fleets)
{
    int total = 0;
    for (const CUnit* fleet : fleets)
        total += fleet->GetTransportCapability();
    return total;
}

// Each round adds at most one transport fleet and one escort fleet, until the transports can lift
// the weight and the escorts' strength reaches half of it. For a weight of 60 that means a
// capability of 60 and a strength of 30. It may end with less, so the caller has to check.
void CInvasionPlanner::ChooseFleets(const CProvince& landing, int weight, std::vector<CUnit*>& transports,
                                    std::vector<CUnit*>& escorts) const
{
    const float half = static_cast<float>(weight) * 0.5F;
    float escortStrength = 0.0F;
    while (Capability(transports) < weight || escortStrength < half)
    {
        CUnit* transport = nullptr;
        CUnit* escort = nullptr;
        float bestTransport = std::numeric_limits<float>::max();
        float bestEscort = std::numeric_limits<float>::max();
        const bool needTransport = Capability(transports) < weight;
        const bool needEscort = escortStrength < half;
        for (CUnit* fleet : m_Fleets)
        {
            if (std::find(transports.begin(), transports.end(), fleet) != transports.end() ||
                std::find(escorts.begin(), escorts.end(), fleet) != escorts.end())
                continue;
            const SFleetTraits traits = ReadFleet(*fleet);
            if (!traits.m_Fit)
                continue;
            // The added 500 keeps ship types apart at short range. At distance 0 a carrier fleet
            // scores about 167, a battleship fleet 250 and others 500, where plain distances would
            // all give 0. A fleet without a location counts as being at distance 0.
            const float distance =
                static_cast<float>(fleet->GetLocation() != nullptr
                                       ? fleet->GetLocation()->GetNavalDistance(landing.GetProvinceID()).GetRaw()
                                       : 0) /
                    1000.0F +
                500.0F;
            // A fleet with a transport ship is not used as an escort, even when no more transports
            // are needed.
            if (traits.m_Transports)
            {
                if (needTransport && distance < bestTransport)
                {
                    bestTransport = distance;
                    transport = fleet;
                }
                continue;
            }
            if (!needEscort)
                continue;
            // The submarine test comes first, so a carrier fleet with one submarine is still
            // scored as submarines. The factor of 100 makes these the last resort: even at
            // distance 0 they score 50000.
            const float score = traits.m_Submarine    ? distance * 100.0F
                                : traits.m_Carrier    ? distance / 3.0F
                                : traits.m_Battleship ? distance / 2.0F
                                                      : distance;
            if (score < bestEscort)
            {
                bestEscort = score;
                escort = fleet;
            }
        }
        if (transport != nullptr)
            transports.push_back(transport);
        if (escort != nullptr)
        {
            escorts.push_back(escort);
            escortStrength += static_cast<float>(escort->GetStrength().GetRaw()) / 1000.0F;
        }
        // With no fit fleet left the demands cannot be met, and without this return the loop would
        // not end.
        if (transport == nullptr && escort == nullptr)
            return;
    }
}

// Takes one area from sizing to launch. The steps build on each other: the need, then the landing
// and its supply room, then the divisions that fit both, and last the fleets for their weight.
// Failure at a step leaves the unit pools untouched.
void CInvasionPlanner::ServeArea(const COwnerArea& area)
{
    const CCountryTag& tag = m_Country.GetTag();
    SAreaPlan plan;
    plan.m_Special = (IsTag(tag, SLOT_ENG) || IsDominion(tag)) && m_Year < DOMINION_YEAR &&
                     std::any_of(std::begin(HOME_ISLAND_PROVINCES), std::end(HOME_ISLAND_PROVINCES),
                                 [&area](int id) { return AreaHolds(area, id); });
    if (IsSkipped(area, plan.m_Special))
        return;
    // A special area is treated as one to reinforce, even when its controller is at war with us.
    plan.m_Hostile = !plan.m_Special && IsAtWarWithArea(m_Country, area);
    if (!SizeNeed(area, plan) || !ChooseLanding(area, plan))
        return;

    // The capital area of a major enemy draws three times the divisions, 12 for a need of 4. The
    // need itself stays at 4, so the invasion may still go ahead with fewer than 12.
    int wanted = std::max(1, plan.m_Need);
    const CCountry* holder = AreaController(area).GetCountry();
    if (!plan.m_Special && holder != nullptr && IsAtWarWithArea(m_Country, area) && holder->IsMajor() &&
        CapitalArea(*holder) == &area)
        wanted *= 3;
    std::vector<CUnit*> chosen;
    int weight = 0;
    int lightest = 0;
    ChooseDivisions(area, plan, wanted, chosen, weight, lightest);

    bool overCommitted = false;
    if (plan.m_Hostile && weight > m_Capacity)
    {
        const int perShip = StatisticWhole("transport_ship", STAT_TRANSPORT_CAPABILITY);
        // A ship type that carries less than a whole point asks for none.
        if (m_Agent != nullptr && perShip >= 1)
            m_Agent->m_TransportsNeeded += static_cast<int>((weight - m_Capacity) / perShip) + 1;
        overCommitted = weight > 2 * m_Capacity;
    }
    const int count = static_cast<int>(chosen.size());
    // A hostile landing needs its full number, while a reinforcement goes with whatever was found.
    // The shortage is measured against the plain need and not the tripled one.
    if (count == 0 || (plan.m_Hostile && count < plan.m_Need))
    {
        if (m_Agent != nullptr)
            m_Agent->m_DivisionsNeeded += plan.m_Need - count;
        return;
    }
    if (overCommitted)
        return;
    std::vector<CUnit*> transports;
    std::vector<CUnit*> escorts;
    ChooseFleets(*plan.m_Landing, weight, transports, escorts);
    // The fleets need not lift everything at once; it is enough that they can carry the lightest
    // division.
    if (transports.empty() || Capability(transports) < lightest)
        return;
    Launch(*plan.m_Landing, chosen, transports, escorts);
}

// The agent is registered with the AI first, then given its units, and only then gets its id and
// is activated, so it starts with its full force.
void CInvasionPlanner::Launch(CProvince& landing, const std::vector<CUnit*>& divisions,
                              const std::vector<CUnit*>& transports, const std::vector<CUnit*>& escorts)
{
    CAIAgent* invasion = MakeInvasionAgent(m_Country.GetTag(), landing, m_AI);
    m_AI.AddInvasionAgent(invasion);
    for (const std::vector<CUnit*>* group : {&divisions, &transports, &escorts})
        for (CUnit* unit : *group)
        {
            invasion->AssignUnit(*unit);
            // Taking the unit out of its pool keeps later areas of this run from using it again.
            // The lists walked here are separate from the pools, so erasing does not disturb the
            // loops.
            std::vector<CUnit*>& pool = group == &divisions ? m_Divisions : m_Fleets;
            pool.erase(std::remove(pool.begin(), pool.end(), unit), pool.end());
        }
    invasion->CreateId();
    invasion->Activate();
}

// A scored area covers its neighbours too, so an invasion stays while its target borders one of
// them.
bool IsInScoredArea(const COrvAI& ai, const COwnerArea& area)
{
    for (const CList<COrvAI::SScoredArea>::CNode* node = ai.GetScoredAreas().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        const COwnerArea* scored = node->GetValue().m_Area;
        if (scored == &area)
            return true;
        // A removed entry's area may be gone: only its pointer is compared.
        if (!node->IsRemoved() && scored != nullptr && scored->IsNeighbourOf(area))
            return true;
    }
    return false;
}

// Counts an area as planned when a unit agent's plan has an objective in it; agents of other kinds
// and those without a unit are passed over.
bool IsPlannedByPlayerAgents(const COrvAI& ai, const COwnerArea& area)
{
    for (const CList<CAIAgent*>::CNode* node = ai.GetUnitAgents().GetHead(); node != nullptr; node = node->GetNext())
    {
        const auto* agent = node->IsRemoved() ? nullptr : dynamic_cast<const CAIUnit*>(node->GetValue());
        if (agent == nullptr || agent->GetUnit() == nullptr)
            continue;
        for (const CObjective& objective : agent->GetUnit()->GetPlan().GetObjectives())
        {
            const CProvince* province = CUnit::FindProvince(objective.GetProvince());
            if (province != nullptr && &province->GetOwnerArea() == &area)
                return true;
        }
    }
    return false;
}

// Falls back to the present location when there is no base or the base has no province; the result
// may still be null.
CProvince* BaseProvince(const CUnit& unit)
{
    const CUnitBase* base = unit.GetBase();
    CProvince* province = base != nullptr ? base->GetProvince() : nullptr;
    return province != nullptr ? province : unit.GetLocation();
}
} // namespace

int COrvAI::GetInvasionLimit(const CCountryTag& tag)
{
    if (IsTag(tag, SLOT_JAP))
        return PACIFIC_INVASION_LIMIT;
    if (IsTag(tag, SLOT_USA))
        return ATLANTIC_INVASION_LIMIT;
    return DEFAULT_INVASION_LIMIT;
}

// A null agent plans for the whole country. An agent that is no unit agent is refused outright,
// since treating it as null would start a run for the whole country.
void COrvAI::PlanMilitaryAgents(CAIAgent* agent, std::vector<COwnerArea*>& targets)
{
    if (m_Country == nullptr)
        return;
    CAIUnit* unitAgent = nullptr;
    if (agent != nullptr)
    {
        unitAgent = dynamic_cast<CAIUnit*>(agent);
        if (unitAgent == nullptr)
            return;
    }
    CInvasionPlanner(*this, *m_Country, unitAgent, targets).Run();
}

// Sorts the running invasions into those that stay, whose areas are appended to the targets, and
// those that are dropped, whose units are called back. The targets have the form
// PlanMilitaryAgents takes as areas to skip.
void COrvAI::ManageInvasions(std::vector<COwnerArea*>& targets)
{
    // Gathered first and removed later, so that the agent list is not changed while it is being
    // walked.
    std::vector<CAIAgent*> dropped;
    for (const CList<CAIAgent*>::CNode* node = m_InvasionAgents.GetHead(); node != nullptr; node = node->GetNext())
    {
        CAIAgent* invasion = node->IsRemoved() ? nullptr : node->GetValue();
        if (invasion == nullptr)
            continue;
        const CProvince* target = GetInvasionTarget(*invasion);
        const COwnerArea* area = target != nullptr ? &target->GetOwnerArea() : nullptr;
        bool stays = false;
        // With the AI in control the scored areas decide; otherwise the objectives in the unit
        // agents' plans do. A finished invasion or one without a target is dropped in both cases.
        if (!invasion->IsFinished() && area != nullptr)
            stays = IsInControl() ? IsInScoredArea(*this, *area) : IsPlannedByPlayerAgents(*this, *area);
        if (stays)
            targets.push_back(const_cast<COwnerArea*>(area));
        else
            dropped.push_back(invasion);
    }
    std::vector<CUnit*> units;
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
    {
        CollectInvasionUnits(**it, units);
        for (CUnit* unit : units)
        {
            // A unit lent away or captured since is no longer ours to order.
            if (unit == nullptr || !(unit->GetOwner() == m_Tag))
                continue;
            CProvince* base = BaseProvince(*unit);
            // Only a unit that still has an order is sent to its base; one without an order stays
            // where it is.
            if (unit->GetOrder().GetType() != TOKEN_none && base != nullptr)
                OrderUnit(base->GetProvinceID(), TOKEN_none, *unit);
            const CNavy* fleet = unit->AsNavy();
            // Troops are unloaded only from a fleet lying in a land province, which means in port;
            // a fleet at sea keeps them aboard.
            if (fleet == nullptr || unit->GetLocation() == nullptr || !IsLandProvince(*unit->GetLocation()))
                continue;
            for (CArmy* army : fleet->GetCarriedUnits())
                PostUnitCommand(std::make_unique<CUnloadArmyCommand>(*army));
        }
        // Comes last, because the units are read from the agent and must have their orders before
        // it goes.
        RemoveAgent(*it);
    }
}

// Adds up the strength shares of the enemy land sub-units in the province and raises the sum by
// its coastal fort. It counts sub-units, not their fighting values: six at full strength and six
// at half give 6 and 3.
float COrvAI::GetProvinceDefence(const CProvince& province) const
{
    if (m_Country == nullptr)
        return 0.0F;
    const CSubUnitDefinition* headquarters = FindType("hq_brigade");
    float sum = 0.0F;
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* unit = node->IsRemoved() ? nullptr : node->GetValue();
        // Besides other kinds of unit, this leaves out land units whose owner is not at war with
        // us, so friendly troops add nothing.
        if (unit == nullptr || !unit->IsLand() || !m_Country->IsAtWarWith(unit->GetOwner(), &province))
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            const CFixedPoint maximum = subUnit->GetMaxStrength(false, false);
            float share = maximum.GetRaw() > 0 ? Ratio(subUnit->GetStrength(), maximum) : -0.001F;
            // A headquarters brigade counts for a third of its share, so one at full strength adds
            // about 0.33.
            if (IsOfType(subUnit->GetType(), headquarters))
                share /= 3.0F;
            sum += share;
        }
    }
    // Each fort level adds a fifth: a sum of 6 behind a level 2 fort gives 6 * 1.4 = 8.4. An
    // undefended province stays at 0 whatever its fort.
    return sum * (1.0F + static_cast<float>(province.GetCoastalFortLevel()) / 5.0F);
}
