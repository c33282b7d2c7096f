#pragma once
// A small non-blocking TCP layer that carries large byte blobs from the host
// (the server) to the other machines of a game (the clients). A client
// connects, introduces itself with an 8-byte hello (a one-time ticket and its
// machine id) and then receives blobs, each a 4-byte little-endian length and
// that many bytes. Both sides are driven by a polling Update that never
// blocks; a socket failure other than "would block" raises CTcpException,
// which the user of the layer catches.
//
// Everything a peer sends is checked: the server takes a machine id only with
// the ticket it expects for it, once; the client takes only the blob length it
// was told to expect.

#include "vfs/byte_buffer.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CTcpSocket
{
public:
    static constexpr std::uint16_t DEFAULT_PORT = 1634;
    // The largest piece of blob data sent or read at once.
    static constexpr std::size_t PIECE_BYTES = 1500;
    // The largest blob either side accepts.
    static constexpr std::size_t MAX_BLOB_BYTES = 50000000;
    static constexpr std::size_t LENGTH_BYTES = 4;
    static constexpr std::size_t HELLO_BYTES = 8;

    CTcpSocket() = default;
    CTcpSocket(const CTcpSocket&) = delete;
    CTcpSocket& operator=(const CTcpSocket&) = delete;
    virtual ~CTcpSocket();

    virtual void Open() = 0;
    virtual void CloseConnection(int machineId) = 0;
    virtual void Close() = 0;
    virtual void Update() = 0;
    virtual int GetConnectionCount() const = 0;
    // Takes the blob for the machine's connection; false (the caller keeps
    // it) when there is none to take it.
    virtual bool QueueBlob(CByteBuffer& blob, int machineId);
    // The completed blob, moved out; none while no blob is complete.
    virtual std::optional<CByteBuffer> TakeReceivedBlob();
    virtual std::size_t GetReceivedSize() const;

    std::uint16_t GetPort() const { return m_Port; }
    // 1 once a connection is known to be up.
    int GetConnectionState() const { return m_ConnectionState; }

protected:
    std::uint16_t m_Port = DEFAULT_PORT;
    int m_ConnectionState = 0;
};

class CTcpClient : public CTcpSocket
{
public:
    // A failed read reconnects this many times, then fails.
    static constexpr int MAX_RECONNECTS = 3;

    // The server's IPv4 address word (network byte order) and port; the
    // machine id and the ticket go into the hello. The socket is made at once.
    CTcpClient(std::uint32_t serverAddress, std::uint16_t port, std::uint32_t machineId, std::uint32_t ticket);
    ~CTcpClient() override;

    // Connects without waiting, on a new socket when this one was used.
    void Open() override;
    void CloseConnection(int machineId) override;
    void Close() override;
    void Update() override;
    int GetConnectionCount() const override { return m_ConnectionState == 1 ? 1 : 0; }
    std::optional<CByteBuffer> TakeReceivedBlob() override;
    std::size_t GetReceivedSize() const override { return m_AnnouncedSize - m_Missing; }

    // The length of the one blob that may arrive next; any other length fails
    // the transfer and closes the connection.
    void ExpectBlob(std::size_t size) { m_ExpectedSize = size; }
    bool IsHelloSent() const { return m_HelloSent == HELLO_BYTES; }
    bool IsOpen() const { return m_Socket >= 0; }
    // Reads of blob data since the client was made.
    int GetReadCount() const { return m_ReadCount; }

private:
    void MakeSocket();
    void CloseSocket();
    void SendHello();
    // False when the read would block.
    bool ReadLength();
    void StartBlob(std::uint32_t length);
    void ReadBlobData();
    void Reconnect(int errorCode);

    int m_Socket = -1;
    bool m_SocketUsed = false;
    std::uint32_t m_ServerAddress;
    std::uint32_t m_MachineId;
    std::uint32_t m_Ticket;
    std::size_t m_HelloSent = 0;
    std::array<std::uint8_t, LENGTH_BYTES> m_Length{};
    std::size_t m_LengthRead = 0;
    std::optional<std::size_t> m_ExpectedSize;
    std::size_t m_AnnouncedSize = 0;
    std::size_t m_Missing = 0;
    bool m_Complete = false;
    CByteBuffer m_Received;
    int m_ReadCount = 0;
    int m_Reconnects = 0;
};

class CTcpServer : public CTcpSocket
{
public:
    static constexpr int CONNECTION_SLOTS = 32;
    static constexpr int LISTEN_BACKLOG = 5;
    // Pieces sent to one connection in one Update.
    static constexpr int PIECES_PER_UPDATE = 100;
    static constexpr std::chrono::milliseconds DEFAULT_HELLO_TIMEOUT{10000};

    // Listens on the address word (network byte order; 0: every address) and
    // the port (0: one the system picks; GetPort tells it after Open).
    CTcpServer(std::uint32_t bindAddress, std::uint16_t port);
    ~CTcpServer() override;

    void Open() override;
    // Lets the machine introduce itself once with the ticket (a later call
    // for the machine replaces its ticket).
    void ExpectClient(int machineId, std::uint32_t ticket);
    bool QueueBlob(CByteBuffer& blob, int machineId) override;
    void CloseConnection(int machineId) override;
    void Close() override;
    void Update() override;
    int GetConnectionCount() const override;

    // A connection that has not introduced itself in this time is closed.
    void SetHelloTimeout(std::chrono::milliseconds timeout) { m_HelloTimeout = timeout; }
    // Whether a blob is queued or being sent to the machine.
    bool HasQueuedBlob(int machineId) const;
    // Pieces of blob data sent to the machine since its connection was accepted.
    int GetPiecesSent(int machineId) const;

private:
    using CClock = std::chrono::steady_clock;

    struct SConnection
    {
        int m_Socket = -1;
        std::uint32_t m_PeerAddress = 0;
        std::uint16_t m_PeerPort = 0;
        CClock::time_point m_AcceptedAt{};
        std::optional<CByteBuffer> m_Pending;
        // Queued while the pending blob was partly sent: it follows that one.
        std::optional<CByteBuffer> m_Next;
        std::size_t m_LengthSent = 0;
        std::size_t m_BytesSent = 0;
        int m_ChunksSent = 0;
        std::array<std::uint8_t, HELLO_BYTES> m_Hello{};
        std::size_t m_HelloRead = 0;
        int m_MachineId = -1;

        bool IsUsed() const { return m_Socket >= 0; }
        bool IsSending() const { return m_LengthSent > 0; }
    };
    struct STicket
    {
        int m_MachineId;
        std::uint32_t m_Ticket;
    };

    void Accept();
    void SaveConnection(int socket, std::uint32_t address, std::uint16_t port);
    void FreeConnection(SConnection& connection);
    // False when the send would block: the whole Update ends.
    bool SendPending(SConnection& connection);
    // False for "would block"; any other failure frees the connection and raises.
    bool FailSend(SConnection& connection, int code, const char* what);
    void ReadHello(int index);
    void AcceptHello(int index);
    void CloseSilentConnections();

    int m_Listener = -1;
    std::uint32_t m_BindAddress;
    std::vector<SConnection> m_Connections;
    std::vector<STicket> m_Tickets;
    std::chrono::milliseconds m_HelloTimeout = DEFAULT_HELLO_TIMEOUT;
};
