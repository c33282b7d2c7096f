// The area groups updated after a change of how two countries stand towards
// each other, with no capture between, against a whole rebuild: the update
// must see every change that the groups' join rules read.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "map/area_group.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace
{
// Two rows of six provinces, one pixel each, held in columns of two:
//     G G F F E E
//     G G F F E E
constexpr int STANDING_PROVINCES = 12;
// Indexed by province id minus one: id 3 is index 2, F, and id 9, right below it on the map, is
// index 8, F again.
constexpr const char* STANDING_LAYOUT = "GGFFEEGGFFEE";

// Declared ahead because the case's function pointers take the fixture, while the fixture's own
// base needs the case type complete.
class AreaGroupStandingTest;

struct SStandingCase
{
    const char* m_Name;
    // What stands before the groups are built, and the change made after.
    void (*m_Before)(AreaGroupStandingTest& test);
    // Runs between two calls of UpdateAreaGroups. Both members are plain function pointers, so a
    // case's lambdas can capture nothing and reach the fixture's state through the argument.
    void (*m_Change)(AreaGroupStandingTest& test);
};

// Found by GoogleTest when it prints a parameter; without it a failure would show the struct's raw
// bytes.
void PrintTo(const SStandingCase& value, std::ostream* out)
{
    *out << value.m_Name;
}

class AreaGroupStandingTest : public MapCoreTest, public ::testing::WithParamInterface<SStandingCase>
{
public:
    // Letters other than G and E give FRA, so a mistyped letter does not fail here.
    static CCountryTag Tag(char letter)
    {
        const char* name = letter == 'G' ? "GER" : letter == 'E' ? "ENG" : "FRA";
        return CCountryDataBase::GetInstance().GetTag(name);
    }
    // One direction only: what the first country holds about the second. The relation is
    // dereferenced at once, so SetUp must have loaded the countries and run InitRelations.
    static CDiplomacyStatus& Status(char from, char to)
    {
        return *Tag(from).GetCountry()->GetRelation(Tag(to).GetIndex());
    }
    // Sets both directions, since each country keeps its own status towards the other.
    static void FightTogether(char a, char b, bool together)
    {
        Status(a, b).SetFightingTogether(together);
        Status(b, a).SetFightingTogether(together);
    }
    // Both statuses are given the address of the fixture's one war, which outlives the countries:
    // TearDown deletes them before the members go.
    void Fight(char a, char b)
    {
        Status(a, b).SetWar(&m_War);
        Status(b, a).SetWar(&m_War);
    }
    // G becomes F's overlord.
    void TakeVassal()
    {
        m_Vassal.SetFirst(Tag('G'));
        m_Vassal.SetSecond(Tag('F'));
        m_Vassal.Attach();
    }
    // Names no countries itself, so it needs TakeVassal to have run before, as the vassal_released
    // case does in m_Before.
    void ReleaseVassal() { m_Vassal.Detach(); }

protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        // One more than the twelve provinces, since ids start at 1 and id 0 takes a place too.
        WriteMap(SHandMap::FromRows({"123456", "789abc"}, STANDING_PROVINCES + 1));
        Load();
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(
            "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } FRA = { color = { 3 3 3 } }"));
        // A second pass after the load, so that every country exists before relations are made.
        // The list can hold null slots.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        for (int id = 1; id <= STANDING_PROVINCES; ++id)
        {
            CProvince& province = *m_Map->GetProvince(id);
            province.ChangeOwner(Tag(STANDING_LAYOUT[id - 1]));
            province.ChangeController(Tag(STANDING_LAYOUT[id - 1]));
            province.SetMaxInfrastructure(CFixedPoint(1));
        }
        // Comes last, as areas follow from the owners set above. No case changes an owner, so the
        // areas stay as built here and only their grouping can move.
        BuildOwnerAreas();
    }
    // Takes things down from the top: groups, then the areas they list, then the countries, then
    // the map.
    void TearDown() override
    {
        ClearOwnerAreaGroups();
        ClearAccessAreaGroups();
        ClearOwnerAreas();
        CCountryDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // Each country's groups in list order, each by its areas' first provinces.
    static std::string Describe()
    {
        // Order counts in the text, so groups listed in another order compare unequal. A group
        // whose areas start at provinces 1 and 3 reads " [ 1 3 ]".
        std::ostringstream out;
        const auto groups = [&out](const CList<CAreaGroup*>& list) {
            for (const CList<CAreaGroup*>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
            {
                out << " [";
                for (const COwnerArea* area : node->GetValue()->GetAreas())
                    out << " " << area->GetFirstProvinceId();
                out << " ]";
            }
        };
        for (const CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        {
            if (country == nullptr)
                continue;
            out << country->GetTag().ToString() << " owner";
            groups(country->GetOwnerAreaGroups());
            out << " access";
            groups(country->GetAccessAreaGroups());
            out << "\n";
        }
        return out.str();
    }

    CWar m_War;
    CVassal m_Vassal;
};

// For a standing that ends, m_Before sets it up so that the first groups are built with it. In
// partners_at_war the fighting-together flag stays set while the war is added.
const SStandingCase STANDING_CASES[] = {
    {"fighting_together_begins", [](AreaGroupStandingTest&) {},
     [](AreaGroupStandingTest&) { AreaGroupStandingTest::FightTogether('G', 'F', true); }},
    {"fighting_together_ends", [](AreaGroupStandingTest&) { AreaGroupStandingTest::FightTogether('G', 'F', true); },
     [](AreaGroupStandingTest&) { AreaGroupStandingTest::FightTogether('G', 'F', false); }},
    {"partners_at_war", [](AreaGroupStandingTest&) { AreaGroupStandingTest::FightTogether('G', 'F', true); },
     [](AreaGroupStandingTest& test) { test.Fight('G', 'F'); }},
    {"vassal_taken", [](AreaGroupStandingTest&) {}, [](AreaGroupStandingTest& test) { test.TakeVassal(); }},
    {"vassal_released", [](AreaGroupStandingTest& test) { test.TakeVassal(); },
     [](AreaGroupStandingTest& test) { test.ReleaseVassal(); }},
};

TEST_P(AreaGroupStandingTest, TheUpdateAfterAChangeOfStandingEqualsAWholeRebuild)
{
    GetParam().m_Before(*this);
    RebuildAreaGroups();
    // Run once before the change, so that the next update has to answer for m_Change alone.
    UpdateAreaGroups();
    const std::string before = Describe();
    GetParam().m_Change(*this);
    UpdateAreaGroups();
    const std::string updated = Describe();
    // Guards the comparison below: if the change moved no group, an update that did nothing would
    // pass as well.
    EXPECT_NE(updated, before) << "the change moves the groups";
    // The rebuild works from the same standings and gives the reference text.
    RebuildAreaGroups();
    EXPECT_EQ(updated, Describe());
}

INSTANTIATE_TEST_SUITE_P(Standings, AreaGroupStandingTest, ::testing::ValuesIn(STANDING_CASES),
                         [](const ::testing::TestParamInfo<SStandingCase>& info) { return info.param.m_Name; });
} // namespace
