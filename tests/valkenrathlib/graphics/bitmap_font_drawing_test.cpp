#include "font_graphics_fixture.h"

#include "graphics/device/device.h"

#include <cstring>
#include <string>
#include <utility>

using namespace graphics_test;

namespace
{
// Mirrors a cached vertex of 24 bytes: 12 of position, 4 of colour and 8 of texture coordinates.
// CachedVertices copies raw bytes into it, so the members must keep the order and size the font
// writes.
struct SVertex24
{
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

// An entry without a buffer skips the copy, so its vertices stay zeroed.
std::vector<SVertex24> CachedVertices(const CBitmapFont& font, int entry)
{
    const CBitmapFont::SCacheEntry& cached = font.GetCacheEntry(entry);
    std::vector<SVertex24> vertices(static_cast<std::size_t>(cached.m_Triangles) * 3);
    if (cached.m_Buffer != nullptr)
        std::memcpy(vertices.data(), cached.m_Buffer->GetData().data(), vertices.size() * sizeof(SVertex24));
    return vertices;
}

TEST_F(FontGraphicsTest, ReadsTheFontFilesWithoutErrors)
{
    CBitmapFont* font = ReadTestFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetLineHeight(), 19);
    EXPECT_GE(font->GetTextureSlot(), 0);
    EXPECT_EQ(font->GetTextWidth("abc"), 30);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FontGraphicsTest, MissingDescriptorIsAFontWithoutGlyphs)
{
    ReadFonts("bitmapfont = { name = \"lost\" fontName = \"nowhere\" }\n");
    CBitmapFont* font = Font("lost");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetTextWidth("abc"), 0);
    EXPECT_FALSE(ErrorLines().empty());
}

TEST_F(FontGraphicsTest, ColourCodesFirstDefinitionWinsAndOverridesArePerFont)
{
    // Y is defined three times. The first value, yellow, stays in the global table; the blue after
    // it and the green of the second font are ignored. The override turns Y red for "two" alone.
    ReadFonts("bitmapfont = { name = \"one\" fontName = \"test\" colorcodes = { Y = { 255 255 0 } Y = { 0 0 255 } } }\n"
              "bitmapfont = { name = \"two\" fontName = \"test\" colorcodes = { Y = { 0 255 0 } } "
              "color_override = { Y = { 255 0 0 } } }\n");
    std::uint32_t one = 0;
    std::uint32_t two = 0;
    ASSERT_TRUE(Font("one")->FindCodeColor('Y', one));
    ASSERT_TRUE(Font("two")->FindCodeColor('Y', two));
    EXPECT_EQ(one, 0xFFFFFF00u);
    EXPECT_EQ(two, 0xFFFF0000u);
    EXPECT_EQ(CBitmapFont::GetGlobalColorCodes()['Y'].m_Color.ToARGB(), 0xFFFFFF00u);
}

TEST_F(FontGraphicsTest, TwoBlanksDrawNothingTwoLettersDraw)
{
    CBitmapFont* font = ReadTestFont();
    m_Recording->ClearRecords();
    Draw(*font, "  ");
    EXPECT_EQ(DrawnTriangles(), 0);
    Draw(*font, "ab");
    EXPECT_EQ(DrawnTriangles(), 4);
}

TEST_F(FontGraphicsTest, RepeatedTextIsDrawnFromTheCacheAndAMovedOneIsNot)
{
    CBitmapFont* font = ReadTestFont();
    Draw(*font, "hello");
    m_Recording->ClearRecords();
    Draw(*font, "hello");
    // The blank in "DRAW " keeps these records apart from "DRAWUP", so the two counts show which
    // path drew the five letters.
    EXPECT_EQ(DrawnTriangles("DRAW "), 10);
    EXPECT_EQ(DrawnTriangles("DRAWUP"), 0);
    m_Recording->ClearRecords();
    Draw(*font, "hello", 0, 11);
    EXPECT_EQ(DrawnTriangles("DRAWUP"), 10);
    EXPECT_EQ(DrawnTriangles("DRAW "), 0);
}

TEST_F(FontGraphicsTest, TextsWithIconsAreNeverCached)
{
    CBitmapFont* font = ReadTestFont();
    for (const char* text : {"see @ABC here", "icon {12 here", "icon \xA4 here", "named \xA3icon here"})
        Draw(*font, text);
    // A key of 0 marks an unused entry. Looking at every entry avoids relying on which one a text
    // would take.
    for (int entry = 0; entry < CBitmapFont::CACHE_ENTRIES; ++entry)
        EXPECT_EQ(font->GetCacheEntry(entry).m_Key, 0) << entry;
    // A text with just a colour code is cached, so the loop above did not pass merely because
    // nothing is ever stored.
    Draw(*font, "\xA7Ycolour only");
    EXPECT_NE(font->GetCacheEntry(0).m_Key, 0);
}

TEST_F(FontGraphicsTest, LongTextsAreCutAtTheBufferSizes)
{
    CBitmapFont* font = ReadTestFont();
    std::string text;
    while (text.size() < 2100)
        text += "a ";
    m_Recording->ClearRecords();
    Draw(*font, text, 0, 10, 10, 100000);
    // The 2100 bytes hold 1050 letters and as many blanks. Blanks draw nothing, so 1024 glyphs
    // mean that the last 26 letters were dropped.
    EXPECT_EQ(DrawnTriangles(), 2 * 1024);
    // One word longer than a line's buffer: its bytes past 255 are dropped.
    m_Recording->ClearRecords();
    Draw(*font, std::string(300, 'b'), 0, 10, 10, 100000);
    EXPECT_EQ(DrawnTriangles(), 2 * 255);
}

TEST_F(FontGraphicsTest, WithoutABoxEachLineIsCentred)
{
    CBitmapFont* font = ReadTestFont();
    int sw = 0;
    int sh = 0;
    font->DrawText("ab\nabcd", 2, 0, 0, 0, 0, 0, 0, 0, sw, sh);
    const std::vector<SVertex24> vertices = CachedVertices(*font, 0);
    ASSERT_EQ(vertices.size(), 36u);
    // "ab" is 20 wide and "abcd" 40, so half of each added to its left edge gives the line's
    // centre. Vertex 12 starts the second line, after two glyphs of six vertices. The y check
    // below also shows that y grows upwards.
    const float firstCentre = vertices[0].x + 10.0f;
    const float secondCentre = vertices[12].x + 20.0f;
    EXPECT_FLOAT_EQ(firstCentre, secondCentre);
    EXPECT_FLOAT_EQ(vertices[0].y - vertices[12].y, 19.0f);
}

TEST_F(FontGraphicsTest, DeviceLossEmptiesTheCache)
{
    CBitmapFont* font = ReadTestFont();
    Draw(*font, "hello");
    ASSERT_NE(font->GetCacheEntry(0).m_Buffer, nullptr);
    font->OnDeviceLost();
    EXPECT_EQ(font->GetCacheEntry(0).m_Buffer, nullptr);
    EXPECT_EQ(font->GetCacheEntry(0).m_Key, 0);
    font->OnDeviceReset();
    m_Recording->ClearRecords();
    Draw(*font, "hello");
    // The text is built anew after the reset and goes out as DRAWUP, not from a buffer made before
    // the loss.
    EXPECT_EQ(DrawnTriangles("DRAWUP"), 10);
}

// Codes cut off at the end are text, and nothing reads past the end.
TEST_F(FontGraphicsTest, CutCodesAtTheEndDrawAsText)
{
    CBitmapFont* font = ReadTestFont();
    // Each count is the text's length in bytes: "ab@AB" gives 5 glyphs because '@' needs three
    // letters to be a code. The loop holds 2-D drawing, vertex building and 3-D drawing to the
    // same count.
    const std::pair<std::string, int> cases[] = {{"ab\xA7", 3}, {"ab@AB", 5}, {"ab{1", 4}, {"ab\xA3", 3}, {"ab$", 3}};
    for (const auto& [text, glyphs] : cases)
    {
        const std::string exact(text);
        m_Recording->ClearRecords();
        Draw(*font, std::string_view(exact.data(), exact.size()), 0, 10, 10 + glyphs);
        EXPECT_EQ(DrawnTriangles(), 2 * glyphs) << text;
        std::vector<float> vertices;
        EXPECT_EQ(CBitmapFont::BuildText3dVertices(*font, vertices, exact, {}, {0, 1, 0}, {1, 0, 0}, 1.0f, 320),
                  6 * glyphs);
        m_Recording->ClearRecords();
        font->DrawText3d(exact, 2, 320, {}, {0, 1, 0}, {1, 0, 0}, 1.0f, 1.0f, 0, 15);
        EXPECT_EQ(DrawnTriangles(), 2 * glyphs) << text;
    }
}

TEST_F(FontGraphicsTest, Text3dIgnoresLineBreaks)
{
    CBitmapFont* font = ReadTestFont();
    m_Recording->ClearRecords();
    font->DrawText3d("ab\ncd", 0, 320, {}, {0, 1, 0}, {1, 0, 0}, 20.0f, 1.0f, 0, 15);
    EXPECT_EQ(DrawnTriangles(), 8);
}

TEST_F(FontGraphicsTest, Text3dVerticesWrapIntoCentredLines)
{
    CBitmapFont* font = ReadTestFont();
    std::vector<float> vertices;
    const int written =
        CBitmapFont::BuildText3dVertices(*font, vertices, "aaaa bbbb", {}, {0, 1, 0}, {1, 0, 0}, 20.0f, 60);
    // The text is 90 wide and the limit 60, so it wraps at the blank. Eight letters of six
    // vertices make 48; the blank adds none.
    ASSERT_EQ(written, 48);
    // Vertex 0 of each line is its first glyph's top-left corner (x, y, z, u, v).
    const float k = 0.05f * 20.0f;
    // With k at 1, the first line starts at -25 because the blank it broke at counts in its 50
    // pixels; the second is 40 wide and starts at -20. Tops at 38 and 19 stand the two lines on
    // the origin.
    EXPECT_FLOAT_EQ(vertices[0], -25.0f * k);
    EXPECT_FLOAT_EQ(vertices[1], 38.0f * k);
    EXPECT_FLOAT_EQ(vertices[24 * 5], -20.0f * k);
    EXPECT_FLOAT_EQ(vertices[24 * 5 + 1], 19.0f * k);
}

TEST_F(FontGraphicsTest, TextIntoATextureSizesTheBoxAndTexture)
{
    CBitmapFont* font = ReadTestFont();
    STextTextureRequest request;
    request.m_Text = "abcdefghij";
    request.m_MarginX = 4;
    request.m_MarginY = 2;
    ASSERT_NE(font->RenderTextToTexture(request), nullptr);
    // The box is 100 + 2 * 4 by 19 + 2 * 2, and the texture takes the next powers of two, 128 by
    // 32.
    EXPECT_EQ(request.m_TextureWidth, 128);
    EXPECT_EQ(request.m_TextureHeight, 32);
    EXPECT_EQ(request.m_BoxWidth, 108);
    EXPECT_EQ(request.m_BoxHeight, 23);
    // One record sets the texture as the target, the other puts back the null target.
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("SETRENDERTARGET").size(), 2u);
    EXPECT_EQ(m_Recording->GetRenderTarget(), nullptr);
    request.m_Texture->Release();
}

TEST_F(FontGraphicsTest, FixedBoxReportsItsHeightLessTheMargin)
{
    CBitmapFont* font = ReadTestFont();
    STextTextureRequest request;
    request.m_Text = "abc";
    request.m_Width = 100;
    request.m_Height = 40;
    request.m_MarginX = 4;
    request.m_MarginY = 3;
    request.m_FixedBox = true;
    ASSERT_NE(font->RenderTextToTexture(request), nullptr);
    // A fixed box loses one margin in each direction, not two, and ignores the text's own 30
    // pixels: 40 - 3 and 100 - 4.
    EXPECT_EQ(request.m_BoxHeight, 37);
    EXPECT_EQ(request.m_BoxWidth, 96);
    request.m_Texture->Release();
}

TEST_F(FontGraphicsTest, EmptyOrHugeTextsMakeNoOversizedTexture)
{
    CBitmapFont* font = ReadTestFont();
    STextTextureRequest empty;
    EXPECT_EQ(font->RenderTextToTexture(empty), nullptr);
    STextTextureRequest huge;
    huge.m_Text = std::string(3000, 'a');
    huge.m_Width = 100000;
    ASSERT_NE(font->RenderTextToTexture(huge), nullptr);
    EXPECT_LE(huge.m_TextureWidth, m_Recording->GetCaps().m_MaxTextureSize);
    huge.m_Texture->Release();
}
// A box sized to its text is as wide as its widest line, wherever that line
// stands, and as high as its lines.
TEST_F(FontGraphicsTest, TextIntoATextureSizedToItsTextHoldsItsWidestLine)
{
    CBitmapFont* font = ReadTestFont();
    // The widest line comes first, in the middle and last in turn. "Lake Dorhen" has 11 glyphs,
    // hence 110, and two lines make 38. No line reaches the 300 allowed, so nothing wraps.
    const struct
    {
        const char* text;
        int width;
        int height;
    } cases[] = {
        {"Lake Dorhen\nLake", 110, 38},
        {"Ab\nAbcdef\nAbc", 60, 57},
        {"Ab Cd\nAbcdef ghij", 110, 38},
    };
    for (const auto& c : cases)
    {
        STextTextureRequest request;
        request.m_Text = c.text;
        request.m_Width = 300;
        ASSERT_NE(font->RenderTextToTexture(request), nullptr) << c.text;
        EXPECT_EQ(request.m_BoxWidth, c.width) << c.text;
        EXPECT_EQ(request.m_BoxHeight, c.height) << c.text;
        request.m_Texture->Release();
    }
}

// A bracketed group that fits on a line moves to the next line whole rather
// than being broken at a blank inside it; a wider one breaks as any text.
// '<' and '>' stand for brackets in a text without groups.
TEST_F(FontGraphicsTest, TextIntoATextureBreaksBeforeABracketedGroupThatFitsALine)
{
    CBitmapFont* font = ReadTestFont();
    const auto box = [font](const std::string& text, int width) {
        STextTextureRequest request;
        request.m_Text = text;
        request.m_Width = width;
        font->RenderTextToTexture(request);
        if (request.m_Texture != nullptr)
            request.m_Texture->Release();
        return std::pair{request.m_BoxWidth, request.m_BoxHeight};
    };
    // The first text needs 150 pixels of 130. Plain, it breaks after "Ab <Cd> - < ", 12 glyphs or
    // 120 with the blank; grouped, it breaks before "( Ef)", leaving 10 glyphs or 100. In the last
    // case, a first '(' that ran on to the final ')' would move 120 pixels down whole, so the
    // width of 100 shows that it does not.
    const struct
    {
        const char* text;
        const char* ungrouped;
        int width;
        std::pair<int, int> grouped;
        std::pair<int, int> plain;
    } cases[] = {
        {"Ab (Cd) - ( Ef)", "Ab <Cd> - < Ef>", 130, {100, 38}, {120, 38}},
        {"Ab [Cd] - [ Ef]", "Ab <Cd> - < Ef>", 130, {100, 38}, {120, 38}},
        {"Ab ( Cd )", "Ab < Cd >", 130, {90, 19}, {90, 19}},
        {"Ab ( Cdefghijklm )", "Ab < Cdefghijklm >", 130, box("Ab < Cdefghijklm >", 130),
         box("Ab < Cdefghijklm >", 130)},
        {"Ab (C ] - ( Ef)", "Ab <C > - < Ef>", 130, {100, 38}, {120, 38}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(box(c.text, c.width), c.grouped) << c.text;
        EXPECT_EQ(box(c.ungrouped, c.width), c.plain) << c.ungrouped;
    }
}
} // namespace
