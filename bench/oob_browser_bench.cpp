// The order-of-battle browser on the large world's country with the most
// units: the whole tree expanded from the top level, and one frame's update
// of a full screen of rows while a unit is dragged over them (every shown
// row tests whether it takes the unit). The update runs every frame while
// the browser is open, so it must stay far below a frame.

#include <benchmark/benchmark.h>

#include "world_interface.h"

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "gui/list_box.h"
#include "screens/oob/oob_browser.h"
#include "units/unit.h"
#include "worldgen/oob_browser_writer.h"
#include "worldgen/unit_panel_writer.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
struct SBrowserBench
{
    SWorldInterface m_Interface;
    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<COOBBrowser> m_Browser;
    CUnit* m_Dragged = nullptr;
    std::string m_Error;
    bool m_Ready = false;
};

SBrowserBench& GetBench()
{
    static SBrowserBench s_Bench;
    static bool s_Made = false;
    if (s_Made)
        return s_Bench;
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("oob_browser_bench");
    if (!world.m_Ready)
    {
        s_Bench.m_Error = world.m_Error;
        return s_Bench;
    }
    // The rows let go of their windows before the game's release frees the units.
    std::atexit([] {
        s_Bench.m_Browser.reset();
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
    if (!ReadWorldInterface(s_Bench.m_Interface, {UNIT_PANEL_GUI_PATH, OOB_BROWSER_GUI_PATH}))
    {
        s_Bench.m_Error = "the browser's interface did not read";
        return s_Bench;
    }
    s_Bench.m_Shell = std::make_unique<CInGameIdler>(nullptr, s_Bench.m_Interface.m_Gui.get(), nullptr, false, SConnectRequest());
    s_Bench.m_Browser = std::make_unique<COOBBrowser>(*s_Bench.m_Shell);
    s_Bench.m_Browser->Show();
    for (const auto& unit : strongest->GetUnits().GetUnits())
        if (unit->GetLevel() == LEVEL_DIVISION && s_Bench.m_Dragged == nullptr)
            s_Bench.m_Dragged = unit.get();
    s_Bench.m_Ready = s_Bench.m_Dragged != nullptr;
    if (!s_Bench.m_Ready)
        s_Bench.m_Error = "the country has no division";
    return s_Bench;
}

void BM_OrderOfBattleExpandAll(benchmark::State& state)
{
    SBrowserBench& bench = GetBench();
    if (!bench.m_Ready)
    {
        state.SkipWithError(bench.m_Error.c_str());
        return;
    }
    for (auto _ : state)
        bench.m_Browser->ExpandAll(COOBBrowser::MAIN_PANE);
    state.counters["rows"] =
        static_cast<double>(bench.m_Browser->GetList(COOBBrowser::MAIN_PANE)->GetRowCount());
}
BENCHMARK(BM_OrderOfBattleExpandAll)->Unit(benchmark::kMillisecond);

void BM_OrderOfBattleDragUpdate(benchmark::State& state)
{
    SBrowserBench& bench = GetBench();
    if (!bench.m_Ready)
    {
        state.SkipWithError(bench.m_Error.c_str());
        return;
    }
    COOBBrowser& browser = *bench.m_Browser;
    browser.ExpandAll(COOBBrowser::MAIN_PANE);
    browser.BeginUnitDrag(bench.m_Dragged, nullptr);
    const COOBBrowser::SPointer press{100, 300, true};
    browser.Update(&press, 0.016f);
    int frame = 0;
    for (auto _ : state)
    {
        // Moving within the pane, never dropping.
        const COOBBrowser::SPointer pointer{120 + frame % 40, 300, true};
        browser.Update(&pointer, 0.016f);
        ++frame;
    }
    state.counters["shown"] = static_cast<double>(browser.GetList(COOBBrowser::MAIN_PANE)->GetVisibleRowCount());
    state.counters["dragging"] = browser.GetDragState() == COOBBrowser::DRAG_DRAGGING ? 1.0 : 0.0;
}
BENCHMARK(BM_OrderOfBattleDragUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
