#include "gamestate/background_hour_hash.h"

#include "gamestate/game_state.h"
#include "gamestate/state_hash_scratch.h"

#include <tbb/task_arena.h>
#include <tbb/task_group.h>

// The arena of low priority: a worker there leaves for the main arena as
// soon as a pass of the main thread asks for workers.
struct CBackgroundHourHash::SWork
{
    tbb::task_arena m_Arena{tbb::task_arena::automatic, 0, tbb::task_arena::priority::low};
    tbb::task_group m_Group;
    // A worker's lists of its own: a thread-local one would outlive the
    // game on a worker that never ends before the program does.
    SStateHashScratch m_Scratch;
    SHourHash m_Hash;
};

CBackgroundHourHash::CBackgroundHourHash() : m_Work(std::make_unique<SWork>())
{
}

CBackgroundHourHash::~CBackgroundHourHash()
{
    if (m_Running)
        Wait();
}

void CBackgroundHourHash::Start(const CGameState& state, std::int32_t hour)
{
    if (m_Running)
        Wait();
    m_Running = true;
    SWork& work = *m_Work;
    work.m_Hash.m_Hour = hour;
    work.m_Arena.enqueue(
        work.m_Group.defer([&work, &state] { work.m_Hash.m_Hash = state.GetStateHash(work.m_Scratch); }));
}

SHourHash CBackgroundHourHash::Wait()
{
    SWork& work = *m_Work;
    if (m_Running)
    {
        work.m_Arena.execute([&work] { work.m_Group.wait(); });
        m_Running = false;
    }
    return work.m_Hash;
}
