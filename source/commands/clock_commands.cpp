// The clock and speed commands.

#include "commands/clock_commands.h"

#include "commands/chat_buffer.h"
#include "commands/chat_command.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "gui/chat_message.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "text/localised_text.h"

#include <optional>
#include <utility>

namespace
{
// The hour and the two halves of the hash. The reader takes a list of exactly this length, so this
// number and the writer's list must change together.
constexpr std::size_t HOUR_HASH_ENTRIES = 3;
} // namespace

void WriteHourHashMember(CWriter& writer, const std::optional<SHourHash>& hash)
{
    // No hash means no key at all; the reader is then never called and its optional stays empty.
    if (!hash)
        return;
    // The list holds ints, so the 64-bit hash is split into its upper and lower 32 bits. A hash of
    // 0x00000001FFFFFFFF is written as 1 and -1.
    const std::vector<int> entries = {hash->m_Hour, static_cast<int>(static_cast<std::uint32_t>(hash->m_Hash >> 32)),
                                      static_cast<int>(static_cast<std::uint32_t>(hash->m_Hash))};
    WriteIntVector(writer, TOKEN_checksum, entries);
}

void ReadHourHashMember(CReader& reader, std::optional<SHourHash>& hash)
{
    std::vector<int> entries;
    ReadIntVector(reader, entries);
    // Cleared before the length is tested, so a list of the wrong length also removes a hash that
    // an earlier key gave.
    hash.reset();
    if (entries.size() != HOUR_HASH_ENTRIES)
    {
        LOG(LOG_CATEGORY_ERROR) << "A state hash of " << entries.size() << " entries instead of "
                                << HOUR_HASH_ENTRIES << " is passed over (" << reader.GetPath() << ", line "
                                << reader.GetLine() << ")" << std::endl;
        return;
    }
    // Each half goes through an unsigned 32-bit type before it is widened. Without that, a lower
    // half of -1 would extend its sign and fill the upper half with ones; with it, 1 and -1 give
    // 0x00000001FFFFFFFF again.
    hash = SHourHash{entries[0], static_cast<std::uint64_t>(static_cast<std::uint32_t>(entries[1])) << 32 |
                                     static_cast<std::uint32_t>(entries[2])};
}

CHourlyTickCommand::CHourlyTickCommand(std::vector<int> checksums, std::optional<SHourHash> hash)
    : m_Checksums(std::move(checksums)), m_Hash(hash)
{
}

void CHourlyTickCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteIntVector(writer, TOKEN_value, m_Checksums);
    WriteHourHashMember(writer, m_Hash);
}

bool CHourlyTickCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_value: ReadIntVector(reader, m_Checksums); return true;
    case TOKEN_checksum: ReadHourHashMember(reader, m_Hash); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CHourlyTickCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    // The hash is handed over before the hour advances, and also when the command carries none, so
    // the state is told of its absence.
    state.TakeKeepersHash(m_Hash);
    state.HourlyTick(m_Checksums);
}

void CIncreaseGameSpeedCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    // The step is relative to the speed at execution, so two such commands ask for two steps. No
    // range is applied here; the sum goes to SetSpeed as it is.
    state.SetSpeed(state.GetSpeed() + 1);
}

void CDecreaseGameSpeedCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    state.SetSpeed(state.GetSpeed() - 1);
}

// The arguments and members go by different names: forced is stored in m_Value and written as
// value, while option keeps its name. Option true with forced false is therefore written as value
// false, option true.
CPauseGame::CPauseGame(std::string playerName, bool option, bool forced)
    : m_PlayerName(std::move(playerName)), m_Value(forced), m_Option(option)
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
    // The host may send any name. Another sender must be a known player and give its own name,
    // since Execute passes the name on for the pause.
    if (IsSentByHost())
        return true;
    const CHumanPlayer& player = CCurrentGameState::GetInstance().FindHumanPlayer(GetSender());
    return !player.IsNull() && player.GetName() == m_PlayerName;
}

void CPauseGame::Execute()
{
    CPlayerScreen& view = CPlayerScreen::GetCurrent();
    // With the option set the command can only start a pause: on a screen that is already paused
    // it does nothing. Without it, the call below is made in either state.
    if (m_Option && view.IsPaused())
        return;
    view.PauseWithText(m_Value, m_PlayerName);
}

namespace
{
// The host days on which the lag was last handled; unset until a case is
// first reached, which only remembers its day.
std::optional<int> s_LastPauseDay;
// Kept apart from the pause day, so a pause on a day does not use up that day's slowing down.
std::optional<int> s_LastSlowDownDay;

int DayOf(std::int32_t hours)
{
    // The subtraction is done in 64 bits, so it cannot overflow for any 32-bit hour count. The
    // division drops the hour of the day, so all hours of one day give the same number.
    return static_cast<int>((static_cast<std::int64_t>(hours) - COrvDate::YEAR_ZERO_HOURS) / COrvDate::HOURS_PER_DAY);
}

// True when the case acts on this host day: not the first time it is
// reached, and not on the day it last acted.
bool TakeLagDay(std::optional<int>& lastDay, int hostDay)
{
    // Reached on days 10, 10, 11, 11 and 12, the case answers false, false, true, false and true:
    // day 10 is only remembered, and each later day acts once.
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

// To everyone, in the in-game chat, from the local player's country: the
// lagging player named with its country's tag.
void PostLagChatLine(const char* textKey, const CHumanPlayer& player)
{
    CSession* session = GetGameSession();
    CChatBuffer* buffer = CRef<CChatBuffer>::Resolve(CChatBuffer::INGAME_ID);
    if (session == nullptr || buffer == nullptr)
        return;
    // A player Ann of country ABC is named as "Ann (@ABC)".
    const std::string lagging = player.GetName() + " (@" + player.GetCountry().ToString() + ")";
    const std::string text = GetLocalisedTextWithParameter("PLAYER", textKey, lagging);
    const CHumanPlayer& local = CCurrentGameState::Get().GetLocalHumanPlayer();
    const CCountryTag& country = local.GetCountry();
    // CChatCommand::MakeDelivered replaces the name and country with those of the sending
    // machine's player. The name still matters, because a host's record with an empty user would
    // be left as a system notice.
    auto record = std::make_unique<CCountryChatMessage>(text, std::vector<std::string>(), local.GetName(), true,
                                                        country.GetIndex(), country.GetName());
    session->PostCommand(std::make_unique<CChatCommand>(std::move(record), *buffer));
}
} // namespace

CClientPingCommand::CClientPingCommand() : m_Date(COrvDate().GetHours())
{
}

CClientPingCommand::CClientPingCommand(std::int32_t date, int playerId, std::optional<SHourHash> hash)
    : m_Date(date), m_PlayerId(playerId), m_Hash(hash)
{
}

void CClientPingCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_date, m_Date);
    writer.WriteInt(TOKEN_machineid, m_PlayerId);
    WriteHourHashMember(writer, m_Hash);
}

bool CClientPingCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_date: reader.ReadInt(m_Date); return true;
    case TOKEN_machineid: reader.ReadInt(m_PlayerId); return true;
    case TOKEN_checksum: ReadHourHashMember(reader, m_Hash); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CClientPingCommand::IsValid() const
{
    const COrvDate date = COrvDate::FromHours(m_Date);
    // The hours come from the message, so the date must lie after the default date and no later
    // than the far future. A client may report only for its own player id, the host for any.
    return date > DEFAULT_DATE && date <= FAR_FUTURE_DATE && IsSentByHostOrPlayer(m_PlayerId);
}

void CClientPingCommand::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    // The hash is filed under the sender, not the player id in the message, and before the player
    // is looked up, so an unknown id does not lose it.
    state.TakePingHash(GetSender(), m_Hash);
    CHumanPlayer& player = state.FindHumanPlayer(m_PlayerId);
    if (player.IsNull())
        return;
    // Every machine that executes the ping records the date; what follows is only for the one with
    // authority over the session.
    player.SetLastReportedDate(COrvDate::FromHours(m_Date));

    CPlayerScreen& view = CPlayerScreen::GetCurrent();
    const CSession* session = GetGameSession();
    if (session == nullptr || !session->HasAuthority())
        return;
    const int hostDay = DayOf(state.GetDate().GetHours());
    // Whole days are compared, not hours: with the host on day 100, a report from any hour of day
    // 97 is a lag of 3.
    const int lag = hostDay - DayOf(m_Date);
    // The pause case comes first and ends the choice: a lag above both limits never slows the game
    // as well, even on a day when TakeLagDay refuses. PAUSE_LAG_DAYS must stay the larger limit,
    // or the second case could not be reached.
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
    // The two days are statics and outlive a game. If one were left set, the first lag of the next
    // game would be taken for a later one and acted on at once.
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

// A loaded game that is seeded with its own seed and count goes on as it was
// saved: its checksum list keeps the random state of the hour's start that
// the save holds, which the draws since may have left behind.
void CSetRandomSeed::Execute()
{
    CCurrentGameState& state = CCurrentGameState::GetInstance();
    // This must be worked out before the setters below, which overwrite the seed and count it
    // compares. All three conditions are needed: a loaded game given another seed or count is
    // treated like a new one.
    const bool ownState = state.IsLoadedGame() && GetRandomSeed() == m_Seed && GetRandomCount() == m_Count;
    SetRandomSeed(m_Seed);
    SetRandomCount(m_Count);
    // Runs after both the seed and the count are set, and before the checksums are synced, so that
    // the sync sees the restored random state.
    RestoreRandom();
    if (!ownState)
        state.SyncChecksumsWithRandom();
    // Every machine executes the command, so every machine's AI streams agree.
    state.SetAISeed(m_Seed);
}
