// The lobby server and its administration tool as programs of their own:
// start-up, the users the tool makes, logins over loopback, the sessions
// that go silent or drop, and the shut-down on SIGTERM.

#include "lobby/metaserver_configuration.h"
#include "lobby/sqlite_database.h"
#include "valkenrathlib/lobby/metaserver_harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

// Drives the lobby server and its administration tool as child processes and judges them by exit
// codes, captured output, database rows and the answers that loopback clients get. One temporary
// folder per test holds the configuration, the database and the captured output, so the tool, the
// server and the test all work on the same lobby.db. A test writes a configuration, lets the tool
// add users, starts the server, connects and logs in clients, then stops the server and reads what
// it left behind. The database outlives a server, so a second start in the same test sees what the
// first one stored.
extern char** environ;

namespace
{
class LobbyProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterLobbyCommandPrototypes();
        // mkdtemp writes the unique ending into this buffer, so it must be a writable array and
        // not a literal.
        char pattern[] = "/tmp/lobbyprogram.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Port = TestNextPort(47000);
    }
    void TearDown() override
    {
        // The server goes first, so that it no longer uses the folder when that is removed. A test
        // that failed half-way may leave it running; after a test that stopped it, this call does
        // nothing.
        StopServer(SIGKILL);
        m_Clients.clear();
        std::filesystem::remove_all(m_Folder);
    }

    std::string WriteConfiguration(const std::string& extra)
    {
        const std::string path = m_Folder + "/lobby.conf";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a program is started on it.
        std::ofstream(path) << "port = " << m_Port << "\nlisten = \"127.0.0.1\"\nmotd = \"Hello\"\n"
                            << "channellist = { channel = { name = \"General\" } }\n"
                            << extra << "\n";
        return path;
    }
    // Opens the file anew on each call, so a polling caller sees output as it grows. A file that
    // does not exist yet reads as empty text.
    std::string Read(const std::string& name) const
    {
        std::ifstream file(m_Folder + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Runs the program with the input; its exit code.
    pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
                const std::string& output)
    {
        // Standard input comes from a file, so the program meets the end of input after this text;
        // with empty input it meets it at once.
        std::ofstream(m_Folder + "/input") << input;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, (m_Folder + "/input").c_str(), O_RDONLY, 0);
        // Truncating means that a capture holds only the latest run under its name. A restarted
        // server's "listening" is therefore not mistaken for that of the run before.
        posix_spawn_file_actions_addopen(&actions, 1, (m_Folder + "/" + output + ".out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (m_Folder + "/" + output + ".err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // The pointers go into the strings of words, which must not grow after this point, since
        // that could move them.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The program is still running here; the caller must collect it with Wait, or keep the pid
        // for StopServer.
        return pid;
    }
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        // A program ended by a signal gives 128 plus the signal's number, as in a shell: SIGKILL,
        // 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Returns only after the tool has ended, so admin.out and admin.err are complete, and they
    // hold this call's output alone. The input is the password line the tool reads.
    int Admin(const std::string& configuration, const std::vector<std::string>& words, const std::string& input = "")
    {
        std::vector<std::string> arguments{"--config", configuration};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return Wait(Spawn(KORVANE_LOBBY_ADMIN_PATH, arguments, input, "admin"));
    }
    void StartServer(const std::string& configuration)
    {
        // The pid is stored before the wait, so TearDown can still end a server that never reports
        // that it listens.
        m_Server = Spawn(KORVANE_LOBBY_PATH, {"--config", configuration}, "", "server");
        // It listens once the line is out.
        ASSERT_TRUE(TestPumpUntil([] {}, [this] { return Read("server.err").find("listening") != std::string::npos; },
                                  60.0))
            << Read("server.err");
    }
    int StopServer(int signal = SIGTERM)
    {
        // kill takes 0 and negative numbers as groups of processes, and -1 as every process it may
        // signal, so it must not be reached without a server.
        if (m_Server <= 0)
            return -1;
        kill(m_Server, signal);
        const int code = Wait(m_Server);
        // The pid has been collected and may be given to another process, so it is forgotten.
        m_Server = -1;
        return code;
    }

    void Poll()
    {
        // All clients are polled, also while a test waits for just one of them.
        for (const auto& client : m_Clients)
            client->Poll();
    }
    bool PollUntil(const std::function<bool()>& done, double seconds = 20.0)
    {
        return TestPumpUntil([this] { Poll(); }, done, seconds);
    }
    // Clients are numbered from 2 by their place in the list: the first is 2, the second 3, and
    // after m_Clients is cleared it starts at 2 again. The reference stays valid when more clients
    // connect, because the list holds pointers.
    CLobbyTestClient& Connect()
    {
        m_Clients.push_back(
            std::make_unique<CLobbyTestClient>(2 + static_cast<int>(m_Clients.size()), m_Port, CVersion()));
        CLobbyTestClient& client = *m_Clients.back();
        EXPECT_TRUE(PollUntil([&] { return client.IsConnected(); }));
        client.RequestId();
        EXPECT_TRUE(PollUntil([&] { return client.IsJoined(); }));
        return client;
    }
    // Gives the server's result, or -1 when no answer comes in time. The tests expect 1 for an
    // accepted login and 2 for a refused one.
    int Login(CLobbyTestClient& client, const std::string& name, const std::string& password)
    {
        client.Send(CRequestLogin(name, password, LobbyIdentities::LOGIN_HANDLER));
        if (!PollUntil([&] { return !client.Answers<CLoginResponse>().empty(); }))
            return -1;
        const int result = client.Answers<CLoginResponse>().back()->m_Result;
        // Otherwise the client's next login would find this answer and return before its own had
        // come.
        client.ClearAnswers();
        return result;
    }
    // One entry per user in the order they were added. The tests expect "1" while a user is logged
    // in and "0" otherwise.
    std::vector<std::string> IdleTimes()
    {
        CSqliteDatabase database(m_Folder + "/lobby.db");
        std::vector<std::string> times;
        const CQueryResult rows = database.Query("SELECT idletime FROM \"users\" ORDER BY id");
        for (const auto& row : rows.GetRows())
            times.push_back(row[0]);
        return times;
    }

    std::string m_Folder;
    std::uint16_t m_Port = 0;
    pid_t m_Server = -1;
    std::vector<std::unique_ptr<CLobbyTestClient>> m_Clients;
};
} // namespace

TEST_F(LobbyProgramTest, ABadGameNameEndsTheServerWithOneLine)
{
    const std::string configuration = m_Folder + "/bad.conf";
    std::ofstream(configuration) << "port = " << m_Port << "\ngame = \"Bad Name\"\n";
    EXPECT_NE(Wait(Spawn(KORVANE_LOBBY_PATH, {"--config", configuration}, "", "server")), 0);
    const std::string errors = Read("server.err");
    // Exactly one line break in the whole error output.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("Bad Name"), std::string::npos);
}

TEST_F(LobbyProgramTest, TheToolsUsersLogInAndSigtermLogsEveryoneOut)
{
    const std::string configuration = WriteConfiguration("idle_timeout = 60");
    ASSERT_EQ(Admin(configuration, {"add-user", "alice", "--type", "admin"}, "apple\n"), 0) << Read("admin.err");
    ASSERT_EQ(Admin(configuration, {"add-user", "bob"}, "banana\n"), 0);
    // Empty input offers no password, so carol is not added; the four entries expected of
    // IdleTimes below confirm it.
    EXPECT_EQ(Admin(configuration, {"add-user", "carol"}, ""), 1);
    EXPECT_EQ(Admin(configuration, {"set-password", "nobody"}, "x\n"), 1);
    ASSERT_EQ(Admin(configuration, {"set-password", "bob"}, "cherry\n"), 0);
    {
        CSqliteDatabase database(m_Folder + "/lobby.db");
        // Written past the tool, to get passwords in the old forms: one as plain text, one as an
        // MD5 digest.
        database.Query("INSERT INTO \"users\" (username, password) VALUES ('old', 'pear'), ('olddigest', $1)",
                       {MD5::HexDigestOf("plum")});
    }
    ASSERT_EQ(Admin(configuration, {"list"}), 0);
    const std::string listed = Read("admin.out");
    EXPECT_NE(listed.find("alice type=admin"), std::string::npos) << listed;
    EXPECT_NE(listed.find("old type=normal status=normal idletime=0 password=legacy"), std::string::npos);
    EXPECT_EQ(listed.find("apple"), std::string::npos);

    StartServer(configuration);
    EXPECT_EQ(Login(Connect(), "alice", "apple"), 1);
    EXPECT_EQ(Login(Connect(), "bob", "banana"), 2);
    EXPECT_EQ(Login(Connect(), "bob", "cherry"), 1);
    // A password in an old form is refused until migrate-passwords has converted it; the same
    // login succeeds at the end of the test.
    EXPECT_EQ(Login(Connect(), "old", "pear"), 2);
    EXPECT_EQ(IdleTimes(), (std::vector<std::string>{"1", "1", "0", "0"}));
    // Exit code 0 shows that the server handled SIGTERM and ended by itself; a process killed by
    // it would give 128 + 15 = 143.
    EXPECT_EQ(StopServer(), 0) << Read("server.err");
    EXPECT_EQ(IdleTimes(), (std::vector<std::string>{"0", "0", "0", "0"}));
    const std::string out = Read("server.out");
    EXPECT_NE(out.find("User alice logged out."), std::string::npos) << out;
    EXPECT_NE(out.find("User bob logged out."), std::string::npos);
    EXPECT_EQ(Read("server.err").find(CMetaserverConfiguration::DEFAULT_PASSWORD), std::string::npos);

    ASSERT_EQ(Admin(configuration, {"migrate-passwords"}), 0);
    // The two are old and olddigest; the tool stored alice's and bob's passwords in the current
    // form.
    EXPECT_NE(Read("admin.out").find("Migrated 2 passwords"), std::string::npos) << Read("admin.out");
    m_Clients.clear();
    StartServer(configuration);
    EXPECT_EQ(Login(Connect(), "old", "pear"), 1);
    EXPECT_EQ(Login(Connect(), "olddigest", "plum"), 1);
}

TEST_F(LobbyProgramTest, ASilentSessionEndsAfterTheIdleTimeAndADroppedOneAtOnce)
{
    const std::string configuration = WriteConfiguration("idle_timeout = 1");
    ASSERT_EQ(Admin(configuration, {"add-user", "alice"}, "apple\n"), 0);
    ASSERT_EQ(Admin(configuration, {"add-user", "bob"}, "banana\n"), 0);
    StartServer(configuration);
    CLobbyTestClient& alice = Connect();
    ASSERT_EQ(Login(alice, "alice", "apple"), 1);
    // Keep-alives hold a session past the idle time.
    for (int i = 0; i < 6; ++i)
    {
        alice.Send(CKeepAlive("alice", "apple"));
        // The condition is never true, so each round polls for the full 0.3 seconds. Six rounds
        // make about 1.8 seconds, well past the idle time of 1.
        TestPumpUntil([this] { Poll(); }, [] { return false; }, 0.3);
    }
    EXPECT_EQ(IdleTimes()[0], "1");
    // The client stays connected and polled but sends no more keep-alives, so only the idle time
    // can end the session.
    ASSERT_TRUE(PollUntil([this] { return Read("server.out").find("User alice logged out.") != std::string::npos; }));
    EXPECT_EQ(IdleTimes()[0], "0");

    CLobbyTestClient& bob = Connect();
    ASSERT_EQ(Login(bob, "bob", "banana"), 1);
    bob.Disconnect();
    const auto dropped = std::chrono::steady_clock::now();
    ASSERT_TRUE(PollUntil([this] { return Read("server.out").find("User bob logged out.") != std::string::npos; }));
    // The limit lies below the idle time of 1 second, so a logout by time-out would come too late
    // to pass.
    EXPECT_LT(std::chrono::steady_clock::now() - dropped, std::chrono::milliseconds(900));
    EXPECT_EQ(StopServer(), 0);
}

TEST_F(LobbyProgramTest, AConfigurationErrorStopsTheServerAtStartWithFileLineAndKey)
{
    const std::string configuration = WriteConfiguration("idle_timeout = 5\nbackend = \"oracle\"\nport = 99999999");
    EXPECT_EQ(Wait(Spawn(KORVANE_LOBBY_PATH, {"--config", configuration}, "", "server")), 1);
    const std::string errors = Read("server.err");
    EXPECT_NE(errors.find("lobby.conf line 6: backend: \"oracle\" is neither"), std::string::npos) << errors;
    EXPECT_NE(errors.find("lobby.conf line 7: port: 99999999 is out of its range 1 to 65535"), std::string::npos);
    EXPECT_NE(errors.find("not started"), std::string::npos);
    EXPECT_EQ(errors.find("listening"), std::string::npos);
}

TEST_F(LobbyProgramTest, TheAdminToolRefusesNamesWithControlBytesAndListsStoredOnesEscaped)
{
    const std::string configuration = WriteConfiguration("");
    // Three names with a control byte, and one of 300 plain letters that is refused for its
    // length.
    for (const std::string name : {std::string("ev\x1B[2Jil"), std::string("bell\a"), std::string("tab\tbed"),
                                   std::string(300, 'n')})
    {
        EXPECT_EQ(Admin(configuration, {"add-user", name}, "pw\n"), 1);
        EXPECT_NE(Read("admin.err").find("is refused: the name"), std::string::npos) << Read("admin.err");
    }
    {
        CSqliteDatabase database(m_Folder + "/lobby.db");
        // The tool would refuse this name, so it goes straight into the database.
        database.Query("INSERT INTO \"users\" (username, password) VALUES ($1, 'x')", {std::string("old\x1B")});
    }
    ASSERT_EQ(Admin(configuration, {"list"}), 0);
    const std::string listed = Read("admin.out");
    // The listing shows the four characters \x1B in place of the byte itself, which would
    // otherwise reach the terminal.
    EXPECT_NE(listed.find("old\\x1B type=normal"), std::string::npos) << listed;
    EXPECT_EQ(listed.find('\x1B'), std::string::npos);
}

TEST_F(LobbyProgramTest, AKilledServersCreatedGamesAreClosedAtTheNextStart)
{
    const std::string configuration = WriteConfiguration("");
    ASSERT_EQ(Admin(configuration, {"add-user", "alice"}, "apple\n"), 0);
    StartServer(configuration);
    CLobbyTestClient& alice = Connect();
    ASSERT_EQ(Login(alice, "alice", "apple"), 1);
    CLobbyGameInfo game;
    game.m_Name = "War";
    game.m_Password = "pw";
    alice.Send(CAnnounceGame("alice", "apple", &game, true));
    // Once the announcement is answered, the game's row is expected in the database, so the kill
    // cannot come before it.
    ASSERT_TRUE(PollUntil([&] { return !alice.Answers<CAnnounceDone>().empty(); }));
    // SIGKILL cannot be caught, so the server has no chance to close the game or log alice out.
    EXPECT_EQ(StopServer(SIGKILL), 128 + SIGKILL);
    m_Clients.clear();
    const auto created = [this] {
        CSqliteDatabase database(m_Folder + "/lobby.db");
        return database.Query("SELECT id FROM \"created_conclave_games\" WHERE status = 'created'").GetRowCount();
    };
    EXPECT_EQ(created(), 1u);
    StartServer(configuration);
    // StartServer returns once the server listens, so the old games must be closed before that.
    EXPECT_EQ(created(), 0u);
    EXPECT_NE(Read("server.err").find("Closed 1 games that an earlier run left created"), std::string::npos)
        << Read("server.err");
    // The killed server never logged alice out, and that must not keep her from logging in again.
    EXPECT_EQ(Login(Connect(), "alice", "apple"), 1);
    EXPECT_EQ(StopServer(), 0);
}
