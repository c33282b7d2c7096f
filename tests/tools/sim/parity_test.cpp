// Save and load parity on the tiny world at war: scripts/parity-check.sh runs
// twenty game days straight and from games saved at chosen hours, each
// loaded in a fresh process, saved again at once and run on; every hour's
// state hash and the final save must be the straight run's, and a game saved
// and loaded must save the same bytes again. The hours fall in the tiny
// world's first land battles and bombings (3), its air battle after the
// first capture (22), its naval battle on the day after the capture (30) and
// the evening before the day a triggered modifier's date condition turns
// (450). The variants cover both save forms and one and four worker threads,
// each pair at least once, with and without the computer players (whose
// records keep their ministers, military and invasion agents, their units'
// marks and the order of the event lists), and one short run on the default
// world with the computer players.
// Each variant is a test suite of its own, so that ctest runs them side by
// side.

#include "tools/worldgen/generated_world_fixture.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace
{
const std::vector<const char*> SAVE_POINTS = {"3", "22", "30", "450"};

struct SParityVariant
{
    bool m_Binary;
    const char* m_Threads;
    bool m_NoAI;
    const char* m_Days = "20";
    std::vector<const char*> m_SavePoints = SAVE_POINTS;
    // The local player's country, none when empty.
    const char* m_Country = "";
    EWorldSize m_World = EWorldSize::TINY;
};

void PrintTo(const SParityVariant& variant, std::ostream* out)
{
    *out << (variant.m_Binary ? "binary" : "text") << " saves, " << variant.m_Threads << " threads"
         << (variant.m_NoAI ? ", no computer players" : "") << ", " << variant.m_Days << " days"
         << (*variant.m_Country != '\0' ? std::string(", playing ") + variant.m_Country : std::string())
         << (variant.m_World != EWorldSize::TINY ? ", the default world" : "");
}

class ParityTest : public ::testing::TestWithParam<SParityVariant>
{
protected:
    void SetUp() override
    {
        const SGeneratedWorld& world = GetGeneratedWorld(GetParam().m_World);
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_Data = world.m_Folder / "data";
        m_Work = MakeTemporaryFolder("parity_test");
        ASSERT_FALSE(m_Work.empty());
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_Work.empty())
            std::filesystem::remove_all(m_Work, error);
    }

    std::filesystem::path m_Data;
    std::filesystem::path m_Work;
};

TEST_P(ParityTest, SavedGamesGoOnAsTheStraightRun)
{
    const SParityVariant& variant = GetParam();
    std::string command = std::string("bash '") + KORVANE_PARITY_SCRIPT + "' --work '" + (m_Work / "runs").string() +
                          "'" + (variant.m_Binary ? " --binary" : "") + (variant.m_NoAI ? " --no-ai" : "") +
                          (*variant.m_Country != '\0' ? std::string(" --country ") + variant.m_Country : std::string()) + " '" +
                          KORVANE_SIM_PATH + "' '" + m_Data.string() + "' " + variant.m_Days + " " + variant.m_Threads;
    for (const char* hour : variant.m_SavePoints)
        command += std::string(" ") + hour;
    const std::filesystem::path output = m_Work / "parity.out";
    const int status = std::system((command + " > '" + output.string() + "' 2>&1").c_str());
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string report = ReadFile(output);
    // 2 is a run that failed or bad arguments: the check itself did not run.
    ASSERT_NE(exitCode, 2) << report;
    for (const char* hour : variant.m_SavePoints)
        EXPECT_NE(report.find(std::string("save point ") + hour + " ("), std::string::npos) << report;
    EXPECT_EQ(exitCode, 0) << report;
}

INSTANTIATE_TEST_SUITE_P(TextOneThreadNoAI, ParityTest, ::testing::Values(SParityVariant{false, "1", true}));
INSTANTIATE_TEST_SUITE_P(BinaryFourThreadsNoAI, ParityTest, ::testing::Values(SParityVariant{true, "4", true}));
INSTANTIATE_TEST_SUITE_P(TextFourThreadsNoAI, ParityTest, ::testing::Values(SParityVariant{false, "4", true}));
INSTANTIATE_TEST_SUITE_P(BinaryOneThreadNoAI, ParityTest, ::testing::Values(SParityVariant{true, "1", true}));
// The computer players, saved at the start, after the first hour, at the
// first midnight (its tick has drawn from their streams and chosen tactics),
// and once their military agents hold plans of their own, fight and invade.
const std::vector<const char*> AI_SAVE_POINTS = {"0", "1", "22", "24", "30", "450"};
INSTANTIATE_TEST_SUITE_P(TextOneThreadWithAI, ParityTest,
                         ::testing::Values(SParityVariant{false, "1", false, "20", AI_SAVE_POINTS}));
INSTANTIATE_TEST_SUITE_P(BinaryFourThreadsWithAI, ParityTest,
                         ::testing::Values(SParityVariant{true, "4", false, "20", AI_SAVE_POINTS}));
INSTANTIATE_TEST_SUITE_P(DefaultWorldWithAI, ParityTest,
                         ::testing::Values(SParityVariant{false, "4", false, "2", {"22", "24", "30"}, "",
                                                          EWorldSize::DEFAULT}));
// A player's war-loss records, saved mid-war, go on as the straight run's.
INSTANTIATE_TEST_SUITE_P(TextFourThreadsPlayingNoAI, ParityTest,
                         ::testing::Values(SParityVariant{false, "4", true, "20", {"22", "450"}, "GER"}));
// Thirty days and thirty more from the save of the thirtieth evening.
INSTANTIATE_TEST_SUITE_P(SixtyDaysFromTheThirtiethNoAI, ParityTest,
                         ::testing::Values(SParityVariant{false, "4", true, "60", {"720"}}));
} // namespace
