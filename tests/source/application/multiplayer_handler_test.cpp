// The multiplayer handler of a shell without a screen: players lost in the
// running game, a lost host and machines asking to join, with the commands
// that reach every machine and who posts them.

#include "application/hot_join_lobby.h"
#include "application/in_game_idler.h"
#include "application/multiplayer_handler.h"
#include "commands/chat_buffer.h"
#include "commands/chat_command.h"
#include "commands/player_commands.h"
#include "files/version.h"
#include "gamestate/human_player.h"
#include "persistence/keywords.h"
#include "source/commands/command_fixture.h"
#include "text/text_database.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/multiplayer_window_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int ANNA = 1;
constexpr int BERT = 2;
constexpr int CLEO = 3;
constexpr int EMIL = 5;

// Anna (Germany) hosts; Bert plays England, Cleo the Soviet Union; the game
// has started, so the shell keeps its multiplayer handler.
class MultiplayerHandlerTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        CTextDatabase::SetInstance(
            CTextDatabase::Build(BuildLocalisationTable(GetMultiplayerWindowTextRows()), CTextFormat::LANGUAGE_ENGLISH));
        AddPlayer("Anna", ANNA, "GER", false);
        AddPlayer("Bert", BERT, "ENG", false);
        AddPlayer("Cleo", CLEO, "SOV", false);
        m_Session->SetExecutedObserver([this](const CCommand& command) { Record(command); });
        MakeShell(*m_Session);
    }
    void TearDown() override
    {
        m_Shell.reset();
        m_Client.reset();
        CTextDatabase::SetInstance(nullptr);
        CommandFixture::TearDown();
    }
    void AddPlayer(const char* name, int id, const char* country, bool hotJoin)
    {
        CHumanPlayer player(name, id, hotJoin);
        player.SetCountry(Tag(country));
        State().AddHumanPlayer(player);
        m_Session->AddMachine(id);
    }
    void MakeShell(CSession& session)
    {
        m_Shell = std::make_unique<CInGameIdler>();
        m_Shell->SetSession(&session);
        m_Shell->SetMultiplayer(true);
        m_Shell->StartMultiplayerHandler();
        ASSERT_NE(Handler(), nullptr);
    }
    CMultiplayerHandler* Handler() const { return m_Shell->GetMultiplayerHandler(); }
    void Record(const CCommand& command)
    {
        m_Ran.push_back(command.GetType());
        if (const auto* chat = dynamic_cast<const CChatCommand*>(&command); chat != nullptr && chat->GetRecord())
            m_ChatLines.push_back(chat->GetRecord()->GetMessage());
    }
    // The machines leave the session at once, as the transport reports them.
    static void Lose(CSession& session, const std::vector<int>& machines)
    {
        for (const int machine : machines)
            session.RemoveMachine(machine);
        session.RaiseEvent(CSession::EVENT_MACHINES_LEFT);
    }
    void RunSession()
    {
        for (int i = 0; i < 3; ++i)
            m_Session->Update();
    }
    int Ran(int token) const { return static_cast<int>(std::count(m_Ran.begin(), m_Ran.end(), token)); }

    CChatBuffer m_Chat{CChatBuffer::INGAME_ID, nullptr};
    std::unique_ptr<CSession> m_Client;
    std::unique_ptr<CInGameIdler> m_Shell;
    std::vector<int> m_Ran;
    std::vector<std::string> m_ChatLines;
};
} // namespace

// Two players lost in one event: the host takes both countries from them,
// pauses once and tells everybody in one line naming both, the names run
// together. Their records stay with their countries, for a player who comes
// back under the name.
TEST_F(MultiplayerHandlerTest, TheHostPostsTheLossesOfOneEventOnce)
{
    Lose(*m_Session, {BERT, CLEO});
    RunSession();
    EXPECT_EQ(Ran(TOKEN_addplayer), 0);
    EXPECT_EQ(Ran(TOKEN_set_controller), 2);
    EXPECT_EQ(Ran(TOKEN_pausegame), 1);
    ASSERT_EQ(Ran(TOKEN_chatmessage), 1);
    EXPECT_NE(m_ChatLines[0].find("BertCleo"), std::string::npos) << m_ChatLines[0];
    EXPECT_EQ(State().FindHumanPlayer(BERT).GetCountry(), Tag("ENG"));
    EXPECT_EQ(State().FindHumanPlayer(CLEO).GetCountry(), Tag("SOV"));
    EXPECT_EQ(State().GetController(Tag("ENG").GetIndex()), CCurrentGameState::CONTROLLER_AI);
    EXPECT_EQ(State().GetController(Tag("SOV").GetIndex()), CCurrentGameState::CONTROLLER_AI);
    EXPECT_EQ(Handler()->GetHandedOverCountries(), (std::vector<CCountryTag>{Tag("ENG"), Tag("SOV")}));
}

// A machine without the session's authority hears the same loss and only
// remembers the countries for its window: it posts nothing.
TEST_F(MultiplayerHandlerTest, AClientPostsNothingForALoss)
{
    m_Client = std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                                          CSessionConfiguration::MODE_CLIENT, CSession::INITIAL_PORT,
                                          CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    ASSERT_FALSE(m_Client->HasAuthority());
    m_Client->AddMachine(BERT);
    MakeShell(*m_Client);
    const std::uint64_t before = m_Client->GetPostedCommandCount();
    Lose(*m_Client, {BERT});
    EXPECT_EQ(m_Client->GetPostedCommandCount(), before);
    EXPECT_EQ(Handler()->GetHandedOverCountries(), (std::vector<CCountryTag>{Tag("ENG")}));
    m_Shell.reset();
}

// A joiner still waiting holds no country and is the lobby's; one already
// seated is lost like anyone else, though the hot-join mark stays with him.
TEST_F(MultiplayerHandlerTest, OnlyAJoinerStillWaitingIsLeftToTheLobby)
{
    State().RemoveHumanPlayer(CLEO);
    CHumanPlayer seated("Cleo", CLEO, true);
    seated.SetCountry(Tag("SOV"));
    State().AddHumanPlayer(seated);
    State().AddHumanPlayer(CHumanPlayer("Emil", EMIL, true));
    m_Session->AddMachine(EMIL);

    Lose(*m_Session, {EMIL});
    RunSession();
    EXPECT_TRUE(m_Ran.empty()) << "the waiting joiner alone: nothing at all";

    Lose(*m_Session, {CLEO, EMIL});
    RunSession();
    EXPECT_EQ(Ran(TOKEN_set_controller), 1);
    ASSERT_EQ(m_ChatLines.size(), 1u);
    EXPECT_NE(m_ChatLines[0].find("Cleo"), std::string::npos);
    EXPECT_EQ(m_ChatLines[0].find("Emil"), std::string::npos);
    EXPECT_EQ(Handler()->GetHandedOverCountries(), (std::vector<CCountryTag>{Tag("SOV")}));
}

// "AI" gives the computer every country lost since its last press, and
// only once; continue with the game running posts nothing.
TEST_F(MultiplayerHandlerTest, TheComputerTakesTheCountriesOfEveryLossSinceTheLastPress)
{
    Lose(*m_Session, {BERT});
    RunSession();
    Lose(*m_Session, {CLEO});
    RunSession();
    // The test's countries have no computer players to take them: the
    // commands are counted as posted, not run.
    const std::uint64_t before = m_Session->GetPostedCommandCount();
    Handler()->OnHandToAI();
    Handler()->OnHandToAI();
    EXPECT_EQ(m_Session->GetPostedCommandCount(), before + 2);
    EXPECT_TRUE(Handler()->GetHandedOverCountries().empty());

    ASSERT_FALSE(m_Shell->IsPaused());
    Handler()->OnContinue();
    EXPECT_EQ(m_Session->GetPostedCommandCount(), before + 2);
}

// A lost player who came back before "AI" was pressed holds its country
// again: the computer takes only the others'.
TEST_F(MultiplayerHandlerTest, TheComputerLeavesACountryWhosePlayerCameBack)
{
    Lose(*m_Session, {BERT, CLEO});
    RunSession();
    ASSERT_EQ(Handler()->GetHandedOverCountries().size(), 2u);
    State().TurnOffAI(false, Tag("ENG"), Tag("ENG").GetIndex());
    const std::uint64_t before = m_Session->GetPostedCommandCount();
    Handler()->OnHandToAI();
    EXPECT_EQ(m_Session->GetPostedCommandCount(), before + 1);
}

// Nobody is left to order a pause when the host goes: this machine holds
// its game itself and posts nothing.
TEST_F(MultiplayerHandlerTest, ALostHostHoldsTheGameHere)
{
    const std::uint64_t before = m_Session->GetPostedCommandCount();
    m_Session->RaiseEvent(CSession::EVENT_HOST_LOST);
    EXPECT_TRUE(m_Shell->IsPaused());
    EXPECT_TRUE(m_Shell->IsForcedPause());
    EXPECT_EQ(m_Session->GetPostedCommandCount(), before);
}

// Requests are kept by machine: two of one name answer their own machines,
// an answered one leaves the list, a machine asking again waits in its first
// request, and the list has a bound.
TEST_F(MultiplayerHandlerTest, JoinRequestsAreAnsweredByMachine)
{
    Handler()->OnJoinRequest("Bert", 7);
    Handler()->OnJoinRequest("Bert", 8);
    Handler()->OnJoinRequest("Bert", 7);
    ASSERT_EQ(Handler()->GetPendingRequests().size(), 2u);

    Handler()->OnAcceptHotJoin(8);
    ASSERT_EQ(Handler()->GetPendingRequests().size(), 1u);
    EXPECT_EQ(Handler()->GetPendingRequests()[0].m_MachineId, 7);
    Handler()->OnDeclineHotJoin(7);
    EXPECT_TRUE(Handler()->GetPendingRequests().empty());
    EXPECT_FALSE(State().FindHumanPlayer(BERT).IsNull()) << "the seated Bert keeps his seat";
    Handler()->OnDeclineHotJoin(7);
    Handler()->OnAcceptHotJoin(7);

    for (int machine = 10; machine < 10 + static_cast<int>(CMultiplayerHandler::MAX_PENDING_REQUESTS) + 3; ++machine)
        Handler()->OnJoinRequest("Joiner", machine);
    EXPECT_EQ(Handler()->GetPendingRequests().size(), CMultiplayerHandler::MAX_PENDING_REQUESTS);

    // A name a peer chose reaches the dialog clean and within a name's length.
    Handler()->OnAcceptHotJoin(10);
    Handler()->OnJoinRequest("\xA7R" + std::string(2 * CAddPlayer::MAX_NAME_LENGTH, 'x'), 40);
    EXPECT_EQ(Handler()->GetPendingRequests().back().m_Name, std::string(CAddPlayer::MAX_NAME_LENGTH, 'x'));
}

// An accepted join pauses and reopens the lobby by commands, which every
// machine runs alike: the host's pause flag never parts from the others',
// and the session's lobby opens with the reopening.
TEST_F(MultiplayerHandlerTest, AnAcceptedJoinPausesAndReopensTheLobbyOnEveryMachine)
{
    for (const bool paused : {false, true})
    {
        SCOPED_TRACE(paused ? "paused" : "running");
        MakeShell(*m_Session);
        m_Session->SetLobbyOpen(false);
        if (paused)
            m_Shell->PauseWithText(false, "Anna");
        ASSERT_EQ(m_Shell->IsPaused(), paused);
        m_Ran.clear();
        m_View.m_Calls.clear();
        Handler()->OnJoinRequest("Dora", 9);
        Handler()->OnAcceptHotJoin(9);
        RunSession();
        // The commands run on the current screen, as on every machine; the
        // host's shell holds no pause of its own.
        EXPECT_EQ(m_Shell->IsPaused(), paused);
        EXPECT_EQ(Ran(TOKEN_pausegame), paused ? 0 : 1);
        EXPECT_EQ(std::count_if(m_View.m_Calls.begin(), m_View.m_Calls.end(),
                                [](const std::string& call) { return call.starts_with("pause "); }),
                  paused ? 0 : 1);
        EXPECT_EQ(Ran(TOKEN_reopen_lobby), 1);
        EXPECT_TRUE(m_Session->IsLobbyOpen());
    }
}

namespace
{
// A lobby that stands reopened: the host's next start has not run.
class CReopenedLobby : public IHotJoinLobby
{
public:
    void Update() override {}
    bool IsSessionLive() const override { return false; }
    bool HasStarted() const override { return false; }
};
} // namespace

// A request accepted while the lobby stands reopened for another joins that
// lobby: no second reopening.
TEST_F(MultiplayerHandlerTest, AJoinAcceptedInTheReopenedLobbyReopensNothing)
{
    m_Shell->SetHotJoinLobby(std::make_unique<CReopenedLobby>());
    m_Ran.clear();
    Handler()->OnJoinRequest("Dora", 9);
    Handler()->OnAcceptHotJoin(9);
    RunSession();
    EXPECT_EQ(Ran(TOKEN_reopen_lobby), 0);
    EXPECT_TRUE(Handler()->GetPendingRequests().empty());
}
