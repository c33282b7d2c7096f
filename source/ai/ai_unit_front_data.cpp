// What a military agent derives from its operations area: the enemy
// provinces along its edge, the friendly ring beyond it, own pockets cut off
// and the way to relieve them, the provinces to hold when withdrawing, the
// weighted attack entries and the flags that say whether the area faces an
// enemy. All of it reads the game and writes only the agent.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "map/area_border.h"
#include "map/area_path.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "rules/flags.h"
#include "rules/modifier_key.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>

namespace front_data
{
// Bounds the greedy choice in PickReliefStarts, and with it the land path searches of
// AddReliefRoutes, to three for each pair of front area and pocket.
constexpr int MAX_RELIEF_STARTS = 3;
// Start value of a minimum search: a pair of provinces at this distance or beyond never beats it,
// so such a start is not picked.
constexpr int NO_DISTANCE = 100000;
// The weight factor is kept in thousandths.
constexpr int FULL_FACTOR = 1000;
// Both limits are thousandths but measure different things: this one bounds the strength ratio,
// the next one the resulting factor. At a ratio of 150 the factor is still whole, while 50 is the
// lowest factor that can come out.
constexpr int WEAK_ENEMY_SHARE = 150;
constexpr int WEAK_ENEMY_FLOOR = 50;

// Compares addresses, not ids, and walks the list, so the cost of a call grows with the list's
// length.
bool Holds(const std::vector<CProvince*>& provinces, const CProvince* province)
{
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}

// Keeps the first place of each province, so a list filled through it is in order of discovery and
// free of duplicates. FindObjectiveCloseness depends on that: a border province listed twice would
// have its entry rescaled twice.
void AppendOnce(std::vector<CProvince*>& provinces, CProvince* province)
{
    if (!Holds(provinces, province))
        provinces.push_back(province);
}

// The question runs from the first province to the second, as the first one's own adjacency table
// is read. A negative index means no adjacency, and an impassable one counts as none.
bool IsNeighbourOf(const CProvince& province, const CProvince& other)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    if (shape == nullptr)
        return false;
    const int index = shape->GetAdjacencyIndex(other.GetProvinceID());
    return index >= 0 && shape->GetAdjacencies()[static_cast<std::size_t>(index)].m_Type != ADJACENCY_IMPASSABLE;
}

bool IsCrossing(int adjacencyType)
{
    return adjacencyType == ADJACENCY_SEA || adjacencyType == ADJACENCY_RIVER;
}

// An ally's ground: a master or puppet, or a co-belligerent that is no
// enemy. The country's own ground does not count.
bool IsFriendly(const CCountry& country, const CCountryTag& controller)
{
    // Rebel and invalid controllers are turned away here, before the relation look-up below uses
    // the controller's index.
    if (!controller.IsValid() || controller.IsRebel() || controller.GetIndex() == country.GetTag().GetIndex())
        return false;
    if (country.IsMasterOrPuppetOf(controller))
        return true;
    const CDiplomacyStatus* status = country.GetRelation(controller.GetIndex());
    // A co-belligerent has to pass both tests: fighting beside the country in one war does not
    // help a controller that is its enemy. Masters and puppets have already returned and skip the
    // enemy test.
    return status != nullptr && status->IsFightingWarTogether() && !country.IsEnemy(controller);
}

// Held by someone the country fights there: a war, the rebels on either
// side, or an undeclared war that covers the province.
bool IsHostileGround(const CCountry& country, const CProvince& province)
{
    const CCountryTag& controller = province.GetController();
    return controller.GetIndex() != country.GetTag().GetIndex() && country.IsAtWarWith(controller, &province);
}

// Ground without a valid owner area is left out, so the rings built by FindOuterRing hold no such
// province even where a friend controls it.
bool IsFriendlyLand(const CCountry& country, const CProvince& province)
{
    return province.GetOwnerArea().IsValid() && IsFriendly(country, province.GetController());
}

// Works in two passes: first each border province gets its average distance to the objectives in
// its own area, then the averages are turned round and scaled so that the nearest reads 100 and
// the farthest 0. Averages of 200, 300 and 600 become 100, 75 and 0.
void FindObjectiveCloseness(CAIUnit& agent)
{
    agent.m_ObjectiveCloseness.clear();
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    const std::vector<CObjective>& objectives = agent.GetUnit()->GetPlan().GetObjectives();
    float lowest = 1000000.0F;
    float highest = 0.0F;
    for (const CProvince* border : agent.m_BorderProvinces)
    {
        const COwnerArea& area = border->GetOwnerArea();
        if (!area.IsValid())
            continue;
        std::int64_t sum = 0;
        int count = 0;
        for (const CObjective& objective : objectives)
        {
            const CProvince* target = CUnit::FindProvince(objective.GetProvince());
            // Areas are compared by address. An objective in another area does not enter the
            // average, and a border province with no objective in its own area gets no entry at
            // all.
            if (target == nullptr || &target->GetOwnerArea() != &area)
                continue;
            sum += map->GetDistance(border->GetProvinceID(), target->GetProvinceID());
            ++count;
        }
        if (count == 0)
            continue;
        const float average = static_cast<float>(sum) / static_cast<float>(count);
        highest = std::max(highest, average);
        lowest = std::min(lowest, average);
        agent.m_ObjectiveCloseness[border->GetProvinceID()] = average;
    }
    // Without entries the start values make the span negative, and with equal averages it is zero.
    // Both leave here, as the scaling below divides by the span.
    if (highest - lowest <= 0.0F)
        return;
    // Walked through the border list, so the map itself is never iterated.
    for (const CProvince* border : agent.m_BorderProvinces)
    {
        const auto entry = agent.m_ObjectiveCloseness.find(border->GetProvinceID());
        if (entry != agent.m_ObjectiveCloseness.end())
            entry->second = (highest - entry->second) * 100.0F / (highest - lowest);
    }
}

// The own areas of the operations area that border an enemy, each once.
std::vector<COwnerArea*> FindFrontAreas(const CAIUnit& agent, const CCountryTag& country)
{
    std::vector<COwnerArea*> areas;
    for (const CProvince* province : agent.m_OperationsArea)
    {
        COwnerArea& area = province->GetOwnerArea();
        if (province->GetController().GetIndex() != country.GetIndex() || !area.IsValid() || !area.BordersEnemy())
            continue;
        if (std::find(areas.begin(), areas.end(), &area) == areas.end())
            areas.push_back(&area);
    }
    return areas;
}

// Up to three provinces of the operations area in the start area, nearest
// first to the pocket.
std::vector<CProvince*> PickReliefStarts(const CAIUnit& agent, const COwnerArea& start, const COwnerArea& pocket)
{
    std::vector<CProvince*> picks;
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return picks;
    // Each round scans the whole operations area for the nearest province not yet picked, so the
    // picks come out in order of distance. The strict comparison lets the earlier province win a
    // tie. The loop ends early when the start area has no province left to offer.
    while (static_cast<int>(picks.size()) < MAX_RELIEF_STARTS)
    {
        CProvince* best = nullptr;
        int bestDistance = NO_DISTANCE;
        for (CProvince* province : agent.m_OperationsArea)
        {
            if (&province->GetOwnerArea() != &start || Holds(picks, province))
                continue;
            for (const CProvince* target : pocket.GetProvinces())
            {
                const int distance = map->GetDistance(province->GetProvinceID(), target->GetProvinceID());
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = province;
                }
            }
        }
        if (best == nullptr)
            break;
        picks.push_back(best);
    }
    return picks;
}

void AddReliefRoutes(CAIUnit& agent, const CCountry& country, const std::vector<CProvince*>& starts,
                     const COwnerArea& pocket)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || pocket.IsEmpty())
        return;
    // Every route aims at the first province of the pocket, so the emptiness test above has to
    // come before this line.
    const CProvince& goal = *pocket.GetProvinces().front();
    std::vector<int> route;
    for (const CProvince* start : starts)
    {
        route.clear();
        if (!CCountry::FindLandPath(country.GetTag(), *start, goal, route))
            continue;
        for (int id : route)
        {
            CProvince* step = CUnit::FindProvince(id);
            // Only the hostile steps of a route are kept, since they are what must be taken to
            // reopen the way. Routes from several starts often share steps, and each is recorded
            // once.
            if (step != nullptr && IsHostileGround(country, *step))
                AppendOnce(agent.m_ReliefPath, step);
        }
    }
}

// Own port-less areas at the front that the operations area reaches only
// over unsafe ground, and the hostile provinces on the way to them.
void FindCutOffAreas(CAIUnit& agent, const CCountry& country)
{
    // Both lists gather over all pairs of front area and pocket, so they are emptied once here and
    // not inside the loops. A pocket near two front areas is met twice.
    agent.m_ReliefPath.clear();
    agent.m_CutOffProvinces.clear();
    const std::vector<COwnerArea*> fronts = FindFrontAreas(agent, country.GetTag());
    const CProvince* capital = country.GetActingCapitalLocation();
    const COwnerArea* capitalArea = capital != nullptr ? &capital->GetOwnerArea() : nullptr;
    const CAccessAreaCostCallback access(country.GetTag());
    const CSafeAreaCostCallback safe(country.GetTag());
    std::vector<COwnerArea*> path;
    // A copy: the searches leave the country's list alone, but the list is
    // the country's, not ours.
    const std::vector<COwnerArea*> ownAreas = country.GetOwnerAreas();
    for (COwnerArea* pocket : ownAreas)
    {
        if (!pocket->GetNavalBasePorts().empty() || pocket == capitalArea || !pocket->BordersEnemy())
            continue;
        for (COwnerArea* start : fronts)
        {
            if (start == pocket)
                continue;
            path.clear();
            // Two searches decide together: the pocket must be reachable by a path of fewer than
            // three areas where access alone counts, and must not be reachable under the safe
            // cost. A longer way, or any safe one, means the pair is passed over.
            if (!FindAreaPath(*start, *pocket, access, path) || path.size() >= 3)
                continue;
            path.clear();
            if (FindAreaPath(*start, *pocket, safe, path))
                continue;
            for (CProvince* province : pocket->GetProvinces())
                AppendOnce(agent.m_CutOffProvinces, province);
            AddReliefRoutes(agent, country, PickReliefStarts(agent, *start, *pocket), *pocket);
        }
    }
}

// The factor, in thousandths, that lowers the weight against an enemy side
// far weaker than the country: at most 15 % of its strength scales down to a
// floor of 5 %.
int GetWeakEnemyFactor(const CCountry& country, const std::vector<CCountryTag>& enemies)
{
    const std::int64_t own = country.GetStrengthRatingTotal().GetRaw();
    // Returns the whole factor where there is nothing to compare, which also keeps both divisions
    // below from a zero divisor.
    if (enemies.empty() || own <= 0)
        return FULL_FACTOR;
    std::int64_t sum = 0;
    for (const CCountryTag& enemy : enemies)
        if (const CCountry* other = enemy.GetCountry())
            sum += other->GetStrengthRatingTotal().GetRaw();
    const std::int64_t average = sum / static_cast<std::int64_t>(enemies.size());
    // With an own strength of 2000 and an average enemy of 150 the ratio is 75, half of the limit,
    // and the factor becomes 500. A ratio of 7 would give 46 and is raised to the floor of 50.
    const std::int64_t ratio = average * 1000 / own;
    if (ratio > WEAK_ENEMY_SHARE)
        return FULL_FACTOR;
    return static_cast<int>(std::max<std::int64_t>(ratio * 1000 / WEAK_ENEMY_SHARE, WEAK_ENEMY_FLOOR));
}

// What the neighbour scan of one province of the area finds.
struct SAttackScan
{
    bool m_HostileSide = false;
    bool m_EnemySide = false;
    // Friends and border foes exclude each other: a neighbour in friendly hands is not counted as
    // a foe even when it is in the border list.
    int m_Friends = 0;
    int m_BorderFoes = 0;
    std::vector<CCountryTag> m_Enemies;
};

// Collects in one walk over the neighbours what the scoring needs. The objective areas stand in
// for hostility where the agent lacks full control; with full control the caller passes an empty
// list and the strategy alone decides.
SAttackScan ScanAttackNeighbours(const CAIUnit& agent, const CCountry& country, const CProvince& province,
                                 const std::vector<const COwnerArea*>& objectiveAreas)
{
    SAttackScan scan;
    const CAIStrategy& strategy = country.GetAIStrategy();
    const bool major = country.IsMajor();
    ForEachAILandNeighbour(province, [&](CProvince& neighbour, int) {
        const CCountryTag& controller = neighbour.GetController();
        bool found = false;
        if (!scan.m_HostileSide && strategy.IsHostile(controller))
            scan.m_HostileSide = found = true;
        else if (std::find(objectiveAreas.begin(), objectiveAreas.end(), &neighbour.GetOwnerArea()) !=
                 objectiveAreas.end())
            scan.m_HostileSide = found = true;
        if (!scan.m_EnemySide && major && strategy.IsEnemy(controller))
            scan.m_EnemySide = found = true;
        // The neighbour that first raises a flag enters its controller, as does one in an
        // objective area. A further hostile neighbour of a side already flagged does not, so this
        // is no full list of hostile neighbours. GetWeakEnemyFactor averages over it, which is why
        // each country may appear once.
        if (found && controller.IsValid() && !controller.IsRebel())
        {
            const bool listed = std::any_of(scan.m_Enemies.begin(), scan.m_Enemies.end(), [&](const CCountryTag& tag) {
                return tag.GetIndex() == controller.GetIndex();
            });
            if (!listed)
                scan.m_Enemies.push_back(controller);
        }
        if (IsFriendly(country, controller))
            ++scan.m_Friends;
        else if (Holds(agent.m_BorderProvinces, &neighbour))
            ++scan.m_BorderFoes;
    });
    return scan;
}

// The size of the land border section of the province's area that holds it.
int GetBorderGroupSize(const CProvince& province)
{
    // The first section that contains the province decides; a province in none yields 0, which
    // BuildAttackEntries treats as a small section.
    for (const std::unique_ptr<CAreaBorder>& border : province.GetOwnerArea().GetLandBorders())
        if (border->Contains(province))
            return static_cast<int>(border->GetProvinces().size());
    return 0;
}

int CountSetMarkers(const CProvince& province)
{
    int count = 0;
    province.GetFlags().ForEach([&count](const CFlag* flag) {
        if (flag->IsSet())
            ++count;
    });
    return count;
}

// The score of a province of an area that stands on the offensive.
float GetOffensiveScore(const CAIUnit& agent, const CProvince& province, const SAttackScan& scan, int stance)
{
    float score = 10.0F;
    const bool capital = IsCapitalProvince(province);
    if (stance < STANCE_ATTACK)
    {
        // In an area of more than five provinces the base of 10 gives way to one that depends on
        // friends: none gives -10, one gives 0, three give 20. The score can therefore be
        // negative.
        if (province.GetOwnerArea().GetProvinceCount() > 5)
            score = static_cast<float>(scan.m_Friends * 10 - 10);
        // Two friends beside the province, or fewer than three border foes, earn the fort bonus.
        // With two friends, a fort of level 3 and a large area the score is 10 + 26 = 36.
        if (scan.m_Friends > 1 || scan.m_BorderFoes < 3)
            score += static_cast<float>(province.GetFortLevel() * 2 + 20);
        if (capital)
            score += 100.0F;
        return score;
    }
    if (capital)
        score = 15.0F;
    // The doubling compounds: a province next to two provinces of the relief path goes from 10 to
    // 40, a capital from 15 to 60.
    for (const CProvince* relief : agent.m_ReliefPath)
        if (IsNeighbourOf(*relief, province))
            score *= 2.0F;
    return score;
}

// The AI flag of the game state, which only the debug console would set.
bool IsGameAIFlagSet()
{
    return false;
}
} // namespace front_data

// The withdraw entries are rebuilt under the withdraw stance alone. RunFrontOperations chooses
// between the two entry lists by the same stance, so both tests must stay alike.
void CAIUnit::RefreshFrontData(CAIUnit& agent)
{
    const std::vector<CProvince*>& area = agent.m_OperationsArea;
    FindBorderProvinces(agent, area);
    FindOuterRing(agent, area);
    if (agent.m_Unit != nullptr && agent.m_Unit->GetPlan().GetStance() == STANCE_WITHDRAW)
        BuildWithdrawEntries(agent, area);
    UpdateFrontFlags(agent);
    // The attack entries read the flags, the border and the relief path.
    BuildAttackEntries(agent);
}

// Collects enemy land neighbours that have a usable road value, then derives closeness and pockets
// from the result. Those two steps need the unit, so an agent without one gets the border list
// alone.
void CAIUnit::FindBorderProvinces(CAIUnit& agent, const std::vector<CProvince*>& provinces)
{
    agent.m_BorderProvinces.clear();
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return;
    const CAIStrategy& strategy = country->GetAIStrategy();
    for (const CProvince* province : provinces)
        ForEachAILandNeighbour(*province, [&](CProvince& neighbour, int) {
            // Ground the country may never enter (a neutral's province held
            // by rebels) is no front: its armies would gather before it for
            // good.
            if (strategy.IsEnemy(neighbour.GetController()) && GetRoadValue(neighbour) >= ROAD_FLOOR &&
                (!neighbour.GetController().IsRebel() || country->CanEnterProvince(neighbour, false)))
                front_data::AppendOnce(agent.m_BorderProvinces, &neighbour);
        });
    if (agent.m_Unit == nullptr)
        return;
    front_data::FindObjectiveCloseness(agent);
    front_data::FindCutOffAreas(agent, *country);
}

// Steps outwards twice through friendly land: the first ring touches the given provinces, the
// second touches the first. Only the second is stored, and excluding the given provinces and the
// first ring keeps the walk from turning back.
void CAIUnit::FindOuterRing(CAIUnit& agent, const std::vector<CProvince*>& provinces)
{
    agent.m_OuterRing.clear();
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return;
    std::vector<CProvince*> firstRing;
    for (const CProvince* province : provinces)
        ForEachAILandNeighbour(*province, [&](CProvince& neighbour, int) {
            if (front_data::IsFriendlyLand(*country, neighbour) && !front_data::Holds(provinces, &neighbour))
                front_data::AppendOnce(firstRing, &neighbour);
        });
    for (const CProvince* province : firstRing)
        ForEachAILandNeighbour(*province, [&](CProvince& neighbour, int) {
            if (front_data::IsFriendlyLand(*country, neighbour) && !front_data::Holds(provinces, &neighbour) &&
                !front_data::Holds(firstRing, &neighbour))
                front_data::AppendOnce(agent.m_OuterRing, &neighbour);
        });
}

// Decides for each province whether to hold it or the friendly neighbour behind it. Two provinces
// may choose the same neighbour, so there can be fewer entries than provinces.
void CAIUnit::BuildWithdrawEntries(CAIUnit& agent, const std::vector<CProvince*>& provinces)
{
    agent.m_WithdrawEntries.clear();
    agent.m_WithdrawIndex.clear();
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return;
    // The first entry for a province keeps its weight. The index stores plain pointers into
    // objects the entry list owns; growth of the list does not move them, but clearing it must go
    // together with clearing the index.
    const auto addEntry = [&agent](CProvince& province, float weight) {
        if (agent.m_WithdrawIndex.count(province.GetProvinceID()) != 0)
            return;
        auto entry = std::make_unique<SFrontEntry>();
        entry->m_Province = &province;
        entry->m_Weight = weight;
        agent.m_WithdrawIndex[province.GetProvinceID()] = entry.get();
        agent.m_WithdrawEntries.push_back(std::move(entry));
    };
    for (CProvince* province : provinces)
    {
        if (IsCapitalProvince(*province))
        {
            addEntry(*province, 100.0F);
            continue;
        }
        int hostile = 0;
        int friends = 0;
        int friendsInside = 0;
        CProvince* fallback = nullptr;
        bool crossing = false;
        ForEachAILandNeighbour(*province, [&](CProvince& neighbour, int type) {
            if (country->IsAtWarWith(neighbour.GetController(), &neighbour) && front_data::IsCrossing(type))
                ++hostile;
            if (!front_data::IsFriendly(*country, neighbour.GetController()))
                return;
            ++friends;
            if (front_data::Holds(provinces, &neighbour))
            {
                ++friendsInside;
                if (fallback != nullptr)
                    return;
            }
            // A friendly neighbour outside the given provinces replaces an earlier fallback, while
            // one inside fills the place only when it is empty. With a single outside friend the
            // fallback is thus that one, whatever the order of the walk.
            fallback = &neighbour;
            crossing = crossing || front_data::IsCrossing(type);
        });
        const int outside = friends - friendsInside;
        CProvince* held = fallback;
        // Several friends outside, or none at all, keep the province itself. With exactly one
        // outside, strength decides: fort 1 and one hostile crossing give 20, which holds against
        // a fallback of fort 2 (20) but not when a crossing lies before it (30).
        if (outside > 1 || fallback == nullptr)
            held = province;
        else if (outside == 1 &&
                 (province->GetFortLevel() + hostile) * 10 >= fallback->GetFortLevel() * 10 + (crossing ? 10 : 0))
            held = province;
        addEntry(*held, 50.0F);
    }
}

// The flags are reset before the country is looked up, so an agent without a country ends with all
// three false. Offensive implies facing a hostile side; the reverse fails where the strategy calls
// a neighbour hostile without a war there.
bool CAIUnit::UpdateFrontFlags(CAIUnit& agent)
{
    agent.m_Offensive = false;
    agent.m_FacesHostile = false;
    agent.m_HoldsGround = false;
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return false;
    const CAIStrategy& strategy = country->GetAIStrategy();
    const int own = country->GetTag().GetIndex();
    for (const CProvince* province : agent.m_OperationsArea)
    {
        if (front_data::IsGameAIFlagSet() || province->GetController().GetIndex() == own || !agent.m_AI->IsInControl())
            agent.m_HoldsGround = true;
        ForEachAILandNeighbour(*province, [&](CProvince& neighbour, int) {
            if (front_data::IsHostileGround(*country, neighbour))
                agent.m_Offensive = agent.m_FacesHostile = true;
            else if (strategy.IsHostile(neighbour.GetController()))
                agent.m_FacesHostile = true;
        });
    }
    return agent.m_Offensive;
}

// Gives each province of the operations area one weighted entry, by one formula for defence and
// another for the offensive, and sums the weights. The agent's flags, border and relief path must
// be current.
void CAIUnit::BuildAttackEntries(CAIUnit& agent)
{
    const CCountry* country = agent.GetCountry();
    if (agent.m_Unit == nullptr || agent.m_OperationsArea.empty() || country == nullptr)
        return;
    const int count = static_cast<int>(agent.m_OperationsArea.size());
    const CUnitPlan& plan = agent.m_Unit->GetPlan();
    const int stance = plan.GetStance();
    const bool fullControl = agent.m_AI->IsInControl();
    agent.m_AttackWeight = 0.0F;
    agent.m_AttackEntries.clear();
    agent.m_AttackIndex.clear();
    // Reserves beyond a whole share per province strengthen every so many
    // provinces of a defence by a bonus.
    const float share = static_cast<float>(static_cast<int>(agent.m_ReserveDivisions.size()) % count) /
                        static_cast<float>(count);
    // Carries the share from province to province, spreading the bonus evenly. Seven reserves over
    // four provinces leave a share of 0.75, and the second, third and fourth province each pass 1
    // and get the bonus.
    float carry = 0.0F;
    std::vector<const COwnerArea*> objectiveAreas;
    if (!fullControl)
        for (const CObjective& objective : plan.GetObjectives())
            if (const CProvince* target = CUnit::FindProvince(objective.GetProvince()))
                if (std::find(objectiveAreas.begin(), objectiveAreas.end(), &target->GetOwnerArea()) ==
                    objectiveAreas.end())
                    objectiveAreas.push_back(&target->GetOwnerArea());
    const CAIStrategy& strategy = country->GetAIStrategy();
    for (CProvince* province : agent.m_OperationsArea)
    {
        const front_data::SAttackScan scan =
            front_data::ScanAttackNeighbours(agent, *country, *province, objectiveAreas);
        const int factor = front_data::GetWeakEnemyFactor(*country, scan.m_Enemies);
        // Halved here and quartered again on the offensive, in whole numbers: 50 becomes 25, then
        // 6. It enters the score under full control only.
        int value = strategy.GetDefendValue(province->GetProvinceID()) / 2;
        float score = 0.0F;
        if (!agent.m_Offensive)
        {
            carry += share;
            score = static_cast<float>(province->GetFortLevel() * 10 + 10);
            if (scan.m_EnemySide)
                score += 10.0F;
            if (carry >= 1.0F)
            {
                carry -= 1.0F;
                score += 20.0F;
            }
        }
        else
        {
            value /= 4;
            score = front_data::GetOffensiveScore(agent, *province, scan, stance);
        }
        // A theatre triples the score of a province whose border section is short against the
        // whole area: 3 of 20 provinces is 0.15 and qualifies, 4 of 20 does not.
        if (agent.m_Unit->GetLevel() == LEVEL_THEATRE &&
            static_cast<float>(front_data::GetBorderGroupSize(*province)) / static_cast<float>(count) < 0.2F)
            score *= 3.0F;
        if (fullControl)
            score += static_cast<float>(value);
        score += static_cast<float>(front_data::CountSetMarkers(*province) * 100);
        score = static_cast<float>(factor) / 1000.0F * score;
        // On the offensive a province without a hostile side weighs nothing, whatever its markers
        // gave, but it still gets an entry and can be found through the index.
        if (agent.m_Offensive && !scan.m_HostileSide)
            score = 0.0F;
        agent.m_AttackWeight += score;
        auto entry = std::make_unique<SFrontEntry>();
        entry->m_Province = province;
        entry->m_Weight = score;
        // A province listed twice keeps its first entry, the one walks meet first.
        agent.m_AttackIndex.emplace(province->GetProvinceID(), entry.get());
        agent.m_AttackEntries.push_back(std::move(entry));
    }
}

// Tries the army's target if asked for, then the AI destination, then the place where the unit
// stands. An id of zero or below, or one that names no province, falls through to the next choice.
CProvince* CAIUnit::GetUnitPosition(const CUnit& unit, bool useTarget)
{
    if (useTarget)
        if (const CArmy* army = unit.AsArmy(); army != nullptr && army->GetTargetProvince() > 0)
            if (CProvince* target = CUnit::FindProvince(army->GetTargetProvince()))
                return target;
    if (COrvAI::GetReadableAIDestination(unit) > 0)
        if (CProvince* destination = CUnit::FindProvince(COrvAI::GetReadableAIDestination(unit)))
            return destination;
    return unit.GetLocation();
}
