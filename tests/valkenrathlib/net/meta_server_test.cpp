// The lobby server's endpoint with lobby clients on the loopback network:
// real client sessions, and peers that speak the protocol by hand.

#include "net/game_client.h"
#include "net/meta_server.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "net_test_peers.h"
#include "probe_command.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

namespace
{
using CMessages = std::vector<std::pair<std::uint32_t, std::int32_t>>;

// Clients match the server with the default of 7. Passing another number, as the test of refused
// peers does with 8, makes a client that the server turns away.
CVersion LobbyVersion(int executable = 7)
{
    CVersion version("Korvane");
    version.SetExecutable(executable);
    version.SetData(11);
    return version;
}

// Keeps the events in the order they came, repeats included, so that tests can count how often one
// was raised.
class RecordingObserver : public CSessionInfoObserver
{
public:
    void OnSessionChanged(int event) override { m_Events.push_back(event); }
    std::vector<int> m_Events;
};

// The server, the real client sessions and the hand-driven raw peers all run on the test's thread.
// Nothing moves unless UpdateAll is called, so every wait goes through a pump. Machine ids are
// given from 2 upwards in the order peers ask for them, whatever loopback address they come from.
class MetaServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Lines));
        m_Saved = SNetworkSettings::Get();
        SNetworkSettings& settings = SNetworkSettings::Get();
        settings.m_ConnectSeconds = 5.0;
        settings.m_JoinSeconds = 5.0;
        settings.m_DisconnectWaitMs = 300;
        settings.m_PeerTimeoutMaximumMs = 3000;
        settings.m_PeerTimeoutMinimumMs = 1000;
        m_Port = TestNextPort(36000);
        m_Meta = std::make_unique<CSession>("meta", "127.0.0.1", CSessionConfiguration::MODE_META_SERVER, m_Port, 0,
                                            0, 0, LobbyVersion());
        // Attached once the session exists, so events raised during its construction are not
        // recorded.
        m_Meta->AddObserver(&m_Observer);
    }
    void TearDown() override
    {
        // Removed before the clients go, so their departures in the lines below are not recorded,
        // and while the session it is registered with still exists.
        m_Meta->RemoveObserver(&m_Observer);
        m_Clients.clear();
        m_Raw.clear();
        m_Meta.reset();
        SNetworkSettings::Get() = m_Saved;
        ResetLogging();
    }

    // A lobby client from 127.0.0.<last> that joined and synchronised.
    CSession& AddClient(int last, const CVersion& version = LobbyVersion(), std::string name = std::string())
    {
        // The setting is global and must be in place before the session is created. It gives each
        // client an address of its own, by which the tests recognise it at the server, and it
        // stays set until the next call changes it.
        SNetworkSettings::Get().m_ClientBindAddress = TestLoopbackAddress(last);
        // The session name is also the key under which ValuesRunBy finds the commands this client
        // ran, so names should differ within a test.
        if (name.empty())
            name = "lobby" + std::to_string(last);
        m_Clients.push_back(std::make_unique<CSession>(name, "127.0.0.1",
                                                       CSessionConfiguration::MODE_CLIENT, m_Port, 32, 0, 0, version));
        CSession& client = *m_Clients.back();
        auto& endpoint = static_cast<CGameClient&>(client.GetEndpoint());
        // Connecting is done in steps because the server answers only when this same thread
        // updates it; a call that blocked until the answer came would wait in vain.
        EXPECT_TRUE(endpoint.StartConnect());
        CGameClient::EConnectProgress progress = CGameClient::EConnectProgress::PENDING;
        TestPumpUntil(
            [&] {
                // The new client is already in m_Clients, so it is updated here too, before its
                // connection is stepped.
                UpdateAll();
                progress = endpoint.StepConnect(1);
            },
            [&] { return progress != CGameClient::EConnectProgress::PENDING; });
        // A client that was refused skips this and is returned in the state it ended in, for
        // example STATE_VERSION_MISMATCH. Callers that need a working client must check the state
        // themselves.
        if (client.GetState() == CSession::STATE_SYNCH_DATA_RECEIVED)
            client.Synchronise();
        // The reference outlasts later additions, since the vector holds pointers and only those
        // move when it grows.
        return client;
    }
    // A peer from 127.0.0.<last> that connected and, when asked, requested an id.
    CRawPeer& AddRaw(int last, bool requestId)
    {
        m_Raw.push_back(std::make_unique<CRawPeer>(last, 0));
        CRawPeer& raw = *m_Raw.back();
        raw.ConnectTo(1, m_Port);
        EXPECT_TRUE(PumpUntil([&] { return raw.m_Connected; }));
        if (requestId)
        {
            raw.SendControl(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(LobbyVersion()));
            // A welcome consists of two messages, the id and the game state. A refused peer may
            // get fewer and would fail here after the full wait, so tests of refusals pass false
            // and send the request themselves.
            EXPECT_TRUE(PumpUntil([&] { return raw.m_Received.size() >= 2; }));
        }
        return raw;
    }
    void UpdateAll()
    {
        // The server goes first, so what a client sends in this round is read by the server in the
        // next one at the earliest.
        m_Meta->Update();
        for (const auto& client : m_Clients)
            client->Update();
        for (const auto& raw : m_Raw)
            raw->Poll();
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        return TestPumpUntil([this] { UpdateAll(); }, done, seconds);
    }
    // Updates for a while, for what must not arrive.
    void PumpFor(double seconds)
    {
        // Never satisfied, so it runs for the whole time; a shorter time makes the checks after it
        // weaker, not faster to fail.
        TestPumpUntil([this] { UpdateAll(); }, [] { return false; }, seconds);
    }
    // The log is shared by all sessions of the process and the source name tells them apart. The
    // values come in the order they were run, and a command run twice appears twice.
    std::vector<int> ValuesRunBy(const std::string& source) const
    {
        std::vector<int> values;
        for (const SProbeRun& run : SProbeLog::Runs())
            if (run.m_Source == source)
                values.push_back(run.m_Value);
        return values;
    }
    std::deque<SReceivedCommand>& Requests() { return m_Meta->GetEndpoint().GetReceivedRequests(); }

    // Declared first, so that it is constructed before the other members and destroyed after them.
    CProbePrototypes m_Prototypes;
    std::vector<SLoggedLine> m_Lines;
    SNetworkSettings m_Saved;
    std::uint16_t m_Port = 0;
    RecordingObserver m_Observer;
    std::unique_ptr<CSession> m_Meta;
    std::vector<std::unique_ptr<CSession>> m_Clients;
    std::vector<std::unique_ptr<CRawPeer>> m_Raw;
};
} // namespace

TEST_F(MetaServerTest, AModeThreeSessionRunsTheEndpointWithTheTransportsPeerLimit)
{
    // The session asks for 10,000 peers, more than the transport can have.
    ASSERT_NE(dynamic_cast<CMetaServer*>(&m_Meta->GetEndpoint()), nullptr);
    EXPECT_EQ(m_Meta->GetState(), CSession::STATE_NOT_CONNECTED);
    EXPECT_EQ(m_Meta->GetSessionType(), 4);
    EXPECT_EQ(m_Meta->QueryServer(1.0), 4);
    // The line was recorded while SetUp created the session, which is why the logger has to be
    // installed before it.
    EXPECT_TRUE(std::any_of(m_Lines.begin(), m_Lines.end(),
                            [](const SLoggedLine& line) { return line.m_Text.find("META SERVER STARTED") != std::string::npos; }));

    // A second one on the same address and port cannot bind.
    CSession second("meta2", "127.0.0.1", CSessionConfiguration::MODE_META_SERVER, m_Port, 0, 0, 0, LobbyVersion());
    // The failure shows as a state and not as an exception, so the owner of a session has to look
    // at it after construction.
    EXPECT_EQ(second.GetState(), CSession::STATE_FAILED);
}

TEST_F(MetaServerTest, ANewClientGetsItsIdAndTheKeptCommandsAndHearsOfNoOtherMachine)
{
    m_Meta->SetState(CSession::STATE_RUNNING);
    m_Meta->PostCommand(std::make_unique<CProbeCommand>(41));
    m_Meta->Update();
    // The command was posted and run before any client existed. Whoever joins later can know of it
    // only through this list.
    ASSERT_EQ(m_Meta->GetSynchList().size(), 1u);

    CRawPeer& first = AddRaw(2, true);
    EXPECT_EQ(first.m_Received, (CMessages{{MESSAGE_MACHINE_ID_ASSIGNED, 2}, {MESSAGE_GAME_STATE, 0}}));
    CRawPeer& second = AddRaw(3, true);
    EXPECT_EQ(second.m_Received, (CMessages{{MESSAGE_MACHINE_ID_ASSIGNED, 3}, {MESSAGE_GAME_STATE, 0}}));
    PumpFor(0.2);
    // Still only its own two messages: the second peer's arrival, which the observer did hear
    // about, was not passed on to the first.
    EXPECT_EQ(first.m_Received.size(), 2u);
    EXPECT_EQ(m_Meta->GetMachineIds(), (std::vector<int>{2, 3}));
    EXPECT_EQ(std::count(m_Observer.m_Events.begin(), m_Observer.m_Events.end(), CSession::EVENT_MACHINE_CONNECTED),
              2);

    // A real lobby client replays the kept command and knows only itself.
    CSession& client = AddClient(4);
    EXPECT_EQ(client.GetState(), CSession::STATE_RUNNING);
    EXPECT_EQ(client.GetMachineId(), 4);
    // The server knows three machines by now, with ids 2, 3 and 4, but tells this client of none
    // of them.
    EXPECT_TRUE(client.GetMachineIds().empty());
    EXPECT_EQ(ValuesRunBy("lobby4"), (std::vector<int>{41}));
}

TEST_F(MetaServerTest, ADisconnectIsNotAnnouncedToTheOtherClients)
{
    CRawPeer& staying = AddRaw(2, true);
    CSession& leaving = AddClient(3);
    ASSERT_EQ(leaving.GetState(), CSession::STATE_RUNNING);
    leaving.GetEndpoint().Disconnect(1000);
    // The staying peer asked first and has id 2, so the one that leaves is 3. The server must have
    // noticed the departure before the checks below mean anything.
    ASSERT_TRUE(PumpUntil([&] { return m_Meta->GetMachineIds() == std::vector<int>{2}; }));
    PumpFor(0.2);
    // The two messages are those of its own welcome; a notice of the departure would be a third.
    EXPECT_EQ(staying.m_Received.size(), 2u);
    ASSERT_EQ(m_Meta->GetLostPeers().size(), 1u);
    EXPECT_EQ(m_Meta->GetLostPeers()[0].m_MachineId, 3);
    // The lost entry still carries the address, while the lookup by machine id further down no
    // longer finds it and returns 0xFFFFFFFF.
    EXPECT_EQ(m_Meta->GetLostPeers()[0].m_Address, TestLoopbackAddress(3));
    EXPECT_EQ(m_Meta->TakeLostMachines(), (std::vector<int>{3}));
    EXPECT_EQ(std::count(m_Observer.m_Events.begin(), m_Observer.m_Events.end(), CSession::EVENT_MACHINES_LEFT), 1);
    EXPECT_EQ(m_Meta->GetEndpoint().GetMachineAddress(3), 0xFFFFFFFFu);
    EXPECT_EQ(m_Meta->GetEndpoint().GetMachineAddress(2), TestLoopbackAddress(2));
}

TEST_F(MetaServerTest, PostedCommandsRunHereAndReachEveryClientInOrderAtTheEndOfTheNextUpdate)
{
    m_Meta->SetState(CSession::STATE_RUNNING);
    CSession& a = AddClient(2);
    CSession& b = AddClient(3);
    ASSERT_EQ(b.GetState(), CSession::STATE_RUNNING);
    for (int value = 1; value <= 3; ++value)
        m_Meta->PostCommand(std::make_unique<CProbeCommand>(value));
    // A targeted asynchronous command goes to its one client at once.
    auto targeted = std::make_unique<CProbeTwinCommand>(9);
    targeted->SetTargetAsynchronous(true);
    // The target is found by address and port, not by machine id, so both are looked up from the
    // id first.
    targeted->SetTargetAddress(m_Meta->GetEndpoint().GetMachineAddress(a.GetMachineId()));
    targeted->SetTargetPort(m_Meta->GetEndpoint().GetMachinePort(a.GetMachineId()));
    m_Meta->PostCommand(std::move(targeted));
    // Posting alone runs nothing here: the three broadcasts wait for the next Update.
    EXPECT_TRUE(ValuesRunBy("meta").empty());

    m_Meta->Update();
    EXPECT_EQ(ValuesRunBy("meta"), (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(PumpUntil([&] { return ValuesRunBy("lobby2").size() >= 4 && ValuesRunBy("lobby3").size() >= 3; }));
    PumpFor(0.2);
    // 9 was posted last but arrives first, because it was sent at once while 1, 2 and 3 were
    // waiting for the update.
    EXPECT_EQ(ValuesRunBy("lobby2"), (std::vector<int>{9, 1, 2, 3}));
    EXPECT_EQ(ValuesRunBy("lobby3"), (std::vector<int>{1, 2, 3}));
    // The server ran the broadcasts once and never the targeted command, even after many more
    // updates.
    EXPECT_EQ(ValuesRunBy("meta"), (std::vector<int>{1, 2, 3}));
}

TEST_F(MetaServerTest, ACommandPostedToEachReachesTheNamedClientsInOrderAndRunsNowhereElse)
{
    m_Meta->SetState(CSession::STATE_RUNNING);
    CSession& a = AddClient(2);
    CSession& b = AddClient(3);
    // This client is named in no target list, so anything it runs would show that a command had
    // spread too far.
    AddClient(4);
    const auto targetOf = [this](const CSession& client) {
        return CSessionEndpoint::STarget{m_Meta->GetEndpoint().GetMachineAddress(client.GetMachineId()),
                                         m_Meta->GetEndpoint().GetMachinePort(client.GetMachineId())};
    };
    const auto targeted = [](int value) {
        auto command = std::make_unique<CProbeTwinCommand>(value);
        command->SetTargetAsynchronous(true);
        return command;
    };
    // One target knows no connection: it is skipped, the others still served.
    const std::vector<CSessionEndpoint::STarget> targets{targetOf(b), {TestLoopbackAddress(9), 1}, targetOf(a)};
    m_Meta->GetEndpoint().PostToEach(targeted(1), targets);
    auto single = targeted(2);
    single->SetTargetAddress(targetOf(a).m_Address);
    single->SetTargetPort(targetOf(a).m_Port);
    // Posted between two commands that go to several targets, to show that both ways of posting
    // keep one common order for the same client: lobby2 runs 1, 2, 3, while lobby3 is not a target
    // of 2 and runs 1, 3.
    m_Meta->PostCommand(std::move(single));
    m_Meta->GetEndpoint().PostToEach(targeted(3), targets);

    ASSERT_TRUE(PumpUntil([&] { return ValuesRunBy("lobby2").size() >= 3 && ValuesRunBy("lobby3").size() >= 2; }));
    // The wait ends at the expected counts, so this extra time is what would reveal a repeated or
    // stray command.
    PumpFor(0.2);
    EXPECT_EQ(ValuesRunBy("lobby2"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ValuesRunBy("lobby3"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(ValuesRunBy("lobby4").empty());
    EXPECT_TRUE(ValuesRunBy("meta").empty());
}

// Far more than the transport holds for one peer: the rest waits at the
// server and follows in order, a later broadcast behind it.
TEST_F(MetaServerTest, APeerThatFallsBehindGetsEveryCommandInOrderWithoutHoldingTheOthersBack)
{
    m_Meta->SetState(CSession::STATE_RUNNING);
    CSession& client = AddClient(2);
    CRawPeer& slow = AddRaw(3, true);
    // The first message of the welcome assigns the id, and its second half is the value: 3 here,
    // since the real client joined before.
    const int slowId = slow.m_Received.front().second;
    CSessionEndpoint& endpoint = m_Meta->GetEndpoint();
    const std::vector<CSessionEndpoint::STarget> targets{
        {endpoint.GetMachineAddress(client.GetMachineId()), endpoint.GetMachinePort(client.GetMachineId())},
        {endpoint.GetMachineAddress(slowId), endpoint.GetMachinePort(slowId)}};
    constexpr int COUNT = 600;
    for (int value = 1; value <= COUNT; ++value)
    {
        auto command = std::make_unique<CProbeTwinCommand>(value);
        command->SetTargetAsynchronous(true);
        endpoint.PostToEach(std::move(command), targets);
    }
    // A broadcast with the next number, 601. For the slow peer it has to queue behind the targeted
    // commands still waiting, and must not overtake them.
    m_Meta->PostCommand(std::make_unique<CProbeCommand>(COUNT + 1));
    // The slow peer reads nothing meanwhile.
    ASSERT_TRUE(TestPumpUntil(
        [&] {
            // UpdateAll is avoided on purpose, as it would poll the slow peer. The real client has
            // to receive all 601 commands while the other one reads nothing.
            m_Meta->Update();
            client.Update();
        },
        [&] { return ValuesRunBy("lobby2").size() >= COUNT + 1; }));
    // From here on the slow peer is polled as well, and the commands held for it can follow.
    ASSERT_TRUE(PumpUntil([&] { return slow.m_Commands.size() >= COUNT + 1; }));
    PumpFor(0.2);
    std::vector<int> values;
    for (const CByteBuffer& packet : slow.m_Commands)
    {
        const auto command = ReadCommandPacket(packet.GetData(), packet.GetSize(), "slow");
        // The targeted commands and the broadcast are of different classes, so both are tried. A
        // packet that could not be read gives a null pointer, matches neither and leaves a gap in
        // the values, which the comparison then shows.
        if (const auto* targeted = dynamic_cast<const CProbeTwinCommand*>(command.get()))
            values.push_back(targeted->GetValue());
        else if (const auto* broadcast = dynamic_cast<const CProbeCommand*>(command.get()))
            values.push_back(broadcast->GetValue());
    }
    std::vector<int> expected(COUNT + 1);
    // Fills in 1 to 601, so a lost, repeated or misplaced command makes the comparison fail.
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(values, expected);
    EXPECT_EQ(ValuesRunBy("lobby2"), expected);
}

TEST_F(MetaServerTest, AReceivedCommandWaitsWithItsSendersAddressPortAndMachineId)
{
    m_Meta->SetState(CSession::STATE_RUNNING);
    CSession& client = AddClient(2);
    client.PostCommand(std::make_unique<CProbeCommand>(5));
    ASSERT_TRUE(PumpUntil([&] { return !Requests().empty(); }));
    const SReceivedCommand& request = Requests().front();
    EXPECT_EQ(request.m_SenderAddress, TestLoopbackAddress(2));
    EXPECT_EQ(request.m_SenderPort, m_Meta->GetEndpoint().GetMachinePort(2));
    EXPECT_EQ(request.m_SenderMachineId, 2);
    // The source name is that of the receiving session, not the sender's "lobby2"; the sender is
    // known by address, port and machine id.
    EXPECT_EQ(request.m_SourceName, "meta");
    const auto command = ReadCommandPacket(request.m_Payload.GetData(), request.m_Payload.GetSize(), "meta");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(static_cast<const CProbeCommand&>(*command).GetValue(), 5);
    // It waits for the lobby: neither executed nor relayed.
    PumpFor(0.2);
    EXPECT_TRUE(ValuesRunBy("meta").empty());
    // The client does not run its own command when posting it either, so the value appears
    // nowhere.
    EXPECT_TRUE(ValuesRunBy("lobby2").empty());
}

TEST_F(MetaServerTest, HostilePeersAreRefusedAndTheOthersStillServed)
{
    SNetworkSettings& settings = SNetworkSettings::Get();
    settings.m_MaxUnreadRequestsPerPeer = 4;
    // Set to 0 for the misbehaving peers and raised to 1000 before the well-behaved client joins.
    // Without that change the last part would run under the same strict limit.
    settings.m_PacketsPerSecond = 0.0;
    settings.m_PacketBucketSize = 12.0;
    settings.m_MetaServerMaxPacketBytes = 100 * 1024;
    const CByteBuffer command = WriteCommandPacket(CProbeCommand(1));

    CRawPeer& withoutId = AddRaw(2, false);
    // Sent without ever asking for an id. It must not turn up among the waiting requests counted
    // below.
    withoutId.SendBytes(COMMAND_CHANNEL, command);
    // Over the packet bound: refused. Over the command bound: one waits for
    // each machine, the next is refused.
    CRawPeer& oversized = AddRaw(3, true);
    // 120 KiB is above the 100 KiB packet bound set for this test.
    const std::vector<std::uint8_t> huge(120 * 1024, 0x41);
    oversized.SendBytes(COMMAND_CHANNEL, CByteBuffer(huge.data(), huge.size()));
    // 70 KiB is below that bound, so size alone does not refuse it: of the two sent, the first is
    // left waiting and the second is not.
    const std::vector<std::uint8_t> big(70 * 1024, 0x41);
    oversized.SendBytes(COMMAND_CHANNEL, CByteBuffer(big.data(), big.size()));
    oversized.SendBytes(COMMAND_CHANNEL, CByteBuffer(big.data(), big.size()));
    CRawPeer& flooding = AddRaw(4, true);
    for (int i = 0; i < 30; ++i)
        flooding.SendBytes(COMMAND_CHANNEL, command);
    PumpFor(0.5);
    // The whole map is compared, so a request from the peer without an id would fail the test as
    // an additional key. Of the flood's 30 commands 4 remain, the unread bound set above.
    std::map<int, int> waiting;
    for (const SReceivedCommand& request : Requests())
        ++waiting[request.m_SenderMachineId];
    // The flood stops at the unread bound; the ids are 2 (oversized) and 3 (flooding).
    EXPECT_EQ(waiting, (std::map<int, int>{{2, 1}, {3, 4}}));

    // A banned address is told so and let go; its earlier machine is not.
    m_Meta->BanMachine(3);
    CRawPeer& banned = AddRaw(4, false);
    banned.SendControl(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(LobbyVersion()));
    ASSERT_TRUE(PumpUntil([&] { return banned.m_Disconnected; }));
    EXPECT_EQ(banned.m_Received, (CMessages{{MESSAGE_BANNED, 0}}));

    // Another version is told both the server's version and to check it.
    CSession& other = AddClient(5, LobbyVersion(8));
    EXPECT_EQ(other.GetState(), CSession::STATE_VERSION_MISMATCH);

    // Five requests are still waiting from the earlier peers; without clearing them the wait below
    // would end at once and front would be an old one.
    Requests().clear();
    settings.m_PacketsPerSecond = 1000.0;
    CSession& good = AddClient(6);
    ASSERT_EQ(good.GetState(), CSession::STATE_RUNNING);
    good.PostCommand(std::make_unique<CProbeCommand>(2));
    ASSERT_TRUE(PumpUntil([&] { return !Requests().empty(); }));
    EXPECT_EQ(Requests().front().m_SenderMachineId, good.GetMachineId());
}

// The lobby client's session carries saved games up to the lobby's bound
// both ways, far above what a game client's commands and transport take.
TEST_F(MetaServerTest, ALobbyClientSendsAndReceivesCommandsUpToTheLobbysPacketBound)
{
    // The 1 MiB padding lies between the two bounds, above 256 KiB and below 4 MiB, so the test
    // passes only if the larger one applies in both directions.
    SNetworkSettings& settings = SNetworkSettings::Get();
    settings.m_MaxGameStateBytes = 256 * 1024;
    settings.m_MetaServerMaxPacketBytes = 4 * 1024 * 1024;
    m_Meta->SetState(CSession::STATE_RUNNING);
    // This name replaces the default "lobby2", so the log has to be asked for it below.
    CSession& client = AddClient(2, LobbyVersion(), LOBBY_CLIENT_SESSION_NAME);
    ASSERT_EQ(client.GetState(), CSession::STATE_RUNNING);
    const std::string padding(1024 * 1024, 'x');

    auto upload = std::make_unique<CProbeCommand>(5);
    upload->SetPadding(padding);
    client.PostCommand(std::move(upload));
    ASSERT_TRUE(PumpUntil([&] { return !Requests().empty(); }));
    EXPECT_EQ(Requests().front().m_SenderMachineId, client.GetMachineId());

    auto answer = std::make_unique<CProbeTwinCommand>(7);
    answer->SetPadding(padding);
    // Targeted, so the answer goes to this client alone.
    answer->SetTargetAsynchronous(true);
    answer->SetTargetAddress(m_Meta->GetEndpoint().GetMachineAddress(client.GetMachineId()));
    answer->SetTargetPort(m_Meta->GetEndpoint().GetMachinePort(client.GetMachineId()));
    m_Meta->PostCommand(std::move(answer));
    ASSERT_TRUE(PumpUntil([&] { return !ValuesRunBy(LOBBY_CLIENT_SESSION_NAME).empty(); }));
    // Only the answer was run. The uploaded command 5 stayed a waiting request at the server and
    // did not come back.
    EXPECT_EQ(ValuesRunBy(LOBBY_CLIENT_SESSION_NAME), (std::vector<int>{7}));
}

// The server sends its clients nothing unasked: its answer to each
// keep-alive keeps a client from taking the quiet server for a lost one. A
// peer without an id is not answered.
TEST_F(MetaServerTest, KeepAlivesAreAnsweredSoThatAQuietServersClientsStay)
{
    SNetworkSettings& settings = SNetworkSettings::Get();
    // The client sends a keep-alive ten times within the silence it tolerates. The pump of 3
    // seconds below is three times that silence, so a server that did not answer would be given up
    // well before the end.
    settings.m_KeepAliveSeconds = 0.1;
    settings.m_PeerSilenceSeconds = 1.0;
    CRawPeer& withoutId = AddRaw(2, false);
    CRawPeer& withId = AddRaw(3, true);
    // Counted before sending, because the welcome has already put two messages there and only a
    // further one is the answer.
    const std::size_t told = withId.m_Received.size();
    withoutId.SendControl(MESSAGE_KEEP_ALIVE, 0);
    withId.SendControl(MESSAGE_KEEP_ALIVE, 0);
    ASSERT_TRUE(PumpUntil([&] { return withId.m_Received.size() > told; }));
    EXPECT_EQ(withId.m_Received.back(), (std::pair<std::uint32_t, std::int32_t>{MESSAGE_KEEP_ALIVE, 0}));
    EXPECT_TRUE(withoutId.m_Received.empty());

    CSession& client = AddClient(4);
    ASSERT_EQ(client.GetState(), CSession::STATE_RUNNING);
    PumpFor(3.0);
    EXPECT_EQ(client.GetState(), CSession::STATE_RUNNING);
    EXPECT_EQ(m_Meta->GetMachineIds(), (std::vector<int>{2, 3}));
}

TEST_F(MetaServerTest, TheIdsOfMachinesThatLeftAreGivenAgain)
{
    // With 2 held by the staying peer, only the six ids 3 to 8 are left for twenty visitors, so
    // they cannot all be served unless ids are used again.
    SNetworkSettings::Get().m_MetaServerHighestMachineId = 8;
    CRawPeer& staying = AddRaw(2, true);
    ASSERT_EQ(staying.m_Received.front(), (std::pair<std::uint32_t, std::int32_t>{MESSAGE_MACHINE_ID_ASSIGNED, 2}));
    std::vector<int> given;
    for (int i = 0; i < 20; ++i)
    {
        CRawPeer& visitor = AddRaw(3 + i, true);
        ASSERT_FALSE(visitor.m_Received.empty()) << i;
        ASSERT_EQ(visitor.m_Received.front().first, MESSAGE_MACHINE_ID_ASSIGNED) << i;
        given.push_back(visitor.m_Received.front().second);
        visitor.m_Transport->DisconnectPeer(visitor.m_Peer);
        // Waits until the server has dropped the visitor, so there is never more than one at a
        // time and the next one does not meet a full range.
        ASSERT_TRUE(PumpUntil([&] { return m_Meta->GetMachineIds() == std::vector<int>{2}; })) << i;
        m_Meta->TakeLostMachines();
    }
    // Checks the range and not an exact sequence, so the order in which free ids are reused is
    // left open.
    EXPECT_TRUE(std::all_of(given.begin(), given.end(), [](int id) { return id >= 3 && id <= 8; }));
    // None is given while its machine is still there.
    EXPECT_EQ(std::count(given.begin(), given.end(), 2), 0);
}
