// The state hash's lists.

#include "maths/state_hash.h"

#include <algorithm>
#include <cstring>

void CStateHash::AddFixedList(std::span<const CFixedPoint> values)
{
    AddValue(values.size());
    std::size_t i = 0;
    for (; i + 1 < values.size(); i += 2)
        AddPair(values[i].GetRaw(), values[i + 1].GetRaw());
    if (i < values.size())
        AddInt(values[i].GetRaw());
}

void CStateHash::AddFixed64List(std::span<const CFixedPoint64> values)
{
    AddValue(values.size());
    for (const CFixedPoint64 value : values)
        AddFixed64(value);
}

void CStateHash::AddIntList(std::span<const int> values)
{
    AddValue(values.size());
    std::size_t i = 0;
    for (; i + 1 < values.size(); i += 2)
        AddPair(values[i], values[i + 1]);
    if (i < values.size())
        AddInt(values[i]);
}

void CStateHash::AddBytes(std::span<const std::uint8_t> values)
{
    AddValue(values.size());
    for (std::size_t i = 0; i < values.size(); i += sizeof(std::uint64_t))
    {
        std::uint64_t word = 0;
        std::memcpy(&word, values.data() + i, std::min(sizeof(word), values.size() - i));
        AddValue(word);
    }
}

namespace
{
// Lists such as a modifier's slots are mostly 0: a block of slots that are
// all 0 is passed over with one test, which the compiler can vectorise.
constexpr std::size_t SPARSE_BLOCK = 16;

template <class T, class TRaw>
bool IsBlockZero(const T* values, TRaw raw)
{
    std::int64_t any = 0;
    for (std::size_t i = 0; i < SPARSE_BLOCK; ++i)
        any |= raw(values[i]);
    return any == 0;
}

template <class T, class TRaw>
void AddSparse(CStateHash& hash, std::span<const T> values, TRaw raw)
{
    hash.AddValue(values.size());
    std::size_t i = 0;
    while (i < values.size())
    {
        if (i + SPARSE_BLOCK <= values.size() && IsBlockZero(values.data() + i, raw))
        {
            i += SPARSE_BLOCK;
            continue;
        }
        const std::size_t end = std::min(i + SPARSE_BLOCK, values.size());
        for (; i < end; ++i)
            if (const std::int64_t value = raw(values[i]); value != 0)
            {
                hash.AddValue(i);
                hash.AddValue(static_cast<std::uint64_t>(value));
            }
    }
}
} // namespace

void CStateHash::AddSparseFixedList(std::span<const CFixedPoint> values)
{
    AddSparse(*this, values, [](CFixedPoint value) { return std::int64_t{value.GetRaw()}; });
}

void CStateHash::AddSparseFixed64List(std::span<const CFixedPoint64> values)
{
    AddSparse(*this, values, [](CFixedPoint64 value) { return value.GetRaw(); });
}

void CStateHash::AddSparseIntList(std::span<const int> values)
{
    AddSparse(*this, values, [](int value) { return std::int64_t{value}; });
}

void CStateHash::AddText(std::string_view text)
{
    std::uint64_t bytes = 0xCBF29CE484222325ull;
    for (const char c : text)
        bytes = (bytes ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    AddValue(bytes);
}
