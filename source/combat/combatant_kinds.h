#pragma once
// The sides of land, naval and air battles. Each kind adds its members and
// saved keys; the deployment of a land side and the positioning of a naval
// side are the extension points their rounds fill.

#include "combat/combatant.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CProvince;
class CSubUnit;

class CLandCombatant : public CCombatant
{
public:
    using CCombatant::CCombatant;

    // The base keys, then "front", "reserves" and "retreat".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Line entries that are no unit of the side are dropped and a unit in
    // two lines is kept in the first; a side with units but no line is
    // deployed again.
    void FinishReading() override;

    bool IsLand() const override { return true; }
    // Adds the unit's strength to the sizes; a deployed side takes it into
    // its reserves.
    void AddUnit(CUnit& unit) override;
    void RemoveUnit(CUnit& unit) override;
    // The distinct provinces the side's units fight from.
    int GetAttackDirections() const override;
    // Over the front only.
    CFixedPoint GetAverageOrganisation() const override;
    bool IsDisorganised() const override;
    bool HasFrontLine() const override { return !m_Front.empty(); }

    // Takes the unit out of front, reserves and retreating.
    void RemoveFromLines(const CUnit& unit);
    // Places the side's units into front and reserves: the unfit into the
    // reserves, the others by their value, highest first, into the front
    // while the width holds, the rest into the reserves (land_rounds.cpp).
    virtual void Deploy();
    bool IsDeployed() const { return m_Deployed; }

    // The hour's battle modifiers of every unit (land_modifiers.cpp).
    void PrepareRound(CCombatant& enemy) override;
    // Rivers, landings, paradrops and forts of an attacking unit.
    void ApplyCrossingModifiers(CUnit& unit);
    void ApplyTerrainModifier(CUnit& unit, const CCombatant& enemy);

    // The hour of the side: lines kept, doctrine, the front's shots and the
    // alliance tally (land_rounds.cpp).
    void Fight(CCombatant& enemy) override;
    // The width of the hour, from the attacking side's directions and the
    // tactics. Reads the side only: safe from several threads at once.
    CFixedPoint GetCombatWidth() const;
    // The front's widths leave room.
    bool HasFrontRoom() const;
    void ManageLines();
    // The reserve unit that joins the front now; null for none.
    CUnit* PickReserve();
    // The front unit's shots at a target of the enemy's front.
    void UnitAttack(CLandCombatant& enemy, CUnit& unit, std::uint32_t& seed);
    // The target drawn from the enemy's front; null when that is empty.
    static CUnit* PickTarget(CLandCombatant& enemy, std::uint32_t& seed);

    std::vector<CUnit*>& GetFront() { return m_Front; }
    std::vector<CUnit*>& GetReserves() { return m_Reserves; }
    std::vector<CUnit*>& GetRetreating() { return m_Retreating; }
    const std::vector<CUnit*>& GetFront() const { return m_Front; }
    const std::vector<CUnit*>& GetReserves() const { return m_Reserves; }
    const std::vector<CUnit*>& GetRetreating() const { return m_Retreating; }

protected:
    void SetDeployed(bool deployed) { m_Deployed = deployed; }

private:
    void ReadLineUnit(CReader& reader, std::vector<CUnit*>& line);
    // A modifier on the unit, and its type marked in force this hour.
    void AddModifier(CUnit& unit, std::uint32_t type, std::int64_t attack, std::int64_t defence);
    void SetAmphibiousMultipliers();
    // The fleets' bombardment of the battle province: 0 or below, held to the cap.
    std::int64_t GetShoreBombardment() const;
    // 1.000 less the stacking factor of the front and the fit reserves.
    std::int64_t GetStackingValue(int directions) const;
    CFixedPoint GetFrontWidth() const;
    // The side's first unit's tally of allied help, at the first hour of a day.
    void AddAlliesImpact();
    // The per-cent chance of a reserve to join (whole per cent).
    int GetJoinChance(const CUnit& unit) const;

    std::vector<CUnit*> m_Front;
    std::vector<CUnit*> m_Reserves;
    std::vector<CUnit*> m_Retreating;
    bool m_Deployed = false;
    // Room the hours reuse, so that a running battle allocates nothing.
    std::vector<CUnit*> m_Scratch;
    std::vector<std::pair<std::int64_t, CUnit*>> m_Ranking;
    // The width each province's units take up, for the reserves' choice.
    std::vector<std::pair<const CProvince*, std::int64_t>> m_Directions;
};

class CNavalCombatant : public CCombatant
{
public:
    using CCombatant::CCombatant;

    // The base keys, then "positioning" and "positioning_bonus".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    bool IsNaval() const override { return true; }
    // One per ship in the sizes, then the side's positioning and the new
    // ships' places.
    void AddUnit(CUnit& unit) override;

    // The side's positioning: 0.400, the best leader's skill, less the
    // stacking penalty, plus the bonus; never below 0 (naval_rounds.cpp).
    virtual void UpdatePositioning();
    // Gives the ships of a joining fleet their distances; 100.000 farther
    // out when the battle runs already.
    virtual void PlaceShips(CUnit& unit);

    // The hour's battle modifiers of every ship.
    void PrepareRound(CCombatant& enemy) override;
    // Positioning grows, every ship picks a target, shoots and moves, and
    // the retreating fleets count their hours.
    void Fight(CCombatant& enemy) override;
    // The ship's target of the hour; null for none.
    CSubUnit* PickTarget(CSubUnit& ship, CCombatant& enemy);
    // Fills the candidate table with the enemy ships the ship may shoot at.
    void GatherCandidates(const CSubUnit& ship, CCombatant& enemy);
    // The candidate of the highest damage-weighted priority; null for none.
    CSubUnit* BestCandidate() const;
    int GetCandidateCount() const { return m_CandidateCount; }

    CFixedPoint GetPositioning() const { return m_Positioning; }
    void SetPositioning(CFixedPoint positioning) { m_Positioning = positioning; }
    CFixedPoint GetPositioningBonus() const { return m_PositioningBonus; }
    void SetPositioningBonus(CFixedPoint bonus) { m_PositioningBonus = bonus; }

    static constexpr int MAX_CANDIDATES = 1024;

private:
    // One ship's shots at its target; the enemy's stacking penalty sizes the dice.
    void Shoot(CSubUnit& ship, CSubUnit& target, std::int64_t enemyStacking);
    void Move(CSubUnit& ship, std::int64_t ownSpeed, std::int64_t enemySpeed);
    void SinkPride(CSubUnit& shooter, CSubUnit& pride);
    void CountRetreats();

    CFixedPoint m_Positioning;
    CFixedPoint m_PositioningBonus;
    std::array<CSubUnit*, MAX_CANDIDATES> m_Candidates{};
    int m_CandidateCount = 0;
};

class CAirCombatant : public CCombatant
{
public:
    using CCombatant::CCombatant;

    // Accepts "positioning" and discards it.
    bool ReadMember(CReader& reader, int token) override;

    bool IsAir() const override { return true; }
    // One per wing in the sizes.
    void AddUnit(CUnit& unit) override;

    // The hour's battle modifiers of every wing (air_rounds.cpp).
    void PrepareRound(CCombatant& enemy) override;
    // Every wing with an air attack picks a target and shoots at it.
    void Fight(CCombatant& enemy) override;
    CSubUnit* PickTarget(CSubUnit& wing, CCombatant& enemy);
    // Fills the candidate table with the enemy wings not yet destroyed.
    void GatherCandidates(CCombatant& enemy);
    CSubUnit* BestCandidate(const CSubUnit& wing) const;
    int GetCandidateCount() const { return m_CandidateCount; }

    static constexpr int MAX_CANDIDATES = 1024;

private:
    void Shoot(CSubUnit& wing, CSubUnit& target);

    std::array<CSubUnit*, MAX_CANDIDATES> m_Candidates{};
    int m_CandidateCount = 0;
};
