// The technology screen: its figures (the research load, the days a
// research takes, dates, bars, skills and colours), and the screen on the
// tiny generated world built from the world's interface on the recording
// device: the leadership sliders' balancing and the pacing of their
// command, the labels, the automation arrows and what they hand to the
// computer, the research queue's rows, the details panel and starting or
// stopping research.

#include "screens/technology/technology_view.h"

#include "ai/orv_ai.h"
#include "application/in_game_idler.h"
#include "commands/distribution_commands.h"
#include "commands/research_commands.h"
#include "commands/set_automation_command.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "platform/idler.h"
#include "net/session_endpoint.h"
#include "rules/date.h"
#include "rules/date_text.h"
#include "screens/production/economy_slider.h"
#include "screens/stagedsetup/staged_setup_layout.h"
#include "screens/technology/current_research_entry.h"
#include "screens/technology/tech_category_entries.h"
#include "screens/technology/leadership_sliders.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_figures.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_entries.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"
#include "source/screens/screen_world_fixture.h"
#include "support/stepped_clock.h"
#include "worldgen/technology_screen_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

namespace tf = technology_figures;

// Leadership figures here are whole thousandths, so 1500 stands for 1.50. The cases sit on either
// side of each colour change, so moving a threshold by one step breaks a row instead of passing
// unnoticed.
TEST(TechnologyFigures, TheResearchLoadColoursTheProjectsAgainstTheResearchLeadership)
{
    // The two floats act as a share of the third argument: 1.5 of 3.0 is one half, and half of
    // 3000 is 1500.
    EXPECT_EQ(tf::GetResearchLeadership(1.5f, 3.0f, 3000), 1500);
    EXPECT_EQ(tf::GetResearchLeadership(1.0f, 0.0f, 0), 0) << "no leadership divides by nothing";
    // The rows fit a limit of the leadership rounded up to whole projects. 1500 allows 2, so 2 is
    // green and 3 is yellow; 990 allows 1, so 2 is already yellow; 500 still carries 1. With 0
    // leadership, 0 projects stay green. The colour wraps the count alone, and the closing code
    // puts the text after it back to white.
    const struct
    {
        int m_Projects;
        std::int64_t m_Leadership;
        const char* m_Text;
    } cases[] = {
        {2, 1500, "\xA7G" "2\xA7W"},
        {3, 1500, "\xA7Y" "3\xA7W"},
        {2, 990, "\xA7Y" "2\xA7W"},
        {1, 500, "\xA7G" "1\xA7W"},
        {0, 0, "\xA7G" "0\xA7W"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tf::FormatProjects(c.m_Projects, c.m_Leadership), c.m_Text) << c.m_Projects << " " << c.m_Leadership;
    // The bands change between 2 and 3 and between 5 and 6: green up to 2, yellow for 3 to 5, red
    // from 6. Unlike the project count, the text has no closing colour code, so the colour runs on
    // into whatever a caller appends.
    for (const auto& [difficulty, text] : std::vector<std::pair<int, std::string>>{
             {2, "\xA7G" "2"}, {3, "\xA7Y" "3"}, {5, "\xA7Y" "5"}, {6, "\xA7R" "6"}})
        EXPECT_EQ(tf::FormatDifficulty(difficulty), text) << difficulty;
}

// The rest of this year at its factor, then whole years at theirs; a
// factor so large that a year takes nothing off the work ends the walk,
// and a speed or a factor at or below 0 gives no estimate.
TEST(TechnologyFigures, TheDaysEstimateWalksTheYearsAndAlwaysEnds)
{
    // Two kinds of year factor: one that is the same in every year, and one that doubles after
    // 1936. The second shows whether the walk asks for the factor again when it crosses into a new
    // year.
    const auto flat = [](std::int64_t factor) { return [factor](int) { return factor; }; };
    const auto rising = [](int year) -> std::int64_t { return year == 1936 ? 1000 : 2000; };
    // Cost, speed, factor and result are all in thousandths, so a result of 10000 means ten days.
    // A larger factor makes the work slower, a larger speed makes it faster.
    const struct
    {
        const char* m_What;
        std::int64_t m_Cost;
        std::int64_t m_Speed;
        int m_DayOfYear;
        tf::FYearFactor m_Factor;
        std::int64_t m_Days;
    } cases[] = {
        {"within the year", 10000, 1000, 0, flat(1000), 10000},
        {"twice as fast", 10000, 2000, 0, flat(1000), 5000},
        {"into the next year", 10000, 1000, 360, rising, 5000 + 10000},
        {"a huge factor", 10000, 1000, 0, flat(400'000'000), 2 * 365000},
        {"a factor of 0", 10000, 1000, 0, flat(0), -1},
        {"a negative factor", 10000, 1000, 0, flat(-5), -1},
        {"no speed", 10000, 0, 0, flat(1000), -1},
        {"a negative speed", 10000, -10, 0, flat(1000), -1},
    };
    // The start year 1936 and the last year 1953 are the same for all rows, so what differs
    // between them is the cost, the speed, the day and the factor.
    for (const auto& c : cases)
        EXPECT_EQ(tf::EstimateResearchDays(c.m_Cost, c.m_Speed, 1936, c.m_DayOfYear, 1953, c.m_Factor), c.m_Days)
            << c.m_What;
    // Years of work end at the last year.
    EXPECT_EQ(tf::EstimateResearchDays(100'000'000, 1000, 1936, 0, 1938, flat(1000)), 3 * 365000);
    // The estimate's -1 for "cannot be told" becomes a question mark. Other values are cut down to
    // whole days, so 12999, a hair under thirteen days, still reads 12.
    EXPECT_EQ(tf::FormatEstimate(-1), "?");
    EXPECT_EQ(tf::FormatEstimate(12999), "12");
}

// Small formatting rules, tested at the values where their result changes. They are free or static
// functions, so no world is needed.
TEST(TechnologyFigures, DatesBarsBackgroundsAndSkills)
{
    const COrvDate start("1936.1.1");
    COrvDate later = start;
    later.AddDays(40);
    // The second argument is in whole days, unlike the thousandths that the days estimate returns;
    // a caller has to convert between the two. The expected text is made by adding the same 40
    // days to a copy of the start date.
    EXPECT_EQ(tf::FormatCompletionDate(start, 40), ToShortText(later, false, false));
    EXPECT_EQ(tf::FormatCompletionDate(start, -1), "?");
    // A day count this large fits an int but leads to no date the calendar can hold, so it has to
    // be caught before the date is formed. The result is the same question mark as for -1.
    EXPECT_EQ(tf::FormatCompletionDate(start, 2'000'000'000), "?") << "beyond the calendar";

    // 32768 stands for one full level. 999 thousandths of it is 32735, or 99.9 percent, and
    // cutting instead of rounding leaves 99. Rounding would show a full bar on a level that is
    // still being researched.
    EXPECT_EQ(tf::GetLevelPercent(32768 * 999 / 1000), 99) << "never 100 before the level completes";
    EXPECT_EQ(tf::GetLevelPercent(32768), 100);
    EXPECT_EQ(tf::GetLevelsPercent(1, 3), 33);
    EXPECT_EQ(tf::GetLevelsPercent(2, 0), 0) << "no levels divides by nothing";

    // Background 0 starts at 990, just under the full 1000, background 1 covers 1 to 989, and
    // background 2 takes 0 and everything below it.
    for (const auto& [factor, background] : std::vector<std::pair<int, int>>{{990, 0}, {989, 1}, {1, 1}, {0, 2}, {-4, 2}})
        EXPECT_EQ(tf::GetSpeedBackground(factor), background) << factor;

    // Text and bar frame come from the same ability but follow different rules. 99 is below a
    // tenth, so the text is a dash while the frame is already 1; only the 0 row has frame 0. 3450
    // is cut to 3.4 and gives frame 3, while 25700 prints as 25.7 with the frame at 20. A staged
    // skill shows a dash and frame 1 whatever its ability.
    const struct
    {
        std::int32_t m_Ability;
        bool m_Shared;
        bool m_Staged;
        const char* m_Text;
        int m_Frame;
    } skills[] = {
        {99, false, false, "-", 1},          {100, false, false, "0.1", 1}, {25700, false, false, "25.7", 20},
        {3450, true, false, "\xA7G" "3.4", 3}, {3450, false, true, "-", 1},  {0, false, false, "-", 0},
    };
    for (const auto& c : skills)
    {
        EXPECT_EQ(tf::FormatSkill(c.m_Ability, c.m_Shared, c.m_Staged), c.m_Text) << c.m_Ability;
        EXPECT_EQ(tf::GetSkillFrame(c.m_Ability, c.m_Staged), c.m_Frame) << c.m_Ability;
    }
    // A speed of 250 thousandths is printed as 25, with a sign and a colour that depend on its
    // direction. Zero gets neither.
    EXPECT_EQ(tf::FormatSpeed(250), "\xA7G+25");
    EXPECT_EQ(tf::FormatSpeed(-100), "\xA7R-10");
    EXPECT_EQ(tf::FormatSpeed(0), "0");
    // The four modes, 0 to 3, form a ring: one step up from 3 lands on 0 and one step down from 0
    // lands on 3.
    EXPECT_EQ(CTechnologyView::StepMode(3, 1), 0);
    EXPECT_EQ(CTechnologyView::StepMode(0, -1), 3);
    EXPECT_EQ(CTechnologyView::StepMode(1, 1), 2);
}

namespace
{
// Shared ground for the screen's tests: a world, one local human player and the shell the view
// needs. Commands the view posts stay waiting in the session and change nothing until a test runs
// them, so a test can look at a command first and at its effect afterwards.
class TechnologyViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {TECHNOLOGY_SCREEN_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A failed assertion in the base's set-up returns from that function alone. Without this
        // check the lines below would go on with a world that may not have been built.
        if (HasFatalFailure())
            return;
        // The player carries the session's machine id because Player() looks it up by that id.
        // Local tag and player both point at the country in slot 1, the slot Country() reads too;
        // change one and the others have to follow.
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
        Player().SetCountry(State().GetLocalTag());
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        // The view was built on a reference to the shell, and the shell holds plain pointers to
        // the GUI and the session. They therefore go in reverse order of making, before the base
        // takes its own parts down.
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // Each call replaces the view and its clock. The view owns the clock, so m_Clock is a borrowed
    // pointer that has to be taken before the move and is valid just as long as this view lives.
    CTechnologyView& MakeView()
    {
        m_View = std::make_unique<CTechnologyView>(*m_Shell);
        auto clock = std::make_unique<CSteppedClock>();
        m_Clock = clock.get();
        m_View->SetClock(std::move(clock));
        return *m_View;
    }

    CHumanPlayer& Player() { return State().FindHumanPlayer(m_Session->GetMachineId()); }
    static CCountry& Country() { return *State().GetCountries().at(1); }
    CLeadershipSliders& Sliders() const { return m_View->GetSliders(); }
    // Research, espionage, diplomacy, officers.
    CEconomySlider& Row(std::size_t position) const { return *Sliders().GetRows().at(position); }

    // Copies the queue without emptying it. Counts taken from it therefore add up over a test: a
    // third posted command gives 3, not 1, even when the first two have been run.
    CCommandList Posted() const
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    }
    template <class T>
    std::vector<const T*> PostedOf() const
    {
        // The pointers handed back point into m_Kept, and the next call refills it. A result has
        // to be used up before PostedOf or LeadershipPosted is called again.
        m_Kept = Posted();
        std::vector<const T*> found;
        for (const std::unique_ptr<CCommand>& command : m_Kept)
            if (const auto* typed = dynamic_cast<const T*>(command.get()))
                found.push_back(typed);
        return found;
    }
    std::size_t LeadershipPosted() const { return PostedOf<CChangeLeadershipCommand>().size(); }
    // Runs the waiting commands of the type, as the session would.
    template <class T>
    void RunPosted()
    {
        CCommandList commands = Posted();
        // m_Ran remembers how far earlier calls came, so that no command is run twice although the
        // queue keeps them all. A command that is not valid at its turn is passed over silently,
        // so a test has to check the effect.
        for (std::size_t index = m_Ran; index < commands.size(); ++index)
            if (auto* command = dynamic_cast<T*>(commands[index].get()); command != nullptr && command->IsValid())
                command->Execute();
        // The whole queue counts as handled, including commands of other types that were skipped.
        // After running the start commands, for example, a stop that was waiting beside them is
        // not reached by a later call; use CCommand as the type when all of them should run.
        m_Ran = commands.size();
    }
    // The player drags the row's knob and holds it.
    static void Drag(CEconomySlider& row, float value)
    {
        // The value goes in first, then the knob is marked as pressed. The pressed state is what
        // tells the balancing that the player holds this row, so it stays in force until Release.
        row.GetBar()->SetValue(ToThousandths(value), true, true);
        row.GetBar()->GetSlider()->SetState(CButton::STATE_PRESSED);
    }
    static void Release(CEconomySlider& row) { row.GetBar()->GetSlider()->SetState(CButton::STATE_IDLE); }
    // Sets the rows from the first one on and leaves those without a value as they are. No knob is
    // pressed, so all of these rows remain free for the balancing.
    void SetRows(const std::vector<float>& values) const
    {
        for (std::size_t position = 0; position < values.size(); ++position)
            Row(position).SetValue(values[position]);
    }
    // A window may use either kind of text box for a name, so both are tried. A missing window or
    // box gives a marker text instead of a null access, and the failing check then prints what was
    // missing.
    static std::string Text(const CWindow* window, const char* name)
    {
        if (window == nullptr)
            return "<no window>";
        if (const CInstantTextBox* box = window->FindInstantTextBox(name))
            return box->GetShownText();
        if (const CGuiTextBox* box = window->FindTextBox(name))
            return box->GetShownText();
        return "<missing>";
    }
    // Technologies the country may research now, in database order.
    static std::vector<const CTechnology*> Researchable(std::size_t count)
    {
        std::vector<const CTechnology*> found;
        for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
            if (technology != nullptr && technology->IsValid() && technology->CanResearch(Country().GetTag(), -1) &&
                found.size() < count)
                found.push_back(technology);
        return found;
    }
    // The list box holds its rows by their base type; the cast picks out the research entries and
    // keeps their order from top to bottom. Technologies are compared by address.
    std::vector<const CTechnology*> QueueRows() const
    {
        std::vector<const CTechnology*> rows;
        for (const CStandardlistboxItem* row : m_View->FindQueue()->GetOptions())
            if (const auto* entry = dynamic_cast<const CCurrentResearchEntry*>(row))
                rows.push_back(&entry->GetTechnology());
        return rows;
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CTechnologyView> m_View;
    CSteppedClock* m_Clock = nullptr;
    // Mutable because PostedOf is const and still has to keep the copied commands alive for its
    // caller.
    mutable CCommandList m_Kept;
    std::size_t m_Ran = 0;
};
} // namespace

// A country without leadership shows 0 and posts nothing, whatever moves.
TEST_P(TechnologyViewTest, NoLeadershipShowsZeroAndPostsNothing)
{
    // The zero total is the whole point of this test, so it is asserted first. The tests that need
    // leadership call RecalculateLeadership before they make the view.
    ASSERT_EQ(Country().GetTotalLeadership().GetRaw(), 0) << "a loaded world has not counted its leadership yet";
    CTechnologyView& view = MakeView();
    view.Show();
    Drag(Row(0), 1.0f);
    // Three seconds are well past the one-second pacing, so it is the missing leadership that
    // holds the command back here, not the clock. Closing is tried as well, since closing can send
    // a pending move on its own.
    m_Clock->m_Seconds = 3.0;
    view.Update();
    view.OnClose();
    view.Hide();
    EXPECT_EQ(LeadershipPosted(), 0u);
    EXPECT_NE(Text(view.GetWindow(), CTechnologyView::RESEARCH_LABEL).find("0.00"), std::string::npos)
        << Text(view.GetWindow(), CTechnologyView::RESEARCH_LABEL);
}

// The rows free to move take up what the others leave, in steps of at
// least a hundredth; a locked row never moves and a row at 0 stays there.
TEST_P(TechnologyViewTest, TheFreeRowsTakeUpWhatTheHeldRowLeaves)
{
    Country().RecalculateLeadership();
    CTechnologyView& view = MakeView();
    view.Show();
    const float total = Sliders().GetShownTotal();
    // The rows below use research values down to the total less 0.6. A total of at least 1 keeps
    // the research row at 0.4 or more, clearly above 0, where a row would no longer move.
    ASSERT_GE(total, 1.0f);
    const float research = total - 0.6f;

    // 0.6 plus research is exactly the total, so the drag by 0.3 is the whole excess. Shared by
    // the three rows not held, it takes 0.1 from each and leaves them at 0.1.
    SetRows({research, 0.2f, 0.2f, 0.2f});
    Drag(Row(0), research + 0.3f);
    Sliders().Balance();
    Release(Row(0));
    for (std::size_t position = 1; position < 4; ++position)
        EXPECT_NEAR(Row(position).GetValue(), 0.1f, 1e-3f) << "up 0.30 over three free rows, at " << position;
    EXPECT_TRUE(Sliders().IsChanged());

    // The rows now fall short by 0.004, less than half a hundredth. The balancing leaves that gap
    // open, as moving rows for it would make them creep.
    SetRows({research - 0.004f, 0.2f, 0.2f, 0.2f});
    Sliders().Balance();
    EXPECT_NEAR(Row(0).GetValue(), research - 0.004f, 1e-4f) << "0.004 moves nothing";
    EXPECT_NEAR(Row(3).GetValue(), 0.2f, 1e-4f);

    // With three rows locked, the last one has to take the difference alone. The gap of 0.006
    // counts as one full hundredth, so the row goes from 0.20 to 0.21 and the sum ends 0.004 above
    // the total.
    for (std::size_t position = 0; position < 3; ++position)
        Row(position).Lock();
    SetRows({research - 0.006f, 0.2f, 0.2f, 0.2f});
    Sliders().Balance();
    EXPECT_NEAR(Row(3).GetValue(), 0.21f, 1e-3f) << "0.006 with one free row";
    EXPECT_NEAR(Row(1).GetValue(), 0.2f, 1e-4f) << "a locked row never moves";
    // Puts the knobs back to idle, so that rows 0 to 2 no longer count as held in the next case.
    for (std::size_t position = 0; position < 3; ++position)
        Release(Row(position));

    // After the drag the held row leaves 0.1 of the total. Rows 1 and 3 have to come down from 0.4
    // to that together, while row 2 is left out at 0.
    SetRows({research + 0.2f, 0.2f, 0.0f, 0.2f});
    Drag(Row(0), research + 0.5f);
    Sliders().Balance();
    Release(Row(0));
    EXPECT_FLOAT_EQ(Row(2).GetValue(), 0.0f) << "a row at 0 stays";
    // Because rows move in hundredths, the sum can miss the total by one such step; the tolerance
    // is that step plus a little for float error.
    EXPECT_NEAR(Row(0).GetValue() + Row(1).GetValue() + Row(3).GetValue(), total, 0.011f);
}

// Opened and closed untouched the screen posts nothing; a drag posts at
// most once a second, a move closed within the second posts on closing, and
// while the computer divides the leadership nothing is posted at all.
TEST_P(TechnologyViewTest, TheDivisionIsPostedAtMostOnceASecondAndOnlyWhenMoved)
{
    Country().RecalculateLeadership();
    CTechnologyView& view = MakeView();
    view.Show();
    view.Update();
    // Five seconds without a move: time alone must not bring a command, and neither must the
    // closing that follows.
    m_Clock->m_Seconds = 5.0;
    view.Update();
    view.OnClose();
    view.Hide();
    EXPECT_EQ(LeadershipPosted(), 0u) << "opened and closed";

    view.Show();
    // Twenty frames from 5.00 to 5.95 stay inside one second. The value goes up and down in turn,
    // so there is a fresh move in every frame; the first is posted and the other nineteen are held
    // back.
    for (int frame = 0; frame < 20; ++frame)
    {
        Drag(Row(0), Row(0).GetValue() + (frame % 2 == 0 ? 0.05f : -0.05f));
        m_Clock->m_Seconds = 5.0 + frame * 0.05;
        view.Update();
    }
    Release(Row(0));
    EXPECT_EQ(LeadershipPosted(), 1u) << "dragged for most of a second";
    const std::vector<const CChangeLeadershipCommand*> posted = PostedOf<CChangeLeadershipCommand>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]->GetCountry(), Country().GetTag());
    EXPECT_EQ(posted[0]->GetShares().size(), 4u);

    // Long after the last command the next update may post again. Whatever was held back since
    // 5.00 goes out together with this move, so the count rises by one, not two.
    Drag(Row(1), Row(1).GetValue() + 0.1f);
    m_Clock->m_Seconds = 20.0;
    view.Update();
    EXPECT_EQ(LeadershipPosted(), 2u);
    Drag(Row(1), Row(1).GetValue() + 0.1f);
    // 0.2 seconds after the last command the move has to wait. Closing does not wait for the
    // second to pass, as otherwise the player's last change would be lost with the screen.
    m_Clock->m_Seconds = 20.2;
    view.Update();
    Release(Row(1));
    EXPECT_EQ(LeadershipPosted(), 2u) << "within the second";
    view.OnClose();
    view.Hide();
    EXPECT_EQ(LeadershipPosted(), 3u) << "the move before closing is sent on closing";

    // In mode 3 the same steps as above, a move long after the last command and then a close,
    // leave the count at 3. Both ways of posting have to respect the mode.
    Player().SetResearchSliderAutomation(3);
    view.Show();
    Drag(Row(1), Row(1).GetValue() + 0.1f);
    m_Clock->m_Seconds = 40.0;
    view.Update();
    Release(Row(1));
    view.OnClose();
    view.Hide();
    EXPECT_EQ(LeadershipPosted(), 3u) << "the computer divides the leadership";
}

// The label shows the total with two decimals, truncated; the research
// label counts the queued technologies.
TEST_P(TechnologyViewTest, TheLabelsShowTheTotalAndTheProjects)
{
    Country().RecalculateLeadership();
    // The two technologies are queued on the country before the view is made, so the first show
    // has to count them without an update in between.
    const std::vector<const CTechnology*> queued = Researchable(2);
    ASSERT_EQ(queued.size(), 2u);
    for (const CTechnology* technology : queued)
        Country().AddToResearchQueue(*technology);
    CTechnologyView& view = MakeView();
    view.Show();
    const std::string label = Text(view.GetWindow(), CTechnologyView::LEADERSHIP_LABEL);
    // The text is looked for as a part of the label, as the words before it depend on the
    // language. The expected number comes from the country's own raw total, cut to two decimals.
    EXPECT_NE(label.find(":\xA7Y " + ThousandthsToString(Country().GetTotalLeadership().GetRaw(), 2)), std::string::npos)
        << label;
    EXPECT_NE(Text(view.GetWindow(), CTechnologyView::RESEARCH_LABEL).find("2\xA7W"), std::string::npos)
        << Text(view.GetWindow(), CTechnologyView::RESEARCH_LABEL);
}

// The arrows post the mode; run, it is the record's, with the screen's
// automation entry. The minister takes the modes 2 and 3 from there; while
// the computer researches (1 and 2) the trees stay browsable.
TEST_P(TechnologyViewTest, TheArrowsPostTheModeWhichTheMinisterAndTheLockFollow)
{
    CTechnologyView& view = MakeView();
    // Starting at 3 makes the first step wrap round to 0, and the step back wraps the other way to
    // 3.
    Player().SetResearchSliderAutomation(3);
    view.NextAutomation();
    // The arrow just posts, so the record changes once the command has run. The command writes two
    // things, the mode and the screen's automation entry, which is 0 for mode 0 and 1 for mode 3.
    RunPosted<CSetAutomationCommand>();
    EXPECT_EQ(Player().GetResearchSliderAutomation(), 0) << "left from 3";
    EXPECT_EQ(Player().GetAutomation(CTechnologyView::AUTOMATION_ENTRY), 0);
    view.PreviousAutomation();
    RunPosted<CSetAutomationCommand>();
    EXPECT_EQ(Player().GetResearchSliderAutomation(), 3) << "right from 0";
    EXPECT_EQ(Player().GetAutomation(CTechnologyView::AUTOMATION_ENTRY), 1);

    State().SetLocalTag(Country().GetTag());
    const COrvAI own(Country().GetTag(), Country().GetTag().GetIndex());
    const COrvAI* ai = &own;
    for (int mode : {2, 3})
    {
        // The record is written directly here, without the command, so mode and entry have to be
        // set together as the command would do it. The minister's answer is checked with the two
        // in agreement.
        Player().SetResearchSliderAutomation(mode);
        Player().SetAutomation(CTechnologyView::AUTOMATION_ENTRY, 1);
        EXPECT_EQ(ai->GetLocalTechnologyAutomation(), mode);
        EXPECT_TRUE(ai->WantsMinister(COrvAI::MINISTER_TECHNOLOGY)) << mode;
    }
    Player().SetResearchSliderAutomation(0);
    Player().SetAutomation(CTechnologyView::AUTOMATION_ENTRY, 0);
    EXPECT_FALSE(ai->WantsMinister(COrvAI::MINISTER_TECHNOLOGY));

    view.Show();
    const CTechnologyFolder* folder = view.GetSelectedFolder();
    ASSERT_NE(folder, nullptr);
    for (int mode : {1, 2})
    {
        Player().SetResearchSliderAutomation(mode);
        view.ApplyAutomationLock();
        // The tab's button name is a prefix with the folder's key, so the button is found through
        // the folder selected at this moment. The tab and the first tree entry's background stand
        // for browsing: both have to remain enabled.
        auto* tab = dynamic_cast<CButton*>(view.GetWindow()->FindButton(CTechnologyView::TAB_PREFIX + folder->GetKey()));
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->IsButtonEnabled()) << mode;
        ASSERT_FALSE(view.GetTreeEntries().empty());
        auto* background =
            dynamic_cast<CButton*>(view.GetTreeEntries().front()->GetWindow()->FindButton(
                view.GetTreeEntries().front()->GetShownBackground()));
        ASSERT_NE(background, nullptr);
        EXPECT_TRUE(background->IsButtonEnabled()) << mode;
    }
}

// Two technologies swapped keep both rows; 130 queued give 128 rows and the
// rest on the next frame; a queued technology is stopped, an unqueued one
// started.
TEST_P(TechnologyViewTest, TheQueueRowsFollowTheResearchList)
{
    const std::vector<const CTechnology*> first = Researchable(2);
    ASSERT_EQ(first.size(), 2u);
    Country().AddToResearchQueue(*first[0]);
    Country().AddToResearchQueue(*first[1]);
    CTechnologyView& view = MakeView();
    view.Show();
    ASSERT_EQ(QueueRows(), (std::vector<const CTechnology*>{first[0], first[1]}));
    // The row's address is kept to tell a moved row from a new one. Taking the first technology
    // out and adding it again puts it last, so the kept row should turn up at the top with the
    // same address.
    const CStandardlistboxItem* second = view.FindQueue()->GetOptions().at(1);
    Country().RemoveFromResearchQueue(*first[0]);
    Country().AddToResearchQueue(*first[0]);
    view.Update();
    EXPECT_EQ(QueueRows(), (std::vector<const CTechnology*>{first[1], first[0]}));
    EXPECT_EQ(view.FindQueue()->GetOptions().at(0), second) << "the row was moved, not made again";

    // The stop is posted but not run, so the country still has the technology in its queue until
    // it is removed by hand below. The same call must not post a start as well.
    view.ToggleResearch(first[0]);
    const std::vector<const CStopResearchCommand*> stops = PostedOf<CStopResearchCommand>();
    ASSERT_EQ(stops.size(), 1u) << "a queued technology is stopped";
    EXPECT_EQ(stops[0]->GetTechnology(), first[0]);
    EXPECT_TRUE(PostedOf<CStartResearchCommand>().empty());

    // Two more than the 128 rows one pass makes, so the first pass has to stop short and the next
    // update has just two left to add. The assertion guards against a world with too few
    // technologies.
    std::vector<const CTechnology*> many;
    for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
        if (technology != nullptr && technology->IsValid() && many.size() < 130)
            many.push_back(technology);
    ASSERT_EQ(many.size(), 130u);
    // The two earlier technologies may be among the 130, so they leave the queue first; the final
    // order should be that of the database. The rows go as well, so the rebuild has to make every
    // one of them.
    Country().RemoveFromResearchQueue(*first[0]);
    Country().RemoveFromResearchQueue(*first[1]);
    view.FindQueue()->DeleteAllRows();
    for (const CTechnology* technology : many)
        Country().AddToResearchQueue(*technology);
    // One rebuild stops at the limit, which spreads the cost of a long queue over several frames.
    // The update then carries on where it stopped and keeps the order.
    view.RebuildResearchList();
    EXPECT_EQ(view.FindQueue()->GetRowCount(), CTechnologyView::MAX_SYNCED_ROWS);
    view.Update();
    EXPECT_EQ(view.FindQueue()->GetRowCount(), 130);
    EXPECT_EQ(QueueRows(), many);
}

// A researched single-level technology shows the finished mark and no
// difficulty or year; one with levels at level 2 shows the year of level 3.
TEST_P(TechnologyViewTest, TheDetailsShowTheLevelBeingResearched)
{
    const CTechnology* single = nullptr;
    const CTechnology* levels = nullptr;
    for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
    {
        if (technology == nullptr || !technology->IsValid())
            continue;
        if (single == nullptr && technology->IsOneLevelOnly())
            single = technology;
        // At least three levels are needed: the test puts the technology at level 2 and expects
        // the panel to describe level 3.
        if (levels == nullptr && !technology->IsOneLevelOnly() && technology->GetMaxLevel() >= 3)
            levels = technology;
    }
    ASSERT_TRUE(single != nullptr && levels != nullptr);
    // The country gives its status out as const, and the test needs set levels without going
    // through research, hence the cast.
    CTechnologyStatus& status = const_cast<CTechnologyStatus&>(Country().GetTechnologyStatus());
    status.SetLevel(*single, 1, false);
    status.SetLevel(*levels, 2, false);
    CTechnologyView& view = MakeView();
    view.Show();
    EXPECT_FALSE(view.IsDetailsOpen()) << "a show opens on the categories";
    view.ShowTechnologyDetails(*single);
    CWindow* details = view.FindPanel(CTechnologyView::DETAILS);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->IsVisible());
    // Details and categories take turns: opening one has to hide the other.
    EXPECT_FALSE(view.FindPanel(CTechnologyView::CATEGORIES)->IsVisible());
    EXPECT_TRUE(details->FindIcon("tech_status_finnished")->IsVisible());
    EXPECT_EQ(Text(details, "difficulty"), "");
    EXPECT_EQ(Text(details, "year"), "");
    // With its one level reached there is no next level to show, so the number stays at 1. The
    // technology below, at level 2, is named with 3, the level being worked on.
    EXPECT_EQ(Text(details, "name_expl"), single->GetName() + " (1)");

    view.ShowTechnologyDetails(*levels);
    EXPECT_FALSE(details->FindIcon("tech_status_finnished")->IsVisible());
    EXPECT_EQ(Text(details, "year"), std::to_string(levels->GetLevelYear(3)));
    EXPECT_EQ(Text(details, "name_expl"), levels->GetName() + " (3)");
    EXPECT_EQ(Text(details, "difficulty"), tf::FormatDifficulty(levels->GetDifficulty()));

    // A refresh keeps the panel; a show after closing closes it.
    view.Hide();
    // The two sequences differ in OnClose alone. Hiding and showing again without it counts as a
    // refresh and keeps the panel open; with it the next show starts on the categories again.
    view.Invalidate();
    view.Show();
    EXPECT_TRUE(view.IsDetailsOpen());
    view.OnClose();
    view.Hide();
    view.Invalidate();
    view.Show();
    EXPECT_FALSE(view.IsDetailsOpen());
}

// The TEST_P tests run once for each value listed here, so the suite needs this line to run at
// all.
INSTANTIATE_TEST_SUITE_P(Worlds, TechnologyViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

namespace
{
// The screen in the staged setup's technology stage: the local player's
// country and a second human one (whose player has not confirmed, so that
// the stage stays), the mode started and its technology stage begun.
class TechnologyStagedTest : public TechnologyViewTest
{
protected:
    void SetUp() override
    {
        TechnologyViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // A stage ends when both human countries have confirmed it. This second player is what
        // keeps the technology stage running after the local player alone has confirmed.
        CHumanPlayer other("Other", OTHER_PLAYER, false);
        other.SetCountry(State().GetCountries().at(2)->GetTag());
        State().AddHumanPlayer(other);
        // Two technologies open at the start: the first at level 0, the
        // other held at its one level.
        const std::vector<const CTechnology*> open = Researchable(2);
        ASSERT_EQ(open.size(), 2u);
        m_Technology = open[0];
        m_Held = open[1];
        // The level has to be set before the manager starts. The stage's start then includes it,
        // which is why a reset brings this technology back to level 1 and not to 0.
        const_cast<CTechnologyStatus&>(Country().GetTechnologyStatus()).SetLevel(*m_Held, 1, false);
        ASSERT_NE(m_Technology, nullptr);
        // The manager is a single instance shared by all tests, so it is put back to its beginning
        // first. The order after that matters: active, then started, then the first stage
        // confirmed by both players to reach the technology stage.
        Manager().Reset();
        Manager().SetActive(true);
        Manager().Start(std::string());
        Confirm(Country().GetTag(), m_Session->GetMachineId());
        Confirm(State().GetCountries().at(2)->GetTag(), OTHER_PLAYER);
        // An assertion that fails inside Confirm returns from Confirm alone and the set-up would
        // go on. Checking the stage here catches that case as well.
        ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_TECHNOLOGY);
    }
    void TearDown() override
    {
        m_View.reset();
        // The manager outlives the fixture; left running, it would carry the staged mode into the
        // next test.
        Manager().Reset();
        TechnologyViewTest::TearDown();
    }
    static CStagedSetupManager& Manager() { return CStagedSetupManager::GetInstance(); }
    // The player of the country confirms the running stage.
    static void Confirm(const CCountryTag& tag, int player)
    {
        CCgmSetStageCommand command(tag, Manager().GetStage() + 1);
        // The command is built by hand and not sent through the session, so its sender has to be
        // filled in before it is checked. The stage asked for is the one after the running one.
        command.SetSender(player);
        ASSERT_TRUE(command.IsValid());
        command.Execute();
    }
    CTechnologyView& ShowDetails()
    {
        CTechnologyView& view = MakeView();
        view.Show();
        // A show opens on the categories, so the details are opened after it. The update that
        // follows lets the staged buttons catch up with the open panel.
        view.ShowTechnologyDetails(*m_Technology);
        view.Update();
        return view;
    }
    int Level() const { return Country().GetTechnologyStatus().GetLevel(*m_Technology); }
    int HeldLevel() const { return Country().GetTechnologyStatus().GetLevel(*m_Held); }
    // The days are those from the present level to the one above it, and the mode takes them as
    // the price in points. The value changes with every level bought or sold, so tests ask for it
    // again just before they set the points.
    int NextLevelDays() const
    {
        const CTechnologyStatus& status = Country().GetTechnologyStatus();
        return status.GetDaysToComplete(*m_Technology, status.GetLevel(*m_Technology) + 1, CFixedPoint(1), false);
    }
    // The points left, as the screen shows them and as the commands check
    // them on every machine: the template's extra points cover what the
    // levels changed already cost and the points more.
    void SetPoints(int points)
    {
        const CCgmTechnologyEntry* entry = Manager().GetTechnologyEntry(Country().GetTag());
        const int spent = entry != nullptr ? Manager().GetSpentTechnologyPoints(*entry) : 0;
        const std::filesystem::path folder = m_User / "cgm";
        std::filesystem::create_directories(folder);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // the disk before the templates are loaded.
        std::ofstream(folder / "tech_points.txt")
            << "template_default = { technology = { extra_points = " << points + spent << " } }\n";
        // Earlier calls have already loaded a template of the same name; it is dropped so that the
        // new number is the one in force.
        Manager().ClearTemplates();
        ASSERT_TRUE(Manager().LoadTemplates("cgm/tech_points.txt"));
        Manager().SetRemainingPoints(CStagedSetupManager::STAGE_TECHNOLOGY, points);
    }
    bool IsQueued() const
    {
        // An entry may stay in the queue while it is marked as removed, so that mark has to be
        // checked along with the technology.
        for (const SResearchEntry& entry : Country().GetResearchQueue())
            if (!entry.m_Removed && entry.m_Technology == m_Technology)
                return true;
        return false;
    }

    // The id has to differ from the session's machine id, as players are looked up by it.
    static constexpr int OTHER_PLAYER = 77;
    const CTechnology* m_Technology = nullptr;
    // The technology that starts the stage at its one level, for the tests that sell a level and
    // buy it back.
    const CTechnology* m_Held = nullptr;
};
} // namespace

// Plus buys the next level when the points cover its days, green in its
// tooltip; short of them it starts the research once, red in its tooltip.
TEST_P(TechnologyStagedTest, PlusBuysWithinThePointsElseResearchesOnce)
{
    CTechnologyView& view = ShowDetails();
    ASSERT_NE(view.GetStagedPlus(), nullptr);
    EXPECT_TRUE(view.GetStagedPlus()->IsVisible());
    EXPECT_TRUE(view.GetStagedClearAll()->IsVisible());
    EXPECT_FALSE(view.FindPanel(CTechnologyView::DETAILS)->FindButton("start")->IsVisible())
        << "the research start is hidden in the staged setup";
    // One point short and exactly enough are the two sides of the rule: days - 1 must not buy and
    // days must. A price of 0 would leave nothing to test, hence the assertion.
    const int days = NextLevelDays();
    ASSERT_GT(days, 0);

    SetPoints(days - 1);
    EXPECT_NE(view.GetTooltip(view.GetStagedPlus()).m_Texts[1].find("\xA7R" + std::to_string(days)), std::string::npos);
    view.OnStagedPlus();
    ASSERT_EQ(PostedOf<CStartResearchCommand>().size(), 1u);
    RunPosted<CStartResearchCommand>();
    ASSERT_TRUE(IsQueued());
    // The technology is in the queue now, so another press must not post a second start. The
    // points still do not cover the level, so no purchase may be posted either.
    view.OnStagedPlus();
    EXPECT_EQ(PostedOf<CStartResearchCommand>().size(), 1u) << "a second press while it is queued does nothing";
    EXPECT_TRUE(PostedOf<CCgmTechResearchChangeCommand>().empty());

    // The technology is still queued at this point. With enough points the press buys the level
    // all the same, so being queued does not block a purchase.
    SetPoints(days);
    const STooltip tooltip = view.GetTooltip(view.GetStagedPlus());
    EXPECT_EQ(tooltip.m_Texts[0], GetLocalisedText("CGM_TOOLTIP_TECH_PLUS"));
    EXPECT_NE(tooltip.m_Texts[1].find("\xA7G" + std::to_string(days)), std::string::npos) << tooltip.m_Texts[1];
    const int level = Level();
    view.OnStagedPlus();
    RunPosted<CCgmTechResearchChangeCommand>();
    EXPECT_EQ(Level(), level + 1);
}

// Minus on a queued technology stops it and clears its progress, keeping
// the level; otherwise it sells a level. Reset back up needs the days
// between the levels; reset down always goes; clear all is one command.
TEST_P(TechnologyStagedTest, MinusStopsOrSellsAndResetUpNeedsThePoints)
{
    CTechnologyView& view = ShowDetails();
    // With no points the press cannot buy, so it queues the technology, which is the state that
    // the minus is tried on first.
    SetPoints(0);
    view.OnStagedPlus();
    RunPosted<CStartResearchCommand>();
    ASSERT_TRUE(IsQueued());
    CTechnologyStatus& status = const_cast<CTechnologyStatus&>(Country().GetTechnologyStatus());
    // A third of a level is given as progress, so that the later check for 0 proves it was cleared
    // and was not simply empty from the start.
    status.SetProgress(*m_Technology, CFixedPoint64::FromRaw(CTechnologyStatus::ONE_LEVEL / 3));
    view.OnStagedMinus();
    EXPECT_EQ(PostedOf<CStopResearchCommand>().size(), 1u);
    // The minus posts more than the stop, as the progress goes too. Running by the base type takes
    // all of the new commands in their order.
    RunPosted<CCommand>();
    EXPECT_FALSE(IsQueued());
    EXPECT_EQ(status.GetProgress(*m_Technology).GetRaw(), 0);
    EXPECT_EQ(Level(), 0) << "the level is kept";

    view.ShowTechnologyDetails(*m_Held);
    view.OnStagedMinus();
    RunPosted<CCgmTechResearchChangeCommand>();
    ASSERT_EQ(HeldLevel(), 0);
    const CCgmTechnologyEntry& entry = *Manager().GetTechnologyEntry(Country().GetTag());
    // Selling brought the technology to 0 while the stage's start had it at 1, so a reset has to
    // buy that level again. One point less than its cost posts nothing; the exact cost posts the
    // reset and restores level 1.
    const int cost = Manager().GetResearchCost(entry, *m_Held, 1, true);
    ASSERT_GT(cost, 0);
    SetPoints(cost - 1);
    view.OnStagedReset();
    EXPECT_TRUE(PostedOf<CCgmTechResearchResetCommand>().empty()) << "back up costs what the points do not cover";
    SetPoints(cost);
    view.OnStagedReset();
    RunPosted<CCgmTechResearchResetCommand>();
    EXPECT_EQ(HeldLevel(), 1);

    view.ShowTechnologyDetails(*m_Technology);
    SetPoints(NextLevelDays());
    view.OnStagedPlus();
    RunPosted<CCgmTechResearchChangeCommand>();
    ASSERT_EQ(Level(), 1);
    // The level bought above lies over the stage's start, so this reset goes down and gives points
    // back. It has to work with 0 left. The count of 2 includes the reset of the other technology.
    SetPoints(0);
    view.OnStagedReset();
    EXPECT_EQ(PostedOf<CCgmTechResearchResetCommand>().size(), 2u) << "back down is always posted";
    view.OnStagedClearAll();
    EXPECT_EQ(PostedOf<CCgmTechResearchClearAllCommand>().size(), 1u);
}

// Plus, minus and reset show only with the details; once the local player
// has confirmed all four are disabled; outside the mode there are none and
// the research start is back.
TEST_P(TechnologyStagedTest, TheButtonsFollowTheDetailsTheConfirmationAndTheMode)
{
    CTechnologyView& view = ShowDetails();
    // Clear all acts on the whole stage and not on the technology shown, so it stays visible and
    // usable when the details close.
    view.OnCloseDetails();
    view.Update();
    for (CButton* button : {view.GetStagedPlus(), view.GetStagedMinus(), view.GetStagedReset()})
        EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(view.GetStagedClearAll()->IsVisible());
    EXPECT_FALSE(view.GetStagedClearAll()->IsDisabled());

    Confirm(Country().GetTag(), m_Session->GetMachineId());
    ASSERT_EQ(Manager().GetStage(), CStagedSetupManager::STAGE_TECHNOLOGY) << "the other player has not confirmed";
    // The details were closed above, and three of the buttons are hidden without them. They are
    // opened again so that "visible but disabled" can be checked for all four.
    view.ShowTechnologyDetails(*m_Technology);
    view.Update();
    for (CButton* button : {view.GetStagedPlus(), view.GetStagedMinus(), view.GetStagedReset(), view.GetStagedClearAll()})
    {
        EXPECT_TRUE(button->IsVisible());
        EXPECT_TRUE(button->IsDisabled());
    }

    // With the mode over, one update brings the research start back. The staged buttons are looked
    // for after a new show, and the getters then return null, so callers have to check them.
    Manager().Reset();
    view.Update();
    EXPECT_TRUE(view.FindPanel(CTechnologyView::DETAILS)->FindButton("start")->IsVisible());
    view.Hide();
    view.Show();
    EXPECT_EQ(view.GetStagedPlus(), nullptr);
    EXPECT_EQ(view.GetStagedClearAll(), nullptr);
}

// A tree entry's double click buys a level; a queued row's cancel in the
// technology stage also clears the progress. Once the local player has
// confirmed, every entry shows "bg_cant", double clicks do nothing and the
// queue's five buttons are disabled.
TEST_P(TechnologyStagedTest, TheTreeAndTheQueueLockOnceConfirmed)
{
    CTechnologyView& view = ShowDetails();
    // The entry is borrowed from the view's own list and stays valid as long as the view keeps its
    // tree.
    CTechTreeEntry* entry = nullptr;
    for (const std::unique_ptr<CTechTreeEntry>& tree : view.GetTreeEntries())
        if (&tree->GetTechnology() == m_Technology)
            entry = tree.get();
    ASSERT_NE(entry, nullptr) << "the shown technology's folder is the selected one";
    SetPoints(NextLevelDays());
    entry->OnDoubleClick();
    EXPECT_EQ(PostedOf<CCgmTechResearchChangeCommand>().size(), 1u);
    RunPosted<CCommand>();
    ASSERT_EQ(Level(), 1);

    const std::vector<const CTechnology*> open = Researchable(1);
    ASSERT_FALSE(open.empty());
    // This start is executed directly and not posted, so it adds nothing to the waiting commands
    // and the counts below are those of the screen alone.
    CStartResearchCommand start(Country().GetTag(), open[0]);
    start.SetSender(m_Session->GetMachineId());
    ASSERT_TRUE(start.IsValid());
    start.Execute();
    view.RebuildResearchList();
    view.Update();
    auto* row = dynamic_cast<CCurrentResearchEntry*>(view.FindQueue()->GetOptions().at(0));
    ASSERT_NE(row, nullptr);
    const std::size_t before = Posted().size();
    // The two commands are posted but not run. The technology therefore stays in the queue, and
    // the row is still there for the button checks at the end; running them would take it out of
    // the queue.
    row->OnCancel();
    EXPECT_EQ(Posted().size(), before + 2) << "stop, then progress 0";
    EXPECT_EQ(PostedOf<CCgmTechResearchSetProgressCommand>().size(), 1u);

    Confirm(Country().GetTag(), m_Session->GetMachineId());
    view.Update();
    // The count is taken after the confirmation and compared after a double click on every entry
    // of the tree, so a single command posted by any of them would show.
    const std::size_t confirmed = Posted().size();
    for (const std::unique_ptr<CTechTreeEntry>& tree : view.GetTreeEntries())
    {
        EXPECT_TRUE(tree->GetWindow()->FindButton("bg_cant")->IsVisible()) << tree->GetTechnology().GetKey();
        tree->OnDoubleClick();
    }
    EXPECT_EQ(Posted().size(), confirmed) << "double clicks do nothing";
    for (const char* name : {"cancel", "tech_prio_maxup", "tech_prio_up", "tech_prio_down", "tech_prio_maxdown"})
    {
        auto* button = dynamic_cast<CButton*>(row->GetWindow()->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->IsDisabled()) << name;
    }
}

// The staged controls keep their place against the screen's centre: on a
// 1280 x 1024 screen 128 pixels right and lower than on 1024 x 768.
TEST(StagedSetupLayout, TheBaseFollowsTheScreensCentre)
{
    // The base is half of what the screen has beyond 1024 x 768, for each axis on its own: (1920 -
    // 1024) / 2 is 448 and (1080 - 768) / 2 is 156. On the layout's own size it is 0.
    const struct
    {
        int m_Width, m_Height, m_X, m_Y;
    } screens[] = {{1024, 768, 0, 0}, {1280, 1024, 128, 128}, {1920, 1080, 448, 156}};
    for (const auto& screen : screens)
    {
        const SGuiPoint base = GetStagedLayoutBase(screen.m_Width, screen.m_Height);
        EXPECT_EQ(base.m_X, screen.m_X) << screen.m_Width;
        EXPECT_EQ(base.m_Y, screen.m_Y) << screen.m_Height;
    }
    EXPECT_EQ(GetStagedLayoutBase(nullptr).m_X, 0) << "no graphics: the layout's own size";
}

namespace
{
// The keys a test holds down.
class CHeldKeys final : public CNullKeyboard
{
public:
    bool IsShiftDown() const override { return m_Shift; }
    bool IsControlDown() const override { return m_Control; }
    bool m_Shift = false;
    bool m_Control = false;
};
} // namespace

// A double click buys a level, with Shift held sells one, with Ctrl held
// goes back to the stage's start. The entry's tooltip names the stage's
// lowest level when it has one, the shortcuts and the next level's cost.
TEST_P(TechnologyStagedTest, TreeEntriesTakeTheShortcutsTheirTooltipNames)
{
    CTechnologyView& view = ShowDetails();
    CTechTreeEntry* entry = nullptr;
    for (const std::unique_ptr<CTechTreeEntry>& tree : view.GetTreeEntries())
        if (&tree->GetTechnology() == m_Technology)
            entry = tree.get();
    ASSERT_NE(entry, nullptr);
    // Static: the GUI may keep it past a failed assertion.
    static CHeldKeys keys;
    std::vector<SInputEvent> none;
    // The GUI gets its keyboard through the input dispatch. An empty event list makes this call do
    // nothing beyond handing the keyboard over.
    m_Shell->GetGui()->DispatchInput(nullptr, &keys, none);
    const auto press = [&](bool shift, bool control) {
        // The points are set before each press because the price depends on the level, which the
        // press before it has changed. A purchase is then always covered and the keys decide what
        // happens.
        SetPoints(NextLevelDays());
        keys.m_Shift = shift;
        keys.m_Control = control;
        entry->OnDoubleClick();
        RunPosted<CCommand>();
    };
    press(false, false);
    ASSERT_EQ(Level(), 1);
    press(true, false);
    EXPECT_EQ(Level(), 0) << "Shift sells a level";
    press(false, false);
    ASSERT_EQ(Level(), 1);
    press(true, true);
    // Selling one level from 1 would also end at 0, so the level cannot tell the two shortcuts
    // apart. The posted reset is what proves that Ctrl was the one obeyed.
    EXPECT_EQ(PostedOf<CCgmTechResearchResetCommand>().size(), 1u) << "Ctrl goes before Shift";
    EXPECT_EQ(Level(), 0) << "back to the stage's start";
    // Takes the keyboard away from the GUI again, so that the keys held last do not reach anything
    // dispatched later.
    m_Shell->GetGui()->DispatchInput(nullptr, nullptr, none);

    CCgmTechnologyEntry* staged = Manager().GetTechnologyEntry(Country().GetTag());
    ASSERT_NE(staged, nullptr);
    // The minimum levels are a plain array with one place per technology, indexed by the
    // technology's own index; the bound is checked before the write.
    const auto slot = static_cast<std::size_t>(m_Technology->GetIndex());
    ASSERT_LT(slot, staged->m_MinimumLevels.size());
    // The text for level 2 is used in both rounds. With a minimum of 0 it has to be absent and
    // with 2 it has to be there, so a line shown regardless of the minimum would fail the first
    // round.
    const std::string lowest = GetLocalisedTextWithParameter("LEVEL", "LOWEST_TECH_LEVEL", "2");
    for (const int minimum : {0, 2})
    {
        staged->m_MinimumLevels[slot] = minimum;
        const STooltip tooltip = entry->GetTooltip();
        EXPECT_EQ(tooltip.m_Texts[0].find(lowest) != std::string::npos, minimum >= 1) << minimum;
        EXPECT_EQ(tooltip.m_Texts[1], view.GetStagedCostText(*m_Technology));
        EXPECT_EQ(tooltip.m_Texts[2], GetLocalisedText("CGM_TOOLTIP_TECH_PLUS_SHORTCUT") + "\n" +
                                          GetLocalisedText("CGM_TOOLTIP_TECH_MINUS_SHORTCUT") + "\n" +
                                          GetLocalisedText("CGM_TOOLTIP_TECH_RESET_SHORTCUT"));
    }
    Manager().Reset();
    EXPECT_EQ(entry->GetTooltip().m_Texts[2], GetLocalisedText("TECH_DC_TO_START")) << "outside the mode";
}

// While the stages run the skills show "-" on the first frame and say that
// the stages choose theory and practice; once they end the numbers are back.
TEST_P(TechnologyStagedTest, SkillsHideTheirNumbersWhileTheStagesRun)
{
    CTechnologyView& view = ShowDetails();
    ASSERT_FALSE(view.GetCategoryEntries().empty());
    // As in the fixture's Text, the skill may be shown in either kind of text box; the instant one
    // is tried first.
    const auto skillText = [](const CTechCategorySkillEntry& skill) {
        const CWindow* window = skill.GetWindow();
        if (const CInstantTextBox* instant = window->FindInstantTextBox(CTechCategorySkillEntry::SKILL))
            return instant->GetShownText();
        return window->FindTextBox(CTechCategorySkillEntry::SKILL)->GetShownText();
    };
    const std::string theory = "\n" + GetLocalisedText("CGM_TOOLTIP_THEORY_PRACTICE");
    for (const std::unique_ptr<CTechCategorySkillEntry>& skill : view.GetCategoryEntries())
    {
        EXPECT_EQ(skillText(*skill), "-");
        EXPECT_EQ(skill->GetWindow()->FindIcon(CTechCategorySkillEntry::BAR)->GetObjectParameter(), 1);
        EXPECT_NE(skill->GetTooltip().m_Texts[0].find(theory), std::string::npos);
    }
    Manager().Reset();
    view.Update();
    for (const std::unique_ptr<CTechCategorySkillEntry>& skill : view.GetCategoryEntries())
    {
        const std::int32_t ability = Country().GetAbility(skill->GetCategory()).GetRaw();
        // An ability source with an index other than 0 means the skill comes from another country,
        // which FormatSkill marks in green. The expected text is built from the country's live
        // values, with the staged flag off.
        const bool shared = Country().GetAbilitySource(skill->GetCategory().GetIndex()).GetIndex() != 0;
        EXPECT_EQ(skillText(*skill), technology_figures::FormatSkill(ability, shared, false));
        EXPECT_EQ(skill->GetTooltip().m_Texts[0].find(theory), std::string::npos);
    }
}

// A research row's tooltip carries the next level's cost in the mode.
TEST_P(TechnologyStagedTest, ResearchRowsNameTheNextLevelsCost)
{
    CTechnologyView& view = ShowDetails();
    // Without points the plus queues the technology, which gives the list one row, and that row
    // has to be the technology whose cost is compared.
    SetPoints(0);
    view.OnStagedPlus();
    RunPosted<CStartResearchCommand>();
    view.RebuildResearchList();
    view.Update();
    auto* row = dynamic_cast<CCurrentResearchEntry*>(view.FindQueue()->GetOptions().at(0));
    ASSERT_NE(row, nullptr);
    // The tooltip is asked for through the row's cancel button, and its second text has to equal
    // the cost text that the view gives for the technology, so that both places name the same
    // price.
    EXPECT_EQ(row->GetTooltip(row->GetWindow()->FindButton("cancel")).m_Texts[1],
              view.GetStagedCostText(*m_Technology));
}

// A derived fixture does not inherit the instantiation of its base, so the staged tests need their
// own.
INSTANTIATE_TEST_SUITE_P(Worlds, TechnologyStagedTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

