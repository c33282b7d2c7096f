// korvane_test_worlds: makes the generated world of one size once for a whole
// test run, so that the test programs need not each generate it and search
// its sea distances again (minutes for the large world under the sanitizers).
//
//     korvane_test_worlds FOLDER tiny|default|large|islands
//
// Writes FOLDER/<size>/data (the world of seed 1, as the tests' fixture makes
// it) and FOLDER/<size>/peace/data (the same world at peace on its start
// date, whose map files are the same), loads the map once with
// FOLDER/<size>/user as the write folder, which leaves the map's caches and
// their stamp there for both, and writes FOLDER/<size>/peace/ready and
// FOLDER/<size>/ready last. The fresh load must log no error. ctest runs it as the set-up of the fixture
// TestWorld.<size>; tools/worldgen/generated_world_fixture.h reads the result.

#include "gamestate/database_load.h"
#include "map/map.h"
#include "persistence/lua_state.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/map_generator.h"
#include "worldgen/world_generator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// Lines that report a fault, as the world tests count them.
class CErrorRecorder : public CLogger
{
public:
    explicit CErrorRecorder(std::vector<std::string>* lines) : m_Lines(lines) {}
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        const bool textLogFrame = text.rfind("Text-log", 0) == 0 || text.rfind("\n\n*", 0) == 0;
        if (category == LOG_CATEGORY_VALKENRATH_ERROR || category == LOG_CATEGORY_ERROR ||
            (category == LOG_CATEGORY_TEXT_WARNINGS && !textLogFrame))
            m_Lines->push_back(text);
    }

private:
    std::vector<std::string>* m_Lines;
};

int Fail(const std::string& text)
{
    std::fprintf(stderr, "korvane_test_worlds: %s\n", text.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    EWorldSize size = EWorldSize::DEFAULT;
    if (argc != 3 || !ParseWorldSize(argv[2], size))
    {
        std::fprintf(stderr, "usage: korvane_test_worlds FOLDER tiny|default|large|islands\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / GetWorldSizeName(size);
    const std::filesystem::path data = folder / "data";
    const std::filesystem::path peace = folder / "peace";
    const std::filesystem::path user = folder / "user";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error || !std::filesystem::create_directories(user, error))
        return Fail("cannot make " + user.string());

    std::string writeError;
    const SWorldMap worldMap = GenerateWorldMap(1, size);
    if (!WriteWorldFiles(BuildWorldFiles(worldMap, EWorldStart::WAR), data.string(), &writeError) ||
        !WriteWorldFiles(BuildWorldFiles(worldMap, EWorldStart::PEACE), (peace / "data").string(), &writeError))
        return Fail(writeError);

    std::vector<std::string> errors;
    SetLogger(new CErrorRecorder(&errors));
    if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount(data.string()) ||
        !CVirtualFileSystem::MountWriteFolder(user.string()))
        return Fail("cannot mount " + data.string());
    // The map checks its provinces' names in the texts.
    CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
    LoadDatabasesBeforeMap();
    // Only the map's own load is this program's business: the definitions
    // and the texts are the tests'.
    errors.clear();
    bool loaded = false;
    bool stamped = false;
    {
        std::unique_ptr<CMap> map(CMap::CreateMap(nullptr));
        loaded = map->IsLoaded();
        // As the game does after its first load: the next load reads the caches.
        stamped = loaded && map->WriteTimeStamp();
    }
    UnloadDatabases();
    CTextDatabase::SetInstance(nullptr);
    ReleaseLuaState();
    CVirtualFileSystem::Shutdown();
    ResetLogging();
    if (!loaded)
        return Fail("the " + std::string(GetWorldSizeName(size)) + " world's map did not load");
    if (!errors.empty())
    {
        std::string joined;
        for (const std::string& line : errors)
            joined += line;
        // The first lines are enough to tell what went wrong.
        return Fail("loading the " + std::string(GetWorldSizeName(size)) + " world's map logged errors:\n" +
                    joined.substr(0, 2000));
    }
    if (!stamped || !std::filesystem::is_directory(user / "map" / "cache", error))
        return Fail("the map wrote no caches below " + user.string());

    std::ofstream(peace / "ready") << "seed 1, at peace\n";
    std::ofstream(folder / "ready") << "seed 1\n";
    std::printf("korvane_test_worlds: the %s world is ready in %s\n", GetWorldSizeName(size), folder.c_str());
    return 0;
}
