// Scope-changing conditions over a world whose countries have fixed allies,
// neighbours and owned provinces, and the draw among allies.

#include "script/scope_trigger.h"

#include "map/region.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "script/scope_world.h"
#include "source/rules/country_lookup_fixture.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace script_test;

namespace
{
// Every set is given by the test, by country letters.
class CFixedWorld : public CScopeWorld
{
public:
    bool ForEachAlly(const CCountryTag& country, const CCountryVisit& visit) const override
    {
        return Walk(m_Allies, country, visit);
    }
    bool ForEachNeighbour(const CCountryTag& country, const CCountryVisit& visit) const override
    {
        return Walk(m_Neighbours, country, visit);
    }
    bool ForEachOwnedProvince(const CCountryTag& country, const CProvinceVisit& visit) const override
    {
        const auto found = m_Owned.find(country.ToString());
        if (found == m_Owned.end())
            return false;
        for (int province : found->second)
        {
            if (visit(province))
                return true;
        }
        return false;
    }

    std::map<std::string, std::vector<std::string>> m_Allies;
    std::map<std::string, std::vector<std::string>> m_Neighbours;
    std::map<std::string, std::vector<int>> m_Owned;

private:
    static bool Walk(const std::map<std::string, std::vector<std::string>>& sets, const CCountryTag& country,
                     const CCountryVisit& visit)
    {
        const auto found = sets.find(country.ToString());
        if (found == sets.end())
            return false;
        for (const std::string& member : found->second)
        {
            if (visit(CCountryTag::FromText(member)))
                return true;
        }
        return false;
    }
};

// Holds in the provinces and countries given; records every scope it is
// tested in as "country/province".
class CScopeLeaf : public CTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override
    {
        m_Seen.push_back(scope.GetCountry().ToString() + "/" + std::to_string(scope.GetProvince()));
        return m_Province == scope.GetProvince() || (m_Country.IsValid() && m_Country == scope.GetCountry());
    }
    std::string GetDescription(const CEventScope&, bool, int) const override { return "Alpha\n"; }

    int m_Province = -1;
    CCountryTag m_Country;
    mutable std::vector<std::string> m_Seen;
};

class ScopeTriggerTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        SetScopeWorld(&m_World);
        CTextDatabase::SetInstance(CTextDatabase::Build(
            BuildLocalisationTable({{"TRIGGER_ALLY", "An ally"}, {"ANY_PROVINCE_STARTS", "Any owned province"}}),
            CTextFormat::LANGUAGE_ENGLISH));
        m_Root.SetCountry(CCountryTag::FromText("GER"));
        m_Root.SetProvince(12);
        m_World.m_Owned["GER"] = {3, 4};
    }
    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        SetScopeWorld(nullptr);
        LoggedTest::TearDown();
    }

    template <typename T>
    static T& Add(CTrigger& parent, std::unique_ptr<T> child)
    {
        T& added = *child;
        parent.AddChild(std::move(child));
        return added;
    }
    static CScopeLeaf& Leaf(CTrigger& parent) { return Add(parent, std::make_unique<CScopeLeaf>()); }

    CTestCountries m_Countries;
    CFixedWorld m_World;
    CEventScope m_Root{5, nullptr};
};
} // namespace

TEST_F(ScopeTriggerTest, OwnedProvincesAndNeighbours)
{
    // The first owned province whose children all hold ends the walk; the
    // country stays, and "this" inside goes back to the root.
    CAnyOwnedProvinceTrigger owned;
    CScopeLeaf& inProvince = Leaf(owned);
    inProvince.m_Province = 3;
    CContextTrigger& back = Add(owned, std::make_unique<CContextTrigger>(CToken("this", TOKEN_this)));
    CScopeLeaf& atRoot = Leaf(back);
    atRoot.m_Province = 12;
    EXPECT_TRUE(owned.IsTrue(m_Root));
    EXPECT_EQ(inProvince.m_Seen, std::vector<std::string>{"GER/3"});
    EXPECT_EQ(atRoot.m_Seen, std::vector<std::string>{"GER/12"});

    inProvince.m_Province = 4;
    inProvince.m_Seen.clear();
    EXPECT_TRUE(owned.IsTrue(m_Root));
    EXPECT_EQ(inProvince.m_Seen, (std::vector<std::string>{"GER/3", "GER/4"}));

    // Counting goes through in the block's own scope, once per child.
    int fulfilled = 0;
    int total = 0;
    owned.CountTrue(m_Root, fulfilled, total);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(fulfilled, 1);

    // A country that owns nothing: false.
    CEventScope sov(m_Root);
    sov.SetCountry(CCountryTag::FromText("SOV"));
    EXPECT_FALSE(owned.IsTrue(sov));

    // Neighbouring countries in list order, the province kept.
    m_World.m_Neighbours["GER"] = {"ENG", "SOV"};
    CAnyNeighborCountryTrigger neighbour;
    CScopeLeaf& inCountry = Leaf(neighbour);
    inCountry.m_Country = CCountryTag::FromText("SOV");
    EXPECT_TRUE(neighbour.IsTrue(m_Root));
    EXPECT_EQ(inCountry.m_Seen, (std::vector<std::string>{"ENG/12", "SOV/12"}));
    inCountry.m_Country = CCountryTag::FromText("REB");
    EXPECT_FALSE(neighbour.IsTrue(m_Root));
}

TEST_F(ScopeTriggerTest, RegionsAndTheEnemy)
{
    CRegion region("heartland", 100);
    region.Read(*MakeTextReader("3 7"));
    CRegionScopeTrigger inRegion(region);
    CScopeLeaf& leaf = Leaf(inRegion);
    leaf.m_Province = 7;
    EXPECT_TRUE(inRegion.IsTrue(m_Root));
    EXPECT_EQ(leaf.m_Seen, (std::vector<std::string>{"GER/3", "GER/7"}));
    leaf.m_Province = 8;
    EXPECT_FALSE(inRegion.IsTrue(m_Root));

    const CRegion empty("nowhere", 100);
    CRegionScopeTrigger overEmpty(empty);
    EXPECT_FALSE(overEmpty.IsTrue(m_Root));

    // No scope is inside a battle yet: even an empty "enemy" block is false.
    EXPECT_FALSE(CEnemyScopeTrigger().IsTrue(m_Root));
}

TEST_F(ScopeTriggerTest, AllyIsDrawnFromTheScope)
{
    const std::vector<std::string> allies = {"ENG", "SOV", "REB"};
    m_World.m_Allies["GER"] = allies;
    const CScopeTarget ally(CToken("ally", TOKEN_ally));
    std::vector<int> picked(allies.size(), 0);
    for (std::int32_t seed = 1; seed <= 30; ++seed)
    {
        CEventScope scope(seed, nullptr);
        scope.SetCountry(CCountryTag::FromText("GER"));
        const CEventScope before(scope);
        const std::size_t expected = static_cast<std::uint32_t>(CEventScope(before).GetSeededRandom()) % allies.size();

        const CEventScope switched = scope.SwitchScope(ally);
        ASSERT_TRUE(switched.IsValid());
        EXPECT_EQ(switched.GetCountry().ToString(), allies[expected]) << seed;
        ++picked[expected];
        // The source's state advances once; the result keeps the state it had before.
        EXPECT_EQ(switched.GetRandomStateValue(), before.GetRandomStateValue());
        before.GetSeededRandom();
        EXPECT_EQ(scope.GetRandomStateValue(), before.GetRandomStateValue());
    }
    for (int count : picked)
        EXPECT_GT(count, 0);

    // A context block on "ally" for a country without allies is false and
    // still lists its child, on the header's line.
    CAndTrigger root;
    CContextTrigger& block = Add(root, std::make_unique<CContextTrigger>(CToken("ally", TOKEN_ally)));
    Leaf(block);
    CEventScope sov(m_Root);
    sov.SetCountry(CCountryTag::FromText("SOV"));
    EXPECT_FALSE(root.IsTrue(sov));
    EXPECT_EQ(root.GetListDescription(sov, false, 0), "(\xA7R*\xA7W)An ally alpha\n");
}

// An iterating block lists its header, marked at the top, and its children
// one level deeper without marks, also when its set is empty.
TEST_F(ScopeTriggerTest, IteratingBlocksListTheirHeaderAndChildren)
{
    const std::string held = "(\xA7G*\xA7W)";
    const std::string failed = "(\xA7R*\xA7W)";
    CAndTrigger root;
    CAnyOwnedProvinceTrigger& owned = Add(root, std::make_unique<CAnyOwnedProvinceTrigger>());
    Leaf(owned).m_Province = 3;
    const std::string name = m_Root.GetCountry().GetName();
    EXPECT_EQ(root.GetListDescription(m_Root, false, 0), held + "Any owned province (" + name + "):\n   Alpha\n");

    CEventScope sov(m_Root);
    sov.SetCountry(CCountryTag::FromText("SOV"));
    EXPECT_EQ(root.GetListDescription(sov, false, 0),
              failed + "Any owned province (" + sov.GetCountry().GetName() + "):\n   Alpha\n");
    // Nested one level, the header is indented once for the level and once
    // more before its text.
    EXPECT_EQ(owned.GetListDescription(m_Root, false, 1), "      Any owned province (" + name + "):\n      Alpha\n");
}
