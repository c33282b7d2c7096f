// Forces moved between the root military agents of a country: divisions
// from agents that have enough to agents that lack force, free transport
// fleets to agents that need sea transport, bombers and airborne forces to
// the headquarters that want them, and fleets to the agents with convoys to
// raid and enemy fleets to hunt.
//
// An agent's front flag is its faces-hostile flag, its re-plan flag the
// request to plan its theatre again. Every move is a detach (when the unit
// has a parent) and an attach to the receiving agent's unit, posted through
// the running call; the agents' own counts change at once, and no unit moves
// twice in one call.

#include "ai/orv_ai.h"

#include "ai/ai_unit.h"
#include "country/country.h"
#include "map/province.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace force_transfers
{
constexpr int NOT_OFFENSIVE_NEED_PENALTY = 1000;
// Map distance units per point of a transport fleet's score.
constexpr std::int64_t FLEET_DISTANCE_UNIT = 1000LL * 400LL;
constexpr float FLEET_NEARNESS = 10.0F;
constexpr int NO_TOP_AGENT_CONVOYS = -10000;
constexpr float NO_FLEET_SCORE = -10000.0F;
constexpr float MIN_STEALING_PRIORITY = 1.0F;
constexpr std::int64_t NO_COMMANDER_WANT = -1000;

struct SMargins
{
    float m_Lead;
    float m_Keep;
};

// The units moved in one call.
class CMoveLog
{
public:
    bool Has(const CUnit& unit) const { return std::find(m_Moved.begin(), m_Moved.end(), &unit) != m_Moved.end(); }
    void Add(const CUnit& unit) { m_Moved.push_back(&unit); }

private:
    std::vector<const CUnit*> m_Moved;
};

std::vector<CAIUnit*> RootUnitAgents(const CList<CAIAgent*>& agents)
{
    std::vector<CAIUnit*> roots;
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr && node->GetValue()->GetParent() == nullptr)
            if (auto* root = dynamic_cast<CAIUnit*>(node->GetValue()); root != nullptr && root->GetUnit() != nullptr)
                roots.push_back(root);
    return roots;
}

// The agent of the topmost unit up the chain that has one.
CAIAgent* FindTopAgent(const CUnit& unit)
{
    CAIAgent* top = nullptr;
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (up->GetAIAgent() != nullptr)
            top = up->GetAIAgent();
    return top;
}

CAIUnit* AsUnitAgent(CAIAgent* agent)
{
    return agent != nullptr && agent->IsUnitAgent() ? static_cast<CAIUnit*>(agent) : nullptr;
}

void MarkReplan(CAIAgent* agent)
{
    if (CAIUnit* unitAgent = AsUnitAgent(agent))
        unitAgent->m_ReplanTheatre = true;
}

// Detaches the unit when it has a parent and attaches it to the receiver's
// unit; false when it may not move (moved already, the receiver's own unit
// or one above it, or there already).
bool MoveUnitTo(CUnit& unit, CAIUnit& receiver, CAIAgent* giver, CMoveLog& log)
{
    CUnit* target = receiver.GetUnit();
    if (target == nullptr || &unit == target || unit.IsDescendant(*target) || unit.GetParent() == target ||
        log.Has(unit))
        return false;
    if (unit.GetParent() != nullptr)
        receiver.PostCommand(std::make_unique<CDetachUnitCommand>(unit));
    receiver.PostCommand(std::make_unique<CAttachUnitCommand>(unit, *target));
    log.Add(unit);
    receiver.m_ReplanTheatre = true;
    MarkReplan(giver);
    return true;
}

float Ratio(int present, int wanted)
{
    return wanted < 1 ? 1.0F : static_cast<float>(present) / static_cast<float>(wanted);
}

SMargins GetMargins(const CAIUnit& receiver, const CAIUnit& donor)
{
    if (!receiver.m_Offensive)
        return {0.40F, 0.15F};
    if (donor.m_Offensive)
        return {0.35F, 0.125F};
    return {0.30F, 0.10F};
}

// How many divisions the donor can give before its fill ratio no longer
// leads the receiver's by the keep margin.
int CountByRatios(int wanted, int present, int donorWanted, int donorPresent, const SMargins& margins)
{
    const float own = Ratio(present, wanted);
    float donorRatio = Ratio(donorPresent, donorWanted);
    int count = 0;
    if (!(donorRatio - margins.m_Lead > own && own < donorRatio - margins.m_Keep))
        return 0;
    while (count < wanted - present)
    {
        if (donorWanted > 0)
            donorRatio = static_cast<float>(donorPresent - count - 1) / static_cast<float>(donorWanted);
        if (!(donorRatio - margins.m_Keep > Ratio(present + count, wanted)))
            break;
        ++count;
    }
    return count;
}

bool IsHoldingFront(const CAIUnit& donor)
{
    return donor.m_FacesHostile && donor.GetUnit() != nullptr &&
           donor.GetUnit()->GetPlan().GetStance() <= STANCE_DEFEND;
}

int ObjectiveShare(const CAIUnit& agent)
{
    const std::int64_t objectives = static_cast<std::int64_t>(agent.GetUnit()->GetPlan().GetObjectives().size());
    return static_cast<int>(std::min<std::int64_t>(2 * objectives / 3, INT32_MAX));
}

int GetRequest(const CAIUnit* agent, int type)
{
    if (agent == nullptr || type < 0 || type >= static_cast<int>(agent->m_SubUnitRequests.size()))
        return 0;
    return agent->m_SubUnitRequests[static_cast<std::size_t>(type)];
}

void AddRequest(CAIUnit* agent, int type, int count)
{
    if (agent == nullptr || type < 0)
        return;
    std::vector<int>& requests = agent->m_SubUnitRequests;
    if (type >= static_cast<int>(requests.size()))
        requests.resize(static_cast<std::size_t>(type) + 1, 0);
    requests[static_cast<std::size_t>(type)] += count;
}

// The five types the division transfers look at, in order.
constexpr std::array<ESubUnitSlot, 5> TRANSFER_TYPES = {SLOT_TACTICAL_BOMBER, SLOT_STRATEGIC_BOMBER,
                                                        SLOT_NAVAL_BOMBER, SLOT_TRANSPORT_PLANE,
                                                        SLOT_PARATROOPER_BRIGADE};

struct STypeCount
{
    int m_Type = -1;
    int m_Count = 0;
};

std::array<STypeCount, TRANSFER_TYPES.size()> CountTransferTypes(const CUnit& unit)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    std::array<STypeCount, TRANSFER_TYPES.size()> counts;
    for (std::size_t i = 0; i < TRANSFER_TYPES.size(); ++i)
    {
        const CSubUnitDefinition& type = database.GetSlot(TRANSFER_TYPES[i]);
        if (!type.IsValid())
            continue;
        counts[i].m_Type = type.GetIndex();
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            if (subUnit->GetType().GetIndex() == type.GetIndex())
                ++counts[i].m_Count;
    }
    return counts;
}

constexpr std::size_t TACTICAL_BOMBERS = 0;
constexpr std::size_t TRANSPORT_PLANES = 3;
constexpr std::size_t PARATROOPERS = 4;

using CTransferCounts = std::array<STypeCount, TRANSFER_TYPES.size()>;

void BookTransfer(CAIUnit& receiver, CAIUnit* giver, const CTransferCounts& counts)
{
    for (const STypeCount& count : counts)
    {
        AddRequest(&receiver, count.m_Type, count.m_Count);
        AddRequest(giver, count.m_Type, -count.m_Count);
    }
}

// Whether the receiver's wants (less what it got today) outweigh by more
// than 1 what the unit's commander keeps of its own wants, or the unit's
// tactical bombers would serve an offensive its commander does not have.
// Without a commander every want counts -1,000.
bool WantsUnit(const CAIUnit& receiver, const CAIUnit* giver, const CTransferCounts& counts, std::size_t types)
{
    const std::vector<int>* wants = receiver.GetWantedSubUnits();
    const std::vector<int>* others = giver != nullptr ? giver->GetWantedSubUnits() : nullptr;
    if (wants == nullptr || wants->size() != types ||
        (giver != nullptr && (others == nullptr || others->size() != types)))
        return false;
    std::int64_t gain = 0;
    for (const STypeCount& count : counts)
    {
        if (count.m_Count <= 0)
            continue;
        const auto type = static_cast<std::size_t>(count.m_Type);
        const std::int64_t other = others != nullptr ? (*others)[type] : NO_COMMANDER_WANT;
        gain += std::int64_t{(*wants)[type]} - GetRequest(&receiver, count.m_Type) - count.m_Count -
                (count.m_Count + other - GetRequest(giver, count.m_Type));
    }
    return gain > 1 ||
           (counts[TACTICAL_BOMBERS].m_Count > 0 && receiver.m_Offensive && (giver == nullptr || !giver->m_Offensive));
}

// The ships of a fleet by kind; transports are not counted.
struct SShipCounts
{
    int m_Carriers = 0;
    int m_Submarines = 0;
    int m_Capitals = 0;
    int m_Others = 0;

    int Total() const { return m_Carriers + m_Submarines + m_Capitals + m_Others; }
};

SShipCounts CountShips(const CUnit& fleet)
{
    SShipCounts counts;
    for (const std::unique_ptr<CSubUnit>& subUnit : fleet.GetSubUnits())
    {
        const CSubUnitDefinition& type = subUnit->GetType();
        if (type.IsCarrier())
            ++counts.m_Carriers;
        else if (type.IsSub())
            ++counts.m_Submarines;
        else if (type.IsCapital())
            ++counts.m_Capitals;
        else if (!type.IsTransport())
            ++counts.m_Others;
    }
    return counts;
}

struct SFleet
{
    CUnit* m_Unit;
    int m_Ships;
};

struct SRootFleets
{
    CAIUnit* m_Agent;
    int m_Booked = 0;
    int m_Ships = 0;
    int m_Weight = 0;
};

SRootFleets* FindRoot(std::vector<SRootFleets>& roots, const CAIAgent* agent)
{
    for (SRootFleets& root : roots)
        if (root.m_Agent == agent)
            return &root;
    return nullptr;
}

// Moves the unit to the receiver and books it in both present forces.
void GiveUnit(CUnit& unit, CAIUnit& receiver, CAIUnit& donor, CMoveLog& log)
{
    if (!MoveUnitTo(unit, receiver, &donor, log))
        return;
    const int divisions = CAIUnit::CountDivisions(unit);
    receiver.m_PresentForce += divisions;
    donor.m_PresentForce -= divisions;
}

// What one donor gives one receiver of the division balancing.
void BalanceFrom(CAIUnit& receiver, CAIUnit& donor, bool sameTheatre, const CTheatre* theatre,
                 std::vector<CUnit*>& units, CMoveLog& log)
{
    if (!receiver.m_Offensive && IsHoldingFront(donor))
        return;
    const int wanted = receiver.m_WantedForce;
    if (3 * std::int64_t{wanted} - receiver.m_PresentForce <= 0)
        return;
    if (!receiver.m_Offensive && receiver.m_FacesHostile != donor.m_FacesHostile &&
        receiver.m_PresentForce >= ObjectiveShare(receiver))
        return;
    if (sameTheatre && receiver.m_Offensive && !donor.m_Offensive && donor.m_WantedForce < wanted)
    {
        donor.CollectMobileDivisions(units);
        for (CUnit* unit : units)
            GiveUnit(*unit, receiver, donor, log);
    }
    const int present = receiver.m_PresentForce;
    const int donorWanted = donor.m_WantedForce;
    const int donorPresent = donor.m_PresentForce;
    std::int64_t extra = 0;
    if (receiver.m_Offensive && sameTheatre)
    {
        extra = std::int64_t{donorPresent} - donorWanted;
        if (donor.m_Offensive)
            extra = 2 * std::int64_t{donorWanted} < donorPresent ? extra / 2 : 0;
    }
    const bool wholeUnits = receiver.m_Offensive && sameTheatre && !donor.m_Offensive;
    const int byRatios = CountByRatios(wanted, present, donorWanted, donorPresent, GetMargins(receiver, donor));
    const std::int64_t count =
        std::min<std::int64_t>(3 * std::int64_t{wanted} - present, std::max<std::int64_t>(byRatios, extra));
    if (count <= 0)
        return;
    const std::int64_t rest = std::int64_t{donorPresent} - count - extra;
    const float keep =
        rest > 0 ? 1.0F - std::min(1.0F, static_cast<float>(count) / static_cast<float>(rest)) : 1.0F;
    const int asked = static_cast<int>(std::min<std::int64_t>(count, INT32_MAX));
    donor.SelectDivisionsToGive(units, asked, asked, wholeUnits, theatre, keep);
    for (CUnit* unit : units)
        GiveUnit(*unit, receiver, donor, log);
}

// The best free transport fleet for the agent: not on its way, not its own,
// and not serving another agent's transport need unless the agent's own
// priority outweighs what it gathered; the nearer and the larger the better.
CUnit* FindTransportFleet(const COwnedUnits& units, const CAIUnit& agent, std::int64_t gathered, const CMoveLog& log)
{
    const CProvince* destination = agent.GetUnit()->GetLocation();
    const float priority = agent.GetTransportPriority();
    const bool mayTakeServing = priority >= MIN_STEALING_PRIORITY && priority > static_cast<float>(gathered);
    CUnit* best = nullptr;
    float bestScore = 0.0F;
    for (const std::unique_ptr<CUnit>& owned : units.GetUnits())
    {
        CUnit& fleet = *owned;
        if (!fleet.IsNaval() || fleet.GetOwner() != agent.GetCountryTag() || fleet.GetAIAgent() != nullptr ||
            log.Has(fleet) || IsUnitBusy(fleet))
            continue;
        const int capacity = fleet.GetTransportCapability();
        if (capacity <= 0 || CAIUnit::FindCommandingAgent(fleet) == &agent)
            continue;
        const CAIUnit* top = AsUnitAgent(FindTopAgent(fleet));
        if (top != nullptr && top->m_TransportWeightNeeded > 0 && !mayTakeServing)
            continue;
        float far = FLEET_NEARNESS;
        if (fleet.GetLocation() != nullptr && destination != nullptr)
        {
            const std::int64_t distance = fleet.GetLocation()->GetNavalDistance(destination->GetProvinceID()).GetRaw();
            far = std::min(FLEET_NEARNESS, static_cast<float>(distance) / static_cast<float>(FLEET_DISTANCE_UNIT));
        }
        const float score = FLEET_NEARNESS - far + static_cast<float>(capacity);
        if (score > bestScore)
        {
            best = &fleet;
            bestScore = score;
        }
    }
    return best;
}

// Each submarine fleet to the root agent with the most convoys to raid that
// no submarines cover yet, when that beats its own top agent's by more than
// the fleet's ships.
void SendSubmarines(std::vector<SRootFleets>& roots, const std::vector<SFleet>& fleets, CMoveLog& log)
{
    for (const SFleet& fleet : fleets)
    {
        CAIAgent* top = FindTopAgent(*fleet.m_Unit);
        SRootFleets* from = FindRoot(roots, top);
        const std::int64_t fromUncovered =
            from != nullptr ? std::int64_t{from->m_Agent->m_ConvoyCount} - from->m_Booked : NO_TOP_AGENT_CONVOYS;
        SRootFleets* best = nullptr;
        std::int64_t bestScore = 0;
        for (SRootFleets& root : roots)
        {
            if (root.m_Agent->m_ConvoyCount <= 0)
                continue;
            const std::int64_t score =
                std::int64_t{root.m_Agent->m_ConvoyCount} - root.m_Booked - fromUncovered - fleet.m_Ships;
            if (score > bestScore)
            {
                best = &root;
                bestScore = score;
            }
        }
        if (best == nullptr || best->m_Agent == CAIUnit::FindCommandingAgent(*fleet.m_Unit) || best->m_Agent == top ||
            !MoveUnitTo(*fleet.m_Unit, *best->m_Agent, top, log))
            continue;
        best->m_Booked += fleet.m_Ships;
        best->m_Ships += fleet.m_Ships;
        if (from != nullptr)
        {
            from->m_Booked -= fleet.m_Ships;
            from->m_Ships -= fleet.m_Ships;
        }
    }
}

// Each surface fleet to the root agent whose share of the enemy fleets to
// hunt most exceeds its share of the ships; nothing moves while no agent
// hunts or no ship is counted.
void SpreadSurfaceFleets(std::vector<SRootFleets>& roots, const std::vector<SFleet>& fleets, CMoveLog& log)
{
    std::int64_t weights = 0;
    std::int64_t ships = 0;
    for (const SRootFleets& root : roots)
    {
        weights += root.m_Weight;
        ships += root.m_Ships;
    }
    if (weights <= 0 || ships <= 0)
        return;
    for (const SFleet& fleet : fleets)
    {
        if (fleet.m_Ships <= 0)
            continue;
        CAIAgent* top = FindTopAgent(*fleet.m_Unit);
        SRootFleets* best = nullptr;
        float bestExcess = NO_FLEET_SCORE;
        for (SRootFleets& root : roots)
        {
            const int withFleet = root.m_Agent == top ? root.m_Ships - fleet.m_Ships : root.m_Ships + fleet.m_Ships;
            const float share = static_cast<float>(withFleet) / static_cast<float>(ships);
            const float excess = static_cast<float>(root.m_Weight) / static_cast<float>(weights) - share;
            if (excess > bestExcess)
            {
                best = &root;
                bestExcess = excess;
            }
        }
        if (best == nullptr || best->m_Agent == top || !MoveUnitTo(*fleet.m_Unit, *best->m_Agent, top, log))
            continue;
        best->m_Ships += fleet.m_Ships;
        if (SRootFleets* from = FindRoot(roots, top))
            from->m_Ships -= fleet.m_Ships;
    }
}
} // namespace force_transfers

using namespace force_transfers;

void COrvAI::BalanceDivisions()
{
    for (CAIUnit* agent : RootUnitAgents(m_UnitAgents))
        if (FindAgentTheatre(*agent) != nullptr)
            agent->CountForces();
    BalanceCountedDivisions();
}

void COrvAI::BalanceCountedDivisions()
{
    CList<CAIUnit*> working;
    for (CAIUnit* agent : RootUnitAgents(m_UnitAgents))
        if (FindAgentTheatre(*agent) != nullptr)
            InsertAgentByForceNeed(working, *agent);
    CMoveLog log;
    std::vector<CAIUnit*> donors;
    std::vector<CUnit*> units;
    for (const CList<CAIUnit*>::CNode* node = working.GetHead(); node != nullptr; node = node->GetNext())
    {
        CAIUnit& receiver = *node->GetValue();
        const CTheatre* theatre = FindAgentTheatre(receiver);
        if (receiver.m_WantedForce - receiver.m_PresentForce < 0 && !receiver.m_Offensive)
            continue;
        // Donors of the receiver's theatre first, the latest found in front.
        donors.clear();
        std::size_t sameTheatre = 0;
        for (const CList<CAIUnit*>::CNode* other = working.GetHead(); other != nullptr; other = other->GetNext())
        {
            CAIUnit* donor = other->GetValue();
            if (donor == &receiver)
                continue;
            if (FindAgentTheatre(*donor) == theatre)
            {
                donors.insert(donors.begin(), donor);
                ++sameTheatre;
            }
            else
                donors.push_back(donor);
        }
        for (std::size_t i = 0; i < donors.size(); ++i)
            BalanceFrom(receiver, *donors[i], i < sameTheatre, theatre, units, log);
    }
}

void COrvAI::AssignTransportFleets()
{
    if (m_Country == nullptr)
        return;
    CMoveLog log;
    for (CAIUnit* agent : RootUnitAgents(m_UnitAgents))
    {
        const int need = agent->m_TransportWeightNeeded;
        std::int64_t gathered = 0;
        while (need > 0 && CAIUnit::GetTransportCapability(*agent) + gathered < need)
        {
            CUnit* fleet = FindTransportFleet(m_Country->GetUnits(), *agent, gathered, log);
            if (fleet == nullptr || !MoveUnitTo(*fleet, *agent, FindTopAgent(*fleet), log))
                break;
            gathered += fleet->GetTransportCapability();
        }
    }
}

void COrvAI::ClearSubUnitRequests()
{
    const std::size_t types = static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount());
    for (const CList<CAIAgent*>::CNode* node = m_UnitAgents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            if (CAIUnit* agent = AsUnitAgent(node->GetValue()))
                agent->m_SubUnitRequests.assign(types, 0);
}

void COrvAI::TransferDivisions()
{
    if (m_Country == nullptr)
        return;
    const std::size_t types = static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount());
    const CProvince* capital = m_Country->GetCapitalLocation();
    CMoveLog log;
    for (CAIUnit* receiver : RootUnitAgents(m_UnitAgents))
    {
        const bool capitalTheatre = capital != nullptr && !receiver->GetTheatreId().IsNull() &&
                                    capital->GetTheatre() == receiver->GetTheatreId();
        for (const std::unique_ptr<CUnit>& owned : m_Country->GetUnits().GetUnits())
        {
            CUnit& unit = *owned;
            if (unit.GetOwner() != m_Tag || unit.GetAIAgent() != nullptr || log.Has(unit))
                continue;
            CAIAgent* commanding = CAIUnit::FindCommandingAgent(unit);
            if (commanding == receiver || (commanding != nullptr && !commanding->IsUnitAgent()))
                continue;
            CAIUnit* giver = AsUnitAgent(commanding);
            const CTransferCounts counts = CountTransferTypes(unit);
            const bool airborne = counts[TRANSPORT_PLANES].m_Count > 0 || counts[PARATROOPERS].m_Count > 0;
            const bool wanted = (capitalTheatre && airborne) || WantsUnit(*receiver, giver, counts, types);
            if (wanted && MoveUnitTo(unit, *receiver, giver, log))
                BookTransfer(*receiver, giver, counts);
        }
    }
}

void COrvAI::ReorganiseFleets()
{
    if (m_Country == nullptr)
        return;
    // Only the agents of a theatre count ships and fleets to hunt.
    std::vector<SRootFleets> roots;
    for (CAIUnit* agent : RootUnitAgents(m_UnitAgents))
        roots.push_back(SRootFleets{agent, 0, 0,
                                    FindAgentTheatre(*agent) != nullptr ? CAIUnit::SumSubUnits(agent->m_EnemyFleets)
                                                                        : 0});
    std::vector<SFleet> submarines;
    std::vector<SFleet> surface;
    for (const std::unique_ptr<CUnit>& owned : m_Country->GetUnits().GetUnits())
    {
        CUnit& fleet = *owned;
        if (!fleet.IsNaval() || fleet.GetOwner() != m_Tag || fleet.GetAIAgent() != nullptr)
            continue;
        const SShipCounts counts = CountShips(fleet);
        SRootFleets* top = FindRoot(roots, FindTopAgent(fleet));
        if (top != nullptr && FindAgentTheatre(*top->m_Agent) != nullptr)
            top->m_Ships += counts.Total();
        if (counts.m_Submarines > 0)
        {
            submarines.push_back(SFleet{&fleet, counts.Total()});
            if (top != nullptr)
                top->m_Booked += counts.Total();
        }
        else
            surface.push_back(SFleet{&fleet, counts.Total()});
    }
    CMoveLog log;
    SendSubmarines(roots, submarines, log);
    SpreadSurfaceFleets(roots, surface, log);
}
