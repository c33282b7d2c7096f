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
// The condition, builder and upgrades of a sub-unit. Hits of a round the
// unit left the battle in count in a later round.
void HashSubUnit(CStateHash& hash, const CSubUnit& subUnit)
{
    hash.AddWords(CStateHash::Pack(static_cast<int>(subUnit.GetId().GetId()),
                                   static_cast<int>(subUnit.GetCombatTargetId().GetId())),
                  CStateHash::Pack(subUnit.GetStrength().GetRaw(), subUnit.GetOrganisation().GetRaw()),
                  CStateHash::Pack(subUnit.GetHighest().GetRaw(), subUnit.GetRawExperience().GetRaw()),
                  CStateHash::Pack(subUnit.GetRawPendingStrengthLoss().GetRaw(),
                                   subUnit.GetRawPendingOrganisationLoss().GetRaw()));
    const std::vector<SSubUnitUpgrade>& upgrades = subUnit.GetUpgrades();
    hash.AddPair(subUnit.GetBuilder().GetIndex(), static_cast<int>(upgrades.size()));
    const auto upgrade = [&upgrades](std::size_t i) {
        return i < upgrades.size() ? CStateHash::Pack(upgrades[i].m_Level, upgrades[i].m_Value.GetRaw())
                                   : std::uint64_t{0};
    };
    for (std::size_t i = 0; i < upgrades.size(); i += 4)
        hash.AddWords(upgrade(i), upgrade(i + 1), upgrade(i + 2), upgrade(i + 3));
}
} // namespace

// The single figures go eight to a round; the lists follow with their lengths.
void CUnit::Hash(CStateHash& hash) const
{
    const CNavy* navy = AsNavy();
    const CArmy* army = AsArmy();
    // The loan as a save keeps it: the end date of a unit lent out.
    const bool lent = m_ExpeditionaryOwner.IsValid();
    hash.AddInts({static_cast<int>(GetId().GetId()),
                  ProvinceId(m_Location),
                  ProvinceId(m_Previous),
                  m_MovementProgress.GetRaw(),
                  m_AttackDelay.GetRaw(),
                  m_DigIn.GetRaw(),
                  m_Supplies.GetRaw(),
                  m_Fuel.GetRaw(),
                  m_CombatHours,
                  m_RaidHours,
                  m_AirCombatHours,
                  m_UnreachableProvince,
                  m_UnreachableDate.GetHours(),
                  m_RulesOrderHour,
                  m_Disengage,
                  m_PossibleRetreat,
                  m_StartDate.GetHours(),
                  m_EndDate.GetHours(),
                  (m_Retreating ? 1 : 0) | (m_OutsideAccess ? 2 : 0) | (m_Paradropped ? 4 : 0) |
                      (m_Prioritised ? 8 : 0) | (m_CanReinforce ? 16 : 0) | (m_CanUpgrade ? 32 : 0) |
                      (navy != nullptr ? 64 : 0) | (army != nullptr ? 128 : 0) | (lent ? 256 : 0) |
                      (m_TheatreLost ? 512 : 0),
                  static_cast<int>(m_Leader->GetId().GetId()),
                  m_Parent != nullptr ? static_cast<int>(m_Parent->GetId().GetId()) : -1,
                  m_Order->IsAssigned() ? m_Order->GetType() : -1,
                  navy != nullptr ? navy->GetAtSea() : 0,
                  army != nullptr ? army->GetTargetProvince() : 0,
                  army != nullptr ? army->GetStagingProvince() : 0,
                  lent ? m_ExpeditionaryOwner.GetIndex() : 0,
                  lent ? m_ExpeditionaryEnd.GetHours() : 0});
    hash.AddIntList(m_Path);
    // The plan as a save keeps it: a plan in force of a headquarters.
    if (IsHeadquarters() && m_Plan.IsActive())
        HashPlan(hash, m_Plan);
    // What other countries' spies have seen of the unit, and for how long.
    hash.AddValue(m_CountryIntel.size());
    for (const SCountryIntel& entry : m_CountryIntel)
        hash.AddWords(CStateHash::Pack(entry[0], entry[1]), static_cast<std::uint32_t>(entry[2]));
    // A battle keeps a sub-unit's target from hour to hour by identity (and
    // saves it); out of battle a sub-unit has none.
    hash.AddValue(m_SubUnits.size());
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        HashSubUnit(hash, *subUnit);
}

void CUnit::PrefetchHashed(int stage) const
{
    switch (stage)
    {
    case 0:
        CStateHash::Prefetch(this, sizeof(*this));
        break;
    case 1:
        for (const void* block : {static_cast<const void*>(m_Location), static_cast<const void*>(m_Previous),
                                  static_cast<const void*>(m_Leader), static_cast<const void*>(m_Parent),
                                  static_cast<const void*>(m_Order.get()), static_cast<const void*>(m_SubUnits.data()),
                                  static_cast<const void*>(m_Path.data()),
                                  static_cast<const void*>(m_CountryIntel.data())})
            CStateHash::Prefetch(block);
        break;
    case 2:
        for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
            CStateHash::Prefetch(subUnit.get(), sizeof(CSubUnit));
        break;
    default:
        for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
            CStateHash::Prefetch(subUnit->GetUpgrades().data());
        break;
    }
}
