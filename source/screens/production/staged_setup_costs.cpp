#include "screens/production/staged_setup_costs.h"

#include "stagedsetup/staged_setup_manager.h"

bool CStagedSetupCosts::IsActive() const
{
    return CStagedSetupManager::GetInstance().IsActive();
}

// The deployment stage holds no entries yet: no budget and no prices.
int CStagedSetupCosts::GetRemainingBudget(const CCountryTag&) const
{
    return 0;
}

CFixedPoint CStagedSetupCosts::GetUnitICCost(const CCountryTag&, const CSubUnitDefinition&, int) const
{
    return CFixedPoint();
}

CFixedPoint CStagedSetupCosts::GetUnitManpowerCost(const CCountryTag&, const CSubUnitDefinition&) const
{
    return CFixedPoint();
}

CFixedPoint CStagedSetupCosts::GetBrigadeListICCost(const CCountryTag&, const std::vector<const CSubUnitDefinition*>&) const
{
    return CFixedPoint();
}

CFixedPoint CStagedSetupCosts::GetBrigadeListManpower(const CCountryTag&,
                                                      const std::vector<const CSubUnitDefinition*>&) const
{
    return CFixedPoint();
}
