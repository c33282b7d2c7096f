// The lobby server under faults: logins over the rate, a flood of
// connections from one address, connections that never log in, a store that
// throws, and a PostgreSQL server that goes away and comes back.

#include "lobby/lobby_values.h"
#include "metaserver_harness.h"
#include "net/network_settings.h"
#include "net/rate_bucket.h"
#include "postgres_cluster.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
// The SQLite store, whose statements throw what no store handler expects
// while the switch is on.
class CThrowingDatabase : public CSqlDatabase
{
public:
    explicit CThrowingDatabase(const std::string& path) : m_Database(path) {}
    CQueryResult Query(const std::string& statement, const std::vector<CSqlValue>& values = {}) override
    {
        if (m_Throw)
            throw std::runtime_error("the disk is on fire");
        return m_Database.Query(statement, values);
    }
    EDialect GetDialect() const override { return EDialect::SQLITE; }

    bool m_Throw = false;

private:
    CSqliteDatabase m_Database;
};

class MetaserverFaultsTest : public ::testing::Test, protected CLobbyServerFixture
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Lines));
        char pattern[] = "/tmp/lobbyfaults.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Settings = SNetworkSettings::Get();
    }
    void TearDown() override
    {
        if (m_Server)
            StopServer();
        SNetworkSettings::Get() = m_Settings;
        ResetLogging();
        std::filesystem::remove_all(m_Folder);
    }
    void Start(CMetaserverApplication::SSettings settings = {})
    {
        auto database = std::make_unique<CThrowingDatabase>(m_Folder + "/lobby.db");
        m_Database = database.get();
        StartServer(std::move(database), settings);
        m_Server->AddUser("Alice", "apple");
        m_Server->AddUser("Bob", "banana");
        m_Server->Application().AddChannel(std::make_unique<CMetaserverChannel>("General", 1, ""));
    }
    bool Logged(const std::string& text) const
    {
        return std::any_of(m_Lines.begin(), m_Lines.end(),
                           [&text](const SLoggedLine& line) { return line.m_Text.find(text) != std::string::npos; });
    }

    std::vector<SLoggedLine> m_Lines;
    std::string m_Folder;
    SNetworkSettings m_Settings;
    CThrowingDatabase* m_Database = nullptr;
};
} // namespace

TEST_F(MetaserverFaultsTest, AnAddressOverItsLoginRateIsToldBusyAndSpendsNothingOfTheNamesItTries)
{
    Start();
    CLobbyTestClient& attacker = Connect();
    // Its burst goes on unknown names; every later try is refused by its
    // address alone and answered with the busy code, not "wrong password".
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Login(attacker, "nobody" + std::to_string(i), "x"), 3);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Login(attacker, "Alice", "wrong"), 0);
    // Alice's own allowance is whole.
    EXPECT_EQ(Login(Connect(), "Alice", "apple"), 1);
    EXPECT_TRUE(Logged("over the rate"));
}

TEST_F(MetaserverFaultsTest, ARateBucketIsFullAgainOnceTheRateHasRefilledIt)
{
    const CRateBucket::SLimits limits{10.0, 2.0, 0.0, 0.0};
    const CRateBucket::CClock::time_point start{};
    CRateBucket bucket;
    EXPECT_TRUE(bucket.IsFull(limits, start));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(bucket.Take(limits, start));
    EXPECT_FALSE(bucket.Take(limits, start));
    // Ten taken at two a second: full again after five seconds, not before.
    EXPECT_FALSE(bucket.IsFull(limits, start + std::chrono::milliseconds(4900)));
    EXPECT_TRUE(bucket.IsFull(limits, start + std::chrono::seconds(5)));
}

TEST_F(MetaserverFaultsTest, ANameWithAControlByteIsRefusedWithItsReason)
{
    struct SCase
    {
        std::string m_Name;
        std::string m_Fault;
    };
    const std::vector<SCase> cases = {
        {"alice", ""},
        {"\xE9lise", ""},
        {"", "the name is empty"},
        {std::string(65, 'n'), "65 bytes long, over the bound of 64"},
        {"al\x1B[31mice", "control byte 0x1B at byte 3"},
        {"bell\a", "control byte 0x07 at byte 5"},
        {std::string("\x01") + "soh", "control byte 0x01 at byte 1"},
        {"tab\tname", "control byte 0x09"},
        {"del\x7F", "control byte 0x7F"},
        {"quo\"te", "double quote at byte 4"},
    };
    for (const SCase& entry : cases)
    {
        const std::string fault = LobbyValues::UserNameFault(entry.m_Name);
        if (entry.m_Fault.empty())
            EXPECT_EQ(fault, "") << LobbyValues::Printable(entry.m_Name);
        else
            EXPECT_NE(fault.find(entry.m_Fault), std::string::npos) << LobbyValues::Printable(entry.m_Name) << ": " << fault;
    }
    EXPECT_EQ(LobbyValues::Printable("a\x1B" "b\\c"), "a\\x1Bb\\x5Cc");

    Start();
    m_Server->Store().AddUser("Eve\x1B", "x", "normal");
    CLobbyTestClient& client = Connect();
    EXPECT_EQ(Login(client, "Eve\x1B", "x"), 3);
    EXPECT_TRUE(Logged("Login of \"Eve\\x1B\" refused: the name holds the control byte 0x1B"));
}

TEST_F(MetaserverFaultsTest, ConnectionsOverTheirAddressesLimitGoAndSoDoThoseThatNeverLogIn)
{
    SNetworkSettings::Get().m_MetaServerPeersPerAddress = 2;
    CMetaserverApplication::SSettings settings;
    settings.m_LoginTimeout = std::chrono::milliseconds(200);
    Start(settings);
    // Three connections of one address: the third is sent away at once.
    std::vector<std::unique_ptr<CRawPeer>> peers;
    for (int i = 0; i < 3; ++i)
    {
        peers.push_back(std::make_unique<CRawPeer>(60, 0));
        peers.back()->ConnectTo(1, m_Server->Port());
    }
    const auto pumpPeers = [&] {
        Pump();
        for (const auto& peer : peers)
            peer->Poll();
    };
    const auto disconnected = [&] {
        return static_cast<int>(std::count_if(peers.begin(), peers.end(),
                                              [](const auto& peer) { return peer->m_Disconnected; }));
    };
    ASSERT_TRUE(TestPumpUntil(pumpPeers, [&] { return disconnected() == 1; }));
    // Another address still gets in and logs in; the two of the first
    // address, joined but never logged in, are sent away after the login
    // time-out while the logged-in session stays.
    CLobbyTestClient& alice = LoggedIn("Alice", "apple");
    for (const auto& peer : peers)
        if (!peer->m_Disconnected)
            peer->SendControl(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(LobbyTestVersion()));
    ASSERT_TRUE(TestPumpUntil(pumpPeers, [&] { return disconnected() == 3; }));
    EXPECT_TRUE(Logged("did not log in: sent away"));
    EXPECT_EQ(Login(alice, "Alice", "apple"), 6);
    EXPECT_NE(m_Server->Application().FindUser("Alice"), nullptr);
}

TEST_F(MetaserverFaultsTest, ARequestThatThrowsIsLoggedAndTheServerGoesOn)
{
    Start();
    CLobbyTestClient& alice = LoggedIn("Alice", "apple");
    CLobbyGameInfo game;
    game.m_Name = "War";
    game.m_Password = "pw";
    m_Database->m_Throw = true;
    alice.Send(CAnnounceGame("Alice", alice.m_Password, &game, true));
    ASSERT_TRUE(PumpUntil([&] { return Logged("failed: the disk is on fire"); }));
    m_Database->m_Throw = false;
    EXPECT_EQ(Login(Connect(), "Bob", "banana"), 1);
}

TEST_F(MetaserverFaultsTest, APostgresStoreReconnectsAfterARestartAndFailsAtOnceWhileAway)
{
    CPostgresCluster cluster;
    if (!cluster.IsStarted())
        GTEST_SKIP() << "PostgreSQL: " << cluster.GetSkipReason();
    CPostgresDatabase::SSettings settings = cluster.GetSettings();
    settings.m_FirstBackOff = std::chrono::milliseconds(0);
    settings.m_LongestBackOff = std::chrono::milliseconds(0);
    CPostgresDatabase database(settings);
    database.Query("CREATE TABLE kept (value TEXT)");
    database.Query("INSERT INTO kept VALUES ('before')");

    // A restart between two statements is not seen: the next one reconnects.
    ASSERT_TRUE(cluster.Stop());
    ASSERT_TRUE(cluster.Start());
    database.Query("INSERT INTO kept VALUES ('after')");
    EXPECT_EQ(database.GetReconnectCount(), 1);

    // While the server is away every statement fails, and none blocks.
    ASSERT_TRUE(cluster.Stop());
    EXPECT_THROW(database.Query("INSERT INTO kept VALUES ('lost')"), CDatabaseException);
    EXPECT_THROW(database.Query("SELECT value FROM kept"), CDatabaseException);
    EXPECT_FALSE(database.IsConnected());
    ASSERT_TRUE(cluster.Start());
    const CQueryResult rows = database.Query("SELECT value FROM kept ORDER BY value");
    ASSERT_EQ(rows.GetRowCount(), 2u);
    EXPECT_EQ(rows.GetField(0, 0), "after");
    EXPECT_EQ(rows.GetField(1, 0), "before");
    EXPECT_EQ(database.GetReconnectCount(), 2);

    // With a back-off, a statement inside it fails without an attempt.
    CPostgresDatabase::SSettings slow = cluster.GetSettings();
    slow.m_FirstBackOff = std::chrono::minutes(1);
    CPostgresDatabase patient(slow);
    ASSERT_TRUE(cluster.Stop());
    EXPECT_THROW(patient.Query("SELECT 1"), CDatabaseException);
    ASSERT_TRUE(cluster.Start());
    try
    {
        patient.Query("SELECT 1");
        ADD_FAILURE() << "a statement inside the back-off ran";
    }
    catch (const CDatabaseException& exception)
    {
        EXPECT_NE(exception.GetText().find("is away"), std::string::npos) << exception.GetText();
    }
}
