// Fuzzes the lobby server's handling of what peers send, on both channels,
// over a transport in memory: any run of connects, disconnects and packets.
// The server must neither crash nor give a machine id twice, must relay
// nothing a client sent, and must keep what waits for the lobby within its
// bounds, each request with the machine id of its connection.

#include "fuzz_input.h"
#include "fuzz_network_events.h"
#include "net/meta_server.h"
#include "net/network_settings.h"
#include "net/session.h"

#include <map>
#include <set>

namespace
{
// Shared by the session and the seed's connection request, so that the two versions agree.
CVersion MetaFuzzVersion()
{
    return CVersion("Korvane");
}

void WriteMetaSeeds(const std::filesystem::path& folder)
{
    std::string join;
    fuzz::AppendNetworkEvent(join, 0, 1, 0, CByteBuffer());
    fuzz::AppendNetworkEvent(join, 2, 1, 1,
                             EncodeControlMessage(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(MetaFuzzVersion())));
    fuzz::WriteSeed(folder, "join.events", join);
    // Starts from the join events, so the eight packets and the closing event come from a peer
    // that has already asked to connect.
    std::string requests = join;
    for (int i = 0; i < 8; ++i)
        fuzz::AppendNetworkEvent(requests, 2, 1, 0, EncodeControlMessage(static_cast<std::uint32_t>(i), i));
    fuzz::AppendNetworkEvent(requests, 1, 1, 0, CByteBuffer());
    fuzz::WriteSeed(folder, "requests.events", requests);
    std::string questions;
    // Uses peer 2, which sends its three questions without a connection request of its own.
    fuzz::AppendNetworkEvent(questions, 0, 2, 0, CByteBuffer());
    for (const std::uint32_t type : {MESSAGE_VERSION_REQUEST, MESSAGE_TYPE_REQUEST, MESSAGE_GAME_INFO_REQUEST})
        fuzz::AppendNetworkEvent(questions, 2, 2, 1, EncodeControlMessage(type, 0));
    fuzz::WriteSeed(folder, "questions.events", join + questions);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteSeedsWhenAsked(WriteMetaSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFakeTransport* transport = nullptr;
    CSession meta("fuzzmeta", CSessionConfiguration::MODE_META_SERVER, MetaFuzzVersion(), [&](CSession& session) {
        auto made = std::make_unique<CFakeTransport>(fuzz::NETWORK_PEERS);
        // Taken before the move, which leaves made empty. The server owns the transport from then
        // on, so the raw pointer is good only while the session lives.
        transport = made.get();
        return std::make_unique<CMetaServer>(session, std::move(made), 1638);
    });
    fuzz::QueueNetworkEvents(data, size, *transport);
    std::deque<SNetEvent> events;
    // Sets the whole run aside and leaves the transport's queue empty, so that the loop can hand
    // the events over in portions.
    events.swap(transport->m_Incoming);
    CSessionEndpoint& endpoint = meta.GetEndpoint();
    while (!events.empty())
    {
        // At most eight events go in before each update: 20 events make portions of 8, 8 and 4.
        // The server's state is thus carried across several updates.
        for (int i = 0; i < 8 && !events.empty(); ++i)
        {
            transport->m_Incoming.push_back(std::move(events.front()));
            events.pop_front();
        }
        endpoint.Update(false);
    }
    const std::vector<int>& ids = meta.GetMachineIds();
    // A set drops repeats, so the sizes differ as soon as one id occurs twice: 2, 3, 3 gives 2
    // against 3.
    fuzz::Require(std::set<int>(ids.begin(), ids.end()).size() == ids.size(), "Every machine id is given once");
    for (const auto& sent : transport->m_Sent)
        fuzz::Require(sent.m_Channel != COMMAND_CHANNEL, "Nothing a client sent is relayed");
    const SNetworkSettings& settings = SNetworkSettings::Get();
    const auto& requests = endpoint.GetReceivedRequests();
    // This target never takes a request out, so the queue is checked as the whole run left it.
    fuzz::Require(requests.size() <= settings.m_MaxUnreadRequests, "The waiting requests stay within the bound");
    std::map<int, std::size_t> perMachine;
    for (const SReceivedCommand& request : requests)
    {
        fuzz::Require(request.m_SenderMachineId >= 2, "Every request comes from a machine with an id");
        fuzz::Require(request.m_Payload.GetSize() <= settings.m_MaxCommandPacketBytes, "No request is oversized");
        ++perMachine[request.m_SenderMachineId];
    }
    // The total alone would let one machine fill the queue, so each machine's share is checked as
    // well.
    for (const auto& [machine, count] : perMachine)
        fuzz::Require(count <= settings.m_MaxUnreadRequestsPerPeer, "A machine's waiting requests stay within the bound");
    return 0;
}
