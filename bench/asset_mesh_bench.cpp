// Asset meshes on the recording device: 500 objects of four qvxmesh types
// (the sample world's asset) queued into their types' batches and drawn, one
// batch per type. Counted: draws and effect begins per frame, and the
// allocations of the queuing alone (none once the batches have grown).

#include <benchmark/benchmark.h>

#include "mounted_files.h"

#include "counting_allocator.h"

#include "graphics/asset_mesh_object.h"
#include "graphics/camera.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_batches.h"
#include "graphics/object_type_tables.h"
#include "graphics/qvx_mesh_type.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/model_writer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace asset_mesh_bench
{
// The index modulo TYPES picks each object's type, so every type gets 125 objects.
constexpr int OBJECTS = 500;
constexpr int TYPES = 4;

class CAssetScreen
{
public:
    // The process id keeps two running benches out of each other's folder. Within one process
    // every screen uses the same path, so one must be destroyed before the next is built, as the
    // benchmarks' local variables ensure.
    CAssetScreen() : m_Folder(std::filesystem::temp_directory_path() / ("asset_bench_" + std::to_string(getpid())))
    {
        std::vector<SGeneratedFile> files = BuildModelFiles();
        std::string types = "objectTypes = {\n";
        for (int t = 0; t < TYPES; ++t)
            types += " qvxmesh = { name = \"bench_asset_" + std::to_string(t) + "\" file = \"" + SAMPLE_ASSET_TEXT +
                     "\" }\n";
        types += "}\n";
        files.push_back({"interface/bench_assets.gfx", std::vector<std::uint8_t>(types.begin(), types.end())});
        bench::MountGeneratedFiles(m_Folder, files);
        m_Settings.SetFullScreen(false);
        // The graphics object owns the device; m_Device only borrows it and is valid until
        // m_Graphics is reset.
        m_Graphics = std::make_unique<CGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        m_Graphics->GetTypes().ReadFile("interface/bench_assets.gfx");
        m_Graphics->GetTypes().LoadAllTypes();
        // The last argument packs the 1024 by 768 of m_Settings, width in the low 16 bits and
        // height above them.
        m_Graphics->SetCurrentCamera(m_Graphics->CreateCamera({0.0f, 60.0f, -40.0f}, {0.0f, 0.0f, 0.0f},
                                                              {0.0f, 1.0f, 0.0f}, 0.785398f, 4.0f / 3.0f, 1.0f, 1000.0f,
                                                              0, 1024 | (768 << 16)));
        for (int i = 0; i < OBJECTS; ++i)
        {
            C3dObjectType* type = m_Graphics->GetTypes().Find3dType("bench_asset_" + std::to_string(i % TYPES));
            std::unique_ptr<C3dVisibleObject> object(type->CreateObject());
            // A grid of 25 columns and 20 rows, 2 units apart: object 26 is in column 1, row 1, at
            // x -23 and z -18; the last, 499, is at x 23 and z 18.
            object->SetLocalMatrix(MatrixTranslation(static_cast<float>(i % 25) * 2.0f - 25.0f, 0.0f,
                                                     static_cast<float>(i / 25) * 2.0f - 20.0f));
            object->SetWorldMatrix(object->GetLocalMatrix());
            object->Show();
            // The cast is unchecked: it relies on every type declared above being a qvxmesh.
            m_Objects.emplace_back(static_cast<CAssetMeshObject*>(object.release()));
        }
    }

    // Objects go before the graphics whose types created them, and the folder goes last, after the
    // file system is shut down. The error code overload keeps a failed removal from throwing out
    // of the destructor.
    ~CAssetScreen()
    {
        m_Objects.clear();
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    void Queue()
    {
        for (const auto& object : m_Objects)
            object->QueueForBatch();
    }

    void Frame()
    {
        Queue();
        DrawAssetMeshBatches(*m_Graphics, 0);
    }

    CRecordingDevice& GetDevice() const { return *m_Device; }
    // The sum is a running total, so callers subtract an earlier reading to get one frame's
    // begins. Empty effect slots count as zero.
    long long CountEffectBegins() const
    {
        long long begins = 0;
        for (const CShaderEffect* effect : m_Graphics->GetEffectHandler().GetEffects())
            begins += effect != nullptr ? effect->GetBeginCount() : 0;
        return begins;
    }

private:
    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::vector<std::unique_ptr<CAssetMeshObject>> m_Objects;
};

void AssetMeshFrame(benchmark::State& state)
{
    CAssetScreen screen;
    // The first frame is a warm-up; its records are dropped and its begins subtracted, so the
    // counters describe the second frame alone.
    screen.Frame();
    screen.GetDevice().ClearRecords();
    const long long beginsBefore = screen.CountEffectBegins();
    screen.Frame();
    const long long begins = screen.CountEffectBegins() - beginsBefore;
    const auto& records = screen.GetDevice().GetRecords();
    long long draws = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The count must precede the timed loop, which clears these same records.
    for (const std::string& record : records)
        draws += record.rfind("DRAW", 0) == 0 ? 1 : 0;
    for (auto _ : state)
    {
        // Without this the record list would grow with every iteration. Its cost is part of the
        // measured time.
        screen.GetDevice().ClearRecords();
        screen.Frame();
    }
    state.counters["draws/frame"] = static_cast<double>(draws);
    state.counters["begins/frame"] = static_cast<double>(begins);
    state.counters["objects"] = OBJECTS;
}
BENCHMARK(AssetMeshFrame)->Unit(benchmark::kMicrosecond);

void AssetMeshQueueing(benchmark::State& state)
{
    CAssetScreen screen;
    // One full frame lets the batches grow before allocations are counted.
    screen.Frame();
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state)
    {
        const long long before = bench::AllocationCount();
        screen.Queue();
        allocations += bench::AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        // Nothing is drawn here, so the batches are emptied by hand, outside the timing; otherwise
        // each iteration would queue another 500 objects on top and force new growth.
        GetAssetMeshBatches(0).ClearAllObjects();
        state.ResumeTiming();
    }
    state.counters["allocations/frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0.0;
}
BENCHMARK(AssetMeshQueueing)->Unit(benchmark::kMicrosecond);
} // namespace asset_mesh_bench
