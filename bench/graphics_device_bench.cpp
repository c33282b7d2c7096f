// The graphics device on the recording back-end: 10,000 quads drawn with
// repeated states, counting the calls that pass the state cache (the aim: no
// more state calls than there are distinct states), and the load of 500
// flag-sized TGA files through the texture handler (time per texture).

#include <benchmark/benchmark.h>

#include "graphics/device/recording_device.h"
#include "graphics/texture_handler.h"
#include "vfs/virtual_file_system.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
struct SBenchQuadVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    std::uint32_t m_Colour;
    float m_U, m_V;
};

void BM_TenThousandQuadsWithRepeatedStates(benchmark::State& state)
{
    CRecordingDevice device;
    CBaseTexture* textures[4] = {};
    for (CBaseTexture*& texture : textures)
        device.CreateTexture(64, 64, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, texture);
    const SBenchQuadVertex quad[4] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                      {8, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                      {0, 8, 0, 1, 0xFFFFFFFF, 0, 1},
                                      {8, 8, 0, 1, 0xFFFFFFFF, 1, 1}};
    int stateCalls = 0;
    for (auto _ : state)
    {
        device.ResetCounters();
        device.ClearRecords();
        for (int i = 0; i < 10000; ++i)
        {
            // Every quad sets the same blending and layout; the texture
            // changes every 2,500 quads.
            device.SetRenderState(RS_ALPHABLENDENABLE, 1);
            device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
            device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
            device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
            device.SetTexture(0, textures[i / 2500]);
            device.SetFVF(FVF_XYZRHW | FVF_DIFFUSE | FVF_TEX1);
            device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, quad, sizeof(SBenchQuadVertex));
        }
        stateCalls = device.GetBackEndStateCalls();
        benchmark::DoNotOptimize(stateCalls);
    }
    // Distinct states in the frame: three blend states, one layout, four textures.
    state.counters["state_calls"] = stateCalls;
    state.counters["distinct_states"] = 3 + 1 + 4;
    state.counters["draws"] = device.GetDrawCalls();
    for (CBaseTexture* texture : textures)
        texture->Release();
}
BENCHMARK(BM_TenThousandQuadsWithRepeatedStates)->Unit(benchmark::kMillisecond);

void BM_LoadFiveHundredFlagTextures(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("korvane_flag_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "base" / "gfx" / "flags");
    std::filesystem::create_directories(folder / "edition");
    // 82 x 52, 32 bits, as the flags are.
    std::vector<std::uint8_t> tga(18, 0);
    tga[2] = 2;
    tga[12] = 82;
    tga[14] = 52;
    tga[16] = 32;
    tga.resize(18 + 82 * 52 * 4, 200);
    for (int i = 0; i < 500; ++i)
    {
        std::ofstream out(folder / "base" / "gfx" / "flags" / ("F" + std::to_string(i) + ".tga"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    }
    CVirtualFileSystem::Initialise();
    CVirtualFileSystem::MountBaseFolders((folder / "base").string(), (folder / "edition").string());
    CRecordingDevice device;
    for (auto _ : state)
    {
        CTextureHandler handler;
        handler.SetDevice(&device);
        for (int i = 0; i < 500; ++i)
            benchmark::DoNotOptimize(handler.LoadTexture("gfx/flags/F" + std::to_string(i) + ".tga", true));
    }
    state.SetItemsProcessed(state.iterations() * 500);
    CVirtualFileSystem::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_LoadFiveHundredFlagTextures)->Unit(benchmark::kMillisecond);
} // namespace
