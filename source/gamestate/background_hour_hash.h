#pragma once
// The hash of an hour's end, taken on the worker threads while the main
// thread goes on with what only reads the game: the computer's pass above
// all, whose last great powers leave most workers idle. The workers take it
// up only when nothing of higher priority waits for them. Whoever changes
// what the hash reads waits for it first.

#include <cstdint>
#include <memory>

class CGameState;

class CBackgroundHourHash
{
public:
    CBackgroundHourHash();
    ~CBackgroundHourHash();
    CBackgroundHourHash(const CBackgroundHourHash&) = delete;
    CBackgroundHourHash& operator=(const CBackgroundHourHash&) = delete;

    // Whether there are workers to take it: with none, hashing in the
    // background would only hash later.
    static bool HasWorkers();
    // Starts hashing the state as it stands now. One hash runs at a time.
    void Start(const CGameState& state);
    bool IsRunning() const { return m_Running; }
    // The hash of the state as it stood at the start, once the workers are
    // done with it; the calling thread helps them meanwhile.
    std::uint64_t Wait();

private:
    struct SWork;
    std::unique_ptr<SWork> m_Work;
    bool m_Running = false;
};
