// The date widget and the decision row on the tiny generated world, built
// from the world's interface file: the date's steps and bounds as one
// table, the buttons it enables and the text it shows; the row's button
// following the decision's conditions, its three tooltips read alike on
// every hover without a draw of the game's generator, and the one command
// its button posts, which a forged sender cannot carry.

#include "screens/date_widget.h"
#include "screens/decision_entry.h"

#include "commands/execute_decision_command.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/text_lexer.h"
#include "persistence/reader.h"
#include "script/event_text.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "script/decision.h"
#include "script/event_scope.h"
#include "worldgen/panel_widget_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The decision's allow condition holds while the country's variable
// "open" is 1 and its potential condition while "shown" is not 1; its
// effect picks one of two variables at random.
constexpr const char* PANEL_DECISIONS = R"(
diplomatic_decisions = {
	panel_test = {
		potential = { NOT = { check_variable = { which = shown value = 1 } } }
		allow = { check_variable = { which = open value = 1 } }
		effect = {
			random_list = {
				50 = { change_variable = { which = heads value = 1 } }
				50 = { change_variable = { which = tails value = 1 } }
			}
		}
	}
}
)";

class PanelWidgetsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {PANEL_WIDGET_GUI_PATH}; }
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedStart = CDefines::GetInstance().GetStartDate().ToString();
        m_SavedEnd = CDefines::GetInstance().GetEndDate().ToString();
    }
    void TearDown() override
    {
        SetGameDates(m_SavedStart, m_SavedEnd);
        CDecisionDataBase::SetInstance(nullptr);
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        ScreenWorldTest::TearDown();
    }

    static void SetGameDates(const std::string& start, const std::string& end)
    {
        const std::string text = "start_date = \"" + start + "\"\nend_date = \"" + end + "\"\n";
        CReader reader("defines", new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()),
                                                                   CStream::TYPE_TEXT, true),
                                                 true));
        CDefines::GetInstance().Read(reader);
    }

    const CDecision& LoadDecision()
    {
        const std::filesystem::path file = m_User / "panel_tests" / "decisions.txt";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << PANEL_DECISIONS;
        EXPECT_TRUE(CDecisionDataBase::GetInstance().LoadDecisionFile("panel_tests/decisions.txt"));
        const CDecision* decision = CDecisionDataBase::GetInstance().FindDecision("panel_test");
        EXPECT_NE(decision, nullptr);
        return *decision;
    }
    CCountry& Player() const { return *State().GetCountries().at(1); }
    void SetVariable(const char* name, int value) const
    {
        Player().GetVariables().SetVariable(name, CFixedPoint::FromRaw(value * 1000));
    }
    CEventScope PlayerScope() const
    {
        CEventScope scope(11, nullptr);
        scope.SetCountry(Player().GetTag());
        return scope;
    }
    CCommandList Posted() const
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    }

    std::string m_SavedStart;
    std::string m_SavedEnd;
};
} // namespace

// Each arrow's step from a date, within the dates of the game: a year is
// 365 days, a month is what the calendar's month step gives, and a step out
// of range stops at the bound it crossed; with the end before the start
// every step ends at the start.
TEST_P(PanelWidgetsTest, TheArrowsStepTheDateWithinTheGamesDates)
{
    CWindow* window = m_Gui->CreateWindow(CDateWidget::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    CDateWidget widget(window);
    EXPECT_EQ(widget.m_Date, COrvDate("1.1.1"));
    COrvDate monthOn("1936.1.31");
    monthOn.AddMonths(1);
    const struct
    {
        const char* m_Button;
        const char* m_From;
        COrvDate m_To;
        const char* m_Start;
        const char* m_End;
    } cases[] = {
        {"year_up", "1936.3.1", COrvDate("1937.3.1"), "1936.1.1", "1948.1.1"},
        {"year_down", "1937.3.1", COrvDate("1936.3.1"), "1936.1.1", "1948.1.1"},
        {"month_up", "1936.1.31", monthOn, "1936.1.1", "1948.1.1"},
        {"month_down", "1936.3.3", COrvDate("1936.2.3"), "1936.1.1", "1948.1.1"},
        {"day_up", "1936.12.31.23", COrvDate("1937.1.1.23"), "1936.1.1", "1948.1.1"},
        {"hour_down", "1936.2.1", COrvDate("1936.1.31.23"), "1936.1.1", "1948.1.1"},
        {"year_up", "1947.12.1", COrvDate("1948.1.1"), "1936.1.1", "1948.1.1"},
        {"hour_up", "1948.1.1", COrvDate("1948.1.1"), "1936.1.1", "1948.1.1"},
        {"day_down", "1936.1.1.5", COrvDate("1936.1.1"), "1936.1.1", "1948.1.1"},
        {"year_down", "1936.6.1", COrvDate("1936.1.1"), "1936.1.1", "1948.1.1"},
        {"hour_up", "1939.6.1", COrvDate("1940.1.1"), "1940.1.1", "1939.1.1"},
        {"year_down", "1945.1.1", COrvDate("1940.1.1"), "1940.1.1", "1939.1.1"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::string(test.m_Button) + " from " + test.m_From);
        SetGameDates(test.m_Start, test.m_End);
        widget.m_Date = COrvDate(test.m_From);
        auto* button = dynamic_cast<CButton*>(window->FindButton(test.m_Button));
        ASSERT_NE(button, nullptr);
        ClickButton(*button);
        EXPECT_EQ(widget.m_Date.ToString(), test.m_To.ToString());
        const CInstantTextBox* text = window->FindInstantTextBox(CDateWidget::DATE_TEXT);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetShownText(), ToShortText(test.m_To, true, true));
    }
    EXPECT_EQ(COrvDate("1937.3.1").GetHours() - COrvDate("1936.3.1").GetHours(), 8760);
}

// Disabling takes every arrow off and a click then changes nothing;
// enabling gives them back.
TEST_P(PanelWidgetsTest, TheWidgetEnablesAndDisablesItsEightArrows)
{
    CWindow* window = m_Gui->CreateWindow(CDateWidget::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    SetGameDates("1936.1.1", "1948.1.1");
    CDateWidget widget(window);
    widget.m_Date = COrvDate("1940.5.5");
    widget.Disable();
    EXPECT_FALSE(widget.m_Enabled);
    for (const char* name : CDateWidget::BUTTONS)
    {
        auto* button = dynamic_cast<CButton*>(window->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->IsDisabled()) << name;
        ClickButton(*button);
    }
    EXPECT_EQ(widget.m_Date, COrvDate("1940.5.5"));
    widget.Enable();
    EXPECT_TRUE(widget.m_Enabled);
    for (const char* name : CDateWidget::BUTTONS)
        EXPECT_FALSE(dynamic_cast<CButton*>(window->FindButton(name))->IsDisabled()) << name;
    // A window without the buttons takes the widget without a fault.
    CDateWidget bare(nullptr);
    bare.OnYearUp();
    bare.Disable();
}

// The button starts disabled while the allow condition fails; each Update
// follows both conditions.
TEST_P(PanelWidgetsTest, TheDecisionButtonFollowsBothConditions)
{
    NewGameFromHistory();
    const CDecision& decision = LoadDecision();
    SetVariable("open", 0);
    CDecisionEntry row(m_Gui.get(), nullptr, nullptr, decision, CDecisionEntry::WINDOW_TYPE, PlayerScope());
    ASSERT_NE(row.GetButton(), nullptr);
    EXPECT_TRUE(row.GetButton()->IsDisabled());
    const CInstantTextBox* name = row.GetWindow()->FindInstantTextBox(CDecisionEntry::NAME_TEXT);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetShownText(), decision.GetTitleText(PlayerScope()));
    EXPECT_FALSE(name->GetShownText().empty());
    const struct
    {
        int m_Open;
        int m_Shown;
        bool m_Enabled;
    } steps[] = {{1, 0, true}, {1, 1, false}, {1, 0, true}, {0, 0, false}};
    for (const auto& step : steps)
    {
        SetVariable("open", step.m_Open);
        SetVariable("shown", step.m_Shown);
        row.Update();
        EXPECT_EQ(!row.GetButton()->IsDisabled(), step.m_Enabled) << step.m_Open << " " << step.m_Shown;
    }
}

// The title's description, the effects and the allow condition, each the
// same on every hover, with the game's generator untouched; an element of
// no row gets nothing.
TEST_P(PanelWidgetsTest, TheDecisionTooltipsReadAlikeOnEveryHover)
{
    NewGameFromHistory();
    const CDecision& decision = LoadDecision();
    CDecisionEntry row(m_Gui.get(), nullptr, nullptr, decision, CDecisionEntry::WINDOW_TYPE, PlayerScope());
    CWindow* window = row.GetWindow();
    ASSERT_NE(window, nullptr);
    const CGuiObject* name = window->FindInstantTextBox(CDecisionEntry::NAME_TEXT);
    const CGuiObject* icon = window->FindIcon(CDecisionEntry::INFO_ICON);
    const std::int32_t draws = GetRandomCount();
    const struct
    {
        const CGuiObject* m_Element;
        std::string m_Text;
    } cases[] = {
        {name, decision.GetDescText(PlayerScope())},
        {row.GetButton(), decision.GetEffectText(PlayerScope())},
        {icon, TrimScriptText(decision.GetAllow().GetListDescription(PlayerScope(), false, 0))},
    };
    for (const auto& test : cases)
    {
        ASSERT_NE(test.m_Element, nullptr);
        EXPECT_TRUE(row.OwnsElement(test.m_Element));
        EXPECT_FALSE(test.m_Text.empty());
        for (int hover = 0; hover < 3; ++hover)
            EXPECT_EQ(row.GetTooltip(test.m_Element).m_Texts[0], test.m_Text) << test.m_Element->GetName();
    }
    EXPECT_EQ(GetRandomCount(), draws);
    CDecisionEntry other(m_Gui.get(), nullptr, nullptr, decision, CDecisionEntry::WINDOW_TYPE, PlayerScope());
    EXPECT_FALSE(row.OwnsElement(other.GetButton()));
    EXPECT_TRUE(row.GetTooltip(other.GetButton()).m_Texts[0].empty());
}

// The button posts one command for the player's country, which the game
// runs only from the machine that sent it.
TEST_P(PanelWidgetsTest, TheDecisionButtonPostsOneCommandThatAForgedSenderCannotCarry)
{
    NewGameFromHistory();
    State().SetLocalTag(Player().GetTag());
    const CDecision& decision = LoadDecision();
    SetVariable("open", 1);
    CDecisionEntry row(m_Gui.get(), nullptr, nullptr, decision, CDecisionEntry::WINDOW_TYPE, PlayerScope());
    ASSERT_FALSE(row.GetButton()->IsDisabled());
    const std::size_t before = Posted().size();
    ClickButton(*row.GetButton());
    CCommandList posted = Posted();
    ASSERT_EQ(posted.size(), before + 1);
    auto* command = dynamic_cast<CExecuteDecisionCommand*>(posted.back().get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetDecision(), "panel_test");
    EXPECT_EQ(command->GetScope().GetCountry(), Player().GetTag());
    command->SetSender(m_Session->GetMachineId());
    EXPECT_TRUE(command->IsValid());
    command->SetSender(m_Session->GetMachineId() + 7);
    EXPECT_FALSE(command->IsValid());
    EXPECT_EQ(Player().GetVariables().GetVariable("heads") + Player().GetVariables().GetVariable("tails"),
              CFixedPoint::FromRaw(0));
}

INSTANTIATE_TEST_SUITE_P(Worlds, PanelWidgetsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
