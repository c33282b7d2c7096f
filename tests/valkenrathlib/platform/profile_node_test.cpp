/*
 * Checks the profiling tree: nodes found or made by name, calls added in clock ticks, and ticks
 * turned into seconds by one frequency. That frequency is static and shared by all nodes, so the
 * fixture saves it and puts it back.
 */
#include "platform/profile_node.h"

#include <gtest/gtest.h>

namespace
{
class ProfileNodeTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Frequency = CProfileNode::GetFrequency(); }
    void TearDown() override
    {
        CProfileNode::SetFrequency(m_Frequency);
        m_Root.ClearChildren();
    }

    std::uint64_t m_Frequency = 0;
    CProfileNode m_Root{"", nullptr};
};

TEST_F(ProfileNodeTest, AverageAndTotalSeconds)
{
    CProfileNode& draw = m_Root.GetChild("draw");
    EXPECT_EQ(draw.GetParent(), &m_Root);
    CProfileNode::SetFrequency(1000);
    // Without calls the average is zero, not a division by zero.
    EXPECT_EQ(draw.GetAverageSeconds(), 0.0L);
    draw.AddCall(30);
    draw.AddCall(10);
    EXPECT_EQ(draw.GetCalls(), 2u);
    // At 1000 ticks a second, 30 + 10 ticks are 0.04 seconds in total and 0.02 for each of the two
    // calls.
    EXPECT_EQ(draw.GetAverageSeconds(), 0.02L);
    EXPECT_EQ(draw.GetTotalSeconds(), 0.04L);
    CProfileNode::SetFrequency(0);
    EXPECT_EQ(draw.GetTotalSeconds(), 0.0L);
}

// Children by name, in name order; clearing takes the grandchildren too.
TEST_F(ProfileNodeTest, ChildrenByNameAndClearing)
{
    CProfileNode& update = m_Root.GetChild("update");
    m_Root.GetChild("draw").GetChild("gui");
    // The same address shows that adding a sibling did not move the node.
    EXPECT_EQ(&m_Root.GetChild("update"), &update);
    ASSERT_EQ(m_Root.GetChildren().size(), 2u);
    EXPECT_EQ(m_Root.GetChildren().begin()->first, "draw");
    m_Root.ClearChildren();
    EXPECT_TRUE(m_Root.GetChildren().empty());
}

TEST_F(ProfileNodeTest, ScopeCountsOneCallAndSetsTheFrequency)
{
    CProfileNode& node = m_Root.GetChild("scope");
    {
        // The call is recorded when the scope ends, hence the inner braces.
        CProfileScope scope(node);
    }
    EXPECT_EQ(node.GetCalls(), 1u);
    EXPECT_GT(CProfileNode::GetFrequency(), 0u);
    EXPECT_TRUE(CProfileNode::GetRoot().GetName().empty());
}
} // namespace
