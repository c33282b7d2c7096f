// Fuzzes the game databases: the first byte of the input picks a definition
// file of the tiny generated world (the common folder's files, the unit types
// and the technologies), the rest replaces it, and the world is loaded as at
// start-up and unloaded. Whatever a definition file holds, the load must
// neither crash nor read out of bounds.

#include "fuzz_world.h"

namespace
{
fuzz::CWorldFileTarget g_Target({"common/", "units/", "technologies/"});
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
    fuzz::CWorld::Get().Load();
    fuzz::CWorld::Get().Unload();
    return 0;
}
