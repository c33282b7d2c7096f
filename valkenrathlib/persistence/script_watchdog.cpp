// The watchdog thread over the script states' activity.

#include "persistence/script_watchdog.h"

#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using CClockType = std::chrono::steady_clock;

// The limit of 3 seconds spans about fifteen polls, so a stuck state is noticed soon after it.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(200);

struct SWatched
{
    const SScriptActivity* m_Activity;
    // The count seen at the last poll that found progress or no entry, with the time of that poll.
    std::uint64_t m_LastProgress;
    CClockType::time_point m_LastChange;
};

// Never destroyed: the detached thread may poll while the program's statics go away.
struct SWatchdog
{
    std::mutex m_Lock;
    std::vector<SWatched> m_Watched;
    bool m_Started = false;
};

SWatchdog& Watchdog()
{
    static SWatchdog* const watchdog = new SWatchdog;
    return *watchdog;
}

// True when the state has shown no progress inside an entry for the whole limit.
bool IsStuck(SWatched& watched, CClockType::time_point now)
{
    const std::uint64_t progress = watched.m_Activity->m_Progress.load(std::memory_order_relaxed);
    // A state outside any entry is idle, not stuck, so its clock starts afresh at each poll.
    if (watched.m_Activity->m_Entries.load(std::memory_order_relaxed) == 0 || progress != watched.m_LastProgress)
    {
        watched.m_LastProgress = progress;
        watched.m_LastChange = now;
        return false;
    }
    return now - watched.m_LastChange >= std::chrono::seconds(SCRIPT_WATCHDOG_SECONDS);
}

[[noreturn]] void EndStuckProgram()
{
    LOG(LOG_CATEGORY_ERROR) << "\nLUA Error: a script ran for " << SCRIPT_WATCHDOG_SECONDS
                            << " seconds where the instruction budget cannot stop it (a finalizer put under __gc "
                               "after setmetatable?); the program ends"
                            << std::endl;
    std::_Exit(SCRIPT_WATCHDOG_EXIT_CODE);
}

void Watch()
{
    SWatchdog& watchdog = Watchdog();
    for (;;)
    {
        // Sleeps without the lock, so that states can be added and removed meanwhile.
        std::this_thread::sleep_for(POLL_INTERVAL);
        const std::lock_guard<std::mutex> guard(watchdog.m_Lock);
        const CClockType::time_point now = CClockType::now();
        for (SWatched& watched : watchdog.m_Watched)
        {
            if (IsStuck(watched, now))
                EndStuckProgram();
        }
    }
}
} // namespace

void WatchScriptActivity(const SScriptActivity* activity)
{
    SWatchdog& watchdog = Watchdog();
    const std::lock_guard<std::mutex> guard(watchdog.m_Lock);
    // The clock starts now, so a new state has the whole limit before it.
    watchdog.m_Watched.push_back({activity, activity->m_Progress.load(), CClockType::now()});
    if (!watchdog.m_Started)
    {
        // Started under the lock; the new thread sleeps first and then waits for the lock before
        // it reads the list.
        std::thread(Watch).detach();
        watchdog.m_Started = true;
    }
}

void UnwatchScriptActivity(const SScriptActivity* activity)
{
    // A poll holds this lock while it reads the activities, so once this function returns the
    // thread no longer touches the removed one and its owner may destroy it.
    SWatchdog& watchdog = Watchdog();
    const std::lock_guard<std::mutex> guard(watchdog.m_Lock);
    std::erase_if(watchdog.m_Watched, [activity](const SWatched& watched) { return watched.m_Activity == activity; });
}
