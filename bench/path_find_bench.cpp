// The unit search on the large generated world with the plain finder: an
// army at peace between random provinces of its country's land 15 to 60
// steps apart (at peace it stays on its own land, which bounds the length),
// short moves of 3 to 9 steps, a fleet between sea provinces, and a fleet
// for a sea of another fleet basin (no path: the reference floods the
// start's basin, ours answers from the basins). Each reports paths per
// second of the game's search and of the search as first written (arrays
// cleared per call, a sorted linked open list), and their ratio. Aim: at
// least 10,000 long and 100,000 short paths per second per core, never
// slower than the reference.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/path_find.h"
#include "started_world.h"
#include "support/reference_path_find.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
struct SPair
{
    const CProvince* m_Start;
    const CProvince* m_Goal;
};

SLoadedWorld& GetWorld()
{
    return GetStartedWorld("path_find_bench");
}

int CountEnemies(const CCountry& country)
{
    int enemies = 0;
    for (CCountry* other : StartedCountries())
        enemies += other != &country && !other->GetTag().IsRebel() && country.IsEnemy(other->GetTag()) ? 1 : 0;
    return enemies;
}

int CountLand(const CCountry& country)
{
    int land = 0;
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
        land += province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
                        province->GetController() == country.GetTag()
                    ? 1
                    : 0;
    return land;
}

// A unit of the kind, of three sub-units of the world's first type of the
// kind, made once for the country with the fewest enemies (none: at peace)
// and the most land, an army in one of its land provinces, a fleet at sea.
const CUnit* MakeUnit(bool fleet, int& enemies)
{
    CCountry* chosen = nullptr;
    int chosenLand = 0;
    for (CCountry* country : StartedCountries())
    {
        if (country->GetTag().IsRebel())
            continue;
        const int count = CountEnemies(*country);
        const int land = CountLand(*country);
        if (chosen == nullptr || count < enemies || (count == enemies && land > chosenLand))
        {
            chosen = country;
            enemies = count;
            chosenLand = land;
        }
    }
    const CSubUnitDefinition* type = nullptr;
    for (const CSubUnitDefinition* candidate : CSubUnitDataBase::GetInstance().GetTypes())
        if (type == nullptr && (fleet ? candidate->IsNaval() : candidate->IsLand()))
            type = candidate;
    CProvince* where = nullptr;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (where == nullptr && chosen != nullptr && province != nullptr && province->GetTemplate() != nullptr &&
            province->GetTemplate()->IsInPlay() &&
            (fleet ? !province->GetTemplate()->IsLand() : province->GetController() == chosen->GetTag()))
            where = province;
    if (chosen == nullptr || type == nullptr || where == nullptr)
        return nullptr;
    std::unique_ptr<CUnit> unit = CUnit::Create(fleet ? LEVEL_NAVY : LEVEL_DIVISION);
    unit->SetOwner(chosen->GetTag());
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<CSubUnit> subUnit;
        if (fleet)
            subUnit = std::make_unique<CShip>();
        else
            subUnit = std::make_unique<CRegiment>();
        subUnit->SetDefinition(*type);
        unit->AddSubUnit(std::move(subUnit));
    }
    unit->RecalculateStats(false);
    unit->SetLocation(where);
    return &chosen->GetUnits().Add(std::move(unit));
}

// Random pairs of the unit's kind of province (for an army, of its own
// country's land) whose path has from minSteps to maxSteps steps.
std::vector<SPair> FindPairs(const CUnit& unit, int minSteps, int maxSteps, std::size_t wanted)
{
    std::vector<const CProvince*> provinces;
    const bool land = unit.AsArmy() != nullptr;
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr &&
            province->GetTemplate()->IsLand() == land && province->GetTemplate()->IsInPlay() &&
            (!land || province->GetController() == unit.GetOwner()))
            provinces.push_back(province);
    std::vector<SPair> pairs;
    if (provinces.empty())
        return pairs;
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, provinces.size() - 1);
    const CPathFind finder;
    std::vector<int> path;
    for (int tries = 0; tries < 200000 && pairs.size() < wanted; ++tries)
    {
        const CProvince* start = provinces[pick(random)];
        // Short moves start near each other: a goal among the start's
        // neighbours' neighbours' neighbours is likelier than a random one.
        const CProvince* goal = provinces[pick(random)];
        if (maxSteps < 10)
        {
            const CProvince* step = start;
            for (int i = 0; i < 1 + static_cast<int>(random() % 8); ++i)
            {
                const auto& records = step->GetTemplate()->GetAdjacencies();
                if (records.empty())
                    break;
                const CProvince* next = CUnit::FindProvince(records[random() % records.size()].m_Neighbour);
                if (next == nullptr || next->GetTemplate() == nullptr)
                    break;
                step = next;
            }
            goal = step;
        }
        if (CPathFind::FindPath(finder, &unit, start, goal, path) &&
            static_cast<int>(path.size()) >= minSteps && static_cast<int>(path.size()) <= maxSteps)
            pairs.push_back({start, goal});
    }
    return pairs;
}

// Random pairs of sea provinces in different fleet basins that the finder
// lets the fleet search between.
std::vector<SPair> FindApartPairs(const CUnit& fleet, std::size_t wanted)
{
    const CMap& map = *CMap::GetInstance();
    std::vector<const CProvince*> seas;
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand() &&
            province->GetTemplate()->IsInPlay())
            seas.push_back(province);
    std::vector<SPair> pairs;
    if (seas.empty())
        return pairs;
    std::mt19937 random(13);
    std::uniform_int_distribution<std::size_t> pick(0, seas.size() - 1);
    const CPathFind finder;
    for (int tries = 0; tries < 200000 && pairs.size() < wanted; ++tries)
    {
        const CProvince* start = seas[pick(random)];
        const CProvince* goal = seas[pick(random)];
        if (map.GetFleetBasin(start->GetProvinceID()) != map.GetFleetBasin(goal->GetProvinceID()) &&
            finder.CanSearch(fleet, *start, *goal))
            pairs.push_back({start, goal});
    }
    return pairs;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(benchmark::State& state, bool fleet, const std::function<std::vector<SPair>(const CUnit&)>& makePairs)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    static int s_Enemies[2] = {};
    static const CUnit* s_Units[2] = {MakeUnit(false, s_Enemies[0]), MakeUnit(true, s_Enemies[1])};
    const int enemies = s_Enemies[fleet ? 1 : 0];
    const CUnit* unit = s_Units[fleet ? 1 : 0];
    if (unit == nullptr)
    {
        state.SkipWithError("no unit of the kind");
        return;
    }
    const std::vector<SPair> pairs = makePairs(*unit);
    if (pairs.empty())
    {
        state.SkipWithError("no pairs found");
        return;
    }
    const CPathFind finder;
    std::vector<int> path;
    double ours = 0;
    double reference = 0;
    std::size_t searches = 0;
    std::size_t steps = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (const SPair& pair : pairs)
        {
            CPathFind::FindPath(finder, unit, pair.m_Start, pair.m_Goal, path);
            steps += path.size();
        }
        ours += Seconds(start);
        start = std::chrono::steady_clock::now();
        for (const SPair& pair : pairs)
            ReferenceFindPath(finder, unit, pair.m_Start, pair.m_Goal, path, false);
        reference += Seconds(start);
        searches += pairs.size();
    }
    state.counters["enemies"] = enemies;
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["mean_steps"] = static_cast<double>(steps) / static_cast<double>(searches);
    state.counters["ours_paths_per_s"] = static_cast<double>(searches) / ours;
    state.counters["reference_paths_per_s"] = static_cast<double>(searches) / reference;
    state.counters["ratio"] = reference / ours;
    state.counters["error_lines"] = world.m_ErrorLines;
}

void Measure(benchmark::State& state, bool fleet, int minSteps, int maxSteps)
{
    Measure(state, fleet, [minSteps, maxSteps](const CUnit& unit) { return FindPairs(unit, minSteps, maxSteps, 400); });
}

void BM_ArmyLongPaths(benchmark::State& state)
{
    Measure(state, false, 15, 60);
}

void BM_ArmyShortMoves(benchmark::State& state)
{
    Measure(state, false, 3, 9);
}

void BM_FleetPaths(benchmark::State& state)
{
    Measure(state, true, 5, 60);
}

void BM_FleetToAnotherBasin(benchmark::State& state)
{
    Measure(state, true, [](const CUnit& fleet) { return FindApartPairs(fleet, 100); });
}
} // namespace

BENCHMARK(BM_ArmyLongPaths)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ArmyShortMoves)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FleetPaths)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FleetToAnotherBasin)->Unit(benchmark::kMillisecond)->Iterations(3);
