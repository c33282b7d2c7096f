/*
 * Update measures the time since m_Last and posts a CKeepAlive only when it exceeds SECONDS.
 */
#include "application/lobby_keep_alive.h"

#include "lobby/lobby_requests.h"
#include "net/session.h"
#include "platform/clock.h"

CLobbyKeepAlive::CLobbyKeepAlive(std::unique_ptr<CClock> clock) : m_Clock(std::move(clock))
{
    if (m_Clock != nullptr)
        m_Clock->Start();
    m_Last = GetTime();
}

// Defined here because unique_ptr's deleter needs the complete CClock, which the header only
// declares.
CLobbyKeepAlive::~CLobbyKeepAlive() = default;

double CLobbyKeepAlive::GetTime() const
{
    // Without a clock the time stays 0.0, so Update never posts.
    return m_Clock != nullptr ? m_Clock->GetTime() : 0.0;
}

void CLobbyKeepAlive::Update(CSession& session, const std::string& user, const std::string& password)
{
    const double now = GetTime();
    if (now - m_Last <= SECONDS)
        return;
    session.PostCommand(std::make_unique<CKeepAlive>(user, password));
    // Counting from now makes a long gap yield one post, not a burst.
    m_Last = now;
    ++m_Count;
}
