// The day of the distribution settings on the large generated world with its
// starting units, at one thread: every country's ten settings
// (CCountry::DistributeDailyBudgets; goal: under 10 ms), and the
// reinforcement and upgrade settings alone, whose work lists reuse their
// buffers (the allocations of the timed passes are counted by this
// program's own operator new). Before each pass every sub-unit is set back
// to half strength at level 0 and the pools are refilled, so each pass does
// a first day's full work.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "country/distribute_manpower.h"
#include "rules/goods_keys.h"
#include "counting_allocator.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <vector>

namespace
{
struct SWorkload
{
    std::vector<CCountry*> m_Countries;
    std::vector<CSubUnit*> m_SubUnits;
    long long m_Divisions = 0;
    long long m_UpgradeEntries = 0;
};

SWorkload PrepareWorkload()
{
    SWorkload workload;
    for (CCountry* country : StartedCountries())
        if (country->GetUnits().GetUnits().empty())
            country->LoadOrderOfBattle();
    for (CCountry* country : StartedCountries())
    {
        if (country->GetTag().GetIndex() == 0 || country->GetTag().IsRebel())
            continue;
        workload.m_Countries.push_back(country);
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            if (unit->GetLevel() == LEVEL_DIVISION)
                ++workload.m_Divisions;
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            {
                workload.m_SubUnits.push_back(subUnit.get());
                workload.m_UpgradeEntries += static_cast<long long>(subUnit->GetUpgrades().size());
            }
        }
    }
    return workload;
}

// Half strength, no upgrade level, and manpower and raw materials to spare.
void ResetWorkload(const SWorkload& workload)
{
    for (CSubUnit* subUnit : workload.m_SubUnits)
    {
        subUnit->SetStrength(CFixedPoint::FromRaw(subUnit->GetMaxStrength(false, false).GetRaw() / 2));
        for (SSubUnitUpgrade& upgrade : subUnit->GetUpgrades())
        {
            upgrade.m_Level = 0;
            upgrade.m_Value = CFixedPoint();
        }
    }
    for (CCountry* country : workload.m_Countries)
    {
        country->SetManpower(CFixedPoint(1000000));
        for (int good : {GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
            country->GetPool().Set(good, CFixedPoint(1000000));
    }
}

void ReportWorkload(benchmark::State& state, const SWorkload& workload, const SLoadedWorld& world)
{
    CFixedPoint64 lagging;
    for (CCountry* country : workload.m_Countries)
        lagging += static_cast<CDistributeUpgrade&>(country->GetProductionSlider(PRODUCTION_SLIDER_UPGRADE))
                       .GetLaggingSubUnits();
    state.counters["countries"] = static_cast<double>(workload.m_Countries.size());
    state.counters["divisions"] = static_cast<double>(workload.m_Divisions);
    state.counters["sub_units"] = static_cast<double>(workload.m_SubUnits.size());
    state.counters["upgrade_entries"] = static_cast<double>(workload.m_UpgradeEntries);
    state.counters["lagging_sub_units"] = lagging.GetTruncated();
    state.counters["error_lines"] = world.m_ErrorLines;
}

void BM_DistributionDayOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("distribution_settings_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const SWorkload workload = PrepareWorkload();
    for (auto _ : state)
    {
        state.PauseTiming();
        ResetWorkload(workload);
        state.ResumeTiming();
        for (CCountry* country : workload.m_Countries)
            country->DistributeDailyBudgets();
    }
    ReportWorkload(state, workload, world);
}
BENCHMARK(BM_DistributionDayOfEveryCountry)->Unit(benchmark::kMillisecond);

// The argument picks the settings: 0 both, 1 reinforcement, 2 upgrades.
void BM_ReinforcementAndUpgradeOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("distribution_settings_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const SWorkload workload = PrepareWorkload();
    // A first pass sizes the work lists.
    ResetWorkload(workload);
    for (CCountry* country : workload.m_Countries)
        for (int slider : {PRODUCTION_SLIDER_REINFORCEMENT, PRODUCTION_SLIDER_UPGRADE})
            country->GetProductionSlider(slider).ApplyDaily(CFixedPoint64(country->GetTotalIC()), false);
    std::vector<int> sliders;
    if (state.range(0) != 2)
        sliders.push_back(PRODUCTION_SLIDER_REINFORCEMENT);
    if (state.range(0) != 1)
        sliders.push_back(PRODUCTION_SLIDER_UPGRADE);
    long long allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ResetWorkload(workload);
        const long long before = bench::AllocationCount();
        state.ResumeTiming();
        for (CCountry* country : workload.m_Countries)
            for (int slider : sliders)
                country->GetProductionSlider(slider).ApplyDaily(CFixedPoint64(country->GetTotalIC()), false);
        state.PauseTiming();
        allocations += bench::AllocationCount() - before;
        state.ResumeTiming();
    }
    ReportWorkload(state, workload, world);
    state.counters["allocations_per_pass"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReinforcementAndUpgradeOfEveryCountry)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace
