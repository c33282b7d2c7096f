#pragma once
// The warning of enemy landings: the armies of countries at war with the
// local player that are heading ashore onto provinces he controls are
// collected per enemy country as their paths are set, and once an hour
// each enemy with a new landing raises one "INVADEDUS" message. The tracker
// serves this machine's player only: it is neither saved nor hashed, and
// its entries last until the local country changes.

#include "persistence/country_tag.h"
#include "persistence/ref.h"

#include <map>
#include <thread>
#include <vector>

class CUnit;

class CInvasionTracker
{
public:
    // The unit's path was set: an invader joins its owner's entry.
    void RecordUnit(const CUnit& unit);
    // The hour's warnings, at the start of the hourly update.
    void Update();
    // A new or loaded game starts without entries.
    void Clear();

    // The unit's owner is an enemy of the local player's country, and the
    // unit lands from the sea on a province that country controls.
    static bool IsInvader(const CUnit& unit);

    // The entry of the enemy country's index: its units in the order added.
    std::vector<CUnit*> GetUnits(int enemy) const;
    bool IsPending(int enemy) const;

private:
    struct SEntry
    {
        std::vector<CRef<CUnit>> m_Units;
        bool m_Pending = false;
    };

    void Announce(SEntry& entry) const;

    CCountryTag m_Country;
    // Ordered by the enemy's index, so warnings come in that order.
    std::map<int, SEntry> m_Entries;
    // Paths are set and hours run on the main thread only; the entries take
    // no lock.
    std::thread::id m_MainThread = std::this_thread::get_id();
};
