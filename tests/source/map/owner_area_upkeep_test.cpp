// The owner areas kept current capture by capture against a fresh build of
// the same map: provinces, neighbour links with their counts and order, land
// and sea border sections, and each country's area list.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Three rows of six provinces, one pixel each:
//     1 2 3 4 5 6
//     7 8 9 a b c
//     d e f g h i
constexpr int PROVINCES = 18;

struct SCaptureCase
{
    const char* m_Name;
    // The controller of provinces 1 to 18: G, E or R (the rebels).
    const char* m_Layout;
    std::vector<std::pair<int, char>> m_Captures;
    // The areas of G and E once the captures are done.
    int m_GerAreas;
    int m_EngAreas;
    // Provinces at the areas' infrastructure threshold, outside every area.
    std::vector<int> m_Unheld = {};
};

void PrintTo(const SCaptureCase& value, std::ostream* out)
{
    *out << value.m_Name;
}

const SCaptureCase CASES[] = {
    {"border_province", "GGGEEEGGGEEEGGGEEE", {{3, 'E'}}, 1, 1},
    {"split_area", "GGGGGEEEEEEEEEEEEE", {{3, 'E'}}, 2, 1},
    {"joined_areas", "GGEGGEEEEEEEEEEEEE", {{3, 'G'}}, 1, 1},
    {"isolated_province", "GGGEEEGGGEEEEEEEEE", {{17, 'G'}}, 2, 1},
    {"isolated_province_retaken", "GGGEEEGGGEEEEEEEGE", {{17, 'E'}}, 1, 1},
    {"rebel_capture", "GGGEEEGGGEEEGGGEEE", {{8, 'R'}}, 1, 1},
    {"rebels_cut_an_area", "GGGEEEGGGEEEGGGEEE", {{2, 'R'}, {8, 'R'}, {14, 'R'}}, 2, 1},
    {"back_and_forth", "GGGEEEGGGEEEGGGEEE", {{3, 'E'}, {9, 'E'}, {10, 'G'}, {3, 'G'}, {9, 'G'}}, 1, 1},
    // No area gains or loses a province, yet the borders on both sides move.
    {"unheld_province", "GGGEEEGGGEEEGGGEEE", {{3, 'E'}}, 1, 1, {3}},
};

class OwnerAreaUpkeepTest : public MapCoreTest, public ::testing::WithParamInterface<SCaptureCase>
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        WriteMap(SHandMap::FromRows({"123456", "789abc", "defghi"}, PROVINCES + 1));
        Load();
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(
            "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } REB = { color = { 4 4 4 } }"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
    }
    void TearDown() override
    {
        ClearOwnerAreas();
        CCountryDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    static CCountryTag Tag(char letter)
    {
        const char* name = letter == 'G' ? "GER" : letter == 'E' ? "ENG" : "REB";
        return CCountryDataBase::GetInstance().GetTag(name);
    }

    void Lay(const char* layout, const std::vector<int>& unheld)
    {
        for (int id = 1; id <= PROVINCES; ++id)
        {
            const CCountryTag tag = Tag(layout[id - 1]);
            if (!tag.IsRebel())
                Province(id).ChangeOwner(tag);
            Province(id).ChangeController(tag);
            Province(id).SetMaxInfrastructure(CFixedPoint(1));
        }
        for (const int id : unheld)
            Province(id).SetMaxInfrastructure(CFixedPoint::FromRaw(100));
    }

    static std::string Ids(const std::vector<CProvince*>& provinces)
    {
        std::string text = "[";
        for (const CProvince* province : provinces)
            text += " " + std::to_string(province->GetProvinceID());
        return text + " ]";
    }

    // Every country's areas in list order, all they hold.
    static std::string Describe()
    {
        std::ostringstream out;
        for (const CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        {
            if (country == nullptr)
                continue;
            out << country->GetTag().ToString() << ":\n";
            for (const COwnerArea* area : country->GetOwnerAreas())
            {
                out << "  area " << Ids(area->GetProvinces()) << " links";
                for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
                    out << " " << link.m_Area->GetFirstProvinceId() << "x" << link.m_Count;
                out << " land";
                for (const auto& border : area->GetLandBorders())
                    out << " " << Ids(border->GetProvinces());
                out << " sea";
                for (const auto& border : area->GetSeaBorders())
                    out << " " << Ids(border->GetProvinces());
                out << "\n";
            }
        }
        return out.str();
    }
};

TEST_P(OwnerAreaUpkeepTest, CapturesKeepTheAreasAFreshBuildMakes)
{
    const SCaptureCase& test = GetParam();
    Lay(test.m_Layout, test.m_Unheld);
    BuildOwnerAreas();
    for (const auto& [id, letter] : test.m_Captures)
        Province(id).ChangeController(Tag(letter));
    const std::string kept = Describe();

    EXPECT_EQ(Tag('G').GetCountry()->GetOwnerAreas().size(), static_cast<std::size_t>(test.m_GerAreas)) << kept;
    EXPECT_EQ(Tag('E').GetCountry()->GetOwnerAreas().size(), static_cast<std::size_t>(test.m_EngAreas)) << kept;
    ClearOwnerAreas();
    BuildOwnerAreas();
    EXPECT_EQ(kept, Describe());
}

INSTANTIATE_TEST_SUITE_P(Captures, OwnerAreaUpkeepTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<SCaptureCase>& info) { return info.param.m_Name; });
} // namespace
