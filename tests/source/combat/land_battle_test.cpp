// Land battles fought on the battle tests' map: the hour's battle modifiers
// of the Part's cases, the width and the lines, the shots with their draws
// and dice, and a battle of twelve divisions a side fought to its end, saved
// halfway and fought on alike.

#include "source/combat/combat_fixture.h"

#include "combat/combatant.h"
#include "rules/modifier_key.h"
#include "units/battle_modifier.h"
#include "units/subunit_definition.h"
#include "map/weather.h"
#include "vfs/stream.h"
#include "support/fixed_raw.h"

#include <atomic>
#include <thread>

using namespace combat_test;

namespace
{
// The attack and defence values of the unit's modifiers of the type; none
// when it has no such modifier.
std::vector<std::pair<int, int>> ModifiersOf(const CUnit& unit, std::uint32_t type)
{
    // Values are raw thousandths, so -500 is -0.5. All matches are kept in their order, so a
    // comparison with a one-element list also fails on a duplicate.
    std::vector<std::pair<int, int>> found;
    for (const SBattleModifier& modifier : unit.GetBattleModifiers())
        if (modifier.m_Reason == type)
            found.emplace_back(modifier.m_First.GetRaw(), modifier.m_Second.GetRaw());
    return found;
}
} // namespace

// Builds small land battles and checks one rule at a time: modifiers, front width, or shots. A
// test joins units with Battle, calls Begin to form the lines, and then either prepares a round
// and reads the modifiers on the units or fires single attacks with a seed of its own. Defines are
// global, so expected numbers follow from the table below, and a test that changes one for a
// moment must keep later steps in mind.
class LandBattleTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 soft_attack = 2 hard_attack = 1 softness = 1 "
                  "toughness = 3 defensiveness = 4 maximum_speed = 6 combat_width = 1 default_organisation = 50 }\n"
                  "wide_brigade = { type = land max_strength = 10 soft_attack = 2.4 softness = 1 combat_width = 4 "
                  "default_organisation = 50 }\n"
                  "armor_brigade = { type = land max_strength = 10 soft_attack = 6 hard_attack = 5 softness = 0.2 "
                  "toughness = 4 defensiveness = 3 armor_value = 5 ap_attack = 5 maximum_speed = 8 combat_width = 1 "
                  "default_organisation = 50 }\n"
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 10 shore_bombardment = 2 }\n"
                  "interceptor = { type = air max_strength = 100 maximum_speed = 300 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        for (const auto& [define, raw] : m_Defines)
            SetMilitary(define, raw);
        DeclareWar();
    }
    void TearDown() override
    {
        // The defines set for these tests go back to 0, including those that a test changed on its
        // way.
        for (const auto& entry : m_Defines)
            SetMilitary(entry.first, 0);
        CombatTest::TearDown();
    }
    CLandCombatant& Side(CCombat& battle, bool attacker)
    {
        // The cast holds only for battles of the land kind, which is what Battle creates.
        return static_cast<CLandCombatant&>(attacker ? battle.GetAttacker() : battle.GetDefender());
    }
    CCombat& Battle(int location, const std::vector<CUnit*>& attackers, const std::vector<CUnit*>& defenders)
    {
        // The battle is returned before it has begun, so a test can still change the units or
        // defines that Begin will see.
        CCombat& battle = NewBattle(CCombat::KIND_LAND, location);
        for (CUnit* unit : attackers)
            battle.JoinSide(*unit, true);
        for (CUnit* unit : defenders)
            battle.JoinSide(*unit, false);
        return battle;
    }
    void Prepare(CCombat& battle)
    {
        // Each side prepares against the other, so both calls are needed for a full set of
        // modifiers. Preparing again replaces the earlier modifiers instead of adding to them:
        // tests that call this twice still expect a single entry of a type.
        battle.GetAttacker().PrepareRound(battle.GetDefender());
        battle.GetDefender().PrepareRound(battle.GetAttacker());
    }

    // Raw thousandths: a width of 10000 is 10.000, a penalty of -150 is -0.150, and the chances to
    // avoid a hit are percentages, 90.000 and 60.000.
    const std::vector<std::pair<EMilitaryDefine, int>> m_Defines = {
        {EMilitaryDefine::BASE_COMBAT_WIDTH, 10000},
        {EMilitaryDefine::ADDITIONAL_COMBAT_WIDTH, 5000},
        {EMilitaryDefine::LAND_COMBAT_ORG_DICE_SIZE, 4000},
        {EMilitaryDefine::LAND_COMBAT_STR_DICE_SIZE, 2000},
        {EMilitaryDefine::LAND_COMBAT_ORG_ARMOR_ON_SOFT_DICE_SIZE, 6000},
        {EMilitaryDefine::LAND_COMBAT_STR_ARMOR_ON_SOFT_DICE_SIZE, 2000},
        {EMilitaryDefine::LAND_COMBAT_STR_DAMAGE_MODIFIER, 1000},
        {EMilitaryDefine::LAND_COMBAT_ORG_DAMAGE_MODIFIER, 1000},
        {EMilitaryDefine::BASE_STACKING_PENALTY, -50},
        {EMilitaryDefine::ENVELOPMENT_PENALTY, 100},
        {EMilitaryDefine::BASE_FORT_PENALTY, -150},
        {EMilitaryDefine::AMPHIBIOUS_LANDING_PENALTY, -800},
        {EMilitaryDefine::PARADROP_PENALTY, -500},
        {EMilitaryDefine::COMBAT_SUPPLY_LACK_IMPACT, 330},
        {EMilitaryDefine::BASE_NIGHT_PENALTY, -500},
        {EMilitaryDefine::BASE_CHANCE_TO_AVOID_HIT, 90000},
        {EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF, 60000},
    };
};

TEST_F(LandBattleTest, ModifiersOfThePartsCases)
{
    // One front unit, no reserves, one direction: no stacking penalty.
    {
        CCombat& battle = Battle(2, {&Division(1, "GER")}, {&Division(2, "ENG")});
        battle.Begin();
        Prepare(battle);
        EXPECT_TRUE(ModifiersOf(*Side(battle, true).GetFront()[0], BM_DIVISION_PENALTY).empty());
        EXPECT_FALSE(battle.GetAttacker().GetModifierFlag(BM_DIVISION_PENALTY));
    }
    // 150 defenders in the front: the factor stops after 99 steps of 0.95.
    {
        std::vector<CUnit*> many;
        for (int i = 0; i < 150; ++i)
            many.push_back(&Division(3, "ENG"));
        CCombat& battle = Battle(3, {&Division(4, "GER")}, many);
        // The front is formed in Begin, so the width is raised to 1000.000 just for that call to
        // let all 150 defenders in, and is put back before the round is prepared.
        SetMilitary(EMilitaryDefine::BASE_COMBAT_WIDTH, 1000000);
        battle.Begin();
        SetMilitary(EMilitaryDefine::BASE_COMBAT_WIDTH, 10000);
        // The penalty depends on the number of units in the front, so a shorter front would make
        // the comparison below meaningless.
        ASSERT_EQ(Side(battle, false).GetFront().size(), 150u);
        Prepare(battle);
        // The product is cut to whole thousandths at each step, as in 1000, 950, 902, 856, so a
        // power of 0.95 would not give the same result. The cutting brings it to 0 at the 88th
        // step, and the expected modifier is -1000 for attack and defence alike.
        std::int64_t m = 1000;
        for (int step = 0; step < 99; ++step)
            m = m * 950 / 1000;
        EXPECT_EQ(ModifiersOf(*many.front(), BM_DIVISION_PENALTY),
                  (std::vector<std::pair<int, int>>{{static_cast<int>(m - 1000), static_cast<int>(m - 1000)}}));
        EXPECT_TRUE(battle.GetDefender().GetModifierFlag(BM_DIVISION_PENALTY));
    }
}

TEST_F(LandBattleTest, EnvelopmentFromThreeDirectionsNotFromTwo)
{
    // The attackers come from provinces 1 and 3, which makes two directions and no penalty. The
    // one added later stands in province 2, the place of the battle itself, and counts as the
    // third; it joins after Begin, so the round has to be prepared again before the defender shows
    // -0.100.
    CUnit& defender = Division(2, "ENG");
    CCombat& battle = Battle(2, {&Division(1, "GER"), &Division(3, "GER")}, {&defender});
    battle.Begin();
    Prepare(battle);
    EXPECT_TRUE(ModifiersOf(defender, BM_ENVELOPMENT_PENALTY).empty());
    battle.JoinSide(Division(2, "GER"), true);
    Prepare(battle);
    EXPECT_EQ(ModifiersOf(defender, BM_ENVELOPMENT_PENALTY), (std::vector<std::pair<int, int>>{{-100, -100}}));
}

TEST_F(LandBattleTest, LandingsMeetCoastalFortsAndParatroopersNoSupplyOrLandingPenalty)
{
    // The keys must be registered before the province's modifier grows to their number, or it
    // would have no slots for the fort levels.
    RegisterModifierKeys();
    Province(1).GetModifier().GrowToKeyCount();
    Province(1).GetModifier().SetValue(MODIFIER_FORT_LEVEL, CFixedPoint(2));
    CUnit& landing = Division(5, "GER");
    CUnit& overland = Division(2, "GER");
    CUnit& paratrooper = Division(5, "GER");
    // The paratrooper starts from the same province as the landing division and has half its
    // supplies, so without the exemption it would take both the landing and the supply penalty.
    paratrooper.SetParadropped(true);
    paratrooper.SetSupplies(Fixed(500));
    CCombat& battle = Battle(1, {&landing, &overland, &paratrooper}, {&Division(1, "ENG")});
    battle.Begin();
    Prepare(battle);
    // The land fort meets the attack over land only.
    EXPECT_TRUE(ModifiersOf(landing, BM_FORT_MODIFIER).empty());
    // Two fort levels at -150 each give -300.
    EXPECT_EQ(ModifiersOf(overland, BM_FORT_MODIFIER), (std::vector<std::pair<int, int>>{{-300, -300}}));
    EXPECT_EQ(ModifiersOf(landing, BM_AMPH_PENALTY), (std::vector<std::pair<int, int>>{{-800, -800}}));
    // Adding one coastal level gives the landing division its first fort modifier, 1 x -150; the
    // two land levels still do not count for it.
    Province(1).GetModifier().SetValue(MODIFIER_COASTAL_FORT_LEVEL, CFixedPoint(1));
    Prepare(battle);
    EXPECT_EQ(ModifiersOf(landing, BM_FORT_MODIFIER), (std::vector<std::pair<int, int>>{{-150, -150}}));
    // The paratrooper: its own penalty, no landing, no supply penalty.
    EXPECT_EQ(ModifiersOf(paratrooper, BM_PARATROOP_PENALTY), (std::vector<std::pair<int, int>>{{-500, -500}}));
    EXPECT_TRUE(ModifiersOf(paratrooper, BM_AMPH_PENALTY).empty());
    EXPECT_TRUE(ModifiersOf(paratrooper, BM_LACK_OF_SUPPLIES).empty());
    overland.SetSupplies(Fixed(500));
    Prepare(battle);
    // Half the supplies are missing, and half of the full impact of 330 is 165.
    EXPECT_EQ(ModifiersOf(overland, BM_LACK_OF_SUPPLIES), (std::vector<std::pair<int, int>>{{-165, -165}}));
    // The province's values are cleared while the keys they belong to are still registered.
    Province(1).GetModifier().Clear();
    DeleteModifierKeys();
}

TEST_F(LandBattleTest, WeatherAndNightTouchTheAttackOnly)
{
    CDefines::GetInstance().GetGroup(CDefines::GROUP_WEATHER)[static_cast<std::size_t>(
        EWeatherDefine::LANDRAINIMPACTMODIFIER)] = 1000;
    CDefines::GetInstance().GetGroup(CDefines::GROUP_WEATHER)[static_cast<std::size_t>(
        EWeatherDefine::LANDRAINIMPACTCAP)] = 250;
    // The weather takes its constants from the defines in this call, so it has to follow the
    // change, and is repeated after the defines are set back to 0.
    CWeather::SetUpConstants(CDefines::GetInstance());
    CUnit& attacker = Division(1, "GER");
    CUnit& defender = Division(2, "ENG");
    CCombat& battle = Battle(2, {&attacker}, {&defender});
    battle.Begin();
    Province(2).GetWeather().SetPrecipitation(CFixedPoint(1));
    Province(2).SetNight(true);
    Prepare(battle);
    for (CUnit* unit : {&attacker, &defender})
    {
        // A precipitation of 1 times the impact of 1.000 would take the whole attack, but the cap
        // holds it at 0.250. The second value, for defence, stays 0.
        EXPECT_EQ(ModifiersOf(*unit, BM_WEATHER), (std::vector<std::pair<int, int>>{{-250, 0}}));
        EXPECT_EQ(ModifiersOf(*unit, BM_NIGHT_MODIFIER), (std::vector<std::pair<int, int>>{{-500, 0}}));
        // The two penalties multiply: 0.750 x 0.500 = 0.375, where adding them would leave 0.250.
        EXPECT_EQ(unit->GetAttackMultiplier(), Fixed(375));
        EXPECT_EQ(unit->GetDefenceMultiplier(), CFixedPoint(1));
    }
    EXPECT_TRUE(battle.GetAttacker().GetModifierFlag(BM_NIGHT_MODIFIER));
    // Both weather defines are global and stand outside the table that TearDown resets, so they
    // are cleared here.
    for (EWeatherDefine define : {EWeatherDefine::LANDRAINIMPACTMODIFIER, EWeatherDefine::LANDRAINIMPACTCAP})
        CDefines::GetInstance().GetGroup(CDefines::GROUP_WEATHER)[static_cast<std::size_t>(define)] = 0;
    CWeather::SetUpConstants(CDefines::GetInstance());
    Province(2).SetNight(false);
}

TEST_F(LandBattleTest, WidthOfTenTakesThreeUnitsOfFour)
{
    std::vector<CUnit*> wide;
    for (int i = 0; i < 3; ++i)
        wide.push_back(&Make(LEVEL_DIVISION, 1, "GER", {"wide_brigade"}));
    CCombat& battle = Battle(2, wide, {&Division(2, "ENG")});
    battle.Begin();
    CLandCombatant& attacker = Side(battle, true);
    EXPECT_EQ(attacker.GetCombatWidth(), CFixedPoint(10));
    // A unit enters while the width in use is still below 10: after two units it is 8, so the
    // third goes in and brings it to 12, which leaves no room.
    EXPECT_EQ(attacker.GetFront(), wide);
    EXPECT_FALSE(attacker.HasFrontRoom());
    // The first two alone do not exceed 10: the third stays.
    attacker.ManageLines();
    EXPECT_EQ(attacker.GetFront(), wide);
    EXPECT_TRUE(attacker.GetReserves().empty());
    // A second direction widens the front by 5.
    battle.JoinSide(Division(3, "GER"), true);
    // 10 for the first direction and 5 for one more.
    EXPECT_EQ(attacker.GetCombatWidth(), CFixedPoint(15));
}

// Conditions test frontage_full on worker threads: several threads ask one
// battle's sides for the width at once and all get the width of two directions.
TEST_F(LandBattleTest, TheWidthIsAskedFromManyThreadsAtOnce)
{
    std::vector<CUnit*> attackers;
    // Five attackers from only two provinces: the width counts directions, not units, so it is 10
    // + 5 for both sides.
    for (const int location : {1, 3, 1, 3, 1})
        attackers.push_back(&Division(location, "GER"));
    CCombat& battle = Battle(2, attackers, {&Division(2, "ENG"), &Division(2, "ENG")});
    battle.Begin();
    const CLandCombatant& attacker = Side(battle, true);
    const CLandCombatant& defender = Side(battle, false);
    ASSERT_EQ(attacker.GetCombatWidth(), CFixedPoint(15));
    // The answers are taken before the threads start and serve as the reference for each later
    // one.
    const bool attackerRoom = attacker.HasFrontRoom();
    const bool defenderRoom = defender.HasFrontRoom();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Six threads ask 2000 times each. Mismatches go into an atomic counter that is checked once
    // at the end, so the threads share no other data that they write.
    for (int thread = 0; thread < 6; ++thread)
        threads.emplace_back([&] {
            for (int ask = 0; ask < 2000; ++ask)
                if (attacker.GetCombatWidth() != CFixedPoint(15) || defender.GetCombatWidth() != CFixedPoint(15) ||
                    attacker.HasFrontRoom() != attackerRoom || defender.HasFrontRoom() != defenderRoom)
                    ++wrong;
        });
    // The threads hold references to locals of this test, so they must all have finished before it
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(LandBattleTest, ShotsDrawsAndDice)
{
    CUnit& shooter = Make(LEVEL_DIVISION, 1, "GER", {"wide_brigade"});
    CUnit& target = Division(2, "ENG");
    CCombat& battle = Battle(2, {&shooter}, {&target});
    battle.Begin();
    CLandCombatant& attacker = Side(battle, true);
    CLandCombatant& defender = Side(battle, false);
    Prepare(battle);

    // 2.400 gives two shots and a third when the draw falls below 40; each
    // shot is one hit test of two draws.
    SetMilitary(EMilitaryDefine::BASE_CHANCE_TO_AVOID_HIT, 100000);
    // With both chances at 100 no shot hits, so no damage is rolled and the global draw count
    // grows by the hit tests alone.
    SetMilitary(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF, 100000);
    for (std::uint32_t start : {1u, 7u, 99u, 12345u, 777777u})
    {
        std::uint32_t copy = start;
        // UnitAttack takes one number from the seed before the one that decides the extra shot.
        // The copy skips it to stay in step.
        GetScopeRandom(&copy);
        // A remainder of 39 gives three shots and six draws, a remainder of 40 two shots and four
        // draws.
        const int expected = 2 + (GetScopeRandom(&copy) % 100 < 40 ? 1 : 0);
        std::uint32_t seed = start;
        const int before = GetRandomCount();
        attacker.UnitAttack(defender, shooter, seed);
        EXPECT_EQ(GetRandomCount() - before, 2 * expected) << start;
        // The caller's seed moves on by exactly these two numbers; the hit tests draw from the
        // global generator instead.
        EXPECT_EQ(seed, copy) << start;
    }

    // Dice of size 1, or a define of 0.500 read as size 1: every hit deals
    // exactly 1.000 × M, M = strength factor 1.000 + 1.000.
    SetMilitary(EMilitaryDefine::BASE_CHANCE_TO_AVOID_HIT, 0);
    // At 0 for targets with and without defence left, each shot hits.
    SetMilitary(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF, 0);
    for (int dice : {1000, 500})
    {
        for (EMilitaryDefine define :
             {EMilitaryDefine::LAND_COMBAT_ORG_DICE_SIZE, EMilitaryDefine::LAND_COMBAT_STR_DICE_SIZE})
            SetMilitary(define, dice);
        CSubUnit& regiment = *target.GetSubUnits().front();
        // Losses stay pending and add up over the two passes, so only the difference made by one
        // attack is compared.
        const CFixedPoint pendingBefore = regiment.GetRawPendingStrengthLoss();
        std::uint32_t seed = 5;
        const int before = GetRandomCount();
        attacker.UnitAttack(defender, shooter, seed);
        // Two draws a shot, which holds because dice of size 1 draw nothing. Four draws mean two
        // shots and a loss of 2 x 2.000, raw 4000.
        const int shots = (GetRandomCount() - before) / 2;
        EXPECT_EQ(regiment.GetRawPendingStrengthLoss().GetRaw() - pendingBefore.GetRaw(), shots * 2000) << dice;
    }

    // A shattered target takes no shot: no hit test is drawn.
    target.GetSubUnits().front()->AddPendingLosses(CFixedPoint(10000), CFixedPoint());
    // The loss is still only pending, yet it counts: 10000 against a strength of at most 10.
    ASSERT_TRUE(target.WouldBeDestroyed());
    std::uint32_t seed = 3;
    const int before = GetRandomCount();
    attacker.UnitAttack(defender, shooter, seed);
    EXPECT_EQ(GetRandomCount(), before);

    // An empty enemy front: no target, no draw at all.
    defender.GetFront().clear();
    // The seed is set again because the attack before may have moved it. Here it must come back
    // unchanged, while for the shattered target only the global draw count was compared.
    seed = 3;
    attacker.UnitAttack(defender, shooter, seed);
    EXPECT_EQ(seed, 3u);
    EXPECT_EQ(GetRandomCount(), before);
}
