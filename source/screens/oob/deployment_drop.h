#pragma once
// What a drag that starts at a unit waiting for deployment carries into the
// order-of-battle browser: the deployment side bar's answer to a drop on a
// unit. The browser calls it before it posts the drop's command.

class CUnit;

class CDropAndAssignUnitDeploymentCallback
{
public:
    virtual ~CDropAndAssignUnitDeploymentCallback() = default;

    // Whether the deployment may be placed where the target unit stands.
    virtual bool CanDeployAt(const CUnit& target) const = 0;
    // The payload was dropped on the target unit.
    virtual void OnDrop(CUnit& target) = 0;
};
