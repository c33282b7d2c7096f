// Building the localisation database from a table of many keys: a mod may
// bring hundreds of thousands, and loading must stay linear in them. Reports
// the keys per second at each table size; equal rates mean linear time.

#include <benchmark/benchmark.h>

#include "text/text_database.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
// Rows of "KEY_<n>;Text number <n>;...;X", in the layout of the game's tables.
std::string MakeTable(int keys)
{
    std::string table;
    table.reserve(static_cast<std::size_t>(keys) * 48);
    char row[96];
    for (int key = 0; key < keys; ++key)
    {
        std::snprintf(row, sizeof(row), "KEY_%d;Text number %d;Texte %d;Text %d;;;;;;;;X\n", key, key, key, key);
        table += row;
    }
    return table;
}

void BM_BuildTextDatabase(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    const std::string table = MakeTable(keys);
    for (auto _ : state)
    {
        std::unique_ptr<CTextDatabase> database = CTextDatabase::Build(table, 1);
        if (database->GetKeyCount() < static_cast<std::size_t>(keys))
            state.SkipWithError("keys were lost");
        benchmark::DoNotOptimize(database.get());
    }
    state.counters["keys"] = benchmark::Counter(static_cast<double>(state.iterations()) * keys,
                                                benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_BuildTextDatabase)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
