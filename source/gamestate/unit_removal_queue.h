#pragma once
// The identities of units that must leave the game, pushed from any thread of
// the parallel passes and taken on the main thread after them.

#include "persistence/id.h"

#include <memory>
#include <vector>

class CUnitRemovalQueue
{
public:
    CUnitRemovalQueue();
    CUnitRemovalQueue(const CUnitRemovalQueue&) = delete;
    CUnitRemovalQueue& operator=(const CUnitRemovalQueue&) = delete;
    ~CUnitRemovalQueue();

    // Safe from several threads at once.
    void Push(const CID& id);
    // Empties the queue: its identities sorted by type and id, each once, so
    // that the order of removal does not depend on the order of the pushes.
    std::vector<CID> TakeSorted();
    bool IsEmpty() const;
    // Not while identities are pushed.
    bool Contains(const CID& id) const;

private:
    struct SQueue;
    std::unique_ptr<SQueue> m_Queue;
};
