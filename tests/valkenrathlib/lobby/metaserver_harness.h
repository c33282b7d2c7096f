/*
 * Puts server and clients under one pump, so nothing moves unless a test pumps: Pump gives the
 * server's loop a turn and then polls each client, which turns the packets that came in into typed
 * answers. A test starts the server over a database, connects clients, usually logs them in, sends
 * commands and pumps until a condition on the answers or on the server's state holds. Clients find
 * the server through the port the harness picked. The fixture owns both sides and drops the
 * clients before the server.
 */
#pragma once
// A lobby server in the test's process on the loopback network, over a
// store of the test's own, and lobby clients that speak to it by hand: each
// connects, gets its machine id, sends requests as packets and keeps the
// answers it receives, re-made from their bytes (never executed).

#include "lobby/lobby_answers.h"
#include "lobby/lobby_command.h"
#include "lobby/lobby_commands.h"
#include "lobby/lobby_handlers.h"
#include "lobby/lobby_password.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_channel.h"
#include "lobby/metaserver_loop.h"
#include "lobby/sql_database.h"
#include "lobby/sqlite_database.h"
#include "maths/md5.h"
#include "net/session.h"
#include "valkenrathlib/net/net_test_peers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The server's loop and, by default, every client take this one version, so a client's connection
// request carries the version the server was given.
inline CVersion LobbyTestVersion()
{
    CVersion version("Korvane");
    version.SetExecutable(3);
    return version;
}

// Each layer is built over the one before it: store on database, application on store, loop on
// application. The members are declared in that order, so each is destroyed before what it was
// built on.
class CLobbyServerHarness
{
public:
    // Takes over the database. The settings come by value because the message of the day is
    // overwritten below: whatever the caller put there, clients get "Welcome".
    explicit CLobbyServerHarness(std::unique_ptr<CSqlDatabase> database, CMetaserverApplication::SSettings settings = {},
                                 const std::string& game = CLobbyStore::DEFAULT_GAME)
        : m_Database(std::move(database)), m_Port(TestNextPort(43000))
    {
        m_Store = std::make_unique<CLobbyStore>(*m_Database, game);
        m_Store->CreateSchema();
        settings.m_MessageOfTheDay = "Welcome";
        m_Application = std::make_unique<CMetaserverApplication>(*m_Store, settings);
        m_Loop = std::make_unique<CMetaserverLoop>(*m_Application, "127.0.0.1", m_Port, LobbyTestVersion());
        // The same pump serves the clients after the turn, so a turn that waited for traffic would
        // hold back the very clients that are to send it.
        m_Loop->SetServiceTimeout(0);
    }
    ~CLobbyServerHarness()
    {
        // The loop was built on the application and the application on the store, so they go in
        // that order while store and database still stand.
        m_Loop.reset();
        m_Application.reset();
    }

    // Cost 1: the tests hash many passwords.
    void AddUser(const std::string& name, const std::string& password, const std::string& type = "normal")
    {
        // What is hashed is the MD5 hex digest of the password, not its text. Rows added through
        // Store().AddUser skip both steps and hold the string as given.
        m_Store->AddUser(name, LobbyPassword::Hash(MD5::HexDigestOf(password), 1), type);
    }
    CQueryResult Query(const std::string& statement) { return m_Database->Query(statement); }
    std::string IdleTimeOf(const std::string& name)
    {
        // The column is read by position, which depends on the store's layout: 3 in the default
        // one, 9 in the other. A change to either table's column order has to be followed here.
        return m_Store->FindUser(name).GetField(0, m_Store->IsDefaultLayout() ? 3 : 9);
    }

    CSqlDatabase& Database() { return *m_Database; }
    CLobbyStore& Store() { return *m_Store; }
    CMetaserverApplication& Application() { return *m_Application; }
    CMetaserverLoop& Loop() { return *m_Loop; }
    std::uint16_t Port() const { return m_Port; }

private:
    std::unique_ptr<CSqlDatabase> m_Database;
    std::uint16_t m_Port;
    std::unique_ptr<CLobbyStore> m_Store;
    std::unique_ptr<CMetaserverApplication> m_Application;
    std::unique_ptr<CMetaserverLoop> m_Loop;
};

class CLobbyTestClient
{
public:
    CLobbyTestClient(int last, std::uint16_t port, CVersion version = LobbyTestVersion())
        : m_Raw(last, 0), m_Version(std::move(version))
    {
        m_Raw.ConnectTo(1, port);
    }

    // Connected and given a machine id.
    bool IsJoined() const { return m_Raw.m_Received.size() >= 2; }
    // Sends the version record that asks for a machine id. Connect calls it once IsConnected holds
    // and then waits for IsJoined.
    void RequestId() { m_Raw.SendControl(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(m_Version)); }
    bool IsConnected() const { return m_Raw.m_Connected; }
    // The id is the number in the first control message received, and 0 as long as none has come.
    int GetMachineId() const { return m_Raw.m_Received.empty() ? 0 : m_Raw.m_Received.front().second; }
    // Packets that do not read as a command are dropped without a sign, so a test sees them as a
    // missing answer.
    void Poll()
    {
        m_Raw.Poll();
        for (const CByteBuffer& packet : m_Raw.m_Commands)
            if (auto command = ReadCommandPacket(packet.GetData(), packet.GetSize(), LOBBY_CLIENT_SESSION_NAME))
                m_Answers.push_back(std::move(command));
        // Without this the next poll would read the same packets again and double the answers.
        m_Raw.m_Commands.clear();
    }
    void Send(const CCommand& command) { m_Raw.SendBytes(COMMAND_CHANNEL, WriteCommandPacket(command)); }
    void Disconnect() { m_Raw.m_Transport->DisconnectPeer(m_Raw.m_Peer); }

    // Picks the answers of one type in the order they came. The pointers belong to m_Answers: they
    // survive later polls, since each answer has its own allocation, but not ClearAnswers.
    template <class T>
    std::vector<const T*> Answers() const
    {
        std::vector<const T*> found;
        for (const auto& answer : m_Answers)
            if (const auto* typed = dynamic_cast<const T*>(answer.get()))
                found.push_back(typed);
        return found;
    }
    const std::vector<std::unique_ptr<CCommand>>& AllAnswers() const { return m_Answers; }
    void ClearAnswers() { m_Answers.clear(); }

    // The user logged in from this connection.
    std::string m_Name;
    std::string m_Password;
    // Set by the fixture's Login on result 1; a failed login leaves name, password and id as they
    // were.
    std::uint32_t m_UserId = 0;

private:
    CRawPeer m_Raw;
    CVersion m_Version;
    std::vector<std::unique_ptr<CCommand>> m_Answers;
};

// The fixture's pumping of the server and its clients.
class CLobbyServerFixture
{
protected:
    void StartServer(std::unique_ptr<CSqlDatabase> database, CMetaserverApplication::SSettings settings = {},
                     const std::string& game = CLobbyStore::DEFAULT_GAME)
    {
        // Done before any packet can arrive, since commands are rebuilt from their bytes. A test
        // that starts a second server runs it again, so it has to bear repeating.
        RegisterLobbyCommandPrototypes();
        m_Server = std::make_unique<CLobbyServerHarness>(std::move(database), settings, game);
    }
    void StopServer()
    {
        // References handed out by Connect and LoggedIn end here.
        m_Clients.clear();
        m_Server.reset();
    }

    void Pump()
    {
        m_Server->Loop().Turn();
        for (const auto& client : m_Clients)
            client->Poll();
    }
    // False means the time ran out first; Login relies on that to tell a missing answer.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        return TestPumpUntil([this] { Pump(); }, done, seconds);
    }
    // The condition never holds, so the full time passes. It serves to show that something does
    // not arrive.
    void PumpFor(double seconds) { TestPumpUntil([this] { Pump(); }, [] { return false; }, seconds); }

    CLobbyTestClient& Connect()
    {
        // The first client gets 2, the next 3 and so on; 1 is the server's, which the client's
        // constructor connects to.
        const int last = 2 + static_cast<int>(m_Clients.size());
        // Held by pointer, so the references tests keep to earlier clients stay good when the
        // vector grows.
        m_Clients.push_back(std::make_unique<CLobbyTestClient>(last, m_Server->Port()));
        CLobbyTestClient& client = *m_Clients.back();
        EXPECT_TRUE(PumpUntil([&] { return client.IsConnected(); }));
        client.RequestId();
        EXPECT_TRUE(PumpUntil([&] { return client.IsJoined(); }));
        return client;
    }

    // The login's result, or -1 when no answer came.
    int Login(CLobbyTestClient& client, const std::string& name, const std::string& password)
    {
        // A connection may try to log in more than once, so the wait is for one response more than
        // before, not for any response.
        const std::size_t before = client.Answers<CLoginResponse>().size();
        client.Send(CRequestLogin(name, password, LobbyIdentities::LOGIN_HANDLER));
        if (!PumpUntil([&] { return client.Answers<CLoginResponse>().size() > before; }))
            return -1;
        const CLoginResponse& response = *client.Answers<CLoginResponse>().back();
        if (response.m_Result == 1)
        {
            client.m_Name = name;
            client.m_Password = password;
            client.m_UserId = response.m_UserId;
            // Waiting for the message here keeps it from turning up later among the answers a test
            // counts. Its absence is not reported: the login's result stands either way.
            PumpUntil([&] { return !client.Answers<CMessageOfTheDay>().empty(); }, 2.0);
        }
        return response.m_Result;
    }

    // Forgets the login's own answers, so a test starts from an empty list. A refused login is
    // reported as a failure, yet the client is still returned.
    CLobbyTestClient& LoggedIn(const std::string& name, const std::string& password)
    {
        CLobbyTestClient& client = Connect();
        EXPECT_EQ(Login(client, name, password), 1) << name;
        client.ClearAnswers();
        return client;
    }

    std::unique_ptr<CLobbyServerHarness> m_Server;
    std::vector<std::unique_ptr<CLobbyTestClient>> m_Clients;
};
