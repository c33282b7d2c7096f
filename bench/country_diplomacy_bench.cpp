// Friend and foe on the large generated world at its start date: a threat
// spread from a central province, a threat raised towards the world, and the
// friendship and access tests over every pair.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "started_world.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// Times threat changes and pairwise diplomacy tests on one started world that the benchmarks here
// reach through the same name. Each benchmark skips with the world's error if it is not ready, and
// gathers its countries or provinces before the timed loop, so only the diplomacy calls are
// measured. The two threat benchmarks act on a single country, while the two pair benchmarks cross
// whole lists and sum the answers.
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("country_diplomacy_bench");
}

// Drops null entries and countries that do not exist, so callers can dereference each pointer
// without a check.
std::vector<CCountry*> Countries()
{
    std::vector<CCountry*> countries;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && country->Exists())
            countries.push_back(country);
    return countries;
}

// The controlled land province in play nearest the middle of the map.
CProvince* CentralProvince()
{
    const CMap* map = CMap::GetInstance();
    CProvince* best = nullptr;
    std::int64_t bestDistance = INT64_MAX;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        const CProvinceTemplate* definition = province != nullptr ? province->GetTemplate() : nullptr;
        // The controller must be valid because the threat benchmark goes on to dereference that
        // controller's country.
        if (definition == nullptr || !definition->IsLand() || !definition->IsInPlay() ||
            !province->GetController().IsValid())
            continue;
        const std::int64_t dx = definition->GetUnitX() - map->GetWidth() / 2;
        const std::int64_t dy = definition->GetUnitY() - map->GetHeight() / 2;
        // Squared distances order the same as real ones, so no root is taken. On a map of 4000 by
        // 2000 the middle is (2000, 1000), and a province at (2003, 1004) scores 9 + 16 = 25. The
        // 64-bit type leaves room for the squares, and a tie keeps the earlier province.
        if (dx * dx + dy * dy < bestDistance)
        {
            bestDistance = dx * dx + dy * dy;
            best = province;
        }
    }
    return best;
}

void BM_SpreadThreatFromCentralProvince(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    // Null stands for both an unready world and a failed search; the message below tells them
    // apart by m_Ready.
    CProvince* start = world.m_Ready ? CentralProvince() : nullptr;
    if (start == nullptr)
    {
        state.SkipWithError(world.m_Ready ? "no land province in play" : world.m_Error.c_str());
        return;
    }
    CCountry& country = *start->GetController().GetCountry();
    // Nothing here restores the world between iterations, so each call starts from whatever threat
    // the last one left.
    for (auto _ : state)
        country.SpreadThreatFromProvince(CFixedPoint::FromRaw(1000), CFixedPoint::FromRaw(1000), *start);
    // Size of the whole province list, not the number of provinces the threat reached.
    state.counters["provinces"] = static_cast<double>(CCurrentGameState::Get().GetProvinces().size());
}
BENCHMARK(BM_SpreadThreatFromCentralProvince)->Unit(benchmark::kMillisecond);

void BM_IncreaseThreat(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCountry& country = *Countries().front();
    for (auto _ : state)
        country.IncreaseThreat(CFixedPoint::FromRaw(1000), CFixedPoint::FromRaw(1000));
}
BENCHMARK(BM_IncreaseThreat)->Unit(benchmark::kMicrosecond);

void BM_IsFriendOverAllPairs(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = Countries();
    int friends = 0;
    for (auto _ : state)
        for (const CCountry* a : countries)
            for (const CCountry* b : countries)
                friends += a->IsFriend(b->GetTag(), true) ? 1 : 0;
    // Using the sum keeps the compiler from dropping the calls whose answers feed it.
    benchmark::DoNotOptimize(friends);
    // Ordered pairs, each country with itself included: 150 countries make 22500.
    state.counters["pairs"] = static_cast<double>(countries.size() * countries.size());
}
BENCHMARK(BM_IsFriendOverAllPairs)->Unit(benchmark::kMillisecond);

// Every country asks about the capital of every other.
void BM_CanEnterProvinceOverAllPairs(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = Countries();
    std::vector<const CProvince*> capitals;
    // A country without a capital still asks but is not asked about, so 150 countries with 140
    // capitals make 21000 pairs.
    for (const CCountry* country : countries)
        if (const CProvince* capital = country->GetCapitalLocation())
            capitals.push_back(capital);
    int open = 0;
    for (auto _ : state)
        for (const CCountry* country : countries)
            for (const CProvince* capital : capitals)
                open += country->CanEnterProvince(*capital, true) ? 1 : 0;
    benchmark::DoNotOptimize(open);
    state.counters["pairs"] = static_cast<double>(countries.size() * capitals.size());
}
BENCHMARK(BM_CanEnterProvinceOverAllPairs)->Unit(benchmark::kMillisecond);
} // namespace
