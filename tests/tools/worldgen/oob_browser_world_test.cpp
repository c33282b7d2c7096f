// The generated worlds' order-of-battle browser: interface/oobbrowser.gui
// read as the game reads the interface with no error line; the browser, its
// split pane, its row and the leader ghost build with every element the
// browser looks up, of the kind it looks it up as; the two-look buttons have
// their two frames, the small-mark strip its eleven; and every text the
// browser shows is in the tables.

#include "interface_world_fixture.h"

#include "gui/button.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/oob/oob_browser.h"
#include "screens/oob/oob_unit_entry.h"
#include "text/localised_text.h"
#include "worldgen/gui_writer.h"
#include "worldgen/oob_browser_writer.h"
#include "worldgen/unit_panel_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Checks the interface data of a generated world, once for each world size listed at the end.
// SetUp reads the GUI files into m_Gui, and the window test builds windows from those definitions
// and looks up their elements by name. It asks for the collected errors last, so a complaint
// raised while a window is built fails it too. The frame test searches the sprite files as plain
// text, and the text test relies on a missing text coming back as its own key.
class OrderOfBattleBrowserWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the GUI files would be read into a half-prepared fixture.
        if (HasFatalFailure())
            return;
        ReadGuiFiles({CORE_GUI_PATH, UNIT_PANEL_GUI_PATH, OOB_BROWSER_GUI_PATH});
    }
};

// One row of expectations: a window type to create, and the element names to find in it, grouped
// by the lookup they go through.
struct SLookedUp
{
    const char* m_Window;
    // Null when the names are looked up in the created window itself; otherwise the child window
    // to step into first.
    const char* m_SubWindow;
    std::vector<const char*> m_Buttons;
    std::vector<const char*> m_Icons;
    std::vector<const char*> m_TextBoxes;
    std::vector<const char*> m_Lists;
};
} // namespace

TEST_P(OrderOfBattleBrowserWorldTest, TheBrowserBuildsWithEveryElementItLooksUp)
{
    // The split pane is a child of the browser, so its row names the browser's type again and
    // steps down from there. Names given as literals are not tied to the browser's constants and
    // have to be kept in step by hand.
    const std::vector<SLookedUp> tables = {
        {COOBBrowser::WINDOW_TYPE,
         nullptr,
         {"collapse_button", "uncollapse_button", "focus_button", "theatre_forces_button", "split_button"},
         {},
         {"oob_label"},
         {"list"}},
        {COOBBrowser::WINDOW_TYPE,
         COOBBrowser::SPLIT_WINDOW,
         {"collapse_button", "uncollapse_button", "focus_button", "match_views_button"},
         {},
         {},
         {"list"}},
        {COOBBrowser::UNIT_ENTRY_TYPE,
         COOBUnitEntry::ACTUAL_ENTRY,
         {COOBUnitEntry::EXPAND_BUTTON, COOBUnitEntry::DRAG_BUTTON},
         {COOBUnitEntry::LEADER_PHOTO, "counter_type", "counter_size"},
         {"unit_name", "unit_info"},
         {}},
        {COOBBrowser::LEADER_ENTRY_TYPE,
         nullptr,
         {COOBUnitEntry::DRAG_BUTTON},
         {"leader_rank", COOBUnitEntry::LEADER_PHOTO},
         {"leader_name", "leader_info"},
         {}},
    };
    for (const SLookedUp& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        if (table.m_SubWindow != nullptr)
            window = window->FindWindow(table.m_SubWindow);
        // Catches a missing child window. A row without one has already passed the check above, so
        // the child's name is not null whenever this message is printed.
        ASSERT_NE(window, nullptr) << table.m_Window << "/" << table.m_SubWindow;
        // The cast gives null both for a button that is not found and for an element of another
        // class, so one check covers presence and kind.
        for (const char* name : table.m_Buttons)
            EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(name)), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Icons)
            EXPECT_NE(window->FindIcon(name), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_TextBoxes)
            EXPECT_NE(window->FindTextBox(name), nullptr) << table.m_Window << " " << name;
        for (const char* name : table.m_Lists)
            EXPECT_NE(window->FindListBox(name), nullptr) << table.m_Window << " " << name;
    }
    // The traits box is a kind that the table has no column for, so the ghost is built once more
    // and checked by itself.
    CWindow* ghost = m_Gui->CreateWindow(COOBBrowser::LEADER_ENTRY_TYPE);
    ASSERT_NE(ghost, nullptr);
    EXPECT_NE(ghost->FindOverlappingElementsBox("leader_traits"), nullptr);
    const std::vector<std::string> errors = WorldErrors();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(OrderOfBattleBrowserWorldTest, TheSpritesHaveTheirFrames)
{
    const std::string gfx = ReadWorldFile(m_DataFolder / OOB_BROWSER_GFX_PATH);
    for (const char* sprite : {"GFX_oob_split_button", "GFX_oob_expand_button", "GFX_oob_drag_button"})
    {
        // The quotes are part of the search, so a longer sprite name that merely contains this one
        // does not match.
        const std::size_t at = gfx.find(std::string("\"") + sprite + "\"");
        ASSERT_NE(at, std::string::npos) << sprite;
        // Searching from the name onwards passes over the frame counts of earlier sprites, and so
        // needs the count to be written after the name.
        EXPECT_NE(gfx.find("noOfFrames = 2", at), std::string::npos) << sprite;
    }
    const std::string core = ReadWorldFile(m_DataFolder / CORE_GFX_PATH);
    EXPECT_NE(core.find("name = \"GFX_counter_unknown\""), std::string::npos);
    const std::size_t marks = core.find("name = \"GFX_tooltip_strength\"");
    ASSERT_NE(marks, std::string::npos);
    EXPECT_NE(core.find("noOfFrames = 11", marks), std::string::npos);
}

TEST_P(OrderOfBattleBrowserWorldTest, EveryTextTheBrowserShowsIsThere)
{
    // These spellings are the lookup keys themselves, NUM_DIVISONS included; correcting one here
    // alone would make the lookup miss.
    for (const char* key : {"OOB_LABEL", "OOB_UNDER_COMMAND", "NUM_GROUPS", "NUM_ARMIES", "NUM_CORPS", "NUM_DIVISONS",
                            "NUM_SHIPS", "NUM_WINGS", "NUM_UNKNOWNS", "THEATRE_ASSIGN_TROOPS_DESC", "LEADER_SKILL",
                            "LEADER_XP", "LEADER_COMMAND_SIZE", "SHIPS_LABEL", "PLANES_LABEL"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    // Three kinds with four ranks make twelve keys, from LAND_RANK1 to AIR_RANK4.
    for (const char* kind : {"LAND", "SEA", "AIR"})
        for (int rank = 1; rank <= 4; ++rank)
        {
            const std::string key = std::string(kind) + "_RANK" + std::to_string(rank);
            EXPECT_NE(GetLocalisedText(key), key) << key;
        }
    // Finding the word in the result shows that the label has a place for COUNTRY_ADJ and that it
    // is filled; a label without one would come back without the word.
    EXPECT_NE(GetLocalisedTextWithParameter("COUNTRY_ADJ", "OOB_LABEL", "Ruritanian").find("Ruritanian"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrderOfBattleBrowserWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
