// How a military agent runs its fleets: out of battles it is losing, home
// for repair, split and merged into sound fleets, and, on a full pass, sent
// raiding enemy convoys, patrolling the theatre's sea zones and intercepting
// enemy fleets. Every order and reorganisation leaves as a command; new
// fleets are asked for under an outbox token that the transfers name.

#include "ai/ai_unit.h"

#include "ai/ai_unit_naval.h"
#include "ai/ai_fleet_reach.h"

#include "ai/ai_strategy.h"
#include "ai/ai_unit_rules.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "country/convoy.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/region.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/script_call_context.h"
#include "rules/defines.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "unitcommands/organisation_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace naval_ops
{
// Starting value of the nearest search. The comparison is strict, so a port at this distance or
// farther is not chosen at all.
constexpr std::int64_t NO_PORT_DISTANCE = 1000000;
constexpr std::int64_t NO_FLEET_DISTANCE = 10000000;
// Enemy fleets this near (whole sea distance) to the theatre are watched.
constexpr std::int64_t ENEMY_WATCH_DISTANCE = 1000;
// A patrol covers its drawn zone and up to this many others this near.
constexpr int PATROL_EXTRA_ZONES = 4;
constexpr std::int64_t PATROL_ZONE_DISTANCE = 100000;
// Split limits: more than this many of a class leave the fleet.
constexpr int MAX_CAPITAL_SHIPS = 4;
constexpr int MAX_TRANSPORTS = 4;
constexpr int MAX_SUBMARINES = 3;
constexpr int MAX_SCREENS = 4;
// Merge limits.
constexpr int SMALL_FLEET_SHIPS = 6;
constexpr int MERGED_SUBMARINES = 3;
constexpr int MERGED_HEAVY_SHIPS = 3;
constexpr int MERGED_SCREENS = 3;
// A land unit asked for as a fleet.
constexpr int FLEET_KIND = 1;

// The ship classes of CUnit::CountShipClasses, in its order.
using SShipClasses = std::array<int, 5>;
// The values index SShipClasses, so their order must match the order in which CountShipClasses
// fills its array. Reordering one alone would apply each limit to the wrong class.
enum EShipClass
{
    SUBMARINES,
    TRANSPORTS,
    SCREENS,
    CARRIERS,
    CAPITAL_SHIPS,
};

// A sea province a raider may be sent to, with its weight.
struct SRaidZone
{
    CProvince* m_Province;
    std::int64_t m_Weight;
};

// The raid zones of one fleet's look at the watched convoys: the
// candidates, their total weight, the route provinces looked at, and the
// convoy traffic in reach of each of the theatre's ports.
struct SRaidZones
{
    std::vector<SRaidZone> m_Candidates;
    std::int64_t m_Total = 0;
    // Counts each visit, also of provinces that are then refused or already known. PlanRaid sets
    // it against the number of candidates to judge how much of the traffic the fleet can raid.
    std::size_t m_Looked = 0;
    std::unordered_map<const CProvince*, std::int64_t> m_Traffic;
};

// An enemy fleet near the theatre: a threat's value grows with the armies
// aboard and with the agent's own coast beside it.
struct SEnemyFleet
{
    // Not owned; it belongs to the enemy country's units and is used only within the run that
    // noted it.
    const CNavy* m_Fleet;
    int m_Value;
};

// One run of the naval planner for an agent.
class CNavalPass
{
public:
    CNavalPass(CAIUnit& agent, const CCountry& country, bool full);

    // True when a fleet was split or merged.
    bool Run();

private:
    bool FindTheatre();
    bool IsPort(const CProvince& province) const;
    void PullOutOfLosingBattles();
    void SendIdleFleetsHome();
    void RepairAndSort();
    void SendForRepair(CNavy& fleet);
    void SplitOff(CNavy& fleet, const std::vector<CSubUnit*>& ships);
    void OrderActiveFleets();
    void SendAshoreFleetHome(CNavy& fleet);
    bool IsOrderSpent(const CNavy& fleet) const;
    void StandDown(CNavy& fleet);
    void AddJoined(CNavy* fleet);
    bool IsReadyAtBase(const CNavy& fleet) const;
    void SplitMixedFleets();
    static int ClassOf(const CSubUnit& ship);
    void MergeSmallFleets();
    bool CanMerge(const CNavy& fleet, const SShipClasses& own, const CNavy& other) const;
    void FindEnemyFleets();
    void WatchEnemyFleet(const CNavy& fleet);
    bool IsOwnCoastNear(const CProvince& province) const;
    void PlaceFleets();
    bool IsRaider(const CNavy& fleet) const;
    bool PlanRaid(CNavy& fleet);
    void AddConvoyZones(const CNavy& fleet, const CConvoy& convoy, SRaidZones& zones) const;
    static void AddCandidate(SRaidZones& zones, CProvince& province, std::int64_t weight);
    bool ChooseTrafficPort(CNavy& fleet, const SRaidZones& zones);
    bool KeepHomePort(CNavy& fleet);
    const CProvince* HomeAnchor(const CNavy& fleet) const;
    void SendToPort(CNavy& fleet, CProvince& port);
    std::int64_t ShipsAtPort(const CProvince& port) const;
    std::int64_t ShipsOverCapacity(const CProvince& port) const;
    bool IsPortFull(const CProvince& port) const;
    void Patrol();
    std::vector<CProvince*> PatrolZones() const;
    std::vector<CNavy*>::iterator NearestPatrolFleet(const CProvince& zone);
    void Intercept();
    void InterceptFleet(const CNavy& enemy, bool loaded);
    CNavy* NearestInterceptor(const CProvince& target, bool loaded, bool submarinesOnly,
                              const std::vector<CNavy*>& taken) const;

    CAIUnit& m_Agent;
    const CCountry& m_Country;
    const CUnitPlan& m_Plan;
    const bool m_Full;
    const bool m_AtWar;
    // The agent may reorganise its fleets.
    const bool m_Reorganise;
    // Null until FindTheatre succeeds. Run leaves before any other step when it fails, so the
    // later steps dereference it without a test.
    CTheatre* m_Theatre = nullptr;
    CFleetReach m_Reach;
    // The theatre's provinces that are the country's naval bases.
    std::vector<CProvince*> m_Ports;
    // Fleets that RepairAndSort found fit for use. Those bound up in a join are taken out at the
    // start of FindEnemyFleets.
    std::vector<CNavy*> m_Active;
    // Fleets on either side of a join order, given in this run or before it. They are not split,
    // merged again or placed.
    std::vector<CNavy*> m_Joined;
    // Fleets that shed ships in this run. MergeSmallFleets skips them, so a fleet is not taken
    // apart and put together in one pass.
    std::vector<CNavy*> m_Split;
    // Fleets that may be sent to patrol or intercept. PlaceFleets fills it, and each fleet leaves
    // it once it has been used, so none gets two tasks.
    std::vector<CNavy*> m_Free;
    std::vector<SEnemyFleet> m_Threats;
    std::vector<SEnemyFleet> m_EnemyFleets;
    // Ships this run sent to each port.
    std::unordered_map<const CProvince*, int> m_SentShips;
    bool m_Reorganised = false;
};

std::int64_t SeaDistance(const CProvince& from, const CProvince& to)
{
    // Whole units: the division drops the thousandths, so 1999 raw counts as 1.
    return from.GetNavalDistance(to.GetProvinceID()).GetRaw() / 1000;
}

CProvince* BaseProvince(const CUnit& unit)
{
    const CUnitBase* base = unit.GetBase();
    return base != nullptr ? base->GetProvince() : nullptr;
}

bool IsSeaProvince(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition != nullptr && !definition->IsLand();
}

bool HasRealOrder(const CUnit& unit)
{
    // Supporting an attack and protecting carriers count as no order, so fleets with those types
    // are still open to repair, merging and new tasks.
    const int type = unit.GetOrder().GetType();
    return type != TOKEN_none && type != TOKEN_support_attack && type != TOKEN_carrier_protection;
}

bool IsAtBase(const CUnit& unit)
{
    const CProvince* base = BaseProvince(unit);
    return base != nullptr && base == unit.GetLocation();
}

std::int64_t StrengthValue(const CUnit& unit)
{
    // Truncated to whole strength: a fleet with 900 raw counts as 0, and NearestInterceptor passes
    // it over.
    return unit.GetStrength().GetRaw() / 1000;
}

bool CanReach(const CUnit& fleet, const CProvince& province)
{
    return province.CanBeReachedBy(fleet, false, false);
}

// The fleet sails from its base to the province and back within its range.
bool IsInRangeOfBase(const CUnit& fleet, const CProvince& province)
{
    const CProvince* home = BaseProvince(fleet);
    // A fleet without a base has no point to measure from, and its range then does not limit it.
    if (home == nullptr)
        return true;
    return home->GetNavalDistance(province.GetProvinceID()).GetRaw() <=
           fleet.GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
}

std::int64_t RatioThousandths(CFixedPoint value, CFixedPoint maximum)
{
    // A ship with no maximum is taken as whole, which avoids a division by zero and keeps it out
    // of repair.
    if (maximum.GetRaw() <= 0)
        return 1000;
    return std::int64_t{value.GetRaw()} * 1000 / maximum.GetRaw();
}

// A transport below half its strength, any other ship below nine tenths of it.
bool IsDamaged(const CSubUnit& ship)
{
    const std::int64_t strength = RatioThousandths(ship.GetStrength(), ship.GetMaxStrength(false, false));
    return ship.GetType().IsTransport() ? strength < 500 : strength < 900;
}

bool IsTired(const CSubUnit& ship)
{
    // Organisation is judged for fighting ships only; a transport is not held in port for it.
    return !ship.GetType().IsTransport() &&
           RatioThousandths(ship.GetOrganisation(), ship.GetMaxOrganisation(false, false)) < 900;
}

int TotalShips(const SShipClasses& counts)
{
    int total = 0;
    for (const int count : counts)
        total += count;
    return total;
}

bool IsAllSubmarines(const SShipClasses& counts)
{
    // An empty fleet has 0 submarines and a total of 0, so the first test is needed to keep it
    // from passing as a submarine fleet.
    return counts[SUBMARINES] > 0 && counts[SUBMARINES] == TotalShips(counts);
}

SShipClasses Sum(const SShipClasses& a, const SShipClasses& b)
{
    SShipClasses sum{};
    for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] = a[i] + b[i];
    return sum;
}

bool Contains(const std::vector<CNavy*>& fleets, const CNavy* fleet)
{
    return std::find(fleets.begin(), fleets.end(), fleet) != fleets.end();
}

bool IsLosing(const CCombat& combat, const CUnit& fleet)
{
    const std::int64_t attacker = combat.GetAttacker().GetCombatValue().GetRaw();
    const std::int64_t defender = combat.GetDefender().GetCombatValue().GetRaw();
    const std::vector<CCountryTag>& attackers = combat.GetAttacker().GetCountries();
    // The fleet's side is found through its owner's place among the attacking countries. An owner
    // not listed there is taken to be on the defending side.
    const bool attacking = std::find(attackers.begin(), attackers.end(), fleet.GetOwner()) != attackers.end();
    return naval_rules::IsLosingBattle(combat.GetKind() == CCombat::KIND_NAVAL, combat.GetDuration(),
                                       attacking ? attacker : defender, attacking ? defender : attacker);
}

// The draw of the running call's stream when it is the country's, else the
// country's stream of the parallel pass.
CMersenneTwister& PassRandom(int countryIndex)
{
    const CScriptCallContext* context = CScriptCallContext::GetCurrent();
    if (context != nullptr && context->GetCountry() == countryIndex && context->GetRandom() != nullptr)
        return *context->GetRandom();
    return CCurrentGameState::Get().GetAIRandom(countryIndex, CGameState::AI_SITE_PASS);
}

std::int64_t Draw(int countryIndex, std::int64_t range)
{
    // Range must be above 0, as a remainder by zero is undefined. Both callers see to it: PlanRaid
    // returns on a total of 0 or less, and Patrol draws only while zones are left.
    return static_cast<std::int64_t>(PassRandom(countryIndex).Next()) % range;
}

// The agent's unit is dereferenced for its plan, so it must not be null; PlanNavalOperations tests
// this. The object holds references and per-run lists, and therefore serves one Run and is then
// dropped.
CNavalPass::CNavalPass(CAIUnit& agent, const CCountry& country, bool full)
    : m_Agent(agent), m_Country(country), m_Plan(agent.GetUnit()->GetPlan()), m_Full(full),
      m_AtWar(country.IsAtWar() || country.IsInUndeclaredWar()),
      m_Reorganise(agent.GetAI().IsInControl() || m_Plan.IsHQReorgAllowed())
{
}

bool CNavalPass::Run()
{
    // A full pass clears the replan request before any early return, so an agent without fleets or
    // theatre does not keep asking. In peace a short pass does nothing.
    if (m_Full)
        m_Agent.m_NavalReplan = false;
    else if (!m_AtWar)
        return false;
    if (m_Agent.m_Navies.empty() || !FindTheatre())
        return false;
    PullOutOfLosingBattles();
    SendIdleFleetsHome();
    RepairAndSort();
    OrderActiveFleets();
    if (m_Reorganise)
        SplitMixedFleets();
    // Must follow the split, which fills m_Split. Merging does not depend on m_Reorganise, unlike
    // the split before it.
    MergeSmallFleets();
    // A short pass ends with the upkeep of the fleets. The enemy strength, home ports and patrols
    // below are worked out on a full pass only.
    if (!m_Full)
        return m_Reorganised;
    FindEnemyFleets();
    PlaceFleets();
    // Placing comes first because it fills m_Free and the agent's naval strength, which both steps
    // below use. Patrol draws before Intercept, so interception works with the fleets that patrols
    // left over.
    if (m_Plan.GetNavalStance() != 0 && (m_AtWar || !m_Agent.m_ConvoyRoutes.empty()))
    {
        Patrol();
        Intercept();
    }
    return m_Reorganised;
}

bool CNavalPass::FindTheatre()
{
    m_Theatre = CAIUnit::GetTheatre(m_Agent);
    if (m_Theatre == nullptr)
    {
        // Fallback for an agent without a theatre of its own: the one its unit stands in, looked
        // up in the country's strategy.
        const CProvince* location = m_Agent.GetUnit()->GetLocation();
        if (location != nullptr && !location->GetTheatre().IsNull())
            m_Theatre = m_Country.GetAIStrategy().FindTheatre(location->GetTheatre());
    }
    // The theatre must belong to this country, since its ports and provinces guide every later
    // step.
    if (m_Theatre == nullptr || m_Theatre->GetCountry() != m_Country.GetTag())
        return false;
    for (CProvince* province : m_Theatre->GetProvinces())
        if (IsPort(*province))
            m_Ports.push_back(province);
    return true;
}

bool CNavalPass::IsPort(const CProvince& province) const
{
    const std::vector<CProvince*>& bases = m_Country.GetNavalBases();
    return std::find(bases.begin(), bases.end(), &province) != bases.end();
}

void CNavalPass::PullOutOfLosingBattles()
{
    for (CNavy* fleet : m_Agent.m_Navies)
        for (const CCombat* combat : CUnitBattles::GetInstance().GetBattles(*fleet))
        {
            // Ended battles and those going well are passed over, and the first losing one settles
            // the matter. The fleet gets at most one retreat, as both ways out leave the inner
            // loop.
            if (combat->IsEnded() || !IsLosing(*combat, *fleet))
                continue;
            // A battle in its first hours holds its fleets: a move would be refused.
            if (!GetUnitOwners().CanLeaveCombats(*fleet))
                break;
            if (CProvince* retreat = fleet->ChooseRebelMoveTarget())
                m_Agent.GetAI().MoveUnit(fleet, retreat->GetProvinceID(), 0, false, false);
            break;
        }
}

// A fleet with nothing to do and away from its base goes back, unless it
// is a transport waiting for armies ashore. The searches of the ways home
// run side by side; the moves leave afterwards in the fleets' order.
void CNavalPass::SendIdleFleetsHome()
{
    const bool noEmbarkation = m_Plan.GetEmbark() <= 0;
    std::vector<SFleetTrip> trips;
    for (CNavy* fleet : m_Agent.m_Navies)
    {
        if (fleet->HasPath() || HasRealOrder(*fleet) || IsAtBase(*fleet) || fleet->GetLocation() == nullptr)
            continue;
        // A fleet that can carry troops stays where it is when the plan names an embarkation
        // province and it lies in a land province, which for a fleet means a port.
        const int capability = fleet->GetTransportCapability();
        if (capability >= 1 && !noEmbarkation && !IsSeaProvince(*fleet->GetLocation()))
            continue;
        // A fleet without a reachable base waits for its base to be chosen again.
        if (CProvince* base = BaseProvince(*fleet))
            trips.push_back({fleet, base});
    }
    // All trips are handed over at once before any is asked about, so the loop after it reads
    // results that were worked out together.
    m_Reach.Learn(trips);
    for (const SFleetTrip& trip : trips)
        if (m_Reach.Reaches(*trip.m_Fleet, *trip.m_Target))
            m_Agent.GetAI().MoveUnit(trip.m_Fleet, trip.m_Target->GetProvinceID(), 0, false, false);
}

void CNavalPass::RepairAndSort()
{
    for (CNavy* fleet : m_Agent.m_Navies)
    {
        if (fleet->GetSubUnits().empty() || BaseProvince(*fleet) == nullptr || fleet->IsRetreating() ||
            fleet->GetLocation() == nullptr)
            continue;
        // A ship counts as damaged or as tired, not both; only the damaged ones are candidates for
        // a fleet of their own.
        std::vector<CSubUnit*> damaged;
        bool tired = false;
        for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        {
            if (IsDamaged(*ship))
                damaged.push_back(ship.get());
            else if (IsTired(*ship))
                tired = true;
        }
        const bool atBase = IsAtBase(*fleet);
        // A fleet sent for repair does not enter m_Active, so nothing later in the run can give it
        // another task. One with troops aboard is not diverted.
        if (CAIUnit::NeedsRepair(*fleet) && !atBase && fleet->GetCarriedUnits().empty())
        {
            SendForRepair(*fleet);
            continue;
        }
        if (tired || !damaged.empty())
        {
            // An idle fleet resting at its base is left out of m_Active until its ships recover.
            // With an order, or away from base, a worn fleet falls through and stays in use.
            if (!HasRealOrder(*fleet) && !IsUnitBusy(*fleet) && atBase)
            {
                // Damaged ships are taken out so that the sound ones can sail sooner. When every
                // ship is damaged nothing is split, since the old fleet would be left empty.
                if (m_Reorganise && damaged.size() < fleet->GetSubUnits().size() && !fleet->IsInCombat())
                    SplitOff(*fleet, damaged);
                continue;
            }
        }
        m_Active.push_back(fleet);
    }
}

// To the nearest open port, the fleet's own base counted at three quarters
// of its distance.
void CNavalPass::SendForRepair(CNavy& fleet)
{
    CProvince* base = BaseProvince(fleet);
    const CProvince& location = *fleet.GetLocation();
    CProvince* best = nullptr;
    std::int64_t bestDistance = NO_PORT_DISTANCE;
    for (CProvince* port : m_Country.GetNavalBases())
    {
        if (!CCountry::CheckProvinceRegionBorder(m_Country, location, *port, false))
            continue;
        std::int64_t distance = SeaDistance(location, *port);
        // Traced: the own base at 400 counts as 300 and beats another port at 350, which spares
        // the fleet a change of base for a small gain.
        if (port == base)
            distance = distance * 3 / 4;
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = port;
        }
    }
    if (best == nullptr)
        return;
    COrvAI& ai = m_Agent.GetAI();
    // Another port takes a rebase order, while the own base takes a plain move, which needs the
    // present order replaced by none first. A fleet in combat gets no move.
    if (best != base)
    {
        ai.OrderUnit(best->GetProvinceID(), TOKEN_rebase, fleet);
        return;
    }
    if (HasRealOrder(fleet))
        ai.OrderUnit(base->GetProvinceID(), TOKEN_none, fleet);
    if (!fleet.IsInCombat())
        ai.MoveUnit(&fleet, base->GetProvinceID(), 0, false, false);
}

// One new fleet at the fleet's place, filled with the ships: the create
// command and the transfers name one outbox token.
void CNavalPass::SplitOff(CNavy& fleet, const std::vector<CSubUnit*>& ships)
{
    if (ships.empty())
        return;
    // The new fleet has no id that the transfers could name yet, so the token links them to it.
    // The request must go out first, and when it is refused no ship is transferred.
    const std::uint32_t token = m_Agent.NewUnitToken();
    if (m_Agent.RequestNewUnit(token, *fleet.GetLocation(), FLEET_KIND, BaseProvince(fleet)) == nullptr)
        return;
    for (CSubUnit* ship : ships)
        m_Agent.PostCommand(std::make_unique<CTransferSubUnitCommand>(token, *ship));
    m_Reorganised = true;
}

void CNavalPass::OrderActiveFleets()
{
    for (CNavy* fleet : m_Active)
    {
        const int order = fleet->GetOrder().GetType();
        // A join order still under way marks both fleets, so neither is split, merged or placed
        // while the one sails to the other.
        if (order == TOKEN_join_fleet)
            if (CUnit* target = fleet->GetOrder().GetTargetUnit())
            {
                AddJoined(fleet);
                if (CNavy* joined = target->AsNavy())
                    AddJoined(joined);
            }
        if (!HasRealOrder(*fleet) && fleet->GetAIDestination() == 0)
            SendAshoreFleetHome(*fleet);
        // Transports with troops aboard, or set aside for loading, keep their order even when it
        // looks finished; standing them down would break off the landing.
        if (fleet->GetTransportCapability() >= 1 &&
            (!fleet->GetCarriedUnits().empty() || fleet->IsAILoadAssigned()))
            continue;
        if (IsOrderSpent(*fleet))
            StandDown(*fleet);
    }
}

void CNavalPass::SendAshoreFleetHome(CNavy& fleet)
{
    CProvince* location = fleet.GetLocation();
    CProvince* base = BaseProvince(fleet);
    // Ashore means in a land province that is not the fleet's base. A fleet at sea is left to its
    // course.
    if (location == nullptr || IsSeaProvince(*location) || location == base || base == nullptr)
        return;
    const SShipClasses counts = fleet.CountShipClasses();
    // Transports lying in the plan's embarkation province are where the armies will come to, so
    // they stay.
    if (counts[TRANSPORTS] > 0 && location->GetProvinceID() == m_Plan.GetEmbark())
        return;
    m_Agent.GetAI().MoveUnit(&fleet, base->GetProvinceID(), 0, false, false);
}

// A convoy task in peace, an escort whose convoy is gone, and a task done
// (no destination left at the base, or an interception) end.
bool CNavalPass::IsOrderSpent(const CNavy& fleet) const
{
    if (!HasRealOrder(fleet))
        return false;
    const int order = fleet.GetOrder().GetType();
    if ((order == TOKEN_convoy_raid || order == TOKEN_convoy_escort || order == TOKEN_patrol) && !m_AtWar)
        return true;
    // The cast gives null both when the id is no longer known and when it names something other
    // than a convoy; either way the escort has nothing to follow.
    if (order == TOKEN_convoy_escort &&
        dynamic_cast<CConvoy*>(CIdRegistry::GetInstance().FindById(fleet.GetOrder().GetTargetId())) == nullptr)
        return true;
    return fleet.GetAIDestination() == 0 && (IsAtBase(fleet) || order == TOKEN_intercept);
}

void CNavalPass::StandDown(CNavy& fleet)
{
    // The base where there is one, else the present place. The order of type none replaces the old
    // task, and the move follows only when the fleet is elsewhere.
    CProvince* place = BaseProvince(fleet) != nullptr ? BaseProvince(fleet) : fleet.GetLocation();
    if (place == nullptr)
        return;
    COrvAI& ai = m_Agent.GetAI();
    ai.OrderUnit(place->GetProvinceID(), TOKEN_none, fleet);
    if (place != fleet.GetLocation())
        ai.MoveUnit(&fleet, place->GetProvinceID(), 0, false, false);
}

void CNavalPass::AddJoined(CNavy* fleet)
{
    if (!Contains(m_Joined, fleet))
        m_Joined.push_back(fleet);
}

bool CNavalPass::IsReadyAtBase(const CNavy& fleet) const
{
    // The fleet must lie idle at its base and be out of any join. A split under way or at sea
    // would leave single ships away from port.
    return !fleet.IsRetreating() && !fleet.IsInCombat() && !fleet.GetSubUnits().empty() &&
           !Contains(m_Joined, &fleet) && !HasRealOrder(fleet) && !IsUnitBusy(fleet) && IsAtBase(fleet);
}

// Too many of one class, or ships that do not sail well together, leave
// one by one in list order, each into a fleet of its own.
void CNavalPass::SplitMixedFleets()
{
    const bool noEmbarkation = m_Plan.GetEmbark() <= 0;
    for (CNavy* fleet : m_Active)
    {
        if (!IsReadyAtBase(*fleet))
            continue;
        // A working copy that falls with each ship sent off, so a class stops shedding at its
        // limit: of 6 capital ships the first two leave, at counts 6 and 5, and at 4 the rest
        // stay.
        SShipClasses counts = fleet->CountShipClasses();
        // Taken once and not lowered in the loop. As long as the fleet began with another class in
        // it, every submarine leaves, down to the last.
        const int nonSubmarines = TotalShips(counts) - counts[SUBMARINES];
        bool split = false;
        for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        {
            const int shipClass = ClassOf(*ship);
            bool leaves = false;
            switch (shipClass)
            {
            case CAPITAL_SHIPS: leaves = counts[CAPITAL_SHIPS] > MAX_CAPITAL_SHIPS; break;
            // Transports leave only while no embarkation is planned. Beside a carrier or capital
            // ship all of them go, otherwise only those above the limit.
            case TRANSPORTS:
                leaves = noEmbarkation &&
                         (counts[TRANSPORTS] > MAX_TRANSPORTS || counts[CARRIERS] > 0 || counts[CAPITAL_SHIPS] > 0);
                break;
            case SUBMARINES: leaves = counts[SUBMARINES] > MAX_SUBMARINES || nonSubmarines > 0; break;
            // Carriers end up here as well and stay, since only screens have a limit in this case.
            default: leaves = shipClass == SCREENS && counts[SCREENS] > MAX_SCREENS; break;
            }
            if (!leaves)
                continue;
            SplitOff(*fleet, {ship.get()});
            --counts[static_cast<std::size_t>(shipClass)];
            split = true;
        }
        if (split)
            m_Split.push_back(fleet);
    }
}

int CNavalPass::ClassOf(const CSubUnit& ship)
{
    const CSubUnitDefinition& type = ship.GetType();
    // The first test that holds decides, so a type that is both capital and carrier counts as a
    // capital ship. Whatever fits no test is a screen.
    if (type.IsCapital())
        return CAPITAL_SHIPS;
    if (type.IsTransport())
        return TRANSPORTS;
    if (type.IsSub())
        return SUBMARINES;
    return type.IsCarrier() ? CARRIERS : SCREENS;
}

void CNavalPass::MergeSmallFleets()
{
    for (CNavy* fleet : m_Active)
    {
        const SShipClasses counts = fleet->CountShipClasses();
        // A fleet with transports does not seek a partner. The total of 0 is refused as well,
        // since an empty fleet would pass the limit for small ones.
        if (counts[TRANSPORTS] > 0 || TotalShips(counts) >= SMALL_FLEET_SHIPS || TotalShips(counts) == 0 ||
            Contains(m_Joined, fleet) || Contains(m_Split, fleet) || HasRealOrder(*fleet) || IsUnitBusy(*fleet))
            continue;
        // Takes the first partner that fits, not the best one, so the order of m_Active decides
        // between several.
        for (CNavy* other : m_Active)
        {
            if (other == fleet || Contains(m_Split, other) || Contains(m_Joined, other) ||
                !CanMerge(*fleet, counts, *other))
                continue;
            m_Agent.GetAI().IssueUnitOrder(TOKEN_join_fleet, *fleet, other->GetLocation()->GetProvinceID(),
                                           {other->GetLocation()->GetProvinceID()},
                                           CCurrentGameState::Get().GetDate(), CCurrentGameState::Get().GetDate(),
                                           other->GetId());
            // Marking both sides at once keeps the partner from setting out for a third fleet
            // later in the same loop, and limits each fleet to one merge a run.
            AddJoined(fleet);
            AddJoined(other);
            m_Reorganised = true;
            break;
        }
    }
}

bool CNavalPass::CanMerge(const CNavy& fleet, const SShipClasses& own, const CNavy& other) const
{
    if (other.GetLocation() == nullptr || other.GetSubUnits().empty())
        return false;
    const SShipClasses theirs = other.CountShipClasses();
    const SShipClasses sum = Sum(own, theirs);
    // Submarines join only submarines that share their base, up to 3 together: 2 and 1 may merge,
    // 2 and 2 may not. A mixed result would be split again by SplitMixedFleets.
    if (sum[SUBMARINES] > 0 && (!IsAllSubmarines(own) || !IsAllSubmarines(theirs) ||
                                fleet.GetBase() != other.GetBase() || sum[SUBMARINES] > MERGED_SUBMARINES))
        return false;
    // The limit binds only a joining fleet that brings heavy ships. Two screens may still join a
    // fleet with 4 capital ships, while one carrier may not join 3 of them.
    if (sum[CARRIERS] + sum[CAPITAL_SHIPS] > MERGED_HEAVY_SHIPS && own[CARRIERS] + own[CAPITAL_SHIPS] > 0)
        return false;
    // Screens are merged to cover something larger, so two fleets of nothing but screens stay
    // apart.
    if (sum[SCREENS] > 0 && sum[TRANSPORTS] + sum[CARRIERS] + sum[CAPITAL_SHIPS] == 0)
        return false;
    if (sum[TRANSPORTS] > 0 && sum[CARRIERS] + sum[CAPITAL_SHIPS] > 0)
        return false;
    // The reach test comes last, after the plain counts have ruled out most pairs.
    return sum[SCREENS] <= MERGED_SCREENS && CanReach(fleet, *other.GetLocation());
}

void CNavalPass::FindEnemyFleets()
{
    m_Active.erase(std::remove_if(m_Active.begin(), m_Active.end(),
                                  [this](CNavy* fleet) { return Contains(m_Joined, fleet); }),
                   m_Active.end());
    // Both sums are built up again on every full pass; without the reset the strengths of earlier
    // passes would add up.
    m_Agent.m_EnemyNavalStrength = 0.0F;
    m_Agent.m_NavalStrength = 0.0F;
    std::vector<CCountryTag> enemies;
    // A country can stand in both war lists. Noting it once keeps its fleets from being counted
    // twice in the enemy strength.
    const auto note = [&enemies](const CCountryTag& tag) {
        if (tag.IsValid() && std::find(enemies.begin(), enemies.end(), tag) == enemies.end())
            enemies.push_back(tag);
    };
    for (const CCountryTag& tag : m_Country.GetCurrentAtWarWith())
        note(tag);
    for (const CCountryTag& tag : m_Country.GetUndeclaredWarWith())
        note(tag);
    for (const CCountryTag& tag : enemies)
    {
        const CCountry* enemy = tag.GetCountry();
        if (enemy == nullptr || !m_Country.IsAtWarWith(tag, nullptr))
            continue;
        for (const std::unique_ptr<CUnit>& unit : enemy->GetUnits().GetUnits())
            if (const CNavy* fleet = unit->AsNavy(); fleet != nullptr && fleet->GetLocation() != nullptr)
                WatchEnemyFleet(*fleet);
    }
}

void CNavalPass::WatchEnemyFleet(const CNavy& fleet)
{
    const CProvince& location = *fleet.GetLocation();
    // One province of the theatre within the distance is enough. The search stops at the first, so
    // distant fleets cost the most.
    const bool near = std::any_of(m_Theatre->GetProvinces().begin(), m_Theatre->GetProvinces().end(),
                                  [&location](const CProvince* province) {
                                      return SeaDistance(location, *province) <= ENEMY_WATCH_DISTANCE;
                                  });
    if (!near)
        return;
    // Loaded and unloaded fleets both add to the enemy strength, though only the unloaded ones are
    // later held back by it.
    m_Agent.m_EnemyNavalStrength += static_cast<float>(StrengthValue(fleet));
    if (fleet.GetCarriedUnits().empty())
    {
        m_EnemyFleets.push_back({&fleet, 0});
        return;
    }
    // Three units aboard near the own coast give 103, far from it 3. The bonus puts a landing at
    // hand before a distant one with up to 99 more units aboard.
    int value = static_cast<int>(fleet.GetCarriedUnits().size());
    if (IsOwnCoastNear(location))
        value += 100;
    m_Threats.push_back({&fleet, value});
}

bool CNavalPass::IsOwnCoastNear(const CProvince& province) const
{
    const CProvinceTemplate* definition = province.GetTemplate();
    if (definition == nullptr)
        return false;
    for (const SAdjacency& link : definition->GetAdjacencies())
    {
        if (link.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        const CProvince* neighbour = CUnit::FindProvince(link.m_Neighbour);
        // Only land held by this very country counts; the coast of an ally does not raise the
        // threat.
        if (neighbour != nullptr && !IsSeaProvince(*neighbour) && neighbour->GetController() == m_Country.GetTag())
            return true;
    }
    return false;
}

// Raiders go raiding or to the port with the most convoy traffic; every
// other fleet keeps a home port in the theatre that has room for it.
void CNavalPass::PlaceFleets()
{
    for (CNavy* fleet : m_Active)
    {
        // The location test matters beyond this loop: fleets in m_Free are later measured from
        // their location without another null test.
        if (fleet->GetSubUnits().empty() || fleet->IsRetreating() ||
            GetUnitOwners().IsCombatActiveForSide(*fleet) || fleet->GetLocation() == nullptr)
            continue;
        bool ordered = false;
        if (IsRaider(*fleet) && !HasRealOrder(*fleet))
            ordered = PlanRaid(*fleet);
        // Tried only when no raid or new port was ordered, so a fleet gets at most one of these
        // orders in a pass.
        if (!ordered && !HasRealOrder(*fleet))
            ordered = KeepHomePort(*fleet);
        const SShipClasses counts = fleet->CountShipClasses();
        const int order = fleet->GetOrder().GetType();
        // The flag keeps out a fleet that was just given an order, whatever type it reports at
        // this point. Fleets with submarines do not count towards the strength set against the
        // enemy.
        if (counts[SUBMARINES] > 0 || ordered || order == TOKEN_rebase || order == TOKEN_join_fleet ||
            order == TOKEN_convoy_raid)
            continue;
        m_Agent.m_NavalStrength += static_cast<float>(StrengthValue(*fleet));
        // Patrols and escorts remain available, so that a loaded enemy can draw them off. A fleet
        // already intercepting adds its strength but is not free.
        if (!HasRealOrder(*fleet) || order == TOKEN_patrol || order == TOKEN_convoy_escort)
            m_Free.push_back(fleet);
    }
}

bool CNavalPass::IsRaider(const CNavy& fleet) const
{
    const SShipClasses counts = fleet.CountShipClasses();
    // Where the agent may reorganise, SplitMixedFleets sorts submarines out, so only pure fleets
    // raid. Otherwise a majority is enough: 3 of 5 gives 6 > 5, while 2 of 4 gives 4 > 4 and
    // fails.
    if (m_Reorganise)
        return IsAllSubmarines(counts);
    return counts[TRANSPORTS] == 0 && counts[SUBMARINES] * 2 > TotalShips(counts);
}

bool CNavalPass::PlanRaid(CNavy& fleet)
{
    if (!m_AtWar || m_Plan.GetNavalStance() == 0)
        return false;
    SRaidZones zones;
    // The list holds ids of more than convoys, or of things that are gone; the cast lets through
    // those that still name a convoy.
    for (const CList<CID>::CNode* node = m_Agent.m_EnemyUnits.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            if (const auto* convoy =
                    dynamic_cast<const CConvoy*>(CIdRegistry::GetInstance().FindById(node->GetValue())))
                AddConvoyZones(fleet, *convoy, zones);
    // When fewer than half of the provinces looked at can be raided, the fleet is based badly, and
    // a better port is tried first. With 10 looked at, 4 candidates give 8 < 10 and lead there.
    if (zones.m_Candidates.empty() || zones.m_Candidates.size() * 2 < zones.m_Looked)
        return ChooseTrafficPort(fleet, zones);
    if (zones.m_Total <= 0)
        return false;
    // A weighted draw: with weights 5, 0 and 3 the draw lies in 0 to 7. A 4 falls to -1 at the
    // first zone; a 5 falls to 0, passes the second and reaches -2 or less at the third.
    std::int64_t draw = Draw(m_Country.GetTag().GetIndex(), zones.m_Total);
    for (const SRaidZone& zone : zones.m_Candidates)
    {
        // A zone of weight 0 is never drawn.
        draw -= zone.m_Weight;
        if (draw < 0)
        {
            m_Agent.GetAI().OrderUnit(zone.m_Province->GetProvinceID(), TOKEN_convoy_raid, fleet);
            return true;
        }
    }
    return false;
}

void CNavalPass::AddConvoyZones(const CNavy& fleet, const CConvoy& convoy, SRaidZones& zones) const
{
    const CCountryTag& owner = convoy.GetOwner();
    if (!owner.IsValid() || owner == m_Country.GetTag())
        return;
    const std::vector<CCountryTag>& undeclared = m_Country.GetUndeclaredWarWith();
    const bool undeclaredFoe = std::find(undeclared.begin(), undeclared.end(), owner) != undeclared.end();
    if (!m_Country.IsEnemy(owner) && !undeclaredFoe)
        return;
    // During an undeclared war the owner must also pass the actual war test, so being listed as an
    // enemy is not enough by itself.
    if (m_Country.IsInUndeclaredWar() && !m_Country.IsAtWarWith(owner, nullptr))
        return;
    const std::vector<int>& route = convoy.GetRoute();
    const std::int64_t n = static_cast<std::int64_t>(route.size());
    const std::int64_t needed = convoy.CalculateNeededTransports();
    const std::int64_t range = fleet.GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
    // The first and last provinces of the route, its end points, are left out. A route of fewer
    // than three provinces has nothing between them and adds nothing.
    for (std::int64_t index = 1; index + 1 < n; ++index)
    {
        CProvince* province = CUnit::FindProvince(route[static_cast<std::size_t>(index)]);
        if (province == nullptr)
            continue;
        ++zones.m_Looked;
        if (!naval_rules::MayRaidIn(province->GetProvinceID()) || m_Agent.IsBalticClosed(*province) ||
            !IsInRangeOfBase(fleet, *province))
            continue;
        AddCandidate(zones, *province, naval_rules::RaidWeight(needed, index, n));
        // Traffic is added for each port within range of the province, also when another convoy
        // made the province a candidate already, so crossing routes raise a port's worth.
        for (const CProvince* port : m_Ports)
            if (port->GetNavalDistance(province->GetProvinceID()).GetRaw() <= range)
                zones.m_Traffic[port] += needed;
    }
}

void CNavalPass::AddCandidate(SRaidZones& zones, CProvince& province, std::int64_t weight)
{
    const bool known = std::any_of(zones.m_Candidates.begin(), zones.m_Candidates.end(),
                                   [&province](const SRaidZone& zone) { return zone.m_Province == &province; });
    // A province on several routes keeps the weight of the first. Adding to the total only with a
    // new candidate keeps it equal to the sum of the weights, which the draw relies on.
    if (known)
        return;
    zones.m_Candidates.push_back({&province, weight});
    zones.m_Total += weight;
}

// The theatre's port with the most convoy traffic in reach, less for a
// port over its capacity, more for the fleet's own base.
bool CNavalPass::ChooseTrafficPort(CNavy& fleet, const SRaidZones& zones)
{
    CProvince* base = BaseProvince(fleet);
    CProvince* best = nullptr;
    double bestScore = 0.0;
    for (CProvince* port : m_Ports)
    {
        const auto traffic = zones.m_Traffic.find(port);
        // Traced: traffic of 12 with 2 ships over capacity gives 120 - 40 = 80, and 120 when the
        // port is the fleet's own base.
        double score = static_cast<double>(traffic != zones.m_Traffic.end() ? traffic->second : 0) * 10.0 -
                       20.0 * static_cast<double>(ShipsOverCapacity(*port));
        if (port == base)
            score *= 1.5;
        // The null test lets the first port in whatever its score, so a best one is found even
        // when crowding makes every score negative.
        if (best == nullptr || score > bestScore)
        {
            bestScore = score;
            best = port;
        }
    }
    // Reach is tested for the winner alone; when it cannot be reached no second choice is tried,
    // and PlaceFleets goes on to KeepHomePort.
    if (best == nullptr || best == base || !CanReach(fleet, *best))
        return false;
    SendToPort(fleet, *best);
    return true;
}

bool CNavalPass::KeepHomePort(CNavy& fleet)
{
    CProvince* base = BaseProvince(fleet);
    const CProvince* anchor = HomeAnchor(fleet);
    if (base == nullptr || anchor == nullptr)
        return false;
    const COwnerArea& area = anchor->GetOwnerArea();
    const CTheatre* baseTheatre =
        base->GetTheatre().IsNull() ? nullptr : m_Country.GetAIStrategy().FindTheatre(base->GetTheatre());
    // The base must lie in this theatre and in the anchor's owner area, and must not be full.
    // While all three hold, the fleet stays and no path is searched.
    const bool misplaced = baseTheatre != m_Theatre || &base->GetOwnerArea() != &area || IsPortFull(*base);
    if (!misplaced)
        return false;
    // The reached port of the least score, the first of them on a tie: the
    // ports in that order, the searches run side by side.
    const CMap* map = CMap::GetInstance();
    std::vector<std::pair<double, CProvince*>> scored;
    for (CProvince* port : m_Ports)
    {
        if (&port->GetOwnerArea() != &area)
            continue;
        const std::int64_t distance =
            map != nullptr ? map->GetDistance(anchor->GetProvinceID(), port->GetProvinceID()) : 0;
        // One ship over capacity weighs as much as 2000 of distance, so room comes before
        // nearness. The own base is favoured: 390 of distance gives 400, times 0.75 is 300.
        double score = static_cast<double>(distance + 10) + 2000.0 * static_cast<double>(ShipsOverCapacity(*port));
        if (port == base)
            score *= 0.75;
        scored.emplace_back(score, port);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<CProvince*> ports;
    for (const auto& entry : scored)
        ports.push_back(entry.second);
    // The list is sorted first, so the first port reached is also the one with the least score.
    // None reached, or the own base, means no order and a result of false.
    CProvince* best = m_Reach.FindFirstReached(fleet, ports);
    if (best == nullptr || best == base)
        return false;
    SendToPort(fleet, *best);
    return true;
}

// Where the fleet's headquarters stands; the agent's unit's place for a
// fleet without one.
const CProvince* CNavalPass::HomeAnchor(const CNavy& fleet) const
{
    const CUnit* parent = fleet.GetParent();
    if (parent != nullptr && parent->GetLocation() != nullptr)
        return parent->GetLocation();
    return m_Agent.GetUnit()->GetLocation();
}

void CNavalPass::SendToPort(CNavy& fleet, CProvince& port)
{
    m_Agent.GetAI().OrderUnit(port.GetProvinceID(), TOKEN_rebase, fleet);
    // Noted because the ships are still elsewhere: the next fleet placed in this run sees the port
    // as fuller and may choose another.
    m_SentShips[&port] += static_cast<int>(fleet.GetSubUnits().size());
}

// The ships there and already sent there.
std::int64_t CNavalPass::ShipsAtPort(const CProvince& port) const
{
    std::int64_t ships = 0;
    for (const CList<CUnit*>::CNode* node = port.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
    {
        const CUnit* unit = node->GetValue();
        // Only this country's naval units take up room; guests of other countries are not counted.
        if (!node->IsRemoved() && unit != nullptr && unit->IsNaval() && unit->GetOwner() == m_Country.GetTag())
            ships += static_cast<std::int64_t>(unit->GetSubUnits().size());
    }
    const auto sent = m_SentShips.find(&port);
    return sent != m_SentShips.end() ? ships + sent->second : ships;
}

std::int64_t BaseSizeRaw(const CProvince& port)
{
    const CProvinceBuilding* building = port.GetNavalBaseBuilding();
    return building != nullptr ? building->GetCurrentSize().GetRaw() : 0;
}

std::int64_t CNavalPass::ShipsOverCapacity(const CProvince& port) const
{
    // Traced: 12 ships at a base of raw size 10000 are 2 over. Below capacity the result is 0, so
    // spare room earns no bonus. A port without a base building has a capacity of 0.
    return std::max<std::int64_t>(ShipsAtPort(port) - BaseSizeRaw(port) / 1000, 0);
}

bool CNavalPass::IsPortFull(const CProvince& port) const
{
    return naval_rules::IsPortFull(ShipsAtPort(port), BaseSizeRaw(port));
}

// Zones drawn one at a time, each with its nearest neighbours, go to the
// nearest free fleet with a screen and no transports.
void CNavalPass::Patrol()
{
    std::vector<CProvince*> zones = PatrolZones();
    const COrvDate today = CCurrentGameState::Get().GetDate();
    while (!zones.empty())
    {
        const std::size_t drawn = static_cast<std::size_t>(
            Draw(m_Country.GetTag().GetIndex(), static_cast<std::int64_t>(zones.size())));
        CProvince* centre = zones[drawn];
        // Each round removes at least the drawn zone, which ends the loop, and no zone is covered
        // by two patrols of one pass.
        zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(drawn));
        std::vector<int> covered{centre->GetProvinceID()};
        for (int extra = 0; extra < PATROL_EXTRA_ZONES && !zones.empty(); ++extra)
        {
            auto nearest = zones.end();
            std::int64_t nearestDistance = PATROL_ZONE_DISTANCE;
            // Distance is measured from the centre, not from the last zone added, so the patrol
            // spreads around its centre and does not string out.
            for (auto zone = zones.begin(); zone != zones.end(); ++zone)
                if (const std::int64_t distance = SeaDistance(*centre, **zone); distance < nearestDistance)
                {
                    nearestDistance = distance;
                    nearest = zone;
                }
            if (nearest == zones.end())
                break;
            covered.push_back((*nearest)->GetProvinceID());
            zones.erase(nearest);
        }
        const auto fleet = NearestPatrolFleet(*centre);
        // The remaining zones go without a patrol for this pass: a fitting fleet does not depend
        // on the zone, only on distance, so trying further ones would bring little.
        if (fleet == m_Free.end())
            return;
        m_Agent.GetAI().IssueUnitOrder(TOKEN_patrol, **fleet, centre->GetProvinceID(), covered, today, today);
        m_Free.erase(fleet);
    }
}

std::vector<CProvince*> CNavalPass::PatrolZones() const
{
    std::vector<CProvince*> zones;
    for (CProvince* province : m_Agent.m_ConvoyRoutes)
        if (province != nullptr && !m_Agent.IsBalticClosed(*province))
            zones.push_back(province);
    // The convoy routes come first; the sea zones off the theatre's ports serve only when no route
    // province is open.
    if (!zones.empty())
        return zones;
    for (const CProvince* province : m_Theatre->GetProvinces())
    {
        const CProvinceTemplate* definition = province->GetTemplate();
        CProvince* sea = definition != nullptr && definition->GetPortSeaZone() > 0
                             ? CUnit::FindProvince(definition->GetPortSeaZone())
                             : nullptr;
        // Several ports can share one sea zone, which must be listed once, or two patrols could be
        // drawn for it.
        if (sea != nullptr && !m_Agent.IsBalticClosed(*sea) &&
            std::find(zones.begin(), zones.end(), sea) == zones.end())
            zones.push_back(sea);
    }
    return zones;
}

std::vector<CNavy*>::iterator CNavalPass::NearestPatrolFleet(const CProvince& zone)
{
    auto best = m_Free.end();
    std::int64_t bestDistance = NO_FLEET_DISTANCE;
    for (auto fleet = m_Free.begin(); fleet != m_Free.end(); ++fleet)
    {
        const SShipClasses counts = (*fleet)->CountShipClasses();
        // Fleets already on patrol or escort sit in m_Free for interception but are not sent on a
        // new patrol.
        if (HasRealOrder(**fleet) || counts[TRANSPORTS] > 0 || counts[SCREENS] == 0)
            continue;
        if (const std::int64_t distance = SeaDistance(*(*fleet)->GetLocation(), zone); distance < bestDistance)
        {
            bestDistance = distance;
            best = fleet;
        }
    }
    return best;
}

// Loaded enemies first, those near the coast before others; then the
// unloaded ones while the enemy is not too strong.
void CNavalPass::Intercept()
{
    // With an own strength of 10, unloaded enemies are hunted up to a total of 20 at stance 1 and
    // up to 15 at the others.
    const float factor = m_Plan.GetNavalStance() == 1 ? 2.0F : 1.5F;
    std::stable_sort(m_Threats.begin(), m_Threats.end(),
                     [](const SEnemyFleet& a, const SEnemyFleet& b) { return a.m_Value > b.m_Value; });
    for (const SEnemyFleet& threat : m_Threats)
        InterceptFleet(*threat.m_Fleet, true);
    // Tested again for every enemy because each interception lowers the agent's remaining
    // strength, so the hunt ends once too little is left.
    for (const SEnemyFleet& enemy : m_EnemyFleets)
        if (m_Agent.m_EnemyNavalStrength <= factor * m_Agent.m_NavalStrength)
            InterceptFleet(*enemy.m_Fleet, false);
}

void CNavalPass::InterceptFleet(const CNavy& enemy, bool loaded)
{
    CProvince* location = enemy.GetLocation();
    if (location == nullptr || !IsSeaProvince(*location) || m_Agent.IsBalticClosed(*location))
        return;
    double strength = static_cast<double>(StrengthValue(enemy));
    // Traced for an enemy of strength 10: a loaded one is met from 6.6 upwards, an unloaded one
    // only from 10. Gathering aims for 20 in both cases.
    const double needed = loaded ? strength * 0.66 : strength;
    const bool submarinesOnly = IsAllSubmarines(enemy.CountShipClasses());
    std::vector<CNavy*> gathered;
    double gatheredStrength = 0.0;
    while (gatheredStrength < 2.0 * strength)
    {
        CNavy* fleet = NearestInterceptor(*location, loaded, submarinesOnly, gathered);
        // Running out of fleets does not end the attempt by itself; what was gathered may still
        // reach the needed strength.
        if (fleet == nullptr)
            break;
        gathered.push_back(fleet);
        gatheredStrength += static_cast<double>(StrengthValue(*fleet));
    }
    if (gathered.empty() || gatheredStrength < needed)
        return;
    const COrvDate today = CCurrentGameState::Get().GetDate();
    COrvAI& ai = m_Agent.GetAI();
    CNavy* lead = gathered.front();
    for (CNavy* fleet : gathered)
    {
        // Traced for strength 10 and four fleets of 6: after two of them it stands at -2 and the
        // loop ends. The other two get no order and stay in m_Free.
        if (strength < 0.0)
            break;
        // The interception picks its enemy near the province itself: an
        // order may name only units of its own country.
        if (fleet == lead)
            ai.OrderUnit(location->GetProvinceID(), TOKEN_intercept, *fleet);
        else
            ai.IssueUnitOrder(TOKEN_join_fleet, *fleet, lead->GetLocation()->GetProvinceID(),
                              {lead->GetLocation()->GetProvinceID()}, today, today, lead->GetId());
        const double value = static_cast<double>(StrengthValue(*fleet));
        // Committed strength is taken off at once, since Intercept weighs the rest against the
        // enemy before the next target.
        m_Agent.m_NavalStrength -= static_cast<float>(value);
        strength -= value;
        // Every gathered fleet was taken from m_Free and each is gathered once, so the search
        // finds it and the erase gets a valid iterator.
        m_Free.erase(std::find(m_Free.begin(), m_Free.end(), fleet));
    }
}

CNavy* CNavalPass::NearestInterceptor(const CProvince& target, bool loaded, bool submarinesOnly,
                                      const std::vector<CNavy*>& taken) const
{
    CNavy* best = nullptr;
    std::int64_t bestDistance = NO_FLEET_DISTANCE;
    for (CNavy* fleet : m_Free)
    {
        // A fleet of strength 0 would add nothing to the sum. Patrols are called off for loaded
        // enemies only, and against submarines alone a fleet must bring a screen.
        if (Contains(taken, fleet) || StrengthValue(*fleet) == 0 ||
            (!loaded && fleet->GetOrder().GetType() == TOKEN_patrol) ||
            (submarinesOnly && fleet->CountShipClasses()[SCREENS] == 0))
            continue;
        // The path search last, only for a fleet nearer than the best so far.
        const std::int64_t distance = SeaDistance(*fleet->GetLocation(), target);
        if (distance < bestDistance && CanReach(*fleet, target))
        {
            bestDistance = distance;
            best = fleet;
        }
    }
    return best;
}
} // namespace naval_ops

bool naval_rules::IsLosingBattle(bool naval, int hours, std::int64_t own, std::int64_t enemy)
{
    if (naval && hours < NAVAL_BATTLE_SETTLING_HOURS)
        return false;
    // Raising both to 1 avoids a division by zero. Two sides of 0 then give 1000 / 2 = 500, which
    // is not losing; 400 against 600 gives 400, which is.
    own = std::max<std::int64_t>(own, 1);
    enemy = std::max<std::int64_t>(enemy, 1);
    return own * 1000 / (own + enemy) < 500;
}

std::int64_t naval_rules::RaidWeight(std::int64_t needed, std::int64_t index, std::int64_t length)
{
    // Weight grows towards both ends of the route. With 3 transports needed and a length of 9 the
    // middle is 4: index 1 gives 9, index 4 gives 0 and index 7 gives 9.
    return needed * std::llabs(index - length / 2);
}

bool naval_rules::MayRaidIn(int provinceId)
{
    // Both bounds belong to the closed range, so a raid is allowed only strictly outside it.
    return provinceId < NAVAL_RULES.m_FirstNoRaidProvince || provinceId > NAVAL_RULES.m_LastNoRaidProvince;
}

bool naval_rules::IsPortFull(std::int64_t ships, std::int64_t baseSizeRaw)
{
    // Two ships above the size are tolerated: at a base of size 10 the port is not full with 12
    // ships, but is with 13.
    return ships > baseSizeRaw / 1000 + 2;
}

bool CAIUnit::PlanNavalOperations(bool full)
{
    const CCountry* country = GetCountry();
    // The unit is tested because the constructor of the pass reads its plan at once.
    if (country == nullptr || GetUnit() == nullptr)
        return false;
    return naval_ops::CNavalPass(*this, *country, full).Run();
}

bool CAIUnit::IsBalticClosed(const CProvince& province) const
{
    const CCountry* country = GetCountry();
    // A country played by a human is not held to this rule, so its raids, patrols and
    // interceptions may enter.
    if (country == nullptr || GetCountryGameState().IsHuman(country->GetTag().GetIndex()))
        return false;
    const CCountryTag& guard = GetRuleTag(NAVAL_RULES.m_BalticGuard);
    // Factions are compared by address, so the countries must share the same faction object. The
    // rule applies only while the guard belongs to this country's own valid faction.
    const CFaction& faction = country->GetFaction();
    if (!guard.IsValid() || guard.GetCountry() == nullptr || !faction.IsValid() ||
        &guard.GetCountry()->GetFaction() != &faction)
        return false;
    const CProvince* blocker = CUnit::FindProvince(CDefines::GetInstance().Get(NAVAL_RULES.m_BalticBlocker));
    if (blocker == nullptr || !blocker->GetController().IsValid())
        return false;
    const CCountry* holder = blocker->GetController().GetCountry();
    // The sea stays open when an existing major country of the same faction controls the blocking
    // province. In any other hands, provided the controller is valid, the region test below
    // decides.
    if (holder != nullptr && holder->Exists() && &holder->GetFaction() == &faction && holder->IsMajor())
        return false;
    for (const CList<CRegion*>::CNode* node = province.GetRegions().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr &&
            node->GetValue()->GetKey() == NAVAL_RULES.m_BalticRegion)
            return true;
    return false;
}
