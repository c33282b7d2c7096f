#pragma once
// The endpoint through which a session reaches the other machines of its game:
// the host, the client, the local endpoint of a game on one machine, or the
// lobby server's endpoint. This base holds what they share, with the default
// of every operation; the transport itself belongs to the network endpoints,
// so the base sends nothing.

#include "net/command.h"
#include "net/net_message.h"
#include "net/prepared_command.h"
#include "net/session_configuration.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CSession;

class CSessionEndpoint
{
public:
    // The wait of each service call of a network endpoint's update.
    static constexpr int SERVICE_TIMEOUT_MS = 15;

    explicit CSessionEndpoint(CSession& session);
    CSessionEndpoint(const CSessionEndpoint&) = delete;
    CSessionEndpoint& operator=(const CSessionEndpoint&) = delete;
    // Deletes the commands the lists still hold.
    virtual ~CSessionEndpoint();

    // False: the base connects to nothing.
    virtual bool Connect(bool probeOnly, int unused);
    virtual void Disconnect(int timeoutMs);
    // Sends a control message to the connected peer with this address and
    // port; nothing without a transport.
    virtual void SendToPeer(const std::uint8_t* bytes, std::size_t size, std::uint32_t address, std::uint16_t port);
    // Sends a control message to the peer of this index, or to every peer for
    // -1; -1 (nothing sent) without a transport.
    virtual int SendMessage(const std::uint8_t* bytes, std::size_t size, int peerIndex, bool reliable);
    // Takes the command over; the endpoint stamps, sends and queues it.
    virtual void PostCommand(std::unique_ptr<CCommand> command) = 0;
    // Whether Prepare does part of posting; false here: a prepared command
    // is posted whole.
    virtual bool CanPrepare() const { return false; }
    // What posting does to a command before it takes its place in the order,
    // for a command that may be prepared off the main thread
    // (CCommand::MayBePreparedOffThread). Safe on any thread while no command
    // is posted and the game stands still. Here: nothing is prepared.
    virtual SPreparedCommand Prepare(CCommand& command) const;
    // Posts the command as PostCommand would, with what was prepared for it.
    // A command prepared by another endpoint, or for a sender, a tick or
    // live endpoints that have changed since, is posted whole.
    virtual void PostPrepared(std::unique_ptr<CCommand> command, SPreparedCommand prepared);
    // A connection by its address word and port.
    struct STarget
    {
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
    };
    // The targeted asynchronous command to each target, in order, as if
    // posted once per target with its address and port; by default a copy
    // re-made from its bytes is posted for each.
    virtual void PostToEach(std::unique_ptr<CCommand> command, const std::vector<STarget>& targets);
    virtual void Update(bool synchronising) = 0;
    // The commands that the session executes at its next update.
    virtual CCommandList& GetCommands();
    virtual int QueryServer(double timeoutFactor) = 0;
    virtual std::vector<CSessionConfiguration> GetLocalGames();
    virtual void StartLocalScan();
    virtual void StopLocalScan();
    virtual const std::vector<CSessionConfiguration>& UpdateLocalScan();
    virtual bool IsScanning() const;
    // Deletes the commands of GetCommands.
    virtual void ClearCommands();
    // Copies of the commands posted or received here that no update has
    // executed yet, in the order they would run.
    virtual void CopyWaitingCommands(CCommandList& commands);
    virtual void KickMachine(int machineId);
    // 0xFFFFFFFF and 0xFFFF: no such machine.
    virtual std::uint32_t GetMachineAddress(int machineId) const;
    virtual std::uint16_t GetMachinePort(int machineId) const;
    // Commands a client receives before its game state arrives.
    CCommandList& GetPendingCommands() { return m_PendingCommands; }
    // Asynchronous commands a client receives while it synchronises.
    CCommandList& GetEarlyCommands() { return m_EarlyCommands; }
    virtual bool AllCommandsSent(int tick) const;
    virtual std::uint32_t GetLocalAddress() const;
    // The address word the endpoint's transport listens on (0: every address).
    virtual std::uint32_t GetBindAddress() const { return 0; }
    std::uint16_t GetPort() const { return m_Port; }
    // Sends the game-state message with the session's kept commands to the
    // peer of the index; the result of SendMessage.
    virtual int SendGameState(int peerIndex);
    virtual void SendCommands() = 0;

    // What the peers of a lobby server sent, oldest first, for the session's
    // owner to read and remove.
    std::deque<SReceivedCommand>& GetReceivedRequests() { return m_ReceivedRequests; }

    CSession& GetSession() const { return m_Session; }
    // How long each service call of a network endpoint's update waits for
    // the transport (a headless run need not wait for a frame).
    void SetServiceTimeout(int timeoutMs) { m_ServiceTimeout = timeoutMs; }

    // The endpoint could not make its transport: the session has failed.
    virtual bool HasFailed() const { return false; }

protected:
    CSession& m_Session;
    std::uint16_t m_Port = 0;
    int m_ServiceTimeout = SERVICE_TIMEOUT_MS;
    CCommandList m_CommandsToExecute;
    std::deque<SReceivedCommand> m_ReceivedRequests;

private:
    std::vector<CSessionConfiguration> m_FoundGames;
    CCommandList m_PendingCommands;
    CCommandList m_EarlyCommands;
};
