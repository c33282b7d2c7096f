// The generated worlds' country screens: the six interface files read as the
// game reads the interface, with no error line; each screen's window and
// background type build, every element the screens' base looks up is in the
// window with the kind it is looked up as, both types come from the file the
// screen registers its reload under, every text the base shows is there,
// and a few countries have a skin of their own.

#include "interface_world_fixture.h"

#include "gui/button.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "screens/country_view.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
class CountryScreenWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        std::vector<std::string> files = {CORE_GUI_PATH, MENU_BAR_GUI_PATH};
        for (const std::string& screen : GetCountryScreenNames())
            files.push_back(GetCountryScreenGuiPath(screen));
        ReadGuiFiles(files);
    }
};
} // namespace

TEST_P(CountryScreenWorldTest, EveryScreenBuildsWithTheElementsTheBaseLooksUp)
{
    const std::vector<std::string>& names = GetCountryScreenNames();
    ASSERT_EQ(names.size(), GetCountryScreens().size());
    for (const SCountryScreen& screen : GetCountryScreens())
    {
        const std::string file = GetCountryScreenGuiPath(names.at(static_cast<std::size_t>(screen.m_Screen)));
        for (const char* type : {screen.m_WindowType, screen.m_BackgroundType})
        {
            const CGuiType* found = m_Gui->FindType(type);
            ASSERT_NE(found, nullptr) << type;
            EXPECT_EQ(found->GetSourceFile(), file) << type;
        }
        EXPECT_NE(m_Gui->CreateWindow(screen.m_BackgroundType), nullptr) << screen.m_BackgroundType;
        CWindow* window = m_Gui->CreateWindow(screen.m_WindowType);
        ASSERT_NE(window, nullptr) << screen.m_WindowType;
        for (const char* name : {CCountryView::CLOSE_BUTTON, CCountryView::LEFT_ARROW, CCountryView::RIGHT_ARROW})
            EXPECT_NE(dynamic_cast<CButton*>(window->FindButton(name)), nullptr) << screen.m_WindowType << " " << name;
        EXPECT_NE(window->FindInstantTextBox(CCountryView::AUTOMATION_TEXT), nullptr) << screen.m_WindowType;
        CIcon* skin = window->FindIcon(CCountryView::SKIN_ICON);
        ASSERT_NE(skin, nullptr) << screen.m_WindowType;
        EXPECT_NE(skin->GetDrawingObject(), nullptr) << screen.m_WindowType;
    }
    EXPECT_NE(BuildCountryScreenGfx().find(std::string("name = \"") + CCountryView::SKIN_SPRITE + "\""),
              std::string::npos);
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(CountryScreenWorldTest, TheTextsAndSomeSkinsAreThere)
{
    for (const char* key : {CCountryView::NORMAL_TEXT_KEY, CCountryView::AI_CONTROL_TEXT_KEY})
        EXPECT_NE(GetLocalisedText(key), key) << key;
    for (const SLocalisationRow& row : GetCountryScreenTextRows())
        EXPECT_NE(GetLocalisedText(row.m_Key), row.m_Key) << row.m_Key;
    EXPECT_NE(GetAutomationText(0), GetAutomationText(1));

    // The skins of a few countries only: the other countries keep the
    // default picture.
    std::vector<std::string> files;
    CVirtualFileSystem::ListFiles("gfx/interface/skins", files, nullptr);
    int skins = 0;
    for (const std::string& file : files)
        if (file.find("country_bg_") != std::string::npos)
            ++skins;
    EXPECT_EQ(skins, COUNTRY_SKIN_COUNT);
    std::int64_t length = 0;
    std::int64_t modified = 0;
    EXPECT_TRUE(CVirtualFileSystem::GetFileFacts(COUNTRY_SKIN_DEFAULT_PATH, length, modified));
    const std::vector<std::string> errors = WorldErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Sizes, CountryScreenWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
