#pragma once
// The large generated world loaded once per benchmark program: its
// databases and map, with the error lines of the load counted. Released at
// exit after the program's own release step, before the statics the load
// made are destroyed.

#include "combat/unit_battles.h"
#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/history_database.h"
#include "generated_world.h"
#include "map/map.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

struct SLoadedWorld
{
    std::unique_ptr<CMap> m_Map;
    // The temporary folder: the world's files are in its "data" folder.
    std::filesystem::path m_Root;
    int m_ErrorLines = 0;
    bool m_Ready = false;
    std::string m_Error;
};

// prefix names the temporary folder; prepare (may be null) runs before the
// databases load; release (may be null) runs at exit before the map and the
// databases go.
inline SLoadedWorld& GetLoadedWorld(const char* prefix, void (*release)() = nullptr, void (*prepare)() = nullptr)
{
    static CGeneratedWorld world(prefix);
    static SLoadedWorld loaded;
    static void (*s_Release)() = release;
    if (loaded.m_Ready || !loaded.m_Error.empty())
        return loaded;
    if (!world.IsReady())
    {
        loaded.m_Error = world.GetError();
        return loaded;
    }
    loaded.m_Root = world.GetRoot();
    SetLogger(new CErrorCounter(&loaded.m_ErrorLines));
    UnloadDatabases();
    if (prepare != nullptr)
        prepare();
    LoadDatabasesBeforeMap();
    loaded.m_Map.reset(CMap::CreateMap(nullptr));
    LoadDatabasesAfterMap();
    // Registered after the load, so that it runs before the statics the load
    // made are destroyed: the map and the databases go first. The holders of
    // the live game state and of the history are made now for the same
    // reason: a benchmark fills them later, and they must outlive the release
    // step; so must the units' battle lists, which the release of a game with
    // battles empties.
    CCurrentGameState::Peek();
    CHistoryDataBase::GetInstance();
    CUnitBattles::GetInstance();
    std::atexit([] {
        if (s_Release != nullptr)
            s_Release();
        loaded.m_Map.reset();
        UnloadDatabases();
        ResetLogging();
    });
    loaded.m_Ready = loaded.m_Map != nullptr;
    if (!loaded.m_Ready)
        loaded.m_Error = "the map did not load";
    return loaded;
}
