#pragma once
// The last guard against script code that runs where the instruction budget
// cannot count it: Lua 5.2 runs a finalizer with hooks off, so a loop in a
// finalizer that escaped the budgeted wrapper (a script that put a raw
// function under __gc after setmetatable) would never end. A process-wide
// thread watches every state it is given: when a state has been inside an
// entry from the game for SCRIPT_WATCHDOG_SECONDS without a sign of progress
// (an instruction hook, charged library work, a new entry), it logs one error
// line and ends the program with SCRIPT_WATCHDOG_EXIT_CODE. The program's
// other threads may still be running script code, so it ends without running
// destructors; the log sinks have written the line already.

#include <atomic>
#include <cstdint>

inline constexpr int SCRIPT_WATCHDOG_SECONDS = 3;
inline constexpr int SCRIPT_WATCHDOG_EXIT_CODE = 1;

// What one state shows the watchdog; the state's owner updates it from the
// state's thread, the watchdog reads it from its own.
struct SScriptActivity
{
    // Entries from the game that are running (call scopes, the close).
    std::atomic<int> m_Entries{0};
    // Counts the signs of progress.
    std::atomic<std::uint64_t> m_Progress{0};

    void Enter()
    {
        m_Progress.fetch_add(1, std::memory_order_relaxed);
        m_Entries.fetch_add(1, std::memory_order_relaxed);
    }
    void Leave() { m_Entries.fetch_sub(1, std::memory_order_relaxed); }
    void Progress() { m_Progress.fetch_add(1, std::memory_order_relaxed); }
};

// Starts watching (and the watchdog thread, on first use); the activity must
// stay alive until UnwatchScriptActivity returns.
void WatchScriptActivity(const SScriptActivity* activity);
void UnwatchScriptActivity(const SScriptActivity* activity);
