// Fuzzes one event file at a time, quickly: the tiny generated world and its
// new game are loaded once; the first byte of each input picks an event file,
// the rest replaces it, and its events alone are read, every country's
// candidate events are found by their conditions and the daily poll fires
// those that draw, running their immediate effects. What a run leaves in the
// event records and the draws it made are put back; a run in which an event
// fired starts the game again from the history, so that every input meets
// the same game. The events target beside it loads the whole world, and
// every event file, for every input.

#include "fuzz_world.h"
#include "gamestate/event_records.h"
#include "maths/mersenne_twister.h"
#include "script/event_manager.h"

#include <cstdint>

namespace
{
fuzz::CWorldFileTarget g_Target({"events/"});
CMersenneTwister g_StartRandom;
std::int32_t g_StartDraws = 0;
CEventRecords g_StartRecords;
// The game as the last start left it, checked every CHECK_INTERVAL runs in
// case an event fired without a choice to wait for (the null country's).
std::uint64_t g_StartHash = 0;
constexpr int CHECK_INTERVAL = 64;
int g_Runs = 0;

void PutBackDraws()
{
    GetGlobalRandomGenerator() = g_StartRandom;
    SetRandomCount(g_StartDraws);
}

void StartAgain()
{
    fuzz::CWorld::StartNewGame();
    PutBackDraws();
    CCurrentGameState& state = CCurrentGameState::Get();
    g_StartRecords = state.GetEventRecords();
    // The same game but for the identities of what the history made anew.
    g_StartHash = state.GetStateHash();
}

// Whether an event fired: each one waits for its chooser's choice, or is
// recorded as fired once.
bool HasFired(const CEventRecords& records)
{
    return records.GetPendingChoices().size() != g_StartRecords.GetPendingChoices().size();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Target.Initialise(8192);
    if (!fuzz::CWorld::Get().Load())
        fuzz::CWorld::Fail("the tiny world does not load");
    g_StartRandom = GetGlobalRandomGenerator();
    g_StartDraws = GetRandomCount();
    StartAgain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_Target.Replace(data, size))
        return -1;
    CCurrentGameState& state = CCurrentGameState::Get();
    CEventManager& events = CEventManager::GetInstance();
    events.Clear();
    events.LoadEventFile(g_Target.Pick(data[0]));
    events.BuildCandidateLists(state, 1);
    events.PollEvents(state);
    if (HasFired(state.GetEventRecords()))
    {
        StartAgain();
        return 0;
    }
    state.GetEventRecords() = g_StartRecords;
    PutBackDraws();
    if (++g_Runs % CHECK_INTERVAL == 0 && state.GetStateHash() != g_StartHash)
        StartAgain();
    return 0;
}
