// The game state's answers to the countries, with defaults until it exists.

#include "country/country_game_state.h"

namespace
{
// Returns the pointer by reference so that SetCountryGameState can write it. Being local to the
// function, it is initialised before any use, even by statics of other files.
const CCountryGameState*& Installed()
{
    static const CCountryGameState* state = nullptr;
    return state;
}
} // namespace

bool CCountryGameState::IsHuman(int) const
{
    return false;
}

bool CCountryGameState::IsLocalPlayer(const CCountryTag&) const
{
    return false;
}

bool CCountryGameState::IsReadingSave() const
{
    return false;
}

bool CCountryGameState::IsGameRunning() const
{
    return false;
}

bool CCountryGameState::IsPresent(int) const
{
    return false;
}

const CCountryGameState& GetCountryGameState()
{
    static const CCountryGameState defaults;
    // Looked up at each call, so a reference kept from before an installation still gives the old
    // answers.
    return Installed() != nullptr ? *Installed() : defaults;
}

void SetCountryGameState(const CCountryGameState* state)
{
    Installed() = state;
}
