// The naval planner's daily pass (goal: 2 ms) for the largest navy of the
// large generated world: the country with the most fleets, its first theatre
// agent commanding every one of them, at war with every other country that
// has fleets, whose fleets it watches and whose convoys its raiders hunt;
// the agent may reorganise its fleets and runs them on the normal naval
// stance. Each pass starts from the same fleets: the marks a pass leaves on
// them (their AI destinations) are cleared before the next.

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "computer_country.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "maths/mersenne_twister.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace naval_bench
{
// Measures a daily naval planning pass over a world that is built once and then kept for the
// process. GetNavalWorld fills this state in order: it picks the country, sets up the wars, takes
// control and creates the agent. The benchmark reuses that state and resets the outbox and fleet
// destinations between passes. m_Ready is set last, so while it is false after setup, m_Error says
// which step stopped.
struct SNavalWorld : SComputerCountry
{
    bool m_Ready = false;
    std::string m_Error;
    CAIUnit* m_Agent = nullptr;
    // One war object stands for the war with every enemy. The relations are given its address, so
    // it lives in the static world rather than in the setup function.
    CWar m_War;
    std::size_t m_EnemyFleets = 0;
};

// Units that are not navies are left out, and so are fleets without a location, so the counts here
// can be lower than the country's full list.
std::vector<CNavy*> FleetsOf(const CCountry& country)
{
    std::vector<CNavy*> fleets;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (CNavy* fleet = unit->AsNavy(); fleet != nullptr && fleet->GetLocation() != nullptr)
            fleets.push_back(fleet);
    return fleets;
}

// The country with a theatre and the most fleets.
CCountry* ChooseLargestNavy()
{
    CCountry* largest = nullptr;
    std::size_t most = 0;
    // The strict comparison starting from zero means a country without fleets is never chosen, and
    // on a tie the first one found stays. With fleet counts of 4, 7 and 7, the second country
    // wins.
    for (CCountry* country : StartedCountries())
        if (const std::size_t fleets = FleetsOf(*country).size();
            !country->GetTag().IsRebel() && !country->GetAIStrategy().GetTheatres().empty() && fleets > most)
        {
            largest = country;
            most = fleets;
        }
    return largest;
}

SNavalWorld& GetNavalWorld()
{
    static SNavalWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    // Set before the work starts, so a failed setup is not tried again: later calls get the same
    // world with its stored error.
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("naval_operations_bench");
    if (!world.m_Ready)
    {
        s_World.m_Error = world.m_Error;
        return s_World;
    }
    // Registered after s_World is constructed, so it runs before that object's destructor. The
    // agent pointer is cleared along with the AI it was created from.
    std::atexit([] {
        s_World.m_Agent = nullptr;
        s_World.m_AI.reset();
    });
    // Every country loads its units before the fleets are counted, as both the choice of navy and
    // the choice of enemies depend on those counts.
    for (CCountry* country : StartedCountries())
        country->LoadOrderOfBattle();
    s_World.m_Country = ChooseLargestNavy();
    if (s_World.m_Country == nullptr)
    {
        s_World.m_Error = "no country with a theatre and fleets";
        return s_World;
    }
    CCountry& own = *s_World.m_Country;
    std::vector<CCountry*> enemies;
    for (CCountry* other : StartedCountries())
        if (other != &own && !other->GetTag().IsRebel() && !FleetsOf(*other).empty())
        {
            // The war is entered in both directions, since each country keeps its own relation to
            // the other. The enemy's derived lists are refreshed here, while the chosen country's
            // are refreshed once after the loop.
            own.GetRelation(other->GetTag().GetIndex())->SetWar(&s_World.m_War);
            other->GetRelation(own.GetTag().GetIndex())->SetWar(&s_World.m_War);
            other->UpdateWarStatus(false, true);
            other->UpdateRelationsAndLists();
            enemies.push_back(other);
        }
    own.UpdateWarStatus(false, true);
    own.UpdateRelationsAndLists();
    s_World.TakeControl(own);
    // Built after TakeControl because it takes the AI pointer. It is local to this function, so
    // the benchmark pushes a context of its own.
    CAIScriptContext context(s_World.m_AI.get(), own.GetTag().GetIndex(), &s_World.m_Random,
                             CScriptCallContext::MODE_AI, s_World.m_Outbox, 0);
    context.Push();
    // ChooseLargestNavy accepts only countries with at least one theatre, which is what front()
    // relies on.
    CUnit* headquarters = own.GetAIStrategy().GetTheatres().front()->GetUnit();
    if (headquarters == nullptr)
    {
        s_World.m_Error = "the largest navy's first theatre has no headquarters";
        return s_World;
    }
    s_World.m_Agent = CAIUnit::Create(*s_World.m_AI, *headquarters);
    s_World.m_Agent->m_Navies = FleetsOf(own);
    for (const CCountry* enemy : enemies)
    {
        s_World.m_EnemyFleets += FleetsOf(*enemy).size();
        for (const std::unique_ptr<CConvoy>& convoy : enemy->GetConvoys())
            s_World.m_Agent->m_EnemyUnits.AddTail(convoy->GetId());
    }
    headquarters->GetPlan().SetNavalStance(2);
    s_World.m_Outbox.Reset(1);
    s_World.m_Ready = true;
    return s_World;
}

void BM_DailyNavalPass(benchmark::State& state)
{
    SNavalWorld& world = GetNavalWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    CAIUnit& agent = *world.m_Agent;
    std::size_t posted = 0;
    for (auto _ : state)
    {
        // Resetting the outbox and the destinations is kept off the clock, so the measured time is
        // that of the planning call.
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        for (CNavy* fleet : agent.m_Navies)
            fleet->SetAIDestination(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(agent.PlanNavalOperations(true));
        state.PauseTiming();
        CCommandList commands;
        world.m_Outbox.Flush(commands);
        // Overwritten on every pass, so the counter reports the commands of the last pass and not
        // a sum.
        posted = commands.size();
        state.ResumeTiming();
    }
    std::size_t ships = 0;
    for (const CNavy* fleet : agent.m_Navies)
        ships += fleet->GetSubUnits().size();
    state.counters["fleets"] = static_cast<double>(agent.m_Navies.size());
    state.counters["ships"] = static_cast<double>(ships);
    state.counters["enemy_fleets"] = static_cast<double>(world.m_EnemyFleets);
    state.counters["convoys"] = static_cast<double>(agent.m_EnemyUnits.GetSize());
    state.counters["posted"] = static_cast<double>(posted);
}
BENCHMARK(BM_DailyNavalPass)->Unit(benchmark::kMicrosecond);
} // namespace naval_bench
