// The hourly state hash of the large generated world's started game, at 1
// thread and at the core count (median and 99th percentile), and the
// provinces', countries' and units' own hashes apart on one thread. Between
// two hashes a buffer larger than the caches is walked, as an hour's work
// leaves little of the objects in them.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "maths/state_hash.h"
#include "platform/usable_cpus.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int HASHES = 48;
// 256 MiB, which is 33,554,432 elements of 64 bits.
constexpr std::size_t EVICTION_BYTES = std::size_t{256} << 20;

// A step of 8 elements is 64 bytes, the usual cache line size, so one write per line is enough to
// pull the whole buffer through the caches. The sums may wrap, which is harmless for unsigned
// values.
void EvictCaches(std::vector<std::uint64_t>& buffer)
{
    for (std::size_t i = 0; i < buffer.size(); i += 8)
        buffer[i] += i;
    benchmark::DoNotOptimize(buffer.data());
}

// Sorts the caller's vector in place, and BM_StateHash relies on that order afterwards. For an
// even count it takes the upper of the two middle values: index 24 of 48. An empty vector gives 0.
double Median(std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}

template <class TFunctor>
double Milliseconds(const TFunctor& functor)
{
    const auto start = std::chrono::steady_clock::now();
    functor();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Hashes the object on its own and folds only the resulting value into the sum, which also keeps
// the work from being optimised away.
template <class TObject>
void HashInto(CStateHash& sum, const TObject& object)
{
    CStateHash hash;
    object.Hash(hash);
    sum.AddValue(hash.Get());
}

void BM_StateHash(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("state_hash_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    // The setting is shared by the whole program, so it is put back to 0 after the loop and does
    // not carry over into a later benchmark.
    CGameState::SetThreadSetting(threads);
    const CCurrentGameState& game = CCurrentGameState::Get();
    std::vector<std::uint64_t> buffer(EVICTION_BYTES / sizeof(std::uint64_t));
    std::vector<double> times;
    // The reference value is taken before the timed samples. Nothing here changes the game between
    // hashes, so same_value shows whether the result is repeatable at this thread count.
    const std::uint64_t first = game.GetStateHash();
    bool same = true;
    for (auto _ : state)
        for (int i = 0; i < HASHES; ++i)
        {
            // Runs before the clock is read, so the walk is not part of the sample. It does count
            // towards the benchmark's own reported time, which makes the counters the figures to
            // read.
            EvictCaches(buffer);
            const auto start = std::chrono::steady_clock::now();
            same = same && game.GetStateHash() == first;
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    CGameState::SetThreadSetting(0);
    state.counters["threads"] = threads;
    state.counters["median_ms"] = Median(times);
    // Needs the order left by Median in the line above. With 48 samples the index is 48 * 99 / 100
    // = 47, the slowest sample.
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["same_value"] = same ? 1 : 0;
    state.counters["error_lines"] = world.m_ErrorLines;
}
// Each kind of object's own hashes in the hash's order, on this thread.
void BM_ObjectHashes(benchmark::State& state)
{
    // Both benchmarks share one started world, as GetStartedWorld sets the game up once per
    // program.
    SLoadedWorld& world = GetStartedWorld("state_hash_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const CCurrentGameState& game = CCurrentGameState::Get();
    std::vector<std::uint64_t> buffer(EVICTION_BYTES / sizeof(std::uint64_t));
    std::vector<double> provinces;
    std::vector<double> countries;
    std::vector<double> units;
    std::vector<double> relations;
    CStateHash sum;
    for (auto _ : state)
        for (int i = 0; i < HASHES; ++i)
        {
            EvictCaches(buffer);
            provinces.push_back(Milliseconds([&] {
                for (const CProvince* province : game.GetProvinces())
                    if (province != nullptr)
                        HashInto(sum, *province);
            }));
            // The caches are emptied before each group, so that no group gains from objects the
            // previous one has just loaded.
            EvictCaches(buffer);
            countries.push_back(Milliseconds([&] {
                // The list of countries is built inside the timed call, here and in the two groups
                // below, so its small cost is part of these figures.
                for (const CCountry* country : StartedCountries())
                    HashInto(sum, *country);
            }));
            EvictCaches(buffer);
            units.push_back(Milliseconds([&] {
                for (const CCountry* country : StartedCountries())
                    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                        HashInto(sum, *unit);
            }));
            EvictCaches(buffer);
            relations.push_back(Milliseconds([&] {
                for (const CCountry* country : StartedCountries())
                    for (const CDiplomacyStatus& status : country->GetDiplomacy())
                        HashInto(sum, status);
            }));
        }
    benchmark::DoNotOptimize(sum.Get());
    state.counters["provinces_ms"] = Median(provinces);
    state.counters["countries_ms"] = Median(countries);
    state.counters["units_ms"] = Median(units);
    state.counters["relations_ms"] = Median(relations);
    state.counters["error_lines"] = world.m_ErrorLines;
}
} // namespace

// A single iteration already takes 48 samples per figure, so the library is not left to choose a
// count.
BENCHMARK(BM_ObjectHashes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time is used because CPU time of the calling thread would miss work done on other threads.
BENCHMARK(BM_StateHash)
    ->Arg(1)
    ->Arg(GetUsableCpuCount())
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
