#pragma once
// What a country asks of the game state while it is saved, read and reset:
// which countries humans play, which one the local player leads, whether a
// saved game is being read (rather than the history applied) and whether a
// game has been taken up for play, and which countries it holds. The game
// state installs its own answers; until it does, no country is human or
// local, no save is being read, no game runs and no country is present.

#include "persistence/country_tag.h"

class CCountryGameState
{
public:
    virtual ~CCountryGameState() = default;
    virtual bool IsHuman(int countryIndex) const;
    virtual bool IsLocalPlayer(const CCountryTag& tag) const;
    virtual bool IsReadingSave() const;
    virtual bool IsGameRunning() const;
    // Whether the game state's table holds the country of the index.
    virtual bool IsPresent(int countryIndex) const;
};

// The installed answers; never null.
const CCountryGameState& GetCountryGameState();
// Installs answers (not owned); null goes back to the defaults.
void SetCountryGameState(const CCountryGameState* state);
