#pragma once
// The small blocks of one script state: Lua makes and drops a block for
// every value a call hands to the script, and the general heap spends more
// on each than the call itself. Blocks up to LARGEST bytes come from slabs
// the pool keeps, in size classes of GRANULE bytes, each class with a list
// of the blocks given back; the rest goes to the heap. A block's class
// follows from its size alone, which Lua names on every resize and free.
// One state runs on one thread at a time, and so does its pool.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VALKENRATH_POOL_POISONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VALKENRATH_POOL_POISONS 1
#endif

#ifdef VALKENRATH_POOL_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace valkenrath_detail
{
// Under the address checker a block that is not handed out may not be
// touched, but for the link that lists it.
inline void MarkHandedOut(void* block, std::size_t bytes)
{
#ifdef VALKENRATH_POOL_POISONS
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

inline void MarkGivenBack(void* block, std::size_t bytes, std::size_t link)
{
#ifdef VALKENRATH_POOL_POISONS
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + link, bytes - link);
#else
    (void)block;
    (void)bytes;
    (void)link;
#endif
}
} // namespace valkenrath_detail

class CScriptBlockPool
{
public:
    static constexpr std::size_t GRANULE = 16;
    static constexpr std::size_t LARGEST = 512;
    static constexpr std::size_t SLAB_BYTES = std::size_t{64} * 1024;

    CScriptBlockPool() = default;
    CScriptBlockPool(const CScriptBlockPool&) = delete;
    CScriptBlockPool& operator=(const CScriptBlockPool&) = delete;
    ~CScriptBlockPool();

    // A block of at least bytes (more than 0), GRANULE-aligned; null when
    // the heap has none.
    void* Allocate(std::size_t bytes);
    // The block's content up to the smaller size moves along; null, and the
    // block kept as it was, when the heap has no room.
    void* Resize(void* block, std::size_t oldBytes, std::size_t newBytes);
    void Free(void* block, std::size_t bytes);

    std::size_t GetSlabCount() const { return m_Slabs.size(); }

private:
    static constexpr std::size_t CLASS_COUNT = LARGEST / GRANULE;

    struct SFreeBlock
    {
        SFreeBlock* m_Next;
    };

    static bool IsPooled(std::size_t bytes) { return bytes <= LARGEST; }
    static std::size_t ClassOf(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) + GRANULE - 1) / GRANULE - 1; }
    static std::size_t ClassBytes(std::size_t sizeClass) { return (sizeClass + 1) * GRANULE; }

    void* TakeFromClass(std::size_t sizeClass);
    void GiveToClass(void* block, std::size_t sizeClass);

    std::array<SFreeBlock*, CLASS_COUNT> m_Free{};
    std::vector<void*> m_Slabs;
    char* m_Cursor = nullptr;
    char* m_SlabEnd = nullptr;
};

inline CScriptBlockPool::~CScriptBlockPool()
{
    for (void* slab : m_Slabs)
    {
        valkenrath_detail::MarkHandedOut(slab, SLAB_BYTES);
        std::free(slab);
    }
}

inline void* CScriptBlockPool::Allocate(std::size_t bytes)
{
    if (!IsPooled(bytes))
        return std::malloc(bytes);
    return TakeFromClass(ClassOf(bytes));
}

inline void* CScriptBlockPool::Resize(void* block, std::size_t oldBytes, std::size_t newBytes)
{
    if (!IsPooled(oldBytes) && !IsPooled(newBytes))
        return std::realloc(block, newBytes);
    if (IsPooled(oldBytes) && IsPooled(newBytes) && ClassOf(oldBytes) == ClassOf(newBytes))
        return block;
    void* resized = Allocate(newBytes);
    if (resized == nullptr)
        return nullptr;
    std::memcpy(resized, block, std::min(oldBytes, newBytes));
    Free(block, oldBytes);
    return resized;
}

inline void CScriptBlockPool::Free(void* block, std::size_t bytes)
{
    if (block == nullptr)
        return;
    if (!IsPooled(bytes))
    {
        std::free(block);
        return;
    }
    GiveToClass(block, ClassOf(bytes));
}

inline void* CScriptBlockPool::TakeFromClass(std::size_t sizeClass)
{
    const std::size_t bytes = ClassBytes(sizeClass);
    if (SFreeBlock* block = m_Free[sizeClass])
    {
        m_Free[sizeClass] = block->m_Next;
        valkenrath_detail::MarkHandedOut(block, bytes);
        return block;
    }
    if (m_Cursor == nullptr || static_cast<std::size_t>(m_SlabEnd - m_Cursor) < bytes)
    {
        // The rest of the old slab, less than this class, stays unused.
        void* slab = std::malloc(SLAB_BYTES);
        if (slab == nullptr)
            return nullptr;
        try
        {
            m_Slabs.push_back(slab);
        }
        catch (...)
        {
            std::free(slab);
            return nullptr;
        }
        m_Cursor = static_cast<char*>(slab);
        m_SlabEnd = m_Cursor + SLAB_BYTES;
        valkenrath_detail::MarkGivenBack(slab, SLAB_BYTES, 0);
    }
    void* block = m_Cursor;
    m_Cursor += bytes;
    valkenrath_detail::MarkHandedOut(block, bytes);
    return block;
}

inline void CScriptBlockPool::GiveToClass(void* block, std::size_t sizeClass)
{
    auto* freed = static_cast<SFreeBlock*>(block);
    freed->m_Next = m_Free[sizeClass];
    m_Free[sizeClass] = freed;
    valkenrath_detail::MarkGivenBack(block, ClassBytes(sizeClass), sizeof(SFreeBlock));
}
