// The military and exile effects: "split_troops", "load_oob",
// "remove_brigade" and "form_government_in_exile".

#include "province_effect_fixture.h"

#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/adjacency.h"
#include "map/continent.h"
#include "map/province_template.h"
#include "script/military_effects.h"

#include <algorithm>
#include <set>

using namespace province_effect_test;

namespace
{
// Records arrivals; the units listed fight.
class CFighting : public CArrivals
{
public:
    // The unit's address decides, so a unit not put in the set reports no combat.
    bool IsInCombat(const CUnit& unit) const override { return m_Fighting.count(&unit) != 0; }
    std::set<const CUnit*> m_Fighting;
};

// Split tests run on two scopes: m_Split names the receiving country, ENG, and its root m_Root
// names the source, GER. The fixture first holds the units it makes outside the countries' lists,
// so a test calls HandOverToCountry before an effect can find them there.
class MilitaryEffect : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        SetUnitOwners(&m_Fighting);
        SetTexts({{"SPLIT_TROOPS_EFF", "$VALUE$% of $NAME$"},
                  {"REMOVE_BRIGADE", "remove $NAME$"},
                  {"FORM_GOVERMENT_IN_EXILE", "exile"},
                  {"REVOKE_GOVERMENT_IN_EXILE", "home"},
                  {"extra.txt", "Reinforcements"}});
        for (int id = 1; id <= 5; ++id)
            Hold(id, "GER");
        Country("GER").SetOfficerRatio(CFixedPoint(1));
        Country("ENG").SetOfficerRatio(CFixedPoint(1));
        m_Root.SetCountry(Tag("GER"));
        m_Split.SetCountry(Tag("ENG"));
        m_Split.SetRoot(&m_Root);
        m_Log.clear();
    }
    void LoadDefinitions() override
    {
        // The unit types again, with the officers they need.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 3 default_organisation = 40 officers = 80 }\n"
                  "hq_brigade = { type = land max_strength = 1 default_organisation = 20 officers = 10 }\n"
                  "destroyer = { type = naval max_strength = 100 default_organisation = 30 officers = 20 }\n"
                  "interceptor = { type = air max_strength = 100 default_organisation = 30 officers = 10 }\n");
        // The database read before is deleted, so the types go into a new instance instead of on
        // top of the earlier ones.
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    }
    void TearDown() override
    {
        // The relation holds a bare pointer to the war, so it is cleared while m_War still owns
        // the object. Tests that start no war leave m_War null and skip this step.
        if (m_War != nullptr)
            Country("SOV").GetRelation(Tag("ENG").GetIndex())->SetWar(nullptr);
        m_War.reset();
        // The continents are locals of the exile test and are gone when this runs; clearing the
        // pointers keeps the base teardown from meeting them.
        for (int id = 1; id <= 5; ++id)
            Province(id).SetContinent(nullptr);
        ProvinceEffectTest::TearDown();
    }

    void Split(const std::string& share) { ReadRoot("split_troops = " + share)->Execute(m_Split, 0); }
    // The pointers returned do not own the units. They stay good through HandOverToCountry and a
    // split, because the unit changes lists without being made anew.
    std::vector<CUnit*> Divisions(int count, int location = 1)
    {
        std::vector<CUnit*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(&Make(LEVEL_DIVISION, location, {"infantry_brigade", "infantry_brigade"}));
        return made;
    }
    // The adjacency is entered at one end: Link(1, 2) lets Alpha see Bravo, while Bravo gets no
    // way back.
    void Link(int from, int to, int type = ADJACENCY_NONE)
    {
        SAdjacency adjacency;
        adjacency.m_Type = type;
        adjacency.m_Neighbour = to;
        Province(from).GetTemplate()->AddAdjacency(adjacency);
    }
    // Ownership is kept in two places, the unit's owner tag and the country's unit list. Both must
    // agree, so a half-finished transfer fails the check.
    static bool Owns(const char* tag, const CUnit& unit)
    {
        return unit.GetOwner() == Tag(tag) && Country(tag).GetUnits().Contains(unit);
    }
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
                lines.push_back(line.m_Text);
        return lines;
    }
    // The units the fixture made now belong to the countries.
    void HandOverToCountry(const char* tag)
    {
        // The pointers are gathered first because Release takes a unit out of the list, which
        // would upset a loop still walking it. A second call in the same test hands over just the
        // units made since the first.
        std::vector<const CUnit*> held;
        for (const std::unique_ptr<CUnit>& unit : m_Units.GetUnits())
            held.push_back(unit.get());
        for (const CUnit* unit : held)
            Country(tag).AddUnit(m_Units.Release(*unit));
    }

    CFighting m_Fighting;
    CEventScope m_Root{4242, nullptr};
    CEventScope m_Split{4242, nullptr};
    std::unique_ptr<CWar> m_War;
};

TEST_F(MilitaryEffect, HalfOfEightDivisionsMovesAtMostFourByTheScopesDraws)
{
    const std::vector<CUnit*> divisions = Divisions(8);
    HandOverToCountry("GER");
    Country("GER").SetManpower(CFixedPoint(11));
    Country("GER").SetOfficers(CFixedPoint(1000));
    Country("ENG").SetOfficers(CFixedPoint(5));

    // The walk, replayed on a copy of the scope: both budgets are eight,
    // each move takes two of each, every draw below 50 moves.
    CEventScope replay(m_Split);
    std::vector<const CUnit*> expected;
    for (const CUnit* unit : divisions)
    {
        // The limit is tested before the draw. Sixteen brigades at a share of 0.5 give a budget of
        // 8, and two per division use it up after 4 moves; from then on no number is drawn, which
        // the state check below depends on.
        if (expected.size() == 4)
            break;
        if (replay.GetSeededRandom() % 100 < 50)
            expected.push_back(unit);
    }
    ASSERT_FALSE(expected.empty());

    Split("0.5");
    std::vector<const CUnit*> moved;
    for (const CUnit* unit : divisions)
        if (Owns("ENG", *unit))
            moved.push_back(unit);
        else
            EXPECT_TRUE(Owns("GER", *unit));
    EXPECT_EQ(moved, expected);
    // Equal states show that the effect drew as often as the replay; one more draw after the
    // fourth move would part them.
    EXPECT_EQ(m_Split.GetRandomStateValue(), replay.GetRandomStateValue());
    // Two brigades of 80 officers each per moved division, at a ratio of 1.
    const int officers = static_cast<int>(moved.size()) * 160;
    EXPECT_EQ(Country("GER").GetOfficers(), CFixedPoint(1000 - officers));
    EXPECT_EQ(Country("ENG").GetOfficers(), CFixedPoint(5 + officers));
    // Manpower follows the share and not the number of divisions that moved: half of 11 is 5.5,
    // held as 5500 because a raw value counts thousandths.
    EXPECT_EQ(Country("GER").GetManpower().GetRaw(), 5500);
    EXPECT_EQ(Country("ENG").GetManpower().GetRaw(), 5500);
}

TEST_F(MilitaryEffect, AllMovesEveryQualifyingUnitAndNothingMovesNothing)
{
    const std::vector<CUnit*> divisions = Divisions(8);
    HandOverToCountry("GER");
    Country("GER").SetManpower(CFixedPoint(20));

    Split("0");
    for (const CUnit* unit : divisions)
        EXPECT_TRUE(Owns("GER", *unit));
    EXPECT_EQ(Country("GER").GetManpower(), CFixedPoint(20));
    EXPECT_EQ(Country("ENG").GetManpower(), CFixedPoint());
    // The intel of every province is made again all the same.
    EXPECT_EQ(State().GetProvinceUpdates(), std::vector<int>{CGameState::ALL_PROVINCES});

    // Every unit leaves the list it is walked in: none is passed over.
    Split("1");
    for (const CUnit* unit : divisions)
        EXPECT_TRUE(Owns("ENG", *unit));
    EXPECT_EQ(Country("GER").GetManpower(), CFixedPoint());
    EXPECT_EQ(Country("ENG").GetManpower(), CFixedPoint(20));

    // A share beyond the whole hands over no more manpower than there is.
    Country("ENG").SetManpower(CFixedPoint(10));
    // The roles are turned round: GER receives, and the root m_Split makes ENG the source. A share
    // of 2.5 of 10 would be 25, yet 10 change hands, so the source ends at 0 and not below it.
    CEventScope back(4242, nullptr);
    back.SetCountry(Tag("GER"));
    back.SetRoot(&m_Split);
    ReadRoot("split_troops = 2.5")->Execute(back, 0);
    EXPECT_EQ(Country("ENG").GetManpower(), CFixedPoint());
    EXPECT_EQ(Country("GER").GetManpower(), CFixedPoint(10));
}

TEST_F(MilitaryEffect, FightingCarriedCarryingTheatresAndLentUnitsStay)
{
    CUnit& fighting = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    m_Fighting.m_Fighting.insert(&fighting);
    CUnit& fleet = Make(LEVEL_NAVY, 1, {"destroyer"});
    CUnit& aboard = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    fleet.AsNavy()->LoadArmy(*aboard.AsArmy());
    CUnit& theatre = Make(LEVEL_THEATRE, 1, {"hq_brigade"});
    CUnit& lent = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    lent.SetExpeditionary(Tag("SOV"), COrvDate("1939.1.1"));
    CUnit& corps = Make(LEVEL_CORPS, 1, {"hq_brigade"});
    CUnit& child = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    child.AttachTo(corps);
    CUnit& wing = Make(LEVEL_AIR, 1, {"interceptor"});
    HandOverToCountry("GER");
    ASSERT_TRUE(aboard.IsCarried());

    // (A fleet made in a land province is logged as out of port.)
    m_Log.clear();
    // A full share rules out the draw and the budgets as reasons to stay, so the units still with
    // GER were held back by what they are or do.
    Split("1");
    for (const CUnit* unit : {&fighting, &fleet, &aboard, &theatre, &lent})
        EXPECT_TRUE(Owns("GER", *unit)) << unit->GetLevel();
    // A headquarters goes alone: its units stay with the source.
    EXPECT_TRUE(Owns("ENG", corps));
    EXPECT_TRUE(corps.GetChildren().empty());
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_TRUE(Owns("ENG", wing));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(MilitaryEffect, AMovedArmyStepsIntoTheFirstNeighbourItsSideHoldsAlone)
{
    // From Alpha: Bravo is held by a third country, Charlie lies beyond an
    // impassable border, Delta holds a unit of the source, Echo is free.
    Hold(2, "SOV");
    // The three unsuitable neighbours are linked before Echo, so a search in link order that left
    // out one of its checks would stop too early, in Bravo, Charlie or Delta.
    Link(1, 2);
    Link(1, 3, ADJACENCY_IMPASSABLE);
    Link(1, 4);
    Link(1, 5);
    CUnit& army = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    CUnit& fleet = Make(LEVEL_NAVY, 1, {"destroyer"});
    // Fighting, the unit in Delta stays with the source.
    m_Fighting.m_Fighting.insert(&Make(LEVEL_DIVISION, 4, {"infantry_brigade"}));
    HandOverToCountry("GER");

    Split("1");
    ASSERT_TRUE(Owns("ENG", army));
    EXPECT_EQ(army.GetLocation(), &Province(5));
    // Fleets stay where they are.
    ASSERT_TRUE(Owns("ENG", fleet));
    EXPECT_EQ(fleet.GetLocation(), &Province(1));

    // With no neighbour to take, the army stays.
    Hold(5, "SOV");
    CUnit& second = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    HandOverToCountry("GER");
    Split("1");
    ASSERT_TRUE(Owns("ENG", second));
    EXPECT_EQ(second.GetLocation(), &Province(1));
}

TEST_F(MilitaryEffect, SplitNamesTheSourceAndTheShare)
{
    // Y and W are colour letters around the name; neither is a hexadecimal digit, so the escape
    // ends after A7. The name is that of the root's country, GER, and not of ENG, the scope's own.
    EXPECT_EQ(ReadRoot("split_troops = 0.5")->GetListDescription(m_Split, 0, "", 0), "50% of \xA7YGermany\xA7W");
    EXPECT_EQ(ReadRoot("split_troops = 0.333")->GetListDescription(m_Split, 0, "", 0), "33.3% of \xA7YGermany\xA7W");
}

TEST_F(MilitaryEffect, RemoveBrigadeTakesTheFirstExactNameOrQueuesALastSubUnit)
{
    CUnit& division = Make(LEVEL_DIVISION, 1, {"infantry_brigade", "infantry_brigade", "infantry_brigade"});
    // Two brigades share a name so that taking the first match can be told apart from taking both.
    const char* names[] = {"Alpha Brigade", "Bravo Brigade", "Bravo Brigade"};
    for (int i = 0; i < 3; ++i)
        division.GetSubUnits()[static_cast<std::size_t>(i)]->SetName(names[i]);
    CUnit& single = Make(LEVEL_DIVISION, 2, {"infantry_brigade"});
    single.GetSubUnits().front()->SetName("Solo Brigade");
    CUnit& fleet = Make(LEVEL_NAVY, 1, {"destroyer", "destroyer"});
    fleet.GetSubUnits().back()->SetName("Lost Flotilla");
    HandOverToCountry("GER");

    EXPECT_EQ(Describe("remove_brigade = \"Bravo Brigade\""), "remove \xA7YBravo Brigade\xA7W");
    // None of the three matches: one differs in letter case, one is just the start of a name and
    // one is not in use. The count of 3 shows that nothing was taken.
    Run("remove_brigade = \"bravo brigade\" remove_brigade = \"Bravo\" remove_brigade = \"Nobody\"");
    EXPECT_EQ(division.GetSubUnitCount(), 3);

    Run("remove_brigade = \"Bravo Brigade\"");
    ASSERT_EQ(division.GetSubUnitCount(), 2);
    EXPECT_EQ(division.GetSubUnits()[0]->GetName(), "Alpha Brigade");
    EXPECT_EQ(division.GetSubUnits()[1]->GetName(), "Bravo Brigade");

    // The last sub-unit stays until its queued unit goes at the next hour.
    Run("remove_brigade = \"Solo Brigade\"");
    EXPECT_EQ(single.GetSubUnitCount(), 1);
    EXPECT_TRUE(Owns("GER", single));

    // A ship taken away is kept among the sunk ships.
    Run("remove_brigade = \"Lost Flotilla\"");
    EXPECT_EQ(fleet.GetSubUnitCount(), 1);
    ASSERT_EQ(State().GetSunkShips().size(), 1u);
    EXPECT_EQ(State().GetSunkShips().front()->GetName(), "Lost Flotilla");
}

TEST_F(MilitaryEffect, LoadOOBReadsOnePlainFileOfTheUnitsFolder)
{
    WriteReal(m_Base / "history" / "units" / "extra.txt",
              "division = { name = \"Extra Division\" location = 2 "
              "regiment = { type = infantry_brigade } regiment = { type = infantry_brigade } }\n");
    // The files in the deeper folder and beside the history folder exist, so their refusal below
    // comes from the form of the name and not from a missing file.
    WriteReal(m_Base / "history" / "units" / "deeper" / "extra.txt", "division = { location = 2 }\n");
    WriteReal(m_Base / "outside.txt", "division = { location = 2 }\n");
    EXPECT_EQ(Describe("load_oob = extra.txt"), "Reinforcements");

    // Steps upward, a subfolder, a drive prefix, a leading backslash and the empty name are
    // refused with one error line and no unit; missing.txt has a plain form but no file behind it.
    for (const char* name : {"../../outside.txt", "deeper/extra.txt", "..", "missing.txt", "C:extra.txt",
                             "\\extra.txt", ""})
    {
        SCOPED_TRACE(name);
        m_Log.clear();
        Run(std::string("load_oob = \"") + name + "\"");
        EXPECT_EQ(Country("GER").GetUnits().GetCount(), 0);
        EXPECT_EQ(ErrorLines().size(), 1u);
    }

    // A known start makes the count below exact: one division and two regiments take three
    // numbers, and 70 + 3 = 73.
    CUnit::SetCounter(70);
    m_Log.clear();
    Run("load_oob = extra.txt");
    EXPECT_TRUE(ErrorLines().empty());
    ASSERT_EQ(Country("GER").GetUnits().GetCount(), 1);
    const CUnit& unit = *Country("GER").GetUnits().GetUnits().front();
    EXPECT_EQ(unit.GetName(), "Extra Division");
    EXPECT_EQ(unit.GetLocation(), &Province(2));
    EXPECT_EQ(unit.GetSubUnitCount(), 2);
    EXPECT_EQ(Country("GER").GetOrderOfBattleFile(), "extra.txt");
    // Identities come from the unit counter.
    EXPECT_GE(unit.GetId().GetId(), 70u);
    EXPECT_EQ(CUnit::GetCounter(), 73);
}

TEST_F(MilitaryEffect, ExileHandsTheHostsContinentToTheHostOrTheOwners)
{
    CContinent home("home", 6);
    CContinent abroad("abroad", 6);
    for (int id = 1; id <= 4; ++id)
        Province(id).SetContinent(&home);
    Province(5).SetContinent(&abroad);
    // The host's capital picks the continent that changes hands. Province 3 lies on home, so Echo,
    // abroad, is left as it is.
    Country("ENG").SetCapital(3);
    // GER holds SOV's Alpha, the host's Bravo, its own Delta and SOV's Echo
    // abroad; SOV fights the host.
    Hold(1, "SOV", "GER");
    Hold(2, "ENG", "GER");
    Hold(3, "ENG");
    Hold(4, "GER");
    Hold(5, "SOV", "GER");
    m_War = std::make_unique<CWar>();
    Country("SOV").GetRelation(Tag("ENG").GetIndex())->SetWar(m_War.get());
    m_Scope.SetFromCountry(Tag("ENG"));

    EXPECT_EQ(Describe("form_government_in_exile = yes"), "exile");
    Run("form_government_in_exile = yes");
    EXPECT_TRUE(Country("GER").IsGovernmentInExile());
    // Alpha belongs to SOV but goes to ENG, because its owner is at war with the host. Delta is
    // GER's own and keeps its controller.
    EXPECT_EQ(Province(1).GetController(), Tag("ENG"));
    EXPECT_EQ(Province(2).GetController(), Tag("ENG"));
    EXPECT_EQ(Province(4).GetController(), Tag("GER"));
    EXPECT_EQ(Province(5).GetController(), Tag("GER"));

    // Without a host only the government changes.
    Hold(1, "SOV", "GER");
    // Alpha was put back under GER just before, since the first run gave it to ENG; without that
    // the last check could not tell whether a transfer took place. A default tag is no country,
    // hence no host.
    m_Scope.SetFromCountry(CCountryTag());
    EXPECT_EQ(Describe("form_government_in_exile = no"), "home");
    Run("form_government_in_exile = no");
    EXPECT_FALSE(Country("GER").IsGovernmentInExile());
    EXPECT_EQ(Province(1).GetController(), Tag("GER"));
}
} // namespace
