#pragma once
// The construction that produces units: a division, a ship or an air wing
// (new, reserve, or a brigade that upgrades an existing unit), built size
// times from one design of brigades. Each finished unit waits in the owner's
// deployment list, or joins its target unit at once.
//
// Identities: whoever fills a construction reserves them. The unit and its
// deployment take the pair {type, unit} and {type, unit + 1}, and each
// completion moves on by 2, so the construction keeps unit .. unit + 2 x
// size - 1; each brigade keeps its id .. id + size - 1.

#include "units/construction.h"

#include <memory>
#include <string>
#include <vector>

class CBrigadeConstructionDefinition;
class CSubUnit;
class CUnit;

class CMilitaryConstruction final : public CConstruction
{
public:
    CMilitaryConstruction();
    // The target unit forgets the construction among its upgrades.
    ~CMilitaryConstruction() override;

    void WriteMembers(CWriter& writer) const override;
    // A key that names a sub-unit type reads a brigade of that type.
    bool ReadMember(CReader& reader, int token) override;
    // A construction of the history files (no unit identity yet) takes its
    // identities from the unit counter and builds one unit.
    void PostRead() override;

    bool Refresh() override;
    bool Complete() override;
    int GetKeyword() const override;
    std::string GetName() const override;
    void RecalculateCost() override;
    bool IsMilitary() const override { return true; }
    CMilitaryConstruction* GetMilitary() override { return this; }
    const CMilitaryConstruction* GetMilitary() const override { return this; }
    void GetReservedIds(std::vector<SReservedIds>& ranges) const override;

    // Appends a full copy of the brigade.
    void AddBrigade(const CBrigadeConstructionDefinition& brigade);
    // The name of the next unit, entered among the owner's names in use.
    void SetName(const std::string& name);
    // The owner's unit_start_experience, scaled by the reserve factor for a
    // reserve construction.
    CFixedPoint GetExperienceRate() const;
    // After a load: the target of an upgrade lists the construction again.
    void RelinkUpgradeTarget();

    // False without brigades, else the first brigade's type's kind.
    bool IsLand() const;
    bool IsAir() const;
    bool IsNaval() const;
    const std::vector<std::unique_ptr<CBrigadeConstructionDefinition>>& GetBrigades() const { return m_Brigades; }
    // An upgrade construction: a brigade replaces a type.
    bool IsUpgrade() const;
    const CID& GetUnitId() const { return m_Unit; }
    void SetUnitId(const CID& id) { m_Unit = id; }
    const CID& GetTarget() const { return m_Target; }
    void SetTarget(const CID& target) { m_Target = target; }
    bool IsReserve() const { return m_IsReserve; }
    void SetReserve(bool reserve) { m_IsReserve = reserve; }
    CFixedPoint GetManpower() const { return m_Manpower; }
    void SetManpower(CFixedPoint manpower) { m_Manpower = manpower; }
    CFixedPoint GetFactor() const { return m_Factor; }
    CFixedPoint GetPracticalFactor() const { return m_PracticalFactor; }
    CFixedPoint GetAccumulatedExperience() const { return m_AccumulatedExperience; }
    CFixedPoint GetAccumulatedProgress() const { return m_AccumulatedProgress; }

protected:
    void OnProgress(CFixedPoint share) override;

private:
    void RefreshFactor();
    void PriceUpgrade(const CCountry& owner);
    void PriceNewUnits(const CCountry& owner);
    // Whether an identity the next unit takes is held already.
    bool IsNextUnitTaken() const;
    std::unique_ptr<CUnit> MakeUnit(CCountry& owner);
    std::unique_ptr<CSubUnit> MakeSubUnit(CCountry& owner, CBrigadeConstructionDefinition& brigade,
                                          const CUnit& unit, CProvince* home);
    void PlaceAtTarget(CCountry& owner);
    void PrepareNextName(CCountry& owner);
    void AdvanceIdentities();

    CID m_Unit;
    std::string m_Name;
    std::vector<std::unique_ptr<CBrigadeConstructionDefinition>> m_Brigades;
    bool m_IsReserve = false;
    CID m_Target;
    CFixedPoint m_Manpower;
    CFixedPoint m_Factor = CFixedPoint(1);
    CFixedPoint m_PracticalFactor = CFixedPoint(1);
    CFixedPoint m_AccumulatedExperience;
    CFixedPoint m_AccumulatedProgress;
};
