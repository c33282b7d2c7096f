#pragma once
// What the fuzz targets of the game's data files share: the tiny generated
// world (seed 1) written once into a temporary folder and mounted, its files
// listed, one of them replaced by the input, and the world loaded as the game
// loads it (the databases, the map from its caches, the game state) and
// unloaded again.
//
// With KORVANE_FUZZ_WRITE_SEEDS naming a folder, a target writes its seeds
// there and the program ends.

#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/history_database.h"
#include "map/map.h"
#include "persistence/lua_state.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/world_generator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fuzz
{
class CWorld
{
public:
    // Never destroyed: the map it may hold must not outlive the registries
    // that the program's end destroys first.
    static CWorld& Get()
    {
        static CWorld* const world = new CWorld();
        return *world;
    }

    // Makes and mounts the world, and loads its map once so that its caches
    // are written; every later load reads them.
    void Make()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane_fuzz_world_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            Fail("no temporary folder");
        m_Root = pattern;
        std::atexit([] { Get().Remove(); });
        SetLogger(new CNullLogger());
        SWorldOptions options;
        options.m_Size = EWorldSize::TINY;
        options.m_OutputFolder = Data().string();
        std::filesystem::create_directories(m_Root / "user");
        if (!GenerateWorld(options) || !CVirtualFileSystem::Initialise() ||
            !CVirtualFileSystem::Mount(options.m_OutputFolder) ||
            !CVirtualFileSystem::MountWriteFolder((m_Root / "user").string()))
            Fail("the tiny world cannot be made and mounted");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Data()))
            if (entry.is_regular_file())
                m_Files.push_back(std::filesystem::relative(entry.path(), Data()).generic_string());
        std::sort(m_Files.begin(), m_Files.end());
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        LoadDatabasesBeforeMap();
        {
            std::unique_ptr<CMap> map(CMap::CreateMap(nullptr));
            if (!map->IsLoaded() || !map->WriteTimeStamp())
                Fail("the tiny world's map does not load");
        }
        UnloadDatabases();
    }

    // The world's files (paths below the data folder, sorted) that start with
    // one of the prefixes.
    std::vector<std::string> ListFiles(const std::vector<std::string>& prefixes) const
    {
        std::vector<std::string> found;
        for (const std::string& file : m_Files)
            for (const std::string& prefix : prefixes)
                if (file.compare(0, prefix.size(), prefix) == 0)
                {
                    found.push_back(file);
                    break;
                }
        return found;
    }

    std::string ReadFile(const std::string& file) const
    {
        std::ifstream in(Data() / file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Replaces a file of the world; the file replaced before gets its own
    // bytes back first.
    void ReplaceFile(const std::string& file, const std::string& bytes)
    {
        RestoreFile();
        m_ReplacedFile = file;
        m_ReplacedBytes = ReadFile(file);
        Write(Data() / file, bytes);
    }

    void RestoreFile()
    {
        if (m_ReplacedFile.empty())
            return;
        Write(Data() / m_ReplacedFile, m_ReplacedBytes);
        m_ReplacedFile.clear();
    }

    // The databases, the map and a live game state set up at the start.
    // False when the map or the game state does not come up.
    bool Load()
    {
        LoadDatabasesBeforeMap();
        m_Map.reset(CMap::CreateMap(nullptr));
        if (!m_Map->IsLoaded())
            return false;
        LoadDatabasesAfterMap();
        CCurrentGameState::SetInstance(nullptr);
        const bool started = CCurrentGameState::Get().SetUpAtStart("");
        // Registered after the registries that the first load made, so that
        // it runs before they are destroyed.
        if (!m_UnloadAtExit)
        {
            m_UnloadAtExit = true;
            std::atexit([] { Get().Unload(); });
        }
        return started;
    }

    // The tiny world made and loaded; a world that does not load ends the run.
    static CWorld& LoadTiny()
    {
        CWorld& world = Get();
        world.Make();
        if (!world.Load())
            Fail("the tiny world does not load");
        return world;
    }

    // A new game from the history, as the front end starts it.
    static void StartNewGame()
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        state.ResetForNewGame();
        CHistoryDataBase::GetInstance().MoveHistoryToGameState(state.GetDate());
    }

    void Unload()
    {
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        CCurrentGameState::SetInstance(nullptr);
        CHistoryDataBase::SetInstance(nullptr);
        m_Map.reset();
        UnloadDatabases();
        ReleaseLuaState();
    }

    // The bytes as a seed named after the file, in the folder of the
    // environment variable.
    static void WriteSeed(const std::string& folder, const std::string& file, const std::string& bytes)
    {
        std::string name = file;
        std::replace(name.begin(), name.end(), '/', '_');
        std::replace(name.begin(), name.end(), ' ', '_');
        Write(std::filesystem::path(folder) / name, bytes);
    }

    [[noreturn]] static void Fail(const char* what)
    {
        std::fprintf(stderr, "fuzz world: %s\n", what);
        std::exit(1);
    }

private:
    std::filesystem::path Data() const { return m_Root / "data"; }

    static void Write(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    void Remove()
    {
        std::error_code error;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, error);
    }

    std::filesystem::path m_Root;
    std::vector<std::string> m_Files;
    std::string m_ReplacedFile;
    std::string m_ReplacedBytes;
    std::unique_ptr<CMap> m_Map;
    bool m_UnloadAtExit = false;
};

// A target over files of the world: the first byte of the input picks one of
// them, the rest replaces it. The seeds are the files themselves, each
// behind its selector byte, up to the size given.
class CWorldFileTarget
{
public:
    explicit CWorldFileTarget(std::vector<std::string> prefixes) : m_Prefixes(std::move(prefixes)) {}

    void Initialise(std::size_t largestSeed)
    {
        CWorld& world = CWorld::Get();
        world.Make();
        m_Files = world.ListFiles(m_Prefixes);
        if (m_Files.empty() || m_Files.size() > 256)
            CWorld::Fail("no files or too many to pick by one byte");
        if (const char* seeds = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"))
        {
            for (std::size_t i = 0; i < m_Files.size(); ++i)
            {
                const std::string bytes = world.ReadFile(m_Files[i]);
                if (bytes.size() <= largestSeed)
                    CWorld::WriteSeed(seeds, m_Files[i], std::string(1, static_cast<char>(i)) + bytes);
            }
            std::exit(0);
        }
    }

    // The file that an input with this first byte picks.
    const std::string& Pick(std::uint8_t selector) const { return m_Files[selector % m_Files.size()]; }

    // Replaces the file the input picks; false for an empty input.
    bool Replace(const std::uint8_t* data, std::size_t size)
    {
        if (size == 0)
            return false;
        CWorld::Get().ReplaceFile(m_Files[data[0] % m_Files.size()],
                                  std::string(reinterpret_cast<const char*>(data + 1), size - 1));
        return true;
    }

private:
    std::vector<std::string> m_Prefixes;
    std::vector<std::string> m_Files;
};
} // namespace fuzz
