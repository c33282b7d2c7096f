// Fuzzes the game host's handling of what peers send, on both channels, over
// a transport in memory: any run of connects, disconnects and packets. The
// host must neither crash nor give a machine id twice, and everything it
// relays must be a command it read.

#include "commands/command_registry.h"
#include "fuzz_input.h"
#include "fuzz_network_events.h"
#include "net/game_server.h"
#include "net/network_settings.h"
#include "net/session.h"

#include <set>

namespace
{
CVersion HostFuzzVersion()
{
    return CVersion("Korvane");
}

void WriteHostSeeds(const std::filesystem::path& folder)
{
    std::string join;
    fuzz::AppendNetworkEvent(join, 0, 1, 0, CByteBuffer());
    fuzz::AppendNetworkEvent(join, 2, 1, 1,
                             EncodeControlMessage(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(HostFuzzVersion())));
    fuzz::WriteSeed(folder, "join.events", join);
    std::string commands = join;
    for (const int token : GetCommandTypeTokens())
        if (const CCommand* prototype = CommandPrototypes::Find(token); prototype && commands.size() < 2000)
            fuzz::AppendNetworkEvent(commands, 2, 1, 0, WriteCommandPacket(*prototype));
    fuzz::WriteSeed(folder, "commands.events", commands);
    std::string questions;
    fuzz::AppendNetworkEvent(questions, 0, 2, 0, CByteBuffer());
    for (const std::uint32_t type : {MESSAGE_VERSION_REQUEST, MESSAGE_TYPE_REQUEST, MESSAGE_GAME_INFO_REQUEST,
                                     MESSAGE_REJOIN_REQUEST, MESSAGE_HOT_JOIN_REQUEST})
        fuzz::AppendNetworkEvent(questions, 2, 2, 1, EncodeControlMessage(type, 0, WriteStringPayload("Anna")));
    fuzz::AppendNetworkEvent(questions, 1, 2, 0, CByteBuffer());
    fuzz::WriteSeed(folder, "questions.events", join + questions);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterCommandPrototypes();
    fuzz::WriteSeedsWhenAsked(WriteHostSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFakeTransport* transport = nullptr;
    CSession host("fuzzhost", CSessionConfiguration::MODE_HOST, HostFuzzVersion(), [&](CSession& session) {
        auto made = std::make_unique<CFakeTransport>(fuzz::NETWORK_PEERS);
        transport = made.get();
        return std::make_unique<CGameServer>(session, std::move(made), 1638);
    });
    fuzz::QueueNetworkEvents(data, size, *transport);
    std::deque<SNetEvent> events;
    events.swap(transport->m_Incoming);
    CSessionEndpoint& endpoint = host.GetEndpoint();
    while (!events.empty())
    {
        // A few events an update, so that the buckets and the ticks move.
        for (int i = 0; i < 8 && !events.empty(); ++i)
        {
            transport->m_Incoming.push_back(std::move(events.front()));
            events.pop_front();
        }
        endpoint.Update(false);
        // The commands are read, never run: running them needs a world.
        endpoint.ClearCommands();
    }
    const std::vector<int>& ids = host.GetMachineIds();
    fuzz::Require(std::set<int>(ids.begin(), ids.end()).size() == ids.size(), "Every machine id is given once");
    for (const auto& sent : transport->m_Sent)
        if (sent.m_Channel == COMMAND_CHANNEL)
            fuzz::Require(ReadCommandPacket(sent.m_Bytes.GetData(), sent.m_Bytes.GetSize(), "relay") != nullptr,
                          "Every relayed command reads");
    return 0;
}
