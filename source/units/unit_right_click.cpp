// The order a right click on the map gives a unit of the player.

#include "units/unit.h"

#include "map/province.h"
#include "orders/order.h"
#include "units/unit_kinds.h"
#include "unitcommands/move_commands.h"

std::unique_ptr<CCommand> CUnit::MakeRightClickOrder(CProvince& province, bool queued) const
{
    if (IsAir())
        return nullptr;
    // The command takes the unit to change; the unit itself stays unchanged
    // until the command executes.
    return std::make_unique<CMoveCommand>(const_cast<CUnit&>(*this), province.GetProvinceID(), !queued, false, false);
}

namespace
{
// A fleet that carries troops to a port their first unit may enter lands them.
bool IsLandingAt(const CUnit& fleet, const CProvince& province)
{
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&fleet);
    if (carrier == nullptr || carrier->GetCarriedUnits().empty() || province.GetPort() == nullptr || fleet.IsInCombat())
        return false;
    return carrier->GetCarriedUnits().front()->CanEnter(province);
}
} // namespace

int CUnit::GetOrdersViewFor(const CProvince& province, bool ordersMode) const
{
    constexpr int NONE = -1;
    constexpr int NAVAL = 0;
    constexpr int AIR = 1;
    constexpr int LAND = 2;
    if (GetSubUnits().empty() || IsRetreating())
        return NONE;
    if (IsAir())
        return IsInCombat() ? NONE : AIR;
    if (IsNaval())
        return !GetOrder().IsInRangeOfBase(*this, province.GetProvinceID()) || IsLandingAt(*this, province) ? NAVAL : NONE;
    return ordersMode ? LAND : NONE;
}
