#pragma once
// A command made ready for posting on a worker thread: the endpoint that
// prepared it stamped its sender and its tick, checked it, wrote it and read
// it back, so that posting it on the main thread is left with its place in
// the order, its identity and the queue.

#include "net/command.h"

#include <cstdint>
#include <memory>

class CSessionEndpoint;

struct SPreparedCommand
{
    // The command as read back from its packet; the command itself when the
    // check refused it; null when its packet did not read back.
    std::unique_ptr<CCommand> m_Command;
    // Null: not prepared.
    const CSessionEndpoint* m_Endpoint = nullptr;
    int m_Sender = 0;
    std::uint16_t m_TickStamp = 0;
    bool m_Valid = false;
    bool m_Asynchronous = false;

    bool IsPrepared() const { return m_Endpoint != nullptr; }
};
