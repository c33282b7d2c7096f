// The script runtime: making a state with the script API, an empty call from
// the game through the helper, a call into a bound class, and a plain loop with
// and without the instruction-budget hook.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <stdexcept>

#include "ai/script_api.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "platform/log.h"

namespace
{
void Define(lua_State* state, const char* code)
{
    if (luaL_dostring(state, code) != LUA_OK)
        throw std::runtime_error(lua_tostring(state, -1));
}

const char* const FUNCTIONS = "function empty() return 0 end\n"
                              "function bound() return CFixedPoint(1.5):GetTruncated() end\n"
                              "function spin(n) local s = 0; for i = 1, n do s = s + i end; return s end\n";

void MakeState(benchmark::State& state)
{
    for (auto _ : state)
    {
        CLuaState script;
        RegisterScriptApi(script.Get());
        benchmark::DoNotOptimize(script.Get());
    }
}
BENCHMARK(MakeState)->Unit(benchmark::kMicrosecond);

// A call of a script function through the helper: one that does nothing, and
// one that makes a value of a bound class and calls a member of it.
void HelperCall(benchmark::State& state, const char* function)
{
    CLuaState script;
    RegisterScriptApi(script.Get());
    Define(script.Get(), FUNCTIONS);
    for (auto _ : state)
    {
        CScriptCall call(script.Get(), function);
        benchmark::DoNotOptimize(call.Get(0));
    }
}
BENCHMARK_CAPTURE(HelperCall, Empty, "empty");
BENCHMARK_CAPTURE(HelperCall, Bound, "bound");

// One million iterations of an additive loop; items are loop iterations.
void Loop(benchmark::State& state, bool hooked)
{
    CLuaState script;
    Define(script.Get(), FUNCTIONS);
    if (!hooked)
        lua_sethook(script.Get(), nullptr, 0, 0);
    constexpr int ITERATIONS = 1000000;
    for (auto _ : state)
    {
        CScriptCall call(script.Get(), "spin");
        benchmark::DoNotOptimize(call.Get(0.0, ITERATIONS));
    }
    state.SetItemsProcessed(state.iterations() * ITERATIONS);
}
BENCHMARK_CAPTURE(Loop, WithHook, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Loop, WithoutHook, false)->Unit(benchmark::kMillisecond);
} // namespace
