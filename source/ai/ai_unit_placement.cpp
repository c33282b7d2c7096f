// The front placement steps of a military agent: the return to its anchor,
// withdrawals from losing defences, the strength ratio, the anchor and
// gathering provinces and the counts of divisions at the front entries.

#include "ai/ai_unit.h"

#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "ai/ranked_list.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace placement
{
// A defence is lost once the attackers hold this share (thousandths).
constexpr int LOST_DEFENCE_SHARE = 700;
// Hours a losing defence is held before it falls back, by stance.
constexpr int HOLD_HOURS_DEFENDING = 12;
constexpr int HOLD_HOURS_ATTACKING = 25;
// Stances of 3 and above wait 25 hours before a losing defence falls back, lower ones 12 hours.
constexpr int FIRST_ATTACKING_STANCE = 3;
// Forts above this whole level are never given up.
constexpr int HELD_FORT_LEVEL = 2;
// Added to a fallback score in which roads give at most 1 and a whole fort level gives 2, so a
// crossing outweighs the best roads together with four fort levels (9).
constexpr float CROSSING_BONUS = 10.0F;
constexpr float CAPITAL_BONUS = 100.0F;
// A fallback inside the operations area keeps a hundredth of its score: 11.0 becomes 0.11, which
// usually ranks it behind the neighbours outside.
constexpr float INSIDE_DIVISOR = 100.0F;
// A mark and not part of the score: SendToFallbacks tests it against 1.0 to recognise a fallback
// inside the operations area.
constexpr float INSIDE_WEIGHT = 10.0F;
// Armies at or below this organisation (thousandths) are not counted while
// retreating.
constexpr int COUNTED_ORGANISATION = 500;
// A front entry faces an enemy only across an area larger than this.
constexpr int EXPOSED_AREA_PROVINCES = 5;
constexpr float ANCHOR_SCALE = 100000.0F;
// The share of the anchor value lost per counted army is 1/15: three armies leave 0.8 of it,
// fifteen leave nothing.
constexpr float CROWDED_UNITS = 15.0F;
constexpr float POOR_ROAD_FACTOR = 0.01F;
constexpr float INSIDE_FACTOR = 0.01F;
// Serves both as the value a gathering province must stay below and as the penalty for a poor
// road. A province with a poor road can therefore be picked only if it is the start and its mean
// distance is less than the start bonus.
constexpr float GATHERING_LIMIT = 100000.0F;
constexpr float GATHERING_START_BONUS = 6.0F;
constexpr float GATHERING_BORDER_PENALTY = 1000.0F;

bool Holds(const std::vector<CProvince*>& provinces, const CProvince* province)
{
    return std::find(provinces.begin(), provinces.end(), province) != provinces.end();
}

// Gives null for an id of zero or less, which callers read as an army that stays where it is.
CProvince* Destination(const CUnit& unit)
{
    const int id = COrvAI::GetUnitDestination(unit);
    return id > 0 ? CUnit::FindProvince(id) : nullptr;
}

// Modifier values are held in thousandths and the division drops the fraction: 2999 is level 2,
// and 3000 is the first value above HELD_FORT_LEVEL.
int WholeFortLevel(const CProvince& province)
{
    return province.GetModifier().GetValue(MODIFIER_FORT_LEVEL).GetRaw() / 1000;
}

// Another country the country is at war with holds the province.
bool IsEnemyHeld(const CCountry& country, const CProvince& province)
{
    const CCountryTag& controller = province.GetController();
    return controller.IsValid() && controller.GetIndex() != country.GetTag().GetIndex() &&
           country.IsAtWarWith(controller, &province);
}

// A master or puppet (the country itself too), or a country fighting a war
// beside it that is no enemy.
bool IsAllied(const CCountry& country, const CCountryTag& other)
{
    if (!other.IsValid() || other.IsRebel())
        return false;
    // Tested before the relation, so masters, puppets and the country itself pass without a shared
    // war.
    if (country.IsMasterOrPuppetOf(other))
        return true;
    const CDiplomacyStatus* status = country.GetRelation(other.GetIndex());
    return status != nullptr && status->IsFightingWarTogether() && !country.IsEnemy(other);
}

// An army of an ally (IsAllied) with no units under it stands in the province.
bool HoldsAlliedDivision(const CCountry& country, const CProvince& province)
{
    // The test for no children leaves out headquarters that have units under them. Since IsAllied
    // accepts the country itself, its own divisions count too.
    return AnyArmyIn(province,
                     [&country](const CUnit& army) { return army.GetChildren().empty() && IsAllied(country, army.GetOwner()); });
}

// What the neighbour is worth to defenders falling back: roads, forts and a
// river or strait in front of it.
float ScoreFallback(const CProvince& province, int adjacencyType)
{
    const CProvinceModifier& modifier = province.GetModifier();
    const std::int64_t infrastructure = modifier.GetValue(MODIFIER_INFRASTRUCTURE).GetRaw();
    const std::int64_t spread = std::int64_t{1000} + modifier.GetValue(MODIFIER_LOCAL_INFRASTRUCTURE).GetRaw() +
                                modifier.GetValue(MODIFIER_GLOBAL_INFRASTRUCTURE).GetRaw();
    // All factors are in thousandths, and 64 bits leave room for the product. With infrastructure
    // 500, local 200 and global 100 the spread is 1300 and the roads are 650, or 0.65 in the
    // score. The clamp keeps the road part between 0.01 and 1.
    const std::int64_t roads = std::clamp<std::int64_t>(infrastructure * spread / 1000, 10, 1000);
    // With roads of 650 and a level 3 fort the score is 0.65 + 6 = 6.65; across a river it rises
    // to 16.65.
    float score = static_cast<float>(roads) / 1000.0F + 2.0F * static_cast<float>(WholeFortLevel(province));
    if (adjacencyType == ADJACENCY_SEA || adjacencyType == ADJACENCY_RIVER)
        score += CROSSING_BONUS;
    return score;
}

struct SFallback
{
    CProvince* m_Province;
    // Zero for the capital and for provinces outside the operations area, INSIDE_WEIGHT for those
    // inside it.
    float m_Weight;
};

// The neighbours the defenders of the combat may fall back to. False when
// the combat is to be left alone: an enemy across a crossing, or a war
// partner's army already on its way in.
bool FindFallbacks(const CAIUnit& agent, const CCountry& country, const CProvince& province,
                   TRankedList<SFallback>& fallbacks, bool& urgent)
{
    const CCountry* holder = province.GetController().GetCountry();
    // This is the capital of whoever controls the embattled province, which need not be the
    // agent's own country.
    const int capital = holder != nullptr ? holder->GetActingCapital() : 0;
    bool enemyAcross = false;
    bool relieved = false;
    ForEachAILandNeighbour(province, [&](CProvince& neighbour, int type) {
        // The return leaves just the lambda, not the walk over the neighbours, so the flag is
        // needed to skip the remaining ones.
        if (enemyAcross)
            return;
        if ((type == ADJACENCY_SEA || type == ADJACENCY_RIVER) && IsEnemyHeld(country, neighbour))
        {
            enemyAcross = true;
            return;
        }
        // Done before the test of the neighbour's controller, so that relief also counts when it
        // comes from a province no war partner holds.
        ForEachArmyIn(neighbour, [&](const CUnit& army) {
            relieved = relieved || (country.IsWarPartnerOf(army.GetOwner()) &&
                                    COrvAI::GetUnitDestination(army) == province.GetProvinceID());
        });
        if (!country.IsWarPartnerOf(neighbour.GetController()))
            return;
        float score = ScoreFallback(neighbour, type);
        float weight = 0.0F;
        // The capital is tested first: even when it lies inside the operations area it keeps its
        // full score and makes the withdrawal urgent.
        if (neighbour.GetProvinceID() == capital)
        {
            score += CAPITAL_BONUS;
            urgent = true;
        }
        else if (Holds(agent.m_OperationsArea, &neighbour))
        {
            score /= INSIDE_DIVISOR;
            weight = INSIDE_WEIGHT;
        }
        else
            urgent = true;
        fallbacks.Insert(score, SFallback{&neighbour, weight});
    });
    // The list and the urgent flag may already be partly filled when this is false, so the caller
    // must not use them then.
    return !enemyAcross && !relieved;
}

// The agent's own armies among the defenders that are free to move and were
// not ordered earlier in this run, in the side's order.
std::vector<CUnit*> CollectMovers(const CCombat& combat, const CCountryTag& own,
                                  const std::vector<const CUnit*>& ordered)
{
    // The movers are copied out before any order is given, so the side's own list is not being
    // walked while its units are sent away. The side can hold units of several countries, hence
    // the test of the owner.
    std::vector<CUnit*> movers;
    for (const CList<CUnit*>::CNode* node = combat.GetDefender().GetUnits().GetHead(); node != nullptr;
         node = node->GetNext())
    {
        CUnit* unit = node->GetValue();
        if (!node->IsRemoved() && unit != nullptr && unit->AsArmy() != nullptr && unit->GetOwner() == own &&
            !IsUnitBusy(*unit) && std::find(ordered.begin(), ordered.end(), unit) == ordered.end())
            movers.push_back(unit);
    }
    return movers;
}

// Passes over the fallbacks, best first, one mover (the last) to each, until
// none is left; an urgent withdrawal stops at the first fallback inside the
// operations area.
void SendToFallbacks(CAIUnit& agent, std::vector<CUnit*>& movers, const TRankedList<SFallback>& fallbacks,
                     bool urgent, std::vector<const CUnit*>& ordered)
{
    // Without this the loop below would never end, as no mover would be taken from the list.
    if (fallbacks.IsEmpty())
        return;
    // Starts again from the best fallback when there are more movers than provinces: five movers
    // and two fallbacks put three in the first and two in the second.
    while (!movers.empty())
        for (const auto& fallback : fallbacks)
        {
            if (movers.empty())
                break;
            // Movers still waiting at this point get no order and stay in the battle.
            if (urgent && fallback.m_Value.m_Weight > 1.0F)
                return;
            CUnit* mover = movers.back();
            movers.pop_back();
            agent.GetAI().MoveUnit(mover, fallback.m_Value.m_Province->GetProvinceID(), 0, false, false);
            // Remembered across battles, so that CollectMovers passes over this unit if it also
            // defends in a later one.
            ordered.push_back(mover);
            agent.m_RunDaily = true;
        }
}

// A defence counts as losing when it is a land battle still running, has lasted the hours its
// stance demands, has the country among the defenders and shows an attacker share above the limit.
// A share of 700 is still held, 701 is lost.
bool IsLosingDefence(const CCombat& combat, const CCountry& country, int stance)
{
    if (combat.GetKind() != CCombat::KIND_LAND || combat.IsEnded())
        return false;
    const int hours = stance >= FIRST_ATTACKING_STANCE ? HOLD_HOURS_ATTACKING : HOLD_HOURS_DEFENDING;
    if (combat.GetDuration() < hours)
        return false;
    const std::vector<CCountryTag>& defenders = combat.GetDefender().GetCountries();
    if (std::find(defenders.begin(), defenders.end(), country.GetTag()) == defenders.end())
        return false;
    CFixedPoint share;
    combat.GetAttackerShare(share);
    // A share of -1 (neither side has any value) loses nothing either.
    return share.GetRaw() > LOST_DEFENCE_SHARE;
}

// The plain average, so distances of 100, 200 and 300 give 200. An empty list gives 0.0, and
// callers skip a candidate with that result. The entries of the list must not be null, as they are
// dereferenced unchecked.
double MeanDistance(const CMap& map, const CProvince& from, const std::vector<CProvince*>& to)
{
    if (to.empty())
        return 0.0;
    std::int64_t sum = 0;
    for (const CProvince* province : to)
        sum += map.GetDistance(from.GetProvinceID(), province->GetProvinceID());
    return static_cast<double>(sum) / static_cast<double>(to.size());
}

bool IsNextTo(const CProvince& province, const std::vector<CProvince*>& provinces)
{
    bool found = false;
    // The flag is only ever raised, so a later neighbour outside the list cannot undo an earlier
    // match.
    ForEachAILandNeighbour(province, [&](CProvince& neighbour, int) { found = found || Holds(provinces, &neighbour); });
    return found;
}

void AppendOnce(std::vector<CProvince*>& provinces, CProvince* province)
{
    if (!Holds(provinces, province))
        provinces.push_back(province);
}

// Both conditions must hold: a locked army with an organisation of 500 or more still counts, and
// so does a weak one that is free to move.
bool IsLockedAndDisorganised(const CUnit& army)
{
    return CAIUnit::IsMoveLocked(army) && army.GetOrganisationRatio().GetRaw() < COUNTED_ORGANISATION;
}

// The army leaves for ground that is no enemy's: it no longer counts where
// it stands.
bool IsLeavingForFriendlyGround(const CCountry& country, const CProvince* destination)
{
    // No destination means the army stays, and one bound for an enemy province still counts at the
    // place it sets out from.
    return destination != nullptr && !IsEnemyHeld(country, *destination);
}
} // namespace placement

// Sends a headquarters back to its anchor province and returns true only when a move was ordered.
// A unit that is locked, fighting, on an overseas task or unable to reach the anchor is left
// alone.
bool CAIUnit::ReturnToAnchor()
{
    if (m_Unit == nullptr || (m_Unit->GetLevel() == LEVEL_THEATRE && !m_TheatreId.IsNull() && GetParent() != nullptr))
        return false;
    if (GetArmyRole(*m_Unit) != ROLE_HEADQUARTERS || m_AnchorProvince == nullptr || IsOnOverseasTask(*m_Unit))
        return false;
    if (IsMoveLocked(*m_Unit) || m_Unit->IsInCombat())
        return false;
    // The destination comes before the location, so a headquarters already on its way to the
    // anchor is not ordered there again, while one standing on it but leaving is called back.
    const CProvince* position = placement::Destination(*m_Unit);
    if (position == nullptr)
        position = m_Unit->GetLocation();
    if (position == m_AnchorProvince || !m_AnchorProvince->CanBeReachedBy(*m_Unit, true, true))
        return false;
    m_AI->MoveUnit(m_Unit, m_AnchorProvince->GetProvinceID(), 0, true, true);
    return true;
}

// Looks through the battles in the operations area and pulls the agent's own armies out of
// defences that are being lost. It returns false on every path, so the result does not tell
// whether armies were moved; the orders themselves and m_RunDaily show that.
bool CAIUnit::WithdrawFromLosingDefences()
{
    const CCountry* country = GetCountry();
    if (!m_Offensive || m_Unit == nullptr || country == nullptr)
        return false;
    const int stance = m_Unit->GetPlan().GetStance();
    // A defender of two lost battles falls back once.
    std::vector<const CUnit*> ordered;
    for (CProvince* province : m_OperationsArea)
    {
        // Capitals and forts of level 3 or more are held whatever the state of the battle.
        if (IsCapitalProvince(*province) || placement::WholeFortLevel(*province) > placement::HELD_FORT_LEVEL)
            continue;
        for (const CList<CCombat*>::CNode* node = province->GetBattles().GetHead(); node != nullptr;
             node = node->GetNext())
        {
            const CCombat* combat = node->GetValue();
            if (node->IsRemoved() || combat == nullptr || !placement::IsLosingDefence(*combat, *country, stance))
                continue;
            // Built anew for each battle, because the neighbours and the urgency depend on the
            // province; only the list of ordered units carries over.
            TRankedList<placement::SFallback> fallbacks;
            bool urgent = false;
            if (!placement::FindFallbacks(*this, *country, *province, fallbacks, urgent) || fallbacks.IsEmpty())
                continue;
            std::vector<CUnit*> movers = placement::CollectMovers(*combat, GetCountryTag(), ordered);
            placement::SendToFallbacks(*this, movers, fallbacks, urgent, ordered);
        }
    }
    return false;
}

// Compares the front entries that face an enemy and are held with the number the reserves could
// man. Four exposed entries, three of them held, give 3/4 = 0.75 with six reserve divisions and
// 3/2 = 1.5 with two, so the result can exceed 1. No entries give 0, and entries without a facing
// enemy give 1.
float CAIUnit::ComputeStrengthRatio(CAIUnit& agent)
{
    const CCountry* country = agent.GetCountry();
    if (agent.m_Unit == nullptr || country == nullptr)
        return 0.0F;
    // Stance 0 is measured on the withdrawal entries, the other stances on the attack entries.
    const auto& entries = agent.m_Unit->GetPlan().GetStance() != 0 ? agent.m_AttackEntries : agent.m_WithdrawEntries;
    if (entries.empty())
        return 0.0F;
    int exposed = 0;
    int held = 0;
    for (const std::unique_ptr<SFrontEntry>& entry : entries)
    {
        const CProvince* province = entry->m_Province;
        if (province == nullptr)
            continue;
        // Enemy areas of up to five provinces do not make an entry exposed, so small pockets leave
        // the ratio unchanged.
        const bool faced = AnyAILandNeighbour(*province, [&](const CProvince& neighbour, int) {
            return placement::IsEnemyHeld(*country, neighbour) &&
                   neighbour.GetOwnerArea().GetProvinceCount() > placement::EXPOSED_AREA_PROVINCES;
        });
        if (!faced)
            continue;
        ++exposed;
        // An entry adds one however many divisions stand there, and those at unexposed entries are
        // left out.
        held += placement::HoldsAlliedDivision(*country, *province) ? 1 : 0;
    }
    if (exposed == 0)
        return 1.0F;
    // Also keeps the divisor below from being zero.
    if (agent.m_ReserveDivisions.empty())
        return 0.0F;
    const std::size_t reserves = std::min(static_cast<std::size_t>(exposed), agent.m_ReserveDivisions.size());
    return static_cast<float>(held) / static_cast<float>(reserves);
}

CProvince* CAIUnit::ChooseAnchorProvince(CAIUnit& agent)
{
    return ChooseAnchorProvince(agent, agent.m_Unit != nullptr ? agent.m_Unit->GetLevel() : LEVEL_CORPS);
}

// Picks the provinces to choose from and leaves the scoring to PickAnchor. An agent with a theatre
// uses the theatre's provinces, or the theatre's own choice at theatre level; without one, the
// owner area around the first province of the plan decides.
CProvince* CAIUnit::ChooseAnchorProvince(CAIUnit& agent, int level)
{
    // Points into the theatre or the owner area instead of copying, so it must not be kept beyond
    // this call.
    const std::vector<CProvince*>* candidates = nullptr;
    if (const CTheatre* theatre = GetTheatre(agent))
    {
        if (level == LEVEL_THEATRE)
            return theatre->ChooseHeadquartersProvince();
        candidates = &theatre->GetProvinces();
    }
    else
    {
        if (agent.m_Unit == nullptr)
            return nullptr;
        const std::vector<CProvince*>& area = agent.m_Unit->GetPlan().GetOpsArea();
        // A plan without an area gives no ground to search, so the place is derived from the
        // positions of the subordinate armies.
        if (area.empty() || area.front() == nullptr)
            return ChooseGatheringProvince(agent, *agent.m_Unit);
        const COwnerArea& owner = area.front()->GetOwnerArea();
        if (!owner.IsValid())
            return nullptr;
        candidates = &owner.GetProvinces();
    }
    return PickAnchor(agent, *candidates, level);
}

// Scores the candidates by closeness to the operations area and lowers the value for borders,
// crowding and poor roads. When none can be scored, the unit's present location is returned, or
// the first candidate if there is no unit.
CProvince* CAIUnit::PickAnchor(CAIUnit& agent, const std::vector<CProvince*>& candidates, int level)
{
    CProvince* best = agent.m_Unit != nullptr ? agent.m_Unit->GetLocation()
                                              : (candidates.empty() ? nullptr : candidates.front());
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || agent.m_OperationsArea.empty())
        return best;
    // Every army of the country counts, not only the agent's; each is listed
    // under the provinces where it stands and where it heads, the only ones
    // at which it can count.
    std::unordered_map<int, std::vector<CArmy*>> armiesAt;
    if (const CCountry* country = agent.GetCountry())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (CArmy* army = unit->AsArmy())
            {
                const CProvince* location = army->GetLocation();
                const CProvince* destination = placement::Destination(*army);
                if (location != nullptr)
                    armiesAt[location->GetProvinceID()].push_back(army);
                // An army whose destination is its own location is listed once; a second entry
                // would count it twice.
                if (destination != nullptr && destination != location)
                    armiesAt[destination->GetProvinceID()].push_back(army);
            }
    const std::vector<CArmy*> none;
    // Armies and corps want to stand next to the operations area, other levels away from it; a
    // candidate that does not fit loses half its value.
    const bool nearWanted = level == LEVEL_ARMY || level == LEVEL_CORPS;
    float bestValue = -1.0F;
    for (CProvince* candidate : candidates)
    {
        if (candidate == nullptr)
            continue;
        const double distance = placement::MeanDistance(*map, *candidate, agent.m_OperationsArea);
        // Also avoids a division by zero when the value is formed.
        if (distance == 0.0)
            continue;
        int counted = 0;
        int standing = 0;
        const auto listed = armiesAt.find(candidate->GetProvinceID());
        // The call is needed even when no own army is listed, because it also counts allied armies
        // standing in the province.
        CountUnitsAtProvince(listed != armiesAt.end() ? listed->second : none, agent, *candidate, counted, standing);
        // A mean distance of 200 gives 500. The wrong adjacency makes that 250, three counted
        // armies 200, and a poor road 2.
        float value = placement::ANCHOR_SCALE / static_cast<float>(distance);
        const bool adjacent = placement::IsNextTo(*candidate, agent.m_OperationsArea);
        if (adjacent != nearWanted)
            value /= 2.0F;
        if (candidate->HasForeignControlledNeighbour())
            value /= 2.0F;
        if (placement::Holds(agent.m_OperationsArea, candidate))
            value *= placement::INSIDE_FACTOR;
        value *= 1.0F - static_cast<float>(counted) / placement::CROWDED_UNITS;
        if (GetRoadValue(*candidate) < ROAD_FLOOR)
            value *= placement::POOR_ROAD_FACTOR;
        // Of equal candidates the earlier one stays, and a value of 0 still beats the starting -1.
        if (value > bestValue)
        {
            bestValue = value;
            best = candidate;
        }
    }
    return best;
}

// Finds a place for the headquarters near its subordinate armies, taken from their positions and
// the provinces beside them. It returns null when there is no usable start, country or map, and
// the present location when no candidate qualifies.
CProvince* CAIUnit::ChooseGatheringProvince(CAIUnit& agent, CUnit& headquarters)
{
    CProvince* start = placement::Destination(headquarters);
    // A headquarters outside access that is already heading somewhere keeps that goal.
    if (start != nullptr && headquarters.IsOutsideAccess())
        return start;
    if (start == nullptr)
        start = headquarters.GetLocation();
    const CCountry* country = agent.GetCountry();
    const CMap* map = CMap::GetInstance();
    if (start == nullptr || !start->GetOwnerArea().IsValid() || country == nullptr || map == nullptr)
        return nullptr;
    std::vector<CProvince*> candidates;
    std::vector<CProvince*> moving;
    std::vector<CProvince*> every;
    for (const CUnit* child : headquarters.GetChildren())
    {
        if (child == nullptr || child->AsArmy() == nullptr)
            continue;
        CProvince* position = placement::Destination(*child);
        if (position == nullptr)
            position = child->GetLocation();
        if (position == nullptr)
            continue;
        // Repeats are kept on purpose here, unlike in the candidates: three armies in one province
        // pull the mean towards it three times.
        every.push_back(position);
        if (!child->IsAIHoldingPosition())
            moving.push_back(position);
        const COwnerArea& area = position->GetOwnerArea();
        if (!area.IsValid())
            continue;
        if (country->HasAreaPath(*start, *position, true))
            placement::AppendOnce(candidates, position);
        ForEachAILandNeighbour(*position, [&](CProvince& neighbour, int) {
            // Areas are compared by address, so a neighbour joins only if it belongs to the very
            // same owner area.
            if (&neighbour.GetOwnerArea() == &area)
                placement::AppendOnce(candidates, &neighbour);
        });
    }
    // Armies holding their position are ignored as long as at least one other is not; if all of
    // them hold, they all count.
    const std::vector<CProvince*>& counted = moving.empty() ? every : moving;
    CProvince* best = headquarters.GetLocation();
    float bestValue = placement::GATHERING_LIMIT;
    for (CProvince* candidate : candidates)
    {
        const double distance = placement::MeanDistance(*map, *candidate, counted);
        // Passes over a province at no distance from the counted armies, so when they all stand
        // together a neighbour can be taken instead.
        if (distance == 0.0)
            continue;
        // Here the lowest value wins. At a distance of 40 the start is worth 34 and beats another
        // province at 35; beside foreign ground a distance of 40 becomes 1040.
        float value = static_cast<float>(distance);
        if (candidate == start)
            value -= placement::GATHERING_START_BONUS;
        if (candidate->HasForeignControlledNeighbour())
            value += placement::GATHERING_BORDER_PENALTY;
        if (GetRoadValue(*candidate) < ROAD_FLOOR)
            value += placement::GATHERING_LIMIT;
        if (value < bestValue)
        {
            bestValue = value;
            best = candidate;
        }
    }
    return best;
}

// Adds the armies to the first entry that matches their location or destination, so an army raises
// the counts of one entry at most. The counters are only increased, and a caller wanting fresh
// numbers must clear them beforehand.
void CAIUnit::CountEntryDivisions(CAIUnit& agent, const std::vector<CArmy*>& units,
                                  std::vector<std::unique_ptr<SFrontEntry>>& entries, bool anyLevel,
                                  bool includeAllies)
{
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return;
    for (const CArmy* army : units)
    {
        if (army == nullptr || (!anyLevel && army->GetLevel() != LEVEL_DIVISION) ||
            placement::IsLockedAndDisorganised(*army))
            continue;
        const CProvince* destination = placement::Destination(*army);
        for (const std::unique_ptr<SFrontEntry>& entry : entries)
        {
            if (entry->m_Province != nullptr && entry->m_Province == army->GetLocation())
            {
                if (!placement::IsLeavingForFriendlyGround(*country, destination))
                {
                    // An army on the spot raises both counters, one still on its way only
                    // m_Assigned.
                    ++entry->m_Assigned;
                    ++entry->m_Present;
                }
                break;
            }
            if (destination != nullptr && entry->m_Province == destination)
            {
                ++entry->m_Assigned;
                break;
            }
        }
    }
    // Allied armies are added on request only, and then just for an offensive agent that has
    // theatre areas.
    if (!includeAllies || agent.m_TheatreAreas.empty() || !agent.m_Offensive)
        return;
    for (const CCountryTag& ally : country->GetAllies())
    {
        const CCountry* other = ally.GetCountry();
        if (other == nullptr || ally.GetIndex() == country->GetTag().GetIndex())
            continue;
        // The owner of an area's first province stands for the whole area; the test for an empty
        // area must come before front().
        const bool ownsArea = std::any_of(agent.m_TheatreAreas.begin(), agent.m_TheatreAreas.end(),
                                          [&ally](const COwnerArea* area) {
                                              return area != nullptr && !area->IsEmpty() &&
                                                     area->GetProvinces().front()->GetOwner() == ally;
                                          });
        if (!ownsArea)
            continue;
        std::vector<CArmy*> armies;
        for (const std::unique_ptr<CUnit>& unit : other->GetUnits().GetUnits())
            if (CArmy* army = unit->AsArmy())
                armies.push_back(army);
        // Passing false for the allies ends the recursion after one step, so allies of allies are
        // not added. The agent stays the same, so its country still decides which ground is the
        // enemy's.
        CountEntryDivisions(agent, armies, entries, anyLevel, false);
    }
}

// Adds to counted the armies standing in the province or heading for it, and to standing only
// those already there. Both are increased and never cleared, so the caller has to set them to zero
// first.
void CAIUnit::CountUnitsAtProvince(const std::vector<CArmy*>& units, CAIUnit& agent, const CProvince& province,
                                   int& counted, int& standing)
{
    const CCountry* country = agent.GetCountry();
    if (country == nullptr)
        return;
    for (const CArmy* army : units)
    {
        if (army == nullptr || placement::IsLockedAndDisorganised(*army))
            continue;
        const CProvince* destination = placement::Destination(*army);
        // An army standing here but leaving for friendly ground adds to neither number.
        if (army->GetLocation() == &province)
        {
            if (!placement::IsLeavingForFriendlyGround(*country, destination))
            {
                ++counted;
                ++standing;
            }
        }
        else if (destination == &province)
            ++counted;
    }
    // The passed list may hold only the country's own armies, so those of allies are looked up in
    // the province itself. Own armies are skipped here, as they would otherwise count twice.
    ForEachArmyIn(province, [&](const CUnit& army) {
        const CCountryTag& owner = army.GetOwner();
        if (owner.GetIndex() == country->GetTag().GetIndex() || !owner.IsValid() || owner.IsRebel())
            return;
        // Allied armies are counted only while they have no AI destination, and with one of the
        // three order types below.
        if (army.GetAIDestination() != 0 || !placement::IsAllied(*country, owner))
            return;
        const int order = army.GetOrder().GetType();
        if (order != TOKEN_support_attack && order != TOKEN_carrier_protection && order != TOKEN_none)
            return;
        const CProvince* destination = placement::Destination(army);
        if (destination == nullptr || placement::IsEnemyHeld(*country, *destination))
        {
            ++counted;
            ++standing;
        }
    });
}
