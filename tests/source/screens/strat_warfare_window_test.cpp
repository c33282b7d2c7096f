// The strategic-warfare window on the tiny generated world, built from its
// interface on the recording device with war records of the tests' own:
// which rows the first opening selects and how a selection lives through
// reopening, new, ended and replaced records; the charts and figures of
// each tab; the tooltips. And the chart arithmetic on its own.

#include "screens/ledger/strat_warfare_charts.h"
#include "screens/ledger/strat_warfare_window.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/strat_warfare_statistics.h"
#include "graphics/graphical_object.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "worldgen/strat_warfare_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace strat_warfare_charts;

namespace
{
// One whole in the raw units of CFixedPoint64, so ONE * 5 / 2 is 2.5. The points of a chart use
// another scale, in which 1000 is one per cent and 100000 the full height.
constexpr std::int64_t ONE = 32768;

TEST(StratWarfareCharts, PointsAreWholePercentagesOfTheMaximumOldestFirst)
{
    // With nothing to draw the result is still one series, of three points in green at height
    // zero, so a chart without records shows a flat line.
    const TSeriesList none;
    const auto flat = MakeChartPoints(none, MAXIMUM_START);
    ASSERT_EQ(flat.size(), 1u);
    ASSERT_EQ(flat[0].size(), 3u);
    for (const CLineChart::SPoint& point : flat[0])
    {
        EXPECT_EQ(point.m_Value.GetRaw(), 0);
        EXPECT_EQ(point.m_Green, 1.0f);
        EXPECT_EQ(point.m_Red + point.m_Blue, 0.0f);
    }
    // The values are given newest first: 2.5, 10 and 0. The points come out reversed, and against
    // the maximum of 10 they are 0, 100 and 25 per cent, or 0, 100000 and 25000 raw.
    const TSeriesList one = {{{ONE * 5 / 2, ONE * 10, 0}, CColor(1.0f, 0.0f, 0.0f)}};
    const auto points = MakeChartPoints(one, MaxValue(one, MAXIMUM_START));
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(points[0].size(), 3u);
    EXPECT_EQ(points[0][0].m_Value.GetRaw(), 0);
    EXPECT_EQ(points[0][1].m_Value.GetRaw(), 100000);
    EXPECT_EQ(points[0][2].m_Value.GetRaw(), 25000) << "the newest value is the right-most point";
    EXPECT_EQ(points[0][2].m_Red, 1.0f);
    // A third of the maximum is 33 whole per cent, not 33.3.
    EXPECT_EQ(MakeChartPoints({{{ONE}, CColor()}}, ONE * 3)[0][0].m_Value.GetRaw(), 33000);
    // A maximum of zero can't be divided by, so it has to give height zero even for the value 10.
    EXPECT_EQ(MakeChartPoints(one, 0)[0][1].m_Value.GetRaw(), 0) << "no maximum, no height";
}

TEST(StratWarfareCharts, FiguresAndComparisons)
{
    EXPECT_EQ(FormatValue(MAXIMUM_START, 2), "0.01");
    EXPECT_EQ(FormatValue(0, 2), "0.00");
    EXPECT_EQ(FormatValue(ONE * 25 / 2, 1), "12.5");
    EXPECT_EQ(FormatValue(-ONE / 2, 2), "-0.50");
    // With a null locale setlocale only reports the current name. The pointer may be overwritten
    // by the next call, which is why the name is copied into a string before the locale changes.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string kept = previous != nullptr ? previous : "C";
    // On a machine without this locale setlocale returns null and changes nothing, so the check is
    // skipped and there is nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr)
    {
        EXPECT_EQ(FormatValue(ONE * 3 / 2, 2), "1.50") << "a comma locale still prints a point";
        // The locale belongs to the whole process; left in place it would reach the tests that run
        // after this one.
        std::setlocale(LC_NUMERIC, kept.c_str());
    }
    // Frame 1 means they lost more by over the threshold, 2 that we did, and 3 that the sides
    // count as equal. The threshold itself still counts as equal: 0.5 against 2.5 differs by
    // exactly 2.0 and gives 3, while 3.0 against 0.5 differs by 2.5 and gives 1.
    const struct
    {
        double m_Them;
        double m_Us;
        double m_Threshold;
        int m_Frame;
    } cases[] = {
        {30.0, 20.0, 8.0, 1}, {25.0, 20.0, 8.0, 3}, {10.0, 20.0, 8.0, 2},
        {0.0, 0.0, 8.0, 3},   {3.0, 0.5, 2.0, 1},   {0.5, 2.5, 2.0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareLandLosses(static_cast<std::int64_t>(c.m_Them * ONE), static_cast<std::int64_t>(c.m_Us * ONE),
                                    c.m_Threshold),
                  c.m_Frame)
            << c.m_Them << " against " << c.m_Us;
}

// Runs the real window against a session and one set of war records that belongs to the local
// player. The tests write into those records directly and then read back rows, texts, icon frames
// and chart series, by way of the helpers below.
class StratWarfareWindowTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {STRAT_WARFARE_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // lines below would use a world that was never built.
        if (HasFatalFailure())
            return;
        // The player, the local tag and the set of records have to agree on Country(1) and on the
        // session's machine id; a local tag without a set leaves the window with no rows.
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(Country(1).GetTag());
        State().GetStratWarfareStatistics().Clear();
        // The key 1 is the one Set() looks up. Clearing first matters, since emplace would leave
        // an entry already under that key as it was.
        State().GetStratWarfareStatistics().GetSets().emplace(
            1, CStratWarfareSet(Country(1).GetTag(), m_Session->GetMachineId()));
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
        m_Window = std::make_unique<CStratWarfareWindow>(*m_Shell);
    }
    void TearDown() override
    {
        // The window was built on a reference to the shell, so it goes first, and both go before
        // the base class takes down the session and the interface they were given.
        m_Window.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    static CCountry& Country(std::size_t index) { return *State().GetCountries().at(index); }
    // Looks the set up afresh on each call, because one test clears the statistics and fills them
    // again. A reference kept across that would point at a destroyed set.
    static CStratWarfareSet& Set() { return *State().GetStratWarfareStatistics().FindSet(1); }
    // Opens the war by the enemy's tag, dated today, and finds it again by the enemy's index; the
    // reference lasts only as long as the record.
    static CStratWarfareRecord& OpenWar(std::size_t enemy)
    {
        Set().Open(Country(enemy).GetTag(), State().GetDate());
        return *Set().FindRecord(static_cast<int>(enemy));
    }
    // Needs an earlier OpenWar for the same enemy, as the record found is used at once.
    static void EndWar(std::size_t enemy) { Set().FindRecord(static_cast<int>(enemy))->End(State().GetDate()); }
    // The value into the sample being filled of the enemy's daily container.
    static void Record(std::size_t enemy, int category, int column, double value)
    {
        SStratWarfareSample* sample = Set().FindRecord(static_cast<int>(enemy))->GetRecordingSample(category);
        // A failure here ends only this helper; the calling test is marked as failed but runs on.
        ASSERT_NE(sample, nullptr);
        sample->m_Columns[static_cast<std::size_t>(column)] =
            CFixedPoint64::FromRaw(static_cast<std::int64_t>(value * ONE));
    }

    // Null when the enemy has no row. The row still belongs to the window, and a rebuild may
    // replace it, so look it up again after an update.
    CStratWarfareEntry* RowOf(std::size_t enemy) const
    {
        for (CStratWarfareEntry* row : m_Window->GetRows())
            if (row->GetEnemyIndex() == static_cast<int>(enemy))
                return row;
        return nullptr;
    }
    std::vector<int> ShownOrder() const
    {
        std::vector<int> order;
        for (const CStratWarfareEntry* row : m_Window->GetRows())
            order.push_back(row->GetEnemyIndex());
        return order;
    }
    // A missing tab or text box gives a text that no expectation matches, so the test fails with a
    // readable message and doesn't crash.
    std::string TabText(int tab, const char* name) const
    {
        const CWindow* sub = m_Window->GetSubWindow(tab);
        const CInstantTextBox* box = sub != nullptr ? sub->FindInstantTextBox(name) : nullptr;
        return box != nullptr ? box->GetShownText() : std::string("<none>");
    }
    // -1 stands for a missing tab, icon or drawing object, apart from the frames 1 to 3 that the
    // comparisons give.
    int TabFrame(int tab, const char* name) const
    {
        const CWindow* sub = m_Window->GetSubWindow(tab);
        const CIcon* icon = sub != nullptr ? sub->FindIcon(name) : nullptr;
        return icon != nullptr && icon->GetDrawingObject() != nullptr ? icon->GetDrawingObject()->GetFrame() : -1;
    }
    // Null also when the icon exists but draws something other than a line chart.
    const CLineChart* Chart(int tab, const char* name) const
    {
        const CWindow* sub = m_Window->GetSubWindow(tab);
        const CIcon* icon = sub != nullptr ? sub->FindIcon(name) : nullptr;
        return icon != nullptr ? dynamic_cast<const CLineChart*>(icon->GetDrawingObject()) : nullptr;
    }
    // Takes the key first, whereas the function it calls wants the parameter name first.
    static std::string Text(const std::string& key, const char* parameter, const char* value)
    {
        return GetLocalisedTextWithParameter(parameter, key, value);
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CStratWarfareWindow> m_Window;
};
} // namespace

TEST_P(StratWarfareWindowTest, TheFirstOpeningSelectsTheOngoingWarsAndLaterOnesKeepTheChoice)
{
    // Opened out of order, with the middle enemy ended, so that neither the order of opening nor
    // the enemy index alone would give the expected 2, 4, 3.
    OpenWar(4);
    OpenWar(2);
    OpenWar(3);
    EndWar(3);
    ASSERT_NE(m_Window->GetWindow(), nullptr);
    EXPECT_FALSE(m_Window->IsOpen());
    m_Window->ShowInFront();
    EXPECT_TRUE(m_Window->IsOpen());
    EXPECT_EQ(ShownOrder(), (std::vector<int>{2, 4, 3})) << "ongoing first, then by enemy";
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{2, 4}));
    CStratWarfareEntry* ended = RowOf(3);
    ASSERT_NE(ended, nullptr);
    EXPECT_TRUE(ended->IsEnded());
    // A row has more than one check box and shows the one that suits its state; an ended war shows
    // the past one.
    EXPECT_EQ(ended->GetVisibleButton(), ended->GetWindow()->FindCheckBox("background_button_past"));
    EXPECT_TRUE(RowOf(2)->GetVisibleButton()->IsChecked());

    // Moves the choice from 2 and 4 to 4 and 3. That differs from the default of ongoing wars, so
    // a reopening that applied the default again would be noticed.
    RowOf(2)->GetVisibleButton()->Uncheck();
    ended->GetVisibleButton()->Check();
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{4, 3}));
    m_Window->Hide();
    m_Window->ShowInFront();
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{4, 3})) << "a reopening keeps the choice";

    m_Window->SelectNone();
    EXPECT_TRUE(m_Window->GetSelectedEnemies().empty());
    EXPECT_FALSE(RowOf(4)->GetVisibleButton()->IsChecked());
    m_Window->SelectAll();
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{2, 4, 3}));
    // Replaces the selection and doesn't add to it: enemy 3, just selected with the rest, drops
    // out because its war has ended.
    m_Window->SelectPresent();
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{2, 4}));
    EXPECT_FALSE(ended->GetVisibleButton()->IsChecked());
}

TEST_P(StratWarfareWindowTest, NewEndedAndReplacedRecordsKeepTheRowsTrue)
{
    OpenWar(2);
    m_Window->ShowInFront();
    m_Window->Update(false);
    ASSERT_EQ(ShownOrder(), (std::vector<int>{2}));

    // Enemy 4 arrives after the first opening, so the default choice no longer applies and its row
    // stays unselected.
    OpenWar(4);
    m_Window->Update(false);
    EXPECT_EQ(ShownOrder(), (std::vector<int>{2, 4})) << "a new war adds its row";
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{2})) << "and keeps the selection";

    EndWar(2);
    m_Window->Update(false);
    const CStratWarfareEntry* ended = RowOf(2);
    ASSERT_NE(ended, nullptr);
    EXPECT_TRUE(ended->IsEnded());
    const std::string endText = ended->GetWindow()->FindInstantTextBox("date_end")->GetShownText();
    // An ended war shows its own end date, so the text for today must be gone.
    EXPECT_EQ(endText.find(GetLocalisedText("SWM_RECORDS_TODAY")), std::string::npos) << endText;
    m_Window->SelectPresent();
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{4}));

    // A load replaces the records: the rows never read the old ones, and the
    // changed mark builds them anew.
    const CStratWarfareEntry* before = RowOf(4);
    State().GetStratWarfareStatistics().Clear();
    State().GetStratWarfareStatistics().GetSets().emplace(
        1, CStratWarfareSet(Country(1).GetTag(), m_Session->GetMachineId()));
    // The same two enemies return in new records, and the war with 2 is ongoing again. Without the
    // changed mark the update keeps the row objects, so they must look up their record each time.
    OpenWar(2);
    OpenWar(4);
    m_Window->Update(false);
    EXPECT_EQ(RowOf(4), before) << "the same enemies keep their rows";
    EXPECT_FALSE(RowOf(2)->IsEnded()) << "the row follows the record it finds now";
    // The update consumes the mark and builds the rows anew. The choice of enemy 4 has to be
    // carried over, and the row pointer kept above is not used past this point.
    State().GetStratWarfareStatistics().SetChanged(true);
    m_Window->Update(false);
    EXPECT_FALSE(State().GetStratWarfareStatistics().IsChanged());
    EXPECT_EQ(m_Window->GetSelectedEnemies(), (std::vector<int>{4})) << "the rebuild keeps the selection";
    EXPECT_EQ(ShownOrder(), (std::vector<int>{2, 4}));

    // The only set belongs to Country(1), so the rows must go when the local country changes.
    State().SetLocalTag(Country(2).GetTag());
    m_Window->Update(false);
    EXPECT_TRUE(m_Window->GetRows().empty()) << "another player's country has no records here";
}

TEST_P(StratWarfareWindowTest, EachTabChartsTheSelectedEnemies)
{
    m_Window->ShowInFront();
    // With no records the maximum reads 0.01, its starting value, while a total reads a true 0.00.
    EXPECT_EQ(TabText(0, "our_graph_ic_max"), Text("SWM_GRAPH_MAX_IC_VAL", "MAX", "0.01"));
    EXPECT_EQ(TabText(0, "our_defender_avg_ic"), Text("SWM_GRAPH_TOTAL_VAL", "TOT", "0.00"));
    ASSERT_NE(Chart(0, "linechart_our_convoy_ic"), nullptr);
    EXPECT_EQ(Chart(0, "linechart_our_convoy_ic")->GetSeries().size(), 1u);
    EXPECT_EQ(Chart(0, "linechart_our_convoy_ic")->GetSeries()[0].size(), 3u);

    OpenWar(2);
    OpenWar(3);
    m_Window->Update(true);
    // The first opening found no wars, so nothing is selected yet and both enemies have to be
    // chosen here.
    m_Window->SelectAll();
    EXPECT_EQ(TabFrame(0, "comparator_our"), SAME_FRAME) << "nothing lost on either side";
    EXPECT_EQ(Chart(0, "linechart_our_convoy_ic")->GetSeries().size(), 2u);
    EXPECT_EQ(Chart(0, "linechart_our_convoy_ic")->GetSeries()[0].size(),
              static_cast<std::size_t>(CStratWarfareRecord::DAILY_SAMPLES));

    Record(2, 0, 0, 20.0);
    Record(3, 0, 2, 5.0);
    Record(2, 0, 3, 40.0);
    Record(2, 0, 5, 10.0);
    // The samples went straight into the records, so the window is told to redraw before its texts
    // and frames are read. Our maximum is then 20 although their convoys lost 40: each side has
    // its own scale.
    m_Window->RedrawCharts();
    EXPECT_EQ(TabText(0, "our_graph_ic_max"), Text("SWM_GRAPH_MAX_IC_VAL", "MAX", "20.00"));
    EXPECT_EQ(TabFrame(0, "comparator_our"), 2) << "our convoys lost more than their attackers";
    EXPECT_EQ(TabFrame(0, "comparator_their"), 1) << "their convoys lost more than our attackers";
    EXPECT_EQ(TabText(0, "their_defender_avg_ic"), Text("SWM_GRAPH_TOTAL_VAL", "TOT", "40.00"));

    // The category number also serves as the tab index, land being sub-window 2.
    m_Window->SelectTab(CStratWarfareRecord::CATEGORY_LAND);
    EXPECT_TRUE(m_Window->GetSubWindow(2)->IsVisible());
    EXPECT_FALSE(m_Window->GetSubWindow(0)->IsVisible());
    // The two losses come from different enemies, so the comparison works on the sum over the
    // selection. 30 against 20 is far enough apart for frame 1, and 25 against 20 further down is
    // not.
    Record(2, 2, 0, 20.0);
    Record(3, 2, 1, 30.0);
    m_Window->RedrawCharts();
    EXPECT_EQ(TabFrame(2, "comparator_ic"), 1);
    EXPECT_EQ(TabText(2, "ic_loss_max_val"), Text("SWM_GRAPH_MAX_IC_VAL", "MAX", "30.00"));
    Record(3, 2, 1, 25.0);
    m_Window->RedrawCharts();
    EXPECT_EQ(TabFrame(2, "comparator_ic"), SAME_FRAME);

    m_Window->SelectTab(CStratWarfareRecord::CATEGORY_AIR);
    // The total adds up both enemies: 1.5 and 1.0 give 2.50.
    Record(2, 1, 2, 1.5);
    Record(3, 1, 2, 1.0);
    Record(2, 1, 4, 3.0);
    m_Window->RedrawCharts();
    EXPECT_EQ(TabText(1, "our_bombers_total_dam"), Text("SWM_GRAPH_TOTAL_DAMAGE_VAL", "TOT", "2.50"));
    EXPECT_EQ(TabText(1, "their_bombers_desc"), Text("SWM_OUR_BOMBERS_IC_LOSS_DESC_1", "IC", "3.0"))
        << "each bomber description names the other side's key";
    // The samples were written only to the daily container, so the next time scale reads 0.0. The
    // description key changes with the duration, and no separate redraw is needed.
    m_Window->SelectDuration(1);
    EXPECT_EQ(TabText(1, "their_bombers_desc"), Text("SWM_OUR_BOMBERS_IC_LOSS_DESC_2", "IC", "0.0"));
}

TEST_P(StratWarfareWindowTest, TheYearlyScaleHasAPointPerYearOfTheRecord)
{
    // Counted back from the defined end date, three years give a record of four yearly points,
    // since the year at each end counts.
    const COrvDate end = CDefines::GetInstance().GetEndDate();
    const COrvDate opened = COrvDate::FromHours(end.GetHours() - 3 * COrvDate::HOURS_PER_YEAR);
    Set().Open(Country(2).GetTag(), opened);
    ASSERT_EQ(Set().FindRecord(2)->GetYears(), 4);
    SChartSource source;
    source.m_Set = &Set();
    source.m_Selected = {2};
    source.m_Duration = 2;
    const TSeriesList series = BuildSeries(source, 0);
    ASSERT_EQ(series.size(), 1u);
    // Only the number of points matters here, so the starting maximum will do.
    EXPECT_EQ(MakeChartPoints(series, MAXIMUM_START)[0].size(), 4u);
    source.m_Selected = {2, 7};
    EXPECT_EQ(BuildSeries(source, 0).size(), 1u) << "an enemy without a record draws nothing";
}

TEST_P(StratWarfareWindowTest, TheTabsAndTheChartsOfTheOpenTabGiveTooltips)
{
    m_Window->ShowInFront();
    CWindow* window = m_Window->GetWindow();
    const struct
    {
        int m_Tab;
        const char* m_Element;
        const char* m_Key;
    } cases[] = {
        {0, "linechart_our_convoy_cargo", "SWM_TOOLTIP_NAVAL_OUR_CARGO"},
        {1, "linechart_their_province", "SWM_TOOLTIP_AIR_THEIR_PROVINCE"},
        {2, "linechart_man_loss_to_them", "SWM_TOOLTIP_LAND_MAN_THEM"},
    };
    for (const auto& c : cases)
    {
        // Only the open tab answers for its charts, so each case opens its tab before asking.
        m_Window->SelectTab(c.m_Tab);
        const CIcon* chart = m_Window->GetSubWindow(c.m_Tab)->FindIcon(c.m_Element);
        EXPECT_EQ(m_Window->GetTooltip(chart).m_Texts[0], GetLocalisedText(c.m_Key)) << c.m_Element;
        EXPECT_TRUE(m_Window->ContainsElement(chart));
        // The remainder wraps the last tab round to the first; the chart's name must not be found
        // in that neighbouring tab.
        const CIcon* otherTab = m_Window->GetSubWindow((c.m_Tab + 1) % 3)->FindIcon(c.m_Element);
        EXPECT_EQ(otherTab, nullptr);
    }
    m_Window->SelectTab(0);
    EXPECT_TRUE(m_Window->GetTooltip(m_Window->GetSubWindow(2)->FindIcon("linechart_ic_loss_to_us")).m_Texts[0].empty())
        << "a hidden tab's chart says nothing";
    // The tab buttons sit in the main window and answer whichever tab is open. An element without
    // a tooltip still gives a first text, which is empty.
    EXPECT_EQ(m_Window->GetTooltip(window->FindButton("tab_air")).m_Texts[0], GetLocalisedText("SWM_TOOLTIP_TAB_AIR"));
    EXPECT_TRUE(m_Window->GetTooltip(window->FindButton("select_all")).m_Texts[0].empty());
    EXPECT_FALSE(m_Window->ContainsElement(nullptr));
}
// The parameterised tests above run only through this line, here on the tiny world alone; the two
// chart arithmetic tests need no world and run without it.
INSTANTIATE_TEST_SUITE_P(Worlds, StratWarfareWindowTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
