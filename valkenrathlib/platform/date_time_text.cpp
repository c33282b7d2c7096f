// The date and time texts of the lobby.

#include "platform/date_time_text.h"

#include <cstdlib>
#include <string>

namespace
{
// The decimal number at the start of the piece, as the C library reads it;
// 0 for none. Out-of-range values are clamped.
int ReadPiece(std::string_view piece)
{
    const std::string text(piece);
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > 2147483647L)
        return 2147483647;
    if (value < -2147483647L - 1)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// The piece from start up to the separator (or the end), and the position after it.
std::string_view TakePiece(std::string_view text, std::size_t& start, char separator)
{
    if (start >= text.size())
        return {};
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos)
        end = text.size();
    const std::string_view piece = text.substr(start, end - start);
    start = end + 1;
    return piece;
}
} // namespace

SDateTimeText ParseDateTimeText(std::string_view text)
{
    std::size_t at = 0;
    SDateTimeText result;
    result.m_Year = ReadPiece(TakePiece(text, at, '-'));
    result.m_Month = ReadPiece(TakePiece(text, at, '-'));
    result.m_Day = ReadPiece(TakePiece(text, at, ' '));
    result.m_Hour = ReadPiece(TakePiece(text, at, ':'));
    result.m_Minute = ReadPiece(TakePiece(text, at, ':'));
    return result;
}
