// The screen layer's frame: 2,000 sprites of 20 types drawn by the two 2-D
// passes on the recording device (draws, effect set-ups and state changes per
// frame: the pass begins an effect once per run of one type and technique),
// and the listener search of the mouse pass over 2,000 visible objects, on
// one thread and on all (their ratio in one run).

#include <benchmark/benchmark.h>

#include "bench_files.h"
#include "bench_graphics.h"

#include "graphics/2d_object.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/mouse_listener.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/graphics_writer.h"

#include <tbb/global_control.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int SPRITE_TYPES = 20;
constexpr int SPRITES = 2000;

using bench::SolidTgaText;
using bench::WriteFile;

// The hit handler is empty because these benchmarks only collect listener pointers and dispatch no
// clicks.
class CCountingListener : public CMouseListener
{
public:
    void OnMouseHit(int) override {}
};

// A graphics object on the recording device with the sprite types read.
class CSpriteScreen
{
public:
    // The effect, the textures and the sprite definitions are written to disk before the graphics
    // object is made from that folder. The process id in the folder name keeps two benchmark
    // processes running at once from sharing files.
    CSpriteScreen() : m_Folder(std::filesystem::temp_directory_path() / ("sprite_bench_" + std::to_string(getpid())))
    {
        WriteFile(m_Folder / "base" / BUTTON_EFFECT_PATH, BuildButtonStateEffect());
        std::string gfx = "spriteTypes = {\n";
        for (int i = 0; i < SPRITE_TYPES; ++i)
        {
            const std::string name = "sprite" + std::to_string(i);
            WriteFile(m_Folder / "base" / "gfx" / (name + ".tga"), SolidTgaText(64, 16));
            gfx += "spriteType = { name = \"" + name + "\" textureFile = \"gfx/" + name + ".tga\" noOfFrames = 4 }\n";
        }
        WriteFile(m_Folder / "base" / "interface" / "bench.gfx", gfx + "}\n");
        // Also fills in m_Device, which is null until this call and which the benchmarks
        // dereference.
        m_Graphics = bench::MakeRecordingGraphics(m_Folder, m_Settings, m_Device);
        // Type by type, each sprite in one of the four states in turn.
        for (int i = 0; i < SPRITES; ++i)
        {
            // Integer division gives runs of 100 sprites: 0 to 99 are type 0, 100 to 199 are type
            // 1, and 1999 is type 19. Interleaving the types would break up the runs that the
            // effect count depends on.
            const int type = i * SPRITE_TYPES / SPRITES;
            C2dObject* sprite = m_Graphics->Create2dObject("sprite" + std::to_string(type), nullptr, "");
            sprite->Show();
            // Positions stay within x 0 to 999 and y 0 to 739, inside the 1024 by 768 screen.
            sprite->SetPosition({(i * 13) % 1000, (i * 7) % 740});
            // Frames count from 1 and change every ten sprites: sprite 37 gives 37 / 10 = 3 and so
            // frame 4, and sprite 40 is back at frame 1.
            sprite->SetFrame(static_cast<std::uint16_t>(1 + (i / 10) % 4));
            // The graphics object is handed a raw pointer, so each listener is allocated on its
            // own and keeps its address when the vector grows.
            m_Listeners.push_back(std::make_unique<CCountingListener>());
            m_Graphics->AddMouseListener(m_Listeners.back().get(), sprite);
        }
    }
    // The graphics object goes first, while the listeners it was given still exist; left to member
    // order, m_Listeners would be destroyed before it. The folder is removed last, and the error
    // code keeps a failed removal from throwing out of the destructor.
    ~CSpriteScreen()
    {
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // Adds up the begin counts of all effects, skipping empty entries. The result is a running
    // total, so a caller needs the difference of two readings.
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
    std::vector<std::unique_ptr<CCountingListener>> m_Listeners;
};

void BM_SpriteFrame(benchmark::State& state)
{
    CSpriteScreen screen;
    CGraphics& graphics = *screen.m_Graphics;
    CRecordingDevice& device = *screen.m_Device;
    std::int64_t draws = 0;
    std::int64_t stateCalls = 0;
    std::int64_t frames = 0;
    const int beginsBefore = screen.CountEffectBegins();
    for (auto _ : state)
    {
        // Device counters restart each frame and are added to the 64-bit totals below, whereas
        // effect begins are taken as one difference over the whole run.
        device.ResetCounters();
        device.BeginScene();
        graphics.RenderGui();
        graphics.RenderOverlay();
        device.EndScene();
        draws += device.GetDrawCalls();
        stateCalls += device.GetBackEndStateCalls();
        ++frames;
        // Dropping the frame's records is housekeeping, so it is kept out of the frame time.
        state.PauseTiming();
        device.ClearRecords();
        state.ResumeTiming();
    }
    // A factor for turning totals into averages: 60 draws over 3 frames give 20. It is 0 when no
    // frame ran, which avoids a division by zero.
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
    state.counters["draws_per_frame"] = static_cast<double>(draws) * perFrame;
    state.counters["effect_begins_per_frame"] =
        static_cast<double>(screen.CountEffectBegins() - beginsBefore) * perFrame;
    state.counters["state_changes_per_frame"] = static_cast<double>(stateCalls) * perFrame;
    state.SetItemsProcessed(state.iterations() * SPRITES);
}

// Seconds for the given calls of the listener search.
double TimeListenerSearch(const CGraphics& graphics, int calls, std::size_t& found)
{
    std::vector<CMouseListener*> out;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
    {
        // Clearing keeps the capacity, so later searches reuse the memory that earlier ones
        // allocated.
        out.clear();
        graphics.CollectListeners(out);
    }
    // The count from the last search only, as the vector is emptied before each one.
    found = out.size();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CollectListeners(benchmark::State& state)
{
    CSpriteScreen screen;
    CGraphics& graphics = *screen.m_Graphics;
    screen.m_Device->BeginScene();
    graphics.RenderGui();
    screen.m_Device->EndScene();
    constexpr int CALLS = 20;
    double serial = 0.0;
    double parallel = 0.0;
    std::size_t found = 0;
    for (auto _ : state)
    {
        {
            // The limit lasts as long as this object, so the inner braces end it before the
            // parallel searches start.
            tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
            serial += TimeListenerSearch(graphics, CALLS, found);
        }
        parallel += TimeListenerSearch(graphics, CALLS, found);
        benchmark::DoNotOptimize(found);
    }
    // Searches per mode: 5 iterations of 20 calls make 100, so a serial total of 0.05 s is shown
    // as 500 microseconds per search.
    const double calls = static_cast<double>(state.iterations()) * CALLS;
    state.counters["serial_us_per_search"] = serial / calls * 1e6;
    state.counters["parallel_us_per_search"] = parallel / calls * 1e6;
    state.counters["serial_over_parallel"] = parallel > 0.0 ? serial / parallel : 0.0;
    state.counters["listeners_found"] = static_cast<double>(found);
}
} // namespace

BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMicrosecond);
// One iteration holds 20 serial and 20 parallel searches, so the reported time mixes both modes;
// the counters tell them apart.
BENCHMARK(BM_CollectListeners)->Unit(benchmark::kMillisecond)->Iterations(5);
