/*
 * Checks that the block pool keeps contents, alignment and separation of its blocks. Blocks are
 * filled with a byte pattern derived from a seed and compared later, so a lost or overwritten byte
 * is noticed. The caller passes the size again to Resize and Free, and it must be the size the
 * block has at that time.
 */
#include "persistence/script_block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace
{
// 24 and 30 bytes share a size class and 200 belongs to another. LARGE is one byte above the
// largest size the classes serve.
constexpr std::size_t SMALL = 24;
constexpr std::size_t SAME_CLASS = 30;
constexpr std::size_t OTHER_CLASS = 200;
constexpr std::size_t LARGE = CScriptBlockPool::LARGEST + 1;
constexpr std::size_t LARGER = 4 * CScriptBlockPool::LARGEST;

void Fill(void* block, std::size_t bytes, unsigned char seed)
{
    auto* bytesOut = static_cast<unsigned char*>(block);
    // Steps of 7 repeat only after 256 bytes, so content shifted by a smaller distance does not
    // match.
    for (std::size_t i = 0; i < bytes; ++i)
        bytesOut[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* block, std::size_t bytes, unsigned char seed)
{
    const auto* bytesIn = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
        if (bytesIn[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    return true;
}

bool IsAligned(const void* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % CScriptBlockPool::GRANULE == 0;
}
} // namespace

TEST(ScriptBlockPoolTest, ResizeKeepsTheContentUpToTheSmallerSizeBetweenEveryKindOfBlock)
{
    const std::vector<std::pair<std::size_t, std::size_t>> cases{
        {SMALL, SAME_CLASS}, {SAME_CLASS, SMALL}, {SMALL, OTHER_CLASS}, {OTHER_CLASS, SMALL},
        {SMALL, LARGE},      {LARGE, SMALL},      {LARGE, LARGER},      {LARGER, LARGE},
    };
    CScriptBlockPool pool;
    for (const auto& [from, to] : cases)
    {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        void* block = pool.Allocate(from);
        ASSERT_NE(block, nullptr);
        Fill(block, from, static_cast<unsigned char>(from));
        void* resized = pool.Resize(block, from, to);
        ASSERT_NE(resized, nullptr);
        EXPECT_TRUE(IsAligned(resized));
        EXPECT_TRUE(Holds(resized, std::min(from, to), static_cast<unsigned char>(from)));
        // The whole new size is the caller's to write.
        Fill(resized, to, 3);
        // Resize has replaced the old block, so only the result is freed, with its new size.
        pool.Free(resized, to);
    }
}

TEST(ScriptBlockPoolTest, AResizeWithinItsClassKeepsTheBlockAndAFreedBlockServesItsClassAgain)
{
    CScriptBlockPool pool;
    void* block = pool.Allocate(SMALL);
    EXPECT_EQ(pool.Resize(block, SMALL, SAME_CLASS), block);
    pool.Free(block, SAME_CLASS);
    void* other = pool.Allocate(OTHER_CLASS);
    // The freed block must not be given to another class; the next request for 24 bytes gets it
    // back.
    EXPECT_NE(other, block);
    EXPECT_EQ(pool.Allocate(SMALL), block);
    pool.Free(block, SMALL);
    pool.Free(other, OTHER_CLASS);
}

TEST(ScriptBlockPoolTest, BlocksHandedOutAtOnceNeverOverlapAcrossManySlabs)
{
    CScriptBlockPool pool;
    std::vector<std::pair<void*, std::size_t>> blocks;
    std::set<std::uintptr_t> starts;
    for (std::size_t i = 0; i < 4000; ++i)
    {
        // Sizes run from 1 to LARGE, so the sizes around every class limit can occur.
        const std::size_t bytes = 1 + (i * 37) % LARGE;
        void* block = pool.Allocate(bytes);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(IsAligned(block));
        Fill(block, bytes, static_cast<unsigned char>(i));
        blocks.emplace_back(block, bytes);
        starts.insert(reinterpret_cast<std::uintptr_t>(block));
    }
    EXPECT_EQ(starts.size(), blocks.size());
    EXPECT_GT(pool.GetSlabCount(), 1u);
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        // Checked only after all blocks were filled, so an overlap would show. Freeing as the loop
        // goes also proves that a free leaves later blocks alone.
        EXPECT_TRUE(Holds(blocks[i].first, blocks[i].second, static_cast<unsigned char>(i))) << i;
        pool.Free(blocks[i].first, blocks[i].second);
    }
}
