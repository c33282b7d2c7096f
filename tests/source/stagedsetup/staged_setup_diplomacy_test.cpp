// The staged setup's diplomacy stage: what the choices cost and the ranges
// the points allow, which faction a country heads for, and the leaves and
// joins when the stage ends: wars left, provinces and units back home,
// vassals carried along.

#include "source/stagedsetup/staged_setup_fixture.h"

#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/building.h"
#include "map/province_building.h"
#include "rules/defines.h"
#include "stagedsetup/staged_setup_commands.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
using namespace staged_setup_test;

// Raw thousandths, like the other defines: a distance of 30 and a neutrality of 80.
constexpr int JOIN_DISTANCE = 30000;
constexpr int INVITE_NEUTRALITY = 80000;

// Sets up three countries and three factions to test choices and their outcome at the end of the
// diplomacy stage. GER and ENG have players, while SOV is left to the computer. A test places
// countries, factions and wars first, starts the mode so that these become the saved state, makes
// its choices by command or directly in the entry, and calls EndStage, which carries out the
// leaves and joins. Wars and defines are global, so TearDown has to clear them for the next test.
class StagedSetupDiplomacyTest : public StagedSetupTest
{
protected:
    void SetUp() override
    {
        StagedSetupTest::SetUp();
        // The types exist but no province is given a base, so a fleet sent home to GER finds no
        // port there.
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { max_level = 10 port = yes }\nair_base = { max_level = 10 }\n"));
        // The list is built from the ideology groups, so those must be loaded by now. The
        // assertion stops a test from running on a wrong set of factions.
        State().SetFactions(CIdeologyDataBase::GetInstance().BuildFactionList());
        ASSERT_EQ(State().GetFactions().size(), 3u);
        SetDefine(CDefines::GROUP_ALIGNMENT, static_cast<int>(EAlignmentDefine::FACTION_JOIN_DIST), JOIN_DISTANCE);
        SetDefine(CDefines::GROUP_DIPLOMACY, static_cast<int>(EDiplomacyDefine::INVITE_FACTION_NEUTRALITY),
                  INVITE_NEUTRALITY);
        Hold(1, "GER");
        Hold(2, "ENG");
        Hold(3, "SOV");
        Hold(4, "GER");
        Hold(5, "ENG");
        // Gives GER capital 1, ENG 2 and SOV 3, each a province that the country holds. Units that
        // come home in these tests end up in the capital.
        for (const char* tag : {"GER", "ENG", "SOV"})
            Country(tag).SetCapital(Tag(tag).GetIndex() == Tag("GER").GetIndex() ? 1
                                    : Tag(tag).GetIndex() == Tag("ENG").GetIndex() ? 2
                                                                                   : 3);
    }
    void TearDown() override
    {
        // The mode ends first because its entries can point at factions owned by the ideology
        // database, which is deleted further down.
        Manager().Reset();
        EndWars();
        CBuildingDataBase::SetInstance(nullptr);
        CIdeologyDataBase::DeleteInstance();
        // Clears both groups whole, so a test may set other defines in them without adding its own
        // clean-up.
        for (CDefines::EGroup group : {CDefines::GROUP_ALIGNMENT, CDefines::GROUP_DIPLOMACY})
            for (std::int32_t& value : CDefines::GetInstance().GetGroup(group))
                value = 0;
        StagedSetupTest::TearDown();
    }
    void LoadDefinitions() override
    {
        // The corners give the distances used below: allies at (0, -100), axis at (-100, 100) and
        // comintern at (100, 100). The order here is also the order of the factions, so the first
        // weight of a list belongs to the allies.
        CIdeologyDataBase::GetInstance().Load(script_test::MakeTextReader(
            "democracy = { position = { x = 0 y = -100 } faction = { tag = allies } liberal = { } }\n"
            "fascism = { position = { x = -100 y = 100 } faction = { tag = axis } nazi = { } }\n"
            "communism = { position = { x = 100 y = 100 } faction = { tag = comintern } stalinist = { } }\n"));
    }
    static void SetDefine(CDefines::EGroup group, int index, int raw)
    {
        CDefines::GetInstance().GetGroup(group)[static_cast<std::size_t>(index)] = raw;
    }
    static CFaction& Faction(const char* tag) { return CIdeologyDataBase::GetInstance().GetFaction(tag); }
    static CIdeologyGroup& Group(const char* key) { return *CIdeologyDataBase::GetInstance().FindGroup(key); }
    static void PlaceAt(const char* country, const char* group, int offsetX = 0)
    {
        // The offset is in thousandths and moves along x alone, so it equals the distance from the
        // group's corner. That lets a test stand exactly at a limit.
        Country(country).SetAlignmentPosition(Group(group).GetX() + CFixedPoint::FromRaw(offsetX), Group(group).GetY());
    }
    static CCgmDiplomacyEntry& Entry(const char* country) { return *Manager().GetDiplomacyEntry(Tag(country)); }
    static CWar& StartWar(const std::vector<const char*>& attackers, const std::vector<const char*>& defenders)
    {
        // The active list does not delete its wars; EndWars does. The countries are told of the
        // change after both sides are complete, so none of them works from a half-filled war.
        CWar* war = new CWar;
        State().AddActiveWar(war);
        for (const char* tag : attackers)
            war->AddAttacker(false, false, Tag(tag));
        for (const char* tag : defenders)
            war->AddDefender(false, false, Tag(tag));
        for (const char* tag : {"GER", "ENG", "SOV"})
            Country(tag).OnWarStatusChanged();
        return *war;
    }
    static void EndWars()
    {
        // Takes the head until the list is empty. Each war leaves the list before it is deleted,
        // so the list never holds a dead pointer, and the countries refresh their war status at
        // the end.
        while (!State().GetActiveWars().IsEmpty())
        {
            CWar* war = State().GetActiveWars().GetHead()->GetValue();
            State().RemoveWar(war);
            delete war;
        }
        for (const char* tag : {"GER", "ENG", "SOV"})
            Country(tag).OnWarStatusChanged();
    }
    static void MakeVassal(const char* overlord, const char* vassal)
    {
        // The overlord is the first party and the vassal the second; swapped, the bond would run
        // the other way. Both countries then rebuild their lists, which GetVassals reads.
        auto* bond = new CVassal;
        bond->SetFirst(Tag(overlord));
        bond->SetSecond(Tag(vassal));
        bond->SetStartDate(State().GetDate());
        State().GetDiplomacy().AddRelation(bond);
        Country(overlord).UpdateRelationsAndLists();
        Country(vassal).UpdateRelationsAndLists();
    }
    // The unit given to the country's own list, where the game keeps it.
    CUnit& Own(int level, int location, const std::vector<const char*>& types, const char* owner = "GER")
    {
        // Ownership passes from the fixture's m_Units to the country, so a unit removed at the end
        // of the stage is destroyed and references to it die with it.
        CUnit& made = Make(level, location, types, owner);
        return Country(owner).AddUnit(m_Units.Release(made));
    }
    void WriteTemplate(const std::string& diplomacy)
    {
        WriteData("cgm/t.txt", "template_default = { diplomacy = { " + diplomacy + " } }\n");
        ASSERT_TRUE(Manager().LoadTemplates("cgm/t.txt"));
    }
    static void EndStage()
    {
        // Stage 1 follows diplomacy, and it begins when the second player confirms. The leaves and
        // joins have been settled by the time this returns.
        CCgmSetStageCommand german(Tag("GER"), 1);
        CCgmSetStageCommand english(Tag("ENG"), 1);
        ASSERT_TRUE(Run(german, HOST_PLAYER));
        ASSERT_TRUE(Run(english, ENGLISH_PLAYER));
        ASSERT_EQ(Manager().GetStage(), 1);
    }
};

// The configured 20 is the price of the full range of 100, so a change of 10 costs 2. A change of
// 9.999 comes to 1.9998 and is cut to 1, and a move downwards costs as much as one upwards.
TEST_F(StagedSetupDiplomacyTest, NeutralityCostsTruncateToWholePoints)
{
    WriteTemplate("neutrality_cost = 20");
    const CCGMTemplate* rules = Manager().GetTemplate("GER");
    const struct
    {
        int change, cost;
    } cases[] = {{10000, 2000}, {9999, 1000}, {-10000, 2000}, {100000, 20000}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CStagedSetupManager::GetNeutralityCost(rules, CFixedPoint::FromRaw(c.change)).GetRaw(), c.cost)
            << c.change;
    // Without a template there are no prices, so even a change of 50 is free.
    EXPECT_EQ(CStagedSetupManager::GetNeutralityCost(nullptr, CFixedPoint(50)), CFixedPoint());
}

TEST_F(StagedSetupDiplomacyTest, TheRangeCoversWhatThePointsAndThoseSpentReach)
{
    const auto range = [](int remaining, int full, int spent, int value) {
        // The reach either way is (remaining + spent) / full × 100, around the saved value and
        // clamped to 0 and 100. With 5 of 20 at hand that is 25, so 40 gives 15 to 65; with 10 it
        // is 50, and -10 becomes 0.
        const auto [low, high] = CStagedSetupManager::GetAffordableRange(
            remaining, full, spent, CFixedPoint::FromRaw(value), CFixedPoint(), CFixedPoint(100));
        return std::make_pair(low.GetRaw(), high.GetRaw());
    };
    // A free slider stays where it is saved.
    EXPECT_EQ(range(50, 0, 0, 40000), std::make_pair(40000, 40000));
    // Half the full cost at hand: half the range either way, clamped.
    EXPECT_EQ(range(10, 20, 0, 40000), std::make_pair(0, 90000));
    EXPECT_EQ(range(5, 20, 0, 40000), std::make_pair(15000, 65000));
    // Nothing left but 5 spent on this slider: it can still go back.
    EXPECT_EQ(range(0, 20, 5, 40000), std::make_pair(15000, 65000));
    EXPECT_EQ(range(0, 20, 0, 40000), std::make_pair(40000, 40000));
}

// Adds up one choice of each kind: 10 of neutrality at 20 per 100 costs 2, half a weight at 10
// costs 5, and the leave costs 4. Of 30 points 19 remain.
TEST_F(StagedSetupDiplomacyTest, TheLocalPlayersBudgetCountsEveryChoice)
{
    WriteTemplate("total_points = 30 neutrality_cost = 20 alignment_cost = 10 faction_leave_cost = 4");
    // SOV joins before GER, so that GER is a member which has something to leave.
    Country("SOV").JoinFaction(&Faction("comintern"), false, false);
    Country("GER").JoinFaction(&Faction("comintern"), false, false);
    // This value is saved when the mode starts, and the 60 set afterwards is the change being
    // priced.
    Country("GER").SetNeutrality(CFixedPoint(50));
    StartMode();
    Country("GER").SetNeutrality(CFixedPoint(60));
    CCgmDiplomacyEntry& entry = Entry("GER");
    entry.m_Leave = true;
    // Half the weight towards the first faction.
    const std::vector<CFixedPoint> weights = {CFixedPoint::FromRaw(500), CFixedPoint(), CFixedPoint()};
    // Called for its side effect: it stores the weights in the entry, where the point update finds
    // them. The returned position is not needed here.
    Manager().ComputeAlignmentPosition(entry, weights);
    Manager().UpdateDiplomacyPoints();
    EXPECT_EQ(entry.m_NeutralityCost, 2);
    EXPECT_EQ(entry.m_AlignmentCosts, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(entry.m_FactionLeaveCost, 4);
    EXPECT_EQ(Manager().GetRemainingPoints(0), 30 - 2 - 5 - 4);
    EXPECT_EQ(Manager().GetFactionValue(entry, Faction("allies")), 5);
    EXPECT_EQ(Manager().GetFactionValue(entry, CNullFaction::GetInstance()), 0);
    // The 5 points already in this slider count as available again: 19 + 5 = 24 against a full
    // price of 10, which reaches past both ends of the range.
    const auto [low, high] = Manager().GetFactionRange(entry, Faction("allies"));
    EXPECT_EQ(std::make_pair(low.GetRaw(), high.GetRaw()), std::make_pair(0, 100000)) << "24 of 10 at hand";
}

// The neutrality and the leave are checked against the diplomacy points on
// every machine, in the diplomacy stage alone.
TEST_F(StagedSetupDiplomacyTest, ChoicesBeyondThePointsOrOutOfTheStageAreRefused)
{
    // With 6 points in all, neutrality at 20 per 100 and the leave at 4 compete for the same
    // budget.
    WriteTemplate("total_points = 6 neutrality_cost = 20 faction_leave_cost = 4");
    Country("SOV").JoinFaction(&Faction("comintern"), false, false);
    Country("GER").JoinFaction(&Faction("comintern"), false, false);
    Country("GER").SetNeutrality(CFixedPoint(50));
    StartMode();
    // Makes sure GER is able to leave at all, so a refusal further down can be put down to the
    // points.
    ASSERT_TRUE(Country("GER").CanLeaveFaction());
    const auto neutrality = [](int whole) {
        auto command = std::make_unique<CCgmNeutralityChangeCommand>(Tag("GER"), CFixedPoint(whole));
        command->SetSender(HOST_PLAYER);
        return command;
    };
    CCgmLeaveFactionCommand leave(Tag("GER"), true);
    leave.SetSender(HOST_PLAYER);
    // A change of 5 costs a whole point.
    EXPECT_TRUE(neutrality(84)->IsValid()) << "6 points";
    // Measured from the saved 50: 34 costs 6.8, cut to 6, which just fits, while 35 costs 7.
    EXPECT_FALSE(neutrality(85)->IsValid()) << "7 points";
    EXPECT_TRUE(neutrality(16)->IsValid()) << "downwards alike";
    EXPECT_FALSE(neutrality(15)->IsValid());
    // The move to 70 costs 4 and leaves 2, too little for the leave. Going to 60 replaces that
    // cost with 2 instead of adding to it, so 4 are left and the leave fits exactly.
    ASSERT_TRUE(Run(*neutrality(70), HOST_PLAYER));
    EXPECT_FALSE(leave.IsValid()) << "4 more of the 2 left";
    ASSERT_TRUE(Run(*neutrality(60), HOST_PLAYER));
    EXPECT_TRUE(leave.IsValid()) << "4 more of the 4 left";
    ASSERT_TRUE(Run(leave, HOST_PLAYER));
    // With 4 spent on the leave, a change of 20 would bring the total to 8 of 6. Returning to the
    // saved 50 costs nothing and is accepted.
    EXPECT_FALSE(neutrality(70)->IsValid()) << "the leave is paid for";
    EXPECT_TRUE(neutrality(50)->IsValid()) << "points given back";

    CCgmSetStageCommand german(Tag("GER"), 1);
    CCgmSetStageCommand english(Tag("ENG"), 1);
    ASSERT_TRUE(Run(german, HOST_PLAYER));
    ASSERT_TRUE(Run(english, ENGLISH_PLAYER));
    ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_TECHNOLOGY);
    // The same value passed a moment ago and costs nothing, so the stage is the sole reason for
    // this refusal.
    EXPECT_FALSE(neutrality(50)->IsValid()) << "after the diplomacy stage";
    CCgmAlignmentChangeCommand alignment(Tag("GER"), CFixedPoint(), CFixedPoint());
    alignment.SetSender(HOST_PLAYER);
    EXPECT_FALSE(alignment.IsValid()) << "after the diplomacy stage";
}

TEST_F(StagedSetupDiplomacyTest, TheAlignmentMovesTowardsTheWeightedFactions)
{
    PlaceAt("GER", "democracy");
    // Puts GER at the origin, so the way to the allies' corner runs straight along y.
    Country("GER").SetAlignmentPosition(CFixedPoint(), CFixedPoint());
    StartMode();
    CCgmDiplomacyEntry& entry = Entry("GER");
    // The first two corners lie 100 and 200 apart: a squared distance of 50000.
    EXPECT_EQ(Manager().GetFactionSpacing(), CFixedPoint(50000));
    const std::vector<CFixedPoint> weights = {CFixedPoint(1), CFixedPoint(), CFixedPoint()};
    // A weight of 1 moves one full step towards the allies and the others add nothing. Divided by
    // three factions, that is -223607 / 3 = -74535 in raw terms, rounded towards zero.
    const auto [x, y] = Manager().ComputeAlignmentPosition(entry, weights);
    // Straight up a full spacing of about 223.6, averaged over three factions.
    EXPECT_EQ(x.GetRaw(), 0);
    EXPECT_EQ(y.GetRaw(), -223607 / 3);
    EXPECT_EQ(entry.m_FactionWeights, weights);
}

TEST_F(StagedSetupDiplomacyTest, TheTargetFactionFollowsTheRules)
{
    // Sets up one faction of each kind: the comintern led by a computer country, the allies led by
    // a player, and the axis with no members.
    Country("SOV").JoinFaction(&Faction("comintern"), false, false);
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    StartMode();
    CCgmDiplomacyEntry& entry = Entry("GER");
    // Works out the target afresh on each call, so a change of position, neutrality or war shows
    // without any update of the pending lists.
    const auto target = [&entry] { return Manager().GetTargetFaction(entry).GetTag(); };
    PlaceAt("GER", "communism");
    EXPECT_EQ(target(), "comintern");
    // The limit is exclusive: 29.999 from the corner still counts and 30.000 does not.
    PlaceAt("GER", "communism", JOIN_DISTANCE - 1);
    EXPECT_EQ(target(), "comintern") << "just within the distance";
    PlaceAt("GER", "communism", JOIN_DISTANCE);
    EXPECT_EQ(target(), "") << "at the distance";
    PlaceAt("GER", "democracy");
    EXPECT_EQ(target(), "") << "a human leads the allies";
    PlaceAt("GER", "fascism");
    EXPECT_EQ(target(), "axis") << "an empty faction has no human leader";

    PlaceAt("GER", "communism");
    // 90 lies above the limit of 80. The effective value has to be refreshed after each direct
    // change of neutrality, or the rule would go on seeing the old one.
    Country("GER").SetNeutrality(CFixedPoint(90));
    Country("GER").UpdateEffectiveNeutrality();
    EXPECT_EQ(target(), "") << "too neutral";
    // Back below the limit, so that the war is the one thing left to stop GER from joining.
    Country("GER").SetNeutrality(CFixedPoint(10));
    Country("GER").UpdateEffectiveNeutrality();
    StartWar({"GER"}, {"SOV"});
    EXPECT_EQ(target(), "") << "at war with a member";
    // The war is cleared away before membership is tested, for it would hide the result by giving
    // an empty target too.
    EndWars();

    Country("GER").JoinFaction(&Faction("comintern"), false, false);
    EXPECT_EQ(target(), "") << "a member that stays";
    // GER still stands on the comintern's corner, so the nearest faction is the one it is leaving,
    // and the search gives none instead of a rejoin.
    entry.m_Leave = true;
    EXPECT_EQ(target(), "") << "its own faction is no target for a leaver";
}

TEST_F(StagedSetupDiplomacyTest, APendingCountryIsListedOnlyForTheClosestFaction)
{
    Country("SOV").JoinFaction(&Faction("comintern"), false, false);
    StartMode();
    // Reads the stored list, so UpdatePendingFactionMembers has to run after each move before the
    // size means anything.
    const auto pending = [](const char* faction) { return Manager().GetPendingMembers(Faction(faction)).size(); };
    PlaceAt("GER", "communism");
    Manager().UpdatePendingFactionMembers();
    EXPECT_EQ(pending("comintern"), 1u);
    PlaceAt("GER", "fascism");
    Manager().UpdatePendingFactionMembers();
    // The update removes GER from the old faction's list as well as adding it to the new one;
    // otherwise it would be listed twice.
    EXPECT_EQ(pending("comintern"), 0u);
    EXPECT_EQ(pending("axis"), 1u);
    EXPECT_EQ(Entry("GER").m_PendingFaction, &Faction("axis"));
    // At the origin the nearest corner is 100 away, far beyond the joining distance of 30, so GER
    // is dropped from the lists and its pointer is cleared.
    Country("GER").SetAlignmentPosition(CFixedPoint(), CFixedPoint());
    Manager().UpdatePendingFactionMembers();
    EXPECT_EQ(pending("axis"), 0u);
    EXPECT_EQ(Entry("GER").m_PendingFaction, nullptr);
}

// GER follows SOV's war on ENG and leaves the comintern: the war, the
// provinces taken on both sides and the units abroad settle.
TEST_F(StagedSetupDiplomacyTest, ALeaverLeavesItsLeadersWarAndComesHome)
{
    Country("SOV").JoinFaction(&Faction("comintern"), false, false);
    Country("GER").JoinFaction(&Faction("comintern"), false, false);
    PlaceAt("GER", "communism");
    // The side is SOV and GER against ENG. Just GER has to drop out, so the war itself goes on.
    CWar& war = StartWar({"SOV", "GER"}, {"ENG"});
    // Each side controls a province of the other: GER has 2 and ENG has 4. Both must return to
    // their holders when GER makes its peace.
    Province(2).ChangeController(Tag("GER"));
    Province(4).ChangeController(Tag("ENG"));
    CUnit& army = Own(LEVEL_DIVISION, 2, {"infantry_brigade"});
    CUnit& fleet = Own(LEVEL_NAVY, 2, {"destroyer", "destroyer"});
    // Half strength, so this ship gives back half of its manpower cost and the pair one and a
    // half.
    fleet.GetSubUnits()[0]->SetStrength(CFixedPoint(50));
    // Copied now, because the fleet is destroyed at the end of the stage and its reference cannot
    // be used afterwards.
    const CID fleetId = fleet.GetId();
    // Starting from nothing makes the final manpower equal to the refund.
    Country("GER").SetManpower(CFixedPoint());
    StartMode();
    CCgmLeaveFactionCommand leave(Tag("GER"), true);
    // The command just records the choice. GER stays in the faction and in the war until EndStage.
    ASSERT_TRUE(Run(leave, HOST_PLAYER));
    EndStage();

    EXPECT_FALSE(war.IsPartOfWar(Tag("GER")));
    EXPECT_TRUE(war.IsAttacker(Tag("SOV")));
    EXPECT_FALSE(Country("GER").GetFaction().IsValid());
    EXPECT_EQ(Province(2).GetController().GetIndex(), Tag("ENG").GetIndex());
    EXPECT_EQ(Province(4).GetController().GetIndex(), Tag("GER").GetIndex());
    // The army stood in province 2, which goes back to ENG, so it is moved to the capital.
    EXPECT_EQ(army.GetLocation(), &Province(1));
    // No naval base at home: the fleet is gone, 1.5 of its two ships' cost back.
    EXPECT_FALSE(std::any_of(Country("GER").GetUnits().GetUnits().begin(), Country("GER").GetUnits().GetUnits().end(),
                             [&fleetId](const std::unique_ptr<CUnit>& unit) { return unit->GetId() == fleetId; }));
    const CSubUnitDefinition& destroyer = *CSubUnitDataBase::GetInstance().FindByName("destroyer");
    // The factor of 1.5 is applied in raw integers, multiplying before dividing so that the half
    // is not lost.
    EXPECT_EQ(Country("GER").GetManpower().GetRaw(),
              destroyer.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw() * 1500 / 1000);
}

TEST_F(StagedSetupDiplomacyTest, ComputerVassalsFollowTheirOverlordOutAndIn)
{
    // ENG joins first, and GER and SOV follow. SOV is the vassal here because no player decides
    // for it.
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    for (const char* tag : {"GER", "SOV"})
        Country(tag).JoinFaction(&Faction("allies"), false, false);
    MakeVassal("GER", "SOV");
    // Confirms that the bond has reached GER's lists, since without it the vassal would have no
    // reason to follow.
    ASSERT_EQ(Country("GER").GetVassals().size(), 1u);
    StartMode();
    CCgmLeaveFactionCommand leave(Tag("GER"), true);
    ASSERT_TRUE(Run(leave, HOST_PLAYER));
    // The axis has no members, so no player leads it and GER may join from its corner.
    PlaceAt("GER", "fascism");
    EndStage();
    // Both left the allies; GER joined the empty axis and its vassal with it.
    EXPECT_EQ(Country("GER").GetFaction().GetTag(), "axis");
    EXPECT_EQ(Country("SOV").GetFaction().GetTag(), "axis");
    // The vassal takes over its overlord's alignment along with the faction.
    EXPECT_EQ(Country("SOV").GetAlignment().GetX(), Country("GER").GetAlignment().GetX());
    EXPECT_FALSE(Faction("allies").IsMember(Tag("SOV")));
}

// The bond is the same as above, but the vassal is ENG, which has a player. GER's leave must not
// carry it along.
TEST_F(StagedSetupDiplomacyTest, AHumanVassalDecidesForItself)
{
    Country("SOV").JoinFaction(&Faction("comintern"), false, false);
    for (const char* tag : {"GER", "ENG"})
        Country(tag).JoinFaction(&Faction("comintern"), false, false);
    MakeVassal("GER", "ENG");
    StartMode();
    CCgmLeaveFactionCommand leave(Tag("GER"), true);
    ASSERT_TRUE(Run(leave, HOST_PLAYER));
    // States ENG's own choice in its entry, and that entry is what decides at the end of the
    // stage.
    Entry("ENG").m_Leave = false;
    EndStage();
    EXPECT_FALSE(Country("GER").GetFaction().IsValid());
    EXPECT_EQ(Country("ENG").GetFaction().GetTag(), "comintern");
}

// The pending factions at the stage's end come from the state, not from
// what this machine's last frame left.
TEST_F(StagedSetupDiplomacyTest, TheJoinsReadTheStateAtTheStagesEnd)
{
    StartMode();
    PlaceAt("GER", "communism");
    // Fills the pending faction with the comintern on purpose; it is out of date as soon as GER
    // moves.
    Manager().UpdatePendingFactionMembers();
    ASSERT_EQ(Entry("GER").m_PendingFaction, &Faction("comintern"));
    CCgmAlignmentChangeCommand move(Tag("GER"), Group("fascism").GetX(), Group("fascism").GetY());
    // Moves GER to the axis corner without updating the pending lists. A join that trusted the
    // stored pointer would take GER into the comintern, so the target has to be worked out again
    // as the stage ends.
    ASSERT_TRUE(Run(move, HOST_PLAYER));
    EndStage();
    EXPECT_EQ(Country("GER").GetFaction().GetTag(), "axis");
    EXPECT_FALSE(Faction("comintern").IsMember(Tag("GER")));
}
} // namespace
