/*
 * Reads region, continent and coastline definitions from text and checks ids, flags, names,
 * lookups and logged lines. Regions are read before coastlines, because ReadCoastlinesFile
 * resolves names against an already filled region table. The handwritten scripts mix good and bad
 * entries to pin down what is dropped, kept twice or overridden. The last test feeds the
 * generator's own output through the same readers and compares the result with the world it was
 * written from.
 */
#include "map/coastline.h"
#include "map/continent.h"
#include "map/region.h"

#include "map_definitions_fixture.h"
#include "persistence/writer.h"
#include "worldgen/map_area_writer.h"
#include "worldgen/map_generator.h"
#include "worldgen/map_text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MapAreaTest : public CMapDefinitionsTest
{
protected:
    void SetUp() override
    {
        CMapDefinitionsTest::SetUp();
        SetTexts({{"PROV12", "Twelve"}, {"named_region", "The Named"}, {"europe", "Europe"}});
    }

    static std::vector<int> Ids(const CArray<int>& ids) { return std::vector<int>(ids.begin(), ids.end()); }
    static std::vector<int> Ids(const CList<int>& ids) { return std::vector<int>(ids.begin(), ids.end()); }
};
} // namespace

TEST_F(MapAreaTest, RegionBlocks)
{
    CRegionTable table;
    // The 100 passed to Read below is the exclusive upper limit for ids. In hostile, 0, -4, 100,
    // the overlong number and word give one error line each, and only 5 is left.
    auto reader = Reader("south = { peace 12 13 }\n"
                         "twice = { 13 ai_prio 13 }\n"
                         "hostile = { 0 -4 100 99999999999999 word { 7 } 5 }\n"
                         "empty = { }\n"
                         "south = { 14 }\n");
    table.Read(*reader, 100);
    // Each block makes a region, even an empty one or a second south, and the table keeps file
    // order, so index 4 is the later south.
    ASSERT_EQ(table.GetCount(), 5);

    const CRegion& south = *table.GetRegions()[0];
    EXPECT_EQ(south.GetKey(), "south");
    EXPECT_EQ(Ids(south.GetProvinceIter()), (std::vector<int>{12, 13}));
    EXPECT_TRUE(south.UseForPeace());
    EXPECT_FALSE(south.IsAiPriority());
    EXPECT_EQ(south.GetColor(), CColor(1.0f, 1.0f, 1.0f, 1.0f));

    const CRegion& twice = *table.GetRegions()[1];
    // A flag word may stand between ids without becoming one, and a repeated id is kept.
    EXPECT_EQ(Ids(twice), (std::vector<int>{13, 13}));
    EXPECT_FALSE(twice.UseForPeace());
    EXPECT_TRUE(twice.IsAiPriority());

    // Ids outside 1 to max_provinces - 1, and words, are logged and dropped.
    EXPECT_EQ(Ids(*table.GetRegions()[2]), (std::vector<int>{5}));
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 5u);
    EXPECT_EQ(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);  // the nested block

    // The later of two regions of one key is found by name.
    EXPECT_EQ(table.FindRegionByName("south"), table.GetRegions()[4]);
    EXPECT_EQ(table.FindRegionByName("empty"), table.GetRegions()[3]);
    EXPECT_EQ(table.FindRegionByName("South"), nullptr);

    // The result is indexed by province id, with slots 0 to 13 here. Province 14, from the second
    // south, has no slot and is left out, though Read accepted it under its limit of 100.
    const std::vector<std::vector<CRegion*>> provinces = table.GetProvinceRegions(14);
    ASSERT_EQ(provinces.size(), 14u);
    EXPECT_EQ(provinces[12], std::vector<CRegion*>{table.GetRegions()[0]});
    // The region twice appears two times because it lists 13 two times, so the entries are not
    // distinct.
    EXPECT_EQ(provinces[13], (std::vector<CRegion*>{table.GetRegions()[0], table.GetRegions()[1],
                                                    table.GetRegions()[1]}));
    EXPECT_TRUE(provinces[5].size() == 1u);
}

TEST_F(MapAreaTest, RegionNames)
{
    CRegionTable table;
    // A name has three sources, in turn: the text under the region's own key, then "Region of"
    // with the name of province 12 from PROV12, and last the bare key when there are no provinces.
    auto reader = Reader("named_region = { 12 }\nunnamed = { 12 13 }\nbare = { }\n");
    table.Read(*reader, 100);
    EXPECT_EQ(table.GetRegions()[0]->GetName(), "The Named");
    EXPECT_EQ(table.GetRegions()[1]->GetName(), "Region of Twelve");
    EXPECT_EQ(table.GetRegions()[2]->GetName(), "bare");
}

TEST_F(MapAreaTest, Continents)
{
    CContinentList continents;
    auto reader = Reader("europe = { 3 1 2 }\nlake = { 4 }\ngreenland = { 5 2 }\nbroken = { 0 70 x 6 }\n");
    continents.Read(*reader, 10);
    ASSERT_EQ(continents.GetContinents().size(), 4u);
    const CContinent& europe = *continents.GetContinents()[0];
    EXPECT_EQ(Ids(europe), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(europe.GetName(), "Europe");
    EXPECT_EQ(europe.GetColor(), CColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Ids(*continents.GetContinents()[3]), (std::vector<int>{6}));

    // Greenland is neither listed nor a lake, so IsListed cannot be derived from IsLake. Dropped
    // ids do not make a continent unlisted, as broken shows.
    const struct
    {
        const char* key;
        bool listed;
        bool lake;
    } cases[] = {{"europe", true, false}, {"lake", false, true}, {"greenland", false, false}, {"broken", true, false}};
    for (const auto& c : cases)
    {
        const CContinent* continent = continents.FindContinentByKey(c.key);
        ASSERT_NE(continent, nullptr) << c.key;
        EXPECT_EQ(continent->IsListed(), c.listed) << c.key;
        EXPECT_EQ(continent->IsLake(), c.lake) << c.key;
    }
    EXPECT_EQ(continents.FindContinentByKey("Europe"), nullptr);

    // The counts are taken after bad ids are dropped, so broken has 1 of its four entries.
    // Greenland still counts 2, as the clash over province 2 is settled only later, in
    // AssignProvinces.
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP),
              (std::vector<std::string>{"Continent #0 name = Europe with 3province assigned.\n",
                                        "Continent #1 name = lake with 1province assigned.\n",
                                        "Continent #2 name = greenland with 2province assigned.\n",
                                        "Continent #3 name = broken with 1province assigned.\n"}));
    ASSERT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 3u);  // 0, 70 and x
    ClearLog();

    // Province 2 is listed twice and keeps its first continent; ids beyond
    // the provinces asked for are skipped.
    const std::vector<CContinent*> assigned = continents.AssignProvinces(6);
    // Slots run from 0 to 5, so province 6 of broken has none. Slot 0 stays null because 0 is not
    // a valid id.
    ASSERT_EQ(assigned.size(), 6u);
    EXPECT_EQ(assigned[0], nullptr);
    EXPECT_EQ(assigned[2], &europe);
    EXPECT_EQ(assigned[4], continents.FindContinentByKey("lake"));
    EXPECT_EQ(assigned[5], continents.FindContinentByKey("greenland"));
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR),
              std::vector<std::string>{"Province #2 assigned to multiple continents.\n"});
}

TEST_F(MapAreaTest, Coastlines)
{
    CRegionTable regions;
    auto regionReader = Reader("north_sea = { 20 21 }\nland = { 1 2 }\nbaltic = { 22 }\natlantic = { 23 24 }\n");
    regions.Read(*regionReader, 100);

    // Blocks under other keys are passed over, and the last strategic_resource_coastlines block
    // wins. The earlier one is still resolved: nowhere matches none of the regions and logs one
    // warning, then the last block finds 3 regions for 4 names and logs the other.
    auto reader = Reader("other = { 1 2 }\n"
                         "strategic_resource_coastlines = { nowhere }\n"
                         "strategic_resource_coastlines = { atlantic north_sea baltic north_sea }\n");
    const std::unique_ptr<CCoastlines> coastlines = ReadCoastlinesFile(*reader, regions.GetRegions());
    ASSERT_NE(coastlines, nullptr);
    EXPECT_EQ(coastlines->GetKey(), "strategic_resource_coastlines");
    EXPECT_EQ(coastlines->GetRegionNames(), (std::vector<std::string>{"atlantic", "north_sea", "baltic", "north_sea"}));
    // In the order of the map's regions, each once; a name given twice counts
    // twice against the regions found, so the warning comes all the same.
    ASSERT_EQ(coastlines->GetRegions().size(), 3u);
    EXPECT_EQ(coastlines->GetRegions()[0]->GetKey(), "north_sea");
    EXPECT_EQ(coastlines->GetRegions()[1]->GetKey(), "baltic");
    EXPECT_EQ(coastlines->GetRegions()[2]->GetKey(), "atlantic");
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR),
              (std::vector<std::string>{"Warning: Couldn't find some of the coastlines in region definitions.\n",
                                        "Warning: Couldn't find some of the coastlines in region definitions.\n"}));

    // Marks are indexed like GetRegions(): 0 north_sea, 1 baltic, 2 atlantic. Province 24 sets
    // slot 2 and lengthens the vector; 1 lies in land, which is no coastline here, and 99 in no
    // region. The 7 shows that untouched slots keep their value.
    std::vector<std::uint8_t> marks = {0, 7};
    coastlines->MarkTouchedRegions({24, 1, 99}, marks);
    EXPECT_EQ(marks, (std::vector<std::uint8_t>{0, 7, 1}));
    // Marks add up over calls: 21 sets slot 0 while slot 2 keeps its 1.
    coastlines->MarkTouchedRegions({21}, marks);
    EXPECT_EQ(marks, (std::vector<std::uint8_t>{1, 7, 1}));

    const std::string written =
        script_test::WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { coastlines->WriteMembers(writer); });
    // The output follows the names as read, so their order and the repeat survive, unlike in
    // GetRegions().
    EXPECT_EQ(written, "atlantic north_sea baltic north_sea ");

    auto none = Reader("something = { a b }\n");
    EXPECT_EQ(ReadCoastlinesFile(*none, regions.GetRegions()), nullptr);
}

TEST_F(MapAreaTest, GeneratedWorldAreas)
{
    const SWorldMap world = GenerateWorldMap(1, EWorldSize::TINY);
    SetTexts(GetMapTextRows(world));
    const int maxProvinces = world.GetMaxProvinces();

    CContinentList continents;
    auto continentReader = Reader(BuildContinents(world));
    continents.Read(*continentReader, maxProvinces);
    CRegionTable regions;
    auto regionReader = Reader(BuildRegions(world));
    regions.Read(*regionReader, maxProvinces);
    auto coastlineReader = Reader(BuildCoastlines(world));
    const std::unique_ptr<CCoastlines> coastlines = ReadCoastlinesFile(*coastlineReader, regions.GetRegions());
    // The streamed front() is evaluated only when the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();

    // Every land province on exactly one continent, lakes on "lake", sea on none.
    const std::vector<CContinent*> assigned = continents.AssignProvinces(maxProvinces);
    // AssignProvinces logs a province claimed by two continents, so an empty log means no overlap.
    EXPECT_TRUE(ErrorLines().empty());
    for (const SWorldProvince& province : world.m_Provinces)
    {
        if (province.m_Id == 0)
            continue;
        const CContinent* continent = assigned[static_cast<std::size_t>(province.m_Id)];
        // Lake is tested before sea, so a province carrying both flags must be on the lake
        // continent.
        if (province.m_Lake)
        {
            ASSERT_NE(continent, nullptr) << province.m_Id;
            EXPECT_TRUE(continent->IsLake());
        }
        else if (province.m_Sea)
        {
            EXPECT_EQ(continent, nullptr) << province.m_Id;
        }
        else
        {
            ASSERT_NE(continent, nullptr) << province.m_Id;
            EXPECT_EQ(continent->GetKey(), world.m_Continents[static_cast<std::size_t>(province.m_Continent)].m_Key);
        }
    }

    // The regions as drawn, sea regions included, and every province in one.
    ASSERT_EQ(static_cast<std::size_t>(regions.GetCount()), world.m_Regions.size());
    // Records whether the loop met a sea region; without it, a world of land regions alone would
    // pass.
    bool seaRegion = false;
    for (std::size_t i = 0; i < world.m_Regions.size(); ++i)
    {
        const CRegion& region = *regions.GetRegions()[i];
        EXPECT_EQ(region.GetKey(), world.m_Regions[i].m_Key);
        EXPECT_EQ(Ids(region), world.m_Regions[i].m_Provinces);
        EXPECT_EQ(region.UseForPeace(), world.m_Regions[i].m_Peace);
        EXPECT_EQ(region.IsAiPriority(), world.m_Regions[i].m_AiPriority);
        EXPECT_EQ(region.GetName(), world.m_Regions[i].m_Name);
        seaRegion = seaRegion || world.m_Regions[i].m_Sea;
    }
    EXPECT_TRUE(seaRegion);
    const std::vector<std::vector<CRegion*>> provinceRegions = regions.GetProvinceRegions(maxProvinces);
    for (const SWorldProvince& province : world.m_Provinces)
    {
        if (province.m_Id != 0)
        {
            // Exactly one: 0 would be a gap, 2 an overlap or an id repeated within a region.
            EXPECT_EQ(provinceRegions[static_cast<std::size_t>(province.m_Id)].size(), 1u) << province.m_Id;
        }
    }

    ASSERT_NE(coastlines, nullptr);
    EXPECT_EQ(coastlines->GetRegions().size(), world.m_CoastlineRegions.size());
}
