// Encoding and decoding of control messages, command packets, the kept-command
// list and the version record.

#include "net/net_message.h"

#include "files/version.h"
#include "persistence/binary_lexer.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "vfs/memory_stream.h"

namespace
{
constexpr std::size_t COMMAND_PACKET_RESERVE = 256;

void AppendLittleEndian(CByteBuffer& buffer, std::uint32_t value)
{
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                   static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    buffer.Append(bytes, sizeof(bytes));
}

std::uint32_t ReadLittleEndian(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A binary writer over the buffer, made in place with its stream; neither
// owns the buffer.
class CBufferWriter
{
public:
    explicit CBufferWriter(CByteBuffer& buffer)
        : m_Stream(&buffer, CStream::TYPE_BINARY, false, true), m_Writer(&m_Stream, false)
    {
    }
    CBufferWriter(const CBufferWriter&) = delete;
    CBufferWriter& operator=(const CBufferWriter&) = delete;
    CWriter& Get() { return m_Writer; }

private:
    CMemoryStream m_Stream;
    CWriter m_Writer;
};

// A reader over a copy of the bytes in the binary form, made in place with
// its stream and lexer: command packets are read many times an hour, and no
// reading outlives its function.
class CBytesReader
{
public:
    CBytesReader(const std::uint8_t* bytes, std::size_t size, const std::string& name)
        : m_Bytes(bytes, size), m_Stream(&m_Bytes, CStream::TYPE_BINARY, false), m_Lexer(&m_Stream, false),
          m_Reader(name, &m_Lexer, false)
    {
    }
    // Over the caller's buffer itself, which must outlive the reader and is
    // only read.
    CBytesReader(CByteBuffer& bytes, const std::string& name)
        : m_Stream(&bytes, CStream::TYPE_BINARY, false), m_Lexer(&m_Stream, false), m_Reader(name, &m_Lexer, false)
    {
    }
    CBytesReader(const CBytesReader&) = delete;
    CBytesReader& operator=(const CBytesReader&) = delete;
    CReader& Get() { return m_Reader; }

private:
    CByteBuffer m_Bytes;
    CMemoryStream m_Stream;
    CBinaryLexer m_Lexer;
    CReader m_Reader;
};
// Whether the block just read ended at its closing brace rather than at the
// end of the input.
bool IsClosedByBrace(const CReader& reader)
{
    return reader.GetLexer().GetTokenType() == TOKEN_CLOSE_BRACE;
}

std::unique_ptr<CCommand> ReadPacketCommand(CReader& reader)
{
    if (!reader.NextMember())
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Empty command packet dropped" << std::endl;
        return nullptr;
    }
    std::unique_ptr<CCommand> command = CreateCommand(reader, reader.GetKey());
    if (!command)
        return nullptr;
    // The block must close with its own brace, not with the end of the bytes,
    // and nothing may follow it.
    const bool read = reader.ReadBlock(*command) && IsClosedByBrace(reader);
    if (!read || reader.Peek() != TOKEN_END_OF_INPUT || reader.GetLexer().HasFailed())
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Malformed command packet of type " << command->GetType() << " dropped"
                                         << std::endl;
        return nullptr;
    }
    return command;
}
} // namespace

CByteBuffer EncodeControlMessage(std::uint32_t type, std::int32_t value, const CByteBuffer& payload)
{
    CByteBuffer message(CONTROL_HEADER_SIZE + payload.GetSize());
    AppendLittleEndian(message, type);
    AppendLittleEndian(message, static_cast<std::uint32_t>(value));
    message.Append(payload.GetData(), payload.GetSize());
    return message;
}

bool DecodeControlMessage(const std::uint8_t* bytes, std::size_t size, SControlMessage& message)
{
    if (bytes == nullptr || size < CONTROL_HEADER_SIZE)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Control message of " << size << " bytes dropped" << std::endl;
        return false;
    }
    message.m_Type = ReadLittleEndian(bytes);
    message.m_Value = static_cast<std::int32_t>(ReadLittleEndian(bytes + 4));
    message.m_Payload = CByteBuffer(bytes + CONTROL_HEADER_SIZE, size - CONTROL_HEADER_SIZE);
    return true;
}

CByteBuffer WriteCommandPacket(const CCommand& command)
{
    // Most commands fit, so that the packet grows no more than once.
    CByteBuffer packet(COMMAND_PACKET_RESERVE);
    CBufferWriter writer(packet);
    writer.Get().WriteObjectMember(command.GetType(), command);
    writer.Get().Close();
    return packet;
}

std::unique_ptr<CCommand> ReadCommandPacket(const std::uint8_t* bytes, std::size_t size, const std::string& sourceName)
{
    CBytesReader bytesReader(bytes, size, sourceName);
    return ReadPacketCommand(bytesReader.Get());
}

std::unique_ptr<CCommand> ReadCommandPacket(CByteBuffer& packet, const std::string& sourceName)
{
    CBytesReader bytesReader(packet, sourceName);
    return ReadPacketCommand(bytesReader.Get());
}

CByteBuffer WriteKeptCommandList(const CCommandList& commands)
{
    CByteBuffer payload;
    if (commands.empty())
        return payload;
    CBufferWriter writer(payload);
    writer.Get().WriteMemberName(TOKEN_commandlist);
    writer.Get().BeginBlock();
    WriteCommandList(writer.Get(), commands);
    writer.Get().EndBlock();
    writer.Get().Close();
    return payload;
}

bool ReadKeptCommandList(const CByteBuffer& payload, const std::string& sourceName, CCommandList& commands)
{
    // The empty list travels as no bytes at all.
    if (payload.IsEmpty())
        return true;
    CBytesReader bytesReader(payload.GetData(), payload.GetSize(), sourceName);
    CReader* reader = &bytesReader.Get();
    if (!reader->NextMember() || reader->GetKey() != TOKEN_commandlist || !reader->IsValueBlock())
        return false;
    CCommandList read;
    CCommandFactory factory;
    ReadCommandList(*reader, read, factory);
    if (!IsClosedByBrace(*reader) || reader->GetLexer().HasFailed())
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Malformed game state dropped" << std::endl;
        return false;
    }
    for (auto& command : read)
        commands.push_back(std::move(command));
    return true;
}

CByteBuffer MakeGameStateMessage(const CCommandList& commands)
{
    return EncodeControlMessage(MESSAGE_GAME_STATE, 0, WriteKeptCommandList(commands));
}

CByteBuffer WriteVersionRecord(const CVersion& version)
{
    CByteBuffer payload;
    CBufferWriter writer(payload);
    writer.Get().WriteObjectMember(TOKEN_version, version);
    writer.Get().Close();
    return payload;
}

bool ReadVersionRecord(const CByteBuffer& payload, CVersion& version)
{
    CBytesReader bytesReader(payload.GetData(), payload.GetSize(), CReader::UNNAMED_SESSION);
    CReader* reader = &bytesReader.Get();
    if (!reader->NextMember() || reader->GetKey() != TOKEN_version)
        return false;
    return reader->ReadBlock(version) && !reader->GetLexer().HasFailed();
}

CByteBuffer WriteStringPayload(const std::string& text)
{
    CByteBuffer payload;
    CBufferWriter writer(payload);
    writer.Get().WriteString(text);
    writer.Get().Close();
    return payload;
}

bool ReadStringPayload(const CByteBuffer& payload, std::string& text)
{
    CBytesReader bytesReader(payload.GetData(), payload.GetSize(), CReader::UNNAMED_SESSION);
    CReader* reader = &bytesReader.Get();
    if (!reader->Take())
        return false;
    // A name may read as a keyword or a number: any single value will do.
    const int type = reader->GetLexer().GetTokenType();
    if (type == TOKEN_OPEN_BRACE || type == TOKEN_CLOSE_BRACE || type == TOKEN_EQUALS || type == TOKEN_END_OF_INPUT)
        return false;
    text.assign(reader->GetLexer().GetTokenText());
    return reader->Peek() == TOKEN_END_OF_INPUT && !reader->GetLexer().HasFailed();
}
