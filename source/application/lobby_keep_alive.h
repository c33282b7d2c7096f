#pragma once
// CLobbyKeepAlive: while a game set up through the online lobby runs, the
// lobby's screen is gone but its session stays with the application; the
// lobby server logs out a player it has not heard from for a while. This
// sends that session a keep-alive with the stored login whenever more than
// ten seconds have passed since the last one.

#include <memory>
#include <string>

class CClock;
class CSession;

class CLobbyKeepAlive
{
public:
    static constexpr double SECONDS = 10.0;

    // The clock starts now; the first keep-alive follows ten seconds later.
    explicit CLobbyKeepAlive(std::unique_ptr<CClock> clock);
    ~CLobbyKeepAlive();
    CLobbyKeepAlive(const CLobbyKeepAlive&) = delete;
    CLobbyKeepAlive& operator=(const CLobbyKeepAlive&) = delete;

    // Posts the keep-alive on the session when it is due.
    void Update(CSession& session, const std::string& user, const std::string& password);
    int GetCount() const { return m_Count; }

private:
    double GetTime() const;

    std::unique_ptr<CClock> m_Clock;
    double m_Last = 0.0;
    int m_Count = 0;
};
