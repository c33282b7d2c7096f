// Fleets and air units on a convoy raid: spotting and choosing a hostile
// convoy in the province, the raid's strength against the convoy's escort,
// the stand-in fleet a convoy fights with, and the report of a convoy too
// strong to attack.

#include "units/unit.h"

#include "country/country.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "persistence/keywords.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit_arithmetic.h"
#include "units/unit_kinds.h"

#include <algorithm>

namespace
{
constexpr std::int64_t ONE = CFixedPoint::ONE;
// A convoy fleet has a ship for every this many provinces of its route.
constexpr std::int64_t PROVINCES_PER_SHIP = 5;

// The ships per convoy vessel on the scale; a share below one ship still
// makes one.
std::int64_t ShipShare(int vessels, std::int64_t scale)
{
    const std::int64_t share = std::int64_t{vessels} * ONE * ONE / scale;
    return share > 0 && share < ONE ? ONE : share;
}

std::unique_ptr<CSubUnit> MakeShip(const CSubUnitDefinition& type, const CCountry* owner)
{
    std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
    ship->SetDefinition(type);
    if (owner != nullptr)
        for (SSubUnitUpgrade& upgrade : ship->GetUpgrades())
            if (upgrade.m_Technology != nullptr)
                upgrade.m_Level = owner->GetTechnologyStatus().GetLevel(*upgrade.m_Technology);
    ship->RecalculateStats(false);
    return ship;
}
} // namespace

std::unique_ptr<CNavy> CNavy::CreateConvoyFleet(const CCountryTag& owner, int routeLength, int escorts, int transports)
{
    auto fleet = std::make_unique<CNavy>();
    fleet->m_BeingRead = true;
    fleet->SetOwner(owner);
    const std::int64_t scale = std::max<std::int64_t>(std::int64_t{routeLength} * ONE / PROVINCES_PER_SHIP, ONE);
    const std::int64_t escortShips = ShipShare(escorts, scale);
    const std::int64_t transportShips = ShipShare(transports, scale);
    const std::int64_t count = (escortShips + transportShips + ONE / 2) / ONE;
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    const CCountry* country = owner.GetCountry();
    for (std::int64_t ship = 0; ship < count; ++ship)
    {
        const ESubUnitSlot slot = ship < escortShips / ONE ? SLOT_DESTROYER : SLOT_TRANSPORT_SHIP;
        if (types.GetSlot(slot).IsValid())
            fleet->AddSubUnit(MakeShip(types.GetSlot(slot), country));
    }
    fleet->RecalculateStats(true);
    return fleet;
}
