#pragma once
// The orders room: what a unit does hour by hour besides being moved by hand
// (supporting an attack, patrolling, rebasing, bombing...). Every unit holds
// one order; a unit with none holds the null order. Orders are made only by
// the factory from one of the 33 order type tokens, whose fixed indices are
// those of the mission table of the modifier keys (rules/modifier_key.h).

#include "maths/fixed_point.h"
#include "persistence/id.h"
#include "persistence/persistent.h"
#include "rules/date.h"
#include "rules/modifier_key.h"

#include <memory>
#include <string>
#include <vector>

class CProvince;
class CUnit;

class COrder : public CPersistent
{
public:
    // Indices 0 to 32 name order types; this one stands for a token that is
    // no order type.
    static constexpr int NO_ORDER_INDEX = MISSION_TYPE_COUNT;

    // The stances and the times of day of the "stance" and "time" keys.
    static constexpr int STANCE_AGGRESSIVE = 0;
    static constexpr int STANCE_DEFENSIVE = 1;
    static constexpr int STANCE_PASSIVE = 2;
    static constexpr int TIME_DAY = 0;
    static constexpr int TIME_NIGHT = 1;
    static constexpr int TIME_DAY_AND_NIGHT = 2;

    ~COrder() override;

    // The factory and the order table.
    // A new order of the type for the unit, aimed at the province (or at
    // none), neither started nor installed; null for a token that names no
    // order.
    static std::unique_ptr<COrder> Create(int type, CUnit* unit, CProvince* target);
    // What IsAirOrder and IsNavalOrder of an order Create makes of the type
    // answer, known without making one; false for a token that names no
    // order.
    static bool IsAirOrderType(int type);
    static bool IsNavalOrderType(int type);
    // The table index of a type token; NO_ORDER_INDEX for any other token.
    static int GetOrderIndex(int token);
    // The type token of an index 0 to 32; 0 outside.
    static int GetOrderToken(int index);
    // The localised name and description of an index; empty outside 0 to 32.
    static std::string GetOrderName(int index);
    static std::string GetOrderDescription(int index);
    // The localised name of a stance 0 to 2; any other is logged, and empty.
    static std::string GetStanceName(int stance);

    // The order's efficiency for its unit's owner: the owner's technology
    // efficiency of the order's index plus the owner's "_eff" modifier of it.
    static CFixedPoint GetMissionEfficiency(const COrder& order);
    // The owner's technology reduction modifier of the order's index.
    static CFixedPoint GetReductionModifier(const COrder& order);
    // Sets the return flag and, away from the base's province, gives the
    // unit the plain path home (an empty one when none is found).
    static void ReturnToBase(COrder& order);
    // The province of the unit's base: its base's province, or for an air
    // group on a carrier the carrier fleet's location; null for none.
    static CProvince* GetHomeProvince(const CUnit& unit);
    // Whether the unit has a base: a province base or a carrier.
    static bool HasHome(const CUnit& unit);

    // The keys every order writes and reads; subclasses add theirs after.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Whether a block read into the order named a province outside the map
    // or a stance or time outside 0 to 2; such an order is not to be used.
    bool WasRefused() const { return m_Refused; }

    // The virtual operations every order answers.
    virtual std::string GetName() const;
    virtual std::string GetDescription() const;
    virtual bool IsTargetInRange() const { return true; }
    virtual bool IsCarryingNuke() const { return false; }
    // The area is ignored unless a mission tests it.
    virtual bool IsValidForArea(std::vector<CProvince*> area) const;
    virtual bool IsValid() const = 0;
    virtual bool CanBeCancelled() const { return true; }
    // Called when the order becomes its unit's current order.
    virtual void Start() = 0;
    // The hourly step; false when the order has ended.
    virtual bool Execute() = 0;
    virtual std::string GetStatusText() const = 0;
    // The order's type token; a unit writes the order's block under it.
    virtual int GetType() const = 0;
    virtual bool TargetsProvince(const CProvince&) const { return false; }
    virtual int GetNavalPriority() const { return 0; }
    virtual int GetStance() const { return m_Stance; }
    virtual bool IsAreaMission() const { return false; }
    virtual bool IsNavalOrder() const { return false; }
    virtual bool IsAirOrder() const { return false; }
    virtual void DailyUpdate() {}
    // False only for the null order: a unit saves and updates daily only an
    // assigned order.
    virtual bool IsAssigned() const { return true; }

    // What the combat code asks of an air unit's order.
    virtual bool IsReady() const { return false; }
    virtual bool BombsProvince() const { return false; }
    virtual bool AttacksShips() const { return false; }
    virtual bool AttacksArmies() const { return false; }
    virtual bool AttacksGroundedAircraft() const { return false; }
    // The building is named by the modifier kind it gives.
    virtual bool BombsBuilding(int) const { return false; }
    // Goods indices 0 to 6 of the goods pool.
    virtual bool DestroysStock(int) const { return false; }
    virtual bool CutsOutput(int) const { return false; }
    virtual bool StrikesGroundUnits() const { return false; }
    virtual bool SeeksAirCombat() const { return false; }

    // What the units' engagement, tooltip and order texts ask.
    virtual bool IsInterception() const { return false; }
    virtual bool AttacksBasedAircraft() const { return false; }
    virtual bool ActsOnProvince(const CProvince&) const { return false; }
    virtual bool StrikesShipsInPort() const { return false; }
    // Whether the order supplies the unit's order information itself.
    virtual bool HasInfoText() const { return false; }
    virtual std::string GetInfoText() const { return std::string(); }
    // The engagement setting of naval orders: 0, 1 or 2.
    virtual int GetPatrolEngagement() const { return 0; }
    // The unit that the target identity names; null when it names none.
    virtual CUnit* GetTargetUnit() const;

    // The rebase orders always; otherwise a fleet or air unit with a base
    // must reach the province from it within its range.
    bool IsInRangeOfBase(const CUnit& unit, int provinceId) const;

    // The members.
    CUnit* GetUnit() const { return m_Unit; }
    CProvince* GetTargetProvince() const { return m_Target; }
    const CID& GetTargetId() const { return m_TargetId; }
    void SetTargetId(const CID& id) { m_TargetId = id; }
    bool IsReturningToBase() const { return m_ReturnToBase; }
    void SetReturnToBase(bool value) { m_ReturnToBase = value; }
    int GetPriority() const { return m_Priority; }
    void SetPriority(int priority) { m_Priority = priority; }
    void SetStance(int stance) { m_Stance = stance; }
    CFixedPoint GetStop() const { return m_Stop; }
    void SetStop(CFixedPoint stop) { m_Stop = stop; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    void SetDates(const COrvDate& start, const COrvDate& end);
    int GetTime() const { return m_Time; }
    void SetTime(int time) { m_Time = time; }

protected:
    COrder(CUnit* unit, CProvince* target);
    void SetTargetProvince(CProvince* target) { m_Target = target; }
    // Marks the order refused and reports the value as malformed.
    void Refuse(CReader& reader);

private:
    // Reads an integer of 0 to 2, refusing any other.
    void ReadSetting(CReader& reader, int& value);

    CUnit* m_Unit;
    CProvince* m_Target;
    CID m_TargetId;
    bool m_ReturnToBase = false;
    int m_Priority = 0;
    int m_Stance = STANCE_DEFENSIVE;
    CFixedPoint m_Stop = CFixedPoint::FromRaw(-1000);
    COrvDate m_StartDate = DEFAULT_DATE;
    COrvDate m_EndDate = DEFAULT_DATE;
    int m_Time = TIME_DAY_AND_NIGHT;
    bool m_Refused = false;
};

// The order of a unit that has none: type "none", never saved, never ending.
// An air unit away from its base flies home under it.
class CNullOrder final : public COrder
{
public:
    explicit CNullOrder(CUnit* unit) : COrder(unit, nullptr) {}
    bool IsValid() const override { return true; }
    void Start() override {}
    bool Execute() override;
    // The name, rendered once for the rest of the run.
    std::string GetStatusText() const override;
    int GetType() const override;
    bool IsAssigned() const override { return false; }
};
