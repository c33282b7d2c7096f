// The computer placing produced units for the large generated world's
// largest country: 50 waiting deployments, most of them single brigades,
// ships and wings that look for a unit to join, the rest whole divisions and
// fleets for the capital's area (goal: 1 ms a call).

#include <benchmark/benchmark.h>

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "gamestate/pass_outbox.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "persistence/keywords.h"
#include "started_world.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Sets up a started world once per process, gives its chosen country a fixed queue of waiting
// units, and times the AI's pass over that queue. GetDeploymentWorld keeps the result in a static;
// a failed step leaves the ready flag false with an error text, which the benchmark reports as a
// skip. TypesOf supplies the types MakeUnit builds from, and QueueDeployments wraps each unit in a
// deployment. The commands a pass posts are flushed and dropped, not run.
constexpr int DEPLOYMENTS = 50;

struct SDeploymentWorld
{
    bool m_Ready = false;
    std::string m_Error;
    CCountry* m_Country = nullptr;
    std::unique_ptr<COrvAI> m_AI;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
};

// The buildable types of one kind, in database order.
std::vector<const CSubUnitDefinition*> TypesOf(bool (CSubUnitDefinition::*kind)() const)
{
    std::vector<const CSubUnitDefinition*> types;
    // One filter serves all three kinds because the test is passed as a member function pointer.
    // The result may be empty, so it must be checked before it is indexed.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid() && type->IsBuildable() && (type->*kind)())
            types.push_back(type);
    return types;
}

std::unique_ptr<CUnit> MakeUnit(const CCountry& country, int level, const CSubUnitDefinition& type, int count)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(level);
    unit->SetOwner(country.GetTag());
    // The sub-unit key follows the level: ships for a navy, wings for an air unit, regiments for
    // any other level.
    const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
    for (int index = 0; index < count; ++index)
    {
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
        subUnit->SetDefinition(type);
        unit->AddSubUnit(std::move(subUnit));
    }
    // Comes after the loop so that the stats cover every sub-unit added.
    unit->RecalculateStats(true);
    unit->RegisterId(CUnit::TakeNewId());
    return unit;
}

// Of every ten: six single land brigades of turning types, a single ship, a
// single wing, a division of three and a fleet of two.
void QueueDeployments(CCountry& country)
{
    const std::vector<const CSubUnitDefinition*> land = TypesOf(&CSubUnitDefinition::IsLand);
    const std::vector<const CSubUnitDefinition*> naval = TypesOf(&CSubUnitDefinition::IsNaval);
    const std::vector<const CSubUnitDefinition*> air = TypesOf(&CSubUnitDefinition::IsAir);
    for (int index = 0; index < DEPLOYMENTS; ++index)
    {
        // The deployment's index picks the type, wrapping at the list's end: with four air types,
        // deployments 7, 17 and 27 take types 3, 1 and 3. An empty list would make the modulo
        // divide by zero, so GetDeploymentWorld tests all three kinds before it queues anything.
        const auto pick = [index](const std::vector<const CSubUnitDefinition*>& types) {
            return types[static_cast<std::size_t>(index) % types.size()];
        };
        std::unique_ptr<CUnit> unit;
        // Fifty deployments make five rounds of ten: 30 single brigades, 5 single ships, 5 single
        // wings, 5 divisions and 5 fleets.
        switch (index % 10)
        {
        case 6: unit = MakeUnit(country, LEVEL_NAVY, *pick(naval), 1); break;
        case 7: unit = MakeUnit(country, LEVEL_AIR, *pick(air), 1); break;
        case 8: unit = MakeUnit(country, LEVEL_DIVISION, *pick(land), 3); break;
        case 9: unit = MakeUnit(country, LEVEL_NAVY, *pick(naval), 2); break;
        default: unit = MakeUnit(country, LEVEL_DIVISION, *pick(land), 1); break;
        }
        auto deployment = std::make_unique<CUnitDeployment>(country.GetTag(), std::move(unit));
        deployment->RegisterId(CUnit::TakeNewId());
        country.AddDeployment(std::move(deployment));
    }
}

SDeploymentWorld& GetDeploymentWorld()
{
    static SDeploymentWorld s_World;
    static bool s_Made = false;
    if (s_Made)
        return s_World;
    // Set before the setup can fail, so a failed setup is not tried again and later calls find the
    // same error.
    s_Made = true;
    SLoadedWorld& world = GetStartedWorld("ai_deployment_bench");
    if (!world.m_Ready)
    {
        s_World.m_Error = world.m_Error;
        return s_World;
    }
    for (CCountry* country : StartedCountries())
        country->LoadOrderOfBattle();
    // The test is strictly greater, so the first country found keeps a tie. Rebels and countries
    // without an acting capital are passed over.
    for (CCountry* country : StartedCountries())
        if (!country->GetTag().IsRebel() && country->GetActingCapitalLocation() != nullptr &&
            (s_World.m_Country == nullptr ||
             country->GetUnits().GetCount() > s_World.m_Country->GetUnits().GetCount()))
            s_World.m_Country = country;
    if (s_World.m_Country == nullptr || TypesOf(&CSubUnitDefinition::IsLand).empty() ||
        TypesOf(&CSubUnitDefinition::IsNaval).empty() || TypesOf(&CSubUnitDefinition::IsAir).empty())
    {
        s_World.m_Error = "no country with a capital, or a kind of unit type missing";
        return s_World;
    }
    QueueDeployments(*s_World.m_Country);
    s_World.m_AI = std::make_unique<COrvAI>(s_World.m_Country->GetTag(), s_World.m_Country->GetTag().GetIndex());
    s_World.m_AI->SetInControl(true);
    s_World.m_Ready = true;
    return s_World;
}

void BM_DeployFiftyWaitingUnits(benchmark::State& state)
{
    SDeploymentWorld& world = GetDeploymentWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int index = world.m_Country->GetTag().GetIndex();
    // Built and pushed once, ahead of the timed loop. The random generator it is given carries on
    // from one iteration to the next without being reseeded.
    CAIScriptContext context(world.m_AI.get(), index, &world.m_Random, CScriptCallContext::MODE_AI, world.m_Outbox,
                             0);
    context.Push();
    std::size_t posted = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.m_Outbox.Reset(1);
        state.ResumeTiming();
        // Nothing posted runs: every call finds the same queue.
        world.m_AI->DeployUnits();
        state.PauseTiming();
        CCommandList commands;
        world.m_Outbox.Flush(commands);
        // Overwritten each time, so the counter shows the last iteration's commands, not a sum.
        posted = commands.size();
        state.ResumeTiming();
    }
    state.counters["units"] = static_cast<double>(world.m_Country->GetUnits().GetCount());
    state.counters["deployments"] = static_cast<double>(world.m_Country->GetDeployments().size());
    state.counters["posted"] = static_cast<double>(posted);
}
} // namespace

BENCHMARK(BM_DeployFiftyWaitingUnits)->Unit(benchmark::kMicrosecond);
