// The large-file transfer: handlers and commands against an endpoint that
// captures what a machine posts. A sender's posts are taken, the sender is
// destroyed, and the posts are read back as the receiving machine would read
// them and executed there, which builds the receiver in the same process.

#include "net/largefile_commands.h"
#include "net/largefile_handler.h"

#include "net/net_message.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "platform/exception.h"
#include "persistence/id_registry.h"
#include "tcp_loopback.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;

// Machine slots. They also decide which run-time identities a machine may use: the types 4713,
// 4714 and 4715 in the tests below belong to slots 1, 2 and 3.
constexpr int TRANSFER_HOST = 1;
constexpr int TRANSFER_PLAYER = 2;

// Stands in for the network: posts are stored instead of sent, and updates do nothing. A test
// moves commands between sessions itself, with Deliver.
class CCapturingEndpoint : public CSessionEndpoint
{
public:
    explicit CCapturingEndpoint(CSession& session) : CSessionEndpoint(session) {}

    void PostCommand(std::unique_ptr<CCommand> command) override
    {
        // Stamped with the session's own slot at the time of the post, so the machine id must be
        // set before anything is posted.
        command->SetSender(GetSession().GetMachineId());
        m_Posted.push_back(std::move(command));
    }
    void Update(bool) override {}
    int QueryServer(double) override { return 0; }
    void SendCommands() override {}
    std::uint32_t GetLocalAddress() const override { return loopback::Address(); }
    std::uint32_t GetBindAddress() const override { return loopback::Address(); }
    // Address and port are computed from the id, so a test can tell whose they are: machine 2 has
    // 0x0A000002 and port 1602.
    std::uint32_t GetMachineAddress(int machineId) const override { return 0x0A000000u + machineId; }
    std::uint16_t GetMachinePort(int machineId) const override { return static_cast<std::uint16_t>(1600 + machineId); }

    CCommandList m_Posted;
};

// Receives what the transfer code reports. It is found through its registered id and not through a
// session, so a report executed on another session of this process reaches it too.
class CRecordingListener : public CLargefileHandlerInterface
{
public:
    struct SProgress
    {
        int m_Machine;
        float m_Fraction;
        bool m_Done;
    };

    // Has to be constructed before a start command is delivered; without a registered listener the
    // new handler goes to the unclaimed list.
    explicit CRecordingListener(CSession* session) : m_Session(session) { RegisterId(LISTENER_ID); }
    void OnProgress(int machineId, float fraction, bool done) override { m_Progress.push_back({machineId, fraction, done}); }
    // Takes ownership: a handler lives as long as the listener, and references to it end there.
    void OnTransferStarted(std::unique_ptr<CLargefileHandler> handler) override
    {
        m_Handlers.push_back(std::move(handler));
    }
    CSession* GetSession() override { return m_Session; }

    // Not owned; the session must outlive the listener.
    CSession* m_Session;
    std::vector<SProgress> m_Progress;
    std::vector<std::unique_ptr<CLargefileHandler>> m_Handlers;
};

// A fixed pattern, so the same size gives the same bytes every time. The cast wraps at 256: byte 0
// is 1, and byte 20 is 261 - 256 = 5.
CByteBuffer TransferTestBlob(std::size_t size)
{
    CByteBuffer blob;
    blob.Resize(size);
    for (std::size_t i = 0; i < size; ++i)
        blob.GetData()[i] = static_cast<std::uint8_t>(i * 13 + 1);
    return blob;
}

// Sets up what the transfer code keeps per process: identities, command prototypes, unclaimed
// handlers and the shared TCP socket. Each test builds its own sessions.
class LargefileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Identities drawn in this process then count as the host's, which the receiving side
        // checks against the sender's slot.
        CIdRegistry::GetInstance().SetMachineId(0, TRANSFER_HOST);
        // Deliver rebuilds commands from bytes, so their types must be known first.
        CommandPrototypes::Register(std::make_unique<CStartFileTransfer>());
        CommandPrototypes::Register(std::make_unique<CSendChunkCommand>());
        CommandPrototypes::Register(std::make_unique<CChunkReceivedCommand>());
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // The real port is asked from the server.
        SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    }

    void TearDown() override
    {
        // Handlers go first, because one of them may be a user of the shared socket, and the
        // socket is released only when it has no user left.
        CLargefileHandler::ClearUnclaimed();
        // Has to be cleared before the release below, so that no keep request from a test holds
        // the socket open into the next one.
        CTcpLargefileHandler::SetKeepSocket(false);
        CTcpLargefileHandler::ReleaseSocketIfUnused();
        SNetworkSettings::Get().m_LargeFileTcpPort = CTcpSocket::DEFAULT_PORT;
    }

    // A session of the mode on machine id, posting into a capturing endpoint.
    std::unique_ptr<CSession> MakeSession(int mode, int machineId, const std::string& name)
    {
        // The session calls this factory with itself, which gives the endpoint its reference back
        // to the session.
        auto session = std::make_unique<CSession>(name, mode, CVersion(), [](CSession& s) {
            return std::make_unique<CCapturingEndpoint>(s);
        });
        // Set by hand, since no join takes place that would assign an id.
        session->SetMachineId(machineId);
        return session;
    }

    static CCommandList& Posted(CSession& session)
    {
        // The cast is unchecked and holds only for sessions made by MakeSession.
        return static_cast<CCapturingEndpoint&>(session.GetEndpoint()).m_Posted;
    }

    // Reads the command back as the receiving session does, stamps the
    // sender's slot as the host does, and runs it when valid.
    static bool Deliver(const CCommand& command, CSession& receiver, int sender)
    {
        // Goes through the packet form, so whatever the packet leaves out is lost here as it would
        // be between machines. The session name becomes the command's source, by which a handler
        // finds its session.
        const CByteBuffer packet = WriteCommandPacket(command);
        std::unique_ptr<CCommand> read = ReadCommandPacket(packet.GetData(), packet.GetSize(), receiver.GetSessionName());
        if (!read)
            return false;
        // Comes before IsValid, because several checks compare the command with its sender. False
        // means the packet could not be read or the command was refused; in both cases nothing is
        // executed.
        read->SetSender(sender);
        if (!read->IsValid())
            return false;
        read->Execute();
        return true;
    }

    // The posts of a type-0 sender of the blob to the player: the start and
    // every chunk.
    CCommandList SendChunks(const CByteBuffer& blob, CSession& host)
    {
        // Local on purpose: its identity must be free again before the posts are delivered, since
        // a start command with an identity in use is refused.
        CLargefileHandler sender(TRANSFER_PLAYER, CID());
        sender.SetSession(host);
        // Name, data and file size travel in the start command, so they are set before SendBlob
        // posts it.
        sender.SetTransferName("Game 1");
        sender.SetData(77);
        sender.SetFileSize(4321);
        sender.SendBlob(blob);
        // One chunk per call: 2049 bytes take three rounds, an empty blob none.
        while (sender.GetChunksToSend() > 0)
            sender.SendNextChunk();
        // Moves the commands out of the endpoint; the caller owns them from here on.
        return std::move(Posted(host));
    }
};

// The size is chosen for its remainder: 2049 = 2 * 1024 + 1, so the last chunk holds a single
// byte.
TEST_F(LargefileTest, A2049ByteBlobGoesAsThreeChunksAndArrivesWhole)
{
    auto host = MakeSession(CSessionConfiguration::MODE_HOST, TRANSFER_HOST, "host");
    const CByteBuffer blob = TransferTestBlob(2049);
    CCommandList posts = SendChunks(blob, *host);
    ASSERT_EQ(posts.size(), 4u);
    const auto& start = dynamic_cast<const CStartFileTransfer&>(*posts[0]);
    // In a transfer of type 0 the size counts chunks, not bytes. Type 1 counts bytes.
    EXPECT_EQ(start.GetSize(), 3);
    EXPECT_EQ(start.GetTransferType(), 0);
    EXPECT_TRUE(start.IsTargetAsynchronous());
    EXPECT_EQ(start.GetTargetAddress(), 0x0A000000u + TRANSFER_PLAYER);
    EXPECT_EQ(start.GetTargetPort(), 1600 + TRANSFER_PLAYER);
    std::vector<std::size_t> sizes;
    for (std::size_t i = 1; i < posts.size(); ++i)
        sizes.push_back(dynamic_cast<const CSendChunkCommand&>(*posts[i]).GetChunk().GetSize());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1024, 1024, 1}));

    auto player = MakeSession(CSessionConfiguration::MODE_CLIENT, TRANSFER_PLAYER, "player");
    CRecordingListener listener(player.get());
    // Order matters: the start command creates the handler, and the chunks look it up by identity.
    for (const auto& post : posts)
        ASSERT_TRUE(Deliver(*post, *player, TRANSFER_HOST)) << post->GetType();
    ASSERT_EQ(listener.m_Handlers.size(), 1u);
    const CLargefileHandler& received = *listener.m_Handlers[0];
    EXPECT_EQ(received.GetId(), start.GetHandler());
    EXPECT_EQ(received.GetTransferName(), "Game 1");
    EXPECT_EQ(received.GetData(), 77);
    EXPECT_EQ(received.GetFileSize(), 4321);
    ASSERT_TRUE(received.IsComplete());
    EXPECT_EQ(received.GetBlob()->GetBytes(), blob.GetBytes());

    // Each chunk is reported to every machine; the reports reach the listener.
    std::vector<int> ups;
    for (const auto& report : Posted(*player))
        ups.push_back(dynamic_cast<const CChunkReceivedCommand&>(*report).GetUp());
    // Thousandths after each of three chunks: 1/3 is 333, 2/3 rounds up to 667, and 3/3 is 1000.
    EXPECT_EQ(ups, (std::vector<int>{333, 667, 1000}));
    // Executed on the host's session, yet they arrive at the listener made for the player, since
    // the listener is found by id.
    for (const auto& report : Posted(*player))
        EXPECT_TRUE(Deliver(*report, *host, TRANSFER_PLAYER));
    ASSERT_EQ(listener.m_Progress.size(), 3u);
    EXPECT_EQ(listener.m_Progress[2].m_Machine, TRANSFER_PLAYER);
    EXPECT_FLOAT_EQ(listener.m_Progress[2].m_Fraction, 1.0f);
    // All chunks being there does not set the done flag; that takes the separate AnnounceDone
    // below.
    EXPECT_FALSE(listener.m_Progress[2].m_Done);

    // A chunk after completion is dropped without a report.
    Posted(*player).clear();
    // Delivered is still true, because the command is valid; it merely has no effect on a complete
    // transfer.
    EXPECT_TRUE(Deliver(*posts[3], *player, TRANSFER_HOST));
    EXPECT_TRUE(Posted(*player).empty());
    EXPECT_EQ(received.GetBlob()->GetSize(), 2049u);

    CLargefileHandler::AnnounceDone(received);
    ASSERT_EQ(Posted(*player).size(), 1u);
    const auto& done = dynamic_cast<const CChunkReceivedCommand&>(*Posted(*player)[0]);
    EXPECT_EQ(done.GetUser(), TRANSFER_PLAYER);
    EXPECT_EQ(done.GetUp(), 1000);
    EXPECT_TRUE(done.IsDone());
}

// With zero chunks announced, the start command alone completes the transfer. No listener exists
// in this test, so the handler is found in the unclaimed list.
TEST_F(LargefileTest, AnEmptyBlobIsCompleteAtOnceAndANoListenerMachineStillReceives)
{
    auto host = MakeSession(CSessionConfiguration::MODE_HOST, TRANSFER_HOST, "host");
    CCommandList posts = SendChunks(CByteBuffer(), *host);
    ASSERT_EQ(posts.size(), 1u) << "no chunk";
    EXPECT_EQ(dynamic_cast<const CStartFileTransfer&>(*posts[0]).GetSize(), 0);

    auto player = MakeSession(CSessionConfiguration::MODE_CLIENT, TRANSFER_PLAYER, "player");
    ASSERT_TRUE(Deliver(*posts[0], *player, TRANSFER_HOST));
    ASSERT_EQ(CLargefileHandler::GetUnclaimed().size(), 1u);
    const CLargefileHandler& received = *CLargefileHandler::GetUnclaimed()[0];
    EXPECT_TRUE(received.IsComplete());
    EXPECT_EQ(received.GetSession(), player.get()) << "found by the command's source";
    // Copied before the handler is taken: the result of TakeUnclaimed is not kept, so received
    // must not be used after the next line.
    const CID id = received.GetId();
    EXPECT_NE(CLargefileHandler::TakeUnclaimed(id), nullptr);
    EXPECT_TRUE(CLargefileHandler::GetUnclaimed().empty());
}

TEST_F(LargefileTest, APlayersTransferToTheHostRunsThereAndIsNotKeptForJoiners)
{
    auto host = MakeSession(CSessionConfiguration::MODE_HOST, TRANSFER_HOST, "host");
    // An identity of the player's own range, as the commands below come from that slot.
    const CID id(CID::RUN_TIME_TYPE_BASE + TRANSFER_PLAYER, 5);
    const std::string bytes = "chunk";
    std::vector<std::unique_ptr<CCommand>> sent;
    sent.push_back(std::make_unique<CStartFileTransfer>(1, id, 0, "Game 1", 0, 0, 0));
    sent.push_back(std::make_unique<CSendChunkCommand>(CByteBuffer(bytes.data(), bytes.size()), id));
    sent.push_back(std::make_unique<CChunkReceivedCommand>(TRANSFER_PLAYER, 1.0, true));
    for (auto& command : sent)
    {
        command->SetSender(TRANSFER_PLAYER);
        // The start and the chunk run asynchronously, the report does not, so one Update has to
        // handle both kinds.
        command->SetTargetAsynchronous(command->GetType() != TOKEN_chunkreceived);
        // Put straight into the command list, because PostCommand would overwrite the sender with
        // the host's slot.
        host->GetEndpoint().GetCommands().push_back(std::move(command));
    }
    host->Update();
    ASSERT_EQ(CLargefileHandler::GetUnclaimed().size(), 1u);
    EXPECT_TRUE(CLargefileHandler::GetUnclaimed()[0]->IsComplete());
    // The transfer was addressed to the host itself, so a machine that joins later must not be
    // sent it, although the command class is normally kept for joiners.
    EXPECT_TRUE(host->GetSynchList().empty());
    EXPECT_TRUE(CStartFileTransfer().IsKeptForSynch()) << "the class stays a kept one";
}

// Rounds to the nearest thousandth: 0.9996 becomes 1000, 0.9994 becomes 999. A value of 1000 can
// therefore come before the end, which is why done is a flag of its own.
TEST_F(LargefileTest, ProgressIsCarriedInRoundedThousandths)
{
    EXPECT_EQ(CChunkReceivedCommand(2, 0.9996, false).GetUp(), 1000);
    EXPECT_EQ(CChunkReceivedCommand(2, 0.9994, false).GetUp(), 999);
    EXPECT_EQ(CChunkReceivedCommand(2, 0.0, false).GetUp(), 0);
    EXPECT_EQ(CChunkReceivedCommand(2, 1.0 / 3.0, false).GetUp(), 333);
}

// A command from a peer that must not run, and why.
struct SRefusedCase
{
    // Printed when a case is wrongly accepted, so each text should name the one thing that is
    // wrong.
    const char* m_What;
    std::unique_ptr<CCommand> m_Command;
    // The slot Deliver stamps on the command, as the host would.
    int m_Sender;
};

// Each case keeps the rest of the command acceptable, so that the refusal comes from the point it
// names. Identity and sender have to be changed together for that.
TEST_F(LargefileTest, TransferCommandsAPeerMayNotSendAreRefused)
{
    auto player = MakeSession(CSessionConfiguration::MODE_CLIENT, TRANSFER_PLAYER, "player");
    // Two live handlers of the host's, one of them a TCP one.
    CLargefileHandler chunked(TRANSFER_HOST, CID(4713, 500));
    // Both handlers must stay alive through all the cases: they provide the identity in use and
    // the targets for the chunks. They also count towards the limit at the end.
    CTcpLargefileHandler overTcp(TRANSFER_HOST, CID(4713, 501));
    const auto start = [](int size, CID id, std::string name, int type) {
        return std::make_unique<CStartFileTransfer>(size, id, 0, std::move(name), type, 1634, 1);
    };
    const auto chunk = [](std::size_t size, CID id) {
        return std::make_unique<CSendChunkCommand>(TransferTestBlob(size), id);
    };
    std::vector<SRefusedCase> cases;
    // The sender is slot 1, whose type is 4713; 4714 belongs to slot 2.
    cases.push_back({"another machine's identity", start(1, CID(4714, 9), "a", 0), TRANSFER_HOST});
    cases.push_back({"a data-file identity", start(1, CID(12, 9), "a", 0), TRANSFER_HOST});
    cases.push_back({"an identity in use", start(1, CID(4713, 500), "a", 0), TRANSFER_HOST});
    cases.push_back({"a negative size", start(-1, CID(4713, 9), "a", 0), TRANSFER_HOST});
    // Counted in chunks: 50000000 bytes fill 48829 chunks of 1024, as 48828 hold just 49999872, so
    // 48830 is one chunk more.
    cases.push_back({"too many chunks", start(48830, CID(4713, 9), "a", 0), TRANSFER_HOST});
    cases.push_back({"too many bytes", start(50000001, CID(4713, 9), "a", 1), TRANSFER_HOST});
    // The identity fits slot 3, so what is refused is a TCP transfer from a machine other than the
    // host.
    cases.push_back({"TCP from a player", start(5, CID(4715, 9), "a", 1), 3});
    cases.push_back({"an unknown type", start(5, CID(4713, 9), "a", 2), TRANSFER_HOST});
    cases.push_back({"a path as name", start(5, CID(4713, 9), "../x", 0), TRANSFER_HOST});
    // One byte more than a full chunk of 1024.
    cases.push_back({"an oversized chunk", chunk(1025, CID(4713, 500)), TRANSFER_HOST});
    cases.push_back({"an empty chunk", chunk(0, CID(4713, 500)), TRANSFER_HOST});
    // The handler exists, but it expects its data from slot 1.
    cases.push_back({"a chunk for another sender's handler", chunk(5, CID(4713, 500)), 3});
    cases.push_back({"a chunk for a TCP handler", chunk(5, CID(4713, 501)), TRANSFER_HOST});
    cases.push_back({"a chunk for no handler", chunk(5, CID(4713, 999)), TRANSFER_HOST});
    cases.push_back({"a report for another machine", std::make_unique<CChunkReceivedCommand>(3, 0.5, false), TRANSFER_HOST});
    // Becomes 1500 thousandths, and the case below -500. The machine matches the sender in both,
    // which leaves the range as the reason.
    cases.push_back({"a report past 1000", std::make_unique<CChunkReceivedCommand>(TRANSFER_HOST, 1.5, false), TRANSFER_HOST});
    cases.push_back({"a negative report", std::make_unique<CChunkReceivedCommand>(TRANSFER_HOST, -0.5, false), TRANSFER_HOST});
    for (const SRefusedCase& c : cases)
        EXPECT_FALSE(Deliver(*c.m_Command, *player, c.m_Sender)) << c.m_What;
    // A refusal must leave no trace: no handler was created, and no byte reached the existing one.
    EXPECT_TRUE(CLargefileHandler::GetUnclaimed().empty());
    EXPECT_EQ(chunked.GetBlob()->GetSize(), 0u);

    // A sender has at most four live handlers here: two above, two more.
    for (std::uint32_t id = 10; id < 12; ++id)
        EXPECT_TRUE(Deliver(*start(1, CID(4713, id), "a", 0), *player, TRANSFER_HOST));
    EXPECT_FALSE(Deliver(*start(1, CID(4713, 20), "a", 0), *player, TRANSFER_HOST)) << "a fifth";
    // The limit counts per sender, so a full sender does not block another one.
    EXPECT_TRUE(Deliver(*start(1, CID(4715, 20), "a", 0), *player, 3)) << "another sender's first";
}

// A received name becomes part of a file path, so separators, drive prefixes, leading dots,
// control characters and overlong names are refused. The limit is 100 characters: 100 pass, 101 do
// not.
TEST_F(LargefileTest, TransferNamesAreOneSafePathComponent)
{
    // The name with a zero byte is given its length, as the literal would otherwise end at that
    // byte.
    const std::vector<std::string> refused = {"../x", "/etc/x", "a/b", "a\\b", "C:x", ".", "..", "", ".hidden",
                                              std::string(101, 'a'), "a\nb", std::string("a\0b", 3), "a\x1b[2J",
                                              "a\xA7Yb", "a\xA3", "a\x7F"};
    for (const std::string& name : refused)
        EXPECT_FALSE(IsValidTransferName(name)) << name;
    for (const std::string& name : std::vector<std::string>{"Game 1", "x.KVNR", std::string(100, 'a'), "caf\xE9"})
        EXPECT_TRUE(IsValidTransferName(name)) << name;
    EXPECT_EQ(ReceivedSavePath("Game 1"), "save games/Game 1.kvnr");
    // The extension is recognised whatever its case and is not added twice; a near miss such as
    // .kvn gets the full one appended.
    EXPECT_EQ(ReceivedSavePath("x.KVNR"), "save games/x.KVNR");
    EXPECT_EQ(ReceivedSavePath("x.kvn"), "save games/x.kvn.kvnr");
    EXPECT_EQ(ReceivedSavePath("Game 1", "mymod"), "mod/mymod/save games/Game 1.kvnr");
}

TEST_F(LargefileTest, TheHostQueuesATcpBlobUntilItsReceiverIntroducesItself)
{
    auto host = MakeSession(CSessionConfiguration::MODE_HOST, TRANSFER_HOST, "host");
    const CByteBuffer blob = TransferTestBlob(70000);
    CTcpLargefileHandler sender(TRANSFER_PLAYER, CID());
    sender.SetSession(*host);
    // Giving the handler a host session opens the shared server, so a failure to listen would show
    // here.
    ASSERT_TRUE(sender.IsOk()) << sender.GetErrorText();
    auto* server = dynamic_cast<CTcpServer*>(CTcpLargefileHandler::GetSharedSocket());
    ASSERT_NE(server, nullptr);
    sender.SetTransferName("Game 1");
    sender.SendBlob(blob);
    // Sending does not need a connected receiver: the blob waits in the queue while the start
    // command, which tells the player where to connect, is posted at once.
    EXPECT_EQ(sender.GetPendingSends(), 1u) << "no client yet";
    ASSERT_EQ(Posted(*host).size(), 1u);
    const auto& start = dynamic_cast<const CStartFileTransfer&>(*Posted(*host)[0]);
    EXPECT_EQ(start.GetTransferType(), 1);
    EXPECT_EQ(start.GetSize(), 70000);
    // The setting was 0, so the command has to carry the port the server really got.
    EXPECT_EQ(start.GetPort(), server->GetPort());
    EXPECT_NE(start.GetKey(), 0u);
    EXPECT_EQ(start.GetKey(), sender.GetTicket());

    // A client without the ticket is not served; the one with it is.
    CTcpClient stranger(loopback::Address(), start.GetPort(), TRANSFER_PLAYER, start.GetKey() ^ 1);
    stranger.Open();
    stranger.ExpectBlob(70000);
    CTcpClient client(loopback::Address(), start.GetPort(), TRANSFER_PLAYER, start.GetKey());
    client.ExpectBlob(70000);
    std::optional<CByteBuffer> received;
    bool strangerLost = false;
    bool clientOpened = false;
    loopback::Pump(
        [&] {
            // Server and clients share this thread, so every round must advance each of them a
            // little.
            sender.UpdateTransfer();
            try
            {
                stranger.Update();
            }
            catch (const CTcpException&)
            {
                // Being dropped by the server reaches the client as an exception from Update.
                strangerLost = true;
            }
            // The right client opens after the stranger has been turned away, so the stranger is
            // tried while the blob is still waiting to be sent.
            if (strangerLost && !clientOpened)
            {
                client.Open();
                clientOpened = true;
            }
            if (clientOpened)
            {
                client.Update();
                if (!received)
                    received = client.TakeReceivedBlob();
            }
        },
        [&] { return received.has_value(); });
    EXPECT_TRUE(strangerLost);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->GetBytes(), blob.GetBytes());
    EXPECT_EQ(sender.GetPendingSends(), 0u);
    EXPECT_TRUE(sender.IsOk());
    // Counts the handlers that use the shared socket; the two plain clients are not among them.
    EXPECT_EQ(CTcpLargefileHandler::GetUserCount(), 1);
}

TEST_F(LargefileTest, OnlyTheHostSendsOverTcp)
{
    auto player = MakeSession(CSessionConfiguration::MODE_CLIENT, TRANSFER_PLAYER, "player");
    CTcpLargefileHandler sender(TRANSFER_HOST, CID());
    // The session alone: a player's handler would open a client.
    sender.CLargefileHandler::SetSession(*player);
    // Fails before anything is posted, so the other side never hears of a transfer that cannot
    // happen.
    sender.SendBlob(TransferTestBlob(10));
    EXPECT_EQ(sender.GetErrorText(), "only the host sends over TCP");
    EXPECT_FALSE(sender.IsOk());
    EXPECT_TRUE(Posted(*player).empty());
}

// A receiving player's TCP transfer against a server the test scripts.
struct SServerCase
{
    const char* m_What;
    // What the server does once the hello has arrived.
    std::function<void(loopback::CRawSocket&)> m_Act;
    // Compared as a whole with the handler's error text.
    std::string m_Error;
};

class LargefileReceiverTest : public LargefileTest
{
protected:
    // Starts a TCP transfer of size bytes to the player from a server on the
    // listener's port; the receiving handler.
    CTcpLargefileHandler& StartReceiving(CSession& player, CRecordingListener& listener, std::uint16_t port, int size)
    {
        // The player connects to this port and must open with this key, as the sending host would
        // have announced them.
        CStartFileTransfer start(size, CID(4713, 40), 5, "Game 1", 1, port, 0xABCDu);
        EXPECT_TRUE(Deliver(start, player, TRANSFER_HOST));
        // Needs the listener to be registered already; at throws if no handler reached it. The
        // reference is good while the listener lives.
        return dynamic_cast<CTcpLargefileHandler&>(*listener.m_Handlers.at(0));
    }
};

TEST_F(LargefileReceiverTest, ATcpTransferArrivesWithThinnedProgress)
{
    auto player = MakeSession(CSessionConfiguration::MODE_CLIENT, TRANSFER_PLAYER, "player");
    CRecordingListener listener(player.get());
    loopback::CRawListener server;
    const CByteBuffer blob = TransferTestBlob(200000);
    CTcpLargefileHandler& handler = StartReceiving(*player, listener, server.GetPort(), 200000);
    ASSERT_TRUE(handler.IsOk()) << handler.GetErrorText();
    loopback::CRawSocket connection = server.Accept();
    ASSERT_TRUE(connection.IsOpen());
    std::vector<std::uint8_t> hello;
    loopback::Pump([&] { handler.UpdateTransfer(); }, [&] {
        // The hello may come in pieces, so the bytes are gathered until there are eight.
        const auto got = connection.Receive(1ms);
        hello.insert(hello.end(), got.begin(), got.end());
        return hello.size() >= 8;
    });
    std::vector<std::uint8_t> expected;
    // Key first, then machine id, four bytes each with the lowest first: 0xABCD goes out as CD AB
    // 00 00, slot 2 as 02 00 00 00.
    loopback::LittleEndian(expected, 0xABCDu);
    loopback::LittleEndian(expected, TRANSFER_PLAYER);
    EXPECT_EQ(hello, expected);

    std::vector<std::uint8_t> framed;
    // The length comes ahead of the data and must equal the size in the start command.
    loopback::LittleEndian(framed, 200000);
    framed.insert(framed.end(), blob.GetData(), blob.GetData() + blob.GetSize());
    ASSERT_TRUE(connection.SendAll(framed));
    ASSERT_TRUE(loopback::Pump([&] { handler.UpdateTransfer(); }, [&] { return handler.IsComplete(); }));
    ASSERT_NE(handler.GetBlob(), nullptr);
    EXPECT_EQ(handler.GetBlob()->GetBytes(), blob.GetBytes());
    const CCommandList& reports = Posted(*player);
    ASSERT_FALSE(reports.empty());
    // At most 101 reports, as many as there are whole percents from 0 to 100, however many reads
    // the 200000 bytes take.
    EXPECT_LE(reports.size(), 101u);
    const auto& last = dynamic_cast<const CChunkReceivedCommand&>(*reports.back());
    EXPECT_EQ(last.GetUp(), 1000);
    // Unlike a chunked transfer, a TCP one sets the done flag with its last report and needs no
    // separate announcement.
    EXPECT_TRUE(last.IsDone());
    const std::optional<CByteBuffer> taken = handler.TakeReceivedBlob();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetSize(), 200000u);
}

TEST_F(LargefileReceiverTest, AHostileOrFailingServerFailsTheTransfer)
{
    // The announced length and the number of bytes that follow are set apart, so a case can
    // promise more than it sends.
    const auto frame = [](std::uint32_t length, std::size_t dataBytes) {
        std::vector<std::uint8_t> bytes;
        loopback::LittleEndian(bytes, length);
        bytes.resize(bytes.size() + dataBytes, 0x42);
        return bytes;
    };
    // The first case sends a length and no data, so it has to fail on the length alone. The second
    // sends all of its 999 bytes and is still refused, because 1000 were announced.
    const std::vector<SServerCase> cases = {
        {"an oversized length", [&](loopback::CRawSocket& s) { s.SendAll(frame(60000000, 0)); },
         "TCP Error: 71 unexpected blob length 60000000, expected 1000."},
        {"a length other than announced", [&](loopback::CRawSocket& s) { s.SendAll(frame(999, 999)); },
         "TCP Error: 71 unexpected blob length 999, expected 1000."},
        {"a close mid-blob",
         [&](loopback::CRawSocket& s) {
             // Half of the blob, then the end of the connection: the handler must report the loss
             // and not pass on 500 bytes as a result.
             s.SendAll(frame(1000, 500));
             s.Close();
         },
         "TCP_SERVER_LOST"},
        {"a refused hello", [](loopback::CRawSocket& s) { s.Close(); }, "TCP_SERVER_LOST"},
    };
    for (const SServerCase& c : cases)
    {
        auto player = MakeSession(CSessionConfiguration::MODE_CLIENT, TRANSFER_PLAYER, "player");
        {
            // The inner scope destroys the listener, and with it the handlers, before the player's
            // session goes and before the socket is checked below.
            CRecordingListener listener(player.get());
            loopback::CRawListener server;
            CTcpLargefileHandler& handler = StartReceiving(*player, listener, server.GetPort(), 1000);
            loopback::CRawSocket connection = server.Accept();
            ASSERT_TRUE(connection.IsOpen()) << c.m_What;
            // Waits for the first bytes of the hello, so the server acts on a connection the
            // handler is already using.
            loopback::Pump([&] { handler.UpdateTransfer(); }, [&] { return !connection.Receive(1ms).empty(); });
            c.m_Act(connection);
            loopback::Pump([&] { handler.UpdateTransfer(); }, [&] { return !handler.IsOk(); });
            EXPECT_FALSE(handler.IsOk()) << c.m_What;
            EXPECT_EQ(handler.GetErrorText(), c.m_Error) << c.m_What;
            EXPECT_FALSE(handler.IsComplete()) << c.m_What;
            // After a failure no partial blob can be fetched.
            EXPECT_EQ(handler.GetBlob(), nullptr) << c.m_What;

            // The next transfer gets a client of its own.
            loopback::CRawListener again;
            // Another port and another key. The failed handler is still alive, so this shows that
            // its dead connection is not reused.
            CStartFileTransfer next(10, CID(4713, 41), 0, "Game 2", 1, again.GetPort(), 0x1234u);
            EXPECT_TRUE(Deliver(next, *player, TRANSFER_HOST)) << c.m_What;
            EXPECT_TRUE(again.Accept().IsOpen()) << c.m_What;
            // The failed handler counts as a user until it is destroyed, so there are two.
            EXPECT_EQ(CTcpLargefileHandler::GetUserCount(), 2) << c.m_What;
        }
        EXPECT_EQ(CTcpLargefileHandler::GetSharedSocket(), nullptr) << "the last user took the socket with it";
    }
}
} // namespace
