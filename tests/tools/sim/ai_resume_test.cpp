// A game of the default world at war, every country computer-run, saved at
// day 30 of a straight run of 60 days and resumed from that save: the resumed
// run takes every hour to the straight run's hash and ends in the same saved
// game, byte for byte. What a later hour reads must then be saved or rebuilt
// at the load as the running game holds it. Two seeds, as each world shows
// other faults within its month: on the first a country that once took
// provinces from no controller held a policy towards nobody, which no save
// keeps; on the seventh a new trade convoy chose its home port by an area's
// port list that repairs had left in an order that a load does not rebuild.

#include "tools/worldgen/generated_world_fixture.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int SAVE_DAY = 30;
constexpr int RESUMED_DAYS = 30;
constexpr int THREADS = 2;

std::vector<std::string> RunHashLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class AIResumeTest : public ::testing::TestWithParam<unsigned>
{
protected:
    void SetUp() override
    {
        m_Work = MakeTemporaryFolder("ai_resume_test");
        ASSERT_FALSE(m_Work.empty());
        std::filesystem::create_directories(m_Work / "user");
        if (GetParam() == 1)
        {
            const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::DEFAULT);
            ASSERT_TRUE(world.m_Written) << world.m_Error;
            m_Data = world.m_Folder / "data";
            ASSERT_TRUE(SeedMapCaches(EWorldSize::DEFAULT, m_Work / "user"));
            return;
        }
        m_Data = m_Work / "data";
        std::string error;
        const SWorldMap map = GenerateWorldMap(GetParam(), EWorldSize::DEFAULT);
        ASSERT_TRUE(WriteWorldFiles(BuildWorldFiles(map, EWorldStart::WAR), m_Data.string(), &error)) << error;
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_Work.empty())
            std::filesystem::remove_all(m_Work, error);
    }

    int Run(const std::string& name, const std::string& arguments) const
    {
        const std::string command = std::string("'") + KORVANE_SIM_PATH + "' --userdir " + Path("user") +
                                    " --data '" + m_Data.string() + "' --threads " + std::to_string(THREADS) +
                                    " --hash-every-hour " + Path(name + ".hashes") + " --save " +
                                    Path(name + ".sav") + " " + arguments + " > " + Path(name + ".out") + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return "'" + (m_Work / name).string() + "'"; }
    std::string Work(const std::string& name) const { return ReadFile(m_Work / name); }

    std::filesystem::path m_Work;
    std::filesystem::path m_Data;
};

std::string SeedName(const ::testing::TestParamInfo<unsigned>& info)
{
    return "Seed" + std::to_string(info.param);
}
} // namespace

TEST_P(AIResumeTest, ResumedFromDayThirtyEveryHourAndTheEndAreTheStraightRuns)
{
    const std::string saveAt = std::to_string(SAVE_DAY * 24) + ":" + (m_Work / "day30.sav").string();
    ASSERT_EQ(Run("straight", "--days " + std::to_string(SAVE_DAY + RESUMED_DAYS) + " --save-at '" + saveAt + "'"), 0)
        << Work("straight.out");
    ASSERT_EQ(Run("resumed", "--days " + std::to_string(RESUMED_DAYS) + " --load " + Path("day30.sav")), 0)
        << Work("resumed.out");

    const std::vector<std::string> straight = RunHashLines(Work("straight.hashes"));
    const std::vector<std::string> resumed = RunHashLines(Work("resumed.hashes"));
    ASSERT_EQ(straight.size(), static_cast<std::size_t>((SAVE_DAY + RESUMED_DAYS) * 24));
    ASSERT_EQ(resumed.size(), static_cast<std::size_t>(RESUMED_DAYS * 24));
    const std::size_t offset = straight.size() - resumed.size();
    for (std::size_t hour = 0; hour < resumed.size(); ++hour)
        ASSERT_EQ(resumed[hour], straight[offset + hour]) << "the first hour that differs";
    EXPECT_TRUE(Work("resumed.sav") == Work("straight.sav")) << "the saves at the end differ";
}

INSTANTIATE_TEST_SUITE_P(Default, AIResumeTest, ::testing::Values(1u, 7u), SeedName);
