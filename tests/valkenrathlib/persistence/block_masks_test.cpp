/*
 * Compares the ways of classifying a 64-byte block into space, non-word and quote bit masks, where
 * bit i stands for byte i. The first classifier, "bytes", is checked by hand on one sample and
 * then serves as the reference for the other classifiers and for ClassifyBlock over generated
 * blocks.
 */
#include "maths/mersenne_twister.h"
#include "persistence/block_masks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace
{
using Block = std::array<unsigned char, 64>;

void ExpectSameMasks(const SBlockMasks& expected, const SBlockMasks& found, std::string_view way, int round)
{
    EXPECT_EQ(found.m_Space, expected.m_Space) << way << ", round " << round;
    EXPECT_EQ(found.m_NonWord, expected.m_NonWord) << way << ", round " << round;
    EXPECT_EQ(found.m_Quote, expected.m_Quote) << way << ", round " << round;
}
} // namespace

TEST(BlockMasks, EveryWayOfThisProcessorGivesTheMasksOfTheBytes)
{
    const auto classifiers = GetBlockClassifiers();
    ASSERT_FALSE(classifiers.empty());
    ASSERT_EQ(classifiers.front().m_Name, "bytes");

    // The byte-at-a-time masks of a block holding every class.
    Block sample{};
    // Positions matter for the checks below: the quotes sit at 6 and 8, the "#" at 9, and the
    // space, tab and newline at 1, 3 and 5, which gives 0b00101010. The rest of the block stays
    // zero.
    const std::string text = "a b\tc\n\"d\"#e!f;g=h{i}j(k)l,m\r\v\f-1.5 \x80\xff\x01";
    std::copy(text.begin(), text.end(), sample.begin());
    SBlockMasks masks;
    classifiers.front().m_Classify(sample.data(), masks);
    EXPECT_EQ(masks.m_Quote, 1ull << 6 | 1ull << 8);
    EXPECT_EQ(masks.m_Space & 0xFF, 0b00101010ull);
    EXPECT_NE(masks.m_NonWord & 1ull << 9, 0u);  // "#"
    EXPECT_EQ(masks.m_NonWord & 1ull << 10, 0u); // "e"

    // Every byte value at every lane, and random blocks over the bytes that matter.
    std::vector<Block> blocks;
    for (int value = 0; value < 256; ++value)
    {
        Block block{};
        // As value runs from 0 to 255, each lane takes every byte value exactly once, while
        // neighbouring lanes differ by 7.
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<unsigned char>((value + static_cast<int>(i) * 7) & 0xFF);
        blocks.push_back(block);
    }
    CMersenneTwister random;
    random.Seed(64);
    const std::string alphabet = " \t\n\r\v\f\"#!;={}(),az09-._\x7f\x80\xff";
    for (int round = 0; round < 2000; ++round)
    {
        Block block{};
        for (unsigned char& byte : block)
        {
            const auto any = random.Next() & 0xFF;
            // Odd rounds use arbitrary bytes, even rounds only the alphabet, which packs the
            // classes densely.
            byte = static_cast<unsigned char>(round % 2 ? any : alphabet[random.Next() % alphabet.size()]);
        }
        blocks.push_back(block);
    }
    for (size_t round = 0; round < blocks.size(); ++round)
    {
        SBlockMasks expected;
        classifiers.front().m_Classify(blocks[round].data(), expected);
        SBlockMasks best;
        ClassifyBlock(blocks[round].data(), best);
        ExpectSameMasks(expected, best, "best", static_cast<int>(round));
        for (const auto& classifier : classifiers)
        {
            SBlockMasks found;
            classifier.m_Classify(blocks[round].data(), found);
            ExpectSameMasks(expected, found, classifier.m_Name, static_cast<int>(round));
        }
        // Stops at the first differing block rather than reporting up to 2256 of them.
        if (HasFailure())
            break;
    }
}
