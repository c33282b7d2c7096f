#include "font_fixture.h"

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
    auto font = MakeFont(FntHeader(19, 15) + "page id=0 file=\"test.tga\"\n" + FntChar('A', 9, 12));
    for (int code = 0; code < CBitmapFont::GLYPH_COUNT; ++code)
        EXPECT_EQ(font->GetGlyph(static_cast<unsigned char>(code)), nullptr);
}

TEST(BitmapFontTest, SpaceNeverHasHeight)
{
    auto font = MakeFont(FntHeader(19, 15) + FntChar(' ', 5, 14));
    ASSERT_NE(font->GetGlyph(' '), nullptr);
    EXPECT_EQ(font->GetGlyph(' ')->m_Height, 0);
}

TEST(BitmapFontTest, OutOfRangeDescriptorLinesAreSkippedWithALogLine)
{
    std::vector<std::string> log;
    SetLogger(new CRecordingLogger(&log));
    std::string fnt = FntHeader(19, 15) + FntChar(300, 5, 5) + FntChar(-1, 5, 5) + FntChar('a', 7, 10);
    fnt += FntKerning('z', 'a', -1);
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

TEST(BitmapFontTest, KerningCountsInTextWidth)
{
    auto font = MakeFont(FntHeader(19, 15) + FntChar('a', 7, 10) + FntChar('b', 9, 10) + FntKerning('a', 'b', -2));
    EXPECT_EQ(font->GetTextWidth("ab"), 7 - 2 + 9);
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
    const std::string text = "\xA7Rred";
    EXPECT_EQ(font->GetTextWidth(text), font->GetTextWidth("red"));
    font->SetTextEffects(false);
    EXPECT_EQ(font->GetTextWidth(text), 50);
}

TEST(BitmapFontTest, IconCodesTakeTheirWidths)
{
    auto font = MakeFont();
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
