// The set-order command and the unit switch commands.

#include "unitcommands/order_commands.h"

#include "commands/command_members.h"
#include "map/map.h"
#include "orders/air_order.h"
#include "orders/order.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "units/unit.h"

#include <memory>

namespace
{
void ReadIntMember(CReader& reader, int& value)
{
    // A bad number is only reported; ReadMember still treats the key as handled and reading goes
    // on.
    if (!reader.ReadInt(value))
        reader.ReportMalformed();
}

COrvDate ReadDate(CReader& reader)
{
    // No range is checked here. Dates outside the calendar are read in and then refused by
    // AreValuesInRange.
    COrvDate date = DEFAULT_DATE;
    date.FromString(reader.ReadString());
    return date;
}

// The stances an order takes, and one past them that leaves the order's own
// break-off limit in place.
constexpr int LOWEST_STANCE = COrder::STANCE_AGGRESSIVE;
// The extra value passes the range check, but Execute picks no limit from it, so the order keeps
// its own unless a stop above 0 is given.
constexpr int HIGHEST_STANCE = COrder::STANCE_PASSIVE + 1;
// A break-off limit is a share of full organisation; at 0 or below the
// stance picks it.
constexpr CFixedPoint LOWEST_STOP = CFixedPoint::FromRaw(-1000);
// Limits are in raw units, where 1000 is full organisation; 250 would be a quarter of it.
constexpr CFixedPoint HIGHEST_STOP = CFixedPoint::FromRaw(1000);
// An aggression value runs from fully cautious to fully aggressive.
constexpr CFixedPoint LOWEST_AGGRESSION = CFixedPoint::FromRaw(-1000);
constexpr CFixedPoint HIGHEST_AGGRESSION = CFixedPoint::FromRaw(1000);

// Both ends belong to the range, here and in the fixed-point overload.
bool IsInRange(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

bool IsInRange(CFixedPoint value, CFixedPoint lowest, CFixedPoint highest)
{
    return value.GetRaw() >= lowest.GetRaw() && value.GetRaw() <= highest.GetRaw();
}

// The unset date 1.1.1 up to the end of the game's calendar.
bool IsCalendarDate(const COrvDate& date)
{
    // The unset date has to pass, since a command may leave some of its dates unset.
    return date >= DEFAULT_DATE && date <= FAR_FUTURE_DATE;
}

// The type is a keyword of the table; one that names no order moves only the
// unit's dates.
bool IsKeyword(int which)
{
    // The lower bound is excluded and the upper one included. The 0 that ReadMember stores for an
    // unknown type falls outside, which is how IsValid comes to refuse it.
    return which > TOKEN_UNSIGNED && which <= TOKEN_LAST_STATIC_KEYWORD;
}

std::size_t GetMapProvinceCount()
{
    // With no map the count is 0, so IsValid refuses a command that lists any objective.
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvinces().size() : 0;
}
} // namespace

// The stop starts below zero, meaning "not given", so Execute takes the limit from the stance
// unless a positive stop is set later.
CSetOrderCommand::CSetOrderCommand(const CID& target, CUnit& unit, int which, int province,
                                   const COrvDate& startDate, const COrvDate& deathDate)
    : m_Unit(&unit), m_Which(which), m_Province(province), m_StartDate(startDate), m_DeathDate(deathDate),
      m_Target(target), m_Stop(CFixedPoint::FromRaw(-1000))
{
}

void CSetOrderCommand::WriteMembers(CWriter& writer) const
{
    WriteUnitMember(writer, m_Unit);
    writer.WriteInt(TOKEN_province, m_Province);
    writer.WriteNewline();
    // A command without an order has no token to write.
    if (IsKeyword(m_Which))
    {
        writer.WriteTokenMember(TOKEN_which, m_Which);
        writer.WriteNewline();
    }
    writer.WriteStringMember(TOKEN_start_date, m_StartDate.ToString());
    writer.WriteStringMember(TOKEN_death_date, m_DeathDate.ToString());
    writer.WriteMemberName(TOKEN_target);
    writer.WriteId(m_Target);
    writer.WriteInt(TOKEN_stance, m_Stance);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_time, m_Time);
    writer.WriteNewline();
    writer.WriteStringMember(TOKEN_activation_date, m_ActivationDate.ToString());
    writer.WriteStringMember(TOKEN_end_date, m_EndDate.ToString());
    // Each objective gets a key of its own, and ReadMember appends one entry per key, so the list
    // comes back in the same order. An empty list writes nothing.
    for (const std::int32_t objective : m_Objectives)
    {
        writer.WriteInt(TOKEN_objectives, objective);
        writer.WriteNewline();
    }
    // A stop of 0 or below means that the stance decides, so it is left out rather than written.
    if (m_Stop.GetRaw() > 0)
    {
        writer.WriteFixedPoint(m_Stop, TOKEN_stop);
        writer.WriteNewline();
    }
    CCommand::WriteMembers(writer);
}

bool CSetOrderCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:            ReadUnitMember(reader, m_Unit); return true;
    case TOKEN_province:        m_Province = ReadDecimalMember(reader); return true;
    case TOKEN_which:
        // Only a keyword names an order; anything else leaves the command
        // without one, which IsValid refuses.
        m_Which = IsKeyword(reader.GetValueType()) ? reader.GetValueType() : 0;
        if (m_Which == 0)
            reader.ReportMalformed(reader.GetValueText());
        reader.SkipValue();
        return true;
    case TOKEN_start_date:      m_StartDate = ReadDate(reader); return true;
    case TOKEN_death_date:      m_DeathDate = ReadDate(reader); return true;
    case TOKEN_activation_date: m_ActivationDate = ReadDate(reader); return true;
    case TOKEN_end_date:        m_EndDate = ReadDate(reader); return true;
    case TOKEN_target:          reader.ReadId(m_Target); return true;
    case TOKEN_stance:          ReadIntMember(reader, m_Stance); return true;
    case TOKEN_time:            ReadIntMember(reader, m_Time); return true;
    case TOKEN_objectives:
    {
        // The number is read into a local first, so a malformed entry is reported and adds nothing
        // to the list. Repeated ids are kept.
        int objective = 0;
        if (reader.ReadInt(objective))
            m_Objectives.push_back(objective);
        else
            reader.ReportMalformed();
        return true;
    }
    case TOKEN_stop:
        if (!reader.ReadFixedPoint(m_Stop))
            reader.ReportMalformed();
        return true;
    default:                    return CCommand::ReadMember(reader, token);
    }
}

bool CSetOrderCommand::AreValuesInRange() const
{
    // These tests look only at the command's own values and need neither the unit nor the map.
    // Execute relies on the stance range when it picks a limit.
    return IsKeyword(m_Which) && IsInRange(m_Stance, LOWEST_STANCE, HIGHEST_STANCE) &&
           IsInRange(m_Time, COrder::TIME_DAY, COrder::TIME_DAY_AND_NIGHT) &&
           IsInRange(m_Stop, LOWEST_STOP, HIGHEST_STOP) && IsCalendarDate(m_StartDate) &&
           IsCalendarDate(m_DeathDate) && IsCalendarDate(m_ActivationDate) && IsCalendarDate(m_EndDate);
}

bool CSetOrderCommand::IsTargetAllowed(const CUnit& unit) const
{
    // Having no target is allowed, since not all orders need one; a target that is found must
    // share the unit's owner, whatever the order type. A join, which does need a target, is
    // checked further in IsValid.
    const CUnit* target = FindObjectById(m_Target);
    return target == nullptr || target->GetOwner() == unit.GetOwner();
}

bool CSetOrderCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr || m_Province == 0 || !SenderControls(*this, *unit))
        return false;
    if (!AreValuesInRange() || !IsTargetAllowed(*unit))
        return false;
    // Negative ids are refused without a lookup: unlike a move, an order has no special value for
    // a withdrawal. Units other than land units must also have a home.
    const CProvince* province = m_Province > 0 ? CUnit::FindProvince(m_Province) : nullptr;
    if (province == nullptr || (!unit->IsLand() && !COrder::HasHome(*unit)))
        return false;
    // Repeated objectives are not filtered out, so this cap is what bounds the list: on a map of 3
    // provinces, a list of 4 is refused even if each id exists.
    if (m_Objectives.size() > GetMapProvinceCount())
        return false;
    // One bad objective refuses the whole command. Execute depends on this, as it passes the
    // looked-up provinces on without testing them for null.
    for (const std::int32_t objective : m_Objectives)
        if (objective <= 0 || CUnit::FindProvince(objective) == nullptr)
            return false;
    // The air missions fly from a base and the naval orders sail: each needs
    // its kind of unit.
    if ((COrder::IsAirOrderType(m_Which) && !unit->IsAir()) || (COrder::IsNavalOrderType(m_Which) && !unit->IsNaval()))
        return false;
    // A join merges into an air unit of the same owner, never into itself.
    if (m_Which == TOKEN_join_air)
    {
        // IsTargetAllowed lets a missing target pass, so the lookup is repeated here, where a
        // missing one must be refused.
        const CUnit* target = FindObjectById(m_Target);
        if (target == nullptr || target == unit || !target->IsAir() || target->GetOwner() != unit->GetOwner())
            return false;
    }
    return true;
}

void CSetOrderCommand::Execute()
{
    // The session runs a command only where its IsValid has just held.
    if (m_Unit.Get() == nullptr)
        return;
    CUnit& unit = *m_Unit.Get();
    // The dates are set before the order is created, so that a keyword which names no order still
    // changes them and then leaves the unit's present order in place.
    unit.SetOrderDates(m_StartDate, m_DeathDate);
    std::unique_ptr<COrder> order = COrder::Create(m_Which, &unit, CUnit::FindProvince(m_Province));
    if (order == nullptr)
        return;
    order->SetTargetId(m_Target);
    // Objectives are used by air orders alone; for other types the list is ignored. The check is
    // also what makes the static cast below valid.
    if (order->IsAirOrder())
    {
        auto& mission = static_cast<CAirOrder&>(*order);
        for (const std::int32_t objective : m_Objectives)
            mission.AddTargetProvince(CUnit::FindProvince(objective));
    }
    order->SetStance(m_Stance);
    order->SetDates(m_ActivationDate, m_EndDate);
    order->SetTime(m_Time);
    // The search is moved out of the command, so it serves one execution at most. It may be null
    // when nothing was prepared.
    const std::shared_ptr<const CPreparedSearch> ahead = std::move(m_Prepared);
    // The offer is a local that lives to the end of Execute, so it still stands when the unit
    // takes the order in the last step.
    const CPreparedSearchOffer offer(ahead.get());
    // A given stop wins over the stance: raw 250 is used as it is, even for a passive order. With
    // raw -1000 a passive order takes the passive limit, and a stance one past passive sets none.
    if (m_Stop.GetRaw() > 0)
        order->SetStop(m_Stop);
    else if (m_Stance >= COrder::STANCE_AGGRESSIVE && m_Stance <= COrder::STANCE_PASSIVE)
    {
        // The stance is used directly as the index, so the entries must stay in the order of the
        // stance values, and a new stance needs an entry here.
        const EMilitaryDefine limits[] = {EMilitaryDefine::AGGRESSIVE_ORGANISATION_LIMIT,
                                          EMilitaryDefine::DEFENSIVE_ORGANISATION_LIMIT,
                                          EMilitaryDefine::PASSIVE_ORGANISATION_LIMIT};
        order->SetStop(CDefines::GetInstance().Get(limits[m_Stance]));
    }
    // The order is handed over last, with its target, dates, stance and stop already filled in.
    // The unit owns it from here on, and the local pointer is empty.
    unit.SetOrder(std::move(order));
}

void CSetOrderCommand::PreparePath(std::uint64_t watch) const
{
    // Any earlier result is dropped first, so the returns below leave the command with no search
    // instead of an outdated one.
    m_Prepared.reset();
    const CUnit* unit = m_Unit.Get();
    const CProvince* target = CUnit::FindProvince(m_Province);
    // Only commands that plan a path are searched ahead. The unit and its location are tested too,
    // because this runs ahead of Execute and both are dereferenced below.
    if (!PlansPath() || unit == nullptr || unit->GetLocation() == nullptr || target == nullptr)
        return;
    // A rebase flies by the plain search, and only a unit on no path and in
    // no battle sets out.
    const bool rebase = m_Which == TOKEN_rebase_air;
    if (rebase && (unit->HasPath() || unit->IsInCombat()))
        return;
    // A redeployment whose unit is already on its way to the target keeps
    // its path and searches none; should an earlier command of the batch
    // change the path, the order searches as it starts.
    if (!rebase && unit->HasPath() && unit->GetPath().back() == target->GetProvinceID())
        return;
    // The finder has to match the kind of search the order makes for itself: plain for a rebase,
    // very safe for a redeployment.
    const CPreparedSearch::EFinder finder =
        rebase ? CPreparedSearch::EFinder::PLAIN : CPreparedSearch::EFinder::VERY_SAFE;
    // The search starts at the unit's own location even when it has a path, unlike a move, which
    // may start from the end of the path kept.
    m_Prepared = CPreparedSearch::Make(watch, finder, *unit, *unit->GetLocation(), *target);
}

template <class TDerived, int TOKEN>
TToggleUnitCommand<TDerived, TOKEN>::TToggleUnitCommand(CUnit& unit) : m_Unit(&unit)
{
}

template <class TDerived, int TOKEN>
void TToggleUnitCommand<TDerived, TOKEN>::WriteMembers(CWriter& writer) const
{
    WriteUnitMember(writer, m_Unit);
    CCommand::WriteMembers(writer);
}

template <class TDerived, int TOKEN>
bool TToggleUnitCommand<TDerived, TOKEN>::ReadMember(CReader& reader, int token)
{
    // Only the unit's key is handled here. Derived commands with a value of their own take that
    // key first and pass the rest on to this method, which in turn passes unknown keys to the
    // base.
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    ReadUnitMember(reader, m_Unit);
    return true;
}

template <class TDerived, int TOKEN>
bool TToggleUnitCommand<TDerived, TOKEN>::IsValid() const
{
    // This check is shared by all the switch commands; only the one that sets an aggression value
    // adds to it.
    const CUnit* unit = m_Unit.Get();
    return unit != nullptr && SenderControls(*this, *unit);
}

// The template's members are defined in this source file, so other files can link to them only
// through these instantiations. They must follow the definitions above, and a new command built on
// the template needs its own line here.
template class TToggleUnitCommand<CToggleReinforceCommand, TOKEN_toggle_reinforce>;
template class TToggleUnitCommand<CToggleUpgradeCommand, TOKEN_toggle_upgrade>;
template class TToggleUnitCommand<CTogglePrioritizeCommand, TOKEN_toggle_prioritize>;
template class TToggleUnitCommand<CToggleUnitAggressionCommand, TOKEN_toggle_unit_aggression_command>;
template class TToggleUnitCommand<CSetUnitAggressionCommand, TOKEN_set_unit_aggression_command>;

CToggleReinforceCommand::CToggleReinforceCommand(CUnit& unit) : TToggleUnitCommand(unit)
{
}

CToggleUpgradeCommand::CToggleUpgradeCommand(CUnit& unit) : TToggleUnitCommand(unit)
{
}

CTogglePrioritizeCommand::CTogglePrioritizeCommand(CUnit& unit) : TToggleUnitCommand(unit)
{
}

// Unlike the three switches above, this command carries the state it wants, so running it twice
// has the same effect as running it once.
CToggleUnitAggressionCommand::CToggleUnitAggressionCommand(CUnit& unit, bool active)
    : TToggleUnitCommand(unit), m_Active(active)
{
}

CSetUnitAggressionCommand::CSetUnitAggressionCommand(CUnit& unit, CFixedPoint value)
    : TToggleUnitCommand(unit), m_Value(value)
{
}

void CToggleReinforceCommand::Execute()
{
    // The new state is the opposite of what the unit has when the command runs, not when it was
    // made. Two of these in a row therefore cancel out.
    if (CUnit* unit = m_Unit.Get())
        unit->SetCanReinforce(!unit->CanReinforce());
}

void CToggleUpgradeCommand::Execute()
{
    if (CUnit* unit = m_Unit.Get())
        unit->SetCanUpgrade(!unit->CanUpgrade());
}

void CTogglePrioritizeCommand::Execute()
{
    if (CUnit* unit = m_Unit.Get())
        unit->SetPrioritised(!unit->IsPrioritised());
}

void CToggleUnitAggressionCommand::WriteMembers(CWriter& writer) const
{
    // The unit's key is written here directly instead of through the template's method, which
    // would also write the base keys; this way they stay last, after "active".
    WriteUnitMember(writer, m_Unit);
    writer.WriteBool(TOKEN_active, m_Active);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CToggleUnitAggressionCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_active)
        return TToggleUnitCommand::ReadMember(reader, token);
    reader.ReadBool(m_Active);
    return true;
}

void CToggleUnitAggressionCommand::Execute()
{
    // Only the switch changes. The unit's present aggression value is passed back in, so it is
    // kept while aggression is off.
    if (CUnit* unit = m_Unit.Get())
        unit->SetAggression(m_Active, unit->GetAggressionSetting());
}

void CSetUnitAggressionCommand::WriteMembers(CWriter& writer) const
{
    // As with the aggression switch, the unit and the value are written first and the base keys
    // once, at the end.
    WriteUnitMember(writer, m_Unit);
    writer.WriteFixedPoint(m_Value, TOKEN_value);
    writer.WriteNewline();
    CCommand::WriteMembers(writer);
}

bool CSetUnitAggressionCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_value)
        return TToggleUnitCommand::ReadMember(reader, token);
    // A malformed value is reported and the key still counts as handled.
    if (!reader.ReadFixedPoint(m_Value))
        reader.ReportMalformed();
    return true;
}

bool CSetUnitAggressionCommand::IsValid() const
{
    // The range is tested before the unit is looked up. Raw values from -1000 to 1000 pass, both
    // ends included, so 1001 is refused whoever sends it.
    return IsInRange(m_Value, LOWEST_AGGRESSION, HIGHEST_AGGRESSION) && TToggleUnitCommand::IsValid();
}

void CSetUnitAggressionCommand::Execute()
{
    // The counterpart of the switch: the value changes and the on or off state is passed back as
    // it was, so setting a value does not turn aggression on.
    if (CUnit* unit = m_Unit.Get())
        unit->SetAggression(unit->IsAggressionEnabled(), m_Value);
}
