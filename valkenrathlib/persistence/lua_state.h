#pragma once
// Lua states for scripts that come with data and mods. They open only the
// base, table, string and math libraries: no io, os, package loaders or debug,
// and the base library loses dofile and loadfile while load and loadstring
// accept text chunks only, so a script reaches neither the file system nor
// precompiled code. Each thread that runs scripts gets its own state.

struct lua_State;

// Owns one such state, with luabind opened on it; closes it when destroyed.
class CLuaState
{
public:
    CLuaState();
    ~CLuaState();
    CLuaState(const CLuaState&) = delete;
    CLuaState& operator=(const CLuaState&) = delete;

    lua_State* Get() const { return m_State; }

private:
    lua_State* m_State;
};

// The script every per-thread state runs when it is made; it builds the
// global table "defines" among others.
inline constexpr const char* AUTOEXEC_SCRIPT_PATH = "script/autoexec.lua";

// Registers the game's class bindings in a new state; set once at start-up by
// the script interface, before any thread asks for its state.
using LuaStateInitialiser = void (*)(lua_State* state);
void SetLuaStateInitialiser(LuaStateInitialiser initialiser);

// The calling thread's state. The first call in a thread makes it under one
// process-wide lock: a new sandboxed state, the initialiser, then
// AUTOEXEC_SCRIPT_PATH run in it (logged and skipped when the file is missing).
// The state is closed when the thread ends.
lua_State* GetLuaState();
// Closes the calling thread's state now; the next GetLuaState makes a new one.
void ReleaseLuaState();
// Calls visit for every live per-thread state, under the lock, in the order
// they were made. The threads that own them must not be running scripts.
void ForEachLuaState(void (*visit)(lua_State* state, void* context), void* context);
