/*
 * Connects the province window to the staged setup's manager: questions are forwarded to the
 * single manager instance, while changes are posted as commands to the session. Nothing is cached,
 * so each answer reflects the manager's state at the time of the call.
 */
#include "screens/province_setup_hooks.h"

#include "application/in_game_idler.h"
#include "map/building.h"
#include "net/session.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"

#include <memory>

namespace
{
// The const reference limits these hooks to reading the manager.
const CStagedSetupManager& Setup()
{
    return CStagedSetupManager::GetInstance();
}
} // namespace

bool CStagedSetupProvinceHooks::IsActive() const
{
    return Setup().IsActive();
}

bool CStagedSetupProvinceHooks::HasLocalPlayerConfirmed() const
{
    return Setup().HasLocalPlayerConfirmed();
}

std::int64_t CStagedSetupProvinceHooks::GetPoints() const
{
    return Setup().GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT);
}

// The raw value is in thousandths, which callers divide out after multiplying by the number of
// levels. Without a local deployment entry the price is 0.
std::int32_t CStagedSetupProvinceHooks::GetLevelCost(const CBuilding& building) const
{
    const CCgmDeploymentEntry* entry = Setup().GetLocalDeploymentEntry();
    return entry != nullptr ? Setup().GetBuildingLevelCost(*entry, building).GetRaw() : 0;
}

bool CStagedSetupProvinceHooks::MayRemove(const CBuilding& building) const
{
    return Setup().IsDestroyable(building.GetIndex());
}

// Without a local deployment entry the saved level is 0.
int CStagedSetupProvinceHooks::GetSavedLevel(const CBuilding& building, const CProvince& province) const
{
    const CCgmDeploymentEntry* entry = Setup().GetLocalDeploymentEntry();
    return entry != nullptr ? Setup().GetSavedBuildingLevel(building, province, *entry) : 0;
}

// Without a session the request is dropped silently.
void CStagedSetupProvinceHooks::PostSetBuildingLevel(const CBuilding& building, int provinceId, int level)
{
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(std::make_unique<CCgmSetBuildingLevelCommand>(&building, provinceId, level));
}

void CStagedSetupProvinceHooks::PostSetUnderground(const CCountryTag& country, int provinceId, bool build)
{
    if (CSession* session = m_Shell.GetSession())
        session->PostCommand(std::make_unique<CCgmSetUndergroundCommand>(country, provinceId, build));
}
