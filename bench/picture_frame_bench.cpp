// The picture types' frame: 200 cornered-tile panels of mixed sizes in the
// four button states and 50 resizeable boxes of mixed sizes, drawn by the
// 2-D pass on the recording device. Counted per frame: draws (one per panel
// and box), pieces rebuilt (none once every size and state has been seen),
// effect set-ups and state changes.

#include <benchmark/benchmark.h>

#include "mounted_files.h"

#include "graphics/2d_object.h"
#include "graphics/cornered_tile_sprite_type.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "graphics/resizeable_sprite_type.h"
#include "gui/animated_2d_object.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/picture_type_writer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Half of these are buttons, since odd indices take the button type, and the sum with BOXES, 250,
// is the item count credited to each iteration.
constexpr int PANELS = 200;
constexpr int BOXES = 50;

// Owns the whole scene for one run of the benchmark function: the files on disk, the graphics over
// them and the objects placed on it. The library may call that function several times while it
// settles the iteration count, so the destructor has to undo everything the constructor set up.
class CPictureScreen
{
public:
    // The process id in the folder name keeps two runs at the same time from sharing files.
    CPictureScreen()
        : m_Folder(std::filesystem::temp_directory_path() / ("picture_bench_" + std::to_string(getpid())))
    {
        std::vector<SGeneratedFile> files = BuildPictureTypeFiles();
        const std::string effect = BuildButtonStateEffect();
        files.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
        // Mounted before the types are read, because ReadFile below looks for its path among these
        // files.
        bench::MountGeneratedFiles(m_Folder, files);
        m_Settings.SetFullScreen(false);
        // The graphics own the device; m_Device only keeps a plain pointer for reading the
        // counters. The lambda captures this, so the screen must stay where it was built.
        m_Graphics = std::make_unique<CGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        m_Graphics->GetTypes().ReadFile(PICTURES_GFX_PATH);
        m_Graphics->GetTypes().LoadAllTypes();
        // Panels of eight sizes, buttons in their four states; the boxes in five sizes.
        for (int i = 0; i < PANELS; ++i)
        {
            const bool button = i % 2 == 1;
            auto* panel = static_cast<CCorneredTileSpriteObject*>(
                m_Graphics->Create2dObject(button ? CORNERED_BUTTON_SPRITE : CORNERED_PANEL_SPRITE, nullptr, ""));
            // Width repeats every 8 and height every 5, so the pair repeats every 40 panels. Panel
            // 3 is 64 + 3 * 24 = 136 wide and 48 + 3 * 16 = 96 high.
            panel->SetSize(static_cast<std::uint16_t>(64 + (i % 8) * 24), static_cast<std::uint16_t>(48 + (i % 5) * 16));
            // Button frames run from 1 to 4 and plain panels keep 0. Halving i first lets the odd
            // indices reach all four: 1, 3, 5 and 7 give frames 1, 2, 3 and 4.
            panel->SetFrame(button ? static_cast<std::uint16_t>(1 + (i / 2) % 4) : 0);
            panel->Show();
            panel->SetPosition({(i * 37) % 900, (i * 23) % 700});
        }
        for (int i = 0; i < BOXES; ++i)
        {
            auto* box = static_cast<CAnimated2dObject*>(m_Graphics->Create2dObject(RESIZEABLE_BOX_SPRITE, nullptr, ""));
            // Both sides follow i % 5, from 40 by 20 up to 160 by 60. With four frames that makes
            // 20 combinations, all met within the 50 boxes.
            box->SetBoxSize(static_cast<std::uint16_t>(40 + (i % 5) * 30), static_cast<std::uint16_t>(20 + (i % 5) * 10));
            box->SetFrame(static_cast<std::uint16_t>(1 + i % 4));
            box->Show();
            box->SetPosition({(i * 53) % 900, (i * 31) % 700});
        }
    }
    ~CPictureScreen()
    {
        // Reset by hand, as the member would otherwise outlive the file system shut down on the
        // next line.
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        // The error code overload reports a failed removal without throwing out of the destructor.
        std::filesystem::remove_all(m_Folder, error);
    }

    // A running total over the three shared types, not over the objects, so callers compare two
    // readings.
    int CountBuilds() const
    {
        const auto* panel = dynamic_cast<const CCorneredTileSpriteType*>(
            m_Graphics->GetTypes().FindSpriteType(CORNERED_PANEL_SPRITE));
        const auto* button = dynamic_cast<const CCorneredTileSpriteType*>(
            m_Graphics->GetTypes().FindSpriteType(CORNERED_BUTTON_SPRITE));
        const auto* box = dynamic_cast<const CResizeableSpriteType*>(
            m_Graphics->GetTypes().FindSpriteType(RESIZEABLE_BOX_SPRITE));
        return panel->GetBuildCount() + button->GetBuildCount() + box->GetBuildCount();
    }

    int CountEffectBegins() const
    {
        int begins = 0;
        for (CShaderEffect* effect : m_Graphics->GetEffectHandler().GetEffects())
            if (effect)
                begins += effect->GetBeginCount();
        return begins;
    }

    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
};

void BM_PictureFrame(benchmark::State& state)
{
    CPictureScreen screen;
    CGraphics& graphics = *screen.m_Graphics;
    CRecordingDevice& device = *screen.m_Device;
    // One frame first: it builds the pieces of every size and state once.
    device.BeginScene();
    graphics.RenderGui();
    device.EndScene();
    // Read after the warm-up frame, so its builds and effect begins stay out of the per-frame
    // figures.
    const int buildsBefore = screen.CountBuilds();
    const int beginsBefore = screen.CountEffectBegins();
    std::int64_t draws = 0;
    std::int64_t stateCalls = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        // Clearing here makes the counts read after EndScene those of this frame alone, ready to
        // be summed.
        device.ResetCounters();
        device.BeginScene();
        graphics.RenderGui();
        device.EndScene();
        draws += device.GetDrawCalls();
        stateCalls += device.GetBackEndStateCalls();
        ++frames;
        state.PauseTiming();
        // Drops the recorded calls so they don't pile up over the iterations, with the clock
        // stopped to keep that cost out of the frame time.
        device.ClearRecords();
        state.ResumeTiming();
    }
    // Zero when no frame ran, which avoids a division by zero. With 4 frames and 1000 draws the
    // factor 0.25 gives 250 draws per frame.
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["draws_per_frame"] = static_cast<double>(draws) * perFrame;
    state.counters["rebuilds_per_frame"] = static_cast<double>(screen.CountBuilds() - buildsBefore) * perFrame;
    state.counters["effect_begins_per_frame"] =
        static_cast<double>(screen.CountEffectBegins() - beginsBefore) * perFrame;
    state.counters["state_changes_per_frame"] = static_cast<double>(stateCalls) * perFrame;
    state.SetItemsProcessed(state.iterations() * (PANELS + BOXES));
}
} // namespace

BENCHMARK(BM_PictureFrame)->Unit(benchmark::kMicrosecond);
