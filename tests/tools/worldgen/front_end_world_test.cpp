// The generated worlds' front end: every .gui file of the world reads into
// one GUI manager, as the program reads them, without an error line; the
// country selection window and the lobby build with every window and button
// the front end creates by name; the menus lie on a 1024 x 768 screen with
// their buttons inside them; every sprite, font and text they name is there;
// and the quick starts' dates and countries are in the game. The game setup
// screen's lobby, option window, victory conditions' panel and rows hold
// every element it finds by name and kind, the lobby's panels and the option
// window keep to the screen's edges at every screen size, the victory
// conditions' panel stands over the middle, and the starts' pictures, the
// ministers' portraits, the faction icons and its texts exist.

#include "interface_world_fixture.h"

#include "graphics/device/texture_codecs.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "gui/button_type.h"
#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "gui/sprite_button.h"
#include "gui/icon_type.h"
#include "gui/list_box_type.h"
#include "gui/orientation.h"
#include "gui/scrollbar_type.h"
#include "gui/text_box_type.h"
#include "gui/window.h"
#include "gui/window_type.h"
#include "rules/date.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "worldgen/flag_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/option_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
// Reads the generated interface files into a GUI manager and checks them in two ways: windows are
// built and asked for their elements by name and kind, and declared types are turned into
// rectangles that must hold or avoid one another. SpriteSizes gives buttons and icons their size,
// OrientedArea places an element on a screen or in its window, and Holds and Overlap judge the
// result. Most tests start with ReadEveryGuiFile, since windows and types can be looked up only
// afterwards. The remaining checks search the world's plain files for texts, pictures, dates and
// owners.
struct SFrontEndArea
{
    // Right and bottom are left plus width and top plus height, so they lie one past the last
    // pixel.
    int m_Left, m_Top, m_Right, m_Bottom;

    // Shared edges count as inside, so an area holds itself and a full-screen window fits the
    // screen.
    bool Holds(const SFrontEndArea& other) const
    {
        return other.m_Left >= m_Left && other.m_Top >= m_Top && other.m_Right <= m_Right && other.m_Bottom <= m_Bottom;
    }
};

// Lets a failed expectation print the rectangle's corners.
std::ostream& operator<<(std::ostream& out, const SFrontEndArea& area)
{
    return out << "(" << area.m_Left << ", " << area.m_Top << ") - (" << area.m_Right << ", " << area.m_Bottom << ")";
}

// For elements whose top left corner is already worked out, such as those of a built window;
// OrientedArea serves the declared ones.
SFrontEndArea FrontEndArea(SGuiPoint at, int width, int height)
{
    return {at.m_X, at.m_Y, at.m_X + width, at.m_Y + height};
}

class FrontEndWorldTest : public InterfaceWorldTest
{
protected:
    // Every .gui file of the interface folder, in the program's order.
    void ReadEveryGuiFile()
    {
        const std::vector<std::string> files = CDirectorySettings::Get().ListFiles(
            DIRECTORY_INTERFACE, "", ".gui", CDirectorySettings::LIST_BASE_FIRST);
        // Checked before reading: without the front end's own file in the list, the later lookups
        // would fail one by one with no hint of the cause.
        ASSERT_NE(std::find(files.begin(), files.end(), FRONT_END_GUI_PATH), files.end());
        ReadGuiFiles(files);
    }

    // The frame size of every sprite the front end's files name, from its picture.
    std::map<std::string, std::pair<int, int>> SpriteSizes() const
    {
        // Joins three sprite files into one text and reads each picture they name. A picture that
        // cannot be read gets no entry, so the tests report its sprite as missing when they look
        // it up.
        std::map<std::string, std::pair<int, int>> sizes;
        const std::string gfx =
            ReadWorldFile(m_DataFolder / FRONT_END_GFX_PATH) + ReadWorldFile(m_DataFolder / MENU_BAR_GFX_PATH) +
            ReadWorldFile(m_DataFolder / CORE_GFX_PATH);
        // Matches a sprite only when name, textureFile and noOfFrames follow each other in this
        // order; a sprite written in another order would be absent from the map.
        const std::regex sprite(
            R"(spriteType = \{\s*name = \"(\w+)\"\s*textureFile = \"([^\"]+)\"\s*noOfFrames = (\d+))");
        for (auto it = std::sregex_iterator(gfx.begin(), gfx.end(), sprite); it != std::sregex_iterator(); ++it)
        {
            const std::string bytes = ReadWorldFile(m_DataFolder / (*it)[2].str());
            SImage image;
            std::string error;
            // Frames stand side by side, so a picture 200 wide and 30 high with two frames gives a
            // size of 100 by 30.
            if (CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image,
                                          error))
                sizes[(*it)[1].str()] = {image.m_Width / std::stoi((*it)[3].str()), image.m_Height};
        }
        return sizes;
    }
};

// The buttons that must be found in one sub-window; an empty list asks for the window alone.
struct SFrontEndElements
{
    const char* m_SubWindow;  // in country_selection_panel
    std::vector<std::string> m_Buttons;
};

// The switch between the menus, the tutorial and the exit button stand in this list and in the
// quick starts' list, so each panel must have its own.
const std::vector<std::string> FRONT_END_MAIN_MENU_BUTTONS = {
    "settings_button", "single_player_button", "multi_player_button", "nudge_button",
    "credits_button",  "tutorial_button",      "toggle_quick_normal", "exit_button"};
const std::vector<std::string> FRONT_END_WEB_BUTTONS = {"homepage_button", "forum_button", "facebook_button",
                                                        "twitter_button"};
const std::vector<std::string> FRONT_END_QUICK_START_BUTTONS = {"quickstart_ger", "quickstart_usa", "quickstart_jap",
                                                      "quickstart_sov", "toggle_quick_normal", "tutorial_button",
                                                      "exit_button"};
} // namespace

// Every .gui file of the world together, as the program reads them: no
// error line (a type defined twice among them would log one), and the front
// end's windows build with what it looks up.
TEST_P(FrontEndWorldTest, EveryGuiFileReadsAndTheFrontEndWindowsBuild)
{
    ReadEveryGuiFile();
    CWindow* selection = m_Gui->CreateWindow("country_selection_panel");
    ASSERT_NE(selection, nullptr);
    EXPECT_NE(selection->FindInstantTextBox("version_label"), nullptr);
    // The web buttons belong to the main menu's panel and are looked up there together with the
    // menu's own.
    std::vector<std::string> mainMenu = FRONT_END_MAIN_MENU_BUTTONS;
    mainMenu.insert(mainMenu.end(), FRONT_END_WEB_BUTTONS.begin(), FRONT_END_WEB_BUTTONS.end());
    const SFrontEndElements tables[] = {
        {"mainmenu_panel", mainMenu},
        {"easymode_panel", FRONT_END_QUICK_START_BUTTONS},
        {"multiplayer_menu", {}},
        {"multiplayer_connect_menu", {}},
        {"tutorial_panel", {}},
    };
    for (const SFrontEndElements& table : tables)
    {
        const CWindow* window = selection->FindWindow(table.m_SubWindow);
        // Fatal, because the loop below calls the window; the table's name tells which one is
        // missing.
        ASSERT_NE(window, nullptr) << table.m_SubWindow;
        for (const std::string& name : table.m_Buttons)
            EXPECT_NE(window->FindButton(name), nullptr) << table.m_SubWindow << " " << name;
    }
    EXPECT_NE(m_Gui->CreateWindow("lobby"), nullptr);
    // The right-click menu stays menubar.gui's.
    EXPECT_EQ(ReadWorldFile(m_DataFolder / FRONT_END_GUI_PATH).find("rightClickMenu"), std::string::npos);
    // Created after the check that the front end's file does not name it, so it has to come from
    // another of the files read.
    EXPECT_NE(m_Gui->CreateWindow("rightClickMenu"), nullptr);
    // Asked last, so that errors logged while windows were created count too. Comparing with an
    // empty list makes a failure print the lines themselves.
    EXPECT_EQ(WorldErrors(), std::vector<std::string>());
}

// The selection window covers the screen without a panel of its own; the two
// menus share one panelled place in the middle, their buttons inside it, the
// web buttons in a row below the menu's; the version stays at the lower left.
TEST_P(FrontEndWorldTest, TheMenusLieOnTheScreenWithTheirButtonsInside)
{
    ReadEveryGuiFile();
    // The type holds what the file declares, the window created from it below holds the position
    // after layout; the test needs both.
    const auto* type = dynamic_cast<const CWindowType*>(m_Gui->FindType("country_selection_panel"));
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->m_Background.empty());
    EXPECT_EQ(type->m_Size, CPoint<int>(SCREEN_WIDTH, SCREEN_HEIGHT));
    CWindow* selection = m_Gui->CreateWindow("country_selection_panel");
    ASSERT_NE(selection, nullptr);
    // The extra brackets keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(selection->GetLayoutPosition(), (SGuiPoint{0, 0}));

    const auto* version = dynamic_cast<const CInstantTextBoxType*>(type->FindChildType("version_label"));
    ASSERT_NE(version, nullptr);
    // Turns the declared offset and orientation into a place on the screen. On 1024 x 768 the
    // label has to start left of 128 and below 672, and its full height must end by 768.
    const CPoint<int> versionAt = GetOrientedPosition(version->m_Position.m_X, version->m_Position.m_Y,
                                                      version->m_OrientationCode, false, SCREEN_WIDTH, SCREEN_HEIGHT,
                                                      0);
    EXPECT_LT(versionAt.m_X, SCREEN_WIDTH / 8);
    EXPECT_GT(versionAt.m_Y, SCREEN_HEIGHT * 7 / 8);
    EXPECT_LE(versionAt.m_Y + version->m_MaxHeight, SCREEN_HEIGHT);

    const std::map<std::string, std::pair<int, int>> sprites = SpriteSizes();
    const SFrontEndArea screen{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    std::vector<SFrontEndArea> panels;
    std::vector<std::string> mainButtons = FRONT_END_MAIN_MENU_BUTTONS;
    mainButtons.insert(mainButtons.end(), FRONT_END_WEB_BUTTONS.begin(), FRONT_END_WEB_BUTTONS.end());
    // The order matters: the main menu's area becomes panels[0] and the quick starts' panels[1],
    // which are compared after the loop.
    for (const auto& [name, buttons] :
         {std::pair{"mainmenu_panel", mainButtons}, std::pair{"easymode_panel", FRONT_END_QUICK_START_BUTTONS}})
    {
        const CWindow* panel = selection->FindWindow(name);
        ASSERT_NE(panel, nullptr) << name;
        const auto* panelType = dynamic_cast<const CWindowType*>(type->FindChildType(name));
        ASSERT_NE(panelType, nullptr) << name;
        EXPECT_FALSE(panelType->m_Background.empty()) << name;
        const SGuiPoint size = panel->GetSize();
        const SFrontEndArea area = FrontEndArea(panel->GetLayoutPosition(), size.m_X, size.m_Y);
        EXPECT_TRUE(screen.Holds(area)) << name << " " << area;
        // Left plus right is twice the panel's middle, so this keeps the middle from lying right
        // of the screen's: 362 and 662 add up to 1024 and just pass.
        EXPECT_LE(area.m_Left + area.m_Right, SCREEN_WIDTH) << name << " " << area;
        panels.push_back(area);
        for (const std::string& button : buttons)
        {
            const auto* buttonType = dynamic_cast<const CButtonType*>(panelType->FindChildType(button));
            ASSERT_NE(buttonType, nullptr) << name << " " << button;
            const auto sprite = sprites.find(buttonType->m_SpriteType);
            // A button whose sprite has no readable picture has no size to check, so the test
            // stops here with the sprite's name.
            ASSERT_NE(sprite, sprites.end()) << buttonType->m_SpriteType;
            const SFrontEndArea at = FrontEndArea(panel->FindButton(button)->GetLayoutPosition(), sprite->second.first,
                                    sprite->second.second);
            // A button's position counts from its panel's corner, so it is held against an area of
            // the panel's size at 0, 0 and not against the panel's place on the screen.
            EXPECT_TRUE(FrontEndArea({0, 0}, size.m_X, size.m_Y).Holds(at)) << name << " " << button << " " << at;
        }
    }
    // All four edges must agree, so that switching between the two menus leaves the panel where it
    // was.
    EXPECT_EQ(panels[0].m_Left, panels[1].m_Left);
    EXPECT_EQ(panels[0].m_Top, panels[1].m_Top);
    EXPECT_EQ(panels[0].m_Right, panels[1].m_Right);
    EXPECT_EQ(panels[0].m_Bottom, panels[1].m_Bottom);

    const CWindow* mainMenu = selection->FindWindow("mainmenu_panel");
    // The largest top edge among the menu's own buttons; the web row has to begin more than 32
    // below it.
    int lowest = 0;
    for (const std::string& button : FRONT_END_MAIN_MENU_BUTTONS)
        lowest = std::max<int>(lowest, mainMenu->FindButton(button)->GetLayoutPosition().m_Y);
    const SGuiPoint first = mainMenu->FindButton(FRONT_END_WEB_BUTTONS.front())->GetLayoutPosition();
    // One less than the first button's place, so that the first button passes the strict
    // comparison too. With the first at 40, left starts at 39, and each later button must stand
    // further right than the one before.
    int left = first.m_X - 1;
    for (const std::string& button : FRONT_END_WEB_BUTTONS)
    {
        const SGuiPoint at = mainMenu->FindButton(button)->GetLayoutPosition();
        EXPECT_EQ(at.m_Y, first.m_Y) << button;
        EXPECT_GT(at.m_Y, lowest + 32) << button;
        EXPECT_GT(at.m_X, left) << button;
        left = at.m_X;
    }
    EXPECT_EQ(WorldErrors(), std::vector<std::string>());
}

// Works on the files' text without building a window: names are gathered from the front end's and
// the option window's .gui files and looked up in the sprite, font and text files of the whole
// world.
TEST_P(FrontEndWorldTest, EverySpriteFontAndTextTheFrontEndNamesIsThere)
{
    const std::string gui =
        ReadWorldFile(m_DataFolder / FRONT_END_GUI_PATH) + ReadWorldFile(m_DataFolder / OPTIONS_GUI_PATH);
    std::string gfx;
    // Sprites may be defined in any .gfx file of the interface folder, so all of them are joined;
    // subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "interface"))
        if (entry.path().extension() == ".gfx")
            gfx += ReadWorldFile(entry.path());
    const std::string fonts = ReadWorldFile(m_DataFolder / FONTS_GFX_PATH);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    EXPECT_EQ(UndefinedGuiNames(gui, "spriteType", gfx), std::vector<std::string>());
    // Two keys can name a font, so both are asked for in one pass.
    EXPECT_EQ(UndefinedGuiNames(gui, "font|buttonFont", fonts), std::vector<std::string>());
    // Starts with keys that are wanted whether or not a .gui file names them; those found in the
    // files are added behind.
    std::vector<std::string> keys = {"LOAD_GFX", "SCREENSHOT_TAKEN", "FE_PLAYER", "CLOSE"};
    // The name is group 2, as the brackets around the three keys take group 1. A text with a space
    // or other sign in it does not match and is not treated as a key.
    const std::regex key(R"((buttonText|text|tooltipText) = \"(\w+)\")");
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), key); it != std::sregex_iterator(); ++it)
        keys.push_back((*it)[2].str());
    // Each once over all the tables.
    for (const std::string& name : keys)
    {
        // The line break and the semicolon make the whole first column match, so CLOSE is not
        // found in a row that begins with ENCLOSE. A row counts only with a line break before it.
        const std::size_t row = texts.find("\n" + name + ";");
        EXPECT_NE(row, std::string::npos) << name;
        // The second search starts one past the first match. If the key was missing, row + 1 wraps
        // to 0, the search finds nothing again, and only the expectation above fails.
        EXPECT_EQ(texts.find("\n" + name + ";", row + 1), std::string::npos) << name;
    }
    // Every picture named in the front end's own sprite file must decode, whether or not a window
    // uses its sprite.
    const std::string frontEndGfx = ReadWorldFile(m_DataFolder / FRONT_END_GFX_PATH);
    const std::regex picture(R"(textureFile = \"([^\"]+)\")");
    int pictures = 0;
    for (auto it = std::sregex_iterator(frontEndGfx.begin(), frontEndGfx.end(), picture); it != std::sregex_iterator();
         ++it, ++pictures)
    {
        const std::string bytes = ReadWorldFile(m_DataFolder / (*it)[1].str());
        SImage image;
        std::string error;
        EXPECT_TRUE(CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              image, error))
            << (*it)[1] << ": " << error;
    }
    // Without a match the loop would pass having read nothing.
    EXPECT_GT(pictures, 0);
    // The buttons' click sound, with its sound file.
    const std::string sounds = ReadWorldFile(m_DataFolder / "interface/sound.sfx");
    // The match holds iterators into sounds, so that string must outlive it and stay unchanged
    // until the last use of click. Group 1 is the line's start, group 2 the file's name.
    const std::smatch click = [&sounds] {
        std::smatch match;
        std::regex_search(sounds, match, std::regex(R"((^|\n)click = \{\s*file = \"([^\"]+)\")"));
        return match;
    }();
    // Must come before click[2] is used, which has no text when nothing matched.
    ASSERT_FALSE(click.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(m_DataFolder / "sound" / click[2].str())) << click[2];
}

// The quick starts' dates lie within the game's start and end dates, and
// their four countries own land in the history. The small worlds share
// their land among three countries, none of them the United States or
// Japan, so the tiny world has no quick start of theirs yet.
TEST_P(FrontEndWorldTest, TheQuickStartsDatesAreInTheGameAndTheirCountriesOwnLand)
{
    // The game's dates are taken from the defines and not repeated here, so a changed start or end
    // date is checked against the quick starts.
    CDefines defines;
    CDefines::LoadFromLua(defines);
    for (const char* date : {"1936.1.1", "1939.9.1", "1941.6.22", "1941.12.7"})
    {
        // The start date itself is allowed, the end date is not.
        EXPECT_FALSE(COrvDate(date) < defines.GetStartDate()) << date;
        EXPECT_TRUE(COrvDate(date) < defines.GetEndDate()) << date;
    }

    // Stands after the dates, so they are checked for the tiny world as well; the skip leaves the
    // test before the owners are read.
    if (GetParam() == EWorldSize::TINY)
        GTEST_SKIP() << "the tiny world has no United States and no Japan";
    std::set<std::string> owners;
    // The owner must stand at the start of a line; an indented one does not count. Group 2 holds
    // the tag.
    const std::regex owner(R"((^|\n)owner = (\w+))");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_DataFolder / "history/provinces"))
    {
        const std::string text = ReadWorldFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), owner); it != std::sregex_iterator(); ++it)
            owners.insert((*it)[2].str());
    }
    // The owners are a set, so the count is 1 for a tag that owns any number of provinces and 0
    // for one that owns none.
    for (const char* tag : {"GER", "USA", "JAP", "SOV"})
        EXPECT_EQ(owners.count(tag), 1u) << tag;
}

namespace
{
// Each value stands for one of the window's Find methods, chosen in HasElement. An element
// declared with the right name but as another kind is therefore not found.
enum class ELobbyKind
{
    BUTTON,
    ICON,
    TEXT_BOX,
    LIST_BOX,
    EDIT_BOX,
    CHECK_BOX,
    WINDOW,
};

// An element the game setup screen finds: in a top-level window type, or
// in a sub-window of it; for some icons the sprite the screen relies on.
struct SLobbyElement
{
    // m_Window names a top-level type; m_SubWindow is null when the element lies directly in it.
    const char* m_Window;
    const char* m_SubWindow;
    const char* m_Name;
    ELobbyKind m_Kind;
    // Null leaves the sprite unchecked; the test then asks only that the element is there.
    const char* m_Sprite = nullptr;
};

// One name may stand in several places, such as bookmarks_list in three sub-windows, and each
// place needs its own row. A sub-window has a row of its own too, with the kind WINDOW and no
// m_SubWindow.
const SLobbyElement LOBBY_ELEMENTS[] = {
    {"lobby", nullptr, "back_button", ELobbyKind::BUTTON},
    {"lobby", nullptr, "play_button", ELobbyKind::BUTTON},
    {"lobby", nullptr, "victoryconditions_button", ELobbyKind::BUTTON},
    {"lobby", nullptr, "newgame_tab", ELobbyKind::BUTTON},
    {"lobby", nullptr, "cgm_tab", ELobbyKind::BUTTON},
    {"lobby", nullptr, "scenario_tab", ELobbyKind::BUTTON},
    {"lobby", nullptr, "savedgame_tab", ELobbyKind::BUTTON},
    {"lobby", nullptr, "bookmarks", ELobbyKind::WINDOW},
    {"lobby", nullptr, "cgm_bookmarks", ELobbyKind::WINDOW},
    {"lobby", nullptr, "scenarios", ELobbyKind::WINDOW},
    {"lobby", nullptr, "save_games", ELobbyKind::WINDOW},
    {"lobby", "bookmarks", "bookmarks_list", ELobbyKind::LIST_BOX},
    {"lobby", "cgm_bookmarks", "bookmarks_list", ELobbyKind::LIST_BOX},
    {"lobby", "scenarios", "bookmarks_list", ELobbyKind::LIST_BOX},
    {"lobby", "save_games", "save_games_list", ELobbyKind::LIST_BOX},
    {"lobby", nullptr, "singleplayer", ELobbyKind::WINDOW},
    {"lobby", "singleplayer", "player_shield", ELobbyKind::ICON, MASKED_SHIELD_SPRITE},
    {"lobby", "singleplayer", "selected_nation_label", ELobbyKind::TEXT_BOX},
    {"lobby", "singleplayer", "selected_fog", ELobbyKind::TEXT_BOX},
    {"lobby", "singleplayer", "head_of_state", ELobbyKind::TEXT_BOX},
    {"lobby", "singleplayer", "wars_label", ELobbyKind::TEXT_BOX},
    {"lobby", "singleplayer", "icon_factions", ELobbyKind::ICON},
    {"lobby", "singleplayer", "photo_head_of_state", ELobbyKind::ICON, "GFX_empty_position"},
    {"lobby", nullptr, "multiplayer", ELobbyKind::WINDOW},
    {"lobby", "multiplayer", "multiplayer_list", ELobbyKind::LIST_BOX},
    {"lobby", "multiplayer", "checksum", ELobbyKind::TEXT_BOX},
    {"lobby", "multiplayer", "num_players", ELobbyKind::TEXT_BOX},
    {"lobby", nullptr, "year_label", ELobbyKind::TEXT_BOX},
    {"lobby", nullptr, "chatlog", ELobbyKind::LIST_BOX},
    {"lobby", nullptr, "lobby_chat_edit", ELobbyKind::EDIT_BOX},
    {"bookmark_entry", nullptr, "bookmark", ELobbyKind::BUTTON},
    {"bookmark_entry", nullptr, "title", ELobbyKind::TEXT_BOX},
    {"bookmark_entry", nullptr, "date", ELobbyKind::TEXT_BOX},
    {"scenario_entry", nullptr, "bookmark", ELobbyKind::BUTTON},
    {"scenario_entry", nullptr, "title", ELobbyKind::TEXT_BOX},
    {"scenario_entry", nullptr, "date", ELobbyKind::TEXT_BOX},
    {"savegameentry", nullptr, "title", ELobbyKind::TEXT_BOX},
    {"savegameentry", nullptr, "date", ELobbyKind::TEXT_BOX},
    {"savegameentry", nullptr, "shield", ELobbyKind::ICON, MASKED_SHIELD_SPRITE},
    {"savegameentry", nullptr, "save_game", ELobbyKind::CHECK_BOX},
    {"multiplayer_entry", nullptr, "name", ELobbyKind::TEXT_BOX},
    {"multiplayer_entry", nullptr, "player_shield", ELobbyKind::ICON, MASKED_SHIELD_SPRITE},
    {"multiplayer_entry", nullptr, "save_progress", ELobbyKind::TEXT_BOX},
    {"multiplayer_entry_server", nullptr, "name", ELobbyKind::TEXT_BOX},
    {"multiplayer_entry_server", nullptr, "player_shield", ELobbyKind::ICON, MASKED_SHIELD_SPRITE},
    {"multiplayer_entry_server", nullptr, "save_progress", ELobbyKind::TEXT_BOX},
    {"multiplayer_entry_server", nullptr, "button_kick", ELobbyKind::BUTTON},
    {"multiplayer_entry_server", nullptr, "button_ban", ELobbyKind::BUTTON},
    {"lobby_chat_text", nullptr, "messagelogtext", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "difficulty_box", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "arcade_box", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "diplomacy_box", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "production_box", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "technology_box", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "politics_box", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "intel_box", ELobbyKind::TEXT_BOX},
    {"option_window", nullptr, "difficulty_prev", ELobbyKind::BUTTON},
    {"option_window", nullptr, "difficulty_next", ELobbyKind::BUTTON},
    {"option_window", nullptr, "arcade_prev", ELobbyKind::BUTTON},
    {"option_window", nullptr, "arcade_next", ELobbyKind::BUTTON},
    {"option_window", nullptr, "diplomacy_prev", ELobbyKind::BUTTON},
    {"option_window", nullptr, "diplomacy_next", ELobbyKind::BUTTON},
    {"option_window", nullptr, "production_prev", ELobbyKind::BUTTON},
    {"option_window", nullptr, "production_next", ELobbyKind::BUTTON},
    {"option_window", nullptr, "technology_prev", ELobbyKind::BUTTON},
    {"option_window", nullptr, "technology_next", ELobbyKind::BUTTON},
    {"option_window", nullptr, "politics_prev", ELobbyKind::BUTTON},
    {"option_window", nullptr, "politics_next", ELobbyKind::BUTTON},
    {"option_window", nullptr, "intel_prev", ELobbyKind::BUTTON},
    {"option_window", nullptr, "intel_next", ELobbyKind::BUTTON},
    {"victory_conditions_window", nullptr, "conditions_list", ELobbyKind::LIST_BOX},
    {"victory_conditions_window", nullptr, "vclobby_label", ELobbyKind::TEXT_BOX},
    {"victory_conditions_window", nullptr, "info", ELobbyKind::TEXT_BOX},
    {"victory_conditions_window", nullptr, "accept_button", ELobbyKind::BUTTON},
    {"victory_conditions_window", nullptr, "cancel_button", ELobbyKind::BUTTON},
    {"condition_entry", nullptr, "name", ELobbyKind::TEXT_BOX},
    {"condition_entry", nullptr, "active", ELobbyKind::CHECK_BOX},
    {"condition_entry", nullptr, "background", ELobbyKind::ICON},
};

// The switch has no default, so a compiler can warn when a kind is added without a case. The
// return after it serves values outside the enumeration.
bool HasElement(const CWindow& window, const std::string& name, ELobbyKind kind)
{
    switch (kind)
    {
    case ELobbyKind::BUTTON: return window.FindButton(name) != nullptr;
    case ELobbyKind::ICON: return window.FindIcon(name) != nullptr;
    case ELobbyKind::TEXT_BOX: return window.FindTextBox(name) != nullptr;
    case ELobbyKind::LIST_BOX: return window.FindListBox(name) != nullptr;
    case ELobbyKind::EDIT_BOX: return window.FindEditBox(name) != nullptr;
    case ELobbyKind::CHECK_BOX: return window.FindCheckBox(name) != nullptr;
    case ELobbyKind::WINDOW: return window.FindWindow(name) != nullptr;
    }
    return false;
}

// The keys the setup screen looks up, with the parameters it fills in.
const std::pair<const char*, std::vector<std::string>> LOBBY_TEXTS[] = {
    {"CONNECTED", {}},
    {"SAVED_GAMES", {}},
    {"CANT_START_REASON_SELECT_BOOKMARK", {}},
    {"CANT_START_REASON_SELECT_CGM", {}},
    {"CANT_START_REASON_SELECT_SCENARIO", {}},
    {"CANT_START_REASON_SELECT_SAVE_GAME", {}},
    {"CANT_START_REASON_SAVE_NOT_HELD", {"$NAME$"}},
    {"MP_FEW_PLAYERS", {}},
    {"NOT_SELECT", {}},
    {"NOT_EXIST", {"$TAG$"}},
    {"TIP_KICK", {}},
    {"TIP_BAN", {}},
    {"VC_BUTTON_DISABLED_SAVE", {}},
    {"VC_BUTTON_DISABLED_INVALID", {}},
    {"SHORTCUT_SHIELD", {"$TAG$"}},
    {"ATWAR", {}},
    {"ATPEACE", {}},
    {"WORLD_YEAR", {"$DAY$", "$MONTH$", "$YEAR$", "$NAME$"}},
    {"FE_NUM_PLAYERS", {"$NUM$"}},
    {"PLR_CONNECT", {"$NAME$"}},
    {"PLR_DISC", {"$NAME$"}},
    {"TRANSERING_SAVE", {}},
    {"PLAYER_KICKED", {"$NAME$"}},
    {"PLAYER_BANNED", {"$NAME$"}},
    {"SERVER_LOST", {}},
    {"LOST_PLR", {}},
    {"YOUKICKED", {}},
    {"BANNED", {}},
    {"REVERT_SAVE_CAL", {}},
    {"LOADING_LOCAL_SAVE", {}},
    {"SAVE_PROG", {"$VALUE$"}},
    {"SAVE_TRANSFER_DONE", {}},
    {"SAVE_LOADED", {}},
    {"COMPRESS_ERROR", {}},
    {"PLR_SAVE_NOT_LOADED", {"$NAME$"}},
    {"FE_DIFFICULTY", {}},
    {"DIFF_VERY_EASY", {}},
    {"DIFF_EASY", {}},
    {"DIFF_NORMAL", {}},
    {"DIFF_HARD", {}},
    {"DIFF_VERY_HARD", {}},
    {"FE_ARCADE", {}},
    {"STANDARD_MODE", {}},
    {"ARCADE_MODE", {}},
    {"FE_SETTING_DIPLOMACY", {}},
    {"FE_SETTING_PRODUCTION", {}},
    {"FE_SETTING_TECHNOLOGY", {}},
    {"FE_SETTING_POLITICS", {}},
    {"FE_SETTING_INTEL", {}},
    {"FE_SETTING_UNITINTERFACE", {}},
    {"OPT_PLAYER_CONTROL", {}},
    {"OPT_AICONTROL", {}},
    {"TECH_AUTOMATED", {}},
    {"LEADERSHIP_AUTOMATED", {}},
    {"OPT_AI_CORP", {}},
    {"OPT_AI_ARMY", {}},
    {"OPT_AI_ARMY_GROUP", {}},
    {"OPT_AI_THEATER", {}},
    {"OPTION_CHANGED", {"$FROM$", "$TO$"}},
    {"VC_FACTION_HEADER", {"$FACTION$"}},
    {"VC_ACCEPT_DISABLED", {"$NUM$", "$TOTAL$"}},
};

// The name goes into failure messages and, in the option window's test, pairs a label with its
// button.
struct SNamedArea
{
    std::string m_Name;
    SFrontEndArea m_Area;
};

// The comparisons are strict, so areas that only share an edge do not overlap: one ending at 100
// and one starting at 100 stand apart.
bool Overlap(const SFrontEndArea& a, const SFrontEndArea& b)
{
    return a.m_Left < b.m_Right && b.m_Left < a.m_Right && a.m_Top < b.m_Bottom && b.m_Top < a.m_Bottom;
}

// Places an element by its declared offset and orientation. The screen's size may also be that of
// a window, as in ElementAreas, where elements are placed within their own window.
SFrontEndArea OrientedArea(const CPoint<int>& position, int orientation, int width, int height, int screenWidth,
                           int screenHeight)
{
    // The element's width goes into the call, so the position that comes back is taken as its left
    // edge and the right edge follows by adding the width.
    const CPoint<int> at =
        GetOrientedPosition(position.m_X, position.m_Y, orientation, false, screenWidth, screenHeight, width);
    return {at.m_X, at.m_Y, at.m_X + width, at.m_Y + height};
}

// The places of a window type's elements on a window of its size, but for
// the panel behind them: buttons, check boxes and icons by their sprite's
// frame, lists with their scroll bar.
std::vector<SNamedArea> ElementAreas(const CWindowType& window,
                                     const std::map<std::string, std::pair<int, int>>& sprites, int scrollBarWidth)
{
    // The window's own size stands in for the screen, so the areas count from the window's corner
    // and can be held against one that starts at 0, 0. Edit boxes and sub-windows are not
    // gathered.
    std::vector<SNamedArea> areas;
    const int width = window.m_Size.m_X;
    const int height = window.m_Size.m_Y;
    // Adds one element with the size of its sprite's frame. A sprite without a size is reported
    // and left out, so the other elements are still measured.
    const auto bySprite = [&](const std::string& name, const std::string& sprite, const CPoint<int>& at,
                              int orientation) {
        const auto size = sprites.find(sprite);
        if (size == sprites.end())
        {
            ADD_FAILURE() << name << ": no picture for " << sprite;
            return;
        }
        areas.push_back({name, OrientedArea(at, orientation, size->second.first, size->second.second, width, height)});
    };
    // A button that serves as the window's background covers the window and would overlap
    // everything, so it is passed over. Icons are not filtered this way.
    for (const auto kind : {CWindowType::CHILD_BUTTON, CWindowType::CHILD_CHECK_BOX})
        for (const std::string& name : window.GetChildNames(kind))
            if (name != window.m_Background)
            {
                // Check boxes go through the same cast as buttons, so their types have to be
                // button types as well.
                const auto* button = dynamic_cast<const CButtonType*>(window.FindChildType(name));
                bySprite(name, button->m_SpriteType, button->m_Position, button->m_OrientationCode);
            }
    for (const std::string& name : window.GetChildNames(CWindowType::CHILD_ICON))
    {
        const auto* icon = dynamic_cast<const CIconType*>(window.FindChildType(name));
        bySprite(name, icon->m_Sprite, icon->m_Position, icon->m_OrientationCode);
    }
    for (const std::string& name : window.GetChildNames(CWindowType::CHILD_TEXT_BOX))
    {
        // A text takes up its largest allowed size, not that of its present words, so a longer
        // text in the same box stays clear of its neighbours too.
        const auto* text = dynamic_cast<const CTextBoxType*>(window.FindChildType(name));
        areas.push_back({name, OrientedArea(text->m_Position, text->m_OrientationCode, text->m_MaxWidth,
                                            text->m_MaxHeight, width, height)});
    }
    // Instant texts are a separate type with the same fields, and need a cast of their own.
    for (const std::string& name : window.GetChildNames(CWindowType::CHILD_INSTANT_TEXT_BOX))
    {
        const auto* text = dynamic_cast<const CInstantTextBoxType*>(window.FindChildType(name));
        areas.push_back({name, OrientedArea(text->m_Position, text->m_OrientationCode, text->m_MaxWidth,
                                            text->m_MaxHeight, width, height)});
    }
    for (const std::string& name : window.GetChildNames(CWindowType::CHILD_LIST_BOX))
    {
        const auto* list = dynamic_cast<const CListBoxType*>(window.FindChildType(name));
        // A list declares its orientation by name, which has to be turned into a code first. Its
        // width includes the offset and the scroll bar: 300 wide with an offset of 4 and a bar of
        // 16 takes 320.
        areas.push_back({name, OrientedArea(list->m_Position, OrientationFromName(list->m_Orientation),
                                            list->m_Size.m_X + list->m_Offset.m_X + scrollBarWidth, list->m_Size.m_Y,
                                            width, height)});
    }
    return areas;
}
} // namespace

// The lobby, the option window, the victory conditions' panel, their rows,
// the shield and the shield row's positions build from every .gui file with
// what the setup screen finds by name and kind; the icons it gives countries
// or portraits have the sprites for it.
TEST_P(FrontEndWorldTest, TheLobbyAndItsRowsHoldEveryElementTheSetupScreenFinds)
{
    ReadEveryGuiFile();
    // Keeps the windows by name, so each is created once however many rows of the table name it.
    std::map<std::string, CWindow*> windows;
    for (const SLobbyElement& element : LOBBY_ELEMENTS)
    {
        // A reference to the map's entry, which starts as null for a new name; assigning the
        // created window fills the map itself.
        CWindow*& window = windows[element.m_Window];
        if (window == nullptr)
            window = m_Gui->CreateWindow(element.m_Window);
        ASSERT_NE(window, nullptr) << element.m_Window;
        // From here the row is checked in the sub-window if it names one, otherwise in the window.
        const CWindow* holder = element.m_SubWindow != nullptr ? window->FindWindow(element.m_SubWindow) : window;
        ASSERT_NE(holder, nullptr) << element.m_Window << " " << element.m_SubWindow;
        EXPECT_TRUE(HasElement(*holder, element.m_Name, element.m_Kind))
            << element.m_Window << " " << (element.m_SubWindow ? element.m_SubWindow : "") << " " << element.m_Name;
        if (element.m_Sprite == nullptr)
            continue;
        // The sprite is read from the declared type, so the lookup goes down the types in the same
        // steps as it went down the windows.
        const auto* type = dynamic_cast<const CWindowType*>(m_Gui->FindType(element.m_Window));
        ASSERT_NE(type, nullptr);
        if (element.m_SubWindow != nullptr)
            type = dynamic_cast<const CWindowType*>(type->FindChildType(element.m_SubWindow));
        ASSERT_NE(type, nullptr);
        const auto* icon = dynamic_cast<const CIconType*>(type->FindChildType(element.m_Name));
        ASSERT_NE(icon, nullptr) << element.m_Name;
        EXPECT_EQ(icon->m_Sprite, element.m_Sprite) << element.m_Name;
    }
    // A press on a start row's texts reaches the row through its background.
    for (const char* row : {"bookmark_entry", "scenario_entry"})
    {
        // Both rows are in the table above, so the map already holds their windows. The cast is
        // needed to reach the background.
        const auto* window = dynamic_cast<CFixedWindow*>(windows[row]);
        ASSERT_NE(window, nullptr) << row;
        ASSERT_NE(window->GetBackground(), nullptr) << row;
        // The background has to be as wide and as high as the row; a smaller one would leave a
        // strip where a press finds nothing.
        EXPECT_EQ(window->GetBackground()->GetObjectExtent().m_X, window->GetSize().m_X) << row;
        EXPECT_EQ(window->GetBackground()->GetObjectExtent().m_Y, window->GetSize().m_Y) << row;
    }
    // Created directly from the manager, not as part of a window.
    CIcon* shield = m_Gui->CreateIcon("shield", 0);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(dynamic_cast<const CIconType*>(shield->GetType())->m_Sprite, MASKED_SHIELD_SPRITE);
    // Only the types are asked for: the lobby's test reads their positions as plain numbers for
    // the row of shields.
    for (const char* name : {"shield_position", "shield_offset"})
        EXPECT_NE(dynamic_cast<const CWindowType*>(m_Gui->FindType(name)), nullptr) << name;
    EXPECT_NE(m_Gui->FindType("DefaultInfoDialog"), nullptr);
    EXPECT_EQ(WorldErrors(), std::vector<std::string>());
}

// The labels of the setup screen's buttons fit their buttons in their fonts,
// with a little room at each end.
TEST_P(FrontEndWorldTest, TheSetupsButtonLabelsFitTheirButtons)
{
    // Room at each end, so it is taken off the label's width twice.
    constexpr int LABEL_MARGIN = 4;
    ReadEveryGuiFile();
    const auto* lobby = dynamic_cast<const CWindowType*>(m_Gui->FindType("lobby"));
    ASSERT_NE(lobby, nullptr);
    int labels = 0;
    for (const std::string& name : lobby->GetChildNames(CWindowType::CHILD_INSTANT_TEXT_BOX))
    {
        // The length is tested first: for a name shorter than six the subtraction would wrap, and
        // compare would throw.
        if (name.size() < 6 || name.compare(name.size() - 6, 6, "_label") != 0)
            continue;
        const auto* label = dynamic_cast<const CInstantTextBoxType*>(lobby->FindChildType(name));
        ASSERT_NE(label, nullptr) << name;
        // One advance serves all characters of the font. It must be positive, or each label would
        // seem to fit.
        const int advance = GetFontAdvance(label->m_Font);
        ASSERT_GT(advance, 0) << name << " " << label->m_Font;
        // The text is measured as the file writes it. Ten characters with an advance of 8 take 80
        // and need a box at least 88 wide.
        EXPECT_LE(static_cast<int>(label->m_Text.size()) * advance, label->m_MaxWidth - 2 * LABEL_MARGIN)
            << name << ": \"" << label->m_Text << "\"";
        ++labels;
    }
    // Keeps the test from passing with few or no labels measured, for instance after a change of
    // the names' ending.
    EXPECT_GE(labels, 7) << "the four tabs and the three buttons";
}

// On every screen size the lobby's panels, lists, texts and buttons and the
// option window beside them lie on the screen apart from each other (the
// start lists share one place), the middle stays clear for the map, and a
// row of up to seven shields stands on the screen clear of them all.
TEST_P(FrontEndWorldTest, TheLobbysPanelsKeepToTheEdgesOfEveryScreen)
{
    ReadEveryGuiFile();
    const auto* lobby = dynamic_cast<const CWindowType*>(m_Gui->FindType("lobby"));
    ASSERT_NE(lobby, nullptr);
    // Without a fixed size or a background the lobby follows any screen, and the panels in it are
    // placed by their orientation.
    EXPECT_TRUE(lobby->m_FullScreen);
    EXPECT_TRUE(lobby->m_Background.empty());
    // Its width is added to the chat list's, since the bar takes its place beside the rows.
    const auto* scrollBar = dynamic_cast<const CScrollbarType*>(m_Gui->FindType("listScrollbar"));
    ASSERT_NE(scrollBar, nullptr);
    // These two types carry numbers, not a visible window: where the row of shields starts, and
    // the step from one shield to the next.
    const auto* position = dynamic_cast<const CWindowType*>(m_Gui->FindType("shield_position"));
    const auto* offset = dynamic_cast<const CWindowType*>(m_Gui->FindType("shield_offset"));
    ASSERT_NE(position, nullptr);
    ASSERT_NE(offset, nullptr);
    // The step must exceed a shield's width, or neighbouring shields would overlap.
    EXPECT_GT(offset->m_Position.m_X, SHIELD_OUTER_WIDTH);
    const std::map<std::string, std::pair<int, int>> sprites = SpriteSizes();

    // All positions are worked out from the types for each size, so no window has to be built
    // again for another screen.
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{1920, 1080}})
    {
        std::vector<SNamedArea> areas;
        // Drops an area whose four edges equal those of one already held; the first name stays. It
        // would do so for any two elements in one place, which the count below would show.
        const auto add = [&areas](const std::string& name, const SFrontEndArea& area) {
            // The start lists share one place.
            for (const SNamedArea& other : areas)
                if (other.m_Area.m_Left == area.m_Left && other.m_Area.m_Top == area.m_Top &&
                    other.m_Area.m_Right == area.m_Right && other.m_Area.m_Bottom == area.m_Bottom)
                    return;
            areas.push_back({name, area});
        };
        for (const std::string& name : lobby->GetChildNames(CWindowType::CHILD_WINDOW))
        {
            const auto* window = dynamic_cast<const CWindowType*>(lobby->FindChildType(name));
            ASSERT_NE(window, nullptr) << name;
            add(name, OrientedArea(window->m_Position, window->m_OrientationCode, window->m_Size.m_X,
                                   window->m_Size.m_Y, width, height));
        }
        for (const std::string& name : lobby->GetChildNames(CWindowType::CHILD_BUTTON))
        {
            const auto* button = dynamic_cast<const CButtonType*>(lobby->FindChildType(name));
            ASSERT_NE(button, nullptr) << name;
            // Buttons declare no size here, so the picture's frame gives it; a missing sprite ends
            // the test.
            const auto sprite = sprites.find(button->m_SpriteType);
            ASSERT_NE(sprite, sprites.end()) << button->m_SpriteType;
            add(name, OrientedArea(button->m_Position, button->m_OrientationCode, sprite->second.first,
                                   sprite->second.second, width, height));
        }
        // Instant texts are not added: the button labels are of that kind and would overlap the
        // buttons they name.
        for (const std::string& name : lobby->GetChildNames(CWindowType::CHILD_TEXT_BOX))
        {
            const auto* text = dynamic_cast<const CTextBoxType*>(lobby->FindChildType(name));
            ASSERT_NE(text, nullptr) << name;
            add(name, OrientedArea(text->m_Position, text->m_OrientationCode, text->m_MaxWidth, text->m_MaxHeight,
                                   width, height));
        }
        for (const std::string& name : lobby->GetChildNames(CWindowType::CHILD_LIST_BOX))
        {
            const auto* list = dynamic_cast<const CListBoxType*>(lobby->FindChildType(name));
            ASSERT_NE(list, nullptr) << name;
            // The same width as in ElementAreas, but placed on the whole screen instead of in a
            // window.
            add(name, OrientedArea(list->m_Position, OrientationFromName(list->m_Orientation),
                                   list->m_Size.m_X + list->m_Offset.m_X + scrollBar->m_Size.m_X, list->m_Size.m_Y,
                                   width, height));
        }
        // The chat's input line takes its declared size, as it has no sprite to measure.
        for (const std::string& name : lobby->GetChildNames(CWindowType::CHILD_EDIT_BOX))
        {
            const auto* edit = dynamic_cast<const CEditBoxType*>(lobby->FindChildType(name));
            ASSERT_NE(edit, nullptr) << name;
            add(name, OrientedArea(edit->m_Position, edit->m_OrientationCode, edit->m_Size.m_X, edit->m_Size.m_Y,
                                   width, height));
        }
        // The option window is made under the root window while the lobby shows.
        const auto* options = dynamic_cast<const CWindowType*>(m_Gui->FindType("option_window"));
        ASSERT_NE(options, nullptr);
        // It belongs to the areas although it is no child of the lobby, since both are seen at
        // once and must not overlap.
        add("option_window", OrientedArea(options->m_Position, options->m_OrientationCode, options->m_Size.m_X,
                                          options->m_Size.m_Y, width, height));
        // The start lists' place, the nation, the players, four tabs, three
        // buttons, the date, the chat and its line, and the option window.
        EXPECT_EQ(areas.size(), 14u) << width;

        const SFrontEndArea screen{0, 0, width, height};
        // A block of 320 by 200 around the screen's centre; on 1024 x 768 it runs from 352, 284 to
        // 672, 484.
        const SFrontEndArea middle{width / 2 - 160, height / 2 - 100, width / 2 + 160, height / 2 + 100};
        for (std::size_t i = 0; i < areas.size(); ++i)
        {
            EXPECT_TRUE(screen.Holds(areas[i].m_Area)) << width << " " << areas[i].m_Name << " " << areas[i].m_Area;
            EXPECT_FALSE(Overlap(middle, areas[i].m_Area)) << width << " " << areas[i].m_Name;
            // Starts behind i, so each pair is compared once and no area with itself.
            for (std::size_t j = i + 1; j < areas.size(); ++j)
                EXPECT_FALSE(Overlap(areas[i].m_Area, areas[j].m_Area))
                    << width << " " << areas[i].m_Name << " " << areas[j].m_Name;
        }
        for (int count = 1; count <= 7; ++count)
            for (int index = 0; index < count; ++index)
            {
                // Centres the row: the start moves left by half the row's length, and each shield
                // adds one step. With a step of 60, three shields and an x position of 0 on a
                // screen 1024 wide, they start at 422, 482 and 542. Multiplying before halving
                // keeps the half step of odd counts: 60 * 3 / 2 is 90.
                const int x = position->m_Position.m_X + width / 2 - offset->m_Position.m_X * count / 2 +
                              index * offset->m_Position.m_X;
                // Counts from the screen's lower edge, so the declared y has to be negative by at
                // least a shield's height for the shield to stand on the screen.
                const int y = position->m_Position.m_Y + height + index * offset->m_Position.m_Y;
                const SFrontEndArea shield{x, y, x + SHIELD_OUTER_WIDTH, y + SHIELD_OUTER_HEIGHT};
                EXPECT_TRUE(screen.Holds(shield)) << width << " " << count << " " << shield;
                for (const SNamedArea& area : areas)
                    EXPECT_FALSE(Overlap(shield, area.m_Area)) << width << " " << count << " " << area.m_Name;
            }
    }
}

// The option window's rows and the victory conditions' panel lie inside
// their windows apart from each other, a label only over the button it
// names; the condition row fits the list and holds its elements; and on
// every screen size the victory conditions' panel lies on the screen over
// its middle.
TEST_P(FrontEndWorldTest, TheOptionAndVictoryWindowsHoldTheirElements)
{
    ReadEveryGuiFile();
    const auto* scrollBar = dynamic_cast<const CScrollbarType*>(m_Gui->FindType("listScrollbar"));
    ASSERT_NE(scrollBar, nullptr);
    const std::map<std::string, std::pair<int, int>> sprites = SpriteSizes();
    // Reports a missing type with its name but cannot stop the test, because a fatal check needs a
    // function without a return value. The callers therefore test the result before they use it.
    const auto windowType = [this](const char* name) {
        const auto* type = dynamic_cast<const CWindowType*>(m_Gui->FindType(name));
        EXPECT_NE(type, nullptr) << name;
        return type;
    };
    for (const char* name : {"option_window", "victory_conditions_window", "condition_entry"})
    {
        const CWindowType* window = windowType(name);
        ASSERT_NE(window, nullptr);
        // Elements are placed from the window's corner, so the window itself starts at 0, 0.
        const SFrontEndArea inside{0, 0, window->m_Size.m_X, window->m_Size.m_Y};
        const std::vector<SNamedArea> areas = ElementAreas(*window, sprites, scrollBar->m_Size.m_X);
        // A window whose elements were not gathered would pass all the checks below, so a few are
        // required.
        EXPECT_GE(areas.size(), 3u) << name;
        for (std::size_t i = 0; i < areas.size(); ++i)
        {
            EXPECT_TRUE(inside.Holds(areas[i].m_Area)) << name << " " << areas[i].m_Name << " " << areas[i].m_Area;
            // The row's background lies under its toggle and name.
            if (std::string(name) == "condition_entry")
                continue;
            for (std::size_t j = i + 1; j < areas.size(); ++j)
                if (areas[i].m_Name + "_label" != areas[j].m_Name && areas[j].m_Name + "_label" != areas[i].m_Name)
                    EXPECT_FALSE(Overlap(areas[i].m_Area, areas[j].m_Area))
                        << name << " " << areas[i].m_Name << " " << areas[j].m_Name;
        }
    }
    // The fourteen arrows and seven boxes, each row with its title.
    const CWindowType* options = windowType("option_window");
    ASSERT_NE(options, nullptr);
    // One box and one title for each of the seven settings; the arrows are covered by the table of
    // elements and by the overlap check above.
    EXPECT_EQ(options->GetChildNames(CWindowType::CHILD_TEXT_BOX).size(), 7u);
    EXPECT_EQ(options->GetChildNames(CWindowType::CHILD_INSTANT_TEXT_BOX).size(), 7u);

    const CWindowType* victory = windowType("victory_conditions_window");
    const CWindowType* row = windowType("condition_entry");
    ASSERT_NE(victory, nullptr);
    ASSERT_NE(row, nullptr);
    const auto* list = dynamic_cast<const CListBoxType*>(victory->FindChildType("conditions_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_LE(row->m_Size.m_X, list->m_Size.m_X);
    // The panel is placed by its declared orientation for each size, as the option window is in
    // the lobby's test.
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{1920, 1080}})
    {
        const SFrontEndArea area = OrientedArea(victory->m_Position, victory->m_OrientationCode, victory->m_Size.m_X,
                                                victory->m_Size.m_Y, width, height);
        // The second pair of brackets keeps the commas in the braces from being read as further
        // macro arguments.
        EXPECT_TRUE((SFrontEndArea{0, 0, width, height}.Holds(area))) << width << " " << area;
        // The screen's centre must lie strictly within the panel, at 640, 512 on 1280 x 1024; the
        // panel need not be exactly centred.
        EXPECT_TRUE(area.m_Left < width / 2 && width / 2 < area.m_Right && area.m_Top < height / 2 &&
                    height / 2 < area.m_Bottom)
            << width << " " << area;
    }
    EXPECT_EQ(WorldErrors(), std::vector<std::string>());
}

// Each bookmark's and campaign's icon is a sprite of two frames, every
// minister's portrait is a picture of the portrait frame's size, the faction
// icon has a frame for every faction's icon, the current tab's frame looks
// unlike the others, and the setup screen's texts and the victory
// conditions' names are there once each, the texts with the parameters the
// screen fills in.
TEST_P(FrontEndWorldTest, TheStartPicturesPortraitsFactionIconsAndTextsOfTheSetupScreenAreThere)
{
    ReadEveryGuiFile();
    CObjectTypeTables& types = m_Graphics->GetTypes();
    // Collects group 1 of each match, so a pattern must have its wanted part as the first
    // capturing group. The set drops repeats and holds copies, so the text may be a temporary.
    const auto values = [](const std::string& text, const char* pattern) {
        std::set<std::string> found;
        const std::regex value(pattern);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it)
            found.insert((*it)[1].str());
        return found;
    };
    // Bookmarks and scenarios are joined, since both name icons that the start lists show.
    std::string starts = ReadWorldFile(m_DataFolder / "common/bookmarks.txt");
    for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "scenarios"))
        starts += ReadWorldFile(entry.path());
    // The first group does not capture, which leaves the name as group 1. It asks for a space or
    // the text's start before icon, so a longer key ending in that word does not match.
    const std::set<std::string> icons = values(starts, R"((?:^|\s)icon = \"(\w+)\")");
    EXPECT_GE(icons.size(), 2u);
    for (const std::string& icon : icons)
    {
        const auto* sprite = dynamic_cast<const CSpriteType*>(types.FindSpriteType(icon));
        // Fatal, because the next line reads the frame count; the icon's name is printed.
        ASSERT_NE(sprite, nullptr) << icon;
        EXPECT_EQ(sprite->GetFrameCount(), 2u) << icon;
    }

    // A failed read is reported and the image is returned all the same, so a loop over many
    // pictures goes on to the next.
    const auto readImage = [this](const std::string& path) {
        const std::string bytes = ReadWorldFile(m_DataFolder / path);
        SImage image;
        std::string error;
        EXPECT_TRUE(CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              image, error))
            << path << ": " << error;
        return image;
    };
    const auto* frame = dynamic_cast<const CSpriteType*>(types.FindSpriteType("GFX_empty_position"));
    ASSERT_NE(frame, nullptr);
    // The size is that of the whole picture of the empty frame, and the portraits are compared
    // with it pixel for pixel in width and height.
    const SImage portraitFrame = readImage(frame->GetTextureFile());
    std::string countries;
    for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "common/countries"))
        countries += ReadWorldFile(entry.path());
    const std::set<std::string> portraits = values(countries, R"(\bpicture = \"(\w+)\")");
    // An empty set would let the loop below pass without reading a portrait.
    EXPECT_FALSE(portraits.empty());
    for (const std::string& picture : portraits)
    {
        // The countries' files give the bare name; folder and ending are added here, so each
        // portrait must be a .tga file in that folder.
        const SImage portrait = readImage("gfx/pictures/portraits/" + picture + ".tga");
        EXPECT_EQ(portrait.m_Width, portraitFrame.m_Width) << picture;
        EXPECT_EQ(portrait.m_Height, portraitFrame.m_Height) << picture;
    }

    const auto* nation = dynamic_cast<const CWindowType*>(
        dynamic_cast<const CWindowType*>(m_Gui->FindType("lobby"))->FindChildType("singleplayer"));
    ASSERT_NE(nation, nullptr);
    const auto* factionIcon = dynamic_cast<const CIconType*>(nation->FindChildType("icon_factions"));
    ASSERT_NE(factionIcon, nullptr);
    // The sprite is taken from the icon's declared type, so the check follows a change of the
    // sprite in the .gui file.
    const auto* factionSprite = dynamic_cast<const CSpriteType*>(types.FindSpriteType(factionIcon->m_Sprite));
    ASSERT_NE(factionSprite, nullptr);
    int highest = 0;
    // Looks for the highest icon number among the ideologies. Frames are counted from 1, so a
    // highest number of 3 needs three frames and not four.
    for (const std::string& icon : values(ReadWorldFile(m_DataFolder / "common/ideologies.txt"), R"(\bicon = (\d+))"))
        highest = std::max(highest, std::stoi(icon));
    // With no number found, highest stays 0 and the comparison of frames would pass for any
    // sprite.
    EXPECT_GT(highest, 0);
    EXPECT_GE(factionSprite->GetFrameCount(), static_cast<std::uint32_t>(highest));

    // The screen shows the current tab in frame 2 and the others in frame 1.
    const auto* tab = dynamic_cast<const CButtonType*>(
        dynamic_cast<const CWindowType*>(m_Gui->FindType("lobby"))->FindChildType("newgame_tab"));
    ASSERT_NE(tab, nullptr);
    const auto* tabSprite = dynamic_cast<const CSpriteType*>(types.FindSpriteType(tab->m_SpriteType));
    ASSERT_NE(tabSprite, nullptr);
    // Fatal, because the loops below read the second frame and would run past the end of a row
    // with one frame.
    ASSERT_GE(tabSprite->GetFrameCount(), 2u);
    const SImage tabs = readImage(tabSprite->GetTextureFile());
    const int frameWidth = tabs.m_Width / static_cast<int>(tabSprite->GetFrameCount());
    // Counts colour channels and not pixels, so one pixel can add up to three.
    int differing = 0;
    for (int y = 0; y < tabs.m_Height; ++y)
        for (int x = 0; x < frameWidth; ++x)
        {
            // Four values per pixel, rows one after the other; the second index is the same pixel
            // one frame to the right. In a picture 200 wide with two frames, pixel 5 of row 1
            // starts at (200 + 5) * 4 = 820 and its counterpart at 820 + 400 = 1220.
            const std::size_t first = (static_cast<std::size_t>(y) * tabs.m_Width + x) * 4;
            const std::size_t second = first + static_cast<std::size_t>(frameWidth) * 4;
            // Compares three of the four values of a pixel; a difference of up to 40 is not
            // counted, so small changes of shade do not make the frames differ.
            for (int channel = 0; channel < 3; ++channel)
                differing += std::abs(tabs.m_Levels[0][first + channel] - tabs.m_Levels[0][second + channel]) > 40;
        }
    // For a frame of 100 by 30 more than 1500 of the 9000 channels must differ, so a changed line
    // or corner alone is not enough.
    EXPECT_GT(differing, frameWidth * tabs.m_Height / 2);

    const std::string texts = ReadWorldTexts(m_DataFolder);
    for (const auto& [key, parameters] : LOBBY_TEXTS)
    {
        const std::size_t row = texts.find("\n" + std::string(key) + ";");
        // Fatal, unlike the check for a second row, because the row's place is used to cut out the
        // line.
        ASSERT_NE(row, std::string::npos) << key;
        EXPECT_EQ(texts.find("\n" + std::string(key) + ";", row + 1), std::string::npos) << key;
        // Takes the row without its line breaks: with breaks at 100 and 140 it starts at 101 and
        // is 39 long. For a last row without a break the length becomes very large, and substr
        // stops at the text's end.
        const std::string line = texts.substr(row + 1, texts.find('\n', row + 1) - row - 1);
        // A parameter may stand anywhere in the row; its order and the number of times it occurs
        // are not checked.
        for (const std::string& parameter : parameters)
            EXPECT_NE(line.find(parameter), std::string::npos) << key << " " << parameter;
    }
    // The names of the conditions a faction's leader chooses from.
    const std::set<std::string> conditions =
        values(ReadWorldFile(m_DataFolder / "common/faction_aims.txt"), R"(\n\t(\w+) = \{)");
    // Shows that the pattern still fits the file; with few or no names found the loop would prove
    // little.
    EXPECT_GE(conditions.size(), 18u);
    for (const std::string& condition : conditions)
    {
        // Names are looked up by the same rule as the other keys: a whole first column, found
        // once.
        const std::size_t row = texts.find("\n" + condition + ";");
        ASSERT_NE(row, std::string::npos) << condition;
        EXPECT_EQ(texts.find("\n" + condition + ";", row + 1), std::string::npos) << condition;
    }
}

// Each test runs on all three sizes; the quick starts' test leaves out its check of the owners on
// the tiny one.
INSTANTIATE_TEST_SUITE_P(Sizes, FrontEndWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
