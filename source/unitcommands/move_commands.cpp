// The move and cancel-movement commands.

#include "unitcommands/move_commands.h"

#include "commands/command_members.h"
#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/search_inputs.h"
#include "orders/naval_patrol_orders.h"
#include "orders/order.h"
#include "orders/path_find.h"
#include "orders/prepared_search.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/unit.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string_view>


namespace
{
// key = yes and the newline, only when set.
void WriteFlag(CWriter& writer, int key, bool value)
{
    // A false flag leaves no key at all. Reading the command back still gives false, because the
    // members ReadFlag fills start out as false.
    if (!value)
        return;
    writer.WriteBool(key, true);
    writer.WriteNewline();
}

// True exactly for the keyword yes; any other value is false.
bool ReadFlag(CReader& reader)
{
    // Letter case is ignored, so "YES" and "Yes" count as set, while "true" or "1" read as false
    // without any report of malformed input.
    const std::string_view text = reader.GetValueText();
    // The casts to unsigned char matter because std::tolower is undefined for negative values,
    // which a plain char can hold.
    const bool yes = text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'y' &&
                     std::tolower(static_cast<unsigned char>(text[1])) == 'e' &&
                     std::tolower(static_cast<unsigned char>(text[2])) == 's';
    // The answer is worked out before the value is skipped, so the view is not used once the
    // reader has moved on.
    reader.SkipValue();
    return yes;
}

// The destination lists a sea crossing to itself that is open to the owner:
// a failed search there leaves no refusal record.
bool IsOpenSelfCrossing(const CProvince& destination, const CCountryTag& owner)
{
    // Without a template there are no adjacencies to look at, so the province counts as an
    // ordinary one and a failed search to it is recorded.
    const CProvinceTemplate* definition = destination.GetTemplate();
    if (definition == nullptr)
        return false;
    const auto& records = definition->GetAdjacencies();
    const bool self = std::any_of(records.begin(), records.end(), [&destination](const SAdjacency& record) {
        return record.m_Type == ADJACENCY_SEA && record.m_Neighbour == destination.GetProvinceID();
    });
    return self && !destination.IsCanalClosedFor(owner);
}
} // namespace

CMoveCommand::CMoveCommand(CUnit& unit, int province, bool clear, bool safe, bool avoid)
    : m_Unit(&unit), m_Province(province), m_Clear(clear), m_Safe(safe), m_Avoid(avoid)
{
    // Zero stands for a unit that is on no province. Execute does not use this record: the search
    // starts from where the unit is, or where its path ends, at the time it runs.
    m_Location = unit.GetLocation() != nullptr ? unit.GetLocation()->GetProvinceID() : 0;
}

void CMoveCommand::WriteMembers(CWriter& writer) const
{
    WriteUnitMember(writer, m_Unit);
    writer.WriteInt(TOKEN_province, m_Province);
    writer.WriteNewline();
    writer.WriteInt(TOKEN_location, m_Location);
    writer.WriteNewline();
    WriteFlag(writer, TOKEN_clear, m_Clear);
    WriteFlag(writer, TOKEN_safe, m_Safe);
    WriteFlag(writer, TOKEN_avoid, m_Avoid);
    CCommand::WriteMembers(writer);
}

bool CMoveCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_unit:     ReadUnitMember(reader, m_Unit); return true;
    case TOKEN_province: m_Province = ReadDecimalMember(reader); return true;
    case TOKEN_location:
        // A malformed number is reported but the key still counts as handled, so it is not passed
        // on to the base class.
        if (!reader.ReadInt(m_Location))
            reader.ReportMalformed();
        return true;
    case TOKEN_clear:    m_Clear = ReadFlag(reader); return true;
    case TOKEN_safe:     m_Safe = ReadFlag(reader); return true;
    case TOKEN_avoid:    m_Avoid = ReadFlag(reader); return true;
    default:             return CCommand::ReadMember(reader, token);
    }
}

bool CMoveCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    // Zero is the value of a command whose province was never set, so it is refused before any
    // lookup.
    if (unit == nullptr || m_Province == 0 || !SenderControls(*this, *unit))
        return false;
    // A withdrawal is accepted with no test of reachability, since its province is not known until
    // Execute chooses one.
    if (m_Province == WITHDRAW)
        return true;
    // Any other id must name a province of the map.
    const CProvince* destination = CUnit::FindProvince(m_Province);
    return destination != nullptr && destination->CanBeReachedBy(*unit, m_Safe, false);
}

CProvince* CMoveCommand::ChooseWithdrawal(CUnit& unit) const
{
    // A unit whose battle is in another province falls back simply by staying where it stands.
    // With no battle, or one in its own province, it needs a real target. Either branch can give
    // null, on which Execute does nothing.
    CProvince* battle = GetUnitOwners().GetFirstBattleProvince(unit);
    if (battle != nullptr && battle != unit.GetLocation())
        return unit.GetLocation();
    return unit.ChooseRebelMoveTarget();
}

bool CMoveCommand::NoteDisengagement(CUnit& unit, int destination) const
{
    // Units that are not naval, are out of combat or are already able to disengage give false
    // here, and Execute goes on to the path search.
    if (!unit.IsNaval() || !unit.IsInCombat() || unit.CanDisengage())
        return false;
    // The destination is replaced on each call, so the latest move wins, but a disengagement value
    // other than zero is left alone so that repeated moves do not set it back to 1.
    unit.SetPossibleRetreat(destination);
    if (unit.GetDisengage() == 0)
        unit.SetDisengage(1);
    return true;
}

const CProvince* CMoveCommand::GetSearchStart(const CUnit& unit) const
{
    // Without "clear" the new stretch is joined to the path kept: for a unit whose path ends at
    // province 40, a move to 55 is searched from 40, not from its present place. If the last id
    // finds no province, the unit's location is used, which may be null, so both callers test the
    // result.
    if (!m_Clear && unit.HasPath())
        if (const CProvince* last = CUnit::FindProvince(unit.GetPath().back()))
            return last;
    return unit.GetLocation();
}

CPreparedSearch::EFinder CMoveCommand::GetFinder() const
{
    using EFinder = CPreparedSearch::EFinder;
    // Avoid outranks safe: with both flags set the very safe finder is used.
    return m_Avoid ? EFinder::VERY_SAFE : m_Safe ? EFinder::SAFE : EFinder::PLAIN;
}

void CMoveCommand::PreparePath(std::uint64_t watch) const
{
    // Dropping the old result first means that no early return below can leave a search made for
    // an earlier state.
    m_Prepared.reset();
    const CUnit* unit = m_Unit.Get();
    // A withdrawal has no destination until Execute picks one, so there is nothing to search
    // ahead.
    if (unit == nullptr || m_Province == WITHDRAW)
        return;
    const CProvince* destination = CUnit::FindProvince(m_Province);
    const CProvince* start = GetSearchStart(*unit);
    if (destination != nullptr && start != nullptr)
        m_Prepared = CPreparedSearch::Make(watch, GetFinder(), *unit, *start, *destination);
}

void CMoveCommand::SearchAndSetPath(CUnit& unit, CProvince& destination) const
{
    const CProvince* start = GetSearchStart(unit);
    // The result is moved out of the mutable member, so running this object again finds none left.
    // The pointer may be null here, when nothing was prepared.
    const std::shared_ptr<const CPreparedSearch> ahead = std::move(m_Prepared);
    std::vector<int> path;
    if (start == nullptr || !CPreparedSearch::FindPath(ahead.get(), GetFinder(), unit, *start, destination, path))
    {
        // On failure the unit's path, dates and order are left as they were; at most the refusal
        // is recorded with the current date.
        if (!IsOpenSelfCrossing(destination, unit.GetOwner()))
            unit.SetUnreachable(destination.GetProvinceID(), GetUnitServices().GetDate());
        return;
    }
    // The flag passed here must agree with the start chosen by GetSearchStart: a cleared path
    // begins at the unit, an extended one where the old path ends.
    unit.SetPath(path, m_Clear);
    unit.SetOrderDates(DEFAULT_DATE, DEFAULT_DATE);
    unit.SetOrder(COrder::Create(TOKEN_none, &unit, nullptr));
}

void CMoveCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    CProvince* destination = nullptr;
    if (m_Province == WITHDRAW)
    {
        destination = ChooseWithdrawal(*unit);
        if (destination == nullptr)
            return;
        // The placeholder is replaced by the chosen id because NoteDisengagement below takes
        // m_Province and must be given a real province.
        m_Province = destination->GetProvinceID();
    }
    else
        destination = CUnit::FindProvince(m_Province);
    if (destination == nullptr)
        return;
    // A sortie takes the destination as its next waypoint and plans its
    // route itself; the unit's dates and order stay.
    if (unit->GetOrder().GetType() == TOKEN_sortie)
    {
        // This comes before the disengagement check, so a fleet on a sortie gets its waypoint even
        // in combat. Whether or not the cast succeeds, no path is set here.
        if (auto* sortie = dynamic_cast<CNavalSortieOrder*>(&unit->GetOrderForChange()))
            sortie->AddWaypoint(*destination);
        return;
    }
    if (NoteDisengagement(*unit, m_Province))
        return;
    SearchAndSetPath(*unit, *destination);
}

CCancelMovementCommand::CCancelMovementCommand(CUnit& unit) : m_Unit(&unit)
{
}

void CCancelMovementCommand::WriteMembers(CWriter& writer) const
{
    WriteUnitMember(writer, m_Unit);
    CCommand::WriteMembers(writer);
}

bool CCancelMovementCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_unit)
        return CCommand::ReadMember(reader, token);
    ReadUnitMember(reader, m_Unit);
    return true;
}

bool CCancelMovementCommand::IsValid() const
{
    // Only the unit and the sender's control over it are tested; a unit that is not moving may be
    // told to stop as well.
    const CUnit* unit = m_Unit.Get();
    return unit != nullptr && SenderControls(*this, *unit);
}

void CCancelMovementCommand::Execute()
{
    // A reference that finds no unit makes the command do nothing.
    if (CUnit* unit = m_Unit.Get())
        unit->CancelMovement(true);
}
