/*
 * Checks how sprite types turn a definition text into an effect, a texture and a quad, and how
 * sprites use them for drawing and picking. A test writes a picture, reads its types from text,
 * shows a sprite so that the texture is held, and then draws. The vertices are read back from the
 * type's own buffer, while the frame is read from the effect's offset or from the type.
 */
#include "sprite_fixture.h"

#include "graphics/texture_handler.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
class SpriteTypeTest : public SpriteGraphicsTest
{
protected:
    // The quad's four vertices as the type last wrote them.
    std::vector<CSpriteType::SQuadVertex> Quad(const CSpriteType& type) const
    {
        // A type without a quad buffer gives an empty vector. The tests assert a size of 4 before
        // they index it, so that case ends the test instead of reading past the end.
        const CVertexBuffer* buffer = type.GetQuad().GetVertexBuffer();
        if (buffer == nullptr)
            return {};
        const auto* vertices = reinterpret_cast<const CSpriteType::SQuadVertex*>(buffer->GetData().data());
        return {vertices, vertices + 4};
    }

    // Draws the sprite's type as the 2-D pass would, at the scale and frame.
    void Draw(CSpriteType& type, float scale, std::uint16_t frame, int frameOverride = -1)
    {
        // The scale travels in element [3][3] of the world matrix; DrawSprite has no parameter of
        // its own for it.
        SMatrix world;
        world.m[3][3] = scale;
        type.DrawSprite(*m_Graphics, *m_Recording, world, 0.0f, frame, nullptr, frameOverride);
    }

    // A shown sprite of the type with its texture held.
    CSprite* ShowSprite(const std::string& name)
    {
        // The object made here goes straight into m_Sprites, which owns it, so callers may drop
        // the returned pointer.
        auto* sprite = static_cast<CSprite*>(Sprite(name)->CreateObject(*m_Graphics));
        m_Sprites.emplace_back(sprite);
        sprite->Show();
        return sprite;
    }

    void TearDown() override
    {
        // The sprites were made with the graphics object, so they must be gone before the base
        // class resets it.
        m_Sprites.clear();
        SpriteGraphicsTest::TearDown();
    }

    // Keeps the shown sprites alive until TearDown, so that the pointers given out by ShowSprite
    // hold for the whole test.
    std::vector<std::unique_ptr<CSprite>> m_Sprites;
};

TEST_F(SpriteTypeTest, DefaultEffectWithAndWithoutTheKey)
{
    ReadSprites("spriteType = { name = \"plain\" }\n"
                "spriteType = { name = \"empty\" effectFile = \"\" }\n");
    EXPECT_EQ(Sprite("plain")->GetEffectFile(), "gfx/FX/buttonstate.fx");
    EXPECT_EQ(Sprite("empty")->GetEffectFile(), "gfx\\FX\\buttonstate.fx");
    // Both name the same file and share its effect.
    ASSERT_NE(Sprite("plain")->GetEffect(), nullptr);
    EXPECT_EQ(Sprite("empty")->GetEffect(), Sprite("plain")->GetEffect());
    // Without a key the technique is the first one that the effect text declares.
    EXPECT_EQ(Sprite("plain")->GetTechniqueName(), "up");
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SpriteTypeTest, FramesSideBySideAndTheFrameOverride)
{
    WriteBase("gfx/four.tga", SolidTga(256, 32, 0xFF808080));
    ReadSprites("spriteType = { name = \"four\" textureFile = \"gfx/four.tga\" noOfFrames = 4 }\n");
    CSpriteType& type = *Sprite("four");
    ShowSprite("four");
    Draw(type, 1.0f, 3);
    EXPECT_FLOAT_EQ(type.GetFrameWidth(), 0.25f);
    const auto quad = Quad(type);
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_FLOAT_EQ(quad[3].x, 64.0f - 0.5f) << "one frame of 64 texels";
    // The quad spans the width of a single frame whatever frame is drawn, so a change of frame
    // needs no new vertices.
    EXPECT_FLOAT_EQ(quad[3].u, 0.25f);
    // Frame 3 has index 2, and 2 * 0.25 gives 0.5. The shader offset, not the quad, selects the
    // picture.
    EXPECT_EQ(ButtonEffect()->GetFloats("vXOffset"), std::vector<float>{0.5f});

    // Frames count from 1 and the drawn index from 0, so frame 3 gives 2. An override other than
    // -1 wins over the frame: 2 gives index 1 for frame 1 and frame 4 alike, and 0 gives index 0.
    // Numbers out of range wrap modulo 4: frame 6 gives 5 % 4 = 1, and frame 0 gives 0xFFFFFFFF %
    // 4 = 3, as the subtraction is unsigned.
    const struct
    {
        std::uint16_t m_Frame;
        int m_Override;
        std::uint32_t m_Drawn;
    } cases[] = {{3, -1, 2}, {3, 0, 0}, {1, 2, 1}, {4, 2, 1}, {0, -1, (0xFFFFFFFFu % 4)}, {6, -1, 1}};
    for (const auto& c : cases)
    {
        Draw(type, 1.0f, c.m_Frame, c.m_Override);
        EXPECT_EQ(type.GetCurrentFrame(), c.m_Drawn) << c.m_Frame << " " << c.m_Override;
    }
    // Twice the scale: twice the width.
    Draw(type, 2.0f, 1);
    // The half-pixel shift is not scaled: 64 * 2 - 0.5 = 127.5.
    EXPECT_FLOAT_EQ(Quad(type)[3].x, 128.0f - 0.5f);
}

TEST_F(SpriteTypeTest, PictureOfNoPowerOfTwoUsesPartOfItsTexture)
{
    // The 100 x 60 picture lies in a texture of 128 x 64, the next powers of two. The coordinates
    // must end at the picture's edge, at 0.78125 and 0.9375, or the unused border would be drawn
    // too.
    WriteBase("gfx/odd.tga", SolidTga(100, 60, 0xFF808080));
    ReadSprites("spriteType = { name = \"odd\" textureFile = \"gfx/odd.tga\" }\n");
    CSpriteType& type = *Sprite("odd");
    ShowSprite("odd");
    Draw(type, 1.0f, 1);
    const auto quad = Quad(type);
    ASSERT_EQ(quad.size(), 4u);
    // Bottom-left, top-left, bottom-right, top-right.
    EXPECT_FLOAT_EQ(quad[0].u, 0.0f);
    EXPECT_FLOAT_EQ(quad[0].v, 60.0f / 64.0f);
    EXPECT_FLOAT_EQ(quad[1].v, 0.0f);
    EXPECT_FLOAT_EQ(quad[2].u, 100.0f / 128.0f);
    // In the quad y grows upwards, so the top edge is at 59.5 and the bottom edge at -0.5.
    EXPECT_FLOAT_EQ(quad[1].y, 60.0f - 0.5f);
    EXPECT_FLOAT_EQ(quad[0].y, -0.5f);
}

TEST_F(SpriteTypeTest, OnlyAChangedScaleRebuildsTheQuad)
{
    WriteBase("gfx/one.tga", SolidTga(16, 16, 0xFF808080));
    ReadSprites("spriteType = { name = \"one\" textureFile = \"gfx/one.tga\" }\n");
    CSpriteType& type = *Sprite("one");
    ShowSprite("one");
    Draw(type, 1.0f, 1);
    Draw(type, 1.0f, 1);
    // The second draw has the same scale and reuses the vertices, so two draws make one build.
    EXPECT_EQ(type.GetQuadBuildCount(), 1);
    Draw(type, 1.5f, 1);
    EXPECT_EQ(type.GetQuadBuildCount(), 2);
    EXPECT_FLOAT_EQ(type.GetBuiltScale(), 1.5f);
}

TEST_F(SpriteTypeTest, HalfATurnSwapsTheCorners)
{
    WriteBase("gfx/turn.tga", SolidTga(32, 16, 0xFF808080));
    ReadSprites("spriteType = { name = \"turn\" textureFile = \"gfx/turn.tga\" }\n");
    CSpriteType& type = *Sprite("turn");
    CSprite* sprite = ShowSprite("turn");
    // Two quarter turns. The orientation belongs to the sprite, so this test goes through Render
    // and not through the helper that draws the type directly.
    sprite->SetOrientation(2);
    sprite->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 1, nullptr);
    const auto quad = Quad(type);
    ASSERT_EQ(quad.size(), 4u);
    // The bottom-left corner shows the picture's top-right texel and so on.
    EXPECT_FLOAT_EQ(quad[0].u, 1.0f);
    EXPECT_FLOAT_EQ(quad[0].v, 0.0f);
    EXPECT_FLOAT_EQ(quad[3].u, 0.0f);
    EXPECT_FLOAT_EQ(quad[3].v, 1.0f);
}

TEST_F(SpriteTypeTest, TileSpriteRepeatsWholeTimes)
{
    WriteBase("gfx/tile.tga", SolidTga(128, 32, 0xFF808080));
    // The repeats are cut to whole numbers: 300 / 128 is 2.34 and gives 2, and 64 / 32 gives 2.
    // The quad keeps its full 300 pixels, so each repeat is stretched to 150.
    ReadSprites("tileSpriteType = { name = \"tile\" textureFile = \"gfx/tile.tga\" size = { x = 300 y = 64 } }\n");
    auto* tile = dynamic_cast<CTileSpriteType*>(Sprite("tile"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetTileWidth(), 300);
    ShowSprite("tile");
    Draw(*tile, 1.0f, 1);
    const auto quad = Quad(*tile);
    ASSERT_EQ(quad.size(), 4u);
    // Bottom-left, top-left, bottom-right, top-right: 2 x 2 repeats over 300 x 64.
    EXPECT_FLOAT_EQ(quad[0].v, 2.0f);
    EXPECT_FLOAT_EQ(quad[1].y, 64.0f - 0.5f);
    EXPECT_FLOAT_EQ(quad[2].x, 300.0f - 0.5f);
    EXPECT_FLOAT_EQ(quad[2].u, 2.0f);
    EXPECT_FLOAT_EQ(quad[3].u, 2.0f);
    EXPECT_FLOAT_EQ(quad[3].v, 0.0f);
}

TEST_F(SpriteTypeTest, ForbiddenCompressionSwitchesTheCheckOff)
{
    // The edge at x = 8 falls between two of the 4 x 4 blocks of DXT, so no block mixes clear and
    // opaque texels and the compression can't blur the alpha.
    const SImage image = PatternImage(16, 16, [](int x, int) { return x < 8 ? 0u : 0xFF808080u; });
    WriteBase("gfx/dxt5.dds", CTextureCodecs::WriteDxtDds(image, FMT_DXT5));
    WriteBase("gfx/dxt3.dds", CTextureCodecs::WriteDxtDds(image, FMT_DXT3));
    ReadSprites("spriteType = { name = \"five\" textureFile = \"gfx/dxt5.dds\" transparencecheck = yes }\n"
                "spriteType = { name = \"three\" textureFile = \"gfx/dxt3.dds\" transparencecheck = yes }\n");
    ShowSprite("five");
    ShowSprite("three");
    const std::vector<std::string> errors = ErrorLines();
    // Both types ask for the check, but only the DXT5 picture may be reported.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Texture gfx/dxt5.dds have forbidden compression, have you tried DXT3?\n");
    EXPECT_FALSE(Sprite("five")->IsTransparencyCheck());
    EXPECT_FALSE(Sprite("five")->IsTransparentAt(2, 2, 1)) << "behaves as if the check were off";
    // DXT3 keeps its explicit alpha: the left half is transparent.
    EXPECT_TRUE(Sprite("three")->IsTransparentAt(2, 2, 1));
    EXPECT_FALSE(Sprite("three")->IsTransparentAt(12, 2, 1));
}

TEST_F(SpriteTypeTest, TransparentTexelsAreNoHit)
{
    // Left half transparent, right half opaque, two frames of 8 x 8.
    const auto texel = [](int x, int) { return (x % 8) < 4 ? 0x00000000u : 0xFF808080u; };
    WriteBase("gfx/half.tga", PatternTga(16, 8, texel));
    // The second type differs from the first only in its last key, so a different answer at the
    // same point comes from that key.
    ReadSprites("spriteType = { name = \"half\" textureFile = \"gfx/half.tga\" noOfFrames = 2 "
                "transparencecheck = yes }\n"
                "spriteType = { name = \"ghost\" textureFile = \"gfx/half.tga\" noOfFrames = 2 "
                "transparencecheck = yes allwaystransparent = yes }\n");
    // At scale 1 a frame covers x from 0 to 7: 1 lies in the clear half, 6 in the opaque half and
    // 8 just outside. At scale 2 the point (14, 15) falls on texel (7, 7), a hit, and 6 falls on
    // texel 3, a miss, while 16 is past the edge.
    const struct
    {
        const char* m_Type;
        float m_Scale;
        int m_X, m_Y;
        // Pick gives 1 for a hit and 0 for a miss.
        float m_Hit;
    } cases[] = {
        {"half", 1.0f, 1, 1, 0.0f},   {"half", 1.0f, 6, 1, 1.0f},  {"half", 1.0f, 8, 1, 0.0f},
        // Twice the size: the texel under the point is half as far in.
        {"half", 2.0f, 14, 15, 1.0f}, {"half", 2.0f, 6, 15, 0.0f}, {"half", 2.0f, 16, 1, 0.0f},
        {"ghost", 1.0f, 6, 1, 0.0f},
    };
    for (const auto& c : cases)
    {
        CSprite* sprite = ShowSprite(c.m_Type);
        sprite->SetScale(c.m_Scale);
        // The 2-D pass puts the world matrix at the corner (0, 0).
        sprite->SetPosition({0, 0});
        sprite->SetWorldMatrix(sprite->GetLocalMatrix());
        EXPECT_EQ(sprite->Pick(static_cast<float>(c.m_X), static_cast<float>(c.m_Y), SMatrix::Identity(), 0, 0, 0,
                               nullptr, false),
                  c.m_Hit)
            << c.m_Type << " scale " << c.m_Scale << " at " << c.m_X << "," << c.m_Y;
    }
}

TEST_F(SpriteTypeTest, NoRefCountHoldsTheTextureFromInitialisation)
{
    WriteBase("gfx/held.tga", SolidTga(8, 8, 0xFF808080));
    ReadSprites("spriteType = { name = \"held\" textureFile = \"gfx/held.tga\" norefcount = yes }\n"
                "spriteType = { name = \"missing\" textureFile = \"gfx/none.tga\" norefcount = yes }\n");
    // No sprite has been shown yet, so the texture can only come from the type's initialisation.
    EXPECT_NE(Sprite("held")->GetTexture(), nullptr);
    int width = 0;
    int height = 0;
    Sprite("held")->GetTextureSize(width, height);
    EXPECT_EQ(width, 8);
    const std::vector<std::string> errors = ErrorLines();
    // The line is searched for, not counted, so that further errors from the failed load don't
    // matter.
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "Error initialising texture: gfx/none.tga for spritetype missing\n"),
              errors.end());
    // Showing and hiding does not touch a held texture.
    CSprite* sprite = ShowSprite("held");
    sprite->Hide();
    EXPECT_NE(Sprite("held")->GetTexture(), nullptr);
}
} // namespace
