// The unit counters of the large world's frame on a device that draws
// nothing: 3,000 counters of two types (in runs of 100) queued and drawn in
// one batch. Counted per frame: effect begins (aim: one per run of a type),
// draws (aim: one per plate), state calls that reached the back-end, and
// allocations (aim: none once the first frame has sized the queue).

#include <benchmark/benchmark.h>

#include "mounted_files.h"

#include "counting_allocator.h"
#include "graphics/camera.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/counter_type.h"
#include "mapobjects/orv_graphics.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/counter_writer.h"
#include "worldgen/font_writer.h"

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
// Builds a scene of generated counter and font files on a device whose back-end hooks are empty,
// then times whole frames of it. The screen class owns the files' folder, the graphics object and
// the counters, and its constructor does all the set-up, so the timed loop holds nothing but frame
// drawing. Each frame renders every counter and then draws the shared counter queue. The benchmark
// draws one frame first, takes its starting counts and reports the differences divided by the
// number of timed frames.
constexpr int COUNTERS = 3000;
// 3000 counters in runs of 100 make 30 runs, 15 of each type, so the aim of one begin per run
// comes to 30 begins a frame.
constexpr int RUN = 100;

// The recording device's state checks and resources, without its records:
// the back-end calls cost nothing and allocate nothing.
class CSilentDevice : public CRecordingDevice
{
public:
    using CRecordingDevice::CRecordingDevice;

protected:
    void ApplyRenderState(ERenderState, std::uint32_t) override {}
    void ApplyTextureStageState(int, ETextureStageState, std::uint32_t) override {}
    void ApplySamplerState(int, ESamplerState, std::uint32_t) override {}
    void ApplyTexture(int, CBaseTexture*) override {}
    void ApplyTransform(ETransform, const SMatrix&) override {}
    void ApplyMaterial(const SMaterial&) override {}
    void ApplyLight(int, const SLight&) override {}
    void ApplyLightEnable(int, bool) override {}
    void ApplyViewport(const SViewport&) override {}
    void ApplyScissorRect(const SRect&) override {}
    void ApplyVertexLayout(std::uint32_t, CVertexDeclaration*) override {}
    void ApplyStreamSource(int, const SStreamSource&) override {}
    void ApplyIndices(CIndexBuffer*) override {}
    void ApplyProgram(CShaderProgram*) override {}
    void ApplyClear(std::uint32_t, std::uint32_t, float, std::uint32_t) override {}
    void ApplyDraw(const SDrawCall&) override {}
};

class CCounterScreen
{
public:
    // The process id in the folder's name keeps two benchmarks running at once from sharing, and
    // deleting, each other's files.
    CCounterScreen()
        : m_Folder(std::filesystem::temp_directory_path() / ("counter_bench_" + std::to_string(getpid())))
    {
        std::vector<SGeneratedFile> files = BuildCounterFiles();
        for (SGeneratedFile& file : BuildFontFiles())
            files.push_back(std::move(file));
        // The files must be mounted before the type tables read them by path below.
        bench::MountGeneratedFiles(m_Folder, files);
        m_Settings.SetFullScreen(false);
        // The graphics object gets the device as a unique_ptr and owns it; m_Device keeps a plain
        // pointer for reading the counts, valid only while m_Graphics lives.
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CSilentDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        CObjectTypeTables& types = m_Graphics->GetTypes();
        types.ReadFile(FONTS_GFX_PATH);
        types.ReadFile(COUNTERS_GFX_PATH);
        types.LoadAllTypes();
        // The last argument packs 1024 into the low 16 bits and 768 above them, the same size as
        // m_Settings; 4/3 is that size's ratio.
        m_Graphics->SetCurrentCamera(m_Graphics->CreateCamera({0.0f, 60.0f, -40.0f}, {0.0f, 0.0f, 0.0f},
                                                              {0.0f, 1.0f, 0.0f}, 0.785398f, 4.0f / 3.0f, 1.0f,
                                                              1000.0f, 0, 1024 | (768 << 16)));
        // A missing type, or one of another class, leaves null here; the loop below then makes no
        // counters and IsReady returns false.
        m_Types[0] = dynamic_cast<CCounterType*>(types.Find3dType(UNIT_COUNTER_TYPE));
        m_Types[1] = dynamic_cast<CCounterType*>(types.Find3dType(CLOSE_COUNTER_TYPE));
        for (int i = 0; i < COUNTERS && m_Types[0] && m_Types[1]; ++i)
        {
            // Integer division picks the run: i = 99 gives type 0, i = 100 gives type 1 and i =
            // 250 gives type 0 again.
            auto* counter = dynamic_cast<CCounterObject*>(m_Types[(i / RUN) % 2]->CreateObject());
            counter->SetLevel(1 + i % 4);
            counter->SetFirstText("12 - 3");
            counter->SetSecondText("Unit");
            // A grid of 60 columns and 50 rows: i = 125 stands at x = 5, z = 2.
            counter->SetLocalMatrix(MatrixTranslation(static_cast<float>(i % 60), 0.0f, static_cast<float>(i / 60)));
            m_Counters.emplace_back(counter);
        }
    }

    // Counters go before the graphics object that holds their types, and both before the folder is
    // removed. The error_code form keeps a failed removal from throwing out of the destructor.
    ~CCounterScreen()
    {
        m_Counters.clear();
        m_Graphics.reset();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    void DrawFrame()
    {
        CDevice& device = *m_Device;
        for (const auto& counter : m_Counters)
            counter->Render(*m_Graphics, device, counter->GetLocalMatrix(), 0.0f, 0, nullptr);
        DrawCounterQueue(*m_Graphics);
    }

    bool IsReady() const { return m_Types[0] && m_Types[1] && m_Types[0]->GetCounterEffect(); }
    CDevice& GetDevice() const { return *m_Device; }
    // A running total over both types, so callers subtract an earlier reading. Needs IsReady to be
    // true, since the types are dereferenced unchecked.
    int GetBegins() const
    {
        int begins = 0;
        for (CCounterType* type : m_Types)
            begins += type->GetCounterEffect()->GetBeginCount();
        return begins;
    }

private:
    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{1024, 768};
    CSilentDevice* m_Device = nullptr;
    std::unique_ptr<COrvGraphics> m_Graphics;
    CCounterType* m_Types[2] = {};
    std::vector<std::unique_ptr<CCounterObject>> m_Counters;
};

void BM_CounterFrame(benchmark::State& state)
{
    CCounterScreen screen;
    if (!screen.IsReady())
    {
        state.SkipWithError("the counter types did not load");
        return;
    }
    // This frame stays out of the results, as the starting counts are taken after it.
    screen.DrawFrame();
    CDevice& device = screen.GetDevice();
    // The device's counts restart from zero, while begins and allocations keep running and need
    // the baselines below.
    device.ResetCounters();
    const int begins = screen.GetBegins();
    const long long allocations = bench::AllocationCount();
    for (auto _ : state)
        screen.DrawFrame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["counters"] = COUNTERS;
    state.counters["begins_per_frame"] = (screen.GetBegins() - begins) / frames;
    state.counters["draws_per_frame"] = device.GetDrawCalls() / frames;
    state.counters["state_calls_per_frame"] = device.GetBackEndStateCalls() / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(bench::AllocationCount() - allocations) / frames;
}
BENCHMARK(BM_CounterFrame)->Unit(benchmark::kMillisecond);
} // namespace
