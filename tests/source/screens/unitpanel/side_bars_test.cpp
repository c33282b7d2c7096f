// The army, air and deployment side bars on the tiny generated world, with
// units of their own: the tree's rows, expand buttons and indent; the base
// rows; the deployment queue, its targets, its commands and its drag into
// the order-of-battle browser.

#include "application/order_of_battle_shell.h"
#include "commands/queue_commands.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/unit_base_province.h"
#include "rules/date.h"
#include "screens/oob/oob_browser.h"
#include "screens/unitpanel/side_menu_deploy.h"
#include "screens/unitpanel/unit_browsers.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "worldgen/oob_browser_writer.h"
#include "worldgen/side_bar_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A shell whose order-of-battle browser and pointer the test holds.
class CSideBarTestShell final : public CUnitPanelTestShell
{
public:
    using CUnitPanelTestShell::CUnitPanelTestShell;
    // The drag test sets m_Browser to hand the bar a browser. In the other tests it stays null, as
    // if no order-of-battle browser existed.
    COOBBrowser* GetOrderOfBattleBrowser() const override { return m_Browser; }
    SMousePoint GetMousePosition() const override { return m_Pointer; }

    // Borrowed: the browser belongs to the COrderOfBattleShell in m_Hookup.
    COOBBrowser* m_Browser = nullptr;
    SMousePoint m_Pointer;
};

// Swaps the base fixture's shell for a CSideBarTestShell and empties the player's land, air and
// deployment lists, so that the exact row counts below come only from what a test makes itself.
class SideBarsTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        return {UNIT_PANEL_GUI_PATH, OOB_BROWSER_GUI_PATH, SIDE_BAR_GUI_PATH};
    }

    void SetUp() override
    {
        UnitPanelRowsTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // asked for here before m_Player is used.
        if (HasFatalFailure())
            return;
        // The player's own units and deployments leave for the test.
        ParkPlayerUnits();
        // The pointers are collected first because RemoveDeployment changes the very list this
        // loop walks. TearDown does the same.
        std::vector<const CDeployment*> waiting;
        for (const std::unique_ptr<CDeployment>& deployment : m_Player->GetDeployments())
            waiting.push_back(deployment.get());
        for (const CDeployment* deployment : waiting)
            m_Player->RemoveDeployment(*deployment);
        // The panel and the selection go while the old shell still exists; the assignment to
        // m_Shell below releases that shell.
        m_Panel.reset();
        m_Shell->RemoveAllFromSelection();
        auto shell = std::make_unique<CSideBarTestShell>(m_Gui.get());
        // Taken before the move, because m_Shell is reached through its base type and the tests
        // need m_Browser and m_Pointer.
        m_TestShell = shell.get();
        m_Shell = std::move(shell);
        m_Shell->SetSession(m_Session.get());
        // The areas and base lists a day's start makes.
        BuildOwnerAreas();
        m_Player->UpdateRelationsAndLists();
    }
    void TearDown() override
    {
        // The hookup was built on *m_Shell, so it goes before the base TearDown runs.
        m_Hookup.reset();
        // TearDown also runs after a SetUp that failed, when there may be no player yet.
        if (m_Player != nullptr)
        {
            std::vector<const CDeployment*> waiting;
            for (const std::unique_ptr<CDeployment>& deployment : m_Player->GetDeployments())
                waiting.push_back(deployment.get());
            for (const CDeployment* deployment : waiting)
                m_Player->RemoveDeployment(*deployment);
        }
        RestoreParkedUnits();
        UnitPanelRowsTest::TearDown();
    }

    // Corps(2) gives a corps with two child divisions of two brigades each. Only the corps is a
    // top-level unit.
    CUnit& Corps(int divisions)
    {
        CUnit& corps = MakeUnit(LEVEL_CORPS, {});
        for (int i = 0; i < divisions; ++i)
            UpgradableDivision(2).AttachTo(corps);
        return corps;
    }
    // A division of the brigades waiting for deployment.
    CUnitDeployment& WaitingDivision(int brigades)
    {
        // The unit, each brigade and the deployment get an identity of their own. The unit is
        // never placed on the map: the deployment owns it, and the player owns the deployment. The
        // returned reference therefore ends when the deployment is removed or carried out.
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(m_Player->GetTag());
        for (int i = 0; i < brigades; ++i)
        {
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            brigade->RegisterId(CUnit::TakeNewId());
            brigade->SetDefinition(*FindUpgradableType(*m_Player));
            unit->AddSubUnit(std::move(brigade));
        }
        unit->SetName("Waiting " + std::to_string(brigades));
        auto deployment = std::make_unique<CUnitDeployment>(m_Player->GetTag(), std::move(unit));
        deployment->RegisterId(CUnit::TakeNewId());
        return static_cast<CUnitDeployment&>(m_Player->AddDeployment(std::move(deployment)));
    }
    CDeployment& WaitingBuilding()
    {
        const CBuilding* radar = CBuildingDataBase::GetInstance().FindByName("radar_station");
        EXPECT_NE(radar, nullptr);
        auto deployment = std::make_unique<CBuildingDeployment>(m_Player->GetTag(), *radar);
        deployment->RegisterId(CUnit::TakeNewId());
        return m_Player->AddDeployment(std::move(deployment));
    }

    // Picks the rows of one kind by their dynamic type and keeps the list's order. The pointers
    // are borrowed from the list, so fetch them again after an Update that may rebuild the rows.
    template <typename TRow>
    static std::vector<TRow*> RowsOf(const CListBox& list)
    {
        std::vector<TRow*> rows;
        for (CStandardlistboxItem* row : list.GetOptions())
            if (auto* typed = dynamic_cast<TRow*>(row))
                rows.push_back(typed);
        return rows;
    }
    static std::string RowText(const CStandardlistboxItem& row, const char* name)
    {
        const CInstantTextBox* box = row.GetWindow() != nullptr ? row.GetWindow()->FindInstantTextBox(name) : nullptr;
        return box != nullptr ? box->GetShownText() : std::string("<none>");
    }
    // A missing button reads as not enabled, because the cast of a null pointer is null.
    static bool IsEnabled(const CStandardlistboxItem& row, const char* name)
    {
        const auto* button = dynamic_cast<const CButton*>(row.GetWindow()->FindButton(name));
        return button != nullptr && !button->IsDisabled();
    }

    CSideBarTestShell* m_TestShell = nullptr;
    std::unique_ptr<COrderOfBattleShell> m_Hookup;
};

TEST_P(SideBarsTest, TheArmyTreeOpensAndClosesBranchesWithTheirIndent)
{
    CSideMenuArmy bar(*m_Shell);
    ASSERT_NE(bar.GetList(), nullptr);
    bar.Show();
    // Holds because SetUp parked the player's units; the bar is shown before the test makes its
    // own.
    EXPECT_EQ(bar.GetList()->GetRowCount(), 0) << "a player without land units";

    CUnit& corps = Corps(2);
    CUnit& army = MakeUnit(LEVEL_ARMY, {});
    MakeUnit(LEVEL_NAVY, {});
    bar.Update();
    std::vector<CUnitBrowserEntry*> rows = RowsOf<CUnitBrowserEntry>(*bar.GetList());
    // Of the units made, the navy is left out as it is no land unit, and the two divisions are
    // left out because their corps is still closed.
    ASSERT_EQ(rows.size(), 2u) << "the top-level land units only";
    EXPECT_EQ(rows[0]->GetUnit(), &corps);
    EXPECT_TRUE(IsEnabled(*rows[0], "expand"));
    EXPECT_FALSE(IsEnabled(*rows[1], "expand")) << "an army without children";

    rows[0]->ToggleExpanded();
    bar.Update();
    rows = RowsOf<CUnitBrowserEntry>(*bar.GetList());
    // Two top-level rows and two children make four: the corps, its divisions at 1 and 2, then the
    // army at 3.
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(rows[1 + i]->GetUnit(), corps.GetChildren()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(rows[1 + i]->GetDepth(), 1);
        // A child at depth 1 starts one SIDE_BAR_INDENT to the right of its parent; the army after
        // the open branch is back at the corps' left edge.
        EXPECT_EQ(rows[1 + i]->GetWindow()->GetLayoutPosition().m_X,
                  rows[0]->GetWindow()->GetLayoutPosition().m_X + SIDE_BAR_INDENT);
    }
    EXPECT_EQ(rows[3]->GetWindow()->GetLayoutPosition().m_X, rows[0]->GetWindow()->GetLayoutPosition().m_X);
    EXPECT_EQ(rows[3]->GetUnit(), &army);

    // A child attached enables the army's button in place, without a rebuild.
    MakeUnit(LEVEL_CORPS, {}).AttachTo(army);
    bar.Update();
    // The same pointer shows that the row object was kept. The army is still closed, so its new
    // corps adds no row.
    EXPECT_EQ(RowsOf<CUnitBrowserEntry>(*bar.GetList())[3], rows[3]);
    EXPECT_TRUE(IsEnabled(*rows[3], "expand"));

    rows[0]->ToggleExpanded();
    bar.Update();
    // Back to the two top-level rows, although the army now has a child as well.
    EXPECT_EQ(bar.GetList()->GetRowCount(), 2);

    // A click selects the unit alone.
    m_Shell->SelectUnit(army);
    RowsOf<CUnitBrowserEntry>(*bar.GetList())[0]->Select();
    EXPECT_EQ(m_Shell->GetSelectedUnits(), std::vector<CUnit*>{&corps});
}

TEST_P(SideBarsTest, AReloadKeepsWhetherTheBarWasShown)
{
    Corps(1);
    CSideMenuArmy bar(*m_Shell);
    // Reloaded before it was ever shown, the bar must stay closed; reloaded while open, it must
    // come back open and filled.
    bar.Reload();
    EXPECT_FALSE(bar.IsOpen());
    bar.Show();
    bar.Reload();
    EXPECT_TRUE(bar.IsOpen());
    ASSERT_NE(bar.GetList(), nullptr);
    // One row for the closed corps; its division is not counted.
    EXPECT_EQ(bar.GetList()->GetRowCount(), 1);
}

TEST_P(SideBarsTest, BaseRowsShowTheLevelAndTheirUnitsUnindentedBelow)
{
    // The sizes are in thousandths and are cut, not rounded: 3509 of 4999 gives "3.50/4", where
    // rounding would give "3.51/5".
    const struct
    {
        std::int32_t m_Current;
        std::int32_t m_Maximum;
        const char* m_Text;
    } sizes[] = {{3500, 4000, "3.50/4"}, {3509, 4999, "3.50/4"}, {0, 10000, "0.00/10"}};
    for (const auto& size : sizes)
        EXPECT_EQ(CBaseBrowserEntry::GetSizeText(size.m_Current, size.m_Maximum), size.m_Text);

    ASSERT_FALSE(m_Player->GetAirBases().empty());
    CProvince& base = *m_Player->GetAirBases().front();
    const CSubUnitDefinition* wing = nullptr;
    // The null check keeps the first match: a valid air type that is not a CAG.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (wing == nullptr && type->IsValid() && type->IsAir() && !type->IsCag())
            wing = type;
    ASSERT_NE(wing, nullptr);
    // Each wing is made in the base's province and then tied to its air base, which puts it below
    // that base's row.
    for (int i = 0; i < 2; ++i)
        MakeUnit(LEVEL_AIR, {wing}, &base).SetBase(&base.GetAirBase());
    CSideMenuAir bar(*m_Shell);
    bar.Show();
    ASSERT_NE(bar.GetList(), nullptr);
    EXPECT_EQ(bar.GetList()->GetRowCount(), bar.CountRows());
    // The first row's left edge is the measure for the unit rows, which must share it in spite of
    // their depth of 1.
    const int left = bar.GetList()->GetOptions().front()->GetWindow()->GetLayoutPosition().m_X;
    int bases = 0;
    int units = 0;
    for (CStandardlistboxItem* row : bar.GetList()->GetOptions())
        if (dynamic_cast<CBaseBrowserEntry*>(row) != nullptr)
            ++bases;
        else if (auto* unit = dynamic_cast<CUnitBrowserEntry*>(row))
        {
            ++units;
            EXPECT_EQ(unit->GetDepth(), 1);
            EXPECT_TRUE(unit->GetUnit()->IsAir());
            EXPECT_EQ(unit->GetWindow()->GetLayoutPosition().m_X, left) << "air rows never indent";
        }
    // Each air base has a row, including those without a unit.
    EXPECT_EQ(bases, static_cast<int>(m_Player->GetAirBases().size()));
    EXPECT_EQ(units, 2);
}

TEST_P(SideBarsTest, ABuildingRowStartsPlacingAndStaysInTheQueue)
{
    CDeployment& building = WaitingBuilding();
    CSideMenuDeploy bar(*m_Shell);
    bar.Show();
    const std::vector<CDeploymentEntry*> rows = RowsOf<CDeploymentEntry>(*bar.GetList());
    ASSERT_EQ(rows.size(), 1u);
    // A building has no unit counter, so its row hides both counter icons.
    for (const char* icon : {"counter_type", "counter_size"})
        EXPECT_FALSE(rows[0]->GetWindow()->FindIcon(icon)->IsVisible()) << icon;
    EXPECT_EQ(RowText(*rows[0], "name"), building.GetName());
    // Something is selected first, so that the count of 0 below proves that starting to place
    // clears the selection.
    m_Shell->SelectUnit(MakeUnit(LEVEL_DIVISION, {FindUpgradableType(*m_Player)}));
    rows[0]->Select();
    EXPECT_TRUE(bar.IsPlacing());
    // Target mode is for a waiting brigade that can join a unit; a building is placed without a
    // list of targets.
    EXPECT_FALSE(bar.IsInTargetMode());
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
    bar.Update();
    // Choosing the row does not use up the deployment, so it is still listed after an Update.
    EXPECT_EQ(RowsOf<CDeploymentEntry>(*bar.GetList()).size(), 1u);
    bar.Hide();
    EXPECT_FALSE(bar.IsPlacing());
}

// Of the five units made here only two qualify. The full division has no room, the lent one serves
// another country and the navy is no land unit.
TEST_P(SideBarsTest, ASingleBrigadeIsOfferedTheOwnLandUnitsWithRoomTheatresFirst)
{
    CUnitDeployment& brigade = WaitingDivision(1);
    CUnit& division = UpgradableDivision(1);
    CUnit& theatre = MakeUnit(LEVEL_THEATRE, {});
    UpgradableDivision(m_Player->GetMaxSubUnitsInUnit());
    CUnit& lent = UpgradableDivision(1);
    // Takes entry 2 when the player's tag index is 1 and entry 1 otherwise, so that the borrower
    // is another country than the player.
    lent.SetExpeditionary(State().GetCountries()[m_Player->GetTag().GetIndex() == 1 ? 2 : 1]->GetTag(), COrvDate("1950.1.1"));
    MakeUnit(LEVEL_NAVY, {});
    const std::vector<CUnit*> targets = CSideMenuDeploy::ListTargets(brigade);
    // The division was made before the theatre, so this order comes from the sorting and not from
    // the order of creation.
    EXPECT_EQ(targets, (std::vector<CUnit*>{&theatre, &division}));
    // The empty tag ends the loan before the fixture clears up.
    lent.SetExpeditionary(CCountryTag(), COrvDate("1950.1.1"));
}

TEST_P(SideBarsTest, ATargetClickPostsOneDeployCommandAndTheLastPlacedClosesTheBar)
{
    CUnitDeployment& waiting = WaitingDivision(1);
    const CID waitingId = waiting.GetId();
    CUnit& division = UpgradableDivision(1);
    // This test uses the bar the shell itself holds, unlike the others, which build a local one.
    m_Shell->RebuildCountryViews();
    auto* bar = dynamic_cast<CSideMenuDeploy*>(m_Shell->GetSideBar(CInGameIdler::DEPLOYMENT_SIDE_BAR));
    ASSERT_NE(bar, nullptr);
    m_Shell->ToggleSideBar(CInGameIdler::DEPLOYMENT_SIDE_BAR);
    ASSERT_TRUE(bar->IsOpen());
    // On an empty list at(0) throws and fails the test, where an index would read past the end.
    RowsOf<CDeploymentEntry>(*bar->GetList()).at(0)->Select();
    EXPECT_TRUE(bar->IsInTargetMode());
    bar->Update();
    const std::vector<CDeploymentTargetEntry*> targets = RowsOf<CDeploymentTargetEntry>(*bar->GetList());
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->GetTarget(), &division);

    // PostedOf looks only at commands from this index on. The total is compared too, so a second
    // command of another kind would also be noticed.
    const std::size_t before = Posted().size();
    targets[0]->Select();
    const std::vector<const CDeployUnitCommand*> posted = PostedOf<CDeployUnitCommand>(before);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(Posted().size(), before + 1);
    EXPECT_EQ(posted[0]->GetDeployment(), waitingId);
    EXPECT_EQ(posted[0]->GetTarget(), division.GetId());
    // Placing ends with the click itself, before the command has run.
    EXPECT_FALSE(bar->IsPlacing());
    EXPECT_FALSE(bar->IsInTargetMode());

    // Posting changes nothing in the world yet. Run carries the command out, and the division's
    // one brigade becomes two.
    CCommandList copies = Posted();
    ASSERT_TRUE(Run(*copies.back()));
    EXPECT_EQ(division.GetSubUnitCount(), 2);
    bar->Update();
    // The next Update finds the queue empty and closes the bar.
    EXPECT_FALSE(bar->IsOpen()) << "no deployment waits";
}

TEST_P(SideBarsTest, APressMovedOverTheOpenBrowserHandsTheDragOverOnce)
{
    CUnitDeployment& waiting = WaitingDivision(2);
    m_Hookup = std::make_unique<COrderOfBattleShell>(*m_Shell);
    // The shell must return the browser before the bar's Update can hand a drag to it.
    m_TestShell->m_Browser = &m_Hookup->GetBrowser();
    COOBBrowser& browser = m_Hookup->GetBrowser();
    browser.Show();
    CSideMenuDeploy bar(*m_Shell);
    bar.Show();
    CDeploymentEntry* row = RowsOf<CDeploymentEntry>(*bar.GetList()).at(0);
    const CWindow* window = browser.GetMainWindow();
    // Both points have the same height; only the horizontal place decides, 10 inside the left edge
    // or 10 beyond the right one.
    const SMousePoint inside{browser.GetLeft() + 10, window->GetLayoutPosition().m_Y + 10};
    const SMousePoint outside{browser.GetLeft() + browser.GetWidth() + 10, inside.m_Y};

    // A plain click starts no drag.
    row->OnSelectPressed();
    row->Select();
    m_TestShell->m_Pointer = inside;
    bar.Update();
    EXPECT_EQ(browser.GetDragState(), COOBBrowser::DRAG_IDLE);
    bar.Show();
    row = RowsOf<CDeploymentEntry>(*bar.GetList()).at(0);

    // This time no Select follows, so the press counts as still held and the hook stays armed
    // until the pointer reaches the browser.
    row->OnSelectPressed();
    m_TestShell->m_Pointer = outside;
    bar.Update();
    EXPECT_EQ(browser.GetDragState(), COOBBrowser::DRAG_IDLE) << "still beside the browser";
    EXPECT_TRUE(bar.GetDragHook().IsArmed());
    m_TestShell->m_Pointer = inside;
    bar.Update();
    EXPECT_EQ(browser.GetDragState(), COOBBrowser::DRAG_ARMED);
    // The browser receives the hook's own callback, through which the later drop reaches this
    // deployment.
    EXPECT_EQ(browser.GetDeploymentCallback(), bar.GetDragHook().GetCallback());
    EXPECT_FALSE(bar.GetDragHook().IsArmed()) << "handed over once";

    // The drop on a unit posts the deploy command with that unit as target.
    CUnit& corps = MakeUnit(LEVEL_CORPS, {});
    const std::size_t before = Posted().size();
    // The callback is called directly, without the browser's own mouse handling.
    EXPECT_TRUE(bar.GetDragHook().GetCallback()->CanDeployAt(corps));
    bar.GetDragHook().GetCallback()->OnDrop(corps);
    const std::vector<const CDeployUnitCommand*> posted = PostedOf<CDeployUnitCommand>(before);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->GetDeployment(), waiting.GetId());
    EXPECT_EQ(posted[0]->GetTarget(), corps.GetId());
    // The browser lives until TearDown but the bar only to the end of this test, so the drag that
    // came from the bar is ended first.
    browser.ResetDrag();
}

// The TEST_P bodies run once for each value listed here, so another world size would repeat the
// whole suite.
INSTANTIATE_TEST_SUITE_P(Worlds, SideBarsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
