#pragma once
// The moves and redeployments of a command batch search their paths on the
// workers before the batch runs, and those after an hour's tick once it has
// run, each from the game as it stands then, while the watch over the
// searches' inputs is open; each takes its path as it executes, in the
// batch's order, where nothing the search read has changed since, so that
// each command goes as its own search would: a machine of one thread, which
// would only search twice, searches as the commands run.

#include "net/session.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCommand;

class CMovePathPreparer : public CCommandBatchPreparer
{
public:
    static CMovePathPreparer& GetInstance();
    // Whether the searches run on more than one thread here.
    static bool HasWorkers();
    // Off: every move searches as it runs. For comparisons; on by default.
    static void SetEnabled(bool enabled);

    void Prepare(const CCommandList& batch) override;
    void Executed(const CCommandList& batch, std::size_t index) override;
    void Finish() override;

private:
    // Fewer searches than this run as their commands do; tasks take this many.
    static constexpr std::size_t LEAST_SEARCHES = 8;
    static constexpr std::size_t GRAIN = 2;

    static void PrepareCommand(const CCommand& command, std::uint64_t watch);
    // The commands from the first up to the next tick.
    void PrepareFrom(const CCommandList& batch, std::size_t first);

    std::vector<const CCommand*> m_Searching;
};
