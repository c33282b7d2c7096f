// The provinces of a loaded map: their latitude, their nearby provinces and
// their names.

#include "map_core_fixture.h"

#include "map/map_province.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <algorithm>

TEST_F(MapCoreTest, LatitudeCountsFromTheMiddleRowDownwards)
{
    WriteMap(SHandMap::FromRows({"1111", "2222", "3333", "4444", "5555"}, 6));
    CMap& map = Load();
    ASSERT_EQ(map.GetHeight() / 2, 2);
    ASSERT_EQ(map.GetProvinceTemplate(3)->GetCentreY(), 2) << "province 3 lies on the middle row";
    // With five rows the middle is row 2. Row 3 is one of two steps down and gives raw 500, row 4
    // gives 1000; the middle row and those above it give 0.
    const int expected[] = {0, 0, 0, 500, 1000};
    for (int id = 1; id <= 5; ++id)
    {
        CProvince& province = *map.GetProvince(id);
        province.UpdateLatitude();
        EXPECT_EQ(province.GetLatitude().GetRaw(), expected[id - 1]) << id;
    }
}

TEST_F(MapCoreTest, NearbyProvincesAreNeighboursAndTheirNeighboursOnce)
{
    WriteMap(SHandMap::FromRows({"1111", "2222", "3333", "4444", "5555"}, 6));
    CMap& map = Load();
    CProvince& first = *map.GetProvince(1);
    EXPECT_TRUE(first.GetNearbyProvinces().empty()) << "provinces are made before the neighbours are known";
    // Reset gathers the nearby provinces again, now that loading has filled in the adjacencies.
    first.Reset();
    std::vector<int> ids;
    for (const CProvince* province : first.GetNearbyProvinces())
        ids.push_back(province->GetProvinceID());
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], 2);
    // Only the direct neighbour's place at the front is fixed; the rest is sorted so that its
    // order does not matter.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3})) << "the province itself, through its neighbour";

    CProvince& middle = *map.GetProvince(3);
    middle.Reset();
    // Neighbours 2 and 4 lead to 1, 3 and 5. Province 3 is found through both of them but counted
    // once, which makes five.
    EXPECT_EQ(middle.GetNearbyProvinces().size(), 5u);
}

TEST_F(MapCoreTest, ProvinceNameKeyRenamesItsTemplate)
{
    WriteMap(SHandMap::FromRows({"12"}, 3));
    CMap& map = Load();
    CProvince& province = *map.GetProvince(2);
    std::unique_ptr<CReader> reader = script_test::MakeTextReader("name = \"Lowlands\" points = 2");
    // Reading the key changes the template the map holds, so a later look at the template gives
    // the new name too.
    province.Read(*reader);
    EXPECT_EQ(province.GetName(), "Lowlands");
    EXPECT_EQ(map.GetProvinceTemplate(2)->GetName(), "Lowlands");
    EXPECT_EQ(province.GetVictoryPoints(), 2);
}
