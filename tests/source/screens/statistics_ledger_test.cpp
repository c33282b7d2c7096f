// The statistics ledger on the tiny generated world, its windows built from
// the world's interface files on the recording device: the table widget's
// rows, scroll range, flags, clicks and wheel; the window's pages, their
// navigation and their remembered sorts; the first two pages' rows; the
// element tooltips; and every element and text the ledger looks up.

#include "screens/ledger/graphical_table_ledger.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/ledger_table_model.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/province.h"
#include "map/province_template.h"
#include "screens/ledger/ledger_tooltips.h"
#include "screens/ledger/statistics_ledger.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "worldgen/ledger_writer.h"

#include "ledger_screen_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Slot under which a header click on a test table stores its sort.
// ClicksSortByHeaderOrReportTheRow reads the column name and direction back from this same slot of
// the game state.
constexpr int PAGE = 3;

// Takes the place of the ledger window for tables built directly by MakeTable. It records what the
// table reports instead of acting on it, so a test can check the calls afterwards.
class CRecordingOwner : public TStatisticsLedger
{
public:
    // The row key is kept rather than the cell's text, because the key is what identifies the row
    // whichever of its cells was hit.
    void OnCellClicked(CTableLedgerItem cell) override { m_Clicked.push_back(cell.GetRowKey()); }
    void RaiseButtons() override { ++m_Raised; }
    int GetPage() const override { return PAGE; }

    std::vector<std::string> m_Clicked;
    int m_Raised = 0;
};

// An element of any name, for the tooltips.
class CNamedElement : public CGuiObject
{
public:
    // Built with null for both constructor arguments, so the name is the one thing a tooltip
    // lookup can work from.
    explicit CNamedElement(const std::string& name) : CGuiObject(nullptr, nullptr) { SetName(name); }
    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    void Show() override {}
    void Hide() override {}
};

// Builds a fresh left press at a window position. Handling an event marks it as handled, so each
// simulated click needs its own event, or the m_Handled check would read the result of an earlier
// click.
SInputEvent LeftPress(int x, int y)
{
    SInputEvent event;
    event.m_Action = INPUT_ACTION_PRESSED;
    event.m_Button = INPUT_BUTTON_LEFT;
    event.m_X = x;
    event.m_Y = y;
    event.m_HasPosition = true;
    return event;
}

// Holds the helpers for two kinds of test. Table tests build a model with Rows and a lone table
// with MakeTable, owned by m_Owner; window tests go through OpenLedger and check the pages of the
// real ledger.
class StatisticsLedgerTest : public LedgerScreenTest
{
protected:
    // The origin is off zero on both axes, so a table that forgets to add it to its rectangles, or
    // to subtract it from a click, fails the position and click checks.
    static constexpr int X0 = 40;
    static constexpr int Y0 = 100;

    void SetUp() override
    {
        LedgerScreenTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // tested here before State() is used.
        if (HasFatalFailure())
            return;
        PlayAs(State().GetCountries().at(1)->GetTag());
    }

    // A model of rows "r00", "r01", ... with a name and a value column.
    static std::unique_ptr<CLedgerTableModel> Rows(int count)
    {
        // The column names double as sort keys: SortBy below and the header click test refer to
        // "Name" and "Value" by these strings.
        auto model = std::make_unique<CLedgerTableModel>(std::vector<std::string>{"Name", "Value"});
        for (int row = 0; row < count; ++row)
        {
            // The zero padding makes text order agree with row order up to 99 rows. Without it
            // "r10" would sort before "r2" and the tests that expect "r01" after "r00" would
            // depend on the row count.
            const std::string key = (row < 10 ? "r0" : "r") + std::to_string(row);
            // The key is also the text of the first cell, so a test can name a row by what it
            // shows. The second cell holds the row number as an integer.
            model->AddRow(key, true, {CTableLedgerItem(key, std::string(), false), CTableLedgerItem(row, std::string())});
        }
        // Leaves the model ascending by name. The click test relies on this start: its first
        // header click has to turn the direction to descending.
        model->SortBy("Name", true);
        return model;
    }

    // Two columns (0 to 100, 100 to 200) of 30-pixel rows under a header,
    // in an area with room for the given number of rows.
    CGraphicalTableLedger* MakeTable(CLedgerTableModel& model, int rowsOfRoom,
                                     std::vector<SLedgerRect> cells = {{0, 35, 100, 65}, {100, 35, 200, 65}})
    {
        // The table gets a bare pointer to the model, so the model must outlive it; the tests
        // release the table while the model is still in scope. The room is given in pixels, for
        // example 10 rows of 30 make 300. The cell rectangles start at 35, so row n covers 35 +
        // 30n to 65 + 30n below Y0.
        auto* table = new CGraphicalTableLedger(&model, m_Gui.get(), m_Graphics.get(), nullptr, &m_Owner,
                                                {{0, 0, 100, 30}, {100, 0, 200, 30}}, std::move(cells), 200,
                                                rowsOfRoom * 30, X0, Y0);
        // Once this has run, the cell texts can be read without a first Update.
        table->Activate();
        return table;
    }

    // Lists the texts in the order the table holds them, row by row, so the front entry is the
    // name cell of the first visible row.
    static std::vector<std::string> ShownTexts(const CGraphicalTableLedger& table)
    {
        std::vector<std::string> texts;
        for (const CGuiTextBox* text : table.GetCellTexts())
            texts.push_back(text->GetShownText());
        return texts;
    }

    std::string PageNumber() const
    {
        // A missing text box gives "(none)", which fails the comparison with a readable message
        // instead of following a null pointer.
        const CGuiTextBox* number = m_Ledger->GetWindow()->FindTextBox("page_number");
        return number != nullptr ? number->GetShownText() : "(none)";
    }

    // A member rather than a local, so it outlives the tables that point to it. GoogleTest builds
    // a new fixture for each test, so the recorded clicks and the count start empty.
    CRecordingOwner m_Owner;
};
} // namespace

// The range is in thousandths of a row. Twelve rows with room for ten leave two beyond it, so the
// maximum is 2 * 1000 = 2000 and one step is 1000.
TEST_P(StatisticsLedgerTest, TheScrollRangeCoversTheRowsBeyondTheRoom)
{
    const auto twelve = Rows(12);
    CGraphicalTableLedger* table = MakeTable(*twelve, 10);
    ASSERT_NE(table->GetScrollbar(), nullptr);
    EXPECT_EQ(table->GetVisibleRows(), 10);
    EXPECT_EQ(table->GetScrollbar()->GetRange().m_Min, 0);
    EXPECT_EQ(table->GetScrollbar()->GetRange().m_Max, 2000);
    EXPECT_EQ(table->GetScrollbar()->GetRange().m_Step, 1000);
    EXPECT_TRUE(table->GetScrollbar()->IsVisible());
    EXPECT_GE(m_Owner.m_Raised, 1) << "the owner's buttons go in front of a new table";
    table->Release();

    const auto ten = Rows(10);
    table = MakeTable(*ten, 10);
    // With nothing beyond the room the range still spans one step instead of shrinking to zero.
    // Whether there is anything to scroll is told by the bar's visibility, not by its range.
    EXPECT_EQ(table->GetScrollbar()->GetRange().m_Max, 1000);
    EXPECT_FALSE(table->GetScrollbar()->IsVisible());
    EXPECT_FALSE(table->ScrollByWheel(-1)) << "a hidden bar takes no wheel";
    table->Release();
}

// Rows are whole thousandths rounded to the nearest: 1499 shows the second
// row first, 1500 the third. A scrolled table shows its rows from there,
// after the next update.
TEST_P(StatisticsLedgerTest, TheScrollValuePicksTheFirstRow)
{
    EXPECT_EQ(CGraphicalTableLedger::FirstVisibleRow(1499), 1);
    EXPECT_EQ(CGraphicalTableLedger::FirstVisibleRow(1500), 2);
    EXPECT_EQ(CGraphicalTableLedger::FirstVisibleRow(0), 0);
    const auto model = Rows(12);
    CGraphicalTableLedger* table = MakeTable(*model, 10);
    ASSERT_FALSE(ShownTexts(*table).empty());
    EXPECT_EQ(ShownTexts(*table).front(), "r00");
    // A negative wheel value moves down the list. One notch takes the bar from 0 to 1000, which
    // rounds to row 1, so "r01" comes first after the update.
    EXPECT_TRUE(table->ScrollByWheel(-1));
    // Scrolling drops the old cell texts at once and the next Update builds the new ones. Code
    // that keeps a text box pointer across a scroll would hold a stale one.
    EXPECT_TRUE(table->GetCellTexts().empty()) << "the rows wait for the update";
    table->Update(nullptr);
    ASSERT_FALSE(ShownTexts(*table).empty());
    EXPECT_EQ(ShownTexts(*table).front(), "r01");
    // The wheel stays in the range both ways.
    table->ScrollByWheel(-50);
    // From 1000, fifty notches down would reach 51000; the value stops at the range's maximum of
    // 2000 instead.
    EXPECT_EQ(table->GetScrollbar()->GetValueThousandths(), 2000);
    table->ScrollByWheel(50);
    EXPECT_EQ(table->GetScrollbar()->GetValueThousandths(), 0);
    table->Release();
}

// Five flags of 30 need 150 pixels but have 110. The 80 pixels left beside one flag are shared by
// the five, giving steps of 16, and the last flag ends at 94. Sharing them over the four gaps
// would give 20 and fail here. Three flags need only 90, so they keep their full width as the
// step.
TEST_P(StatisticsLedgerTest, FlagStripsStepCloserWhenTheyDoNotFit)
{
    EXPECT_EQ(CGraphicalTableLedger::FlagOffsets(5, 30, {0, 0, 110, 30}), (std::vector<int>{0, 16, 32, 48, 64}));
    EXPECT_EQ(CGraphicalTableLedger::FlagOffsets(3, 30, {0, 0, 110, 30}), (std::vector<int>{0, 30, 60}));
    EXPECT_TRUE(CGraphicalTableLedger::FlagOffsets(0, 30, {0, 0, 110, 30}).empty());
}

// A header click reverses the table's direction and stores it for the
// owner's page; a click on a border or in the last column does nothing; a
// click in a row reports its cell.
TEST_P(StatisticsLedgerTest, ClicksSortByHeaderOrReportTheRow)
{
    const auto model = Rows(3);
    CGraphicalTableLedger* table = MakeTable(*model, 10);
    // 150 lies in the second header rectangle (100 to 200) and 15 is halfway down the header,
    // clear of every border.
    SInputEvent header = LeftPress(X0 + 150, Y0 + 15);
    table->HandleInput(header, nullptr);
    EXPECT_TRUE(header.m_Handled);
    // The click changes the column and the direction together: the model was ascending by name and
    // is now descending by value. The values run 2, 1, 0, which brings "r02" to the front.
    EXPECT_FALSE(model->IsAscending());
    EXPECT_EQ(model->GetSortColumnName(), "Value");
    EXPECT_EQ(State().GetLedgerSlotName(PAGE), "Value");
    EXPECT_FALSE(State().GetLedgerSlotFlag(PAGE));
    EXPECT_EQ(ShownTexts(*table).front(), "r02") << "the rows follow the sort at once";
    SInputEvent again = LeftPress(X0 + 150, Y0 + 15);
    // The second click on the same header turns the direction back, so the row click further down
    // meets the rows in ascending order.
    table->HandleInput(again, nullptr);
    EXPECT_TRUE(model->IsAscending());
    EXPECT_TRUE(State().GetLedgerSlotFlag(PAGE));

    // Each point sits on or past one limit. 100 is the edge shared by both headers and 35 the
    // first row's top edge, so edges count as outside. 150 is inside a row but in the last column.
    // 400 is below both the three rows, which end at 125, and the room for ten, which ends at 335.
    const struct
    {
        int m_X;
        int m_Y;
        const char* m_What;
    } nothing[] = {{X0 + 100, Y0 + 15, "a header border"},
                   {X0 + 50, Y0 + 35, "a row's top edge"},
                   {X0 + 150, Y0 + 50, "the last column"},
                   {X0 + 50, Y0 + 400, "below the rows"}};
    for (const auto& c : nothing)
    {
        SInputEvent event = LeftPress(c.m_X, c.m_Y);
        table->HandleInput(event, nullptr);
        EXPECT_FALSE(event.m_Handled) << c.m_What;
    }
    EXPECT_TRUE(m_Owner.m_Clicked.empty());
    // 80 is 45 pixels below the first row's top at 35, and 45 / 30 falls in the second row, which
    // covers 65 to 95.
    SInputEvent row = LeftPress(X0 + 50, Y0 + 80);
    table->HandleInput(row, nullptr);
    EXPECT_TRUE(row.m_Handled);
    EXPECT_EQ(m_Owner.m_Clicked, (std::vector<std::string>{"r01"}));
    table->Release();
}

// A row may hold more cells than the template has rectangles; the surplus falls back on the last
// one. With no rectangle, or one of zero height, there is no row height to count by, so the table
// reports zero visible rows and draws no cells.
TEST_P(StatisticsLedgerTest, ExtraCellsTakeTheLastRectangleAndRowlessTemplatesDrawNothing)
{
    CLedgerTableModel model(std::vector<std::string>{"A", "B"});
    // The frame of -1 leaves these cells without a flag, so their texts start exactly at the left
    // edge of their rectangles.
    model.AddRow("k", true, {CTableLedgerItem("one", -1), CTableLedgerItem("two", -1), CTableLedgerItem("three", -1)});
    model.ResetView();
    CGraphicalTableLedger* table = MakeTable(model, 10);
    ASSERT_EQ(table->GetCellTexts().size(), 3u);
    EXPECT_EQ(table->GetCellTexts()[1]->GetLayoutPosition().m_X, X0 + 100);
    EXPECT_EQ(table->GetCellTexts()[2]->GetLayoutPosition().m_X, X0 + 100);
    table->Release();

    for (const std::vector<SLedgerRect>& cells : {std::vector<SLedgerRect>{}, std::vector<SLedgerRect>{{0, 35, 100, 35}}})
    {
        CGraphicalTableLedger* empty = MakeTable(model, 10, cells);
        EXPECT_TRUE(empty->GetCellTexts().empty());
        EXPECT_EQ(empty->GetVisibleRows(), 0);
        empty->Release();
    }
}

TEST_P(StatisticsLedgerTest, ACountryCellDrawsItsFlagAndACellKeepsItsTooltip)
{
    CLedgerTableModel model(std::vector<std::string>{"A", "B"});
    CTableLedgerItem named("Aland", 2);
    // Set before AddRow, because the cell is copied into the row there; a tooltip set on the local
    // afterwards would not reach the table.
    named.SetTooltip("own tooltip");
    model.AddRow("k", true, {named, CTableLedgerItem(1, std::string())});
    model.ResetView();
    CGraphicalTableLedger* table = MakeTable(model, 10);
    ASSERT_EQ(table->GetRowGraphics().size(), 1u);
    const auto* flag = dynamic_cast<const CIcon*>(table->GetRowGraphics().front());
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetObjectParameter(), 2);
    EXPECT_GT(flag->GetObjectExtent().m_X, 0);
    // The text starts where the flag ends. The first column begins at 0, so the expected position
    // is the table's origin plus the flag's width alone.
    EXPECT_EQ(table->GetCellTexts().front()->GetLayoutPosition().m_X, X0 + flag->GetObjectExtent().m_X);
    std::string tooltip;
    EXPECT_TRUE(table->FindCellTooltip(table->GetCellTexts().front(), tooltip));
    EXPECT_EQ(tooltip, "own tooltip");
    // The second cell was given no tooltip, so the lookup returns false and the caller has to go
    // by the result, not by the string passed in.
    EXPECT_FALSE(table->FindCellTooltip(table->GetCellTexts().back(), tooltip));
    table->Release();
}

// The tooltip is chosen from the element's name. What follows "sort_" leads to a pair of text
// keys, one ending in _IRO for the title and one in _DRO for the body: "strat_a" uses
// BUILD_STRAT_A, while "ap" uses BUILD_PIERCING. An unknown sort name, a bare "_icon" and a name
// without that suffix give empty texts.
TEST_P(StatisticsLedgerTest, TheTooltipsOfTheLedgersElements)
{
    const struct
    {
        const char* m_Name;
        std::string m_Title;
        std::string m_Body;
    } cases[] = {
        {"TableHeaderText", "", ""},
        {"ledger_sort_ap", GetLocalisedText("BUILD_PIERCING_IRO"), GetLocalisedText("BUILD_PIERCING_DRO")},
        {"sort_strat_a", GetLocalisedText("BUILD_STRAT_A_IRO"), GetLocalisedText("BUILD_STRAT_A_DRO")},
        {"ledger_sort_nothing", "", ""},
        {"_icon", "", ""},
        {"industry", "", ""},
    };
    for (const auto& c : cases)
    {
        CNamedElement element(c.m_Name);
        const STooltip made = GetLedgerElementTooltip(&element);
        EXPECT_EQ(made.m_Texts[0], c.m_Title) << c.m_Name;
        EXPECT_EQ(made.m_Texts[1], c.m_Body) << c.m_Name;
        EXPECT_TRUE(made.m_Texts[2].empty());
    }
    // Guards the comparison above: if the text were empty, the "ledger_sort_ap" title would match
    // even when the lookup found nothing.
    EXPECT_FALSE(GetLocalisedText("BUILD_PIERCING_IRO").empty());
    // The whole of "road_network" before the suffix has to be taken as the type's name; cutting at
    // the first underscore would look for "road".
    CNamedElement road("road_network_icon");
    const STooltip building = GetLedgerElementTooltip(&road);
    EXPECT_FALSE(building.m_Texts[0].empty()) << "a building type whose name holds an underscore";

    const auto model = Rows(1);
    CGraphicalTableLedger* table = MakeTable(*model, 10);
    ASSERT_FALSE(table->GetCellTexts().empty());
    // A cell drawn by a table offers its own shown text as the title with no body, while a header
    // text offers nothing.
    EXPECT_EQ(GetLedgerElementTooltip(table->GetCellTexts().front()).m_Texts[0], "r00");
    EXPECT_TRUE(GetLedgerElementTooltip(table->GetCellTexts().front()).m_Texts[1].empty());
    EXPECT_TRUE(GetLedgerElementTooltip(table->GetHeaderTexts().front()).m_Texts[0].empty());
    table->Release();
}

// Next wraps from 25 to 0 and previous from 0 to 25; the tabs open 0, 6,
// 12 and 13; the page number counts from 1.
TEST_P(StatisticsLedgerTest, PagesWrapAndTabsJump)
{
    // Starts on the last page so that one step forward tests the wrap at once. Pages count from 0
    // inside the ledger, so 25 is shown as 26.
    CStatisticsLedger& ledger = OpenLedger(25);
    EXPECT_EQ(PageNumber(), "26");
    ledger.OnNextPage();
    EXPECT_EQ(ledger.GetPage(), 0);
    EXPECT_EQ(PageNumber(), "1");
    EXPECT_NE(ledger.GetTable(), nullptr) << "page 0 is a table";
    ledger.OnPreviousPage();
    EXPECT_EQ(ledger.GetPage(), 25);
    EXPECT_EQ(ledger.GetTable(), nullptr) << "a page whose builder comes later is empty";
    // The order matters: each tab is pressed from a different page than the one it opens (25 to 6,
    // 6 to 12, 12 to 13, 13 to 0), so a tab that does nothing is caught.
    const struct
    {
        void (CStatisticsLedger::*m_Tab)();
        int m_Page;
    } tabs[] = {{&CStatisticsLedger::OnEconomyTab, 6},
                {&CStatisticsLedger::OnMiscTab, 12},
                {&CStatisticsLedger::OnMilitaryTab, 13},
                {&CStatisticsLedger::OnOverviewTab, 0}};
    for (const auto& tab : tabs)
    {
        (ledger.*tab.m_Tab)();
        EXPECT_EQ(ledger.GetPage(), tab.m_Page);
    }
    EXPECT_EQ(CStatisticsLedger(*m_Shell, m_Gui.get(), m_Graphics.get(), nullptr, 99, "topcolor_statistics").GetPage(), 0)
        << "a page out of range shows page 0";
}

// Page 0 lists every country that owns provinces, by name ascending, with
// its victory points as the game state holds them; page 1 every province
// with points, under the alignment of its controller.
TEST_P(StatisticsLedgerTest, TheFirstTwoPagesShowTheCountriesAndTheProvincesWithPoints)
{
    // The land shared among three countries, so that they exist, with 0 to
    // 3 points a province; the first of them in a faction.
    int next = 0;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
            province->GetTemplate()->IsLand())
        {
            // Owners cycle through the countries at index 1 to 3 and points through 0 to 3. The
            // province with next = 5 goes to country 3 with 1 point. The count rises only in the
            // last of these statements, so owner and points come from the same value.
            const CCountryTag owner = State().GetCountries().at(static_cast<std::size_t>(1 + next % 3))->GetTag();
            province->ChangeOwner(owner);
            // Both are changed because the pages read different ones: page 0 lists countries that
            // own land, page 1 names the controller.
            province->ChangeController(owner);
            province->SetVictoryPoints(next++ % 4);
        }
    // Keeps the first valid group with a valid faction; once it is set, the last condition stops
    // later groups from replacing it.
    const CIdeologyGroup* group = nullptr;
    for (const CIdeologyGroup* candidate : CIdeologyDataBase::GetInstance().GetGroups())
        if (candidate != nullptr && candidate->IsValid() && candidate->GetFaction().IsValid() && group == nullptr)
            group = candidate;
    ASSERT_NE(group, nullptr);
    CCountry* member = State().GetCountries().at(1);
    member->JoinFaction(&group->GetFaction(), false, false);
    CCountry* first = nullptr;
    int existing = 0;
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && country->Exists() && !country->GetName().empty())
        {
            ++existing;
            if (first == nullptr)
                first = country;
        }
    ASSERT_NE(first, nullptr);
    // Raw values are thousandths: 12345 is 12.345 and shows as "12.3", 2500 shows as "2.5", and
    // their sum 14.845 shows as "14.8". They are set before the ledger opens, so that the page is
    // built from them.
    first->SetProvinceVictoryPoints(CFixedPoint::FromRaw(12345));
    first->SetOffMapVictoryPoints(CFixedPoint::FromRaw(2500));
    CStatisticsLedger& ledger = OpenLedger(0);
    ASSERT_NE(ledger.GetTableData(), nullptr);
    // A reference into the page's own data; it and the iterator found from it are used only before
    // the page is turned.
    const auto& view = ledger.GetTableData()->GetView();
    ASSERT_EQ(static_cast<int>(view.size()), existing);
    for (std::size_t row = 1; row < view.size(); ++row)
        EXPECT_LE(view[row - 1][0].GetText(), view[row][0].GetText());
    // The row is found by its flag frame, which equals the country's tag index, so the check does
    // not depend on names being unique.
    const auto shown = std::find_if(view.begin(), view.end(), [first](const CLedgerTableModel::TRow& row) {
        return row[0].GetShieldFrame() == first->GetTag().GetIndex();
    });
    ASSERT_NE(shown, view.end());
    EXPECT_EQ((*shown)[2].GetText(), "12.3");
    EXPECT_EQ((*shown)[3].GetText(), "2.5") << "the off-map points";
    EXPECT_EQ((*shown)[4].GetText(), "14.8") << "the total";
    first->SetOffMapVictoryPoints(CFixedPoint());
    EXPECT_EQ((*shown)[1].GetText(), first->GetFaction().GetName());
    EXPECT_EQ((*shown)[0].GetRowKey(), MakeLedgerRowKey(first->GetTag().GetIndex()));

    ledger.OnNextPage();
    ASSERT_NE(ledger.GetTableData(), nullptr);
    int withPoints = 0;
    for (const CProvince* province : State().GetProvinces())
        withPoints += province != nullptr && province->GetVictoryPoints() > 0;
    ASSERT_GT(withPoints, 0);
    const auto& provinces = ledger.GetTableData()->GetView();
    EXPECT_EQ(static_cast<int>(provinces.size()), withPoints) << "rows are keyed by id: no name hides another";
    for (const CLedgerTableModel::TRow& row : provinces)
    {
        ASSERT_GE(row.size(), 4u);
        // Columns from 3 on are the alignments, with neutral first. Only the country at index 1
        // joined a faction, so its rows must have 0 under neutral and a value in a later column,
        // while the other rows repeat their full points under neutral.
        int shares = 0;
        for (std::size_t column = 3; column < row.size(); ++column)
            shares += row[column].GetIntegerValue() != 0;
        EXPECT_GE(shares, 1) << row[0].GetText() << ": the points fall under an alignment";
        if (row[2].GetText() == member->GetName())
            EXPECT_EQ(row[3].GetIntegerValue(), 0) << "a faction member's points are not neutral";
        else
            EXPECT_EQ(row[3].GetIntegerValue(), row[1].GetIntegerValue()) << "neutral";
        EXPECT_EQ(row.size(), ledger.GetTableData()->GetColumns().size());
    }
    EXPECT_EQ(ledger.GetTable()->GetHeaderHitRects().size(), ledger.GetTableData()->GetColumns().size())
        << "one rectangle per column";
}

// The stored sort of a page outlives leaving it, closing the ledger and a
// refresh, and a refresh keeps the scroll position (the table's room cut
// to two rows, so that the provinces scroll).
TEST_P(StatisticsLedgerTest, ThePageKeepsItsSortAndScroll)
{
    // Redefines one corner position of the table's area, leaving the other types as loaded. It has
    // to be read and resolved before the ledger opens, since the table takes its room from these
    // positions when it is built.
    const std::string shortRoom = "guiTypes = {\n\tpositionType = {\n\t\tname = \"ledger_LR\"\n"
                                  "\t\tposition = { x = 900 y = 90 }\n\t}\n}\n";
    CReader reader("ledger_room", new CTextLexer(new CMemoryStream(new CByteBuffer(shortRoom.data(), shortRoom.size()),
                                                                   CStream::TYPE_TEXT, true),
                                                 true));
    m_Gui->Read(reader);
    ASSERT_FALSE(reader.HasErrors());
    m_Gui->ResolveTypes();
    int withPoints = 0;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0 && withPoints < 6)
        {
            province->SetVictoryPoints(1 + withPoints % 3);
            ++withPoints;
        }
    CStatisticsLedger& ledger = OpenLedger(1);
    const std::string value = GetLocalisedText("LEDGER_VALUE");
    ledger.GetTableData()->SortBy(value, false);
    // Sorting the model directly does not go through a header click, so the slot is written by
    // hand as the click would do it.
    State().SetLedgerSlot(1, value, false);
    ledger.OnNextPage();
    ledger.OnPreviousPage();
    EXPECT_EQ(ledger.GetTableData()->GetSortColumnName(), value);
    EXPECT_FALSE(ledger.GetTableData()->IsAscending());
    // Destroys the first ledger, so the reference to it must not be used from here on. Only the
    // slot in the game state can carry the sort to the reopened one.
    m_Ledger.reset();
    CStatisticsLedger& reopened = OpenLedger(1);
    EXPECT_EQ(reopened.GetTableData()->GetSortColumnName(), value);
    CScrollbar* bar = reopened.GetTable()->GetScrollbar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(reopened.GetTable()->GetVisibleRows(), 3);
    // Six rows with three visible leave three beyond the room, hence 3000. This leaves space for a
    // position of 2000 that is not simply the end of the range.
    ASSERT_EQ(bar->GetRange().m_Max, 3000);
    reopened.OnWheel(-2.0f);
    EXPECT_EQ(bar->GetValueThousandths(), 2000) << "the wheel over the window scrolls the table";
    reopened.Refresh();
    // The bar is fetched again because a refresh builds a new table; the earlier pointer belongs
    // to the old one.
    ASSERT_NE(reopened.GetTable()->GetScrollbar(), nullptr);
    EXPECT_EQ(reopened.GetTable()->GetScrollbar()->GetValueThousandths(), 2000);
    // With fewer rows the kept position stays in the new table's range.
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0 && --withPoints < 2)
            province->SetVictoryPoints(0);
    // The loop counted down from 6 and cleared provinces once the count fell below 2, so the first
    // four keep their points. Four rows with three visible allow at most 1000, and the kept 2000
    // has to be brought down to fit.
    reopened.Refresh();
    EXPECT_LE(reopened.GetTable()->GetScrollbar()->GetValueThousandths(),
              reopened.GetTable()->GetScrollbar()->GetRange().m_Max);
    EXPECT_EQ(reopened.GetTableData()->GetSortColumnName(), value);
    EXPECT_FALSE(reopened.GetTableData()->IsAscending());
}

// A click on a row of a page other than the commanders' changes nothing,
// nor does one on a commanders' page whose row names no commander of the
// player's units.
TEST_P(StatisticsLedgerTest, OnlyACommandersRowOfThePlayersUnitsClosesTheLedger)
{
    CStatisticsLedger& ledger = OpenLedger(0);
    CTableLedgerItem cell("nobody", -1);
    cell.SetRowKey("nobody");
    ledger.OnCellClicked(cell);
    EXPECT_FALSE(m_Shell->IsLedgerCloseRequested());
    // Wraps from page 0 to 25; six more steps back end on page 19, which the assertion below ties
    // to the commanders' pages.
    ledger.OnPreviousPage();
    for (int page = 0; page < 6; ++page)
        ledger.OnPreviousPage();
    ASSERT_EQ(ledger.GetPage(), CStatisticsLedger::LAST_COMMANDERS_PAGE - 2);
    ledger.OnCellClicked(cell);
    EXPECT_FALSE(m_Shell->IsLedgerCloseRequested());
    // Shows that the request flag can be set at all; without this the two checks for false would
    // pass even if it were stuck.
    ledger.OnClose();
    EXPECT_TRUE(m_Shell->IsLedgerCloseRequested()) << "the close button asks the shell";
}

// Every element the ledger and its table look up exists with its kind, and
// every text they show exists.
TEST_P(StatisticsLedgerTest, TheInterfaceFilesHoldEveryElementAndText)
{
    // Elements are looked up by name at run time, so a renamed or missing one would show up only
    // as a null pointer. This test checks the names and kinds against the interface files in one
    // place.
    CStatisticsLedger& ledger = OpenLedger(0);
    CWindow* window = ledger.GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(ledger.GetTopColourWindow(), nullptr);
    for (const char* button : {"next_button", "previous_button", "close_button", "ledger_overview", "ledger_economy",
                               "ledger_misc", "ledger_military"})
        EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(button)), nullptr) << button;
    for (const char* text : {"header", "page_number", "textbox_autosend"})
        EXPECT_NE(window->FindTextBox(text), nullptr) << text;
    for (const char* icon : {"ledger_overlay", "bg_countryskin"})
        EXPECT_NE(window->FindIcon(icon), nullptr) << icon;
    EXPECT_NE(window->FindCheckBox("checkbox_autosend"), nullptr);
    // The graph buttons belong to this inner window, so they are looked up in it and not in the
    // ledger's own window.
    CWindow* graph = window->FindWindow("graph_background");
    ASSERT_NE(graph, nullptr);
    for (const char* button : {"prev_graph_button", "next_graph_button"})
        EXPECT_NE(dynamic_cast<CButton*>(graph->FindButton(button)), nullptr) << button;
    EXPECT_NE(window->FindWindow("no_graph_data"), nullptr);
    for (const char* position : {"ledger_UL", "ledger_LR", "ledger_scrollbar_offset", "ledger_default_title_col",
                                 "ledger_default_normal_col", "ledger_nat_stat0", "ledger_nat_stat1",
                                 "ledger_nat_stat2", "ledger_nat_stat3"})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(position)), nullptr) << position;
    // Page 0 has five columns but only four positions of its own. Adding a fifth position to the
    // interface files would change the last column's width and fail here.
    EXPECT_EQ(m_Gui->FindType("ledger_nat_stat4"), nullptr) << "the last column takes the default width";
    for (const char* type : {"TableHeaderText", "TableItemText", "ledger_nation_flag", "standardlistbox_slider"})
        EXPECT_NE(m_Gui->FindType(type), nullptr) << type;
    // Page titles and column texts go into one list, so a new key needs only an entry here to be
    // checked.
    std::vector<std::string> keys(CStatisticsLedger::GetPageTitleKeys().begin(),
                                  CStatisticsLedger::GetPageTitleKeys().end());
    for (const char* key : {"LEDGER_COUNTRY", "LEDGER_FACTION", "LEDGER_VP", "LEDGER_OFFMAP_VP", "LEDGER_TOTAL_VP",
                            "LEDGER_PROVINCE", "LEDGER_VALUE", "LEDGER_CONTROLLER", "LEDGER_NEUTRAL", "NO_FACTION"})
        keys.push_back(key);
    for (const std::string& key : keys)
    {
        // An entry can be present without being defined, so finding the key alone is not enough.
        const CTextEntry* entry = CTextDatabase::Get().FindEntry(key);
        EXPECT_TRUE(entry != nullptr && entry->IsDefined()) << key;
    }
    ASSERT_NE(ledger.GetTable(), nullptr);
    ASSERT_NE(ledger.GetTable()->GetScrollbar(), nullptr);
}

// Each test above runs once per listed world size, so a size added here repeats the whole suite on
// it, including the checks that count rows.
INSTANTIATE_TEST_SUITE_P(Worlds, StatisticsLedgerTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
