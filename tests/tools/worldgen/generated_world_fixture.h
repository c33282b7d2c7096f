#pragma once
// Generated worlds for the tests of the world generator: each size is made
// once per test program (seed 1) and written into a temporary folder, which a
// test mounts as its virtual file system, recording every log line. A world
// starts at war unless a test asks for the one at peace.

#include "persistence/lua_state.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/map_generator.h"
#include "worldgen/world_generator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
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

// The environment variable that names the folder of the worlds made once
// per test run (tests/support/test_worlds_main.cpp writes them; ctest sets
// it for the suites whose cases are named after a world size).
constexpr const char* TEST_WORLDS_VARIABLE = "KORVANE_TEST_WORLDS";

// The world of the size made once for the whole test run: "<folder>/<size>"
// holding "data", the map's caches in "user" and the "ready" mark written
// last; the world at peace is "<folder>/<size>/peace", holding its "data"
// and "ready" (its map is the same, and so are the caches). Empty when the
// variable is unset or that world is not ready.
inline std::filesystem::path GetSharedWorldFolder(const std::filesystem::path& root, EWorldSize size,
                                                  EWorldStart start)
{
    const std::filesystem::path folder = root / GetWorldSizeName(size);
    return start == EWorldStart::PEACE ? folder / "peace" : folder;
}
inline std::filesystem::path FindSharedWorld(EWorldSize size, EWorldStart start = EWorldStart::WAR)
{
    const char* root = std::getenv(TEST_WORLDS_VARIABLE);
    if (root == nullptr || *root == '\0')
        return {};
    const std::filesystem::path folder = GetSharedWorldFolder(root, size, start);
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "ready", error) ? folder : std::filesystem::path();
}

// A world of seed 1: the folder its files were written to ("data" below it),
// removed when the program ends unless the whole test run shares it. The map
// and the files are made in the program when first asked for.
struct SGeneratedWorld
{
    EWorldSize m_Size = EWorldSize::DEFAULT;
    EWorldStart m_Start = EWorldStart::WAR;
    std::filesystem::path m_Folder;
    bool m_Written = false;
    std::string m_Error;
    // The shared world's map caches (map/cache/... below it); empty when the
    // world was made in this program.
    std::filesystem::path m_MapCaches;

    const SWorldMap& GetMap() const
    {
        if (!m_MadeMap)
            m_MadeMap = std::make_unique<SWorldMap>(GenerateWorldMap(1, m_Size));
        return *m_MadeMap;
    }
    const std::vector<SGeneratedFile>& GetFiles() const
    {
        if (!m_MadeFiles)
            m_MadeFiles = std::make_unique<std::vector<SGeneratedFile>>(BuildWorldFiles(GetMap(), m_Start));
        return *m_MadeFiles;
    }

    ~SGeneratedWorld()
    {
        std::error_code error;
        if (!m_Folder.empty() && m_MapCaches.empty())
            std::filesystem::remove_all(m_Folder, error);
    }

private:
    mutable std::unique_ptr<SWorldMap> m_MadeMap;
    mutable std::unique_ptr<std::vector<SGeneratedFile>> m_MadeFiles;
};

// A new temporary folder; empty when none could be made.
inline std::filesystem::path MakeTemporaryFolder(const char* prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    return mkdtemp(pattern.data()) == nullptr ? std::filesystem::path() : std::filesystem::path(pattern);
}

inline const SGeneratedWorld& GetGeneratedWorld(EWorldSize size, EWorldStart start = EWorldStart::WAR)
{
    static std::map<std::pair<EWorldSize, EWorldStart>, std::unique_ptr<SGeneratedWorld>> worlds;
    std::unique_ptr<SGeneratedWorld>& world = worlds[{size, start}];
    if (!world)
    {
        world = std::make_unique<SGeneratedWorld>();
        world->m_Size = size;
        world->m_Start = start;
        const std::filesystem::path shared = FindSharedWorld(size, start);
        if (!shared.empty())
        {
            world->m_Folder = shared;
            world->m_MapCaches = FindSharedWorld(size) / "user";
            world->m_Written = true;
            return *world;
        }
        world->m_Folder = MakeTemporaryFolder("worldgen_test");
        if (world->m_Folder.empty())
        {
            world->m_Error = "no temporary folder";
            return *world;
        }
        world->m_Written =
            WriteWorldFiles(world->GetFiles(), (world->m_Folder / "data").string(), &world->m_Error);
    }
    return *world;
}

// Gives a new write folder the map caches of the shared world of that size,
// so that loading its map reads them instead of searching the sea distances
// and the adjacencies again (minutes on the large world under the
// sanitizers). A world made in the program has none: its map makes them.
inline bool SeedMapCaches(EWorldSize size, const std::filesystem::path& writeFolder,
                          EWorldStart start = EWorldStart::WAR)
{
    const SGeneratedWorld& world = GetGeneratedWorld(size, start);
    if (world.m_MapCaches.empty())
        return true;
    std::error_code error;
    std::filesystem::copy(world.m_MapCaches, writeFolder, std::filesystem::copy_options::recursive, error);
    return !error;
}

// The generated world of the test's size mounted as the only folder of the
// virtual file system; a subclass whose cases need the world at peace says
// so in GetWorldStart.
class GeneratedWorldTest : public ::testing::TestWithParam<EWorldSize>
{
protected:
    virtual EWorldStart GetWorldStart() const { return EWorldStart::WAR; }

    void SetUp() override
    {
        const SGeneratedWorld& world = GetGeneratedWorld(GetParam(), GetWorldStart());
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

// A file of a world, whole; empty when it cannot be read.
inline std::string ReadWorldFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every localisation table of a world's data folder, one after another.
inline std::string ReadWorldTexts(const std::filesystem::path& dataFolder)
{
    std::string texts;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder / "localisation"))
        if (entry.path().extension() == ".csv")
            texts += ReadWorldFile(entry.path());
    return texts;
}

// The names that the .gui text gives to any of the keys (a regular
// expression's alternatives, such as "font|buttonFont") which the definitions
// name nowhere ("name = \"...\"").
inline std::vector<std::string> UndefinedGuiNames(const std::string& gui, const std::string& keys,
                                                  const std::string& definitions)
{
    std::vector<std::string> missing;
    const std::regex use("\\b(?:" + keys + ") = \"(\\w+)\"");
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), use); it != std::sregex_iterator(); ++it)
        if (definitions.find("name = \"" + (*it)[1].str() + "\"") == std::string::npos)
            missing.push_back((*it)[1].str());
    return missing;
}

inline std::string WorldSizeTestName(const ::testing::TestParamInfo<EWorldSize>& info)
{
    return GetWorldSizeName(info.param);
}
