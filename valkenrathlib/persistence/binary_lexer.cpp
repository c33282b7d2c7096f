// The binary lexer: a 16-bit id, then a value whose layout the id gives, all
// little-endian.

#include "persistence/binary_lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "persistence/keyword_table.h"
#include "platform/exception.h"
#include "vfs/memory_stream.h"
#include "vfs/stream.h"

namespace
{
uint32_t LoadUnsigned32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint64_t LoadUnsigned64(const unsigned char* bytes)
{
    return static_cast<uint64_t>(LoadUnsigned32(bytes)) | static_cast<uint64_t>(LoadUnsigned32(bytes + 4)) << 32;
}

// Ids that carry no value and that no writer of the binary form makes: no
// token, the unused ids, the comment mark, the layout tokens and the end.
bool IsValueLessIdAllowed(int id)
{
    switch (id)
    {
    case TOKEN_NO_TOKEN:
    case TOKEN_UNUSED_7:
    case TOKEN_COMMENT:
    case TOKEN_UNUSED_10:
    case TOKEN_NEWLINE:
    case TOKEN_TAB:
    case TOKEN_SPACE:
    case TOKEN_END_OF_INPUT:
        return false;
    default:
        // Only ids past the static keywords need the count of dynamic ones.
        return id <= TOKEN_LAST_STATIC_KEYWORD || id < GetTokenCount();
    }
}

// The ids below the static keywords that carry no value and come with nearly
// every member, and the two 32-bit integer forms.
constexpr uint32_t STRUCTURE_IDS =
    1u << TOKEN_EQUALS | 1u << TOKEN_OPEN_BRACE | 1u << TOKEN_CLOSE_BRACE | 1u << TOKEN_FIRST_KEYWORD;
constexpr uint32_t INTEGER_IDS = 1u << TOKEN_NUMBER | 1u << TOKEN_UNSIGNED;

// The texts of the ids below the static keywords after "id", looked up once:
// "=", the braces and "id" come with nearly every member.
const std::array<std::string_view, TOKEN_UNSIGNED> LOW_ID_TEXTS = [] {
    std::array<std::string_view, TOKEN_UNSIGNED> texts;
    for (int id = 0; id < TOKEN_UNSIGNED; ++id)
        texts[static_cast<size_t>(id)] = GetTokenTextView(id);
    return texts;
}();
} // namespace

CBinaryLexer::CBinaryLexer(CStream* stream, bool ownsStream)
    : CLexer(stream, ownsStream), m_Memory(dynamic_cast<CMemoryStream*>(stream))
{
    InitTokenTable();
    SyncCursor();
}

CBinaryLexer::~CBinaryLexer()
{
    SettleCurrentChar();
}

void CBinaryLexer::SyncCursor()
{
    size_t remaining = 0;
    const unsigned char* bytes = m_Memory != nullptr ? m_Memory->PeekBytes(remaining) : nullptr;
    m_Cursor = bytes;
    m_Limit = bytes != nullptr ? bytes + remaining : nullptr;
    m_Base = bytes != nullptr ? bytes - m_Memory->GetPosition() : nullptr;
    m_CurrentChar = m_Stream != nullptr ? m_Stream->GetCurrentChar() : 0;
}

void CBinaryLexer::SettleCurrentChar()
{
    if (m_Memory != nullptr)
        m_Memory->SetCurrentChar(static_cast<unsigned char>(m_CurrentChar));
}

[[gnu::noinline]] void CBinaryLexer::CountId(const unsigned char* bytes)
{
    SettleCurrentChar();
    m_Memory->CountChars(bytes, 2);
}

bool CBinaryLexer::ReadExact(void* target, size_t count)
{
    if (m_Stream == nullptr)
        return false;
    try
    {
        return m_Stream->Read(target, count);
    }
    catch (const CFileException&)
    {
        return false;
    }
}

bool CBinaryLexer::Fail(int id)
{
    m_Failed = true;
    m_Cursor = m_Limit = nullptr;
    const auto result = std::to_chars(m_Number, m_Number + sizeof m_Number, id);
    SetCurrent(TOKEN_END_OF_INPUT, std::string_view(m_Number, static_cast<size_t>(result.ptr - m_Number)), false);
    return false;
}

inline const unsigned char* CBinaryLexer::TakeValue(unsigned char* scratch, size_t count)
{
    if (m_Memory != nullptr)
        return m_Memory->TakeBytes(count);
    return ReadExact(scratch, count) ? scratch : nullptr;
}

[[gnu::always_inline]] inline void CBinaryLexer::TakeIdThenBytes(const unsigned char* bytes, size_t count)
{
    // The stream counts a line at the character after a newline, so an id
    // with a newline byte, or the one after it, is counted; others are not.
    if ((bytes[0] == '\n') | (bytes[1] == '\n') | (m_CurrentChar == '\n')) [[unlikely]]
        CountId(bytes);
    m_CurrentChar = bytes[1];
    m_Cursor = bytes + count;
    m_Memory->SetPosition(static_cast<size_t>(m_Cursor - m_Base));
}

[[gnu::always_inline]] inline bool CBinaryLexer::TakeInPlace()
{
    const unsigned char* const bytes = m_Cursor;
    const size_t remaining = static_cast<size_t>(m_Limit - bytes);
    // Room for an id and the largest fixed value, so that no value is cut short.
    if (remaining < 10)
        return false;
    const int id = bytes[0] | bytes[1] << 8;
    // The 64-bit fixed-point tag shares its id with a static keyword, so it is
    // told apart before the keyword range.
    if (id > TOKEN_UNSIGNED && id <= TOKEN_LAST_STATIC_KEYWORD && id != TOKEN_FIXED_POINT64)
    {
        TakeIdThenBytes(bytes, 2);
        SetCurrent(id, GetStaticKeywordText(id), true);
        return true;
    }
    // The keywords added at run time that this lexer has read before.
    if (id >= TOKEN_FIRST_DYNAMIC_KEYWORD)
    {
        const size_t index = static_cast<size_t>(id - TOKEN_FIRST_DYNAMIC_KEYWORD);
        if (index >= m_DynamicTexts.size() || m_DynamicTexts[index].data() == nullptr)
            return false;
        TakeIdThenBytes(bytes, 2);
        SetCurrent(id, m_DynamicTexts[index], true);
        return true;
    }
    // The low ids by a bit each: a jump table's indirect branch guesses the
    // mix of values worse than these tests do.
    const uint32_t bit = id < 32 ? 1u << id : 0;
    if (bit & STRUCTURE_IDS)
    {
        TakeIdThenBytes(bytes, 2);
        SetCurrent(id, LOW_ID_TEXTS[static_cast<size_t>(id)], true);
        return true;
    }
    if (bit & INTEGER_IDS)
    {
        TakeIdThenBytes(bytes, 6);
        const uint32_t bits = LoadUnsigned32(bytes + 2);
        m_NumberBits = bits;
        m_NumberForm = id == TOKEN_NUMBER ? FORM_INT32 : FORM_UNSIGNED32;
        SetCurrentWholeNumber(TOKEN_NUMBER, id == TOKEN_NUMBER ? std::int64_t{static_cast<int32_t>(bits)}
                                                               : std::int64_t{bits});
        return true;
    }
    if (id == TOKEN_STRING)
    {
        const size_t length = static_cast<size_t>(bytes[2]) | static_cast<size_t>(bytes[3]) << 8;
        if (remaining - 4 < length)
            return false;
        TakeIdThenBytes(bytes, 4 + length);
        SetCurrent(TOKEN_STRING, std::string_view(reinterpret_cast<const char*>(bytes + 4), length), false);
        return true;
    }
    if (id == TOKEN_DECIMAL)
    {
        const uint32_t bits = LoadUnsigned32(bytes + 2);
        if ((bits & 0x7F800000u) == 0x7F800000u)
            return false; // not finite: ReadToken fails the input
        TakeIdThenBytes(bytes, 6);
        m_NumberBits = bits;
        m_NumberForm = FORM_FLOAT;
        SetCurrentWithoutText(TOKEN_DECIMAL);
        return true;
    }
    if (id == TOKEN_BOOL)
    {
        if (bytes[2] > 1)
            return false;
        TakeIdThenBytes(bytes, 3);
        SetCurrent(TOKEN_BOOL, bytes[2] == 1 ? std::string_view("yes") : std::string_view("no"), true);
        return true;
    }
    if (id == TOKEN_FIXED_POINT64)
    {
        TakeIdThenBytes(bytes, 10);
        m_NumberBits = LoadUnsigned64(bytes + 2);
        m_NumberForm = FORM_INT64;
        SetCurrentWholeNumber(TOKEN_FIXED_POINT64, static_cast<int64_t>(m_NumberBits));
        return true;
    }
    // The rarer ids and malformed input.
    return false;
}

[[gnu::noinline]] bool CBinaryLexer::ReadToken()
{
    if (m_Stream == nullptr)
        return false;
    SettleCurrentChar();
    const bool read = ReadTokenFromStream();
    if (!m_Failed)
        SyncCursor();
    return read;
}

bool CBinaryLexer::ReadTokenFromStream()
{
    int id = 0;
    if (const unsigned char* bytes = m_Memory != nullptr ? m_Memory->TakeChars(2) : nullptr)
        id = bytes[0] | bytes[1] << 8;
    else
    {
        // The first byte through GetChar: its end is the clean end of the
        // input, which a file's Read would report as a failure.
        const int low = m_Stream->GetChar();
        if (low == CStream::END_OF_STREAM)
            return false;
        const int high = m_Stream->GetChar();
        if (high == CStream::END_OF_STREAM)
            return Fail(low);
        id = low | high << 8;
    }

    unsigned char scratch[8];
    const unsigned char* value = nullptr;
    switch (id)
    {
    case TOKEN_NUMBER:
        if ((value = TakeValue(scratch, 4)) == nullptr)
            return Fail(id);
        m_NumberBits = LoadUnsigned32(value);
        m_NumberForm = FORM_INT32;
        SetCurrentWholeNumber(TOKEN_NUMBER, static_cast<int32_t>(static_cast<uint32_t>(m_NumberBits)));
        return true;
    case TOKEN_DECIMAL:
    {
        if ((value = TakeValue(scratch, 4)) == nullptr)
            return Fail(id);
        const uint32_t bits = LoadUnsigned32(value);
        float number = 0.0f;
        std::memcpy(&number, &bits, sizeof number);
        if (!std::isfinite(number))
            return Fail(id);
        m_NumberBits = bits;
        m_NumberForm = FORM_FLOAT;
        SetCurrentWithoutText(TOKEN_DECIMAL);
        return true;
    }
    case TOKEN_BOOL:
        if ((value = TakeValue(scratch, 1)) == nullptr || value[0] > 1)
            return Fail(id);
        SetCurrent(TOKEN_BOOL, value[0] == 1 ? std::string_view("yes") : std::string_view("no"), true);
        return true;
    case TOKEN_STRING:
    {
        if ((value = TakeValue(scratch, 2)) == nullptr)
            return Fail(id);
        const size_t length = static_cast<size_t>(value[0]) | static_cast<size_t>(value[1]) << 8;
        if (m_Memory != nullptr)
        {
            // The text where it lies in the buffer.
            const unsigned char* bytes = m_Memory->TakeBytes(length);
            if (bytes == nullptr)
                return Fail(id);
            SetCurrent(TOKEN_STRING, std::string_view(reinterpret_cast<const char*>(bytes), length), false);
            return true;
        }
        m_Scratch.resize(length);
        if (!ReadExact(m_Scratch.data(), length))
            return Fail(id);
        SetCurrent(TOKEN_STRING, m_Scratch, false);
        return true;
    }
    case TOKEN_UNSIGNED:
        if ((value = TakeValue(scratch, 4)) == nullptr)
            return Fail(id);
        m_NumberBits = LoadUnsigned32(value);
        m_NumberForm = FORM_UNSIGNED32;
        SetCurrentWholeNumber(TOKEN_NUMBER, static_cast<int64_t>(m_NumberBits));
        return true;
    case TOKEN_FIXED_POINT64:
        if ((value = TakeValue(scratch, 8)) == nullptr)
            return Fail(id);
        m_NumberBits = LoadUnsigned64(value);
        m_NumberForm = FORM_INT64;
        SetCurrentWholeNumber(TOKEN_FIXED_POINT64, static_cast<int64_t>(m_NumberBits));
        return true;
    default:
        // Most tokens are static keywords.
        if (id > TOKEN_UNSIGNED && id <= TOKEN_LAST_STATIC_KEYWORD)
        {
            SetCurrent(id, GetStaticKeywordText(id), true);
            return true;
        }
        if (!IsValueLessIdAllowed(id))
            return Fail(id);
        if (id < TOKEN_UNSIGNED)
        {
            SetCurrent(id, LOW_ID_TEXTS[static_cast<size_t>(id)], true);
            return true;
        }
    {
        const std::string_view keyword = GetTokenTextView(id);
        if (keyword.data() != nullptr && id >= TOKEN_FIRST_DYNAMIC_KEYWORD)
            KeepDynamicText(id, keyword);
        SetCurrent(id, keyword.data() != nullptr ? keyword : std::string_view(""), true);
        return true;
    }
    }
}

void CBinaryLexer::KeepDynamicText(int id, std::string_view text)
{
    const size_t index = static_cast<size_t>(id - TOKEN_FIRST_DYNAMIC_KEYWORD);
    if (index >= m_DynamicTexts.size())
        m_DynamicTexts.resize(index + 1);
    m_DynamicTexts[index] = text;
}

std::string_view CBinaryLexer::MakeText() const
{
    char* const text = m_Number;
    char* const end = m_Number + sizeof m_Number;
    std::to_chars_result result{text, std::errc()};
    switch (m_NumberForm)
    {
    case FORM_INT32:
        result = std::to_chars(text, end, static_cast<int32_t>(static_cast<uint32_t>(m_NumberBits)));
        break;
    case FORM_UNSIGNED32:
        result = std::to_chars(text, end, static_cast<uint32_t>(m_NumberBits));
        break;
    case FORM_FLOAT:
    {
        // Three decimals, as printf's "%.3f" gives them. The number is
        // finite, and the largest floats take 39 digits before the point, so
        // the text always fits.
        const auto bits = static_cast<uint32_t>(m_NumberBits);
        float number = 0.0f;
        std::memcpy(&number, &bits, sizeof number);
        result = std::to_chars(text, end - 1, static_cast<double>(number), std::chars_format::fixed, 3);
        break;
    }
    case FORM_INT64:
        result = std::to_chars(text, end, static_cast<int64_t>(m_NumberBits));
        break;
    }
    return std::string_view(text, static_cast<size_t>(result.ptr - text));
}

bool CBinaryLexer::TakeEquals()
{
    const unsigned char* const bytes = m_Cursor;
    if (m_PushBack || m_Limit - bytes < 2 || bytes[0] != TOKEN_EQUALS || bytes[1] != 0)
        return false;
    TakeIdThenBytes(bytes, 2);
    return true;
}

bool CBinaryLexer::NextToken()
{
    if (m_PushBack)
    {
        m_PushBack = false;
        return m_LastResult;
    }
    if (TakeInPlace()) [[likely]]
    {
        m_LastResult = true;
        return true;
    }
    m_LastResult = !m_Failed && ReadToken();
    if (!m_LastResult && !m_Failed)
        SetCurrent(TOKEN_END_OF_INPUT, "", true);
    return m_LastResult;
}
