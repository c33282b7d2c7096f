// The writer. Output is gathered in memory and handed to the sink in large
// pieces for files, and at the end of every operation for a caller's stream.

#include "persistence/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "maths/fixed_point.h"
#include "persistence/block_masks.h"
#include "persistence/id.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/token.h"
#include "persistence/write_file_stream.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "vfs/stream.h"

namespace
{
// A file writer hands its output to the file in pieces of about this size.
constexpr size_t FLUSH_SIZE = 1 << 16;
// The most a string token of the binary form holds.
constexpr size_t MAX_BINARY_STRING = 0xFFFF;
constexpr size_t BASE64_PIECE = 254;

bool IsBareWord(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (IsWordEndByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The decimal digits of a value, into the end of a buffer of at least 20
// bytes: answers where they start.
char* FormatDigits(std::uint64_t value, char* end)
{
    // Two digits a division: "00" to "99" side by side.
    static constexpr char PAIRS[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    while (value >= 100)
    {
        const auto pair = static_cast<size_t>(value % 100) * 2;
        value /= 100;
        end -= 2;
        end[0] = PAIRS[pair];
        end[1] = PAIRS[pair + 1];
    }
    if (value >= 10)
    {
        const auto pair = static_cast<size_t>(value) * 2;
        end -= 2;
        end[0] = PAIRS[pair];
        end[1] = PAIRS[pair + 1];
    }
    else
        *--end = static_cast<char>('0' + value);
    return end;
}

// The formatted texts are made backwards into the end of a buffer of this
// size; each answers where its text starts.
constexpr size_t NUMBER_TEXT_SIZE = 32;

// How many decimal digits a value has. A value of n binary digits has
// n * log10(2), rounded down, decimal digits or one more; 1233 / 4096 stands
// for log10(2).
inline size_t DigitCount(std::uint64_t value)
{
    static constexpr auto POWERS = [] {
        std::array<std::uint64_t, 20> powers{};
        powers[0] = 1;
        for (size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 10;
        return powers;
    }();
    value |= 1;
    const auto smaller = static_cast<size_t>(std::bit_width(value) * 1233) >> 12;
    return smaller + (value >= POWERS[smaller] ? 1 : 0);
}

// The text of a CFixedPoint64 raw value: the whole part, ".", five decimals,
// the fraction rounded as printf's "%.5f" rounds it (to nearest, a tie to the
// even last digit; 32767/32768 still rounds below 1).
char* FormatFixedPoint64(std::int64_t raw, char* end)
{
    std::uint64_t magnitude = static_cast<std::uint64_t>(raw);
    if (raw < 0)
        magnitude = 0 - magnitude;
    const std::uint64_t fraction = magnitude & static_cast<std::uint64_t>(CFixedPoint64::ONE - 1);
    // fraction / 2^15 in hundred-thousandths is fraction * 3125 / 2^10.
    const std::uint64_t scaled = fraction * 3125;
    std::uint64_t decimals = scaled >> 10;
    const std::uint64_t rest = scaled & 1023;
    if (rest > 512 || (rest == 512 && (decimals & 1) != 0))
        ++decimals;
    char* start = end - 5;
    for (char* digit = end; digit != start; decimals /= 10)
        *--digit = static_cast<char>('0' + decimals % 10);
    *--start = '.';
    start = FormatDigits(magnitude >> CFixedPoint64::FRACTION_BITS, start);
    if (raw < 0)
        *--start = '-';
    return start;
}

std::string_view AsText(const char* start, const char* end)
{
    return std::string_view(start, static_cast<size_t>(end - start));
}

// The first and the last sizeof(T) bytes of a piece of sizeof(T) to
// 2 * sizeof(T) bytes: two loads and two stores that may overlap.
template <class T>
void CopyEnds(char* target, const char* source, size_t count)
{
    T head;
    T tail;
    std::memcpy(&head, source, sizeof head);
    std::memcpy(&tail, source + count - sizeof tail, sizeof tail);
    std::memcpy(target, &head, sizeof head);
    std::memcpy(target + count - sizeof tail, &tail, sizeof tail);
}

// Copies the short pieces of output without a call, reading nothing outside
// the piece.
struct SSixteenBytes
{
    char m_Bytes[16];
};

inline void CopyBytes(char* target, const char* source, size_t count)
{
    if (count > 32)
        std::memcpy(target, source, count);
    else if (count > 16)
        CopyEnds<SSixteenBytes>(target, source, count);
    else if (count >= 8)
        CopyEnds<std::uint64_t>(target, source, count);
    else if (count >= 4)
        CopyEnds<std::uint32_t>(target, source, count);
    else if (count > 0)
    {
        target[0] = source[0];
        target[count / 2] = source[count / 2];
        target[count - 1] = source[count - 1];
    }
}

// A keyword's text; the static keywords without a call.
std::string_view KeywordText(int id)
{
    if (id > TOKEN_UNSIGNED && id <= TOKEN_LAST_STATIC_KEYWORD)
        return GetStaticKeywordText(id);
    if (id == TOKEN_id)
        return g_StaticKeywordTexts[0];
    return GetTokenTextView(id);
}

// The ids whose token carries a value, written by EmitToken.
bool IsValueType(int id)
{
    switch (id)
    {
    case TOKEN_NUMBER:
    case TOKEN_DECIMAL:
    case TOKEN_BOOL:
    case TOKEN_STRING:
    case TOKEN_UNSIGNED:
    case TOKEN_FIXED_POINT64:
        return true;
    default:
        return false;
    }
}

// The tabs of every indentation a writer uses; deeper ones are made whole.
constexpr std::string_view TABS = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";

// Quick writing: an operation whose bytes fit in the room checked at its
// start puts them straight at a pointer into the output, each piece answering
// where the next one starts. The output's size is set once, at the end.

// The room a quick operation needs: the most it writes, and the tabs it
// stores past the indentation it keeps.
constexpr size_t QUICK_ROOM = 256;
// The least room a writer makes: enough for a quick operation. Only a file
// writer gathers operations (it starts with room for a whole piece); every
// other writer hands each operation on, and a small first room keeps the
// writers made for a few bytes cheap.
constexpr size_t MIN_CAPACITY = 2 * QUICK_ROOM;
// The deepest a quick operation starts, so that its indentation and that of
// a block it opens take at most TABS.size() tabs.
constexpr int MAX_QUICK_DEPTH = static_cast<int>(TABS.size());
// The longest keyword a quick operation writes as a key or a value.
constexpr size_t MAX_QUICK_KEYWORD = 64;
// The longest string value a quick operation writes.
constexpr size_t MAX_QUICK_STRING = 128;
// The most bytes of a number's text: a sign and twenty digits, or a sign,
// ten digits and four places.
constexpr size_t MAX_NUMBER_TEXT = 24;

// count tabs, at most TABS.size(): all of them are stored, count are kept.
char* PutTabs(char* out, size_t count)
{
    std::memcpy(out, TABS.data(), TABS.size());
    return out + count;
}

char* PutText(char* out, std::string_view text)
{
    CopyBytes(out, text.data(), text.size());
    return out + text.size();
}

char* PutChar(char* out, char c)
{
    *out = c;
    return out + 1;
}

// A keyword value that a quick operation writes: in text, one written as its
// short text (not a yes/no or 64-bit fixed-point token, whose texts are made
// from values); in binary, one written as its id alone (not a token that
// carries a value, nor white space, which the binary form leaves out).
bool IsQuickKeywordValue(int id, bool binary)
{
    if (binary)
        return !IsValueType(id) && id != TOKEN_NEWLINE && id != TOKEN_TAB && id != TOKEN_SPACE;
    return id != TOKEN_BOOL && id != TOKEN_FIXED_POINT64 && KeywordText(id).size() <= MAX_QUICK_KEYWORD;
}

// A string value that a quick operation writes: short, with no double quote
// to double.
bool IsQuickString(std::string_view text)
{
    return text.size() <= MAX_QUICK_STRING && text.find('"') == std::string_view::npos;
}

char* PutQuoted(char* out, std::string_view text)
{
    return PutChar(PutText(PutChar(out, '"'), text), '"');
}

// The digits are made in place: made elsewhere and copied, their bytes would
// be read back before their stores had left the processor's store buffer.
char* PutDecimal(char* out, std::uint64_t value)
{
    char* const end = out + DigitCount(value);
    FormatDigits(value, end);
    return end;
}

char* PutInt(char* out, int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    if (value >= 0)
        return PutDecimal(out, bits);
    *out = '-';
    return PutDecimal(out + 1, 0 - bits);
}

// CToken::SetFixedPoint's text of raw thousandths: the whole part, ".", three
// decimals, as 1.500; a value between -1 and 0 keeps its minus sign.
char* PutFixedPoint(char* out, std::int32_t raw)
{
    const std::int32_t whole = raw / 1000;
    const std::int32_t rest = raw - whole * 1000;
    if (raw < 0)
        *out++ = '-';
    const auto bits = static_cast<std::uint32_t>(whole);
    out = PutDecimal(out, whole < 0 ? 0 - bits : bits);
    const auto decimals = static_cast<std::uint32_t>(rest < 0 ? -rest : rest);
    out[0] = '.';
    out[1] = static_cast<char>('0' + decimals / 100);
    out[2] = static_cast<char>('0' + decimals / 10 % 10);
    out[3] = static_cast<char>('0' + decimals % 10);
    return out + 4;
}

// The binary form's pieces: ids and values in little-endian order.
char* PutId(char* out, int id)
{
    const auto bits = static_cast<std::uint16_t>(id);
    out[0] = static_cast<char>(bits & 0xFF);
    out[1] = static_cast<char>(bits >> 8);
    return out + 2;
}

char* PutUnsigned32(char* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(value >> (8 * i));
    return out + 4;
}

std::int64_t ParseInt64(const char* text)
{
    return std::strtoll(text, nullptr, 10);
}
} // namespace

// Inlined: most pieces are a few bytes.
[[gnu::always_inline]] inline void CWriter::Emit(std::string_view text)
{
    char* const target = Reserve(text.size());
    m_Size += text.size();
    CopyBytes(target, text.data(), text.size());
}

[[gnu::always_inline]] inline void CWriter::EmitTabs(int count)
{
    for (; count > static_cast<int>(TABS.size()); count -= static_cast<int>(TABS.size()))
        Emit(TABS);
    if (count > 0)
        Emit(TABS.substr(0, static_cast<size_t>(count)));
}

[[gnu::always_inline]] inline void CWriter::EmitIndentation()
{
    if (!m_Binary)
        EmitTabs(m_Depth - 1);
}

[[gnu::always_inline]] inline char* CWriter::QuickStart()
{
    if (m_Depth > MAX_QUICK_DEPTH || m_Capacity - m_Size < QUICK_ROOM)
        return nullptr;
    return m_Out.get() + m_Size;
}

[[gnu::always_inline]] inline void CWriter::SetEnd(const char* end)
{
    m_Size = static_cast<size_t>(end - m_Out.get());
}

[[gnu::always_inline]] inline char* CWriter::PutIndentation(char* out) const
{
    return PutTabs(out, m_Depth > 1 ? static_cast<size_t>(m_Depth - 1) : 0);
}

[[gnu::always_inline]] inline char* CWriter::PutMemberName(char* out, std::string_view key) const
{
    return PutChar(PutText(PutIndentation(out), key), '=');
}

[[gnu::always_inline]] inline char* CWriter::PutKey(char* out, int key) const
{
    if (m_Binary)
        return PutId(PutId(out, key), TOKEN_EQUALS);
    return PutMemberName(out, KeywordText(key));
}

[[gnu::always_inline]] inline char* CWriter::QuickMemberName(int key)
{
    char* const out = QuickStart();
    if (out == nullptr)
        return nullptr;
    if (m_Binary)
        return key != TOKEN_FIXED_POINT64 ? PutKey(out, key) : nullptr;
    const std::string_view text = KeywordText(key);
    return text.size() <= MAX_QUICK_KEYWORD ? PutMemberName(out, text) : nullptr;
}

[[gnu::always_inline]] inline char* CWriter::PutBeginBlock(char* out)
{
    if (m_Binary)
    {
        ++m_Depth;
        return PutId(out, TOKEN_OPEN_BRACE);
    }
    out = PutIndentation(PutChar(out, '\n'));
    ++m_Depth;
    return PutChar(PutChar(out, '{'), '\n');
}

[[gnu::always_inline]] inline char* CWriter::PutEndBlock(char* out)
{
    --m_Depth;
    if (m_Binary)
        return PutId(out, TOKEN_CLOSE_BRACE);
    return PutChar(PutChar(PutIndentation(out), '}'), '\n');
}

[[gnu::always_inline]] inline char* CWriter::PutIntValue(char* out, int value) const
{
    if (m_Binary)
        return PutUnsigned32(PutId(out, TOKEN_NUMBER), static_cast<std::uint32_t>(value));
    return PutChar(PutInt(out, value), '\n');
}

[[gnu::always_inline]] inline char* CWriter::PutUnsignedValue(char* out, std::uint32_t value) const
{
    if (m_Binary)
        return PutUnsigned32(PutId(out, TOKEN_UNSIGNED), value);
    return PutChar(PutDecimal(out, value), '\n');
}

[[gnu::always_inline]] inline char* CWriter::PutBoolValue(char* out, bool value) const
{
    if (m_Binary)
        return PutChar(PutId(out, TOKEN_BOOL), static_cast<char>(value ? 1 : 0));
    return PutChar(PutText(out, value ? "yes" : "no"), '\n');
}

[[gnu::always_inline]] inline char* CWriter::PutFixedPointValue(char* out, CFixedPoint value) const
{
    if (m_Binary)
        return PutIntValue(out, value.GetRaw());
    return PutChar(PutFixedPoint(out, value.GetRaw()), '\n');
}

[[gnu::always_inline]] inline char* CWriter::PutKeywordValue(char* out, int id) const
{
    if (m_Binary)
        return PutId(out, id);
    return PutChar(PutText(out, KeywordText(id)), '\n');
}

[[gnu::always_inline]] inline char* CWriter::PutStringValue(char* out, std::string_view text) const
{
    if (!m_Binary)
        return PutChar(PutQuoted(out, text), '\n');
    const auto length = static_cast<std::uint16_t>(text.size());
    out = PutChar(PutChar(PutId(out, TOKEN_STRING), static_cast<char>(length & 0xFF)), static_cast<char>(length >> 8));
    return PutText(out, text);
}

CWriter::CWriter(const std::string& path)
    : m_Sink(nullptr), m_OwnsSink(true), m_Binary(false), m_Depth(1), m_UncaughtExceptions(std::uncaught_exceptions())
{
    m_File = new CWriteFileStream(path, 1);
    m_Sink = m_File;
    Grow(FLUSH_SIZE + 4096);
}

CWriter::CWriter(CStream* sink, bool ownsSink)
    : m_Sink(sink), m_OwnsSink(ownsSink), m_Binary(sink != nullptr && sink->GetType() == CStream::TYPE_BINARY),
      m_Depth(0), m_UncaughtExceptions(std::uncaught_exceptions())
{
    // Only a plain memory stream: a stream derived from it may write otherwise.
    if (sink != nullptr && typeid(*sink) == typeid(CMemoryStream))
        m_Memory = static_cast<CMemoryStream*>(sink);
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

void CWriter::Grow(size_t count)
{
    const size_t capacity = std::max(m_Size + count, std::max(m_Capacity * 2, MIN_CAPACITY));
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (m_Size != 0)
        std::memcpy(larger.get(), m_Out.get(), m_Size);
    m_Out = std::move(larger);
    m_Capacity = capacity;
}


void CWriter::Flush()
{
    if (m_Size == 0 || m_Sink == nullptr)
        return;
    if (m_Memory != nullptr)
        m_Memory->Append(m_Out.get(), m_Size);
    else if (m_Binary)
        m_Sink->Write(m_Out.get(), m_Size);
    else
    {
        m_Text.assign(m_Out.get(), m_Size);
        m_Sink->WriteString(m_Text);
    }
    m_Size = 0;
}

// Inlined: a memory stream takes the few bytes of every operation.
[[gnu::always_inline]] inline void CWriter::EndOperation()
{
    if (m_Memory != nullptr)
    {
        if (std::uint8_t* target = m_Memory->AppendUnset(m_Size))
            CopyBytes(reinterpret_cast<char*>(target), m_Out.get(), m_Size);
        m_Size = 0;
    }
    else if (m_File == nullptr || m_Size >= FLUSH_SIZE)
        Flush();
}



void CWriter::EmitId(int id)
{
    SetEnd(PutId(Reserve(2), id));
}

void CWriter::EmitUnsigned32(std::uint32_t value)
{
    SetEnd(PutUnsigned32(Reserve(4), value));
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

void CWriter::EmitFixedPoint(std::int32_t raw)
{
    SetEnd(PutFixedPoint(Reserve(MAX_NUMBER_TEXT), raw));
}

void CWriter::EmitDecimal(std::uint64_t magnitude, bool negative)
{
    char* target = Reserve(MAX_NUMBER_TEXT);
    if (negative)
        target = PutChar(target, '-');
    SetEnd(PutDecimal(target, magnitude));
}

void CWriter::EmitNumber(int value)
{
    if (m_Binary)
    {
        EmitId(TOKEN_NUMBER);
        EmitInt32(value);
        return;
    }
    const auto bits = static_cast<std::uint32_t>(value);
    EmitDecimal(value < 0 ? 0 - bits : bits, value < 0);
}

void CWriter::WriteToken(const CToken& token)
{
    EmitToken(token);
    EndOperation();
}

void CWriter::EmitToken(const CToken& token)
{
    const int type = token.GetType();
    if (!m_Binary)
    {
        if (type == TOKEN_FIXED_POINT64)
        {
            char text[NUMBER_TEXT_SIZE];
            char* const end = text + sizeof text;
            Emit(AsText(FormatFixedPoint64(ParseInt64(token.GetText()), end), end));
        }
        else if (type == TOKEN_BOOL)
        {
            // A yes/no token always carries a value that reads back.
            bool value = false;
            token.GetBool(value);
            Emit(value ? "yes" : "no");
        }
        else
            Emit(token.GetTextView());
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
}

void CWriter::WriteToken(int id)
{
    EmitTokenId(id);
    EndOperation();
}

void CWriter::EmitTokenId(int id)
{
    if (IsValueType(id))
        EmitToken(CToken(GetTokenTextView(id), id));
    else if (m_Binary)
    {
        if (id != TOKEN_NEWLINE && id != TOKEN_TAB && id != TOKEN_SPACE)
            EmitId(id);
    }
    else
        Emit(KeywordText(id));
}

void CWriter::WriteNewline()
{
    EmitNewline();
    EndOperation();
}

void CWriter::EmitNewline()
{
    if (!m_Binary)
        Emit('\n');
}

void CWriter::WriteIndent(int count)
{
    if (!m_Binary)
        EmitTabs(count);
    EndOperation();
}

void CWriter::WriteMemberName(int key)
{
    if (char* const out = QuickMemberName(key))
        SetEnd(out);
    else
        EmitMemberName(key);
    EndOperation();
}

void CWriter::EmitMemberName(int key)
{
    if (m_Binary && key == TOKEN_FIXED_POINT64) [[unlikely]]
        EmitFixedPoint64Key();
    else if (m_Binary)
    {
        EmitId(key);
        EmitId(TOKEN_EQUALS);
    }
    else
    {
        // The indentation, the key and "=" in one piece: one check for room
        // and one update of the size, where the output's bytes would make
        // the compiler reload the size after every byte.
        const std::string_view text = KeywordText(key);
        const size_t tabs = m_Depth > 1 ? static_cast<size_t>(m_Depth - 1) : 0;
        if (tabs > TABS.size())
        {
            EmitIndentation();
            Emit(text);
            Emit('=');
            return;
        }
        const size_t count = tabs + text.size() + 1;
        char* const target = Reserve(count);
        CopyBytes(target, TABS.data(), tabs);
        CopyBytes(target + tabs, text.data(), text.size());
        target[count - 1] = '=';
        m_Size += count;
    }
}

// Kept out of EmitMemberName, whose every call would otherwise make room
// for the message.
[[gnu::noinline]] void CWriter::EmitFixedPoint64Key()
{
    // This keyword's id tags a 64-bit value in the binary form, so the
    // reader would take the key for a number and lose its step. The key
    // goes as a text instead: the reader reports it and stays in step.
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The key " << GetTokenTextView(TOKEN_FIXED_POINT64)
                                       << " cannot be written in binary form; written as a text" << std::endl;
    EmitBinaryString(GetTokenTextView(TOKEN_FIXED_POINT64));
    EmitId(TOKEN_EQUALS);
}

void CWriter::WriteMemberNameText(std::string_view key)
{
    EmitMemberNameText(key);
    EndOperation();
}

void CWriter::EmitMemberNameText(std::string_view key)
{
    EmitIndentation();
    EmitName(key);
    if (m_Binary)
        EmitId(TOKEN_EQUALS);
    else
        Emit('=');
}

void CWriter::BeginBlock()
{
    if (char* const out = QuickStart())
        SetEnd(PutBeginBlock(out));
    else
        EmitBeginBlock();
    EndOperation();
}

void CWriter::EmitBeginBlock()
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
}

void CWriter::EndBlock()
{
    if (char* const out = QuickStart())
        SetEnd(PutEndBlock(out));
    else
        EmitEndBlock();
    EndOperation();
}

void CWriter::EmitEndBlock()
{
    --m_Depth;
    if (m_Binary)
        EmitId(TOKEN_CLOSE_BRACE);
    else
    {
        EmitIndentation();
        Emit("}\n");
    }
}

void CWriter::WriteInt(int key, int value)
{
    if (char* const out = QuickMemberName(key))
        SetEnd(PutIntValue(out, value));
    else
    {
        EmitMemberName(key);
        EmitNumber(value);
        EmitNewline();
    }
    EndOperation();
}

void CWriter::WriteUnsigned(int key, std::uint32_t value)
{
    if (char* const out = QuickMemberName(key))
        SetEnd(PutUnsignedValue(out, value));
    else
        EmitUnsignedMember(key, value);
    EndOperation();
}

void CWriter::EmitUnsignedMember(int key, std::uint32_t value)
{
    EmitMemberName(key);
    EmitUnsignedValue(value);
}

void CWriter::EmitUnsignedValue(std::uint32_t value)
{
    if (m_Binary)
    {
        EmitId(TOKEN_UNSIGNED);
        EmitUnsigned32(value);
    }
    else
    {
        EmitDecimal(value, false);
    }
    EmitNewline();
}

void CWriter::WriteBool(int key, bool value)
{
    if (char* const out = QuickMemberName(key))
        SetEnd(PutBoolValue(out, value));
    else
    {
        EmitMemberName(key);
        if (m_Binary)
        {
            EmitId(TOKEN_BOOL);
            Emit(static_cast<char>(value ? 1 : 0));
        }
        else
            Emit(value ? "yes" : "no");
        EmitNewline();
    }
    EndOperation();
}

void CWriter::WriteFixedPoint(CFixedPoint value, int key)
{
    if (char* const out = QuickMemberName(key))
        SetEnd(PutFixedPointValue(out, value));
    else
        EmitFixedPointMember(value, key);
    EndOperation();
}

void CWriter::EmitFixedPointMember(CFixedPoint value, int key)
{
    EmitMemberName(key);
    if (m_Binary)
        EmitNumber(value.GetRaw());
    else
        EmitFixedPoint(value.GetRaw());
    EmitNewline();
}

void CWriter::WriteFixedPointMember(CFixedPoint value, std::string_view key)
{
    EmitMemberNameText(key);
    if (m_Binary)
        EmitNumber(value.GetRaw());
    else
        EmitFixedPoint(value.GetRaw());
    WriteNewline();
}

void CWriter::WriteIntMemberNamed(std::string_view key, int value)
{
    EmitMemberNameText(key);
    EmitNumber(value);
    WriteNewline();
}

void CWriter::WriteUnsignedMemberNamed(std::string_view key, std::uint32_t value)
{
    EmitMemberNameText(key);
    EmitUnsignedValue(value);
    EndOperation();
}

void CWriter::WriteFixedPoint64(CFixedPoint64 value, int key)
{
    EmitMemberName(key);
    if (m_Binary)
    {
        EmitId(TOKEN_FIXED_POINT64);
        EmitInt64(value.GetRaw());
    }
    else
    {
        char text[NUMBER_TEXT_SIZE];
        char* const end = text + sizeof text;
        Emit(AsText(FormatFixedPoint64(value.GetRaw(), end), end));
    }
    WriteNewline();
}

void CWriter::WriteTokenMember(int key, int value)
{
    if (char* const out = IsQuickKeywordValue(value, m_Binary) ? QuickMemberName(key) : nullptr)
        SetEnd(PutKeywordValue(out, value));
    else
    {
        EmitMemberName(key);
        EmitTokenId(value);
        EmitNewline();
    }
    EndOperation();
}

void CWriter::WriteTokenMemberNamed(std::string_view key, int value)
{
    EmitMemberNameText(key);
    EmitTokenId(value);
    WriteNewline();
}

void CWriter::WriteStringMember(int key, std::string_view text)
{
    if (char* const out = IsQuickString(text) ? QuickMemberName(key) : nullptr)
        SetEnd(PutStringValue(out, text));
    else
    {
        EmitMemberName(key);
        EmitQuoted(text);
        EmitNewline();
    }
    EndOperation();
}

void CWriter::WriteString(std::string_view text)
{
    if (char* const out = IsQuickString(text) ? QuickStart() : nullptr)
        SetEnd(PutStringValue(out, text));
    else
    {
        EmitQuoted(text);
        EmitNewline();
    }
    EndOperation();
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
    if (char* out = QuickStart())
    {
        out = PutBeginBlock(out);
        out = PutUnsignedValue(PutKey(out, TOKEN_id), id.GetId());
        out = PutUnsignedValue(PutKey(out, TOKEN_type), id.GetType());
        SetEnd(PutEndBlock(out));
    }
    else
    {
        EmitBeginBlock();
        EmitUnsignedMember(TOKEN_id, id.GetId());
        EmitUnsignedMember(TOKEN_type, id.GetType());
        EmitEndBlock();
    }
    EndOperation();
}

void CWriter::WriteSize(int x, int y)
{
    EmitMemberName(TOKEN_size);
    EmitBeginBlock();
    EmitMemberName(TOKEN_x);
    EmitNumber(x);
    EmitNewline();
    EmitMemberName(TOKEN_y);
    EmitNumber(y);
    EmitNewline();
    EmitEndBlock();
    WriteNewline();
}

void CWriter::WriteUnitPosition(float x, float y)
{
    EmitMemberName(TOKEN_unit);
    EmitBeginBlock();
    const float values[2] = {x, y};
    const int keys[2] = {TOKEN_x, TOKEN_y};
    for (int i = 0; i < 2; ++i)
    {
        // Six decimals, as printf's "%f" gives them; the largest floats take
        // 46 characters.
        char text[64];
        const auto result =
            std::to_chars(text, text + sizeof text, static_cast<double>(values[i]), std::chars_format::fixed, 6);
        EmitMemberName(keys[i]);
        EmitToken(CToken(std::string_view(text, static_cast<size_t>(result.ptr - text)), TOKEN_DECIMAL));
        EmitNewline();
    }
    EmitEndBlock();
    WriteNewline();
}

void CWriter::WritePointFixed(int key, CFixedPoint x, CFixedPoint y)
{
    EmitMemberName(key);
    EmitBeginBlock();
    EmitFixedPointMember(x, TOKEN_x);
    EmitFixedPointMember(y, TOKEN_y);
    EmitEndBlock();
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
