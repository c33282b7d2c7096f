// The load of the large generated world's definitions in the application's
// order: ideologies, technology structure, modifiers, ministers, positions,
// buildings, governments, laws, the 200 countries with their files and
// colours, occupation policies, strategic resources, triggered modifiers and
// covert operations. The world is generated into a temporary folder once.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "application/database_load.h"
#include "country/country_database.h"
#include "platform/log.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/world_generator.h"

namespace
{
class CLargeWorld
{
public:
    CLargeWorld()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "definitions_load_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            m_Error = "no temporary folder";
            return;
        }
        m_Root = pattern;
        SWorldOptions options;
        options.m_Seed = 1;
        options.m_Size = EWorldSize::LARGE;
        options.m_OutputFolder = (m_Root / "data").string();
        if (!GenerateWorld(options, &m_Error))
            return;
        std::filesystem::create_directories(m_Root / "user");
        if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount((m_Root / "data").string()) ||
            !CVirtualFileSystem::MountWriteFolder((m_Root / "user").string()))
        {
            m_Error = "the file system could not be mounted";
            return;
        }
        CTextDatabase::Load(STextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        m_Ready = true;
    }

    ~CLargeWorld()
    {
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, error);
    }

    bool IsReady() const { return m_Ready; }
    const std::string& GetError() const { return m_Error; }

private:
    std::filesystem::path m_Root;
    std::string m_Error;
    bool m_Ready = false;
};

// Counts the error lines of a load: the large world must load without one.
class CErrorCounter : public CLogger
{
public:
    explicit CErrorCounter(int* count) : m_Count(count) {}
    void Log(unsigned category, const std::string&, int, const std::string&) override
    {
        if (category == LOG_CATEGORY_ERROR || category == LOG_CATEGORY_VALKENRATH_ERROR)
            ++*m_Count;
    }

private:
    int* m_Count;
};

void BM_DefinitionsLoad(benchmark::State& state)
{
    static CLargeWorld world;
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    int errorLines = 0;
    int countries = 0;
    SetLogger(new CErrorCounter(&errorLines));
    for (auto _ : state)
    {
        state.PauseTiming();
        UnloadDatabases();
        state.ResumeTiming();
        LoadDatabasesBeforeMap();
        LoadDatabasesAfterMap();
        countries = CCountryDataBase::GetInstance().GetCountryCount();
    }
    ResetLogging();
    state.counters["countries"] = countries;
    state.counters["error_lines"] = errorLines;
    if (errorLines > 0)
        state.SkipWithError("the definitions logged error lines");
}
} // namespace

BENCHMARK(BM_DefinitionsLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
