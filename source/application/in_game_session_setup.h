#pragma once
// The front end's setup of a game's session, copied into the in-game shell:
// read by the in-game lobby and the multiplayer handler.

#include "net/session_configuration.h"

#include <cstdint>
#include <string>

struct SInGameSessionSetup
{
    std::string m_Name;
    CSessionConfiguration m_Configuration;
    std::uint8_t m_Flag = 0;
};
