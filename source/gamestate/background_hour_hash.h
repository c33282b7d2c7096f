#pragma once
// The hash of an hour's end, taken on the worker threads while the main
// thread goes on with what only reads the game: the computer's pass above
// all, whose last great powers leave most workers idle. The workers take it
// up only when nothing of higher priority waits for them. Whoever changes
// what the hash reads waits for it first.

#include "gamestate/step_watch.h"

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

    // Starts hashing the state as it stands at the end of the hour. One hash
    // runs at a time.
    void Start(const CGameState& state, std::int32_t hour);
    bool IsRunning() const { return m_Running; }
    // The hour's hash of the state as it stood at the start, once the
    // workers are done with it; the calling thread helps them meanwhile.
    SHourHash Wait();

private:
    struct SWork;
    std::unique_ptr<SWork> m_Work;
    bool m_Running = false;
};
