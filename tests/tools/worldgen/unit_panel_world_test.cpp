// The generated worlds' unit panel: unitpanel.gui reads into the game's GUI
// manager without a log line, the panel and its rows build with every
// element the rows look up by name and kind, the sprites whose frames the
// rows choose have those frames, and every sprite, font, text and picture
// the file names is there, with the parameters the rows fill.

#include "generated_world_fixture.h"

#include "application/orv_gui.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "persistence/persistent.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/flag_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/leader_panel_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/unit_panel_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Checks the unit panel's generated files in two independent ways. The first test has the GUI
// manager build each window and asks it for the elements by kind and name; the second searches the
// files' raw text for names, frame counts, text keys and picture paths. Both run on a fixture that
// loads texts and graphics types before it reads the GUI files, and that keeps the log from that
// reading on for the first test to examine.
constexpr int PANEL_SCREEN_WIDTH = 1024;
constexpr int PANEL_SCREEN_HEIGHT = 768;

// Each value stands for one of CWindow's typed lookups. The kind is part of the expectation: an
// element with the right name but built as another kind has to count as missing.
enum EPanelElement
{
    PANEL_BUTTON,
    PANEL_CHECK_BOX,
    PANEL_LIST_BOX,
    PANEL_ICON,
    PANEL_WINDOW,
    PANEL_TEXT_BOX,
    PANEL_EDIT_BOX,
    PANEL_GROUPED_BOX,
};

// Turns a kind into the matching typed lookup and returns the result as the common base, since the
// callers only compare it with null. A new kind needs a case here as well; without one the
// function falls through to the null at the end, and every element of that kind is reported as
// missing.
const CGuiObject* FindPanelElement(const CWindow& window, EPanelElement kind, const std::string& name)
{
    switch (kind)
    {
    case PANEL_BUTTON: return window.FindButton(name);
    case PANEL_CHECK_BOX: return window.FindCheckBox(name);
    case PANEL_LIST_BOX: return window.FindListBox(name);
    case PANEL_ICON: return window.FindIcon(name);
    case PANEL_WINDOW: return window.FindWindow(name);
    case PANEL_TEXT_BOX: return window.FindTextBox(name);
    case PANEL_EDIT_BOX: return window.FindEditBox(name);
    case PANEL_GROUPED_BOX: return window.FindOverlappingElementsBox(name);
    }
    return nullptr;
}

// One expectation: a set of names, all of one kind, in one window. A window with elements of
// several kinds takes several of these rows.
struct SPanelElements
{
    const char* m_Window;
    // Null when the elements are looked up on the window itself; otherwise the name of a window
    // inside it, on which the lookup is made instead.
    const char* m_SubWindow;
    EPanelElement m_Kind;
    std::vector<std::string> m_Names;
};

// Holds the graphics and the GUI built on them. The GUI gets a plain pointer to the graphics
// object, so the graphics must be made first and released last; the order of the two members gives
// the same result if they are destroyed without TearDown.
class UnitPanelWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the set-up would carry on with a world that was not made.
        if (HasFatalFailure())
            return;
        CGraphicsSettings settings(PANEL_SCREEN_WIDTH, PANEL_SCREEN_HEIGHT);
        settings.SetFullScreen(false);
        // The game's graphics object: the battle rows' flags are its shields.
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, settings, [](const SPresentParameters& parameters, int) {
            // The parameters arrive const, so a copy is changed. The back buffer is forced to 1024
            // by 768, the same size the GUI is given below, and the device handed back is a
            // recording one.
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = PANEL_SCREEN_WIDTH;
            made.m_BackBufferHeight = PANEL_SCREEN_HEIGHT;
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        // The instance is shared by the whole process, so it has to be in place before any window
        // is built and must be taken away again in TearDown.
        CTextDatabase::SetInstance(CTextDatabase::Build(ReadWorldTexts(m_DataFolder), CTextFormat::LANGUAGE_ENGLISH));
        CObjectTypeTables& types = m_Graphics->GetTypes();
        // All six files are read before the types are loaded in one go. The panel uses sprites
        // from beyond its own file, so the core, menu bar, front end and shield files are needed
        // too.
        for (const char* file :
             {FONTS_GFX_PATH, CORE_GFX_PATH, MENU_BAR_GFX_PATH, UNIT_PANEL_GFX_PATH, FRONT_END_GFX_PATH, SHIELDS_GFX_PATH})
            ASSERT_TRUE(types.ReadFile(file)) << file;
        types.LoadAllTypes();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(PANEL_SCREEN_WIDTH, PANEL_SCREEN_HEIGHT);
        // Drops what the world and the graphics have logged so far. The error check at the end of
        // the first test then speaks only for reading the GUI files and building the windows.
        m_Log.clear();
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        ASSERT_TRUE(ReadPersistentFile(UNIT_PANEL_GUI_PATH, *m_Gui));
        // Called once, after both files are in, so that the types are resolved for the core
        // elements and the panel's together.
        m_Gui->ResolveTypes();
    }
    void TearDown() override
    {
        // The GUI goes first because it was built with a pointer to the graphics object released
        // on the next line.
        m_Gui.reset();
        m_Graphics.reset();
        // Without this, a later test in the same process would find this world's texts still
        // installed.
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
    }

    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
};

// Missing windows end the test at once, because the lookups need them, while missing elements are
// only recorded, so that one run lists all of them.
TEST_P(UnitPanelWorldTest, ThePanelAndItsRowsBuildWithTheElementsTheyLookUp)
{
    // Each row reads window, inner window, kind, names. The name "list" shows why the inner window
    // matters: single_unitpanel has a list box of that name itself, and so have its
    // select_upgrade_window and sup_stance_change_window. The second column tells the three apart.
    const std::vector<SPanelElements> tables = {
        {"single_unitpanel", nullptr, PANEL_LIST_BOX, {"list"}},
        {"single_unitpanel", nullptr, PANEL_BUTTON, {"oob_button"}},
        {"single_unitpanel", nullptr, PANEL_WINDOW, {"select_upgrade_window", "sup_stance_change_window"}},
        {"single_unitpanel", "select_upgrade_window", PANEL_LIST_BOX, {"list"}},
        {"single_unitpanel", "sup_stance_change_window", PANEL_LIST_BOX, {"list"}},
        {"subunit_entry", nullptr, PANEL_BUTTON, {"select", "upgrade_button"}},
        {"subunit_entry", nullptr, PANEL_ICON,
         {"counter_type", "counter_size", "unit_pride_star", "unit_cw_strip", "unit_experience", "org_bar", "str_bar",
          "unitstatus_reserve"}},
        {"subunit_entry", nullptr, PANEL_TEXT_BOX, {"subunit_name", "subunit_level", "subunit_amount", "subunit_type"}},
        {"select_upgrade_entry", nullptr, PANEL_BUTTON, {"target"}},
        {"sup_subunits", nullptr, PANEL_TEXT_BOX, {"header", "positioning"}},
        {"sup_subunits", nullptr, PANEL_ICON, {"bg_label_brigade"}},
        {"sup_subunits", nullptr, PANEL_LIST_BOX, {"list"}},
        {"sup_unit_status", nullptr, PANEL_TEXT_BOX, {"unitattrition", "unitlocation", "unitbase", "speed", "unit_weight"}},
        {"sup_unit_status", nullptr, PANEL_BUTTON, {"unit_location_button"}},
        {"sup_unit_status", nullptr, PANEL_ICON,
         {"unit_cw_strip", "supply_status", "fuel_status", "unitstatus_distance", "unitstatus_moving",
          "unitstatus_combinedarms", "unitstatus_nuke", "unitstatus_dugin", "unitstatus_delay"}},
        {"sup_buttons_window", nullptr, PANEL_BUTTON,
         {"attach_button", "detach_button", "disbandbutton", "newunitbutton", "create_corps", "create_army",
          "create_armygroup", "create_theatre", "edit_theatre", "load_button", "unload_button", "load_plane_button",
          "unload_plane_button"}},
        {"sup_buttons_window", nullptr, PANEL_CHECK_BOX, {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"}},
        {"childunit_entry", nullptr, PANEL_BUTTON, {"select"}},
        {"childunit_entry", nullptr, PANEL_ICON, {"counter_type", "counter_size", "unit_pride_star", "org_bar", "str_bar"}},
        {"childunit_entry", nullptr, PANEL_TEXT_BOX, {"name", "order", "objective", "str"}},
        {"loadedunit_entry", nullptr, PANEL_BUTTON, {"select"}},
        {"loadedunit_entry", nullptr, PANEL_ICON, {"counter_type", "counter_size", "org_bar", "str_bar"}},
        {"loadedunit_entry", nullptr, PANEL_TEXT_BOX, {"name", "order", "objective"}},
        {"sup_parent_unit_entry", nullptr, PANEL_BUTTON, {"unit"}},
        {"sup_power_ratios", nullptr, PANEL_ICON, {"our_power_value", "enemy_power_value"}},
        {"sup_objectives", nullptr, PANEL_CHECK_BOX, {"automate_checkbox", "reorg_hq_checkbox", "aggression_checkbox"}},
        {"sup_objectives", nullptr, PANEL_ICON, {"tac_aggro_bg", "tac_aggro_slider_bg"}},
        {"sup_objectives", nullptr, PANEL_TEXT_BOX, {"objectives"}},
        {"sup_unit_stance", nullptr, PANEL_BUTTON, {"stance"}},
        {"sup_stance_change", nullptr, PANEL_BUTTON, {"stance"}},
        {"sup_current_orders", nullptr, PANEL_TEXT_BOX, {"orders"}},
        {"sup_current_orders", nullptr, PANEL_BUTTON, {"cancel_order_button"}},
        {"sup_desired_assets", nullptr, PANEL_TEXT_BOX, {"desired"}},
        {"combat_entry", nullptr, PANEL_TEXT_BOX, {"desc"}},
        {"combat_entry", nullptr, PANEL_ICON, {"progress", "attacker_flag", "defender_flag"}},
        {"combat_entry", nullptr, PANEL_BUTTON, {"select"}},
        {"sup_children", nullptr, PANEL_TEXT_BOX, {"header", "str"}},
        {"sup_children", nullptr, PANEL_ICON, {"children_label_bg"}},
        {"sup_children", nullptr, PANEL_BUTTON, {"select_all_childunits"}},
        {"sup_children", nullptr, PANEL_LIST_BOX, {"list"}},
        {"sup_loaded", nullptr, PANEL_TEXT_BOX, {"header"}},
        {"sup_loaded", nullptr, PANEL_ICON, {"bg_loadedunits"}},
        {"sup_loaded", nullptr, PANEL_BUTTON, {"select_air", "select_land"}},
        {"sup_loaded", nullptr, PANEL_LIST_BOX, {"list"}},
        // The unit panel and the leader choice.
        {"unitpanel", nullptr, PANEL_EDIT_BOX, {"unitname"}},
        {"unitpanel", nullptr, PANEL_ICON,
         {"counter_type", "counter_size", "unit_activity", "exp_force", "leader_photo", "leader_types", "org_bar",
          "str_bar"}},
        {"unitpanel", nullptr, PANEL_TEXT_BOX, {"unitstrength", "unitleader"}},
        {"unitpanel", nullptr, PANEL_BUTTON,
         {"leader_button", "remove_unit_from_selection_button", "only_unit_from_selection_button"}},
        {"leader_selection_panel", nullptr, PANEL_BUTTON,
         {"back_button", "noleader_button", "removeall_button", "promote", "demote", "sort_name", "sort_skill",
          "sort_traits", "sort_rank", "filter_traits"}},
        {"leader_selection_panel", nullptr, PANEL_TEXT_BOX, {"selected_leader_name", "selected_leader_skill"}},
        {"leader_selection_panel", nullptr, PANEL_GROUPED_BOX, {"selected_leader_traits"}},
        {"leader_selection_panel", nullptr, PANEL_ICON,
         {"selected_photo", "selected_leader_rank", "gaintrait_info", "trait_icon"}},
        {"leader_selection_panel", nullptr, PANEL_LIST_BOX, {"leaderlist"}},
        {"leader_selection_panel", nullptr, PANEL_CHECK_BOX, {"auto_assign"}},
        {"trait_entry", nullptr, PANEL_ICON, {"trait_icon"}},
        {"leader_trait_filters", nullptr, PANEL_LIST_BOX, {"filterslist"}},
        {"leader_trait_filter_entry", nullptr, PANEL_CHECK_BOX, {"background"}},
        {"leader_trait_filter_entry", nullptr, PANEL_TEXT_BOX, {"trait_name"}},
    };
    // The three leader rows must offer the same elements, so they share one set of names here
    // instead of being repeated three times in the table.
    for (const char* row : {"leader_entry_land", "leader_entry_naval", "leader_entry_air"})
    {
        CWindow* window = m_Gui->CreateWindow(row);
        ASSERT_NE(window, nullptr) << row;
        for (const char* name : {"leader_name", "leader_skill"})
            EXPECT_NE(window->FindTextBox(name), nullptr) << row << " " << name;
        for (const char* name : {"promote", "demote", "leader_button"})
            EXPECT_NE(window->FindButton(name), nullptr) << row << " " << name;
        for (const char* name : {"leader_rank", "photo", "gaintrait_info", "trait_icon"})
            EXPECT_NE(window->FindIcon(name), nullptr) << row << " " << name;
        EXPECT_NE(window->FindOverlappingElementsBox("leader_traits"), nullptr) << row;
    }
    for (const SPanelElements& table : tables)
    {
        // The window is built anew for each row of the table, so one with four rows is created
        // four times and no lookup depends on an earlier one.
        CWindow* window = m_Gui->CreateWindow(table.m_Window);
        ASSERT_NE(window, nullptr) << table.m_Window;
        const CWindow* holder = table.m_SubWindow != nullptr ? window->FindWindow(table.m_SubWindow) : window;
        // This can fail only for a row that names an inner window, because the window itself has
        // just been checked.
        ASSERT_NE(holder, nullptr) << table.m_Window << " " << table.m_SubWindow;
        for (const std::string& name : table.m_Names)
            EXPECT_NE(FindPanelElement(*holder, table.m_Kind, name), nullptr) << table.m_Window << " " << name;
    }
    // The brigade list holds rows of the brigade row's height.
    const int brigade = m_Gui->CreateWindow("subunit_entry")->GetSize().m_Y;
    // Compares the height of the whole window with that of a single brigade row. It has to be
    // strictly greater, so a window of exactly one row's height fails.
    EXPECT_GT(m_Gui->CreateWindow("sup_subunits")->GetSize().m_Y, brigade);
    // The aggression slider runs from -1 to 1 by thousandths, its track and
    // thumb named as the objectives row looks them up.
    CScrollbar* slider = m_Gui->CreateWindow("sup_objectives")->FindScrollbar("aggression_slider");
    ASSERT_NE(slider, nullptr);
    // SetValue takes whole steps while GetScrollValue gives the scaled value: -1000 steps of 0.001
    // make -1.0. A range that began above -1 could not give that back.
    slider->SetValue(-1000, false, false);
    EXPECT_FLOAT_EQ(slider->GetScrollValue(), -1.0f);
    // 21 steps make 0.021, which is no multiple of a hundredth, so a slider with a coarser step
    // would show up here.
    slider->SetValue(21, false, false);
    EXPECT_FLOAT_EQ(slider->GetScrollValue(), 0.021f);
    // Some buttons answer keys.
    const CWindow* buttons = m_Gui->CreateWindow("sup_buttons_window");
    // One button stands for those with a shortcut; what is tested is that it has a shortcut text,
    // not which key it is.
    EXPECT_FALSE(buttons->FindButton("newunitbutton")->GetShortcutText().empty());
    // The message is evaluated only when the check fails, so element 0 is never taken from an
    // empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Works on the files as text and not on the built GUI. The searches therefore depend on the
// writers' exact layout, such as one space on each side of the equals sign; a change of spacing
// there fails this test even if the game still reads the files.
TEST_P(UnitPanelWorldTest, EverySpriteFrameTextAndPictureThePanelNamesIsThere)
{
    const std::string gui = ReadWorldFile(m_DataFolder / UNIT_PANEL_GUI_PATH);
    // Kept apart from the joined text below because the last check follows only the pictures that
    // the panel's own file names.
    const std::string panelGfx = ReadWorldFile(m_DataFolder / UNIT_PANEL_GFX_PATH);
    const std::string gfx = panelGfx + ReadWorldFile(m_DataFolder / CORE_GFX_PATH) +
                            ReadWorldFile(m_DataFolder / MENU_BAR_GFX_PATH) +
                            ReadWorldFile(m_DataFolder / FRONT_END_GFX_PATH) + ReadWorldFile(m_DataFolder / SHIELDS_GFX_PATH);
    // Fonts are searched in their own file, so a sprite that happens to share a font's name cannot
    // satisfy the font check.
    const std::string fonts = ReadWorldFile(m_DataFolder / FONTS_GFX_PATH);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // names that are not defined.
    EXPECT_EQ(UndefinedGuiNames(gui, "spriteType", gfx), std::vector<std::string>());
    // The bar separates two attribute names, so the fonts of buttons are checked along with those
    // of other elements.
    EXPECT_EQ(UndefinedGuiNames(gui, "font|buttonFont", fonts), std::vector<std::string>());

    // The frames the rows choose among.
    for (const auto& [sprite, frames] :
         {std::pair{"GFX_unitpanel_upgrade", UNIT_PANEL_UPGRADE_FRAMES}, std::pair{"GFX_unitpanel_pride", UNIT_PANEL_PRIDE_FRAMES},
          std::pair{"GFX_unitpanel_combat_width", UNIT_PANEL_WIDTH_FRAMES},
          std::pair{"GFX_unitpanel_experience", UNIT_PANEL_EXPERIENCE_FRAMES},
          std::pair{"GFX_unitpanel_edit_theatre", UNIT_PANEL_THEATRE_FRAMES},
          std::pair{"GFX_counter_size", UNIT_VIEW_SIZE_FRAMES}, std::pair{"GFX_unit_activity", UNIT_VIEW_ACTIVITY_FRAMES},
          std::pair{"GFX_leader_types", UNIT_VIEW_LEADER_KIND_FRAMES}, std::pair{"GFX_leader_rank", LEADER_RANK_FRAMES}})
    {
        // The closing quote is part of the search, so a longer name that merely begins with this
        // one does not match.
        const std::size_t entry = gfx.find("name = \"" + std::string(sprite) + "\"");
        // Has to be fatal: substr throws when it is given npos as its start.
        ASSERT_NE(entry, std::string::npos) << sprite;
        // Looks for the count within 160 characters from the name, so it must be written after the
        // name and close to it. The line break at the end makes the number match whole: a wanted 3
        // is not found in 30.
        EXPECT_NE(gfx.substr(entry, 160).find("noOfFrames = " + std::to_string(frames) + "\n"), std::string::npos)
            << sprite;
    }

    // Every key the rows render, with the parameters they fill.
    const std::pair<const char*, std::vector<const char*>> keys[] = {
        {"UNIT_UPG_PROGRESS", {"$PROG$"}},
        {"LOAD_CAPACITY_LABEL", {"$NUM$"}},
        {"AGGRESSION_LEVEL", {"$STATUS$"}},
        {"UPGRADE_CANCEL", {}},
        {"BRIGADE_UPGRADE_MIL_CON_INFO", {"$FROM$", "$TO$"}},
        {"BRIGADE_UPGRADE_INHERITED_EXP", {"$EXP$"}},
        {"UNIT_COMBAT_WIDTH", {}},
        {"UNIT_CAN_UPGRADE_TO", {}},
        {"UW_MOBILIZED_RESERVE_INFO", {}},
        {"UW_RESERVE_INFO", {"$VAL$"}},
        {"CONFIRM_DISBAND_TITLE", {}},
        {"CONFIRM_DISBAND_DESC", {"$NAME$"}},
        {"CONFIRM_REMOVEAll_TITLE", {}},
        {"CONFIRM_REMOVEALL_DESC", {}},
        {"LAND_COUNT", {"$NUM$"}},
        {"NAVAL_COUNT", {"$CAPITAL$", "$ESCORTS$", "$OTHER$"}},
        {"AIR_COUNT", {"$FIGHTER$", "$BOMBER$"}},
        {"POS_STACK_PENALTY", {"$MAX$", "$EACH$", "$TOTAL$"}},
        {"SUPPLIED_FROM", {}},
        {"KPH", {}},
        {"UW_LOC_IRO", {}},
        {"SHORTCUT", {}},
        {"UW_SUPPLIES_FROM", {}},
        {"UW_BASED_FROM", {}},
        {"UW_BASE_NAVAL_SUPPLY_INFO", {"$NAME$", "$VAL$", "$SHIPS$", "$DAILY$"}},
        {"UW_BASE_AIR_SUPPLY_INFO", {"$NAME$", "$VAL$", "$PLANES$", "$DAILY$"}},
        {"TRANSPORT_WEIGHT", {}},
        {"UW_STRATDEPLOYMENT_DELAY", {"$HOURS$", "$DATE$"}},
        {"UW_ATTACK_DELAY", {"$HOURS$", "$DATE$"}},
        {"UW_CARRYING_NUKE", {}},
        {"UW_DUGIN", {"$CURR$", "$CAP$"}},
        {"UW_SUPPLY_STATUS2", {"$FROM$", "$DAYS$", "$VAL$", "$CON$"}},
        {"UW_SUPPLY_FUEL2", {"$FROM$", "$DAYS$", "$VAL$", "$CON$"}},
        {"ESTIMATE_ARIVAL", {"$DATE$", "$PROV$"}},
        {"UW_DIS_OUT_OF_RANGE", {}},
        {"UW_EFFECTIVE_RADIO_STRENGTH", {"$HQ$", "$DISTANCE$"}},
        {"UW_DIST_TO", {"$LOCATION$", "$HQ$", "$NAME$", "$LOWER$", "$DISTANCE$"}},
        {"UW_SPEED", {}},
        {"UW_NOT_POSSIBLE_TO_ATTACH", {}},
        {"UW_ATTACH", {}},
        {"UW_DETACH", {}},
        {"UW_OPEN_OOB_BROWSER", {}},
        {"DISBAND_UNIT", {}},
        {"DISBAND_UNIT_DRO", {}},
        {"NEW_UNIT", {}},
        {"NEW_UNIT_DRO", {}},
        {"SPLIT_UNITS_DESC", {"$NUM$"}},
        {"UW_TURN_OFF_PRIO", {}},
        {"UW_TURN_ON_PRIO", {}},
        {"UW_TURN_OFF_REINF", {}},
        {"UW_TURN_ON_REINF", {}},
        {"UW_TURN_OFF_UPGRADE", {}},
        {"UW_TURN_ON_UPGRADE", {}},
        {"UW_CREATE_CORPS", {}},
        {"UW_CREATE_ARMY", {}},
        {"UW_CREATE_ARMYGROUP", {}},
        {"UW_CREATE_THEATHRE", {}},
        {"UW_CREATE_ABOVE_DRO", {}},
        {"UW_EDIT_THEATRE", {}},
        {"UW_EDIT_THEATRE_DRO", {}},
        {"UW_UNLOAD_VALID", {}},
        {"UW_UNLOAD_NOT_VALID", {}},
        {"UW_LOAD_IS_VALID", {}},
        {"UW_LOAD_NO_FLEET_FOUND", {}},
        {"UW_UNLOAD_PLANE_BASE_OK", {}},
        {"UW_UNLOAD_PLANE_BASE_ONLY", {}},
        {"UW_LOAD_PLANE", {}},
        {"UW_LOAD_PLANE_FAIL_LOW_ORG", {}},
        {"UW_LOAD_PLANE_FAIL", {}},
        // The headquarters' rows.
        {"UNIT_THEATHRE_NAME", {}},
        {"UNIT_THEATHRE_DESC", {}},
        {"UNIT_ARMYGROUP_NAME", {}},
        {"UNIT_ARMYGROUP_DESC", {}},
        {"UNIT_ARMY_NAME", {}},
        {"UNIT_ARMY_DESC", {}},
        {"UNIT_CORP_NAME", {}},
        {"UNIT_CORP_DESC", {}},
        {"UNIT_DIVISION_NAME", {}},
        {"UNIT_DIVISION_DESC", {}},
        {"UNIT_NAVY_NAME", {}},
        {"UNIT_NAVY_DESC", {}},
        {"UNIT_AIR_NAME", {}},
        {"UNIT_AIR_DESC", {}},
        // The unit panel and the leader choice.
        {"DESELECT_UNIT", {}},
        {"DESELECT_UNIT_DRO", {}},
        {"OSELECT_UNIT", {}},
        {"OSELECT_UNIT_DRO", {}},
        {"UW_LEADER_BUTTON_IRO", {}},
        {"UW_LEADER_BUTTON_DRO", {}},
        {"xxx", {}},
        {"UW_UNITNAMES_IRO", {}},
        {"UW_UNITNAMES_DRO", {}},
        {"UW_XP_FORCE_IRO", {"$COUNTRY$"}},
        {"UW_XP_FORCE_DRO", {}},
        {"UNIT_BRIGADE_NAME", {}},
        {"UNIT_BRIGADE_DESC", {}},
        {"CURR_COMB_ORG", {}},
        {"CURR_COMB_STR", {}},
        {"SELECT_PARENT_UNIT", {}},
        {"NUM_GROUPS", {}},
        {"NUM_ARMIES", {}},
        {"NUM_CORPS", {}},
        {"NUM_DIVISONS", {}},
        {"UW_SELECT_AIR", {}},
        {"UW_SELECT_LAND", {}},
        {"OUR_POWER", {}},
        {"THEIR_POWER", {}},
        {"OBJECTIVES", {}},
        {"NO_OBJECTIVES", {}},
        {"OBJECTIVES_DESC", {}},
        {"AGGRESSION_ON", {}},
        {"AGGRESSION_OFF", {}},
        {"AGGRESSION_AGGRESSIVE", {}},
        {"AGGRESSION_DEFENSIVE", {}},
        {"AGGRESSION_NEUTRAL", {}},
        {"AUTOMATED", {}},
        {"AUTOMATED_DESC", {}},
        {"CANT_AUTO_DIVISIONS", {}},
        {"ONLY_AUTO_ARMIES", {}},
        {"CANT_AUTO_NO_AREA", {}},
        {"PLAYER_CONTROLLED", {}},
        {"ALLOW_HQ_REORG", {}},
        {"CANCEL_CURRENT_ORDER", {}},
        {"non_cancellable_order_desc", {}},
        {"WE_NEED", {}},
        {"AGENT_NEED_DESC", {}},
        {"COMB_TT_VS", {}},
        {"TRADE_NOTHING", {}},
        {"STANCE_WITHDRAW", {}},
        {"STANCE_PREPARE", {}},
        {"STANCE_DEFEND", {}},
        {"STANCE_ATTACK", {}},
        {"STANCE_BLITZ", {}},
        {"STANCE_AIR_PREPARE", {}},
        {"STANCE_AIR_DEFEND", {}},
        {"STANCE_AIR_ATTACK", {}},
        {"STANCE_NAVAL_PREPARE", {}},
        {"STANCE_NAVAL_DEFEND", {}},
        {"STANCE_NAVAL_ATTACK", {}},
        {"UV_ATTACKING", {}},
        {"UV_UNDER_ATTACK", {}},
        {"UV_RETREAT", {}},
        {"UV_NO_STRENGHT", {"$STR$", "$NEED$"}},
        {"UV_NO_MORALE", {"$ORG$", "$NEED$"}},
        {"UV_NOT_MOBILE", {}},
        {"UW_TOTAL_STR_IRO", {"$VALUE$"}},
        {"UW_FOLLOWING_HURT", {}},
        {"UW_ALL_FIT", {}},
        {"NO_LEADER", {}},
        {"NO_TRAIT_FILTER", {}},
        {"TRAIT_FILTER_ENTRY_DESC", {}},
        {"TRAIT_FILTER_DESC", {}},
        {"TO_GAIN_TRAITS_DESC", {}},
        {"NO_TRAIT_TO_GAIN_DESC", {}},
    };
    // A picture for every trait.
    for (const std::string& trait : GetTraitKeys())
        EXPECT_NE(gfx.find("name = \"icon_" + trait + "\""), std::string::npos) << trait;
    // Run for every key, also those with an empty parameter list, for which only the presence of
    // the row is checked.
    for (const auto& [name, parameters] : keys)
    {
        // The line break before and the semicolon after pin the whole key. NEW_UNIT is thus not
        // taken as found because NEW_UNIT_DRO is there, nor DISBAND_UNIT because of
        // DISBAND_UNIT_DRO. It also means that a key must have a line break in front of it.
        const std::size_t row = texts.find("\n" + std::string(name) + ";");
        ASSERT_NE(row, std::string::npos) << name;
        // The found position is that of the line break before the key, so the search for the row's
        // end starts one further on; from the position itself it would find the same break and
        // leave an empty line. For a last row without a line break the count becomes huge, and
        // substr stops at the end of the text.
        const std::string line = texts.substr(row, texts.find('\n', row + 1) - row);
        // The parameter may stand anywhere in the row, and its dollar signs are part of the
        // search, so a plain word NUM does not count as $NUM$.
        for (const char* parameter : parameters)
            EXPECT_NE(line.find(parameter), std::string::npos) << name << " " << parameter;
    }
    // Group 1 is the attribute and group 2 the text key. The key needs at least one character and
    // only letters, digits and underscores, so an empty text or one holding spaces is passed over
    // instead of being looked up.
    const std::regex key(R"((buttonText|text|tooltipText) = \"(\w+)\")");
    // The iterator keeps referring to both the string and the expression, so both are named
    // variables that outlive the loop. A default-made iterator marks the end.
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), key); it != std::sregex_iterator(); ++it)
        EXPECT_NE(texts.find("\n" + (*it)[2].str() + ";"), std::string::npos) << (*it)[2];
    // Group 1 is the path relative to the data folder. Only pictures under gfx/interface are
    // matched; a texture named from another folder is not checked here.
    const std::regex picture(R"(textureFile = \"(gfx/interface/[^\"]+)\")");
    // Reads each picture through the same helper as the text files and asks only that it has
    // content; the picture's format and size are not examined.
    for (auto it = std::sregex_iterator(panelGfx.begin(), panelGfx.end(), picture); it != std::sregex_iterator(); ++it)
        EXPECT_FALSE(ReadWorldFile(m_DataFolder / (*it)[1].str()).empty()) << (*it)[1];
}
} // namespace

// Both tests run on each of the three sizes, six cases in all, because the files are generated
// anew for each world.
INSTANTIATE_TEST_SUITE_P(Sizes, UnitPanelWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE), WorldSizeTestName);
