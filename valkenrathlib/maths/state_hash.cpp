// The state hash's step and its lists.

#include "maths/state_hash.h"

namespace
{
// Two 32-bit values as one word, the first in the low half.
std::uint64_t Pair(std::int32_t first, std::int32_t second)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(second)) << 32;
}

template <class T, class TRaw>
void AddPairs(CStateHash& hash, const std::vector<T>& values, TRaw raw)
{
    hash.AddValue(values.size());
    std::size_t i = 0;
    for (; i + 1 < values.size(); i += 2)
        hash.AddValue(Pair(raw(values[i]), raw(values[i + 1])));
    if (i < values.size())
        hash.AddValue(Pair(raw(values[i]), 0));
}
} // namespace

std::uint64_t CStateHash::Step(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 29);
}

void CStateHash::AddFixedList(const std::vector<CFixedPoint>& values)
{
    AddPairs(*this, values, [](CFixedPoint value) { return value.GetRaw(); });
}

void CStateHash::AddIntList(const std::vector<int>& values)
{
    AddPairs(*this, values, [](int value) { return value; });
}

void CStateHash::AddText(std::string_view text)
{
    std::uint64_t bytes = 0xCBF29CE484222325ull;
    for (const char c : text)
        bytes = (bytes ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    AddValue(bytes);
}
