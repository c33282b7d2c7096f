// Screen text of a bitmap font on the recording device: 200 texts of 40
// characters a frame, half of them the same every frame and half new: draws
// per frame, the cache's hit rate and the layout time per glyph laid out.
// A repeated text that stays in the font's cache of 40 costs one draw and no
// layout; the rest are laid out and drawn from memory.

#include <benchmark/benchmark.h>

#include "graphics/bitmap_font.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/font_writer.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr int TEXTS = 200;
constexpr int TEXT_LENGTH = 40;

class CTextScreen
{
public:
    CTextScreen() : m_Folder(std::filesystem::temp_directory_path() / ("text_bench_" + std::to_string(getpid())))
    {
        for (const SGeneratedFile& file : BuildFontFiles())
        {
            const std::filesystem::path path = m_Folder / "base" / file.m_Path;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.m_Bytes.data()), static_cast<std::streamsize>(file.m_Bytes.size()));
        }
        std::filesystem::create_directories(m_Folder / "user");
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::MountBaseFolders((m_Folder / "base").string(), (m_Folder / "user").string());
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<CGraphics>(nullptr, m_Settings, [this](const SPresentParameters& p, int) {
            m_Device = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Device);
        });
        m_Graphics->GetTypes().ReadFile(FONTS_GFX_PATH);
        m_Font = dynamic_cast<CBitmapFont*>(m_Graphics->GetTypes().FindFont("vic_18"));
    }
    ~CTextScreen()
    {
        m_Graphics.reset();
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

    std::filesystem::path m_Folder;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    CBitmapFont* m_Font = nullptr;
};

std::string MakeText(int index, int frame)
{
    std::string text = "Line " + std::to_string(index) + " of frame " + std::to_string(frame) + " text ";
    text.resize(TEXT_LENGTH, 'x');
    return text;
}

void BM_ScreenText(benchmark::State& state)
{
    CTextScreen screen;
    if (screen.m_Font == nullptr)
    {
        state.SkipWithError("the generated font was not read");
        return;
    }
    CBitmapFont& font = *screen.m_Font;
    CRecordingDevice& device = *screen.m_Device;
    CBitmapFont::SDrawStatistics& statistics = CBitmapFont::GetDrawStatistics();
    statistics = CBitmapFont::SDrawStatistics();
    std::int64_t draws = 0;
    std::int64_t frames = 0;
    int frame = 0;
    for (auto _ : state)
    {
        device.ClearRecords();
        device.ResetCounters();
        int sw = 0;
        int sh = 0;
        for (int i = 0; i < TEXTS; ++i)
        {
            const bool repeated = i % 2 == 0;
            font.DrawText(MakeText(i, repeated ? 0 : frame), 0, 0, 10, 3 * i, 600, 20, 0, 0, sw, sh);
        }
        draws += device.GetDrawCalls();
        ++frames;
        ++frame;
    }
    const double texts = static_cast<double>(frames) * TEXTS;
    state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(frames);
    state.counters["cache_hit_rate"] = static_cast<double>(statistics.m_CacheHits) / texts;
    state.counters["layouts_per_frame"] = static_cast<double>(statistics.m_Layouts) / static_cast<double>(frames);
    state.counters["glyphs_laid_out"] =
        benchmark::Counter(static_cast<double>(statistics.m_GlyphsLaidOut), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScreenText)->Unit(benchmark::kMicrosecond);

// Layout alone: a text laid out and drawn from memory every time (a moving
// text, never a cache hit), timed per glyph.
void BM_TextLayoutPerGlyph(benchmark::State& state)
{
    CTextScreen screen;
    if (screen.m_Font == nullptr)
    {
        state.SkipWithError("the generated font was not read");
        return;
    }
    CBitmapFont& font = *screen.m_Font;
    const std::string text = MakeText(1, 1);
    int x = 0;
    for (auto _ : state)
    {
        screen.m_Device->ClearRecords();
        int sw = 0;
        int sh = 0;
        font.DrawText(text, 0, 0, ++x % 500, 10, 600, 20, 0, 0, sw, sh);
    }
    state.SetItemsProcessed(state.iterations() * TEXT_LENGTH);
}
BENCHMARK(BM_TextLayoutPerGlyph);
} // namespace
