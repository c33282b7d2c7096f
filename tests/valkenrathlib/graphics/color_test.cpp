/*
 * Checks colours on their way from script text to CColor, back to text, and to and from packed
 * ARGB words. ReadColourText and WriteColourText wrap the reader and writer, so a test handles
 * plain strings, and one test chains them for a round trip. The opaque mark is followed separately
 * from the alpha channel, because an alpha of 1 alone does not set it. Rounding is part of what is
 * fixed here: channels are cut down to whole steps of 1/255, not rounded up.
 */
#include "core/color.h"

#include <cmath>
#include "graphics/color_io.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace script_test;

namespace
{
// The colour of "color = <block>" read into a colour that starts as given.
CColor ReadColourText(const std::string& block, CColor colour = CColor(), int* errors = nullptr)
{
    auto reader = MakeTextReader("color = " + block);
    // The reader has to stand on the "color" member before ReadColor can take its value.
    EXPECT_TRUE(reader->NextMember());
    // The colour came in by value, so channels that are not read keep the caller's start values
    // and the caller's own colour stays unchanged.
    ReadColor(*reader, colour);
    if (errors)
        *errors = reader->GetErrorCount();
    return colour;
}

// Returns only the value part, with its leading space and closing line break, since WriteColor
// writes no key.
std::string WriteColourText(const CColor& colour)
{
    return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { WriteColor(writer, colour); });
}
} // namespace

TEST(Color, BlocksReadInBothNotations)
{
    struct SCase
    {
        const char* m_Block;
        float m_R, m_G, m_B, m_A;
        bool m_Opaque;
    };
    // One channel above 1 puts the whole block in the 0-to-255 notation, so { 2 2 2 } means 2/255
    // while { 1 1 1 } is full white. The opaque mark needs four full channels: { 0.5 0.5 0.5 } has
    // alpha 1 and is still not marked.
    const SCase cases[] = {
        {"{ 255 128 0 }", 1.0f, 128.0f / 255.0f, 0.0f, 1.0f, false},
        {"{ 1 1 1 }", 1.0f, 1.0f, 1.0f, 1.0f, true},
        {"{ 1 1 1 0.5 }", 1.0f, 1.0f, 1.0f, 0.5f, false},
        {"{ 0.5 0.5 0.5 }", 0.5f, 0.5f, 0.5f, 1.0f, false},
        {"{ 2 2 2 }", 2.0f / 255.0f, 2.0f / 255.0f, 2.0f / 255.0f, 1.0f, false},
        // A written translucent colour: its alpha is in the 0-to-255 notation too.
        {"{ 255 255 255 127 }", 1.0f, 1.0f, 1.0f, 127.0f / 255.0f, false},
    };
    for (const SCase& c : cases)
    {
        // Starting at -1 makes the zero below proof that the count was really stored.
        int errors = -1;
        const CColor colour = ReadColourText(c.m_Block, CColor(), &errors);
        EXPECT_EQ(errors, 0) << c.m_Block;
        EXPECT_FLOAT_EQ(colour.m_R, c.m_R) << c.m_Block;
        EXPECT_FLOAT_EQ(colour.m_G, c.m_G) << c.m_Block;
        EXPECT_FLOAT_EQ(colour.m_B, c.m_B) << c.m_Block;
        EXPECT_FLOAT_EQ(colour.m_A, c.m_A) << c.m_Block;
        EXPECT_EQ(colour.IsOpaque(), c.m_Opaque) << c.m_Block;
    }
}

TEST(Color, MalformedBlocksAreReportedAndKeepWhatWasRead)
{
    int errors = 0;
    // Four different values, so a channel that was left alone can be told from one that was read.
    const CColor start(0.1f, 0.2f, 0.3f, 0.4f);
    // Reading ends at the word: 255 has already become 1.0, while green and blue keep 0.2 and 0.3.
    CColor colour = ReadColourText("{ 255 red 0 }", start, &errors);
    EXPECT_GT(errors, 0);
    EXPECT_FLOAT_EQ(colour.m_R, 1.0f);
    EXPECT_FLOAT_EQ(colour.m_G, 0.2f);
    EXPECT_FLOAT_EQ(colour.m_B, 0.3f);
    colour = ReadColourText("{ 1 0 }", start, &errors);
    EXPECT_GT(errors, 0);
    EXPECT_FLOAT_EQ(colour.m_B, 0.3f);
    colour = ReadColourText("{ 1 0 0 1 5 }", start, &errors);
    EXPECT_GT(errors, 0);
    // A bare number is no block, so nothing is taken from it and the whole colour equals the
    // start.
    colour = ReadColourText("7", start, &errors);
    EXPECT_GT(errors, 0);
    EXPECT_EQ(colour, start);
}

TEST(Color, WrittenColoursReadBackWithTheirAlpha)
{
    // A full alpha is left out of the text, and reading three values gives it back as 1.
    EXPECT_EQ(WriteColourText(CColor(1, 1, 1, 1)), " { 255 255 255  }\n");
    // 0.5 * 255 is 127.5, which is written as 127.
    EXPECT_EQ(WriteColourText(CColor(1, 1, 1, 0.5f)), " { 255 255 255 127  }\n");
    const CColor translucent(1.0f, 0.0f, 0.0f, 0.5f);
    const std::string text = WriteColourText(translucent);
    const CColor back = ReadColourText(text);
    EXPECT_FLOAT_EQ(back.m_R, 1.0f);
    // The alpha returns as 127/255, about 0.498, so the round trip is exact only to within one
    // step of 1/255.
    EXPECT_NEAR(back.m_A, 0.5f, 1.0f / 255.0f);
}

TEST(Color, PackingIntoArgbWords)
{
    // The bytes are alpha, red, green, blue from the top; 0.5 is cut down to 127, which is 7F.
    EXPECT_EQ(CColor(1.0f, 0.5f, 0.0f, 1.0f).ToARGB(), 0xFFFF7F00u);
    CColor colour(0.0f, 1.0f, 1.0f, 1.0f);
    colour.FromARGB(0x80FF0000u);
    EXPECT_FLOAT_EQ(colour.m_R, 1.0f);
    EXPECT_FLOAT_EQ(colour.m_G, 0.0f);
    EXPECT_FLOAT_EQ(colour.m_A, 128.0f / 255.0f);
    EXPECT_FALSE(colour.IsOpaque()) << "the mark stays as it was";
    // Out-of-range channels (colours from data, scaled colours) are clamped
    // to 0 to 1 rather than wrapping into another byte; NaN gives 0.
    EXPECT_EQ(CColor(2.0f, -1.0f, 1e30f, 1.0f).ToARGB(), 0xFFFF00FFu);
    EXPECT_EQ(CColor(1.2f, 0.5f, -0.1f, 1.5f).ToARGB(), 0xFFFF7F00u);
    EXPECT_EQ(CColor(std::nanf(""), 0.0f, 0.0f, 1.0f).ToARGB(), 0xFF000000u);
    EXPECT_EQ(CColor(0.5f, 0.5f, 0.5f, 0.5f).ToARGBUnmasked(), CColor(0.5f, 0.5f, 0.5f, 0.5f).ToARGB());
}

// Scaling brightens red, green and blue up to full, keeps alpha, and marks the
// result opaque only when all four channels are full.
TEST(Color, ScaledClampsEachChannelAndKeepsAlpha)
{
    // In the second case 0.95 * 1.1 = 1.045 is held at 1, while 0.5 becomes 0.55. The last case
    // halves the colour but leaves alpha at 0.3.
    const struct
    {
        CColor m_Source;
        float m_Factor;
        CColor m_Expected;
        bool m_Opaque;
    } cases[] = {
        {CColor(1.0f, 1.0f, 1.0f, 1.0f), 1.1f, CColor(1.0f, 1.0f, 1.0f, 1.0f), true},
        {CColor(0.5f, 0.95f, 0.0f, 1.0f), 1.1f, CColor(0.55f, 1.0f, 0.0f, 1.0f), false},
        {CColor(1.0f, 1.0f, 1.0f, 0.5f), 1.1f, CColor(1.0f, 1.0f, 1.0f, 0.5f), false},
        {CColor(0.4f, 0.2f, 0.8f, 0.3f), 0.5f, CColor(0.2f, 0.1f, 0.4f, 0.3f), false},
    };
    for (const auto& c : cases)
    {
        const CColor scaled = CColor::Scaled(c.m_Source, c.m_Factor);
        EXPECT_FLOAT_EQ(scaled.m_R, c.m_Expected.m_R);
        EXPECT_FLOAT_EQ(scaled.m_G, c.m_Expected.m_G);
        EXPECT_FLOAT_EQ(scaled.m_B, c.m_Expected.m_B);
        EXPECT_FLOAT_EQ(scaled.m_A, c.m_Expected.m_A);
        EXPECT_EQ(scaled.IsOpaque(), c.m_Opaque) << c.m_Source.m_R << " " << c.m_Source.m_A;
    }
}
