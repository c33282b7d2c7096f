// The game font's pictures inside a line: the money and strength icons, a
// country's flag and a counter's picture.

#include "orv_graphics_fixture.h"

#include "country/country_database.h"
#include "graphics/texture_handler.h"
#include "mapobjects/orv_bitmap_font.h"
#include "valkenrathlib/graphics/font_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;
using namespace mapobjects_test;

namespace
{
class OrvBitmapFontTest : public OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        WriteBaseText("gfx/fonts/test.fnt", StandardFnt());
        WriteBase("gfx/fonts/test.tga", SolidTga(256, 256, 0xFFFFFFFFu));
        WriteBase("gfx/interface/money.tga", SolidTga(16, 16, 0xFFFFD000u));
        WriteBase("gfx/interface/strength.tga", SolidTga(128, 32, 0xFF00C000u));
        WriteBase("gfx/interface/counter_infantry.tga", SolidTga(24, 16, 0xFF808080u));
        WriteBase("gfx/flags/AAA.tga", SolidTga(93, 64, 0xFFFF0000u));
        WriteBase("gfx/flags/BBB.tga", SolidTga(93, 64, 0xFF0000FFu));
        MakeGraphics();
        ASSERT_TRUE(ReadGfx("spriteTypes = {\n"
                            " spriteType = { name = \"GFX_tooltip_money\" textureFile = \"gfx/interface/money.tga\" }\n"
                            " spriteType = { name = \"GFX_tooltip_strength\" "
                            "textureFile = \"gfx/interface/strength.tga\" noOfFrames = 8 }\n"
                            " spriteType = { name = \"GFX_counter_infantry\" "
                            "textureFile = \"gfx/interface/counter_infantry.tga\" norefcount = yes }\n"
                            "}\n"
                            "bitmapfonts = { bitmapfont = { name = \"game_font\" fontName = \"test\" } }\n"));
        m_Graphics->GetTypes().LoadAllTypes();
        m_Graphics->GetFlagTextureMap().Load({"---", "AAA", "BBB"}, CFlagTextureMap::MakePaths("gfx/flags"),
                                             m_Graphics->GetDevice(), nullptr);
        m_Font = dynamic_cast<COrvBitmapFont*>(m_Graphics->GetTypes().FindFont("game_font"));
        ASSERT_NE(m_Font, nullptr);
    }
    void TearDown() override
    {
        CCountryDataBase::DeleteInstance();
        OrvGraphicsTest::TearDown();
    }

    // The icons a text draws: fans of 20-byte vertices.
    std::vector<SUserDraw> DrawIcons(const std::string& text)
    {
        m_Recording->m_UserDraws.clear();
        int width = 0;
        int height = 0;
        m_Font->DrawText(text, 0, 0, 10, 10, 400, 40, 0, 0, width, height);
        std::vector<SUserDraw> icons;
        for (const SUserDraw& draw : m_Recording->m_UserDraws)
            if (draw.m_Type == PT_TRIANGLEFAN && draw.m_Stride == 20)
                icons.push_back(draw);
        return icons;
    }

    CBaseTexture* SpriteTexture(const char* file) const
    {
        return m_Graphics->GetTextureHandler().GetTextureByName(file);
    }

    COrvBitmapFont* m_Font = nullptr;
};
} // namespace

TEST_F(OrvBitmapFontTest, TheStrengthIconOf8FramesIn128By32Texels)
{
    const COrvBitmapFont::SIcon& strength = m_Font->GetIcon(3);
    EXPECT_EQ(strength.m_FrameCount, 8);
    EXPECT_EQ(strength.m_FrameWidth, 16);
    EXPECT_EQ(strength.m_Height, 32);
    EXPECT_EQ(strength.m_UExtent, 1.0f);
    EXPECT_EQ(m_Font->GetIcon(1).m_TextureSlot, -1) << "entries 1 and 2 stay empty";
    EXPECT_GE(m_Font->GetIcon(0).m_TextureSlot, 0);
    EXPECT_EQ(m_Font->GetNamedIconWidth(), 30);
    EXPECT_EQ(m_Font->GetFlagIconWidth(), 24);
}

// The money icon, frames 7 and 9 of the strength icon (9 is past the last:
// its right edge is held at the picture's), a flag of an unknown tag (the
// first country's) and a counter's middle, one after another on the line.
TEST_F(OrvBitmapFontTest, IconsDrawWhereThePenStands)
{
    const std::uint32_t filter = m_Recording->GetSamplerState(0, SAMP_MINFILTER);
    const std::vector<SUserDraw> icons = DrawIcons("\xA4{07{09@ZZZ\xA3infantry\xA3none");
    ASSERT_EQ(icons.size(), 5u) << "a counter picture that does not exist draws nothing";
    const struct
    {
        float m_Width, m_Height, m_ULeft, m_URight, m_VTop, m_VBottom;
    } expected[] = {
        {16, 16, 0.0f, 1.0f, 0.0f, 1.0f},
        {16, 32, 0.875f, 1.0f, 0.0f, 1.0f},
        {16, 32, 1.0f, 1.0f, 0.0f, 1.0f},
        {23, 11, 0.0f, 0.5f, 0.0f, 1.0f},
        {30, 16, 0.26f, 0.75f, 0.23f, 0.55f},
    };
    for (std::size_t i = 0; i < icons.size(); ++i)
    {
        const SUserDraw& icon = icons[i];
        const auto& e = expected[i];
        EXPECT_EQ(icon.At(2, 0) - icon.At(0, 0), e.m_Width) << i;
        EXPECT_EQ(icon.At(0, 1) - icon.At(1, 1), e.m_Height) << i << ": y grows upwards";
        EXPECT_FLOAT_EQ(icon.At(0, 3), e.m_ULeft) << i;
        EXPECT_FLOAT_EQ(icon.At(2, 3), e.m_URight) << i;
        EXPECT_FLOAT_EQ(icon.At(0, 4), e.m_VTop) << i;
        EXPECT_FLOAT_EQ(icon.At(1, 4), e.m_VBottom) << i;
    }
    // The pen moves 16 after the money icon, 8 after a strength frame and 24 after a flag.
    EXPECT_EQ(icons[1].At(0, 0) - icons[0].At(0, 0), 16.0f);
    EXPECT_EQ(icons[2].At(0, 0) - icons[1].At(0, 0), 8.0f);
    EXPECT_EQ(icons[3].At(0, 0) - icons[2].At(0, 0), 8.0f);
    EXPECT_EQ(icons[4].At(0, 0) - icons[3].At(0, 0), 24.0f);
    // The flag starts 3 pixels below the line's reference, the others on it.
    EXPECT_EQ(icons[0].At(0, 1) - icons[3].At(0, 1), 3.0f);

    EXPECT_EQ(icons[0].m_Texture, SpriteTexture("gfx/interface/money.tga"));
    EXPECT_EQ(icons[1].m_Texture, SpriteTexture("gfx/interface/strength.tga"));
    EXPECT_EQ(icons[3].m_Texture, m_Graphics->GetFlagTextureMap().GetAtlas());
    EXPECT_EQ(icons[4].m_Texture, SpriteTexture("gfx/interface/counter_infantry.tga"));
    EXPECT_EQ(m_Recording->GetSamplerState(0, SAMP_MINFILTER), filter) << "the filter is restored";
}

// The engine font leaves the money icon's 16 pixels empty; the game font
// draws the icon there: the glyphs around it stand in the same places.
TEST_F(OrvBitmapFontTest, TheEngineFontLeavesTheGapTheGameFontFills)
{
    CBitmapFont engine(m_Graphics.get());
    engine.ReadFntFile("gfx/fonts/test.fnt");
    const auto glyphDraws = [this](CBitmapFont& font) {
        m_Recording->m_UserDraws.clear();
        int width = 0;
        int height = 0;
        font.DrawText("a\xA4z", 0, 0, 10, 10, 400, 40, 0, 0, width, height);
        std::vector<SUserDraw> glyphs;
        int icons = 0;
        for (const SUserDraw& draw : m_Recording->m_UserDraws)
        {
            if (draw.m_Type == PT_TRIANGLEFAN)
                ++icons;
            else
                glyphs.push_back(draw);
        }
        return std::pair{glyphs, icons};
    };
    const auto [engineGlyphs, engineIcons] = glyphDraws(engine);
    const auto [gameGlyphs, gameIcons] = glyphDraws(*m_Font);
    EXPECT_EQ(engineIcons, 0);
    EXPECT_EQ(gameIcons, 1);
    ASSERT_EQ(engineGlyphs.size(), 1u);
    ASSERT_EQ(gameGlyphs.size(), 1u);
    // The positions (the engine font here has no picture, so its texture
    // coordinates are not the game font's).
    const int stride = engineGlyphs[0].m_Stride / 4;
    ASSERT_EQ(engineGlyphs[0].m_Floats.size(), gameGlyphs[0].m_Floats.size());
    for (std::size_t i = 0; i < engineGlyphs[0].m_Floats.size(); i += static_cast<std::size_t>(stride))
    {
        EXPECT_EQ(engineGlyphs[0].m_Floats[i], gameGlyphs[0].m_Floats[i]) << i;
        EXPECT_EQ(engineGlyphs[0].m_Floats[i + 1], gameGlyphs[0].m_Floats[i + 1]) << i;
    }
    // "z" begins 10 (the advance of "a") + 16 after "a".
    EXPECT_EQ(engineGlyphs[0].m_Floats[static_cast<std::size_t>(6 * stride)] - engineGlyphs[0].m_Floats[0], 26.0f);
}
