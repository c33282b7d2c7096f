// The province template: its record of the positions file, which reads back
// to the same positions, and the kind of water or land it is.

#include "map_core_fixture.h"
#include "map_description.h"

TEST_F(MapCoreTest, PositionsRecordsReadBackToTheSamePositions)
{
    // Land 1 and 2 and sea 3, each 2 x 2.
    SHandMap map = SHandMap::FromRows({"......", ".1122.", ".1122.", ".33...", ".33...", "......"}, 4);
    map.m_Sea = {3};
    map.m_Positions = "#moved by hand\n"
                      "1 = {\n\tunit = { x = 1 y = 2 }\n\ttext_position = { x = 2.44 y = 1.06 }\n"
                      "\tcity = { x = 1.5 y = 1.5 }\n\ttext_rotation = 0.5\n\ttext_scale = 2.0\n}\n"
                      "3 = {\n\ttext_position = { x = 1.0 y = 3.0 }\n}\n";
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
    const CProvinceTemplate& one = *loaded.GetProvinceTemplate(1);
    EXPECT_EQ(one.GetUnitX(), 1);
    EXPECT_FLOAT_EQ(one.GetTextPosition().GetX(), 2.44f);
    ASSERT_TRUE(loaded.WritePositions());

    // The file goes to the write folder, which is searched first.
    std::string written = ReadReal(m_User / "map" / "positions.txt");
    std::erase(written, '\r');
    EXPECT_NE(written.find("#PROV2\n2=\n{\n}\n\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("building_position"), std::string::npos) << written;
    // The text position is kept with one decimal, the stored value too.
    EXPECT_FLOAT_EQ(one.GetTextPosition().GetX(), 2.4f);
    EXPECT_FLOAT_EQ(one.GetTextPosition().GetY(), 1.1f);
    const std::string before = DescribeMap(loaded);
    EXPECT_EQ(DescribeMap(Load()), before) << written;
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(MapCoreTest, EnclosedWaterAndIslands)
{
    // Sea 1 touches sea 2; sea 3 lies inside land 4; land 5 is an island in
    // sea 2; land 6 touches land 4; lake 8 touches sea 2.
    // Sea 7 touches only land 6.
    SHandMap map = SHandMap::FromRows(
        {"............", ".112222.444.", ".112522.434.", "...228..4466", "..........7."}, 9);
    map.m_Sea = {1, 2, 3, 7, 8};
    map.m_Continents = "lake = { 8 }\n";
    WriteMap(map);
    CMap& loaded = Load();
    const struct { int id; bool enclosed, island; } cases[] = {
        {1, false, false}, {2, false, false}, {3, true, false}, {4, false, false},
        {5, false, true},  {6, false, false}, {7, true, false}, {8, true, false},
    };
    for (const auto& c : cases)
    {
        const CProvinceTemplate& province = *loaded.GetProvinceTemplate(c.id);
        EXPECT_EQ(province.IsEnclosedWater(), c.enclosed) << c.id;
        EXPECT_EQ(province.IsIsland(), c.island) << c.id;
    }
    EXPECT_TRUE(loaded.GetProvinceTemplate(8)->IsLake());
    // Naval indices go to the open seas only.
    EXPECT_EQ(loaded.GetNavalIndexCount(), 2);
    EXPECT_TRUE(loaded.GetProvinceTemplate(5)->IsCoastalLand());
    EXPECT_TRUE(loaded.GetProvinceTemplate(2)->IsCoastalSea());
    EXPECT_FALSE(loaded.GetProvinceTemplate(1)->IsCoastalSea());
}
