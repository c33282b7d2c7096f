// Battles: the hours and days of the round, the tactic periods, when a side
// can be beaten, the end of a battle running once, the air time limit, the
// naval disengagement, joining, the sides' validity and the attacker's share.

#include "source/combat/combat_fixture.h"

#include "combat/combatant.h"
#include "institutions/gainable_trait.h"
#include "institutions/leader.h"
#include "institutions/trait_gain_tracker.h"
#include "persistence/keywords.h"
#include "units/traits.h"

#include <algorithm>

using namespace combat_test;

namespace
{
const char* const TWO_TACTICS = "tactic_a = { base = 5 aggressiveness = 0.5 attacker = 0.1 }\n"
                                "tactic_b = { base = 5 aggressiveness = -0.5 defender = 0.1 }\n";
} // namespace

TEST_F(CombatTest, ANewBattleCountsItsFirstRoundAsDayAndHourOne)
{
    DeclareWar();
    LoadTactics(TWO_TACTICS);
    CCombat& battle = NewTestLandBattle(1);
    battle.JoinSide(Division(1, "GER"), true);
    battle.JoinSide(Division(1, "ENG"), false);
    EXPECT_EQ(battle.GetDay(), -1);
    EXPECT_EQ(battle.GetDuration(), 0);
    battle.Begin();
    EXPECT_EQ(m_Services.m_Starts, 1);
    EXPECT_FALSE(battle.Update());
    EXPECT_EQ(battle.GetDay(), 1);
    EXPECT_EQ(battle.GetDuration(), 1);
    EXPECT_EQ(m_Services.m_LandRounds, 1);
    // The dice is a plain remainder of a never negative draw.
    for (const CCombatant* side : {&battle.GetAttacker(), &battle.GetDefender()})
    {
        EXPECT_GE(side->GetDice(), 0);
        EXPECT_LE(side->GetDice(), 9);
    }
}

// The test kind draws once per enemy unit and side; dice take two draws a
// round and each tactic choice two per side.
TEST_F(CombatTest, TacticsAreChosenAgainEveryPeriodAndWhileASideHasNone)
{
    DeclareWar();
    LoadTactics(TWO_TACTICS);
    CCombat& battle = NewTestLandBattle(1);
    battle.JoinSide(Division(1, "GER"), true);
    battle.JoinSide(Division(1, "ENG"), false);
    battle.Begin();
    std::vector<int> draws;
    for (int round = 0; round < 9; ++round)
    {
        const int before = GetRandomCount();
        ASSERT_FALSE(battle.Update()) << round;
        draws.push_back(GetRandomCount() - before);
    }
    EXPECT_EQ(draws, (std::vector<int>{8, 4, 4, 4, 8, 4, 4, 4, 8}));

    // A period below one hour is one hour, said once at load.
    SetMilitary(EMilitaryDefine::TACTIC_SWAP_FREQUENCEY, 500);
    LoadTactics(TWO_TACTICS);
    EXPECT_EQ(CountLogged("TACTIC_SWAP_FREQUENCEY below 1.000"), 1);
    CCombat& hourly = NewTestLandBattle(3);
    hourly.JoinSide(Division(3, "GER"), true);
    hourly.JoinSide(Division(3, "ENG"), false);
    for (int round = 0; round < 3; ++round)
    {
        const int before = GetRandomCount();
        hourly.Update();
        EXPECT_EQ(GetRandomCount() - before, 8) << round;
    }
    SetMilitary(EMilitaryDefine::TACTIC_SWAP_FREQUENCEY, 4000);

    // A tactic no side may use leaves both without one: they choose every hour.
    LoadTactics("tactic_a = { base = 5 trigger = { tag = FRA } }\n");
    CCombat& other = NewTestLandBattle(2);
    other.JoinSide(Division(2, "GER"), true);
    other.JoinSide(Division(2, "ENG"), false);
    other.Begin();
    for (int round = 0; round < 3; ++round)
    {
        const int before = GetRandomCount();
        other.Update();
        EXPECT_EQ(GetRandomCount() - before, 8) << round;
        EXPECT_EQ(other.GetAttacker().GetTactic(), nullptr);
    }
}

TEST_F(CombatTest, NoSideIsBeatenBeforeTheFourthHourAndTheEndRunsOnce)
{
    DeclareWar();
    // The plain land side is never deployed into a front until the land
    // rounds come: it counts as disorganised from the first hour.
    CCombat& battle = NewBattle(CCombat::KIND_LAND, 1);
    battle.JoinSide(Division(1, "GER"), true);
    battle.JoinSide(Division(1, "ENG"), false);
    battle.Begin();
    for (int round = 1; round <= 3; ++round)
        EXPECT_FALSE(battle.Update()) << round;
    EXPECT_TRUE(m_Services.m_Ends.empty());
    EXPECT_TRUE(battle.Update());
    EXPECT_EQ(battle.GetDuration(), 4);
    EXPECT_EQ(m_Services.m_Ends, (std::vector<bool>{true}));
    // The beaten side left the battle retreating (or was destroyed for want of a way out).
    EXPECT_TRUE(battle.GetAttacker().GetUnits().IsEmpty());
    CUnit& beaten = *m_Units.GetUnits().front();
    EXPECT_EQ(CUnitBattles::GetInstance().GetBattles(beaten).size(), 0u);
    EXPECT_TRUE(beaten.IsRetreating() ||
                std::find(m_Services.m_Destroyed.begin(), m_Services.m_Destroyed.end(), &beaten) !=
                    m_Services.m_Destroyed.end());

    // The last unit leaving ends the battle at once; the round that later
    // finds the empty side beaten does not end it again.
    CCombat& second = NewTestLandBattle(3);
    CUnit& attacker = Division(3, "GER");
    CUnit& defender = Division(3, "ENG");
    second.JoinSide(attacker, true);
    second.JoinSide(defender, false);
    second.Begin();
    second.RemoveUnit(defender, false);
    EXPECT_EQ(m_Services.m_Ends, (std::vector<bool>{true, false}));
    EXPECT_FALSE(second.IsFinished());
    bool over = false;
    for (int round = 1; round <= 4 && !over; ++round)
        over = second.Update();
    EXPECT_TRUE(over);
    EXPECT_EQ(m_Services.m_Ends.size(), 2u);
}

TEST_F(CombatTest, AnAirBattleStopsAfterItsFourthRoundWithoutAnEnd)
{
    DeclareWar();
    CCombat& battle = NewBattle(CCombat::KIND_AIR, 2);
    CUnit& ours = Wing(2, "GER");
    CUnit& theirs = Wing(2, "ENG");
    battle.JoinSide(ours, true);
    battle.JoinSide(theirs, false);
    battle.Begin();
    for (int round = 1; round <= 3; ++round)
        EXPECT_FALSE(battle.Update()) << round;
    EXPECT_TRUE(battle.Update());
    EXPECT_TRUE(m_Services.m_Ends.empty());
    EXPECT_FALSE(battle.IsEnded());
}

TEST_F(CombatTest, FleetsCannotDisengageInTheFirstTwoHoursAndDisengageMoreAtNight)
{
    DeclareWar();
    auto& battle = static_cast<CNavalCombat&>(NewBattle(CCombat::KIND_NAVAL, 5));
    battle.JoinSide(Fleet("GER"), true);
    battle.JoinSide(Fleet("ENG"), false);
    const int beforeStart = GetRandomCount();
    battle.Begin();
    EXPECT_EQ(GetRandomCount() - beforeStart, 2);
    for (const CCombatant* side : {&battle.GetAttacker(), &battle.GetDefender()})
    {
        const int bonus = static_cast<const CNavalCombatant*>(side)->GetPositioningBonus().GetRaw();
        EXPECT_GE(bonus, 0);
        EXPECT_LE(bonus, 190);
        EXPECT_EQ(bonus % 10, 0);
    }
    // Two rounds draw only their dice; the third also the disengagement chance.
    for (int round = 1; round <= 3; ++round)
    {
        const int before = GetRandomCount();
        ASSERT_FALSE(battle.Update()) << round;
        EXPECT_EQ(GetRandomCount() - before, round <= 2 ? 2 : 3) << round;
    }
    const int day = battle.GetDisengageThreshold(false);
    EXPECT_EQ(battle.GetDisengageThreshold(true), day + 10);
    EXPECT_EQ(day, (3 * 1000 + 10000 + 1000) / 1000);
}

TEST_F(CombatTest, AUnitJoinsTheSideItIsHostileTo)
{
    DeclareWar("GER", "ENG");
    DeclareWar("FRA", "ENG");
    CCombat& battle = NewTestLandBattle(1);
    CUnit& german = Division(1, "GER");
    CUnit& english = Division(1, "ENG");
    // Empty sides take nobody: the combat manager places the first units.
    EXPECT_FALSE(battle.AddUnit(german));
    battle.JoinSide(german, true);
    battle.JoinSide(english, false);

    // FRA is hostile to the defender only: it joins the attacker; an
    // English unit is hostile to the attacker only: it joins the defender.
    CUnit& french = Division(1, "FRA");
    EXPECT_TRUE(battle.AddUnit(french));
    EXPECT_TRUE(battle.GetAttacker().HasUnit(french));
    CUnit& second = Division(1, "ENG");
    EXPECT_TRUE(battle.AddUnit(second));
    EXPECT_TRUE(battle.GetDefender().HasUnit(second));
    EXPECT_EQ(CUnitBattles::GetInstance().GetBattles(french).size(), 1u);
    EXPECT_TRUE(french.IsInCombat());
    EXPECT_TRUE(french.IsInCombatIn(Province(1)));

    // Hostile to both sides: GER and FRA are at war with it, so is ENG.
    DeclareWar("GER", "FRA");
    CCombat& three = NewTestLandBattle(2);
    three.JoinSide(Division(2, "GER"), true);
    three.JoinSide(Division(2, "ENG"), false);
    EXPECT_FALSE(three.AddUnit(Division(2, "FRA")));
    // A unit hostile to neither side stays out.
    CCombat& four = NewTestLandBattle(3);
    four.JoinSide(Division(3, "GER"), true);
    four.JoinSide(Division(3, "GER"), false);
    EXPECT_FALSE(four.AddUnit(Division(3, "GER")));
}

TEST_F(CombatTest, SidesAreAtWarOnlyWhenEveryCountryFightsTheOtherSide)
{
    CCombat& battle = NewTestLandBattle(1);
    EXPECT_FALSE(battle.AreSidesAtWar());
    CFixedPoint share;
    battle.GetAttackerShare(share);
    EXPECT_EQ(share.GetRaw(), 500);

    DeclareWar();
    battle.JoinSide(Division(1, "GER"), true);
    battle.JoinSide(Division(1, "ENG"), false);
    EXPECT_TRUE(battle.AreSidesAtWar());

    // A French unit on the German side, at peace with ENG: no longer valid.
    battle.JoinSide(Division(1, "FRA"), true);
    EXPECT_FALSE(battle.AreSidesAtWar());
    // At war with ENG but also with GER on its own side: still not valid.
    DeclareWar("FRA", "ENG");
    EXPECT_TRUE(battle.AreSidesAtWar());
    DeclareWar("FRA", "GER");
    EXPECT_FALSE(battle.AreSidesAtWar());
}

TEST_F(CombatTest, ACountryLeavesTheCountriesButStaysAParticipant)
{
    DeclareWar();
    DeclareWar("FRA", "ENG");
    CCombat& battle = NewTestLandBattle(1);
    CUnit& german = Division(1, "GER");
    battle.JoinSide(german, true);
    battle.JoinSide(Division(1, "ENG"), false);
    CUnit& french = Division(1, "FRA");
    ASSERT_TRUE(battle.AddUnit(french));
    CCombatant& side = battle.GetAttacker();
    ASSERT_EQ(side.GetCountries().size(), 2u);
    battle.RemoveUnit(french, false);
    EXPECT_EQ(side.GetCountries(), (std::vector<CCountryTag>{Tag("GER")}));
    EXPECT_EQ(side.GetParticipants(), (std::vector<CCountryTag>{Tag("GER"), Tag("FRA")}));
    EXPECT_FALSE(french.IsInCombat());
    EXPECT_TRUE(german.IsInCombat());
}

TEST_F(CombatTest, TheBestLeaderHasTheHighestRankAndTheMoreSkilledSidePicksSecond)
{
    DeclareWar();
    LoadTactics("tactic_a = { base = 5 countered_by = tactic_b }\n"
                "tactic_b = { base = 5 countered_by = tactic_a }\n");
    CCombat& battle = NewTestLandBattle(1);
    CUnit& first = Division(1, "GER");
    CUnit& second = Division(1, "GER");
    CUnit& third = Division(1, "GER");
    Lead(first, 2, 9);
    const CLeader& ranked = Lead(second, 3, 1);
    Lead(third, 3, 4);
    for (CUnit* unit : {&first, &second, &third})
        battle.JoinSide(*unit, true);
    CUnit& english = Division(1, "ENG");
    battle.JoinSide(english, false);
    EXPECT_EQ(&battle.GetAttacker().GetBestLeader(), &ranked);
    EXPECT_FALSE(battle.GetDefender().GetBestLeader().IsValid());

    // The attacker's leader (skill 1) beats the defender's none: the
    // defender picks first, and the attacker prefers the counter of its
    // pick with an advantage of 1 (× 1.5 on a weight of 5 against 5).
    int countered = 0;
    for (int round = 0; round < 40; ++round)
    {
        battle.ChooseTactics();
        ASSERT_NE(battle.GetDefender().GetTactic(), nullptr);
        countered += battle.IsDefenderTacticCountered() ? 1 : 0;
    }
    EXPECT_GT(countered, 20);
}

// A fighting unit's leader counts one combat hour per hour of the day and
// settles them into trait progress when the unit leaves the battle.
TEST_F(CombatTest, LeadersCountCombatHoursAndLearnWhenTheyLeave)
{
    DeclareWar();
    CTraitDataBase::GetInstance().Load(script_test::MakeTextReader("sea_wolf = { allowed_leader = { sea } }\n"));
    CGainableTraitDataBase::GetInstance().Load(
        *script_test::MakeTextReader("gainable_trait = { trait = sea_wolf combat = naval_combat hours_required = 2 }\n"));
    CCombat& battle = NewBattle(CCombat::KIND_NAVAL, 5);
    CUnit& german = Fleet("GER");
    CUnit& english = Fleet("ENG");
    CLeader& admiral = Lead(german, 2, 1);
    admiral.SetType(CLeader::TYPE_SEA);
    CTraitGainTracker& tracker = admiral.GetTracker();
    battle.JoinSide(german, true);
    battle.JoinSide(english, false);
    battle.Begin();
    battle.Update();
    battle.Update();
    EXPECT_EQ(tracker.GetHours(), 1) << "two rounds in one hour of the day";
    m_Clock.m_Date = COrvDate::FromHours(m_Clock.m_Date.GetHours() + 1);
    // The second hour completes the trait when the admiral leaves (or the
    // battle ends that hour).
    battle.Update();
    if (battle.GetAttacker().HasUnit(german))
    {
        EXPECT_EQ(tracker.GetHours(), 2);
        battle.RemoveUnit(german, false);
    }
    EXPECT_EQ(tracker.GetHours(), 0);
    EXPECT_TRUE(admiral.HasTrait(*CTraitDataBase::GetInstance().FindByName("sea_wolf")));
    CGainableTraitDataBase::SetInstance(nullptr);
}

// Most units are in no battle and are answered without a look-up: among
// many units, each in some of two battles and a bombing or in none, every
// answer holds through joining, leaving one of several, and a new game's
// clearing of the lists.
TEST_F(CombatTest, TheUnitsBattleListsAnswerEveryUnitThroughJoinsLeavesAndAClear)
{
    CUnitBattles& lists = CUnitBattles::GetInstance();
    CCombat& first = NewTestLandBattle(1);
    CCombat& second = NewTestLandBattle(2);
    CCombat& bombing = NewBattle(CCombat::KIND_GROUND_BOMBING, 3);
    struct SCase
    {
        bool m_First;
        bool m_Second;
        bool m_Bombing;
    };
    const SCase cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, false},
                           {false, false, true},  {true, false, true},  {true, true, true}};
    std::vector<std::pair<CUnit*, SCase>> units;
    for (int i = 0; i < 70; ++i)
        units.emplace_back(&Division(1 + i % 4, "GER"), cases[i % std::size(cases)]);
    const auto join = [&] {
        for (const auto& [unit, in] : units)
        {
            if (in.m_First)
                lists.AddCombat(*unit, first);
            if (in.m_Second)
                lists.AddCombat(*unit, second);
            if (in.m_Bombing)
                lists.AddCombat(*unit, bombing);
        }
    };
    const auto check = [&](const char* when, bool firstLeft, bool cleared) {
        for (const auto& [unit, in] : units)
        {
            std::vector<CCombat*> expected;
            if (in.m_First && !firstLeft && !cleared)
                expected.push_back(&first);
            if (in.m_Second && !cleared)
                expected.push_back(&second);
            EXPECT_EQ(lists.GetBattles(*unit), expected) << when;
            EXPECT_EQ(lists.GetBombing(*unit), in.m_Bombing && !cleared ? &bombing : nullptr) << when;
            EXPECT_EQ(unit->IsInCombat(), !expected.empty()) << when;
        }
    };
    join();
    // Joining again changes nothing.
    join();
    check("joined", false, false);
    for (const auto& entry : units)
        lists.RemoveCombat(*entry.first, first);
    check("out of the first battle", true, false);
    lists.Clear();
    check("cleared", true, true);
    join();
    check("joined after the clearing", false, false);
    lists.Clear();
}
