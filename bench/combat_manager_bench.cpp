// The combat manager in the large generated world: its hourly pass over 200
// land battles of three divisions a side, each in a province of its own, and
// the arrival handling of 5,000 divisions spread over the provinces their
// countries hold in peace. The damage modifiers are 0 for the pass, so that the same
// battles fight every hour. Prints the microseconds of a pass and the
// nanoseconds of an arrival.

#include <benchmark/benchmark.h>

#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "battle_setup.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <memory>
#include <vector>

using namespace battle_setup;

namespace
{
void BM_CombatPass(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("combat_manager_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    const std::vector<CProvince*> lands = LandProvinces();
    constexpr std::size_t BATTLES = 200;
    if (countries.size() < 2 || lands.size() < BATTLES)
    {
        state.SkipWithError("fewer than two countries or 200 land provinces");
        return;
    }
    CCountry& attacker = *countries[0];
    CCountry& defender = *countries[1];
    CWar war;
    SetWar(attacker, defender, &war);
    CDefines& defines = CDefines::GetInstance();
    const std::span<std::int32_t> military = defines.GetGroup(CDefines::GROUP_MILITARY);
    const std::vector<std::int32_t> saved(military.begin(), military.end());
    for (EMilitaryDefine define :
         {EMilitaryDefine::LAND_COMBAT_STR_DAMAGE_MODIFIER, EMilitaryDefine::LAND_COMBAT_ORG_DAMAGE_MODIFIER})
        military[static_cast<std::size_t>(define)] = 0;
    {
        COwnedUnits units;
        CCombatManager manager;
        for (std::size_t i = 0; i < BATTLES; ++i)
        {
            CProvince& province = *lands[i];
            CUnit* first[2] = {nullptr, nullptr};
            std::vector<CUnit*> rest;
            for (int side = 0; side < 2; ++side)
                for (int n = 0; n < 3; ++n)
                {
                    CUnit& unit = MakeDivision(units, (side == 0 ? attacker : defender).GetTag(), province);
                    if (n == 0)
                        first[side] = &unit;
                }
            manager.CreateCombat(province, CCombat::KIND_LAND, *first[0], first[1]);
        }
        // A first pass starts the battles.
        manager.Update();
        for (auto _ : state)
            manager.Update();
        state.counters["battles"] = manager.GetBattles().GetSize();
        manager.Clear();
    }
    std::copy(saved.begin(), saved.end(), military.begin());
    SetWar(attacker, defender, nullptr);
}

void BM_QuietArrival(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("combat_manager_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    // Every land province its owner controls, each holding divisions of its
    // controller in turn, until 5,000 stand.
    std::vector<CProvince*> owned;
    for (CProvince* province : LandProvinces())
        if (province->GetController().GetCountry() != nullptr && province->GetController() == province->GetOwner())
            owned.push_back(province);
    if (owned.empty())
    {
        state.SkipWithError("no country holds a land province");
        return;
    }
    constexpr int UNITS = 5000;
    COwnedUnits units;
    std::vector<CUnit*> placed;
    for (int i = 0; i < UNITS; ++i)
    {
        CProvince& where = *owned[static_cast<std::size_t>(i) % owned.size()];
        placed.push_back(&MakeDivision(units, where.GetController(), where));
    }
    CCombatManager manager;
    for (auto _ : state)
        for (CUnit* unit : placed)
            manager.HandleUnitArrival(*unit, *unit->GetLocation());
    state.counters["ns_per_arrival"] = benchmark::Counter(static_cast<double>(UNITS) * static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["units"] = UNITS;
    state.counters["provinces"] = static_cast<double>(owned.size());
}
} // namespace

BENCHMARK(BM_CombatPass)->Name("CombatManager/pass_200_battles")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuietArrival)->Name("CombatManager/arrival_5000_quiet")->Unit(benchmark::kMicrosecond);
