// How a military agent plans for what lies across the sea: it weighs, owner
// area by owner area, the divisions an area wants against those there or on
// their way, releases the surplus, sends divisions that an area with a
// deficit cannot get by land, moves headquarters after their divisions and
// keeps its plan's transport state (one embark and one debark province at a
// time), bringing transports to the embark port. Every decision leaves as a
// command; the divisions' targets this run set are kept in its own copy,
// since the commands only take effect after the pass.

#include "ai/ai_unit.h"

#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "diplomacy/diplomacy_status.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "orders/objective.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/owned_units.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace overseas
{
// The start value of the smallest-cost searches.
constexpr double NO_COST = 1000000.0;
// A whole naval base level, raw.
constexpr std::int32_t PORT_LEVEL = 1000;
// A landing province with more hostile regiments than this is passed over.
constexpr int MAX_LANDING_DEFENDERS = 5;
// The release score of a division outside the embark port's area.
constexpr double AWAY_FROM_EMBARK = 10000.0;
// What standing idle in own territory adds to a division's sending score.
constexpr double IDLE_BONUS = 10000.0;

// In thousandths of a level, to be compared with PORT_LEVEL: a base bombed down to 0.9 reads 900
// and no longer makes a port. A province without the building reads 0.
std::int32_t NavalBaseLevel(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base != nullptr ? base->GetCurrentSize().GetRaw() : 0;
}

// The sea zone of the province's port; null for a province on no coast.
const CProvince* PortSea(const CProvince& province)
{
    const CPort* port = province.GetPort();
    return port != nullptr ? CUnit::FindProvince(port->GetSeaProvince()) : nullptr;
}

// A coastal province with a naval base of at least a whole level.
bool IsPort(const CProvince& province)
{
    return province.GetPort() != nullptr && NavalBaseLevel(province) >= PORT_LEVEL;
}

double MapDistance(const CProvince& a, const CProvince& b)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetDistance(a.GetProvinceID(), b.GetProvinceID()) : 0.0;
}

// Dividing as a double keeps the fraction of the raw value, which matters when the port searches
// compare averages.
double NavalDistance(const CProvince& from, const CProvince& to)
{
    return static_cast<double>(from.GetNavalDistance(to.GetProvinceID()).GetRaw()) / 1000.0;
}

bool IsLandInPlay(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition != nullptr && definition->IsLand() && definition->IsInPlay();
}

// The sea a fleet reaches the province from: its port's sea zone, else the
// first sea province beside it.
const CProvince* SeaOf(const CProvince& province)
{
    if (const CProvince* sea = PortSea(province))
        return sea;
    if (province.GetTemplate() == nullptr)
        return nullptr;
    // Reached for a landing province without a port. The first sea in adjacency order is taken,
    // not the nearest.
    for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
        if (const CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            neighbour != nullptr && neighbour->GetTemplate() != nullptr && !neighbour->GetTemplate()->IsLand())
            return neighbour;
    return nullptr;
}

// Returned as a pointer so that it can be compared by address with other areas. It is null when
// there is no acting capital, and then equals no area.
const COwnerArea* CapitalArea(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    return capital != nullptr ? &capital->GetOwnerArea() : nullptr;
}

// Where the unit is heading (its AI destination), else where it stands.
CProvince* Position(const CUnit& unit)
{
    return CAIUnit::GetUnitPosition(unit, false);
}

// Does not return null: a missing province gives the null area. Callers test IsValid, or compare
// addresses with an area they know.
const COwnerArea* AreaOf(const CProvince* province)
{
    return province != nullptr ? &province->GetOwnerArea() : &GetNullOwnerArea();
}

bool InRunningCombat(const CUnit& unit)
{
    return GetUnitOwners().IsCombatActiveForSide(unit);
}

bool HasRealOrder(const CUnit& unit)
{
    return unit.GetOrder().GetType() != TOKEN_none;
}

// The ports of the area, in province order.
std::vector<CProvince*> Ports(const COwnerArea& area)
{
    std::vector<CProvince*> ports;
    for (CProvince* province : area.GetProvinces())
        if (IsPort(*province))
            ports.push_back(province);
    return ports;
}

// The wanted, present and objective counts of one owner area.
struct SAreaCounts
{
    // How many divisions the area should hold. LowerMainAreaWant may reduce it before any division
    // is moved.
    int m_Wanted = 0;
    // Moves with each target given or taken during the run, so that the next choice sees the
    // effect of the last one.
    int m_Present = 0;
    int m_Objectives = 0;
    // Tells a real target from an entry that Counts created in passing for some other area.
    // Without it a division merely standing somewhere would turn that place into a target.
    bool m_Target = false;
};

// A division that may be sent to the area of the work step, with what of
// its score stays the same while the step lasts.
struct SCandidate
{
    // Belongs to the agent's list; the candidate just refers to it for one work step.
    CArmy* m_Army;
    bool m_Idle;
    // The area's part of the score and the factor of a division facing the
    // enemy.
    double m_Fixed;
    // Multiplies the whole score and not just the fixed part: 1 for a normal division, 2 or 0.25
    // for some of those facing an enemy.
    double m_Factor;
    // Whether its own planning position lies in the area, so that it is no
    // sibling of itself there.
    bool m_InArea;
    // A sent candidate is marked and stays in the vector, so the other entries keep their places
    // while PickSender runs again.
    bool m_Sent = false;
};

// What the parent of candidates brings to their score: whether it is bound
// for the area, and how many of its land units are.
struct SParentInArea
{
    bool m_Parent = false;
    int m_Children = 0;
};

// One area of the work order and what it lacks.
struct SWork
{
    const COwnerArea* m_Area;
    int m_Deficit;
};

// One planning run of one agent. The object is made, Run is called once and it is dropped, so
// nothing in it lasts to the next run except through commands and the fields written on the agent.
// The counts, the target copy and the shipping list build on each other, which fixes the order of
// the steps in Run.
class COverseasRun
{
public:
    COverseasRun(CAIUnit& agent, const CCountry& country)
        : m_Agent(agent), m_Country(country), m_Tag(country.GetTag()), m_Theatre(CAIUnit::GetTheatre(agent))
    {
    }

    bool Run();

private:
    void GatherTargets();
    void GatherTheatreTargets();
    void GatherObjectiveTargets();
    void CountPresent();
    void LowerMainAreaWant();
    void DropOldTargets();
    void ReleaseSurplus();
    CArmy* PickReleased(const COwnerArea& area) const;
    void SortUnits();
    std::vector<SWork> OrderWork() const;
    void FillDeficits();
    void FillDeficit(const std::vector<SWork>& work, std::size_t index);
    std::vector<SCandidate> FindCandidates(const COwnerArea& target, bool enemy, bool bordering);
    void CountParentInArea(const CUnit& parent, const COwnerArea& target);
    CArmy* PickSender(std::vector<SCandidate>& candidates, int deficit, bool& wasIdle);
    bool MaySend(const CArmy& army, const COwnerArea& target, bool& facesEnemy) const;
    double SendScore(const CArmy& army, const COwnerArea& target, bool enemy, bool bordering, bool facesEnemy) const;
    void SendTo(CArmy& army, CProvince& landing, const COwnerArea& target);
    void FollowDivisions();
    void UpdateTransportState();
    void ChooseTransportState();
    CProvince* ChooseDebark(const std::vector<const CProvince*>& rejected) const;
    void Embark();
    void BringTransports(std::int64_t weight, std::int64_t capacity);

    // Creates a zero entry for an unknown area, so use Wanted, Present or IsTarget for mere
    // questions. References stay valid when later calls add entries, since an unordered_map does
    // not move its elements.
    SAreaCounts& Counts(const COwnerArea& area) { return m_Counts[area.GetSerial()]; }
    int Wanted(const COwnerArea& area) const;
    int Present(const COwnerArea& area) const;
    bool IsTarget(const COwnerArea& area) const;
    void AddTarget(const COwnerArea& area);
    int TargetOf(const CArmy& army) const;
    const COwnerArea* TargetAreaOf(const CArmy& army) const;
    CProvince* PlanningPosition(const CUnit& unit) const;
    void SetTarget(CArmy& army, int target, int staging);
    bool IsOwn(const COwnerArea& area) const { return area.GetOwnerTag() == m_Tag; }
    bool IsEnemy(const CCountryTag& tag) const { return tag.IsValid() && m_Country.IsAtWarWith(tag, nullptr); }
    const COwnerArea& MainArea() const;
    bool IsIdle(const CArmy& army) const;
    // The fraction is dropped per unit, before adding, just as Embark does for its own sum: two
    // units of 1500 raw count 1 + 1 = 2.
    void AddWeight(const CArmy& army) { m_Weight += GetRawTransportWeight(army) / 1000; }

    CAIUnit& m_Agent;
    const CCountry& m_Country;
    const CCountryTag& m_Tag;
    CTheatre* m_Theatre;
    // Holds each area once, in the order it was added. That order decides the sequence of releases
    // and which of equal deficits is served first.
    std::vector<const COwnerArea*> m_Targets;
    // Keyed by the areas' serials; looked up, and summed only where order
    // does not matter.
    std::unordered_map<int, SAreaCounts> m_Counts;
    // An entry of 0 means that the target was cleared in this run and hides the one the army
    // itself still shows. An army without an entry uses its own.
    std::unordered_map<const CArmy*, int> m_TargetCopy;
    // Units with a target that need a ship: those that kept theirs in SortUnits and those sent in
    // SendTo that cannot move there directly.
    std::vector<CArmy*> m_Shipping;
    std::vector<CArmy*> m_Idle;
    // The same units as m_Idle, for quick membership tests; the two must be filled together.
    std::unordered_set<const CArmy*> m_IdleSet;
    // For the area being filled, keyed by the parents of its candidates.
    std::unordered_map<const CUnit*, SParentInArea> m_ParentsInArea;
    CProvince* m_Debark = nullptr;
    CProvince* m_Embark = nullptr;
    std::int64_t m_Weight = 0;
    // Units bound for the debark province that are in the embark area. At zero,
    // UpdateTransportState gives up the current pair of provinces.
    int m_Waiting = 0;
    bool m_Acted = false;
};

// The order matters. Targets and counts must stand before surplus is released, releases come
// before sorting so that freed units can be idle, and the deficits are filled last. Headquarters
// follow the targets just set, and the transport state is settled when the shipping list is
// complete.
bool COverseasRun::Run()
{
    const CUnitPlan& plan = m_Agent.GetUnit()->GetPlan();
    // A province number of zero or less means the plan has none; a number that names no known
    // province is treated the same way.
    m_Debark = plan.GetDebark() > 0 ? CUnit::FindProvince(plan.GetDebark()) : nullptr;
    m_Embark = plan.GetEmbark() > 0 ? CUnit::FindProvince(plan.GetEmbark()) : nullptr;
    GatherTargets();
    CountPresent();
    LowerMainAreaWant();
    DropOldTargets();
    ReleaseSurplus();
    SortUnits();
    FillDeficits();
    FollowDivisions();
    // The weight is summed in 64 bits and capped here, because the agent's field takes an int.
    m_Agent.m_TransportWeightNeeded = static_cast<int>(std::min<std::int64_t>(m_Weight, INT32_MAX));
    if (m_Weight < 1)
        m_Agent.m_PortProvince = nullptr;
    else
        m_Agent.m_PortProvince = CAIUnit::FindBestPort(
            m_Theatre != nullptr ? MainArea() : *AreaOf(m_Agent.GetUnit()->GetLocation()));
    UpdateTransportState();
    // Past UpdateTransportState both provinces are set or both are null, so testing one is enough
    // and Embark may use either. A pair chosen now is posted but not stored here, so boarding
    // begins in a later run.
    if (m_Debark == nullptr)
        ChooseTransportState();
    else
        Embark();
    return m_Acted;
}

void COverseasRun::GatherTargets()
{
    if (m_Theatre != nullptr)
        GatherTheatreTargets();
    else
        GatherObjectiveTargets();
}

void COverseasRun::GatherTheatreTargets()
{
    const bool atWar = m_Country.IsAtWar();
    const COwnerArea* capital = CapitalArea(m_Country);
    for (const COwnerArea* area : m_Theatre->GetAreas())
    {
        if (area == nullptr || !area->IsValid())
            continue;
        AddTarget(*area);
        // An area in a country at war that touches no enemy. The flag is passed to the estimate,
        // and a quiet capital area then wants half, rounded down: 5 becomes 2.
        const bool quiet = atWar && !area->BordersEnemy();
        int power = 0;
        std::vector<const COwnerArea*> seen;
        int wanted = m_Agent.GetEnemyPowerNear(*area, power, seen, quiet);
        if (quiet && area == capital)
            wanted /= 2;
        Counts(*area).m_Wanted = wanted;
    }
    // Objectives are counted for a human player's country and stay 0 otherwise. LowerMainAreaWant
    // and ChooseDebark read them.
    if (!GetCountryGameState().IsHuman(m_Tag.GetIndex()))
        return;
    for (const CObjective& objective : m_Agent.GetUnit()->GetPlan().GetObjectives())
        if (const CProvince* province = CUnit::FindProvince(objective.GetProvince()))
        {
            const COwnerArea& area = province->GetOwnerArea();
            // An objective outside the theatre's own areas is ignored here and does not make its
            // area a target.
            if (area.IsValid() && IsTarget(area))
                ++Counts(area).m_Objectives;
        }
}

void COverseasRun::GatherObjectiveTargets()
{
    const int armies = static_cast<int>(m_Agent.m_Armies.size());
    // Tells whether the area is new as a target. A second objective in the same area therefore
    // does not raise its want again.
    const auto add = [this, armies](const COwnerArea& area) {
        if (IsTarget(area))
            return false;
        AddTarget(area);
        // Wants as many divisions as the agent has land units, headquarters included, so such an
        // area does not run into a surplus from its own units.
        Counts(area).m_Wanted += armies;
        return true;
    };
    for (const CObjective& objective : m_Agent.GetUnit()->GetPlan().GetObjectives())
    {
        const CProvince* province = CUnit::FindProvince(objective.GetProvince());
        if (province == nullptr || !province->GetOwnerArea().IsValid())
            continue;
        const COwnerArea& area = province->GetOwnerArea();
        // An objective on own ground makes its own area the target. For one on foreign ground the
        // country's neighbouring areas serve as the jumping-off places.
        if (IsOwn(area))
        {
            add(area);
            continue;
        }
        bool added = false;
        // The call to add stands before the || so that each own neighbour is added, not just the
        // first.
        for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
            if (link.m_Area != nullptr && link.m_Area->IsValid() && IsOwn(*link.m_Area))
                added = add(*link.m_Area) || added;
        // Without a newly added neighbour, as for an island that touches no own area, the
        // objective's own area becomes the target and has to be landed on.
        if (!added)
            add(area);
    }
}

// The divisions of the agent standing in or heading for each target area,
// as CAIUnit::CountDivisionsAround counts them, in one walk over the
// divisions rather than one per area.
void COverseasRun::CountPresent()
{
    for (const CArmy* army : m_Agent.m_Armies)
    {
        // A division without subunits has no strength to count.
        if (army->GetLevel() != LEVEL_DIVISION || army->GetSubUnitCount() == 0)
            continue;
        const COwnerArea* at = AreaOf(Position(*army));
        if (at->IsValid() && IsTarget(*at))
            ++Counts(*at).m_Present;
    }
}

// A player's theatre keeps fewer divisions in its main area while the
// objectives elsewhere outnumber its surplus there.
void COverseasRun::LowerMainAreaWant()
{
    if (m_Theatre == nullptr || !GetCountryGameState().IsHuman(m_Tag.GetIndex()))
        return;
    const COwnerArea& main = MainArea();
    if (!main.IsValid())
        return;
    int elsewhere = 0;
    for (const auto& [serial, counts] : m_Counts)
        if (serial != main.GetSerial())
            elsewhere += counts.m_Objectives;
    SAreaCounts& counts = Counts(main);
    // With 6 present, 5 wanted, 4 objectives elsewhere and 1 here, the surplus 1 is below 3, so
    // the want falls to 4 and then 3, where 6 - 3 meets 3. The second condition stops at 1, so the
    // main area is not given up altogether.
    while (counts.m_Present - counts.m_Wanted < elsewhere - counts.m_Objectives && counts.m_Wanted >= 2)
        --counts.m_Wanted;
}

// Targets in areas that are no longer wanted are dropped, but for a
// headquarters bound for a war partner's ground.
void COverseasRun::DropOldTargets()
{
    for (CArmy* army : m_Agent.m_Armies)
    {
        const int target = TargetOf(*army);
        const CProvince* province = target > 0 ? CUnit::FindProvince(target) : nullptr;
        // Skips units without a target, with one in no valid area, and those whose area is still
        // wanted.
        if (province == nullptr || !province->GetOwnerArea().IsValid() || IsTarget(province->GetOwnerArea()))
            continue;
        const CCountryTag& holder = province->GetController();
        if (CAIUnit::GetArmyRole(*army) == CAIUnit::ROLE_HEADQUARTERS && holder != m_Tag &&
            m_Country.IsWarPartnerOf(holder))
            continue;
        // The command carries target and staging province together, so the present staging
        // province is passed along to keep it.
        SetTarget(*army, 0, army->GetStagingProvince());
        const COwnerArea* at = AreaOf(Position(*army));
        if (army->GetLevel() == LEVEL_DIVISION && at->IsValid())
            ++Counts(*at).m_Present;
    }
}

void COverseasRun::ReleaseSurplus()
{
    for (const COwnerArea* area : m_Targets)
        while (Wanted(*area) < Present(*area))
        {
            CArmy* army = PickReleased(*area);
            if (army == nullptr)
                break;
            SetTarget(*army, 0, army->GetStagingProvince());
            --Counts(*area).m_Present;
            // The released division counts again for the area it stands in or heads for. If that
            // area comes later in the list, its own surplus is judged with this division included.
            ++Counts(*AreaOf(Position(*army))).m_Present;
        }
}

// The division bound for the area that stands farthest from the embark
// port (or, without one, from its target).
CArmy* COverseasRun::PickReleased(const COwnerArea& area) const
{
    CArmy* best = nullptr;
    // Below zero, so that a division standing right at the port, with a score of 0, can still be
    // released when there is no other.
    double bestScore = -10.0;
    for (CArmy* army : m_Agent.m_Armies)
    {
        // A division aboard a ship keeps its target, since it could not simply stay where it is.
        if (army->GetLevel() != LEVEL_DIVISION || TargetAreaOf(*army) != &area || army->IsCarried())
            continue;
        const CProvince* position = Position(*army);
        const COwnerArea* at = AreaOf(position);
        // A division is let go only if the area it would fall back to wants divisions; otherwise
        // it keeps its voyage.
        if (!at->IsValid() || (!IsTarget(*at) && (IsOwn(*at) || army->IsOutsideAccess())) || Wanted(*at) <= 0)
            continue;
        double score = 0.0;
        // Inside the embark area the distance to the port counts; anywhere else the score is a
        // flat 10000. Divisions outside the area are thus normally released before those already
        // gathering at the port.
        if (m_Embark != nullptr)
            score = at == &m_Embark->GetOwnerArea() ? MapDistance(*position, *m_Embark) : AWAY_FROM_EMBARK;
        else if (const CProvince* target = CUnit::FindProvince(TargetOf(*army)))
            score = MapDistance(*target, *position);
        if (score > bestScore)
        {
            bestScore = score;
            best = army;
        }
    }
    return best;
}

// Idle means standing outside the target areas, on own ground or where the army has no access.
// FillDeficit may send such a division even when no area lacks one.
bool COverseasRun::IsIdle(const CArmy& army) const
{
    const COwnerArea* at = AreaOf(Position(army));
    return at->IsValid() && !IsTarget(*at) && (IsOwn(*at) || army.IsOutsideAccess());
}

// Divisions keeping a target that can still be sent wait for a ship; those
// that can no longer go are let go; those without a task at home are idle.
void COverseasRun::SortUnits()
{
    const COwnerArea* embarkArea = m_Embark != nullptr ? &m_Embark->GetOwnerArea() : nullptr;
    for (CArmy* army : m_Agent.m_Armies)
    {
        const COwnerArea* at = AreaOf(Position(*army));
        // Only when the next province on its path may be entered does the army count as going
        // home. It then becomes neither idle nor shipping, so no later step gives it a new errand.
        if (army->IsOutsideAccess() && !army->GetPath().empty())
            if (const CProvince* next = CUnit::FindProvince(army->GetPath().front());
                next != nullptr && m_Country.CanEnterProvince(*next, false))
            {
                // On its way home: it goes nowhere in this run.
                if (TargetOf(*army) != 0)
                    SetTarget(*army, 0, army->GetStagingProvince());
                continue;
            }
        const int target = TargetOf(*army);
        if (target <= 0)
        {
            if (IsIdle(*army))
            {
                m_Idle.push_back(army);
                m_IdleSet.insert(army);
            }
            continue;
        }
        const COwnerArea* targetArea = TargetAreaOf(*army);
        // Checked afresh in each run, since a division that could sail yesterday may now be in
        // combat or stand on ground that changed hands.
        if (targetArea == nullptr || !m_Agent.CanSendOverseas(*army, *targetArea))
        {
            SetTarget(*army, 0, army->GetStagingProvince());
            // Gives back the place the division held in the target area, so that FillDeficits can
            // send another one.
            if (targetArea != nullptr)
                --Counts(*targetArea).m_Present;
            ++Counts(*at).m_Present;
            continue;
        }
        m_Shipping.push_back(army);
        AddWeight(*army);
        // Counts units bound for exactly the debark province, not just for its area. Without an
        // embark province embarkArea is null and nothing matches.
        if (m_Debark != nullptr && target == m_Debark->GetProvinceID() && at == embarkArea)
            ++m_Waiting;
    }
}

// The areas held by others first, the smallest deficit first; then the own
// areas, the largest deficit first, the larger of equal ones at the head.
std::vector<SWork> COverseasRun::OrderWork() const
{
    std::vector<SWork> own;
    std::vector<SWork> other;
    for (const COwnerArea* area : m_Targets)
    {
        const SWork entry{area, Wanted(*area) - Present(*area)};
        if (IsOwn(*area))
        {
            // The exception to the rule below, where a newcomer goes behind its equals: when it
            // ties with the head and has more provinces, it takes the head. Ties further down keep
            // the order of the targets.
            if (!own.empty() && entry.m_Deficit == own.front().m_Deficit &&
                area->GetProvinceCount() > own.front().m_Area->GetProvinceCount())
            {
                own.insert(own.begin(), entry);
                continue;
            }
            own.insert(std::find_if(own.begin(), own.end(),
                                    [&entry](const SWork& at) { return at.m_Deficit < entry.m_Deficit; }),
                       entry);
        }
        else
            other.insert(std::find_if(other.begin(), other.end(),
                                      [&entry](const SWork& at) { return at.m_Deficit < entry.m_Deficit; }),
                         entry);
    }
    // The list was built with the largest deficit first and is turned round here. Foreign deficits
    // of 4 and 1 come out as 1, 4; own ones of 3, 5 and 2 follow as 5, 3, 2.
    std::vector<SWork> work(other.rbegin(), other.rend());
    work.insert(work.end(), own.begin(), own.end());
    return work;
}

void COverseasRun::FillDeficits()
{
    // The deficits are fixed before the first division is sent. FillDeficit compares against the
    // next entry's deficit as it was at this point.
    const std::vector<SWork> work = OrderWork();
    for (std::size_t index = 0; index < work.size(); ++index)
        FillDeficit(work, index);
}

void COverseasRun::FillDeficit(const std::vector<SWork>& work, std::size_t index)
{
    const COwnerArea& target = *work[index].m_Area;
    int deficit = work[index].m_Deficit;
    const bool enemy = IsEnemy(target.GetOwnerTag());
    const bool bordering = target.BordersEnemy();
    int idle = 0;
    const int idleCount = static_cast<int>(m_Idle.size());
    // Gives idle divisions a place even without need: in an area bordering an enemy, in the
    // theatre's main area or, without a theatre, in the first area of the list. It applies when
    // there are more idle divisions than the area lacks.
    if (!enemy && idleCount > 0 && deficit < idleCount &&
        (bordering || (m_Theatre != nullptr ? &target == &MainArea() : index == 0)))
        idle = idleCount;
    // The larger of lack and idle count is how many to send. A deficit of 2 with 6 idle divisions
    // gives 6.
    int aim = std::max(deficit, idle);
    if (aim <= 0)
        return;
    // Enemy ground is entered where a landing looks cheapest, any other area through its port
    // nearest to the plan's goals. Without such a province the area is skipped and its deficit
    // stays.
    CProvince* landing = enemy ? CAIUnit::FindLandingProvince(m_Agent, target)
                               : CAIUnit::FindNearestPort(target, m_Agent);
    if (landing == nullptr)
        return;
    // The next area's deficit is the floor at which this area stops drawing, so that one area does
    // not take everything.
    const int limit = index + 1 < work.size() ? work[index + 1].m_Deficit : 0;
    std::vector<SCandidate> candidates = FindCandidates(target, enemy, bordering);
    // Enemy areas are filled until nothing is lacking. Others go on down to the floor: with a
    // deficit of 5 and 3 next, divisions leave at 5, 4 and 3 and it stops at 2. With a floor of 0
    // or less the loop ends when PickSender finds nobody, which it must, as a candidate is sent
    // once.
    while (enemy ? aim > 0 : aim >= limit)
    {
        bool wasIdle = false;
        CArmy* sender = PickSender(candidates, deficit, wasIdle);
        if (sender == nullptr)
            return;
        if (wasIdle)
            --idle;
        else
            --deficit;
        aim = std::max(deficit, idle);
        SendTo(*sender, *landing, target);
    }
}

// The divisions without a target that may go to the area, scored by what
// does not change while they are sent.
std::vector<SCandidate> COverseasRun::FindCandidates(const COwnerArea& target, bool enemy, bool bordering)
{
    // The counts hold for one target area; left from the area before, they would credit parents
    // with children bound somewhere else.
    m_ParentsInArea.clear();
    std::vector<SCandidate> candidates;
    for (CArmy* army : m_Agent.m_Armies)
    {
        bool facesEnemy = false;
        // MaySend comes last because it also fills facesEnemy, which is reset for each army and
        // used just below.
        if (army->GetLevel() != LEVEL_DIVISION || TargetOf(*army) != 0 || !MaySend(*army, target, facesEnemy))
            continue;
        // Changes nothing for a division away from the enemy. Facing one, a division holding its
        // position counts double and one inside the agent's operations area a quarter, so the
        // latter is drawn on late.
        double factor = 1.0;
        if (facesEnemy)
        {
            const CProvince* position = Position(*army);
            if (army->IsAIHoldingPosition())
                factor = 2.0;
            else if (std::find(m_Agent.m_OperationsArea.begin(), m_Agent.m_OperationsArea.end(), position) !=
                     m_Agent.m_OperationsArea.end())
                factor = 0.25;
        }
        if (const CUnit* parent = army->GetParent())
            CountParentInArea(*parent, target);
        candidates.push_back(SCandidate{army, m_IdleSet.count(army) != 0,
                                        SendScore(*army, target, enemy, bordering, facesEnemy), factor,
                                        AreaOf(PlanningPosition(*army)) == &target});
    }
    return candidates;
}

void COverseasRun::CountParentInArea(const CUnit& parent, const COwnerArea& target)
{
    // Candidates often share a parent, so its children are walked once per target area. PickSender
    // keeps the number current afterwards.
    if (m_ParentsInArea.count(&parent) != 0)
        return;
    SParentInArea& counts = m_ParentsInArea[&parent];
    counts.m_Parent = AreaOf(PlanningPosition(parent)) == &target;
    for (const CUnit* child : parent.GetChildren())
        if (child->IsLand() && AreaOf(PlanningPosition(*child)) == &target)
            ++counts.m_Children;
}

// The best candidate now: the surplus of its area, an idle one first, the
// area's score, and its parent and siblings bound for the area. The one
// sent counts among its siblings there from then on.
CArmy* COverseasRun::PickSender(std::vector<SCandidate>& candidates, int deficit, bool& wasIdle)
{
    SCandidate* best = nullptr;
    // A candidate must score above zero to be sent at all, even if it is the only one left.
    double bestScore = 0.0;
    for (SCandidate& candidate : candidates)
    {
        const CArmy& army = *candidate.m_Army;
        // Once the deficit is met, the idle ones alone may still go.
        if (candidate.m_Sent || (!candidate.m_Idle && deficit < 1))
            continue;
        const COwnerArea& at = *AreaOf(Position(army));
        // An area that wants divisions gives up its surplus and no more. One that wants none can
        // give all it has.
        if (Wanted(at) >= 1 && Present(at) <= Wanted(at))
            continue;
        // With 6 present, 4 wanted and a fixed part of 20 the score is 22. A parent bound for the
        // area adds 100 and two siblings there another 100, making 222; a factor of 0.25 turns
        // that into 55.5. An idle division starts 10000 higher and so goes first in practice.
        double score = Present(at) - Wanted(at) + (candidate.m_Idle ? IDLE_BONUS : 0.0) + candidate.m_Fixed;
        if (const CUnit* parent = army.GetParent())
        {
            const SParentInArea& counts = m_ParentsInArea[parent];
            // A candidate already planned for the area is among the counted children and is taken
            // off again, so that it does not attract itself.
            score += (counts.m_Parent ? 100.0 : 0.0) + 50.0 * (counts.m_Children - (candidate.m_InArea ? 1 : 0));
        }
        score *= candidate.m_Factor;
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
    }
    if (best == nullptr)
        return nullptr;
    best->m_Sent = true;
    // Raises the score of its remaining siblings by 50 in the next pick, which tends to keep a
    // corps together. One counted there before is not added twice.
    if (const CUnit* parent = best->m_Army->GetParent(); parent != nullptr && !best->m_InArea)
        ++m_ParentsInArea[parent].m_Children;
    wasIdle = best->m_Idle;
    return best->m_Army;
}

// Whether the unit may be sent to the area at all; faces enemy tells that
// an area beside its own is held by a country at war with the agent's.
bool COverseasRun::MaySend(const CArmy& army, const COwnerArea& target, bool& facesEnemy) const
{
    const CProvince* position = Position(army);
    const COwnerArea& at = *AreaOf(position);
    // Also keeps a null position from being dereferenced further down, since it gives the null
    // area.
    if (!at.IsValid() || !m_Agent.CanSendOverseas(army, target))
        return false;
    // Paratroopers are left to the air transports as long as the agent has some.
    if (CAIUnit::GetArmyRole(army) == CAIUnit::ROLE_PARATROOPERS && !m_Agent.m_AirTransports.empty())
        return false;
    for (const COwnerArea::SNeighbourLink& link : at.GetNeighbourLinks())
        if (link.m_Area != nullptr && IsEnemy(link.m_Area->GetOwnerTag()))
        {
            facesEnemy = true;
            // Refuses to move a division by sea from one side of an enemy area to another side of
            // the same area, as it faces that enemy already.
            if (target.IsNeighbourOf(*link.m_Area))
                return false;
        }
    // Concerns a division that faces the enemy on somebody else's ground. It stays if the holder
    // is a master or puppet, or fights the same war and is no enemy. Ground held by rebels does
    // not bind it.
    const CCountryTag& holder = position->GetController();
    if (facesEnemy && holder.IsValid() && holder != m_Tag && !holder.IsRebel())
    {
        if (m_Country.IsMasterOrPuppetOf(holder))
            return false;
        const CDiplomacyStatus* relation = m_Country.GetRelation(holder.GetIndex());
        if (relation != nullptr && relation->IsFightingWarTogether() && !m_Country.IsEnemy(holder))
            return false;
    }
    // A theatre's own headquarters may go to the main area and nowhere else.
    return !(m_Theatre != nullptr && &army == m_Agent.GetUnit() && &target != &MainArea());
}

double COverseasRun::SendScore(const CArmy& army, const COwnerArea& target, bool enemy, bool bordering,
                               bool facesEnemy) const
{
    const double garrison = m_Agent.GetGarrisonValue(army);
    double score = 0.0;
    // Landing troops are rated by invasion value. For an area at the front the garrison value
    // counts against a division, 30 giving 101 - 30 = 71, and one already facing an enemy gets
    // nothing. For a quiet area good garrison troops are drawn from the front, and others get 0.
    if (enemy)
        score += m_Agent.GetInvasionValue(army);
    else if (bordering)
        score += facesEnemy ? 0.0 : 101.0 - garrison;
    else if (facesEnemy)
        score += garrison;
    // An area without neighbours, such as an island, favours garrison troops further: a quiet one
    // gives a front division of garrison value 30 a score of 30 + 60 = 90.
    if (target.GetNeighbourLinks().empty())
        score += 2.0 * garrison;
    return score;
}

void COverseasRun::SendTo(CArmy& army, CProvince& landing, const COwnerArea& target)
{
    // Read before the move order below, which may change where the army is heading; the count must
    // be taken from the area it leaves.
    const COwnerArea& from = *AreaOf(Position(army));
    SetTarget(army, landing.GetProvinceID(), army.GetStagingProvince());
    // A division that can get there by itself is sent at once and adds nothing to the transport
    // weight. The others join the shipping list, which the steps after FillDeficits read.
    if (landing.CanBeReachedBy(army, false, false))
    {
        m_Agent.GetAI().MoveUnit(&army, landing.GetProvinceID(), 0, true, true);
        m_Acted = true;
    }
    else
    {
        m_Shipping.push_back(&army);
        AddWeight(army);
    }
    ++Counts(target).m_Present;
    --Counts(from).m_Present;
    // Keeps UpdateTransportState from clearing a pair of provinces that this division has just
    // given a use again.
    if (&landing == m_Debark && m_Embark != nullptr && &from == &m_Embark->GetOwnerArea())
        ++m_Waiting;
}

// A headquarters goes to a port of the area where most of its land
// children are or are bound.
void COverseasRun::FollowDivisions()
{
    for (CArmy* headquarters : m_Agent.m_SubHQs)
    {
        // Headquarters already bound somewhere are left alone, as are theatres, whose level is the
        // smallest number.
        if (TargetOf(*headquarters) != 0 || headquarters->GetLevel() <= LEVEL_THEATRE)
            continue;
        const COwnerArea* own = AreaOf(Position(*headquarters));
        // A list in the order of the children rather than a map, so that equal counts resolve the
        // same way each time.
        std::vector<std::pair<const COwnerArea*, int>> counts;
        for (const CUnit* child : headquarters->GetChildren())
        {
            if (!child->IsLand())
                continue;
            // Uses the targets set earlier in this run, so the headquarters follows divisions that
            // have not left yet.
            const COwnerArea* at = AreaOf(PlanningPosition(*child));
            const auto found = std::find_if(counts.begin(), counts.end(),
                                            [at](const auto& entry) { return entry.first == at; });
            if (found != counts.end())
                ++found->second;
            else
                counts.emplace_back(at, 1);
        }
        const auto ownEntry =
            std::find_if(counts.begin(), counts.end(), [own](const auto& entry) { return entry.first == own; });
        const COwnerArea* best = own;
        // The own area is the bar to beat: with 2 children here and 2 elsewhere the headquarters
        // stays, with 3 elsewhere it goes.
        int bestCount = ownEntry != counts.end() ? ownEntry->second : 0;
        for (const auto& [area, count] : counts)
            if (count > bestCount)
            {
                best = area;
                bestCount = count;
            }
        if (!best->IsValid() || best == own)
            continue;
        // Sets the target and clears the staging province. The headquarters is not put on the
        // shipping list here, so it waits until SortUnits finds its target in a later run.
        if (CProvince* port = CAIUnit::FindNearestPort(*best, m_Agent))
            SetTarget(*headquarters, port->GetProvinceID(), 0);
    }
}

// A half-set state, or one whose debark province no division waits for in
// the embark area, is cleared to be chosen again.
void COverseasRun::UpdateTransportState()
{
    // Keeps two states: nothing chosen, or both provinces set with at least one unit waiting.
    // Anything else is reset.
    if ((m_Debark != nullptr) == (m_Embark != nullptr) && (m_Debark == nullptr || m_Waiting >= 1))
        return;
    m_Agent.PostCommand(std::make_unique<CSetPlanTransportStateCommand>(*m_Agent.GetUnit(), 0, 0));
    m_Acted = true;
    // The posted command has not changed the plan yet, so the run's own pointers are cleared for
    // Run to choose again straight away.
    m_Debark = nullptr;
    m_Embark = nullptr;
}

void COverseasRun::ChooseTransportState()
{
    std::vector<const CProvince*> rejected;
    // Tries the landings from the most to the least valued until one has a usable embark port.
    // Without anything to ship or any transport fleet no state is set.
    while (m_Weight > 0 && !m_Agent.m_TransportFleets.empty())
    {
        CProvince* debark = ChooseDebark(rejected);
        if (debark == nullptr)
            return;
        std::vector<CArmy*> bound;
        std::vector<std::pair<const COwnerArea*, int>> counts;
        for (CArmy* army : m_Shipping)
        {
            if (TargetOf(*army) != debark->GetProvinceID())
                continue;
            bound.push_back(army);
            const CProvince* heading =
                army->GetAIDestination() > 0 ? CUnit::FindProvince(army->GetAIDestination()) : nullptr;
            // The destination counts if the agent's country controls it, since that is where the
            // unit can be picked up; otherwise the place where it stands does.
            const CProvince* at = heading != nullptr && heading->GetController() == m_Tag ? heading
                                                                                           : army->GetLocation();
            const COwnerArea* area = AreaOf(at);
            // Units already in the debark area need no ship there and must not make it look like a
            // place to embark.
            if (area == &debark->GetOwnerArea())
                continue;
            const auto found = std::find_if(counts.begin(), counts.end(),
                                            [area](const auto& entry) { return entry.first == area; });
            if (found != counts.end())
                ++found->second;
            else
                counts.emplace_back(area, 1);
        }
        // The area with most of the bound units is tried first. A stable sort keeps equals in the
        // order in which their units were met.
        std::stable_sort(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (const auto& [area, count] : counts)
            if (CProvince* embark = CAIUnit::FindEmbarkPort(m_Agent, *area, *debark, bound))
            {
                m_Agent.PostCommand(std::make_unique<CSetPlanTransportStateCommand>(
                    *m_Agent.GetUnit(), embark->GetProvinceID(), debark->GetProvinceID()));
                m_Acted = true;
                return;
            }
        // Takes the landing out of the next choice. Without this ChooseDebark would return the
        // same one again and the loop would not end.
        rejected.push_back(debark);
    }
}

// The landing most worth a ship: divisions from areas that want none, or
// hold objectives, and landings on others' ground count more.
CProvince* COverseasRun::ChooseDebark(const std::vector<const CProvince*>& rejected) const
{
    std::vector<std::pair<CProvince*, int>> scores;
    for (const CArmy* army : m_Shipping)
    {
        CProvince* target = CUnit::FindProvince(TargetOf(*army));
        if (target == nullptr)
            continue;
        const COwnerArea& at = *AreaOf(Position(*army));
        const auto found = m_Counts.find(at.GetSerial());
        const SAreaCounts counts = found != m_Counts.end() ? found->second : SAreaCounts{};
        // A unit from an area that wants none adds 4, otherwise 1; objectives there add 3 and a
        // landing not under own control adds 10. Two units from unwanted areas without objectives
        // bound for foreign ground make 14 + 14 = 28, while one leaving a wanted area for own
        // ground makes 1.
        int value = counts.m_Wanted < 1 ? 4 : 1;
        if (counts.m_Objectives > 0)
            value += 3;
        if (target->GetController() != m_Tag)
            value += 10;
        const auto entry = std::find_if(scores.begin(), scores.end(),
                                        [target](const auto& score) { return score.first == target; });
        if (entry != scores.end())
            entry->second += value;
        else
            scores.emplace_back(target, value);
    }
    CProvince* best = nullptr;
    int bestScore = 0;
    for (const auto& [province, score] : scores)
        if (score > bestScore && std::find(rejected.begin(), rejected.end(), province) == rejected.end())
        {
            bestScore = score;
            best = province;
        }
    return best;
}

// The divisions for the debark province go to the embark port and board;
// transports are brought until they can carry them all.
void COverseasRun::Embark()
{
    const COwnerArea& embarkArea = m_Embark->GetOwnerArea();
    std::int64_t weight = 0;
    for (CArmy* army : m_Shipping)
    {
        // Passes over units that are already aboard, fighting or locked in a move, so transports
        // are not brought for them either.
        if (TargetOf(*army) != m_Debark->GetProvinceID() || AreaOf(Position(*army)) != &embarkArea ||
            army->IsCarried() || InRunningCombat(*army) || CAIUnit::IsMoveLocked(*army))
            continue;
        // Includes units still marching to the port, so that the ships can be there when they
        // arrive.
        weight += GetRawTransportWeight(*army) / 1000;
        if (army->GetLocation() == m_Embark)
            m_Acted = m_Agent.LoadArmyOnTransport(*army) || m_Acted;
        else
        {
            m_Agent.GetAI().MoveUnit(army, m_Embark->GetProvinceID(), 0, true, true);
            m_Acted = true;
        }
    }
    std::int64_t capacity = 0;
    // Counts fleets on their way to the port as well as those in it. One with a real order is busy
    // with something else and does not count.
    for (const CNavy* fleet : m_Agent.m_TransportFleets)
        if (!HasRealOrder(*fleet) && Position(*fleet) == m_Embark)
            capacity += fleet->GetTransportCapability();
    BringTransports(weight, capacity);
    // Handles the first free fleet in port and returns. It is dispatched when PrepareEmbarkation
    // gives false; otherwise it stays where it is for this run.
    for (CNavy* fleet : m_Agent.m_TransportFleets)
        if (fleet->GetLocation() == m_Embark && !HasRealOrder(*fleet))
        {
            if (!m_Agent.PrepareEmbarkation())
                m_Agent.DispatchTransport(*fleet);
            return;
        }
}

// The cheapest fleet to bring, by distance and by how worn it is.
void COverseasRun::BringTransports(std::int64_t weight, std::int64_t capacity)
{
    // Sent fleets are remembered here, so the loop does not rely on a move order showing at once
    // in the fleet's position.
    std::vector<const CNavy*> sent;
    while (weight > capacity)
    {
        CNavy* best = nullptr;
        double bestCost = NO_COST;
        for (CNavy* fleet : m_Agent.m_TransportFleets)
        {
            const CProvince* location = fleet->GetLocation();
            // Leaves out fleets at or bound for the port, busy ones, those with less than a
            // hundredth of their organisation (raw 10), and those that cannot reach the port.
            if (location == nullptr || Position(*fleet) == m_Embark || IsUnitBusy(*fleet) ||
                std::find(sent.begin(), sent.end(), fleet) != sent.end() ||
                fleet->GetOrganisationRatio().GetRaw() < 10 || !m_Embark->CanBeReachedBy(*fleet, false, false))
                continue;
            const double wear = (1.0 - static_cast<double>(fleet->GetStrengthRatio().Get())) +
                                (1.0 - static_cast<double>(fleet->GetOrganisationRatio().Get()));
            // Wear stretches the distance. At 0.8 strength and 0.5 organisation the wear is 0.7
            // and the factor 2.4, so a worn fleet 100 away costs 240 and a fresh one 200 away is
            // preferred.
            const double cost = (wear * 2.0 + 1.0) * NavalDistance(*location, *m_Embark);
            if (cost < bestCost)
            {
                bestCost = cost;
                best = fleet;
            }
        }
        // Gives up with too little capacity when no fleet is left; those already sent keep their
        // orders.
        if (best == nullptr)
            return;
        sent.push_back(best);
        m_Agent.GetAI().MoveUnit(best, m_Embark->GetProvinceID(), 0, false, false);
        m_Acted = true;
        capacity += best->GetTransportCapability();
    }
}

int COverseasRun::Wanted(const COwnerArea& area) const
{
    // Looks the area up without creating an entry, so it works in const methods and leaves
    // m_Counts as it is. An area not known to the run wants 0.
    const auto found = m_Counts.find(area.GetSerial());
    return found != m_Counts.end() ? found->second.m_Wanted : 0;
}

int COverseasRun::Present(const COwnerArea& area) const
{
    const auto found = m_Counts.find(area.GetSerial());
    return found != m_Counts.end() ? found->second.m_Present : 0;
}

bool COverseasRun::IsTarget(const COwnerArea& area) const
{
    const auto found = m_Counts.find(area.GetSerial());
    return found != m_Counts.end() && found->second.m_Target;
}

void COverseasRun::AddTarget(const COwnerArea& area)
{
    SAreaCounts& counts = Counts(area);
    if (counts.m_Target)
        return;
    counts.m_Target = true;
    m_Targets.push_back(&area);
}

int COverseasRun::TargetOf(const CArmy& army) const
{
    // Planning code must ask here and not the army, whose own target is out of date once SetTarget
    // has run.
    const auto found = m_TargetCopy.find(&army);
    return found != m_TargetCopy.end() ? found->second : army.GetTargetProvince();
}

const COwnerArea* COverseasRun::TargetAreaOf(const CArmy& army) const
{
    const int target = TargetOf(army);
    const CProvince* province = target > 0 ? CUnit::FindProvince(target) : nullptr;
    // Null for no target, an unknown province or one in no valid area, so callers can compare it
    // with an area's address directly.
    return province != nullptr && province->GetOwnerArea().IsValid() ? &province->GetOwnerArea() : nullptr;
}

// The target of a land unit that has one, by this run's copy, else where
// it is heading or stands.
CProvince* COverseasRun::PlanningPosition(const CUnit& unit) const
{
    if (const CArmy* army = unit.AsArmy())
        if (const int target = TargetOf(*army); target > 0)
            if (CProvince* province = CUnit::FindProvince(target))
                return province;
    return Position(unit);
}

void COverseasRun::SetTarget(CArmy& army, int target, int staging)
{
    // Copy and command must change together; a target posted without the copy would not be seen by
    // the rest of the run. The staging province is overwritten too, so pass the present one to
    // keep it.
    m_TargetCopy[&army] = target;
    m_Agent.PostCommand(std::make_unique<CSetAIParamCommand>(army, target, staging));
}

const COwnerArea& COverseasRun::MainArea() const
{
    // Without a theatre this is the null area, so callers test for a theatre or for validity
    // first.
    return m_Theatre != nullptr ? m_Theatre->GetMainOwnerArea() : GetNullOwnerArea();
}

bool HasTransportCapability(const CCountry& country)
{
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (unit->GetTransportCapability() > 0)
            return true;
    return false;
}
} // namespace overseas

bool CAIUnit::PlanOverseasOperations(bool daily)
{
    // Runs when a check was asked for, on the daily call, or whenever the AI is not in full
    // control of the unit.
    if (m_Unit == nullptr || !(m_NeedsTransportCheck || daily || !m_AI->IsInControl()))
        return false;
    // Cleared before the tests below, so a country without transports does not try again until the
    // next request or daily call.
    m_NeedsTransportCheck = false;
    const CCountry* country = GetCountry();
    if (country == nullptr || !overseas::HasTransportCapability(*country))
        return false;
    return overseas::COverseasRun(*this, *country).Run();
}

// The common gate for giving and keeping an overseas target. SortUnits calls it again for units
// that have one, so a condition added here also cancels voyages already planned.
bool CAIUnit::CanSendOverseas(const CArmy& army, const COwnerArea& target) const
{
    const CCountry* country = GetCountry();
    const CProvince* location = army.GetLocation();
    const CProvince* position = overseas::Position(army);
    // The test for an empty area must stay ahead of the front() call below.
    if (country == nullptr || location == nullptr || position == nullptr || target.IsEmpty())
        return false;
    const CProvince& first = *target.GetProvinces().front();
    // The first province speaks for the whole area: if it is on the army's present continent, the
    // army is not sent by sea. An army without a continent passes.
    if (location->GetContinent() != nullptr && location->GetContinent() == first.GetContinent())
        return false;
    const COwnerArea& from = position->GetOwnerArea();
    // From an area without a usable naval base nobody can embark, so the army must be able to
    // reach the target without one.
    if (from.IsValid() && (from.IsPortLess() || from.GetNavalBasePorts().empty()) &&
        !first.CanBeReachedBy(army, false, false))
        return false;
    // An army standing on or heading for ground held by an enemy has a task there and is not taken
    // away.
    if (position->GetController().IsValid() && country->IsAtWarWith(position->GetController(), nullptr))
        return false;
    if (overseas::InRunningCombat(army) || IsMoveLocked(army) || !CanTakeUnit(army, nullptr, true, true))
        return false;
    const int role = GetArmyRole(army);
    const CCountryTag holder = target.GetOwnerTag();
    // Headquarters and security units take no part in a landing on enemy ground, but may go to
    // areas of others.
    if (holder.IsValid() && country->IsAtWarWith(holder, nullptr))
    {
        if (role == ROLE_HEADQUARTERS || role == ROLE_SECURITY)
            return false;
    }
    else if (role == ROLE_ARMOUR || role == ROLE_FAST)
    {
        // Armour and fast units are kept for places where they can move on: an area with land
        // neighbours, or the capital's. They are not taken from an area bordering an enemy.
        const bool worthIt = !target.GetNeighbourLinks().empty() || overseas::CapitalArea(*country) == &target;
        if (!worthIt || (from.IsValid() && from.BordersEnemy()))
            return false;
    }
    return !from.IsValid() || CCountry::CanReachAreaBySea(*country, from, target);
}

// The port with the highest base level, the first of equals, or null when the area has none.
CProvince* CAIUnit::FindBestPort(const COwnerArea& area)
{
    CProvince* best = nullptr;
    std::int32_t bestLevel = 0;
    for (CProvince* port : overseas::Ports(area))
        if (const std::int32_t level = overseas::NavalBaseLevel(*port); best == nullptr || level > bestLevel)
        {
            bestLevel = level;
            best = port;
        }
    return best;
}

// Nearest means the smallest average naval distance to the agent's goals. These are the plan's
// objectives, else its operations area, else the unit's own location.
CProvince* CAIUnit::FindNearestPort(const COwnerArea& area, const CAIUnit& agent)
{
    std::vector<const CProvince*> goals;
    if (const CUnit* unit = agent.GetUnit())
    {
        for (const CObjective& objective : unit->GetPlan().GetObjectives())
            if (const CProvince* province = CUnit::FindProvince(objective.GetProvince()))
                goals.push_back(province);
        if (goals.empty())
            goals.assign(unit->GetPlan().GetOpsArea().begin(), unit->GetPlan().GetOpsArea().end());
        if (goals.empty() && unit->GetLocation() != nullptr)
            goals.push_back(unit->GetLocation());
    }
    CProvince* best = nullptr;
    double bestCost = overseas::NO_COST;
    for (CProvince* port : overseas::Ports(area))
    {
        // Without any goal the cost stays 0 for each port, so the first one in province order is
        // taken.
        double cost = 0.0;
        for (const CProvince* goal : goals)
            cost += overseas::NavalDistance(*port, *goal);
        if (!goals.empty())
            cost /= static_cast<double>(goals.size());
        if (cost < bestCost)
        {
            bestCost = cost;
            best = port;
        }
    }
    return best;
}

CProvince* CAIUnit::FindEmbarkPort(const CAIUnit& agent, const COwnerArea& area, const CProvince& debark,
                                   const std::vector<CArmy*>& bound)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* sea = overseas::SeaOf(debark);
    std::vector<const CProvince*> waiting;
    // Counts units standing in the area now. The list must not be empty, since it divides the cost
    // below.
    for (const CArmy* army : bound)
        if (const CProvince* location = army->GetLocation(); location != nullptr && area.Contains(*location))
            waiting.push_back(location);
    if (waiting.empty() || map == nullptr || sea == nullptr)
        return nullptr;
    CProvince* best = nullptr;
    double bestCost = overseas::NO_COST;
    for (CProvince* port : overseas::Ports(area))
    {
        double cost = 0.0;
        for (const CProvince* location : waiting)
            cost += overseas::NavalDistance(*port, *location);
        cost /= static_cast<double>(waiting.size());
        const CProvince* portSea = overseas::PortSea(*port);
        // The cost is compared first, so the crossing test runs just for ports that would win. A
        // port from which the fleet may not cross to the landing's sea is passed over, however
        // near.
        if (cost < bestCost && portSea != nullptr &&
            map->CanCrossBetween(portSea->GetProvinceID(), sea->GetProvinceID(), agent.GetCountryTag()))
        {
            bestCost = cost;
            best = port;
        }
    }
    return best;
}

CProvince* CAIUnit::FindLandingProvince(const CAIUnit& agent, const COwnerArea& area)
{
    std::vector<const CProvince*> objectives;
    // Objectives outside the area are left out. With none inside, nearness stays 0 and the other
    // terms decide.
    if (const CUnit* unit = agent.GetUnit())
        for (const CObjective& objective : unit->GetPlan().GetObjectives())
            if (const CProvince* province = CUnit::FindProvince(objective.GetProvince());
                province != nullptr && area.Contains(*province))
                objectives.push_back(province);
    CProvince* best = nullptr;
    double bestScore = overseas::NO_COST;
    for (CProvince* province : area.GetProvinces())
    {
        if (province->GetTemplate() == nullptr)
            continue;
        int neighbours = 0;
        std::int64_t bases = 0;
        bool bySeaOnly = true;
        for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            // A neighbour counts if it is passable land in play under the same controller, that
            // is, ground the landed troops can advance into without a new front.
            if (adjacency.m_Type == ADJACENCY_IMPASSABLE || neighbour == nullptr ||
                !overseas::IsLandInPlay(*neighbour) || neighbour->GetController() != province->GetController())
                continue;
            ++neighbours;
            bases += overseas::NavalBaseLevel(*province);
            // Stays true while the counted neighbours are reached across a strait, which would
            // leave the landed troops without a way on by land.
            bySeaOnly = bySeaOnly && adjacency.m_Type == ADJACENCY_SEA;
        }
        if (!overseas::IsPort(*province) && bases < 1)
            continue;
        const int defenders = province->GetUnits().CountHostileRegiments(agent.GetCountryTag());
        if (defenders > overseas::MAX_LANDING_DEFENDERS)
            continue;
        double nearness = 0.0;
        for (const CProvince* objective : objectives)
            nearness += overseas::MapDistance(*province, *objective);
        if (!objectives.empty())
            nearness /= static_cast<double>(objectives.size());
        // An objective itself gets a tenth of its average distance: 40 becomes 4.
        if (std::find(objectives.begin(), objectives.end(), province) != objectives.end())
            nearness /= 10.0;
        // The lowest score wins. Base levels are raw, so a whole level takes 1000 off and usually
        // outweighs distance; a hostile regiment adds 34.
        double score = nearness - overseas::NavalBaseLevel(*province) - 0.5 * static_cast<double>(bases) -
                       10.0 * neighbours + 34.0 * defenders;
        // The added 1000 is as much as a whole base level takes off, so such a province is mostly
        // a last resort. One without counted neighbours is not charged.
        if (bySeaOnly && neighbours > 0)
            score += 1000.0;
        if (score < bestScore)
        {
            bestScore = score;
            best = province;
        }
    }
    return best;
}
