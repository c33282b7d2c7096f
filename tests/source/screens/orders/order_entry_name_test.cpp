// The names of the order rows: the order's keyword, with its target
// object's identity after two stars, read back into a type and an identity.

#include "screens/orders/orders_view.h"

#include "orders/order.h"
#include "persistence/keywords.h"

#include <gtest/gtest.h>

namespace
{
TEST(OrderEntryName, ReadsTheKeywordAndTheTargetIdentity)
{
    struct SCase
    {
        const char* m_Name;
        int m_Type;
        CID m_Target;
    };
    // The first number follows the first star and the second the last star: "5*6*7" gives 5 and 7,
    // and a lone "9" gives 9 twice. Reading stops at a character that is no digit, so "12x" is 12.
    // A zero, negative or too large number empties the whole identity but leaves the type. An
    // unknown or empty keyword still lets the identity be read.
    const SCase cases[] = {
        {"move_order", TOKEN_move_order, CID()},
        {"MOVE_ORDER", TOKEN_move_order, CID()},
        {"convoy_escort*5*7", TOKEN_convoy_escort, CID(5, 7)},
        {"convoy_escort*0*7", TOKEN_convoy_escort, CID()},
        {"convoy_escort*5*-7", TOKEN_convoy_escort, CID()},
        {"convoy_escort*12x*34y", TOKEN_convoy_escort, CID(12, 34)},
        {"convoy_escort*9", TOKEN_convoy_escort, CID(9, 9)},
        {"convoy_escort*5*6*7", TOKEN_convoy_escort, CID(5, 7)},
        {"no_such_order_word", COrdersView::UNKNOWN_ORDER_TOKEN, CID()},
        {"", COrdersView::UNKNOWN_ORDER_TOKEN, CID()},
        {"*5*7", COrdersView::UNKNOWN_ORDER_TOKEN, CID(5, 7)},
        {"convoy_escort*99999999999*7", TOKEN_convoy_escort, CID()},
    };
    for (const SCase& test : cases)
    {
        const SOrderEntry entry = ParseOrderEntryName(test.m_Name);
        EXPECT_EQ(entry.m_Type, test.m_Type) << test.m_Name;
        EXPECT_EQ(entry.m_Target, test.m_Target) << test.m_Name;
    }
}

// Without a target the name is the bare keyword. With one, the name must give back the same type
// and identity, as the dialogs find a convoy again through its row's name.
TEST(OrderEntryName, AnOrderWithATargetObjectNamesItAndReadsBack)
{
    std::unique_ptr<COrder> escort = COrder::Create(TOKEN_convoy_escort, nullptr, nullptr);
    ASSERT_NE(escort, nullptr);
    EXPECT_EQ(MakeOrderEntryName(*escort), "convoy_escort");
    escort->SetTargetId(CID(4713, 42));
    EXPECT_EQ(MakeOrderEntryName(*escort), "convoy_escort*4713*42");
    const SOrderEntry entry = ParseOrderEntryName(MakeOrderEntryName(*escort));
    EXPECT_EQ(entry.m_Type, TOKEN_convoy_escort);
    EXPECT_EQ(entry.m_Target, CID(4713, 42));
}
} // namespace
