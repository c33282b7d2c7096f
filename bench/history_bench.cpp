// The history and the saved game of the large generated world: a new game
// set up from history (the history cleared, loaded from every file and
// moved to the start date), then its saved game written into memory and
// read back into the game state, in the text and in the binary form.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "loaded_world.h"
#include "persistence/binary_lexer.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "rules/defines.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <string>
#include <vector>

namespace
{
void PrepareLoad()
{
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    CDefines::LoadFromLua(CDefines::GetInstance());
}

// The game state's units leave their provinces, and the historical leaders
// and wars go, before the map and the databases.
void ReleaseGame()
{
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->Reset();
    CCurrentGameState::SetInstance(nullptr);
    CHistoryDataBase::SetInstance(nullptr);
}

// The large world with the live game state set up on it.
SLoadedWorld& GetHistoryWorld()
{
    SLoadedWorld& world = GetLoadedWorld("history_bench", ReleaseGame, PrepareLoad);
    static const bool started = world.m_Ready && CCurrentGameState::Get().SetUpAtStart("");
    if (world.m_Ready && !started)
    {
        world.m_Ready = false;
        world.m_Error = "the game state did not set up";
    }
    return world;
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
    SLoadedWorld& world = GetHistoryWorld();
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
    SLoadedWorld& world = GetHistoryWorld();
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
    SLoadedWorld& world = GetHistoryWorld();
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
