// The commands of the large-file transfer.

#include "net/largefile_commands.h"

#include "net/largefile_handler.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <cmath>
#include <utility>

namespace
{
bool IsSendersNewIdentity(const CID& id, int sender)
{
    if (sender <= 0 || id.GetType() != CID::RUN_TIME_TYPE_BASE + static_cast<std::uint32_t>(sender))
        return false;
    return CIdRegistry::GetInstance().FindById(id) == nullptr;
}

// The session a received command belongs to: the listener's, else the one
// named by the command's source.
CSession* FindSessionFor(const CCommand& command, CLargefileHandlerInterface* listener)
{
    if (listener)
        if (CSession* session = listener->GetSession())
            return session;
    return CSession::FindSession(command.GetSourceName());
}
} // namespace

// starttransfer

CStartFileTransfer::CStartFileTransfer(int size, const CID& handler, int data, std::string name, int type,
                                       std::uint16_t port, std::uint32_t key, int fileSize)
    : m_Size(size), m_Handler(handler), m_Data(data), m_Name(std::move(name)), m_TransferType(type), m_Port(port),
      m_Key(key), m_FileSize(fileSize)
{
}

void CStartFileTransfer::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_size, m_Size);
    writer.WriteMemberName(TOKEN_handler);
    writer.WriteId(m_Handler);
    writer.WriteInt(TOKEN_data, m_Data);
    writer.WriteStringMember(TOKEN_name, m_Name);
    writer.WriteInt(TOKEN_type, m_TransferType);
    writer.WriteInt(TOKEN_port, m_Port);
    writer.WriteUnsigned(TOKEN_key, m_Key);
    if (m_FileSize >= 0)
        writer.WriteInt(TOKEN_file_size, m_FileSize);
}

bool CStartFileTransfer::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_size: reader.ReadInt(m_Size); return true;
    case TOKEN_handler: reader.ReadId(m_Handler); return true;
    case TOKEN_data: reader.ReadInt(m_Data); return true;
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_type: reader.ReadInt(m_TransferType); return true;
    case TOKEN_port: reader.ReadUShort(m_Port); return true;
    case TOKEN_key: reader.ReadUnsigned(m_Key); return true;
    case TOKEN_file_size: reader.ReadInt(m_FileSize); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CStartFileTransfer::IsValid() const
{
    if (m_Size < 0 || !IsValidTransferName(m_Name) || !IsSendersNewIdentity(m_Handler, GetSender()))
        return false;
    if (CLargefileHandler::CountHandlersOf(GetSender()) >= CLargefileHandler::MAX_HANDLERS_PER_SENDER)
        return false;
    switch (m_TransferType)
    {
    case CLargefileHandler::TYPE_CHUNKS: return m_Size <= CLargefileHandler::MAX_CHUNKS;
    case CLargefileHandler::TYPE_TCP:
        return IsSentByHost() && static_cast<std::size_t>(m_Size) <= CTcpSocket::MAX_BLOB_BYTES;
    default: return false;
    }
}

void CStartFileTransfer::Execute()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "CStartFileTransfer Name: " << m_Name << " size: " << m_Size << std::endl;
    CLargefileHandlerInterface* listener = CLargefileHandlerInterface::Find();
    std::unique_ptr<CLargefileHandler> handler;
    if (m_TransferType == CLargefileHandler::TYPE_TCP)
    {
        auto tcp = std::make_unique<CTcpLargefileHandler>(GetSender(), m_Handler);
        tcp->SetConnection(m_Port, m_Key);
        handler = std::move(tcp);
    }
    else
        handler = std::make_unique<CLargefileHandler>(GetSender(), m_Handler);
    if (CSession* session = FindSessionFor(*this, listener))
        handler->SetSession(*session);
    handler->SetTransferName(m_Name);
    handler->SetData(m_Data);
    handler->SetFileSize(m_FileSize);
    handler->SetTotal(m_Size);
    if (listener)
        listener->OnTransferStarted(std::move(handler));
    else
        CLargefileHandler::KeepUnclaimed(std::move(handler));
}

// sendchunk

CSendChunkCommand::CSendChunkCommand(const CByteBuffer& chunk, const CID& handler) : m_Chunk(chunk), m_Handler(handler)
{
}

void CSendChunkCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteByteBuffer(TOKEN_data, m_Chunk);
    writer.WriteMemberName(TOKEN_handler);
    writer.WriteId(m_Handler);
}

bool CSendChunkCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_data:
        m_Chunk.Clear();
        reader.ReadByteBuffer(m_Chunk);
        return true;
    case TOKEN_handler: reader.ReadId(m_Handler); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CSendChunkCommand::IsValid() const
{
    if (m_Chunk.IsEmpty() || m_Chunk.GetSize() > CLargefileHandler::CHUNK_BYTES)
        return false;
    if (GetSender() <= 0 || m_Handler.GetType() != CID::RUN_TIME_TYPE_BASE + static_cast<std::uint32_t>(GetSender()))
        return false;
    const CLargefileHandler* handler = CLargefileHandler::FindHandler(m_Handler);
    return handler != nullptr && handler->GetTransferType() == CLargefileHandler::TYPE_CHUNKS;
}

void CSendChunkCommand::Execute()
{
    if (CLargefileHandler* handler = CLargefileHandler::FindHandler(m_Handler))
        if (handler->GetTransferType() == CLargefileHandler::TYPE_CHUNKS)
            handler->ReceiveChunk(m_Chunk);
}

// chunkreceived

CChunkReceivedCommand::CChunkReceivedCommand(int user, double fraction, bool done)
    : m_User(user), m_Up(static_cast<int>(std::floor((fraction + 0.0005) * FULL))), m_Done(done)
{
}

void CChunkReceivedCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    writer.WriteInt(TOKEN_user, m_User);
    writer.WriteInt(TOKEN_up, m_Up);
    writer.WriteBool(TOKEN_announcedone, m_Done);
}

bool CChunkReceivedCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_user: reader.ReadInt(m_User); return true;
    case TOKEN_up: reader.ReadInt(m_Up); return true;
    case TOKEN_announcedone: reader.ReadBool(m_Done); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChunkReceivedCommand::IsValid() const
{
    return m_User != -1 && m_User == GetSender() && m_Up >= 0 && m_Up <= FULL;
}

void CChunkReceivedCommand::Execute()
{
    if (CLargefileHandlerInterface* listener = CLargefileHandlerInterface::Find())
        listener->OnProgress(m_User, static_cast<float>(m_Up) / FULL, m_Done);
}
