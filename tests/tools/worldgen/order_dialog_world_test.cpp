// The generated worlds' order dialogs: interface/order_dialogs.gui read as
// the game reads the interface with no error line; the three dialogs and
// their row build with every element the dialogs look up, of the kind they
// look it up as; the date widgets' places are there, the day-or-night icon
// and the shape buttons have their two frames, and every text the dialogs
// show is in the tables.

#include "interface_world_fixture.h"

#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "orders/order.h"
#include "text/localised_text.h"
#include "worldgen/gui_writer.h"
#include "worldgen/order_dialog_writer.h"
#include "worldgen/panel_widget_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Checks the order dialogs of a generated world in three ways, once for each world size listed at
// the end. SetUp reads the GUI files into m_Gui; the first test then creates each dialog from a
// table of expected names and asks for the logged errors once everything is built. The sprite test
// reads the sprite file as text and needs no window. The text test goes through the localisation
// lookups and the order names and descriptions that COrder gives.
class OrderDialogWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself; going on would
        // read the GUI files into an unfinished fixture.
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, PANEL_WIDGET_GUI_PATH, ORDER_DIALOG_GUI_PATH});
    }
};

// One dialog's expected elements, grouped by the lookup that must find them. An empty list means
// that nothing of that kind is checked for the window.
struct SDialogElements
{
    const char* m_Window;
    std::vector<const char*> m_Buttons;
    std::vector<const char*> m_Texts;
    std::vector<const char*> m_CheckBoxes;
    std::vector<const char*> m_Scrollbars;
    std::vector<const char*> m_Icons;
};

// Returns the first list followed by the second. The first is taken by value, so the shared
// constants below stay unchanged when they are passed in. Only pointers are copied, which is
// enough for string literals, as they live as long as the program. For example, "title" joined
// with the four stepper texts gives five names.
std::vector<const char*> JoinNames(std::vector<const char*> names, const std::vector<const char*>& more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

// The stance and priority steppers appear in both the naval and the air dialog, so their names are
// kept once and joined into each row.
const std::vector<const char*> ORDER_STEPPER_BUTTONS = {"decrease_stance_button", "increase_stance_button",
                                                  "decrease_priority_button", "increase_priority_button"};
const std::vector<const char*> ORDER_STEPPER_TEXTS = {"stance_label", "stance_value", "priority_label", "priority_value"};
// Shared by the land and air rows; the naval row takes only "title" from among these.
const std::vector<const char*> ORDER_DAY_TEXTS = {"title", "daytime_title", "daytime_icondesc"};
} // namespace

TEST_P(OrderDialogWorldTest, TheDialogsBuildWithEveryElementTheyLookUp)
{
    // The air row is the fullest: six buttons of its own and four stepper buttons make ten, and
    // three day texts, four stepper texts and four more make eleven. The names must match the GUI
    // file letter for letter, "continous_checkbox" included.
    const std::vector<SDialogElements> tables = {
        {"land_unit_order", {"accept", "cancel"}, JoinNames(ORDER_DAY_TEXTS, {"sync_title"}), {"sync_checkbox"}, {}, {"daytime_icon"}},
        {"naval_unit_order", JoinNames({"accept", "cancel"}, ORDER_STEPPER_BUTTONS), JoinNames({"title"}, ORDER_STEPPER_TEXTS), {}, {}, {}},
        {"air_unit_order",
         JoinNames({"accept", "cancel", "point_target_button", "region_target_button", "circle_target_button",
               "cone_target_button"},
              ORDER_STEPPER_BUTTONS),
         JoinNames(JoinNames(ORDER_DAY_TEXTS, ORDER_STEPPER_TEXTS), {"range_value", "angle_value", "width_value", "second_target"}),
         {"both_checkbox", "night_checkbox", "day_checkbox", "continous_checkbox"},
         {"range_slider", "angle_slider", "width_slider"},
         {"daytime_icon"}},
        {"order_entry", {}, {"name"}, {"checkbox"}, {}, {}},
    };
    for (const SDialogElements& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        // A missing button and an element that is not a CButton both end as null here.
        for (const char* name : table.m_Buttons)
            EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(name)), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Texts)
            EXPECT_NE(window->FindInstantTextBox(name), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_CheckBoxes)
            EXPECT_NE(window->FindCheckBox(name), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Scrollbars)
            EXPECT_NE(window->FindScrollbar(name), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Icons)
            EXPECT_NE(window->FindIcon(name), nullptr) << table.m_Window << " " << name;
        // The three dialogs each need the list, while the row type has none to find. Converting to
        // std::string compares the characters; comparing the bare pointers would not.
        if (std::string(table.m_Window) != "order_entry")
            EXPECT_NE(window->FindListBox("orders_list"), nullptr) << table.m_Window;
    }
    // These are positions and not windows, so they are looked up as types, and the cast checks
    // that each was read as a position type.
    for (const char* name : {"land_mission_timewidget_start", "mission_timewidget_start", "mission_timewidget_stop"})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(name)), nullptr) << name;
    EXPECT_NE(m_Gui->CreateWindow("datewidget"), nullptr);
    // Read after the last window is created, so that errors from building the date widget count as
    // well.
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(OrderDialogWorldTest, TheTwoFramedSpritesHaveBothFrames)
{
    const std::string gfx = ReadWorldFile(m_DataFolder / ORDER_DIALOG_GFX_PATH);
    for (const char* sprite : {"GFX_order_daytime", "GFX_order_target_shape"})
    {
        // Matching the name with its quotes keeps a longer name from being taken for this sprite;
        // the frame count is then searched for from there on.
        const std::size_t at = gfx.find(std::string("\"") + sprite + "\"");
        ASSERT_NE(at, std::string::npos) << sprite;
        EXPECT_NE(gfx.find("noOfFrames = 2", at), std::string::npos) << sprite;
    }
}

// Every key the dialogs render, and every order's name and description.
TEST_P(OrderDialogWorldTest, EveryTextTheDialogsShowIsThere)
{
    // The rows come from the writer's own table, so a text added there is checked without a change
    // here.
    for (const SLocalisationRow& text : GetOrderDialogTextRows())
        EXPECT_NE(GetLocalisedText(text.m_Key), text.m_Key) << text.m_Key;
    for (const char* key : {"STAN_AGRESSIVE", "STAN_DEFENSIVE", "STAN_PASSIVE"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // A missing text shows its key, which has no small letter.
    const auto isText = [](const std::string& text) {
        // An empty text fails too, since there is no letter to find. "STAN_PASSIVE" gives false
        // and "Move" gives true; only the plain letters a to z count, so a text written wholly in
        // capitals would be taken for a missing one.
        return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    // Order indices run from 0 up to NO_ORDER_INDEX, which is itself left out. COrder hands back
    // finished texts without their keys, so they are judged by their letters and not compared with
    // a key.
    for (int index = 0; index < COrder::NO_ORDER_INDEX; ++index)
    {
        EXPECT_TRUE(isText(COrder::GetOrderName(index))) << index << " " << COrder::GetOrderName(index);
        EXPECT_TRUE(isText(COrder::GetOrderDescription(index))) << index << " " << COrder::GetOrderDescription(index);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrderDialogWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
