#pragma once
// A generated world loaded as a new game from its history, with the history's
// wars and every country's order of battle; the scripted form gives the
// game's script calls a state with the script API.

#include "ai/script_api.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "loaded_world_fixture.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "rules/defines.h"
#include "units/owned_units.h"

#include <gtest/gtest.h>

class OrderOfBattleWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        for (CCountry* country : CCurrentGameState::Get().GetCountries())
            if (country != nullptr)
                ASSERT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
    }

    // The country with the most units, and another.
    static CCountry& Strongest()
    {
        CCountry* best = nullptr;
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country->GetTag().GetIndex() != 0 &&
                (best == nullptr || country->GetUnits().GetCount() > best->GetUnits().GetCount()))
                best = country;
        return *best;
    }
    static CCountry& Other(const CCountry& than)
    {
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country->GetTag().GetIndex() != 0 && country != &than && country->Exists())
                return *country;
        return *CCountryDataBase::GetInstance().GetCountries().front();
    }
};

class ScriptedOrderOfBattleWorldTest : public OrderOfBattleWorldTest
{
protected:
    void SetUp() override
    {
        OrderOfBattleWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The defines were read in a state without the script API: the
        // game's calls get a new one.
        SetLuaStateInitialiser(RegisterScriptApi);
        ReleaseLuaState();
    }
    void TearDown() override
    {
        ReleaseLuaState();
        SetLuaStateInitialiser(nullptr);
        OrderOfBattleWorldTest::TearDown();
    }
};
