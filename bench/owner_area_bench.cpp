// Owner areas on the large generated world at its start date: a fresh build
// with the four group operations; controller changes along borders (fixed
// seed), each a recorded capture kept up incrementally with the groups, and
// the groups' update against a whole rebuild on the same states; area paths between random pairs, printing the median; and the
// monthly rebuild of every province modifier.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/area_group.h"
#include "map/area_path.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "started_world.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("owner_area_bench");
}

std::vector<COwnerArea*> AllAreas()
{
    std::vector<COwnerArea*> areas;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr)
            areas.insert(areas.end(), country->GetOwnerAreas().begin(), country->GetOwnerAreas().end());
    return areas;
}

void BM_BuildOwnerAreasAndGroups(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    for (auto _ : state)
    {
        BuildOwnerAreas();
        RebuildAreaGroups();
    }
    state.counters["areas"] = static_cast<double>(AllAreas().size());
    state.counters["access_groups"] = static_cast<double>(GetAccessAreaGroupList().size());
    state.counters["error_lines"] = world.m_ErrorLines;
}

// The rebuild of both group kinds alone, as every capture runs it.
void BM_RebuildAreaGroups(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    BuildOwnerAreas();
    RebuildAreaGroups();
    for (auto _ : state)
        RebuildAreaGroups();
    state.counters["access_groups"] = static_cast<double>(GetAccessAreaGroupList().size());
}

// A land province on a border: one of its neighbours has another controller.
struct SBorderChange
{
    CProvince* m_Province;
    CCountryTag m_To;
};

// A land province of an area with a neighbour of another controller, drawn
// from the random generator.
SBorderChange ChooseBorderChange(std::mt19937& random)
{
    CCurrentGameState& game = CCurrentGameState::Get();
    for (;;)
    {
        CProvince* province = game.GetProvince(static_cast<int>(random() % game.GetProvinces().size()));
        if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand() ||
            !province->GetOwnerArea().IsValid())
            continue;
        for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = game.GetProvince(record.m_Neighbour);
            if (neighbour != nullptr && neighbour->GetController().IsValid() &&
                neighbour->GetController() != province->GetController())
                return SBorderChange{province, neighbour->GetController()};
        }
    }
}

double Percentile(std::vector<double>& seconds, int percent)
{
    if (seconds.empty())
        return 0.0;
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() * static_cast<std::size_t>(percent) / 100] * 1000.0;
}

// The areas and groups built whole on the started world; false, the run
// skipped, when the world is not there.
bool StartFromWholeBuild(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return false;
    }
    BuildOwnerAreas();
    RebuildAreaGroups();
    return true;
}

void BM_ControllerChangeWithGroupUpdate(benchmark::State& state)
{
    if (!StartFromWholeBuild(state))
        return;
    CCurrentGameState& game = CCurrentGameState::Get();
    std::mt19937 random(1936);
    std::vector<double> changes;
    for (auto _ : state)
    {
        for (int change = 0; change < 1000; ++change)
        {
            state.PauseTiming();
            const SBorderChange chosen = ChooseBorderChange(random);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            // Recorded, with the group update, as a capture in the game.
            chosen.m_Province->ChangeController(chosen.m_To, game.GetDate(), true, true, false);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            changes.push_back(took.count());
        }
    }
    state.counters["median_change_ms"] = Percentile(changes, 50);
    state.counters["p99_change_ms"] = Percentile(changes, 99);
}

// After each recorded capture along a border, the groups brought up to date
// as the hour's capture does it, then built whole on the same state: both
// give the same groups, so the two times are of the same work.
void BM_GroupUpdateAgainstRebuild(benchmark::State& state)
{
    if (!StartFromWholeBuild(state))
        return;
    CCurrentGameState& game = CCurrentGameState::Get();
    std::mt19937 random(1939);
    std::vector<double> updates;
    std::vector<double> rebuilds;
    for (auto _ : state)
    {
        for (int change = 0; change < 1000; ++change)
        {
            const SBorderChange chosen = ChooseBorderChange(random);
            chosen.m_Province->ChangeController(chosen.m_To, game.GetDate(), true, false, false);
            const auto start = std::chrono::steady_clock::now();
            UpdateAreaGroups();
            const auto updated = std::chrono::steady_clock::now();
            RebuildAreaGroups();
            const auto rebuilt = std::chrono::steady_clock::now();
            updates.push_back(std::chrono::duration<double>(updated - start).count());
            rebuilds.push_back(std::chrono::duration<double>(rebuilt - updated).count());
        }
    }
    double updateSum = 0.0;
    double rebuildSum = 0.0;
    for (std::size_t index = 0; index < updates.size(); ++index)
    {
        updateSum += updates[index];
        rebuildSum += rebuilds[index];
    }
    state.counters["update_median_ms"] = Percentile(updates, 50);
    state.counters["update_p99_ms"] = Percentile(updates, 99);
    state.counters["rebuild_median_ms"] = Percentile(rebuilds, 50);
    state.counters["rebuild_p99_ms"] = Percentile(rebuilds, 99);
    state.counters["rebuild_over_update"] = updateSum > 0.0 ? rebuildSum / updateSum : 0.0;
}

void BM_FindAreaPath(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<COwnerArea*> areas = AllAreas();
    if (areas.size() < 2)
    {
        state.SkipWithError("no areas");
        return;
    }
    std::mt19937 random(7);
    std::vector<double> searches;
    int found = 0;
    for (auto _ : state)
    {
        COwnerArea* start = areas[random() % areas.size()];
        COwnerArea* goal = areas[random() % areas.size()];
        const CAccessAreaCostCallback callback(start->GetOwnerTag());
        std::vector<COwnerArea*> path;
        const auto begin = std::chrono::steady_clock::now();
        found += FindAreaPath(*start, *goal, callback, path) ? 1 : 0;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        searches.push_back(took.count());
        benchmark::DoNotOptimize(path.data());
    }
    std::sort(searches.begin(), searches.end());
    state.counters["median_path_us"] = searches.empty() ? 0.0 : searches[searches.size() / 2] * 1e6;
    state.counters["found_share"] = searches.empty() ? 0.0 : static_cast<double>(found) / searches.size();
}
// The month's rebuild of every province modifier, as the monthly update runs it.
void BM_MonthlyModifierRebuild(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CProvince*>& provinces = CCurrentGameState::Get().GetProvinces();
    for (auto _ : state)
        for (std::size_t id = 1; id < provinces.size(); ++id)
            if (provinces[id] != nullptr)
                provinces[id]->UpdateStaticModifiers();
    state.counters["provinces"] = static_cast<double>(provinces.size());
}
} // namespace

BENCHMARK(BM_BuildOwnerAreasAndGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildAreaGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerChangeWithGroupUpdate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupUpdateAgainstRebuild)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindAreaPath)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthlyModifierRebuild)->Unit(benchmark::kMillisecond);
