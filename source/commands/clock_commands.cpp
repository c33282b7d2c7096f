// The clock and speed commands.

#include "commands/clock_commands.h"

#include "application/orv_idler.h"
#include "gamestate/current_game_state.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <optional>
#include <utility>

CHourlyTickCommand::CHourlyTickCommand(std::vector<int> checksums) : m_Checksums(std::move(checksums))
{
}

void CHourlyTickCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteIntVector(writer, TOKEN_value, m_Checksums);
}

bool CHourlyTickCommand::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_value)
        return CCommand::ReadMember(reader, token);
    ReadIntVector(reader, m_Checksums);
    return true;
}

void CHourlyTickCommand::Execute()
{
    CCurrentGameState::GetInstance().HourlyTick(m_Checksums);
}

void CIncreaseGameSpeedCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    state.SetSpeed(state.GetSpeed() + 1);
}

void CDecreaseGameSpeedCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    state.SetSpeed(state.GetSpeed() - 1);
}

CPauseGame::CPauseGame(std::string playerName, bool option) : m_PlayerName(std::move(playerName)), m_Option(option)
{
}

void CPauseGame::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteStringMember(TOKEN_name, m_PlayerName);
    writer.WriteBool(TOKEN_value, m_Value);
    writer.WriteBool(TOKEN_option, m_Option);
}

bool CPauseGame::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_PlayerName); return true;
    case TOKEN_value: reader.ReadBool(m_Value); return true;
    case TOKEN_option: reader.ReadBool(m_Option); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CPauseGame::IsValid() const
{
    if (IsSentByHost())
        return true;
    const CHumanPlayer& player = CCurrentGameState::GetInstance().FindHumanPlayer(GetSender());
    return !player.IsNull() && player.GetName() == m_PlayerName;
}

void CPauseGame::Execute()
{
    COrvIdler& view = COrvIdler::GetCurrent();
    if (m_Option && view.IsPaused())
        return;
    view.RequestPause(m_Value, m_PlayerName);
}

namespace
{
// The host days on which the lag was last handled; unset until a case is
// first reached, which only remembers its day.
std::optional<int> s_LastPauseDay;
std::optional<int> s_LastSlowDownDay;

int DayOf(std::int32_t hours)
{
    return static_cast<int>((static_cast<std::int64_t>(hours) - COrvDate::YEAR_ZERO_HOURS) / COrvDate::HOURS_PER_DAY);
}

// True when the case acts on this host day: not the first time it is
// reached, and not on the day it last acted.
bool TakeLagDay(std::optional<int>& lastDay, int hostDay)
{
    if (!lastDay)
    {
        lastDay = hostDay;
        return false;
    }
    if (*lastDay == hostDay)
        return false;
    lastDay = hostDay;
    return true;
}

void PostLagChatLine(const char* textKey, const CHumanPlayer& player)
{
    LOG(LOG_CATEGORY_ERROR) << "The chat line " << textKey << " for " << player.GetName() << " (@"
                            << player.GetCountry().ToString()
                            << ") is not sent: the in-game chat's message command does not exist yet" << std::endl;
}
} // namespace

CClientPingCommand::CClientPingCommand() : m_Date(COrvDate().GetHours())
{
}

CClientPingCommand::CClientPingCommand(std::int32_t date, int playerId) : m_Date(date), m_PlayerId(playerId)
{
}

void CClientPingCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_date, m_Date);
    writer.WriteInt(TOKEN_machineid, m_PlayerId);
}

bool CClientPingCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_date: reader.ReadInt(m_Date); return true;
    case TOKEN_machineid: reader.ReadInt(m_PlayerId); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CClientPingCommand::IsValid() const
{
    const COrvDate date = COrvDate::FromHours(m_Date);
    return date > DEFAULT_DATE && date <= FAR_FUTURE_DATE && IsSentByHostOrPlayer(m_PlayerId);
}

void CClientPingCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    CHumanPlayer& player = state.FindHumanPlayer(m_PlayerId);
    if (player.IsNull())
        return;
    player.SetLastReportedDate(COrvDate::FromHours(m_Date));

    COrvIdler& view = COrvIdler::GetCurrent();
    const CSession* session = view.GetSession();
    if (session == nullptr || !session->HasAuthority())
        return;
    const int hostDay = DayOf(state.GetDate().GetHours());
    const int lag = hostDay - DayOf(m_Date);
    if (lag > PAUSE_LAG_DAYS)
    {
        if (!TakeLagDay(s_LastPauseDay, hostDay))
            return;
        view.RequestLagPause();
        PostLagChatLine("LAG_PAUSE", player);
    }
    else if (lag > SLOW_DOWN_LAG_DAYS)
    {
        if (!TakeLagDay(s_LastSlowDownDay, hostDay))
            return;
        view.RequestLowerSpeed();
        PostLagChatLine("LAG_DECREASE_SPEED", player);
    }
}

void CClientPingCommand::ResetLagDays()
{
    s_LastPauseDay.reset();
    s_LastSlowDownDay.reset();
}

CSetRandomSeed::CSetRandomSeed(std::int32_t seed, std::int32_t count) : m_Seed(seed), m_Count(count)
{
}

void CSetRandomSeed::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_seed, m_Seed);
    writer.WriteInt(TOKEN_count, m_Count);
}

bool CSetRandomSeed::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_seed: reader.ReadInt(m_Seed); return true;
    case TOKEN_count: reader.ReadInt(m_Count); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CSetRandomSeed::Execute()
{
    SetRandomSeed(m_Seed);
    SetRandomCount(m_Count);
    RestoreRandom();
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    state.SyncChecksumsWithRandom();
    // Every machine executes the command, so every machine's AI streams agree.
    state.SetAISeed(m_Seed);
}
