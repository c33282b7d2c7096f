// The build panels' run counters with their repeat gate, the figures of an
// order (counts times quantities saturated, the time text, the colour
// mark, the compact numbers) and the sorted insertion behind every list.

#include "screens/production/build_runs.h"
#include "screens/production/build_sort.h"

#include "platform/clock.h"
#include "platform/stopwatch.h"
#include "text/text_database.h"

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <memory>

namespace
{
// The counter the tests' high-resolution clock reads: nanoseconds.
std::int64_t g_Ticks = 0;

// A clock source the tests move by hand. It reports 1000000000 ticks per second, so one tick is a
// nanosecond. The counter is a function-local static, so the returned reference stays valid for a
// clock that holds on to it.
const SClockCounter& SteppedCounter()
{
    static const SClockCounter counter = {
        [](std::int64_t& ticksPerSecond) {
            ticksPerSecond = 1000000000;
            return true;
        },
        [](std::int64_t& ticks) {
            ticks = g_Ticks;
            return true;
        }};
    return counter;
}

// Clocks made here all read the same g_Ticks, which is not reset between tests, so expectations
// can rest only on time differences.
std::unique_ptr<CClock> SteppedClock()
{
    return std::make_unique<CHighResolutionClock>(SteppedCounter());
}

void Advance(double seconds)
{
    g_Ticks += static_cast<std::int64_t>(seconds * 1e9);
}

struct SStep
{
    const char* m_What;
    int m_Start;
    int m_Direction;
    bool m_Ctrl;
    int m_After;
    // The count after RaiseToOne. The two button flags below are asked for this raised count, not
    // for the one straight after the step.
    int m_AfterRaise;
    bool m_MinusEnabled;
    bool m_PlusEnabled;
};
} // namespace

TEST(BuildRuns, PlusAndMinusStepByOneOrTenAndTheCountsComeBackToOne)
{
    // A Ctrl minus stops at 1, where 7 - 10 would be -3, but a plain one may reach 0. Upwards the
    // step itself has no stop, so 98 + 10 gives 108; the limit of 99 shows only in the disabled
    // plus button.
    const SStep steps[] = {
        {"a plain minus at 1 leaves 0 until raised", 1, -1, false, 0, 1, false, true},
        {"Ctrl plus from 98 passes the limit", 98, 1, true, 108, 108, true, false},
        {"Ctrl minus from 7 stops at 1", 7, -1, true, 1, 1, false, true},
        {"a plain plus from 98 reaches the limit", 98, 1, false, 99, 99, true, false},
        {"a plain minus from 2", 2, -1, false, 1, 1, false, true},
    };
    for (const SStep& step : steps)
        for (const bool serial : {true, false})
        {
            CBuildRuns runs(SteppedClock());
            serial ? runs.SetSerial(step.m_Start) : runs.SetParallel(step.m_Start);
            serial ? runs.StepSerial(step.m_Direction, step.m_Ctrl) : runs.StepParallel(step.m_Direction, step.m_Ctrl);
            const auto count = [&] { return serial ? runs.GetSerial() : runs.GetParallel(); };
            EXPECT_EQ(count(), step.m_After) << step.m_What;
            runs.RaiseToOne();
            EXPECT_EQ(count(), step.m_AfterRaise) << step.m_What;
            EXPECT_EQ(CBuildRuns::CanLower(count()), step.m_MinusEnabled) << step.m_What;
            EXPECT_EQ(CBuildRuns::CanRaise(count()), step.m_PlusEnabled) << step.m_What;
        }
}

TEST(BuildRuns, AHeldButtonStepsAtOnceThenAfterAPauseThenQuickerAndAReleaseRearms)
{
    CBuildRuns runs(SteppedClock());
    runs.StepParallel(1, false);
    EXPECT_EQ(runs.GetParallel(), 2) << "the first press steps at once";
    // The wait runs from the last step that counted, not from the last attempt: 0.25 + 0.06 = 0.31
    // s passes the first delay, and later 0.09 + 0.02 = 0.11 s passes the shorter one. If a
    // refused attempt restarted the wait, a button polled every frame would never step again.
    Advance(0.25);
    runs.StepParallel(1, false);
    EXPECT_EQ(runs.GetParallel(), 2) << "not yet 0.3 s";
    Advance(0.06);
    runs.StepParallel(1, false);
    EXPECT_EQ(runs.GetParallel(), 3) << "more than 0.3 s";
    Advance(0.09);
    runs.StepParallel(1, false);
    EXPECT_EQ(runs.GetParallel(), 3) << "the later delay is 0.1 s";
    Advance(0.02);
    runs.StepParallel(1, false);
    EXPECT_EQ(runs.GetParallel(), 4);
    runs.OnStepReleased();
    runs.StepSerial(1, false);
    EXPECT_EQ(runs.GetSerial(), 2) << "after a release the next press steps at once";
    // 0.2 s would pass the later delay of 0.1 s but not the first of 0.3 s, so a refusal here
    // shows that the release reset the delay too.
    Advance(0.2);
    runs.StepSerial(1, false);
    EXPECT_EQ(runs.GetSerial(), 2) << "and the first delay counts again";
}

TEST(BuildRuns, TheStopwatchReadsFromItsLastStartAndNothingWhileStopped)
{
    CStopwatch watch(SteppedClock());
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsedSeconds(), 0.0);
    watch.Start();
    Advance(1.5);
    EXPECT_NEAR(watch.GetElapsedSeconds(), 1.5, 1e-9);
    // A second Start without a Stop begins again from zero. After Stop the reading is 0, not the
    // time reached when it was stopped.
    watch.Start();
    EXPECT_NEAR(watch.GetElapsedSeconds(), 0.0, 1e-9);
    watch.Stop();
    Advance(1.0);
    EXPECT_EQ(watch.GetElapsedSeconds(), 0.0);
}

TEST(BuildFigures, ProductsSaturateAtThe32BitBoundsInsteadOfWrapping)
{
    struct SCase
    {
        std::int64_t m_Count;
        std::int32_t m_Value;
        std::int32_t m_Expected;
        bool m_Saturated;
    };
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    // 11664 x 200000 is 2332800000, past the 32-bit maximum of 2147483647, and the negative row
    // passes the minimum in the same way. The last row lands exactly on the maximum, which is a
    // true result and must not be reported as saturated.
    const SCase cases[] = {
        {3, 1500, 4500, false},
        {108LL * 108, 200000, high, true},
        {108LL * 108, -200000, low, true},
        {0, 1000000, 0, false},
        {1, high, high, false},
    };
    for (const SCase& test : cases)
    {
        bool saturated = false;
        EXPECT_EQ(build_figures::Multiply(test.m_Count, CFixedPoint::FromRaw(test.m_Value), &saturated).GetRaw(),
                  test.m_Expected)
            << test.m_Count << " x " << test.m_Value;
        EXPECT_EQ(saturated, test.m_Saturated) << test.m_Count << " x " << test.m_Value;
    }
}

TEST(BuildFigures, ColourMarksAndCompactNumbers)
{
    using namespace build_figures;
    struct SMark
    {
        std::int32_t m_Free;
        std::int32_t m_Cost;
        EColourMark m_Mark;
    };
    // A covered cost is green, even 0 for 0. When the cost is not covered, a free amount above
    // zero is orange and zero or less is red, so -5 is red even for a cost of 0.
    const SMark marks[] = {
        {0, 0, MARK_GREEN}, {1, 1000, MARK_ORANGE}, {0, 1, MARK_RED}, {-5, 0, MARK_RED}, {2000, 2000, MARK_GREEN}};
    for (const SMark& mark : marks)
        EXPECT_EQ(ChooseColourMark(CFixedPoint::FromRaw(mark.m_Free), CFixedPoint::FromRaw(mark.m_Cost)), mark.m_Mark)
            << mark.m_Free << " free for " << mark.m_Cost;
    // The fraction is cut, not rounded, so 1999 is 1k and 2500000 is 2M. The last value does not
    // fit in 32 bits.
    const std::pair<std::int64_t, const char*> numbers[] = {
        {500, "500"}, {999, "999"}, {1000, "1k"}, {1999, "1k"}, {2500000, "2M"}, {3000000000LL, "3G"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(FormatCompactNumber(value), text) << value;
}

TEST(BuildFigures, OrdersUpTo365DaysShowDaysAndLongerOnesMonths)
{
    // Without texts each key shows as itself.
    CTextDatabase::SetInstance(nullptr);
    // The month figures fit whole months of 30 days: 366 / 30 = 12.2 gives 12, and 725 / 30 = 24.2
    // gives 24.
    const std::pair<std::int64_t, const char*> times[] = {
        {0, "0 DAYS"}, {365, "365 DAYS"}, {366, "12 MONTHS"}, {725, "24 MONTHS"}};
    for (const auto& [days, text] : times)
        EXPECT_EQ(build_figures::FormatBuildDays(days), text) << days;
}

TEST(BuildSort, EqualValuesKeepTheirOrderInBothDirectionsAndTheHighestLeadsUnreversed)
{
    std::vector<std::unique_ptr<CSubUnitDefinition>> types;
    const int costs[] = {2000, 5000, 2000, 1000, 5000};
    for (int cost : costs)
    {
        types.push_back(std::make_unique<CSubUnitDefinition>());
        types.back()->SetStatistic(STAT_BUILD_COST_IC, CFixedPoint::FromRaw(cost));
    }
    const auto order = [&types](bool reversed) {
        std::list<const CSubUnitDefinition*> list;
        const CICCostComparator comparator(reversed);
        for (const auto& type : types)
            InsertSorted(list, *type, comparator);
        std::vector<std::size_t> positions;
        for (const CSubUnitDefinition* type : list)
            for (std::size_t index = 0; index < types.size(); ++index)
                if (types[index].get() == type)
                    positions.push_back(index);
        return positions;
    };
    // Positions 1 and 4 cost 5000, 0 and 2 cost 2000, and 3 costs 1000. The reversed result is not
    // the mirror of this one: turning the finished list round would give 3, 2, 0, 4, 1 and swap
    // the equal types.
    EXPECT_EQ(order(false), (std::vector<std::size_t>{1, 4, 0, 2, 3}));
    EXPECT_EQ(order(true), (std::vector<std::size_t>{3, 0, 2, 1, 4}));
}
