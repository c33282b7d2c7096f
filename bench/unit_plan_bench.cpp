// The force needs of every headquarters plan on the large generated world
// with its starting units, at one thread: each plan's area of operations is
// its headquarters' province and that province's land neighbours (goal: the
// whole pass well under 10 ms, and no allocation in a pass once the first has
// warmed the scratch). The allocations of the timed passes are counted by
// this program's own operator new.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "orders/unit_plan.h"
#include "counting_allocator.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <vector>

namespace
{
// The headquarters of every country's starting units, each plan given its
// area.
std::vector<CUnit*> PrepareHeadquarters()
{
    std::vector<CUnit*> headquarters;
    const CMap* map = CMap::GetInstance();
    for (CCountry* country : StartedCountries())
        if (country->GetUnits().GetUnits().empty())
            country->LoadOrderOfBattle();
    for (CCountry* country : StartedCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            if (!unit->IsHeadquarters() || unit->GetLocation() == nullptr)
                continue;
            std::vector<CProvince*> area{unit->GetLocation()};
            if (const CProvinceTemplate* location = unit->GetLocation()->GetTemplate())
                for (const SAdjacency& adjacency : location->GetAdjacencies())
                    if (const CProvince* neighbour = CUnitPlan::GetPlanNeighbour(*map, adjacency))
                        area.push_back(map->GetProvince(neighbour->GetProvinceID()));
            unit->GetPlan().SetActive(true);
            unit->GetPlan().CopyOpsArea(area);
            headquarters.push_back(unit.get());
        }
    return headquarters;
}

void BM_ForceNeedsOfEveryHeadquarters(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("unit_plan_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CUnit*> headquarters = PrepareHeadquarters();
    for (CUnit* unit : headquarters)
        unit->GetPlan().UpdateForceNeeds(*unit);
    long long asked = 0;
    const long long before = bench::AllocationCount();
    for (auto _ : state)
        for (CUnit* unit : headquarters)
        {
            unit->GetPlan().UpdateForceNeeds(*unit);
            asked += unit->GetPlan().GetForces().empty() ? 0 : unit->GetPlan().GetForces().front();
        }
    benchmark::DoNotOptimize(asked);
    state.counters["headquarters"] = static_cast<double>(headquarters.size());
    state.counters["allocations_per_pass"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["error_lines"] = world.m_ErrorLines;
}
} // namespace

BENCHMARK(BM_ForceNeedsOfEveryHeadquarters)->Unit(benchmark::kMillisecond);
