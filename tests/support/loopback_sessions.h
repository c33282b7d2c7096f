#pragma once
// What the tests that join sessions of one process on the loopback network
// share: the game's version, the machines' addresses, the client's join
// while every machine keeps updating, and the rounds until a condition holds.

#include "files/version.h"
#include "net/game_client.h"
#include "net/session.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace loopback_sessions
{
inline CVersion GameVersion(int executable = 7)
{
    CVersion version("Korvane");
    version.SetExecutable(executable);
    version.SetData(11);
    return version;
}

// 127.0.0.<last>, in network order.
inline std::uint32_t Address(int last)
{
    return htonl(0x7F000000u | static_cast<std::uint32_t>(last));
}

// The client's join, every machine updated between its steps (the frame
// updates the joining session too), at most 5 s; a client whose game state
// came is synchronised. A join that cannot start fails the test.
inline CGameClient::EConnectProgress Join(CSession& client, const std::function<void()>& updateAll)
{
    auto& endpoint = static_cast<CGameClient&>(client.GetEndpoint());
    const bool started = endpoint.StartConnect();
    EXPECT_TRUE(started);
    CGameClient::EConnectProgress progress =
        started ? CGameClient::EConnectProgress::PENDING : CGameClient::EConnectProgress::FAILED;
    const auto start = std::chrono::steady_clock::now();
    while (progress == CGameClient::EConnectProgress::PENDING &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    {
        updateAll();
        progress = endpoint.StepConnect(1);
    }
    if (client.GetState() == CSession::STATE_SYNCH_DATA_RECEIVED)
        client.Synchronise();
    return progress;
}

// Updates every machine until the condition holds, at most the seconds.
inline bool PumpUntil(const std::function<bool()>& done, const std::function<void()>& updateAll, double seconds = 3.0)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done())
    {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            return false;
        updateAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace loopback_sessions
