#include "maths/state_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace
{
std::uint64_t HashOf(const std::function<void(CStateHash&)>& add)
{
    CStateHash hash;
    add(hash);
    return hash.Get();
}

// Every third slot 0, as most of a modifier's are.
std::vector<CFixedPoint> Slots(int count)
{
    std::vector<CFixedPoint> values;
    for (int i = 0; i < count; ++i)
        values.push_back(CFixedPoint::FromRaw(i % 3 == 0 ? 0 : i * 7 - 300));
    return values;
}
} // namespace

// Inputs that differ only in order, in a list's length or in one value give
// different hashes; the same inputs give the same hash.
TEST(StateHash, OrderLengthAndEveryValueCount)
{
    using F = std::function<void(CStateHash&)>;
    const struct
    {
        const char* name;
        F first;
        F second;
    } cases[] = {
        {"order", [](CStateHash& h) { h.AddInt(1); h.AddInt(2); }, [](CStateHash& h) { h.AddInt(2); h.AddInt(1); }},
        {"empty list against one zero", [](CStateHash& h) { h.AddFixedList(std::vector<CFixedPoint>()); },
         [](CStateHash& h) { h.AddFixedList(std::vector<CFixedPoint>{CFixedPoint()}); }},
        {"odd list against a zero more", [](CStateHash& h) { h.AddIntList(std::vector<int>{5}); },
         [](CStateHash& h) { h.AddIntList(std::vector<int>{5, 0}); }},
        {"pair halves", [](CStateHash& h) { h.AddIntList(std::vector<int>{1, 2}); },
         [](CStateHash& h) { h.AddIntList(std::vector<int>{2, 1}); }},
        {"negative", [](CStateHash& h) { h.AddInt(-1); }, [](CStateHash& h) { h.AddInt(1); }},
        {"text", [](CStateHash& h) { h.AddText("ab"); }, [](CStateHash& h) { h.AddText("ba"); }},
        {"64-bit value", [](CStateHash& h) { h.AddFixed64(CFixedPoint64::FromRaw(1ll << 40)); },
         [](CStateHash& h) { h.AddFixed64(CFixedPoint64::FromRaw(0)); }},
        {"sparse value moved", [](CStateHash& h) { h.AddSparseIntList(std::vector<int>{0, 5}); },
         [](CStateHash& h) { h.AddSparseIntList(std::vector<int>{5, 0}); }},
        {"sparse length", [](CStateHash& h) { h.AddSparseIntList(std::vector<int>{5}); },
         [](CStateHash& h) { h.AddSparseIntList(std::vector<int>{5, 0}); }},
        {"bytes", [](CStateHash& h) { h.AddBytes(std::vector<std::uint8_t>(9, 1)); },
         [](CStateHash& h) { h.AddBytes(std::vector<std::uint8_t>(8, 1)); }},
    };
    for (const auto& c : cases)
    {
        EXPECT_NE(HashOf(c.first), HashOf(c.second)) << c.name;
        EXPECT_EQ(HashOf(c.first), HashOf(c.first)) << c.name;
    }

    // Every slot of a modifier-sized list counts, in both forms, the last of
    // an odd count and a slot that was 0 too.
    const std::vector<CFixedPoint> slots = Slots(131);
    const std::uint64_t whole = HashOf([&](CStateHash& h) { h.AddFixedList(slots); });
    const std::uint64_t sparse = HashOf([&](CStateHash& h) { h.AddSparseFixedList(slots); });
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        std::vector<CFixedPoint> changed = slots;
        changed[i] = CFixedPoint::FromRaw(changed[i].GetRaw() + 1);
        EXPECT_NE(HashOf([&](CStateHash& h) { h.AddFixedList(changed); }), whole) << i;
        EXPECT_NE(HashOf([&](CStateHash& h) { h.AddSparseFixedList(changed); }), sparse) << i;
    }
}

// A sparse list hashes as its length and each set value after its position,
// wherever the set values fall among long runs of 0.
TEST(StateHashTest, SparseListIsItsSetValuesWithTheirPositions)
{
    for (const std::vector<std::size_t>& set : std::vector<std::vector<std::size_t>>{
             {}, {0}, {15}, {16}, {37}, {31, 32}, {0, 47, 130}, {128, 129, 130}})
    {
        std::vector<CFixedPoint> slots(131);
        CStateHash expected;
        expected.AddValue(slots.size());
        for (const std::size_t i : set)
        {
            slots[i] = CFixedPoint::FromRaw(static_cast<int>(i) * 11 - 500);
            expected.AddWords(i, static_cast<std::uint64_t>(std::int64_t{slots[i].GetRaw()}));
        }
        EXPECT_EQ(HashOf([&](CStateHash& h) { h.AddSparseFixedList(slots); }), expected.Get()) << set.size();

        // Naming just the blocks that hold the set values reads the same.
        std::uint64_t setBlocks = 0;
        for (const std::size_t i : set)
            setBlocks |= std::uint64_t{1} << (i / CStateHash::SPARSE_BLOCK);
        EXPECT_EQ(HashOf([&](CStateHash& h) { h.AddSparseFixedList(slots, setBlocks); }), expected.Get())
            << set.size();
    }
}

// Blocks left out of the set blocks are not read, a partial last block
// included; blocks past the 64th have no bit and are always read.
TEST(StateHashTest, SparseListSkipsTheBlocksNotNamed)
{
    constexpr std::size_t BLOCK = CStateHash::SPARSE_BLOCK;
    std::vector<CFixedPoint> slots(64 * BLOCK + 5);
    const std::size_t named = 3 * BLOCK + 2;
    const std::size_t far = 64 * BLOCK + 1;
    slots[named] = CFixedPoint(2);
    slots[far] = CFixedPoint(3);
    for (const std::size_t skipped : {std::size_t{0}, 5 * BLOCK + 15, 63 * BLOCK})
    {
        std::vector<CFixedPoint> withSkipped = slots;
        withSkipped[skipped] = CFixedPoint(7);
        const std::uint64_t setBlocks = std::uint64_t{1} << (named / BLOCK);
        EXPECT_EQ(HashOf([&](CStateHash& h) { h.AddSparseFixedList(withSkipped, setBlocks); }),
                  HashOf([&](CStateHash& h) { h.AddSparseFixedList(slots); }))
            << skipped;
    }
    std::vector<CFixedPoint> withoutFar = slots;
    withoutFar[far] = CFixedPoint();
    EXPECT_NE(HashOf([&](CStateHash& h) { h.AddSparseFixedList(slots, 0); }),
              HashOf([&](CStateHash& h) { h.AddSparseFixedList(withoutFar, 0); }));
    const std::vector<CFixedPoint> partial = {CFixedPoint(1), CFixedPoint(2)};
    EXPECT_EQ(HashOf([&](CStateHash& h) { h.AddSparseFixedList(partial, 0); }),
              HashOf([&](CStateHash& h) { h.AddSparseFixedList(std::vector<CFixedPoint>(2)); }));
}

// A round of several words, the values packed eight to a round and the bytes
// thirty-two to a round: a change of any one input, in the last and filled-up
// round too, changes the hash, and so does an exchange of two words.
TEST(StateHashTest, EveryInputOfAWideRoundCounts)
{
    const auto words = [](std::array<std::uint64_t, 4> w) {
        return HashOf([&](CStateHash& h) { h.AddWords(w[0], w[1], w[2], w[3]); });
    };
    const std::array<std::uint64_t, 4> base{1, 2, 3, 4};
    for (std::size_t i = 0; i < base.size(); ++i)
    {
        std::array<std::uint64_t, 4> changed = base;
        changed[i] ^= std::uint64_t{1} << 63;
        EXPECT_NE(words(changed), words(base)) << i;
        std::array<std::uint64_t, 4> swapped = base;
        std::swap(swapped[i], swapped[(i + 1) % 4]);
        EXPECT_NE(words(swapped), words(base)) << i;
    }
    EXPECT_NE(HashOf([](CStateHash& h) { h.AddWords(1, 2); }), HashOf([](CStateHash& h) { h.AddWords(2, 1); }));

    const std::vector<int> ints{7, -3, 0, 11, 5, 0, 9, 2, -8, 4, 1};
    const std::uint64_t packed = HashOf([&](CStateHash& h) { h.AddInts(ints); });
    const std::vector<std::uint8_t> bytes(70, 3);
    const std::uint64_t wide = HashOf([&](CStateHash& h) { h.AddBytes(bytes); });
    for (std::size_t i = 0; i < ints.size(); ++i)
    {
        std::vector<int> changed = ints;
        changed[i] += 1;
        EXPECT_NE(HashOf([&](CStateHash& h) { h.AddInts(changed); }), packed) << i;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        std::vector<std::uint8_t> changed = bytes;
        changed[i] = 4;
        EXPECT_NE(HashOf([&](CStateHash& h) { h.AddBytes(changed); }), wide) << i;
    }
}

// The packed and sparse lists hash as their rounds written out one by one,
// at every length around the rounds' and blocks' edges and with set values
// in every position of a block: the values a save or a peer compares.
TEST(StateHashTest, ListsHashAsTheirRoundsWrittenOut)
{
    for (std::size_t length = 0; length <= 70; ++length)
    {
        std::vector<int> ints(length);
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i)
        {
            ints[i] = static_cast<int>(i * 2654435761u) ^ (i % 5 == 0 ? 0 : -1);
            bytes[i] = static_cast<std::uint8_t>(i * 37 + 1);
        }
        CStateHash packed;
        for (std::size_t i = 0; i < length; i += 8)
        {
            const auto at = [&](std::size_t j) { return j < length ? ints[j] : 0; };
            packed.AddWords(CStateHash::Pack(at(i), at(i + 1)), CStateHash::Pack(at(i + 2), at(i + 3)),
                            CStateHash::Pack(at(i + 4), at(i + 5)), CStateHash::Pack(at(i + 6), at(i + 7)));
        }
        EXPECT_EQ(HashOf([&](CStateHash& h) { h.AddInts(ints); }), packed.Get()) << length;

        CStateHash wide;
        wide.AddValue(length);
        for (std::size_t i = 0; i < length; i += 32)
        {
            std::uint64_t words[4] = {};
            for (std::size_t j = i; j < std::min(length, i + 32); ++j)
                words[(j - i) / 8] |= std::uint64_t{bytes[j]} << 8 * ((j - i) % 8);
            wide.AddWords(words[0], words[1], words[2], words[3]);
        }
        EXPECT_EQ(HashOf([&](CStateHash& h) { h.AddBytes(bytes); }), wide.Get()) << length;

        // Every third value 0, and a whole block of 0 from 16 on.
        std::vector<int> sparse(length);
        CStateHash set;
        set.AddValue(length);
        for (std::size_t i = 0; i < length; ++i)
        {
            sparse[i] = i % 3 == 0 || (i >= 16 && i < 32) ? 0 : ints[i] | 1;
            if (sparse[i] != 0)
                set.AddWords(i, static_cast<std::uint64_t>(std::int64_t{sparse[i]}));
        }
        EXPECT_EQ(HashOf([&](CStateHash& h) { h.AddSparseIntList(sparse); }), set.Get()) << length;
    }
}
