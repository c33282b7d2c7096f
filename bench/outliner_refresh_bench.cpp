// The outliner's refresh on the large world's country with the most units,
// every section wanted and every force expanded: the steady refresh (the
// walk over the country's units and battles and one Update per row) and a
// refresh that makes every row anew. The refresh runs every frame while the
// outliner is open, so the steady one must stay far below a frame.

#include <benchmark/benchmark.h>

#include "world_interface.h"

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "gui/list_box.h"
#include "rules/game_settings.h"
#include "screens/outliner.h"
#include "units/unit.h"
#include "worldgen/outliner_writer.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
struct SOutlinerBench
{
    SWorldInterface m_Interface;
    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<COutLiner> m_Outliner;
    std::string m_Error;
    bool m_Ready = false;
};

SOutlinerBench& GetBench()
{
    static SOutlinerBench s_Bench;
    static bool s_Made = false;
    if (s_Made)
        return s_Bench;
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("outliner_bench");
    if (!world.m_Ready)
    {
        s_Bench.m_Error = world.m_Error;
        return s_Bench;
    }
    // The rows let go of their windows before the game's release frees the units.
    std::atexit([] {
        s_Bench.m_Outliner.reset();
        s_Bench.m_Shell.reset();
        s_Bench.m_Interface.m_Gui.reset();
        s_Bench.m_Interface.m_Graphics.reset();
    });
    CCountry* strongest = TakeStrongestCountry();
    if (strongest == nullptr)
    {
        s_Bench.m_Error = "no country with units";
        return s_Bench;
    }
    for (const auto& unit : strongest->GetUnits().GetUnits())
        unit->SetOutlinerExpanded(true);
    if (!ReadWorldInterface(s_Bench.m_Interface, {OUTLINER_GUI_PATH}))
    {
        s_Bench.m_Error = "the outliner's interface did not read";
        return s_Bench;
    }
    s_Bench.m_Shell = std::make_unique<CInGameIdler>(nullptr, s_Bench.m_Interface.m_Gui.get(), nullptr, false, SConnectRequest());
    CList<int>& sections = CSettings::GetInstance().GetOutliner();
    sections.RemoveAll();
    for (int number = 1; number <= 10; ++number)
        sections.AddTail(number);
    s_Bench.m_Outliner = std::make_unique<COutLiner>(*s_Bench.m_Shell);
    s_Bench.m_Outliner->Refresh();
    s_Bench.m_Ready = s_Bench.m_Outliner->IsOpen() && s_Bench.m_Outliner->GetList()->GetRowCount() > 0;
    if (!s_Bench.m_Ready)
        s_Bench.m_Error = "the outliner lists nothing";
    return s_Bench;
}

void BM_OutlinerSteadyRefresh(benchmark::State& state)
{
    SOutlinerBench& bench = GetBench();
    if (!bench.m_Ready)
    {
        state.SkipWithError(bench.m_Error.c_str());
        return;
    }
    const int rebuilds = bench.m_Outliner->GetRebuildCount();
    for (auto _ : state)
        bench.m_Outliner->Refresh();
    state.counters["rows"] = static_cast<double>(bench.m_Outliner->GetList()->GetRowCount());
    state.counters["rebuilds"] = static_cast<double>(bench.m_Outliner->GetRebuildCount() - rebuilds);
}
BENCHMARK(BM_OutlinerSteadyRefresh)->Unit(benchmark::kMicrosecond);

void BM_OutlinerRebuild(benchmark::State& state)
{
    SOutlinerBench& bench = GetBench();
    if (!bench.m_Ready)
    {
        state.SkipWithError(bench.m_Error.c_str());
        return;
    }
    for (auto _ : state)
    {
        bench.m_Outliner->RequestRebuild();
        bench.m_Outliner->Refresh();
    }
    state.counters["rows"] = static_cast<double>(bench.m_Outliner->GetList()->GetRowCount());
}
BENCHMARK(BM_OutlinerRebuild)->Unit(benchmark::kMillisecond);
} // namespace
