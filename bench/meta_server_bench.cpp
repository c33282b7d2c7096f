// A lobby server with 500 lobby clients in one process, each client with a
// transport of its own on the loopback network: the time until every client
// has its machine id, and the time of a server update with 500 idle peers.

#include "net/game_client.h"
#include "net/meta_server.h"
#include "net/network_settings.h"
#include "net/session.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
using CBenchClock = std::chrono::steady_clock;

constexpr int LOBBY_CLIENTS = 500;

class CLobbyCrowd
{
public:
    explicit CLobbyCrowd(std::uint16_t port)
    {
        SNetworkSettings& settings = SNetworkSettings::Get();
        settings.m_ClientPeerSlots = 1;
        settings.m_ClientBindAddress = 0;
        m_Meta = std::make_unique<CSession>("meta", "127.0.0.1", CSessionConfiguration::MODE_META_SERVER, port, 0, 0,
                                            0, CVersion("Korvane"));
        for (int i = 0; i < LOBBY_CLIENTS; ++i)
            m_Clients.push_back(std::make_unique<CSession>("lobby" + std::to_string(i), "127.0.0.1",
                                                           CSessionConfiguration::MODE_CLIENT, port, 32, 0, 0,
                                                           CVersion("Korvane")));
    }
    // Connects every client; the seconds until all had their ids, or a
    // negative number when some did not within the limit.
    double JoinAll(double limitSeconds)
    {
        const auto start = CBenchClock::now();
        std::vector<bool> pending(m_Clients.size(), true);
        for (const auto& client : m_Clients)
            Endpoint(*client).StartConnect();
        std::size_t joined = 0;
        while (joined < m_Clients.size())
        {
            if (CBenchClock::now() - start > std::chrono::duration<double>(limitSeconds))
                return -1.0;
            m_Meta->Update();
            for (std::size_t i = 0; i < m_Clients.size(); ++i)
            {
                if (!pending[i])
                    continue;
                if (Endpoint(*m_Clients[i]).StepConnect(0) != CGameClient::EConnectProgress::PENDING)
                {
                    pending[i] = false;
                    ++joined;
                }
            }
        }
        const double seconds = std::chrono::duration<double>(CBenchClock::now() - start).count();
        const bool all = std::all_of(m_Clients.begin(), m_Clients.end(),
                                     [](const auto& client) { return client->GetMachineId() > 1; });
        return all ? seconds : -1.0;
    }
    CSession& Meta() { return *m_Meta; }

private:
    static CGameClient& Endpoint(CSession& client) { return static_cast<CGameClient&>(client.GetEndpoint()); }

    std::unique_ptr<CSession> m_Meta;
    std::vector<std::unique_ptr<CSession>> m_Clients;
};

void BM_FiveHundredLobbyClientsGetTheirIds(benchmark::State& state)
{
    const SNetworkSettings saved = SNetworkSettings::Get();
    for (auto _ : state)
    {
        CLobbyCrowd crowd(27640);
        const double seconds = crowd.JoinAll(60.0);
        if (seconds < 0.0)
        {
            state.SkipWithError("not every client got its id");
            break;
        }
        state.counters["seconds_until_all_ids"] = seconds;
        state.SetIterationTime(seconds);
    }
    SNetworkSettings::Get() = saved;
}
BENCHMARK(BM_FiveHundredLobbyClientsGetTheirIds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleMetaServerUpdateWithFiveHundredPeers(benchmark::State& state)
{
    const SNetworkSettings saved = SNetworkSettings::Get();
    CLobbyCrowd crowd(27641);
    if (crowd.JoinAll(60.0) < 0.0)
    {
        state.SkipWithError("not every client got its id");
        SNetworkSettings::Get() = saved;
        return;
    }
    for (auto _ : state)
        crowd.Meta().Update();
    SNetworkSettings::Get() = saved;
}
BENCHMARK(BM_IdleMetaServerUpdateWithFiveHundredPeers)->Unit(benchmark::kMicrosecond);
} // namespace
