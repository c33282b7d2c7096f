/*
 * Checks how an event scope switches to another country or province, draws seeded random numbers
 * and goes through its saved text form. Switches take a word and its token type, build a scope
 * target from them and return a new scope, so a chain of switches can be compared with the root it
 * began at. The saved form is checked by writing, reading into a fresh scope and writing again.
 * The null world is installed before the tests' switches, so their answers do not depend on a game
 * state.
 */
#include "script/event_scope.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "script/scope_world.h"
#include "source/rules/country_lookup_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace script_test;

namespace
{
class EventScopeTest : public LoggedTest
{
protected:
    // The switches ask the null world, whatever game an earlier test left installed.
    void SetUp() override
    {
        LoggedTest::SetUp();
        SetScopeWorld(nullptr);
    }

    static CEventScope Switch(const CEventScope& scope, const char* text, int type = TOKEN_STRING)
    {
        return scope.SwitchScope(CScopeTarget(CToken(text, type)));
    }

    static std::string Write(const CEventScope& scope)
    {
        return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { scope.WriteMembers(writer); });
    }

    CTestCountries m_Countries;
};
} // namespace

TEST_F(EventScopeTest, Switches)
{
    CEventScope root(7, nullptr);
    root.SetCountry(CCountryTag::FromText("GER"));
    root.SetProvince(12);
    root.SetFromCountry(CCountryTag::FromText("ENG"));
    root.SetFromProvince(30);

    // A tag clears the province.
    const CEventScope sov = Switch(root, "SOV");
    EXPECT_EQ(sov.GetCountry().ToString(), "SOV");
    EXPECT_EQ(sov.GetProvince(), 0);
    EXPECT_TRUE(sov.IsValid());

    // "0" is valid: no country, no province.
    const CEventScope none = Switch(root, "0", TOKEN_NUMBER);
    EXPECT_TRUE(none.IsValid());
    EXPECT_FALSE(none.GetCountry().IsValid());
    EXPECT_EQ(none.GetProvince(), 0);

    // A tag no country has is no scope name.
    const CEventScope unknown = Switch(root, "QQQ");
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_TRUE(unknown.IsNotAScopeName());

    // "from" takes both from members; "this" in nested switches is the root.
    const CEventScope from = Switch(root, "from", TOKEN_from);
    EXPECT_EQ(from.GetCountry().ToString(), "ENG");
    EXPECT_EQ(from.GetProvince(), 30);
    // The inner scopes are temporaries that die with this statement, so the root pointer has to
    // lead to the named root and not to one of them. The path is GER/12, then SOV/0, then province
    // 44, and "this" brings back GER/12.
    const CEventScope nested = Switch(Switch(Switch(root, "SOV"), "44", TOKEN_NUMBER), "this", TOKEN_this);
    EXPECT_EQ(nested.GetCountry().ToString(), "GER");
    EXPECT_EQ(nested.GetProvince(), 12);
    EXPECT_EQ(nested.GetRoot(), &root);
    EXPECT_EQ(nested.GetRootCountry().ToString(), "GER");

    // Without allies "ally" is invalid and draws nothing.
    const std::uint32_t state = root.GetRandomStateValue();
    const CEventScope ally = Switch(root, "ally", TOKEN_ally);
    EXPECT_FALSE(ally.IsValid());
    // "ally" is a known scope name that finds nobody, unlike "QQQ" above, so the two failures stay
    // distinguishable.
    EXPECT_FALSE(ally.IsNotAScopeName());
    EXPECT_EQ(root.GetRandomStateValue(), state);
}

TEST_F(EventScopeTest, SameSeedSameDraws)
{
    const CEventScope a(99, nullptr);
    const CEventScope copy(a);
    const CEventScope b(99, nullptr);
    for (int i = 0; i < 5; ++i)
    {
        const std::int32_t draw = a.GetSeededRandom();
        EXPECT_EQ(b.GetSeededRandom(), draw);
        if (i == 0)
        {
            // The copy was made before the first draw and repeats it after a has drawn, so the two
            // do not share one state.
            EXPECT_EQ(copy.GetSeededRandom(), draw);
        }
    }
}

TEST_F(EventScopeTest, SavedForm)
{
    CEventScope scope(-5, nullptr);
    // Members that are not set are left out, and the seed alone remains.
    EXPECT_EQ(Write(scope), "seed=-5\n");
    scope.SetCountry(CCountryTag::FromText("GER"));
    scope.SetProvince(12);
    scope.SetFromProvince(3);
    scope.SetRebelFaction(CID(4, 9));
    const std::string written = Write(scope);

    CEventScope read(0, nullptr);
    auto reader = MakeTextReader(written);
    read.Read(*reader);
    EXPECT_FALSE(reader->HasErrors());
    EXPECT_EQ(Write(read), written);
    EXPECT_EQ(read.GetSeed(), -5);
    // Reading the seed -5 does not set the draw state, which is still 0 here.
    EXPECT_EQ(read.GetRandomStateValue(), 0u);

    // A province no map can hold fails the read.
    CEventScope bad(0, nullptr);
    auto badReader = MakeTextReader("province = -4 seed = 1");
    bad.Read(*badReader);
    EXPECT_TRUE(badReader->HasErrors());
    EXPECT_EQ(bad.GetProvince(), 0);
}
