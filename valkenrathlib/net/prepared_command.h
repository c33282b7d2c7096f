#pragma once
// What an endpoint made ready on a worker thread for posting a command: it
// stamped the command's sender and tick, checked it, wrote it and read it
// back, so that posting it on the main thread is left with its place in the
// order, its identity and the queue.

#include "net/command.h"

#include <cstdint>
#include <memory>

class CSessionEndpoint;

struct SPreparedCommand
{
    // The command as read back from its packet; null when the check refused
    // it or its packet did not read back.
    std::unique_ptr<CCommand> m_Copy;
    // Null: not prepared.
    const CSessionEndpoint* m_Endpoint = nullptr;
    int m_Sender = 0;
    std::uint16_t m_TickStamp = 0;
    bool m_Valid = false;

    bool IsPrepared() const { return m_Endpoint != nullptr; }
};
