// The generated worlds' game screen windows: menubar.gui reads into the
// game's GUI manager without a log line, its windows build with every element
// the shell looks up by name and kind, they lie on a 1024 x 768 screen with
// the minimap in the corner above the bar, and every sprite, font, text and
// picture they name is there. The minimap picture keeps the map's sides.

#include "generated_world_fixture.h"

#include "application/orv_gui.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "gui/icon.h"
#include "gui/icon_type.h"
#include "gui/list_box.h"
#include "gui/orientation.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "persistence/persistent.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "gui/button_type.h"
#include "screens/battle_plan_entry.h"
#include "screens/battle_plan_manager.h"
#include "screens/battle_plan_tool_settings.h"
#include "worldgen/battle_plan_window_writer.h"
#include "worldgen/battle_plan_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/goto_box_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/outliner_writer.h"
#include "worldgen/side_bar_writer.h"
#include "worldgen/terrain_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Loads generated .gfx and .gui files into the game's own graphics and GUI classes and asks them
// for windows by name, with a recording device in place of a real one. The fixture sets up the
// graphics and the texts; a test that needs windows then loads its interface files, a step that
// also makes the GUI manager. The window tests walk tables of SElements rows and hand each name to
// FindElement, while the layout tests turn windows and icons into SScreenArea values on this fixed
// screen size. Sprite frames, text keys and pictures are checked by searching the generated files
// as plain strings. The minimap picture test stands apart: it uses no world and builds its own
// small map.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// A rectangle in screen pixels whose right and bottom edges lie one past the last pixel, because
// RectOf makes both as position plus size. A window at x 924 that is 100 wide has its right edge
// at 1024.
struct SScreenArea
{
    int m_Left, m_Top, m_Right, m_Bottom;

    // An edge equal to the screen size still counts as on the screen: a right edge of 1024 means
    // that the last pixel used is 1023.
    bool IsOnScreen() const { return m_Left >= 0 && m_Top >= 0 && m_Right <= SCREEN_WIDTH && m_Bottom <= SCREEN_HEIGHT; }
    // Shared edges count as held, so an area holds itself and a picture may fill its frame right
    // to the border.
    bool Holds(const SScreenArea& other) const
    {
        return other.m_Left >= m_Left && other.m_Top >= m_Top && other.m_Right <= m_Right && other.m_Bottom <= m_Bottom;
    }
};

// A window's area; a sub-window stands at its place in its parent.
SScreenArea RectOf(const CWindow& window, const CWindow* parent = nullptr)
{
    // The layout position is taken as the screen position as it stands, without the orientation
    // step of the icon overload. Just one parent level is added, so the area of a window nested
    // two levels deep would come out relative to its grandparent.
    SGuiPoint at = window.GetLayoutPosition();
    if (parent != nullptr)
    {
        // The addition is done in int and cast back to sixteen bits for the point. A sub-window at
        // y -300 in a bar at y 700 lands at 400.
        at.m_X = static_cast<std::int16_t>(at.m_X + parent->GetLayoutPosition().m_X);
        at.m_Y = static_cast<std::int16_t>(at.m_Y + parent->GetLayoutPosition().m_Y);
    }
    const SGuiPoint size = window.GetSize();
    return {at.m_X, at.m_Y, at.m_X + size.m_X, at.m_Y + size.m_Y};
}

// An icon's position is measured from the screen's corner or edge its type names.
SScreenArea RectOf(const CIcon& icon)
{
    // An icon whose type is not a CIconType is placed with orientation code 0 instead of failing
    // here, so the area check that follows is what reports it if it lies in the wrong place.
    const auto* type = dynamic_cast<const CIconType*>(icon.GetType());
    const SGuiPoint layout = icon.GetLayoutPosition();
    const CPoint<int> at = GetOrientedPosition(layout.m_X, layout.m_Y, type != nullptr ? type->m_OrientationCode : 0,
                                               false, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
    const SGuiPoint size = icon.GetObjectExtent();
    return {at.m_X, at.m_Y, at.m_X + size.m_X, at.m_Y + size.m_Y};
}

// Lets a failed area check print its numbers, in the form (0, 668) - (1024, 768), when an area is
// streamed into the message.
std::ostream& operator<<(std::ostream& out, const SScreenArea& rect)
{
    return out << "(" << rect.m_Left << ", " << rect.m_Top << ") - (" << rect.m_Right << ", " << rect.m_Bottom << ")";
}

// Gives each test a graphics object on a recording device of the fixed screen size, and the text
// database of the generated world. m_Gui stays null until a loader, or the test itself, makes the
// manager, so anything that creates a window or an icon has to come after that.
class MenuBarWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because m_DataFolder, from which the texts are read below,
        // belongs to it.
        GeneratedWorldTest::SetUp();
        m_Settings.SetFullScreen(false);
        // The game's graphics object: the chat lines' shields are its masked
        // sprites.
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            // The parameters arrive as const, so the size is set on a copy. The device is made
            // with a back buffer of 1024 x 768 whatever size the graphics object asked for, which
            // keeps it equal to the size the layout checks use.
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        // The text database is one shared instance and not a member of the fixture. It is replaced
        // for each run with the texts of that run's world and taken out again in TearDown, so no
        // test sees the texts of another world size.
        CTextDatabase::SetInstance(CTextDatabase::Build(ReadWorldTexts(m_DataFolder), CTextFormat::LANGUAGE_ENGLISH));
        // Lines logged while the graphics and texts were set up are dropped, so a test starts with
        // an empty log.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The GUI manager was made with a plain pointer to the graphics object, so it has to go
        // before the graphics does. The base class, whose set-up ran first, is taken down last.
        m_Gui.reset();
        m_Graphics.reset();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
    }

    // Runs in a fixed order: the sprite and font files are read and their types loaded, then the
    // GUI manager is made on top of them, and last the two .gui files are read. ResolveTypes waits
    // until both are in, so that names used in either file are resolved with the types of both
    // present.
    void LoadInterface()
    {
        CObjectTypeTables& types = m_Graphics->GetTypes();
        // The chat lines show the masked shield of the flags.
        for (const char* file : {FONTS_GFX_PATH, CORE_GFX_PATH, SHIELDS_GFX_PATH, MENU_BAR_GFX_PATH})
            ASSERT_TRUE(types.ReadFile(file)) << file;
        types.LoadAllTypes();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        ASSERT_TRUE(ReadPersistentFile(MENU_BAR_GUI_PATH, *m_Gui));
        m_Gui->ResolveTypes();
    }

    // The outliner's files over the core interface.
    void LoadOutlinerInterface() { LoadOverCore(OUTLINER_GFX_PATH, OUTLINER_GUI_PATH); }

    // Takes the same steps as LoadInterface with the given pair of files. The menu bar's sprites
    // are read here too, but neither its .gui file nor the shields file is, so a test that uses
    // this loader does not get the windows of menubar.gui.
    void LoadOverCore(const char* gfx, const char* gui)
    {
        CObjectTypeTables& types = m_Graphics->GetTypes();
        for (const char* file : {FONTS_GFX_PATH, CORE_GFX_PATH, MENU_BAR_GFX_PATH, gfx})
            ASSERT_TRUE(types.ReadFile(file)) << file;
        types.LoadAllTypes();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        ASSERT_TRUE(ReadPersistentFile(gui, *m_Gui));
        m_Gui->ResolveTypes();
    }

    // Creates the icon and shows it before its area is measured. A name the manager cannot build
    // comes back as null, which is passed on so that the caller can assert on it with its own
    // message.
    CIcon* BuildIcon(const char* name)
    {
        CIcon* icon = m_Gui->CreateIcon(name, 0);
        if (icon != nullptr)
            icon->Show();
        return icon;
    }

    // Declared ahead of the graphics object that is made with it, so that it is also destroyed
    // after it.
    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::unique_ptr<CGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
};

// Names the lookup that FindElement makes. A new kind needs a case there as well, or each name
// listed under it would be reported as not found.
enum EElementKind
{
    ELEMENT_BUTTON,
    ELEMENT_CHECK_BOX,
    ELEMENT_LIST_BOX,
    ELEMENT_EDIT_BOX,
    ELEMENT_ICON,
    ELEMENT_WINDOW,
    ELEMENT_SCROLLBAR,
    ELEMENT_TEXT,
    ELEMENT_TEXT_BOX,
};

// The lookups return pointers to different classes, so the result is narrowed to a const void
// pointer: callers may only compare it with null and cannot use the element through it.
const void* FindElement(const CWindow& window, EElementKind kind, const std::string& name)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a kind added without its lookup. The return after the switch covers values outside the enum.
    switch (kind)
    {
    case ELEMENT_BUTTON: return window.FindButton(name);
    case ELEMENT_CHECK_BOX: return window.FindCheckBox(name);
    case ELEMENT_LIST_BOX: return window.FindListBox(name);
    case ELEMENT_EDIT_BOX: return window.FindEditBox(name);
    case ELEMENT_ICON: return window.FindIcon(name);
    case ELEMENT_WINDOW: return window.FindWindow(name);
    case ELEMENT_SCROLLBAR: return window.FindScrollbar(name);
    // The two text kinds are easy to mix up: ELEMENT_TEXT looks for an instant text box,
    // ELEMENT_TEXT_BOX for a plain one. A row with the wrong one of the two asks another lookup
    // than the screen does.
    case ELEMENT_TEXT: return window.FindInstantTextBox(name);
    case ELEMENT_TEXT_BOX: return window.FindTextBox(name);
    }
    return nullptr;
}

// One table row: a window, or a window inside it, and the names to find there with a single kind
// of lookup. A window with buttons and icons therefore takes two rows.
struct SElements
{
    const char* m_Window;     // a top-level window type
    const char* m_SubWindow;  // a window inside it, or null
    EElementKind m_Kind;
    std::vector<std::string> m_Names;
};

std::vector<std::string> MapModeButtons()
{
    // Besides the two zoom buttons the names run from mapmode_1 up to and including mapmode_
    // followed by MAP_MODE_BUTTON_COUNT; the numbering starts at 1, not 0.
    std::vector<std::string> names = {"map_zoom_in", "map_zoom_out"};
    for (int number = 1; number <= MAP_MODE_BUTTON_COUNT; ++number)
        names.push_back("mapmode_" + std::to_string(number));
    return names;
}

// The message log filters by six categories. The message settings window has a seventh box for all
// of them at once, which is asked for with withAll, so the two windows can share one list.
std::vector<std::string> Categories(bool withAll)
{
    std::vector<std::string> names;
    for (const char* category : {"combat", "diplomacy", "units", "provinces", "events", "others"})
        names.push_back(std::string("messagecat_") + category);
    if (withAll)
        names.push_back("messagecat_all");
    return names;
}
} // namespace

// Every element the game screen finds by name, found in its window with the
// kind it is looked up as.
TEST_P(MenuBarWorldTest, EveryWindowBuildsWithTheElementsTheShellLooksUp)
{
    LoadInterface();
    // The first field is the window to create and the second the window to search inside it; with
    // null there, the created window itself is searched. The kind has to match the way the screen
    // looks the name up: "shield" is an icon in chat_entry but a check box in
    // chat_recipient_entry.
    const std::vector<SElements> tables = {
        {"menubar", nullptr, ELEMENT_BUTTON,
         {"button_capital", "button_goto", "menubar_goals_button", "menubar_modifiers_button", "menubar_plans_open",
          "menubar_plans_toggle", "OPENbutton"}},
        {"menubar", nullptr, ELEMENT_BUTTON, MapModeButtons()},
        {"menubar", nullptr, ELEMENT_WINDOW, {"messagelog_window", "chat_window"}},
        {"menubar", "messagelog_window", ELEMENT_BUTTON, {"closebutton"}},
        {"menubar", "messagelog_window", ELEMENT_LIST_BOX, {"messagelog"}},
        {"menubar", "messagelog_window", ELEMENT_CHECK_BOX, Categories(false)},
        {"menubar", "chat_window", ELEMENT_BUTTON, {"closebutton", "allies", "none", "enemies", "all"}},
        {"menubar", "chat_window", ELEMENT_EDIT_BOX, {"chat_message"}},
        {"menubar", "chat_window", ELEMENT_LIST_BOX, {"chat_recipients"}},
        {"player_lost_window", nullptr, ELEMENT_TEXT, {"Title", "Description"}},
        {"player_lost_window", nullptr, ELEMENT_BUTTON, {"continue_button", "save_button", "quit_button"}},
        {"chat_entry", nullptr, ELEMENT_TEXT_BOX, {"text", "text_shadow"}},
        {"chat_entry", nullptr, ELEMENT_ICON, {"shield"}},
        {"chat_entry_other", nullptr, ELEMENT_TEXT_BOX, {"text", "text_shadow"}},
        {"chat_recipient_entry", nullptr, ELEMENT_BUTTON, {"name"}},
        {"chat_recipient_entry", nullptr, ELEMENT_CHECK_BOX, {"shield"}},
        {"chat_recipient_entry", nullptr, ELEMENT_ICON, {"minishield_strikeout"}},
        {"menu", nullptr, ELEMENT_ICON, {"menu"}},
        {"menu", nullptr, ELEMENT_WINDOW, {"menu_panel", "menu_save", "menu_message_settings"}},
        {"menu", "menu_panel", ELEMENT_BUTTON,
         {"menu_close_button", "menu_resign_button", "menu_quit_button", "menu_save_button", "menu_message_button",
          "menu_options_button"}},
        {"menu", "menu_save", ELEMENT_BUTTON, {"cancel", "save"}},
        {"menu", "menu_save", ELEMENT_LIST_BOX, {"games"}},
        {"menu", "menu_save", ELEMENT_EDIT_BOX, {"game_name"}},
        {"menu", "menu_message_settings", ELEMENT_BUTTON, {"close", "reset"}},
        {"menu", "menu_message_settings", ELEMENT_CHECK_BOX, Categories(true)},
        {"menu", "menu_message_settings", ELEMENT_LIST_BOX, {"settings"}},
        {"multi_unitpanel", nullptr, ELEMENT_BUTTON,
         {"mergebutton", "reinforcebutton", "close_multiunit", "reorganizebutton", "load_multiunit",
          "load_on_air_multiunit", "unmount_multiunit", "disband_multiunit", "highercomm_multiunit", "detach_multiunit",
          "upgrade_all"}},
        {"multi_unitpanel", nullptr, ELEMENT_CHECK_BOX, {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"}},
        {"multi_unitpanel", nullptr, ELEMENT_WINDOW, {"upgrades_window"}},
        {"multi_unitpanel", nullptr, ELEMENT_SCROLLBAR, {"multiunit_slider"}},
        {"multi_unitpanel", "upgrades_window", ELEMENT_LIST_BOX, {"list"}},
        {"rightClickMenu", nullptr, ELEMENT_LIST_BOX, {"options"}},
        {"right_click_entry", nullptr, ELEMENT_BUTTON, {"button"}},
        {"vc_window", nullptr, ELEMENT_LIST_BOX, {"vc_list"}},
        {"vc_window", nullptr, ELEMENT_BUTTON, {"close_button"}},
        {"vc_window", nullptr, ELEMENT_ICON,
         {"vc_bg_allies", "vc_bg_axis", "vc_bg_com", "vc_axis_progress", "vc_allies_progress", "vc_comintern_progress"}},
        {"vc_window", nullptr, ELEMENT_TEXT,
         {"vc_axis_progress_text", "vc_allies_progress_text", "vc_comintern_progress_text"}},
        {"modifier_window", nullptr, ELEMENT_LIST_BOX, {"modifier_list"}},
        {"modifier_window", nullptr, ELEMENT_BUTTON, {"close_button"}},
        {"logtext", nullptr, ELEMENT_BUTTON, {"messagelogbutton"}},
        {"save_game_entry", nullptr, ELEMENT_BUTTON, {"game"}},
        {"message_entry", nullptr, ELEMENT_TEXT, {"text"}},
        {"message_entry", nullptr, ELEMENT_CHECK_BOX,
         {"messageicon_log", "messageicon_dialog", "messageicon_map", "messageicon_pause"}},
    };
    for (const SElements& table : tables)
    {
        // A window is created anew for each row, even when several rows in a sequence name the
        // same one, so no row depends on what an earlier one did to its window.
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        if (table.m_SubWindow != nullptr)
            window = window->FindWindow(table.m_SubWindow);
        // The window itself was already asserted, so a null pointer at this point can come only
        // from the sub-window search. The sub-window's name in the message is therefore never null
        // when it is printed.
        ASSERT_NE(window, nullptr) << table.m_Window << "/" << table.m_SubWindow;
        for (const std::string& name : table.m_Names)
            EXPECT_NE(FindElement(*window, table.m_Kind, name), nullptr)
                << table.m_Window << "/" << (table.m_SubWindow ? table.m_SubWindow : "") << " " << name;
    }
    // These two have no element looked up inside them by this test, so being built is all that is
    // asked.
    EXPECT_NE(m_Gui->CreateWindow("diplomessageicons_window"), nullptr);
    EXPECT_NE(m_Gui->CreateListBox("chat_list"), nullptr);
    // A row step of 0 would divide the unit list's height by zero.
    const auto* start = dynamic_cast<const CPositionType*>(m_Gui->FindType("unitlist_start"));
    const auto* offset = dynamic_cast<const CPositionType*>(m_Gui->FindType("unitlist_offset"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(offset, nullptr);
    EXPECT_GT(offset->GetPosition().m_Y, 0);
    // The start position and the row step must leave room for at least two whole steps down to the
    // bottom edge, since one is taken off the quotient. With a start at 168 and a step of 50, that
    // is 600 / 50 = 12, less one is 11.
    EXPECT_GE((SCREEN_HEIGHT - start->GetPosition().m_Y) / offset->GetPosition().m_Y - 1, 1);
    // Checked last so that it covers reading the files as well as building every window in the
    // table.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// The outliner's window, its rows and its configuration build with every
// element the outliner and its rows look up, each of the kind it is looked
// up as; the rows are one line each, the indent of a child force moves it to
// the right, and every text the outliner shows is there.
TEST_P(MenuBarWorldTest, TheOutlinerBuildsWithTheElementsItLooksUp)
{
    LoadOutlinerInterface();
    const std::vector<SElements> tables = {
        {"outliner", nullptr, ELEMENT_CHECK_BOX,
         {"outliner_view_landcombat", "outliner_view_navalcombat", "outliner_view_aircombat",
          "outliner_view_landunits", "outliner_view_navalunits", "outliner_view_airunits", "outliner_view_ao",
          "outliner_view_bombonus", "outliner_view_bombonthem"}},
        {"outliner", nullptr, ELEMENT_LIST_BOX, {"outliner_list"}},
        {"outliner_configuration", nullptr, ELEMENT_BUTTON, {"close_button"}},
        {"outliner_configuration", nullptr, ELEMENT_LIST_BOX, {"outliner_configuration_list"}},
        {"outliner_configuration_entry", nullptr, ELEMENT_CHECK_BOX, {"outliner_checkbox"}},
        {"outliner_configuration_entry", nullptr, ELEMENT_TEXT_BOX, {"outliner_list_text"}},
        {"outliner_header_entry", nullptr, ELEMENT_TEXT_BOX, {"entry_text"}},
        {"outliner_combat_entry", nullptr, ELEMENT_TEXT_BOX, {"entry_text", "info_text"}},
        {"outliner_combat_entry", nullptr, ELEMENT_BUTTON, {"outliner_standard"}},
        {"outliner_unit_entry_bg", nullptr, ELEMENT_BUTTON, {"outliner_standard"}},
        {"outliner_top_unit_entry", nullptr, ELEMENT_TEXT_BOX, {"entry_text", "info_text"}},
        {"outliner_top_unit_entry", nullptr, ELEMENT_ICON, {"movment"}},
        {"outliner_top_unit_entry", nullptr, ELEMENT_BUTTON, {"expand_button"}},
        {"outliner_allied_objective_entry", nullptr, ELEMENT_TEXT_BOX, {"entry_text"}},
        {"outliner_allied_objective_entry", nullptr, ELEMENT_BUTTON, {"outliner_standard"}},
    };
    for (const SElements& table : tables)
    {
        // No row of this table names a sub-window, so the elements are searched in the created
        // window directly.
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        for (const std::string& name : table.m_Names)
            EXPECT_NE(FindElement(*window, table.m_Kind, name), nullptr) << table.m_Window << " " << name;
    }
    EXPECT_NE(m_Gui->CreateWindow("outliner_bottom"), nullptr);
    // The table above has already asserted that each of these four windows can be created, which
    // is why the result is used here without a null check. The info window, the configuration and
    // the unit row's contents are not held to the one-line height.
    for (const char* row : {"outliner_header_entry", "outliner_combat_entry", "outliner_unit_entry_bg",
                            "outliner_allied_objective_entry"})
        EXPECT_EQ(m_Gui->CreateWindow(row)->GetSize().m_Y, OUTLINER_ROW_HEIGHT) << row;
    // The offset is a position type that serves as a pair of numbers, not as something drawn. An x
    // of 0 would leave a child force level with the force above it, so it has to be positive.
    const auto* offset = dynamic_cast<const CPositionType*>(m_Gui->FindType("outliner_browser_offset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_GT(offset->GetPosition().m_X, 0);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    // A row of the texts begins with its key and a semicolon. Searching with the line break before
    // and the semicolon after finds the whole key at the start of a row: NONE is not taken as
    // found because of a row for UNMOUNT_MULTILOAD_NONE, nor because the word stands in some other
    // text.
    for (const char* key :
         {"OL_COMBATS", "OL_NAVAL_COMBAT", "OL_AIR_COMBAT", "ARMIES", "NAVIES", "OL_AIR_UNITS", "OL_ALLIED_OBJECTIVE",
          "OL_WE_BOMB", "OL_BOMB_ON_US", "OL_LAND_COMBAT_ATTACK", "OL_LAND_COMBAT_DEFEND", "NO_COMMANDER", "OL_SHIPS",
          "OL_WING", "OL_ARMY", "OL_NAVY", "OL_AIR", "OL_COMMANDER", "OL_NOCOMMANDER", "OL_UNIT_MOVING",
          "OL_ARMY_MOVE", "OL_NAVY_MOVE", "OL_AIR_MOVE", "OL_NAVAL_BASE", "OL_AIR_BASE", "OL_AO_THEY_REQUEST",
          "OL_AO_WE_REQUEST", "OL_AO_DEFEND", "OL_AO_ATTACK", "AND", "NONE", "OL_CLOSE"})
        EXPECT_NE(texts.find("\n" + std::string(key) + ";"), std::string::npos) << key;
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// The number of frames the .gfx text gives the sprite; 0 when it has none.
int SpriteFrames(const std::string& gfx, const std::string& sprite)
{
    // The quotes are part of the search, so GFX_progress does not match a sprite whose longer name
    // merely begins with it. The name has to stand in the text ahead of its frame count, as the
    // search for the count goes forward from here.
    const std::size_t at = gfx.find("\"" + sprite + "\"");
    if (at == std::string::npos)
        return 0;
    const std::size_t frames = gfx.find("noOfFrames = ", at);
    // The 13 skips "noOfFrames = ", ten letters and three characters for the equals sign with its
    // blanks. std::stoi then reads the digits and stops at the first character that is not one, so
    // the rest of the file in the substring does not matter.
    return frames == std::string::npos ? 0 : std::stoi(gfx.substr(frames + 13));
}

// The side bars, the attachment choice and the reorganisation window build
// with every element they look up, of the kind they look it up as; the army
// tree's indent moves a row right, the pride star has its three frames, and
// every text they show is there.
TEST_P(MenuBarWorldTest, TheSideBarsAndUnitWindowsBuildWithTheElementsTheyLookUp)
{
    LoadOverCore(SIDE_BAR_GFX_PATH, SIDE_BAR_GUI_PATH);
    // The left and right rows of the reorganisation window are two window types with the same four
    // text names, so both table rows are filled from this one array. The begin and end pointers
    // select the vector's range constructor.
    const char* reorgRow[] = {"subunit_name", "subunit_type", "subunit_strength", "subunit_level"};
    const std::vector<SElements> tables = {
        {"sidebar_army", nullptr, ELEMENT_LIST_BOX, {"unit_queue"}},
        {"sidebar_naval", nullptr, ELEMENT_LIST_BOX, {"unit_queue"}},
        {"sidebar_air", nullptr, ELEMENT_LIST_BOX, {"unit_queue"}},
        {"sidebar_combat", nullptr, ELEMENT_LIST_BOX, {"unit_queue"}},
        {"sidebar_provinces", nullptr, ELEMENT_LIST_BOX, {"unit_queue"}},
        {"sidebar_deploy", nullptr, ELEMENT_LIST_BOX, {"deployment_queue"}},
        {"sidebar_deploy", nullptr, ELEMENT_TEXT_BOX, {"title_view_deploy"}},
        {"sidebar_deploy", nullptr, ELEMENT_BUTTON, {"close"}},
        {"unitbrowse_entry", nullptr, ELEMENT_BUTTON, {"expand", "select_frame"}},
        {"unitbrowse_entry", nullptr, ELEMENT_TEXT, {"name", "location"}},
        {"unitbrowse_entry", nullptr, ELEMENT_ICON, {"counter_type", "counter_size"}},
        {"basebrowse_entry", nullptr, ELEMENT_TEXT, {"name", "size"}},
        {"deployment_entry", nullptr, ELEMENT_BUTTON, {"select"}},
        {"deployment_entry", nullptr, ELEMENT_TEXT, {"name"}},
        {"deployment_entry", nullptr, ELEMENT_ICON, {"counter_type", "counter_size"}},
        {"deployment_target_entry", nullptr, ELEMENT_BUTTON, {"select"}},
        {"deployment_target_entry", nullptr, ELEMENT_TEXT, {"name", "location"}},
        {"deployment_target_entry", nullptr, ELEMENT_ICON, {"counter_type", "counter_size"}},
        {"attachment_selection_panel", nullptr, ELEMENT_BUTTON, {"back_button"}},
        {"attachment_selection_panel", nullptr, ELEMENT_LIST_BOX, {"list"}},
        {"unit_assignment_entry", nullptr, ELEMENT_BUTTON, {"assign"}},
        {"unit_assignment_entry", nullptr, ELEMENT_TEXT, {"name", "location"}},
        {"unit_assignment_entry", nullptr, ELEMENT_ICON, {"counter_type", "counter_size", "unit_pride_star"}},
        {"reorg_window", nullptr, ELEMENT_LIST_BOX, {"left_list", "right_list"}},
        {"reorg_window", nullptr, ELEMENT_BUTTON, {"closebutton"}},
        {"reorg_window", nullptr, ELEMENT_TEXT_BOX,
         {"unitname_1", "unitname_2", "positioning_left", "positioning_right", "ships_ratio_left",
          "ships_ratio_right"}},
        {"reorg_entry", nullptr, ELEMENT_TEXT_BOX, {std::begin(reorgRow), std::end(reorgRow)}},
        {"reorg_entry_right", nullptr, ELEMENT_TEXT_BOX, {std::begin(reorgRow), std::end(reorgRow)}},
        {"reorg_entry", nullptr, ELEMENT_ICON, {"counter_type", "counter_size", "org_bar", "str_bar"}},
        {"reorg_entry_right", nullptr, ELEMENT_ICON, {"counter_type", "counter_size", "org_bar", "str_bar"}},
        {"reorg_entry", nullptr, ELEMENT_BUTTON, {"transferbutton"}},
        {"reorg_entry_right", nullptr, ELEMENT_BUTTON, {"transferbutton"}},
    };
    for (const SElements& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        for (const std::string& name : table.m_Names)
            EXPECT_NE(FindElement(*window, table.m_Kind, name), nullptr) << table.m_Window << " " << name;
    }
    // As with the outliner's offset, this type carries a number pair: its x is the step by which a
    // unit is moved right under its superior, and 0 would flatten the tree.
    const auto* offset = dynamic_cast<const CPositionType*>(m_Gui->FindType("browser_offset"));
    ASSERT_NE(offset, nullptr);
    EXPECT_GT(offset->GetPosition().m_X, 0);
    // The frame counts are read from the text the writer builds, without going through the file in
    // the data folder. Both are compared exactly with the writer's constants, so a changed strip
    // and an unchanged constant do not pass together.
    EXPECT_EQ(SpriteFrames(BuildSideBarGfx(), "GFX_sidebar_pride_star"), PRIDE_STAR_FRAMES);
    EXPECT_EQ(SpriteFrames(BuildSideBarGfx(), "GFX_sidebar_counter_size"), SIDE_BAR_SIZE_FRAMES);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    for (const char* key : {"DEPLOY_UNITS", "DEPLOY_SEL_TARGET", "POSITIONING_PENALTY", "UNIT_RATIO",
                            "REORG_WND_SHIPS_RATIO_DESC", "ATTACH_BACK", "ATTACH_ASSIGN", "REORG_CLOSE"})
        EXPECT_NE(texts.find("\n" + std::string(key) + ";"), std::string::npos) << key;
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}


// The goals and modifiers windows with their rows and the go-to box build
// with every element their controllers look up, of the kind looked up; the
// bars have a frame for every percentage past the first, the rows' sprites
// the frames the rows set, and every text they show is there.
TEST_P(MenuBarWorldTest, TheGoalsModifiersAndGoToWindowsBuildWithTheElementsTheyLookUp)
{
    LoadInterface();
    // The go-to box has a .gui file of its own, which LoadInterface does not read. It goes into
    // the manager that already holds the menu bar, so its list can use the save_game_entry row
    // from there, and the types have to be resolved a second time to take in the new ones.
    ASSERT_TRUE(ReadPersistentFile(GOTO_BOX_GUI_PATH, *m_Gui));
    m_Gui->ResolveTypes();
    const std::vector<SElements> tables = {
        {"modifier_window", nullptr, ELEMENT_LIST_BOX, {"modifier_list"}},
        {"modifier_window", nullptr, ELEMENT_BUTTON, {"close_button"}},
        {"modifier_entry", nullptr, ELEMENT_ICON,
         {"modifier_entry_bg", "modifier_strip", "modifier_progress", "modifier_info"}},
        {"modifier_entry", nullptr, ELEMENT_TEXT, {"modifier_name", "modifier_effect", "modifier_status"}},
        {"vc_window", nullptr, ELEMENT_LIST_BOX, {"vc_list"}},
        {"vc_window", nullptr, ELEMENT_BUTTON, {"close_button"}},
        {"vc_window", nullptr, ELEMENT_ICON,
         {"vc_bg_allies", "vc_bg_axis", "vc_bg_com", "vc_axis_progress", "vc_allies_progress", "vc_comintern_progress"}},
        {"vc_window", nullptr, ELEMENT_TEXT,
         {"vc_axis_progress_text", "vc_allies_progress_text", "vc_comintern_progress_text"}},
        {"vc_entry", nullptr, ELEMENT_ICON, {"vc_entry_bg", "vc_info"}},
        {"vc_entry", nullptr, ELEMENT_TEXT, {"vc_name"}},
        {"goto_box", nullptr, ELEMENT_BUTTON, {"goto", "cancel"}},
        {"goto_box", nullptr, ELEMENT_EDIT_BOX, {"goto_edit"}},
        {"goto_box", nullptr, ELEMENT_LIST_BOX, {"provinces"}},
        {"save_game_entry", nullptr, ELEMENT_BUTTON, {"game"}},
    };
    for (const SElements& table : tables)
    {
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        for (const std::string& name : table.m_Names)
            EXPECT_NE(FindElement(*window, table.m_Kind, name), nullptr) << table.m_Window << " " << name;
    }
    // The box is checked against the screen here because the layout test loads the menu bar's
    // files alone and does not have it.
    CWindow* box = m_Gui->CreateWindow("goto_box");
    EXPECT_TRUE(RectOf(*box).IsOnScreen()) << RectOf(*box);

    const std::string gfx = ReadWorldFile(m_DataFolder / MENU_BAR_GFX_PATH);
    // A bar that can show 0 to 100 percent needs 101 frames, one more than the number of percent
    // steps. This count is exact, while the row backgrounds below need only a minimum and may have
    // further frames.
    EXPECT_EQ(SpriteFrames(gfx, "GFX_progress"), 101);
    EXPECT_GE(SpriteFrames(gfx, "GFX_modifier_row"), 4);
    EXPECT_GE(SpriteFrames(ReadWorldFile(m_DataFolder / CORE_GFX_PATH), "GFX_list_row"), 2);
    const std::string modifiers = ReadWorldFile(m_DataFolder / TRIGGERED_MODIFIER_FILE_PATH);
    // Captures the number in each "icon = n" line of the modifiers file. The pattern is a named
    // variable since the iterators keep a pointer to it, which a temporary would leave dangling.
    const std::regex icon(R"(icon = (\d+))");
    int icons = 0;
    for (auto it = std::sregex_iterator(modifiers.begin(), modifiers.end(), icon); it != std::sregex_iterator(); ++it)
    {
        // An icon number is an index that starts at 0, so it has to be strictly below the strip's
        // frame count: with 5 frames the numbers 0 to 4 pass and 5 fails. The count also comes out
        // as 0 for a missing strip, in which case each icon is reported.
        EXPECT_LT(std::stoi((*it)[1].str()), SpriteFrames(gfx, "GFX_modifier_strip")) << (*it)[0].str();
        ++icons;
    }
    // Without this the loop would pass on a modifiers file in which the pattern matched nothing at
    // all.
    EXPECT_GE(icons, 2);

    const std::string texts = ReadWorldTexts(m_DataFolder);
    std::vector<std::string> keys = {"VC_TITLE", "MODIFIER_TITLE", "MENUBAR_CLOSE", "GOTO_TITLE", "GOTO_GO",
                                     "GOTO_CANCEL"};
    // A modifier's tag is also the key of a text, so the tags of the modifiers written to the
    // world are added to the fixed keys. A new modifier is then covered here without a change to
    // the list.
    for (const std::string& tag : GetTriggeredModifierTags())
        keys.push_back(tag);
    for (const std::string& key : keys)
        EXPECT_NE(texts.find("\n" + key + ";"), std::string::npos) << key;
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// The bar lies along the bottom edge with its log and chat windows above it,
// the minimap sits on its frame in the corner above the bar, and the
// centred windows stay on the screen.
TEST_P(MenuBarWorldTest, TheScreenLayoutKeepsTheBarAndTheMinimapOnAOneThousandTwentyFourScreen)
{
    LoadInterface();
    CWindow* bar = m_Gui->CreateWindow("menubar");
    ASSERT_NE(bar, nullptr);
    const SScreenArea barRect = RectOf(*bar);
    EXPECT_TRUE(barRect.IsOnScreen()) << barRect;
    // The bottom edge is one past the last row, so equality with the screen height means that the
    // bar touches the edge with no gap.
    EXPECT_EQ(barRect.m_Bottom, SCREEN_HEIGHT);
    for (const char* name : {"messagelog_window", "chat_window"})
    {
        // The log and chat windows lie inside the bar as far as ownership goes, but above it on
        // the screen. Their layout positions are relative to the bar, so the bar is passed as the
        // parent to get screen numbers.
        const CWindow* window = bar->FindWindow(name);
        ASSERT_NE(window, nullptr) << name;
        const SScreenArea rect = RectOf(*window, bar);
        EXPECT_TRUE(rect.IsOnScreen()) << name << " " << rect;
        // On the screen y grows downward, so a bottom edge no greater than the bar's top means
        // that the two do not overlap; touching is allowed.
        EXPECT_LE(rect.m_Bottom, barRect.m_Top) << name << " " << rect;
    }
    // What is measured is each window's own position and size. Windows nested inside them, such as
    // the panels of the menu, are not measured here.
    for (const char* name : {"menu", "multi_unitpanel", "vc_window", "modifier_window", "diplomessageicons_window"})
    {
        const CWindow* window = m_Gui->CreateWindow(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_TRUE(RectOf(*window).IsOnScreen()) << name << " " << RectOf(*window);
    }

    CIcon* frame = BuildIcon("minimap_bg");
    CIcon* minimap = BuildIcon("minimap_pic");
    CIcon* overlay = BuildIcon("minimap_overlay");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(minimap, nullptr);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(BuildIcon("bg_main_menus"), nullptr);
    const SScreenArea frameRect = RectOf(*frame);
    const SScreenArea minimapRect = RectOf(*minimap);
    // The extent is what the icon takes up once its sprite is known, so this ties the size of the
    // drawn picture to the size the writer uses for it. The extra parentheses keep the comma
    // between the braces from splitting the macro's arguments.
    EXPECT_EQ(minimap->GetObjectExtent(), (SGuiPoint{MINIMAP_WIDTH, MINIMAP_HEIGHT}));
    EXPECT_TRUE(frameRect.IsOnScreen()) << frameRect;
    // The picture has to lie wholly within its frame, with shared edges allowed.
    EXPECT_TRUE(frameRect.Holds(minimapRect)) << frameRect << " " << minimapRect;
    EXPECT_LE(frameRect.m_Bottom, barRect.m_Top) << frameRect;
    // The frame has to start to the right of the middle, past x 512. Together with the check
    // before it, which puts it above the bar, this pins it to the lower right part without fixing
    // exact pixels.
    EXPECT_GT(frameRect.m_Left, SCREEN_WIDTH / 2) << frameRect;
    EXPECT_TRUE(RectOf(*overlay).IsOnScreen()) << RectOf(*overlay);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// A saved game's row in the save window spans the window's list, so that a
// name of thirty characters shows whole on its button.
TEST_P(MenuBarWorldTest, ASavedGamesRowSpansTheSaveListAndShowsALongName)
{
    // The length, in characters, of the saved game's name that has to fit on one row.
    constexpr int LONG_NAME = 30;
    LoadInterface();
    CWindow* menu = m_Gui->CreateWindow("menu");
    ASSERT_NE(menu, nullptr);
    // The save window is a child of the menu window, so it is found through its parent and not
    // created by name from the manager.
    const CWindow* save = menu->FindWindow("menu_save");
    ASSERT_NE(save, nullptr);
    const CListBox* list = save->FindListBox("games");
    ASSERT_NE(list, nullptr);
    CWindow* row = m_Gui->CreateWindow("save_game_entry");
    ASSERT_NE(row, nullptr);
    // The row may fall short of the list by up to four pixels: in a list 300 wide, a row of 296
    // passes and one of 295 does not.
    EXPECT_GE(row->GetSize().m_X, list->GetSize().m_X - 4);
    // Uses the font's advance as the width of each character, so the longest name needs thirty
    // times that. An advance of 9 would ask for a row at least 270 wide.
    EXPECT_GE(row->GetSize().m_X, LONG_NAME * GetFontAdvance("vic_18"));
    EXPECT_NE(row->FindButton("game"), nullptr);
    const std::string gfx = ReadWorldFile(m_DataFolder / MENU_BAR_GFX_PATH);
    EXPECT_NE(gfx.find("\"GFX_save_row\""), std::string::npos);
}

TEST_P(MenuBarWorldTest, EverySpriteFontTextAndPictureTheScreenNamesIsThere)
{
    const std::string gui = ReadWorldFile(m_DataFolder / MENU_BAR_GUI_PATH);
    // A window may use sprites from any of the three files that LoadInterface reads besides the
    // fonts, so they are joined into one text and a name counts as defined when one of them has
    // it.
    const std::string gfx = ReadWorldFile(m_DataFolder / MENU_BAR_GFX_PATH) + ReadWorldFile(m_DataFolder / CORE_GFX_PATH) +
                            ReadWorldFile(m_DataFolder / SHIELDS_GFX_PATH);
    const std::string fonts = ReadWorldFile(m_DataFolder / FONTS_GFX_PATH);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    // Comparing with an empty list, instead of asking whether the result is empty, makes a failure
    // print the names that are undefined.
    EXPECT_EQ(UndefinedGuiNames(gui, "spriteType", gfx), std::vector<std::string>());
    EXPECT_EQ(UndefinedGuiNames(gui, "font|buttonFont", fonts), std::vector<std::string>());
    // These keys are not named in the .gui file, so the pattern further down cannot find them and
    // they are listed by hand. The keys that the interface does name are added to the same list
    // before the search.
    std::vector<std::string> keys = {"LOAD_GFX",          "LOAD_EVENTS",       "ADAPTING_HISTORY",   "AUTOSAVING",
                                     "SCREENSHOT_TAKEN",  "MAP_SAVED",         "CONFIRMSAVETITLE",   "SAVE_FAILED",
                                     "SAVE_NAME_REFUSED", "DISBAND_ALL_TITLE", "CONFIRM_VC_VICTORY", "CONFIRM_VC_DEFEAT",
                                     "SAVE_NAME_EMPTY",   "SAVE_NAME_TOO_LONG", "SAVE_NAME_UNKNOWN_CHARACTER"};
    // The texts that take a parameter name it.
    for (const auto& [name, parameter] : {std::pair{"CONFIRMSAVETEXT", "$NAME$"}, std::pair{"DISBAND_ALL_DESC", "$NUM$"},
                                          std::pair{"CONFIRM_VC_TEXT", "$FACTION$"},
                                          std::pair{"SAVE_NAME_CHARACTER", "$CHAR$"}})
    {
        // The position found is that of the line break ahead of the key, not of the key's first
        // letter. The search for the end of the row therefore starts one character later, or it
        // would find the same line break again.
        const std::size_t row = texts.find("\n" + std::string(name) + ";");
        ASSERT_NE(row, std::string::npos) << name;
        // Only the key's own row is searched, so a parameter in a neighbouring text does not
        // count. On the last row without a closing line break the length becomes a huge unsigned
        // number, which substr cuts to what is left.
        EXPECT_NE(texts.substr(row, texts.find('\n', row + 1) - row).find(parameter), std::string::npos) << name;
    }
    // Collects every key the interface file names for a button, a text or a tooltip. The pattern
    // asks for at least one word character between the quotes, so an empty text adds no key.
    const std::regex key(R"((buttonText|text|tooltipText) = \"(\w+)\")");
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), key); it != std::sregex_iterator(); ++it)
        keys.push_back((*it)[2].str());
    for (const std::string& name : keys)
        EXPECT_NE(texts.find("\n" + name + ";"), std::string::npos) << name;
    // A tooltip the interface names is shown as its text stands: a
    // parameter in it would show unfilled (and be logged as missing).
    const std::regex tooltip(R"(tooltipText = \"(\w+)\")");
    // A tooltip whose row does not exist is passed over here, since its key was already in the
    // list above and was reported there.
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), tooltip); it != std::sregex_iterator(); ++it)
        if (const std::size_t row = texts.find("\n" + (*it)[1].str() + ";"); row != std::string::npos)
            EXPECT_EQ(texts.substr(row, texts.find('\n', row + 1) - row).find('$'), std::string::npos) << (*it)[1];
    for (const char* name : {"Main_14", "FPS_Font"})
        EXPECT_NE(fonts.find("name = \"" + std::string(name) + "\""), std::string::npos) << name;
    // The overlay's entry is compared as written, with its line breaks and tabs, so a change in
    // the writer's layout fails here even if the values stay the same. It also makes sure that the
    // width check in the loop below has the overlay to work on.
    EXPECT_NE(gfx.find("name = \"GFX_minimap_overlay\"\n\t\ttextureFile = \"gfx/interface/minimap_overlay.tga\"\n"
                       "\t\tnoOfFrames = 24\n"),
              std::string::npos);

    // Every picture reads, and the overlay holds its 24 frames side by side.
    const std::regex picture(R"(textureFile = \"([^\"]+)\")");
    // Runs over the joined sprite files, so the pictures of the core interface and the shields are
    // decoded along with those of the menu bar. A file that fails to decode is reported with the
    // decoder's own message, and the loop goes on to the next.
    for (auto it = std::sregex_iterator(gfx.begin(), gfx.end(), picture); it != std::sregex_iterator(); ++it)
    {
        const std::string bytes = ReadWorldFile(m_DataFolder / (*it)[1].str());
        SImage image;
        std::string error;
        EXPECT_TRUE(CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              image, error))
            << (*it)[1] << ": " << error;
        // Frames side by side share the width equally, so a remainder would mean that the last
        // frames are cut in the wrong place.
        if ((*it)[1] == "gfx/interface/minimap_overlay.tga")
            EXPECT_EQ(image.m_Width % MINIMAP_OVERLAY_FRAMES, 0);
        // Folds width and height into one number so that a single comparison checks both: 200 x
        // 120 gives 200120. Two different sizes cannot give the same number as long as the heights
        // stay below 1000.
        if ((*it)[1] == MINIMAP_PICTURE_PATH)
            EXPECT_EQ(image.m_Width * 1000 + image.m_Height, MINIMAP_WIDTH * 1000 + MINIMAP_HEIGHT);
    }

    // One top bar skin, of a country of the world, that leaves the map below
    // the bar clear. The country screens' skins share the folder.
    std::vector<std::filesystem::path> skins;
    // Asking rfind to start at position 0 makes it a test for the prefix: it can match only at the
    // beginning of the name. Skins in the folder with other names are passed over.
    for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "gfx/interface/skins"))
        if (entry.path().filename().string().rfind("topbar_", 0) == 0)
            skins.push_back(entry.path());
    // Fatal, as the lines below take the first entry of the list.
    ASSERT_EQ(skins.size(), 1u);
    const std::string name = skins[0].filename().string();
    // regex_match has to cover the whole name, so exactly three capital letters stand between the
    // prefix and the ending. That is what makes the fixed cut of the next line valid.
    ASSERT_TRUE(std::regex_match(name, std::regex(R"(topbar_[A-Z]{3}\.dds)"))) << name;
    // The prefix topbar_ is seven characters long, so the three from position 7 are the country
    // tag: topbar_ABC.dds gives ABC.
    EXPECT_NE(ReadWorldFile(m_DataFolder / "common/countries.txt").find(name.substr(7, 3)), std::string::npos) << name;
    const std::string bytes = ReadWorldFile(skins[0]);
    SImage image;
    std::string error;
    ASSERT_TRUE(CTextureCodecs::ReadDds(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image, error))
        << error;
    const std::vector<std::uint8_t>& texels = image.m_Levels[0];
    // A texel takes four bytes with alpha as the last, so index 3 is the alpha of the first texel,
    // at the top left, and the final byte is the alpha of the last one, at the bottom right. The
    // first has to be opaque and the last fully clear.
    EXPECT_EQ(texels[3], 0xFF);
    EXPECT_EQ(texels[texels.size() - 1], 0x00);
    // Stretched over a screen of 768 lines, the opaque band ends within the
    // bar: no line of it lies over the map.
    const std::size_t rowBytes = static_cast<std::size_t>(image.m_Width) * 4;
    // Counts rows from the top until the first one whose leftmost texel is fully clear. One column
    // is enough to measure a band that runs across the whole picture.
    int opaqueRows = 0;
    // The height is tested before the texel is read, so a picture that is opaque all the way down
    // ends the loop instead of reading past the last row.
    while (opaqueRows < image.m_Height && texels[static_cast<std::size_t>(opaqueRows) * rowBytes + 3] != 0)
        ++opaqueRows;
    EXPECT_GT(opaqueRows, 0);
    // Both sides are multiplied out so that no integer division rounds the result. With 10 opaque
    // rows of 256, the left side is 7680, which is 30 screen lines, and a bar of 30 gives 30 * 256
    // = 7680 and just passes; 11 rows would need 33 lines.
    EXPECT_LE(opaqueRows * 768, TOP_BAR_HEIGHT * image.m_Height) << opaqueRows << " of " << image.m_Height << " rows";
}

// Every text the element tooltips of the shell and the front end show, and
// the parameters of those that take them.
TEST_P(MenuBarWorldTest, EveryTextTheElementTooltipsShowIsThere)
{
    // No interface is loaded here: the keys are looked for in the rows of the world's texts alone,
    // so the test does not depend on any window being built.
    const std::string texts = ReadWorldTexts(m_DataFolder);
    std::vector<std::string> keys = {
        "STRAT_RESOURCE_EXPLANATION", "CLOSE", "MERGE_UNITS", "MERGE_UNITS_DRO", "REINFORCE_UNITS",
        "REINFORCE_UNITS_DRO", "DISBAND_ALL_TITLE", "DETACH_ALL", "TRANSFER_SUB", "TRANSFER_SUB_DRO", "COMBAT_DICE",
        "COMBAT_SHOCK", "COMBAT_FIRE", "COMBAT_TERRAIN", "COMBAT_CROSSING", "ZOOM_IN", "ZOOM_OUT", "LEDGER_RELATIONS",
        "M_HOME_BUTTON", "M_GOTO_BUTTON", "M_LEDGER_BUTTON", "M_MENU_BUTTON", "MAPMODE_7G", "MUL_LOAD_ONTO",
        "NO_MULTILOAD", "NO_MULTILOAD_AIR", "TOTAL_LOAD_WILL_BE", "UNMOUNT_MULTILOAD_NONE",
        "HIGHER_COMMAND_MULTI_UNITS", "NO_REORGANISE_UNITS", "REORGANISE_UNITS", "REORGANISE_UNITS_DRO",
        "MESSAGECAT_COMBAT", "MESSAGECAT_DIPLOMACY", "MESSAGECAT_UNITS", "MESSAGECAT_PROVS", "MESSAGECAT_EVENTS",
        "MESSAGECAT_OTHERS", "MESSAGECAT_ALL", "BP_OPEN_TOOLTIP", "BP_TOGGLE_TOOLTIP", "VC_BUTTON_TOOLTIP",
        "STRATEGIC_EFFECT_BUTTON_TOOLTIP", "ONLY_HOST_SPEED", "TC_BUILD_COST_AND_TIME", "SHORTCUT",
        // The multiplayer handler's windows and the chat's channels.
        "PLAYER_LOST_TITLE", "SERVER_LOST_TITLE", "SERVER_LOST_DESC", "HOTJOIN_TITLE", "AI", "CHAT_AXIS",
        "CHAT_ALLIES", "CHAT_COMINTERN", "CHAT_NEUTRAL", "CHATMESSAGE_SETUP", "CHATMESSAGE_LOG"};
    // Adds MAPMODE_1 to MAPMODE_16. MAPMODE_7G does not fit the numbering and therefore stands in
    // the list above.
    for (int mode = 1; mode <= 16; ++mode)
        keys.push_back("MAPMODE_" + std::to_string(mode));
    for (const std::string& name : keys)
        EXPECT_NE(texts.find("\n" + name + ";"), std::string::npos) << name;
    // These texts are checked for their parameters as well as their presence. The names must agree
    // in upper and lower case too, because the search is exact: $playername$ is not found in a row
    // that writes $PLAYERNAME$.
    const std::pair<const char*, std::vector<const char*>> parameterised[] = {
        {"UNMOUNT_MULTILOAD", {"$NUM$"}},
        {"MULTI_SEL_PRIO_DESC", {"$NUM$", "$MAX$"}},
        {"MULTI_SEL_PRIO_REINF_DESC", {"$NUM$", "$MAX$"}},
        {"MULTI_SEL_PRIO_UPG_DESC", {"$NUM$", "$MAX$"}},
        {"MULTI_SEL_UPGRADE_DESC", {"$NUM$"}},
        {"PLAYER_LOST_DESC", {"$playername$"}},
        {"INITIAL_HOTJOIN_REQUEST", {"$PLAYER$"}},
        {"CHATMESSAGE_LOG", {"$TEXT$"}},
    };
    for (const auto& [name, parameters] : parameterised)
    {
        const std::size_t row = texts.find("\n" + std::string(name) + ";");
        ASSERT_NE(row, std::string::npos) << name;
        // Cuts out the one row before searching, so that a parameter common to many texts, such as
        // $NUM$, has to stand in this very text.
        const std::string line = texts.substr(row, texts.find('\n', row + 1) - row);
        for (const char* parameter : parameters)
            EXPECT_NE(line.find(parameter), std::string::npos) << name << " " << parameter;
    }
}

// Each test of the fixture runs once per world size, with a freshly generated world each time. The
// minimap test below is a plain TEST, so it runs a single time.
INSTANTIATE_TEST_SUITE_P(Sizes, MenuBarWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);

// A map of four terrains, one a quarter: the minimap shows north up (the
// map's last rows at its top, as the game counts rows from the south) and
// the west at the left, and scales each quarter to a quarter.
TEST(MenuBarMinimap, ThePictureKeepsTheMapsQuartersInPlace)
{
    // Each quarter of this 8 x 4 map is 4 tiles wide and 2 high. Tile rows are stored from the
    // south, so the first row of the quarters table is the southern half.
    SWorldMap map;
    map.m_Width = 8;
    map.m_Height = 4;
    const int quarters[2][2] = {{SAMPLE_TERRAIN_OCEAN, SAMPLE_TERRAIN_PLAINS},
                                {SAMPLE_TERRAIN_DESERT, SAMPLE_TERRAIN_ARCTIC}};
    // Fills the image row by row, with x running fastest. Tile (5, 3) falls in quarters[1][1], the
    // arctic one. The second argument changes from tile to tile, from 0 to 10, so the checks below
    // also show that the colour depends on the terrain alone and not on the index chosen for it.
    for (int y = 0; y < map.m_Height; ++y)
        for (int x = 0; x < map.m_Width; ++x)
            map.m_TerrainImage.push_back(GetTerrainImageIndex(quarters[y / 2][x / 4], x + y));
    const std::vector<std::uint8_t> file = BuildMinimapPicture(map);
    SImage image;
    std::string error;
    ASSERT_TRUE(CTextureCodecs::ReadDds(file.data(), file.size(), image, error)) << error;
    // The texel lookup below uses MINIMAP_WIDTH as the row length, so a picture of another size
    // must end the test before it is read.
    ASSERT_EQ(image.m_Width, MINIMAP_WIDTH);
    ASSERT_EQ(image.m_Height, MINIMAP_HEIGHT);
    // The bytes of a texel stand in the order blue, green, red, alpha. They are put together with
    // red on top, so 0x10, 0x20, 0x30 becomes 0x302010, the form the expected colour has; alpha is
    // left out.
    const auto rgbAt = [&image](int x, int y) {
        const std::uint8_t* texel = &image.m_Levels[0][(static_cast<std::size_t>(y) * MINIMAP_WIDTH + x) * 4];
        return static_cast<std::uint32_t>(texel[2]) << 16 | static_cast<std::uint32_t>(texel[1]) << 8 | texel[0];
    };
    // Takes the top left and the bottom right texel of each quarter. With both right, the borders
    // between the quarters have to fall exactly on the middle of the picture, where a scaling off
    // by one would show. The map's northern pair, desert and arctic, is expected in the upper
    // half.
    const struct
    {
        int m_X, m_Y, m_Terrain;
    } cases[] = {
        {0, 0, SAMPLE_TERRAIN_DESERT},
        {MINIMAP_WIDTH / 2 - 1, MINIMAP_HEIGHT / 2 - 1, SAMPLE_TERRAIN_DESERT},
        {MINIMAP_WIDTH / 2, 0, SAMPLE_TERRAIN_ARCTIC},
        {MINIMAP_WIDTH - 1, MINIMAP_HEIGHT / 2 - 1, SAMPLE_TERRAIN_ARCTIC},
        {0, MINIMAP_HEIGHT / 2, SAMPLE_TERRAIN_OCEAN},
        {MINIMAP_WIDTH / 2 - 1, MINIMAP_HEIGHT - 1, SAMPLE_TERRAIN_OCEAN},
        {MINIMAP_WIDTH / 2, MINIMAP_HEIGHT / 2, SAMPLE_TERRAIN_PLAINS},
        {MINIMAP_WIDTH - 1, MINIMAP_HEIGHT - 1, SAMPLE_TERRAIN_PLAINS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rgbAt(c.m_X, c.m_Y), GetSampleTerrainColour(c.m_Terrain)) << c.m_X << ", " << c.m_Y;
}

// The battle plan window's elements, each of the kind the window looks it up
// as, its row, its option entry type (a button type that places entries by
// its position), and every text key the window shows.
TEST_P(MenuBarWorldTest, TheBattlePlanWindowHasEveryElementAndKeyItLooksUp)
{
    // Loads by hand what the two loaders do not offer together: two more sprite files, and the
    // dialogs' .gui file in place of the menu bar's. The order stays the same, with types first,
    // then the manager, then the windows, then ResolveTypes.
    CObjectTypeTables& types = m_Graphics->GetTypes();
    for (const char* file : {FONTS_GFX_PATH, CORE_GFX_PATH, MENU_BAR_GFX_PATH, BATTLE_PLAN_GFX_PATH,
                             BATTLE_PLAN_WINDOW_GFX_PATH})
        ASSERT_TRUE(types.ReadFile(file)) << file;
    types.LoadAllTypes();
    m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
    m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (const char* file : {CORE_GUI_PATH, DIALOG_GUI_PATH, BATTLE_PLAN_WINDOW_GUI_PATH})
        ASSERT_TRUE(ReadPersistentFile(file, *m_Gui)) << file;
    m_Gui->ResolveTypes();
    // The window and row names come from the screen classes themselves, so a renamed window type
    // has to be renamed in the generated file too.
    const char* window = CBattlePlanManager::WINDOW_TYPE;
    std::vector<std::string> tools = GetBattlePlanToolButtons();
    // The button list feeds the table below, and on its own it would only prove that the buttons
    // it names exist. A tool that is counted in TOOL_COUNT but has no button in the list, or the
    // other way round, ends the test here.
    ASSERT_EQ(tools.size(), static_cast<std::size_t>(CBattlePlanToolSettings::TOOL_COUNT));
    const std::vector<SElements> tables = {
        {window, nullptr, ELEMENT_BUTTON,
         {"tab_current", "tab_historical", "tab_saved", "close_button", "save_confirm", "save_cancel"}},
        {window, nullptr, ELEMENT_EDIT_BOX, {"save_editbox"}},
        {window, nullptr, ELEMENT_LIST_BOX, {"listbox_plans"}},
        {window, nullptr, ELEMENT_WINDOW,
         {"actions_list_current", "actions_list_historical", "actions_list_saved", "tools", "text_prompt_window"}},
        {window, "actions_list_current", ELEMENT_BUTTON, {"new_plan", "remove_plan", "save_plan", "rename_plan"}},
        {window, "actions_list_historical", ELEMENT_BUTTON, {"load_plan"}},
        {window, "actions_list_saved", ELEMENT_BUTTON, {"load_plan", "delete_plan"}},
        {window, "tools", ELEMENT_BUTTON, tools},
        {window, "tools", ELEMENT_ICON, {"marker"}},
        {window, "tools", ELEMENT_WINDOW, {"options_window"}},
        {window, "text_prompt_window", ELEMENT_EDIT_BOX, {"text_editbox"}},
        {window, "text_prompt_window", ELEMENT_BUTTON, {"apply"}},
        {CBattlePlanEntry::WINDOW_TYPE, nullptr, ELEMENT_CHECK_BOX, {"background_button"}},
        {CBattlePlanEntry::WINDOW_TYPE, nullptr, ELEMENT_TEXT_BOX, {"title", "file_path"}},
        {CBattlePlanEntry::WINDOW_TYPE, nullptr, ELEMENT_ICON, {"flag"}},
        {CBattlePlanEntry::WINDOW_TYPE, nullptr, ELEMENT_BUTTON, {"visibility", "share_with_allies"}},
    };
    for (const SElements& table : tables)
    {
        CWindow* built = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(built, nullptr) << table.m_Window;
        // The five inner windows stand directly in the plan window, so one step down is enough for
        // the table. What lies deeper is looked up on its own after the loop.
        if (table.m_SubWindow != nullptr)
            built = built->FindWindow(table.m_SubWindow);
        ASSERT_NE(built, nullptr) << table.m_Window << "/" << table.m_SubWindow;
        for (const std::string& name : table.m_Names)
            EXPECT_NE(FindElement(*built, table.m_Kind, name), nullptr)
                << table.m_Window << "/" << (table.m_SubWindow ? table.m_SubWindow : "") << " " << name;
    }
    CWindow* built = m_Gui->CreateWindow(window);
    ASSERT_NE(built, nullptr);
    // The options window is two levels down, which a table row cannot express. It has a marker
    // icon of its own, apart from the one in the tools window that the table checks.
    EXPECT_NE(built->FindWindow("tools")->FindWindow("options_window")->FindIcon("marker"), nullptr);
    // The cast matters as much as the name: the option entries have to be of a button type, and a
    // type of the same name but another class gives null here.
    const auto* entry = dynamic_cast<const CButtonType*>(m_Gui->FindType(CBattlePlanManager::OPTION_ENTRY_TYPE));
    ASSERT_NE(entry, nullptr);
    // Both parts of the position serve as steps from one entry to the next, so with either at 0
    // the entries would fall on top of each other in that direction.
    EXPECT_NE(entry->m_Position.m_X, 0) << "entries stand side by side";
    EXPECT_NE(entry->m_Position.m_Y, 0) << "entries stand one below the other";
    // Two dialog types are checked for presence in the same manager; they are not part of the plan
    // window itself.
    EXPECT_NE(m_Gui->FindType("DefaultConfirm"), nullptr);
    EXPECT_NE(m_Gui->FindType("DefaultInfoDialog"), nullptr);
    // The keys are asked from the text database that SetUp installed, and not searched in the raw
    // rows as in the other tests, so they also have to come through its parsing.
    for (const char* key :
         {"BP_TOOLTIP_TAB_CURRENT", "BP_TOOLTIP_TAB_HISTORICAL", "BP_TOOLTIP_TAB_SAVED", "BP_TOOLTIP_NEW_PLAN",
          "BP_TOOLTIP_REMOVE_PLAN", "BP_TOOLTIP_SAVE_PLAN", "BP_TOOLTIP_RENAME_PLAN", "BP_TOOLTIP_IMPORT_PLAN",
          "BP_TOOLTIP_TOOL_SELECT", "BP_TOOLTIP_TOOL_ARROW", "BP_TOOLTIP_TOOL_BORDER", "BP_TOOLTIP_TOOL_ICON",
          "BP_TOOLTIP_TOOL_COLOR", "BP_TOOLTIP_TOOL_TEXT", "BP_TOOLTIP_TOOL_ERASE", "BP_TOOLTIP_SHARE_PLAN",
          "BP_SHARED_WITH", "BP_TOOLTIP_VISIBILITY", "BP_SAVE_PLAN_PROMPT", "BP_DELETE_CURRENT_PLAN_PROMPT",
          "BP_DELETE_SAVED_PLAN_PROMPT", "BP_NEW_PLAN", "BP_FAILED_SAVE_FILE", "BP_ILLEGAL_FILE_NAME",
          "BP_SAVE_PLAN_CONFIRM", "SM_APPLY", "NONE"})
        EXPECT_NE(CTextDatabase::Get().FindEntry(key), nullptr) << key;
    // The options a tool offers are text keys too. They are taken from the tool table, so a new
    // option without a text is reported here by its key.
    for (const SBattlePlanToolData& tool : GetBattlePlanTools())
        for (const std::string& option : tool.m_Options)
            EXPECT_NE(CTextDatabase::Get().FindEntry(option), nullptr) << option;
}
