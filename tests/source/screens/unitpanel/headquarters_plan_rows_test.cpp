// The plan rows of a headquarters on the tiny generated world: automation
// by this machine's AI, the aggression box and slider and what they post,
// the power bars, the stance rows with their shared choice list, the orders
// row's cancel button and an AI headquarters' needs.

#include "screens/unitpanel/current_orders_entry.h"
#include "screens/unitpanel/objectives_entry.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "screens/unitpanel/unit_stance_entry.h"

#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "combat/combat_kinds.h"
#include "combat/combatant.h"
#include "combat/unit_battles.h"
#include "diplomacy/war.h"
#include "gui/check_box.h"
#include "gui/labelled_button.h"
#include "gui/scrollbar.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/plan_commands.h"

#include "unit_panel_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Exercises the rows that steer a headquarters' plan by calling their handlers directly and then
// reading widgets, posted commands or the units. A handler usually only posts: the unit or plan
// stays as it was until a test executes the command with Run, and several checks depend on that
// gap. Automation differs, as it changes the unit's agent at once and asks the panel to rebuild.
// The helpers build chains of headquarters, start the player's AI when a test wants one, and reach
// into the stance window that the panel owns and the stance rows share.
class HeadquartersPlanRowsTest : public UnitPanelRowsTest
{
protected:
    // Without a parent the unit heads its own chain. With one it can inherit aggression and
    // automation from above, which is what most of these tests compare.
    CUnit& Headquarters(int level, CUnit* parent = nullptr)
    {
        CUnit& unit = MakeUnit(level, {FindUpgradableType(*m_Player)});
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    }
    COrvAI& PlayerAI()
    {
        // The player has no AI until this runs, and the automation test checks that state first,
        // so call it only where an agent is wanted.
        State().StartAI();
        COrvAI* ai = State().FindAI(m_Player->GetTag().GetIndex());
        EXPECT_NE(ai, nullptr);
        return *ai;
    }
    CWindow* StanceWindow() const { return m_Panel->GetStanceChangeWindow(); }
    std::vector<std::string> Choices() const
    {
        std::vector<std::string> labels;
        for (CStandardlistboxItem* row : StanceWindow()->FindListBox("list")->GetOptions())
            labels.push_back(
                dynamic_cast<const CLabelledButton*>(row->GetWindow()->FindButton("stance"))->GetLabelText());
        return labels;
    }
    // The index must lie within the list now shown, as it is not checked. The reference belongs to
    // that list and should not be kept once another row refills it.
    CStanceChangeEntry& Choice(int index) const
    {
        return dynamic_cast<CStanceChangeEntry&>(
            *StanceWindow()->FindListBox("list")->GetOptions()[static_cast<std::size_t>(index)]);
    }
    static bool IsStanceEnabled(const CUnitStanceEntry& row)
    {
        return !dynamic_cast<const CButton*>(row.GetWindow()->FindButton("stance"))->IsDisabled();
    }
    // Moves the slider only; any command comes from the row's next Refresh.
    static void SetSlider(CObjectivesEntry& row, std::int32_t position) { row.GetSlider()->SetValue(position, true, false); }
};

// The plan above gives the aggression; the row's slider posts once a
// position that stands more than 20 thousandths from the unit's value.
TEST_P(HeadquartersPlanRowsTest, TheSliderPostsOncePerPositionBeyondItsTolerance)
{
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& corps = Headquarters(LEVEL_CORPS, &army);
    // KEEP_SUPPORT_STANCE leaves the air and naval stances alone, so only the land stance changes.
    // Blitz gives the army full aggression, raw 1000, and the corps below reads the same value.
    CSetPlanAttributesCommand blitz(army, STANCE_BLITZ, CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE,
                                    CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE, CFixedPoint(), CFixedPoint());
    ASSERT_TRUE(Run(blitz));
    EXPECT_EQ(corps.GetAggression().GetRaw(), 1000);
    CObjectivesEntry inherited(*m_Shell, corps, *m_Panel);
    EXPECT_EQ(inherited.GetTooltip(inherited.GetWindow()->FindIcon("tac_aggro_bg")).m_Texts[0],
              Rendered("AGGRESSION_LEVEL", {{"STATUS", Rendered("AGGRESSION_AGGRESSIVE")}}));
    // The flag off: the slider shows what the corps inherits, disabled.
    EXPECT_FALSE(inherited.IsSliderEnabled());
    EXPECT_EQ(unit_rows::ToSliderPosition(inherited.GetSlider()->GetScrollValue()), 1000);

    // This corps has no headquarters above and its flag is on, so its own 300 counts and the
    // slider is enabled.
    CUnit& own = Headquarters(LEVEL_CORPS);
    own.SetAggression(true, CFixedPoint::FromRaw(300));
    CObjectivesEntry row(*m_Shell, own, *m_Panel);
    EXPECT_TRUE(row.IsSliderEnabled());
    EXPECT_EQ(row.GetTooltip(row.GetWindow()->FindIcon("tac_aggro_bg")).m_Texts[0],
              Rendered("AGGRESSION_LEVEL", {{"STATUS", Rendered("AGGRESSION_NEUTRAL")}}));
    const std::size_t before = Posted().size();
    // 320 is exactly 20 from the unit's 300, which is still within the tolerance; 321 is 21 away
    // and posts.
    SetSlider(row, 320);
    row.Refresh();
    EXPECT_TRUE(PostedOf<CSetUnitAggressionCommand>(before).empty()) << "20 away";
    SetSlider(row, 321);
    // The posted command is not run, so the unit stays at 300 and the slider stays 21 away on each
    // frame. Only the row's memory of the position it last posted keeps it from posting 30 times.
    for (int frame = 0; frame < 30; ++frame)
        row.Refresh();
    std::vector<const CSetUnitAggressionCommand*> posted = PostedOf<CSetUnitAggressionCommand>(before);
    ASSERT_EQ(posted.size(), 1u) << "one command for the position, not one a frame";
    EXPECT_EQ(posted[0]->GetValue().GetRaw(), 321);
    SetSlider(row, 400);
    row.Refresh();
    // Counted from the same start, so this is the command for 321 plus the one for 400.
    EXPECT_EQ(PostedOf<CSetUnitAggressionCommand>(before).size(), 2u);

    // The check box posts the flag's toggle; the unit's own value decides.
    row.OnAggressionChanged(nullptr);
    std::vector<const CToggleUnitAggressionCommand*> toggles = PostedOf<CToggleUnitAggressionCommand>(before);
    ASSERT_EQ(toggles.size(), 1u);
    // The flag is on, so the toggle asks for off. The row takes this from the unit, as no check
    // box was passed in.
    EXPECT_FALSE(toggles[0]->IsActive());
}

TEST_P(HeadquartersPlanRowsTest, AutomationIsThisMachinesAgentAndBoundByTheChainAbove)
{
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& corps = Headquarters(LEVEL_CORPS, &army);
    {
        // No country AI: the box changes nothing.
        CObjectivesEntry row(*m_Shell, army, *m_Panel);
        row.OnAutomateChanged(nullptr);
        EXPECT_EQ(army.GetAIAgent(), nullptr);
        // m_Rebuilds counts the rebuilds asked of the panel; a click that changes nothing must not
        // ask for one.
        EXPECT_EQ(m_Panel->m_Rebuilds, 0);
    }
    PlayerAI();
    CObjectivesEntry armyRow(*m_Shell, army, *m_Panel);
    armyRow.OnAutomateChanged(nullptr);
    ASSERT_NE(unit_rows::GetOwnAgent(army), nullptr);
    EXPECT_EQ(m_Panel->m_Rebuilds, 1);
    armyRow.Refresh();
    const CCheckBox* automate = armyRow.GetWindow()->FindCheckBox("automate_checkbox");
    EXPECT_TRUE(automate->IsChecked());
    EXPECT_TRUE(automate->IsActive()) << "nothing above the army is automated";
    EXPECT_EQ(armyRow.GetTooltip(automate).m_Texts[0], Rendered("AUTOMATED"));

    // The corps was never automated itself: its box is checked because of the army above, and
    // inactive because the decision belongs to the army.
    CObjectivesEntry corpsRow(*m_Shell, corps, *m_Panel);
    const CCheckBox* corpsBox = corpsRow.GetWindow()->FindCheckBox("automate_checkbox");
    EXPECT_TRUE(corpsBox->IsChecked());
    EXPECT_FALSE(corpsBox->IsActive());

    // Taking the corps back releases the highest automated headquarters.
    corpsRow.OnAutomateChanged(nullptr);
    EXPECT_EQ(army.GetAIAgent(), nullptr);
    EXPECT_EQ(m_Panel->m_Rebuilds, 2);
    corpsRow.Refresh();
    EXPECT_FALSE(corpsBox->IsChecked());
    EXPECT_EQ(corpsRow.GetTooltip(corpsBox).m_Texts[0], Rendered("PLAYER_CONTROLLED"));

    CUnit& division = MakeUnit(LEVEL_DIVISION, {FindUpgradableType(*m_Player)});
    // Divisions cannot be automated at all, and the key names the text that tells the player so.
    EXPECT_STREQ(unit_rows::GetAutomateKey(division), "CANT_AUTO_DIVISIONS");
    EXPECT_FALSE(unit_rows::MayAutomate(division));
}

TEST_P(HeadquartersPlanRowsTest, ThePowerBarsScaleTheLargerPowerTo100)
{
    CUnit& army = Headquarters(LEVEL_ARMY);
    // The larger power, 60, fills its bar to 100, and ours becomes 30 * 100 / 60 = 50. The tooltip
    // keeps the power itself, 30.0, not the scaled value.
    army.GetPlan().SetOurPower(CFixedPoint::FromRaw(30000));
    army.GetPlan().SetTheirPower(CFixedPoint::FromRaw(60000));
    CPowerRatioEntry row(*m_Shell, army);
    EXPECT_FLOAT_EQ(row.GetWindow()->FindIcon("our_power_value")->GetValue(), 50.0f);
    EXPECT_FLOAT_EQ(row.GetWindow()->FindIcon("enemy_power_value")->GetValue(), 100.0f);
    EXPECT_EQ(row.GetTooltip(row.GetWindow()->FindIcon("our_power_value")).m_Texts[0],
              Rendered("OUR_POWER") + ": 30.0");
}

TEST_P(HeadquartersPlanRowsTest, StanceRowsShareOneChoiceWindow)
{
    COrvAI& ai = PlayerAI();
    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& corps = Headquarters(LEVEL_CORPS, &army);
    // The army needs an agent of its own before its stance button works. The same agent disables
    // the button of the corps below, since the army now decides for it.
    ASSERT_NE(ai.CreateUnitAgent(army), nullptr);
    CWindow* popup = StanceWindow();
    ASSERT_NE(popup, nullptr);

    // These two rows live on the heap so that the end of the test can destroy them while the
    // window still exists.
    auto land = std::make_unique<CUnitStanceEntry>(*m_Shell, army, popup);
    auto air = std::make_unique<CUnitAirStanceEntry>(*m_Shell, army, popup);
    CUnitNavalStanceEntry naval(*m_Shell, army, popup);
    CUnitStanceEntry underArmy(*m_Shell, corps, popup);
    EXPECT_TRUE(IsStanceEnabled(*land));
    EXPECT_FALSE(IsStanceEnabled(underArmy)) << "an automated headquarters above";
    EXPECT_FALSE(popup->IsVisible());

    land->OnStanceButton();
    EXPECT_TRUE(popup->IsVisible());
    std::vector<std::string> expected;
    for (int stance = 0; stance < LAND_STANCE_COUNT; ++stance)
        expected.push_back(CUnitPlan::GetStanceName(stance));
    EXPECT_EQ(Choices(), expected);

    // The air list replaces the land one; choosing closes the window while
    // the land row keeps its record until it closes its own.
    air->OnStanceButton();
    EXPECT_EQ(Choices(), (std::vector<std::string>{CUnitPlan::GetAirStanceName(0), CUnitPlan::GetAirStanceName(1),
                                                   CUnitPlan::GetAirStanceName(2)}));
    const std::size_t before = Posted().size();
    // Choosing hides the shared window and clears the air row's record, but nothing tells the land
    // row, whose record stays. HasOpenChoices therefore speaks for the row and not for the window.
    Choice(0).OnClick();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FALSE(air->HasOpenChoices());
    EXPECT_TRUE(land->HasOpenChoices());
    naval.OnStanceButton();
    // The naval row has refilled the list, so index 2 is now a naval stance.
    Choice(2).OnClick();
    std::vector<const CSetPlanAttributesCommand*> posted = PostedOf<CSetPlanAttributesCommand>(before);
    ASSERT_EQ(posted.size(), 2u);
    // Neither posted command has run yet, so this is the air stance the naval command must leave
    // alone.
    const int airBefore = army.GetPlan().GetAirStance();
    // The naval command runs first, against the order of posting, to show that each one sets its
    // own stance and keeps the other. The cast is needed because Run changes the command while the
    // queue hands out const pointers.
    ASSERT_TRUE(Run(const_cast<CSetPlanAttributesCommand&>(*posted[1])));
    EXPECT_EQ(army.GetPlan().GetNavalStance(), 2);
    EXPECT_EQ(army.GetPlan().GetAirStance(), airBefore);
    ASSERT_TRUE(Run(const_cast<CSetPlanAttributesCommand&>(*posted[0])));
    EXPECT_EQ(army.GetPlan().GetAirStance(), 0);
    EXPECT_EQ(army.GetPlan().GetNavalStance(), 2);

    // A land choice without the unit's own agent posts nothing.
    const std::size_t later = Posted().size();
    // The handler is called although this row's button is disabled, so the refusal has to come
    // from the choice itself. Index 4 needs a land list of at least five stances.
    underArmy.OnStanceButton();
    Choice(4).OnClick();
    EXPECT_EQ(Posted().size(), later);

    // Rows destroyed while a list is open leave the window hidden.
    land->OnStanceButton();
    EXPECT_TRUE(popup->IsVisible());
    // The naval and corps rows are still alive here, so it is the destruction of these two that
    // hides the window.
    air.reset();
    land.reset();
    EXPECT_FALSE(popup->IsVisible());
}

TEST_P(HeadquartersPlanRowsTest, TheCancelButtonPostsWhatTheOrderAllows)
{
    CUnit& division = MakeUnit(LEVEL_DIVISION, {FindUpgradableType(*m_Player)});
    CCurrentOrdersEntry row(*m_Shell, division);
    const std::size_t before = Posted().size();
    row.OnCancelOrder();
    EXPECT_EQ(Posted().size(), before) << "no order and no path";

    // The path only has to exist for the button to have something to cancel, so the division's own
    // province serves.
    const int next = division.GetLocation()->GetProvinceID();
    division.SetPath({next}, false);
    // A retreating unit has a path too, but the player may not stop it. The same path is cancelled
    // below once the flag is off.
    division.SetRetreating(true);
    row.OnCancelOrder();
    EXPECT_EQ(Posted().size(), before) << "retreating";
    division.SetRetreating(false);
    row.OnCancelOrder();
    EXPECT_EQ(PostedOf<CCancelMovementCommand>(before).size(), 1u);

    // From here an order exists beside the old path, and cancelling is posted as a new order of
    // kind TOKEN_none, not as a movement command.
    division.SetOrder(COrder::Create(TOKEN_strategic_redeployment, &division, division.GetLocation()));
    const std::size_t withOrder = Posted().size();
    row.OnCancelOrder();
    std::vector<const CSetOrderCommand*> orders = PostedOf<CSetOrderCommand>(withOrder);
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]->GetWhich(), TOKEN_none);
    EXPECT_EQ(orders[0]->GetProvince(), 1);
    EXPECT_EQ(row.GetTooltip(row.GetWindow()->FindButton("cancel_order_button")).m_Texts[0],
              Rendered("CANCEL_CURRENT_ORDER"));

    const CSubUnitDefinition* plane = nullptr;
    // The loop runs on to the end, but the null check keeps the first valid air type.
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid() && type->IsAir() && plane == nullptr)
            plane = type;
    ASSERT_NE(plane, nullptr);
    CUnit& wing = MakeUnit(LEVEL_AIR, {plane});
    CCurrentOrdersEntry air(*m_Shell, wing);
    // The same path that a division could cancel is ignored for a wing.
    wing.SetPath({next}, false);
    const std::size_t idle = Posted().size();
    air.OnCancelOrder();
    EXPECT_EQ(Posted().size(), idle) << "an air unit's movement is not the button's";
    // The order does exist, but its kind cannot be cancelled, so nothing is posted and the tooltip
    // gives the reason.
    wing.SetOrder(COrder::Create(TOKEN_rebase_air, &wing, wing.GetLocation()));
    air.OnCancelOrder();
    EXPECT_EQ(Posted().size(), idle);
    EXPECT_EQ(air.GetTooltip(air.GetWindow()->FindButton("cancel_order_button")).m_Texts[0],
              Rendered("non_cancellable_order_desc"));
}

TEST_P(HeadquartersPlanRowsTest, TheNeedsRowListsTheCountsAboveZeroInTypeOrder)
{
    const int types = CSubUnitDataBase::GetInstance().GetTypeCount();
    // The counts below go up to index 3, so at least four types are needed. This also makes the
    // two-entry list surely too short.
    ASSERT_GE(types, 4);
    CUnit& army = Headquarters(LEVEL_ARMY);
    CDesiredAssetsEntry row(*m_Shell, army);
    // The plan's list must hold one count per type. With two entries its positions cannot be
    // trusted, so the row reads as needing nothing, although both counts are above zero.
    army.GetPlan().SetForces({2, 1});
    row.Refresh();
    const std::string nothing = Rendered("WE_NEED") + " " + Rendered("TRADE_NOTHING");
    EXPECT_EQ(TextOf(row.GetWindow(), "desired"), nothing) << "a list of the wrong length";
    const CGuiObject* desired = row.GetWindow()->FindTextBox("desired");
    EXPECT_EQ(row.GetTooltip(desired).m_Texts[0], Rendered("AGENT_NEED_DESC") + ":\n");

    // The position is the type's index in the database, so 2 and 1 belong to types 0 and 3; types
    // 1 and 2 stay at zero and are left out.
    std::vector<int> counts(static_cast<std::size_t>(types), 0);
    counts[0] = 2;
    counts[3] = 1;
    army.GetPlan().SetForces(counts);
    row.Refresh();
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    // The literal is split before the b because b is a hexadecimal digit: written together, \xA7b
    // would be read as one longer escape. W is no such digit and needs no split.
    EXPECT_EQ(TextOf(row.GetWindow(), "desired"), Rendered("WE_NEED") + ": 2 \xA7W\xA3" + database.GetByIndex(0).GetKey() +
                                                      "\xA7" "b, 1 \xA7W\xA3" + database.GetByIndex(3).GetKey() +
                                                      "\xA7" "b");
    EXPECT_EQ(row.GetTooltip(desired).m_Texts[0], Rendered("AGENT_NEED_DESC") + ":\n2 " + database.GetByIndex(0).GetName() +
                                                      "\n1 " + database.GetByIndex(3).GetName() + "\n");
}

// A battle row shows its battle while the headquarters fights in it; Ctrl
// and a click select the battle and the land units below that were not
// selected, and the selection of before leaves at the next input step.
TEST_P(HeadquartersPlanRowsTest, ABattleRowSelectsItsBattleWhileItIsTheUnits)
{
    CCountry* enemy = nullptr;
    // Takes the first other country with a valid tag and an acting capital; the null check keeps
    // later ones from replacing it.
    for (CCountry* country : State().GetCountries())
        if (enemy == nullptr && country != nullptr && country != m_Player && country->GetTag().IsValid() &&
            country->GetActingCapitalLocation() != nullptr)
            enemy = country;
    ASSERT_NE(enemy, nullptr);
    auto* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, m_Player->GetTag());
    war->AddDefender(false, false, enemy->GetTag());
    // Both countries refresh their status only after the war has its two sides; the battle is
    // checked further down to see them as enemies.
    m_Player->UpdateWarStatus(false, false);
    enemy->UpdateWarStatus(false, false);

    CUnit& army = Headquarters(LEVEL_ARMY);
    CUnit& division = MakeUnit(LEVEL_DIVISION, {FindUpgradableType(*m_Player)});
    division.AttachTo(army);
    CUnit& selectedBefore = MakeUnit(LEVEL_DIVISION, {FindUpgradableType(*m_Player)});
    selectedBefore.AttachTo(army);
    // The enemy's division stands where the army does, so both can join one battle there.
    CUnit& foe = MakeUnit(LEVEL_DIVISION, {FindUpgradableType(*m_Player)}, army.GetLocation(), enemy);
    std::unique_ptr<CCombat> battle = CreateCombat(CCombat::KIND_LAND);
    battle->SetLocation(army.GetLocation());
    // True joins the attackers and false the defenders, which the two flags show below. The
    // divisions under the army do not join; they matter only for the selection.
    battle->JoinSide(army, true);
    battle->JoinSide(foe, false);
    ASSERT_TRUE(battle->AreSidesAtWar());

    CCombatEntry row(*m_Shell, army, *battle);
    EXPECT_EQ(TextOf(row.GetWindow(), "desc"), battle->GetName());
    CFixedPoint share;
    battle->GetAttackerShare(share);
    EXPECT_FLOAT_EQ(row.GetWindow()->FindIcon("progress")->GetValue(),
                    static_cast<float>(unit_rows::GetProgressPercentage(share.GetRaw())));
    EXPECT_EQ(row.GetWindow()->FindIcon("attacker_flag")->GetCountryIndex(), m_Player->GetTag().GetIndex());
    EXPECT_EQ(row.GetWindow()->FindIcon("defender_flag")->GetCountryIndex(), enemy->GetTag().GetIndex());
    EXPECT_NE(row.GetTooltip(nullptr).m_Texts[0].find(Rendered("COMB_TT_VS")), std::string::npos);

    // The army and one division are selected before the click, the other division is not.
    // Afterwards only the latter may remain selected, together with the battle.
    m_Shell->AddToSelection(army);
    m_Shell->AddToSelection(selectedBefore);
    m_Shell->m_Control = true;
    row.Select();
    // The old selection is dropped in this step and not in Select, so the checks have to come
    // after it.
    m_Shell->UpdateInput();
    EXPECT_TRUE(battle->IsSelected());
    EXPECT_TRUE(division.IsSelected());
    EXPECT_FALSE(army.IsSelected());
    EXPECT_FALSE(selectedBefore.IsSelected()) << "it was selected before the click";
    ASSERT_FALSE(m_Shell->m_Centred.empty());
    EXPECT_EQ(m_Shell->m_Centred.back(), army.GetLocation()->GetProvinceID());
    // Empties the selection so that a battle found selected later could only come from the second
    // Select.
    m_Shell->RemoveAllFromSelection();

    // Once the unit no longer fights in it, the row answers nothing.
    CUnitBattles::GetInstance().RemoveCombat(army, *battle);
    row.Select();
    m_Shell->UpdateInput();
    EXPECT_FALSE(battle->IsSelected());
    EXPECT_TRUE(row.GetTooltip(nullptr).m_Texts[0].empty());
    // The registry of battles is a singleton that outlives the test, so it is cleared before the
    // local battle is destroyed; otherwise the enemy's entry could reach the next test.
    battle->Detach();
    CUnitBattles::GetInstance().Clear();
}

// Needed for the TEST_P cases to run at all; each runs once, on the tiny world.
INSTANTIATE_TEST_SUITE_P(Worlds, HeadquartersPlanRowsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
