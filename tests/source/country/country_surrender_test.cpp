// Surrender level and texts, provinces lost at peace, the surrender and its
// peace, annexation of a country's land and relations, exile and the return
// home, on the diplomacy fixture's five countries (without a map: the
// capitals' parts are the world test's).

#include "country/country.h"

#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "diplomacy/war_goal.h"
#include "diplomacy/war_goal_executor.h"
#include "institutions/spy_presence.h"
#include "rules/goods_keys.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// Records the goals carried out; a goal of a type listed as closing answers
// closed.
class CRecordingExecutor : public CWarGoalExecutor
{
public:
    // Recorded before the answer is chosen, so a goal that answers closed still shows up in
    // m_Executed.
    bool Execute(const CWarGoal& goal) const override
    {
        m_Executed.push_back(goal.GetActor().ToString() + ":" + goal.GetCBTypeTag() + ">" +
                             goal.GetRecipient().ToString());
        return goal.GetCBTypeTag() != m_Closing;
    }
    // Mutable because Execute is const and still has to append to it.
    mutable std::vector<std::string> m_Executed;
    // No casus belli type loaded by the fixture has this name, so by default each goal succeeds. A
    // test sets a real type name to make goals of that type fail.
    std::string m_Closing = "none";
};

// Gives each country with a valid tag a home province that it owns, controls and has as its
// capital, and puts the recording executor in place of real goal execution. The tests therefore
// check which goals were carried out and in what order, not what a goal does to the world.
class CountrySurrenderTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        // The order in peace_order is what the sorting tests measure: puppet, conquer, always_ok.
        // Only conquer carries po_annex, which moves it behind always_ok in spite of its earlier
        // place in the list.
        CCasusBelliTypeDataBase::GetInstance().Load(
            Reader("peace_order = { puppet conquer always_ok }\n"
                   "conquer = { po_annex = yes is_valid = { } }\n"
                   "puppet = { is_valid = { } }\n"
                   "always_ok = { always = yes is_valid = { } }\n"));
        // Registers a plain pointer to a member of the fixture, so it has to be taken back in
        // TearDown before the fixture is destroyed.
        SetWarGoalExecutor(&m_Executor);
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country->GetTag().IsValid())
            {
                // The home province has the same id as the country's tag index, and the tests look
                // it up that way again. No core is added to it here, so a test adds its own core
                // provinces with AddProvince.
                CProvince* home = State().GetProvince(country->GetTag().GetIndex());
                home->ChangeOwner(country->GetTag());
                home->ChangeController(country->GetTag());
                country->SetCapital(home->GetProvinceID());
                country->SetActingCapital(home->GetProvinceID());
            }
    }
    void TearDown() override
    {
        SetWarGoalExecutor(nullptr);
        CDiplomacyTest::TearDown();
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"SURRENDER_DETAILS", "we $OCCUPATION$ $UNITY$"},
                {"SURRENDER_DETAILS_THEY", "they $OCCUPATION$ $UNITY$"},
                {"SURRENDER_TITLE", "level $VAL$"},
                {"WE_ARE_GOV_EXILE", "we are in exile"},
                {"IS_IN_EXILE", "is in exile"}};
    }

    // Annexation needs an occupier that is not a normal country, so the rebels' tag is added to
    // the base fixture's list.
    std::string GetCountries() const override
    {
        return CDiplomacyTest::GetCountries() + "\nREB = { color = { 3 3 3 } }";
    }
    // A fresh fixture for the next case of a table.
    void Restart()
    {
        // The table tests call this first in each pass, and fetch their countries and provinces
        // only afterwards. The first call undoes the SetUp the test framework already ran; the
        // framework's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        // The executor is a member and outlives the restart, so its record would otherwise carry
        // over into the next case. m_Closing is not reset here.
        m_Executor.m_Executed.clear();
    }

    CProvince& AddProvince(const char* owner, const char* controller, const std::vector<const char*>& cores,
                           int points = 0)
    {
        // The new id is the current number of provinces, so that it equals the position the
        // province gets at the end of the state's list.
        const int id = static_cast<int>(State().GetProvinces().size());
        // The fixture owns the province and the state receives a plain pointer. The returned
        // reference stays good when further provinces are added, because the vector moves the
        // owning pointers and not the provinces.
        m_Provinces.push_back(std::make_unique<CProvince>(id));
        std::vector<CProvince*> byId = State().GetProvinces();
        byId.push_back(m_Provinces.back().get());
        State().SetProvinces(byId);
        CProvince& province = *m_Provinces.back();
        province.ChangeOwner(Tag(owner));
        province.ChangeController(Tag(controller));
        // Cores are added in the order given, which matters where the first matching core country
        // decides the new owner.
        for (const char* core : cores)
            province.AddCore(Tag(core), false);
        province.SetVictoryPoints(points);
        return province;
    }
    // The attackers against the defenders, in one new war.
    CWar& StartWar(const std::vector<const char*>& attackers, const std::vector<const char*>& defenders)
    {
        CWar* war = new CWar;
        State().AddActiveWar(war);
        for (const char* tag : attackers)
            war->AddAttacker(false, false, Tag(tag));
        for (const char* tag : defenders)
            war->AddDefender(false, false, Tag(tag));
        return *war;
    }
    static void Goal(CWar& war, const char* type, const char* actor, const char* receiver)
    {
        // Works on a copy of all goals, appends one under the actor's tag index and puts the whole
        // map back. Goals already in the war are kept, and those of one actor stay in the order
        // they were added.
        std::map<int, std::vector<CWarGoal>> goals = war.GetAllWarGoals();
        goals[Tag(actor).GetIndex()].push_back(CWarGoal(type, Tag(actor), Tag(receiver)));
        war.RestoreWarGoals(goals);
    }
    // Recomputes what countries derive from provinces and relations. Tests call it after changing
    // those and before reading the surrender level, the occupied core share or the vassal list.
    static void Refresh()
    {
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            country->UpdateRelationsAndLists();
    }

    CRecordingExecutor m_Executor;
};

// The expected levels are the occupied share of core points divided by unity as a fraction, held
// to at most 1. With one of four points lost and unity 50 that is 0.25 / 0.50 = 0.5; with unity 1
// it is 0.25 / 0.01 = 25, cut to 1.
TEST_F(CountrySurrenderTest, SurrenderLevelFromOccupiedCoresAndUnity)
{
    struct SCase
    {
        int m_Unity;
        int m_Lost;  // of four core provinces of one point each
        bool m_Exile;
        // Raw fixed-point value in thousandths, so 1000 is full surrender.
        int m_Level;
    };
    const SCase cases[] = {
        {1, 1, false, 1000},   // the least unity: a quarter lost is full surrender
        {50, 0, false, 0},     // all cores held
        {50, 1, false, 500},   // a quarter lost at half unity
        {50, 3, false, 1000},  // three quarters: 1.500 clamped
        {50, 3, true, 0},      // an exile never surrenders
    };
    for (const SCase& test : cases)
    {
        Restart();
        CCountry& ger = Country("GER");
        // Germany stays owner of all four; the first m_Lost are merely controlled by England,
        // which is what counts as occupied.
        for (int i = 0; i < 4; ++i)
            AddProvince("GER", i < test.m_Lost ? "ENG" : "GER", {"GER"}, 1);
        ger.SetNationalUnity(CFixedPoint(test.m_Unity));
        ger.SetGovernmentInExileFlag(test.m_Exile);
        Refresh();
        EXPECT_EQ(ger.GetSurrenderLevel().GetRaw(), test.m_Level) << test.m_Unity << " " << test.m_Lost;
        // Each lost province is a quarter of the points, 250 raw. The share ignores exile: the
        // last case still expects 750 although its level is 0.
        EXPECT_EQ(ger.GetOccupiedCoreShare().GetRaw(), test.m_Lost * 250);
    }
}

TEST_F(CountrySurrenderTest, NoCorePointsMeansNoOccupationAndNoProvinceMeansFullLevel)
{
    CCountry& ger = Country("GER");
    // The only core province is worth no points, so the share has a total of zero to divide by and
    // must come out as 0.
    AddProvince("GER", "ENG", {"GER"});
    ger.SetNationalUnity(CFixedPoint(50));
    Refresh();
    EXPECT_EQ(ger.GetOccupiedCoreShare().GetRaw(), 0);
    EXPECT_EQ(ger.GetSurrenderLevel().GetRaw(), 0);

    // The other province is already English, so losing the home province leaves Germany in control
    // of nothing. The level then jumps to full although there are still no core points to lose.
    State().GetProvince(Tag("GER").GetIndex())->ChangeController(Tag("ENG"));
    Refresh();
    EXPECT_EQ(ger.GetSurrenderLevel().GetRaw(), 1000) << "controls no province";
}

TEST_F(CountrySurrenderTest, SurrenderTexts)
{
    CCountry& ger = Country("GER");
    // One point of four is occupied, giving 25.0 for the occupation; divided by unity 0.50 this
    // gives the 50.00 of the title.
    AddProvince("GER", "ENG", {"GER"}, 1);
    AddProvince("GER", "GER", {"GER"}, 3);
    ger.SetNationalUnity(CFixedPoint(50));
    Refresh();
    State().SetLocalTag(Tag("GER"));
    EXPECT_EQ(ger.GetSurrenderDetailsText(), "we 25.0 50.0");
    EXPECT_EQ(ger.GetSurrenderTitleText(), "level 50.00");
    // The local player's tag picks the wording: the country's own player reads the "we" row,
    // others the "they" row.
    State().SetLocalTag(Tag("ENG"));
    EXPECT_EQ(ger.GetSurrenderDetailsText(), "they 25.0 50.0");

    // Exile replaces the figures in both wordings, without a refresh in between.
    ger.SetGovernmentInExileFlag(true);
    EXPECT_EQ(ger.GetSurrenderDetailsText(), ger.GetName() + " is in exile");
    State().SetLocalTag(Tag("GER"));
    EXPECT_EQ(ger.GetSurrenderDetailsText(), "we are in exile");
}

// Each lost province once, with the receiver the rules name.
TEST_F(CountrySurrenderTest, ProvincesLostAtPeace)
{
    StartWar({"ENG", "FRA", "ITA"}, {"GER"});
    // Held by the enemy, but no one else has a core on it, so it is not lost.
    CProvince& ownCoreOnly = AddProvince("GER", "ENG", {"GER"});
    CProvince& enemyCore = AddProvince("GER", "ENG", {"GER", "ENG"});
    // England has no core here, yet as the holder it receives the province, since more than one
    // ally has a claim.
    CProvince& twoAlliesHeldByEnemy = AddProvince("GER", "ENG", {"FRA", "ITA"});
    // The Soviet core comes first but is passed over because SOV is not in the war; Italy is the
    // next core country on the enemy side, ahead of the holder France.
    CProvince& alliesCores = AddProvince("GER", "FRA", {"SOV", "ITA", "FRA"});
    // An enemy core alone is not enough: Germany still controls this one, so it is missing from
    // the expected list.
    AddProvince("GER", "GER", {"ENG"});
    // Besides returning the list, the call marks the new owner on each province, which the checks
    // below read.
    const std::vector<CProvince*> lost = Country("GER").GetProvincesLostAtPeace(Tag("ENG"));
    EXPECT_EQ(lost, (std::vector<CProvince*>{&enemyCore, &twoAlliesHeldByEnemy, &alliesCores}));
    EXPECT_EQ(enemyCore.GetNewOwner(), Tag("ENG"));
    EXPECT_EQ(twoAlliesHeldByEnemy.GetNewOwner(), Tag("ENG"));
    EXPECT_EQ(alliesCores.GetNewOwner(), Tag("ITA")) << "the first core country of the other side";
    (void)ownCoreOnly;
    EXPECT_TRUE(Country("GER").GetProvincesLostAtPeace(Tag("SOV")).empty()) << "no war with SOV";
}

// The enemy with the best score receives the surrender; the first of equals.
// (The capital's part needs a map: the world test has it.)
TEST_F(CountrySurrenderTest, TheReceiverIsTheBestPlacedEnemy)
{
    struct SCase
    {
        const char* m_Leader;  // faction leader, or empty
        int m_FraProvinces;    // German provinces FRA holds
        int m_FraPoints;       // on the first of them
        const char* m_Receiver;
    };
    const SCase cases[] = {
        {"", 0, 0, "ENG"},     // 1000 each: the earlier enemy
        {"FRA", 0, 0, "FRA"},  // the leader's 2000 against 1000
        {"ENG", 1, 0, "ENG"},  // 2000 against 1000 + 1000: the earlier
        {"ENG", 1, 1, "FRA"},  // 2000 against 1000 + 1000 + 3000
    };
    for (const SCase& test : cases)
    {
        Restart();
        // The war has no goals, so the surrender has to build one itself. The actor of that single
        // recorded goal shows who was chosen as receiver.
        StartWar({"ENG", "FRA"}, {"GER"});
        // The first country to join an empty faction becomes its leader, so one join is enough to
        // set up the leader's bonus.
        if (*test.m_Leader != '\0')
            Country(test.m_Leader).JoinFaction(&Faction("allies"), false, false);
        for (int i = 0; i < test.m_FraProvinces; ++i)
            AddProvince("GER", "FRA", {"GER"}, i == 0 ? test.m_FraPoints : 0);
        Country("GER").HandleSurrender();
        // Stops the test here if nothing was recorded, because the next line reads the first
        // entry.
        ASSERT_EQ(m_Executor.m_Executed.size(), 1u);
        EXPECT_EQ(m_Executor.m_Executed[0], std::string(test.m_Receiver) + ":conquer>GER");
        EXPECT_EQ(Country("GER").GetLastSurrender(), State().GetDate());
    }
}

TEST_F(CountrySurrenderTest, TheDailyStepWaitsThirtyDays)
{
    StartWar({"ENG"}, {"GER"});
    CCountry& ger = Country("GER");
    AddProvince("GER", "ENG", {"GER"}, 1);
    ger.SetNationalUnity(CFixedPoint(50));
    Refresh();
    // The level must be full before the dates are tried; otherwise the first step would do nothing
    // for the wrong reason.
    ASSERT_EQ(ger.GetSurrenderLevel().GetRaw(), 1000);
    COrvDate last = State().GetDate();
    // At 29 days the step must leave both the war and the stored date alone. The second half moves
    // the same date back one more day, to exactly 30, and the surrender goes through.
    last.AddHours(-29 * 24);
    ger.SetLastSurrender(last);
    ger.RunDailySurrenderStep(State().GetDate());
    EXPECT_TRUE(m_Executor.m_Executed.empty());
    EXPECT_EQ(ger.GetLastSurrender(), last);

    last.AddHours(-24);
    ger.SetLastSurrender(last);
    ger.RunDailySurrenderStep(State().GetDate());
    EXPECT_EQ(m_Executor.m_Executed, (std::vector<std::string>{"ENG:conquer>GER"}));
    EXPECT_EQ(ger.GetLastSurrender(), State().GetDate());
    EXPECT_FALSE(Status("GER", "ENG").HasWar()) << "the open goal took the loser out of the war";
}

// By peace order, the receiver's goals first among equals, annexing goals
// last; goals against others and failing ones are not carried out.
TEST_F(CountrySurrenderTest, GoalsAreCarriedOutInPeaceOrder)
{
    // Of the six goals, the one against SOV and SOV's own are skipped. Puppet leads by peace
    // order, the two always_ok goals tie and FRA goes first as receiver although ENG's was added
    // earlier, and conquer closes the list as the annexing type.
    CWar& war = StartWar({"ENG", "FRA"}, {"GER", "SOV"});
    Goal(war, "conquer", "FRA", "GER");
    Goal(war, "always_ok", "ENG", "GER");
    Goal(war, "always_ok", "FRA", "GER");
    Goal(war, "puppet", "FRA", "GER");
    Goal(war, "always_ok", "ENG", "SOV");
    Goal(war, "conquer", "SOV", "ENG");
    CCountry::ApplySurrenderPeace(Country("GER"), Tag("FRA"));
    EXPECT_EQ(m_Executor.m_Executed, (std::vector<std::string>{"FRA:puppet>GER", "FRA:always_ok>GER",
                                                               "ENG:always_ok>GER", "FRA:conquer>GER"}));
    EXPECT_FALSE(war.IsPartOfWar(Tag("GER")));
    EXPECT_TRUE(war.IsPartOfWar(Tag("SOV")));
}

TEST_F(CountrySurrenderTest, OneClosedGoalKeepsTheLoserAtWarWithoutGoalsAgainstIt)
{
    CWar& war = StartWar({"ENG"}, {"GER", "SOV"});
    Goal(war, "always_ok", "ENG", "GER");
    Goal(war, "conquer", "ENG", "GER");
    Goal(war, "always_ok", "ENG", "SOV");
    // Both goals against Germany are affected by one failure: always_ok answers closed, so Germany
    // stays in the war, but the goals against it are still removed.
    m_Executor.m_Closing = "always_ok";
    CCountry::ApplySurrenderPeace(Country("GER"), Tag("ENG"));
    EXPECT_TRUE(war.IsDefender(Tag("GER")));
    EXPECT_FALSE(war.HasWarGoalAgainst(Tag("GER")));
    EXPECT_TRUE(war.HasWarGoalAgainst(Tag("SOV")));
}

// A vassal the war holds no goal against becomes the receiver's puppet and
// leaves; one with a goal against it is cut loose and fights on.
TEST_F(CountrySurrenderTest, TheLosersVassals)
{
    CWar& war = StartWar({"ENG"}, {"GER", "SOV", "ITA"});
    Add<CAlliance>("GER", "SOV");
    Add<CVassal>("GER", "SOV");
    Add<CAlliance>("GER", "ITA");
    Add<CVassal>("GER", "ITA");
    // This goal is the sole difference between the two vassals, and so decides which of them
    // fights on.
    Goal(war, "always_ok", "ENG", "ITA");
    // Fills Germany's vassal list from the relations just added; the check below makes sure both
    // are in it before the peace runs.
    Refresh();
    ASSERT_EQ(Country("GER").GetVassals().size(), 2u);
    CCountry::ApplySurrenderPeace(Country("GER"), Tag("ENG"));
    EXPECT_EQ(m_Executor.m_Executed, (std::vector<std::string>{"ENG:conquer>GER", "ENG:puppet>SOV"}));
    EXPECT_FALSE(war.IsPartOfWar(Tag("SOV")));
    EXPECT_TRUE(war.IsDefender(Tag("ITA")));
    EXPECT_FALSE(Status("ITA", "GER").HasAlliance());
    EXPECT_EQ(Status("ITA", "GER").GetDependency(), nullptr);
    EXPECT_NE(Status("SOV", "GER").GetDependency(), nullptr) << "the puppet goal's own work is not done here";
}

// Occupied land of owners now at peace with the loser goes back.
TEST_F(CountrySurrenderTest, OccupiedLandGoesBackAfterThePeace)
{
    StartWar({"ENG"}, {"GER"});
    // A separate war, because leaving the English one would also end the fighting with France if
    // both were attackers in it.
    CWar& other = StartWar({"FRA"}, {"GER"});
    (void)other;
    CProvince& english = AddProvince("ENG", "GER", {"ENG"});
    CProvince& french = AddProvince("FRA", "GER", {"FRA"});
    CCountry::ApplySurrenderPeace(Country("GER"), Tag("ENG"));
    EXPECT_EQ(english.GetController(), Tag("ENG"));
    EXPECT_EQ(french.GetController(), Tag("GER")) << "still at war with FRA";
}

TEST_F(CountrySurrenderTest, WithoutAnyCasusBelliTypeNoGoalIsBuilt)
{
    // Replaces the types loaded by SetUp with an empty set, so neither the conquer nor the puppet
    // type can be found.
    CCasusBelliTypeDataBase::GetInstance().Load(Reader(""));
    CWar& war = StartWar({"ENG"}, {"GER"});
    CCountry::ApplySurrenderPeace(Country("GER"), Tag("ENG"));
    EXPECT_TRUE(m_Executor.m_Executed.empty());
    EXPECT_FALSE(war.IsPartOfWar(Tag("GER"))) << "the rest of the peace runs";
}

// The annexed country's land goes to its occupiers or the annexer; every
// other country's status towards it is reset, its own keep their values.
TEST_F(CountrySurrenderTest, AnnexationHandsOnLandAndResetsRelations)
{
    CWar& war = StartWar({"GER"}, {"ITA"});
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    // Land held by another country goes to that occupier, while land held by the rebels goes to
    // the annexer, as does Italy's home province, which it still controls itself.
    CProvince& heldByFrance = AddProvince("ITA", "FRA", {"ITA"});
    CProvince& heldByRebels = AddProvince("ITA", "REB", {"ITA"});
    // The reverse case: foreign land Italy occupies returns to its owner's control and is not
    // passed to the annexer.
    CProvince& occupiedSoviet = AddProvince("SOV", "ITA", {"SOV"});
    Add<CNap>("ENG", "ITA");
    // Value and threat are set in both directions, since the two sides are treated differently:
    // England's status towards Italy loses both, Italy's towards England loses just the threat.
    Status("ENG", "ITA").SetValue(CFixedPoint(50));
    Status("ITA", "ENG").SetValue(CFixedPoint(40));
    Status("ITA", "ENG").SetThreat(CFixedPoint(20));
    Status("ENG", "ITA").SetThreat(CFixedPoint(30));
    Country("ENG").GetSpyPresence(Tag("ITA").GetIndex())->SetLevel(CFixedPoint(3));
    // Counted after the pact was added, so that exactly one relation fewer is expected afterwards.
    const int relations = RelationCount();

    CCountry::Annex(Country("GER"), false, Tag("ITA"));

    const std::vector<std::string> logged = m_Shell.LoggedTypes();
    EXPECT_NE(std::find(logged.begin(), logged.end(), "ANNEX"), logged.end());
    EXPECT_FALSE(Country("ITA").Exists());
    EXPECT_EQ(heldByFrance.GetOwner(), Tag("FRA"));
    EXPECT_EQ(heldByRebels.GetOwner(), Tag("GER"));
    EXPECT_EQ(State().GetProvince(Tag("ITA").GetIndex())->GetOwner(), Tag("GER"));
    EXPECT_EQ(occupiedSoviet.GetController(), Tag("SOV"));
    EXPECT_FALSE(Country("ITA").GetFaction().IsValid());
    EXPECT_FALSE(Faction("axis").IsMember(Tag("ITA")));
    EXPECT_FALSE(war.IsPartOfWar(Tag("ITA")));
    EXPECT_FALSE(Status("GER", "ITA").HasWar());
    EXPECT_EQ(RelationCount(), relations - 1) << "the pact ended";
    EXPECT_EQ(Status("ENG", "ITA").GetValue(), CFixedPoint());
    EXPECT_EQ(Status("ENG", "ITA").GetThreat(), CFixedPoint());
    EXPECT_EQ(Status("ITA", "ENG").GetValue(), CFixedPoint(40)) << "the annexed country's own status keeps its value";
    EXPECT_EQ(Status("ITA", "ENG").GetThreat(), CFixedPoint()) << "but not its threat";
    EXPECT_EQ(Country("ENG").GetSpyPresence(Tag("ITA").GetIndex())->GetLevel(), CFixedPoint());
}

TEST_F(CountrySurrenderTest, AnnexingItselfOrTheNullCountryDoesNothing)
{
    CCountry::Annex(Country("GER"), false, Tag("GER"));
    CCountry::Annex(Country("GER"), false, CCountryTag());
    EXPECT_TRUE(Country("GER").Exists());
    // A real annexation logs ANNEX, so an empty log shows that both calls stopped before that
    // point.
    EXPECT_TRUE(m_Shell.LoggedTypes().empty());
}

TEST_F(CountrySurrenderTest, EnteringAndLeavingExile)
{
    CCountry& fra = Country("FRA");
    // England joins first and leads the faction, so France's exile does not involve a change of
    // leader here.
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    fra.JoinFaction(&Faction("allies"), false, false);
    fra.SetManpower(CFixedPoint(55));
    fra.SetOfficers(CFixedPoint(7));
    fra.GetGoods(COUNTRY_GOODS_EXILE_POOL).Set(GOODS_MONEY, CFixedPoint(9));

    fra.SetGovernmentInExile(true);
    EXPECT_TRUE(fra.IsGovernmentInExile());
    // A tenth is kept: 55 is 55000 raw and becomes 5500, and the officers go from 7000 to 700. The
    // exile pool is emptied altogether.
    EXPECT_EQ(fra.GetManpower().GetRaw(), 5500);
    EXPECT_EQ(fra.GetOfficers().GetRaw(), 700);
    EXPECT_EQ(fra.GetGoods(COUNTRY_GOODS_EXILE_POOL).Get(GOODS_MONEY), CFixedPoint());

    // If the call did not notice that the state is unchanged, manpower would be cut a second time,
    // to 550.
    fra.SetGovernmentInExile(true);
    EXPECT_EQ(fra.GetManpower().GetRaw(), 5500) << "the same state again changes nothing";

    fra.SetGovernmentInExile(false);
    EXPECT_FALSE(fra.IsGovernmentInExile());
    EXPECT_EQ(fra.GetManpower().GetRaw(), 5500) << "manpower is not given back";
}

// A leader going into exile hands the lead to the member of the highest base
// IC that is not in exile, the first of equals.
TEST_F(CountrySurrenderTest, AnExiledLeaderHandsOverTheFaction)
{
    // France joins first and so is the leader that has to hand over.
    for (const char* tag : {"FRA", "ENG", "SOV", "ITA"})
        Country(tag).JoinFaction(&Faction("allies"), false, false);
    Country("ENG").SetMaxIC(20);
    Country("SOV").SetMaxIC(20);
    // Italy has by far the highest base IC but is in exile itself, so it is passed over. England
    // and the Soviets tie at 20, and England joined earlier.
    Country("ITA").SetMaxIC(90);
    Country("ITA").SetGovernmentInExileFlag(true);
    Country("FRA").SetGovernmentInExile(true);
    EXPECT_EQ(Faction("allies").GetFactionLeader(), Tag("ENG"));
    EXPECT_TRUE(Faction("allies").IsMember(Tag("FRA")));

    Country("GER").JoinFaction(&Faction("axis"), false, false);
    Country("GER").SetGovernmentInExile(true);
    EXPECT_EQ(Faction("axis").GetFactionLeader(), Tag("GER")) << "a faction of one keeps its leader";
}

} // namespace
