// The daily pass of a rebel faction: withdrawals from hopeless battles, the
// end tests, hand-backs, the army list and the armies' marches.

#include "map/rebel_faction.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/area_group.h"
#include "map/map_lookups.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/rebel_type.h"
#include "maths/mersenne_twister.h"
#include "orders/path_find.h"
#include "script/event_scope.h"
#include "script/mean_time_to_happen.h"
#include "units/unit.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <cstdint>

namespace
{
// This and the ratios below are in thousandths: 660 is 66 per cent of full strength.
constexpr std::int64_t REINFORCING_STRENGTH = 660;
// At least three approaching enemy sub-units for four approaching own ones, before a battle is
// weighed at all.
constexpr std::int64_t OUTNUMBERED_RATIO = 750;
// The weighted enemy superiority has to exceed five to one before the faction withdraws.
constexpr std::int64_t HOPELESS_RATIO = 5000;
// Replaces an own combat value of zero, which would otherwise be a divisor.
constexpr std::int64_t MINIMUM_OWN_VALUE = 10;
// One sub-unit counts 1000 in the fallback score. A province where others outnumber the rebels by
// a single sub-unit therefore scores -1000 and is refused, as the score must lie above this.
constexpr std::int64_t WITHDRAW_THRESHOLD = -1000;
constexpr std::int64_t REBEL_HELD_BONUS = 4000;
constexpr std::int64_t FRIENDLY_PENALTY = 10000;

COrvDate Today()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : COrvDate();
}

bool HoldsIndex(const std::vector<CCountryTag>& tags, int index)
{
    return std::any_of(tags.begin(), tags.end(), [index](const CCountryTag& tag) { return tag.GetIndex() == index; });
}

std::int64_t SumCombatValue(const CUnitList& units)
{
    std::int64_t sum = 0;
    for (const CUnit* unit : units)
        if (unit != nullptr)
            sum += unit->GetCombatValue().GetRaw();
    return sum;
}
} // namespace

// The order of the steps matters. Battles are settled before the marches, so an army that was just
// given a way out already has a path and is passed over. Provinces and armies are pruned before
// the test for an empty faction, and the areas are rebuilt before targets are chosen from them. A
// faction found to be over is only marked dead here. Disbanding its armies and returning its
// provinces is the work of End.
void CRebelFaction::DailyUpdate()
{
    if (m_Dead || m_Type == nullptr)
        return;
    EvaluateCombats();

    const CCountry* country = m_Country.GetCountry();
    // A faction bound to one nation's area has nothing to fight for once that country owns no
    // province.
    if ((country == nullptr || country->GetNumberOfOwnedProvinces() < 1) && m_Type->IsNationArea())
    {
        m_Dead = true;
        return;
    }
    if (const CCountry* independent = m_Independence.IsValid() ? m_Independence.GetCountry() : nullptr)
        if (independent->GetNumberOfOwnedProvinces() >= 1)
        {
            m_Dead = true;
            return;
        }

    std::vector<CProvince*> handBack;
    std::vector<int> kept;
    for (const int id : m_Provinces)
    {
        CProvince* province = FindGameStateProvince(id);
        // Only provinces still under rebel control with a valid owner stay on the list.
        if (province == nullptr || !province->GetController().IsRebel() || !province->GetOwner().IsValid())
            continue;
        kept.push_back(id);
        if (IsFriendly(province->GetOwner()))
            handBack.push_back(province);
    }
    // The pruned list must be in place before the hand-backs, because a change of controller takes
    // ids off the live list. Swapping afterwards would bring the returned provinces back.
    m_Provinces.swap(kept);
    for (CProvince* province : handBack)
        province->ChangeController(province->GetOwner(), Today(), true, false, false);

    // ChooseMoveTarget draws its candidates from the owner areas, so they are rebuilt after the
    // hand-backs and ahead of the marches.
    ClearOwnerAreaGroups();
    BuildOwnerAreaGroups();
    ClearAccessAreaGroups();
    BuildAccessAreaGroups();

    std::vector<CID> lost;
    for (const CID& id : m_Armies)
    {
        const auto* unit = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(id));
        // Ids are collected first and erased afterwards, as erasing inside the walk would
        // invalidate it. An army that has changed to another owner is lost to the faction just
        // like one that no longer exists.
        if (unit == nullptr || unit->GetOwner().GetIndex() != m_RebelTag.GetIndex())
            lost.push_back(id);
    }
    for (const CID& id : lost)
        m_Armies.erase(std::remove(m_Armies.begin(), m_Armies.end(), id), m_Armies.end());

    if (m_Armies.empty() && m_Provinces.empty())
    {
        m_Dead = true;
        return;
    }

    // Removing a unit changes the list: walk a copy.
    const std::vector<CID> armies = m_Armies;
    for (const CID& id : armies)
    {
        auto* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
        // Armies already marching, retreating or fighting keep what they are doing.
        if (unit == nullptr || !unit->GetPath().empty() || unit->IsRetreating() || unit->IsInCombat())
            continue;
        CProvince* location = unit->GetLocation();
        const bool here = location != nullptr && IsValidTarget(*location);
        CProvince* target = ChooseMoveTarget(*unit);
        if (target == nullptr)
        {
            // Without a better goal an army stays where there is still something to hold or fight
            // for.
            if (here)
                continue;
            target = m_HomeProvince;
            if (target == nullptr || !IsValidTarget(*target))
            {
                // The home province is no valid target either. If a friendly country controls it,
                // the army's cause is won and it disbands. In the remaining cases, with no home or
                // one outside the faction's area in other hands, it waits.
                if (target != nullptr && IsFriendly(target->GetController()))
                {
                    // The id leaves the faction's list before the unit is destroyed, so the list
                    // does not keep naming a unit that is gone.
                    RemoveUnit(*unit);
                    if (CCurrentGameState* state = CCurrentGameState::Peek())
                        state->DestroyUnit(*unit, false, true);
                }
                continue;
            }
        }
        std::vector<int> path;
        CPathFind::FindPath(CPathFind(), unit, location, target, path);
        if (path.empty())
            continue;
        // The march is cut short at the first valid target on the way. For a path of 12, 15, 18
        // where 15 is the first valid one, last becomes 1 and the path shrinks to 12, 15. If none
        // is valid, last stays 0 and the army takes one step, to be judged again once it arrives.
        std::size_t last = 0;
        for (std::size_t i = 0; i < path.size(); ++i)
        {
            const CProvince* step = FindGameStateProvince(path[i]);
            if (step == nullptr)
                continue;
            // The same test as IsValidTarget, applied to each step.
            if ((!m_Type->IsNationArea() || step->GetOwner().GetIndex() == m_Country.GetIndex()) &&
                !(IsFriendly(step->GetOwner()) && IsFriendly(step->GetController())))
            {
                last = i;
                break;
            }
        }
        path.resize(last + 1);
        unit->SetPath(path, true);
    }
}

// Picks the best-weighted province among the army's owner area and the areas linked to it. Null
// means no move, and DailyUpdate then lets the army stay or sends it home.
CProvince* CRebelFaction::ChooseMoveTarget(const CUnit& unit) const
{
    if (m_Type == nullptr)
        return nullptr;
    if (m_Type->IsReinforcing() && m_Type->IsSmart())
    {
        // The share of full strength, averaged over the sub-units.
        const std::int64_t ratio = unit.GetSubUnitCount() > 0 ? unit.GetStrengthRatio().GetRaw() : -1;
        if (ratio < REINFORCING_STRENGTH)
            return nullptr;
    }
    // The scope takes its random number before the location is tested. Returning earlier would
    // change how many numbers are drawn.
    CEventScope scope(GetRandom(), nullptr);
    scope.MakeRoot();
    const CProvince* location = unit.GetLocation();
    if (location == nullptr || !location->GetOwnerArea().IsValid())
        return nullptr;
    const CProvinceTemplate* place = location->GetTemplate();
    CProvince* best = nullptr;
    std::int64_t bestScore = 0;
    const auto consider = [&](const COwnerArea& area) {
        for (CProvince* candidate : area.GetProvinces())
        {
            if (candidate == nullptr)
                continue;
            // The first two filters match IsValidTarget, so a chosen target is one the faction may
            // fight for.
            if (m_Type->IsNationArea() && candidate->GetOwner().GetIndex() != m_Country.GetIndex())
                continue;
            if (IsFriendly(candidate->GetOwner()) && IsFriendly(candidate->GetController()))
                continue;
            // Each candidate gets its own copy of the scope, so that nothing set for one province
            // carries over to the next.
            CEventScope at(scope);
            at.SetProvince(candidate->GetProvinceID());
            at.MakeRoot();
            std::int64_t score = CRebelType::GetWeight(m_Type->GetMovementEvaluation(), at).GetRaw();
            // Provinces out of direct reach count half: a weight of 3000 becomes 1500, so a
            // distant province needs more than twice the weight of an adjacent one to win. Without
            // a template for the location all candidates are halved alike.
            if (place == nullptr || !place->IsAdjacentTo(candidate->GetProvinceID()))
                score = score * 500 / 1000;
            // A weight of zero or less never wins, and a tie stays with the earlier candidate. The
            // army's own area is examined first and so has the edge.
            if (score > 0 && score > bestScore)
            {
                best = candidate;
                bestScore = score;
            }
        }
    };
    const COwnerArea& own = location->GetOwnerArea();
    consider(own);
    for (const COwnerArea::SNeighbourLink& link : own.GetNeighbourLinks())
        if (link.m_Area != nullptr)
            consider(*link.m_Area);
    return best;
}

// Lets the armies of a resilient faction leave battles. There are two grounds: a friendly country
// stands on the other side, or, for a smart faction, the odds are hopeless.
void CRebelFaction::EvaluateCombats()
{
    if (m_Type == nullptr || !m_Type->IsResilient())
        return;
    const std::vector<CUnit*> units = GetUnits();
    // Units whose battle has been weighed. One weighing covers the whole side, so its other
    // members are not examined again in this pass.
    std::vector<const CUnit*> handled;
    const auto isHandled = [&handled](const CUnit* unit) {
        return std::find(handled.begin(), handled.end(), unit) != handled.end();
    };
    for (CUnit* unit : units)
    {
        CProvince* location = unit->GetLocation();
        if (location == nullptr || isHandled(unit))
            continue;
        // A withdrawal changes the unit's battles: examine a copy.
        const std::vector<CCombat*> battles = CUnitBattles::GetInstance().GetBattles(*unit);
        for (const CCombat* battle : battles)
        {
            const CCombatant* ours = &battle->GetAttacker();
            const CCombatant* theirs = &battle->GetDefender();
            // The attacker is taken for the own side unless the rebel tag is found among the other
            // side's participants. The swap exchanges only the pointers.
            if (HoldsIndex(theirs->GetParticipants(), m_RebelTag.GetIndex()))
                std::swap(ours, theirs);
            bool withdraw = false;
            // Against a friendly country the faction withdraws whatever the odds.
            for (const CCountryTag& enemy : theirs->GetParticipants())
                if (IsFriendly(enemy))
                {
                    withdraw = true;
                    break;
                }
            if (!withdraw)
            {
                if (!m_Type->IsSmart())
                    continue;
                std::int64_t ourCount = 0;
                std::int64_t theirCount = 0;
                if (location->GetTemplate() != nullptr)
                    for (const SAdjacency& record : location->GetTemplate()->GetAdjacencies())
                    {
                        const CProvince* around = FindGameStateProvince(record.m_Neighbour);
                        if (record.m_Type == ADJACENCY_IMPASSABLE || !IsLandProvince(around))
                            continue;
                        for (const CUnit* other : around->GetUnits())
                        {
                            // Counts land units whose next step leads into the battle's province,
                            // that is, reinforcements about to arrive. Units not owned by the
                            // rebel tag count for the other side, whoever they belong to.
                            if (other == nullptr || !other->IsLand() || other->GetPath().empty() ||
                                other->GetPath().front() != location->GetProvinceID())
                                continue;
                            (other->GetOwner().GetIndex() == m_RebelTag.GetIndex() ? ourCount : theirCount) +=
                                other->GetSubUnitCount();
                        }
                    }
                // At least 1, since it is the divisor below. Three approaching against two give
                // 1500, and three against none give 3000.
                ourCount = std::max<std::int64_t>(ourCount, 1);
                const std::int64_t ratio = theirCount * 1000 / ourCount;
                // With nobody approaching on the other side the ratio is 0, so a smart faction
                // fights on however the battle itself stands.
                if (ratio < OUTNUMBERED_RATIO)
                    continue;
                std::int64_t ourValue = SumCombatValue(ours->GetUnits());
                // Marked before the final verdict, so the rest of the side is skipped even when
                // the battle proves worth fighting.
                for (const CUnit* member : ours->GetUnits())
                    if (member != nullptr)
                        handled.push_back(member);
                std::int64_t theirValue = SumCombatValue(theirs->GetUnits());
                if (ourValue == 0)
                    ourValue = MINIMUM_OWN_VALUE;
                const std::int64_t dice = (std::int64_t{theirs->GetDice()} - ours->GetDice()) * 1000;
                // The better dice raise the value of the side that rolled them, and the rebels'
                // own lead counts four times as much. A lead of 3 against them multiplies the
                // enemy value by 1.166, while a lead of 3 for them multiplies their own by 1.666.
                if (dice > 0)
                    theirValue = theirValue * (1000 + dice * 1000 / 18000) / 1000;
                else if (dice < 0)
                    ourValue = ourValue * (1000 - dice * 1000 / 4500) / 1000;
                // Strength on the field times the ratio of approaching troops. Values of 6000
                // against 2000 give 3000, and with a ratio of 2000 the result is 6000, above the
                // limit, so the army withdraws.
                const std::int64_t hopeless = theirValue * 1000 / ourValue * ratio / 1000;
                if (hopeless <= HOPELESS_RATIO)
                    continue;
            }
            // The best adjacent province to fall back to.
            CProvince* fallback = nullptr;
            std::int64_t bestScore = 0;
            if (location->GetTemplate() != nullptr)
                for (const SAdjacency& record : location->GetTemplate()->GetAdjacencies())
                {
                    CProvince* around = FindGameStateProvince(record.m_Neighbour);
                    // The way out must be passable land where the faction still has something to
                    // fight for.
                    if (record.m_Type == ADJACENCY_IMPASSABLE || !IsLandProvince(around) || !IsValidTarget(*around))
                        continue;
                    std::int64_t score = 0;
                    // Each sub-unit there counts 1000, for or against. Two own and one foreign
                    // sub-unit give 1000, and rebel control lifts that to 5000.
                    for (const CUnit* other : around->GetUnits())
                        if (other != nullptr)
                            score += (other->GetOwner().GetIndex() == m_RebelTag.GetIndex() ? 1 : -1) *
                                     std::int64_t{other->GetSubUnitCount()} * 1000;
                    if (around->GetController().IsRebel())
                        score += REBEL_HELD_BONUS;
                    if (IsFriendly(around->GetController()))
                        score -= FRIENDLY_PENALTY;
                    // The first province above the threshold is taken even with a negative score.
                    // Later ones must beat it.
                    if (score > WITHDRAW_THRESHOLD && (fallback == nullptr || score > bestScore))
                    {
                        fallback = around;
                        bestScore = score;
                    }
                }
            // With nowhere to go the army keeps fighting.
            if (fallback != nullptr)
            {
                // Collected before any orders are given, since a withdrawal can change the side's
                // unit list. Units of the rebel tag that belong to another faction are left out.
                std::vector<CUnit*> members;
                for (CUnit* member : ours->GetUnits())
                    if (member != nullptr && HasUnit(member->GetId()))
                        members.push_back(member);
                for (CUnit* member : members)
                {
                    // Units standing in the battle's province march out of it. Those fighting from
                    // elsewhere only need to call off their advance.
                    if (member->GetLocation() == location)
                    {
                        std::vector<int> path;
                        CPathFind::FindPath(CPathFind(), member, location, fallback, path);
                        if (!path.empty())
                        {
                            // One step back only: the first of the path.
                            path.erase(path.begin() + 1, path.end());
                            member->SetPath(path, true);
                        }
                    }
                    else if (!member->IsRetreating())
                        member->CancelMovement(false);
                }
            }
            // After one withdrawal decision the remaining entries of the copied battle list may no
            // longer apply, so the unit is done for the day.
            break;
        }
        handled.push_back(unit);
    }
}
