/*
 * Checks the font type that renders from typeface files: the choice of the file, the measuring of
 * text, the colour stack, the text box and the shortening. Each test but the first reads one font
 * definition through the type tables and then calls the font directly. Rendered textures are
 * handed to the caller, and the language is shared by all fonts.
 */
#include "font_graphics_fixture.h"

#include "graphics/system_font.h"

using namespace graphics_test;

namespace
{
class SystemFontTest : public FontGraphicsTest
{
protected:
    CSystemFont* ReadSystemFont(const std::string& keys = "")
    {
        // Extra keys go inside the font's braces, so a test can add an entry such as a colour.
        WriteBaseText("interface/system.gfx", "fonts = {\n font = { name = \"sys\" fontName = \"Arial\" height = 16 " +
                                                   keys + " }\n}\n");
        EXPECT_TRUE(m_Graphics->GetTypes().ReadFile("interface/system.gfx"));
        // Gives null if the name is not found or belongs to another kind of font.
        return dynamic_cast<CSystemFont*>(m_Graphics->GetTypes().FindFont("sys"));
    }
};

TEST_F(SystemFontTest, TypefacesMapToDejaVuFaces)
{
    // The slanted face is named Oblique in the mono family but Italic in the serif one.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "DejaVuSans.ttf"},          {"Arial Bold", "DejaVuSans-Bold.ttf"},
        {"Times New Roman", "DejaVuSerif.ttf"}, {"Courier New Italic", "DejaVuSansMono-Oblique.ttf"},
        {"Georgia Bold Italic", "DejaVuSerif-BoldItalic.ttf"},
    };
    // Only the file name is compared, so the folder of the fonts may differ between machines.
    for (const auto& [typeface, file] : cases)
        EXPECT_EQ(std::filesystem::path(CSystemFont::FaceFileFor(typeface)).filename(), file) << typeface;
}

TEST_F(SystemFontTest, TrailingSpaceCountsInTheWidth)
{
    CSystemFont* font = ReadSystemFont();
    ASSERT_NE(font, nullptr);
    ASSERT_TRUE(font->IsLoaded());
    const int bare = font->GetTextWidth("abc");
    EXPECT_GT(bare, 0);
    EXPECT_EQ(font->GetTextWidth("abc ") - bare, font->GetTextWidth(" "));
    EXPECT_GT(font->GetTextWidth(" "), 0);
    EXPECT_EQ(font->GetTextWidth(""), 0);
}

// Byte 0x8D is unassigned in Windows-1252 and a letter (T with caron) in 1250.
TEST_F(SystemFontTest, EasternEuropeanLanguageReadsWindows1250)
{
    CSystemFont* font = ReadSystemFont();
    EXPECT_EQ(font->GetTextWidth("\x8D"), font->GetTextWidth(""));
    CSystemFont::SetLanguage(4);
    EXPECT_EQ(font->GetTextWidth("\x8D"), font->GetTextWidth("T"));
    // The language is static and would otherwise carry over into later tests.
    CSystemFont::SetLanguage(0);
}

TEST_F(SystemFontTest, ColourKeyAndReadBack)
{
    CSystemFont* font = ReadSystemFont("color = -1");
    ASSERT_NE(font, nullptr);
    // As 32 bits -1 is all ones, which is opaque white.
    EXPECT_EQ(font->GetArgb(), 0xFFFFFFFFu);
    // An alpha of 128 / 255 fits a byte exactly and so comes back unchanged; 0.5 would not.
    font->PushColor(CColor(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    const CColor color = font->GetColor();
    EXPECT_FLOAT_EQ(color.m_R, 1.0f);
    EXPECT_FLOAT_EQ(color.m_G, 0.0f);
    EXPECT_FLOAT_EQ(color.m_A, 128.0f / 255.0f);
    font->PopColor();
    EXPECT_EQ(font->GetArgb(), 0xFFFFFFFFu);
}

TEST_F(SystemFontTest, AutomaticBoxIsTheTextAndTheBorder)
{
    CSystemFont* font = ReadSystemFont();
    STextTextureRequest request;
    request.m_Text = "Hello";
    request.m_MarginX = 4;
    request.m_MarginY = 2;
    request.m_NinePart = true;
    ASSERT_NE(font->RenderTextToTexture(request), nullptr);
    // The margin counts three times: 4 + 8 across, and 2 + 4 down.
    EXPECT_EQ(request.m_BoxWidth, 4 + font->GetTextWidth("Hello") + 8);
    EXPECT_EQ(request.m_BoxHeight, 2 + font->GetLineHeight() + 4);
    EXPECT_GE(request.m_TextureWidth, request.m_BoxWidth);
    // Holds only for powers of two: 128 & 127 is 0, but 100 & 99 is 96.
    EXPECT_EQ(request.m_TextureWidth & (request.m_TextureWidth - 1), 0);
    EXPECT_EQ(request.m_TextureHeight & (request.m_TextureHeight - 1), 0);
    request.m_Texture->Release();
}

TEST_F(SystemFontTest, FixedBoxGrowsDownward)
{
    CSystemFont* font = ReadSystemFont();
    STextTextureRequest request;
    request.m_Text = "one two three four five six seven eight nine";
    request.m_Width = 100;
    request.m_Height = 20;
    request.m_MarginX = 4;
    request.m_MarginY = 2;
    request.m_NinePart = true;
    ASSERT_NE(font->RenderTextToTexture(request), nullptr);
    // The given width less one margin, 100 - 4. The height would be 20 - 2 = 18 in the same way,
    // but the wrapped lines need more.
    EXPECT_EQ(request.m_BoxWidth, 96);
    EXPECT_GT(request.m_BoxHeight, 18);
    request.m_Texture->Release();
}

TEST_F(SystemFontTest, ShorteningStopsForShortTexts)
{
    CSystemFont* font = ReadSystemFont();
    std::string result = "untouched";
    // The text can't fit one pixel, yet the result is not written, so a caller must set it
    // beforehand.
    font->FitText("ab", result, 1, 1, 0, 0);
    EXPECT_EQ(result, "untouched");
    // An eight-letter text in two lines' width, one line high: shortened.
    const int eight = font->GetTextWidth("abcd efg");
    font->FitText("abcd efg", result, eight / 2 + 2, font->GetLineHeight(), 0, 0);
    EXPECT_EQ(result.substr(result.size() - 3), "...");
    EXPECT_LE(result.size(), 8u + 1);
}
} // namespace
