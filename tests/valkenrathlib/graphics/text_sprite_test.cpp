/*
 * Draws text sprites on a recording device and checks their textures, quad, hit box, text box and
 * technique name. Make builds a sprite through the graphics object, Show allows it to draw, and
 * Render draws it once. Text width and texture are read after that draw, so tests of them keep the
 * order Make, Show, Render. The expected sizes rest on the test font, in which five letters
 * measure 50 pixels, and on a background of 200 x 40.
 */
#include "font_graphics_fixture.h"

#include "graphics/device/device.h"
#include "graphics/text_sprite.h"
#include "graphics/texture_handler.h"

#include <cmath>
#include <numbers>

using namespace graphics_test;

namespace
{
class TextSpriteTest : public FontGraphicsTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the steps below use what it sets up; a failed
        // assertion here keeps the test body from running.
        FontGraphicsTest::SetUp();
        WriteBase("gfx/interface/back.tga", SolidTga(200, 40, 0xFF336699u));
        ASSERT_NE(ReadTestFont(), nullptr);
    }

    CTextSprite* Make(const std::string& text, const std::string& background = "", bool fixedBox = false, int width = 0,
                      int height = 0, int mx = 0, int my = 0)
    {
        CGraphics::STextDescription description;
        description.m_TypeName = "label";
        description.m_Text = text;
        description.m_FontName = "test_font";
        description.m_BackgroundName = background;
        description.m_Width = width;
        description.m_Height = height;
        description.m_MarginX = mx;
        description.m_MarginY = my;
        description.m_FixedBox = fixedBox;
        // The cast gives null if creation fails or yields another class.
        return dynamic_cast<CTextSprite*>(m_Graphics->CreateTextObject(description, nullptr));
    }

    void Render(CTextSprite& sprite)
    {
        sprite.Render(*m_Graphics, *m_Recording, sprite.GetWorldMatrix(), 0.0f, 0, nullptr);
    }
};

TEST_F(TextSpriteTest, HiddenSpritesRenderNothingUntilShown)
{
    CTextSprite* sprite = Make("hello");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetTextTexture(), nullptr);
    sprite->Show();
    Render(*sprite);
    EXPECT_NE(sprite->GetTextTexture(), nullptr);
    EXPECT_EQ(sprite->GetTextWidth(), 50);
}

TEST_F(TextSpriteTest, HidingGivesTexturesBackAndShowingRendersAgain)
{
    CTextSprite* sprite = Make("hello", "gfx/interface/back.tga");
    sprite->Show();
    Render(*sprite);
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    // The slot is looked up while the background is still loaded, so that its count can be read
    // after Hide has given the reference back.
    const int slot = textures.GetTextureIndex("gfx/interface/back.tga");
    ASSERT_GE(slot, 0);
    EXPECT_EQ(textures.GetReferenceCount(slot), 1);
    sprite->Hide();
    EXPECT_EQ(sprite->GetTextTexture(), nullptr);
    EXPECT_EQ(textures.GetReferenceCount(slot), 0);
    sprite->Show();
    Render(*sprite);
    EXPECT_NE(sprite->GetTextTexture(), nullptr);
    EXPECT_EQ(sprite->GetBackgroundName(), "gfx/interface/back.tga");
}

TEST_F(TextSpriteTest, CropRightNarrowsTheQuad)
{
    CTextSprite* sprite = Make("abcdefghij");
    sprite->Show();
    Render(*sprite);
    ASSERT_EQ(sprite->GetTextWidth(), 100);
    sprite->SetCropRightBottom(5, 0);
    const auto& corners = sprite->GetCorners();
    // The corners lie one pixel less than the width apart, hence the + 1: 100 - 5 = 95. The
    // texture is 128 wide, so the right edge samples at 95/128.
    EXPECT_FLOAT_EQ(corners[3][0] - corners[0][0] + 1.0f, 95.0f);
    EXPECT_FLOAT_EQ(corners[3][3], 95.0f / 128.0f);
}

TEST_F(TextSpriteTest, TurnedSpritesHitTheTurnedBox)
{
    CTextSprite* sprite = Make("abcdefghij");
    sprite->Show();
    sprite->SetPosition({100, 100});
    Render(*sprite);
    sprite->UpdateWorldMatrix();
    const float h = static_cast<float>(sprite->GetTextHeight());
    const SMatrix view;
    EXPECT_EQ(sprite->Pick(150.0f, 100.0f + h / 2.0f, view, 0, 0, 0, nullptr, false), 1.0f);
    // Pick follows the new angle without another UpdateWorldMatrix. The box swings about its lower
    // left corner (100, 100 + h) and then covers x from 100 - h to 100 and y from h to 100 + h.
    sprite->SetAngle(std::numbers::pi_v<float> / 2.0f);
    // Inside the unturned box: a miss; left of the corner and above it: a hit.
    EXPECT_EQ(sprite->Pick(150.0f, 100.0f + h / 2.0f, view, 0, 0, 0, nullptr, false), 0.0f);
    EXPECT_EQ(sprite->Pick(100.0f - h / 2.0f, 100.0f + h - 50.0f, view, 0, 0, 0, nullptr, false), 1.0f);
}

TEST_F(TextSpriteTest, FixedBoxOverABackgroundTakesItsSizeLessTheMargins)
{
    CTextSprite* sprite = Make("ok", "gfx/interface/back.tga", true, 0, 0, 10, 5);
    sprite->Show();
    Render(*sprite);
    // Each margin is taken off once, not once per side: 200 - 10 = 190 and 40 - 5 = 35.
    EXPECT_EQ(sprite->GetBoxWidth(), 190);
    EXPECT_EQ(sprite->GetBoxHeight(), 35);
    EXPECT_NE(sprite->GetTextTexture(), nullptr);
}

TEST_F(TextSpriteTest, RendersAgainAfterADeviceReset)
{
    CTextSprite* sprite = Make("hello");
    sprite->Show();
    Render(*sprite);
    ASSERT_NE(sprite->GetTextTexture(), nullptr);
    m_Recording->SimulateLoss(1);
    while (!m_Graphics->CheckDevice())
    {
    }
    // No Render is called after the reset; the text texture is there again as soon as CheckDevice
    // returns true.
    EXPECT_NE(sprite->GetTextTexture(), nullptr);
    EXPECT_EQ(sprite->GetTextWidth(), 50);
}

TEST_F(TextSpriteTest, ButtonStatesNameTheTechnique)
{
    CTextSprite* sprite = Make("hello");
    // Frames 1 to 4 each have a technique; 7 stands for a number beyond them and falls back to
    // "up".
    const std::pair<std::uint16_t, const char*> states[] = {{1, "up"}, {2, "down"}, {3, "over"}, {4, "disable"}, {7, "up"}};
    for (const auto& [frame, technique] : states)
    {
        sprite->SetFrame(frame);
        sprite->UpdateTechnique();
        EXPECT_EQ(sprite->GetName(), technique);
    }
}
} // namespace
