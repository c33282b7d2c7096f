// A lobby server with 1,000 lobby clients in one process, each client with a
// transport of its own on the loopback network: the time until every client
// has its machine id, the time of a server update with 1,000 idle peers, and
// the turns of the lobby server's loop with 1,000 logged-in idle users (the
// median and longest turn, and the process's resident memory).

#include "lobby/lobby_commands.h"
#include "lobby/lobby_handlers.h"
#include "lobby/lobby_password.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "lobby/metaserver_loop.h"
#include "lobby/sqlite_database.h"
#include "maths/md5.h"
#include "net/game_client.h"
#include "net/meta_server.h"
#include "net/network_settings.h"
#include "net/session.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
using CBenchClock = std::chrono::steady_clock;

// Runs a lobby server and its clients in a single thread, so each waiting loop has to advance both
// sides in turn. CLobbyCrowd does this with whole sessions for the connection benchmarks;
// CLoginClient sends the few messages needed to log in, for the benchmark of the full server loop.
// The network settings are shared by the process, so each benchmark copies them first and puts
// them back at its end.
constexpr int LOBBY_CLIENTS = 1000;

class CLobbyCrowd
{
public:
    explicit CLobbyCrowd(std::uint16_t port)
    {
        // These settings are changed before the sessions are built, and they stay changed after
        // the crowd is gone; restoring them is left to the caller.
        SNetworkSettings& settings = SNetworkSettings::Get();
        settings.m_ClientPeerSlots = 1;
        settings.m_ClientBindAddress = 0;
        m_Meta = std::make_unique<CSession>("meta", "127.0.0.1", CSessionConfiguration::MODE_META_SERVER, port, 0, 0,
                                            0, CVersion("Korvane"));
        for (int i = 0; i < LOBBY_CLIENTS; ++i)
            m_Clients.push_back(std::make_unique<CSession>("lobby" + std::to_string(i), "127.0.0.1",
                                                           CSessionConfiguration::MODE_CLIENT, port, 32, 0, 0,
                                                           CVersion("Korvane")));
    }
    // Connects every client; the seconds until all had their ids, or a
    // negative number when some did not within the limit.
    double JoinAll(double limitSeconds)
    {
        const auto start = CBenchClock::now();
        std::vector<bool> pending(m_Clients.size(), true);
        // Every connection is started before one is stepped, so the server faces the whole crowd
        // at once rather than one client after another.
        for (const auto& client : m_Clients)
            Endpoint(*client).StartConnect();
        std::size_t joined = 0;
        while (joined < m_Clients.size())
        {
            // The limit is checked once per round over the clients, so the call can run past it by
            // the length of a round.
            if (CBenchClock::now() - start > std::chrono::duration<double>(limitSeconds))
                return -1.0;
            m_Meta->Update();
            for (std::size_t i = 0; i < m_Clients.size(); ++i)
            {
                if (!pending[i])
                    continue;
                // Any result but PENDING ends the stepping of this client, a failed connection
                // included. The count therefore says only that nobody is still waiting; the check
                // of the ids below tells success from failure.
                if (Endpoint(*m_Clients[i]).StepConnect(0) != CGameClient::EConnectProgress::PENDING)
                {
                    pending[i] = false;
                    ++joined;
                }
            }
        }
        const double seconds = std::chrono::duration<double>(CBenchClock::now() - start).count();
        // A client whose connection failed was counted as joined, but without an id above 1 it
        // makes the whole result -1. The time was taken before this check, so the check is not
        // part of it.
        const bool all = std::all_of(m_Clients.begin(), m_Clients.end(),
                                     [](const auto& client) { return client->GetMachineId() > 1; });
        return all ? seconds : -1.0;
    }
    CSession& Meta() { return *m_Meta; }

private:
    // The unchecked cast holds only for sessions created in MODE_CLIENT, so the server's session
    // must not be passed in.
    static CGameClient& Endpoint(CSession& client) { return static_cast<CGameClient&>(client.GetEndpoint()); }

    // Declared before the clients, so it is destroyed after them.
    std::unique_ptr<CSession> m_Meta;
    std::vector<std::unique_ptr<CSession>> m_Clients;
};

void BM_ThousandLobbyClientsGetTheirIds(benchmark::State& state)
{
    const SNetworkSettings saved = SNetworkSettings::Get();
    for (auto _ : state)
    {
        CLobbyCrowd crowd(27640);
        const double seconds = crowd.JoinAll(60.0);
        if (seconds < 0.0)
        {
            state.SkipWithError("not every client got its id");
            // Leaving the loop instead of returning lets the restoring of the settings below run
            // on this path too.
            break;
        }
        state.counters["seconds_until_all_ids"] = seconds;
        // The benchmark uses manual time, so only the joining counts and not the construction and
        // destruction of a thousand sessions.
        state.SetIterationTime(seconds);
    }
    SNetworkSettings::Get() = saved;
}
BENCHMARK(BM_ThousandLobbyClientsGetTheirIds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleMetaServerUpdateWithThousandPeers(benchmark::State& state)
{
    const SNetworkSettings saved = SNetworkSettings::Get();
    CLobbyCrowd crowd(27641);
    if (crowd.JoinAll(60.0) < 0.0)
    {
        state.SkipWithError("not every client got its id");
        SNetworkSettings::Get() = saved;
        return;
    }
    // Joining is done before the loop, and only the server is updated in it, so the clients' own
    // work does not enter the time.
    for (auto _ : state)
        crowd.Meta().Update();
    SNetworkSettings::Get() = saved;
}
BENCHMARK(BM_IdleMetaServerUpdateWithThousandPeers)->Unit(benchmark::kMicrosecond);

// A lobby client that speaks the protocol by hand: connects, takes its
// machine id and logs in.
class CLoginClient
{
public:
    // When no transport can be made m_Transport stays null and Step does nothing, so this client
    // never logs in and the caller's time limit ends the wait.
    CLoginClient(std::uint16_t port, const CVersion& version) : m_Version(version)
    {
        SNetTransportOptions options;
        options.m_Address = 0;
        options.m_Bind = true;
        std::string error;
        m_Transport = MakeEnetTransport(options, error);
        if (m_Transport)
            m_Peer = m_Transport->Connect(LoopbackAddress(), port);
    }
    static std::uint32_t LoopbackAddress()
    {
        std::uint32_t address = 0;
        ResolveNetAddress("127.0.0.1", address);
        return address;
    }
    // Services the transport; sends the connection request and then the
    // login as their time comes.
    void Step(const std::string& name)
    {
        if (!m_Transport)
            return;
        SNetEvent event;
        while (m_Transport->Service(0, event) > 0)
        {
            if (event.m_Kind == SNetEvent::CONNECT)
                SendControl(MESSAGE_CONNECTION_REQUEST, WriteVersionRecord(m_Version));
            SControlMessage message;
            // The order of the tests matters: only a packet received on the control channel is
            // decoded, and the message type is read only after decoding succeeded. m_LoginSent
            // keeps a repeated assignment from sending a second login.
            if (event.m_Kind == SNetEvent::RECEIVE && event.m_Channel == CONTROL_CHANNEL &&
                DecodeControlMessage(event.m_Packet.GetData(), event.m_Packet.GetSize(), message) &&
                message.m_Type == MESSAGE_MACHINE_ID_ASSIGNED && !m_LoginSent)
            {
                const CByteBuffer login = WriteCommandPacket(CRequestLogin(name, "pw", LobbyIdentities::LOGIN_HANDLER));
                m_Transport->Send(m_Peer, COMMAND_CHANNEL, login.GetData(), login.GetSize());
                // Sends the queued packet now instead of leaving it for the next call of Service.
                m_Transport->Flush();
                m_LoginSent = true;
            }
        }
    }

private:
    void SendControl(std::uint32_t type, const CByteBuffer& payload)
    {
        const CByteBuffer message = EncodeControlMessage(type, 0, payload);
        m_Transport->Send(m_Peer, CONTROL_CHANNEL, message.GetData(), message.GetSize());
        m_Transport->Flush();
    }

    CVersion m_Version;
    std::unique_ptr<CNetTransport> m_Transport;
    int m_Peer = -1;
    bool m_LoginSent = false;
};

// The line reads like VmRSS: 20480 kB; the text after the first six characters is parsed up to the
// unit, and 20480 / 1024 gives 20 MB. Without such a line, or without the file, the result is 0.
double ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void BM_LobbyLoopTurnsWithThousandLoggedInIdleUsers(benchmark::State& state)
{
    const SNetworkSettings saved = SNetworkSettings::Get();
    SNetworkSettings::Get().m_ClientPeerSlots = 1;
    RegisterLobbyCommandPrototypes();
    const std::string folder = "/tmp/lobbybench." + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    {
        // Everything built on the database lives in this block, so it is all destroyed and the
        // database closed before the folder is removed below. Objects declared later go first: the
        // clients, the loop, the application, the store.
        CSqliteDatabase database(folder + "/lobby.db");
        CLobbyStore store(database, CLobbyStore::DEFAULT_GAME);
        store.CreateSchema();
        // All users share one password, so a single hash is computed and stored a thousand times.
        // It has to match the pw that CLoginClient sends.
        const std::string hash = LobbyPassword::Hash(MD5::HexDigestOf("pw"), 1);
        // Without an explicit transaction SQLite would commit each of the thousand inserts on its
        // own, which is far slower.
        database.Query("BEGIN");
        for (int i = 0; i < LOBBY_CLIENTS; ++i)
            store.AddUser("user" + std::to_string(i), hash, "normal");
        database.Query("COMMIT");
        CMetaserverApplication::SSettings settings;
        // The first two values are far above the thousand logins that arrive here in one burst
        // from a single address.
        settings.m_LoginLimits = {1e9, 1e9, 0.0, 0.0};
        settings.m_LoginWorkers = 4;
        CMetaserverApplication application(store, settings);
        const CVersion version("Korvane");
        CMetaserverLoop loop(application, "127.0.0.1", 27642, version);
        // With no service timeout a turn does not wait for traffic; otherwise the turns of idle
        // users would mostly measure that wait.
        loop.SetServiceTimeout(0);
        std::vector<std::unique_ptr<CLoginClient>> clients;
        for (int i = 0; i < LOBBY_CLIENTS; ++i)
            clients.push_back(std::make_unique<CLoginClient>(27642, version));
        const auto start = CBenchClock::now();
        // The server and the clients advance by turns until every user is logged in. Worker
        // threads take part in the logins, so a login may need several turns; after 120 seconds
        // the wait is given up.
        while (application.GetUserCount() < static_cast<std::size_t>(LOBBY_CLIENTS) &&
               CBenchClock::now() - start < std::chrono::seconds(120))
        {
            loop.Turn();
            for (int i = 0; i < LOBBY_CLIENTS; ++i)
                clients[static_cast<std::size_t>(i)]->Step("user" + std::to_string(i));
        }
        if (application.GetUserCount() < static_cast<std::size_t>(LOBBY_CLIENTS))
            state.SkipWithError("not every client logged in");
        std::vector<double> turns;
        for (auto _ : state)
        {
            // Each turn is timed by itself, because the framework's average would hide a single
            // long one.
            const auto before = CBenchClock::now();
            loop.Turn();
            turns.push_back(std::chrono::duration<double, std::micro>(CBenchClock::now() - before).count());
        }
        if (!turns.empty())
        {
            std::sort(turns.begin(), turns.end());
            // For an even number of turns this is the upper of the two middle values: with 2,000
            // turns, index 1000 of the sorted list.
            state.counters["median_turn_us"] = turns[turns.size() / 2];
            state.counters["longest_turn_us"] = turns.back();
            state.counters["rss_mb"] = ResidentMegabytes();
            std::printf("lobby loop, %d idle users: median turn %.1f us, longest %.1f us, RSS %.1f MB\n",
                        LOBBY_CLIENTS, turns[turns.size() / 2], turns.back(), ResidentMegabytes());
        }
    }
    std::filesystem::remove_all(folder);
    SNetworkSettings::Get() = saved;
}
BENCHMARK(BM_LobbyLoopTurnsWithThousandLoggedInIdleUsers)->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace
