#pragma once
// What constructions and deployments ask of their owners: undergrounds, the
// staged setup, placing a unit at a target unit, the order-of-battle
// browser, the computer opponent's subscribers, historical unit models and
// the in-game view. The defaults call the owners built (the browser through
// the order-of-battle listener); the staged setup answers "none" until its
// owner installs its answers; tests install their own. New units
// need no drawer here: the map takes each unit up when it first draws it.

#include "maths/fixed_point.h"

#include <vector>

class CCountry;
class CProvince;
class CSubUnitDefinition;
class CUnit;
class CUnitDeployment;
class CUnitGraphics;

class CConstructionOwners
{
public:
    virtual ~CConstructionOwners();

    // Undergrounds.
    // The country may build an underground without a province; by default
    // when it may build one anywhere.
    virtual bool CanBuildUndergroundAnywhere(const CCountry& country) const;
    // A new underground in the province gains the country's initial
    // strength there and joins the country's underground provinces.
    virtual void StartUnderground(CCountry& country, CProvince& province) const;

    // The staged setup: active in its deployment stage for a human country,
    // and its refresh flag.
    virtual bool IsSetupDeploying(const CCountry& country) const;
    virtual void MarkSetupChanged() const;

    // Places the deployment's unit with the target unit and joins it to the
    // target; the caller's list then drops and deletes the deployment. False
    // leaves the unit in the deployment list.
    // By default the deployment's country places it into the target
    // (DeployIntoUnit, choosing the best receiver).
    virtual bool DeployAtUnit(CUnitDeployment& deployment, CUnit& target) const;

    // The order-of-battle browser places the unit's row and shows it again.
    virtual void QueueOrderOfBattleRefresh(const CUnit&) const;
    // The unit's AI agent and the computer opponent's subscribers for new
    // armies, fleets and air units hear of the new unit.
    virtual void NotifyUnitDeployed(CUnit& unit) const;

    // The upgrade levels the country's historical model n of the type gives,
    // one per upgrade technology it names; false when there is no such model.
    // By default the country's own model list answers.
    virtual bool GetHistoricalModelLevels(const CCountry& country, const CSubUnitDefinition& type, int model,
                                          std::vector<int>& levels) const;

    // The in-game view that draws new units; null outside a game.
    virtual CUnitGraphics* GetUnitGraphics() const { return nullptr; }
};

// The installed owners; the inert ones when none is installed.
const CConstructionOwners& GetConstructionOwners();
// Not owned; null installs the inert ones again.
void SetConstructionOwners(const CConstructionOwners* owners);
