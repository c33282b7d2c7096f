#pragma once
// The fleets' port missions: moving the fleet's base to another port,
// waiting in port as a reserve that hands its healthy ships to damaged
// fleets, and sailing to another fleet of the owner to merge into it.

#include "orders/naval_order.h"

#include "persistence/country_tag.h"
#include "persistence/id.h"

class CRebaseOrder final : public CNavalOrder
{
public:
    CRebaseOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    int GetType() const override;

private:
    void PlanPath();
};

class CReserveOrder final : public CNavalOrder
{
public:
    CReserveOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}
    bool IsValid() const override;
    // The target's naval base becomes the fleet's base; a fleet elsewhere
    // goes home to it.
    void Start() override;
    bool Execute() override;
    int GetType() const override;
    // In its port the reserve swaps its healthy ships for the damaged ships
    // of the fleets based there, higher naval priorities first.
    void DailyUpdate() override;

private:
    // Swaps ships into the fleet while it has a ship below its stance's
    // limit and the reserve a stronger one of the type.
    void SwapShipsInto(CUnit& fleet);
};

class CJoinFleetOrder final : public CNavalOrder
{
public:
    CJoinFleetOrder(CUnit* unit, CProvince* target);
    // The fleet that was to be joined, found again now, gets the merge mark.
    ~CJoinFleetOrder() override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    int GetType() const override;
    void DailyUpdate() override;

    const CID& GetFleetToJoin() const { return m_JoinFleet; }
    void SetFleetToJoin(const CID& id) { m_JoinFleet = id; }
    // The fleet of the identity when it is a fleet of this fleet's owner;
    // any other object counts as none.
    CUnit* FindFleetToJoin() const;

private:
    // Heads for the other fleet's location and makes it the target.
    void Follow();

    CID m_JoinFleet;
    // The owner the fleet to join must have, kept from the fleet's last
    // look: the destructor may run while the unit itself is going.
    mutable CCountryTag m_Owner;
};
