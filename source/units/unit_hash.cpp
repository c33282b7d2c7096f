// What a unit's later hours read, for the state hash: place, path and
// progress, delays, dig-in, supplies, command and the sub-units' condition,
// builder and upgrade levels with their progress.
// The intel level stays out: it is how much this machine's player sees.

#include "units/unit.h"

#include "institutions/leader.h"
#include "map/province.h"
#include "maths/state_hash.h"
#include "orders/order.h"
#include "units/subunit.h"
#include "units/unit_kinds.h"

namespace
{
int ProvinceId(const CProvince* province)
{
    return province != nullptr ? province->GetProvinceID() : -1;
}
} // namespace

void CUnit::Hash(CStateHash& hash) const
{
    hash.AddInt(static_cast<int>(GetId().GetId()));
    hash.AddInt(ProvinceId(m_Location));
    hash.AddInt(ProvinceId(m_Previous));
    hash.AddIntList(m_Path);
    for (const CFixedPoint value : {m_MovementProgress, m_AttackDelay, m_DigIn, m_Supplies, m_Fuel})
        hash.AddFixed(value);
    hash.AddInt(m_CombatHours);
    hash.AddPair(m_RaidHours, m_AirCombatHours);
    hash.AddInt(m_UnreachableProvince);
    hash.AddInt(m_UnreachableDate.GetHours());
    hash.AddInt(m_Disengage);
    hash.AddInt(m_PossibleRetreat);
    hash.AddInt(m_StartDate.GetHours());
    hash.AddInt(m_EndDate.GetHours());
    hash.AddValue((m_Retreating ? 1u : 0u) | (m_OutsideAccess ? 2u : 0u) | (m_Paradropped ? 4u : 0u) |
                  (m_Prioritised ? 8u : 0u) | (m_CanReinforce ? 16u : 0u) | (m_CanUpgrade ? 32u : 0u));
    hash.AddInt(static_cast<int>(m_Leader->GetId().GetId()));
    hash.AddInt(m_Parent != nullptr ? static_cast<int>(m_Parent->GetId().GetId()) : -1);
    hash.AddInt(m_Order->IsAssigned() ? m_Order->GetType() : -1);
    if (const CNavy* navy = AsNavy())
        hash.AddInt(navy->GetAtSea());
    // What other countries' spies have seen of the unit, and for how long.
    for (const SCountryIntel& entry : m_CountryIntel)
    {
        hash.AddPair(entry[0], entry[1]);
        hash.AddInt(entry[2]);
    }
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        hash.AddPair(subUnit->GetStrength().GetRaw(), subUnit->GetOrganisation().GetRaw());
        hash.AddPair(subUnit->GetHighest().GetRaw(), subUnit->GetRawExperience().GetRaw());
        hash.AddInt(subUnit->GetBuilder().GetIndex());
        for (const SSubUnitUpgrade& upgrade : subUnit->GetUpgrades())
            hash.AddPair(upgrade.m_Level, upgrade.m_Value.GetRaw());
    }
}
