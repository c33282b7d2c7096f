// The province entries' frame on the large world's started game: the
// graphical map built on the recording device, then every entry updated as
// the map updates it, thirty frames in a row (each frame one fifteenth of the
// provinces rebuild their icons). Timed per frame; counted: the icon objects
// made in the first fifteen frames, and per frame once every entry has had
// its icon frame (nothing changes in the game meanwhile, so a settled frame
// should make and delete none), with the icons alive at the end. The
// argument turns the weather layer on.
//
// And the paused game's whole map frame as the game shows it: the camera
// over the player's capital at the height a game starts at, the map's
// update and its draw (shadow, map, icons), nothing changing in the game.
// Measured twice in the same run: with every entry updated every frame (the
// frame before the entries in view were singled out, kept as the
// baseline), and with only the entries in or near the view.

#include <benchmark/benchmark.h>

#include "map_screen.h"
#include "started_world.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/interface_types.h"
#include "application/map_camera.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "mapobjects/orv_graphics.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maprender/province_manager.h"
#include "platform/linux_system.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace
{
constexpr int FRAMES = 2 * CGraphicalProvince::ICON_FRAMES;
constexpr int ICON_GROUPS[] = {CGraphicalMap::ICON_GROUP, CGraphicalMap::RESOURCE_ICON_GROUP,
                               CGraphicalMap::PROVINCE_ICON_GROUP, CGraphicalMap::WEATHER_ICON_GROUP};

class CEntriesScreen
{
public:
    explicit CEntriesScreen(SLoadedWorld& world)
    {
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        m_Graphics = bench::MakeGameGraphics(m_Settings, m_Device);
        m_Map = std::make_unique<CGraphicalMap>(*m_Graphics, *world.m_Map, nullptr);
    }
    ~CEntriesScreen()
    {
        m_Map.reset();
        m_Graphics.reset();
        CSystem::SetInstance(nullptr);
    }

    // Every entry's update, in the order the province manager walks them.
    void Frame()
    {
        for (CGraphicalProvince* entry : m_Map->GetProvinceManager().GetProvinceEntries())
            if (entry != nullptr)
                m_Map->UpdateProvince(*entry, *m_Graphics, false);
    }

    // The icon groups' objects: how many, and the newest creation number.
    std::size_t CountIcons() const
    {
        std::size_t count = 0;
        for (const int group : ICON_GROUPS)
            count += m_Map->GetGroup(group).GetObjects().size();
        return count;
    }
    std::uint64_t NewestIcon() const
    {
        std::uint64_t newest = 0;
        for (const int group : ICON_GROUPS)
        {
            const auto& objects = m_Map->GetGroup(group).GetObjects();
            if (!objects.empty())
                newest = std::max(newest, objects.rbegin()->first);
        }
        return newest;
    }
    // The icons made after the one numbered newest.
    std::size_t CountIconsAfter(std::uint64_t newest) const
    {
        std::size_t count = 0;
        for (const int group : ICON_GROUPS)
        {
            const auto& objects = m_Map->GetGroup(group).GetObjects();
            count += static_cast<std::size_t>(std::distance(objects.upper_bound(newest), objects.end()));
        }
        return count;
    }
    // The map's frame as the game runs it: the update, then the shadow, the
    // map and the icons drawn.
    void MapFrame()
    {
        CMapCamera& camera = m_Map->GetCamera();
        m_Map->Update();
        m_Map->RenderShadow();
        m_Map->GetProvinceManager().Draw(camera, camera);
        m_Map->RenderMapIcons();
    }
    CGraphicalMap& GetMap() { return *m_Map; }
    std::size_t CountEntries() const
    {
        const auto& entries = m_Map->GetProvinceManager().GetProvinceEntries();
        const auto made = [](const CGraphicalProvince* entry) { return entry != nullptr; };
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), made));
    }

private:
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::unique_ptr<CGraphicalMap> m_Map;
};

void BM_MapEntriesFrame(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("map_entries_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    // The player is the first country, so that its own buildings are known.
    CCurrentGameState& game = CCurrentGameState::Get();
    const CCountryTag savedTag = game.GetLocalTag();
    const std::vector<CCountry*> countries = StartedCountries();
    if (!countries.empty())
        game.SetLocalTag(countries.front()->GetTag());
    const int loadErrors = world.m_ErrorLines;
    auto* screenErrors = new bench::CScreenErrors;
    SetLogger(screenErrors);
    CEntriesScreen screen(world);
    screen.GetMap().SetWeatherLayer(state.range(0) != 0);

    int frame = 0;
    std::size_t createdEarly = 0;
    std::size_t createdSettled = 0;
    std::size_t deletedSettled = 0;
    std::size_t mostCreatedSettled = 0;
    double settledSeconds = 0.0;
    for (auto _ : state)
    {
        const std::uint64_t newest = screen.NewestIcon();
        const std::size_t before = screen.CountIcons();
        const auto start = std::chrono::steady_clock::now();
        screen.Frame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        const std::size_t created = screen.CountIconsAfter(newest);
        if (frame < CGraphicalProvince::ICON_FRAMES)
            createdEarly += created;
        else
        {
            createdSettled += created;
            deletedSettled += before + created - screen.CountIcons();
            mostCreatedSettled = std::max(mostCreatedSettled, created);
            settledSeconds += took.count();
        }
        ++frame;
        state.ResumeTiming();
    }
    const int settledFrames = std::max(frame - CGraphicalProvince::ICON_FRAMES, 1);
    state.counters["entries"] = static_cast<double>(screen.CountEntries());
    state.counters["icons_alive"] = static_cast<double>(screen.CountIcons());
    state.counters["icons_made_first_15_frames"] = static_cast<double>(createdEarly);
    state.counters["icons_made_per_settled_frame"] = static_cast<double>(createdSettled) / settledFrames;
    state.counters["icons_made_most_in_a_settled_frame"] = static_cast<double>(mostCreatedSettled);
    state.counters["icons_deleted_per_settled_frame"] = static_cast<double>(deletedSettled) / settledFrames;
    state.counters["settled_frame_us"] = settledSeconds / settledFrames * 1e6;
    state.counters["load_error_lines"] = loadErrors;
    state.counters["screen_error_lines"] = screenErrors->m_Errors;
    game.SetLocalTag(savedTag);
}

// How far the game puts the camera south of a province it centres on.
constexpr float CENTRE_DEPTH_OFFSET = CMapCamera::LOOK_AHEAD_DEPTH - 10.0f;
// The idle frames before the timing: every entry in view has had its icon
// frame and the draw lists have settled.
constexpr int IDLE_WARM_UP_FRAMES = 2 * CGraphicalProvince::ICON_FRAMES;
constexpr int IDLE_FRAMES = 10 * CGraphicalProvince::ICON_FRAMES;

void BM_MapIdleFrame(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("map_entries_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCurrentGameState& game = CCurrentGameState::Get();
    const CCountryTag savedTag = game.GetLocalTag();
    // The player is the first country that holds its capital.
    const CProvince* capital = nullptr;
    for (CCountry* country : StartedCountries())
    {
        const int seatId = country->GetActingCapital();
        const CProvince* seat = seatId > 0 ? game.GetProvince(seatId) : nullptr;
        if (seat != nullptr && seat->GetTemplate() != nullptr && seat->GetController() == country->GetTag())
        {
            game.SetLocalTag(country->GetTag());
            capital = seat;
            break;
        }
    }
    if (capital == nullptr)
    {
        game.SetLocalTag(savedTag);
        state.SkipWithError("no country holds its capital");
        return;
    }
    auto* screenErrors = new bench::CScreenErrors;
    SetLogger(screenErrors);
    CEntriesScreen screen(world);
    CGraphicalMap& map = screen.GetMap();
    CProvinceManager& manager = map.GetProvinceManager();
    const bool everyEntry = state.range(0) != 0;
    manager.SetUpdatingEveryEntry(everyEntry);
    // The terrain mode a game starts in shows neither weather nor depots.
    map.SetWeatherLayer(false);
    map.SetSupplyDepotLayer(false);
    CMapCamera& camera = map.GetCamera();
    camera.SetHeight(CMapCamera::START_HEIGHT);
    camera.JumpTo(static_cast<float>(capital->GetTemplate()->GetCentreX()),
                  static_cast<float>(capital->GetTemplate()->GetCentreY()) - CENTRE_DEPTH_OFFSET);
    camera.m_Height = CMapCamera::START_HEIGHT;
    camera.ApplyHeight();
    for (int frame = 0; frame < IDLE_WARM_UP_FRAMES; ++frame)
        screen.MapFrame();
    const std::size_t iconsBefore = screen.CountIcons();
    std::size_t entriesUpdated = 0;
    for (auto _ : state)
    {
        screen.MapFrame();
        entriesUpdated += manager.GetEntriesUpdated();
    }
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["entries"] = static_cast<double>(screen.CountEntries());
    state.counters["entries_in_view"] = static_cast<double>(manager.GetEntriesInView().size());
    state.counters["entries_updated_per_frame"] = static_cast<double>(entriesUpdated) / frames;
    state.counters["visible_quads"] = static_cast<double>(manager.GetVisibleQuads().size());
    state.counters["icons_alive"] = static_cast<double>(screen.CountIcons());
    state.counters["icons_changed_while_timed"] =
        static_cast<double>(std::max(screen.CountIcons(), iconsBefore) - std::min(screen.CountIcons(), iconsBefore));
    state.counters["screen_error_lines"] = screenErrors->m_Errors;
    game.SetLocalTag(savedTag);
}
} // namespace

// Thirty frames: fifteen until every entry has had its icon frame, fifteen
// settled; without and with the weather layer.
BENCHMARK(BM_MapEntriesFrame)->ArgName("weather")->Arg(0)->Arg(1)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);
// The paused map frame: every entry updated (the baseline), then only those
// in or near the view.
BENCHMARK(BM_MapIdleFrame)
    ->ArgName("every_entry")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(IDLE_FRAMES)
    ->Unit(benchmark::kMicrosecond);
