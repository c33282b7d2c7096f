// The host and the client over a transport in memory: the client's routing of
// what arrives, and every packet the host refuses.

#include "net/game_client.h"
#include "net/game_server.h"
#include "net/net_message.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "probe_command.h"
#include "support/fake_transport.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
constexpr std::uint32_t SERVER_ADDRESS = 0x0100007F;
constexpr std::uint16_t GAME_PORT = 1638;

CVersion EndpointsVersion()
{
    // The same version goes into the client's session, the host's session and the requests that
    // Join sends, so the version check passes wherever a test isn't about it. The row that sends a
    // version named Old is the one that differs.
    CVersion version("Korvane");
    version.SetExecutable(3);
    return version;
}

CByteBuffer Control(std::uint32_t type, std::int32_t value, const CByteBuffer& payload = CByteBuffer())
{
    return EncodeControlMessage(type, value, payload);
}

// Valid only once the host's probe of value 1 has run: an answer to it.
class CAnswerProbe : public TCommand<CAnswerProbe, TOKEN_y, false>
{
public:
    bool IsValid() const override
    {
        // The log of runs is shared static state, so the answer turns valid as soon as a probe of
        // value 1 has executed on this side. Checked any earlier, it counts as invalid, and that
        // makes the order of running and checking visible to a test.
        return std::any_of(SProbeLog::Runs().begin(), SProbeLog::Runs().end(),
                           [](const SProbeRun& run) { return run.m_Value == 1; });
    }
    // The answer logs the fixed value 2, so a run of it can't be taken for the run of value 1 that
    // makes it valid.
    void Execute() override { SProbeLog::Runs().push_back({2, GetIdentity(), GetSender(), GetSourceName()}); }
};

// Builds the packet as it would arrive from the other end. The value comes back as m_Value in the
// log of runs, which is how the tests tell which packets ran and in what order.
CByteBuffer Probe(int value, bool asynchronous = false)
{
    CProbeCommand command(value);
    command.SetTargetAsynchronous(asynchronous);
    return WriteCommandPacket(command);
}

class CEndpointEventRecorder : public CSessionInfoObserver
{
public:
    void OnSessionChanged(int event) override { m_Events.push_back(event); }
    int Count(int event) const { return static_cast<int>(std::count(m_Events.begin(), m_Events.end(), event)); }
    std::vector<int> m_Events;
};

class GameEndpointsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The logger writes into m_Lines through a pointer to this fixture's member, so TearDown
        // has to reset logging while the fixture still exists.
        SetLogger(new CRecordingLogger(&m_Lines));
        // The settings are one global object that tests change in place through a reference. The
        // copy taken here is put back in TearDown, so a bound lowered by one test, or by one row
        // of RefusedPackets, does not reach the next.
        m_Saved = SNetworkSettings::Get();
    }
    void TearDown() override
    {
        SNetworkSettings::Get() = m_Saved;
        ResetLogging();
    }
    int CountLogged(const std::string& text) const
    {
        // Counts lines, not occurrences, and matches any part of the text. Limits on log lines
        // therefore show up directly: many refusals that share one line count as 1.
        return static_cast<int>(std::count_if(m_Lines.begin(), m_Lines.end(), [&](const SLoggedLine& line) {
            return line.m_Text.find(text) != std::string::npos;
        }));
    }
    // Messages of the type the transport sent, to the peer or broadcast (-1).
    static int CountSent(const CFakeTransport& transport, int peer, std::uint32_t type, std::int32_t value)
    {
        // Peer, channel, type and value must all match. A broadcast is recorded once with the peer
        // -1, so it is not counted for peer 0 or 1, and a message sent to peer 0 alone is not
        // counted as a broadcast.
        int count = 0;
        for (const auto& sent : transport.m_Sent)
        {
            SControlMessage message;
            if (sent.m_Peer == peer && sent.m_Channel == CONTROL_CHANNEL &&
                DecodeControlMessage(sent.m_Bytes.GetData(), sent.m_Bytes.GetSize(), message) &&
                message.m_Type == type && message.m_Value == value)
                ++count;
        }
        return count;
    }
    static int CountCommandsSent(const CFakeTransport& transport)
    {
        // Counts sends, not receivers: a command broadcast to three peers is one entry. Commands
        // left over from before are included unless the test cleared m_Sent.
        return static_cast<int>(std::count_if(transport.m_Sent.begin(), transport.m_Sent.end(),
                                              [](const auto& sent) { return sent.m_Channel == COMMAND_CHANNEL; }));
    }

    // The keep-alive clock of the endpoint, which the test moves on.
    void UseTestClock(CNetworkEndpoint& endpoint)
    {
        // The endpoint calls this back whenever it needs the time, so it sees each later Advance.
        // The lambda holds the fixture's address, which stays valid because the derived fixtures
        // destroy the session in TearDown.
        endpoint.SetKeepAliveClock([this] { return m_Now; });
    }
    void Advance(double seconds)
    {
        // Seconds held as a double do not convert implicitly to a clock duration that counts whole
        // ticks, hence the explicit cast, which truncates.
        m_Now += std::chrono::duration_cast<CKeepAliveWatch::CClock::duration>(std::chrono::duration<double>(seconds));
    }

    // Constructed with the fixture and not in SetUp, so it stays in place when RefusedPackets
    // calls TearDown and SetUp again for each row.
    CProbePrototypes m_Prototypes;
    std::vector<SLoggedLine> m_Lines;
    SNetworkSettings m_Saved;
    // Starts at the real time once and then moves through Advance alone, so tests of silence and
    // join times need no waiting and meet their limits exactly.
    CKeepAliveWatch::CClock::time_point m_Now = CKeepAliveWatch::CClock::now();
};

// A client whose transport has connected to the server and asked for an id.
class ClientOverFake : public GameEndpointsTest
{
public:
    void SetUp() override
    {
        GameEndpointsTest::SetUp();
        m_Session = std::make_unique<CSession>("client", CSessionConfiguration::MODE_CLIENT, EndpointsVersion(),
                                               [this](CSession& session) {
                                                   auto transport = std::make_unique<CFakeTransport>();
                                                   // The raw pointer is taken before the transport is
                                                   // moved into the endpoint. It lets the test queue
                                                   // and inspect packets, and it is valid only as long
                                                   // as the session that holds the endpoint.
                                                   m_Transport = transport.get();
                                                   return std::make_unique<CGameClient>(session, std::move(transport),
                                                                                        SERVER_ADDRESS, GAME_PORT);
                                               });
        ASSERT_TRUE(Client().StartConnect());
        // The connection must come from the address and port the client was given, since a
        // connection from elsewhere is dropped as a stranger's. The server is peer 0 from here on.
        m_Transport->QueueConnect(0, SERVER_ADDRESS, GAME_PORT);
        // One step handles the connection and sends the request for an id. The progress stays
        // pending because no id and no game state have come back yet.
        ASSERT_EQ(Client().StepConnect(0), CGameClient::EConnectProgress::PENDING);
        ASSERT_EQ(CountSent(*m_Transport, 0, MESSAGE_CONNECTION_REQUEST, 0), 1);
        // Added after the connection is made, so the event counts in the tests begin with what the
        // test itself causes.
        m_Session->AddObserver(&m_Recorder);
    }
    void TearDown() override
    {
        m_Session->RemoveObserver(&m_Recorder);
        // The session goes before the base TearDown, so whatever it logs while closing still
        // reaches the recording logger, and it still sees the test's settings.
        m_Session.reset();
        GameEndpointsTest::TearDown();
    }
    // An unchecked cast, valid because the factory in SetUp builds a CGameClient and nothing else.
    CGameClient& Client() { return static_cast<CGameClient&>(m_Session->GetEndpoint()); }
    void FromServer(int channel, const CByteBuffer& bytes) { m_Transport->QueueReceive(0, channel, bytes); }

    std::unique_ptr<CSession> m_Session;
    CFakeTransport* m_Transport = nullptr;
    CEndpointEventRecorder m_Recorder;
};

// A host over the fake transport; Join connects peer p from its own address
// and asks for a machine id.
class HostOverFake : public GameEndpointsTest
{
public:
    void SetUp() override
    {
        GameEndpointsTest::SetUp();
        m_Host = std::make_unique<CSession>("host", CSessionConfiguration::MODE_HOST, EndpointsVersion(),
                                            [this](CSession& session) {
                                                auto transport = std::make_unique<CFakeTransport>();
                                                // As with the client, the pointer is kept before the
                                                // move and is good only until m_Host is reset.
                                                // RefusedPackets renews it for each row through
                                                // SetUp.
                                                m_Transport = transport.get();
                                                return std::make_unique<CGameServer>(session, std::move(transport),
                                                                                     GAME_PORT);
                                            });
        m_Host->AddObserver(&m_Recorder);
    }
    void TearDown() override
    {
        m_Host->RemoveObserver(&m_Recorder);
        m_Host.reset();
        GameEndpointsTest::TearDown();
    }
    // Adds to the top byte, so each peer gets an address of its own that also differs from
    // SERVER_ADDRESS: peer 0 gives 0x0300007F and peer 1 gives 0x0400007F. Tests use this to tell
    // which peer a lost or succeeding machine was.
    static std::uint32_t AddressOf(int peer) { return 0x0100007F + (static_cast<std::uint32_t>(peer + 2) << 24); }
    void Connect(int peer) { m_Transport->QueueConnect(peer, AddressOf(peer), static_cast<std::uint16_t>(5000 + peer)); }
    // The host is machine 1 and hands out ids from 2 in the order of joining, not by peer number.
    // Joining peers 0, 1 and 2 in turn gives machines 2, 3 and 4, but a peer 2 that joins first
    // becomes machine 2.
    void Join(int peer)
    {
        Connect(peer);
        m_Transport->QueueReceive(peer, CONTROL_CHANNEL,
                                  Control(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(EndpointsVersion())));
        m_Host->Update();
    }
    void FromPeer(int peer, int channel, const CByteBuffer& bytes) { m_Transport->QueueReceive(peer, channel, bytes); }

    std::unique_ptr<CSession> m_Host;
    CFakeTransport* m_Transport = nullptr;
    CEndpointEventRecorder m_Recorder;
};
} // namespace

TEST_F(ClientOverFake, CommandsWaitByStateUntilTheGameStateIsReplayed)
{
    FromServer(COMMAND_CHANNEL, Probe(1)); // before the id: dropped unread
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_MACHINE_ID_ASSIGNED, -4)); // no machine id: dropped
    // One past the highest id a machine can have. The empty machine list and the next id of 3
    // below show that it left no trace.
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_MACHINE_JOINED, CGameServer::HIGHEST_MACHINE_ID + 1));
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_MACHINE_ID_ASSIGNED, 2));
    FromServer(COMMAND_CHANNEL, Probe(2));
    m_Session->Update();
    EXPECT_EQ(m_Session->GetState(), CSession::STATE_ID_RECEIVED);
    EXPECT_EQ(m_Session->GetMachineId(), 2);
    // One past the client's own id of 2, so the next id follows from the assignment.
    EXPECT_EQ(m_Session->GetNextMachineId(), 3);
    EXPECT_TRUE(m_Session->GetMachineIds().empty());
    // Probe 2 came after the id but before the game state, so it is held here instead of being run
    // or dropped.
    ASSERT_EQ(Client().GetPendingCommands().size(), 1u);

    FromServer(CONTROL_CHANNEL, Control(MESSAGE_GAME_STATE, 0));
    // Arriving after the game state, this one goes to the synch list, not to the pending commands.
    // The two lists are kept apart, and that decides the order in which they run below.
    FromServer(COMMAND_CHANNEL, Probe(3));
    FromServer(COMMAND_CHANNEL, Probe(4, true));
    ASSERT_EQ(Client().StepConnect(0), CGameClient::EConnectProgress::SUCCEEDED);
    EXPECT_EQ(m_Session->GetState(), CSession::STATE_SYNCH_DATA_RECEIVED);
    // The asynchronous one ran at once as an early command.
    ASSERT_EQ(SProbeLog::Runs().size(), 1u);
    EXPECT_EQ(SProbeLog::Runs()[0].m_Value, 4);
    EXPECT_EQ(m_Session->GetSynchList().size(), 1u);
    EXPECT_EQ(m_Recorder.Count(CSession::EVENT_SYNCH_DATA_RECEIVED), 1);

    // A game without kept commands still runs what arrived during the join.
    m_Session->Synchronise();
    EXPECT_EQ(m_Session->GetState(), CSession::STATE_RUNNING);
    std::vector<int> values;
    for (const SProbeRun& run : SProbeLog::Runs())
        values.push_back(run.m_Value);
    // Probe 4 ran on arrival, then Synchronise ran the synch list with probe 3, and the pending
    // probe 2 came last. The order is by list and not by arrival, and probe 1 appears nowhere.
    EXPECT_EQ(values, (std::vector<int>{4, 3, 2}));
}

TEST_F(ClientOverFake, HeartbeatsKicksAndStrangers)
{
    // The state, the machines and the own id are set directly, which skips the join. The own id 2
    // is not in the list of machines, so that list holds 1 and 3 here.
    m_Session->SetState(CSession::STATE_RUNNING);
    m_Session->AddMachine(1);
    m_Session->AddMachine(3);
    m_Session->SetMachineId(2);
    const struct
    {
        std::uint32_t type;
        std::int32_t value;
        // The tick expected after the update, and each row starts from the tick the row before it
        // left. A heartbeat ahead of the tick is taken as it is, 10 to 30. One that is not ahead
        // still moves the tick on by one: 30 at tick 30 gives 31, and 31 at tick 31 gives 32.
        int tick;
    } ticks[] = {{MESSAGE_TICK_RESET, 10, 10},
                 {MESSAGE_TICK_HEARTBEAT, 30, 30},
                 {MESSAGE_TICK_HEARTBEAT, 30, 31},
                 {MESSAGE_TICK_HEARTBEAT, 31, 32},
                 {MESSAGE_TICK_HEARTBEAT, 50, 50}};
    for (const auto& row : ticks)
    {
        FromServer(CONTROL_CHANNEL, Control(row.type, row.value));
        m_Session->Update();
        EXPECT_EQ(m_Session->GetNetworkTick(), row.tick) << row.type << " " << row.value;
    }

    // Anyone else's connection is dropped and its packets ignored.
    m_Transport->QueueConnect(5, 0x0500007F, 7000);
    m_Transport->QueueReceive(5, COMMAND_CHANNEL, Probe(9));
    // A kick that names another machine only takes that machine off the list. The client keeps
    // running, and machine 1 stays.
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_MACHINE_KICKED, 3));
    m_Session->Update();
    EXPECT_FALSE(m_Transport->IsPeerConnected(5));
    EXPECT_EQ(m_Session->GetMachineIds(), (std::vector<int>{1}));
    EXPECT_EQ(m_Session->GetState(), CSession::STATE_RUNNING);
    EXPECT_TRUE(SProbeLog::Runs().empty());

    // This machine's own kick ends the update after its commands went out.
    m_Session->PostCommand(std::make_unique<CProbeCommand>(5));
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_MACHINE_KICKED, 2));
    m_Session->Update();
    EXPECT_EQ(m_Session->GetState(), CSession::STATE_KICKED);
    EXPECT_EQ(m_Recorder.Count(CSession::EVENT_KICKED), 1);
    EXPECT_EQ(CountCommandsSent(*m_Transport), 1);
    // The client itself asks to close its connection to the server; no disconnect was queued by
    // the test.
    EXPECT_TRUE(m_Transport->m_Peers[0].m_DisconnectAsked);
}

// Posted over the bound of the commands waiting to go out, a command is
// refused here, in a line a second; the queue takes commands again once sent.
TEST_F(ClientOverFake, CommandsOverTheOutgoingBoundAreRefusedHere)
{
    // The expected log line below contains this number, so the two have to change together.
    SNetworkSettings::Get().m_MaxOutgoingCommands = 10;
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_MACHINE_ID_ASSIGNED, 2));
    m_Session->Update();
    // Set by hand in place of the replay of a game state, which this test has no use for.
    m_Session->SetState(CSession::STATE_RUNNING);
    m_Transport->m_Sent.clear();
    m_Lines.clear();
    for (int i = 0; i < 25; ++i)
        m_Session->PostCommand(std::make_unique<CProbeCommand>(i));
    m_Session->Update();
    // Of the 25 commands posted before the update, 10 fit the bound and go out. The other 15 are
    // refused and share one log line.
    EXPECT_EQ(CountCommandsSent(*m_Transport), 10);
    EXPECT_EQ(CountLogged("over the bound of 10 commands waiting to go out"), 1);

    m_Session->PostCommand(std::make_unique<CProbeCommand>(30));
    m_Session->Update();
    // The count includes the 10 sent before, as m_Sent was not cleared: the update emptied the
    // queue and there was room for one more.
    EXPECT_EQ(CountCommandsSent(*m_Transport), 11);
}

TEST_F(ClientOverFake, AHeartbeatWhileAwaitingTheTickRefusesAndALostServerIsReported)
{
    m_Session->SetState(CSession::STATE_AWAITING_TICK);
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_TICK_HEARTBEAT, 4));
    // The endpoint is updated directly here and not through the session. A heartbeat that arrives
    // where a tick reset is awaited ends the join in the refused state.
    Client().Update(false);
    EXPECT_EQ(m_Session->GetState(), CSession::STATE_REFUSED);

    m_Session->SetState(CSession::STATE_RUNNING);
    m_Transport->QueueDisconnect(0);
    // Queued behind the disconnect, so it shows that nothing from the server is run once the
    // connection has ended.
    FromServer(COMMAND_CHANNEL, Probe(1));
    m_Session->Update();
    EXPECT_EQ(CountLogged("Server lost!"), 1);
    // A second update, so that the count of one below also proves that the loss is not reported
    // again.
    m_Session->Update();
    EXPECT_EQ(m_Recorder.Count(CSession::EVENT_HOST_LOST), 1);
    EXPECT_TRUE(m_Session->WasHostLost());
    EXPECT_TRUE(SProbeLog::Runs().empty());
}

// Every row: what a peer sends to a host that has the peers 0 and 1 joined
// (machines 2 and 3) and peer 2 only connected, and what must follow.
TEST_F(HostOverFake, RefusedPackets)
{
    struct SRow
    {
        const char* name;
        // The lambdas capture nothing and get the fixture as an argument, so they always work on
        // the session and transport that SetUp made for their own row.
        std::function<void(HostOverFake&)> send;
        // How many probes run in the whole row. Where the check is null, this count alone decides
        // the row.
        int runs;
        std::function<void(HostOverFake&)> check;
    };
    const SRow rows[] = {
        {"a command before a machine id", [](HostOverFake& t) { t.FromPeer(2, COMMAND_CHANNEL, Probe(1)); }, 0,
         nullptr},
        {"a hot join before a machine id",
         [](HostOverFake& t) {
             t.FromPeer(2, CONTROL_CHANNEL, Control(MESSAGE_HOT_JOIN_REQUEST, 0, WriteStringPayload("x")));
         },
         0, [](HostOverFake& t) { EXPECT_EQ(t.m_Recorder.Count(CSession::EVENT_HOT_JOIN), 0); }},
        {"a message that only a host sends",
         [](HostOverFake& t) { t.FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_MACHINE_KICKED, 3)); }, 0,
         [](HostOverFake& t) {
             EXPECT_EQ(t.CountLogged("Unknown message received"), 1);
             EXPECT_EQ(t.m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3}));
         }},
        {"messages that only a host sends, by the hundred",
         [](HostOverFake& t) {
             for (int i = 0; i < 100; ++i)
                 t.FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_MACHINE_KICKED, 3));
         },
         0,
         [](HostOverFake& t) {
             EXPECT_GE(t.CountLogged("Unknown message received"), 1);
             // All 100 messages are read within the row's two updates, so the lines must stay
             // within one second's share, while the line before demands that the refusal is
             // reported at least once.
             EXPECT_LE(t.CountLogged("Unknown message received"), SNetworkSettings::Get().m_RefusalLinesPerSecond);
         }},
        {"a targeted asynchronous command", [](HostOverFake& t) { t.FromPeer(0, COMMAND_CHANNEL, Probe(1, true)); },
         0, [](HostOverFake& t) { EXPECT_EQ(t.CountCommandsSent(*t.m_Transport), 0); }},
        {"a command over the size bound",
         [](HostOverFake& t) {
             // Lowered only once the peers have joined, and below the size of a probe packet. The
             // TearDown of the next row, or of the test, restores it.
             SNetworkSettings::Get().m_MaxCommandPacketBytes = 8;
             t.FromPeer(0, COMMAND_CHANNEL, Probe(1));
         },
         0, nullptr},
        {"a malformed command",
         [](HostOverFake& t) {
             CByteBuffer cut = Probe(1);
             // Takes three bytes off the end, so the packet begins like a valid one and runs out
             // while it is being read.
             cut.Resize(cut.GetSize() - 3);
             t.FromPeer(0, COMMAND_CHANNEL, cut);
         },
         0, nullptr},
        {"a control payload over the size bound",
         [](HostOverFake& t) {
             t.FromPeer(0, CONTROL_CHANNEL,
                        Control(MESSAGE_HOT_JOIN_REQUEST, 0, WriteStringPayload(std::string(5000, 'a'))));
         },
         0, [](HostOverFake& t) { EXPECT_EQ(t.m_Recorder.Count(CSession::EVENT_HOT_JOIN), 0); }},
        {"a second hot join while one is pending",
         [](HostOverFake& t) {
             // The string literal is split before Anna because A is a hexadecimal digit: written
             // in one piece, the escape before it would swallow the letter.
             t.FromPeer(0, CONTROL_CHANNEL,
                        Control(MESSAGE_HOT_JOIN_REQUEST, 0, WriteStringPayload("\xA7R\x1B" "Anna" + std::string(80, 'n'))));
             t.FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_HOT_JOIN_REQUEST, 0, WriteStringPayload("Bert")));
         },
         0,
         [](HostOverFake& t) {
             EXPECT_EQ(t.m_Recorder.Count(CSession::EVENT_HOT_JOIN), 1);
             // The two bytes that are not printable ASCII are dropped and the R between them
             // stays. That leaves 85 characters, cut to 64: five for RAnna and 59 times n. The
             // name also shows that Bert's request did not replace the pending one.
             EXPECT_EQ(t.m_Host->GetJoiningPlayerName(), "RAnna" + std::string(59, 'n'));
         }},
        {"a second connection request",
         [](HostOverFake& t) {
             t.FromPeer(0, CONTROL_CHANNEL,
                        Control(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(EndpointsVersion())));
         },
         0, [](HostOverFake& t) { EXPECT_EQ(t.m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3})); }},
        {"a well-formed keep-alive", [](HostOverFake& t) { t.FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0)); },
         0, [](HostOverFake& t) { EXPECT_EQ(t.CountLogged("Refused from"), 0); }},
        {"keep-alives with a value or a payload",
         [](HostOverFake& t) {
             t.FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 7));
             t.FromPeer(1, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0, WriteStringPayload("x")));
         },
         0, [](HostOverFake& t) { EXPECT_EQ(t.CountLogged("a malformed keep-alive"), 2); }},
        {"a keep-alive before a machine id",
         [](HostOverFake& t) { t.FromPeer(2, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0)); }, 0,
         [](HostOverFake& t) { EXPECT_EQ(t.CountLogged("control message 26 without a machine id"), 1); }},
        {"a control message of a type past the last",
         [](HostOverFake& t) { t.FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE + 1, 0)); }, 0,
         [](HostOverFake& t) { EXPECT_EQ(t.CountLogged("Unknown message received"), 1); }},
        {"a connection request of another version",
         [](HostOverFake& t) {
             t.FromPeer(2, CONTROL_CHANNEL, Control(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(CVersion("Old"))));
         },
         0,
         [](HostOverFake& t) {
             // The peer is told to check its version instead of getting an id, and only that peer
             // is told.
             EXPECT_EQ(t.CountSent(*t.m_Transport, 2, MESSAGE_CHECK_VERSION, 0), 1);
             EXPECT_EQ(t.m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3}));
         }},
        {"a connection request past the last machine id",
         [](HostOverFake& t) {
             // Puts the counter past the end without joining machines up to it. The request itself
             // is valid, so the refusal comes from the id alone.
             t.m_Host->SetNextMachineId(CGameServer::HIGHEST_MACHINE_ID + 1);
             t.FromPeer(2, CONTROL_CHANNEL,
                        Control(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(EndpointsVersion())));
         },
         0, [](HostOverFake& t) { EXPECT_EQ(t.CountSent(*t.m_Transport, 2, MESSAGE_REJOIN_REFUSED, 0), 1); }},
        {"packets over the rate, for too long",
         [](HostOverFake& t) {
             SNetworkSettings& settings = SNetworkSettings::Get();
             // With both refills at 0, a peer has only what its bucket holds, and with the kick
             // time at 0 there is no patience once that is spent. The huge command burst keeps the
             // separate limit on commands out of the way.
             settings.m_PacketsPerSecond = 0.0;
             settings.m_PacketsPerTick = 0.0;
             settings.m_OverRateKickSeconds = 0.0;
             settings.m_CommandBurst = 1e9;
             for (int i = 0; i < 1002; ++i)
                 t.FromPeer(1, COMMAND_CHANNEL, Probe(i));
             t.FromPeer(1, COMMAND_CHANNEL, Probe(5000));
         },
         1000,
         [](HostOverFake& t) {
             // Broadcast, so the other machines learn of the kick too; machine 3 is peer 1.
             EXPECT_EQ(t.CountSent(*t.m_Transport, -1, MESSAGE_MACHINE_KICKED, 3), 1);
             EXPECT_TRUE(t.m_Transport->m_Peers[1].m_DisconnectAsked);
             EXPECT_LE(t.CountLogged("Refused from"), SNetworkSettings::Get().m_RefusalLinesPerSecond);
         }},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The test framework has already called SetUp once, so each row first takes down what is
        // there and then builds anew. The last row's host is left for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        // The log of runs is static and is not part of the host, so a new host alone would not
        // empty it.
        SProbeLog::Runs().clear();
        Join(0);
        Join(1);
        // Connects without asking for an id. The rows that send from peer 2 depend on it being
        // connected and not joined.
        Connect(2);
        m_Host->Update();
        // What the joins sent and logged is dropped here, so the checks count only what the row
        // causes.
        m_Transport->m_Sent.clear();
        m_Lines.clear();
        row.send(*this);
        m_Host->Update();
        // A second update, so that whatever the first leaves for the next is counted as well.
        m_Host->Update();
        EXPECT_EQ(static_cast<int>(SProbeLog::Runs().size()), row.runs);
        if (row.check)
            row.check(*this);
    }
}

// A flood that the refill lets a few packets through now and then is still
// one stretch over the rate: the peer is sent away once it lasts too long.
TEST_F(HostOverFake, APeerThatStaysOverTheRateBetweenRefillsIsKicked)
{
    SNetworkSettings& settings = SNetworkSettings::Get();
    settings.m_PacketBucketSize = 2.0;
    settings.m_PacketsPerSecond = 0.0;
    // Each update adds one packet to a bucket of two while four arrive, so every round lets some
    // through and refuses others. The packets let through must not start the measured stretch
    // anew.
    settings.m_PacketsPerTick = 1.0;
    settings.m_OverRateKickSeconds = 0.3;
    Join(0);
    m_Transport->m_Sent.clear();
    // The over-rate time runs on the real clock, hence the sleep. Each round takes at least 100
    // ms, so the 0.3 s pass after about three, and eight rounds leave a margin for a slow machine
    // without looping for ever.
    for (int i = 0; i < 8 && CountSent(*m_Transport, -1, MESSAGE_MACHINE_KICKED, 2) == 0; ++i)
    {
        for (int packet = 0; packet < 4; ++packet)
            FromPeer(0, COMMAND_CHANNEL, Probe(packet));
        m_Host->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(CountSent(*m_Transport, -1, MESSAGE_MACHINE_KICKED, 2), 1);
    EXPECT_GE(CountLogged("stayed over the packet rate"), 1);
}

// A machine's burst of valid commands in one update: the burst's allowance
// runs here and goes out, the rest is refused before either, in a line a
// second; the other machine's commands still pass, and a machine that keeps
// flooding is sent away, however many updates a fast host makes.
TEST_F(HostOverFake, CommandsOverAMachinesRateAreRefusedBeforeTheStream)
{
    SNetworkSettings& settings = SNetworkSettings::Get();
    // Keeps the limit on packets from ever being reached, so every refusal in this test comes from
    // the limit on commands.
    settings.m_PacketBucketSize = 1e9;
    settings.m_CommandBurst = 50.0;
    // Neither time nor updates refill the allowance, so each machine has exactly its burst of 50
    // for the whole test.
    settings.m_CommandsPerSecond = 0.0;
    settings.m_CommandsPerUpdate = 0.0;
    Join(0);
    Join(1);
    SProbeLog::Runs().clear();
    m_Transport->m_Sent.clear();
    m_Lines.clear();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000; ++i)
        FromPeer(0, COMMAND_CHANNEL, Probe(i));
    FromPeer(1, COMMAND_CHANNEL, Probe(-1));
    m_Host->Update();
    m_Host->Update();

    // The first 50 of machine 2's 20000 commands and the single one of machine 3. The allowance is
    // kept per machine, or the flood would have used up the other's share.
    ASSERT_EQ(SProbeLog::Runs().size(), 51u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(SProbeLog::Runs()[i].m_Value, i);
    EXPECT_EQ(SProbeLog::Runs().back().m_Sender, 3);
    // Equal to the number of runs: a refused command is not passed on to the clients either.
    EXPECT_EQ(CountCommandsSent(*m_Transport), 51);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int refusals = CountLogged("over the machine's command rate");
    EXPECT_GE(refusals, 1);
    // Reading the flood may take more than a second on a slow machine, so the bound grows with the
    // time measured: 2.4 s allow three seconds' worth of lines.
    EXPECT_LE(refusals, settings.m_RefusalLinesPerSecond * (1 + static_cast<int>(seconds)));
    EXPECT_EQ(CountSent(*m_Transport, -1, MESSAGE_MACHINE_KICKED, 2), 0);

    // Set only now, so that the flood above is judged for its refusals first and the kick comes
    // from the updates below.
    settings.m_OverRateKickSeconds = 0.3;
    for (int i = 0; i < 8 && CountSent(*m_Transport, -1, MESSAGE_MACHINE_KICKED, 2) == 0; ++i)
    {
        // Ten updates with one command each, in place of one update with many. Every command is
        // over the spent allowance, so the stretch over the rate must last through all these
        // updates.
        for (int update = 0; update < 10; ++update)
        {
            FromPeer(0, COMMAND_CHANNEL, Probe(update));
            m_Host->Update();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(CountSent(*m_Transport, -1, MESSAGE_MACHINE_KICKED, 2), 1);
    EXPECT_EQ(CountLogged("stayed over the command rate: kicked"), 1);
    EXPECT_EQ(SProbeLog::Runs().size(), 51u);
    FromPeer(1, COMMAND_CHANNEL, Probe(-2));
    m_Host->Update();
    // Machine 3 has used 1 of its 50 and is still heard after machine 2 was sent away.
    EXPECT_EQ(SProbeLog::Runs().size(), 52u);
}

// The host's updates refill the allowance too: a machine sending a command
// an update keeps pace with a host that runs the game fast, while a burst
// within one update still meets the burst alone.
TEST_F(HostOverFake, EachUpdateOfTheHostRefillsTheCommandAllowance)
{
    SNetworkSettings& settings = SNetworkSettings::Get();
    settings.m_PacketBucketSize = 1e9;
    settings.m_CommandBurst = 5.0;
    // With no refill by time, the result does not depend on how fast the test runs.
    settings.m_CommandsPerSecond = 0.0;
    settings.m_CommandsPerUpdate = 1.0;
    Join(0);
    SProbeLog::Runs().clear();
    for (int update = 0; update < 40; ++update)
    {
        FromPeer(0, COMMAND_CHANNEL, Probe(update));
        m_Host->Update();
    }
    // Without the refill by update, the run would stop after the burst of 5.
    EXPECT_EQ(SProbeLog::Runs().size(), 40u) << "one an update keeps pace";
    SProbeLog::Runs().clear();
    for (int i = 0; i < 20; ++i)
        FromPeer(0, COMMAND_CHANNEL, Probe(i));
    m_Host->Update();
    m_Host->Update();
    // The burst of 5, plus at most one refill for each of the two updates, makes 7. The range
    // leaves open whether a refill comes before or after an update reads its commands.
    EXPECT_LE(SProbeLog::Runs().size(), 7u) << "a burst in one update gets the burst and an update's refill";
    EXPECT_GE(SProbeLog::Runs().size(), 5u);
}

TEST_F(HostOverFake, ALeavingSuccessorIsFollowedByTheNextClient)
{
    Join(0);
    Join(1);
    Join(2);
    // Machines 2, 3 and 4 have joined, and the successor is the first of them.
    EXPECT_EQ(static_cast<CGameServer&>(m_Host->GetEndpoint()).GetSuccessorId(), 2);
    m_Transport->m_Sent.clear();
    m_Transport->QueueDisconnect(0);
    m_Host->Update();
    EXPECT_EQ(static_cast<CGameServer&>(m_Host->GetEndpoint()).GetSuccessorId(), 3);
    // The address has to move along with the id: machine 3 is peer 1.
    EXPECT_EQ(m_Host->GetSuccessorAddress(), AddressOf(1));
    EXPECT_EQ(CountSent(*m_Transport, -1, MESSAGE_SUCCESSOR_ID, 3), 1);
    EXPECT_EQ(CountSent(*m_Transport, -1, MESSAGE_MACHINE_LEFT, 2), 1);
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 3, 4}));
    // Taking the list also empties it, as ASilentMachineIsLostAfterTheSilenceTime checks with a
    // second call.
    EXPECT_EQ(m_Host->TakeLostMachines(), (std::vector<int>{2}));
    ASSERT_EQ(m_Host->GetLostPeers().size(), 1u);
    EXPECT_EQ(m_Host->GetLostPeers()[0].m_Address, AddressOf(0));
    EXPECT_EQ(m_Recorder.Count(CSession::EVENT_MACHINES_LEFT), 1);

    // A client's command comes back stamped with its slot and the host's identity.
    CProbeCommand forged(7);
    // Claims to come from the host, machine 1. The sender that counts is the one belonging to the
    // connection, peer 2 and so machine 4.
    forged.SetSender(1);
    forged.SetIdentity(999);
    FromPeer(2, COMMAND_CHANNEL, WriteCommandPacket(forged));
    m_Host->Update();
    m_Host->Update();
    ASSERT_EQ(SProbeLog::Runs().size(), 1u);
    EXPECT_EQ(SProbeLog::Runs()[0].m_Sender, 4);
    EXPECT_NE(SProbeLog::Runs()[0].m_Identity, 999u);
    ASSERT_EQ(CountCommandsSent(*m_Transport), 1);
    const auto relayed = std::find_if(m_Transport->m_Sent.begin(), m_Transport->m_Sent.end(),
                                      [](const auto& sent) { return sent.m_Channel == COMMAND_CHANNEL; });
    EXPECT_EQ(relayed->m_Peer, -1);
    const auto read = ReadCommandPacket(relayed->m_Bytes.GetData(), relayed->m_Bytes.GetSize(), "x");
    ASSERT_TRUE(read);
    // The packet that goes out carries the corrected sender too, so the other machines never see
    // the claimed one.
    EXPECT_EQ(read->GetSender(), 4);
}

// A client answers a command as soon as it arrives, here within the host's
// update that sent it: the host's own command, and a client's that the host
// relays. The host has run the command by the time it checks the answer, so
// the answer is taken rather than refused.
TEST_F(HostOverFake, AnAnswerToACommandIsCheckedAfterTheHostRanIt)
{
    for (const bool fromClient : {false, true})
    {
        SCOPED_TRACE(fromClient ? "a client's command" : "the host's command");
        SProbeLog::Runs().clear();
        m_Lines.clear();
        // Registered in each pass and removed by its type at the end of it, so the prototype does
        // not stay behind for other tests.
        CommandPrototypes::Register(std::make_unique<CAnswerProbe>());
        // Both passes use one host, and the peer joined in the first pass is still there in the
        // second.
        if (!fromClient)
            Join(0);
        bool answered = false;
        m_Transport->m_OnBroadcast = [&](int channel, const CByteBuffer&) {
            // Answers once only. The accepted answer is itself broadcast as a command, and without
            // the flag it would call for another answer each time.
            if (channel != COMMAND_CHANNEL || answered)
                return;
            answered = true;
            FromPeer(0, COMMAND_CHANNEL, WriteCommandPacket(CAnswerProbe()));
        };
        if (fromClient)
            FromPeer(0, COMMAND_CHANNEL, Probe(1));
        else
            m_Host->PostCommand(std::make_unique<CProbeCommand>(1));
        m_Host->Update();
        m_Host->Update();
        // The callback refers to the local variable answered, so it must be gone before this pass
        // ends.
        m_Transport->m_OnBroadcast = nullptr;
        CommandPrototypes::Remove(CAnswerProbe::TYPE);
        EXPECT_TRUE(answered);
        EXPECT_EQ(CountLogged("COMMAND LOST!"), 0);
        ASSERT_EQ(SProbeLog::Runs().size(), 2u);
        EXPECT_EQ(SProbeLog::Runs()[0].m_Value, 1);
        EXPECT_EQ(SProbeLog::Runs()[1].m_Value, 2);
        EXPECT_EQ(SProbeLog::Runs()[1].m_Sender, 2);
    }
}

// A machine that goes silent while the others keep talking is lost once the
// silence time (10 s by default) has passed: the host forgets its connection,
// reports it as a machine that left and tells the others, who play on. The
// host sends every machine a keep-alive each second meanwhile.
TEST_F(HostOverFake, ASilentMachineIsLostAfterTheSilenceTime)
{
    // Set before the joins, so that the machines' silence is measured on the test's clock from the
    // start.
    UseTestClock(static_cast<CGameServer&>(m_Host->GetEndpoint()));
    Join(0);
    Join(1);
    m_Transport->m_Sent.clear();
    m_Recorder.m_Events.clear();
    for (int second = 1; second <= 10; ++second)
    {
        Advance(1.0);
        // Peer 1 speaks every second and peer 0 never does, so the two differ in nothing but their
        // silence.
        FromPeer(1, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0));
        m_Host->Update();
        // In the last round machine 2 has been silent for exactly 10 s and is still there: the
        // time must be exceeded, not just reached.
        ASSERT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3})) << "after " << second << " s";
    }
    EXPECT_EQ(CountSent(*m_Transport, 0, MESSAGE_KEEP_ALIVE, 0), 10);
    EXPECT_EQ(CountSent(*m_Transport, 1, MESSAGE_KEEP_ALIVE, 0), 10);

    // Half a second more makes 10.5 s, the first update past the limit.
    Advance(0.5);
    FromPeer(1, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0));
    m_Host->Update();
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(m_Host->TakeLostMachines(), (std::vector<int>{2}));
    ASSERT_EQ(m_Host->GetLostPeers().size(), 1u);
    EXPECT_EQ(m_Host->GetLostPeers()[0].m_Address, AddressOf(0));
    EXPECT_EQ(m_Recorder.Count(CSession::EVENT_MACHINES_LEFT), 1);
    EXPECT_EQ(CountSent(*m_Transport, -1, MESSAGE_MACHINE_LEFT, 2), 1);
    EXPECT_EQ(static_cast<CGameServer&>(m_Host->GetEndpoint()).GetSuccessorId(), 3);
    EXPECT_FALSE(m_Transport->IsPeerConnected(0));
    EXPECT_EQ(CountLogged("silent for"), 1);

    // Its late goodbye changes nothing more.
    m_Transport->QueueDisconnect(0);
    m_Host->Update();
    EXPECT_EQ(m_Recorder.Count(CSession::EVENT_MACHINES_LEFT), 1);
    EXPECT_TRUE(m_Host->TakeLostMachines().empty());
}

// A host that was itself away (a long load or save) heard nobody meanwhile:
// it gives every machine the whole silence time again, and with the setting
// 0 nobody is lost for silence at all.
TEST_F(HostOverFake, SilenceCountsOnlyWhileTheHostListens)
{
    UseTestClock(static_cast<CGameServer&>(m_Host->GetEndpoint()));
    Join(0);
    // A gap of 30 s between two updates counts as the host's absence, so machine 2's silence
    // starts again from here. The steps of 4 and 5 s that follow do count and make 9 s, still
    // within the limit.
    Advance(30.0);
    m_Host->Update();
    Advance(4.0);
    m_Host->Update();
    Advance(5.0);
    m_Host->Update();
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 2}));
    Advance(2.0);
    m_Host->Update();
    // 4, 5 and 2 s make 11 s of silence that the host did listen through, so now the machine is
    // lost.
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1}));

    SNetworkSettings::Get().m_PeerSilenceSeconds = 0.0;
    Join(1);
    for (int i = 0; i < 5; ++i)
    {
        // Steps of 4 s counted as listening above, so the 20 s here would lose machine 3 if the
        // setting were not 0. The id is 3 because the lost machine's 2 is not given out again.
        Advance(4.0);
        m_Host->Update();
    }
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 3}));
}

// A connection that gets no machine id within the join time is closed,
// whatever it asked meanwhile, and its slot is free; a machine that joined
// keeps its own, and with the setting 0 nobody is closed for it.
TEST_F(HostOverFake, AConnectionThatDoesNotJoinIsClosedAfterTheJoinTime)
{
    UseTestClock(static_cast<CGameServer&>(m_Host->GetEndpoint()));
    Connect(0);
    Connect(1);
    m_Host->Update();
    Advance(3.0);
    // A request that gets no id: it must not extend the time of peer 1, which still runs from its
    // connection.
    FromPeer(1, CONTROL_CHANNEL, Control(MESSAGE_GAME_INFO_REQUEST, 0));
    Join(2);
    // Peers 0 and 1 have now been connected for 4.5 s and are still within the join time; at 5.5
    // s, one step further on, they are past it.
    Advance(1.5);
    m_Host->Update();
    EXPECT_TRUE(m_Transport->IsPeerConnected(0));
    EXPECT_TRUE(m_Transport->IsPeerConnected(1));

    Advance(1.0);
    FromPeer(2, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0));
    m_Host->Update();
    EXPECT_FALSE(m_Transport->IsPeerConnected(0));
    EXPECT_FALSE(m_Transport->IsPeerConnected(1));
    EXPECT_TRUE(m_Transport->IsPeerConnected(2));
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(CountLogged("did not join within"), 2);

    // The slot serves a machine that joins.
    Join(0);
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3}));
    // Longer than the join time, so a machine whose join did not end its deadline would be closed
    // here. Both joined machines report in, which keeps the silence rule out of it.
    Advance(6.0);
    FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0));
    FromPeer(2, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0));
    m_Host->Update();
    EXPECT_EQ(m_Host->GetMachineIds(), (std::vector<int>{1, 2, 3}));

    SNetworkSettings::Get().m_JoinWithinSeconds = 0.0;
    Connect(1);
    m_Host->Update();
    // 8 s are past the default join time but below the 10 s of silence, so only the setting 0
    // decides that peer 1 stays.
    Advance(8.0);
    FromPeer(0, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0));
    FromPeer(2, CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 0));
    m_Host->Update();
    EXPECT_TRUE(m_Transport->IsPeerConnected(1));
    EXPECT_EQ(CountLogged("did not join within"), 2);
}

// The client sends keep-alives once it has its machine id; a host heard from
// for none of the silence time is lost as if its connection had ended.
TEST_F(ClientOverFake, ASilentServerIsLostAsTheHost)
{
    UseTestClock(Client());
    Advance(2.0);
    m_Session->Update();
    EXPECT_EQ(CountSent(*m_Transport, 0, MESSAGE_KEEP_ALIVE, 0), 0) << "no keep-alive before the machine id";
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_MACHINE_ID_ASSIGNED, 2));
    m_Session->Update();
    m_Session->SetState(CSession::STATE_RUNNING);
    // Assigning the id and the first keep-alive fall into the same update, although the clock has
    // not moved since the last one.
    EXPECT_EQ(CountSent(*m_Transport, 0, MESSAGE_KEEP_ALIVE, 0), 1);

    // The clock stands still here, so the silence counted below starts at the same moment whether
    // or not this message counts as hearing from the server.
    FromServer(CONTROL_CHANNEL, Control(MESSAGE_KEEP_ALIVE, 3));
    m_Session->Update();
    EXPECT_EQ(CountLogged("a malformed keep-alive"), 1);
    for (int second = 1; second <= 10; ++second)
    {
        Advance(1.0);
        m_Session->Update();
    }
    EXPECT_FALSE(m_Session->WasHostLost());
    // One from the moment the id came and one for each of the 10 s. As on the host, exactly 10 s
    // of silence do not yet lose the connection.
    EXPECT_EQ(CountSent(*m_Transport, 0, MESSAGE_KEEP_ALIVE, 0), 11);

    Advance(0.5);
    m_Session->Update();
    EXPECT_EQ(CountLogged("Server lost!"), 1);
    // The client drops the connection itself, as no disconnect ever came from the transport.
    EXPECT_FALSE(m_Transport->IsPeerConnected(0));
    m_Session->Update();
    EXPECT_EQ(m_Recorder.Count(CSession::EVENT_HOST_LOST), 1);
    EXPECT_TRUE(m_Session->WasHostLost());
}
