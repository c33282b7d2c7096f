/*
 * Runs the lobby's store of users, games and ladder against real databases, and then the parts
 * below it: game names, password hashes, query results and the choice of database. The store tests
 * run once for each pair of backend and game name, as the game name decides the table layout and
 * with it the column positions. Each of them starts with empty tables: SQLite gets a new folder,
 * while PostgreSQL keeps one cluster for the suite and drops its tables. The store works on the
 * database it was given, so the database is opened first and closed last.
 */
#include "lobby/lobby_store.h"

#include "lobby/lobby_database.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_password.h"
#include "lobby/sqlite_database.h"
#include "maths/md5.h"
#include "platform/exception.h"
#include "postgres_cluster.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace
{
enum class EBackend
{
    SQLITE,
    POSTGRES,
};

// One run of the suite. The name in m_Game selects the layout: DEFAULT_GAME gives the default one,
// and "other" stands for the second layout.
struct SStoreCase
{
    EBackend m_Backend;
    const char* m_Game;
};

// GoogleTest accepts only letters, digits and underscores in these names and wants each to be
// unique, which backend and game together are, as in "Sqlite_other".
std::string CaseName(const ::testing::TestParamInfo<SStoreCase>& info)
{
    return std::string(info.param.m_Backend == EBackend::SQLITE ? "Sqlite" : "Postgres") + "_" + info.param.m_Game;
}

class LobbyStoreTest : public ::testing::TestWithParam<SStoreCase>
{
protected:
    // The cluster is static and outlives the single tests, so it has to be released here, after
    // the last test of the suite.
    static void TearDownTestSuite() { s_Cluster.reset(); }

    void SetUp() override
    {
        if (GetParam().m_Backend == EBackend::SQLITE)
        {
            // mkdtemp writes the chosen name over the X characters, so this must be an array that
            // can be changed and not a pointer to a literal.
            char pattern[] = "/tmp/lobbystore.XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_Folder = pattern;
            m_Database = std::make_unique<CSqliteDatabase>(m_Folder + "/lobby.db");
        }
        else
        {
            // Started by the first PostgreSQL case that needs it. A cluster that failed to start
            // is kept as well, so the later cases skip at once without trying again.
            if (!s_Cluster)
                s_Cluster = std::make_unique<CPostgresCluster>();
            if (!s_Cluster->IsStarted())
                GTEST_SKIP() << "PostgreSQL: " << s_Cluster->GetSkipReason();
            m_Database = std::make_unique<CPostgresDatabase>(s_Cluster->GetSettings());
            // The cluster still holds what the previous test left, possibly in the other layout,
            // so the tables of both are dropped. IF EXISTS covers the first run and the tables the
            // last layout did not make.
            for (const char* table : {"users", "created_conclave_games", "conclave_users", "other_users",
                                      "created_other_games", "conclave_stored_games", "users_in_conclavegames",
                                      "conclave_ladder"})
                m_Database->Query(std::string("DROP TABLE IF EXISTS \"") + table + "\"");
        }
        // The store receives the database by reference, so m_Database must be set by now and must
        // outlive the store.
        m_Store = std::make_unique<CLobbyStore>(*m_Database, GetParam().m_Game);
        m_Store->CreateSchema();
    }

    void TearDown() override
    {
        // Also runs after a skipped or failed SetUp, when both pointers may be null, which reset
        // allows. The order is fixed: the store goes before its database, and the database closes
        // its file before the folder is removed.
        m_Store.reset();
        m_Database.reset();
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);
    }

    // The table name becomes part of the statement as it is, so a caller with a literal name
    // brings the double quotes along.
    CQueryResult SelectAll(const std::string& table) { return m_Database->Query("SELECT * FROM " + table); }

    static std::unique_ptr<CPostgresCluster> s_Cluster;
    std::string m_Folder;
    std::unique_ptr<CSqlDatabase> m_Database;
    std::unique_ptr<CLobbyStore> m_Store;
};

std::unique_ptr<CPostgresCluster> LobbyStoreTest::s_Cluster;

CLobbyGameInfo MakeGame(const std::string& name, const std::string& creator)
{
    CLobbyGameInfo game;
    game.m_Name = name;
    game.m_Creator = creator;
    game.m_Password = "pw";
    game.m_Type = CLobbyGameInfo::TYPE_TOURNAMENT;
    return game;
}

// Each text would change a statement if it were pasted into it: a column name, both kinds of
// quote, a backslash at the end, a whole second statement, and bytes outside ASCII.
const std::vector<std::string>& HostileNames()
{
    static const std::vector<std::string> names = {"username", "a\"b", "x\\", "'; DROP TABLE users; --",
                                                   "\xA7Y\xA7!", "it's"};
    return names;
}
} // namespace

TEST_P(LobbyStoreTest, HostileNamesStayData)
{
    m_Store->AddUser("alice", "hash", "normal");
    // Quoted as a text, "username" would compare the column with itself.
    EXPECT_EQ(m_Store->FindUser("username").GetRowCount(), 0u);
    // All names are added before the first is looked up, so a search that matches more than its
    // own name shows up as a row count above 1.
    for (const std::string& name : HostileNames())
        m_Store->AddUser(name, "hash of " + name, "normal");
    for (const std::string& name : HostileNames())
    {
        const CQueryResult found = m_Store->FindUser(name);
        ASSERT_EQ(found.GetRowCount(), 1u) << name;
        // The name is column 1 in the default layout and column 5 in the other; the hash follows
        // it directly in both.
        const std::size_t nameAt = m_Store->IsDefaultLayout() ? 1 : 5;
        EXPECT_EQ(found.GetField(0, nameAt), name);
        EXPECT_EQ(found.GetField(0, nameAt + 1), "hash of " + name);
        m_Store->SetLoggedIn(name, true);
        m_Store->SetUserStatus(name, "ban");
        m_Store->CountLogin(name);
    }
    // Six names and alice make 7 rows, so the table still exists and no insert was lost or
    // doubled.
    EXPECT_EQ(SelectAll(m_Store->GetUsersTable()).GetRowCount(), HostileNames().size() + 1);
    const CQueryResult alice = m_Store->FindUser("alice");
    const std::size_t statusAt = m_Store->IsDefaultLayout() ? 5 : 8;
    // The six users were set to "ban" one by one. If one of those updates had matched more than
    // its own row, alice would no longer be "normal".
    EXPECT_EQ(alice.GetField(0, statusAt), "normal");

    for (const std::string& name : HostileNames())
        m_Store->AddCreatedGame(MakeGame(name, name), "2009-07-03 09:05");
    for (const std::string& name : HostileNames())
    {
        const CQueryResult games = m_Store->GetGamesOfCreator(name);
        ASSERT_EQ(games.GetRowCount(), 1u) << name;
        EXPECT_EQ(games.GetField(0, 1), name);
    }
}

TEST_P(LobbyStoreTest, SelectAllGivesTheColumnsInTheReadersPositions)
{
    m_Store->AddUser("alice", "hash", "administrator");
    m_Store->SetLoggedIn("alice", true);
    // A plain SELECT * must give the same order as FindUser, because readers pick fields by
    // position. Adding or moving a column in the schema breaks them.
    EXPECT_EQ(SelectAll(m_Store->GetUsersTable()).GetFirstRow(), m_Store->FindUser("alice").GetFirstRow());
    const CQueryResult alice = m_Store->FindUser("alice");
    // The ID is given by the database, so the expected row takes it from the result; all other
    // fields are fixed. The login flag is "1" in column 3 here and in column 9 of the other
    // layout.
    if (m_Store->IsDefaultLayout())
        EXPECT_EQ(alice.GetFirstRow(), (CQueryResult::CRow{alice.GetField(0, 0), "alice", "hash", "1", "administrator", "normal"}));
    else
        EXPECT_EQ(alice.GetFirstRow(), (CQueryResult::CRow{alice.GetField(0, 0), "0", "0", "0", "", "alice", "hash",
                                                           "administrator", "normal", "1", ""}));

    const int id = m_Store->AddCreatedGame(MakeGame("War", "alice"), "2009-07-03 09:05");
    const CQueryResult row = m_Store->GetCreatedGame(id);
    EXPECT_EQ(SelectAll(m_Store->GetCreatedGamesTable()).GetFirstRow(), row.GetFirstRow());
    // Only the default layout has the ladder and type columns that FromRow expects. The other has
    // six columns, with the password directly after the status, and is compared as a plain row.
    if (m_Store->IsDefaultLayout())
    {
        const auto game = CLobbyGameInfo::FromRow(row.GetFirstRow());
        EXPECT_EQ(game->m_Identity, id);
        EXPECT_EQ(game->m_Name, "War");
        EXPECT_EQ(game->m_Creator, "alice");
        EXPECT_EQ(game->m_Status, 0);
        EXPECT_EQ(game->m_Password, "pw");
        EXPECT_EQ(game->m_DateTime, (LobbyValues::SDateTime{2009, 7, 3, 9, 5}));
        EXPECT_EQ(game->m_Type, CLobbyGameInfo::TYPE_TOURNAMENT);
    }
    else
        EXPECT_EQ(row.GetFirstRow(), (CQueryResult::CRow{std::to_string(id), "War", "alice", "created", "pw",
                                                          "2009-07-03 09:05"}));

    m_Store->StoreGame(id, "QUJD");
    // Storing under the same ID replaces the first text, so one row with "REVG" is left.
    m_Store->StoreGame(id, "REVG");
    EXPECT_EQ(SelectAll("\"conclave_stored_games\"").GetRows(), (std::vector<CQueryResult::CRow>{{std::to_string(id), "REVG"}}));
    EXPECT_EQ(m_Store->GetStoredGame(id).GetField(0, 1), "REVG");

    m_Store->CountLadderStart(4);
    m_Store->CountLadderStart(4);
    // The first start creates the row with score 1000 and the second only raises its count, which
    // gives 2 for user 4. No user with that ID has to exist for this.
    EXPECT_EQ(SelectAll("\"conclave_ladder\"").GetFirstRow(), (CQueryResult::CRow{"4", "2", "0", "0", "0", "0", "1000"}));
}

// The games of another creator are added in between, so the ascending order has to come from the
// IDs and not from neighbouring rows.
TEST_P(LobbyStoreTest, OneCreatorsGamesTakeAscendingIds)
{
    m_Store->AddCreatedGame(MakeGame("Other", "bert"), "");
    const int first = m_Store->AddCreatedGame(MakeGame("One", "alice"), "");
    m_Store->AddCreatedGame(MakeGame("Between", "bert"), "");
    const int second = m_Store->AddCreatedGame(MakeGame("Two", "alice"), "");
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    const CQueryResult games = m_Store->GetGamesOfCreator("alice");
    ASSERT_EQ(games.GetRowCount(), 2u);
    // Row 1 is the later game, so the list runs from the oldest to the newest.
    EXPECT_EQ(games.GetField(1, 0), std::to_string(second));

    m_Store->SetGameStatus(second, "RUNNING");
    m_Store->RemoveCreatedGamesOf("alice");
    // Only the game still in its created state is removed; the one set to "RUNNING" stays.
    ASSERT_EQ(m_Store->GetGamesOfCreator("alice").GetRowCount(), 1u);
    // The second text is the status a game must have now and the third the one it gets, so games
    // in another state are left alone.
    m_Store->SetGameStatusOfCreator("alice", "RUNNING", "SAVED");
    EXPECT_EQ(m_Store->GetCreatedGame(second).GetField(0, 3), "SAVED");
}

TEST_P(LobbyStoreTest, TheGamesAKilledRunLeftCreatedGoWithTheirStoredGamesAndTheLaunchedStay)
{
    const int announced = m_Store->AddCreatedGame(MakeGame("Announced", "alice"), "");
    const int launched = m_Store->AddCreatedGame(MakeGame("Launched", "bert"), "");
    const int other = m_Store->AddCreatedGame(MakeGame("Other", "carl"), "");
    m_Store->SetGameStatus(launched, "RUNNING");
    m_Store->StoreGame(announced, "YWJj");
    m_Store->StoreGame(launched, "ZGVm");
    // Returns the number of games removed, here "Announced" and "Other"; the stored data that goes
    // with them is not counted.
    EXPECT_EQ(m_Store->RemoveAllCreatedGames(), 2);
    EXPECT_EQ(m_Store->GetCreatedGame(announced).GetRowCount(), 0u);
    EXPECT_EQ(m_Store->GetCreatedGame(other).GetRowCount(), 0u);
    EXPECT_EQ(m_Store->GetStoredGame(announced).GetRowCount(), 0u);
    EXPECT_EQ(m_Store->GetCreatedGame(launched).GetField(0, 3), "RUNNING");
    // Stored data shares the fate of its game: the launched game stays, and so does its text.
    EXPECT_EQ(m_Store->GetStoredGame(launched).GetField(0, 1), "ZGVm");
    EXPECT_EQ(m_Store->RemoveAllCreatedGames(), 0);
}

TEST_P(LobbyStoreTest, AUserIsInAGameOnce)
{
    m_Store->AddGameUser(1, 7);
    m_Store->AddGameUser(2, 7);
    // Users 1 and 2 may both be in game 7, but the same pair a second time breaks the table's rule
    // and throws. The calls after it show that the database can still be used.
    EXPECT_THROW(m_Store->AddGameUser(1, 7), CDatabaseException);
    m_Store->ClearGameUsers(7);
    m_Store->AddGameUser(1, 7);
    EXPECT_EQ(SelectAll("\"users_in_conclavegames\"").GetRows(), (std::vector<CQueryResult::CRow>{{"1", "7"}}));
}

TEST_P(LobbyStoreTest, TheLadderListsUsersBestFirst)
{
    m_Store->AddUser("alice", "a", "normal");
    m_Store->AddUser("bert", "b", "normal");
    // The ladder's columns are compared in the default layout only; with the other one the test
    // ends after adding the users.
    if (!m_Store->IsDefaultLayout())
        return;
    const int alice = LobbyValues::ToInt(m_Store->FindUser("alice").GetField(0, 0));
    const int bert = LobbyValues::ToInt(m_Store->FindUser("bert").GetField(0, 0));
    m_Store->CountLadderStart(alice);
    m_Store->CountLadderStart(bert);
    // Both users start at 1000, which gives no order between them. Raising bert, who was added
    // last, makes sure the order comes from the score and not from the time of adding.
    m_Database->Query("UPDATE \"conclave_ladder\" SET score = 1100 WHERE \"user\" = $1", {bert});
    const CQueryResult ladder = m_Store->GetLadder(20);
    ASSERT_EQ(ladder.GetRowCount(), 2u);
    EXPECT_EQ(ladder.GetField(0, 1), "bert");
    EXPECT_EQ(ladder.GetField(0, 6), std::to_string(bert));
    // A ladder row is the six user columns followed by the seven of the ladder: the user's ID
    // again at 6 and the score at 6 + 6 = 12, 13 fields in all.
    EXPECT_EQ(ladder.GetField(0, 12), "1100");
    EXPECT_EQ(ladder.GetRows()[1].size(), 13u);
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyStoreTest,
                         ::testing::Values(SStoreCase{EBackend::SQLITE, CLobbyStore::DEFAULT_GAME},
                                           SStoreCase{EBackend::SQLITE, "other"},
                                           SStoreCase{EBackend::POSTGRES, CLobbyStore::DEFAULT_GAME},
                                           SStoreCase{EBackend::POSTGRES, "other"}),
                         CaseName);

TEST(LobbyStoreGameNameTest, OnlyPlainGameNamesAreTaken)
{
    // The last name has 31 characters and is the longest accepted; one more digit makes the 32
    // that are refused below. A name starts with a lower-case letter, and digits and underscores
    // may follow.
    for (const char* good : {"conclave", "a", "other_2", "abcdefghijklmnopqrstuvwxyz01234"})
        EXPECT_TRUE(CLobbyStore::IsValidGameName(good)) << good;
    for (const char* bad : {"", "2nd", "Other", "a-b", "a b", "x\"; DROP TABLE users; --",
                            "abcdefghijklmnopqrstuvwxyz012345", "_a"})
        EXPECT_FALSE(CLobbyStore::IsValidGameName(bad)) << bad;
    CSqliteDatabase database(":memory:");
    // The constructor checks the name itself and throws, so no store exists under a name that
    // IsValidGameName refuses.
    EXPECT_THROW(CLobbyStore(database, "Bad\""), CDatabaseException);
}

TEST(LobbyPasswordTest, AHashVerifiesItsDigestOnly)
{
    const std::string digest = MD5::HexDigestOf("secret");
    const std::string hash = LobbyPassword::Hash(digest);
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix.
    ASSERT_EQ(hash.rfind("$y$", 0), 0u);
    EXPECT_TRUE(LobbyPassword::Verify(digest, hash));
    EXPECT_FALSE(LobbyPassword::Verify(MD5::HexDigestOf("Secret"), hash));
    EXPECT_FALSE(LobbyPassword::Verify(digest, hash.substr(0, hash.size() - 1)));
    // Hashing the same digest again gives another text, so two hashes cannot be compared to check
    // a password; Verify has to be used.
    EXPECT_NE(LobbyPassword::Hash(digest), hash);
    // Legacy forms are not read at login.
    EXPECT_FALSE(LobbyPassword::Verify(digest, digest));
    EXPECT_FALSE(LobbyPassword::Verify("secret", "secret"));
}

TEST(LobbyQueryResultTest, RowsRoundTripAndMissingFieldsAreEmpty)
{
    CSqliteDatabase database(":memory:");
    database.Query("CREATE TABLE t (a INTEGER, b TEXT)");
    // Numbers and texts can be mixed in the parameter list and fill $1 to $4 in order. The quotes
    // in the second value need no escaping, as it is not part of the statement.
    database.Query("INSERT INTO t VALUES ($1, $2), ($3, $4)", {7, "x \"y\"", -2, ""});
    const CQueryResult result = database.Query("SELECT a, b FROM t ORDER BY a DESC;");
    // All fields come back as text, so 7 is read as "7" and -2 as "-2".
    ASSERT_EQ(result.GetRows(), (std::vector<CQueryResult::CRow>{{"7", "x \"y\""}, {"-2", ""}}));
    EXPECT_EQ(result.GetField(1, 0), "-2");
    // A row or column past the end gives an empty text and does not throw. A caller cannot tell
    // this from a stored empty text, such as the one in row 1.
    EXPECT_EQ(result.GetField(2, 0), "");
    EXPECT_EQ(result.GetField(0, 2), "");
    EXPECT_EQ(CQueryResult().GetFirstRow(), CQueryResult::CRow());
    // Caught by hand because the message matters too: it must contain the failed statement.
    // Without a throw, ADD_FAILURE reports the test as failed.
    try
    {
        database.Query("SELECT a FROM missing");
        ADD_FAILURE() << "a failing statement throws";
    }
    catch (const CDatabaseException& failure)
    {
        EXPECT_NE(failure.GetText().find("SELECT a FROM missing"), std::string::npos);
    }
}

// Opens the database from settings alone: a path gives SQLite with its write-ahead log turned on,
// and m_Postgres switches to a server address. The inner block closes the SQLite file before its
// folder is removed.
TEST(LobbyDatabaseTest, AnSqliteFileUnlessPostgresIsConfigured)
{
    char pattern[] = "/tmp/lobbyopen.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    SLobbyDatabaseSettings settings;
    settings.m_SqlitePath = folder + "/lobby.db";
    {
        const std::unique_ptr<CSqlDatabase> database = OpenLobbyDatabase(settings);
        EXPECT_EQ(database->GetDialect(), CSqlDatabase::EDialect::SQLITE);
        EXPECT_EQ(database->Query("PRAGMA journal_mode").GetField(0, 0), "wal");
    }
    std::filesystem::remove_all(folder);
    // A host where nothing listens: refused, not hung.
    settings.m_Postgres = true;
    settings.m_Address = "127.0.0.1:1";
    // The SQLite path is still set at this point, so the throw also shows that a failed connection
    // does not fall back to the file.
    EXPECT_THROW(OpenLobbyDatabase(settings), CDatabaseException);
}
