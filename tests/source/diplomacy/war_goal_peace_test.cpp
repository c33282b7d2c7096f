// Carrying out a war goal at surrender: annexation or exile, demanded land,
// puppets, the handling of the peace by the type, the completion effects and
// the surrender messages, on the diplomacy fixture with Holland and Belgium.

#include "diplomacy/war_goal.h"

#include "diplomacy/war.h"
#include "map/region.h"
#include "maths/mersenne_twister.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// The first seed whose first draw of the global generator leaves the
// remainder.
std::int32_t SeedDrawing(int remainder)
{
    // Tries seeds from 1 upwards with a new generator each time, so that the value tested is the
    // seed's first draw. The remainder must be from 0 to 99, as the search has no other end.
    for (std::int32_t seed = 1;; ++seed)
    {
        CMersenneTwister generator;
        generator.Seed(seed);
        if (generator.Next() % 100 == remainder)
            return seed;
    }
}

// Runs goals directly on hand-made wars, without actions or commands. Each country owns one home
// province, ENG is the ally able to host an exiled government, and tests fix the random draw where
// the outcome depends on it.
class WarGoalPeaceTest : public CDiplomacyTest
{
protected:
    // A fresh fixture for the next case of a table; the messages of the last
    // one go with their types.
    void Restart()
    {
        m_Shell.m_Logged.clear();
        // The virtual calls rebuild the whole fixture, including the types, home provinces and
        // industry set below. References to provinces or wars from before a restart must not be
        // used after it.
        TearDown();
        SetUp();
    }
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        CCasusBelliTypeDataBase::GetInstance().Load(
            Reader("peace_order = { annex annex_twice grab_region grab_all grab_none puppet handles completing }\n"
                   "annex = { is_valid = { } po_annex = yes }\n"
                   "annex_twice = { is_valid = { } po_annex = yes po_annex = yes }\n"
                   "grab_region = { is_valid = { } po_demand_region = yes }\n"
                   "grab_all = { is_valid = { } allowed_province = { not = { or = { } } } po_demand_provinces = yes }\n"
                   "grab_none = { is_valid = { } allowed_province = { or = { } } po_demand_provinces = yes }\n"
                   "puppet = { is_valid = { } po_puppet = yes }\n"
                   "handles = { is_valid = { } handles_peace = yes po_install_government = yes }\n"
                   "completing = { is_valid = { } threat = 5 on_completion = {\n"
                   "    set_variable = { which = lost value = 1 } } }\n"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country->GetTag().IsValid())
            {
                // The home province has the number of the country's tag, so tests find the home of
                // FRA with GetProvince(Tag("FRA").GetIndex()). The entry without a valid tag is
                // skipped and gets no land.
                CProvince* home = State().GetProvince(country->GetTag().GetIndex());
                home->ChangeOwner(country->GetTag());
                home->ChangeController(country->GetTag());
                country->SetCapital(home->GetProvinceID());
                country->SetActingCapital(home->GetProvinceID());
            }
        // Makes ENG strong enough to host: tests that expect an exile put it in the receiver's
        // faction, and those that expect none for lack of a host leave it out.
        Country("ENG").SetMaxIC(150);
    }
    // HOL and BEL are added because these two tags have an exile rule of their own.
    std::string GetCountries() const override
    {
        return CDiplomacyTest::GetCountries() + "\nHOL = { color = { 3 3 3 } } BEL = { color = { 4 4 4 } }";
    }

    CProvince& AddProvince(const char* owner, const char* controller, const std::vector<const char*>& cores = {})
    {
        // The next free number is the size of the list, which keeps each province at the index
        // equal to its id. The list is copied, extended and set again as a whole.
        const int id = static_cast<int>(State().GetProvinces().size());
        m_Provinces.push_back(std::make_unique<CProvince>(id));
        std::vector<CProvince*> byId = State().GetProvinces();
        byId.push_back(m_Provinces.back().get());
        State().SetProvinces(byId);
        // The fixture owns the province through a pointer, so the reference stays valid when more
        // provinces are added, until the fixture is torn down.
        CProvince& province = *m_Provinces.back();
        province.ChangeOwner(Tag(owner));
        province.ChangeController(Tag(controller));
        for (const char* core : cores)
            province.AddCore(Tag(core), false);
        return province;
    }
    // Puts the war together by hand: it is registered as active first, then each side gets its one
    // country. No goal is added to it.
    static void StartWar(const char* attacker, const char* defender)
    {
        CWar* war = new CWar;
        State().AddActiveWar(war);
        war->AddAttacker(false, false, Tag(attacker));
        war->AddDefender(false, false, Tag(defender));
    }
    static void Join(const char* tag, const char* faction) { Country(tag).JoinFaction(&Faction(faction), false, false); }
    // Fixes only the very next draw of the global generator. Call it last before the goal runs, as
    // a draw in between would use up the chosen value.
    static void NextDraw(int remainder) { GetGlobalRandomGenerator().Seed(SeedDrawing(remainder)); }
    // Returns false when the receiver goes into exile or the type handles the peace itself, and
    // true in the other cases tested here, even when nothing was carried out.
    static bool Execute(const char* type, const char* actor, const char* receiver)
    {
        return CWarGoal(type, Tag(actor), Tag(receiver)).Execute();
    }
};

// The draw decides between exile and annexation when an ally could host the
// government: below 80 exile.
TEST_F(WarGoalPeaceTest, TheDrawChoosesExileBelowEighty)
{
    struct SCase
    {
        int m_Remainder;
        bool m_Exile;
    };
    // 79 and 80 are the two sides of the limit, 0 and 99 the ends of the range. With 79 FRA flees
    // and still exists; with 80 it is annexed and is gone.
    for (const SCase test : {SCase{79, true}, SCase{80, false}, SCase{0, true}, SCase{99, false}})
    {
        Restart();
        Join("ENG", "allies");
        Join("FRA", "allies");
        StartWar("GER", "FRA");
        NextDraw(test.m_Remainder);
        const bool open = Execute("annex", "GER", "FRA");
        EXPECT_EQ(Country("FRA").IsGovernmentInExile(), test.m_Exile) << test.m_Remainder;
        EXPECT_EQ(Country("FRA").Exists(), test.m_Exile) << test.m_Remainder;
        EXPECT_EQ(open, !test.m_Exile) << "exile keeps the war going: " << test.m_Remainder;
    }
}

TEST_F(WarGoalPeaceTest, AnnexListedTwiceDrawsOnceAndAnnexesOnce)
{
    StartWar("GER", "FRA");
    // FRA has no ally to flee to, yet one draw is still made. The count must rise by one and not
    // by two, though the type lists po_annex twice.
    const std::int32_t before = GetRandomCount();
    EXPECT_TRUE(Execute("annex_twice", "GER", "FRA"));
    EXPECT_EQ(GetRandomCount(), before + 1);
    EXPECT_FALSE(Country("FRA").Exists());
    const std::vector<std::string> logged = m_Shell.LoggedTypes();
    // Counts the message in the whole log, since the surrender message comes after it.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "ANNEX"), 1);
}

// Without a major ally able to host it the receiver is annexed whatever the
// draw, and the faction's governments in exile go with it.
TEST_F(WarGoalPeaceTest, WithoutAHostTheFactionsExilesAreAnnexedToo)
{
    Join("FRA", "allies");
    Join("SOV", "allies");
    Join("ITA", "allies");
    // SOV has far more industry than ENG has in the other tests, but being in exile itself it
    // can't host. ITA is at home but gets no industry here, so FRA has nowhere to go.
    Country("SOV").SetGovernmentInExileFlag(true);
    Country("SOV").SetMaxIC(500);
    StartWar("GER", "FRA");
    // 10 is below 80 and would mean exile if there were a host, so the annexation below comes from
    // the lack of one.
    NextDraw(10);
    EXPECT_TRUE(Execute("annex", "GER", "FRA"));
    EXPECT_FALSE(Country("FRA").Exists());
    EXPECT_FALSE(Country("SOV").Exists()) << "the exile is annexed with it";
    EXPECT_TRUE(Country("ITA").Exists()) << "a member at home is not";
    EXPECT_EQ(State().GetProvince(Tag("SOV").GetIndex())->GetOwner(), Tag("GER"));
}

TEST_F(WarGoalPeaceTest, HollandAndBelgiumWithAHostAlwaysGoIntoExile)
{
    for (const char* fleeing : {"HOL", "BEL"})
    {
        Restart();
        Join("ENG", "allies");
        Join(fleeing, "allies");
        StartWar("GER", fleeing);
        // 95 would mean annexation for another country with a host, as 80 and 99 do for FRA, so
        // the exile here doesn't come from the draw.
        NextDraw(95);
        EXPECT_FALSE(Execute("annex", "GER", fleeing)) << fleeing;
        EXPECT_TRUE(Country(fleeing).IsGovernmentInExile()) << fleeing;
    }
}

// The exile's land within the actor's reach changes controller; with no
// actor none does, yet the exile happens.
TEST_F(WarGoalPeaceTest, ExileWithoutAnActorMovesNoProvince)
{
    Join("ENG", "allies");
    Join("FRA", "allies");
    // 5 is below 80 and ENG can host, so the exile is certain. The only thing missing is an actor
    // to take the land.
    NextDraw(5);
    EXPECT_FALSE(CWarGoal("annex", CCountryTag(), Tag("FRA")).Execute());
    EXPECT_TRUE(Country("FRA").IsGovernmentInExile());
    EXPECT_EQ(State().GetProvince(Tag("FRA").GetIndex())->GetController(), Tag("FRA"));
}

TEST_F(WarGoalPeaceTest, ANullActorAnnexesAndTakesNothing)
{
    CProvince& claimed = AddProvince("FRA", "FRA");
    CRegion region("claimed", 100);
    // A region is read as a plain list of province numbers, here just the one claimed.
    region.Read(*Reader(std::to_string(claimed.GetProvinceID())));
    for (const char* type : {"annex", "grab_region", "puppet"})
    {
        CWarGoal goal(type, CCountryTag(), Tag("FRA"));
        // The goal is given a pointer to the region, which is declared outside the loop and so
        // outlives each goal.
        goal.SetRegion(&region);
        goal.Execute();
    }
    // FRA has no host here, so the annex goal does not end in exile. With nobody to receive the
    // land, FRA remains, keeps the claimed province and gets no overlord.
    EXPECT_TRUE(Country("FRA").Exists());
    EXPECT_EQ(claimed.GetOwner(), Tag("FRA"));
    EXPECT_FALSE(Country("FRA").IsPuppet());
}

TEST_F(WarGoalPeaceTest, ADemandedRegionTakesOnlyTheReceiversProvinces)
{
    StartWar("GER", "FRA");
    // Owned by FRA but held by GER, so the goal has to change the owner. The Italian province lies
    // in the same region and must stay as it is.
    CProvince& french = AddProvince("FRA", "GER");
    CProvince& italian = AddProvince("ITA", "ITA");
    CRegion region("border", 100);
    region.Read(*Reader(std::to_string(french.GetProvinceID()) + " " + std::to_string(italian.GetProvinceID())));
    CWarGoal goal("grab_region", Tag("GER"), Tag("FRA"));
    goal.SetRegion(&region);
    EXPECT_TRUE(goal.Execute());
    EXPECT_EQ(french.GetOwner(), Tag("GER"));
    EXPECT_EQ(french.GetController(), Tag("GER"));
    EXPECT_EQ(italian.GetOwner(), Tag("ITA"));
}

TEST_F(WarGoalPeaceTest, ADemandedRegionWithoutARegionLogsAndCarriesOutTheRest)
{
    StartWar("GER", "FRA");
    // Drops earlier lines, so the single error counted below comes from this goal.
    ClearLog();
    EXPECT_TRUE(Execute("grab_region", "GER", "FRA"));
    const std::vector<std::string> errors = LogLines(LOG_CATEGORY_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    // Only the fixed start of the line is compared, as the name of the type follows it.
    EXPECT_NE(errors[0].find("CB error: po_demand_region has no specified region for CB type "), std::string::npos);
    EXPECT_EQ(m_Shell.LoggedTypes().back(), "THEYSURRENDER") << "the message still comes";
}

// The condition decides for each of the receiver's provinces; the map's
// province conditions are the world test's.
TEST_F(WarGoalPeaceTest, DemandedProvincesAreThoseTheConditionAllows)
{
    StartWar("GER", "FRA");
    CProvince& occupied = AddProvince("FRA", "GER");
    CProvince& italian = AddProvince("ITA", "ITA");
    // grab_none runs first because it must leave all the land in place. After grab_all FRA would
    // have none left to show that.
    EXPECT_TRUE(Execute("grab_none", "GER", "FRA"));
    EXPECT_EQ(occupied.GetOwner(), Tag("FRA"));
    EXPECT_TRUE(Execute("grab_all", "GER", "FRA"));
    EXPECT_EQ(occupied.GetOwner(), Tag("GER"));
    // The home province was not occupied and changes owner too: the condition decides, not who
    // controls the land.
    EXPECT_EQ(State().GetProvince(Tag("FRA").GetIndex())->GetOwner(), Tag("GER"));
    EXPECT_EQ(italian.GetOwner(), Tag("ITA"));
}

TEST_F(WarGoalPeaceTest, APuppetGoalMakesTheReceiverTheActorsPuppet)
{
    StartWar("GER", "FRA");
    EXPECT_TRUE(Execute("puppet", "GER", "FRA"));
    EXPECT_TRUE(Country("FRA").IsPuppet());
    EXPECT_EQ(Country("FRA").GetOverlord(), Tag("GER"));
}

TEST_F(WarGoalPeaceTest, ATypeThatHandlesPeaceAnswersClosed)
{
    StartWar("GER", "FRA");
    // False tells the caller that the type deals with the peace itself, and the receiver is not
    // annexed.
    EXPECT_FALSE(Execute("handles", "GER", "FRA"));
    EXPECT_TRUE(Country("FRA").Exists());
}

TEST_F(WarGoalPeaceTest, CompletionEffectsAndTheMessageByViewpoint)
{
    struct SCase
    {
        const char* m_Local;
        const char* m_Message;
    };
    // The same surrender gives a different message to the loser, the winner and a country outside
    // the war, so the local country is the only thing that changes.
    for (const SCase test : {SCase{"FRA", "WESURRENDER"}, SCase{"GER", "THEYSURRENDERUS"},
                             SCase{"ITA", "THEYSURRENDER"}})
    {
        Restart();
        State().SetLocalTag(Tag(test.m_Local));
        StartWar("GER", "FRA");
        EXPECT_TRUE(Execute("completing", "GER", "FRA"));
        EXPECT_EQ(m_Shell.LoggedTypes().back(), test.m_Message) << test.m_Local;
        // The effect sets the variable to 1, which is raw 1000 in fixed-point thousandths.
        EXPECT_EQ(Country("FRA").GetVariables().GetVariable("lost").GetRaw(), 1000)
            << "the completion runs with the receiver as country";
    }
}

TEST_F(WarGoalPeaceTest, AGoalAgainstItselfIsNotCarriedOut)
{
    // The result is still true, but no message is logged and FRA remains, so the annexation was
    // skipped before any of its steps.
    EXPECT_TRUE(Execute("annex", "FRA", "FRA"));
    EXPECT_TRUE(Country("FRA").Exists());
    EXPECT_TRUE(m_Shell.LoggedTypes().empty());
}

} // namespace
