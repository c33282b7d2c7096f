// The military agents of the large generated world's largest country, at war
// with a neighbour: a theatre agent's daily steps (goal: 2 ms), a tick
// outside its slots (goal: 20 us, no allocation) and the enemy power over a
// theatre (goal: 200 us); and the country's organisation each hour: the
// theatre agents and loose units with nothing to do (goal: 100 us), the
// undergrounds without any (goal: 10 us), and the routines of its own hour,
// allied objectives, enemy bases and theatre objectives (goal: 1 ms). The
// front placement steps of every agent after a daily planning: the walk over
// losing defences (goal: 1 ms) and the strength ratio (goal: 50 us); the
// front operations of the wartime branch over every theatre (goal: 3 ms).

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_schedule.h"
#include "ai/orv_ai.h"
#include "counting_allocator.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "map/area_border.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <memory>
#include <vector>

namespace
{
constexpr std::int64_t HOUR_ORIGIN = 43800000;

struct SAgentWorld
{
    bool m_Ready = false;
    std::string m_Error;
    CCountry* m_Country = nullptr;
    std::unique_ptr<COrvAI> m_AI;
    std::vector<CAIUnit*> m_Agents;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
    CWar m_War;
};

// The neighbour across the country's first land border that has a theatre.
CCountry* FindEnemy(const CCountry& country)
{
    for (const CList<CProvince*>::CNode* node = country.GetOwnedProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
        for (const SAdjacency& record : node->GetValue()->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = CCurrentGameState::Get().GetProvince(record.m_Neighbour);
            CCountry* other = neighbour != nullptr ? neighbour->GetController().GetCountry() : nullptr;
            if (other != nullptr && other != &country && !other->GetTag().IsRebel())
                return other;
        }
    return nullptr;
}

SAgentWorld& GetAgentWorld()
{
    static SAgentWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("military_agent_bench");
    if (!world.m_Ready)
    {
        s_World.m_Error = world.m_Error;
        return s_World;
    }
    // The started game holds no orders of battle until the countries load them.
    for (CCountry* country : StartedCountries())
        country->LoadOrderOfBattle();
    for (CCountry* country : StartedCountries())
        if (!country->GetTag().IsRebel() && !country->GetAIStrategy().GetTheatres().empty() &&
            (s_World.m_Country == nullptr ||
             country->GetUnits().GetCount() > s_World.m_Country->GetUnits().GetCount()))
            s_World.m_Country = country;
    CCountry* enemy = s_World.m_Country != nullptr ? FindEnemy(*s_World.m_Country) : nullptr;
    if (enemy == nullptr)
    {
        s_World.m_Error = "no country with theatres and a neighbour";
        return s_World;
    }
    CCountry& own = *s_World.m_Country;
    own.GetRelation(enemy->GetTag().GetIndex())->SetWar(&s_World.m_War);
    enemy->GetRelation(own.GetTag().GetIndex())->SetWar(&s_World.m_War);
    own.SetAtWar(true);
    enemy->SetAtWar(true);
    s_World.m_AI = std::make_unique<COrvAI>(own.GetTag(), own.GetTag().GetIndex());
    s_World.m_AI->SetInControl(true);
    s_World.m_Outbox.Reset(1);
    CAIScriptContext context(s_World.m_AI.get(), own.GetTag().GetIndex(), &s_World.m_Random,
                             CScriptCallContext::MODE_AI, s_World.m_Outbox, 0);
    context.Push();
    // The country's units join their theatres' headquarters, as the first
    // hour of play has them do.
    s_World.m_AI->AttachUnitsToHeadquarters(false);
    CCommandList attachments;
    s_World.m_Outbox.Flush(attachments);
    s_World.m_Outbox.Reset(1);
    for (const auto& command : attachments)
    {
        command->SetSender(CCommand::HOST_MACHINE_ID);
        if (command->IsValid())
            command->Execute();
    }
    for (const auto& theatre : own.GetAIStrategy().GetTheatres())
        if (CUnit* headquarters = theatre->GetUnit())
            s_World.m_Agents.push_back(CAIUnit::Create(*s_World.m_AI, *headquarters));
    s_World.m_Outbox.Reset(1);
    s_World.m_Ready = !s_World.m_Agents.empty();
    if (!s_World.m_Ready)
        s_World.m_Error = "the country has no theatre headquarters";
    return s_World;
}

// The first hour of the first day from the game's date on that is neither
// a weekly nor a ninth day of the tick's year.
std::int64_t PlainDayStart()
{
    std::int64_t day = (CCurrentGameState::Get().GetDate().GetHours() - HOUR_ORIGIN) / 24;
    while (CAIUnitSchedule(HOUR_ORIGIN + day * 24, 0).GetDayOfYear() % 7 == 0 ||
           CAIUnitSchedule(HOUR_ORIGIN + day * 24, 0).GetDayOfYear() % 9 == 0)
        ++day;
    return HOUR_ORIGIN + day * 24;
}

// Runs the agents' scheduler at the hour of the day in the country's call.
template <class FPrepare>
void TimeAgents(benchmark::State& state, int hour, FPrepare prepare)
{
    SAgentWorld& world = GetAgentWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int index = world.m_Country->GetTag().GetIndex();
    CCurrentGameState::Get().SetDate(COrvDate::FromHours(static_cast<std::int32_t>(PlainDayStart() + hour)));
    CAIScriptContext context(world.m_AI.get(), index, &world.m_Random, CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    long long allocations = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        for (CAIUnit* agent : world.m_Agents)
            prepare(*agent);
        const long long before = bench::AllocationCount();
        state.ResumeTiming();
        for (CAIUnit* agent : world.m_Agents)
            agent->Plan();
        allocations = bench::AllocationCount() - before;
    }
    std::size_t commanded = 0;
    for (const CAIUnit* agent : world.m_Agents)
        commanded += agent->m_Armies.size() + agent->m_Navies.size() + agent->m_AirUnits.size();
    state.counters["agents"] = static_cast<double>(world.m_Agents.size());
    state.counters["units_commanded"] = static_cast<double>(commanded);
    state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_TheatreAgentDailySteps(benchmark::State& state)
{
    SAgentWorld& world = GetAgentWorld();
    const int daily = world.m_Country != nullptr ? (world.m_Country->GetTag().GetIndex() + 6) % 24 : 0;
    TimeAgents(state, daily, [](CAIUnit&) {});
}

void BM_TickOutsideTheSlots(benchmark::State& state)
{
    SAgentWorld& world = GetAgentWorld();
    const int index = world.m_Country != nullptr ? world.m_Country->GetTag().GetIndex() : 0;
    // An hour that is none of the four slots, not a third hour of war, and not the weekly hour 1.
    int hour = 0;
    for (int candidate = 0; candidate < 24; ++candidate)
        if (candidate % 3 != 0 && candidate != 1)
        {
            const CAIUnitSchedule slots(HOUR_ORIGIN + candidate, index);
            if (!slots.IsOwnHour() && !slots.IsOrganisationHour() && !slots.IsDailyHour() && !slots.IsAreaHour())
            {
                hour = candidate;
                break;
            }
        }
    TimeAgents(state, hour, [](CAIUnit& agent) {
        agent.m_RunDaily = false;
        agent.m_Reclassify = false;
        agent.m_ReplanTheatre = false;
        agent.m_StanceSet = true;
        agent.m_TargetsBuilt = true;
        agent.m_BaseScoresBuilt = true;
        agent.m_NavalReplan = false;
    });
}

void BM_EnemyPowerOverATheatre(benchmark::State& state)
{
    SAgentWorld& world = GetAgentWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    int divisions = 0;
    for (auto _ : state)
    {
        divisions = 0;
        for (CAIUnit* agent : world.m_Agents)
        {
            int power = 0;
            divisions += agent->GetEnemyPower(power);
            benchmark::DoNotOptimize(power);
        }
    }
    state.counters["theatres"] = static_cast<double>(world.m_Agents.size());
    state.counters["enemy_divisions"] = static_cast<double>(divisions);
}
// Runs the routine in the country's call, with the agents past their first
// planning; what it posts is dropped.
template <class FRoutine>
void TimeOrganisation(benchmark::State& state, FRoutine routine)
{
    SAgentWorld& world = GetAgentWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    for (CAIUnit* agent : world.m_Agents)
        agent->m_Ready = true;
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    std::size_t posted = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        state.ResumeTiming();
        routine(*world.m_AI);
        state.PauseTiming();
        CCommandList commands;
        world.m_Outbox.Flush(commands);
        posted = commands.size();
        state.ResumeTiming();
    }
    state.counters["units"] = static_cast<double>(world.m_Country->GetUnits().GetCount());
    state.counters["posted"] = static_cast<double>(posted);
}

void BM_TheatreAgentsAndLooseUnits(benchmark::State& state)
{
    TimeOrganisation(state, [](COrvAI& ai) {
        ai.EnsureTheatreAgents();
        ai.OrganiseUnits();
    });
}

void BM_UndergroundsWithoutAny(benchmark::State& state)
{
    TimeOrganisation(state, [](COrvAI& ai) { ai.ManageUndergrounds(); });
}

void BM_OwnHourObjectives(benchmark::State& state)
{
    TimeOrganisation(state, [](COrvAI& ai) {
        ai.UpdateAlliedObjectives();
        ai.RankEnemyBases();
        ai.UpdateTheatreObjectives();
    });
}

// Every agent planned once at its daily hour; one the planning left without
// an operations area takes its theatre's provinces, with its front data,
// entries and its divisions as reserves derived from them, so that the walks
// have a front to cover. What that posts is dropped.
SAgentWorld* GetPlannedAgentWorld(benchmark::State& state)
{
    SAgentWorld& world = GetAgentWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return nullptr;
    }
    static bool s_Planned = false;
    if (!s_Planned)
    {
        s_Planned = true;
        const int index = world.m_Country->GetTag().GetIndex();
        CCurrentGameState::Get().SetDate(
            COrvDate::FromHours(static_cast<std::int32_t>(PlainDayStart() + (index + 6) % 24)));
        CAIScriptContext context(world.m_AI.get(), index, &world.m_Random, CScriptCallContext::MODE_AI,
                                 world.m_Outbox, 0);
        context.Push();
        world.m_Outbox.Reset(1);
        for (CAIUnit* agent : world.m_Agents)
        {
            agent->Plan();
            const CTheatre* theatre = CAIUnit::GetTheatre(*agent);
            if (!agent->m_OperationsArea.empty() || theatre == nullptr)
                continue;
            agent->m_OperationsArea = theatre->GetProvinces();
            CAIUnit::RefreshFrontData(*agent);
            CAIUnit::BuildWithdrawEntries(*agent, agent->m_OperationsArea);
            if (agent->m_ReserveDivisions.empty())
                agent->m_ReserveDivisions = agent->m_Divisions;
        }
        world.m_Outbox.Reset(1);
    }
    return &world;
}

void BM_WithdrawFromLosingDefences(benchmark::State& state)
{
    SAgentWorld* world = GetPlannedAgentWorld(state);
    if (world == nullptr)
        return;
    CAIScriptContext context(world->m_AI.get(), world->m_Country->GetTag().GetIndex(), &world->m_Random,
                             CScriptCallContext::MODE_AI, world->m_Outbox, 0);
    context.Push();
    std::size_t provinces = 0;
    for (CAIUnit* agent : world->m_Agents)
    {
        agent->m_Offensive = true;
        provinces += agent->m_OperationsArea.size();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        world->m_Outbox.Reset(1);
        state.ResumeTiming();
        for (CAIUnit* agent : world->m_Agents)
            benchmark::DoNotOptimize(agent->WithdrawFromLosingDefences());
    }
    state.counters["agents"] = static_cast<double>(world->m_Agents.size());
    state.counters["provinces"] = static_cast<double>(provinces);
}

void BM_ComputeStrengthRatio(benchmark::State& state)
{
    SAgentWorld* world = GetPlannedAgentWorld(state);
    if (world == nullptr)
        return;
    std::size_t entries = 0;
    for (const CAIUnit* agent : world->m_Agents)
        entries += agent->m_AttackEntries.size() + agent->m_WithdrawEntries.size();
    for (auto _ : state)
        for (CAIUnit* agent : world->m_Agents)
            benchmark::DoNotOptimize(CAIUnit::ComputeStrengthRatio(*agent));
    state.counters["agents"] = static_cast<double>(world->m_Agents.size());
    state.counters["entries"] = static_cast<double>(entries);
}
// The started world's theatres command few divisions: the first agent takes
// every division of the country and every province it holds, and derives
// its border, ring, entries and targets from them.
void WidenFirstTheatre(SAgentWorld& world)
{
    CAIUnit& agent = *world.m_Agents.front();
    agent.m_Divisions.clear();
    for (const std::unique_ptr<CUnit>& unit : world.m_Country->GetUnits().GetUnits())
        if (CArmy* army = unit->AsArmy(); army != nullptr && army->GetLevel() == LEVEL_DIVISION &&
                                          army->GetLocation() != nullptr)
            agent.m_Divisions.push_back(army);
    agent.m_FrontDivisions = agent.m_Divisions;
    agent.m_OperationsArea.clear();
    for (const CList<CProvince*>::CNode* node = world.m_Country->GetOwnedProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
        if (node->GetValue()->GetController() == world.m_Country->GetTag() &&
            node->GetValue()->GetTemplate()->IsLand())
            agent.m_OperationsArea.push_back(node->GetValue());
    CAIUnit::RefreshFrontData(agent);
    agent.BuildTargets();
}

// The agents planned once at their daily hour; before each run every unit
// of the country forgets where the last run sent it.
void BM_RunFrontOperations(benchmark::State& state)
{
    SAgentWorld& world = GetAgentWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int index = world.m_Country->GetTag().GetIndex();
    CCurrentGameState::Get().SetDate(
        COrvDate::FromHours(static_cast<std::int32_t>(PlainDayStart() + (index + 6) % 24)));
    CAIScriptContext context(world.m_AI.get(), index, &world.m_Random, CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    world.m_Outbox.Reset(1);
    for (CAIUnit* agent : world.m_Agents)
        agent->Plan();
    WidenFirstTheatre(world);
    std::size_t divisions = 0;
    std::size_t entries = 0;
    std::size_t targets = 0;
    std::size_t ring = 0;
    for (const CAIUnit* agent : world.m_Agents)
    {
        divisions += agent->m_Divisions.size();
        entries += agent->m_AttackEntries.size();
        targets += agent->m_Targets.size();
        ring += agent->m_OuterRing.size();
    }
    std::size_t posted = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        for (const std::unique_ptr<CUnit>& unit : world.m_Country->GetUnits().GetUnits())
            unit->SetAIDestination(0);
        state.ResumeTiming();
        for (CAIUnit* agent : world.m_Agents)
            benchmark::DoNotOptimize(agent->RunFrontOperations());
        state.PauseTiming();
        CCommandList commands;
        world.m_Outbox.Flush(commands);
        posted = commands.size();
        state.ResumeTiming();
    }
    state.counters["divisions"] = static_cast<double>(divisions);
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["targets"] = static_cast<double>(targets);
    state.counters["ring"] = static_cast<double>(ring);
    state.counters["posted"] = static_cast<double>(posted);
}
} // namespace

BENCHMARK(BM_TheatreAgentDailySteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickOutsideTheSlots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyPowerOverATheatre)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TheatreAgentsAndLooseUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndergroundsWithoutAny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OwnHourObjectives)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WithdrawFromLosingDefences)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputeStrengthRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrontOperations)->Unit(benchmark::kMicrosecond);

// The weekly theatre plan of the largest theatre of the world, its country
// at war with every country its fronts face, with the front data it derives
// (goal: 3 ms); what it posts is dropped.
namespace
{
struct SLargestTheatre
{
    bool m_Ready = false;
    std::string m_Error;
    CTheatre* m_Theatre = nullptr;
    std::unique_ptr<COrvAI> m_OwnAI;
    COrvAI* m_AI = nullptr;
    CAIUnit* m_Agent = nullptr;
    CWar m_War;
};

CTheatre* FindLargestTheatre()
{
    CTheatre* largest = nullptr;
    for (const CCountry* country : StartedCountries())
        for (const auto& theatre : country->GetAIStrategy().GetTheatres())
            if (theatre->GetUnit() != nullptr &&
                (largest == nullptr || theatre->GetProvinceCount() > largest->GetProvinceCount()))
                largest = theatre.get();
    return largest;
}

void GoToWarAlongFronts(SLargestTheatre& largest, CCountry& own)
{
    for (const auto& front : largest.m_Theatre->GetFronts())
    {
        CCountry* enemy = front->GetLocalEnemy().GetCountry();
        if (enemy == nullptr || enemy == &own || enemy->GetTag().IsRebel())
            continue;
        own.GetRelation(enemy->GetTag().GetIndex())->SetWar(&largest.m_War);
        enemy->GetRelation(own.GetTag().GetIndex())->SetWar(&largest.m_War);
        enemy->SetAtWar(true);
    }
    own.SetAtWar(true);
    largest.m_Theatre->RebuildFronts();
}

// The agent world's country keeps its AI and agents; another country gets
// an AI of its own and an agent for the theatre.
SLargestTheatre& GetLargestTheatre()
{
    static SLargestTheatre s_Largest;
    static bool s_Made = false;
    if (s_Made)
        return s_Largest;
    s_Made = true;
    SAgentWorld& world = GetAgentWorld();
    s_Largest.m_Theatre = world.m_Ready ? FindLargestTheatre() : nullptr;
    if (s_Largest.m_Theatre == nullptr)
    {
        s_Largest.m_Error = world.m_Ready ? "no theatre has a headquarters" : world.m_Error;
        return s_Largest;
    }
    CCountry& own = *s_Largest.m_Theatre->GetCountry().GetCountry();
    GoToWarAlongFronts(s_Largest, own);
    if (&own == world.m_Country)
        s_Largest.m_AI = world.m_AI.get();
    else
    {
        s_Largest.m_OwnAI = std::make_unique<COrvAI>(own.GetTag(), own.GetTag().GetIndex());
        s_Largest.m_OwnAI->SetInControl(true);
        s_Largest.m_AI = s_Largest.m_OwnAI.get();
    }
    CUnit& headquarters = *s_Largest.m_Theatre->GetUnit();
    s_Largest.m_Agent = dynamic_cast<CAIUnit*>(headquarters.GetAIAgent());
    if (s_Largest.m_Agent == nullptr)
    {
        CAIScriptContext context(s_Largest.m_AI, own.GetTag().GetIndex(), &world.m_Random,
                                 CScriptCallContext::MODE_AI, world.m_Outbox, 0);
        context.Push();
        world.m_Outbox.Reset(1);
        s_Largest.m_Agent = CAIUnit::Create(*s_Largest.m_AI, headquarters);
        world.m_Outbox.Reset(1);
    }
    s_Largest.m_Ready = true;
    return s_Largest;
}

void BM_PlanLargestTheatre(benchmark::State& state)
{
    SLargestTheatre& largest = GetLargestTheatre();
    if (!largest.m_Ready)
    {
        state.SkipWithError(largest.m_Error.c_str());
        return;
    }
    SAgentWorld& world = GetAgentWorld();
    CAIScriptContext context(largest.m_AI, largest.m_Theatre->GetCountry().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        state.ResumeTiming();
        CAIUnit::PlanTheatre(*largest.m_Agent, largest.m_Theatre);
    }
    const CAIUnit& agent = *largest.m_Agent;
    state.counters["theatre_provinces"] = static_cast<double>(largest.m_Theatre->GetProvinceCount());
    state.counters["fronts"] = static_cast<double>(largest.m_Theatre->GetFronts().size());
    state.counters["theatre_areas"] = static_cast<double>(agent.m_TheatreAreas.size());
    state.counters["area"] = static_cast<double>(agent.m_OperationsArea.size());
    state.counters["border"] = static_cast<double>(agent.m_BorderProvinces.size());
    state.counters["attack_entries"] = static_cast<double>(agent.m_AttackEntries.size());
}
} // namespace

BENCHMARK(BM_PlanLargestTheatre)->Unit(benchmark::kMillisecond);
