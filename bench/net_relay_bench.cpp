// A host and three clients in one process on the loopback network: the host
// relays 10,000 small commands (each written once, then broadcast) until every
// client has run them all; and the time of a host update with nothing to do.

#include "net/game_client.h"
#include "net/game_server.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "valkenrathlib/net/probe_command.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using CBenchClock = std::chrono::steady_clock;

constexpr int RELAYED_COMMANDS = 10000;
constexpr int RELAY_CLIENTS = 3;

// Owns the host and its clients for one benchmark. The constructor connects the clients one after
// another but reports no failure itself, so callers must check AllJoined before they measure.
class CRelayGame
{
public:
    explicit CRelayGame(std::uint16_t port)
    {
        // These settings are shared, so they are changed before the sessions that depend on them
        // are created.
        SNetworkSettings& settings = SNetworkSettings::Get();
        // Every command is one packet from the host: the bench is no flood.
        settings.m_PacketBucketSize = 1e9;
        m_Host = std::make_unique<CSession>("host", "127.0.0.1", CSessionConfiguration::MODE_HOST, port, 32, 0, 0,
                                            CVersion("Korvane"));
        for (int i = 0; i < RELAY_CLIENTS; ++i)
        {
            // Gives each client its own loopback address: for i of 0, 1 and 2 the last byte is 2,
            // 3 and 4. htonl puts the value in network byte order.
            settings.m_ClientBindAddress = htonl(0x7F000002u + static_cast<std::uint32_t>(i));
            m_Clients.push_back(std::make_unique<CSession>("client" + std::to_string(i), "127.0.0.1",
                                                           CSessionConfiguration::MODE_CLIENT, port, 32, 0, 0,
                                                           CVersion("Korvane")));
            auto& client = static_cast<CGameClient&>(m_Clients.back()->GetEndpoint());
            client.StartConnect();
            // The new client is already in the list, so UpdateAll drives the host, the earlier
            // clients and this one while the connection is pending. The loop ends on any other
            // result, not just on success.
            while (client.StepConnect(0) == CGameClient::EConnectProgress::PENDING)
                UpdateAll();
            m_Clients.back()->Synchronise();
        }
    }
    void UpdateAll()
    {
        m_Host->Update();
        for (const auto& client : m_Clients)
            client->Update();
    }
    bool AllJoined() const
    {
        return std::all_of(m_Clients.begin(), m_Clients.end(),
                           [](const auto& client) { return client->GetState() == CSession::STATE_RUNNING; });
    }
    CSession& Host() { return *m_Host; }

private:
    std::unique_ptr<CSession> m_Host;
    std::vector<std::unique_ptr<CSession>> m_Clients;
};

void BM_RelayTenThousandCommands(benchmark::State& state)
{
    // Declared before the game so that it is destroyed after it, and the prototypes outlast the
    // sessions.
    CProbePrototypes prototypes;
    CRelayGame game(27638);
    if (!game.AllJoined())
    {
        state.SkipWithError("the clients did not join");
        return;
    }
    for (auto _ : state)
    {
        // The log is shared by all sessions and survives an iteration. Without clearing it, old
        // runs would count towards this iteration's total.
        SProbeLog::Runs().clear();
        // Indexed by the command's value, which lets a logged run find the time at which its
        // command was posted.
        std::vector<CBenchClock::time_point> posted(RELAYED_COMMANDS);
        std::vector<double> delays;
        delays.reserve(static_cast<std::size_t>(RELAYED_COMMANDS) * RELAY_CLIENTS);
        const auto start = CBenchClock::now();
        for (int value = 0; value < RELAYED_COMMANDS; ++value)
        {
            posted[static_cast<std::size_t>(value)] = CBenchClock::now();
            game.Host().PostCommand(std::make_unique<CProbeCommand>(value));
        }
        // The host runs each command too, so the total is 10,000 times 4, or 40,000 runs.
        const std::size_t wanted = static_cast<std::size_t>(RELAYED_COMMANDS) * (RELAY_CLIENTS + 1);
        std::size_t seen = 0;
        // The limit of 30 seconds ends the wait if some runs never arrive.
        while (SProbeLog::Runs().size() < wanted && CBenchClock::now() - start < std::chrono::seconds(30))
        {
            game.UpdateAll();
            const auto now = CBenchClock::now();
            // Continues where the last round stopped, so each run is handled once. Runs found in
            // the same round share one time stamp, so a delay is only as fine as one UpdateAll.
            for (; seen < SProbeLog::Runs().size(); ++seen)
            {
                const SProbeRun& run = SProbeLog::Runs()[seen];
                // The host's own runs count towards the total but not towards the delays, which
                // leaves up to 30,000 samples.
                if (run.m_Source != "host")
                    delays.push_back(
                        std::chrono::duration<double, std::micro>(now - posted[static_cast<std::size_t>(run.m_Value)])
                            .count());
            }
        }
        const double seconds = std::chrono::duration<double>(CBenchClock::now() - start).count();
        if (SProbeLog::Runs().size() < wanted)
            state.SkipWithError("not every client ran every command");
        // Puts the middle element in place without a full sort. With 30,000 delays that is index
        // 15,000, the upper of the two middle values.
        std::nth_element(delays.begin(), delays.begin() + static_cast<std::ptrdiff_t>(delays.size() / 2), delays.end());
        // Counts each command once, however many clients ran it: 10,000 commands in half a second
        // give 20,000.
        state.counters["commands_per_second"] = RELAYED_COMMANDS / seconds;
        state.counters["median_delay_us"] = delays.empty() ? 0.0 : delays[delays.size() / 2];
        // Reports the span from just before the first post to the end of the wait, so clearing the
        // log and allocating the vectors are not included. UseManualTime makes the benchmark use
        // this value.
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_RelayTenThousandCommands)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleHostUpdate(benchmark::State& state)
{
    CProbePrototypes prototypes;
    // Uses a different port from the relay benchmark's game.
    CRelayGame game(27639);
    if (!game.AllJoined())
    {
        state.SkipWithError("the clients did not join");
        return;
    }
    // Only the host is updated here; the joined clients stay connected but are not driven.
    for (auto _ : state)
        game.Host().Update();
}
BENCHMARK(BM_IdleHostUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
