#pragma once
// Bitmap fonts read from a definition file on the recording device: a font
// "test_font" of 10-pixel glyphs with line height 19 and its picture.

#include "font_fixture.h"
#include "graphics/bitmap_font.h"
#include "sprite_fixture.h"

#include <string>

namespace graphics_test
{
class FontGraphicsTest : public SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        SpriteGraphicsTest::SetUp();
        CBitmapFont::ClearGlobalColorCodes();
        WriteBaseText("gfx/fonts/test.fnt", StandardFnt());
        WriteBase("gfx/fonts/test.tga", SolidTga(256, 256, 0xFFFFFFFFu));
    }

    void TearDown() override
    {
        SpriteGraphicsTest::TearDown();
        CBitmapFont::ClearGlobalColorCodes();
    }

    // Reads the entries (inside a bitmapfonts block).
    void ReadFonts(const std::string& entries)
    {
        static int files = 0;
        const std::string path = "interface/fonts" + std::to_string(++files) + ".gfx";
        WriteBaseText(path, "bitmapfonts = {\n" + entries + "}\n");
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(path));
    }

    CBitmapFont* ReadTestFont(const std::string& extra = "")
    {
        ReadFonts("bitmapfont = { name = \"test_font\" fontName = \"test\" color = ffffffff " + extra + " }\n");
        return Font("test_font");
    }

    CBitmapFont* Font(const std::string& name) const
    {
        return dynamic_cast<CBitmapFont*>(m_Graphics->GetTypes().FindFont(name));
    }

    // The triangles of the records that draw, from memory and from buffers.
    int DrawnTriangles(const std::string& prefix = "DRAW") const
    {
        int triangles = 0;
        for (const std::string& line : m_Recording->GetRecordsStartingWith(prefix))
            triangles += std::stoi(line.substr(line.rfind(' ') + 1));
        return triangles;
    }

    void Draw(CBitmapFont& font, std::string_view text, int alignment = 0, int x = 10, int y = 10, int boxWidth = 200)
    {
        int sw = 0;
        int sh = 0;
        font.DrawText(text, alignment, 0, x, y, boxWidth, 40, 0, 0, sw, sh);
    }
};
} // namespace graphics_test
