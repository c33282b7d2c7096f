#pragma once
// The endpoint of a game that runs on one machine: no network, but every
// posted command goes through the same writing and parsing as in a networked
// game, so that a command that would not survive the wire fails here too.
// Every live local endpoint of the process gets its own copy of each command.

#include "net/session_endpoint.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class CLocalEndpoint : public CSessionEndpoint
{
public:
    explicit CLocalEndpoint(CSession& session);
    ~CLocalEndpoint() override;

    // The session runs (state 4); its observers hear of it when it did not before.
    bool Connect(bool probeOnly, int unused) override;
    // The session is not connected (state 0); no one is told.
    void Disconnect(int timeoutMs) override;
    // May be called from any thread. Stamps the sender (this machine), drops an
    // invalid command, stamps the tick (0 past 32767) and, unless targeted
    // asynchronous, the next identity; then writes it once and queues a copy
    // read back from those bytes on every live local endpoint.
    void PostCommand(std::unique_ptr<CCommand> command) override;
    // True while this is the only live local endpoint.
    bool CanPrepare() const override;
    // Does what PostCommand does up to the identity: stamps the sender and
    // the tick, checks the command and, when it holds, writes it and reads it
    // back for this endpoint.
    SPreparedCommand Prepare(CCommand& command) const override;
    // Unless refused, gives the command read back the next identity (not a
    // targeted asynchronous one) and queues it.
    void PostPrepared(std::unique_ptr<CCommand> command, SPreparedCommand prepared) override;
    // Moves the queued commands to the commands to execute and advances the
    // session's network tick.
    void Update(bool synchronising) override;
    // 3: a local game is always there.
    int QueryServer(double timeoutFactor) override;
    void SendCommands() override;
    // The commands to execute, then those queued since the last update.
    void CopyWaitingCommands(CCommandList& commands) override;

    // The network tick above which commands are stamped 0.
    static constexpr int HIGHEST_STAMPED_TICK = 0x7FFF;

private:
    std::uint16_t StampTick() const;
    bool IsPreparedHere(const SPreparedCommand& prepared) const;
    void Push(std::unique_ptr<CCommand> command);

    std::mutex m_QueueLock;
    std::deque<std::unique_ptr<CCommand>> m_Queue;
    std::atomic<std::uint32_t> m_NextIdentity{1};
};
