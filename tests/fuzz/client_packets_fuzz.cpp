// Fuzzes the game client's handling of what arrives, on both channels, over a
// transport in memory: the client has connected to its server (peer 0) and
// asked for a machine id; then any run of connects, disconnects and packets
// from the server and from strangers. Only the server's packets may change
// the session.

#include "commands/command_registry.h"
#include "fuzz_input.h"
#include "fuzz_network_events.h"
#include "net/game_client.h"
#include "net/network_settings.h"
#include "net/session.h"

namespace
{
// Drives a real CGameClient through a CFakeTransport, with a new session for each input. The
// connection to peer 0 is completed first, then the input is decoded into network events and
// handed over in small batches, with an Update after each and the received commands thrown away.
// At the end no peer but 0 may be connected. On request, start-up also writes seed inputs in the
// same event format, which needs the command prototypes registered beforehand.
CVersion ClientFuzzVersion()
{
    return CVersion("Korvane");
}

void WriteClientSeeds(const std::filesystem::path& folder)
{
    std::string join;
    const std::pair<std::uint32_t, std::int32_t> messages[] = {
        {MESSAGE_MACHINE_ID_ASSIGNED, 2}, {MESSAGE_MACHINE_JOINED, 1}, {MESSAGE_MACHINE_JOINED, 2},
        {MESSAGE_SUCCESSOR_ID, 2},        {MESSAGE_SUCCESSOR_ADDRESS, 0x0200007F}, {MESSAGE_TICK_RESET, 40}};
    for (const auto& [type, value] : messages)
        fuzz::AppendNetworkEvent(join, 2, 0, 1, EncodeControlMessage(type, value));
    // Holds clones of the first three command types that have a prototype. It must not stay empty,
    // because the running seed takes its front element.
    CCommandList kept;
    for (const int token : GetCommandTypeTokens())
        if (const CCommand* prototype = CommandPrototypes::Find(token); prototype && kept.size() < 3)
            kept.push_back(prototype->Clone("seed"));
    for (const auto& command : kept)
        fuzz::AppendNetworkEvent(join, 2, 0, 0, WriteCommandPacket(*command));
    fuzz::AppendNetworkEvent(join, 2, 0, 1, MakeGameStateMessage(kept));
    fuzz::WriteSeed(folder, "join.events", join);
    // Every input meets a fresh session, so this seed repeats the whole join before its own
    // events.
    std::string running = join;
    for (const std::uint32_t type : {MESSAGE_TICK_HEARTBEAT, MESSAGE_TICK_HEARTBEAT, MESSAGE_HOT_JOIN_ACCEPTED,
                                     MESSAGE_MACHINE_LEFT, MESSAGE_MACHINE_KICKED})
        fuzz::AppendNetworkEvent(running, 2, 0, 1, EncodeControlMessage(type, 3));
    fuzz::AppendNetworkEvent(running, 0, 2, 0, CByteBuffer());
    fuzz::AppendNetworkEvent(running, 2, 2, 0, WriteCommandPacket(*kept.front()));
    fuzz::WriteSeed(folder, "running.events", running);
    // Starts empty, not from the join: a version record that differs from ClientFuzzVersion, a
    // version check and a ban reach a client that has only connected.
    std::string version;
    fuzz::AppendNetworkEvent(version, 2, 0, 1,
                             EncodeControlMessage(MESSAGE_VERSION_INFO, 0, WriteVersionRecord(CVersion("Other"))));
    fuzz::AppendNetworkEvent(version, 2, 0, 1, EncodeControlMessage(MESSAGE_CHECK_VERSION, 0));
    fuzz::AppendNetworkEvent(version, 2, 0, 1, EncodeControlMessage(MESSAGE_BANNED, 0));
    fuzz::WriteSeed(folder, "refused.events", version);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Must come before the seeds, which look up prototypes by token.
    RegisterCommandPrototypes();
    fuzz::WriteSeedsWhenAsked(WriteClientSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFakeTransport* transport = nullptr;
    CSession client("fuzzclient", CSessionConfiguration::MODE_CLIENT, ClientFuzzVersion(), [&](CSession& session) {
        auto made = std::make_unique<CFakeTransport>(fuzz::NETWORK_PEERS);
        // The raw pointer is taken before the move empties made. The client then owns the
        // transport, so the pointer is good only while the client keeps it.
        transport = made.get();
        return std::make_unique<CGameClient>(session, std::move(made), 0x0100007Fu, 1638);
    });
    // The cast is unchecked and relies on the factory above making a CGameClient.
    auto& endpoint = static_cast<CGameClient&>(client.GetEndpoint());
    fuzz::Require(endpoint.StartConnect(), "The connection starts");
    // Queued before StepConnect so that the step can find it, with the same address and port as
    // the client was given. The fuzzed events follow only afterwards, so they cannot take its
    // place.
    transport->QueueConnect(0, 0x0100007Fu, 1638);
    endpoint.StepConnect(0);

    fuzz::QueueNetworkEvents(data, size, *transport);
    std::deque<SNetEvent> events;
    // Sets all events aside and leaves the transport's queue empty, so that the loop decides how
    // many each Update meets: 20 events make batches of 8, 8 and 4, and none at all means no
    // Update.
    events.swap(transport->m_Incoming);
    while (!events.empty())
    {
        for (int i = 0; i < 8 && !events.empty(); ++i)
        {
            transport->m_Incoming.push_back(std::move(events.front()));
            events.pop_front();
        }
        endpoint.Update(false);
        // Read, never run: running needs a world.
        endpoint.ClearCommands();
        // Early commands are kept in a list of their own, so they are emptied separately after
        // each batch.
        endpoint.GetEarlyCommands().clear();
    }
    // Starts at 1 because peer 0 is the server, which may be connected or not by now.
    for (int peer = 1; peer < fuzz::NETWORK_PEERS; ++peer)
        fuzz::Require(!transport->IsPeerConnected(peer), "No stranger stays connected");
    return 0;
}
