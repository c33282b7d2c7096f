// Naval and air rounds on the battle tests' map: a fleet's screening, ships
// out of range closing in, a fleet joining a running battle farther out, the
// pride of a fleet sunk, positioning growing; wings without an air attack,
// the air candidates and a destroyed target replaced; targets forgotten out
// of battle; and a naval battle saved mid-fight and fought on alike.

#include "source/combat/combat_fixture.h"

#include "combat/battle_report.h"
#include "gamestate/current_game_state.h"
#include "script/event_scope.h"
#include "units/battle_modifier.h"
#include "units/subunit_definition.h"
#include "vfs/stream.h"

#include <string_view>

using namespace combat_test;

namespace
{
// Keeps each fired action as one string, "name country from-country", so a test can compare names,
// scopes and firing order in a single vector. The list is mutable because the outlet's
// FireOnAction is const.
class CPrideOutlet : public CBattleReportOutlet
{
public:
    void FireOnAction(std::string_view name, const CEventScope& scope) const override
    {
        m_Fired.push_back(std::string(name) + " " + scope.GetCountry().ToString() + " " +
                          scope.GetFromCountry().ToString());
    }
    mutable std::vector<std::string> m_Fired;
};

// Picks a ship's modifiers by reason and returns both values raw, in thousandths. Duplicates are
// kept, so a modifier applied twice shows up as two pairs; an empty result means none was applied.
std::vector<std::pair<int, int>> ModifiersOf(const CSubUnit& subUnit, std::uint32_t type)
{
    std::vector<std::pair<int, int>> found;
    for (const SBattleModifier& modifier : subUnit.GetBattleModifiers())
        if (modifier.m_Reason == type)
            found.emplace_back(modifier.m_First.GetRaw(), modifier.m_Second.GetRaw());
    return found;
}
} // namespace

// Gives every test the same small set of unit types, known combat defines, a recording outlet and
// a war between the sides. What SetUp puts into global state, TearDown has to take out again.
class NavalAirRoundsTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The missing keys matter as much as the numbers: transport_plane has no air_attack, which
        // the test of the wing that never shoots rests on, and only battleship is capital and can
        // be a pride. The distances of 0.1 and 0.2 stand for ranges of 10.000 and 20.000 in
        // battle.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 }\n"
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 10 sea_attack = 2 hull = 1 "
                  "distance = 0.1 positioning = 0.5 priority = 10 default_organisation = 50 }\n"
                  "battleship = { type = naval capital = yes can_be_pride = yes max_strength = 100 maximum_speed = 10 "
                  "sea_attack = 6 hull = 2 distance = 0.2 positioning = 0.5 priority = 10 default_organisation = 50 }\n"
                  "collier = { type = naval max_strength = 100 maximum_speed = 10 hull = 1 default_organisation = 50 }\n"
                  "interceptor = { type = air max_strength = 100 maximum_speed = 300 air_attack = 5 priority = 1 "
                  "default_organisation = 50 }\n"
                  "transport_plane = { type = air max_strength = 100 maximum_speed = 300 priority = 1 "
                  "default_organisation = 50 }\n");
        // Reads the types just written, so it has to follow WriteReal and come before a test makes
        // its first unit.
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        for (const auto& [define, raw] : m_Defines)
            SetMilitary(define, raw);
        // The outlet is a member of the fixture handed over by address, so it must be unset before
        // the fixture is destroyed.
        SetBattleReportOutlet(&m_Outlet);
        DeclareWar();
    }
    void TearDown() override
    {
        SetBattleReportOutlet(nullptr);
        // Ships sunk in a test leave with the game state, before the next test reuses their ids.
        CCurrentGameState::SetInstance(nullptr);
        // Walks the same table as SetUp, so a define added there is also cleared here. One that a
        // test sets outside the table is not.
        for (const auto& entry : m_Defines)
            SetMilitary(entry.first, 0);
        CombatTest::TearDown();
    }
    // Joins all attackers, then all defenders, in list order. The battle is not begun: the caller
    // either calls Begin or drives PrepareRound and Fight by hand. That matters for ships, whose
    // starting distance depends on whether the battle already runs when they join.
    CCombat& Battle(int kind, int location, const std::vector<CUnit*>& attackers, const std::vector<CUnit*>& defenders)
    {
        CCombat& battle = NewBattle(kind, location);
        for (CUnit* unit : attackers)
            battle.JoinSide(*unit, true);
        for (CUnit* unit : defenders)
            battle.JoinSide(*unit, false);
        return battle;
    }
    // The cast is unchecked, so the battle must have been made with KIND_NAVAL. Air below asks the
    // same of an air battle.
    static CNavalCombatant& Naval(CCombat& battle, bool attacker)
    {
        return static_cast<CNavalCombatant&>(attacker ? battle.GetAttacker() : battle.GetDefender());
    }
    static CAirCombatant& Air(CCombat& battle, bool attacker)
    {
        return static_cast<CAirCombatant&>(attacker ? battle.GetAttacker() : battle.GetDefender());
    }

    CPrideOutlet m_Outlet;
    // Raw values in thousandths: 4000 is a die of 4.000, 100 a modifier of 0.100.
    const std::vector<std::pair<EMilitaryDefine, int>> m_Defines = {
        {EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF, 0},
        {EMilitaryDefine::NAVAL_COMBAT_ORG_DICE_SIZE, 4000},
        {EMilitaryDefine::NAVAL_COMBAT_STR_DICE_SIZE, 4000},
        {EMilitaryDefine::NAVAL_COMBAT_STR_DAMAGE_MODIFIER, 1000},
        {EMilitaryDefine::NAVAL_COMBAT_ORG_DAMAGE_MODIFIER, 100},
        {EMilitaryDefine::AIR_COMBAT_ORG_DICE_SIZE, 3000},
        {EMilitaryDefine::AIR_COMBAT_STR_DICE_SIZE, 3000},
        {EMilitaryDefine::AIR_COMBAT_STR_DAMAGE_MODIFIER, 1000},
        {EMilitaryDefine::AIR_COMBAT_ORG_DAMAGE_MODIFIER, 100},
    };
};

TEST_F(NavalAirRoundsTest, CapitalShipsOutnumberingTheirScreensLoseDefence)
{
    // Three capitals to one screen here, one to one in the second fleet. The side as a whole has
    // four to two, yet the battleship of the second fleet is expected to go free, so screening is
    // judged fleet by fleet and not over the side.
    CUnit& heavy = Make(LEVEL_NAVY, 5, "GER", {"battleship", "battleship", "battleship", "destroyer"});
    CUnit& even = Make(LEVEL_NAVY, 5, "GER", {"battleship", "destroyer"});
    CCombat& battle = Battle(CCombat::KIND_NAVAL, 5, {&heavy, &even}, {&Fleet("ENG")});
    battle.GetAttacker().PrepareRound(battle.GetDefender());
    // The first three ships are the battleships. The penalty leaves the first value at 0 and takes
    // 0.222 off the second.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ModifiersOf(*heavy.GetSubUnits()[static_cast<std::size_t>(i)], BM_POOR_SCREEN_PENALTY),
                  (std::vector<std::pair<int, int>>{{0, -222}}));
    EXPECT_TRUE(ModifiersOf(*heavy.GetSubUnits()[3], BM_POOR_SCREEN_PENALTY).empty());
    EXPECT_TRUE(ModifiersOf(*even.GetSubUnits()[0], BM_POOR_SCREEN_PENALTY).empty());
    // The side's flag is set as soon as one of its fleets is penalised, even though the other is
    // not.
    EXPECT_TRUE(battle.GetAttacker().GetModifierFlag(BM_POOR_SCREEN_PENALTY));
}

TEST_F(NavalAirRoundsTest, ShipOutOfRangePicksNoTargetAndClosesAtFullSpeed)
{
    CUnit& ours = Make(LEVEL_NAVY, 5, "GER", {"destroyer"});
    CUnit& theirs = Make(LEVEL_NAVY, 5, "ENG", {"destroyer"});
    CCombat& battle = Battle(CCombat::KIND_NAVAL, 5, {&ours}, {&theirs});
    CSubUnit& ship = *ours.GetSubUnits()[0];
    ship.SetCurrentDistance(CFixedPoint(50));
    theirs.GetSubUnits()[0]->SetCurrentDistance(CFixedPoint(50));
    battle.GetAttacker().PrepareRound(battle.GetDefender());
    battle.GetAttacker().Fight(battle.GetDefender());
    EXPECT_FALSE(ship.HasTarget());
    // The enemy is in the battle but at 50.000, far beyond a destroyer's 10.000, so it never
    // becomes a candidate. The ship moves instead: 50.000 less 10.000 leaves 40.000.
    EXPECT_EQ(Naval(battle, true).GetCandidateCount(), 0);
    // Twice half the speed of 10.000.
    EXPECT_EQ(ship.GetCurrentDistance().GetRaw(), 40000);
    EXPECT_EQ(theirs.GetSubUnits()[0]->GetRawPendingStrengthLoss().GetRaw(), 0);
}

TEST_F(NavalAirRoundsTest, FleetJoiningRunningBattleStartsFartherOut)
{
    CUnit& first = Make(LEVEL_NAVY, 5, "GER", {"battleship", "destroyer"});
    CCombat& battle = Battle(CCombat::KIND_NAVAL, 5, {&first}, {&Fleet("ENG")});
    // Set on joining, before Begin. The value has a random part, so the test checks a range and
    // not a number.
    const std::int64_t before = first.GetSubUnits()[0]->GetCurrentDistance().GetRaw();
    // Half its distance of 20.000, spread by up to 6.000 (no leader, positioning 0.500).
    EXPECT_GE(before, 10000);
    EXPECT_LE(before, 16000);
    // From here on the battle counts as running, which is what puts the next fleet farther out.
    battle.Begin();
    CUnit& late = Make(LEVEL_NAVY, 5, "GER", {"battleship"});
    battle.JoinSide(late, true);
    const std::int64_t joined = late.GetSubUnits()[0]->GetCurrentDistance().GetRaw();
    // The same range as before plus 100.000: 10.000 to 16.000 becomes 110.000 to 116.000.
    EXPECT_GE(joined, 110000);
    EXPECT_LE(joined, 116000);
}

TEST_F(NavalAirRoundsTest, PositioningGrowsTowardsItsTarget)
{
    CCombat& battle = Battle(CCombat::KIND_NAVAL, 5, {&Fleet("GER")}, {&Fleet("ENG")});
    CNavalCombatant& side = Naval(battle, true);
    // One Fight lifts 0.300 by 0.020. Started from 0.400, the second Fight adds nothing, so growth
    // has ended by then.
    side.SetPositioning(CFixedPoint::FromRaw(300));
    side.Fight(battle.GetDefender());
    EXPECT_EQ(side.GetPositioning().GetRaw(), 320);
    side.SetPositioning(CFixedPoint::FromRaw(400));
    side.Fight(battle.GetDefender());
    EXPECT_EQ(side.GetPositioning().GetRaw(), 400);
}

TEST_F(NavalAirRoundsTest, SinkingThePrideRewardsTheSinkerAndFiresBothOnActions)
{
    CUnit& ours = Make(LEVEL_NAVY, 5, "GER", {"battleship"});
    CUnit& theirs = Make(LEVEL_NAVY, 5, "ENG", {"battleship"});
    CCombat& battle = Battle(CCombat::KIND_NAVAL, 5, {&ours}, {&theirs});
    CSubUnit& shooter = *ours.GetSubUnits()[0];
    CSubUnit& pride = *theirs.GetSubUnits()[0];
    pride.SetPride(true);
    // With 0.001 strength left, a single hit is enough to sink the ship.
    pride.SetStrength(CFixedPoint::FromRaw(1));
    // Ends at 100.000 below, so the sinking must bring at least 2.000.
    shooter.SetExperience(CFixedPoint(98));
    shooter.SetCurrentDistance(CFixedPoint(1));
    pride.SetCurrentDistance(CFixedPoint(1));
    // A new target is always looked for among the candidates.
    Naval(battle, true).SetPositioning(CFixedPoint(2));
    battle.GetAttacker().PrepareRound(battle.GetDefender());
    battle.GetAttacker().Fight(battle.GetDefender());
    // Fight only books the loss, so the pride is still in its fleet here and the reference stays
    // valid. The checks that follow mean nothing unless the ship is doomed, hence the assert.
    ASSERT_TRUE(pride.WouldBeDestroyed());
    EXPECT_EQ(pride.GetSunkBy(), shooter.GetId());
    EXPECT_EQ(shooter.GetRawExperience().GetRaw(), 100000);
    // The sinker's action comes first. The scopes swap between the two: each names the country it
    // is fired for, then the other one.
    EXPECT_EQ(m_Outlet.m_Fired, (std::vector<std::string>{"on_enemy_pride_sunk GER ENG", "on_our_pride_sunk ENG GER"}));
}

TEST_F(NavalAirRoundsTest, WingWithoutAirAttackIsShotAtButNeverShoots)
{
    CUnit& transport = Make(LEVEL_AIR, 2, "GER", {"transport_plane"});
    CUnit& fighter = Make(LEVEL_AIR, 2, "ENG", {"interceptor"});
    CCombat& battle = Battle(CCombat::KIND_AIR, 2, {&transport}, {&fighter});
    // Rounds are driven by hand, both sides prepared before either fires. TallyRoundLosses is not
    // called, so the losses stay pending and can be read after the loop.
    for (int hour = 0; hour < 3; ++hour)
    {
        battle.GetAttacker().PrepareRound(battle.GetDefender());
        battle.GetDefender().PrepareRound(battle.GetAttacker());
        battle.GetAttacker().Fight(battle.GetDefender());
        battle.GetDefender().Fight(battle.GetAttacker());
    }
    EXPECT_FALSE(transport.GetSubUnits()[0]->HasTarget());
    EXPECT_EQ(fighter.GetSubUnits()[0]->GetRawPendingStrengthLoss().GetRaw(), 0);
    EXPECT_GT(transport.GetSubUnits()[0]->GetRawPendingStrengthLoss().GetRaw(), 0);
    EXPECT_EQ(fighter.GetSubUnits()[0]->GetCombatTargetId(), transport.GetSubUnits()[0]->GetId());
}

TEST_F(NavalAirRoundsTest, EveryEnemyWingIsACandidateAndADestroyedTargetIsReplaced)
{
    CUnit& ours = Make(LEVEL_AIR, 2, "GER", {"interceptor"});
    CUnit& first = Make(LEVEL_AIR, 2, "ENG", {"interceptor", "interceptor"});
    // Stands in province 3 while the battle is in 2, and cannot shoot. It still counts, since it
    // has joined the side: two interceptors and one transport make the 3 candidates.
    CUnit& second = Make(LEVEL_AIR, 3, "ENG", {"transport_plane"});
    CCombat& battle = Battle(CCombat::KIND_AIR, 2, {&ours}, {&first, &second});
    CAirCombatant& side = Air(battle, true);
    side.GatherCandidates(battle.GetDefender());
    EXPECT_EQ(side.GetCandidateCount(), 3);

    CSubUnit& wing = *ours.GetSubUnits()[0];
    battle.Begin();
    battle.Update();
    CSubUnit* target = wing.GetCombatTarget();
    ASSERT_NE(target, nullptr);
    // The target is destroyed and removed at the end of the hour.
    target->SetStrength(CFixedPoint::FromRaw(1));
    target->AddPendingLosses(CFixedPoint(1), CFixedPoint());
    // Copied while the wing still exists. The removal two lines down destroys it, and target must
    // not be used after that.
    const CID gone = target->GetId();
    // Has to come before the removal: it takes the pending 1.000 off the 0.001 strength, and only
    // then is the wing found destroyed.
    battle.GetDefender().TallyRoundLosses();
    battle.GetDefender().GetUnits().RemoveDestroyedSubUnits(false);
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(gone), nullptr);
    battle.Update();
    ASSERT_NE(wing.GetCombatTarget(), nullptr);
    EXPECT_NE(wing.GetCombatTargetId(), gone);
}

// A save keeps targets only with the battles: out of battle a wing holds
// none, or a game taken up from a save would choose afresh where the running
// game fires at its old target. A wing that joins another unit comes without
// the target it chose for the unit it left.
TEST_F(NavalAirRoundsTest, WingsForgetTheirTargetsWithTheirLastBattleAndWhenTheyJoinAnotherUnit)
{
    CUnit& ours = Make(LEVEL_AIR, 2, "GER", {"interceptor", "interceptor"});
    CUnit& first = Make(LEVEL_AIR, 2, "ENG", {"interceptor"});
    CUnit& second = Make(LEVEL_AIR, 2, "ENG", {"interceptor"});
    CUnit& elsewhere = Make(LEVEL_AIR, 3, "GER", {"interceptor"});
    CCombat& fought = Battle(CCombat::KIND_AIR, 2, {&ours}, {&first});
    // Puts the same unit into a second battle, which is never begun, so that leaving one battle
    // can be told apart from leaving the last.
    CCombat& other = Battle(CCombat::KIND_AIR, 2, {&ours}, {&second});
    fought.Begin();
    fought.Update();
    // Counts a wing only if the flag and the id agree that it has a target.
    const auto targets = [](const CUnit& unit) {
        int held = 0;
        for (const std::unique_ptr<CSubUnit>& wing : unit.GetSubUnits())
            held += wing->HasTarget() && !wing->GetCombatTargetId().IsNull() ? 1 : 0;
        return held;
    };
    // Without targets held at this point, the zeros expected further down would prove nothing.
    ASSERT_EQ(targets(ours), 2);
    ASSERT_TRUE(first.GetSubUnits()[0]->HasTarget());

    // Still in a battle: the targets stay, saved with that battle.
    other.RemoveUnit(ours, false);
    EXPECT_EQ(targets(ours), 2);
    // A wing moved to a unit out of battle leaves its target behind.
    elsewhere.AddSubUnit(ours.RemoveSubUnit(*ours.GetSubUnits()[1]));
    EXPECT_EQ(targets(elsewhere), 0);
    EXPECT_EQ(targets(ours), 1);
    // The end of the last battle ends the targets, on both sides.
    fought.Finish();
    EXPECT_FALSE(ours.IsInCombat());
    EXPECT_EQ(targets(ours), 0);
    EXPECT_EQ(targets(first), 0);
}

TEST_F(NavalAirRoundsTest, NavalBattleSavedMidFightFightsOnAlike)
{
    // Fights three hours, saves, then fights up to four more, either on the same battle or on one
    // read from the save. The result is a string of each ship's state, so any difference between
    // the runs shows in one comparison.
    const auto run = [this](bool reload) {
        CUnit& a = Make(LEVEL_NAVY, 5, "GER", {"battleship", "destroyer", "destroyer"});
        CUnit& b = Make(LEVEL_NAVY, 5, "ENG", {"battleship", "destroyer", "destroyer"});
        CCombat& battle = Battle(CCombat::KIND_NAVAL, 5, {&a}, {&b});
        battle.Begin();
        for (int hour = 0; hour < 3; ++hour)
            battle.Update();
        // Written in both runs, so that the runs differ only in the reading.
        std::string saved = WriteBattle(battle, CStream::TYPE_TEXT);
        CCombat* fighting = &battle;
        if (reload)
        {
            // Takes the fleets out of the old battle before the loaded one claims them. The ships
            // themselves are not reloaded, only the battle is.
            battle.Detach();
            CCombat& loaded = NewBattle(CCombat::KIND_NAVAL, 5);
            ReadBattle(loaded, saved, CStream::TYPE_TEXT);
            loaded.PostRead();
            fighting = &loaded;
        }
        for (int hour = 0; hour < 4 && !fighting->IsEnded(); ++hour)
            fighting->Update();
        std::string after;
        for (const CUnit* unit : {&a, &b})
            for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
                after += std::to_string(ship->GetStrength().GetRaw()) + "/" +
                         std::to_string(ship->GetOrganisation().GetRaw()) + "@" +
                         std::to_string(ship->GetCurrentDistance().GetRaw()) + ">" +
                         std::to_string(ship->GetCombatTargetId().GetId()) + " ";
        // An equal random count shows that both runs drew equally often, even where the ships
        // happen to end up the same.
        after += std::to_string(Naval(*fighting, true).GetPositioning().GetRaw()) + " " +
                 std::to_string(GetRandomCount());
        return after;
    };
    const std::int32_t seed = 77;
    SetRandomSeed(seed);
    SetRandomCount(0);
    RestoreRandom();
    // Target ids are part of the compared string, so both runs must number their units from the
    // same start.
    CUnit::SetCounter(1);
    const std::string straight = run(false);
    // Clears what the first run left in the battles, the units and province 5, then sets seed,
    // count and unit counter again. A leftover of any of them would make the second run start
    // differently.
    m_Battles.clear();
    CUnitBattles::GetInstance().Clear();
    m_Units.Clear();
    Province(5).GetBattles().Clear();
    SetRandomSeed(seed);
    SetRandomCount(0);
    RestoreRandom();
    CUnit::SetCounter(1);
    const std::string reloaded = run(true);
    EXPECT_EQ(straight, reloaded);
}

// Each fleet whose disengage timer has run out is sent off and leaves the
// battle; the side's list loses them while its retreats are counted.
TEST_F(NavalAirRoundsTest, FleetsRetreatingTogetherAllLeaveTheBattle)
{
    CUnit& first = Make(LEVEL_NAVY, 5, "GER", {"destroyer"});
    CUnit& second = Make(LEVEL_NAVY, 5, "GER", {"destroyer"});
    CUnit& staying = Make(LEVEL_NAVY, 5, "GER", {"destroyer"});
    CCombat& battle = Battle(CCombat::KIND_NAVAL, 5, {&first, &second, &staying}, {&Fleet("ENG")});
    battle.Begin();
    // A naval battle lets no fleet go before its fourth hour.
    for (int round = 0; round < 4; ++round)
        ASSERT_FALSE(battle.Update());
    for (CUnit* fleet : {&first, &second})
    {
        // Set only after the four hours, so that both fleets become due in the same Fight.
        fleet->SetDisengage(1000);
        fleet->SetPossibleRetreat(5);
    }
    Naval(battle, true).Fight(battle.GetDefender());
    EXPECT_FALSE(first.IsInCombat());
    EXPECT_FALSE(second.IsInCombat());
    EXPECT_TRUE(staying.IsInCombat());
    // Two fleets next to each other in the list leave during one pass. Stepping on by index after
    // a removal would skip the second and leave a size of 2.
    EXPECT_EQ(battle.GetAttacker().GetUnits().GetSize(), 1);
}
