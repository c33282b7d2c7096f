// The conditions on forces, battle statistics, units, leaders, brigades,
// supply and the side of a running battle, on the battle fixture's small
// map with a hand-made game state.

#include "source/combat/combat_fixture.h"
#include "source/script/recording_goals.h"

#include "ai/ai_strategy.h"
#include "gamestate/current_game_state.h"
#include "institutions/strategic_warfare.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "units/traits.h"

namespace combat_test
{
namespace
{
// Puts a fresh game state and a known set of unit types under the conditions. Units made by Field
// join their country's list, which the counting conditions go through; the battle tests also use
// the base fixture's helpers.
class BattleConditionTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The fixture's types and two more, with two combined-arms categories.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 soft_attack = 2 unit_group = foot }\n"
                  "armor_brigade = { type = land max_strength = 10 soft_attack = 6 is_armor = yes unit_group = tracks }\n"
                  "hq_brigade = { type = land max_strength = 10 }\n"
                  "destroyer = { type = naval max_strength = 100 }\n"
                  "interceptor = { type = air max_strength = 100 }\n");
        // Has to follow the writing of types.txt, whose types Field later finds by name. The
        // categories foot and tracks also become conditions of their own in the battle test.
        CSubUnitDataBase::GetInstance().Load(
            nullptr, script_test::MakeTextReader(
                         "combined_arms = { foot = { value = 0.1 base = yes } tracks = { value = 0.2 } }"));
        // Dropping the old instance makes the next Get create a new state, so sunk ships and
        // battle figures of an earlier test are gone.
        CCurrentGameState::SetInstance(nullptr);
        CCurrentGameState::Get().SetCountries(CCountryDataBase::GetInstance().GetCountries());
        m_Scope.SetCountry(Tag("GER"));
        // Cleared last, so ErrorLines counts just what the test body causes.
        m_Log.clear();
    }
    void TearDown() override
    {
        // The define outlives a test, and the battle test changes it.
        SetMilitary(EMilitaryDefine::BASE_COMBAT_WIDTH, 0);
        CCurrentGameState::SetInstance(nullptr);
        CombatTest::TearDown();
    }

    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    // A unit of the country's own list, of sub-units at full strength.
    CUnit& Field(int level, int location, const char* owner, const std::vector<const char*>& types)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Tag(owner));
        unit->RegisterId(CUnit::TakeNewId());
        // The sub-unit's kind must match the unit's level: ships for a navy, wings for an air
        // unit, regiments for the rest.
        const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        for (const char* type : types)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetOwner(Tag(owner));
            // The same 10 for each type, which is the max_strength of the land brigades.
            subUnit->SetStrength(CFixedPoint(10));
            subUnit->RegisterId(CUnit::TakeNewId());
            // The id makes the name unique, so the id has to be registered first.
            subUnit->SetName(std::string(type) + " " + std::to_string(subUnit->GetId().GetId()));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        // The country's list takes ownership; the returned reference is good until the unit is
        // deleted from that list.
        return Country(owner).GetUnits().Add(std::move(unit));
    }

    // The root is an AND, so a text with several conditions holds when all of them do.
    static std::unique_ptr<CAndTrigger> Read(const std::string& text)
    {
        auto root = std::make_unique<CAndTrigger>();
        root->Read(*script_test::MakeTextReader(text));
        return root;
    }
    bool Holds(const std::string& text) const { return HoldsIn(text, m_Scope); }
    static bool HoldsIn(const std::string& text, const CEventScope& scope) { return Read(text)->IsTrue(scope); }
    // The fragment leaves out the first letter and so fits both Error and error.
    int ErrorLines() const { return CountLogged("rror"); }

    // GER's view without a combatant; tests copy it and set a province or another country.
    CEventScope m_Scope{0, nullptr};
};

struct SCase
{
    const char* m_Condition;
    bool m_Holds;
};

// Reads each condition afresh and names the group and the condition on failure, since one call
// checks many.
void ExpectCases(const std::vector<SCase>& cases, const CEventScope& scope, const char* what)
{
    for (const SCase& c : cases)
    {
        auto root = std::make_unique<CAndTrigger>();
        root->Read(*script_test::MakeTextReader(c.m_Condition));
        EXPECT_EQ(root->IsTrue(scope), c.m_Holds) << what << ": " << c.m_Condition;
    }
}
} // namespace

TEST_F(BattleConditionTest, ForceSizesTalliesAndLossesCompareByTheirRules)
{
    // A country with nothing: every I and F keyword holds at 0.
    ExpectCases({{"total_amount_of_divisions = 0", true}, {"total_amount_of_brigades = 0", true},
                 {"total_amount_of_ships = 0", true}, {"total_amount_of_planes = 0", true},
                 {"num_of_convoys = 0", true}, {"total_sunk_by_us = 0", true}, {"total_of_ours_sunk = 0", true},
                 {"total_sea_battles = 0", true}, {"total_offensives = 0", true}, {"total_we_bomb = 0", true},
                 {"total_defensives = 0", true}, {"land_battles_fought = 0", true},
                 {"air_battles_fought = 0", true}, {"naval_battles_fought = 0", true},
                 {"strat_bomb_impact = 0", true}, {"total_amount_of_ships = 1", false}},
                m_Scope, "empty");

    // One navy of nine ships: the ship count goes by sub-units, not by units.
    Field(LEVEL_NAVY, 5, "GER", std::vector<const char*>(9, "destroyer"));
    Field(LEVEL_DIVISION, 1, "GER", {"infantry_brigade"});
    Field(LEVEL_DIVISION, 1, "GER", {"hq_brigade"});
    // The one unit here with more than one brigade besides its headquarters, and so the one that
    // counts as a division.
    Field(LEVEL_DIVISION, 2, "GER", {"infantry_brigade", "armor_brigade", "hq_brigade"});
    Field(LEVEL_AIR, 2, "GER", {"interceptor", "interceptor"});
    // Raw values are thousandths, so this is an impact of -0.1.
    Country("GER").GetStrategicWarfare().AddBombingImpact(COrvDate("1940.1.1"), CFixedPoint::FromRaw(-100));
    Country("GER").SetBattlesFought(CCountry::BATTLE_LAND, 3);
    // The losses must be greater than the value asked for: 500 fails against 500 and 499 holds.
    // The naval figure of 501 therefore passes at 500, and the unset air figure fails even at 0.
    State().SetLastBattleFigure(CGameState::LAST_LAND_WINNER_LOSSES, 500);
    State().SetLastBattleFigure(CGameState::LAST_NAVAL_LOSER_LOSSES, 501);
    ExpectCases({// 9.99 asks for 9 ships.
                 {"total_amount_of_ships = 9.99", true},
                 {"total_amount_of_ships = 10", false},
                 {"total_amount_of_planes = 2.5", true},
                 // One division: the single-brigade units are none.
                 {"total_amount_of_divisions = 1", true},
                 {"total_amount_of_divisions = 2", false},
                 // infantry alone, then infantry and armour: the hq brigades count for nothing.
                 {"total_amount_of_brigades = 3", true},
                 {"total_amount_of_brigades = 4", false},
                 // A signed impact: 0 fails below zero.
                 {"strat_bomb_impact = 0", false},
                 {"strat_bomb_impact = -0.1", true},
                 {"land_battles_fought = 3", true},
                 {"land_battles_fought = 4", false},
                 {"land_battles_fought = this", true},
                 {"last_battle_winner_losses = 500", false},
                 {"last_battle_winner_losses = 499", true},
                 {"last_naval_battle_loser_losses = 500", true},
                 {"last_air_battle_winner_losses = 0", false}},
                m_Scope, "fielded");

    const auto ships = Read("total_amount_of_ships = 9.99");
    // The description shows the value cut to 9, the same number the comparison uses, not 9.99.
    EXPECT_EQ(ships->GetChildren().front()->GetDescription(m_Scope, false, 0),
              "TOTAL_NUM_OF_SHIPS_MORE\xA7Y" "9\xA7W\nCURRENT_NUMBER_OF_DIVISIONS\n");
    EXPECT_EQ(ErrorLines(), 0);
}

// Two ENG ships are sunk, one by a GER ship and one by the GER unit as a whole. ENG's losses count
// both, GER's tally just the first.
TEST_F(BattleConditionTest, SunkShipsCountForTheSinkerOnlyWhileItsSubUnitLives)
{
    CUnit& hunter = Field(LEVEL_NAVY, 5, "GER", {"destroyer"});
    const CSubUnit& sinker = *hunter.GetSubUnits().front();
    for (int n = 0; n < 2; ++n)
    {
        std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
        ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("destroyer"));
        ship->SetOwner(Tag("ENG"));
        // The second names the unit, which is no sub-unit.
        ship->SetSunkBy(n == 0 ? static_cast<const CReferenceObject*>(&sinker) : &hunter);
        State().AddSunkShip(std::move(ship));
    }
    CEventScope english = m_Scope;
    english.SetCountry(Tag("ENG"));
    EXPECT_TRUE(Holds("total_sunk_by_us = 1"));
    EXPECT_FALSE(Holds("total_sunk_by_us = 2"));
    EXPECT_TRUE(HoldsIn("total_of_ours_sunk = 2", english));
    EXPECT_FALSE(HoldsIn("total_sunk_by_us = 1", english));

    // Deleting the unit destroys the sinking ship with it, so the sinker reference must not be
    // used from here on. GER's tally loses that ship, while ENG's losses stay at 2.
    ASSERT_TRUE(Country("GER").GetUnits().Delete(hunter));
    EXPECT_FALSE(Holds("total_sunk_by_us = 1"));
    EXPECT_TRUE(HoldsIn("total_of_ours_sunk = 2", english));
}

// Land brigades are counted by strength and ships by number, and the same conditions are then
// asked for AI goals.
TEST_F(BattleConditionTest, SubUnitAmountsThresholdsAndGoals)
{
    // A strength of 0.01, yet the ship still counts as one, so destroyer = 2 holds.
    Field(LEVEL_NAVY, 5, "GER", {"destroyer", "destroyer"})
        .GetSubUnits()
        .front()
        ->SetStrength(CFixedPoint::FromRaw(10));
    CUnit& army = Field(LEVEL_DIVISION, 1, "GER", {"infantry_brigade", "infantry_brigade"});
    // Twice 1.5 makes 3, so infantry_brigade = 3 holds and 4 fails.
    for (const std::unique_ptr<CSubUnit>& subUnit : army.GetSubUnits())
        subUnit->SetStrength(CFixedPoint::FromRaw(1500));
    Field(LEVEL_DIVISION, 1, "ENG", {"armor_brigade"}).GetSubUnits().front()->SetStrength(CFixedPoint::FromRaw(2500));
    Field(LEVEL_DIVISION, 1, "GER", {"armor_brigade"}).GetSubUnits().front()->SetStrength(CFixedPoint::FromRaw(2000));

    // The root scope is ENG's, so "this" takes ENG's 2.5 armour, asking for 2.
    CEventScope root(0, nullptr);
    root.SetCountry(Tag("ENG"));
    root.SetFromCountry(Tag("ENG"));
    // The conditions look at GER, while the root stays ENG for the word this.
    const CEventScope german = WithTarget(root, Tag("GER"));
    ExpectCases({{"destroyer = 2", true}, {"destroyer = 3", false}, {"infantry_brigade = 3", true},
                 {"infantry_brigade = 4", false}, {"armor_brigade = this", true}, {"armor_brigade = 3", false},
                 {"interceptor = 0", true}},
                german, "amounts");
    // ENG's armour grows by 10 to 12.5, far beyond GER's 2, so the same condition now fails.
    Field(LEVEL_DIVISION, 1, "ENG", {"armor_brigade"});
    EXPECT_FALSE(HoldsIn("armor_brigade = this", german));

    // One goal is expected from these three: the unmet destroyer = 5. The negated condition adds
    // none, nor does destroyer = 1, which GER's two ships already meet.
    const auto wanted = Read("destroyer = 5 not = { destroyer = 6 } destroyer = 1");
    CRecordingGoals own(Tag("GER"));
    // This collector belongs to ENG while the scope is GER's, so it must stay empty.
    CRecordingGoals foreign(Tag("ENG"));
    for (int call = 0; call < 2; ++call)
    {
        wanted->CollectAIGoals(own, german, false, 100);
        wanted->CollectAIGoals(foreign, german, false, 100);
    }
    EXPECT_EQ(own.m_Goals, (std::vector<std::string>{"subunit destroyer 5", "subunit destroyer 5"}));
    EXPECT_TRUE(foreign.m_Goals.empty());

    // The real strategy adds up repeated goals: two calls for 5 give 10.
    CAIStrategy strategy(Tag("GER"));
    wanted->CollectAIGoals(strategy, german, false, 100);
    wanted->CollectAIGoals(strategy, german, false, 100);
    EXPECT_EQ(strategy.GetWantedSubUnits(*CSubUnitDataBase::GetInstance().FindByName("destroyer")), 10);
    EXPECT_EQ(strategy.GetWantedSubUnits(*CSubUnitDataBase::GetInstance().FindByName("interceptor")), 0);
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(BattleConditionTest, UnitLeaderBrigadeAndSupplyLeaves)
{
    DeclareWar();
    Province(1).ChangeOwner(Tag("GER"));
    Province(2).ChangeOwner(Tag("GER"));
    // Fielded before own on purpose: it stands first in GER's unit list, which decides the
    // brigade_in_combat case below.
    CUnit& host = Field(LEVEL_DIVISION, 2, "GER", {"infantry_brigade"});
    CUnit& own = Field(LEVEL_DIVISION, 1, "GER", {"infantry_brigade"});
    CUnit& guest = Field(LEVEL_DIVISION, 2, "ENG", {"infantry_brigade"});
    CCombat& battle = NewTestLandBattle(1);
    battle.JoinSide(own, true);
    battle.JoinSide(Division(1, "ENG"), false);
    // A battle on GER's ground between ENG and FRA. GER's host stands in the same province but
    // takes no part.
    CCombat& foreignFight = NewTestLandBattle(2);
    foreignFight.JoinSide(guest, false);
    foreignFight.JoinSide(Division(2, "FRA"), true);
    // The cases below mean nothing unless one GER unit fights and the other does not.
    ASSERT_TRUE(own.IsInCombat());
    ASSERT_FALSE(host.IsInCombat());
    Lead(guest, 1, 2);

    // Two brigades of one name: the first in the unit list, which does not
    // fight, decides.
    const std::string name = "Guards";
    const_cast<CSubUnit&>(*host.GetSubUnits().front()).SetName(name);
    const_cast<CSubUnit&>(*own.GetSubUnits().front()).SetName(name);
    CLeader leader;
    leader.SetName("Manstein");
    Country("GER").AddLeader(leader);

    CEventScope inFight = m_Scope;
    inFight.SetProvince(1);
    CEventScope inForeignFight = m_Scope;
    inForeignFight.SetProvince(2);
    CEventScope unowned = m_Scope;
    unowned.SetProvince(3);
    CEventScope noCountry(0, nullptr);
    // In province 1 a GER division fights, and the condition holds even though it is written with
    // no.
    ExpectCases({{"unit_in_battle = no", true}, {"unit_has_leader = yes", false}}, inFight, "own fight");
    // The fight in province 2 has no GER unit, so unit_in_battle fails. The leader condition holds
    // all the same, through ENG's led guest.
    ExpectCases({{"unit_in_battle = yes", false}, {"unit_has_leader = yes", true}}, inForeignFight, "foreign fight");
    // Without a province both conditions fail, even the supply one at 0.
    ExpectCases({{"unit_in_battle = yes", false}, {"out_of_supply_days = 0", false}}, noCountry, "no province");
    Field(LEVEL_DIVISION, 3, "FRA", {"infantry_brigade"});
    CCombat& unownedFight = NewTestLandBattle(3);
    // Takes the division added just above, which is the last in FRA's list.
    unownedFight.JoinSide(*Country("FRA").GetUnits().GetUnits().back(), true);
    unownedFight.JoinSide(Division(3, "ENG"), false);
    EXPECT_FALSE(HoldsIn("unit_in_battle = yes", unowned));

    Province(1).SetOutOfSupplyDays(1);
    Province(2).SetOutOfSupplyDays(6);
    // The days must exceed the value: one day passes at 0 and fails at 1. The second province
    // shows the same limit at 6.
    ExpectCases({{"out_of_supply_days = 0", true}, {"out_of_supply_days = 1", false}}, inFight, "supply 1");
    ExpectCases({{"out_of_supply_days = 5", true}, {"out_of_supply_days = 6", false}}, inForeignFight, "supply 6");

    // Names must match whole and in case. Guards exists twice, but the first one found is idle, so
    // brigade_in_combat fails although the other fights.
    ExpectCases({{"has_leader = Manstein", true}, {"has_leader = manstein", false}, {"brigade_exist = Guards", true},
                 {"brigade_exist = Guard", false}, {"brigade_in_combat = Guards", false}},
                m_Scope, "country");
    ExpectCases({{"brigade_exist = Guards", false}, {"brigade_in_combat = Guards", false},
                 {"has_leader = Manstein", false}},
                noCountry, "no country");

    const auto days = Read("out_of_supply_days = 5");
    // With the second argument true the description takes the LESS wording, the negated form.
    EXPECT_EQ(days->GetChildren().front()->GetDescription(m_Scope, true, 0),
              "OUT_OF_SUPPLY_DAYS_LESS\xA7Y" "5\xA7W DAYS\n");
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(BattleConditionTest, TheSideOfARunningBattle)
{
    DeclareWar();
    // Also in thousandths, so the front is 2 wide.
    SetMilitary(EMilitaryDefine::BASE_COMBAT_WIDTH, 2000);
    // At -0.5 degrees the condition holds for 0 and fails for -1: the temperature must be at or
    // below the value.
    Province(1).GetWeather().SetTemperature(CFixedPoint::FromRaw(-500));
    CCombat& battle = NewTestLandBattle(1);
    CUnit& first = Division(1, "GER");
    CUnit& armour = Make(LEVEL_DIVISION, 1, "GER", {"infantry_brigade", "armor_brigade"});
    battle.JoinSide(first, true);
    battle.JoinSide(armour, true);
    battle.JoinSide(Division(1, "ENG"), false);
    // The casts are valid because this is a land battle.
    auto& attacker = static_cast<CLandCombatant&>(battle.GetAttacker());
    auto& defender = static_cast<CLandCombatant&>(battle.GetDefender());
    // The frontage cases need both sides' units placed at the front, so Deploy comes before the
    // first check.
    attacker.Deploy();
    defender.Deploy();
    attacker.SetModifierFlag(BM_RIVER_PENALTY, true);
    CEventScope side(0, &attacker);
    side.SetCountry(Tag("GER"));
    CEventScope enemy(0, &defender);
    enemy.SetCountry(Tag("ENG"));
    // Has a country and a province but no combatant, to show that a province alone is not enough
    // for these conditions.
    CEventScope none(0, nullptr);
    none.SetCountry(Tag("GER"));
    none.SetProvince(1);

    // Some answers do not follow yes and no. While the battle runs, is_winner fails both ways, and
    // has_combined_arms holds both ways. The category conditions do weigh their value: the side
    // has both foot and tracks, so foot = no fails.
    ExpectCases({// Two fronts units of width 1 fill a width of 2 exactly.
                 {"frontage_full = yes", false},
                 {"frontage_full = no", true},
                 {"reserves = no", true},
                 {"is_attacker = yes", true},
                 {"not = { is_attacker = no }", true},
                 // No leader on either side: both compare the null leader.
                 {"skill_advantage = 0", true},
                 {"skill_advantage = 1", false},
                 {"skill = 0", true},
                 {"province_temperature = 0", true},
                 {"province_temperature = -1", false},
                 {"has_combat_modifier = BM_RIVER_PENALTY", true},
                 {"has_combat_modifier = BM_RADIO", false},
                 {"has_combat_modifier = river", false},
                 {"is_winner = yes", false},
                 {"is_winner = no", false},
                 {"is_convoy = no", true},
                 {"has_armour_unit = yes", true},
                 {"has_combined_arms = yes", true},
                 {"has_combined_arms = no", true},
                 {"tracks = yes", true},
                 {"foot = no", false},
                 {"trait = nothing_known", false}},
                side, "attacker");
    // The defender fields no armour, so the armour conditions hold with no, and has_combined_arms
    // = yes still holds.
    ExpectCases({{"is_attacker = no", true}, {"has_armour_unit = no", true}, {"tracks = no", true},
                 {"has_combined_arms = yes", true}},
                enemy, "defender");
    // Without a combatant both is_attacker = yes and is_attacker = no fail, so a failed condition
    // here does not mean that its opposite is true.
    ExpectCases({{"is_attacker = yes", false}, {"is_attacker = no", false}, {"frontage_full = no", false},
                 {"skill = 0", false}, {"province_temperature = 10", false}, {"tracks = no", false},
                 {"is_winner = no", false}, {"has_combined_arms = yes", false}},
                none, "no combatant");

    // The exact fill above did not count as full; with this further join and a second Deploy it
    // does.
    battle.JoinSide(Division(1, "GER"), true);
    attacker.Deploy();
    EXPECT_TRUE(HoldsIn("frontage_full = yes", side));

    Lead(first, 2, 3);
    Lead(Division(1, "ENG"), 1, 3);
    // The advantage is signed and compared as at least: the attacker has 3, so the defender has
    // -3, which passes at -3 and fails at 1.
    EXPECT_TRUE(HoldsIn("skill_advantage = 3", side));
    EXPECT_FALSE(HoldsIn("skill_advantage = 1", enemy));
    EXPECT_TRUE(HoldsIn("skill_advantage = -3", enemy));

    const auto attacking = Read("is_attacker = no");
    EXPECT_EQ(attacking->GetChildren().front()->GetDescription(side, true, 0), "IS_ATTACKER\n");
    // A condition may have no text of its own; is_winner gives an empty string.
    EXPECT_EQ(Read("is_winner = yes")->GetChildren().front()->GetDescription(side, false, 0), "");
    EXPECT_EQ(Read("enemy_ic_ratio = 0.5")->GetChildren().front()->GetDescription(side, false, 0),
              "ENEMY_IC_RATIO_DESC\n");
    EXPECT_EQ(ErrorLines(), 0);
}

// The ratio is the country's own maximum IC divided by the sum of its enemies', and it must be at
// or below the value.
TEST_F(BattleConditionTest, EnemyIcRatio)
{
    CCountry& germany = Country("GER");
    germany.SetMaxIC(50);
    Country("ENG").SetMaxIC(60);
    Country("FRA").SetMaxIC(40);
    // Not at war: false whatever the value.
    EXPECT_FALSE(Holds("enemy_ic_ratio = 100"));
    DeclareWar("GER", "ENG");
    DeclareWar("GER", "FRA");
    // Brings GERMANY's war flag up to date after the two declarations; the assertion below
    // confirms it before the ratio is tested.
    germany.UpdateWarStatus(false, false);
    ASSERT_TRUE(germany.IsAtWar());
    // 50 against 60 + 40 gives 0.5, which passes at 0.5 and fails at 0.49.
    ExpectCases({{"enemy_ic_ratio = 0.5", true}, {"enemy_ic_ratio = 0.49", false}}, m_Scope, "50 of 100");
    CEventScope fromOnly(0, nullptr);
    // With no country of its own, the scope falls back to its from country.
    fromOnly.SetFromCountry(Tag("GER"));
    EXPECT_TRUE(HoldsIn("enemy_ic_ratio = 0.5", fromOnly));
    // One enemy without IC makes the condition fail, even at 100, although 50 against ENG's 60
    // would be about 0.83.
    Country("FRA").SetMaxIC(0);
    EXPECT_FALSE(Holds("enemy_ic_ratio = 100"));

    // At war with an empty list: any value of 0 or more.
    Country("FRA").SetAtWar(true);
    CEventScope alone(0, nullptr);
    alone.SetCountry(Tag("FRA"));
    // With no enemies to sum up the ratio counts as 0, so 0 passes and -0.1 fails.
    EXPECT_TRUE(HoldsIn("enemy_ic_ratio = 0", alone));
    EXPECT_FALSE(HoldsIn("enemy_ic_ratio = -0.1", alone));
}
} // namespace combat_test
