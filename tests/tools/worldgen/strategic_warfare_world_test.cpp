// The generated worlds' strategic-warfare window and lend-lease panel, read
// as the game reads the interface with no error line: every element the two
// windows look up exists with the kind they look it up as, every chart is a
// line chart and every comparison icon has its three frames; the texts they
// show are there.

#include "interface_world_fixture.h"

#include "graphics/2d_object.h"
#include "graphics/line_chart_type.h"
#include "graphics/sprite_type.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "screens/ledger/lend_lease_distribution.h"
#include "screens/ledger/strat_warfare_window.h"
#include "text/localised_text.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/production_writer.h"
#include "worldgen/strat_warfare_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test starts with the interface files already read, then creates windows by type name and
// looks their elements up by name. The helpers are static and take the window to search, so one
// helper serves a whole window, a sub-window or a list row. An ASSERT inside a helper returns from
// that helper alone: the names left in its list go unchecked, but the calling test runs on.
class StrategicWarfareWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the files would be read on a fixture that is half set up.
        if (HasFatalFailure())
            return;
        // The window test needs its type to come from the strategic-warfare file and the
        // lend-lease test from the production file, so both must be in this list.
        ReadGuiFiles({CORE_GUI_PATH, MENU_BAR_GUI_PATH, PRODUCTION_GUI_PATH, STRAT_WARFARE_GUI_PATH});
    }

    // Either kind of text box will do. A name found as neither fails by itself and the rest are
    // still checked.
    static void ExpectTexts(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
            EXPECT_TRUE(window.FindInstantTextBox(name) != nullptr || window.FindTextBox(name) != nullptr) << name;
    }
    // A dynamic_cast of null gives null, so a missing button and an element of another class fail
    // alike.
    static void ExpectButtons(const CWindow& window, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            EXPECT_NE(dynamic_cast<CButton*>(window.FindButton(name)), nullptr) << name;
    }
    // A chart is looked up as an icon; what makes it a chart is the object the icon draws. The
    // icon is asserted first because the next line dereferences it.
    static void ExpectCharts(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
        {
            const CIcon* icon = window.FindIcon(name);
            ASSERT_NE(icon, nullptr) << name;
            EXPECT_NE(dynamic_cast<const CLineChart*>(icon->GetDrawingObject()), nullptr) << name;
        }
    }
    // The frame count is reached in steps: icon, drawing object, visible object, its type, sprite
    // type. Each step is asserted before the next uses it, and the message names the icon.
    static void ExpectComparators(const CWindow& window, const std::vector<const char*>& names)
    {
        for (const char* name : names)
        {
            const CIcon* icon = window.FindIcon(name);
            ASSERT_NE(icon, nullptr) << name;
            // Checked apart from the cast below, so an icon that draws nothing is told from one
            // that draws an object of another class.
            ASSERT_NE(icon->GetDrawingObject(), nullptr) << name;
            const auto* drawn = dynamic_cast<const C2dVisibleObject*>(icon->GetDrawingObject());
            ASSERT_NE(drawn, nullptr) << name;
            const auto* sprite = dynamic_cast<const CSpriteType*>(drawn->GetType());
            ASSERT_NE(sprite, nullptr) << name;
            EXPECT_EQ(sprite->GetFrameCount(), 3u) << name;
        }
    }
};
} // namespace

TEST_P(StrategicWarfareWorldTest, TheWindowBuildsWithEveryElementItLooksUp)
{
    const CGuiType* type = m_Gui->FindType(CStratWarfareWindow::WINDOW_TYPE);
    ASSERT_NE(type, nullptr);
    // Finding the type is not enough: four files are read, and a definition in one of the others
    // would fail here.
    EXPECT_EQ(type->GetSourceFile(), STRAT_WARFARE_GUI_PATH);
    CWindow* window = m_Gui->CreateWindow(CStratWarfareWindow::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    ExpectButtons(*window, {"tab_naval", "tab_air", "tab_land", "duration_1", "duration_2", "duration_3",
                            "select_all", "select_present", "select_none", "close_button"});
    EXPECT_NE(window->FindListBox(CStratWarfareWindow::LIST), nullptr);
    // Names such as our_graph_ic_max are expected in both the naval and the air part, so each list
    // is checked against its own sub-window.
    const CWindow* naval = window->FindWindow("sub_naval");
    ASSERT_NE(naval, nullptr);
    ExpectCharts(*naval, {"linechart_our_convoy_ic", "linechart_our_enemy_ic", "linechart_our_convoy_cargo",
                          "linechart_their_convoy_ic", "linechart_their_enemy_ic", "linechart_their_convoy_cargo"});
    ExpectTexts(*naval, {"our_graph_ic_max", "our_cargo_max", "their_graph_ic_max", "their_cargo_max",
                         "our_defender_avg_ic", "our_attacker_avg_ic", "their_defender_avg_ic",
                         "their_attacker_avg_ic", "cargo_desc_our", "cargo_desc_their"});
    ExpectComparators(*naval, {"comparator_our", "comparator_their"});
    const CWindow* air = window->FindWindow("sub_air");
    ASSERT_NE(air, nullptr);
    ExpectCharts(*air, {"linechart_our_bombers", "linechart_our_province", "linechart_their_bombers",
                        "linechart_their_province"});
    ExpectTexts(*air, {"our_graph_ic_max", "our_bombers_total_dam", "our_province_total_dam", "their_graph_ic_max",
                       "their_bombers_total_dam", "their_province_total_dam", "our_province_desc",
                       "their_province_desc", "our_bombers_desc", "their_bombers_desc"});
    const CWindow* land = window->FindWindow("sub_land");
    ASSERT_NE(land, nullptr);
    ExpectCharts(*land, {"linechart_ic_loss_to_us", "linechart_ic_loss_to_them", "linechart_man_loss_to_us",
                         "linechart_man_loss_to_them"});
    ExpectTexts(*land, {"ic_loss_max_val", "ic_loss_avg_us", "ic_loss_avg_them", "man_loss_max_val",
                        "man_loss_avg_us", "man_loss_avg_them"});
    ExpectComparators(*land, {"comparator_ic", "comparator_man"});

    // The list's row is a window type of its own, so creating the main window does not show that a
    // row can be created.
    CWindow* row = m_Gui->CreateWindow(CStratWarfareEntry::WINDOW_TYPE);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->FindCheckBox("background_button_present"), nullptr);
    EXPECT_NE(row->FindCheckBox("background_button_past"), nullptr);
    ExpectTexts(*row, {"country", "date_begin", "date_end"});
    EXPECT_NE(row->FindIcon("color_icon"), nullptr);
    EXPECT_NE(row->FindIcon("country_flag"), nullptr);
    // Read last, so that errors logged while either window was created count too. The streamed
    // front() is evaluated only when the check fails, that is, when the list has an entry.
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(StrategicWarfareWorldTest, TheLendLeasePanelStandsInTheProductionScreensFile)
{
    const CGuiType* type = m_Gui->FindType(CLendLeaseDistribution::WINDOW_TYPE);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetSourceFile(), PRODUCTION_GUI_PATH);
    CWindow* window = m_Gui->CreateWindow(CLendLeaseDistribution::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    ExpectButtons(*window, {"close"});
    EXPECT_NE(window->FindListBox(CLendLeaseDistribution::LIST), nullptr);
    // As with the records list, the row is a separate type and is created by itself.
    CWindow* row = m_Gui->CreateWindow(CLendLeaseItem::WINDOW_TYPE);
    ASSERT_NE(row, nullptr);
    ExpectTexts(*row, {"country_name", "actual_IC"});
    EXPECT_NE(row->FindIcon("flag"), nullptr);
    EXPECT_NE(row->FindScrollbar("actual_slider"), nullptr);
    ExpectButtons(*row, {"cancel"});
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A text counts as present when the lookup gives anything other than the key itself.
TEST_P(StrategicWarfareWorldTest, TheTextsTheWindowsShowAreThere)
{
    // This loop follows the writer's own rows, so a row dropped there would go unnoticed here; the
    // keys spelled out below are checked regardless.
    for (const SLocalisationRow& row : GetStratWarfareTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
    // The keys are put together from a prefix and a duration from 1 to 3, as in
    // SWM_CARGO_LOST_DESC_2: six prefixes give 18 keys.
    for (const char* prefix : {"SWM_OUR_PROV_IC_LOSS_DESC_", "SWM_THEIR_PROV_IC_LOSS_DESC_",
                               "SWM_THEIR_BOMBERS_IC_LOSS_DESC_", "SWM_OUR_BOMBERS_IC_LOSS_DESC_",
                               "SWM_CARGO_LOST_DESC_", "SWM_CARGO_SUNK_DESC_"})
        for (int duration = 1; duration <= 3; ++duration)
        {
            const std::string key = prefix + std::to_string(duration);
            EXPECT_NE(GetLocalisedText(key), key) << key;
        }
    for (const char* key : {"CANCEL_LL_PROMPT", "SWM_RECORDS_TODAY", "SWM_TOOLTIP_TAB_LAND",
                            "SWM_TOOLTIP_LAND_MAN_THEM", "SWM_GRAPH_TOTAL_DAMAGE_VAL"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
}

// Each of the three tests runs once per world size, nine runs in all.
INSTANTIATE_TEST_SUITE_P(Sizes, StrategicWarfareWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
