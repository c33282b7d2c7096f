// The diplomacy screen's request dialogs on the tiny generated world: the
// standard dialog's chance and its end, the trade dialog's sliders, the
// licence dialog's designs, runs and price, and the war-goal dialog's
// choices over a small set of casus belli types.

#include "diplomacy_actions_fixture.h"

#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/war_goal_actions.h"
#include "combat/combat_manager.h"
#include "core/string_helpers.h"
#include "gui/check_box.h"
#include "gui/scrollbar.h"
#include "institutions/goods_pool.h"
#include "map/map.h"
#include "map/region.h"
#include "units/subunit_database.h"
#include "units/owned_units.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_owners.h"
#include "valkenrathlib/persistence/script_test_support.h"

namespace
{
// A click as the button reports it, without the mouse.
struct SClick : CButton
{
    // NotifyClick is named through SClick to pass the access check for a derived class, yet the
    // member pointer belongs to CButton. It can therefore be called on a button that is not an
    // SClick, and no cast is needed.
    static void On(CButton& button) { (button.*(&SClick::NotifyClick))(); }
};

// Helpers shared by the dialog fixtures below. The tests open a dialog through Open, move a
// control, call Update as a frame would, and then read the window, the deal and the posted
// commands.
class RequestDialogsTest : public DiplomacyActionsFixture
{
protected:
    // Gives null when the request opened a dialog of another type, so callers assert the result
    // before use. The pointer does not own the dialog.
    template <class TDialog>
    TDialog* Open(const CDiplomaticAction& action) const
    {
        return dynamic_cast<TDialog*>(OpenRequestDialog(action, *m_View));
    }
    std::vector<std::unique_ptr<CCommand>> TakeActionCommands() { return TakeNewCommands(); }
    // Gives null for a command that carries no diplomatic action. The result comes from inside the
    // command, so the command has to be kept while the action is read.
    static const CDiplomaticAction* SentAction(const std::unique_ptr<CCommand>& command)
    {
        const auto* sent = dynamic_cast<const CDiplomaticActionCommand*>(command.get());
        return sent != nullptr ? sent->GetAction() : nullptr;
    }
    static std::string Shown(const COrvDialog& dialog, const char* name)
    {
        const CInstantTextBox* box = dialog.GetWindow()->FindInstantTextBox(name);
        return box != nullptr ? box->GetShownText() : "<none>";
    }
    // Looks for a text box of that name first and for an icon second, as the chance has one of
    // each. A name that is found in neither counts as not shown.
    static bool IsShown(const COrvDialog& dialog, const char* name)
    {
        const CGuiObject* element = dialog.GetWindow()->FindInstantTextBox(name);
        if (element == nullptr)
            element = dialog.GetWindow()->FindIcon(name);
        return element != nullptr && element->IsVisible();
    }
    // The tests call Update before they read this, so that the button reflects the latest choice.
    static bool AgreeEnabled(const COrvDialog& dialog) { return !dialog.GetWindow()->GetAgreeButton()->IsDisabled(); }
    // ASSERT_NE returns from this helper and not from the calling test, so after a wrong name the
    // test records the failure and runs on. The click goes straight to the button, and nothing
    // here looks at whether it is disabled.
    static void Press(const COrvDialog& dialog, const char* name)
    {
        auto* button = dynamic_cast<CButton*>(dialog.GetWindow()->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        SClick::On(*button);
    }
};

// The scores are the last value of one band and the first of the next: 0 and 1, 9 and 10, 39 and
// 40, 59 and 60, 79 and 80. A threshold that moves by one fails one of its two rows.
TEST(DiplomaticChance, FallsOnTheSidesOfEveryThreshold)
{
    const struct
    {
        int m_Score;
        const char* m_Key;
    } cases[] = {
        {-5, "DIPCHANCE_IMPOSSIBLE"}, {0, "DIPCHANCE_IMPOSSIBLE"}, {1, "DIPCHANCE_VUNLIKELY"},
        {9, "DIPCHANCE_VUNLIKELY"},   {10, "DIPCHANCE_UNLIKELY"},  {39, "DIPCHANCE_UNLIKELY"},
        {40, "DIPCHANCE_MAYBE"},      {59, "DIPCHANCE_MAYBE"},     {60, "DIPCHANCE_LIKELY"},
        {79, "DIPCHANCE_LIKELY"},     {80, "DIPCHANCE_VLIKELY"},   {100, "DIPCHANCE_VLIKELY"},
    };
    // EXPECT_STREQ compares the characters; comparing the two const char pointers would compare
    // addresses.
    for (const auto& row : cases)
        EXPECT_STREQ(GetDiplomaticChanceKey(row.m_Score), row.m_Key) << row.m_Score;
}

TEST(TradeSliderAmount, IsTheOffsetFromTheCentreTimesTheDailyBound)
{
    // Not a multiple of 1000, so that the rounding shows: one step from the centre is 12.345 and
    // has to give 12.
    constexpr std::int32_t bound = 12345;
    const struct
    {
        // Positions run from 0 to 1000 with 500 as the centre, and those outside count as the
        // nearer end: -40 gives the same amount as 0. The rows at two thousand million would
        // overflow a 32-bit product if the position were multiplied before it is limited.
        std::int32_t m_Position;
        // The offset times the bound, divided by 1000 and cut towards zero. Position 0 gives -500
        // * 12345 / 1000 = -6172.5, hence -6172; rounding down would give -6173. Either end is
        // thus half the bound.
        std::int32_t m_Amount;
    } cases[] = {
        {500, 0},       {499, -12},     {501, 12},      {0, -6172},  {1000, 6172},
        {-40, -6172},   {1001, 6172},   {2000000000, 6172}, {-2000000000, -6172},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CTradeDiplomacyDialog::AmountOf(row.m_Position, bound), row.m_Amount) << row.m_Position;
}

// The price is the money times the position over 1000: position 500 of 10000 gives 5000. Positions
// are held to 0 to 1000, so 5000 acts as 1000 and -3 as 0, and the result is held between 0 and
// MAX_MONEY_RAW.
TEST(LicencePrice, StaysBetweenNothingAndTheLicenceBound)
{
    const struct
    {
        std::int32_t m_Position;
        // Wide enough for five times the licence bound. The 64-bit 5 in that row makes the whole
        // product 64-bit before the price is cut back to the bound.
        std::int64_t m_Money;
        std::int32_t m_Price;
    } cases[] = {
        {500, 10000, 5000},
        {1000, 10000, 10000},
        {500, -10000, 0},
        {1000, std::int64_t{5} * CLicenceTechnologyAction::MAX_MONEY_RAW, CLicenceTechnologyAction::MAX_MONEY_RAW},
        {5000, 10000, 10000},
        {-3, 10000, 0},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CLicenceTechnologyDialog::PriceOf(row.m_Position, row.m_Money), row.m_Price)
            << row.m_Position << " " << row.m_Money;
}

// The texts are shown once; a second request ends the first unposted; agree
// posts one command and rebuilds the list only for the country shown.
TEST_P(RequestDialogsTest, TheStandardDialogShowsItsChanceAndPostsOnce)
{
    CCountry* ally = Ally();
    CCountry* stranger = Stranger();
    ASSERT_TRUE(ally != nullptr && stranger != nullptr);
    Player().ChangeDiplomaticInfluence(CFixedPoint(10));
    const CNapAction nap(Player().GetTag(), ally->GetTag());
    // The rest of the test needs an offer that can be sent, so a world that forbids it stops here
    // with the reason from CanDo in the message.
    ASSERT_TRUE(CanProposeNow(nap)) << nap.CanDo();

    auto* first = Open<CStandadDiplomacyDialogue>(nap);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Shown(*first, "Title"), nap.GetTitle());
    EXPECT_EQ(Shown(*first, CDiplomaticRequestDialog::CHANCE_TEXT), GetDiplomaticChanceText(nap));
    // Without this, the comparison above would also pass if both texts were empty.
    EXPECT_FALSE(GetDiplomaticChanceText(nap).empty());
    EXPECT_TRUE(IsShown(*first, CDiplomaticRequestDialog::CHANCE_BACKGROUND));

    // The same kind of dialog for an action with its value set to false, which ends an agreement.
    // There is no answer to estimate, so both the chance text and its background have to be
    // hidden.
    CShareTechnologyAction cancel(Player().GetTag(), ally->GetTag());
    cancel.SetValue(false);
    EXPECT_TRUE(GetDiplomaticChanceText(cancel).empty()) << "a cancellation asks no answer";
    // Built directly on the stack and not through Open, so the test owns this dialog and it is
    // destroyed when the test ends.
    CStandadDiplomacyDialogue cancelling(*m_Shell, cancel, *m_View);
    EXPECT_FALSE(IsShown(cancelling, CDiplomaticRequestDialog::CHANCE_TEXT));
    EXPECT_FALSE(IsShown(cancelling, CDiplomaticRequestDialog::CHANCE_BACKGROUND));

    auto* second = Open<CStandadDiplomacyDialogue>(nap);
    ASSERT_NE(second, nullptr);
    // Update returns false once a dialog is over. The replaced dialog is still there to be asked
    // after the newer one has opened.
    EXPECT_FALSE(first->Update()) << "the newer request ends the older";
    EXPECT_TRUE(second->Update());
    // Neither opening a request nor replacing it posts a command.
    EXPECT_TRUE(TakeActionCommands().empty());

    // Agreed while another country is shown: the list stays that country's.
    m_View->SelectCountry(stranger->GetTag());
    // The action was created before this date is set. Finding the date on the sent action shows
    // that it is stamped on agreeing and not when the dialog was opened.
    const COrvDate today("1936.3.4.5");
    State().SetDate(today);
    Press(*second, "AgreeButton");
    // Agreeing ends the dialog as well, so the next frame reports it as over.
    EXPECT_FALSE(second->Update());
    std::vector<std::unique_ptr<CCommand>> posted = TakeActionCommands();
    ASSERT_EQ(posted.size(), 1u);
    const CDiplomaticAction* sent = SentAction(posted.front());
    // The cast of a null action is null too, so this also catches a command of the wrong kind
    // before sent is read.
    ASSERT_NE(dynamic_cast<const CNapAction*>(sent), nullptr);
    EXPECT_EQ(sent->GetDate(), today);
    EXPECT_EQ(sent->GetRecipient(), ally->GetTag());
    // The offer went to the ally while the stranger was selected. A list rebuilt for the offer's
    // recipient would show rows for the ally here.
    for (const CStandardlistboxItem* row : m_View->GetActionList()->GetOptions())
        EXPECT_EQ(dynamic_cast<const CDiplomaticActionItem&>(*row).GetAction().GetRecipient(), stranger->GetTag());

    // Closing the screen ends a dialog without a word.
    auto* third = Open<CStandadDiplomacyDialogue>(nap);
    ASSERT_NE(third, nullptr);
    m_View->Hide();
    EXPECT_FALSE(third->Update());
    EXPECT_TRUE(TakeActionCommands().empty());
}

// The tiny world's countries have no ports for a trade by sea.
class TradeDialogTest : public RequestDialogsTest
{
protected:
    // The bound is raw, in thousandths: 100000 stands for 100.000. With it one slider step is
    // worth 100 raw, or 0.10 a day, which is enough to show in a text with two decimals.
    void SetUp() override
    {
        RequestDialogsTest::SetUp();
        // As in the generated defines: 100 a day at either end.
        MaxDailyTrade() = 100000;
    }
    void TearDown() override
    {
        // The defines are one shared instance, so a bound left changed would reach the tests that
        // run after this one.
        MaxDailyTrade() = m_SavedBound;
        RequestDialogsTest::TearDown();
    }
    // A reference into the shared group, so that assigning to the result changes the define
    // itself.
    static std::int32_t& MaxDailyTrade()
    {
        return CDefines::GetInstance().GetGroup(
            CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(EEconomyDefine::MAX_DAILY_TRADE)];
    }
    // Set while the fixture is constructed, which is before SetUp runs, so it holds the bound from
    // before the change.
    std::int32_t m_SavedBound = MaxDailyTrade();
};

// The sliders write the deal; a move within the truncation leaves it; the
// debt line shows only at war with a debt agreement; agree explains itself.
TEST_P(TradeDialogTest, WritesTheSlidersIntoTheDeal)
{
    // A pair that may trade: by land, or by sea between ports.
    for (CCountry* country : Landed())
        country->UpdateRelationsAndLists();
    // The pair is looked for and not fixed, since which countries can trade depends on the world.
    CCountry* actor = nullptr;
    CCountry* ally = nullptr;
    for (CCountry* first : Landed())
        for (CCountry* second : Landed())
        {
            // Done before the check below, so that a country is not passed over for want of
            // influence. The loop does not stop at a match; the null test on actor keeps the first
            // pair.
            first->ChangeDiplomaticInfluence(CFixedPoint(10));
            if (actor == nullptr && first != second && CanProposeNow(CTradeAction(first->GetTag(), second->GetTag())))
            {
                actor = first;
                ally = second;
            }
        }
    // Actor and ally are set together, so checking one covers both.
    ASSERT_NE(ally, nullptr) << "some pair trades";
    // The screen's own row for the pair may be pressed: its deal names the two.
    bool rowPossible = false;
    // A single proposable trade row is enough. Rows of other types are skipped before
    // CanProposeNow is asked.
    for (const std::unique_ptr<CDiplomaticAction>& row : actor->GetPossibleDiplomaticActions(ally->GetTag()))
        rowPossible = rowPossible || (row->GetActionType() == TOKEN_trade_action && CanProposeNow(*row));
    EXPECT_TRUE(rowPossible);
    const CTradeAction offer((*actor).GetTag(), ally->GetTag());
    auto* dialog = Open<CTradeDiplomacyDialog>(offer);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Update());
    // A new dialog has to start with its sliders centred: the texts read 0.00 and neither side
    // ships anything.
    for (const CTradeDiplomacyDialog::SGoodsSlider& slider : CTradeDiplomacyDialog::SLIDERS)
    {
        EXPECT_EQ(Shown(*dialog, slider.m_Value), GetLocalisedTextWithParameter("VAL", "TRADE_DAY", "0.00"))
            << slider.m_Slider;
        EXPECT_EQ(dialog->GetTrade().GetTrading(slider.m_Goods, (*actor).GetTag()).GetRaw(), 0);
        EXPECT_EQ(dialog->GetTrade().GetTrading(slider.m_Goods, ally->GetTag()).GetRaw(), 0);
    }

    const std::int32_t bound = CDefines::GetInstance().Get(EEconomyDefine::MAX_DAILY_TRADE).GetRaw();
    // The checks below use bound / 1000 as the worth of one step, which would be 0 for a bound
    // under 1000, and a moved slider would look like one at rest.
    ASSERT_GE(bound, 2000) << "one step moves the amount";
    CScrollbar* metal = dialog->GetWindow()->FindScrollbar("metal_slider");
    // One step below the centre. With the bound of 100000 that is -100 raw, shown as -0.10. A
    // negative amount is shipped by the actor and a positive one by the recipient, so the deal
    // itself holds 100 under the actor's tag.
    metal->SetValue(499, true, true);
    ASSERT_TRUE(dialog->Update());
    EXPECT_EQ(dialog->GetShownAmount(4), -(bound / 1000));
    EXPECT_EQ(dialog->GetTrade().GetTrading(4, (*actor).GetTag()).GetRaw(), bound / 1000) << "the actor ships metal";
    EXPECT_EQ(Shown(*dialog, "value_metal"),
              GetLocalisedTextWithParameter("VAL", "TRADE_DAY", FloatToString(-(bound / 1000) / 1000.0f, 2)));
    const std::string description = Shown(*dialog, "Description");
    // The text has to follow the deal as changed by the slider, not the offer the dialog was
    // opened with.
    EXPECT_EQ(description, COrvDialogGui::RecolourDescription(dialog->GetTrade().GetDescription()));

    CScrollbar* fuel = dialog->GetWindow()->FindScrollbar("fuel_slider");
    // One step above the centre, so the goods flow the other way, from the recipient.
    fuel->SetValue(501, true, true);
    ASSERT_TRUE(dialog->Update());
    EXPECT_EQ(dialog->GetTrade().GetTrading(1, ally->GetTag()).GetRaw(), bound / 1000) << "the recipient ships fuel";
    // Moving one slider must not clear what another has already written into the deal.
    EXPECT_EQ(dialog->GetTrade().GetTrading(4, (*actor).GetTag()).GetRaw(), bound / 1000) << "metal kept";

    // Resets metal alone. Fuel stays one step above the centre, and the next check relies on that.
    Press(*dialog, "reset_metal");
    ASSERT_TRUE(dialog->Update());
    EXPECT_EQ(metal->GetValueThousandths(), CTradeDiplomacyDialog::CENTRE);
    EXPECT_EQ(dialog->GetTrade().GetTrading(4, (*actor).GetTag()).GetRaw(), 0);

    // Goods both ways break the trade rule: agree waits and says why.
    metal->SetValue(400, true, true);
    ASSERT_TRUE(dialog->Update());
    // Metal at 400 makes the actor ship 100 * 100000 / 1000 = 10000 raw, while the recipient still
    // ships 100 raw of fuel. Goods flow both ways, which the route does not accept.
    ASSERT_FALSE(dialog->GetTrade().GetRoute().IsValid());
    EXPECT_FALSE(AgreeEnabled(*dialog));
    // The dialog answers for the tooltip of its agree button but not for that of a slider.
    EXPECT_TRUE(dialog->OwnsElement(dialog->GetWindow()->GetAgreeButton()));
    EXPECT_FALSE(dialog->OwnsElement(metal));
    // While the trade rule is broken, its text comes first in the tooltip; otherwise the text from
    // CanDo does, as checked after the reset.
    EXPECT_EQ(dialog->GetTooltip(dialog->GetWindow()->GetAgreeButton()).m_Texts[0], dialog->GetTrade().GetRuleText());
    // Centres metal again, so that fuel from the recipient is the one flow left.
    Press(*dialog, "reset_metal");
    ASSERT_TRUE(dialog->Update());
    // Whether a route exists and convoys are to be had depends on the pair that was found, so the
    // second tooltip is checked just where both hold.
    if (dialog->GetTrade().GetRoute().IsValid() && dialog->GetTrade().IsConvoyPossible())
        EXPECT_EQ(dialog->GetTooltip(dialog->GetWindow()->GetAgreeButton()).m_Texts[0], dialog->GetTrade().CanDo());

    // The debt line: war and a debt agreement together.
    CDiplomacyStatus& status = *(*actor).GetRelation(ally->GetTag().GetIndex());
    const bool wasAtWar = (*actor).IsAtWar();
    const struct
    {
        bool m_War;
        bool m_Debt;
    } cases[] = {{false, true}, {true, false}, {true, true}};
    for (const auto& row : cases)
    {
        (*actor).SetAtWar(row.m_War);
        status.SetAllowDebts(row.m_Debt);
        // A new dialog for each row, read without a call to Update: the visibility of the debt
        // line has to be settled by the constructor.
        CTradeDiplomacyDialog shown(*m_Shell, offer, *m_View);
        EXPECT_EQ(IsShown(shown, CTradeDiplomacyDialog::DEBT_TEXT), row.m_War && row.m_Debt)
            << row.m_War << " " << row.m_Debt;
    }
    (*actor).SetAtWar(wasAtWar);
    status.SetAllowDebts(false);
}

// Designs, runs at their limits, manpower and the price.
TEST_P(RequestDialogsTest, TheLicenceDialogKeepsItsRunsAndPriceWithinBounds)
{
    CCountry* ally = Ally();
    ASSERT_NE(ally, nullptr);
    Player().ChangeDiplomaticInfluence(CFixedPoint(10));
    const CLicenceTechnologyAction request(Player().GetTag(), ally->GetTag());
    auto* dialog = Open<CLicenceTechnologyDialog>(request);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Update());
    // With no design chosen the description shows a fixed text, which the end of the test expects
    // again after the tick is removed.
    EXPECT_EQ(Shown(*dialog, "Description"), GetLocalisedText("BUYLICENCENONE"));
    EXPECT_FALSE(AgreeEnabled(*dialog)) << "no design chosen";

    std::vector<CTechMember*> rows;
    // The cast is unchecked, so this list must hold nothing but CTechMember rows.
    for (CStandardlistboxItem* row : dialog->GetList()->GetOptions())
        rows.push_back(static_cast<CTechMember*>(row));
    for (const CTechMember* row : rows)
    {
        EXPECT_FALSE(row->GetDesign().IsCapital()) << row->GetDesign().GetKey();
        EXPECT_TRUE(CLicenceTechnologyDialog::IsOffered(row->GetDesign(), Player(), *ally));
    }
    // Goes through the whole database and not just the rows, so the rule that capital designs are
    // not offered is tested even when the list is empty.
    for (const CSubUnitDefinition* design : CSubUnitDataBase::GetInstance().GetTypes())
        if (design->IsCapital())
            EXPECT_FALSE(CLicenceTechnologyDialog::IsOffered(*design, Player(), *ally)) << design->GetKey();

    // The runs stop at 1 and at 99.
    Press(*dialog, "serial_minus");
    // The runs start at 1, so a step down has to leave them there.
    EXPECT_EQ(dialog->GetSerial(), 1);
    // 120 presses are more than the 98 that lead from 1 to 99, so the surplus has to be dropped.
    // The control names are looked up as strings and must be spelled as the window spells them.
    for (int press = 0; press < 120; ++press)
        Press(*dialog, "paralell_plus");
    EXPECT_EQ(dialog->GetParallel(), CLicenceTechnologyDialog::MAX_RUNS);
    ASSERT_TRUE(dialog->Update());
    EXPECT_EQ(Shown(*dialog, "paralell_value"), "99");
    EXPECT_TRUE(static_cast<CButton*>(dialog->GetWindow()->FindButton("paralell_plus"))->IsDisabled());
    EXPECT_TRUE(static_cast<CButton*>(dialog->GetWindow()->FindButton("serial_minus"))->IsDisabled());
    // Exactly 98 steps lead from 99 back to 1. Had the surplus presses been kept somewhere, the
    // count would end above 1.
    for (int press = 0; press < 98; ++press)
        Press(*dialog, "paralell_minus");
    EXPECT_EQ(dialog->GetParallel(), 1);

    // The price follows the slider and the actor's money, never below nothing.
    CScrollbar* money = dialog->GetWindow()->FindScrollbar(CLicenceTechnologyDialog::MONEY_SLIDER);
    ASSERT_NE(money, nullptr);
    // The slider stays at the middle from here on. The price then changes with the money alone,
    // which shows that Update works it out afresh.
    money->SetValue(500, true, true);
    // Index 2 of the pool is the money the price is taken from. The old value is kept so that the
    // test can put it back on both of its ways out.
    const CFixedPoint savedMoney = Player().GetPool().Get(2);
    Player().GetPool().Set(2, CFixedPoint(-100));
    ASSERT_TRUE(dialog->Update());
    EXPECT_EQ(dialog->GetPrice(), 0) << "a country in debt offers nothing";
    Player().GetPool().Set(2, CFixedPoint(100));
    ASSERT_TRUE(dialog->Update());
    // Money of 100 is 100000 raw, and position 500 takes half of it: 50000.
    EXPECT_EQ(dialog->GetPrice(), 50000);
    EXPECT_EQ(dialog->GetLicence().GetMoney().GetRaw(), 50000);

    // The world may have no design to offer, and the steps below need a row. Manpower has not been
    // touched yet, so the money is all there is to put back.
    if (rows.empty())
    {
        Player().GetPool().Set(2, savedMoney);
        return;
    }
    CTechMember& row = *rows.front();
    const CFixedPoint savedManpower = Player().GetManpower();
    const std::int64_t unitCost = CLicenceTechnologyDialog::ManpowerCostRaw(Player(), row.GetDesign(), 1);
    // A design that costs no manpower could never exceed the limit set next.
    ASSERT_GT(unitCost, 0);
    // Enough for three units but not for four. At a unit cost of 1000 raw the player gets 3001:
    // three units need 3000 and four need 4000.
    Player().SetManpower(CFixedPoint::FromRaw(static_cast<std::int32_t>(unitCost * 3 + 1)));
    row.GetCheckBox()->Check();
    ASSERT_TRUE(dialog->Update());
    // The chosen design must be the very object of the row, both in the dialog and in the licence
    // it would send.
    EXPECT_EQ(dialog->GetDesign(), &row.GetDesign());
    EXPECT_EQ(dialog->GetLicence().GetSubunit(), &row.GetDesign());
    EXPECT_NE(Shown(*dialog, "Description"), GetLocalisedText("BUYLICENCENONE"));
    // Compared with CanProposeNow and not with true, since other conditions of the world may still
    // forbid the offer.
    EXPECT_EQ(AgreeEnabled(*dialog), CanProposeNow(dialog->GetLicence()));

    // Four units cost more manpower than the player has.
    Press(*dialog, "serial_plus");
    // Both counts stood at 1, so three presses make four runs in a row of one unit each, one unit
    // more than the manpower allows.
    Press(*dialog, "serial_plus");
    Press(*dialog, "serial_plus");
    ASSERT_TRUE(dialog->Update());
    EXPECT_FALSE(AgreeEnabled(*dialog));
    // The row stays chosen but its box is disabled, and its tooltip gives the manpower cost of one
    // unit with one decimal.
    EXPECT_FALSE(row.IsBoxEnabled());
    EXPECT_EQ(dialog->GetTooltip(row.GetWindow()->FindCheckBox(CTechMember::CHECK_BOX)).m_Texts[0],
              GetLocalisedTextWithParameter("COST", "BUYLICENCE_MPCOST",
                                            FloatToString(Player().GetBuildCostMP(row.GetDesign(), false).GetRaw() / 1000.0f, 1)));
    // Back to three units, which the manpower covers again, so the box has to be usable before it
    // is unticked below.
    Press(*dialog, "serial_minus");
    ASSERT_TRUE(dialog->Update());
    EXPECT_TRUE(row.IsBoxEnabled());

    row.GetCheckBox()->Uncheck();
    ASSERT_TRUE(dialog->Update());
    EXPECT_EQ(dialog->GetLicence().GetSubunit(), nullptr);
    EXPECT_EQ(Shown(*dialog, "Description"), GetLocalisedText("BUYLICENCENONE"));
    EXPECT_FALSE(AgreeEnabled(*dialog));
    // The click is delivered although the button is disabled, so agreeing itself has to refuse
    // while no design is chosen.
    Press(*dialog, "AgreeButton");
    EXPECT_TRUE(TakeActionCommands().empty()) << "nothing chosen, nothing sent";
    Player().SetManpower(savedManpower);
    Player().GetPool().Set(2, savedMoney);
}

// The player's order of battle loaded: units to lend.
class ExpeditionDialogTest : public RequestDialogsTest
{
protected:
    void SetUp() override
    {
        RequestDialogsTest::SetUp();
        // A failed assertion in the base SetUp returns from that function alone. Without this
        // check the order of battle would be loaded into a world that was not set up.
        if (HasFatalFailure())
            return;
        // The owners are set before any unit is loaded and cleared again before the base takes its
        // world down, so that no pointer to them is left for the next test.
        SetUnitOwners(&GetCombatManagerOwners());
        ASSERT_TRUE(Player().LoadOrderOfBattle());
    }
    void TearDown() override
    {
        SetUnitOwners(nullptr);
        RequestDialogsTest::TearDown();
    }
};

// The browser lists the player's own units for a loan and only the matching
// lent ones for a return; one unit is chosen with the rows under it.
TEST_P(ExpeditionDialogTest, OffersOneUnitWithItsTree)
{
    CCountry* ally = Ally();
    ASSERT_NE(ally, nullptr);
    Player().ChangeDiplomaticInfluence(CFixedPoint(10));
    // A top unit, an army under it with children, and the army's first child.
    CUnit* top = nullptr;
    CUnit* army = nullptr;
    // Top and army are set together on the first match. Level 0 is passed over for the army
    // because such a unit, a theatre, cannot be chosen.
    for (const std::unique_ptr<CUnit>& unit : Player().GetUnits().GetUnits())
        if (top == nullptr && unit->IsLand() && unit->GetParent() == nullptr)
            for (CUnit* child : unit->GetChildren())
                if (army == nullptr && child->GetLevel() != 0 && !child->GetChildren().empty())
                {
                    top = unit.get();
                    army = child;
                }
    ASSERT_NE(army, nullptr) << "the player has an army with children under a top unit";
    CUnit* other = army->GetChildren().front();
    // The expanded state is kept on the unit and not in the dialog. It is therefore set before the
    // dialog opens, and closed again further down for the dialogs that follow.
    top->SetBrowserExpanded(true);
    army->SetBrowserExpanded(false);

    const CSendExpeditionaryForceAction lend(Player().GetTag(), ally->GetTag());
    auto* dialog = Open<CExpeditionaryForceDialog>(lend);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Update());
    // The rows of the newest dialog.
    CExpeditionaryForceDialog* newest = dialog;
    // Captures the pointer by reference, so the helpers follow newest when the last part of the
    // test opens further dialogs. Rows are fetched anew on each call because a rebuild of the list
    // can replace them.
    const auto rowsOf = [&newest] {
        std::vector<CBrowserItem*> rows;
        for (CStandardlistboxItem* row : newest->GetList()->GetOptions())
            rows.push_back(static_cast<CBrowserItem*>(row));
        return rows;
    };
    // Matches by the unit's id and gives null when the unit has no row.
    const auto rowOf = [&rowsOf](const CUnit* unit) -> CBrowserItem* {
        for (CBrowserItem* row : rowsOf())
            if (row->GetUnit().GetId() == unit->GetId())
                return row;
        return nullptr;
    };
    ASSERT_NE(rowOf(top), nullptr);
    ASSERT_NE(rowOf(army), nullptr);
    EXPECT_EQ(rowOf(top)->GetDepth(), 0);
    EXPECT_EQ(rowOf(army)->GetDepth(), 1);
    EXPECT_EQ(rowOf(other), nullptr) << "a closed army lists no children";
    EXPECT_FALSE(AgreeEnabled(*dialog));
    EXPECT_FALSE(IsShown(*dialog, CDiplomaticRequestDialog::CHANCE_TEXT));
    EXPECT_EQ(Shown(*dialog, "Description"),
              COrvDialogGui::RecolourDescription(
                  GetLocalisedTextWithParameter("RECIPIENT", "SENDEXPEDNEWDESC", ally->GetTag().GetName())));

    // Expanding lists the children right below on the next frame.
    const int before = static_cast<int>(rowsOf().size());
    // The click changes the unit's flag at once, while the new rows are counted after the next
    // Update.
    SClick::On(*rowOf(army)->GetExpandButton());
    EXPECT_TRUE(army->IsBrowserExpanded());
    ASSERT_TRUE(dialog->Update());
    // Counts the rows below the army without the army's own row, as the new size is the old one
    // plus this number.
    const int children = CExpeditionaryForceDialog::CountVisibleRows(*army);
    EXPECT_EQ(static_cast<int>(rowsOf().size()), before + children);
    std::vector<CBrowserItem*> rows = rowsOf();
    const auto at = std::find(rows.begin(), rows.end(), rowOf(army)) - rows.begin();
    // The army is at depth 1, so its children are at 2, and anything listed below them is deeper
    // still.
    for (int n = 1; n <= children; ++n)
        EXPECT_GE(rows[static_cast<std::size_t>(at + n)]->GetDepth(), 2);
    EXPECT_EQ(rows[static_cast<std::size_t>(at + 1)]->GetUnit().GetId(), other->GetId());

    // Choosing the army ticks it and its visible children, nothing else.
    rowOf(army)->GetCheckBox()->Check();
    // With the army at row 1 and three children, rows 1 to 4 are ticked and row 0, the top unit,
    // is not: a choice spreads down the tree but not up.
    for (std::size_t n = 0; n < rows.size(); ++n)
        EXPECT_EQ(rows[n]->GetCheckBox()->IsChecked(), static_cast<int>(n) >= at && static_cast<int>(n) <= at + children)
            << n;
    // The unit is in the action as soon as the box is ticked, before the next Update.
    EXPECT_EQ(dialog->GetExpedition().GetUnitRef().GetId(), army->GetId());
    ASSERT_TRUE(dialog->Update());
    EXPECT_EQ(AgreeEnabled(*dialog), CanProposeNow(dialog->GetExpedition()));

    // Another tab keeps the choice; the army tab shows it ticked again.
    dialog->ShowTab(CExpeditionaryForceDialog::AIR_TAB);
    // The row hands out a const reference while Get is not const, hence the cast; nothing is
    // changed through it.
    for (const CBrowserItem* row : rowsOf())
        EXPECT_TRUE(const_cast<CRef<CUnit>&>(row->GetUnit()).Get()->IsAir());
    // The choice belongs to the dialog and not to the rows, so it outlasts a tab on which the army
    // has no row.
    EXPECT_EQ(dialog->GetChosen().GetId(), army->GetId());
    dialog->ShowTab(CExpeditionaryForceDialog::ARMY_TAB);
    EXPECT_TRUE(rowOf(army)->GetCheckBox()->IsChecked()) << "the chosen row is ticked after a rebuild";

    // Unticking clears the choice and the rows under it.
    rowOf(army)->GetCheckBox()->Uncheck();
    for (const CBrowserItem* row : rowsOf())
        EXPECT_FALSE(row->GetCheckBox()->IsChecked());
    EXPECT_TRUE(dialog->GetExpedition().GetUnitRef().IsNull());
    ASSERT_TRUE(dialog->Update());
    EXPECT_FALSE(AgreeEnabled(*dialog));
    // Both units are closed again, yet the return below is expected to list the lent child: a lent
    // unit gets a row without its parents being open.
    army->SetBrowserExpanded(false);
    top->SetBrowserExpanded(false);

    // A unit the ally lent the player: not the player's to lend, but the one
    // to send back; taking back lists only what the player lent the ally.
    other->SetExpeditionary(ally->GetTag(), CDefines::GetInstance().GetEndDate());
    // A value of false turns the action into the end of a loan, and the claim type gives its
    // direction: SEND returns the ally's unit, TAKE calls the player's own back.
    CSendExpeditionaryForceAction sendBack(Player().GetTag(), ally->GetTag());
    sendBack.SetValue(false);
    sendBack.SetClaimType(CSendExpeditionaryForceAction::SEND);
    CSendExpeditionaryForceAction takeBack(sendBack);
    takeBack.SetClaimType(CSendExpeditionaryForceAction::TAKE);
    const struct
    {
        const CSendExpeditionaryForceAction& m_Action;
        bool m_Listed;
        const char* m_What;
    } cases[] = {{lend, false, "lent units are not lent on"},
                 {sendBack, true, "the ally's loan goes back"},
                 {takeBack, false, "the ally holds nothing of the player's"}};
    // The list is read straight after opening, without Update, so it has to be filled by then.
    for (const auto& row : cases)
    {
        newest = Open<CExpeditionaryForceDialog>(row.m_Action);
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(rowOf(other) != nullptr, row.m_Listed) << row.m_What;
        // For a return, the units listed must carry the right expeditionary owner: the ally when
        // sending back, the player when taking back.
        if (!row.m_Action.GetValue())
            for (const CBrowserItem* listed : rowsOf())
                EXPECT_EQ(const_cast<CRef<CUnit>&>(listed->GetUnit()).Get()->GetExpeditionaryOwner().GetIndex(),
                          row.m_Action.GetClaimType() == CSendExpeditionaryForceAction::SEND ? ally->GetTag().GetIndex()
                                                                                            : Player().GetTag().GetIndex())
                    << row.m_What;
    }
    // An empty tag takes the loan mark off the unit again.
    other->SetExpeditionary(CCountryTag(), CDefines::GetInstance().GetEndDate());
}

// A theatre is listed but cannot be chosen.
TEST_P(ExpeditionDialogTest, ATheatreCannotBeChosen)
{
    CCountry* ally = Ally();
    ASSERT_NE(ally, nullptr);
    const CUnit* theatre = nullptr;
    // A theatre here is a land unit of level 0 with no parent that is not on loan; index 0 of the
    // expeditionary owner means no loan.
    for (const std::unique_ptr<CUnit>& unit : Player().GetUnits().GetUnits())
        if (unit->IsLand() && unit->GetLevel() == 0 && unit->GetParent() == nullptr &&
            unit->GetExpeditionaryOwner().GetIndex() == 0)
            theatre = unit.get();
    if (theatre == nullptr)
        GTEST_SKIP() << "the player has no theatre";
    auto* dialog = Open<CExpeditionaryForceDialog>(CSendExpeditionaryForceAction(Player().GetTag(), ally->GetTag()));
    ASSERT_NE(dialog, nullptr);
    for (CStandardlistboxItem* option : dialog->GetList()->GetOptions())
    {
        auto& row = static_cast<CBrowserItem&>(*option);
        if (row.GetUnit().GetId() != theatre->GetId())
            continue;
        // The dialog has to take the tick back within this call, as no Update runs before the box
        // is read.
        row.GetCheckBox()->Check();
        EXPECT_FALSE(row.GetCheckBox()->IsChecked());
        EXPECT_TRUE(dialog->GetChosen().IsNull());
        // Leaves once the row has been found and tested. Reaching the end of the loop means the
        // theatre had no row, which is a failure of its own.
        return;
    }
    ADD_FAILURE() << "the theatre is listed";
}

// A small set of types against the stranger: the dialog lists what the
// player may use, asks for the country, then the state, and keeps the goal
// empty until a pick.
class WarGoalDialogTest : public RequestDialogsTest
{
protected:
    void SetUp() override
    {
        RequestDialogsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Target = Stranger();
        m_Third = Ally();
        ASSERT_TRUE(m_Target != nullptr && m_Third != nullptr);
        const CMap* map = CMap::GetInstance();
        ASSERT_NE(map, nullptr);
        // Takes the first region that can change hands in a peace and has a province. The province
        // is read next, which an empty region would not allow.
        for (const CRegion* region : map->GetRegions())
            if (region->UseForPeace() && region->GetProvinceIter().GetSize() > 0)
            {
                m_Region = region;
                break;
            }
        ASSERT_NE(m_Region, nullptr);
        const std::string province = std::to_string(*m_Region->GetProvinceIter().begin());
        // One type for each reason to be listed or left out. The first lacks always and needs a
        // held casus belli, the third fails is_valid, and the fourth names a province that no
        // region has. The last needs a country whose relation reaches 180, which the 190 set below
        // gives the third country, and then the one region that holds the chosen province.
        CCasusBelliTypeDataBase::GetInstance().Load(script_test::MakeTextReader(
            "held_only = { is_valid = { } }\n"
            "always_plain = { always = yes is_valid = { } }\n"
            "invalid = { always = yes is_valid = { always = no } }\n"
            "no_state = { always = yes is_valid = { } allowed_regions = { province_id = -5 } }\n"
            "two_steps = { always = yes is_valid = { } allowed_countries = { relation = { who = from value = 180 } }"
            " allowed_regions = { province_id = " + province + " } }\n"));
        // Of the candidates only the third country stands that well with the target.
        m_Target->GetRelation(m_Third->GetTag().GetIndex())->SetValue(CFixedPoint(190));
    }
    void TearDown() override
    {
        // Drops the small set first and then loads the regular types again, so that later tests do
        // not meet these five.
        CCasusBelliTypeDataBase::SetInstance(nullptr);
        InitialiseCasusBelliTypes();
        RequestDialogsTest::TearDown();
    }
    // The world decides whether the two are already at war. If so, a goal is added to that war; if
    // not, or if there is no relation between them, war is declared.
    std::unique_ptr<CWarGoalBaseAction> Request() const
    {
        const CDiplomacyStatus* status = Player().GetRelation(m_Target->GetTag().GetIndex());
        if (status != nullptr && status->HasWar())
            return std::make_unique<CAddWarGoalAction>(Player().GetTag(), m_Target->GetTag());
        return std::make_unique<CDeclareWarAction>(Player().GetTag(), m_Target->GetTag());
    }
    // Rows of the goal list give the name of their type. Rows of the country and state lists give
    // "row" or, without a button, an empty text, so the tests use those lists for their size.
    static std::vector<std::string> Listed(const CWarGoalDialog& dialog, const char* window, const char* list)
    {
        std::vector<std::string> names;
        for (CStandardlistboxItem* row : dialog.FindList(window, list)->GetOptions())
        {
            if (const auto* goal = dynamic_cast<const CGoalEntry*>(row))
                names.push_back(goal->GetType().GetName());
            else
                names.push_back(static_cast<const CWarGoalChoiceItem*>(row)->GetButton() != nullptr ? "row" : "");
        }
        return names;
    }
    static bool SubShown(const CWarGoalDialog& dialog, const char* name)
    {
        return dialog.FindSubWindow(name)->IsVisible();
    }

    CCountry* m_Target = nullptr;
    CCountry* m_Third = nullptr;
    const CRegion* m_Region = nullptr;
};

TEST_P(WarGoalDialogTest, ListsTheUsableTypesAndAsksForCountryThenState)
{
    const std::unique_ptr<CWarGoalBaseAction> request = Request();
    auto* dialog = Open<CWarGoalDialog>(*request);
    ASSERT_NE(dialog, nullptr);
    // The two types come in the order in which they were loaded.
    EXPECT_EQ(Listed(*dialog, CWarGoalDialog::SETUP_WINDOW, CWarGoalDialog::GOAL_LIST),
              (std::vector<std::string>{"always_plain", "two_steps"}))
        << "a type neither held nor always, an invalid one and one without a state stay out";
    ASSERT_TRUE(dialog->Update());
    EXPECT_FALSE(dialog->GetWarGoal().IsValid()) << "no goal before a pick";
    EXPECT_EQ(Shown(*dialog, "Description"), "");
    EXPECT_FALSE(AgreeEnabled(*dialog));

    // A held casus belli lists its type.
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    // Held by the player against the target from the current date. The raw pointer is handed to
    // the diplomacy, and the test does not delete it.
    auto* casusBelli = new CCasusBelli(types.GetByName("held_only").GetIndex());
    casusBelli->SetFirst(Player().GetTag());
    casusBelli->SetSecond(m_Target->GetTag());
    casusBelli->SetStartDate(State().GetDate());
    State().GetDiplomacy().AddRelation(casusBelli);
    // The first dialog was opened before the casus belli existed, so a new one is opened to see
    // the longer list.
    auto* held = Open<CWarGoalDialog>(*request);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(Listed(*held, CWarGoalDialog::SETUP_WINDOW, CWarGoalDialog::GOAL_LIST),
              (std::vector<std::string>{"held_only", "always_plain", "two_steps"}));
    EXPECT_FALSE(dialog->Update()) << "the newer dialog ends the older";

    held->SelectCasusBelliType(types.GetByName("two_steps"));
    EXPECT_TRUE(SubShown(*held, CWarGoalDialog::COUNTRY_WINDOW));
    EXPECT_FALSE(SubShown(*held, CWarGoalDialog::SETUP_WINDOW));
    // The one row is the third country: its relation of 190 with the target meets the 180 that the
    // type asks for.
    ASSERT_EQ(Listed(*held, CWarGoalDialog::COUNTRY_WINDOW, CWarGoalDialog::COUNTRY_LIST).size(), 1u)
        << "the candidate's conditions name it as from";
    ASSERT_TRUE(held->Update());
    // The description already follows a goal that is half set up, while agree has to wait until
    // country and state are chosen.
    EXPECT_EQ(Shown(*held, "Description"), COrvDialogGui::RecolourDescription(held->GetWarGoal().GetSetupText()));
    EXPECT_FALSE(AgreeEnabled(*held));

    // Cancel empties the goal.
    held->CancelSelection();
    EXPECT_FALSE(held->GetWarGoal().IsValid());
    EXPECT_TRUE(SubShown(*held, CWarGoalDialog::SETUP_WINDOW));

    // The same type is picked again after the cancel, so the steps have to start over with the
    // country.
    held->SelectCasusBelliType(types.GetByName("two_steps"));
    SClick::On(*static_cast<CWarGoalChoiceItem*>(held->FindList(CWarGoalDialog::COUNTRY_WINDOW, CWarGoalDialog::COUNTRY_LIST)
                                         ->GetOptions()
                                         .front())
        ->GetButton());
    EXPECT_EQ(held->GetWarGoal().GetCountry(), m_Third->GetTag());
    EXPECT_TRUE(SubShown(*held, CWarGoalDialog::STATE_WINDOW));
    // The type allows regions by a single province, so just the region found in SetUp is left to
    // pick.
    ASSERT_EQ(Listed(*held, CWarGoalDialog::STATE_WINDOW, CWarGoalDialog::STATE_LIST).size(), 1u);
    ASSERT_TRUE(held->Update());
    EXPECT_EQ(Shown(*held, "Description"), COrvDialogGui::RecolourDescription(held->GetWarGoal().GetSetupText()));
    SClick::On(*static_cast<CWarGoalChoiceItem*>(
        held->FindList(CWarGoalDialog::STATE_WINDOW, CWarGoalDialog::STATE_LIST)->GetOptions().front())
        ->GetButton());
    EXPECT_EQ(held->GetWarGoal().GetRegion(), m_Region);
    EXPECT_TRUE(SubShown(*held, CWarGoalDialog::SETUP_WINDOW));
    ASSERT_TRUE(held->Update());
    EXPECT_EQ(Shown(*held, "Description"), COrvDialogGui::RecolourDescription(held->GetWarGoal().GetSetupText()));
    // The goal is complete now, so whether agree is open depends on whether the request itself can
    // be proposed.
    EXPECT_EQ(AgreeEnabled(*held), CanProposeNow(held->GetRequest()));
    EXPECT_TRUE(TakeActionCommands().empty()) << "nothing is sent before agree";

    // Closing the screen ends the dialog unposted.
    m_View->Hide();
    EXPECT_FALSE(held->Update());
    EXPECT_TRUE(TakeActionCommands().empty());
}

// A shell whose tutorial runs at the test's word and that records the
// interface events it hears.
class CInterfaceEventShell : public CInGameIdler
{
public:
    using CInGameIdler::CInGameIdler;
    bool IsTutorialRunning() const override { return m_Tutorial; }
    // Joins the four parts with a bar, so a test can compare a whole event as one string; an empty
    // text leaves two bars side by side.
    void HandleNamedCommand(const std::string& name, const std::string& text, int first, int second) override
    {
        m_Events.push_back(name + "|" + text + "|" + std::to_string(first) + "|" + std::to_string(second));
    }

    bool m_Tutorial = false;
    std::vector<std::string> m_Events;
};

TEST_P(WarGoalDialogTest, APickIsReportedToARunningTutorialOnly)
{
    // A shell of its own on the fixture's interface and session. The view and the dialog are built
    // on it, so the events of the pick arrive here.
    CInterfaceEventShell shell(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
    shell.SetSession(m_Session.get());
    CDiplomacyView view(shell);
    view.Show();
    const std::unique_ptr<CWarGoalBaseAction> request = Request();
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    {
        // The inner block destroys the dialog before the view it was built on is hidden.
        CWarGoalDialog dialog(shell, *request, view);
        dialog.SelectCasusBelliType(types.GetByName("always_plain"));
        EXPECT_TRUE(shell.m_Events.empty()) << "no tutorial runs";
        // Switched on after the dialog was built, so the dialog has to ask about the tutorial at
        // the time of the pick.
        shell.m_Tutorial = true;
        dialog.SelectCasusBelliType(types.GetByName("two_steps"));
        dialog.CancelSelection();
        // The pick before the tutorial ran left nothing behind, and the cancel adds nothing after
        // it.
        EXPECT_EQ(shell.m_Events, (std::vector<std::string>{"wargoal_selected_two_steps||0|0"}))
            << "one event a pick, none for the cancel";
    }
    view.Hide();
}

} // namespace

// The derived fixtures are suites of their own, so each needs a line here to get its world size
// and run.
INSTANTIATE_TEST_SUITE_P(Worlds, RequestDialogsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
// The larger world is used because the tiny one has no ports, and a pair that can trade has to be
// found.
INSTANTIATE_TEST_SUITE_P(Worlds, TradeDialogTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Worlds, ExpeditionDialogTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Worlds, WarGoalDialogTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
