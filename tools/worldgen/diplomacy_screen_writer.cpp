// The diplomacy screen, laid out for a 1024 x 768 screen below the top bar:
// the faction boxes across the top, the alignment triangle and the drift
// list below them on the left, the continent buttons, the faction sort
// windows, the sorts and the country list under those; the selected
// country on the right half with the action and decision lists below it.

#include "worldgen/diplomacy_screen_writer.h"

#include "worldgen/country_screen_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/political_writer.h"

#include <string>
#include <utility>

namespace diplomacy_screen_gui
{
using namespace gui_block;

constexpr const char* BUTTON_SPRITE = "GFX_diplo_button";
constexpr const char* SMALL_BUTTON_SPRITE = "GFX_diplo_small_button";
constexpr const char* FACTION_ICON_SPRITE = "GFX_diplo_faction_icon";
// This background and those of the drift and action rows are drawn as wide as their rows, so a
// change of a row width changes the picture too.
constexpr const char* ROW_SPRITE = "GFX_diplo_row";
constexpr const char* GOODS_SPRITE = "GFX_diplo_goods";
constexpr const char* WAR_GOAL_SPRITE = "GFX_diplo_wargoal";
constexpr const char* DRIFT_SPRITE = "GFX_diplo_drift";
// Serves two elements: the button of a war goal's row and the staged setup's leave button.
constexpr const char* GOAL_SELECT_SPRITE = "GFX_diplo_goal_select";
constexpr const char* LEAVE_SPRITE = "GFX_diplo_leave";
constexpr const char* STAGED_BACKGROUND_SPRITE = "GFX_cgm_diplo_bg";
constexpr const char* ACTION_SPRITE = "GFX_diplo_action";
// Used by the surrender and victory bars but not listed in GetSprites, so neither the .gfx text
// nor the pictures built here contain it.
constexpr const char* PROGRESS_SPRITE = "GFX_progress_bar";
// Completed with a faction tag to a sprite name. These sprites are not in GetSprites either.
constexpr const char* SORT_PREFIX = "GFX_sort_";

constexpr int BUTTON_WIDTH = 60;
constexpr int BUTTON_HEIGHT = 18;
constexpr int SMALL_BUTTON_WIDTH = 26;
constexpr int ROW_HEIGHT = 20;
constexpr int LIST_X = 16;
constexpr int LIST_WIDTH = 480;
// Leaves 24 of the list's 480 pixels free beside the row, which makes it 456 wide.
constexpr int COUNTRY_ROW_WIDTH = LIST_WIDTH - 24;
constexpr int FACTION_Y = 56;
constexpr int FACTION_BOX_WIDTH = 150;
constexpr int FACTION_BOX_HEIGHT = 90;
// The left side is a chain in which each block starts below the one before: the triangle at 56 +
// 90 + 4 = 150, the continent buttons at 150 + 340 + 6 = 496, the sorts at 540 and the country
// list at 562. A taller block moves everything under it down, and the list's end with it.
constexpr int ALIGNMENT_Y = FACTION_Y + FACTION_BOX_HEIGHT + 4;
constexpr int ALIGNMENT_WIDTH = 320;
// The markers stand at the countries' alignment in pixels from the
// origin: y runs to about 300 below it, x about 150 to either side.
constexpr int ALIGNMENT_HEIGHT = 340;
// The drift list takes what the triangle leaves of the list width: it starts at 16 + 320 + 8 =
// 344, is 480 - 320 - 8 = 152 wide and so ends at 496, the right edge of the country list.
constexpr int DRIFT_X = LIST_X + ALIGNMENT_WIDTH + 8;
constexpr int DRIFT_WIDTH = LIST_WIDTH - ALIGNMENT_WIDTH - 8;
constexpr int DRIFT_ROW_WIDTH = DRIFT_WIDTH - 20;
constexpr int CONTINENT_Y = ALIGNMENT_Y + ALIGNMENT_HEIGHT + 6;
constexpr int CONTINENT_WIDTH = 70;
constexpr int CONTINENTS_PER_LINE = 4;
// Four continent buttons with a step of 74 reach from 16 to 312, and 8 more pixels put the first
// sort window at 320.
constexpr int SORT_FACTION_X = LIST_X + CONTINENTS_PER_LINE * (CONTINENT_WIDTH + 4) + 8;
constexpr int SORT_FACTION_WIDTH = 58;
// The 44 pixels are two lines of continent buttons at 22 each, the line height "continent_end"
// gives. A third line would run into the sorts.
constexpr int SORT_Y = CONTINENT_Y + 44;
constexpr int COUNTRY_LIST_Y = SORT_Y + 22;
// The list ends where the menu bar begins.
constexpr int COUNTRY_LIST_HEIGHT = 5 * (ROW_HEIGHT + 1) + 8;
// With INFO_WIDTH the right half ends at 1008, which leaves the same margin of 16 at the right of
// a 1024 screen as LIST_X does at the left.
constexpr int INFO_X = 520;
constexpr int INFO_Y = FACTION_Y;
constexpr int INFO_WIDTH = 488;
constexpr int INFO_HEIGHT = 400;
// Measured from the corner of "country_info", not of the screen. The panel ends at 176 + 216 =
// 392, 8 above the window's lower edge.
constexpr int PANEL_Y = 176;
constexpr int PANEL_HEIGHT = 216;
constexpr int STATUS_ROW_WIDTH = 180;
constexpr int GOODS_X = 300;
constexpr int GOODS_STEP = 22;
constexpr int ACTION_LIST_WIDTH = 240;
constexpr int ACTION_ROW_WIDTH = ACTION_LIST_WIDTH - 24;
constexpr int SHARE_DIALOG_WIDTH = 400;
constexpr int SHARE_DIALOG_HEIGHT = 330;
constexpr int SHARE_ROW_WIDTH = SHARE_DIALOG_WIDTH - 64;
constexpr int SHARE_ROW_HEIGHT = 22;
// The staged setup's controls, in the lists' place (which the stage hides),
// clear of the faction boxes, the triangle and the selected country.
constexpr int STAGED_X = INFO_X;
// Counted from the top of the screen, unlike the other heights here, which are counted from below
// the top bar. Whatever is placed with it inside the diplomacy window must take TOP_BAR_HEIGHT off
// again, as ScreenWindow does.
constexpr int STAGED_Y = TOP_BAR_HEIGHT + INFO_Y + INFO_HEIGHT + 8;
constexpr int STAGED_GAP = 4;
constexpr int STAGED_COLUMNS = 2;
constexpr int LEAVE_BUTTON_WIDTH = 200;
// Must equal the height GetSprites gives GFX_diplo_goal_select, whose picture the leave button
// shows; there the 24 is written as a number.
constexpr int LEAVE_BUTTON_HEIGHT = 24;
constexpr int STAGED_MARGIN = 4;

// One slider for each faction tag and one more, so three tags give four sliders. The count is
// known only when the program runs, which is why the background's height is a function while its
// width is a constant.
int StagedSliderCount() { return static_cast<int>(GetFactionTags().size()) + 1; }

// Behind the sliders and the leave button, a margin round them.
constexpr int STAGED_BACKGROUND_WIDTH =
    STAGED_COLUMNS * STAGED_SLIDER_WIDTH + (STAGED_COLUMNS - 1) * STAGED_GAP + 2 * STAGED_MARGIN;
int StagedBackgroundHeight()
{
    // STAGED_Y cancels out and leaves the lines of sliders, the button and both margins. With four
    // sliders that is 2 * (STAGED_SLIDER_HEIGHT + 4) + 24 + 8.
    return GetStagedLeavePlace(StagedSliderCount()).m_Y - STAGED_Y + LEAVE_BUTTON_HEIGHT + 2 * STAGED_MARGIN;
}

// The goods in the game's order, with the sort button and icon each row shows.
struct SGoodsColumn
{
    // The name of the sort button above the list, of the icon in each row, and the text key of the
    // button's label.
    const char* m_Sort;
    const char* m_Icon;
    const char* m_Key;
};
// AddListControls and CountryRow both walk this table with the same step, so buttons and icons
// keep the same order. A new entry also needs its text in GetDiplomacyScreenTextRows.
constexpr SGoodsColumn GOODS_COLUMNS[] = {
    {"sortby_supplies_button", "icon_supplies", "DIP_SORT_SUPPLIES"},
    {"sortby_fuel_button", "icon_fuel", "DIP_SORT_FUEL"},
    {"sortby_money_button", "icon_money", "DIP_SORT_MONEY"},
    {"sortby_oil_button", "icon_oil", "DIP_SORT_OIL"},
    {"sortby_metal_button", "icon_metal", "DIP_SORT_METAL"},
    {"sortby_energy_button", "icon_energy", "DIP_SORT_ENERGY"},
    {"sortby_raremet_button", "icon_raremet", "DIP_SORT_RAREMET"},
};

// The only list of this screen's own sprites: the .gfx entries and the pictures are both made from
// it, so frame count and file name agree in the two. The function has the same name as the one of
// the diplomacy dialogs; the namespaces keep them apart when the program is linked.
std::vector<SGuiSprite> GetSprites()
{
    return {
        {BUTTON_SPRITE, "diplo_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {SMALL_BUTTON_SPRITE, "diplo_small_button.tga", 4, SMALL_BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {FACTION_ICON_SPRITE, "diplo_faction_icon.tga", GetFactionIconCount() + 1, 24, 24, 0xFF604030},
        {ROW_SPRITE, "diplo_row.tga", 4, COUNTRY_ROW_WIDTH, ROW_HEIGHT, 0xC0283038},
        {GOODS_SPRITE, "diplo_goods.tga", 1, 14, 14, 0xFFE0E0E0},
        {WAR_GOAL_SPRITE, "diplo_wargoal.tga", DIPLOMACY_WAR_GOAL_FRAMES, 20, 20, 0xFF803030},
        {DRIFT_SPRITE, "diplo_drift.tga", 4, DRIFT_ROW_WIDTH, 32, 0xC0303848},
        {GOAL_SELECT_SPRITE, "diplo_goal_select.tga", 4, 200, 24, 0xFF404860},
        {LEAVE_SPRITE, "diplo_leave.tga", 1, 10, 10, 0xFFC03030},
        {ACTION_SPRITE, "diplo_action.tga", 4, ACTION_ROW_WIDTH, BUTTON_HEIGHT + 2, 0xFF34506E},
        {STAGED_BACKGROUND_SPRITE, "cgm_diplo_bg.tga", 1, STAGED_BACKGROUND_WIDTH, StagedBackgroundHeight(),
         0xC0202830},
    };
}

CGuiBlock Flag(const std::string& name, int x, int y)
{
    return Icon(name, MASKED_SHIELD_SPRITE, x, y);
}

std::vector<CGuiBlock> TextButton(const std::string& name, int x, int y, const std::string& key)
{
    // The label comes as blocks beside the button, hence the vector; CGuiBlock::Add takes it
    // whole.
    return LabelledButton(name, BUTTON_SPRITE, x, y, BUTTON_WIDTH, BUTTON_HEIGHT, key);
}

// A title and, right of it, the value a text box of its own shows; the
// value takes the mouse for its tooltip.
std::vector<CGuiBlock> Figure(const std::string& name, int x, int y, const std::string& key)
{
    // The value's name is the title's with "_value" added. Together they are 230 wide: a figure at
    // x 8 ends at 238, before the second column at 250, and that column ends at 480 of the
    // window's 488.
    return {Text(name, x, y, 130, 14, key), TextBox(name + "_value", x + 130, y, 100, 14, "GUI_DEFAULT_TEXT")};
}

CGuiBlock Alignment()
{
    CGuiBlock window = Window("alignment", LIST_X, ALIGNMENT_Y, ALIGNMENT_WIDTH, ALIGNMENT_HEIGHT);
    const std::pair<const char*, const char*> filters[] = {{"all_button", "DIP_FILTER_ALL"},
                                                           {"majors_button", "DIP_FILTER_MAJORS"},
                                                           {"neighbours_button", "DIP_FILTER_NEIGHBOURS"},
                                                           {"unaligned_button", "DIP_FILTER_UNALIGNED"},
                                                           {"self_button", "DIP_FILTER_SELF"}};
    // Five buttons 63 apart stand at 4, 67, 130, 193 and 256, and the last ends at 316 of 320, so
    // a sixth would not fit. Their line starts at 340 - 18 - 4 = 318, under the space the markers
    // need.
    int x = 4;
    for (const auto& [name, key] : filters)
    {
        window.Add(TextButton(name, x, ALIGNMENT_HEIGHT - BUTTON_HEIGHT - 4, key));
        x += BUTTON_WIDTH + 3;
    }
    return window;
}

CGuiBlock RelationListWindow()
{
    // Stands on the same spot as "goal_list_window" and "diplostatus_list"; the three share the
    // panel below the toggle buttons. Positions inside it count from the panel's corner.
    CGuiBlock window = Window("relation_list_window", 8, PANEL_Y, INFO_WIDTH - 16, PANEL_HEIGHT, nullptr, false);
    window.Add(TextButton("sortby_nation_button", 0, 0, "DIP_SORT_NATION"));
    window.Add(TextButton("sortby_relation_button", BUTTON_WIDTH + 4, 0, "DIP_SORT_RELATION"));
    window.Add(List("domestictext_relationlist", 0, 22, 248, PANEL_HEIGHT - 24));
    return window;
}

CGuiBlock GoalBox(const std::string& name, int y)
{
    // Both boxes of the goal window differ only in name and height. At 44 pixels high the first
    // ends at 62, above the second title at 70, and the second at 132, well inside the panel's
    // 216.
    return CGuiBlock("OverlappingElementsBoxType", name)
        .At(0, y)
        .Size(INFO_WIDTH - 16, 44)
        .Plain("format", "left")
        .Plain("spacing", "2.0");
}

CGuiBlock GoalListWindow()
{
    CGuiBlock window = Window("goal_list_window", 8, PANEL_Y, INFO_WIDTH - 16, PANEL_HEIGHT, nullptr, false);
    window.Add(Text("goals_by_us_title", 0, 0, 300, 14, "DIP_GOALS_BY_US"));
    window.Add(GoalBox("goals_by_us", 18));
    window.Add(Text("goals_at_us_title", 0, 70, 300, 14, "DIP_GOALS_AT_US"));
    window.Add(GoalBox("goals_at_us", 88));
    return window;
}

CGuiBlock CountryInfo()
{
    // All numbers below count from this window's corner. The upper part, down to the toggles, uses
    // fixed numbers, so moving PANEL_Y up would bring the panels under the buttons.
    CGuiBlock window = Window("country_info", INFO_X, INFO_Y, INFO_WIDTH, INFO_HEIGHT);
    window.Add(Icon("country_flag", MASKED_SHIELD_SPRITE, 8, 4));
    window.Add(Text("label_nation", 56, 8, 220, 16, "GUI_DEFAULT_TEXT", LABEL_FONT));
    window.Add(Text("label_relation", 56, 30, 90, 14, "DIP_RELATION"));
    window.Add(Text("label_relation_value", 150, 30, 60, 14, "GUI_DEFAULT_TEXT"));
    window.Add(Icon("surrender_progress", PROGRESS_SPRITE, 376, 6));
    window.Add(Icon("faction_symbol_icon", FACTION_ICON_SPRITE, 340, 8));
    window.Add(Text("label_ruler", 8, 60, 100, 14, "DIP_RULER"));
    window.Add(Text("ruler_value", 110, 60, 200, 14, "GUI_DEFAULT_TEXT"));
    window.Add(Figure("label_threat_us", 8, 78, "DIP_THREAT_US"));
    window.Add(Figure("label_threat_them", 8, 96, "DIP_THREAT_THEM"));
    window.Add(Figure("label_neutrality", 8, 114, "DIP_NEUTRALITY"));
    window.Add(Figure("label_highest_threat", 250, 78, "DIP_HIGHEST_THREAT"));
    window.Add(Flag("highest_threat_flag", 456, 72));
    window.Add(Figure("label_our_neutrality", 250, 96, "DIP_OUR_NEUTRALITY"));
    const std::pair<const char*, const char*> toggles[] = {{"toggle_diploview_button_country", "DIP_SHOW_STATUS"},
                                                           {"toggle_diploview_button_relation", "DIP_SHOW_RELATIONS"},
                                                           {"toggle_diploview_button_goals", "DIP_SHOW_GOALS"}};
    // The toggles stand at 8, 72 and 136. Their lower edge is 148 + 18 = 166, 10 above the panels.
    int x = 8;
    for (const auto& [name, key] : toggles)
    {
        window.Add(TextButton(name, x, 148, key));
        x += BUTTON_WIDTH + 4;
    }
    window.Add(List("diplostatus_list", 8, PANEL_Y, STATUS_ROW_WIDTH + 24, PANEL_HEIGHT));
    window.Add(RelationListWindow());
    window.Add(GoalListWindow());
    return window;
}

// Adds to the window it is given instead of a window of its own, so the sorts and the list are
// direct children of the screen and use its coordinates.
void AddListControls(CGuiBlock& window)
{
    window.Add(TextButton("sortby_name_button", LIST_X, SORT_Y, "DIP_SORT_NAME"));
    window.Add(TextButton("sortby_threat_button", LIST_X + 190, SORT_Y, "DIP_SORT_THREAT"));
    // A button is 26 wide and an icon 14, so starting 6 further left puts both on one centre: 310
    // + 13 and 16 + 300 + 7 are both 323. If either size changes, the 6 has to follow.
    int x = LIST_X + GOODS_X - 6;
    for (const SGoodsColumn& column : GOODS_COLUMNS)
    {
        window.Add(LabelledButton(column.m_Sort, SMALL_BUTTON_SPRITE, x, SORT_Y, SMALL_BUTTON_WIDTH, BUTTON_HEIGHT,
                                  column.m_Key));
        // The same step of 24 as in CountryRow; with different steps the buttons would wander away
        // from their columns.
        x += GOODS_STEP + 2;
    }
    window.Add(List("country_listbox", LIST_X, COUNTRY_LIST_Y, LIST_WIDTH, COUNTRY_LIST_HEIGHT));
}

CGuiBlock ScreenWindow()
{
    // The staged background goes in first, ahead of the controls. It is a child of this window, so
    // its height loses TOP_BAR_HEIGHT, while the sliders and the leave button keep the full screen
    // height.
    CGuiBlock window = BuildCountryScreenWindow("diplomacy");
    // Shown in the staged setup only, behind its sliders.
    window.Add(Icon("cgm_diplo_bg", STAGED_BACKGROUND_SPRITE, STAGED_X - STAGED_MARGIN,
                    STAGED_Y - TOP_BAR_HEIGHT - STAGED_MARGIN));
    window.Add(LabelledCheckBox("trade_automate_checkbox", 520, 24, 220, "DIP_AUTOMATE_TRADE"));
    window.Add(Alignment());
    window.Add(List("drift_list", DRIFT_X, ALIGNMENT_Y, DRIFT_WIDTH, ALIGNMENT_HEIGHT));
    AddListControls(window);
    window.Add(CountryInfo());
    // Filled by the actions and decisions of the selected country.
    window.Add(List("diploaction_list", INFO_X, INFO_Y + INFO_HEIGHT + 8, ACTION_LIST_WIDTH, 150));
    // Starts at 520 + 240 + 8 = 768 and ends at 1008, flush with the country window above.
    window.Add(List("decisions_listbox", INFO_X + ACTION_LIST_WIDTH + 8, INFO_Y + INFO_HEIGHT + 8, 240, 150));
    return window;
}

CGuiBlock CountryRow()
{
    // The check box fills the row with a sprite of the row's own size, so a click anywhere on the
    // row reaches it, as long as the texts on top let the mouse through.
    CGuiBlock row = Row("diplomatic_country_entry", COUNTRY_ROW_WIDTH, ROW_HEIGHT);
    row.Add(CGuiBlock("checkboxType", "country_button").Quoted("spriteType", ROW_SPRITE).At(0, 0));
    row.Add(Flag("country_icon", 2, -2));
    // The texts let the mouse through to the row's check box.
    row.Add(Text("name", 30, 3, 170, 14, "GUI_DEFAULT_TEXT").Plain("allwaystransparent", "yes"));
    row.Add(Text("threat", 200, 3, 60, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right").Plain("allwaystransparent", "yes"));
    // Counted from the row's left edge, whereas AddListControls adds LIST_X to the same GOODS_X.
    int x = GOODS_X;
    for (const SGoodsColumn& column : GOODS_COLUMNS)
    {
        row.Add(Icon(column.m_Icon, GOODS_SPRITE, x, 3));
        x += GOODS_STEP + 2;
    }
    return row;
}

CGuiBlock FactionBox()
{
    CGuiBlock box = Window("faction_box_window", 0, 0, FACTION_BOX_WIDTH, FACTION_BOX_HEIGHT);
    box.Add(Icon("faction_symbol_button", FACTION_ICON_SPRITE, 4, 4));
    box.Add(Text("name", 32, 4, FACTION_BOX_WIDTH - 36, 16, "GUI_DEFAULT_TEXT"));
    box.Add(Icon("victory_progress", PROGRESS_SPRITE, 32, 20));
    // The member box is 150 - 8 = 142 wide, just enough for four member entries of 34 with gaps of
    // 2: 4 * 34 + 3 * 2 = 142. It runs from 50 to 90, the box's lower edge, and its 40 pixels are
    // the height of an entry.
    box.Add(CGuiBlock("OverlappingElementsBoxType", "faction_box")
                .At(4, 50)
                .Size(FACTION_BOX_WIDTH - 8, 40)
                .Plain("format", "left")
                .Plain("spacing", "2.0"));
    return box;
}

CGuiBlock FactionSortWindow()
{
    CGuiBlock window = Window("diplomacy_faction_sort_window", 0, 0, SORT_FACTION_WIDTH, BUTTON_HEIGHT + 4, nullptr,
                              false);
    // The first faction's sprite is only what the template starts with, as there is one window
    // type for all factions. GetFactionTags must not be empty, since front() of an empty container
    // is undefined.
    window.Add(Button("faction_symbol_big_button", SORT_PREFIX + GetFactionTags().front(), 0, 0, "GUI_DEFAULT_TEXT"));
    return window;
}

CGuiBlock FactionMemberRow()
{
    CGuiBlock row = Row("faction_member_entry", 34, 40);
    row.Add(Flag("faction_button", 0, 0));
    // The icon is 10 by 10, so it ends at (32, 38), in the lower right corner of the 34 by 40
    // entry.
    row.Add(Icon("cgm_faction_leave_icon", LEAVE_SPRITE, 22, 28));
    return row;
}

CGuiBlock AlignmentMarker()
{
    // A type of its own and not a child of "alignment", so it carries no place: the markers are
    // set from "alignment_origo".
    return Icon("alignment_button", MASKED_SHIELD_SPRITE, 0, 0);
}

CGuiBlock StatusRow()
{
    CGuiBlock row = Row("diplo_status_entry", STATUS_ROW_WIDTH, 16);
    row.Add(Text("text", 2, 1, STATUS_ROW_WIDTH - 4, 14, "GUI_DEFAULT_TEXT"));
    return row;
}

CGuiBlock DriftRow()
{
    CGuiBlock row = Row("drift_entry", DRIFT_ROW_WIDTH, 32);
    // The button's picture has the size of the row. The two lines of text, at 2 and at 16, lie
    // over it and must stay transparent to the mouse, or they would take its clicks.
    row.Add(Button("bg_button", DRIFT_SPRITE, 0, 0, ""));
    row.Add(Text("name", 4, 2, DRIFT_ROW_WIDTH - 8, 14, "GUI_DEFAULT_TEXT").Plain("allwaystransparent", "yes"));
    row.Add(Text("influence", 4, 16, DRIFT_ROW_WIDTH - 8, 14, "GUI_DEFAULT_TEXT").Plain("allwaystransparent", "yes"));
    return row;
}

CGuiBlock GoalOverviewRow()
{
    CGuiBlock row = Row("goal_overview_entry", 56, 42);
    row.Add(Icon("wargoal_icon", WAR_GOAL_SPRITE, 0, 3));
    row.Add(Flag("wargoal_flag", 22, 0));
    return row;
}

CGuiBlock GoalDialogRow()
{
    CGuiBlock row = Row("wargoal_item", 226, 26);
    // The button covers x 24 to 224 and y 1 to 25 of the 226 by 26 row; the icon ends at 22, so
    // the two do not overlap.
    row.Add(Button("select_goal", GOAL_SELECT_SPRITE, 24, 1, "GUI_DEFAULT_TEXT"));
    row.Add(Icon("wargoal_icon", WAR_GOAL_SPRITE, 2, 3));
    return row;
}

CGuiBlock ActionRow()
{
    CGuiBlock row = Row("diploactionentry", ACTION_ROW_WIDTH, BUTTON_HEIGHT + 3);
    // The sprite is 20 high and the row 21, which leaves a line of one pixel between two actions.
    row.Add(Button("button_diploaction", ACTION_SPRITE, 0, 0, "GUI_DEFAULT_TEXT"));
    return row;
}

// The dialog in which research is shared: the two shields in the upper
// corners, the title and the cost above the list of categories, the
// buttons below it.
CGuiBlock ShareTechnologyDialog()
{
    CGuiBlock window("orvdialogtype", "ShareTechnologyDialog");
    // Half the size in the negative, (-200, -165), centres the dialog when its place counts from
    // the screen centre. "diplo_request_pos" holds the same pair and has to change with it.
    window.At(-SHARE_DIALOG_WIDTH / 2, -SHARE_DIALOG_HEIGHT / 2)
        .Size(SHARE_DIALOG_WIDTH, SHARE_DIALOG_HEIGHT)
        .Quoted("background", "DialogBackground")
        .Plain("moveable", "0");
    // The name must be the one given as "background" above, for that is how the dialog refers to
    // its panel.
    window.Add(CGuiBlock("guiButtonType", "DialogBackground").Quoted("spriteType", "GFX_dialog_panel"));
    window.Add(Text("Title", 60, 10, SHARE_DIALOG_WIDTH - 120, 40, "GUI_DEFAULT_TEXT", "vic_22", "centre"));
    window.Add(Text("Description", 20, 56, SHARE_DIALOG_WIDTH - 40, 60, "GUI_DEFAULT_TEXT", LABEL_FONT));
    window.Add(List("tech_list", 20, 120, SHARE_ROW_WIDTH + 24, 150));
    // The labels "ACCEPT" and "DECLINE" have their texts in GetDiplomacyDialogTextRows, not in
    // this screen's rows.
    window.Add(Button("AgreeButton", "GFX_startup_button", 64, SHARE_DIALOG_HEIGHT - 44, "ACCEPT", LABEL_FONT));
    window.Add(Button("DeclineButton", "GFX_startup_button", 240, SHARE_DIALOG_HEIGHT - 44, "DECLINE", LABEL_FONT));
    window.Add(CGuiBlock("shieldtype", "LeftShield").Quoted("spriteType", "GFX_startup_flag").At(12, 12));
    window.Add(CGuiBlock("shieldtype", "RightShield").Quoted("spriteType", "GFX_startup_flag").At(SHARE_DIALOG_WIDTH - 36, 12));
    return window;
}

// A category of the share dialog: its check box, icon, name and the two
// abilities, the texts letting the mouse through to the box.
CGuiBlock ShareCategoryRow(const std::string& iconSprite)
{
    // The last column ends at 288 + 48 = 336, exactly SHARE_ROW_WIDTH, so a narrower dialog also
    // needs the columns moved. The icon sprite is a parameter because the categories are known
    // only at run time.
    CGuiBlock row = Row("share_tech_category_entry", SHARE_ROW_WIDTH, SHARE_ROW_HEIGHT);
    row.Add(CheckBox("select_frame", 0, 2));
    row.Add(Icon("tech_icon", iconSprite, 24, 3));
    row.Add(Text("info", 50, 4, 180, 14, "GUI_DEFAULT_TEXT").Plain("allwaystransparent", "yes"));
    row.Add(Text("our_ability", 236, 4, 48, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right").Plain("allwaystransparent", "yes"));
    row.Add(Text("their_ability", 288, 4, 48, 14, "GUI_DEFAULT_TEXT", SMALL_FONT, "right").Plain("allwaystransparent", "yes"));
    return row;
}

// The faction boxes across the top; the sort windows right of the
// continent buttons, which fill lines of four; the triangle's origin at
// the middle of the top of "alignment", its corners below.
std::vector<CGuiBlock> Positions()
{
    // The faction and sort pairs name the first corner "start" and the step "offset". For the
    // continents "continent_offset" holds the corner (16, 496) and "continent_start" the step (74,
    // 0), so the pairs cannot be filled alike. "continent_end" holds the x at which a line is
    // full, 16 + 4 * 74 = 312, and the line height 22.
    return {
        CGuiBlock("positionType", "faction_start").At(LIST_X, FACTION_Y),
        CGuiBlock("positionType", "faction_offset").At(FACTION_BOX_WIDTH + 6, 0),
        CGuiBlock("positionType", "diplomacy_sort_faction_start").At(SORT_FACTION_X, CONTINENT_Y),
        CGuiBlock("positionType", "diplomacy_sort_faction_offset").At(SORT_FACTION_WIDTH + 2, 0),
        CGuiBlock("positionType", "alignment_origo").At(ALIGNMENT_WIDTH / 2 - 16, 4),
        CGuiBlock("positionType", "continent_offset").At(LIST_X, CONTINENT_Y),
        CGuiBlock("positionType", "continent_start").At(CONTINENT_WIDTH + 4, 0),
        CGuiBlock("positionType", "continent_end")
            .At(LIST_X + CONTINENTS_PER_LINE * (CONTINENT_WIDTH + 4), BUTTON_HEIGHT + 4),
        // The request dialogs' corner, from the screen centre.
        CGuiBlock("positionType", "diplo_request_pos").At(-SHARE_DIALOG_WIDTH / 2, -SHARE_DIALOG_HEIGHT / 2),
    };
}
} // namespace diplomacy_screen_gui

SStagedPlace GetStagedSliderPlace(int index)
{
    using namespace diplomacy_screen_gui;
    return {STAGED_X + index % STAGED_COLUMNS * (STAGED_SLIDER_WIDTH + STAGED_GAP),
            STAGED_Y + index / STAGED_COLUMNS * (STAGED_SLIDER_HEIGHT + STAGED_GAP)};
}

SStagedPlace GetStagedLeavePlace(int sliders)
{
    using namespace diplomacy_screen_gui;
    // Rounds up, so a half-filled line counts in full: three or four sliders take 2 lines, five
    // take 3. Without sliders the button stands at STAGED_Y itself.
    const int lines = (sliders + STAGED_COLUMNS - 1) / STAGED_COLUMNS;
    return {STAGED_X, STAGED_Y + lines * (STAGED_SLIDER_HEIGHT + STAGED_GAP)};
}

std::string BuildDiplomacyScreenGui()
{
    using namespace diplomacy_screen_gui;
    // Windows, rows and markers are listed side by side as types of their own. The share row
    // starts with the first category's icon, so GetTheoreticalCategoryKeys must return at least
    // one key.
    std::vector<CGuiBlock> types = {ScreenWindow(),      BuildCountryScreenBackground("diplomacy"),
                                    CountryRow(),        FactionBox(),
                                    FactionSortWindow(), FactionMemberRow(),
                                    AlignmentMarker(),   StatusRow(),
                                    DriftRow(),          GoalOverviewRow(),
                                    GoalDialogRow(),     ActionRow(),
                                    ShareTechnologyDialog(),
                                    ShareCategoryRow(std::string("icon_") + GetTheoreticalCategoryKeys().front())};
    // Moving is allowed here because the loop owns the temporary vector, which lives until the
    // loop ends.
    for (CGuiBlock& position : Positions())
        types.push_back(std::move(position));
    // The staged setup's leave button, below its sliders.
    const SStagedPlace leave = GetStagedLeavePlace(StagedSliderCount());
    // Stands outside the diplomacy window, so its place keeps the top bar's height.
    types.push_back(Button("cgm_leave_faction", GOAL_SELECT_SPRITE, leave.m_X, leave.m_Y, "LEAVE_FACTION"));
    return WriteGuiTypes(types);
}

std::string BuildDiplomacyScreenGfx()
{
    using namespace diplomacy_screen_gui;
    std::string text = "spriteTypes = {\n";
    // Takes path and frame count from the same entry that BuildDiplomacyScreenFiles draws the
    // picture from.
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

// Every "DIP_" key used by the windows above needs its row here. The goods' sort labels have two
// letters because their buttons are only 26 pixels wide. "GUI_DEFAULT_TEXT", the key of the
// elements whose text is set later, has no row in this list.
std::vector<SLocalisationRow> GetDiplomacyScreenTextRows()
{
    // The goods names and "FACTION_MEMBER_OF" come with the texts of other screens.
    return {
        {"DIP_AUTOMATE_TRADE", "Automatic trade"},
        {"LEAVE_FACTION", "Leave the faction"},
        {"REJOIN_FACTION", "Stay in the faction"},
        {"CGM_TOOLTIP_NEUTRALITY", "Our neutrality when the game begins. Every point away from the start costs."},
        {"CGM_TOOLTIP_LEAVE_FACTION", "Leave our faction when the game begins."},
        {"CGM_TOOLTIP_REJOIN_FACTION", "Stay in our faction after all, and the points come back."},
        {"CGM_TOOLTIP_ALREADY_IN_FACTION", "A member of a faction leans towards no other while it stays."},
        {"CGM_TOOLTIP_FACTION_ALIGN", "How far we lean towards this faction when the game begins."},
        {"DIP_FILTER_ALL", "All"},
        {"DIP_FILTER_MAJORS", "Majors"},
        {"DIP_FILTER_NEIGHBOURS", "Neighbours"},
        {"DIP_FILTER_UNALIGNED", "Unaligned"},
        {"DIP_FILTER_SELF", "Selected"},
        {"DIP_SORT_NAME", "Name"},
        {"DIP_SORT_THREAT", "Threat"},
        {"DIP_SORT_SUPPLIES", "Su"},
        {"DIP_SORT_FUEL", "Fu"},
        {"DIP_SORT_MONEY", "Mo"},
        {"DIP_SORT_OIL", "Oi"},
        {"DIP_SORT_METAL", "Me"},
        {"DIP_SORT_ENERGY", "En"},
        {"DIP_SORT_RAREMET", "Ra"},
        {"DIP_SORT_NATION", "Nation"},
        {"DIP_SORT_RELATION", "Relation"},
        {"DIP_RELATION", "Relation"},
        {"DIP_RULER", "Ruled by"},
        {"DIP_THREAT_US", "Our threat"},
        {"DIP_THREAT_THEM", "Their threat"},
        {"DIP_NEUTRALITY", "Neutrality"},
        {"DIP_HIGHEST_THREAT", "Highest threat"},
        {"DIP_OUR_NEUTRALITY", "Our neutrality"},
        {"DIP_SHOW_STATUS", "Status"},
        {"DIP_SHOW_RELATIONS", "Relations"},
        {"DIP_SHOW_GOALS", "War goals"},
        {"DIP_GOALS_BY_US", "Its war goals"},
        {"DIP_GOALS_AT_US", "War goals against it"},
        {"DIP_SURPLUS", "$NAME$ gains $VAL$ $RES$ a day."},
        {"DIP_NO_SURPLUS", "$NAME$ lacks $VAL$ $RES$ a day."},
        {"LEAVE_FACTION_INTENTION", "$COUNTRY$ means to leave its faction."},
        {"JOIN_FACTION_INTENTION", "$COUNTRY$ means to join $FACTION$."},
        {"DIP_HIGHEST_THREAT_TOOLTIP", "$COUNTRY$ threatens it most, at $VAL$."},
        {"DIP_HIGHEST_THREAT_TOOLTIP_DELAYED", "The threat a country feels grows with its neighbours' armies."},
        {"FACTION_PROGRESS_DESC", "$FACTION$ holds $VAL$% of the world."},
        {"TS_SELECTED", "We share $TECH$ with $COUNTRY$. It costs us $COST$ influence, and them $LEADERSHIP$ "
                        "leadership a day."},
        {"TS_NO_SELECTED", "Choose the field of research we share."},
    };
}

std::vector<SGeneratedFile> BuildDiplomacyScreenFiles()
{
    using namespace diplomacy_screen_gui;
    // Named strings again, so that both iterators of each copy belong to one object.
    const std::string gui = BuildDiplomacyScreenGui();
    const std::string gfx = BuildDiplomacyScreenGfx();
    std::vector<SGeneratedFile> files = {
        {DIPLOMACY_SCREEN_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {DIPLOMACY_SCREEN_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    // Eleven sprites give eleven pictures, thirteen files with the two texts. GetSprites runs anew
    // here and in the .gfx builder, so the counts it asks for must not change in between.
    for (const SGuiSprite& sprite : GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
