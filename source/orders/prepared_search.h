#pragma once
// A unit's path search made ahead of the command that needs it, from the
// game as it stood when the watch over the searches' inputs opened, with
// what it read: the provinces and the unit's own readings. The command
// takes its answer only where the same search would run now and nothing it
// read has changed, so that the answer is the one the search gives then.

#include "orders/searching_unit.h"
#include "persistence/id.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPathFind;
class CProvince;
class CUnit;

class CPreparedSearch
{
public:
    enum class EFinder
    {
        PLAIN,
        SAFE,
        VERY_SAFE,
    };

    // Searches now with the finder; any thread.
    static std::shared_ptr<const CPreparedSearch> Make(std::uint64_t watch, EFinder finder, const CUnit& unit,
                                                       const CProvince& start, const CProvince& goal);
    // The search with the finder, from the answer made ahead where it holds,
    // else run now; as CPathFind::FindPath, into an empty path.
    static bool FindPath(const CPreparedSearch* ahead, EFinder finder, const CUnit& unit, const CProvince& start,
                         const CProvince& goal, std::vector<int>& path);
    static const CPathFind& GetFinder(EFinder finder);

    // While on, each answer taken is searched again and compared. For tests
    // and checking runs; the counts run over the process's life.
    struct SCounts
    {
        std::uint64_t m_Made = 0;
        std::uint64_t m_Taken = 0;
        std::uint64_t m_Checked = 0;
        std::uint64_t m_Differed = 0;
    };
    static void SetChecking(bool checking);
    static SCounts GetCounts();

private:
    // The answer, where the search would run alike now.
    bool Take(EFinder finder, const CUnit& unit, const CProvince& start, const CProvince& goal,
              std::vector<int>& path, bool& found) const;

    std::uint64_t m_Watch = 0;
    EFinder m_Finder = EFinder::PLAIN;
    const CUnit* m_Unit = nullptr;
    CID m_UnitId;
    int m_Start = 0;
    int m_Goal = 0;
    bool m_Found = false;
    std::vector<int> m_Path;
    std::vector<int> m_Reads;
    SSearchingUnitReadings m_Readings;
};

// Hands a search made ahead to the unit's order while it lives: an order
// that plans its path with the finder takes the answer where it holds.
class CPreparedSearchOffer
{
public:
    explicit CPreparedSearchOffer(const CPreparedSearch* search);
    ~CPreparedSearchOffer();
    CPreparedSearchOffer(const CPreparedSearchOffer&) = delete;
    CPreparedSearchOffer& operator=(const CPreparedSearchOffer&) = delete;

    static const CPreparedSearch* GetCurrent();

private:
    const CPreparedSearch* m_Previous;
};
