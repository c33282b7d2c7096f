// The air planner of a theatre agent of the large generated world's largest
// country, at war with every country across its land borders and
// commanding 100 air units of mixed kinds: fighter groups, tactical bombers
// (some escorted), close support, naval and strategic bombers and transport
// planes, each a group the planner neither splits nor merges. Every land
// province of the theatre the country owns gets a full air base; the groups
// are raised at the world's own bases and the rebases the planner asks for
// are carried out for up to ten days. They never all settle: a base the
// planner fills is no longer a candidate the next day, so its groups move
// on again, and the daily pass keeps sending most groups to other bases.
//
// The daily pass on the offensive air stance (goal: 2 ms): rebases, then
// every kind of mission for the groups left. The hourly pass on the same
// stance: missions for every group. The interception alone (goal: 1 ms):
// the agent with only its fighter groups in an hourly pass on the default
// stance, that is the interception area over the map and each group's part
// of it in range.
//
// Each pass starts from the same units: the AI destinations a pass marks on
// them are cleared before the next, and what it posts is counted and
// dropped.

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_task_assignment.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_ground.h"
#include "ai/orv_ai.h"
#include "combat/combat_manager.h"
#include "computer_country.h"
#include "country/country.h"
#include "gamestate/pass_outbox.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "started_world.h"
#include "unitcommands/order_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace air_bench
{
constexpr std::size_t AIR_UNITS = 100;
constexpr int WHOLE_LEVEL = 1000;
constexpr int DAYLIGHT_HOUR = 10;
constexpr int MOST_SETTLING_ROUNDS = 10;
constexpr int FULL_AIR_BASE = 10;

// The groups raised in turn: the wing types of each. Every group is one the
// planner keeps as it is (fighters up to three, bombers in pairs or threes,
// one transport, a multi-role escort only with tactical bombers).
const std::array<std::vector<const char*>, 10> GROUPS = {{
    {"interceptor", "interceptor", "interceptor"},
    {"tactical_bomber", "tactical_bomber"},
    {"cas", "cas"},
    {"interceptor", "interceptor", "interceptor"},
    {"naval_bomber", "naval_bomber"},
    {"strategic_bomber", "strategic_bomber", "strategic_bomber"},
    {"tactical_bomber", "tactical_bomber", "multi_role"},
    {"interceptor", "interceptor"},
    {"transport_plane"},
    {"cas", "cas"},
}};

struct SAirWorld : SComputerCountry
{
    bool m_Ready = false;
    std::string m_Error;
    CAIUnit* m_Agent = nullptr;
    std::vector<std::unique_ptr<CWar>> m_Wars;
    std::vector<CAir*> m_AllAir;
    std::vector<CAir*> m_Fighters;
    std::size_t m_Enemies = 0;
    std::size_t m_Bases = 0;
    std::size_t m_BasesBuilt = 0;
    std::size_t m_LeftOut = 0;
    int m_SettlingRounds = 0;
    std::size_t m_Unsettled = 0;
};

// The country's provinces with an air base of a whole level or more.
std::vector<CProvince*> AirBases(const CCountry& country)
{
    std::vector<CProvince*> bases;
    for (CProvince* province : ControlledLand(country))
        if (const CProvinceBuilding* building = province->GetAirBaseBuilding();
            building != nullptr && building->GetCurrentSize().GetRaw() >= WHOLE_LEVEL)
            bases.push_back(province);
    return bases;
}

// The generated world's bases hold a few wings each, far fewer than the
// groups bring: every land province of the theatre the country owns gets a
// full air base. Returns the bases built where there were none.
std::size_t EnlargeAirBases(const CCountry& country, const CTheatre& theatre)
{
    std::size_t built = 0;
    for (CProvince* province : ControlledLand(country))
    {
        if (province->GetOwner() != country.GetTag() || !theatre.Contains(*province))
            continue;
        CProvinceBuilding& building = *province->GetAirBaseBuilding();
        built += building.GetCurrentSize().GetRaw() < WHOLE_LEVEL;
        building.SetSizes(CFixedPoint(FULL_AIR_BASE), CFixedPoint(FULL_AIR_BASE));
        province->GetOwnerArea().UpdateBaseLists();
    }
    return built;
}

// A group of full wings at the base, under the agent's headquarters; null
// when the world's units lack one of the types.
CAir* RaiseGroup(CCountry& country, CAIUnit& agent, CProvince& base, const std::vector<const char*>& types)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_AIR);
    unit->RegisterId(CUnit::TakeNewId());
    unit->SetOwner(country.GetTag());
    for (const char* name : types)
    {
        const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name);
        if (type == nullptr)
            return nullptr;
        std::unique_ptr<CSubUnit> wing = CSubUnit::Create(TOKEN_wing);
        wing->SetDefinition(*type);
        wing->SetStrength(wing->GetMaxStrength(false, false));
        wing->SetOrganisation(wing->GetMaxOrganisation(false, false));
        unit->AddSubUnit(std::move(wing));
    }
    unit->RecalculateStats(true);
    unit->SetLocation(&base);
    CAir* air = country.GetUnits().Add(std::move(unit)).AsAir();
    air->SetBase(&base.GetAirBase());
    air->AttachTo(*agent.GetUnit());
    return air;
}

// The agent's derivations as its daily hour makes them: the border and front
// data, its forces sorted, threatened provinces, targets and base scores.
void Derive(SAirWorld& world, CAIUnit& agent)
{
    agent.m_OperationsArea = ControlledLand(*world.m_Country);
    CAIUnit::RefreshFrontData(agent);
    agent.ClassifyForces();
    CAIUnit::RefreshFrontData(agent);
    CAIUnit::UpdateThreatenedProvinces(agent);
    world.m_AI->RankEnemyBases();
    CAITaskAssignment(*world.m_Country, world.m_AI->GetUnitAgents())
        .Run(&CCurrentGameState::Get().GetCombatManager().GetHistory(), CCurrentGameState::Get().GetDate());
    agent.BuildTargets();
    CAIUnit::ScoreBases(agent);
}

void ClearDestinations(const std::vector<CAir*>& units)
{
    for (CAir* unit : units)
        unit->SetAIDestination(0);
}

// One daily pass with what it posts taken; rebases are carried out at once,
// the unit at its new base with no order. Returns the rebases.
std::size_t SettleOnce(SAirWorld& world)
{
    world.m_Outbox.Reset(1);
    ClearDestinations(world.m_AllAir);
    CAIUnit::ScoreBases(*world.m_Agent);
    world.m_Agent->PlanAirOperations(true);
    CCommandList commands;
    world.m_Outbox.Flush(commands);
    world.m_Outbox.Reset(1);
    std::size_t rebases = 0;
    for (const std::unique_ptr<CCommand>& command : commands)
    {
        const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get());
        if (order == nullptr || order->GetWhich() != TOKEN_rebase_air)
            continue;
        CUnit* unit = order->GetUnit().GetCached();
        CProvince* base = CUnit::FindProvince(order->GetProvince());
        CAir* air = unit != nullptr ? unit->AsAir() : nullptr;
        if (air == nullptr || base == nullptr)
            continue;
        air->SetLocation(base);
        air->SetBase(&base->GetAirBase());
        ++rebases;
    }
    ClearDestinations(world.m_AllAir);
    return rebases;
}

// The largest country with a theatre, at war with every land neighbour.
bool GoToWar(SAirWorld& world)
{
    world.m_Country = LargestCountryWithTheatres();
    if (world.m_Country == nullptr)
    {
        world.m_Error = "no country with a theatre";
        return false;
    }
    CCountry& own = *world.m_Country;
    const std::vector<CCountry*> neighbours = LandNeighbours(own);
    for (CCountry* enemy : neighbours)
        DeclareBenchWar(world.m_Wars, own, *enemy);
    own.SetAtWar(true);
    for (CCountry* country : neighbours)
    {
        country->UpdateWarStatus(false, true);
        country->UpdateRelationsAndLists();
    }
    own.UpdateWarStatus(false, true);
    own.UpdateRelationsAndLists();
    world.m_Enemies = neighbours.size();
    if (neighbours.empty())
        world.m_Error = "the largest country has no land neighbour";
    return !neighbours.empty();
}

// The country's units join their theatres' headquarters, as the first hour
// of play has them do; the first theatre's headquarters gets the agent.
bool MakeAgent(SAirWorld& world)
{
    world.AttachUnitsToHeadquarters();
    CUnit* headquarters = world.m_Country->GetAIStrategy().GetTheatres().front()->GetUnit();
    if (headquarters == nullptr)
    {
        world.m_Error = "the largest country's first theatre has no headquarters";
        return false;
    }
    world.m_Agent = CAIUnit::Create(*world.m_AI, *headquarters);
    if (CAIUnit::GetTheatre(*world.m_Agent) == nullptr)
    {
        world.m_Error = "the theatre agent has no theatre";
        return false;
    }
    return true;
}

// The groups raised at the world's own bases in turn, the theatre's bases
// built up, the agent's derivations made. The country's own single-wing
// groups, which the planner would merge first, are left out of the agent's
// list: it flies the groups raised, in its own order.
bool RaiseAirForce(SAirWorld& world)
{
    CCountry& own = *world.m_Country;
    CAIUnit& agent = *world.m_Agent;
    const std::vector<CProvince*> bases = AirBases(own);
    if (bases.empty())
    {
        world.m_Error = "the largest country has no air base";
        return false;
    }
    std::vector<CAir*> raised;
    for (std::size_t i = 0; i < AIR_UNITS; ++i)
    {
        CAir* unit = RaiseGroup(own, agent, *bases[i % bases.size()], GROUPS[i % GROUPS.size()]);
        if (unit == nullptr)
        {
            world.m_Error = "the world's units lack an air type";
            return false;
        }
        raised.push_back(unit);
    }
    world.m_BasesBuilt = EnlargeAirBases(own, *CAIUnit::GetTheatre(agent));
    world.m_Bases = AirBases(own).size();
    Derive(world, agent);
    for (CAir* unit : agent.m_AirUnits)
        if (std::find(raised.begin(), raised.end(), unit) != raised.end())
            world.m_AllAir.push_back(unit);
        else
            ++world.m_LeftOut;
    agent.m_AirUnits = world.m_AllAir;
    for (CAir* unit : world.m_AllAir)
        if (std::all_of(unit->GetSubUnits().begin(), unit->GetSubUnits().end(),
                        [](const std::unique_ptr<CSubUnit>& wing) { return wing->GetType().GetKey() == "interceptor"; }))
            world.m_Fighters.push_back(unit);
    if (agent.m_AirUnits.size() == AIR_UNITS)
        return true;
    world.m_Error = "the agent commands " + std::to_string(agent.m_AirUnits.size()) + " air units, not " +
                    std::to_string(AIR_UNITS);
    return false;
}

bool Build(SAirWorld& world)
{
    for (CCountry* country : StartedCountries())
        country->LoadOrderOfBattle();
    if (!GoToWar(world))
        return false;
    COrvDate date = CCurrentGameState::Get().GetDate();
    date.AddHours((24 + DAYLIGHT_HOUR - date.GetHour()) % 24);
    CCurrentGameState::Get().SetDate(date);
    const CCountryTag& tag = world.m_Country->GetTag();
    world.TakeControl(*world.m_Country);
    CAIScriptContext context(world.m_AI.get(), tag.GetIndex(), &world.m_Random, CScriptCallContext::MODE_AI,
                             world.m_Outbox, 0);
    context.Push();
    if (!MakeAgent(world) || !RaiseAirForce(world))
        return false;
    world.m_Agent->GetUnit()->GetPlan().SetAirStance(SUPPORT_STANCE_ATTACK);
    world.m_Agent->m_AirReorganise = false;
    for (std::size_t rebases = 1; rebases > 0 && world.m_SettlingRounds < MOST_SETTLING_ROUNDS;
         ++world.m_SettlingRounds)
        rebases = world.m_Unsettled = SettleOnce(world);
    CAIUnit::ScoreBases(*world.m_Agent);
    world.m_Outbox.Reset(1);
    return true;
}

SAirWorld& GetAirWorld()
{
    static SAirWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("air_operations_bench");
    if (!world.m_Ready)
    {
        s_World.m_Error = world.m_Error;
        return s_World;
    }
    // The agent lets go of its units before the game's release step frees
    // them: registered after that step, this runs before it.
    std::atexit([] {
        s_World.m_Agent = nullptr;
        s_World.m_AI.reset();
    });
    s_World.m_Ready = Build(s_World);
    return s_World;
}

// What one pass posted, by order.
struct SPosted
{
    std::size_t m_Commands = 0;
    std::map<int, std::size_t> m_Orders;
    std::size_t m_LargestArea = 0;
};

SPosted Count(const CCommandList& commands)
{
    SPosted posted;
    posted.m_Commands = commands.size();
    for (const std::unique_ptr<CCommand>& command : commands)
        if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
        {
            ++posted.m_Orders[order->GetWhich()];
            posted.m_LargestArea = std::max(posted.m_LargestArea, order->GetObjectives().size());
        }
    return posted;
}

// Times the agent's pass with the units given and the air stance, each pass
// from the same marks.
void TimeAirPlan(benchmark::State& state, bool fightersOnly, int stance, bool daily)
{
    SAirWorld& world = GetAirWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    CAIUnit& agent = *world.m_Agent;
    CUnitPlan& plan = agent.GetUnit()->GetPlan();
    const int savedStance = plan.GetAirStance();
    plan.SetAirStance(stance);
    if (fightersOnly)
        agent.m_AirUnits = world.m_Fighters;
    SPosted posted;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        ClearDestinations(world.m_AllAir);
        state.ResumeTiming();
        benchmark::DoNotOptimize(agent.PlanAirOperations(daily));
        state.PauseTiming();
        CCommandList commands;
        world.m_Outbox.Flush(commands);
        posted = Count(commands);
        state.ResumeTiming();
    }
    std::size_t wings = 0;
    for (const CAir* unit : agent.m_AirUnits)
        wings += unit->GetSubUnits().size();
    state.counters["air_units"] = static_cast<double>(agent.m_AirUnits.size());
    state.counters["wings"] = static_cast<double>(wings);
    state.counters["bases"] = static_cast<double>(world.m_Bases);
    state.counters["map_provinces"] = static_cast<double>(CMap::GetInstance()->GetProvinces().size());
    state.counters["bases_built"] = static_cast<double>(world.m_BasesBuilt);
    state.counters["base_scores"] = static_cast<double>(agent.m_BaseScores.size());
    state.counters["strategic_targets"] = static_cast<double>(agent.m_StrategicTargets.size());
    state.counters["enemy_fleets"] = static_cast<double>(agent.m_EnemyFleets.GetSize());
    state.counters["enemies"] = static_cast<double>(world.m_Enemies);
    state.counters["left_out"] = static_cast<double>(world.m_LeftOut);
    state.counters["settling"] = static_cast<double>(world.m_SettlingRounds);
    state.counters["unsettled"] = static_cast<double>(world.m_Unsettled);
    state.counters["posted"] = static_cast<double>(posted.m_Commands);
    state.counters["rebase"] = static_cast<double>(posted.m_Orders[TOKEN_rebase_air]);
    state.counters["intercept"] = static_cast<double>(posted.m_Orders[TOKEN_air_intercept]);
    state.counters["ground"] = static_cast<double>(posted.m_Orders[TOKEN_ground_attack]);
    state.counters["strategic"] = static_cast<double>(posted.m_Orders[TOKEN_strategic_bomb] +
                                                      posted.m_Orders[TOKEN_logistical_strike] +
                                                      posted.m_Orders[TOKEN_nuke_mission]);
    state.counters["naval"] =
        static_cast<double>(posted.m_Orders[TOKEN_naval_strike] + posted.m_Orders[TOKEN_port_strike]);
    state.counters["largest_area"] = static_cast<double>(posted.m_LargestArea);
    agent.m_AirUnits = world.m_AllAir;
    plan.SetAirStance(savedStance);
    world.m_Outbox.Reset(1);
    ClearDestinations(world.m_AllAir);
}

void BM_DailyAirPlan(benchmark::State& state)
{
    TimeAirPlan(state, false, SUPPORT_STANCE_ATTACK, true);
}

void BM_HourlyAirPlan(benchmark::State& state)
{
    TimeAirPlan(state, false, SUPPORT_STANCE_ATTACK, false);
}

void BM_Interception(benchmark::State& state)
{
    TimeAirPlan(state, true, SUPPORT_STANCE_DEFEND, false);
}

BENCHMARK(BM_DailyAirPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HourlyAirPlan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Interception)->Unit(benchmark::kMicrosecond);
} // namespace air_bench
