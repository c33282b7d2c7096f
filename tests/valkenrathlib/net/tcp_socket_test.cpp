// The TCP layer on loopback: the server and the client against each other,
// and each against a raw socket that sends what a hostile or slow peer would.

#include "net/tcp_socket.h"

#include "platform/exception.h"
#include "tcp_loopback.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;

constexpr int TCP_TEST_CLIENT = 2;
// Other tickets in the tests are made from this one by adding 1 or 5, so those sums must stay
// different from it and from zero.
constexpr std::uint32_t TCP_TEST_TICKET = 0x5EC2E7u;

// Fills the blob with a pattern in which moved or repeated pieces show. Byte i is seed + 7 * i
// modulo 256: with seed 3 the blob starts 3, 10, 17, while the byte at index 1500 is 7, so a first
// piece sent twice would not compare equal.
CByteBuffer TcpTestBlob(std::size_t size, std::uint8_t seed)
{
    CByteBuffer blob;
    blob.Resize(size);
    for (std::size_t i = 0; i < size; ++i)
        blob.GetData()[i] = static_cast<std::uint8_t>(seed + i * 7);
    return blob;
}

// Copies the content into a vector, which EXPECT_EQ compares byte by byte and prints on failure.
std::vector<std::uint8_t> TcpTestBytes(const CByteBuffer& buffer)
{
    return std::vector<std::uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// The eight bytes a client sends first: the ticket, then the id, both little-endian. Ticket
// 0x5EC2E7 with id 2 gives E7 C2 5E 00 02 00 00 00.
std::vector<std::uint8_t> TcpTestHello(std::uint32_t ticket, std::uint32_t id)
{
    std::vector<std::uint8_t> hello;
    loopback::LittleEndian(hello, ticket);
    loopback::LittleEndian(hello, id);
    return hello;
}

// Gives each test a fresh server. Both ends run on the test's own thread and make progress through
// their Update calls, so a test decides exactly what has happened between two steps.
class TcpSocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, so clients must ask GetPort for the real one
        // after Open. If that is still 0, the assertion keeps the test body from running.
        m_Server = std::make_unique<CTcpServer>(loopback::Address(), 0);
        m_Server->Open();
        ASSERT_NE(m_Server->GetPort(), 0);
    }

    // The ticket comes first here because it is what a test varies; the constructor takes the id
    // before the ticket. The client is opened but has not been updated, so its hello is still to
    // be pumped out.
    std::unique_ptr<CTcpClient> OpenClient(std::uint32_t ticket = TCP_TEST_TICKET, std::uint32_t id = TCP_TEST_CLIENT)
    {
        auto client = std::make_unique<CTcpClient>(loopback::Address(), m_Server->GetPort(), id, ticket);
        client->Open();
        return client;
    }

    // Updates the server and the client until the client took its id.
    bool Introduce(CTcpClient& client)
    {
        // The order of the conditions matters: IsIdKnown queues a blob when it succeeds, so it
        // comes last, and the pump stops right there. On success the one-byte probe is left queued
        // and not started, since no server update follows. The count of 1 means this works only
        // while the server has no other connection.
        return loopback::Pump(
            [&] {
                m_Server->Update();
                client.Update();
            },
            [&] { return client.IsHelloSent() && m_Server->GetConnectionCount() == 1 && IsIdKnown(); });
    }

    // Not a pure query: a true result leaves a one-byte blob queued for the client, until another
    // blob replaces it or the server's next update starts it.
    bool IsIdKnown()
    {
        // A probe blob is taken only by a connection whose id arrived.
        CByteBuffer probe = TcpTestBlob(1, 0);
        return m_Server->QueueBlob(probe, TCP_TEST_CLIENT);
    }

    // Pumps both ends until the client hands out a blob; empty after the pump's time limit. The
    // caller announces the length with ExpectBlob beforehand, since an unannounced length makes
    // the client's Update throw.
    std::optional<CByteBuffer> Receive(CTcpClient& client)
    {
        std::optional<CByteBuffer> blob;
        loopback::Pump(
            [&] {
                m_Server->Update();
                client.Update();
                if (!blob)
                    blob = client.TakeReceivedBlob();
            },
            [&] { return blob.has_value(); });
        return blob;
    }

    std::unique_ptr<CTcpServer> m_Server;
};

TEST_F(TcpSocketTest, ABlobOf3001BytesGoesAsPiecesOf1500And1500And1)
{
    m_Server->ExpectClient(TCP_TEST_CLIENT, TCP_TEST_TICKET);
    auto client = OpenClient();
    ASSERT_TRUE(Introduce(*client));
    const CByteBuffer blob = TcpTestBlob(3001, 3);
    // QueueBlob empties the buffer it accepts, so a copy is queued and the original is kept for
    // the comparison.
    CByteBuffer queued = blob;
    // This replaces the probe left by Introduce, which no update has started. Were the probe sent
    // first, the client would meet length 1 instead of 3001.
    ASSERT_TRUE(m_Server->QueueBlob(queued, TCP_TEST_CLIENT));
    EXPECT_TRUE(queued.IsEmpty());
    client->ExpectBlob(3001);
    const std::optional<CByteBuffer> received = Receive(*client);
    ASSERT_TRUE(received);
    EXPECT_EQ(TcpTestBytes(*received), TcpTestBytes(blob));
    // 3001 = 1500 + 1500 + 1, so three pieces; the replaced probe adds none.
    EXPECT_EQ(m_Server->GetPiecesSent(TCP_TEST_CLIENT), 3);
    EXPECT_EQ(client->GetReceivedSize(), 3001u);
    EXPECT_FALSE(client->TakeReceivedBlob()) << "taken once";
}

TEST_F(TcpSocketTest, ABlobForAMachineNotIntroducedYetIsRefusedAndTakenLater)
{
    m_Server->ExpectClient(TCP_TEST_CLIENT, TCP_TEST_TICKET);
    CByteBuffer blob = TcpTestBlob(5000, 9);
    // ExpectClient alone is not enough: the server refuses a blob until a connection has delivered
    // the id.
    EXPECT_FALSE(m_Server->QueueBlob(blob, TCP_TEST_CLIENT));
    EXPECT_EQ(blob.GetSize(), 5000u) << "the caller keeps a refused blob";
    CByteBuffer empty;
    EXPECT_FALSE(m_Server->QueueBlob(empty, TCP_TEST_CLIENT));

    auto client = OpenClient();
    ASSERT_TRUE(loopback::Pump(
        [&] {
            m_Server->Update();
            client->Update();
        },
        [&] {
            // The predicate itself queues the blob. An accepted copy is emptied, and the original
            // is still needed below; the pump ends on the first success, so exactly one blob is
            // queued.
            CByteBuffer copy = blob;
            return m_Server->QueueBlob(copy, TCP_TEST_CLIENT);
        }));
    // Neither end has been updated since the blob was queued, so the client cannot have met the
    // length before it is announced here.
    client->ExpectBlob(5000);
    const std::optional<CByteBuffer> received = Receive(*client);
    ASSERT_TRUE(received);
    EXPECT_EQ(TcpTestBytes(*received), TcpTestBytes(blob));
}

TEST_F(TcpSocketTest, ASecondBlobReplacesAnUnstartedFirstAndFollowsAStartedOne)
{
    m_Server->ExpectClient(TCP_TEST_CLIENT, TCP_TEST_TICKET);
    auto client = OpenClient();
    ASSERT_TRUE(loopback::Pump(
        [&] {
            m_Server->Update();
            client->Update();
        },
        [&] {
            // Accepting this blob ends the pump before another server update, which is what leaves
            // it unstarted for the next step.
            CByteBuffer first = TcpTestBlob(700, 1);
            return m_Server->QueueBlob(first, TCP_TEST_CLIENT);
        }));
    CByteBuffer second = TcpTestBlob(900, 2);
    ASSERT_TRUE(m_Server->QueueBlob(second, TCP_TEST_CLIENT));
    // Only 900 is announced. If the first blob had gone out, its length of 700 would fail the
    // client.
    client->ExpectBlob(900);
    std::optional<CByteBuffer> received = Receive(*client);
    ASSERT_TRUE(received);
    EXPECT_EQ(TcpTestBytes(*received), TcpTestBytes(TcpTestBlob(900, 2)));
    // Nothing else comes: a further length would fail the client.
    for (int i = 0; i < 20; ++i)
    {
        m_Server->Update();
        EXPECT_NO_THROW(client->Update());
    }

    // Queued while the first is under way, the next blob follows it whole.
    CByteBuffer large = TcpTestBlob(3 * 1024 * 1024, 5);
    ASSERT_TRUE(m_Server->QueueBlob(large, TCP_TEST_CLIENT));
    // One update starts the large blob. Without it the ten bytes queued next would replace it, as
    // the 900 bytes replaced the 700 above.
    m_Server->Update();
    CByteBuffer following = TcpTestBlob(10, 6);
    ASSERT_TRUE(m_Server->QueueBlob(following, TCP_TEST_CLIENT));
    client->ExpectBlob(3 * 1024 * 1024);
    received = Receive(*client);
    ASSERT_TRUE(received);
    EXPECT_EQ(TcpTestBytes(*received), TcpTestBytes(TcpTestBlob(3 * 1024 * 1024, 5)));
    // Announced only after the large blob was taken, although the next length may have reached the
    // client's socket by then.
    client->ExpectBlob(10);
    received = Receive(*client);
    ASSERT_TRUE(received);
    EXPECT_EQ(TcpTestBytes(*received), TcpTestBytes(TcpTestBlob(10, 6)));
}

TEST_F(TcpSocketTest, The33rdConnectionIsClosedAtOnce)
{
    // Holds the peers open to the end of the test; a raw socket closes when destroyed, which would
    // free its slot. None sends a hello, so silent connections count too.
    std::vector<loopback::CRawSocket> peers;
    // One at a time: the listening backlog is short.
    for (int i = 0; i < CTcpServer::CONNECTION_SLOTS; ++i)
    {
        peers.push_back(loopback::Connect(m_Server->GetPort()));
        ASSERT_TRUE(peers.back().IsOpen());
        ASSERT_TRUE(loopback::Pump([&] { m_Server->Update(); },
                                   [&] { return m_Server->GetConnectionCount() == i + 1; }));
    }
    // The kernel completes the connection from the listening backlog before the server looks at
    // it, so connecting succeeds even with all slots taken. The refusal shows only as a close
    // afterwards.
    loopback::CRawSocket extra = loopback::Connect(m_Server->GetPort());
    ASSERT_TRUE(extra.IsOpen());
    for (int i = 0; i < 50; ++i)
        m_Server->Update();
    EXPECT_TRUE(extra.SeesClose());
    EXPECT_EQ(m_Server->GetConnectionCount(), CTcpServer::CONNECTION_SLOTS);
}

TEST_F(TcpSocketTest, TheHelloAndTheLengthMayComeAByteAtATime)
{
    m_Server->ExpectClient(TCP_TEST_CLIENT, TCP_TEST_TICKET);
    loopback::CRawSocket peer = loopback::Connect(m_Server->GetPort());
    for (const std::uint8_t byte : TcpTestHello(TCP_TEST_TICKET, TCP_TEST_CLIENT))
    {
        // Checked before each of the eight bytes. The id's low byte, 2, is the fifth, and the rest
        // are zeros, so the later probes show that the server waits for the whole id and does not
        // act on a partial one.
        CByteBuffer probe = TcpTestBlob(4, 0);
        EXPECT_FALSE(m_Server->QueueBlob(probe, TCP_TEST_CLIENT));
        ASSERT_TRUE(peer.SendAll({byte}));
        // Gives the byte time to arrive, so that the updates below read it apart from the next
        // one. There are two updates because the first round has to accept the connection as well
        // as read.
        std::this_thread::sleep_for(2ms);
        m_Server->Update();
        m_Server->Update();
    }
    CByteBuffer blob = TcpTestBlob(4, 0);
    EXPECT_TRUE(m_Server->QueueBlob(blob, TCP_TEST_CLIENT)) << "the id arrived in eight pieces";

    // From here the roles turn: a raw socket plays the server, and the client must put the length
    // and the data together from single bytes.
    loopback::CRawListener listener;
    CTcpClient client(loopback::Address(), listener.GetPort(), TCP_TEST_CLIENT, TCP_TEST_TICKET);
    client.Open();
    // No update has run yet, so Open itself must have started the connection.
    loopback::CRawSocket server = listener.Accept();
    ASSERT_TRUE(server.IsOpen());
    std::vector<std::uint8_t> hello;
    ASSERT_TRUE(loopback::Pump([&] { client.Update(); }, [&] { return client.IsHelloSent(); }));
    // TCP keeps no message boundaries, so the hello is collected until eight bytes are there. An
    // empty read means a close or a timeout and fails the test instead of looping on.
    while (hello.size() < 8)
    {
        const std::vector<std::uint8_t> got = server.Receive();
        ASSERT_FALSE(got.empty());
        hello.insert(hello.end(), got.begin(), got.end());
    }
    EXPECT_EQ(hello, TcpTestHello(TCP_TEST_TICKET, TCP_TEST_CLIENT));
    client.ExpectBlob(3);
    std::vector<std::uint8_t> framed;
    loopback::LittleEndian(framed, 3);
    framed.insert(framed.end(), {7, 8, 9});
    for (const std::uint8_t byte : framed)
    {
        // Seven bytes are sent, 3 0 0 0 7 8 9, and nothing may be handed out before the last of
        // them.
        EXPECT_FALSE(client.TakeReceivedBlob());
        ASSERT_TRUE(server.SendAll({byte}));
        std::this_thread::sleep_for(2ms);
        client.Update();
    }
    const std::optional<CByteBuffer> received = client.TakeReceivedBlob();
    ASSERT_TRUE(received);
    EXPECT_EQ(TcpTestBytes(*received), (std::vector<std::uint8_t>{7, 8, 9}));
}

TEST_F(TcpSocketTest, TwoBlobsBackToBackArriveAsTwo)
{
    loopback::CRawListener listener;
    CTcpClient client(loopback::Address(), listener.GetPort(), TCP_TEST_CLIENT, TCP_TEST_TICKET);
    client.Open();
    loopback::CRawSocket server = listener.Accept();
    ASSERT_TRUE(loopback::Pump([&] { client.Update(); }, [&] { return client.IsHelloSent(); }));
    std::vector<std::uint8_t> stream;
    loopback::LittleEndian(stream, 2000);
    const CByteBuffer first = TcpTestBlob(2000, 1);
    stream.insert(stream.end(), first.GetData(), first.GetData() + 2000);
    loopback::LittleEndian(stream, 5);
    stream.insert(stream.end(), {1, 2, 3, 4, 5});
    // Both frames, 4 + 2000 + 4 + 5 = 2013 bytes, are sent before the client's next update, so one
    // read may find the end of the first blob and the second length together.
    ASSERT_TRUE(server.SendAll(stream));

    client.ExpectBlob(2000);
    std::optional<CByteBuffer> received;
    // The predicate takes the blob as it tests for it. The pump returns at the first success, so a
    // later empty take cannot overwrite the result.
    ASSERT_TRUE(loopback::Pump([&] { client.Update(); }, [&] { return (received = client.TakeReceivedBlob()).has_value(); }));
    EXPECT_EQ(TcpTestBytes(*received), TcpTestBytes(first));
    // The second length may already be waiting. The test holds only if the update that finished
    // the first blob did not judge it, as no blob was announced then.
    client.ExpectBlob(5);
    ASSERT_TRUE(loopback::Pump([&] { client.Update(); }, [&] { return (received = client.TakeReceivedBlob()).has_value(); }));
    EXPECT_EQ(TcpTestBytes(*received), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

// What a hostile or failing peer does, and what the client then reports.
struct STcpHostileCase
{
    const char* m_What;
    // Acts as the server on the client's accepted connection.
    std::function<void(loopback::CRawSocket&)> m_Server;
    // The length announced to the client. A value above CTcpSocket::MAX_BLOB_BYTES is not
    // announced at all, which is why the first case's error ends in "expected none".
    std::size_t m_Expected;
    // Compared with the whole description of the exception, so a change of wording in the layer
    // must be made here too.
    std::string m_Error;
};

TEST_F(TcpSocketTest, AHostileOrFailingServerFailsTheClientWithItsError)
{
    // The length and the amount of data are separate so that a case can promise more than it
    // sends: frame(10, 4) is eight bytes that announce ten and deliver four.
    const auto frame = [](std::uint32_t length, std::size_t dataBytes) {
        std::vector<std::uint8_t> bytes;
        loopback::LittleEndian(bytes, length);
        bytes.resize(bytes.size() + dataBytes, 0x42);
        return bytes;
    };
    const std::vector<STcpHostileCase> cases = {
        {"an oversized length", [&](loopback::CRawSocket& s) { s.SendAll(frame(60000000, 0)); }, 60000000,
         "TCP Error: 71 unexpected blob length 60000000, expected none."},
        {"a length other than announced", [&](loopback::CRawSocket& s) { s.SendAll(frame(11, 11)); }, 10,
         "TCP Error: 71 unexpected blob length 11, expected 10."},
        {"a close mid-blob",
         [&](loopback::CRawSocket& s) {
             s.SendAll(frame(10, 4));
             s.Close();
         },
         10, "TCP_SERVER_LOST"},
        {"a close before any length", [](loopback::CRawSocket& s) { s.Close(); }, 10, "TCP_SERVER_LOST"},
    };
    for (const STcpHostileCase& c : cases)
    {
        loopback::CRawListener listener;
        CTcpClient client(loopback::Address(), listener.GetPort(), TCP_TEST_CLIENT, TCP_TEST_TICKET);
        client.Open();
        if (c.m_Expected <= CTcpSocket::MAX_BLOB_BYTES)
            client.ExpectBlob(c.m_Expected);
        loopback::CRawSocket server = listener.Accept();
        ASSERT_TRUE(loopback::Pump([&] { client.Update(); }, [&] { return client.IsHelloSent(); })) << c.m_What;
        // The hello is read, as a server does before it answers.
        std::vector<std::uint8_t> hello;
        // Reading the hello also keeps the close cases orderly: on Linux, closing a socket with
        // unread bytes sends a reset, and the client would then see a failed read instead of the
        // end of the stream.
        while (hello.size() < CTcpSocket::HELLO_BYTES)
        {
            const std::vector<std::uint8_t> got = server.Receive();
            ASSERT_FALSE(got.empty()) << c.m_What;
            hello.insert(hello.end(), got.begin(), got.end());
        }
        c.m_Server(server);
        std::string error;
        // The exception is caught inside the step so that the pump can end on the stored text. If
        // the client never throws, the text stays empty when time runs out and the comparison
        // below fails.
        loopback::Pump(
            [&] {
                try
                {
                    client.Update();
                }
                catch (const CTcpException& e)
                {
                    error = e.GetDescription();
                }
            },
            [&] { return !error.empty(); });
        EXPECT_EQ(error, c.m_Error) << c.m_What;
        EXPECT_FALSE(client.IsOpen()) << c.m_What;
        // Data that came before the error is not handed out, such as the four of ten bytes in the
        // close mid-blob.
        EXPECT_FALSE(client.TakeReceivedBlob()) << c.m_What;
    }
}

TEST_F(TcpSocketTest, AFailedReadReconnectsOnANewSocketThreeTimesAtMost)
{
    loopback::CRawListener listener;
    CTcpClient client(loopback::Address(), listener.GetPort(), TCP_TEST_CLIENT, TCP_TEST_TICKET);
    client.Open();
    client.ExpectBlob(10);
    int connections = 0;
    std::string error;
    // One round for the first connection and one for each reconnect: with a limit of 3, attempts 0
    // to 3 make four connections. An early error ends the loop, and the count below then comes out
    // too low.
    for (int attempt = 0; attempt <= CTcpClient::MAX_RECONNECTS && error.empty(); ++attempt)
    {
        loopback::CRawSocket server = listener.Accept();
        ASSERT_TRUE(server.IsOpen()) << attempt;
        ++connections;
        ASSERT_TRUE(loopback::Pump([&] { client.Update(); }, [&] { return client.IsHelloSent(); }));
        ASSERT_EQ(server.Receive().size(), CTcpSocket::HELLO_BYTES);
        // A reset makes the client's read fail, which leads to a reconnect. An orderly close would
        // be reported at once as TCP_SERVER_LOST.
        server.Reset();
        // Ends on the final error, or once IsHelloSent turns false, the sign that the client has
        // given up the old connection and owes a new hello. The next Accept runs without further
        // updates, so the new connection must be under way by then.
        loopback::Pump(
            [&] {
                try
                {
                    client.Update();
                }
                catch (const CTcpException& e)
                {
                    error = e.GetDescription();
                }
            },
            [&] { return !error.empty() || !client.IsHelloSent(); });
    }
    EXPECT_EQ(connections, 1 + CTcpClient::MAX_RECONNECTS);
    EXPECT_EQ(error, "TCP Error: 104 calling client receiving data.");
    EXPECT_FALSE(client.IsOpen());
}

TEST_F(TcpSocketTest, TheServerTakesAnIdOnlyWithItsTicketOnceAndInTime)
{
    m_Server->ExpectClient(TCP_TEST_CLIENT, TCP_TEST_TICKET);
    // A second expected client makes ticket + 1 a valid ticket, but for id 3. That separates a
    // ticket of another machine from one that belongs to nobody, ticket + 5.
    m_Server->ExpectClient(3, TCP_TEST_TICKET + 1);
    struct SCase
    {
        const char* m_What;
        std::vector<std::uint8_t> m_Hello;
    };
    const std::vector<SCase> refused = {
        {"a wrong ticket", TcpTestHello(TCP_TEST_TICKET + 5, TCP_TEST_CLIENT)},
        {"another machine's ticket", TcpTestHello(TCP_TEST_TICKET + 1, TCP_TEST_CLIENT)},
        {"a machine with no transfer", TcpTestHello(TCP_TEST_TICKET, 9)},
        {"the Part's zero word", TcpTestHello(0, TCP_TEST_CLIENT)},
    };
    for (const SCase& c : refused)
    {
        loopback::CRawSocket peer = loopback::Connect(m_Server->GetPort());
        ASSERT_TRUE(peer.SendAll(c.m_Hello));
        // The predicate never holds, so this simply updates the server for 50 ms; the result is
        // false by design and ignored.
        loopback::Pump([&] { m_Server->Update(); }, [&] { return false; }, 50ms);
        EXPECT_TRUE(peer.SeesClose()) << c.m_What;
        EXPECT_EQ(m_Server->GetConnectionCount(), 0) << c.m_What;
    }

    // The right hello still works after the refused ones, so a failed try with this id does not
    // use up its ticket.
    loopback::CRawSocket first = loopback::Connect(m_Server->GetPort());
    ASSERT_TRUE(first.SendAll(TcpTestHello(TCP_TEST_TICKET, TCP_TEST_CLIENT)));
    ASSERT_TRUE(loopback::Pump([&] { m_Server->Update(); }, [&] {
        CByteBuffer probe = TcpTestBlob(1, 0);
        return m_Server->QueueBlob(probe, TCP_TEST_CLIENT);
    }));
    loopback::CRawSocket second = loopback::Connect(m_Server->GetPort());
    ASSERT_TRUE(second.SendAll(TcpTestHello(TCP_TEST_TICKET, TCP_TEST_CLIENT)));
    loopback::Pump([&] { m_Server->Update(); }, [&] { return false; }, 50ms);
    EXPECT_TRUE(second.SeesClose()) << "a second hello for an id";

    // A connection that says nothing is closed once its time is up.
    m_Server->SetHelloTimeout(30ms);
    loopback::CRawSocket silent = loopback::Connect(m_Server->GetPort());
    // Pumps well past the 30 ms limit. The first connection is older than that as well, so its
    // survival shows that the limit does not apply once the hello is complete.
    loopback::Pump([&] { m_Server->Update(); }, [&] { return false; }, 100ms);
    EXPECT_TRUE(silent.SeesClose());
    EXPECT_EQ(m_Server->GetConnectionCount(), 1) << "the introduced connection stays";
}

TEST_F(TcpSocketTest, AClientRefusedByTheServerReportsTheServerLost)
{
    m_Server->ExpectClient(TCP_TEST_CLIENT, TCP_TEST_TICKET);
    auto client = OpenClient(TCP_TEST_TICKET + 1);
    client->ExpectBlob(10);
    std::string error;
    loopback::Pump(
        [&] {
            m_Server->Update();
            try
            {
                client->Update();
            }
            catch (const CTcpException& e)
            {
                error = e.GetDescription();
            }
        },
        [&] { return !error.empty(); });
    // The client is not told why it was refused: it reports the same error as when a server closes
    // before sending any length.
    EXPECT_EQ(error, "TCP_SERVER_LOST");
}

TEST_F(TcpSocketTest, ClosingAConnectionFreesItsRecordAndBlob)
{
    m_Server->ExpectClient(TCP_TEST_CLIENT, TCP_TEST_TICKET);
    auto client = OpenClient();
    ASSERT_TRUE(Introduce(*client));
    // The queued blob is the probe that Introduce left behind.
    EXPECT_TRUE(m_Server->HasQueuedBlob(TCP_TEST_CLIENT));
    m_Server->CloseConnection(TCP_TEST_CLIENT);
    EXPECT_EQ(m_Server->GetConnectionCount(), 0);
    EXPECT_FALSE(m_Server->HasQueuedBlob(TCP_TEST_CLIENT));
    CByteBuffer blob = TcpTestBlob(3, 0);
    // The id went with the connection, so blobs for it are refused again, although ExpectClient
    // was called for it.
    EXPECT_FALSE(m_Server->QueueBlob(blob, TCP_TEST_CLIENT));
}
} // namespace
