// The sandboxed script states and the per-thread states built on them.
//
// The functions Lua calls (allocator, hook, library functions) keep no C++
// object with a destructor alive across a Lua call that can raise an error:
// Lua raises with longjmp, which runs no destructors.

#include "persistence/lua_state.h"

#include "persistence/script_call_context.h"

#include "maths/mersenne_twister.h"
#include "persistence/lua_interface.h"
#include "persistence/script_block_pool.h"
#include "persistence/script_loader.h"
#include "persistence/script_memory_budget.h"
#include "persistence/script_patterns.h"
#include "persistence/script_watchdog.h"
#include "platform/exception.h"
#include "platform/log.h"

#include <lua.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/open.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

// What the state's allocator, hook and random functions share. It is the
// allocator's user data, so any thread of the state reaches it.
struct SScriptStateData
{
    std::size_t m_BlockOffset = 0;
    // The bytes of the state are counted in the budget, shared or its own.
    CScriptMemoryBudget* m_Budget = nullptr;
    // The collector's pause as last set.
    int m_CollectorPause = 0;
    std::unique_ptr<CScriptMemoryBudget> m_OwnBudget;
    std::int32_t m_Instructions = 0;
    int m_Depth = 0;
    bool m_Exceeded = false;
    // Set once a finalizer has spent its budget: later finalizers of the state
    // do not run, so that a state full of looping ones still closes quickly.
    bool m_FinalizersStopped = false;
    std::uint64_t m_CallNumber = 0;
    CMersenneTwister* m_BoundRandom = nullptr;
    CMersenneTwister m_OwnRandom;
    SScriptActivity m_Activity;
    // Set once the state is made; RunFinalizer's threads that are running.
    lua_State* m_MainThread = nullptr;
    int m_FinalizerThreads = 0;
    // Set while the game's own set-up runs, which the limit does not hold back.
    bool m_SettingUp = false;
    // The calls from the game running in the state (CGameCallScope).
    int m_GameCalls = 0;
    // What the state held when its last idle cycle ended, and whether one
    // runs (StepIdleCollector).
    int m_IdleCycleEndKB = 0;
    bool m_IdleCycleRunning = false;
    // The state's blocks; it outlives the state's closing.
    CScriptBlockPool m_Blocks;
};

namespace
{
// The most instructions any outermost call from the game has run, over every
// state of the process.
std::atomic<std::int32_t> g_CallPeak{0};

void NoteCallInstructions(std::int32_t instructions)
{
    std::int32_t peak = g_CallPeak.load(std::memory_order_relaxed);
    while (instructions > peak && !g_CallPeak.compare_exchange_weak(peak, instructions, std::memory_order_relaxed))
    {
    }
}

// Lua places a userdata's bytes behind a header whose size is no multiple of
// 16, so with blocks as malloc aligns them the bytes are only 8-aligned; the
// objects luabind keeps in userdata need 16. Every block of a script state is
// therefore handed out this many bytes into the block malloc returns, which
// puts userdata bytes on a 16-byte boundary (other Lua objects need 8).
constexpr std::size_t BLOCK_ALIGNMENT = 16;

// The collector starts a cycle once a state holds this many percent of what
// the last cycle left alive. The game's states keep well under a megabyte
// alive and make short-lived objects at every call into the game, so at
// Lua's own 200 a state would mark all it holds for every few hundred
// kilobytes of such garbage; at this a state holds a few megabytes at most,
// far inside the budget even with a state on every thread. When a state
// would take the budget past its limit, Lua collects its garbage first; but
// it cannot collect the other states' garbage, so once the states sharing a
// budget hold a quarter of it, a state starting a call goes back to Lua's
// own pace.
constexpr int COLLECTOR_PAUSE_PERCENT = 1000;
constexpr int CROWDED_COLLECTOR_PAUSE_PERCENT = 200;
constexpr std::size_t CROWDED_BUDGET_DIVISOR = 4;
// A cycle that Lua starts itself, once a state has grown past its pause, is
// paid by the calls that allocate while it runs, and the one that ends it
// runs every finalizer left at once: with the pause above, milliseconds for
// one call. The game steps the cycles on in time where a worker would wait
// (StepIdleCollector), so that a state seldom grows that far: a step does
// the collector's work for this many kilobytes of allocation (some tens of
// microseconds), and a new idle cycle starts once the state has grown this
// much since the last one ended.
constexpr int IDLE_COLLECTOR_STEP_KB = 16;
constexpr int IDLE_CYCLE_GROWTH_KB = 256;

struct SProbe
{
    void* m_LastBlock = nullptr;
};

void* ProbeAllocate(void* userData, void* block, std::size_t, std::size_t newSize)
{
    if (newSize == 0)
    {
        std::free(block);
        return nullptr;
    }
    void* resized = std::realloc(block, newSize);
    static_cast<SProbe*>(userData)->m_LastBlock = resized;
    return resized;
}

// Measured once in a throwaway state: the distance from a block to the bytes
// of the userdata made in it.
std::size_t BlockOffset()
{
    static const std::size_t offset = [] {
        SProbe probe;
        lua_State* state = lua_newstate(ProbeAllocate, &probe);
        if (state == nullptr)
            throw std::bad_alloc();
        const char* bytes = static_cast<const char*>(lua_newuserdata(state, 1));
        const auto header = static_cast<std::size_t>(bytes - static_cast<const char*>(probe.m_LastBlock));
        lua_close(state);
        return (BLOCK_ALIGNMENT - header % BLOCK_ALIGNMENT) % BLOCK_ALIGNMENT;
    }();
    return offset;
}

// An allocation is progress for the watchdog (a library function that makes
// a long string runs few instructions), but not inside a finalizer that Lua
// called itself: that one runs with hooks off, the collector stopped, so its
// allocations only fill the state up to its limit; a loop there must still be
// seen as stuck.
void CountAllocationProgress(SScriptStateData& data)
{
    if (data.m_FinalizerThreads > 0 || (data.m_MainThread != nullptr && lua_gc(data.m_MainThread, LUA_GCISRUNNING, 0) != 0))
        data.m_Activity.Progress();
}

// Takes the growth of a block from the budget before the block grows.
bool TakeGrowth(SScriptStateData& data, std::size_t growth)
{
    if (!data.m_SettingUp)
        return data.m_Budget->TryTake(growth);
    data.m_Budget->Take(growth);
    return true;
}

// Refuses what would take the state's budget past its limit; Lua collects
// the state's garbage, tries once more and then raises "not enough memory".
void* AllocateScriptMemory(void* userData, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* data = static_cast<SScriptStateData*>(userData);
    const std::size_t offset = data->m_BlockOffset;
    char* base = block != nullptr ? static_cast<char*>(block) - offset : nullptr;
    const std::size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0)
    {
        data->m_Blocks.Free(base, held + offset);
        data->m_Budget->Give(held);
        return nullptr;
    }
    const bool grows = newSize > held;
    if (grows && !TakeGrowth(*data, newSize - held))
        return nullptr;
    char* resized = static_cast<char*>(base != nullptr ? data->m_Blocks.Resize(base, held + offset, newSize + offset)
                                                       : data->m_Blocks.Allocate(newSize + offset));
    if (resized == nullptr)
    {
        if (grows)
            data->m_Budget->Give(newSize - held);
        return nullptr;
    }
    if (grows)
        CountAllocationProgress(*data);
    else
        data->m_Budget->Give(held - newSize);
    return resized + offset;
}

SScriptStateData* DataOf(lua_State* state)
{
    void* userData = nullptr;
    if (lua_getallocf(state, &userData) != AllocateScriptMemory)
        return nullptr;
    return static_cast<SScriptStateData*>(userData);
}

// An error outside every protected call: Lua aborts the program after this.
int LogPanic(lua_State* state)
{
    const char* message = lua_tostring(state, -1);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\nLUA Error: unprotected error in call to Lua API ("
                                     << (message != nullptr ? message : "no message") << ")" << std::endl;
    return 0;
}

void CountInstructions(lua_State* state, lua_Debug*);

// Raises the budget's error at the given level of the running calls.
[[noreturn]] void RaiseBudgetSpent(lua_State* state, int level)
{
    luaL_where(state, level);
    lua_pushfstring(state, "script instruction limit exceeded (%d)", static_cast<int>(SCRIPT_INSTRUCTION_LIMIT));
    lua_concat(state, 2);
    lua_error(state);
    std::abort();
}

// Counts the work against the budget; true when it is spent (from now on
// every instruction raises, so that only the outermost call ends it).
bool SpendBudget(lua_State* state, SScriptStateData& data, std::int32_t work)
{
    data.m_Activity.Progress();
    if (data.m_Exceeded)
        return true;
    data.m_Instructions += std::min(work, SCRIPT_INSTRUCTION_LIMIT);
    if (data.m_Instructions <= SCRIPT_INSTRUCTION_LIMIT)
        return false;
    data.m_Exceeded = true;
    lua_sethook(state, CountInstructions, LUA_MASKCOUNT, 1);
    return true;
}

// Counts instructions while a call from the game runs.
void CountInstructions(lua_State* state, lua_Debug*)
{
    SScriptStateData* data = DataOf(state);
    if (data == nullptr || data->m_Depth == 0)
        return;
    // Inside a hook, level 0 is the function that is running.
    if (SpendBudget(state, *data, SCRIPT_HOOK_INTERVAL))
        RaiseBudgetSpent(state, 0);
}

CMersenneTwister& ScriptRandom(lua_State* state)
{
    SScriptStateData* data = DataOf(state);
    return data->m_BoundRandom != nullptr ? *data->m_BoundRandom : data->m_OwnRandom;
}

// Lua's math.random, with its arguments and errors, over the game's generator.
int MathRandom(lua_State* state)
{
    const lua_Number fraction = static_cast<lua_Number>(ScriptRandom(state).Next()) / 2147483648.0;
    switch (lua_gettop(state))
    {
    case 0:
        lua_pushnumber(state, fraction);
        break;
    case 1:
    {
        const lua_Number upper = luaL_checknumber(state, 1);
        luaL_argcheck(state, 1.0 <= upper, 1, "interval is empty");
        lua_pushnumber(state, std::floor(fraction * upper) + 1.0);
        break;
    }
    case 2:
    {
        const lua_Number lower = luaL_checknumber(state, 1);
        const lua_Number upper = luaL_checknumber(state, 2);
        luaL_argcheck(state, lower <= upper, 2, "interval is empty");
        lua_pushnumber(state, std::floor(fraction * (upper - lower + 1.0)) + lower);
        break;
    }
    default:
        return luaL_error(state, "wrong number of arguments");
    }
    return 1;
}

int MathRandomSeed(lua_State* state)
{
    const lua_Unsigned seed = luaL_checkunsigned(state, 1);
    ScriptRandom(state).Seed(static_cast<std::int32_t>(seed));
    return 0;
}

// The walk order of pairs: numbers ascending, strings by their bytes, false,
// true, then every other key in the order next gave it.
enum EKeyClass
{
    KEY_NUMBER,
    KEY_STRING,
    KEY_FALSE,
    KEY_TRUE,
    KEY_OTHER,
};

struct SSortKey
{
    int m_Class;
    lua_Number m_Number;
    const char* m_Text;
    std::size_t m_Length;
    int m_Slot;
};

bool KeyBefore(const SSortKey& a, const SSortKey& b)
{
    if (a.m_Class != b.m_Class)
        return a.m_Class < b.m_Class;
    if (a.m_Class == KEY_NUMBER)
        return a.m_Number < b.m_Number;
    if (a.m_Class == KEY_STRING)
    {
        const int order = std::memcmp(a.m_Text, b.m_Text, std::min(a.m_Length, b.m_Length));
        return order != 0 ? order < 0 : a.m_Length < b.m_Length;
    }
    return false;
}

SSortKey DescribeKey(lua_State* state, int slot)
{
    SSortKey key{KEY_OTHER, 0, nullptr, 0, slot};
    switch (lua_type(state, -1))
    {
    case LUA_TNUMBER:
        key.m_Class = KEY_NUMBER;
        key.m_Number = lua_tonumber(state, -1);
        break;
    case LUA_TSTRING:
        // The keys table anchors the string, so its bytes outlive the pop.
        key.m_Class = KEY_STRING;
        key.m_Text = lua_tolstring(state, -1, &key.m_Length);
        break;
    case LUA_TBOOLEAN:
        key.m_Class = lua_toboolean(state, -1) ? KEY_TRUE : KEY_FALSE;
        break;
    default:
        break;
    }
    return key;
}

// Fills the pre-sized table at sortedIndex with the count keys of the table at
// keysIndex in walk order. Raises nothing (the array part is already there);
// false when the sort itself ran out of memory.
bool SortKeys(lua_State* state, int keysIndex, int sortedIndex, int count)
{
    try
    {
        std::vector<SSortKey> keys;
        keys.reserve(static_cast<std::size_t>(count));
        for (int slot = 1; slot <= count; ++slot)
        {
            lua_rawgeti(state, keysIndex, slot);
            keys.push_back(DescribeKey(state, slot));
            lua_pop(state, 1);
        }
        std::stable_sort(keys.begin(), keys.end(), KeyBefore);
        for (int position = 0; position < count; ++position)
        {
            lua_rawgeti(state, keysIndex, keys[static_cast<std::size_t>(position)].m_Slot);
            lua_rawseti(state, sortedIndex, position + 1);
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// The iterator of pairs. Upvalues: the sorted keys, the position reached, the
// table. Keys whose value was cleared during the walk are skipped, as next does.
int NextSortedKey(lua_State* state)
{
    const int keys = lua_upvalueindex(1);
    const int table = lua_upvalueindex(3);
    lua_Integer position = lua_tointeger(state, lua_upvalueindex(2));
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(state, keys));
    while (position < count)
    {
        ++position;
        lua_rawgeti(state, keys, static_cast<int>(position));
        lua_pushvalue(state, -1);
        lua_rawget(state, table);
        if (!lua_isnil(state, -1))
        {
            lua_pushinteger(state, position);
            lua_replace(state, lua_upvalueindex(2));
            return 2;
        }
        lua_pop(state, 2);
    }
    lua_pushinteger(state, position);
    lua_replace(state, lua_upvalueindex(2));
    lua_pushnil(state);
    return 1;
}

// pairs as Lua's, but a table without __pairs is walked over a sorted
// snapshot of its keys.
int SortedPairs(lua_State* state)
{
    if (luaL_getmetafield(state, 1, "__pairs"))
    {
        lua_pushvalue(state, 1);
        lua_call(state, 1, 3);
        return 3;
    }
    luaL_checktype(state, 1, LUA_TTABLE);
    lua_settop(state, 1);
    lua_newtable(state);
    int count = 0;
    lua_pushnil(state);
    while (lua_next(state, 1) != 0)
    {
        lua_pop(state, 1);
        lua_pushvalue(state, -1);
        lua_rawseti(state, 2, ++count);
    }
    lua_createtable(state, count, 0);
    luaL_checkstack(state, 2, "pairs");
    if (!SortKeys(state, 2, 3, count))
        return luaL_error(state, "not enough memory");
    lua_pushinteger(state, 0);
    lua_pushvalue(state, 1);
    lua_pushcclosure(state, NextSortedKey, 3);
    lua_pushvalue(state, 1);
    lua_pushnil(state);
    return 3;
}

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

// string.rep as Lua's, but the result is written by doubling copies rather
// than one repetition at a time: a long result takes milliseconds, not the
// seconds during which no hook would show the watchdog any progress.
int RepeatString(lua_State* state)
{
    std::size_t length = 0;
    std::size_t separatorLength = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const int count = luaL_checkint(state, 2);
    const char* separator = luaL_optlstring(state, 3, "", &separatorLength);
    if (count <= 0)
    {
        lua_pushliteral(state, "");
        return 1;
    }
    const std::size_t unit = length + separatorLength;
    if (unit < length || unit >= (static_cast<std::size_t>(-1) / 2) / static_cast<std::size_t>(count))
        return luaL_error(state, "resulting string too large");
    const std::size_t total = unit * static_cast<std::size_t>(count) - separatorLength;
    luaL_Buffer buffer;
    char* bytes = luaL_buffinitsize(state, &buffer, total);
    std::memcpy(bytes, text, length);
    std::size_t written = length;
    if (written < total)
    {
        std::memcpy(bytes + written, separator, separatorLength);
        written = unit;
    }
    while (written < total)
    {
        const std::size_t piece = std::min(written, total - written);
        std::memcpy(bytes + written, bytes, piece);
        written += piece;
    }
    luaL_pushresultsize(&buffer, total);
    return 1;
}

int MakeThread(lua_State* state)
{
    lua_newthread(state);
    return 1;
}

// The text of a finalizer's error value, for the report (a value that is no
// string is converted in a thread of its own: its __tostring is script code).
void ReportFinalizerError(lua_State* state)
{
    const int type = lua_type(state, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER)
    {
        ReportLuaError(state, std::string());
        return;
    }
    const char* typeName = lua_typename(state, type);
    lua_pushcfunction(state, ConvertErrorValue);
    lua_insert(state, -2);
    if (ResumeInNewThread(state, 1) == LUA_OK && lua_type(state, -1) == LUA_TSTRING)
    {
        ReportLuaError(state, std::string());
        return;
    }
    lua_pop(state, 1);
    ReportScriptError(std::string("(error object is a ") + typeName + " value)");
}

// Runs a script's finalizer (upvalue 1) on the object being collected. Lua
// calls finalizers with the instruction hook off, so the finalizer runs in a
// thread of its own, which has the hook, under a budget of its own (or its
// caller's); a failure is reported and goes no further: nothing here raises,
// since an error would leave the collector at whatever allocation ran it.
int RunFinalizer(lua_State* state)
{
    SScriptStateData* data = DataOf(state);
    if (data == nullptr || data->m_FinalizersStopped)
        return 0;
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushvalue(state, 1);
    const CScriptCallScope scope(state);
    ++data->m_FinalizerThreads;
    const int status = ResumeInNewThread(state, 1);
    --data->m_FinalizerThreads;
    if (status != LUA_OK)
    {
        if (data->m_Exceeded)
            data->m_FinalizersStopped = true;
        ReportFinalizerError(state);
        return 0;
    }
    lua_pop(state, 1);
    return 0;
}

// Puts a script's finalizer (a Lua function) at index behind RunFinalizer.
void WrapFinalizer(lua_State* state, int index)
{
    index = lua_absindex(state, index);
    if (!lua_isfunction(state, index) || lua_iscfunction(state, index))
        return;
    lua_pushvalue(state, index);
    lua_pushcclosure(state, RunFinalizer, 1);
    lua_replace(state, index);
}

bool IsFinalizerKey(lua_State* state, int index)
{
    std::size_t length = 0;
    const char* key = lua_type(state, index) == LUA_TSTRING ? lua_tolstring(state, index, &length) : nullptr;
    return key != nullptr && length == 4 && std::memcmp(key, "__gc", 4) == 0;
}

// setmetatable as Lua's, but a script's finalizer in the metatable is put
// behind RunFinalizer.
int SetMetatableBudgeted(lua_State* state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    if (lua_getmetatable(state, 1) == 0)
        return 1;
    lua_pushliteral(state, "__gc");
    lua_rawget(state, -2);
    if (lua_isfunction(state, -1) && !lua_iscfunction(state, -1))
    {
        WrapFinalizer(state, -1);
        lua_pushliteral(state, "__gc");
        lua_insert(state, -2);
        lua_rawset(state, -3);
    }
    else
    {
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return 1;
}

// rawset as Lua's, but a Lua function stored under "__gc" is put behind
// RunFinalizer, since the table may be the metatable of an object that the
// collector will finalize.
int RawSetBudgeted(lua_State* state)
{
    if (IsFinalizerKey(state, 2))
        WrapFinalizer(state, 3);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

void WrapGlobal(lua_State* state, const char* name, lua_CFunction wrapper)
{
    lua_getglobal(state, name);
    lua_pushcclosure(state, wrapper, 1);
    lua_setglobal(state, name);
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

void ClearField(lua_State* state, int tableIndex, const char* name)
{
    lua_pushnil(state);
    lua_setfield(state, tableIndex, name);
}

// package keeps only the preload searcher: the script loader comes next; the
// path and C searchers, loadlib and searchpath are gone.
void RestrictPackage(lua_State* state)
{
    lua_getglobal(state, LUA_LOADLIBNAME);
    const int package = lua_gettop(state);
    lua_getfield(state, package, "searchers");
    lua_createtable(state, 2, 0);
    lua_rawgeti(state, -2, 1);
    lua_rawseti(state, -2, 1);
    lua_pushvalue(state, -1);
    lua_setfield(state, package, "searchers");
    lua_setfield(state, package, "loaders");
    lua_pop(state, 1);
    for (const char* name : {"loadlib", "searchpath", "path", "cpath"})
        ClearField(state, package, name);
    lua_pop(state, 1);
}

// Opens the libraries a script may use; runs protected, so that running out
// of memory half-way is a status rather than a panic.
// The globals' __newindex: a new global only outside the calls the game
// makes for a country's AI at work.
int GuardGlobalAssignment(lua_State* state)
{
    const SScriptStateData* data = DataOf(state);
    const CScriptCallContext* context = CScriptCallContext::GetCurrent();
    if (data != nullptr && data->m_GameCalls > 0 && context != nullptr &&
        context->GetMode() == CScriptCallContext::MODE_AI)
    {
        const char* name = lua_type(state, 2) == LUA_TSTRING ? lua_tostring(state, 2) : "?";
        return luaL_error(state, "assignment to the global '%s' during a call from the game", name);
    }
    lua_settop(state, 3);
    lua_rawset(state, 1);
    return 0;
}

void GuardGlobals(lua_State* state)
{
    lua_pushglobaltable(state);
    lua_createtable(state, 0, 2);
    lua_pushcfunction(state, GuardGlobalAssignment);
    lua_setfield(state, -2, "__newindex");
    lua_setmetatable(state, -2);
    lua_pop(state, 1);
}

int OpenScriptLibraries(lua_State* state)
{
    const luaL_Reg libraries[] = {
        {"_G", luaopen_base},
        {LUA_LOADLIBNAME, luaopen_package},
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
    WrapGlobal(state, "setmetatable", SetMetatableBudgeted);
    WrapGlobal(state, "rawset", RawSetBudgeted);
    lua_pushcfunction(state, SortedPairs);
    lua_setglobal(state, "pairs");

    lua_getglobal(state, LUA_STRLIBNAME);
    InstallBudgetedPatterns(state);
    lua_pushcfunction(state, RepeatString);
    lua_setfield(state, -2, "rep");
    lua_pop(state, 1);

    lua_getglobal(state, LUA_MATHLIBNAME);
    lua_pushcfunction(state, MathRandom);
    lua_setfield(state, -2, "random");
    lua_pushcfunction(state, MathRandomSeed);
    lua_setfield(state, -2, "randomseed");
    lua_pop(state, 1);

    RestrictPackage(state);
    InstallScriptLoader(state);
    GuardGlobals(state);
    return 0;
}

struct SStateRegistry
{
    std::recursive_mutex m_Lock;
    std::vector<lua_State*> m_States;
    LuaStateInitialiser m_Initialiser = nullptr;
};

// Never destroyed: the pool's worker threads may end after the program's
// static objects are gone, and each still takes its state out of the list.
SStateRegistry& Registry()
{
    static SStateRegistry* const registry = new SStateRegistry;
    return *registry;
}

// The calling thread's state; closed at the end of the thread.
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

constexpr const char* PLAIN_VALUE_OPERAND_MESSAGE = "no operator %s for a plain value and this game object";

// An operator with a plain value on its left and a bound object on its right
// goes to the object's class; where the class lacks it, the binding library
// aborts the program instead of raising the script's error, so the guard
// raises that error first and leaves every other case to the library.
bool RightOperandLacks(lua_State* state, const char* name)
{
    luabind::detail::object_rep* right = luabind::detail::get_instance(state, 2);
    if (right == nullptr || right->crep() == nullptr)
        return true;
    right->crep()->get_table(state);
    lua_pushstring(state, name);
    lua_rawget(state, -2);
    const bool lacks = lua_isnil(state, -1);
    lua_pop(state, 2);
    return lacks;
}

int GuardedOperator(lua_State* state)
{
    const char* name = lua_tostring(state, lua_upvalueindex(2));
    if (luabind::detail::get_instance(state, 1) == nullptr && RightOperandLacks(state, name))
        return luaL_error(state, PLAIN_VALUE_OPERAND_MESSAGE, name);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// The metatable every bound object shares is kept in the registry; it is the
// table that hides itself from scripts and holds the comparison operator.
bool IsInstanceMetatable(lua_State* state, int index)
{
    lua_getfield(state, index, "__metatable");
    const bool hidden = lua_isboolean(state, -1) != 0;
    lua_getfield(state, index, "__lt");
    const bool compares = lua_iscfunction(state, -1) != 0;
    lua_pop(state, 2);
    return hidden && compares;
}

void GuardBinaryOperators(lua_State* state, int metatable)
{
    for (const char* name : {"__add", "__sub", "__mul", "__div", "__mod", "__pow", "__lt", "__le", "__eq", "__concat"})
    {
        lua_getfield(state, metatable, name);
        if (!lua_iscfunction(state, -1))
        {
            lua_pop(state, 1);
            continue;
        }
        lua_pushstring(state, name);
        lua_pushcclosure(state, GuardedOperator, 2);
        lua_setfield(state, metatable, name);
    }
}

void GuardInstanceOperators(lua_State* state)
{
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX) != 0)
    {
        if (lua_istable(state, -1) && IsInstanceMetatable(state, lua_gettop(state)))
            GuardBinaryOperators(state, lua_gettop(state));
        lua_pop(state, 1);
    }
}

void OpenLuabind(lua_State* state)
{
    luabind::open(state);
    GuardInstanceOperators(state);
}

struct SProtectedSetUp
{
    void (*m_SetUp)(lua_State* state);
    bool m_Threw = false;
};

// Runs the set-up behind the light userdata argument; no exception leaves it.
int RunSetUp(lua_State* state)
{
    auto* job = static_cast<SProtectedSetUp*>(lua_touserdata(state, 1));
    lua_pop(state, 1);
    try
    {
        job->m_SetUp(state);
    }
    catch (...)
    {
        job->m_Threw = true;
    }
    return 0;
}
} // namespace

CLuaState::CLuaState() : CLuaState(SCRIPT_MEMORY_LIMIT)
{
}

CLuaState::CLuaState(std::size_t memoryLimit) : m_Data(std::make_unique<SScriptStateData>())
{
    m_Data->m_OwnBudget = std::make_unique<CScriptMemoryBudget>(memoryLimit);
    m_Data->m_Budget = m_Data->m_OwnBudget.get();
    Open();
}

CLuaState::CLuaState(CScriptMemoryBudget& budget) : m_Data(std::make_unique<SScriptStateData>())
{
    m_Data->m_Budget = &budget;
    Open();
}

void CLuaState::Open()
{
    m_Data->m_BlockOffset = BlockOffset();
    m_Data->m_OwnRandom.Seed(GetRandomSeed());
    m_State = lua_newstate(AllocateScriptMemory, m_Data.get());
    if (m_State == nullptr)
        throw std::bad_alloc();
    lua_atpanic(m_State, LogPanic);
    lua_pushcfunction(m_State, OpenScriptLibraries);
    if (lua_pcall(m_State, 0, 0, 0) != LUA_OK || !RunProtectedSetUp(m_State, OpenLuabind))
    {
        lua_close(m_State);
        throw std::bad_alloc();
    }
    lua_sethook(m_State, CountInstructions, LUA_MASKCOUNT, SCRIPT_HOOK_INTERVAL);
    lua_gc(m_State, LUA_GCSETPAUSE, COLLECTOR_PAUSE_PERCENT);
    m_Data->m_CollectorPause = COLLECTOR_PAUSE_PERCENT;
    m_Data->m_MainThread = m_State;
    WatchScriptActivity(&m_Data->m_Activity);
}

CLuaState::~CLuaState()
{
    // Closing runs the finalizers that are left.
    m_Data->m_Activity.Enter();
    lua_close(m_State);
    m_Data->m_Activity.Leave();
    UnwatchScriptActivity(&m_Data->m_Activity);
}

namespace
{
void PaceCollector(lua_State* state, SScriptStateData& data)
{
    const CScriptMemoryBudget& budget = *data.m_Budget;
    const bool crowded = budget.GetHeld() >= budget.GetLimit() / CROWDED_BUDGET_DIVISOR;
    const int pause = crowded ? CROWDED_COLLECTOR_PAUSE_PERCENT : COLLECTOR_PAUSE_PERCENT;
    if (pause == data.m_CollectorPause)
        return;
    lua_gc(state, LUA_GCSETPAUSE, pause);
    data.m_CollectorPause = pause;
}
} // namespace

CGameCallScope::CGameCallScope(lua_State* state) : m_Data(DataOf(state))
{
    if (m_Data == nullptr)
        return;
    ++m_Data->m_GameCalls;
    PaceCollector(state, *m_Data);
}

CGameCallScope::~CGameCallScope()
{
    if (m_Data != nullptr)
        --m_Data->m_GameCalls;
}

bool RunProtectedSetUp(lua_State* state, void (*setUp)(lua_State* state))
{
    const int top = lua_gettop(state);
    SScriptStateData* data = DataOf(state);
    const bool wasSettingUp = data != nullptr && data->m_SettingUp;
    if (data != nullptr)
        data->m_SettingUp = true;
    SProtectedSetUp job{setUp};
    bool succeeded = false;
    if (lua_checkstack(state, 2) != 0)
    {
        lua_pushcfunction(state, RunSetUp);
        lua_pushlightuserdata(state, &job);
        succeeded = lua_pcall(state, 1, 0, 0) == LUA_OK && !job.m_Threw;
    }
    if (data != nullptr)
        data->m_SettingUp = wasSettingUp;
    lua_settop(state, top);
    return succeeded;
}

CScriptCallScope::CScriptCallScope(lua_State* state, CMersenneTwister* random)
    : m_State(state), m_Data(DataOf(state))
{
    if (m_Data == nullptr)
        return;
    m_Data->m_Activity.Enter();
    if (m_Data->m_Depth++ == 0)
    {
        m_Data->m_Instructions = 0;
        ++m_Data->m_CallNumber;
    }
    m_PreviousRandom = m_Data->m_BoundRandom;
    if (random != nullptr)
        m_Data->m_BoundRandom = random;
}

CScriptCallScope::~CScriptCallScope()
{
    if (m_Data == nullptr)
        return;
    m_Data->m_BoundRandom = m_PreviousRandom;
    m_Data->m_Activity.Leave();
    if (--m_Data->m_Depth > 0)
        return;
    NoteCallInstructions(m_Data->m_Instructions);
    if (!m_Data->m_Exceeded)
        return;
    m_Data->m_Exceeded = false;
    lua_sethook(m_State, CountInstructions, LUA_MASKCOUNT, SCRIPT_HOOK_INTERVAL);
}

std::int32_t DrawScriptRandom(lua_State* state)
{
    if (DataOf(state) == nullptr)
    {
        thread_local CMersenneTwister plain = [] {
            CMersenneTwister seeded;
            seeded.Seed(GetRandomSeed());
            return seeded;
        }();
        return plain.Next();
    }
    return ScriptRandom(state).Next();
}

std::int32_t GetScriptCallPeak()
{
    return g_CallPeak.load(std::memory_order_relaxed);
}

void ResetScriptCallPeak()
{
    g_CallPeak.store(0, std::memory_order_relaxed);
}

void ChargeScriptWork(lua_State* state, std::int32_t work)
{
    SScriptStateData* data = DataOf(state);
    if (data == nullptr || data->m_Depth == 0)
        return;
    // Level 1 is the script that called the library function.
    if (SpendBudget(state, *data, work))
        RaiseBudgetSpent(state, 1);
}

int ResumeInNewThread(lua_State* state, int argumentCount)
{
    const int function = lua_gettop(state) - argumentCount;
    lua_pushcfunction(state, MakeThread);
    const int made = lua_pcall(state, 0, 1, 0);
    if (made != LUA_OK)
    {
        lua_replace(state, function);
        lua_settop(state, function);
        return made;
    }
    // The thread stays on the stack, anchored, while it runs.
    lua_State* thread = lua_tothread(state, -1);
    lua_insert(state, function);
    lua_xmove(state, thread, argumentCount + 1);
    int status = lua_resume(thread, state, argumentCount);
    if (status == LUA_YIELD)
        status = LUA_OK;
    if (status == LUA_OK)
    {
        if (lua_gettop(thread) == 0)
            lua_pushnil(thread);
        else
            lua_settop(thread, 1);
    }
    lua_xmove(thread, state, 1);
    lua_remove(state, function);
    return status;
}

std::size_t GetScriptMemoryLeft(lua_State* state)
{
    const SScriptStateData* data = DataOf(state);
    if (data == nullptr)
        return static_cast<std::size_t>(-1);
    return data->m_Budget->GetLeft();
}

namespace
{
int CollectGarbage(lua_State* state)
{
    lua_gc(state, LUA_GCCOLLECT, 0);
    return 0;
}

// Pushes whether the step ended the collector's cycle.
int StepCollector(lua_State* state)
{
    lua_pushboolean(state, lua_gc(state, LUA_GCSTEP, IDLE_COLLECTOR_STEP_KB));
    return 1;
}
} // namespace

// The collection runs protected: a finalizer that fails for want of memory
// must not jump over the caller's C++ frames.
bool ReserveScriptMemory(lua_State* state, std::size_t bytes)
{
    SScriptStateData* data = DataOf(state);
    if (data == nullptr)
        return true;
    if (data->m_Budget->TryTake(bytes))
        return true;
    if (lua_checkstack(state, 2) == 0)
        return false;
    lua_pushcfunction(state, CollectGarbage);
    if (lua_pcall(state, 0, 0, 0) != LUA_OK)
        lua_pop(state, 1);
    return data->m_Budget->TryTake(bytes);
}

void ReturnScriptMemory(lua_State* state, std::size_t bytes)
{
    SScriptStateData* data = DataOf(state);
    if (data != nullptr)
        data->m_Budget->Give(bytes);
}

bool IsScriptBudgetSpent(lua_State* state)
{
    const SScriptStateData* data = DataOf(state);
    return data != nullptr && data->m_Exceeded;
}

const std::uint64_t* GetScriptCallCounter(lua_State* state)
{
    SScriptStateData* data = DataOf(state);
    return data != nullptr ? &data->m_CallNumber : nullptr;
}

void SetLuaStateInitialiser(LuaStateInitialiser initialiser)
{
    SStateRegistry& registry = Registry();
    std::lock_guard<std::recursive_mutex> guard(registry.m_Lock);
    registry.m_Initialiser = initialiser;
}

// Never destroyed: the pool's worker threads may close their states after the
// program's static objects are gone.
CScriptMemoryBudget& GetGameScriptMemoryBudget()
{
    static CScriptMemoryBudget* const budget = new CScriptMemoryBudget(SCRIPT_MEMORY_LIMIT);
    return *budget;
}

lua_State* GetLuaState()
{
    if (t_ThreadState.m_State)
        return t_ThreadState.m_State->Get();

    SStateRegistry& registry = Registry();
    lua_State* state = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(registry.m_Lock);
        // The state is the thread's from here on, so a binding that asks for
        // it while the start-up script runs gets this one rather than making another.
        t_ThreadState.m_State = std::make_unique<CLuaState>(GetGameScriptMemoryBudget());
        state = t_ThreadState.m_State->Get();
        if (registry.m_Initialiser != nullptr && !RunProtectedSetUp(state, registry.m_Initialiser))
            LOG(LOG_CATEGORY_ERROR) << "The script bindings could not be registered (not enough memory)" << std::endl;
    }
    try
    {
        RunScriptFile(AUTOEXEC_SCRIPT_PATH, state, std::string());
    }
    catch (const CFileException&)
    {
        // The file system has logged the missing file; the state serves without it.
    }
    std::lock_guard<std::recursive_mutex> guard(registry.m_Lock);
    registry.m_States.push_back(state);
    return state;
}

bool StepIdleCollector()
{
    if (!t_ThreadState.m_State)
        return false;
    lua_State* state = t_ThreadState.m_State->Get();
    SScriptStateData* data = DataOf(state);
    if (data == nullptr || data->m_Depth > 0 || data->m_GameCalls > 0 || lua_checkstack(state, 2) == 0)
        return false;
    const int held = lua_gc(state, LUA_GCCOUNT, 0);
    if (!data->m_IdleCycleRunning && held < data->m_IdleCycleEndKB + IDLE_CYCLE_GROWTH_KB)
        return false;
    data->m_IdleCycleRunning = true;
    data->m_Activity.Enter();
    lua_pushcfunction(state, StepCollector);
    const bool ended = lua_pcall(state, 0, 1, 0) != LUA_OK || lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    data->m_Activity.Leave();
    if (!ended)
        return true;
    data->m_IdleCycleRunning = false;
    data->m_IdleCycleEndKB = lua_gc(state, LUA_GCCOUNT, 0);
    return false;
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
