#pragma once
// The string-keyed hash table behind every definition database and the text
// database: a fixed number of buckets, each a chain of nodes pushed at its head.
// The entries carry their own names; the table never owns them.

#include <cstdint>
#include <string_view>
#include <vector>

// The hash of a key: h = (h + byte) * 61 over the bytes taken as signed 8-bit
// values, in unsigned 32-bit arithmetic (so 0xFF counts as -1).
inline uint32_t HashKey(std::string_view key)
{
    uint32_t h = 0;
    for (const char c : key)
        h = (h + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)))) * 61u;
    return h;
}

// The bucket of a key among bucketCount buckets (bucketCount > 0).
inline uint32_t GetHashBucket(std::string_view key, uint32_t bucketCount)
{
    return HashKey(key) % bucketCount;
}

// Where an entry's name lies. The default asks the entry for GetName(); an entry
// type whose name lies elsewhere specialises this or hands the table its own key.
// Get may return a string by value or by reference; the table only compares it.
template <class T>
struct CHashTableKey
{
    static decltype(auto) Get(const T& entry) { return entry.GetName(); }
};

template <class T, class TKey = CHashTableKey<T>>
class CHashTable
{
public:
    static constexpr int DEFAULT_BUCKET_COUNT = 511;

    explicit CHashTable(int bucketCount = DEFAULT_BUCKET_COUNT)
        : m_Buckets(static_cast<std::size_t>(bucketCount > 0 ? bucketCount : 1), nullptr)
    {
    }
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;
    ~CHashTable() { RemoveAll(); }

    // No test for a duplicate name: the entry added last is the one found.
    void Add(T* entry)
    {
        if (entry == nullptr)
            return;
        CNode*& head = m_Buckets[GetBucket(TKey::Get(*entry))];
        head = new CNode{entry, head};
        ++m_Count;
    }

    // The entry added last among those whose name has exactly the key's bytes
    // (case-sensitive), or null.
    T* Find(std::string_view key) const
    {
        for (const CNode* node = m_Buckets[GetBucket(key)]; node != nullptr; node = node->m_Next)
            if (std::string_view(TKey::Get(*node->m_Entry)) == key)
                return node->m_Entry;
        return nullptr;
    }

    // Frees the nodes; the bucket array stays and the table accepts new entries.
    void RemoveAll()
    {
        for (CNode*& head : m_Buckets)
        {
            CNode* node = head;
            head = nullptr;
            while (node != nullptr)
            {
                CNode* next = node->m_Next;
                delete node;
                node = next;
            }
        }
        m_Count = 0;
    }

    int GetCount() const { return m_Count; }
    int GetBucketCount() const { return static_cast<int>(m_Buckets.size()); }
    uint32_t GetBucket(std::string_view key) const
    {
        return GetHashBucket(key, static_cast<uint32_t>(m_Buckets.size()));
    }

private:
    struct CNode
    {
        T* m_Entry;
        CNode* m_Next;
    };

    int32_t m_Count = 0;
    std::vector<CNode*> m_Buckets;
};
