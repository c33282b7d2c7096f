#pragma once
// The bytes that a group of script states may hold together. The states that
// run a game's scripts, one per thread that runs them, draw on one budget, so
// that the game's cap does not grow with the number of threads. Allocators of
// several threads take from it at once: it is lock-free.

#include <algorithm>
#include <atomic>
#include <cstddef>

class CScriptMemoryBudget
{
public:
    explicit CScriptMemoryBudget(std::size_t limit) : m_Limit(limit) {}
    CScriptMemoryBudget(const CScriptMemoryBudget&) = delete;
    CScriptMemoryBudget& operator=(const CScriptMemoryBudget&) = delete;

    std::size_t GetLimit() const { return m_Limit; }
    std::size_t GetHeld() const { return m_Held.load(std::memory_order_relaxed); }
    // Zero once the held bytes reach the limit (the game's own set-up may
    // take them past it).
    std::size_t GetLeft() const { return m_Limit - std::min(GetHeld(), m_Limit); }

    // Takes the bytes when they fit under the limit; false, and nothing taken,
    // when they do not.
    bool TryTake(std::size_t bytes)
    {
        std::size_t held = m_Held.load(std::memory_order_relaxed);
        do
        {
            if (bytes > m_Limit - std::min(held, m_Limit))
                return false;
        } while (!m_Held.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
        return true;
    }
    // Takes the bytes whether they fit or not.
    void Take(std::size_t bytes) { m_Held.fetch_add(bytes, std::memory_order_relaxed); }
    // Gives bytes back, never more than are held.
    void Give(std::size_t bytes)
    {
        std::size_t held = m_Held.load(std::memory_order_relaxed);
        while (!m_Held.compare_exchange_weak(held, held - std::min(bytes, held), std::memory_order_relaxed))
        {
        }
    }

private:
    const std::size_t m_Limit;
    std::atomic<std::size_t> m_Held{0};
};

// The budget of the per-thread states that run the game's scripts, of
// SCRIPT_MEMORY_LIMIT bytes.
CScriptMemoryBudget& GetGameScriptMemoryBudget();
