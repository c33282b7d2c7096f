// Fuzzes the events with their conditions and effects: the first byte of the
// input picks an event file of the tiny generated world, the rest replaces
// it. A new game is started, every country's candidate events are found by
// their conditions and the daily poll fires those that draw, running their
// effects.

#include "fuzz_world.h"
#include "script/event_manager.h"

namespace
{
fuzz::CWorldFileTarget g_Target({"events/"});
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Target.Initialise(8192);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_Target.Replace(data, size))
        return -1;
    if (fuzz::CWorld::Get().Load())
    {
        fuzz::CWorld::StartNewGame();
        CCurrentGameState& state = CCurrentGameState::Get();
        CEventManager& events = CEventManager::GetInstance();
        events.LoadEvents();
        events.BuildCandidateLists(state, 1);
        events.PollEvents(state);
    }
    fuzz::CWorld::Get().Unload();
    return 0;
}
