// A host and two or three clients in one process on the loopback network.

#include "net/game_client.h"
#include "net/game_server.h"
#include "net/net_message.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "probe_command.h"
#include "support/free_port.h"
#include "support/loopback_sessions.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{
using loopback_sessions::GameVersion;

// Each simulated machine binds an address of its own, so the host can tell several machines in one
// process apart. Last number 1 is the host's address.
std::uint32_t LoopbackAddress(int last)
{
    return loopback_sessions::Address(last);
}

// A port of its own for every process and every test in it: test programs run
// side by side.
std::uint16_t NextPort()
{
    // Kept between calls, so every test in this process draws on the same counter.
    static int counter = 0;
    // The process id picks a block of 16 ports: pid 4321 gives 20000 + 321 * 16 = 25136. The
    // highest base is 20000 + 1999 * 16 = 51984, which still fits 16 bits.
    return static_cast<std::uint16_t>(NextFreeUdpPortOf(20000 + (getpid() % 2000) * 16, counter));
}

// Runs the host and the joined clients in the test's own thread: nothing moves unless UpdateAll is
// called, directly or through PumpUntil. Settings, logger and probe log are process-wide, so SetUp
// and TearDown must bracket every change to them.
class GameNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logger writes into m_Lines, so TearDown resets logging while that vector still
        // exists.
        SetLogger(new CRecordingLogger(&m_Lines));
        // A copy by value, taken before the first change below, so TearDown can put back exactly
        // what was there.
        m_Saved = SNetworkSettings::Get();
        SNetworkSettings& settings = SNetworkSettings::Get();
        settings.m_ConnectSeconds = 2.0;
        settings.m_JoinSeconds = 3.0;
        settings.m_QuerySecondsPerFactor = 0.2;
        settings.m_DisconnectWaitMs = 300;
        settings.m_PeerTimeoutMaximumMs = 3000;
        settings.m_PeerTimeoutMinimumMs = 1000;
        m_Port = NextPort();
        // Made last: it needs the port, and it should come up under the shortened limits.
        m_Host = std::make_unique<CSession>("host", "127.0.0.1", CSessionConfiguration::MODE_HOST, m_Port, 32, 0, 0,
                                            GameVersion());
    }
    void TearDown() override
    {
        // Clients go before the host, and both before the settings return, so every session ends
        // under the limits it ran with. Logging is reset last, so lines written during destruction
        // still have a place to go.
        m_Clients.clear();
        m_Host.reset();
        SNetworkSettings::Get() = m_Saved;
        ResetLogging();
    }

    // A client from 127.0.0.<last> that has joined and synchronised (unless
    // the join ends elsewhere); the join's result.
    CSession& AddClient(int last, const CVersion& version = GameVersion(), bool* joined = nullptr)
    {
        // The bind address is a global setting, not a constructor argument, so it has to be set
        // before the session is made. It stays in force until the next change or TearDown.
        SNetworkSettings::Get().m_ClientBindAddress = LoopbackAddress(last);
        m_Clients.push_back(std::make_unique<CSession>("client" + std::to_string(last), "127.0.0.1",
                                                       CSessionConfiguration::MODE_CLIENT, m_Port, 32, 0, 0, version));
        // The vector holds pointers, so this reference survives later AddClient calls that make
        // the vector grow.
        CSession& client = *m_Clients.back();
        // The client must already be in m_Clients here: the join advances through UpdateAll, which
        // updates the host and the clients in that list.
        const CGameClient::EConnectProgress progress = loopback_sessions::Join(client, [this] { UpdateAll(); });
        if (joined != nullptr)
            *joined = progress == CGameClient::EConnectProgress::SUCCEEDED;
        return client;
    }
    // The host goes first, then the clients in the order they were added; one call is a single
    // pass and waits for nothing.
    void UpdateAll()
    {
        m_Host->Update();
        for (const auto& client : m_Clients)
            client->Update();
    }
    // Updates every machine until the condition holds (at most the seconds).
    bool PumpUntil(const std::function<bool()>& done, double seconds = 3.0)
    {
        return loopback_sessions::PumpUntil(done, [this] { UpdateAll(); }, seconds);
    }
    // Filters the shared probe log by session name and keeps its order, so index i on two machines
    // means the i-th command each of them ran.
    std::vector<SProbeRun> RunsOf(const std::string& source) const
    {
        std::vector<SProbeRun> runs;
        for (const SProbeRun& run : SProbeLog::Runs())
            if (run.m_Source == source)
                runs.push_back(run);
        return runs;
    }
    int CountLogged(const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const SLoggedLine& line) {
            return line.m_Text.find(text) != std::string::npos;
        }));
    }

    // No test names this member: it works through its lifetime, built before SetUp makes the first
    // session and destroyed after TearDown has dropped the last.
    CProbePrototypes m_Prototypes;
    std::vector<SLoggedLine> m_Lines;
    SNetworkSettings m_Saved;
    std::uint16_t m_Port = 0;
    std::unique_ptr<CSession> m_Host;
    std::vector<std::unique_ptr<CSession>> m_Clients;
};

// A client that speaks the protocol by hand and records every control message.
class CRecordingClient
{
public:
    // Only begins the connection. The caller has to Poll until m_Connected is set before it sends.
    CRecordingClient(int last, std::uint16_t port)
    {
        SNetTransportOptions options;
        options.m_Address = LoopbackAddress(last);
        options.m_Bind = true;
        options.m_PeerSlots = 1;
        std::string error;
        m_Transport = MakeEnetTransport(options, error);
        m_Peer = m_Transport->Connect(LoopbackAddress(1), port);
    }
    void Poll()
    {
        SNetEvent event;
        // A wait of 0, because the host runs in the same thread and could not answer while this
        // call blocked. The loop drains whatever has arrived.
        while (m_Transport->Service(0, event) > 0)
        {
            if (event.m_Kind == SNetEvent::CONNECT)
                m_Connected = true;
            SControlMessage message;
            // Keeps type and value in order of arrival and drops the payload. Other channels and
            // packets that do not decode are passed over.
            if (event.m_Kind == SNetEvent::RECEIVE && event.m_Channel == CONTROL_CHANNEL &&
                DecodeControlMessage(event.m_Packet.GetData(), event.m_Packet.GetSize(), message))
                m_Received.emplace_back(message.m_Type, message.m_Value);
        }
    }
    void Send(std::uint32_t type, std::int32_t value, const CByteBuffer& payload = CByteBuffer())
    {
        const CByteBuffer message = EncodeControlMessage(type, value, payload);
        m_Transport->Send(m_Peer, CONTROL_CHANNEL, message.GetData(), message.GetSize());
        // Pushes the message out now instead of leaving it for the next Poll.
        m_Transport->Flush();
    }

    std::unique_ptr<CNetTransport> m_Transport;
    int m_Peer = -1;
    bool m_Connected = false;
    std::vector<std::pair<std::uint32_t, std::int32_t>> m_Received;
};
} // namespace

TEST_F(GameNetworkTest, JoiningMachinesGetTheirIdsTheMachinesTheSuccessorTheTickAndTheState)
{
    CRecordingClient first(2, m_Port);
    CRecordingClient second(3, m_Port);
    // The fixture's pump updates just the host here, since m_Clients is empty, so the two
    // recorders have to be polled before the condition is tested.
    const auto pump = [&](const std::function<bool()>& done) {
        return PumpUntil([&] {
            first.Poll();
            second.Poll();
            return done();
        });
    };
    // Both are connected before either asks to join, so the second also hears what is broadcast
    // for the first.
    ASSERT_TRUE(pump([&] { return first.m_Connected && second.m_Connected; }));

    first.Send(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(GameVersion()));
    ASSERT_TRUE(pump([&] { return first.m_Received.size() >= 7; }));
    // The tick cannot be known beforehand, so the received value goes into the expectation; its
    // place and its type 4 are still checked.
    const auto tick = first.m_Received[5].second;
    using M = std::vector<std::pair<std::uint32_t, std::int32_t>>;
    EXPECT_EQ(first.m_Received,
              (M{{0, 2}, {2, 1}, {2, 2}, {7, 2}, {1, static_cast<std::int32_t>(LoopbackAddress(2))}, {4, tick}, {18, 0}}));

    second.Send(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(GameVersion()));
    // A connected peer hears the broadcasts of earlier joins before its own.
    const auto own = [&] {
        // Drops the broadcasts of the first join by starting at the second client's own id
        // message. Until that arrives the result is empty, and the pump goes on.
        const auto at = std::find_if(second.m_Received.begin(), second.m_Received.end(),
                                     [](const auto& message) { return message.first == MESSAGE_MACHINE_ID_ASSIGNED; });
        return M(at, second.m_Received.end());
    };
    // Eight messages instead of seven, as there is one more machine to list; the first client has
    // its seven plus three broadcasts.
    ASSERT_TRUE(pump([&] { return own().size() >= 8 && first.m_Received.size() >= 10; }));
    const auto secondTick = own()[6].second;
    EXPECT_EQ(own(), (M{{0, 3},
                                    {2, 1},
                                    {2, 2},
                                    {2, 3},
                                    {7, 2},
                                    {1, static_cast<std::int32_t>(LoopbackAddress(2))},
                                    {4, secondTick},
                                    {18, 0}}));
    EXPECT_GT(secondTick, tick);
    // The first machine hears of the second.
    EXPECT_EQ(M(first.m_Received.begin() + 7, first.m_Received.begin() + 10),
              (M{{2, 3}, {7, 2}, {1, static_cast<std::int32_t>(LoopbackAddress(2))}}));
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3}));

    // A rejoin request from a machine that is already in gets one answer and leaves the host's
    // list of machines unchanged.
    first.Send(MESSAGE_REJOIN_REQUEST, 2);
    ASSERT_TRUE(pump([&] { return first.m_Received.size() >= 11; }));
    EXPECT_EQ(first.m_Received.back(), (std::pair<std::uint32_t, std::int32_t>{11, 0}));
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3}));
}

TEST_F(GameNetworkTest, EveryMachineRunsTheSameCommandsInTheSameOrderWithTheirPostersSlots)
{
    std::vector<CSession*> clients;
    for (int last = 2; last <= 4; ++last)
    {
        CSession& client = AddClient(last);
        ASSERT_EQ(client.GetState(), CSession::STATE_RUNNING) << last;
        clients.push_back(&client);
    }
    EXPECT_EQ(clients[2]->GetMachineId(), 4);
    EXPECT_EQ(clients[2]->GetMachineIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(clients[0]->IsMultiplayer());

    // The value carries poster and round: machine 3 posts 302 in round 2, the host 102. The true
    // poster can thus be recovered whatever sender was written into the command.
    for (int round = 0; round < 3; ++round)
    {
        auto hosted = std::make_unique<CProbeCommand>(100 + round);
        hosted->SetSender(3);
        m_Host->PostCommand(std::move(hosted));
        for (CSession* client : clients)
        {
            auto posted = std::make_unique<CProbeCommand>(client->GetMachineId() * 100 + round);
            posted->SetSender(1); // forged: the host writes the real slot
            client->PostCommand(std::move(posted));
        }
        UpdateAll();
    }
    // Four machines post once in each of three rounds.
    const std::size_t total = 12;
    ASSERT_TRUE(PumpUntil([&] {
        return RunsOf("host").size() == total && RunsOf("client2").size() == total &&
               RunsOf("client3").size() == total && RunsOf("client4").size() == total;
    }));
    // The host's order is the reference the three clients are compared with.
    const std::vector<SProbeRun> hostRuns = RunsOf("host");
    for (const char* name : {"client2", "client3", "client4"})
    {
        const std::vector<SProbeRun> runs = RunsOf(name);
        for (std::size_t i = 0; i < total; ++i)
        {
            EXPECT_EQ(runs[i].m_Value, hostRuns[i].m_Value) << name << " " << i;
            EXPECT_EQ(runs[i].m_Identity, hostRuns[i].m_Identity) << name << " " << i;
            EXPECT_EQ(runs[i].m_Sender, hostRuns[i].m_Sender) << name << " " << i;
        }
    }
    std::set<std::uint32_t> identities;
    for (const SProbeRun& run : hostRuns)
    {
        // Integer division undoes the encoding: 302 / 100 is 3, although that client wrote sender
        // 1.
        EXPECT_EQ(run.m_Sender, run.m_Value / 100) << run.m_Value;
        identities.insert(run.m_Identity);
    }
    EXPECT_EQ(identities.size(), total) << "the host numbers every command once";

    // Past the stamp range the host stamps 0.
    m_Host->SetNetworkTick(40000);
    m_Host->PostCommand(std::make_unique<CProbeCommand>(1));
    // Sends through the endpoint instead of a full Update, so the command is still in the list
    // when its stamp is read.
    m_Host->GetEndpoint().SendCommands();
    ASSERT_FALSE(m_Host->GetEndpoint().GetCommands().empty());
    EXPECT_EQ(m_Host->GetEndpoint().GetCommands().back()->GetTickStamp(), 0);
}

TEST_F(GameNetworkTest, KickBanAndVersionEndTheJoinAndNothingMoreRunsFromThatMachine)
{
    CSession& kicked = AddClient(2);
    CSession& watcher = AddClient(3);
    ASSERT_EQ(kicked.GetState(), CSession::STATE_RUNNING);
    // The ban names the machine by id, so it comes while machine 2 is still in the session.
    m_Host->BanMachine(2);
    m_Host->GetEndpoint().KickMachine(2);
    // Posted before this client has had an update in which to learn of the kick, so it is the host
    // that must drop it.
    kicked.PostCommand(std::make_unique<CProbeCommand>(1));
    ASSERT_TRUE(PumpUntil([&] { return kicked.GetState() == CSession::STATE_KICKED; }));
    ASSERT_TRUE(PumpUntil([&] { return watcher.GetMachineIds() == std::vector<int>{1, 3}; }));
    kicked.PostCommand(std::make_unique<CProbeCommand>(2));
    // The condition is never met: this just runs the machines for 0.3 seconds, so that a late
    // command would have time to show up. The result is false by design and ignored.
    PumpUntil([] { return false; }, 0.3);
    EXPECT_TRUE(RunsOf("host").empty()) << "a kicked machine's commands never run";

    bool joined = false;
    // Comes from the same address as the kicked client. The join itself counts as succeeded, and
    // the refusal shows in the session's state, so both have to be checked.
    CSession& banned = AddClient(2, GameVersion(), &joined);
    EXPECT_TRUE(joined);
    EXPECT_EQ(banned.GetState(), CSession::STATE_BANNED);

    CSession& other = AddClient(5, GameVersion(8), &joined);
    EXPECT_TRUE(joined);
    EXPECT_EQ(other.GetState(), CSession::STATE_VERSION_MISMATCH);
    EXPECT_EQ(other.GetPeerVersion().GetExecutable(), 7);
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 3})) << "no machine id for either";
}

TEST_F(GameNetworkTest, ClientsHearOfAQuittingHostAtOnce)
{
    CSession& first = AddClient(2);
    CSession& second = AddClient(3);
    ASSERT_EQ(second.GetState(), CSession::STATE_RUNNING);
    m_Host->GetEndpoint().Disconnect(0);
    const auto start = std::chrono::steady_clock::now();
    // Updates the client alone. The host gets no further update, so the news must have gone out
    // within Disconnect.
    const auto lost = [](CSession& client) {
        client.Update();
        return client.WasHostLost();
    };
    // The second client is first updated once the first reports the loss, because && stops early.
    while (!(lost(first) && lost(second)) && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(first.WasHostLost());
    EXPECT_TRUE(second.WasHostLost());
}

TEST_F(GameNetworkTest, QueryServerAnswersTheTypeAndZeroFromASilentServer)
{
    SNetworkSettings::Get().m_ClientBindAddress = LoopbackAddress(6);
    CSession prober("prober", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, m_Port, 32, 0, 0, GameVersion());
    SNetworkSettings::Get().m_ClientBindAddress = LoopbackAddress(7);
    CSession newer("newer", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, m_Port, 32, 0, 0, GameVersion(9));
    // Atomic because this thread writes it while the host's thread reads it.
    std::atomic<bool> done{false};
    // The host answers from its own thread's updates while the probe blocks.
    std::thread host([&] {
        while (!done)
        {
            m_Host->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Blocks until an answer or the limit, here 5.0 * 0.2 = 1 second. Until the join below, m_Host
    // belongs to the other thread.
    const int type = prober.QueryServer(5.0);
    const int newerType = newer.QueryServer(5.0);
    done = true;
    // Joined before the checks, so the log is not read while the host may still write to it.
    host.join();
    EXPECT_EQ(type, 3);
    EXPECT_NE(prober.GetState(), CSession::STATE_VERSION_MISMATCH);
    // A different version still gets the type; the mismatch shows in the state alone.
    EXPECT_EQ(newerType, 3);
    EXPECT_EQ(newer.GetState(), CSession::STATE_VERSION_MISMATCH);
    EXPECT_EQ(newer.GetPeerVersion().GetExecutable(), 7);
    EXPECT_EQ(CountLogged("Bad bad version"), 1);

    // A bound port that never answers.
    SNetTransportOptions options;
    options.m_Address = LoopbackAddress(1);
    options.m_Port = NextPort();
    options.m_Bind = true;
    std::string error;
    // Nobody services this transport, so the port is taken but stays mute. It has to live until
    // the query is over.
    const auto silent = MakeEnetTransport(options, error);
    ASSERT_TRUE(silent);
    CSession quiet("quiet", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, options.m_Port, 32, 0, 0, GameVersion());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(quiet.QueryServer(1.0), 0);
    // Factor 1.0 times the fixture's 0.2 seconds: the query must use up its wait before it gives
    // 0.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

TEST_F(GameNetworkTest, AHostThatCannotBindHasFailed)
{
    // The fixture's host already holds this address and port. The constructor does not throw; the
    // failure is read from the state and from Update returning false.
    CSession second("second", "127.0.0.1", CSessionConfiguration::MODE_HOST, m_Port, 32, 0, 0, GameVersion());
    EXPECT_EQ(second.GetState(), CSession::STATE_FAILED);
    EXPECT_FALSE(second.Update());
}
