// The weather and the provinces' days on the large generated world: 48 game
// hours with one worker thread and with every core, printing per hour the
// fronts' step (the high-pressure walks included) and the parallel province
// pass, and the daily province pass.

#include <benchmark/benchmark.h>

#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/weather_manager.h"
#include "platform/usable_cpus.h"
#include "started_world.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
using CClock = std::chrono::steady_clock;

double Milliseconds(CClock::time_point from)
{
    return std::chrono::duration<double, std::milli>(CClock::now() - from).count();
}

// The clock's province pass, with its grain: night, weather and type key of
// every province in play.
void RunProvincePass(const std::vector<CProvince*>& provinces, int hour, int month)
{
    const auto count = static_cast<unsigned>(provinces.size());
    // The call blocks until the last range is finished, so the caller's clock covers the whole
    // pass, and capturing the arguments by reference is sound.
    tbb::parallel_for(
        tbb::blocked_range<unsigned>(0, count, CGameState::GetPassGrain(count, 32)),
        [&](const tbb::blocked_range<unsigned>& range) {
            // Index 0 and null entries are skipped. A province without a template is still
            // updated; one with a template only when that template is in play.
            for (unsigned i = range.begin(); i != range.end(); ++i)
                if (CProvince* province = provinces[i]; i > 0 &&
                    province != nullptr && (province->GetTemplate() == nullptr || province->GetTemplate()->IsInPlay()))
                    province->UpdateWeatherHour(hour, month);
        },
        tbb::auto_partitioner());
}

void BM_WeatherHours(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("weather_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CGameState::SetThreadSetting(static_cast<int>(state.range(0)));
    CCurrentGameState& game = CCurrentGameState::Get();
    // A reference to the game's own list, so the loop reads it without copying.
    const std::vector<CProvince*>& provinces = game.GetProvinces();
    // Sums over the whole run, in milliseconds; they become averages only when the counters are
    // written.
    double fronts = 0.0;
    double pass = 0.0;
    double daily = 0.0;
    int hours = 0;
    int days = 0;
    for (auto _ : state)
    {
        for (int hour = 0; hour < 48; ++hour)
        {
            CClock::time_point start = CClock::now();
            // The fronts move on the calling thread and finish before the province pass starts, so
            // the two times never overlap.
            game.GetWeatherManager().MoveFronts();
            fronts += Milliseconds(start);
            start = CClock::now();
            // The hour wraps to 0 to 23, so hour 47 is passed as 23. The month is read from the
            // game's date, which this loop does not itself advance.
            RunProvincePass(provinces, hour % 24, game.GetDate().GetMonthOfYear());
            pass += Milliseconds(start);
            ++hours;
            // True at hours 23 and 47, which makes two daily passes an iteration, each after that
            // hour's province pass.
            if (hour % 24 == 23)
            {
                // The daily pass is serial whatever the thread setting, and skips only null
                // entries: index 0 and provinces out of play are visited too, unlike in the hourly
                // pass.
                start = CClock::now();
                for (CProvince* province : provinces)
                    if (province != nullptr)
                        province->DailyUpdate();
                daily += Milliseconds(start);
                ++days;
            }
        }
    }
    CGameState::SetThreadSetting(0);
    // Divided by game hours, not iterations: 96 ms of front steps over 48 hours show as 2.
    state.counters["fronts_ms_per_hour"] = fronts / hours;
    state.counters["province_pass_ms_per_hour"] = pass / hours;
    state.counters["daily_province_pass_ms"] = days > 0 ? daily / days : 0.0;
    // The number of fronts left at the end of the run, not an average over its hours.
    state.counters["fronts"] = static_cast<double>(game.GetWeatherManager().GetFronts().size());
    state.counters["error_lines"] = world.m_ErrorLines;
}
BENCHMARK(BM_WeatherHours)
    ->Arg(1)
    ->Arg(GetUsableCpuCount())
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
} // namespace
