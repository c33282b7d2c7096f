// The order a right click on the map gives a unit of the player.

#include "units/unit.h"

#include "map/province.h"
#include "unitcommands/move_commands.h"

std::unique_ptr<CCommand> CUnit::MakeRightClickOrder(CProvince& province, bool queued) const
{
    if (IsAir())
        return nullptr;
    // The command takes the unit to change; the unit itself stays unchanged
    // until the command executes.
    return std::make_unique<CMoveCommand>(const_cast<CUnit&>(*this), province.GetProvinceID(), !queued, false, false);
}
