#pragma once
// <sub-unit type> = <province id | this | from | current>: a brigade, wing or
// ship of the type at half strength and organisation joins a small unit of
// its kind that the country has in the province, or a new army, air unit or
// navy there, which meets any enemy in the province at once.

#include "script/effect_values.h"

#include <memory>

class CCountry;
class CSubUnit;
class CSubUnitDefinition;
class CUnit;

// A brigade, wing or ship of the type's kind, and a new army, air unit or
// navy to hold it.
std::unique_ptr<CSubUnit> MakeSubUnitOfKind(const CSubUnitDefinition& type);
std::unique_ptr<CUnit> MakeUnitOfKind(const CSubUnitDefinition& type);

class CAddSubUnitEffect final : public CIntEffect
{
public:
    explicit CAddSubUnitEffect(const CSubUnitDefinition& type) : m_Type(&type) {}

    // "this" and "from" take the root's province or from province, "current"
    // the scope's province for its controller, else the leading integer is
    // the province id.
    void ReadValue(CToken token) override;
    // "ADD_SUB_UNIT_EFFECT" naming the merged provinces and the target's.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;
    // The target province's name; empty without one.
    std::string GetTargetName(const CEventScope& scope) const override;
    void Execute(CEventScope& scope, int option) const override;

    const CSubUnitDefinition& GetSubUnitType() const { return *m_Type; }
    bool IsCurrent() const { return m_Current; }
    // The province and the country in the scope; false when either is none.
    bool FindTarget(const CEventScope& scope, CProvince*& province, CCountry*& country) const;
    // The country's unit in the province that takes the sub-unit: the one
    // holding the fewest (1 to 3) of the type's kind, first on ties, never
    // one led by a headquarters; null for a new one.
    CUnit* ChooseUnit(const CProvince& province, const CCountry& country) const;

private:
    const CSubUnitDefinition* m_Type;
    bool m_Current = false;
};
