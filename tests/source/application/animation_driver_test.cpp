// The animation driver's timer: the first advance moves the actors by about
// nothing, later ones by the real time between them.

#include "application/animation_driver.h"

#include "platform/clock.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
class CRealClockSystem : public CNullSystem
{
public:
    std::unique_ptr<CClock> CreateClock() override { return std::make_unique<CHighResolutionClock>(); }
};
} // namespace

TEST(AnimationDriver, FirstAdvanceIsAboutNothingThenRealTime)
{
    CRealClockSystem system;
    {
        CAnimationDriver driver(system);
        EXPECT_EQ(CAnimationDriver::GetInstance(), &driver);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The time since the driver was made does not count.
        EXPECT_LT(driver.AdvanceActors(), 0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_GE(driver.AdvanceActors(), 0.025);
    }
    EXPECT_EQ(CAnimationDriver::GetInstance(), nullptr);
}
