// The emitters' frame on a device that draws nothing: 1,000 gun-smoke
// emitters of 64 particles in the timed-burst mode, each moved, bounded and
// drawn once a frame on a clock that runs 16 ms a frame. Counted per frame:
// the step's time (the benchmark's own), draws, and allocations (aim: only
// the marked set's nodes, which the bursts empty and fill again).

#include <benchmark/benchmark.h>

#include "mounted_files.h"

#include "counting_allocator.h"
#include "graphics/device/recording_device.h"
#include "graphics/flare_object.h"
#include "graphics/flare_type.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "support/stepped_clock.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int EMITTERS = 1000;
constexpr int PARTICLES = 64;
constexpr const char* GFX_PATH = "interface/flare_bench.gfx";
// The name in this script must match the one the constructor looks up, or no emitter is made.
constexpr const char* GFX = "objectTypes = {\n\tgunSmoke = {\n\t\tname = \"bench_smoke\"\n\t\tmode = 5\n"
                            "\t\tinterval = 2.0\n\t\ttextureFile = { \"gfx/smoke.tga\" }\n\t}\n}\n";

class CFlareScreen
{
public:
    // The process id in the folder name keeps two runs at the same time from sharing files.
    CFlareScreen() : m_Folder(std::filesystem::temp_directory_path() / ("flare_bench_" + std::to_string(getpid())))
    {
        const std::string gfx = GFX;
        bench::MountGeneratedFiles(m_Folder, {{GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())}});
        m_Settings.SetFullScreen(false);
        // The returned unique_ptr owns the device; m_Device is only a borrowed view, null until
        // this factory is called. The captured this ties the factory to the screen's address.
        m_Graphics = std::make_unique<CGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        auto clock = std::make_unique<CSteppedClock>();
        // The pointer is taken before the move, which leaves the local unique_ptr empty.
        m_Clock = clock.get();
        m_Graphics->SetClock(std::move(clock));
        m_Graphics->GetTypes().ReadFile(GFX_PATH);
        m_Graphics->GetTypes().LoadAllTypes();
        // A missing type, or one of another class, gives null here; the loop then makes no flares
        // and IsReady answers false.
        auto* type = dynamic_cast<CFlareType*>(m_Graphics->GetTypes().Find3dType("bench_smoke"));
        for (int i = 0; i < EMITTERS && type != nullptr; ++i)
        {
            auto* flare = static_cast<CFlareObject*>(type->CreateObject());
            flare->Configure(CFlareObject::TIMED_BURST, PARTICLES);
            m_Flares.emplace_back(flare);
        }
    }
    // The flares go first, then the graphics object whose type created them, and the folder last.
    // Leaving the members to their own destructors would delete the folder while both still lived.
    ~CFlareScreen()
    {
        m_Flares.clear();
        m_Graphics.reset();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    void DrawFrame()
    {
        // The clock moves once, before the loop, so every emitter in a frame is given the same
        // time. 125 frames advance it by 2 seconds.
        m_Clock->m_Seconds += 0.016;
        for (const auto& flare : m_Flares)
            flare->Render(*m_Graphics, *m_Device, SMatrix(), 0.0f, 0, nullptr);
    }
    bool IsReady() const { return static_cast<int>(m_Flares.size()) == EMITTERS; }
    CDevice& GetDevice() const { return *m_Device; }

private:
    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{1024, 768};
    // Neither this pointer nor m_Clock owns its object, so neither may be used once m_Graphics is
    // reset.
    CRecordingDevice* m_Device = nullptr;
    CSteppedClock* m_Clock = nullptr;
    std::unique_ptr<CGraphics> m_Graphics;
    std::vector<std::unique_ptr<CFlareObject>> m_Flares;
};

void BM_FlareFrame(benchmark::State& state)
{
    CFlareScreen screen;
    if (!screen.IsReady())
    {
        state.SkipWithError("the flare type did not load");
        return;
    }
    // One frame is drawn before counting starts, so that what only the first frame draws or
    // allocates stays out of the figures. The draw counters and the allocation baseline must both
    // be taken after it.
    screen.DrawFrame();
    screen.GetDevice().ResetCounters();
    const long long allocations = bench::AllocationCount();
    for (auto _ : state)
        screen.DrawFrame();
    // As a double, this keeps the fractions in the averages below: 1,500 draws over 1,000 frames
    // give 1.5.
    const double frames = static_cast<double>(state.iterations());
    state.counters["emitters"] = EMITTERS;
    state.counters["particles"] = PARTICLES;
    state.counters["draws_per_frame"] = screen.GetDevice().GetDrawCalls() / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(bench::AllocationCount() - allocations) / frames;
}
BENCHMARK(BM_FlareFrame)->Unit(benchmark::kMillisecond);
} // namespace
