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
    std::uint64_t m_Hash = 0;
};

CBackgroundHourHash::CBackgroundHourHash() : m_Work(std::make_unique<SWork>())
{
}

CBackgroundHourHash::~CBackgroundHourHash()
{
    if (m_Running)
        Wait();
}

bool CBackgroundHourHash::HasWorkers()
{
    return CGameState::GetThreadSetting() != 1 && tbb::this_task_arena::max_concurrency() > 1;
}

void CBackgroundHourHash::Start(const CGameState& state)
{
    if (m_Running)
        Wait();
    m_Running = true;
    SWork& work = *m_Work;
    work.m_Arena.enqueue(work.m_Group.defer([&work, &state] { work.m_Hash = state.GetStateHash(work.m_Scratch); }));
}

std::uint64_t CBackgroundHourHash::Wait()
{
    SWork& work = *m_Work;
    if (m_Running)
    {
        work.m_Arena.execute([&work] { work.m_Group.wait(); });
        m_Running = false;
    }
    return work.m_Hash;
}
