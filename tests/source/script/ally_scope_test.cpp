// The "ally" scope in the running game: a country's allies are those of the
// list the pass before the daily update keeps.

#include "gamestate/live_services.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "province_trigger_fixture.h"
#include "script/scope_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Checks that the allies a script scope visits are those of the list UpdateRelationsAndLists
// builds, not those that follow at once from joining a faction. SetUp loads one ideology with the
// axis faction and installs the live scope world, so that conditions read from text reach the same
// walk that Allies calls directly. TearDown undoes both in the reverse order.
class AllyScopeTest : public CProvinceTriggerTest
{
protected:
    void SetUp() override
    {
        CProvinceTriggerTest::SetUp();
        CIdeologyDataBase::GetInstance().Load(script_test::MakeTextReader("fascism = { faction = { tag = axis } }"));
        SetScopeWorld(&GetLiveScopeWorld());
    }
    void TearDown() override
    {
        SetScopeWorld(nullptr);
        // JoinFaction was given pointers to a faction of the ideology database, so the countries
        // go to the null faction before Clear empties that database.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            country->JoinFaction(&CNullFaction::GetInstance(), false, false);
        CIdeologyDataBase::GetInstance().Clear();
        CProvinceTriggerTest::TearDown();
    }
    static std::vector<std::string> Allies(const char* letters)
    {
        std::vector<std::string> allies;
        GetLiveScopeWorld().ForEachAlly(Tag(letters), CCountryVisit([&allies](const CCountryTag& ally) {
                                            allies.push_back(ally.ToString());
                                            // False keeps the walk going, so the vector ends up
                                            // with the whole list in visiting order.
                                            return false;
                                        }));
        return allies;
    }
};
} // namespace

TEST_F(AllyScopeTest, VisitsTheAllyListInOrderAndSwitchesToAnAlly)
{
    CFaction& axis = CIdeologyDataBase::GetInstance().GetFaction("axis");
    for (const char* letters : {"GER", "SOV", "ENG"})
        Country(letters).JoinFaction(&axis, false, false);
    // Until the lists are rebuilt no country has an ally.
    EXPECT_TRUE(Allies("GER").empty());
    EXPECT_FALSE(Holds("ally = { tag = SOV }", 0));
    for (const char* letters : {"GER", "SOV", "ENG"})
        Country(letters).UpdateRelationsAndLists();
    // GER is absent from its own list, though it joined the same faction.
    EXPECT_EQ(Allies("GER"), (std::vector<std::string>{"SOV", "ENG"}));
    // A visit that answers true ends the walk.
    int visited = 0;
    EXPECT_TRUE(GetLiveScopeWorld().ForEachAlly(Tag("GER"), CCountryVisit([&visited](const CCountryTag&) {
                                                    ++visited;
                                                    return true;
                                                })));
    EXPECT_EQ(visited, 1);

    // SOV leaves: GER's one ally is ENG, which the switch finds.
    Country("SOV").JoinFaction(&CNullFaction::GetInstance(), false, false);
    for (const char* letters : {"GER", "SOV", "ENG"})
        Country(letters).UpdateRelationsAndLists();
    EXPECT_TRUE(Holds("ally = { tag = ENG }", 0));
    EXPECT_FALSE(Holds("ally = { tag = SOV }", 0));
    // SOV has left the faction and has no ally. Even always = yes is false there, because the
    // inner condition needs an ally to be asked in.
    CEventScope soviet = In(0);
    soviet.SetCountry(Tag("SOV"));
    EXPECT_FALSE(ReadCondition("ally = { tag = SOV }")->IsTrue(soviet));
    EXPECT_FALSE(ReadCondition("ally = { always = yes }")->IsTrue(soviet));
}
