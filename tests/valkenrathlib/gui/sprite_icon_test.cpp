// Sprite icons: where their extra sprites stand over the picture, how a window
// builds one from its definition, and the sprites' frames following the state.

#include "graphics/2d_object.h"
#include "gui/fixed_window.h"
#include "gui/sprite_icon.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gui_test;

namespace
{
constexpr const char* SPRITE_ICON_TYPES = R"(
windowType = {
    name = "holder"
    position = { x = 100 y = 60 }
    size = { x = 200 y = 100 }
    spriteIconType = {
        name = "stars"
        spriteType = "GFX_plate"
        position = { x = 10 y = 20 }
        sprites = "GFX_star;GFX_star;GFX_star"
    }
}
spriteIconType = { name = "lonely" spriteType = "GFX_plate" position = { x = 5 y = 5 } sprites = "GFX_star;GFX_nothing" }
spriteIconType = { name = "plain" spriteType = "GFX_plate" }
spriteIconType = { name = "loose" spriteType = "GFX_plate" sprites = "GFX_star;GFX_star;GFX_star" }
)";

class SpriteIconTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        // A plate two stars high and three wide; stars of four 16 x 16 frames.
        WriteBase("gfx/plate.tga", graphics_test::SolidTga(48, 32, 0xFF404040u));
        WriteBase("gfx/star.tga", graphics_test::SolidTga(64, 16, 0xFFC0A030u));
        ReadSprites(R"(spriteType = { name = "GFX_plate" texturefile = "gfx/plate.tga" }
spriteType = { name = "GFX_star" texturefile = "gfx/star.tga" noOfFrames = 4 }
)");
        ReadGui(SPRITE_ICON_TYPES);
        m_Log.clear();
    }

    static SGuiPoint ScreenCorner(const C2dObject& object)
    {
        const SVector2 corner = object.GetScreenPosition();
        return {static_cast<std::int16_t>(std::lround(corner.x)), static_cast<std::int16_t>(std::lround(corner.y))};
    }
};
} // namespace

TEST(SpriteIconLayout, ColumnsFillFromTheBottomAndSpreadOverTheWidth)
{
    const struct
    {
        int m_Index;
        int m_Count;
        SGuiPoint m_Picture;
        SGuiPoint m_Sprite;
        SGuiPoint m_Expected;
    } cases[] = {
        // Five sprites two to a column in three columns, 40 apart.
        {0, 5, {100, 45}, {20, 20}, {0, 20}},
        {1, 5, {100, 45}, {20, 20}, {0, 0}},
        {2, 5, {100, 45}, {20, 20}, {40, 20}},
        {4, 5, {100, 45}, {20, 20}, {80, 20}},
        // Three in two columns: the second column at the right edge.
        {0, 3, {48, 32}, {16, 16}, {0, 16}},
        {1, 3, {48, 32}, {16, 16}, {0, 0}},
        {2, 3, {48, 32}, {16, 16}, {32, 16}},
        // Columns filled exactly still reach the right edge.
        {3, 4, {100, 40}, {20, 20}, {80, 0}},
        // A picture lower than its sprites: one a column, along the top.
        {0, 3, {48, 10}, {16, 16}, {0, 0}},
        {1, 3, {48, 10}, {16, 16}, {16, 0}},
        {2, 3, {48, 10}, {16, 16}, {32, 0}},
        // One sprite, and sprites wider than the picture, stay at the left.
        {0, 1, {48, 32}, {16, 16}, {0, 16}},
        {2, 3, {10, 10}, {16, 16}, {0, 0}},
        // A sprite without a size is not laid out.
        {1, 3, {48, 32}, {0, 16}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetIconSpriteOffset(c.m_Index, c.m_Count, c.m_Picture, c.m_Sprite), c.m_Expected)
            << c.m_Index << " of " << c.m_Count << " in " << c.m_Picture.m_X << "x" << c.m_Picture.m_Y;
}

TEST_F(SpriteIconTest, AWindowBuildsItsSpriteIconWithTheSpritesOverThePicture)
{
    CWindow* window = m_Gui->CreateWindow("holder");
    ASSERT_NE(window, nullptr);
    window->Show();
    auto* icon = dynamic_cast<CSpriteIcon*>(window->FindIcon("stars"));
    ASSERT_NE(icon, nullptr);
    auto* picture = dynamic_cast<C2dObject*>(icon->GetDrawingObject());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(icon->GetSprites().size(), 3u);
    picture->GetParent()->UpdateWorldMatrix();
    picture->UpdateWorldMatrix();
    const SGuiPoint corner = ScreenCorner(*picture);
    EXPECT_EQ(corner, (SGuiPoint{100 + 10, 60 + 20}));
    const SGuiPoint offsets[] = {{0, 16}, {0, 0}, {32, 16}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const C2dObject* sprite = icon->GetSprites()[i];
        EXPECT_EQ(sprite->GetParent(), picture) << i;
        EXPECT_TRUE(sprite->IsVisible()) << i;
        EXPECT_EQ(sprite->GetFrame(), 1) << i;
        EXPECT_EQ(ScreenCorner(*sprite), (SGuiPoint{static_cast<std::int16_t>(corner.m_X + offsets[i].m_X),
                                                    static_cast<std::int16_t>(corner.m_Y + offsets[i].m_Y)}))
            << i;
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SpriteIconTest, TheSpritesShowTheFrameOfTheIconsState)
{
    auto* icon = dynamic_cast<CSpriteIcon*>(m_Gui->CreateIcon("loose", 0));
    ASSERT_NE(icon, nullptr);
    for (int state = 0; state < 4; ++state)
    {
        icon->SetState(state);
        EXPECT_EQ(icon->GetDrawingObject()->GetFrame(), state + 1);
        for (const C2dObject* sprite : icon->GetSprites())
            EXPECT_EQ(sprite->GetFrame(), state + 1) << state;
    }
    // Beyond the four states only the icon's own frame moves.
    icon->SetState(6);
    EXPECT_EQ(icon->GetDrawingObject()->GetFrame(), 7);
    for (const C2dObject* sprite : icon->GetSprites())
        EXPECT_EQ(sprite->GetFrame(), 4);
    icon->Hide();
    for (const C2dObject* sprite : icon->GetSprites())
        EXPECT_FALSE(sprite->IsVisible());
    icon->Show();
    for (const C2dObject* sprite : icon->GetSprites())
        EXPECT_TRUE(sprite->IsVisible());
}

TEST_F(SpriteIconTest, AMissingSpriteIsLeftOutAndAnIconWithoutSpritesIsAPlainIcon)
{
    auto* lonely = dynamic_cast<CSpriteIcon*>(m_Gui->CreateIcon("lonely", 0));
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->GetSprites().size(), 1u);
    EXPECT_EQ(ErrorLines().size(), 1u);
    auto* plain = dynamic_cast<CSpriteIcon*>(m_Gui->CreateIcon("plain", 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->GetSprites().empty());
    // The icons and their sprites go with the manager's widgets.
    const int live = CGraphicalObject::GetLiveObjectCount();
    m_Gui->Clear();
    EXPECT_EQ(CGraphicalObject::GetLiveObjectCount(), live - 3);
}
