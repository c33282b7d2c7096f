#include "sprite_fixture.h"

#include "graphics/sprite_type.h"
#include "graphics/texture_handler.h"
#include "gui/animated_2d_object.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
class Animated2dObjectTest : public SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        SpriteGraphicsTest::SetUp();
        WriteBase("gfx/gems.tga", SolidTga(256, 64, 0xFF80C080));
        ReadSprites("spriteType = { name = \"gems\" textureFile = \"gfx/gems.tga\" noOfFrames = 4 }\n");
        m_Type = Sprite("gems");
        ASSERT_NE(m_Type, nullptr);
    }

    std::unique_ptr<CAnimated2dObject> Make() const
    {
        return std::make_unique<CAnimated2dObject>(m_Type, *m_Graphics, "gfx/gems.tga");
    }

    std::uint32_t DrawnFrame(CAnimated2dObject& object) const
    {
        object.Render(*m_Graphics, *m_Recording, object.GetWorldMatrix(), 0.0f, 0, nullptr);
        return m_Type->GetCurrentFrame();
    }

    CSpriteType* m_Type = nullptr;
};

// Four frames of a 256 x 64 texture: one frame is 64 x 64 at scale 1, 32 x 32 at 0.5.
TEST_F(Animated2dObjectTest, SizeIsOneFrameAtTheScale)
{
    const std::unique_ptr<CAnimated2dObject> object = Make();
    EXPECT_EQ(object->GetName(), "up");
    EXPECT_EQ(object->GetFrameOverride(), -1);
    ASSERT_NE(object->GetTexture(), nullptr);
    EXPECT_EQ(object->GetSize().m_Width, 64);
    EXPECT_EQ(object->GetSize().m_Height, 64);
    object->SetScale(0.5f);
    EXPECT_EQ(object->GetSize().m_Width, 32);
    EXPECT_EQ(object->GetSize().m_Height, 32);
}

// Every draw hands the type its own frame: a fixed one, the counter's, or
// the last for a number past the strip.
TEST_F(Animated2dObjectTest, ObjectsOfOneTypeDrawTheirOwnFrames)
{
    const std::unique_ptr<CAnimated2dObject> fixed = Make();
    const std::unique_ptr<CAnimated2dObject> animated = Make();
    fixed->SetFrameOverride(2);
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(DrawnFrame(*fixed), 1u);
        EXPECT_EQ(DrawnFrame(*animated), (m_Graphics->GetFrameCounter() - 1u) % 4u);
        m_Graphics->Present();
    }
    fixed->SetFrameOverride(0);
    EXPECT_EQ(DrawnFrame(*fixed), 0u);
    fixed->SetFrameOverride(9);
    EXPECT_EQ(fixed->ChooseFrameOverride(), 4);
    EXPECT_EQ(DrawnFrame(*fixed), 3u);
}

// The object's texture goes with the device and is loaded anew by name after the reset.
TEST_F(Animated2dObjectTest, TextureIsLoadedAgainAfterAReset)
{
    const std::unique_ptr<CAnimated2dObject> object = Make();
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    const int slot = textures.GetTextureIndex("gfx/gems.tga");
    ASSERT_GE(slot, 0);
    const int references = textures.GetReferenceCount(slot);
    object->OnDeviceLost();
    EXPECT_EQ(object->GetTexture(), nullptr);
    EXPECT_EQ(object->GetSize().m_Width, 0);
    if (references > 1)
        EXPECT_EQ(textures.GetReferenceCount(slot), references - 1);
    else
        EXPECT_EQ(textures.GetTextureIndex("gfx/gems.tga"), -1);
    object->OnDeviceReset();
    EXPECT_NE(object->GetTexture(), nullptr);
    EXPECT_EQ(textures.GetReferenceCount(textures.GetTextureIndex("gfx/gems.tga")), references);

    m_Recording->SimulateLoss(2);
    int frames = 0;
    while (!m_Graphics->CheckDevice() && ++frames < 5)
        ;
    EXPECT_NE(object->GetTexture(), nullptr);
    EXPECT_EQ(object->GetSize().m_Width, 64);
}
} // namespace

// Each object's orientation reaches the shared type before it draws or is
// prepared.
TEST_F(Animated2dObjectTest, EachObjectsOrientationIsCopiedIntoTheType)
{
    const std::unique_ptr<CAnimated2dObject> turned = Make();
    const std::unique_ptr<CAnimated2dObject> upright = Make();
    turned->SetOrientation(1);
    DrawnFrame(*turned);
    EXPECT_EQ(m_Type->GetOrientation(), 1.0f);
    upright->PrepareDraw();
    EXPECT_EQ(m_Type->GetOrientation(), 0.0f);
    turned->PrepareDraw();
    EXPECT_EQ(m_Type->GetOrientation(), 1.0f);
}

// The shared state is the type's: kept unless the type is locked.
TEST_F(Animated2dObjectTest, TheTypeStateIsKeptUnlessTheTypeIsLocked)
{
    const std::unique_ptr<CAnimated2dObject> first = Make();
    const std::unique_ptr<CAnimated2dObject> second = Make();
    EXPECT_TRUE(first->SetTypeState(3));
    EXPECT_EQ(m_Type->GetState(), 3);
    m_Type->SetStateLocked(true);
    EXPECT_FALSE(second->SetTypeState(5));
    EXPECT_EQ(m_Type->GetState(), 3);
    EXPECT_FALSE(m_Type->IsChanged());
    second->MarkTypeChanged();
    EXPECT_TRUE(m_Type->IsChanged());
}

// The type builds its quad from its own texture: a shown object holds it,
// and hiding or destroying the object lets it go.
TEST_F(Animated2dObjectTest, AShownObjectHoldsItsTypesTexture)
{
    EXPECT_EQ(m_Type->GetTexture(), nullptr);
    {
        const std::unique_ptr<CAnimated2dObject> object = Make();
        object->Show();
        object->Show();
        EXPECT_NE(m_Type->GetTexture(), nullptr);
        object->Hide();
        EXPECT_EQ(m_Type->GetTexture(), nullptr);
        object->Show();
    }
    EXPECT_EQ(m_Type->GetTexture(), nullptr);
}

// The frame cell packs the column in the low half and the row in the high;
// each draw hands the type the drawing object's cell, a negative part as 0.
TEST_F(Animated2dObjectTest, EachObjectHandsTheTypeItsFrameCell)
{
    const std::unique_ptr<CAnimated2dObject> first = Make();
    const std::unique_ptr<CAnimated2dObject> second = Make();
    first->SetFrameCell(0x0002FFFDu);
    EXPECT_EQ(first->GetFrameCell(), 0x0002FFFDu);
    second->SetFrameCell(1u | 0xFFFFu << 16);
    const struct
    {
        CAnimated2dObject* object;
        std::int16_t column, row;
    } cases[] = {{first.get(), 0, 2}, {second.get(), 1, 0}, {first.get(), 0, 2}};
    for (const auto& c : cases)
    {
        DrawnFrame(*c.object);
        EXPECT_EQ(m_Type->GetCurrentCellColumn(), c.column);
        EXPECT_EQ(m_Type->GetCurrentCellRow(), c.row);
    }
    // The stored cell keeps its sign.
    EXPECT_EQ(first->GetFrameCell() & 0xFFFFu, 0xFFFDu);
}
