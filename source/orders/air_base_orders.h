#pragma once
// The air missions that move or reorganise air units: rebasing to an air
// base or onto a carrier, an air reserve that swaps its fresh wings for the
// worn wings of the units based with it once a day, and joining another air
// unit. The swaps, the merge and the base list changes happen at the unit's
// turn in the serial unit steps.

#include "orders/air_order.h"
#include "persistence/ref.h"

class CShip;
class CUnit;

class CRebaseAirOrder final : public CAirOrder
{
public:
    CRebaseAirOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    bool CanBeCancelled() const override { return false; }
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    bool AcceptsSelectionMode(int mode) const override { return mode == 0; }
};

class CRebaseToCarrierMission final : public CAirOrder
{
public:
    CRebaseToCarrierMission(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    bool CanBeCancelled() const override { return false; }
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    bool AcceptsSelectionMode(int mode) const override { return mode == 0; }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    const CID& GetCarrierId() const { return m_Carrier.GetId(); }

    // The first fleet of the air unit's owner in the province (then in its
    // port) with a ship that has room for the air unit; null for none.
    static CUnit* FindCarrierFleet(const CUnit& air, const CProvince& province);
    // The first ship of the fleet with room for the air unit; null for none.
    static const CShip* FindShipWithRoom(const CUnit& fleet, const CUnit& air);

private:
    void FlyToCarrier();

    CRef<CUnit> m_Carrier;
};

class CAirReserveOrder final : public CAirOrder
{
public:
    CAirReserveOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    void DailyUpdate() override;
    std::string GetStatusText() const override;

    // Swaps the reserve's fresh wings for the unit's worn ones; the swaps made.
    int Reinforce(CUnit& unit);
};

class CJoinAirOrder final : public CAirOrder
{
public:
    CJoinAirOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    // The join target, found again at this moment, gets its reinforcement mark.
    ~CJoinAirOrder() override;
    int GetType() const override;
    bool IsValid() const override { return true; }
    void Start() override;
    bool Execute() override;
    void DailyUpdate() override;
    std::string GetStatusText() const override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    const CID& GetJoinTargetId() const { return m_Target.GetId(); }

private:
    void Fly();

    CRef<CUnit> m_Target;
};
