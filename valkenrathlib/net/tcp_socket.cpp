// The TCP layer of the large-file transfer: POSIX sockets, non-blocking,
// polled with poll.

#include "net/tcp_socket.h"

#include "platform/exception.h"
#include "platform/log.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace
{
// Moves large blobs from a server to its clients over non-blocking TCP, in small steps driven by
// repeated Update calls that poll without waiting. A client connects, sends a hello made of its
// ticket and machine id, then reads a length word and that many bytes. The server keeps accepted
// connections in a fixed set of slots and checks each hello against the tickets from ExpectClient;
// after that QueueBlob can find the connection by machine id. Errors that mean "try later" just
// end the step, while hard ones mostly leave through ThrowTcp with their error code.
[[noreturn]] void ThrowTcp(int line, int code, const std::string& what)
{
    throw CTcpException(__FILE__, line, "TCP Error: " + std::to_string(code) + " " + what, code);
}

bool WouldBlock(int code)
{
    // EINTR is included so that an interrupted call is tried again at a later Update instead of
    // counting as a failure.
    return code == EAGAIN || code == EWOULDBLOCK || code == EINTR;
}

bool SetNonBlocking(int socket)
{
    // F_SETFL replaces the whole set of status flags, so the present ones are read first and
    // O_NONBLOCK is added to them.
    const int flags = fcntl(socket, F_GETFL, 0);
    return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

int MakeStreamSocket(int line)
{
    const int made = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (made < 0)
        ThrowTcp(line, errno, "when creating a socket.");
    return made;
}

// Stores the least significant byte first whatever the machine's own order, so both ends agree:
// 0x01020304 becomes the bytes 04 03 02 01.
void WriteWord(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t ReadWord(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    // The cast comes before the shift because a byte is otherwise promoted to int, where a top
    // byte of 0x80 or more would reach the sign bit.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

// The address goes in unchanged, so it must already be in network byte order; the port is given in
// host order and converted here.
sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in made{};
    made.sin_family = AF_INET;
    made.sin_addr.s_addr = address;
    made.sin_port = htons(port);
    return made;
}
} // namespace

CTcpSocket::~CTcpSocket() = default;

bool CTcpSocket::QueueBlob(CByteBuffer&, int)
{
    return false;
}

std::optional<CByteBuffer> CTcpSocket::TakeReceivedBlob()
{
    return std::nullopt;
}

std::size_t CTcpSocket::GetReceivedSize() const
{
    return 0;
}

// The client.

CTcpClient::CTcpClient(std::uint32_t serverAddress, std::uint16_t port, std::uint32_t machineId,
                       std::uint32_t ticket)
    : m_ServerAddress(serverAddress), m_MachineId(machineId), m_Ticket(ticket)
{
    m_Port = port;
    // The socket exists from construction on, so a failure to create one throws here and not first
    // in Open.
    MakeSocket();
}

CTcpClient::~CTcpClient()
{
    if (m_Socket >= 0)
        Close();
}

void CTcpClient::MakeSocket()
{
    m_Socket = MakeStreamSocket(__LINE__);
    m_SocketUsed = false;
}

void CTcpClient::CloseSocket()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
    m_Socket = -1;
}

void CTcpClient::Open()
{
    // The first Open uses the socket made by the constructor. Once connect has been called on a
    // socket, it is replaced before another attempt, since a used stream socket cannot be relied
    // on to connect again.
    if (m_Socket < 0 || m_SocketUsed)
    {
        CloseSocket();
        MakeSocket();
    }
    // A new connection starts the exchange from its first byte, so partial counts from an earlier
    // one would misplace the hello and the length word.
    m_HelloSent = 0;
    m_LengthRead = 0;
    m_Missing = 0;
    m_ConnectionState = 0;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Connecting to Adress: " << m_ServerAddress << " Port: " << m_Port
                                     << std::endl;
    if (!SetNonBlocking(m_Socket))
        ThrowTcp(__LINE__, errno, "when setting socket option.");
    m_SocketUsed = true;
    const sockaddr_in server = MakeAddress(m_ServerAddress, m_Port);
    // A non-blocking connect usually reports EINPROGRESS; its completion shows up later in Update,
    // when the socket becomes writable.
    if (::connect(m_Socket, reinterpret_cast<const sockaddr*>(&server), sizeof(server)) == 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Client connect called." << std::endl;
    else if (errno == EINPROGRESS || WouldBlock(errno))
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Client connect called. Would block." << std::endl;
    else
        ThrowTcp(__LINE__, errno, "when calling connect.");
}

void CTcpClient::CloseConnection(int)
{
    Close();
}

void CTcpClient::Close()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Closing client socket." << std::endl;
    CloseSocket();
    m_ConnectionState = 0;
}

void CTcpClient::Update()
{
    if (m_Socket < 0)
        return;
    // Until the hello is fully sent the client watches for writability, which also tells it that
    // the connect has finished; afterwards it watches for incoming data. The zero timeout makes
    // poll return at once.
    pollfd watched{m_Socket, static_cast<short>(IsHelloSent() ? POLLIN : POLLOUT), 0};
    const int ready = ::poll(&watched, 1, 0);
    if (ready < 0)
    {
        if (WouldBlock(errno))
            return;
        ThrowTcp(__LINE__, errno, "calling client select.");
    }
    // Poll reports errors and hang-ups without being asked, so a refused connection passes this
    // point and surfaces as an error of the send or recv below.
    if (ready == 0)
        return;
    m_ConnectionState = 1;
    if (!IsHelloSent())
    {
        SendHello();
        return;
    }
    // With nothing missing, the next bytes on the stream belong to a length word. Once that is
    // complete, the same call goes straight on to the data.
    if (m_Missing == 0 && !ReadLength())
        return;
    if (m_Missing > 0)
        ReadBlobData();
}

void CTcpClient::SendHello()
{
    std::array<std::uint8_t, HELLO_BYTES> hello{};
    WriteWord(hello.data(), m_Ticket);
    WriteWord(hello.data() + 4, m_MachineId);
    // Resumes behind the bytes already sent: if 3 went out, the next call starts at offset 3.
    // MSG_NOSIGNAL makes a broken connection return an error instead of raising SIGPIPE, which by
    // default ends the process.
    const ssize_t sent = ::send(m_Socket, hello.data() + m_HelloSent, HELLO_BYTES - m_HelloSent, MSG_NOSIGNAL);
    if (sent < 0)
    {
        // Kept before Close, whose logging and system calls may overwrite errno.
        const int code = errno;
        if (!WouldBlock(code))
        {
            Close();
            ThrowTcp(__LINE__, code, "when sending the client id.");
        }
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Client sending id would block" << std::endl;
        return;
    }
    m_HelloSent += static_cast<std::size_t>(sent);
    if (IsHelloSent())
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Client sending id." << std::endl;
}

// Returns true only when the whole length word has arrived and StartBlob has accepted it. A
// partial word stays in m_Length for the next call. A receive error leads to Reconnect, whereas an
// orderly close by the server throws.
bool CTcpClient::ReadLength()
{
    const ssize_t read = ::recv(m_Socket, m_Length.data() + m_LengthRead, LENGTH_BYTES - m_LengthRead, 0);
    if (read < 0)
    {
        if (WouldBlock(errno))
            return false;
        Reconnect(errno);
        return false;
    }
    if (read == 0)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Received no message." << std::endl;
        Close();
        throw CTcpException(__FILE__, __LINE__, "TCP_SERVER_LOST", 0);
    }
    m_LengthRead += static_cast<std::size_t>(read);
    if (m_LengthRead < LENGTH_BYTES)
        return false;
    m_LengthRead = 0;
    StartBlob(ReadWord(m_Length.data()));
    return true;
}

void CTcpClient::StartBlob(std::uint32_t length)
{
    // The length is accepted only if m_ExpectedSize holds exactly that number and it is within the
    // limit. The check comes before Resize, so a wrong length never decides how much memory is
    // allocated.
    if (!m_ExpectedSize || *m_ExpectedSize != length || length > MAX_BLOB_BYTES)
    {
        const std::string expected = m_ExpectedSize ? std::to_string(*m_ExpectedSize) : std::string("none");
        Close();
        ThrowTcp(__LINE__, EPROTO, "unexpected blob length " + std::to_string(length) + ", expected " + expected + ".");
    }
    // An expectation serves one blob; the next length is refused unless a new one has been set by
    // then.
    m_ExpectedSize.reset();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Received datasize " << length << std::endl;
    // A finished blob that nobody has taken yet is replaced here, so it has to be fetched before
    // the next length word is read.
    m_Received = CByteBuffer();
    m_Received.Resize(length);
    m_AnnouncedSize = length;
    m_Missing = length;
    m_Complete = false;
}

void CTcpClient::ReadBlobData()
{
    // Reads until the blob is whole or the socket has no more data; m_Missing carries the progress
    // to the next call. With 100 bytes announced and 40 missing, the next ones land at offset 60.
    while (m_Missing > 0)
    {
        const std::size_t offset = m_AnnouncedSize - m_Missing;
        // Capping the request at m_Missing leaves the length word of a following blob in the
        // socket for ReadLength, and keeps the write inside the buffer.
        const std::size_t want = std::min(PIECE_BYTES, m_Missing);
        const ssize_t read = ::recv(m_Socket, m_Received.GetData() + offset, want, 0);
        if (read < 0)
        {
            const int code = errno;
            if (WouldBlock(code))
                return;
            Close();
            ThrowTcp(__LINE__, code, "calling client receiving data.");
        }
        if (read == 0)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Received no message." << std::endl;
            Close();
            throw CTcpException(__FILE__, __LINE__, "TCP_SERVER_LOST", 0);
        }
        m_Missing -= static_cast<std::size_t>(read);
        ++m_ReadCount;
    }
    m_Complete = true;
}

// Open resets the transfer progress but not m_Reconnects, so attempts add up across connections
// until MAX_RECONNECTS makes the error final.
void CTcpClient::Reconnect(int errorCode)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Error " << errorCode << " Reconnecting" << std::endl;
    if (m_Reconnects >= MAX_RECONNECTS)
    {
        Close();
        ThrowTcp(__LINE__, errorCode, "calling client receiving data.");
    }
    ++m_Reconnects;
    Open();
}

std::optional<CByteBuffer> CTcpClient::TakeReceivedBlob()
{
    if (!m_Complete)
        return std::nullopt;
    // Cleared so that a blob is handed out once; a second call returns nothing until another is
    // complete.
    m_Complete = false;
    std::optional<CByteBuffer> blob(std::move(m_Received));
    // Puts a known empty buffer in place, whatever state the move left behind.
    m_Received = CByteBuffer();
    return blob;
}

// The server.

CTcpServer::CTcpServer(std::uint32_t bindAddress, std::uint16_t port)
    : m_BindAddress(bindAddress), m_Connections(CONNECTION_SLOTS)
{
    m_Port = port;
    m_Listener = MakeStreamSocket(__LINE__);
}

CTcpServer::~CTcpServer()
{
    Close();
}

void CTcpServer::Open()
{
    // Close sets the listener to -1, so opening again after it needs a new socket.
    if (m_Listener < 0)
        m_Listener = MakeStreamSocket(__LINE__);
    // This option has to be set before bind. It lets the port be bound while old connections on it
    // still linger in TIME_WAIT.
    const int reuse = 1;
    if (::setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0)
        ThrowTcp(__LINE__, errno, "setting server option.");
    const sockaddr_in address = MakeAddress(m_BindAddress, m_Port);
    if (::bind(m_Listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        ThrowTcp(__LINE__, errno, "binding server socket.");
    if (::listen(m_Listener, LISTEN_BACKLOG) != 0)
        ThrowTcp(__LINE__, errno, "calling server listen.");
    if (!SetNonBlocking(m_Listener))
        ThrowTcp(__LINE__, errno, "setting server option.");
    // When the port is 0 the system picks a free one at bind, and reading the address back puts
    // the real number into m_Port.
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    if (::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
        m_Port = ntohs(bound.sin_port);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Server listening socket setup." << std::endl;
}

// A machine has at most one ticket waiting, so naming it again replaces the old one. The call must
// come before the client's hello is read, because AcceptHello refuses an id without a ticket.
void CTcpServer::ExpectClient(int machineId, std::uint32_t ticket)
{
    for (STicket& entry : m_Tickets)
        if (entry.m_MachineId == machineId)
        {
            entry.m_Ticket = ticket;
            return;
        }
    m_Tickets.push_back({machineId, ticket});
}

// On true the blob has been moved out and the caller's buffer is empty; on false it is untouched.
// While the connection is sending, the blob waits in m_Next, which holds just one: with A under
// way, queuing B and then C sends A and C.
bool CTcpServer::QueueBlob(CByteBuffer& blob, int machineId)
{
    // A negative id marks a connection that has not introduced itself, so looking for one could
    // match a stranger. An empty blob is refused as well.
    if (blob.IsEmpty() || blob.GetSize() > MAX_BLOB_BYTES || machineId < 0)
        return false;
    for (SConnection& connection : m_Connections)
    {
        if (!connection.IsUsed() || connection.m_MachineId != machineId)
            continue;
        if (connection.IsSending())
            connection.m_Next = std::move(blob);
        else
        {
            connection.m_Pending = std::move(blob);
            connection.m_BytesSent = 0;
        }
        blob = CByteBuffer();
        return true;
    }
    return false;
}

bool CTcpServer::HasQueuedBlob(int machineId) const
{
    for (const SConnection& connection : m_Connections)
        if (connection.IsUsed() && connection.m_MachineId == machineId && (connection.m_Pending || connection.m_Next))
            return true;
    return false;
}

// Counts the successful data sends of the connection, not whole blobs, and runs on from one blob
// to the next. Zero also stands for a machine without a connection.
int CTcpServer::GetPiecesSent(int machineId) const
{
    for (const SConnection& connection : m_Connections)
        if (connection.IsUsed() && connection.m_MachineId == machineId)
            return connection.m_ChunksSent;
    return 0;
}

void CTcpServer::CloseConnection(int machineId)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Atempting to close socket id " << machineId << std::endl;
    for (SConnection& connection : m_Connections)
        if (connection.IsUsed() && connection.m_MachineId == machineId)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Succeded in closing socket " << machineId << std::endl;
            FreeConnection(connection);
        }
}

// The slots are emptied but stay in the vector, and the waiting tickets are kept, so the server
// can be opened again.
void CTcpServer::Close()
{
    if (m_Listener >= 0)
        ::close(m_Listener);
    m_Listener = -1;
    for (std::size_t i = 0; i < m_Connections.size(); ++i)
        if (m_Connections[i].IsUsed())
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Closing socket" << i << std::endl;
            FreeConnection(m_Connections[i]);
        }
}

int CTcpServer::GetConnectionCount() const
{
    return static_cast<int>(std::count_if(m_Connections.begin(), m_Connections.end(),
                                          [](const SConnection& connection) { return connection.IsUsed(); }));
}

void CTcpServer::FreeConnection(SConnection& connection)
{
    if (connection.m_Socket >= 0)
        ::close(connection.m_Socket);
    // A fresh value frees the slot and drops its queued blobs, partial hello and counters, so
    // nothing carries over to the next connection. The descriptor is closed first because this
    // assignment forgets it.
    connection = SConnection();
}

void CTcpServer::Update()
{
    if (m_Listener < 0)
        return;
    // Runs before the poll set is built, so the closed sockets are not polled and their slots are
    // free for Accept below.
    CloseSilentConnections();
    // The listener first, then each used connection, with its index.
    std::vector<pollfd> watched;
    // Unused slots are left out of the poll set, so positions differ from slot numbers: with slots
    // 0 and 3 used, watched[2] belongs to slot 3. The listener's -1 is a filler, as the loop below
    // starts at 1.
    std::vector<int> indices;
    watched.push_back({m_Listener, POLLIN, 0});
    indices.push_back(-1);
    for (std::size_t i = 0; i < m_Connections.size(); ++i)
    {
        const SConnection& connection = m_Connections[i];
        if (!connection.IsUsed())
            continue;
        // An identified connection with nothing to send asks for no events; poll still reports
        // errors and hang-ups for it.
        short events = 0;
        if (connection.m_MachineId < 0)
            events = POLLIN;
        else if (connection.m_Pending)
            events = POLLOUT;
        watched.push_back({connection.m_Socket, events, 0});
        indices.push_back(static_cast<int>(i));
    }
    if (::poll(watched.data(), watched.size(), 0) < 0)
    {
        if (WouldBlock(errno))
            return;
        ThrowTcp(__LINE__, errno, "calling server select.");
    }
    if (watched[0].revents & POLLIN)
        Accept();
    for (std::size_t w = 1; w < watched.size(); ++w)
    {
        const int index = indices[w];
        SConnection& connection = m_Connections[static_cast<std::size_t>(index)];
        // The results describe the sockets as they were polled, so a slot that is now empty or
        // holds another descriptor is passed over.
        if (!connection.IsUsed() || connection.m_Socket != watched[w].fd)
            continue;
        const short ready = watched[w].revents;
        if ((ready & (POLLOUT | POLLERR | POLLHUP)) && connection.m_MachineId >= 0 && connection.m_Pending &&
            !SendPending(connection))
            return;
        // Hang-ups and errors also go to ReadHello, whose recv then reports the loss and frees the
        // slot.
        if ((ready & (POLLIN | POLLHUP | POLLERR)) && connection.m_MachineId < 0)
            ReadHello(index);
        else if ((ready & POLLERR) && connection.IsUsed())
        {
            int pendingError = 0;
            socklen_t length = sizeof(pendingError);
            ::getsockopt(connection.m_Socket, SOL_SOCKET, SO_ERROR, &pendingError, &length);
        }
    }
}

// Takes one waiting connection per call; others stay in the listen backlog until a later Update.
void CTcpServer::Accept()
{
    sockaddr_in peer{};
    socklen_t length = sizeof(peer);
    const int accepted = ::accept4(m_Listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (accepted < 0)
    {
        // ECONNABORTED means the client gave up before it was accepted, which leaves the listener
        // usable.
        if (WouldBlock(errno) || errno == ECONNABORTED)
            return;
        ThrowTcp(__LINE__, errno, "when accepting a client.");
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Accepting connection." << std::endl;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is set
    // again here.
    if (!SetNonBlocking(accepted))
    {
        // No slot owns the descriptor yet, so it must be closed here or it would leak; the error
        // code is kept because close may change errno.
        const int code = errno;
        ::close(accepted);
        ThrowTcp(__LINE__, code, "setting new server option.");
    }
    SaveConnection(accepted, peer.sin_addr.s_addr, ntohs(peer.sin_port));
}

// Takes over the socket: either a free slot owns it afterwards, or it is closed because all are in
// use.
void CTcpServer::SaveConnection(int socket, std::uint32_t address, std::uint16_t port)
{
    for (std::size_t i = 0; i < m_Connections.size(); ++i)
    {
        SConnection& connection = m_Connections[i];
        if (connection.IsUsed())
            continue;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Saving socket " << i << std::endl;
        connection = SConnection();
        connection.m_Socket = socket;
        connection.m_PeerAddress = address;
        connection.m_PeerPort = port;
        // The time allowed for the hello, checked by CloseSilentConnections, starts here.
        connection.m_AcceptedAt = CClock::now();
        return;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: All sockets in use, closing the new connection." << std::endl;
    ::close(socket);
}

// Needs a blob in m_Pending, which Update checks. Sends what is left of the length word, then at
// most PIECES_PER_UPDATE pieces, so one large blob does not hold up the rest of the pass for long.
// False means the socket takes no more for now or the length word is still incomplete; a hard
// error throws from FailSend.
bool CTcpServer::SendPending(SConnection& connection)
{
    const CByteBuffer& blob = *connection.m_Pending;
    if (connection.m_LengthSent < LENGTH_BYTES)
    {
        if (connection.m_LengthSent == 0)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Sending datasize " << blob.GetSize() << std::endl;
        std::array<std::uint8_t, LENGTH_BYTES> length{};
        WriteWord(length.data(), static_cast<std::uint32_t>(blob.GetSize()));
        const ssize_t sent = ::send(connection.m_Socket, length.data() + connection.m_LengthSent,
                                    LENGTH_BYTES - connection.m_LengthSent, MSG_NOSIGNAL);
        if (sent < 0)
            return FailSend(connection, errno, "when sending filesize.");
        connection.m_LengthSent += static_cast<std::size_t>(sent);
        if (connection.m_LengthSent < LENGTH_BYTES)
            return false;
    }
    for (int piece = 0; piece < PIECES_PER_UPDATE; ++piece)
    {
        // The last piece is whatever remains. A short send only advances m_BytesSent by what was
        // taken, and the next piece starts from there.
        const std::size_t size = std::min(PIECE_BYTES, blob.GetSize() - connection.m_BytesSent);
        const ssize_t sent =
            ::send(connection.m_Socket, blob.GetData() + connection.m_BytesSent, size, MSG_NOSIGNAL);
        if (sent < 0)
            return FailSend(connection, errno, "when sending data.");
        ++connection.m_ChunksSent;
        connection.m_BytesSent += static_cast<std::size_t>(sent);
        if (connection.m_BytesSent == blob.GetSize())
        {
            connection.m_Pending = std::move(connection.m_Next);
            // Moving from an optional leaves it holding a value, so without the reset the emptied
            // blob would still count as queued. The reference blob now names the new content of
            // m_Pending, which is why the function returns without using it again.
            connection.m_Next.reset();
            connection.m_BytesSent = 0;
            // Back to zero so that the next blob starts with its own length word.
            connection.m_LengthSent = 0;
            return true;
        }
    }
    return true;
}

// Returns false for an error that means "try later" and throws for the others; it never returns
// true. The code is passed in because closing the socket may overwrite errno.
bool CTcpServer::FailSend(SConnection& connection, int code, const char* what)
{
    if (WouldBlock(code))
        return false;
    // The connection is gone: it goes, so that the others are still served.
    FreeConnection(connection);
    ThrowTcp(__LINE__, code, what);
}

// Gathers the hello over as many calls as it takes, asking only for the bytes still missing, and
// hands it to AcceptHello once it is whole. A result of 0 means the peer closed the connection.
void CTcpServer::ReadHello(int index)
{
    SConnection& connection = m_Connections[static_cast<std::size_t>(index)];
    const ssize_t read =
        ::recv(connection.m_Socket, connection.m_Hello.data() + connection.m_HelloRead, HELLO_BYTES - connection.m_HelloRead, 0);
    if (read == 0)
    {
        FreeConnection(connection);
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Socket " << index << " lost during read. Disconnecting." << std::endl;
        return;
    }
    if (read < 0)
    {
        if (WouldBlock(errno))
            return;
        // A peer that resets its connection before it introduced itself is
        // only that peer's failure: the connection goes, the server stays.
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Error " << errno << " reading id of socket " << index
                                         << ". Disconnecting." << std::endl;
        FreeConnection(connection);
        return;
    }
    connection.m_HelloRead += static_cast<std::size_t>(read);
    if (connection.m_HelloRead == HELLO_BYTES)
        AcceptHello(index);
}

// The claimed id needs a waiting ticket, the same ticket value and no live connection already
// using it. After ExpectClient(3, 77) a hello of 77, 3 is accepted; 78, 3 is refused, and the
// ticket stays for a later connection.
void CTcpServer::AcceptHello(int index)
{
    SConnection& connection = m_Connections[static_cast<std::size_t>(index)];
    const std::uint32_t ticket = ReadWord(connection.m_Hello.data());
    const std::uint32_t claimed = ReadWord(connection.m_Hello.data() + 4);
    const auto expected = std::find_if(m_Tickets.begin(), m_Tickets.end(), [&](const STicket& entry) {
        return static_cast<std::uint32_t>(entry.m_MachineId) == claimed;
    });
    // Two connections with the same id would be ambiguous, since QueueBlob and GetPiecesSent stop
    // at the first match.
    const bool taken = std::any_of(m_Connections.begin(), m_Connections.end(), [&](const SConnection& other) {
        return other.IsUsed() && other.m_MachineId >= 0 && static_cast<std::uint32_t>(other.m_MachineId) == claimed;
    });
    if (expected == m_Tickets.end() || expected->m_Ticket != ticket || taken)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Refusing id " << claimed << " for socket " << index
                                         << ": no transfer waits for it with that ticket." << std::endl;
        FreeConnection(connection);
        return;
    }
    // The ticket is used up here, so another connection for this machine needs a new ExpectClient.
    m_Tickets.erase(expected);
    connection.m_MachineId = static_cast<int>(claimed);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Receiving id " << claimed << " for socket " << index << std::endl;
}

void CTcpServer::CloseSilentConnections()
{
    const CClock::time_point now = CClock::now();
    for (std::size_t i = 0; i < m_Connections.size(); ++i)
    {
        SConnection& connection = m_Connections[i];
        // Applies only until the hello is accepted; an identified connection may stay idle. The
        // time counts from acceptance, so a hello that trickles in does not extend it.
        if (connection.IsUsed() && connection.m_MachineId < 0 && now - connection.m_AcceptedAt >= m_HelloTimeout)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "TCP: Socket " << i << " sent no id in time. Disconnecting."
                                             << std::endl;
            FreeConnection(connection);
        }
    }
}
