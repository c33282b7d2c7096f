#pragma once
// Asking the cache ahead for memory a loop will read soon. Changes nothing;
// a null or empty block asks for nothing that counts.

#include <cstddef>

inline constexpr std::size_t CACHE_LINE_BYTES = 64;

inline void PrefetchBlock(const void* start, std::size_t bytes = 1)
{
    const char* first = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += CACHE_LINE_BYTES)
        __builtin_prefetch(first + offset);
}
