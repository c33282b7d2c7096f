// korvane-udp-relay: a bad network between the machines of a game on this
// computer, for development and tests. It ends after --lifetime seconds or on
// SIGTERM and writes its counters to --stats and to stderr.

#include "udp_relay.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
constexpr const char* USAGE =
    "usage: korvane-udp-relay --listen 127.0.0.1:P --forward 127.0.0.1:Q [--seed S] [--drop P] [--duplicate P]\n"
    "                         [--reorder P] [--delay-ms MIN-MAX] [--lifetime SECONDS] [--stats FILE]\n"
    "  Relays UDP datagrams from the clients on P to the host on Q and back, one upstream socket per\n"
    "  client. Probabilities are 0 to 1; each direction draws from its own generator seeded by S.\n";

volatile std::sig_atomic_t s_Stop = 0;

void OnStopSignal(int)
{
    s_Stop = 1;
}

// Through a temporary file renamed over the old one.
bool WriteStats(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        if (!(file << text) || !file.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    SUdpRelayOptions options;
    std::string error;
    if (!ParseUdpRelayArguments(argc, argv, options, error))
    {
        std::fprintf(stderr, "korvane-udp-relay: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    CUdpRelay relay(options);
    if (!relay.Open())
    {
        std::fprintf(stderr, "korvane-udp-relay: %s\n", relay.GetError().c_str());
        return 1;
    }
    std::fprintf(stderr, "korvane-udp-relay: listening on port %u\n", static_cast<unsigned>(relay.GetListenPort()));
    relay.Run(&s_Stop);
    const std::string stats = relay.GetCounters().ToText();
    std::fprintf(stderr, "%s", stats.c_str());
    if (!options.m_StatsFile.empty() && !WriteStats(options.m_StatsFile, stats))
    {
        std::fprintf(stderr, "korvane-udp-relay: cannot write %s\n", options.m_StatsFile.c_str());
        return 1;
    }
    return 0;
}
