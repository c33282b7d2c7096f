// The side bars and the reorganisation window in a real window on the tiny
// generated world, worked with the mouse through SDL's queue: the top bar's
// army button opens the army bar (its golden picture), a corps' expand
// button lists its division and the division's row selects it; the
// deployment button lists a waiting brigade, whose row lists the units it
// may join, and a target row's click places it there once the command has
// run; two divisions selected, the multi-unit panel's reorganise button
// opens the window (the second golden picture) and a transfer button moves
// a brigade. Needs a display (the CTest entry runs it under Xvfb with Mesa's
// software renderer) and skips without one. With KORVANE_WRITE_GOLDEN set
// the pictures are written anew.

#include "application/orv_application.h"

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "country/country.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "persistence/keywords.h"
#include "screens/top_bar.h"
#include "screens/unitpanel/reorg_panel.h"
#include "screens/unitpanel/side_menu_deploy.h"
#include "screens/unitpanel/unit_browsers.h"
#include "support/golden_frame.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"
#include "units/deployment.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each test starts in a paused game with no side bar open and nothing selected, makes its own
// units for the local player, and works the windows by pushed mouse events. Time runs only inside
// RunUntil, so a command a click gives takes effect there.
class SideBarWindow : public TInGameWindowSuite<SideBarWindow>
{
public:
    static constexpr const char* USER_FOLDER = "side_bar_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        // The base class may end its set-up without a ready game; m_InGame must not be used then.
        if (!IsReady())
            return;
        // TogglePause flips the state, so it is called only while the game runs; a second flip
        // would start a paused game.
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
        m_Player = m_InGame->GetPlayerTag().GetCountry();
        ASSERT_NE(m_Player, nullptr);
        // A top bar button closes a bar that is already open, so a bar left open would vanish on
        // the click meant to show it. Units still selected would join the ones a test adds.
        m_InGame->CloseSideBars();
        m_InGame->ClearSelection();
    }

    // Takes the first valid land type, whatever its name. With none it falls back to the first
    // type of all, so the database must hold at least one.
    static const CSubUnitDefinition& LandType()
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsLand())
                return *type;
        return *CSubUnitDataBase::GetInstance().GetTypes().front();
    }
    // Makes a brigade at its type's full strength, not yet part of a unit; the caller owns it
    // until AddSubUnit takes it. Its id comes from the same source as those of units and
    // deployments.
    static std::unique_ptr<CSubUnit> Brigade()
    {
        std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
        brigade->RegisterId(CUnit::TakeNewId());
        brigade->SetDefinition(LandType());
        brigade->SetStrength(LandType().GetStatistic(STAT_MAX_STRENGTH));
        return brigade;
    }
    // Makes a unit that the player's country owns; the reference is to the country's object, since
    // the local pointer is empty after the move. All units made here stand in the acting capital,
    // so two divisions share a province, as reorganising them needs.
    CUnit& MakeUnit(int level, const std::string& name, CUnit* parent, int brigades = 1)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->RegisterId(CUnit::TakeNewId());
        made->SetOwner(m_Player->GetTag());
        CUnit& unit = m_Player->AddUnit(std::move(made));
        for (int i = 0; i < brigades; ++i)
            unit.AddSubUnit(Brigade());
        // The statistics are worked out after the brigades are added, so that they count them.
        unit.RecalculateStats(true);
        unit.SetLocation(m_Player->GetActingCapitalLocation());
        unit.SetName(name);
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    }

    // Moves the pointer onto the element, presses there and runs three frames so that the queued
    // events are handled. A point with x 0 counts as not reached. A failed ASSERT leaves only this
    // helper: the calling test goes on to its own checks.
    void Click(const CGuiObject* element, const char* what) const
    {
        ASSERT_NE(element, nullptr) << what;
        const SGuiPoint at = RestOn(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(GetSdlWindow(), at);
        RunFrames(3);
    }
    void ClickTopBar(const char* button) const
    {
        Click(m_InGame->GetTopBar()->GetWindow()->FindButton(button), button);
    }
    // Runs the game until the condition holds, for at most 600 frames.
    template <typename TCondition>
    static bool RunUntil(CInGameIdler& shell, TCondition done)
    {
        // Expects a paused game and pauses it again at the end. The condition is tested before
        // each frame, so one that already holds runs none in the loop, and once more after the
        // closing two frames, whose result is returned.
        shell.TogglePause();
        for (int frame = 0; frame < 600 && !done(); ++frame)
            RunFrames(1);
        shell.TogglePause();
        RunFrames(2);
        return done();
    }
    // Finds the row that stands for this very unit, compared by address; rows of other kinds fail
    // the cast and are passed over. Null means the unit is not listed, which the army bar test
    // uses to show that a division is still folded away. The pointer is good only until the list
    // is made anew.
    template <typename TRow>
    static TRow* RowFor(const CListBox& list, const CUnit& unit)
    {
        // The choice is made at compile time because a browser row offers GetUnit and a target row
        // GetTarget; an ordinary if would have to compile both calls for either type.
        for (CStandardlistboxItem* row : list.GetOptions())
            if (auto* typed = dynamic_cast<TRow*>(row))
                if constexpr (std::is_same_v<TRow, CUnitBrowserEntry>)
                {
                    if (typed->GetUnit() == &unit)
                        return typed;
                }
                else if (typed->GetTarget() == &unit)
                    return typed;
        return nullptr;
    }
    void CompareWindow(const CWindow& window, const std::string& name) const
    {
        // The pointer goes to the bottom right corner first, so that no button under it is drawn
        // highlighted and the picture does not depend on the last click.
        PushMotion(GetSdlWindow(), {SCREEN_WIDTH - 10, SCREEN_HEIGHT - 10});
        RunFrames(2);
        CompareScreenPiece(KORVANE_SIDE_BAR_GOLDEN_DIR, name, window.GetLayoutPosition(), window.GetSize());
    }

    CCountry* m_Player = nullptr;
};
} // namespace

TEST_F(SideBarWindow, TheArmyBarListsTheTreeAndARowSelectsItsUnit)
{
    CUnit& corps = MakeUnit(LEVEL_CORPS, "Window Corps", nullptr);
    // Attached to the corps, the division gets a row of its own only once the corps is expanded.
    CUnit& division = MakeUnit(LEVEL_DIVISION, "Window Division", &corps);
    ClickTopBar("button_viewarmy");
    auto* bar = dynamic_cast<CSideMenuArmy*>(m_InGame->GetSideBar(CInGameIdler::ARMY_SIDE_BAR));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsOpen());
    CListBox& list = *bar->GetList();
    CUnitBrowserEntry* corpsRow = RowFor<CUnitBrowserEntry>(list, corps);
    ASSERT_NE(corpsRow, nullptr);
    ASSERT_EQ(RowFor<CUnitBrowserEntry>(list, division), nullptr);
    // The picture is taken before the expand click, so it shows the tree folded.
    CompareWindow(*bar->GetWindow(), "side_bar_army");

    Click(corpsRow->GetWindow()->FindButton("expand"), "the corps' expand button");
    // The list is made anew: the rows are new ones.
    corpsRow = RowFor<CUnitBrowserEntry>(list, corps);
    CUnitBrowserEntry* divisionRow = RowFor<CUnitBrowserEntry>(list, division);
    ASSERT_NE(divisionRow, nullptr);
    ASSERT_NE(corpsRow, nullptr);
    EXPECT_EQ(divisionRow->GetDepth(), corpsRow->GetDepth() + 1);
    Click(divisionRow->GetWindow()->FindButton("select_frame"), "the division's row");
    // The whole selection is compared: the division alone, without the corps above it.
    EXPECT_EQ(m_InGame->GetSelectedUnits(), std::vector<CUnit*>{&division});

    ClickTopBar("button_viewarmy");
    EXPECT_FALSE(bar->IsOpen()) << "the open bar's button closes it";
}

TEST_F(SideBarWindow, AWaitingBrigadeJoinsTheTargetRowClicked)
{
    CUnit& division = MakeUnit(LEVEL_DIVISION, "Joined Division", nullptr);
    // This unit is not added to the country: it only carries the brigade, and the deployment takes
    // it over.
    std::unique_ptr<CUnit> waitingUnit = CUnit::Create(LEVEL_DIVISION);
    waitingUnit->RegisterId(CUnit::TakeNewId());
    waitingUnit->SetOwner(m_Player->GetTag());
    waitingUnit->AddSubUnit(Brigade());
    auto made = std::make_unique<CUnitDeployment>(m_Player->GetTag(), std::move(waitingUnit));
    made->RegisterId(CUnit::TakeNewId());
    // Only the id is kept, since the deployment is gone once it has been placed.
    const CID waiting = m_Player->AddDeployment(std::move(made)).GetId();
    ClickTopBar("button_viewdeploy");
    auto* bar = dynamic_cast<CSideMenuDeploy*>(m_InGame->GetSideBar(CInGameIdler::DEPLOYMENT_SIDE_BAR));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsOpen());
    CDeploymentEntry* row = nullptr;
    for (CStandardlistboxItem* option : bar->GetList()->GetOptions())
        if (auto* entry = dynamic_cast<CDeploymentEntry*>(option); entry != nullptr && entry->GetDeploymentId() == waiting)
            row = entry;
    ASSERT_NE(row, nullptr);
    const auto* deployment = dynamic_cast<const CUnitDeployment*>(bar->FindDeployment(waiting));
    ASSERT_NE(deployment, nullptr);
    const std::vector<CUnit*> targets = CSideMenuDeploy::ListTargets(*deployment);
    ASSERT_NE(std::find(targets.begin(), targets.end(), &division), targets.end());
    Click(row->GetWindow()->FindButton("select"), "the waiting brigade's row");
    EXPECT_TRUE(bar->IsPlacing());
    ASSERT_TRUE(bar->IsInTargetMode());
    // The same list box now holds target rows in place of the deployments, so the row found
    // earlier is not used again.
    CDeploymentTargetEntry* target = RowFor<CDeploymentTargetEntry>(*bar->GetList(), division);
    ASSERT_NE(target, nullptr);
    Click(target->GetWindow()->FindButton("select"), "the division's target row");
    EXPECT_FALSE(bar->IsPlacing());
    // The click only gives the command, so the game has to run: the division's own brigade and the
    // one that joins make 2.
    EXPECT_TRUE(RunUntil(*m_InGame, [&] { return division.GetSubUnitCount() == 2; })) << "the deployment ran";
    EXPECT_EQ(bar->FindDeployment(waiting), nullptr);
    m_InGame->CloseSideBars();
}

TEST_F(SideBarWindow, TheReorganiseButtonOpensTheWindowAndATransferMovesABrigade)
{
    CUnit& left = MakeUnit(LEVEL_DIVISION, "Left Division", nullptr, 2);
    CUnit& right = MakeUnit(LEVEL_DIVISION, "Right Division", nullptr, 1);
    // The order matters: the unit selected first is expected on the side asked for with false, the
    // other on the side asked for with true.
    m_InGame->AddToSelection(left);
    m_InGame->AddToSelection(right);
    RunFrames(3);
    Click(m_InGame->GetScreen()->GetMultiUnitPanel()->FindButton("reorganizebutton"), "the reorganise button");
    CReorgPanel* window = m_InGame->GetReorgPanel();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsShown());
    ASSERT_EQ(window->GetUnit(false), &left);
    CompareWindow(*window->GetWindow(), "reorg_window");

    // Row 0 is one of the left division's two brigades. Moving it takes the right division from 1
    // to 2, and the right-hand list must then show 2 rows as well.
    CStandardlistboxItem* row = window->GetList(false)->GetOptions().at(0);
    Click(row->GetWindow()->FindButton("transferbutton"), "a transfer button");
    EXPECT_TRUE(RunUntil(*m_InGame, [&] { return right.GetSubUnitCount() == 2; })) << "the transfer ran";
    EXPECT_EQ(window->GetList(true)->GetRowCount(), 2);
    m_InGame->ClearSelection();
    EXPECT_FALSE(window->IsShown()) << "the selection changed";
}
