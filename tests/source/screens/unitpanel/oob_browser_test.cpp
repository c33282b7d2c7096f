// The order-of-battle browser on the tiny generated world: the tree of the
// player's units (built, opened, closed, copied, scrolled to a unit, and
// following the unit commands through the shell's listener), its rows' fill
// and tooltips, and the drops that post the reorganising commands.

#include "application/order_of_battle_shell.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "graphics/graphics.h"
#include "graphics/2d_object.h"
#include "graphics/graphical_object.h"
#include "institutions/leader.h"
#include "screens/oob/deployment_drop.h"
#include "screens/oob/oob_browser.h"
#include "screens/oob/oob_unit_entry.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "worldgen/oob_browser_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A row as the tests read it: the unit and the depth.
using SRow = std::pair<CID, int>;
using TRows = std::vector<SRow>;

// Fixture that parks the player's units and leaders, so the browser's tree holds just what a test
// makes. COrderOfBattleShell ties the browser to the test shell and passes on unit changes; tests
// drive the browser through Frame with a pointer and a time step, and read it back with Rows.
class OrderOfBattleBrowserTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH, OOB_BROWSER_GUI_PATH}; }

    void SetUp() override
    {
        UnitPanelRowsTest::SetUp();
        // An assertion that fails in the base SetUp does not stop this one by itself.
        if (HasFatalFailure())
            return;
        ParkPlayerUnits();
        m_Savedleaders = m_Player->GetLeaders();
        m_Player->ClearLeaders();
        // Made after the parking, so the browser starts without the world's own units.
        m_Hookup = std::make_unique<COrderOfBattleShell>(*m_Shell);
        ASSERT_NE(Browser().GetMainWindow(), nullptr);
        // The helpers below dereference both panes without asking, so a missing one must stop the
        // test here.
        ASSERT_NE(Browser().GetList(COOBBrowser::MAIN_PANE), nullptr);
        ASSERT_NE(Browser().GetList(COOBBrowser::SPLIT_PANE), nullptr);
    }
    void TearDown() override
    {
        // The browser goes first, so it is not there to follow the changes made to units and
        // leaders below.
        m_Hookup.reset();
        if (m_Player != nullptr)
        {
            // Units must drop the test's leaders before m_Leaders destroys them.
            for (CLeader* leader : m_Player->GetLeaders())
                if (leader->GetUnit() != nullptr)
                    leader->GetUnit()->SetLeader(CNullLeader::GetInstance());
            m_Player->ClearLeaders();
            for (CLeader* leader : m_Savedleaders)
                m_Player->AddLeader(*leader);
        }
        RestoreParkedUnits();
        m_Leaders.clear();
        UnitPanelRowsTest::TearDown();
    }

    // Usable only between SetUp and TearDown, while m_Hookup is set.
    COOBBrowser& Browser() const { return m_Hookup->GetBrowser(); }
    CListBox& List(int pane = COOBBrowser::MAIN_PANE) const { return *Browser().GetList(pane); }

    // The pane's rows from top to bottom as unit id and depth. Ids are kept and not pointers, so
    // the result can be compared after a unit is gone.
    TRows Rows(int pane = COOBBrowser::MAIN_PANE) const
    {
        TRows rows;
        for (CStandardlistboxItem* row : List(pane).GetOptions())
        {
            auto* entry = static_cast<COOBUnitEntry*>(row);
            rows.emplace_back(entry->GetUnitRef().GetId(), entry->GetDepth());
        }
        return rows;
    }
    // Appends the unit, then its children one level deeper, which is the order of a fully opened
    // tree: an army at 0, its corps at 1, that corps's divisions at 2.
    static void AddPreOrder(const CUnit& unit, int depth, TRows& rows)
    {
        rows.emplace_back(unit.GetId(), depth);
        for (const CUnit* child : unit.GetChildren())
            AddPreOrder(*child, depth + 1, rows);
    }
    // Look the row up again after the tree changes: rows are pooled, so an old pointer may have
    // gone back or show another unit.
    COOBUnitEntry* RowOf(const CUnit& unit, int pane = COOBBrowser::MAIN_PANE) const
    {
        return Browser().GetRow(List(pane), Browser().FindRowIndex(unit, List(pane)));
    }
    // The middle of the unit's row on the screen as last laid out.
    SGuiPoint Middle(const CUnit& unit, int pane = COOBBrowser::MAIN_PANE) const
    {
        // Screen corners come from the world matrices, so these are brought up to date before a
        // row that has just moved is measured.
        CGraphicalObject::UpdateDescendantWorldMatrices(m_Graphics->GetBaseRoot());
        const COOBUnitEntry* row = RowOf(unit, pane);
        // A function that returns a value cannot use the fatal assertions, hence the check and the
        // early return.
        EXPECT_NE(row, nullptr);
        if (row == nullptr)
            return {};
        const SGuiPoint at = row->GetScreenCorner();
        const SGuiPoint size = row->GetWindow()->GetSize();
        // The sums are int, and brace initialisation refuses to narrow them without the casts.
        return {static_cast<std::int16_t>(at.m_X + size.m_X / 2), static_cast<std::int16_t>(at.m_Y + size.m_Y / 2)};
    }

    CUnit& Division(int brigades = 2) { return UpgradableDivision(brigades); }
    // A corps with the number of divisions.
    CUnit& Corps(int divisions)
    {
        // The corps has one brigade of its own and each division adds two, so Corps(3) has 7
        // brigades under it. The row summaries count on that number.
        CUnit& corps = MakeUnit(LEVEL_CORPS, {FindUpgradableType(*m_Player)});
        for (int i = 0; i < divisions; ++i)
            Division().AttachTo(corps);
        return corps;
    }
    // A land leader of skill 3, named by his place in m_Leaders, which owns him. He leads nothing
    // until a test gives him a unit.
    CLeader& Leader(int rank)
    {
        auto leader = std::make_unique<CLeader>();
        leader->AssignNewId();
        leader->SetName("Leader " + std::to_string(m_Leaders.size()));
        leader->SetCountry(m_Player->GetTag());
        leader->SetType(CLeader::TYPE_LAND);
        leader->SetSkill(3);
        leader->SetRank(rank);
        m_Player->AddLeader(*leader);
        m_Leaders.push_back(std::move(leader));
        return *m_Leaders.back();
    }
    // The browser's frame with the pointer at the point.
    void Frame(SGuiPoint at, bool down, float seconds = 0.1f) const
    {
        // Rows opened or scrolled since the last frame must be at their new places before the
        // pointer is tested against them.
        CGraphicalObject::UpdateDescendantWorldMatrices(m_Graphics->GetBaseRoot());
        const COOBBrowser::SPointer pointer{at.m_X, at.m_Y, down};
        Browser().Update(&pointer, seconds);
    }
    // A drag of the payload from its press to the point, released there.
    void Drag(SGuiPoint from, SGuiPoint to) const
    {
        // Three frames: the press, the move with the button still down, and the release at the
        // target. A payload must have been set with one of the Begin calls before.
        Frame(from, true);
        Frame(to, true);
        Frame(to, false);
    }
    // The main list shows the number of rows.
    void ShowRows(int rows) const
    {
        // The height is taken from the first row, so the list may not be empty: call this after
        // Show.
        ASSERT_GT(List().GetRowCount(), 0);
        const int height = List().GetOptions().front()->GetSize().m_Y;
        List().SetVisibleHeight(rows * height);
        ASSERT_EQ(List().GetVisibleRowCount(), rows);
    }

    std::unique_ptr<COrderOfBattleShell> m_Hookup;
    std::vector<CLeader*> m_Savedleaders;
    // Owns the leaders; the country and the units only refer to them.
    std::vector<std::unique_ptr<CLeader>> m_Leaders;
};

TEST_P(OrderOfBattleBrowserTest, BranchesOpenOneLevelAndCloseWhole)
{
    // The corps is attached below, which leaves the army and the single division as the top level.
    CUnit& army = MakeUnit(LEVEL_ARMY, {FindUpgradableType(*m_Player)});
    CUnit& corps = Corps(3);
    corps.AttachTo(army);
    CUnit& single = Division();
    Browser().Show();
    ASSERT_EQ(Rows(), (TRows{{army.GetId(), 0}, {single.GetId(), 0}}));

    // The army has to open first, because until then the corps has no row to open.
    Browser().ToggleExpand(army, COOBBrowser::MAIN_PANE);
    Browser().ToggleExpand(corps, COOBBrowser::MAIN_PANE);
    // The expected rows: the army, its corps, three divisions at depth 2, then the single
    // division, six in all.
    TRows opened{{army.GetId(), 0}, {corps.GetId(), 1}};
    for (const CUnit* division : corps.GetChildren())
        opened.emplace_back(division->GetId(), 2);
    opened.emplace_back(single.GetId(), 0);
    EXPECT_EQ(Rows(), opened);
    EXPECT_TRUE(Browser().IsExpanded(corps, List()));

    // Closing the army takes the corps and its divisions with it, so of six rows in use two
    // remain.
    Browser().ToggleExpand(army, COOBBrowser::MAIN_PANE);
    EXPECT_EQ(Rows(), (TRows{{army.GetId(), 0}, {single.GetId(), 0}}));
    EXPECT_EQ(Browser().GetInUse(COOBBrowser::MAIN_PANE), 2);

    // Expanded whole, every unit in pre-order; collapsed, the top level.
    Browser().ExpandAll(COOBBrowser::MAIN_PANE);
    // Built from the country's units and not from the browser, so the two are compared
    // independently.
    TRows all;
    for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
        if (unit->GetParent() == nullptr)
            AddPreOrder(*unit, 0, all);
    EXPECT_EQ(Rows(), all);
    // The pool's size after the tree was fully open once. Opening it again must not make it
    // larger.
    const std::size_t grown = Browser().GetPoolSize(COOBBrowser::MAIN_PANE);
    Browser().CollapseAll(COOBBrowser::MAIN_PANE);
    EXPECT_EQ(Rows(), (TRows{{army.GetId(), 0}, {single.GetId(), 0}}));
    Browser().ExpandAll(COOBBrowser::MAIN_PANE);
    EXPECT_EQ(Browser().GetPoolSize(COOBBrowser::MAIN_PANE), grown) << "the rows come from the pool";
}

// The commands' changes reach the tree through the shell's listener and are
// placed at the browser's next update.
TEST_P(OrderOfBattleBrowserTest, AttachedAndDetachedUnitsTakeTheirPlaces)
{
    // Both corps start with one division; only this one is opened, so the other shows what happens
    // under a closed parent.
    CUnit& open = Corps(1);
    CUnit& closed = Corps(1);
    CUnit& first = Division();
    CUnit& second = Division();
    Browser().Show();
    Browser().ToggleExpand(open, COOBBrowser::MAIN_PANE);

    CAttachUnitCommand underClosed(first, closed);
    ASSERT_TRUE(Run(underClosed));
    CAttachUnitCommand underOpen(second, open);
    ASSERT_TRUE(Run(underOpen));
    // Running the commands only queues the two units. The rows change in the frame that follows.
    EXPECT_EQ(Browser().GetReparentQueueSize(), 2u);
    Frame({0, 0}, false);
    // The second division appears behind the child already there. The first has no row any more,
    // since its new parent is closed.
    EXPECT_EQ(Rows(), (TRows{{open.GetId(), 0},
                             {open.GetChildren().front()->GetId(), 1},
                             {second.GetId(), 1},
                             {closed.GetId(), 0}}));

    CDetachUnitCommand detach(second);
    ASSERT_TRUE(Run(detach));
    Frame({0, 0}, false);
    // A detached unit returns at depth 0, at the end of the list.
    EXPECT_EQ(Rows().back(), SRow(second.GetId(), 0));
    EXPECT_EQ(Browser().GetReparentQueueSize(), 0u);
    // One batch per relocation: the scroll range counts the rows now shown.
    if (const CScrollbar* bar = List().GetScrollbar())
        EXPECT_EQ(bar->GetRange().m_Max,
                  std::max(0, List().GetRowCount() - List().GetVisibleRowCount()) * 1000);

    // A unit gone from the tree takes the pane back to its top level.
    const CID gone = open.GetChildren().front()->GetId();
    // The id was copied beforehand, as the unit may not be read once it has been removed.
    ASSERT_TRUE(m_Player->RemoveUnit(*open.GetChildren().front()));
    Frame({0, 0}, false);
    // Any row at depth 1 would mean that a branch had stayed open.
    for (const SRow& row : Rows())
    {
        EXPECT_EQ(row.second, 0);
        EXPECT_NE(row.first, gone);
    }
}

// Closed, the browser keeps each unit once per queue and applies them when
// it opens again; a queue outgrowing the country's units rebuilds instead.
TEST_P(OrderOfBattleBrowserTest, ChangesWhileClosedWaitOncePerUnit)
{
    CUnit& corps = Corps(1);
    CUnit& division = Division();
    Browser().Show();
    // Opened whole before hiding, so the corps is still open when the queued division joins it.
    Browser().ExpandAll(COOBBrowser::MAIN_PANE);
    Browser().Hide();
    // Five attachments and five detachments, then one more attachment: eleven changes to one unit,
    // which must leave a single entry in the queue.
    for (int i = 0; i < 5; ++i)
    {
        CAttachUnitCommand attach(division, corps);
        ASSERT_TRUE(Run(attach));
        CDetachUnitCommand detach(division);
        ASSERT_TRUE(Run(detach));
    }
    CAttachUnitCommand attach(division, corps);
    ASSERT_TRUE(Run(attach));
    EXPECT_EQ(Browser().GetReparentQueueSize(), 1u);
    Frame({0, 0}, false);
    EXPECT_EQ(Browser().GetReparentQueueSize(), 1u) << "a closed browser applies nothing";
    // Showing is followed by a frame, since the queue is applied in Update. The division ends
    // where its last command put it, under the corps at depth 1.
    Browser().Show();
    Frame({0, 0}, false);
    EXPECT_EQ(Rows().back(), SRow(division.GetId(), 1));

    // Units come and go while closed: past the country's count of units the
    // queue gives way to a rebuild of the top level.
    Browser().Hide();
    // Nine divisions are made, queued and removed in three rounds, so a queue that merely grew
    // would hold entries for units that no longer exist.
    for (int round = 0; round < 3; ++round)
    {
        std::vector<CUnit*> made;
        for (int i = 0; i < 3; ++i)
            made.push_back(&Division());
        for (CUnit* unit : made)
            Browser().QueueUnitReparent(*unit);
        for (CUnit* unit : made)
            ASSERT_TRUE(m_Player->RemoveUnit(*unit));
    }
    EXPECT_LE(static_cast<int>(Browser().GetReparentQueueSize()), m_Player->GetUnits().GetCount());
    Browser().Show();
    Frame({0, 0}, false);
    // One row although the corps has children: the rebuild does not bring back the branches that
    // were open before.
    EXPECT_EQ(Rows(), (TRows{{corps.GetId(), 0}}));
}

TEST_P(OrderOfBattleBrowserTest, CopyAndFocusKeepTheViewOnTheUnit)
{
    // Twenty rows, then a corps with three divisions and a row of its depth.
    for (int i = 0; i < 20; ++i)
        Division();
    CUnit& corps = Corps(3);
    Division();
    Division();
    Browser().Show();
    // An even number of visible rows makes the middle easy to work out below.
    ShowRows(10);
    Browser().ToggleExpand(corps, COOBBrowser::MAIN_PANE);
    // The twenty divisions take the rows 0 to 19.
    ASSERT_EQ(Browser().FindRowIndex(corps, List()), 20);
    // The unit is put in the middle: row 20 less half of 10 visible rows is 15. The list has 26
    // rows, so it can scroll to 16; without the two divisions after the corps the limit would be
    // 14 and would hide the centring.
    Browser().FocusUnit(&List(), &corps);
    EXPECT_FLOAT_EQ(List().GetScrollPosition(), 15.0f);

    // The split pane takes the same rows, depths and scroll position.
    Browser().OnSplit();
    ASSERT_TRUE(Browser().IsSplitShown());
    EXPECT_EQ(Rows(COOBBrowser::SPLIT_PANE), Rows());
    EXPECT_FLOAT_EQ(List(COOBBrowser::SPLIT_PANE).GetScrollPosition(), 15.0f);
    // Copying a second time over a filled pane must leave as many rows in use as the main pane
    // has, not twice as many.
    Browser().OnMatchViews();
    EXPECT_EQ(Browser().GetInUse(COOBBrowser::SPLIT_PANE), List().GetRowCount()) << "old rows went back";

    // A division of a collapsed corps: the path to it opens.
    Browser().CollapseAll(COOBBrowser::MAIN_PANE);
    const CUnit& inner = *corps.GetChildren().back();
    // The division has no row at this point, so its corps must be opened before there is anything
    // to scroll to.
    Browser().FocusUnit(&List(), &inner);
    EXPECT_EQ(Rows()[static_cast<std::size_t>(Browser().FindRowIndex(inner, List()))], SRow(inner.GetId(), 1));
    // The focus does not follow while a row's own click selects.
    Browser().SetFocusFollow(false);
    Browser().CollapseAll(COOBBrowser::MAIN_PANE);
    Browser().FocusUnit(&List(), &inner);
    // A negative index means that the unit has no row: with following off, the focus left the
    // corps closed.
    EXPECT_LT(Browser().FindRowIndex(inner, List()), 0);
}

TEST_P(OrderOfBattleBrowserTest, RowsShowTheUnitAndSumTheBranch)
{
    const CSubUnitDefinition* type = FindUpgradableType(*m_Player);
    ASSERT_NE(type, nullptr);
    // An icon in a text is the byte 0xA3, the type's key and a space.
    const std::string icon = "\xA3" + type->GetKey() + " ";
    // The limit is five icons. Seven brigades give five and the dots, while exactly five give no
    // dots.
    const struct
    {
        int m_Brigades;
        std::string m_Icons;
    } icons[] = {
        {7, icon + icon + icon + icon + icon + "..."},
        {5, icon + icon + icon + icon + icon},
        {1, icon},
    };
    for (const auto& row : icons)
        EXPECT_EQ(oob_rows::SubUnitIcons(Division(row.m_Brigades)), row.m_Icons) << row.m_Brigades;

    // The counter names the type only for a unit seen well enough.
    CUnit& seen = Division(1);
    EXPECT_EQ(oob_rows::CounterSprite(seen), "GFX_counter_" + type->GetKey());
    // An intel level of 2 is not enough for the counter to name the type.
    seen.SetIntelLevel(2);
    EXPECT_EQ(oob_rows::CounterSprite(seen), "GFX_counter_unknown");
    // A unit without brigades has no type to name and gets the same counter.
    EXPECT_EQ(oob_rows::CounterSprite(MakeUnit(LEVEL_CORPS, {})), "GFX_counter_unknown");

    // m_Frame counts from one and SizeState from zero, so the check adds one: a division of two
    // brigades has state 1 and frame 2.
    const struct
    {
        int m_Level;
        int m_Brigades;
        int m_Frame;
    } sizes[] = {{LEVEL_DIVISION, 1, 1}, {LEVEL_DIVISION, 2, 2}, {LEVEL_THEATRE, 1, 6}, {LEVEL_NAVY, 0, 2}};
    // The vector repeats the type m_Brigades times, and for the navy's 0 it is empty.
    for (const auto& size : sizes)
        EXPECT_EQ(oob_rows::SizeState(MakeUnit(size.m_Level, std::vector<const CSubUnitDefinition*>(
                                                                   static_cast<std::size_t>(size.m_Brigades), type))) +
                      1,
                  size.m_Frame)
            << size.m_Level << " " << size.m_Brigades;

    // Full, half, over-strength and empty brigades of a type with a strength.
    const CSubUnitDefinition* strong = nullptr;
    // The strength must be above zero, or the half and the excess set below would all be zero and
    // look alike.
    for (const CSubUnitDefinition* candidate : CSubUnitDataBase::GetInstance().GetTypes())
        if (strong == nullptr && candidate->IsValid() && candidate->IsLand() &&
            candidate->GetStatistic(STAT_MAX_STRENGTH).GetRaw() > 0)
            strong = candidate;
    ASSERT_NE(strong, nullptr);
    CUnit& pair = MakeUnit(LEVEL_DIVISION, {strong, strong, strong, strong});
    const CFixedPoint maximum = strong->GetStatistic(STAT_MAX_STRENGTH);
    // Worked on the raw value, so the fraction is taken from the type's own maximum.
    pair.GetSubUnits()[1]->SetStrength(CFixedPoint::FromRaw(maximum.GetRaw() / 2));
    pair.GetSubUnits()[2]->SetStrength(CFixedPoint::FromRaw(maximum.GetRaw() * 3 / 2));
    pair.GetSubUnits()[3]->SetStrength(CFixedPoint());
    // Strength is shown in tenths with two digits: full is 10, half is 05, one and a half times is
    // held at 10, and empty is 00.
    EXPECT_NE(oob_rows::UnitSummary(pair).find("4 \xA3" + strong->GetKey() + " {10{05{10{00\n"), std::string::npos)
        << oob_rows::UnitSummary(pair);

    CUnit& corps = Corps(3);
    const std::string command = oob_rows::CommandSummary(corps);
    // rfind from position 0 finds the text only at the very start, so this is a test of the
    // prefix.
    EXPECT_EQ(command.rfind(Rendered("OOB_UNDER_COMMAND"), 0), 0u) << command;
    EXPECT_NE(command.find("3 " + Rendered("NUM_DIVISONS") + "\n\n"), std::string::npos) << command;
    // One brigade of the corps itself and three divisions of two make 7.
    EXPECT_NE(command.find("7 \xA3" + type->GetKey() + "  "), std::string::npos) << command;

    // A row at depth 3 stands 48 pixels in.
    Browser().Show();
    COOBUnitEntry* row = RowOf(corps);
    ASSERT_NE(row, nullptr);
    // The depth is set by hand on a top-level row, which saves building a deep tree. At 16 pixels
    // a level, depth 3 gives the 48 checked below.
    row->SetTreeDepth(3);
    row->RefreshUnit(corps);
    row->Fill();
    EXPECT_EQ(row->GetEntryWindow()->GetLayoutPosition().m_X, 48);
    EXPECT_EQ(TextOf(row->GetEntryWindow(), "unit_name"), corps.GetName());
    STooltip tooltip;
    EXPECT_TRUE(row->GetTooltip(row->GetDragButton(), tooltip));
    // The tooltip's second text is the same summary that CommandSummary gave above.
    EXPECT_EQ(tooltip.m_Texts[1], command);
}

TEST_P(OrderOfBattleBrowserTest, ARowSelectsOnlyTheOwnUnitAndKeepsTheView)
{
    for (int i = 0; i < 12; ++i)
        Division();
    // Row 12 of the list, and so out of sight once the list shows the five rows from 3 on. Any
    // scrolling towards it would be noticed.
    CUnit& own = Division();
    CCountry* other = nullptr;
    // Without a break the last country that fits is taken, which is as good as another here.
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && country != m_Player && country->GetTag().IsValid() &&
            country->GetActingCapitalLocation() != nullptr)
            other = country;
    ASSERT_NE(other, nullptr);
    CUnit& foreign = MakeUnit(LEVEL_DIVISION, {FindUpgradableType(*m_Player)}, nullptr, other);
    Browser().Show();
    ShowRows(5);
    List().SetScrollPosition(3.0f);

    // A foreign unit has no row in the player's tree, so one is taken from the pool by hand and
    // released again below.
    COOBUnitEntry* row = Browser().AcquireRow(COOBBrowser::MAIN_PANE);
    row->SetUnit(&foreign, 0);
    row->OnSelectClicked();
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
    EXPECT_TRUE(m_Shell->m_Centred.empty());
    Browser().ReleaseRow(COOBBrowser::MAIN_PANE, row);

    // Another unit is selected beforehand. A count of 1 after the click then shows that the click
    // replaced the selection and did not add to it.
    m_Shell->AddToSelection(*RowOf(*m_Player->GetUnits().GetUnits().front())->GetUnit());
    RowOf(own)->OnSelectClicked();
    EXPECT_EQ(m_Shell->GetSelectionCount(), 1);
    EXPECT_EQ(m_Shell->GetSelectedObject(), &own);
    // The map is centred once, on the unit's province, although the browser's own list stays where
    // it was.
    EXPECT_EQ(m_Shell->m_Centred, (std::vector<int>{own.GetLocation()->GetProvinceID()}));
    EXPECT_FLOAT_EQ(List().GetScrollPosition(), 3.0f);
    // Following is on again after the click, so later selections from elsewhere still move the
    // list.
    EXPECT_TRUE(Browser().IsFocusFollowing());
    // Tries both countries and stops at the one that held the unit.
    ASSERT_TRUE(m_Player->RemoveUnit(foreign) || other->RemoveUnit(foreign));
}

// Each drop is released over a row of the pane; the payload is dragged from
// a point beside it.
TEST_P(OrderOfBattleBrowserTest, DropsPostTheCommandsTheRowsTake)
{
    CUnit& corps = Corps(1);
    CUnit& division = Division();
    CUnit& other = Division();
    CUnit& led = Division();
    // Three leaders for three cases: own leads led, second leads ledToo, and free leads nothing.
    CLeader& own = Leader(1);
    led.SetLeader(own);
    CUnit& ledToo = Division();
    CLeader& second = Leader(1);
    ledToo.SetLeader(second);
    CLeader& free = Leader(1);
    Browser().Show();
    // The split pane has to be open for the drop released over its copy of the corps.
    Browser().OnSplit();

    // Says which of the three pointers in a case is the payload; the others are null.
    enum EPayload
    {
        UNIT,
        SUB_UNIT,
        LEADER
    };
    const struct
    {
        const char* m_What;
        EPayload m_Payload;
        CUnit* m_Unit;
        CSubUnit* m_SubUnit;
        CLeader* m_Leader;
        CUnit* m_Target;
        int m_Pane;
        // The three counts are the commands that this one drop should post.
        int m_Attaches;
        int m_Transfers;
        int m_Assigns;
        // Whether the unit the leader came from should receive the target's former leader.
        bool m_Swap;
    } drops[] = {
        {"a division on its own row", UNIT, &division, nullptr, nullptr, &division, 0, 0, 0, 0, false},
        {"a division on a corps", UNIT, &division, nullptr, nullptr, &corps, 0, 1, 0, 0, false},
        {"a division on a division", UNIT, &division, nullptr, nullptr, &other, 0, 0, 0, 0, false},
        {"a division on the split pane's corps", UNIT, &division, nullptr, nullptr, &corps, 1, 1, 0, 0, false},
        {"a brigade on its own division", SUB_UNIT, nullptr, division.GetSubUnits().front().get(), nullptr, &division,
         0, 0, 0, 0, false},
        {"a brigade on another division", SUB_UNIT, nullptr, division.GetSubUnits().front().get(), nullptr, &other, 0,
         0, 1, 0, false},
        {"a leader on a leaderless division", LEADER, nullptr, nullptr, &own, &other, 0, 0, 0, 1, false},
        {"a leader on a led division", LEADER, nullptr, nullptr, &own, &ledToo, 0, 0, 0, 1, true},
        {"a leader on his own division", LEADER, nullptr, nullptr, &own, &led, 0, 0, 0, 0, false},
        {"a free leader on a led division", LEADER, nullptr, nullptr, &free, &ledToo, 0, 0, 0, 0, false},
    };
    for (const auto& drop : drops)
    {
        // Commands pile up over the cases, so each case counts from here.
        const std::size_t before = Posted().size();
        if (drop.m_Payload == UNIT)
            Browser().BeginUnitDrag(drop.m_Unit, nullptr);
        else if (drop.m_Payload == SUB_UNIT)
            Browser().BeginSubUnitDrag(drop.m_SubUnit, nullptr);
        else
            Browser().BeginLeaderDrag(drop.m_Leader);
        const SGuiPoint at = Middle(*drop.m_Target, drop.m_Pane);
        // Pressing five pixels away in both directions makes the move long enough to be a drag.
        // Attachments and transfers are posted and not run, so the tree is the same for the next
        // case.
        Drag({static_cast<std::int16_t>(at.m_X + 5), static_cast<std::int16_t>(at.m_Y + 5)}, at);
        EXPECT_EQ(Browser().GetDragState(), COOBBrowser::DRAG_IDLE) << drop.m_What;
        EXPECT_EQ(PostedOf<CAttachUnitCommand>(before).size(), static_cast<std::size_t>(drop.m_Attaches)) << drop.m_What;
        EXPECT_EQ(PostedOf<CTransferSubUnitCommand>(before).size(), static_cast<std::size_t>(drop.m_Transfers))
            << drop.m_What;
        const std::vector<const CAssignLeaderCommand*> assigns = PostedOf<CAssignLeaderCommand>(before);
        // Fatal, because a wrong count would make the command taken from the back of the list the
        // wrong one.
        ASSERT_EQ(assigns.size(), static_cast<std::size_t>(drop.m_Assigns)) << drop.m_What;
        if (!assigns.empty())
        {
            // The posted command swaps exactly when it was meant to, and it
            // runs: both halves are valid.
            CCommandList copies = Posted();
            auto* posted = dynamic_cast<CAssignLeaderCommand*>(copies.back().get());
            ASSERT_NE(posted, nullptr);
            // Both are read before the command runs, since it changes who leads what. For the
            // swap, own goes from led to ledToo, so left is led and must end up with second.
            CUnit* left = drop.m_Leader->GetUnit();
            CLeader& former = drop.m_Target->GetLeader();
            ASSERT_TRUE(Run(*posted)) << drop.m_What;
            EXPECT_EQ(&drop.m_Target->GetLeader(), drop.m_Leader) << drop.m_What;
            if (drop.m_Swap)
                EXPECT_EQ(&left->GetLeader(), &former) << drop.m_What;
            // Back as it was for the next drop.
            led.SetLeader(own);
            ledToo.SetLeader(second);
            other.SetLeader(CNullLeader::GetInstance());
            // Moved to m_Kept, so the command that ran is not destroyed at the end of this block.
            m_Kept.push_back(std::move(copies));
        }
    }

    // A release within two pixels of the press drops nothing.
    const std::size_t before = Posted().size();
    // The same payload and target as the case above that posts an attachment, so only the short
    // movement can explain why nothing is posted.
    Browser().BeginUnitDrag(&division, nullptr);
    const SGuiPoint at = Middle(corps);
    Frame(at, true);
    // Two pixels in each direction is still within the limit, and the release then happens back at
    // the press.
    Frame({static_cast<std::int16_t>(at.m_X + 2), static_cast<std::int16_t>(at.m_Y - 2)}, true);
    Frame(at, false);
    EXPECT_EQ(Posted().size(), before);
}

// A unit waiting for deployment is not on the map: a drop with the
// deployment's callback leaves the joining to the callback's command alone.
TEST_P(OrderOfBattleBrowserTest, ADropWithADeploymentCallbackPostsOnlyTheCallbacksCommand)
{
    // Accepts any unit and notes the targets without posting anything, so a command found
    // afterwards could only have come from the browser.
    class CRecordingCallback final : public CDropAndAssignUnitDeploymentCallback
    {
    public:
        bool CanDeployAt(const CUnit&) const override { return true; }
        void OnDrop(CUnit& target) override { m_Targets.push_back(target.GetId()); }
        std::vector<CID> m_Targets;
    };
    CUnit& corps = Corps(1);
    CUnit& division = Division();
    CUnit& other = Division();
    Browser().Show();
    const struct
    {
        const char* m_What;
        CUnit* m_Unit;
        CSubUnit* m_SubUnit;
        CUnit* m_Target;
    } drops[] = {
        {"a division on a corps", &division, nullptr, &corps},
        {"a brigade on another division", nullptr, division.GetSubUnits().front().get(), &other},
    };
    for (const auto& drop : drops)
    {
        // Lives for one case only. The browser must have let go of its pointer by the end of the
        // case, which the last check confirms.
        CRecordingCallback callback;
        const std::size_t before = Posted().size();
        if (drop.m_Unit != nullptr)
            Browser().BeginUnitDrag(drop.m_Unit, &callback);
        else
            Browser().BeginSubUnitDrag(drop.m_SubUnit, &callback);
        const SGuiPoint at = Middle(*drop.m_Target);
        Drag({static_cast<std::int16_t>(at.m_X + 5), static_cast<std::int16_t>(at.m_Y + 5)}, at);
        // Comparing the whole vector also shows that the callback was called once and not again on
        // a later frame.
        EXPECT_EQ(callback.m_Targets, std::vector<CID>{drop.m_Target->GetId()}) << drop.m_What;
        EXPECT_EQ(Posted().size(), before) << drop.m_What;
        EXPECT_EQ(Browser().GetDeploymentCallback(), nullptr) << drop.m_What;
    }
}

TEST_P(OrderOfBattleBrowserTest, AHoverOpensTheRowsThePayloadMayEnter)
{
    CUnit& corps = Corps(2);
    CUnit& division = Division();
    CUnit& other = Division();
    Browser().Show();
    const struct
    {
        const char* m_What;
        bool m_Brigade;
        CUnit* m_Row;
        bool m_Opens;
    } hovers[] = {
        {"a division over a corps", false, &corps, true},
        {"a corps over a division", false, &division, false},
        {"a brigade over a corps", true, &corps, true},
    };
    for (const auto& hover : hovers)
    {
        // An earlier case may have opened the corps, which would make the next one pass without
        // any hover.
        Browser().CollapseAll(COOBBrowser::MAIN_PANE);
        if (hover.m_Brigade)
            Browser().BeginSubUnitDrag(other.GetSubUnits().front().get(), nullptr);
        else
            Browser().BeginUnitDrag(hover.m_Row == &corps ? &division : &corps, nullptr);
        const SGuiPoint at = Middle(*hover.m_Row);
        // The press is five pixels beside the point, on the same row, so the frames after it count
        // as a drag.
        Frame({static_cast<std::int16_t>(at.m_X + 5), at.m_Y}, true);
        // Six frames of a tenth of a second make 0.6 seconds, too short to open a row. The six
        // that follow bring it to 1.2 seconds, which is enough.
        for (int frame = 0; frame < 6; ++frame)
            Frame(at, true, 0.1f);
        EXPECT_FALSE(Browser().IsExpanded(*hover.m_Row, List())) << hover.m_What << ": not yet";
        for (int frame = 0; frame < 6; ++frame)
            Frame(at, true, 0.1f);
        // Asks about the corps even when the hovered row is the division. There the corps is the
        // payload and has to stay closed as well.
        EXPECT_EQ(Browser().IsExpanded(corps, List()), hover.m_Opens) << hover.m_What;
        // The button was never released, so the drag is ended here before the next case begins
        // one.
        Browser().ResetDrag();
    }
}

TEST_P(OrderOfBattleBrowserTest, APointerBelowThePaneScrollsItRowByRow)
{
    for (int i = 0; i < 30; ++i)
        Division();
    Browser().Show();
    ShowRows(10);
    List().SetScrollPosition(0.0f);
    // The list's place is relative to its window, so the two are added to get the coordinates
    // AutoScroll takes.
    const SGuiPoint corner = Browser().GetMainWindow()->GetLayoutPosition();
    const SGuiPoint offset = List().GetLayoutPosition();
    const int x = corner.m_X + offset.m_X + List().GetSize().m_X / 2;
    // Sixteen pixels under the lower edge, with x in the middle of the pane, so only the height is
    // outside.
    const int below = corner.m_Y + offset.m_Y + List().GetSize().m_Y + 16;
    // Two steps make 0.2 seconds, not yet enough for a row. The third brings 0.3 and moves the
    // list by one.
    for (int step = 0; step < 2; ++step)
        Browser().AutoScroll(COOBBrowser::MAIN_PANE, 0.1f, x, below);
    EXPECT_FLOAT_EQ(List().GetScrollPosition(), 0.0f);
    Browser().AutoScroll(COOBBrowser::MAIN_PANE, 0.1f, x, below);
    EXPECT_FLOAT_EQ(List().GetScrollPosition(), 1.0f) << "a row after a little more than a quarter second";
    // The time starts afresh after a row, so the next one needs three more steps.
    for (int step = 0; step < 3; ++step)
        Browser().AutoScroll(COOBBrowser::MAIN_PANE, 0.1f, x, below);
    EXPECT_FLOAT_EQ(List().GetScrollPosition(), 2.0f);
    // Beside the pane the scrolling stops and starts again from nothing.
    for (int step = 0; step < 2; ++step)
        Browser().AutoScroll(COOBBrowser::MAIN_PANE, 0.1f, x, below);
    // Left of the pane the time gathered so far is lost. The step after it counts 0.1 seconds,
    // while without the loss the total would be 0.3 and the list would move to 3.
    Browser().AutoScroll(COOBBrowser::MAIN_PANE, 0.1f, corner.m_X - 5, below);
    Browser().AutoScroll(COOBBrowser::MAIN_PANE, 0.1f, x, below);
    EXPECT_FLOAT_EQ(List().GetScrollPosition(), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Worlds, OrderOfBattleBrowserTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
