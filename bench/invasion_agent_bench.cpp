// An invasion agent's hour (goal: under 50 µs). Of the large generated
// world's countries with a port in their capital's area and a foreign naval
// base within reach of it, the one with the most provinces sends six
// divisions, spread over its capital's area, and a fleet of two transports
// from that area's first port against the nearest such base, whose holder it
// goes to war with. The first hour chooses the port and walks the armies
// there (a land path search each); the hours after, with the armies on their
// way, only check the operation and wait.

#include <benchmark/benchmark.h>

#include "ai/ai_invasion.h"
#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "computer_country.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "persistence/keywords.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int DIVISIONS = 6;
constexpr int TRANSPORTS = 2;
// The farthest port an operation sails from, in map units.
constexpr int REACH = 2000;

struct SInvasionWorld : SComputerCountry
{
    bool m_Ready = false;
    std::string m_Error;
    CProvince* m_Target = nullptr;
    std::vector<CUnit*> m_Units;
    std::unique_ptr<CAIInvasion> m_Invasion;
    std::unique_ptr<CWar> m_War;
};

CUnit& MakeUnit(CCountry& country, int level, CProvince& province, const char* type, int count)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(level);
    unit->SetOwner(country.GetTag());
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(level == LEVEL_NAVY ? TOKEN_ship : TOKEN_regiment);
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
        unit->AddSubUnit(std::move(subUnit));
    }
    unit->RecalculateStats(true);
    unit->SetLocation(&province);
    unit->RegisterId(CUnit::TakeNewId());
    return country.AddUnit(std::move(unit));
}

// The first naval-base port of the capital's area; null for none.
CProvince* HomePort(const CCountry& country)
{
    const CProvince* capital = country.GetActingCapitalLocation();
    if (capital == nullptr || !capital->GetOwnerArea().IsValid() || capital->GetOwnerArea().GetNavalBasePorts().empty())
        return nullptr;
    return capital->GetOwnerArea().GetNavalBasePorts().front();
}

// The foreign naval base nearest by sea to the port that it reaches.
CProvince* FindTarget(const CCountry& own, const CProvince& port)
{
    CProvince* best = nullptr;
    std::int64_t bestDistance = std::int64_t{REACH} * 1000;
    for (CCountry* other : StartedCountries())
    {
        if (other == &own || other->GetTag().IsRebel() || own.IsFriend(other->GetTag(), true))
            continue;
        for (const COwnerArea* area : other->GetOwnerAreas())
            for (CProvince* candidate : area->GetNavalBasePorts())
            {
                const std::int64_t distance = port.GetNavalDistance(candidate->GetProvinceID()).GetRaw();
                if (distance > 0 && distance < bestDistance &&
                    CCountry::CheckProvinceRegionBorder(own, port, *candidate, true))
                {
                    best = candidate;
                    bestDistance = distance;
                }
            }
    }
    return best;
}

void GoToWar(SInvasionWorld& world, CCountry& enemy)
{
    CCountry& own = *world.m_Country;
    world.m_War = std::make_unique<CWar>();
    own.GetRelation(enemy.GetTag().GetIndex())->SetWar(world.m_War.get());
    enemy.GetRelation(own.GetTag().GetIndex())->SetWar(world.m_War.get());
    own.SetAtWar(true);
    enemy.SetAtWar(true);
}

void ForgetDestinations(const SInvasionWorld& world)
{
    for (CUnit* unit : world.m_Units)
        unit->SetAIDestination(0);
}

// A new operation with the units, active.
void StartInvasion(SInvasionWorld& world)
{
    world.m_Invasion.reset();
    world.m_Invasion = std::make_unique<CAIInvasion>(world.m_Country->GetTag(), *world.m_Target, world.m_AI.get());
    for (CUnit* unit : world.m_Units)
        world.m_Invasion->AssignUnit(*unit);
    world.m_Invasion->CreateId();
    world.m_Invasion->Activate();
}

bool MakeOperation(SInvasionWorld& world)
{
    CCountry& own = *world.m_Country;
    CProvince& port = *HomePort(own);
    const COwnerArea& home = port.GetOwnerArea();
    world.m_Target = FindTarget(own, port);
    if (world.m_Target->GetController().GetCountry() == nullptr)
    {
        world.m_Error = "the target has no controller";
        return false;
    }
    GoToWar(world, *world.m_Target->GetController().GetCountry());
    const std::vector<CProvince*>& provinces = home.GetProvinces();
    for (int i = 0; i < DIVISIONS; ++i)
    {
        CProvince& where = *provinces[provinces.size() * static_cast<std::size_t>(i) / DIVISIONS];
        world.m_Units.push_back(&MakeUnit(own, LEVEL_DIVISION, where, "infantry_brigade", 3));
    }
    world.m_Units.push_back(&MakeUnit(own, LEVEL_NAVY, port, "transport_ship", TRANSPORTS));
    return true;
}

SInvasionWorld& GetInvasionWorld()
{
    // The started world first: it then outlives the agent, which lets go of
    // its units when it goes.
    SLoadedWorld& loaded = GetStartedWorld("invasion_agent_bench");
    static SInvasionWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    s_Made = true;
    if (!loaded.m_Ready)
    {
        s_World.m_Error = loaded.m_Error;
        return s_World;
    }
    for (CCountry* country : StartedCountries())
        if (!country->GetTag().IsRebel() && HomePort(*country) != nullptr &&
            FindTarget(*country, *HomePort(*country)) != nullptr &&
            (s_World.m_Country == nullptr ||
             country->GetNumberOfOwnedProvinces() > s_World.m_Country->GetNumberOfOwnedProvinces()))
            s_World.m_Country = country;
    if (s_World.m_Country == nullptr)
    {
        s_World.m_Error = "no country with a port in its capital's area and a foreign naval base within reach";
        return s_World;
    }
    CCountry& own = *s_World.m_Country;
    s_World.TakeControl(own);
    s_World.m_Ready = MakeOperation(s_World);
    return s_World;
}

// Runs the invasion's hour in the country's call; the commands are counted
// and dropped.
std::size_t RunHour(SInvasionWorld& world)
{
    world.m_Invasion->Update();
    CCommandList posted;
    world.m_Outbox.Flush(posted);
    world.m_Outbox.Reset(1);
    return posted.size();
}

void BM_InvasionFirstHour(benchmark::State& state)
{
    SInvasionWorld& world = GetInvasionWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    std::size_t posted = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ForgetDestinations(world);
        StartInvasion(world);
        state.ResumeTiming();
        posted = RunHour(world);
    }
    state.counters["posted"] = static_cast<double>(posted);
    state.counters["finished"] = world.m_Invasion->IsFinished() ? 1.0 : 0.0;
    state.counters["gathering"] = world.m_Invasion->GetGatheringProvince();
    world.m_Invasion.reset();
}

void BM_InvasionHour(benchmark::State& state)
{
    SInvasionWorld& world = GetInvasionWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    ForgetDestinations(world);
    StartInvasion(world);
    world.m_Invasion->Update();
    world.m_Outbox.Reset(1);
    std::size_t posted = 0;
    for (auto _ : state)
        posted = RunHour(world);
    state.counters["posted"] = static_cast<double>(posted);
    state.counters["finished"] = world.m_Invasion->IsFinished() ? 1.0 : 0.0;
    world.m_Invasion.reset();
}
} // namespace

BENCHMARK(BM_InvasionFirstHour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvasionHour)->Unit(benchmark::kMicrosecond);
