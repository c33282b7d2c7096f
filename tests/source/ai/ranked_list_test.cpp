// The planners' candidate list: highest key first, a new record behind the
// records of an equal key.

#include "ai/ranked_list.h"

#include <gtest/gtest.h>

#include <string>

TEST(RankedListTest, KeepsDescendingOrderWithEqualsInArrivalOrder)
{
    TRankedList<std::string> list;
    EXPECT_TRUE(list.IsEmpty());
    list.Insert(1.0F, "first one");
    list.Insert(3.0F, "three");
    list.Insert(1.0F, "second one");
    list.Insert(-2.0F, "minus two");
    list.Insert(3.0F, "another three");
    std::string order;
    for (const auto& record : list)
        order += record.m_Value + ";";
    EXPECT_EQ(order, "three;another three;first one;second one;minus two;");
    EXPECT_EQ(list.GetCount(), 5u);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}
