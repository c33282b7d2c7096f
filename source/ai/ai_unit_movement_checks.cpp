// A military agent's moving units checked (strategic redeployment, stops
// short of hostile ground), its headquarters moved after their divisions,
// the divisions it can give to other agents, and the thresholds and area
// capacity its planners share.

#include "ai/ai_unit.h"

#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace movechecks
{
// Stances of the land plan with thresholds of their own.
constexpr int STANCE_DEFEND = 2;
constexpr int STANCE_BLITZ = 4;
// Without a negative stacking penalty the planners stack this many divisions.
constexpr int DEFAULT_STACKING_LIMIT = 20;
// A division stops at its first step before hostile ground only when the
// ground belongs to an area at least this large.
constexpr int MIN_HOSTILE_AREA = 4;
// Whole efficiency (thousandths) toward a headquarters within radio reach.
constexpr int FULL_COMMAND = 1000;
// Provinces worth this many victory points keep their garrison.
constexpr int KEPT_GARRISON_POINTS = 10;
// Units slower than this (thousandths) are not mobile.
constexpr int MOBILE_SPEED = 2000;
// Below this many defenders a division's departure weakens its province.
constexpr int FULL_DEFENCE = 100;

// The scores are relative: a candidate's share of nearness, from 0 to 1, is multiplied by one of
// the first two, and the last ones only scale the result.
constexpr float BASE_SCORE = 10.0F;
// Replaces BASE_SCORE once a sibling has been chosen. The picks then tend to gather under one
// headquarters, and CollapseLevel can swap a complete set of children for that headquarters.
constexpr float SAME_PARENT_SCORE = 15.0F;
constexpr float FAR_AREA_FACTOR = 0.25F;
constexpr float MOUNTAIN_DIVISOR = 3.0F;
// Divisor used when no candidate has a distance above 0. A distance of 0 then gives 0 / 0.1 = 0
// and a full score, where 0 / 0 would give no number.
constexpr float NO_DISTANCE = 0.1F;

// A division counts as mobile when it holds at least one subunit of any of these slots; the rest
// of its subunits do not matter.
constexpr ESubUnitSlot MOBILE_SLOTS[] = {SLOT_MOTORIZED_BRIGADE, SLOT_MECHANIZED_BRIGADE, SLOT_ARMOR_BRIGADE,
                                         SLOT_LIGHT_ARMOR_BRIGADE, SLOT_HEAVY_ARMOR_BRIGADE};

// Types are matched by their index in the database. A slot without a valid definition matches
// nothing, so the caller gets false and not a chance match.
bool HasSubUnitOf(const CUnit& unit, ESubUnitSlot slot)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(slot);
    if (!type.IsValid())
        return false;
    return std::any_of(unit.GetSubUnits().begin(), unit.GetSubUnits().end(),
                       [&type](const std::unique_ptr<CSubUnit>& subUnit) {
                           return subUnit->GetType().GetIndex() == type.GetIndex();
                       });
}

bool HasMobileSubUnit(const CUnit& unit)
{
    return std::any_of(std::begin(MOBILE_SLOTS), std::end(MOBILE_SLOTS),
                       [&unit](ESubUnitSlot slot) { return HasSubUnitOf(unit, slot); });
}

template <class TList, class TValue>
bool Contains(const TList& list, const TValue* value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps the order of first insertion and ignores null, so callers can pass GetParent() straight in
// without testing it.
void AddOnce(std::vector<CUnit*>& list, CUnit* unit)
{
    if (unit != nullptr && !Contains(list, unit))
        list.push_back(unit);
}

// The nearest whole number, halves to the even one.
int RoundHalfEven(float value)
{
    // Traced: 2.5 has floor 2 and rest 0.5, and 2 is even, so it stays 2; 3.5 has the odd floor 3
    // and becomes 4; 2.6 becomes 3 whatever its floor.
    const float floor = std::floor(value);
    const float rest = value - floor;
    float rounded = floor;
    if (rest > 0.5F || (rest == 0.5F && std::fmod(floor, 2.0F) != 0.0F))
        rounded = floor + 1.0F;
    // The clamp comes before the cast because converting a float outside the range of int is
    // undefined behaviour.
    return static_cast<int>(std::clamp(rounded, -2.0e9F, 2.0e9F));
}

bool BordersEnemyProvince(const CCountry& country, const CProvince& province)
{
    bool enemy = false;
    // The visitor cannot end the walk early, so once an enemy is found the short circuit skips the
    // remaining war queries while the walk runs on.
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        enemy = enemy || country.IsAtWarWith(neighbour.GetController(), &neighbour);
    });
    return enemy;
}

bool HasChildOutOfReach(const CUnit& headquarters)
{
    // One child below full efficiency is enough. Null children are skipped, and a headquarters
    // without children gives false.
    return std::any_of(headquarters.GetChildren().begin(), headquarters.GetChildren().end(), [&](const CUnit* child) {
        return child != nullptr && child->GetCommandEfficiency(headquarters.GetLevel()).GetRaw() < FULL_COMMAND;
    });
}

bool IsOnMountain(const CProvince& province)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    const CTerrain* terrain = shape != nullptr ? shape->GetTerrain() : nullptr;
    return terrain != nullptr && terrain->IsMountain();
}

// The headquarters' listed children leave the list and it takes their
// place; the parents it gains go to upper when one is given. A parent that
// runs an agent of its own is never given away.
void CollapseLevel(std::vector<CUnit*>& units, const std::vector<CUnit*>& parents, std::vector<CUnit*>* upper)
{
    // Each parent is swapped in only for a complete set of its children. With three children and
    // two of them listed the divisions stay listed singly; with all three listed they are erased
    // and the parent is appended, so the order of the list changes.
    for (CUnit* parent : parents)
    {
        // A headquarters that is fighting, locked in place or a theatre is not swapped in, and its
        // divisions remain in the list as they were.
        if (parent == nullptr || parent->GetLevel() == LEVEL_THEATRE || parent->IsInCombat() ||
            CAIUnit::IsMoveLocked(*parent))
            continue;
        const auto listed = std::count_if(units.begin(), units.end(),
                                          [parent](const CUnit* unit) { return unit->GetParent() == parent; });
        // The test for 0 matters for a parent without children: 0 would equal its child count and
        // the headquarters would be added in exchange for nothing.
        if (listed == 0 || listed != static_cast<std::ptrdiff_t>(parent->GetChildren().size()))
            continue;
        units.erase(std::remove_if(units.begin(), units.end(),
                                   [parent](const CUnit* unit) { return unit->GetParent() == parent; }),
                    units.end());
        units.push_back(parent);
        // The parent now stands in the list itself, so the level above can be tested in the same
        // way by a second call. A unit that has an agent is not passed up.
        CUnit* above = parent->GetParent();
        if (upper != nullptr && above != nullptr && above->GetAIAgent() == nullptr)
            AddOnce(*upper, above);
    }
}

// What an owner area of the giving theatre keeps and has.
struct SAreaKeep
{
    // Identifies the area by address; isKeptArea compares this pointer with the area a division
    // stands in. Keep is the rounded share of the wanted divisions, have is the count found around
    // the area.
    const COwnerArea* m_Area = nullptr;
    int m_Keep = 0;
    int m_Have = 0;
};

// A division that may be given, with its distance to the receiving theatre.
struct SGiveCandidate
{
    // Not owned. The division had a location when it was listed, and the scoring loop relies on
    // that when it dereferences GetLocation().
    CUnit* m_Unit = nullptr;
    int m_Distance = 0;
    // Marks a picked candidate in place of erasing it, so the vector keeps its layout while
    // pointers into it are in use.
    bool m_Chosen = false;
};
} // namespace movechecks

// Returns true when at least one order, stop or shortened move was issued. Units without a
// destination and units locked in place are passed over.
bool CAIUnit::CheckMovingUnits()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    bool posted = false;
    // The loop runs over a copy, so its iterators stay valid even if m_Armies changes while orders
    // are given.
    const std::vector<CArmy*> armies = m_Armies;
    for (CArmy* army : armies)
    {
        CUnit& unit = *army;
        const int destination = COrvAI::GetReadableAIDestination(unit);
        if (destination <= 0 || IsMoveLocked(unit))
            continue;
        // Also a copy, taken before any order is given. The checks below therefore judge the way
        // the unit had at the start, even after a redeployment order.
        const std::vector<int> path = unit.GetPath();
        if (!path.empty() && unit.GetOrder().GetType() != TOKEN_strategic_redeployment &&
            m_AI->ShouldRedeployStrategically(unit, destination))
        {
            m_AI->OrderUnit(destination, TOKEN_strategic_redeployment, unit);
            posted = true;
        }
        // A path of one step has nothing before its target, so there is no intermediate province
        // to check.
        if (path.size() < 2)
            continue;
        // A unit already fighting whose very next step is held by a country at war with its own
        // gets its move cancelled, and the step check below is skipped for it.
        const CProvince* first = CUnit::FindProvince(path.front());
        if (first != nullptr && unit.IsInCombat() && country->IsAtWarWith(first->GetController(), first))
        {
            m_AI->CancelUnitMove(unit);
            posted = true;
            continue;
        }
        // Once stopped the unit has no way left to check.
        for (std::size_t step = 0; step + 1 < path.size(); ++step)
        {
            const CProvince* province = CUnit::FindProvince(path[step]);
            if (province == nullptr || !IsHostileHolder(*country, province->GetController(), province))
                continue;
            if (unit.GetLevel() == LEVEL_DIVISION)
            {
                // Only divisions get this exemption: hostile ground in an area of three provinces
                // or fewer does not stop them, and the search goes on along the path. Any higher
                // or lower level is stopped at the first hostile step.
                const COwnerArea& area = province->GetOwnerArea();
                if (!area.IsValid() || area.GetProvinceCount() < movechecks::MIN_HOSTILE_AREA)
                    continue;
                // Gives the division its first path province as the new target, which cuts the
                // rest of the way; other levels lose the whole move in the branch below.
                m_AI->MoveUnit(&unit, path.front(), 0, false, false);
            }
            else
                m_AI->CancelUnitMove(unit);
            posted = true;
            break;
        }
    }
    return posted;
}

// A headquarters already on the move is judged by where it is going, a standing one by where it
// is. Each is sent to the province ChooseGatheringProvince gives, and the agent's own unit is left
// alone.
bool CAIUnit::MoveHeadquarters()
{
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return false;
    bool moved = false;
    const std::vector<CArmy*> headquarters = m_SubHQs;
    for (CArmy* army : headquarters)
    {
        CUnit& unit = *army;
        if (&unit == m_Unit || IsMoveLocked(unit) || (unit.IsInCombat() && !GetUnitOwners().CanLeaveCombats(unit)))
            continue;
        CProvince* from = COrvAI::GetReadableAIDestination(unit) > 0 ? CUnit::FindProvince(COrvAI::GetReadableAIDestination(unit)) : nullptr;
        if (from == nullptr)
        {
            CProvince* location = unit.GetLocation();
            const bool bordersEnemy =
                m_Offensive && location != nullptr && movechecks::BordersEnemyProvince(*country, *location);
            // A standing headquarters needs a reason to move: a child below full efficiency, a
            // place outside its access, or, for an offensive agent, an enemy province next to it.
            // Without one it stays, which avoids needless marches.
            if (!movechecks::HasChildOutOfReach(unit) && !unit.IsOutsideAccess() && !bordersEnemy)
                continue;
            from = location;
        }
        const CProvince* gathering = ChooseGatheringProvince(*this, unit);
        // Comparing with from stops the same order from being given again on the next run, both
        // for a headquarters on its way and for one that has arrived.
        if (gathering == nullptr || gathering == from || !gathering->CanBeReachedBy(unit, false, false))
            continue;
        m_AI->MoveUnit(&unit, gathering->GetProvinceID(), 0, true, true);
        moved = true;
    }
    return moved;
}

void CAIUnit::CollectMobileDivisions(std::vector<CUnit*>& units)
{
    // Cleared before the checks, so an early return hands back an empty list and not the caller's
    // old contents.
    units.clear();
    if (m_Unit == nullptr || GetTheatre(*this) == nullptr)
        return;
    std::vector<CUnit*> parents;
    for (CArmy* army : m_Armies)
    {
        if (army == m_Unit || army->GetLevel() != LEVEL_DIVISION || !movechecks::HasMobileSubUnit(*army))
            continue;
        units.push_back(army);
        // The agent's own unit is not noted as a parent, so the first collapse cannot put it in
        // the list in place of its divisions.
        if (army->GetParent() != m_Unit)
            movechecks::AddOnce(parents, army->GetParent());
    }
    CollapseIntoHeadquarters(units, parents);
}

// Works in three stages: it finds which areas can spare nothing, lists the divisions that may go,
// then picks the best one at a time until count is reached or no candidate scores. The list is
// empty when any precondition fails.
void CAIUnit::SelectDivisionsToGive(std::vector<CUnit*>& units, int count, int minimumDefenders, bool mobileOnly,
                                    const CTheatre* receiving, float keepFraction)
{
    units.clear();
    const CCountry* country = GetCountry();
    const CTheatre* theatre = GetTheatre(*this);
    if (m_Unit == nullptr || theatre == nullptr || receiving == nullptr || country == nullptr || count <= 0)
        return;

    std::vector<movechecks::SAreaKeep> keeps;
    std::vector<const COwnerArea*> seen;
    for (const COwnerArea* area : theatre->GetAreas())
    {
        if (area == nullptr)
            continue;
        int power = 0;
        const bool quiet = country->IsAtWar() && !area->BordersEnemy();
        const int wanted = GetEnemyPowerNear(*area, power, seen, quiet);
        // With 3 wanted and a fraction of 0.5 the product 1.5 rounds to 2. With 1 wanted, 0.5
        // rounds to 0 and the next test lifts it to 1, so an area that wants something keeps at
        // least one.
        int keep = movechecks::RoundHalfEven(static_cast<float>(wanted) * keepFraction);
        if (keep == 0 && wanted > 0)
            keep = 1;
        keeps.push_back(movechecks::SAreaKeep{area, keep, CountDivisionsAround(*area, power, false)});
    }
    // An area is closed to giving when what it must keep reaches or exceeds what it has. An area
    // with nothing to keep is open, as is one that is not in the list at all.
    const auto isKeptArea = [&keeps](const COwnerArea& area) {
        return std::any_of(keeps.begin(), keeps.end(), [&area](const movechecks::SAreaKeep& kept) {
            return kept.m_Area == &area && kept.m_Keep > 0 && kept.m_Keep >= kept.m_Have;
        });
    };

    std::vector<movechecks::SGiveCandidate> candidates;
    std::vector<CUnit*> taken;
    int farthest = 0;
    for (CArmy* army : m_Armies)
    {
        CProvince* location = army->GetLocation();
        if (army == m_Unit || army->GetLevel() != LEVEL_DIVISION || army->GetSubUnitCount() == 0 ||
            location == nullptr)
            continue;
        const int role = GetArmyRole(*army);
        if (role == ROLE_PARATROOPERS)
            continue;
        if (role == ROLE_SECURITY)
        {
            // A security division on its way is judged by the province it is heading for, since
            // that is the one it will guard. Provinces with 10 victory points or more, and those
            // that are their own supply source, keep it.
            const CProvince* guarded = COrvAI::GetReadableAIDestination(*army) > 0 ? CUnit::FindProvince(COrvAI::GetReadableAIDestination(*army))
                                                                    : location;
            if (guarded == nullptr || guarded->GetVictoryPoints() >= movechecks::KEPT_GARRISON_POINTS ||
                guarded->GetSupplySource() == guarded->GetProvinceID())
                continue;
        }
        if (!CanTakeUnit(*army, &taken, false, true) || country->IsAtWarWith(location->GetController(), location))
            continue;
        if (mobileOnly && army->GetStatistics().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw() < movechecks::MOBILE_SPEED)
            continue;
        if (movechecks::Contains(m_CutOffProvinces, location) || isKeptArea(location->GetOwnerArea()))
            continue;
        // The largest distance becomes the scale for all scores, so the whole list must be built
        // before the first score is worked out.
        const int distance = receiving->DistanceToFront(*location);
        farthest = std::max(farthest, distance);
        candidates.push_back(movechecks::SGiveCandidate{army, distance, false});
        taken.push_back(army);
    }
    const float range = farthest > 0 ? static_cast<float>(farthest) : movechecks::NO_DISTANCE;
    const auto nearReceiving = [receiving](const COwnerArea& area) {
        if (receiving->IsAreaOfTheatre(area))
            return true;
        const std::vector<COwnerArea*>& theirs = receiving->GetAreas();
        return std::any_of(theirs.begin(), theirs.end(),
                           [&area](const COwnerArea* own) { return own != nullptr && own->IsNeighbourOf(area); });
    };

    std::vector<CUnit*> parents;
    while (count > 0)
    {
        // Points into candidates, which does not grow during the picking, so the pointer stays
        // valid until the division is marked.
        movechecks::SGiveCandidate* best = nullptr;
        float bestScore = 0.0F;
        for (movechecks::SGiveCandidate& candidate : candidates)
        {
            CUnit& unit = *candidate.m_Unit;
            // While hostile ground faces the agent, mobile divisions are held back from a general
            // request; a request for mobile ones alone still gets them.
            if (candidate.m_Chosen || (m_FacesHostile && !mobileOnly && movechecks::HasMobileSubUnit(unit)))
                continue;
            const int hostile = CountHostileNeighbourUnits(unit);
            // The counts are taken anew in every round, with the divisions chosen so far passed
            // along, so an earlier pick can change the standing of those left.
            const int defenders = CountDefenders(unit, &units);
            // With minimumDefenders below 1 the defenders must outnumber the hostile units: 3
            // against 3 gives 0 and the division stays. With 1 or more, a single defender is
            // enough, however many hostile units there are.
            if ((minimumDefenders < 1 && defenders - hostile < 1) || (minimumDefenders > 0 && defenders < 1))
                continue;
            const float weight = defenders < movechecks::FULL_DEFENCE
                                     ? static_cast<float>(defenders) / movechecks::FULL_DEFENCE
                                     : 1.0F;
            const float base = movechecks::Contains(parents, unit.GetParent()) ? movechecks::SAME_PARENT_SCORE
                                                                               : movechecks::BASE_SCORE;
            // Traced with a range of 8: a division at distance 2 gets (1 - 0.25) * 10 = 7.5, or
            // 11.25 when a sibling was chosen. With 40 defenders the weight 0.4 turns 7.5 into 3.
            float score = (1.0F - static_cast<float>(candidate.m_Distance) / range) * base;
            const CProvince& location = *unit.GetLocation();
            if (!nearReceiving(location.GetOwnerArea()))
                score *= movechecks::FAR_AREA_FACTOR;
            // Mountain troops idle on a mountain inside the operations area score a third, so they
            // go only when little else is on offer.
            if (movechecks::HasSubUnitOf(unit, SLOT_BERGSJAEGER_BRIGADE) && COrvAI::GetReadableAIDestination(unit) <= 0 &&
                !COrvAI::HasActiveOrder(unit) && movechecks::Contains(m_OperationsArea, &location) &&
                movechecks::IsOnMountain(location))
                score /= movechecks::MOUNTAIN_DIVISOR;
            score *= weight;
            if (score > bestScore)
            {
                best = &candidate;
                bestScore = score;
            }
        }
        if (best == nullptr)
            break;
        best->m_Chosen = true;
        units.push_back(best->m_Unit);
        --count;
        if (best->m_Unit->GetParent() != m_Unit)
            movechecks::AddOnce(parents, best->m_Unit->GetParent());
    }
    // Runs after the count is met, so the list may end up shorter than count: a headquarters then
    // stands for several chosen divisions.
    CollapseIntoHeadquarters(units, parents);
}

void CAIUnit::CollapseIntoHeadquarters(std::vector<CUnit*>& units, std::vector<CUnit*>& parents)
{
    std::vector<CUnit*> upper;
    // The first call fills upper with the parents of the headquarters it swapped in, and the
    // second call tests those. The order matters, and the climb ends after two levels.
    movechecks::CollapseLevel(units, parents, &upper);
    movechecks::CollapseLevel(units, upper, nullptr);
}

int CAIUnit::GetStackingLimit()
{
    // The define is negative for a penalty, in thousandths. Widening it before the sign change
    // keeps the smallest int from overflowing.
    const std::int64_t penalty = -std::int64_t{MilitaryDefine(EMilitaryDefine::BASE_STACKING_PENALTY).GetRaw()};
    if (penalty <= 0)
        return movechecks::DEFAULT_STACKING_LIMIT;
    // 0.5 / (penalty / 1000), halves to even.
    const std::int64_t half = 500;
    // Traced: a penalty of 50 gives 500 / 50 = 10. A penalty of 40 gives 12 with rest 20, an exact
    // half, and 12 is even, so it stays 12. From 1000 upwards the result is 0.
    std::int64_t limit = half / penalty;
    const std::int64_t rest = half % penalty;
    if (2 * rest > penalty || (2 * rest == penalty && limit % 2 != 0))
        ++limit;
    return static_cast<int>(limit);
}

int CAIUnit::GetAreaCapacity(const COwnerArea& area) const
{
    // The product is formed in 64 bits and capped before the cast, so a huge area gives the
    // largest int and not a wrapped value.
    return static_cast<int>(
        std::min<std::int64_t>(std::int64_t{GetStackingLimit()} * area.GetProvinceCount(), INT32_MAX));
}

float CAIUnit::GetAttackWeightRatio(int stance)
{
    return stance == movechecks::STANCE_DEFEND ? 5.0F : stance == movechecks::STANCE_BLITZ ? 3.0F : 4.0F;
}

float CAIUnit::GetMinOrganisationRatio(int stance)
{
    return stance == movechecks::STANCE_DEFEND ? 0.7F : stance == movechecks::STANCE_BLITZ ? 0.5F : 0.6F;
}

float CAIUnit::GetMinStrengthRatio(int stance)
{
    return stance == movechecks::STANCE_DEFEND ? 0.75F : stance == movechecks::STANCE_BLITZ ? 0.5F : 0.6F;
}
