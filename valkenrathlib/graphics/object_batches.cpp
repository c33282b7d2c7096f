// Per-type draw batches.

#include "graphics/object_batches.h"

#include <algorithm>

// Stores one entry per registered type in a growing vector, where an entry's position is the index
// handed back. Unregistering blanks the entry instead of erasing it, so the indices held by other
// types stay right. Adding, removing and clearing objects go through one bounds-checked look-up
// and do nothing when it finds no entry. The lists hold plain pointers and delete neither types
// nor objects.
int CObjectBatchList::Register(C3dObjectType* type)
{
    m_Entries.push_back(SEntry{type, {}});
    return static_cast<int>(m_Entries.size()) - 1;
}

CObjectBatchList::SEntry* CObjectBatchList::Find(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Entries.size())
        return nullptr;
    // Points into the vector, so it holds only until the next Register, which may move the
    // entries.
    return &m_Entries[static_cast<std::size_t>(index)];
}

void CObjectBatchList::Unregister(int index)
{
    if (SEntry* entry = Find(index))
    {
        entry->m_Type = nullptr;
        entry->m_Objects.clear();
    }
}

void CObjectBatchList::Append(int index, C3dVisibleObject* object)
{
    if (SEntry* entry = Find(index))
        entry->m_Objects.push_back(object);
}

void CObjectBatchList::Remove(int index, const C3dVisibleObject* object)
{
    if (SEntry* entry = Find(index))
        std::erase(entry->m_Objects, object);
}

const std::vector<C3dVisibleObject*>* CObjectBatchList::GetObjects(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_Entries.size())
        return nullptr;
    return &m_Entries[static_cast<std::size_t>(index)].m_Objects;
}

void CObjectBatchList::ClearObjects(int index)
{
    if (SEntry* entry = Find(index))
        entry->m_Objects.clear();
}

void CObjectBatchList::ClearAllObjects()
{
    for (SEntry& entry : m_Entries)
        entry.m_Objects.clear();
}

CObjectBatchList& GetAssetMeshBatches(int pass)
{
    static CObjectBatchList lists[ASSET_MESH_PASSES];
    if (pass < 0 || pass >= ASSET_MESH_PASSES)
        pass = 0;
    return lists[pass];
}
