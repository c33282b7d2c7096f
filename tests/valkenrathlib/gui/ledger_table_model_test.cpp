// The ledger table's cells and data: the cell texts, the order in which
// rows come out of a sort (a total order: kinds apart, ties in key order
// both ways, a missing cell as an empty text), the column a name picks, key
// order, and the cells a page's records make.

#include "gui/ledger_table_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using TRow = CLedgerTableModel::TRow;

// These makers pick the constructor by argument types. The empty string is the icon, and the last
// flag is the one IsIconGuiType reports.
CTableLedgerItem Text(const std::string& text) { return CTableLedgerItem(text, std::string(), false); }
CTableLedgerItem Integer(int value) { return CTableLedgerItem(value, std::string()); }
// The flag in the middle makes a percentage of the value; here it is off, so the cell shows a
// plain decimal.
CTableLedgerItem Number(float value) { return CTableLedgerItem(value, false, std::string()); }
// The text is empty, so the cell counts as an icon cell and sorts by the icon's name.
CTableLedgerItem IconOnly(const std::string& icon) { return CTableLedgerItem(std::string(), icon, false); }

// The row keys of the view, in order.
std::vector<std::string> ViewKeys(const CLedgerTableModel& model)
{
    std::vector<std::string> keys;
    for (const TRow& row : model.GetView())
        keys.push_back(row.empty() ? "(empty)" : row.front().GetRowKey());
    return keys;
}

// A model of one text column and one value column, rows under their keys.
CLedgerTableModel TwoColumns(const std::vector<std::pair<std::string, CTableLedgerItem>>& rows)
{
    // The key doubles as the text of the first column. No sort is run here, so the caller has to
    // sort or reset before looking at the view.
    CLedgerTableModel model(std::vector<std::string>{"Name", "Value"});
    // The flag passed with each row stamps the key into its cells, which is where ViewKeys looks
    // for it.
    for (const auto& [key, value] : rows)
        model.AddRow(key, true, {Text(key), value});
    return model;
}
} // namespace

TEST(LedgerCell, TextsOfNumbersIntegersAndPercentages)
{
    // Percentages are cut, not rounded: 0.456 gives 45% and 0.999 gives 99%. A value too large for
    // an int stops at its maximum, so 1e20 shows 2147483647%. Plain decimals show one place.
    const struct
    {
        CTableLedgerItem m_Cell;
        const char* m_Text;
    } cases[] = {
        {CTableLedgerItem(3.0f, false, ""), "3.0"},   {CTableLedgerItem(0.5f, true, ""), "50%"},
        {CTableLedgerItem(1.0f, true, ""), "100%"},   {CTableLedgerItem(-0.5f, true, ""), "-50%"},
        {CTableLedgerItem(0.999f, true, ""), "99%"},  {CTableLedgerItem(0.456f, true, ""), "45%"},
        {CTableLedgerItem(12.345f, false, ""), "12.3"}, {CTableLedgerItem(-7, ""), "-7"},
        {CTableLedgerItem(1234567, ""), "1234567"},   {CTableLedgerItem(1e20f, true, ""), "2147483647%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Cell.GetText(), c.m_Text) << c.m_Text;
    EXPECT_FLOAT_EQ(CTableLedgerItem(0.5f, true, "").GetRealValue(), 0.5f) << "the percentage sorts by the fraction";
}

TEST(LedgerCell, KindsOfTheMakersAndTheirOwnOrder)
{
    // The kind depends on the constructor as well as on the content: a default cell has neither
    // text nor icon and is a text, while a text-and-icon cell with both empty is an icon.
    EXPECT_EQ(CTableLedgerItem().GetKind(), CTableLedgerItem::KIND_TEXT);
    EXPECT_EQ(CTableLedgerItem().GetCountry(), -1);
    EXPECT_EQ(CTableLedgerItem("Aland", 4).GetShieldFrame(), 4);
    EXPECT_EQ(IconOnly("").GetKind(), CTableLedgerItem::KIND_ICON) << "a text-and-icon cell without text sorts by its icon";
    EXPECT_EQ(CTableLedgerItem("x", "icon", true).GetKind(), CTableLedgerItem::KIND_TEXT);
    EXPECT_TRUE(CTableLedgerItem("x", "icon", true).IsIconGuiType());
    // Integers sort as numbers, texts byte by byte.
    EXPECT_TRUE(Integer(9).IsLessThan(Integer(10)));
    // As texts the first bytes decide, and '1' comes before '9', so "10" precedes "9" although the
    // integers sort the other way.
    EXPECT_TRUE(Text("10").IsLessThan(Text("9")));
    EXPECT_TRUE(Text("ab").IsLessThan(Text("abc"))) << "a prefix first";
    // Capitals come before small letters, since 'Z' is 0x5A and 'a' is 0x61.
    EXPECT_TRUE(Text("Z").IsLessThan(Text("a")));
    // 0xE9 is 233 as an unsigned byte and follows 'z' at 122. Read as a signed char it would be
    // -23 and come first.
    EXPECT_TRUE(Text("z").IsLessThan(Text("\xE9"))) << "bytes as unsigned values";
    EXPECT_TRUE(IconOnly("b").IsGreaterThan(IconOnly("a")));
}

TEST(LedgerCell, CopiesCarryEveryField)
{
    CTableLedgerItem cell(0.25f, true, "icon");
    cell.SetFlagList({3, 5});
    cell.SetTooltip("tip");
    cell.SetRowKey("0000000007");
    CTableLedgerItem copy;
    // Assign and the copy constructor are two ways to copy a cell, and both go through the same
    // checks. A field added to the cell has to survive each of them.
    copy.Assign(cell);
    const CTableLedgerItem constructed(cell);
    // The cast gives both list entries one pointer type; without it the loop's list could not be
    // deduced from a const and a non-const pointer.
    for (const CTableLedgerItem* made : {static_cast<const CTableLedgerItem*>(&copy), &constructed})
    {
        EXPECT_TRUE(made->HasFlagList());
        EXPECT_EQ(made->GetFlagList(), (std::vector<std::int32_t>{3, 5}));
        EXPECT_TRUE(made->IsPercent());
        EXPECT_EQ(made->GetTooltip(), "tip");
        EXPECT_EQ(made->GetRowKey(), "0000000007");
        EXPECT_EQ(made->GetIcon(), "icon");
        // Comparing as equal also covers the value itself, which the getters above do not read.
        EXPECT_EQ(made->Compare(cell), 0);
    }
}

// Cells of every kind, NaNs among them: the order is total, so any sort
// stays within the view and sorts every permutation alike.
TEST(LedgerCell, CompareIsATotalOrderAcrossKinds)
{
    // The list stands in the expected order, so the index is the expected rank: integers, then
    // numbers with the NaN last, then texts from the empty one up, then icons. A new cell must go
    // in at its own rank and must not equal a neighbour.
    const std::vector<CTableLedgerItem> cells = {Integer(-3),  Integer(4),     Number(-1.5f), Number(2.0f),
                                                 Number(std::nanf("")), CTableLedgerItem(),       Text("Bern"),  Text("bern"),
                                                 IconOnly(""), IconOnly("a_icon")};
    for (std::size_t a = 0; a < cells.size(); ++a)
        for (std::size_t b = 0; b < cells.size(); ++b)
        {
            // Swapping the sides must flip the sign exactly. For a cell against itself this leaves
            // only 0, and that includes the NaN, which is not equal to itself as a float.
            EXPECT_EQ(cells[a].Compare(cells[b]), -cells[b].Compare(cells[a])) << a << " " << b;
            // This must hold for each pair of ranks, so the order has no ties and no cycles among
            // these cells.
            EXPECT_EQ(cells[a].Compare(cells[b]) < 0, a < b) << a << " " << b;
        }
}

TEST(LedgerTable, KeysComeOutInByteOrderAndIdentityKeysInNumberOrder)
{
    CLedgerTableModel model(std::vector<std::string>{"Name"});
    // The keys go in unsorted. They are strings, so "10" comes out before "2", and "B" before "b".
    for (const char* key : {"2", "10", "1", "b", "B"})
        model.AddRow(key, true, {Text(key)});
    model.ResetView();
    EXPECT_EQ(ViewKeys(model), (std::vector<std::string>{"1", "10", "2", "B", "b"}));

    CLedgerTableModel identities(std::vector<std::string>{"Name"});
    // An identity is padded to ten digits, which makes byte order and number order agree: 2
    // becomes "0000000002" and stays ahead of "0000000010".
    for (const int id : {2, 10, 1})
        identities.AddRow(MakeLedgerRowKey(id), true, {Text(std::to_string(id))});
    identities.ResetView();
    EXPECT_EQ(ViewKeys(identities), (std::vector<std::string>{"0000000001", "0000000002", "0000000010"}));
}

// Rows that sort alike keep their key order whichever way the column sorts;
// the rest of descending is the reverse of ascending.
TEST(LedgerTable, TiesStayInKeyOrderBothWays)
{
    // Rows a, c and e tie at 5, with other values between them, so a sort that disturbs ties would
    // show.
    CLedgerTableModel model = TwoColumns({{"a", Integer(5)}, {"b", Integer(1)}, {"c", Integer(5)}, {"d", Integer(3)},
                                          {"e", Integer(5)}});
    model.SortBy("Value", true);
    EXPECT_EQ(ViewKeys(model), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
    model.SortBy("Value", false);
    // Simply reversing the ascending view would give e, c, a, d, b. The tied rows must still read
    // a, c, e.
    EXPECT_EQ(ViewKeys(model), (std::vector<std::string>{"a", "c", "e", "d", "b"}));
    EXPECT_FALSE(model.IsAscending());
    EXPECT_EQ(model.GetSortColumn(), 1);
}

// A column of mixed kinds sorts integers, then numbers, then texts, then
// icons; a row without the column's cell sorts as an empty text.
TEST(LedgerTable, MixedKindsAndAMissingCell)
{
    CLedgerTableModel model(std::vector<std::string>{"Name", "Value"});
    model.AddRow("icon", true, {Text("icon"), IconOnly("x_icon")});
    model.AddRow("text", true, {Text("text"), Text("a")});
    // This row ends before the sorted column. It counts as an empty text, which puts it after the
    // numbers and just ahead of the text "a".
    model.AddRow("short", true, {Text("short")});
    // The kind decides before the value, so -2.0 as a number still comes after the integer 100.
    model.AddRow("number", true, {Text("number"), Number(-2.0f)});
    model.AddRow("integer", true, {Text("integer"), Integer(100)});
    model.SortBy("Value", true);
    EXPECT_EQ(ViewKeys(model), (std::vector<std::string>{"integer", "number", "short", "text", "icon"}));
    model.SortBy("Value", false);
    EXPECT_EQ(ViewKeys(model), (std::vector<std::string>{"icon", "text", "short", "number", "integer"}));
}

TEST(LedgerTable, TheColumnANamePicks)
{
    // The third column's icon has the same name as the first column's heading, so a search for
    // "Name" has two candidates.
    std::vector<CLedgerCellSpec> specs = {CLedgerCellSpec("Name"), CLedgerCellSpec("", "ledger_sort_str"),
                                          CLedgerCellSpec("Speed", "Name")};
    CLedgerTableModel model(specs);
    EXPECT_EQ(model.FindSortColumn("Name"), 0) << "the earlier column's heading wins over a later icon name";
    EXPECT_EQ(model.FindSortColumn("ledger_sort_str"), 1);
    EXPECT_EQ(model.FindSortColumn(""), 0) << "an empty heading is never matched; no column has an empty icon";
    EXPECT_EQ(model.FindSortColumn("Speed"), 2);
    // A name that matches nothing falls back to column 0.
    EXPECT_EQ(model.FindSortColumn("speed"), 0) << "case counts";
    EXPECT_TRUE(model.GetColumns()[1].m_HasIcon);

    CLedgerTableModel plain(std::vector<std::string>{"", "Value"});
    EXPECT_EQ(plain.FindSortColumn(""), 0) << "a plain column matches the empty name by its empty icon name";
    plain.SortBy("nothing", false);
    // The model keeps the name it was asked for even though the column fell back to 0, so the name
    // and the index need not agree.
    EXPECT_EQ(plain.GetSortColumnName(), "nothing");
    EXPECT_EQ(plain.GetSortColumn(), 0);
    EXPECT_TRUE(plain.GetView().empty());
}

TEST(LedgerTable, AddRowReplacesAndTheViewWaitsForTheNextSort)
{
    CLedgerTableModel model = TwoColumns({{"a", Integer(1)}, {"b", Integer(2)}});
    model.SortBy("Value", false);
    model.AddRow("a", true, {Text("a"), Integer(9)});
    model.AddRow("c", false, {Text("c"), Integer(0)});
    // The view still shows the last sort, descending by value: b with 2, then a with 1. Neither
    // the replaced row nor the new one has reached it.
    EXPECT_EQ(ViewKeys(model), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(model.GetView()[1][1].GetIntegerValue(), 1) << "the view holds copies";
    // The second row "a" took the place of the first, so the rows are a, b and c.
    EXPECT_EQ(model.GetRows().size(), 3u);
    EXPECT_EQ(model.GetRows().at("c")[0].GetRowKey(), "") << "a row added without stamp keeps its cells' keys";
    model.ResetView();
    // The last entry is row "c". It was added without a stamp, so its cell has no key to show, yet
    // it stands in its key's place.
    EXPECT_EQ(ViewKeys(model), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_FALSE(model.IsAscending()) << "ResetView keeps the direction";
    EXPECT_EQ(model.GetSortColumnName(), "Value");
    // ResetView sets the column back to 0 while the name stays "Value", so after a reset the index
    // tells the order and the name does not.
    EXPECT_EQ(model.GetSortColumn(), 0);
}

TEST(LedgerCellSpec, MakeItemTakesTheFirstValueItHolds)
{
    CLedgerCellSpec spec("Heading");
    // The spec is shared by the cases. Clearing the values first keeps one case's value out of the
    // next, while settings that are not values carry over.
    const auto made = [&spec](auto fill) {
        spec.ClearValues();
        fill(spec);
        return spec.MakeItem();
    };
    // Zero is a value like any other and makes an integer cell.
    EXPECT_EQ(made([](CLedgerCellSpec& s) { s.m_IntegerValue = 0; }).GetKind(), CTableLedgerItem::KIND_INTEGER);
    // With both values set the integer wins and the decimal is left out.
    const CTableLedgerItem both = made([](CLedgerCellSpec& s) {
        s.m_IntegerValue = 5;
        s.m_DecimalValue = 0.5f;
    });
    EXPECT_EQ(both.GetKind(), CTableLedgerItem::KIND_INTEGER);
    EXPECT_EQ(both.GetText(), "5");
    // The decimal marks "no value" with -0.1, so other negative values such as -0.05 still make a
    // number cell.
    EXPECT_EQ(made([](CLedgerCellSpec& s) { s.m_DecimalValue = -0.05f; }).GetKind(), CTableLedgerItem::KIND_NUMBER);
    EXPECT_EQ(made([](CLedgerCellSpec& s) { s.m_DecimalValue = -0.1f; }).GetText(), "") << "-0.1 is none";
    const CTableLedgerItem country = made([](CLedgerCellSpec& s) {
        s.m_TextValue = "Aland";
        s.m_CountryIndex = 3;
    });
    EXPECT_EQ(country.GetText(), "Aland");
    EXPECT_EQ(country.GetCountry(), 3);
    const CTableLedgerItem countryOnly = made([](CLedgerCellSpec& s) { s.m_CountryIndex = 3; });
    EXPECT_EQ(countryOnly.GetText(), "");
    EXPECT_EQ(countryOnly.GetCountry(), -1) << "a country without a text makes an empty text cell";
    // The kind shows which constructor was used: a text-and-icon cell without text, as with
    // IconOnly("").
    EXPECT_EQ(countryOnly.GetKind(), CTableLedgerItem::KIND_ICON);
    EXPECT_EQ(made([](CLedgerCellSpec&) {}).GetText(), "");

    // These are set on the spec itself, outside the helper, and come last because they would stay
    // in force for the cases after them.
    spec.m_Percent = true;
    spec.m_ExtraText = "extra";
    const CTableLedgerItem percent = made([](CLedgerCellSpec& s) { s.m_DecimalValue = 0.25f; });
    EXPECT_EQ(percent.GetText(), "25%") << "ClearValues keeps the percent flag";
    EXPECT_EQ(percent.GetExtraText(), "extra");
    EXPECT_EQ(percent.GetPageFlag(), 1);
    EXPECT_EQ(spec.m_Heading, "Heading");
}
