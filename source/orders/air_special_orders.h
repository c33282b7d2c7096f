#pragma once
// The air missions that carry something to one province: paratroopers
// dropped over it, a nuclear weapon from the national stockpile detonated
// over it, and supplies and fuel flown from the base to starved friendly
// provinces. They change armies, provinces and countries beyond their own
// unit, always at their unit's turn in the serial hourly step.

#include "orders/air_order.h"

class CParadropMission final : public CAirOrder
{
public:
    CParadropMission(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    void Start() override { Fly(); }
    bool Execute() override;
    std::string GetStatusText() const override;
    bool AcceptsSelectionMode(int mode) const override { return mode == 0; }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool WasMessageShown() const { return m_MessageShown; }

private:
    void Fly();
    void Drop();

    bool m_MessageShown = false;
};

class CNukeMission final : public CAirOrder
{
public:
    CNukeMission(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    // A weapon still on board goes back to the owner's stockpile.
    ~CNukeMission() override;
    int GetType() const override;
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    bool IsCarryingNuke() const override { return m_Nukes > 0; }
    bool AcceptsSelectionMode(int mode) const override { return mode == 0; }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    int GetNukes() const { return m_Nukes; }

    // The national unity the target country loses to a weapon over the
    // province (thousandths).
    static std::int64_t GetImpact(const CProvince& province);
    // The weapons detonated in this process, for the headless driver's figures.
    static int GetDetonations();

private:
    void Fly();
    void Detonate(CProvince& province);

    int m_Nukes = 0;
};

class CTransportSuppliesOrder final : public CAirOrder
{
public:
    CTransportSuppliesOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    void Start() override { FlyStrike(*this); }
    bool Execute() override;
    std::string GetStatusText() const override;
    bool IsAreaMission() const override { return true; }
    bool IsValidTarget(const CProvince& province) const override;
    CProvince* ChooseTarget() override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    CFixedPoint GetSupplies() const { return m_Supplies; }
    CFixedPoint GetFuelCarried() const { return m_Fuel; }

private:
    // Loads one good for the current target at the base.
    void Load(CProvince& base, const CProvince& target, int good, std::int64_t capacity, CFixedPoint& carried) const;

    CFixedPoint m_Fuel;
    CFixedPoint m_Supplies;
};
