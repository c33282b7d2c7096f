// The production screen on the tiny generated world, its windows built from
// the world's interface on the recording device: the sliders' steps, spread
// and locks, when the distribution is posted, the automation arrows, the
// goods texts, and the build queue's rows with their cancels.

#include "screens/production/production_view.h"

#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "ai/script_api.h"
#include "application/in_game_idler.h"
#include "commands/distribution_commands.h"
#include "commands/queue_commands.h"
#include "commands/set_automation_command.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "map/building.h"
#include "map/province.h"
#include "rules/strategic_resource.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/lua_state.h"
#include "screens/production/build_queue_entry.h"
#include "screens/production/economy_slider.h"
#include "screens/production/multi_cancel_prompt.h"
#include "screens/production/production_figures.h"
#include "screens/production/production_sliders.h"
#include "screens/top_bar_figures.h"
#include "source/screens/screen_world_fixture.h"
#include "support/stepped_clock.h"
#include "text/localised_text.h"
#include "unitcommands/organisation_commands.h"
#include "units/construction.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/owned_units.h"
#include "units/unit_kinds.h"
#include "worldgen/gui_writer.h"
#include "worldgen/production_writer.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Ties the human player to the country at index 1 and puts a clock into the view that moves only
// when a test sets it, so the timing of the posts can be checked exactly.
class ProductionViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {DIALOG_GUI_PATH, PRODUCTION_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
        // Player() searches by machine id, so the human player has to be added first.
        Player().SetCountry(State().GetLocalTag());
        Country().SetTotalIC(IC);
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
        m_View = std::make_unique<CProductionView>(*m_Shell);
        auto clock = std::make_unique<CSteppedClock>();
        // The pointer is taken before the clock is moved into the view, which owns it from then
        // on.
        m_Clock = clock.get();
        m_View->SetClock(std::move(clock));
    }
    void TearDown() override
    {
        // The view refers to the shell and the shell to the session, so they are taken down in
        // that order.
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // The balancing test's slider values add up to this number when nothing is left over.
    static constexpr int IC = 60;
    CHumanPlayer& Player() { return State().FindHumanPlayer(m_Session->GetMachineId()); }
    static CCountry& Country() { return *State().GetCountries().at(1); }
    CProductionSliders& Sliders() const { return m_View->GetSliders(); }
    // Counts from the head of the slider list. FindSetting goes by the setting's number, which
    // runs the other way: position 5 is setting 0.
    CEconomySlider& At(std::size_t position) const { return *Sliders().GetSliders().at(position); }

    // A fresh copy of everything that still waits, including what was posted earlier in the test.
    CCommandList Posted() const
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    }
    template <class T>
    std::vector<const T*> PostedOf(const CCommandList& commands) const
    {
        // The pointers lead into the list passed in, so a caller who reads the commands has to
        // keep that list in a variable of its own.
        std::vector<const T*> found;
        for (const std::unique_ptr<CCommand>& command : commands)
            if (const auto* typed = dynamic_cast<const T*>(command.get()))
                found.push_back(typed);
        return found;
    }
    // Passing the temporary list is fine here, since just the count is left when it is destroyed.
    std::size_t InvestmentsPosted() const { return PostedOf<CChangeInvestmentCommand>(Posted()).size(); }
    // Runs the waiting automation commands, as the session would.
    void RunAutomationCommands()
    {
        // Commands of other types, and invalid ones, are passed over but counted in m_Ran, so they
        // are not run by a later call either.
        CCommandList commands = Posted();
        for (std::size_t index = m_Ran; index < commands.size(); ++index)
            if (auto* automation = dynamic_cast<CSetAutomationCommand*>(commands[index].get());
                automation != nullptr && automation->IsValid())
                automation->Execute();
        m_Ran = commands.size();
    }
    // The player drags the slider: the bar marks the change and tells its observers.
    static void Drag(CEconomySlider& slider, float value)
    {
        // The bar works in thousandths, so 16.0 becomes 16000. The tests call the slider's own
        // SetValue to arrange values, and this where the player has to be seen as the cause.
        slider.GetBar()->SetValue(ToThousandths(value), true, true);
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CProductionView> m_View;
    // Owned by the view; not to be used once the view is reset.
    CSteppedClock* m_Clock = nullptr;
    std::size_t m_Ran = 0;
};

// Adds a convoy order to the country's build queue. Progress and duration are raw thousandths, so
// the duration is 30 and a progress of 5000 is 5; the size is the number in the series.
CConstruction& AddConvoyOrder(CCountry& country, bool escort, int progress, int size = 1)
{
    auto order = std::make_unique<CConvoyConstruction>(escort);
    order->SetSize(size);
    order->SetDuration(CFixedPoint::FromRaw(30000));
    order->SetProgress(CFixedPoint::FromRaw(progress));
    order->SetCountry(country.GetTag());
    // The rows, the prompts and the commands all name a construction by its id.
    order->CreateId();
    return country.AddConstruction(std::move(order));
}
} // namespace

TEST(ProductionFigures, GoodsTextsShowTheStockAndTheDaysBalance)
{
    // Both numbers lose their fraction. The colour goes by the sign of the full change, so -999 is
    // a red 0 and not a yellow one. A gain carries a plus, while a loss has no minus and is told
    // by its colour alone.
    const struct
    {
        std::int64_t m_Stock;
        std::int64_t m_Change;
        const char* m_Text;
    } cases[] = {
        {12'500, 0, "12 (\xA7Y" "0\xA7W)"},
        {12'500, 2'500, "12 (\xA7G+2\xA7W)"},
        {12'500, -999, "12 (\xA7R" "0\xA7W)"},
        {999, -3'100, "0 (\xA7R" "3\xA7W)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(production_figures::FormatGoods(c.m_Stock, c.m_Change), c.m_Text) << c.m_Change;
    // A second number of 0 is left out together with its brackets.
    EXPECT_EQ(production_figures::FormatShips(7, 0), "7");
    EXPECT_EQ(production_figures::FormatShips(7, 15), "7 (+15)");
}

TEST(ProductionFigures, TheAutomationLevelWrapsBothWays)
{
    const struct
    {
        int m_Level;
        int m_Step;
        int m_Next;
    } cases[] = {{0, 1, 1}, {2, 1, 3}, {3, 1, 0}, {9, 1, 0}, {0, -1, 3}, {3, -1, 2}, {-4, -1, 3}, {7, -1, 6}};
    // The levels run from 0 to 3. A step up past 3 gives 0, so 9 does too; a step down below 0
    // gives 3, so -4 does too. A step down from 7 gives 6 and is not cut to the range.
    for (const auto& c : cases)
        EXPECT_EQ(CProductionView::StepSliderLevel(c.m_Level, c.m_Step), c.m_Next) << c.m_Level << " " << c.m_Step;
    // A third of 0.02 is less than a hundredth, so the step is raised to 0.01; the sign of the
    // remainder is kept.
    EXPECT_EQ(CProductionSliders::SpreadStep(0.02f, 3), 0.01f);
    EXPECT_EQ(CProductionSliders::SpreadStep(-0.02f, 3), -0.01f);
    // The whole remainder is under a hundredth, so there is nothing to hand out.
    EXPECT_EQ(CProductionSliders::SpreadStep(0.004f, 3), 0.0f);
    EXPECT_EQ(CProductionSliders::SpreadStep(0.6f, 3), 0.2f);
    EXPECT_EQ(CProductionSliders::SpreadStep(1.0f, 0), 0.0f) << "no adjustable slider takes nothing";
    // A half rounds away from zero on both sides: 12.345 to 12.35 and -12.345 to -12.35.
    EXPECT_FLOAT_EQ(CEconomySlider::RoundToHundredths(12345), 12.35f);
    EXPECT_FLOAT_EQ(CEconomySlider::RoundToHundredths(-12345), -12.35f);
}

// Values keep their thousandths; steps stay inside 0 and the slider's top,
// a locked slider takes none, and each step answers the change it made.
TEST_P(ProductionViewTest, SlidersStoreThousandthsAndStepInsideTheirRange)
{
    CEconomySlider& slider = At(1);
    slider.SetTotal(100.0f);
    slider.SetValue(12.3456f);
    // 12.3456 is 12345.6 thousandths, which rounds to 12346.
    EXPECT_EQ(slider.GetBar()->GetValueThousandths(), 12346);
    slider.SetValue(-0.0004f);
    // -0.4 of a thousandth rounds to 0, so no negative value is stored.
    EXPECT_EQ(slider.GetBar()->GetValueThousandths(), 0);
    EXPECT_FLOAT_EQ(slider.GetMaximum(), 100.0f);

    // The step is rounded to hundredths and then held in the range. From 5, -7 can take off just
    // 5; 2.004 counts as 2.00 and 0.004 as nothing; from 99, 3 adds 1; -2.005 becomes -2.01 and
    // leaves 2.99.
    const struct
    {
        float m_Value;
        float m_Delta;
        float m_Change;
        float m_After;
    } cases[] = {
        {5.0f, -7.0f, -5.0f, 0.0f}, {5.0f, 2.004f, 2.0f, 7.0f}, {5.0f, 0.004f, 0.0f, 5.0f},
        {99.0f, 3.0f, 1.0f, 100.0f}, {5.0f, -2.005f, -2.01f, 2.99f},
    };
    for (const auto& c : cases)
    {
        slider.SetValue(c.m_Value);
        EXPECT_NEAR(CProductionSliders::StepSlider(slider, c.m_Delta), c.m_Change, 1e-4f) << c.m_Value << " " << c.m_Delta;
        // The tolerance is one stored thousandth.
        EXPECT_NEAR(slider.GetValue(), c.m_After, 1e-3f) << c.m_Value << " " << c.m_Delta;
    }
    slider.SetValue(5.0f);
    slider.Lock();
    EXPECT_TRUE(slider.IsLocked());
    // A step on a locked slider answers 0, so a caller adding up the changes knows that nothing
    // was taken.
    EXPECT_EQ(CProductionSliders::StepSlider(slider, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 5.0f);
}

// A remainder spreads over the sliders neither held nor locked, from the
// last setting on, a hundredth at least each; what the player drags stays.
TEST_P(ProductionViewTest, TheBalancingSpreadsTheRemainderOverTheFreeSliders)
{
    m_View->Show();
    const struct
    {
        float m_Remainder;
        std::vector<float> m_Changes;  // of the free sliders, from the head
    } cases[] = {
        {0.02f, {0.01f, 0.01f, 0.0f}},
        {0.004f, {0.0f, 0.0f, 0.0f}},
        {-0.6f, {-0.2f, -0.2f, -0.2f}},
    };
    // With positions 3 and 4 locked and lend-lease at 0, positions 0 to 2 are left to take the
    // remainder.
    At(3).Lock();
    At(4).Lock();
    for (const auto& c : cases)
    {
        // Lend-lease (the last position) stays at 0: the country gives none.
        const float values[] = {10.0f, 10.0f, 10.0f, 15.0f, 15.0f - c.m_Remainder, 0.0f};
        // The values add up to 60 less the remainder. For -0.6 the sum is 60.6, so each of the
        // three free sliders gives up 0.2; for 0.02 the first two take 0.01 each and nothing is
        // left for the third.
        for (std::size_t position = 0; position < 6; ++position)
            At(position).SetValue(values[position]);
        Sliders().Balance(false);
        for (std::size_t position = 0; position < 3; ++position)
            EXPECT_NEAR(At(position).GetValue() - values[position], c.m_Changes[position], 1e-3f)
                << c.m_Remainder << " at " << position;
        EXPECT_FLOAT_EQ(At(3).GetValue(), 15.0f) << "a locked slider keeps its value";
    }

    // The player drags one, holding its button: the others absorb the
    // difference, and the distribution waits to be posted.
    Sliders().SetChanged(false);
    // The last round left other values. Setting them again this way, after the flag was cleared,
    // leaves the drag below as the player's one change.
    for (std::size_t position = 0; position < 6; ++position)
        At(position).SetValue(std::vector<float>{10.0f, 10.0f, 10.0f, 15.0f, 15.0f, 0.0f}[position]);
    Drag(At(0), 16.0f);
    // The pressed button is how Balance knows which slider is held. Left idle, the dragged slider
    // would be open to change like the other free ones.
    At(0).GetBar()->GetSlider()->SetState(CButton::STATE_PRESSED);
    Sliders().Balance(false);
    // Let go again at once, so the slider does not count as held any longer.
    At(0).GetBar()->GetSlider()->SetState(CButton::STATE_IDLE);
    EXPECT_FLOAT_EQ(At(0).GetValue(), 16.0f);
    // The drag brings the sum to 66, so the two free sliders give up 6 of their 20. The tolerance
    // leaves room for one hundredth lost in the rounding.
    EXPECT_NEAR(At(1).GetValue() + At(2).GetValue(), 14.0f, 0.011f);
    EXPECT_TRUE(Sliders().IsChanged());
}

// Locking lend-lease (setting 0 of six) posts entry 5 once; the command
// makes it the country's, which the save and the hash hold.
TEST_P(ProductionViewTest, ALockLeavesAsACommandForTheLastEntry)
{
    m_View->Show();
    // Setting 0 stands last in the list, and its entry is 5 - 0 = 5.
    Sliders().FindSetting(0)->Lock();
    Sliders().Balance(false);
    // The command still waits and the country's lock is still 0, so a plain comparison with the
    // country would post it a second time.
    Sliders().Balance(false);
    const CCommandList commands = Posted();
    const std::vector<const CSetAutomationCommand*> locks = PostedOf<CSetAutomationCommand>(commands);
    ASSERT_EQ(locks.size(), 1u) << "posted once while it waits";
    EXPECT_EQ(locks[0]->GetField(), CSetAutomationCommand::FIELD_SLIDER_LOCK);
    EXPECT_EQ(locks[0]->GetEntry(), 5);
    EXPECT_EQ(locks[0]->GetValue(), 1);
    EXPECT_EQ(Country().GetSliderLocks().at(5), 0) << "the screen writes nothing itself";
    RunAutomationCommands();
    EXPECT_EQ(Country().GetSliderLocks().at(5), 1);
    // A rebuilt screen starts with it locked.
    CProductionView again(*m_Shell);
    EXPECT_TRUE(again.GetSliders().FindSetting(0)->IsLocked());
    // The neighbouring setting stays free, which would fail if the entry were off by one.
    EXPECT_FALSE(again.GetSliders().FindSetting(1)->IsLocked());
}

// Opened and closed untouched the screen posts nothing; a drag posts once
// within a second, and a change closed at once posts on close. Nothing is
// posted while the computer runs production or the IC is 0.
TEST_P(ProductionViewTest, TheDistributionIsPostedOnlyWhenThePlayerChangedIt)
{
    m_View->Show();
    m_View->Update();
    // Far more than a second has gone by, so the missing change is what keeps the distribution
    // from being posted.
    m_Clock->m_Seconds = 5.0;
    m_View->Update();
    m_View->OnClose();
    m_View->Hide();
    EXPECT_EQ(InvestmentsPosted(), 0u);

    m_View->Show();
    // Relative to the present value, so the drag is a real change whatever the country's setting
    // is.
    Drag(At(1), At(1).GetValue() + 2.0f);
    m_Clock->m_Seconds = 5.5;
    m_View->Update();
    EXPECT_EQ(InvestmentsPosted(), 0u) << "within the second";
    // 1.1 seconds after the last update before the drag, at 5.0, so the wait is over.
    m_Clock->m_Seconds = 6.1;
    m_View->Update();
    EXPECT_EQ(InvestmentsPosted(), 1u);
    // Another full interval passes without a drag; the post has used up the change.
    m_Clock->m_Seconds = 7.5;
    m_View->Update();
    EXPECT_EQ(InvestmentsPosted(), 1u);
    const CCommandList waiting = Posted();
    const std::vector<const CChangeInvestmentCommand*> posted = PostedOf<CChangeInvestmentCommand>(waiting);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->GetShares().size(), 6u);
    EXPECT_EQ(posted[0]->GetCountry(), Country().GetTag());

    // The clock stays at 7.5, so the update and the close together must make one post, not two.
    Drag(At(2), At(2).GetValue() + 1.0f);
    m_View->Update();
    m_View->OnClose();
    EXPECT_EQ(InvestmentsPosted(), 2u) << "closed at once";

    // Set on the player directly, without a command, since this test is about the distribution.
    Player().SetAutomation(CProductionView::AUTOMATION_ENTRY, 1);
    m_View->Show();
    Drag(At(1), At(1).GetValue() + 1.0f);
    m_View->Update();
    m_View->OnClose();
    EXPECT_EQ(InvestmentsPosted(), 2u) << "the computer runs production";

    // Production goes back to the player, so that the missing IC is the one thing left to hold the
    // post back.
    Player().SetAutomation(CProductionView::AUTOMATION_ENTRY, 0);
    m_View->Show();
    Country().SetTotalIC(0);
    m_View->Update();
    // Shares of a total of 0 cannot be worked out, so the list is empty rather than six zeros.
    EXPECT_TRUE(Sliders().MakeShares().empty());
    Drag(At(1), 1.0f);
    m_View->Update();
    m_View->OnClose();
    EXPECT_EQ(InvestmentsPosted(), 2u) << "no IC to share";
}

// Four presses of the left arrow come back to 0; the right one at 0 gives
// 3 and one call of the script with ten arguments; stepping to 0 calls
// none. The game's generators stay as they were.
TEST_P(ProductionViewTest, TheAutomationArrowsPostTheLevelAndCallTheScriptWithTheScreensGenerator)
{
    // The initialiser is set before the old state is released, so that the next state made has the
    // script interface registered.
    SetLuaStateInitialiser(RegisterScriptApi);
    ReleaseLuaState();
    struct SReleased
    {
        ~SReleased()
        {
            SetLuaStateInitialiser(nullptr);
            ReleaseLuaState();
        }
    } released;
    lua_State* lua = GetLuaState();
    // Replaces the script's function with one that records its call. The length form of select
    // counts nil arguments too, and select(3, ...) gives the third argument, the others behind it
    // being dropped. The level starts at -1, so a call that never came shows.
    ASSERT_EQ(luaL_dostring(lua, "calls = 0 arguments = 0 level = -1\n"
                                 "function BalanceProductionSliders(...)\n"
                                 "  calls = calls + 1 arguments = select('#', ...) level = select(3, ...)\n"
                                 "end\n"),
              LUA_OK);
    // Reads a global number and pops it again, so the script's stack is as deep after the read as
    // before.
    const auto luaInt = [lua](const char* name) {
        lua_getglobal(lua, name);
        const int value = static_cast<int>(lua_tointeger(lua, -1));
        lua_pop(lua, 1);
        return value;
    };
    // Copies by value, to be compared with the live generators at the end.
    const CMersenneTwister global = GetGlobalRandomGenerator();
    const CMersenneTwister ai = State().GetAIRandom(1, CGameState::AI_SITE_MAIN);
    m_View->Show();
    CButton* left = dynamic_cast<CButton*>(m_View->GetWindow()->FindButton("slider_arrow_left"));
    CButton* right = dynamic_cast<CButton*>(m_View->GetWindow()->FindButton("slider_arrow_right"));
    ASSERT_TRUE(left != nullptr && right != nullptr);
    // The left arrow steps up, 1, 2, 3 and then 0, while the right one steps down, which is why it
    // goes from 0 to 3 below.
    for (int press = 1; press <= 4; ++press)
    {
        ClickButton(*left);
        // The command has to run before the next click, because the step starts from the level
        // stored for the player, not from a number kept by the button.
        RunAutomationCommands();
        EXPECT_EQ(Player().GetSliderAutomation(), press % 4) << press;
    }
    EXPECT_EQ(luaInt("calls"), 3) << "levels 1 to 3 call, 0 does not";
    EXPECT_EQ(m_View->GetReplaceCountdown(), CProductionView::REPLACE_FRAMES);
    m_View->RefreshAutomationText();
    EXPECT_EQ(CProductionView::GetSliderLevelText(0), GetLocalisedText("AUTOMATE_MANUAL"));

    ClickButton(*right);
    RunAutomationCommands();
    EXPECT_EQ(Player().GetSliderAutomation(), 3);
    EXPECT_EQ(luaInt("calls"), 4);
    EXPECT_EQ(luaInt("arguments"), 10);
    EXPECT_EQ(luaInt("level"), 3);
    // State and index are both compared: most draws of a Mersenne Twister just move the index, and
    // the state changes when a block is used up.
    EXPECT_EQ(GetGlobalRandomGenerator().GetState(), global.GetState());
    EXPECT_EQ(GetGlobalRandomGenerator().GetIndex(), global.GetIndex());
    EXPECT_EQ(State().GetAIRandom(1, CGameState::AI_SITE_MAIN).GetState(), ai.GetState());
    EXPECT_EQ(State().GetAIRandom(1, CGameState::AI_SITE_MAIN).GetIndex(), ai.GetIndex());
}

// 130 constructions fill the list 128 at a time; a move to the front keeps
// every row object; a row shows the series left.
TEST_P(ProductionViewTest, TheQueueRowsFollowTheConstructionsWithoutBeingMadeAgain)
{
    CCountry& country = Country();
    // The first order is a series of 4, which is how it is recognised after the move below.
    for (int order = 0; order < 130; ++order)
        AddConvoyOrder(country, order % 2 == 1, 0, order == 0 ? 4 : 1);
    m_View->Show();
    CListBox* list = m_View->FindList(CProductionView::BUILD_QUEUE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetRowCount(), 128);
    // The first fill stopped at 128, so a second pass has to add the last 2 rows.
    m_View->SyncBuildQueue();
    ASSERT_EQ(list->GetRowCount(), 130);
    // A copy of the row pointers, so the same objects can be looked for after the move.
    const std::vector<CStandardlistboxItem*> before = list->GetOptions();

    const CID moved = country.GetConstructions().at(70)->GetId();
    CChangePriorityCommand(country.GetTag(), moved, -2).Execute();
    ASSERT_EQ(country.GetConstructions().front()->GetId(), moved);
    m_View->SyncBuildQueue();
    // A reference and not a copy: it is read again after the cancel below and then shows the
    // shortened list.
    const std::vector<CStandardlistboxItem*>& after = list->GetOptions();
    ASSERT_EQ(after.size(), 130u);
    EXPECT_EQ(after[0], before[70]);
    // The row from 70 is now first, so rows 1 to 70 are the former 0 to 69 and the rows from 71 on
    // have not moved.
    for (std::size_t row = 1; row < after.size(); ++row)
        EXPECT_EQ(after[row], before[row <= 70 ? row - 1 : row]) << row;
    // Keeping the objects is not enough: each row also has to stand for the construction at its
    // own place in the queue.
    for (std::size_t row = 0; row < after.size(); ++row)
        EXPECT_EQ(dynamic_cast<CBuildQueueEntry*>(after[row])->GetConstructionId(),
                  country.GetConstructions()[row]->GetId());

    // A cancelled construction's row goes; the others stay.
    CCancelUnitConstructionCommand(country.GetTag(), country.GetConstructions().back()->GetId()).Execute();
    m_View->SyncBuildQueue();
    EXPECT_EQ(list->GetRowCount(), 129);
    EXPECT_EQ(after[0], before[70]);

    // The series of 4 went from row 0 to row 1 when the other order jumped ahead. It shows +3, the
    // ones after the first, and the single order in the next row shows nothing.
    const CWindow* first = dynamic_cast<CBuildQueueEntry*>(list->GetOptions()[1])->GetWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FindInstantTextBox("series_info")->GetShownText(), "+3");
    EXPECT_EQ(dynamic_cast<CBuildQueueEntry*>(list->GetOptions()[2])->GetWindow()->FindInstantTextBox("series_info")->GetShownText(),
              "");
}

TEST_P(ProductionViewTest, TheSpeedTextFollowsTheStatus)
{
    CLocalisedText partial("PEN_PARTIAL_PROGRESS");
    partial.SetParameter("PERC", "99");
    const struct
    {
        int m_Status;
        std::string m_Text;
    } cases[] = {
        {1000, GetLocalisedText("PEN_FULL_SPEED")}, {995, top_bar_figures::RenderText(partial)},
        {0, GetLocalisedText("PEN_NO_PROGRESS")}, {-5, GetLocalisedText("PEN_NO_PROGRESS")},
    };
    // The status is in thousandths: 995 is cut to 99 percent and not rounded to 100, and
    // everything from 0 down reads as no progress.
    for (const auto& c : cases)
        EXPECT_EQ(CBuildQueueEntry::GetSpeedText(c.m_Status), c.m_Text) << c.m_Status;
}

// Ctrl collects the like constructions no further along, in queue order:
// transports with transports, escorts with escorts.
TEST_P(ProductionViewTest, ACtrlCancelCollectsTheLikeConstructionsNoFurtherAlong)
{
    CCountry& country = Country();
    // Ids are kept rather than references, since one of these constructions is cancelled further
    // down.
    const CID transport0 = AddConvoyOrder(country, false, 0).GetId();
    const CID transport5 = AddConvoyOrder(country, false, 5000).GetId();
    const CID escort0 = AddConvoyOrder(country, true, 0).GetId();
    const CID transport9 = AddConvoyOrder(country, false, 9000).GetId();
    const CID lone = AddConvoyOrder(country, true, 4000).GetId();
    // The clicked construction is part of its own result. The transport at 9000 takes those at 0
    // and 5000 along, the one at 5000 leaves the 9000 out, and the escort at 4000 takes the other
    // escort and no transport.
    const struct
    {
        CID m_Clicked;
        std::vector<CID> m_Collected;
    } cases[] = {
        {transport0, {transport0}},
        {transport9, {transport0, transport5, transport9}},
        {transport5, {transport0, transport5}},
        {lone, {escort0, lone}},
        {escort0, {escort0}},
    };
    for (const auto& c : cases)
    {
        const CConstruction* clicked = FindQueuedConstruction(country, c.m_Clicked);
        ASSERT_NE(clicked, nullptr);
        EXPECT_EQ(CBuildQueueEntry::CollectLike(country, *clicked), c.m_Collected) << c.m_Clicked.GetId();
    }

    // The prompt cancels those still there when agreed to, nothing when declined.
    const std::size_t before = PostedOf<CCancelUnitConstructionCommand>(Posted()).size();
    auto* declined = new CMultiCancelPrompt(*m_Shell, {transport0, transport5});
    // The prompt is handed to the shell, as in the game, and is not deleted here.
    m_Shell->AddUpdateable(declined);
    declined->Decline();
    EXPECT_EQ(PostedOf<CCancelUnitConstructionCommand>(Posted()).size(), before);
    // This one is cancelled directly, without being posted, so the next prompt still lists an id
    // that is no longer in the queue.
    CCancelUnitConstructionCommand(country.GetTag(), transport5).Execute();
    auto* agreed = new CMultiCancelPrompt(*m_Shell, {transport0, transport5, transport9});
    m_Shell->AddUpdateable(agreed);
    agreed->Agree();
    const CCommandList waiting = Posted();
    const std::vector<const CCancelUnitConstructionCommand*> cancels = PostedOf<CCancelUnitConstructionCommand>(waiting);
    // Three ids were given and one is gone, so two cancels are added, in the order of the list.
    ASSERT_EQ(cancels.size(), before + 2);
    EXPECT_EQ(cancels[before]->GetConstruction(), transport0);
    EXPECT_EQ(cancels[before + 1]->GetConstruction(), transport9);
}

// The row's cancel asks first: declining posts nothing, agreeing posts the
// cancel of the row's construction.
TEST_P(ProductionViewTest, TheRowsCancelPostsOnlyWhenThePlayerAgrees)
{
    const CID order = AddConvoyOrder(Country(), false, 0).GetId();
    m_View->Show();
    CListBox* list = m_View->FindList(CProductionView::BUILD_QUEUE);
    ASSERT_EQ(list->GetRowCount(), 1);
    auto* row = dynamic_cast<CBuildQueueEntry*>(list->GetOptions()[0]);
    CButton* cancel = dynamic_cast<CButton*>(row->GetWindow()->FindButton("cancel"));
    ASSERT_NE(cancel, nullptr);
    // Declining comes first: the waiting list is never emptied, so the 0 expected then could not
    // be checked after the agreed round.
    for (const bool agree : {false, true})
    {
        ClickButton(*cancel);
        ASSERT_FALSE(m_Shell->GetUpdateables().empty());
        // The dialog a click opens is the last entry of the shell's list, even if others stand
        // before it.
        auto* dialog = dynamic_cast<COrvDialog*>(m_Shell->GetUpdateables().back().m_Updateable);
        ASSERT_NE(dialog, nullptr);
        if (agree)
            dialog->Agree();
        else
            dialog->Decline();
        const CCommandList waiting = Posted();
        const std::vector<const CCancelUnitConstructionCommand*> cancels =
            PostedOf<CCancelUnitConstructionCommand>(waiting);
        ASSERT_EQ(cancels.size(), agree ? 1u : 0u);
        if (agree)
            EXPECT_EQ(cancels[0]->GetConstruction(), order);
    }
    // The agreed cancel was posted but not run, so the row and its construction are still there
    // for this click.
    ClickButton(*dynamic_cast<CButton*>(row->GetWindow()->FindButton("max_prio")));
    const CCommandList waiting = Posted();
    const std::vector<const CChangePriorityCommand*> moves = PostedOf<CChangePriorityCommand>(waiting);
    ASSERT_EQ(moves.size(), 1u);
    // The same -2 that moves a construction to the front in the queue test above.
    EXPECT_EQ(moves[0]->GetDirection(), -2);
}

// The tests below this line are covered too, since the suite is put together when the program
// starts and not where this line stands.
INSTANTIATE_TEST_SUITE_P(Worlds, ProductionViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

// The theatre button runs the country's computer opponent in a context of
// its own: the attach commands it makes reach the session, and the game's
// streams are left alone.
TEST_P(ProductionViewTest, TheTheatreButtonPostsTheAttachCommandsOfTheCountrysAI)
{
    // The computer opponents are started just when this country has none, so that a running set is
    // not started twice.
    if (State().FindAI(Country().GetTag().GetIndex()) == nullptr)
        State().StartAI();
    ASSERT_NE(State().FindAI(Country().GetTag().GetIndex()), nullptr);
    // A loose division and a headquarters of the one theatre, over its
    // province; a province the country does not hold takes its theatre from
    // the headquarters'.
    CProvince* home = nullptr;
    // The check for null keeps the first province found, though the loop goes on to the end.
    for (CProvince* province : State().GetProvinces())
        if (home == nullptr && province != nullptr && province->GetProvinceID() > 0)
            home = province;
    ASSERT_NE(home, nullptr);
    // Builds both units alike: the owner, the province and the id are set before the country takes
    // the unit over.
    const auto make = [this, home](int level) -> CUnit& {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(Country().GetTag());
        made->SetLocation(home);
        made->RegisterId(CUnit::TakeNewId());
        return Country().AddUnit(std::move(made));
    };
    CUnit& loose = make(LEVEL_DIVISION);
    CUnit& headquarters = make(LEVEL_THEATRE);
    // Clears out the country's theatres, so the one made below is the only one that can claim the
    // division.
    Country().GetAIStrategy().DeleteTheatres();
    auto theatre = std::make_unique<CTheatre>(Country().GetTag());
    theatre->RegisterId(CID(CTheatre::ID_TYPE, 4711));
    theatre->AddProvince(*home);
    // The theatre names its headquarters by id, so the unit has to exist first.
    theatre->SetUnitId(headquarters.GetId());
    Country().GetAIStrategy().AddTheatre(std::move(theatre));
    const CMersenneTwister global = GetGlobalRandomGenerator();

    m_View->Show();
    auto* button = dynamic_cast<CButton*>(m_View->GetWindow()->FindButton("theatres_assign_button"));
    ASSERT_NE(button, nullptr);
    ClickButton(*button);
    // The button may post other attachments as well, so the test looks for this one pair and does
    // not count commands.
    bool attached = false;
    const CCommandList posted = Posted();
    for (const CAttachUnitCommand* attach : PostedOf<CAttachUnitCommand>(posted))
        attached = attached || (attach->GetUnitId() == loose.GetId() && attach->GetParentId() == headquarters.GetId());
    EXPECT_TRUE(attached) << "the loose division goes to its theatre's headquarters";
    EXPECT_EQ(GetGlobalRandomGenerator().GetState(), global.GetState());
    // The theatre goes before the headquarters that it names.
    Country().GetAIStrategy().DeleteTheatres();
    for (CUnit* unit : {&loose, &headquarters})
    {
        // Each unit leaves its province before the country drops it.
        unit->SetLocation(nullptr);
        Country().RemoveUnit(*unit);
    }
}

// A strategic resource tells its effect for the country and, for every
// province of it, its holder and how much of its infrastructure stands; a
// capital building's button gives the building's description.
TEST_P(ProductionViewTest, TheStrategicResourceAndTheCapitalBuildingsExplainThemselves)
{
    const CStrategicResource* resource = nullptr;
    for (const CStrategicResource* entry : CStrategicResourceDataBase::GetInstance().GetEntries())
        if (resource == nullptr && entry != nullptr && entry->IsValid())
            resource = entry;
    if (resource == nullptr)
        GTEST_SKIP() << "no strategic resource in this world";
    CProvince* province = nullptr;
    for (CProvince* candidate : State().GetProvinces())
        if (province == nullptr && candidate != nullptr && candidate->GetProvinceID() > 0)
            province = candidate;
    ASSERT_NE(province, nullptr);
    // Remembered so that the province can be given back its own resource further down.
    CStrategicResource& before = province->GetStrategicResource();
    province->SetStrategicResource(const_cast<CStrategicResource&>(*resource));
    // The level makes the country a holder of the resource, and the modifiers are worked out again
    // before the screen is opened.
    Country().SetStrategicResourceLevel(resource->GetIndex(), 1);
    Country().UpdateModifiers();
    m_View->Show();
    const CListBox* list = m_View->GetWindow()->FindListBox(CProductionView::STRATEGIC_RESOURCES);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->GetOptions().empty());
    const CGuiObject* icon = list->GetOptions().front()->GetWindow()->FindIcon(CProductionView::STRATEGIC_RESOURCE_ICON);
    ASSERT_NE(icon, nullptr);
    const std::string text = m_View->GetTooltip(icon).m_Texts[0];
    // Without a base infrastructure the share is -1 per mille.
    const std::int64_t base = province->GetMaxInfrastructure().GetRaw();
    // Worked in 64 bits, so that multiplying the raw value by 1000 cannot overflow. Raw 5000 of
    // 10000 gives 500 per mille.
    const std::int64_t share = base != 0 ? std::int64_t{province->GetInfrastructure().GetRaw()} * 1000 / base : -1;
    // A reverse search limited to position 0 asks whether the text starts with the name.
    EXPECT_EQ(text.rfind(resource->GetName(), 0), 0u) << text;
    EXPECT_NE(text.find("\n@" + province->GetController().ToString() + "  " + province->GetName() + " - "),
              std::string::npos)
        << text;
    // Per mille times 100 is thousandths of a percent: 500 becomes 50000 and shows as 50.00%.
    EXPECT_NE(text.find(ThousandthsToString(static_cast<std::int32_t>(share * 100), 2) + "%\xA7W"), std::string::npos)
        << text;
    // The resource, its level and the modifiers go back before the second half, which may leave
    // the test early.
    province->SetStrategicResource(before);
    Country().SetStrategicResourceLevel(resource->GetIndex(), 0);
    Country().UpdateModifiers();

    const CBuilding* capital = nullptr;
    // Takes the first capital building that has a button in this window under its own key; a
    // capital building without one is passed over.
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
        if (capital == nullptr && building != nullptr && building->IsCapital() &&
            m_View->GetWindow()->FindButton(building->GetKey()) != nullptr)
            capital = building;
    if (capital == nullptr)
        GTEST_SKIP() << "no capital building's button in this world";
    const std::string described = m_View->GetTooltip(m_View->GetWindow()->FindButton(capital->GetKey())).m_Texts[0];
    EXPECT_EQ(described.rfind(capital->GetModifierDescription() + "\n", 0), 0u) << described;
}
