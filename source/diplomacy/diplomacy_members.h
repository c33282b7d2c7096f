#pragma once
// What several diplomacy records share: the date and tag members they read,
// and the test for the local player's country.

#include "gamestate/current_game_state.h"
#include "persistence/country_tag.h"
#include "persistence/reader.h"
#include "rules/date.h"
#include "rules/game_state_access.h"

#include <string>

// A quoted date; the date stays as it was when no text is read.
inline void ReadDateMember(CReader& reader, COrvDate& date)
{
    std::string text;
    if (reader.ReadString(text))
        date.FromString(text);
}

// A quoted tag's letters.
inline CCountryTag ReadTagMember(CReader& reader)
{
    std::string text;
    reader.ReadString(text);
    return CCountryTag::FromText(text);
}

// The running game's date; the rules' date before a game state exists.
inline COrvDate GetGameDate()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : GetCurrentGameDate();
}

inline bool IsLocalPlayerCountry(const CCountryTag& tag)
{
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    return local.IsValid() && local == tag;
}
