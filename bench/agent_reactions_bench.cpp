// The military agents' reactions in the large generated world, the largest
// country with theatres at war with a neighbour and an agent on each theatre
// headquarters: the last army of a based fleet going ashore (the fleet sent
// home, the army offered to the theatre it lands in) and an army reaching
// its target's owner area (goal: 10 us each). They run inside the country's
// own call, as the units' hour opens it; what they post is dropped between
// iterations.

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_reactions.h"
#include "ai/orv_ai.h"
#include "computer_country.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct SReactionWorld : SComputerCountry
{
    bool m_Ready = false;
    std::string m_Error;
    std::vector<CAIUnit*> m_Agents;
    CNavy* m_Fleet = nullptr;
    CArmy* m_Army = nullptr;
    CWar m_War;
};

// The country's first fleet with a base, and its first division standing on
// land under a theatre headquarters.
void PickUnits(SReactionWorld& world)
{
    for (const std::unique_ptr<CUnit>& unit : world.m_Country->GetUnits().GetUnits())
    {
        CNavy* navy = unit->AsNavy();
        if (world.m_Fleet == nullptr && navy != nullptr && navy->GetBase() != nullptr &&
            navy->GetBase()->GetProvince() != nullptr && navy->GetCarriedUnits().empty())
            world.m_Fleet = navy;
        CArmy* army = unit->AsArmy();
        if (world.m_Army == nullptr && army != nullptr && unit->GetLevel() == LEVEL_DIVISION &&
            unit->GetParent() != nullptr && unit->GetLocation() != nullptr && CAIUnit::FindCommandingAgent(*unit) != nullptr)
            world.m_Army = army;
    }
}

SReactionWorld& GetReactionWorld()
{
    static SReactionWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("agent_reactions_bench");
    if (!world.m_Ready)
    {
        s_World.m_Error = world.m_Error;
        return s_World;
    }
    // The agents let go of their units before the game's release step frees them.
    std::atexit([] {
        s_World.m_Agents.clear();
        s_World.m_AI.reset();
    });
    for (CCountry* country : StartedCountries())
        country->LoadOrderOfBattle();
    if (!StartTheatreWar(s_World, s_World.m_War, s_World.m_Agents))
    {
        s_World.m_Error = "no country with theatres and a neighbour";
        return s_World;
    }
    PickUnits(s_World);
    s_World.m_Ready = !s_World.m_Agents.empty() && s_World.m_Fleet != nullptr && s_World.m_Army != nullptr;
    if (!s_World.m_Ready)
        s_World.m_Error = "no theatre agent, based fleet or commanded division";
    return s_World;
}

// Runs the reaction inside the country's call; the outbox is emptied between
// iterations, untimed.
template <class FReact>
void TimeReaction(benchmark::State& state, FReact react)
{
    SReactionWorld& world = GetReactionWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    for (auto _ : state)
    {
        react(world);
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        state.ResumeTiming();
    }
    // What one reaction posts.
    react(world);
    CCommandList posted;
    world.m_Outbox.Flush(posted);
    world.m_Outbox.Reset(1);
    state.counters["posted"] = static_cast<double>(posted.size());
}

void BM_LastArmyAshore(benchmark::State& state)
{
    SReactionWorld& world = GetReactionWorld();
    if (world.m_Ready)
    {
        world.m_Fleet->SetAIAgent(world.m_Agents.front());
        world.m_Fleet->LoadArmy(*world.m_Army);
    }
    TimeReaction(state, [](SReactionWorld& reacting) {
        RaiseAIArmyDisembarking(*reacting.m_Army, *reacting.m_Army->GetLocation());
    });
    if (world.m_Ready)
    {
        world.m_Fleet->UnloadArmy(*world.m_Army, false, world.m_Army->GetLocation());
        world.m_Fleet->SetAIAgent(nullptr);
    }
}

void BM_ArmyReachesItsTargetsArea(benchmark::State& state)
{
    SReactionWorld& world = GetReactionWorld();
    if (world.m_Ready)
        world.m_Army->SetTargetProvince(world.m_Army->GetLocation()->GetProvinceID());
    TimeReaction(state, [](SReactionWorld& reacting) { RaiseAIArmyArrived(*reacting.m_Army); });
    if (world.m_Ready)
        world.m_Army->SetTargetProvince(0);
}
} // namespace

BENCHMARK(BM_LastArmyAshore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmyReachesItsTargetsArea)->Unit(benchmark::kMicrosecond);
