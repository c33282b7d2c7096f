// The writer. Output is gathered in memory and handed to the sink in large
// pieces for files, and at the end of every operation for a caller's stream.

#include "persistence/writer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>

#include "maths/fixed_point.h"
#include "persistence/id.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/token.h"
#include "persistence/write_file_stream.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/stream.h"

namespace
{
// A file writer hands its output to the file in pieces of about this size.
constexpr size_t FLUSH_SIZE = 1 << 16;
// The most a string token of the binary form holds.
constexpr size_t MAX_BINARY_STRING = 0xFFFF;
constexpr size_t BASE64_PIECE = 254;

// Characters that end a bare word when the text lexer reads it back.
bool EndsWord(unsigned char c)
{
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return true;
    switch (c)
    {
    case '!':
    case '"':
    case '#':
    case '(':
    case ')':
    case ',':
    case ';':
    case '=':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

bool IsBareWord(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (EndsWord(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The text of a CFixedPoint64 raw value: the whole part, ".", five decimals.
void FormatFixedPoint64(std::int64_t raw, std::string& out)
{
    std::uint64_t magnitude = static_cast<std::uint64_t>(raw);
    if (raw < 0)
    {
        out += '-';
        magnitude = 0 - magnitude;
    }
    char text[48];
    auto result = std::to_chars(text, text + sizeof text, magnitude >> CFixedPoint64::FRACTION_BITS);
    out.append(text, result.ptr);
    const std::uint64_t fraction = magnitude & static_cast<std::uint64_t>(CFixedPoint64::ONE - 1);
    const int length =
        std::snprintf(text, sizeof text, "%.5f", static_cast<double>(fraction) / static_cast<double>(CFixedPoint64::ONE));
    // "0.xxxxx": the digits after the point.
    out += '.';
    if (length > 2)
        out.append(text + 2, static_cast<size_t>(length - 2));
}

// CToken::SetFixedPoint's text: the whole part, ".", three decimals; a value
// between -1 and 0 keeps its minus sign.
void FormatFixedPoint(std::int32_t raw, std::string& out)
{
    const std::int32_t whole = raw / 1000;
    std::int32_t rest = raw - whole * 1000;
    if (rest < 0)
    {
        if (whole == 0)
            out += '-';
        rest = -rest;
    }
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, whole);
    out.append(text, result.ptr);
    out += '.';
    out += static_cast<char>('0' + rest / 100);
    out += static_cast<char>('0' + rest / 10 % 10);
    out += static_cast<char>('0' + rest % 10);
}

std::int64_t ParseInt64(const char* text)
{
    return std::strtoll(text, nullptr, 10);
}
} // namespace

CWriter::CWriter(const std::string& path)
    : m_Sink(nullptr), m_OwnsSink(true), m_Binary(false), m_Depth(1), m_UncaughtExceptions(std::uncaught_exceptions())
{
    m_File = new CWriteFileStream(path, 1);
    m_Sink = m_File;
    m_Out.reserve(FLUSH_SIZE + 4096);
}

CWriter::CWriter(CStream* sink, bool ownsSink)
    : m_Sink(sink), m_OwnsSink(ownsSink), m_Binary(sink != nullptr && sink->GetType() == CStream::TYPE_BINARY),
      m_Depth(0), m_UncaughtExceptions(std::uncaught_exceptions())
{
}

CWriter::~CWriter()
{
    // An exception leaving the scope means the output is incomplete: a file
    // then keeps its old content.
    if (!m_Closed && std::uncaught_exceptions() <= m_UncaughtExceptions)
        Close();
    if (m_OwnsSink)
        delete m_Sink;
}

bool CWriter::Close()
{
    if (m_Closed)
        return false;
    m_Closed = true;
    try
    {
        Flush();
    }
    catch (const CFileException&)
    {
        return false;
    }
    return m_File == nullptr || m_File->Close();
}

void CWriter::Flush()
{
    if (m_Out.empty() || m_Sink == nullptr)
        return;
    if (m_Binary)
        m_Sink->Write(m_Out.data(), m_Out.size());
    else
        m_Sink->WriteString(m_Out);
    m_Out.clear();
}

void CWriter::EndOperation()
{
    if (m_File == nullptr || m_Out.size() >= FLUSH_SIZE)
        Flush();
}

void CWriter::EmitIndentation()
{
    if (!m_Binary && m_Depth > 1)
        m_Out.append(static_cast<size_t>(m_Depth - 1), '\t');
}

void CWriter::EmitId(int id)
{
    const auto bits = static_cast<std::uint16_t>(id);
    Emit(static_cast<char>(bits & 0xFF));
    Emit(static_cast<char>(bits >> 8));
}

void CWriter::EmitUnsigned32(std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    Emit(std::string_view(bytes, 4));
}

void CWriter::EmitInt32(std::int32_t value)
{
    EmitUnsigned32(static_cast<std::uint32_t>(value));
}

void CWriter::EmitInt64(std::int64_t value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    EmitUnsigned32(static_cast<std::uint32_t>(bits));
    EmitUnsigned32(static_cast<std::uint32_t>(bits >> 32));
}

void CWriter::EmitBinaryString(std::string_view text)
{
    if (text.size() > MAX_BINARY_STRING)
        text = text.substr(0, MAX_BINARY_STRING);
    EmitId(TOKEN_STRING);
    const auto length = static_cast<std::uint16_t>(text.size());
    Emit(static_cast<char>(length & 0xFF));
    Emit(static_cast<char>(length >> 8));
    Emit(text);
}

void CWriter::EmitQuoted(std::string_view text)
{
    if (m_Binary)
    {
        EmitBinaryString(text);
        return;
    }
    Emit('"');
    for (size_t start = 0;;)
    {
        const size_t quote = text.find('"', start);
        if (quote == std::string_view::npos)
        {
            Emit(text.substr(start));
            break;
        }
        // A double quote inside the text is written twice.
        Emit(text.substr(start, quote + 1 - start));
        Emit('"');
        start = quote + 1;
    }
    Emit('"');
}

void CWriter::EmitName(std::string_view text)
{
    if (m_Binary)
        EmitBinaryString(text);
    else if (IsBareWord(text))
        Emit(text);
    else
        EmitQuoted(text);
}

void CWriter::EmitNumber(int value)
{
    if (m_Binary)
    {
        EmitId(TOKEN_NUMBER);
        EmitInt32(value);
        return;
    }
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    m_Out.append(text, result.ptr);
}

void CWriter::WriteToken(const CToken& token)
{
    const int type = token.GetType();
    if (!m_Binary)
    {
        if (type == TOKEN_FIXED_POINT64)
            FormatFixedPoint64(ParseInt64(token.GetText()), m_Out);
        else if (type == TOKEN_BOOL)
        {
            // A yes/no token always carries a value that reads back.
            bool value = false;
            token.GetBool(value);
            Emit(value ? "yes" : "no");
        }
        else
            Emit(token.GetTextView());
        EndOperation();
        return;
    }

    switch (type)
    {
    case TOKEN_NEWLINE:
    case TOKEN_TAB:
    case TOKEN_SPACE:
        break;
    case TOKEN_NUMBER:
        EmitId(type);
        EmitInt32(token.GetInt());
        break;
    case TOKEN_DECIMAL:
    {
        EmitId(type);
        const float value = static_cast<float>(token.GetFixedPoint().GetRaw()) / 1000.0f;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        EmitUnsigned32(bits);
        break;
    }
    case TOKEN_BOOL:
    {
        // Any text other than yes (in any case) is written as no, so that the
        // value is never missing and the reader stays in step.
        bool value = false;
        token.GetBool(value);
        EmitId(type);
        Emit(static_cast<char>(value ? 1 : 0));
        break;
    }
    case TOKEN_STRING:
        EmitBinaryString(token.GetTextView());
        break;
    case TOKEN_UNSIGNED:
        EmitId(type);
        EmitUnsigned32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ParseInt64(token.GetText()))));
        break;
    case TOKEN_FIXED_POINT64:
        EmitId(type);
        EmitInt64(ParseInt64(token.GetText()));
        break;
    default:
        EmitId(type);
        break;
    }
    EndOperation();
}

void CWriter::WriteToken(int id)
{
    switch (id)
    {
    case TOKEN_NUMBER:
    case TOKEN_DECIMAL:
    case TOKEN_BOOL:
    case TOKEN_STRING:
    case TOKEN_UNSIGNED:
    case TOKEN_FIXED_POINT64:
        WriteToken(CToken(GetTokenTextView(id), id));
        return;
    default:
        break;
    }
    if (m_Binary)
    {
        if (id != TOKEN_NEWLINE && id != TOKEN_TAB && id != TOKEN_SPACE)
            EmitId(id);
    }
    else
        Emit(GetTokenTextView(id));
    EndOperation();
}

void CWriter::WriteNewline()
{
    if (!m_Binary)
        Emit('\n');
    EndOperation();
}

void CWriter::WriteIndent(int count)
{
    if (!m_Binary && count > 0)
        m_Out.append(static_cast<size_t>(count), '\t');
    EndOperation();
}

void CWriter::WriteMemberName(int key)
{
    if (m_Binary && key == TOKEN_FIXED_POINT64)
    {
        // This keyword's id tags a 64-bit value in the binary form, so the
        // reader would take the key for a number and lose its step. The key
        // goes as a text instead: the reader reports it and stays in step.
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The key " << GetTokenTextView(key)
                                           << " cannot be written in binary form; written as a text" << std::endl;
        EmitBinaryString(GetTokenTextView(key));
        EmitId(TOKEN_EQUALS);
    }
    else if (m_Binary)
    {
        EmitId(key);
        EmitId(TOKEN_EQUALS);
    }
    else
    {
        EmitIndentation();
        Emit(GetTokenTextView(key));
        Emit('=');
    }
    EndOperation();
}

void CWriter::WriteMemberNameText(std::string_view key)
{
    EmitIndentation();
    EmitName(key);
    if (m_Binary)
        EmitId(TOKEN_EQUALS);
    else
        Emit('=');
    EndOperation();
}

void CWriter::BeginBlock()
{
    if (m_Binary)
        EmitId(TOKEN_OPEN_BRACE);
    else
    {
        Emit('\n');
        EmitIndentation();
        Emit("{\n");
    }
    ++m_Depth;
    EndOperation();
}

void CWriter::EndBlock()
{
    --m_Depth;
    if (m_Binary)
        EmitId(TOKEN_CLOSE_BRACE);
    else
    {
        EmitIndentation();
        Emit("}\n");
    }
    EndOperation();
}

void CWriter::WriteInt(int key, int value)
{
    WriteMemberName(key);
    EmitNumber(value);
    WriteNewline();
}

void CWriter::WriteUnsigned(int key, std::uint32_t value)
{
    WriteMemberName(key);
    if (m_Binary)
    {
        EmitId(TOKEN_UNSIGNED);
        EmitUnsigned32(value);
    }
    else
    {
        char text[16];
        const auto result = std::to_chars(text, text + sizeof text, value);
        m_Out.append(text, result.ptr);
    }
    WriteNewline();
}

void CWriter::WriteBool(int key, bool value)
{
    WriteMemberName(key);
    if (m_Binary)
    {
        EmitId(TOKEN_BOOL);
        Emit(static_cast<char>(value ? 1 : 0));
    }
    else
        Emit(value ? "yes" : "no");
    WriteNewline();
}

void CWriter::WriteFixedPoint(CFixedPoint value, int key)
{
    WriteMemberName(key);
    if (m_Binary)
        EmitNumber(value.GetRaw());
    else
        FormatFixedPoint(value.GetRaw(), m_Out);
    WriteNewline();
}

void CWriter::WriteFixedPointMember(CFixedPoint value, std::string_view key)
{
    WriteMemberNameText(key);
    if (m_Binary)
        EmitNumber(value.GetRaw());
    else
        FormatFixedPoint(value.GetRaw(), m_Out);
    WriteNewline();
}

void CWriter::WriteFixedPoint64(CFixedPoint64 value, int key)
{
    WriteMemberName(key);
    if (m_Binary)
    {
        EmitId(TOKEN_FIXED_POINT64);
        EmitInt64(value.GetRaw());
    }
    else
        FormatFixedPoint64(value.GetRaw(), m_Out);
    WriteNewline();
}

void CWriter::WriteTokenMember(int key, int value)
{
    WriteMemberName(key);
    WriteToken(value);
    WriteNewline();
}

void CWriter::WriteTokenMemberNamed(std::string_view key, int value)
{
    WriteMemberNameText(key);
    WriteToken(value);
    WriteNewline();
}

void CWriter::WriteStringMember(int key, std::string_view text)
{
    WriteMemberName(key);
    WriteString(text);
}

void CWriter::WriteString(std::string_view text)
{
    EmitQuoted(text);
    WriteNewline();
}

void CWriter::WriteQuotedPair(std::string_view key, std::string_view value)
{
    EmitQuoted(key);
    if (m_Binary)
        EmitId(TOKEN_EQUALS);
    else
        Emit('=');
    EmitQuoted(value);
    WriteNewline();
}

void CWriter::WriteMember(std::string_view key, const CPersistent& object)
{
    WriteMemberNameText(key);
    object.Write(*this);
}

void CWriter::WriteObjectMember(int key, const CPersistent& object)
{
    WriteMemberName(key);
    object.Write(*this);
}

void CWriter::WriteId(const CID& id)
{
    BeginBlock();
    WriteUnsigned(TOKEN_id, id.GetId());
    WriteUnsigned(TOKEN_type, id.GetType());
    EndBlock();
}

void CWriter::WriteSize(int x, int y)
{
    WriteMemberName(TOKEN_size);
    BeginBlock();
    WriteInt(TOKEN_x, x);
    WriteInt(TOKEN_y, y);
    EndBlock();
    WriteNewline();
}

void CWriter::WriteUnitPosition(float x, float y)
{
    WriteMemberName(TOKEN_unit);
    BeginBlock();
    const float values[2] = {x, y};
    const int keys[2] = {TOKEN_x, TOKEN_y};
    for (int i = 0; i < 2; ++i)
    {
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(values[i]));
        WriteMemberName(keys[i]);
        // Floats too large for the buffer are written as its first part; the
        // text stays a number.
        const size_t size = length < 0 ? 0 : static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1;
        WriteToken(CToken(std::string_view(text, size), TOKEN_DECIMAL));
        WriteNewline();
    }
    EndBlock();
    WriteNewline();
}

void CWriter::WritePointFixed(int key, CFixedPoint x, CFixedPoint y)
{
    WriteMemberName(key);
    BeginBlock();
    WriteFixedPoint(x, TOKEN_x);
    WriteFixedPoint(y, TOKEN_y);
    EndBlock();
    WriteNewline();
}

void CWriter::WriteByteBuffer(int key, const CByteBuffer& buffer)
{
    WriteMemberName(key);
    BeginBlock();
    const std::string text = buffer.ToBase64();
    for (size_t start = 0; start < text.size(); start += BASE64_PIECE)
    {
        const std::string_view piece = std::string_view(text).substr(start, BASE64_PIECE);
        if (m_Binary)
            EmitBinaryString(piece);
        else
        {
            // Quoted pieces on lines of their own read back one by one; bare
            // pieces would run together into one word, cut at the first "=".
            EmitIndentation();
            EmitQuoted(piece);
            Emit('\n');
        }
    }
    EndBlock();
}
