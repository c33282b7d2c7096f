/*
 * Effects that act on several targets are run against a small hand-drawn map and a table of
 * countries, and the tests check which targets are reached, in what order and with which random
 * draw. The fixture puts a recording leaf under an effect; when the effect runs, the leaf notes
 * the scope it was given in m_Runs. Ownership has two sources: the neighbour effects look at the
 * loaded map, while the owned, controlled and country effects ask CTestWorld through the scope
 * world. The leaf adds to m_Runs, so a test clears it between runs.
 */
#include "script/multiple_target_effects.h"

#include "effect_test_support.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "script/random_effects.h"
#include "script/scope_world.h"
#include "source/map/map_core_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace effect_test;

namespace
{
// Owned and controlled provinces, neighbours and the country table as the
// test sets them.
class CTestWorld : public CScopeWorld
{
public:
    bool ForEachNeighbour(const CCountryTag& country, const CCountryVisit& visit) const override
    {
        return Visit(m_Neighbours, country, visit);
    }
    bool ForEachOwnedProvince(const CCountryTag& country, const CProvinceVisit& visit) const override
    {
        return Visit(m_Owned, country, visit);
    }
    bool ForEachControlledProvince(const CCountryTag& country, const CProvinceVisit& visit) const override
    {
        return Visit(m_Controlled, country, visit);
    }
    int GetCountryCount() const override { return static_cast<int>(m_Countries.size()); }
    CCountryTag GetCountryAt(int position) const override { return m_Countries[static_cast<std::size_t>(position)]; }

    std::map<int, std::vector<CCountryTag>> m_Neighbours;
    std::map<int, std::vector<int>> m_Owned;
    std::map<int, std::vector<int>> m_Controlled;
    std::vector<CCountryTag> m_Countries;

private:
    // A visitor ends the walk by returning true, and that result is passed on. A country without
    // an entry gives false, the same as a walk that reached its end.
    template <typename T, typename TVisit>
    static bool Visit(const std::map<int, std::vector<T>>& table, const CCountryTag& country, const TVisit& visit)
    {
        const auto found = table.find(country.GetIndex());
        if (found == table.end())
            return false;
        for (const T& member : found->second)
        {
            if (visit(member))
                return true;
        }
        return false;
    }
};

// A map of 20 by 12: single-pixel provinces 1 (2, 1), 2 (18, 1) across the
// seam from 1, 3 (8, 9) and 4 (9, 9); province 5 of 3 by 3 with the owned
// neighbours 6 to 9, the unowned land 11 and the sea 12.
const std::vector<std::string> ROWS = {
    "....................", "..1...............2.", "....................", "....66b.............",
    "...75558............", "...75558............", "...75558............", "....99c.............",
    "....................", "........34..........", "....................", "....................",
};

class MultipleTargetEffectTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        // The 13 takes in the ids 0 to 12; in the rows b is province 11 and c is province 12.
        SHandMap map = SHandMap::FromRows(ROWS, 13);
        map.m_Sea = {12};
        map.m_Regions = "test_region = { 1 3 }\nempty_region = { }\n";
        WriteMap(map);
        // Regions take their names when the map loads.
        CTextDatabase::SetInstance(CTextDatabase::Build(
            BuildLocalisationTable({{"test_region", "Testland"}, {"empty_region", "Empty"}}), 1));
        CMap& loaded = Load();
        ASSERT_TRUE(loaded.IsLoaded());
        CCountryTag::SetCountryLookup(&m_Countries);
        // On the map GER owns province 4 too, while m_World lists it under ENG. The difference
        // shows which source an effect reads: the owned effect must find 1, 2 and 3 and not the
        // map's nine provinces.
        for (int province : {1, 2, 3, 4, 5, 6, 7, 8, 9})
            loaded.GetProvince(province)->ChangeOwner(m_Germany);
        m_World.m_Countries = {CCountryTag(), m_Germany, m_England, m_Soviet};
        m_World.m_Owned[1] = {1, 2, 3};
        m_World.m_Owned[2] = {4};
        m_World.m_Controlled[1] = {1, 2, 3, 4};
        // GER is listed among its own neighbours so that the effect has to leave it out itself.
        m_World.m_Neighbours[1] = {m_England, m_Germany, m_Soviet};
        SetScopeWorld(&m_World);
        m_Scope.SetCountry(m_Germany);
    }
    void TearDown() override
    {
        // The world and the lookup are members of this fixture, so the global pointers to them are
        // cleared before they go.
        SetScopeWorld(nullptr);
        CCountryTag::SetCountryLookup(nullptr);
        MapCoreTest::TearDown();
    }

    static std::unique_ptr<CEffect> ReadRoot(const std::string& text)
    {
        auto root = std::make_unique<CEffect>();
        root->Read(*script_test::MakeTextReader(text));
        return root;
    }
    // The effect with one recording leaf.
    template <typename T>
    T& Recording(std::unique_ptr<T> effect, bool draws = false)
    {
        // The former effect is destroyed here, so a reference returned by an earlier call must not
        // be used after this.
        m_Effect = std::move(effect);
        Add(*m_Effect, std::make_unique<CNamedLeaf>(TOKEN_money, "a", "\n", &m_Runs, draws));
        return static_cast<T&>(*m_Effect);
    }
    std::vector<int> RunProvinces()
    {
        std::vector<int> provinces;
        for (const SRun& run : m_Runs)
            provinces.push_back(run.m_Province);
        return provinces;
    }
    // The order is that of the map's own neighbour list, since the random effect picks by position
    // in it and the tests index this result in the same way.
    std::vector<int> OwnedNeighboursOf5() const
    {
        std::vector<int> owned;
        for (int neighbour : Neighbours(*m_Map, 5))
        {
            if (m_Map->GetProvince(neighbour)->GetOwner().IsValid())
                owned.push_back(neighbour);
        }
        return owned;
    }

    CNamedCountries m_Countries;
    CTestWorld m_World;
    const CCountryTag m_Germany{"GER", 1};
    const CCountryTag m_England{"ENG", 2};
    const CCountryTag m_Soviet{"SOV", 3};
    CEventScope m_Scope{11, nullptr};
    std::unique_ptr<CEffect> m_Effect;
    std::vector<SRun> m_Runs;
};
} // namespace

TEST_F(MultipleTargetEffectTest, OwnedProvincesShareTheDrawCountriesDrawAfresh)
{
    // Each owned province starts from the given scope's random state.
    Recording(std::make_unique<CAnyOwnedEffect>(), true).Execute(m_Scope, 2);
    ASSERT_EQ(RunProvinces(), (std::vector<int>{1, 2, 3}));
    // Drawing moves the copy's state on even though it is const, so the draw is taken once and
    // kept for comparison with the three runs.
    const CEventScope copy(m_Scope);
    const std::int32_t first = copy.GetSeededRandom();
    for (const SRun& run : m_Runs)
    {
        EXPECT_EQ(run.m_Draw, first);
        EXPECT_EQ(run.m_Option, 2);
    }
    EXPECT_EQ(m_Scope.GetRandomStateValue(), 11u);

    // A "random" child acts for every owned province or for none.
    for (std::int32_t seed = 0; seed < 20; ++seed)
    {
        // The three provinces see the same draw, so a chance of 50 falls the same way for each: 0
        // runs or 3, never 1 or 2.
        std::vector<SRun> runs;
        CAnyOwnedEffect owned;
        CRandomEffect& chance = Add(owned, std::make_unique<CRandomEffect>());
        chance.ReadValue(CToken("50", TOKEN_NUMBER));
        Add(chance, std::make_unique<CNamedLeaf>(TOKEN_money, "a", "\n", &runs));
        CEventScope scope(seed, nullptr);
        scope.SetCountry(m_Germany);
        owned.Execute(scope, 0);
        EXPECT_TRUE(runs.empty() || runs.size() == 3u) << seed;
    }

    // Every country but the scope's own, the null country included, draws
    // on from one copy of the scope.
    m_Runs.clear();
    Recording(std::make_unique<CAnyCountryEffect>(), true).Execute(m_Scope, 0);
    ASSERT_EQ(m_Runs.size(), 3u);
    const CEventScope walk(m_Scope);
    const char* countries[] = {"---", "ENG", "SOV"};
    for (std::size_t i = 0; i < m_Runs.size(); ++i)
    {
        EXPECT_EQ(m_Runs[i].m_Country, countries[i]);
        // Here the draws go on: each country takes the next number of one walk, unlike the
        // provinces above, which share the first.
        EXPECT_EQ(m_Runs[i].m_Draw, walk.GetSeededRandom());
    }
    EXPECT_EQ(m_Scope.GetRandomStateValue(), 11u);
    EXPECT_EQ(m_Effect->GetListDescription(m_Scope, 0, "", 0),
              "(): \nGain a\n(England): \nGain a\n(Soviet): \nGain a\n");

    m_Runs.clear();
    Recording(std::make_unique<CAnyNeighborCountryEffect>()).Execute(m_Scope, 0);
    ASSERT_EQ(m_Runs.size(), 2u);
    EXPECT_EQ(m_Runs[0].m_Country, "ENG");
    EXPECT_EQ(m_Runs[1].m_Country, "SOV");

    m_Runs.clear();
    Recording(std::make_unique<CAnyControlledEffect>()).Execute(m_Scope, 0);
    // Province 4 is controlled by GER but listed as owned by ENG, which tells this effect from the
    // owned one.
    EXPECT_EQ(RunProvinces(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MultipleTargetEffectTest, NearbyProvinces)
{
    // The prefix sets the base: 0x20 is 2 times 16, so 32, and the leading zero makes 010 octal,
    // so 8.
    const auto root = ReadRoot("any_nearby_province = { distance = 0x20 } any_nearby_province = { distance = 010 }");
    EXPECT_EQ(dynamic_cast<const CAnyNearbyProvinceEffect&>(*root->GetChildren()[0]).GetDistance(), 32);
    EXPECT_EQ(dynamic_cast<const CAnyNearbyProvinceEffect&>(*root->GetChildren()[1]).GetDistance(), 8);

    // (6, 8) is at 40, (7, 8) beyond; 2 is 4 away across the seam.
    const auto near = ReadRoot("any_nearby_province = { distance = 40 }");
    CEffect& at40 = *near->GetChildren()[0];
    Add(at40, std::make_unique<CNamedLeaf>(TOKEN_money, "a", "\n", &m_Runs));
    m_Scope.SetProvince(1);
    at40.Execute(m_Scope, 0);
    // Province 3 is 6 columns and 8 rows from province 1, a straight line of 10 pixels, which
    // counts as 40 and is still within the limit. Province 4, at 7 and 8, is about 10.6 pixels
    // away. Province 2 is 16 columns off one way and 20 - 16 = 4 the other.
    EXPECT_EQ(RunProvinces(), (std::vector<int>{1, 2, 3}));

    // Without a distance only the province itself; none without a
    // controller or a province.
    const struct { int province; std::vector<int> targets; } cases[] = {{1, {1}}, {11, {}}, {0, {}}};
    for (const auto& c : cases)
    {
        m_Runs.clear();
        m_Scope.SetProvince(c.province);
        Recording(std::make_unique<CAnyNearbyProvinceEffect>()).Execute(m_Scope, 0);
        EXPECT_EQ(RunProvinces(), c.targets) << c.province;
    }
}

TEST_F(MultipleTargetEffectTest, NeighbourProvinces)
{
    const std::vector<int> owned = OwnedNeighboursOf5();
    ASSERT_EQ(owned.size(), 4u);
    m_Scope.SetProvince(5);
    Recording(std::make_unique<CAnyNeighborProvinceEffect>()).Execute(m_Scope, 0);
    EXPECT_EQ(RunProvinces(), owned);

    // One owned neighbour drawn: the draw mod 4, the state two steps on.
    for (std::int32_t seed = 0; seed < 8; ++seed)
    {
        m_Runs.clear();
        CEventScope scope(seed, nullptr);
        scope.SetProvince(5);
        // The copy is taken before Execute, so it starts from the same state; one draw on it must
        // then leave both scopes equal. A draw of 10, for instance, gives 10 % 4 = 2 and so the
        // third owned neighbour.
        const CEventScope expected(scope);
        const std::int32_t draw = expected.GetSeededRandom();
        Recording(std::make_unique<CRandomNeighborProvinceEffect>()).Execute(scope, 0);
        EXPECT_EQ(RunProvinces(), std::vector<int>{owned[static_cast<std::size_t>(draw) % 4]}) << seed;
        EXPECT_EQ(scope.GetRandomStateValue(), expected.GetRandomStateValue());
    }

    m_Runs.clear();
    Recording(std::make_unique<CRandomEmptyNeighborProvinceEffect>()).Execute(m_Scope, 0);
    // Province 12 has no owner either, but it is sea, so 11 is the one candidate.
    EXPECT_EQ(RunProvinces(), std::vector<int>{11});

    // No neighbour, no province: no draw.
    for (int province : {1, 0})
    {
        m_Runs.clear();
        CEventScope scope(5, nullptr);
        scope.SetProvince(province);
        Recording(std::make_unique<CRandomNeighborProvinceEffect>()).Execute(scope, 0);
        EXPECT_TRUE(m_Runs.empty());
        // With no candidate the state stays at 5. A draw made in vain would shift the results of
        // effects that draw from this scope later.
        EXPECT_EQ(scope.GetRandomStateValue(), 5u);
        EXPECT_EQ(m_Effect->GetListDescription(scope, 0, "", 0), "");
    }
}

TEST_F(MultipleTargetEffectTest, RandomCountriesAndProvinces)
{
    // Only countries with provinces, never the scope's own.
    for (std::int32_t seed = 0; seed < 6; ++seed)
    {
        m_Runs.clear();
        CEventScope scope(seed, nullptr);
        scope.SetCountry(m_Germany);
        Recording(std::make_unique<CRandomCountryEffect>()).Execute(scope, 0);
        // SOV and the null country own nothing and GER is the scope's own, which leaves ENG
        // whatever the seed.
        ASSERT_EQ(m_Runs.size(), 1u);
        EXPECT_EQ(m_Runs[0].m_Country, "ENG");

        m_Runs.clear();
        CEventScope owner(seed, nullptr);
        owner.SetCountry(m_Germany);
        const CEventScope expected(owner);
        const std::int32_t draw = expected.GetSeededRandom();
        Recording(std::make_unique<CRandomOwnedEffect>()).Execute(owner, 0);
        // The cast to unsigned keeps the remainder from turning negative. A draw of 7 gives 7 % 3
        // = 1 and so province 2, as the owned provinces are 1, 2 and 3.
        EXPECT_EQ(RunProvinces(), std::vector<int>{1 + static_cast<int>(static_cast<std::uint32_t>(draw) % 3)});
    }

    // The limit decides the candidates; nothing passes, nothing is drawn.
    const auto root = ReadRoot("random_owned = { limit = { or = { } } money = 1 }");
    const auto& limited = dynamic_cast<const CRandomOwnedEffect&>(*root->GetChildren()[0]);
    // The limit is kept apart from the children, so money is the one child. An "or" without
    // conditions is false, so no province passes.
    EXPECT_EQ(limited.GetChildren().size(), 1u);
    EXPECT_TRUE(limited.CollectCandidates(m_Scope).empty());
}

TEST_F(MultipleTargetEffectTest, Regions)
{
    const auto root = ReadRoot("test_region = { } empty_region = { }");
    ASSERT_EQ(root->GetChildren().size(), 2u);
    CEffect& region = *root->GetChildren()[0];
    ASSERT_NE(dynamic_cast<CRegionScopeEffect*>(&region), nullptr);
    Add(region, std::make_unique<CNamedLeaf>(TOKEN_money, "a", "\n", &m_Runs));
    region.Execute(m_Scope, 0);
    EXPECT_EQ(RunProvinces(), (std::vector<int>{1, 3}));

    // One line goes on the heading's line; more lines start below it.
    EXPECT_EQ(region.GetListDescription(m_Scope, 0, "", 0), "Testland:       Gain a\n");
    Add(region, std::make_unique<CNamedLeaf>(TOKEN_capital, "b"));
    EXPECT_EQ(region.GetListDescription(m_Scope, 0, "", 0), "Testland: \n      Gain a\n      Gain b\n");
    // Without children the text is the heading alone, with no line break after it.
    EXPECT_EQ(root->GetChildren()[1]->GetListDescription(m_Scope, 0, "", 0), "Empty: ");
}
