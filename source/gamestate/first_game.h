#pragma once
// The game the command line asks for, which the front end launches at once:
// a new game from history, or a game read from the save folder, played by
// the local player for the country given on the command line.

#include "persistence/country_tag.h"

#include <string>

class CSession;

struct SFirstGameOptions
{
    // "--country TAG": the country played; empty: the first country in tag
    // order that owns a province.
    std::string m_Country;
    // "--load NAME": the saved game of that name in "save games/"; empty: a
    // new game from history.
    std::string m_LoadName;
    // The front end launches the game at once, as a quick start would; set
    // by either option, or by a caller that wants the default country.
    bool m_Requested = false;

    bool IsRequested() const { return m_Requested || !m_Country.empty() || !m_LoadName.empty(); }
};

// Sets the game up in the live game state and gives the country to the
// local player of the session. A saved game that cannot be read is logged
// and a new game is started in its place; an unknown country is logged and
// the default one is played. With freshNewGame the live game state already
// is a new game from history (the front end's), which a game that is not
// loaded keeps. Answers the country played (invalid when no country owns a
// province).
CCountryTag StartFirstGame(const SFirstGameOptions& options, const CSession& session, bool freshNewGame = false);

// The country played when none is asked for: the first in tag order that
// owns a province.
CCountryTag FindDefaultPlayerCountry();
