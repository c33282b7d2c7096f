/*
 * Tests where 2D objects stand on the screen, how they are hit by a point, and how sprites hold
 * their textures. Positions are given in pixels from the top-left corner, while the matrices have
 * their origin at the screen centre with y pointing up, so most checks compare the two. The sprite
 * tests work on one button texture with four frames and use the fixture's graphics and recording
 * device.
 */
#include "graphics/2d_object.h"

#include "graphics/texture_handler.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
TEST(C2dObject, PlacedByItsTopLeftCorner)
{
    C2dObject object(1024, 768);
    object.SetPosition({0, 0});
    // Row 3 of the matrix holds the translation. The corner (0, 0) of a 1024 by 768 screen is half
    // a width left of the centre and half a height above it: -512 and 384.
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[3][0], -512.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[3][1], 384.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[3][2], -1.0f);
    EXPECT_EQ(object.GetPosition().x, 0);
    EXPECT_EQ(object.GetPosition().y, 0);

    // Moving goes up the screen for a positive y; the stored corner stays.
    object.MovePosition({10, 10});
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[3][0], -502.0f);
    EXPECT_FLOAT_EQ(object.GetLocalMatrix().m[3][1], 394.0f);
    EXPECT_FLOAT_EQ(object.GetStoredX(), 0.0f);
    EXPECT_FLOAT_EQ(object.GetStoredY(), 0.0f);
}

// A new screen size: an object placed by its corner keeps the corner in
// pixels (after a move too), a container placed by an offset and one never
// placed keep their matrices, so a child's corner stays under its container.
TEST(C2dObject, ANewScreenSizeKeepsTheCornersInPixels)
{
    C2dObject corner(1024, 768);
    corner.SetPosition({100, 50});
    // Moved by 3 after placing, so the corner to be kept is 103 and not the 100 that was set.
    corner.MovePosition({3, 0});
    C2dObject container(1024, 768);
    // An offset goes into the matrix without half the screen size, only with y turned round: 40
    // and -30. That is why a new screen size has nothing to change in it.
    container.SetOffsetPosition(40, 30);
    C2dObject unplaced(1024, 768);
    for (C2dObject* object : {&corner, &container, &unplaced})
        object->FollowScreenSize(800, 600);
    EXPECT_EQ(corner.GetScreenWidth(), 800);
    EXPECT_EQ(corner.GetPosition().x, 103);
    EXPECT_EQ(corner.GetPosition().y, 50);
    // The same pixel on the new screen: 103 - 400 = -297 across and 300 - 50 = 250 up.
    EXPECT_FLOAT_EQ(corner.GetLocalMatrix().m[3][0], 103.0f - 400.0f);
    EXPECT_FLOAT_EQ(corner.GetLocalMatrix().m[3][1], 300.0f - 50.0f);
    EXPECT_FLOAT_EQ(container.GetLocalMatrix().m[3][0], 40.0f);
    EXPECT_FLOAT_EQ(container.GetLocalMatrix().m[3][1], -30.0f);
    EXPECT_FLOAT_EQ(unplaced.GetLocalMatrix().m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(unplaced.GetLocalMatrix().m[3][1], 0.0f);
    // Placed again, the container stands where one made at the new size would.
    container.SetOffsetPosition(40, 30);
    EXPECT_FLOAT_EQ(container.GetLocalMatrix().m[3][0], 40.0f);
}

TEST(C2dObject, HitSizeZeroIsHitOnlyAtItsCorner)
{
    C2dObject object(1024, 768);
    // Pixel (100, 50) goes in and comes out again, so the change to the centred space and back
    // must cancel.
    object.SetWorldPosition({100, 50});
    // The world matrix holds the corner in the centred space: GetScreenPosition undoes it.
    EXPECT_FLOAT_EQ(object.GetScreenPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(object.GetScreenPosition().y, 50.0f);
    SMatrix corner;
    corner.m[3][0] = 100.0f;
    // Pick turns the y of the world matrix round, so -50 here is hit by a point with y 50.
    corner.m[3][1] = -50.0f;
    object.SetWorldMatrix(corner);
    // With a hit size of zero the rectangle is a single point, and one pixel to the side already
    // misses.
    const struct
    {
        float m_X, m_Y, m_Hit;
    } cases[] = {{100, 50, 1}, {101, 50, 0}, {100, 51, 0}, {99, 50, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(object.Pick(c.m_X, c.m_Y, SMatrix::Identity(), 0, 0, 0, nullptr, false), c.m_Hit)
            << c.m_X << "," << c.m_Y;
    object.SetHitSize(10, 5);
    // The far edges belong to the rectangle: 100 + 10 and 50 + 5 still hit.
    EXPECT_EQ(object.Pick(110, 55, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
}

class SpriteObjectTest : public SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        SpriteGraphicsTest::SetUp();
        // 128 pixels for four frames make each frame 32 wide and 32 high, the size the position
        // checks count on.
        WriteBase("gfx/button.tga", SolidTga(128, 32, 0xFF808080));
        ReadSprites("spriteType = { name = \"button\" textureFile = \"gfx/button.tga\" noOfFrames = 4 }\n");
    }
};

TEST_F(SpriteObjectTest, PlacedByItsHeightAndFoundAgainAfterThePass)
{
    C2dObject* sprite = m_Graphics->Create2dObject("button", nullptr, "");
    ASSERT_NE(sprite, nullptr);
    sprite->Show();
    sprite->SetPosition({0, 0});
    EXPECT_FLOAT_EQ(sprite->GetLocalMatrix().m[3][0], -512.0f);
    // A sprite is placed by its bottom-left corner, so its height comes off as well: 384 - 32 =
    // 352.
    EXPECT_FLOAT_EQ(sprite->GetLocalMatrix().m[3][1], 352.0f) << "the bottom-left corner of a 32-pixel sprite";
    EXPECT_EQ(sprite->GetSize().m_Width, 32) << "one of four frames";
    // Drawing the gui updates the world matrix, from which the screen position is read. The height
    // is added back there, so the corner is (0, 0) again.
    m_Graphics->RenderGui();
    EXPECT_FLOAT_EQ(sprite->GetScreenPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(sprite->GetScreenPosition().y, 0.0f);
}

TEST_F(SpriteObjectTest, FrameIsTheButtonState)
{
    auto* sprite = static_cast<CSprite*>(m_Graphics->Create2dObject("button", nullptr, ""));
    ASSERT_NE(sprite, nullptr);
    // Frames count from 1. 0 and 5 lie outside the four states and fall back to "up".
    const struct
    {
        std::uint16_t m_Frame;
        const char* m_Technique;
    } cases[] = {{1, "up"}, {2, "down"}, {3, "over"}, {4, "disable"}, {5, "up"}, {0, "up"}};
    for (const auto& c : cases)
    {
        sprite->SetFrame(c.m_Frame);
        // Called after each SetFrame, since the name is checked as the technique that belongs to
        // the new frame.
        sprite->UpdateTechnique();
        EXPECT_EQ(sprite->GetName(), c.m_Technique) << c.m_Frame;
    }
    // The frame override beats the frame.
    sprite->Show();
    sprite->SetFrame(3);
    sprite->SetFrameOverride(0);
    // Frame 3 is set but the override is 0. The frame drawn is read from the sprite named
    // "button", not from the object.
    sprite->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 3, nullptr);
    EXPECT_EQ(Sprite("button")->GetCurrentFrame(), 0u);
}

TEST_F(SpriteObjectTest, ShowAndHideTwiceHoldOneReference)
{
    C2dObject* sprite = m_Graphics->Create2dObject("button", nullptr, "");
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    sprite->Show();
    sprite->Show();
    const int slot = Sprite("button")->GetTextureSlot();
    // The slot is used to ask for the reference count, so the test stops here if no texture was
    // loaded.
    ASSERT_GE(slot, 0);
    // The second Show takes no further reference. Otherwise one Hide would not be enough to let
    // the texture go.
    EXPECT_EQ(textures.GetReferenceCount(slot), 1);
    sprite->Hide();
    sprite->Hide();
    // The second Hide must not count below zero, or the next Show would start from a wrong count.
    EXPECT_EQ(textures.GetReferenceCount(slot), 0);
    EXPECT_EQ(Sprite("button")->GetTexture(), nullptr);
    sprite->Show();
    EXPECT_NE(Sprite("button")->GetTexture(), nullptr);
}
TEST_F(SpriteObjectTest, CallbackObjectDrawsThroughItsBinding)
{
    C2dCallbackObject object(1024, 768);
    int calls = 0;
    // Drawn before anything is bound: this must do nothing, and the count of 1 below comes from
    // the second call alone.
    object.Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    // The binding keeps a plain function and an untyped pointer, so the lambda captures nothing
    // and gets its counter as the target. The counter has to live as long as the binding is used.
    object.Bind([](void* target) { ++*static_cast<int*>(target); }, &calls);
    object.Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_EQ(calls, 1);
    // Its rectangle takes the world y as it is.
    SMatrix world;
    world.m[3][0] = 10.0f;
    world.m[3][1] = 20.0f;
    object.SetWorldMatrix(world);
    object.SetHitSize(5, 5);
    // The rectangle runs from (10, 20) to (15, 25), so (12, 22) is inside. With y turned round, as
    // a C2dObject has it, the point would miss.
    EXPECT_EQ(object.Pick(12, 22, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
}

} // namespace
