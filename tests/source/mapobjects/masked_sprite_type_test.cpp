// Masked shield sprites: the quad, the hit tests and the drawing through the
// state's technique with the country's cell of the flag atlas.

#include "orv_graphics_fixture.h"

#include "graphics/device/shader_effect.h"
#include "mapobjects/masked_sprite_type.h"
#include "mapobjects/shield_object.h"

#include <gtest/gtest.h>

using namespace graphics_test;
using namespace mapobjects_test;

namespace
{
// The shield effect's names, each state one pass.
const char* const SHIELD_EFFECT = R"(//@technique tec0
//@pass vs=V fs=F
//@technique down
//@pass vs=V fs=F
//@technique over
//@pass vs=V fs=F
//@technique disable
//@pass vs=V fs=F
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec4 FlagCoords;
#ifdef VERTEX_SHADER
in vec3 inPosition;
void V() { gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0); }
#endif
#ifdef FRAGMENT_SHADER
void F() { outColor = texture(tex0, vec2(0.0)) * texture(tex1, vec2(0.0)) + FlagCoords; }
#endif
)";

// Writes the pictures, the effect and two flags before the graphics are made. A test then calls
// ReadShield for the type, and loads the flag atlas itself if it draws with one.
class MaskedSpriteTypeTest : public OrvGraphicsTest
{
protected:
    // A 32 x 32 mask opaque in its middle 16 x 16 in a 40 x 48 outer picture
    // opaque only on its one-texel rim.
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        // Texels 8 to 23 are opaque both ways. The rest is white too, with zero alpha, so alpha
        // alone tells inside from outside.
        WriteBase("gfx/mask.tga", PatternTga(32, 32, [](int x, int y) {
                      return x >= 8 && x < 24 && y >= 8 && y < 24 ? 0xFFFFFFFFu : 0x00FFFFFFu;
                  }));
        // The outer picture is 8 wider and 16 higher than the mask, so the centring offsets
        // differ, 4 and 8, and a swap of the axes would show.
        WriteBase("gfx/outer.tga", PatternTga(40, 48, [](int x, int y) {
                      return x == 0 || y == 0 || x == 39 || y == 47 ? 0xFFC0A000u : 0u;
                  }));
        WriteBaseText("gfx/FX/shield.fx", SHIELD_EFFECT);
        WriteBase("gfx/flags/AAA.tga", SolidTga(93, 64, 0xFFFF0000u));
        WriteBase("gfx/flags/BBB.tga", SolidTga(93, 64, 0xFF0000FFu));
        MakeGraphics();
    }

    // Reads one shield type, by default with its effect; an empty string leaves the effect entry
    // out. The result is null if the type is missing or of another class, so callers assert on it.
    // The check inside is an EXPECT because a fatal assertion can't be used in a function that
    // returns a value.
    CMaskedSpriteType* ReadShield(const std::string& effect = "effectFile = \"gfx/FX/shield.fx\"")
    {
        EXPECT_TRUE(ReadGfx("spriteTypes = { maskedShieldType = { name = \"GFX_shield\" textureFile1 = "
                            "\"gfx/outer.tga\" textureFile2 = \"gfx/mask.tga\" " +
                            effect + " } }\n"));
        m_Graphics->GetTypes().LoadAllTypes();
        return dynamic_cast<CMaskedSpriteType*>(m_Graphics->GetTypes().FindSpriteType("GFX_shield"));
    }
};
} // namespace

TEST(MaskedSpriteType, TheQuadCoversTheMaskCentredInTheOuterPicture)
{
    // The quad is worked out from the sizes alone, so this test needs neither graphics nor files.
    CMaskedSpriteType type(nullptr, nullptr);
    type.SetPictureSizes(32, 32, 40, 48);
    type.BuildQuad();
    const auto& v = type.GetQuadVertices();
    // Each row is x, y, u0, v0, u1, v1. The mask starts at (40 - 32) / 2 = 4 and (48 - 32) / 2 = 8
    // and so ends at 36 and 40. The v coordinates run against y: 1 at the low edge, 0 at the high
    // one.
    const float expected[4][6] = {
        {4, 8, 0, 1, 0, 1}, {4, 40, 0, 0, 0, 0}, {36, 40, 1, 0, 1, 0}, {36, 8, 1, 1, 1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].z, 1.0f);
        EXPECT_EQ(v[i].u0, expected[i][2]) << i;
        EXPECT_EQ(v[i].v0, expected[i][3]) << i;
        EXPECT_EQ(v[i].u1, expected[i][4]) << i;
        EXPECT_EQ(v[i].v1, expected[i][5]) << i;
    }
    // A mask 24 texels wide uses three quarters of its 32-texel texture.
    type.SetPictureSizes(24, 20, 24, 20);
    // New sizes reach the vertices only through another build. Vertex 3 is the corner where both
    // mask coordinates are largest: 24 / 32 = 0.75 and 20 / 32 = 0.625.
    type.BuildQuad();
    EXPECT_EQ(type.GetQuadVertices()[3].u1, 0.75f);
    EXPECT_EQ(type.GetQuadVertices()[3].v1, 0.625f);
}

TEST_F(MaskedSpriteTypeTest, HitsAreStrictlyInsideAndTheMaskDecidesBeforeTheOuterPicture)
{
    CMaskedSpriteType* type = ReadShield();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetMaskWidth(), 32);
    int width = 0;
    int height = 0;
    type->GetTextureSize(width, height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 48);
    // With its corner at (100, 200) the 40 x 48 picture ends at 140 and 248. Points on the edges
    // miss, so 101 and 139 are the outermost hits across.
    EXPECT_FALSE(type->HitTest(100, 200, 100, 200, 1.0f)) << "the corner point itself";
    EXPECT_TRUE(type->HitTest(101, 201, 100, 200, 1.0f));
    EXPECT_FALSE(type->HitTest(140, 220, 100, 200, 1.0f));
    EXPECT_TRUE(type->HitTest(139, 247, 100, 200, 1.0f));

    // The offset comes with the first draw.
    m_Graphics->GetFlagTextureMap().Load({"---", "AAA"}, CFlagTextureMap::MakePaths("gfx/flags"),
                                         m_Graphics->GetDevice(), nullptr);
    // Has to come before the transparency checks, which depend on the mask offset this draw sets.
    type->DrawMasked(*m_Graphics, SMatrix(), m_Graphics->GetFlagTextureMap().GetAtlas(), {2, 1, 0, 0}, 1);
    EXPECT_EQ(type->GetMaskOffsetX(), 4);
    EXPECT_EQ(type->GetMaskOffsetY(), 8);
    // The offset (4, 8) is taken off to reach the mask: (20, 20) becomes (16, 12), opaque, and (6,
    // 10) becomes (2, 2), clear. Points before the mask's start, such as (0, 20), go by the outer
    // picture. (39, 47) becomes (35, 39), beyond 32, and counts as clear even though it lies on
    // the opaque rim.
    const struct
    {
        int m_X, m_Y;
        bool m_Transparent;
    } points[] = {
        {2, 3, true},     // inside the outer rim, outside the mask: the outer picture is clear there
        {0, 20, false},   // the outer picture's rim
        {20, 20, false},  // an opaque mask texel over a clear outer texel
        {6, 10, true},    // a clear mask texel over a clear outer texel
        {39, 47, true},   // past the mask's end
    };
    for (const auto& p : points)
        EXPECT_EQ(type->IsTransparentAt(p.m_X, p.m_Y, 1), p.m_Transparent) << p.m_X << "," << p.m_Y;
}

TEST_F(MaskedSpriteTypeTest, ShieldsDrawTheirCountrysCellInTheirStatesTechnique)
{
    CMaskedSpriteType* type = ReadShield();
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->GetEffect(), nullptr);
    m_Graphics->GetFlagTextureMap().Load({"---", "AAA", "BBB"}, CFlagTextureMap::MakePaths("gfx/flags"),
                                         m_Graphics->GetDevice(), nullptr);
    auto* shield = dynamic_cast<CShieldObject*>(m_Graphics->Create2dObject("GFX_shield", nullptr, ""));
    ASSERT_NE(shield, nullptr);
    shield->SetCountryIndex(2);
    shield->Show();
    shield->SetPosition({100, 100});
    // Index 2 is BBB, the second flag. Two cells across and one down give 2 and 1, and the second
    // cell starts halfway, at 0.5.
    const std::array<float, 4> coords = shield->GetFlagCoords();
    EXPECT_EQ(coords, (std::array<float, 4>{2.0f, 1.0f, 0.5f, 0.0f}));

    CShaderEffect& effect = *type->GetEffect();
    for (const auto& [frame, technique] : {std::pair{1, "tec0"}, std::pair{2, "down"}, std::pair{3, "over"},
                                          std::pair{4, "disable"}})
    {
        shield->SetFrame(static_cast<std::uint16_t>(frame));
        // The begin count keeps growing over the loop, so it is compared with its value before
        // this frame; the records are simply cleared.
        const int begun = effect.GetBeginCount();
        m_Recording->ClearRecords();
        m_Graphics->RenderGui();
        EXPECT_EQ(effect.GetTechniqueName(effect.GetCurrentTechnique()), technique);
        EXPECT_EQ(effect.GetBeginCount(), begun + 1) << "one shield, one begin";
        EXPECT_EQ(CountRecords("DRAW "), 1) << "one draw of the quad";
    }
    // The effect still holds the parameters of the last draw, the one in frame 4.
    EXPECT_EQ(effect.GetFloats("FlagCoords"), (std::vector<float>{2.0f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(effect.GetTextureParameter("tex0"), m_Graphics->GetFlagTextureMap().GetAtlas());
    EXPECT_NE(effect.GetTextureParameter("tex1"), nullptr);
    // The graphics created the shield, so it is given back to them and not deleted here.
    m_Graphics->Delete2dObject(shield, false);
}

TEST_F(MaskedSpriteTypeTest, ATypeWithoutAnEffectDrawsNothingAndSaysSoOnce)
{
    CMaskedSpriteType* type = ReadShield("");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetEffect(), nullptr);
    m_Recording->ClearRecords();
    // The two draws differ in their last argument, so the message has to come once for the type
    // and not once for each state.
    type->DrawMasked(*m_Graphics, SMatrix(), nullptr, {1, 1, 0, 0}, 1);
    type->DrawMasked(*m_Graphics, SMatrix(), nullptr, {1, 1, 0, 0}, 3);
    EXPECT_EQ(CountRecords("DRAW"), 0);
    int lines = 0;
    // Counts only this message, so other error lines don't disturb the result.
    for (const std::string& line : Lines(LOG_CATEGORY_VALKENRATH_ERROR))
        lines += line.find("GFX_shield has no effect") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}
