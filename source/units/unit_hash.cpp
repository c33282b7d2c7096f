// What a unit's later hours read, for the state hash: place, path and
// progress, delays, dig-in, supplies, command and the sub-units' condition,
// builder and upgrade levels with their progress, the plan, the loan and an
// army's AI provinces.
// The intel level stays out: it is how much this machine's player sees.

#include "units/unit.h"

#include "institutions/leader.h"
#include "map/province.h"
#include "maths/state_hash.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "units/subunit.h"
#include "units/unit_kinds.h"

namespace
{
int ProvinceId(const CProvince* province)
{
    return province != nullptr ? province->GetProvinceID() : -1;
}

void HashPlanProvinces(CStateHash& hash, const std::vector<CProvince*>& provinces)
{
    hash.AddInt(static_cast<int>(provinces.size()));
    for (const CProvince* province : provinces)
        hash.AddInt(ProvinceId(province));
}

void HashPlan(CStateHash& hash, const CUnitPlan& plan)
{
    hash.AddValue((plan.IsActive() ? 1u : 0u) | (plan.IsHQReorgAllowed() ? 2u : 0u));
    hash.AddPair(plan.GetStance(), plan.GetAirStance());
    hash.AddInt(plan.GetNavalStance());
    HashPlanProvinces(hash, plan.GetOpsArea());
    HashPlanProvinces(hash, plan.GetFallbackLine());
    hash.AddInt(static_cast<int>(plan.GetObjectives().size()));
    for (const CObjective& objective : plan.GetObjectives())
    {
        hash.AddPair(objective.GetProvince(), objective.GetPriority());
        hash.AddPair(objective.GetInvasion(), objective.IsHold() ? 1 : 0);
    }
    hash.AddInt(static_cast<int>(plan.GetPath().size()));
    hash.AddIntList(plan.GetPath());
    hash.AddInt(static_cast<int>(plan.GetPath2().size()));
    hash.AddIntList(plan.GetPath2());
    hash.AddInt(static_cast<int>(plan.GetForces().size()));
    hash.AddIntList(plan.GetForces());
    hash.AddPair(plan.GetOurPower().GetRaw(), plan.GetTheirPower().GetRaw());
    hash.AddPair(plan.GetEmbark(), plan.GetDebark());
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
    if (const CArmy* army = AsArmy())
        hash.AddPair(army->GetTargetProvince(), army->GetStagingProvince());
    // The loan and the plan as a save keeps them: a plan in force of a
    // headquarters, the end date of a unit lent out.
    if (m_ExpeditionaryOwner.IsValid())
        hash.AddPair(m_ExpeditionaryOwner.GetIndex(), m_ExpeditionaryEnd.GetHours());
    if (IsHeadquarters() && m_Plan.IsActive())
        HashPlan(hash, m_Plan);
    // What other countries' spies have seen of the unit, and for how long.
    for (const SCountryIntel& entry : m_CountryIntel)
    {
        hash.AddPair(entry[0], entry[1]);
        hash.AddInt(entry[2]);
    }
    // A battle keeps a sub-unit's target from hour to hour by identity; out
    // of battle the last target is only shown, and joining a battle clears it.
    const bool inCombat = IsInCombat();
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        hash.AddPair(static_cast<int>(subUnit->GetId().GetId()),
                     inCombat ? static_cast<int>(subUnit->GetCombatTargetId().GetId()) : 0);
        hash.AddPair(subUnit->GetStrength().GetRaw(), subUnit->GetOrganisation().GetRaw());
        hash.AddPair(subUnit->GetHighest().GetRaw(), subUnit->GetRawExperience().GetRaw());
        hash.AddInt(subUnit->GetBuilder().GetIndex());
        // Hits of a round the unit left the battle in count in a later round.
        hash.AddPair(subUnit->GetRawPendingStrengthLoss().GetRaw(), subUnit->GetRawPendingOrganisationLoss().GetRaw());
        for (const SSubUnitUpgrade& upgrade : subUnit->GetUpgrades())
            hash.AddPair(upgrade.m_Level, upgrade.m_Value.GetRaw());
    }
}
