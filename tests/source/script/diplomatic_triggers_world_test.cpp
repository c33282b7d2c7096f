// The diplomatic conditions on a generated world's new game: its map's
// owners and controllers, neighbours, possible vassals and victory points.

#include "commands/command_registry.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "persistence/id_registry.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Tests conditions against a whole generated world, where owners, borders and victory points come
// from the map and not from hand-made statuses. SetUp starts a new game and gathers the existing
// countries, and the tests take their actors from the front of that list. Which countries these
// are depends on the world, so each test first shapes the ownership, wars or values it needs.
// Holds then parses a condition from text and evaluates it in a scope.
class DiplomaticTriggersWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
    }
    // A new game from the world's history, taken up.
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // game would be started on a world that failed to load.
        if (HasFatalFailure())
            return;
        State().ResetForNewGame();
        State().EnterGame();
        // The list can hold empty slots, the null country and the rebels; none of them can play a
        // part in the tests.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel() &&
                country->Exists())
                m_Real.push_back(country);
        // One test needs an owner, a controller and a third country at once.
        ASSERT_GE(m_Real.size(), 3u);
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static bool Holds(const std::string& text, const CEventScope& scope)
    {
        // The text is read as the content of an AND, so several conditions in one string would all
        // have to hold.
        CAndTrigger root;
        std::unique_ptr<CReader> reader = script_test::MakeTextReader(text);
        root.Read(*reader);
        return root.IsTrue(scope);
    }
    // Adds the points up province by province, as a count independent of the total that the map
    // keeps.
    std::int64_t SumOfPoints() const
    {
        std::int64_t total = 0;
        for (const CMapProvince* province : m_Map->GetProvinces())
            total += province->GetVictoryPoints();
        return total;
    }

    // The countries belong to the game state; the fixture only points to them.
    std::vector<CCountry*> m_Real;
};
} // namespace

TEST_P(DiplomaticTriggersWorldTest, TheMapKeepsItsTotalOfVictoryPoints)
{
    // Rules out a world without points, in which the comparisons below would pass as 0 against 0.
    ASSERT_GT(SumOfPoints(), 0);
    EXPECT_EQ(m_Map->GetTotalVictoryPoints(), SumOfPoints());
    CProvince& province = *m_Real[0]->GetOwnedProvinces().GetHead()->GetValue();
    // One rise and one drop to zero: the map's total has to follow both at the moment the province
    // changes.
    province.SetVictoryPoints(province.GetVictoryPoints() + 7);
    EXPECT_EQ(m_Map->GetTotalVictoryPoints(), SumOfPoints());
    province.SetVictoryPoints(0);
    EXPECT_EQ(m_Map->GetTotalVictoryPoints(), SumOfPoints());

    // The share of a faction: its progress over the world's points.
    CFaction& faction = CIdeologyDataBase::GetInstance().GetFaction("axis");
    ASSERT_TRUE(faction.IsValid());
    m_Real[1]->JoinFaction(&faction, false, false);
    // Raw values are thousandths, so 250 for each point is a quarter of a point. With 400 points
    // in the world the progress is 100, and 100 of 400 is 25 percent. It is set after the points
    // were changed, because the share is measured against the current sum.
    faction.SetProgress(CFixedPoint::FromRaw(static_cast<std::int32_t>(SumOfPoints() * 250)));
    CEventScope scope(0, nullptr);
    scope.SetCountry(m_Real[1]->GetTag());
    EXPECT_EQ(faction.GetWorldSharePercent(), CFixedPoint(25));
    EXPECT_TRUE(Holds("faction_progress = 25", scope));
    EXPECT_FALSE(Holds("faction_progress = 25.1", scope));
}

TEST_P(DiplomaticTriggersWorldTest, ThisInAProvinceRoot)
{
    // A root without a country at a province that A owns and B controls;
    // the scope is C.
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    CCountry& c = *m_Real[2];
    CProvince& province = *a.GetOwnedProvinces().GetHead()->GetValue();
    // Owner and controller must differ here, or the test could not tell which of them "this"
    // stands for.
    province.ChangeController(b.GetTag());
    CWar* war = new CWar;
    State().AddActiveWar(war);
    // C fights only A, so "war_with = this" can hold only through the owner.
    war->AddAttacker(false, false, c.GetTag());
    war->AddDefender(false, false, a.GetTag());
    // The values have opposite signs: 40 is met through the controller B but never through the
    // owner A, whose -40 falls short.
    c.GetRelation(b.GetTag().GetIndex())->SetValue(CFixedPoint(40));
    c.GetRelation(a.GetTag().GetIndex())->SetValue(CFixedPoint(-40));
    CEventScope root(0, nullptr);
    root.SetProvince(province.GetProvinceID());
    const CEventScope scope = WithTarget(root, c.GetTag());
    // "relation" takes the controller, "war_with" the owner.
    EXPECT_TRUE(Holds("relation = { who = this value = 40 }", scope));
    EXPECT_FALSE(Holds("relation = { who = this value = 41 }", scope));
    EXPECT_TRUE(Holds("war_with = this", scope));
    // If B were an enemy of C as well, the check above would hold for the controller too and show
    // nothing.
    ASSERT_FALSE(c.IsEnemy(b.GetTag()));
    // With neither country nor province the null country stands in.
    CEventScope empty(0, nullptr);
    EXPECT_TRUE(Holds("relation = { who = this value = 0 }", WithTarget(empty, c.GetTag())));
}

TEST_P(DiplomaticTriggersWorldTest, ANeighbourThreatens)
{
    CCountry* bordered = nullptr;
    for (CCountry* country : m_Real)
    {
        // The update goes on for every country even after a bordered one is found; the lists of
        // neighbours are read only after it.
        country->UpdateRelationsAndLists();
        if (bordered == nullptr && !country->GetNeighbours().empty())
            bordered = country;
    }
    ASSERT_NE(bordered, nullptr);
    // The last neighbour is taken, so where there are several, a condition that looked only at the
    // first would fail.
    const CCountryTag neighbour = bordered->GetNeighbours().back();
    // All other threats are cleared first, which leaves the 12.5 set next as the only one that can
    // satisfy the condition.
    for (const CCountryTag& other : bordered->GetNeighbours())
        bordered->GetRelation(other.GetIndex())->SetThreat(CFixedPoint());
    bordered->GetRelation(neighbour.GetIndex())->SetThreat(CFixedPoint::FromRaw(12500));
    CEventScope scope(0, nullptr);
    scope.SetCountry(bordered->GetTag());
    EXPECT_TRUE(Holds("is_threatend = 12.5", scope));
    // One thousandth above the threat is already too much, so the comparison is exact at the
    // limit.
    EXPECT_FALSE(Holds("is_threatend = 12.501", scope));
    EXPECT_TRUE(Holds("neighbour = " + neighbour.ToString(), scope));
}

TEST_P(DiplomaticTriggersWorldTest, PossibleVassals)
{
    // A takes every province of K, K's capital among them, which holds a core of K.
    CCountry& a = *m_Real[0];
    CCountry& k = *m_Real[1];
    // The provinces are copied before any changes hands, because a change of owner alters the very
    // list being walked.
    std::vector<CProvince*> taken;
    for (CProvince* province : k.GetOwnedProvinces())
        taken.push_back(province);
    for (CProvince* province : taken)
        province->ChangeOwnerAndController(a.GetTag(), State().GetDate(), false, false, true);
    CProvince* capital = k.GetCapitalLocation();
    ASSERT_NE(capital, nullptr);
    ASSERT_EQ(capital->GetOwner(), a.GetTag());
    // The core must lie outside A's own capital, since a capital is not given up in a release.
    ASSERT_NE(capital->GetProvinceID(), a.GetCapital());
    capital->AddCore(k.GetTag(), false);

    CEventScope scope(0, nullptr);
    scope.SetCountry(a.GetTag());
    const CCountry& other = *m_Real[2];
    CEventScope kingdom(0, nullptr);
    kingdom.SetCountry(k.GetTag());
    // A null scope marks the row that needs "this" to be K; the loop puts aUnderK in its place,
    // with A as the scope and K at the root. K itself has lost its land and holds no one's cores
    // to release, so it can create no vassal.
    const struct { std::string condition; const CEventScope* scope; bool holds; } cases[] = {
        {"can_create_vassals = yes", &scope, true},
        // The value takes no part.
        {"can_create_vassals = no", &scope, true},
        {"is_possible_vassal = " + k.GetTag().ToString(), &scope, true},
        {"is_possible_vassal = " + other.GetTag().ToString(), &scope, false},
        // "this" is the this-country of the root: K.
        {"is_possible_vassal = this", nullptr, true},
        {"can_create_vassals = yes", &kingdom, false},
    };
    const CEventScope aUnderK = WithTarget(kingdom, a.GetTag());
    for (const auto& c : cases)
        EXPECT_EQ(Holds(c.condition, c.scope != nullptr ? *c.scope : aUnderK), c.holds) << c.condition;
}

// Runs each test once, on the smallest set of values given here: the single size TINY.
INSTANTIATE_TEST_SUITE_P(Worlds, DiplomaticTriggersWorldTest, ::testing::Values(EWorldSize::TINY),
                         WorldSizeTestName);
