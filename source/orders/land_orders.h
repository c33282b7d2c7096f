#pragma once
// The land orders: move to a province, join the battle in a neighbouring
// province, and a long move through safe territory. Each waits for its
// unit's order start date, plans a path for the unit and then only watches
// the unit walk it, ending itself when the walk is over.

#include "orders/order.h"

class CMoveOrder final : public COrder
{
public:
    CMoveOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    int GetType() const override;
    bool IsTargetInRange() const override;
};

class CSupportAttackOrder final : public COrder
{
public:
    CSupportAttackOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    int GetType() const override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The unit has fought under this order.
    bool HasFought() const { return m_Combat; }

private:
    bool m_Combat = false;
};

class CStrategicRedeploymentOrder final : public COrder
{
public:
    CStrategicRedeploymentOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    int GetType() const override;

private:
    // The safe path to the target, unless the unit already walks one; false
    // when none is found.
    bool Plan();
};
