// The scene's hot loops: the world-matrix update of an object group of
// 10,000 objects in a tree four levels deep (time per object), and the cell
// runs of every land province of the large generated world's province
// bitmap made into meshes (cells per second).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "generated_world.h"
#include "graphics/3d_object_group.h"
#include "map/building.h"
#include "map/map.h"
#include "map/province_template.h"
#include "mapobjects/cell_runs.h"
#include "rules/modifier_key.h"

namespace
{
// 10 + 100 + 1,000 + 8,890 objects: ten under the root, ten under each of
// those, and so on, the last level filled up to 10,000.
void FillGroup(C3dObjectGroup& group, int count)
{
    // Holds the parents for the next level, beginning with the root alone.
    std::vector<C3dObject*> level{&group.GetRoot()};
    int made = 0;
    while (made < count)
    {
        std::vector<C3dObject*> next;
        // For 10,000 objects the first three levels make 10, 100 and 1,000, which is 1,110 in all.
        // The last 8,890 go under the first 889 parents of the third level, and its other 111 stay
        // without children.
        for (C3dObject* parent : level)
            for (int i = 0; i < 10 && made < count; ++i, ++made)
            {
                auto* object = new C3dObject;
                group.AddObject(object);
                if (parent != &group.GetRoot())
                    object->AttachTo(parent);
                // Siblings differ by i alone: the tenth, with i = 9, gets 0.09 and 0.18 and the
                // position (9, 0.5, -2.25). Objects with the same i under different parents share
                // a local transform and differ only through their parents.
                object->SetTransform(0.01f * i, 0.02f * i, 0.0f, {1.0f * i, 0.5f, -0.25f * i});
                next.push_back(object);
            }
        level = std::move(next);
    }
}

void BM_GroupWorldUpdate(benchmark::State& state)
{
    constexpr int OBJECTS = 10000;
    C3dObjectGroup group;
    FillGroup(group, OBJECTS);
    for (auto _ : state)
    {
        // Every object hangs below the root, so this small step changes the world matrix of all
        // 10,000. The steps add up over the iterations.
        group.GetRoot().Translate({0.001f, 0.0f, 0.0f});
        group.Update();
        benchmark::DoNotOptimize(group.GetDrawList());
    }
    state.SetItemsProcessed(state.iterations() * OBJECTS);
    // The inverted rate is seconds per object: an update of 500 microseconds gives 500 / 10,000 =
    // 0.05 microseconds, or 50 ns.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * OBJECTS),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Prepares the input of the cell-run benchmark once, outside the timed loop: a sorted cell list
// for each land province that has pixels, and one zeroed flag per map cell. When the generated
// world isn't ready the map stays null and the lists empty, so a user must check before using
// them.
class CLargeMapWorld : public CGeneratedWorld
{
public:
    CLargeMapWorld() : CGeneratedWorld("scene_bench")
    {
        if (!IsReady())
            return;
        RegisterModifierKeys();
        InitialiseBuildingTypes();
        m_Map.reset(CMap::CreateMap(nullptr));
        for (const CProvinceTemplate* province : m_Map->GetProvinceTemplates())
        {
            if (province == nullptr || !province->IsLand() || province->GetPixels().empty())
                continue;
            std::vector<CPoint<int>> cells = province->GetPixels();
            // Sorts by row, then by column, so that the cells of a run stand side by side: (3,1),
            // (1,2), (2,1) becomes (2,1), (3,1), (1,2). The list is a copy, and the template's own
            // order is left alone.
            std::sort(cells.begin(), cells.end(), [](const CPoint<int>& a, const CPoint<int>& b) {
                return a.m_Y != b.m_Y ? a.m_Y < b.m_Y : a.m_X < b.m_X;
            });
            // Counted before the move below, which leaves the list without its cells.
            m_Cells += static_cast<std::int64_t>(cells.size());
            m_Areas.push_back(std::move(cells));
        }
        // Both sides are widened before the multiplication, so a large map can't overflow int.
        m_Flags.assign(static_cast<std::size_t>(m_Map->GetWidth()) * static_cast<std::size_t>(m_Map->GetHeight()), 0);
    }
    ~CLargeMapWorld() { CBuildingDataBase::SetInstance(nullptr); }

    std::unique_ptr<CMap> m_Map;
    std::vector<std::vector<CPoint<int>>> m_Areas;
    std::vector<std::uint8_t> m_Flags;
    std::int64_t m_Cells = 0;
};

void BM_CellRunsOfTheLandProvinces(benchmark::State& state)
{
    // Static, so the world is built at the first call and shared by any later one.
    static CLargeMapWorld world;
    if (!world.IsReady() || !world.m_Map)
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const SCellFlagMap flags{world.m_Flags.data(), world.m_Map->GetWidth(), world.m_Map->GetWidth(),
                             world.m_Map->GetHeight()};
    std::vector<CPoint<int>> vertices;
    std::vector<std::uint16_t> indices;
    std::vector<std::int32_t> tags;
    int failures = 0;
    for (auto _ : state)
    {
        // Set back in every iteration, so the counter gives the failures of one pass over the
        // provinces and not the sum of all passes.
        failures = 0;
        for (std::size_t area = 0; area < world.m_Areas.size(); ++area)
        {
            // Each province gets a mesh of its own, which keeps the 16-bit indices counting from
            // an empty vertex list. Clearing keeps the capacity, so later provinces seldom
            // allocate.
            vertices.clear();
            indices.clear();
            tags.clear();
            if (!AddCellRuns(world.m_Areas[area], static_cast<std::int32_t>(area), flags, vertices, indices, tags,
                             {}, {}))
                ++failures;
            benchmark::DoNotOptimize(indices.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * world.m_Cells);
    state.counters["provinces"] = static_cast<double>(world.m_Areas.size());
    state.counters["failures"] = failures;
}
} // namespace

BENCHMARK(BM_GroupWorldUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CellRunsOfTheLandProvinces)->Unit(benchmark::kMillisecond)->Iterations(5);
