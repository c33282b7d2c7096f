#pragma once
// The large generated world's new game, set up and taken up for play once per
// benchmark program, and the release step that lets the game's units leave
// their provinces before the map goes.

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "loaded_world.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"

#include <memory>
#include <vector>

inline void ReleaseStartedGame()
{
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->Reset();
    CCurrentGameState::SetInstance(nullptr);
    CHistoryDataBase::SetInstance(nullptr);
}

// The identity table is reset before the load, not after it: a reset after
// it would forget the ministers the load registered.
inline void PrepareStartedGame()
{
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    CDefines::LoadFromLua(CDefines::GetInstance());
}

// prefix names the temporary folder of the world.
inline SLoadedWorld& GetStartedWorld(const char* prefix)
{
    static bool s_Started = false;
    SLoadedWorld& world = GetLoadedWorld(prefix, ReleaseStartedGame, PrepareStartedGame);
    if (!world.m_Ready || s_Started)
        return world;
    s_Started = true;
    if (!CCurrentGameState::Get().SetUpAtStart(""))
    {
        world.m_Ready = false;
        world.m_Error = "the game state did not set up";
        return world;
    }
    CCurrentGameState::Get().ResetForNewGame();
    CCurrentGameState::Get().EnterGame();
    return world;
}

// Every country of the started game, in index order.
inline std::vector<CCountry*> StartedCountries()
{
    std::vector<CCountry*> countries;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr)
            countries.push_back(country);
    return countries;
}

// Puts the two countries at war with each other, the war kept in the list,
// unless they already are.
inline void DeclareBenchWar(std::vector<std::unique_ptr<CWar>>& wars, CCountry& own, CCountry& enemy)
{
    if (own.IsAtWarWith(enemy.GetTag(), nullptr))
        return;
    wars.push_back(std::make_unique<CWar>());
    own.GetRelation(enemy.GetTag().GetIndex())->SetWar(wars.back().get());
    enemy.GetRelation(own.GetTag().GetIndex())->SetWar(wars.back().get());
    enemy.SetAtWar(true);
}
