// The headquarters a newly deployed division joins, chosen in a command tree
// of 60 units on the large generated world's unit types: a theatre over two
// army groups, four armies and twelve corps with 41 divisions of three
// brigades, every headquarters' plan in force with a want list (goal: one
// choice under 20 microseconds). The brigade chooser is timed beside it.

#include <benchmark/benchmark.h>

#include "loaded_world.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <memory>
#include <vector>

namespace
{
// The list owns every unit, and the three pointers borrow from it. The new division and the new
// brigade are in the list but have no parent, so they are not part of the tree under the root.
struct STree
{
    COwnedUnits m_Units;
    CUnit* m_Root = nullptr;
    CUnit* m_NewDivision = nullptr;
    CUnit* m_NewBrigade = nullptr;
};

// Keeps the database's order and skips null, invalid and non-land entries. The result can be
// empty, which MakeUnit allows for.
std::vector<const CSubUnitDefinition*> LandTypes()
{
    std::vector<const CSubUnitDefinition*> types;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type != nullptr && type->IsValid() && type->IsLand())
            types.push_back(type);
    return types;
}

// Makes one unit, hands it to the tree's list and hangs it under the parent, if there is one. The
// seed varies the brigades and the wants from unit to unit while keeping each run the same.
CUnit& MakeUnit(STree& tree, int level, CUnit* parent, int brigades, const std::vector<const CSubUnitDefinition*>& types,
                int seed)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(level);
    // With no land types the unit stays without brigades, which also avoids a remainder by zero.
    for (int i = 0; i < brigades && !types.empty(); ++i)
    {
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
        // Takes neighbouring types and wraps at the end: with 10 types and seed 19 the three
        // brigades get types 9, 0 and 1.
        subUnit->SetDefinition(*types[static_cast<std::size_t>(seed + i) % types.size()]);
        unit->AddSubUnit(std::move(subUnit));
    }
    // Levels count downwards from the theatre, so a smaller number is a higher headquarters.
    // Divisions get no plan.
    if (level < LEVEL_DIVISION)
    {
        // Each headquarters wants a little of every land type.
        std::vector<int> wants(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
        // The list has one entry for each type in the database, not just the land types. The
        // amounts cycle through 0, 1 and 2: seed 1 gives 1, 2, 0, 1 and so on.
        for (std::size_t i = 0; i < wants.size(); ++i)
            wants[i] = static_cast<int>((i + static_cast<std::size_t>(seed)) % 3);
        unit->GetPlan().SetActive(true);
        unit->GetPlan().SetForces(wants);
    }
    // The pointer is empty after the move, so the rest works on the reference that Add returns.
    // BuildTree keeps such references as parents while it adds more units.
    CUnit& added = tree.m_Units.Add(std::move(unit));
    if (parent != nullptr)
        added.AttachTo(*parent);
    return added;
}

// 1 + 2 + 4 + 12 headquarters and 41 divisions: 60 units.
void BuildTree(STree& tree)
{
    const std::vector<const CSubUnitDefinition*> types = LandTypes();
    int seed = 0;
    tree.m_Root = &MakeUnit(tree, LEVEL_THEATRE, nullptr, 0, types, seed++);
    int divisions = 41;
    for (int group = 0; group < 2; ++group)
    {
        CUnit& armyGroup = MakeUnit(tree, LEVEL_ARMYGROUP, tree.m_Root, 0, types, seed++);
        for (int army = 0; army < 2; ++army)
        {
            CUnit& armyUnit = MakeUnit(tree, LEVEL_ARMY, &armyGroup, 0, types, seed++);
            for (int corps = 0; corps < 3; ++corps)
            {
                CUnit& corpsUnit = MakeUnit(tree, LEVEL_CORPS, &armyUnit, 0, types, seed++);
                const bool last = group == 1 && army == 1 && corps == 2;
                // Three armies get 4 + 3 + 3 = 10 divisions and the last gets 4 + 3 + 4 = 11,
                // which makes 41. Changing the shape means changing these numbers with it.
                const int here = corps == 0 || last ? 4 : 3;
                for (int i = 0; i < here && divisions > 0; ++i, --divisions)
                    MakeUnit(tree, LEVEL_DIVISION, &corpsUnit, 3, types, seed++);
            }
        }
    }
    tree.m_NewDivision = &MakeUnit(tree, LEVEL_DIVISION, nullptr, 3, types, seed++);
    // The lone brigade is also a unit of division level, but with a single subunit.
    tree.m_NewBrigade = &MakeUnit(tree, LEVEL_DIVISION, nullptr, 1, types, seed++);
}

void BM_FindHeadquartersFor(benchmark::State& state)
{
    SLoadedWorld& world = GetLoadedWorld("headquarters_choice_bench");
    // Building the tree reads the unit types, so a world that failed to load has to stop the run
    // before that.
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    STree tree;
    BuildTree(tree);
    // The chosen headquarters is not joined, so each pass asks the same question of the same tree.
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.m_Root->FindHeadquartersFor(*tree.m_NewDivision));
    std::vector<CUnit*> members;
    tree.m_Root->CollectSelfAndDescendants(members);
    // Shows 60 when the tree has its intended shape, as the two unattached units are not reached
    // from the root.
    state.counters["tree_units"] = static_cast<double>(members.size());
    state.counters["error_lines"] = world.m_ErrorLines;
}

void BM_FindHeadquartersForBrigade(benchmark::State& state)
{
    SLoadedWorld& world = GetLoadedWorld("headquarters_choice_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    // A tree of its own, built outside the timed loop, so neither benchmark depends on the other
    // having run.
    STree tree;
    BuildTree(tree);
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.m_Root->FindHeadquartersForBrigade(*tree.m_NewBrigade));
}
} // namespace

BENCHMARK(BM_FindHeadquartersFor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindHeadquartersForBrigade)->Unit(benchmark::kMicrosecond);
