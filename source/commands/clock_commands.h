#pragma once
// The commands that carry the game clock and its controls: the hourly tick,
// the two speed changes, the pause, the ping by which the time keeper watches
// for machines that fall behind, and the seed of the random generator.

#include "gamestate/step_watch.h"
#include "net/command.h"
#include "persistence/keywords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A state hash with its hour as a command member: checksum = { hour, upper
// and lower 32 bits of the hash }, nothing for no hash. A list of another
// length reads as no hash and is reported.
void WriteHourHashMember(CWriter& writer, const std::optional<SHourHash>& hash);
void ReadHourHashMember(CReader& reader, std::optional<SHourHash>& hash);

class CHourlyTickCommand : public TCommand<CHourlyTickCommand, TOKEN_daily_tick, false>
{
public:
    CHourlyTickCommand() = default;
    // A copy of the game state's checksum list when the tick was made.
    // hash: the keeper's latest state hash, with its hour.
    explicit CHourlyTickCommand(std::vector<int> checksums, std::optional<SHourHash> hash = std::nullopt);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;
    const std::vector<int>& GetChecksums() const { return m_Checksums; }
    const std::optional<SHourHash>& GetHourHash() const { return m_Hash; }

private:
    std::vector<int> m_Checksums;
    std::optional<SHourHash> m_Hash;
};

class CIncreaseGameSpeedCommand : public TCommand<CIncreaseGameSpeedCommand, TOKEN_increase_game_speed, false>
{
public:
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;
};

class CDecreaseGameSpeedCommand : public TCommand<CDecreaseGameSpeedCommand, TOKEN_decrease_game_speed, false>
{
public:
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;
};

class CPauseGame : public TCommand<CPauseGame, TOKEN_pausegame, true>
{
public:
    CPauseGame() = default;
    // option: a message paused the game, which is left alone when paused
    // already. forced: the keeper of time's pause (a machine lags), which
    // wins over the players' pauses.
    CPauseGame(std::string playerName, bool option, bool forced = false);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The host, or the machine of the named player.
    bool IsValid() const override;
    void Execute() override;

private:
    std::string m_PlayerName;
    bool m_Value = false;
    bool m_Option = false;
};

class CClientPingCommand : public TCommand<CClientPingCommand, TOKEN_client_ping, false>
{
public:
    // Days a machine may fall behind before the time keeper slows the game
    // down, and before it pauses it.
    static constexpr int SLOW_DOWN_LAG_DAYS = 5;
    static constexpr int PAUSE_LAG_DAYS = 10;

    CClientPingCommand();
    // date: the game date in hours.
    // hash: the maker's latest state hash, with its hour.
    CClientPingCommand(std::int32_t date, int playerId, std::optional<SHourHash> hash = std::nullopt);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A set date of the game's calendar (after the unset 1.1.1, up to
    // 9999.1.1), from the player's own machine or the host. A date that did
    // not read leaves the unset one.
    bool IsValid() const override;
    void Execute() override;

    // Forgets the days on which the lag was last handled (a new process, tests).
    static void ResetLagDays();

    std::int32_t GetDate() const { return m_Date; }
    const std::optional<SHourHash>& GetHourHash() const { return m_Hash; }

private:
    std::int32_t m_Date;
    int m_PlayerId = -1;
    std::optional<SHourHash> m_Hash;
};

class CSetRandomSeed : public TCommand<CSetRandomSeed, TOKEN_setrandom, true>
{
public:
    CSetRandomSeed() = default;
    CSetRandomSeed(std::int32_t seed, std::int32_t count);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;

private:
    std::int32_t m_Seed = 0;
    std::int32_t m_Count = 0;
};
