// The settings screen on the generated interface: both forms build with
// every element the screen looks up (the in-game one without the counter
// scale), every text it shows is there; the steps through display modes,
// refresh rates, multisampling levels and intervals; the lower bounds of the
// speeds; Back putting the volumes back; a switched-off sound left off; the
// pending mode's texts; a world without display modes; a failed save.

#include "interface_world_fixture.h"

#include "application/orv_idler.h"
#include "frontend/settings_screen.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The screen's form of the test: it writes down the dialogs it opens.
class CTestSettingsScreen : public CSettingsScreen
{
public:
    // The list of dialogs belongs to the fixture and is held by reference. It must outlive the
    // screen, and it goes on growing when a test opens a second screen.
    CTestSettingsScreen(COrvIdler& idler, CGraphics* graphics, CGui* gui, const std::string& type,
                        std::vector<std::string>& dialogs)
        : CSettingsScreen(idler, graphics, gui, nullptr, type), m_Dialogs(dialogs)
    {
    }
    // The description is left out, so an entry reads like "DefaultInfoDialog RESTART_REQ".
    void OpenInfoDialog(const char* title, const char*) override
    {
        m_Dialogs.push_back(std::string(INFO_DIALOG) + " " + title);
    }
    // Here the description is kept after a colon, because a test looks for words inside it.
    void OpenInfoText(const char* title, const std::string& description) override
    {
        m_Dialogs.push_back(std::string(INFO_DIALOG) + " " + title + ": " + description);
    }
    // Stands in for the base class's closing: it counts the call, puts previewed volumes back and
    // hides the window. The object stays usable, so a test can call Show again and the count runs
    // on.
    void Close() override
    {
        ++m_Closes;
        RestoreVolumes();
        Hide();
    }
    int m_Closes = 0;
    std::vector<std::string>& m_Dialogs;
};

// What a test changes of the process's settings, put back after it.
struct SSettingsSnapshot
{
    CGraphicsSettings m_Graphics;
    CMapRenderingOptions m_Map;
    // Master, effects and music volume, then scroll and zoom speed. The constructor fills the
    // array in this order and the destructor reads it by index, so the two must change together.
    std::array<float, 5> m_Values;
    std::int32_t m_Autosave;

    // Copies the settings as they are at this moment, so it has to be built before a test changes
    // anything.
    SSettingsSnapshot()
        : m_Graphics(CSettings::GetInstance().GetGraphics()), m_Map(CSettings::GetInstance().GetMapRenderingOptions()),
          m_Values{CSettings::GetInstance().GetMasterVolume(), CSettings::GetInstance().GetSoundFxVolume(),
                   CSettings::GetInstance().GetMusicVolume(), CSettings::GetInstance().GetScrollSpeed(),
                   CSettings::GetInstance().GetZoomSpeed()},
          m_Autosave(CSettings::GetInstance().GetAutosave())
    {
    }
    // The getters for graphics and map options return references, so assigning through them
    // overwrites the live settings. The pending mode is static state of the screen class and would
    // otherwise reach the next test.
    ~SSettingsSnapshot()
    {
        CSettings& settings = CSettings::GetInstance();
        settings.GetGraphics() = m_Graphics;
        settings.GetMapRenderingOptions() = m_Map;
        settings.SetMasterVolume(m_Values[0]);
        settings.SetSoundFxVolume(m_Values[1]);
        settings.SetMusicVolume(m_Values[2]);
        settings.SetScrollSpeed(m_Values[3]);
        settings.SetZoomSpeed(m_Values[4]);
        settings.SetAutosave(m_Autosave);
        CSettingsScreen::ClearPending();
    }
};

class SettingsScreenWorldTest : public InterfaceWorldTest
{
protected:
    void SetUp() override
    {
        InterfaceWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // Takes whatever .gui files the interface folder lists, base files first, instead of a
        // fixed selection.
        ReadGuiFiles(CDirectorySettings::Get().ListFiles(DIRECTORY_INTERFACE, "", ".gui",
                                                         CDirectorySettings::LIST_BASE_FIRST));
        // Must come before the graphics settings are replaced below, or the test's own modes would
        // be put back at the end.
        m_Snapshot = std::make_unique<SSettingsSnapshot>();
        // The arguments of AddDisplayMode are width, rate, height. The two entries of 1024x768
        // become one mode with two rates, so the list has modes 0 to 2 and only mode 0 has a
        // second rate to step to.
        CGraphicsSettings modes(SCREEN_WIDTH, SCREEN_HEIGHT);
        modes.AddDisplayMode(1024, 60, 768);
        modes.AddDisplayMode(1024, 75, 768);
        modes.AddDisplayMode(1280, 60, 1024);
        modes.AddDisplayMode(1600, 60, 1200);
        modes.SetRefreshRate(60);
        CSettings::GetInstance().GetGraphics() = modes;
        CSettingsScreen::ClearPending();
        // The table of multisampling levels is static, so it is reset before and after a test to
        // keep one test's levels out of the next.
        CGraphicsSettings::ResetMultiSampleTable();
    }
    // The screen goes first, while the graphics and GUI it was given still exist; then the
    // snapshot restores the settings, and only then does the base fixture take down the world.
    void TearDown() override
    {
        m_Screen.reset();
        m_Snapshot.reset();
        CGraphicsSettings::ResetMultiSampleTable();
        InterfaceWorldTest::TearDown();
    }

    // Builds and shows a new screen. The one from an earlier call is destroyed, so a reference
    // kept from that call must not be used any more.
    CTestSettingsScreen& Open(const char* type = "menu_settings")
    {
        m_Screen = std::make_unique<CTestSettingsScreen>(m_Idler, m_Graphics.get(), m_Gui.get(), type, m_Dialogs);
        m_Screen->Show();
        return *m_Screen;
    }
    // Looks in the current screen's window, so Open has to come first.
    CWindow& Page(const char* name) const
    {
        CWindow* page = m_Screen->GetWindow()->FindWindow(name);
        EXPECT_NE(page, nullptr) << name;
        return *page;
    }
    CScrollbar* Slider(const char* page, const char* name) const { return Page(page).FindScrollbar(name); }

    COrvIdler m_Idler;
    std::vector<std::string> m_Dialogs;
    std::unique_ptr<SSettingsSnapshot> m_Snapshot;
    std::unique_ptr<CTestSettingsScreen> m_Screen;
};

// Runs the same table of pages over the main menu's form and the in-game form, since the same
// screen code looks its elements up in both.
TEST_P(SettingsScreenWorldTest, BothFormsHoldEveryElementAndText)
{
    // Checked before a screen is built, so a problem in reading the interface files shows up as
    // such.
    EXPECT_EQ(WorldErrors(), std::vector<std::string>());
    for (const char* type : {"menu_settings", "menu_settings_ingame"})
    {
        SCOPED_TRACE(type);
        CTestSettingsScreen& screen = Open(type);
        ASSERT_NE(screen.GetWindow(), nullptr);
        CWindow& window = *screen.GetWindow();
        for (const char* name : {"ApplyButton", "BackButton", "settings_tab_1", "settings_tab_2", "settings_tab_3",
                                 "settings_tab_4"})
            EXPECT_NE(window.FindButton(name), nullptr) << name;
        // What one page must hold, sorted by the kind of element, because the lookup differs by
        // kind.
        struct SPageElements
        {
            const char* m_Page;
            std::vector<std::string> m_Buttons, m_Boxes, m_Sliders, m_Texts;
        };
        const SPageElements pages[] = {
            {"menu_settings_GAME", {"decrease_autosave_button", "increase_autosave_button"}, {}, {}, {"autosave_value"}},
            {"menu_settings_VIDEO",
             {"decrease_resolution_button", "increase_resolution_button", "decrease_refreshrate_button",
              "increase_refreshrate_button", "decrease_multisample_button", "increase_multisample_button"},
             {"trees_checkbox", "water_checkbox", "hierarchy_checkbox", "unit_name_checkbox", "counters_checkbox"},
             {"gamma_slider", "counter_slider"},
             {"resolution_value", "refreshrate_value", "multisample_value"}},
            {"menu_settings_AUDIO", {}, {}, {"mastervolume_slider", "effectvolume_slider", "musicvolume_slider"}, {}},
            {"menu_settings_CONTROLS", {}, {"legacy_camera_checkbox"}, {"scrollspeed_slider", "zoomspeed_slider"}, {}},
        };
        for (const SPageElements& expected : pages)
        {
            CWindow& page = Page(expected.m_Page);
            for (const std::string& name : expected.m_Buttons)
                EXPECT_NE(page.FindButton(name), nullptr) << name;
            for (const std::string& name : expected.m_Boxes)
                EXPECT_NE(page.FindCheckBox(name), nullptr) << name;
            for (const std::string& name : expected.m_Sliders)
                EXPECT_NE(page.FindScrollbar(name), nullptr) << name;
            // Searching backwards from position 0 can only match at the start, so this asks that
            // the text does not begin with the marker for a missing element.
            for (const std::string& name : expected.m_Texts)
                EXPECT_NE(ElementText(page, name).rfind("<missing", 0), 0u) << name;
        }
        const bool inGame = std::string(type) == "menu_settings_ingame";
        // Compares two truths, so it works both ways: the slider must be absent in the in-game
        // form and present in the other.
        EXPECT_EQ(Page("menu_settings_VIDEO").FindScrollbar("counter_scale_slider") == nullptr, inGame);
    }
    for (const char* key : {"NEVER", "WEEKLY", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR", "RESTART_REQ",
                            "RESTART_REQ_DESC", "SM_ALERT", "SM_WP"})
        EXPECT_NE(GetLocalisedText(key), key) << key;
}

// The step is a static function, so it is tested without a world. With levels 2 and 4 the cycle
// upwards is 0, 2, 4, 0, where 0 is off; downwards it is 0, 4, 2, 0.
TEST(SettingsScreenSteps, MultisampleLevelsStepThroughTheSupportedOnesAndOff)
{
    const std::vector<int> two_and_four = {2, 4};
    struct SCase
    {
        int m_Level, m_Direction, m_Expected;
    };
    for (const SCase& step : {SCase{0, 1, 2}, SCase{2, 1, 4}, SCase{4, 1, 0}, SCase{0, -1, 4}, SCase{4, -1, 2},
                              SCase{2, -1, 0}})
        EXPECT_EQ(CSettingsScreen::StepMultisampleLevel(step.m_Level, step.m_Direction, two_and_four),
                  step.m_Expected)
            << step.m_Level << " " << step.m_Direction;
    // With no supported level, off is the only stop and a step stays there.
    EXPECT_EQ(CSettingsScreen::StepMultisampleLevel(0, 1, {}), 0);
}

// Opens on 1024x768 at 60 Hz, the first mode and its first rate, and follows the indices and the
// shown texts through the steps.
TEST_P(SettingsScreenWorldTest, StepsWrapAndTheModeTextsFollow)
{
    CTestSettingsScreen& screen = Open();
    CWindow& video = Page("menu_settings_VIDEO");
    EXPECT_EQ(screen.GetSelectedMode(), 0);
    EXPECT_EQ(ElementText(video, "resolution_value"), "1024x768");
    screen.StepRefreshRate(1);
    EXPECT_EQ(ElementText(video, "refreshrate_value"), "75 Hz");
    // The rate was at index 1 before this step; the new mode has a single rate, so the index has
    // to go back to 0.
    screen.StepResolution(-1);
    EXPECT_EQ(screen.GetSelectedMode(), 2) << "down from the first mode is the last";
    EXPECT_EQ(screen.GetSelectedRate(), 0);
    EXPECT_EQ(ElementText(video, "resolution_value"), "1600x1200");
    screen.StepRefreshRate(1);
    EXPECT_EQ(screen.GetSelectedRate(), 0) << "a mode of one rate wraps to it";

    const int autosave = screen.GetAutosave();
    screen.StepAutosave(-1);
    // There are six intervals, and adding 5 modulo 6 is one step down without a negative number:
    // from 0 it gives 5, from 3 it gives 2.
    EXPECT_EQ(screen.GetAutosave(), (autosave + 5) % 6);
    // One step down and two up end one above the start; from 5 that wraps to 0.
    screen.StepAutosave(1);
    screen.StepAutosave(1);
    EXPECT_EQ(ElementText(Page("menu_settings_GAME"), "autosave_value"),
              GetLocalisedText(CSettings::IntervalToString((autosave + 1) % 6)));
}

TEST_P(SettingsScreenWorldTest, SpeedsKeepTheirLowerBounds)
{
    CSettings& settings = CSettings::GetInstance();
    CTestSettingsScreen& screen = Open();
    // Slider values are thousandths: 3000 stands for 3, which is below the scroll speed's bound
    // and is stored as 5. The zoom slider at 0 is stored as 1.
    Slider("menu_settings_CONTROLS", "scrollspeed_slider")->SetValue(3000, false, false);
    Slider("menu_settings_CONTROLS", "zoomspeed_slider")->SetValue(0, false, false);
    screen.StoreControlValues();
    EXPECT_EQ(settings.GetScrollSpeed(), 5.0f);
    EXPECT_EQ(settings.GetZoomSpeed(), 1.0f);
}

TEST_P(SettingsScreenWorldTest, BackPutsThePreviewedVolumesBack)
{
    CSettings& settings = CSettings::GetInstance();
    // Set before the screen opens, since this is the value that closing must bring back.
    settings.SetMusicVolume(40.0f);
    CTestSettingsScreen& screen = Open();
    Slider("menu_settings_AUDIO", "musicvolume_slider")->SetValue(90000, false, false);
    // A preview writes straight into the settings, 90000 on the slider becoming 90.0, so that the
    // change takes effect before Apply. That is why closing has to undo it.
    screen.PreviewVolumes();
    EXPECT_EQ(settings.GetMusicVolume(), 90.0f);
    screen.Close();
    EXPECT_EQ(settings.GetMusicVolume(), 40.0f);
}

TEST_P(SettingsScreenWorldTest, SwitchedOffSoundStaysOff)
{
    CSettings& settings = CSettings::GetInstance();
    // A negative volume marks the sound as switched off. The slider cannot show that, so neither
    // the preview nor Apply may write the slider's position over it.
    settings.SetMasterVolume(-1.0f);
    CTestSettingsScreen& screen = Open();
    screen.PreviewVolumes();
    screen.Apply();
    EXPECT_EQ(settings.GetMasterVolume(), -1.0f);
}

// Follows a mode change through two Applies: the first leaves mode 1 pending, the second, with the
// running mode selected again, takes the pending one back.
TEST_P(SettingsScreenWorldTest, AnotherModeWaitsForARestartUntilTheCurrentOneIsApplied)
{
    CTestSettingsScreen& screen = Open();
    screen.StepResolution(1);
    screen.Apply();
    EXPECT_EQ(m_Dialogs, std::vector<std::string>{"DefaultInfoDialog RESTART_REQ"});
    EXPECT_EQ(CSettingsScreen::GetPendingModeIndex(), 1);
    EXPECT_EQ(screen.m_Closes, 1) << "a restart leaves the in-game menu behind the dialog";
    // The settings already hold the new width, although the screen goes on in the old mode until a
    // restart.
    EXPECT_EQ(CSettings::GetInstance().GetGraphics().GetWidth(), 1280);
    screen.Show();
    // The running mode comes first and the pending one in brackets. The rate is shown in the same
    // way even when both are 60 Hz.
    EXPECT_EQ(ElementText(Page("menu_settings_VIDEO"), "resolution_value"), "1024x768 (1280x1024)");
    EXPECT_EQ(ElementText(Page("menu_settings_VIDEO"), "refreshrate_value"), "60 Hz (60 Hz)");

    // Cleared so that the second Apply is judged by its own dialogs alone.
    m_Dialogs.clear();
    screen.Apply();
    EXPECT_TRUE(m_Dialogs.empty());
    EXPECT_EQ(CSettingsScreen::GetPendingModeIndex(), -1);
    // The count runs on from the first Apply: 1 and then 2 more make 3.
    EXPECT_EQ(screen.m_Closes, 3) << "no restart: two closes lead back to the game";
    EXPECT_EQ(ElementText(Page("menu_settings_VIDEO"), "resolution_value"), "1024x768");
}

TEST_P(SettingsScreenWorldTest, WithoutDisplayModesTheSizeStaysAndNoRestartIsAsked)
{
    // Replaces the modes from SetUp with an empty list before the screen opens. The steps then
    // have nowhere to go, and Apply must leave the width as it was.
    CSettings::GetInstance().GetGraphics() = CGraphicsSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    CTestSettingsScreen& screen = Open();
    screen.StepResolution(1);
    screen.StepRefreshRate(1);
    screen.Apply();
    EXPECT_TRUE(m_Dialogs.empty());
    EXPECT_EQ(CSettings::GetInstance().GetGraphics().GetWidth(), SCREEN_WIDTH);
}

// A window size and rate the display's list lacks stay through an Apply
// that changes something else; a step leads into the list.
TEST_P(SettingsScreenWorldTest, AnApplyKeepsACurrentModeTheListLacks)
{
    // Neither entry is the current size, and no entry has the rate of 75, so the screen opens with
    // mode -1 and takes its text from the size itself.
    CGraphicsSettings modes(SCREEN_WIDTH, SCREEN_HEIGHT);
    modes.AddDisplayMode(1600, 0, 900);
    modes.AddDisplayMode(1280, 60, 1024);
    modes.SetRefreshRate(75);
    CSettings::GetInstance().GetGraphics() = modes;
    CTestSettingsScreen& screen = Open();
    EXPECT_EQ(screen.GetSelectedMode(), -1);
    EXPECT_EQ(ElementText(Page("menu_settings_VIDEO"), "resolution_value"),
              std::to_string(SCREEN_WIDTH) + "x" + std::to_string(SCREEN_HEIGHT));
    // Gives Apply something to store that has nothing to do with the display.
    screen.StepAutosave(1);
    screen.Apply();
    const CGraphicsSettings& graphics = CSettings::GetInstance().GetGraphics();
    EXPECT_EQ(graphics.GetWidth(), SCREEN_WIDTH);
    EXPECT_EQ(graphics.GetHeight(), SCREEN_HEIGHT);
    EXPECT_EQ(graphics.GetRefreshRate(), 75);
    EXPECT_TRUE(m_Dialogs.empty()) << "nothing to restart for";

    screen.Show();
    // From -1 a step up lands on index 0. That is 1600x900, the first mode added, although the
    // second is narrower.
    screen.StepResolution(1);
    EXPECT_EQ(screen.GetSelectedMode(), 0);
    EXPECT_EQ(ElementText(Page("menu_settings_VIDEO"), "resolution_value"), "1600x900");
}

TEST_P(SettingsScreenWorldTest, AFailedSaveAlertsAndKeepsTheScreenOpen)
{
    CTestSettingsScreen& screen = Open();
    // The user folder is emptied and a directory is made under the settings file's name, so the
    // file cannot be opened for writing and the save fails.
    std::filesystem::remove_all(m_User);
    std::filesystem::create_directories(m_User);
    std::filesystem::create_directory(m_User / CSettings::GetInstance().GetFileName());
    screen.Apply();
    EXPECT_EQ(m_Dialogs, std::vector<std::string>{"DefaultInfoDialog SM_ALERT"});
    EXPECT_TRUE(screen.IsOpen());
    // Apply must stop at the alert: the screen stays open and Close is not called, so the player's
    // choices are not lost.
    EXPECT_EQ(screen.m_Closes, 0);
}

// What the settings file held that could not be read is told on the first
// showing of the screen, with the file kept beside, and not again.
TEST_P(SettingsScreenWorldTest, TheProblemsOfTheSettingsFileAreShownOnce)
{
    CSettings& settings = CSettings::GetInstance();
    const std::string name = settings.GetFileName();
    std::filesystem::create_directories(m_User);
    std::ofstream(m_User / name) << "zoom_speed = 40\n}\nscroll_speed = 30\n";
    settings.Load(name);
    Open();
    ASSERT_EQ(m_Dialogs.size(), 1u);
    // The title and the text are joined as OpenInfoText writes them down, so the prefix shows
    // which dialog was opened.
    EXPECT_EQ(m_Dialogs[0].rfind("DefaultInfoDialog SETTINGS_UNREAD: ", 0), 0u) << m_Dialogs[0];
    EXPECT_NE(m_Dialogs[0].find(name + ".unread"), std::string::npos) << m_Dialogs[0];
    EXPECT_NE(m_Dialogs[0].find("line 2: Malformed token: }"), std::string::npos) << m_Dialogs[0];
    m_Screen->Hide();
    // This is a new screen object writing to the same list. The count staying at 1 shows that the
    // telling is remembered outside the screen.
    Open();
    EXPECT_EQ(m_Dialogs.size(), 1u) << "told once";
}

// The world tests run on the tiny size only; the multisampling test takes no parameter and runs
// once.
INSTANTIATE_TEST_SUITE_P(Tiny, SettingsScreenWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
