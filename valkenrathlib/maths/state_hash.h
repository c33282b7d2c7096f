#pragma once
// CStateHash: a cheap running 64-bit hash of a simulation's values, by which
// copies of a game (on other machines, with other thread counts, or after a
// load) are compared hour by hour. The order of the inputs counts, and a
// change of any one input changes the result.

#include "maths/fixed_point.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CStateHash
{
public:
    CStateHash() = default;
    explicit CStateHash(std::uint64_t start) : m_Hash(start) {}

    // One step: every input bit reaches every output bit.
    static std::uint64_t Step(std::uint64_t hash, std::uint64_t value);

    void AddValue(std::uint64_t value) { m_Hash = Step(m_Hash, value); }
    void AddInt(int value) { AddValue(static_cast<std::uint32_t>(value)); }
    void AddFlag(bool value) { AddValue(value ? 1u : 0u); }
    void AddFixed(CFixedPoint value) { AddInt(value.GetRaw()); }
    void AddFixed64(CFixedPoint64 value) { AddValue(static_cast<std::uint64_t>(value.GetRaw())); }
    // The length and every value, two to a step: long lists such as a
    // modifier's slots cost half the steps.
    void AddFixedList(const std::vector<CFixedPoint>& values);
    void AddIntList(const std::vector<int>& values);
    // A name, for objects known by their names.
    void AddText(std::string_view text);

    std::uint64_t Get() const { return m_Hash; }

private:
    std::uint64_t m_Hash = 0;
};
