// How a military agent shares its free divisions among its front entries,
// sends its reserves there, pulls fit divisions from the front line and
// keeps a share of them in the capital's area, on the map of two countries
// at war (ai_war_map_fixture.h).

#include "ai/ai_script_context.h"
#include "ai/ai_unit.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/goods_pool.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/ai/ai_war_map_fixture.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ai_unit_attack_forces_test
{
using ai_war_map::FAR;
using ai_war_map::FARTHER;
using ai_war_map::FRA_PROVINCE;

struct SEntrySpec
{
    int m_Province;
    float m_Weight;
};

class AIAttackForcesTest : public AIWarMapTest
{
protected:
    // The entries in the given order, indexed by province.
    void SetEntries(const std::vector<SEntrySpec>& specs, float attackWeight)
    {
        m_Entries.clear();
        m_Index.clear();
        for (const SEntrySpec& spec : specs)
        {
            auto entry = std::make_unique<SFrontEntry>();
            entry->m_Province = &Province(spec.m_Province);
            entry->m_Weight = spec.m_Weight;
            m_Index.emplace(spec.m_Province, entry.get());
            m_Entries.push_back(std::move(entry));
        }
        m_Agent->m_AttackWeight = attackWeight;
    }
    std::vector<int> Allotted() const
    {
        std::vector<int> allotted;
        for (const auto& entry : m_Entries)
            allotted.push_back(entry->m_Allotted);
        return allotted;
    }
    bool Assign(int free, int allowance = 100)
    {
        return m_Agent->AssignAttackForces(m_Entries, m_Index, free, allowance);
    }

    std::vector<std::unique_ptr<SFrontEntry>> m_Entries;
    std::unordered_map<int, SFrontEntry*> m_Index;
};

TEST_F(AIAttackForcesTest, AttackSizeIsTheStackingLimitLessTwoThirdsOfTheFortAtMostSix)
{
    const struct
    {
        int m_Penalty;
        int m_Fort;
        int m_Province;
        bool m_InArea;
        int m_Size;
    } cases[] = {
        {0, 0, 5, false, 20},   // no define: 20
        {0, 2, 5, false, 19},   // two thirds of 2, whole: 1
        {0, 9, 5, false, 14},   // fort 9 takes 6, not 9
        {0, 12, 5, false, 14},  // never more than 6
        {-200, 0, 5, false, 2}, // 0.5 / 0.2 = 2.5: halves to even
        {-143, 0, 5, false, 3}, // 3.496
        {-250, 9, 5, false, 1}, // 2 - 6: never below 1
        {0, 0, 4, false, 0},    // no enemy beside it
        {0, 3, 4, true, 18},    // ... but in the operations area
    };
    for (const auto& c : cases)
    {
        SetStackingPenalty(c.m_Penalty);
        SetFort(c.m_Province, c.m_Fort);
        m_Agent->m_OperationsArea = c.m_InArea ? Provinces({c.m_Province}) : std::vector<CProvince*>{};
        EXPECT_EQ(m_Agent->GetAttackSize(Province(c.m_Province)), c.m_Size)
            << c.m_Penalty << " " << c.m_Fort << " " << c.m_Province;
    }
}

TEST_F(AIAttackForcesTest, AgainstOnlySmallAreasTheAttackSizeIsTheEnemysUnitCount)
{
    // e and f go to FRA: ENG keeps 6, 7, c, d, no more than 5 provinces.
    ClearOwnerAreas();
    Give(14, Fra());
    Give(15, Fra());
    BuildOwnerAreas();
    EXPECT_EQ(m_Agent->GetAttackSize(Province(5)), 1);
    Division(6, Eng());
    Division(6, Eng());
    Division(12, Eng());
    Division(7, Eng());  // not next to 5
    EXPECT_EQ(m_Agent->GetAttackSize(Province(5)), 3);
}

TEST_F(AIAttackForcesTest, FreeDivisionsAreSharedByWeightAndLeftoverFractionsBuyOneMore)
{
    m_Agent->m_OperationsArea = Provinces({4, 5});
    const struct
    {
        float m_AttackWeight;
        float m_Weight4;
        float m_Weight5;
        int m_Free;
        std::vector<int> m_Allotted;
    } cases[] = {
        {4.0F, 3.0F, 1.0F, 5, {3, 2}},       // 3.75 and 1.25: the leftover 1.0 to the smaller
        {100.0F, 100.0F, 20.0F, 2, {2, 1}},  // a leftover of 0.4 still buys one
        {100.0F, 100.0F, 2.5F, 2, {2, 0}},   // one of 0.05 does not
        {1.0F, 1.0F, 0.5F, 2, {2, 0}},       // a weak entry gets nothing while the agent is strong
        {0.0F, 0.0F, 0.0F, 5, {1, 1}},       // all weights 0: one for every open entry
    };
    for (const auto& c : cases)
    {
        SetEntries({{4, c.m_Weight4}, {5, c.m_Weight5}}, c.m_AttackWeight);
        EXPECT_FALSE(Assign(c.m_Free));
        EXPECT_EQ(Allotted(), c.m_Allotted) << c.m_AttackWeight << " " << c.m_Weight5;
        EXPECT_EQ(m_Entries[0]->m_Needed, 20);
    }

    // Units standing in an entry's province make it two.
    Division(5);
    SetEntries({{4, 0.0F}, {5, 0.0F}}, 0.0F);
    Assign(5);
    EXPECT_EQ(Allotted(), (std::vector<int>{1, 2}));
}

TEST_F(AIAttackForcesTest, AnEntryOverItsCapGivesTheExcessToTheWeakUnlessItsProvinceCanFeedIt)
{
    // Attack size 1 everywhere: the cap is 3. 12 free divisions: 4 and 5 take
    // 1 each, the leftover 10 goes to them in turn (6 and 6).
    SetStackingPenalty(-500);
    m_Agent->m_OperationsArea = Provinces({1, 2, 4, 5});
    const struct
    {
        int m_Stock;
        int m_Need;
        std::vector<int> m_Allotted;
    } cases[] = {
        {0, 0, {3, 3, 3, 3}},    // 6 back: 3 for each weak entry
        {10, 50, {3, 3, 3, 3}},  // need five times the stock: back too
        {10, 49, {6, 3, 1, 1}},  // 4 keeps its 6; 3 back, one each in one pass
    };
    for (const auto& c : cases)
    {
        Province(4).GetPool().Set(GOODS_SUPPLIES, CFixedPoint(c.m_Stock));
        Province(4).GetSupplyRequirement().Set(GOODS_SUPPLIES, CFixedPoint(c.m_Need));
        SetEntries({{4, 2.0F}, {5, 1.0F}, {1, 0.5F}, {2, 0.5F}}, 3.0F);
        Assign(12);
        EXPECT_EQ(Allotted(), c.m_Allotted) << c.m_Stock << " " << c.m_Need;
    }
}

TEST_F(AIAttackForcesTest, AnEntryWhoseOnlyBorderIsASecuredSmallAreaIsClosed)
{
    // ENG keeps a three-province area, 6, c and d; a reserve division stands
    // in it already. 5's only enemy border province is 6.
    ClearOwnerAreas();
    Give(7, Fra());
    Give(14, Fra());
    Give(15, Fra());
    BuildOwnerAreas();
    m_Agent->m_OperationsArea = Provinces({4, 5});
    m_Agent->m_BorderProvinces = Provinces({6});
    CArmy& inside = Reserve(13);
    inside.SetAIHoldingPosition(true);
    SetEntries({{4, 1.0F}, {5, 1.0F}}, 2.0F);
    Assign(2);
    EXPECT_EQ(m_Entries[1]->m_Allotted, -1000);
    EXPECT_EQ(m_Entries[0]->m_Allotted, 1);

    // Another enemy border province beside 5 keeps it open.
    m_Agent->m_BorderProvinces = Provinces({6, 12});
    SetEntries({{4, 1.0F}, {5, 1.0F}}, 2.0F);
    Assign(2);
    EXPECT_EQ(Allotted(), (std::vector<int>{1, 1}));
}

TEST_F(AIAttackForcesTest, ReservesGoToTheLeastServedEntriesAndOneAlreadyThereStays)
{
    m_Agent->m_OperationsArea = Provinces({4, 5});
    CArmy& first = Reserve(1);
    CArmy& second = Reserve(1);
    CArmy& there = Reserve(5);
    SetEntries({{4, 1.0F}, {5, 1.0F}}, 2.0F);
    EXPECT_TRUE(Assign(2));
    // The division at 5 is counted there before anyone moves, so both
    // reserves go to 4: the second finds both entries served once and takes
    // the first of equal cost.
    const std::vector<std::pair<const CUnit*, int>> expected{{&first, 4}, {&second, 4}};
    EXPECT_EQ(Moves(), expected);
    EXPECT_EQ(there.GetAIDestination(), 0);
    EXPECT_EQ(m_Entries[0]->m_Assigned, 2);
    EXPECT_EQ(m_Entries[1]->m_Assigned, 1);
}

TEST_F(AIAttackForcesTest, AnEntryAllottedMoreThanItsAttackSizeDrawsTheNearestReservesLast)
{
    // Attack size 1, three allotted: the first reserve goes as the entry's
    // attack size; the fill sends the others, the nearer one first.
    SetStackingPenalty(-500);
    m_Agent->m_OperationsArea = Provinces({4});
    CArmy& first = Reserve(1);
    CArmy& farther = Reserve(1);
    CArmy& nearer = Reserve(2);
    SetEntries({{4, 1.0F}}, 1.0F);
    EXPECT_TRUE(Assign(3));
    EXPECT_EQ(Allotted(), (std::vector<int>{3}));
    const std::vector<std::pair<const CUnit*, int>> expected{{&first, 4}, {&nearer, 4}, {&farther, 4}};
    EXPECT_EQ(Moves(), expected);
    EXPECT_EQ(m_Entries[0]->m_Assigned, 3);
}

TEST_F(AIAttackForcesTest, AReserveBoundForHostileGroundIsRedirectedOnlyWhenWellOnItsWayIntoALargeArea)
{
    // A division staying behind lets the reserve leave 5, next to ENG.
    m_Agent->m_OperationsArea = Provinces({4});
    Division(5);
    const struct
    {
        std::vector<int> m_Path;
        bool m_Redirected;
    } cases[] = {{{}, false}, {{6}, false}, {{6, 7}, true}};
    for (const auto& c : cases)
    {
        m_Agent->m_ReserveDivisions.clear();
        CArmy& division = Reserve(5);
        division.SetAIDestination(6);
        division.SetPath(c.m_Path, false);
        SetEntries({{4, 1.0F}}, 1.0F);
        EXPECT_EQ(Assign(1), c.m_Redirected) << c.m_Path.size();
        EXPECT_EQ(division.GetAIDestination(), c.m_Redirected ? 4 : 6) << c.m_Path.size();
        Posted();
    }
}

TEST_F(AIAttackForcesTest, WithNoAllowanceLeftNoDivisionLeavesTheCapitalsArea)
{
    // The entry at FRA's 3 lies outside GER's capital area (1 and 2).
    m_Agent->m_OperationsArea = Provinces({FRA_PROVINCE});
    const struct
    {
        int m_Location;
        int m_Allowance;
        bool m_Moves;
    } cases[] = {{2, 0, false}, {2, 1, true}, {4, 0, true}};
    for (const auto& c : cases)
    {
        m_Agent->m_ReserveDivisions.clear();
        CArmy& division = Reserve(c.m_Location);
        SetEntries({{FRA_PROVINCE, 1.0F}}, 1.0F);
        EXPECT_EQ(Assign(1, c.m_Allowance), c.m_Moves) << c.m_Location << " " << c.m_Allowance;
        EXPECT_EQ(division.GetAIDestination(), c.m_Moves ? FRA_PROVINCE : 0);
        Posted();
    }
}

TEST_F(AIAttackForcesTest, LeavingTheCapitalsAreaLowersTheAllowanceAndComingBackRaisesIt)
{
    CArmy& home = Division(2);
    CArmy& abroad = Division(FRA_PROVINCE);
    CArmy& front = Division(4);
    CArmy& attacking = Division(2);
    attacking.SetAIDestination(6);  // heading into ENG: counted where it stands
    const struct
    {
        const CUnit* m_Unit;
        int m_Target;
        int m_Change;
    } cases[] = {
        {&home, FRA_PROVINCE, -1}, {&attacking, FRA_PROVINCE, -1}, {&abroad, 1, 1},
        {&front, FRA_PROVINCE, 0}, {&home, 1, 0},                  {&abroad, 4, 0},
    };
    for (const auto& c : cases)
    {
        int allowance = 5;
        m_Agent->UpdateCapitalAllowance(Province(c.m_Target), *c.m_Unit, allowance);
        EXPECT_EQ(allowance, 5 + c.m_Change) << c.m_Unit->GetLocation()->GetProvinceID() << " to " << c.m_Target;
        EXPECT_EQ(m_Agent->LeavesCapitalArea(Province(c.m_Target), *c.m_Unit), c.m_Change < 0);
    }
}

TEST_F(AIAttackForcesTest, ADivisionWithNoEntrySpreadsToTheRingByItsOwnIdentity)
{
    m_Agent->m_OuterRing = Provinces({1, 4, 5});
    CArmy& division = Reserve(2);
    CMersenneTwister own;
    own.Seed(static_cast<std::int32_t>(division.GetId().GetId()));
    const int expected = m_Agent->m_OuterRing[static_cast<std::size_t>(own.Next()) % 3]->GetProvinceID();
    const std::int32_t draws = GetRandomCount();
    SetEntries({}, 0.0F);
    EXPECT_TRUE(Assign(1));
    EXPECT_EQ(division.GetAIDestination(), expected);
    EXPECT_EQ(GetRandomCount(), draws) << "the shared generator is left alone";
}

TEST_F(AIAttackForcesTest, OnlyFitDivisionsWithinSeventyNineMapUnitsArePulledFromTheFront)
{
    ASSERT_EQ(m_Map->GetDistance(4, FAR), 76);
    ASSERT_EQ(m_Map->GetDistance(4, FARTHER), 80);
    m_Agent->m_Offensive = true;
    CArmy& farther = Division(FARTHER);
    CArmy& weak = *Make(LEVEL_DIVISION, FAR, Ger(), true, 7).AsArmy();
    CArmy& far = Division(FAR);
    CArmy& exposed = Division(5);  // beside ENG
    for (CArmy* division : {&farther, &weak, &far, &exposed})
    {
        division->SetAIFrontLine(true);
        m_Agent->m_FrontDivisions.push_back(division);
    }
    // Some already assigned and no reason to hurry: nothing.
    EXPECT_FALSE(m_Agent->PullFromFront(Province(4), 1, 3));
    EXPECT_TRUE(m_Agent->PullFromFront(Province(4), 0, 3));
    const std::vector<std::pair<const CUnit*, int>> expected{{&far, 4}};
    EXPECT_EQ(Moves(), expected);
    EXPECT_FALSE(far.IsAIFrontLine());
    EXPECT_EQ(m_Agent->m_FrontDivisions, (std::vector<CArmy*>{&farther, &weak, &exposed}));

    // Beside the relief path an entry already served is hurried too.
    CArmy& second = Division(FAR);
    m_Agent->m_FrontDivisions.push_back(&second);
    m_Agent->m_ReliefPath = Provinces({5});
    EXPECT_TRUE(m_Agent->PullFromFront(Province(4), 1, 2));
    EXPECT_EQ(second.GetAIDestination(), 4);

    m_Agent->m_Offensive = false;
    EXPECT_FALSE(m_Agent->PullFromFront(Province(4), 0, 3));
}
} // namespace ai_unit_attack_forces_test
