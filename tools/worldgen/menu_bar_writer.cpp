// The game screen's fixed windows, laid out for a 1024 x 768 screen: the
// bar and the map corner keep to the bottom edge through their orientation,
// the menu and the goals and modifiers windows stay centred.

#include "worldgen/menu_bar_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/multiplayer_window_writer.h"
#include "worldgen/settings_screen_writer.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/tga_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace menu_bar_gui
{
using namespace gui_block;

constexpr const char* TITLE_FONT = "vic_22";
// The save window's list of saved games and its rows, inside the list's border.
constexpr int SAVE_LIST_WIDTH = 380;
constexpr int LIST_BORDER = 2;
constexpr int SAVE_ROW_WIDTH = SAVE_LIST_WIDTH - 2 * LIST_BORDER;
// The top bar's square buttons of the country screens and the outliner.
constexpr int TOP_BAR_SCREEN_BUTTON_SIZE = 22;
constexpr int TOP_BAR_SIDE_BAR_BUTTON_SIZE = 17;
// The icon numbers of the triggered modifiers run from 1 to 5.
constexpr int MODIFIER_STRIP_FRAMES = 6;
// The multi-unit panel and the start of its rows below it.
constexpr int MULTI_UNIT_PANEL_Y = TOP_BAR_HEIGHT + 4;
constexpr int MULTI_UNIT_PANEL_WIDTH = 292;
constexpr int MULTI_UNIT_PANEL_HEIGHT = 204;
constexpr int UNIT_LIST_START_X = 8;

std::vector<CGuiBlock> CloseButton(const std::string& name, int x, int y)
{
    return LabelledButton(name, "GFX_close_button", x, y, 20, 20, "MENUBAR_CLOSE");
}

// A check box with its label to its right.
// A window's heading in the large font, one line high.
CGuiBlock Title(const std::string& name, int x, int y, int width, const std::string& key)
{
    return Text(name, x, y, width, 32, key, TITLE_FONT);
}

std::string MapModeTooltip(int number)
{
    return number == 7 ? "MAPMODE_7G" : "MAPMODE_" + std::to_string(number);
}

CGuiBlock MessageLogWindow()
{
    CGuiBlock window = Window("messagelog_window", 8, -196, 420, 188);
    window.Add(Text("messagelog_title", 10, 8, 300, 12, "MENUBAR_MESSAGELOG_TITLE"));
    window.Add(CloseButton("closebutton", 394, 6));
    window.Add(List("messagelog", 8, 28, 404, 116));
    const char* categories[] = {"combat", "diplomacy", "units", "provinces", "events", "others"};
    for (int index = 0; index < 6; ++index)
    {
        const std::string category = categories[index];
        window.Add(LabelledCheckBox("messagecat_" + category, 8 + (index % 3) * 136, 148 + (index / 3) * 20, 136,
                                    "MENUBAR_CATEGORY_" + category));
    }
    return window;
}

CGuiBlock ChatWindow()
{
    CGuiBlock window = Window("chat_window", 436, -196, 360, 188);
    window.Add(Text("chat_title", 10, 8, 240, 12, "MENUBAR_CHAT_TITLE"));
    window.Add(CloseButton("closebutton", 334, 6));
    const char* recipients[] = {"allies", "enemies", "all", "none"};
    for (int index = 0; index < 4; ++index)
        window.Add(LabelledButton(recipients[index], "GFX_menubar_button", 8 + index * 78, 30, 72, 24,
                                  std::string("MENUBAR_CHAT_") + recipients[index]));
    window.Add(BuildChatRecipientList());
    window.Add(Edit("chat_message", 8, 158, 344, 22, SMALL_FONT));
    return window;
}

// Along the bottom edge: the sixteen map modes, the zoom, the panel buttons
// and the log's opener; the log and chat windows stand above the bar.
CGuiBlock MenuBar()
{
    CGuiBlock bar = Window("menubar", 0, -MENU_BAR_HEIGHT, 1024, MENU_BAR_HEIGHT, "LOWER_LEFT");
    for (int number = 1; number <= MAP_MODE_BUTTON_COUNT; ++number)
    {
        std::vector<CGuiBlock> button = LabelledButton("mapmode_" + std::to_string(number), "GFX_mapmode_button",
                                                     8 + (number - 1) * 26, 8, 24, 24,
                                                     "MENUBAR_MODE_" + std::to_string(number));
        button[0].Quoted("tooltipText", MapModeTooltip(number));
        bar.Add(std::move(button));
    }
    bar.Add(LabelledButton("map_zoom_in", "GFX_mapmode_button", 428, 8, 24, 24, "MENUBAR_ZOOM_IN"));
    bar.Add(LabelledButton("map_zoom_out", "GFX_mapmode_button", 454, 8, 24, 24, "MENUBAR_ZOOM_OUT"));
    const std::pair<const char*, const char*> panels[] = {
        {"button_capital", "MENUBAR_CAPITAL"},
        {"button_goto", "MENUBAR_GOTO"},
        {"menubar_goals_button", "MENUBAR_GOALS"},
        {"menubar_modifiers_button", "MENUBAR_MODIFIERS"},
        {"menubar_plans_open", "MENUBAR_PLANS"},
        {"menubar_plans_toggle", "MENUBAR_PLAN_DISPLAY"},
        {"OPENbutton", "MENUBAR_MESSAGELOG"},
    };
    int x = 488;
    for (const auto& [name, label] : panels)
    {
        std::vector<CGuiBlock> button = LabelledButton(name, "GFX_menubar_button", x, 8, 72, 24, label);
        if (std::string_view(name) == SHORTCUT_BUTTON)
            button[0].Quoted("shortcut", SHORTCUT_KEY);
        bar.Add(std::move(button));
        x += 74;
    }
    bar.Add(MessageLogWindow());
    bar.Add(ChatWindow());
    return bar;
}

CGuiBlock MenuPanel()
{
    CGuiBlock panel = Window("menu_panel", 0, 0, 420, 400, nullptr, false);
    panel.Add(Title("menu_title", 60, 16, 300, "MENU_TITLE"));
    const std::pair<const char*, const char*> buttons[] = {
        {"menu_save_button", "MENU_SAVE"},       {"menu_message_button", "MENU_MESSAGES"},
        {"menu_options_button", "MENU_OPTIONS"}, {"menu_resign_button", "MENU_RESIGN"},
        {"menu_quit_button", "MENU_QUIT"},       {"menu_close_button", "MENU_CLOSE"},
    };
    int y = 64;
    for (const auto& [name, label] : buttons)
    {
        panel.Add(LabelledButton(name, "GFX_menu_button", 100, y, 220, 32, label, LABEL_FONT));
        y += 50;
    }
    return panel;
}

CGuiBlock SaveWindow()
{
    static_assert(SAVE_ROW_WIDTH == SAVE_LIST_WIDTH - 2 * LIST_BORDER);
    CGuiBlock save = Window("menu_save", 0, 0, 420, 400, nullptr, false);
    save.Add(Title("menu_save_title", 60, 16, 300, "MENU_SAVE_TITLE"));
    // Below the title's descenders.
    save.Add(List("games", 20, 64, SAVE_LIST_WIDTH, 214));
    save.Add(Edit("game_name", 20, 290, 380, 28, LABEL_FONT));
    save.Add(LabelledButton("save", "GFX_menu_small_button", 20, 346, 180, 32, "MENU_SAVE_CONFIRM", LABEL_FONT));
    save.Add(LabelledButton("cancel", "GFX_menu_small_button", 220, 346, 180, 32, "MENU_CANCEL", LABEL_FONT));
    return save;
}

CGuiBlock MessageSettingsWindow()
{
    CGuiBlock settings = Window("menu_message_settings", 0, 0, 420, 400, nullptr, false);
    settings.Add(Title("menu_message_title", 60, 16, 300, "MENU_MESSAGES"));
    const char* categories[] = {"combat", "diplomacy", "units", "provinces", "events", "others", "all"};
    for (int index = 0; index < 7; ++index)
    {
        const std::string category = categories[index];
        settings.Add(LabelledCheckBox("messagecat_" + category, 20 + (index % 4) * 96, 48 + (index / 4) * 22, 96,
                                      "MENUBAR_CATEGORY_" + category));
    }
    settings.Add(List("settings", 20, 96, 380, 236));
    settings.Add(LabelledButton("close", "GFX_menu_small_button", 20, 346, 180, 32, "MENU_CLOSE", LABEL_FONT));
    settings.Add(LabelledButton("reset", "GFX_menu_small_button", 220, 346, 180, 32, "MENU_RESET", LABEL_FONT));
    return settings;
}

// The in-game menu, centred; its three panels share the whole window and the
// shell shows one at a time.
CGuiBlock Menu()
{
    CGuiBlock menu = Window("menu", -210, -200, 420, 400, "CENTER");
    menu.Add(Icon("menu", "GFX_menu_icon", 12, 12));
    menu.Add(MenuPanel());
    menu.Add(SaveWindow());
    menu.Add(MessageSettingsWindow());
    return menu;
}

CGuiBlock MultiUnitPanel()
{
    // At the upper left, below the top bar; the shell moves it right of an
    // open side bar, and its rows stand below it from the unit list's start.
    CGuiBlock panel = Window("multi_unitpanel", 0, MULTI_UNIT_PANEL_Y, MULTI_UNIT_PANEL_WIDTH, MULTI_UNIT_PANEL_HEIGHT,
                             "UPPER_LEFT");
    panel.Add(Text("multiunit_title", 10, 8, 130, 12, "MULTIUNIT_TITLE"));
    panel.Add(TextBox("desc", 140, 8, 120, 12, "GUI_DEFAULT_TEXT"));
    panel.Add(CloseButton("close_multiunit", 266, 6));
    const std::pair<const char*, const char*> buttons[] = {
        {"mergebutton", "MULTIUNIT_MERGE"},          {"reinforcebutton", "MULTIUNIT_REINFORCE"},
        {"reorganizebutton", "MULTIUNIT_REORGANIZE"}, {"detach_multiunit", "MULTIUNIT_DETACH"},
        {"load_multiunit", "MULTIUNIT_LOAD"},         {"load_on_air_multiunit", "MULTIUNIT_AIR_LOAD"},
        {"unmount_multiunit", "MULTIUNIT_UNLOAD"},    {"disband_multiunit", "MULTIUNIT_DISBAND"},
        {"highercomm_multiunit", "MULTIUNIT_COMMAND"}, {"upgrade_all", "MULTIUNIT_UPGRADE_ALL"},
    };
    int index = 0;
    for (const auto& [name, label] : buttons)
    {
        panel.Add(LabelledButton(name, "GFX_multiunit_button", 10 + (index % 2) * 140, 32 + (index / 2) * 28, 132, 24,
                                 label));
        ++index;
    }
    const std::pair<const char*, const char*> boxes[] = {
        {"prio_checkbox", "MULTIUNIT_PRIORITY"},
        {"reinf_checkbox", "MULTIUNIT_REINFORCE"},
        {"upgrade_checkbox", "MULTIUNIT_UPGRADE"},
    };
    index = 0;
    for (const auto& [name, label] : boxes)
        panel.Add(LabelledCheckBox(name, 10 + 92 * index++, 178, 92, label));
    // Beside the rows that fit, from the unit list's start; the shell sizes it.
    panel.Add(VerticalSlider("multiunit_slider", UNIT_LIST_START_X, MULTI_UNIT_PANEL_HEIGHT, 200));
    // To the right of the panel.
    CGuiBlock upgrades = Window("upgrades_window", MULTI_UNIT_PANEL_WIDTH, 32, 292, 68, nullptr, false);
    upgrades.Add(Text("upgrades_title", 10, 2, 260, 12, "MULTIUNIT_UPGRADES"));
    upgrades.Add(List("list", 10, 16, 272, 48));
    panel.Add(upgrades);
    return panel;
}

// The map corner at the bottom right, above the bar: the minimap on its
// frame, the hour strip over the frame's top edge.
std::vector<CGuiBlock> CornerSprites()
{
    return {
        Icon("bg_main_menus", "GFX_bg_main_menus", -220, -210, "CENTER"),
        Icon("minimap_bg", "GFX_minimap_bg", -240, -(MENU_BAR_HEIGHT + 128), "LOWER_RIGHT"),
        Icon("minimap_pic", "GFX_minimap", -(8 + MINIMAP_WIDTH), -(MENU_BAR_HEIGHT + 8 + MINIMAP_HEIGHT),
             "LOWER_RIGHT"),
        Icon("minimap_overlay", "GFX_minimap_overlay", -56, -(MENU_BAR_HEIGHT + 144), "LOWER_RIGHT"),
    };
}

std::vector<CGuiBlock> RightClickMenu()
{
    CGuiBlock menu = Window("rightClickMenu", 0, 0, 256, 120);
    menu.Add(List("options", 0, 0, 256, 120, nullptr));
    CGuiBlock entry = Row("right_click_entry", 236, 20);
    entry.Add(Button("button", "GFX_menu_row", 0, 0, "GUI_DEFAULT_TEXT"));
    // The list steps every row by its first row's height, which is the
    // spacer's: it is as high as the entries.
    return {std::move(menu), std::move(entry), Row("empty_right_click_entry", 236, 20)};
}

std::vector<CGuiBlock> GoalsWindows()
{
    CGuiBlock goals = Window("vc_window", -220, -190, 440, 380, "CENTER");
    goals.Add(Title("vc_title", 12, 10, 380, "VC_TITLE"));
    goals.Add(CloseButton("close_button", 412, 8));
    const std::pair<const char*, const char*> factions[] = {{"allies", "vc_bg_allies"},
                                                            {"axis", "vc_bg_axis"},
                                                            {"comintern", "vc_bg_com"}};
    int index = 0;
    for (const auto& [faction, background] : factions)
    {
        goals.Add(Icon(background, "GFX_faction_banner", 10, 44).Plain("frame", std::to_string(index + 1)));
        const std::string name = faction;
        goals.Add(Text("vc_" + name + "_progress_text", 20 + index * 140, 88, 120, 12, "GUI_DEFAULT_TEXT"));
        goals.Add(Icon("vc_" + name + "_progress", "GFX_progress", 20 + index * 140, 104));
        ++index;
    }
    goals.Add(List("vc_list", 10, 120, 420, 250));
    CGuiBlock goal = Row("vc_entry", 400, 20);
    goal.Add(Icon("vc_entry_bg", "GFX_list_row", 0, 0));
    goal.Add(Text("vc_name", 8, 4, 340, 12, "GUI_DEFAULT_TEXT"));
    goal.Add(Icon("vc_info", "GFX_info_icon", 378, 2));

    CGuiBlock modifiers = Window("modifier_window", -220, -190, 440, 380, "CENTER");
    modifiers.Add(Title("modifier_title", 12, 10, 380, "MODIFIER_TITLE"));
    modifiers.Add(CloseButton("close_button", 412, 8));
    modifiers.Add(List("modifier_list", 10, 40, 420, 330));
    CGuiBlock modifier = Row("modifier_entry", 400, 48);
    modifier.Add(Icon("modifier_entry_bg", "GFX_modifier_row", 0, 0));
    modifier.Add(Text("modifier_name", 8, 4, 260, 12, "GUI_DEFAULT_TEXT"));
    modifier.Add(Icon("modifier_strip", "GFX_modifier_strip", 8, 22));
    modifier.Add(Text("modifier_effect", 32, 22, 240, 24, "GUI_DEFAULT_TEXT"));
    modifier.Add(Text("modifier_status", 284, 4, 80, 12, "GUI_DEFAULT_TEXT"));
    modifier.Add(Icon("modifier_progress", "GFX_progress", 284, 24));
    modifier.Add(Icon("modifier_info", "GFX_info_icon", 378, 4));
    return {std::move(goals), std::move(goal), std::move(modifiers), std::move(modifier)};
}

// The end of a scenario, centred: its heading and text, the banner of the
// faction that won, and the button that leaves for the end-of-game screen.
CGuiBlock EndGameWindow()
{
    CGuiBlock window = Window("endgame_dialog", -220, -160, 440, 320, "CENTER");
    window.Add(Title("headline", 20, 16, 400, "GUI_DEFAULT_TEXT"));
    window.Add(Text("bodytext", 20, 60, 400, 120, "GUI_DEFAULT_TEXT"));
    const char* factions[] = {"allies", "axis", "comintern"};
    for (int index = 0; index < 3; ++index)
        window.Add(Icon(std::string("scenario_") + factions[index] + "_win", "GFX_faction_banner", 10, 200)
                       .Plain("frame", std::to_string(index + 1)));
    window.Add(LabelledButton("quit_button", "GFX_menu_button", 110, 264, 220, 32, "GUI_DEFAULT_TEXT", LABEL_FONT));
    return window;
}

// The console at the upper left below the top bar: its output list over
// its command line, and the row type of the output lines.
std::vector<CGuiBlock> ConsoleWindow()
{
    CGuiBlock window = Window("console_wnd", 8, TOP_BAR_HEIGHT + 8, 560, 276);
    window.Add(List("console_list", 8, 8, 544, 232));
    window.Add(Edit("console_edit", 8, 244, 544, 24, SMALL_FONT));
    CGuiBlock entry = Row("console_entry_wnd", 524, 12);
    entry.Add(Text("console_text", 4, 0, 516, 12, "GUI_DEFAULT_TEXT"));
    return {std::move(window), std::move(entry)};
}

// The row types of the lists the shell fills: the message log's lines, the
// saved games and the message types. The shell writes the rows' texts into
// their buttons.
std::vector<CGuiBlock> ListRows()
{
    CGuiBlock log = Row("logtext", 380, 14);
    log.Add(Button("messagelogbutton", "GFX_log_row", 0, 0, "GUI_DEFAULT_TEXT").Plain("format", "left"));
    // A saved game's row spans the save window's list, so that long names show whole.
    CGuiBlock game = Row("save_game_entry", SAVE_ROW_WIDTH, 20);
    game.Add(Button("game", "GFX_save_row", 0, 0, "GUI_DEFAULT_TEXT", LABEL_FONT));
    CGuiBlock type = Row("message_entry", 360, 20);
    type.Add(Text("text", 4, 4, 270, 12, "GUI_DEFAULT_TEXT"));
    // The boxes' tooltips say whether the setting is on, which the shell
    // fills in; a tooltip text here would be shown without it.
    int x = 280;
    for (const char* name : {"messageicon_log", "messageicon_dialog", "messageicon_map", "messageicon_pause"})
    {
        type.Add(CheckBox(name, x, 2));
        x += 20;
    }
    return {std::move(log), std::move(game), std::move(type)};
}

// One figure of the top bar: the icon that explains it and its number.
std::vector<CGuiBlock> TopBarFigure(const std::string& icon, const std::string& number, int x, int y,
                                    int numberWidth)
{
    return {Icon(icon, "GFX_topbar_figure_icon", x, y), Text(number, x + 18, y + 2, numberWidth, 12, "GUI_DEFAULT_TEXT")};
}

// Along the top edge: the player's flag and name at the left, the buttons
// of the country screens, the ledger, the strategic-warfare window and the
// outliner below the name; the goods in the upper row and the country's
// figures in the lower row of the middle; the date, the speed with its two
// buttons, the pause and the menu button at the right. The speed indicator,
// the pause background and the outliner button are icons, whose frames the
// bar chooses; the pause background's text is the label over it.
CGuiBlock TopBar()
{
    CGuiBlock bar = Window("topbar", 0, 0, 1024, TOP_BAR_HEIGHT, "UPPER_LEFT");
    // First, so that it lies behind everything else: the player's country
    // skin, which the bar stretches over the screen.
    bar.Add(Icon("topbar_bg", TOPBAR_SPRITE, 0, 0));
    bar.Add(Icon("player_flag", MASKED_SHIELD_SPRITE, 6, 2));
    bar.Add(Text("CountryName", 54, 2, 104, 20, "GUI_DEFAULT_TEXT", LABEL_FONT));
    // The side bars' buttons beside the name, each with its tooltip.
    const std::pair<const char*, const char*> sideBars[] = {
        {"button_viewprovinces", "TOPBAR_VIEW_PROVINCES"}, {"button_viewarmy", "TOPBAR_VIEW_ARMY"},
        {"button_viewnaval", "TOPBAR_VIEW_NAVAL"},         {"button_viewair", "TOPBAR_VIEW_AIR"},
        {"button_viewcombat", "TOPBAR_VIEW_COMBAT"},       {"button_viewdeploy", "TOPBAR_VIEW_DEPLOY"},
    };
    int sideX = 160;
    for (const auto& [name, label] : sideBars)
    {
        std::vector<CGuiBlock> button = LabelledButton(name, "GFX_topbar_sidebar_button", sideX, 3,
                                                       TOP_BAR_SIDE_BAR_BUTTON_SIZE, TOP_BAR_SIDE_BAR_BUTTON_SIZE,
                                                       label);
        button[0].Quoted("tooltipText", std::string(label) + "_TIP");
        bar.Add(std::move(button));
        sideX += TOP_BAR_SIDE_BAR_BUTTON_SIZE + 1;
    }
    const std::pair<const char*, const char*> screens[] = {
        {"topbarbutton_diplo", "TOPBAR_DIPLOMACY"},     {"topbarbutton_prod", "TOPBAR_PRODUCTION"},
        {"topbarbutton_tech", "TOPBAR_TECHNOLOGY"},     {"topbarbutton_politics", "TOPBAR_POLITICS"},
        {"topbarbutton_intelligence", "TOPBAR_INTELLIGENCE"}, {"topbarbutton_theatre", "TOPBAR_THEATRE"},
        {"topbarbutton_statistics", "TOPBAR_STATISTICS"}, {"swm_open", "TOPBAR_STRATEGIC_WARFARE"},
    };
    int x = 54;
    for (const auto& [name, label] : screens)
    {
        bar.Add(LabelledButton(name, "GFX_topbar_screen_button", x, 26, TOP_BAR_SCREEN_BUTTON_SIZE,
                               TOP_BAR_SCREEN_BUTTON_SIZE, label));
        x += TOP_BAR_SCREEN_BUTTON_SIZE + 2;
    }
    bar.Add(Icon("topbar_outlinerbutton", "GFX_topbar_outliner_button", x, 26));

    const std::pair<const char*, const char*> goods[] = {
        {"icon_energy_small", "energy_number"},   {"icon_metal_small", "metal_number"},
        {"icon_raremat_small", "raremat_number"}, {"icon_oil_small", "oil_number"},
        {"icon_fuel_small", "fuel_number"},       {"icon_supplies_small", "supplies_number"},
        {"icon_money_small", "money_number"},
    };
    x = 270;
    for (const auto& [icon, number] : goods)
    {
        bar.Add(TopBarFigure(icon, number, x, 6, 34));
        x += 54;
    }
    bar.Add(TopBarFigure("icon_ic_small", "ic_number", 270, 28, 70));
    const std::pair<const char*, const char*> figures[] = {
        {"icon_dissent", "dissent_number"},   {"icon_national_unity", "national_unity_number"},
        {"icon_diplomacy", "diplomacy_number"}, {"icon_manpower", "manpower_number"},
        {"icon_leadership", "leadership_number"}, {"icon_espionage", "espionage_number"},
    };
    x = 362;
    for (const auto& [icon, number] : figures)
    {
        bar.Add(TopBarFigure(icon, number, x, 28, 28));
        x += 48;
    }

    bar.Add(Text("DateText", 660, 6, 150, 12, "GUI_DEFAULT_TEXT"));
    bar.Add(LabelledButton("button_speeddown", "GFX_speed_button", 660, 24, 20, 20, "TOPBAR_SPEED_DOWN"));
    bar.Add(Icon("speed_indicator", "GFX_speed_indicator", 684, 26));
    bar.Add(LabelledButton("button_speedup", "GFX_speed_button", 752, 24, 20, 20, "TOPBAR_SPEED_UP"));
    bar.Add(Icon("pause_bg", "GFX_pause_bg", 790, 14));
    bar.Add(Label("pause_bg", 790, 19, 120, "FE_PAUSED_TEXT", SMALL_FONT, "centre"));
    bar.Add(LabelledButton("topbar_menubutton", "GFX_menubar_button", 944, 14, 72, 24, "TOPBAR_MENU"));
    return bar;
}

struct SPanelSprite
{
    const char* m_Name;
    int m_Width;
    int m_Height;
};

// Panels cut from the start-up window's picture, drawn at any size.
constexpr SPanelSprite PANEL_SPRITES[] = {
    {"GFX_ingame_panel", 64, 64},
    {"GFX_bg_main_menus", 440, 420},
    {"GFX_minimap_bg", 240, 128},
};

std::vector<SGuiSprite> GetMenuBarSprites()
{
    return {
        {"GFX_mapmode_button", "mapmode_button.tga", 4, 24, 24, 0xFF3A4C60},
        {"GFX_menubar_button", "menubar_button.tga", 4, 72, 24, 0xFF34506E},
        {"GFX_close_button", "close_button.tga", 4, 20, 20, 0xFF703838},
        {"GFX_menu_button", "menu_button.tga", 4, 220, 32, 0xFF34506E},
        {"GFX_menu_small_button", "menu_small_button.tga", 4, 180, 32, 0xFF34506E},
        // The game setup's buttons, wide enough for "Victory conditions".
        {"GFX_menu_wide_button", "menu_wide_button.tga", 4, 260, 32, 0xFF34506E},
        {"GFX_multiunit_button", "multiunit_button.tga", 4, 132, 24, 0xFF34506E},
        // Rows whose text the shell sets: one frame, which their label covers.
        {"GFX_log_row", "log_row.tga", 1, 380, 14, 0x40304050},
        {"GFX_menu_row", "menu_row.tga", 1, 236, 20, 0x60304050},
        {"GFX_save_row", "save_row.tga", 1, SAVE_ROW_WIDTH, 20, 0x60304050},
        {"GFX_menu_icon", "menu_icon.tga", 2, 32, 32, 0xFFB09040},
        {"GFX_info_icon", "info_icon.tga", 1, 16, 16, 0xFF5080C0},
        {"GFX_faction_banner", "faction_banner.tga", 3, 420, 40, 0xC0304868},
        // Frame 1 for an active modifier, 4 for an inactive one.
        {"GFX_modifier_row", "modifier_row.tga", 4, 400, 48, 0x60304050},
        // A triggered modifier's icon by its number; frame 4 is also the
        // inactive state.
        {"GFX_modifier_strip", "modifier_strip.tga", MODIFIER_STRIP_FRAMES, 16, 16, 0xFFB09040},
    };
}

constexpr int SPEED_INDICATOR_WIDTH = 64;
constexpr int SPEED_INDICATOR_HEIGHT = 16;
constexpr int PAUSE_BACKGROUND_WIDTH = 120;
constexpr int PAUSE_BACKGROUND_HEIGHT = 24;

std::vector<SGuiSprite> GetTopBarSprites()
{
    return {
        {"GFX_speed_button", "speed_button.tga", 4, 20, 20, 0xFF34506E},
        {"GFX_topbar_screen_button", "topbar_screen_button.tga", 4, TOP_BAR_SCREEN_BUTTON_SIZE,
         TOP_BAR_SCREEN_BUTTON_SIZE, 0xFF34506E},
        {"GFX_topbar_outliner_button", "topbar_outliner_button.tga", OUTLINER_BUTTON_FRAMES,
         TOP_BAR_SCREEN_BUTTON_SIZE, TOP_BAR_SCREEN_BUTTON_SIZE, 0xFF506E34},
        {"GFX_topbar_figure_icon", "topbar_figure_icon.tga", 1, 16, 16, 0xFFB09040},
        {"GFX_topbar_sidebar_button", "topbar_sidebar_button.tga", 4, TOP_BAR_SIDE_BAR_BUTTON_SIZE,
         TOP_BAR_SIDE_BAR_BUTTON_SIZE, 0xFF3C5C46},
    };
}

constexpr int PROGRESS_FRAMES = 101;
constexpr int PROGRESS_WIDTH = 40;
constexpr int PROGRESS_HEIGHT = 8;
constexpr int OVERLAY_FRAME_WIDTH = 48;
constexpr int OVERLAY_HEIGHT = 16;

// A 32-bit TGA of frames side by side, each texel given by the frame and the
// texel's place in it.
template <typename TTexel>
std::vector<std::uint8_t> BuildFramedPicture(int frames, int frameWidth, int height, TTexel texel)
{
    return BuildTga32(frames * frameWidth, height,
                      [&texel, frameWidth](int x, int y) { return texel(x / frameWidth, x % frameWidth, y); });
}

// Frame n of the bar is filled to n percent.
std::vector<std::uint8_t> BuildProgressPicture()
{
    return BuildFramedPicture(PROGRESS_FRAMES, PROGRESS_WIDTH, PROGRESS_HEIGHT, [](int frame, int x, int y) {
        if (x == 0 || y == 0 || x == PROGRESS_WIDTH - 1 || y == PROGRESS_HEIGHT - 1)
            return std::uint32_t{0xFF202020};
        const int filled = frame * (PROGRESS_WIDTH - 2) / (PROGRESS_FRAMES - 1);
        return x <= filled ? std::uint32_t{0xFF40B050} : std::uint32_t{0xFF303830};
    });
}

// Frame 1 shows the pause, a red bar across; frame s + 2 shows speed s as
// s + 1 lit steps of five.
std::vector<std::uint8_t> BuildSpeedIndicatorPicture()
{
    return BuildFramedPicture(SPEED_INDICATOR_FRAMES, SPEED_INDICATOR_WIDTH, SPEED_INDICATOR_HEIGHT,
                              [](int frame, int x, int y) {
        if (x == 0 || y == 0 || x == SPEED_INDICATOR_WIDTH - 1 || y == SPEED_INDICATOR_HEIGHT - 1)
            return std::uint32_t{0xFF202020};
        if (frame == 0)
            return y > 5 && y < SPEED_INDICATOR_HEIGHT - 6 ? std::uint32_t{0xFFC03030} : std::uint32_t{0xFF303830};
        const int step = (x - 1) * 5 / (SPEED_INDICATOR_WIDTH - 2);
        const bool gap = (x - 1) * 5 % (SPEED_INDICATOR_WIDTH - 2) < 5;
        return step < frame && !gap ? std::uint32_t{0xFF40B050} : std::uint32_t{0xFF303830};
    });
}

// Frame 1, paused, is amber; frame 2, running, a quiet blue.
std::vector<std::uint8_t> BuildPauseBackgroundPicture()
{
    return BuildFramedPicture(PAUSE_BACKGROUND_FRAMES, PAUSE_BACKGROUND_WIDTH, PAUSE_BACKGROUND_HEIGHT,
                              [](int frame, int x, int y) {
        if (x == 0 || y == 0 || x == PAUSE_BACKGROUND_WIDTH - 1 || y == PAUSE_BACKGROUND_HEIGHT - 1)
            return std::uint32_t{0xFF101010};
        return frame == 0 ? std::uint32_t{0xFFA07020} : std::uint32_t{0xFF34506E};
    });
}

// Frame h is the hour h: the strip brightens towards noon and a light mark
// walks from left to right through the day.
std::vector<std::uint8_t> BuildOverlayPicture()
{
    return BuildFramedPicture(MINIMAP_OVERLAY_FRAMES, OVERLAY_FRAME_WIDTH, OVERLAY_HEIGHT, [](int hour, int x, int y) {
        const int mark = 2 + hour * (OVERLAY_FRAME_WIDTH - 5) / (MINIMAP_OVERLAY_FRAMES - 1);
        if (y > 2 && y < OVERLAY_HEIGHT - 3 && (x == mark || x == mark + 1))
            return std::uint32_t{0xFFFFE070};
        const int daylight = 12 - std::abs(hour - 12);
        const auto channel = static_cast<std::uint32_t>(20 + daylight * 12);
        return 0xE0000000u | channel << 16 | channel << 8 | std::min<std::uint32_t>(255, channel + 40);
    });
}

// A square DDS picture that the top bar's icon stretches over the screen: an
// opaque band in the colour and a darker line closing it, together no higher
// than the bar on a 768-line screen, clear below.
std::vector<std::uint8_t> BuildTopBarPicture(std::uint32_t rgb)
{
    constexpr int SIZE = 256;
    constexpr int BAND = SIZE * TOP_BAR_HEIGHT / 768 - 1;
    return BuildDds32(SIZE, SIZE, [rgb](int, int y) {
        return y > BAND ? 0u : y == BAND ? 0xFF101010u : 0xFF000000u | rgb;
    });
}

// Each channel of the RGB colour at 40 %.
std::uint32_t DarkenColour(std::uint32_t rgb)
{
    std::uint32_t dark = 0;
    for (const int shift : {0, 8, 16})
        dark |= (((rgb >> shift) & 0xFFu) * 2 / 5) << shift;
    return dark;
}

void AddBytes(std::vector<SGeneratedFile>& files, const std::string& path, std::vector<std::uint8_t> bytes)
{
    files.push_back({path, std::move(bytes)});
}

void AddText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace menu_bar_gui

std::string GetTopBarSkinPath(const std::string& tag)
{
    return "gfx/interface/skins/topbar_" + tag + ".dds";
}

std::string BuildMenuBarGui()
{
    using namespace menu_bar_gui;
    std::vector<CGuiBlock> types;
    types.push_back(MenuBar());
    types.push_back(List("chat_list", 8, 80, 420, 124, nullptr));
    types.push_back(Menu());
    types.push_back(MultiUnitPanel());
    for (CGuiBlock& sprite : CornerSprites())
        types.push_back(std::move(sprite));
    types.push_back(Window("diplomessageicons_window", -264, 72, 256, 40, "UPPER_RIGHT", false));
    for (CGuiBlock& type : RightClickMenu())
        types.push_back(std::move(type));
    for (CGuiBlock& type : GoalsWindows())
        types.push_back(std::move(type));
    for (CGuiBlock& row : ListRows())
        types.push_back(std::move(row));
    for (CGuiBlock& type : ConsoleWindow())
        types.push_back(std::move(type));
    for (CGuiBlock& type : BuildMultiplayerWindowTypes())
        types.push_back(std::move(type));
    types.push_back(EndGameWindow());
    types.push_back(BuildSettingsScreenType(true));
    // Where the unit list's first row stands and how far apart the rows are.
    types.push_back(CGuiBlock("positionType", "unitlist_start").At(UNIT_LIST_START_X, MULTI_UNIT_PANEL_Y + MULTI_UNIT_PANEL_HEIGHT));
    // The rows stand right of the slider, one unit panel (84 high) and a gap
    // below the other.
    types.push_back(CGuiBlock("positionType", "unitlist_offset").At(20, 86));

    return WriteGuiTypes(types);
}

std::string BuildMenuBarGfx()
{
    using namespace menu_bar_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetMenuBarSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    text += SpriteTypeEntry("GFX_progress", "gfx/interface/progress.tga", PROGRESS_FRAMES);
    text += SpriteTypeEntry("GFX_minimap", MINIMAP_PICTURE_PATH, 1);
    text += SpriteTypeEntry("GFX_minimap_overlay", "gfx/interface/minimap_overlay.tga", MINIMAP_OVERLAY_FRAMES);
    text += SpriteTypeEntry(TOPBAR_SPRITE, TOPBAR_PICTURE_PATH, 1);
    for (const SPanelSprite& panel : PANEL_SPRITES)
        text += "\tcorneredTileSpriteType = {\n\t\tname = \"" + std::string(panel.m_Name) +
                "\"\n\t\ttextureFile = \"gfx/interface/startup_panel.tga\"\n\t\tsize = { x = " +
                std::to_string(panel.m_Width) + " y = " + std::to_string(panel.m_Height) +
                " }\n\t\tborderSize = { x = 16 y = 16 }\n\t\ttilingCenter = yes\n\t}\n";
    return text + "}\n";
}

std::string BuildTopBarGui()
{
    using namespace menu_bar_gui;
    return WriteGuiTypes({TopBar()});
}

std::string BuildTopBarGfx()
{
    using namespace menu_bar_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetTopBarSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    text += SpriteTypeEntry("GFX_speed_indicator", "gfx/interface/speed_indicator.tga", SPEED_INDICATOR_FRAMES);
    text += SpriteTypeEntry("GFX_pause_bg", "gfx/interface/pause_bg.tga", PAUSE_BACKGROUND_FRAMES);
    return text + "}\n";
}

std::vector<std::uint8_t> BuildMinimapPicture(const SWorldMap& map)
{
    const bool drawn = map.m_Width > 0 && map.m_Height > 0 && !map.m_TerrainImage.empty();
    return BuildDds32(MINIMAP_WIDTH, MINIMAP_HEIGHT, [&map, drawn](int x, int y) {
        if (!drawn)
            return 0xFF000000u;
        // The texel's centre, so that every map pixel is drawn from the same share of the map.
        const std::size_t mapX = (static_cast<std::size_t>(x) * 2 + 1) * map.m_Width / (MINIMAP_WIDTH * 2);
        // The game counts the map's rows from the south and shows north up,
        // as the minimap's click and view frame do: the picture's top row
        // is drawn from the map's last rows.
        const std::size_t fromBottom = (static_cast<std::size_t>(y) * 2 + 1) * map.m_Height / (MINIMAP_HEIGHT * 2);
        const std::size_t mapY = static_cast<std::size_t>(map.m_Height) - 1 - fromBottom;
        const std::uint8_t look = map.m_TerrainImage[mapY * static_cast<std::size_t>(map.m_Width) + mapX];
        return 0xFF000000u | GetSampleTerrainColour(look / TERRAIN_IMAGE_VARIANTS);
    });
}

std::vector<SLocalisationRow> GetMenuBarTextRows()
{
    std::vector<SLocalisationRow> rows = {
        {"AUTOSAVING", "Autosaving..."},
        {"SCREENSHOT_TAKEN", "Screenshot taken"},
        {"MAP_SAVED", "Map saved"},
        {"MENUBAR_CLOSE", "X"},
        {"MENUBAR_ZOOM_IN", "+"},
        {"MENUBAR_ZOOM_OUT", "-"},
        {"MENUBAR_CAPITAL", "Capital"},
        {"MENUBAR_GOTO", "Go to"},
        {"MENUBAR_GOALS", "Goals"},
        {"MENUBAR_MODIFIERS", "Modifiers"},
        {"MENUBAR_PLANS", "Plans"},
        {"MENUBAR_PLAN_DISPLAY", "Arrows"},
        {"MENUBAR_MESSAGELOG", "Messages"},
        {"MENUBAR_MESSAGELOG_TITLE", "Messages"},
        {"MENUBAR_CHAT_TITLE", "Chat"},
        {"MENUBAR_CHAT_allies", "Allies"},
        {"MENUBAR_CHAT_enemies", "Enemies"},
        {"MENUBAR_CHAT_all", "All"},
        {"MENUBAR_CHAT_none", "None"},
        {"MENUBAR_CATEGORY_combat", "Combat"},
        {"MENUBAR_CATEGORY_diplomacy", "Diplomacy"},
        {"MENUBAR_CATEGORY_units", "Units"},
        {"MENUBAR_CATEGORY_provinces", "Provinces"},
        {"MENUBAR_CATEGORY_events", "Events"},
        {"MENUBAR_CATEGORY_others", "Others"},
        {"MENUBAR_CATEGORY_all", "All"},
        {"MENU_TITLE", "Game menu"},
        {"MENU_SAVE", "Save game"},
        {"MENU_MESSAGES", "Message settings"},
        {"MENU_OPTIONS", "Options"},
        {"MENU_RESIGN", "Resign"},
        {"QUIT_TITLE", "Quit"},
        {"QUIT_DESC", "Leave the game and return to the desktop?"},
        {"RESIGN_TITLE", "Resign"},
        {"RESIGN_DESC", "Give up the game and see how the world war ended?"},
        {"CORE_MP_PAUSED_NAME", "$PLAYER$ paused the game."},
        {"CORE_MP_PAUSED", "The pause holds for $TIME$ more seconds."},
        {"LAG_PAUSE", "$PLAYER$ is more than ten days behind: the game is paused."},
        {"LAG_DECREASE_SPEED", "$PLAYER$ is more than five days behind: the game slows down."},
        {"OOS_TITLE", "Out of sync"},
        {"OOS_DESC", "The machines of this game no longer agree on the state of the world. The game is paused. Save it and load the save on every machine to go on together."},
        {"MENU_QUIT", "Quit"},
        {"MENU_CLOSE", "Close"},
        {"MENU_SAVE_TITLE", "Save game"},
        {"MENU_SAVE_CONFIRM", "Save"},
        {"CONFIRMSAVETITLE", "Overwrite the saved game?"},
        {"CONFIRMSAVETEXT", "A saved game named $NAME$ exists. Save over it?"},
        {"SAVE_FAILED", "The game could not be saved"},
        {"SAVE_NAME_REFUSED", "A saved game cannot have this name"},
        {"SAVE_NAME_EMPTY", "Type a name to save the game under"},
        {"SAVE_NAME_TOO_LONG", "A saved game's name cannot be any longer"},
        {"SAVE_NAME_CHARACTER", "A saved game's name cannot hold $CHAR$"},
        {"SAVE_NAME_UNKNOWN_CHARACTER", "A saved game's name cannot hold ?, nor letters the game cannot show (typed as ?)"},
        {"DISBAND_ALL_TITLE", "Disband the units?"},
        {"DISBAND_ALL_DESC", "All $NUM$ selected units will be disbanded."},
        {"CONFIRM_VC_VICTORY", "Victory"},
        {"CONFIRM_VC_DEFEAT", "Defeat"},
        {"CONFIRM_VC_TEXT", "The $FACTION$ lead by their victory conditions. End the game?"},
        {"MENU_CANCEL", "Cancel"},
        {"MENU_RESET", "Reset"},
        {"MULTIUNIT_TITLE", "Selected units"},
        {"AIRWINGS", "Air wings"},
        {"MULTIUNIT_MERGE", "Merge"},
        {"MULTIUNIT_REINFORCE", "Reinforce"},
        {"MULTIUNIT_REORGANIZE", "Reorganise"},
        {"MULTIUNIT_DETACH", "Detach"},
        {"MULTIUNIT_LOAD", "Load"},
        {"MULTIUNIT_AIR_LOAD", "Air load"},
        {"MULTIUNIT_UNLOAD", "Unload"},
        {"MULTIUNIT_DISBAND", "Disband"},
        {"MULTIUNIT_COMMAND", "Command"},
        {"MULTIUNIT_UPGRADE_ALL", "Upgrade all"},
        {"MULTIUNIT_PRIORITY", "Priority"},
        {"MULTIUNIT_UPGRADE", "Upgrade"},
        {"MULTIUNIT_UPGRADES", "Upgrades"},
        {"VC_TITLE", "Victory conditions"},
        {"MODIFIER_TITLE", "Modifiers"},
        {"MESSAGE_IS_LOG", "Written to the message log: $TRUTH$"},
        {"MESSAGE_IS_POPUP", "Shown in a dialog: $TRUTH$"},
        {"MESSAGE_IS_ONMAP", "Shown on the map: $TRUTH$"},
        {"MESSAGE_IS_PAUSE", "Pauses the game: $TRUTH$"},
        {"MESSAGE_SETTING_TRUE", "yes"},
        {"MESSAGE_SETTING_FALSE", "no"},
        {"SHORTCUT", "Shortcut: "},
        {"PAUSE_RESUME", "Resume"},
        {"FE_PAUSED_TEXT", "Pause"},
        {"TOPBAR_SPEED_UP", "+"},
        {"TOPBAR_SPEED_DOWN", "-"},
        {"TOPBAR_MENU", "Menu"},
        {"TOPBAR_DIPLOMACY", "D"},
        {"TOPBAR_PRODUCTION", "P"},
        {"TOPBAR_TECHNOLOGY", "T"},
        {"TOPBAR_POLITICS", "Po"},
        {"TOPBAR_INTELLIGENCE", "I"},
        {"TOPBAR_THEATRE", "Th"},
        {"TOPBAR_STATISTICS", "St"},
        {"TOPBAR_STRATEGIC_WARFARE", "SW"},
        {"TOPBAR_VIEW_PROVINCES", "Pv"},
        {"TOPBAR_VIEW_ARMY", "A"},
        {"TOPBAR_VIEW_NAVAL", "N"},
        {"TOPBAR_VIEW_AIR", "Ai"},
        {"TOPBAR_VIEW_COMBAT", "C"},
        {"TOPBAR_VIEW_DEPLOY", "Dp"},
        {"TOPBAR_VIEW_PROVINCES_TIP", "The player's provinces"},
        {"TOPBAR_VIEW_ARMY_TIP", "The armies"},
        {"TOPBAR_VIEW_NAVAL_TIP", "The navies"},
        {"TOPBAR_VIEW_AIR_TIP", "The air forces"},
        {"TOPBAR_VIEW_COMBAT_TIP", "The battles"},
        {"TOPBAR_VIEW_DEPLOY_TIP", "The units waiting to be deployed"},
    };
    for (const SLocalisationRow& row : GetTopBarTooltipRows())
        rows.push_back(row);
    for (int number = 1; number <= MAP_MODE_BUTTON_COUNT; ++number)
        rows.push_back({"MENUBAR_MODE_" + std::to_string(number), std::to_string(number)});
    return rows;
}

std::vector<SLocalisationRow> GetTopBarTooltipRows()
{
    return {
        {"IC_DRO", "The factories' output: what the production sliders share out each day."},
        {"ENERGY_DRO", "Coal and power: industry burns it, and a surplus is turned into crude oil."},
        {"METAL_DRO", "Steel and ore that industry needs."},
        {"RAREMAT_DRO", "Rubber, tungsten and the rest that industry needs."},
        {"CRUDE_OIL_DRO", "Refined into fuel."},
        {"FUEL_DRO", "What motorised units, ships and planes move on."},
        {"SUPPLIES_DRO", "What the units eat and shoot."},
        {"MONEY_DRO", "Earned from consumer goods and spent on trade and espionage."},
        {"DISSENT_IRO", "Dissent"},
        {"DISSENT_DRO", "Unrest that grows while consumer goods fall short."},
        {"DIPLOINF_IRO", "Diplomatic influence"},
        {"DIPLOINF_DRO", "Spent on diplomatic actions. Influencing countries costs some every day."},
        {"NATIONAL_UNITY_IRO", "National unity"},
        {"NATIONAL_UNITY_DRO", "How long the nation holds out before it surrenders."},
        {"ESPIONAGE_IRO", "Spies"},
        {"ESPIONAGE_DRO", "Spies trained and not yet sent abroad."},
        {"OFFICERS_IRO", "Officers"},
        {"OFFICERS_DRO", "Officers against what the army needs."},
        {"MANPOWER_IRO", "Manpower"},
        {"MANPOWER_DRO", "Men ready to fill new and weakened units."},
        {"IC_NUMBER_IRO", "Idle IC: $WASTED$\nIC: $AVAILABLE$ of base $BASE$\n"},
        {"LEND_LEASE_RECEIVED_VALUE", "Lend-lease received: $VAL$ IC"},
        {"LEND_LEASE_MAX_VALUE", "(at most $MAX$)"},
        {"DIPDETAILS_IRO", "Influence per day: $PRODUCED$ produced, $UPKEEP$ upkeep, $DAILY$ in all"},
        {"OFFICER_NUMBER2_IRO", "Officers: $OFFICERS$ for $DIVISIONS$ brigades needing $NEED$\nNew officers per day: $DAILY$"},
        {"MANPOWER_DETAILS_IRO", "Manpower used by reinforcements: $USED$ of $NEED$ needed"},
        {"MANPOWER_DETAILS_DRO", "Manpower per month: $MONTHLY$ (base $BASE$)\n"},
        {"FREE_SPIES", "Free spies"},
        {"DISABLED_IN_SCENARIO", "Not available in this scenario"},
    };
}

std::vector<SGeneratedFile> BuildMenuBarFiles(const SWorldMap& map, const std::string& skinTag,
                                             std::uint32_t skinColour)
{
    using namespace menu_bar_gui;
    std::vector<SGeneratedFile> files;
    AddText(files, MENU_BAR_GUI_PATH, BuildMenuBarGui());
    AddText(files, MENU_BAR_GFX_PATH, BuildMenuBarGfx());
    AddText(files, TOP_BAR_GUI_PATH, BuildTopBarGui());
    AddText(files, TOP_BAR_GFX_PATH, BuildTopBarGfx());
    for (const SGuiSprite& sprite : GetMenuBarSprites())
        AddBytes(files, "gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite));
    for (const SGuiSprite& sprite : GetTopBarSprites())
        AddBytes(files, "gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite));
    AddBytes(files, "gfx/interface/speed_indicator.tga", BuildSpeedIndicatorPicture());
    AddBytes(files, "gfx/interface/pause_bg.tga", BuildPauseBackgroundPicture());
    AddBytes(files, "gfx/interface/progress.tga", BuildProgressPicture());
    AddBytes(files, "gfx/interface/minimap_overlay.tga", BuildOverlayPicture());
    AddBytes(files, MINIMAP_PICTURE_PATH, BuildMinimapPicture(map));
    AddBytes(files, TOPBAR_PICTURE_PATH, BuildTopBarPicture(0x404850));
    // The country's colour darkened, so that its flag, drawn in the same
    // colour, stands out on the bar.
    if (!skinTag.empty())
        AddBytes(files, GetTopBarSkinPath(skinTag), BuildTopBarPicture(DarkenColour(skinColour)));
    return files;
}
