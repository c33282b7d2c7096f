// The front end's windows, laid out for a 1024 x 768 screen: the country
// selection window covers the screen and draws nothing of its own; its main
// and quick-start menus are panels of one place and size in the middle of
// the screen, of which the front end shows one at a time, and the version
// text keeps to the lower left corner through its orientation. The game
// setup screen's types come from the lobby's writer and the victory
// conditions' window writer; its option window has a file of its own.

#include "worldgen/front_end_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/lobby_writer.h"
#include "worldgen/multiplayer_menu_writer.h"
#include "worldgen/option_writer.h"
#include "worldgen/settings_screen_writer.h"
#include "worldgen/victory_window_writer.h"

#include <string>
#include <utility>

namespace front_end_gui
{
using namespace gui_block;

// The menus' panel, centred on the reference screen.
constexpr int PANEL_WIDTH = 400;
constexpr int PANEL_HEIGHT = 420;
constexpr int PANEL_X = (FRONT_END_WIDTH - PANEL_WIDTH) / 2;
constexpr int PANEL_Y = (FRONT_END_HEIGHT - PANEL_HEIGHT) / 2;
// The stacked menu buttons (the in-game menu's sprite) and their step.
constexpr const char* MENU_BUTTON_SPRITE = "GFX_menu_button";
constexpr int MENU_BUTTON_WIDTH = 220;
constexpr int MENU_BUTTON_HEIGHT = 32;
constexpr int MENU_BUTTON_X = (PANEL_WIDTH - MENU_BUTTON_WIDTH) / 2;
constexpr int MENU_STEP = 40;
constexpr int MENU_TOP = 24;
// The quick starts name a country and a date: "United States, 1 January
// 1936" is 29 letters of 12 pixels in the label font.
constexpr const char* QUICK_START_SPRITE = "GFX_fe_quickstart_button";
constexpr int QUICK_START_WIDTH = 360;
constexpr int QUICK_START_X = (PANEL_WIDTH - QUICK_START_WIDTH) / 2;
// The web buttons in a row along the main menu's bottom edge.
constexpr const char* WEB_BUTTON_SPRITE = "GFX_fe_web_button";
constexpr int WEB_BUTTON_WIDTH = 64;
constexpr int WEB_BUTTON_HEIGHT = 24;
constexpr int WEB_BUTTON_STEP = 72;
constexpr int WEB_BUTTON_COUNT = 4;
constexpr int WEB_ROW_X = (PANEL_WIDTH - (WEB_BUTTON_COUNT - 1) * WEB_BUTTON_STEP - WEB_BUTTON_WIDTH) / 2;
constexpr int WEB_ROW_Y = PANEL_HEIGHT - WEB_BUTTON_HEIGHT - 24;

std::vector<SGuiSprite> FrontEndSprites()
{
    return {
        {QUICK_START_SPRITE, "fe_quickstart_button.tga", 4, QUICK_START_WIDTH, MENU_BUTTON_HEIGHT, 0xFF34506E},
        {WEB_BUTTON_SPRITE, "fe_web_button.tga", 4, WEB_BUTTON_WIDTH, WEB_BUTTON_HEIGHT, 0xFF3A4C60},
        {MULTIPLAYER_BUTTON_SPRITE, "fe_multiplayer_button.tga", 4, MULTIPLAYER_BUTTON_WIDTH,
         MULTIPLAYER_BUTTON_HEIGHT, 0xFF34506E},
    };
}

std::vector<CGuiBlock> MenuButton(const std::string& name, int y, const std::string& label)
{
    return LabelledButton(name, MENU_BUTTON_SPRITE, MENU_BUTTON_X, y, MENU_BUTTON_WIDTH, MENU_BUTTON_HEIGHT, label,
                          LABEL_FONT);
}

// A panel of the menus' place and size; the still empty windows share the
// place without a panel.
CGuiBlock MenuWindow(const std::string& name, bool panel = true)
{
    return Window(name, PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT, nullptr, panel);
}

CGuiBlock MainMenu()
{
    CGuiBlock menu = MenuWindow("mainmenu_panel");
    const std::pair<const char*, const char*> buttons[] = {
        {"single_player_button", "FE_SINGLE_PLAYER"}, {"multi_player_button", "FE_MULTIPLAYER"},
        {"toggle_quick_normal", "FE_QUICK_START"},    {"tutorial_button", "FE_TUTORIAL"},
        {"settings_button", "FE_SETTINGS"},           {"credits_button", "FE_CREDITS"},
        {"exit_button", "FE_EXIT"},
    };
    int y = MENU_TOP;
    for (const auto& [name, label] : buttons)
    {
        menu.Add(MenuButton(name, y, label));
        y += MENU_STEP;
    }
    // The program never shows the nudge button: it stands under the stack
    // without a label of its own that would stay behind.
    menu.Add(Button("nudge_button", MENU_BUTTON_SPRITE, MENU_BUTTON_X, y, ""));
    const std::pair<const char*, const char*> web[WEB_BUTTON_COUNT] = {
        {"homepage_button", "FE_HOMEPAGE"},
        {"forum_button", "FE_FORUM"},
        {"facebook_button", "FE_FACEBOOK"},
        {"twitter_button", "FE_TWITTER"},
    };
    int x = WEB_ROW_X;
    for (const auto& [name, label] : web)
    {
        menu.Add(LabelledButton(name, WEB_BUTTON_SPRITE, x, WEB_ROW_Y, WEB_BUTTON_WIDTH, WEB_BUTTON_HEIGHT, label));
        x += WEB_BUTTON_STEP;
    }
    return menu;
}

// The quick starts in the order of their dates, then the way back to the
// full menu, the tutorial and the exit a little apart.
CGuiBlock QuickStartMenu()
{
    CGuiBlock menu = MenuWindow("easymode_panel");
    const std::pair<const char*, const char*> starts[] = {
        {"quickstart_usa", "FE_QUICK_USA"},
        {"quickstart_ger", "FE_QUICK_GER"},
        {"quickstart_sov", "FE_QUICK_SOV"},
        {"quickstart_jap", "FE_QUICK_JAP"},
    };
    int y = MENU_TOP;
    for (const auto& [name, label] : starts)
    {
        menu.Add(LabelledButton(name, QUICK_START_SPRITE, QUICK_START_X, y, QUICK_START_WIDTH, MENU_BUTTON_HEIGHT,
                                label, LABEL_FONT));
        y += MENU_STEP;
    }
    y += MENU_STEP / 2;
    const std::pair<const char*, const char*> buttons[] = {
        {"toggle_quick_normal", "FE_FULL_MENU"},
        {"tutorial_button", "FE_TUTORIAL"},
        {"exit_button", "FE_EXIT"},
    };
    for (const auto& [name, label] : buttons)
    {
        menu.Add(MenuButton(name, y, label));
        y += MENU_STEP;
    }
    return menu;
}

// The tutorial's six chapters by their names, and the way back.
CGuiBlock TutorialMenu()
{
    CGuiBlock menu = MenuWindow("tutorial_panel");
    int y = MENU_TOP;
    for (int chapter = 1; chapter <= 6; ++chapter)
    {
        menu.Add(MenuButton("tutorial_button_" + std::to_string(chapter), y,
                            "TUTORIAL_" + std::to_string(chapter) + "_NAME"));
        y += MENU_STEP;
    }
    menu.Add(MenuButton("back_button", y + MENU_STEP / 2, "FE_BACK"));
    return menu;
}

// The whole screen without a panel: the world map turns behind it. The
// program writes its version into the text at the lower left.
CGuiBlock CountrySelection()
{
    CGuiBlock window = Window("country_selection_panel", 0, 0, FRONT_END_WIDTH, FRONT_END_HEIGHT, "UPPER_LEFT", false);
    window.Plain("fullScreen", "yes");
    window.Add(Text("version_label", 8, -24, 400, 12, "GUI_DEFAULT_TEXT").Quoted("orientation", "LOWER_LEFT"));
    window.Add(MainMenu());
    window.Add(QuickStartMenu());
    window.Add(BuildMultiplayerPanels(PANEL_X, PANEL_Y, PANEL_WIDTH, PANEL_HEIGHT));
    window.Add(TutorialMenu());
    return window;
}

// The credits: the back button at the screen's foot; the rolling lines are
// text boxes of the two styles, as wide as the screen and centred.
std::vector<CGuiBlock> CreditsTypes()
{
    constexpr int WIDTH = MENU_BUTTON_WIDTH + 20;
    CGuiBlock window = Window("CreditsWindow", (FRONT_END_WIDTH - WIDTH) / 2, FRONT_END_HEIGHT - 60, WIDTH, 48,
                              nullptr, false);
    window.Add(
        LabelledButton("back_button", MENU_BUTTON_SPRITE, 10, 8, MENU_BUTTON_WIDTH, MENU_BUTTON_HEIGHT, "FE_BACK", LABEL_FONT));
    return {std::move(window), TextBox("CreditsText", 0, 0, 1024, 18, "GUI_DEFAULT_TEXT", SMALL_FONT, "centre"),
            TextBox("CreditsTextBold", 0, 0, 1024, 20, "GUI_DEFAULT_TEXT", LABEL_FONT, "centre")};
}

} // namespace front_end_gui

std::string BuildFrontEndGui()
{
    using namespace front_end_gui;
    std::vector<CGuiBlock> types = {CountrySelection()};
    for (CGuiBlock& type : BuildLobbyTypes())
        types.push_back(std::move(type));
    for (CGuiBlock& type : BuildVictoryWindowTypes())
        types.push_back(std::move(type));
    for (CGuiBlock& type : BuildMultiplayerTypes())
        types.push_back(std::move(type));
    types.push_back(BuildSettingsScreenType(false));
    for (CGuiBlock& type : CreditsTypes())
        types.push_back(std::move(type));
    return WriteGuiTypes(types);
}

std::string BuildFrontEndGfx()
{
    using namespace front_end_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : FrontEndSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + BuildLobbySpriteTypes() + BuildVictoryWindowSpriteTypes() + BuildOptionSpriteTypes() + "}\n";
}

std::vector<SLocalisationRow> GetFrontEndTextRows()
{
    std::vector<SLocalisationRow> rows = {
        {"FE_SINGLE_PLAYER", "Single player"},
        {"FE_MULTIPLAYER", "Multiplayer"},
        {"FE_QUICK_START", "Quick start"},
        {"FE_TUTORIAL", "Tutorial"},
        {"FE_SETTINGS", "Settings"},
        {"FE_CREDITS", "Credits"},
        {"FE_EXIT", "Exit"},
        {"FE_HOMEPAGE", "Home"},
        {"FE_FORUM", "Forum"},
        {"FE_FACEBOOK", "Community"},
        {"FE_TWITTER", "News"},
        {"FE_QUICK_USA", "United States, 1 January 1936"},
        {"FE_QUICK_GER", "Germany, 1 September 1939"},
        {"FE_QUICK_SOV", "Soviet Union, 22 June 1941"},
        {"FE_QUICK_JAP", "Japan, 7 December 1941"},
        {"FE_FULL_MENU", "Full menu"},
        {"FE_PLAYER", "Player"},
        {"CLOSE", "Close"},
    };
    for (auto* table : {GetLobbyTextRows, GetVictoryWindowTextRows, GetOptionTextRows, GetSettingsScreenTextRows,
                        GetMultiplayerMenuTextRows})
        for (SLocalisationRow& row : table())
            rows.push_back(std::move(row));
    return rows;
}

std::vector<SGeneratedFile> BuildFrontEndFiles()
{
    using namespace front_end_gui;
    const std::string gui = BuildFrontEndGui();
    const std::string gfx = BuildFrontEndGfx();
    std::vector<SGeneratedFile> files = {
        {FRONT_END_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {FRONT_END_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    for (const SGuiSprite& sprite : FrontEndSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    for (auto* build : {BuildLobbyPictures, BuildVictoryWindowPictures, BuildOptionFiles})
        for (SGeneratedFile& file : build())
            files.push_back(std::move(file));
    return files;
}
