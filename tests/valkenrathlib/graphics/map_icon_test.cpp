/*
 * Checks map icons from their type definitions through quad and text building to the pass that
 * draws them. Render only queues an icon; DrawMapIcons later draws the queued quads by layer and
 * then the texts. Quads and texts are built when the place or text is set and are kept while
 * nothing changes. The counters for builds and effect loads are static and run on between tests,
 * so a test compares them with a value taken beforehand.
 */
#include "marker_fixture.h"

#include "graphics/device/shader_effect.h"
#include "graphics/map_icon.h"
#include "graphics/texture_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace graphics_test;

namespace
{
class MapIconTest : public MarkerTypesTest
{
protected:
    void SetUp() override
    {
        MarkerTypesTest::SetUp();
        WriteBase("gfx/icon.tga", SolidTga(16, 16, 0xFFFFFFFF));
        WriteBase("gfx/icon_other.tga", SolidTga(16, 16, 0xFF00FF00));
        LookDownAt(0.0f, 0.0f, 30.0f);
        // The queues belong to no single test and are emptied at both ends, so that icons queued
        // by one test are not drawn in the next.
        ClearIconQueues();
    }

    void TearDown() override
    {
        ClearIconQueues();
        MarkerTypesTest::TearDown();
    }

    // Reads one mapinfo entry and looks it up by name. The first type read also loads the effect
    // shared by these types, so a test that changes the effect file must do it before this call.
    CMapInfoType* ReadInfoType(const std::string& name, const std::string& keys)
    {
        ReadObjects("mapinfo = { name = \"" + name + "\" " + keys + " }\n");
        return ObjectType<CMapInfoType>(name);
    }

    // The caller owns the icon, which has to come from a type that makes CMapIconObject for the
    // cast to hold. It is shown at once, ready to be queued.
    std::unique_ptr<CMapIconObject> Make(CMapInfoType& type)
    {
        std::unique_ptr<CMapIconObject> icon(static_cast<CMapIconObject*>(type.CreateObject()));
        icon->Show();
        return icon;
    }

    // Copies the vertices out, so that they can be compared after the icon's buffer changes. An
    // icon without a text buffer gives an empty list.
    static std::vector<CMapIconObject::STextVertex> TextOf(const CMapIconObject& icon)
    {
        const CVertexBuffer* buffer = icon.GetTextPrimitives().GetVertexBuffer();
        if (buffer == nullptr)
            return {};
        const auto* first = reinterpret_cast<const CMapIconObject::STextVertex*>(buffer->GetData().data());
        return {first, first + buffer->GetData().size() / sizeof(CMapIconObject::STextVertex)};
    }

    void Draw() { DrawMapIcons(*m_Graphics, *m_Recording, {0.0f, 0.0f}); }
};

TEST_F(MapIconTest, TheTypeReadsItsScaleAndSharesOneEffect)
{
    const int loads = CMapInfoType::GetSharedLoadCount();
    const struct
    {
        const char* text;
        float scale;
    } cases[] = {{"0.5", 0.5f}, {"2", 2.0f}, {"1.25", 1.25f}};
    int n = 0;
    for (const auto& c : cases)
    {
        CMapInfoType* type =
            ReadInfoType("info" + std::to_string(n++), std::string("textureFile = \"gfx/icon.tga\" scale = ") + c.text);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetScale(), c.scale) << c.text;
        EXPECT_NE(m_Graphics->GetTextureHandler().GetTexture(type->GetTextureSlot()), nullptr);
    }
    // Three types were read but the effect was loaded once, by the first of them.
    EXPECT_EQ(CMapInfoType::GetSharedLoadCount(), loads + 1);
    EXPECT_NE(EffectOf(CMapInfoType::GetSharedEffectId()), nullptr);
    ASSERT_NE(CMapInfoType::GetIconDeclaration(), nullptr);
    ASSERT_NE(CMapInfoType::GetTextDeclaration(), nullptr);
    // Texture coordinates follow the position: two floats, 8 bytes, for icons that lie flat, and
    // three floats, 12 bytes, for text.
    EXPECT_EQ(CMapInfoType::GetIconDeclaration()->GetElements()[1].m_Offset, 8);
    EXPECT_EQ(CMapInfoType::GetTextDeclaration()->GetElements()[1].m_Offset, 12);
    EXPECT_EQ(CMapInfoType::FindDefaultFont(*ObjectType<CMapInfoType>("info0")), LabelFont());
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(MapIconTest, TheQuadIsBuiltOncePerPlace)
{
    CMapInfoType* type = ReadInfoType("info", "textureFile = \"gfx/icon.tga\" scale = 2");
    std::unique_ptr<CMapIconObject> icon = Make(*type);
    EXPECT_EQ(icon->GetIconPosition().x, -1.0f);
    const int builds = CMapIconObject::GetQuadBuildCount();
    icon->SetIconPosition({10.0f, 20.0f});
    icon->SetIconPosition({10.0f, 20.0f});
    // Two calls with the same place build one quad.
    EXPECT_EQ(CMapIconObject::GetQuadBuildCount(), builds + 1);
    ASSERT_NE(icon->GetVertexBuffer(), nullptr);
    const auto* quad = reinterpret_cast<const CMapIconObject::SIconVertex*>(icon->GetVertexBuffer()->GetData().data());
    // Four vertices of 16 bytes, drawn as a strip.
    EXPECT_EQ(icon->GetVertexBuffer()->GetLength(), 64);
    // The quad is centred on its place: with a scale of 2 it reaches one unit each way, from 9, 19
    // to 11, 21.
    EXPECT_EQ(quad[0].x, 9.0f);
    EXPECT_EQ(quad[0].y, 19.0f);
    EXPECT_EQ(quad[0].v, 1.0f);
    EXPECT_EQ(quad[3].x, 11.0f);
    EXPECT_EQ(quad[3].y, 21.0f);
    EXPECT_EQ(quad[3].u, 1.0f);
    // Text placed elsewhere first does not keep the quad from its new place.
    icon->SetIconText({30.0f, 40.0f}, "A", nullptr, 1.0f, nullptr, 0);
    icon->SetIconPosition({30.0f, 40.0f});
    EXPECT_EQ(CMapIconObject::GetQuadBuildCount(), builds + 2);
}

TEST_F(MapIconTest, TextLaysOutOneGlyphPerVisibleCharacter)
{
    CMapInfoType* type = ReadInfoType("info", "textureFile = \"gfx/icon.tga\"");
    std::unique_ptr<CMapIconObject> icon = Make(*type);
    const int builds = CMapIconObject::GetTextBuildCount();
    icon->SetIconText({5.0f, 5.0f}, "A B", nullptr, 1.0f, nullptr, 0);
    // A and B give six vertices each and the space gives none, hence 12.
    EXPECT_EQ(icon->GetTextPrimitives().GetVertexCount(), 12);
    EXPECT_EQ(icon->GetFontName(), "allies_country");
    EXPECT_EQ(icon->GetIconText(), "A B");
    icon->SetIconText({5.0f, 5.0f}, "A B", nullptr, 1.0f, nullptr, 0);
    // The same text at the same place is not laid out a second time.
    EXPECT_EQ(CMapIconObject::GetTextBuildCount(), builds + 1);
    // A text ending in a cut colour code is drawn as its characters; a long text fits.
    icon->SetIconText({5.0f, 5.0f}, "AB\xA7", nullptr, 1.0f, nullptr, 0);
    EXPECT_EQ(icon->GetTextPrimitives().GetVertexCount(), 18);
    icon->SetIconText({5.0f, 5.0f}, std::string(3000, 'x'), nullptr, 1.0f, nullptr, 0);
    EXPECT_EQ(icon->GetTextPrimitives().GetVertexCount(), 3000 * 6);
}

TEST_F(MapIconTest, TextBendsAlongItsPathOrStaysStraightWhenThePathIsShort)
{
    CMapInfoType* type = ReadInfoType("info", "textureFile = \"gfx/icon.tga\"");
    std::unique_ptr<CMapIconObject> straight = Make(*type);
    std::unique_ptr<CMapIconObject> shortPath = Make(*type);
    std::unique_ptr<CMapIconObject> bent = Make(*type);
    straight->SetIconText({0.0f, 0.0f}, "ABCDEFGH", nullptr, 1.0f, nullptr, 0);
    // A path one unit long cannot hold eight letters, so the layout has to fall back to exactly
    // the straight one.
    const std::vector<SVector2> tiny = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    shortPath->SetIconText({0.0f, 0.0f}, "ABCDEFGH", nullptr, 1.0f, &tiny, 0);
    const std::vector<CMapIconObject::STextVertex> a = TextOf(*straight);
    const std::vector<CMapIconObject::STextVertex> b = TextOf(*shortPath);
    ASSERT_EQ(a.size(), 48u);
    ASSERT_EQ(b.size(), 48u);
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
    }
    // Along a path running north each glyph keeps its width and height, turned.
    const std::vector<SVector2> north = {{0.0f, -10.0f}, {0.0f, 0.0f}, {0.0f, 10.0f}, {0.0f, 20.0f}};
    // The path's y becomes z in the vertices, so this path runs along z.
    bent->SetIconText({0.0f, 0.0f}, "AB", nullptr, 1.0f, &north, 1);
    const std::vector<CMapIconObject::STextVertex> c = TextOf(*bent);
    // The straight text begins with the same two letters, so its first 12 vertices serve as the
    // unturned reference.
    const std::vector<CMapIconObject::STextVertex> laid = std::vector<CMapIconObject::STextVertex>(a.begin(), a.begin() + 12);
    ASSERT_EQ(c.size(), 12u);
    // Vertices 0, 1 and 2 are the top left, top right and bottom left corners. The size is taken
    // from A and used for B as well, so the test needs a font where both are equally large.
    const float width = laid[1].x - laid[0].x;
    const float height = laid[0].z - laid[2].z;
    for (int glyph = 0; glyph < 2; ++glyph)
    {
        const auto& tl = c[glyph * 6 + 0];
        const auto& tr = c[glyph * 6 + 1];
        const auto& bl = c[glyph * 6 + 2];
        // Turned a quarter, the glyph's width lies along z and its height along x, with the bottom
        // edge on the side of larger x.
        EXPECT_NEAR(tr.z - tl.z, width, 1e-4f) << glyph;
        EXPECT_NEAR(tr.x - tl.x, 0.0f, 1e-4f) << glyph;
        EXPECT_NEAR(bl.x - tl.x, height, 1e-4f) << glyph;
        // The second triangle repeats corners of the first, so its vertices must be turned with
        // them and the quad stays whole.
        EXPECT_EQ(c[glyph * 6 + 4].x, tr.x);
        EXPECT_EQ(c[glyph * 6 + 3].z, bl.z);
    }
    // The first glyph's trailing edge stands one width past the second sample.
    EXPECT_NEAR(c[1].z, 2.5f + width, 1e-4f);
}

TEST_F(MapIconTest, IconsDrawLayerByLayerThenTheirTexts)
{
    CMapInfoType* type = ReadInfoType("info", "textureFile = \"gfx/icon.tga\"");
    CMapInfoType* other = ReadInfoType("other", "textureFile = \"gfx/icon_other.tga\"");
    // Only layer 0 gets a colour, which leaves layer 2 past the end of the list.
    SetBattlePlanLayerColors({CColor(1.0f, 0.0f, 0.0f)});
    std::unique_ptr<CMapIconObject> first = Make(*type);
    std::unique_ptr<CMapIconObject> second = Make(*other);
    std::unique_ptr<CMapIconObject> bare = Make(*type);
    first->SetIconPosition({0.0f, 0.0f});
    first->SetIconText({0.0f, 0.0f}, "AB", nullptr, 1.0f, nullptr, 0);
    second->SetIconPosition({4.0f, 0.0f});
    second->SetLayer(2);
    second->SetPulsing(true);
    second->SetIconText({4.0f, 0.0f}, "C", nullptr, 1.0f, nullptr, 0);
    // The third icon has neither place nor text. It is rendered like the others, but the four
    // draws expected below leave none for it.
    for (CMapIconObject* icon : {first.get(), second.get(), bare.get()})
        icon->Render(*m_Graphics, *m_Recording, SMatrix(), 0.0f, 0, nullptr);
    // The clock is moved after Render, so the fade has to be taken when the pass draws. This time
    // is the low point of the pulse, where texts reach 0 and icons 0.5.
    m_Clock->SetTime(-3.14159265358979 / 12.0);
    m_Recording->ClearRecords();
    TakeDraws();
    Draw();
    const std::vector<SCapturedDraw> draws = TakeDraws();
    // Two quads, the one on the lower layer first, then two texts in the same order.
    ASSERT_EQ(draws.size(), 4u);
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].m_Texture, textures.GetTexture(type->GetTextureSlot()));
    EXPECT_EQ(draws[1].m_Texture, textures.GetTexture(other->GetTextureSlot()));
    // The texts from the default font's picture.
    EXPECT_EQ(draws[2].m_Primitives, 4);
    EXPECT_EQ(draws[2].m_Texture, textures.GetTexture(LabelFont()->GetTextureSlot()));
    EXPECT_EQ(draws[3].m_Primitives, 2);
    EXPECT_EQ(draws[3].m_Texture, textures.GetTexture(LabelFont()->GetTextureSlot()));
    EXPECT_TRUE(Records("CLEAR").empty()) << "icon layers do not clear depth";
    // Layer 2 has no colour: magenta; the pulsing text fades to nothing.
    CShaderEffect& effect = *EffectOf(CMapInfoType::GetSharedEffectId());
    // The uniforms keep the values of the last draw, which is the text of the second icon.
    EXPECT_EQ(effect.GetFloats("ArrowColorAlpha"), (std::vector<float>{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(Float(effect, "IconTransparency"), 0.0f, 1e-6f);
    EXPECT_EQ(effect.GetFloats("IconPosition"), (std::vector<float>{4.0f, 0.0f}));
    // Icons swing between 0.5 and 1 and texts between 0 and 1, both at their middle at time 0.
    const struct
    {
        double time;
        float icon;
        float text;
    } cases[] = {{0.0, 0.75f, 0.5f}, {3.14159265358979 / 12.0, 1.0f, 1.0f}, {-3.14159265358979 / 12.0, 0.5f, 0.0f}};
    for (const auto& c : cases)
    {
        EXPECT_NEAR(GetPulseTransparency(c.time), c.icon, 1e-6f) << c.time;
        EXPECT_NEAR(GetTextPulseTransparency(c.time), c.text, 1e-6f) << c.time;
    }
    // The colours are set for the whole process, so they are taken back for the tests that follow.
    SetBattlePlanLayerColors({});
}

TEST_F(MapIconTest, WithoutItsEffectThePassDrawsNothingAndSaysSoOnce)
{
    // Replaced before the type is read, because that read loads the shared effect.
    WriteBaseText("gfx/FX/mapinfo.fx", "//@sampler\n");
    CMapInfoType* type = ReadInfoType("info", "textureFile = \"gfx/icon.tga\"");
    std::unique_ptr<CMapIconObject> icon = Make(*type);
    icon->SetIconPosition({1.0f, 1.0f});
    // Drops the messages from loading, so the single line counted at the end comes from the three
    // frames of drawing.
    m_Log.clear();
    m_Recording->ClearRecords();
    for (int frame = 0; frame < 3; ++frame)
    {
        icon->Render(*m_Graphics, *m_Recording, SMatrix(), 0.0f, 0, nullptr);
        Draw();
        // Emptied after each frame, so the icon is not queued twice in the next.
        ClearIconQueues();
    }
    EXPECT_TRUE(Records("DRAW").empty());
    EXPECT_EQ(ErrorLines().size(), 1u);
}
} // namespace
