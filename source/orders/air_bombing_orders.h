#pragma once
// The bombing missions: strategic bombing of industry and resources,
// logistical strikes on stocks and infrastructure, runway cratering, strikes
// on radar installations and port strikes. Each waits at its base until
// ready, picks the most valuable province of its list, flies there for the
// combat code to bomb it and flies home.

#include "orders/air_order.h"

// What the five share: the flight step, the queries and the status text.
class CBombingOrder : public CAirOrder
{
public:
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    bool TargetsProvince(const CProvince& province) const override { return &province == GetCurrentTarget(); }
    bool IsAreaMission() const override { return true; }
    bool BombsProvince() const override { return true; }
    bool BombsBuilding(int modifier) const override;
    // The war gate: the province's controller is at war with the owner, or
    // the province is sea.
    bool IsValidTarget(const CProvince& province) const override;

protected:
    CBombingOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    // The mission's short description key and the kind of building it hits
    // besides the anti-air guns.
    virtual const char* GetShortKey() const = 0;
    virtual int GetBuildingModifier() const = 0;
    // The unit can bomb: its "strategic_attack" is above 0.
    bool HasStrategicAttack() const;
    // The first candidate, replaced by any later one strictly more valuable.
    template <class TValue>
    CProvince* ChooseMostValuable(TValue value);
};

class CStrategicBombOrder final : public CBombingOrder
{
public:
    CStrategicBombOrder(CUnit* unit, CProvince* target) : CBombingOrder(unit, target) {}
    int GetType() const override;
    bool CutsOutput(int goods) const override { return goods >= 3 && goods <= 6; }
    CProvince* ChooseTarget() override;

private:
    const char* GetShortKey() const override { return "STRAT_BOMB_SHORT_DESC"; }
    int GetBuildingModifier() const override;
};

class CBombLogisiticsOrder final : public CBombingOrder
{
public:
    CBombLogisiticsOrder(CUnit* unit, CProvince* target) : CBombingOrder(unit, target) {}
    int GetType() const override;
    bool DestroysStock(int goods) const override { return goods == 0 || goods == 1; }
    bool IsValidTarget(const CProvince& province) const override;
    CProvince* ChooseTarget() override;

private:
    const char* GetShortKey() const override { return "LOG_BOMB_SHORT_DESC"; }
    int GetBuildingModifier() const override;
};

class CBombRunwayOrder final : public CBombingOrder
{
public:
    CBombRunwayOrder(CUnit* unit, CProvince* target) : CBombingOrder(unit, target) {}
    int GetType() const override;
    bool IsValidForArea(std::vector<CProvince*> area) const override;
    bool AttacksGroundedAircraft() const override { return true; }
    bool IsValidTarget(const CProvince& province) const override;
    CProvince* ChooseTarget() override;

private:
    const char* GetShortKey() const override { return "AIRFIELD_BOMB_SHORT_DESC"; }
    int GetBuildingModifier() const override;
};

class CBombInstallationOrder final : public CBombingOrder
{
public:
    CBombInstallationOrder(CUnit* unit, CProvince* target) : CBombingOrder(unit, target) {}
    int GetType() const override;
    bool AttacksGroundedAircraft() const override { return true; }
    CProvince* ChooseTarget() override;

private:
    const char* GetShortKey() const override { return "INSTALLATION_BOMB_SHORT_DESC"; }
    int GetBuildingModifier() const override;
};

class CPortStrikeOrder final : public CBombingOrder
{
public:
    CPortStrikeOrder(CUnit* unit, CProvince* target) : CBombingOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    bool IsValidForArea(std::vector<CProvince*> area) const override;
    bool Execute() override;
    bool AttacksShips() const override { return true; }
    bool IsValidTarget(const CProvince& province) const override;
    CProvince* ChooseTarget() override;

private:
    const char* GetShortKey() const override { return "PORTSTRIKE_BOMB_SHORT_DESC"; }
    int GetBuildingModifier() const override;
};
