// The owner areas kept current capture by capture against a fresh build of
// the same map: provinces, neighbour links with their counts and order, land
// and sea border sections, and each country's area list.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "map/area_path.h"
#include "map/map_province.h"
#include "map/province_template.h"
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

// A map of the rows and the countries G, E and R on it.
class OwnerAreaMapTest : public MapCoreTest
{
protected:
    void SetUpMap(const std::vector<std::string>& rows, int provinces)
    {
        SetUpMap(SHandMap::FromRows(rows, provinces + 1), provinces);
    }
    void SetUpMap(const SHandMap& map, int provinces)
    {
        m_Provinces = provinces;
        WriteMap(map);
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
        for (int id = 1; id <= m_Provinces; ++id)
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

    // The areas as they are kept against those a fresh build of the map
    // makes, which replaces them.
    static void ExpectAFreshBuildAlike(const std::string& step)
    {
        const std::string kept = Describe();
        ClearOwnerAreas();
        BuildOwnerAreas();
        EXPECT_EQ(kept, Describe()) << step;
    }

    int m_Provinces = 0;
};

class OwnerAreaUpkeepTest : public OwnerAreaMapTest, public ::testing::WithParamInterface<SCaptureCase>
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        SetUpMap({"123456", "789abc", "defghi"}, PROVINCES);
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

// A band wide enough that G's area has a land border section towards E in
// the west and one towards the rebels in the east, far apart. After every
// capture of a run, the areas, their links, their sections in order and the
// countries' lists are those a fresh build makes.
//     1 2 3 4 5 6 7 8 9 a
//     b c d e f g h i j k
//     l m n o p q r s t u
constexpr int BAND_PROVINCES = 30;
constexpr const char* BAND_LAYOUT = "EEGGGGGGRREEGGGGGGRREEGGGGGGRR";

struct SCaptureSequence
{
    const char* m_Name;
    std::vector<std::pair<int, char>> m_Captures;
};

void PrintTo(const SCaptureSequence& value, std::ostream* out)
{
    *out << value.m_Name;
}

const SCaptureSequence SEQUENCES[] = {
    {"west_taken_and_retaken", {{3, 'E'}, {13, 'E'}, {3, 'G'}, {13, 'G'}}},
    {"east_taken", {{18, 'R'}, {8, 'R'}, {28, 'R'}}},
    {"both_sides_in_turn", {{23, 'E'}, {8, 'R'}, {14, 'E'}, {18, 'R'}, {23, 'G'}, {8, 'G'}}},
    // A hole in the middle opens a section between the two sides and
    // closes it again.
    {"interior_hole", {{15, 'E'}, {5, 'R'}, {15, 'G'}, {5, 'G'}}},
    // The rebels' whole side gone and back: an area of a country emptied
    // and made again.
    {"east_side_changes_hands", {{9, 'G'}, {19, 'G'}, {29, 'G'}, {10, 'G'}, {20, 'G'}, {30, 'G'}, {30, 'R'}}},
};

class OwnerAreaBandUpkeepTest : public OwnerAreaMapTest, public ::testing::WithParamInterface<SCaptureSequence>
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        SetUpMap({"123456789a", "bcdefghijk", "lmnopqrstu"}, BAND_PROVINCES);
    }
};

TEST_P(OwnerAreaBandUpkeepTest, EveryCaptureKeepsTheAreasAFreshBuildMakes)
{
    Lay(BAND_LAYOUT, {});
    BuildOwnerAreas();
    for (const auto& [id, letter] : GetParam().m_Captures)
    {
        Province(id).ChangeController(Tag(letter));
        ExpectAFreshBuildAlike("after " + std::to_string(id) + " went to " + letter);
    }
}

INSTANTIATE_TEST_SUITE_P(Captures, OwnerAreaBandUpkeepTest, ::testing::ValuesIn(SEQUENCES),
                         [](const ::testing::TestParamInfo<SCaptureSequence>& info) { return info.param.m_Name; });

// Two islands of land in a strait of two sea provinces, 9 and a, with the
// sea b at the edge where the map wraps round:
//     1 2 9 3 4 b
//     5 6 a 7 8 b
// G's search from its area on 1 to its area on the other island must find
// what a search that knows nothing of the land masses finds.
constexpr int STRAIT_PROVINCES = 11;

struct SStraitCase
{
    const char* m_Name;
    const char* m_Layout;
    // Extra adjacency records, in the map's file format.
    const char* m_Records;
    // E holds the sea province 9 at the areas' threshold and above.
    bool m_SeaHeld;
    // Records 2-3 and 3-2 are added after the build, and G takes 3.
    bool m_RecordsAfterBuild;
    // A province of G's area on the other island.
    int m_Far;
    bool m_Separate;
    // The areas of the path there, by lowest province id.
    std::vector<int> m_Path;
};

void PrintTo(const SStraitCase& value, std::ostream* out)
{
    *out << value.m_Name;
}

const SStraitCase STRAIT_CASES[] = {
    {"islands_apart", "GGGEGGEEEEE", "", false, false, 3, true, {}},
    {"land_records_across_the_strait", "GGEEGGEGEEE", "2;3;sea;9;\n3;2;sea;9;\n", false, false, 8, false, {3, 8}},
    {"sea_province_held", "GGGEGGEEEEE", "", true, false, 3, false, {9, 3}},
    {"records_added_after_the_build", "GGEEGGEGEEE", "", false, true, 8, false, {4, 8}},
};

// Every area costs the same.
class CFlatCost : public CAreaCostCallback
{
public:
    CFlatCost() : CAreaCostCallback(CCountryTag()) {}
    float GetCost(const COwnerArea&) const override { return 1.0f; }
};

class OwnerAreaLandMassTest : public OwnerAreaMapTest, public ::testing::WithParamInterface<SStraitCase>
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        SHandMap map = SHandMap::FromRows({"12934b", "56a78b"}, STRAIT_PROVINCES + 1);
        map.m_Sea = {9, 10, 11};
        map.m_Adjacencies = std::string("From;To;Type;Through;Comment\n") + GetParam().m_Records + "-1;-1;;-1;\n";
        SetUpMap(map, STRAIT_PROVINCES);
    }

    static std::vector<int> Firsts(const std::vector<COwnerArea*>& areas)
    {
        std::vector<int> ids;
        for (const COwnerArea* area : areas)
            ids.push_back(area->GetFirstProvinceId());
        return ids;
    }
};

TEST_P(OwnerAreaLandMassTest, SearchesFindWhatTheLinksAllow)
{
    const SStraitCase& test = GetParam();
    Lay(test.m_Layout, test.m_SeaHeld ? std::vector<int>{10, 11} : std::vector<int>{9, 10, 11});
    BuildOwnerAreas();
    if (test.m_RecordsAfterBuild)
    {
        ASSERT_TRUE(Province(2).GetTemplate()->AddAdjacency({ADJACENCY_SEA, 3, 9, 0, 0}));
        ASSERT_TRUE(Province(3).GetTemplate()->AddAdjacency({ADJACENCY_SEA, 2, 9, 0, 0}));
        Province(3).ChangeController(Tag('G'));
    }
    COwnerArea& west = Province(1).GetOwnerArea();
    COwnerArea& far = Province(test.m_Far).GetOwnerArea();
    ASSERT_NE(&west, &far);

    EXPECT_EQ(AreOnSeparateLandMasses(west, far), test.m_Separate);
    std::vector<COwnerArea*> path;
    EXPECT_EQ(FindAreaPath(west, far, CFlatCost(), path), !test.m_Path.empty());
    EXPECT_EQ(Firsts(path), test.m_Path);
    std::vector<std::vector<COwnerArea*>> paths;
    std::vector<char> reached;
    FindAreaPaths(west, {&west, &far}, CFlatCost(), paths, reached);
    EXPECT_EQ(reached, (std::vector<char>{1, test.m_Path.empty() ? char{0} : char{1}}));
    EXPECT_EQ(Firsts(paths[1]), test.m_Path);
}

INSTANTIATE_TEST_SUITE_P(Strait, OwnerAreaLandMassTest, ::testing::ValuesIn(STRAIT_CASES),
                         [](const ::testing::TestParamInfo<SStraitCase>& info) { return info.param.m_Name; });
} // namespace
