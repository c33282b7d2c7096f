// The game room as a running game's lobby on one machine that keeps time:
// who it waits for, what it tells, what the host's start, a kick and a
// lost player post, and the session's lobby it opens. The arrivals run as the commands that every machine
// executes.

#include "command_fixture.h"

#include "commands/game_room.h"
#include "commands/player_commands.h"
#include "gamestate/human_player.h"
#include "net/net_message.h"
#include "net/session.h"
#include "vfs/byte_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using CNotices = std::vector<std::string>;

class GameRoomLobbyTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        State().AddHumanPlayer(CHumanPlayer("Remote", REMOTE_ID, false));
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        m_Room = std::make_unique<CGameRoom>(*m_Session, "Local");
        m_Room->SetNoticeHook([this](const std::string& key) { m_Notices.push_back(key); });
    }
    void TearDown() override
    {
        m_Room.reset();
        CommandFixture::TearDown();
    }

    // The lobby opened and the own arrival run: only Remote is missing.
    void OpenWithOwnArrival()
    {
        m_Room->OpenLobby();
        m_Session->Update();
        m_Notices.clear();
    }
    void Connected(const std::string& name, int id, bool arrived)
    {
        CPlayerConnected command(name, id, arrived, CGameRoom::FIXED_ID);
        ASSERT_TRUE(Run(command, id));
    }

    static constexpr int REMOTE_ID = 7;
    std::unique_ptr<CGameRoom> m_Room;
    CNotices m_Notices;
};

TEST_F(GameRoomLobbyTest, TheHostWaitsForEveryPlayerThenItsStartRunsOnEveryMachine)
{
    m_Session->SetLobbyOpen(false);
    m_Room->OpenLobby();
    EXPECT_TRUE(m_Session->IsLobbyOpen()) << "a player who joins takes its country through the session's lobby";
    EXPECT_EQ(m_Notices, CNotices{"WAITING_FOR_PLAYERS"});
    EXPECT_EQ(m_Room->GetMissing().size(), 2u);
    m_Session->Update();
    EXPECT_EQ(m_Room->GetMissing(), std::vector<std::string>{"Remote"}) << "the host announced itself";
    EXPECT_FALSE(m_Room->CanStart());
    m_Room->Start();
    m_Session->Update();
    EXPECT_TRUE(m_View.m_Calls.empty()) << "no start while a player is missing";

    Connected("Remote", REMOTE_ID, true);
    EXPECT_EQ(m_Notices, (CNotices{"WAITING_FOR_PLAYERS", "ALL_PLAYERS_HERE"}));
    ASSERT_TRUE(m_Room->CanStart());
    EXPECT_FALSE(m_Room->IsDone()) << "the game runs only once the start has run";
    m_Room->Start();
    m_Session->Update();
    EXPECT_EQ(m_View.m_Calls, std::vector<std::string>{"start"});

    m_Room->SetDone();
    m_Room->Reenter();
    EXPECT_FALSE(m_Room->IsDone());
    EXPECT_EQ(m_Notices.back(), "WAITING_FOR_PLAYERS");
    EXPECT_EQ(m_Notices[m_Notices.size() - 2], "HOTJOIN_LOBBY_REENTER");
}

// A machine that asks while the host's start is on its way is not served
// into the running game, whose lobby the start closed: the host reopens the
// lobby for it on every machine.
TEST_F(GameRoomLobbyTest, AMachineAskingWhileTheStartIsOnItsWayWaitsForTheReopenedLobby)
{
    OpenWithOwnArrival();
    Connected("Remote", REMOTE_ID, true);
    m_Room->Start();
    m_Room->AddJoiningPlayer("Dora", 9);
    m_Session->Update();
    EXPECT_FALSE(m_Session->IsLobbyOpen());
    m_Room->SetDone();
    m_Room->ServeJoiningPlayers();
    EXPECT_EQ(m_Room->GetJoiningCount(), 1u);
    m_Session->Update();
    EXPECT_TRUE(m_Session->IsLobbyOpen());
    EXPECT_EQ(m_View.m_Calls, (std::vector<std::string>{"start", "reopen"}));
}

// A machine that asks again while its first request waits is one joiner.
TEST_F(GameRoomLobbyTest, AMachineAskingTwiceJoinsOnce)
{
    OpenWithOwnArrival();
    m_Room->AddJoiningPlayer("Remote", REMOTE_ID);
    m_Room->AddJoiningPlayer("Remote", REMOTE_ID);
    m_Room->AddJoiningPlayer("Remote", REMOTE_ID + 1);
    EXPECT_EQ(m_Room->GetJoiningCount(), 2u);
    EXPECT_EQ(m_Room->GetJoiningNames(), (std::vector<std::string>{"Remote", "Remote"}));
}

// A player who dropped out comes back on a machine of another id: the
// arrival, run alike on every machine, moves the player's record to it and
// gives the country back from the computer; a record that held the new id
// loses it; the player is its country's first again. Nobody takes the
// host's own record, and a room without its window moves records as the
// lobby does.
TEST_F(GameRoomLobbyTest, APlayerWhoComesBackTakesItsRecordAndCountryBack)
{
    constexpr int NEW_ID = 9;
    constexpr int HOST = CCommand::HOST_MACHINE_ID;
    constexpr int NO_ONE = CHumanPlayer::NO_PLAYER;
    const struct
    {
        const char* m_Name;
        bool m_OpenLobby;
        const char* m_Arriving;
        int m_ArrivingId;
        int m_RemoteId;
        int m_LocalId;
        int m_GhostId;
    } cases[] = {
        {"the missing player comes back", true, "Remote", NEW_ID, NEW_ID, HOST, NO_ONE},
        {"the windowless room moves it too", false, "Remote", NEW_ID, NEW_ID, HOST, NO_ONE},
        {"an arrival on the same machine moves nothing", true, "Remote", REMOTE_ID, REMOTE_ID, HOST, NEW_ID},
        {"the host's record stays the host's", true, "Local", NEW_ID, REMOTE_ID, HOST, NEW_ID},
        {"nor does a windowless room give it away", false, "Local", NEW_ID, REMOTE_ID, HOST, NEW_ID},
    };
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        ASSERT_EQ(m_Session->GetMachineId(), CCommand::HOST_MACHINE_ID);
        const CCountryTag england = Tag("ENG");
        State().FindHumanPlayer(REMOTE_ID).SetCountry(england);
        State().AddHumanPlayer(CHumanPlayer("Ghost", NEW_ID, false));
        State().SetController(england.GetIndex(), CCurrentGameState::CONTROLLER_AI);
        if (c.m_OpenLobby)
            OpenWithOwnArrival();
        Connected(c.m_Arriving, c.m_ArrivingId, true);
        const auto idOf = [this](const std::string& name) {
            for (const CHumanPlayer& player : State().GetHumanPlayers())
                if (player.GetName() == name)
                    return player.GetId();
            return -2;
        };
        EXPECT_EQ(idOf("Remote"), c.m_RemoteId) << c.m_Name;
        EXPECT_EQ(idOf("Local"), c.m_LocalId) << c.m_Name;
        EXPECT_EQ(idOf("Ghost"), c.m_GhostId) << c.m_Name;
        const bool moved = c.m_RemoteId == NEW_ID;
        EXPECT_EQ(State().GetController(england.GetIndex()),
                  moved ? CCurrentGameState::CONTROLLER_REMOTE_HUMAN : CCurrentGameState::CONTROLLER_AI)
            << c.m_Name;
        // The loss took the player's first place in its country; the
        // arrival gives it back.
        EXPECT_EQ(State().FindHumanPlayer(c.m_RemoteId).IsPrimaryLocal(), moved) << c.m_Name;
    }
}

// What the host sent a joining machine tells a game the host entered (an
// arrival ran in its room) from a setup; bytes that do not read tell none.
TEST_F(GameRoomLobbyTest, TheKeptCommandsTellAnEnteredGameFromASetup)
{
    const auto kept = [](std::vector<std::unique_ptr<CCommand>> commands) {
        return WriteKeptCommandList(commands);
    };
    std::vector<std::unique_ptr<CCommand>> setup;
    setup.push_back(std::make_unique<CAddPlayer>("Remote", REMOTE_ID, true, false));
    std::vector<std::unique_ptr<CCommand>> entered;
    entered.push_back(std::make_unique<CAddPlayer>("Remote", REMOTE_ID, true, false));
    entered.push_back(std::make_unique<CPlayerConnected>("Remote", REMOTE_ID, true, CGameRoom::FIXED_ID));
    const std::uint8_t garbage[] = {0xFF, 0x01, 0x7A};
    const struct
    {
        const char* m_Name;
        std::optional<CByteBuffer> m_Data;
        bool m_Entered;
    } cases[] = {
        {"nothing sent", std::nullopt, false},
        {"a setup's commands", kept(std::move(setup)), false},
        {"an arrival among them", kept(std::move(entered)), true},
        {"bytes that do not read", CByteBuffer(garbage, sizeof(garbage)), false},
    };
    for (const auto& c : cases)
    {
        CSession session(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                         CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0,
                         CVersion());
        if (c.m_Data)
            session.SetSynchronisationData(*c.m_Data);
        EXPECT_EQ(CGameRoom::HoldsEnteredGame(session), c.m_Entered) << c.m_Name;
    }
}

// A machine that joins a running game waits for itself and for the players
// whose machines are not in the game; those whose machines are count as
// here, and its own arrival completes the room.
TEST_F(GameRoomLobbyTest, AJoinedLobbyWaitsForThePlayersNotInTheGame)
{
    State().AddHumanPlayer(CHumanPlayer("Gone", REMOTE_ID + 1, false));
    m_Session->AddMachine(REMOTE_ID);
    m_Room->OpenJoinedLobby();
    std::vector<std::string> missing = m_Room->GetMissing();
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"Gone", "Local"}));
    EXPECT_EQ(m_Notices, CNotices{"CONNECTING"});
    Connected("Local", m_Session->GetMachineId(), true);
    Connected("Gone", REMOTE_ID + 1, true);
    EXPECT_TRUE(m_Room->GetMissing().empty());
    EXPECT_EQ(m_Notices.back(), "ALL_PLAYERS_HERE");
}

class GameRoomLobbyCases;

// Each case runs on a lobby whose own player has arrived, Remote missing.
struct SLobbyCase
{
    const char* m_Name;
    std::function<void(GameRoomLobbyCases&)> m_Step;
    CNotices m_Notices;
    std::vector<std::string> m_Missing;
};

class GameRoomLobbyCases : public GameRoomLobbyTest
{
public:
    void Arrive(const std::string& name, int id) { Connected(name, id, true); }
    void Leave(const std::string& name, int id) { Connected(name, id, false); }
    CGameRoom& Room() { return *m_Room; }
    CSession& Session() { return *m_Session; }
    void RunCase(const SLobbyCase& c)
    {
        OpenWithOwnArrival();
        c.m_Step(*this);
        EXPECT_EQ(m_Notices, c.m_Notices) << c.m_Name;
        EXPECT_EQ(m_Room->GetMissing(), c.m_Missing) << c.m_Name;
    }
};

TEST_F(GameRoomLobbyCases, ArrivalsDeparturesAndTheSessionsNotices)
{
    const std::vector<std::string> remote{"Remote"};
    const SLobbyCase cases[] = {
        {"a drop from a full room tells of the full room, then waits again",
         [](GameRoomLobbyCases& t) {
             t.Arrive("Remote", REMOTE_ID);
             t.Leave("Remote", REMOTE_ID);
         },
         {"ALL_PLAYERS_HERE", "ALL_PLAYERS_HERE"},
         remote},
        {"an arrival announced twice counts once",
         [](GameRoomLobbyCases& t) {
             t.Arrive("Remote", REMOTE_ID);
             t.Arrive("Remote", REMOTE_ID);
         },
         {"ALL_PLAYERS_HERE"},
         {}},
        {"a name that nobody waits for changes nothing",
         [](GameRoomLobbyCases& t) { t.Arrive("Stranger", 9); },
         {},
         remote},
        {"the host lost empties the waiting",
         [](GameRoomLobbyCases& t) { t.Room().OnSessionChanged(CSession::EVENT_HOST_LOST); },
         {"SERVER_LOST"},
         {}},
        {"a ban is told",
         [](GameRoomLobbyCases& t) { t.Room().OnSessionChanged(CSession::EVENT_KICKED); },
         {"BANNED"},
         remote},
        {"other notifications change nothing",
         [](GameRoomLobbyCases& t) {
             for (const int event : {CSession::EVENT_RUNNING, CSession::EVENT_REFUSED,
                                     CSession::EVENT_MACHINE_CONNECTED, CSession::EVENT_FAILED,
                                     CSession::EVENT_SYNCH_DATA_RECEIVED, CSession::EVENT_HOST_LOST_FOLLOW_UP,
                                     CSession::EVENT_HOT_JOIN_DECLINED})
                 t.Room().OnSessionChanged(event);
         },
         {},
         remote},
        {"a lost player is told and reported as gone on every machine",
         [](GameRoomLobbyCases& t) {
             t.Arrive("Remote", REMOTE_ID);
             t.Session().AddMachine(REMOTE_ID);
             t.Session().RemoveMachine(REMOTE_ID);
             t.Room().OnSessionChanged(CSession::EVENT_MACHINES_LEFT);
             t.Session().Update();
         },
         {"ALL_PLAYERS_HERE", "LOST_PLAYER", "ALL_PLAYERS_HERE"},
         remote},
        {"after the host's start its lobby hears no losses",
         [](GameRoomLobbyCases& t) {
             t.Arrive("Remote", REMOTE_ID);
             t.Room().Start();
             t.Session().AddMachine(REMOTE_ID);
             t.Session().RemoveMachine(REMOTE_ID);
             t.Room().OnSessionChanged(CSession::EVENT_MACHINES_LEFT);
             t.Session().Update();
         },
         {"ALL_PLAYERS_HERE"},
         {}},
        {"a kick stops the waiting and removes the player from the game",
         [](GameRoomLobbyCases& t) {
             t.Room().Kick("Remote");
             t.Session().Update();
             EXPECT_TRUE(CCurrentGameState::GetInstance().FindHumanPlayer(REMOTE_ID).IsNull());
         },
         {"ALL_PLAYERS_HERE"},
         {}},
        {"the host kicks nobody by its own name",
         [](GameRoomLobbyCases& t) { t.Room().Kick("Local"); },
         {},
         remote},
    };
    for (const SLobbyCase& c : cases)
    {
        TearDown();
        SetUp();
        RunCase(c);
    }
}
} // namespace
