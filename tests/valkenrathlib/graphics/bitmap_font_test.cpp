#include "font_fixture.h"
#include "font_graphics_fixture.h"

#include "graphics/text_codes.h"
#include "support/recording_logger.h"
#include "platform/log.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
TEST(BitmapFontTest, HeaderGivesLineHeightAndBase)
{
    auto font = MakeFont(FntHeader(19, 15) + FntChar('A', 9, 12));
    EXPECT_EQ(font->GetLineHeight(), 19);
    EXPECT_EQ(font->GetBase(), 15);
    ASSERT_NE(font->GetGlyph('A'), nullptr);
    EXPECT_EQ(font->GetGlyph('A')->m_XAdvance, 9);
}

TEST(BitmapFontTest, ExtraHeaderLineLosesEveryGlyph)
{
    // Character lines must follow the two header lines directly: one page line between them costs
    // the font its glyphs, 'A' included.
    auto font = MakeFont(FntHeader(19, 15) + "page id=0 file=\"test.tga\"\n" + FntChar('A', 9, 12));
    for (int code = 0; code < CBitmapFont::GLYPH_COUNT; ++code)
        EXPECT_EQ(font->GetGlyph(static_cast<unsigned char>(code)), nullptr);
}

TEST(BitmapFontTest, SpaceNeverHasHeight)
{
    auto font = MakeFont(FntHeader(19, 15) + FntChar(' ', 5, 14));
    ASSERT_NE(font->GetGlyph(' '), nullptr);
    // The descriptor gives the blank a height of 14. The glyph is kept, since its advance is
    // needed, but its height is forced to 0.
    EXPECT_EQ(font->GetGlyph(' ')->m_Height, 0);
}

TEST(BitmapFontTest, OutOfRangeDescriptorLinesAreSkippedWithALogLine)
{
    std::vector<std::string> log;
    SetLogger(new CRecordingLogger(&log));
    // 300 and -1 do not fit a byte. 300 would wrap to 44, a comma, so the test looks there to show
    // that the code is refused and not truncated.
    std::string fnt = FntHeader(19, 15) + FntChar(300, 5, 5) + FntChar(-1, 5, 5) + FntChar('a', 7, 10);
    fnt += FntKerning('z', 'a', -1);
    // The first 256 pairs fill the list; the last two repeat the second characters 0 and 1 and are
    // refused because it is full. Apart from 'a' itself, the second characters have no glyph, and
    // their pairs are kept all the same.
    for (int i = 0; i < 258; ++i)
        fnt += FntKerning('a', i % 256, -1);
    auto font = MakeFont(fnt);
    ResetLogging();
    ASSERT_NE(font->GetGlyph('a'), nullptr);
    EXPECT_EQ(font->GetGlyph('a')->m_Kerning.size(), CBitmapFont::MAX_KERNING_PAIRS);
    EXPECT_EQ(font->GetGlyph(300 % 256), nullptr);
    // Two bad codes, one kerning without glyph, two pairs past the limit.
    EXPECT_EQ(log.size(), 5u);
}

// A character line with every member given.
std::string FntCharLine(int code, int x, int y, int width, int height, int xOffset, int yOffset, int advance, int page)
{
    return "char id=" + std::to_string(code) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
           " width=" + std::to_string(width) + " height=" + std::to_string(height) + " xoffset=" +
           std::to_string(xOffset) + " yoffset=" + std::to_string(yOffset) + " xadvance=" + std::to_string(advance) +
           " page=" + std::to_string(page) + "\n";
}

// Loads a font while its log lines are collected. The logger holds the address of the local
// vector, so logging is reset before the vector is returned. The font comes back through the
// reference.
std::vector<std::string> ReadLogged(const std::string& fnt, std::unique_ptr<CBitmapFont>& font)
{
    std::vector<std::string> log;
    SetLogger(new CRecordingLogger(&log));
    font = MakeFont(fnt);
    ResetLogging();
    return log;
}

TEST(BitmapFontTest, GlyphsThatCannotBeDrawnAreSkippedEachWithItsLine)
{
    // The header's picture is 256 by 256 with one page; the good glyphs
    // around the bad ones still load.
    const struct
    {
        // The lines run from 'b' to 'j' without a gap, because the loop below derives the
        // character from the index. 'b' fails since 250 + 10 passes 256. The huge advance of 'f'
        // is reported as 32767, so it is clamped to 16 bits before the range check.
        std::string m_Line;
        const char* m_Fault;
    } cases[] = {
        {FntCharLine('b', 250, 0, 10, 12, 0, 0, 10, 0), "rectangle 250,0 10x12 outside the 256x256 picture"},
        {FntCharLine('c', 0, 250, 10, 12, 0, 0, 10, 0), "rectangle 0,250 10x12 outside the 256x256 picture"},
        {FntCharLine('d', -1, 0, 10, 12, 0, 0, 10, 0), "rectangle -1,0 10x12 outside the 256x256 picture"},
        {FntCharLine('e', 0, 0, -4, 12, 0, 0, 10, 0), "rectangle 0,0 -4x12 outside the 256x256 picture"},
        {FntCharLine('f', 0, 0, 10, 12, 0, 0, 2147483647, 0), "advance 32767 out of range"},
        {FntCharLine('g', 0, 0, 10, 12, 0, 0, -3, 0), "advance -3 out of range"},
        {FntCharLine('h', 0, 0, 10, 12, -2000, 0, 10, 0), "offset -2000,0 out of range"},
        {FntCharLine('i', 0, 0, 10, 12, 0, 5000, 10, 0), "offset 0,5000 out of range"},
        {FntCharLine('j', 0, 0, 10, 12, 0, 0, 10, 3), "page 3 does not exist"},
    };
    std::string fnt = FntHeader(19, 15) + FntChar('a', 7, 10);
    for (const auto& c : cases)
        fnt += c.m_Line;
    // Of the three kernings, one has too large an amount and one a second character beyond a byte.
    // The last is good and must still load after them.
    fnt += FntChar('z', 9, 10, 246, 240) + FntKerning('a', 'z', 5000) + FntKerning('a', 300, -1) +
           FntKerning('a', 'z', -2);
    std::unique_ptr<CBitmapFont> font;
    const std::vector<std::string> log = ReadLogged(fnt, font);
    ASSERT_EQ(log.size(), std::size(cases) + 2);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const char code = static_cast<char>('b' + i);
        SCOPED_TRACE(code);
        EXPECT_EQ(font->GetGlyph(static_cast<unsigned char>(code)), nullptr);
        EXPECT_NE(log[i].find("line " + std::to_string(4 + i) + ": character " + std::to_string(code) +
                              " skipped: " + cases[i].m_Fault),
                  std::string::npos)
            << log[i];
    }
    EXPECT_NE(log[std::size(cases)].find("kerning 122 by 5000 skipped"), std::string::npos);
    EXPECT_NE(log[std::size(cases) + 1].find("kerning 300 by -1 skipped"), std::string::npos);
    ASSERT_NE(font->GetGlyph('a'), nullptr);
    ASSERT_NE(font->GetGlyph('z'), nullptr);
    // The advance of 'a', the one good kerning, then the advance of 'z': 14.
    EXPECT_EQ(font->GetTextWidth("az"), 7 - 2 + 9);
}

TEST(BitmapFontTest, AFontWithoutAUsableGlyphIsLeftAsAMissingOne)
{
    std::unique_ptr<CBitmapFont> font;
    const std::vector<std::string> log =
        ReadLogged(FntHeader(19, 15) + FntCharLine('a', 300, 0, 10, 12, 0, 0, 10, 0) + FntKerning('a', 'b', 1), font);
    for (int code = 0; code < CBitmapFont::GLYPH_COUNT; ++code)
        EXPECT_EQ(font->GetGlyph(static_cast<unsigned char>(code)), nullptr);
    // The header's 19 and 15 are dropped too, so the font cannot be told from one whose descriptor
    // was not found.
    EXPECT_EQ(font->GetLineHeight(), 0);
    EXPECT_EQ(font->GetBase(), 0);
    EXPECT_EQ(font->GetTextWidth("abc"), 0);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("has no usable glyph"), std::string::npos) << log.back();
}

TEST(BitmapFontTest, AHeaderLineHeightOrBaseOutOfRangeIsHeldWithALine)
{
    std::unique_ptr<CBitmapFont> font;
    const std::vector<std::string> log = ReadLogged(FntHeader(30000, -4) + FntChar('a', 7, 10), font);
    // Values out of range are moved to the nearest limit, 1024 above and 0 below, instead of
    // failing the font. Two log lines in all mean that 'a' loaded without complaint.
    EXPECT_EQ(font->GetLineHeight(), 1024);
    EXPECT_EQ(font->GetBase(), 0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("line 2: line height 30000 out of range"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("line 2: base -4 out of range"), std::string::npos) << log[1];
}

TEST(BitmapFontTest, KerningCountsInTextWidth)
{
    auto font = MakeFont(FntHeader(19, 15) + FntChar('a', 7, 10) + FntChar('b', 9, 10) + FntKerning('a', 'b', -2));
    EXPECT_EQ(font->GetTextWidth("ab"), 7 - 2 + 9);
    // A pair works in its written order alone, so "ba" gets no kerning and stays at 9 + 7.
    EXPECT_EQ(font->GetTextWidth("ba"), 16);
}

TEST(BitmapFontTest, TwoLinesGiveTheWiderLine)
{
    auto font = MakeFont();
    EXPECT_EQ(font->GetTextWidth("abc\nabcdef"), 60);
    EXPECT_EQ(font->GetTextWidth("abcdef\nab"), 60);
}

TEST(BitmapFontTest, EffectsDecideWhetherColourCodesTakeRoom)
{
    auto font = MakeFont();
    // The escape ends at 'R', which is no hex digit. With effects on, the code takes no room and
    // 30 pixels remain; with them off, its two bytes count as glyphs and make 50.
    const std::string text = "\xA7Rred";
    EXPECT_EQ(font->GetTextWidth(text), font->GetTextWidth("red"));
    font->SetTextEffects(false);
    EXPECT_EQ(font->GetTextWidth(text), 50);
}

TEST(BitmapFontTest, IconCodesTakeTheirWidths)
{
    auto font = MakeFont();
    // An icon code is measured by its icon and not by its bytes: the three bytes "{12" take 8
    // pixels, the four of "@ABC" take 24.
    EXPECT_EQ(font->GetTextWidth("{12x"), 8 + 10);
    EXPECT_EQ(font->GetTextWidth("@ABCx"), 24 + 10);
    // Icon 0 measures what drawing advances.
    EXPECT_EQ(font->GetTextWidth("\xA4x"), 16 + 10);
    std::int16_t width = 0;
    std::int16_t height = 0;
    font->MeasureText("{12x", 0, 0, 0, 0, width, height);
    EXPECT_EQ(width, 18);
}

// A code cut off at the end of a text is text: it is measured as its bytes.
TEST(BitmapFontTest, CutCodesAtTheEndAreText)
{
    auto font = MakeFont();
    struct SCase
    {
        std::string m_Text;
        int m_Bytes;
    };
    // At 10 pixels a byte and a box of 1000, nothing wraps or is cut. Fitting and wrapping must
    // therefore return the bytes unchanged.
    const SCase cases[] = {
        {"ab\xA7", 3}, {"ab@AB", 5}, {"ab{1", 4}, {"ab\xA3", 3},
    };
    for (const SCase& c : cases)
    {
        const std::string heap(c.m_Text); // exact size: the sanitizers catch a read past it
        EXPECT_EQ(font->GetTextWidth(std::string_view(heap.data(), heap.size())), c.m_Bytes * 10) << c.m_Text;
        std::int16_t width = 0;
        std::int16_t height = 0;
        font->MeasureText(heap, 1000, 0, 0, 0, width, height);
        EXPECT_EQ(width, c.m_Bytes * 10) << c.m_Text;
        std::string result;
        font->FitText(heap, result, 1000, 1000, 0, 0);
        EXPECT_EQ(result, heap);
        font->WrapText(heap, result, 1000, 1000, 0, 0, false, true);
        EXPECT_EQ(result, heap);
    }
}

TEST(BitmapFontTest, MeasureOfAnEmptyTextIsTheMarginsAndOneLine)
{
    auto font = MakeFont();
    std::int16_t width = 0;
    std::int16_t height = 0;
    font->MeasureText("", 200, 0, 4, 3, width, height);
    // Both margins count twice, 2 * 4 and 2 * 3, and an empty text still takes one line of 19.
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 6 + 19);
}

TEST(BitmapFontTest, MeasureBreaksLongWordsAtOnceAndShortOnesAtTheirEnd)
{
    auto font = MakeFont();
    std::int16_t width = 0;
    std::int16_t height = 0;
    // A 60-pixel word crossing the 100-pixel box opens a new line at once.
    font->MeasureText("aaaaa bbbbbb", 100, 0, 0, 0, width, height);
    EXPECT_EQ(height, 2 * 19);
    // A 40-pixel word moves only at its ending blank once past the width.
    font->MeasureText("aaaaaaa bbbb ", 100, 0, 0, 0, width, height);
    EXPECT_EQ(height, 2 * 19);
    // The line ends at exactly 100 pixels, which is not past the width, so it stays whole.
    font->MeasureText("aaaaa bbbb", 100, 0, 0, 0, width, height);
    EXPECT_EQ(height, 19);
}

TEST(BitmapFontTest, FitTextEndsWithEllipsis)
{
    auto font = MakeFont();
    std::string result;
    // Ten glyphs a line in 100 pixels, two lines of 19 in a height of 38.
    const std::string text(25, 'a');
    font->FitText(text, result, 100, 38, 0, 0);
    ASSERT_GE(result.size(), 4u);
    EXPECT_EQ(result.substr(result.size() - 4), " ...");
    EXPECT_LT(result.size(), text.size());
    font->FitText("short", result, 100, 38, 0, 0);
    EXPECT_EQ(result, "short");
}

TEST(BitmapFontTest, WrapTextBreaksAtBlanks)
{
    auto font = MakeFont();
    std::string result;
    font->WrapText("aaaa bbbb cccc", result, 100, 1000, 0, 0, false, true);
    // The break replaces the blank it falls on. "aaaa bbbb" takes 90 of the 100 pixels, and "cccc"
    // no longer fits.
    EXPECT_EQ(result, "aaaa bbbb\ncccc");
    font->WrapText("aaaa\nbb", result, 100, 1000, 0, 0, false, true);
    EXPECT_EQ(result, "aaaa\nbb");
}

TEST(BitmapFontTest, GetColorOfAGrey)
{
    auto font = MakeFont();
    font->SetFontColor(0xFF808080u);
    const CColor color = font->GetColor();
    EXPECT_FLOAT_EQ(color.m_R, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.m_G, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.m_B, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.m_A, 1.0f);
    // This is false although the alpha is 1, so IsOpaque cannot be read as a test of the alpha
    // alone.
    EXPECT_FALSE(color.IsOpaque());
}

TEST(BitmapFontTest, PushAndPopColor)
{
    auto font = MakeFont();
    font->SetFontColor(0xFF102030u);
    font->PushColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(font->GetFontColor(), 0xFFFF0000u);
    font->PopColor();
    EXPECT_EQ(font->GetFontColor(), 0xFF102030u);
}
} // namespace

// With the font's picture loaded, its size is what the glyphs must lie in,
// whatever the descriptor's header says.
TEST_F(FontGraphicsTest, GlyphsMustLieInTheLoadedPicture)
{
    WriteBaseText("gfx/fonts/small.fnt", FntHeader(19, 15) + FntChar('a', 10, 12) + FntChar('b', 10, 12, 100, 0));
    WriteBase("gfx/fonts/small.tga", SolidTga(64, 64, 0xFFFFFFFFu));
    ReadFonts("bitmapfont = { name = \"small_font\" fontName = \"small\" }\n");
    CBitmapFont* font = Font("small_font");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->GetGlyph('a'), nullptr);
    EXPECT_EQ(font->GetGlyph('b'), nullptr);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Bitmap font gfx/fonts/small.fnt line 4: character 98 skipped: "
                                                     "rectangle 100,0 10x12 outside the 64x64 picture\n"});
}
