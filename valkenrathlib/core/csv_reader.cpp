// Reading semicolon-separated tables.

#include "core/csv_reader.h"

#include "vfs/stream.h"

#include <cstdint>

CCsvReader::CCsvReader(std::unique_ptr<CStream> stream) : m_Stream(std::move(stream))
{
}

// Defined here, where vfs/stream.h is included: unique_ptr needs the complete CStream to delete
// it, and the header only declares it.
CCsvReader::~CCsvReader() = default;

bool CCsvReader::SkipLine()
{
    if (m_Stream == nullptr)
        return false;
    for (;;)
    {
        const int character = m_Stream->GetChar();
        if (character == CStream::END_OF_STREAM)
            return false;
        if (character == '\n')
            return true;
    }
}

bool CCsvReader::ReadField(std::string& text)
{
    text.clear();
    if (m_Stream == nullptr)
        return false;
    for (;;)
    {
        const int character = m_Stream->GetChar();
        if (character == CStream::END_OF_STREAM)
            return false;
        // Both separators give true, so the caller must know the column count. SkipLine after a
        // line's last field would drop the following line.
        if (character == ';' || character == '\n')
            return true;
        text += static_cast<char>(character);
    }
}

bool CCsvReader::ReadInt(std::int32_t& value)
{
    std::string text;
    if (!ReadField(text))
        return false;
    // A field without a number still succeeds, with 0.
    value = ParseInt(text);
    return true;
}

std::int32_t CCsvReader::ParseInt(const std::string& text)
{
    std::size_t i = 0;
    // The white space of the C locale.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Held to the 32-bit range instead of overflowing.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        // magnitude is at most 2147483648 before this step, so the product fits 64 bits. For
        // "-9999999999" the tenth digit exceeds the limit, which leaves 2147483648 and returns
        // INT32_MIN.
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
