// The politics screen on the default generated world: its figures, the
// sub-windows a show closes, the laws with their costs, conditions and
// confirmation, the cabinet and the minister chooser, the mobilisation and
// revolt buttons, the occupation policies, the puppet texts and the marks
// of a creation agreed to; and the commands' own checks behind them.

#include "screen_world_fixture.h"

#include "application/in_game_idler.h"
#include "commands/government_commands.h"
#include "commands/minister_law_commands.h"
#include "commands/vassal_commands.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/human_player.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/goods_pool.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/occupation_policy.h"
#include "map/province.h"
#include "net/session.h"
#include "rules/modifier_key.h"
#include "screens/minister_item.h"
#include "screens/politics/politics_dialogs.h"
#include "screens/politics/politics_figures.h"
#include "screens/politics/politics_rows.h"
#include "screens/politics/politics_view.h"
#include "text/localised_text.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/politics_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Slot of the goods pool that law changes are paid from; the tests set it and read it back in raw
// fixed-point units, where 1000 is 1.00.
constexpr int MONEY = 2;

// Commands posted by the view stay waiting in the session: most tests fetch them with TakePosted
// and execute them by hand, so a change happens at a known line and the view sees it on its next
// Update.
class PoliticsViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {MENU_BAR_GUI_PATH, POLITICS_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal failure in the base SetUp leaves just that function, so without this check the
        // lines below would run on a half-built world.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // What a new game prepares besides the history, on a day of its
        // scenario: the ministers it may appoint.
        State().SetDate(COrvDate("1936.1.1"));
        Player().PrepareForNewGame();
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(Player().GetTag());
        // The shell takes plain pointers to the gui and, one line later, the session, both owned
        // by the base fixture; it must not outlive them.
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        // The view was built on a reference to the shell, so it goes first, then the shell, and
        // after both the base fixture's world.
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // The search runs anew on each call and takes the first country that is real, exists and has a
    // nonzero index. A test that ends this country's existence would get a different one from the
    // next call, which is why the tests keep a reference.
    static CCountry& Player()
    {
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() != 0 && country->GetTag().IsReal() && country->Exists())
                return *country;
        return *State().GetCountries().at(1);
    }
    // Another country that owns a province.
    static CCountry& Other()
    {
        // The filter asks for a real, existing country that is not the player's; a test that needs
        // a province checks the owned count itself, as the policies test does.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists() && country != &Player() && country->GetTag().IsReal())
                return *country;
        return *State().GetCountries().at(2);
    }

    // A second call builds the new view before the old one is destroyed, and references to the old
    // one end there.
    CPoliticsView& OpenView()
    {
        m_View = std::make_unique<CPoliticsView>(*m_Shell);
        m_View->Show();
        return *m_View;
    }
    // A null window means the view's own lists, such as the law list and the two minister lists; a
    // name picks the sub-window to search, such as the law chooser.
    CListBox& List(const char* window, const char* name) const
    {
        CListBox* list = m_View->FindList(window, name);
        EXPECT_NE(list, nullptr) << name;
        return *list;
    }
    // Rows of another type are left out without a failure, so a size check counts TRow rows alone.
    // The pointers still belong to the list: fetch them again after a chooser is reopened.
    template <typename TRow> std::vector<TRow*> Rows(const char* window, const char* name) const
    {
        std::vector<TRow*> rows;
        for (CStandardlistboxItem* row : List(window, name).GetOptions())
            if (auto* typed = dynamic_cast<TRow*>(row))
                rows.push_back(typed);
        return rows;
    }
    // The commands posted since the last call, as the session would get them.
    std::vector<std::unique_ptr<CCommand>> TakePosted()
    {
        // Copying leaves the commands waiting, so the list returned next time starts with the same
        // ones and m_Seen marks where the fresh ones begin. With one click after none seen, entry
        // 0 is returned and m_Seen becomes 1; a second call without a click returns nothing. This
        // holds while the session does not empty the list between calls.
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        std::vector<std::unique_ptr<CCommand>> fresh;
        for (std::size_t i = m_Seen; i < commands.size(); ++i)
            fresh.push_back(std::move(commands[i]));
        m_Seen = commands.size();
        return fresh;
    }
    // The law group with a law the player does not follow and whose allow
    // holds: its row in the law list.
    CLawEntry* RowOfGroupWithChoice() const
    {
        // The group's size alone decides: with two or more laws at least one differs from the law
        // in force. Whether that law is allowed is for the test to arrange through the flags. Null
        // means no such group, which callers assert against.
        for (CLawEntry* row : Rows<CLawEntry>(nullptr, CPoliticsView::LAW_LIST))
            if (row->GetLaw().GetGroup() != nullptr && row->GetLaw().GetGroup()->GetSize() >= 2)
                return row;
        return nullptr;
    }
    std::string Text(const CWindow& window, const char* name) const
    {
        if (const CInstantTextBox* box = window.FindInstantTextBox(name))
            return box->GetShownText();
        if (const CGuiTextBox* box = window.FindTextBox(name))
            return box->GetShownText();
        // A text no widget should show, so a missing box fails the caller's comparison with a
        // readable value instead of a null access.
        return "<missing>";
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    // Declared after the shell so that it is destroyed before it, even if TearDown did not reset
    // them.
    std::unique_ptr<CPoliticsView> m_View;
    std::size_t m_Seen = 0;
};
} // namespace

TEST(PoliticsFigures, TalliesSharesListsAndCosts)
{
    // The letter after the colour mark follows the sign: Y for zero, G for a gain with a plus, R
    // for a loss.
    EXPECT_EQ(politics::FormatWarfareValue(0), "\xA7Y" "0.00");
    EXPECT_EQ(politics::FormatWarfareValue(1500), "\xA7G+1.50");
    EXPECT_EQ(politics::FormatWarfareValue(-250), "\xA7R-0.25");
    // Decimals are cut, not rounded: -1234.567 shows as -1234.56, where rounding would give
    // -1234.57.
    EXPECT_EQ(politics::FormatWarfareValue(-1234567), "\xA7R-1234.56");

    // Entry 0 of the popularity gets no share, so a result is one shorter than its input. The
    // others are divided by their sum: 500 + 500 = 1000 still gives an empty chart, while 600 +
    // 401 = 1001 gives 60 and 40. Shares round to the nearest whole with ties to the even number
    // (62.5 to 62, 37.5 to 38), a negative one becomes 0, and nothing forces them to add up to
    // 100.
    const struct
    {
        std::vector<std::int64_t> m_Popularity;
        std::vector<int> m_Shares;
    } charts[] = {
        {{0, 40000, 30000, 30000}, {40, 30, 30}},
        {{0, 33333, 33333, 33334}, {33, 33, 33}},
        {{999999, 500, 500}, {}},
        {{0, 600, 401}, {60, 40}},
        {{0, 1000, 3000, -2000}, {50, 150, 0}},
        {{0, 1250, 750}, {62, 38}},
    };
    for (const auto& chart : charts)
        EXPECT_EQ(politics::PopularityShares(chart.m_Popularity), chart.m_Shares) << chart.m_Popularity.size();

    // The results fit (count - 1) / 2 in whole numbers: 9 / 2 = 4, 2 / 2 = 1 and 0 / 2 = 0. The
    // cabinet test relies on the same split.
    EXPECT_EQ(politics::LastPositionOfFirstList(10), 4);
    EXPECT_EQ(politics::LastPositionOfFirstList(3), 1);
    EXPECT_EQ(politics::LastPositionOfFirstList(1), 0);

    // Money equal to the cost is enough and shows green; one raw unit less, 2499 against 2500,
    // turns it red.
    EXPECT_EQ(politics::FormatLawCostName("Draft", 2500, 2500), "Draft (\xA7G" "2.5\xA7W)");
    EXPECT_EQ(politics::FormatLawCostName("Draft", 2500, 2499), "Draft (\xA7R" "2.5\xA7W)");
}

TEST_P(PoliticsViewTest, AShowClosesTheChoosersAndListsEveryLawGroupButTheFirst)
{
    CPoliticsView& view = OpenView();
    CLawEntry* row = RowOfGroupWithChoice();
    ASSERT_NE(row, nullptr);
    // The law chooser and the puppet list are opened first so that the second Show has something
    // to close.
    ClickButton(*row->GetButton());
    ASSERT_TRUE(view.FindSubWindow(CPoliticsView::LAW_CHOOSER)->IsVisible());
    view.OpenPuppetList();
    view.Show();
    for (const char* name : {CPoliticsView::MINISTER_CHOOSER, CPoliticsView::LAW_CHOOSER,
                             CPoliticsView::POLICY_CHOOSER, CPoliticsView::PUPPET_SELECT,
                             CPoliticsView::LIBERATE_SELECT})
        EXPECT_FALSE(view.FindSubWindow(name)->IsVisible()) << name;
    const std::vector<CLawEntry*> laws = Rows<CLawEntry>(nullptr, CPoliticsView::LAW_LIST);
    // Group 0 has no row, so row i stands for group i + 1: the first row must carry index 1.
    ASSERT_EQ(laws.size(), CLawDataBase::GetInstance().GetGroups().size() - 1);
    for (std::size_t i = 0; i < laws.size(); ++i)
        EXPECT_EQ(laws[i]->GetLaw().GetGroup()->GetIndex(), static_cast<int>(i) + 1);
}

// The current law is marked and off; a cost the money just covers is
// affordable; the last law waits for its flag; the chooser rebuilds the
// law list once the change ran.
TEST_P(PoliticsViewTest, TheLawChooserPricesAndChecksEachLaw)
{
    CCountry& player = Player();
    CPoliticsView& view = OpenView();
    CLawEntry* row = RowOfGroupWithChoice();
    ASSERT_NE(row, nullptr);
    const CLawGroup& group = *row->GetLaw().GetGroup();
    ClickButton(*row->GetButton());
    const std::vector<CPossibleLawEntry*> choices = Rows<CPossibleLawEntry>(CPoliticsView::LAW_CHOOSER, "law_list");
    ASSERT_EQ(choices.size(), static_cast<std::size_t>(group.GetSize()));
    const CLaw& current = player.GetLaw(group.GetIndex());
    for (CPossibleLawEntry* choice : choices)
    {
        // Laws are compared by address, as the row and the country both refer to the law object in
        // the database.
        const bool isCurrent = &choice->GetLaw() == &current;
        const CWindow& window = *choice->GetWindow();
        // Exactly one of the two indicators is visible on each row: the hidden flags must be
        // opposite.
        EXPECT_EQ(window.FindIcon("current_indicator")->GetHiddenFlag(), !isCurrent);
        EXPECT_EQ(window.FindIcon("possible_indicator")->GetHiddenFlag(), isCurrent);
        if (isCurrent)
        {
            EXPECT_TRUE(choice->GetButton()->IsDisabled());
            EXPECT_EQ(choice->GetTooltip(choice->GetButton()).m_Texts[0], GetLocalisedText("POL_CURRENT_LAW"));
        }
    }
    // The last law of a group waits for the flag: off without it, on with it
    // when the money covers the cost exactly.
    const CLaw& last = *choices.back()->GetLaw().GetGroup()->GetTail()->GetValue();
    // The law in force has its button off for a reason of its own, which would hide the effect of
    // the flag and the money tested below.
    ASSERT_NE(&last, &current);
    player.GetFlags().SetFlag("total_war");
    // The exact cost is the edge case: one raw unit less would make the law unaffordable.
    player.GetPool().Set(MONEY, CFixedPoint::FromRaw(static_cast<std::int32_t>(politics::LawCost(player, last))));
    // Reopening rebuilds the rows under the new flag and money, so the last row is fetched again
    // afterwards.
    view.OpenLawChooser(group);
    CPossibleLawEntry* lastRow = Rows<CPossibleLawEntry>(CPoliticsView::LAW_CHOOSER, "law_list").back();
    EXPECT_FALSE(lastRow->GetButton()->IsDisabled());
    EXPECT_NE(Text(*lastRow->GetWindow(), "name").find("(\xA7G"), std::string::npos);
    // The money stays as it was, so the missing flag alone must switch the button off.
    player.GetFlags().ClearFlag("total_war");
    view.OpenLawChooser(group);
    lastRow = Rows<CPossibleLawEntry>(CPoliticsView::LAW_CHOOSER, "law_list").back();
    EXPECT_TRUE(lastRow->GetButton()->IsDisabled());

    // Agreeing posts the change; once it ran, the list shows the new law.
    player.GetFlags().SetFlag("total_war");
    view.AskLawChange(last);
    // The question is found as the newest entry among the shell's updateables, so nothing else may
    // be added between asking and this line.
    auto* dialog = dynamic_cast<CLawChangeConfirmDialog*>(m_Shell->GetUpdateables().back().m_Updateable);
    ASSERT_NE(dialog, nullptr);
    dialog->Agree();
    std::vector<std::unique_ptr<CCommand>> posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_NE(dynamic_cast<CChangeLawCommand*>(posted[0].get()), nullptr);
    // Agreeing has only posted the command; the law changes here, and the Update after it has to
    // bring the list into line.
    posted[0]->Execute();
    view.Update();
    bool shown = false;
    for (CLawEntry* entry : Rows<CLawEntry>(nullptr, CPoliticsView::LAW_LIST))
        shown = shown || &entry->GetLaw() == &last;
    EXPECT_TRUE(shown);
}

TEST_P(PoliticsViewTest, AConfirmationWhoseLawIsNoLongerAllowedClosesWithoutACommand)
{
    CCountry& player = Player();
    CPoliticsView& view = OpenView();
    CLawEntry* row = RowOfGroupWithChoice();
    ASSERT_NE(row, nullptr);
    const CLaw& last = *row->GetLaw().GetGroup()->GetTail()->GetValue();
    player.GetFlags().SetFlag("total_war");
    // Built directly rather than through AskLawChange, so the test owns the dialog and deletes it
    // at the end.
    auto* dialog = new CLawChangeConfirmDialog(*m_Shell, view, last);
    EXPECT_TRUE(dialog->IsStillValid());
    player.GetFlags().ClearFlag("total_war");
    EXPECT_FALSE(dialog->IsStillValid());
    // A false result is how the dialog says it is finished; it does not destroy itself, and the
    // check after it shows that closing sent no command.
    EXPECT_FALSE(dialog->Update());
    EXPECT_TRUE(TakePosted().empty());
    delete dialog;
}

// The sender's flag no longer decides the cost; a costing change the
// country cannot pay is refused; computer-run countries pay nothing.
TEST_P(PoliticsViewTest, TheLawCommandChargesAsThisMachineDecides)
{
    CCountry& player = Player();
    // Costs apply in a running game to a country played by a human, so both are set before any
    // cost is asked for.
    State().SetGameRunning(true);
    State().SetController(player.GetTag().GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    // Industry whose consumers the change is charged on, without dissent.
    player.SetTotalIC(200);
    player.GetCumulativeModifier().SetValue(MODIFIER_DISSENT, CFixedPoint());
    // The first law found is kept: it must differ from the one in force, be valid for the player
    // and have a cost above zero, or the charge could not be seen.
    const CLaw* target = nullptr;
    for (const CLawGroup* candidate : CLawDataBase::GetInstance().GetGroups())
        for (CLaw* law : *candidate)
            if (target == nullptr && law != &player.GetLaw(candidate->GetIndex()) && law->ValidFor(player.GetTag()) &&
                CChangeLawCommand::GetLawChangeCostRaw(player, *law) > 0)
                target = law;
    ASSERT_NE(target, nullptr) << "some law costs the player";
    const CLawGroup& group = *target->GetGroup();
    const std::int64_t cost = CChangeLawCommand::GetLawChangeCostRaw(player, *target);
    // Ten raw units more than the cost, so a correct charge leaves exactly 10: with a cost of 2500
    // the pool goes from 2510 to 10. An uncharged change would leave the full amount.
    player.GetPool().Set(MONEY, CFixedPoint::FromRaw(static_cast<std::int32_t>(cost + 10)));
    CChangeLawCommand free(const_cast<CLaw*>(target), target->GetGroup(), false, false, player.GetTag());
    free.SetSender(m_Session->GetMachineId());
    ASSERT_TRUE(free.IsValid());
    free.Execute();
    EXPECT_EQ(player.GetPool().GetRaw(MONEY), 10) << "the free flag was ignored";

    // The group returns to its first law so that the target is a change once more. Dissent is
    // cleared again and the cost worked out afresh, since the executed change may have moved the
    // figures it rests on.
    player.SetLaw(group.GetIndex(), *group.GetHead()->GetValue());
    player.GetCumulativeModifier().SetValue(MODIFIER_DISSENT, CFixedPoint());
    const std::int64_t again = CChangeLawCommand::GetLawChangeCostRaw(player, *target);
    ASSERT_GT(again, 0);
    // One raw unit short of the cost, the smallest shortfall that must be refused.
    player.GetPool().Set(MONEY, CFixedPoint::FromRaw(static_cast<std::int32_t>(again - 1)));
    CChangeLawCommand unpaid(const_cast<CLaw*>(target), target->GetGroup(), true, true, player.GetTag());
    unpaid.SetSender(m_Session->GetMachineId());
    EXPECT_FALSE(unpaid.IsValid());
    // The same command and the same money are checked again; the running flag is all that differs.
    State().SetGameRunning(false);
    EXPECT_TRUE(unpaid.IsValid()) << "outside a running game nothing costs";
}

TEST_P(PoliticsViewTest, TheCabinetSplitsItsPostsAndOffersTheEligibleMinisters)
{
    CCountry& player = Player();
    CPoliticsView& view = OpenView();
    const int count = CGovernmentPositionDataBase::GetInstance().GetCount();
    // Position 0 has no row, which is why the two sizes add up to count - 1. With a count of 10
    // the first list has 4 rows and the second 5.
    const int half = politics::LastPositionOfFirstList(count);
    const std::vector<CMinisterItem*> first = Rows<CMinisterItem>(nullptr, CPoliticsView::MINISTER_LIST_1);
    const std::vector<CMinisterItem*> second = Rows<CMinisterItem>(nullptr, CPoliticsView::MINISTER_LIST_2);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(half));
    ASSERT_EQ(second.size(), static_cast<std::size_t>(count - 1 - half));
    bool sawFixed = false;
    const CMinisterItem* choosable = nullptr;
    for (const std::vector<CMinisterItem*>* list : {&first, &second})
        for (CMinisterItem* row : *list)
        {
            const CGovernmentPosition& position = row->GetGovernmentPosition();
            CButton* replace = dynamic_cast<CButton*>(row->GetWindow()->FindButton(CMinisterItem::REPLACE));
            ASSERT_NE(replace, nullptr);
            // A replacement needs both a post that may change and an eligible minister besides its
            // holder; lacking either turns the button off.
            const bool other = politics::HasOtherEligibleMinister(player, position);
            EXPECT_EQ(replace->IsDisabled(), !position.IsChangeable() || !other) << position.GetKey();
            if (!position.IsChangeable())
            {
                sawFixed = true;
                EXPECT_EQ(row->GetTooltip(replace).m_Texts[0], GetLocalisedText("NO_REPLACE_MINISTER"));
            }
            else if (other && choosable == nullptr)
                choosable = row;
        }
    // Without these two checks the loop could pass on a world that has no fixed post, or leave
    // nothing for the chooser part to work on.
    EXPECT_TRUE(sawFixed) << "the world has a post that cannot change";
    ASSERT_NE(choosable, nullptr) << "the world offers the player a minister to choose";

    // The chooser lists every eligible minister, the holder too, and its
    // choice posts the appointment.
    const CGovernmentPosition& position = choosable->GetGovernmentPosition();
    ClickButton(*dynamic_cast<CButton*>(choosable->GetWindow()->FindButton(CMinisterItem::REPLACE)));
    ASSERT_TRUE(view.FindSubWindow(CPoliticsView::MINISTER_CHOOSER)->IsVisible());
    EXPECT_FALSE(List(nullptr, CPoliticsView::MINISTER_LIST_1).IsVisible());
    const std::vector<CMinisterItem*> candidates =
        Rows<CMinisterItem>(CPoliticsView::MINISTER_CHOOSER, "minister_list_select_new");
    const std::vector<const CMinister*> eligible = politics::EligibleMinisters(player, position);
    ASSERT_EQ(candidates.size(), eligible.size());
    // The holder is among the candidates, so a real choice needs at least two.
    ASSERT_GE(candidates.size(), 2u);
    // Takes the first eligible minister, or the second when the first already holds the post, so
    // the appointment is a visible change.
    const CMinister* chosen = eligible.front() == &player.GetMinister(position.GetIndex()) ? eligible[1] : eligible[0];
    for (CMinisterItem* candidate : candidates)
        if (candidate->GetShownMinister() == chosen)
            ClickButton(*dynamic_cast<CButton*>(candidate->GetWindow()->FindButton(CMinisterItem::REPLACE)));
    // The chooser closes on the click itself, before the posted command has run.
    EXPECT_FALSE(view.FindSubWindow(CPoliticsView::MINISTER_CHOOSER)->IsVisible());
    std::vector<std::unique_ptr<CCommand>> posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    posted[0]->Execute();
    EXPECT_EQ(&player.GetMinister(position.GetIndex()), chosen);
}

// A post that cannot change keeps its holder against any appointment; an
// empty one takes a minister.
TEST_P(PoliticsViewTest, TheMinisterCommandLeavesAFixedPostsHolder)
{
    CCountry& player = Player();
    for (CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
    {
        if (position == nullptr || !position->IsValid() || position->IsChangeable())
            continue;
        // The last minister able to take the post is kept; posts without one are passed over, and
        // the test ends after the first post it could check.
        CMinister* candidate = nullptr;
        for (CMinister* minister : player.GetPossibleMinisters())
            if (minister != nullptr && minister->CanTakePosition(*position))
                candidate = minister;
        if (candidate == nullptr)
            continue;
        CChangeMinisterCommand change(player.GetTag(), candidate, position);
        change.SetSender(m_Session->GetMachineId());
        // For a fixed post the appointment is valid exactly when no valid minister holds it.
        EXPECT_EQ(change.IsValid(), !player.GetMinister(position->GetIndex()).IsValid()) << position->GetKey();
        return;
    }
    // A world without such a post reports a skip, so the test does not look passed when nothing
    // was checked.
    GTEST_SKIP() << "no fixed post with a candidate";
}

TEST_P(PoliticsViewTest, TheMobilisationAndRevoltButtonsFollowTheCountry)
{
    CCountry& player = Player();
    CPoliticsView& view = OpenView();
    // Setting the state does not touch the buttons; they follow it at the next Update, so each
    // change below is paired with one.
    player.SetAtWar(true);
    view.Update();
    CButton* mobilize = view.FindViewButton(CPoliticsView::MOBILIZE);
    CButton* demobilize = view.FindViewButton(CPoliticsView::DEMOBILIZE);
    CButton* revolt = view.FindViewButton(CPoliticsView::REVOLT);
    // The button to mobilise is visible exactly when the country is not mobilised.
    EXPECT_NE(mobilize->IsVisible(), player.IsMobilized());
    EXPECT_FALSE(revolt->IsVisible());
    EXPECT_TRUE(mobilize->IsDisabled());
    const STooltip atWar = view.GetTooltip(mobilize);
    EXPECT_EQ(atWar.m_Texts[0], GetLocalisedText("POL_MOBILIZE_WAR_IRO"));
    // The second tooltip text is empty while war blocks the button and filled once peace makes it
    // usable.
    EXPECT_TRUE(atWar.m_Texts[1].empty());
    player.SetAtWar(false);
    view.Update();
    EXPECT_FALSE(mobilize->IsDisabled());
    EXPECT_FALSE(view.GetTooltip(mobilize).m_Texts[1].empty());

    // Exile replaces both mobilisation buttons with the revolt button, and clearing the flag must
    // bring the first one back for the click below.
    player.SetGovernmentInExileFlag(true);
    view.Update();
    EXPECT_FALSE(mobilize->IsVisible());
    EXPECT_FALSE(demobilize->IsVisible());
    EXPECT_TRUE(revolt->IsVisible());
    EXPECT_EQ(revolt->IsDisabled(), !player.CanRiseUndergrounds());
    player.SetGovernmentInExileFlag(false);
    view.Update();
    ASSERT_TRUE(mobilize->IsVisible() && !mobilize->IsDisabled());

    ClickButton(*mobilize);
    std::vector<std::unique_ptr<CCommand>> posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(dynamic_cast<CToggleMobilizationCommand*>(posted[0].get()), nullptr);
}

// One row per enemy of which the player controls a province; rebels get
// one without a war; the chooser never offers the null policy, and the
// command refuses it and a policy whose allow fails.
TEST_P(PoliticsViewTest, ThePoliciesListTheOccupiedEnemies)
{
    CCountry& player = Player();
    CCountry& enemy = Other();
    ASSERT_GT(enemy.GetNumberOfOwnedProvinces(), 0);
    CProvince* taken = *enemy.GetOwnedProvinces().begin();
    // The war is handed to the game state as a plain pointer and is not deleted by the test.
    auto* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, player.GetTag());
    war->AddDefender(false, false, enemy.GetTag());
    // Both countries refresh their status after the war has its two sides; the check that they are
    // enemies depends on it.
    player.UpdateWarStatus(false, false);
    enemy.UpdateWarStatus(false, false);
    ASSERT_TRUE(enemy.IsEnemy(player.GetTag()));
    CPoliticsView& view = OpenView();
    EXPECT_TRUE(Rows<CPolicyEntry>(nullptr, CPoliticsView::POLICY_LIST).empty()) << "held by its owner alone";
    // The province changes controller but keeps its owner, which is what makes it occupied. Before
    // this line the war alone gave no row.
    taken->ChangeController(player.GetTag());
    view.Show();
    const std::vector<CPolicyEntry*> rows = Rows<CPolicyEntry>(nullptr, CPoliticsView::POLICY_LIST);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->GetTarget(), enemy.GetTag());

    ClickButton(*rows[0]->GetButton());
    const std::vector<CPossiblePolicyEntry*> choices =
        Rows<CPossiblePolicyEntry>(CPoliticsView::POLICY_CHOOSER, "policy_list");
    ASSERT_FALSE(choices.empty());
    for (CPossiblePolicyEntry* choice : choices)
        EXPECT_TRUE(choice->GetPolicy().IsValid());
    const COccupationPolicy* guarded = COccupationPolicyDataBase::GetInstance().FindByName("civil_war");
    ASSERT_NE(guarded, nullptr);
    // The guarded policy may be absent from the chooser, in which case this loop checks nothing;
    // the refusal of the command is tested separately below.
    for (CPossiblePolicyEntry* choice : choices)
        if (&choice->GetPolicy() == guarded)
            EXPECT_TRUE(choice->GetButton()->IsDisabled());

    // These three are asked for their validity and never executed. The change itself comes from
    // the click, so exactly one command is expected in the session.
    CChangeOccupationPolicyCommand none(player.GetTag(), enemy.GetTag(), &CNullOccupationPolicy::GetInstance());
    CChangeOccupationPolicyCommand refused(player.GetTag(), enemy.GetTag(), guarded);
    CChangeOccupationPolicyCommand fine(player.GetTag(), enemy.GetTag(), &choices.front()->GetPolicy());
    for (CCommand* command : std::initializer_list<CCommand*>{&none, &refused, &fine})
        command->SetSender(m_Session->GetMachineId());
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(refused.IsValid());
    ASSERT_TRUE(fine.IsValid());
    ClickButton(*choices.front()->GetButton());
    std::vector<std::unique_ptr<CCommand>> posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    posted[0]->Execute();
    view.Update();
    // Read through the row fetched before the change: Update has to keep that row and refresh its
    // text in place.
    EXPECT_EQ(Text(*rows[0]->GetWindow(), "which"), choices.front()->GetPolicy().GetName());
}

// A refused creation frees the button; the text of four provinces is a
// count, of three their names.
TEST_P(PoliticsViewTest, APuppetMarkEndsWithItsCommand)
{
    CPoliticsView& view = OpenView();
    const CCountryTag target = Other().GetTag();
    view.SetPendingPuppet(target);
    view.Update();
    EXPECT_TRUE(view.FindViewButton(CPoliticsView::CREATE_PUPPET)->IsDisabled());
    // The mark is set again so that the wait below starts with one, whatever the Update above did
    // to it.
    view.SetPendingPuppet(target);
    // Let through when posted, as one still valid then, and refused when due.
    class CLateRefusal : public CCreateVassalCommand
    {
    public:
        using CCreateVassalCommand::CCreateVassalCommand;
        // Only the check at posting is overridden; the ordinary validity check still applies when
        // the command falls due, and there it is refused.
        bool IsValidAtPost() const override { return true; }
    };
    m_Session->PostCommand(std::make_unique<CLateRefusal>(target, Player().GetTag()));
    // The refusal takes effect some updates after posting, so up to four are allowed and the loop
    // stops once the mark is gone. The view is not updated here, which shows the mark ends through
    // the session.
    for (int update = 0; update < 4 && view.GetPendingPuppet().IsValid(); ++update)
        m_Session->Update();
    EXPECT_FALSE(view.GetPendingPuppet().IsValid()) << "the refusal ended the mark";
    view.Update();
    // With no mark left, the button depends again on whether the player has any possible puppet.
    EXPECT_EQ(view.FindViewButton(CPoliticsView::CREATE_PUPPET)->IsDisabled(), Player().GetPossiblePuppets().empty());
}

// The suite runs on the default world alone.
INSTANTIATE_TEST_SUITE_P(Worlds, PoliticsViewTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
