#pragma once
// Per-type draw batches: a list of (type, objects) entries in which each
// type registers once and keeps its index for good. While a frame is
// collected the objects append themselves to their type's entry; the type
// then draws its entry and it is emptied. Entries and objects keep the order
// they came in (never an order of addresses), so frames repeat.

#include <cstddef>
#include <vector>

class C3dObjectType;
class C3dVisibleObject;

class CObjectBatchList
{
public:
    struct SEntry
    {
        // Null once the type is gone; its index is not given again.
        C3dObjectType* m_Type = nullptr;
        std::vector<C3dVisibleObject*> m_Objects;
    };

    // Appends an entry for the type and answers its index.
    int Register(C3dObjectType* type);
    // The type leaves its entry (its objects with it); the index stays taken.
    void Unregister(int index);
    // Nothing for an index the list does not hold.
    void Append(int index, C3dVisibleObject* object);
    // Every place of the object in the entry.
    void Remove(int index, const C3dVisibleObject* object);
    // The objects of the entry, null for an index the list does not hold.
    const std::vector<C3dVisibleObject*>* GetObjects(int index) const;
    void ClearObjects(int index);
    std::size_t GetEntryCount() const { return m_Entries.size(); }
    const SEntry& GetEntry(std::size_t index) const { return m_Entries[index]; }
    // Empties the objects of every entry.
    void ClearAllObjects();

private:
    SEntry* Find(int index);

    std::vector<SEntry> m_Entries;
};

// The asset mesh types' three lists, one per pass (0 to 2); a pass outside
// them answers the list of pass 0.
inline constexpr int ASSET_MESH_PASSES = 3;
CObjectBatchList& GetAssetMeshBatches(int pass);
