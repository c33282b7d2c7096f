// The state hash's lists.

#include "maths/state_hash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr std::size_t PACKED_ROUND = 8;

// Eight 32-bit values to a round.
void AddEight(CStateHash& hash, const int* values)
{
    hash.AddWords(CStateHash::Pack(values[0], values[1]), CStateHash::Pack(values[2], values[3]),
                  CStateHash::Pack(values[4], values[5]), CStateHash::Pack(values[6], values[7]));
}

template <class T, class TRaw>
void AddEightOf(CStateHash& hash, const T* values, TRaw raw)
{
    hash.AddWords(CStateHash::Pack(raw(values[0]), raw(values[1])), CStateHash::Pack(raw(values[2]), raw(values[3])),
                  CStateHash::Pack(raw(values[4]), raw(values[5])), CStateHash::Pack(raw(values[6]), raw(values[7])));
}

// The piece of the values at at, when the count has its bit.
template <std::size_t COUNT, class T, class TRaw>
void CopyPiece(int* target, const T* source, std::size_t count, std::size_t& at, TRaw raw)
{
    if ((count & COUNT) == 0)
        return;
    for (std::size_t j = 0; j < COUNT; ++j)
        target[at + j] = raw(source[at + j]);
    at += COUNT;
}

// The whole rounds straight from the values, the last round filled up with 0.
template <class T, class TRaw>
void AddPacked(CStateHash& hash, std::span<const T> values, TRaw raw)
{
    std::size_t i = 0;
    for (; i + PACKED_ROUND <= values.size(); i += PACKED_ROUND)
        AddEightOf(hash, values.data() + i, raw);
    if (i == values.size())
        return;
    // The last values in pieces of fixed counts, which copy as a few moves.
    int round[PACKED_ROUND] = {};
    const std::size_t rest = values.size() - i;
    std::size_t at = 0;
    CopyPiece<4>(round, values.data() + i, rest, at, raw);
    CopyPiece<2>(round, values.data() + i, rest, at, raw);
    CopyPiece<1>(round, values.data() + i, rest, at, raw);
    AddEight(hash, round);
}
} // namespace

void CStateHash::AddInts(std::span<const int> values)
{
    AddPacked(*this, values, [](int value) { return value; });
}

void CStateHash::AddFixedValues(std::span<const CFixedPoint> values)
{
    AddPacked(*this, values, [](CFixedPoint value) { return value.GetRaw(); });
}

void CStateHash::AddFixedList(std::span<const CFixedPoint> values)
{
    AddValue(values.size());
    AddFixedValues(values);
}

void CStateHash::AddFixed64List(std::span<const CFixedPoint64> values)
{
    AddValue(values.size());
    std::size_t i = 0;
    for (; i + 1 < values.size(); i += 2)
        AddWords(static_cast<std::uint64_t>(values[i].GetRaw()), static_cast<std::uint64_t>(values[i + 1].GetRaw()));
    if (i < values.size())
        AddFixed64(values[i]);
}

void CStateHash::AddIntList(std::span<const int> values)
{
    AddValue(values.size());
    AddInts(values);
}

namespace
{
// The piece of the bytes at at, when the count has its bit.
template <std::size_t BYTES>
void CopyPiece(std::uint8_t* target, const std::uint8_t* source, std::size_t count, std::size_t& at)
{
    if ((count & BYTES) == 0)
        return;
    std::memcpy(target + at, source + at, BYTES);
    at += BYTES;
}
} // namespace

// Thirty-two bytes to a round, the last round filled up with 0.
void CStateHash::AddBytes(std::span<const std::uint8_t> values)
{
    AddValue(values.size());
    constexpr std::size_t ROUND = 4 * sizeof(std::uint64_t);
    std::size_t i = 0;
    for (; i + ROUND <= values.size(); i += ROUND)
    {
        std::uint64_t words[4];
        std::memcpy(words, values.data() + i, ROUND);
        AddWords(words[0], words[1], words[2], words[3]);
    }
    if (i == values.size())
        return;
    // The last bytes through a buffer of the round's size, in pieces of
    // fixed sizes: those copies are a few moves, one of a varying size a call.
    std::uint8_t last[ROUND] = {};
    const std::size_t rest = values.size() - i;
    std::size_t at = 0;
    CopyPiece<16>(last, values.data() + i, rest, at);
    CopyPiece<8>(last, values.data() + i, rest, at);
    CopyPiece<4>(last, values.data() + i, rest, at);
    CopyPiece<2>(last, values.data() + i, rest, at);
    CopyPiece<1>(last, values.data() + i, rest, at);
    std::uint64_t words[4];
    std::memcpy(words, last, ROUND);
    AddWords(words[0], words[1], words[2], words[3]);
}

namespace
{
// Lists such as a modifier's slots are mostly 0: a block's values that are
// not 0 are found with a few compares and only those read.
constexpr std::size_t SPARSE_BLOCK = CStateHash::SPARSE_BLOCK;

// Bit j on when value j of the count is not 0.
template <class T, class TRaw>
std::uint32_t SetSlots(const T* values, std::size_t count, TRaw raw)
{
    std::uint32_t bits = 0;
    for (std::size_t j = 0; j < count; ++j)
        bits |= static_cast<std::uint32_t>(raw(values[j]) != 0) << j;
    return bits;
}

// The same for a whole block; 32-bit values whose raw is their bits are
// compared four at a time.
template <class T, class TRaw>
std::uint32_t SetSlotsOfBlock(const T* values, TRaw raw)
{
#if defined(__SSE2__)
    if constexpr (sizeof(T) == sizeof(std::int32_t) && std::is_trivially_copyable_v<T>)
    {
        static_assert(SPARSE_BLOCK % 4 == 0);
        const __m128i zero = _mm_setzero_si128();
        std::uint32_t zeros = 0;
        for (std::size_t j = 0; j < SPARSE_BLOCK; j += 4)
        {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + j));
            const int equal = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, zero)));
            zeros |= static_cast<std::uint32_t>(equal) << j;
        }
        return ~zeros & ((std::uint32_t{1} << SPARSE_BLOCK) - 1);
    }
#endif
    // Others are first tested all at once, which the compiler can vectorise.
    std::int64_t any = 0;
    for (std::size_t j = 0; j < SPARSE_BLOCK; ++j)
        any |= raw(values[j]);
    return any == 0 ? 0 : SetSlots(values, SPARSE_BLOCK, raw);
}

// Only the blocks whose bit of setBlocks is on are read; blocks past the
// 64th have no bit and are always read.
template <class T, class TRaw>
void AddSparse(CStateHash& hash, std::span<const T> values, TRaw raw, std::uint64_t setBlocks = ~std::uint64_t{0})
{
    hash.AddValue(values.size());
    for (std::size_t i = 0, block = 0; i < values.size(); i += SPARSE_BLOCK, ++block)
    {
        if (block < 64 && (setBlocks >> block & 1u) == 0)
            continue;
        const std::size_t count = std::min(SPARSE_BLOCK, values.size() - i);
        std::uint32_t bits = count == SPARSE_BLOCK ? SetSlotsOfBlock(values.data() + i, raw)
                                                   : SetSlots(values.data() + i, count, raw);
        for (; bits != 0; bits &= bits - 1)
        {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
            hash.AddWords(at, static_cast<std::uint64_t>(std::int64_t{raw(values[at])}));
        }
    }
}

std::int64_t RawOf(CFixedPoint value)
{
    return value.GetRaw();
}
} // namespace

void CStateHash::AddSparseFixedList(std::span<const CFixedPoint> values)
{
    AddSparse(*this, values, RawOf);
}

void CStateHash::AddSparseFixedList(std::span<const CFixedPoint> values, std::uint64_t setBlocks)
{
    AddSparse(*this, values, RawOf, setBlocks);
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
