/*
 * Converts between Windows-1252 bytes and UTF-8, one code point at a time. Both directions share
 * the constant table for 0x80 to 0x9F; the other bytes have the same number as their code point.
 * Display text and file names follow different rules: text conversion drops or replaces what does
 * not fit, while a file name is converted whole or refused. No state is kept between calls.
 */
#include "text/code_page.h"

#include <utility>

namespace
{
// The characters that Windows-1252 places at 0x80 to 0x9F; the five bytes
// missing here are unassigned.
struct SWindows1252Extra
{
    std::uint32_t m_CodePoint;
    unsigned char m_Byte;
};
// Searched by byte in one direction and by code point in the other. Bytes and code points must
// both stay unique here, or a character would not come back as itself.
const SWindows1252Extra WINDOWS_1252_EXTRAS[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// The character of a byte of 0x80 to 0x9F, or 0 for an unassigned one.
std::uint32_t ExtraCodePoint(unsigned char byte)
{
    for (const SWindows1252Extra& extra : WINDOWS_1252_EXTRAS)
        if (extra.m_Byte == byte)
            return extra.m_CodePoint;
    // Zero can stand for "unassigned" because no entry of the table has that code point.
    return 0;
}

bool IsControl(std::uint32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// Decodes the UTF-8 sequence at text[position]; advances position past it, or
// past one byte when the sequence is malformed (then false).
bool DecodeUtf8(std::string_view text, std::size_t& position, std::uint32_t& codePoint)
{
    const unsigned char lead = static_cast<unsigned char>(text[position]);
    // Stepping past the lead byte before any check guarantees progress, so the callers' loops end
    // even on malformed input. After a bad sequence decoding resumes at the next byte: in 0xE2
    // 0x41 the first byte fails and the "A" is still read.
    ++position;
    int length;
    std::uint32_t minimum;
    if (lead < 0x80)
    {
        codePoint = lead;
        return true;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 1;
        // The smallest code point that needs this many bytes. It serves to refuse overlong forms:
        // 0xC0 0x80 decodes to 0, which is below 0x80.
        minimum = 0x80;
        codePoint = lead & 0x1Fu;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 2;
        minimum = 0x800;
        codePoint = lead & 0x0Fu;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 3;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    }
    else
        return false;
    // The position is at most the text's size here, so the subtraction cannot wrap.
    if (text.size() - position < static_cast<std::size_t>(length))
        return false;
    for (int i = 0; i < length; ++i)
    {
        const unsigned char next = static_cast<unsigned char>(text[position + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Six more bits from each following byte. For 0xE2 0x82 0xAC the value goes from 0x2 to
        // 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Surrogates and values above 0x10FFFF are not characters, even when their bytes have the
    // right shape.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return false;
    position += static_cast<std::size_t>(length);
    return true;
}

// The code points of the code page reach U+2122 at most: three bytes suffice.
void AppendUtf8(std::uint32_t codePoint, std::string& out)
{
    if (codePoint < 0x80)
        out.push_back(static_cast<char>(codePoint));
    else if (codePoint < 0x800)
    {
        // U+00E9 becomes 0xC3 0xA9: the upper bits 3 go into the lead byte and the lower six,
        // 0x29, into the second.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// The code point a byte of a file name stands for: the code page's
// character, or for an unassigned byte its own value (as Windows maps them).
std::uint32_t FileNameCodePoint(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const std::uint32_t codePoint = ExtraCodePoint(byte);
    return codePoint != 0 ? codePoint : byte;
}

// The inverse of FileNameCodePoint. The byte is meaningful only when the result is true, since it
// may be written on failure too.
bool FileNameByte(std::uint32_t codePoint, unsigned char& byte)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
    {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    if (codePoint < 0xA0)
    {
        byte = static_cast<unsigned char>(codePoint);
        // An unassigned byte stands for itself, so U+0081 gives 0x81. U+0080 is refused because
        // byte 0x80 already stands for U+20AC; accepting both would give two names on disk the
        // same name in the game.
        return ExtraCodePoint(byte) == 0;
    }
    for (const SWindows1252Extra& extra : WINDOWS_1252_EXTRAS)
        if (extra.m_CodePoint == codePoint)
        {
            byte = extra.m_Byte;
            return true;
        }
    return false;
}

std::string ConvertUtf8(std::string_view text, const char* missing)
{
    std::string result;
    std::size_t position = 0;
    while (position < text.size())
    {
        std::uint32_t codePoint = 0;
        unsigned char byte = 0;
        // Malformed sequences and control characters are skipped even when a replacement is given.
        // Newline and tab count as control characters here, although Windows1252ToUtf8 keeps them.
        if (!DecodeUtf8(text, position, codePoint) || IsControl(codePoint))
            continue;
        if (CodePointToWindows1252(codePoint, byte))
            result.push_back(static_cast<char>(byte));
        else if (missing != nullptr)
            result.push_back(*missing);
    }
    return result;
}
} // namespace

bool CodePointToWindows1252(std::uint32_t codePoint, unsigned char& byte)
{
    if (IsControl(codePoint))
        return false;
    // With the control ranges gone, what is left up to 0xFF is 0x20 to 0x7E and 0xA0 to 0xFF,
    // where byte and code point agree.
    if (codePoint <= 0xFF)
    {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    for (const SWindows1252Extra& extra : WINDOWS_1252_EXTRAS)
        if (extra.m_CodePoint == codePoint)
        {
            byte = extra.m_Byte;
            return true;
        }
    return false;
}

std::string Utf8ToWindows1252(std::string_view text)
{
    return ConvertUtf8(text, nullptr);
}

std::string Utf8ToWindows1252(std::string_view text, char missing)
{
    // ConvertUtf8 reads a single character through the pointer, so the address of the parameter is
    // enough and no terminator is needed.
    return ConvertUtf8(text, &missing);
}

std::string Windows1252ToUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
    {
        // Where char is signed, bytes from 0x80 up are negative and would fail the range tests
        // below without this cast.
        const auto byte = static_cast<unsigned char>(c);
        std::uint32_t codePoint = byte;
        if (byte >= 0x80 && byte < 0xA0)
        {
            codePoint = ExtraCodePoint(byte);
            if (codePoint == 0)
                continue;
        }
        else if ((byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F)
            continue;
        AppendUtf8(codePoint, result);
    }
    return result;
}

std::string FileNameToUtf8(std::string_view name)
{
    std::string result;
    result.reserve(name.size());
    for (const char c : name)
        AppendUtf8(FileNameCodePoint(static_cast<unsigned char>(c)), result);
    return result;
}

bool FileNameFromUtf8(std::string_view utf8, std::string& name)
{
    name.clear();
    std::string result;
    result.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size())
    {
        std::uint32_t codePoint = 0;
        unsigned char byte = 0;
        if (!DecodeUtf8(utf8, position, codePoint) || !FileNameByte(codePoint, byte))
            return false;
        result.push_back(static_cast<char>(byte));
    }
    // Handed over after the last character has converted, so a failure halfway does not leave a
    // partial name.
    name = std::move(result);
    return true;
}
