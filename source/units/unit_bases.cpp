// Home bases of fleets and air units: being at the base, choosing a base and
// losing one to an enemy; fleets dropping what they can no longer carry, air
// units carrying paratroopers, and carrier air groups.

#include "units/unit_kinds.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "units/country_values.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit_base.h"
#include "units/unit_owners.h"

#include <cstdint>
#include <vector>

namespace
{
// Naval distances at or above these never count.
constexpr std::int64_t OWN_NAVAL_BASE_LIMIT = 999999000;
// The same for the faction's bases and for an air unit's new base after a loss.
constexpr std::int64_t FACTION_BASE_LIMIT = 1410064408;
constexpr std::int64_t AIR_BASE_LIMIT = 99999000;

std::int64_t MapDistance(const CProvince& a, const CProvince& b)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? std::int64_t{map->GetDistance(a.GetProvinceID(), b.GetProvinceID())} * 1000 : 0;
}

// The owner, or the members of its faction when it has one.
std::vector<const CCountry*> FactionOrOwner(const CCountry& owner)
{
    std::vector<const CCountry*> countries;
    if (!owner.GetFaction().IsValid())
    {
        countries.push_back(&owner);
        return countries;
    }
    for (const CCountryTag& member : owner.GetFaction().GetMembers())
        if (const CCountry* country = member.GetCountry())
            countries.push_back(country);
    return countries;
}

// The provinces the country controls with a base of the kind, in its list's
// order; a port is needed for a naval base. Read from the provinces, so that
// a unit read before the country's derived lists chooses as it would after.
std::vector<CProvince*> BaseProvinces(const CCountry& country, bool naval)
{
    std::vector<CProvince*> bases;
    for (CProvince* province : country.GetControlledProvinces())
    {
        const CProvinceBuilding* base = naval ? province->GetNavalBaseBuilding() : province->GetAirBaseBuilding();
        if (base != nullptr && base->GetSize().GetRaw() > 0 && (!naval || province->GetPort() != nullptr))
            bases.push_back(province);
    }
    return bases;
}

// The province of the list nearest by the distance below the limit; the
// first of equal distances stays.
template <class TDistance>
CProvince* FindNearest(const std::vector<CProvince*>& provinces, std::int64_t limit, TDistance distance)
{
    CProvince* best = nullptr;
    std::int64_t bestDistance = limit;
    for (CProvince* province : provinces)
    {
        const std::int64_t value = distance(*province);
        if (value < bestDistance)
        {
            bestDistance = value;
            best = province;
        }
    }
    return best;
}
} // namespace

bool CUnit::IsAtBase() const
{
    if (const CAir* air = AsAir(); air != nullptr && air->GetCarrierShip() != nullptr)
    {
        const CUnit* fleet = GetParent();
        return fleet != nullptr && fleet->AsNavy() != nullptr && fleet->GetLocation() == GetLocation() &&
               !fleet->IsInCombat() && !GetUnitOwners().IsInBombingRaid(*fleet);
    }
    return m_Base != nullptr && m_Base->GetProvince() == GetLocation();
}

void CNavy::ValidateBase()
{
    CUnitBase* base = GetBase();
    if (base != nullptr && base->GetProvince() != nullptr && !ControllerAtWarWith(*base->GetProvince(), GetOwner()))
        return;
    SetBase(nullptr);
    const CCountry* owner = GetOwner().GetCountry();
    const CProvince* location = GetLocation();
    if (owner == nullptr || location == nullptr)
        return;
    const auto naval = [location](const CProvince& port) {
        return std::int64_t{location->GetNavalDistance(port.GetProvinceID()).GetRaw()};
    };
    CProvince* chosen = FindNearest(BaseProvinces(*owner, true), OWN_NAVAL_BASE_LIMIT, naval);
    if (chosen == nullptr)
    {
        std::int64_t best = FACTION_BASE_LIMIT;
        for (const CCountry* member : FactionOrOwner(*owner))
            if (CProvince* port = FindNearest(BaseProvinces(*member, true), best, naval))
            {
                chosen = port;
                best = naval(*port);
            }
    }
    if (chosen != nullptr)
        SetBase(&chosen->GetNavalBase());
    else if (owner->GetNumOfPorts() == 0)
        CCurrentGameState::Get().QueueUnitForRemoval(*this);
}

void CAir::ValidateBase()
{
    if (GetBase() != nullptr || m_CarrierShip != nullptr || GetLocation() == nullptr)
        return;
    const CCountry* owner = GetOwner().GetCountry();
    if (owner == nullptr)
        return;
    const CProvince& location = *GetLocation();
    CProvince* chosen = FindNearest(BaseProvinces(*owner, false), AIR_BASE_LIMIT,
                                    [&location](const CProvince& base) { return MapDistance(location, base); });
    if (chosen != nullptr)
        SetBase(&chosen->GetAirBase());
}

void CAir::RebaseIfBaseLost()
{
    CUnitBase* base = GetBase();
    CProvince* old = base != nullptr ? base->GetProvince() : nullptr;
    const CCountry* owner = GetOwner().GetCountry();
    if (old == nullptr || owner == nullptr || !ControllerAtWarWith(*old, GetOwner()))
        return;
    CProvince* chosen = nullptr;
    std::int64_t best = FACTION_BASE_LIMIT;
    for (const CCountry* member : FactionOrOwner(*owner))
        if (CProvince* found = FindNearest(BaseProvinces(*member, false), best,
                                           [old](const CProvince& candidate) { return MapDistance(*old, candidate); }))
        {
            chosen = found;
            best = MapDistance(*old, *found);
        }
    if (chosen == nullptr)
    {
        CCurrentGameState::Get().QueueUnitForRemoval(*this);
        return;
    }
    SetBase(&chosen->GetAirBase());
    // Based at once; the rebase order takes it there.
    if (std::unique_ptr<COrder> order = COrder::Create(TOKEN_rebase_air, this, chosen))
        SetOrder(std::move(order));
}

bool COrder::IsInRangeOfBase(const CUnit& unit, int provinceId) const
{
    const int type = GetType();
    if (type == TOKEN_rebase_air || type == TOKEN_rebase_to_carrier || type == TOKEN_rebase)
        return true;
    const CUnitBase* base = unit.GetBase();
    const CProvince* home = base != nullptr ? base->GetProvince() : nullptr;
    if (home == nullptr)
        return true;
    const std::int64_t range = unit.GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
    if (unit.IsNaval())
        return home->GetNavalDistance(provinceId).GetRaw() <= range;
    if (unit.IsAir())
    {
        const CMap* map = CMap::GetInstance();
        const std::int64_t distance = map != nullptr ? std::int64_t{map->GetDistance(home->GetProvinceID(), provinceId)} * 1000 : 0;
        return distance <= range;
    }
    return true;
}

void CNavy::UnloadExcess()
{
    const auto overloaded = [this] {
        int weight = 0;
        for (const CArmy* army : GetCarriedUnits())
            weight += army->GetTransportWeight();
        return weight > GetTransportCapability();
    };
    while (overloaded())
    {
        // An army emptied earlier waits in the queue; it can shed nothing more.
        CArmy* army = nullptr;
        for (CArmy* carried : GetCarriedUnits())
            if (carried->GetSubUnitCount() > 0 || (carried->GetLocation() != nullptr && IsLandProvince(*carried->GetLocation())))
            {
                army = carried;
                break;
            }
        if (army == nullptr)
            return;
        CProvince* where = army->GetLocation();
        if (where != nullptr && IsLandProvince(*where))
        {
            UnloadArmy(*army, false, where);
            army->SetLocation(where);
            continue;
        }
        army->RemoveSubUnit(*army->GetSubUnits().front());
        if (army->GetSubUnitCount() == 0)
            CCurrentGameState::Get().QueueUnitForRemoval(*army);
    }
}

bool CAir::CanParadropArmy(const CArmy& army) const
{
    const CUnitBase* base = GetBase();
    if (army.GetOwner() != GetOwner() || IsInCombat() || !GetPath().empty() || IsRetreating() || !IsAtBase() ||
        base == nullptr || base->GetProvince() == nullptr || army.GetAttackDelay().GetRaw() != 0)
        return false;
    const CProvinceBuilding* airBase = base->GetProvince()->GetAirBaseBuilding();
    if (airBase == nullptr || airBase->GetSize() < CFixedPoint(1))
        return false;
    const std::int64_t required = CDefines::GetInstance().Get(EMilitaryDefine::PARATROOP_MISSION_ORG_REQ).GetRaw();
    for (const std::unique_ptr<CSubUnit>& subUnit : army.GetSubUnits())
    {
        if (!subUnit->GetType().CanParadrop())
            return false;
        const std::int64_t maximum = subUnit->GetMaxOrganisation(false, false).GetRaw();
        const std::int64_t ratio = maximum != 0 ? std::int64_t{subUnit->GetOrganisation().GetRaw()} * 1000 / maximum : -1;
        if (ratio < required)
            return false;
    }
    int weight = army.GetTransportWeight();
    for (const CArmy* aboard : GetCarriedUnits())
        weight += aboard->GetTransportWeight();
    return GetTransportCapability() >= weight;
}

void CAir::DropAll()
{
    for (CArmy* army : std::vector<CArmy*>(GetCarriedUnits()))
    {
        const CProvince* where = army->GetLocation();
        army->SetParadropped(where != nullptr && ControllerAtWarWith(*where, army->GetOwner()));
        if (army->WasParadropped())
            army->SetAttackDelay();
        UnloadArmy(*army, true);
    }
}

bool CUnit::IsCarrierAirGroup() const
{
    if (m_SubUnits.empty())
        return false;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        if (!subUnit->GetType().IsCag())
            return false;
    return true;
}

void CNavy::JoinCarrierAirGroups()
{
    std::vector<CAir*> ready;
    for (CUnit* child : GetChildren())
    {
        CAir* air = child->AsAir();
        if (air == nullptr || air->GetCarrierShip() == nullptr || air->GetCarrierShip()->GetUnit() != this ||
            !air->GetCarrierShip()->GetType().IsCarrier())
            continue;
        if (air->GetOrder().GetType() == TOKEN_carrier_protection && GetLocation() != nullptr &&
            air->GetLocation() == GetLocation() && !GetUnitOwners().IsInBombingRaid(*air) && air->GetPath().empty() &&
            !air->IsInCombat() && air->HasReadySubUnit())
            ready.push_back(air);
    }
    for (CAir* air : ready)
        GetUnitOwners().HandleUnitArrival(*air, *air->GetLocation());
}

void CNavy::HourlyUpdate()
{
    if (m_AtSea > 0)
        --m_AtSea;
    if (IsInCombat() || GetUnitOwners().IsInBombingRaid(*this))
        JoinCarrierAirGroups();
    CUnit::HourlyUpdate();
}

void CAir::DailyUpdate()
{
    RebaseIfBaseLost();
    CUnit::DailyUpdate();
}

std::array<int, 5> CUnit::CountShipClasses() const
{
    enum { SUBMARINES, TRANSPORTS, SCREENS, CARRIERS, CAPITAL_SHIPS };
    std::array<int, 5> counts{};
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const CSubUnitDefinition& type = subUnit->GetType();
        if (type.IsCapital())
            ++counts[CAPITAL_SHIPS];
        else if (type.IsTransport())
            ++counts[TRANSPORTS];
        else if (type.IsSub())
            ++counts[SUBMARINES];
        else if (type.GetStatistic(STAT_CARRIER_SIZE).GetRaw() <= 0)
            ++counts[SCREENS];
        else
            ++counts[CARRIERS];
    }
    return counts;
}
