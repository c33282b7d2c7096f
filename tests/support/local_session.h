#pragma once
// A session of the local mode, as a game without a network plays through:
// this machine keeps time and runs the computer players.

#include "files/version.h"
#include "net/session.h"

#include <memory>

inline std::unique_ptr<CSession> MakeLocalSession()
{
    return std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                                      CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT,
                                      CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
}
