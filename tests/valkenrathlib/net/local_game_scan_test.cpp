// The local network scan against hosts on 127.0.0.2 to 127.0.0.5, probing
// 127.0.0.1 to 127.0.0.8.

#include "net/game_client.h"
#include "net/local_game_scan.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net_test_peers.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace
{
constexpr int GAME_TYPE = 6;

// The scanning client and the real hosts are both built with this version, so no version
// difference plays a part in these tests.
CVersion ScanVersion()
{
    CVersion version("Korvane");
    version.SetExecutable(7);
    version.SetData(11);
    return version;
}

// A host that answers game-info requests with the bytes the test chooses.
class CFakeHost
{
public:
    // The text may hold zero bytes, because it is kept and sent by its length. The answers count
    // is how often the whole reply is repeated for a single request.
    CFakeHost(int last, std::uint16_t port, std::string text, int status = 1, int answers = 1)
        : m_Peer(last, port, 4), m_Text(std::move(text)), m_Status(status), m_Answers(answers)
    {
    }
    void Poll()
    {
        // Anything other than a decodable game-info request is ignored, so connects, disconnects
        // and other messages get no reply.
        m_Peer.Poll([this](const SNetEvent& event) {
            SControlMessage message;
            if (event.m_Kind != SNetEvent::RECEIVE ||
                !DecodeControlMessage(event.m_Packet.GetData(), event.m_Packet.GetSize(), message) ||
                message.m_Type != MESSAGE_GAME_INFO_REQUEST)
                return;
            // Remembered so that the test can call SendText later, outside this callback, and
            // still reach the same peer. It is -1 until a first request has arrived, so SendText
            // must not be called before that.
            m_Asker = event.m_Peer;
            for (int i = 0; i < m_Answers; ++i)
            {
                // Type and status go out ahead of the text in each round. With two answers the
                // asker gets six packets: type, status, text, and the same three again.
                SendTypeAndStatus();
                if (m_SendText)
                    SendText();
            }
        });
    }
    void SendTypeAndStatus()
    {
        Send(EncodeControlMessage(MESSAGE_GAME_TYPE, GAME_TYPE));
        Send(EncodeControlMessage(MESSAGE_GAME_STATUS, m_Status));
    }
    // The text travels as bare bytes, neither wrapped as a control message nor given a terminator.
    // Its size comes from the string, so bytes behind an embedded zero are sent too.
    void SendText() { Send(CByteBuffer(reinterpret_cast<const std::uint8_t*>(m_Text.data()), m_Text.size())); }
    void Send(const CByteBuffer& bytes)
    {
        m_Peer.m_Transport->Send(m_Asker, CONTROL_CHANNEL, bytes.GetData(), bytes.GetSize());
        m_Peer.m_Transport->Flush();
    }

    CRawPeer m_Peer;
    std::string m_Text;
    int m_Status;
    int m_Answers;
    // When false, a request is answered with type and status only, and the test sends the text
    // itself at the moment it chooses.
    bool m_SendText = true;
    int m_Asker = -1;
};

// One client session scans, and hosts on other loopback addresses answer it. Unless a test starts
// a thread, everything runs on the test's own thread: nobody answers until UpdateHosts is called,
// so the scan and the hosts must be stepped in turn. The network settings are global, which is why
// they are saved and put back around each test.
class LocalGameScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogger(new CRecordingLogger(&m_Lines));
        // A copy by value, taken before the first change, since Get returns a reference to the one
        // shared object.
        m_Saved = SNetworkSettings::Get();
        SNetworkSettings& settings = SNetworkSettings::Get();
        settings.m_PeerTimeoutMaximumMs = 3000;
        settings.m_PeerTimeoutMinimumMs = 1000;
        settings.m_DisconnectWaitMs = 300;
        settings.m_ClientBindAddress = 0;
        settings.m_LocalAddressOverride = TestLoopbackAddress(1);
        settings.m_ScanLastBlockingAddress = 8;
        settings.m_ScanLastAddress = 8;
        settings.m_ScanServiceWaitMs = 0;
        // All hosts and the scanner share this port, so the hosts differ only by address.
        m_Port = TestNextPort(44000);
        m_Client = std::make_unique<CSession>("scanner", "127.0.0.1", CSessionConfiguration::MODE_CLIENT, m_Port, 32,
                                              0, 0, ScanVersion());
    }
    void TearDown() override
    {
        // The sessions and fakes go while the test's settings and logger are still in place.
        // Logging is reset last because the recording logger holds a pointer to m_Lines, which
        // dies with the fixture.
        m_Client.reset();
        m_Fakes.clear();
        m_Hosts.clear();
        SNetworkSettings::Get() = m_Saved;
        ResetLogging();
    }

    // A real host on 127.0.0.<last> whose game has the status.
    CSession& AddHost(int last, int status)
    {
        const std::string address = "127.0.0." + std::to_string(last);
        const CSessionConfiguration configuration("host" + std::to_string(last), address, m_Port,
                                                  "Game at " + address, 0, GAME_TYPE, CSessionConfiguration::MODE_HOST,
                                                  status, ScanVersion(), false);
        // Use each number once, or call RemoveHost first: a second host for the same number would
        // be constructed while the old one still holds the address and port.
        m_Hosts[last] = std::make_unique<CSession>(configuration);
        return *m_Hosts[last];
    }
    CFakeHost& AddFake(int last, const std::string& text, int status = 1, int answers = 1)
    {
        m_Fakes[last] = std::make_unique<CFakeHost>(last, m_Port, text, status, answers);
        return *m_Fakes[last];
    }
    void RemoveHost(int last)
    {
        // The host must have been added before, because operator[] would otherwise insert a null
        // pointer and the call would go through it.
        m_Hosts[last]->GetEndpoint().Disconnect(0);
        m_Hosts.erase(last);
    }
    void UpdateHosts()
    {
        for (const auto& [last, host] : m_Hosts)
            host->Update();
        for (const auto& [last, fake] : m_Fakes)
            fake->Poll();
    }
    // The cast is valid because SetUp creates this session in client mode.
    CGameClient& Scanner() { return static_cast<CGameClient&>(m_Client->GetEndpoint()); }
    // Steps the scan until the games of these addresses are listed.
    bool ScanUntilListed(const std::set<int>& lasts, double seconds = 10.0)
    {
        // The sets must be equal, so an unexpected extra game keeps the scan going until the time
        // runs out and the result is false.
        return TestPumpUntil(
            [&] {
                UpdateHosts();
                Scanner().UpdateLocalScan();
            },
            [&] { return ListedLasts() == lasts; }, seconds);
    }
    // Steps the scan for a while longer, for answers that must not list.
    void ScanFor(double seconds)
    {
        // The condition is never met, so this runs for the whole time and its result carries no
        // information.
        TestPumpUntil(
            [&] {
                UpdateHosts();
                Scanner().UpdateLocalScan();
            },
            [] { return false; }, seconds);
    }
    std::set<int> ListedLasts() { return LastsOf(Scanner().GetLocalScan().GetFoundGames()); }
    static std::set<int> LastsOf(const std::vector<CSessionConfiguration>& games)
    {
        std::set<int> lasts;
        for (const CSessionConfiguration& game : games)
            lasts.insert(static_cast<int>(ntohl(game.GetAddress()) & 0xFF));
        return lasts;
    }

    std::vector<SLoggedLine> m_Lines;
    SNetworkSettings m_Saved;
    std::uint16_t m_Port = 0;
    std::map<int, std::unique_ptr<CSession>> m_Hosts;
    std::map<int, std::unique_ptr<CFakeHost>> m_Fakes;
    std::unique_ptr<CSession> m_Client;
};
} // namespace

TEST_F(LocalGameScanTest, DefaultRangesAreTheOwnNetworkFromOneTo254And255)
{
    // Undoes the narrow range from SetUp, so that the ranges in force before it are what gets
    // measured. TearDown restores the same copy again.
    SNetworkSettings::Get() = m_Saved;
    SNetworkSettings::Get().m_LocalAddressOverride = htonl(0xC0A80721u); // 192.168.7.33
    const std::vector<SProbeEntry> blocking = CLocalGameScan::MakeBlockingProbeTable();
    const std::vector<SProbeEntry> incremental = CLocalGameScan::MakeIncrementalProbeTable();
    ASSERT_EQ(blocking.size(), 254u);
    ASSERT_EQ(incremental.size(), 255u);
    EXPECT_EQ(blocking.front().m_Text, "192.168.7.1");
    // The own host number 33 is replaced, not used as a start: the table begins at 1 within the
    // same first three bytes.
    EXPECT_EQ(blocking.front().m_Address, htonl(0xC0A80701u));
    EXPECT_EQ(blocking.back().m_Text, "192.168.7.254");
    EXPECT_EQ(incremental.back().m_Text, "192.168.7.255");
    EXPECT_EQ(incremental.back().m_Address, htonl(0xC0A807FFu));
    EXPECT_TRUE(std::all_of(incremental.begin(), incremental.end(),
                            [](const SProbeEntry& entry) { return entry.m_State == SProbeEntry::NOT_ANSWERING; }));
}

TEST_F(LocalGameScanTest, BlockingScanListsEveryStatusButZero)
{
    for (int status = 0; status <= 3; ++status)
        AddHost(2 + status, status);
    SNetworkSettings::Get().m_ScanDrainMs = 3000;
    std::atomic<bool> stop{false};
    // The hosts answer from a thread of their own while the scan blocks.
    std::thread hosts([&] {
        while (!stop)
        {
            UpdateHosts();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // This call blocks the test's thread, so only the other thread may touch m_Hosts until it has
    // been joined.
    const std::vector<CSessionConfiguration> games = Scanner().GetLocalGames();
    stop = true;
    // Joined before the checks, so that the results are compared with no thread running. A
    // std::thread destroyed while still joinable would end the program.
    hosts.join();

    EXPECT_EQ(LastsOf(games), (std::set<int>{3, 4, 5}));
    for (const CSessionConfiguration& game : games)
    {
        const int last = static_cast<int>(ntohl(game.GetAddress()) & 0xFF);
        EXPECT_EQ(game.GetStatus(), last - 2);
        EXPECT_EQ(game.GetType(), GAME_TYPE);
        EXPECT_EQ(game.GetAddressText(), "127.0.0." + std::to_string(last));
        EXPECT_EQ(game.GetGameName(), "Game at 127.0.0." + std::to_string(last));
        EXPECT_EQ(game.GetPort(), m_Port);
        // The session name is the scanner's own, not the host's, which would be "host3" for
        // 127.0.0.3.
        EXPECT_EQ(game.GetSessionName(), "scanner");
    }
}

TEST_F(LocalGameScanTest, IncrementalScanListsStatusesOneAndTwoForTheSessionsFilter)
{
    for (int status = 0; status <= 3; ++status)
        AddHost(2 + status, status);
    Scanner().StartLocalScan();
    ASSERT_TRUE(Scanner().IsScanning());
    ASSERT_TRUE(ScanUntilListed({3, 4}));
    // Gives the hosts with status 0 and 3 further time to show up wrongly, since the wait above
    // ends as soon as the two expected games are there.
    ScanFor(0.3);
    EXPECT_EQ(ListedLasts(), (std::set<int>{3, 4}));
    const auto& table = Scanner().GetLocalScan().GetProbeTable();
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[2].m_State, SProbeEntry::LISTED);
    EXPECT_EQ(table[3].m_State, SProbeEntry::LISTED);

    // The filter is set after the games were listed, with no scan step of the test in between.
    // Type 6 keeps both, type 5 leaves none.
    m_Client->SetGameTypeFilter(GAME_TYPE);
    EXPECT_EQ(LastsOf(m_Client->GetLocalGames()), (std::set<int>{3, 4}));
    m_Client->SetGameTypeFilter(5);
    EXPECT_TRUE(m_Client->GetLocalGames().empty());

    Scanner().StopLocalScan();
    EXPECT_FALSE(Scanner().IsScanning());
}

TEST_F(LocalGameScanTest, AHostThatLeavesDropsOutAndTheOthersStayListed)
{
    AddHost(3, 1);
    AddHost(4, 2);
    AddHost(5, 1);
    Scanner().StartLocalScan();
    ASSERT_TRUE(ScanUntilListed({3, 4, 5}));
    // The first listed game leaves, then the last: each takes its own entry.
    RemoveHost(3);
    ASSERT_TRUE(ScanUntilListed({4, 5}));
    RemoveHost(5);
    ASSERT_TRUE(ScanUntilListed({4}));
    EXPECT_EQ(Scanner().GetLocalScan().GetFoundGames().front().GetGameName(), "Game at 127.0.0.4");
    EXPECT_EQ(Scanner().GetLocalScan().GetProbeTable()[2].m_State, SProbeEntry::NOT_ANSWERING);
}

TEST_F(LocalGameScanTest, AnswersAreCutCleanedAndListedOncePerHost)
{
    struct SCase
    {
        int m_Last;
        std::string m_Text;
        int m_Answers;
        std::string m_Listed;
    };
    // The lengths are explicit because of the embedded zeros. The text is cut to 256 bytes first
    // and cleaned afterwards: 9 bytes of name and 247 of padding, less the two removed bytes 0xA7
    // and 0x1B, give 254 characters. Cleaning first would leave 256.
    std::string big = std::string("Big\xA7game\x1B", 9) + std::string(10000, 'x') + std::string("\0hidden", 7);
    const std::vector<SCase> cases = {
        {2, big, 1, "Biggame" + std::string(256 - 9, 'x')},
        {3, std::string("Short\0hidden", 12), 1, "Short"},
        {4, "Twice", 2, "Twice"},
    };
    for (const SCase& row : cases)
        AddFake(row.m_Last, row.m_Text, 1, row.m_Answers);
    Scanner().StartLocalScan();
    ASSERT_TRUE(ScanUntilListed({2, 3, 4}));
    ScanFor(0.3);
    const auto& games = Scanner().GetLocalScan().GetFoundGames();
    // Catches the host that answers twice, which the set compared in ScanUntilListed cannot show.
    ASSERT_EQ(games.size(), cases.size());
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Last);
        const auto game = std::find_if(games.begin(), games.end(), [&](const CSessionConfiguration& found) {
            return found.GetAddress() == TestLoopbackAddress(row.m_Last);
        });
        ASSERT_NE(game, games.end());
        EXPECT_EQ(game->GetGameName(), row.m_Listed);
    }
}

TEST_F(LocalGameScanTest, ATypeHeardInAnEarlierStepThanTheTextListsTypeZero)
{
    // The reference stays valid when the next fake is added, because the map holds pointers to the
    // hosts.
    CFakeHost& slow = AddFake(2, "Slow");
    slow.m_SendText = false;
    AddFake(3, "Quick");
    Scanner().StartLocalScan();
    const auto& table = Scanner().GetLocalScan().GetProbeTable();
    ASSERT_TRUE(TestPumpUntil(
        [&] {
            UpdateHosts();
            Scanner().UpdateLocalScan();
        },
        [&] { return table[1].m_State == 1 && ListedLasts() == std::set<int>{3}; }));
    slow.SendText();
    ASSERT_TRUE(ScanUntilListed({2, 3}));
    // The quick host sent type, status and text together and keeps type 6; the slow one is listed
    // with type 0.
    for (const CSessionConfiguration& game : Scanner().GetLocalScan().GetFoundGames())
        EXPECT_EQ(game.GetType(), game.GetGameName() == "Slow" ? 0 : GAME_TYPE) << game.GetGameName();
}

TEST_F(LocalGameScanTest, AScanningClientsUpdateLeavesTheScanItsEvents)
{
    AddHost(2, 1);
    Scanner().StartLocalScan();
    // The client's own update runs every frame too; it must not take the
    // probes' connections for strangers.
    ASSERT_TRUE(TestPumpUntil(
        [&] {
            // The client is updated both before and after the scan step, so events are left alone
            // whichever of the two runs first.
            UpdateHosts();
            m_Client->Update();
            Scanner().UpdateLocalScan();
            m_Client->Update();
        },
        [&] { return ListedLasts() == std::set<int>{2}; }));
    // Listing a game through a probe must not count as joining it.
    EXPECT_EQ(m_Client->GetState(), CSession::STATE_NOT_CONNECTED);
}
