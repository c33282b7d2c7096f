// The history and the saved game of the large generated world: a new game
// set up from history (the history cleared, loaded from every file and
// moved to the start date), then its saved game written into memory and
// read back into the game state, in the text and in the binary form.

#include <benchmark/benchmark.h>

#include "application/database_load.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "generated_world.h"
#include "map/map.h"
#include "persistence/binary_lexer.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "rules/defines.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct SLoadedWorld
{
    std::unique_ptr<CMap> m_Map;
    int m_ErrorLines = 0;
    bool m_Ready = false;
    std::string m_Error;
};

SLoadedWorld& GetLoadedWorld()
{
    static CGeneratedWorld world("history_bench");
    static SLoadedWorld loaded;
    if (loaded.m_Ready || !loaded.m_Error.empty())
        return loaded;
    if (!world.IsReady())
    {
        loaded.m_Error = world.GetError();
        return loaded;
    }
    SetLogger(new CErrorCounter(&loaded.m_ErrorLines));
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    CDefines::LoadFromLua(CDefines::GetInstance());
    UnloadDatabases();
    LoadDatabasesBeforeMap();
    loaded.m_Map.reset(CMap::CreateMap(nullptr));
    LoadDatabasesAfterMap();
    // Registered after the load, so that it runs before the statics the load
    // made are destroyed: the game state's units, the map and the databases.
    std::atexit([] {
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        CCurrentGameState::SetInstance(nullptr);
        CHistoryDataBase::SetInstance(nullptr);
        GetLoadedWorld().m_Map.reset();
        UnloadDatabases();
        ResetLogging();
    });
    loaded.m_Ready = loaded.m_Map != nullptr && CCurrentGameState::Get().SetUpAtStart("");
    if (!loaded.m_Ready)
        loaded.m_Error = "the map or the game state did not set up";
    return loaded;
}

void NewGame()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    state.ResetForNewGame();
    for (CCountry* country : state.GetCountries())
        if (country != nullptr)
            country->LoadOrderOfBattle();
}

void BM_NewGameFromHistory(benchmark::State& state)
{
    SLoadedWorld& world = GetLoadedWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    for (auto _ : state)
        NewGame();
    state.counters["leaders"] = static_cast<double>(CHistoryDataBase::GetInstance().GetLeaderCount());
    state.counters["error_lines"] = world.m_ErrorLines;
    if (world.m_ErrorLines > 0)
        state.SkipWithError("the history logged error lines");
}

void BM_WriteSavedGame(benchmark::State& state)
{
    SLoadedWorld& world = GetLoadedWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    NewGame();
    const bool binary = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = CCurrentGameState::Get().WriteSavedGame(binary).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReadSavedGame(benchmark::State& state)
{
    SLoadedWorld& world = GetLoadedWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    NewGame();
    const bool binary = state.range(0) != 0;
    const std::vector<std::uint8_t> bytes = CCurrentGameState::Get().WriteSavedGame(binary);
    const int mode = binary ? CStream::TYPE_BINARY : CStream::TYPE_TEXT;
    bool failed = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        CStream* stream = new CMemoryStream(new CByteBuffer(bytes.data(), bytes.size()), mode, true);
        CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(stream, true))
                               : static_cast<CLexer*>(new CTextLexer(stream, true));
        CReader reader(CReader::UNNAMED_SESSION, lexer);
        state.ResumeTiming();
        std::string error;
        failed = !CCurrentGameState::Get().ReadSavedGame(reader, error) || failed;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    if (failed || world.m_ErrorLines > 0)
        state.SkipWithError("the saved game did not read back without errors");
}
} // namespace

BENCHMARK(BM_NewGameFromHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSavedGame)->Arg(0)->Arg(1)->ArgName("binary")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSavedGame)->Arg(0)->Arg(1)->ArgName("binary")->Unit(benchmark::kMillisecond);
