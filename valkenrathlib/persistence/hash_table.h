#pragma once
// The string-keyed hash table behind every definition database and the text
// database: buckets, each a chain of nodes pushed at its head. The bucket array
// grows with the entries, so that a look-up walks a short chain however many
// entries there are. The entries carry their own names; the table never owns them.

#include <algorithm>
#include <cstdint>
#include <iterator>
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

// The bucket count that follows a full table: the next prime of a list that
// roughly doubles; the count itself past the list's end, where the table stops
// growing. Prime counts keep the hash's low bits from deciding the bucket alone.
inline uint32_t GetGrownBucketCount(uint32_t bucketCount)
{
    static constexpr uint32_t PRIMES[] = {1021u,     2039u,     4093u,      8191u,      16381u,     32749u,
                                          65521u,    131071u,   262139u,    524287u,    1048573u,   2097143u,
                                          4194301u,  8388593u,  16777213u,  33554393u,  67108859u,  134217689u,
                                          268435399u, 536870909u, 1073741789u};
    const uint32_t* next = std::upper_bound(std::begin(PRIMES), std::end(PRIMES), bucketCount);
    return next != std::end(PRIMES) ? *next : bucketCount;
}

template <class T, class TKey = CHashTableKey<T>>
class CHashTable
{
public:
    static constexpr int DEFAULT_BUCKET_COUNT = 511;
    // The bucket array grows once the entries outnumber the buckets this many times.
    static constexpr int MAX_LOAD = 4;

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
        if (static_cast<std::size_t>(m_Count) >= m_Buckets.size() * MAX_LOAD)
            Grow();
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

    // Calls visit with every entry, bucket after bucket, each chain from its head.
    template <class TVisit>
    void ForEach(TVisit&& visit) const
    {
        for (const CNode* head : m_Buckets)
            for (const CNode* node = head; node != nullptr; node = node->m_Next)
                visit(node->m_Entry);
    }

    int GetCount() const { return m_Count; }
    int GetBucketCount() const { return static_cast<int>(m_Buckets.size()); }
    uint32_t GetBucket(std::string_view key) const
    {
        return GetHashBucket(key, static_cast<uint32_t>(m_Buckets.size()));
    }
    // The most nodes any look-up walks: the length of the longest chain.
    int GetLongestChain() const
    {
        int longest = 0;
        for (const CNode* head : m_Buckets)
        {
            int length = 0;
            for (const CNode* node = head; node != nullptr; node = node->m_Next)
                ++length;
            longest = std::max(longest, length);
        }
        return longest;
    }

private:
    struct CNode
    {
        T* m_Entry;
        CNode* m_Next;
    };

    // Moves every node into a larger bucket array. Entries of one name share
    // a chain before and after, and keep their order in it, so the one added
    // last is still the one found.
    void Grow()
    {
        const uint32_t count = GetGrownBucketCount(static_cast<uint32_t>(m_Buckets.size()));
        if (count <= m_Buckets.size())
            return;
        std::vector<CNode*> buckets(count, nullptr);
        std::vector<CNode*> tails(buckets.size(), nullptr);
        for (CNode* head : m_Buckets)
            for (CNode* node = head; node != nullptr;)
            {
                CNode* next = node->m_Next;
                const std::size_t bucket = GetHashBucket(TKey::Get(*node->m_Entry), static_cast<uint32_t>(buckets.size()));
                node->m_Next = nullptr;
                (tails[bucket] != nullptr ? tails[bucket]->m_Next : buckets[bucket]) = node;
                tails[bucket] = node;
                node = next;
            }
        m_Buckets.swap(buckets);
    }

    int32_t m_Count = 0;
    std::vector<CNode*> m_Buckets;
};
