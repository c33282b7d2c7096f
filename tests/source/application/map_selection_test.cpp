// The arrow path the map's selection makes from a unit's path of province ids: the
// ids the map does not know are passed over, a path that leaves fewer than
// two points gives none, and a step across the seam runs past the map's edge;
// the arrow is drawn on the camera's side of the seam.

#include "source/map/map_core_fixture.h"

#include "application/map_selection.h"
#include "country/country_database.h"
#include "map/map_province.h"
#include "mapobjects/unit_arrow.h"
#include "persistence/id_registry.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

namespace
{
constexpr int SELECTION_MAP_WIDTH = 100;

class MapSelectionPathTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        // Five land provinces of 20 columns each; units stand in their middles.
        std::string row;
        for (int x = 0; x < SELECTION_MAP_WIDTH; ++x)
            row += static_cast<char>('1' + x / 20);
        WriteMap(SHandMap::FromRows({row, row, row}, 6));
        Load();
        for (int id = 1; id <= 5; ++id)
            m_Map->GetProvinceTemplate(id)->SetUnitPosition(id * 20 - 10, 1, 1);
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader("GER = { color = { 1 1 1 } }"));
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
    }
    void TearDown() override
    {
        m_Units.Clear();
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    CUnit& MakeDivision(int location, const std::vector<int>& path)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
        made->SetOwner(CCountryDataBase::GetInstance().GetTag("GER"));
        made->SetLocation(m_Map->GetProvince(location));
        made->RegisterId(CUnit::TakeNewId());
        made->SetPath(path, true);
        return m_Units.Add(std::move(made));
    }

    static std::vector<float> Xs(const std::vector<SVector3>& points)
    {
        std::vector<float> xs;
        for (const SVector3& point : points)
            xs.push_back(point.x);
        return xs;
    }

    COwnedUnits m_Units;
};

TEST_F(MapSelectionPathTest, UnknownIdsArePassedOverAndTheEndsGetControlPoints)
{
    const struct
    {
        std::vector<int> path;
        std::vector<float> xs;
    } cases[] = {
        {{3}, {-10.0f, 10.0f, 50.0f, 70.0f}},
        {{2, 3}, {0.0f, 10.0f, 30.0f, 50.0f, 60.0f}},
        {{0, -4, 99, 70000, 3}, {-10.0f, 10.0f, 50.0f, 70.0f}},
        {{0, 99}, {}},
        {{}, {}},
    };
    for (const auto& c : cases)
    {
        const std::vector<SVector3> points = CMapSelection::MakeArrowPath(MakeDivision(1, c.path));
        EXPECT_EQ(Xs(points), c.xs) << ::testing::PrintToString(c.path);
        for (const SVector3& point : points)
            EXPECT_EQ(point.z, 1.0f);
    }
}

TEST_F(MapSelectionPathTest, AStepAcrossTheSeamRunsPastTheMapsEdge)
{
    // West from 10 to 90 is 20 units across the seam, then on to 70.
    EXPECT_EQ(Xs(CMapSelection::MakeArrowPath(MakeDivision(1, {5, 4}))),
              (std::vector<float>{20.0f, 10.0f, -10.0f, -30.0f, -40.0f}));
    EXPECT_EQ(Xs(CMapSelection::MakeArrowPath(MakeDivision(5, {1, 2}))),
              (std::vector<float>{80.0f, 90.0f, 110.0f, 130.0f, 140.0f}));
    EXPECT_EQ(Xs(CMapSelection::MakeArrowPath(MakeDivision(2, {4}))), (std::vector<float>{10.0f, 30.0f, 70.0f, 90.0f}))
        << "40 units east is the short way";
}

TEST_F(MapSelectionPathTest, TheArrowStartsOnTheCamerasSideOfTheSeam)
{
    const struct { int from; std::vector<int> path; float cameraX; float shift; } cases[] = {
        {5, {4}, 10.0f, -110.0f}, {1, {2}, 90.0f, 10.0f}, {2, {3}, 50.0f, -50.0f}, {1, {5}, 10.0f, -10.0f}};
    for (const auto& c : cases)
    {
        const CUnitArrow arrow(nullptr, nullptr, nullptr, m_Map.get(),
                               CMapSelection::MakeArrowPath(MakeDivision(c.from, c.path)), true);
        EXPECT_EQ(CMapSelection::ArrowShift(arrow, c.cameraX, SELECTION_MAP_WIDTH), c.shift) << c.from << " " << c.cameraX;
    }
}
} // namespace
