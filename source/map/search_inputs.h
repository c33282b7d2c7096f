#pragma once
// The watch over what a unit's path search reads, for searches made ahead of
// the commands that take them. While the watch is open, each change of a
// province's part of it (the units there and what the searches read of them,
// its battles, bases and intelligence) stamps the province with the clock,
// and a change of what any search may read (relations, controllers, owners,
// owner areas, the hour itself) closes the watch. A search made when the
// watch opened still answers while the watch is open and no province it
// read has a later stamp. Nothing here is saved or hashed; a closed watch
// costs a change one load.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CProvince;
class CUnit;

class CSearchInputs
{
public:
    // Opens a new watch over the map's provinces and answers its number.
    // On the main thread, outside the parallel passes.
    static std::uint64_t OpenWatch(std::size_t provinceCount);
    // Closes the watch: any change of what every search may read.
    static void CloseWatch() { s_Watch.store(0, std::memory_order_relaxed); }
    static bool IsWatching() { return s_Watch.load(std::memory_order_relaxed) != 0; }
    // True while the watch of the number is open and none of the provinces
    // changed since it opened.
    static bool IsUnchanged(std::uint64_t watch, const std::vector<int>& provinces);

    static void TouchProvince(int provinceId)
    {
        if (IsWatching())
            Stamp(provinceId);
    }
    static void TouchProvince(const CProvince* province);
    // The province the unit stands in: a change of what searches read of it.
    static void TouchUnitPlace(const CUnit& unit);

private:
    static void Stamp(int provinceId);

    static std::atomic<std::uint64_t> s_Watch;
    static std::atomic<std::uint64_t> s_Clock;
    static std::unique_ptr<std::atomic<std::uint64_t>[]> s_Stamps;
    static std::size_t s_Count;
};

// The provinces a search on this thread reads, gathered while the scope
// lives, each once.
class CSearchReadRecord
{
public:
    explicit CSearchReadRecord(std::vector<int>& provinces);
    ~CSearchReadRecord();
    CSearchReadRecord(const CSearchReadRecord&) = delete;
    CSearchReadRecord& operator=(const CSearchReadRecord&) = delete;

    // Notes the province on the record of this thread, if one is open.
    static void Note(int provinceId);
    static bool IsRecording();

};
