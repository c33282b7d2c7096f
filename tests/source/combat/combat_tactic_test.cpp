// Combat tactics: the file and its two error lines, the weighted choice with
// a known draw, triggers, counters, the "enemy" condition and the texts.

#include "source/combat/combat_fixture.h"

#include "combat/combatant.h"
#include "institutions/technology_status.h"
#include "script/event_scope.h"
#include "script/trigger.h"

using namespace combat_test;

namespace
{
// The draws ChooseTactic will take: the scope's seed, then the pick.
std::int32_t PeekSecondDraw()
{
    const CMersenneTwister saved = GetGlobalRandomGenerator();
    GetRandom();
    const std::int32_t draw = GetRandom();
    GetGlobalRandomGenerator() = saved;
    return draw;
}
} // namespace

TEST_F(CombatTest, TacticsLoadInFileOrderWithTheirCountersAndTwoErrorLines)
{
    LoadTactics("tactic_a = { base = 2 aggressiveness = 0.5 combat_width = 1 attacker = 0.1 defender = -0.05 "
                "movement_speed = 0.2 countered_by = tactic_b picture = a trigger = { } }\n"
                "tactic_b = { base = 3 countered_by = tactic_a }\n"
                "tactic_c = { base = 1 colour = 3 countered_by = tactic_x }\n");
    const CCombatTacticDataBase& tactics = CCombatTacticDataBase::GetInstance();
    ASSERT_EQ(tactics.GetCount(), 4);
    EXPECT_FALSE(tactics.GetByIndex(0).IsValid());
    EXPECT_EQ(tactics.GetByIndex(0).GetKey(), "nullCombatTactic");
    EXPECT_FALSE(tactics.GetByIndex(4).IsValid());
    EXPECT_FALSE(tactics.GetByIndex(-1).IsValid());
    const CCombatTactic& a = tactics.GetByIndex(1);
    EXPECT_EQ(a.GetKey(), "tactic_a");
    EXPECT_EQ(a.GetCounterIndex(), 2);
    EXPECT_EQ(tactics.GetByIndex(2).GetCounterIndex(), 1);
    EXPECT_EQ(tactics.GetByIndex(3).GetCounterIndex(), 0);
    EXPECT_EQ(a.GetAggressiveness().GetRaw(), 500);
    EXPECT_EQ(a.GetMovementSpeed().GetRaw(), 200);
    EXPECT_EQ(a.GetPicture(), "a");
    EXPECT_NE(a.GetToken(), 0);
    EXPECT_EQ(CountLogged("Unknown combat tactic effect 'colour'."), 1);
    EXPECT_EQ(CountLogged("dependency for tactic 'tactic_c' doesnt exist: 'tactic_x'"), 1);
    // The technologies find them by their whole name.
    EXPECT_EQ(GetCombatTacticLookup().FindValidIndex("tactic_b"), 2);
    EXPECT_EQ(GetCombatTacticLookup().FindValidIndex("b"), -1);
    EXPECT_EQ(GetCombatTacticLookup().FindValidIndex("nullCombatTactic"), -1);
}

TEST_F(CombatTest, APickWalksTheWeightsWithTheDraw)
{
    DeclareWar();
    // Weights at aggressiveness 0: a (1 − 0.25 × 1.000) × 4 = 3.000, b 0 (no
    // base), c barred by its trigger, d (1 − 0.25 × 0.500) × 8 = 7.000, e
    // (1 − 0.25 × 0.200) × 2 plus the country's 2 = 3.800.
    LoadTactics("tactic_a = { base = 4 aggressiveness = -1 }\n"
                "tactic_b = { base = 0 }\n"
                "tactic_c = { base = 50 trigger = { tag = FRA } }\n"
                "tactic_d = { base = 8 aggressiveness = 0.5 }\n"
                "tactic_e = { base = 2 aggressiveness = 0.2 }\n");
    CTechnologyStatus& technology = Tag("GER").GetCountry()->GetTechnologyStatus();
    std::unique_ptr<CReader> reader = script_test::MakeTextReader("tactic_e = 2");
    ASSERT_TRUE(reader->NextMember());
    technology.CTechStatistics::ReadMember(*reader, reader->GetKey());
    technology.ResolveTactics();
    CCombat& battle = NewTestLandBattle(1);
    battle.JoinSide(Division(1, "GER"), true);
    battle.JoinSide(Division(1, "ENG"), false);
    CCombatant& side = battle.GetAttacker();

    const std::int64_t weights[] = {0, 3000, 0, 0, 7000, 3800};
    for (int pick = 0; pick < 20; ++pick)
    {
        const std::int64_t t = PeekSecondDraw() % 13800;
        int expected = 0;
        std::int64_t running = 0;
        for (int i = 0; i < 6 && expected == 0; ++i)
            if (weights[i] > 0 && (running += weights[i]) > t)
                expected = i;
        side.ChooseTactic(CFixedPoint(), 0, 0);
        ASSERT_NE(side.GetTactic(), nullptr);
        EXPECT_EQ(side.GetTactic()->GetIndex(), expected) << pick;
    }

    // The preferred counter of a skilled side: b × (1 + 2 × 0.5) = 0.000
    // stays out; d doubles.
    for (int pick = 0; pick < 10; ++pick)
    {
        const std::int64_t t = PeekSecondDraw() % (3000 + 14000 + 3800);
        side.ChooseTactic(CFixedPoint(), 4, 2);
        const int expected = t < 3000 ? 1 : t < 17000 ? 4 : 5;
        EXPECT_EQ(side.GetTactic()->GetIndex(), expected) << pick;
    }
}

TEST_F(CombatTest, CountersCancelEffectsAndTheEnemyConditionSeesTheOtherSide)
{
    DeclareWar();
    LoadTactics("tactic_a = { base = 1 attacker = 0.1 combat_width = 2 countered_by = tactic_b }\n"
                "tactic_b = { base = 1 defender = 0.2 movement_speed = -0.1 countered_by = tactic_a }\n"
                "tactic_c = { base = 1 attacker = 0.05 }\n"
                "tactic_d = { base = 1 trigger = { enemy = { tag = ENG } } }\n");
    const CCombatTacticDataBase& tactics = CCombatTacticDataBase::GetInstance();
    CCombat& battle = NewTestLandBattle(1);
    battle.JoinSide(Division(1, "GER"), true);
    battle.JoinSide(Division(1, "ENG"), false);

    struct
    {
        int m_Attacker;
        int m_Defender;
        int m_Width;
        int m_AttackerDamage;
        int m_DefenderDamage;
        int m_Speed;
    } cases[] = {
        {1, 2, 0, 0, 0, 0},      // each counters the other
        {1, 3, 2000, 150, 0, 0}, // c counters nothing: both damages add
        {3, 2, 0, 50, 200, -100},
        {0, 2, 0, 0, 200, -100}, // no attacker tactic
    };
    for (const auto& c : cases)
    {
        battle.GetAttacker().SetTactic(c.m_Attacker > 0 ? &tactics.GetByIndex(c.m_Attacker) : nullptr);
        battle.GetDefender().SetTactic(&tactics.GetByIndex(c.m_Defender));
        battle.UpdateTacticEffects();
        EXPECT_EQ(battle.GetTacticEffect(CCombat::EFFECT_COMBAT_WIDTH).GetRaw(), c.m_Width) << c.m_Attacker;
        EXPECT_EQ(battle.GetTacticEffect(CCombat::EFFECT_ATTACKER).GetRaw(), c.m_AttackerDamage) << c.m_Attacker;
        EXPECT_EQ(battle.GetTacticEffect(CCombat::EFFECT_DEFENDER).GetRaw(), c.m_DefenderDamage) << c.m_Attacker;
        EXPECT_EQ(battle.GetTacticEffect(CCombat::EFFECT_MOVEMENT_SPEED).GetRaw(), c.m_Speed) << c.m_Attacker;
    }
    battle.GetAttacker().SetTactic(&tactics.GetByIndex(1));
    battle.GetDefender().SetTactic(&tactics.GetByIndex(2));
    EXPECT_TRUE(battle.IsAttackerTacticCountered());
    EXPECT_TRUE(battle.IsDefenderTacticCountered());

    // "enemy" tests its block as the other side's first country: ENG for the
    // German side, GER for the English one; outside a battle it is false.
    const CAndTrigger& enemy = tactics.GetByIndex(4).GetTrigger();
    CEventScope attacker(7, &battle.GetAttacker());
    attacker.SetCountry(Tag("GER"));
    CEventScope defender(7, &battle.GetDefender());
    defender.SetCountry(Tag("ENG"));
    CEventScope outside(7, nullptr);
    outside.SetCountry(Tag("GER"));
    EXPECT_TRUE(enemy.IsTrue(attacker));
    EXPECT_FALSE(enemy.IsTrue(defender));
    EXPECT_FALSE(enemy.IsTrue(outside));
}

TEST_F(CombatTest, TacticTextsShowEffectsCountersAndTheBattlesSums)
{
    LoadTactics("tactic_a = { attacker = 0.125 combat_width = 2.5 movement_speed = -0.1 countered_by = tactic_b }\n"
                "tactic_b = { defender = 0.2 countered_by = tactic_a }\n"
                "tactic_c = { countered_by = tactic_a }\n");
    const CCombatTacticDataBase& tactics = CCombatTacticDataBase::GetInstance();
    // Without texts the keys stand for themselves.
    EXPECT_EQ(tactics.GetByIndex(1).GetEffectsText(),
              "COMEV_COMBATWIDTH: \xA7G+2\xA7W\n"
              "COMEV_DAMAGE_ATTACKER: \xA7G+12%\xA7W\n"
              "COMEV_MOVEMENTSPEED: \xA7R-10%\xA7W\n");
    EXPECT_EQ(tactics.GetByIndex(3).GetEffectsText(), "");
    const std::string description = tactics.GetByIndex(1).GetDescription();
    EXPECT_NE(description.find("TACTIC_COUNTERED_BY"), std::string::npos);
    EXPECT_NE(description.find("TACTIC_COUNTERS\n\xA7Y  tactic_b\xA7!\n\xA7Y  tactic_c\xA7!\n"), std::string::npos);
    EXPECT_NE(tactics.GetByIndex(2).GetDescription().find("TACTIC_COUNTERS\xA7Y  tactic_a\xA7!\n"), std::string::npos);

    CCombat& battle = NewTestLandBattle(1);
    EXPECT_EQ(battle.GetEffectsText(false, true), "COMEV_COMBATWIDTH: \xA7R0\xA7W\nCOMEV_DAMAGE_DEFENDER: \xA7R0%\xA7W\n");
    EXPECT_EQ(battle.GetName(), "BATTLE_OF " + Province(1).GetName());
}
