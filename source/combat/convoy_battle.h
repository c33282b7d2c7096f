#pragma once
// A convoy raid's battle, fought out at once: the raider against a stand-in
// fleet of the convoy's escorts and transports, five rounds, the ships sunk
// booked to the convoy and its owner's war economy. Raids found during the
// units' hourly step wait in a queue until the step is over, and are fought
// on the main thread in the order of the raiders' identities.

#include "maths/fixed_point.h"

#include <memory>

class CCombatHistory;
class CConvoy;
class CUnit;

class CConvoyRaidQueue
{
public:
    CConvoyRaidQueue();
    CConvoyRaidQueue(const CConvoyRaidQueue&) = delete;
    CConvoyRaidQueue& operator=(const CConvoyRaidQueue&) = delete;
    ~CConvoyRaidQueue();

    // Safe from several threads at once. The raider is kept by identity.
    void Queue(const CUnit& raider, CConvoy& convoy, CFixedPoint damage);
    // Fights every queued raid, ordered by the raider's identity, into the
    // history; a raider that is gone or emptied, or a convoy no longer passing
    // through its province, is passed over. The queue is empty afterwards.
    void FightQueued(CCombatHistory& history);
    void Clear();
    bool IsEmpty() const;

private:
    struct SQueue;
    std::unique_ptr<SQueue> m_Queue;
};

// The raid's battle in the raider's province; false when the stand-in fleet
// has no ship (no battle). The damage factor is the raid's.
bool FightConvoyBattle(CUnit& raider, CConvoy& convoy, CFixedPoint damage, CCombatHistory& history);
