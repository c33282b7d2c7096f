/*
 * Checks how the texture handler gives out slots by name, counts references, finds files and keeps
 * its state when a load or reload fails. LoadTexture returns a slot number, which the other calls
 * take to fetch, measure, reload or release the texture. A slot can be occupied without holding a
 * texture, so tests look at slot and texture separately. The fixture sets a device on the handler
 * before each test, and each test starts with an empty table.
 */
#include "graphics/texture_handler.h"
#include "graphics_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
class TextureHandlerTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        m_Handler.SetDevice(&m_Device);
    }
    CTextureHandler m_Handler;
};
} // namespace

TEST_F(TextureHandlerTest, ANameAskedForTwiceSharesItsSlotUntilTheLastRelease)
{
    WriteBase("gfx/a.tga", SolidTga(3, 2, 0xFF102030));
    const int first = m_Handler.LoadTexture("gfx/a.tga", true);
    const int second = m_Handler.LoadTexture("gfx/a.tga", true);
    ASSERT_GE(first, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(m_Handler.GetTextureCount(), 1);
    // Two references but one texture, so memory is counted once: 3 x 2 texels at 4 bytes are 24.
    // The report shows the reference count in brackets.
    EXPECT_EQ(m_Handler.GetMemoryEstimate(), 3 * 2 * 4);
    EXPECT_NE(m_Handler.MakeTextureReport().find("gfx/a.tga (2)  [3x2]\n"), std::string::npos)
        << m_Handler.MakeTextureReport();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_Handler.GetTextureSizeByName("gfx/a.tga", width, height);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    m_Handler.ReleaseTexture(first);
    // One reference is left after the first release, so the texture stays; the second release
    // frees the slot and its name.
    EXPECT_NE(m_Handler.GetTexture(first), nullptr);
    m_Handler.ReleaseTexture(first);
    EXPECT_EQ(m_Handler.GetTexture(first), nullptr);
    EXPECT_EQ(m_Handler.GetTextureIndex("gfx/a.tga"), -1);
    EXPECT_EQ(m_Handler.GetTextureCount(), 0);
    EXPECT_EQ(m_Handler.GetMemoryEstimate(), 0);
}

TEST_F(TextureHandlerTest, NamesAreKeptAsGivenAndTheDdsTwinIsPreferred)
{
    WriteBase("gfx/flag.tga", SolidTga(2, 2, 0xFF0000FF));
    WriteBase("gfx/flag.dds", SolidDds(4, 4, 0xFFFF0000));
    const int forward = m_Handler.LoadTexture("gfx/flag.tga", true);
    const int backward = m_Handler.LoadTexture("gfx\\flag.tga", true);
    // Names are compared as text, so the two slash forms take separate slots even though they lead
    // to the same file.
    EXPECT_NE(forward, backward);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_Handler.GetTextureSize(forward, width, height);
    EXPECT_EQ(width, 4u) << "the .dds file was read";
    EXPECT_EQ(m_Handler.GetTextureIndex("gfx/flag.tga"), forward);
    // The slot is known by the name asked for and not by that of the .dds file that was read.
    EXPECT_EQ(m_Handler.GetTextureIndex("gfx/flag.dds"), -1);
}

TEST_F(TextureHandlerTest, MissingFilesTakeASlotAndReportOnlyWhenAsked)
{
    // A missing file still takes a slot, with a null texture in it, so a slot of 0 or more does
    // not prove that there is a picture.
    const int quiet = m_Handler.LoadTexture("gfx/none.tga", false);
    EXPECT_GE(quiet, 0);
    EXPECT_EQ(m_Handler.GetTexture(quiet), nullptr);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(m_Handler.LoadTexture("gfx/none.tga", true), quiet) << "shared, and nothing is read again";
    EXPECT_TRUE(m_Log.empty());
    m_Handler.LoadTexture("gfx/other.tga", true);
    // One missing file writes one line to each of two log categories.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR), (std::vector<std::string>{"Couldn't find texture file: gfx/other.tga.\n"}));
    EXPECT_EQ(Lines(LOG_CATEGORY_APPLICATION_DEBUG), (std::vector<std::string>{"Couldn't find texture: gfx/other.tga\n"}));
    EXPECT_NE(m_Handler.MakeTextureReport().find(" *** ERROR *** gfx/none.tga (2)  This texture wasn't loaded!\n"),
              std::string::npos);
    // A file that is no picture is always reported.
    WriteBase("gfx/bad.tga", {1, 2, 3});
    m_Log.clear();
    EXPECT_EQ(m_Handler.GetTexture(m_Handler.LoadTexture("gfx/bad.tga", false)), nullptr);
    ASSERT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line and leaves the rest open.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR)[0].rfind("D3DXCreateTextureFromFileEx failed for file: gfx/bad.tga", 0), 0u);
}

TEST_F(TextureHandlerTest, SlotsAreHandedOutCyclically)
{
    std::vector<int> slots;
    // None of these files exist; a missing file takes up a slot just as well, and false keeps the
    // log quiet.
    for (int i = 0; i < 10; ++i)
        slots.push_back(m_Handler.LoadTexture("t" + std::to_string(i), false));
    EXPECT_EQ(slots.front(), 0);
    EXPECT_EQ(slots.back(), 9);
    m_Handler.ReleaseTexture(5);
    // Slot 5 is free again, but the search goes on from the last slot given out and takes 10.
    EXPECT_EQ(m_Handler.LoadTexture("new", false), 10);
    // Fill the table up to its end: the search wraps and finds slot 5.
    for (int i = 11; i < CTextureHandler::SLOT_COUNT; ++i)
        m_Handler.LoadTexture("fill" + std::to_string(i), false);
    EXPECT_EQ(m_Handler.LoadTexture("wrapped", false), 5);
    // A stale handle refers to what fills the slot now.
    EXPECT_EQ(m_Handler.GetTextureIndex("wrapped"), 5);
    // A full table refuses with one line and -1.
    m_Log.clear();
    EXPECT_EQ(m_Handler.LoadTexture("one too many", false), -1);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    EXPECT_EQ(m_Handler.GetTextureIndex("one too many"), -1);
}

TEST_F(TextureHandlerTest, SizesOutsideTheTableAndTheReadLimit)
{
    // Starting from 7 shows that the zeros are written by the call.
    std::uint32_t width = 7;
    std::uint32_t height = 7;
    for (int slot : {-1, 10000})
    {
        m_Handler.GetTextureSize(slot, width, height);
        EXPECT_EQ(width, 0u);
        EXPECT_EQ(height, 0u);
    }
    // A file of exactly 16 MiB is refused; one byte less is read (and here
    // found to be a valid TGA with trailing bytes).
    std::vector<std::uint8_t> big = SolidTga(2, 2, 0xFFFFFFFF);
    // The zeros added after the picture raise the file to the limit without changing its header or
    // texels.
    big.resize(CTextureHandler::READ_BUFFER_BYTES, 0);
    WriteBase("gfx/big.tga", big);
    big.resize(CTextureHandler::READ_BUFFER_BYTES - 1);
    WriteBase("gfx/almost.tga", big);
    m_Log.clear();
    EXPECT_EQ(m_Handler.GetTexture(m_Handler.LoadTexture("gfx/big.tga", true)), nullptr);
    // No line appears although the load asked for missing files to be reported.
    EXPECT_TRUE(m_Log.empty()) << "refused without a message";
    EXPECT_NE(m_Handler.GetTexture(m_Handler.LoadTexture("gfx/almost.tga", true)), nullptr);
}

TEST_F(TextureHandlerTest, VolumeNamesAndReloads)
{
    std::vector<std::uint8_t> dds = SolidDds(2, 2, 0xFF00FF00);
    WriteBase("gfx/noise-VOLUME.dds", dds);
    const int slot = m_Handler.LoadTexture("gfx/noise-VOLUME.dds", true);
    ASSERT_NE(m_Handler.GetTexture(slot), nullptr);
    // The name makes this a volume on loading. The reload below does not treat the name that way,
    // so a volume does not survive it.
    EXPECT_TRUE(m_Handler.GetTexture(slot)->IsVolume());
    ASSERT_TRUE(m_Handler.ReloadTexture(slot));
    EXPECT_FALSE(m_Handler.GetTexture(slot)->IsVolume()) << "a reload makes a 2-D texture";

    // The reload looks for the .dds twin in the virtual file system, as loads do.
    WriteBase("gfx/late.tga", SolidTga(2, 2, 0xFFFFFFFF));
    const int late = m_Handler.LoadTexture("gfx/late.tga", true);
    // The .dds file is written only after the load, so the width of 8 can come from nowhere but
    // the reload.
    WriteBase("gfx/late.dds", SolidDds(8, 8, 0xFFFFFFFF));
    ASSERT_TRUE(m_Handler.ReloadTextureByName("gfx/late.tga"));
    SSurfaceDesc desc;
    m_Handler.GetTexture(late)->GetLevelDesc(0, desc);
    EXPECT_EQ(desc.m_Width, 8);
    // The backslash form of a name is found for a reload by forward slashes.
    const int back = m_Handler.LoadTexture("gfx\\late.tga", true);
    (void)back;
    EXPECT_TRUE(m_Handler.ReloadTextureByName("gfx/late.tga"));
    EXPECT_FALSE(m_Handler.ReloadTextureByName("gfx/never.tga"));
    EXPECT_FALSE(m_Handler.ReloadTexture(9999)) << "a free slot";
    // Both files have to go, as either of them would let the reload succeed.
    std::filesystem::remove(m_Base / "gfx/late.dds");
    std::filesystem::remove(m_Base / "gfx/late.tga");
    CBaseTexture* before = m_Handler.GetTexture(late);
    EXPECT_FALSE(m_Handler.ReloadTexture(late));
    EXPECT_EQ(m_Handler.GetTexture(late), before) << "a failed reload keeps the texture loaded before";
    WriteBase("gfx/late.tga", {1, 2, 3});
    EXPECT_FALSE(m_Handler.ReloadTexture(late));
    EXPECT_EQ(m_Handler.GetTexture(late), before) << "an unreadable file keeps it too";
    // Reloads add no reference, and the load by the backslash name counts in its own slot.
    EXPECT_EQ(m_Handler.GetReferenceCount(late), 1);
}

TEST_F(TextureHandlerTest, ReleasingAllKeepsNamesAndCounts)
{
    WriteBase("a.tga", SolidTga(1, 1, 0xFFFFFFFF));
    const int slot = m_Handler.LoadTexture("a.tga", true);
    // Unlike releasing the last reference, this drops the textures alone: the name still leads to
    // its slot and the count stays at 1. GetTextureCount falls to 0, so it counts loaded textures
    // and not names in use.
    m_Handler.ReleaseAllTextures();
    EXPECT_EQ(m_Handler.GetTexture(slot), nullptr);
    EXPECT_EQ(m_Handler.GetTextureCount(), 0);
    EXPECT_EQ(m_Handler.GetTextureIndex("a.tga"), slot);
    EXPECT_EQ(m_Handler.GetReferenceCount(slot), 1);
}
