// The script runtime: making a state with the script API, an empty call from
// the game through the helper, a call into a bound class, and a plain loop with
// and without the instruction-budget hook. The script values: fixed-point
// sums, a walk over an array by index and by iterator, and a generator's
// draws, each shown as time per operation (a value result makes a userdata).

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
#include <stdexcept>

#include "ai/ai_script_context.h"
#include "ai/script_api.h"
#include "ai/script_binding.h"
#include "ai/script_values.h"
#include "map/building.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "persistence/lua_state.h"
#include "persistence/script_call.h"
#include "gamestate/pass_outbox.h"
#include "maths/mersenne_twister.h"
#include "unitcommands/headquarters_commands.h"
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

// Operations of one call, shown as the time each takes.
void CountOperations(benchmark::State& state, int perCall)
{
    const auto flags = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_op"] = benchmark::Counter(static_cast<double>(perCall), flags);
}

const char* const VALUE_FUNCTIONS =
    "function FixedSum(n) local s, step = CFixedPoint(), CFixedPoint(0.001); for i = 1, n do s = s + step end;"
    " return s:GetTruncated() end\n"
    "numbers = CArrayInt(10000); for i = 0, 9999 do numbers:SetAt(i, i) end\n"
    "function WalkByIndex() local s = 0; for i = 0, numbers:GetSize() - 1 do s = s + numbers:GetAt(i) end; return s end\n"
    "function WalkByIterator(holder) local s = 0; for v in holder:GetNumbersIter() do s = s + v end; return s end\n"
    "generator = CSimpleRandom(); generator:Seed(7)\n"
    "function Draws(n) local s = 0; for i = 1, n do s = s + generator:GetInteger() % 2 end; return s end\n";

constexpr int FIXED_SUMS = 1000000;
constexpr int ARRAY_SIZE = 10000;
constexpr int DRAWS = 100000;

struct CBenchNumbers
{
    CArray<int> m_Numbers;
    const CArray<int>& GetNumbers() const { return m_Numbers; }
};
} // namespace

SCRIPT_REFERENCE_CLASS(CBenchNumbers);

namespace
{
void PushScriptValue(lua_State* state, CBenchNumbers* numbers)
{
    luabind::detail::convert_to_lua(state, numbers);
}

struct SValueScripts
{
    CLuaState m_Script;
    CBenchNumbers m_Numbers;

    SValueScripts()
    {
        RegisterScriptApi(m_Script.Get());
        luabind::module(m_Script.Get())[luabind::class_<CBenchNumbers>("CBenchNumbers")
                                            .def("GetNumbersIter", &CBenchNumbers::GetNumbers, valkenrath_iterator_policy)];
        Define(m_Script.Get(), VALUE_FUNCTIONS);
        for (int i = 0; i < ARRAY_SIZE; ++i)
            m_Numbers.m_Numbers.push_back(i);
    }
};

// A million sums of two CFixedPoint values, each making a new value.
void FixedPointSums(benchmark::State& state)
{
    SValueScripts scripts;
    for (auto _ : state)
    {
        CScriptCall call(scripts.m_Script.Get(), "FixedSum");
        benchmark::DoNotOptimize(call.Get(0, FIXED_SUMS));
    }
    CountOperations(state, FIXED_SUMS);
}
BENCHMARK(FixedPointSums)->Unit(benchmark::kMillisecond);

// A CArrayInt of 10,000 elements read by GetAt, and the same numbers walked by
// a game member's iterator.
void ArrayWalk(benchmark::State& state, bool byIterator)
{
    SValueScripts scripts;
    for (auto _ : state)
    {
        if (byIterator)
        {
            CScriptCall call(scripts.m_Script.Get(), "WalkByIterator");
            benchmark::DoNotOptimize(call.Get(0.0, &scripts.m_Numbers));
        }
        else
        {
            CScriptCall call(scripts.m_Script.Get(), "WalkByIndex");
            benchmark::DoNotOptimize(call.Get(0.0));
        }
    }
    CountOperations(state, ARRAY_SIZE);
}
BENCHMARK_CAPTURE(ArrayWalk, GetAt, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ArrayWalk, Iterator, true)->Unit(benchmark::kMicrosecond);

void GeneratorDraws(benchmark::State& state)
{
    SValueScripts scripts;
    for (auto _ : state)
    {
        CScriptCall call(scripts.m_Script.Get(), "Draws");
        benchmark::DoNotOptimize(call.Get(0, DRAWS));
    }
    CountOperations(state, DRAWS);
}
BENCHMARK(GeneratorDraws)->Unit(benchmark::kMillisecond);

// ---- The AI's road out: a post into the running country's outbox, a draw of
// its stream, and the flush of a whole pass's outboxes in country order.

constexpr int AI_BENCH_COUNTRIES = 200;
constexpr int AI_BENCH_POSTS = 10;

// A post of a command that reserves identities: the check, the copy and the slot.
void AIPost(benchmark::State& state)
{
    CPassOutbox outbox;
    outbox.Reset(1);
    CMersenneTwister random;
    const CCountryTag tag("AAA", 1);
    CAIScriptContext context(nullptr, tag.GetIndex(), &random, CScriptCallContext::MODE_AI, outbox, 0);
    context.Push();
    const CCreateNewHQCommand command(tag, 1, 1);
    int posted = 0;
    for (auto _ : state)
    {
        PostScriptCommand(&command);
        if (++posted == 10000)
        {
            state.PauseTiming();
            outbox.Reset(1);
            posted = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(AIPost);

// GetAIRand from a script, in the country's context.
void AIRandDraws(benchmark::State& state)
{
    CLuaState script;
    RegisterScriptApi(script.Get());
    Define(script.Get(), "function Rands(n) local s = 0 for i = 1, n do s = s + CCurrentGameState.GetAIRand() % 7 end "
                         "return s end\n");
    CPassOutbox outbox;
    outbox.Reset(1);
    CMersenneTwister random;
    random.Seed(3);
    CAIScriptContext context(nullptr, 1, &random, CScriptCallContext::MODE_AI, outbox, 0);
    for (auto _ : state)
    {
        CScriptCall call(script.Get(), "Rands", &context);
        benchmark::DoNotOptimize(call.Get(0, DRAWS));
    }
    CountOperations(state, DRAWS);
}
BENCHMARK(AIRandDraws)->Unit(benchmark::kMillisecond);

// 200 outboxes of 10 commands each, flushed in country order with their
// identities reserved afresh (the posting into the slots is not timed).
void AIOutboxFlush(benchmark::State& state)
{
    CPassOutbox outbox;
    for (auto _ : state)
    {
        state.PauseTiming();
        outbox.Reset(AI_BENCH_COUNTRIES);
        for (int slot = 0; slot < AI_BENCH_COUNTRIES; ++slot)
            for (int i = 0; i < AI_BENCH_POSTS; ++i)
                outbox.PostCommand(static_cast<std::size_t>(slot),
                                   std::make_unique<CCreateNewHQCommand>(CCountryTag("AAA", slot + 1), 1, 1));
        CCommandList posted;
        state.ResumeTiming();
        outbox.Flush(posted);
        benchmark::DoNotOptimize(posted.data());
        state.PauseTiming();
        posted.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(AIOutboxFlush)->Unit(benchmark::kMicrosecond);

// ---- The orders scripts make: 1,000 of each class that reserves identities
// built in a script, posted (each post copies the order into the outbox) and
// flushed (each copy takes its blocks), each phase shown per command.

constexpr int ORDER_COUNT = 1000;

const char* const ORDER_FUNCTIONS =
    "local makers = {\n"
    "  convoy = function(tag) return CConstructConvoyCommand(tag, true, 3) end,\n"
    "  building = function(tag) return CConstructBuildingCommand(tag, CBuildingDataBase.GetBuilding('industry'), 0, 2) end,\n"
    "  unit = function(tag) return CConstructUnitCommand(tag, SubUnitList(), 1, 2, false, tag, CID()) end,\n"
    "}\n"
    "function MakeOrders(kind, tag, n) local make = makers[kind] for i = 1, n do make(tag) end return n end\n"
    "function PostOrders(kind, tag, n) local order = makers[kind](tag) for i = 1, n do CCurrentGameState.Post(order) end"
    " return n end\n";

struct SOrderScripts
{
    CLuaState m_Script;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
    CCountryTag m_Tag{"AAA", 1};
    CAIScriptContext m_Context{nullptr, 1, &m_Random, CScriptCallContext::MODE_AI, m_Outbox, 0};

    SOrderScripts()
    {
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader("industry = { max_level = 10 }\n"));
        RegisterScriptApi(m_Script.Get());
        Define(m_Script.Get(), ORDER_FUNCTIONS);
        m_Outbox.Reset(1);
    }
    ~SOrderScripts() { CBuildingDataBase::SetInstance(nullptr); }

    void Run(const char* function, const char* kind)
    {
        CScriptCall call(m_Script.Get(), function, &m_Context);
        if (call.Get(0, std::string(kind), m_Tag, ORDER_COUNT) != ORDER_COUNT)
            throw std::runtime_error(std::string(function) + " failed for " + kind);
    }
};

void OrderConstruction(benchmark::State& state, const char* kind)
{
    SOrderScripts scripts;
    for (auto _ : state)
        scripts.Run("MakeOrders", kind);
    CountOperations(state, ORDER_COUNT);
}
BENCHMARK_CAPTURE(OrderConstruction, Convoy, "convoy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderConstruction, Building, "building")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderConstruction, Unit, "unit")->Unit(benchmark::kMillisecond);

void OrderClone(benchmark::State& state, const char* kind)
{
    SOrderScripts scripts;
    for (auto _ : state)
    {
        scripts.Run("PostOrders", kind);
        state.PauseTiming();
        scripts.m_Outbox.Reset(1);
        state.ResumeTiming();
    }
    CountOperations(state, ORDER_COUNT);
}
BENCHMARK_CAPTURE(OrderClone, Convoy, "convoy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderClone, Building, "building")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderClone, Unit, "unit")->Unit(benchmark::kMillisecond);

void OrderFlush(benchmark::State& state, const char* kind)
{
    SOrderScripts scripts;
    for (auto _ : state)
    {
        state.PauseTiming();
        scripts.Run("PostOrders", kind);
        CCommandList posted;
        state.ResumeTiming();
        scripts.m_Outbox.Flush(posted);
        benchmark::DoNotOptimize(posted.data());
        state.PauseTiming();
        posted.clear();
        scripts.m_Outbox.Reset(1);
        state.ResumeTiming();
    }
    CountOperations(state, ORDER_COUNT);
}
BENCHMARK_CAPTURE(OrderFlush, Convoy, "convoy")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderFlush, Building, "building")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OrderFlush, Unit, "unit")->Unit(benchmark::kMillisecond);
} // namespace
