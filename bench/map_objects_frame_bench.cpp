// The map objects of the large world's started game on the recording device:
// 200 unit arrows, 100 selection projections over the provinces in view and
// the chain of command of the largest land hierarchy. Counted per frame: the
// draws of each kind (an arrow draws itself and its copy beyond the seam, a
// projection once, the chain once and once beyond the seam), the chain's
// rebuilds (none while it is unchanged) and the allocations of its check.

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "started_world.h"

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "application/map_camera.h"
#include "application/graphical_province.h"
#include "graphics/arrow_type.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/hierarchy_lines.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/projection_type.h"
#include "mapobjects/unit_arrow.h"
#include "maprender/province_manager.h"
#include "platform/linux_system.h"
#include "units/unit.h"

#include <memory>
#include <set>
#include <vector>

namespace
{
constexpr int ARROWS = 200;
constexpr int PROJECTIONS = 100;
constexpr int ARROW_STEPS = 6;

class CMapObjectsScreen
{
public:
    explicit CMapObjectsScreen(SLoadedWorld& world) : m_World(world)
    {
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        ReadInterfaceTypes(*m_Graphics);
        m_Map = std::make_unique<CGraphicalMap>(*m_Graphics, *world.m_Map, nullptr);
        CMapCamera& camera = m_Map->GetCamera();
        camera.m_X = static_cast<float>(world.m_Map->GetWidth()) / 2.0f;
        camera.m_Z = static_cast<float>(world.m_Map->GetHeight()) / 2.0f;
        camera.m_Height = 400.0f;
        camera.ApplyHeight();
        m_Map->Update();
        MakeProjections();
        MakeArrows();
        m_Lines.Init(*m_Graphics);
        m_pChain = FindLargestChain();
    }
    ~CMapObjectsScreen()
    {
        m_Projections.clear();
        m_Arrows.clear();
        m_Lines.Clear();
        m_Map.reset();
        m_Graphics.reset();
        CSystem::SetInstance(nullptr);
    }

    // The frame's map update, then each kind's draws.
    void Frame(int& projectionDraws, int& arrowDraws, int& chainDraws, long long& checkAllocations)
    {
        m_Device->ClearRecords();
        m_Map->Update();
        m_Map->GetProvinceManager().Draw(m_Map->GetCamera(), m_Map->GetCamera());
        const CMapCamera& camera = m_Map->GetCamera();
        int before = m_Device->GetDrawCalls();
        for (const auto& projection : m_Projections)
            projection->RenderAtIdentity(*m_Graphics);
        projectionDraws = m_Device->GetDrawCalls() - before;
        before = m_Device->GetDrawCalls();
        const SMatrix world = MatrixTranslation(-camera.m_X, 0.0f, -camera.m_Z);
        for (const auto& arrow : m_Arrows)
            arrow->Render(*m_Graphics, *m_Device, world, 0.0f, 0, nullptr);
        arrowDraws = m_Device->GetDrawCalls() - before;
        const long long allocations = bench::AllocationCount();
        m_Lines.Update(m_pChain, m_World.m_Map->GetWidth());
        checkAllocations = bench::AllocationCount() - allocations;
        before = m_Device->GetDrawCalls();
        m_Lines.Render(camera.m_X, camera.m_Z, 0.0f, m_World.m_Map->GetWidth());
        chainDraws = m_Device->GetDrawCalls() - before;
    }

    const CHierarchyLines& GetLines() const { return m_Lines; }
    std::size_t GetProjectionCount() const { return m_Projections.size(); }

private:
    // Projections over the first provinces of the quads in view.
    void MakeProjections()
    {
        auto* type = dynamic_cast<CProjectionType*>(m_Graphics->GetTypes().Find3dType(SELECTION_PROJECTION));
        if (type == nullptr)
            return;
        CProvinceManager& manager = m_Map->GetProvinceManager();
        const std::vector<CGraphicalProvince*>& entries = manager.GetProvinceEntries();
        std::set<int> taken;
        for (const int q : manager.GetVisibleQuads())
            for (const int id : manager.GetQuads()[static_cast<std::size_t>(q)].m_Provinces)
            {
                if (static_cast<int>(m_Projections.size()) >= PROJECTIONS || id <= 0 ||
                    static_cast<std::size_t>(id) >= entries.size() || entries[static_cast<std::size_t>(id)] == nullptr ||
                    !taken.insert(id).second)
                    continue;
                auto projection = std::make_unique<CProjectionObject>(
                    type, entries[static_cast<std::size_t>(id)]->m_pCollisionObject, &manager);
                projection->Show();
                m_Projections.push_back(std::move(projection));
            }
    }

    // Arrows along chains of neighbouring land provinces, spread over the map.
    void MakeArrows()
    {
        auto* type = dynamic_cast<CArrowType*>(m_Graphics->GetTypes().Find3dType("moveArrow"));
        const CMap& map = *m_World.m_Map;
        std::vector<const CProvinceTemplate*> land;
        for (int id = 1; id < map.GetMaxProvinces(); ++id)
            if (const CProvinceTemplate* place = map.GetProvinceTemplate(id); place != nullptr && place->IsLand())
                land.push_back(place);
        if (type == nullptr || land.empty())
            return;
        const float width = static_cast<float>(map.GetWidth());
        for (int i = 0; i < ARROWS; ++i)
        {
            const CProvinceTemplate* place = land[static_cast<std::size_t>(i) * land.size() / ARROWS];
            std::vector<SVector3> path;
            std::set<int> visited;
            for (int step = 0; step < ARROW_STEPS && place != nullptr; ++step)
            {
                SVector3 point{static_cast<float>(place->GetUnitX()), 0.0f, static_cast<float>(place->GetUnitY())};
                if (!path.empty() && point.x - path.back().x > width / 2.0f)
                    point.x -= width;
                else if (!path.empty() && path.back().x - point.x > width / 2.0f)
                    point.x += width;
                path.push_back(point);
                visited.insert(place->GetId());
                const CProvinceTemplate* next = nullptr;
                for (const SAdjacency& adjacency : place->GetAdjacencies())
                    if (const CProvinceTemplate* candidate = map.GetProvinceTemplate(adjacency.m_Neighbour);
                        candidate != nullptr && candidate->IsLand() && !visited.count(candidate->GetId()))
                    {
                        next = candidate;
                        break;
                    }
                place = next;
            }
            auto arrow = std::make_unique<CUnitArrow>(type, m_Graphics.get(), nullptr, &map, path, true);
            arrow->Show();
            m_Arrows.push_back(std::move(arrow));
        }
    }

    // The land unit with the most land units below it.
    static const CUnit* FindLargestChain()
    {
        const CUnit* best = nullptr;
        int bestCount = -1;
        for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
            if (province != nullptr)
                for (const CUnit* unit : province->GetUnits())
                {
                    if (unit == nullptr || !CHierarchyLines::Qualifies(*unit))
                        continue;
                    const CUnit& root = const_cast<CUnit*>(unit)->GetRoot();
                    const int count = CountBelow(root);
                    if (count > bestCount)
                    {
                        bestCount = count;
                        best = &root;
                    }
                }
        return best;
    }

    static int CountBelow(const CUnit& unit)
    {
        int count = 1;
        for (const CUnit* child : unit.GetChildren())
            if (child != nullptr)
                count += CountBelow(*child);
        return count;
    }

    static constexpr const char* SELECTION_PROJECTION = "selection_projection";

    SLoadedWorld& m_World;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::unique_ptr<CGraphicalMap> m_Map;
    std::vector<std::unique_ptr<CProjectionObject>> m_Projections;
    std::vector<std::unique_ptr<CUnitArrow>> m_Arrows;
    CHierarchyLines m_Lines;
    const CUnit* m_pChain = nullptr;
};

void BM_MapObjectsFrame(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("map_objects_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CMapObjectsScreen screen(world);
    int projectionDraws = 0;
    int arrowDraws = 0;
    int chainDraws = 0;
    long long checkAllocations = 0;
    screen.Frame(projectionDraws, arrowDraws, chainDraws, checkAllocations);
    const int rebuildsBefore = screen.GetLines().GetRebuildCount();
    long long allocations = 0;
    for (auto _ : state)
    {
        screen.Frame(projectionDraws, arrowDraws, chainDraws, checkAllocations);
        allocations += checkAllocations;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["projections"] = static_cast<double>(screen.GetProjectionCount());
    state.counters["projection_draws"] = projectionDraws;
    state.counters["arrows"] = ARROWS;
    state.counters["arrow_draws"] = arrowDraws;
    state.counters["chain_links"] = static_cast<double>(screen.GetLines().GetLinks().size());
    state.counters["chain_ribbons"] = static_cast<double>(screen.GetLines().GetVertices().size() / 4);
    state.counters["chain_draws"] = chainDraws;
    state.counters["chain_rebuilds"] = screen.GetLines().GetRebuildCount() - rebuildsBefore;
    state.counters["chain_check_allocations_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["error_lines"] = world.m_ErrorLines;
}
} // namespace

BENCHMARK(BM_MapObjectsFrame)->Unit(benchmark::kMicrosecond);
