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
//
// The largest theatre: the same country at war with every country across its
// land borders, holding about 150 provinces (its own and enemy land taken
// beyond them) and about 200 divisions under its first theatre agent, a
// third of them on their way to the front, with a number of its front
// defences lost to attackers for a day. On that agent alone: the front
// operations (goal: 3 ms), the withdrawal from the losing defences (goal:
// 1 ms), the check of the moving units (goal: 1 ms) and the strength ratio
// (goal: 50 us), each with its divisions, entries and posted commands; and
// its overseas planning (goal: 2 ms).

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_ground.h"
#include "ai/ai_unit_scoring.h"
#include "ai/ai_unit_schedule.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combatant.h"
#include "computer_country.h"
#include "counting_allocator.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "map/area_border.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "rules/defines.h"
#include "started_world.h"
#include "unitcommands/move_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr std::int64_t HOUR_ORIGIN = 43800000;

struct SAgentWorld : SComputerCountry
{
    bool m_Ready = false;
    std::string m_Error;
    std::vector<CAIUnit*> m_Agents;
    CWar m_War;
};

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
    // The agents let go of their units before the game's release step frees
    // them: registered after that step, this runs before it.
    std::atexit([] {
        s_World.m_Agents.clear();
        s_World.m_AI.reset();
    });
    // The started game holds no orders of battle until the countries load them.
    for (CCountry* country : StartedCountries())
        country->LoadOrderOfBattle();
    if (!StartTheatreWar(s_World, s_World.m_War, s_World.m_Agents))
    {
        s_World.m_Error = "no country with theatres and a neighbour";
        return s_World;
    }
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

// ---- The largest theatre ----
//
// The country at war with every country across its land borders, having
// taken enemy land beyond them, with its theatre agent commanding about
// two hundred divisions over about 150 provinces; some of its divisions on
// their way to the front, some fronts held against far stronger attackers
// for a day.

constexpr std::size_t THEATRE_PROVINCES = 150;
constexpr std::size_t THEATRE_DIVISIONS = 200;
// Of every five new divisions two start in the country's rear with a move
// to the front.
constexpr std::size_t MOVING_SHARE = 2;
constexpr std::size_t SHARE_OF = 5;
constexpr std::size_t LOSING_DEFENCES = 16;
// Attackers join a defence until they hold this share of the battle's value
// (thousandths; a defence is lost above 700), or until this many have.
constexpr int LOSING_SHARE = 750;
constexpr int MOST_ATTACKERS = 60;
// A defence falls back after this many hours at the latest.
constexpr int BATTLE_HOURS = 26;

// What the runs change on a unit, kept to be put back before each run.
struct SUnitMarks
{
    CUnit* m_Unit = nullptr;
    int m_Destination = 0;
    bool m_FrontLine = false;
    bool m_Holding = false;
};

struct SLargestTheatre
{
    bool m_Ready = false;
    std::string m_Error;
    SAgentWorld* m_World = nullptr;
    CAIUnit* m_Agent = nullptr;
    std::vector<std::unique_ptr<CWar>> m_Wars;
    std::vector<SUnitMarks> m_Marks;
    std::size_t m_Enemies = 0;
    // Enemy provinces taken, divisions raised, and those on their way.
    std::size_t m_Occupied = 0;
    std::size_t m_Raised = 0;
    std::size_t m_Moving = 0;
    // The defences attacked, those lost, and the enemy divisions attacking.
    std::size_t m_Battles = 0;
    std::size_t m_Losing = 0;
    std::size_t m_Attackers = 0;
};

bool IsEnemyLand(const CCountry& country, const CProvince& province)
{
    const CCountryTag& holder = province.GetController();
    return holder.GetIndex() != country.GetTag().GetIndex() && country.IsAtWarWith(holder, &province);
}

bool BordersEnemyLand(const CCountry& country, const CProvince& province)
{
    bool found = false;
    ForEachAILandNeighbour(province, [&](CProvince& next, int) { found = found || IsEnemyLand(country, next); });
    return found;
}

// Enemy land next to the country's is taken ring by ring, in province order,
// until it controls the count; the capitals stay in enemy hands, and enemy
// units in the provinces taken stay where they are, cut off. Returns how
// many were taken.
std::size_t OccupyEnemyLand(CCountry& country, std::size_t count)
{
    std::size_t held = ControlledLand(country).size();
    std::size_t taken = 0;
    while (held < count)
    {
        std::vector<CProvince*> ring;
        for (const CProvince* province : ControlledLand(country))
            ForEachAILandNeighbour(*province, [&](CProvince& next, int) {
                const CCountry* holder = next.GetController().GetCountry();
                if (IsEnemyLand(country, next) && holder != nullptr &&
                    holder->GetCapital() != next.GetProvinceID() &&
                    std::find(ring.begin(), ring.end(), &next) == ring.end())
                    ring.push_back(&next);
            });
        if (ring.empty())
            break;
        std::sort(ring.begin(), ring.end(),
                  [](const CProvince* a, const CProvince* b) { return a->GetProvinceID() < b->GetProvinceID(); });
        for (std::size_t i = 0; i < ring.size() && held < count; ++i, ++held, ++taken)
            ring[i]->ChangeController(country.GetTag(), COrvDate(), false, held + 1 == count || i + 1 == ring.size());
    }
    return taken;
}

// A division of two full infantry brigades, as a new game's are.
CArmy* RaiseDivision(CCountry& country, CProvince& province)
{
    const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    if (type == nullptr)
        return nullptr;
    std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
    unit->RegisterId(CUnit::TakeNewId());
    unit->SetOwner(country.GetTag());
    for (int i = 0; i < 2; ++i)
    {
        auto regiment = std::make_unique<CRegiment>();
        regiment->SetDefinition(*type);
        regiment->SetStrength(regiment->GetMaxStrength(false, false));
        regiment->SetOrganisation(regiment->GetMaxOrganisation(false, false));
        unit->AddSubUnit(std::move(regiment));
    }
    unit->RecalculateStats(true);
    unit->SetLocation(&province);
    return country.GetUnits().Add(std::move(unit)).AsArmy();
}

// The country's divisions the agent commands.
std::size_t CountCommandedDivisions(const CCountry& country, const CAIUnit& agent)
{
    std::size_t count = 0;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        count += unit->GetLevel() == LEVEL_DIVISION && unit->GetLocation() != nullptr &&
                 CAIUnit::FindCommandingAgent(*unit) == &agent;
    return count;
}

// Moved as the host moves a division the agent sent: the move command run,
// the AI destination written.
bool SendToFront(CArmy& division, const CProvince& front)
{
    CMoveCommand move(division, front.GetProvinceID(), true, false, false);
    move.SetSender(CCommand::HOST_MACHINE_ID);
    if (!move.IsValid())
        return false;
    move.Execute();
    division.SetAIDestination(front.GetProvinceID());
    return division.GetPath().size() >= 2;
}

// New divisions under the theatre's headquarters until its agent commands
// the count: three in five at the front, two in five in the rear on their
// way to a front province.
void RaiseTheatreDivisions(CCountry& country, CAIUnit& agent, SLargestTheatre& theatre)
{
    std::vector<CProvince*> front;
    std::vector<CProvince*> rear;
    for (CProvince* province : ControlledLand(country))
    {
        if (BordersEnemyLand(country, *province))
            front.push_back(province);
        else if (province->GetOwner() == country.GetTag())
            rear.push_back(province);
    }
    if (front.empty())
        return;
    const std::size_t have = CountCommandedDivisions(country, agent);
    for (std::size_t i = 0; have + i < THEATRE_DIVISIONS; ++i)
    {
        const bool moving = i % SHARE_OF < MOVING_SHARE && !rear.empty();
        CProvince& start = moving ? *rear[i % rear.size()] : *front[i % front.size()];
        CArmy* division = RaiseDivision(country, start);
        if (division == nullptr)
            return;
        division->AttachTo(*agent.GetUnit());
        ++theatre.m_Raised;
        if (moving && SendToFront(*division, *front[(i * 7) % front.size()]))
            ++theatre.m_Moving;
    }
}

// The division of the country's the battle in the province starts with, if
// it holds one.
CUnit* FindDefender(const CCountry& country, const CProvince& province)
{
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue()->GetOwner() == country.GetTag() &&
            node->GetValue()->GetLevel() == LEVEL_DIVISION)
            return node->GetValue();
    return nullptr;
}

CCountry* FindEnemyNextTo(const CCountry& country, const CProvince& province)
{
    CCountry* enemy = nullptr;
    ForEachAILandNeighbour(province, [&](CProvince& next, int) {
        if (enemy == nullptr && IsEnemyLand(country, next))
            enemy = next.GetController().GetCountry();
    });
    return enemy;
}

// More of the enemy's divisions join the attack until the defence is lost.
void JoinAttackersUntilLost(CCombat& battle, CCountry& enemy, SLargestTheatre& theatre)
{
    CFixedPoint share;
    battle.GetAttackerShare(share);
    for (int joined = static_cast<int>(battle.GetAttacker().GetUnits().GetSize());
         share.GetRaw() <= LOSING_SHARE && joined < MOST_ATTACKERS; ++joined)
    {
        CArmy* attacker = RaiseDivision(enemy, *battle.GetLocation());
        if (attacker == nullptr)
            return;
        battle.JoinSide(*attacker, true);
        ++theatre.m_Attackers;
        battle.GetAttackerShare(share);
    }
}

// A battle in the province against one of the enemy's divisions, joined by
// more until the defence is lost.
CCombat* StartLosingDefence(CProvince& province, CUnit& defender, CCountry& enemy, SLargestTheatre& theatre)
{
    CArmy* first = RaiseDivision(enemy, province);
    if (first == nullptr)
        return nullptr;
    CCombat* battle =
        CCurrentGameState::Get().GetCombatManager().CreateCombat(province, CCombat::KIND_LAND, *first, &defender);
    if (battle == nullptr)
        return nullptr;
    ++theatre.m_Attackers;
    JoinAttackersUntilLost(*battle, enemy, theatre);
    return battle;
}

// Defences of front provinces lost to a neighbouring enemy, fought for a
// day without losses, so that each is old enough to fall back; the rounds
// move the shares, so attackers join again after them where the defence
// holds.
void StartLosingDefences(CCountry& country, SLargestTheatre& theatre)
{
    std::vector<std::pair<CCombat*, CCountry*>> battles;
    for (CProvince* province : ControlledLand(country))
    {
        if (battles.size() == LOSING_DEFENCES)
            break;
        if (IsCapitalProvince(*province) || province->GetFortLevel() > 2 || !BordersEnemyLand(country, *province))
            continue;
        CUnit* defender = FindDefender(country, *province);
        CCountry* enemy = FindEnemyNextTo(country, *province);
        if (defender != nullptr && enemy != nullptr)
            if (CCombat* battle = StartLosingDefence(*province, *defender, *enemy, theatre))
                battles.emplace_back(battle, enemy);
    }
    theatre.m_Battles = battles.size();
    CDefines& defines = CDefines::GetInstance();
    const std::span<std::int32_t> military = defines.GetGroup(CDefines::GROUP_MILITARY);
    const std::vector<std::int32_t> saved(military.begin(), military.end());
    for (EMilitaryDefine define :
         {EMilitaryDefine::LAND_COMBAT_STR_DAMAGE_MODIFIER, EMilitaryDefine::LAND_COMBAT_ORG_DAMAGE_MODIFIER})
        military[static_cast<std::size_t>(define)] = 0;
    CCombatManager& manager = CCurrentGameState::Get().GetCombatManager();
    for (int hour = 0; hour < BATTLE_HOURS; ++hour)
        manager.Update();
    std::copy(saved.begin(), saved.end(), military.begin());
    for (const auto& [battle, enemy] : battles)
    {
        JoinAttackersUntilLost(*battle, *enemy, theatre);
        CFixedPoint share;
        battle->GetAttackerShare(share);
        theatre.m_Losing += battle->GetDuration() >= BATTLE_HOURS - 1 && share.GetRaw() > LOSING_SHARE;
    }
}

// The agent's own derivations over its operations area: border, ring,
// flags and attack entries, its forces sorted, the entries again with the
// reserves known, the withdrawal entries, threatened provinces and targets.
void DeriveTheatre(SAgentWorld& world, CAIUnit& agent)
{
    agent.m_OperationsArea = ControlledLand(*world.m_Country);
    CAIUnit::RefreshFrontData(agent);
    agent.ClassifyForces();
    CAIUnit::RefreshFrontData(agent);
    CAIUnit::BuildWithdrawEntries(agent, agent.m_OperationsArea);
    CAIUnit::UpdateThreatenedProvinces(agent);
    world.m_AI->RankEnemyBases();
    agent.BuildTargets();
}

void BuildLargestTheatre(SLargestTheatre& theatre)
{
    SAgentWorld& world = GetAgentWorld();
    theatre.m_World = &world;
    if (!world.m_Ready)
    {
        theatre.m_Error = world.m_Error;
        return;
    }
    CCountry& own = *world.m_Country;
    const int index = own.GetTag().GetIndex();
    CCurrentGameState::Get().SetDate(
        COrvDate::FromHours(static_cast<std::int32_t>(PlainDayStart() + (index + 6) % 24)));
    CAIScriptContext context(world.m_AI.get(), index, &world.m_Random, CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    world.m_Outbox.Reset(1);
    for (CAIUnit* agent : world.m_Agents)
        agent->Plan();
    const std::vector<CCountry*> neighbours = LandNeighbours(own);
    for (CCountry* enemy : neighbours)
        DeclareBenchWar(theatre.m_Wars, own, *enemy);
    own.SetAtWar(true);
    theatre.m_Enemies = neighbours.size();
    theatre.m_Occupied = OccupyEnemyLand(own, THEATRE_PROVINCES);
    theatre.m_Agent = world.m_Agents.front();
    if (theatre.m_Agent->GetUnit() == nullptr)
    {
        theatre.m_Error = "the first theatre agent has no headquarters";
        return;
    }
    RaiseTheatreDivisions(own, *theatre.m_Agent, theatre);
    StartLosingDefences(own, theatre);
    DeriveTheatre(world, *theatre.m_Agent);
    world.m_Outbox.Reset(1);
    for (const std::unique_ptr<CUnit>& unit : own.GetUnits().GetUnits())
        theatre.m_Marks.push_back(SUnitMarks{unit.get(), unit->GetAIDestination(), unit->IsAIFrontLine(),
                                             unit->IsAIHoldingPosition()});
    theatre.m_Ready = !theatre.m_Agent->m_Divisions.empty() && theatre.m_Agent->m_Offensive;
    if (!theatre.m_Ready)
        theatre.m_Error = "the theatre agent commands no division or faces no enemy";
}

SLargestTheatre& GetLargestTheatre()
{
    static SLargestTheatre s_Theatre;
    static bool s_Built = false;
    if (!s_Built)
    {
        s_Built = true;
        BuildLargestTheatre(s_Theatre);
    }
    return s_Theatre;
}

void RestoreMarks(const SLargestTheatre& theatre)
{
    for (const SUnitMarks& marks : theatre.m_Marks)
    {
        marks.m_Unit->SetAIDestination(marks.m_Destination);
        marks.m_Unit->SetAIFrontLine(marks.m_FrontLine);
        marks.m_Unit->SetAIHoldingPosition(marks.m_Holding);
    }
}

void CountTheatre(benchmark::State& state, const SLargestTheatre& theatre, std::size_t posted)
{
    const CAIUnit& agent = *theatre.m_Agent;
    state.counters["divisions"] = static_cast<double>(agent.m_Divisions.size());
    state.counters["front_divisions"] = static_cast<double>(agent.m_FrontDivisions.size());
    state.counters["provinces"] = static_cast<double>(agent.m_OperationsArea.size());
    state.counters["entries"] = static_cast<double>(agent.m_AttackEntries.size());
    state.counters["withdraw_entries"] = static_cast<double>(agent.m_WithdrawEntries.size());
    state.counters["targets"] = static_cast<double>(agent.m_Targets.size());
    state.counters["border"] = static_cast<double>(agent.m_BorderProvinces.size());
    state.counters["enemies"] = static_cast<double>(theatre.m_Enemies);
    state.counters["occupied"] = static_cast<double>(theatre.m_Occupied);
    state.counters["raised"] = static_cast<double>(theatre.m_Raised);
    state.counters["moving"] = static_cast<double>(theatre.m_Moving);
    state.counters["battles"] = static_cast<double>(theatre.m_Battles);
    state.counters["losing"] = static_cast<double>(theatre.m_Losing);
    state.counters["attackers"] = static_cast<double>(theatre.m_Attackers);
    state.counters["posted"] = static_cast<double>(posted);
}

// Times one step of the largest theatre's agent in the country's call, each
// run from the units' marks of the fixture; what it posts is counted and
// dropped.
template <class FStep>
void TimeLargestTheatre(benchmark::State& state, FStep step)
{
    SLargestTheatre& theatre = GetLargestTheatre();
    if (!theatre.m_Ready)
    {
        state.SkipWithError(theatre.m_Error.c_str());
        return;
    }
    SAgentWorld& world = *theatre.m_World;
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    world.m_Outbox.Reset(1);
    std::size_t posted = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        RestoreMarks(theatre);
        world.m_Outbox.Reset(1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(step(*theatre.m_Agent));
        state.PauseTiming();
        CCommandList commands;
        world.m_Outbox.Flush(commands);
        posted = commands.size();
        state.ResumeTiming();
    }
    RestoreMarks(theatre);
    world.m_Outbox.Reset(1);
    CountTheatre(state, theatre, posted);
}

void BM_LargestTheatreFrontOperations(benchmark::State& state)
{
    TimeLargestTheatre(state, [](CAIUnit& agent) { return agent.RunFrontOperations(); });
}

void BM_LargestTheatreWithdrawal(benchmark::State& state)
{
    TimeLargestTheatre(state, [](CAIUnit& agent) { return agent.WithdrawFromLosingDefences(); });
}

void BM_LargestTheatreMovingUnits(benchmark::State& state)
{
    TimeLargestTheatre(state, [](CAIUnit& agent) { return agent.CheckMovingUnits(); });
}

// The theatre of the agent widened, for as long as it lives, to every owner
// area of its country and of the countries at war with it, wherever they
// lie: the areas the overseas planning weighs. The provinces taken in get
// their theatre marks back afterwards.
class CWidenedTheatre
{
public:
    CWidenedTheatre(CTheatre& theatre, const CCountry& country) : m_Theatre(theatre)
    {
        const CMap* map = CMap::GetInstance();
        if (map == nullptr)
            return;
        for (CProvince* province : map->GetProvinces())
        {
            if (province == nullptr || !province->GetOwnerArea().IsValid() || m_Theatre.Contains(*province))
                continue;
            const CCountryTag& holder = province->GetController();
            if (holder != country.GetTag() && !(holder.IsValid() && country.IsAtWarWith(holder, nullptr)))
                continue;
            m_Added.push_back({province, province->GetTheatre()});
            m_Theatre.AddProvince(*province);
        }
        m_Theatre.RebuildAreas();
    }
    ~CWidenedTheatre()
    {
        for (const auto& [province, mark] : m_Added)
        {
            m_Theatre.RemoveProvince(*province);
            province->SetTheatre(mark);
        }
        m_Theatre.RebuildAreas();
    }
    CWidenedTheatre(const CWidenedTheatre&) = delete;
    CWidenedTheatre& operator=(const CWidenedTheatre&) = delete;

private:
    CTheatre& m_Theatre;
    std::vector<std::pair<CProvince*, CID>> m_Added;
};

// The overseas planning of the largest theatre, as on its daily hour, its
// theatre widened to the country's and its enemies' owner areas: the areas'
// wants and divisions, the divisions released and sent, and the transport
// state.
void BM_LargestTheatreOverseas(benchmark::State& state)
{
    SLargestTheatre& theatre = GetLargestTheatre();
    CTheatre* plan = theatre.m_Ready ? CAIUnit::GetTheatre(*theatre.m_Agent) : nullptr;
    if (plan == nullptr)
    {
        state.SkipWithError(theatre.m_Ready ? "the theatre agent has no theatre" : theatre.m_Error.c_str());
        return;
    }
    const CWidenedTheatre widened(*plan, *theatre.m_World->m_Country);
    TimeLargestTheatre(state, [](CAIUnit& agent) {
        agent.m_NeedsTransportCheck = true;
        return agent.PlanOverseasOperations(true);
    });
    const CAIUnit& agent = *theatre.m_Agent;
    state.counters["armies"] = static_cast<double>(agent.m_Armies.size());
    state.counters["transport_fleets"] = static_cast<double>(agent.m_TransportFleets.size());
    state.counters["theatre_areas"] = static_cast<double>(plan->GetAreas().size());
    state.counters["weight_waiting"] = static_cast<double>(agent.m_TransportWeightNeeded);
}

void BM_LargestTheatreStrengthRatio(benchmark::State& state)
{
    SLargestTheatre& theatre = GetLargestTheatre();
    if (!theatre.m_Ready)
    {
        state.SkipWithError(theatre.m_Error.c_str());
        return;
    }
    float ratio = 0.0F;
    for (auto _ : state)
    {
        ratio = CAIUnit::ComputeStrengthRatio(*theatre.m_Agent);
        benchmark::DoNotOptimize(ratio);
    }
    CountTheatre(state, theatre, 0);
    state.counters["ratio"] = ratio;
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
BENCHMARK(BM_LargestTheatreFrontOperations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestTheatreWithdrawal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestTheatreMovingUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestTheatreStrengthRatio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargestTheatreOverseas)->Unit(benchmark::kMicrosecond);

// The weekly theatre plan of the largest theatre of the world, its country
// at war with every country its fronts face, with the front data it derives
// (goal: 3 ms); what it posts is dropped.
namespace
{
struct SPlannedTheatre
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

void GoToWarAlongFronts(SPlannedTheatre& largest, CCountry& own)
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
SPlannedTheatre& GetPlannedTheatre()
{
    static SPlannedTheatre s_Largest;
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
    SPlannedTheatre& largest = GetPlannedTheatre();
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
