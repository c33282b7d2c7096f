/*
 * Runs the commands that assign countries, add or remove players, report loaded saves and open or
 * close the lobby, and checks who may send them. Commands take one of two paths: a built command
 * goes through Run, which returns false when it is refused, or a text is decoded, stamped with a
 * sender and merely asked whether it is valid. Effects are read back from the shared game state,
 * the log and two recording listeners. The sender must be stamped before validity is asked,
 * because many verdicts depend on it.
 */
#include "commands/player_commands.h"

#include "command_fixture.h"
#include "commands/lobby_interface.h"
#include "commands/setup_commands.h"
#include "files/version.h"
#include "net/session_configuration.h"
#include "support/command_streams.h"

namespace
{
// Turns each callback except the launch into one string, so a single vector comparison covers
// number, order and arguments of the calls.
class CRecordingSetup : public CLobbyInterface
{
public:
    // No test hands this object to a command. It is reached through the fixed identity, so it has
    // to exist before the command runs.
    CRecordingSetup() { RegisterId(FIXED_ID); }
    void OnGameLaunched() override {}
    void OnPlayerAdded(const std::string& name, int id) override
    {
        m_Calls.push_back("added " + name + std::to_string(id));
    }
    void OnPlayerRemoved(const std::string& name, int id) override
    {
        m_Calls.push_back("removed " + name + std::to_string(id));
    }
    void OnPlayerChanged(const CHumanPlayer& player) override { m_Calls.push_back("changed " + player.GetName()); }
    void Reset(bool clear, const COrvDate& date) override
    {
        m_Calls.push_back(std::string("reset ") + (clear ? "clear " : "keep ") + date.ToString());
    }
    void OnOptionsChanged() override { m_Calls.push_back("options"); }
    void OnSaveLoaded(int id, bool loaded, std::int32_t checksum) override
    {
        m_Calls.push_back("save " + std::to_string(id) + (loaded ? " loaded " : " failed ") + std::to_string(checksum));
    }

    std::vector<std::string> m_Calls;
};

// Takes no identity on construction: the test calls CreateId and passes the result inside the
// command.
class CRecordingLobby : public CIngameLobby
{
public:
    void OnPlayerArrived(const std::string& name, int id) override { m_Calls.push_back("in " + name + std::to_string(id)); }
    void OnPlayerLeft(const std::string& name, int id) override { m_Calls.push_back("out " + name + std::to_string(id)); }
    std::vector<std::string> m_Calls;
};

class PlayerCommandsTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        State().AddHumanPlayer(CHumanPlayer("Local", 1, false));
        State().AddHumanPlayer(CHumanPlayer("Remote", 2, false));
    }
    // The previous country is the one the player gives up; the default "---" gives up none.
    // ASSERT_TRUE returns from this helper alone, so after a refused command the calling test
    // records the failure and goes on.
    void Assign(int player, const char* country, const char* previous = "---")
    {
        CSetCountryControllerCommand command(Tag(country), Tag(previous), player);
        ASSERT_TRUE(Run(command));
    }
};
} // namespace

TEST_F(PlayerCommandsTest, ControllersFollowWhetherThePlayerIsThisMachine)
{
    const int ger = Tag("GER").GetIndex();
    const int eng = Tag("ENG").GetIndex();
    Assign(1, "GER");
    Assign(2, "ENG");
    EXPECT_EQ(State().GetController(ger), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    EXPECT_EQ(State().GetController(eng), CCurrentGameState::CONTROLLER_REMOTE_HUMAN);
    EXPECT_EQ(State().GetLocalTag(), Tag("GER"));
    EXPECT_TRUE(State().FindHumanPlayer(1).IsPrimaryLocal());

    // The same command on machine 2 names its own player local.
    m_Session->SetMachineId(2);
    // Same player and country as before, yet ENG turns from remote to local human: the stored
    // controller depends on the machine that runs the command.
    Assign(2, "ENG");
    EXPECT_EQ(State().GetController(eng), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    EXPECT_GE(CountLogged("Local player will control ENG"), 1);
}

TEST_F(PlayerCommandsTest, PrimaryHumansAndPreviousCountries)
{
    Assign(1, "GER");
    // A second human on Germany becomes a secondary human.
    Assign(2, "GER");
    // The flag stays with the first human on the country; a later arrival does not take it over.
    EXPECT_TRUE(State().FindHumanPlayer(1).IsPrimaryLocal());
    EXPECT_FALSE(State().FindHumanPlayer(2).IsPrimaryLocal());

    // Player 1 moves on: Germany stays with player 2; only the provinces refresh.
    State().SetPlayersChanged(false);
    Assign(1, "ENG", "GER");
    EXPECT_NE(State().GetController(Tag("GER").GetIndex()), CCurrentGameState::CONTROLLER_AI);
    // The whole list is compared, so a second marker or a single province number would fail.
    EXPECT_EQ(State().GetProvinceUpdates(), (std::vector<int>{CCurrentGameState::ALL_PROVINCES}));
    // Zero here ties the single log entry counted further down to player 2's departure.
    EXPECT_EQ(CountLogged("AI will control"), 0);

    // Player 2 leaves Germany too: the computer takes it.
    Assign(2, "SOV", "GER");
    EXPECT_EQ(State().GetController(Tag("GER").GetIndex()), CCurrentGameState::CONTROLLER_AI);
    EXPECT_EQ(CountLogged("AI will control GER"), 1);
}

TEST_F(PlayerCommandsTest, AnUnknownPlayerStillReleasesThePreviousCountry)
{
    // Set directly, because no listed player holds Germany; the release must work from the
    // previous country alone.
    State().SetController(Tag("GER").GetIndex(), CCurrentGameState::CONTROLLER_REMOTE_HUMAN);
    CSetCountryControllerCommand command(Tag("ENG"), Tag("GER"), 7);
    // The command counts as valid although the players are 1 and 2; the missing player 7 shows up
    // during execution, as a log entry.
    ASSERT_TRUE(Run(command, 1));
    EXPECT_EQ(State().GetController(Tag("GER").GetIndex()), CCurrentGameState::CONTROLLER_AI);
    EXPECT_EQ(CountLogged("Attempted to assign ENG to nonextistant human 7"), 1);
}

TEST_F(PlayerCommandsTest, ClearingControllersCoversTheNullCountry)
{
    Assign(1, "GER");
    // Slot 0 gets a human first, otherwise the loop could not tell a cleared slot from an
    // untouched one.
    State().SetController(0, CCurrentGameState::CONTROLLER_REMOTE_HUMAN);
    CClearAllControllersCommand().Execute();
    for (int index = 0; index < State().GetControllerCount(); ++index)
        EXPECT_EQ(State().GetController(index), CCurrentGameState::CONTROLLER_AI) << index;
    // The players must let go as well, or player 1 would still name Germany while the computer
    // controls it.
    for (const CHumanPlayer& player : State().GetHumanPlayers())
        EXPECT_EQ(player.GetCountry().GetIndex(), 0);
}

TEST_F(PlayerCommandsTest, AddingAndRemovingPlayersTellsTheSetupScreen)
{
    CRecordingSetup setup;
    CAddPlayer add("Carl", 3, true, true);
    ASSERT_TRUE(Run(add));
    EXPECT_EQ(State().FindHumanPlayer(3).GetName(), "Carl");
    EXPECT_TRUE(State().FindHumanPlayer(3).IsHotJoin());
    // Id 2 already belongs to Remote. Both entries stay, so the ids read 1, 2, 2, 3; is_sorted
    // accepts equal neighbours and the size check below expects four.
    CAddPlayer second("Dora", 2, true, false);
    ASSERT_TRUE(Run(second));
    std::vector<int> ids;
    for (const CHumanPlayer& player : State().GetHumanPlayers())
        ids.push_back(player.GetId());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << "every machine holds the players in one order";

    // Cleared so that the flag can come from nothing but the removal that follows.
    State().SetPlayersChanged(false);
    // Removing an unknown player is valid: it raises the changed flag and tells the setup screen,
    // while the list keeps its size.
    CAddPlayer removeMissing("Nobody", 9, false, false);
    ASSERT_TRUE(Run(removeMissing));
    EXPECT_TRUE(State().HavePlayersChanged());
    EXPECT_EQ(State().GetHumanPlayers().size(), 4u);
    EXPECT_EQ(setup.m_Calls, (std::vector<std::string>{"added Carl3", "added Dora2", "removed Nobody9"}));

    CAddPlayer noName("", 4, true, false);
    CAddPlayer noId("Dora", -1, true, false);
    EXPECT_FALSE(Run(noName));
    EXPECT_FALSE(Run(noId));
}

// A machine reports its own load: the player is the stamped sender, never a
// value of the message.
TEST_F(PlayerCommandsTest, LoadReportsReachTheSetupAsTheSendersOwn)
{
    CRecordingSetup setup;
    CSaveLoadedReport loaded(true, -42);
    ASSERT_TRUE(Run(loaded, 2));
    CSaveLoadedReport failed(false, 0);
    // A failed load is still a valid report; the recorded id 1 is the host's stamp.
    ASSERT_TRUE(Run(failed, CCommand::HOST_MACHINE_ID));
    CSaveLoadedReport unstamped(true, 5);
    // Senders 0 and -1 name no machine. The two-entry list below shows that neither attempt
    // reached the setup.
    EXPECT_FALSE(Run(unstamped, 0));
    EXPECT_FALSE(Run(unstamped, -1));
    EXPECT_EQ(setup.m_Calls, (std::vector<std::string>{"save 2 loaded -42", "save 1 failed 0"}));
}

TEST_F(PlayerCommandsTest, ArrivalsReachTheInGameLobbyFoundByItsClass)
{
    CRecordingLobby lobby;
    // Must come before the command is built, since the command copies the identity into its
    // arguments.
    lobby.CreateId();
    CPlayerConnected arrived("Carl", 3, true, lobby.GetId());
    ASSERT_TRUE(Run(arrived));
    EXPECT_EQ(lobby.m_Calls, (std::vector<std::string>{"in Carl3"}));

    // The setup screen's identity names no in-game lobby.
    CRecordingSetup setup;
    // The setup created just above holds this identity, so the refusal comes from its class and
    // not from an empty lookup.
    CPlayerConnected wrongClass("Carl", 3, true, CLobbyInterface::FIXED_ID);
    EXPECT_FALSE(Run(wrongClass));
}

namespace
{
struct SDecodedCase
{
    const char* text;
    int sender;
    bool valid;
};

// Nothing is executed here, so the rows of a table cannot influence each other and their order is
// free.
void ExpectDecodedValidity(const SDecodedCase& c)
{
    const std::unique_ptr<CCommand> command = ReadCommandBytes(c.text, CStream::TYPE_TEXT, "peer");
    // Each text has to decode, even one expected to be refused; otherwise a typing error in a row
    // would pass as a refusal.
    ASSERT_NE(command, nullptr) << c.text;
    command->SetSender(c.sender);
    EXPECT_EQ(command->IsValid(), c.valid) << c.text << " from " << c.sender;
}
} // namespace

TEST_F(PlayerCommandsTest, PeersPickOnlyAFreeCountryForThemselvesWhileSettingUp)
{
    State().AddHumanPlayer(CHumanPlayer("Third", 3, false));
    Assign(2, "SOV");
    Assign(3, "ENG");
    // Player 2 holds SOV, player 3 holds ENG and GER is free. Player 2 may pick GER or his own SOV
    // and give up SOV, but may not pick ENG, act for player 3, or release ENG or REB. The host's
    // rows pass with the same texts that fail from player 2.
    const SDecodedCase setUp[] = {
        {"set_controller={ machineid=2 country=\"ENG\" }", 2, false},
        {"set_controller={ machineid=2 country=\"ENG\" }", 1, true},
        {"set_controller={ machineid=2 country=\"GER\" other=\"SOV\" }", 2, true},
        {"set_controller={ machineid=2 country=\"GER\" }", 2, true},
        {"set_controller={ machineid=2 country=\"SOV\" }", 2, true},
        {"set_controller={ machineid=3 country=\"GER\" }", 2, false},
        {"set_controller={ machineid=2 country=\"GER\" other=\"ENG\" }", 2, false},
        {"set_controller={ machineid=2 country=\"GER\" other=\"REB\" }", 2, false},
        {"set_controller={ machineid=2 country=\"GER\" other=\"ENG\" }", 1, true},
    };
    for (const SDecodedCase& c : setUp)
        ExpectDecodedValidity(c);

    // In the running game only the host hands out countries, unless the
    // lobby for joining players is open.
    State().SetGameRunning(true);
    const SDecodedCase running[] = {
        {"set_controller={ machineid=2 country=\"GER\" other=\"SOV\" }", 2, false},
        {"set_controller={ machineid=2 country=\"ENG\" }", 2, false},
        {"set_controller={ machineid=2 country=\"GER\" other=\"SOV\" }", 1, true},
    };
    for (const SDecodedCase& c : running)
        ExpectDecodedValidity(c);
    m_Session->SetLobbyOpen(true);
    // The open lobby gives back the pick of a free country, but ENG is still held by player 3 and
    // stays refused.
    const SDecodedCase lobby[] = {
        {"set_controller={ machineid=2 country=\"GER\" other=\"SOV\" }", 2, true},
        {"set_controller={ machineid=2 country=\"ENG\" other=\"SOV\" }", 2, false},
    };
    for (const SDecodedCase& c : lobby)
        ExpectDecodedValidity(c);
}

// The session's lobby opens with the game's lobby and with a reopening and
// closes at the host's start, on the host and on a client alike: in the
// running game a player's own pick runs only while a lobby stands, and it
// is decided the same everywhere.
TEST_F(PlayerCommandsTest, APlayersOwnPickInTheRunningGameRunsOnlyWhileALobbyStands)
{
    Assign(2, "SOV");
    State().SetGameRunning(true);
    CSession client("client", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, 1638, 255, 0, 0, CVersion());
    // Decodes a fresh command for each question, so no earlier verdict or stamp carries over.
    const auto picks = [](int sender) {
        const std::unique_ptr<CCommand> pick =
            ReadCommandBytes("set_controller={ machineid=2 country=\"GER\" other=\"SOV\" }", CStream::TYPE_TEXT, "peer");
        pick->SetSender(sender);
        return pick->IsValid();
    };
    for (CSession* session : {m_Session.get(), &client})
    {
        SCOPED_TRACE(session->HasAuthority() ? "host" : "client");
        // The start and reopen commands are given no session; they act on the one the view holds,
        // so the view must be switched first.
        m_View.SetSession(session);
        session->SetLobbyOpen(true);
        EXPECT_TRUE(picks(2)) << "the game's first lobby";
        CStartGame().Execute();
        EXPECT_FALSE(session->IsLobbyOpen());
        EXPECT_FALSE(picks(2)) << "the running game";
        EXPECT_TRUE(picks(CCommand::HOST_MACHINE_ID)) << "the host still hands out countries";
        CReopenLobby().Execute();
        EXPECT_TRUE(picks(2)) << "the reopened lobby";
        CStartGame().Execute();
        EXPECT_FALSE(picks(2)) << "the game started again";
    }
    // The client session is a local of this test, so the view must let go of it before it is
    // destroyed.
    m_View.SetSession(m_Session.get());
}

TEST_F(PlayerCommandsTest, PlayerNamesAreBoundedAndUnique)
{
    const std::string longest(CAddPlayer::MAX_NAME_LENGTH, 'n');
    // Kept in a named string because the table stores bare pointers; a temporary would be gone
    // before the loop reads it.
    const std::string tooLong = "addplayer={ name=\"" + std::string(100 * 1024, 'n') + "\" machineid=3 value=yes }";
    const std::string bounded = "addplayer={ name=\"" + longest + "\" machineid=3 value=yes }";
    // A name already in use is refused even from the host, while a removal must name an existing
    // player and passes. A name of exactly MAX_NAME_LENGTH is still accepted.
    const SDecodedCase cases[] = {
        {"addplayer={ name=\"Remote\" machineid=3 value=yes }", 3, false},
        {"addplayer={ name=\"Remote\" machineid=3 value=yes }", 1, false},
        {"addplayer={ name=\"Local\" machineid=2 value=yes }", 2, false},
        {"addplayer={ name=\"Carl\" machineid=3 value=yes }", 3, true},
        {"addplayer={ name=\"Remote\" machineid=2 value=no }", 2, true},
        {tooLong.c_str(), 3, false},
        {tooLong.c_str(), 1, false},
        {bounded.c_str(), 3, true},
    };
    for (const SDecodedCase& c : cases)
        ExpectDecodedValidity(c);

    // The refused duplicate leaves one player of the name.
    const std::unique_ptr<CCommand> duplicate =
        ReadCommandBytes("addplayer={ name=\"Remote\" machineid=3 value=yes }", CStream::TYPE_TEXT, "peer");
    ASSERT_NE(duplicate, nullptr);
    EXPECT_FALSE(Run(*duplicate, 3));
    EXPECT_EQ(std::count_if(State().GetHumanPlayers().begin(), State().GetHumanPlayers().end(),
                            [](const CHumanPlayer& player) { return player.GetName() == "Remote"; }),
              1);
}

// A player who left loses his country by the host's word alone: a client
// can neither take another player's country away nor remove him.
TEST_F(PlayerCommandsTest, OnlyTheHostTakesALeftPlayersCountryAndSeat)
{
    Assign(2, "SOV");
    State().SetGameRunning(true);
    // The country "---" together with a previous one is a pure release, which the host alone may
    // order. With no previous country there is nothing to do, and even the host is refused.
    const SDecodedCase cases[] = {
        {"set_controller={ machineid=2 country=\"---\" other=\"SOV\" }", 1, true},
        {"set_controller={ machineid=2 country=\"---\" other=\"SOV\" }", 2, false},
        {"set_controller={ machineid=2 country=\"---\" other=\"SOV\" }", 3, false},
        {"set_controller={ machineid=2 country=\"---\" }", 1, false},
        {"addplayer={ name=\"Remote\" machineid=2 value=no }", 1, true},
        {"addplayer={ name=\"Remote\" machineid=2 value=no }", 3, false},
    };
    for (const SDecodedCase& c : cases)
        ExpectDecodedValidity(c);

    // The host's word: the country goes to the computer, and no line claims
    // a country was given to nobody.
    State().RemoveHumanPlayer(2);
    // Player 2 is already gone from the list. Unlike the unknown player 7 earlier, no country is
    // being assigned here, so the log must stay silent.
    CSetCountryControllerCommand release(CCountryTag(), Tag("SOV"), 2);
    ASSERT_TRUE(Run(release));
    EXPECT_EQ(State().GetController(Tag("SOV").GetIndex()), CCurrentGameState::CONTROLLER_AI);
    EXPECT_EQ(CountLogged("Attempted to assign"), 0);
}
