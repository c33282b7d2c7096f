// korvane-sim: the game without a window. It starts up like the program (the
// same mounting, settings and database load), starts a new game from history
// or reads a saved game, keeps time as the local session at the top speed
// for a number of game days and hours, and writes the saved game, at the end
// and at any hours asked for on the way. A development tool for determinism
// checks and benchmarks: it prints the state hash of the game as it starts
// (new or read), the wall-clock time of the run, of the median and the 99th
// percentile hour and, when hashing, of the hash per hour; with the computer, its pass per hour and the flush of what it decided
// (median, 99th percentile, the slowest hour, the wartime and weekly plan
// hours apart); the commands that ran by kind; and what the war came to
// (wars, battles, provinces changing controller, invasions landed: in all and
// by quarter of the run); with --time-saves, how long the last hour's game
// takes to write and to read in both forms.

#include "ai/ai_unit_schedule.h"
#include "ai/orv_ai.h"
#include "bookmarks/bookmark.h"
#include "commands/setup_commands.h"
#include "combat/combat_services.h"
#include "country/country_database.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "files/version.h"
#include "gamestate/command_log.h"
#include "gamestate/current_game_state.h"
#include "gamestate/data_checksum.h"
#include "gamestate/game_startup.h"
#include "gamestate/new_game.h"
#include "gamestate/phase_times.h"
#include "gamestate/session_door.h"
#include "map/area_group.h"
#include "orders/path_find.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/huge_page_heap.h"
#include "platform/linux_system.h"
#include "platform/usable_cpus.h"
#include "platform/waiting_step.h"
#include "sim_command_tally.h"
#include "sim_economy_record.h"
#include "sim_force_record.h"
#include "sim_network.h"
#include "gamestate/move_path_preparer.h"
#include "stagedsetup/staged_setup_manager.h"
#include "stagedsetup/staged_setup_start.h"
#include "sim_players.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "orders/prepared_search.h"
#include "units/unit.h"
#include "units/unit_hour_intent.h"
#include "sim_war_record.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace
{
constexpr const char* USAGE =
    "usage: korvane-sim --data DIR [--days N] [--hours N] [--threads T] [--load FILE] [--save FILE]\n"
    "                   [--save-at H:FILE]... [--binary] [--hash-every-hour FILE] [--userdir DIR] [--no-ai]\n"
    "                   [--time-saves] [--count-commands FILE] [--profile-phases] [--check-supply-choices]\n"
    "                   [--check-path-answers] [--check-prepared-paths] [--no-prepared-paths] [--hash-in-tick]\n"
    "                   [--hash-in-background] [--country TAG] [--name NAME] [--no-unit-intents] [--player NAME:TAG:ID]...\n"
    "       korvane-sim --data DIR --load FILE --replay LOG [--save FILE] [--hash-every-hour FILE] [--binary]\n"
    "                   [--threads T] [--userdir DIR]\n"
    "       korvane-sim --data DIR --staged NAME --country TAG --replay LOG [--name NAME] [--save FILE]\n"
    "                   [--stage-saves DIR] [--hash-every-hour FILE] [--binary] [--threads T] [--userdir DIR]\n"
    "       korvane-sim --data DIR --days N --host [ADDR:]PORT [--clients N] [--tcp-port P] [--name NAME]\n"
    "                   [--country TAG] [--timeout S] [--load FILE] [--save FILE] [--hash-every-hour FILE] [--no-ai]\n"
    "                   [--test-await-join D] [--console LINE]\n"
    "       korvane-sim --data DIR --join ADDR:PORT [--name NAME] [--country TAG] [--client-orders]\n"
    "       [--slider-orders] [--diplomacy-requests]\n"
    "                   [--timeout S] [--save FILE] [--hash-every-hour FILE] [--test-desync H] [--test-flood N]\n"
    "                   [--console LINE] [--chat LINE] [--test-passive]\n"
    "       korvane-sim --cpus\n"
    "  --days and --hours add up; at least one of them is required. --save-at writes the\n"
    "  saved game when H hours of the run have passed (0: before the first hour). --threads\n"
    "  defaults to the processors the program may run on, which --cpus prints. --time-saves\n"
    "  writes the last hour's game as text and as binary and reads each back, timed.\n"
    "  --count-commands writes how often each kind of command ran, one \"kind count\" a line;\n"
    "                   a command refused as invalid counts as \"refused:kind\", a disband\n"
    "                   or an order whose unit had already left the game, or a move whose\n"
    "                   unit had begun a retreat, as \"outrun:kind\".\n"
    "  --profile-phases prints the milliseconds a game day each serial phase of the hour and\n"
    "                   the day took, with its share of the run, the five slowest hours with\n"
    "                   their largest phases, and the unit step's commit rate.\n"
    "  --no-unit-intents has the unit step work out every speed itself, as it does on one thread,\n"
    "                   and step every unit, passing none by as quiet.\n"
    "  --country gives the country to this machine's player, as the program's player holds it;\n"
    "                   a loaded game's player keeps the saved country without it; --name\n"
    "                   names that player (\"player\" without it).\n"
    "  --player plays the loaded game of several machines on this one: each player named takes\n"
    "                   its country, in the order given, on its machine's id (the first is this\n"
    "                   machine's), and the game runs as its host's window program runs it (the\n"
    "                   computer's first step at the start, its pass after each hour's tick).\n"
    "  --replay plays the saved game on with the commands of the window program's command log\n"
    "                   (--command-log), in the order and at the hours they ran there, its\n"
    "                   computer's passes where the log has them; what this run posts itself\n"
    "                   is dropped. The log's hours are the run's.\n"
    "  --staged starts a new game from the staged-setup bookmark NAME, as the program's\n"
    "                   setup does, and replays a log that begins with that game's launch;\n"
    "                   the state hash after each stage change is printed, and with\n"
    "                   --stage-saves the saved game is written there as stage_N.kvnr.\n"
    "  --check-supply-choices scores every access group anew whenever a build of the groups\n"
    "                   would take its last choice again, asks the members and links of\n"
    "                   every group a build would keep, and prints how many differed.\n"
    "  --check-path-answers runs every path search that an early answer rules out and prints\n"
    "                   how many there were and how many of them found a path all the same.\n"
    "  --check-prepared-paths searches again every path a command took from the search made\n"
    "                   ahead of its batch, and prints how many differed.\n"
    "  --no-prepared-paths has every command search its path as it runs.\n"
    "  --hash-in-tick takes each hour's hash at the end of its tick, not on the workers beside\n"
    "                   the computer's next pass.\n"
    "  --hash-in-background takes it on the workers on a world of any size; a world of fewer\n"
    "                   than 1024 provinces otherwise hashes in the tick.\n"
    "  --host serves the game; its clock starts once --clients machines have joined and\n"
    "  taken its game up, later ones join the running game. --join takes the host's game up\n"
    "  and plays on in step; --client-orders posts one order a game day for its country;\n"
    "  --slider-orders locks its lend-lease slider and automates its sliders at level 2;\n"
    "  --diplomacy-requests sends a trade, a lent unit, a licence and a war with a goal;\n"
    "  --console types the line into the machine's console at the first midday of the run;\n"
    "  --chat sends the line to every player in the game's chat at the first midday, and every\n"
    "  chat line that arrives is printed as \"chat: SENDER (COUNTRY INDEX): TEXT\";\n"
    "  --test-passive has a joining machine's player give no order of its own (no chance\n"
    "  answers to its events, no rules' orders for its units);\n"
    "  --test-desync H changes one shared value here after H hours, --test-flood N posts N\n"
    "  orders for its country in one tick at the first midday, and --test-await-join D\n"
    "  holds the host's clock at day D until one more machine has joined (test switches). A\n"
    "  machine that goes silent is lost after the network's silence time (10 s): the host plays\n"
    "  on without it, a machine that loses its host stops. Exit codes: 0 done, 2 arguments or\n"
    "  data, 3 out of step (on the host: any machine fell out of step), 4 refused or the host\n"
    "  lost, 5 timed out.\n";
// A frame's real seconds: more than an hour takes at the top speed, so that
// every frame posts one hourly tick.
constexpr float FRAME_SECONDS = 1.0f;
// Frames in a row without a new hour before the run is given up.
constexpr int STALLED_FRAME_LIMIT = 1000;
constexpr int MAX_DAYS = 1000000;
constexpr int MAX_HOURS = MAX_DAYS * 24;
constexpr int MAX_TIMEOUT_SECONDS = 7 * 24 * 3600;
constexpr int MAX_FLOOD_COMMANDS = 1000000;
// A player's name, as the add-player command takes it.
constexpr std::size_t NET_NAME_LIMIT = 64;

// A saved game written on the way, after the run's first m_Hour hours.
struct SSavePoint
{
    int m_Hour = 0;
    std::string m_File;
};

struct SSimOptions
{
    std::string m_Data;
    int m_Days = -1;
    int m_Hours = -1;
    int m_Threads = 0;
    std::string m_Load;
    // The command log replayed on the loaded game; empty: none.
    std::string m_Replay;
    // The staged-setup bookmark a replayed new game starts from; empty: none.
    std::string m_Staged;
    // The folder of the saves written at its stage changes; empty: none.
    std::string m_StageSaves;
    // The log of the commands this run executes; empty: none.
    std::string m_CommandLog;
    std::string m_Save;
    // By hour; several files may be written at the same hour.
    std::vector<SSavePoint> m_SavePoints;
    bool m_Binary = false;
    std::string m_HashFile;
    std::string m_UserFolder;
    // No computer opponents: nobody answers the events, whose immediate
    // effects still run.
    bool m_NoAI = false;
    bool m_TimeSaves = false;
    // Where the counts of the commands that ran go; empty: nowhere.
    std::string m_CommandCountFile;
    bool m_ProfilePhases = false;
    bool m_CheckSupplyChoices = false;
    bool m_CheckPathAnswers = false;
    bool m_CheckPreparedPaths = false;
    bool m_NoPreparedPaths = false;
    bool m_HashInTick = false;
    bool m_HashInBackground = false;
    // The unit step works every speed out itself (a reference for the
    // intents' speed-up and sameness).
    bool m_NoUnitIntents = false;
    // Only the count of usable processors is asked for.
    bool m_PrintCpus = false;
    SNetSimOptions m_Net;
    // The human players of a game of several machines played here; empty:
    // a game of this machine alone.
    std::vector<SSimPlayer> m_Players;

    int GetRunHours() const { return std::max(m_Days, 0) * 24 + std::max(m_Hours, 0); }
};

bool ParseCount(const char* text, int limit, int& value)
{
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || number < 0 || number > limit)
        return false;
    value = static_cast<int>(number);
    return true;
}

// "H:FILE", the hour a count of 0 to the limit and the file not empty.
bool ParseSavePoint(const char* text, int limit, SSavePoint& point)
{
    const std::string value = text;
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || colon + 1 == value.size())
        return false;
    point.m_File = value.substr(colon + 1);
    return ParseCount(value.substr(0, colon).c_str(), limit, point.m_Hour);
}

// The networked run: a host runs whole days; a joining machine runs until
// the host's quit, and asks for no days.
bool CheckNetArguments(SSimOptions& options, std::string& error)
{
    const bool host = options.m_Net.m_Role == SNetSimOptions::ERole::HOST;
    options.m_Net.m_NameGiven = !options.m_Net.m_Name.empty();
    if (options.m_Net.m_Name.empty())
        options.m_Net.m_Name = host ? "host" : "player";
    if (options.m_Net.m_Name.size() > NET_NAME_LIMIT)
    {
        error = "--name is longer than " + std::to_string(NET_NAME_LIMIT) + " bytes";
        return false;
    }
    if (options.m_Hours > 0 || !options.m_SavePoints.empty() || options.m_TimeSaves)
    {
        error = "--hours, --save-at and --time-saves run on one machine only";
        return false;
    }
    if (!host)
    {
        if (options.m_Days >= 0 || !options.m_Load.empty())
        {
            error = "a joining machine takes the host's days and game: no --days or --load";
            return false;
        }
        options.m_Days = 0;
    }
    return true;
}

// A replay plays a loaded game, or a new one of a staged-setup bookmark, for
// the log's hours, on one machine, with the log's commands alone.
bool CheckReplayArguments(SSimOptions& options, std::string& error)
{
    if (!options.m_Staged.empty() && (!options.m_Load.empty() || options.m_Net.m_Country.empty()))
    {
        error = "--staged starts a new game for --country: no --load";
        return false;
    }
    if ((options.m_Load.empty() && options.m_Staged.empty()) || options.m_Days >= 0 || options.m_Hours >= 0 ||
        !options.m_SavePoints.empty() || options.m_NoAI || options.m_TimeSaves ||
        options.m_Net.m_Role != SNetSimOptions::ERole::NONE)
    {
        error = "--replay needs --load or --staged and takes the log's hours: no --days, --hours, --save-at,\n"
                "--no-ai, --time-saves or network run";
        return false;
    }
    options.m_Hours = 0;
    return true;
}

// The players of a game of several machines play a loaded game, each its
// own country, with no other player named.
bool CheckPlayerArguments(const SSimOptions& options, std::string& error)
{
    if (options.m_Load.empty() || !options.m_Replay.empty() || !options.m_Net.m_Country.empty() ||
        !options.m_Net.m_Name.empty() || options.m_Net.m_Role != SNetSimOptions::ERole::NONE)
    {
        error = "--player needs --load: no --replay, --country, --name or network run";
        return false;
    }
    return true;
}

// False, with the reason, on an unknown or incomplete argument.
bool ParseArguments(int argc, char** argv, SSimOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        auto value = [&](std::string& target) {
            if (!hasValue)
                return false;
            target = argv[++i];
            return !target.empty();
        };
        bool ok = true;
        if (argument == "--data")
            ok = value(options.m_Data);
        else if (argument == "--days")
            ok = hasValue && ParseCount(argv[++i], MAX_DAYS, options.m_Days);
        else if (argument == "--hours")
            ok = hasValue && ParseCount(argv[++i], MAX_HOURS, options.m_Hours);
        else if (argument == "--save-at")
        {
            SSavePoint point;
            ok = hasValue && ParseSavePoint(argv[++i], MAX_HOURS, point);
            options.m_SavePoints.push_back(std::move(point));
        }
        else if (argument == "--threads")
            ok = hasValue && (options.m_Threads = ParseThreadCount(argv[++i])) != 0;
        else if (argument == "--load")
            ok = value(options.m_Load);
        else if (argument == "--replay")
            ok = value(options.m_Replay);
        else if (argument == "--staged")
            ok = value(options.m_Staged);
        else if (argument == "--stage-saves")
            ok = value(options.m_StageSaves);
        else if (argument == "--command-log")
            ok = value(options.m_CommandLog);
        else if (argument == "--save")
            ok = value(options.m_Save);
        else if (argument == "--binary")
            options.m_Binary = true;
        else if (argument == "--hash-every-hour")
            ok = value(options.m_HashFile);
        else if (argument == "--userdir")
            ok = value(options.m_UserFolder);
        else if (argument == "--no-ai")
            options.m_NoAI = true;
        else if (argument == "--time-saves")
            options.m_TimeSaves = true;
        else if (argument == "--count-commands")
            ok = value(options.m_CommandCountFile);
        else if (argument == "--profile-phases")
            options.m_ProfilePhases = true;
        else if (argument == "--check-supply-choices")
            options.m_CheckSupplyChoices = true;
        else if (argument == "--check-path-answers")
            options.m_CheckPathAnswers = true;
        else if (argument == "--check-prepared-paths")
            options.m_CheckPreparedPaths = true;
        else if (argument == "--no-prepared-paths")
            options.m_NoPreparedPaths = true;
        else if (argument == "--hash-in-tick")
            options.m_HashInTick = true;
        else if (argument == "--hash-in-background")
            options.m_HashInBackground = true;
        else if (argument == "--no-unit-intents")
            options.m_NoUnitIntents = true;
        else if (argument == "--cpus")
            options.m_PrintCpus = true;
        else if (argument == "--host" || argument == "--join")
        {
            options.m_Net.m_Role =
                argument == "--host" ? SNetSimOptions::ERole::HOST : SNetSimOptions::ERole::CLIENT;
            ok = hasValue && ParseNetAddress(argv[++i], options.m_Net.m_Address, options.m_Net.m_Port) &&
                 (options.m_Net.m_Port > 0 || argument == "--host");
        }
        else if (argument == "--clients")
            ok = hasValue && ParseCount(argv[++i], CSession::INITIAL_PEER_LIMIT, options.m_Net.m_Clients);
        else if (argument == "--tcp-port")
            ok = hasValue && ParseCount(argv[++i], 65535, options.m_Net.m_TcpPort);
        else if (argument == "--timeout")
        {
            int seconds = 0;
            ok = hasValue && ParseCount(argv[++i], MAX_TIMEOUT_SECONDS, seconds) && seconds > 0;
            options.m_Net.m_TimeoutSeconds = seconds;
        }
        else if (argument == "--name")
            ok = value(options.m_Net.m_Name);
        else if (argument == "--country")
            ok = value(options.m_Net.m_Country);
        else if (argument == "--client-orders")
            options.m_Net.m_ClientOrders = true;
        else if (argument == "--slider-orders")
            options.m_Net.m_SliderOrders = true;
        else if (argument == "--diplomacy-requests")
            options.m_Net.m_DiplomacyRequests = true;
        else if (argument == "--console")
            ok = value(options.m_Net.m_ConsoleLine);
        else if (argument == "--player")
        {
            SSimPlayer player;
            ok = hasValue && ParseSimPlayer(argv[++i], player);
            options.m_Players.push_back(std::move(player));
        }
        else if (argument == "--chat")
            ok = value(options.m_Net.m_ChatLine);
        else if (argument == "--test-await-join")
            ok = hasValue && ParseCount(argv[++i], MAX_DAYS, options.m_Net.m_AwaitJoinDay);
        else if (argument == "--test-passive")
            options.m_Net.m_Passive = true;
        else if (argument == "--test-desync")
            ok = hasValue && ParseCount(argv[++i], MAX_HOURS, options.m_Net.m_DesyncAfterHours);
        else if (argument == "--test-flood")
            ok = hasValue && ParseCount(argv[++i], MAX_FLOOD_COMMANDS, options.m_Net.m_FloodCommands);
        else
        {
            error = "unknown argument " + argument;
            return false;
        }
        if (!ok)
        {
            error = "a missing or bad value for " + argument;
            return false;
        }
    }
    if (options.m_PrintCpus)
        return true;
    if (options.m_Net.m_Role != SNetSimOptions::ERole::NONE && !CheckNetArguments(options, error))
        return false;
    if (!options.m_Staged.empty() && options.m_Replay.empty())
    {
        error = "--staged needs --replay: the log's players confirm the stages";
        return false;
    }
    if (!options.m_StageSaves.empty() && options.m_Staged.empty())
    {
        error = "--stage-saves needs --staged";
        return false;
    }
    if (options.m_HashInTick && options.m_HashInBackground)
    {
        error = "--hash-in-tick and --hash-in-background exclude each other";
        return false;
    }
    if (!options.m_Replay.empty() && !CheckReplayArguments(options, error))
        return false;
    if (!options.m_Players.empty() && !CheckPlayerArguments(options, error))
        return false;
    if (options.m_Data.empty() || (options.m_Days < 0 && options.m_Hours < 0))
    {
        error = "--data and --days or --hours are required";
        return false;
    }
    if (options.GetRunHours() > MAX_HOURS)
    {
        error = "the run is longer than " + std::to_string(MAX_DAYS) + " days";
        return false;
    }
    for (const SSavePoint& point : options.m_SavePoints)
        if (point.m_Hour > options.GetRunHours())
        {
            error = "--save-at " + std::to_string(point.m_Hour) + " lies beyond the run's " +
                    std::to_string(options.GetRunHours()) + " hours";
            return false;
        }
    std::stable_sort(options.m_SavePoints.begin(), options.m_SavePoints.end(),
                     [](const SSavePoint& a, const SSavePoint& b) { return a.m_Hour < b.m_Hour; });
    if (options.m_Threads == 0)
        options.m_Threads = GetUsableCpuCount();
    std::error_code code;
    if (!std::filesystem::is_directory(options.m_Data, code))
    {
        error = "the data folder " + options.m_Data + " does not exist";
        return false;
    }
    return true;
}

// One hour's computer pass: its ticks on the workers and the flush of what
// they decided on the main thread, at the tick hour of the date it ran for
// (the weekly theatre plan's hour marked).
struct SAIPassHour
{
    double m_Pass = 0.0;
    double m_Flush = 0.0;
    int m_TickHour = 0;
    bool m_WeeklyPlan = false;
};

struct SHourPhases
{
    std::string m_Date;
    std::array<double, CGamePhaseTimes::PHASE_COUNT> m_Seconds{};
};

struct SRunResult
{
    std::int32_t m_Hours = 0;
    bool m_Stalled = false;
    // Why a save point failed; empty when every one due was written.
    std::string m_SaveError;
    // Each hour's frames, without its hash and save points.
    std::vector<double> m_HourSeconds;
    double m_HashSeconds = 0.0;
    // Each hour's computer pass, the first hour's (which makes the scripts'
    // states) apart.
    std::vector<SAIPassHour> m_AIPasses;
    // A replayed staged setup's stage changes: the new stage and the state
    // hash right after the command that made it.
    std::vector<std::pair<int, std::uint64_t>> m_StageHashes;
    // With the phase profile on, each hour's date and the seconds each phase
    // took since the previous hour's end, in the order of m_HourSeconds.
    std::vector<SHourPhases> m_HourPhases;
};

// The nearest-rank percentile, 0 for no values.
double Percentile(std::vector<double> values, double percent)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Writes the saved games of the points due once the run has passed its
// first hoursRun hours, from the point next on. Writing reads the state and
// leaves it as it was, so a run with save points goes on as one without.
bool WriteDueSaves(CGameState& state, const SSimOptions& options, int hoursRun, std::size_t& next,
                   std::string& error)
{
    const std::vector<SSavePoint>& points = options.m_SavePoints;
    for (; next < points.size() && points[next].m_Hour <= hoursRun; ++next)
    {
        // Writing marks the units it wrote: the hour's hash is done with them first.
        state.SettleHourHash();
        if (points[next].m_Hour < hoursRun)
        {
            error = "the clock passed hour " + std::to_string(points[next].m_Hour) + " without stopping there";
            return false;
        }
        if (!WriteHostFile(points[next].m_File, state.WriteSavedGame(options.m_Binary)))
        {
            error = "cannot write " + points[next].m_File;
            return false;
        }
    }
    return true;
}

// While a run goes: it changes the game by commands and ticks alone.
class CHourHashInBackgroundScope
{
public:
    CHourHashInBackgroundScope(CGameState& state, bool allowed, bool anySize) : m_State(state)
    {
        m_State.SetHourHashInBackground(allowed, anySize ? 0 : CGameState::HOUR_HASH_BACKGROUND_LEAST_PROVINCES);
    }
    ~CHourHashInBackgroundScope() { m_State.SetHourHashInBackground(false); }
    CHourHashInBackgroundScope(const CHourHashInBackgroundScope&) = delete;
    CHourHashInBackgroundScope& operator=(const CHourHashInBackgroundScope&) = delete;

private:
    CGameState& m_State;
};

using CPhaseSeconds = std::array<double, CGamePhaseTimes::PHASE_COUNT>;

CPhaseSeconds GetPhaseSeconds()
{
    CPhaseSeconds seconds{};
    for (std::size_t index = 0; index < seconds.size(); ++index)
        seconds[index] = CGamePhaseTimes::GetSeconds(static_cast<EGamePhase>(index));
    return seconds;
}

// The hour's date and each phase's seconds since those at the hour's start.
SHourPhases TakeHourPhases(const CGameState& state, const CPhaseSeconds& atStart)
{
    SHourPhases hour;
    hour.m_Date = state.GetDate().ToString();
    const CPhaseSeconds now = GetPhaseSeconds();
    for (std::size_t index = 0; index < now.size(); ++index)
        hour.m_Seconds[index] = now[index] - atStart[index];
    return hour;
}

// Feeds the clock frame by frame until the hours have passed; each hour's
// date and state hash go to the hash file when one is open, and the save
// points are written as their hours pass. The computer's hour runs in the
// frame after each tick, as in the in-game view, so a game saved between two
// frames is the game a run of that many hours would save at its end.
SRunResult RunHours(CCurrentGameState& state, CSession& session, const SSimOptions& options, std::FILE* hashes,
                    CClock& clock, CSimWarRecord& record, CSimEconomyRecord& economy, CSimForceRecord& forces,
                    CCommandLog& log)
{
    SRunResult result;
    const std::int32_t first = state.GetDate().GetHours();
    const std::int32_t target = first + options.GetRunHours();
    std::size_t nextSave = 0;
    if (!WriteDueSaves(state, options, 0, nextSave, result.m_SaveError))
        return result;
    result.m_HourSeconds.reserve(static_cast<std::size_t>(options.GetRunHours()));
    result.m_AIPasses.reserve(static_cast<std::size_t>(options.GetRunHours()));
    CGameState::SAIPassTimes aiTimes;
    SAIPassHour aiHour;
    int stalled = 0;
    CPhaseSeconds phasesAtStart = GetPhaseSeconds();
    double hourStart = clock.GetTime();
    const double hashSecondsBefore = state.GetStepWatch().GetHashSeconds();
    // The hash of an hour's end is taken beside the computer's next pass (a
    // small world's in the tick); the hour's line is written once the pass
    // has waited for it.
    const CHourHashInBackgroundScope background(state, !options.m_HashInTick, options.m_HashInBackground);
    std::string dueHashDate;
    const auto writeDueHashLine = [&] {
        if (hashes != nullptr && !dueHashDate.empty())
            if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
                std::fprintf(hashes, "%s %016" PRIx64 "\n", dueHashDate.c_str(), hash->m_Hash);
        dueHashDate.clear();
    };
    while (state.GetDate().GetHours() < target)
    {
        const std::int32_t before = state.GetDate().GetHours();
        aiHour.m_TickHour = COrvAI::GetTickHour(state.GetDate());
        aiHour.m_WeeklyPlan = CAIUnitSchedule(state.GetDate().GetHours(), 0).IsWeeklyTheatreHour();
        // The window program's frame runs the clock before the pass: the
        // computer's orders of an hour then run after the next hour's tick.
        const bool clockFirst = !options.m_Players.empty();
        if (clockFirst)
            state.AdvanceClock(FRAME_SECONDS);
        const bool passDue = !state.IsAIPassDone() || state.IsAISerialTickPending();
        state.RunAIPass(&aiTimes);
        writeDueHashLine();
        if (passDue)
            log.NoteAIPass(state.GetDate().GetHours());
        if (!clockFirst)
            state.AdvanceClock(FRAME_SECONDS);
        {
            const CGamePhaseScope phase(EGamePhase::COMMANDS);
            session.Update();
        }
        if (state.GetDate().GetHours() == before)
        {
            if (++stalled > STALLED_FRAME_LIMIT)
            {
                result.m_Stalled = true;
                return result;
            }
            continue;
        }
        stalled = 0;
        ++result.m_Hours;
        const double hourEnd = clock.GetTime();
        result.m_HourSeconds.push_back(hourEnd - hourStart);
        if (CGamePhaseTimes::IsEnabled())
            result.m_HourPhases.push_back(TakeHourPhases(state, phasesAtStart));
        aiHour.m_Pass = aiTimes.m_Ticks;
        aiHour.m_Flush = aiTimes.m_Flush;
        result.m_AIPasses.push_back(aiHour);
        aiTimes = CGameState::SAIPassTimes();
        record.RecordHour(state, result.m_Hours);
        economy.RecordHour(state, result.m_Hours);
        forces.RecordHour(state);
        // The hash taken at the end of the hour's tick, as the machines of a
        // game compare it.
        dueHashDate = state.GetDate().ToString();
        if (!WriteDueSaves(state, options, state.GetDate().GetHours() - first, nextSave, result.m_SaveError))
            return result;
        phasesAtStart = GetPhaseSeconds();
        hourStart = clock.GetTime();
    }
    writeDueHashLine();
    result.m_HashSeconds = state.GetStepWatch().GetHashSeconds() - hashSecondsBefore;
    return result;
}

// What the run posted itself goes: the log holds every command the logged
// run executed, those its own game posted among them.
void DropPostedCommands(CSession& session)
{
    session.GetEndpoint().Update(false);
    session.GetEndpoint().ClearCommands();
}

std::string CommandKind(const CCommand& command);

// One entry of the log played: its command executed (and counted by its
// kind), or the computer's pass run; empty, or why the entry does not fit the
// game.
std::string ReplayEntry(CCurrentGameState& state, const CCommandLog::SEntry& entry, std::map<std::string, int>& counts)
{
    if (entry.m_Kind == CCommandLog::EKind::AI_PASS)
    {
        state.RunAIPass();
        return {};
    }
    if (entry.m_Kind == CCommandLog::EKind::UPDATE)
        return {};
    const std::unique_ptr<CCommand> command = CCommandLog::MakeCommand(entry);
    if (!command)
        return "holds no command";
    if (!command->IsValid())
        return "was refused: " + CommandKind(*command);
    command->Execute();
    ++counts[CommandKind(*command)];
    return {};
}

// Plays the log's entries in their order, each at its place among the
// others; each hour's date and hash go to the hash file when one is open.
// What this run's game posted is dropped where each of the logged run's
// updates began (the log holds what that update executed of it); what it
// posted during the last one waits in the session, as it waited in the
// logged run. An entry whose hour (the game's once it ran) is not the game's,
// or a command the game refuses, ends the replay as a fault.
SRunResult ReplayCommandLog(CCurrentGameState& state, CSession& session,
                            const std::vector<CCommandLog::SEntry>& entries, std::size_t first, std::FILE* hashes,
                            const std::string& stageSaves, std::map<std::string, int>& counts)
{
    SRunResult result;
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    for (std::size_t index = first; index < entries.size() && result.m_SaveError.empty(); ++index)
    {
        const std::int32_t before = state.GetDate().GetHours();
        const int stage = setup.IsActive() ? setup.GetStage() : CStagedSetupManager::STAGE_NONE;
        if (entries[index].m_Kind == CCommandLog::EKind::UPDATE)
            DropPostedCommands(session);
        std::string fault = ReplayEntry(state, entries[index], counts);
        if (fault.empty() && entries[index].m_Hour != state.GetDate().GetHours())
            fault = "ran at hour " + std::to_string(entries[index].m_Hour) + ", the game stands at hour " +
                    std::to_string(state.GetDate().GetHours());
        if (!fault.empty())
        {
            result.m_SaveError = "the command log's entry " + std::to_string(index + 1) + " " + fault;
            return result;
        }
        if (const int now = setup.IsActive() ? setup.GetStage() : CStagedSetupManager::STAGE_NONE; now != stage)
        {
            result.m_StageHashes.emplace_back(now, state.GetStateHash());
            const std::string path = stageSaves + "/stage_" + std::to_string(now) + ".kvnr";
            if (!stageSaves.empty() && !WriteHostFile(path, state.WriteSavedGame(false)))
                result.m_SaveError = "cannot write " + path;
        }
        if (state.GetDate().GetHours() == before)
            continue;
        ++result.m_Hours;
        if (hashes != nullptr)
            if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
                std::fprintf(hashes, "%s %016" PRIx64 "\n", state.GetDate().ToString().c_str(), hash->m_Hash);
    }
    return result;
}

std::string CommandKind(const CCommand& command)
{
    return CSimCommandTally::KindName(command);
}

// An accepted peace offer, which ends its war and may hand provinces on.
bool IsAcceptedPeace(const CCommand& command)
{
    if (command.GetType() != CDiplomaticActionCommand::TYPE)
        return false;
    const auto* diplomacy = dynamic_cast<const CDiplomaticActionCommand*>(&command);
    const CDiplomaticAction* action = diplomacy != nullptr ? diplomacy->GetAction() : nullptr;
    return action != nullptr && action->GetActionType() == TOKEN_peace_action &&
           action->GetAnswer() == CDiplomaticAction::ACCEPT;
}

// How a refused command counts: a disband whose unit a battle had already
// taken out of the game, an order whose unit had left it before the order
// ran (a merge earlier in the batch took it up), or a move whose unit a lost
// battle sent back meanwhile (the computer orders no retreating unit), was
// outrun, not invalid.
std::string RefusalKind(const CCommand& command)
{
    if (const auto* move = dynamic_cast<const CMoveCommand*>(&command))
        if (const auto* unit = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(move->GetUnit().GetId()));
            unit != nullptr && unit->IsRetreating())
            return "outrun:" + CommandKind(command);
    if (const auto* disband = dynamic_cast<const CDisbandCommand*>(&command))
        if (CIdRegistry::GetInstance().FindById(disband->GetUnitId()) == nullptr)
            return "outrun:" + CommandKind(command);
    if (const auto* order = dynamic_cast<const CSetOrderCommand*>(&command))
        if (order->GetUnit().GetId().GetId() != 0 &&
            CIdRegistry::GetInstance().FindById(order->GetUnit().GetId()) == nullptr)
            return "outrun:" + CommandKind(command);
    return "refused:" + CommandKind(command);
}

bool WriteCommandCounts(const std::string& path, const std::map<std::string, int>& counts)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    for (const auto& [kind, count] : counts)
        std::fprintf(file, "%s %d\n", kind.c_str(), count);
    return std::fclose(file) == 0;
}

// The computer's pass per hour and its flush after the first hour's:
// median, 99th percentile and the slowest hour; the pass at the wartime
// hours (every third hour of the tick's day, when the agents of countries at
// war run their front operations) and the slowest of the weekly theatre
// plan's hours.
// Each phase's own milliseconds a game day and its share of the run's
// seconds; what the phases leave is the frame loop's and the driver's.
void PrintPhaseTimes(double runSeconds, int hours)
{
    if (hours <= 0 || runSeconds <= 0.0)
        return;
    const double days = hours / 24.0;
    double phases = 0.0;
    std::printf("phase milliseconds a day (share of the run):\n");
    for (int index = 0; index < CGamePhaseTimes::PHASE_COUNT; ++index)
    {
        const auto phase = static_cast<EGamePhase>(index);
        const double seconds = CGamePhaseTimes::GetSeconds(phase);
        phases += seconds;
        std::printf("  %-13s %9.1f  %5.1f%%\n", CGamePhaseTimes::GetName(phase), 1000.0 * seconds / days,
                    100.0 * seconds / runSeconds);
    }
    const double rest = std::max(runSeconds - phases, 0.0);
    std::printf("  %-13s %9.1f  %5.1f%%\n", "outside", 1000.0 * rest / days, 100.0 * rest / runSeconds);
    std::printf("  %-13s %9.1f\n", "day", 1000.0 * runSeconds / days);
}

// The slowest hours, slowest first, each with the phases that took most of
// it: what the percentiles of the hour stand on.
void PrintSlowestHours(const SRunResult& run)
{
    constexpr std::size_t HOURS_SHOWN = 5;
    constexpr std::size_t PHASES_SHOWN = 4;
    if (run.m_HourPhases.size() != run.m_HourSeconds.size() || run.m_HourSeconds.empty())
        return;
    std::vector<std::size_t> hours(run.m_HourSeconds.size());
    for (std::size_t i = 0; i < hours.size(); ++i)
        hours[i] = i;
    const std::size_t shown = std::min(HOURS_SHOWN, hours.size());
    std::partial_sort(hours.begin(), hours.begin() + static_cast<std::ptrdiff_t>(shown), hours.end(),
                      [&run](std::size_t a, std::size_t b) { return run.m_HourSeconds[a] > run.m_HourSeconds[b]; });
    std::printf("slowest hours (milliseconds; their largest phases):\n");
    for (std::size_t n = 0; n < shown; ++n)
    {
        const SHourPhases& hour = run.m_HourPhases[hours[n]];
        std::array<int, CGamePhaseTimes::PHASE_COUNT> phases{};
        for (int index = 0; index < CGamePhaseTimes::PHASE_COUNT; ++index)
            phases[static_cast<std::size_t>(index)] = index;
        std::stable_sort(phases.begin(), phases.end(), [&hour](int a, int b) {
            return hour.m_Seconds[static_cast<std::size_t>(a)] > hour.m_Seconds[static_cast<std::size_t>(b)];
        });
        std::printf("  %s %.1f:", hour.m_Date.c_str(), 1000.0 * run.m_HourSeconds[hours[n]]);
        for (std::size_t p = 0; p < PHASES_SHOWN; ++p)
            std::printf("%s %s %.1f", p == 0 ? "" : ",", CGamePhaseTimes::GetName(static_cast<EGamePhase>(phases[p])),
                        1000.0 * hour.m_Seconds[static_cast<std::size_t>(phases[p])]);
        std::printf("\n");
    }
}

// The units stepped an hour, those whose step changed what other units'
// hours read (the commit rate) and those passed by as quiet, and the speeds
// the step took from the intent pass or worked out again.
void PrintUnitStepFigures(int hours)
{
    if (hours <= 0)
        return;
    const CUnitHourIntents::SCounts& counts = CUnitHourIntents::GetCounts();
    const auto perHour = [hours](std::uint64_t count) { return static_cast<double>(count) / hours; };
    std::printf("unit step units an hour: %.1f\n", perHour(counts.m_Stepped));
    std::printf("unit step writers an hour: %.1f (%.2f%%)\n", perHour(counts.m_Writers),
                counts.m_Stepped > 0 ? 100.0 * static_cast<double>(counts.m_Writers) / static_cast<double>(counts.m_Stepped) : 0.0);
    std::printf("unit step passed by an hour: %.1f (%.2f%%)\n", perHour(counts.m_PassedBy),
                counts.m_Stepped > 0 ? 100.0 * static_cast<double>(counts.m_PassedBy) / static_cast<double>(counts.m_Stepped) : 0.0);
    std::printf("unit intents taken an hour: %.1f\n", perHour(counts.m_Taken));
    std::printf("unit intents redone an hour: %.1f\n", perHour(counts.m_Redone));
    const CPreparedSearch::SCounts paths = CPreparedSearch::GetCounts();
    std::printf("command paths prepared an hour: %.1f\n", perHour(paths.m_Made));
    std::printf("command paths taken an hour: %.1f\n", perHour(paths.m_Taken));
}

void PrintAIPassFigures(const SRunResult& run)
{
    if (run.m_AIPasses.empty())
        return;
    std::printf("ai pass milliseconds first hour: %.3f\n", 1000.0 * run.m_AIPasses.front().m_Pass);
    std::vector<double> passes;
    std::vector<double> flushes;
    std::vector<double> wartime;
    std::vector<double> weekly;
    for (std::size_t hour = 1; hour < run.m_AIPasses.size(); ++hour)
    {
        const SAIPassHour& pass = run.m_AIPasses[hour];
        passes.push_back(pass.m_Pass);
        flushes.push_back(pass.m_Flush);
        if (pass.m_TickHour % 3 == 0)
            wartime.push_back(pass.m_Pass);
        if (pass.m_WeeklyPlan)
            weekly.push_back(pass.m_Pass);
    }
    for (const auto& [name, seconds] : {std::pair{"ai pass", &passes}, std::pair{"ai flush", &flushes}})
    {
        std::printf("%s milliseconds median: %.3f\n", name, 1000.0 * Percentile(*seconds, 50.0));
        std::printf("%s milliseconds p99: %.3f\n", name, 1000.0 * Percentile(*seconds, 99.0));
        std::printf("%s milliseconds max: %.3f\n", name, 1000.0 * Percentile(*seconds, 100.0));
    }
    std::printf("ai pass milliseconds wartime hours p99: %.3f\n", 1000.0 * Percentile(wartime, 99.0));
    std::printf("ai pass milliseconds wartime hours max: %.3f\n", 1000.0 * Percentile(wartime, 100.0));
    std::printf("ai pass milliseconds weekly plan max: %.3f\n", 1000.0 * Percentile(weekly, 100.0));
}

// The commands that ran and were refused, in all and by kind.
void PrintCommandCounts(const std::map<std::string, int>& counts)
{
    int ran = 0;
    int refused = 0;
    int outrun = 0;
    for (const auto& [kind, count] : counts)
        (kind.rfind("refused:", 0) == 0 ? refused : kind.rfind("outrun:", 0) == 0 ? outrun : ran) += count;
    std::printf("commands run: %d\n", ran);
    std::printf("commands refused: %d\n", refused);
    std::printf("commands outrun: %d\n", outrun);
    for (const auto& [kind, count] : counts)
        std::printf("command %s: %d\n", kind.c_str(), count);
}

// The exit codes of a local run: the network's where they mean the same.
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_ARGUMENTS_OR_DATA = NET_EXIT_ARGUMENTS;

int Fail(const std::string& message, int code = EXIT_FAILED)
{
    std::fprintf(stderr, "korvane-sim: %s\n", message.c_str());
    return code;
}

// Writes the game as text and as binary and reads each back into the state
// (which it leaves as the binary save's game), printing the seconds of each
// step and the sizes.
int TimeSaves(CCurrentGameState& state, CClock& clock)
{
    for (const bool binary : {false, true})
    {
        const char* form = binary ? "binary" : "text";
        double start = clock.GetTime();
        const std::vector<std::uint8_t> bytes = state.WriteSavedGame(binary);
        const double written = clock.GetTime() - start;
        std::string error;
        start = clock.GetTime();
        if (!state.LoadSavedGameBytes(bytes, "timed save", error))
            return Fail(std::string("the ") + form + " save failed to read back: " + error);
        const double read = clock.GetTime() - start;
        std::printf("save bytes %s: %zu\n", form, bytes.size());
        std::printf("save write seconds %s: %.3f\n", form, written);
        std::printf("save read seconds %s: %.3f\n", form, read);
    }
    return 0;
}

// A new game of the staged-setup bookmark, as the program's setup chooses
// it: the mode's flag and templates, then the history moved to the
// bookmark's date by the setup's own command. Empty, or why it cannot start.
std::string ChooseStagedStart(const std::string& name)
{
    CBookmarkList::GetInstance().Load(GetStartBookmarkPaths());
    const CBookmark* bookmark = FindStagedSetupBookmark(name);
    if (bookmark == nullptr)
        return "no staged-setup bookmark " + name;
    ResetGameState(true);
    ChooseBookmarkStart(*bookmark);
    CSetHistoryDate(bookmark->GetDate()).Execute();
    return {};
}

// The end of a new game's launch in the log: the entry after the start
// command, whose game the program's setup then set up; 0 for a log that
// holds no launch.
std::size_t FindLaunchEnd(const std::vector<CCommandLog::SEntry>& entries)
{
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (entries[index].m_Kind == CCommandLog::EKind::COMMAND)
            if (const std::unique_ptr<CCommand> command = CCommandLog::MakeCommand(entries[index]);
                command != nullptr && command->GetType() == TOKEN_lobby_startgame)
                return index + 1;
    return 0;
}

// This machine's player plays the country, as the program's player does
// once a game is launched; false for letters of no country.
bool GiveCountryToPlayer(CCurrentGameState& state, const std::string& letters, const std::string& name,
                         const CSession& session)
{
    const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(letters);
    if (!tag.IsValid() || tag.GetIndex() <= 0)
        return false;
    state.AddHumanPlayer(CHumanPlayer(name.empty() ? "player" : name, session.GetMachineId(), false));
    CHumanPlayer& player = state.FindHumanPlayer(session.GetMachineId());
    player.SetPrimaryLocal(true);
    player.SetCountry(tag);
    state.SetController(tag.GetIndex(), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    state.SetLocalTag(tag);
    state.SetPlayersChanged(true);
    return true;
}

// A game of several machines starts paused in its lobby, where the saved
// commands run; once it is let go, the computer's first step of the game and
// its pass run in the pause, and what they decided runs before the first
// hour's tick.
void StartAsSeveralMachines(CCurrentGameState& state, CSession& session)
{
    session.Update();
    state.RunStartOfPlayAIStep();
    state.RunAIPass();
    session.Update();
}

int Simulate(const SSimOptions& options, CSystem& system)
{
    const std::unique_ptr<CClock> clock = system.CreateClock();
    clock->Start();
    CGameData data;
    try
    {
        data.Load(*clock, nullptr, system);
    }
    catch (const CException& exception)
    {
        const int code = Fail("the data folder failed to load: " + exception.GetDescription());
        return options.m_Net.m_Role != SNetSimOptions::ERole::NONE ? NET_EXIT_ARGUMENTS : code;
    }
    CVersion version(GAME_VERSION_TEXT);
    CreateDataChecksum(version, *clock, nullptr);
    const double loaded = clock->GetTime();
    if (options.m_Net.m_Role != SNetSimOptions::ERole::NONE)
    {
        std::printf("checksum: %s %d\n", version.GetVersionText().c_str(), version.GetData());
        SNetSimRun run{options.m_Days, options.m_NoAI, options.m_Binary, options.m_Load, options.m_Save,
                       options.m_HashFile};
        return RunNetworkGame(options.m_Net, run, version, *clock);
    }

    // The session lives while the game is taken up, as the program's does:
    // what the take-up posts goes out on it. The clock finds the session,
    // which keeps time on this machine, through the session door.
    CSession session(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                     CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0,
                     CVersion());
    CHeldSession held(&session);
    std::vector<CCommandLog::SEntry> replayed;
    if (std::string errors; !options.m_Replay.empty() && !CCommandLog::Read(options.m_Replay, replayed, errors))
        return Fail("the command log cannot be replayed:\n" + errors, EXIT_ARGUMENTS_OR_DATA);
    CCurrentGameState& state = CCurrentGameState::Get();
    const std::size_t launchEnd = options.m_Staged.empty() ? 0 : FindLaunchEnd(replayed);
    // A game of several machines reads its save as one: no machine's own
    // automation or computer records.
    state.SetMultiplayer(!options.m_Players.empty());
    if (!options.m_Staged.empty())
    {
        if (launchEnd == 0)
            return Fail("the command log " + options.m_Replay + " holds no launch of a new game",
                        EXIT_ARGUMENTS_OR_DATA);
        if (const std::string error = ChooseStagedStart(options.m_Staged); !error.empty())
            return Fail(error, EXIT_ARGUMENTS_OR_DATA);
    }
    else if (options.m_Load.empty())
        StartNewGame(nullptr);
    else
    {
        std::vector<std::uint8_t> bytes;
        if (!ReadHostFile(options.m_Load, bytes))
            return Fail("cannot read " + options.m_Load, EXIT_ARGUMENTS_OR_DATA);
        std::string error;
        if (!state.LoadSavedGameBytes(bytes, options.m_Load, error))
            return Fail("the saved game " + options.m_Load + " failed to load: " + error, EXIT_ARGUMENTS_OR_DATA);
    }
    // The player takes the country before the game is taken up, as the
    // program's setup gives it before play. A loaded game is the saved
    // player's unless another country is asked for.
    const std::string country = !options.m_Net.m_Country.empty() || !state.GetSavedPlayer().IsValid()
                                    ? options.m_Net.m_Country
                                    : state.GetSavedPlayer().ToString();
    if (options.m_Players.empty() && !country.empty() &&
        !GiveCountryToPlayer(state, country, options.m_Net.m_Name, session))
        return Fail("no country " + country, EXIT_ARGUMENTS_OR_DATA);
    // A new game's launch (the victory choices, the seed, the start) runs
    // before the game is set up at the setup's date, as in the program.
    if (launchEnd > 0)
    {
        std::map<std::string, int> launchCounts;
        const std::vector<CCommandLog::SEntry> launchEntries(replayed.begin(),
                                                             replayed.begin() + static_cast<std::ptrdiff_t>(launchEnd));
        const SRunResult launch = ReplayCommandLog(state, session, launchEntries, 0, nullptr, {}, launchCounts);
        if (!launch.m_SaveError.empty())
            return Fail(launch.m_SaveError);
        SetUpNewGame(nullptr);
    }
    if (const std::string refused = SeatSimPlayers(options.m_Players, session); !refused.empty())
        return Fail(refused, EXIT_ARGUMENTS_OR_DATA);
    // New or loaded, the game is taken up the same way: areas, groups and the
    // running flag are built from the state alone.
    state.EnterGame();
    const double started = clock->GetTime();
    const std::string startDate = state.GetDate().ToString();
    // The game as it starts, so that a saved game's can be held against the
    // game that wrote it.
    const std::uint64_t startHash = state.GetStateHash();

    std::FILE* hashes = nullptr;
    if (!options.m_HashFile.empty() && (hashes = std::fopen(options.m_HashFile.c_str(), "w")) == nullptr)
        return Fail("cannot write " + options.m_HashFile);
    std::map<std::string, int> commandCounts;
    CSimCommandTally executed;
    CSimWarRecord record(options.GetRunHours());
    CSimForceRecord forces;
    session.SetExecutedObserver([&executed, &record, &forces, &state](const CCommand& command) {
        executed.Count(command);
        forces.NoteCommand(command);
        if (IsAcceptedPeace(command))
            record.NotePeace(state);
    });
    session.SetRefusedObserver(
        [&commandCounts](const CCommand& command) { ++commandCounts[RefusalKind(command)]; });
    CCommandLog commandLog;
    if (!options.m_CommandLog.empty() && !commandLog.Open(options.m_CommandLog))
        return Fail("cannot write " + options.m_CommandLog);
    commandLog.Listen(session);
    state.PostSavedCommands();
    if (!options.m_NoAI)
        state.StartAI();
    if (!options.m_Players.empty())
        StartAsSeveralMachines(state, session);
    // A replay keeps the speed the game and its logged commands give.
    if (options.m_Replay.empty())
        state.SetSpeed(CGameState::FASTEST_SPEED);
    record.Start(state);
    CSimEconomyRecord economy(options.GetRunHours());
    economy.Start(state);
    forces.Start(state);
    CGamePhaseTimes::SetEnabled(options.m_ProfilePhases);
    SetSupplyChoiceChecks(options.m_CheckSupplyChoices);
    CPathFind::SetCheckingEarlyAnswers(options.m_CheckPathAnswers);
    CPreparedSearch::SetChecking(options.m_CheckPreparedPaths);
    CMovePathPreparer::SetEnabled(!options.m_NoPreparedPaths);
    SetGroupKeepChecks(options.m_CheckSupplyChoices);
    CUnitHourIntents::SetEnabled(!options.m_NoUnitIntents);
    CUnitHourIntents::ResetCounts();
    const SRunResult run = options.m_Replay.empty()
                               ? RunHours(state, session, options, hashes, *clock, record, economy, forces, commandLog)
                               : ReplayCommandLog(state, session, replayed, launchEnd, hashes, options.m_StageSaves,
                                                  commandCounts);
    const double ran = clock->GetTime();
    executed.AddTo(commandCounts);
    // Written while the session lives: the save keeps the commands still
    // waiting to run.
    const std::vector<std::uint8_t> saved =
        options.m_Save.empty() || run.m_Stalled ? std::vector<std::uint8_t>() : state.WriteSavedGame(options.m_Binary);
    held.SetSession(nullptr);
    const bool hashesWritten = hashes == nullptr || std::fclose(hashes) == 0;
    if (run.m_Stalled)
        return Fail("the game clock stopped at " + state.GetDate().ToString());
    if (!run.m_SaveError.empty())
        return Fail(run.m_SaveError);
    if (!hashesWritten)
        return Fail("cannot write " + options.m_HashFile);
    if (!options.m_Save.empty() && !WriteHostFile(options.m_Save, saved))
        return Fail("cannot write " + options.m_Save);
    if (!options.m_CommandCountFile.empty() && !WriteCommandCounts(options.m_CommandCountFile, commandCounts))
        return Fail("cannot write " + options.m_CommandCountFile);

    const double seconds = ran - started;
    std::printf("checksum: %s %d\n", version.GetVersionText().c_str(), version.GetData());
    std::printf("start date: %s\n", startDate.c_str());
    std::printf("start hash: %016" PRIx64 "\n", startHash);
    std::printf("end date: %s\n", state.GetDate().ToString().c_str());
    std::printf("hours run: %d\n", run.m_Hours);
    std::printf("load seconds: %.3f\n", loaded);
    std::printf("start seconds: %.3f\n", started - loaded);
    std::printf("run seconds: %.3f\n", seconds);
    std::printf("days per second: %.2f\n", seconds > 0.0 ? run.m_Hours / 24.0 / seconds : 0.0);
    std::printf("hour milliseconds median: %.3f\n", 1000.0 * Percentile(run.m_HourSeconds, 50.0));
    std::printf("hour milliseconds p99: %.3f\n", 1000.0 * Percentile(run.m_HourSeconds, 99.0));
    std::printf("script call instructions peak: %d\n", static_cast<int>(GetScriptCallPeak()));
    if (hashes != nullptr && run.m_Hours > 0)
        std::printf("hash milliseconds per hour: %.3f\n", 1000.0 * run.m_HashSeconds / run.m_Hours);
    for (const auto& [stage, hash] : run.m_StageHashes)
        std::printf("stage %d hash: %016" PRIx64 "\n", stage, hash);
    if (!options.m_NoAI)
        PrintAIPassFigures(run);
    if (options.m_ProfilePhases)
    {
        PrintPhaseTimes(seconds, run.m_Hours);
        PrintSlowestHours(run);
        PrintUnitStepFigures(run.m_Hours);
    }
    if (options.m_CheckSupplyChoices)
    {
        std::printf("supply choices that differed: %d\n", GetSupplyChoiceFaults());
        std::printf("group keeps that differed: %d\n", GetGroupKeepFaults());
    }
    if (options.m_CheckPathAnswers)
        std::printf("path searches ruled out: %llu, of which found a path: %llu\n",
                    static_cast<unsigned long long>(CPathFind::GetCheckedEarlyAnswers()),
                    static_cast<unsigned long long>(CPathFind::GetWrongEarlyAnswers()));
    if (options.m_CheckPreparedPaths)
        std::printf("prepared command paths checked: %llu, of which differed: %llu\n",
                    static_cast<unsigned long long>(CPreparedSearch::GetCounts().m_Checked),
                    static_cast<unsigned long long>(CPreparedSearch::GetCounts().m_Differed));
    PrintCommandCounts(commandCounts);
    record.Print(stdout);
    economy.Print(state, stdout);
    forces.Print(state, stdout);
    std::fputs(DescribeReachedWaitingSteps().c_str(), stdout);
    return options.m_TimeSaves ? TimeSaves(state, *clock) : 0;
}
} // namespace

namespace
{
// A headless run draws no map: a battle's status marker has nowhere to
// show, which is the answer, not a step waiting for its owner.
class CHeadlessCombatServices : public CCombatServices
{
public:
    void UpdateStatusMarker(CCombat&) const override {}
};
} // namespace

int main(int argc, char** argv)
{
    RestartWithHugePageHeap(argv);
    SSimOptions options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error))
    {
        std::fprintf(stderr, "korvane-sim: %s\n%s", error.c_str(), USAGE);
        return EXIT_ARGUMENTS_OR_DATA;
    }
    if (options.m_PrintCpus)
    {
        std::printf("%d\n", GetUsableCpuCount());
        return 0;
    }
    SStartupOptions startup;
    startup.m_Mount.m_BaseFolder = options.m_Data;
    startup.m_Mount.m_HasUserFolder = !options.m_UserFolder.empty();
    startup.m_Mount.m_UserFolder = options.m_UserFolder;
    startup.m_Threads = options.m_Threads;
    const SStartupResult started = StartUpProgram(startup, std::make_unique<CLinuxSystem>());
    if (started.m_Outcome != EStartupOutcome::READY)
        return Fail(started.m_Message);
    int exitCode = EXIT_FAILED;
    static const CHeadlessCombatServices headlessBattles;
    SetCombatServices(&headlessBattles);
    try
    {
        exitCode = Simulate(options, *CSystem::GetInstance());
    }
    catch (const CException& exception)
    {
        exitCode = Fail(exception.GetDescription());
    }
    catch (const std::exception& exception)
    {
        exitCode = Fail(exception.what());
    }
    ShutDownProgram();
    return exitCode;
}
