// The generated worlds' front end: every .gui file of the world reads into
// one GUI manager, as the program reads them, without an error line; the
// country selection window and the lobby build with every window and button
// the front end creates by name; the menus lie on a 1024 x 768 screen with
// their buttons inside them; every sprite, font and text they name is there;
// and the quick starts' dates and countries are in the game.

#include "interface_world_fixture.h"

#include "graphics/device/texture_codecs.h"
#include "gui/button_type.h"
#include "gui/orientation.h"
#include "gui/text_box_type.h"
#include "gui/window.h"
#include "gui/window_type.h"
#include "rules/date.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "worldgen/font_writer.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
struct SFrontEndArea
{
    int m_Left, m_Top, m_Right, m_Bottom;

    bool Holds(const SFrontEndArea& other) const
    {
        return other.m_Left >= m_Left && other.m_Top >= m_Top && other.m_Right <= m_Right && other.m_Bottom <= m_Bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const SFrontEndArea& area)
{
    return out << "(" << area.m_Left << ", " << area.m_Top << ") - (" << area.m_Right << ", " << area.m_Bottom << ")";
}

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
        ASSERT_NE(std::find(files.begin(), files.end(), FRONT_END_GUI_PATH), files.end());
        ReadGuiFiles(files);
    }

    // The frame size of every sprite the front end's files name, from its picture.
    std::map<std::string, std::pair<int, int>> SpriteSizes() const
    {
        std::map<std::string, std::pair<int, int>> sizes;
        const std::string gfx =
            ReadWorldFile(m_DataFolder / FRONT_END_GFX_PATH) + ReadWorldFile(m_DataFolder / MENU_BAR_GFX_PATH);
        const std::regex sprite(
            R"(spriteType = \{\s*name = \"(\w+)\"\s*textureFile = \"([^\"]+)\"\s*noOfFrames = (\d+))");
        for (auto it = std::sregex_iterator(gfx.begin(), gfx.end(), sprite); it != std::sregex_iterator(); ++it)
        {
            const std::string bytes = ReadWorldFile(m_DataFolder / (*it)[2].str());
            SImage image;
            std::string error;
            if (CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image,
                                          error))
                sizes[(*it)[1].str()] = {image.m_Width / std::stoi((*it)[3].str()), image.m_Height};
        }
        return sizes;
    }
};

struct SFrontEndElements
{
    const char* m_SubWindow;  // in country_selection_panel
    std::vector<std::string> m_Buttons;
};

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
        ASSERT_NE(window, nullptr) << table.m_SubWindow;
        for (const std::string& name : table.m_Buttons)
            EXPECT_NE(window->FindButton(name), nullptr) << table.m_SubWindow << " " << name;
    }
    EXPECT_NE(m_Gui->CreateWindow("lobby"), nullptr);
    // The right-click menu stays menubar.gui's.
    EXPECT_EQ(ReadWorldFile(m_DataFolder / FRONT_END_GUI_PATH).find("rightClickMenu"), std::string::npos);
    EXPECT_NE(m_Gui->CreateWindow("rightClickMenu"), nullptr);
    EXPECT_EQ(WorldErrors(), std::vector<std::string>());
}

// The selection window covers the screen without a panel of its own; the two
// menus share one panelled place in the middle, their buttons inside it, the
// web buttons in a row below the menu's; the version stays at the lower left.
TEST_P(FrontEndWorldTest, TheMenusLieOnTheScreenWithTheirButtonsInside)
{
    ReadEveryGuiFile();
    const auto* type = dynamic_cast<const CWindowType*>(m_Gui->FindType("country_selection_panel"));
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->m_Background.empty());
    EXPECT_EQ(type->m_Size, CPoint<int>(SCREEN_WIDTH, SCREEN_HEIGHT));
    CWindow* selection = m_Gui->CreateWindow("country_selection_panel");
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetLayoutPosition(), (SGuiPoint{0, 0}));

    const auto* version = dynamic_cast<const CInstantTextBoxType*>(type->FindChildType("version_label"));
    ASSERT_NE(version, nullptr);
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
        EXPECT_LE(area.m_Left + area.m_Right, SCREEN_WIDTH) << name << " " << area;
        panels.push_back(area);
        for (const std::string& button : buttons)
        {
            const auto* buttonType = dynamic_cast<const CButtonType*>(panelType->FindChildType(button));
            ASSERT_NE(buttonType, nullptr) << name << " " << button;
            const auto sprite = sprites.find(buttonType->m_SpriteType);
            ASSERT_NE(sprite, sprites.end()) << buttonType->m_SpriteType;
            const SFrontEndArea at = FrontEndArea(panel->FindButton(button)->GetLayoutPosition(), sprite->second.first,
                                    sprite->second.second);
            EXPECT_TRUE(FrontEndArea({0, 0}, size.m_X, size.m_Y).Holds(at)) << name << " " << button << " " << at;
        }
    }
    EXPECT_EQ(panels[0].m_Left, panels[1].m_Left);
    EXPECT_EQ(panels[0].m_Top, panels[1].m_Top);
    EXPECT_EQ(panels[0].m_Right, panels[1].m_Right);
    EXPECT_EQ(panels[0].m_Bottom, panels[1].m_Bottom);

    const CWindow* mainMenu = selection->FindWindow("mainmenu_panel");
    int lowest = 0;
    for (const std::string& button : FRONT_END_MAIN_MENU_BUTTONS)
        lowest = std::max<int>(lowest, mainMenu->FindButton(button)->GetLayoutPosition().m_Y);
    const SGuiPoint first = mainMenu->FindButton(FRONT_END_WEB_BUTTONS.front())->GetLayoutPosition();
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

TEST_P(FrontEndWorldTest, EverySpriteFontAndTextTheFrontEndNamesIsThere)
{
    const std::string gui = ReadWorldFile(m_DataFolder / FRONT_END_GUI_PATH);
    std::string gfx;
    for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "interface"))
        if (entry.path().extension() == ".gfx")
            gfx += ReadWorldFile(entry.path());
    const std::string fonts = ReadWorldFile(m_DataFolder / FONTS_GFX_PATH);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    EXPECT_EQ(UndefinedGuiNames(gui, "spriteType", gfx), std::vector<std::string>());
    EXPECT_EQ(UndefinedGuiNames(gui, "font|buttonFont", fonts), std::vector<std::string>());
    std::vector<std::string> keys = {"LOAD_GFX", "SCREENSHOT_TAKEN", "FE_PLAYER", "CLOSE"};
    const std::regex key(R"((buttonText|text|tooltipText) = \"(\w+)\")");
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), key); it != std::sregex_iterator(); ++it)
        keys.push_back((*it)[2].str());
    // Each once over all the tables.
    for (const std::string& name : keys)
    {
        const std::size_t row = texts.find("\n" + name + ";");
        EXPECT_NE(row, std::string::npos) << name;
        EXPECT_EQ(texts.find("\n" + name + ";", row + 1), std::string::npos) << name;
    }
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
    EXPECT_GT(pictures, 0);
    // The buttons' click sound, with its sound file.
    const std::string sounds = ReadWorldFile(m_DataFolder / "interface/sound.sfx");
    const std::smatch click = [&sounds] {
        std::smatch match;
        std::regex_search(sounds, match, std::regex(R"((^|\n)click = \{\s*file = \"([^\"]+)\")"));
        return match;
    }();
    ASSERT_FALSE(click.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(m_DataFolder / "sound" / click[2].str())) << click[2];
}

// The quick starts' dates lie within the game's start and end dates, and
// their four countries own land in the history. The small worlds share
// their land among three countries, none of them the United States or
// Japan, so the tiny world has no quick start of theirs yet.
TEST_P(FrontEndWorldTest, TheQuickStartsDatesAreInTheGameAndTheirCountriesOwnLand)
{
    CDefines defines;
    CDefines::LoadFromLua(defines);
    for (const char* date : {"1936.1.1", "1939.9.1", "1941.6.22", "1941.12.7"})
    {
        EXPECT_FALSE(COrvDate(date) < defines.GetStartDate()) << date;
        EXPECT_TRUE(COrvDate(date) < defines.GetEndDate()) << date;
    }

    if (GetParam() == EWorldSize::TINY)
        GTEST_SKIP() << "the tiny world has no United States and no Japan";
    std::set<std::string> owners;
    const std::regex owner(R"((^|\n)owner = (\w+))");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_DataFolder / "history/provinces"))
    {
        const std::string text = ReadWorldFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), owner); it != std::sregex_iterator(); ++it)
            owners.insert((*it)[2].str());
    }
    for (const char* tag : {"GER", "USA", "JAP", "SOV"})
        EXPECT_EQ(owners.count(tag), 1u) << tag;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrontEndWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
