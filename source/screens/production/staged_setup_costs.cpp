/*
 * Answers the build panels' price questions from the staged setup manager's singleton and keeps no
 * state of its own. Each price is found in two steps: the country's deployment entry is looked up,
 * then the manager prices the unit or brigade list for that entry. A country without an entry gets
 * a default CFixedPoint.
 */
#include "screens/production/staged_setup_costs.h"

#include "stagedsetup/staged_setup_manager.h"

namespace
{
const CStagedSetupManager& Setup()
{
    return CStagedSetupManager::GetInstance();
}
} // namespace

bool CStagedSetupCosts::IsActive() const
{
    return Setup().IsActive();
}

// The points left are this machine's player's; another country has none.
int CStagedSetupCosts::GetRemainingBudget(const CCountryTag& country) const
{
    const CCgmDeploymentEntry* local = Setup().GetLocalDeploymentEntry();
    // Entries are compared by address. The null test is needed on its own: with no local entry and
    // none for the country, the two pointers would be equal and the points would be given to a
    // country without an entry.
    if (local == nullptr || local != Setup().GetDeploymentEntry(country))
        return 0;
    return Setup().GetRemainingPoints(CStagedSetupManager::STAGE_DEPLOYMENT);
}

CFixedPoint CStagedSetupCosts::GetUnitICCost(const CCountryTag& country, const CSubUnitDefinition& type,
                                             int levelSum) const
{
    // Looked up on each call, so no entry pointer is held between calls.
    const CCgmDeploymentEntry* entry = Setup().GetDeploymentEntry(country);
    return entry != nullptr ? Setup().GetUnitCost(*entry, type, levelSum, false) : CFixedPoint();
}

CFixedPoint CStagedSetupCosts::GetUnitManpowerCost(const CCountryTag& country, const CSubUnitDefinition& type) const
{
    const CCgmDeploymentEntry* entry = Setup().GetDeploymentEntry(country);
    return entry != nullptr ? Setup().GetBrigadeManpowerCost(*entry, type, false) : CFixedPoint();
}

CFixedPoint CStagedSetupCosts::GetBrigadeListICCost(const CCountryTag& country,
                                                    const std::vector<const CSubUnitDefinition*>& brigades) const
{
    const CCgmDeploymentEntry* entry = Setup().GetDeploymentEntry(country);
    return entry != nullptr ? Setup().GetBrigadeListCost(*entry, brigades, false) : CFixedPoint();
}

CFixedPoint CStagedSetupCosts::GetBrigadeListManpower(const CCountryTag& country,
                                                      const std::vector<const CSubUnitDefinition*>& brigades) const
{
    const CCgmDeploymentEntry* entry = Setup().GetDeploymentEntry(country);
    return entry != nullptr ? Setup().GetBrigadeListManpowerCost(*entry, brigades, false) : CFixedPoint();
}
