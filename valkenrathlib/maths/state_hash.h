#pragma once
// CStateHash: a cheap running 64-bit hash of a simulation's values, by which
// copies of a game (on other machines, with other thread counts, or after a
// load) are compared hour by hour. The order of the inputs counts, and a
// change of any one input changes the result.

#include "maths/fixed_point.h"
#include "platform/prefetch.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

class CStateHash
{
public:
    // The values a sparse list passes over at once when they are all 0.
    static constexpr std::size_t SPARSE_BLOCK = 16;

    CStateHash() = default;

    // A full step, every input bit reaching every output bit; Get finishes
    // with it.
    static std::uint64_t Step(std::uint64_t hash, std::uint64_t value)
    {
        hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
        hash ^= hash >> 31;
        hash *= 0xBF58476D1CE4E5B9ull;
        return hash ^ (hash >> 29);
    }

    // One round per 64-bit word: the word is xored in, the sum multiplied by
    // an odd constant and its high half folded down. With the other words
    // fixed, each round is a bijection of its word, so no single changed
    // input goes unseen; the rounds are cheap, which keeps an hourly hash of
    // the whole game affordable.
    void AddValue(std::uint64_t value)
    {
        m_Hash = (m_Hash ^ value) * 0x9E3779B97F4A7C15ull;
        m_Hash ^= m_Hash >> 32;
    }
    // Two or four words in one round: the first is xored into the sum before
    // the multiply, as in AddValue; the others are multiplied by odd
    // constants of their own beside it, off the sum's chain, and added. With
    // the other inputs fixed each word still maps one to one onto the sum, so
    // no single changed input goes unseen, and four words cost about what one
    // AddValue does.
    void AddWords(std::uint64_t first, std::uint64_t second)
    {
        m_Hash = (m_Hash ^ first) * 0x9E3779B97F4A7C15ull + second * 0xBF58476D1CE4E5B9ull;
        m_Hash ^= m_Hash >> 32;
    }
    void AddWords(std::uint64_t first, std::uint64_t second, std::uint64_t third, std::uint64_t fourth)
    {
        m_Hash = (m_Hash ^ first) * 0x9E3779B97F4A7C15ull +
                 (second * 0xBF58476D1CE4E5B9ull + third * 0x94D049BB133111EBull + fourth * 0xD6E8FEB86659FD93ull);
        m_Hash ^= m_Hash >> 32;
    }
    // Two 32-bit values in one word, the first in the low half.
    static std::uint64_t Pack(int first, int second)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(second)) << 32;
    }
    void AddInt(int value) { AddValue(static_cast<std::uint32_t>(value)); }
    // Two 32-bit values in one round, the first in the low half.
    void AddPair(int first, int second) { AddValue(Pack(first, second)); }
    // Values of a fixed shape, eight to a round, without their count: for
    // an object's own fields, whose number does not change.
    void AddInts(std::initializer_list<int> values) { AddInts(std::span<const int>(values.begin(), values.size())); }
    void AddInts(std::span<const int> values);
    void AddFlag(bool value) { AddValue(value ? 1u : 0u); }
    void AddFixed(CFixedPoint value) { AddInt(value.GetRaw()); }
    void AddFixed64(CFixedPoint64 value) { AddValue(static_cast<std::uint64_t>(value.GetRaw())); }
    // The values packed into words, eight to a round, without the length: for
    // lists of a fixed length.
    void AddFixedValues(std::span<const CFixedPoint> values);
    void AddFixedValues(std::initializer_list<CFixedPoint> values)
    {
        AddFixedValues(std::span<const CFixedPoint>(values.begin(), values.size()));
    }
    // The length, then the values packed into words.
    void AddFixedList(std::span<const CFixedPoint> values);
    void AddFixed64List(std::span<const CFixedPoint64> values);
    void AddIntList(std::span<const int> values);
    void AddBytes(std::span<const std::uint8_t> values);
    // The length, then each value that is not 0 with its position: for long
    // lists that are mostly 0, such as a modifier's slots or the levels of
    // research, a round per value that is set.
    void AddSparseFixedList(std::span<const CFixedPoint> values);
    // The same from only the blocks of SPARSE_BLOCK values whose bit of
    // setBlocks is on, the others taken as all 0 without reading them; blocks
    // past the 64th are always read.
    void AddSparseFixedList(std::span<const CFixedPoint> values, std::uint64_t setBlocks);
    void AddSparseFixed64List(std::span<const CFixedPoint64> values);
    void AddSparseIntList(std::span<const int> values);
    // A name, for objects known by their names.
    void AddText(std::string_view text);

    std::uint64_t Get() const { return Step(m_Hash, 0); }

    // Asks for the cache lines of a block an object's hash will read soon.
    static void Prefetch(const void* start, std::size_t bytes = 1) { PrefetchBlock(start, bytes); }

private:
    std::uint64_t m_Hash = 0x243F6A8885A308D3ull;
};
