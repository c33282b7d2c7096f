#include "persistence/lua_state.h"

#include "maths/mersenne_twister.h"
#include "persistence/lua_interface.h"
#include "persistence/script_memory_budget.h"
#include "persistence/script_watchdog.h"
#include "platform/log_sinks.h"
#include "valkenrathlib/persistence/lua_fixture.h"

#include <lua.hpp>

#include "valkenrathlib/persistence/lua_memory_fill.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
class LuaStateTest : public CLuaFixture
{
};

int GetGlobalInt(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    const int value = static_cast<int>(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return value;
}

void MarkInitialised(lua_State* state)
{
    lua_pushinteger(state, 5);
    lua_setglobal(state, "bound");
}

void CollectState(lua_State* state, void* context)
{
    static_cast<std::vector<lua_State*>*>(context)->push_back(state);
}

std::vector<lua_State*> LiveStates()
{
    std::vector<lua_State*> states;
    ForEachLuaState(CollectState, &states);
    return states;
}
} // namespace

TEST_F(LuaStateTest, EachThreadGetsOneStateMadeOnFirstUse)
{
    // The start-up script sees what the initialiser registered.
    WriteFile("script/autoexec.lua", "runs = (runs or 0) + 1\nseen = bound\n");
    SetLuaStateInitialiser(MarkInitialised);

    lua_State* mine = GetLuaState();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(GetLuaState(), mine);
    EXPECT_EQ(GetGlobalInt(mine, "runs"), 1);
    EXPECT_EQ(GetGlobalInt(mine, "seen"), 5);

    lua_State* other = nullptr;
    int otherRuns = 0;
    std::size_t liveWhileOtherRuns = 0;
    std::thread worker([&] {
        other = GetLuaState();
        otherRuns = GetGlobalInt(other, "runs");
        liveWhileOtherRuns = LiveStates().size();
    });
    worker.join();
    EXPECT_NE(other, mine);
    EXPECT_EQ(otherRuns, 1);
    EXPECT_EQ(liveWhileOtherRuns, 2u);
    // The worker's state went with its thread.
    EXPECT_EQ(LiveStates(), std::vector<lua_State*>{mine});

    ReleaseLuaState();
    EXPECT_TRUE(LiveStates().empty());
    lua_State* renewed = GetLuaState();
    EXPECT_EQ(GetGlobalInt(renewed, "runs"), 1);
}

namespace
{
// The status of running the chunk in the state.
int RunChunk(lua_State* state, const char* chunk)
{
    int status = luaL_loadstring(state, chunk);
    if (status == LUA_OK)
        status = lua_pcall(state, 0, 0, 0);
    lua_settop(state, 0);
    return status;
}
} // namespace

// A megabyte kept alive puts Lua's own next cycle ten megabytes away, so
// the two megabytes of garbage made next are taken by the idle steps alone:
// in many small steps, each outside every call, ending with the cycle.
TEST_F(LuaStateTest, IdleStepsTakeTheThreadsGarbageInSmallStepsUpToTheCycleEnd)
{
    bool steppedWithoutState = true;
    std::thread([&] { steppedWithoutState = StepIdleCollector(); }).join();
    EXPECT_FALSE(steppedWithoutState);

    lua_State* state = GetLuaState();
    ASSERT_EQ(RunChunk(state, "kept = string.rep('k', 1024 * 1024)\n"
                              "setmetatable({}, {__gc = function() finalized = 'yes' end})"),
              LUA_OK);
    lua_gc(state, LUA_GCCOLLECT, 0);
    ASSERT_EQ(RunChunk(state, "finalized = nil\nsetmetatable({}, {__gc = function() finalized = 'yes' end})\n"
                              "for i = 1, 2048 do local scrap = string.rep('g', 1024) .. i end"),
              LUA_OK);
    const int full = lua_gc(state, LUA_GCCOUNT, 0);
    {
        const CScriptCallScope call(state);
        EXPECT_FALSE(StepIdleCollector());
        EXPECT_EQ(lua_gc(state, LUA_GCCOUNT, 0), full);
    }
    int steps = 1;
    while (StepIdleCollector())
        ASSERT_LT(++steps, 100000);
    EXPECT_GT(steps, 10);
    const int left = lua_gc(state, LUA_GCCOUNT, 0);
    EXPECT_LT(left, full - 1024);
    lua_getglobal(state, "finalized");
    EXPECT_STREQ(lua_tostring(state, -1), "yes");
    lua_pop(state, 1);
    EXPECT_EQ(lua_gettop(state), 0);
    // Nothing grew since the cycle ended: no new cycle is started for it.
    EXPECT_FALSE(StepIdleCollector());
    EXPECT_EQ(lua_gc(state, LUA_GCCOUNT, 0), left);
}

TEST(ScriptMemoryBudgetTest, StatesThatShareABudgetAreRefusedWhatTheirSumWouldTakePastIt)
{
    CScriptMemoryBudget budget(script_test::FILLED_STATE_LIMIT);
    CLuaState first(budget);
    CLuaState second(budget);
    // Six megabytes, made in a buffer of six more: each state alone has room
    // for it, the two together do not.
    const char* const takeSixMegabytes = "big = string.rep('x', 6 * 1024 * 1024)";
    ASSERT_EQ(RunChunk(first.Get(), takeSixMegabytes), LUA_OK);
    EXPECT_EQ(GetScriptMemoryLeft(first.Get()), GetScriptMemoryLeft(second.Get()));
    EXPECT_LT(GetScriptMemoryLeft(second.Get()), std::size_t{10} << 20);
    EXPECT_EQ(RunChunk(second.Get(), takeSixMegabytes), LUA_ERRMEM);
    EXPECT_EQ(RunChunk(second.Get(), "small = string.rep('x', 1000)"), LUA_OK);
    EXPECT_FALSE(ReserveScriptMemory(second.Get(), std::size_t{10} << 20));
    // What one state gives back, the other may take.
    ASSERT_EQ(RunChunk(first.Get(), "big = nil; collectgarbage()"), LUA_OK);
    EXPECT_EQ(RunChunk(second.Get(), takeSixMegabytes), LUA_OK);
    EXPECT_EQ(RunChunk(first.Get(), takeSixMegabytes), LUA_ERRMEM);
}

TEST(ScriptMemoryBudgetTest, GarbageBeyondTheLimitIsCollectedRatherThanRefused)
{
    // Four megabytes kept alive under a limit of sixteen: the collector's
    // own pace would let the garbage grow past the limit before it runs, so
    // the limit itself must make the state collect.
    CLuaState state(script_test::FILLED_STATE_LIMIT);
    ASSERT_EQ(RunChunk(state.Get(), "kept = string.rep('k', 4 * 1024 * 1024)\n"
                                    "for i = 1, 400 do local piece = string.rep('g', 256 * 1024) .. i end"),
              LUA_OK);
    EXPECT_LT(static_cast<std::size_t>(lua_gc(state.Get(), LUA_GCCOUNT, 0)) << 10, script_test::FILLED_STATE_LIMIT);
}

TEST(ScriptMemoryBudgetTest, AStateCollectsAtLuasOwnPaceOnceItsSharedBudgetIsCrowded)
{
    // The pause a game call leaves, read back by setting it again.
    const auto pauseOfAGameCall = [](lua_State* state) {
        const CGameCallScope call(state);
        const int pause = lua_gc(state, LUA_GCSETPAUSE, 0);
        lua_gc(state, LUA_GCSETPAUSE, pause);
        return pause;
    };
    CScriptMemoryBudget budget(script_test::FILLED_STATE_LIMIT);
    CLuaState first(budget);
    CLuaState second(budget);
    const int slow = pauseOfAGameCall(second.Get());
    EXPECT_GT(slow, 200);
    // The other state holds more than a quarter of the budget: this state's
    // garbage would crowd it out.
    ASSERT_EQ(RunChunk(first.Get(), "big = string.rep('x', 6 * 1024 * 1024)"), LUA_OK);
    EXPECT_EQ(pauseOfAGameCall(second.Get()), 200);
    ASSERT_EQ(RunChunk(first.Get(), "big = nil; collectgarbage()"), LUA_OK);
    EXPECT_EQ(pauseOfAGameCall(second.Get()), slow);
}

TEST_F(LuaStateTest, EveryThreadsStateDrawsOnTheGamesOneBudget)
{
    lua_State* mine = GetLuaState();
    EXPECT_EQ(GetScriptMemoryLeft(mine), GetGameScriptMemoryBudget().GetLeft());
    std::size_t leftBefore = 0;
    std::size_t leftAfter = 0;
    std::thread worker([&] {
        lua_State* other = GetLuaState();
        leftBefore = GetScriptMemoryLeft(mine);
        RunChunk(other, "held = string.rep('x', 4 * 1024 * 1024)");
        leftAfter = GetScriptMemoryLeft(mine);
    });
    worker.join();
    // Four megabytes held, less what the collector freed on the way.
    EXPECT_GT(leftBefore - leftAfter, std::size_t{3} << 20);
    // The worker's state went with its thread, and its bytes with it.
    EXPECT_GT(GetScriptMemoryLeft(mine), leftAfter + (std::size_t{3} << 20));
}

namespace
{
std::thread g_OtherThread;
std::atomic<bool> g_OtherStarted{false};

// Called by the start-up script: the first call has another thread make its
// state and waits for it, which it could not do if the start-up script ran
// under the lock that the making of states takes.
int MakeOtherThreadsState(lua_State* state)
{
    if (g_OtherStarted.exchange(true))
    {
        lua_pushboolean(state, 0);
        return 1;
    }
    // The test joins the thread once this state is made.
    auto made = std::make_shared<std::promise<void>>();
    std::future<void> done = made->get_future();
    g_OtherThread = std::thread([made] {
        GetLuaState();
        made->set_value();
    });
    const bool ready = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    lua_pushboolean(state, ready ? 1 : 0);
    return 1;
}

void RegisterOtherThreadsState(lua_State* state)
{
    lua_register(state, "other_threads_state", MakeOtherThreadsState);
}
} // namespace

TEST_F(LuaStateTest, StartUpScriptRunsOutsideTheStateLock)
{
    WriteFile("script/autoexec.lua", "made = other_threads_state()\n");
    SetLuaStateInitialiser(RegisterOtherThreadsState);
    lua_State* state = GetLuaState();
    if (g_OtherThread.joinable())
        g_OtherThread.join();
    lua_getglobal(state, "made");
    EXPECT_TRUE(lua_toboolean(state, -1));
    lua_pop(state, 1);
}

TEST_F(LuaStateTest, MissingStartUpScriptIsLoggedAndTheStateStillServes)
{
    lua_State* state = GetLuaState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Logged(LOG_CATEGORY_VALKENRATH_ERROR),
              std::vector<std::string>{"Could not open file: script/autoexec.lua\n"});
    EXPECT_TRUE(Logged(LOG_CATEGORY_KERNEL_RELEASE).empty());
    EXPECT_EQ(LiveStates(), std::vector<lua_State*>{state});
    EXPECT_EQ(luaL_dostring(state, "x = math.max(1, 2)"), LUA_OK);
    EXPECT_EQ(GetGlobalInt(state, "x"), 2);
}

TEST_F(LuaStateTest, FailingStartUpScriptIsReported)
{
    WriteFile("script/autoexec.lua", "before = 1\nerror('bad defines')\n");
    lua_State* state = GetLuaState();
    EXPECT_EQ(GetGlobalInt(state, "before"), 1);
    const std::vector<std::string> errors = Logged(LOG_CATEGORY_KERNEL_RELEASE);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad defines"), std::string::npos) << errors[0];
}

namespace
{
class ScriptLimitsTest : public CLuaFixture
{
protected:
    // Runs a chunk outside every call from the game.
    void Define(const char* code)
    {
        ASSERT_EQ(luaL_dostring(m_State.Get(), code), LUA_OK) << lua_tostring(m_State.Get(), -1);
    }

    std::vector<std::string> Errors() const { return Logged(LOG_CATEGORY_KERNEL_RELEASE); }

    std::string GlobalText(const char* name)
    {
        lua_getglobal(m_State.Get(), name);
        const char* text = lua_tostring(m_State.Get(), -1);
        const std::string value = text != nullptr ? text : "";
        lua_pop(m_State.Get(), 1);
        return value;
    }

    CLuaState m_State{script_test::FILLED_STATE_LIMIT};
};

// A C function that calls a script function back, as a bound member of the
// game that calls into the scripts does.
int CallBack(lua_State* state)
{
    CallGlobalFunction(lua_tostring(state, 1), state);
    return 0;
}
} // namespace

TEST_F(ScriptLimitsTest, EndlessLoopEndsAtTheBudgetAndNoPcallSwallowsIt)
{
    Define("function spin() while true do end end\n"
           "function swallow() pcall(spin); caught = 'yes' end\n"
           "function fine() done = 'yes' end\n");

    EXPECT_EQ(CallGlobalFunction("spin", m_State.Get()), LUA_ERRRUN);
    std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    // At the line that was running.
    EXPECT_EQ(errors[0].rfind("\nLUA Error: [string ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("]:1: script instruction limit exceeded (20000000)"), std::string::npos) << errors[0];

    EXPECT_NE(CallGlobalFunction("swallow", m_State.Get()), LUA_OK);
    EXPECT_EQ(GlobalText("caught"), "");
    EXPECT_EQ(Errors().size(), 2u);

    // The next call has a budget of its own.
    EXPECT_EQ(CallGlobalFunction("fine", m_State.Get()), LUA_OK);
    EXPECT_EQ(GlobalText("done"), "yes");
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_EQ(lua_gettop(m_State.Get()), 0);
}

TEST_F(ScriptLimitsTest, NestedCallsShareTheBudget)
{
    lua_register(m_State.Get(), "callback", CallBack);
    // Each half takes about 12 million instructions: one fits, two do not.
    Define("function half() for i = 1, 12000000 do end end\n"
           "function once() callback('half'); finished = 'once' end\n"
           "function twice() callback('half'); callback('half'); finished = 'twice' end\n");

    EXPECT_EQ(CallGlobalFunction("once", m_State.Get()), LUA_OK);
    EXPECT_EQ(GlobalText("finished"), "once");
    EXPECT_TRUE(Errors().empty());

    EXPECT_NE(CallGlobalFunction("twice", m_State.Get()), LUA_OK);
    EXPECT_EQ(GlobalText("finished"), "once");
    const std::vector<std::string> errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("script instruction limit exceeded (20000000)"), std::string::npos) << errors.back();
}

TEST_F(ScriptLimitsTest, HugeAllocationFailsWithLuasMemoryError)
{
    Define("function grow() big = string.rep('x', 1024 * 1024 * 1024) end\n"
           "function small() small_text = string.rep('x', 10) end\n");
    EXPECT_EQ(CallGlobalFunction("grow", m_State.Get()), LUA_ERRMEM);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind("\nLUA Error: not enough memory", 0), 0u) << Errors()[0];
    EXPECT_EQ(CallGlobalFunction("small", m_State.Get()), LUA_OK);
    EXPECT_EQ(GlobalText("small_text"), "xxxxxxxxxx");
}

TEST_F(ScriptLimitsTest, FinalizersRunUnderTheBudget)
{
    Define("function make(body) setmetatable({}, {__gc = load(body)}) end\n");
    const struct
    {
        const char* body;
        std::size_t errors;
        const char* finalized;
    } cases[] = {
        {"finalized = 'yes'", 0, "yes"},
        {"finalized = 'failed'; error('late')", 1, "failed"},
        {"while true do end", 1, ""},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.body);
        m_Log.clear();
        Define("finalized = nil");
        lua_getglobal(m_State.Get(), "make");
        lua_pushstring(m_State.Get(), entry.body);
        ASSERT_EQ(CallProtected(m_State.Get(), 1, 0), LUA_OK);
        const auto start = std::chrono::steady_clock::now();
        // A collection outside every call from the game.
        lua_gc(m_State.Get(), LUA_GCCOLLECT, 0);
        // The watchdog's 3 seconds plus the death test's re-run of this
        // sanitized binary, which takes seconds of its own on a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(GlobalText("finalized"), entry.finalized);
        ASSERT_EQ(Errors().size(), entry.errors);
        if (entry.errors > 0)
            EXPECT_EQ(Errors()[0].rfind("\nLUA Error: [string \"", 0), 0u) << Errors()[0];
        EXPECT_EQ(lua_gettop(m_State.Get()), 0);
    }
    EXPECT_NE(Errors()[0].find("script instruction limit exceeded"), std::string::npos) << Errors()[0];
    Define("after = 'yes'");
    EXPECT_EQ(GlobalText("after"), "yes");
}

TEST_F(ScriptLimitsTest, LoopingFinalizersAtCloseEndWithOneErrorLine)
{
    const auto start = std::chrono::steady_clock::now();
    {
        CLuaState state;
        ASSERT_EQ(luaL_dostring(state.Get(), "for i = 1, 50 do setmetatable({}, {__gc = function() while true do end end}) end\n"
                                             "keep = {}\n"
                                             "for i = 1, 50 do keep[i] = setmetatable({}, {__gc = function() while true do end end}) end\n"),
                  LUA_OK);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("script instruction limit exceeded"), std::string::npos) << errors[0];
}

TEST_F(ScriptLimitsTest, FinalizersPutUnderGcByRawsetAndFailuresOfAnyValueRunUnderTheBudget)
{
    const char* const script = "function make(marker, body)\n"
                               "  local mt = {__gc = marker}\n"
                               "  setmetatable({}, mt)\n"
                               "  rawset(mt, '__gc', load(body))\n"
                               "end\n"
                               "looping_text = setmetatable({}, {__tostring = function() while true do end end})\n"
                               "plain_text = setmetatable({}, {__tostring = function() return 'told' end})\n";
    const struct
    {
        const char* marker;
        const char* body;
        const char* error;
    } cases[] = {
        // The collector would call the function put there later with hooks off.
        {"true", "while true do end", "script instruction limit exceeded"},
        {"function() end", "while true do end", "script instruction limit exceeded"},
        {"true", "finalized = 'yes'", nullptr},
        // An error value that is no string is described, its __tostring under the budget too.
        {"true", "error({})", "(error object is a table value)"},
        {"true", "error(looping_text)", "(error object is a table value)"},
        {"true", "error(plain_text)", "told"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(std::string(entry.marker) + " / " + entry.body);
        m_Log.clear();
        // A state of its own: one finalizer that spends its budget stops the state's later ones.
        CLuaState state;
        const std::string call = std::string("make(") + entry.marker + ", [[" + entry.body + "]])";
        ASSERT_EQ(luaL_dostring(state.Get(), script), LUA_OK);
        ASSERT_EQ(luaL_dostring(state.Get(), call.c_str()), LUA_OK) << lua_tostring(state.Get(), -1);
        const auto start = std::chrono::steady_clock::now();
        lua_gc(state.Get(), LUA_GCCOLLECT, 0);
        // The watchdog's 3 seconds plus the death test's re-run of this
        // sanitized binary, which takes seconds of its own on a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        if (entry.error == nullptr)
        {
            EXPECT_TRUE(Errors().empty());
            lua_getglobal(state.Get(), "finalized");
            EXPECT_STREQ(lua_tostring(state.Get(), -1), "yes");
            lua_pop(state.Get(), 1);
        }
        else
        {
            ASSERT_EQ(Errors().size(), 1u);
            EXPECT_NE(Errors()[0].find(entry.error), std::string::npos) << Errors()[0];
        }
        EXPECT_EQ(lua_gettop(state.Get()), 0);
    }
}

namespace
{
// A set-up from C++ that needs memory in the state.
void MakeRegistryTables(lua_State* state)
{
    for (int i = 0; i < 1000; ++i)
    {
        lua_newtable(state);
        lua_setfield(state, LUA_REGISTRYINDEX, ("set_up_" + std::to_string(i)).c_str());
    }
}
} // namespace

TEST_F(ScriptLimitsTest, AStateWithItsMemoryFullFailsEveryEntryFromTheGameNotTheProgram)
{
    Define((std::string(script_test::FILL_MEMORY_LUA) +
            "told = setmetatable({}, {__tostring = function() return 'told ' .. string.rep('x', 1024 * 1024) end})\n"
            "function raise() error(told) end\n"
            "setmetatable({}, {__gc = function() fill(); error(told) end})\n")
               .c_str());

    // The finalizer fills the memory and fails: its report needs none.
    lua_gc(m_State.Get(), LUA_GCCOLLECT, 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind("\nLUA Error: (error object is a table value)", 0), 0u) << Errors()[0];
    // The collector was stopped in the finalizer: what it left as garbage is filled up as well.
    Define("fill()");

    EXPECT_EQ(CallGlobalFunction("raise", m_State.Get()), LUA_ERRRUN);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1].rfind("\nLUA Error: (error object is a table value)", 0), 0u) << Errors()[1];

    // The game's own set-up is not held to the scripts' limit.
    lua_pushinteger(m_State.Get(), 5);
    EXPECT_TRUE(RunProtectedSetUp(m_State.Get(), MakeRegistryTables));
    EXPECT_EQ(lua_gettop(m_State.Get()), 1);
    lua_settop(m_State.Get(), 0);
    EXPECT_EQ(GetScriptMemoryLeft(m_State.Get()), 0u);

    // Compiling a chunk would need memory too.
    lua_pushnil(m_State.Get());
    lua_setglobal(m_State.Get(), "hold");
    lua_gc(m_State.Get(), LUA_GCCOLLECT, 0);
    EXPECT_TRUE(RunProtectedSetUp(m_State.Get(), MakeRegistryTables));
    lua_getfield(m_State.Get(), LUA_REGISTRYINDEX, "set_up_999");
    EXPECT_TRUE(lua_istable(m_State.Get(), -1));
    lua_pop(m_State.Get(), 1);
}

namespace
{
// Runs in a child process: a finalizer that a script put under __gc after
// setmetatable with a plain assignment, which Lua calls with hooks off.
void RunUnhookedLoopingFinalizer(bool atClose)
{
    SetLogger(new CDebugLogSink(stderr));
    auto state = std::make_unique<CLuaState>();
    luaL_dostring(state->Get(), "function hang()\n"
                                "  local mt = {__gc = true}\n"
                                "  setmetatable({}, mt)\n"
                                "  mt.__gc = function() while true do end end\n"
                                "  collectgarbage()\n"
                                "end\n"
                                "function hang_at_close()\n"
                                "  local mt = {__gc = true}\n"
                                "  keep = setmetatable({}, mt)\n"
                                "  mt.__gc = function() while true do end end\n"
                                "end\n");
    CallGlobalFunction(atClose ? "hang_at_close" : "hang", state->Get());
    state.reset();
    std::exit(0);
}
} // namespace

TEST(ScriptWatchdogTest, AnUnhookedLoopEndsTheProgramWithOneErrorLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const bool atClose : {false, true})
    {
        SCOPED_TRACE(atClose ? "at close" : "collected in a call");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EXIT(RunUnhookedLoopingFinalizer(atClose), ::testing::ExitedWithCode(SCRIPT_WATCHDOG_EXIT_CODE),
                    "LUA Error: a script ran for 3 seconds where the instruction budget cannot stop it");
        // The watchdog's 3 seconds plus the death test's re-run of this
        // sanitized binary, which takes seconds of its own on a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST_F(ScriptLimitsTest, RepeatGivesLuasResults)
{
    Define("a = string.rep('ab', 3); b = string.rep('ab', 3, ', '); c = string.rep('x', 0); d = string.rep('', 5, '-')\n"
           "e = string.rep('q', 1); f = #string.rep('xy', 100000, 'z')\n"
           "ok, message = pcall(string.rep, 'x', 2^31 - 1, string.rep('y', 10))\n");
    EXPECT_EQ(GlobalText("a"), "ababab");
    EXPECT_EQ(GlobalText("b"), "ab, ab, ab");
    EXPECT_EQ(GlobalText("c"), "");
    EXPECT_EQ(GlobalText("d"), "----");
    EXPECT_EQ(GlobalText("e"), "q");
    EXPECT_EQ(GlobalText("f"), "299999");
    EXPECT_NE(GlobalText("message").find("not enough memory"), std::string::npos) << GlobalText("message");
}

TEST_F(ScriptLimitsTest, RandomDrawsFromTheBoundGeneratorWithLuasArguments)
{
    Define("function draw() a = math.random(); b = math.random(6); c = math.random(-3, 3) end\n"
           "function reseed() math.randomseed(77); d = math.random(1000) end\n"
           "function bad() math.random(3, 1) end\n");
    CMersenneTwister bound;
    bound.Seed(99);
    CMersenneTwister expected;
    expected.Seed(99);
    {
        const CScriptCallScope scope(m_State.Get(), &bound);
        ASSERT_EQ(CallGlobalFunction("draw", m_State.Get()), LUA_OK);
    }
    const double a = expected.Next() / 2147483648.0;
    const double b = std::floor(expected.Next() / 2147483648.0 * 6) + 1;
    const double c = std::floor(expected.Next() / 2147483648.0 * 7) - 3;
    lua_getglobal(m_State.Get(), "a");
    lua_getglobal(m_State.Get(), "b");
    lua_getglobal(m_State.Get(), "c");
    EXPECT_DOUBLE_EQ(lua_tonumber(m_State.Get(), -3), a);
    EXPECT_EQ(lua_tonumber(m_State.Get(), -2), b);
    EXPECT_EQ(lua_tonumber(m_State.Get(), -1), c);
    lua_settop(m_State.Get(), 0);

    // randomseed seeds the generator the call draws from.
    {
        const CScriptCallScope scope(m_State.Get(), &bound);
        ASSERT_EQ(CallGlobalFunction("reseed", m_State.Get()), LUA_OK);
    }
    expected.Seed(77);
    EXPECT_EQ(GlobalText("d"), std::to_string(static_cast<int>(std::floor(expected.Next() / 2147483648.0 * 1000) + 1)));

    EXPECT_NE(CallGlobalFunction("bad", m_State.Get()), LUA_OK);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("bad argument #2 to 'random' (interval is empty)"), std::string::npos) << Errors()[0];
}

TEST_F(ScriptLimitsTest, TwoStatesDrawAndWalkTablesAlike)
{
    SetRandomSeed(4242);
    CLuaState first;
    CLuaState second;
    const char* script = "local t = {}\n"
                         "for i = 1, 200 do t['key' .. i] = i end\n"
                         "t[3] = 'three'; t[1.5] = 'x'; t[-2] = 'y'; t[true] = 1; t[false] = 0\n"
                         "local keys = {}\n"
                         "for k, v in pairs(t) do keys[#keys + 1] = tostring(k) end\n"
                         "walk = table.concat(keys, ',')\n"
                         "draws = math.random(1000) .. ',' .. math.random(1000) .. ',' .. math.random(1000)\n";
    std::string walks[2];
    std::string draws[2];
    CLuaState* states[2] = {&first, &second};
    for (int i = 0; i < 2; ++i)
    {
        lua_State* state = states[i]->Get();
        ASSERT_EQ(luaL_dostring(state, script), LUA_OK) << lua_tostring(state, -1);
        lua_getglobal(state, "walk");
        walks[i] = lua_tostring(state, -1);
        lua_getglobal(state, "draws");
        draws[i] = lua_tostring(state, -1);
    }
    EXPECT_EQ(walks[0], walks[1]);
    EXPECT_EQ(draws[0], draws[1]);
    // Numbers ascending, strings by their bytes, then false and true.
    EXPECT_EQ(walks[0].rfind("-2,1.5,3,key1,key10,key100,key101,", 0), 0u) << walks[0];
    const std::string end = "key97,key98,key99,false,true";
    ASSERT_GT(walks[0].size(), end.size());
    EXPECT_EQ(walks[0].substr(walks[0].size() - end.size()), end);
    SetRandomSeed(0);
}

TEST_F(ScriptLimitsTest, PairsSkipsClearedKeysAndHonoursPairsMetamethods)
{
    Define("local t = {a = 1, b = 2, c = 3}\n"
           "local seen = {}\n"
           "for k, v in pairs(t) do seen[#seen + 1] = k .. v; t.b = nil end\n"
           "cleared = table.concat(seen, ',')\n"
           "local custom = setmetatable({}, {__pairs = function(t) return function(_, k) if not k then return 'only', 1 end end, t, nil end})\n"
           "local own = {}\n"
           "for k, v in pairs(custom) do own[#own + 1] = k .. v end\n"
           "meta = table.concat(own, ',')\n"
           "ok, message = pcall(pairs, 5)\n");
    EXPECT_EQ(GlobalText("cleared"), "a1,c3");
    EXPECT_EQ(GlobalText("meta"), "only1");
    EXPECT_NE(GlobalText("message").find("table expected, got number"), std::string::npos) << GlobalText("message");
}
