// The daily naval and air tasks of the large generated world's largest
// country (by provinces) with a naval base, at war with every other country that holds land,
// its theatres rebuilt for those wars, a military agent on every theatre
// headquarters: every enemy convoy, fleet and capital-area province weighed
// against every theatre, and its own side's fleets to cover (goal: 5 ms).
// The convoys are those that a few days of trade and automatic convoys make.

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/ai_task_assignment.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "ai/ai_strategy.h"
#include "combat/combat_manager.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace task_assignment_bench
{
constexpr int CONVOY_DAYS = 5;

// Everything the benchmark needs from one set-up. When m_Ready is false, m_Error holds the reason,
// which the benchmark reports as it skips.
struct STaskWorld
{
    bool m_Ready = false;
    std::string m_Error;
    // Points at a country of the running game and is not owned here.
    CCountry* m_Country = nullptr;
    std::unique_ptr<COrvAI> m_AI;
    // The relations of both sides hold raw pointers to these wars, so the list has to live as long
    // as the relations are used.
    std::vector<std::unique_ptr<CWar>> m_Wars;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
};

// A few days of the countries' trade and automatic convoys.
void MakeConvoys(const std::vector<CCountry*>& countries)
{
    CCurrentGameState& game = CCurrentGameState::Get();
    game.SetGameRunning(true);
    for (int day = 0; day < CONVOY_DAYS; ++day)
    {
        // The date moves on a full day before the countries are updated, so each round works on a
        // new day.
        COrvDate date = game.GetDate();
        date.AddHours(COrvDate::HOURS_PER_DAY);
        game.SetDate(date);
        for (CCountry* country : countries)
        {
            if (country->GetTag().IsRebel())
                continue;
            // Trade is limited to countries that exist or have a government in exile, while the
            // convoy steps below run for every country except rebels.
            if (country->Exists() || country->IsGovernmentInExile())
                country->UpdateTrade();
            country->UpdateAutomaticSupplyConvoys();
            country->UpdateAutomaticResourceConvoys();
            country->MaintainConvoys();
        }
    }
}

// Builds the world on the first call and returns the same one afterwards, since the library may
// call a benchmark function several times while it settles on an iteration count. The steps depend
// on each other: units and convoys first, then the choice of country, its wars, the theatres for
// those wars, and last the agents on the theatre headquarters.
STaskWorld& GetTaskWorld()
{
    // Constructed before the exit handler below is registered. Exit work runs in reverse order, so
    // the handler still finds this object alive.
    static STaskWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    // Set before the work starts, so a failed set-up is not tried again: later calls get the same
    // unready world and its error.
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("task_assignment_bench");
    if (!world.m_Ready)
    {
        s_World.m_Error = world.m_Error;
        return s_World;
    }
    // The agents let go of their units before the game's release step frees them.
    std::atexit([] { s_World.m_AI.reset(); });
    const std::vector<CCountry*> countries = StartedCountries();
    for (CCountry* country : countries)
        country->LoadOrderOfBattle();
    // The convoys are made before the wars below are declared, so these days of trade run without
    // them.
    MakeConvoys(countries);
    // Keeps the country with the most owned provinces among those with a naval base. The
    // comparison is strict, so a tie goes to the lower index: with 40, 55 and 55 provinces the
    // second is chosen.
    for (CCountry* country : countries)
        if (!country->GetTag().IsRebel() && country->GetLists().m_NavalBaseCount > 0 &&
            (s_World.m_Country == nullptr ||
             country->GetNumberOfOwnedProvinces() > s_World.m_Country->GetNumberOfOwnedProvinces()))
            s_World.m_Country = country;
    if (s_World.m_Country == nullptr)
    {
        s_World.m_Error = "no country with theatres";
        return s_World;
    }
    CCountry& own = *s_World.m_Country;
    // Pairs already at war are left as they are, so m_Wars holds only the wars added here.
    for (CCountry* country : countries)
        if (country != &own && !country->GetTag().IsRebel() && country->Exists())
            DeclareBenchWar(s_World.m_Wars, own, *country);
    // DeclareBenchWar marks only the enemy as being at war, so the country's own flag is set once
    // here, before its war status and theatres are updated.
    own.SetAtWar(true);
    own.UpdateWarStatus(false, true);
    // The wars give the country its wartime theatres.
    own.GetAIStrategy().UpdateTheatres(true);
    // Comes after the theatres are rebuilt, because the agents below are created from the units of
    // those theatres.
    own.GetAIStrategy().UpdateTheatreHeadquarters(true);
    s_World.m_AI = std::make_unique<COrvAI>(own.GetTag(), own.GetTag().GetIndex());
    s_World.m_AI->SetInControl(true);
    // One slot is enough for one country; the context below posts into slot 0.
    s_World.m_Outbox.Reset(1);
    CAIScriptContext context(s_World.m_AI.get(), own.GetTag().GetIndex(), &s_World.m_Random,
                             CScriptCallContext::MODE_AI, s_World.m_Outbox, 0);
    // The context is current while the agents are created, so script calls made then have a
    // country, a random stream and an outbox.
    context.Push();
    for (const auto& theatre : own.GetAIStrategy().GetTheatres())
        if (CUnit* headquarters = theatre->GetUnit())
            CAIUnit::Create(*s_World.m_AI, *headquarters);
    // Starts the outbox afresh, so that nothing posted while creating agents is left in it.
    s_World.m_Outbox.Reset(1);
    // Theatres without a headquarters unit get no agent, so the list can be empty even when
    // theatres exist, and there would be nothing to measure.
    s_World.m_Ready = !s_World.m_AI->GetUnitAgents().IsEmpty();
    if (!s_World.m_Ready)
        s_World.m_Error = "the country has no theatre headquarters";
    return s_World;
}

void BM_AssignConvoysAndPorts(benchmark::State& state)
{
    STaskWorld& world = GetTaskWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const CCurrentGameState& game = CCurrentGameState::Get();
    const CCombatHistory& history = game.GetCombatManager().GetHistory();
    // A new assignment object is made for each run, so its construction is timed too. The runs
    // share the same agents, date and combat history.
    for (auto _ : state)
        CAITaskAssignment(*world.m_Country, world.m_AI->GetUnitAgents()).Run(&history, game.GetDate());

    // These three totals describe the size of the problem, counted after the loop and so outside
    // the timing. Hostile countries that no longer exist are left out.
    std::size_t convoys = 0;
    std::size_t fleets = 0;
    std::size_t capitalProvinces = 0;
    for (const CCountryTag& tag : CAITaskAssignment::CollectHostileCountries(*world.m_Country))
        if (const CCountry* enemy = tag.GetCountry(); enemy != nullptr && enemy->Exists())
        {
            convoys += enemy->GetConvoys().size();
            for (const std::unique_ptr<CUnit>& unit : enemy->GetUnits().GetUnits())
                fleets += unit != nullptr && unit->IsNaval() ? 1 : 0;
            if (const CProvince* capital = enemy->GetActingCapitalLocation())
                capitalProvinces += capital->GetOwnerArea().GetProvinces().size();
        }
    // The following totals are read from the agents as the last run left them.
    std::size_t agents = 0;
    std::size_t theatreProvinces = 0;
    std::size_t raids = 0;
    std::size_t hunts = 0;
    std::size_t bombings = 0;
    for (const CList<CAIAgent*>::CNode* node = world.m_AI->GetUnitAgents().GetHead(); node != nullptr;
         node = node->GetNext())
        if (const auto* agent = dynamic_cast<const CAIUnit*>(node->GetValue()))
        {
            ++agents;
            // An agent may have no theatre; it is still counted as an agent but adds no provinces.
            if (const CTheatre* theatre = CAIUnit::GetTheatre(*agent))
                theatreProvinces += theatre->GetProvinces().size();
            raids += static_cast<std::size_t>(agent->m_EnemyUnits.GetSize());
            hunts += static_cast<std::size_t>(agent->m_EnemyFleets.GetSize());
            bombings += agent->m_StrategicTargets.size();
        }
    // Covers every theatre, with or without an agent. With theatres of 40, 30 and 20 provinces and
    // agents on the first two, this gives 90 and theatre_provinces gives 70.
    std::size_t allTheatreProvinces = 0;
    for (const auto& theatre : world.m_Country->GetAIStrategy().GetTheatres())
        allTheatreProvinces += theatre->GetProvinces().size();
    state.counters["theatres"] = static_cast<double>(world.m_Country->GetAIStrategy().GetTheatres().size());
    state.counters["all_theatre_provinces"] = static_cast<double>(allTheatreProvinces);
    state.counters["agents"] = static_cast<double>(agents);
    state.counters["theatre_provinces"] = static_cast<double>(theatreProvinces);
    state.counters["enemy_convoys"] = static_cast<double>(convoys);
    state.counters["enemy_fleets"] = static_cast<double>(fleets);
    state.counters["capital_area_provinces"] = static_cast<double>(capitalProvinces);
    state.counters["raids_listed"] = static_cast<double>(raids);
    state.counters["fleets_hunted"] = static_cast<double>(hunts);
    state.counters["bombing_targets"] = static_cast<double>(bombings);
}
BENCHMARK(BM_AssignConvoysAndPorts)->Unit(benchmark::kMillisecond);
} // namespace task_assignment_bench
