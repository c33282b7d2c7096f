#pragma once
// The sides of land, naval and air battles. Each kind adds its members and
// saved keys; the deployment of a land side and the positioning of a naval
// side are the extension points their rounds fill.

#include "combat/combatant.h"

#include <cstdint>
#include <utility>
#include <vector>

class CProvince;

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
    // tactics.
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
    mutable std::vector<std::pair<const CProvince*, std::int64_t>> m_Directions;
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

    // The side's positioning from its ships; filled by the naval rounds.
    virtual void UpdatePositioning() {}
    // Places the ships of a unit that joined; filled by the naval rounds.
    virtual void PlaceShips(CUnit&) {}

    CFixedPoint GetPositioning() const { return m_Positioning; }
    void SetPositioning(CFixedPoint positioning) { m_Positioning = positioning; }
    CFixedPoint GetPositioningBonus() const { return m_PositioningBonus; }
    void SetPositioningBonus(CFixedPoint bonus) { m_PositioningBonus = bonus; }

private:
    CFixedPoint m_Positioning;
    CFixedPoint m_PositioningBonus;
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
};
