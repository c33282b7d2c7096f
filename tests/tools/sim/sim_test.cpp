// The headless driver on the tiny generated world, at war: sixty game days
// with one worker thread and with four give the same state hash every hour
// and the same saved game byte for byte, events fired and answered by the
// computer included; without computer opponents (whose answers still travel
// when a game is saved) a game saved after thirty days and run for thirty
// more ends as the sixty days' game; hours add to days, and a game saved on
// the way is the game a run of that many hours saves at its end; bad
// arguments, a data folder and a saved game that do not load end with an
// error.

#include "tools/worldgen/generated_world_fixture.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace
{
class SimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_Data = world.m_Folder / "data";
        m_Work = MakeTemporaryFolder("sim_test");
        ASSERT_FALSE(m_Work.empty());
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_Work.empty())
            std::filesystem::remove_all(m_Work, error);
    }

    // The driver's exit code; its output goes to <name>.out in the work folder.
    int Run(const std::string& name, const std::string& arguments) const
    {
        const std::filesystem::path user = m_Work / ("user_" + name);
        const std::string command = std::string("'") + KORVANE_SIM_PATH + "' --userdir '" + user.string() + "' " +
                                    arguments + " > '" + (m_Work / (name + ".out")).string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Data() const { return "--data '" + m_Data.string() + "'"; }
    std::string Path(const std::string& name) const { return "'" + (m_Work / name).string() + "'"; }
    std::string Output(const std::string& name) const { return ReadFile(m_Work / (name + ".out")); }

    std::filesystem::path m_Data;
    std::filesystem::path m_Work;
};

// The four threads' run is profiled and hashes on the workers, small as the
// world is: neither changes anything. The one thread's run scores every
// access group anew where a build takes its last supply source again and
// runs every path search an early answer rules out: no choice differs, no
// such search finds a path, and neither do the hours differ.
TEST_F(SimTest, OneThreadAndFourGiveTheSameHoursAndSaves)
{
    for (const char* threads : {"1", "4"})
    {
        const std::string name = std::string("threads") + threads;
        const std::string profile = std::string(threads) == "4" ? " --profile-phases --hash-in-background"
                                                                 : " --check-supply-choices --check-path-answers";
        ASSERT_EQ(Run(name, Data() + " --days 60 --threads " + threads + " --hash-every-hour " +
                                Path(name + ".hashes") + " --save " + Path(name + ".sav") + profile),
                  0)
            << Output(name);
    }
    const std::string hashes = ReadFile(m_Work / "threads1.hashes");
    EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), 60 * 24);
    EXPECT_EQ(hashes, ReadFile(m_Work / "threads4.hashes"));
    const std::string save = ReadFile(m_Work / "threads1.sav");
    EXPECT_FALSE(save.empty());
    EXPECT_EQ(save, ReadFile(m_Work / "threads4.sav"));
    const std::string output = Output("threads1");
    EXPECT_NE(output.find("start date: 1936.1.1"), std::string::npos) << output;
    EXPECT_NE(output.find("end date: 1936.3.2"), std::string::npos) << output;
    EXPECT_NE(output.find("hours run: 1440"), std::string::npos) << output;
    EXPECT_NE(output.find("checksum: "), std::string::npos) << output;
    EXPECT_EQ(output.find("phase milliseconds"), std::string::npos) << output;
    EXPECT_NE(output.find("supply choices that differed: 0\n"), std::string::npos) << output;
    EXPECT_NE(output.find(", of which found a path: 0\n"), std::string::npos) << output;
    const std::string profiled = Output("threads4");
    for (const char* phase : {"unit step", "ai pass", "commands", "daily update", "intel", "hash", "passes", "supply",
                              "convoys", "captures", "area groups", "other", "outside", "day"})
        EXPECT_NE(profiled.find("\n  " + std::string(phase) + " "), std::string::npos) << phase << "\n" << profiled;
    // The five slowest hours, each dated, with its four largest phases.
    const std::string heading = "slowest hours (milliseconds; their largest phases):\n";
    const std::size_t slowest = profiled.find(heading);
    ASSERT_NE(slowest, std::string::npos) << profiled;
    std::size_t line = slowest + heading.size();
    for (int hour = 0; hour < 5; ++hour)
    {
        const std::size_t end = profiled.find('\n', line);
        ASSERT_NE(end, std::string::npos) << profiled;
        const std::string text = profiled.substr(line, end - line);
        EXPECT_EQ(text.rfind("  1936.", 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), ','), 3) << text;
        line = end + 1;
    }
}

// The local player of --country keeps what its wars cost: the block holds its
// records, and every thread count fills them alike.
TEST_F(SimTest, ThePlayersWarLossesAreSavedAlikeAtEveryThreadCount)
{
    for (const char* threads : {"1", "4"})
    {
        const std::string name = std::string("losses") + threads;
        ASSERT_EQ(Run(name, Data() + " --days 20 --country GER --threads " + threads + " --save " + Path(name + ".sav")),
                  0)
            << Output(name);
    }
    const std::string save = ReadFile(m_Work / "losses1.sav");
    EXPECT_EQ(save, ReadFile(m_Work / "losses4.sav"));
    const std::size_t block = save.find("\nstrategic_warfare=\n{\nplayer=\"GER\"\nmachineid=");
    ASSERT_NE(block, std::string::npos);
    // Up to the end of the first record's block.
    const std::string statistics = save.substr(block, save.find("\n}\n", block + 1) - block);
    EXPECT_EQ(statistics.find("\ncount=0\n"), std::string::npos) << statistics.substr(0, 200);
    EXPECT_NE(statistics.find("\n\tend=no\n"), std::string::npos) << statistics.substr(0, 200);
    // Losses were booked: some value of the record is not zero.
    EXPECT_TRUE(std::regex_search(statistics, std::regex("\\s-?([1-9][0-9]*\\.[0-9]{5}|0\\.[0-9]*[1-9][0-9]*)\\s")));
    EXPECT_NE(Run("nobody", Data() + " --days 1 --country QQQ"), 0);
}

TEST_F(SimTest, ThirtyDaysSavedAndThirtyMoreEndAsSixtyWithoutTheComputer)
{
    ASSERT_EQ(Run("whole", Data() + " --days 60 --threads 1 --no-ai --save " + Path("whole.sav")), 0)
        << Output("whole");
    ASSERT_EQ(Run("first", Data() + " --days 30 --threads 1 --no-ai --save " + Path("first.sav")), 0)
        << Output("first");
    ASSERT_EQ(Run("second", Data() + " --days 30 --threads 1 --no-ai --load " + Path("first.sav") + " --save " +
                                Path("second.sav")),
              0)
        << Output("second");
    const std::string whole = ReadFile(m_Work / "whole.sav");
    EXPECT_FALSE(whole.empty());
    EXPECT_EQ(ReadFile(m_Work / "second.sav"), whole);
    // Unanswered, the fired events' choices wait in the save.
    EXPECT_NE(whole.find("\nevent="), std::string::npos);
}

TEST_F(SimTest, HoursAddToDaysAndSavePointsHoldTheGameOfThatHour)
{
    ASSERT_EQ(Run("long", Data() + " --days 1 --hours 6 --hash-every-hour " + Path("long.hashes") + " --save-at 12:" +
                              (m_Work / "noon.sav").string() + " --save-at 0:" + (m_Work / "start.sav").string() +
                              " --save " + Path("long.sav")),
              0)
        << Output("long");
    const std::string output = Output("long");
    EXPECT_NE(output.find("end date: 1936.1.2.6"), std::string::npos) << output;
    EXPECT_NE(output.find("hours run: 30"), std::string::npos) << output;
    const std::string hashes = ReadFile(m_Work / "long.hashes");
    EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), 30);
    ASSERT_EQ(Run("noon", Data() + " --hours 12 --save " + Path("noon_end.sav")), 0) << Output("noon");
    ASSERT_EQ(Run("start", Data() + " --hours 0 --save " + Path("start_end.sav")), 0) << Output("start");
    const std::string noon = ReadFile(m_Work / "noon.sav");
    EXPECT_NE(noon.find("date=\"1936.1.1.12\""), std::string::npos);
    EXPECT_EQ(noon, ReadFile(m_Work / "noon_end.sav"));
    EXPECT_EQ(ReadFile(m_Work / "start.sav"), ReadFile(m_Work / "start_end.sav"));
}

TEST_F(SimTest, BadArgumentsAndDataThatDoesNotLoadEndWithAnError)
{
    // Texts alone: the start-up goes on to the databases, which fail.
    std::filesystem::create_directories(m_Work / "textonly");
    std::filesystem::copy(m_Data / "localisation", m_Work / "textonly" / "localisation",
                          std::filesystem::copy_options::recursive);
    std::ofstream(m_Work / "broken.sav") << "date=\"1936.1.1\"\ncountry = { tag = ";
    std::ofstream(m_Work / "empty.log") << "";
    std::ofstream(m_Work / "empty.sav") << "";
    std::filesystem::create_directories(m_Work / "folder.sav");
    // A full disc: every write of the temporary file fails when it is flushed.
    std::filesystem::create_symlink("/dev/full", m_Work / "full.sav.tmp");
    const struct
    {
        const char* m_Name;
        std::string m_Arguments;
        int m_Exit;
        const char* m_Message;
    } cases[] = {
        {"nodays", Data(), 2, "--data and --days or --hours are required"},
        {"baddays", Data() + " --days ten", 2, "bad value for --days"},
        {"unknown", Data() + " --days 1 --fast", 2, "unknown argument --fast"},
        {"badhours", Data() + " --hours -3", 2, "bad value for --hours"},
        {"nofile", Data() + " --hours 3 --save-at 2:", 2, "bad value for --save-at"},
        {"nohour", Data() + " --hours 3 --save-at " + Path("x.sav"), 2, "bad value for --save-at"},
        {"beyond", Data() + " --days 1 --hours 1 --save-at 26:" + (m_Work / "x.sav").string(), 2,
         "--save-at 26 lies beyond the run's 25 hours"},
        {"nofolder", "--data " + Path("missing") + " --days 1", 2, "does not exist"},
        {"empty", "--data " + Path("") + " --days 1", 1, "doesn't seem to be correct"},
        {"textonly", "--data " + Path("textonly") + " --days 1", 1, "the data folder failed to load"},
        {"noload", Data() + " --days 1 --load " + Path("missing.sav"), 2, "cannot read"},
        {"badsave", Data() + " --days 1 --load " + Path("broken.sav"), 2, "failed to load"},
        {"emptysave", Data() + " --days 1 --load " + Path("empty.sav"), 2,
         "failed to load: the file holds no date, countries or provinces"},
        {"foldersave", Data() + " --days 1 --load " + Path("folder.sav"), 2, "cannot read"},
        {"devicesave", Data() + " --days 1 --load /dev/zero", 2, "cannot read /dev/zero"},
        {"saveonfolder", Data() + " --hours 1 --save " + Path("folder.sav"), 1, "cannot write"},
        {"savefull", Data() + " --hours 1 --save " + Path("full.sav"), 1, "cannot write"},
        {"stagedalone", Data() + " --staged Staged --country GER", 2, "--staged needs --replay"},
        {"twohashes", Data() + " --days 1 --hash-in-tick --hash-in-background", 2,
         "--hash-in-tick and --hash-in-background exclude each other"},
        {"stagednocountry", Data() + " --staged Staged --replay " + Path("empty.log"), 2,
         "--staged starts a new game for --country"},
        {"stagedload", Data() + " --staged Staged --country GER --load " + Path("broken.sav") + " --replay " +
                           Path("empty.log"),
         2, "--staged starts a new game for --country: no --load"},
        {"stagednolaunch", Data() + " --staged Staged --country GER --replay " + Path("empty.log"), 2,
         "holds no launch of a new game"},
        {"playerform", Data() + " --hours 1 --load " + Path("broken.sav") + " --player alice:GER", 2,
         "bad value for --player"},
        {"playerid", Data() + " --hours 1 --load " + Path("broken.sav") + " --player alice:GER:0", 2,
         "bad value for --player"},
        {"playernoload", Data() + " --hours 1 --player alice:GER:1", 2, "--player needs --load"},
        {"playercountry", Data() + " --hours 1 --load " + Path("broken.sav") + " --player alice:GER:1 --country GER",
         2, "--player needs --load"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Run(c.m_Name, c.m_Arguments), c.m_Exit) << c.m_Name << ": " << Output(c.m_Name);
        EXPECT_NE(Output(c.m_Name).find(c.m_Message), std::string::npos) << c.m_Name << ": " << Output(c.m_Name);
    }
    // The failed save left nothing behind it.
    EXPECT_FALSE(std::filesystem::exists(m_Work / "folder.sav.tmp"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_Work / "full.sav.tmp")));
    EXPECT_FALSE(std::filesystem::exists(m_Work / "full.sav"));
}

// The players of a game of several machines, seated on a loaded game: each
// country a seated player takes has no computer player, the others keep
// theirs; a country the data does not know or two players of one machine
// end with an error.
TEST_F(SimTest, SeatedPlayersTakeTheirCountriesFromTheComputer)
{
    ASSERT_EQ(Run("start", Data() + " --country GER --hours 0 --save " + Path("start.sav")), 0) << Output("start");
    const std::string load = Data() + " --hours 2 --load " + Path("start.sav");
    ASSERT_EQ(Run("seated", load + " --player 'alice:GER:1' --player 'bert:ENG:2'"), 0) << Output("seated");
    EXPECT_EQ(Output("seated").find("AI created for England"), std::string::npos) << Output("seated");
    EXPECT_NE(Output("seated").find("AI created for Soviet Union"), std::string::npos) << Output("seated");
    EXPECT_NE(Output("seated").find("hours run: 2"), std::string::npos) << Output("seated");
    const struct
    {
        const char* m_Name;
        const char* m_Players;
        const char* m_Message;
    } refused[] = {
        {"nocountry", " --player alice:GER:1 --player bert:XYZ:2", "no country XYZ"},
        {"onemachine", " --player alice:GER:1 --player bert:ENG:1", "two players on machine 1"},
    };
    for (const auto& c : refused)
    {
        EXPECT_EQ(Run(c.m_Name, load + c.m_Players), 2) << c.m_Name << ": " << Output(c.m_Name);
        EXPECT_NE(Output(c.m_Name).find(c.m_Message), std::string::npos) << c.m_Name << ": " << Output(c.m_Name);
    }
}
} // namespace
