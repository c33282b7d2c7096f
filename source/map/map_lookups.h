#pragma once
// Look-ups the map's rules share: provinces by id, countries by tag. Each
// gives null when what it reads from is not loaded.

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/country_tag.h"

#include <string>

// The map's province of the id.
inline CProvince* FindMapProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

// The running game's province of the id.
inline CProvince* FindGameStateProvince(int id)
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetProvince(id) : nullptr;
}

// The loaded country of the tag; null for an invalid tag.
inline CCountry* FindTagCountry(const CCountryTag& tag)
{
    if (!tag.IsValid() || !CCountryDataBase::HasInstance())
        return nullptr;
    return CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
}

// The country's name; the tag's own name when the country is not loaded.
inline std::string CountryNameOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetName() : tag.GetName();
}
