#include "map/convoy_list_edits.h"

#include <atomic>

namespace
{
// Shared by every game of the process: a change in one only costs another
// a full rebuild.
std::atomic<std::uint32_t> g_ProvinceLists{0};
std::atomic<std::uint32_t> g_AreaLists{0};
std::atomic<std::uint32_t> g_Convoys{0};
} // namespace

void CConvoyListEdits::NoteProvinceList()
{
    g_ProvinceLists.fetch_add(1, std::memory_order_relaxed);
}

void CConvoyListEdits::NoteAreaList()
{
    g_AreaLists.fetch_add(1, std::memory_order_relaxed);
}

void CConvoyListEdits::NoteConvoys()
{
    g_Convoys.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t CConvoyListEdits::GetConvoys()
{
    return g_Convoys.load(std::memory_order_relaxed);
}

std::uint32_t CConvoyListEdits::GetProvinceLists()
{
    return g_ProvinceLists.load(std::memory_order_relaxed);
}

std::uint32_t CConvoyListEdits::GetAreaLists()
{
    return g_AreaLists.load(std::memory_order_relaxed);
}
