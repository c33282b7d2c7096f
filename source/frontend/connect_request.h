#pragma once
// The front end's record of the game it launches: who plays, the session's
// configuration and whether this machine hosts it. The multiplayer menu and
// the lobby write it, the game setup reads it, and the in-game shell keeps a
// copy of it for the in-game lobby and the multiplayer handler.

#include "net/session_configuration.h"

#include <string>

struct SConnectRequest
{
    std::string m_PlayerName;
    CSessionConfiguration m_Configuration;
    bool m_Host = false;
};
