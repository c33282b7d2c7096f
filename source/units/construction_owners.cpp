// The inert construction owners and the installed ones.

#include "units/construction_owners.h"

#include "ai/ai_events.h"
#include "country/country.h"
#include "country/deploy_into_unit.h"
#include "country/historical_model.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "stagedsetup/staged_setup_manager.h"
#include "units/deployment.h"
#include "units/order_of_battle_listener.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <atomic>

namespace
{
const CConstructionOwners s_InertOwners;
// Starts at the inert owners and is never set to null, so GetConstructionOwners can dereference it
// without a check. The pointer is atomic, but the object is not owned and must outlive its use.
std::atomic<const CConstructionOwners*> s_InstalledOwners{&s_InertOwners};
} // namespace

CConstructionOwners::~CConstructionOwners() = default;

// All three conditions are needed: outside the deployment stage, or for a country no human plays,
// finished items do not ask the setup for a refresh.
bool CConstructionOwners::IsSetupDeploying(const CCountry& country) const
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    return setup.IsActive() && setup.GetStage() == CStagedSetupManager::STAGE_DEPLOYMENT &&
           setup.IsHumanCountry(country.GetTag());
}

void CConstructionOwners::MarkSetupChanged() const
{
    CStagedSetupManager::GetInstance().SetRefreshNeeded(true);
}

bool CConstructionOwners::CanBuildUndergroundAnywhere(const CCountry& country) const
{
    return country.CanBuildUndergrounds();
}

// The building's level was just raised from none: the new underground starts
// at the country's initial strength, within its level.
void CConstructionOwners::StartUnderground(CCountry& country, CProvince& province) const
{
    CProvinceBuilding* building = province.GetUndergroundBuilding();
    if (building == nullptr)
        return;
    // An initial strength of 1.500 in a building of level 1.000 becomes 1.000, and the next line
    // lifts a negative one to 0. The second size passed on is the level itself, which stays
    // unchanged.
    const CFixedPoint strength = std::min(country.GetUndergroundInitialStrength(province), building->GetSize());
    building->SetSizes(std::max(strength, CFixedPoint()), building->GetSize());
    building->SetChanged(true);
    province.SetUndergroundOwner(country.GetTag());
    country.AddUnderground(province);
    // Not every province has a template, so the flag is set only where there is one.
    if (province.GetTemplate() != nullptr)
        province.GetTemplate()->SetBuildingsChanged(true);
}

void CConstructionOwners::QueueOrderOfBattleRefresh(const CUnit& unit) const
{
    // The reparent is queued ahead of the refresh, matching the order in which the row is to be
    // placed and then shown.
    GetOrderOfBattleListener().QueueUnitReparent(unit);
    GetOrderOfBattleListener().QueueUnitRefresh(unit);
}

bool CConstructionOwners::DeployAtUnit(CUnitDeployment& deployment, CUnit& target) const
{
    CCountry* country = deployment.GetCountry().GetCountry();
    return country != nullptr && DeployIntoUnit(deployment, *country, target, true);
}

// The levels of the type's upgrade technologies that the model names, in
// the type's order.
bool CConstructionOwners::GetHistoricalModelLevels(const CCountry& country, const CSubUnitDefinition& type, int model,
                                                   std::vector<int>& levels) const
{
    const CHistoricalModelDataBase* models = country.GetHistoricalModels(type.GetIndex());
    const CHistoricalModel* found = models != nullptr ? models->GetModel(model) : nullptr;
    if (found == nullptr)
        return false;
    // Cleared only once the model is found, so a false result leaves the caller's levels
    // untouched.
    levels.clear();
    for (const CTechnology* technology : type.GetUpgradeTechnologies())
    {
        const int level = found->GetLevel(*technology);
        // A negative level marks a technology the model does not name. It is skipped, not stored
        // as 0: levels 2, -1 and 4 give {2, 4}, so positions in the result need not match those in
        // the type's technology list.
        if (level >= 0)
            levels.push_back(level);
    }
    return true;
}

const CConstructionOwners& GetConstructionOwners()
{
    return *s_InstalledOwners.load();
}

void SetConstructionOwners(const CConstructionOwners* owners)
{
    // Null is replaced here, which keeps the stored pointer valid for every later read.
    s_InstalledOwners.store(owners != nullptr ? owners : &s_InertOwners);
}

void CConstructionOwners::NotifyUnitDeployed(CUnit& unit) const
{
    RaiseAIUnitCreated(unit);
}
