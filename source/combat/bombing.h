#pragma once
// Bombings: battles whose attacking side is a bomber side and whose defending
// side only answers with anti-aircraft fire and is never beaten. A ground
// bombing strikes the province alone, a land bombing also its armies and
// parked aircraft, a naval bombing its ships. Every bomber wing also strikes
// the province's buildings, stockpiles and production as its order allows.

#include "combat/combat.h"
#include "combat/combatant.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CSubUnit;
class CUnit;

class CBombing : public CCombat
{
public:
    bool IsBombing() const override { return true; }
    // The air battle's round: over after the fourth round.
    bool Update() override;
};

class CGroundBombing : public CBombing
{
public:
    void CreateCombatants() override;
    // A ground bombing outlasts a peace: it ends by its bombers or its time.
    bool AreSidesAtWar() const override { return true; }
    int GetSaveKey() const override;
    int GetKind() const override { return KIND_GROUND_BOMBING; }
    // The target side lists the province's controller.
    void SetLocation(CProvince* province) override;

protected:
    // A ground bombing read from a save that kept no countries of its target
    // side lists the controller again; a kept list holds the controller of
    // the bombing's start, which may have changed since.
    void OnRelinked() override;

private:
    void ListController();
};

class CLandBombing : public CBombing
{
public:
    void CreateCombatants() override;
    int GetSaveKey() const override;
    int GetKind() const override { return KIND_LAND_BOMBING; }
};

class CNavalBombing : public CBombing
{
public:
    void CreateCombatants() override;
    int GetSaveKey() const override;
    int GetKind() const override { return KIND_NAVAL_BOMBING; }
    // The naval strategic-warfare statistics, then the base.
    void Finish() override;
};

// The defending side of a bombing: anti-aircraft fire at the bomber wings
// still flying, never beaten.
class CBombTargetCombatant : public CCombatant
{
public:
    static constexpr int MAX_CANDIDATES = 1024;

    using CCombatant::CCombatant;

    bool IsDefeated() const override { return false; }
    // The battle modifiers of the struck units.
    void PrepareRound(CCombatant& enemy) override;
    // Refills the candidate table with the bomber side's sub-units not yet wrecked.
    void GatherBombers(CCombatant& bombers);
    // The province's static and unit anti-air fire; nothing without candidates.
    void ProvinceAntiAirFire();
    int GetCandidateCount() const { return m_CandidateCount; }
    void AddCountryOfProvince(const CCountryTag& tag) { AddCountry(tag); }

protected:
    // One anti-aircraft shot at a random candidate with the damage dice of
    // its source of fire.
    enum EFire
    {
        FIRE_PROVINCE,
        FIRE_SHIPS,
        FIRE_LAND,
    };
    void Hit(EFire fire);

private:
    std::array<CSubUnit*, MAX_CANDIDATES> m_Candidates{};
    int m_CandidateCount = 0;
};

class CGroundTargetCombatant final : public CBombTargetCombatant
{
public:
    using CBombTargetCombatant::CBombTargetCombatant;
    void Fight(CCombatant& enemy) override;
};

class CLandTargetCombatant final : public CBombTargetCombatant
{
public:
    using CBombTargetCombatant::CBombTargetCombatant;
    void Fight(CCombatant& enemy) override;
};

class CNavalTargetCombatant final : public CBombTargetCombatant
{
public:
    using CBombTargetCombatant::CBombTargetCombatant;
    bool IsNavalTarget() const override { return true; }
    void Fight(CCombatant& enemy) override;
};

// The attacking side of every bombing (bomber_rounds.cpp).
class CBomberCombatant final : public CCombatant
{
public:
    static constexpr int MAX_CANDIDATES = 1024;
    static constexpr int GOODS_COUNT = 7;

    CBomberCombatant(CCombat& battle, bool attacker);

    // The base keys, then "strength", "building", "pool" and "current_producing".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    void PrepareRound(CCombatant& enemy) override;
    void Fight(CCombatant& enemy) override;
    // The bombing's report, statistics and the rockets used up.
    void DoStrategicBombing() override;

    // Armies fighting in battles, drawn by the focus of the bomber's owner.
    void GatherBattleTargets(CCombatant& targets, const CUnit& bomber);
    // The target side's sub-units that the bomber's order strikes.
    void GatherTargets(CCombatant& targets, const CUnit& bomber);
    // One wing's attack on a random candidate.
    void Shoot(CSubUnit& wing, CCombatant& targets);
    // One wing's strike on the province's stockpiles, production and buildings.
    void StrategicDamage(CSubUnit& wing);

    int GetCandidateCount() const { return m_CandidateCount; }
    CFixedPoint GetStrengthTally() const { return m_Strength; }
    const std::vector<CFixedPoint>& GetBuildingTally() const { return m_Building; }
    const std::vector<CFixedPoint>& GetPoolTally() const { return m_Pool; }
    const std::vector<CFixedPoint>& GetProductionTally() const { return m_CurrentProducing; }

private:
    std::string BuildDamageText() const;
    const char* FindBombingEndMessage(const CCountryTag& player) const;
    void ShowBombingEnd(const char* type, const CCountryTag& player);
    void UseUpRockets();
    // Seven days of the friendly units' supply and fuel use in the province.
    void CountNeeds(std::int64_t& supply, std::int64_t& fuel) const;
    bool StrikesSuppliesOrFuel() const;

    std::array<CSubUnit*, MAX_CANDIDATES> m_Candidates{};
    int m_CandidateCount = 0;
    std::vector<CFixedPoint> m_Building;
    std::vector<CFixedPoint> m_Pool;
    std::vector<CFixedPoint> m_CurrentProducing;
    CFixedPoint m_Strength;
    std::vector<CUnit*> m_Emptied;
    // The needs of the hour, counted once while the side fights; the wings'
    // hits change no unit's consumption.
    bool m_NeedsCounted = false;
    std::int64_t m_SupplyNeed = 0;
    std::int64_t m_FuelNeed = 0;
};
