// Fuzzes the local network scan's handling of what the probed hosts answer,
// over a transport in memory: any run of connects, disconnects and packets
// from the probes' peers and from others. The scan must neither crash nor
// list a game twice, an address it did not probe, or an uncleaned text.

#include "fuzz_input.h"
#include "fuzz_network_events.h"
#include "net/local_game_scan.h"
#include "net/network_settings.h"
#include "net/session.h"

#include <set>

namespace
{
constexpr std::uint16_t SCAN_FUZZ_PORT = 1638;

void WriteScanSeeds(const std::filesystem::path& folder)
{
    std::string answers;
    for (int peer = 0; peer < 3; ++peer)
    {
        fuzz::AppendNetworkEvent(answers, 0, peer, 0, CByteBuffer());
        fuzz::AppendNetworkEvent(answers, 2, peer, 1, EncodeControlMessage(MESSAGE_GAME_TYPE, 6));
        fuzz::AppendNetworkEvent(answers, 2, peer, 1, EncodeControlMessage(MESSAGE_GAME_STATUS, 1 + peer % 2));
        fuzz::AppendNetworkEvent(answers, 2, peer, 1, CByteBuffer("Game\xA7Y", 6));
    }
    fuzz::AppendNetworkEvent(answers, 1, 1, 0, CByteBuffer());
    fuzz::WriteSeed(folder, "answers.events", answers);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteSeedsWhenAsked(WriteScanSeeds);
    SNetworkSettings& settings = SNetworkSettings::Get();
    settings.m_LocalAddressOverride = 0x0100007Fu;
    settings.m_ScanLastAddress = fuzz::NETWORK_PEERS;
    settings.m_ScanServiceWaitMs = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSession client("fuzzscan", "NoAdress", CSessionConfiguration::MODE_LOCAL, 0, 0, 0, 0, CVersion("Korvane"));
    CFakeTransport transport(fuzz::NETWORK_PEERS);
    CLocalGameScan scan(client, &transport, SCAN_FUZZ_PORT);
    scan.Start();
    // Every address is probed: the probes hold the transport's slots.
    for (int i = 0; i < fuzz::NETWORK_PEERS; ++i)
        scan.Step();
    fuzz::QueueNetworkEvents(data, size, transport);
    while (!transport.m_Incoming.empty())
        scan.Step();
    std::set<std::uint32_t> probed;
    for (const SProbeEntry& entry : scan.GetProbeTable())
        probed.insert(entry.m_Address);
    std::set<std::uint32_t> listed;
    for (const CSessionConfiguration& game : scan.GetFoundGames())
    {
        fuzz::Require(listed.insert(game.GetAddress()).second, "A host's game is listed once");
        fuzz::Require(probed.count(game.GetAddress()) == 1, "Only probed addresses are listed");
        const std::string& text = game.GetGameName();
        fuzz::Require(text.size() <= SNetworkSettings::Get().m_MaxGameTextBytes, "A game text is cut");
        for (const char c : text)
        {
            const auto byte = static_cast<unsigned char>(c);
            fuzz::Require(byte >= 0x20 && byte != 0x7F && byte != 0xA7 && byte != 0xA3, "A game text is cleaned");
        }
    }
    scan.Stop();
    return 0;
}
