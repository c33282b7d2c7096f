// Cleaning text that another player wrote.

#include "text/player_text.h"

std::string CleanPlayerText(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0xA7)
            ++i;
        else if (byte != 0xA3 && byte >= 0x20 && byte != 0x7F)
            plain += text[i];
    }
    return plain;
}
