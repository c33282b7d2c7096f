// One hourly round of a land battle in the large generated world: two
// countries at war, the attackers coming from one or four neighbouring
// provinces against the defenders of a crossroads province. The start is
// left out; the damage modifiers are set to 0 for the run, so that every
// round fights the same sides with the same shots and draws. Prints the
// microseconds and the draws of a round. Beside it a naval battle of 60
// ships a side, an air battle of 40 wings a side and a land bombing of 30
// wings against 20 divisions, likewise. The large land round runs also with
// the attacker's war-loss record booking every round.

#include <benchmark/benchmark.h>

#include "combat/combat.h"
#include "combat/combat_kinds.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/strat_warfare_statistics.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "battle_setup.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Every allocation of the program is counted, so that the benchmark shows
// whether a running battle allocates.
using namespace battle_setup;

namespace
{
std::atomic<std::int64_t> g_Allocations{0};
} // namespace

// The replacements pair malloc with free themselves; g++ sees only the names.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
// The first land province, in id order, with at least count land neighbours.
CProvince* FindCrossroads(int count, std::vector<CProvince*>& neighbours)
{
    for (int id = 1; id <= LAST_PROVINCE_ID; ++id)
    {
        CProvince* province = CUnit::FindProvince(id);
        if (!IsLandProvince(province))
            continue;
        neighbours.clear();
        for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        {
            CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            if (IsLandProvince(neighbour) && neighbours.size() < static_cast<std::size_t>(count))
                neighbours.push_back(neighbour);
        }
        if (neighbours.size() == static_cast<std::size_t>(count))
            return province;
    }
    return nullptr;
}

// range(0): divisions a side; range(1): the attackers' directions.
// Begins the battle, settles it with a first round (lines and tactics), then
// times its hourly rounds with the draws and allocations per round beside the
// time; the battle is taken down after.
void TimeRounds(benchmark::State& state, std::unique_ptr<CCombat> battle, const SLoadedWorld& world)
{
    battle->Begin();
    battle->Update();
    const std::int32_t draws = GetRandomCount();
    const std::int64_t allocations = g_Allocations.load();
    std::int64_t rounds = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(battle->Update());
        ++rounds;
    }
    state.counters["draws_per_round"] =
        rounds > 0 ? static_cast<double>(GetRandomCount() - draws) / static_cast<double>(rounds) : 0.0;
    state.counters["allocations_per_round"] =
        rounds > 0 ? static_cast<double>(g_Allocations.load() - allocations) / static_cast<double>(rounds) : 0.0;
    state.counters["error_lines"] = world.m_ErrorLines;
    battle->Detach();
    battle.reset();
    CUnitBattles::GetInstance().Clear();
}

void BM_LandRound(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("combat_round_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int perSide = static_cast<int>(state.range(0));
    const int directions = static_cast<int>(state.range(1));
    std::vector<CProvince*> neighbours;
    CProvince* crossroads = FindCrossroads(directions, neighbours);
    const std::vector<CCountry*> countries = StartedCountries();
    if (crossroads == nullptr || countries.size() < 2)
    {
        state.SkipWithError("no crossroads or no two countries");
        return;
    }
    CCountry& attacker = *countries[0];
    CCountry& defender = *countries[1];
    CWar war;
    SetWar(attacker, defender, &war);
    // An hour other than the first of a day: the daily alliance tally stays out.
    CCurrentGameState& game = CCurrentGameState::Get();
    const COrvDate date = game.GetDate();
    COrvDate later = date;
    later.AddHours(5);
    game.SetDate(later);
    CDefines& defines = CDefines::GetInstance();
    const std::span<std::int32_t> military = defines.GetGroup(CDefines::GROUP_MILITARY);
    const std::vector<std::int32_t> saved(military.begin(), military.end());
    for (EMilitaryDefine define :
         {EMilitaryDefine::LAND_COMBAT_STR_DAMAGE_MODIFIER, EMilitaryDefine::LAND_COMBAT_ORG_DAMAGE_MODIFIER})
        military[static_cast<std::size_t>(define)] = 0;
    // range(2) 1: the attacker is a human player's country whose war-loss
    // record of the defender books every round.
    CStratWarfareStatistics& losses = game.GetStratWarfareStatistics();
    if (state.range(2) == 1)
        losses.GetSets()
            .emplace(attacker.GetTag().GetIndex(), CStratWarfareSet(attacker.GetTag(), 0))
            .first->second.Open(defender.GetTag(), later);

    {
        COwnedUnits units;
        std::unique_ptr<CCombat> battle = CreateCombat(CCombat::KIND_LAND);
        battle->SetLocation(crossroads);
        for (int i = 0; i < perSide; ++i)
            battle->JoinSide(MakeDivision(units, attacker.GetTag(), *neighbours[static_cast<std::size_t>(i % directions)]),
                             true);
        for (int i = 0; i < perSide; ++i)
            battle->JoinSide(MakeDivision(units, defender.GetTag(), *crossroads), false);
        state.counters["divisions_a_side"] = perSide;
        state.counters["directions"] = directions;
        TimeRounds(state, std::move(battle), world);
        crossroads->GetBattles().Clear();
    }
    losses.Clear();
    std::copy(saved.begin(), saved.end(), military.begin());
    game.SetDate(date);
    SetWar(attacker, defender, nullptr);
}
// A unit of the level with count sub-units of the named type.
CUnit& MakeUnit(COwnedUnits& units, int level, int key, const char* type, int count, const CCountryTag& owner,
                CProvince& location)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(level);
    unit->SetOwner(owner);
    unit->RegisterId(CUnit::TakeNewId());
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        subUnit->SetOrganisation(CFixedPoint(30));
        subUnit->RegisterId(CUnit::TakeNewId());
        unit->AddSubUnit(std::move(subUnit));
    }
    unit->RecalculateStats(true);
    unit->SetLocation(&location);
    return units.Add(std::move(unit));
}

CProvince* FindProvince(bool land)
{
    for (int id = 1; id <= LAST_PROVINCE_ID; ++id)
    {
        CProvince* province = CUnit::FindProvince(id);
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() == land)
            return province;
    }
    return nullptr;
}

// range(0): battle kind (2 naval, 3 air); range(1): sub-units a side, ten a unit.
void BM_ShipAndWingRound(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("combat_round_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int kind = static_cast<int>(state.range(0));
    const int perSide = static_cast<int>(state.range(1));
    const bool naval = kind == CCombat::KIND_NAVAL;
    CProvince* where = FindProvince(!naval);
    const std::vector<CCountry*> countries = StartedCountries();
    if (where == nullptr || countries.size() < 2)
    {
        state.SkipWithError("no province or no two countries");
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
         {EMilitaryDefine::NAVAL_COMBAT_STR_DAMAGE_MODIFIER, EMilitaryDefine::NAVAL_COMBAT_ORG_DAMAGE_MODIFIER,
          EMilitaryDefine::AIR_COMBAT_STR_DAMAGE_MODIFIER, EMilitaryDefine::AIR_COMBAT_ORG_DAMAGE_MODIFIER})
        military[static_cast<std::size_t>(define)] = 0;
    {
        COwnedUnits units;
        std::unique_ptr<CCombat> battle = CreateCombat(kind);
        battle->SetLocation(where);
        const int level = naval ? LEVEL_NAVY : LEVEL_AIR;
        const int key = naval ? TOKEN_ship : TOKEN_wing;
        const char* type = naval ? "destroyer" : "interceptor";
        for (bool attacking : {true, false})
            for (int made = 0; made < perSide; made += 10)
                battle->JoinSide(MakeUnit(units, level, key, type, std::min(10, perSide - made),
                                          (attacking ? attacker : defender).GetTag(), *where),
                                 attacking);
        state.counters["a_side"] = perSide;
        TimeRounds(state, std::move(battle), world);
        where->GetBattles().Clear();
    }
    std::copy(saved.begin(), saved.end(), military.begin());
    SetWar(attacker, defender, nullptr);
}
// A land bombing: range(0) bomber wings on interdiction, ten a unit, against
// range(1) divisions; the damage modifiers are 0 for the run.
void BM_BombingRound(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("combat_round_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int wings = static_cast<int>(state.range(0));
    const int divisions = static_cast<int>(state.range(1));
    CProvince* where = FindProvince(true);
    const std::vector<CCountry*> countries = StartedCountries();
    if (where == nullptr || countries.size() < 2)
    {
        state.SkipWithError("no province or no two countries");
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
         {EMilitaryDefine::BOMB_REGIMENT_DAMAGE_MODIFIER, EMilitaryDefine::BOMB_STRATEGIC_RESOURCES,
          EMilitaryDefine::BOMB_STRATEGIC_PRODUCTION, EMilitaryDefine::BOMB_STRATEGIC_BUILDINGS,
          EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF})
        military[static_cast<std::size_t>(define)] = define == EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF ? 100000 : 0;
    {
        COwnedUnits units;
        std::unique_ptr<CCombat> battle = CreateCombat(CCombat::KIND_LAND_BOMBING);
        battle->SetLocation(where);
        for (int made = 0; made < wings; made += 10)
        {
            CUnit& bombers = MakeUnit(units, LEVEL_AIR, TOKEN_wing, "tactical_bomber", std::min(10, wings - made),
                                      attacker.GetTag(), *where);
            bombers.SetOrder(COrder::Create(TOKEN_interdiction, &bombers, where));
            battle->JoinSide(bombers, true);
        }
        for (int i = 0; i < divisions; ++i)
            battle->JoinSide(MakeDivision(units, defender.GetTag(), *where), false);
        TimeRounds(state, std::move(battle), world);
    }
    std::copy(saved.begin(), saved.end(), military.begin());
    SetWar(attacker, defender, nullptr);
}
} // namespace

BENCHMARK(BM_LandRound)->Name("LandRound/typical")->Args({3, 1, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandRound)->Name("LandRound/large")->Args({50, 4, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandRound)->Name("LandRound/large_recorded")->Args({50, 4, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShipAndWingRound)->Name("NavalRound/60_ships")->Args({2, 60})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShipAndWingRound)->Name("AirRound/40_wings")->Args({3, 40})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BombingRound)->Name("BombingRound/30_wings_20_divisions")->Args({30, 20})->Unit(benchmark::kMicrosecond);
