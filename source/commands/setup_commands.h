#pragma once
// The commands of the game setup and of the session around a game: the start,
// the scenario and date, the game-play options, the in-game lobby and the
// autosave. Every one but the autosave and the load report is kept for
// machines that join later; all of them but the load report come from the
// host only.

#include "bookmarks/bookmark.h"
#include "net/command.h"
#include "persistence/keywords.h"
#include "rules/date.h"

#include <cstdint>
#include <string>
#include <vector>

// The pattern of the setup commands without members: only the host sends them.
template <class TDerived, int TOKEN>
class THostSetupCommand : public TCommand<TDerived, TOKEN, true>
{
public:
    bool IsValid() const override { return this->GetSender() == CCommand::HOST_MACHINE_ID; }
};

class CStartGame : public THostSetupCommand<CStartGame, TOKEN_startgame>
{
public:
    void Execute() override;
};

class CLobbyStartGame : public THostSetupCommand<CLobbyStartGame, TOKEN_lobby_startgame>
{
public:
    void Execute() override;
};

// Runs without effect; kept so that a joining machine replays it too.
class CQuit : public THostSetupCommand<CQuit, TOKEN_quit>
{
};

class CSelectScenario : public THostSetupCommand<CSelectScenario, TOKEN_selectscenario>
{
public:
    CSelectScenario() = default;
    explicit CSelectScenario(std::string scenario);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A name that no scenario has selects nothing.
    void Execute() override;

private:
    std::string m_Scenario;
};

// Carries the start bookmark the host chose to every machine, as a block of
// its own; a machine that receives it localises the bookmark's texts itself.
class CSelectBookmark : public THostSetupCommand<CSelectBookmark, TOKEN_selectbookmark>
{
public:
    CSelectBookmark() = default;
    explicit CSelectBookmark(const CBookmark& bookmark);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // From the host only, and only a bookmark read without error, without a
    // refused folder and with no more countries than the country database has.
    bool IsValid() const override;
    void Execute() override;

    const CBookmark& GetBookmark() const { return m_Bookmark; }

private:
    CBookmark m_Bookmark;
    // The bookmark member held no block.
    bool m_BookmarkMalformed = false;
};

class CClearBookmark : public THostSetupCommand<CClearBookmark, TOKEN_clearbookmark>
{
public:
    void Execute() override;
};

class CResetGame : public THostSetupCommand<CResetGame, TOKEN_resetgame>
{
public:
    CResetGame() = default;
    explicit CResetGame(bool clear);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

private:
    bool m_Clear = false;
};

class CSetGamePlayOptions : public THostSetupCommand<CSetGamePlayOptions, TOKEN_setgameplayoptions>
{
public:
    CSetGamePlayOptions() = default;
    // Entry 0 the difficulty, entry 1 the arcade setting.
    explicit CSetGamePlayOptions(std::vector<int> options);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent by the host, with a difficulty of 0 to 4 and an arcade value of 0
    // or 1 where the list holds them.
    bool IsValid() const override;
    // An empty list changes nothing; one entry sets only the difficulty.
    void Execute() override;

private:
    std::vector<int> m_Options;
};

// Turns the game-wide free-diplomacy switch on or off.
class CSetFreeDiplomacy : public THostSetupCommand<CSetFreeDiplomacy, TOKEN_free_diplomacy>
{
public:
    CSetFreeDiplomacy() = default;
    explicit CSetFreeDiplomacy(bool on);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

private:
    bool m_On = false;
};

class CSetHistoryDate : public THostSetupCommand<CSetHistoryDate, TOKEN_sethistoricaldate>
{
public:
    CSetHistoryDate() = default;
    explicit CSetHistoryDate(const COrvDate& date);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void Execute() override;

private:
    COrvDate m_Date;
};

class CReopenLobby : public THostSetupCommand<CReopenLobby, TOKEN_reopen_lobby>
{
public:
    // Once on a machine without authority; every time on the time keeper.
    void Execute() override;
};

class CAutosave : public TCommand<CAutosave, TOKEN_doautosave, false>
{
public:
    CAutosave() = default;
    explicit CAutosave(bool start);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;

private:
    bool m_Start = false;
};

// A machine's report that it loaded the saved game chosen in the setup, or
// failed to, with the checksum of the bytes it loaded. Any machine reports
// for itself only (the sender is its player); a joining machine loads and
// reports its own, so reports are not kept.
class CSaveLoadedReport : public TCommand<CSaveLoadedReport, TOKEN_loadgame, false>
{
public:
    CSaveLoadedReport() = default;
    CSaveLoadedReport(bool loaded, std::int32_t checksum);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return GetSender() > 0; }
    void Execute() override;

    bool IsLoaded() const { return m_Loaded; }
    std::int32_t GetChecksum() const { return m_Checksum; }

private:
    bool m_Loaded = false;
    std::int32_t m_Checksum = 0;
};
