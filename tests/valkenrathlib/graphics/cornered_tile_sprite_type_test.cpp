#include "picture_fixture.h"

#include "graphics/cornered_tile_sprite_type.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
using SVertex = CCorneredTileSpriteType::SVertex;

// A piece back in pixels: x right, y down, as laid out.
struct SRectangle
{
    float x0, y0, x1, y1;
};

std::vector<SRectangle> Rectangles(const std::vector<SVertex>& vertices)
{
    std::vector<SRectangle> pieces;
    for (std::size_t i = 0; i + 5 < vertices.size(); i += 6)
    {
        // The second vertex is (x0, y0), the fifth (x1, y1), both lowered by 0.5 with y negated.
        const SVertex& a = vertices[i + 1];
        const SVertex& b = vertices[i + 4];
        pieces.push_back({a.x + 0.5f, -(a.y + 0.5f), b.x + 0.5f, -(b.y + 0.5f)});
    }
    return pieces;
}

SCorneredLayout Layout(int width, int height, int borderX, int borderY, int textureWidth, int textureHeight)
{
    SCorneredLayout layout;
    layout.m_Width = width;
    layout.m_Height = height;
    layout.m_BorderWidth = borderX;
    layout.m_BorderHeight = borderY;
    layout.m_TextureWidth = textureWidth;
    layout.m_TextureHeight = textureHeight;
    layout.m_TilingCenter = true;
    return layout;
}

TEST(CorneredTileLayout, BorderSixteenOverOneHundredAndTwelveByEighty)
{
    const std::vector<SRectangle> pieces =
        Rectangles(CCorneredTileSpriteType::BuildPieces(Layout(112, 80, 16, 16, 48, 48)));
    // 4 corners, 5 + 5 along the top and bottom, 3 + 3 down the sides, 15 centre cells.
    ASSERT_EQ(pieces.size(), 4u + 10u + 6u + 15u);
    const SRectangle expected[] = {
        {0, -1, 16, 16}, {96, -1, 112, 16}, {96, 64, 112, 80}, {0, 64, 16, 80},  // corners
        {16, -1, 32, 16}, {80, -1, 96, 16},                                      // top edge, first and last
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(pieces[i].x0, expected[i].x0) << i;
        EXPECT_EQ(pieces[i].y0, expected[i].y0) << i;
        EXPECT_EQ(pieces[i].x1, expected[i].x1) << i;
        EXPECT_EQ(pieces[i].y1, expected[i].y1) << i;
    }
    EXPECT_EQ(pieces[4].x0, 16.0f);
    EXPECT_EQ(pieces[8].x1, 96.0f);
    // The centre's last cell, row by row.
    EXPECT_EQ(pieces.back().x0, 80.0f);
    EXPECT_EQ(pieces.back().y0, 48.0f);
    EXPECT_EQ(pieces.back().x1, 96.0f);
    EXPECT_EQ(pieces.back().y1, 64.0f);
}

TEST(CorneredTileLayout, TopEdgeShowsTheMiddleColumnsRightToLeft)
{
    const std::vector<SVertex> vertices = CCorneredTileSpriteType::BuildPieces(Layout(112, 80, 16, 16, 48, 48));
    // The fifth piece is the first repeat of the top edge: u 32/64 at its left, 16/64 at its right.
    EXPECT_FLOAT_EQ(vertices[4 * 6 + 1].u, 0.5f);
    EXPECT_FLOAT_EQ(vertices[4 * 6 + 4].u, 0.25f);
}

// Every layout stays inside the sprite (the top row one pixel above it) and
// its pieces cover it exactly once: their areas add up to the area.
TEST(CorneredTileLayout, PiecesCoverTheSpriteWithoutOverlap)
{
    const struct
    {
        int width, height, borderX, borderY, textureWidth, textureHeight;
    } cases[] = {
        {112, 80, 16, 16, 48, 48},   // whole repeats
        {100, 70, 16, 16, 48, 48},   // rests along both axes
        {90, 61, 8, 12, 40, 40},     // unequal borders, middle 24 x 16
        {64, 64, 8, 8, 48, 48},      // middle longer than the border
        {33, 33, 16, 16, 48, 48},    // one pixel of middle
        {32, 32, 16, 16, 48, 48},    // corners only
    };
    for (const auto& c : cases)
    {
        const std::vector<SRectangle> pieces = Rectangles(CCorneredTileSpriteType::BuildPieces(
            Layout(c.width, c.height, c.borderX, c.borderY, c.textureWidth, c.textureHeight)));
        double area = 0.0;
        for (const SRectangle& piece : pieces)
        {
            EXPECT_GE(piece.x0, 0.0f);
            EXPECT_LE(piece.x1, static_cast<float>(c.width));
            EXPECT_GE(piece.y0, -1.0f);
            EXPECT_LE(piece.y1, static_cast<float>(c.height));
            area += static_cast<double>(piece.x1 - piece.x0) * (piece.y1 - piece.y0);
        }
        EXPECT_EQ(area, static_cast<double>(c.width) * (c.height + 1)) << c.width << " x " << c.height;
    }
}

TEST(CorneredTileLayout, MissingTextureGivesEmptyRanges)
{
    for (const SVertex& vertex : CCorneredTileSpriteType::BuildPieces(Layout(64, 64, 16, 16, 0, 0)))
    {
        EXPECT_EQ(vertex.u, 0.0f);
        EXPECT_EQ(vertex.v, 0.0f);
    }
}

class CorneredTileTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        ReadSprites("corneredTileSpriteType = { name = \"panel\" textureFile = \"gfx/panel.tga\" size = { x = 112 y = 80 }"
                    " borderSize = { x = 16 y = 16 } tilingCenter = yes }\n"
                    "corneredTileSpriteType = { name = \"button\" textureFile = \"gfx/two_frames.tga\" noOfFrames = 2"
                    " size = { x = 112 y = 80 } borderSize = { x = 16 y = 16 } effectFile = \"gfx/FX/buttonstate.fx\""
                    " allwaystransparent = yes }\n");
        m_Panel = SpriteType<CCorneredTileSpriteType>("panel");
        m_Button = SpriteType<CCorneredTileSpriteType>("button");
        ASSERT_NE(m_Panel, nullptr);
        ASSERT_NE(m_Button, nullptr);
    }

    std::unique_ptr<CCorneredTileSpriteObject> MakeObject(CCorneredTileSpriteType* type)
    {
        return std::unique_ptr<CCorneredTileSpriteObject>(
            static_cast<CCorneredTileSpriteObject*>(type->CreateObject(*m_Graphics)));
    }

    // Draws the object as the 2-D pass does and gives the draws.
    std::vector<SCapturedDraw> DrawObject(CCorneredTileSpriteObject& object)
    {
        TakeDraws();
        object.Render(*m_Graphics, *m_Recording, object.GetWorldMatrix(), 0.0f, 0, nullptr);
        return TakeDraws();
    }

    CCorneredTileSpriteType* m_Panel = nullptr;
    CCorneredTileSpriteType* m_Button = nullptr;
};

TEST_F(CorneredTileTest, ReadsItsKeys)
{
    EXPECT_EQ(m_Panel->GetWidth(), 112);
    EXPECT_EQ(m_Panel->GetBorderHeight(), 16);
    EXPECT_TRUE(m_Panel->IsTilingCenter());
    EXPECT_EQ(m_Button->GetFrameCount(), 2u);
    int width = 0;
    int height = 0;
    m_Button->GetTextureSize(width, height);
    EXPECT_EQ(width, 96);
    EXPECT_EQ(height, 48);
    EXPECT_TRUE(m_Button->IsTransparentAt(5, 5, 1));
    EXPECT_FALSE(m_Panel->IsTransparentAt(5, 5, 1));
    EXPECT_TRUE(ErrorLines().empty());
}

// Two frames of 48 texels in a 128-texel texture: frame 1 starts at u 0.375.
TEST_F(CorneredTileTest, StateChoosesTheFrame)
{
    const struct
    {
        std::uint16_t state;
        float u;
    } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.375f}, {3, 0.0f}, {4, 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(m_Button->GetPieces(c.state, 112, 80)[1].u, c.u) << c.state;
}

TEST_F(CorneredTileTest, PlainStateDrawsWithoutTheEffectOtherStatesThroughIt)
{
    auto object = MakeObject(m_Button);
    object->SetPosition({10, 20});
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(1);
    ASSERT_NE(effect, nullptr);
    const int begun = effect->GetBeginCount();
    std::vector<SCapturedDraw> draws = DrawObject(*object);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(effect->GetBeginCount(), begun);
    EXPECT_EQ(draws[0].m_Primitives, 35 * 2);
    object->SetFrame(CCorneredTileSpriteType::STATE_OVER);
    draws = DrawObject(*object);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(effect->GetBeginCount(), begun + 1);
    EXPECT_EQ(effect->GetTechniqueName(effect->GetCurrentTechnique()), "over");
}

TEST_F(CorneredTileTest, RightAndBottomEdgesHit)
{
    const struct
    {
        int x, y;
        bool hit;
    } cases[] = {{10, 20, true}, {122, 100, true}, {123, 50, false}, {50, 101, false}, {9, 50, false}};
    for (const auto& c : cases)
        EXPECT_EQ(m_Panel->HitTest(static_cast<std::uint16_t>(c.x), static_cast<std::uint16_t>(c.y), 10, 20, 1.0f),
                  c.hit)
            << c.x << ", " << c.y;
    auto object = MakeObject(m_Panel);
    object->SetPosition({10, 20});
    object->SetWorldMatrix(object->GetLocalMatrix());
    EXPECT_EQ(object->Pick(122.0f, 100.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(object->Pick(123.0f, 100.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
}

// A box of 200 x 200 with a border of one: 39,204 centre cells, far past what
// one scratch buffer of 40,000 vertices held, all drawn in one call.
TEST_F(CorneredTileTest, ManyPiecesDrawWhole)
{
    WriteBase("gfx/tiny.tga", SolidTga(3, 3, 0xFF808080));
    ReadSprites("corneredTileSpriteType = { name = \"fine\" textureFile = \"gfx/tiny.tga\" size = { x = 200 y = 200 }"
                " borderSize = { x = 1 y = 1 } }\n");
    auto object = MakeObject(SpriteType<CCorneredTileSpriteType>("fine"));
    const std::vector<SCapturedDraw> draws = DrawObject(*object);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Primitives, 2 * (4 + 4 * 198 + 198 * 198));
}

// Objects of one type at other sizes and in other states keep their pieces:
// drawing them again builds nothing.
TEST_F(CorneredTileTest, PiecesAreKeptPerStateAndSize)
{
    auto first = MakeObject(m_Panel);
    auto second = MakeObject(m_Panel);
    second->SetSize(300, 40);
    second->SetFrame(CCorneredTileSpriteType::STATE_DOWN);
    DrawObject(*first);
    DrawObject(*second);
    const int built = m_Panel->GetBuildCount();
    for (int frame = 0; frame < 3; ++frame)
    {
        DrawObject(*first);
        DrawObject(*second);
    }
    EXPECT_EQ(m_Panel->GetBuildCount(), built);
}

// The object's alpha tints the fixed-function draw; opaque white does not.
TEST_F(CorneredTileTest, AlphaTintsTheDraw)
{
    auto object = MakeObject(m_Panel);
    m_Recording->ClearRecords();
    DrawObject(*object);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("RS TextureFactor").empty());
    object->SetAlpha(0.5f);
    DrawObject(*object);
    const std::vector<std::string> factor = m_Recording->GetRecordsStartingWith("RS TextureFactor");
    ASSERT_FALSE(factor.empty());
    EXPECT_NE(factor[0].find("0x7FFFFFFF"), std::string::npos) << factor[0];
}
} // namespace
