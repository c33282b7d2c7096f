// A military agent's free divisions shared among its front entries by weight
// and attack size, and sent there: reserve divisions first, fit front-line
// divisions when no reserve is left. A share of the divisions may not leave
// the owner area of the acting capital. Only the entry counters, the
// agent's front list and its units' front-line marks change here; every move
// leaves as a command.

#include "ai/ai_unit.h"

#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "country/country.h"
#include "institutions/goods_pool.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "orders/unit_plan.h"
#include "rules/defines.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace attack_forces
{
constexpr int CLOSED = -1000;
constexpr int LAND_BATTLE = 1;
// Small areas: a border area this small holding this few hostile regiments
// is secured once a reserve division stands in it.
constexpr int SECURED_AREA_PROVINCES = 3;
constexpr int SECURED_AREA_REGIMENTS = 4;
// An enemy area this large lifts the limit an attack into small areas has.
constexpr int LARGE_ENEMY_AREA = 5;
constexpr int MAX_FORT_CUT = 6;
constexpr float STRONG_WEIGHT = 1.0F;
constexpr float REMAINDER_FLOOR = 0.1F;
constexpr int FULL_ENTRY_KEY = 100;
constexpr int NO_KEY = 100000;
constexpr float CAP_FACTOR = 3.5F;
constexpr float MAX_SHARE = 1000000.0F;
// Below this many times its stock of supplies, a province's need lets its
// entry keep divisions over the cap.
constexpr std::int64_t SUPPLIED_NEED_FACTOR = 5;
constexpr float NO_COST = 1000000.0F;
constexpr float FAVOURED = 0.66F;
constexpr int PULL_RANGE = 80;
constexpr int NO_DISTANCE = 1000000;
constexpr double PULL_STRENGTH = 0.75;
constexpr double PULL_ORGANISATION = 0.9;
constexpr std::int32_t WINNING_ATTACK = 500;

bool Holds(const std::vector<CProvince*>& provinces, const CProvince* province)
{
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}

// A neighbour of the province across a passable border lies in the list.
bool HasNeighbourIn(const CProvince& province, const std::vector<CProvince*>& provinces)
{
    bool found = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        found = found || Holds(provinces, &neighbour);
    });
    return found;
}

bool IsNeighbour(const CProvince& province, const CProvince& other)
{
    bool found = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) { found = found || &neighbour == &other; });
    return found;
}

bool IsHostileGround(const CCountry& country, const CProvince& province)
{
    return IsHostileHolder(country, province.GetController(), &province);
}

bool IsOwnSupplySource(const CProvince& province)
{
    return province.GetSupplySource() == province.GetProvinceID();
}

CProvince* FindProvince(int id)
{
    return id > 0 ? CUnit::FindProvince(id) : nullptr;
}

// Where the unit heads: its AI destination, else the target of its order.
CProvince* GetDestination(const CUnit& unit)
{
    return FindProvince(COrvAI::GetUnitDestination(unit));
}

// Where the unit will stand: its AI destination, else where it is.
CProvince* GetPosition(const CUnit& unit)
{
    CProvince* destination = FindProvince(COrvAI::GetReadableAIDestination(unit));
    return destination != nullptr ? destination : unit.GetLocation();
}

SFrontEntry* FindEntry(const std::unordered_map<int, SFrontEntry*>& index, const CProvince* province)
{
    if (province == nullptr)
        return nullptr;
    const auto found = index.find(province->GetProvinceID());
    return found != index.end() ? found->second : nullptr;
}

template <class TVisit>
void ForEachUnitIn(const CProvince& province, TVisit visit)
{
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            visit(*node->GetValue());
}

bool IsParatrooperGrounded(const CAIUnit& agent, const CUnit& unit)
{
    return !agent.m_AirTransports.empty() && CAIUnit::GetArmyRole(unit) == CAIUnit::ROLE_PARATROOPERS;
}

bool NeedsOutnumbering(const CAIUnit& agent)
{
    return agent.GetUnit() == nullptr || agent.GetUnit()->GetLevel() != LEVEL_THEATRE;
}

void MoveTo(CAIUnit& agent, CUnit& unit, const CProvince& province)
{
    agent.GetAI().MoveUnit(&unit, province.GetProvinceID(), 0, true, true);
}

// Border provinces whose small owner area a reserve division already holds.
std::vector<CProvince*> FindSecuredBorders(const CAIUnit& agent)
{
    std::vector<CProvince*> secured;
    const CCountryTag& own = agent.GetCountryTag();
    for (CProvince* border : agent.m_BorderProvinces)
    {
        const COwnerArea& area = border->GetOwnerArea();
        if (!area.IsValid() || area.GetProvinceCount() > SECURED_AREA_PROVINCES)
            continue;
        int regiments = 0;
        for (const CProvince* province : area.GetProvinces())
            regiments += province->GetUnits().CountHostileRegiments(own);
        if (regiments > SECURED_AREA_REGIMENTS)
            continue;
        const bool held = std::any_of(agent.m_ReserveDivisions.begin(), agent.m_ReserveDivisions.end(),
                                      [&area](const CArmy* division) {
                                          const CProvince* position = GetPosition(*division);
                                          return position != nullptr && &position->GetOwnerArea() == &area;
                                      });
        if (held)
            secured.push_back(border);
    }
    return secured;
}

// An entry whose last border neighbour is a secured province has nothing
// left to attack. Each secured province sets the mark when the entry touches
// it; a border neighbour other than it clears the mark and ends its scan.
bool IsClosedBy(const CAIUnit& agent, const CProvince& province, const std::vector<CProvince*>& secured)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    if (shape == nullptr)
        return false;
    bool closed = false;
    for (const CProvince* border : secured)
        for (const SAdjacency& adjacency : shape->GetAdjacencies())
        {
            const CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            if (neighbour == nullptr)
                continue;
            if (neighbour == border)
            {
                closed = true;
                continue;
            }
            const CProvinceTemplate* other = neighbour->GetTemplate();
            if (other != nullptr && other->IsLand() && other->IsInPlay() && Holds(agent.m_BorderProvinces, neighbour))
            {
                closed = false;
                break;
            }
        }
    return closed;
}

// The entry's province is held by the country or one fighting beside it.
bool IsPartnerGround(const CCountry& country, const CProvince& province)
{
    const CCountryTag& controller = province.GetController();
    if (!controller.IsValid() || controller.IsRebel())
        return false;
    return controller == country.GetTag() || country.IsWarPartnerOf(controller);
}

struct SAllotment
{
    int m_Total = 0;
    float m_Remainder = 0.0F;
};

// The entries' shares of the free divisions by weight, each at most its
// attack size; what truncation and the attack sizes leave over is summed.
SAllotment AllotByWeight(const CAIUnit& agent, const CCountry& country,
                         std::vector<std::unique_ptr<SFrontEntry>>& entries, int free)
{
    const std::vector<CProvince*> secured = FindSecuredBorders(agent);
    SAllotment allotment;
    for (const std::unique_ptr<SFrontEntry>& entry : entries)
    {
        entry->m_Assigned = 0;
        entry->m_Present = 0;
        const CProvince& province = *entry->m_Province;
        if (!IsPartnerGround(country, province))
            continue;
        if (IsClosedBy(agent, province, secured))
        {
            entry->m_Allotted = CLOSED;
            continue;
        }
        entry->m_Needed = agent.GetAttackSize(province);
        // Without any weight there is nothing to share by.
        if (entry->m_Needed == 0 || (entry->m_Weight < STRONG_WEIGHT && agent.m_AttackWeight >= STRONG_WEIGHT) ||
            agent.m_AttackWeight <= 0.0F)
        {
            entry->m_Allotted = 0;
            continue;
        }
        const float share = static_cast<float>(free) * entry->m_Weight / agent.m_AttackWeight;
        entry->m_Allotted = static_cast<int>(std::clamp(share, 0.0F, MAX_SHARE));
        allotment.m_Remainder += share - static_cast<float>(entry->m_Allotted);
        if (entry->m_Allotted > entry->m_Needed)
        {
            allotment.m_Remainder += static_cast<float>(entry->m_Allotted - entry->m_Needed);
            entry->m_Allotted = entry->m_Needed;
        }
        allotment.m_Total += entry->m_Allotted;
    }
    return allotment;
}

bool IsOpen(const SFrontEntry& entry)
{
    return entry.m_Allotted != CLOSED;
}

// Nothing allotted: one division for every open entry, two where units
// stand in its province.
void AllotMinimum(std::vector<std::unique_ptr<SFrontEntry>>& entries)
{
    for (const std::unique_ptr<SFrontEntry>& entry : entries)
    {
        if (!IsOpen(*entry))
            continue;
        int brigades = 0;
        ForEachUnitIn(*entry->m_Province, [&brigades](const CUnit& unit) {
            if (unit.IsLand())
                brigades += unit.GetSubUnitCount();
        });
        entry->m_Allotted = brigades >= 1 ? 2 : 1;
    }
}

// The leftover fractions buy divisions for the least served entries.
void ShareRemainder(const CAIUnit& agent, std::vector<std::unique_ptr<SFrontEntry>>& entries, float remainder)
{
    const bool weakOnly = agent.m_AttackWeight < STRONG_WEIGHT;
    while (remainder > REMAINDER_FLOOR)
    {
        SFrontEntry* best = nullptr;
        int bestKey = NO_KEY;
        for (const std::unique_ptr<SFrontEntry>& entry : entries)
        {
            if (!IsOpen(*entry) || (!weakOnly && entry->m_Weight < STRONG_WEIGHT))
                continue;
            const int key = entry->m_Allotted + (entry->m_Allotted >= entry->m_Needed ? FULL_ENTRY_KEY : 0);
            if (key < bestKey)
            {
                bestKey = key;
                best = entry.get();
            }
        }
        if (best == nullptr)
            return;
        ++best->m_Allotted;
        remainder -= 1.0F;
    }
}

int GetCap(const SFrontEntry& entry)
{
    return static_cast<int>(std::floor(static_cast<float>(entry.m_Needed) * CAP_FACTOR));
}

// A province with supplies in stock whose need stays below five times it
// can feed more divisions than the cap.
bool CanFeedExcess(CProvince& province)
{
    const std::int64_t stock = province.GetPool().GetRaw(GOODS_SUPPLIES);
    const std::int64_t need = province.GetSupplyRequirement().GetRaw(GOODS_SUPPLIES);
    return stock > 0 && need < SUPPLIED_NEED_FACTOR * stock;
}

void SortByWeight(std::vector<SFrontEntry*>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SFrontEntry* a, const SFrontEntry* b) { return a->m_Weight < b->m_Weight; });
}

// Entries over 3.5 times their attack size give the excess to the entries
// under their cap: the strong ones by ascending weight, then the weak ones
// in equal shares.
void CapEntries(std::vector<std::unique_ptr<SFrontEntry>>& entries)
{
    int pool = 0;
    bool cut = false;
    std::vector<SFrontEntry*> strong;
    std::vector<SFrontEntry*> weak;
    for (const std::unique_ptr<SFrontEntry>& entry : entries)
    {
        const int cap = GetCap(*entry);
        if (!IsOpen(*entry) || cap < 1)
            continue;
        if (entry->m_Allotted > cap)
        {
            if (CanFeedExcess(*entry->m_Province))
                continue;
            pool += entry->m_Allotted - cap;
            entry->m_Allotted = cap;
            cut = true;
            continue;
        }
        (entry->m_Weight >= STRONG_WEIGHT ? strong : weak).push_back(entry.get());
    }
    if (!cut || pool < 1)
        return;
    SortByWeight(strong);
    for (SFrontEntry* entry : strong)
    {
        const int room = GetCap(*entry) - entry->m_Allotted;
        if (room < 1)
            continue;
        const int taken = std::min(room, pool);
        entry->m_Allotted += taken;
        pool -= taken;
    }
    if (pool < 1 || weak.empty())
        return;
    SortByWeight(weak);
    const int share = std::max(pool / static_cast<int>(weak.size()), 1);
    for (SFrontEntry* entry : weak)
    {
        if (pool < 1)
            break;
        const int taken = std::min(share, pool);
        if (entry->m_Allotted + taken > GetCap(*entry))
            continue;
        entry->m_Allotted += taken;
        pool -= taken;
    }
}

// The working state of one run: the entries, their index and the capital
// allowance.
struct SRun
{
    CAIUnit& m_Agent;
    const CCountry& m_Country;
    std::vector<std::unique_ptr<SFrontEntry>>& m_Entries;
    const std::unordered_map<int, SFrontEntry*>& m_Index;
    int m_Allowance;
};

// A division already heading for hostile ground keeps going when it is well
// on its way into a large area; one in a battle on the way to friendly
// ground moves on by one step. False when the division is left alone.
bool ContinueToDestination(SRun& run, CArmy& division)
{
    const CProvince* destination = GetDestination(division);
    if (destination == nullptr)
        return true;
    if (IsHostileGround(run.m_Country, *destination))
    {
        const COwnerArea& area = destination->GetOwnerArea();
        return division.GetPath().size() >= 2 && area.IsValid() && area.GetProvinceCount() > 3;
    }
    if (division.IsInCombat() && !CAIUnit::IsMoveLocked(division) && !IsOwnSupplySource(*destination))
    {
        const std::vector<int>& path = division.GetPath();
        const int step = path.size() >= 2 ? path.front() : destination->GetProvinceID();
        run.m_Agent.GetAI().MoveUnit(&division, step, 0, true, true);
    }
    return true;
}

// A pocket province is relieved from the entries next to the relief path,
// unless the path already reaches it.
bool IsInPocket(const CAIUnit& agent, const CProvince& province)
{
    if (!Holds(agent.m_CutOffProvinces, &province))
        return false;
    for (const CProvince* relief : agent.m_ReliefPath)
        if (IsNeighbour(*relief, province))
            return false;
    return true;
}

float GetEntryCost(const SRun& run, const SFrontEntry& entry, const CArmy& division, const CProvince& from)
{
    const CAIUnit& agent = run.m_Agent;
    const CProvince& province = *entry.m_Province;
    const float ratio = static_cast<float>(entry.m_Assigned) / static_cast<float>(entry.m_Allotted);
    float cost = 100.0F * ratio + (ratio > 1.0F ? 100.0F * (ratio - 1.0F) : 0.0F);
    if (agent.m_Offensive)
    {
        const CMap* map = CMap::GetInstance();
        const int distance = map != nullptr ? map->GetDistance(province.GetProvinceID(), from.GetProvinceID()) : 0;
        cost = (ratio + 0.1F) * static_cast<float>(distance);
        if (province.HasBattleOfKind(LAND_BATTLE))
            cost *= FAVOURED;
    }
    cost -= 50.0F * agent.GetTerrainValue(province, division, false);
    if (IsOwnSupplySource(province))
        cost *= FAVOURED;
    if (HasNeighbourIn(province, agent.m_ReliefPath))
        cost *= FAVOURED;
    return cost;
}

// The entry the reserve division should go to; null for none.
SFrontEntry* ChooseEntry(SRun& run, CArmy& division, const CProvince& from, bool pocket)
{
    CAIUnit& agent = run.m_Agent;
    if (!agent.CanTakeUnit(division, nullptr, NeedsOutnumbering(agent), false))
        return nullptr;
    SFrontEntry* best = nullptr;
    float bestCost = NO_COST;
    for (const std::unique_ptr<SFrontEntry>& entry : run.m_Entries)
    {
        const CProvince& province = *entry->m_Province;
        if (entry->m_Allotted <= 0 || entry->m_Assigned >= entry->m_Needed)
            continue;
        if (run.m_Allowance < 1 && agent.LeavesCapitalArea(province, division))
            continue;
        if (pocket && !HasNeighbourIn(province, agent.m_ReliefPath))
            continue;
        if (!pocket && &province == division.GetLocation())
            return entry.get();
        const float cost = GetEntryCost(run, *entry, division, from);
        if (cost < bestCost && province.CanBeReachedBy(division, false, false))
        {
            bestCost = cost;
            best = entry.get();
        }
    }
    return best;
}

// The division leaves the entry it stood at or headed for and joins another.
void Transfer(SFrontEntry* from, SFrontEntry& to, const CUnit& division)
{
    if (from != nullptr)
    {
        --from->m_Assigned;
        if (division.GetLocation() == from->m_Province)
            --from->m_Present;
    }
    ++to.m_Assigned;
    if (division.GetLocation() == to.m_Province)
        ++to.m_Present;
}

// A division with no entry to join spreads to a province of the outer ring
// picked by its own identity, the same on every machine.
bool SpreadToRing(SRun& run, CArmy& division, const CProvince& from)
{
    const std::vector<CProvince*>& ring = run.m_Agent.m_OuterRing;
    if (ring.empty())
        return false;
    CMersenneTwister random;
    random.Seed(static_cast<std::int32_t>(division.GetId().GetId()));
    CProvince& target = *ring[static_cast<std::size_t>(random.Next()) % ring.size()];
    if (&target == &from || !target.CanBeReachedBy(division, false, false))
        return false;
    MoveTo(run.m_Agent, division, target);
    return true;
}

bool SendReserve(SRun& run, CArmy& division)
{
    CAIUnit& agent = run.m_Agent;
    CProvince* destination = GetDestination(division);
    CProvince* from = destination != nullptr ? destination : division.GetLocation();
    if (from == nullptr || !ContinueToDestination(run, division))
        return false;
    SFrontEntry* current = FindEntry(run.m_Index, from);
    int held = current != nullptr ? current->m_Allotted : 0;
    if (current != nullptr && current->m_Needed < current->m_Present)
        held = 0;
    const bool pocket = IsInPocket(agent, *from);
    if (!pocket && held >= 1)
        return false;
    SFrontEntry* chosen = ChooseEntry(run, division, *from, pocket);
    if (chosen != nullptr)
    {
        if (chosen->m_Province == from)
            return false;
        Transfer(current, *chosen, division);
        agent.UpdateCapitalAllowance(*chosen->m_Province, division, run.m_Allowance);
        MoveTo(agent, division, *chosen->m_Province);
        return true;
    }
    return current == nullptr && SpreadToRing(run, division, *from);
}

bool SendReserves(SRun& run)
{
    bool moved = false;
    // The list is copied: the moves never change it, but the agent's events may.
    const std::vector<CArmy*> reserves = run.m_Agent.m_ReserveDivisions;
    for (CArmy* division : reserves)
    {
        if (division->IsAIHoldingPosition() || IsParatrooperGrounded(run.m_Agent, *division))
            continue;
        moved = SendReserve(run, *division) || moved;
    }
    return moved;
}

// Whether the reserve division may be drawn to the entry: its own entry must
// keep enough, and on a cautious offensive it must stand within two steps.
bool MaySpare(const SRun& run, const SFrontEntry& entry, const CArmy& division, float fill, int supplied)
{
    const CAIUnit& agent = run.m_Agent;
    const CProvince* location = division.GetLocation();
    const CProvince* position = GetPosition(division);
    const SFrontEntry* own = FindEntry(run.m_Index, position);
    const int held = own != nullptr ? own->m_Allotted : 0;
    const bool moving = position != location;
    const int counted = own == nullptr ? 0 : moving ? own->m_Assigned : own->m_Present;
    if (held < 1 || (moving && entry.m_Present == 0 && location == entry.m_Province))
        return true;
    const int kept = supplied == 0 || (entry.m_Assigned == 0 && counted >= 2) ? 0 : 1;
    if (static_cast<float>(counted - kept) / static_cast<float>(held) <= fill)
        return false;
    const int stance = agent.GetUnit() != nullptr ? agent.GetUnit()->GetPlan().GetStance() : STANCE_DEFEND;
    if (!agent.m_Offensive || stance >= STANCE_DEFEND || held < counted)
        return true;
    bool near = false;
    ForEachAILandNeighbour(*entry.m_Province, [&](const CProvince& neighbour, int) {
        near = near || &neighbour == location || IsNeighbour(neighbour, *location);
    });
    return near;
}

bool IsFillCandidate(const SRun& run, const SFrontEntry& entry, const CArmy& division)
{
    const CAIUnit& agent = run.m_Agent;
    const CProvince* location = division.GetLocation();
    const CProvince* position = GetPosition(division);
    if (CAIUnit::IsMoveLocked(division) || division.IsAIHoldingPosition() || location == nullptr)
        return false;
    // Already counted at the entry: taking it again would count it twice.
    if (position == entry.m_Province)
        return false;
    if (IsOwnSupplySource(*position) && IsUnitBusy(division))
        return false;
    if (run.m_Allowance < 1 && agent.LeavesCapitalArea(*entry.m_Province, division))
        return false;
    if (IsParatrooperGrounded(agent, division))
        return false;
    const SFrontEntry* here = FindEntry(run.m_Index, location);
    if (division.IsInCombat() && here != nullptr && here->m_Allotted >= 1)
        return false;
    return !(IsHostileGround(run.m_Country, *position) && IsNeighbour(*location, *position));
}

float GetFillCost(const CAIUnit& agent, const SFrontEntry& entry, const CArmy& division, const SFrontEntry* own)
{
    const CProvince& province = *entry.m_Province;
    const std::int64_t whole = province.GetSquaredDistance(*division.GetLocation()) +
                               std::int64_t{10} * division.GetDigIn().GetRaw() / 1000 +
                               division.GetAttackDelay().GetRaw() / 1000;
    float cost = static_cast<float>(whole) - 100.0F * agent.GetTerrainValue(province, division, false);
    if (own != nullptr && own->m_Allotted >= 1)
        cost += 100.0F * agent.GetTerrainValue(*GetPosition(division), division, false);
    else
        cost *= 0.25F;
    return cost;
}

CArmy* ChooseFiller(const SRun& run, const SFrontEntry& entry, float fill, int supplied)
{
    const CAIUnit& agent = run.m_Agent;
    CArmy* best = nullptr;
    float bestCost = FLT_MAX;
    for (CArmy* division : agent.m_ReserveDivisions)
    {
        if (!IsFillCandidate(run, entry, *division) || !MaySpare(run, entry, *division, fill, supplied))
            continue;
        const float cost = GetFillCost(agent, entry, *division, FindEntry(run.m_Index, GetPosition(*division)));
        if (cost < bestCost && entry.m_Province->CanBeReachedBy(*division, false, false) &&
            agent.CanTakeUnit(*division, nullptr, NeedsOutnumbering(agent), false))
        {
            bestCost = cost;
            best = division;
        }
    }
    return best;
}

// Entries still short of their allotment draw the nearest reserve divisions
// that others can spare, else fit divisions from the front line.
bool FillEntry(SRun& run, SFrontEntry& entry)
{
    CAIUnit& agent = run.m_Agent;
    CProvince& province = *entry.m_Province;
    const int supplied = IsOwnSupplySource(province) ? 0 : 1;
    const float fill = static_cast<float>(supplied + entry.m_Assigned) / static_cast<float>(entry.m_Allotted);
    bool moved = false;
    while (entry.m_Assigned < entry.m_Allotted)
    {
        CArmy* division = agent.m_ReserveDivisions.empty() ? nullptr : ChooseFiller(run, entry, fill, supplied);
        if (division == nullptr)
            return agent.PullFromFront(province, entry.m_Assigned, entry.m_Allotted) || moved;
        SFrontEntry* own = FindEntry(run.m_Index, GetPosition(*division));
        agent.UpdateCapitalAllowance(province, *division, run.m_Allowance);
        Transfer(own, entry, *division);
        MoveTo(agent, *division, province);
        moved = true;
    }
    return moved;
}

bool FillEntries(SRun& run)
{
    bool moved = false;
    for (const std::unique_ptr<SFrontEntry>& entry : run.m_Entries)
        if (entry->m_Allotted > 0 && entry->m_Assigned < entry->m_Allotted)
            moved = FillEntry(run, *entry) || moved;
    return moved;
}

// The acting capital's owner area; null when the country has none.
const COwnerArea* GetCapitalArea(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    if (capital == nullptr || !capital->GetOwnerArea().IsValid())
        return nullptr;
    return &capital->GetOwnerArea();
}

bool IsHomeGround(const CCountry& country, const COwnerArea& area, const CProvince* province)
{
    return province != nullptr && province->GetController() == country.GetTag() && &province->GetOwnerArea() == &area;
}

bool IsPartnerHeld(const CCountry& country, const CProvince* province)
{
    if (province == nullptr)
        return false;
    const CCountryTag& controller = province->GetController();
    return controller.IsValid() && controller != country.GetTag() && country.IsWarPartnerOf(controller);
}

// The province the division counts from: its position, or its location
// while the position is hostile ground.
const CProvince* GetCountedPlace(const CCountry& country, const CUnit& unit)
{
    const CProvince* position = GetPosition(unit);
    if (position != nullptr && IsHostileGround(country, *position))
        return unit.GetLocation();
    return position;
}

bool EntersCapitalArea(const CCountry& country, const CProvince& province, const CUnit& unit)
{
    const COwnerArea* area = GetCapitalArea(country);
    return area != nullptr && IsHomeGround(country, *area, &province) &&
           IsPartnerHeld(country, GetCountedPlace(country, unit));
}

bool IsFitToPull(const CUnit& division)
{
    const CProvince* location = division.GetLocation();
    if (location == nullptr || CAIUnit::IsMoveLocked(division) || location->IsFrontProvince(false))
        return false;
    double strength = 0.0;
    double organisation = 0.0;
    division.GetStrengthAndOrganisation(strength, organisation);
    return strength >= PULL_STRENGTH && organisation >= PULL_ORGANISATION;
}

// The attackers are winning a land battle in the province.
bool IsWinningAttack(const CProvince& province)
{
    const CProvinceGameView& view = GetProvinceGameView();
    for (const CCombat* battle : province.GetBattles())
    {
        if (battle == nullptr || view.GetBattleKind(*battle) != LAND_BATTLE)
            continue;
        CFixedPoint share;
        battle->GetAttackerShare(share);
        if (share.GetRaw() > WINNING_ATTACK)
            return true;
    }
    return false;
}
} // namespace attack_forces

bool CAIUnit::AssignAttackForces(std::vector<std::unique_ptr<SFrontEntry>>& entries,
                                 std::unordered_map<int, SFrontEntry*>& index, int free, int capitalAllowance)
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    const attack_forces::SAllotment allotment = attack_forces::AllotByWeight(*this, *country, entries, free);
    CountEntryDivisions(*this, m_ReserveDivisions, entries, false, true);
    if (allotment.m_Total == 0)
        attack_forces::AllotMinimum(entries);
    else
    {
        attack_forces::ShareRemainder(*this, entries, allotment.m_Remainder);
        if (allotment.m_Total > 0 && !entries.empty())
            attack_forces::CapEntries(entries);
    }
    attack_forces::SRun run{*this, *country, entries, index, capitalAllowance};
    bool moved = attack_forces::SendReserves(run);
    moved = attack_forces::FillEntries(run) || moved;
    return moved;
}

int CAIUnit::GetAttackSize(const CProvince& province) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return 0;
    bool enemy = false;
    bool smallAreas = true;
    bool coastal = false;
    int enemyUnits = 0;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        if (!country->IsAtWarWith(neighbour.GetController(), &neighbour))
            return;
        enemy = true;
        attack_forces::ForEachUnitIn(neighbour,
                                     [&enemyUnits](const CUnit& unit) { enemyUnits += unit.IsLand() ? 1 : 0; });
        const COwnerArea& area = neighbour.GetOwnerArea();
        if (area.GetProvinceCount() > attack_forces::LARGE_ENEMY_AREA)
            smallAreas = false;
        else if (!area.IsPortLess())
            coastal = true;
    });
    if (!enemy && !attack_forces::Holds(m_OperationsArea, &province))
        return 0;
    const int fortCut = std::min(2 * province.GetFortLevel() / 3, attack_forces::MAX_FORT_CUT);
    int size = std::max(CAIUnit::GetStackingLimit() - fortCut, 1);
    if (smallAreas && enemy)
        size = std::min(size, std::max(enemyUnits, 1) * (coastal ? 2 : 1));
    return size;
}

bool CAIUnit::PullFromFront(CProvince& province, int assigned, int allotted)
{
    if (!m_Offensive || m_FrontDivisions.empty())
        return false;
    // Already partly served, an entry is hurried only beside the relief path
    // or where its attack is winning.
    if (assigned > 0 && !attack_forces::HasNeighbourIn(province, m_ReliefPath) &&
        !attack_forces::IsWinningAttack(province))
        return false;
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return false;
    bool moved = false;
    for (int need = allotted - assigned; need > 0; --need)
    {
        auto best = m_FrontDivisions.end();
        int bestDistance = attack_forces::NO_DISTANCE;
        for (auto division = m_FrontDivisions.begin(); division != m_FrontDivisions.end(); ++division)
        {
            if (!attack_forces::IsFitToPull(**division))
                continue;
            const int from = (*division)->GetLocation()->GetProvinceID();
            const int distance = map->GetDistance(from, province.GetProvinceID());
            if (distance < attack_forces::PULL_RANGE && distance < bestDistance)
            {
                bestDistance = distance;
                best = division;
            }
        }
        if (best == m_FrontDivisions.end())
            break;
        CArmy* division = *best;
        m_FrontDivisions.erase(best);
        if (division->GetOwner() == GetCountryTag())
            division->SetAIFrontLine(false);
        attack_forces::MoveTo(*this, *division, province);
        moved = true;
    }
    return moved;
}

bool CAIUnit::LeavesCapitalArea(const CProvince& province, const CUnit& unit) const
{
    const CCountry* country = GetCountry();
    const COwnerArea* area = country != nullptr ? attack_forces::GetCapitalArea(*country) : nullptr;
    if (area == nullptr || !attack_forces::IsPartnerHeld(*country, &province))
        return false;
    const CProvince* position = attack_forces::GetPosition(unit);
    if (attack_forces::IsHomeGround(*country, *area, position))
        return true;
    return position != nullptr && attack_forces::IsHostileGround(*country, *position) &&
           attack_forces::IsHomeGround(*country, *area, unit.GetLocation());
}

void CAIUnit::UpdateCapitalAllowance(const CProvince& province, const CUnit& unit, int& allowance) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    if (LeavesCapitalArea(province, unit))
        --allowance;
    else if (attack_forces::EntersCapitalArea(*country, province, unit))
        ++allowance;
}
