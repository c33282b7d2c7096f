// Spies at work on the tiny generated world: every country recruits spies,
// places them by priority and runs every mission abroad and the hunt at
// home for sixty days, alike with one worker thread and four, and a game
// saved at day 30 and taken up again goes on hour by hour as the one that
// ran on.

#include "area_world_fixture.h"

#include "institutions/spy_presence.h"
#include "maths/mersenne_twister.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int SPY_WORLD_DAYS = 60;
constexpr int SPY_WORLD_SAVE_DAY = 30;

class SpyWorldTest : public OwnerAreaWorldTest
{
protected:
    void TearDown() override
    {
        CGameState::SetThreadSetting(0);
        OwnerAreaWorldTest::TearDown();
    }

    // Each country hunts at home, keeps three spies with every hostile
    // mission in the next two countries and asks for more there.
    static void PlaceSpies()
    {
        const std::vector<CCountry*> countries = Countries();
        std::vector<CCountry*> existing;
        for (CCountry* country : countries)
            if (country->Exists())
                existing.push_back(country);
        for (std::size_t i = 0; i < existing.size(); ++i)
        {
            CCountry& country = *existing[i];
            country.SetSpies(CFixedPoint(4));
            CSpyPresence& home = *country.GetSpyPresence(country.GetTag().GetIndex());
            home.SetLevel(CFixedPoint(2));
            home.SetMissionPriority(2, SPYMISSION_COUNTER_ESPIONAGE);
            home.SetMissionPriority(1, SPYMISSION_RAISE_NATIONAL_UNITY);
            for (std::size_t step = 1; step <= 2 && step < existing.size(); ++step)
            {
                const CCountry& target = *existing[(i + step) % existing.size()];
                CSpyPresence& abroad = *country.GetSpyPresence(target.GetTag().GetIndex());
                abroad.SetLevel(CFixedPoint(3));
                abroad.SetPriority(3);
                abroad.SetMissionPriorities({1, 2, 3, 1, 1, 1, 1, 0, 2});
            }
            country.UpdateModifiers();
        }
    }

    void StartNewGame(int threads)
    {
        CGameState::SetThreadSetting(threads);
        SetRandomSeed(41);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().EnterGame();
        State().RefreshChecksums();
        State().SetSpeed(CGameState::FASTEST_SPEED);
        PlaceSpies();
    }
    static void RunTo(int lastDay, const COrvDate& start, std::vector<std::uint64_t>& hashes)
    {
        while ((State().GetDate().GetHours() - start.GetHours()) / COrvDate::HOURS_PER_DAY < lastDay)
        {
            State().HourlyTick(State().GetChecksums());
            hashes.push_back(State().GetStateHash());
        }
    }
    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }
    // Every country's spies abroad and covert points, and the spies it caught.
    static std::string SpyTexts()
    {
        std::string text;
        for (const CCountry* country : Countries())
        {
            text += country->GetTag().ToString() + ":" + std::to_string(country->GetSpiesCaught()) + ":" +
                    std::to_string(country->GetSpies().GetRaw());
            for (const CCountry* target : Countries())
            {
                const CSpyPresence* presence = country->GetSpyPresence(target->GetTag().GetIndex());
                if (presence != nullptr && presence->GetLevel().GetRaw() > 0)
                    text += " " + target->GetTag().ToString() + "=" + std::to_string(presence->GetLevel().GetRaw()) +
                            "/" + std::to_string(presence->GetCovertPoints().GetRaw());
            }
            text += ";";
        }
        return text;
    }
};
} // namespace

TEST_P(SpyWorldTest, SpiesAgreeAcrossThreadsAndSaves)
{
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    std::string spies[2];
    std::vector<std::uint8_t> halfway;
    COrvDate start;
    const int threads[] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        StartNewGame(threads[run]);
        start = State().GetDate();
        const std::string placed = SpyTexts();
        RunTo(SPY_WORLD_SAVE_DAY, start, hashes[run]);
        if (run == 0)
            halfway = State().WriteSavedGame(false);
        RunTo(SPY_WORLD_DAYS, start, hashes[run]);
        saves[run] = Save();
        spies[run] = SpyTexts();
        // The spies did something: caught, placed, or gathered points.
        EXPECT_NE(spies[run], placed) << run;
    }
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_EQ(spies[0], spies[1]);

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(halfway, "spies", error)) << error;
    State().EnterGame();
    State().SetSpeed(CGameState::FASTEST_SPEED);
    std::vector<std::uint64_t> resumed;
    RunTo(SPY_WORLD_DAYS, start, resumed);
    ASSERT_EQ(resumed.size(), hashes[0].size() - SPY_WORLD_SAVE_DAY * COrvDate::HOURS_PER_DAY);
    for (std::size_t hour = 0; hour < resumed.size(); ++hour)
        ASSERT_EQ(resumed[hour], hashes[0][hour + SPY_WORLD_SAVE_DAY * COrvDate::HOURS_PER_DAY]) << hour;
    EXPECT_EQ(SpyTexts(), spies[0]);
    EXPECT_EQ(Save(), saves[0]);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, SpyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
