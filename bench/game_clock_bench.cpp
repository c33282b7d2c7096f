// The hourly tick on the large generated world: game days of ticks with one
// worker thread and with the machine's cores, printing the median and 99th
// percentile hour, the days per second and the speed-up; idle, and with one
// unit in ten given a move 5 to 20 steps away each game day (its days per
// second beside the idle figure), and the cost of an hour of idle orders.
// Every game is a new game of the world from its history, with the world's
// defines: the capitals, the wars of the start date and every country's
// order of battle in place. The air case: two coalitions at war, a
// bomber group at an air base of every country, each hour timed with the
// groups idle and with every one on a strike mission over enemy provinces,
// beside the cost of the units' serial step and the heap allocations of the
// missions' hour. The AI case: every country run by the computer, each hour
// followed by the AI pass (median and 99th percentile of the pass, the flush
// of its outboxes, heap allocations in the pass, the ministers' script time
// per hour and its share of the pass, and the first hour of each day, when
// the sliders are balanced, beside the others) at one thread and at eight,
// and days per second with the AI beside the idle figure without it. The
// same in the world at war, a new game from the world's history with its
// start wars running and the order of battle in place: the pass at the
// wartime hours (every third hour, when the agents of countries at war run
// their front operations; aim: 99th percentile within 8 ms at eight
// threads; median within 3 ms) apart from the other hours, the worst hours
// (the slowest wartime pass and weekly theatre plan), its flush on the main
// thread (aim: within 1 ms), the commands posted per hour, and the days per
// second beside those of the same game without the AI (aim: 70 % of them or
// more). The technology minister's monthly weights of the
// country with the most units, and the making of a script state with the
// whole API and the sample scripts.

#include <benchmark/benchmark.h>

#include "ai/ai_minister_support.h"
#include "ai/ai_tech_minister.h"
#include "ai/ai_unit_schedule.h"
#include "ai/orv_ai.h"
#include "ai/script_api.h"
#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/history_database.h"
#include "gamestate/new_game.h"
#include "loaded_world.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "net/session.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "platform/usable_cpus.h"
#include "rules/defines.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Heap allocations counted for the missions' hour. The replacements pair
// malloc with free, which g++ cannot see through.
std::atomic<long long> g_Allocations{0};

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace
{
constexpr int BENCH_DAYS = 20;
constexpr std::int32_t WAR_GAME_SEED = 77;

// The game in play, if any, reset before it goes, as the program's shutdown
// does: the countries outlive it, and must let go of what it held (the trade
// routes the ministers open among others).
void DiscardGame()
{
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->Reset();
    CCurrentGameState::SetInstance(nullptr);
}

// The game's units leave their provinces before the map goes.
void ReleaseGame()
{
    DiscardGame();
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        country->GetUnits().Clear();
    CHistoryDataBase::SetInstance(nullptr);
}

// The identities of this machine, so that the commands find their units;
// and the script API in every script state, as the program registers it at
// its start, so that the ministers' scripts can run.
void PrepareIdentities()
{
    CIdRegistry::GetInstance().SetMachineId(0, 1);
    SetLuaStateInitialiser(RegisterScriptApi);
}

// A new game of the world from its history, as the game setup starts one,
// and taken up for play. The shared generator starts from the same seed and
// count each time, so that every run plays the same game. The world's
// defines are read for it.
void StartHistoryGame()
{
    DiscardGame();
    CDefines::LoadFromLua(CDefines::GetInstance());
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetUpAtStart("");
    SetRandomSeed(WAR_GAME_SEED);
    SetRandomCount(0);
    StartNewGame(nullptr);
    state.EnterGame();
    state.RefreshChecksums();
}

// The game of the world's history with every country held by a remote
// human, so that the hour runs without the computer players.
void StartGame()
{
    StartHistoryGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    for (int index = 1; index < state.GetCountryCount(); ++index)
        state.SetController(index, CGameState::CONTROLLER_REMOTE_HUMAN);
    const std::vector<CCountry*>& countries = state.GetCountries();
    state.SetLocalTag(countries.size() > 1 ? countries[1]->GetTag() : CCountryTag());
    state.RefreshChecksums();
    state.UpdateIntel();
}

// The land province a walk of the steps ends in, each step to a land
// neighbour drawn from the generator.
CProvince* WalkFrom(CProvince& start, int steps, std::mt19937& draw)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    CProvince* at = &start;
    for (int step = 0; step < steps; ++step)
    {
        std::vector<CProvince*> neighbours;
        for (const SAdjacency& adjacency : at->GetTemplate()->GetAdjacencies())
        {
            CProvince* next = state.GetProvince(adjacency.m_Neighbour);
            if (next != nullptr && next->GetTemplate() != nullptr && next->GetTemplate()->IsLand())
                neighbours.push_back(next);
        }
        if (neighbours.empty())
            break;
        at = neighbours[draw() % neighbours.size()];
    }
    return at;
}

// One unit in ten, taken in turn, is moved as the host would move it.
void MoveTenthOfUnits(int day, std::mt19937& draw)
{
    int index = 0;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            if (index++ % 10 != day % 10 || unit->GetLocation() == nullptr)
                continue;
            CProvince* target = WalkFrom(*unit->GetLocation(), 5 + static_cast<int>(draw() % 16), draw);
            CMoveCommand move(*unit, target->GetProvinceID(), true, false, false);
            move.SetSender(CCommand::HOST_MACHINE_ID);
            if (move.IsValid())
                move.Execute();
        }
}

// Every unit's idle order for one hour, in seconds.
double TimeIdleOrders()
{
    std::vector<CUnit*> units;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            units.push_back(unit.get());
    const auto start = std::chrono::steady_clock::now();
    for (CUnit* unit : units)
        CNullOrder(unit).Execute();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// The idle figure of each thread count, for the moving runs beside it.
std::map<int, double> s_IdleDaysPerSecond;
double s_SingleThreadDaysPerSecond = 0.0;

void BM_HourlyTick(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("game_clock_bench", ReleaseGame, PrepareIdentities);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int threads = static_cast<int>(bench.range(0));
    const bool moving = bench.range(1) != 0;
    CGameState::SetThreadSetting(threads);
    std::vector<double> hours;
    double seconds = 0.0;
    double idleOrders = 0.0;
    for (auto _ : bench)
    {
        bench.PauseTiming();
        StartGame();
        idleOrders = TimeIdleOrders();
        bench.ResumeTiming();
        CCurrentGameState& state = CCurrentGameState::Get();
        std::mt19937 draw(7);
        for (int hour = 0; hour < BENCH_DAYS * COrvDate::HOURS_PER_DAY; ++hour)
        {
            const auto start = std::chrono::steady_clock::now();
            if (moving && hour % COrvDate::HOURS_PER_DAY == 0)
                MoveTenthOfUnits(hour / COrvDate::HOURS_PER_DAY, draw);
            state.HourlyTick(state.GetChecksums());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            hours.push_back(took.count());
            seconds += took.count();
        }
    }
    CGameState::SetThreadSetting(0);
    std::sort(hours.begin(), hours.end());
    const double daysPerSecond = seconds > 0.0 ? static_cast<double>(hours.size()) / 24.0 / seconds : 0.0;
    if (threads == 1 && !moving)
        s_SingleThreadDaysPerSecond = daysPerSecond;
    if (!moving)
        s_IdleDaysPerSecond[threads] = daysPerSecond;
    bench.counters["threads"] = threads;
    bench.counters["moving"] = moving ? 1 : 0;
    bench.counters["idle_orders_hour_ms"] = idleOrders * 1000.0;
    if (moving && s_IdleDaysPerSecond.count(threads) > 0)
        bench.counters["idle_days_per_second"] = s_IdleDaysPerSecond[threads];
    bench.counters["median_hour_ms"] = hours.empty() ? 0.0 : hours[hours.size() / 2] * 1000.0;
    bench.counters["p99_hour_ms"] = hours.empty() ? 0.0 : hours[hours.size() * 99 / 100] * 1000.0;
    bench.counters["days_per_second"] = daysPerSecond;
    if (s_SingleThreadDaysPerSecond > 0.0)
        bench.counters["speed_up"] = daysPerSecond / s_SingleThreadDaysPerSecond;
    bench.counters["provinces"] = static_cast<double>(CCurrentGameState::Get().GetProvinces().size());
    bench.counters["countries"] = CCurrentGameState::Get().GetCountryCount();
    bench.counters["error_lines"] = world.m_ErrorLines;
}
int s_MissionsGiven = 0;

constexpr int AIR_MISSIONS[] = {TOKEN_strategic_bomb, TOKEN_logistical_strike, TOKEN_runway_cratering,
                                TOKEN_installation_strike, TOKEN_port_strike,   TOKEN_interdiction,
                                TOKEN_ground_attack,       TOKEN_naval_strike,  TOKEN_air_convoy_raid,
                                TOKEN_air_intercept,       TOKEN_air_superiority};

// The odd countries against the even ones, and a bomber group at the air base
// of the province of each country's first unit; with missions, every group flies one of the
// nine strikes, an intercept or a patrol against the enemy provinces (the sea for the naval ones, province 0
// aside) in its range.
std::vector<CUnit*> StartAirWar(bool missions)
{
    StartGame();
    CCurrentGameState& state = CCurrentGameState::Get();
    // Every province goes back to its owner: the coalitions' fronts are
    // their borders.
    for (CProvince* province : state.GetProvinces())
        if (province != nullptr && province->GetOwner().IsValid())
            province->ChangeController(province->GetOwner());
    std::vector<CCountry*> fighting;
    for (CCountry* country : state.GetCountries())
        if (country != nullptr && country->GetUnits().GetCount() > 0)
            fighting.push_back(country);
    auto* war = new CWar;
    state.AddActiveWar(war);
    for (std::size_t i = 0; i < fighting.size(); ++i)
    {
        if (i % 2 == 0)
            war->AddAttacker(false, false, fighting[i]->GetTag());
        else
            war->AddDefender(false, false, fighting[i]->GetTag());
    }
    for (CCountry* country : fighting)
        country->UpdateWarStatus(false, false);
    const CSubUnitDefinition* bomber = CSubUnitDataBase::GetInstance().FindByName("tactical_bomber");
    std::vector<CUnit*> groups;
    if (bomber == nullptr)
        return groups;
    for (CCountry* country : fighting)
    {
        CProvince* home = country->GetUnits().GetUnits().front()->GetLocation();
        if (home == nullptr)
            continue;
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_AIR);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country->GetTag());
        for (int i = 0; i < 2; ++i)
        {
            std::unique_ptr<CSubUnit> wing = CSubUnit::Create(TOKEN_wing);
            wing->SetDefinition(*bomber);
            wing->SetStrength(wing->GetMaxStrength(false, false));
            wing->SetOrganisation(bomber->GetStatistic(STAT_DEFAULT_ORGANISATION));
            unit->AddSubUnit(std::move(wing));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(home);
        unit->SetBase(&home->GetAirBase());
        groups.push_back(&country->GetUnits().Add(std::move(unit)));
    }
    if (!missions)
        return groups;
    COrvDate end = state.GetDate();
    end.AddDays(BENCH_DAYS + 1);
    const CMap& map = *CMap::GetInstance();
    std::size_t next = 0;
    for (CUnit* unit : groups)
    {
        const int mission = AIR_MISSIONS[next++ % std::size(AIR_MISSIONS)];
        const bool naval = mission == TOKEN_naval_strike || mission == TOKEN_air_convoy_raid;
        const CCountry& owner = *unit->GetOwner().GetCountry();
        const int home = unit->GetLocation()->GetProvinceID();
        const std::int64_t range = unit->GetStatistics().GetStatistic(STAT_RANGE).GetRaw();
        std::vector<std::int32_t> objectives;
        for (const CProvince* province : state.GetProvinces())
        {
            if (province == nullptr || province->GetTemplate() == nullptr ||
                std::int64_t{map.GetDistance(home, province->GetProvinceID())} * 1000 > range)
                continue;
            const bool land = province->GetTemplate()->IsLand();
            if (province->GetProvinceID() > 0 &&
                (naval ? !land : land && owner.IsAtWarWith(province->GetController(), province)))
                objectives.push_back(province->GetProvinceID());
        }
        if (objectives.empty())
            continue;
        CSetOrderCommand command(CID(), *unit, mission, objectives.front(), DEFAULT_DATE, DEFAULT_DATE);
        command.SetObjectives(objectives);
        command.SetOrderDates(DEFAULT_DATE, end);
        command.SetStance(COrder::STANCE_AGGRESSIVE);
        command.SetSender(CCommand::HOST_MACHINE_ID);
        if (command.IsValid())
            command.Execute();
        if (unit->GetOrder().IsAirOrder())
            ++s_MissionsGiven;
    }
    return groups;
}

// The air units the countries hold now (units leave the game as it runs).
std::vector<CUnit*> CurrentAirUnits()
{
    std::vector<CUnit*> air;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (unit->IsAir())
                air.push_back(unit.get());
    return air;
}

// One pass of every unit's serial hourly step, in seconds.
double TimeUnitStep()
{
    std::vector<CUnit*> units;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            units.push_back(unit.get());
    const auto start = std::chrono::steady_clock::now();
    for (CUnit* unit : units)
        unit->HourlyUpdate();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

double s_IdleAirHourMs = 0.0;
double s_IdleUnitStepMs = 0.0;

void BM_AirMissionsTick(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("game_clock_bench", ReleaseGame, PrepareIdentities);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    const bool missions = bench.range(0) != 0;
    CGameState::SetThreadSetting(1);
    std::vector<double> hours;
    std::vector<double> steps;
    std::size_t groups = 0;
    int flying = 0;
    int flyingFirstHour = 0;
    double allocationsPerUnitHour = 0.0;
    for (auto _ : bench)
    {
        bench.PauseTiming();
        s_MissionsGiven = 0;
        groups = StartAirWar(missions).size();
        bench.ResumeTiming();
        CCurrentGameState& state = CCurrentGameState::Get();
        for (int hour = 0; hour < BENCH_DAYS * COrvDate::HOURS_PER_DAY; ++hour)
        {
            const auto start = std::chrono::steady_clock::now();
            state.HourlyTick(state.GetChecksums());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            hours.push_back(took.count());
            if (hour == 0)
                for (const CUnit* unit : CurrentAirUnits())
                    if (unit->GetOrder().IsAirOrder())
                        ++flyingFirstHour;
        }
        bench.PauseTiming();
        // The missions' own hour once they run: every group's order alone.
        long long allocations = 0;
        int hoursCounted = 0;
        const std::vector<CUnit*> air = CurrentAirUnits();
        for (int hour = 0; hour < 24; ++hour)
        {
            for (CUnit* unit : air)
                if (unit->GetOrder().IsAirOrder())
                {
                    const long long before = g_Allocations.load(std::memory_order_relaxed);
                    const_cast<COrder&>(unit->GetOrder()).Execute();
                    allocations += g_Allocations.load(std::memory_order_relaxed) - before;
                    ++hoursCounted;
                }
            steps.push_back(TimeUnitStep());
        }
        allocationsPerUnitHour = hoursCounted > 0 ? static_cast<double>(allocations) / hoursCounted : 0.0;
        for (const CUnit* unit : CurrentAirUnits())
            if (unit->GetOrder().IsAirOrder())
                ++flying;
        bench.ResumeTiming();
    }
    CGameState::SetThreadSetting(0);
    std::sort(hours.begin(), hours.end());
    std::sort(steps.begin(), steps.end());
    const double hourMs = hours.empty() ? 0.0 : hours[hours.size() / 2] * 1000.0;
    const double stepMs = steps.empty() ? 0.0 : steps[steps.size() / 2] * 1000.0;
    if (!missions)
    {
        s_IdleAirHourMs = hourMs;
        s_IdleUnitStepMs = stepMs;
    }
    bench.counters["missions"] = missions ? 1 : 0;
    bench.counters["air_groups"] = static_cast<double>(groups);
    bench.counters["air_groups_at_end"] = static_cast<double>(CurrentAirUnits().size());
    bench.counters["missions_given"] = s_MissionsGiven;
    bench.counters["on_missions_after_an_hour"] = flyingFirstHour;
    bench.counters["on_missions_at_end"] = flying;
    bench.counters["median_hour_ms"] = hourMs;
    bench.counters["p99_hour_ms"] = hours.empty() ? 0.0 : hours[hours.size() * 99 / 100] * 1000.0;
    bench.counters["unit_step_ms"] = stepMs;
    if (missions && s_IdleAirHourMs > 0.0)
        bench.counters["hour_vs_idle"] = hourMs / s_IdleAirHourMs;
    if (missions && s_IdleUnitStepMs > 0.0)
        bench.counters["unit_step_vs_idle"] = stepMs / s_IdleUnitStepMs;
    bench.counters["mission_allocations_per_unit_hour"] = allocationsPerUnitHour;
}
// One hour of the AI's game: the whole hour, the pass and its flush, the
// pass's heap allocations (with its flush and the posts of what it decided),
// the commands it posted and the tick hour its agents worked at.
struct SAIHour
{
    double m_Hour = 0.0;
    double m_Pass = 0.0;
    double m_Flush = 0.0;
    long long m_Allocations = 0;
    std::uint64_t m_Posted = 0;
    int m_TickHour = 0;
    // The hour of the weekly theatre plans.
    bool m_WeeklyPlan = false;
};

struct SAIRun
{
    std::vector<SAIHour> m_Hours;
    std::uint64_t m_ScriptNanoseconds = 0;
};

// Every country the computer's, with its AI object, in the game the start
// function makes; the hours as above, each followed by the AI pass as the
// frame loop runs it. Without the AI the same hours run with no AI object
// and no pass, for the days per second beside it.
SAIRun RunAIGame(benchmark::State& bench, void (*startGame)(), bool withAI = true)
{
    // The commands the AI posts are read back from their bytes before they
    // run: without the prototypes every one would be dropped.
    RegisterCommandPrototypes();
    const int threads = static_cast<int>(bench.range(0));
    CGameState::SetThreadSetting(threads);
    CSession session(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_LOCAL,
                     CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    COrvIdler view;
    view.SetSession(&session);
    COrvIdler::SetCurrent(&view);
    SAIRun run;
    for (auto _ : bench)
    {
        bench.PauseTiming();
        startGame();
        CCurrentGameState& state = CCurrentGameState::Get();
        for (int index = 1; index < state.GetCountryCount(); ++index)
            state.SetController(index, CGameState::CONTROLLER_AI);
        state.SetLocalTag(CCountryTag());
        if (withAI)
            state.StartAI();
        // The first hour makes the scripts' states; it is not timed.
        state.HourlyTick(state.GetChecksums());
        if (withAI)
            state.RunAIPass();
        bench.ResumeTiming();
        ResetMinisterScriptNanoseconds();
        ResetScriptCallPeak();
        for (int hour = 0; hour < BENCH_DAYS * COrvDate::HOURS_PER_DAY; ++hour)
        {
            SAIHour record;
            const auto start = std::chrono::steady_clock::now();
            state.HourlyTick(state.GetChecksums());
            record.m_TickHour = COrvAI::GetTickHour(state.GetDate());
            record.m_WeeklyPlan = CAIUnitSchedule(state.GetDate().GetHours(), 0).IsWeeklyTheatreHour();
            const long long allocationsBefore = g_Allocations.load();
            const std::uint64_t postedBefore = session.GetPostedCommandCount();
            CGameState::SAIPassTimes times;
            if (withAI)
                state.RunAIPass(&times);
            record.m_Allocations = g_Allocations.load() - allocationsBefore;
            record.m_Posted = session.GetPostedCommandCount() - postedBefore;
            session.Update();
            const std::chrono::duration<double> hourTook = std::chrono::steady_clock::now() - start;
            record.m_Hour = hourTook.count();
            record.m_Pass = times.m_Ticks;
            record.m_Flush = times.m_Flush;
            run.m_Hours.push_back(record);
        }
        run.m_ScriptNanoseconds += GetMinisterScriptNanoseconds();
    }
    COrvIdler::SetCurrent(nullptr);
    CGameState::SetThreadSetting(0);
    return run;
}

// The percentile of the hours' figure, in milliseconds; 0 without hours.
template <class FFigure, class FChosen>
double PercentileMs(const std::vector<SAIHour>& hours, int percent, FFigure figure, FChosen chosen)
{
    std::vector<double> values;
    for (const SAIHour& hour : hours)
        if (chosen(hour))
            values.push_back(figure(hour));
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() * static_cast<std::size_t>(percent) / 100, values.size() - 1)] * 1000.0;
}

template <class FChosen>
double MeanPosted(const std::vector<SAIHour>& hours, FChosen chosen)
{
    double posted = 0.0;
    int count = 0;
    for (const SAIHour& hour : hours)
        if (chosen(hour))
        {
            posted += static_cast<double>(hour.m_Posted);
            ++count;
        }
    return count > 0 ? posted / count : 0.0;
}

double GetPass(const SAIHour& hour)
{
    return hour.m_Pass;
}

double GetFlush(const SAIHour& hour)
{
    return hour.m_Flush;
}

double GetPassAndFlush(const SAIHour& hour)
{
    return hour.m_Pass + hour.m_Flush;
}

double GetWholeHour(const SAIHour& hour)
{
    return hour.m_Hour;
}

bool IsAnyHour(const SAIHour&)
{
    return true;
}

bool IsDayStart(const SAIHour& hour)
{
    return hour.m_TickHour == 0;
}

bool IsNotDayStart(const SAIHour& hour)
{
    return hour.m_TickHour != 0;
}

// The agents of a country at war run their front operations every third
// hour of the tick's day.
bool IsWartimeHour(const SAIHour& hour)
{
    return hour.m_TickHour % 3 == 0;
}

bool IsOtherHour(const SAIHour& hour)
{
    return !IsWartimeHour(hour);
}

bool IsWeeklyPlanHour(const SAIHour& hour)
{
    return hour.m_WeeklyPlan;
}

bool IsWartimeHourAfterDayStart(const SAIHour& hour)
{
    return IsWartimeHour(hour) && !IsDayStart(hour);
}

// What both AI benchmarks print: the pass over all hours, its flush, the
// ministers' scripts, the allocations and the commands posted, the days per
// second beside the idle figure.
void CountAIRun(benchmark::State& bench, const SAIRun& run)
{
    const int threads = static_cast<int>(bench.range(0));
    const std::vector<SAIHour>& hours = run.m_Hours;
    double seconds = 0.0;
    double passSeconds = 0.0;
    long long allocations = 0;
    for (const SAIHour& hour : hours)
    {
        seconds += hour.m_Hour;
        passSeconds += hour.m_Pass;
        allocations += hour.m_Allocations;
    }
    const double hoursRun = static_cast<double>(hours.size());
    bench.counters["threads"] = threads;
    bench.counters["ai_objects"] = static_cast<double>(CCurrentGameState::Get().GetAIs().size());
    bench.counters["ai_pass_median_ms"] = PercentileMs(hours, 50, GetPass, IsAnyHour);
    bench.counters["ai_pass_p99_ms"] = PercentileMs(hours, 99, GetPass, IsAnyHour);
    bench.counters["ai_flush_median_ms"] = PercentileMs(hours, 50, GetFlush, IsAnyHour);
    bench.counters["ai_flush_p99_ms"] = PercentileMs(hours, 99, GetFlush, IsAnyHour);
    bench.counters["ai_posted_per_hour"] = MeanPosted(hours, IsAnyHour);
    // The ministers' scripts run on the workers: their summed time over the
    // pass's summed time on all workers is at most the thread count.
    bench.counters["ai_minister_script_ms_per_hour"] =
        hoursRun > 0 ? static_cast<double>(run.m_ScriptNanoseconds) / 1e6 / hoursRun : 0.0;
    bench.counters["ai_minister_script_share"] =
        passSeconds > 0.0 ? static_cast<double>(run.m_ScriptNanoseconds) / 1e9 / passSeconds / std::max(threads, 1)
                          : 0.0;
    // The most instructions one call from the game ran (the budget's tenth
    // is the sample scripts' aim).
    bench.counters["script_call_instructions_peak"] = static_cast<double>(GetScriptCallPeak());
    bench.counters["ai_pass_allocations_per_hour"] = hoursRun > 0 ? static_cast<double>(allocations) / hoursRun : 0.0;
    bench.counters["ai_pass_max_ms"] = PercentileMs(hours, 100, GetPass, IsAnyHour);
    bench.counters["ai_flush_max_ms"] = PercentileMs(hours, 100, GetFlush, IsAnyHour);
}

// The days per second of a run, and of the same game without the AI beside
// it with the share kept (aim: 70 % or more).
void CountDaysPerSecond(benchmark::State& bench, const SAIRun& run, const std::map<int, double>& withoutAI)
{
    const int threads = static_cast<int>(bench.range(0));
    double seconds = 0.0;
    for (const SAIHour& hour : run.m_Hours)
        seconds += hour.m_Hour;
    const double daysPerSecond = seconds > 0.0 ? static_cast<double>(run.m_Hours.size()) / 24.0 / seconds : 0.0;
    bench.counters["days_per_second"] = daysPerSecond;
    const auto found = withoutAI.find(threads);
    if (found == withoutAI.end())
        return;
    bench.counters["days_per_second_without_ai"] = found->second;
    bench.counters["days_per_second_share_of_without_ai"] = found->second > 0.0 ? daysPerSecond / found->second : 0.0;
}

// The game of the idle runs. The allocations counted are the
// pass's with its flush and the posts of what it decided.
void BM_AIPassTick(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("game_clock_bench", ReleaseGame, PrepareIdentities);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    const SAIRun run = RunAIGame(bench, StartGame);
    CountAIRun(bench, run);
    CountDaysPerSecond(bench, run, s_IdleDaysPerSecond);
    // The day's first hour balances every country's sliders.
    bench.counters["day_start_hour_median_ms"] = PercentileMs(run.m_Hours, 50, GetWholeHour, IsDayStart);
    bench.counters["other_hour_median_ms"] = PercentileMs(run.m_Hours, 50, GetWholeHour, IsNotDayStart);
}

// The world at war: the game of its history, the wars of its start date
// running, played by the computer players the run sets.
void StartWarGame()
{
    StartHistoryGame();
}

void CountWarWorld(benchmark::State& bench)
{
    int atWar = 0;
    int divisions = 0;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        if (country == nullptr)
            continue;
        atWar += country->IsAtWar() ? 1 : 0;
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            divisions += unit->IsLand() && unit->GetLevel() == LEVEL_DIVISION ? 1 : 0;
    }
    bench.counters["wars"] = CCurrentGameState::Get().GetActiveWars().GetSize();
    bench.counters["countries_at_war"] = atWar;
    bench.counters["divisions"] = divisions;
}

// The war game's days per second without the AI, by thread count, for the
// runs with it.
std::map<int, double> s_WarDaysPerSecondWithoutAI;

// The world at war: the wartime hours (every third hour of the tick's day,
// when the agents of the countries at war run their front operations; the
// day's start among them) apart from the others, and the wartime hours but
// the day's start, whose slider balancing is no part of the war; the worst
// hours (the slowest wartime pass and the slowest weekly theatre plan); and
// the days per second beside those of the same game without the AI (the
// second argument 0: that run alone).
void BM_AIPassTickAtWar(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("game_clock_bench", ReleaseGame, PrepareIdentities);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    const bool withAI = bench.range(1) != 0;
    const SAIRun run = RunAIGame(bench, StartWarGame, withAI);
    CountWarWorld(bench);
    bench.counters["threads"] = static_cast<double>(bench.range(0));
    if (!withAI)
    {
        CountDaysPerSecond(bench, run, {});
        s_WarDaysPerSecondWithoutAI[static_cast<int>(bench.range(0))] = bench.counters["days_per_second"];
        return;
    }
    CountAIRun(bench, run);
    CountDaysPerSecond(bench, run, s_WarDaysPerSecondWithoutAI);
    const std::vector<SAIHour>& hours = run.m_Hours;
    bench.counters["wartime_pass_max_ms"] = PercentileMs(hours, 100, GetPass, IsWartimeHour);
    bench.counters["wartime_pass_median_ms"] = PercentileMs(hours, 50, GetPass, IsWartimeHour);
    bench.counters["wartime_pass_p99_ms"] = PercentileMs(hours, 99, GetPass, IsWartimeHour);
    bench.counters["wartime_after_day_start_pass_p99_ms"] = PercentileMs(hours, 99, GetPass, IsWartimeHourAfterDayStart);
    bench.counters["other_pass_median_ms"] = PercentileMs(hours, 50, GetPass, IsOtherHour);
    bench.counters["other_pass_p99_ms"] = PercentileMs(hours, 99, GetPass, IsOtherHour);
    // Every theatre agent plans its theatre at once (the slowest of the run's).
    bench.counters["weekly_plan_pass_max_ms"] = PercentileMs(hours, 100, GetPass, IsWeeklyPlanHour);
    // The flush runs on the main thread after the pass, whatever the threads.
    bench.counters["wartime_flush_p99_ms"] = PercentileMs(hours, 99, GetFlush, IsWartimeHour);
    bench.counters["wartime_pass_and_flush_p99_ms"] = PercentileMs(hours, 99, GetPassAndFlush, IsWartimeHour);
    bench.counters["wartime_posted_per_hour"] = MeanPosted(hours, IsWartimeHour);
    bench.counters["other_posted_per_hour"] = MeanPosted(hours, IsOtherHour);
}

// The technology minister's monthly weights for the country with the most
// units (aim: under a millisecond).
void BM_TechMinisterWeights(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("game_clock_bench", ReleaseGame, PrepareIdentities);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    StartGame();
    CCountry* largest = nullptr;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && (largest == nullptr || country->GetUnits().GetCount() > largest->GetUnits().GetCount()))
            largest = country;
    if (largest == nullptr)
    {
        bench.SkipWithError("no country");
        return;
    }
    CAITechMinister minister(largest->GetTag(), nullptr);
    for (auto _ : bench)
    {
        minister.ComputeWeights();
        benchmark::DoNotOptimize(minister.GetTechModifers().GetSize());
    }
    bench.counters["units"] = static_cast<double>(largest->GetUnits().GetCount());
}

// A new thread's script state: the whole API registered and the start-up
// script with every sample module run (aim: under ten milliseconds).
void BM_ScriptStateWithWholeApi(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("game_clock_bench", ReleaseGame, PrepareIdentities);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    SetLuaStateInitialiser(RegisterScriptApi);
    for (auto _ : bench)
    {
        std::thread maker([] {
            benchmark::DoNotOptimize(GetLuaState());
            ReleaseLuaState();
        });
        maker.join();
    }
}
} // namespace

// Threads, then moves: each idle run before its moving one.
BENCHMARK(BM_HourlyTick)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({GetUsableCpuCount(), 0})
    ->Args({GetUsableCpuCount(), 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The AI's hour at one thread and at eight (after the idle runs, whose days
// per second it prints beside its own).
BENCHMARK(BM_AIPassTick)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_TechMinisterWeights)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptStateWithWholeApi)->Unit(benchmark::kMillisecond)->UseRealTime();

// The air groups idle, then every one on a strike mission.
BENCHMARK(BM_AirMissionsTick)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The AI's hour in the world at war, at one thread and at eight, each after
// the same game's hours without the AI.
BENCHMARK(BM_AIPassTickAtWar)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 1})
    ->Args({8, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
