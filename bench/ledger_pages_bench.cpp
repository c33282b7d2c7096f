// The statistics ledger's provinces page on the large world: the page built
// from the game (every province with points, its controller and alignment,
// sorted and laid out as a table), and the provinces' rows sorted again by
// their points as a header click sorts them. A refresh can come every frame
// while the ledger is open, so both must stay well below a frame.

#include <benchmark/benchmark.h>

#include "world_interface.h"

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "gui/ledger_table_model.h"
#include "screens/ledger/statistics_ledger.h"
#include "worldgen/ledger_writer.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
struct SLedgerBench
{
    SWorldInterface m_Interface;
    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CStatisticsLedger> m_Ledger;
    std::string m_Error;
    bool m_Ready = false;
};

SLedgerBench& GetBench()
{
    static SLedgerBench s_Bench;
    static bool s_Made = false;
    if (s_Made)
        return s_Bench;
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("ledger_pages_bench");
    if (!world.m_Ready)
    {
        s_Bench.m_Error = world.m_Error;
        return s_Bench;
    }
    std::atexit([] {
        s_Bench.m_Ledger.reset();
        s_Bench.m_Shell.reset();
        s_Bench.m_Interface.m_Gui.reset();
        s_Bench.m_Interface.m_Graphics.reset();
    });
    if (!ReadWorldInterface(s_Bench.m_Interface, {LEDGER_GUI_PATH}))
    {
        s_Bench.m_Error = "the ledger's interface did not read";
        return s_Bench;
    }
    s_Bench.m_Shell = std::make_unique<CInGameIdler>(nullptr, s_Bench.m_Interface.m_Gui.get(), nullptr, false, SConnectRequest());
    s_Bench.m_Ledger = std::make_unique<CStatisticsLedger>(*s_Bench.m_Shell, s_Bench.m_Interface.m_Gui.get(),
                                                           s_Bench.m_Interface.m_Graphics.get(), nullptr, 1,
                                                           CStatisticsLedger::TOP_COLOUR_TYPE);
    s_Bench.m_Ready = s_Bench.m_Ledger->GetTableData() != nullptr;
    if (!s_Bench.m_Ready)
        s_Bench.m_Error = "the provinces page has no table";
    return s_Bench;
}

void BM_LedgerProvincesPageRefresh(benchmark::State& state)
{
    SLedgerBench& bench = GetBench();
    if (!bench.m_Ready)
    {
        state.SkipWithError(bench.m_Error.c_str());
        return;
    }
    for (auto _ : state)
        bench.m_Ledger->Refresh();
    state.counters["rows"] = static_cast<double>(bench.m_Ledger->GetTableData()->GetView().size());
}
BENCHMARK(BM_LedgerProvincesPageRefresh)->Unit(benchmark::kMillisecond);

void BM_LedgerProvincesSortByPoints(benchmark::State& state)
{
    SLedgerBench& bench = GetBench();
    if (!bench.m_Ready)
    {
        state.SkipWithError(bench.m_Error.c_str());
        return;
    }
    CLedgerTableModel& table = *bench.m_Ledger->GetTableData();
    const std::string points = table.GetColumns().at(1).m_Heading;
    bool ascending = false;
    for (auto _ : state)
    {
        table.SortBy(points, ascending);
        ascending = !ascending;
    }
    state.counters["rows"] = static_cast<double>(table.GetView().size());
}
BENCHMARK(BM_LedgerProvincesSortByPoints)->Unit(benchmark::kMillisecond);
} // namespace
