// The map markers' frame on the recording device: 2,000 billboards of two
// types queued and drawn in one batch, and 50 battle-plan arrows in four
// layers. Counted per frame: effect begins (one for the billboard queue and
// one for the arrows), draws (one per billboard, two per arrow), texture
// bindings that reached the device (only where the slot changes) and arrow
// geometry rebuilt (none: no path changes between frames).

#include <benchmark/benchmark.h>

#include "mounted_files.h"

#include "graphics/battle_arrow.h"
#include "graphics/billboard_object.h"
#include "graphics/billboard_type.h"
#include "graphics/camera.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/font_writer.h"
#include "worldgen/marker_type_writer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Sets up a fixed scene of billboards and battle arrows from generated files and draws it
// repeatedly on a device that records calls. CMarkerScreen mounts the files, loads the types, and
// creates and places the objects; DrawFrame then renders them into queues and draws the queues.
// The benchmark draws one frame before taking its baselines, so first-time geometry is not charged
// to the measured frames. The queues and the layer colours live outside the screen object, which
// is why its destructor resets them.
constexpr int BILLBOARDS = 2000;
constexpr int ARROWS = 50;
constexpr int LAYERS = 4;
constexpr const char* SECOND_BILLBOARD = "second_billboard";

class CMarkerScreen
{
public:
    // The process id in the folder name keeps two runs at the same time from writing to, or
    // deleting, each other's files.
    CMarkerScreen()
        : m_Folder(std::filesystem::temp_directory_path() / ("marker_bench_" + std::to_string(getpid())))
    {
        std::vector<SGeneratedFile> files = BuildMarkerFiles();
        for (SGeneratedFile& file : BuildFontFiles())
            files.push_back(std::move(file));
        // A second billboard type with a texture of its own is written as a small interface file;
        // drawing one type alone would give the queue no reason to change textures.
        const std::string second = std::string("objectTypes = {\n billboardType = { name = \"") + SECOND_BILLBOARD +
                                   "\" textureFile = \"gfx/markers/battle_arrow_head.tga\" }\n}\n";
        files.push_back({"interface/second_billboard.gfx", std::vector<std::uint8_t>(second.begin(), second.end())});
        bench::MountGeneratedFiles(m_Folder, files);
        m_Settings.SetFullScreen(false);
        // The raw pointer is kept for reading counters, while the returned unique_ptr hands the
        // device to the graphics object. The callback runs in the constructor body, after the
        // member initialisers, so the nullptr default of m_Device cannot overwrite it.
        m_Graphics = std::make_unique<CGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        CObjectTypeTables& types = m_Graphics->GetTypes();
        types.ReadFile(FONTS_GFX_PATH);
        types.ReadFile(MARKERS_GFX_PATH);
        types.ReadFile("interface/second_billboard.gfx");
        // The types are loaded only after the three files have been read, and the lookups by name
        // below come after that.
        types.LoadAllTypes();
        // The last argument packs 1024 into the low 16 bits and 768 into the high ones, 50332672
        // together, the same size as in m_Settings; the 4:3 ratio matches it too.
        m_Graphics->SetCurrentCamera(m_Graphics->CreateCamera({0.0f, 60.0f, -40.0f}, {0.0f, 0.0f, 0.0f},
                                                              {0.0f, 1.0f, 0.0f}, 0.785398f, 4.0f / 3.0f, 1.0f,
                                                              1000.0f, 0, 1024 | (768 << 16)));
        SetBattlePlanLayerColors({CColor(1.0f, 0.0f, 0.0f), CColor(0.0f, 1.0f, 0.0f), CColor(0.0f, 0.0f, 1.0f)});
        C3dObjectType* first = types.Find3dType(MARKER_BILLBOARD_TYPE);
        C3dObjectType* other = types.Find3dType(SECOND_BILLBOARD);
        for (int i = 0; i < BILLBOARDS; ++i)
        {
            // Half of each type, in runs of 50, so the texture changes now and then.
            std::unique_ptr<C3dVisibleObject> object(((i / 50) % 2 == 0 ? first : other)->CreateObject());
            // Each run of 50 forms one row, x from -25 to 24 and z from -20 to 19. Billboard 123
            // is in run 2, so it is of the first type, stands at x -2 and z -18 and shows frame 3.
            object->SetWorldMatrix(MatrixTranslation(static_cast<float>(i % 50) - 25.0f, 0.5f,
                                                     static_cast<float>(i / 50) - 20.0f));
            object->SetFrameOverride(static_cast<std::int16_t>(i % 4));
            object->Show();
            m_Billboards.push_back(std::move(object));
        }
        C3dObjectType* arrowType = types.Find3dType(MARKER_BATTLE_ARROW_TYPE);
        for (int i = 0; i < ARROWS; ++i)
        {
            std::unique_ptr<C3dVisibleObject> object(arrowType->CreateObject());
            // The cast is unchecked, so the type found under this name has to create
            // CBattleArrowObject instances.
            auto* arrow = static_cast<CBattleArrowObject*>(object.get());
            arrow->SetLayer(i % LAYERS);
            arrow->Show();
            // The arrows start on a grid of ten columns and five rows. Arrow 27 goes to layer 3
            // and starts at x 8, z -3.
            const float x = static_cast<float>(i % 10) * 4.0f - 20.0f;
            const float z = static_cast<float>(i / 10) * 6.0f - 15.0f;
            // Each path has 21 points and runs 10 units along x, while z climbs to 2.4 above the
            // start and drops back every seventh step, so smoothing has corners to work on.
            // SmoothPath comes after the last point because it works on the whole path.
            for (int step = 0; step <= 20; ++step)
                arrow->AddPathPoint({x + static_cast<float>(step) * 0.5f, z + static_cast<float>(step % 7) * 0.4f});
            arrow->SmoothPath();
            m_Arrows.push_back(std::move(object));
        }
    }
    ~CMarkerScreen()
    {
        // The arrow queues are emptied before the arrows are destroyed, so no queue outlives the
        // objects rendered into it.
        ClearArrowQueues();
        SetBattlePlanLayerColors({});
        m_Billboards.clear();
        m_Arrows.clear();
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        // The overload with an error code does not throw when a file cannot be removed, which
        // matters in a destructor.
        std::filesystem::remove_all(m_Folder, error);
    }

    // Billboards have to be rendered before their queue is drawn. The arrow queues are cleared
    // before the arrows are rendered again, so a frame does not add to the arrows of the one
    // before.
    void DrawFrame()
    {
        CDevice& device = *m_Device;
        for (const auto& object : m_Billboards)
            object->Render(*m_Graphics, device, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        DrawQueuedBillboards(GetBillboardQueue(), *m_Graphics);
        ClearArrowQueues();
        for (const auto& object : m_Arrows)
            object->Render(*m_Graphics, device, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        DrawBattleArrows(*m_Graphics, device, {0.0f, 0.0f});
    }

    // The sum runs over the effects' whole life, so a caller takes it before and after and
    // subtracts. Empty slots in the effect list are skipped.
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
    // Not owned: it points into m_Graphics and is valid only as long as that lives.
    CRecordingDevice* m_Device = nullptr;
    std::vector<std::unique_ptr<C3dVisibleObject>> m_Billboards;
    std::vector<std::unique_ptr<C3dVisibleObject>> m_Arrows;
};

void BM_MarkerFrame(benchmark::State& state)
{
    CMarkerScreen screen;
    CRecordingDevice& device = *screen.m_Device;
    screen.DrawFrame();
    const int buildsBefore = CBattleArrowObject::GetGeometryBuildCount();
    const int beginsBefore = screen.CountEffectBegins();
    std::int64_t draws = 0;
    std::int64_t bindings = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        device.ResetCounters();
        device.BeginScene();
        screen.DrawFrame();
        device.EndScene();
        // The counters were reset at the start of this frame, so this adds one frame's draws:
        // 2,000 for the billboards and 100 for the arrows.
        draws += device.GetDrawCalls();
        ++frames;
        // Searching and clearing the records is bookkeeping of the benchmark, so the clock stands
        // still for it. Clearing also keeps the list from growing with the number of frames.
        state.PauseTiming();
        bindings += static_cast<std::int64_t>(device.GetRecordsStartingWith("TEXTURE").size());
        device.ClearRecords();
        state.ResumeTiming();
    }
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["effect_begins_per_frame"] =
        static_cast<double>(screen.CountEffectBegins() - beginsBefore) * perFrame;
    state.counters["draws_per_frame"] = static_cast<double>(draws) * perFrame;
    state.counters["texture_bindings_per_frame"] = static_cast<double>(bindings) * perFrame;
    state.counters["arrow_rebuilds_per_frame"] =
        static_cast<double>(CBattleArrowObject::GetGeometryBuildCount() - buildsBefore) * perFrame;
    state.SetItemsProcessed(state.iterations() * (BILLBOARDS + ARROWS));
}
} // namespace

BENCHMARK(BM_MarkerFrame)->Unit(benchmark::kMicrosecond);
