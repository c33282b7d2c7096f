// Fuzzes the whole saved game, text and binary: any bytes are loaded into the
// live game of the tiny generated world as a saved game sent by the host. A
// load that succeeds must write a saved game that loads again; a load that
// fails must leave the game as it was.

#include "fuzz_input.h"
#include "fuzz_world.h"

#include <vector>

namespace
{
std::vector<std::uint8_t> g_Start;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::CWorld::LoadTiny();
    fuzz::CWorld::StartNewGame();
    g_Start = CCurrentGameState::Get().WriteSavedGame(false);
    if (const char* seeds = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"))
    {
        const std::vector<std::uint8_t> binary = CCurrentGameState::Get().WriteSavedGame(true);
        fuzz::CWorld::WriteSeed(seeds, "start.kvn", std::string(g_Start.begin(), g_Start.end()));
        fuzz::CWorld::WriteSeed(seeds, "start_binary.kvn", std::string(binary.begin(), binary.end()));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    std::string error;
    const std::vector<std::uint8_t> before = state.WriteSavedGame(false);
    if (!state.LoadSavedGameBytes(std::vector<std::uint8_t>(data, data + size), "fuzz.kvn", error))
    {
        fuzz::Require(state.WriteSavedGame(false) == before, "A failed load leaves the game as it was");
        return 0;
    }
    const std::vector<std::uint8_t> written = state.WriteSavedGame(false);
    fuzz::Require(state.LoadSavedGameBytes(written, "again.kvn", error), "What a load wrote loads again");
    // Back to the start, so that every input meets the same game.
    fuzz::Require(state.LoadSavedGameBytes(g_Start, "start.kvn", error), "The start loads again");
    return 0;
}
