// Testing a force, unit or battle condition allocates nothing: the battle
// leaves are tested hourly in every battle's tactic choice.

#include "source/combat/combat_fixture.h"

#include "gamestate/current_game_state.h"
#include "script/event_scope.h"
#include "script/trigger.h"

#include <gtest/gtest.h>

// Sets up a land battle between two countries at war, reads one block of 46 conditions and
// requires that testing them leaves the count of operator new calls unchanged. The count comes
// from this function, which the program's counting allocator defines. The order matters: a first
// pass lets the battle side reserve its room, a probe shows that the counter works, and only then
// is the measured pass run over two scopes.
long GetNewCallCount();

namespace combat_test
{
namespace
{
class BattleTriggerAllocationTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The current state is global to the program, so it is reset before the test and again
        // after it. The countries must then be handed over for the conditions to find them.
        CCurrentGameState::SetInstance(nullptr);
        CCurrentGameState::Get().SetCountries(CCountryDataBase::GetInstance().GetCountries());
    }
    void TearDown() override
    {
        CCurrentGameState::SetInstance(nullptr);
        CombatTest::TearDown();
    }
};
} // namespace

TEST_F(BattleTriggerAllocationTest, TestingEveryForceUnitAndBattleLeafAllocatesNothing)
{
    DeclareWar();
    CCombat& battle = NewTestLandBattle(1);
    CUnit& first = Division(1, "GER");
    battle.JoinSide(first, true);
    battle.JoinSide(Division(1, "ENG"), false);
    Lead(first, 1, 2);
    auto& attacker = static_cast<CLandCombatant&>(battle.GetAttacker());
    attacker.Deploy();
    static_cast<CLandCombatant&>(battle.GetDefender()).Deploy();
    for (int n = 0; n < 3; ++n)
    {
        // Three sunk ships, owned by one side and sunk by a unit of the other, give the sinking
        // conditions entries to go through. The state takes over ownership of each ship.
        std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
        ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("destroyer"));
        ship->SetOwner(Tag("ENG"));
        ship->SetSunkBy(first.GetSubUnits().front().get());
        CCurrentGameState::Get().AddSunkShip(std::move(ship));
    }
    Tag("GER").GetCountry()->SetMaxIC(10);
    Tag("ENG").GetCountry()->SetMaxIC(20);
    Tag("GER").GetCountry()->UpdateWarStatus(false, false);

    // Every keyword and named form of the three families.
    auto condition = std::make_unique<CAndTrigger>();
    condition->Read(*script_test::MakeTextReader(
        "or = { total_amount_of_divisions = 1 total_amount_of_brigades = 1 total_amount_of_ships = 1 "
        "total_amount_of_planes = 1 num_of_convoys = 1 total_sunk_by_us = 1 total_of_ours_sunk = 1 "
        "strat_convoy_impact = 0.1 strat_allies_impact = 0.1 strat_bomb_impact = 0.1 total_sea_battles = 1 "
        "total_offensives = 1 total_we_bomb = 1 total_defensives = 1 land_battles_fought = 1 "
        "air_battles_fought = 1 naval_battles_fought = 1 last_battle_winner_losses = 1 "
        "last_battle_loser_losses = 1 last_air_battle_winner_losses = 1 last_air_battle_loser_losses = 1 "
        "last_naval_battle_winner_losses = 1 last_naval_battle_loser_losses = 1 infantry_brigade = 1 "
        "destroyer = this interceptor = from unit_in_battle = yes unit_has_leader = yes out_of_supply_days = 1 "
        "has_leader = \"A long leader name past any small-string room\" "
        "brigade_in_combat = \"A long brigade name past any small-string room\" "
        "brigade_exist = \"A long brigade name past any small-string room\" is_attacker = yes "
        "frontage_full = yes reserves = yes skill_advantage = 1 skill = 1 trait = unknown terrain = plains "
        "province_temperature = 1 has_combat_modifier = BM_RADIO is_convoy = yes is_winner = yes "
        "has_armour_unit = yes has_combined_arms = yes enemy_ic_ratio = 0.5 }"));
    // The leaves are called one by one, so each is tested however the surrounding block would
    // decide.
    const CTrigger& block = *condition->GetChildren().front();
    // A keyword that was not read would quietly drop out of the measurement; the count and the log
    // check catch that. The fragment "rror" matches both spellings of the first letter.
    ASSERT_EQ(block.GetChildren().size(), 46u);
    ASSERT_EQ(CountLogged("rror"), 0);

    CEventScope side(0, &attacker);
    side.SetCountry(Tag("GER"));
    side.SetProvince(1);
    // The second scope has no battle side, so the battle conditions are also measured on their
    // path without one.
    CEventScope none(0, nullptr);
    none.SetCountry(Tag("ENG"));
    none.SetFromCountry(Tag("GER"));
    // The side's width room is kept from the first hour on, as in a battle.
    int held = 0;
    for (const std::unique_ptr<CTrigger>& leaf : block.GetChildren())
        held += leaf->IsTrue(side) ? 1 : 0;

    const long probeStart = GetNewCallCount();
    // A hundred characters do not fit in a string's internal buffer, so this must allocate. If the
    // count stood still here, a result of zero below would prove nothing.
    const std::string probe(100, 'x');
    ASSERT_GT(GetNewCallCount() - probeStart, 0) << probe;

    const long before = GetNewCallCount();
    for (const CEventScope* scope : {&side, &none})
        for (const std::unique_ptr<CTrigger>& leaf : block.GetChildren())
            held += leaf->IsTrue(*scope) ? 1 : 0;
    // Checked after the loops, so that the test library's own allocations stay out of the count.
    EXPECT_EQ(GetNewCallCount() - before, 0);
    // At least one leaf must have held, so the measurement did not consist of failed conditions
    // alone.
    EXPECT_GT(held, 0);
}
} // namespace combat_test
