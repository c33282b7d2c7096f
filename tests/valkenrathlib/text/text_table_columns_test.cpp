#include "text/text_table_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::string>;

TEST(TextTableColumns, RowsSplitIntoKeysAndTheTextsOfOneColumn)
{
    const struct
    {
        const char* m_Text;
        int m_Column;
        Texts m_Keys;
        Texts m_Texts;
    } cases[] = {
        {"K1;a;b;x\nK2;c;d;x\n", 1, {"K1", "K2"}, {"a", "c"}},
        {"K1;a;b;x\nK2;c;d;x\n", 2, {"K1", "K2"}, {"b", "d"}},
        // The last row without a line end adds its key only; its text is
        // the empty one, so the two lists stay paired.
        {"K1;a;b;x\nK2;c;d;x", 1, {"K1", "K2"}, {"a", ""}},
        // An empty row joins the next row's key; the next row is read again.
        {"K1;a;x\n\nK2;b;x\n", 1, {"K1", "\nK2", "K2"}, {"a", "", "b"}},
        // A row without any cell joins the next row's key, as the empty row
        // does; it gets the empty text, so the rows after it stay paired.
        {"K1;a;x\nK2\nK3;b;x\n", 1, {"K1", "K2\nK3", "K3"}, {"a", "", "b"}},
        // No cell of the column at all: the empty text.
        {"K1;a;x\n", 3, {"K1"}, {""}},
    };
    for (const auto& c : cases)
    {
        const CTextTableColumns columns = SplitTextTable(c.m_Text, c.m_Column);
        EXPECT_EQ(columns.m_Keys, c.m_Keys) << c.m_Text << " column " << c.m_Column;
        EXPECT_EQ(columns.m_Texts, c.m_Texts) << c.m_Text << " column " << c.m_Column;
    }
}

TEST(TextTableColumns, ARowByIndex)
{
    const CTextTableColumns columns = SplitTextTable("K1;a;x\nK2;b;x\n", 1);
    EXPECT_EQ(GetTextTableRow(columns, 1), (Texts{"K2", "b"}));
    EXPECT_EQ(GetTextTableRow(columns, 2), (Texts{"", ""}));
    EXPECT_EQ(GetTextTableRow(columns, -1), (Texts{"", ""}));
    // A row index beyond the texts but not the keys: the key and the empty text.
    CTextTableColumns shortTexts = columns;
    shortTexts.m_Texts.pop_back();
    EXPECT_EQ(GetTextTableRow(shortTexts, 1), (Texts{"K2", ""}));
    EXPECT_TRUE(GetTextTableRow(CTextTableColumns(), 0).empty());
}
} // namespace
