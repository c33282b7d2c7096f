#pragma once
// Lua states for scripts that come with data and mods. They open only the
// base, table, string and math libraries and a package library whose require
// finds plain file names in the virtual file system (no io, os, debug, C or
// path loaders); dofile and loadfile are gone, and load and loadstring accept
// text chunks only, so a script reaches neither the file system nor
// precompiled code. Each thread that runs scripts gets its own state.
//
// No script may hang or exhaust the game: every call from the game runs under
// an instruction budget (which also counts the steps of the string library's
// pattern functions and runs the scripts' finalizers) and the states allocate
// under a memory ceiling, which the per-thread states of the game share (a
// budget per state would let the game's scripts hold more with every thread).
// Random
// draws and table walks agree in every state: math.random draws from the
// game's generators, and pairs walks keys in a sorted order (string hashes are
// seeded per state, so next walks them in an order of the state's own).

#include <cstddef>
#include <cstdint>
#include <memory>

struct lua_State;
class CMersenneTwister;
class CScriptMemoryBudget;
struct SScriptStateData;

// Instructions a call from the game may run, nested calls included, counted
// every SCRIPT_HOOK_INTERVAL instructions.
inline constexpr std::int32_t SCRIPT_INSTRUCTION_LIMIT = 20000000;
inline constexpr int SCRIPT_HOOK_INTERVAL = 1000;
// Bytes the game's per-thread states may hold together (and a state made
// alone, by itself); an allocation beyond it fails with Lua's own "not enough
// memory".
inline constexpr std::size_t SCRIPT_MEMORY_LIMIT = std::size_t{256} << 20;

// Owns one such state, with luabind opened on it; closes it when destroyed.
class CLuaState
{
public:
    CLuaState();
    // A state that may hold at most memoryLimit bytes instead.
    explicit CLuaState(std::size_t memoryLimit);
    // A state that draws on a budget shared with other states; the budget
    // outlives it.
    explicit CLuaState(CScriptMemoryBudget& budget);
    ~CLuaState();
    CLuaState(const CLuaState&) = delete;
    CLuaState& operator=(const CLuaState&) = delete;

    lua_State* Get() const { return m_State; }

private:
    void Open();

    std::unique_ptr<SScriptStateData> m_Data;
    lua_State* m_State;
};

// The outermost call from the game into a state: while the first scope of a
// state lives, every script instruction counts against one budget of
// SCRIPT_INSTRUCTION_LIMIT, and scopes opened inside it (a bound function that
// calls back into the scripts) share that budget. Past it the running script
// fails with "script instruction limit exceeded (20000000)" at its current
// line, and again at every instruction until the outermost scope ends, so a
// script's own pcall cannot swallow the error. Each outermost scope has a new
// call number (references to game objects are valid only within it).
//
// random, when given, is the generator that math.random draws from while the
// scope lives; otherwise the enclosing scope's, or the state's own generator
// seeded from the game's stored seed. States not made by CLuaState have
// neither budget nor call numbers; the scope does nothing for them.
class CScriptCallScope
{
public:
    explicit CScriptCallScope(lua_State* state, CMersenneTwister* random = nullptr);
    ~CScriptCallScope();
    CScriptCallScope(const CScriptCallScope&) = delete;
    CScriptCallScope& operator=(const CScriptCallScope&) = delete;

private:
    lua_State* m_State;
    SScriptStateData* m_Data;
    CMersenneTwister* m_PreviousRandom = nullptr;
};

// While it lives, the state runs a call from the game (a script function the
// game calls by name). A script that then assigns a global the table does
// not hold yet, in a call for a country's AI at work (the calling thread's
// context in AI mode), fails with a script error: a country's AI runs on
// whatever worker is free, so a global left by one call would reach
// another's, and the AI remembers in the game's objects instead. Loading
// scripts and the console may assign globals. States not made by CLuaState
// are not guarded.
class CGameCallScope
{
public:
    explicit CGameCallScope(lua_State* state);
    ~CGameCallScope();
    CGameCallScope(const CGameCallScope&) = delete;
    CGameCallScope& operator=(const CGameCallScope&) = delete;

private:
    SScriptStateData* m_Data;
};

// The most instructions (counted as the budget counts them, in steps of
// SCRIPT_HOOK_INTERVAL) that one outermost call from the game has run in any
// state of the process since the start or the last reset.
std::int32_t GetScriptCallPeak();
void ResetScriptCallPeak();

// Counts work that a library function does in place of script instructions
// (a pattern match, say) against the budget of the current call from the
// game; raises the budget's error at the calling script's line once the
// budget is spent. Does nothing outside such a call. Lua calls only: it may
// raise.
void ChargeScriptWork(lua_State* state, std::int32_t work);

// Calls the function below its argumentCount arguments in a new thread of
// the state, which has the instruction hook even where the state itself runs
// with hooks off (a finalizer); run it inside a CScriptCallScope. The function
// and its arguments are replaced by one value: the first result (nil when
// there is none) when the status returned is LUA_OK, the error value
// otherwise. Raises nothing: the thread is made in a protected call.
int ResumeInNewThread(lua_State* state, int argumentCount);

// Runs setUp (which pushes and registers from C++: tables, metatables,
// bindings) in a protected call, so that a failed allocation fails the
// set-up rather than ending the program in Lua's panic handler. The set-up is
// the game's own and bounded: the state's memory limit does not hold it back,
// so scripts that hold the whole limit cannot leave the bindings half made
// (a Lua error would jump over the binding library's C++ frames). An
// exception from setUp is caught. False when it failed; the stack is left as
// found.
bool RunProtectedSetUp(lua_State* state, void (*setUp)(lua_State* state));

// Bytes the state may still allocate under its memory limit, what the states
// that share its budget hold counted (the largest size_t for a state that is
// not made by CLuaState).
std::size_t GetScriptMemoryLeft(lua_State* state);

// Counts bytes that the state's objects hold outside it (the elements of an
// array a script made) against its memory limit, as an allocation would: when
// they do not fit, a full collection runs (protected, so nothing is raised)
// and they are tried once more. False, and nothing counted, when they still do
// not fit. Every counted byte is returned with ReturnScriptMemory when its
// object goes. States not made by CLuaState count nothing and always have room.
bool ReserveScriptMemory(lua_State* state, std::size_t bytes);
void ReturnScriptMemory(lua_State* state, std::size_t bytes);

// The next draw of the generator that math.random uses in the state at this
// moment: the running call's stream, else the state's own. A state not made by
// CLuaState draws from a generator of the calling thread.
std::int32_t DrawScriptRandom(lua_State* state);

// Whether the current outermost call has spent its budget (every script
// instruction fails until that call ends). False for a state that is not made
// by CLuaState.
bool IsScriptBudgetSpent(lua_State* state);

// The number of the state's current (or last) outermost call, and where it is
// kept: the counter lives as long as the state. Null for a state that is not
// made by CLuaState.
const std::uint64_t* GetScriptCallCounter(lua_State* state);

// The script every per-thread state runs when it is made; it builds the
// global table "defines" among others.
inline constexpr const char* AUTOEXEC_SCRIPT_PATH = "script/autoexec.lua";

// Registers the game's class bindings in a new state; set once at start-up by
// the script interface, before any thread asks for its state.
using LuaStateInitialiser = void (*)(lua_State* state);
void SetLuaStateInitialiser(LuaStateInitialiser initialiser);

// The calling thread's state. The first call in a thread makes it under one
// process-wide lock (a new sandboxed state drawing on
// GetGameScriptMemoryBudget(), the initialiser, the script
// loader), then leaves the lock and runs AUTOEXEC_SCRIPT_PATH in it under the
// budget, so that one slow start-up script holds up no other thread; a missing
// file is logged by the file system and the state is returned all the same.
// The state is listed once its start-up script has run, and closed when the
// thread ends.
lua_State* GetLuaState();
// One small step of the collector of the calling thread's state, for time
// in which the thread would otherwise wait: the cycle it advances costs the
// next calls the less. Runs protected, outside every call from the game; a
// new cycle starts only once the state has grown well past what the last
// one left. When a state collects changes nothing the game decides (which
// worker runs which country's calls differs from run to run already). False
// when there is nothing to step (no state made yet, a call running, too
// little new garbage) or the step ended a cycle.
bool StepIdleCollector();
// Closes the calling thread's state now; the next GetLuaState makes a new one.
void ReleaseLuaState();
// Calls visit for every listed per-thread state, under the lock, in the order
// they were listed. The threads that own them must not be running scripts.
void ForEachLuaState(void (*visit)(lua_State* state, void* context), void* context);
