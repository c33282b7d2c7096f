#pragma once
// The battles' answers to the units' questions about their combats: whether
// and where a unit fights, its enemies, its side, the movement effect of the
// tactics where it attacks, leaving its battles and its fleet's lost ships.
// Arrival and removal are the combat manager's own (combat_manager.h); a
// convoy raid is queued with it.

#include "units/unit_owners.h"

class CCombatUnitOwners : public CUnitOwners
{
public:
    bool IsInCombat(const CUnit& unit) const override;
    bool IsInCombatAt(const CUnit& unit, const CProvince& province) const override;
    bool IsInBombingRaid(const CUnit& unit) const override;
    bool IsOnAttackingSide(const CUnit& unit) const override;
    void GetEnemySides(const CUnit& unit, std::vector<const CUnitList*>& sides) const override;
    bool GetAttackingCombatMovement(const CUnit& unit, CFixedPoint& effect) const override;
    // Land and air battles let a unit go at any hour, a naval battle only
    // once it has lasted past its third hour.
    bool CanLeaveCombats(const CUnit& unit) const override;
    bool CanLeaveEveryCombat(const CUnit& unit) const override;
    bool IsOnDefendingSide(const CUnit& unit) const override;
    void LeaveAllCombats(CUnit& unit) const override;
    // Battles fought neither where the unit stands nor next to it.
    void LeaveDistantCombats(CUnit& unit) const override;
    // Battles in which the unit is among the attackers.
    void LeaveAttackingCombats(CUnit& unit) const override;
    void LeaveBombingRaid(CUnit& unit) const override;
    void AddLostShip(CUnit& fleet, CSubUnit& ship) const override;
    CProvince* GetFirstBattleProvince(const CUnit& unit) const override;
    // One of the unit's battles is still being fought.
    bool IsCombatActiveForSide(const CUnit& unit) const override;
    // An air unit attacks from its bombing.
    bool HasAttackCombat(const CUnit& unit) const override;
    // A battle or a bombing is fought in the province.
    bool HasCombatIn(const CProvince& province) const override;
    // Queues the raid with the current combat manager, to be fought after
    // the units' hourly step; false without a manager.
    bool FightConvoyRaid(CUnit& raider, CConvoy& convoy, CFixedPoint damage) const override;
    // The live game state's war-loss statistics: a sub-unit lost whole
    // (trapped or cut off), a carried one's share of its transport's losses
    // and attrition.
    void RecordLoss(const CSubUnit& subUnit, int loserIndex, int winnerIndex) const override;
    void RecordCarriedLoss(const CSubUnit& subUnit, const CCombatant& side) const override;
    void RecordAttrition(const CSubUnit& subUnit, CFixedPoint amount) const override;
};

// The combat manager installs them with the battles it runs.
const CCombatUnitOwners& GetCombatUnitOwners();
