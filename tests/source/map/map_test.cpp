// The map's load from default.map and its files: keys, colour space,
// province-id image, bounding boxes, refused input and reloading.

#include "map_core_fixture.h"

#include "gui/reloadable.h"
#include "map/map_province.h"
#include "map/region.h"
#include "platform/exception.h"
#include "rules/map_services.h"

namespace
{
// Two land provinces, a sea and an empty corner:
//   1 1 2 2
//   1 1 2 2
//   3 3 3 .
SHandMap SmallMap()
{
    // The maximum of 5 leaves id 4 without pixels, which the tests use for the case of an empty
    // province.
    SHandMap map = SHandMap::FromRows({"1122", "1122", "333."}, 5);
    map.m_Sea = {3};
    map.m_Continents = "europe = { 1 2 }\n";
    map.m_Regions = "north_region = { 1 2 }\nsea_region = { 3 }\n";
    return map;
}
} // namespace

TEST_F(MapCoreTest, LoadsImageTemplatesAndProvinces)
{
    WriteMap(SmallMap());
    CMap& map = Load();
    ASSERT_TRUE(map.IsLoaded());
    EXPECT_EQ(CMap::GetInstance(), &map);
    EXPECT_EQ(map.GetWidth(), 4);
    EXPECT_EQ(map.GetHeight(), 3);
    EXPECT_EQ(map.GetMaxProvinces(), 5);
    ASSERT_EQ(map.GetProvinceTemplates().size(), 5u);
    ASSERT_EQ(map.GetProvinces().size(), 5u);

    // The corner (3, 2) holds no province, and the last three points lie outside the 4 x 3 image.
    // Both give id 0.
    const struct { int x, y, id; } pixels[] = {
        {0, 0, 1}, {1, 1, 1}, {2, 0, 2}, {3, 1, 2}, {0, 2, 3}, {3, 2, 0}, {-1, 0, 0}, {4, 0, 0}, {0, 3, 0},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(map.GetProvinceAtPixel(p.x, p.y), p.id) << p.x << "," << p.y;

    EXPECT_FALSE(map.IsSea(1));
    EXPECT_TRUE(map.IsSea(3));
    // Ids outside the table are not sea, and asking about them is allowed.
    EXPECT_FALSE(map.IsSea(-1));
    EXPECT_FALSE(map.IsSea(99));
    EXPECT_FLOAT_EQ(map.GetSurfaceHeightAtPixel(0, 0), 0.02f);
    EXPECT_FLOAT_EQ(map.GetSurfaceHeightAtPixel(0, 2), 0.0f);
    // A pixel without a province gets the height of land.
    EXPECT_FLOAT_EQ(map.GetSurfaceHeightAtPixel(3, 2), 0.02f);

    const CProvinceTemplate& two = *map.GetProvinceTemplate(2);
    EXPECT_EQ(two.GetColour(), static_cast<int>(SHandMap::ColourOf(2)));
    EXPECT_EQ(two.GetLeft(), 2);
    EXPECT_EQ(two.GetTop(), 0);
    EXPECT_EQ(two.GetWidth(), 2);
    EXPECT_EQ(two.GetHeight(), 2);
    EXPECT_EQ(two.GetCentreX(), 3);
    EXPECT_EQ(two.GetCentreY(), 1);
    EXPECT_TRUE(two.IsLand());
    EXPECT_FALSE(map.GetProvinceTemplate(3)->IsLand());
    // A province without pixels keeps the empty box; its centre becomes (1, 1).
    EXPECT_EQ(map.GetProvinceTemplate(4)->GetWidth(), 0);
    EXPECT_EQ(map.GetProvinceTemplate(4)->GetCentreX(), 1);
    EXPECT_EQ(map.GetProvinceTemplate(4)->GetCentreY(), 1);
    EXPECT_EQ(map.GetProvinceTemplate(0)->GetName(), "All");
    // Valid ids end at max_provinces - 1, so 5 is already outside.
    EXPECT_EQ(map.GetProvinceTemplate(5), nullptr);
    EXPECT_EQ(map.GetProvinceTemplate(-1), nullptr);

    // Each game province points at its template and back.
    for (int id = 0; id < 5; ++id)
    {
        CMapProvince* province = map.GetProvince(id);
        ASSERT_NE(province, nullptr);
        EXPECT_EQ(province->GetProvinceID(), id);
        EXPECT_EQ(province->GetTemplate(), map.GetProvinceTemplate(id));
        EXPECT_EQ(map.GetProvinceTemplate(id)->GetProvince(), province);
    }
    EXPECT_EQ(map.GetProvince(1)->GetContinent(), map.FindContinentByKey("europe"));
    ASSERT_EQ(map.GetProvince(3)->GetRegions().GetSize(), 1);
    EXPECT_EQ(map.GetProvince(3)->GetRegions().GetHead()->GetValue(), map.FindRegionByName("sea_region"));

    // The map answers the rules' questions while it lives.
    std::vector<int> provinces;
    EXPECT_TRUE(GetMapServices().GetRegionProvinces("north_region", provinces));
    EXPECT_EQ(provinces, (std::vector<int>{1, 2}));
    EXPECT_FALSE(GetMapServices().GetRegionProvinces("nowhere", provinces));
    EXPECT_EQ(GetMapServices().GetProvinceName(*map.GetProvince(0)), "All");
    // Destroying the map must also clear the instance and take its answers away from the rules; a
    // pointer left behind would refer to a dead map.
    m_Map.reset();
    EXPECT_EQ(CMap::GetInstance(), nullptr);
    EXPECT_FALSE(GetMapServices().GetRegionProvinces("north_region", provinces));

    // The message is evaluated just on failure, so front() is not called on an empty list.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(MapCoreTest, ColourSpaceTakesTheEarlierLineAndExactlyMaxProvincesLines)
{
    SHandMap map = SmallMap();
    // Splits a colour into its three bytes; the shift binds tighter than the mask. line(2,
    // ColourOf(1)) gives "2;32;0;16".
    const auto line = [](int id, std::uint32_t colour) {
        return std::to_string(id) + ";" + std::to_string(colour >> 16) + ";" + std::to_string(colour >> 8 & 0xFF) +
               ";" + std::to_string(colour & 0xFF) + "\n";
    };
    // Ids 1 and 2 share a colour: its pixels belong to the earlier line (2).
    // Province 3's line is the sixth, beyond max_provinces lines, and is not
    // read; the empty fifth line reads as id 0.
    map.m_Definitions = "header\n" + line(2, SHandMap::ColourOf(1)) + line(1, SHandMap::ColourOf(1)) +
                        line(4, SHandMap::ColourOf(4)) + "\n" + line(3, SHandMap::ColourOf(3));
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_EQ(loaded.GetProvinceAtPixel(0, 0), 2);
    EXPECT_EQ(loaded.GetProvinceAtPixel(0, 2), 0);
    // A province whose line was not read keeps the colour 0.
    EXPECT_EQ(loaded.GetProvinceColour(3), 0);
    EXPECT_EQ(loaded.GetProvinceColour(0), 0);
}

TEST_F(MapCoreTest, RefusedInputIsLoggedAndSkipped)
{
    SHandMap map = SmallMap();
    // With a maximum of 5 just 3 is accepted. 0, 9 and -2 are each refused with a log line of
    // their own, hence the count of three below.
    map.m_Sea = {3, 0, 9, -2};
    // Header and four lines make exactly the five that are read, so the line of id 99 still gets
    // looked at. Red 300 does not fit in a byte.
    map.m_Definitions = "h\n1;32;0;16\n2;32;0;32\n3;300;0;48\n99;1;2;3\n";
    // One good and one bad id in each zone list shows that a bad entry is dropped alone.
    // border_cutoff and tree stand after the unknown block, so they are read just when that block
    // is skipped as a whole.
    map.m_ExtraKeys = "high_pressure_zones = { 1 70000 }\nlow_pressure_zones = { 2 = 5 -4 = 1 }\n"
                      "mystery = { a b }\nborder_cutoff = 800.5\ntree = 250\n";
    WriteMap(map);
    CMap& loaded = Load();
    ASSERT_TRUE(loaded.IsLoaded());
    EXPECT_TRUE(loaded.IsSea(3));
    EXPECT_FALSE(loaded.IsSea(0));
    EXPECT_EQ(loaded.GetHighPressureZones(), (std::vector<int>{1}));
    EXPECT_EQ(loaded.GetLowPressureZones(), (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_FLOAT_EQ(loaded.GetBorderCutoff(), 800.5f);
    EXPECT_EQ(loaded.GetTreeViewDistance(), 250);
    EXPECT_TRUE(Logged(LOG_CATEGORY_ERROR, "Unknown field 'mystery' in mapfile"));
    EXPECT_EQ(CountLogged("sea_starts names province"), 3);
    EXPECT_EQ(CountLogged("high_pressure_zones names province 70000"), 1);
    EXPECT_EQ(CountLogged("low_pressure_zones names province -4"), 1);
    EXPECT_EQ(CountLogged("Province 3 in "), 1);   // red 300
    EXPECT_EQ(CountLogged("Province id 99 "), 1);
    // The colour line of 3 was refused, so its pixels hold no province.
    EXPECT_EQ(loaded.GetProvinceAtPixel(0, 2), 0);
}

TEST_F(MapCoreTest, FileNamesMustBePlainNamesOfTheMapFolder)
{
    SHandMap map = SmallMap();
    WriteMap(map);
    // The file does exist, so the failure below comes from the name and not from a missing file.
    WriteReal(m_Base / "secret.txt", "1 = { }\n");
    std::string text = ReadReal(MapFile("default.map"));
    // Follows the standard positions line that WriteMap wrote, and the later value counts.
    text += "positions = \"../secret.txt\"\n";
    WriteReal(MapFile("default.map"), text);
    // The refused name counts as no file: the load cannot read positions.
    EXPECT_THROW(Load(), CFileException);
    EXPECT_EQ(CountLogged("Map file name '../secret.txt' for 'positions' is not a plain file name"), 1);
    // A load that throws must not leave a half-built map as the instance.
    EXPECT_EQ(CMap::GetInstance(), nullptr);
}

TEST_F(MapCoreTest, MaxProvincesBeyondSixteenBitIdsIsRefused)
{
    // 65537 provinces would need the id 65536, one more than 16 bits hold.
    for (const int maxProvinces : {65537, 0, -3})
    {
        SHandMap map = SmallMap();
        map.m_MaxProvinces = maxProvinces;
        // Not empty, so that WriteMap does not generate 65536 definition lines.
        map.m_Definitions = "h\n";
        WriteMap(map);
        CMap& loaded = Load();
        // Refusal does not throw: the caller gets a map object with empty tables, and lookups give
        // null.
        EXPECT_FALSE(loaded.IsLoaded()) << maxProvinces;
        EXPECT_TRUE(loaded.GetProvinceTemplates().empty()) << maxProvinces;
        EXPECT_EQ(loaded.GetProvinceTemplate(1), nullptr);
        // The log keeps growing over the rounds, but none of the three texts is the start of
        // another, so each is counted once.
        EXPECT_EQ(CountLogged("max_provinces = " + std::to_string(maxProvinces)), 1) << maxProvinces;
    }
}

TEST_F(MapCoreTest, TooLargeProvinceIsLoggedOnceAndKeepsItsFirstPixels)
{
    // 101 x 100 pixels of province 1: more than 10,001.
    SHandMap map;
    map.m_Width = 101;
    map.m_Height = 100;
    map.m_MaxProvinces = 2;
    // 10,100 pixels, 99 beyond the limit, yet the log must hold a single line.
    map.m_Ids.assign(101 * 100, 1);
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_EQ(CountLogged("To large province 1"), 1);
    // The pixel lists are relative to the centre after the load.
    const CProvinceTemplate& province = *loaded.GetProvinceTemplate(1);
    ASSERT_EQ(province.GetPixels().size(), 10001u);
    // The last kept pixel has index 10000 in row order: 99 full rows of 101 make 9999, so it is
    // column 1 of row 99. Adding the centre turns the relative position back into an image
    // position.
    EXPECT_EQ(province.GetPixels().back().m_X + province.GetCentreX(), 10000 % 101);
    EXPECT_EQ(province.GetPixels().back().m_Y + province.GetCentreY(), 10000 / 101);
    EXPECT_EQ(province.GetWidth(), 101);
    EXPECT_EQ(province.GetHeight(), 100);
    // Frees the pixel lists and the rivers image, which serve the load alone. The templates and
    // the province-id image stay, so lookups keep working.
    loaded.ReleaseLoadingData();
    EXPECT_TRUE(province.GetPixels().empty());
    EXPECT_EQ(loaded.GetRiversImage(), nullptr);
    EXPECT_EQ(loaded.GetProvinceAtPixel(5, 5), 1);
}

TEST_F(MapCoreTest, ReloadAppliesTheKeysAgainWithoutDoublingLists)
{
    SHandMap map = SmallMap();
    map.m_ExtraKeys = "high_pressure_zones = { 1 2 }\nborder_heights = { 5 6 }\nterrain_sheet_heights = { 7 }\n"
                      "low_pressure_zones = { 2 = 1 }\n";
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_TRUE(CReloadDispatcher::IsRegistered(CMap::RELOAD_NAME));
    std::string text = ReadReal(MapFile("default.map"));
    // All the earlier keys are still in the file and are read a second time. Lists that were not
    // emptied first would double, for example sea starts of 3 and 3.
    WriteReal(MapFile("default.map"), text + "tree = 123\nmax_provinces = 9000\n");
    EXPECT_TRUE(CReloadDispatcher::ReloadFile(CMap::RELOAD_NAME));
    EXPECT_EQ(loaded.GetTreeViewDistance(), 123);
    EXPECT_EQ(loaded.GetSeaStarts(), (std::vector<int>{3}));
    EXPECT_EQ(loaded.GetHighPressureZones(), (std::vector<int>{1, 2}));
    EXPECT_EQ(loaded.GetBorderHeights(), (std::vector<int>{5, 6}));
    EXPECT_EQ(loaded.GetTerrainSheetHeights(), (std::vector<int>{7}));
    EXPECT_EQ(loaded.GetLowPressureZones().size(), 1u);
    // Nothing derived is rebuilt, so the number of ids stays that of the tables.
    EXPECT_EQ(loaded.GetProvinceTemplates().size(), 5u);
    // The new 9000 is ignored: ids up to 8999 would reach past tables that still have five
    // entries.
    EXPECT_EQ(loaded.GetMaxProvinces(), 5);
    // The map takes back its registration when destroyed, so a later reload cannot reach it.
    m_Map.reset();
    EXPECT_FALSE(CReloadDispatcher::IsRegistered(CMap::RELOAD_NAME));
}

TEST_F(MapCoreTest, MalformedValueInDefaultMapStillLoadsTheMap)
{
    SHandMap map = SmallMap();
    // Not a number, and on the last line of default.map, after the file names the load needs.
    map.m_ExtraKeys = "tree = many\n";
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_TRUE(loaded.IsLoaded());
    // The malformed value is not applied, and the distance stays at its default.
    EXPECT_EQ(loaded.GetTreeViewDistance(), 400);
    EXPECT_EQ(loaded.GetProvinceAtPixel(0, 0), 1);
}
