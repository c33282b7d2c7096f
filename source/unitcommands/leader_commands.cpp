// The leader commands.

#include "unitcommands/leader_commands.h"

#include "commands/command_members.h"
#include "country/country.h"
#include "gamestate/country_history.h"
#include "institutions/leader.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/game_state_access.h"
#include "unitcommands/unit_command_members.h"
#include "units/owned_units.h"
#include "units/order_of_battle_listener.h"
#include "units/unit.h"

#include <memory>

namespace
{
// Rank 1 is the highest and 4 the lowest: a promotion subtracts from the number.
constexpr int LEADER_MIN_RANK = 1;
constexpr int LEADER_MAX_RANK = 4;

bool IsRealCountry(const CCountryTag& tag)
{
    // Index 0 means no country, and a tag with another index may still have no country behind it,
    // so both are tested.
    return tag.GetIndex() != 0 && tag.GetCountry() != nullptr;
}

void WriteYesNo(CWriter& writer, int key, bool value)
{
    writer.WriteBool(key, value);
    writer.WriteNewline();
}
} // namespace

void CCreateLeaderCommand::STemplate::WriteMembers(CWriter& writer) const
{
    // Only type and rank travel with the command; the other traits of the new leader are fixed in
    // CCreateLeaderCommand::Execute.
    writer.WriteInt(TOKEN_type, m_Type);
    writer.WriteInt(TOKEN_rank, m_Rank);
}

bool CCreateLeaderCommand::STemplate::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_type: m_Type = ReadDecimalMember(reader); return true;
    case TOKEN_rank: m_Rank = ReadDecimalMember(reader); return true;
    default:
        // The other keys of a leader block say nothing the command uses.
        reader.SkipValue();
        return true;
    }
}

void CCreateLeaderCommand::SetTemplate(int type, int rank)
{
    m_Template.m_Type = type;
    m_Template.m_Rank = rank;
}

void CCreateLeaderCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteObjectMember(TOKEN_leader, m_Template);
}

bool CCreateLeaderCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_leader:
        // A value that is not a block is skipped whole, so reading goes on at the next key and the
        // template stays as it was.
        if (reader.IsValueBlock())
            reader.ReadBlock(m_Template);
        else
            reader.SkipValue();
        return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CCreateLeaderCommand::IsValid() const
{
    // The host alone may send this, so there is no test of whether the sender controls the
    // country. Both type and rank come from outside and are held to their ranges here, as Execute
    // uses them unchecked.
    return IsSentByHost() && IsRealCountry(m_Country) && m_Template.m_Type >= CLeader::TYPE_LAND &&
           m_Template.m_Type <= CLeader::TYPE_AIR && m_Template.m_Rank >= LEADER_MIN_RANK &&
           m_Template.m_Rank <= LEADER_MAX_RANK;
}

void CCreateLeaderCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    auto owned = std::make_unique<CLeader>();
    // The reference is taken while the pointer is still owned here. Ownership moves into the
    // history entry further down, but the object stays put and the reference goes on working.
    CLeader& leader = *owned;
    leader.AssignNewId();
    leader.SetCountry(m_Country);
    leader.SetType(m_Template.m_Type);
    leader.SetRank(m_Template.m_Rank);
    leader.SetSkill(1);
    leader.SetMaxSkill(5);
    leader.SetLoyalty(CFixedPoint(1));
    leader.SetName(GENERIC_NAME);
    leader.GetTracker();
    // The history entry keeps the leader, and saved games write it there.
    auto entry = std::make_unique<CLeaderChange>(*country, std::move(owned));
    entry->SetDate(GetCurrentGameDate());
    country->GetHistory().AddEntry(std::move(entry));
    // The country is handed the leader only after the entry owning it has joined the history, so
    // the entry must outlast the country's use of the leader.
    country->AddLeader(leader);
    country->UpdateRelationsAndLists();
    country->DailyPactAndStrategyCheck();
}

CAssignLeaderCommand::CAssignLeaderCommand(CUnit& unit, CLeader* leader, bool onlyFree, bool swap)
    : m_Unit(&unit), m_Leader(leader), m_OnlyFree(onlyFree), m_Swap(swap)
{
}

void CAssignLeaderCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    // A leader who does not resolve is left out, and a command without one means that the unit is
    // to lose its leader.
    if (m_Leader.Get() != nullptr)
        WriteIdMember(writer, TOKEN_leader, m_Leader.GetId());
    WriteIdMember(writer, TOKEN_unit, m_Unit.GetId());
    WriteYesNo(writer, TOKEN_value, m_OnlyFree);
    // The swap is written only when asked for; a reader that meets no such key keeps the value it
    // started with.
    if (m_Swap)
        WriteYesNo(writer, TOKEN_swap_leaders, true);
}

bool CAssignLeaderCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_leader: ReadRefMember(reader, m_Leader); return true;
    case TOKEN_unit:   ReadRefMember(reader, m_Unit); return true;
    case TOKEN_value:  m_OnlyFree = reader.ReadBool(); return true;
    case TOKEN_swap_leaders: m_Swap = reader.ReadBool(); return true;
    default:           return CCommand::ReadMember(reader, token);
    }
}

bool CAssignLeaderCommand::IsValid() const
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr || unit->GetOwner().GetIndex() == 0 || !SenderControls(*this, *unit))
        return false;
    const CLeader* leader = m_Leader.Get();
    // No leader is a valid order to clear the post, but there is then nobody to swap with, so the
    // two together are refused.
    if (leader == nullptr || !leader->IsValid())
        return !m_Swap;
    // The leader must serve the country that owns the unit, and the unit must accept him under the
    // same free-only choice that the command carries.
    if (leader->GetCountry() != unit->GetOwner() || !unit->CanAssignLeader(m_OnlyFree, *leader))
        return false;
    return !m_Swap || IsSwapValid(*unit, *leader);
}

// The swap's half: the unit's own leader may take the unit the new leader
// leaves, which the sender controls as well.
bool CAssignLeaderCommand::IsSwapValid(const CUnit& unit, const CLeader& leader) const
{
    const CLeader& former = unit.GetLeader();
    const CUnit* left = leader.GetUnit();
    // Four things can rule a swap out before the fitness test: the unit has no leader to give, the
    // new leader holds no unit, he already leads this one, or his unit belongs to another country.
    // The fitness test then runs the other way round, with the former leader against the unit
    // being left.
    return former.IsValid() && left != nullptr && left != &unit && left->GetOwner() == unit.GetOwner() &&
           SenderControls(*this, *left) && left->CanAssignLeader(m_OnlyFree, former);
}

void CAssignLeaderCommand::Execute()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    CLeader* found = m_Leader.Get();
    // The null leader stands in when none was named or found, so that clearing a post and filling
    // it take the same path below.
    CLeader& leader = found != nullptr ? *found : static_cast<CLeader&>(CNullLeader::GetInstance());
    CUnit* previous = leader.IsValid() ? leader.GetUnit() : nullptr;
    // The outgoing leader must be noted before SetLeader replaces him, or the swap would have
    // nobody to hand over.
    CLeader& former = unit->GetLeader();
    const bool swap = m_Swap && previous != nullptr && previous != unit && former.IsValid();
    // The leader is taken off his old unit first, so that he does not stand at the head of two.
    // Say X leads A and Y leads B: giving Y to A empties B, puts Y on A, and with the swap X then
    // goes to B. Without the swap B is left with the null leader.
    if (previous != nullptr && previous != unit)
        previous->SetLeader(CNullLeader::GetInstance(), false, false);
    unit->SetLeader(leader, true, true);
    if (swap)
        previous->SetLeader(former, true, true);
    GetOrderOfBattleListener().QueueUnitRefresh(*unit);
    // The old unit has changed too and needs its own refresh; when it is the same unit, the one
    // above is enough.
    if (previous != nullptr && previous != unit)
        GetOrderOfBattleListener().QueueUnitRefresh(*previous);
}

CPromoteLeaderCommand::CPromoteLeaderCommand(CLeader& leader, bool upper, int level)
    : m_Leader(&leader), m_Upper(upper), m_Level(level)
{
}

void CPromoteLeaderCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    if (m_Leader.Get() != nullptr)
        WriteIdMember(writer, TOKEN_leader, m_Leader.GetId());
    WriteYesNo(writer, TOKEN_upper, m_Upper);
    // A step of one is the ordinary case and is left out to keep the command short.
    if (m_Level != 1)
    {
        writer.WriteInt(TOKEN_level, m_Level);
        writer.WriteNewline();
    }
}

bool CPromoteLeaderCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_leader: ReadRefMember(reader, m_Leader); return true;
    case TOKEN_upper:  m_Upper = reader.ReadBool(); return true;
    case TOKEN_level:
        if (!reader.ReadInt(m_Level))
            reader.ReportMalformed();
        return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

int CPromoteLeaderCommand::GetNewRank(const CLeader& leader) const
{
    // Going up lowers the number. From rank 3, two steps up give 1, while two steps down give 5,
    // which IsValid refuses.
    return m_Upper ? leader.GetRank() - m_Level : leader.GetRank() + m_Level;
}

bool CPromoteLeaderCommand::IsValid() const
{
    const CLeader* leader = m_Leader.Get();
    if (leader == nullptr || !leader->IsValid() || leader->GetCountry().GetIndex() == 0 ||
        !SenderControls(*this, leader->GetCountry()))
        return false;
    // A step below 1 is refused because zero would change nothing and a negative one would turn a
    // promotion into a demotion.
    if (m_Level < 1 || m_Level > MAX_LEVEL)
        return false;
    const int rank = GetNewRank(*leader);
    return rank >= LEADER_MIN_RANK && rank <= LEADER_MAX_RANK;
}

void CPromoteLeaderCommand::Execute()
{
    CLeader* leader = m_Leader.Get();
    if (leader == nullptr || !leader->IsValid())
        return;
    leader->SetRank(GetNewRank(*leader));
    // The unit is fetched before the leader may be taken off it, so that it can still be refreshed
    // at the end. A land leader gives up his unit on any change of rank, up or down; leaders of
    // the other types keep theirs.
    CUnit* unit = leader->GetUnit();
    if (leader->GetType() == CLeader::TYPE_LAND && unit != nullptr)
        unit->SetLeader(CNullLeader::GetInstance(), false, false);
    if (unit != nullptr)
        GetOrderOfBattleListener().QueueUnitRefresh(*unit);
}

void CToggleAutoAssignLeadersCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
}

bool CToggleAutoAssignLeadersCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_country)
        return CCommand::ReadMember(reader, token);
    ReadCountryMember(reader, m_Country);
    return true;
}

bool CToggleAutoAssignLeadersCommand::IsValid() const
{
    return IsRealCountry(m_Country) && SenderControls(*this, m_Country);
}

void CToggleAutoAssignLeadersCommand::Execute()
{
    // The command carries no wanted state and only flips the present one, so running it twice
    // restores the old setting. FinishHeadquarters reads the same setting to decide whether a new
    // headquarters gets a leader by itself.
    if (CCountry* country = m_Country.GetCountry())
        country->FlipAutomation(AUTOMATION_ASSIGN_LEADERS);
}

void CRemoveAllLeadersCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
}

bool CRemoveAllLeadersCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_country)
        return CCommand::ReadMember(reader, token);
    ReadCountryMember(reader, m_Country);
    return true;
}

bool CRemoveAllLeadersCommand::IsValid() const
{
    return IsRealCountry(m_Country) && SenderControls(*this, m_Country);
}

void CRemoveAllLeadersCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr)
        return;
    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        if (!unit->GetExpeditionaryOwner().IsValid())
            unit->SetLeader(CNullLeader::GetInstance(), true, false);
}
