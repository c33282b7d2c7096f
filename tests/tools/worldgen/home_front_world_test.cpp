// The home front on the tiny generated world: a country struck by convoy
// raids and bombing loses national unity day by day while the impacts last,
// alike with one worker thread and with four, and the game saved on the
// fourth day, loaded and run on, gives the same hours.

#include "area_world_fixture.h"

#include "support/fixed_raw.h"

#include <cstdint>
#include <vector>

namespace
{
class HomeFrontWorldTest : public OwnerAreaWorldTest
{
protected:
    void TearDown() override
    {
        CGameState::SetThreadSetting(0);
        OwnerAreaWorldTest::TearDown();
    }

    // The first country with a province.
    static CCountry& Struck()
    {
        for (CCountry* country : Countries())
            if (country->GetNumberOfOwnedProvinces() > 0)
                return *country;
        return *Countries().front();
    }
};

TEST_P(HomeFrontWorldTest, UnityFallsUnderTheImpactsAlikeOnAnyThreadsAndAfterALoad)
{
    constexpr int HOURS = 10 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::vector<std::uint8_t> half;
    std::vector<std::uint8_t> full[2];
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(run == 0 ? 1 : 4);
        NewGameWithStartingForces();
        CCountry& struck = Struck();
        const CFixedPoint unity = struck.GetNationalUnity();
        const COrvDate start = State().GetDate();
        // Scaled to a tenth by the country's IC (none yet): -2.000 and -0.500.
        struck.GetStrategicWarfare().AddConvoyImpact(start, Fixed(-20000));
        struck.GetStrategicWarfare().AddBombingImpact(COrvDate::FromHours(start.GetHours() + 48), Fixed(-5000));
        ASSERT_EQ(struck.GetStrategicWarfare().GetConvoyImpact(), Fixed(-2000));
        CFixedPoint afterThreeDays;
        for (int hour = 0; hour < HOURS; ++hour)
        {
            if (hour == 4 * 24 && run == 0)
                half = State().WriteSavedGame(true);
            State().HourlyTick(State().GetChecksums());
            hashes[run].push_back(State().GetStateHash());
            if (hour == 3 * 24)
                afterThreeDays = struck.GetNationalUnity();
        }
        full[run] = State().WriteSavedGame(false);
        EXPECT_LT(afterThreeDays, unity);
        EXPECT_LT(struck.GetNationalUnity(), afterThreeDays);
        // A week after the last impact both tallies are empty again.
        EXPECT_TRUE(struck.GetStrategicWarfare().GetConvoyImpacts().GetImpacts().empty());
        EXPECT_TRUE(struck.GetStrategicWarfare().GetBombingImpacts().GetImpacts().empty());
        EXPECT_EQ(struck.GetStrategicWarfare().GetBombingImpact(), Fixed(0));
    }
    CGameState::SetThreadSetting(0);
    for (int hour = 0; hour < HOURS; ++hour)
        ASSERT_EQ(hashes[0][static_cast<std::size_t>(hour)], hashes[1][static_cast<std::size_t>(hour)]) << hour;
    EXPECT_TRUE(full[0] == full[1]);
    EXPECT_EQ(Errors(), "");

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(half, "day four", error)) << error;
    State().EnterGame();
    for (int hour = 4 * 24; hour < HOURS; ++hour)
    {
        State().HourlyTick(State().GetChecksums());
        ASSERT_EQ(State().GetStateHash(), hashes[0][static_cast<std::size_t>(hour)]) << hour;
    }
    EXPECT_TRUE(State().WriteSavedGame(false) == full[0]);
}

INSTANTIATE_TEST_SUITE_P(Tiny, HomeFrontWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
