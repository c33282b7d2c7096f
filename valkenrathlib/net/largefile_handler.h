#pragma once
// The large-file transfer: one large blob (in practice a compressed saved
// game) goes from one machine of a session to one other, and every machine
// hears how far the receiver has come. A handler exists under one identity
// on the sending and on the receiving machine, so that the transfer's
// commands (largefile_commands.h) find it. Type 0 cuts the blob into chunks
// of 1,024 bytes, each a targeted command through the session; type 1 sends
// the whole blob over the TCP layer from the host, which runs the server, to
// a client.
//
// The listener, registered under the identity {26, 27}, is told when a
// transfer starts (and takes over the receiving handler) and how far each
// receiver is. Without one (a headless machine) a receiving handler is kept
// among the unclaimed handlers and the transfer runs all the same.

#include "net/tcp_socket.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"
#include "vfs/byte_buffer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSession;
class CLargefileHandler;

class CLargefileHandlerInterface : public CReferenceObject
{
public:
    static constexpr CID LISTENER_ID{26, 27};

    // The receiver of the machine has this share (0 to 1) of its blob.
    virtual void OnProgress(int machineId, float fraction, bool done) = 0;
    // A transfer to this machine started; the listener owns its handler.
    virtual void OnTransferStarted(std::unique_ptr<CLargefileHandler> handler) = 0;
    virtual CSession* GetSession() = 0;

    // The listener registered under {26, 27}, or null.
    static CLargefileHandlerInterface* Find();
};

class CLargefileHandler : public CReferenceObject
{
public:
    enum ETransferType : int
    {
        TYPE_CHUNKS = 0,
        TYPE_TCP = 1,
    };
    static constexpr std::size_t CHUNK_BYTES = 1024;
    // The chunks of the largest blob a transfer carries.
    static constexpr int MAX_CHUNKS = 48829;
    // Live handlers that one sending machine may have on a receiver.
    static constexpr int MAX_HANDLERS_PER_SENDER = 4;

    // The machine on the other side; a null identity takes a new run-time one.
    CLargefileHandler(int targetMachine, const CID& id);
    ~CLargefileHandler() override;

    virtual int GetTransferType() const { return TYPE_CHUNKS; }
    virtual void SetSession(CSession& session);
    // Starts sending the blob: prepares it and posts the start command.
    virtual void SendBlob(const CByteBuffer& blob);
    // Posts the oldest chunk still to send.
    virtual void SendNextChunk();
    bool IsComplete() const { return m_Received == m_Total; }
    // Counts the whole blob as done: a receiver that will not take it (its
    // machine holds the file already), or a sender whose receiver said so.
    void MarkComplete() { m_Received = m_Total; }
    // Type 0: the blob sent or received; type 1: the received blob, null
    // until it is complete.
    virtual const CByteBuffer* GetBlob() const { return &m_Blob; }
    // One frame of a type-1 transfer; nothing for type 0.
    virtual void UpdateTransfer() {}
    // Posts the handler's machine's report that its transfer is done.
    static void AnnounceDone(const CLargefileHandler& handler);

    // A received chunk: appended, counted, reported (type 0). Chunks after
    // completion are dropped.
    void ReceiveChunk(const CByteBuffer& chunk);
    virtual void SetTotal(int total) { m_Total = total; }

    int GetTotal() const { return m_Total; }
    int GetReceived() const { return m_Received; }
    int GetTargetMachine() const { return m_TargetMachine; }
    const std::string& GetTransferName() const { return m_Name; }
    void SetTransferName(const std::string& name) { m_Name = name; }
    int GetData() const { return m_Data; }
    void SetData(int data) { m_Data = data; }
    // The length of the file the blob was made from; -1 when not told.
    int GetFileSize() const { return m_FileSize; }
    void SetFileSize(int size) { m_FileSize = size; }
    std::size_t GetChunksToSend() const { return m_Chunks.size(); }
    bool IsSending() const { return m_Sending; }
    bool IsOk() const { return m_Ok; }
    const std::string& GetErrorText() const { return m_ErrorText; }
    int GetErrorCode() const { return m_ErrorCode; }
    bool IsErrorUnread() const { return m_ErrorUnread; }
    void MarkErrorRead() { m_ErrorUnread = false; }
    CSession* GetSession() const { return m_Session; }

    // The live handlers of this machine whose identity the machine made.
    static int CountHandlersOf(int machineId);
    // A handler found by identity, of this family only.
    static CLargefileHandler* FindHandler(const CID& id);

    // Receiving handlers that no listener took, for the owner of a headless
    // machine to drive and take.
    static void KeepUnclaimed(std::unique_ptr<CLargefileHandler> handler);
    static const std::vector<std::unique_ptr<CLargefileHandler>>& GetUnclaimed();
    static std::unique_ptr<CLargefileHandler> TakeUnclaimed(const CID& id);
    static void ClearUnclaimed();

protected:
    // Stores a caught TCP failure and clears ok.
    void StoreError(const std::string& text, int code);
    void Fail(const std::string& logLine, const std::string& text, int code);
    // Posts a targeted start command carrying this handler's transfer.
    void PostStart(int type, int size, std::uint16_t port, std::uint32_t key);
    void PostProgress(double fraction, bool done);
    int GetOwnMachineId() const;
    void SetReceived(int received) { m_Received = received; }

    std::deque<CByteBuffer> m_Chunks;
    CByteBuffer m_Blob;
    int m_Total = 0;
    int m_Received = 0;
    bool m_Sending = false;
    CSession* m_Session = nullptr;
    int m_TargetMachine;
    std::string m_Name;
    int m_Data = -1;
    int m_FileSize = -1;
    bool m_Ok = true;
    std::string m_ErrorText = "undefined error";
    int m_ErrorCode = 0;
    bool m_ErrorUnread = true;
};

class CTcpLargefileHandler : public CLargefileHandler
{
public:
    CTcpLargefileHandler(int targetMachine, const CID& id);
    // Closes the connection of the target machine; the last user of the
    // shared socket deletes it unless it is kept.
    ~CTcpLargefileHandler() override;

    int GetTransferType() const override { return TYPE_TCP; }
    // The host makes and opens the shared server, another machine the shared
    // client (with the port and ticket of the transfer's start command).
    void SetSession(CSession& session) override;
    // The host only: queues the blob for the target's connection (or keeps it
    // until the target introduced itself) and posts the start command.
    void SendBlob(const CByteBuffer& blob) override;
    void SendNextChunk() override {}
    const CByteBuffer* GetBlob() const override;
    void UpdateTransfer() override;
    // Also tells the shared client which length to accept.
    void SetTotal(int total) override;

    // The server's port and the target's ticket, which the start command carries.
    void SetConnection(std::uint16_t port, std::uint32_t ticket);
    std::uint16_t GetServerPort() const { return m_ServerPort; }
    std::uint32_t GetTicket() const { return m_Ticket; }
    std::optional<CByteBuffer> TakeReceivedBlob();
    std::size_t GetPendingSends() const { return m_PendingSends.size(); }

    // The socket all type-1 handlers of the process share, or null.
    static CTcpSocket* GetSharedSocket();
    static int GetUserCount();
    // While kept, the shared socket stays when its last user goes.
    static void SetKeepSocket(bool keep);
    // Deletes the shared socket when no handler uses it.
    static void ReleaseSocketIfUnused();

private:
    struct SPendingSend
    {
        std::uint32_t m_Address;
        std::uint16_t m_Port;
        CByteBuffer m_Blob;
    };

    void OpenSharedSocket(CSession& session);
    void RetryPendingSends();
    void ReportReceived();

    std::vector<SPendingSend> m_PendingSends;
    int m_LastReported = 0;
    std::optional<CByteBuffer> m_ReceivedBlob;
    std::uint16_t m_ServerPort = CTcpSocket::DEFAULT_PORT;
    std::uint32_t m_Ticket = 0;
    bool m_UsesSocket = false;
};

// Whether a name a peer sent may name the received file: one path component
// of 1 to 100 bytes without "/", "\" or ":", not starting with ".", without
// control or escape bytes.
bool IsValidTransferName(std::string_view name);
// Where a received save of the name is stored: "save games/" + name, or
// "mod/<mod>/save games/" + name with a mod, with ".kvnr" appended unless the
// name ends with it in any case.
std::string ReceivedSavePath(std::string_view name, std::string_view modName = {});
