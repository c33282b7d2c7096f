// The steps that wait for parts still to come: reaching one counts, from
// any thread, and the description lists the reached ones by name.

#include "platform/waiting_step.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
CWaitingStep s_Zebra("test step: zebra", "the zoo");
CWaitingStep s_Aardvark("test step: aardvark", "the zoo");
CWaitingStep s_Never("test step: never reached", "nothing");
CWaitingStep s_Mapped("test step: map", "the zoo's map", EWaitingStepOwner::MAP);

const SWaitingStepCount* Find(const std::vector<SWaitingStepCount>& steps, const std::string& name)
{
    for (const SWaitingStepCount& step : steps)
        if (step.m_Name == name)
            return &step;
    return nullptr;
}

TEST(WaitingStep, ReachedStepsAreCountedAndListedByName)
{
    const std::uint64_t before = s_Zebra.GetCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 1000; ++i)
                s_Zebra.Reach();
        });
    for (std::thread& thread : threads)
        thread.join();
    s_Aardvark.Reach();
    EXPECT_EQ(s_Zebra.GetCount() - before, 4000u);

    const std::vector<SWaitingStepCount> reached = GetReachedWaitingSteps();
    const SWaitingStepCount* zebra = Find(reached, "test step: zebra");
    ASSERT_NE(zebra, nullptr);
    EXPECT_EQ(zebra->m_Owner, "the zoo");
    EXPECT_EQ(Find(reached, "test step: never reached"), nullptr);
    const std::string text = DescribeReachedWaitingSteps();
    EXPECT_EQ(text.rfind("waiting steps: ", 0), 0u) << text;
    EXPECT_LT(text.find("test step: aardvark (the zoo): 1"), text.find("test step: zebra (the zoo): "));
}

// A step of the map is listed apart, after the others, as expected where no
// map is drawn.
TEST(WaitingStep, MapStepsAreListedApartAsExpectedWithoutAMap)
{
    s_Mapped.Reach();
    s_Aardvark.Reach();
    const std::string text = DescribeReachedWaitingSteps();
    const std::size_t mapLine = text.find("  without a map: test step: map (the zoo's map): ");
    ASSERT_NE(mapLine, std::string::npos) << text;
    EXPECT_LT(text.find("  test step: aardvark (the zoo): "), mapLine) << text;
    EXPECT_NE(text.find(" expected on a machine without a map)\n"), std::string::npos) << text;
}
} // namespace
