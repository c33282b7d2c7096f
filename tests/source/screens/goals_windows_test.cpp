// The triggered-modifiers and victory-conditions windows on the tiny
// generated world, built from its menu bar interface on the recording
// device, with modifiers and conditions of the tests' own: what the lists
// hold as the player's country changes, the rows' states and bars, the
// daily refresh, the shell's toggles and which elements give tooltips.

#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"

#include "application/in_game_idler.h"
#include "console/console_switches.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "rules/date.h"
#include "rules/triggered_modifier.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "worldgen/menu_bar_writer.h"

#include "valkenrathlib/persistence/script_test_support.h"
#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The modifiers of the tests: one for every country, without conditions;
// one while the country has the flag "concerned", met by the flags a, b and
// c; and one while it has the flag "last".
constexpr const char* TEST_MODIFIERS = "everywhere = { icon = 2 global_ic = 0.100 }\n"
                                       "counted = { icon = 3 potential = { has_country_flag = concerned }\n"
                                       "  trigger = { has_country_flag = a has_country_flag = b has_country_flag = c }\n"
                                       "  dissent = 1 }\n"
                                       "latest = { icon = 5 potential = { has_country_flag = last }\n"
                                       "  trigger = { has_country_flag = a } dissent = 2 }\n";

// Five conditions of the allies, two of the axis, one of the comintern.
constexpr const char* TEST_CONDITIONS = "allies = { ALLIES_ONE = { trigger = { has_country_flag = a } }\n"
                                        "  ALLIES_TWO = { } ALLIES_THREE = { } ALLIES_FOUR = { } ALLIES_FIVE = { } }\n"
                                        "axis = { AXIS_ONE = { } AXIS_TWO = { } }\n"
                                        "comintern = { COMINTERN_ONE = { } }\n";

std::string ShownText(const CWindow* window, const std::string& name)
{
    const CInstantTextBox* box = window != nullptr ? window->FindInstantTextBox(name) : nullptr;
    return box != nullptr ? box->GetShownText() : std::string("<none>");
}

int FrameOf(const CWindow* window, const std::string& name)
{
    const CIcon* icon = window != nullptr ? window->FindIcon(name) : nullptr;
    return icon != nullptr ? icon->GetObjectParameter() : -1;
}

bool IsShown(const CWindow* window, const std::string& name)
{
    const CIcon* element = window != nullptr ? window->FindIcon(name) : nullptr;
    return element != nullptr && element->IsVisible();
}

class GoalsWindowsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {MENU_BAR_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        LoadTriggeredModifiers(CTriggeredModifierDataBase::GetInstance(),
                               script_test::MakeTextReader(TEST_MODIFIERS));
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
            {
                m_Player = country;
                break;
            }
        ASSERT_NE(m_Player, nullptr);
        State().SetLocalTag(m_Player->GetTag());
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->BuildSmallWindows();
        ASSERT_NE(Modifiers().GetWindow(), nullptr);
        ASSERT_NE(Goals().GetWindow(), nullptr);
    }
    void TearDown() override
    {
        m_Shell.reset();
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        ScreenWorldTest::TearDown();
    }

    CTriggeredModifiersView& Modifiers() const { return *m_Shell->GetModifiersWindow(); }
    CVictoryConditionsView& Goals() const { return *m_Shell->GetGoalsWindow(); }
    void SetFlags(std::initializer_list<const char*> names) const
    {
        for (const char* name : {"concerned", "last", "a", "b", "c"})
            m_Player->GetFlags().ClearFlag(name);
        for (const char* name : names)
            m_Player->GetFlags().SetFlag(name);
    }
    static void NextDay()
    {
        COrvDate date = State().GetDate();
        date.AddDays(1);
        State().SetDate(date);
    }
    static const CTriggeredModifier& Modifier(const char* tag)
    {
        return *CTriggeredModifierDataBase::GetInstance().FindByName(tag);
    }
    std::vector<std::string> ListedModifiers() const
    {
        std::vector<std::string> tags;
        for (const CTriggeredModifierItem* row : Modifiers().GetRows())
            tags.push_back(row->GetModifier() != nullptr ? row->GetModifier()->GetTag() : "<none>");
        return tags;
    }
    static CWindow* RowWindow(const CStandardlistboxItem* row) { return row->GetWindow(); }

    void LoadConditions(int numberToChoose) const
    {
        CVictoryConditionManager& manager = State().GetVictoryConditions();
        manager.Load(*script_test::MakeTextReader(TEST_CONDITIONS));
        manager.SetNumberToChoose(numberToChoose);
    }
    static CFaction& Faction(const char* tag) { return CIdeologyDataBase::GetInstance().GetFaction(tag); }
    void Join(const char* tag) const
    {
        if (m_Player->GetFaction().IsValid())
            m_Player->LeaveFaction(false);
        m_Player->JoinFaction(&Faction(tag), false, false);
    }
    // Every condition of the faction chosen; the first count fulfilled.
    static void ChooseAll(const char* tag, int fulfilled)
    {
        CVictoryConditionManager& manager = State().GetVictoryConditions();
        const int index = manager.FindFaction(Faction(tag));
        ASSERT_GE(index, 0) << tag;
        CVictoryConditionManager::CChoices choices;
        for (const auto& condition : manager.GetConditions(index))
            choices.emplace_back(condition->GetName(), condition->GetDate().ToString());
        manager.SetChosen(Faction(tag), choices);
        int count = 0;
        for (const auto& condition : manager.GetConditions(index))
            condition->SetFulfilled(count++ < fulfilled);
    }
    std::vector<std::string> ListedConditions() const
    {
        std::vector<std::string> names;
        for (const CVictoryConditionItem* row : Goals().GetRows())
            names.push_back(row->GetCondition() != nullptr ? row->GetCondition()->GetName() : "<none>");
        return names;
    }

    CCountry* m_Player = nullptr;
    std::unique_ptr<CInGameIdler> m_Shell;
};

// The list holds the modifiers whose potential holds, in the database's
// order; opening refreshes at once, later refreshes wait for the next day,
// and a modifier that stops concerning the country drops out with the
// later rows moving up.
TEST_P(GoalsWindowsTest, TheModifiersListFollowsThePotentialsOncePerDay)
{
    SetFlags({"concerned", "last", "a", "b"});
    EXPECT_FALSE(Modifiers().IsVisible());
    m_Shell->ToggleModifiersWindow();
    ASSERT_TRUE(Modifiers().IsVisible());
    EXPECT_EQ(ListedModifiers(), (std::vector<std::string>{"everywhere", "counted", "latest"}));
    EXPECT_EQ(Modifiers().GetLastDay(), -1);

    // The toggle's refresh was today's; the next frame refreshes once more,
    // then the list waits for the next day.
    SetFlags({"last", "a", "b"});
    Modifiers().Update();
    EXPECT_EQ(ListedModifiers(), (std::vector<std::string>{"everywhere", "latest"}));
    SetFlags({"concerned", "last", "a", "b"});
    Modifiers().Update();
    EXPECT_EQ(ListedModifiers(), (std::vector<std::string>{"everywhere", "latest"}));
    NextDay();
    Modifiers().Update();
    EXPECT_EQ(ListedModifiers(), (std::vector<std::string>{"everywhere", "counted", "latest"}));

    // The row that showed "counted" shows "latest" after the next day.
    const std::vector<CTriggeredModifierItem*> rows = Modifiers().GetRows();
    SetFlags({"last", "a"});
    NextDay();
    Modifiers().Update();
    ASSERT_EQ(Modifiers().GetRows().size(), 2u);
    EXPECT_EQ(Modifiers().GetRows()[1], rows[1]);
    EXPECT_EQ(ShownText(RowWindow(rows[1]), "modifier_name"), Modifier("latest").GetName());
    EXPECT_EQ(FrameOf(RowWindow(rows[1]), "modifier_strip"), Modifier("latest").GetIcon());

    // A hidden window refreshes nothing.
    m_Shell->ToggleModifiersWindow();
    EXPECT_FALSE(Modifiers().IsVisible());
    SetFlags({"concerned", "last"});
    NextDay();
    Modifiers().Update();
    EXPECT_EQ(ListedModifiers(), (std::vector<std::string>{"everywhere", "latest"}));
}

// Met over total conditions and the bar at one frame past the percentage;
// no conditions give 0 / 0 and the empty bar. Inactive rows' backgrounds are
// disabled and drawn in the fourth frame, active ones in the first; the
// strip shows the modifier's icon either way.
TEST_P(GoalsWindowsTest, AModifiersRowShowsItsConditionsAndWhetherItIsActive)
{
    SetFlags({"concerned", "a", "c"});
    m_Player->SetTriggeredModifierActive(Modifier("everywhere"), true);
    m_Shell->ToggleModifiersWindow();
    const std::vector<CTriggeredModifierItem*> rows = Modifiers().GetRows();
    ASSERT_EQ(rows.size(), 2u);
    CWindow* everywhere = RowWindow(rows[0]);
    CWindow* counted = RowWindow(rows[1]);
    EXPECT_EQ(ShownText(counted, "modifier_status"), "2 / 3");
    EXPECT_EQ(FrameOf(counted, "modifier_progress"), 66 + 1);
    EXPECT_EQ(ShownText(everywhere, "modifier_status"), "0 / 0");
    EXPECT_EQ(FrameOf(everywhere, "modifier_progress"), 1);
    EXPECT_EQ(ShownText(counted, "modifier_effect"), Modifier("counted").GetTooltip());

    EXPECT_FALSE(rows[0]->GetBackground()->IsDisabled());
    EXPECT_EQ(FrameOf(everywhere, "modifier_strip"), 2);
    EXPECT_TRUE(rows[1]->GetBackground()->IsDisabled());
    EXPECT_EQ(FrameOf(counted, "modifier_entry_bg"), CTriggeredModifierItem::INACTIVE_FRAME);
    EXPECT_EQ(FrameOf(counted, "modifier_strip"), 3);

    SetFlags({"concerned", "a", "b", "c"});
    m_Player->SetTriggeredModifierActive(Modifier("counted"), true);
    NextDay();
    Modifiers().Update();
    EXPECT_FALSE(rows[1]->GetBackground()->IsDisabled());
    EXPECT_EQ(FrameOf(counted, "modifier_entry_bg"), CTriggeredModifierItem::ACTIVE_FRAME);
    EXPECT_EQ(FrameOf(counted, "modifier_strip"), 3);
    EXPECT_EQ(ShownText(counted, "modifier_status"), "3 / 3");
    EXPECT_EQ(FrameOf(counted, "modifier_progress"), 101);
}

TEST(ProgressBarFrameTest, ThePercentageIsKeptWithinTheBarsFrames)
{
    EXPECT_EQ(ProgressBarFrame(2, 3), 67);
    EXPECT_EQ(ProgressBarFrame(0, 5), 1);
    EXPECT_EQ(ProgressBarFrame(5, 5), 101);
    EXPECT_EQ(ProgressBarFrame(7, 5), 101);
    EXPECT_EQ(ProgressBarFrame(-1, 5), 1);
    EXPECT_EQ(ProgressBarFrame(3, 0), 1);
}

// Only a row's info icon answers, through the shell's dispatcher too; the
// text describes the modifier's conditions for the player's country.
TEST_P(GoalsWindowsTest, OnlyTheInfoIconsOfBothWindowsGiveTheirTooltips)
{
    SetTooltipsShown(true);
    SetFlags({"concerned", "a"});
    LoadConditions(5);
    Join("allies");
    m_Shell->ToggleModifiersWindow();
    const CTriggeredModifierItem* counted = Modifiers().GetRows().at(1);
    std::string text;
    EXPECT_FALSE(Modifiers().GetTooltip(RowWindow(counted)->FindElement("modifier_name"), text));
    EXPECT_FALSE(Modifiers().GetTooltip(counted->GetBackground(), text));
    ASSERT_TRUE(Modifiers().GetTooltip(counted->GetInfo(), text));
    std::string expected;
    counted->GetTooltipText(expected);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(text, expected);
    EXPECT_EQ(m_Shell->GetElementTooltip(counted->GetInfo()).m_Texts[0], expected);

    m_Shell->ToggleGoalsWindow();
    EXPECT_FALSE(Modifiers().IsVisible());
    const CVictoryConditionItem* first = Goals().GetRows().at(0);
    text.clear();
    EXPECT_FALSE(Goals().GetTooltip(RowWindow(first)->FindElement("vc_name"), text));
    ASSERT_TRUE(Goals().GetTooltip(first->GetInfo(), text));
    std::string described;
    DescribeVictoryCondition(*first->GetCondition(), described);
    EXPECT_FALSE(described.empty());
    EXPECT_EQ(text, described);
    EXPECT_EQ(m_Shell->GetElementTooltip(first->GetInfo()).m_Texts[0], described);
}

// The allies' background over one row per allied condition, the three
// factions' standings over the common count, and the rows' marks.
TEST_P(GoalsWindowsTest, TheGoalsWindowShowsThePlayersFactionAndTheStandings)
{
    LoadConditions(5);
    Join("allies");
    ChooseAll("allies", 2);
    ChooseAll("axis", 2);
    m_Shell->ToggleGoalsWindow();
    ASSERT_TRUE(Goals().IsVisible());
    CWindow* window = Goals().GetWindow();
    EXPECT_TRUE(IsShown(window, "vc_bg_allies"));
    EXPECT_FALSE(IsShown(window, "vc_bg_axis"));
    EXPECT_FALSE(IsShown(window, "vc_bg_com"));
    EXPECT_EQ(ListedConditions(), (std::vector<std::string>{"ALLIES_ONE", "ALLIES_TWO", "ALLIES_THREE",
                                                            "ALLIES_FOUR", "ALLIES_FIVE"}));
    EXPECT_TRUE(Goals().GetList()->IsVisible());
    EXPECT_EQ(ShownText(window, "vc_allies_progress_text"), "2 / 5");
    EXPECT_EQ(FrameOf(window, "vc_allies_progress"), 40 + 1);
    EXPECT_EQ(ShownText(window, "vc_axis_progress_text"), "2 / 5");
    EXPECT_EQ(ShownText(window, "vc_comintern_progress_text"), "0 / 5");
    EXPECT_EQ(FrameOf(window, "vc_comintern_progress"), 1);
    const std::vector<CVictoryConditionItem*> rows = Goals().GetRows();
    EXPECT_EQ(FrameOf(RowWindow(rows[0]), "vc_entry_bg"), CVictoryConditionItem::FULFILLED_FRAME);
    EXPECT_EQ(FrameOf(RowWindow(rows[2]), "vc_entry_bg"), CVictoryConditionItem::OPEN_FRAME);

    // The marks follow at the next day.
    const_cast<CVictoryCondition*>(rows[0]->GetCondition())->SetFulfilled(false);
    Goals().Update();
    EXPECT_EQ(FrameOf(RowWindow(rows[0]), "vc_entry_bg"), CVictoryConditionItem::FULFILLED_FRAME);
    NextDay();
    Goals().Update();
    EXPECT_EQ(FrameOf(RowWindow(rows[0]), "vc_entry_bg"), CVictoryConditionItem::OPEN_FRAME);
    EXPECT_EQ(ShownText(window, "vc_allies_progress_text"), "1 / 5");

    // Another faction: its background and its rows at the next frame.
    Join("axis");
    Goals().Update();
    EXPECT_TRUE(IsShown(window, "vc_bg_axis"));
    EXPECT_FALSE(IsShown(window, "vc_bg_allies"));
    EXPECT_EQ(ListedConditions(), (std::vector<std::string>{"AXIS_ONE", "AXIS_TWO"}));
}

// More fulfilled conditions than the count fill the bar and no more; a count
// of 0 shows 0 / 0 and the empty bar.
TEST_P(GoalsWindowsTest, TheStandingsKeepToTheBarsFrames)
{
    LoadConditions(1);
    Join("allies");
    ChooseAll("allies", 3);
    m_Shell->ToggleGoalsWindow();
    EXPECT_EQ(ShownText(Goals().GetWindow(), "vc_allies_progress_text"), "3 / 1");
    EXPECT_EQ(FrameOf(Goals().GetWindow(), "vc_allies_progress"), 101);

    State().GetVictoryConditions().SetNumberToChoose(0);
    NextDay();
    Goals().Update();
    for (const char* faction : CVictoryConditionsView::FACTIONS)
        EXPECT_EQ(FrameOf(Goals().GetWindow(), "vc_" + std::string(faction) + "_progress"), 1) << faction;
    EXPECT_EQ(ShownText(Goals().GetWindow(), "vc_comintern_progress_text"), "0 / 0");
}

// A country that leaves its faction hides the list, and gets it back when it
// joins again, the same faction too; a reload of the interface while the
// window is open fills the new window at the next frame.
TEST_P(GoalsWindowsTest, TheGoalsListComesBackAfterRejoiningAndAfterAReload)
{
    LoadConditions(5);
    Join("allies");
    m_Shell->ToggleGoalsWindow();
    ASSERT_EQ(Goals().GetRows().size(), 5u);
    m_Player->LeaveFaction(false);
    Goals().Update();
    EXPECT_FALSE(Goals().GetList()->IsVisible());
    EXPECT_FALSE(IsShown(Goals().GetWindow(), "vc_bg_allies"));
    Join("allies");
    Goals().Update();
    EXPECT_TRUE(Goals().GetList()->IsVisible());
    EXPECT_TRUE(IsShown(Goals().GetWindow(), "vc_bg_allies"));
    EXPECT_EQ(Goals().GetRows().size(), 5u);

    ASSERT_TRUE(Goals().Reload());
    EXPECT_TRUE(Goals().IsVisible());
    EXPECT_TRUE(Goals().GetRows().empty());
    Goals().Update();
    EXPECT_EQ(ListedConditions().size(), 5u);
    EXPECT_TRUE(IsShown(Goals().GetWindow(), "vc_bg_allies"));

    // The modifiers window too comes back open and fills again.
    m_Shell->ToggleModifiersWindow();
    ASSERT_TRUE(Modifiers().Reload());
    EXPECT_TRUE(Modifiers().IsVisible());
    Modifiers().Update();
    EXPECT_FALSE(Modifiers().GetRows().empty());
}

// Each window's close button hides it; opening one hides the other.
TEST_P(GoalsWindowsTest, TheTogglesHideEachOtherAndTheCloseButtonsHide)
{
    LoadConditions(5);
    Join("allies");
    m_Shell->ToggleGoalsWindow();
    m_Shell->ToggleModifiersWindow();
    EXPECT_FALSE(Goals().IsVisible());
    EXPECT_TRUE(Modifiers().IsVisible());
    auto* close = dynamic_cast<CButton*>(Modifiers().GetWindow()->FindButton("close_button"));
    ASSERT_NE(close, nullptr);
    ClickButton(*close);
    EXPECT_FALSE(Modifiers().IsVisible());
    m_Shell->ToggleGoalsWindow();
    close = dynamic_cast<CButton*>(Goals().GetWindow()->FindButton("close_button"));
    ASSERT_NE(close, nullptr);
    ClickButton(*close);
    EXPECT_FALSE(Goals().IsVisible());
}
// The generated world's triggered modifiers give the window something to
// show at the start of play: some concern only some countries, some meet only
// part of their conditions, and some have an icon.
class GeneratedModifiersWorldTest : public LocalSessionWorldTest
{
};

TEST_P(GeneratedModifiersWorldTest, SomeModifiersConcernSomeCountriesAndAreMetInPart)
{
    NewGameFromHistory();
    std::vector<CCountry*> countries;
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
            countries.push_back(country);
    ASSERT_GE(countries.size(), 2u);
    bool concernsSome = false;
    bool metInPart = false;
    bool withIcon = false;
    for (const CTriggeredModifier* modifier : CTriggeredModifierDataBase::GetInstance().GetEntries())
    {
        std::size_t concerned = 0;
        for (const CCountry* country : countries)
        {
            if (!modifier->IsPotential(country->GetTag()))
                continue;
            ++concerned;
            CEventScope scope(0, nullptr);
            scope.SetCountry(country->GetTag());
            int met = 0;
            int total = 0;
            modifier->GetTrigger().CountTrue(scope, met, total);
            metInPart = metInPart || (met > 0 && met < total);
        }
        concernsSome = concernsSome || (concerned > 0 && concerned < countries.size());
        withIcon = withIcon || modifier->GetIcon() > 0;
    }
    EXPECT_TRUE(concernsSome);
    EXPECT_TRUE(metInPart);
    EXPECT_TRUE(withIcon);
}

INSTANTIATE_TEST_SUITE_P(Worlds, GeneratedModifiersWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Worlds, GoalsWindowsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
