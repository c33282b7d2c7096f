// The single-unit panel on the tiny generated world: the rows each kind of
// unit gets in their order, the rebuild a joined battle asks for, and the
// one upgrade list its brigade rows share.

#include "screens/unitpanel/single_unit_panel.h"

#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combat_unit_owners.h"
#include "diplomacy/war.h"
#include "gui/sprite_button.h"
#include "map/province_template.h"
#include "screens/unitpanel/child_unit_entry.h"
#include "screens/unitpanel/current_orders_entry.h"
#include "screens/unitpanel/single_unit_buttons.h"
#include "screens/unitpanel/subunits_window_entry.h"
#include "screens/unitpanel/unit_status_entry.h"
#include "screens/unitpanel/unit_view.h"
#include "worldgen/gui_writer.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{
using ERow = CSingleUnitPanel::ERow;

// Follows the panel from plan to rows and back: PlanRows works out the row kinds for a unit,
// SetUnit and ShowForUnit turn them into list items, Update replaces those items when something
// has changed, and Hide empties the list. The plans are checked against written-out lists first,
// and the real rows are then held against the plan. The brigade rows open the upgrade list, and
// the panel remembers which row owns it. The units and the shell come from the fixture.
class SingleUnitPanelTest : public UnitPanelRowsTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {UNIT_PANEL_GUI_PATH, DIALOG_GUI_PATH}; }

    // Armies and corps made here hold the same single brigade, so any difference between their
    // plans comes from the level and the attachments.
    CUnit& Headquarters(int level) { return MakeUnit(level, {&Type("hq_brigade")}); }
    // Gives nullptr when no valid naval type is loaded, so a caller has to check before it builds
    // a unit from the result.
    static const CSubUnitDefinition* FirstNavalType()
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsNaval())
                return type;
        return nullptr;
    }
};

TEST_P(SingleUnitPanelTest, EachKindOfUnitGetsItsRowsInOrder)
{
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& corps = Headquarters(LEVEL_CORPS);
    CUnit& division = UpgradableDivision(2);
    // The chain is division under corps under army. Each superior costs a unit one ROW_PARENT, so
    // the division expects two, the corps one and the unattached fleet none.
    corps.AttachTo(army);
    division.AttachTo(corps);
    const std::vector<ERow> divisionRows = {
        CSingleUnitPanel::ROW_PARENT,         CSingleUnitPanel::ROW_PARENT, CSingleUnitPanel::ROW_UNIT_VIEW,
        CSingleUnitPanel::ROW_STATUS,         CSingleUnitPanel::ROW_CURRENT_ORDERS, CSingleUnitPanel::ROW_BUTTONS,
        CSingleUnitPanel::ROW_SUBUNITS};
    EXPECT_EQ(CSingleUnitPanel::PlanRows(division), divisionRows);
    // Against the division, the corps gains objectives after its orders and a list of child units
    // at the end.
    const std::vector<ERow> corpsRows = {
        CSingleUnitPanel::ROW_PARENT,       CSingleUnitPanel::ROW_UNIT_VIEW, CSingleUnitPanel::ROW_STATUS,
        CSingleUnitPanel::ROW_CURRENT_ORDERS, CSingleUnitPanel::ROW_OBJECTIVES, CSingleUnitPanel::ROW_BUTTONS,
        CSingleUnitPanel::ROW_SUBUNITS,     CSingleUnitPanel::ROW_CHILD_UNITS};
    EXPECT_EQ(CSingleUnitPanel::PlanRows(corps), corpsRows);
    // Under an army its country's computer commands, the corps also gets
    // the stances, the power ratio and the needs. The agent is only looked
    // at, never called.
    alignas(8) static char agent[8];
    // The agent goes on the army, yet it is the plan of the corps below it that grows. Five rows
    // come in between the objectives and the buttons, which takes the plan from 8 rows to 13.
    army.SetAIAgent(reinterpret_cast<CAIAgent*>(agent));
    const std::vector<ERow> automatedRows = {
        CSingleUnitPanel::ROW_PARENT,        CSingleUnitPanel::ROW_UNIT_VIEW,     CSingleUnitPanel::ROW_STATUS,
        CSingleUnitPanel::ROW_CURRENT_ORDERS, CSingleUnitPanel::ROW_OBJECTIVES,   CSingleUnitPanel::ROW_LAND_STANCE,
        CSingleUnitPanel::ROW_AIR_STANCE,    CSingleUnitPanel::ROW_NAVAL_STANCE,  CSingleUnitPanel::ROW_POWER_RATIO,
        CSingleUnitPanel::ROW_DESIRED_ASSETS, CSingleUnitPanel::ROW_BUTTONS,      CSingleUnitPanel::ROW_SUBUNITS,
        CSingleUnitPanel::ROW_CHILD_UNITS};
    EXPECT_EQ(CSingleUnitPanel::PlanRows(corps), automatedRows);
    // Taken off again at once: the buffer holds no real agent, so any call through the pointer
    // would be undefined behaviour.
    army.SetAIAgent(nullptr);

    const CSubUnitDefinition* ship = FirstNavalType();
    ASSERT_NE(ship, nullptr);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, {ship});
    // Loaded units take the last place here, where the corps had its child units.
    const std::vector<ERow> fleetRows = {CSingleUnitPanel::ROW_UNIT_VIEW,      CSingleUnitPanel::ROW_STATUS,
                                         CSingleUnitPanel::ROW_CURRENT_ORDERS, CSingleUnitPanel::ROW_BUTTONS,
                                         CSingleUnitPanel::ROW_SUBUNITS,       CSingleUnitPanel::ROW_LOADED_UNITS};
    EXPECT_EQ(CSingleUnitPanel::PlanRows(fleet), fleetRows);

    // Every planned row is made, in its place.
    CSingleUnitPanel panel(*m_Shell);
    // The unit has to be set before ShowForUnit, which takes no argument and builds the rows for
    // the unit it finds.
    panel.SetUnit(&division);
    panel.ShowForUnit();
    ASSERT_TRUE(panel.IsShown());
    const CListBox::TRows& rows = panel.GetList()->GetOptions();
    const std::vector<ERow> planned = CSingleUnitPanel::PlanRows(division);
    // A fatal check, because the loop below uses one index for both lists.
    ASSERT_EQ(rows.size(), planned.size());
    for (std::size_t index = 0; index < rows.size(); ++index)
    {
        const CStandardlistboxItem* row = rows[index];
        bool kind = false;
        // A dynamic_cast of a null row gives null as well, so a missing row fails its case instead
        // of crashing. The default asks only for a row of some kind; none of the kinds in a
        // division's plan falls through to it.
        switch (planned[index])
        {
        case CSingleUnitPanel::ROW_PARENT: kind = dynamic_cast<const CParentUnitEntry*>(row) != nullptr; break;
        case CSingleUnitPanel::ROW_UNIT_VIEW: kind = dynamic_cast<const CUnitView*>(row) != nullptr; break;
        case CSingleUnitPanel::ROW_STATUS: kind = dynamic_cast<const CUnitStatusEntry*>(row) != nullptr; break;
        case CSingleUnitPanel::ROW_CURRENT_ORDERS:
            kind = dynamic_cast<const CCurrentOrdersEntry*>(row) != nullptr;
            break;
        case CSingleUnitPanel::ROW_BUTTONS: kind = dynamic_cast<const CSingleUnitButtons*>(row) != nullptr; break;
        case CSingleUnitPanel::ROW_SUBUNITS:
            kind = dynamic_cast<const CWindowForSubUnitsEntry*>(row) != nullptr;
            break;
        default: kind = row != nullptr; break;
        }
        EXPECT_TRUE(kind) << "row " << index;
    }
    // The list is 2 taller than its rows together: rows of 30 and 40 would make it 72.
    int height = 2;
    for (const CStandardlistboxItem* row : rows)
        height += row->GetSize().m_Y;
    EXPECT_EQ(panel.GetList()->GetSize().m_Y, height);
    // Every row is shown below the one before it, clear of it: the rows keep
    // their own heights.
    for (std::size_t index = 0; index < rows.size(); ++index)
    {
        EXPECT_TRUE(rows[index]->IsShown()) << "row " << index;
        if (index > 0)
            EXPECT_GE(rows[index]->GetLayoutPosition().m_Y,
                      rows[index - 1]->GetLayoutPosition().m_Y + rows[index - 1]->GetSize().m_Y)
                << "row " << index;
    }
    EXPECT_FALSE(panel.GetUpgradeWindow()->IsVisible());
    // The variable rows refers to the list's own options, so after this call it no longer stands
    // for the seven rows checked above.
    panel.Hide();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_EQ(panel.GetList()->GetRowCount(), 0);
}

TEST_P(SingleUnitPanelTest, AJoinedBattleRebuildsAtTheNextUpdate)
{
    CCountry* enemy = nullptr;
    CProvince* front = nullptr;
    // Neither loop breaks. The test for a null enemy in both conditions keeps the first match and
    // lets the remaining rounds pass without effect. The province must be land and held by that
    // country, as the battle below is a land battle fought there.
    for (CCountry* country : State().GetCountries())
        if (enemy == nullptr && country != nullptr && country != m_Player && country->GetTag().IsValid() &&
            !country->GetTag().IsRebel())
            for (CProvince* province : State().GetProvinces())
                if (enemy == nullptr && province != nullptr && province->GetController() == country->GetTag() &&
                    province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
                {
                    enemy = country;
                    front = province;
                }
    ASSERT_NE(enemy, nullptr);
    // The war puts the two countries on opposite sides before their units meet. It is handed to
    // the state, and the test does not delete it.
    auto* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, m_Player->GetTag());
    war->AddDefender(false, false, enemy->GetTag());
    CUnit& ours = UpgradableDivision(1);
    CUnit& theirs = MakeUnit(LEVEL_DIVISION, {&Type("infantry_brigade")}, front, enemy);
    CSingleUnitPanel panel(*m_Shell);
    panel.SetUnit(&ours);
    panel.ShowForUnit();
    // The first row is marked (a flag that tells nobody): a row made anew,
    // even in the old one's place in memory, comes unmarked.
    const auto markFirst = [&panel] { panel.GetList()->GetOptions().front()->SetSelected(true); };
    // Both helpers fetch the first row on each call. A pointer kept across an Update could belong
    // to a row that has since been replaced.
    const auto firstIsMarked = [&panel] { return panel.GetList()->GetOptions().front()->IsSelected(); };
    markFirst();
    panel.Update();
    EXPECT_TRUE(firstIsMarked()) << "nothing changed, nothing rebuilt";
    // Nobody tells the panel about this battle: no RequestRebuild is made for it, so the next
    // Update has to find the change by itself.
    ASSERT_NE(State().GetCombatManager().CreateCombat(*front, CCombat::KIND_LAND, ours, &theirs), nullptr);
    EXPECT_EQ(CSingleUnitPanel::CountRunningCombats(ours), 1);
    EXPECT_EQ(CSingleUnitPanel::PlanRows(ours).back(), CSingleUnitPanel::ROW_COMBAT);
    panel.Update();
    EXPECT_FALSE(firstIsMarked()) << "the battle made the list anew";
    // The request comes before the mark on purpose. Had it rebuilt the list at once, the mark
    // would sit on a new row and survive; losing it shows that the rebuild waits for Update.
    panel.RequestRebuild();
    markFirst();
    panel.Update();
    EXPECT_FALSE(firstIsMarked()) << "a row's request rebuilds too";
}

TEST_P(SingleUnitPanelTest, ASecondUpgradeButtonReleasesTheFirst)
{
    CUnit& division = UpgradableDivision(2);
    CSingleUnitPanel panel(*m_Shell);
    panel.SetUnit(&division);
    panel.ShowForUnit();
    // The brigade list is the last row only while the division is not fighting, since a running
    // battle puts ROW_COMBAT behind it.
    auto* brigades = dynamic_cast<CWindowForSubUnitsEntry*>(panel.GetList()->GetOptions().back());
    ASSERT_NE(brigades, nullptr);
    // Fatal, because the next lines take rows 0 and 1 by index.
    ASSERT_EQ(brigades->GetInnerList()->GetRowCount(), 2);
    auto* first = dynamic_cast<CSubUnitEntry*>(brigades->GetInnerList()->GetOptions()[0]);
    auto* second = dynamic_cast<CSubUnitEntry*>(brigades->GetInnerList()->GetOptions()[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* firstButton = dynamic_cast<CButton*>(first->GetWindow()->FindButton("upgrade_button"));
    auto* secondButton = dynamic_cast<CButton*>(second->GetWindow()->FindButton("upgrade_button"));
    ASSERT_NE(firstButton, nullptr);
    ASSERT_NE(secondButton, nullptr);
    ClickButton(*firstButton);
    // The owner is the brigade row, not the button that was clicked.
    EXPECT_EQ(panel.GetUpgradeSelectionOwner(), first);
    EXPECT_TRUE(panel.GetUpgradeWindow()->IsVisible());
    // One row per target the player may build, then the cancel row.
    const std::size_t targets =
        CSubUnitEntry::GetOpenTargets(first->GetSubUnit()->GetType(), m_Player).size();
    // With three open targets the list has four rows. The cast avoids comparing a signed count
    // with an unsigned one.
    EXPECT_EQ(static_cast<std::size_t>(panel.GetUpgradeList()->GetRowCount()), targets + 1);
    // Clicked while the first row's list is still open, so the panel has to hand one window over
    // from one owner to the next.
    ClickButton(*secondButton);
    EXPECT_EQ(panel.GetUpgradeSelectionOwner(), second);
    EXPECT_EQ(firstButton->GetState(), 0) << "the first button is back at its first frame";
    EXPECT_TRUE(panel.GetUpgradeWindow()->IsVisible());
    // Copied by value before the move. The sum below holds only because the panel still stands at
    // its home position, from which the 40 is counted.
    const SGuiPoint before = panel.GetUpgradeList()->GetLayoutPosition();
    panel.SetHorizontalPosition(panel.GetHomeX() + 40);
    EXPECT_EQ(panel.GetUpgradeList()->GetLayoutPosition().m_X, before.m_X + 40) << "the list moves with the panel";
    // The cancel row closes the list and releases the button.
    auto* cancel = dynamic_cast<CSelectUpgradeEntry*>(panel.GetUpgradeList()->GetOptions().back());
    ASSERT_NE(cancel, nullptr);
    // Selects the entry directly instead of clicking its button.
    cancel->Select();
    EXPECT_EQ(panel.GetUpgradeSelectionOwner(), nullptr);
    EXPECT_FALSE(panel.GetUpgradeWindow()->IsVisible());
}

// Parameterised tests run only for the values listed here; another world size would run each of
// them once more.
INSTANTIATE_TEST_SUITE_P(Worlds, SingleUnitPanelTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
