// Where a unit stands: moving it into a province with what travels along, and
// what the local player may know about it.

#include "units/unit.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/faction.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/province.h"
#include "platform/log.h"
#include "units/subunit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

namespace
{
// Moving a unit goes through SetLocation, which takes it out of its old province, refreshes the
// local player's intel on it, stores the new location and adds it there. EnterNewProvince then
// handles the effects of arrival, and MoveTravellers sends carried armies and carrier air groups
// through SetLocation in turn. Both helpers read the destination from m_Location and get the old
// province as an argument, so they must run after the location is stored.
constexpr int FULL_INTEL = 9;

} // namespace

int CUnit::ComputeIntelLevel(const CProvince* province) const
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    // Friendship comes first, so a friendly unit is fully known even without a province; any other
    // unit is known only as well as its province, and not at all without one.
    if (IsFriendlyTo(player))
        return FULL_INTEL;
    return province != nullptr ? province->GetIntelLevel(player) : 0;
}

// Its owner, a fellow member of the owner's faction and an ally of the owner.
bool CUnit::IsFriendlyTo(const CCountryTag& country) const
{
    if (!country.IsValid())
        return false;
    // Compares tags before any country is looked up, so an owner is friendly to itself even when
    // the tag has no country object.
    if (country == GetOwner())
        return true;
    const CCountry* owner = GetOwner().GetCountry();
    const CCountry* other = country.GetCountry();
    if (owner == nullptr || other == nullptr)
        return false;
    // Factions are compared by address. The validity test keeps two countries without a faction
    // from matching on whatever GetFaction returns for them.
    if (owner->GetFaction().IsValid() && &owner->GetFaction() == &other->GetFaction())
        return true;
    const CDiplomacyStatus* status = owner->GetRelation(country.GetIndex());
    return status != nullptr && status->HasAlliance();
}

void CUnit::UpdateIntelLevel()
{
    m_IntelLevel = ComputeIntelLevel(m_Location);
}

void CUnit::SetLocation(CProvince* province)
{
    if (province != nullptr && province->GetProvinceID() == 0)
        LOG(LOG_CATEGORY_GAME) << GetName() << " is located in illegal province 0!" << std::endl;
    CProvince* old = m_Location;
    // The map's graphics owner moves the unit's model on its next frame.
    if (old != nullptr)
        old->RemoveUnit(*this, false);
    // The destination is passed in because m_Location still names the old province at this point.
    const int intel = ComputeIntelLevel(province);
    if (intel != m_IntelLevel ||
        (old != nullptr && province != nullptr && IsLandProvince(*old) != IsLandProvince(*province)))
        m_IntelLevel = intel;
    m_Location = province;
    if (province != old)
        MarkValuesChanged();
    if (province != nullptr)
        province->AddUnit(*this, false);
    // Placing a unit again where it stands only renews its entry in the province. The return on
    // null also lets both helpers use m_Location unchecked.
    if (province == nullptr || province == old)
        return;
    // A unit placed by its reader stands where the save had it: its stores
    // and views were saved with it.
    if (m_Reading == nullptr)
        EnterNewProvince(old);
    // Runs for a unit being read as well, so its cargo follows it into the province.
    MoveTravellers(old);
}

void CUnit::EnterNewProvince(CProvince* old)
{
    if (CNavy* navy = AsNavy())
        navy->SetAtSea(0);
    // An army aboard a fleet or plane also arrives through SetLocation, but must not stock the
    // province it is merely carried into.
    const CArmy* army = AsArmy();
    if (army != nullptr && IsLandProvince(*m_Location) && army->GetCarryingNavy() == nullptr &&
        army->GetCarryingAir() == nullptr)
        StockProvinceSupplies(*m_Location, false, false);
    const CCountry* owner = m_Owner.GetCountry();
    const bool watched = owner != nullptr && (m_Location->GetIntelLevel(m_Owner) < FULL_INTEL ||
                                              (old != nullptr && old->GetController() == m_Owner) ||
                                              !m_CountryIntel.empty());
    if (!watched)
        return;
    GetUnitServices().QueueProvinceUpdate(*m_Location);
    if (old != nullptr)
        GetUnitServices().QueueProvinceUpdate(*old);
}

void CUnit::MoveTravellers(CProvince* old)
{
    if (CNavy* navy = AsNavy())
    {
        // A fleet passing through a port with path left keeps its armies aboard; one whose path
        // ends there puts them ashore.
        const bool keepAboard = !IsLandProvince(*m_Location) || !m_Path.empty();
        // A copy, because UnloadArmy takes the army off the fleet's own list during the loop.
        const std::vector<CArmy*> carried = navy->GetCarriedUnits();
        for (CArmy* army : carried)
        {
            GetUnitOwners().LeaveAllCombats(*army);
            if (!keepAboard)
                navy->UnloadArmy(*army, false, m_Location);
            army->SetLocation(m_Location);
        }
        for (CUnit* child : std::vector<CUnit*>(m_Children))
        {
            const CAir* air = child->AsAir();
            // Only an idle air group that stood with the fleet, or nowhere, follows it; one with a
            // path of its own or in another province stays there.
            if (air != nullptr && air->GetCarrierShip() != nullptr && child->m_Path.empty() &&
                (child->m_Location == nullptr || child->m_Location == old))
                child->SetLocation(m_Location);
        }
    }
    else if (CAir* air = AsAir())
    {
        // Unlike a fleet, an air unit never unloads here, even over land; its armies just move
        // along.
        for (CArmy* army : std::vector<CArmy*>(air->GetCarriedUnits()))
            army->SetLocation(m_Location);
    }
}
