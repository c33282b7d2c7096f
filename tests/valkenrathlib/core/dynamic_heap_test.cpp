// The path searches' open list: pops come out in cost order, and ties follow
// the fixed rules of the positions (strictly greater parents swap on the way
// up; the left child wins a tie on the way down).

#include "core/dynamic_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

namespace
{
struct SNode
{
    int m_Id = 0;
    float m_Cost = 0.0f;
};
} // namespace

TEST(DynamicHeap, EmptyAndSingle)
{
    CDynamicHeap<SNode> heap;
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(heap.Top(), nullptr);
    EXPECT_EQ(heap.Pop(), nullptr);
    EXPECT_EQ(heap.GetLevelMask(), 0);
    SNode node{1, 3.0f};
    heap.Insert(&node);
    EXPECT_EQ(heap.GetSize(), 1);
    EXPECT_EQ(heap.GetLevelMask(), 1);
    EXPECT_EQ(heap.Top(), &node);
    EXPECT_EQ(heap.Pop(), &node);
    EXPECT_TRUE(heap.IsEmpty());
}

// Random costs with many ties: the pops give the costs in sorted order, and
// the mask follows the size.
TEST(DynamicHeap, PopsInCostOrderAgainstASortedReference)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
    {
        std::deque<SNode> nodes;
        CDynamicHeap<SNode> heap;
        std::vector<float> reference;
        const int count = 1 + static_cast<int>(random() % 200);
        for (int i = 0; i < count; ++i)
        {
            nodes.push_back(SNode{i, static_cast<float>(random() % 8)});
            heap.Insert(&nodes.back());
            reference.push_back(nodes.back().m_Cost);
            // Interleave pops with inserts, as the searches do.
            if (random() % 5 == 0)
            {
                std::sort(reference.begin(), reference.end());
                const SNode* popped = heap.Pop();
                ASSERT_NE(popped, nullptr);
                EXPECT_EQ(popped->m_Cost, reference.front());
                reference.erase(reference.begin());
            }
            const int size = heap.GetSize();
            int mask = 1;
            while (mask * 2 <= size)
                mask *= 2;
            EXPECT_EQ(heap.GetLevelMask(), size == 0 ? 0 : mask);
        }
        std::sort(reference.begin(), reference.end());
        for (float cost : reference)
        {
            const SNode* popped = heap.Pop();
            ASSERT_NE(popped, nullptr);
            EXPECT_EQ(popped->m_Cost, cost);
        }
        EXPECT_TRUE(heap.IsEmpty());
    }
}

// Equal costs never swap on the way up, so the first inserted stays on top;
// on the way down the left child is taken when the right costs the same.
TEST(DynamicHeap, TiesFollowThePositions)
{
    SNode a{1, 1.0f}, b{2, 1.0f}, c{3, 1.0f}, d{4, 1.0f};
    CDynamicHeap<SNode> heap;
    for (SNode* node : {&a, &b, &c, &d})
        heap.Insert(node);
    // Positions: a(1) b(2) c(3) d(4). Pop a: d sifts from the root; b and c
    // tie and neither costs less than d, so d stays at the root.
    EXPECT_EQ(heap.Pop(), &a);
    EXPECT_EQ(heap.Top(), &d);
    std::vector<int> order;
    heap.ForEach([&order](const SNode* node) { order.push_back(node->m_Id); });
    EXPECT_EQ(order, (std::vector<int>{4, 2, 3}));

    SNode low{5, 0.5f};
    heap.Insert(&low);
    EXPECT_EQ(heap.Top(), &low);
    heap.Clear();
    EXPECT_TRUE(heap.IsEmpty());
}
