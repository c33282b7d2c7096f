// Fuzzes the scripts that come with data and mods: any bytes as a chunk run
// in a sandboxed state under the instruction budget, as the start-up script
// runs; then the game reads its defines from what the chunk left, a function
// the chunk defined is called as the game calls scripts, and the state is
// closed, which runs the chunk's finalizers. Nothing may hang or crash.

#include "persistence/lua_interface.h"
#include "persistence/lua_state.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "vfs/virtual_file_system.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogger(new CNullLogger());
    // As in the game, require looks in the file system; here an empty one.
    if (!CVirtualFileSystem::Initialise())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CLuaState owner;
    lua_State* state = owner.Get();
    {
        const CScriptCallScope scope(state);
        if (luaL_loadbufferx(state, reinterpret_cast<const char*>(data), size, "=fuzz.lua", "t") != LUA_OK)
        {
            lua_pop(state, 1);
            return 0;
        }
        CallProtected(state, 0, 0);
    }
    try
    {
        CDefines defines;
        CDefines::LoadFromLua(defines, state);
    }
    catch (const std::exception&)
    {
        // A date or a text that is no string: the load says so and goes on.
    }
    {
        const CScriptCallScope scope(state);
        lua_getglobal(state, "fuzz");
        if (lua_isfunction(state, -1))
        {
            lua_pushinteger(state, 7);
            CallProtected(state, 1, 0);
        }
        else
            lua_pop(state, 1);
    }
    return 0;
}
