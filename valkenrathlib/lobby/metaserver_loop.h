#pragma once
// The lobby server's loop over its session "METASESSION": each turn updates
// the session (waiting up to the service time-out), runs every request
// received, in order, re-made from its bytes and stamped with the address,
// port and machine id of its connection (a request that fails in the store
// or otherwise throws is logged, and the loop goes on), then ends the
// sessions whose connection dropped or that went silent and the connections
// that never logged in (looked for every 100 ms, which the network wait
// never exceeds), and
// applies the finished login checks and rates the finished ladder games.
// It counts the requests and
// the store's statements of each kind, and times the work of each turn after
// the session's update (the wait for network events left out). The
// application must outlive the loop.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMetaserverApplication;
class CSession;
class CVersion;
struct SReceivedCommand;

class CMetaserverLoop
{
public:
    CMetaserverLoop(CMetaserverApplication& application, const std::string& listen, int port, const CVersion& version);
    // Logs every session out.
    ~CMetaserverLoop();
    CMetaserverLoop(const CMetaserverLoop&) = delete;
    CMetaserverLoop& operator=(const CMetaserverLoop&) = delete;

    // The session could not bind.
    bool HasFailed() const;
    void Turn();
    // The longest wait of a turn for network events.
    void SetServiceTimeout(int milliseconds);
    CSession& GetSession() const { return *m_Session; }
    // Per request kind: requests and statements; then the turns' median and
    // longest work.
    void PrintStatistics(std::ostream& out) const;

    struct SRequestCount
    {
        std::uint64_t m_Requests = 0;
        std::uint64_t m_Statements = 0;
    };
    const std::map<int, SRequestCount>& GetRequestCounts() const { return m_Counts; }

private:
    void RunRequest(const SReceivedCommand& received);
    // Sends away the connections that have had no logged-in session for the
    // login time-out (a login whose check runs keeps its connection).
    void EndConnectionsWithoutLogin(std::chrono::steady_clock::time_point now);
    void RecordTurn(std::chrono::steady_clock::duration work);

    CMetaserverApplication& m_Application;
    std::unique_ptr<CSession> m_Session;
    std::map<int, SRequestCount> m_Counts;
    // Turns by their work in microseconds, and the longest.
    std::map<std::int64_t, std::uint64_t> m_TurnMicroseconds;
    std::uint64_t m_Turns = 0;
    std::int64_t m_LongestTurn = 0;
    std::chrono::steady_clock::time_point m_LastIdleCheck{};
    // Machines without a session, since when.
    std::map<int, std::chrono::steady_clock::time_point> m_WithoutLogin;
    std::uint64_t m_FailedRequests = 0;
};
