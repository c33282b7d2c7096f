// Games on the lobby server: announcing, joining, launching, results, stored
// games and the ladder's rating, over loopback on SQLite and, where a server
// can start, on PostgreSQL, in both layouts of the store.

#include "lobby/ladder_calculator.h"
#include "lobby/ladder_rating.h"
#include "lobby/lobby_game_info.h"
#include "lobby_test_backend.h"
#include "metaserver_harness.h"
#include "support/recording_logger.h"
#include "vfs/byte_buffer.h"

#include <algorithm>
#include <iostream>
#include <tuple>

namespace
{
// One run of the suite: which store to open and which game name to start the server with. The game
// name decides the layout of the store's tables, so both layouts are tried on both backends.
struct SGamesSetup
{
    ELobbyBackend m_Backend;
    const char* m_Game;
};

// Starts a lobby server on a fresh store for each test, then drives it with logged-in clients and
// checks their answers, the games in the server's memory and the rows in the store. Send follows a
// request with a channel-list request and waits for its answer, so the state can be checked as
// soon as it returns, even when the request itself gets no answer. Expectations that depend on
// recorded players or stored games branch on the layout or skip the test.
class MetaserverGamesTest : public ::testing::TestWithParam<SGamesSetup>, protected CLobbyServerFixture
{
protected:
    // Runs once after the last test of the suite, since the cluster is shared by all of them. If
    // no PostgreSQL run created one, there is nothing to stop and the call does nothing.
    static void TearDownTestSuite() { CLobbyTestBackend::StopCluster(); }

    void SetUp() override
    {
        std::string skip;
        // The member m_Backend opens the store and, for SQLite, owns its folder; the parameter's
        // field of the same name only says which kind to open.
        std::unique_ptr<CSqlDatabase> database = m_Backend.Open(GetParam().m_Backend, skip);
        // Skipping here leaves SetUp before a server exists. The test body is then not run, but
        // TearDown still is, which is why it checks m_Server.
        if (!database)
            GTEST_SKIP() << skip;
        StartServer(std::move(database), {}, GetParam().m_Game);
        for (const char* name : {"Alice", "Bob", "Carol"})
            m_Server->AddUser(name, "pw");
        // The one account with administrator rights; the tests use it to tell what rank allows
        // from what being a creator or player allows.
        m_Server->AddUser("Root", "pw", "administrator");
        m_Server->Application().AddChannel(std::make_unique<CMetaserverChannel>("General", 1, ""));
        // Installed after the server has started, so m_Log begins with what the test itself
        // causes.
        SetLogger(new CRecordingLogger(&m_Log));
    }

    void TearDown() override
    {
        // Comes first so that the recorder no longer writes to m_Log while the lines are printed
        // and the server is stopped.
        ResetLogging();
        if (HasFailure())
            for (const SLoggedLine& line : m_Log)
                std::cerr << "log: " << line.m_Text << std::endl;
        if (m_Server)
            StopServer();
    }

    // When false, the store records no players, ladder rows or saved games, so checks on those
    // have to be guarded by this.
    bool IsDefaultLayout() const { return m_Server->Store().IsDefaultLayout(); }

    // Waits until the server has run everything the client sent before.
    void Sync(CLobbyTestClient& client)
    {
        // Answers pile up in the client, so the wait is for one more than before; waiting for any
        // answer at all would end at once on the second call. It relies on the server handling one
        // client's requests in the order they were sent.
        const std::size_t before = client.Answers<CChannelListReply>().size();
        client.Send(CLobbyRequest(client.m_Name, client.m_Password, CLobbyRequest::CHANNELS));
        ASSERT_TRUE(PumpUntil([&] { return client.Answers<CChannelListReply>().size() > before; }));
    }
    // For requests that may be refused without an answer: when this returns the server has dealt
    // with the request, so a check that nothing changed is not made too early.
    template <class T>
    void Send(CLobbyTestClient& client, const T& request)
    {
        client.Send(request);
        Sync(client);
    }

    // The id the server answered with.
    int Announce(CLobbyTestClient& client, const std::string& name, bool ladder = true,
                 const std::string& password = "")
    {
        CLobbyGameInfo game;
        game.m_Name = name;
        game.m_Creator = client.m_Name;
        game.m_Ladder = ladder;
        game.m_Password = password;
        // A port the server does not keep: the announcement test shows 4000 coming back as 1633.
        game.m_Port = 4000;
        const std::size_t before = client.Answers<CAnnounceDone>().size();
        client.Send(CAnnounceGame(client.m_Name, client.m_Password, &game, true));
        EXPECT_TRUE(PumpUntil([&] { return client.Answers<CAnnounceDone>().size() > before; }));
        // A failed EXPECT does not end the function, so the count is tested again before back() is
        // used. The -1 stands for a missing answer.
        return client.Answers<CAnnounceDone>().size() > before ? client.Answers<CAnnounceDone>().back()->m_Game.m_Identity
                                                               : -1;
    }
    void Join(CLobbyTestClient& client, const std::string& creator, bool enter = true, const std::string& password = "")
    {
        Send(client, CJoinGame(client.m_Name, client.m_Password, creator, password, enter));
    }
    bool Launch(CLobbyTestClient& client, int id, const std::string& data = "save")
    {
        // A refused launch sends no CGameLaunched, and waiting for one would run into the
        // time-out. Sync bounds the wait instead: once the channel list has arrived, a launch
        // answer is either there or not coming.
        const std::size_t before = client.Answers<CGameLaunched>().size();
        client.Send(CLaunchGame(client.m_Name, client.m_Password, Buffer(data), id));
        Sync(client);
        return client.Answers<CGameLaunched>().size() > before;
    }
    // The tests use status 2 for a finished game, stored as FINNISHED, 3 for a saved one, stored
    // as SAVED, and 7 as a value the server rejects. Winner and drawn names matter only with a
    // result.
    void Report(CLobbyTestClient& client, int status, int id, const std::string& winner = "",
                std::vector<std::string> drawn = {})
    {
        Send(client, CUpdateGameStatus(client.m_Name, client.m_Password, status, id, winner, std::move(drawn)));
    }

    static std::shared_ptr<CByteBuffer> Buffer(const std::string& text)
    {
        return std::make_shared<CByteBuffer>(text.data(), text.size());
    }
    std::vector<std::string> UsersOf(const std::string& creator) const
    {
        const CLobbyGameInfo* game = m_Server->Application().FindGame(creator);
        // The placeholder makes a missing game fail the comparison with a readable text, and keeps
        // it apart from a game whose player list is empty.
        return game ? game->m_Users : std::vector<std::string>{"<no game>"};
    }
    // started, finnished, won, lost, draw, score; empty without a row.
    std::vector<int> LadderOf(const CLobbyTestClient& client)
    {
        const CQueryResult row = m_Server->Store().GetLadderRow(static_cast<int>(client.m_UserId));
        std::vector<int> values;
        // Column 0 is left out, so every index is one lower than in the table row: [0] is the
        // started count, [1] the finnished count and [5] the score.
        for (std::size_t column = 1; column < row.GetFirstRow().size(); ++column)
            values.push_back(LobbyValues::ToInt(row.GetField(0, column)));
        return values;
    }
    std::string StatusOf(int id) { return m_Server->Store().GetCreatedGame(id).GetField(0, 3); }
    // Field 1 holds the saved data as Base64, so expected values are encoded before they are
    // compared. Called only in the default layout.
    std::string StoredGameOf(int id) { return m_Server->Store().GetStoredGame(id).GetField(0, 1); }
    bool Logged(const std::string& text) const
    {
        return std::any_of(m_Log.begin(), m_Log.end(),
                           [&text](const SLoggedLine& line) { return line.m_Text.find(text) != std::string::npos; });
    }

    // Alice hosts a ladder game that Bob and Carol joined, launched.
    int LaunchedGameOfThree(CLobbyTestClient& alice, CLobbyTestClient& bob, CLobbyTestClient& carol)
    {
        // Can be called again in the same test: a new announcement replaces Alice's earlier game.
        // The joins must come before the launch, because the launch records the players that later
        // results are counted for.
        const int id = Announce(alice, "Three");
        Join(bob, "Alice");
        Join(carol, "Alice");
        EXPECT_TRUE(Launch(alice, id));
        return id;
    }

    CLobbyTestBackend m_Backend;
    std::vector<SLoggedLine> m_Log;
};

// Test names may hold only letters, digits and underscores, hence the underscore as separator:
// "Sqlite_conclave".
std::string GamesSetupName(const ::testing::TestParamInfo<SGamesSetup>& info)
{
    return std::string(LobbyBackendName(info.param.m_Backend)) + "_" + info.param.m_Game;
}
} // namespace

TEST_P(MetaserverGamesTest, AnAnnouncementIsTheSendersOnTheGamePortAndReplacesItsEarlierGame)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    // Both enter the channel so that Alice has one to leave: announcing takes her out of it, and
    // Bob, who stays, is told.
    Send(alice, CJoinChannel("Alice", "pw", alice.m_UserId, "General", LobbyIdentities::CHANNEL_HANDLER, ""));
    Send(bob, CJoinChannel("Bob", "pw", bob.m_UserId, "General", LobbyIdentities::CHANNEL_HANDLER, ""));
    // Drops the notices caused by the joins, so that front() below is the one caused by the
    // announcement.
    bob.ClearAnswers();

    // The record names another creator and players: the sender is the creator, alone.
    CLobbyGameInfo forged;
    forged.m_Name = "First";
    forged.m_Creator = "Bob";
    forged.m_Users = {"Bob", "Carol"};
    forged.m_Port = 4000;
    // Sent directly, because the Announce helper would fill in the sender as creator and hide what
    // is tested.
    alice.Send(CAnnounceGame("Alice", "pw", &forged, true));
    ASSERT_TRUE(PumpUntil([&] { return !alice.Answers<CAnnounceDone>().empty(); }));
    // Refers into Alice's stored answers, so it is good only until her ClearAnswers call further
    // down; its last use is the comparison of the two ids.
    const CLobbyGameInfo& done = alice.Answers<CAnnounceDone>().front()->m_Game;
    EXPECT_EQ(done.m_Creator, "Alice");
    EXPECT_EQ(done.m_Port, 1633);
    EXPECT_EQ(done.m_Address, m_Server->Application().FindUser("Alice")->GetAddress());
    EXPECT_EQ(done.m_Users, std::vector<std::string>{"Alice"});
    EXPECT_EQ(m_Server->Application().FindGame("Bob"), nullptr);
    EXPECT_EQ(m_Server->Application().FindUser("Alice")->GetChannel(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !bob.Answers<CChatUsersChange>().empty(); }));
    EXPECT_EQ(bob.Answers<CChatUsersChange>().front()->m_User, "Alice");
    EXPECT_FALSE(bob.Answers<CChatUsersChange>().front()->m_Joined);

    const int second = Announce(alice, "Second");
    EXPECT_GT(second, done.m_Identity);
    // Memory holds one game per creator, while the store keeps both rows: the first game is
    // replaced in the list, not deleted.
    ASSERT_EQ(m_Server->Application().GetGames().size(), 1u);
    EXPECT_EQ(m_Server->Application().FindGame("Alice")->m_Name, "Second");
    EXPECT_EQ(m_Server->Store().GetGamesOfCreator("Alice").GetRowCount(), 2u);

    // Registered in memory only: the identity the client sent, no row, no answer.
    CLobbyGameInfo unstored;
    unstored.m_Name = "Unstored";
    unstored.m_Identity = 77;
    alice.ClearAnswers();
    Send(alice, CAnnounceGame("Alice", "pw", &unstored, false));
    // An empty list means something only because Send has waited until the request was handled.
    EXPECT_TRUE(alice.Answers<CAnnounceDone>().empty());
    EXPECT_EQ(m_Server->Application().FindGame("Alice")->m_Identity, 77);
    EXPECT_EQ(m_Server->Store().GetGamesOfCreator("Alice").GetRowCount(), 2u);
    EXPECT_TRUE(Logged("Alice creates game Unstored with id 77"));
}

TEST_P(MetaserverGamesTest, JoiningNeedsTheGamesPasswordAndListsANameOnce)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    CLobbyTestClient& carol = LoggedIn("Carol", "pw");
    Join(bob, "Nobody");
    EXPECT_TRUE(Logged("Warning: Atempt to join non-existant game Nobody"));

    Announce(alice, "Locked", true, "secret");
    // The wrong password leaves the list at Alice alone. The right one, sent twice by Bob, adds
    // him once, and the order of the names is the order of joining.
    Join(bob, "Alice", true, "wrong");
    EXPECT_EQ(UsersOf("Alice"), std::vector<std::string>{"Alice"});
    Join(bob, "Alice", true, "secret");
    Join(bob, "Alice", true, "secret");
    Join(carol, "Alice", true, "secret");
    EXPECT_EQ(UsersOf("Alice"), (std::vector<std::string>{"Alice", "Bob", "Carol"}));
    // With enter false the same request leaves the game. No password is passed here although the
    // game has one, so leaving does not need it.
    Join(bob, "Alice", false);
    EXPECT_EQ(UsersOf("Alice"), (std::vector<std::string>{"Alice", "Carol"}));

    // Only the creator withdraws its game.
    Send(bob, CRemoveGame("Bob", "pw", "Alice"));
    EXPECT_NE(m_Server->Application().FindGame("Alice"), nullptr);
    // Bob has announced nothing, so even naming himself finds no game and only logs the warning.
    Send(bob, CRemoveGame("Bob", "pw", "Bob"));
    EXPECT_TRUE(Logged("Warning: Tried to remove non existand game Bob"));
    Send(alice, CRemoveGame("Alice", "pw", "Alice"));
    EXPECT_EQ(m_Server->Application().FindGame("Alice"), nullptr);
    // A game withdrawn before its launch loses its row as well, unlike one replaced by a newer
    // announcement.
    EXPECT_EQ(m_Server->Store().GetGamesOfCreator("Alice").GetRowCount(), 0u);
}

// The list is kept between requests: every change of a game must show in the next one.
TEST_P(MetaserverGamesTest, TheGameListShowsEveryChangeOfAGame)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    // Creator, players, state and password of each listed game, as the client sees them.
    const auto listed = [this](CLobbyTestClient& client) {
        // Without this, front() below would be the list from an earlier call and hide a stale
        // answer.
        client.ClearAnswers();
        client.Send(CLobbyRequest(client.m_Name, client.m_Password, CLobbyRequest::GAMES));
        std::vector<std::string> lines;
        if (!PumpUntil([&] { return !client.Answers<CGameListReply>().empty(); }))
            return lines;
        for (const CLobbyGameInfo* game : client.Answers<CGameListReply>().front()->m_Games.Get())
        {
            // Gives, for example, "Alice 0 secret: Alice Bob". A game without a password leaves
            // that place empty, as in "Bob 0 : Bob".
            std::string line = game->m_Creator + " " + std::to_string(game->m_Status) + " " + game->m_Password + ":";
            for (const std::string& user : game->m_Users)
                line += " " + user;
            lines.push_back(line);
        }
        return lines;
    };
    const int id = Announce(alice, "Listed", true, "secret");
    // The verifier is made from the game's id and its password, so it can be computed only after
    // the announcement. Bob is sent this text; Alice, as creator, gets the plain password.
    const std::string verifier = LobbyGamePasswordVerifier(id, "secret");
    EXPECT_EQ(listed(bob), std::vector<std::string>{"Alice 0 " + verifier + ": Alice"});
    Join(bob, "Alice", true, "secret");
    EXPECT_EQ(listed(bob), std::vector<std::string>{"Alice 0 " + verifier + ": Alice Bob"});
    EXPECT_EQ(listed(alice), std::vector<std::string>{"Alice 0 secret: Alice Bob"});
    Join(bob, "Alice", false);
    EXPECT_EQ(listed(bob), std::vector<std::string>{"Alice 0 " + verifier + ": Alice"});
    Join(bob, "Alice", true, "secret");
    ASSERT_TRUE(Launch(alice, id));
    // After a launch the default layout keeps the game listed with status 1, while the other
    // layout takes it off the list.
    if (IsDefaultLayout())
        EXPECT_EQ(listed(bob), std::vector<std::string>{"Alice 1 " + verifier + ": Alice Bob"});
    else
        EXPECT_TRUE(listed(bob).empty());

    const int second = Announce(bob, "Second");
    EXPECT_EQ(listed(bob).back(), "Bob 0 : Bob");
    Send(bob, CRemoveGame("Bob", "pw", "Bob"));
    // Bob's game is gone again, so what remains is Alice's launched game in the default layout and
    // nothing in the other.
    EXPECT_EQ(listed(alice).size(), IsDefaultLayout() ? 1u : 0u);
    EXPECT_GT(second, id);
}

TEST_P(MetaserverGamesTest, ALaunchRecordsPlayersAndLadderStartsForTheCreatorOnly)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    const int id = Announce(alice, "Ladder");
    Join(bob, "Alice");
    // Two refusals with different grounds: Bob plays in the right game but did not create it, and
    // Alice is a creator but names an id that is not hers. The status afterwards shows that
    // neither had an effect.
    EXPECT_FALSE(Launch(bob, id)) << "a player is no host";
    EXPECT_FALSE(Launch(alice, id + 1)) << "not the announced game";
    EXPECT_EQ(StatusOf(id), "created");

    ASSERT_TRUE(Launch(alice, id, "first"));
    if (!IsDefaultLayout())
    {
        EXPECT_EQ(StatusOf(id), "RUNNING");
        EXPECT_EQ(m_Server->Application().FindGame("Alice"), nullptr);
        EXPECT_EQ(m_Server->Store().GetStoredGame(id).GetRowCount(), 0u);
        EXPECT_TRUE(LadderOf(alice).empty());
        // The other layout counts launches in the user table instead: one started game for the
        // creator, one joined game for the player. Ordering by id puts the users in the order
        // SetUp added them, so rows 0 and 1 are Alice and Bob.
        const CQueryResult counts = m_Server->Query("SELECT username, started_games, joined_games FROM " +
                                                    m_Server->Store().GetCountingUsersTable() + " ORDER BY id");
        EXPECT_EQ(counts.GetRows()[0], (CQueryResult::CRow{"Alice", "1", "0"}));
        EXPECT_EQ(counts.GetRows()[1], (CQueryResult::CRow{"Bob", "0", "1"}));
        return;
    }
    EXPECT_EQ(StatusOf(id), "RUNNING_LOBBY");
    EXPECT_EQ(m_Server->Application().FindGame("Alice")->m_Status, 1);
    EXPECT_EQ(StoredGameOf(id), CByteBuffer("first", 5).ToBase64());
    // One start, no results yet, and the starting score of 1000.
    EXPECT_EQ(LadderOf(alice), (std::vector<int>{1, 0, 0, 0, 0, 1000}));
    EXPECT_EQ(LadderOf(bob), (std::vector<int>{1, 0, 0, 0, 0, 1000}));
    EXPECT_TRUE(m_Server->Store().IsGameUser(id, static_cast<int>(bob.m_UserId)));

    // Launching the same game again overwrites its saved data, so there is still one row, but it
    // counts as another start: Bob goes from 1 to 2.
    ASSERT_TRUE(Launch(alice, id, "second"));
    EXPECT_EQ(StoredGameOf(id), CByteBuffer("second", 6).ToBase64());
    EXPECT_EQ(m_Server->Store().GetStoredGame(id).GetRowCount(), 1u);
    EXPECT_EQ(LadderOf(bob)[0], 2);

    // A game announced without the ladder flag leaves the started count alone, so Bob stays at 2.
    const int friendly = Announce(bob, "Friendly", false);
    ASSERT_TRUE(Launch(bob, friendly));
    EXPECT_EQ(LadderOf(bob)[0], 2);
}

TEST_P(MetaserverGamesTest, ResultsCountOnceIntoEveryPlayersLadderRow)
{
    if (!IsDefaultLayout())
        GTEST_SKIP() << "the other layout records no players";
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    CLobbyTestClient& carol = LoggedIn("Carol", "pw");
    struct SCase
    {
        const char* m_What;
        std::string m_Winner;
        std::vector<std::string> m_Drawn;
        // won, lost, draw and the rated score of Alice, Bob and Carol, all from 1000.
        std::vector<int> m_Alice, m_Bob, m_Carol;
    };
    // All three start at 1000, so each has an expected score of 0.5 against the others. A win then
    // gives 1000 + 32 * (1 - 0.5) = 1016, a loss 1000 - 32 * 0.5 = 984, and a draw leaves 1000. A
    // winner who is also named as drawn gets both counts but is rated as a winner; a winner who
    // did not play is ignored, which leaves three losers.
    const std::vector<SCase> cases = {
        {"a winner, a drawer and a loser", "Alice", {"Bob"}, {1, 0, 0, 1016}, {0, 0, 1, 1000}, {0, 1, 0, 984}},
        {"no winner", "", {}, {0, 1, 0, 984}, {0, 1, 0, 984}, {0, 1, 0, 984}},
        {"a winner who also drew", "Alice", {"Alice"}, {1, 0, 1, 1016}, {0, 1, 0, 984}, {0, 1, 0, 984}},
        {"a winner who did not play", "Root", {"Root"}, {0, 1, 0, 984}, {0, 1, 0, 984}, {0, 1, 0, 984}},
    };
    for (const SCase& entry : cases)
    {
        const int id = LaunchedGameOfThree(alice, bob, carol);
        // Must follow the launch, which creates ladder rows. Deleting them makes every case start
        // from no row and so from 1000, whatever the case before it scored.
        m_Server->Query("DELETE FROM \"conclave_ladder\"");
        Report(alice, 2, id, entry.m_Winner, entry.m_Drawn);
        // The same report again must change nothing: the finnished count is expected to be 1, not
        // 2, and the score to have moved once.
        Report(alice, 2, id, entry.m_Winner, entry.m_Drawn);
        EXPECT_EQ(StatusOf(id), "FINNISHED") << entry.m_What;
        const auto expect = [&](CLobbyTestClient& client, const std::vector<int>& counts) {
            // A missing row is made with the result in it.
            const std::vector<int> row = LadderOf(client);
            ASSERT_EQ(row.size(), 6u) << entry.m_What << " " << client.m_Name;
            EXPECT_EQ(row[1], 1) << entry.m_What << " " << client.m_Name;
            EXPECT_EQ((std::vector<int>{row[2], row[3], row[4], row[5]}), counts) << entry.m_What << " " << client.m_Name;
        };
        expect(alice, entry.m_Alice);
        expect(bob, entry.m_Bob);
        expect(carol, entry.m_Carol);
        // Ratings pass through a queue; Report has already synchronised, so an empty queue here
        // means the scores read above are final.
        EXPECT_EQ(m_Server->Application().GetLadderQueueLength(), 0u) << "rated within the turn";
    }
    EXPECT_TRUE(Logged("names Root, who did not play"));
}

TEST_P(MetaserverGamesTest, StateReportsComeOnlyFromTheCreator)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    const int id = Announce(alice, "Reported");
    Join(bob, "Alice");
    ASSERT_TRUE(Launch(alice, id));
    // Bob plays in the game and names himself the winner, yet only the creator's reports are
    // taken.
    Report(bob, 2, id, "Bob");
    EXPECT_NE(StatusOf(id), "FINNISHED");
    Report(alice, 3, id);
    EXPECT_EQ(StatusOf(id), "SAVED");
    // An unknown status is logged and leaves the stored one as it was, here still SAVED.
    Report(alice, 7, id);
    EXPECT_EQ(StatusOf(id), "SAVED");
    EXPECT_TRUE(Logged("Failed to store game. Gamewithout proper status. ID: " + std::to_string(id)));
    if (IsDefaultLayout())
    {
        EXPECT_EQ(m_Server->Application().FindGame("Alice")->m_Status, 3);
        // Saving is no result, so no finished game is counted for the players.
        EXPECT_EQ(LadderOf(bob)[1], 0);
    }

    // Stored-game updates, too, a saved game far above the command bound
    // among them.
    Send(bob, CUpdateGame("Bob", "pw", Buffer("bobs"), id));
    // Still the text Launch sends by default, so the update from a mere player was dropped.
    if (IsDefaultLayout())
        EXPECT_EQ(StoredGameOf(id), CByteBuffer("save", 4).ToBase64());
    const std::string large(300 * 1024, 'x');
    Send(alice, CUpdateGame("Alice", "pw", Buffer(large), id));
    if (IsDefaultLayout())
    {
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, each
        // more than 300 KB long.
        EXPECT_TRUE(StoredGameOf(id) == CByteBuffer(large.data(), large.size()).ToBase64());
        Send(alice, CUpdateGame("Alice", "pw", Buffer("newer"), id));
        EXPECT_EQ(StoredGameOf(id), CByteBuffer("newer", 5).ToBase64());
    }
}

TEST_P(MetaserverGamesTest, StoredGamesGoToTheirCreatorPlayersAndAdministratorsWithTheVerifierToOthers)
{
    if (!IsDefaultLayout())
        GTEST_SKIP() << "the other layout stores no games";
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    CLobbyTestClient& carol = LoggedIn("Carol", "pw");
    CLobbyTestClient& root = LoggedIn("Root", "pw");
    // Alice has no games yet, and the answer to that is no reply at all rather than an empty list.
    Send(bob, CRequestUsersGames("Bob", "pw", "Alice"));
    EXPECT_TRUE(bob.Answers<CGameListReply>().empty());

    const int first = Announce(alice, "One", true, "pass");
    Join(bob, "Alice", true, "pass");
    ASSERT_TRUE(Launch(alice, first, "saved one"));
    // The two later announcements replace the first game in the server's memory but not in the
    // store, so the list below has to come from the stored rows.
    const int second = Announce(alice, "Two");
    const int third = Announce(alice, "Three");
    for (CLobbyTestClient* client : {&alice, &bob})
        Send(*client, CRequestUsersGames(client->m_Name, "pw", "Alice"));
    ASSERT_EQ(bob.Answers<CGameListReply>().size(), 1u);
    std::vector<int> ids;
    for (const CLobbyGameInfo* game : bob.Answers<CGameListReply>().front()->m_Games.Get())
        ids.push_back(game->m_Identity);
    // Newest game first, so back() in the checks below is the oldest one, the only one with a
    // password.
    EXPECT_EQ(ids, (std::vector<int>{third, second, first}));
    EXPECT_EQ(bob.Answers<CGameListReply>().front()->m_Kind, 2);
    EXPECT_EQ(bob.Answers<CGameListReply>().front()->m_Games.Get().back()->m_Password,
              LobbyGamePasswordVerifier(first, "pass"));
    EXPECT_EQ(alice.Answers<CGameListReply>().front()->m_Games.Get().back()->m_Password, "pass");

    CLobbyGameInfo asked;
    asked.m_Identity = first;
    // Everyone asks with the correct password, Carol included, so her getting nothing shows that
    // knowing it is not enough. Root gets the game without having played in it.
    asked.m_Password = "pass";
    for (CLobbyTestClient* client : {&alice, &bob, &carol, &root})
    {
        Send(*client, CRequestGame(client->m_Name, "pw", asked));
        Send(*client, CRequestStartOwn(client->m_Name, "pw", asked));
    }
    EXPECT_TRUE(carol.Answers<CSendGame>().empty()) << "neither creator nor player";
    EXPECT_TRUE(carol.Answers<CStartOwn>().empty());
    for (CLobbyTestClient* client : {&alice, &bob, &root})
    {
        ASSERT_EQ(client->Answers<CSendGame>().size(), 1u) << client->m_Name;
        ASSERT_EQ(client->Answers<CStartOwn>().size(), 1u) << client->m_Name;
        const CLobbyGameInfo& sent = client->Answers<CSendGame>().front()->m_Game;
        ASSERT_NE(sent.m_Data, nullptr);
        EXPECT_EQ(std::string(sent.m_Data->GetData(), sent.m_Data->GetData() + sent.m_Data->GetSize()), "saved one");
        // Whoever is not the creator gets the verifier, and that holds for the administrator too.
        EXPECT_EQ(sent.m_Password, client == &alice ? "pass" : LobbyGamePasswordVerifier(first, "pass"));
    }
    // The second game was never launched, so it has no saved data. It is still answered, and both
    // a null and an empty buffer count as no data.
    asked.m_Identity = second;
    Send(alice, CRequestGame("Alice", "pw", asked));
    ASSERT_EQ(alice.Answers<CSendGame>().size(), 2u);
    const auto& empty = alice.Answers<CSendGame>().back()->m_Game.m_Data;
    EXPECT_TRUE(empty == nullptr || empty->IsEmpty());
}

TEST_P(MetaserverGamesTest, OnlyTheCreatorOrAnAdministratorHandsAGameOver)
{
    if (!IsDefaultLayout())
        GTEST_SKIP() << "the owner change reads the default layout's tables";
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    CLobbyTestClient& bob = LoggedIn("Bob", "pw");
    CLobbyTestClient& carol = LoggedIn("Carol", "pw");
    CLobbyTestClient& root = LoggedIn("Root", "pw");
    const int id = Announce(alice, "Handed");
    Join(bob, "Alice");
    ASSERT_TRUE(Launch(alice, id));
    // Reads the store on every call, so each check sees the effect of the request just before it.
    const auto creator = [&] { return m_Server->Store().GetCreatorOfFixedGame(id); };
    Send(bob, CChangeOwner("Bob", "pw", "Bob", static_cast<std::uint32_t>(id)));
    EXPECT_EQ(creator(), "Alice") << "a player is no creator";
    // Carol is logged in but did not join, so being a known user does not make her a possible new
    // owner. Bob, who joined before the launch, is accepted below.
    Send(alice, CChangeOwner("Alice", "pw", "Carol", static_cast<std::uint32_t>(id)));
    EXPECT_EQ(creator(), "Alice") << "Carol does not play";
    Send(alice, CChangeOwner("Alice", "pw", "Nobody", static_cast<std::uint32_t>(id)));
    EXPECT_EQ(creator(), "Alice");
    Send(alice, CChangeOwner("Alice", "pw", "Bob", static_cast<std::uint32_t>(id)));
    EXPECT_EQ(creator(), "Bob");
    EXPECT_NE(m_Server->Application().FindGame("Alice"), nullptr) << "the announced game stays listed";
    // The administrator may name Carol although she does not play, which was refused when the
    // creator tried it.
    Send(root, CChangeOwner("Root", "pw", "Carol", static_cast<std::uint32_t>(id)));
    EXPECT_EQ(creator(), "Carol");
    std::ignore = carol;
}

TEST_P(MetaserverGamesTest, TheEndOfACreatorsSessionReleasesItsGames)
{
    if (!IsDefaultLayout())
        GTEST_SKIP() << "the other layout keeps its games as they are";
    CLobbyTestClient& alice = LoggedIn("Alice", "pw");
    // Three games of one creator, each in another state when the session ends: one set to RUNNING
    // by hand, one left in RUNNING_LOBBY by its launch, and one never launched. Only the last is
    // still in the server's memory, so the release has to work from the store.
    const int running = Announce(alice, "Running");
    ASSERT_TRUE(Launch(alice, running));
    const int lobby = Announce(alice, "Lobby");
    ASSERT_TRUE(Launch(alice, lobby));
    const int created = Announce(alice, "Created");
    // A game that was not launched has no saved data, so some is put in by hand to show that it is
    // deleted together with the game's row.
    m_Server->Store().StoreGame(created, "c2F2ZQ==");
    m_Server->Store().SetGameStatus(running, "RUNNING");
    alice.Send(CLogout("Alice", "pw", "Alice"));
    // The wait is for the user to vanish from the server's memory, the sign that the logout was
    // handled, not for a channel-list answer as in Sync.
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Application().FindUser("Alice") == nullptr; }));
    // Each state moves in its own way: RUNNING becomes SAVED, RUNNING_LOBBY becomes RUNNING, and a
    // game only created is removed.
    EXPECT_EQ(StatusOf(running), "SAVED");
    EXPECT_EQ(StatusOf(lobby), "RUNNING");
    EXPECT_EQ(m_Server->Store().GetCreatedGame(created).GetRowCount(), 0u);
    EXPECT_EQ(m_Server->Store().GetStoredGame(created).GetRowCount(), 0u);
}

// Every combination of the two stores and two game names, so a failure names both. The PostgreSQL
// runs skip themselves where no server can start.
INSTANTIATE_TEST_SUITE_P(Backends, MetaserverGamesTest,
                         ::testing::Values(SGamesSetup{ELobbyBackend::SQLITE, "conclave"},
                                           SGamesSetup{ELobbyBackend::SQLITE, "rivals"},
                                           SGamesSetup{ELobbyBackend::POSTGRES, "conclave"},
                                           SGamesSetup{ELobbyBackend::POSTGRES, "rivals"}),
                         GamesSetupName);

TEST(LadderRatingTest, ThreePlayersTakeTheirExpectedScoresAgainstTheOthersMean)
{
    // Player 1 wins, player 3 loses and player 2 draws, as the scores below show.
    const CLadderCalculator calculator(1, {3}, {2});
    const LadderRating::CScores before = {{1, 1200}, {2, 1000}, {3, 800}};
    struct SRow
    {
        std::int32_t m_Id;
        double m_OthersMean;
        double m_Expected;
        int m_After;
    };
    // Each player is rated against the mean score of the others. For player 1 that is (1000 + 800)
    // / 2 = 900, and 1 / (1 + 10^((900 - 1200) / 400)) gives 0.84902. The win then adds 32 * (1 -
    // 0.84902) = 4.83, so 1200 becomes 1205. Player 3 loses 32 * 0.15098 = 4.83 and falls to 795,
    // and player 2, expected to draw, stays at 1000.
    for (const SRow& row : {SRow{1, 900.0, 0.84902, 1205}, SRow{2, 1000.0, 0.5, 1000}, SRow{3, 1100.0, 0.15098, 795}})
    {
        EXPECT_NEAR(LadderRating::ExpectedScore(before.at(row.m_Id), row.m_OthersMean), row.m_Expected, 1e-5);
        EXPECT_EQ(LadderRating::Rate(calculator, before).at(row.m_Id), row.m_After) << row.m_Id;
    }
    // A player without a score, and a game left with one player, change nothing.
    EXPECT_EQ(LadderRating::Rate(CLadderCalculator(1, {9}, {}), {{1, 1000}}).size(), 0u);
    // With -1 there is no winner and both players lose: each was expected to score 0.5 and drops
    // by 16.
    EXPECT_EQ(LadderRating::Rate(CLadderCalculator(-1, {1, 2}, {}), {{1, 1000}, {2, 1000}}).at(1), 984);
}
