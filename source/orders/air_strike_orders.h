#pragma once
// The tactical strike missions: interdiction of enemy armies on the move,
// ground attack on armies in battle, naval strikes on fleets at sea and air
// raids on convoys. Their targets move, so a unit that finds nothing at its
// target picks the next one on the spot, rotating through its list, and goes
// home only when nothing is left, when it has attacked or when it is spent.

#include "orders/air_order.h"

class CTacticalStrikeOrder : public CAirOrder
{
public:
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    bool IsAreaMission() const override { return true; }

protected:
    CTacticalStrikeOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    // The score of a listed candidate that is the current target.
    static constexpr std::int64_t CURRENT_SCORE = -10000;
    static constexpr std::int64_t CROWDED_SCORE = -10000000;
    static constexpr std::int64_t UNSEEN_SCORE = -20000;
    bool IsHostileOwner(const CUnit& other, const CProvince& where) const;
    // Enemy wings already crowd the province for a unit of this size.
    bool IsCrowded(const CProvince& province) const;
    // The hostile armies' strength, divided by 100 after each army the test
    // picks, in 64 bits.
    template <class TDivides>
    std::int64_t ScoreArmies(const CProvince& province, TDivides divides) const;
};

class CAirInterdictionOrder final : public CTacticalStrikeOrder
{
public:
    CAirInterdictionOrder(CUnit* unit, CProvince* target) : CTacticalStrikeOrder(unit, target) {}
    int GetType() const override;
    bool TargetsProvince(const CProvince& province) const override;
    bool AttacksArmies() const override { return true; }
    bool IsValidTarget(const CProvince& province) const override;
    CProvince* ChooseTarget() override;
};

class CGroundAttackOrder final : public CTacticalStrikeOrder
{
public:
    CGroundAttackOrder(CUnit* unit, CProvince* target) : CTacticalStrikeOrder(unit, target) {}
    int GetType() const override;
    bool TargetsProvince(const CProvince& province) const override;
    bool AttacksArmies() const override { return true; }
    bool StrikesGroundUnits() const override { return true; }
    bool IsValidTarget(const CProvince& province) const override;
    CProvince* ChooseTarget() override;
};

class CNavalStrikeOrder final : public CTacticalStrikeOrder
{
public:
    CNavalStrikeOrder(CUnit* unit, CProvince* target) : CTacticalStrikeOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    bool TargetsProvince(const CProvince& province) const override { return &province == GetCurrentTarget(); }
    bool BombsProvince() const override { return true; }
    bool AttacksShips() const override { return true; }
    bool AttacksGroundedAircraft() const override { return true; }
    bool IsValidTarget(const CProvince& province) const override;
    CProvince* ChooseTarget() override;
};

class CAirConvoyRaid final : public CTacticalStrikeOrder
{
public:
    // Hours between two attacks on the convoys of the target.
    static constexpr int RAID_INTERVAL = 12;

    CAirConvoyRaid(CUnit* unit, CProvince* target) : CTacticalStrikeOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override;
    bool Execute() override;
    std::string GetStatusText() const override;
    bool IsValidTarget(const CProvince&) const override { return true; }
    CProvince* ChooseTarget() override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    int GetCountdown() const { return m_Countdown; }

private:
    int m_Countdown = 0;
};
