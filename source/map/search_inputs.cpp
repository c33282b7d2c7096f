#include "map/search_inputs.h"

#include "map/id_marks.h"
#include "map/province.h"
#include "units/unit.h"

#include <cassert>

std::atomic<std::uint64_t> CSearchInputs::s_Watch{0};
std::atomic<std::uint64_t> CSearchInputs::s_Clock{0};
std::unique_ptr<std::atomic<std::uint64_t>[]> CSearchInputs::s_Stamps;
std::size_t CSearchInputs::s_Count = 0;

namespace
{
thread_local std::vector<int>* t_Record = nullptr;

// The provinces the record of this thread holds already.
thread_local CIdMarks t_Noted;
} // namespace

std::uint64_t CSearchInputs::OpenWatch(std::size_t provinceCount)
{
    if (provinceCount != s_Count)
    {
        s_Stamps = std::make_unique<std::atomic<std::uint64_t>[]>(provinceCount);
        s_Count = provinceCount;
    }
    // Stamps of earlier watches are all below the new one's number.
    const std::uint64_t watch = s_Clock.fetch_add(1, std::memory_order_relaxed) + 1;
    s_Watch.store(watch, std::memory_order_relaxed);
    return watch;
}

bool CSearchInputs::IsUnchanged(std::uint64_t watch, const std::vector<int>& provinces)
{
    if (watch == 0 || s_Watch.load(std::memory_order_relaxed) != watch)
        return false;
    for (const int id : provinces)
    {
        if (id < 0 || static_cast<std::size_t>(id) >= s_Count)
            return false;
        if (s_Stamps[static_cast<std::size_t>(id)].load(std::memory_order_relaxed) > watch)
            return false;
    }
    return true;
}

void CSearchInputs::TouchProvince(const CProvince* province)
{
    if (province != nullptr && IsWatching())
        Stamp(province->GetProvinceID());
}

void CSearchInputs::TouchUnitPlace(const CUnit& unit)
{
    if (IsWatching())
        TouchProvince(unit.GetLocation());
}

void CSearchInputs::Stamp(int provinceId)
{
    // A province the stamps do not cover is a change the watch cannot place.
    if (provinceId < 0 || static_cast<std::size_t>(provinceId) >= s_Count)
    {
        CloseWatch();
        return;
    }
    const std::uint64_t now = s_Clock.fetch_add(1, std::memory_order_relaxed) + 1;
    s_Stamps[static_cast<std::size_t>(provinceId)].store(now, std::memory_order_relaxed);
}

CSearchReadRecord::CSearchReadRecord(std::vector<int>& provinces)
{
    assert(t_Record == nullptr && "read records do not nest");
    t_Record = &provinces;
    t_Noted.Begin();
}

CSearchReadRecord::~CSearchReadRecord()
{
    t_Record = nullptr;
}

void CSearchReadRecord::Note(int provinceId)
{
    // A province outside the map is kept as it is: it never reads as unchanged.
    if (t_Record != nullptr && (provinceId < 0 || t_Noted.Mark(static_cast<std::size_t>(provinceId))))
        t_Record->push_back(provinceId);
}

bool CSearchReadRecord::IsRecording()
{
    return t_Record != nullptr;
}
