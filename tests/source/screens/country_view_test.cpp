// The base of the country screens on the tiny generated world, its windows
// built from the world's interface files on the recording device: what the
// automation arrows post (and that a value outside the choices posts
// nothing), the lock while the computer runs the area, the entry the
// espionage and the theatre screens share, the rebuild on a reload, the
// country skin and the close button.

#include "screens/country_view.h"

#include "application/in_game_idler.h"
#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "commands/set_automation_command.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "mapobjects/orv_graphics.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/persistent.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{
// The interface files of the six screens.
std::vector<std::string> CountryScreenGuiFiles()
{
    std::vector<std::string> files;
    for (const std::string& screen : GetCountryScreenNames())
        files.push_back(GetCountryScreenGuiPath(screen));
    return files;
}

// A shell whose country screen toggles are counted; whether a screen is
// open is the test's to say.
class CToggleCountingShell : public CInGameIdler
{
public:
    explicit CToggleCountingShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}
    void ToggleCurrentCountryView() override { ++m_Toggles; }
    bool IsCountryViewOpen() const override { return m_Open; }

    int m_Toggles = 0;
    bool m_Open = true;
};

class CountryViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return CountryScreenGuiFiles(); }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
        m_Shell = std::make_unique<CToggleCountingShell>(m_Gui.get());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        m_Views.clear();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // The bare screen of the shell's list position, shown.
    CCountryView& MakeView(int screen)
    {
        const SCountryScreen& row = GetCountryScreens().at(static_cast<std::size_t>(screen));
        m_Views.push_back(std::make_unique<CBareCountryView>(*m_Shell, row.m_WindowType, row.m_BackgroundType,
                                                             row.m_AutomationIndex));
        CCountryView& view = *m_Views.back();
        EXPECT_NE(view.GetWindow(), nullptr) << row.m_WindowType;
        EXPECT_NE(view.GetBackgroundWindow(), nullptr) << row.m_BackgroundType;
        view.Show();
        return view;
    }

    CHumanPlayer& Player() { return State().FindHumanPlayer(m_Session->GetMachineId()); }
    static CButton* Button(const CCountryView& view, const char* name)
    {
        return dynamic_cast<CButton*>(view.GetWindow()->FindButton(name));
    }
    static std::string ShownChoice(const CCountryView& view)
    {
        const CInstantTextBox* text = view.GetWindow()->FindInstantTextBox(CCountryView::AUTOMATION_TEXT);
        return text != nullptr ? text->GetShownText() : "(no text box)";
    }
    // Copies of the commands posted and not yet executed.
    CCommandList Posted() const
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    }
    // The last posted command, if it is an automation command.
    std::unique_ptr<CSetAutomationCommand> LastPosted() const
    {
        CCommandList commands = Posted();
        if (commands.empty() || dynamic_cast<CSetAutomationCommand*>(commands.back().get()) == nullptr)
            return nullptr;
        return std::unique_ptr<CSetAutomationCommand>(static_cast<CSetAutomationCommand*>(commands.back().release()));
    }

    std::unique_ptr<CToggleCountingShell> m_Shell;
    std::vector<std::unique_ptr<CCountryView>> m_Views;
};
} // namespace

// From 0 either arrow posts 1 and from 1 either posts 0; from 5 the left
// arrow posts 0 and the right one, reaching 4, posts nothing; from 2 the
// right arrow posts 1. Nothing changes the record before the command runs;
// a step that posts nothing refreshes the screen and opens it again.
TEST_P(CountryViewTest, TheArrowsPostTheNextChoiceOrNothing)
{
    CCountryView& view = MakeView(CInGameIdler::PRODUCTION_SCREEN);
    constexpr int NONE = -1;
    const struct
    {
        int m_Stored;
        const char* m_Arrow;
        int m_Posted;
    } cases[] = {
        {0, CCountryView::LEFT_ARROW, 1}, {0, CCountryView::RIGHT_ARROW, 1}, {1, CCountryView::LEFT_ARROW, 0},
        {1, CCountryView::RIGHT_ARROW, 0}, {5, CCountryView::LEFT_ARROW, 0}, {5, CCountryView::RIGHT_ARROW, NONE},
        {2, CCountryView::LEFT_ARROW, 0},  {2, CCountryView::RIGHT_ARROW, 1},
    };
    for (const auto& c : cases)
    {
        const std::size_t before = Posted().size();
        Player().SetAutomation(1, c.m_Stored);
        const int toggles = m_Shell->m_Toggles;
        CButton* arrow = Button(view, c.m_Arrow);
        ASSERT_NE(arrow, nullptr) << c.m_Arrow;
        ClickButton(*arrow);
        EXPECT_EQ(Player().GetAutomation(1), c.m_Stored) << c.m_Stored << " " << c.m_Arrow;
        if (c.m_Posted == NONE)
        {
            EXPECT_EQ(Posted().size(), before) << c.m_Stored << " " << c.m_Arrow;
            EXPECT_EQ(m_Shell->m_Toggles, toggles + 2) << c.m_Stored << " " << c.m_Arrow;
            EXPECT_EQ(ShownChoice(view), "");
            continue;
        }
        ASSERT_EQ(Posted().size(), before + 1) << c.m_Stored << " " << c.m_Arrow;
        const std::unique_ptr<CSetAutomationCommand> posted = LastPosted();
        ASSERT_NE(posted, nullptr);
        EXPECT_EQ(posted->GetField(), CSetAutomationCommand::FIELD_ENTRY);
        EXPECT_EQ(posted->GetEntry(), 1);
        EXPECT_EQ(posted->GetValue(), c.m_Posted) << c.m_Stored << " " << c.m_Arrow;
        EXPECT_EQ(posted->GetSender(), m_Session->GetMachineId());
        EXPECT_EQ(m_Shell->m_Toggles, toggles) << "the command's run shows the screen again";
    }

    // The posted command run: the record holds the choice, and the screen
    // shown again names it.
    Player().SetAutomation(1, 0);
    const std::size_t before = Posted().size();
    ClickButton(*Button(view, CCountryView::LEFT_ARROW));
    ASSERT_EQ(Posted().size(), before + 1);
    const std::unique_ptr<CSetAutomationCommand> posted = LastPosted();
    ASSERT_NE(posted, nullptr);
    ASSERT_TRUE(posted->IsValid());
    posted->Execute();
    EXPECT_EQ(Player().GetAutomation(1), 1);
    view.Show();
    EXPECT_EQ(ShownChoice(view), GetLocalisedText(CCountryView::AI_CONTROL_TEXT_KEY));
}

// While the computer runs the area every element is disabled but the two
// arrows and the close button; handing it back enables them all again.
TEST_P(CountryViewTest, TheAreaRunByTheComputerLocksTheScreenButTheArrowsAndTheClose)
{
    CCountryView& view = MakeView(CInGameIdler::DIPLOMACY_SCREEN);
    CIcon* skin = view.GetWindow()->FindIcon(CCountryView::SKIN_ICON);
    ASSERT_NE(skin, nullptr);
    const char* usable[] = {CCountryView::LEFT_ARROW, CCountryView::RIGHT_ARROW, CCountryView::CLOSE_BUTTON};
    for (const int value : {1, 0, 1, 0})
    {
        Player().SetAutomation(0, value);
        view.UpdateAutomation();
        EXPECT_EQ(ShownChoice(view), GetAutomationText(value)) << value;
        EXPECT_EQ(skin->IsButtonEnabled(), value != 1) << value;
        for (const char* name : usable)
        {
            ASSERT_NE(Button(view, name), nullptr) << name;
            EXPECT_TRUE(Button(view, name)->IsButtonEnabled()) << name << " " << value;
        }
    }
    EXPECT_NE(GetAutomationText(0), GetAutomationText(1));
    EXPECT_FALSE(GetAutomationText(0).empty());
    EXPECT_EQ(GetAutomationText(2), "");
    EXPECT_EQ(GetAutomationText(-1), "");
}

// The espionage and the theatre screens show and post entry 4.
TEST_P(CountryViewTest, TheEspionageAndTheTheatreScreensShareEntryFour)
{
    CCountryView& espionage = MakeView(CInGameIdler::INTELLIGENCE_SCREEN);
    CCountryView& theatres = MakeView(CInGameIdler::THEATRE_SCREEN);
    Player().SetAutomation(4, 1);
    for (CCountryView* view : {&espionage, &theatres})
    {
        view->UpdateAutomation();
        EXPECT_EQ(view->GetAutomationIndex(), 4);
        EXPECT_EQ(ShownChoice(*view), GetLocalisedText(CCountryView::AI_CONTROL_TEXT_KEY));
        const std::size_t before = Posted().size();
        ClickButton(*Button(*view, CCountryView::RIGHT_ARROW));
        ASSERT_EQ(Posted().size(), before + 1);
        const std::unique_ptr<CSetAutomationCommand> posted = LastPosted();
        ASSERT_NE(posted, nullptr);
        EXPECT_EQ(posted->GetEntry(), 4);
        EXPECT_EQ(posted->GetValue(), 0);
    }
}

// The window type's file read again: new windows, hidden until the screen
// is opened, with the buttons and the choice on the new window.
TEST_P(CountryViewTest, AReloadBuildsBothWindowsAnewAndHidden)
{
    CCountryView& view = MakeView(CInGameIdler::POLITICS_SCREEN);
    ASSERT_TRUE(view.IsOpen());
    CWindow* oldWindow = view.GetWindow();
    CWindow* oldBackground = view.GetBackgroundWindow();
    const std::string file = GetCountryScreenGuiPath("politics");
    ASSERT_TRUE(CReloadDispatcher::IsRegistered(file));
    ASSERT_TRUE(CReloadDispatcher::ReloadFile(file));
    ASSERT_NE(view.GetWindow(), nullptr);
    ASSERT_NE(view.GetBackgroundWindow(), nullptr);
    EXPECT_NE(view.GetWindow(), oldWindow);
    EXPECT_NE(view.GetBackgroundWindow(), oldBackground);
    EXPECT_TRUE(oldWindow->IsKilled());
    EXPECT_TRUE(oldBackground->IsKilled());
    EXPECT_FALSE(view.IsOpen());
    EXPECT_FALSE(view.GetWindow()->IsVisible());
    EXPECT_FALSE(view.GetBackgroundWindow()->IsVisible());
    EXPECT_EQ(ShownChoice(view), GetLocalisedText(CCountryView::NORMAL_TEXT_KEY));

    view.Show();
    EXPECT_TRUE(view.IsOpen());
    const std::size_t before = Posted().size();
    ClickButton(*Button(view, CCountryView::LEFT_ARROW));
    EXPECT_EQ(Posted().size(), before + 1) << "the glue is attached once, to the new button";
    const int toggles = m_Shell->m_Toggles;
    ClickButton(*Button(view, CCountryView::CLOSE_BUTTON));
    EXPECT_EQ(m_Shell->m_Toggles, toggles + 1);

    m_Views.clear();
    EXPECT_FALSE(CReloadDispatcher::IsRegistered(file));
}

// A country with a skin file shows it; a country without one keeps what
// the icon showed.
TEST_P(CountryViewTest, TheSkinIsTakenOnlyWhereItsFileExists)
{
    const CCountry* skinned = nullptr;
    const CCountry* plain = nullptr;
    for (const auto& country : State().GetCountries())
    {
        if (country == nullptr || !CInGameIdler::IsFileNameTag(country->GetTag()))
            continue;
        std::int64_t length = 0;
        std::int64_t modified = 0;
        const bool has = CVirtualFileSystem::GetFileFacts(GetCountrySkinPath(country->GetTag().ToString()), length,
                                                          modified);
        if (has && skinned == nullptr)
            skinned = &*country;
        if (!has && plain == nullptr)
            plain = &*country;
    }
    ASSERT_NE(skinned, nullptr);
    ASSERT_NE(plain, nullptr);

    CCountryView& view = MakeView(CInGameIdler::TECHNOLOGY_SCREEN);
    CIcon* icon = view.GetWindow()->FindIcon(CCountryView::SKIN_ICON);
    ASSERT_NE(icon, nullptr);
    const CGraphicalObject* initial = icon->GetDrawingObject();

    State().SetLocalTag(plain->GetTag());
    view.RefreshSkin();
    EXPECT_EQ(icon->GetDrawingObject(), initial);
    EXPECT_EQ(view.GetShownSkin(), "");

    State().SetLocalTag(skinned->GetTag());
    view.RefreshSkin();
    const CGraphicalObject* shown = icon->GetDrawingObject();
    EXPECT_NE(shown, initial);
    EXPECT_EQ(view.GetShownSkin(), GetCountrySkinPath(skinned->GetTag().ToString()));

    State().SetLocalTag(plain->GetTag());
    view.RefreshSkin();
    EXPECT_EQ(icon->GetDrawingObject(), shown);

    // The reload keeps the skin on the new window.
    view.Reload();
    EXPECT_NE(view.GetWindow()->FindIcon(CCountryView::SKIN_ICON)->GetDrawingObject(), nullptr);
    EXPECT_EQ(view.GetShownSkin(), GetCountrySkinPath(skinned->GetTag().ToString()));
}

// The close button toggles the open screen shut, unless the screen is
// pinned or the shell has no screen open.
TEST_P(CountryViewTest, TheCloseButtonTogglesUnlessPinned)
{
    CCountryView& view = MakeView(CInGameIdler::DIPLOMACY_SCREEN);
    CButton* close = Button(view, CCountryView::CLOSE_BUTTON);
    ASSERT_NE(close, nullptr);
    ClickButton(*close);
    EXPECT_EQ(m_Shell->m_Toggles, 1);
    view.SetPinned(true);
    ClickButton(*close);
    EXPECT_EQ(m_Shell->m_Toggles, 1);
    view.SetPinned(false);
    m_Shell->m_Open = false;
    ClickButton(*close);
    EXPECT_EQ(m_Shell->m_Toggles, 1);
}

INSTANTIATE_TEST_SUITE_P(Worlds, CountryViewTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
