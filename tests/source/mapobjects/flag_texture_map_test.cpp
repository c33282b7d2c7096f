// The flag atlas: its grid, the cells it draws from the pictures, and the
// cache in the write folder that a later start reads instead.

#include "mapobjects/flag_texture_map.h"

#include "graphics/device/recording_device.h"
#include "graphics/device/texture_codecs.h"
#include "persistence/reader.h"
#include "rules/directory_settings.h"
#include "valkenrathlib/graphics/graphics_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/country_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/map_generator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace graphics_test;

namespace
{
// A 32-bit TGA, top row first, of the texels (A, R, G, B) row by row.
std::vector<std::uint8_t> TopFirstTga(int width, int height, const std::vector<std::uint32_t>& texels)
{
    // Width and height are written as their low bytes alone, so a side may have at most 255
    // texels.
    std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       static_cast<std::uint8_t>(width), 0, static_cast<std::uint8_t>(height), 0,
                                       32, 0x28};
    // The lowest byte goes first, which gives the order blue, green, red, alpha: RED becomes 00 00
    // FF FF.
    for (std::uint32_t argb : texels)
        for (int shift : {0, 8, 16, 24})
            bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
    return bytes;
}

constexpr std::uint32_t RED = 0xFFFF0000u;
constexpr std::uint32_t GREEN = 0xFF00FF00u;
constexpr std::uint32_t BLUE = 0xFF0000FFu;
constexpr std::uint32_t YELLOW = 0xFFFFFF00u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

class FlagTextureMapTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        // The write folder is kept apart from the data folder, so a test can tell which of the two
        // the cache was written to.
        m_User = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(m_User);
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
    }
    void TearDown() override
    {
        // The directory settings are shared by the whole process, and a mod set by one test would
        // otherwise redirect the paths of the next.
        CDirectorySettings::SetInstance(nullptr);
        GraphicsFileTest::TearDown();
    }

    // The default size of 93 x 64 is the one the grid test uses; other sizes make the atlas scale
    // the picture.
    void WriteFlag(const std::string& tag, std::uint32_t argb, int width = 93, int height = 64,
                   const std::string& folder = "gfx/flags") const
    {
        WriteBase(folder + "/" + tag + ".tga", SolidTga(width, height, argb));
    }

    // Loads an atlas of the tags with the paths of the directory settings.
    bool Load(CFlagTextureMap& map, const std::vector<std::string>& tags, CDevice* device = nullptr)
    {
        // Without a device the texels stay in the map, where Pixel can read them. The result tells
        // whether the atlas was drawn anew (true) or taken from the cache (false).
        map.Load(tags, CFlagTextureMap::MakePaths("gfx/flags"), device, nullptr);
        return map.WasRebuilt();
    }

    static std::uint32_t Pixel(const CFlagTextureMap& map, int x, int y)
    {
        // Turns four bytes in the order blue, green, red, alpha back into the form of the colour
        // constants. It needs a map loaded without a device, since the texels are otherwise handed
        // to the texture and the list is empty.
        const std::uint8_t* p = &map.GetPixels()[(static_cast<std::size_t>(y) * map.GetGrid().m_Width + x) * 4];
        return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
               static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }

    std::filesystem::path CachePath(const char* file) const { return m_User / "gfx/flags" / file; }

    std::vector<std::string> ErrorLines() const { return Lines(LOG_CATEGORY_ERROR); }

    std::filesystem::path m_User;
};
} // namespace

TEST(FlagGrid, RowsColumnsAndAtlasSizes)
{
    const struct
    {
        int m_Countries, m_Rows, m_Columns, m_Width, m_Height;
    } cases[] = {
        {0, 1, 1, 128, 64},     {1, 1, 1, 128, 64},      {2, 1, 2, 256, 64},      {4, 2, 2, 256, 128},
        {5, 2, 4, 512, 128},    {9, 4, 4, 512, 256},     {64, 8, 8, 1024, 512},   {65, 8, 16, 2048, 512},
        {100, 16, 8, 1024, 1024}, {200, 16, 16, 2048, 1024},
    };
    // A cell of 93 x 64 is widened to 128 x 64, and rows and columns are powers of two. The
    // columns are the fewest that give every country a cell: 65 countries in 8 rows need 16, as 8
    // * 8 = 64 is one short, and the atlas is then 16 * 128 = 2048 wide.
    for (const auto& c : cases)
    {
        const SFlagGrid grid = CFlagTextureMap::ComputeGrid(c.m_Countries, 93, 64);
        EXPECT_EQ(grid.m_Rows, c.m_Rows) << c.m_Countries;
        EXPECT_EQ(grid.m_Columns, c.m_Columns) << c.m_Countries;
        EXPECT_EQ(grid.m_Width, c.m_Width) << c.m_Countries;
        EXPECT_EQ(grid.m_Height, c.m_Height) << c.m_Countries;
    }
}

// Six countries: 2 rows of 4 cells of 128 x 64 in a 512 x 128 atlas.
TEST_F(FlagTextureMapTest, CellsByIndexScaledWithPointSamplingAndWhiteWhereNoFlagIs)
{
    WriteFlag("AAA", RED);
    // Two texels across, two down: each fills a quarter of its cell.
    WriteBase("gfx/flags/BBB.tga", TopFirstTga(2, 2, {RED, GREEN, BLUE, YELLOW}));
    // The picture exists, but its name is not one the atlas accepts, so the cell stays white and
    // an error is logged.
    WriteFlag("1CC", GREEN);
    WriteFlag("DDD", BLUE, 7, 5);
    WriteFlag("EEE", YELLOW);
    CFlagTextureMap map;
    // The first tag holds index 0, which has no flag of its own, so country i is drawn in cell i -
    // 1. It still counts towards the size of the grid.
    EXPECT_TRUE(Load(map, {"---", "AAA", "BBB", "1CC", "DDD", "EEE"}));
    ASSERT_EQ(map.GetRows(), 2);
    ASSERT_EQ(map.GetColumns(), 4);
    ASSERT_EQ(map.GetPixels().size(), 512u * 128u * 4u);

    // The coordinates are fractions of the atlas: one column of four is 0.25 and one row of two is
    // 0.5.
    EXPECT_EQ(map.GetFlagCoords(1).x, 0.0f);
    EXPECT_EQ(map.GetFlagCoords(1).y, 0.0f);
    EXPECT_EQ(map.GetFlagCoords(0).x, 0.0f) << "index 0 takes index 1's cell";
    EXPECT_EQ(map.GetFlagCoords(2).x, 0.25f);
    // Index columns + 1 begins the second row.
    EXPECT_EQ(map.GetFlagCoords(5).x, 0.0f);
    EXPECT_EQ(map.GetFlagCoords(5).y, 0.5f);
    EXPECT_EQ(map.GetFlagCoords(99).x, 0.0f) << "an index outside the countries takes index 1's cell";

    // The texels are the corners of each area. BBB's 2 x 2 texels become blocks of 64 x 32, so its
    // colour changes exactly between x = 191 and 192; blending the texels would show up there as a
    // mixed colour.
    const struct
    {
        int m_X, m_Y;
        std::uint32_t m_Colour;
    } texels[] = {
        {0, 0, RED},       {127, 63, RED},                                           // AAA at (0, 0)
        {128, 0, RED},     {191, 31, RED}, {192, 0, GREEN}, {255, 31, GREEN},       // BBB's top row
        {128, 32, BLUE},   {191, 63, BLUE}, {192, 32, YELLOW}, {255, 63, YELLOW},  // and its bottom row
        {256, 0, WHITE},   {383, 63, WHITE},                                         // 1CC: no expected name
        {384, 0, BLUE},    {511, 63, BLUE},                                          // DDD stretched
        {0, 64, YELLOW},   {127, 127, YELLOW},                                       // EEE begins row two
        {128, 64, WHITE},  {511, 127, WHITE},                                        // no country
    };
    for (const auto& t : texels)
        EXPECT_EQ(Pixel(map, t.m_X, t.m_Y), t.m_Colour) << t.m_X << "," << t.m_Y;
    const std::vector<std::string> errors = ErrorLines();
    // The single error also shows that index 0 is not reported as missing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Missing flag for 1CC\n");
}

TEST_F(FlagTextureMapTest, UnsafeTagsHugeAndBrokenPicturesAndASecondFlagAreLeftOut)
{
    WriteFlag("AAA", RED);
    WriteBase("gfx/flags/BAD.tga", std::vector<std::uint8_t>(40, 7));
    WriteBase("gfx/flags/BIG.tga", std::vector<std::uint8_t>(CFlagTextureMap::MAX_PICTURE_BYTES, 0));
    CFlagTextureMap map;
    // Each bad entry fails in its own way: aaa differs from AAA only in case, A/B would lead into
    // another folder, ABCD is too long, BAD is not a picture, BIG has the size of the limit and
    // NON has no file.
    Load(map, {"---", "AAA", "aaa", "A/B", "ABCD", "BAD", "BIG", "NON"});
    const std::vector<std::string> errors = ErrorLines();
    const auto has = [&errors](const std::string& start) {
        return std::count_if(errors.begin(), errors.end(),
                             [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    EXPECT_EQ(has("A second flag for the country aaa"), 1);
    EXPECT_EQ(has("Flag for none existant country A/B found!"), 1);
    EXPECT_EQ(has("Flag for none existant country ABCD found!"), 1);
    EXPECT_EQ(has("Failed to load flag texture gfx/flags/BAD.tga"), 1);
    EXPECT_EQ(has("Failed to load flag texture gfx/flags/BIG.tga"), 1);
    EXPECT_EQ(has("Failed to load flag texture gfx/flags/NON.tga"), 1);
    // The country that keeps its first flag, and the rest white.
    EXPECT_EQ(Pixel(map, 0, 0), RED);
    // The six are aaa, A/B, ABCD, BAD, BIG and NON, reported in addition to the particular errors
    // above.
    EXPECT_EQ(has("Missing flag for "), 6);
    // Column 186 lies in the second cell, columns 128 to 255, which belongs to the rejected aaa.
    EXPECT_EQ(Pixel(map, 93 * 2, 10), WHITE);
}

TEST_F(FlagTextureMapTest, TheCacheIsReadUntilAPictureOrTheCountriesChange)
{
    const std::vector<std::string> tags = {"---", "AAA", "BBB", "CCC"};
    for (const std::string& tag : {"AAA", "BBB", "CCC"})
        WriteFlag(tag, tag == "BBB" ? GREEN : BLUE);
    CFlagTextureMap map;
    ASSERT_TRUE(Load(map, tags));
    const std::vector<std::uint8_t> built = map.GetPixels();
    ASSERT_TRUE(std::filesystem::exists(CachePath("flagfiles.tga")));
    ASSERT_TRUE(std::filesystem::exists(CachePath("flagfiles.txt")));
    EXPECT_FALSE(std::filesystem::exists(m_Base / "gfx/flags/flagfiles.txt")) << "the data folder is never written";

    // Applies one change and reports whether the next load rebuilt the atlas. A further load must
    // then find the cache valid with the same texels, so each case below starts from a good cache
    // and the cases can follow one another.
    const auto rebuildsAfter = [&](const std::function<void()>& change, const std::vector<std::string>& with) {
        change();
        CFlagTextureMap again;
        const bool rebuilt = Load(again, with);
        // Whatever happened, the next start reads what this one wrote.
        CFlagTextureMap next;
        EXPECT_FALSE(Load(next, with));
        EXPECT_EQ(next.GetPixels(), again.GetPixels());
        return rebuilt;
    };
    CFlagTextureMap cached;
    EXPECT_FALSE(Load(cached, tags)) << "nothing changed";
    EXPECT_EQ(cached.GetPixels(), built);
    EXPECT_TRUE(ErrorLines().empty());

    EXPECT_TRUE(rebuildsAfter(
        [&] {
            const std::filesystem::path list = CachePath("flagfiles.txt");
            // Setting the list back by a minute makes the pictures newer than it without the test
            // having to wait for the clock.
            std::filesystem::last_write_time(list, std::filesystem::last_write_time(list) - std::chrono::seconds(60));
        },
        tags))
        << "a picture newer than the list";
    EXPECT_TRUE(rebuildsAfter(
        [&] {
            // Another picture of the same time: only its size tells.
            const auto time = std::filesystem::last_write_time(m_Base / "gfx/flags/CCC.tga");
            WriteFlag("CCC", RED, 40, 20);
            std::filesystem::last_write_time(m_Base / "gfx/flags/CCC.tga", time);
        },
        tags))
        << "a changed picture";
    // The picture has to exist before its country is added, or the load would log an error. It
    // stays on disk when the country is removed again, so it is the list of countries and not the
    // folder that decides.
    WriteFlag("DDD", YELLOW);
    EXPECT_TRUE(rebuildsAfter([] {}, {"---", "AAA", "BBB", "CCC", "DDD"})) << "a country added";
    EXPECT_TRUE(rebuildsAfter([] {}, tags)) << "a country removed";
    EXPECT_TRUE(rebuildsAfter([&] { std::filesystem::remove(CachePath("flagfiles.txt")); }, tags));
    EXPECT_TRUE(rebuildsAfter([&] { std::filesystem::remove(CachePath("flagfiles.tga")); }, tags));
    // Four bytes are one texel of 32 bits, so an atlas that is short by the smallest amount must
    // already be refused.
    EXPECT_TRUE(rebuildsAfter(
        [&] { std::filesystem::resize_file(CachePath("flagfiles.tga"), std::filesystem::file_size(CachePath("flagfiles.tga")) - 4); },
        tags))
        << "a short atlas";
    EXPECT_TRUE(rebuildsAfter(
        [&] {
            // The stream is a temporary, so the file is closed at the end of this statement and
            // complete before the next load reads it.
            std::ofstream(CachePath("flagfiles.txt"), std::ios::binary) << "PowerOf2 AAA.tga BBB.tga CCC.tga ";
        },
        tags))
        << "a list without the pictures' stamp";
    EXPECT_TRUE(ErrorLines().empty());
}

// A rebuild that wrote the atlas and then stopped before the list: the old
// list names other pictures than the atlas was drawn from.
TEST_F(FlagTextureMapTest, ACrashBetweenTheTwoWritesRebuilds)
{
    const std::vector<std::string> tags = {"---", "AAA", "BBB"};
    WriteFlag("AAA", RED);
    WriteFlag("BBB", GREEN);
    CFlagTextureMap first;
    ASSERT_TRUE(Load(first, tags));
    const std::filesystem::path oldList = m_User / "old_list";
    // The list is set aside before the picture changes, because the rebuild overwrites it.
    std::filesystem::copy_file(CachePath("flagfiles.txt"), oldList);

    // The new picture differs in size as well as colour, so the old list no longer describes it
    // whatever the file times are.
    WriteFlag("BBB", BLUE, 50, 30);
    CFlagTextureMap rebuilt;
    ASSERT_TRUE(Load(rebuilt, tags));
    // The crash: the new atlas is there, the new list is not.
    std::filesystem::copy_file(oldList, CachePath("flagfiles.txt"), std::filesystem::copy_options::overwrite_existing);
    CFlagTextureMap afterCrash;
    EXPECT_TRUE(Load(afterCrash, tags));
    // The second cell starts at column 128. Blue shows that the rebuilt atlas was drawn from the
    // present picture.
    EXPECT_EQ(Pixel(afterCrash, 128, 0), BLUE);
}

TEST_F(FlagTextureMapTest, AModExtendingGfxMixesFlagsAndKeepsItsOwnCache)
{
    auto settings = std::make_unique<CDirectorySettings>();
    settings->SetModFolderName("testmod");
    settings->Read(*script_test::MakeTextReader("extend = gfx\n"));
    settings->PostRead();
    // The settings must be read and in place before Load, which works out its paths from them.
    CDirectorySettings::SetInstance(std::move(settings));
    WriteFlag("AAA", RED);
    WriteFlag("BBB", GREEN);
    WriteFlag("BBB", BLUE, 93, 64, "mod/testmod/gfx/flags");
    CFlagTextureMap map;
    // AAA exists only in the base folder and BBB in both, so one atlas shows the fallback as well
    // as the override.
    ASSERT_TRUE(Load(map, {"---", "AAA", "BBB"}));
    EXPECT_EQ(Pixel(map, 0, 0), RED);
    EXPECT_EQ(Pixel(map, 128, 0), BLUE) << "the mod's flag";
    EXPECT_TRUE(std::filesystem::exists(m_User / "mod/testmod/gfx/flags/flagfiles.tga"));
    EXPECT_TRUE(std::filesystem::exists(m_User / "mod/testmod/gfx/flags/flagfiles.txt"));
    EXPECT_FALSE(std::filesystem::exists(CachePath("flagfiles.txt")));
    CFlagTextureMap again;
    EXPECT_FALSE(Load(again, {"---", "AAA", "BBB"}));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(FlagTextureMapTest, TheAtlasIsUploadedOnceAsATexture)
{
    WriteFlag("AAA", RED);
    CRecordingDevice device;
    CFlagTextureMap map;
    Load(map, {"---", "AAA"}, &device);
    ASSERT_NE(map.GetAtlas(), nullptr);
    SSurfaceDesc desc;
    ASSERT_TRUE(map.GetAtlas()->GetLevelDesc(0, desc));
    // Two tags need two cells, index 0 included, so the atlas is 2 * 128 wide with just one flag
    // in it.
    EXPECT_EQ(desc.m_Width, 256);
    EXPECT_EQ(desc.m_Height, 64);
    EXPECT_EQ(desc.m_Format, FMT_A8R8G8B8);
    // Red stored as blue, green, red, alpha has 0 in its first byte and 255 in its third. The
    // reference leads into the first map's texture, which has to live until the comparison at the
    // end.
    const std::vector<std::uint8_t>& texels = map.GetAtlas()->GetLevelData(0);
    EXPECT_EQ(texels[0], 0);
    EXPECT_EQ(texels[2], 255);
    EXPECT_TRUE(map.GetPixels().empty()) << "the texture keeps the only copy";

    // Taken from the cache, the texels go straight into the texture.
    CFlagTextureMap cached;
    Load(cached, {"---", "AAA"}, &device);
    EXPECT_FALSE(cached.WasRebuilt());
    ASSERT_NE(cached.GetAtlas(), nullptr);
    EXPECT_EQ(cached.GetAtlas()->GetLevelData(0), texels);
    EXPECT_TRUE(cached.GetPixels().empty());
}

// The tiny world's flags as the generator writes them, packed and written as
// a PNG (to KORVANE_SCREENSHOT_DIR when set) for a look.
TEST_F(FlagTextureMapTest, TheTinyWorldsAtlas)
{
    const SWorldMap worldMap = GenerateWorldMap(1, EWorldSize::TINY);
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(worldMap);
    std::vector<std::string> tags = {"---"};
    for (const SGeneratedFile& file : BuildFlagFiles(countries))
        WriteBase(file.m_Path, file.m_Bytes);
    // The tags follow the order of the countries behind the entry for index 0, so country i has
    // index i + 1 in the atlas.
    for (const SWorldCountry& country : countries)
        tags.push_back(country.m_Tag);
    CFlagTextureMap map;
    ASSERT_TRUE(Load(map, tags));
    EXPECT_TRUE(ErrorLines().empty());
    const SFlagGrid& grid = map.GetGrid();
    // Every country's cell holds its own first colour in its top-left texel.
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        const SVector2 origin = map.GetFlagCoords(static_cast<int>(i + 1));
        // The sides of the atlas are powers of two, so a cell's fraction times the side gives the
        // texel exactly and the cast cuts nothing off.
        const int x = static_cast<int>(origin.x * static_cast<float>(grid.m_Width));
        const int y = static_cast<int>(origin.y * static_cast<float>(grid.m_Height));
        // The country's colour is compared without an alpha of its own, so full alpha is added to
        // match the texel.
        EXPECT_EQ(Pixel(map, x, y), 0xFF000000u | countries[i].m_Colour) << countries[i].m_Tag;
    }
    const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(map.GetPixels().data(), grid.m_Width, grid.m_Height);
    const char* folder = std::getenv("KORVANE_SCREENSHOT_DIR");
    // An empty variable counts as unset, and the picture then goes to the test's own folder.
    const std::filesystem::path path =
        (folder != nullptr && *folder != '\0' ? std::filesystem::path(folder) : m_Folder.GetPath()) /
        "tiny_flag_atlas.png";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    EXPECT_TRUE(std::filesystem::exists(path));
}
