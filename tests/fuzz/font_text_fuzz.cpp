// Fuzzes the bitmap fonts' text handling: the input, split at its first
// zero byte, is a text to measure, fit, wrap and lay out in 3-D (with the
// text codes on and off) and a descriptor for a second font to read.

#include "graphics/bitmap_font.h"
#include "persistence/text_lexer.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
std::string FixedDescriptor()
{
    std::string text = "info face=\"F\" size=16 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 aa=1 "
                       "padding=0,0,0,0 spacing=1,1\ncommon lineHeight=19 base=15 scaleW=256 scaleH=256 pages=1\n";
    for (int code = 32; code < 256; ++code)
        text += "char id=" + std::to_string(code) + " x=1 y=2 width=7 height=" + std::to_string(code % 5 == 0 ? 0 : 9) +
                " xoffset=0 yoffset=1 xadvance=" + std::to_string(code % 11) + " page=0\n";
    text += "kerning first=65 second=86 amount=-2\n";
    return text;
}

void ReadDescriptor(CBitmapFont& font, std::string_view text)
{
    CTextLexer lexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true), true);
    font.ReadFnt(lexer);
}

void Exercise(CBitmapFont& font, std::string_view text)
{
    font.GetTextWidth(text);
    std::int16_t width = 0;
    std::int16_t height = 0;
    font.MeasureText(text, 0, 0, 2, 2, width, height);
    font.MeasureText(text, 60, 0, 0, 0, width, height);
    std::string result;
    font.FitText(text, result, 80, 40, 3, 3);
    font.WrapText(text, result, 80, 60, 3, 3, true, false);
    font.WrapText(text, result, 80, 60, 3, 3, false, false);
    font.WrapText(text, result, 50, 1000, 0, 0, false, true);
    std::vector<float> vertices;
    CBitmapFont::BuildText3dVertices(font, vertices, text, {}, {0, 1, 0}, {1, 0, 0}, 1.0f, 40);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        SetLogger(new CNullLogger);
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    // Exact-size copies: a read past either end is caught.
    const std::string text(input.substr(0, split));
    const std::string descriptor(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));

    static CBitmapFont* font = [] {
        auto* made = new CBitmapFont(nullptr);
        ReadDescriptor(*made, FixedDescriptor());
        return made;
    }();
    font->SetTextEffects(true);
    Exercise(*font, text);
    font->SetTextEffects(false);
    Exercise(*font, text);

    CBitmapFont read(nullptr);
    ReadDescriptor(read, descriptor);
    Exercise(read, text);
    return 0;
}
