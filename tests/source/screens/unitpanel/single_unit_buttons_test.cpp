// The command buttons and the confirmations on the tiny generated world:
// which buttons a unit's place in the order of battle shows and enables, the
// theatre editing's frames, the new unit and the split, the lock of the
// staged setup, and what agreeing to or declining a confirmation posts.

#include "screens/unitpanel/single_unit_buttons.h"

#include "commands/create_unit_command.h"
#include "gui/check_box.h"
#include "screens/unitpanel/unit_panel_confirmations.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/split_command.h"
#include "worldgen/gui_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{

// Plays a whole left click: the collision, the press and the release of the same button, as the
// release is a copy of the press with another action.
void ClickCheckBox(CCheckBox& box)
{
    box.OnCollision(0);
    SInputEvent press;
    press.m_Button = INPUT_BUTTON_LEFT;
    press.m_Action = INPUT_ACTION_PRESSED;
    box.HandleInput(press, nullptr);
    SInputEvent release = press;
    release.m_Action = INPUT_ACTION_RELEASED;
    box.HandleInput(release, nullptr);
}

class SingleUnitButtonsTest : public UnitPanelRowsTest
{
protected:
    // The dialog layouts are needed beside the panel's because the confirmations open windows of
    // their own.
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH, DIALOG_GUI_PATH}; }

    void SetUp() override
    {
        UnitPanelRowsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Ample manpower, so that a shortage of men does not decide what the tests see.
        m_Player->SetManpower(CFixedPoint(1000000));
    }

    // Null when the row has no such button or when it is not a CButton.
    CButton* Button(const CSingleUnitButtons& row, const char* name) const
    {
        return dynamic_cast<CButton*>(row.GetWindow()->FindButton(name));
    }
    // Shown and enabled, shown and disabled, or hidden.
    std::string StateOf(const CSingleUnitButtons& row, const char* name) const
    {
        // Visibility is asked before the disabled flag, so a button that is both hidden and
        // disabled reads "hidden".
        const CButton* button = Button(row, name);
        if (button == nullptr)
            return "<none>";
        if (!button->IsVisible())
            return "hidden";
        return button->IsDisabled() ? "disabled" : "enabled";
    }
    // One headquarters brigade, so that the unit is not empty.
    CUnit& Headquarters(int level) { return MakeUnit(level, {&Type("hq_brigade")}); }
};

TEST_P(SingleUnitButtonsTest, TheButtonsFollowTheUnitsPlace)
{
    // Three divisions of equal size that differ only in their parent: none, a corps or an army.
    CUnit& corps = Headquarters(LEVEL_CORPS);
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& alone = UpgradableDivision(2);
    CUnit& underCorps = UpgradableDivision(2);
    CUnit& underArmy = UpgradableDivision(2);
    underCorps.AttachTo(corps);
    underArmy.AttachTo(army);
    struct SCase
    {
        const char* m_What;
        CUnit* m_Unit;
        const char* m_Button;
        const char* m_State;
    };
    // Each case names one button and its expected state. The same create_corps is disabled under a
    // corps, where no level is left between, and enabled under an army, where a corps fits in.
    const SCase cases[] = {
        {"a division alone may be attached", &alone, "attach_button", "enabled"},
        {"a division alone has nothing to detach from", &alone, "detach_button", "hidden"},
        {"a division under a corps detaches", &underCorps, "detach_button", "enabled"},
        {"a division under a corps is attached", &underCorps, "attach_button", "hidden"},
        {"no level is free under a corps", &underCorps, "create_corps", "disabled"},
        {"a corps fits under an army", &underArmy, "create_corps", "enabled"},
        {"a division gets no army button", &underArmy, "create_army", "hidden"},
        {"a corps gets the army button", &corps, "create_army", "enabled"},
        {"a division loads where a fleet would take it", &alone, "load_button", "disabled"},
        {"a division on no fleet unloads nothing", &alone, "unload_button", "hidden"},
        {"a division with two brigades and the only selection splits", &alone, "newunitbutton", "enabled"},
        {"a division disbands", &alone, "disbandbutton", "enabled"},
    };
    // Only this division is selected, which its newunitbutton case depends on.
    m_Shell->AddToSelection(alone);
    for (const SCase& c : cases)
    {
        // Each case builds a fresh row, so no state carries over from the case before.
        CSingleUnitButtons row(*m_Shell, *c.m_Unit);
        row.ShowObject();
        EXPECT_EQ(StateOf(row, c.m_Button), c.m_State) << c.m_What;
    }
    m_Shell->RemoveAllFromSelection();
    // The same division with the same two brigades: only the selection has changed, so that alone
    // disables the button.
    CSingleUnitButtons notSelected(*m_Shell, alone);
    notSelected.ShowObject();
    EXPECT_EQ(StateOf(notSelected, "newunitbutton"), "disabled") << "not the only selected object";
    // The reverse check: this division is the only selected object, but one brigade leaves nothing
    // to split off.
    CUnit& single = UpgradableDivision(1);
    m_Shell->AddToSelection(single);
    CSingleUnitButtons one(*m_Shell, single);
    one.ShowObject();
    EXPECT_EQ(StateOf(one, "newunitbutton"), "disabled") << "one brigade";
    EXPECT_EQ(one.GetTooltip(Button(one, "attach_button")).m_Texts[0], Rendered("UW_ATTACH"));
    // The divisions leave their parents so that each unit stands alone when the fixture clears up.
    underCorps.RemoveFromParent(false);
    underArmy.RemoveFromParent(false);
}

TEST_P(SingleUnitButtonsTest, TwoClicksEnterAndLeaveTheTheatreEditing)
{
    CUnit& theatre = Headquarters(LEVEL_THEATRE);
    CSingleUnitButtons row(*m_Shell, theatre);
    row.ShowObject();
    EXPECT_TRUE(Button(row, "edit_theatre")->IsVisible());
    EXPECT_FALSE(row.IsEditingTheatre());
    ClickButton(*Button(row, "edit_theatre"));
    EXPECT_TRUE(row.IsEditingTheatre());
    // GetState counts frames from 0 and the THEATRE_EDIT constants count from 1, hence the added
    // 1.
    EXPECT_EQ(Button(row, "edit_theatre")->GetState() + 1, CSingleUnitButtons::THEATRE_EDIT_ON_FRAME);
    ClickButton(*Button(row, "edit_theatre"));
    EXPECT_FALSE(row.IsEditingTheatre());
    EXPECT_EQ(Button(row, "edit_theatre")->GetState() + 1, CSingleUnitButtons::THEATRE_EDIT_OFF_FRAME);
}

// With Control held a division of four splits into four: one command with
// three new identities. Without it a new empty unit is asked for, once;
// when it exists it joins the selection beside the shown unit, the
// reorganisation opens and it goes under the shown unit's corps.
TEST_P(SingleUnitButtonsTest, SplitAndNewUnit)
{
    CUnit& corps = Headquarters(LEVEL_CORPS);
    CUnit& division = UpgradableDivision(4);
    division.AttachTo(corps);
    m_Shell->AddToSelection(division);
    CSingleUnitButtons row(*m_Shell, division);
    row.ShowObject();
    // Stands for the held Control key, which the row asks the shell for when the button is
    // clicked.
    m_Shell->m_Control = true;
    ClickButton(*Button(row, "newunitbutton"));
    const std::vector<const CUnitSplitCommand*> splits = PostedOf<CUnitSplitCommand>();
    ASSERT_EQ(splits.size(), 1u);
    // One of the four brigades stays with the shown division, so three new units need identities.
    EXPECT_EQ(splits.front()->GetIdentities().size(), 3u);
    // Only the new-unit path waits for a unit to appear; a split leaves nothing pending.
    EXPECT_TRUE(row.GetPendingNewUnit().IsNull());

    m_Shell->m_Control = false;
    const std::size_t before = Posted().size();
    ClickButton(*Button(row, "newunitbutton"));
    ClickButton(*Button(row, "newunitbutton"));
    const std::vector<const CCreateUnitCommand*> made = PostedOf<CCreateUnitCommand>(before);
    ASSERT_EQ(made.size(), 1u) << "a second click waits for the first unit";
    // The identity is chosen when the command is posted. The row remembers it, both to refuse a
    // second request and to recognise the unit once it exists.
    EXPECT_EQ(made.front()->GetUnitId(), row.GetPendingNewUnit());
    EXPECT_EQ(made.front()->GetProvince(), division.GetLocation()->GetProvinceID());

    // The row's command runs as the session would run it (the copy is the test's).
    ASSERT_TRUE(Run(const_cast<CCreateUnitCommand&>(*made.front())));
    // Counted after the creation, so that only what Refresh posts is looked at below.
    const std::size_t afterCreate = Posted().size();
    // Refresh finds the awaited unit and does all that follows in one go: it clears the pending
    // identity, selects the unit, opens the reorganisation and posts the attachment to the corps.
    row.Refresh();
    EXPECT_TRUE(row.GetPendingNewUnit().IsNull());
    CUnit* created = CRef<CUnit>::Resolve(made.front()->GetUnitId());
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsSelected());
    EXPECT_EQ(m_Shell->m_ReorganiseWindows, 1);
    const std::vector<const CAttachUnitCommand*> attached = PostedOf<CAttachUnitCommand>(afterCreate);
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached.front()->GetUnitId(), created->GetId());
    EXPECT_EQ(attached.front()->GetParentId(), corps.GetId());
    // Only the shown division has to be detached: the new unit's attach command was posted but
    // never run.
    division.RemoveFromParent(false);
}

// Locked, the buttons that change units are disabled and ignore clicks, the
// standing orders are inactive; the refresh asks the lock once.
TEST_P(SingleUnitButtonsTest, TheLockHoldsEveryChange)
{
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& division = UpgradableDivision(3);
    division.AttachTo(army);
    m_Shell->AddToSelection(division);
    CSingleUnitButtons row(*m_Shell, division);
    row.ShowObject();
    // Enabled while unlocked, so that "disabled" below can only come from the lock.
    EXPECT_EQ(StateOf(row, "create_corps"), "enabled");
    m_Shell->m_Locked = true;
    // ShowObject may have asked for the lock already, so the count restarts just before the
    // refresh that is measured.
    m_Shell->m_LockQueries = 0;
    row.Refresh();
    EXPECT_EQ(m_Shell->m_LockQueries, 1);
    for (const char* name : {"detach_button", "create_corps", "disbandbutton", "newunitbutton"})
        EXPECT_EQ(StateOf(row, name), "disabled") << name;
    for (const char* name : {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"})
        EXPECT_FALSE(row.GetWindow()->FindCheckBox(name)->IsActive()) << name;
    const std::size_t before = Posted().size();
    // The handlers are called directly, past the disabled buttons, so each of them has to respect
    // the lock by itself.
    row.OnDetach();
    row.OnCreateHeadquarters();
    row.OnNewUnit();
    row.OnDisband();
    row.OnAttach();
    EXPECT_EQ(Posted().size(), before);
    // Attaching opens a panel and does not post at once, so it needs a count of its own.
    EXPECT_EQ(m_Shell->m_AttachmentPanels, 0);

    m_Shell->m_Locked = false;
    // Unlocking shows on the row only after another Refresh.
    row.Refresh();
    EXPECT_TRUE(row.GetWindow()->FindCheckBox("prio_checkbox")->IsActive());
    // A standing order's box posts its toggle.
    ClickCheckBox(*row.GetWindow()->FindCheckBox("prio_checkbox"));
    // The index taken under the lock still serves, because nothing was posted since.
    EXPECT_EQ(PostedOf<CTogglePrioritizeCommand>(before).size(), 1u);
    division.RemoveFromParent(false);
}

TEST_P(SingleUnitButtonsTest, TheConfirmationsPostOnlyWhenAgreed)
{
    CUnit& division = UpgradableDivision(2);
    CSingleUnitButtons row(*m_Shell, division);
    row.ShowObject();
    ClickButton(*Button(row, "disbandbutton"));
    ASSERT_FALSE(m_Shell->GetUpdateables().empty());
    // The click registers the dialog with the shell as its newest updateable, hence back().
    auto* dialog = dynamic_cast<CConfirmDisband*>(m_Shell->GetUpdateables().back().m_Updateable);
    ASSERT_NE(dialog, nullptr);
    // Update returns true while the question is open and false once it is answered, so the dialog
    // can be dropped.
    EXPECT_TRUE(dialog->Update());
    dialog->Decline();
    EXPECT_FALSE(dialog->Update());
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(m_Shell->m_CountryRefreshes, 0);

    // Built directly this time, not through the button, to check the answer alone. Agreeing posts
    // one command and refreshes the country views once; declining above did neither.
    CConfirmDisband agreed(*m_Shell, *m_Gui, division);
    agreed.Agree();
    const std::vector<const CDisbandCommand*> disbanded = PostedOf<CDisbandCommand>();
    ASSERT_EQ(disbanded.size(), 1u);
    EXPECT_EQ(disbanded.front()->GetUnitId(), division.GetId());
    EXPECT_EQ(m_Shell->m_CountryRefreshes, 1);

    // A declined and an agreed question in turn, so the single command at the end can only come
    // from Agree.
    CConfirmRemoveAll declined(*m_Shell, *m_Gui);
    declined.Decline();
    EXPECT_EQ(PostedOf<CRemoveAllLeadersCommand>().size(), 0u);
    CConfirmRemoveAll removeAll(*m_Shell, *m_Gui);
    removeAll.Agree();
    EXPECT_EQ(PostedOf<CRemoveAllLeadersCommand>().size(), 1u);

    // A unit that goes while the question is open closes it unanswered.
    CUnit& doomed = UpgradableDivision(2);
    CConfirmDisband vanishing(*m_Shell, *m_Gui, doomed);
    EXPECT_TRUE(vanishing.Update());
    // The brigades go first. RemoveSubUnit hands over ownership and reset destroys the brigade;
    // front() is read anew each time because the list shrinks.
    while (doomed.GetSubUnitCount() > 0)
        doomed.RemoveSubUnit(*doomed.GetSubUnits().front()).reset();
    CDisbandCommand gone(doomed);
    ASSERT_TRUE(Run(gone));
    // The unit is gone after the command, so doomed must not be used from here on. The dialog
    // closes although neither Agree nor Decline was called.
    EXPECT_FALSE(vanishing.Update());
}

INSTANTIATE_TEST_SUITE_P(Worlds, SingleUnitButtonsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
