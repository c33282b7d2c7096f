// The sandboxed script states and the per-thread states built on them.

#include "persistence/lua_state.h"

#include "persistence/lua_interface.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <lua.hpp>
#include <luabind/open.hpp>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace
{
// load and loadstring with the mode forced to text. The original function is
// the closure's upvalue; an environment argument is passed on only when given,
// since load treats an explicit nil as an empty environment.
int LoadTextOnly(lua_State* state)
{
    if (lua_gettop(state) < 3)
        lua_settop(state, 3);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

void WrapLoader(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    if (lua_isfunction(state, -1))
    {
        lua_pushcclosure(state, LoadTextOnly, 1);
        lua_setglobal(state, name);
    }
    else
    {
        lua_pop(state, 1);
    }
}

// Opens the libraries a script may use; runs protected, so that running out
// of memory half-way is a status rather than a panic.
int OpenScriptLibraries(lua_State* state)
{
    const luaL_Reg libraries[] = {
        {"_G", luaopen_base},
        {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string},
        {LUA_MATHLIBNAME, luaopen_math},
    };
    for (const luaL_Reg& library : libraries)
    {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }
    lua_pushnil(state);
    lua_setglobal(state, "dofile");
    lua_pushnil(state);
    lua_setglobal(state, "loadfile");
    WrapLoader(state, "load");
    WrapLoader(state, "loadstring");
    return 0;
}

struct SStateRegistry
{
    std::recursive_mutex m_Lock;
    std::vector<lua_State*> m_States;
    LuaStateInitialiser m_Initialiser = nullptr;
};

SStateRegistry& Registry()
{
    static SStateRegistry registry;
    return registry;
}

// The calling thread's state; closed at the end of the thread (before the
// registry, which has static storage, goes away).
struct SThreadState
{
    std::unique_ptr<CLuaState> m_State;

    ~SThreadState() { Release(); }

    void Release()
    {
        if (!m_State)
            return;
        SStateRegistry& registry = Registry();
        std::lock_guard<std::recursive_mutex> guard(registry.m_Lock);
        auto found = std::find(registry.m_States.begin(), registry.m_States.end(), m_State->Get());
        if (found != registry.m_States.end())
            registry.m_States.erase(found);
        m_State.reset();
    }
};

thread_local SThreadState t_ThreadState;
} // namespace

CLuaState::CLuaState() : m_State(luaL_newstate())
{
    if (m_State == nullptr)
        throw std::bad_alloc();
    lua_pushcfunction(m_State, OpenScriptLibraries);
    if (lua_pcall(m_State, 0, 0, 0) != LUA_OK)
    {
        lua_close(m_State);
        throw std::bad_alloc();
    }
    try
    {
        luabind::open(m_State);
    }
    catch (...)
    {
        lua_close(m_State);
        throw;
    }
}

CLuaState::~CLuaState()
{
    lua_close(m_State);
}

void SetLuaStateInitialiser(LuaStateInitialiser initialiser)
{
    SStateRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.m_Lock);
    registry.m_Initialiser = initialiser;
}

lua_State* GetLuaState()
{
    if (t_ThreadState.m_State)
        return t_ThreadState.m_State->Get();

    SStateRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.m_Lock);
    registry.m_States.reserve(registry.m_States.size() + 1);
    t_ThreadState.m_State = std::make_unique<CLuaState>();
    lua_State* state = t_ThreadState.m_State->Get();
    registry.m_States.push_back(state);
    // The state is the thread's from here on, so a binding that asks for it
    // while the start-up script runs gets this one rather than making another.
    if (registry.m_Initialiser != nullptr)
        registry.m_Initialiser(state);
    if (CFile::Exists(AUTOEXEC_SCRIPT_PATH))
        RunScriptFile(AUTOEXEC_SCRIPT_PATH, state, std::string());
    else
        LOG(LOG_CATEGORY_ERROR) << "Missing script file: " << AUTOEXEC_SCRIPT_PATH << std::endl;
    return state;
}

void ReleaseLuaState()
{
    t_ThreadState.Release();
}

void ForEachLuaState(void (*visit)(lua_State* state, void* context), void* context)
{
    SStateRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.m_Lock);
    // A copy, so that a visit that releases its own thread's state cannot upset the walk.
    const std::vector<lua_State*> states = registry.m_States;
    for (lua_State* state : states)
        visit(state, context);
}
