// Text sprite types read from definition files: their keys, the one button
// effect they share, the texture a no-reference-count type holds, and the
// frame their sprites draw.

#include "font_graphics_fixture.h"

#include "graphics/effect_handler.h"
#include "graphics/text_sprite.h"
#include "graphics/text_sprite_type.h"
#include "graphics/texture_handler.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
// The definitions below spell this path out in their text, so a change here has to be made there
// too.
constexpr const char* BUTTON_PICTURE = "gfx/interface/text_button.tga";

class TextSpriteTypeTest : public FontGraphicsTest
{
protected:
    void SetUp() override
    {
        FontGraphicsTest::SetUp();
        // Four frames of 64 x 24 side by side.
        WriteBase(BUTTON_PICTURE, SolidTga(256, 24, 0xFF336699u));
        // A second effect file, at a path of its own, lets a test tell whether a type's own
        // effectFile decides which effect it gets.
        WriteBaseText("gfx/FX/other_button.fx", SPRITE_EFFECT);
        ASSERT_NE(ReadTestFont(), nullptr);
    }

    CTextSpriteType* TextType(const std::string& name) const
    {
        // Null means that no type of this name was read or that it is of another class, so tests
        // assert on the result before they use it.
        return dynamic_cast<CTextSpriteType*>(m_Graphics->GetTypes().FindSpriteType(name));
    }

    // The type has to be read from a definition before this is called, since the sprite finds it
    // by name.
    CTextSprite* MakeSprite(const std::string& typeName)
    {
        CGraphics::STextDescription description;
        description.m_TypeName = typeName;
        description.m_Text = "go";
        description.m_FontName = "test_font";
        return dynamic_cast<CTextSprite*>(m_Graphics->CreateTextObject(description, nullptr));
    }
};

TEST_F(TextSpriteTypeTest, KeysAreReadAndTheRestHaveTheirDefaults)
{
    // The first type sets its keys to values other than the defaults, and the second gives a name
    // alone. The second therefore shows what an absent key leaves behind: one frame, an animation
    // time of 1.0, effect id 0 and a null effect.
    ReadSprites(R"(textSpriteType = {
        name = "full"
        noOfFrames = 4
        textureFile = "gfx/interface/text_button.tga"
        defaultAnimationTime = 0.25
        effectFile = "gfx/FX/buttonstate.fx"
        clicksound = "click"
        loadType = "FRONTEND"
    }
    textSpriteType = { name = "bare" }
)");
    const CTextSpriteType* full = TextType("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->GetFrameCount(), 4u);
    EXPECT_EQ(full->GetTextureFile(), BUTTON_PICTURE);
    EXPECT_EQ(full->GetDefaultAnimationTime(), 0.25f);
    EXPECT_EQ(full->GetEffectFile(), "gfx/FX/buttonstate.fx");
    EXPECT_EQ(full->GetClickSound(), "click");
    EXPECT_EQ(full->GetLoadGroup(), LOAD_GROUP_FRONTEND);
    const CTextSpriteType* bare = TextType("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetFrameCount(), 1u);
    EXPECT_EQ(bare->GetDefaultAnimationTime(), 1.0f);
    EXPECT_EQ(bare->GetEffectId(), 0);
    EXPECT_EQ(bare->GetEffect(), nullptr);
    // Leaving out the texture and effect keys is no error.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(TextSpriteTypeTest, AMalformedNumberIsReportedAndTheRestStillReads)
{
    const std::string path = "interface/bad_text.gfx";
    WriteBaseText(path, "spriteTypes = {\n textSpriteType = { name = \"bad\" noOfFrames = many clicksound = \"click\" }\n}\n");
    // ReadFile is called directly because its result matters here: it returns false, yet the type
    // is still registered. The bad noOfFrames keeps its default of 1, and clicksound, which comes
    // after it in the text, is still read.
    EXPECT_FALSE(m_Graphics->GetTypes().ReadFile(path));
    EXPECT_FALSE(m_Log.empty());
    const CTextSpriteType* bad = TextType("bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetFrameCount(), 1u);
    EXPECT_EQ(bad->GetClickSound(), "click");
}

TEST_F(TextSpriteTypeTest, EveryTypeSharesTheButtonEffectOfTheFirstLoaded)
{
    // The two types name different effect files, and the first uses backslashes, which the raw
    // string passes on unchanged. Both must still end up with the effect stored under
    // BUTTON_EFFECT_KEY.
    ReadSprites(R"(textSpriteType = { name = "first" effectFile = "gfx\FX\buttonstate.fx" }
    textSpriteType = { name = "second" effectFile = "gfx/FX/other_button.fx" }
)");
    const int key = m_Graphics->GetEffectHandler().FindEffect(CTextSpriteType::BUTTON_EFFECT_KEY);
    // An id of 0 means no effect. Without this check the comparisons below would also pass if
    // neither type had one.
    ASSERT_NE(key, 0);
    for (const char* name : {"first", "second"})
    {
        ASSERT_NE(TextType(name), nullptr) << name;
        EXPECT_EQ(TextType(name)->GetEffectId(), key) << name;
        EXPECT_NE(TextType(name)->GetEffect(), nullptr) << name;
    }
    // The sprites draw with their type's effect.
    CTextSprite* sprite = MakeSprite("second");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetEffect(), TextType("second")->GetEffect());
}

TEST_F(TextSpriteTypeTest, OnlyANoReferenceCountTypeHoldsItsTextureWhileLoaded)
{
    // Both types name the same picture and load group and differ only in norefcount, so the
    // difference in their slots comes from that key.
    ReadSprites(R"(textSpriteType = { name = "held" textureFile = "gfx/interface/text_button.tga" norefcount = yes loadType = "FRONTEND" }
    textSpriteType = { name = "shared" textureFile = "gfx/interface/text_button.tga" loadType = "FRONTEND" }
)");
    CObjectTypeTables& types = m_Graphics->GetTypes();
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    types.LoadTypesOfGroup(LOAD_GROUP_FRONTEND);
    // The slot is copied because the type's own value goes back to -1 on unloading, while the
    // count of the old slot is still to be checked.
    const int slot = TextType("held")->GetTextureSlot();
    ASSERT_GE(slot, 0);
    EXPECT_NE(textures.GetTexture(slot), nullptr);
    // The count is 1 and not 2: loading the "shared" type adds no reference of its own.
    EXPECT_EQ(textures.GetReferenceCount(slot), 1);
    EXPECT_EQ(TextType("shared")->GetTextureSlot(), -1);
    types.UnloadTypesOfGroup(LOAD_GROUP_FRONTEND);
    EXPECT_EQ(TextType("held")->GetTextureSlot(), -1);
    EXPECT_EQ(textures.GetReferenceCount(slot), 0);
    // Loaded again, and given back when the graphics object goes.
    types.LoadTypesOfGroup(LOAD_GROUP_FRONTEND);
    // The slot is asked for anew, since the handler moves on through its table and a second load
    // need not land in the slot used before.
    EXPECT_EQ(textures.GetReferenceCount(TextType("held")->GetTextureSlot()), 1);
}

TEST_F(TextSpriteTypeTest, TheFrameChoosesTheCopyOfTheTextTheSpriteDraws)
{
    ReadSprites(R"(textSpriteType = { name = "four" noOfFrames = 4 textureFile = "gfx/interface/text_button.tga" }
    textSpriteType = { name = "one" textureFile = "gfx/interface/text_button.tga" }
)");
    CTextSprite* four = MakeSprite("four");
    CTextSprite* one = MakeSprite("one");
    ASSERT_TRUE(four != nullptr && one != nullptr);
    four->Show();
    // The frame width is checked after a draw, once the text texture has been made. The sprite
    // "one" is never drawn, as its frame index does not need it.
    four->Render(*m_Graphics, *m_Recording, four->GetWorldMatrix(), 0.0f, 0, nullptr);
    // Four copies of a 64-pixel frame in a texture 256 wide: a quarter each.
    EXPECT_FLOAT_EQ(four->GetFrameWidth(), 0.25f);
    const struct
    {
        std::uint16_t m_Frame;
        int m_Four;
        // Frames count from 1 and indices from 0, with the index held inside the type's range: for
        // four frames, 3 gives 2, 9 gives the last index 3, and 0 gives 0. A type with one frame
        // gives 0 for each of them.
        int m_One;
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 3, 0}, {9, 3, 0}, {0, 0, 0}};
    for (const auto& c : cases)
    {
        four->SetFrame(c.m_Frame);
        one->SetFrame(c.m_Frame);
        EXPECT_EQ(four->GetFrameIndex(), c.m_Four) << c.m_Frame;
        EXPECT_EQ(one->GetFrameIndex(), c.m_One) << c.m_Frame;
        // The number set is kept as given, so 9 is still read back as 9 although index 3 is drawn.
        EXPECT_EQ(four->GetFrame(), c.m_Frame);
    }
}
} // namespace
