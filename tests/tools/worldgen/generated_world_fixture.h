#pragma once
// Generated worlds for the tests of the world generator: each size is made
// once per test program (seed 1) and written into a temporary folder, which a
// test mounts as its virtual file system, recording every log line.

#include "persistence/lua_state.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/map_generator.h"
#include "worldgen/world_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SWorldLogLine
{
    unsigned m_Category;
    std::string m_Text;
};

class CWorldLogRecorder : public CLogger
{
public:
    explicit CWorldLogRecorder(std::vector<SWorldLogLine>* lines) : m_Lines(lines) {}
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        m_Lines->push_back({category, text});
    }

private:
    std::vector<SWorldLogLine>* m_Lines;
};

// A world of seed 1: its map, its files and the folder they were written
// to, which is removed when the program ends.
struct SGeneratedWorld
{
    std::filesystem::path m_Folder;
    SWorldMap m_Map;
    std::vector<SGeneratedFile> m_Files;
    bool m_Written = false;
    std::string m_Error;

    ~SGeneratedWorld()
    {
        std::error_code error;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, error);
    }
};

// A new temporary folder; empty when none could be made.
inline std::filesystem::path MakeTemporaryFolder(const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    return mkdtemp(pattern.data()) == nullptr ? std::filesystem::path() : std::filesystem::path(pattern);
}

inline const SGeneratedWorld& GetGeneratedWorld(EWorldSize size)
{
    static std::map<EWorldSize, std::unique_ptr<SGeneratedWorld>> worlds;
    std::unique_ptr<SGeneratedWorld>& world = worlds[size];
    if (!world)
    {
        world = std::make_unique<SGeneratedWorld>();
        world->m_Folder = MakeTemporaryFolder("worldgen_test");
        if (world->m_Folder.empty())
        {
            world->m_Error = "no temporary folder";
            return *world;
        }
        world->m_Map = GenerateWorldMap(1, size);
        world->m_Files = BuildWorldFiles(world->m_Map);
        world->m_Written = WriteWorldFiles(world->m_Files, (world->m_Folder / "data").string(), &world->m_Error);
    }
    return *world;
}

// The generated world of the test's size mounted as the only folder of the
// virtual file system.
class GeneratedWorldTest : public ::testing::TestWithParam<EWorldSize>
{
protected:
    void SetUp() override
    {
        const SGeneratedWorld& world = GetGeneratedWorld(GetParam());
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_DataFolder = world.m_Folder / "data";
        SetLogger(new CWorldLogRecorder(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_DataFolder.string()));
    }

    void TearDown() override
    {
        ReleaseLuaState();
        CVirtualFileSystem::Shutdown();
        ResetLogging();
    }

    // Lines that report a fault: errors of the engine and the game, and the
    // warnings of the text log other than its opening and closing lines.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const SWorldLogLine& line : m_Log)
        {
            const bool textLogFrame = line.m_Text.rfind("Text-log", 0) == 0 || line.m_Text.rfind("\n\n*", 0) == 0;
            if (line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR || line.m_Category == LOG_CATEGORY_ERROR ||
                (line.m_Category == LOG_CATEGORY_TEXT_WARNINGS && !textLogFrame))
                lines.push_back(line.m_Text);
        }
        return lines;
    }

    std::filesystem::path m_DataFolder;
    std::vector<SWorldLogLine> m_Log;
};

inline std::string WorldSizeTestName(const ::testing::TestParamInfo<EWorldSize>& info)
{
    return GetWorldSizeName(info.param);
}
