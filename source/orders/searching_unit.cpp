/*
 * Keeps a per-thread chain of the units whose searches are running, so that code deep inside a
 * search can ask for the searched unit's owner and its fitness for enemy land without working them
 * out again. Constructing an object makes it the current one and destroying it brings back the one
 * before, so objects must end in reverse order on the thread that made them. Another unit is
 * answered afresh.
 */
#include "orders/searching_unit.h"

#include "units/unit.h"
#include "units/unit_kinds.h"

namespace
{
thread_local CSearchingUnit* t_Searching = nullptr;
} // namespace

bool CSearchingUnit::IsFitForEnemyProvince(const CUnit& army)
{
    if (army.GetStrengthShare() < army.GetRequiredOrganisationRatio())
        return false;
    // An empty stock bars only an army that consumes: one without supply consumption passes with
    // none, and likewise for fuel.
    if (army.GetSupplyRatio().GetRaw() <= 0 && army.GetSupplyConsumption().GetRaw() > 0)
        return false;
    return !(army.GetFuel().GetRaw() <= 0 && army.GetFuelConsumption().GetRaw() > 0);
}

CSearchingUnit::CSearchingUnit(const CUnit& unit)
    : m_Unit(unit), m_Owner(unit.GetOwner().GetCountry()), m_Previous(t_Searching)
{
    t_Searching = this;
}

CSearchingUnit::~CSearchingUnit()
{
    t_Searching = m_Previous;
}

const CCountry* CSearchingUnit::GetOwner(const CUnit& unit)
{
    const CSearchingUnit* searching = t_Searching;
    return searching != nullptr && &searching->m_Unit == &unit ? searching->m_Owner : unit.GetOwner().GetCountry();
}

bool CSearchingUnit::CanEnterEnemyProvince(const CUnit& army)
{
    const CSearchingUnit* searching = t_Searching;
    if (searching == nullptr || &searching->m_Unit != &army)
        return IsFitForEnemyProvince(army);
    if (searching->m_EnemyEntry < 0)
        searching->m_EnemyEntry = IsFitForEnemyProvince(army) ? 1 : 0;
    return searching->m_EnemyEntry == 1;
}

SSearchingUnitReadings SSearchingUnitReadings::Take(const CUnit& unit)
{
    SSearchingUnitReadings readings;
    readings.m_Location = unit.GetLocation();
    if (const CArmy* army = unit.AsArmy())
        readings.m_CarryingNavy = army->GetCarryingNavy();
    readings.m_Owner = unit.GetOwner().GetIndex();
    readings.m_ValuesChanged = unit.GetValuesChanged();
    readings.m_Strength = unit.GetStrength().GetRaw();
    // Asked of the unit directly, so a fitness remembered by a running search cannot enter the
    // readings.
    readings.m_FitForEnemyProvince = unit.AsArmy() != nullptr && CSearchingUnit::IsFitForEnemyProvince(unit);
    readings.m_OutsideAccess = unit.IsOutsideAccess();
    readings.m_Retreating = unit.IsRetreating();
    readings.m_InCombat = unit.IsInCombat();
    return readings;
}
