/*
 * Gathers the path-searching commands of a batch and runs their searches in parallel ahead of
 * execution. Prepare covers the commands up to the first daily tick, and Executed starts again
 * behind each tick, since the tick changes what searches read. Both go through PrepareFrom, which
 * opens a watch and passes its number to every search. Finish closes the watch and drops the
 * gathered pointers.
 */
#include "gamestate/move_path_preparer.h"

#include "gamestate/game_state.h"
#include "gamestate/pass_outbox.h"
#include "map/map.h"
#include "map/search_inputs.h"
#include "persistence/keywords.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

namespace
{
bool g_Enabled = true;
} // namespace

void CMovePathPreparer::SetEnabled(bool enabled)
{
    g_Enabled = enabled;
}

CMovePathPreparer& CMovePathPreparer::GetInstance()
{
    static CMovePathPreparer s_Preparer;
    return s_Preparer;
}

void CMovePathPreparer::PrepareCommand(const CCommand& command, std::uint64_t watch)
{
    // The casts are unchecked: only the two types PrepareFrom gathers may come here.
    if (command.GetType() == TOKEN_move_order)
        static_cast<const CMoveCommand&>(command).PreparePath(watch);
    else
        static_cast<const CSetOrderCommand&>(command).PreparePath(watch);
}

void CMovePathPreparer::Prepare(const CCommandList& batch)
{
    PrepareFrom(batch, 0);
}

// The hour's tick changes all a search reads: the commands after it search
// once it has run.
void CMovePathPreparer::Executed(const CCommandList& batch, std::size_t index)
{
    // With a tick at index 3 of 10 commands, gathering resumes at 4; a tick in last place starts
    // nothing.
    if (batch[index]->GetType() == TOKEN_daily_tick && index + 1 < batch.size())
        PrepareFrom(batch, index + 1);
}

bool CMovePathPreparer::HasWorkers()
{
    return CGameState::HasWorkerThreads();
}

void CMovePathPreparer::PrepareFrom(const CCommandList& batch, std::size_t first)
{
    // Cleared before the early return, so no pointers from an earlier stretch remain.
    m_Searching.clear();
    if (!g_Enabled || !HasWorkers())
        return;
    for (std::size_t index = first; index < batch.size(); ++index)
    {
        const CCommand& command = *batch[index];
        const int type = command.GetType();
        if (type == TOKEN_daily_tick)
            break;
        if (type == TOKEN_move_order ||
            (type == TOKEN_set_order && static_cast<const CSetOrderCommand&>(command).PlansPath()))
            m_Searching.push_back(&command);
    }
    const CMap* map = CMap::GetInstance();
    if (m_Searching.size() < LEAST_SEARCHES || map == nullptr)
        return;
    // Opened before the first search starts, so that all share one watch.
    const std::uint64_t watch = CSearchInputs::OpenWatch(map->GetProvinces().size());
    // Lasts until the function returns, and parallel_for returns only when every search is done.
    const CParallelPassMark mark;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, m_Searching.size(), GRAIN),
                      [this, watch](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              PrepareCommand(*m_Searching[i], watch);
                      });
}

void CMovePathPreparer::Finish()
{
    CSearchInputs::CloseWatch();
    m_Searching.clear();
}
