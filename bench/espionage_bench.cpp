// The espionage pass on the large generated world: every country hunts
// foreign spies at home, and a few hundred presences abroad run every
// mission (counter-espionage, military intelligence, technology theft,
// party boosts, threat, covert points). Each day every country's pass runs
// one after another on one thread, as the daily update does; 60 days are
// timed. Prints the median and the worst day, the presences abroad, and the
// state hash and draw count at the end, which a faster pass must keep.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/spy_presence.h"
#include "maths/mersenne_twister.h"
#include "started_world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
double EspionageMilliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double EspionageMedian(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Home hunts everywhere; each country keeps spies on every mission in the
// next few existing countries. Answers the presences abroad.
int PlaceBenchSpies(const std::vector<CCountry*>& countries)
{
    constexpr std::size_t TARGETS_EACH = 4;
    int abroad = 0;
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        CCountry& country = *countries[i];
        CSpyPresence& home = *country.GetSpyPresence(country.GetTag().GetIndex());
        home.SetLevel(CFixedPoint(3));
        home.SetMissionPriority(1, SPYMISSION_COUNTER_ESPIONAGE);
        for (std::size_t step = 1; step <= TARGETS_EACH && step < countries.size(); ++step)
        {
            const CCountry& target = *countries[(i + step) % countries.size()];
            CSpyPresence& presence = *country.GetSpyPresence(target.GetTag().GetIndex());
            presence.SetLevel(CFixedPoint(5));
            presence.SetMissionPriorities({1, 2, 3, 1, 1, 1, 1, 0, 2});
            ++abroad;
        }
    }
    for (CCountry* country : countries)
        country->UpdateModifiers();
    return abroad;
}

void BM_EspionagePass(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("espionage_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCurrentGameState& game = CCurrentGameState::Get();
    game.SetGameRunning(true);
    SetRandomSeed(1936);
    SetRandomCount(0);
    RestoreRandom();
    std::vector<CCountry*> countries;
    for (CCountry* country : StartedCountries())
        if (country->Exists() && !country->GetTag().IsRebel())
            countries.push_back(country);
    const int abroad = PlaceBenchSpies(countries);

    constexpr int DAYS = 60;
    std::vector<double> daily;
    for (auto _ : state)
    {
        for (int day = 1; day <= DAYS; ++day)
        {
            COrvDate date = game.GetDate();
            date.AddHours(COrvDate::HOURS_PER_DAY);
            game.SetDate(date);
            const auto start = std::chrono::steady_clock::now();
            for (CCountry* country : countries)
                country->UpdateEspionage();
            daily.push_back(EspionageMilliseconds(start, std::chrono::steady_clock::now()));
        }
    }
    const double worst = daily.empty() ? 0.0 : *std::max_element(daily.begin(), daily.end());
    std::printf("espionage: %zu countries, %d presences abroad; daily pass median %.3f ms, worst %.3f ms\n",
                countries.size(), abroad, EspionageMedian(daily), worst);
    std::printf("espionage: state hash %016llx after %d draws\n",
                static_cast<unsigned long long>(game.GetStateHash()), static_cast<int>(GetRandomCount()));
    state.counters["presences"] = abroad;
    state.counters["daily_ms"] = EspionageMedian(daily);
    state.counters["error_lines"] = world.m_ErrorLines;
}
BENCHMARK(BM_EspionagePass)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
