#pragma once
// The keep-alive of the machines of a game. Each network endpoint sends its
// peers a keep-alive control message at a steady pace, whether or not the
// game has anything to say, and notes when it last heard from each peer; a
// peer heard from for none of the silence time has vanished, long before the
// transport's own time-outs would say so. A keep-alive is transport only: it
// never reaches the session's commands, so nothing that runs or is hashed
// depends on it.

#include <chrono>
#include <functional>

struct SControlMessage;

class CKeepAliveWatch
{
public:
    using CClock = std::chrono::steady_clock;
    using FNow = std::function<CClock::time_point()>;

    // The steady clock unless the tests bring one of their own.
    explicit CKeepAliveWatch(FNow now = nullptr);
    void SetClock(FNow now);
    CClock::time_point Now() const { return m_Now(); }

    // Once at the start of each update of the endpoint. An update that comes
    // more than half the silence time after the one before means this
    // machine was away itself (a load, a save): it could hear nobody, so
    // every peer's silence is counted afresh from now.
    void BeginUpdate();
    // True at most once per keep-alive interval: the keep-alives are due.
    bool TakeKeepAliveTurn();
    // The peer last heard at that time has been silent longer than the
    // silence time (never when the setting is 0).
    bool IsSilent(CClock::time_point lastHeard) const;
    double GetSilentSeconds(CClock::time_point lastHeard) const;

    // A keep-alive carries the value 0 and no payload.
    static bool IsWellFormed(const SControlMessage& message);

private:
    FNow m_Now;
    CClock::time_point m_LastUpdate;
    CClock::time_point m_LastKeepAlive;
    // Since when this machine has been listening without a break.
    CClock::time_point m_ListeningSince;
};
