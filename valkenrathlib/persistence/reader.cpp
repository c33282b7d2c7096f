// The reader: members, typed reads and the error records. Numbers are read
// from the token texts directly, with the C library's readings only for the
// rare forms (hexadecimal and octal integers, floats).

#include "persistence/reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "maths/fixed_point.h"
#include "persistence/factory.h"
#include "persistence/fixed_point64_text.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/persistent.h"
#include "vfs/byte_buffer.h"

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A zero-terminated copy of a text for the C library's readings.
class CTerminated
{
public:
    // Up to 63 characters fit the inner buffer with their terminator; longer texts go to the
    // string. m_Text points into the object itself, so a copy would point at the original's
    // buffer: use it only as a local.
    explicit CTerminated(std::string_view text)
    {
        if (text.size() < sizeof m_Short)
        {
            std::memcpy(m_Short, text.data(), text.size());
            m_Short[text.size()] = '\0';
            m_Text = m_Short;
        }
        else
        {
            m_Long.assign(text.data(), text.size());
            m_Text = m_Long.c_str();
        }
    }
    const char* Get() const { return m_Text; }

private:
    char m_Short[64];
    std::string m_Long;
    const char* m_Text;
};

// A text of one to nine decimal digits, the common form of a number in data
// and saves, read without the checks for signs, bases and overflow.
bool ParseShortDecimal(std::string_view text, std::uint32_t& value)
{
    // Nine digits stay below INT_MAX, so ParseInt may cast the result without a check. value is
    // written only on success, which lets the callers go on to other forms.
    if (text.empty() || text.size() > 9)
        return false;
    std::uint32_t result = 0;
    for (const char c : text)
    {
        const auto digit = static_cast<std::uint32_t>(static_cast<unsigned char>(c) - '0');
        if (digit > 9)
            return false;
        result = result * 10 + digit;
    }
    value = result;
    return true;
}

// "%i": white space, a sign, then a C integer literal (0x hexadecimal, a
// leading 0 octal); false when no digit can be read or the value does not fit.
bool ParseInt(std::string_view text, int& value)
{
    // A leading 0 before more digits makes an octal literal.
    std::uint32_t decimal = 0;
    // A single "0" and "10" take the short way; "010" must not, since it is octal 8. Signs and
    // white space also fail here and are handled below.
    if ((text.size() == 1 || (!text.empty() && text[0] != '0')) && ParseShortDecimal(text, decimal))
    {
        value = static_cast<int>(decimal);
        return true;
    }
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i]))
        return false;
    // strtoll gets the whole text, white space and sign included, so negative is not applied
    // again: "-0x10" gives -16. Digits that do not belong to the base end the number, so "08"
    // gives 0.
    if (text[i] == '0' && i + 1 < text.size() && (IsDigit(text[i + 1]) || text[i + 1] == 'x' || text[i + 1] == 'X'))
    {
        const CTerminated terminated(text);
        char* end = nullptr;
        errno = 0;
        const long long result = std::strtoll(terminated.Get(), &end, 0);
        if (end == terminated.Get() || errno == ERANGE || result < INT_MIN || result > INT_MAX)
            return false;
        value = static_cast<int>(result);
        return true;
    }
    long long magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        magnitude = magnitude * 10 + (text[i] - '0');
        // The limit is one above INT_MAX so that -2147483648 can be read; the same magnitude
        // without a minus is refused below. Checking after each digit keeps the sum far from
        // overflow.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    const long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX)
        return false;
    value = static_cast<int>(result);
    return true;
}

// "%u": white space, a sign, decimal digits; a minus sign negates modulo 2^32.
bool ParseUnsigned(std::string_view text, std::uint32_t& value)
{
    // Leading zeros mean nothing here, unlike in ParseInt: "010" gives 10.
    if (ParseShortDecimal(text, value))
        return true;
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i]))
        return false;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (magnitude > UINT32_MAX)
            return false;
    }
    const auto result = static_cast<std::uint32_t>(magnitude);
    // Unsigned subtraction wraps by definition: "-1" gives 4294967295.
    value = negative ? 0u - result : result;
    return true;
}

bool ParseInt64(std::string_view text, std::int64_t& value)
{
    // An optional "-" and up to eighteen digits, which cannot overflow, read
    // by hand; every other form as the C library reads it.
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() > sign && text.size() - sign <= 18)
    {
        std::int64_t magnitude = 0;
        size_t i = sign;
        for (; i < text.size(); ++i)
        {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text[i]) - '0');
            // Not a failure yet: a text such as "12abc" goes on to strtoll, which reads 12 and
            // ignores the rest. Base 10 is fixed there, so "010" gives 10.
            if (digit > 9)
                break;
            magnitude = magnitude * 10 + static_cast<std::int64_t>(digit);
        }
        if (i == text.size())
        {
            value = sign != 0 ? -magnitude : magnitude;
            return true;
        }
    }
    const CTerminated terminated(text);
    char* end = nullptr;
    errno = 0;
    const long long result = std::strtoll(terminated.Get(), &end, 10);
    if (end == terminated.Get() || errno == ERANGE)
        return false;
    value = result;
    return true;
}

bool ParseFloat(std::string_view text, float& value)
{
    const CTerminated terminated(text);
    char* end = nullptr;
    const float result = std::strtof(terminated.Get(), &end);
    if (end == terminated.Get())
        return false;
    value = result;
    return true;
}

// The common forms of a decimal in data, read as CToken::ParseFixedPoint
// reads them: an optional "-", decimal digits without a leading 0, and an
// optional "." followed by digits only. raw is the value in thousandths and
// threeDecimals tells whether the text already shows exactly three decimals.
// False for every other form, which is left to CToken::ParseFixedPoint.
enum class EQuickFixed
{
    VALUE,
    // The number lies beyond the 32-bit range of thousandths; the caller reports it and tries no
    // other reading.
    NO_VALUE,
    OTHER_FORM,
};

EQuickFixed ParseQuickFixedPoint(std::string_view text, std::int32_t& raw, bool& threeDecimals)
{
    // "-1.5" gives whole -1 and fraction 500, so raw is -1500 and threeDecimals is false.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    const size_t wholeStart = i;
    std::int64_t whole = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
    {
        whole = whole * 10 + (text[i] - '0');
        if (whole > static_cast<std::int64_t>(INT32_MAX) + 1)
            return EQuickFixed::NO_VALUE;
    }
    const size_t wholeDigits = i - wholeStart;
    // "0.5" passes, while ".5" and "00.5" are left to the other reading.
    if (wholeDigits == 0 || (wholeDigits > 1 && text[wholeStart] == '0'))
        return EQuickFixed::OTHER_FORM;
    if (negative)
        whole = -whole;
    if (whole > INT32_MAX)
        return EQuickFixed::NO_VALUE;

    std::int64_t fraction = 0;
    threeDecimals = true;
    if (i < text.size())
    {
        if (text[i] != '.')
            return EQuickFixed::OTHER_FORM;
        const size_t fractionStart = ++i;
        const char* const decimals = text.data() + fractionStart;
        if (text.size() - fractionStart == 3 && IsDigit(decimals[0]) && IsDigit(decimals[1]) && IsDigit(decimals[2]))
        {
            // The writer's form, three decimals.
            fraction = (decimals[0] - '0') * 100 + (decimals[1] - '0') * 10 + (decimals[2] - '0');
        }
        else
        {
            for (; i < text.size(); ++i)
                if (!IsDigit(text[i]))
                    return EQuickFixed::OTHER_FORM;
            const size_t digits = i - fractionStart;
            constexpr std::int64_t SCALES[3] = {100, 10, 1};
            // Further digits are cut off, not rounded: "1.2345" gives 234 thousandths. "1." gives
            // 0 and counts as not showing three decimals.
            for (size_t d = 0; d < digits && d < 3; ++d)
                fraction += (decimals[d] - '0') * SCALES[d];
            threeDecimals = digits == 3;
        }
    }
    else
        threeDecimals = true;

    std::int64_t result = whole * 1000 + (whole < 0 ? -fraction : fraction);
    // A whole part of 0 cannot carry the sign, so "-0.5" is 500 up to here and becomes -500.
    if (whole == 0 && negative)
        result = -result;
    if (result > INT32_MAX || result < INT32_MIN)
        return EQuickFixed::NO_VALUE;
    raw = static_cast<std::int32_t>(result);
    return EQuickFixed::VALUE;
}

// The text as a value with 15 fraction bits, as CToken::GetFixedPoint64 reads
// it (the whole part as a decimal integer, the digits after the first "."
// rounded to the nearest 1/32768, a leading "-" negating the fraction), but
// with a 64-bit whole part, so that every value the writer writes reads back;
// beyond the 64-bit range the value saturates.
std::int64_t ParseFixedPoint64Text(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    __int128 whole = 0;
    // Once past the 64-bit range, further digits are stepped over without being added. That is
    // enough for the result to saturate, and the product with ONE below still fits 128 bits.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        if (whole <= INT64_MAX)
            whole = whole * 10 + (text[i] - '0');
    if (negative)
        whole = -whole;

    __int128 fraction = 0;
    // Searched for from the start and not at i, so ".5" has whole part 0 and fraction 16384.
    const size_t point = text.find('.');
    if (point != std::string_view::npos)
    {
        char decimal[64] = {'0', '.'};
        size_t length = 2;
        for (size_t d = point + 1; length < 62 && d < text.size() && IsDigit(text[d]); ++d)
            decimal[length++] = text[d];
        decimal[length] = '\0';
        const double value = std::strtod(decimal, nullptr);
        // Adding 0.5 before the cut rounds to the nearest step: 0.5 gives 16384, and 0.99999 gives
        // 32768, a full one that the sum below carries into the whole part.
        fraction = static_cast<std::int64_t>(value * static_cast<double>(CFixedPoint64::ONE) + 0.5);
        if (negative)
            fraction = -fraction;
    }
    const __int128 result = whole * CFixedPoint64::ONE + fraction;
    if (result > INT64_MAX)
        return INT64_MAX;
    if (result < INT64_MIN)
        return INT64_MIN;
    return static_cast<std::int64_t>(result);
}

// Only text is folded, and only its ASCII letters; lower must already be in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (((c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c) != lower[i])
            return false;
    }
    return true;
}
} // namespace

// The binary flag is asked for once here and not refreshed later. A null lexer passes this
// constructor, but the reading methods need a real one. With ownsLexer set it must come from new,
// since the destructor deletes it.
CReader::CReader(std::string inputName, CLexer* lexer, bool ownsLexer)
    : m_InputName(std::move(inputName)), m_Lexer(lexer), m_OwnsLexer(ownsLexer),
      m_Binary(lexer != nullptr && lexer->IsBinary())
{
}

CReader::~CReader()
{
    if (m_OwnsLexer)
        delete m_Lexer;
}

const std::string& CReader::GetPath() const
{
    return m_Lexer->GetPath();
}

int CReader::GetLine() const
{
    return m_Lexer->GetLine();
}

// Built from the captured key on the first call after a new member, then reused. The reference is
// to the same object each time, so a later member changes what it shows once this is called again.
const CToken& CReader::GetKeyToken() const
{
    if (m_KeyTokenStale)
    {
        m_KeyToken.Set(m_KeyType, m_KeyText);
        m_KeyTokenStale = false;
    }
    return m_KeyToken;
}

const CToken& CReader::GetValueToken() const
{
    if (m_ValueTokenStale)
    {
        m_ValueToken.Set(m_ValueType, ValueText());
        m_ValueTokenStale = false;
    }
    return m_ValueToken;
}

// A whole number from the lexer is kept as a number and its text marked pending; MakeValueText
// forms the digits later from m_ValueWhole. Other values have their text captured at once.
void CReader::CaptureValue()
{
    m_ValueIsWhole = m_Lexer->GetWholeNumber(m_ValueWhole);
    m_ValueTextPending = m_ValueIsWhole;
    if (!m_ValueIsWhole)
        Capture(m_ValueText, m_ValueStorage);
}

void CReader::MakeValueText() const
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, m_ValueWhole);
    m_ValueStorage.assign(digits, result.ptr);
    m_ValueText = m_ValueStorage;
    m_ValueTextPending = false;
}

// Keeps a view of the lexer's text when that stays valid, otherwise a copy in storage, since the
// next token may overwrite it. Key and value have separate storages, so capturing the value does
// not spoil the key.
void CReader::Capture(std::string_view& view, std::string& storage) const
{
    if (m_Lexer->IsTokenTextStable())
        view = m_Lexer->GetTokenText();
    else
    {
        storage.assign(m_Lexer->GetTokenText());
        view = storage;
    }
}

// Repeated calls do not advance, and the next Take hands out the same token. The Take inside
// clears m_ValueOpensBlock, so a method must test for a block before it peeks, as ReadId does.
int CReader::Peek()
{
    if (!m_Lexer->IsPushedBack())
    {
        Take();
        m_Lexer->SetPushBack(true);
    }
    return m_Lexer->GetTokenType();
}

bool CReader::Take()
{
    // Whatever is taken now lies beyond the start of the member's value.
    m_ValueOpensBlock = false;
    bool result;
    if (m_Lexer->IsPushedBack())
    {
        m_Lexer->SetPushBack(false);
        result = m_Lexer->GetLastResult();
    }
    else
        result = m_Lexer->NextToken();
    if (!result)
    {
        // Callers that look only at the token type, such as ReadBlock and ReadPersistentMembers,
        // find the end this way.
        m_Lexer->SetTokenType(TOKEN_END_OF_INPUT);
        // Input cut short or corrupt: recorded once, so that whoever reads a
        // message or a save learns of it through HasErrors.
        if (m_Lexer->HasFailed() && !m_LexerFailureReported)
        {
            // Set before the report and kept, so that later takes add no second record and
            // ReadBlock leaves out its own end-of-input error.
            m_LexerFailureReported = true;
            ReportMalformed();
        }
    }
    return result;
}

bool CReader::NextMember()
{
    if (!Take())
        return false;
    return ReadMemberAfterKey();
}

bool CReader::NextMemberOfBlock()
{
    // The key is taken once, not peeked and then taken again.
    const bool result = Take();
    const int type = m_Lexer->GetTokenType();
    if (!result || type == TOKEN_CLOSE_BRACE || type == TOKEN_END_OF_INPUT)
    {
        // The brace or the end stays available, and the Take in CPersistent::Read consumes it.
        m_Lexer->SetPushBack(true);
        return false;
    }
    return ReadMemberAfterKey();
}

// Called with the key as the current token. For cost = 5 the key fields get "cost", then the lexer
// moves past "=" and the value fields get 5; the single-value reads work from those fields, not
// from the lexer.
bool CReader::ReadMemberAfterKey()
{
    m_KeyType = m_Lexer->GetTokenType();
    // Must happen before the next take replaces the key's text in the lexer.
    Capture(m_KeyText, m_KeyStorage);
    m_KeyTokenStale = true;
    if (m_KeyType == TOKEN_OPEN_BRACE)
    {
        // A block without a key: the reader stays inside it.
        m_ValueType = TOKEN_OPEN_BRACE;
        m_ValueText = m_KeyText;
        m_ValueIsWhole = false;
        m_ValueTextPending = false;
        m_ValueTokenStale = true;
        m_ValueOpensBlock = true;
        return true;
    }

    // The lexer steps over a "=" in its input where it can, without making a
    // token of it.
    bool result = true;
    bool equals = m_Lexer->TakeEquals();
    if (!equals)
    {
        // The token taken here is either the "=" or already the value; only after an "=" is one
        // more taken.
        result = Take();
        equals = result && m_Lexer->GetTokenType() == TOKEN_EQUALS;
    }
    if (equals)
    {
        if (!m_OperatorToken.Is(TOKEN_EQUALS))
            m_OperatorToken.Set(TOKEN_EQUALS, "=");
        result = Take();
    }
    // The token after the key or after "=" is the value; a key followed
    // directly by a value is read as if the "=" were there.
    m_ValueType = m_Lexer->GetTokenType();
    CaptureValue();
    m_ValueTokenStale = true;
    // A key with no value before the closing brace: the brace goes back so that the enclosing
    // block still ends at it.
    if (result && m_ValueType == TOKEN_CLOSE_BRACE)
        m_Lexer->SetPushBack(true);
    // Set last, because each Take above clears it. It tells SkipValue and the typed reads that a
    // block has been opened but not read.
    m_ValueOpensBlock = result && m_ValueType == TOKEN_OPEN_BRACE;
    return result;
}

// depth is the number of opening braces already taken and not yet closed. Starting at 1, the
// remaining input 1 { 2 } 3 } takes it to 2, 1 and 0 and answers true; the end of the input
// answers false.
bool CReader::SkipOpenBlocks(int depth)
{
    while (Take())
    {
        const int type = m_Lexer->GetTokenType();
        if (type == TOKEN_OPEN_BRACE)
            ++depth;
        else if (type == TOKEN_CLOSE_BRACE && --depth == 0)
            return true;
    }
    return false;
}

// A single value was taken whole with its member, so only a block leaves something to skip. A
// second call does nothing, since Take clears the flag.
void CReader::SkipValue()
{
    if (m_ValueOpensBlock)
        SkipOpenBlocks(1);
}

bool CReader::SkipBlock()
{
    return m_ValueOpensBlock && SkipOpenBlocks(1);
}

// True means that the block was entered, not that it was free of errors: the base Read logs and
// clears those, and they stay in the full list.
bool CReader::ReadBlock(CPersistent& object)
{
    if (!m_ValueOpensBlock)
        return ReportMalformed();
    // Cleared so that a later SkipValue cannot run past this block's end into the enclosing one.
    m_ValueOpensBlock = false;
    object.Read(*this);
    // A block that the input ends inside was cut short.
    if (m_Lexer->GetTokenType() == TOKEN_END_OF_INPUT && !m_LexerFailureReported)
        AddError("Unexpected", "end of input inside a block");
    return true;
}

bool CReader::ReadObject(CFactory& factory, CPersistent*& out)
{
    // At the end there is no member; the key of the last one must not make
    // another object. A key without its value still does, and its block is
    // reported missing.
    if (Peek() == TOKEN_END_OF_INPUT)
        return false;
    NextMember();
    CPersistent* object = factory.Create(*this, m_KeyType);
    // On false, out keeps its old value; when the factory makes nothing, the member's value is not
    // skipped here.
    if (object == nullptr)
        return false;
    out = object;
    ReadBlock(*object);
    return true;
}

// The gate of the single-value reads: a block in their place is reported and skipped whole, so
// that its members are not taken for members of the enclosing object.
bool CReader::AcceptScalar()
{
    if (!m_ValueOpensBlock)
        return true;
    ReportMalformed();
    SkipValue();
    return false;
}

bool CReader::ReadBool(bool& value)
{
    if (!AcceptScalar())
        return false;
    const std::string_view text = ValueText();
    if (EqualsIgnoringCase(text, "yes"))
        value = true;
    else if (EqualsIgnoringCase(text, "no"))
        value = false;
    else
        return ReportMalformed();
    return true;
}

bool CReader::ReadInt(int& value)
{
    if (!AcceptScalar())
        return false;
    std::int64_t whole = 0;
    if (GetWholeValue(INT_MIN, INT_MAX, whole))
    {
        value = static_cast<int>(whole);
        return true;
    }
    return ParseInt(ValueText(), value) || ReportMalformed();
}

bool CReader::ReadUnsigned(std::uint32_t& value)
{
    if (!AcceptScalar())
        return false;
    return ParseUnsignedValue(value) || ReportMalformed();
}

bool CReader::ParseUnsignedValue(std::uint32_t& value) const
{
    // As "%u" reads the digits of a whole number: a negative one wraps.
    std::int64_t whole = 0;
    // The lower bound admits what "%u" would accept with a minus: -1 becomes 4294967295 by the
    // cast.
    if (GetWholeValue(-std::int64_t{UINT32_MAX}, UINT32_MAX, whole))
    {
        value = static_cast<std::uint32_t>(whole);
        return true;
    }
    return ParseUnsigned(ValueText(), value);
}

// Keeps the low 16 bits, so 65537 gives 1. Unlike ReadUnsigned, a failure sets value to 0.
bool CReader::ReadUShort(std::uint16_t& value)
{
    std::uint32_t wide = 0;
    if (AcceptScalar() && (ParseUnsignedValue(wide) || ReportMalformed()))
    {
        value = static_cast<std::uint16_t>(wide);
        return true;
    }
    value = 0;
    return false;
}

// Only the first character counts: "7" gives 7 and "12" gives 1.
bool CReader::ReadDigit(std::uint8_t& value)
{
    if (!AcceptScalar())
        return false;
    const std::string_view text = ValueText();
    if (text.empty() || !IsDigit(text[0]))
        return ReportMalformed();
    value = static_cast<std::uint8_t>(text[0] - '0');
    return true;
}

bool CReader::ReadFloat(float& value)
{
    if (!AcceptScalar())
        return false;
    return ParseFloat(ValueText(), value) || ReportMalformed();
}

bool CReader::ReadFixedPoint(CFixedPoint& value)
{
    if (!AcceptScalar())
        return false;
    if (IsBinary())
    {
        std::int64_t whole = 0;
        if (GetWholeValue(INT_MIN, INT_MAX, whole))
        {
            // The binary form holds thousandths: 1500 stands for 1.5.
            value = CFixedPoint::FromRaw(static_cast<std::int32_t>(whole));
            return true;
        }
        int raw = 0;
        if (!ParseInt(ValueText(), raw))
            return ReportMalformed();
        value = CFixedPoint::FromRaw(raw);
        return true;
    }

    std::int32_t raw = 0;
    bool threeDecimals = true;
    switch (ParseQuickFixedPoint(m_ValueText, raw, threeDecimals))
    {
    case EQuickFixed::VALUE:
        value = CFixedPoint::FromRaw(raw);
        if (!threeDecimals)
        {
            // As CToken::ParseFixedPoint does: the text now shows exactly the
            // three decimals that were read.
            const size_t point = m_ValueText.find('.');
            // Built apart from m_ValueStorage, because m_ValueText may be a view of it. "2.5"
            // becomes "2.500" and "1.2345" becomes "1.234". The "." is there, as threeDecimals is
            // true for a text without one.
            std::string text(m_ValueText.substr(0, point + 1));
            const std::string_view decimals = m_ValueText.substr(point + 1);
            for (size_t d = 0; d < 3; ++d)
                text += d < decimals.size() ? decimals[d] : '0';
            m_ValueStorage = std::move(text);
            m_ValueText = m_ValueStorage;
            m_ValueTokenStale = true;
        }
        return true;
    case EQuickFixed::NO_VALUE:
        return ReportMalformed();
    case EQuickFixed::OTHER_FORM:
        break;
    }
    // Called for its effect: it brings m_ValueToken up to date before the token is parsed.
    GetValueToken();
    if (!m_ValueToken.ParseFixedPoint(value))
        return ReportMalformed();
    m_ValueStorage.assign(m_ValueToken.GetTextView());
    m_ValueText = m_ValueStorage;
    return true;
}

bool CReader::ReadFixedPoint64(CFixedPoint64& value)
{
    if (!AcceptScalar())
        return false;
    if (IsBinary() || m_ValueType == TOKEN_FIXED_POINT64)
    {
        // Here the digits are the raw value in steps of 1/32768: 49152 is 1.5. The reading of
        // other text below has no failure; a text without digits gives 0.
        std::int64_t raw = 0;
        if (!GetWholeValue(INT64_MIN, INT64_MAX, raw) && !ParseInt64(ValueText(), raw))
            return ReportMalformed();
        value = CFixedPoint64::FromRaw(raw);
        return true;
    }
    value = CFixedPoint64::FromRaw(ParseFixedPoint64Text(m_ValueText));
    return true;
}

// A refused text still changes value, to UNREADABLE_STRING; a block in its place leaves value
// alone.
bool CReader::ReadString(std::string& value, bool newlinesAllowed)
{
    if (!AcceptScalar())
        return false;
    const std::string_view text = ValueText();
    if (!newlinesAllowed && text.find('\n') != std::string_view::npos)
    {
        value = UNREADABLE_STRING;
        return ReportMalformed();
    }
    value.assign(text.data(), text.size());
    return true;
}

// Reads { type = 4 id = 17 } with the members in either order; one that is missing counts as 0. id
// is assigned even when the answer is false, except when the value is no block at all.
bool CReader::ReadId(CID& id)
{
    if (!m_ValueOpensBlock)
        return ReportMalformed();
    std::uint32_t type = 0;
    std::uint32_t number = 0;
    bool good = true;
    for (int members = 0;; ++members)
    {
        const int next = Peek();
        if (next == TOKEN_CLOSE_BRACE || next == TOKEN_END_OF_INPUT)
        {
            Take();
            break;
        }
        if (members == 2)
        {
            // An identity has two members: the rest of the block is skipped,
            // so that the enclosing block goes on after it.
            Take();
            good = ReportMalformed();
            // If the surplus token is itself an opening brace, two blocks are open and both must
            // be closed.
            SkipOpenBlocks(m_Lexer->GetTokenType() == TOKEN_OPEN_BRACE ? 2 : 1);
            break;
        }
        NextMember();
        switch (m_KeyType)
        {
        case TOKEN_id:
            // The read stands first so that an earlier failure cannot short-circuit it and leave
            // this value, perhaps a block, unread.
            good = ReadUnsigned(number) && good;
            break;
        case TOKEN_idtype:
        case TOKEN_type:
        {
            std::uint32_t wide = 0;
            // Types keep their low 16 bits: 65540 gives 4.
            if (AcceptScalar() && ParseUnsignedValue(wide))
                type = wide & 0xFFFFu;
            else
                type = 0;
            break;
        }
        case TOKEN_machineid:
            SkipValue();
            break;
        default:
            good = ReportMalformed();
            SkipValue();
            break;
        }
    }
    id = CID(type, number);
    return good;
}

// Checks the block token by token against pattern; "=" has a slot of its own, since Take and not
// TakeEquals is used. numbers needs a string for each TOKEN_NUMBER slot and must come in empty,
// because a slot without a number leaves its string alone. { x = 3 y = 4 } gives "3" and "4".
bool CReader::ReadFixedBlock(const int* pattern, int count, std::string* numbers)
{
    if (!m_ValueOpensBlock)
        return ReportMalformed();
    m_ValueOpensBlock = false;
    bool good = true;
    int found = 0;
    for (int slot = 0; slot < count; ++slot)
    {
        if (!Take())
            return false;
        const int type = m_Lexer->GetTokenType();
        if (type == TOKEN_CLOSE_BRACE)
            return ReportMalformed();
        if (type == TOKEN_OPEN_BRACE)
        {
            // A nested block fills one slot. If that slot is a number it is counted all the same,
            // so that in { x = { 1 } y = 4 } the 4 still goes to y.
            good = ReportMalformed();
            SkipOpenBlocks(1);
            if (pattern[slot] == TOKEN_NUMBER)
                ++found;
            continue;
        }
        if (pattern[slot] == TOKEN_NUMBER)
        {
            if (type == TOKEN_NUMBER || type == TOKEN_DECIMAL)
                numbers[found].assign(m_Lexer->GetTokenText());
            else
                good = ReportMalformed();
            ++found;
        }
        else if (type != pattern[slot])
            good = ReportMalformed();
    }
    if (!Take())
        return false;
    if (m_Lexer->GetTokenType() == TOKEN_CLOSE_BRACE)
        return good;
    // More than the block should hold: skip to its end.
    ReportMalformed();
    SkipOpenBlocks(m_Lexer->GetTokenType() == TOKEN_OPEN_BRACE ? 2 : 1);
    return false;
}

namespace
{
const int POINT_PATTERN[] = {TOKEN_x, TOKEN_EQUALS, TOKEN_NUMBER, TOKEN_y, TOKEN_EQUALS, TOKEN_NUMBER};
const int VECTOR_PATTERN[] = {TOKEN_NUMBER, TOKEN_NUMBER, TOKEN_NUMBER, TOKEN_NUMBER};

// The numbers found, each converted when it was there; false when one was
// there but could not be read.
template <class T, class F>
bool ConvertNumbers(const std::string* numbers, int count, T* const* targets, F convert)
{
    bool good = true;
    for (int i = 0; i < count; ++i)
        if (!numbers[i].empty() && !convert(numbers[i], *targets[i]))
            good = false;
    return good;
}
} // namespace

bool CReader::ReadPoint(int& x, int& y)
{
    std::string numbers[2];
    const bool good = ReadFixedBlock(POINT_PATTERN, 6, numbers);
    int* const targets[2] = {&x, &y};
    // The conversion stands before good, so that it runs and keeps the usable numbers even when
    // the block was malformed.
    return ConvertNumbers(numbers, 2, targets, [](const std::string& text, int& value) { return ParseInt(text, value); }) &&
           good;
}

bool CReader::ReadPointFloat(float& x, float& y)
{
    std::string numbers[2];
    const bool good = ReadFixedBlock(POINT_PATTERN, 6, numbers);
    float* const targets[2] = {&x, &y};
    return ConvertNumbers(numbers, 2, targets,
                          [](const std::string& text, float& value) { return ParseFloat(text, value); }) &&
           good;
}

bool CReader::ReadPointFixed(CFixedPoint& x, CFixedPoint& y)
{
    std::string numbers[2];
    const bool good = ReadFixedBlock(POINT_PATTERN, 6, numbers);
    CFixedPoint* const targets[2] = {&x, &y};
    // The binary form carries the raw thousandths, as ReadFixedPoint reads them.
    const bool binary = IsBinary();
    return ConvertNumbers(numbers, 2, targets,
                          [binary](const std::string& text, CFixedPoint& value) {
                              if (binary)
                              {
                                  int raw = 0;
                                  if (!ParseInt(text, raw))
                                      return false;
                                  value = CFixedPoint::FromRaw(raw);
                                  return true;
                              }
                              CToken token(text, TOKEN_NUMBER);
                              return token.ParseFixedPoint(value);
                          }) &&
           good;
}

bool CReader::ReadVector3(float (&values)[3])
{
    std::string numbers[3];
    const bool good = ReadFixedBlock(VECTOR_PATTERN, 3, numbers);
    float* const targets[3] = {&values[0], &values[1], &values[2]};
    return ConvertNumbers(numbers, 3, targets,
                          [](const std::string& text, float& value) { return ParseFloat(text, value); }) &&
           good;
}

bool CReader::ReadVector4(float (&values)[4])
{
    std::string numbers[4];
    const bool good = ReadFixedBlock(VECTOR_PATTERN, 4, numbers);
    float* const targets[4] = {&values[0], &values[1], &values[2], &values[3]};
    return ConvertNumbers(numbers, 4, targets,
                          [](const std::string& text, float& value) { return ParseFloat(text, value); }) &&
           good;
}

// The Base64 text may be split over several tokens; they are joined without separators and decoded
// once at the closing brace.
bool CReader::ReadByteBuffer(CByteBuffer& buffer)
{
    if (!m_ValueOpensBlock)
        return ReportMalformed();
    bool good = true;
    std::string text;
    for (;;)
    {
        const int next = Peek();
        if (next == TOKEN_CLOSE_BRACE || next == TOKEN_END_OF_INPUT)
            break;
        Take();
        if (m_Lexer->GetTokenType() == TOKEN_OPEN_BRACE)
        {
            good = ReportMalformed();
            SkipOpenBlocks(1);
            continue;
        }
        m_ValueType = m_Lexer->GetTokenType();
        m_ValueIsWhole = false;
        m_ValueTextPending = false;
        Capture(m_ValueText, m_ValueStorage);
        m_ValueTokenStale = true;
        if (m_ValueText.find('\n') != std::string_view::npos)
        {
            good = ReportMalformed();
            text += UNREADABLE_STRING;
        }
        else
            text.append(m_ValueText.data(), m_ValueText.size());
    }
    // Takes the brace that Peek left pushed back, before decoding can fail and return.
    Take();
    try
    {
        buffer.FromBase64(text);
    }
    catch (const std::runtime_error&)
    {
        AddError("Malformed", std::string_view(text).substr(0, 64));
        return false;
    }
    return good;
}

// The forms that return a value hide the success flag: a failed read gives the starting value,
// here false, and shows only in the error lists.
bool CReader::ReadBool()
{
    bool value = false;
    ReadBool(value);
    return value;
}

int CReader::ReadInt()
{
    int value = 0;
    ReadInt(value);
    return value;
}

std::uint32_t CReader::ReadUnsigned()
{
    std::uint32_t value = 0;
    ReadUnsigned(value);
    return value;
}

float CReader::ReadFloat()
{
    float value = 0.0f;
    ReadFloat(value);
    return value;
}

CFixedPoint CReader::ReadFixedPoint()
{
    CFixedPoint value;
    ReadFixedPoint(value);
    return value;
}

CFixedPoint64 CReader::ReadFixedPoint64()
{
    CFixedPoint64 value;
    ReadFixedPoint64(value);
    return value;
}

std::string CReader::ReadString(bool newlinesAllowed)
{
    std::string value;
    ReadString(value, newlinesAllowed);
    return value;
}

// Each record goes into two lists: m_Errors, which CPersistent::Read logs and clears block by
// block, and m_AllErrors, which outlasts that clearing. The line is the lexer's at this moment.
void CReader::AddError(const char* message, std::string_view token)
{
    m_Errors.push_back(SError{message, GetLine(), std::string(token)});
    m_AllErrors.push_back(m_Errors.back());
}

void CReader::ReportUnexpected()
{
    // Names the key, as the lexer already holds the value. The record comes before the skip, which
    // could move the line to the end of a block.
    AddError("Unexpected", m_KeyText);
    SkipValue();
}

// Records the lexer's current token, so it has to be called before anything further is taken or
// skipped.
bool CReader::ReportMalformed()
{
    AddError("Malformed", m_Lexer->GetTokenText());
    return false;
}

bool CReader::ReportMalformed(std::string_view token)
{
    AddError("Malformed", token);
    return false;
}

std::string CReader::GetErrorText() const
{
    return FormatErrors(m_Errors.data(), m_Errors.data() + m_Errors.size());
}

// mark holds the length of the full list at an earlier moment. The min covers a list that has
// become shorter since, which gives an empty text.
std::string CReader::GetErrorTextSince(const SErrorMark& mark) const
{
    const std::size_t first = std::min(mark.m_AllErrors, m_AllErrors.size());
    return FormatErrors(m_AllErrors.data() + first, m_AllErrors.data() + m_AllErrors.size());
}

// The records since the mark are the last ones of the list, or all of it
// when it was cleared after the mark.
void CReader::RewindErrors(const SErrorMark& mark)
{
    if (mark.m_AllErrors >= m_AllErrors.size())
        return;
    const std::size_t since = m_AllErrors.size() - mark.m_AllErrors;
    // With a mark of 3 and 5 records, 2 are dropped. m_Errors may hold fewer than that, since it
    // is cleared when a block is logged, hence the min.
    m_Errors.resize(m_Errors.size() - std::min(since, m_Errors.size()));
    m_AllErrors.resize(mark.m_AllErrors);
}

std::string CReader::FormatErrors(const SError* first, const SError* last)
{
    std::string text;
    for (const SError* error = first; error != last; ++error)
    {
        text += error->m_Message;
        text += " token: ";
        text += error->m_Token;
        text += ", near line: ";
        text += std::to_string(error->m_Line);
        text += '\n';
    }
    return text;
}

// Gives other files the reading that is local to this one.
std::int64_t ReadFixedPoint64Text(std::string_view text)
{
    return ParseFixedPoint64Text(text);
}
