#pragma once
// A generated world loaded as the game loads it: the world of the test's
// size mounted with a write folder of its own (holding the map's caches when
// the test run shares its worlds), its databases and its map read, and the live game state set up on them. What must come before the
// load (the machine's identity, commands, defines) is the subclass's
// BeforeLoad.

#include "generated_world_fixture.h"

#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/history_database.h"
#include "gamestate/new_game.h"
#include "map/map.h"

#include <filesystem>
#include <memory>
#include <system_error>

class LoadedWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("loaded_world_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(SeedMapCaches(GetParam(), m_User, GetWorldStart()));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        BeforeLoad();
        LoadDatabasesBeforeMap();
        m_Map.reset(CMap::CreateMap(nullptr));
        ASSERT_TRUE(m_Map->IsLoaded());
        LoadDatabasesAfterMap();
        StartGameState();
    }

    void TearDown() override
    {
        // The units leave their provinces, and the historical wars the
        // statuses, before the map and the databases go.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        CCurrentGameState::SetInstance(nullptr);
        CHistoryDataBase::SetInstance(nullptr);
        m_Map.reset();
        UnloadDatabases();
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
        GeneratedWorldTest::TearDown();
    }

    virtual void BeforeLoad() {}

    // A fresh live game state set up on the loaded world.
    static void StartGameState()
    {
        CCurrentGameState::SetInstance(nullptr);
        ASSERT_TRUE(CCurrentGameState::Get().SetUpAtStart(""));
    }

    // A new game from the world's history, its wars handed to the game as the
    // front end's new game hands them, so that its saves hold them. The
    // object counters start again as a new game's do: the headquarters play
    // makes take their identities from them.
    static void NewGameFromHistory()
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        ResetObjectCounters();
        state.ResetForNewGame();
        CHistoryDataBase::GetInstance().MoveHistoryToGameState(state.GetDate());
    }

    std::filesystem::path m_User;
    std::unique_ptr<CMap> m_Map;
};
