#pragma once
// CStateHash: a cheap running 64-bit hash of a simulation's values, by which
// copies of a game (on other machines, with other thread counts, or after a
// load) are compared hour by hour. The order of the inputs counts, and a
// change of any one input changes the result.

#include "maths/fixed_point.h"

#include <cstdint>
#include <span>
#include <string_view>

class CStateHash
{
public:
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
    void AddInt(int value) { AddValue(static_cast<std::uint32_t>(value)); }
    // Two 32-bit values in one round, the first in the low half.
    void AddPair(int first, int second)
    {
        AddValue(static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) |
                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(second)) << 32);
    }
    void AddFlag(bool value) { AddValue(value ? 1u : 0u); }
    void AddFixed(CFixedPoint value) { AddInt(value.GetRaw()); }
    void AddFixed64(CFixedPoint64 value) { AddValue(static_cast<std::uint64_t>(value.GetRaw())); }
    // The length, then the values packed into words.
    void AddFixedList(std::span<const CFixedPoint> values);
    void AddFixed64List(std::span<const CFixedPoint64> values);
    void AddIntList(std::span<const int> values);
    void AddBytes(std::span<const std::uint8_t> values);
    // The length, then each value that is not 0 with its position: for long
    // lists that are mostly 0, such as a modifier's slots or the levels of
    // research, a round per value that is set.
    void AddSparseFixedList(std::span<const CFixedPoint> values);
    void AddSparseFixed64List(std::span<const CFixedPoint64> values);
    void AddSparseIntList(std::span<const int> values);
    // A name, for objects known by their names.
    void AddText(std::string_view text);

    std::uint64_t Get() const { return Step(m_Hash, 0); }

private:
    std::uint64_t m_Hash = 0x243F6A8885A308D3ull;
};
