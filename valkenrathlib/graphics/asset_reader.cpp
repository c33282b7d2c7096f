// The asset node reader, text and binary forms.

#include "graphics/asset_reader.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Loads an asset into a tree of named sections with float, integer and string properties.
// LoadAssetFile reads the whole file into memory, and ParseAssetFile uses its first four bytes to
// choose the binary or the text parser. Both parsers run once from front to back and place what
// they find by the same rule: the section read last is the end of the chain of last children, and
// properties join it. The text form passes over lines it cannot use, while the binary form stops
// at the first bad record.
constexpr std::int64_t MAX_ASSET_FILE_BYTES = 256 * 1024 * 1024;

// The section a property belongs to: from the root, the last child at every level.
CAssetNode& CurrentNode(CAssetNode& root)
{
    // Relies on new sections being appended last, which makes this chain end at the most recent
    // one.
    CAssetNode* node = &root;
    while (!node->GetChildren().empty())
        node = &node->GetChildren().back();
    return *node;
}

// A section of the depth goes under the node reached by stepping depth times
// into the last child; it is dropped when a step finds no child.
void AddSection(CAssetNode& root, int depth, std::string_view name)
{
    // After [object] and [[group]], a depth of 2 steps to object, then to group, and adds there.
    // When a section is dropped, the properties after it join the section that was current before.
    CAssetNode* node = &root;
    for (int step = 0; step < depth; ++step)
    {
        if (node->GetChildren().empty())
            return;
        node = &node->GetChildren().back();
    }
    AddChild(*node, name);
}

void AddTexts(CAssetNode& node, std::string_view name, const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    AddTextAttribute(static_cast<std::int32_t>(texts.size()), node, name, pointers.data());
}

// The text form. The buffer ends in a zero byte one past length, so the
// number conversions always stop inside it.
class CTextAssetParser
{
public:
    CTextAssetParser(const char* text, std::size_t length, CAssetNode& root)
        : m_Text(text), m_Length(length), m_Root(root)
    {
    }

    void Parse()
    {
        // The first four bytes hold the binary magic in the other form and
        // are never read in this one.
        std::size_t at = std::min<std::size_t>(4, m_Length);
        while (true)
        {
            at = SkipWhite(at);
            if (at >= m_Length)
                return;
            const std::size_t lineEnd = FindLineEnd(at);
            if (m_Text[at] == '[')
                ParseSection(at, lineEnd);
            else if (m_Text[at] != '#')
                ParseProperty(at, lineEnd);
            // The byte at the old position was not white space, so lineEnd lies beyond it and the
            // loop moves on. Values that a property took from later lines are met again here; a
            // line such as 0 1 0 is dropped because 1 is no kind letter.
            at = lineEnd;
        }
    }

private:
    static bool IsWhite(char c)
    {
        // Without the cast a byte such as 0xE9 would be negative where char is signed, and would
        // count as white space.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 33 || byte == 127;
    }

    std::size_t SkipWhite(std::size_t at) const
    {
        while (at < m_Length && IsWhite(m_Text[at]))
            ++at;
        return at;
    }

    std::size_t SkipToken(std::size_t at) const
    {
        while (at < m_Length && !IsWhite(m_Text[at]))
            ++at;
        return at;
    }

    std::size_t FindLineEnd(std::size_t at) const
    {
        const void* newline = std::memchr(m_Text + at, '\n', m_Length - at);
        return newline == nullptr ? m_Length : static_cast<std::size_t>(static_cast<const char*>(newline) - m_Text);
    }

    std::size_t FindInLine(std::size_t at, std::size_t lineEnd, char c) const
    {
        const void* found = std::memchr(m_Text + at, c, lineEnd - at);
        return found == nullptr ? std::string::npos
                                : static_cast<std::size_t>(static_cast<const char*>(found) - m_Text);
    }

    // A value is taken only where a number starts, so a count larger than
    // the values given leaves the property short instead of eating the
    // sections and properties of the lines after it.
    bool StartsNumber(std::size_t at) const
    {
        if (at >= m_Length)
            return false;
        const char c = m_Text[at];
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    }

    void ParseSection(std::size_t at, std::size_t lineEnd)
    {
        // The bracket count gives the depth: [object] is depth 0, directly under the root, and
        // [[group]] is depth 1. A line without a closing bracket is ignored.
        int brackets = 0;
        while (at < lineEnd && m_Text[at] == '[')
        {
            ++brackets;
            ++at;
        }
        const std::size_t close = FindInLine(at, lineEnd, ']');
        if (close == std::string::npos)
            return;
        AddSection(m_Root, brackets - 1, std::string_view(m_Text + at, close - at));
    }

    void ParseProperty(std::size_t at, std::size_t lineEnd)
    {
        // The form is name, space, kind letter, count and values, as in p f 3 0 1 0.
        const std::size_t space = FindInLine(at, lineEnd, ' ');
        if (space == std::string::npos)
            return;
        const std::string_view name(m_Text + at, space - at);
        const char kind = m_Text[space + 1];
        if (kind != 'f' && kind != 'i' && kind != 's')
            return;
        std::size_t cursor = SkipWhite(space + 2);
        const long long declared = std::strtoll(m_Text + cursor, nullptr, 10);
        // Moves past the count to the first value, which may be on a later line, since a newline
        // is white space too.
        cursor = SkipWhite(SkipToken(cursor));
        // Every value takes at least one byte of the file.
        const auto count = static_cast<std::size_t>(std::clamp<long long>(
            declared, 0, static_cast<long long>(m_Length - std::min(cursor, m_Length))));
        CAssetNode& node = CurrentNode(m_Root);
        if (kind == 'f')
            AddFloatAttribute(node, name, ReadFloats(cursor, count));
        else if (kind == 'i')
            AddIntAttribute(node, name, ReadInts(cursor, count));
        else
            AddTexts(node, name, ReadStrings(cursor, count));
    }

    // The leading :: is needed because inside the class this method hides the free function of the
    // same name.
    void AddFloatAttribute(CAssetNode& node, std::string_view name, const std::vector<float>& values)
    {
        ::AddFloatAttribute(node, name, static_cast<std::int32_t>(values.size()), values.data());
    }

    void AddIntAttribute(CAssetNode& node, std::string_view name, const std::vector<std::int32_t>& values)
    {
        ::AddIntAttribute(node, name, static_cast<std::int32_t>(values.size()), values.data());
    }

    std::vector<float> ReadFloats(std::size_t cursor, std::size_t count) const
    {
        std::vector<float> values;
        values.reserve(count);
        // The step passes the whole token, so 1.5x gives 1.5 and its tail is not taken for another
        // value.
        for (; values.size() < count && StartsNumber(cursor); cursor = SkipWhite(SkipToken(cursor)))
            values.push_back(std::strtof(m_Text + cursor, nullptr));
        return values;
    }

    std::vector<std::int32_t> ReadInts(std::size_t cursor, std::size_t count) const
    {
        std::vector<std::int32_t> values;
        values.reserve(count);
        for (; values.size() < count && StartsNumber(cursor); cursor = SkipWhite(SkipToken(cursor)))
        {
            const long long value = std::strtoll(m_Text + cursor, nullptr, 10);
            // Clamped rather than cut, so 3000000000 becomes 2147483647 and not a negative number.
            values.push_back(static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX)));
        }
        return values;
    }

    std::vector<std::string> ReadStrings(std::size_t cursor, std::size_t count) const
    {
        std::vector<std::string> texts;
        while (texts.size() < count)
        {
            cursor = SkipWhite(cursor);
            if (cursor >= m_Length || m_Text[cursor] != '"')
                break;
            std::size_t close = cursor + 1;
            // A quote after a backslash belongs to the text. The search may cross lines; a string
            // without a closing quote is dropped, while those before it are kept.
            while (close < m_Length && (m_Text[close] != '"' || m_Text[close - 1] == '\\'))
                ++close;
            if (close >= m_Length)
                break;
            std::string text(m_Text + cursor + 1, close - cursor - 1);
            UnescapeText(text);
            texts.push_back(std::move(text));
            cursor = close + 1;
        }
        return texts;
    }

    const char* m_Text;
    std::size_t m_Length;
    CAssetNode& m_Root;
};

// The binary form: every read is checked against the bytes left.
class CBinaryAssetParser
{
public:
    CBinaryAssetParser(const std::uint8_t* bytes, std::size_t length, const std::string& path, CAssetNode& root)
        : m_Bytes(bytes), m_Length(length), m_Path(path), m_Root(root)
    {
    }

    bool Parse()
    {
        m_At = 4;
        while (m_At < m_Length)
        {
            const std::size_t recordAt = m_At;
            const std::uint8_t letter = m_Bytes[m_At++];
            const bool good = letter == '[' ? ParseSection() : letter == '!' ? ParseProperty() : false;
            // A record does not state its total length, so the next one cannot be found after a
            // bad one. What was read earlier stays in the tree.
            if (!good)
            {
                LOG(LOG_CATEGORY_VALKENRATH_ERROR)
                    << "Asset bad record at byte " << recordAt << " of file: " << m_Path << std::endl;
                return false;
            }
        }
        return true;
    }

private:
    // Needs m_At to be at most m_Length, or the unsigned difference would wrap to a huge number;
    // the reads therefore check before they advance.
    std::size_t Left() const { return m_Length - m_At; }

    bool ParseSection()
    {
        // Parse has consumed the first bracket, so the extra ones counted here are the depth
        // itself, where the text form subtracts one.
        int depth = 0;
        while (m_At < m_Length && m_Bytes[m_At] == '[')
        {
            ++depth;
            ++m_At;
        }
        const auto* start = reinterpret_cast<const char*>(m_Bytes + m_At);
        const std::size_t length = strnlen(start, Left());
        // strnlen returns its limit when it finds no zero byte, so this catches a name that is not
        // terminated.
        if (length == Left())
            return false;
        AddSection(m_Root, depth, std::string_view(start, length));
        m_At += length + 1;
        return true;
    }

    bool ReadInt32(std::int32_t& value)
    {
        if (Left() < 4)
            return false;
        // Built from the last byte down, so the value is little-endian on any machine: 01 02 00 00
        // gives 513.
        std::uint32_t bits = 0;
        for (int i = 3; i >= 0; --i)
            bits = bits << 8 | m_Bytes[m_At + static_cast<std::size_t>(i)];
        value = static_cast<std::int32_t>(bits);
        m_At += 4;
        return true;
    }

    bool ParseProperty()
    {
        if (Left() < 1)
            return false;
        const std::size_t nameLength = m_Bytes[m_At++];
        // The extra byte is the kind, which follows the name.
        if (Left() < nameLength + 1)
            return false;
        const std::string_view name(reinterpret_cast<const char*>(m_Bytes + m_At), nameLength);
        m_At += nameLength;
        const std::uint8_t kind = m_Bytes[m_At++];
        std::int32_t count = 0;
        if ((kind != 'f' && kind != 'i' && kind != 's') || !ReadInt32(count) || count < 0)
            return false;
        CAssetNode& node = CurrentNode(m_Root);
        if (kind == 's')
            return ParseStrings(node, name, count);
        // Checked before the vector is made, so a false count cannot ask for a huge allocation.
        // With 10 bytes left, 2 values pass and 3 do not. It also means the reads below cannot run
        // short.
        if (static_cast<std::size_t>(count) > Left() / 4)
            return false;
        // The values are copied out: the buffer gives no alignment for them.
        const auto n = static_cast<std::size_t>(count);
        std::vector<std::int32_t> values(n);
        for (std::int32_t& value : values)
            ReadInt32(value);
        if (kind == 'f')
        {
            std::vector<float> floats(n);
            // An empty vector's data may be null, which memcpy must not get.
            if (n > 0)
                std::memcpy(floats.data(), values.data(), n * 4);
            AddFloatAttribute(node, name, count, floats.data());
        }
        else
            AddIntAttribute(node, name, count, values.data());
        return true;
    }

    bool ParseStrings(CAssetNode& node, std::string_view name, std::int32_t count)
    {
        // Every string takes at least its four length bytes.
        if (static_cast<std::size_t>(count) > Left() / 4)
            return false;
        // Gathered in full first, so a bad string leaves the node without a partial property.
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            std::int32_t length = 0;
            if (!ReadInt32(length) || length < 0 || static_cast<std::size_t>(length) > Left())
                return false;
            const auto* start = reinterpret_cast<const char*>(m_Bytes + m_At);
            // The text ends at a zero byte inside the declared length, but the full length is
            // skipped: 5 bytes holding abc and two zeros give abc.
            texts.emplace_back(start, strnlen(start, static_cast<std::size_t>(length)));
            m_At += static_cast<std::size_t>(length);
        }
        AddTexts(node, name, texts);
        return true;
    }

    const std::uint8_t* m_Bytes;
    std::size_t m_Length;
    std::size_t m_At = 0;
    const std::string& m_Path;
    CAssetNode& m_Root;
};

} // namespace

bool ParseAssetFile(const std::uint8_t* bytes, std::size_t length, const std::string& path, CAssetNode& root)
{
    // The length is tested first, since memcmp would read past a shorter buffer. Only the binary
    // form can return false.
    if (length >= 4 && std::memcmp(bytes, ASSET_BINARY_MAGIC, 4) == 0)
        return CBinaryAssetParser(bytes, length, path, root).Parse();
    // The text parser reads numbers with the C library, which needs a terminator.
    std::vector<char> text(bytes, bytes + length);
    text.push_back('\0');
    CTextAssetParser(text.data(), length, root).Parse();
    return true;
}

void LoadAssetFile(const std::string& path, CAssetNode& root)
{
    // An empty path is not looked up; it takes the length -1 and ends in the same log line as a
    // missing file.
    const std::int64_t length = path.empty() ? -1 : CVirtualFileSystem::GetFileLength(path);
    if (length < 0 || !CFile::Exists(path))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Asset cannot find file: " << path << std::endl;
        return;
    }
    if (length > MAX_ASSET_FILE_BYTES)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Asset file too large: " << path << std::endl;
        return;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        if (!bytes.empty())
            file.Read(bytes.data(), bytes.size());
    }
    catch (const CFileException&)
    {
        // Parsing has not begun at this point, so root stays as it was passed in.
        return;
    }
    // The result is not passed on: after a bad binary record root holds what was read before it.
    ParseAssetFile(bytes.data(), bytes.size(), path, root);
}
