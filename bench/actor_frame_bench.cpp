// Animated actors on the recording device (the game's graphics object, which
// reads EMFXActorType): 500 objects of four actor types
// (the generated soldier) placed, advanced by the animation kit (motions,
// node matrices and software skinning) and drawn from the live-actor list.
// Counted: draws and effect begins per frame, the vertices skinned per frame
// (the time per vertex is the figure), and the allocations of a frame after
// the first.

#include <benchmark/benchmark.h>

#include "counting_allocator.h"

#include "graphics/actor_kit.h"
#include "graphics/actor_object.h"
#include "graphics/animation_kit.h"
#include "graphics/camera.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/model_writer.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace actor_frame_bench
{
constexpr int OBJECTS = 500;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
const std::vector<std::string> MODEL_TYPES = {"Infantry", "Armor", "Cavalry", "Marine"};

class CActorScreen
{
public:
    CActorScreen() : m_Folder(std::filesystem::temp_directory_path() / ("actor_bench_" + std::to_string(getpid())))
    {
        for (const SGeneratedFile& file : BuildActorFiles({"Generic"}, MODEL_TYPES))
        {
            const std::filesystem::path path = m_Folder / "base" / file.m_Path;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.m_Bytes.data()),
                       static_cast<std::streamsize>(file.m_Bytes.size()));
        }
        std::filesystem::create_directories(m_Folder / "user");
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::MountBaseFolders((m_Folder / "base").string(), (m_Folder / "user").string());
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        m_Graphics->GetTypes().ReadFile(ACTORS_GFX_PATH);
        m_Graphics->GetTypes().LoadAllTypes();
        m_Graphics->SetCurrentCamera(m_Graphics->CreateCamera({0.0f, 60.0f, -40.0f}, {0.0f, 0.0f, 0.0f},
                                                              {0.0f, 1.0f, 0.0f}, 0.785398f, 4.0f / 3.0f, 1.0f, 1000.0f,
                                                              0, 1024 | (768 << 16)));
        const char* motions[] = {"idle", "move", "attack", "die"};
        for (int i = 0; i < OBJECTS; ++i)
        {
            C3dObjectType* type =
                m_Graphics->GetTypes().Find3dType("Generic" + MODEL_TYPES[static_cast<std::size_t>(i) % 4]);
            std::unique_ptr<CActorObject> object(static_cast<CActorObject*>(type->CreateObject()));
            object->SetLocalMatrix(MatrixTranslation(static_cast<float>(i % 25) * 2.0f - 25.0f, 0.0f,
                                                     static_cast<float>(i / 25) * 2.0f - 20.0f));
            object->SetWorldMatrix(object->GetLocalMatrix());
            object->SetAnimation(motions[(i / 4) % 4], 0);
            object->Show();
            m_Objects.push_back(std::move(object));
        }
    }

    ~CActorScreen()
    {
        m_Objects.clear();
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    // What the map's frame does with its shown actors: place, advance, mark, draw.
    void Frame()
    {
        Advance();
        Draw();
    }
    void Advance()
    {
        for (const auto& object : m_Objects)
            object->PrepareDraw();
        m_Graphics->GetAnimationKit().Advance(FRAME_SECONDS);
    }
    void Draw()
    {
        for (const auto& object : m_Objects)
            object->Render(*m_Graphics, *m_Device, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        DrawActorBatches(*m_Graphics);
    }

    long long CountSkinnedVertices() const
    {
        long long vertices = 0;
        for (const auto& object : m_Objects)
            for (std::size_t m = 0; m < object->GetInstance().GetActor().GetMeshes().size(); ++m)
                vertices += static_cast<long long>(object->GetInstance().GetVertices(m).size());
        return vertices;
    }

    CRecordingDevice& GetDevice() const { return *m_Device; }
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
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::vector<std::unique_ptr<CActorObject>> m_Objects;
};

void ActorFrame(benchmark::State& state)
{
    CActorScreen screen;
    screen.Frame();
    screen.GetDevice().ClearRecords();
    const long long beginsBefore = screen.CountEffectBegins();
    const long long allocationsBefore = bench::AllocationCount();
    screen.Advance();
    const long long advanceAllocations = bench::AllocationCount() - allocationsBefore;
    screen.Draw();
    const long long allocations = bench::AllocationCount() - allocationsBefore;
    const long long begins = screen.CountEffectBegins() - beginsBefore;
    long long draws = 0;
    const auto records = static_cast<long long>(screen.GetDevice().GetRecords().size());
    for (const std::string& record : screen.GetDevice().GetRecords())
        draws += record.rfind("DRAW", 0) == 0 ? 1 : 0;
    const long long vertices = screen.CountSkinnedVertices();
    for (auto _ : state)
    {
        screen.GetDevice().ClearRecords();
        screen.Frame();
    }
    // Items are the skinned vertices: the time per item is the time per vertex.
    state.SetItemsProcessed(state.iterations() * vertices);
    state.counters["draws/frame"] = static_cast<double>(draws);
    // The recording device keeps one text per call: part of the allocations.
    state.counters["records/frame"] = static_cast<double>(records);
    state.counters["begins/frame"] = static_cast<double>(begins);
    state.counters["allocations/frame"] = static_cast<double>(allocations);
    state.counters["advance allocations"] = static_cast<double>(advanceAllocations);
    state.counters["vertices/frame"] = static_cast<double>(vertices);
    state.counters["objects"] = OBJECTS;
}
BENCHMARK(ActorFrame)->Unit(benchmark::kMicrosecond);
} // namespace actor_frame_bench
