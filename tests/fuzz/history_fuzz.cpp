// Fuzzes the history files: the first byte of the input picks a history file
// of the tiny generated world (provinces, countries, orders of battle,
// agreements, wars, leaders), the rest replaces it; the world is loaded and a
// new game started, which applies the history up to the start date.

#include "fuzz_world.h"

namespace
{
fuzz::CWorldFileTarget g_Target({"history/"});
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Target.Initialise(4096);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_Target.Replace(data, size))
        return -1;
    if (fuzz::CWorld::Get().Load())
        fuzz::CWorld::StartNewGame();
    fuzz::CWorld::Get().Unload();
    return 0;
}
