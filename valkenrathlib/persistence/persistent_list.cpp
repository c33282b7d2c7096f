// Sequence members: lists of integers, strings and nested objects.

#include "persistence/persistent_list.h"

#include "persistence/lexer.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
// The common form of an item: an optional "-", then "0" or one to nine
// decimal digits without a leading 0, and nothing else; false for any other
// text, which the C library reads.
bool ReadShortDecimal(std::string_view text, int& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    // Nine digits give at most 999999999, which fits an int, so the loop needs no overflow check.
    // "010" is refused here because its leading 0 means octal.
    if (text.empty() || text.size() > 9 || (text[0] == '0' && text.size() > 1))
        return false;
    int result = 0;
    for (const char c : text)
    {
        // A character below '0' wraps to a large unsigned number, so one comparison rejects both
        // sides of the digit range.
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
        if (digit > 9)
            return false;
        result = result * 10 + static_cast<int>(digit);
    }
    value = negative ? -result : result;
    return true;
}

// The current item as "%i" reads it; 0, reported, when it holds no number or
// one beyond the 32-bit range.
int ReadIntItem(CReader& reader)
{
    // Three readings are tried in turn: the lexer's own whole number, the short decimal, then the
    // C library with base 0, where "0x1F" gives 31, "010" gives 8 and "12abc" gives 12.
    std::int64_t whole = 0;
    if (reader.GetLexer().GetWholeNumber(whole) && whole >= INT_MIN && whole <= INT_MAX)
        return static_cast<int>(whole);
    int quick = 0;
    if (ReadShortDecimal(reader.GetLexer().GetTokenText(), quick))
        return quick;
    const char* text = reader.GetLexer().GetToken().GetText();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(text, &end, 0);
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX)
    {
        reader.ReportMalformed();
        return 0;
    }
    return static_cast<int>(value);
}

// A block where a single item belongs is reported and passed over whole, so
// that its closing brace does not end the sequence.
bool SkipNestedBlock(CReader& reader)
{
    if (reader.GetLexer().GetTokenType() != TOKEN_OPEN_BRACE)
        return false;
    // Reported before anything more is taken, while the lexer still holds the opening brace that
    // the record names.
    reader.ReportMalformed();
    // The opening brace is already taken, so the depth starts at 1: for { 1 { 2 } 3 } it goes 1,
    // 2, 1, 0. The end of the input also stops the loop.
    for (int depth = 1; depth > 0 && reader.Take();)
    {
        const int type = reader.GetLexer().GetTokenType();
        if (type == TOKEN_OPEN_BRACE)
            ++depth;
        else if (type == TOKEN_CLOSE_BRACE)
            --depth;
    }
    return true;
}

// Shared by the list and the vector, which differ only in append. An item without a number still
// appends 0, while a nested block appends nothing: { 1 x { 2 } 3 } gives 1, 0, 3 and two reports.
template <class TAppend>
void ReadInts(CReader& reader, TAppend append)
{
    if (!PersistentList::BeginSequence(reader))
        return;
    while (PersistentList::NextItem(reader))
        if (!SkipNestedBlock(reader))
            append(ReadIntItem(reader));
}

void WriteNumber(CWriter& writer, int value)
{
    // The longest value, -2147483648, takes 11 characters. to_chars writes no terminator, so the
    // length comes from its end pointer.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    writer.WriteToken(CToken(std::string_view(text, static_cast<std::size_t>(result.ptr - text)), TOKEN_NUMBER));
}
} // namespace

bool ReadValueBlock(CReader& reader, std::vector<CToken>& values, std::size_t minCount)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        values.clear();
        return false;
    }
    // The size on entry is the limit and the vector is shrunk to what was read, so one that is
    // used again must be resized first.
    const std::size_t capacity = values.size();
    std::size_t count = 0;
    bool malformed = false;
    int depth = 1;
    while (depth > 0 && reader.Take())
    {
        const int type = reader.GetLexer().GetTokenType();
        if (type == TOKEN_CLOSE_BRACE)
            --depth;
        else if (type == TOKEN_OPEN_BRACE)
            ++depth, malformed = true;
        else if (depth == 1 && count < capacity)
            values[count++].Set(type, reader.GetLexer().GetTokenText());  // the text's bytes, not the whole token
        else
            malformed = true;
    }
    values.resize(count);
    // With room for 2 values, { 2 0.500 } passes, { 1 { 5 } } fails because of the nesting and { 1
    // 2 3 } because of the third token; the vector keeps the values stored before that.
    if (malformed || depth > 0 || count < minCount)
        return reader.ReportMalformed();
    return true;
}

namespace PersistentList
{
bool BeginSequence(CReader& reader)
{
    if (reader.IsValueBlock())
        return true;
    // A single value where a block belongs: reading on would take the items of
    // the enclosing block, and its closing brace, as items of this one.
    reader.ReportMalformed();
    return false;
}

bool NextItem(CReader& reader)
{
    // The type is noted before Take. The closing brace is consumed along with the false answer, so
    // the caller goes on directly with the enclosing block.
    const int next = reader.Peek();
    reader.Take();
    return next != TOKEN_CLOSE_BRACE && next != TOKEN_END_OF_INPUT;
}

bool IsItemBlock(CReader& reader)
{
    return reader.GetLexer().GetTokenType() == TOKEN_OPEN_BRACE;
}

void BeginMember(CWriter& writer, int key)
{
    writer.WriteMemberName(key);
    writer.BeginBlock();
}

void EndItem(CWriter& writer)
{
    writer.WriteToken(CToken(" ", TOKEN_SPACE));
}
} // namespace PersistentList

// Values are appended to what the list already holds; nothing is cleared first.
void ReadIntList(CReader& reader, CList<int>& list)
{
    ReadInts(reader, [&list](int value) { list.AddTail(value); });
}

void ReadIntVector(CReader& reader, std::vector<int>& values)
{
    ReadInts(reader, [&values](int value) { values.push_back(value); });
}

void WriteIntList(CWriter& writer, int key, const CList<int>& list)
{
    if (list.GetSize() == 0)
        return;
    PersistentList::BeginMember(writer, key);
    writer.WriteIndent(writer.GetDepth() - 1);
    // Nodes marked removed during a walk of the list are no longer its values.
    for (const CList<int>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
    {
        if (node->IsRemoved())
            continue;
        WriteNumber(writer, node->GetValue());
        PersistentList::EndItem(writer);
    }
    writer.EndBlock();
}

void WriteIntVector(CWriter& writer, int key, const std::vector<int>& values)
{
    // Without the member in the file, reading does not call ReadMember for this key and the object
    // keeps the value it had.
    if (values.empty())
        return;
    PersistentList::BeginMember(writer, key);
    for (const int value : values)
    {
        WriteNumber(writer, value);
        PersistentList::EndItem(writer);
    }
    writer.EndBlock();
}

bool WriteIdPairs(CWriter& writer, int key, const std::vector<CID>& ids)
{
    std::vector<int> pairs;
    pairs.reserve(ids.size() * 2);
    for (const CID& id : ids)
    {
        // Checked while collecting, before anything is written, so a false answer leaves the
        // output untouched. Type 4 with id 7 and type 4 with id 9 become 4 7 4 9.
        if (id.GetType() > INT_MAX || id.GetId() > INT_MAX)
            return false;
        pairs.push_back(static_cast<int>(id.GetType()));
        pairs.push_back(static_cast<int>(id.GetId()));
    }
    WriteIntVector(writer, key, pairs);
    return true;
}

void ReadIdPairs(CReader& reader, std::vector<CID>& ids)
{
    std::vector<int> pairs;
    ReadIntVector(reader, pairs);
    if (pairs.size() % 2 != 0)
        reader.ReportMalformed();
    // With five numbers the pairs at 0 and 2 are used and the fifth is left out, since 4 + 2
    // exceeds 5.
    for (std::size_t at = 0; at + 2 <= pairs.size(); at += 2)
    {
        if (pairs[at] < 0 || pairs[at + 1] < 0)
            reader.ReportMalformed();
        else
            ids.emplace_back(static_cast<std::uint32_t>(pairs[at]), static_cast<std::uint32_t>(pairs[at + 1]));
    }
}

void ReadStringVector(CReader& reader, std::vector<std::string>& values)
{
    if (!PersistentList::BeginSequence(reader))
        return;
    while (PersistentList::NextItem(reader))
    {
        if (SkipNestedBlock(reader))
            continue;
        const std::string_view text = reader.GetLexer().GetFullText();
        if (text.find('\n') != std::string_view::npos)
        {
            reader.ReportMalformed();
            // The placeholder keeps the item's position, so later strings do not move up.
            values.emplace_back(CReader::UNREADABLE_STRING);
        }
        else
        {
            values.emplace_back(text);
        }
    }
}

void WriteStringVector(CWriter& writer, int key, const std::vector<std::string>& values)
{
    if (values.empty())
        return;
    PersistentList::BeginMember(writer, key);
    for (const std::string& value : values)
    {
        writer.WriteIndent(writer.GetDepth() - 1);
        writer.WriteString(value);
    }
    writer.EndBlock();
}
