// The inert unit owners and the installed ones.

#include "units/unit_owners.h"

#include "application/orv_idler.h"
#include "map/province.h"
#include "net/session.h"
#include "platform/log.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/move_commands.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <atomic>
#include <memory>

namespace
{
const CUnitOwners s_InertOwners;
std::atomic<const CUnitOwners*> s_InstalledOwners{&s_InertOwners};
std::atomic<bool> s_RelocationLogged{false};
std::atomic<bool> s_RaidLogged{false};

// The rules' own unit commands go out from the machine that keeps time
// alone; every machine executes them when they come back.
void PostRulesCommand(std::unique_ptr<CCommand> command)
{
    if (!GetUnitServices().KeepsTime())
        return;
    if (CSession* session = COrvIdler::GetCurrent().GetSession())
        session->PostCommand(std::move(command));
}
} // namespace

CUnitOwners::~CUnitOwners() = default;

void CUnitOwners::PostMove(CUnit& unit, CProvince& province) const
{
    PostRulesCommand(std::make_unique<CMoveCommand>(unit, province.GetProvinceID(), true, false, false));
}

void CUnitOwners::PostDisband(CUnit& unit) const
{
    PostRulesCommand(std::make_unique<CDisbandCommand>(unit));
}

void CUnitOwners::RelocateUnit(CUnit&) const
{
    if (!s_RelocationLogged.exchange(true))
        LOG(LOG_CATEGORY_GAME) << "Shattered units are not relocated yet: they stay where they stand" << std::endl;
}

bool CUnitOwners::FightConvoyRaid(CUnit&, CConvoy&, CFixedPoint) const
{
    if (!s_RaidLogged.exchange(true))
        LOG(LOG_CATEGORY_GAME) << "Convoy raids are not fought yet: a raid that beats its convoy does nothing"
                               << std::endl;
    return false;
}

const CUnitOwners& GetUnitOwners()
{
    return *s_InstalledOwners.load();
}

bool AreUnitOwnersInert()
{
    return s_InstalledOwners.load() == &s_InertOwners;
}

void SetUnitOwners(const CUnitOwners* owners)
{
    s_InstalledOwners.store(owners != nullptr ? owners : &s_InertOwners);
}

bool CUnitOwners::HasUpgradeConstructions(const CUnit& unit) const
{
    return unit.HasUpgradeConstructions();
}
