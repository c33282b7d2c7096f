// The build step from force needs against a country of fixed answers and
// draws given by the test: which domain a step orders, how a type is drawn,
// batches by the square root within the manpower, the division composed of
// the land needs and its fallback to batches.

#include "commands/unit_construction_commands.h"
#include "units/brigade_construction_definition.h"
#include "screens/theatres/force_build_step.h"
#include "units/brigade_construction_definition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace
{
enum EType
{
    INFANTRY,
    ARTILLERY,
    FIGHTER,
    DESTROYER,
    TYPE_COUNT,
};

const std::vector<SForceType> TYPES = {
    {INFANTRY, EForceDomain::LAND, true, 5},
    {ARTILLERY, EForceDomain::LAND, true, 1},
    {FIGHTER, EForceDomain::AIR, true, 0},
    {DESTROYER, EForceDomain::NAVAL, true, 0},
};

struct SOrder
{
    std::vector<int> m_Composition;
    int m_Amount = 0;
    bool operator==(const SOrder& other) const = default;
};

class CFixedCountry : public CForceBuildServices
{
public:
    int CountStillBuildable(int) const override { return 1000000; }
    int GetMaxSubUnitsInUnit() const override { return m_MaxSubUnits; }
    // As the country's rule: 2 to the most sub-units.
    bool CanBuildComposition(const std::vector<int>& composition, int) const override
    {
        return composition.size() >= 2 && static_cast<int>(composition.size()) <= m_MaxSubUnits;
    }
    std::int64_t GetCompositionManpowerCost(const std::vector<int>& composition, int amount) const override
    {
        return static_cast<std::int64_t>(composition.size()) * m_CostPerSubUnit * amount;
    }
    void PostOrder(const std::vector<int>& composition, int amount) override
    {
        m_Orders.push_back({composition, amount});
    }

    int m_MaxSubUnits = 4;
    std::int64_t m_CostPerSubUnit = 1000;
    std::vector<SOrder> m_Orders;
};

// The draws of the test in order, 0 once they ran out.
CForceBuildStep::TDrawSource DrawsOf(std::deque<std::int32_t>& draws)
{
    return [&draws] {
        return CForceBuildStep::TDraw([&draws] {
            if (draws.empty())
                return 0;
            const std::int32_t next = draws.front();
            draws.pop_front();
            return next;
        });
    };
}

std::vector<int> Needs(int infantry, int artillery, int fighter, int destroyer)
{
    return {infantry, artillery, fighter, destroyer};
}

struct SStepCase
{
    const char* m_Name;
    std::vector<int> m_Needs;
    std::deque<std::int32_t> m_Draws;
    int m_MaxSubUnits;
    std::int64_t m_Budget;
    bool m_Continues;
    std::vector<SOrder> m_Orders;
    std::vector<int> m_NeedsAfter;
};
} // namespace

TEST(ForceBuildStep, OneStepOrdersWhatTheNeedsAndTheBudgetCall)
{
    constexpr std::int64_t AMPLE = 1000000000;
    const std::vector<SStepCase> cases = {
        // The remainder keeps the draw's sign. 50 - 50: the fighter scores
        // 0 and stays unchosen; the step goes on to the destroyers (two
        // batches of one), not to the land need.
        {"remainder -50 leaves the type unchosen", Needs(1, 0, 10, 2), {-50}, 4, AMPLE, true,
         {{{DESTROYER}, 1}, {{DESTROYER}, 1}}, Needs(1, 0, 10, 0)},
        {"remainder -49 chooses it", Needs(0, 0, 10, 0), {-49}, 4, AMPLE, true,
         {{{FIGHTER}, 3}, {{FIGHTER}, 3}, {{FIGHTER}, 3}}, Needs(0, 0, 1, 0)},
        // -101 rem 101 is 0: the full score of 50.
        {"a draw of a whole multiple scores the need alone", Needs(0, 0, 10, 0), {-101}, 4, AMPLE, true,
         {{{FIGHTER}, 3}, {{FIGHTER}, 3}, {{FIGHTER}, 3}}, Needs(0, 0, 1, 0)},
        {"no air type chosen and no naval need stops", Needs(1, 0, 10, 0), {-60}, 4, AMPLE, false, {},
         Needs(1, 0, 10, 0)},
        // INT32_MIN rem 101 is -34 (no negation taken): 50 - 34 still chooses it.
        {"the most negative draw", Needs(0, 0, 10, 0), {INT32_MIN}, 4, AMPLE, true,
         {{{FIGHTER}, 3}, {{FIGHTER}, 3}, {{FIGHTER}, 3}}, Needs(0, 0, 1, 0)},
        // 3 > 12 / 4 is false: infantry to three sub-units, then one artillery.
        {"air 3 and land 12 compose a division", Needs(10, 2, 3, 0), {}, 4, AMPLE, true,
         {{{INFANTRY, INFANTRY, INFANTRY, ARTILLERY}, 1}}, Needs(7, 1, 3, 0)},
        {"land of 2 goes in batches", Needs(2, 0, 0, 0), {}, 4, AMPLE, true,
         {{{INFANTRY}, 1}, {{INFANTRY}, 1}}, Needs(0, 0, 0, 0)},
        // With room for two the main pass stops at one: refused; the
        // infantry taken stays taken and the rest goes in batches.
        {"a division of one sub-unit falls back to batches", Needs(3, 0, 0, 0), {}, 2, AMPLE, true,
         {{{INFANTRY}, 1}, {{INFANTRY}, 1}}, Needs(0, 0, 0, 0)},
        {"one unit above the budget posts nothing", Needs(2, 0, 0, 0), {}, 4, 999, false, {}, Needs(2, 0, 0, 0)},
        {"a division above the budget posts nothing", Needs(3, 3, 0, 0), {}, 4, 3999, false, {}, Needs(0, 2, 0, 0)},
        // 5500: 3 units (2500 left), then 2 (500 left), then even one is too many.
        {"a lowered batch stays lowered until the budget runs out", Needs(0, 0, 9, 0), {}, 4, 5500, false,
         {{{FIGHTER}, 3}, {{FIGHTER}, 2}}, Needs(0, 0, 4, 0)},
    };
    for (const SStepCase& test : cases)
    {
        CFixedCountry country;
        country.m_MaxSubUnits = test.m_MaxSubUnits;
        std::deque<std::int32_t> draws = test.m_Draws;
        CForceBuildStep step(TYPES, country, DrawsOf(draws));
        std::vector<int> needs = test.m_Needs;
        std::int64_t budget = test.m_Budget;
        EXPECT_EQ(step.Run(needs, budget), test.m_Continues) << test.m_Name;
        EXPECT_EQ(country.m_Orders, test.m_Orders) << test.m_Name;
        EXPECT_EQ(needs, test.m_NeedsAfter) << test.m_Name;
    }
}

TEST(ForceBuildStep, ABatchNeverExceedsWhatOneOrderCarries)
{
    CFixedCountry country;
    country.m_CostPerSubUnit = 0;
    std::deque<std::int32_t> draws;
    CForceBuildStep step(TYPES, country, DrawsOf(draws));
    std::vector<int> needs = Needs(0, 0, 0, 4000000);
    std::int64_t budget = 0;
    ASSERT_TRUE(step.Run(needs, budget));
    ASSERT_FALSE(country.m_Orders.empty());
    for (const SOrder& order : country.m_Orders)
        EXPECT_EQ(order.m_Amount, CConstructUnitCommand::MAX_AMOUNT);
}

// Costs that overflow 32 bits are compared in 64: a budget far below them
// orders nothing.
TEST(ForceBuildStep, CostsBeyondThirtyTwoBitsStopTheStep)
{
    CFixedCountry country;
    country.m_CostPerSubUnit = std::int64_t{3000000000};
    std::deque<std::int32_t> draws;
    CForceBuildStep step(TYPES, country, DrawsOf(draws));
    std::vector<int> needs = Needs(2, 0, 0, 0);
    std::int64_t budget = INT32_MAX;
    EXPECT_FALSE(step.Run(needs, budget));
    EXPECT_TRUE(country.m_Orders.empty());
}

// Every step that goes on lowers the needs, so the button's loop ends; with
// draws that choose and manpower enough, what it ordered is what was needed.
TEST(ForceBuildStep, TheLoopEndsWithEveryNeedOrdered)
{
    CFixedCountry country;
    std::deque<std::int32_t> draws = {7, 3, 11, 90, 20, 5, 64, 1, 33, 2};
    CForceBuildStep step(TYPES, country, DrawsOf(draws));
    std::vector<int> needs = Needs(40, 9, 12, 7);
    std::int64_t budget = 1000000000;
    EXPECT_GT(step.RunAll(needs, budget), 0);
    std::vector<int> ordered(TYPE_COUNT, 0);
    for (const SOrder& order : country.m_Orders)
        for (int type : order.m_Composition)
            ordered[static_cast<std::size_t>(type)] += order.m_Amount;
    EXPECT_EQ(ordered, Needs(40, 9, 12, 7));
    EXPECT_EQ(needs, Needs(0, 0, 0, 0));
}

TEST(ForceBuildStep, IntegerSquareRoot)
{
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {10, 3}, {99, 9}, {100, 10},
                                                    {INT32_MAX, 46340}};
    for (const auto& [n, root] : cases)
        EXPECT_EQ(CForceBuildStep::IntegerSquareRoot(n), root) << n;
}
