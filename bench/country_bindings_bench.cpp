// Scripts reading a country of the large world's new game: IsAtWar (a plain
// read), GetDissent (a fixed-point result, which makes a userdata), one step
// of a loop over GetOwnedProvinces, and a whole loop of AIGetTradeRoutes over
// 20 routes, each measured from inside a script loop and printed as ns per
// call (per step for the provinces) beside its aim.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "ai/script_api.h"
#include "ai/script_values.h"
#include "country/country.h"
#include "diplomacy/trade_route.h"
#include "gamestate/current_game_state.h"
#include "persistence/lua_state.h"
#include "started_world.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace
{
// Times Lua calls into the country bindings from the script side. The benchmark prepares one
// country, publishes it to a Lua state as the global C, and loads small Lua functions that each
// repeat one read. NanosecondsPerCall runs such a function through RunReads and divides the
// elapsed time by the count the function returns, not by the count asked for. C must be set before
// any of these functions runs.
constexpr int ROUTES = 20;

// Each function returns the number its time is divided by. AtWar, Dissent and Routes return n, so
// Routes gives the cost of a whole loop, not of one route. ProvinceSteps checks k only between
// passes and returns the steps really made: with 300 provinces and n = 1000, four passes give
// 1200. It ends only if C owns at least one province.
const char* const READ_FUNCTIONS =
    "function AtWar(n) local x for i = 1, n do x = C:IsAtWar() end return n end\n"
    "function Dissent(n) local x for i = 1, n do x = C:GetDissent() end return n end\n"
    "function ProvinceSteps(n) local k = 0 while k < n do for p in C:GetOwnedProvinces() do k = k + 1 end end "
    "return k end\n"
    "function Routes(n) local k = 0 for i = 1, n do for r in C:AIGetTradeRoutes() do k = k + 1 end end return n end\n";

// The existing country with the most provinces, which trades with the next
// 20 existing countries.
CCountry* PrepareReader(const std::vector<CCountry*>& countries)
{
    CCountry* reader = nullptr;
    // A tie keeps the earlier country, since only a strictly larger province count replaces the
    // reader.
    for (CCountry* country : countries)
        if (country->Exists() && !country->GetTag().IsRebel() &&
            (reader == nullptr || country->GetNumberOfOwnedProvinces() > reader->GetNumberOfOwnedProvinces()))
            reader = country;
    if (reader == nullptr)
        return nullptr;
    int routes = 0;
    for (CCountry* partner : countries)
    {
        if (routes == ROUTES)
            break;
        if (partner == reader || !partner->Exists() || partner->GetTag().IsRebel())
            continue;
        auto* route = new CTradeRoute(reader->GetTag(), partner->GetTag());
        route->SetStartDate(CCurrentGameState::Get().GetDate());
        // Only accepted relations count towards ROUTES, so a later country makes up for a refused
        // one while any remain.
        if (CCurrentGameState::Get().GetDiplomacy().AddRelation(route))
            ++routes;
    }
    return reader;
}

struct SReadFigure
{
    const char* m_Name;
    const char* m_Function;
    int m_Calls;
    // Zero means no aim, and the figure is then printed without one.
    double m_AimNs;
};

// The function run with the count; answers its calls, 0 after an error
// (printed).
int RunReads(lua_State* state, const char* function, int calls)
{
    lua_getglobal(state, function);
    lua_pushinteger(state, calls);
    if (lua_pcall(state, 1, 1, 0) != LUA_OK)
    {
        // The message lives on the Lua stack, so it is printed before the stack is cleared.
        std::printf("country reads: %s failed: %s\n", function, lua_tostring(state, -1));
        lua_settop(state, 0);
        return 0;
    }
    const auto done = static_cast<int>(lua_tointeger(state, -1));
    // Empties the whole stack, not just the result, so a caller must keep nothing of its own on
    // it.
    lua_settop(state, 0);
    return done;
}

double NanosecondsPerCall(lua_State* state, const SReadFigure& figure)
{
    // A run of a tenth of the calls goes first, 100000 for a figure of 1000000, to keep first-use
    // costs out of the timed one.
    RunReads(state, figure.m_Function, figure.m_Calls / 10);
    const auto start = std::chrono::steady_clock::now();
    const int done = RunReads(state, figure.m_Function, figure.m_Calls);
    const auto end = std::chrono::steady_clock::now();
    // A failed run answers 0 and yields 0.0 here instead of a division by zero.
    return done > 0 ? std::chrono::duration<double, std::nano>(end - start).count() / done : 0.0;
}

void BM_CountryReadsFromScripts(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("country_bindings_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCountry* country = PrepareReader(StartedCountries());
    if (country == nullptr)
    {
        state.SkipWithError("no country exists");
        return;
    }
    CLuaState script;
    RegisterScriptApi(script.Get());
    PushScriptValue(script.Get(), country->GetTag());
    lua_setglobal(script.Get(), "TAG");
    // The second chunk runs only if the first succeeded, so the message on top of the stack
    // belongs to whichever failed.
    if (luaL_dostring(script.Get(), "C = TAG:GetCountry()") != LUA_OK ||
        luaL_dostring(script.Get(), READ_FUNCTIONS) != LUA_OK)
    {
        state.SkipWithError(lua_tostring(script.Get(), -1));
        return;
    }
    const SReadFigure figures[] = {
        {"IsAtWar", "AtWar", 1000000, 200.0},
        {"GetDissent", "Dissent", 1000000, 500.0},
        {"GetOwnedProvinces step", "ProvinceSteps", 1000000, 200.0},
        {"AIGetTradeRoutes over 20 routes", "Routes", 100000, 0.0},
    };
    std::vector<double> results(std::size(figures), 0.0);
    for (auto _ : state)
        for (std::size_t k = 0; k < std::size(figures); ++k)
            results[k] = NanosecondsPerCall(script.Get(), figures[k]);
    std::printf("country reads: %s with %d provinces\n", country->GetTag().ToString().c_str(),
                country->GetNumberOfOwnedProvinces());
    for (std::size_t k = 0; k < std::size(figures); ++k)
    {
        if (figures[k].m_AimNs > 0.0)
            std::printf("  %-34s %8.1f ns per call (aim under %.0f)\n", figures[k].m_Name, results[k],
                        figures[k].m_AimNs);
        else
            std::printf("  %-34s %8.1f ns per call\n", figures[k].m_Name, results[k]);
        state.counters[figures[k].m_Function] = results[k];
    }
    state.counters["error_lines"] = world.m_ErrorLines;
}
// One iteration is enough, as each figure repeats its call many times within it; a further one
// would overwrite the results.
BENCHMARK(BM_CountryReadsFromScripts)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
