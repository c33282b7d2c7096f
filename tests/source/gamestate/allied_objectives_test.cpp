// Allied objectives and strategic resource access.

#include "gamestate/allied_objectives.h"
#include "gamestate/strategic_resource_access.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/strategic_resource.h"
#include "map/map_province.h"
#include "source/gamestate/records_fixture.h"
#include "source/map/map_core_fixture.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

using namespace records_test;

namespace
{
// Tests two parts of the game state. Allied objectives are kept in two tables, by setter and by
// receiver, and the tests flatten both into the same triples to show that adding, removing and
// clearing keep them in step. Strategic resource access lists the provinces by resource, then
// raises countries' levels through a world interface, which small fakes implement here. Provinces
// must be listed by a rebuild before levels are updated or local provinces are listed.
constexpr int PROVINCES = 100;

class AlliedObjectivesTest : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // Five countries make 0 to 4 the valid indexes, which is why 5 is refused further down.
        m_Objectives.Reset(5);
    }

    // Every mark of the set table as (province, setter, ally), and the same
    // from the received table: both describe one set.
    std::vector<std::tuple<int, int, int>> Marks(bool received) const
    {
        std::vector<std::tuple<int, int, int>> marks;
        // The outer country is the setter in one table and the receiver in the other, so the two
        // are swapped for the received table. Sorting then removes the difference in walking
        // order.
        for (int country = 0; country < m_Objectives.GetCountryCount(); ++country)
        {
            const CAlliedObjectiveList& list = received ? m_Objectives.GetAlliedObjectivesReceived(country)
                                                        : m_Objectives.GetAlliedObjectivesSet(country);
            for (const SAlliedObjective& objective : list)
                for (const int other : objective.m_Countries)
                    marks.emplace_back(objective.m_Province, received ? other : country, received ? country : other);
        }
        std::sort(marks.begin(), marks.end());
        return marks;
    }

    bool ReadList(const std::string& values)
    {
        auto reader = script_test::MakeTextReader("allied_objectives = { " + values + " }");
        // The reader must stand on the member before the list's values are read.
        reader->NextMember();
        return m_Objectives.Read(*reader, PROVINCES);
    }

    CAlliedObjectives m_Objectives;
};

using SMark = std::tuple<int, int, int>;
} // namespace

TEST_F(AlliedObjectivesTest, MarksAreMadeOnceAndGoFromBothTables)
{
    m_Objectives.AddAlliedObjective(10, 1, 2);
    m_Objectives.AddAlliedObjective(10, 1, 2);
    m_Objectives.AddAlliedObjective(10, 1, 3);
    m_Objectives.AddAlliedObjective(11, 4, 2);
    EXPECT_EQ(Marks(false), (std::vector<SMark>{{10, 1, 2}, {10, 1, 3}, {11, 4, 2}}));
    EXPECT_EQ(Marks(true), Marks(false));
    // One entry per province holds the allies in a list, so two marks on province 10 make one
    // entry.
    ASSERT_EQ(m_Objectives.GetAlliedObjectivesSet(1).size(), 1u);
    EXPECT_EQ(m_Objectives.GetAlliedObjectivesSet(1)[0].m_Countries, (std::vector<int>{2, 3}));

    m_Objectives.RemoveAlliedObjective(10, 1, 2);
    m_Objectives.RemoveAlliedObjective(10, 1, 3);
    // Taking the last ally away removes the entry too; no entry with an empty list stays behind.
    EXPECT_TRUE(m_Objectives.GetAlliedObjectivesSet(1).empty());
    EXPECT_TRUE(m_Objectives.GetAlliedObjectivesReceived(3).empty());
    EXPECT_EQ(Marks(true), (std::vector<SMark>{{11, 4, 2}}));

    // Both ends of the index range are checked when adding, and asking for the list of a country
    // outside it gives an empty one.
    EXPECT_FALSE(m_Objectives.AddAlliedObjective(10, 5, 1));
    EXPECT_FALSE(m_Objectives.AddAlliedObjective(10, 1, -1));
    EXPECT_TRUE(m_Objectives.GetAlliedObjectivesSet(7).empty());
}

TEST_F(AlliedObjectivesTest, ACountryLeavingItsFactionTakesEveryMarkItSetOrReceived)
{
    m_Objectives.AddAlliedObjective(10, 1, 2);
    m_Objectives.AddAlliedObjective(10, 3, 2);
    m_Objectives.AddAlliedObjective(11, 2, 1);
    m_Objectives.AddAlliedObjective(12, 3, 1);
    m_Objectives.AddAlliedObjective(12, 3, 4);
    // Country 1 set the mark on 10 and received those on 11 and 12, so these are the provinces
    // touched. Marks between other countries on the same provinces stay: 3 to 2 on 10, and 3 to 4
    // on 12.
    EXPECT_EQ(m_Objectives.ClearAlliedObjectivesOf(1), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(Marks(false), (std::vector<SMark>{{10, 3, 2}, {12, 3, 4}}));
    EXPECT_EQ(Marks(true), Marks(false));
}

TEST_F(AlliedObjectivesTest, SavedTriplesRoundTripAndUntrustedOnesAddNothing)
{
    m_Objectives.AddAlliedObjective(10, 1, 2);
    m_Objectives.AddAlliedObjective(10, 1, 3);
    m_Objectives.AddAlliedObjective(11, 4, 2);
    // A triple is written as province, receiver, setter, unlike the province, setter, ally order
    // of the call: the mark (10, 1, 2) becomes 10 2 1.
    EXPECT_EQ(Write(TEXT, [this](CWriter& writer) { m_Objectives.Write(writer); }),
              "allied_objectives=\n{\n10 2 1 10 3 1 11 2 4 }\n");
    ExpectRoundTrip([this](CWriter& writer) { m_Objectives.Write(writer); },
                    [](CReader& reader, CWriter& writer) {
                        CAlliedObjectives copy;
                        copy.Reset(5);
                        reader.NextMember();
                        EXPECT_TRUE(copy.Read(reader, PROVINCES));
                        copy.Write(writer);
                    });

    m_Objectives.Reset(5);
    // An empty set leaves out the whole block, not just its values.
    EXPECT_EQ(Write(TEXT, [this](CWriter& writer) { m_Objectives.Write(writer); }), "");
    EXPECT_TRUE(ReadList("10 2 1"));
    EXPECT_EQ(Marks(false), (std::vector<SMark>{{10, 1, 2}}));

    // The faults are an incomplete triple, provinces 0 and 100, and countries 5 and -1. The good
    // triple 20 2 1 in front shows that reading is all or nothing: if triples were added as they
    // came, province 20 would appear. Earlier marks stay.
    for (const char* values : {"20 2 1 11 2", "20 2 1 0 2 1", "20 2 1 100 2 1", "20 2 1 21 5 1", "20 2 1 21 2 -1"})
    {
        m_Log.clear();
        EXPECT_FALSE(ReadList(values)) << values;
        EXPECT_EQ(Marks(false), (std::vector<SMark>{{10, 1, 2}})) << values;
        EXPECT_EQ(ErrorLines().size(), 1u) << values;
    }
}

namespace
{
// Countries that own provinces when listed, may use the resources of a
// controller when the pair is listed, and keep their levels here.
class CFakeResourceWorld : public CResourceAccessWorld
{
public:
    int GetCountryCount() const override { return 4; }
    // Country 3 controls a province in the test below but owns none, which keeps its level at 0.
    bool OwnsProvinces(int country) const override { return country == 1 || country == 2; }
    // The right runs one way: 2 may use what 1 controls, but 1 gains nothing from 2.
    bool CanUseStrategicResourcesOf(int country, int controller) const override
    {
        return country == controller || (country == 2 && controller == 1);
    }
    SProvinceFigures GetFigures(const CProvince& province) const override
    {
        // A province without an entry makes at() throw, so figures asked for unexpectedly fail the
        // test.
        return m_Figures.at(province.GetProvinceID());
    }
    std::int64_t GetAccessLevel(int country, int resource) const override
    {
        const auto it = m_Levels.find({country, resource});
        return it == m_Levels.end() ? 0 : it->second;
    }
    void SetAccessLevel(int country, int resource, std::int64_t level) override { m_Levels[{country, resource}] = level; }

    std::map<int, SProvinceFigures> m_Figures;
    std::map<std::pair<int, int>, std::int64_t> m_Levels;
};

// Raw values count thousandths, so a local value of 500 adds 0.5 to the factor of 1. Mind the
// order: efficiency comes before the two modifiers.
CResourceAccessWorld::SProvinceFigures Figures(int infrastructure, int weight, int efficiency = 0, int local = 0,
                                               int global = 0)
{
    CResourceAccessWorld::SProvinceFigures figures;
    figures.m_Infrastructure = CFixedPoint::FromRaw(infrastructure);
    figures.m_LocalInfrastructure = CFixedPoint::FromRaw(local);
    figures.m_GlobalInfrastructure = CFixedPoint::FromRaw(global);
    figures.m_Efficiency = CFixedPoint::FromRaw(efficiency);
    figures.m_Weight = weight;
    return figures;
}

// The null resource holds index 0, oil 1 and rubber 2; the tests use these numbers directly as
// resource indexes. Both fixtures clear the instance in TearDown, so the next test starts with
// none.
void InstallResources()
{
    auto database = std::make_unique<CStrategicResourceDataBase>();
    database->Add(&CNullStrategicResource::GetInstance());
    database->Add(new CStrategicResource("oil", 1, TOKEN_none));
    database->Add(new CStrategicResource("rubber", 2, TOKEN_none));
    CStrategicResourceDataBase::SetInstance(std::move(database));
}

class ResourceAccessTest : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        InstallResources();
    }
    void TearDown() override
    {
        CStrategicResourceDataBase::SetInstance(nullptr);
        RecordsTest::TearDown();
    }
};

// A map of two land provinces, 1 and 2, above the sea zone 3.
class ResourceMapTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        InstallResources();
        SHandMap hand = SHandMap::FromRows({"1122", "1122", "333."}, 5);
        hand.m_Sea = {3};
        WriteMap(hand);
        // A fatal failure here keeps the test body from running without a map.
        ASSERT_TRUE(Load().IsLoaded());
    }
    void TearDown() override
    {
        CStrategicResourceDataBase::SetInstance(nullptr);
        MapCoreTest::TearDown();
    }
};
} // namespace

TEST_F(ResourceMapTest, TheLandListLeavesOutResourcesAtSea)
{
    const CMap& map = *CMap::GetInstance();
    CStrategicResourceDataBase& resources = CStrategicResourceDataBase::GetInstance();
    map.GetProvince(3)->SetStrategicResource(*resources.FindByName("oil"));
    map.GetProvince(2)->SetStrategicResource(*resources.FindByName("oil"));
    map.GetProvince(1)->SetStrategicResource(*resources.FindByName("rubber"));
    const std::vector<CProvince*> provinces(map.GetProvinces().begin(), map.GetProvinces().end());
    const std::vector<CProvince*> land{map.GetProvince(1), map.GetProvince(2)};

    CStrategicResourceAccess access;
    access.Reset();
    access.RebuildStrategicResourceProvinces(provinces);
    // The list of all resources keeps the sea zone; the land list is the same one without it.
    EXPECT_EQ(access.GetResourceProvincesById(), (std::vector<CProvince*>{land[0], land[1], map.GetProvince(3)}));
    EXPECT_EQ(access.GetLandResourceProvincesById(), land);
    // The marks by id answer for the land list alone.
    const auto marked = [&access] {
        std::vector<int> ids;
        // The range goes past both ends of the map's ids, 1 to 3, so ids that name no province
        // must answer false as well.
        for (int id = -1; id <= 5; ++id)
            if (access.IsLandResourceProvince(id))
                ids.push_back(id);
        return ids;
    };
    EXPECT_EQ(marked(), (std::vector<int>{1, 2}));
    // A rebuild lists afresh; a reset empties the list.
    access.RebuildStrategicResourceProvinces({map.GetProvince(2), map.GetProvince(3)});
    EXPECT_EQ(access.GetLandResourceProvincesById(), (std::vector<CProvince*>{land[1]}));
    EXPECT_EQ(marked(), (std::vector<int>{2}));
    access.Reset();
    EXPECT_TRUE(access.GetLandResourceProvincesById().empty());
    EXPECT_TRUE(marked().empty());
}

TEST_F(ResourceAccessTest, ProvinceAmounts)
{
    // With a weight, infrastructure times its modifiers is held between 10 and 1000, then
    // multiplied by 1000 / weight, and efficiency is added. The third case gives 10 + 40 = 50. The
    // limit of 1000 comes before the weight: 800 at weight 500 may reach 1600, and the huge
    // figures at weight 1 give 1000 x 1000. The last case, 800 - 900, stops at 0.
    const struct
    {
        CResourceAccessWorld::SProvinceFigures figures;
        std::int64_t amount;
    } cases[] = {
        {Figures(800, 0, 300), 299},             // no weight: efficiency - 1
        {Figures(800, 0, 0), 0},                 // ... but never below 0
        {Figures(5, 1000, 40), 50},              // infrastructure at least 10
        {Figures(800, 500), 1600},               // 800 x 1000 / 500
        {Figures(800, 1000, 0, 500, 300), 1000}, // 800 x 1.8 = 1440, at most 1000
        {Figures(800, 1000, 0, -500), 400},      // 800 x 0.5
        {Figures(2000000000, 1, 0, 2000000000, 2000000000), 1000000},  // no overflow
        {Figures(800, 1000, -900), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStrategicResourceAccess::GetProvinceAmount(c.figures), c.amount)
            << c.figures.m_Infrastructure.GetRaw() << " " << c.figures.m_Weight;
}

TEST_F(ResourceAccessTest, LevelsRiseForCountriesThatOwnProvincesAndMayUseTheResource)
{
    CStrategicResource& oil = *CStrategicResourceDataBase::GetInstance().FindByName("oil");
    CStrategicResource& rubber = *CStrategicResourceDataBase::GetInstance().FindByName("rubber");
    std::vector<std::unique_ptr<CProvince>> owned;
    // The empty slot at 0 makes an index equal to its province id, and the rebuild must step over
    // it.
    std::vector<CProvince*> provinces{nullptr};
    // Province 4 gets no resource and must appear in none of the lists.
    for (int id = 1; id <= 4; ++id)
    {
        owned.push_back(std::make_unique<CProvince>(id));
        provinces.push_back(owned.back().get());
    }
    provinces[1]->SetStrategicResource(oil);
    provinces[1]->ChangeController(CCountryTag("GER", 1));
    provinces[2]->SetStrategicResource(rubber);
    provinces[2]->ChangeController(CCountryTag("ENG", 2));
    provinces[3]->SetStrategicResource(oil);
    provinces[3]->ChangeController(CCountryTag("SOV", 3));

    CStrategicResourceAccess access;
    access.Reset();
    access.RebuildStrategicResourceProvinces(provinces);
    EXPECT_TRUE(access.GetResourceProvinces(0).empty());
    EXPECT_EQ(access.GetResourceProvinces(1), (std::vector<CProvince*>{provinces[1], provinces[3]}));
    EXPECT_EQ(access.GetResourceProvinces(2), (std::vector<CProvince*>{provinces[2]}));
    // The lists of all resources together, in id order.
    EXPECT_EQ(access.GetResourceProvincesById(), (std::vector<CProvince*>{provinces[1], provinces[2], provinces[3]}));
    // Provinces of no map have no template: none of them is land.
    EXPECT_TRUE(access.GetLandResourceProvincesById().empty());

    CFakeResourceWorld world;
    // At weight 1000 and no efficiency, a province gives exactly its infrastructure.
    world.m_Figures = {{1, Figures(600, 1000)}, {2, Figures(900, 1000)}, {3, Figures(1000, 1000)}};
    world.m_Levels[{1, 2}] = 950;
    // Country 2 is the local one. It takes oil from province 1 at 600, not from province 3 at
    // 1000, whose controller does not share with it. Levels only rise here: the 950 set beforehand
    // stands. The local list holds both provinces that country 2 may use.
    access.UpdateStrategicResourceAccess(world, 2);
    EXPECT_EQ(world.GetAccessLevel(1, 1), 600);
    EXPECT_EQ(world.GetAccessLevel(2, 1), 600);   // draws on its partner's oil
    EXPECT_EQ(world.GetAccessLevel(2, 2), 900);
    EXPECT_EQ(world.GetAccessLevel(1, 2), 950);   // higher already
    EXPECT_EQ(world.GetAccessLevel(3, 1), 0);     // owns no province
    EXPECT_EQ(access.GetLocalResourceProvinces(), (std::vector<CProvince*>{provinces[1], provinces[2]}));

    // Listing alone, as a taken-up game does: the local provinces again, and
    // a level below what the provinces give stays.
    world.m_Levels[{2, 1}] = 10;
    const std::map<std::pair<int, int>, std::int64_t> levels = world.m_Levels;
    access.ListLocalResourceProvinces(world, 1);
    EXPECT_EQ(world.m_Levels, levels);
    EXPECT_EQ(access.GetLocalResourceProvinces(), (std::vector<CProvince*>{provinces[1]}));
}

namespace
{
// Forty countries that hold land, each drawing on the provinces of the
// countries of its own parity; levels kept per country, so that the
// countries may be raised at once.
class CParityResourceWorld : public CResourceAccessWorld
{
public:
    // Index 0 counts as a country here but holds no land, which leaves forty.
    static constexpr int COUNTRIES = 41;
    static constexpr int RESOURCES = 3;

    int GetCountryCount() const override { return COUNTRIES; }
    bool OwnsProvinces(int country) const override { return country > 0; }
    bool CanUseStrategicResourcesOf(int country, int controller) const override
    {
        return controller > 0 && country % 2 == controller % 2;
    }
    SProvinceFigures GetFigures(const CProvince& province) const override
    {
        // Ids 1 to 60 give 10 to 600, inside the limits, so no two provinces give the same amount.
        return Figures(10 * province.GetProvinceID(), 1000);
    }
    std::int64_t GetAccessLevel(int country, int resource) const override { return m_Levels[country][resource]; }
    void SetAccessLevel(int country, int resource, std::int64_t level) override { m_Levels[country][resource] = level; }

    // The cells exist from the start, so writing one country's level does not disturb another's,
    // as inserting into a shared map could.
    std::array<std::array<std::int64_t, RESOURCES>, COUNTRIES> m_Levels{};
};
} // namespace

TEST_F(ResourceAccessTest, ManyCountriesEachRiseByTheProvincesTheyMayUse)
{
    CStrategicResource& oil = *CStrategicResourceDataBase::GetInstance().FindByName("oil");
    CStrategicResource& rubber = *CStrategicResourceDataBase::GetInstance().FindByName("rubber");
    constexpr int COUNT = 60;
    std::vector<std::unique_ptr<CProvince>> owned;
    std::vector<CProvince*> provinces{nullptr};
    for (int id = 1; id <= COUNT; ++id)
    {
        owned.push_back(std::make_unique<CProvince>(id));
        CProvince& province = *owned.back();
        // Controllers run as id % 40 + 1, so an even id has an odd controller and the reverse. Oil
        // therefore goes to odd countries, whose best is province 58 with 580, and rubber to even
        // ones, with 590 from province 59. Province 60 would give 600, but no one may use it.
        province.SetStrategicResource(id % 2 == 0 ? oil : rubber);
        // Province 60 is held by no one.
        if (id < COUNT)
            province.ChangeController(CCountryTag("C" + std::to_string(id % 40 + 1), id % 40 + 1));
        provinces.push_back(&province);
    }
    CStrategicResourceAccess access;
    access.Reset();
    access.RebuildStrategicResourceProvinces(provinces);

    CParityResourceWorld world;
    // Odd countries can draw on no rubber, so this level must come through the update unchanged.
    world.m_Levels[5][2] = 575;
    constexpr int LOCAL = 8;
    access.UpdateStrategicResourceAccess(world, LOCAL);
    for (int country = 1; country < CParityResourceWorld::COUNTRIES; ++country)
        for (int resource = 1; resource < CParityResourceWorld::RESOURCES; ++resource)
        {
            // Each province gives 10 x its id; the best one of the country's parity counts.
            std::int64_t best = country == 5 && resource == 2 ? 575 : 0;
            // The expected level is found by trying all held provinces, without using the lists
            // under test.
            for (int id = 1; id < COUNT; ++id)
                if ((id % 2 == 0) == (resource == oil.GetIndex()) && (id % 40 + 1) % 2 == country % 2)
                    best = std::max<std::int64_t>(best, 10 * id);
            EXPECT_EQ(world.GetAccessLevel(country, resource), best) << country << " " << resource;
        }
    // The local country's provinces: resource by resource, each in id order.
    std::vector<CProvince*> local;
    // Country 8 is even, so the oil round adds nothing and the list is the thirty rubber provinces
    // 1, 3, 5 up to 59.
    for (int resource = 1; resource < CParityResourceWorld::RESOURCES; ++resource)
        for (int id = 1; id < COUNT; ++id)
            if ((id % 2 == 0) == (resource == oil.GetIndex()) && (id % 40 + 1) % 2 == LOCAL % 2)
                local.push_back(provinces[static_cast<std::size_t>(id)]);
    EXPECT_EQ(access.GetLocalResourceProvinces(), local);
}
