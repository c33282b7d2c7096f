/*
 * Turns the move and disband orders of the rules into session commands, while a relocation is
 * handed directly to the unit's country. Both kinds of command pass through Post, which takes
 * ownership of them and needs a running session. The object has no state of its own, so one shared
 * instance serves every caller.
 */
#include "gamestate/game_unit_owners.h"

#include "country/country.h"
#include "gamestate/session_door.h"
#include "map/province.h"
#include "net/session.h"
#include "platform/log.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/move_commands.h"
#include "units/unit.h"

#include <memory>

namespace
{
void Post(std::unique_ptr<CCommand> command, const CUnit& unit)
{
    CSession* session = GetGameSession();
    if (session == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "The rules' command for " << unit.GetName() << " was dropped: there is no session"
                                << std::endl;
        return;
    }
    session->PostCommand(std::move(command));
}
} // namespace

void CGameUnitOwners::PostMove(CUnit& unit, CProvince& province) const
{
    Post(std::make_unique<CMoveCommand>(unit, province.GetProvinceID(), true, false, false), unit);
}

void CGameUnitOwners::PostDisband(CUnit& unit) const
{
    Post(std::make_unique<CDisbandCommand>(unit), unit);
}

void CGameUnitOwners::RelocateUnit(CUnit& unit) const
{
    // An owner tag without a country leaves the unit untouched.
    if (CCountry* country = unit.GetOwner().GetCountry())
        CCountry::RelocateUnit(*country, unit);
}

const CGameUnitOwners& GetGameUnitOwners()
{
    static const CGameUnitOwners owners;
    return owners;
}
