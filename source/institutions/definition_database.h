#pragma once
// The shape of the political definition tables: the entries in index order
// with the null definition at index 0, and a hash table by key in which a key
// defined twice finds the later definition. The database owns its real
// entries; the null definitions are process-wide singletons it only lists.

#include "persistence/hash_table.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The program's one database of a kind: made empty on first use, replaced
// (deleting the old one) by SetInstance, deleted at exit.
template <class TDataBase>
class CDataBaseSingleton
{
public:
    static TDataBase& GetInstance()
    {
        if (!Instance())
            Instance() = std::make_unique<TDataBase>();
        return *Instance();
    }
    // Null lets the next GetInstance make an empty one.
    static void SetInstance(std::unique_ptr<TDataBase> database) { Instance() = std::move(database); }
    static void DeleteInstance() { Instance().reset(); }
    static bool HasInstance() { return Instance() != nullptr; }

private:
    static std::unique_ptr<TDataBase>& Instance()
    {
        static std::unique_ptr<TDataBase> instance;
        return instance;
    }
};

// Definitions are found by their key, not by their localised name.
template <class T>
struct CDefinitionKey
{
    static const std::string& Get(const T& entry) { return entry.GetKey(); }
};

template <class T>
class CDefinitionDataBase
{
public:
    CDefinitionDataBase() = default;
    CDefinitionDataBase(const CDefinitionDataBase&) = delete;
    CDefinitionDataBase& operator=(const CDefinitionDataBase&) = delete;
    virtual ~CDefinitionDataBase() { Clear(); }

    // Appends the entry and enters it in the table; takes ownership of a valid one.
    void Add(T* entry)
    {
        m_Entries.reserve(m_Entries.size() + 1);
        m_Table.Add(entry);
        m_Entries.push_back(entry);
    }
    // Null on a miss.
    T* FindByName(std::string_view key) const { return m_Table.Find(key); }
    // Null outside 0 to GetCount() - 1, so that indices from input need no test of their own.
    T* GetAt(int index) const
    {
        return index >= 0 && static_cast<std::size_t>(index) < m_Entries.size()
                   ? m_Entries[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<T*>& GetEntries() const { return m_Entries; }

    // Deletes the real entries; the null definition survives.
    void Clear()
    {
        m_Table.RemoveAll();
        std::vector<T*> entries;
        entries.swap(m_Entries);
        for (T* entry : entries)
            if (entry->IsValid())
                delete entry;
    }

private:
    CHashTable<T, CDefinitionKey<T>> m_Table;
    std::vector<T*> m_Entries;
};

// The common load of a file of definitions: empties the database, lists the
// null definition (grown to the modifier keys made since it was) at index 0,
// then makes one definition per named block with make(key, index), lists it
// and lets it read its block. Deletes the reader.
template <class T, class TMake>
void LoadDefinitions(CDefinitionDataBase<T>& database, T& null, std::unique_ptr<CReader> reader, TMake make)
{
    database.Clear();
    null.GrowToKeyCount();
    database.Add(&null);
    std::string key;
    while (reader && ReadNextNamedBlock(*reader, key))
    {
        T* entry = make(key, database.GetCount());
        database.Add(entry);
        reader->ReadBlock(*entry);
    }
}

// One setup log line per definition: "<label> #<i> tag = <key> name = <name>".
template <class T>
void LogDefinitions(const CDefinitionDataBase<T>& database, const char* label)
{
    const std::vector<T*>& entries = database.GetEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        LOG(LOG_CATEGORY_SETUP) << label << " #" << i << " tag = " << entries[i]->GetKey()
                                << " name = " << entries[i]->GetName() << std::endl;
}
