// Region and continent colours.

#include "gamestate/region_colours.h"
#include "map/continent.h"
#include "map/region.h"
#include "source/gamestate/records_fixture.h"

#include <memory>

using namespace records_test;

namespace
{
// Checks that a colour list is read from text in order and scale, and that its colours are dealt
// out cyclically to regions and continents. The helpers keep ownership in one pair of vectors and
// collect raw pointers in another, which is the form AssignRegionColours takes. Growing the owning
// vectors moves only the smart pointers, so the raw ones stay valid until the fixture goes.
class RegionColoursTest : public RecordsTest
{
protected:
    CRegion* AddRegion(int provinces)
    {
        m_OwnedRegions.push_back(std::make_unique<CRegion>("region" + std::to_string(m_OwnedRegions.size()), 100));
        // Zero provinces adds no id and leaves the region empty, the case that gets no colour.
        for (int id = 1; id <= provinces; ++id)
            m_OwnedRegions.back()->push_back(id);
        m_Regions.push_back(m_OwnedRegions.back().get());
        return m_Regions.back();
    }
    CContinent* AddContinent()
    {
        m_OwnedContinents.push_back(std::make_unique<CContinent>("continent", 100));
        m_Continents.push_back(m_OwnedContinents.back().get());
        return m_Continents.back();
    }

    std::vector<std::unique_ptr<CRegion>> m_OwnedRegions;
    std::vector<std::unique_ptr<CContinent>> m_OwnedContinents;
    std::vector<CRegion*> m_Regions;
    std::vector<CContinent*> m_Continents;
};

const CColor RED(1.0f, 0.0f, 0.0f);
const CColor GREEN(0.0f, 1.0f, 0.0f);
const CColor BLUE(0.0f, 0.0f, 1.0f);
} // namespace

TEST_F(RegionColoursTest, ColourEntriesAreReadInFileOrder)
{
    CColourList list;
    // A colour with components above 1 is divided by 255, so 51 becomes 0.2 and 127.5 an alpha of
    // 0.5; 0 0.5 1 stays as it is. The name block adds no colour.
    list.Read(*script_test::MakeTextReader("color = { 255 0 0 }\nname = { 1 2 3 }\n"
                                           "color = { 0 0.5 1 }\ncolor = { 51 102 204 127.5 }\n"));
    ASSERT_EQ(list.GetColours().size(), 3u);
    EXPECT_EQ(list.GetColours()[0], RED);
    EXPECT_EQ(list.GetColours()[1], CColor(0.0f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(list.GetColours()[2], CColor(0.2f, 0.4f, 0.8f, 0.5f));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(RegionColoursTest, RegionsWithProvincesTakeTheColoursInTurnAndContinentsStartAgain)
{
    const std::vector<CColor> colours = {RED, GREEN, BLUE};
    std::vector<CRegion*> coloured;
    for (int n = 0; n < 5; ++n)
    {
        coloured.push_back(AddRegion(2));
        // The empty region lands at index 2, between the second and third coloured ones, and must
        // not use up BLUE.
        if (n == 1)
            AddRegion(0);
    }
    for (int n = 0; n < 2; ++n)
        AddContinent();
    AssignRegionColours(colours, m_Regions, m_Continents);

    const std::vector<CColor> expected = {RED, GREEN, BLUE, RED, GREEN};
    for (std::size_t n = 0; n < coloured.size(); ++n)
        EXPECT_EQ(coloured[n]->GetColor(), expected[n]) << n;
    EXPECT_EQ(m_Regions[2]->GetColor(), CColor());
    // Carrying on after five coloured regions would give BLUE here; RED shows the count restarts.
    EXPECT_EQ(m_Continents[0]->GetColor(), RED);
    EXPECT_EQ(m_Continents[1]->GetColor(), GREEN);

    // An empty colour list leaves the earlier colours in place.
    AssignRegionColours({}, m_Regions, m_Continents);
    EXPECT_EQ(m_Continents[1]->GetColor(), GREEN);
}
