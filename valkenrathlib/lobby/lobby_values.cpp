// The value encodings of the lobby's commands and records.

#include "lobby/lobby_values.h"

#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"

#include <charconv>
#include <cstdio>

namespace LobbyValues
{
bool ReadBoundedString(CReader& reader, std::string& value, std::size_t maxBytes, bool newlinesAllowed)
{
    // A value the reader reports as malformed keeps what the reader made of
    // it; only a value over the bound is refused.
    std::string text = value;
    reader.ReadString(text, newlinesAllowed);
    if (text.size() > maxBytes)
        return false;
    value = std::move(text);
    return true;
}

bool ReadDigit(CReader& reader, int& value)
{
    std::uint8_t digit = 0;
    if (!reader.ReadDigit(digit) || digit > 9)
        return false;
    value = digit;
    return true;
}

void WriteDigit(CWriter& writer, int key, int value)
{
    writer.WriteInt(key, value);
}

bool ReadNameList(CReader& reader, std::vector<std::string>& names)
{
    std::vector<std::string> read;
    ReadStringVector(reader, read);
    if (read.size() > MAX_LIST_ENTRIES)
        return false;
    for (const std::string& name : read)
        if (name.size() > MAX_NAME_BYTES)
            return false;
    names = std::move(read);
    return true;
}

void WriteNameList(CWriter& writer, int key, const std::vector<std::string>& names)
{
    WriteStringVector(writer, key, names);
}

std::string UserNameFault(const std::string& name)
{
    if (name.empty())
        return "the name is empty";
    if (name.size() > MAX_NAME_BYTES)
        return "the name is " + std::to_string(name.size()) + " bytes long, over the bound of " +
               std::to_string(MAX_NAME_BYTES);
    for (std::size_t at = 0; at < name.size(); ++at)
    {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x20 || byte == 0x7F)
        {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", byte);
            return "the name holds the control byte " + std::string(code) + " at byte " + std::to_string(at + 1);
        }
        if (byte == '"')
            return "the name holds a double quote at byte " + std::to_string(at + 1);
    }
    return std::string();
}

std::string Printable(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F && byte != '\\')
        {
            shown += c;
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        shown += code;
    }
    return shown;
}

bool ReadData(CReader& reader, CByteBuffer& data)
{
    CByteBuffer read;
    if (!reader.ReadByteBuffer(read) || read.GetSize() > MAX_DATA_BYTES)
        return false;
    data = std::move(read);
    return true;
}

void WriteData(CWriter& writer, int key, const CByteBuffer& data)
{
    writer.WriteByteBuffer(key, data);
}

std::string FormatDateTime(const SDateTime& time)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d", time.m_Year, time.m_Month, time.m_Day, time.m_Hour,
                  time.m_Minute);
    return text;
}

namespace
{
bool ParseWhole(std::string_view text, int& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// The piece before the separator and the rest after it; false without one.
bool SplitAt(std::string_view& rest, char separator, std::string_view& piece)
{
    const std::size_t at = rest.find(separator);
    if (at == std::string_view::npos)
        return false;
    piece = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}
} // namespace

SDateTime ParseDateTime(const std::string& text)
{
    std::string_view rest = text;
    std::string_view year, month, day, hour;
    SDateTime time;
    if (!SplitAt(rest, '-', year) || !SplitAt(rest, '-', month) || !SplitAt(rest, ' ', day) ||
        !SplitAt(rest, ':', hour))
        return SDateTime();
    if (!ParseWhole(year, time.m_Year) || !ParseWhole(month, time.m_Month) || !ParseWhole(day, time.m_Day) ||
        !ParseWhole(hour, time.m_Hour) || !ParseWhole(rest, time.m_Minute))
        return SDateTime();
    return time;
}

int ToInt(const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() ? value : 0;
}
} // namespace LobbyValues
