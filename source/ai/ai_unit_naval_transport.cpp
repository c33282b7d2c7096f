// The agent's transport steps for its overseas operations: armies board at
// the embarkation port, the transports there are merged and armies bound
// elsewhere put ashore, and a loaded transport sails (or waits for more
// armies, or for escorts) to the landing; a loaded enemy fleet near a war
// partner's coast asks for a full naval pass. Loads, unloads, merges and
// orders leave as commands.

#include "ai/ai_unit.h"

#include "ai/orv_ai.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace naval_transport
{
// An army this near the port (map distance over speed) is waited for.
constexpr std::int64_t WAIT_FOR_ARMY_TIME = 50;
// Far above the waiting limit, so when no fitting army gives a marching time, the nearness test in
// ShouldWaitForArmies fails by itself.
constexpr std::int64_t NO_ARMY_TIME = 100000000;
// The infrastructure factor of a strategic redeployment, in thousandths.
constexpr std::int64_t MIN_INFRASTRUCTURE = 10;
constexpr std::int64_t MAX_INFRASTRUCTURE = 1000;

bool Contains(const std::vector<CNavy*>& fleets, const CUnit* unit)
{
    return std::find(fleets.begin(), fleets.end(), unit) != fleets.end();
}

// Raw strength is in thousandths and the division drops the rest, so a raw 2999 counts as 2. The
// escort sums add these whole values.
std::int64_t StrengthValue(const CUnit& unit)
{
    return unit.GetStrength().GetRaw() / 1000;
}

// Support attacks and carrier protection count as having no order here, so a fleet on either can
// still be called as an escort.
bool HasRealOrder(const CUnit& unit)
{
    const int type = unit.GetOrder().GetType();
    return type != TOKEN_none && type != TOKEN_support_attack && type != TOKEN_carrier_protection;
}

int CarriedWeight(const CNavy& fleet)
{
    int weight = 0;
    for (const CArmy* army : fleet.GetCarriedUnits())
        weight += army->GetTransportWeight();
    return weight;
}

// The fleets in the province in its list order.
std::vector<CNavy*> FleetsIn(const CProvince& province)
{
    std::vector<CNavy*> fleets;
    // Removed nodes can still be linked in the list, so they are skipped before their value is
    // read.
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            if (CNavy* fleet = node->GetValue()->AsNavy())
                fleets.push_back(fleet);
    return fleets;
}

// The army's march to the port in hours at its speed (a strategic
// redeployment adds the redeployment speed by the infrastructure where it
// stands); false for an army that does not move.
bool TimeToPort(const CArmy& army, const CProvince& port, std::int64_t& time)
{
    const CProvince* location = army.GetLocation();
    const CMap* map = CMap::GetInstance();
    if (location == nullptr || map == nullptr)
        return false;
    // Whole speed units: a raw speed below 1000 becomes 0 here and, unless the redeployment bonus
    // lifts it, is refused below before it could divide the distance.
    std::int64_t speed = army.GetSpeed().GetRaw() / 1000;
    if (army.GetOrder().GetType() == TOKEN_strategic_redeployment)
    {
        // The clamp leaves a redeploying army at least a hundredth of the bonus on ruined ground
        // and at most the full bonus.
        const std::int64_t infrastructure =
            std::clamp<std::int64_t>(location->GetInfrastructure().GetRaw(), MIN_INFRASTRUCTURE, MAX_INFRASTRUCTURE);
        // The first division takes off the infrastructure's thousandths, the second those of the
        // raw define: a raw 24000 at infrastructure 500 adds 12. Widening to 64 bits comes before
        // the product, which keeps it from overflowing an int.
        speed += std::int64_t{CDefines::GetInstance().Get(EMilitaryDefine::STRAT_REDEP_BASE_SPEED).GetRaw()} *
                 infrastructure / 1000 / 1000;
    }
    // An army that cannot move gives no time, so no transport waits for it.
    if (speed <= 0)
        return false;
    // The division rounds down, so at speed 10 a distance of 509 gives 50 and is still waited for,
    // while 510 gives 51 and is not.
    time = map->GetDistance(location->GetProvinceID(), port.GetProvinceID()) / speed;
    return true;
}

// What the armies bound for one landing tell a loaded transport.
struct SBoundArmies
{
    // Both counts are in subunits, not armies. The first includes those aboard, so the two are
    // equal once everything bound for the landing has boarded.
    int m_SubUnits = 0;
    int m_Aboard = 0;
    bool m_OneFits = false;
    bool m_HeadquartersWaiting = false;
    std::int64_t m_NearestTime = NO_ARMY_TIME;
};

// One decision for one loaded transport. It only borrows the agent, country, fleet and provinces
// by reference, so it must not outlive the call that builds it.
class CDispatch
{
public:
    CDispatch(CAIUnit& agent, const CCountry& country, CNavy& transport, CProvince& embark, CProvince& debark)
        : m_Agent(agent), m_Country(country), m_Transport(transport), m_Embark(embark), m_Debark(debark)
    {
    }

    bool Run();

private:
    int FreeCapacity() const;
    SBoundArmies CountBoundArmies(int capacity) const;
    bool ShouldWaitForArmies(const SBoundArmies& bound, int capacity, bool mayEnter) const;
    int CountryCapability() const;
    CProvince* FindAlternativeLanding(const SBoundArmies& bound) const;
    bool GatherEscorts();
    CNavy* FindEscort(const std::vector<CNavy*>& taken) const;
    void Sail(int order, CProvince& landing);

    CAIUnit& m_Agent;
    const CCountry& m_Country;
    CNavy& m_Transport;
    CProvince& m_Embark;
    CProvince& m_Debark;
};

// True means a sailing order went out. False means the transport stays put this time, either for
// armies, for escorts just called, or because the plan's naval stance is 0. Waiting for armies is
// settled first, so no escort is called for a transport that is still loading.
bool CDispatch::Run()
{
    const int capacity = FreeCapacity();
    const SBoundArmies bound = CountBoundArmies(capacity);
    const bool mayEnter = m_Transport.CanEnter(m_Debark);
    if (bound.m_Aboard < bound.m_SubUnits && ShouldWaitForArmies(bound, capacity, mayEnter))
        return false;
    if (mayEnter)
    {
        // The fallback landing is tried only when the planned province can be entered without a
        // fight; it lies in enemy land, so the order turns from a transport into an invasion.
        if (CProvince* landing = FindAlternativeLanding(bound))
        {
            Sail(TOKEN_invasion, *landing);
            return true;
        }
        Sail(TOKEN_transport, m_Debark);
        return true;
    }
    // The order of the two tests matters: GatherEscorts issues orders as it runs, and a stance of
    // 0 stops before it, leaving the other fleets alone.
    if (m_Agent.GetUnit()->GetPlan().GetNavalStance() == 0 || GatherEscorts())
        return false;
    Sail(TOKEN_invasion, m_Debark);
    return true;
}

int CDispatch::FreeCapacity() const
{
    // Only this transport's load is taken off; the agent's other transport fleets add their whole
    // capability. A capability of 20 with 6 aboard, beside a second fleet of 10, gives 24.
    int capacity = m_Transport.GetTransportCapability() - CarriedWeight(m_Transport);
    for (const CNavy* fleet : m_Agent.m_TransportFleets)
        if (fleet != &m_Transport)
            capacity += fleet->GetTransportCapability();
    return capacity;
}

SBoundArmies CDispatch::CountBoundArmies(int capacity) const
{
    SBoundArmies bound;
    const COwnerArea& embarkArea = m_Embark.GetOwnerArea();
    for (const CArmy* army : m_Agent.m_Armies)
    {
        // An army counts when it is bound for this landing and its position lies in the
        // embarkation port's area, not necessarily in the port itself. Areas are compared by
        // address, as the same area is the same object.
        const CProvince* position = CAIUnit::GetPosition(*army);
        if (army->GetTargetProvince() != m_Debark.GetProvinceID() || position == nullptr ||
            &position->GetOwnerArea() != &embarkArea)
            continue;
        const int subUnits = static_cast<int>(army->GetSubUnits().size());
        // Added before the weight test, so an army too heavy to board still keeps the aboard count
        // below the total and makes Run ask whether to wait.
        bound.m_SubUnits += subUnits;
        if (army->IsCarried())
        {
            bound.m_Aboard += subUnits;
            continue;
        }
        // Carried armies have already been skipped, so this marks only an army with units below it
        // that is still ashore.
        if (!army->GetChildren().empty())
            bound.m_HeadquartersWaiting = true;
        // Each army is measured alone against the full free capacity; the weights of several
        // waiting armies are not added up.
        if (army->GetTransportWeight() > capacity)
            continue;
        bound.m_OneFits = true;
        if (std::int64_t time = 0; TimeToPort(*army, m_Embark, time))
            bound.m_NearestTime = std::min(bound.m_NearestTime, time);
    }
    return bound;
}

bool CDispatch::ShouldWaitForArmies(const SBoundArmies& bound, int capacity, bool mayEnter) const
{
    // When some army still fits, an invasion waits however far off it is, while a landing that can
    // be entered waits only for one within the time limit.
    if (bound.m_OneFits)
        return !mayEnter || bound.m_NearestTime <= WAIT_FOR_ARMY_TIME;
    // Nothing more fits: an invasion still waits while the agent's free capacity is below what the
    // whole country could carry, say 12 against 30. At 30 or more it goes on to the escort step.
    return !mayEnter && capacity < CountryCapability();
}

int CDispatch::CountryCapability() const
{
    int total = 0;
    for (const std::unique_ptr<CUnit>& unit : m_Country.GetUnits().GetUnits())
        total += unit->GetTransportCapability();
    return total;
}

// A landing beside an enemy-bordering area already fuller than it holds:
// the controller's choice of an enemy port in a neighbouring area.
CProvince* CDispatch::FindAlternativeLanding(const SBoundArmies& bound) const
{
    const COwnerArea& area = m_Debark.GetOwnerArea();
    // A headquarters still ashore keeps the planned landing, so the transport does not go
    // elsewhere than the units that follow.
    if (!area.IsValid() || !area.BordersEnemy() || bound.m_HeadquartersWaiting)
        return nullptr;
    int power = 0;
    // The power is an output the call requires and is not used here. An area exactly at its
    // capacity still takes the landing.
    if (m_Agent.CountDivisionsAround(area, power, false) <= m_Agent.GetAreaCapacity(area))
        return nullptr;
    // The first enemy neighbour for which the controller finds a port wins, in link order; one
    // without a port is passed over. With none, Run keeps the planned landing.
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
        if (link.m_Area != nullptr && link.m_Area->IsValid() && m_Country.IsEnemy(link.m_Area->GetOwnerTag()))
            if (CProvince* landing = m_Agent.GetAI().ChooseLandingProvince(*link.m_Area, nullptr))
                return landing;
    return nullptr;
}

// True when escorts were called this time: the transport waits for them.
bool CDispatch::GatherEscorts()
{
    const float enemy = m_Agent.m_EnemyNavalStrength;
    // A transport with at least half the enemy's strength sails alone: against 30, a strength of
    // 15 is enough. An enemy strength of zero or less calls nobody either.
    if (enemy <= 0.0F || 2.0F * static_cast<float>(StrengthValue(m_Transport)) >= enemy)
        return false;
    float escort = static_cast<float>(StrengthValue(m_Transport));
    // Fleets already under orders to join this transport count at full strength, so a repeated
    // pass calls only for what is still lacking.
    for (const CNavy* fleet : m_Agent.m_Navies)
        if (fleet->GetOrder().GetType() == TOKEN_join_fleet && fleet->GetOrder().GetTargetUnit() == &m_Transport)
            escort += static_cast<float>(StrengthValue(*fleet));
    // Fleets picked in this pass are remembered here, so the search cannot return the same one
    // twice whatever its order shows by then.
    std::vector<CNavy*> taken;
    const COrvDate today = CCurrentGameState::Get().GetDate();
    const int location = m_Transport.GetLocation()->GetProvinceID();
    // With an enemy of 40, a transport of 10 and 12 already joining, the sum starts at 22; one
    // more fleet of 20 brings it to 42 and ends the loop. It also ends when no fleet qualifies,
    // keeping those called so far.
    while (escort < enemy)
    {
        CNavy* fleet = FindEscort(taken);
        if (fleet == nullptr)
            break;
        taken.push_back(fleet);
        m_Agent.GetAI().IssueUnitOrder(TOKEN_join_fleet, *fleet, location, {location}, today, today,
                                       m_Transport.GetId());
        escort += static_cast<float>(StrengthValue(*fleet));
    }
    // An empty list means that those already joining suffice or that no fleet qualifies; in both
    // cases Run lets the transport sail.
    return !taken.empty();
}

bool IsEscortType(const CSubUnit& ship)
{
    const CSubUnitDefinition& type = ship.GetType();
    return type.GetName() != "transport_ship" && type.GetName() != "submarine";
}

int CountHeavyShips(const CUnit& fleet)
{
    int heavy = 0;
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    {
        const std::string& name = ship->GetType().GetName();
        if (name == "battleship" || name == "battlecruiser" || name == "carrier")
            ++heavy;
    }
    return heavy;
}

int CountCarrierAir(const CUnit& fleet)
{
    int air = 0;
    for (const CUnit* child : fleet.GetChildren())
        if (child->IsAir())
            ++air;
    return air;
}

// The nearest sound fleet free for the task, closer still with carrier air
// and heavy ships.
CNavy* CDispatch::FindEscort(const std::vector<CNavy*>& taken) const
{
    CNavy* best = nullptr;
    double bestScore = 0.0;
    for (CNavy* fleet : m_Agent.m_Navies)
    {
        const int order = fleet->GetOrder().GetType();
        // Convoy escorts and patrols may be pulled off their task, other real orders may not. Both
        // ratios must be at least half. The test for an empty fleet is needed because all_of holds
        // for an empty range, and one transport or submarine rules a fleet out.
        if (fleet == &m_Transport || Contains(taken, fleet) || fleet->GetLocation() == nullptr ||
            (HasRealOrder(*fleet) && order != TOKEN_convoy_escort && order != TOKEN_patrol) ||
            fleet->GetStrengthRatio().GetRaw() < 500 || fleet->GetOrganisationRatio().GetRaw() < 500 ||
            fleet->GetSubUnits().empty() ||
            !std::all_of(fleet->GetSubUnits().begin(), fleet->GetSubUnits().end(),
                         [](const std::unique_ptr<CSubUnit>& ship) { return IsEscortType(*ship); }))
            continue;
        double score = static_cast<double>(
            fleet->GetLocation()->GetNavalDistance(m_Transport.GetLocation()->GetProvinceID()).GetRaw() / 1000);
        // Lower scores win. A fleet 120 away with one air unit and three heavy ships scores 120 /
        // 2 / 4 = 15 and beats a plain fleet 20 away.
        if (const int air = CountCarrierAir(*fleet); air > 0)
            score /= 1.0 + air;
        score /= 1.0 + CountHeavyShips(*fleet);
        // The strict comparison leaves a tie with the fleet that comes first in the agent's list.
        if (best == nullptr || score < bestScore)
        {
            bestScore = score;
            best = fleet;
        }
    }
    return best;
}

void CDispatch::Sail(int order, CProvince& landing)
{
    // The landing is noted once in the agent's invasion targets, however many transports are sent
    // there.
    if (order == TOKEN_invasion &&
        std::find(m_Agent.m_InvasionTargets.begin(), m_Agent.m_InvasionTargets.end(), &landing) ==
            m_Agent.m_InvasionTargets.end())
        m_Agent.m_InvasionTargets.push_back(&landing);
    m_Agent.GetAI().OrderUnit(landing.GetProvinceID(), order, m_Transport);
}

// The plan's embarkation and landing provinces, when both are set.
bool FindLanding(const CUnit* unit, CProvince*& embark, CProvince*& debark)
{
    if (unit == nullptr)
        return false;
    const CUnitPlan& plan = unit->GetPlan();
    // Province numbers below 1 stand for an unset plan entry. The outputs may be only partly
    // filled on failure, so callers use them only after true.
    if (plan.GetEmbark() < 1 || plan.GetDebark() < 1)
        return false;
    embark = CUnit::FindProvince(plan.GetEmbark());
    debark = CUnit::FindProvince(plan.GetDebark());
    return embark != nullptr && debark != nullptr;
}
} // namespace naval_transport

void CAIUnit::CheckNavalThreat(const CNavy& fleet)
{
    const CCountry* country = GetCountry();
    // A moving fleet is judged by the last province of its path, a resting one by where it stands.
    CProvince* watched = fleet.HasPath() ? CUnit::FindProvince(fleet.GetPath().back()) : fleet.GetLocation();
    if (country == nullptr || GetUnit() == nullptr || watched == nullptr || watched->GetTemplate() == nullptr)
        return;
    for (const SAdjacency& link : watched->GetTemplate()->GetAdjacencies())
    {
        if (link.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        const CProvince* neighbour = CUnit::FindProvince(link.m_Neighbour);
        const CProvinceTemplate* definition = neighbour != nullptr ? neighbour->GetTemplate() : nullptr;
        // The country's own coast counts with its war partners'.
        const CCountryTag& holder = neighbour != nullptr ? neighbour->GetController() : CCountryTag();
        if (definition != nullptr && definition->IsLand() && definition->IsInPlay() &&
            (holder == country->GetTag() || country->IsWarPartnerOf(holder)))
        {
            // One threatened coast is enough. Only the flag is raised here; no order is given.
            m_NavalReplan = true;
            return;
        }
    }
}

bool CAIUnit::LoadArmyOnTransport(CArmy& army)
{
    CProvince* embark = nullptr;
    CProvince* debark = nullptr;
    // FindLanding must run before the location is compared, as it fills in the port; an army
    // elsewhere, even in the same area, is not loaded.
    if (army.IsCarried() || !naval_transport::FindLanding(GetUnit(), embark, debark) || army.GetLocation() != embark)
        return false;
    for (CNavy* fleet : naval_transport::FleetsIn(*embark))
    {
        // Beside those aboard, the armies sent aboard this day whose loads
        // have not run yet.
        if (FindCommandingAgent(*fleet) != this || !fleet->CanLoadArmy(army, fleet->GetAILoadWeight()) ||
            !naval_transport::Contains(m_TransportFleets, fleet))
            continue;
        PostCommand(std::make_unique<CLoadArmyCommand>(army, *fleet));
        fleet->SetAILoadAssigned(true);
        // The weight is booked at once, so the next army tried on this fleet is tested with this
        // one included.
        fleet->AddAILoadWeight(army.GetTransportWeight());
        return true;
    }
    return false;
}

bool CAIUnit::DispatchTransport(CNavy& transport)
{
    const CCountry* country = GetCountry();
    CProvince* embark = nullptr;
    CProvince* debark = nullptr;
    // The location test matters further on: the escort search reads the transport's province
    // without checking it again.
    if (country == nullptr || transport.GetCarriedUnits().empty() || transport.GetLocation() == nullptr ||
        !naval_transport::FindLanding(GetUnit(), embark, debark))
        return false;
    return naval_transport::CDispatch(*this, *country, transport, *embark, *debark).Run();
}

// True only when a merge was posted. Unloads may have been posted even when it returns false.
bool CAIUnit::PrepareEmbarkation()
{
    const CCountry* country = GetCountry();
    CProvince* embark = nullptr;
    CProvince* debark = nullptr;
    if (country == nullptr || !naval_transport::FindLanding(GetUnit(), embark, debark))
        return false;
    std::vector<CUnit*> transports;
    std::vector<const CUnit*> checked;
    for (CNavy* fleet : naval_transport::FleetsIn(*embark))
    {
        if (!naval_transport::Contains(m_TransportFleets, fleet))
            continue;
        transports.push_back(fleet);
        checked.push_back(fleet);
        // Armies whose target is not the plan's landing are put ashore, so they are not carried to
        // the wrong coast.
        for (CArmy* army : fleet->GetCarriedUnits())
            if (army->GetTargetProvince() != debark->GetProvinceID())
                PostCommand(std::make_unique<CUnloadArmyCommand>(*army));
    }
    // A merge needs at least two of the agent's transport fleets in the port, and the country must
    // allow it for the whole group; otherwise none are merged.
    if (transports.size() < 2 || !country->CanMergeUnits(checked))
        return false;
    PostCommand(std::make_unique<CMergeCommand>(transports));
    return true;
}
