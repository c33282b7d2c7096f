#pragma once
// The lobby server's loop over its session "METASESSION": each turn updates
// the session (waiting up to the service time-out), runs every request
// received, in order, re-made from its bytes and stamped with the address,
// port and machine id of its connection, then ends the sessions whose
// connection dropped or that went silent, and applies the finished login
// checks. The application must outlive the loop.

#include <cstdint>
#include <memory>
#include <string>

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

private:
    void RunRequest(const SReceivedCommand& received);

    CMetaserverApplication& m_Application;
    std::unique_ptr<CSession> m_Session;
};
