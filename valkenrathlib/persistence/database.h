#pragma once
// The shape of every table of definitions: the entries in the order they were
// read, owned by the database, and a hash table that finds them by name. Each
// database type is reached through a get-instance operation over a static
// CDataBaseHolder, which deletes the database and its entries at exit.

#include "persistence/hash_table.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

template <class T, class TKey = CHashTableKey<T>>
class CDataBase
{
public:
    using CEntry = T;

    CDataBase() = default;
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;
    virtual ~CDataBase() { Clear(); }

    // Takes ownership. An entry of a name already present is kept too; the one
    // added last is found by name, and both are deleted with the database.
    void Add(T* entry)
    {
        if (entry == nullptr)
            return;
        std::unique_ptr<T> owned(entry);
        m_Entries.reserve(m_Entries.size() + 1);
        m_Table.Add(entry);
        m_Entries.push_back(owned.release());
    }

    // Null on a miss; the caller substitutes its null object or reports the name.
    T* FindByName(std::string_view name) const { return m_Table.Find(name); }

    // The entries in reading order.
    const std::vector<T*>& GetEntries() const { return m_Entries; }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    // Null for an index outside 0 to GetCount() - 1, so indices read from input
    // need no test of their own before the look-up.
    T* GetAt(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < m_Entries.size() ? m_Entries[static_cast<std::size_t>(index)]
                                                                                : nullptr;
    }
    // Position of the entry in reading order, or -1.
    int GetIndex(const T* entry) const
    {
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i] == entry)
                return static_cast<int>(i);
        return -1;
    }

    // Deletes every entry through its virtual destructor and empties both the
    // vector and the table, which then accept new entries.
    void Clear()
    {
        m_Table.RemoveAll();
        std::vector<T*> entries;
        entries.swap(m_Entries);
        for (T* entry : entries)
            delete entry;
    }

    const CHashTable<T, TKey>& GetTable() const { return m_Table; }

private:
    CHashTable<T, TKey> m_Table;
    std::vector<T*> m_Entries;
};

// The static owning holder of one database: made on first use, deleted with its
// entries by DeleteInstance or when the holder is destroyed at exit.
template <class TDataBase>
class CDataBaseHolder
{
public:
    CDataBaseHolder() = default;
    CDataBaseHolder(const CDataBaseHolder&) = delete;
    CDataBaseHolder& operator=(const CDataBaseHolder&) = delete;
    ~CDataBaseHolder() { DeleteInstance(); }

    TDataBase& GetInstance()
    {
        if (!m_Instance)
            m_Instance = std::make_unique<TDataBase>();
        return *m_Instance;
    }
    bool HasInstance() const { return m_Instance != nullptr; }
    void DeleteInstance()
    {
        if (m_Instance)
        {
            m_Instance->Clear();
            m_Instance.reset();
        }
    }

private:
    std::unique_ptr<TDataBase> m_Instance;
};
