// The lobby server's logins and the check of every other request against
// the session of its connection, on SQLite and, where a server can start,
// on PostgreSQL.

#include "lobby/lobby_game_info.h"
#include "metaserver_harness.h"
#include "postgres_cluster.h"

namespace
{
enum class ELoginBackend
{
    SQLITE,
    POSTGRES,
};

// Each test starts with the same users and one channel on tables made anew, and runs once for each
// backend.
class MetaserverLoginTest : public ::testing::TestWithParam<ELoginBackend>, protected CLobbyServerFixture
{
protected:
    // The cluster is shared by the suite's tests and goes after the last of them; reset does
    // nothing if no PostgreSQL test made one.
    static void TearDownTestSuite() { s_Cluster.reset(); }

    void SetUp() override
    {
        std::unique_ptr<CSqlDatabase> database;
        if (GetParam() == ELoginBackend::SQLITE)
        {
            char pattern[] = "/tmp/lobbylogin.XXXXXX";
            // mkdtemp writes the folder's name over the X's, hence a char array and not a literal.
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_Folder = pattern;
            database = std::make_unique<CSqliteDatabase>(m_Folder + "/lobby.db");
        }
        else
        {
            // Made by the first test that needs it. One that failed to start is kept too, so later
            // tests skip at once and do not try again.
            if (!s_Cluster)
                s_Cluster = std::make_unique<CPostgresCluster>();
            if (!s_Cluster->IsStarted())
                GTEST_SKIP() << "PostgreSQL: " << s_Cluster->GetSkipReason();
            database = std::make_unique<CPostgresDatabase>(s_Cluster->GetSettings());
            // The cluster outlives a test, so the tables of the one before are dropped here, ahead
            // of StartServer, which creates the schema.
            for (const char* table : {"users", "created_conclave_games", "conclave_users", "conclave_stored_games",
                                      "users_in_conclavegames", "conclave_ladder"})
                database->Query(std::string("DROP TABLE IF EXISTS \"") + table + "\"");
        }
        StartServer(std::move(database));
        m_Server->AddUser("Alice", "apple");
        m_Server->AddUser("Bob", "banana");
        m_Server->AddUser("Root", "rootpw", "admin");
        m_Server->AddUser("Banned", "plum");
        m_Server->Store().SetUserStatus("Banned", "ban");
        // These two go past the harness's hashing: one row holds the plain password, the other its
        // bare MD5 digest. The first test expects result 2 for both, even with the right password.
        m_Server->Store().AddUser("Legacy", "pear", "normal");
        m_Server->Store().AddUser("LegacyDigest", MD5::HexDigestOf("pear"), "normal");
        // Type 1 marks a channel that stands without members; one made by a chat line has type 0.
        m_Server->Application().AddChannel(std::make_unique<CMetaserverChannel>("General", 1, ""));
    }

    void TearDown() override
    {
        // A skipped or failed SetUp leaves no server. Where there is one, it stops first, because
        // its database file lies in the folder removed next.
        if (m_Server)
            StopServer();
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
    }

    static std::unique_ptr<CPostgresCluster> s_Cluster;
    std::string m_Folder;
};

std::unique_ptr<CPostgresCluster> MetaserverLoginTest::s_Cluster;

// Gives the last part of each test's name, which googletest wants unique and made of letters,
// digits or underscores.
std::string LoginBackendName(const ::testing::TestParamInfo<ELoginBackend>& info)
{
    return info.param == ELoginBackend::SQLITE ? "Sqlite" : "Postgres";
}
} // namespace

// The results told apart here are 1 for success, 2 for a password that does not match, 3 for an
// unknown name and 5 for a banned user. Names are matched by case, so "alice" is unknown, and a
// ban is answered before the password counts: "Banned" gets 5 with the right one and the wrong one
// alike.
TEST_P(MetaserverLoginTest, EachLoginGetsItsResultAndOnlyASuccessTheMessageOfTheDay)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Password;
        int m_Result;
    };
    const SCase cases[] = {
        {"Alice", "apple", 1},   {"alice", "apple", 3},        {"Nobody", "apple", 3},
        {"Bob", "wrong", 2},     {"Banned", "plum", 5},        {"Banned", "wrong", 5},
        {"Legacy", "pear", 2},   {"LegacyDigest", "pear", 2},  {"Root", "rootpw", 1},
    };
    for (const SCase& entry : cases)
    {
        // A connection holds one session, so each case needs its own.
        CLobbyTestClient& client = Connect();
        EXPECT_EQ(Login(client, entry.m_Name, entry.m_Password), entry.m_Result) << entry.m_Name;
        // Login returns as soon as a refusal arrives; the extra time lets a second response or a
        // message of the day show up if one was sent.
        PumpFor(0.05);
        const auto responses = client.Answers<CLoginResponse>();
        ASSERT_EQ(responses.size(), 1u) << entry.m_Name;
        const auto motd = client.Answers<CMessageOfTheDay>();
        ASSERT_EQ(motd.size(), entry.m_Result == 1 ? 1u : 0u) << entry.m_Name;
        if (entry.m_Result != 1)
        {
            // A failed login names no user and looks up no type.
            EXPECT_EQ(responses[0]->m_UserId, 0u);
            EXPECT_EQ(responses[0]->m_UserType, 0);
            continue;
        }
        EXPECT_EQ(motd[0]->m_Text, "Welcome");
        EXPECT_EQ(responses[0]->m_UserType, std::string(entry.m_Name) == "Root" ? 2 : 0);
        // The response has to come before the message of the day.
        EXPECT_EQ(client.AllAnswers().front()->GetType(), CLoginResponse::TYPE);
        // The idle time reads "1" while the user is logged in and goes back to "0" at logout.
        EXPECT_EQ(m_Server->IdleTimeOf(entry.m_Name), "1");
    }
    // Alice and Root are the two that got in, and neither has logged out.
    EXPECT_EQ(m_Server->Application().GetUserCount(), 2u);
}

TEST_P(MetaserverLoginTest, ALoggedInUserIsRefusedUntilItLogsOut)
{
    CLobbyTestClient& first = LoggedIn("Alice", "apple");
    CLobbyTestClient& second = Connect();
    // Result 6 covers both refusals: a name that already has a session, and below, a connection
    // that already has one.
    EXPECT_EQ(Login(second, "Alice", "apple"), 6);
    // One session a connection.
    EXPECT_EQ(Login(first, "Bob", "banana"), 6);

    first.Send(CLogout("Alice", "apple", "Alice"));
    // The wait is on the server's own list of users, not on an answer, so the second login cannot
    // overtake the logout.
    ASSERT_TRUE(PumpUntil([&] { return m_Server->Application().FindUser("Alice") == nullptr; }));
    EXPECT_EQ(m_Server->IdleTimeOf("Alice"), "0");
    EXPECT_EQ(Login(second, "Alice", "apple"), 1);
}

TEST_P(MetaserverLoginTest, ADuplicateAfterAnIdleTimeResetIsRefusedAndKeepsTheFirstUsersGames)
{
    CLobbyTestClient& first = LoggedIn("Alice", "apple");
    CLobbyGameInfo game;
    game.m_Name = "Alice's war";
    game.m_Creator = "Alice";
    // The store gives the game its identity, which has to be set before the copy for the
    // application is made below.
    game.m_Identity = m_Server->Store().AddCreatedGame(game, "2026-12-30 19:00");
    m_Server->Application().AddGame(std::make_unique<CLobbyGameInfo>(game));
    // Now the store says Alice is logged out while the application still holds her session, so the
    // refusal has to come from the application's own list.
    m_Server->Store().SetLoggedIn("Alice", false);

    CLobbyTestClient& second = Connect();
    EXPECT_EQ(Login(second, "Alice", "apple"), 6);
    EXPECT_NE(m_Server->Application().FindGame("Alice"), nullptr);
    EXPECT_EQ(m_Server->Store().GetGamesOfCreator("Alice").GetRowCount(), 1u);
    const CMetaserverUser* kept = m_Server->Application().FindUser("Alice");
    ASSERT_NE(kept, nullptr);
    // The session must still be that of the first connection, and the second must have gained
    // none.
    EXPECT_EQ(kept->GetMachineId(), first.GetMachineId());
    EXPECT_EQ(m_Server->Application().FindUserOfMachine(second.GetMachineId()), nullptr);
}

TEST_P(MetaserverLoginTest, AStoreFailureAnswersZero)
{
    // Dropped after the server has started, so it is the login's own query that fails. The
    // expected 0 is an answer from the server; silence would make Login return -1.
    m_Server->Query("DROP TABLE \"users\"");
    CLobbyTestClient& client = Connect();
    EXPECT_EQ(Login(client, "Alice", "apple"), 0);
}

TEST_P(MetaserverLoginTest, AForgedRequestChangesNothingAndIsNotAnswered)
{
    CLobbyTestClient& alice = LoggedIn("Alice", "apple");
    CLobbyTestClient& bob = LoggedIn("Bob", "banana");
    CLobbyTestClient& stranger = Connect();
    // Alice needs a channel to be moved from: a forged join or chat line that took effect would
    // show as a change of it.
    alice.Send(CJoinChannel("Alice", "apple", alice.m_UserId, "General", LobbyIdentities::CHANNEL_HANDLER, ""));
    ASSERT_TRUE(PumpUntil([&] { return !alice.Answers<CChannelUserList>().empty(); }));
    alice.ClearAnswers();

    struct SCase
    {
        // Names the forgery in the failure message, as the cases share one loop.
        const char* m_What;
        CLobbyTestClient* m_From;
        std::unique_ptr<CCommand> m_Request;
    };
    std::vector<SCase> cases;
    // Bob's own credentials and session are right here; it is the name to log out that is not his.
    // The next two cases do the same with Alice's id.
    cases.push_back({"a logout of another name", &bob, std::make_unique<CLogout>("Bob", "banana", "Alice")});
    cases.push_back({"a channel join for another id", &bob,
                     std::make_unique<CJoinChannel>("Bob", "banana", alice.m_UserId, "General",
                                                    LobbyIdentities::CHANNEL_HANDLER, "")});
    cases.push_back({"a chat line for another id", &bob,
                     std::make_unique<CSendChatMessage>("Bob", "banana", "/join Elsewhere", alice.m_UserId)});
    // The credentials are valid, but they are Alice's and arrive on Bob's connection.
    cases.push_back({"another user's credentials", &bob,
                     std::make_unique<CLobbyRequest>("Alice", "apple", CLobbyRequest::USERS)});
    cases.push_back({"a wrong digest", &bob, std::make_unique<CLobbyRequest>("Bob", "nope", CLobbyRequest::USERS)});
    cases.push_back({"a connection without a session", &stranger,
                     std::make_unique<CLobbyRequest>("Alice", "apple", CLobbyRequest::CHANNELS)});
    cases.push_back({"a search without a session", &stranger, std::make_unique<CFindUser>("Alice", "apple", "Bob", 0)});
    cases.push_back({"a logout without a session", &stranger, std::make_unique<CLogout>("Alice", "apple", "Alice")});
    // A ban request carries no credentials, so the session of its connection alone decides.
    cases.push_back({"a ban from no administrator", &bob, std::make_unique<CBanUser>("Alice", true)});
    cases.push_back({"a ban without a session", &stranger, std::make_unique<CBanUser>("Alice", true)});
    for (const SCase& entry : cases)
    {
        entry.m_From->Send(*entry.m_Request);
        // Silence can't be waited for, so each case gets a fixed time to go wrong.
        PumpFor(0.15);
        // Every client is checked, since a wrongly accepted request could also notify Alice.
        for (const auto& client : m_Clients)
            EXPECT_TRUE(client->AllAnswers().empty()) << entry.m_What;
        const CMetaserverUser* user = m_Server->Application().FindUser("Alice");
        ASSERT_NE(user, nullptr) << entry.m_What;
        ASSERT_NE(user->GetChannel(), nullptr) << entry.m_What;
        EXPECT_EQ(user->GetChannel()->m_Name, "General") << entry.m_What;
        // Field 5 is where a ban would show; SetUserStatus writes "ban", and an ordinary user has
        // "normal".
        EXPECT_EQ(m_Server->Store().FindUser("Alice").GetField(0, 5), "normal") << entry.m_What;
        EXPECT_EQ(m_Server->Application().FindChannel("Elsewhere"), nullptr) << entry.m_What;
    }
    // The same requests from their own sessions do act.
    bob.Send(CLobbyRequest("Bob", "banana", CLobbyRequest::USERS));
    EXPECT_TRUE(PumpUntil([&] { return !bob.Answers<CAllUserList>().empty(); }));
}

TEST_P(MetaserverLoginTest, AnAdministratorsBanEndsTheSessionAndBarsTheNextLogin)
{
    CLobbyTestClient& root = LoggedIn("Root", "rootpw");
    LoggedIn("Bob", "banana");
    root.Send(CBanUser("Bob", true));
    // By the time the administrator has the answer, the ban is fully done: the checks below read
    // the server's state without pumping again.
    ASSERT_TRUE(PumpUntil([&] { return !root.Answers<CFindUserResponse>().empty(); }));
    const CFindUserResponse& answer = *root.Answers<CFindUserResponse>().front();
    EXPECT_EQ(answer.m_User.m_Name, "Bob");
    EXPECT_EQ(answer.m_User.m_Status, 1);
    EXPECT_EQ(m_Server->Application().FindUser("Bob"), nullptr);
    EXPECT_EQ(m_Server->IdleTimeOf("Bob"), "0");
    EXPECT_EQ(Login(Connect(), "Bob", "banana"), 5);

    root.Send(CBanUser("Bob", false));
    // The first answer was not cleared, so the lifted ban's answer is the second.
    ASSERT_TRUE(PumpUntil([&] { return root.Answers<CFindUserResponse>().size() == 2; }));
    EXPECT_EQ(m_Server->Store().FindUser("Bob").GetField(0, 5), "normal");
}

INSTANTIATE_TEST_SUITE_P(Backends, MetaserverLoginTest, ::testing::Values(ELoginBackend::SQLITE, ELoginBackend::POSTGRES),
                         LoginBackendName);
