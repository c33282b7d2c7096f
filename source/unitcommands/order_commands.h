#pragma once
// The unit commands that give a unit an order and flip its switches: a new
// order of any type with its stance, dates, time of day, break-off limit and
// extra air targets; may-be-reinforced, may-be-upgraded and prioritised; and
// the aggression switch and value. All are valid from the machine that
// controls the unit's owner or from the host, and only with every value
// within its range; none reserves identities or is kept for synchronisation.

#include "maths/fixed_point.h"
#include "net/command.h"
#include "orders/prepared_search.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"
#include "rules/date.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUnit;

class CSetOrderCommand : public TCommand<CSetOrderCommand, TOKEN_set_order, false>
{
public:
    CSetOrderCommand() = default;
    CSetOrderCommand(const CID& target, CUnit& unit, int which, int province, const COrvDate& startDate,
                     const COrvDate& deathDate);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;
    // A strategic redeployment and an air rebase search the path their
    // orders plan as they start ahead of the batch, as a move does
    // (CMoveCommand::PreparePath).
    bool PlansPath() const { return m_Which == TOKEN_strategic_redeployment || m_Which == TOKEN_rebase_air; }
    void PreparePath(std::uint64_t watch) const;

    void SetObjectives(std::vector<std::int32_t> objectives) { m_Objectives = std::move(objectives); }
    void SetStance(int stance) { m_Stance = stance; }
    void SetTime(int time) { m_Time = time; }
    void SetStop(CFixedPoint stop) { m_Stop = stop; }
    void SetOrderDates(const COrvDate& activation, const COrvDate& end)
    {
        m_ActivationDate = activation;
        m_EndDate = end;
    }
    const CRef<CUnit>& GetUnit() const { return m_Unit; }
    int GetWhich() const { return m_Which; }
    int GetProvince() const { return m_Province; }
    const std::vector<std::int32_t>& GetObjectives() const { return m_Objectives; }
    int GetStance() const { return m_Stance; }
    int GetTime() const { return m_Time; }
    CFixedPoint GetStop() const { return m_Stop; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetDeathDate() const { return m_DeathDate; }
    const COrvDate& GetActivationDate() const { return m_ActivationDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    const CID& GetTarget() const { return m_Target; }

private:
    // The type, the stance, the time, the break-off limit and the dates
    // each within its range.
    bool AreValuesInRange() const;
    // A target unit, when the identity names one, of the unit's own country.
    bool IsTargetAllowed(const CUnit& unit) const;

    mutable CRef<CUnit> m_Unit;
    int m_Which = 0;
    std::int32_t m_Province = 0;
    COrvDate m_StartDate = DEFAULT_DATE;
    COrvDate m_DeathDate = DEFAULT_DATE;
    COrvDate m_ActivationDate = DEFAULT_DATE;
    COrvDate m_EndDate = DEFAULT_DATE;
    CID m_Target;
    std::vector<std::int32_t> m_Objectives;
    int m_Stance = 1;
    int m_Time = 2;
    CFixedPoint m_Stop;
    // Shared by the copies: what PreparePath found, offered once.
    mutable std::shared_ptr<const CPreparedSearch> m_Prepared;
};

// The three switches share their form: the unit only.
template <class TDerived, int TOKEN>
class TToggleUnitCommand : public TCommand<TDerived, TOKEN, false>
{
public:
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    const CRef<CUnit>& GetUnit() const { return m_Unit; }

protected:
    TToggleUnitCommand() = default;
    explicit TToggleUnitCommand(CUnit& unit);

    mutable CRef<CUnit> m_Unit;
};

class CToggleReinforceCommand : public TToggleUnitCommand<CToggleReinforceCommand, TOKEN_toggle_reinforce>
{
public:
    CToggleReinforceCommand() = default;
    explicit CToggleReinforceCommand(CUnit& unit);
    void Execute() override;
};

class CToggleUpgradeCommand : public TToggleUnitCommand<CToggleUpgradeCommand, TOKEN_toggle_upgrade>
{
public:
    CToggleUpgradeCommand() = default;
    explicit CToggleUpgradeCommand(CUnit& unit);
    void Execute() override;
};

class CTogglePrioritizeCommand : public TToggleUnitCommand<CTogglePrioritizeCommand, TOKEN_toggle_prioritize>
{
public:
    CTogglePrioritizeCommand() = default;
    explicit CTogglePrioritizeCommand(CUnit& unit);
    void Execute() override;
};

// Sets the aggression switch to the value it carries (it does not flip it).
class CToggleUnitAggressionCommand
    : public TToggleUnitCommand<CToggleUnitAggressionCommand, TOKEN_toggle_unit_aggression_command>
{
public:
    CToggleUnitAggressionCommand() = default;
    CToggleUnitAggressionCommand(CUnit& unit, bool active);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;
    bool IsActive() const { return m_Active; }

private:
    bool m_Active = false;
};

class CSetUnitAggressionCommand
    : public TToggleUnitCommand<CSetUnitAggressionCommand, TOKEN_set_unit_aggression_command>
{
public:
    CSetUnitAggressionCommand() = default;
    CSetUnitAggressionCommand(CUnit& unit, CFixedPoint value);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The unit's rule, and a value from -1.000 to 1.000.
    bool IsValid() const override;
    void Execute() override;
    CFixedPoint GetValue() const { return m_Value; }

private:
    CFixedPoint m_Value;
};
