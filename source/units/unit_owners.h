#pragma once
// What the units' hours and days ask of their owners: the combat manager,
// the unit commands that move and disband, the military AI, the countries
// and the war-loss statistics. Each operation is named after the owner's.
// The base answers "none" for the battles and reaches the military AI
// directly; the game installs the battles, commands, countries and war-loss
// statistics when it is taken up (the game's unit owners); tests install
// their own.

#include "maths/fixed_point.h"

#include <vector>

class CArmy;
class CCombatant;
class CConvoy;
class CCountry;
class CProvince;
class CSubUnit;
class CUnit;
class CUnitList;

class CUnitOwners
{
public:
    virtual ~CUnitOwners();

    // Combat manager.
    // The unit takes part in at least one combat.
    virtual bool IsInCombat(const CUnit&) const { return false; }
    // A unit enters, or stands in, the province: battles against enemies
    // there, or a change of control.
    virtual void HandleUnitArrival(CUnit&, CProvince&) const {}
    // The unit leaves every combat whose province is neither its location
    // nor adjacent to it.
    virtual void LeaveDistantCombats(CUnit&) const {}
    // The unit leaves the combats in which it attacks.
    virtual void LeaveAttackingCombats(CUnit&) const {}
    // Whether one of the unit's combats lets it leave now, whether one is
    // still active for its side, and leaving them all.
    virtual bool CanLeaveCombats(const CUnit&) const { return true; }
    virtual bool IsCombatActiveForSide(const CUnit&) const { return false; }
    virtual void LeaveAllCombats(CUnit&) const {}
    // Every battle of the unit (bombings aside) would let it leave now, and
    // whether it stands among the defenders of one of them.
    virtual bool CanLeaveEveryCombat(const CUnit&) const { return true; }
    virtual bool IsOnDefendingSide(const CUnit&) const { return false; }
    // The unit fights in a combat located in the province.
    virtual bool IsInCombatAt(const CUnit&, const CProvince&) const { return false; }
    // A unit that leaves the game is taken out of both sides of every battle
    // in the combat manager's list (only marked where a side is walked).
    virtual void RemoveFromBattles(CUnit&) const {}
    // The first combat in which the unit attacks: true with the movement
    // effect of its two sides' current tactics.
    virtual bool GetAttackingCombatMovement(const CUnit&, CFixedPoint&) const { return false; }
    virtual bool IsInBombingRaid(const CUnit&) const { return false; }
    // The unit attacks from a combat (its attack combat is set).
    virtual bool HasAttackCombat(const CUnit&) const { return false; }
    // Whether a combat is fought in the province.
    virtual bool HasCombatIn(const CProvince&) const { return false; }
    virtual void LeaveBombingRaid(CUnit&) const {}
    // The unit's owner is among the attacking side's countries of one of
    // its combats.
    virtual bool IsOnAttackingSide(const CUnit&) const { return false; }
    // The enemy side's units of each of the unit's combats in their order
    // (combats where its owner is on neither side are left out), then, for
    // a unit that is not an army, of its bombing raid.
    virtual void GetEnemySides(const CUnit&, std::vector<const CUnitList*>&) const {}
    // A ship destroyed in the fleet's first combat joins the fleet's side's
    // lost ships.
    virtual void AddLostShip(CUnit& /*fleet*/, CSubUnit&) const {}
    // Starts the raid's battle on the convoy (its fleet made, the rounds, the
    // losses booked); the damage factor is the raid's. True when the battle
    // was started or queued to be fought after the units' hourly step.
    // Without the battles the raid is not fought.
    virtual bool FightConvoyRaid(CUnit& raider, CConvoy& convoy, CFixedPoint damage) const;

    // The province of the first battle in the unit's list; null for none.
    virtual CProvince* GetFirstBattleProvince(const CUnit&) const { return nullptr; }

    // Unit commands posted by the rules themselves, on the main thread.
    virtual void PostMove(CUnit&, CProvince&) const;
    virtual void PostDisband(CUnit&) const;

    // Military AI and plans.
    // A land unit or a fleet stepped into the province: the AI's agents hear of it.
    virtual void NotifyArmyArrived(CUnit& unit, CProvince& province) const;
    virtual void NotifyFleetArrived(CUnit& unit, CProvince& province) const;
    // The theatre of the province is warned of an invasion there: the agent
    // of its headquarters hears of it.
    virtual void AlertInvasion(CProvince& province) const;
    // The army has just boarded its fleet, or is about to leave it (still
    // aboard) for the province: the fleet's agent hears of it.
    virtual void NotifyArmyEmbarked(CArmy& army) const;
    virtual void NotifyArmyDisembarking(CArmy& army, CProvince& province) const;
    // The computer opponent's answers (its agents and event lists).
    virtual bool HasAIAgent(const CUnit& unit) const;
    // The unit leaves the AI agent that steers it, which hears of it.
    virtual void ReleaseAIAgent(CUnit& unit) const;
    // The unit was placed under a parent: its own military agent, if any,
    // goes (the parent's chain plans for it now).
    virtual void DropOwnAIAgent(CUnit& unit) const;
    // A plan of the unit changed on the machine of its owner: the root AI
    // agent of its tree re-plans when that is the unit's own unit agent, and
    // with the theatre step a theatre's agent also updates its operations
    // area.
    virtual void ReplanUnit(CUnit& unit, bool theatreStep) const;
    // A unit a split made: its AI agent takes charge of it and the AI's
    // subscribers hear of it (6 then 0 army, 7 then 3 fleet, 8 air unit).
    virtual void NotifyUnitCreated(CUnit& unit) const;
    // The country's strategy re-evaluates its theatres after an edit.
    virtual void RefreshTheatres(CCountry& country) const;
    // A unit leaves the game: its AI agent lets it go and the AI's
    // subscribers hear of it (9 army, 10 fleet, 11 air unit).
    virtual void NotifyUnitDestroyed(CUnit& unit) const;

    // Strategic-warfare statistics: a sub-unit lost for the two countries.
    virtual void RecordLoss(const CSubUnit&, int, int) const;
    // The losses a carried sub-unit takes with its transport (pending on
    // it), on the transport's side of the battle.
    virtual void RecordCarriedLoss(const CSubUnit&, const CCombatant&) const;

    // Countries: a shattered army is relocated by its country (the
    // surrender rules); until they are kept the army stays, logged once.
    virtual void RelocateUnit(CUnit&) const;
    // Constructions: the unit has upgrades in production (its own list).
    virtual bool HasUpgradeConstructions(const CUnit& unit) const;
    // A strength lost to attrition (statistics).
    virtual void RecordAttrition(const CSubUnit&, CFixedPoint) const;
};

// The installed owners; the inert ones when none is installed.
const CUnitOwners& GetUnitOwners();
// Not owned; null installs the inert ones again.
void SetUnitOwners(const CUnitOwners* owners);
// No owners are installed: the inert ones answer.
bool AreUnitOwnersInert();
