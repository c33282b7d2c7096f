// Loading a vertex-animation document: from its data-script text and from
// its binary cache (20 frames of 2,000 vertices), each through the virtual
// file system. The cache's time against the text's is the ratio to watch.

#include <benchmark/benchmark.h>

#include "graphics/mesh_animation.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Writes one generated animation document into a temporary base folder, loads it once, and then
// times reading it as text and as binary. Both benchmarks share a single CAnimationFiles, made by
// whichever runs first, so either can run alone.
constexpr int FRAMES = 20;
constexpr int VERTICES = 2000;

class CAnimationFiles
{
public:
    CAnimationFiles()
    {
        const auto base = m_Folder.GetPath() / "base";
        const auto user = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(base / "gfx/models");
        std::filesystem::create_directories(user);
        std::filesystem::create_directories(m_Folder.GetPath() / "edition");
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::MountBaseFolders(base.string(), (m_Folder.GetPath() / "edition").string());
        CVirtualFileSystem::MountWriteFolder(user.string());
        // The stream is a temporary and closes at the end of this statement, so the whole text is
        // on disk before the load below opens it.
        std::ofstream(base / "gfx/models/wave.qvxa") << Document();
        CMeshAnimation document;
        // BM_AnimationFromCache reads wave.qvxab, which nothing else here creates, so this load
        // has to leave it behind. The write folder is therefore mounted first.
        LoadMeshAnimation(document, "gfx/models/wave.qvxa");
    }
    ~CAnimationFiles() { CVirtualFileSystem::Shutdown(); }

private:
    static std::string Document()
    {
        std::ostringstream text;
        text << "qvxa = {\n speed = 4\n textureFile = \"gfx/models/wave.tga\"\n";
        for (int f = 0; f < FRAMES; ++f)
        {
            text << " frame = {\n  noOfTriangles = " << VERTICES - 2 << "\n  indices = {";
            // Neighbouring triangles share two vertices: 0 1 2, then 1 2 3, up to 1997 1998 1999.
            // That makes 1,998 triangles, the number written above, and 5,994 indices.
            for (int t = 0; t + 2 < VERTICES; ++t)
                text << " " << t << " " << t + 1 << " " << t + 2;
            text << " }\n  vertices = {";
            char value[32];
            // Nine numbers per vertex give 18,000 a frame. The frame number is added to each, so
            // frames differ: value 100 of frame 2 is 3 * 0.013 + 2, written as 2.039000.
            for (int v = 0; v < VERTICES * 9; ++v)
            {
                std::snprintf(value, sizeof value, " %f", static_cast<double>(v % 97) * 0.013 + f);
                text << value;
            }
            text << " }\n  locatorname = \"top\"\n  locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 0 2 0 1 }\n }\n";
        }
        text << "}\n";
        return text.str();
    }

    // Members are destroyed after the destructor's body, so the file system is shut down while
    // this folder object still exists.
    CTempFolder m_Folder{"mesh_animation_bench"};
};

CAnimationFiles& Files()
{
    static CAnimationFiles files;
    return files;
}

void BM_AnimationFromText(benchmark::State& state)
{
    // Called before the loop, so that writing the files and the first load are not timed.
    Files();
    for (auto _ : state)
    {
        CMeshAnimation document;
        benchmark::DoNotOptimize(ReadMeshAnimationText(document, "gfx/models/wave.qvxa"));
    }
}
BENCHMARK(BM_AnimationFromText)->Unit(benchmark::kMillisecond);

void BM_AnimationFromCache(benchmark::State& state)
{
    Files();
    for (auto _ : state)
    {
        CMeshAnimation document;
        benchmark::DoNotOptimize(ReadMeshAnimationBinary(document, "gfx/models/wave.qvxab"));
    }
}
BENCHMARK(BM_AnimationFromCache)->Unit(benchmark::kMillisecond);
} // namespace
