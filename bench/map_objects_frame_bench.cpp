// The map objects of the large world's started game on the recording device,
// the camera near the west edge at height 400: 200 unit arrows over the view
// (the western ones running past the seam), 100 selection projections over
// the provinces in view and the chain of command of the largest land
// hierarchy of the orders of battle. Counted per frame: the draws of each
// kind (an arrow draws each of its two copies that is in view, a projection
// once, the chain once and once beyond the seam), the chain's rebuilds (none
// while it is unchanged) and the allocations of its check (none).

#include <benchmark/benchmark.h>

#include "map_screen.h"
#include "counting_allocator.h"
#include "started_world.h"

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "application/map_camera.h"
#include "application/map_selection.h"
#include "application/graphical_province.h"
#include "graphics/arrow_type.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "map/map.h"
#include "map/province.h"
#include "mapobjects/hierarchy_lines.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/projection_type.h"
#include "mapobjects/unit_arrow.h"
#include "maprender/province_manager.h"
#include "platform/linux_system.h"
#include "country/country.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr int ARROWS = 200;
constexpr int PROJECTIONS = 100;
constexpr int ARROW_STEPS = 6;
// The arrows start on a grid of 20 x 10 over the part of the map in view
// (the view at the camera's height reaches about this far) and step west.
constexpr float ARROW_REACH_X = 170.0f;
constexpr float ARROW_REACH_NORTH = 80.0f;
constexpr int ARROW_COLUMNS = 20;
constexpr float ARROW_SPREAD_X = 18.0f;
constexpr float ARROW_SPREAD_Z = 24.0f;
constexpr float ARROW_STEP = 6.0f;
constexpr float ARROW_WIGGLE = 2.0f;
// The camera stands near the west edge, so that some paths cross the seam.
constexpr float CAMERA_X = 60.0f;
class CMapObjectsScreen
{
public:
    explicit CMapObjectsScreen(SLoadedWorld& world) : m_World(world)
    {
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        m_Graphics = bench::MakeGameGraphics(m_Settings, m_Device);
        m_Map = std::make_unique<CGraphicalMap>(*m_Graphics, *world.m_Map, nullptr);
        CMapCamera& camera = m_Map->GetCamera();
        camera.m_X = CAMERA_X;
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
        m_ArrowsByDraws.fill(0);
        for (const auto& arrow : m_Arrows)
        {
            const int drawsBefore = m_Device->GetDrawCalls();
            arrow->Render(*m_Graphics, *m_Device,
                          MatrixTranslation(CMapSelection::ArrowShift(*arrow, camera.m_X, m_World.m_Map->GetWidth()),
                                            0.0f, -camera.m_Z),
                          0.0f, 0, nullptr);
            ++m_ArrowsByDraws[static_cast<std::size_t>(std::min(m_Device->GetDrawCalls() - drawsBefore, 2))];
        }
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
    // How many arrows drew no, one and two copies in the last frame.
    const std::array<int, 3>& GetArrowsByDraws() const { return m_ArrowsByDraws; }
    // Arrows whose ribbon runs past the map's east or west edge.
    int CountSeamArrows() const
    {
        int count = 0;
        for (const auto& arrow : m_Arrows)
            count += arrow->GetBoundsMinimum().x < 0.0f ||
                             arrow->GetBoundsMaximum().x > static_cast<float>(m_World.m_Map->GetWidth())
                         ? 1
                         : 0;
        return count;
    }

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

    // Arrows of six points heading west from starts spread over the view,
    // the western ones running past the map's edge; the points that fall
    // west of it stay there, as a path across the seam does.
    void MakeArrows()
    {
        auto* type = dynamic_cast<CArrowType*>(m_Graphics->GetTypes().Find3dType("moveArrow"));
        if (type == nullptr)
            return;
        const CMapCamera& camera = m_Map->GetCamera();
        for (int i = 0; i < ARROWS; ++i)
        {
            const float x0 = camera.m_X - ARROW_REACH_X + ARROW_SPREAD_X * static_cast<float>(i % ARROW_COLUMNS);
            const float z0 = camera.m_Z - ARROW_REACH_NORTH + ARROW_SPREAD_Z * static_cast<float>(i / ARROW_COLUMNS);
            std::vector<SVector3> path;
            for (int step = 0; step < ARROW_STEPS; ++step)
                path.push_back({x0 - ARROW_STEP * static_cast<float>(step), 0.0f,
                                z0 + ARROW_WIGGLE * static_cast<float>(step % 2)});
            auto arrow = std::make_unique<CUnitArrow>(type, m_Graphics.get(), nullptr, m_World.m_Map.get(), path, true);
            arrow->Show();
            m_Arrows.push_back(std::move(arrow));
        }
    }

    // The top unit of the orders of battle with the most land units below it.
    static const CUnit* FindLargestChain()
    {
        const CUnit* best = nullptr;
        int bestCount = -1;
        for (const CCountry* country : StartedCountries())
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            {
                if (unit == nullptr || unit->GetParent() != nullptr)
                    continue;
                const int count = CountBelow(*unit);
                if (count > bestCount)
                {
                    bestCount = count;
                    best = unit.get();
                }
            }
        return best;
    }

    static int CountBelow(const CUnit& unit)
    {
        int count = CHierarchyLines::Qualifies(unit) ? 1 : 0;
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
    std::array<int, 3> m_ArrowsByDraws{};
};

void BM_MapObjectsFrame(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("map_objects_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    static bool s_Armies = false;
    if (!s_Armies)
    {
        s_Armies = true;
        for (CCountry* country : StartedCountries())
            country->LoadOrderOfBattle();
    }
    const int loadErrors = world.m_ErrorLines;
    auto* screenErrors = new bench::CScreenErrors;
    SetLogger(screenErrors);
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
    state.counters["arrows_past_the_seam"] = screen.CountSeamArrows();
    state.counters["arrows_out_of_view"] = screen.GetArrowsByDraws()[0];
    state.counters["arrows_drawn_once"] = screen.GetArrowsByDraws()[1];
    state.counters["arrows_drawn_twice"] = screen.GetArrowsByDraws()[2];
    state.counters["arrow_draws"] = arrowDraws;
    state.counters["chain_links"] = static_cast<double>(screen.GetLines().GetLinks().size());
    state.counters["chain_ribbons"] = static_cast<double>(screen.GetLines().GetVertices().size() / 4);
    state.counters["chain_draws"] = chainDraws;
    state.counters["chain_rebuilds"] = screen.GetLines().GetRebuildCount() - rebuildsBefore;
    state.counters["chain_check_allocations_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
    state.counters["load_error_lines"] = loadErrors;
    state.counters["screen_error_lines"] = screenErrors->m_Errors;
}
} // namespace

BENCHMARK(BM_MapObjectsFrame)->Unit(benchmark::kMicrosecond);
