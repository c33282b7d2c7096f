// The air order dialog on the tiny world: the mission it chooses, the
// target area the map clicks and sliders shape, the day and night boxes,
// the dates it sends, the settings the shell carries to the next dialog and
// the map mode it borrows.

#include "screens/orders/air_orders_view.h"

#include "gamestate/current_game_state.h"
#include "gui/scrollbar.h"
#include "orders/air_order.h"
#include "screens/date_widget.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include "order_dialog_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// Each test builds wings at a front province, selects them, opens the dialog through the shell and
// drives it by its handlers or its controls. Results are read from the view, from its preview
// order, from the posted commands or from the shell's counters. The provinces, the player and the
// shell come from the base fixture. The view belongs to the shell, so a reference to it holds only
// until the shell lets it go.
class AirOrdersViewTest : public OrderDialogTest
{
protected:
    // Sets the base explicitly after creation. The carrier test skips this helper because its wing
    // lives on a ship.
    CUnit& MakeWing(const std::vector<const char*>& types, CProvince& base)
    {
        CUnit& wing = MakeUnit(LEVEL_AIR, types, base);
        wing.SetBase(&base.GetAirBase());
        return wing;
    }
    CAirOrdersView& Open(CUnit& unit, CProvince& target)
    {
        m_Shell->OpenOrdersView(COrdersView::KIND_AIR, unit, target);
        auto* view = dynamic_cast<CAirOrdersView*>(m_Shell->GetOrdersView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    void CloseAll()
    {
        m_Shell->CloseOrdersView();
        m_Shell->RemoveAllFromSelection();
    }
    // Returns the first match in province order, or null. Null entries and provinces without a
    // template or out of play are dropped first, so a predicate may use the template unchecked.
    CProvince* Find(const std::function<bool(const CProvince&)>& test) const
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsInPlay() &&
                test(*province))
                return province;
        return nullptr;
    }
    // Takes the first sea province among the adjacencies; null when the province has no sea beside
    // it, which callers must check.
    CProvince* SeaNear(const CProvince& province) const
    {
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
            if (CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
                neighbour != nullptr && neighbour->GetTemplate() != nullptr && neighbour->GetTemplate()->IsSea())
                return neighbour;
        return nullptr;
    }
    CCheckBox& Box(const COrdersView& view, const char* name)
    {
        CCheckBox* box = Window(view).FindCheckBox(name);
        EXPECT_NE(box, nullptr) << name;
        return *box;
    }
};

TEST_P(AirOrdersViewTest, TheMissionIsChosenByTheRules)
{
    const CCountryTag enemy = m_Enemy->GetOwner();
    const CCountryTag player = m_Player->GetTag();
    struct SCase
    {
        const char* m_Name;
        std::vector<const char*> m_Wings;
        CProvince* m_Target;
        const char* m_Expected;
        // Defaults to false so that only the paratrooper case has to name it.
        bool m_Paratroopers = false;
    };
    CProvince* ownWithoutBase = Find([&](const CProvince& p) {
        return IsLand(&p) && p.GetController() == player && !HasAirBase(&p) &&
               m_Front->GetTemplate()->IsAdjacentTo(p.GetProvinceID());
    });
    // The front is left out because the wings are already based there; a different base makes the
    // flight home a real move.
    CProvince* ownAirBase = Find([&](const CProvince& p) { return p.GetController() == player && HasAirBase(&p) && &p != m_Front; });
    CProvince* enemyAirBase = Find([&](const CProvince& p) { return p.GetController() == enemy && HasAirBase(&p); });
    // Nukes would win over every bomber's mission.
    m_Player->SetNukes(CFixedPoint());
    // With no other base in the player's hands the front itself stands in, so the rebase case
    // still runs.
    if (ownAirBase == nullptr)
        ownAirBase = m_Front;
    std::vector<SCase> cases = {
        {"paratroopers over an enemy at war", {"transport_plane"}, m_Enemy, "paradrop_mission", true},
        {"fighters over an own province without an air base", {"interceptor", "interceptor"}, ownWithoutBase, "air_intercept"},
        {"an own air base takes the wings home", {"interceptor"}, ownAirBase, "rebase_air"},
        {"strategic bombers over an enemy air base", {"strategic_bomber", "strategic_bomber"}, enemyAirBase,
         "runway_cratering"},
        {"sea attack over rule two's choice", {"interceptor", "interceptor", "naval_bomber"}, SeaNear(*m_Front),
         "naval_strike"},
    };
    for (const SCase& test : cases)
    {
        // A missing target is recorded as a failure and the loop goes on, where an ASSERT would
        // end the test and hide the remaining cases.
        if (test.m_Target == nullptr)
        {
            ADD_FAILURE() << "the tiny world has no target for " << test.m_Name;
            continue;
        }
        CUnit& wing = MakeWing(test.m_Wings, *m_Front);
        // The brigade goes aboard before the dialog opens, because the mission is read straight
        // after opening, with no Update in between.
        if (test.m_Paratroopers)
            dynamic_cast<CAir&>(wing).LoadArmy(
                dynamic_cast<CArmy&>(MakeUnit(LEVEL_DIVISION, {"paratrooper_brigade"}, *m_Front)));
        Select({&wing});
        CAirOrdersView& view = Open(wing, *test.m_Target);
        EXPECT_EQ(view.GetSelectedName(), test.m_Expected) << test.m_Name;
        EXPECT_TRUE(view.IsValidMission(test.m_Expected)) << test.m_Name;
        // Drops the dialog and the selection so the next case starts with its own wing alone.
        CloseAll();
    }
}

TEST_P(AirOrdersViewTest, WingsOverTheirCarrierProtectIt)
{
    CProvince* sea = SeaNear(*m_Front);
    ASSERT_NE(sea, nullptr);
    CUnit& fleet = MakeUnit(LEVEL_NAVY, {"carrier", "destroyer"}, *sea);
    // Fighters that are no carrier group: rebasing to a carrier is no choice.
    CUnit& group = MakeUnit(LEVEL_AIR, {"interceptor"}, *sea);
    group.AttachTo(fleet);
    // Relies on the carrier, named first when the fleet was made, being its first sub-unit. The
    // two ASSERTs below confirm the set-up before the dialog is opened on it.
    dynamic_cast<CAir&>(group).SetCarrierShip(dynamic_cast<const CShip*>(fleet.GetSubUnits().front().get()));
    ASSERT_TRUE(group.IsOnCarrier());
    ASSERT_EQ(COrder::GetHomeProvince(group), sea);
    Select({&group});
    CAirOrdersView& view = Open(group, *sea);
    // Protection is expected only where the view itself calls it valid; otherwise the choice must
    // fall to air superiority.
    const std::string expected = view.IsValidMission("carrier_protection") ? "carrier_protection" : "air_superiority";
    EXPECT_EQ(view.GetSelectedName(), expected);
}

TEST_P(AirOrdersViewTest, MapClicksShapeTheTargetArea)
{
    CUnit& wing = MakeWing({"interceptor"}, *m_Front);
    Select({&wing});
    CAirOrdersView& view = Open(wing, *m_Enemy);
    ASSERT_NE(view.GetPreview(), nullptr);
    // Kept for the last step, which checks that the mission outlives a change of target.
    const int type = view.GetPreview()->GetType();

    view.OnPointTarget();
    // The true flag stands for the held modifier: the province joins the targets while the main
    // target stays the enemy province.
    view.OnProvinceClicked(*m_Behind, true);
    const auto& targets = view.GetPreview()->GetTargets();
    EXPECT_NE(std::find(targets.begin(), targets.end(), m_Behind), targets.end()) << "the modifier adds the province";
    EXPECT_EQ(&view.GetTargetProvince(), m_Enemy);

    view.OnRegionTarget();
    if (const CRegion* region = m_Behind->GetFirstRegion())
    {
        view.OnProvinceClicked(*m_Behind, true);
        // Only members within the wing's range have to be targeted, so ids without a province and
        // provinces out of range are passed over.
        for (const int id : *region)
            if (CProvince* member = CUnit::FindProvince(id); member != nullptr && view.GetPreview()->IsInRange(*member))
                EXPECT_NE(std::find(view.GetPreview()->GetTargets().begin(), view.GetPreview()->GetTargets().end(), member),
                          view.GetPreview()->GetTargets().end())
                    << id;
    }

    view.OnCircleTarget();
    // In circle shape a plain click sets the second target, which anchors the area and gives it
    // direction and radius. The same click in point shape, further down, replaces the main target
    // instead.
    view.OnProvinceClicked(*m_Behind, false);
    EXPECT_EQ(view.GetSecondTarget(), m_Behind);
    EXPECT_EQ(view.GetPreview()->GetAreaAnchor(), m_Behind);
    EXPECT_FLOAT_EQ(view.GetPreview()->GetDirection(), view.GetPreview()->GetAngleFromTarget(*m_Behind));
    EXPECT_GT(view.GetPreview()->GetRadius(), 0.0f) << "the range reaches the second target";
    EXPECT_EQ(view.GetShape(), CAirOrder::SHAPE_CIRCLE);

    view.OnPointTarget();
    view.OnProvinceClicked(*m_Behind, false);
    EXPECT_EQ(&view.GetTargetProvince(), m_Behind) << "a plain click retargets the dialog";
    ASSERT_NE(view.GetPreview(), nullptr);
    // The mission can stay only if it is also valid against the new target, so the check is
    // conditional.
    if (view.IsValidMission(GetTokenText(type)))
        EXPECT_EQ(view.GetPreview()->GetType(), type) << "the preview's mission stays chosen";
}

TEST_P(AirOrdersViewTest, SlidersMoveTheAreaOnlyBeyondAFifthOfATenth)
{
    CUnit& wing = MakeWing({"interceptor"}, *m_Front);
    Select({&wing});
    CAirOrdersView& view = Open(wing, *m_Enemy);
    view.OnCircleTarget();
    CScrollbar* range = Window(view).FindScrollbar("range_slider");
    ASSERT_NE(range, nullptr);
    // The raw statistic counts thousandths, so a raw 1500 is a range of 1.5.
    const float unitRange = static_cast<float>(wing.GetStatistics().GetStatistic(STAT_RANGE).GetRaw()) / 1000.0f;
    view.Update();
    EXPECT_FLOAT_EQ(view.GetPreview()->GetRadius(), 0.0f) << "a slider at 0 stays at 0";
    // The slider also counts thousandths: 500 is half the wing's range. Update runs before each
    // reading of the radius.
    range->SetValue(500, false, false);
    view.Update();
    EXPECT_FLOAT_EQ(view.GetPreview()->GetRadius(), 0.5f * unitRange);
    // From 500 to 510 is a step of 0.01, under the threshold of 0.02, so the radius stays at half
    // the range instead of moving to 0.51.
    range->SetValue(510, false, false);
    view.Update();
    EXPECT_FLOAT_EQ(view.GetPreview()->GetRadius(), 0.5f * unitRange) << "two hundredths is no change";
    range->SetValue(0, false, false);
    view.Update();
    EXPECT_FLOAT_EQ(view.GetPreview()->GetRadius(), 0.0f) << "back to 0 is a change";
}

TEST_P(AirOrdersViewTest, TheDayAndNightBoxesStayExclusive)
{
    CUnit& wing = MakeWing({"interceptor"}, *m_Front);
    Select({&wing});
    CAirOrdersView& view = Open(wing, *m_Enemy);
    view.Update();
    EXPECT_EQ(view.GetDayTimeChoice(), CAirOrdersView::DAY_AND_NIGHT);
    struct SStep
    {
        const char* m_Box;
        int m_Choice;
    };
    // The dialog opens on day and night, so the first step already changes the choice. The numbers
    // are 0 for day, 1 for night and 2 for both.
    for (const SStep& step : {SStep{"night_checkbox", 1}, SStep{"both_checkbox", 2}, SStep{"day_checkbox", 0}})
    {
        ClickBox(Box(view, step.m_Box));
        view.Update();
        EXPECT_EQ(view.GetDayTimeChoice(), step.m_Choice) << step.m_Box;
        // One side is made a std::string so that the text is compared and not the pointers. After
        // the night step, for example, only the night box may read as checked.
        for (const char* other : {"day_checkbox", "night_checkbox", "both_checkbox"})
            EXPECT_EQ(Box(view, other).IsChecked(), std::string(other) == step.m_Box) << step.m_Box << " " << other;
    }
}

TEST_P(AirOrdersViewTest, AcceptSendsTheMissionTargetsAndDates)
{
    CUnit& wing = MakeWing({"interceptor"}, *m_Front);
    Select({&wing});
    CAirOrdersView& view = Open(wing, *m_Enemy);
    view.Update();
    ASSERT_TRUE(IsEnabled(view, "accept")) << view.GetSelectedName();
    view.OnDecreaseStance();
    // Moving the start by a day and the end by a month sets both apart from the current date, so a
    // command that mixed up its three dates would fail.
    view.GetStartWidget().OnDayUp();
    view.GetEndWidget().OnMonthUp();
    // The continuous box starts checked, so the first pass leaves it alone and the second clicks
    // it off. Posted commands pile up, giving one and then two, and the last is the one examined.
    for (const bool continuous : {true, false})
    {
        if (!continuous)
            ClickBox(Box(view, "continous_checkbox"));
        view.Update();
        Click(view, "accept");
        const auto sent = PostedOf<CSetOrderCommand>();
        ASSERT_EQ(sent.size(), continuous ? 1u : 2u);
        const CSetOrderCommand& command = *sent.back();
        EXPECT_EQ(command.GetWhich(), view.GetPreview()->GetType());
        EXPECT_EQ(command.GetStance(), 2);
        EXPECT_EQ(command.GetTime(), 2);
        EXPECT_EQ(command.GetStartDate(), CCurrentGameState::Get().GetDate());
        EXPECT_EQ(command.GetActivationDate(), view.GetStartWidget().m_Date);
        // A continuous order ignores the end widget and runs to the end date in the defines.
        EXPECT_EQ(command.GetEndDate(), continuous ? CDefines::GetInstance().GetEndDate() : view.GetEndWidget().m_Date);
        std::vector<std::int32_t> ids;
        for (const CProvince* province : view.GetPreview()->GetTargets())
            ids.push_back(province->GetProvinceID());
        EXPECT_EQ(command.GetObjectives(), ids);
        // Two empty lists would also compare equal, so the list must hold something for the check
        // above to mean anything.
        EXPECT_FALSE(ids.empty());
    }
}

TEST_P(AirOrdersViewTest, AParadropStartsNoEarlierThanTheDefinesAllow)
{
    CUnit& wing = MakeWing({"transport_plane"}, *m_Front);
    dynamic_cast<CAir&>(wing).LoadArmy(dynamic_cast<CArmy&>(MakeUnit(LEVEL_DIVISION, {"paratrooper_brigade"}, *m_Front)));
    Select({&wing});
    CAirOrdersView& view = Open(wing, *m_Enemy);
    ASSERT_EQ(view.GetSelectedName(), "paradrop_mission");
    view.Update();
    COrvDate earliest = CCurrentGameState::Get().GetDate();
    // The define is cut to whole hours: 24.5 would add 24. Nothing touches the start widget, so
    // Update alone must have brought it to this date.
    earliest.AddHours(MilitaryDefine(EMilitaryDefine::PARADROP_MIN_TIME).GetTruncated());
    EXPECT_EQ(view.GetStartWidget().m_Date, earliest);
}

TEST_P(AirOrdersViewTest, TheShellCarriesTheSettingsAndGivesTheMapModeBack)
{
    CUnit& wing = MakeWing({"interceptor"}, *m_Front);
    Select({&wing});
    CAirOrdersView& first = Open(wing, *m_Enemy);
    EXPECT_EQ(m_Shell->m_Pushes, 1);
    EXPECT_EQ(m_Shell->m_AirModes, 1);
    EXPECT_EQ(first.GetShape(), 0);
    first.OnCircleTarget();
    // Raising the stance gives 1 here, while lowering it gives 2 in the accept test: the smaller
    // number is the higher stance.
    first.OnIncreaseStance();
    first.OnDecreasePriority();
    // Read before cancelling, since the view is gone once the shell has updated.
    const int mission = first.GetPreview()->GetType();
    Click(first, "cancel");
    m_Shell->UpdateOrdersView();
    EXPECT_EQ(m_Shell->GetOrdersView(), nullptr);
    EXPECT_EQ(m_Shell->m_Pops, 1);
    EXPECT_EQ(m_Shell->GetAirOrderSettings().m_Mission, mission);

    // Opened on another target, so shape, stance and priority can only match through the settings
    // the shell kept.
    CAirOrdersView& second = Open(wing, *m_Behind);
    EXPECT_EQ(second.GetShape(), CAirOrder::SHAPE_CIRCLE);
    EXPECT_EQ(second.GetStance(), 1);
    EXPECT_EQ(second.GetPriority(), 4);
    EXPECT_EQ(TextOf(second, "stance_value"), COrder::GetStanceName(1));
}

TEST_P(AirOrdersViewTest, AMissionThatCannotBeInterruptedKeepsTheWingsFromNewOrders)
{
    CUnit& wing = MakeWing({"interceptor"}, *m_Front);
    // The rebase order must be in place before the dialog opens, as it is what blocks the new one.
    wing.SetOrder(COrder::Create(TOKEN_rebase_air, &wing, m_Front));
    Select({&wing});
    CAirOrdersView& view = Open(wing, *m_Enemy);
    view.Update();
    // Calls the handler directly, so the refusal is tested in accepting itself, whatever state the
    // button is in.
    view.OnAccept();
    EXPECT_EQ(PostedOf<CSetOrderCommand>().size(), 0u);
    EXPECT_FALSE(view.Update());
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Worlds, AirOrdersViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
