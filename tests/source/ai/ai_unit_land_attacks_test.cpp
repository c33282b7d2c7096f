// A military agent's land attacks on the map of two countries at war
// (ai_war_map_fixture.h): which hostile provinces it attacks, with which
// divisions, at which estimated ratio, and when it calls an attack off; the
// combat estimate's fixed answers, the values it keeps between runs, and two
// countries estimating at once.
//
// Infantry against infantry, with no defines set, estimates to the number of
// attackers over the number of defenders: every unit is worth 1, and the
// toughness of the one side cancels the defensiveness of the other.

#include "ai/ai_unit.h"
#include "ai/combat_value_cache.h"
#include "ai/land_defenders.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "combat/combat_kinds.h"
#include "combat/unit_battles.h"
#include "country/country_game_state.h"
#include "institutions/leader.h"
#include "orders/unit_plan.h"
#include "source/ai/ai_war_map_fixture.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "units/traits.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <memory>
#include <string>
#include <vector>

namespace ai_unit_land_attacks_test
{
constexpr int TARGET = 6;
constexpr int FRONT = 5;

class CHumanCountries : public CCountryGameState
{
public:
    bool IsHuman(int countryIndex) const override { return countryIndex == m_Human; }
    int m_Human = -1;
};

// One posted command: its kind, unit and province.
struct SPost
{
    std::string m_Kind;
    const CUnit* m_Unit;
    int m_Province;
    bool operator==(const SPost& other) const
    {
        return m_Kind == other.m_Kind && m_Unit == other.m_Unit && m_Province == other.m_Province;
    }
};

void PrintTo(const SPost& post, std::ostream* out)
{
    *out << post.m_Kind << " " << post.m_Unit << " " << post.m_Province;
}

class AILandAttacksTest : public AIWarMapTest
{
protected:
    std::string GetUnitTypes() const override
    {
        const std::string common = "type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 ";
        return "infantry_brigade = { " + common +
               "soft_attack = 3 hard_attack = 0.5 defensiveness = 60 toughness = 60 softness = 1 }\n"
               "militia_brigade = { " + common +
               "soft_attack = 0.5 hard_attack = 0 defensiveness = 60 toughness = 0 softness = 1 }\n"
               "garrison_brigade = { " + common + "defensiveness = 60 toughness = 60 softness = 1 }\n";
    }

    void SetUp() override
    {
        AIWarMapTest::SetUp();
        m_Agent->m_OperationsArea = Provinces({4, FRONT});
        m_Agent->m_BorderProvinces = Provinces({TARGET});
        m_Agent->m_Offensive = true;
        m_Agent->m_HoldsGround = true;
        SetStance(STANCE_ATTACK);
    }
    void TearDown() override
    {
        for (const std::unique_ptr<CCombat>& battle : m_Battles)
            battle->Detach();
        m_Battles.clear();
        CUnitBattles::GetInstance().Clear();
        for (EMilitaryDefine define : m_Defines)
            CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = 0;
        SetCountryGameState(nullptr);
        m_Agent.reset();
        m_Units.Clear();
        m_Leaders.clear();
        AIWarMapTest::TearDown();
    }

    void SetStance(int stance) { m_Headquarters->GetPlan().SetStance(stance); }
    void SetMilitary(EMilitaryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
        m_Defines.push_back(define);
    }
    void Regroup(const std::vector<std::pair<int, CCountryTag>>& provinces)
    {
        ClearOwnerAreas();
        for (const auto& [id, tag] : provinces)
            Give(id, tag);
        BuildOwnerAreas();
    }

    // Every unit but the agent's headquarters leaves the game.
    void ClearDivisions()
    {
        std::vector<const CUnit*> units;
        for (const std::unique_ptr<CUnit>& unit : m_Units.GetUnits())
            if (unit.get() != m_Headquarters)
                units.push_back(unit.get());
        for (const CUnit* unit : units)
            m_Units.Delete(*unit);
        m_Agent->m_ReserveDivisions.clear();
    }
    // A division of GER under the agent's headquarters, among its reserves.
    CArmy& Own(int location, const std::string& type = "infantry_brigade", int strength = 10)
    {
        CArmy& division = *Make(LEVEL_DIVISION, location, Ger(), true, strength, 30, type).AsArmy();
        division.AttachTo(*m_Headquarters);
        m_Agent->m_ReserveDivisions.push_back(&division);
        return division;
    }
    std::vector<CArmy*> Own(int count, int location)
    {
        std::vector<CArmy*> divisions;
        for (int i = 0; i < count; ++i)
            divisions.push_back(&Own(location));
        return divisions;
    }
    void Enemies(int count, int location = TARGET)
    {
        for (int i = 0; i < count; ++i)
            Division(location, Eng());
    }
    CLeader& Leader(const CCountryTag& country, int skill, const std::vector<std::pair<int, int>>& effects = {})
    {
        m_Leaders.push_back(std::make_unique<CLeader>());
        CLeader& leader = *m_Leaders.back();
        leader.AssignNewId();
        leader.SetCountry(country);
        leader.SetSkill(skill);
        for (const auto& [kind, raw] : effects)
            leader.AddTrait(Trait(kind, raw));
        return leader;
    }
    CTrait& Trait(int kind, int raw)
    {
        m_Traits.push_back(std::make_unique<CTrait>("trait_" + std::to_string(m_Traits.size()), 1));
        m_Traits.back()->AddEffect(kind, CFixedPoint::FromRaw(raw), "");
        return *m_Traits.back();
    }
    // A land battle in the province, the units joined to their sides.
    CCombat& Battle(int province, const std::vector<CUnit*>& attackers, const std::vector<CUnit*>& defenders)
    {
        m_Battles.push_back(CreateCombat(CCombat::KIND_LAND));
        CCombat& battle = *m_Battles.back();
        battle.SetLocation(&Province(province));
        for (CUnit* unit : attackers)
            battle.JoinSide(*unit, true);
        for (CUnit* unit : defenders)
            battle.JoinSide(*unit, false);
        return battle;
    }

    // The land attack run's commands, in order.
    std::vector<SPost> Plan()
    {
        m_Agent->PlanLandAttacks();
        std::vector<SPost> posts;
        for (const auto& command : Posted())
            if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
                posts.push_back({"move", move->GetUnit().GetCached(), move->GetProvince()});
            else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
                posts.push_back({order->GetWhich() == TOKEN_support_attack ? "support" : "order",
                                 order->GetUnit().GetCached(), order->GetProvince()});
            else if (const auto* cancel = dynamic_cast<const CCancelMovementCommand*>(command.get()))
                posts.push_back({"cancel", cancel->GetUnit().GetCached(), 0});
            else
                ADD_FAILURE() << "unexpected command " << command->GetType();
        return posts;
    }
    static std::vector<SPost> MovesInto(const std::vector<CArmy*>& divisions, int province = TARGET)
    {
        std::vector<SPost> posts;
        for (const CArmy* division : divisions)
            posts.push_back({"move", division, province});
        return posts;
    }
    static std::vector<CUnit*> Units(const std::vector<CArmy*>& armies)
    {
        return std::vector<CUnit*>(armies.begin(), armies.end());
    }
    std::vector<CUnit*> UnitsIn(int province, const CCountryTag& owner) const
    {
        std::vector<CUnit*> units;
        for (CUnit* unit : Province(province).GetUnits())
            if (unit->GetOwner() == owner && unit->AsArmy() != nullptr && unit->GetChildren().empty())
                units.push_back(unit);
        return units;
    }

    std::vector<std::unique_ptr<CCombat>> m_Battles;
    std::vector<std::unique_ptr<CLeader>> m_Leaders;
    std::vector<std::unique_ptr<CTrait>> m_Traits;
    std::vector<EMilitaryDefine> m_Defines;
    CHumanCountries m_Humans;
};

TEST_F(AILandAttacksTest, NothingIsPlannedWithoutReservesOrOutsideTheOffensive)
{
    const std::vector<CArmy*> attackers = Own(2, FRONT);
    Enemies(1);
    const struct
    {
        const char* m_Case;
        bool m_Reserves;
        bool m_Offensive;
        bool m_HoldsGround;
        bool m_Attacks;
    } cases[] = {
        {"no reserves", false, true, true, false},
        {"no offensive", true, false, true, false},
        {"no own ground held", true, true, false, false},
        {"all set", true, true, true, true},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_ReserveDivisions.clear();
        if (c.m_Reserves)
            m_Agent->m_ReserveDivisions = attackers;
        m_Agent->m_Offensive = c.m_Offensive;
        m_Agent->m_HoldsGround = c.m_HoldsGround;
        EXPECT_EQ(Plan(), c.m_Attacks ? MovesInto(attackers) : std::vector<SPost>{}) << c.m_Case;
    }
}

TEST_F(AILandAttacksTest, ADivisionThatCannotReachTheProvinceIsNotSent)
{
    // The first one's way into 6 failed today: the move would be refused.
    CArmy& refused = Own(FRONT);
    refused.SetUnreachable(TARGET, m_Clock.m_Date);
    CArmy& sent = Own(FRONT);
    EXPECT_EQ(Plan(), MovesInto({&sent}));
}

TEST_F(AILandAttacksTest, AProvinceTouchingNoGroundOfTheCountryOrOfAHumanIsNotAttacked)
{
    // 5 goes to FRA, fighting beside GER; the GER division stands in it.
    Regroup({{FRONT, Fra()}});
    CArmy& attacker = Own(FRONT);
    EXPECT_TRUE(Plan().empty());

    SetCountryGameState(&m_Humans);
    m_Humans.m_Human = Fra().GetIndex();
    EXPECT_EQ(Plan(), MovesInto({&attacker}));
}

// Only the country's own divisions are ordered: allied ones count into the
// ratio only beside an own division that goes in, whatever their cost, and
// never crowd that division out of the attack.
TEST_F(AILandAttacksTest, AlliedDivisionsJoinAnAttackOnlyBesideAnOwnOne)
{
    SetWar(Fra(), Eng());
    const struct
    {
        const char* m_Case;
        int m_Allied;
        bool m_Own;
        bool m_Attacks;
    } cases[] = {
        // 4 allied ones reach the weight ratio 4.0 of the attack stance, after
        // which a division facing two enemy provinces would be left out.
        {"four cheaper allies and one of the country's", 4, true, true},
        // 1 of the country's alone is below the attack level 1.5.
        {"one ally beside one of the country's", 1, true, true},
        {"the country's alone", 0, true, false},
        {"allies alone", 2, false, false},
    };
    for (const auto& c : cases)
    {
        ClearDivisions();
        // A reserve of the country's away from the target, so that the agent plans.
        Own(4);
        // Allied first: among equal costs they come first.
        for (int i = 0; i < c.m_Allied; ++i)
            Division(FRONT, Fra());
        CArmy* own = c.m_Own ? &Own(FRONT) : nullptr;
        Enemies(1);
        const std::vector<SPost> posts = Plan();
        EXPECT_EQ(posts, c.m_Attacks ? MovesInto({own}) : std::vector<SPost>{}) << c.m_Case;
    }
}

TEST_F(AILandAttacksTest, TheStanceSetsTheRatioAnAttackNeedsAndTwoApproachesLowerIt)
{
    const struct
    {
        const char* m_Case;
        int m_Stance;
        int m_Attackers;
        int m_Defenders;
        bool m_TwoApproaches;
        bool m_Attacks;
    } cases[] = {
        {"defend at 4", STANCE_DEFEND, 4, 1, false, true},
        {"defend at 2", STANCE_DEFEND, 2, 1, false, false},
        {"attack at 2", STANCE_ATTACK, 2, 1, false, true},
        {"attack at 1", STANCE_ATTACK, 1, 1, false, false},
        {"blitz at 2", STANCE_BLITZ, 2, 1, false, true},
        {"blitz at 1", STANCE_BLITZ, 1, 1, false, false},
        // 7 held too: 6 lies between two separate parts of GER.
        {"two approaches at 0.25", STANCE_ATTACK, 1, 4, true, true},
        {"two approaches at 0.17", STANCE_ATTACK, 1, 6, true, false},
    };
    for (const auto& c : cases)
    {
        ClearDivisions();
        Regroup({{7, c.m_TwoApproaches ? Ger() : Eng()}});
        SetStance(c.m_Stance);
        const std::vector<CArmy*> attackers = Own(c.m_Attackers, FRONT);
        Enemies(c.m_Defenders);
        EXPECT_EQ(Plan(), c.m_Attacks ? MovesInto(attackers) : std::vector<SPost>{}) << c.m_Case;
    }
}

TEST_F(AILandAttacksTest, ADivisionThatLowersTheEstimatedRatioIsLeftOut)
{
    SetStance(STANCE_BLITZ);
    const std::vector<CArmy*> infantry = Own(2, FRONT);
    // Little attack and no toughness: it adds less than it costs the others.
    Own(FRONT, "militia_brigade");
    Enemies(1);
    EXPECT_EQ(Plan(), MovesInto(infantry));
}

TEST_F(AILandAttacksTest, AnAttackBelowTheRetreatLevelBeforeAndAfterGatheringIsCalledOff)
{
    for (const int defenders : {1, 2})
    {
        ClearDivisions();
        CArmy& division = Own(FRONT);
        division.SetAIDestination(TARGET);
        Enemies(defenders);
        const std::vector<SPost> posts = Plan();
        // 1 against 1 stays on at 1.0; 1 against 2 is called off at 0.5.
        if (defenders == 1)
        {
            EXPECT_TRUE(posts.empty());
            EXPECT_EQ(division.GetAIDestination(), TARGET);
        }
        else
        {
            EXPECT_EQ(posts, (std::vector<SPost>{{"cancel", &division, 0}}));
            EXPECT_EQ(division.GetAIDestination(), 0);
        }
    }
}

TEST_F(AILandAttacksTest, ADivisionThatWouldLeaveAThreatUncoveredSupportsTheAttackFromWhereItStands)
{
    // 7 is GER, d FRA's: the two in 7 face no other enemy; the infantry in 5
    // also faces c, where ENG stands.
    Regroup({{7, Ger()}, {13, Fra()}});
    for (int id : {4, FRONT, 7})
        Province(id).SetSupplySource(1);
    CArmy& infantry = Own(FRONT);
    const std::vector<CArmy*> behind = Own(2, 7);
    Enemies(1, 12);
    Enemies(1);
    // Those in 7 face one enemy province, not two: they cost less and go first.
    EXPECT_EQ(Plan(), (std::vector<SPost>{{"move", behind[0], TARGET},
                                          {"move", behind[1], TARGET},
                                          {"support", &infantry, TARGET}}));

    // Another division that stays behind in 5 covers it.
    infantry.SetAIDestination(0);
    for (CArmy* division : behind)
        division->SetAIDestination(0);
    Own(FRONT).SetAIHoldingPosition(true);
    EXPECT_EQ(Plan(), MovesInto({behind[0], behind[1], &infantry}));
}

// Nobody stands in 6 or heads there: the division next to it takes it alone,
// whether it holds its ground, stands in the front line or leaves a threat
// behind, unless it would leave the capital.
TEST_F(AILandAttacksTest, AnUndefendedProvinceIsTakenByTheDivisionBesideItButNotFromTheCapital)
{
    Regroup({{7, Ger()}});
    for (int id : {1, 4, FRONT, 7})
        Province(id).SetSupplySource(1);
    const struct
    {
        const char* m_Case;
        bool m_Holds;
        bool m_FrontLine;
        bool m_Capital;
        bool m_Defended;
        bool m_Moves;
    } cases[] = {
        {"holding its ground", true, false, false, false, true},
        {"in the front line", false, true, false, false, true},
        // A lone division whose going leaves a hole is no attack.
        {"from the capital", false, false, true, false, false},
        {"holding, the province defended", true, false, false, true, false},
        {"front line, the province defended", false, true, false, true, false},
    };
    for (const auto& c : cases)
    {
        ClearDivisions();
        Ger().GetCountry()->SetActingCapital(c.m_Capital ? FRONT : 1);
        // c holds ENG: 5 is left to it once the division goes.
        Enemies(1, 12);
        CArmy& division = Own(FRONT);
        division.SetAIHoldingPosition(c.m_Holds);
        division.SetAIFrontLine(c.m_FrontLine);
        // Weak defenders, beaten by the one division at the attack stance.
        if (c.m_Defended)
            Make(LEVEL_DIVISION, TARGET, Eng(), true, 1, 30, "militia_brigade");
        EXPECT_EQ(Plan(), c.m_Moves ? MovesInto({&division}) : std::vector<SPost>{}) << c.m_Case;
    }
    Ger().GetCountry()->SetActingCapital(1);
}

TEST_F(AILandAttacksTest, TheEstimateIsZeroWithoutAttackersAHundredWithoutDefendersAndFiftyWithoutDefence)
{
    const std::vector<CUnit*> attackers = Units(Own(2, FRONT));
    CLandDefenders none(Province(TARGET), {});
    EXPECT_EQ(m_Agent->EstimateCombatRatio({}, none), 0.0F);
    EXPECT_EQ(m_Agent->EstimateCombatRatio(attackers, none), 100.0F);

    Make(LEVEL_DIVISION, TARGET, Eng(), true, 10, 30, "garrison_brigade");
    CLandDefenders harmless(Province(TARGET), UnitsIn(TARGET, Eng()));
    EXPECT_EQ(m_Agent->EstimateCombatRatio(attackers, harmless), 50.0F);
    CLandDefenders noAttackers(Province(TARGET), UnitsIn(TARGET, Eng()));
    EXPECT_EQ(m_Agent->EstimateCombatRatio({}, noAttackers), 0.0F);
}

TEST_F(AILandAttacksTest, AChangeUpTheDefendersChainRenewsTheValuesKeptBetweenRuns)
{
    CUnit& corps = Make(LEVEL_CORPS, TARGET, Eng(), false);
    corps.SetLeader(Leader(Eng(), 1));
    CUnit& defender = Division(TARGET, Eng());
    defender.AttachTo(corps);
    defender.SetLeader(Leader(Eng(), 1));
    const std::vector<CUnit*> attackers = Units(Own(2, FRONT));
    const auto estimate = [&](const CAIUnit& agent) {
        CLandDefenders defenders(Province(TARGET), {&defender});
        return agent.EstimateCombatRatio(attackers, defenders);
    };
    const float plain = estimate(*m_Agent);
    EXPECT_FLOAT_EQ(plain, 2.0F);

    // The corps' leader learns to defend: half of it reaches the division.
    corps.GetLeader().AddTrait(Trait(TRAIT_DEFENCE_MODIFIER, 400));
    const float stronger = estimate(*m_Agent);
    EXPECT_FLOAT_EQ(stronger, 2.0F / 1.2F);
    COrvAI fresh(Ger(), Ger().GetIndex());
    const CAIUnit freshAgent(fresh, Ger());
    EXPECT_EQ(stronger, estimate(freshAgent));

    // Out of radio reach in 7 the corps gives nothing.
    corps.SetLocation(&Province(7));
    EXPECT_FLOAT_EQ(estimate(*m_Agent), plain);
    // Asked again with nothing changed, the values are found, not worked out.
    const std::uint64_t lookUps = m_AI->GetCombatValues().GetLookUps();
    estimate(*m_Agent);
    EXPECT_EQ(m_AI->GetCombatValues().GetLookUps(), lookUps);
}

TEST_F(AILandAttacksTest, ADefenderAttackingElsewhereIsWeighedOnceAndTwoDefendersAttackingEachOtherEndTheLookIn)
{
    // ENG in 6 attacks GER in 5 while the GER division in 5 attacks 6.
    CUnit& defender = Division(TARGET, Eng());
    CArmy& held = Own(FRONT);
    Battle(FRONT, {&defender}, {&held});
    Battle(TARGET, {&held}, {&defender});
    const std::vector<CUnit*> attackers = Units(Own(2, 4));
    CLandDefenders::COwnAttacks shared;
    CLandDefenders defenders(Province(TARGET), {&defender}, &shared);
    const float ratio = m_Agent->EstimateCombatRatio(attackers, defenders);
    // Its own attack, one against one, weighs it at half, as the division in
    // 5 holds half the values of the fight in 6: a ratio of 0.5, of which a
    // quarter adds to its value. That fight's defenders are not looked into.
    EXPECT_FLOAT_EQ(ratio, 2.0F / 1.125F);
    ASSERT_EQ(shared.size(), 1U);
    EXPECT_DOUBLE_EQ(shared.at(&defender), 0.125);
}

TEST_F(AILandAttacksTest, AnArmyHeadingForTheEnemyWhileLosingItsOwnDefenceIsStopped)
{
    m_Agent->m_BorderProvinces.clear();
    CArmy& army = Own(FRONT);
    army.SetAIDestination(TARGET);
    m_Agent->m_Armies = {&army};
    m_Owners.m_Fighting.insert(&army);
    // Three ENG divisions attack it in 5: they hold three quarters of the values.
    std::vector<CUnit*> attackers;
    for (int i = 0; i < 3; ++i)
        attackers.push_back(&Division(TARGET, Eng()));
    Battle(FRONT, attackers, {&army});
    EXPECT_EQ(Plan(), (std::vector<SPost>{{"cancel", &army, 0}}));
}

TEST_F(AILandAttacksTest, TwoCountriesEstimatingTheSameDefendersAtEightThreadsAndAtOneAgree)
{
    SetWar(Fra(), Eng());
    SetStackingPenalty(-100);
    SetMilitary(EMilitaryDefine::DIG_IN_FACTOR, 20);
    SetMilitary(EMilitaryDefine::ENVELOPMENT_PENALTY, 100);
    // ENG holds every province of its area with a corps' divisions, dug in
    // unevenly, under leaders who teach defence and entrenchment.
    const std::vector<int> held = {6, 7, 12, 13, 14, 15};
    CUnit& corps = Make(LEVEL_CORPS, 12, Eng(), false);
    corps.SetLeader(Leader(Eng(), 2, {{TRAIT_DEFENCE_MODIFIER, 300}, {TRAIT_DIGIN_BONUS, 500}}));
    for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t j = 0; j <= i % 3; ++j)
        {
            CUnit& division = Make(LEVEL_DIVISION, held[i], Eng(), true, static_cast<int>(4 + i + j));
            division.AttachTo(corps);
            division.SetLeader(Leader(Eng(), static_cast<int>(1 + j)));
            division.SetDigIn(CFixedPoint(static_cast<int>(i + j)));
        }
    struct SSide
    {
        COrvAI* m_AI;
        std::vector<CUnit*> m_Attackers;
        std::vector<float> m_Ratios;
    };
    COrvAI french(Fra(), Fra().GetIndex());
    CAIUnit frenchAgent(french, Fra());
    std::vector<SSide> sides(2);
    sides[0].m_AI = m_AI.get();
    sides[1].m_AI = &french;
    for (int location : {FRONT, 4, 5})
        sides[0].m_Attackers.push_back(&Division(location, Ger()));
    for (int location : {3, 3, 4})
        sides[1].m_Attackers.push_back(&Division(location, Fra()));
    const CAIUnit* agents[] = {m_Agent.get(), &frenchAgent};

    const auto run = [&](int threads) {
        for (SSide& side : sides)
            side.m_Ratios.clear();
        tbb::task_arena arena(threads);
        arena.execute([&] {
            tbb::parallel_for(0, 2, [&](int index) {
                SSide& side = sides[static_cast<std::size_t>(index)];
                for (int round = 0; round < 40; ++round)
                    for (int province : held)
                        for (std::size_t count = 1; count <= side.m_Attackers.size(); ++count)
                        {
                            side.m_AI->GetCombatValues().BeginRun();
                            CLandDefenders defenders(Province(province), UnitsIn(province, Eng()));
                            const std::vector<CUnit*> attack(side.m_Attackers.begin(),
                                                             side.m_Attackers.begin() + static_cast<long>(count));
                            side.m_Ratios.push_back(agents[index]->EstimateCombatRatio(attack, defenders));
                        }
            });
        });
        return std::vector<std::vector<float>>{sides[0].m_Ratios, sides[1].m_Ratios};
    };
    const std::vector<std::vector<float>> eight = run(8);
    const std::vector<std::vector<float>> one = run(1);
    EXPECT_EQ(eight, one);
    // The defenders' own values are no one country's: both sides see them alike.
    EXPECT_NE(eight[0].front(), 100.0F);
}
} // namespace ai_unit_land_attacks_test
