// The units' combats answered from the battles they take part in.

#include "combat/combat_unit_owners.h"

#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "gamestate/strat_warfare_recorder.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// Answers the units' questions about their fighting from CUnitBattles, which gives a list of
// battles for a unit and, through a separate call, the one bombing it takes part in. Most queries
// test the battles in that list, either by the unit itself or by its owner's country. The leaving
// methods choose battles and call RemoveUnit on them, which also changes the list being read.
// Convoy raids are handed to the current combat manager, and losses to the live statistics when
// there are any.
bool Lists(const std::vector<CCountryTag>& tags, const CCountryTag& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// An unknown location on either side counts as near, so LeaveDistantCombats does not pull a unit
// out for lack of a position. Otherwise the battle must be in the unit's province or one adjacent
// to it; if the unit's province has no template, any other province counts as distant.
bool IsNearby(const CCombat& battle, const CUnit& unit)
{
    const CProvince* where = battle.GetLocation();
    const CProvince* location = unit.GetLocation();
    if (where == nullptr || location == nullptr || where == location)
        return true;
    const CProvinceTemplate* definition = location->GetTemplate();
    return definition != nullptr && definition->IsAdjacentTo(where->GetProvinceID());
}

// RemoveUnit takes each battle off the unit's list: the walk goes over a copy.
template <class TLeaves>
void LeaveBattles(CUnit& unit, TLeaves leaves)
{
    const std::vector<CCombat*> battles = CUnitBattles::GetInstance().GetBattles(unit);
    for (CCombat* battle : battles)
        if (leaves(*battle))
            battle->RemoveUnit(unit, false);
}
} // namespace

bool CCombatUnitOwners::IsInCombat(const CUnit& unit) const
{
    // Only the battle list is looked at; the bombing has its own query, IsInBombingRaid.
    return !CUnitBattles::GetInstance().GetBattles(unit).empty();
}

bool CCombatUnitOwners::IsInCombatAt(const CUnit& unit, const CProvince& province) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    return std::any_of(battles.begin(), battles.end(),
                       [&province](const CCombat* battle) { return battle->GetLocation() == &province; });
}

bool CCombatUnitOwners::IsInBombingRaid(const CUnit& unit) const
{
    return CUnitBattles::GetInstance().GetBombing(unit) != nullptr;
}

bool CCombatUnitOwners::IsOnAttackingSide(const CUnit& unit) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    return std::any_of(battles.begin(), battles.end(), [&unit](const CCombat* battle) {
        // The side is judged by country: it is enough that the unit's owner is listed among the
        // attackers. IsOnDefendingSide and the attacking queries look for the unit itself instead.
        return Lists(battle->GetAttacker().GetCountries(), unit.GetOwner());
    });
}

void CCombatUnitOwners::GetEnemySides(const CUnit& unit, std::vector<const CUnitList*>& sides) const
{
    // A copy is made because the bombing may be appended below, which must not alter the unit's
    // own battle list.
    std::vector<const CCombat*> battles(CUnitBattles::GetInstance().GetBattles(unit).begin(),
                                        CUnitBattles::GetInstance().GetBattles(unit).end());
    // The bombing is added only for units that are not armies.
    if (unit.AsArmy() == nullptr)
        if (const CCombat* bombing = CUnitBattles::GetInstance().GetBombing(unit))
            battles.push_back(bombing);
    for (const CCombat* battle : battles)
    {
        // Sides are appended without clearing the vector, one per battle, so a unit in two battles
        // adds two entries. The attackers are checked first, and a battle that lists the owner's
        // country on neither side adds nothing.
        if (Lists(battle->GetAttacker().GetCountries(), unit.GetOwner()))
            sides.push_back(&battle->GetDefender().GetUnits());
        else if (Lists(battle->GetDefender().GetCountries(), unit.GetOwner()))
            sides.push_back(&battle->GetAttacker().GetUnits());
    }
}

bool CCombatUnitOwners::GetAttackingCombatMovement(const CUnit& unit, CFixedPoint& effect) const
{
    for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(unit))
        if (battle->GetAttacker().HasUnit(unit))
        {
            // The first battle in list order with the unit among its attackers decides; effects of
            // further battles are not added up. When none is found, effect keeps the caller's
            // value.
            effect = battle->GetTacticEffect(CCombat::EFFECT_MOVEMENT_SPEED);
            return true;
        }
    return false;
}

bool CCombatUnitOwners::CanLeaveCombats(const CUnit& unit) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    // One battle that allows a rout is enough. With no battles the answer is false.
    return std::any_of(battles.begin(), battles.end(), [](const CCombat* battle) { return battle->AllowsRout(); });
}

bool CCombatUnitOwners::CanLeaveEveryCombat(const CUnit& unit) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    // Here all battles must allow it: if one of two does, CanLeaveCombats is true and this is
    // false. With no battles std::all_of gives true, the reverse of CanLeaveCombats.
    return std::all_of(battles.begin(), battles.end(), [](const CCombat* battle) { return battle->AllowsRout(); });
}

bool CCombatUnitOwners::IsOnDefendingSide(const CUnit& unit) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    return std::any_of(battles.begin(), battles.end(),
                       [&unit](const CCombat* battle) { return battle->GetDefender().HasUnit(unit); });
}

void CCombatUnitOwners::LeaveAllCombats(CUnit& unit) const
{
    LeaveBattles(unit, [](const CCombat&) { return true; });
    // The walk above covers only the battle list, so the bombing has to be left separately.
    LeaveBombingRaid(unit);
}

void CCombatUnitOwners::LeaveDistantCombats(CUnit& unit) const
{
    LeaveBattles(unit, [&unit](const CCombat& battle) { return !IsNearby(battle, unit); });
}

void CCombatUnitOwners::LeaveAttackingCombats(CUnit& unit) const
{
    LeaveBattles(unit, [&unit](const CCombat& battle) { return battle.GetAttacker().HasUnit(unit); });
}

void CCombatUnitOwners::LeaveBombingRaid(CUnit& unit) const
{
    if (CCombat* bombing = CUnitBattles::GetInstance().GetBombing(unit))
        bombing->RemoveUnit(unit, false);
}

void CCombatUnitOwners::AddLostShip(CUnit& fleet, CSubUnit& ship) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(fleet);
    if (battles.empty())
        return;
    // The ship is booked in the first battle only, so a fleet listed in several does not count the
    // loss more than once. The fleet must still be on one of that battle's sides, because
    // otherwise nothing is recorded.
    CCombat& battle = *battles.front();
    if (battle.GetAttacker().HasUnit(fleet))
        battle.GetAttacker().AddSunkShip(ship);
    else if (battle.GetDefender().HasUnit(fleet))
        battle.GetDefender().AddSunkShip(ship);
}

CProvince* CCombatUnitOwners::GetFirstBattleProvince(const CUnit& unit) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    // First means first in the unit's list. A unit without battles gives null, which callers must
    // expect.
    return battles.empty() ? nullptr : battles.front()->GetLocation();
}

bool CCombatUnitOwners::IsCombatActiveForSide(const CUnit& unit) const
{
    const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(unit);
    // Battles that have ended but are still listed do not count here, whereas IsInCombat counts
    // them. A unit whose only listed battle is over is therefore in combat but not in an active
    // one.
    return std::any_of(battles.begin(), battles.end(), [](const CCombat* battle) { return !battle->IsEnded(); });
}

bool CCombatUnitOwners::HasAttackCombat(const CUnit& unit) const
{
    return CUnitBattles::GetInstance().GetBombing(unit) != nullptr;
}

bool CCombatUnitOwners::HasCombatIn(const CProvince& province) const
{
    if (province.GetCurrentBattle() != nullptr)
        return true;
    // A list that is not empty proves nothing by itself, as it can still hold nodes marked
    // removed. The walk looks for the first node without that mark.
    for (const CList<CCombat*>::CNode* node = province.GetBattles().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved())
            return true;
    return false;
}

bool CCombatUnitOwners::FightConvoyRaid(CUnit& raider, CConvoy& convoy, CFixedPoint damage) const
{
    CCombatManager* manager = CCombatManager::GetCurrent();
    if (manager == nullptr)
        return false;
    manager->GetConvoyRaids().Queue(raider, convoy, damage);
    // True means that the raid was queued, not that it has been fought, so no result can be read
    // yet.
    return true;
}

const CCombatUnitOwners& GetCombatUnitOwners()
{
    // The object has no data of its own, so one shared instance, created on the first call, serves
    // every caller.
    static const CCombatUnitOwners owners;
    return owners;
}

void CCombatUnitOwners::RecordLoss(const CSubUnit& subUnit, int loserIndex, int winnerIndex) const
{
    // The loser's country index goes before the winner's; both are plain ints, so the compiler
    // would not notice a swap.
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordUnitLoss(subUnit, loserIndex, winnerIndex);
}

void CCombatUnitOwners::RecordCarriedLoss(const CSubUnit& subUnit, const CCombatant& side) const
{
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordSubUnitLoss(subUnit, side);
}

void CCombatUnitOwners::RecordAttrition(const CSubUnit& subUnit, CFixedPoint amount) const
{
    if (CStratWarfareStatistics* statistics = CStratWarfareRecorder::FindLiveStatistics())
        CStratWarfareRecorder(*statistics).RecordStrengthLoss(subUnit, amount);
}
