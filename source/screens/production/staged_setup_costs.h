#pragma once
// What the build panels read of the staged setup: whether it runs, the
// deployment budget left to the player's country and the setup's prices.
// The default reads the staged setup manager's deployment prices; the
// tests hand the panels one of their own.

#include "maths/fixed_point.h"

#include <vector>

class CCountryTag;
class CSubUnitDefinition;

class CStagedSetupCosts
{
public:
    virtual ~CStagedSetupCosts() = default;
    virtual bool IsActive() const;
    // Whole IC.
    virtual int GetRemainingBudget(const CCountryTag& country) const;
    virtual CFixedPoint GetUnitICCost(const CCountryTag& country, const CSubUnitDefinition& type, int levelSum) const;
    virtual CFixedPoint GetUnitManpowerCost(const CCountryTag& country, const CSubUnitDefinition& type) const;
    // A whole division of the brigades: the deployment cost and manpower.
    virtual CFixedPoint GetBrigadeListICCost(const CCountryTag& country,
                                             const std::vector<const CSubUnitDefinition*>& brigades) const;
    virtual CFixedPoint GetBrigadeListManpower(const CCountryTag& country,
                                               const std::vector<const CSubUnitDefinition*>& brigades) const;
};
