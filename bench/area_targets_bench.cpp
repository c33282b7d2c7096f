// The area targets of the largest country at war in the large generated
// world, ranked in its own hour (goal: 5 ms): first with the wars the world
// starts with, then with the largest country that has a port at war with
// every holder of an owner area with a naval base, so that every such area
// is a candidate. A fleet of transports gives it the sea lift. The rejected
// areas are emptied before every run, as at the first pass of a month,
// which weighs every candidate. Then the landing province of each of
// those areas.

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/pass_outbox.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int TRANSPORT_SHIPS = 20;

struct SAreaTargetWorld
{
    bool m_Ready = false;
    std::string m_Error;
    CCountry* m_Country = nullptr;
    std::unique_ptr<COrvAI> m_AI;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
    std::vector<std::unique_ptr<CWar>> m_Wars;
    int m_Candidates = 0;
    double m_FirstRunMilliseconds = 0.0;
};

bool HasNavalBaseArea(const CCountry& country)
{
    for (const COwnerArea* area : country.GetOwnerAreas())
        if (!area->IsPortLess())
            return true;
    return false;
}

// The largest country at war, or the largest with a port of its own.
CCountry* FindLargest(bool atWar)
{
    CCountry* largest = nullptr;
    for (CCountry* country : StartedCountries())
        if (!country->GetTag().IsRebel() &&
            (atWar ? !country->GetCurrentAtWarWith().empty() : HasNavalBaseArea(*country)) &&
            (largest == nullptr || country->GetNumberOfOwnedProvinces() > largest->GetNumberOfOwnedProvinces()))
            largest = country;
    return largest;
}

void GoToWarWithTheSeas(SAreaTargetWorld& world)
{
    CCountry& own = *world.m_Country;
    for (CCountry* enemy : StartedCountries())
    {
        if (enemy == &own || enemy->GetTag().IsRebel() || !HasNavalBaseArea(*enemy))
            continue;
        world.m_Wars.push_back(std::make_unique<CWar>());
        own.GetRelation(enemy->GetTag().GetIndex())->SetWar(world.m_Wars.back().get());
        enemy->GetRelation(own.GetTag().GetIndex())->SetWar(world.m_Wars.back().get());
        enemy->UpdateWarStatus(false, true);
    }
    own.UpdateWarStatus(false, true);
}

int CountCandidates(const CCountry& country)
{
    int count = 0;
    for (const CCountryTag& tag : country.GetCurrentAtWarWith())
        if (const CCountry* enemy = tag.GetCountry())
            for (const COwnerArea* area : enemy->GetOwnerAreas())
                count += area->IsPortLess() ? 0 : 1;
    return count;
}

void AddTransports(CCountry& country)
{
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(SLOT_TRANSPORT_SHIP);
    CProvince* capital = country.GetActingCapitalLocation();
    if (!type.IsValid() || capital == nullptr)
        return;
    std::unique_ptr<CUnit> fleet = CUnit::Create(LEVEL_NAVY);
    fleet->SetOwner(country.GetTag());
    for (int i = 0; i < TRANSPORT_SHIPS; ++i)
    {
        std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
        ship->SetDefinition(type);
        ship->SetStrength(ship->GetMaxStrength(false, false));
        fleet->AddSubUnit(std::move(ship));
    }
    fleet->RecalculateStats(true);
    fleet->SetLocation(capital);
    fleet->RegisterId(CUnit::TakeNewId());
    country.AddUnit(std::move(fleet));
}

// The world of the case: 0 as the world starts, 1 the largest at war with
// every holder of a naval base. The second is made after the first has run.
SAreaTargetWorld& GetAreaTargetWorld(int worldCase)
{
    // The started world first: it then outlives the AI objects.
    SLoadedWorld& loaded = GetStartedWorld("area_targets_bench");
    static SAreaTargetWorld s_Worlds[2];
    static bool s_Made[2] = {false, false};
    static bool s_OrdersLoaded = false;
    SAreaTargetWorld& s_World = s_Worlds[worldCase];
    if (s_Made[worldCase])
        return s_World;
    s_Made[worldCase] = true;
    if (!loaded.m_Ready)
    {
        s_World.m_Error = loaded.m_Error;
        return s_World;
    }
    if (!s_OrdersLoaded)
        for (CCountry* country : StartedCountries())
            country->LoadOrderOfBattle();
    s_OrdersLoaded = true;
    s_World.m_Country = FindLargest(worldCase == 0);
    if (s_World.m_Country == nullptr)
    {
        s_World.m_Error = worldCase == 0 ? "no country at war" : "no country";
        return s_World;
    }
    if (worldCase == 1)
        GoToWarWithTheSeas(s_World);
    CCountry& own = *s_World.m_Country;
    AddTransports(own);
    s_World.m_Candidates = CountCandidates(own);
    s_World.m_AI = std::make_unique<COrvAI>(own.GetTag(), own.GetTag().GetIndex());
    s_World.m_AI->SetInControl(true);
    s_World.m_Outbox.Reset(1);
    CAIScriptContext context(s_World.m_AI.get(), own.GetTag().GetIndex(), &s_World.m_Random,
                             CScriptCallContext::MODE_AI, s_World.m_Outbox, 0);
    context.Push();
    s_World.m_AI->UpdateAlliedObjectives();
    const auto start = std::chrono::steady_clock::now();
    s_World.m_AI->EvaluateAreaTargets(nullptr);
    s_World.m_FirstRunMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    s_World.m_Ready = true;
    return s_World;
}

void BM_EvaluateAreaTargets(benchmark::State& state)
{
    SAreaTargetWorld& world = GetAreaTargetWorld(static_cast<int>(state.range(0)));
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    int rejected = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_AI->GetRejectedAreas().RemoveAll();
        state.ResumeTiming();
        world.m_AI->EvaluateAreaTargets(nullptr);
        state.PauseTiming();
        rejected = world.m_AI->GetRejectedAreas().GetSize();
        state.ResumeTiming();
    }
    state.counters["provinces"] = world.m_Country->GetNumberOfOwnedProvinces();
    state.counters["enemies"] = static_cast<double>(world.m_Country->GetCurrentAtWarWith().size());
    state.counters["candidates"] = world.m_Candidates;
    state.counters["scored"] = world.m_AI->GetScoredAreas().GetSize();
    state.counters["rejected"] = rejected;
    state.counters["first_run_ms"] = world.m_FirstRunMilliseconds;
}

// The landing province of every enemy owner area with a port, one area an
// iteration in turn (goal: 1 ms an area).
void BM_ChooseLandingProvince(benchmark::State& state)
{
    SAreaTargetWorld& world = GetAreaTargetWorld(1);
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    std::vector<const COwnerArea*> areas;
    for (const CCountryTag& tag : world.m_Country->GetCurrentAtWarWith())
        if (const CCountry* enemy = tag.GetCountry())
            for (const COwnerArea* area : enemy->GetOwnerAreas())
                if (!area->IsPortLess())
                    areas.push_back(area);
    if (areas.empty())
    {
        state.SkipWithError("no enemy area with a port");
        return;
    }
    CAIScriptContext context(world.m_AI.get(), world.m_Country->GetTag().GetIndex(), &world.m_Random,
                             CScriptCallContext::MODE_AI, world.m_Outbox, 0);
    context.Push();
    std::size_t next = 0;
    int chosen = 0;
    for (auto _ : state)
    {
        const CProvince* province = world.m_AI->ChooseLandingProvince(*areas[next], nullptr);
        benchmark::DoNotOptimize(province);
        chosen += province != nullptr ? 1 : 0;
        next = (next + 1) % areas.size();
    }
    state.counters["areas"] = static_cast<double>(areas.size());
    state.counters["chosen_share"] =
        static_cast<double>(chosen) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}
} // namespace

BENCHMARK(BM_EvaluateAreaTargets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseLandingProvince)->Unit(benchmark::kMicrosecond);
