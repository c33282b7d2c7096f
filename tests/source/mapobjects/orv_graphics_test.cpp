// The game graphics object: its type keywords and the loading screen.

#include "orv_graphics_fixture.h"

#include "graphics/sprite_type.h"
#include "mapobjects/counter_type.h"
#include "mapobjects/masked_sprite_type.h"
#include "mapobjects/orv_bitmap_font.h"
#include "mapobjects/projection_type.h"
#include "mapobjects/weather_billboard_type.h"
#include "maprender/province_types.h"
#include "persistence/keywords.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace graphics_test;
using namespace mapobjects_test;

namespace
{
// This fixture has no SetUp: each test writes its pictures and then calls MakeGraphics itself,
// since the screen's size and the files present differ from test to test.
class LoadingScreenTest : public OrvGraphicsTest
{
protected:
    // Two square pictures and the text background.
    void WriteScreens()
    {
        // Written in the reverse of name order, so a list in order of writing would fail the check
        // for sorting. The text file is there to be passed over.
        WriteBase("gfx/loadingscreens/b_second.dds", SolidDds(64, 64, 0xFF00FF00u));
        WriteBase("gfx/loadingscreens/a_first.dds", SolidDds(64, 64, 0xFFFF0000u));
        WriteBase("gfx/loadingscreens/notes.txt", {'x'});
        WriteBase("gfx/load_textbg.dds", SolidDds(32, 16, 0x80000000u));
    }

    // The picture bound for the last full draw's square.
    CBaseTexture* ShownPicture() const
    {
        // Searches from the newest draw back, so earlier frames do not matter. The square is
        // centred on zero and its first corner has a negative x, while the text background starts
        // at a positive one: -640 against 340 on a screen 1280 wide.
        for (auto draw = m_Recording->m_UserDraws.rbegin(); draw != m_Recording->m_UserDraws.rend(); ++draw)
            if (draw->m_Type == PT_TRIANGLEFAN && draw->At(0, 0) < 0.0f)
                return draw->m_Texture;
        return nullptr;
    }

    // Counts over the whole log, which MakeGraphics does not clear, so a font line repeated by any
    // later call would show up.
    int FontLines() const
    {
        int count = 0;
        for (const std::string& line : Lines(LOG_CATEGORY_VALKENRATH_ERROR))
            count += line.find("Loading_Font") != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::string> LoadTextLines() const
    {
        std::vector<std::string> lines;
        // rfind with position 0 tests only the start of the line, so the words further inside a
        // message do not count. Both spaces belong to the prefix.
        for (const std::string& line : Lines(LOG_CATEGORY_KERNEL_RELEASE))
            if (line.rfind("Load text  ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};
} // namespace

TEST_F(LoadingScreenTest, PicturesAdvanceToTheLastAndAfterTheReleaseTheFirstShows)
{
    WriteScreens();
    MakeGraphics();
    const std::vector<std::string> names = {"a_first.dds", "b_second.dds"};
    ASSERT_EQ(m_Graphics->GetLoadingPictureNames(), names) << "sorted by name, pictures only";
    ASSERT_NE(m_Graphics->GetTextBackground(), nullptr);
    CBaseTexture* first = m_Graphics->GetLoadingPictures()[0];
    CBaseTexture* second = m_Graphics->GetLoadingPictures()[1];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // The second argument asks for drawing, the third for a step to the next picture. Without the
    // step the first picture shows.
    m_Graphics->DrawLoadingText("Loading", true, false);
    EXPECT_EQ(ShownPicture(), first);
    // Five steps are asked for where only one more picture exists; the index ends at 1, the last
    // entry.
    for (int i = 0; i < 5; ++i)
        m_Graphics->DrawLoadingText("Loading", true, true);
    EXPECT_EQ(m_Graphics->GetCurrentPictureIndex(), 1);
    EXPECT_EQ(ShownPicture(), second);

    // The release empties the second entry but keeps the first, whose pointer must still be the
    // one taken above. The index is left at 1, on the emptied entry.
    m_Graphics->ReleaseLoadingScreens();
    EXPECT_EQ(m_Graphics->GetLoadingPictures()[1], nullptr);
    m_Graphics->DrawLoadingText("Loading a game", true, true);
    EXPECT_EQ(ShownPicture(), first) << "the empty entry is passed over to the first";
    // One call, then five, then one after the release: 1 + 5 + 1 = 7 frames and as many text
    // lines.
    EXPECT_EQ(CountRecords("PRESENT"), 7);
    EXPECT_EQ(LoadTextLines().size(), 7u);
    EXPECT_EQ(FontLines(), 1) << "Loading_Font is missing: one line";
}

// A 1280 x 1024 screen: the square is 1280 on its side, 128 rows cut at the
// top and at the bottom; the text background lies centred on the bottom band.
TEST_F(LoadingScreenTest, TheSquarePictureIsCutAtTopAndBottom)
{
    WriteScreens();
    MakeGraphics(1280, 1024);
    m_Graphics->DrawLoadingText("Loading", true, false);
    // The square and the text background. Fatal, since both entries are indexed below.
    ASSERT_EQ(m_Recording->m_UserDraws.size(), 2u);
    const SUserDraw& square = m_Recording->m_UserDraws[0];
    // 20 bytes are five floats: fields 0 to 2 are the position, 3 and 4 the texture coordinates.
    ASSERT_EQ(square.m_Stride, 20);
    // Each row holds x, y, u and v, going round from the lower left. As y grows upwards, v is 1 at
    // the bottom and 0 at the top, which keeps the picture upright.
    const float corners[4][4] = {
        {-640, -640, 0, 1}, {640, -640, 1, 1}, {640, 640, 1, 0}, {-640, 640, 0, 0}};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(square.At(v, 0), corners[v][0]) << v;
        EXPECT_EQ(square.At(v, 1), corners[v][1]) << v;
        EXPECT_EQ(square.At(v, 3), corners[v][2]) << v;
        EXPECT_EQ(square.At(v, 4), corners[v][3]) << v;
    }
    // The projection is the screen's: 1280 x 1024 about the centre.
    const SMatrix& projection = m_Recording->GetTransform(TS_PROJECTION);
    const SMatrix ortho = MatrixOrthoOffCenterLH(0.0f, 1280.0f, 0.0f, 1024.0f, 0.0f, 1.0f);
    // The horizontal scale is 2 / 1280. It depends on the width alone, so moving the origin to the
    // centre leaves it the same.
    EXPECT_EQ(projection.m[0][0], ortho.m[0][0]);
    const SUserDraw& band = m_Recording->m_UserDraws[1];
    // Unlike the square, the band is measured from the screen's left edge: 340 to 940 is 600 wide,
    // and its middle is 640, half of 1280.
    EXPECT_EQ(band.At(0, 0), 340.0f);
    EXPECT_EQ(band.At(1, 0), 940.0f);
    EXPECT_EQ(band.At(0, 1), 4.0f);
    EXPECT_EQ(band.At(2, 1), 108.0f);
    EXPECT_EQ(band.m_Texture, m_Graphics->GetTextBackground());
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("CLEAR").front(), "CLEAR 7 0xFF000000 1 0");
}

TEST_F(LoadingScreenTest, WithoutTheDrawFlagTheScreenIsNeitherClearedNorPresented)
{
    WriteScreens();
    MakeGraphics();
    // The only loading screen test that defines Loading_Font; the others run without it.
    ReadGfx("bitmapfonts = { bitmapfont = { name = \"Loading_Font\" fontName = \"none\" } }\n");
    // A step is asked for but drawing is not, and the step is then ignored too. The text is still
    // logged, with a line break at its end.
    m_Graphics->DrawLoadingText("Taking a picture", false, true);
    EXPECT_EQ(CountRecords("CLEAR"), 0);
    EXPECT_EQ(CountRecords("PRESENT"), 0);
    EXPECT_EQ(CountRecords("BEGINSCENE"), 0);
    EXPECT_EQ(m_Graphics->GetCurrentPictureIndex(), 0) << "nor advanced";
    ASSERT_EQ(LoadTextLines().size(), 1u);
    EXPECT_EQ(LoadTextLines()[0], "Load text  Taking a picture\n");
}

TEST_F(LoadingScreenTest, AMissingFontIsLoggedOnceAndAMissingBackgroundDrawsNothing)
{
    WriteScreens();
    MakeGraphics();
    m_Graphics->DrawLoadingText("One", true, false);
    m_Graphics->DrawLoadingText("Two", true, false);
    EXPECT_EQ(CountRecords("PRESENT"), 2);
    EXPECT_EQ(FontLines(), 1);

    // The files have to go before the second MakeGraphics, because the pictures are looked up
    // while the graphics object is made.
    std::filesystem::remove(m_Base / "gfx/load_textbg.dds");
    std::filesystem::remove_all(m_Base / "gfx/loadingscreens");
    MakeGraphics();
    EXPECT_TRUE(m_Graphics->GetLoadingPictures().empty());
    m_Graphics->DrawLoadingText("Nothing", true, true);
    // MakeGraphics leaves the records empty, so any clear, draw or present of this call would
    // show. Nothing is logged either: the two text lines are those of "One" and "Two".
    EXPECT_TRUE(m_Recording->GetRecords().empty());
    EXPECT_EQ(LoadTextLines().size(), 2u);
}

TEST_F(OrvGraphicsTest, TheGameKeywordsMakeTheGameTypesAndTheRestGoToTheEngine)
{
    MakeGraphics();
    // The types are only read, not loaded, so the textures named here need not exist.
    ASSERT_TRUE(ReadGfx("spriteTypes = {\n"
                        " spriteType = { name = \"GFX_plain\" textureFile = \"gfx/a.tga\" }\n"
                        " maskedShieldType = { name = \"GFX_shield\" textureFile2 = \"gfx/m.tga\" }\n"
                        "}\n"
                        "bitmapfonts = { bitmapfont = { name = \"game_font\" fontName = \"none\" } }\n"));
    const C2dObjectType* plain = m_Graphics->GetTypes().FindSpriteType("GFX_plain");
    ASSERT_NE(plain, nullptr);
    // typeid asks for the exact class. A dynamic_cast would also accept a class derived from
    // CSpriteType.
    EXPECT_EQ(typeid(*plain), typeid(CSpriteType));
    auto* shield = dynamic_cast<CMaskedSpriteType*>(m_Graphics->GetTypes().FindSpriteType("GFX_shield"));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetMaskFile(), "gfx/m.tga");
    // The same object, not a copy: the shield type looks up its flags in the map of the graphics
    // object.
    EXPECT_EQ(shield->GetFlagTextureMap(), &m_Graphics->GetFlagTextureMap());
    EXPECT_NE(dynamic_cast<COrvBitmapFont*>(m_Graphics->GetTypes().FindFont("game_font")), nullptr);
    ASSERT_TRUE(ReadGfx("objectTypes = {\n provinceType = { name = \"land\" }\n"
                        " provinceWaterType = { name = \"sea\" }\n}\n"));
    EXPECT_NE(dynamic_cast<const CProvinceType*>(m_Graphics->GetTypes().Find3dType("land")), nullptr);
    EXPECT_NE(dynamic_cast<const CProvinceWaterType*>(m_Graphics->GetTypes().Find3dType("sea")), nullptr);

    // The game's own types, made with no note and no error.
    m_Log.clear();
    EXPECT_TRUE(ReadGfx("objectTypes = {\n projectionType = { name = \"a\" }\n projectionType = { name = \"b\" }\n"
                        " weatherBillboardType = { name = \"c\" }\n CounterType = { name = \"d\" }\n}\n"));
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
    EXPECT_EQ(Lines(LOG_CATEGORY_KERNEL_RELEASE).size(), 0u);
    EXPECT_NE(dynamic_cast<const CCounterType*>(m_Graphics->GetTypes().Find3dType("d")), nullptr);
    EXPECT_NE(dynamic_cast<const CProjectionType*>(m_Graphics->GetTypes().Find3dType("a")), nullptr);
    EXPECT_NE(dynamic_cast<const CProjectionType*>(m_Graphics->GetTypes().Find3dType("b")), nullptr);
    EXPECT_NE(dynamic_cast<const CWeatherBillboardType*>(m_Graphics->GetTypes().Find3dType("c")), nullptr);
    EXPECT_TRUE(COrvGraphics::IsGameTypeKeyword(TOKEN_weatherBillboardType));
    EXPECT_FALSE(COrvGraphics::IsGameTypeKeyword(TOKEN_spriteType));
}

TEST_F(OrvGraphicsTest, TheLateHookDrawsTheCountersThenTheWeatherBillboards)
{
    MakeGraphics();
    EXPECT_EQ(COrvGraphics::Get(), m_Graphics.get());
    std::vector<std::string> order;
    // With no drawer set yet, the hook must pass over both without failing.
    m_Graphics->RenderLate3d();
    // Set in the reverse of the drawing order, so the result shows that the order is fixed by
    // RenderLate3d and not by which drawer was set first.
    m_Graphics->SetWeatherBillboardDrawer([&order](COrvGraphics&) { order.push_back("billboards"); });
    m_Graphics->SetCounterQueueDrawer([&order](COrvGraphics&) { order.push_back("counters"); });
    m_Graphics->RenderLate3d();
    EXPECT_EQ(order, (std::vector<std::string>{"counters", "billboards"}));
    // Destroyed here to see Get() fall back to null. TearDown's reset then finds an empty pointer
    // and does nothing.
    m_Graphics.reset();
    EXPECT_EQ(COrvGraphics::Get(), nullptr);
}
