#pragma once
// What a country asks of the game state while it is saved, read and reset:
// which countries humans play, which one the local player leads, and whether
// a saved game is being read (rather than the history applied). The game
// state installs its own answers; until it does, no country is human or
// local and no save is being read.

#include "persistence/country_tag.h"

class CCountryGameState
{
public:
    virtual ~CCountryGameState() = default;
    virtual bool IsHuman(int countryIndex) const;
    virtual bool IsLocalPlayer(const CCountryTag& tag) const;
    virtual bool IsReadingSave() const;
};

// The installed answers; never null.
const CCountryGameState& GetCountryGameState();
// Installs answers (not owned); null goes back to the defaults.
void SetCountryGameState(const CCountryGameState* state);
