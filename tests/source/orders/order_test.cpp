// The order factory before any order exists.

#include "orders/order.h"
#include "persistence/keywords.h"

#include <gtest/gtest.h>

TEST(Order, OnlyTheNullOrderIsKnown)
{
    const std::unique_ptr<COrder> none = COrder::Create(TOKEN_none, nullptr, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetType(), TOKEN_none);
    EXPECT_FALSE(none->IsSaved());
    EXPECT_FALSE(none->IsReady() || none->IsInterception() || none->AttacksBasedAircraft());
    for (const int token : {int{TOKEN_support_attack}, int{TOKEN_patrol}, int{TOKEN_rebase}, 0})
        EXPECT_EQ(COrder::Create(token, nullptr, nullptr), nullptr) << token;
}
