#pragma once
// The static keywords as a perfect hash over their lowered bytes: a word costs
// one hash, one displacement, one entry (a cache line of its own) and one
// compare, with no lock and no per-thread state. The tables are generated with the keyword table by
// tools/generate_keywords.py, which mirrors KeywordHash below exactly; change
// the two together. Dynamic keywords are not in it (see keyword_table.h).
//
// A word is keyed by its length, its first 16 bytes and, when longer, its
// last 8, each 8-byte piece hashed with the bit 0x20 set in every byte (which
// makes A to Z a to z, and keeps the keywords apart: their texts hold only
// letters, digits and "_"), and matched exactly against the keyword's lowered
// bytes, where only a letter may differ in that bit.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "persistence/keyword_table.h"
#include "persistence/token.h"

struct alignas(64) SKeywordHashEntry
{
    // The lowered pieces, and in each the bit 0x20 of the bytes that are
    // letters: a word's piece p matches when (p | case) == piece.
    std::uint64_t m_First;
    std::uint64_t m_Second;
    std::uint64_t m_Last;   // the last 8 bytes of a keyword longer than 16, else 0
    std::uint64_t m_FirstCase;
    std::uint64_t m_SecondCase;
    std::uint64_t m_LastCase;
    std::uint32_t m_Length; // never matches in an empty slot
    std::int32_t m_Id;
};

constexpr int KEYWORD_HASH_BUCKETS = 1024;
constexpr int KEYWORD_HASH_SLOTS = 2432;

extern const std::uint16_t g_KeywordHashDisplacements[KEYWORD_HASH_BUCKETS];
// The static keywords, each in the slot its hash gives; the entries of empty
// slots match no word.
extern const SKeywordHashEntry g_KeywordHashEntries[KEYWORD_HASH_SLOTS];

namespace keyword_hash
{
static_assert(std::endian::native == std::endian::little, "pieces are loaded as little-endian words");

// The bits of the first n bytes of a piece.
inline constexpr std::uint64_t KEEP[9] = {0,
                                          0xFFull,
                                          0xFFFFull,
                                          0xFFFFFFull,
                                          0xFFFFFFFFull,
                                          0xFFFFFFFFFFull,
                                          0xFFFFFFFFFFFFull,
                                          0xFFFFFFFFFFFFFFull,
                                          ~std::uint64_t{0}};

// A to Z become a to z in all eight bytes at once; every other byte stays.
inline std::uint64_t LowerPiece(std::uint64_t bytes)
{
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGH = 0x8080808080808080ull;
    const std::uint64_t low = bytes & ~HIGH;
    const std::uint64_t atLeastA = low + ONES * (0x80 - 'A');
    const std::uint64_t aboveZ = low + ONES * (0x7F - 'Z');
    const std::uint64_t upper = atLeastA & ~aboveZ & ~bytes & HIGH;
    return bytes | (upper >> 2);
}

// Up to 8 bytes of a text (size may be larger: only 8 are taken); whole
// pieces are loaded where the bytes up to limit allow it.
inline std::uint64_t LoadPiece(const char* bytes, std::size_t size, const char* limit)
{
    if (size >= 8 || limit - bytes >= 8)
    {
        std::uint64_t result;
        std::memcpy(&result, bytes, 8);
        return size >= 8 ? result : result & KEEP[size];
    }
    std::uint64_t result = 0;
    for (std::size_t i = 0; i < size; ++i)
        result |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return result;
}

// Every byte of a piece with the bit 0x20 set.
inline constexpr std::uint64_t FOLD = 0x2020202020202020ull;

inline std::uint64_t KeywordHash(std::uint64_t first, std::uint64_t second, std::uint64_t last, std::size_t length)
{
    std::uint64_t hash = (first | FOLD) * 0x9E3779B97F4A7C15ull ^ (second | FOLD) * 0xC2B2AE3D27D4EB4Full ^
                         (last | FOLD) * 0x165667B19E3779F9ull ^ length;
    return hash ^ (hash >> 32);
}

inline int KeywordSlot(std::uint64_t hash)
{
    const std::uint32_t displaced =
        static_cast<std::uint32_t>(hash >> 32) ^ g_KeywordHashDisplacements[hash & (KEYWORD_HASH_BUCKETS - 1)];
    const std::uint64_t mixed = static_cast<std::uint32_t>(displaced * 0x9E3779B1u);
    return static_cast<int>((mixed * KEYWORD_HASH_SLOTS) >> 32);
}

// The bytes 16 to length - 8 of a word against those of a keyword, ignoring case.
inline bool SameMiddle(const char* word, std::size_t length, const char* keyword)
{
    for (std::size_t i = 16; i + 8 < length; ++i)
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
        if (lower(word[i]) != lower(keyword[i]))
            return false;
    }
    return true;
}
} // namespace keyword_hash

// The id of the static keyword the word is, A to Z matching a to z; 0 when it
// is none. The word's bytes may be read up to limit (at least its end).
inline int FindStaticKeyword(const char* word, std::size_t length, const char* limit)
{
    using namespace keyword_hash;
    constexpr std::size_t LONGEST = 64;
    if (length == 0 || length > LONGEST)
        return 0;
    std::uint64_t first;
    std::uint64_t second;
    if (limit - word >= 16)
    {
        // Both pieces loaded whole and cut to the word, without a branch.
        std::memcpy(&first, word, 8);
        std::memcpy(&second, word + 8, 8);
        first &= KEEP[length < 8 ? length : 8];
        second &= KEEP[length < 8 ? 0 : length < 16 ? length - 8 : 8];
    }
    else
    {
        first = LoadPiece(word, length, limit);
        second = length > 8 ? LoadPiece(word + 8, length - 8, limit) : 0;
    }
    std::uint64_t last = 0;
    if (length > 16)
        std::memcpy(&last, word + length - 8, 8);
    const SKeywordHashEntry& entry = g_KeywordHashEntries[KeywordSlot(KeywordHash(first, second, last, length))];
    if (((first | entry.m_FirstCase) ^ entry.m_First) + ((second | entry.m_SecondCase) ^ entry.m_Second) +
            ((last | entry.m_LastCase) ^ entry.m_Last) !=
        0 || entry.m_Length != length)
        return 0;
    // "id" (11) is the first static keyword, 21 the second.
    const int index = entry.m_Id == TOKEN_FIRST_KEYWORD ? 0 : entry.m_Id - 20;
    if (length > 24 && !SameMiddle(word, length, g_StaticKeywords[index].m_Text))
        return 0;
    return entry.m_Id;
}
