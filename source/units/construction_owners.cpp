// The inert construction owners and the installed ones.

#include "units/construction_owners.h"

#include "country/country.h"
#include "country/deploy_into_unit.h"
#include "country/historical_model.h"
#include "units/deployment.h"
#include "units/subunit_definition.h"

#include <atomic>

namespace
{
const CConstructionOwners s_InertOwners;
std::atomic<const CConstructionOwners*> s_InstalledOwners{&s_InertOwners};
} // namespace

CConstructionOwners::~CConstructionOwners() = default;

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
    levels.clear();
    for (const CTechnology* technology : type.GetUpgradeTechnologies())
    {
        const int level = found->GetLevel(*technology);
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
    s_InstalledOwners.store(owners != nullptr ? owners : &s_InertOwners);
}
