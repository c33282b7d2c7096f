// Animated actors (the game's graphics object, which reads EMFXActorType):
// 200 and 500 objects of four actor types (the generated soldier) placed,
// advanced by the animation kit (motions, node matrices and software
// skinning) and drawn from the live-actor list through the types' render
// chunks; the time per instance is printed.
// - On the recording device (its calls counted, not kept as text): draws,
//   device calls and effect begins per frame, the vertices skinned per frame
//   (the time per vertex is the figure), and the allocations of a frame
//   after the first.
// - In a real window under Mesa's software renderer (run it under Xvfb;
//   without a display it skips): the same frame against an empty one (cleared
//   and shown) in the same run; prints the ratio.

#include <benchmark/benchmark.h>

#include "mounted_files.h"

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
#include "platform/exception.h"
#include "platform/sdl_window.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/model_writer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace actor_frame_bench
{
constexpr int WINDOW_OBJECTS = 500;
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;
const std::vector<std::string> MODEL_TYPES = {"Infantry", "Armor", "Cavalry", "Marine"};

class CNoMessages : public CWindowMessageHandler
{
public:
    std::int64_t HandleWindowMessage(const SWindowMessage&) override { return 0; }
    std::int64_t OnGetMinMaxInfo(SMinMaxInfo*) override { return 0; }
};

class CActorScreen
{
public:
    // On the recording device, or in a window when inWindow (without a display
    // or an OpenGL device, IsReady answers false).
    CActorScreen(bool inWindow, int objects)
        : m_Folder(std::filesystem::temp_directory_path() / ("actor_bench_" + std::to_string(getpid())))
    {
        bench::MountGeneratedFiles(m_Folder, BuildActorFiles({"Generic"}, MODEL_TYPES));
        m_Settings.SetFullScreen(false);
        m_Settings.SetVerticalSync(false);
        if (inWindow ? !MakeWindowGraphics() : !MakeRecordingGraphics())
            return;
        m_Graphics->GetTypes().ReadFile(ACTORS_GFX_PATH);
        m_Graphics->GetTypes().LoadAllTypes();
        m_Graphics->SetCurrentCamera(m_Graphics->CreateCamera({0.0f, 60.0f, -40.0f}, {0.0f, 0.0f, 0.0f},
                                                              {0.0f, 1.0f, 0.0f}, 0.785398f, 4.0f / 3.0f, 1.0f, 1000.0f,
                                                              0, WIDTH | (HEIGHT << 16)));
        const char* motions[] = {"idle", "move", "attack", "die"};
        for (int i = 0; i < objects; ++i)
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
        m_Window.reset();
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

    bool IsReady() const { return m_Graphics != nullptr && m_Graphics->HasDevice() && !m_Objects.empty(); }

    // One frame shown in the window, with the actors or only cleared.
    void WindowFrame(bool withActors)
    {
        CDevice& device = *m_Graphics->GetDevice();
        const CCamera& camera = *m_Graphics->GetCurrentCamera();
        device.SetViewport(camera.GetViewport());
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
        if (withActors)
        {
            device.SetTransform(TS_VIEW, camera.Get3dCamera().GetViewMatrix());
            device.SetTransform(TS_PROJECTION, camera.Get3dCamera().GetProjectionMatrix());
            Frame();
        }
        device.EndScene();
        m_Graphics->Present();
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
    bool MakeRecordingGraphics()
    {
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        return true;
    }
    bool MakeWindowGraphics()
    {
        try
        {
            m_Window = std::make_unique<CSdlWindow>(SWindowCreation{"actor bench", WIDTH, HEIGHT, false}, m_Handler);
        }
        catch (const CWindowException&)
        {
            return false;
        }
        m_Graphics = std::make_unique<COrvGraphics>(m_Window->GetSdlWindow(), m_Settings);
        return m_Graphics->HasDevice();
    }

    CNoMessages m_Handler;
    std::unique_ptr<CSdlWindow> m_Window;
    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{WIDTH, HEIGHT};
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::vector<std::unique_ptr<CActorObject>> m_Objects;
};

void ActorFrame(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    CActorScreen screen(false, objects);
    screen.Frame();
    // A frame with its device calls kept as text, to count the draws.
    screen.GetDevice().ClearRecords();
    const long long beginsBefore = screen.CountEffectBegins();
    screen.Frame();
    const long long begins = screen.CountEffectBegins() - beginsBefore;
    long long draws = 0;
    for (const std::string& record : screen.GetDevice().GetRecords())
        draws += record.rfind("DRAW", 0) == 0 ? 1 : 0;
    // From here on the device only counts its calls: what allocates is ours.
    screen.GetDevice().ClearRecords();
    screen.GetDevice().SetKeepRecords(false);
    const long long callsBefore = screen.GetDevice().GetCallCount();
    const long long allocationsBefore = bench::AllocationCount();
    screen.Advance();
    const long long advanceAllocations = bench::AllocationCount() - allocationsBefore;
    screen.Draw();
    const long long allocations = bench::AllocationCount() - allocationsBefore;
    const long long calls = screen.GetDevice().GetCallCount() - callsBefore;
    const long long vertices = screen.CountSkinnedVertices();
    for (auto _ : state)
        screen.Frame();
    // Items are the skinned vertices: the time per item is the time per vertex.
    state.SetItemsProcessed(state.iterations() * vertices);
    state.counters["draws/frame"] = static_cast<double>(draws);
    state.counters["device calls/frame"] = static_cast<double>(calls);
    state.counters["begins/frame"] = static_cast<double>(begins);
    state.counters["allocations/frame"] = static_cast<double>(allocations);
    state.counters["advance allocations"] = static_cast<double>(advanceAllocations);
    state.counters["vertices/frame"] = static_cast<double>(vertices);
    state.counters["objects"] = objects;
    state.counters["s/instance"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ActorFrame)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

double SecondsPerWindowFrame(CActorScreen& screen, bool withActors, int frames)
{
    screen.WindowFrame(withActors);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        screen.WindowFrame(withActors);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void ActorFrameUnderLlvmpipe(benchmark::State& state)
{
    CActorScreen screen(true, WINDOW_OBJECTS);
    if (!screen.IsReady())
    {
        state.SkipWithError("no display or no OpenGL device");
        return;
    }
    double actors = 0.0;
    double empty = 0.0;
    for (auto _ : state)
    {
        empty = SecondsPerWindowFrame(screen, false, 20);
        actors = SecondsPerWindowFrame(screen, true, 20);
    }
    state.counters["actor_frame_ms"] = actors * 1000.0;
    state.counters["empty_frame_ms"] = empty * 1000.0;
    if (empty > 0.0)
        state.counters["actors_to_empty"] = actors / empty;
    std::printf("actor frame %.2f ms, empty frame %.2f ms, ratio %.2f\n", actors * 1000.0, empty * 1000.0,
                empty > 0.0 ? actors / empty : 0.0);
}
BENCHMARK(ActorFrameUnderLlvmpipe)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace actor_frame_bench
