#pragma once
// Bitmap fonts made from descriptor text for the font tests: glyphs of a
// fixed advance, a few of them without height, and kerning where asked.

#include "graphics/bitmap_font.h"
#include "persistence/text_lexer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <memory>
#include <string>

namespace graphics_test
{
// The two header lines of a descriptor with the line height and base given.
inline std::string FntHeader(int lineHeight, int base)
{
    return "info face=\"Test\" size=16 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 aa=1 "
           "padding=0,0,0,0 spacing=1,1\n"
           "common lineHeight=" +
           std::to_string(lineHeight) + " base=" + std::to_string(base) + " scaleW=256 scaleH=256 pages=1\n";
}

inline std::string FntChar(int code, int advance, int height, int x = 0, int y = 0)
{
    return "char id=" + std::to_string(code) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
           " width=" + std::to_string(advance) + " height=" + std::to_string(height) +
           " xoffset=0 yoffset=0 xadvance=" + std::to_string(advance) + " page=0\n";
}

inline std::string FntKerning(int first, int second, int amount)
{
    return "kerning first=" + std::to_string(first) + " second=" + std::to_string(second) +
           " amount=" + std::to_string(amount) + "\n";
}

// Printable glyphs 33..255 of the advance and height 12, the space and a
// few more without height.
inline std::string StandardFnt(int advance = 10, int lineHeight = 19)
{
    std::string text = FntHeader(lineHeight, 15);
    text += FntChar(' ', advance, 0);
    for (int code = 33; code < 256; ++code)
        text += FntChar(code, advance, 12, (code % 16) * 16, (code / 16) * 16);
    return text;
}

inline void ReadFntText(CBitmapFont& font, const std::string& text)
{
    CTextLexer lexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true), true);
    font.ReadFnt(lexer);
}

inline std::unique_ptr<CBitmapFont> MakeFont(const std::string& fnt = StandardFnt())
{
    auto font = std::make_unique<CBitmapFont>(nullptr);
    ReadFntText(*font, fnt);
    return font;
}
} // namespace graphics_test
