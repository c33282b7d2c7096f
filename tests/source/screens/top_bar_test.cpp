// The top bar on the tiny generated world, its window built from the
// world's interface files on the recording device: the speed indicator's and
// the pause background's frames, the date, flag and name written only when
// they change, the speed buttons by who may change the speed, and the
// rebuild when the bar's file is read again.

#include "screens/top_bar.h"

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "country/country.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_object.h"
#include "persistence/persistent.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// A shell that counts the calls the bar's buttons make.
class CCountingShell : public CInGameIdler
{
public:
    CCountingShell(CGui* gui, bool multiplayer)
        : CInGameIdler(nullptr, gui, nullptr, multiplayer, SConnectRequest())
    {
    }
    void IncreaseSpeed() override { ++m_SpeedUps; }
    void DecreaseSpeed() override { ++m_SpeedDowns; }
    void TogglePause() override
    {
        ++m_PauseToggles;
        CInGameIdler::TogglePause();
    }

    int m_SpeedUps = 0;
    int m_SpeedDowns = 0;
    int m_PauseToggles = 0;
};

// A left click completed over the element, as the GUI's dispatch hands it on.
void Click(CButton& button)
{
    button.OnCollision(0);
    SInputEvent press;
    press.m_Button = INPUT_BUTTON_LEFT;
    press.m_Action = INPUT_ACTION_PRESSED;
    button.HandleInput(press, nullptr);
    SInputEvent release = press;
    release.m_Action = INPUT_ACTION_RELEASED;
    button.HandleInput(release, nullptr);
}

class TopBarTest : public LocalSessionWorldTest
{
protected:
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        ReadInterfaceTypes(*m_Graphics);
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        ASSERT_TRUE(ReadPersistentFile(TOP_BAR_GUI_PATH, *m_Gui));
        m_Gui->ResolveTypes();
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
    }
    void TearDown() override
    {
        m_Bar.reset();
        m_Shell.reset();
        m_Gui.reset();
        m_Graphics.reset();
        CTextDatabase::SetInstance(nullptr);
        LocalSessionWorldTest::TearDown();
    }

    // A shell on the session given (none: no session) and its bar, shown.
    void MakeBar(bool multiplayer = false, bool withSession = true)
    {
        m_Bar.reset();
        m_Shell.reset();
        m_Shell = std::make_unique<CCountingShell>(m_Gui.get(), multiplayer);
        m_Shell->SetSession(withSession ? m_Session.get() : nullptr);
        m_Bar = std::make_unique<CTopBar>(*m_Shell);
        m_Bar->Show();
        ASSERT_NE(m_Bar->GetWindow(), nullptr);
    }

    CIcon* Icon(const char* name) const { return m_Bar->GetWindow()->FindIcon(name); }
    CButton* Button(const char* name) const { return dynamic_cast<CButton*>(m_Bar->GetWindow()->FindButton(name)); }
    CInstantTextBox* Text(const char* name) const { return m_Bar->GetWindow()->FindInstantTextBox(name); }

    void SetPaused(bool paused)
    {
        if (m_Shell->IsPaused() != paused)
            m_Shell->CInGameIdler::TogglePause();
        ASSERT_EQ(m_Shell->IsPaused(), paused);
    }

    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
    std::unique_ptr<CCountingShell> m_Shell;
    std::unique_ptr<CTopBar> m_Bar;
};
} // namespace

TEST_P(TopBarTest, TheSpeedIndicatorShowsThePauseOrTheSpeed)
{
    MakeBar();
    const struct
    {
        bool m_Paused;
        int m_Speed;
        int m_Frame;
    } cases[] = {
        {true, CGameState::SLOWEST_SPEED, 1}, {true, CGameState::FASTEST_SPEED, 1},
        {false, CGameState::SLOWEST_SPEED, 2}, {false, 2, 4},
        {false, CGameState::FASTEST_SPEED, 6},
    };
    CIcon* indicator = Icon("speed_indicator");
    ASSERT_NE(indicator, nullptr);
    for (const auto& c : cases)
    {
        SetPaused(c.m_Paused);
        State().SetSpeed(c.m_Speed);
        m_Bar->Update();
        EXPECT_EQ(indicator->GetObjectParameter(), c.m_Frame) << c.m_Paused << " " << c.m_Speed;
        // The frame is the bar's choice: the indicator still takes clicks.
        EXPECT_FALSE(indicator->IsDisabled()) << c.m_Frame;
    }
    const int toggles = m_Shell->m_PauseToggles;
    Click(*indicator);
    EXPECT_EQ(m_Shell->m_PauseToggles, toggles + 1);
    EXPECT_TRUE(m_Shell->IsPaused());
}

// The frame follows the pause every frame; the text only when the bar is
// built again.
TEST_P(TopBarTest, ThePauseBackgroundFollowsThePauseAndItsTextOnlyTheRebuild)
{
    MakeBar();
    CIcon* background = Icon("pause_bg");
    CInstantTextBox* text = Text("pause_bg_label");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(background->GetObjectParameter(), CTopBar::RUNNING_FRAME);
    EXPECT_EQ(text->GetShownText(), GetLocalisedText(CTopBar::RUNNING_TEXT_KEY));

    Click(*background);
    ASSERT_TRUE(m_Shell->IsPaused());
    m_Bar->UpdatePauseBackground();
    EXPECT_EQ(background->GetObjectParameter(), CTopBar::PAUSED_FRAME);
    EXPECT_EQ(text->GetShownText(), GetLocalisedText(CTopBar::RUNNING_TEXT_KEY));

    m_Bar->Reload();
    EXPECT_EQ(Icon("pause_bg")->GetObjectParameter(), CTopBar::PAUSED_FRAME);
    EXPECT_EQ(Text("pause_bg_label")->GetShownText(), GetLocalisedText(CTopBar::PAUSED_TEXT_KEY));
    EXPECT_NE(GetLocalisedText(CTopBar::PAUSED_TEXT_KEY), GetLocalisedText(CTopBar::RUNNING_TEXT_KEY));
}

TEST_P(TopBarTest, TheDateIsWrittenOnlyWhenItChanges)
{
    MakeBar();
    State().SetDate(COrvDate("1936.2.1.14"));
    CInstantTextBox* date = Text("DateText");
    ASSERT_NE(date, nullptr);
    m_Bar->Update();
    EXPECT_EQ(date->GetShownText(), "14:00 1, February 1936");
    const int written = date->GetTextCount();
    m_Bar->Update();
    m_Bar->UpdatePauseBackground();
    EXPECT_EQ(date->GetTextCount(), written);

    State().SetDate(COrvDate("1936.2.1.15"));
    m_Bar->Update();
    EXPECT_EQ(date->GetShownText(), "15:00 1, February 1936");
    EXPECT_EQ(date->GetTextCount(), written + 1);
    EXPECT_EQ(m_Bar->GetLastShownDate(), COrvDate("1936.2.1.15"));
}

// The flag is the shield of the player's country; the name its own.
TEST_P(TopBarTest, TheFlagAndTheNameAreWrittenOnlyWhenTheCountryChanges)
{
    MakeBar();
    CIcon* flag = Icon("player_flag");
    CInstantTextBox* name = Text("CountryName");
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(name, nullptr);
    const CCountryTag first = State().GetLocalTag();
    m_Bar->Update();
    EXPECT_EQ(flag->GetCountryIndex(), first.GetIndex());
    const auto* shield = dynamic_cast<const CShieldObject*>(flag->GetDrawingObject());
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetCountry(), first);
    EXPECT_FALSE(first.GetName().empty());
    EXPECT_EQ(name->GetShownText(), first.GetName());
    const int written = name->GetTextCount();
    m_Bar->Update();
    EXPECT_EQ(name->GetTextCount(), written);

    const CCountryTag second = State().GetCountries().at(2)->GetTag();
    ASSERT_NE(second.GetIndex(), first.GetIndex());
    State().SetLocalTag(second);
    m_Bar->Update();
    EXPECT_EQ(flag->GetCountryIndex(), second.GetIndex());
    EXPECT_EQ(shield->GetCountry(), second);
    EXPECT_EQ(name->GetShownText(), second.GetName());
    EXPECT_EQ(name->GetTextCount(), written + 1);
    EXPECT_EQ(m_Bar->GetLastShownTag(), second);

    // A picture made anew shows the country the flag holds.
    flag->ReplaceSprite(MASKED_SHIELD_SPRITE);
    const auto* remade = dynamic_cast<const CShieldObject*>(flag->GetDrawingObject());
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->GetCountry(), second);
}

// Only a machine that keeps time changes the speed: a single-player game or
// the host. A client (a multiplayer game without the authority) sees both
// buttons disabled, and clicks on them reach nobody.
TEST_P(TopBarTest, TheSpeedButtonsWorkOnlyWhereThisMachineMayChangeTheSpeed)
{
    const struct
    {
        bool m_Multiplayer;
        bool m_Session;
        bool m_MayChange;
    } cases[] = {
        {false, true, true},
        {true, true, true},
        {true, false, false},
    };
    for (const auto& c : cases)
    {
        MakeBar(c.m_Multiplayer, c.m_Session);
        EXPECT_EQ(m_Shell->MayChangeSpeed(), c.m_MayChange) << c.m_Multiplayer << c.m_Session;
        CButton* up = Button("button_speedup");
        CButton* down = Button("button_speeddown");
        ASSERT_NE(up, nullptr);
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(up->IsDisabled(), !c.m_MayChange);
        EXPECT_EQ(down->IsDisabled(), !c.m_MayChange);
        Click(*up);
        Click(*down);
        Click(*down);
        EXPECT_EQ(m_Shell->m_SpeedUps, c.m_MayChange ? 1 : 0);
        EXPECT_EQ(m_Shell->m_SpeedDowns, c.m_MayChange ? 2 : 0);
    }
}

// The bar's file read again: a new window in place of the old, shown as the
// old one was, with its buttons attached and the date and country it showed
// kept.
TEST_P(TopBarTest, AReloadOfItsFileRebuildsTheWindow)
{
    MakeBar();
    m_Bar->Update();
    CWindow* old = m_Bar->GetWindow();
    const COrvDate shown = m_Bar->GetLastShownDate();
    EXPECT_TRUE(CReloadDispatcher::IsRegistered(TOP_BAR_GUI_PATH));
    ASSERT_TRUE(CReloadDispatcher::ReloadFile(TOP_BAR_GUI_PATH));
    ASSERT_NE(m_Bar->GetWindow(), nullptr);
    EXPECT_NE(m_Bar->GetWindow(), old);
    EXPECT_TRUE(old->IsKilled());
    EXPECT_TRUE(m_Bar->GetWindow()->IsVisible());
    EXPECT_EQ(m_Bar->GetLastShownDate(), shown);
    Click(*Button("button_speedup"));
    EXPECT_EQ(m_Shell->m_SpeedUps, 1) << "the glue is attached once, to the new button";

    m_Bar->Hide();
    m_Bar->Reload();
    EXPECT_FALSE(m_Bar->GetWindow()->IsVisible());
    m_Bar.reset();
    EXPECT_FALSE(CReloadDispatcher::IsRegistered(TOP_BAR_GUI_PATH));
}

INSTANTIATE_TEST_SUITE_P(Worlds, TopBarTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
