// Whole games played by the computer with the sample AI scripts through the
// headless driver: every country computer-run, one worker thread and four
// give the same state hash every hour and the same saved game byte for byte;
// on the tiny world at peace every road of the script API is taken at least
// once, no script fails and no posted command is refused; the default world
// at war runs alike too, and no call from the game spends a tenth of its
// instruction budget; the world of islands, at war across the sea, runs
// alike as well; the war figures of the summary are the same at both thread
// counts and agree with the saves. A mod whose research script fails is logged once a day for
// each country and the game goes on alike at any thread count.

#include "tools/worldgen/generated_world_fixture.h"
#include "persistence/lua_state.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The failing research script of the test mod: each error names the country
// and the day, so that the log tells which calls failed.
constexpr const char* FAILING_TECH_MODULE =
    "function TechMinister_Tick(minister, leadership, research)\n"
    "\terror('research plan failed ' .. tostring(minister:GetCountryTag()) .. ' '\n"
    "\t\t.. CCurrentGameState.GetCurrentDate():GetTotalDays())\n"
    "end\n";

// The driver's switches that keep the rules' serial order: no unit's speed
// worked out ahead, no command's path searched ahead.
constexpr const char* SERIAL_ORDER_SWITCHES = "--no-unit-intents --no-prepared-paths";

class AIGameTest : public ::testing::TestWithParam<EWorldSize>
{
protected:
    virtual EWorldStart GetWorldStart() const { return EWorldStart::WAR; }

    void SetUp() override
    {
        const SGeneratedWorld& world = GetGeneratedWorld(GetParam(), GetWorldStart());
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_Data = world.m_Folder / "data";
        m_Work = MakeTemporaryFolder("ai_game_test");
        ASSERT_FALSE(m_Work.empty());
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_Work.empty())
            std::filesystem::remove_all(m_Work, error);
    }

    std::filesystem::path User(const std::string& name) const { return m_Work / ("user_" + name); }

    // Runs the driver for the days at the thread count; its hashes, first
    // and last saves, command counts and output go to <name>.* in the work
    // folder. The user folder starts with the world's map caches and the
    // given extra files. On more than one thread, each path a command took
    // from its batch's searches made ahead is searched again, and the hours'
    // hashes are taken on the workers as on a large world.
    int Run(const std::string& name, int days, int threads,
            const std::map<std::string, std::string>& userFiles = {}, const std::string& switches = "") const
    {
        const std::filesystem::path user = User(name);
        std::filesystem::create_directories(user);
        if (!SeedMapCaches(GetParam(), user, GetWorldStart()))
            return -2;
        for (const auto& [path, text] : userFiles)
        {
            std::filesystem::create_directories((user / path).parent_path());
            std::ofstream(user / path, std::ios::binary) << text;
        }
        const std::string command = std::string("'") + KORVANE_SIM_PATH + "' --userdir '" + user.string() +
                                    "' --data '" + m_Data.string() + "' --days " + std::to_string(days) +
                                    " --threads " + std::to_string(threads) + " --hash-every-hour " +
                                    Path(name + ".hashes") + " --save-at 0:" + Path(name + ".start.sav") +
                                    " --save " + Path(name + ".sav") +
                                    " --count-commands " + Path(name + ".commands") +
                                    (threads > 1 ? " --check-prepared-paths --hash-in-background" : "") + " " +
                                    switches + " > " +
                                    Path(name + ".out") + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Path(const std::string& name) const { return "'" + (m_Work / name).string() + "'"; }
    std::string Work(const std::string& name) const { return ReadFile(m_Work / name); }

    // The lines of the run's logs that hold the text.
    std::vector<std::string> LogLines(const std::string& name, const std::string& text) const
    {
        std::vector<std::string> lines;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(User(name), error))
        {
            if (!entry.is_regular_file() || entry.path().extension() != ".log")
                continue;
            std::istringstream log(ReadFile(entry.path()));
            for (std::string line; std::getline(log, line);)
                if (line.find(text) != std::string::npos)
                    lines.push_back(line);
        }
        return lines;
    }

    // The lines of the run's error logs.
    std::string ErrorLog(const std::string& name) const
    {
        std::string errors;
        for (const char* log : {"error.log", "system_error.log"})
        {
            const std::filesystem::path path = User(name) / "logs" / log;
            if (std::filesystem::exists(path))
                errors += ReadFile(path);
        }
        return errors;
    }

    // The runs at 1 and 4 threads give the same hours and saves.
    void ExpectSameGameAtOneAndFourThreads(int days, const std::map<std::string, std::string>& userFiles = {})
    {
        ExpectSameGameAtOneThreadAnd(4, days, userFiles);
    }

    // The runs at 1 thread and at the count give the same hours and saves.
    void ExpectSameGameAtOneThreadAnd(int threads, int days, const std::map<std::string, std::string>& userFiles = {})
    {
        const std::string many = "threads" + std::to_string(threads);
        for (const int count : {1, threads})
        {
            const std::string name = "threads" + std::to_string(count);
            ASSERT_EQ(Run(name, days, count, userFiles), 0) << Work(name + ".out");
        }
        const std::string hashes = Work("threads1.hashes");
        EXPECT_EQ(std::count(hashes.begin(), hashes.end(), '\n'), days * 24);
        EXPECT_EQ(hashes, Work(many + ".hashes"));
        const std::string save = Work("threads1.sav");
        EXPECT_FALSE(save.empty());
        EXPECT_TRUE(save == Work(many + ".sav")) << "the saves differ";
        EXPECT_EQ(Work("threads1.commands"), Work(many + ".commands"));
        EXPECT_NE(Work(many + ".out").find(", of which differed: 0\n"), std::string::npos) << Work(many + ".out");
    }

    // The run at the thread count in the rules' serial order (the parallel
    // work ahead of the serial steps switched off) gives the hours, saves
    // and commands of the run "threads1".
    void ExpectSerialOrderAlike(int threads, int days)
    {
        const std::string name = "serial" + std::to_string(threads);
        ASSERT_EQ(Run(name, days, threads, {}, SERIAL_ORDER_SWITCHES), 0) << Work(name + ".out");
        EXPECT_EQ(Work("threads1.hashes"), Work(name + ".hashes"));
        EXPECT_TRUE(Work("threads1.sav") == Work(name + ".sav")) << "the saves differ";
        EXPECT_EQ(Work("threads1.commands"), Work(name + ".commands"));
    }

    // How many paths the commands of the run took from their batches'
    // searches made ahead, each found alike when searched again.
    std::uint64_t CheckedPreparedPaths(const std::string& name) const
    {
        static const std::regex line("prepared command paths checked: ([0-9]+), of which differed: 0\n");
        std::smatch match;
        const std::string out = Work(name + ".out");
        if (!std::regex_search(out, match, line))
            return 0;
        return std::stoull(match[1].str());
    }

    // How often each kind of command ran in the run.
    std::map<std::string, int> CommandCounts(const std::string& name) const
    {
        std::map<std::string, int> counts;
        std::istringstream lines(Work(name + ".commands"));
        std::string kind;
        int count = 0;
        while (lines >> kind >> count)
            counts[kind] = count;
        return counts;
    }

    void ExpectWarSummaryOfTheSaves(const std::vector<std::pair<std::string, std::string>>& before,
                                    const std::vector<std::pair<std::string, std::string>>& after) const;

    std::filesystem::path m_Data;
    std::filesystem::path m_Work;
};

int CountKind(const std::map<std::string, int>& counts, const std::string& kind)
{
    const auto found = counts.find(kind);
    return found != counts.end() ? found->second : 0;
}

// The (owner, controller) of each province in the saved game, in its order.
std::vector<std::pair<std::string, std::string>> ProvinceHolders(const std::string& save)
{
    static const std::regex holder("\nowner=\"(\\w+)\"\ncontroller=\"(\\w+)\"");
    std::vector<std::pair<std::string, std::string>> holders;
    for (auto match = std::sregex_iterator(save.begin(), save.end(), holder); match != std::sregex_iterator(); ++match)
        holders.emplace_back((*match)[1].str(), (*match)[2].str());
    return holders;
}

// The kinds of the commands the run refused as invalid, with their counts.
std::string RefusedKinds(const std::map<std::string, int>& counts)
{
    std::string refused;
    for (const auto& [kind, count] : counts)
        if (kind.rfind("refused:", 0) == 0)
            refused += kind + " " + std::to_string(count) + "\n";
    return refused;
}

// The refusals of a war at sea, less the known race between a posted order
// and its run: a fleet split off whose parent was merged or emptied before
// its attach ran (up to two).
std::string RefusedKindsAtSea(std::map<std::string, int> counts)
{
    if (const auto found = counts.find("refused:attach_unit"); found != counts.end() && found->second <= 2)
        counts.erase(found);
    return RefusedKinds(counts);
}

// At peace, so that the neighbours trade and offer each other pacts.
class AIGameTinyTest : public AIGameTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
};
class AIGameDefaultTest : public AIGameTest
{
};
class AIGameLargeTest : public AIGameTest
{
};
// At war from the start, every country computer-run.
class AIGameTinyWarTest : public AIGameTest
{
};
// The world of islands at war, every country computer-run: one war is
// fought across the sea, its attacker's invasion force waiting in port.
class AIGameIslandsWarTest : public AIGameTest
{
protected:
    // The user file that takes the war out of the world's history: the
    // war file whose text names it, emptied. Empty when no file names it.
    std::map<std::string, std::string> WithoutWar(const std::string& name) const
    {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_Data / "history" / "wars", error))
            if (ReadFile(entry.path()).find("name = \"" + name + "\"") != std::string::npos)
                return {{"history/wars/" + entry.path().filename().string(), ""}};
        return {};
    }
};

// The (owner, controller) pairs of the saves at the start and the end that
// differ: provinces that changed hands.
int CountTakenProvinces(const std::vector<std::pair<std::string, std::string>>& before,
                        const std::vector<std::pair<std::string, std::string>>& after)
{
    int taken = 0;
    for (std::size_t province = 0; province < before.size() && province < after.size(); ++province)
        taken += before[province] != after[province] ? 1 : 0;
    return taken;
}

// The summary's numbers after the key, each line's first one after it
// ("quarter 2 to 1936.3.1: ... controller changes 12; ...").
std::vector<int> SummaryNumbers(const std::string& out, const std::string& key)
{
    std::vector<int> numbers;
    const std::regex number(key + " (\\d+)");
    for (auto match = std::sregex_iterator(out.begin(), out.end(), number); match != std::sregex_iterator(); ++match)
        numbers.push_back(std::stoi((*match)[1].str()));
    return numbers;
}

void ExpectEconomySummary(const std::string& out);
void ExpectForceSummary(const std::string& out);

// The war figures of the summary: alike at one and four threads (they are
// the game's), every controller that differs at the end changed at least
// once, battles were fought, and the quarters add up to the totals.
void AIGameTest::ExpectWarSummaryOfTheSaves(const std::vector<std::pair<std::string, std::string>>& before,
                                             const std::vector<std::pair<std::string, std::string>>& after) const
{
    const std::string out = Work("threads1.out");
    const std::size_t start = out.find("\nwars started: ");
    ASSERT_NE(start, std::string::npos) << out;
    const std::string four = Work("threads4.out");
    ASSERT_NE(four.find("\nwars started: "), std::string::npos) << four;
    EXPECT_EQ(out.substr(start), four.substr(four.find("\nwars started: ")));
    int controllers = 0;
    for (std::size_t province = 0; province < before.size() && province < after.size(); ++province)
        controllers += before[province].second != after[province].second ? 1 : 0;
    const std::vector<int> changes = SummaryNumbers(out, "controller changes:?");
    ASSERT_EQ(changes.size(), 5u) << out;
    EXPECT_GE(changes[0], controllers);
    EXPECT_EQ(changes[0], changes[1] + changes[2] + changes[3] + changes[4]);
    const std::vector<int> fought = SummaryNumbers(out, "fought:?");
    ASSERT_EQ(fought.size(), 5u) << out;
    EXPECT_GT(fought[0], 0);
    EXPECT_EQ(fought[0], fought[1] + fought[2] + fought[3] + fought[4]);
    // Wars that peace ended, and the provinces it handed on, by quarter too.
    for (const char* key : {"(?:ended|\\d+,) by peace:?", "provinces (?:changed hands )?by peace:?"})
    {
        const std::vector<int> peace = SummaryNumbers(out, key);
        ASSERT_EQ(peace.size(), 5u) << key << "\n" << out;
        EXPECT_EQ(peace[0], peace[1] + peace[2] + peace[3] + peace[4]) << key;
    }
    EXPECT_LE(SummaryNumbers(out, "wars ended by peace:").at(0), SummaryNumbers(out, "wars ended:").at(0));
    ExpectEconomySummary(out);
    ExpectForceSummary(out);
}

// The forces of the summary, each row once: the divisions without supplies
// or organisation and the months at war without a division on enemy ground
// among all of them, the queue's counts of a country, and no nuclear strike
// in a start that holds no weapon.
void ExpectForceSummary(const std::string& out)
{
    const auto row = [&out](const std::string& pattern) {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(out, match, std::regex("\n" + pattern + "\n"))) << pattern << "\n" << out;
        std::vector<int> numbers;
        for (std::size_t group = 1; group < match.size(); ++group)
            numbers.push_back(std::stoi(match[group].str()));
        return numbers;
    };
    const std::vector<int> divisions =
        row("divisions at the end: (\\d+), without supplies: (\\d+), at zero organisation: (\\d+)");
    ASSERT_EQ(divisions.size(), 3u);
    EXPECT_GT(divisions[0], 0);
    EXPECT_LE(divisions[1], divisions[0]);
    EXPECT_LE(divisions[2], divisions[0]);
    const std::vector<int> months =
        row("country-months at war: (\\d+), without a division on enemy-held ground: (\\d+)");
    ASSERT_EQ(months.size(), 2u);
    EXPECT_LE(months[1], months[0]);
    EXPECT_EQ(row("ships laid down: (\\d+)").size(), 1u);
    EXPECT_EQ(row("air wings built: (\\d+)").size(), 1u);
    EXPECT_EQ(row("nuclear strikes: (\\d+)"), std::vector<int>{0});
    EXPECT_EQ(row("alliances and faction joins: (\\d+)").size(), 1u);
    EXPECT_EQ(row("technologies researched: (\\d+)").size(), 1u);
    EXPECT_EQ(row("largest military queue at the end: \\w+ (\\d+) queued, (\\d+) in progress").size(), 2u);
}

// The economy of the summary: the world's IC at the start, each country
// listed below half of its start IC indeed below it, the trade routes'
// count at the end the start's plus those agreed less those cancelled, and
// the largest countries at most ten, largest first.
void ExpectEconomySummary(const std::string& out)
{
    ASSERT_EQ(SummaryNumbers(out, "total IC at start:").size(), 1u) << out;
    EXPECT_GT(SummaryNumbers(out, "total IC at start:")[0], 0);
    EXPECT_EQ(SummaryNumbers(out, "total IC at end:").size(), 1u);
    const std::regex below("\nbelow half: \\w+ (\\d+) to (\\d+)");
    int listed = 0;
    for (auto match = std::sregex_iterator(out.begin(), out.end(), below); match != std::sregex_iterator(); ++match)
    {
        ++listed;
        EXPECT_LT(2 * std::stoi((*match)[2].str()), std::stoi((*match)[1].str())) << (*match)[0].str();
    }
    EXPECT_EQ(SummaryNumbers(out, "countries below half their start IC:"), std::vector<int>{listed});
    const std::vector<int> atStart = SummaryNumbers(out, "trade routes at start:");
    const std::vector<int> atEnd = SummaryNumbers(out, "trade routes at end:");
    const std::vector<int> agreed = SummaryNumbers(out, "\ntrade routes agreed:");
    const std::vector<int> cancelled = SummaryNumbers(out, "\ntrade routes cancelled:");
    ASSERT_EQ(atStart.size(), 1u) << out;
    ASSERT_EQ(atEnd.size(), 1u) << out;
    ASSERT_EQ(agreed.size(), 1u) << out;
    ASSERT_EQ(cancelled.size(), 1u) << out;
    EXPECT_EQ(atEnd[0], atStart[0] + agreed[0] - cancelled[0]);
    const std::vector<int> largest = SummaryNumbers(out, "\nlargest: \\w+ IC");
    EXPECT_FALSE(largest.empty()) << out;
    EXPECT_LE(largest.size(), 10u);
    EXPECT_TRUE(std::is_sorted(largest.rbegin(), largest.rend())) << out;
}

} // namespace

TEST_P(AIGameTinyTest, NinetyDaysAtOneAndFourThreadsTakeEveryRoadAlike)
{
    ExpectSameGameAtOneAndFourThreads(90);
    EXPECT_EQ(LogLines("threads1", "LUA Error"), std::vector<std::string>());
    const std::map<std::string, int> counts = CommandCounts("threads1");
    const struct
    {
        const char* m_Road;
        std::vector<const char*> m_Kinds;
    } roads[] = {
        {"research started", {"start_research"}},
        {"units queued", {"buildunit"}},
        {"a slider set", {"change_investment"}},
        {"leadership spread", {"change_leadership"}},
        {"a law or minister changed", {"change_law", "change_minister"}},
        {"a trade proposed", {"diplomaticactioncommand/trade_action/0"}},
        {"a spy mission set", {"spy_mission", "spy_priority"}},
        {"a diplomatic proposal made", {"diplomaticactioncommand/nap/0"}},
        {"a free leader given a unit", {"assign_leader"}},
        {"a leader promoted", {"promote_leader"}},
    };
    EXPECT_EQ(RefusedKinds(counts), "");
    std::string ran;
    for (const auto& [kind, count] : counts)
        ran += kind + " " + std::to_string(count) + "\n";
    for (const auto& road : roads)
    {
        int total = 0;
        for (const char* kind : road.m_Kinds)
            total += CountKind(counts, kind);
        EXPECT_GT(total, 0) << road.m_Road << "; the commands that ran:\n" << ran;
    }
}

// A mod's research script that fails every call: one entry a day for each
// country, the game goes on, and it goes on alike at any thread count.
TEST_P(AIGameTinyTest, AFailingResearchScriptIsLoggedOnceADayAndTheGameGoesOnAlike)
{
    constexpr int DAYS = 10;
    ExpectSameGameAtOneAndFourThreads(DAYS, {{"script/ai_tech_minister.lua", FAILING_TECH_MODULE}});
    const std::vector<std::string> failures = LogLines("threads1", "research plan failed");
    ASSERT_FALSE(failures.empty());
    std::map<std::string, std::set<int>> days;
    const std::regex entry("research plan failed (\\S+) (\\d+)");
    for (const std::string& line : failures)
    {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(line, match, entry)) << line;
        EXPECT_TRUE(days[match[1].str()].insert(std::stoi(match[2].str())).second) << "twice in a day: " << line;
    }
    for (const auto& [country, failed] : days)
    {
        // The minister starts after 1 to 3 hours, so its hour may pass on the first day.
        EXPECT_GE(static_cast<int>(failed.size()), DAYS - 1) << country;
        EXPECT_EQ(*failed.rbegin() - *failed.begin() + 1, static_cast<int>(failed.size())) << country;
    }
    EXPECT_EQ(LogLines("threads1", "LUA Error").size(), failures.size());
}

// The default world at war, every country computer-run: alike at 1 and 8
// threads (its provinces and countries are many enough for the
// intelligence, country, AI-trade and supply passes to split into chunks on
// the workers), no script fails, no command is refused, and no call from the
// game spends a tenth of its instruction budget (the AI pass benchmark
// prints the same peak for the large world).
TEST_P(AIGameDefaultTest, ThirtyDaysAtOneAndEightThreadsAlike)
{
    ExpectSameGameAtOneThreadAnd(8, 30);
    ExpectSerialOrderAlike(8, 30);
    EXPECT_GT(CheckedPreparedPaths("threads8"), 0U) << "the computer's moves are searched ahead";
    EXPECT_EQ(LogLines("threads1", "LUA Error"), std::vector<std::string>());
    const std::map<std::string, int> counts = CommandCounts("threads1");
    EXPECT_EQ(RefusedKindsAtSea(counts), "");
    // The tiny world's fleets hold no ship that may be the pride; these
    // hold carriers.
    EXPECT_GT(CountKind(counts, "make_pride"), 0);
    const std::string out = Work("threads1.out");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(out, match, std::regex("script call instructions peak: (\\d+)"))) << out;
    const int peak = std::stoi(match[1].str());
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, SCRIPT_INSTRUCTION_LIMIT / 10);
}

// Two months of war: the computer keeps its forces organised by command
// (theatre objectives, leaders assigned and promoted, the waiting brigade
// placed), moves its divisions and headquarters along its fronts, plans its
// theatres and sends its divisions against the enemy, who loses provinces;
// alike at one and four threads.
TEST_P(AIGameTinyWarTest, SixtyDaysOfOrganisedForcesAtOneAndFourThreadsAlike)
{
    ExpectSameGameAtOneAndFourThreads(60);
    EXPECT_EQ(LogLines("threads1", "LUA Error"), std::vector<std::string>());
    const std::map<std::string, int> counts = CommandCounts("threads1");
    EXPECT_EQ(RefusedKindsAtSea(counts), "");
    std::string ran;
    for (const auto& [kind, count] : counts)
        ran += kind + " " + std::to_string(count) + "\n";
    for (const char* kind :
         {"set_plan_objectives_command", "set_plan_ops_area_command", "assign_leader", "promote_leader", "deploy_unit",
          "move_order"})
        EXPECT_GT(CountKind(counts, kind), 0) << kind << "; the commands that ran:\n" << ran;

    const auto before = ProvinceHolders(Work("threads1.start.sav"));
    const auto after = ProvinceHolders(Work("threads1.sav"));
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    EXPECT_GT(CountTakenProvinces(before, after), 0) << "no province changed hands";
    ExpectWarSummaryOfTheSaves(before, after);
}

// Two months of war across the sea and over the borders, every country
// computer-run: alike at one and four threads, nothing in the error logs,
// no script fails, no command is refused, the land fronts move and
// provinces change hands.
TEST_P(AIGameIslandsWarTest, SixtyDaysOfWarAcrossTheSeaAtOneAndFourThreadsAlike)
{
    ExpectSameGameAtOneAndFourThreads(60);
    EXPECT_EQ(LogLines("threads1", "LUA Error"), std::vector<std::string>());
    EXPECT_EQ(ErrorLog("threads1"), "");
    const std::map<std::string, int> counts = CommandCounts("threads1");
    EXPECT_EQ(RefusedKindsAtSea(counts), "");
    for (const char* kind : {"set_plan_objectives_command", "move_order"})
        EXPECT_GT(CountKind(counts, kind), 0) << kind;
    const auto before = ProvinceHolders(Work("threads1.start.sav"));
    const auto after = ProvinceHolders(Work("threads1.sav"));
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.empty());
    EXPECT_GT(CountTakenProvinces(before, after), 0) << "no province changed hands";
}

// The war across the sea: an invasion gathers its divisions at the port,
// loads them and lands them by its plan; alike at one and four threads, no
// command refused. England fights that war alone: in the whole world
// Germany's opening assault over their border takes England's capital in
// the first hours, and England, with four provinces, gives up on the second
// day, before its invasion has landed.
TEST_P(AIGameIslandsWarTest, SixtyDaysOfAnInvasionLoadedAndLanded)
{
    const std::map<std::string, std::string> withoutBorderWar = WithoutWar("German-English Border War");
    ASSERT_FALSE(withoutBorderWar.empty()) << "the islands' history holds no German-English Border War";
    ExpectSameGameAtOneAndFourThreads(60, withoutBorderWar);
    const std::map<std::string, int> counts = CommandCounts("threads1");
    EXPECT_EQ(RefusedKinds(counts), "");
    std::string ran;
    for (const auto& [kind, count] : counts)
        ran += kind + " " + std::to_string(count) + "\n";
    EXPECT_GT(CountKind(counts, "load_unit"), 0) << "the commands that ran:\n" << ran;
    const std::string out = Work("threads1.out");
    std::smatch match;
    const std::regex landed("invasions landed: (\\d+) \\(armies \\d+, of them \\d+ by invasion plans");
    ASSERT_TRUE(std::regex_search(out, match, landed)) << out;
    EXPECT_GT(std::stoi(match[1].str()), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Tiny, AIGameTinyTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Tiny, AIGameTinyWarTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Islands, AIGameIslandsWarTest, ::testing::Values(EWorldSize::ISLANDS), WorldSizeTestName);
// The large world at war, every country computer-run, for its first day:
// at 1 and 8 threads and in the serial order alike, where hundreds of units
// march and take provinces every hour and the countries' day, the commands
// and the unit step meet the most work.
TEST_P(AIGameLargeTest, FirstDayAtOneAndEightThreadsAndInTheSerialOrderAlike)
{
    ExpectSameGameAtOneThreadAnd(8, 1);
    ExpectSerialOrderAlike(8, 1);
}

INSTANTIATE_TEST_SUITE_P(Large, AIGameLargeTest, ::testing::Values(EWorldSize::LARGE), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, AIGameDefaultTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);

