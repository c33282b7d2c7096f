// The land order dialog on the tiny world: which order it offers first,
// the common arrival of several armies, the day or night line and the
// commands "accept" posts; and the shell's one dialog at a time.

#include "screens/orders/land_orders_view.h"

#include "gamestate/current_game_state.h"
#include "screens/date_widget.h"
#include "screens/orders/naval_orders_view.h"

#include "order_dialog_fixture.h"

#include <gtest/gtest.h>

namespace
{
// Adds to the shared fixture two ways of opening the land dialog through the shell. The references
// they return are to the dialog the shell holds, so they are good only until the shell closes or
// replaces it.
class LandOrdersViewTest : public OrderDialogTest
{
protected:
    CLandOrdersView& Open(CUnit& unit, CProvince& target)
    {
        m_Shell->OpenOrdersView(COrdersView::KIND_LAND, unit, target);
        auto* view = dynamic_cast<CLandOrdersView*>(m_Shell->GetOrdersView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Ticks the box without a click and then calls Update, so that the dialog has taken in the
    // tick before a test reads the common arrival or the widget's date.
    CLandOrdersView& OpenSynchronised(CUnit& unit, CProvince& target)
    {
        CLandOrdersView& view = Open(unit, target);
        CCheckBox* sync = Window(view).FindCheckBox("sync_checkbox");
        EXPECT_NE(sync, nullptr);
        if (sync != nullptr)
            sync->SetCheckedSilently();
        view.Update();
        return view;
    }
};

// Each target gets a new army in the same front province. The rows stand in the order move,
// support attack, redeployment, yet support attack is chosen for the enemy neighbour, so the order
// of the rows is not the order of preference.
TEST_P(LandOrdersViewTest, ThePreSelectedOrderIsTheFirstValidOfSupportMoveAndRedeployment)
{
    CProvince* far = FarEnemyProvince();
    ASSERT_NE(far, nullptr);
    struct SCase
    {
        const char* m_Name;
        CProvince* m_Target;
        const char* m_Selected;
    };
    const SCase cases[] = {
        {"an enemy neighbour", m_Enemy, "support_attack"},
        {"an own neighbour", m_Behind, "move_order"},
        {"a far enemy province", far, ""},
    };
    for (const SCase& test : cases)
    {
        CUnit& army = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
        Select({&army});
        CLandOrdersView& view = Open(army, *test.m_Target);
        view.Update();
        EXPECT_EQ(view.GetSelectedName(), test.m_Selected) << test.m_Name;
        EXPECT_EQ(IsEnabled(view, "accept"), std::string(test.m_Selected) != "") << test.m_Name;
        EXPECT_EQ(view.GetRowNames(), (std::vector<std::string>{"move_order", "support_attack", "strategic_redeployment"}));
        // Without this the next round would get the old dialog back with its old target, because
        // the shell keeps an open dialog of the same kind. The selection is emptied so that the
        // next army stands in it alone.
        m_Shell->CloseOrdersView();
        m_Shell->RemoveAllFromSelection();
    }
}

// The armies differ in what sets their arrival: one brigade, two brigades with a pending delay,
// and a unit without sub-units, which has no estimate and so must not count.
TEST_P(LandOrdersViewTest, TheCommonArrivalIsTheLatestCountingTheDelayAndLeavingOutUnitsThatCannotMove)
{
    CUnit& near = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
    CUnit& slow = MakeUnit(LEVEL_DIVISION, {"infantry_brigade", "artillery_brigade"}, *m_Front);
    CUnit& still = MakeUnit(LEVEL_DIVISION, {}, *m_Front);
    Select({&near, &slow, &still});
    ASSERT_FALSE(EstimateLandArrival(still, *m_Behind).has_value());
    const COrvDate nearArrival = *EstimateLandArrival(near, *m_Behind);
    ASSERT_LT(CCurrentGameState::Get().GetDate(), nearArrival);

    // The raw value counts thousandths, so 200500 is 200.5 hours. The half hour is dropped: the
    // delayed estimate equals the undelayed one moved on by 200 hours.
    slow.SetAttackDelayValue(CFixedPoint::FromRaw(200500));
    COrvDate delayed = *EstimateLandArrival(slow, *m_Behind);
    slow.SetAttackDelayValue(CFixedPoint());
    COrvDate undelayed = *EstimateLandArrival(slow, *m_Behind);
    undelayed.AddHours(200);
    EXPECT_EQ(delayed, undelayed) << "the pending delay counts in whole hours";

    // The delay was cleared for the comparison above and has to be back before the dialog opens,
    // or the common arrival would not include it.
    slow.SetAttackDelayValue(CFixedPoint::FromRaw(200500));
    CLandOrdersView& view = OpenSynchronised(near, *m_Behind);
    ASSERT_TRUE(view.IsMoveOrderSelected());
    ASSERT_TRUE(view.GetSynchronisedArrival().has_value());
    EXPECT_EQ(*view.GetSynchronisedArrival(), delayed);
    EXPECT_EQ(view.GetDateWidget().m_Date, delayed) << "the start date is raised to the common arrival";

    // The button puts the date a day before the common arrival; the next Update raises it again.
    view.GetDateWidget().OnDayDown();
    view.Update();
    EXPECT_EQ(view.GetDateWidget().m_Date, delayed) << "an earlier start is undone while synchronised";
}

TEST_P(LandOrdersViewTest, AcceptSendsTheArrivalWhenSynchronisedAndSkipsRetreatingArmies)
{
    CUnit& first = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
    CUnit& second = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
    CUnit& retreating = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
    Select({&first, &second, &retreating});
    CLandOrdersView& view = OpenSynchronised(first, *m_Behind);
    ASSERT_TRUE(view.IsMoveOrderSelected());
    // The army starts to retreat after the last Update, so it is OnAccept that has to notice and
    // leave it out of the commands.
    retreating.SetRetreating(true);
    const COrvDate arrival = *view.GetSynchronisedArrival();
    view.OnAccept();
    const auto sent = PostedOf<CSetOrderCommand>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->GetUnit().GetId(), first.GetId());
    EXPECT_EQ(sent[1]->GetUnit().GetId(), second.GetId());
    for (const CSetOrderCommand* command : sent)
    {
        EXPECT_EQ(command->GetWhich(), TOKEN_move_order);
        EXPECT_EQ(command->GetProvince(), m_Behind->GetProvinceID());
        // A synchronised order carries the arrival in its death date and leaves the start date at
        // the default. An order without synchronisation, tested below, does it the other way
        // round.
        EXPECT_EQ(command->GetStartDate(), DEFAULT_DATE);
        EXPECT_EQ(command->GetDeathDate(), arrival);
        EXPECT_TRUE(command->GetTarget().IsNull());
    }
    // Accepting does not destroy the dialog at once: Update can still be called, and its false
    // result says that the dialog is finished.
    EXPECT_FALSE(view.Update()) << "accept closes the dialog";
}

TEST_P(LandOrdersViewTest, WithoutSynchronisationTheWidgetDateStartsTheOrder)
{
    CUnit& army = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
    Select({&army});
    CLandOrdersView& view = Open(army, *m_Enemy);
    view.Update();
    ASSERT_EQ(view.GetSelectedName(), "support_attack");
    view.GetDateWidget().OnDayUp();
    const COrvDate start = view.GetDateWidget().m_Date;
    view.Update();
    Click(view, "accept");
    const auto posted = PostedOf<CSetOrderCommand>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->GetWhich(), TOKEN_support_attack);
    EXPECT_EQ(posted[0]->GetStartDate(), start);
    EXPECT_EQ(posted[0]->GetDeathDate(), DEFAULT_DATE);
    EXPECT_EQ(posted[0]->GetStance(), 1);
    EXPECT_EQ(posted[0]->GetTime(), 2);
}

TEST_P(LandOrdersViewTest, ASelectionThatCannotMoveHasNoSynchronisation)
{
    CUnit& still = MakeUnit(LEVEL_DIVISION, {}, *m_Front);
    Select({&still});
    // The helper ticks the box although the unit has no arrival to offer. By the second Update the
    // dialog must have switched the box off and taken the tick back.
    CLandOrdersView& view = OpenSynchronised(still, *m_Behind);
    SelectRowNamed(view, "move_order");
    view.Update();
    const CCheckBox* sync = Window(view).FindCheckBox("sync_checkbox");
    ASSERT_NE(sync, nullptr);
    EXPECT_FALSE(sync->IsActive());
    EXPECT_FALSE(sync->IsChecked());
    EXPECT_FALSE(view.IsSynchronised());
}

TEST_P(LandOrdersViewTest, TheDayTimeLineFollowsTheStartDate)
{
    CUnit& army = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
    Select({&army});
    CLandOrdersView& view = Open(army, *m_Behind);
    const CIcon* icon = Window(view).FindIcon("daytime_icon");
    ASSERT_NE(icon, nullptr);
    // The hour of the game's clock is the hour at the map's left edge; the
    // province's own midnight and noon lie further east.
    const int offset = m_Behind->GetTemplate()->GetUnitX() * 24 / CMap::GetInstance()->GetWidth();
    // Walks on hour by hour to the first midnight in the month numbered 2. As the date then stands
    // at hour 0, the hours added below are the clock hour itself.
    COrvDate equinox = COrvDate::FromHours(CCurrentGameState::Get().GetDate().GetHours());
    while (equinox.GetMonthOfYear() != 2 || equinox.GetHour() != 0)
        equinox.AddHours(1);
    struct SCase
    {
        int m_LocalHour;
        int m_Frame;
        const char* m_Key;
    };
    for (const SCase& test : {SCase{12, 2, "ORDER_NIGHT"}, SCase{0, 1, "ORDER_DAY"}})
    {
        COrvDate date = equinox;
        // Turns the province's local hour into the clock hour. With an offset of 13, local hour 12
        // gives -1, then 23, and 23 plus 13 is 12 again a day later. The 24 is added because the
        // remainder of a negative number is negative in C++.
        date.AddHours(((test.m_LocalHour - offset) % 24 + 24) % 24);
        view.GetDateWidget().m_Date = date;
        view.Update();
        EXPECT_EQ(icon->GetObjectParameter(), test.m_Frame) << test.m_LocalHour;
        EXPECT_EQ(TextOf(view, "daytime_icondesc"), Rendered(test.m_Key)) << test.m_LocalHour;
        const STooltip tooltip = view.GetTooltip(icon);
        EXPECT_NE(tooltip.m_Texts[0].find(Rendered(test.m_Key)), std::string::npos) << tooltip.m_Texts[0];
    }
}

TEST_P(LandOrdersViewTest, TheShellKeepsOneDialogAndReplacesOnlyAnotherKind)
{
    CUnit& army = MakeUnit(LEVEL_DIVISION, {"infantry_brigade"}, *m_Front);
    Select({&army});
    m_Shell->OpenOrdersView(COrdersView::KIND_LAND, army, *m_Enemy);
    const COrdersView* first = m_Shell->GetOrdersView();
    // A second request of the same kind changes nothing, not even the target. The naval request
    // below replaces the dialog, so the pointer kept in "first" must not be used after it.
    m_Shell->OpenOrdersView(COrdersView::KIND_LAND, army, *m_Behind);
    EXPECT_EQ(m_Shell->GetOrdersView(), first);
    EXPECT_EQ(&first->GetTargetProvince(), m_Enemy);
    m_Shell->OpenOrdersView(COrdersView::KIND_NAVAL, army, *m_Behind);
    ASSERT_NE(m_Shell->GetOrdersView(), nullptr);
    EXPECT_EQ(m_Shell->GetOrdersView()->GetKind(), COrdersView::KIND_NAVAL);

    Click(*m_Shell->GetOrdersView(), "cancel");
    // The click on cancel only ends the dialog; it is this call that makes the shell let go of it.
    m_Shell->UpdateOrdersView();
    EXPECT_EQ(m_Shell->GetOrdersView(), nullptr) << "cancel closes it on the next frame";
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Worlds, LandOrdersViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
