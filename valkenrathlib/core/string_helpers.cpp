// String helpers. Everything here is byte-based and independent of the
// process locale, so that texts and numbers come out the same on every machine.

#include "core/string_helpers.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace
{
// Turns numbers into text and back, and cuts, searches, splits, rewrites and narrows 8-bit
// strings. Floating-point formatting meets in FormatDouble, both WideToNarrow forms share
// NarrowUpTo, and letter case and accent folding are look-ups in 256-entry tables indexed by the
// byte. The only shared data are these constant tables, so no call depends on an earlier one.
// Functions that take a non-const string reference rewrite it in place; the others return a new
// value.
const char* const PRECISION_FORMATS[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%.6f"};

// Expects a format with exactly one conversion that takes a double. Short results come from the
// stack buffer; longer ones are formatted a second time into a string of the measured size.
std::string FormatDouble(const char* format, double value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof(buffer), format, value);
    if (length < 0)
        return std::string();
    // The returned length leaves out the terminating zero, so 63 characters still fit in the
    // buffer and 64 do not.
    if (static_cast<size_t>(length) < sizeof(buffer))
        return std::string(buffer, static_cast<size_t>(length));
    // Huge magnitudes print several hundred digits.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // The string was made one character longer to hold the terminating zero; the resize below
    // drops it again. For example, 1e300 with "%.0f" needs 301 digits and takes this path.
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The clamp keeps the index inside the seven formats: -2 gives "%.0f" and 9 gives "%.6f".
const char* PrecisionFormat(int precision)
{
    if (precision < 0)
        precision = 0;
    if (precision > 6)
        precision = 6;
    return PRECISION_FORMATS[precision];
}

// Narrower than IsCSpace: vertical tab and form feed are not in this set, so TrimWhiteSpace leaves
// them in place.
bool IsTrimmed(char c)
{
    return c == '\n' || c == '\t' || c == '\r' || c == ' ';
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Contains(std::string_view set, char c)
{
    return set.find(c) != std::string_view::npos;
}

// Maps the library's "not found" to -1 for the searches that rely on rfind; other positions must
// fit in an int.
int ToPosition(size_t position)
{
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

// Starts from the identity, so a byte that no range below names folds to itself, among them 0xD7,
// 0xF7, 0xDE and 0xFE.
constexpr std::array<unsigned char, 256> MakeFoldTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    auto range = [&table](int first, int last, char to) {
        for (int i = first; i <= last; ++i)
            table[i] = static_cast<unsigned char>(to);
    };
    range(0xC0, 0xC6, 'A');
    range(0xC7, 0xC7, 'C');
    range(0xC8, 0xCB, 'E');
    range(0xCC, 0xCF, 'I');
    range(0xD0, 0xD0, 'D');
    range(0xD1, 0xD1, 'N');
    range(0xD2, 0xD6, 'O');
    range(0xD8, 0xD8, 'O');
    range(0xD9, 0xDC, 'U');
    range(0xDD, 0xDD, 'Y');
    range(0xDF, 0xDF, 's');
    range(0xE0, 0xE6, 'a');
    range(0xE7, 0xE7, 'c');
    range(0xE8, 0xEB, 'e');
    range(0xEC, 0xEF, 'i');
    range(0xF0, 0xF0, 'd');
    range(0xF1, 0xF1, 'n');
    range(0xF2, 0xF6, 'o');
    range(0xF8, 0xF8, 'o');
    range(0xF9, 0xFC, 'u');
    range(0xFD, 0xFD, 'y');
    range(0xFF, 0xFF, 'y');
    return table;
}

constexpr std::array<unsigned char, 256> MakeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int i = 'A'; i <= 'Z'; ++i)
        table[i] = static_cast<unsigned char>(i + 0x20);
    // Capitals in this block lie 0x20 below their small letters, so 0xC4 becomes 0xE4. 0xD7 is the
    // multiplication sign, and shifting it would turn it into the division sign 0xF7.
    for (int i = 0xC0; i <= 0xDE; ++i)
        if (i != 0xD7)
            table[i] = static_cast<unsigned char>(i + 0x20);
    table[0x8A] = 0x9A;
    table[0x8C] = 0x9C;
    table[0x8E] = 0x9E;
    table[0x9F] = 0xFF;
    return table;
}

constexpr std::array<unsigned char, 256> MakeUpperTable()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i);
    for (int i = 'a'; i <= 'z'; ++i)
        table[i] = static_cast<unsigned char>(i - 0x20);
    // Stops at 0xFE because 0xFF minus 0x20 is 0xDF, a different letter; the capital of 0xFF is
    // 0x9F and is set separately below.
    for (int i = 0xE0; i <= 0xFE; ++i)
        if (i != 0xF7)
            table[i] = static_cast<unsigned char>(i - 0x20);
    table[0x9A] = 0x8A;
    table[0x9C] = 0x8C;
    table[0x9E] = 0x8E;
    table[0xFF] = 0x9F;
    return table;
}

// Built at compile time, so the tables are ready even for code that runs during static
// initialisation.
constexpr std::array<unsigned char, 256> FOLD_TABLE = MakeFoldTable();
constexpr std::array<unsigned char, 256> LOWER_TABLE = MakeLowerTable();
constexpr std::array<unsigned char, 256> UPPER_TABLE = MakeUpperTable();

// The characters Windows-1252 places at 0x80-0x9F; 0 marks the five unused bytes.
constexpr char32_t CP1252_HIGH_CONTROLS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Codes up to 0xFF pass through unchanged. Higher ones are looked up by value, and their index
// gives the byte: 0x20AC sits at index 0 and becomes 0x80, 0x201C at index 19 becomes 0x93.
char NarrowCharacter(wchar_t wide)
{
    const auto code = static_cast<std::uint32_t>(wide);
    if (code <= 0xFF)
        return static_cast<char>(code);
    // The zeros marking unused bytes cannot match, because every code that gets here is above
    // 0xFF.
    for (int i = 0; i < 32; ++i)
        if (CP1252_HIGH_CONTROLS[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

// The count is tested before the character is read, so a text without a terminating zero is never
// read past count.
std::string NarrowUpTo(const wchar_t* text, size_t count)
{
    std::string result;
    result.reserve(count);
    for (size_t i = 0; i < count && text[i] != 0; ++i)
        result.push_back(NarrowCharacter(text[i]));
    return result;
}
} // namespace

std::string IntToString(int value)
{
    return std::to_string(value);
}

std::string FloatToString3(float value)
{
    return FormatDouble("%.3f", value);
}

std::string FloatToString(float value, int precision)
{
    return FormatDouble(PrecisionFormat(precision), value);
}

std::string DoubleToString(double value, int precision)
{
    return FormatDouble(PrecisionFormat(precision), value);
}

std::string CharToString(char c)
{
    return std::string(1, c);
}

// Skips white space, takes at most one sign and stops at the first character that is not a digit:
// " -12ab" gives -12, and a text without leading digits gives 0.
int StringToInt(const std::string& text)
{
    const char* p = text.c_str();
    while (IsCSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Accumulate the magnitude in 64 bits and stop growing once it is out of
    // range, so long digit strings cannot overflow.
    std::int64_t magnitude = 0;
    // One more than INT_MAX, since INT_MIN has that magnitude: "-2147483648" must come through
    // exactly.
    const std::int64_t limit = static_cast<std::int64_t>(INT_MAX) + 1;
    // Digits past the limit are still consumed but no longer added. The magnitude peaks at limit *
    // 10 + 9, far inside 64 bits, and already lies out of range, so the result saturates.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (*p - '0');
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Working in signed 64 bits lets a negative end compare correctly with the size; it falls below
// first and gives an empty string. SubString(2, "abcdef", 4) gives "cd".
std::string SubString(int begin, const std::string& text, int end)
{
    const std::int64_t size = static_cast<std::int64_t>(text.size());
    const std::int64_t first = begin < 0 ? 0 : begin;
    const std::int64_t last = end < size ? end : size;
    if (first >= last)
        return std::string();
    return text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
}

std::string TrimWhiteSpace(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsTrimmed(text[first]))
        ++first;
    // The bound last > first stops the scan on a text of nothing but white space, where first has
    // already reached the end, and leaves an empty result.
    while (last > first && IsTrimmed(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

int FindLastOf(const std::string& text, char c, int end)
{
    size_t count = text.size();
    if (end >= 0 && static_cast<size_t>(end) < count)
        count = static_cast<size_t>(end);
    // With a count of 0, count - 1 would wrap to the largest size_t and rfind would search the
    // whole text.
    if (count == 0)
        return -1;
    return ToPosition(text.rfind(c, count - 1));
}

int FindLastAtOrBefore(const std::string& text, char c, int position)
{
    // A negative position cast to size_t would become huge and match anywhere in the text.
    if (position < 0)
        return -1;
    return ToPosition(text.rfind(c, static_cast<size_t>(position)));
}

// For "a(b~c)~d" with "(" and ")", the "~" at 3 is passed over at depth 1, the ")" at 5 returns
// the depth to 0, and the answer is 6.
int FindOutsideNesting(int start, const std::string& text, char separator, std::string_view openers,
                       std::string_view closers)
{
    // The depth counts open nested parts; a closer met outside of any drives it
    // below zero, and at odd negative depths nothing opens or closes any more.
    std::int64_t depth = 0;
    for (size_t i = start < 0 ? 0 : static_cast<size_t>(start); i < text.size(); ++i)
    {
        const char c = text[i];
        // Tested before the nesting characters, so a separator that is also an opener or closer
        // still ends the search at depth 0.
        if (depth == 0 && c == separator)
            return static_cast<int>(i);
        // The order of the two tests matters for a character in both sets: at even depth it opens,
        // at odd positive depth it closes. A quote therefore takes the depth from 0 to 1 and back.
        if (depth % 2 == 0)
        {
            if (Contains(openers, c))
                ++depth;
            else if (Contains(closers, c))
                --depth;
        }
        else if (depth > 0)
        {
            if (Contains(closers, c))
                --depth;
            else if (Contains(openers, c))
                ++depth;
        }
    }
    return -1;
}

// Yields one piece more than there are separators, so "a,,b" gives "a", "" and "b", and a trailing
// separator adds an empty last piece.
std::vector<std::string> SplitString(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t first = 0;
    for (;;)
    {
        const size_t found = text.find(separator, first);
        if (found == std::string::npos)
            break;
        pieces.push_back(text.substr(first, found - first));
        first = found + 1;
    }
    pieces.push_back(text.substr(first));
    return pieces;
}

std::vector<std::string> SplitOutsideNesting(const std::string& text, std::string_view openers,
                                             std::string_view closers)
{
    std::vector<std::string> pieces;
    size_t first = 0;
    for (;;)
    {
        // Each search starts afresh at depth 0 behind the last separator.
        const int found = FindOutsideNesting(static_cast<int>(first), text, '~', openers, closers);
        if (found < 0)
            break;
        pieces.push_back(text.substr(first, static_cast<size_t>(found) - first));
        first = static_cast<size_t>(found) + 1;
    }
    // After a trailing separator first equals the size, which substr accepts and answers with an
    // empty piece.
    pieces.push_back(text.substr(first));
    return pieces;
}

bool ReplaceFirst(const std::string& pattern, std::string& text, const std::string& replacement)
{
    // find would report an empty pattern at position 0, and the replacement would be inserted
    // there.
    if (pattern.empty())
        return false;
    const size_t found = text.find(pattern);
    if (found == std::string::npos)
        return false;
    text.replace(found, pattern.size(), replacement);
    return true;
}

void ReplaceAll(const char* pattern, std::string& text, const char* replacement)
{
    if (pattern == nullptr || *pattern == '\0')
        return;
    // Copies, so that texts pointing into the string itself stay valid.
    const std::string patternText(pattern);
    const std::string replacementText(replacement == nullptr ? "" : replacement);
    size_t from = 0;
    for (;;)
    {
        const size_t found = text.find(patternText, from);
        if (found == std::string::npos)
            return;
        text.replace(found, patternText.size(), replacementText);
        // Stepping over the inserted text also guarantees an end: replacing "a" by "aa" in "aba"
        // gives "aabaa", where resuming at found would match the new text forever.
        from = found + replacementText.size();
    }
}

void BackslashToSlash(std::string& text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
}

void CapitaliseFirst(std::string& text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - ('a' - 'A'));
}

// One byte maps to one byte, so the length and all positions stay the same; 0xDF becomes a single
// "s".
void FoldAccents(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(FOLD_TABLE[static_cast<unsigned char>(c)]);
}

char AnsiToLower(char c)
{
    // The cast to unsigned char is needed where char is signed: byte 0xC4 would otherwise be a
    // negative index.
    return static_cast<char>(LOWER_TABLE[static_cast<unsigned char>(c)]);
}

char AnsiToUpper(char c)
{
    return static_cast<char>(UPPER_TABLE[static_cast<unsigned char>(c)]);
}

void AnsiLowerCase(std::string& text)
{
    for (char& c : text)
        c = AnsiToLower(c);
}

void AnsiUpperCase(std::string& text)
{
    for (char& c : text)
        c = AnsiToUpper(c);
}

std::string WideToNarrow(const std::wstring& text)
{
    return NarrowUpTo(text.c_str(), text.size());
}

std::string WideToNarrow(const wchar_t* text, int count)
{
    // Rejects a negative count before the cast to size_t would make it enormous.
    if (text == nullptr || count <= 0)
        return std::string();
    return NarrowUpTo(text, static_cast<size_t>(count));
}

// Differs from WideToNarrow above 0xFF: 0x20AC becomes 0xAC here instead of 0x80. A character such
// as 0x0100 puts a zero byte inside the result, so its size can exceed what strlen would report.
std::string WideToNarrowLowByte(const wchar_t* text)
{
    std::string result;
    if (text == nullptr)
        return result;
    for (; *text != 0; ++text)
        result.push_back(static_cast<char>(static_cast<std::uint32_t>(*text) & 0xFF));
    return result;
}
