// The handlers of the large-file transfer and the TCP socket they share.

#include "net/largefile_handler.h"

#include "net/largefile_commands.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "platform/exception.h"
#include "platform/log.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace
{
constexpr std::size_t MAX_NAME_BYTES = 100;
// Must stay in lower case, because EndsWithExtension lowers only the characters of the name before
// comparing.
constexpr std::string_view SAVE_EXTENSION = ".kvnr";
// Progress over TCP is reported in steps of more than this share.
constexpr double REPORT_STEP = 0.01;

// Raw pointers that own nothing: the constructor adds a handler and the destructor removes it, so
// an entry lasts exactly as long as its object.
std::vector<CLargefileHandler*>& LiveHandlers()
{
    static std::vector<CLargefileHandler*> handlers;
    return handlers;
}

std::vector<std::unique_ptr<CLargefileHandler>>& Unclaimed()
{
    static std::vector<std::unique_ptr<CLargefileHandler>> handlers;
    return handlers;
}

// One instance serves the whole process. m_Users counts the handlers whose SetSession succeeded,
// and m_Keep lets the socket outlive the last of them.
struct SSharedTcp
{
    std::unique_ptr<CTcpSocket> m_Socket;
    int m_Users = 0;
    bool m_Keep = false;
};

SSharedTcp& SharedTcp()
{
    static SSharedTcp shared;
    return shared;
}

// A ticket that a peer cannot guess; never 0.
std::uint32_t MakeTicket()
{
    std::random_device source;
    std::uint32_t ticket = 0;
    // Zero is drawn again because it is the value m_Ticket holds before a ticket is set.
    while (ticket == 0)
        ticket = source();
    return ticket;
}

bool EndsWithExtension(std::string_view name)
{
    // Without this test the subtraction below would wrap for a short name and substr would throw.
    if (name.size() < SAVE_EXTENSION.size())
        return false;
    const std::string_view end = name.substr(name.size() - SAVE_EXTENSION.size());
    return std::equal(end.begin(), end.end(), SAVE_EXTENSION.begin(), [](char a, char b) {
        // The cast matters: tolower is undefined for negative values, which bytes from 0x80 up
        // become where char is signed.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}
} // namespace

// The cast also gives null when the object under the identity is of another class, so callers have
// one case to test.
CLargefileHandlerInterface* CLargefileHandlerInterface::Find()
{
    return dynamic_cast<CLargefileHandlerInterface*>(CIdRegistry::GetInstance().FindById(LISTENER_ID));
}

// The handler of type 0.

CLargefileHandler::CLargefileHandler(int targetMachine, const CID& id) : m_TargetMachine(targetMachine)
{
    // A transfer is no object of the game: sending a game to a joining
    // machine leaves the numbering of the game's objects alone.
    if (id.IsNull())
        RegisterId(CIdRegistry::GetInstance().CreateTransferId());
    else
        RegisterId(id);
    LiveHandlers().push_back(this);
}

// Leaves the list and the registry, so that neither CountHandlersOf nor FindHandler can reach a
// destroyed handler.
CLargefileHandler::~CLargefileHandler()
{
    auto& live = LiveHandlers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    UnregisterId();
}

void CLargefileHandler::SetSession(CSession& session)
{
    m_Session = &session;
}

int CLargefileHandler::GetOwnMachineId() const
{
    return m_Session ? m_Session->GetMachineId() : CIdRegistry::GetInstance().GetMachineId();
}

void CLargefileHandler::SendBlob(const CByteBuffer& blob)
{
    // Rounds up: 2,500 bytes give (2,500 + 1,023) / 1,024 = 3 chunks, of 1,024, 1,024 and 452
    // bytes. An empty blob gives 0 chunks; its start is still posted, and the handler counts as
    // complete at once.
    const std::size_t chunks = (blob.GetSize() + CHUNK_BYTES - 1) / CHUNK_BYTES;
    if (chunks > static_cast<std::size_t>(MAX_CHUNKS))
        return Fail("Large file: blob too large.", "blob of " + std::to_string(blob.GetSize()) + " bytes too large", 0);
    m_Total = static_cast<int>(chunks);
    if (m_Session)
        m_Session->Update();
    for (std::size_t at = 0, index = 0; at < blob.GetSize(); at += CHUNK_BYTES, ++index)
    {
        const std::size_t size = std::min(CHUNK_BYTES, blob.GetSize() - at);
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Appending #" << index << " size: " << size << std::endl;
        m_Chunks.push_back(blob.GetRange(at, at + size));
    }
    m_Blob = blob;
    m_Sending = true;
    PostStart(TYPE_CHUNKS, m_Total, 0, 0);
}

// Sends one chunk per call, so the caller sets the pace. Without a session the chunk stays queued;
// once posted it is gone from m_Chunks and cannot be sent again from there.
void CLargefileHandler::SendNextChunk()
{
    if (m_Chunks.empty() || !m_Session)
        return;
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Sening blob size " << m_Chunks.front().GetSize() << std::endl;
    auto command = std::make_unique<CSendChunkCommand>(m_Chunks.front(), GetId());
    const CSessionEndpoint& endpoint = m_Session->GetEndpoint();
    command->SetTargetAsynchronous(true);
    command->SetTargetAddress(endpoint.GetMachineAddress(m_TargetMachine));
    command->SetTargetPort(endpoint.GetMachinePort(m_TargetMachine));
    m_Chunks.pop_front();
    m_Session->PostCommand(std::move(command));
}

// Both types announce themselves here. The command carries GetId(), under which the two sides find
// their handlers, and the name, data and file size set so far, so those setters must run before
// SendBlob.
void CLargefileHandler::PostStart(int type, int size, std::uint16_t port, std::uint32_t key)
{
    if (!m_Session)
        return;
    auto command = std::make_unique<CStartFileTransfer>(size, GetId(), m_Data, m_Name, type, port, key, m_FileSize);
    const CSessionEndpoint& endpoint = m_Session->GetEndpoint();
    command->SetTargetAsynchronous(true);
    command->SetTargetAddress(endpoint.GetMachineAddress(m_TargetMachine));
    command->SetTargetPort(endpoint.GetMachinePort(m_TargetMachine));
    m_Session->PostCommand(std::move(command));
}

void CLargefileHandler::PostProgress(double fraction, bool done)
{
    if (m_Session)
        m_Session->PostCommand(std::make_unique<CChunkReceivedCommand>(GetOwnMachineId(), fraction, done));
}

void CLargefileHandler::ReceiveChunk(const CByteBuffer& chunk)
{
    // MarkComplete brings about the same state, so chunks still on their way after a declined
    // transfer are not appended either.
    if (IsComplete())
        return;
    m_Blob.Append(chunk.GetData(), chunk.GetSize());
    ++m_Received;
    if (!m_Chunks.empty())
        SendNextChunk();
    // With 3 chunks in total, the second one reports 2 / 3. The done flag stays false even for the
    // last chunk; AnnounceDone posts the report that sets it.
    PostProgress(m_Total < 1 ? 0.0 : static_cast<double>(m_Received) / m_Total, false);
}

// Reports a full share whatever the handler has counted, and does not change the handler:
// MarkComplete is a separate call. Without a session nothing is posted.
void CLargefileHandler::AnnounceDone(const CLargefileHandler& handler)
{
    if (CSession* session = handler.GetSession())
        session->PostCommand(std::make_unique<CChunkReceivedCommand>(session->GetMachineId(), 1.0, true));
}

void CLargefileHandler::StoreError(const std::string& text, int code)
{
    if (text != m_ErrorText)
        m_ErrorUnread = false;
    m_ErrorText = text;
    m_ErrorCode = code;
    m_Ok = false;
}

// Only records and logs the failure. It neither throws nor tells the other machine, so callers
// have to look at IsOk afterwards.
void CLargefileHandler::Fail(const std::string& logLine, const std::string& text, int code)
{
    StoreError(text, code);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << logLine << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << text << std::endl;
}

// Goes by the type part of the identity, which is the run-time base plus the number of the machine
// that made it. Handlers of both transfer types count, including those kept unclaimed.
int CLargefileHandler::CountHandlersOf(int machineId)
{
    const std::uint32_t type = CID::RUN_TIME_TYPE_BASE + static_cast<std::uint32_t>(machineId);
    return static_cast<int>(std::count_if(LiveHandlers().begin(), LiveHandlers().end(),
                                          [type](const CLargefileHandler* h) { return h->GetId().GetType() == type; }));
}

CLargefileHandler* CLargefileHandler::FindHandler(const CID& id)
{
    return dynamic_cast<CLargefileHandler*>(CIdRegistry::GetInstance().FindById(id));
}

void CLargefileHandler::KeepUnclaimed(std::unique_ptr<CLargefileHandler> handler)
{
    if (handler)
        Unclaimed().push_back(std::move(handler));
}

const std::vector<std::unique_ptr<CLargefileHandler>>& CLargefileHandler::GetUnclaimed()
{
    return Unclaimed();
}

// Passes ownership to the caller, or answers null when the identity is not kept. The pointer is
// moved out before the erase, which would otherwise destroy the handler.
std::unique_ptr<CLargefileHandler> CLargefileHandler::TakeUnclaimed(const CID& id)
{
    auto& kept = Unclaimed();
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& h) { return h->GetId() == id; });
    if (found == kept.end())
        return nullptr;
    std::unique_ptr<CLargefileHandler> taken = std::move(*found);
    kept.erase(found);
    return taken;
}

void CLargefileHandler::ClearUnclaimed()
{
    // The handlers are destroyed from a local vector, so the shared list is already empty while
    // their destructors run.
    auto kept = std::move(Unclaimed());
    Unclaimed().clear();
    kept.clear();
}

// The handler of type 1.

CTcpLargefileHandler::CTcpLargefileHandler(int targetMachine, const CID& id) : CLargefileHandler(targetMachine, id)
{
}

// A handler that never got the socket was never counted, so it must not lower the count. With two
// users, the first to go leaves the socket open for the other; the second deletes it unless m_Keep
// is set.
CTcpLargefileHandler::~CTcpLargefileHandler()
{
    SSharedTcp& shared = SharedTcp();
    if (!m_UsesSocket || !shared.m_Socket)
        return;
    shared.m_Socket->CloseConnection(m_TargetMachine);
    shared.m_Users = std::max(0, shared.m_Users - 1);
    if (shared.m_Users == 0 && !shared.m_Keep)
        shared.m_Socket.reset();
}

// Must come before SetSession on a receiving machine, since OpenSharedSocket builds the client
// from these two values.
void CTcpLargefileHandler::SetConnection(std::uint16_t port, std::uint32_t ticket)
{
    m_ServerPort = port;
    m_Ticket = ticket;
}

// Joins the existing socket or opens one. On failure the handler is left uncounted with its error
// stored, and the exception goes no further. Each successful call adds a user while the destructor
// removes one, so call it once per handler.
void CTcpLargefileHandler::SetSession(CSession& session)
{
    CLargefileHandler::SetSession(session);
    SSharedTcp& shared = SharedTcp();
    // A client closed by an earlier failure cannot carry a new transfer.
    const auto* client = dynamic_cast<const CTcpClient*>(shared.m_Socket.get());
    if (!shared.m_Socket || (client && !client->IsOpen() && !session.HasAuthority()))
    {
        try
        {
            OpenSharedSocket(session);
        }
        catch (const CTcpException& e)
        {
            Fail("Large file: Server connection error.", e.GetDescription(), e.GetErrorCode());
            return;
        }
    }
    m_UsesSocket = true;
    ++shared.m_Users;
}

void CTcpLargefileHandler::OpenSharedSocket(CSession& session)
{
    std::unique_ptr<CTcpSocket> made;
    if (session.HasAuthority())
        made = std::make_unique<CTcpServer>(session.GetEndpoint().GetBindAddress(),
                                            SNetworkSettings::Get().m_LargeFileTcpPort);
    else
    {
        const auto own = static_cast<std::uint32_t>(session.GetMachineId());
        made = std::make_unique<CTcpClient>(session.GetEndpoint().GetLocalAddress(), m_ServerPort, own, m_Ticket);
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Large file: Creating client with id " << own << std::endl;
    }
    // Opened before it is shared: if Open throws, the new socket is destroyed here and the shared
    // one stays as it was.
    made->Open();
    SharedTcp().m_Socket = std::move(made);
}

void CTcpLargefileHandler::SendBlob(const CByteBuffer& blob)
{
    if (!m_Session || !m_Session->HasAuthority())
        return Fail("Large file: Tcp error error.", "only the host sends over TCP", 0);
    if (blob.GetSize() > CTcpSocket::MAX_BLOB_BYTES)
        return Fail("Large file: Tcp error error.", "blob of " + std::to_string(blob.GetSize()) + " bytes too large", 0);
    m_Total = static_cast<int>(blob.GetSize());
    auto* server = dynamic_cast<CTcpServer*>(GetSharedSocket());
    if (server)
    {
        m_Ticket = MakeTicket();
        m_ServerPort = server->GetPort();
        // The server learns the ticket before PostStart sends it out, so a client that connects
        // quickly is already expected.
        server->ExpectClient(m_TargetMachine, m_Ticket);
        CByteBuffer copy = blob;
        // When the server does not accept the blob yet, the copy waits in m_PendingSends, and
        // UpdateTransfer offers it again on each call. An empty blob is never queued; the start
        // command with total 0 is all that is sent.
        if (!copy.IsEmpty() && !server->QueueBlob(copy, m_TargetMachine))
        {
            const CSessionEndpoint& endpoint = m_Session->GetEndpoint();
            m_PendingSends.push_back(
                {endpoint.GetMachineAddress(m_TargetMachine), endpoint.GetMachinePort(m_TargetMachine), std::move(copy)});
        }
    }
    PostStart(TYPE_TCP, m_Total, m_ServerPort, m_Ticket);
}

// Call this after SetSession: without a shared client only the total is stored, and the client is
// not told what length to expect.
void CTcpLargefileHandler::SetTotal(int total)
{
    CLargefileHandler::SetTotal(total);
    if (auto* client = dynamic_cast<CTcpClient*>(GetSharedSocket()); client && total > 0)
        client->ExpectBlob(static_cast<std::size_t>(total));
}

const CByteBuffer* CTcpLargefileHandler::GetBlob() const
{
    static const CByteBuffer empty;
    if (m_ReceivedBlob)
        return &*m_ReceivedBlob;
    // A transfer of 0 bytes never gets a blob from the socket, so an empty one stands in to tell
    // it from an unfinished transfer.
    return IsComplete() && m_Total == 0 ? &empty : nullptr;
}

std::optional<CByteBuffer> CTcpLargefileHandler::TakeReceivedBlob()
{
    std::optional<CByteBuffer> taken = std::move(m_ReceivedBlob);
    // A moved-from optional still holds a value, so without the reset GetBlob would go on
    // answering the emptied buffer.
    m_ReceivedBlob.reset();
    return taken;
}

void CTcpLargefileHandler::UpdateTransfer()
{
    CTcpSocket* socket = GetSharedSocket();
    if (!socket)
        return;
    try
    {
        socket->Update();
    }
    catch (const CTcpException& e)
    {
        // A failure does not end the update: bytes that arrived before it are still counted and
        // reported below.
        Fail("Large file: Tcp error error.", e.GetDescription(), e.GetErrorCode());
    }
    RetryPendingSends();
    if (m_Session && m_Session->HasAuthority())
        return;
    ReportReceived();
}

// Relies on UpdateTransfer having checked that the socket exists. Entries that are refused again
// keep their place for the next call.
void CTcpLargefileHandler::RetryPendingSends()
{
    CTcpSocket* socket = GetSharedSocket();
    for (auto pending = m_PendingSends.begin(); pending != m_PendingSends.end();)
    {
        if (socket->QueueBlob(pending->m_Blob, m_TargetMachine))
            pending = m_PendingSends.erase(pending);
        else
            ++pending;
    }
}

void CTcpLargefileHandler::ReportReceived()
{
    CTcpSocket* socket = GetSharedSocket();
    // Capped at the total because IsComplete tests for equality, which a larger count would never
    // meet.
    const int received = static_cast<int>(std::min<std::size_t>(socket->GetReceivedSize(), m_Total));
    if (received != m_Received && !IsComplete())
    {
        SetReceived(received);
        const double fraction = m_Total < 1 ? 0.0 : static_cast<double>(received) / m_Total;
        const double reported = m_Total < 1 ? 0.0 : static_cast<double>(m_LastReported) / m_Total;
        // Of 1,000,000 bytes, 12,000 are reported (0.012), 20,000 are not (0.008 more), and 23,000
        // are (0.011 more). Completion is reported however small the last step is.
        if (fraction - reported > REPORT_STEP || IsComplete())
        {
            PostProgress(fraction, IsComplete());
            // Moves only when a report was posted, so that small steps add up until they pass the
            // threshold.
            m_LastReported = received;
        }
    }
    // Stands outside the block above so that it runs again on later updates, when the count no
    // longer changes, until the socket hands over the blob.
    if (IsComplete() && !m_ReceivedBlob && m_Total > 0)
        if (std::optional<CByteBuffer> blob = socket->TakeReceivedBlob())
            m_ReceivedBlob = std::move(blob);
}

CTcpSocket* CTcpLargefileHandler::GetSharedSocket()
{
    return SharedTcp().m_Socket.get();
}

int CTcpLargefileHandler::GetUserCount()
{
    return SharedTcp().m_Users;
}

void CTcpLargefileHandler::SetKeepSocket(bool keep)
{
    SharedTcp().m_Keep = keep;
}

// Ignores m_Keep, so this is the way to drop a kept socket after its last user has gone. Clearing
// the flag alone deletes nothing.
void CTcpLargefileHandler::ReleaseSocketIfUnused()
{
    SSharedTcp& shared = SharedTcp();
    if (shared.m_Users == 0)
        shared.m_Socket.reset();
}

bool IsValidTransferName(std::string_view name)
{
    if (name.empty() || name.size() > MAX_NAME_BYTES || name.front() == '.')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // As a signed char, a byte from 0x80 up would be negative and wrongly count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F || byte == 0xA7 || byte == 0xA3;
    });
}

// Joins the parts unchecked, so a name from a peer must pass IsValidTransferName first. "Game"
// with mod "x" gives "mod/x/save games/Game.kvnr", while "Game.KVNR" without a mod keeps its own
// ending.
std::string ReceivedSavePath(std::string_view name, std::string_view modName)
{
    std::string path = modName.empty() ? std::string() : "mod/" + std::string(modName) + "/";
    path += "save games/";
    path += name;
    if (!EndsWithExtension(name))
        path += SAVE_EXTENSION;
    return path;
}
