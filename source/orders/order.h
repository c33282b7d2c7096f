#pragma once
// The orders room: what a unit is doing besides moving (supporting an attack,
// patrolling, rebasing, bombing...). Every unit holds one order; a unit with
// none holds the null order. The orders themselves join the factory as the
// orders subsystem grows; so far it knows only the null order.

#include "persistence/persistent.h"

#include <memory>
#include <string>

class CProvince;
class CUnit;

class COrder : public CPersistent
{
public:
    ~COrder() override;

    // A new order of the type for the unit, aimed at the province (or at
    // none); `none` gives the null order, a token that names no order null.
    static std::unique_ptr<COrder> Create(int type, CUnit* unit, CProvince* target);

    // The keyword of the order's type; its block is written under it.
    virtual int GetType() const = 0;
    // Whether the unit's saved block carries the order.
    virtual bool IsSaved() const { return true; }
    // Called when the order becomes its unit's current order.
    virtual void Start() {}

    virtual CProvince* GetTargetProvince() const { return m_Target; }
    virtual CUnit* GetTargetUnit() const { return nullptr; }
    virtual std::string GetStatusText() const { return std::string(); }
    virtual bool HasInfoText() const { return false; }
    virtual std::string GetInfoText() const { return std::string(); }
    // The engagement setting of naval orders: 0, 1 or 2.
    virtual int GetPatrolEngagement() const { return 0; }

    virtual bool IsInterception() const { return false; }
    virtual bool IsReady() const { return false; }
    virtual bool AttacksBasedAircraft() const { return false; }
    virtual bool ActsOnProvince(const CProvince&) const { return false; }
    virtual bool StrikesShipsInPort() const { return false; }

    CUnit* GetUnit() const { return m_Unit; }
    // The rebase orders always; otherwise a fleet or air unit with a base
    // must reach the province from it within its range.
    bool IsInRangeOfBase(const CUnit& unit, int provinceId) const;

protected:
    COrder(CUnit* unit, CProvince* target) : m_Unit(unit), m_Target(target) {}

private:
    CUnit* m_Unit;
    CProvince* m_Target;
};

// The order of a unit that has none: type `none`, never saved.
class CNullOrder final : public COrder
{
public:
    explicit CNullOrder(CUnit* unit) : COrder(unit, nullptr) {}
    int GetType() const override;
    bool IsSaved() const override { return false; }
};
