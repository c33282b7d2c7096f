#pragma once
// The text codes embedded in the texts that fonts draw (Windows-1252 bytes):
// 0xA7 and a code byte switch the colour ("!" back to the font colour), "@"
// and a three-letter tag show a flag, 0xA3 and a name of letters and "_" a
// named icon, 0xA4 icon 0 and "{" with two digits a frame of icon 3. A code
// is read only when it is complete: one cut off at the end of the text (a
// chat line from a peer can end so) is no code, and its bytes are text.

#include <cstddef>
#include <string_view>

namespace TextCodes
{
constexpr unsigned char COLOR = 0xA7;
constexpr unsigned char NAMED_ICON = 0xA3;
constexpr unsigned char ICON_ZERO = 0xA4;
constexpr unsigned char FLAG = '@';
constexpr unsigned char ICON_FRAME = '{';
// The colour code that switches back to the font colour.
constexpr unsigned char FONT_COLOR = '!';
constexpr int ICON_ZERO_WIDTH = 16;
constexpr int ICON_FRAME_WIDTH = 8;
// The longest icon name that drawing reads.
constexpr std::size_t MAX_ICON_NAME = 127;

inline unsigned char At(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

inline bool IsNameLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The bytes of the code at i (its lead byte included), or 0 when no complete
// code starts there. The named icon's length covers its name letters.
inline std::size_t CodeLength(std::string_view text, std::size_t i, bool iconZero)
{
    const std::size_t rest = text.size() - i;
    switch (At(text, i))
    {
    case COLOR:
        return rest >= 2 ? 2 : 0;
    case FLAG:
        return rest >= 4 ? 4 : 0;
    case ICON_FRAME:
        return rest >= 3 ? 3 : 0;
    case ICON_ZERO:
        return iconZero ? 1 : 0;
    case NAMED_ICON:
    {
        if (rest < 2)
            return 0;
        std::size_t end = i + 1;
        while (end < text.size() && IsNameLetter(At(text, end)))
            ++end;
        return end - i;
    }
    default:
        return 0;
    }
}
} // namespace TextCodes
