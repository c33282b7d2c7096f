// Chain-of-command ribbons on a row of five land provinces: which units
// link to their headquarters, the colours and widths of the links, the link
// across the seam, and the check that spares an unchanged chain its rebuild.

#include "source/map/map_core_fixture.h"

#include "country/country_database.h"
#include "map/map_province.h"
#include "mapobjects/hierarchy_lines.h"
#include "persistence/id_registry.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

namespace
{
// Fixture with the five-province map, the units placed on it and the lines under test. A test
// makes its chain top down with Make, then has m_Lines read it from the selected unit. The units
// belong to m_Units, so the references Make returns hold until TearDown clears it.
class HierarchyLinesTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        WriteMap(SHandMap::FromRows({"12345"}, 6));
        Load();
        // Province 1 gets 10, province 2 gets 20 and so on up to 50, so no two provinces share a
        // position and a link between two of them has a length.
        for (int id = 1; id <= 5; ++id)
            m_Map->GetProvinceTemplate(id)->SetUnitPosition(id * 10, 5, 1);
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader("GER = { color = { 1 1 1 } }"));
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        // The counter is static and would run on from one test to the next. Starting at 1 keeps
        // the ids the same whichever tests ran before.
        CUnit::SetCounter(1);
    }
    void TearDown() override
    {
        // The order matters: the lines go first, then the units, which were given provinces of
        // m_Map and a tag from the country database, then the databases, and the map last.
        m_Lines.Clear();
        m_Units.Clear();
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // A location of 0 leaves the unit off the map. A headquarters has to be made before its
    // subordinates, since the parent is attached here, once the unit already belongs to m_Units.
    CUnit& Make(int level, int location, CUnit* parent = nullptr)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(CCountryDataBase::GetInstance().GetTag("GER"));
        made->SetLocation(location > 0 ? m_Map->GetProvince(location) : nullptr);
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = m_Units.Add(std::move(made));
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    }

    COwnedUnits m_Units;
    CHierarchyLines m_Lines;
};

TEST_F(HierarchyLinesTest, ColoursFollowTheRelationToTheSelectionAndRedMeansOutOfRange)
{
    // The army is the selection. The corps is one step below it and the division two; the group
    // stands above it and still gets the colour for deeper units. Out of range beats the relation,
    // as the last two cases show.
    CUnit& group = Make(LEVEL_ARMYGROUP, 0);
    CUnit& army = Make(LEVEL_ARMY, 0, &group);
    CUnit& corps = Make(LEVEL_CORPS, 0, &army);
    CUnit& division = Make(LEVEL_DIVISION, 0, &corps);
    const struct { const CUnit* unit; bool outOfRange; std::uint32_t colour; float b; } cases[] = {
        {&army, false, CHierarchyLines::COLOUR_SELECTED, 1.0f},
        {&corps, false, CHierarchyLines::COLOUR_CHILD, 1.0f},
        {&division, false, CHierarchyLines::COLOUR_GRANDCHILD, 1.0f},
        {&group, false, CHierarchyLines::COLOUR_DEEPER, 1.0f},
        {&corps, true, CHierarchyLines::COLOUR_OUT_OF_RANGE, 0.0f},
        {&army, true, CHierarchyLines::COLOUR_OUT_OF_RANGE, 0.0f},
    };
    for (const auto& c : cases)
    {
        std::vector<CHierarchyLines::SVertex> vertices;
        std::vector<std::uint16_t> indices;
        // The ends are passed in as 10, 5 and 30, 5, so the units need no province here. The last
        // argument is the map's width.
        CHierarchyLines::AddLink(vertices, indices, *c.unit, &army, 10, 5, 30, 5, c.outOfRange, 100);
        ASSERT_EQ(vertices.size(), 4u);
        for (const CHierarchyLines::SVertex& v : vertices)
        {
            EXPECT_EQ(v.m_Colour, c.colour) << c.unit->GetLevel() << " " << c.outOfRange;
            EXPECT_EQ(v.b, c.b);
        }
        // Two triangles share the edge between vertices 1 and 2 and make up the ribbon's quad.
        EXPECT_EQ(indices, (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2}));
    }
}

TEST_F(HierarchyLinesTest, WidthGrowsWithRankAndALinkCrossesTheSeamTheShortWay)
{
    CUnit& corps = Make(LEVEL_CORPS, 0);
    CUnit& division = Make(LEVEL_DIVISION, 0, &corps);
    const struct { const CUnit* unit; float half; } widths[] = {{&division, 0.2f}, {&corps, 0.6f}};
    for (const auto& w : widths)
    {
        std::vector<CHierarchyLines::SVertex> v;
        std::vector<std::uint16_t> indices;
        CHierarchyLines::AddLink(v, indices, *w.unit, nullptr, 10, 5, 30, 5, false, 100);
        // A division's ribbon is 0.4 wide and a corps' 1.2. The texture coordinate is the length
        // over the width times 0.2: 20 / 0.4 * 0.2 = 10 for the division and about 3.33 for the
        // corps, so a wider ribbon repeats less.
        EXPECT_NEAR(v[0].y - v[1].y, 2.0f * w.half, 1e-5f) << w.unit->GetLevel();
        EXPECT_NEAR(v[2].v, 20.0f / (2.0f * w.half) * 0.2f, 1e-4f);
    }
    std::vector<CHierarchyLines::SVertex> v;
    std::vector<std::uint16_t> indices;
    // From 10 to 90 is 80 units east, but only 20 west on a map 100 wide. The far end is therefore
    // 10 - 20 = -10 and is not wrapped back to 90, which would stretch the quad over the whole
    // map.
    CHierarchyLines::AddLink(v, indices, division, nullptr, 10, 5, 90, 5, false, 100);
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[2].x, -10.0f) << "20 units west across the seam";
    EXPECT_FLOAT_EQ(v[2].v, 20.0f / 0.4f * 0.2f);
}

TEST_F(HierarchyLinesTest, OnlyUnitsInAnotherProvinceThanTheirHeadquartersLink)
{
    CUnit& army = Make(LEVEL_ARMY, 1);
    Make(LEVEL_CORPS, 1, &army);
    CUnit& away = Make(LEVEL_CORPS, 2, &army);
    Make(LEVEL_DIVISION, 3, &away);
    Make(LEVEL_DIVISION, 2, &away);
    m_Lines.Rebuild(&army, m_Map->GetWidth());
    // The links count the five units of the chain, the selected army included, while only two of
    // them yield a quad of 4 vertices and 6 indices. The others share their headquarters' province
    // or have none.
    EXPECT_EQ(m_Lines.GetLinks().size(), 5u);
    EXPECT_EQ(m_Lines.GetVertices().size(), 8u) << "the corps in 2 and its division in 3";
    EXPECT_EQ(m_Lines.GetIndices().size(), 12u);
    EXPECT_TRUE(m_Lines.IsVisible());
    // With the army taken off the map its corps draw no link to it.
    army.SetLocation(nullptr);
    m_Lines.Rebuild(&army, m_Map->GetWidth());
    EXPECT_EQ(m_Lines.GetVertices().size(), 4u) << "only the division in 3";
    CUnit& alone = Make(LEVEL_DIVISION, 4);
    m_Lines.Rebuild(&alone, m_Map->GetWidth());
    EXPECT_TRUE(m_Lines.GetVertices().empty()) << "no headquarters, no link";
    EXPECT_FALSE(m_Lines.IsVisible());
}

TEST_F(HierarchyLinesTest, AnUnchangedChainIsNotRebuiltAndAChangeIsSeenOnce)
{
    CUnit& army = Make(LEVEL_ARMY, 1);
    CUnit& corps = Make(LEVEL_CORPS, 2, &army);
    CUnit& division = Make(LEVEL_DIVISION, 3, &corps);
    const int width = m_Map->GetWidth();
    // The second call finds the chain as the first one left it, so the count stays at 1.
    m_Lines.Update(&army, width);
    m_Lines.Update(&army, width);
    EXPECT_EQ(m_Lines.GetRebuildCount(), 1);

    // A carried division does not qualify: the chain stays as it was.
    auto& carried = static_cast<CArmy&>(Make(LEVEL_DIVISION, 3, &corps));
    std::unique_ptr<CUnit> fleet = CUnit::Create(LEVEL_NAVY);
    // The fleet belongs to this test alone and the division only points at it, so the pointer is
    // cleared again before the fleet goes out of scope.
    carried.SetCarryingNavy(fleet->AsNavy());
    EXPECT_TRUE(m_Lines.IsUpToDate(&army));
    carried.SetCarryingNavy(nullptr);
    EXPECT_FALSE(m_Lines.IsUpToDate(&army)) << "once it lands it qualifies";
    m_Lines.Update(&army, width);
    EXPECT_EQ(m_Lines.GetRebuildCount(), 2);

    division.SetLocation(m_Map->GetProvince(4));
    EXPECT_FALSE(m_Lines.IsUpToDate(&army));
    m_Lines.Update(&army, width);
    m_Lines.Update(&army, width);
    EXPECT_EQ(m_Lines.GetRebuildCount(), 3);

    // The check also covers which unit is selected: nothing moved since the last update, yet
    // asking for the corps fails.
    EXPECT_FALSE(m_Lines.IsUpToDate(&corps)) << "another selection";
    // No selection is a valid state of its own: it clears the ribbons and then counts as up to
    // date.
    m_Lines.Update(nullptr, width);
    EXPECT_TRUE(m_Lines.IsUpToDate(nullptr));
    EXPECT_FALSE(m_Lines.IsVisible());
}
} // namespace
