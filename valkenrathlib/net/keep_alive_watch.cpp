// The pace of the keep-alives and the silence of the peers.

#include "net/keep_alive_watch.h"

#include "net/net_message.h"
#include "net/network_settings.h"

#include <algorithm>
#include <utility>

CKeepAliveWatch::CKeepAliveWatch(FNow now)
{
    SetClock(std::move(now));
}

void CKeepAliveWatch::SetClock(FNow now)
{
    m_Now = now ? std::move(now) : FNow([] { return CClock::now(); });
    m_LastUpdate = m_LastKeepAlive = m_ListeningSince = m_Now();
}

void CKeepAliveWatch::BeginUpdate()
{
    const CClock::time_point now = m_Now();
    const double gap = std::chrono::duration<double>(now - m_LastUpdate).count();
    if (gap > SNetworkSettings::Get().m_PeerSilenceSeconds / 2.0)
        m_ListeningSince = now;
    m_LastUpdate = now;
}

bool CKeepAliveWatch::TakeKeepAliveTurn()
{
    const CClock::time_point now = m_Now();
    if (std::chrono::duration<double>(now - m_LastKeepAlive).count() < SNetworkSettings::Get().m_KeepAliveSeconds)
        return false;
    m_LastKeepAlive = now;
    return true;
}

double CKeepAliveWatch::GetSilentSeconds(CClock::time_point lastHeard) const
{
    return std::chrono::duration<double>(m_Now() - std::max(lastHeard, m_ListeningSince)).count();
}

bool CKeepAliveWatch::IsSilent(CClock::time_point lastHeard) const
{
    const double limit = SNetworkSettings::Get().m_PeerSilenceSeconds;
    return limit > 0.0 && GetSilentSeconds(lastHeard) > limit;
}

bool CKeepAliveWatch::IsWellFormed(const SControlMessage& message)
{
    return message.m_Value == 0 && message.m_Payload.IsEmpty();
}
