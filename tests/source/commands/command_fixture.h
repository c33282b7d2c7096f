/*
 * Gives the command tests a small world that is built anew for each test, so that nothing a
 * command changes reaches the next one. Set-up installs the log, the prototypes, an empty game
 * state, a local session and the recording view, and tear-down takes them away in the order their
 * links need. A test normally makes a command and passes it to Run, then looks at the state, the
 * view's calls or the logged lines.
 */
#pragma once
// The world the game commands run in for their tests: the registered
// prototypes, a few countries, an empty game state, a local session as
// machine 1 and a view that records what the commands ask of it.

#include "bookmarks/bookmark.h"
#include "commands/clock_commands.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "source/rules/country_lookup_fixture.h"
#include "support/local_session.h"
#include "support/recording_logger.h"
#include "support/test_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Stands in for the game's screen and writes down each request as a short text, in order, so that
// a test can compare the whole list at once. It carries out none of them: a pause request does not
// set the paused flag, which the tests set themselves.
class CRecordingView : public CTestScreen
{
public:
    bool IsPaused() const override { return m_Paused; }
    void PauseWithText(bool forced, const std::string& playerName) override
    {
        m_Calls.push_back(std::string(forced ? "forced pause " : "pause ") + playerName);
    }
    void RequestLagPause() override { m_Calls.push_back("lag pause"); }
    void RequestLowerSpeed() override { m_Calls.push_back("lower speed"); }
    void StartGame() override { m_Calls.push_back("start"); }
    void ReopenLobby() override { m_Calls.push_back("reopen"); }
    void Autosave(bool start) override { m_Calls.push_back(start ? "autosave start" : "autosave end"); }
    void SelectBookmark(const CBookmark& bookmark) override { m_Bookmarks.push_back(bookmark); }

    bool m_Paused = false;
    std::vector<std::string> m_Calls;
    std::vector<CBookmark> m_Bookmarks;
};

class CommandFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Lines));
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        // Drops the state that an earlier test may have left, so State() starts from an empty one.
        CCurrentGameState::SetInstance(nullptr);
        // The lag days are kept in the command class and not in the game state, so a new state
        // does not clear them.
        CClientPingCommand::ResetLagDays();
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_View);
    }
    void TearDown() override
    {
        // The screen is withdrawn before the session it points to is destroyed.
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        CCurrentGameState::SetInstance(nullptr);
        ResetLogging();
    }

    CCurrentGameState& State() { return CCurrentGameState::GetInstance(); }
    static CCountryTag Tag(const char* letters) { return CCountryTag::FromText(letters); }
    // Counts the lines that contain the text, not how often it occurs: a line with two matches
    // counts once.
    int CountLogged(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const SLoggedLine& line) {
            return line.m_Text.find(text) != std::string::npos;
        }));
    }
    // Executes the command as machine sender would have it executed: checked first.
    static bool Run(CCommand& command, int sender = CCommand::HOST_MACHINE_ID)
    {
        // The sender has to be set before the check, since the validity of many commands depends
        // on it. A refused command is not executed, and the caller learns of it from the false
        // result.
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }

    CTestCountries m_Countries;
    std::vector<SLoggedLine> m_Lines;
    std::unique_ptr<CSession> m_Session;
    CRecordingView m_View;
};
