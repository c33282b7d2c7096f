// The look-up of the map objects registered under provinces.

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "graphics/3d_object.h"
#include "maprender/province_manager.h"

// Null means either an index out of range or an empty place in the list, so callers need a single
// test for both.
CGraphicalProvince* CGraphicalMap::FindEntry(int provinceIndex) const
{
    const std::vector<CGraphicalProvince*>& entries = m_ProvinceManager->GetProvinceEntries();
    if (provinceIndex < 0 || static_cast<std::size_t>(provinceIndex) >= entries.size())
        return nullptr;
    return entries[static_cast<std::size_t>(provinceIndex)];
}

void CGraphicalMap::RegisterMapObject(const C3dObject& object, int provinceIndex)
{
    // Forgetting first takes the object off its former province's count, so registering it twice
    // does not count it twice.
    ForgetMapObject(&object);
    if (CGraphicalProvince* entry = FindEntry(provinceIndex))
        ++entry->m_MapObjectCount;
    // The index is stored even when no entry matches it; such an object is known but counted
    // nowhere.
    m_ObjectProvinces[&object] = provinceIndex;
}

// The pointer serves as a key and is not followed. Forgetting an unregistered object does nothing,
// and the count does not drop below 0.
void CGraphicalMap::ForgetMapObject(const C3dObject* object)
{
    const auto found = m_ObjectProvinces.find(object);
    if (found == m_ObjectProvinces.end())
        return;
    if (found->second != -1)
        if (CGraphicalProvince* entry = FindEntry(found->second); entry != nullptr && entry->m_MapObjectCount > 0)
            --entry->m_MapObjectCount;
    m_ObjectProvinces.erase(found);
}

int CGraphicalMap::FindMapObjectProvince(const C3dObject* object) const
{
    const auto found = m_ObjectProvinces.find(object);
    // The result -1 stands both for an unregistered object and for one registered under -1.
    return found != m_ObjectProvinces.end() ? found->second : -1;
}

C3dObject* CGraphicalMap::RequireObjectiveMarker(CGraphicalProvince& entry)
{
    // A marker deleted along with its group's objects leaves a stale slot; clearing it lets a new
    // marker be made below.
    if (FindIconGroup(entry.m_ObjectiveMarker) == nullptr)
        entry.m_ObjectiveMarker = SIconSlot();
    if (entry.m_ObjectiveMarker.IsEmpty())
    {
        C3dObject* marker = MakeIcon(OBJECTIVE_MARKER, PROVINCE_ICON_GROUP);
        if (marker == nullptr)
            return nullptr;
        marker->Hide();
        PlaceObjectInProvince(entry, *marker, false);
        StoreIcon(entry.m_ObjectiveMarker, marker);
    }
    return entry.m_ObjectiveMarker.m_pObject;
}

void CGraphicalMap::HideObjectiveMarkers()
{
    // The group look-up comes before the pointer is used, so empty and stale slots are skipped.
    for (CGraphicalProvince* entry : m_ProvinceManager->GetProvinceEntries())
        if (entry != nullptr && FindIconGroup(entry->m_ObjectiveMarker) != nullptr)
            entry->m_ObjectiveMarker.m_pObject->Hide();
}
