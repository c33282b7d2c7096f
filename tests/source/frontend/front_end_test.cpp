// The front end without a window: its screen switch, the launch's log text
// and seed, the camera's limits, the title music and the quick starts of a
// world without their countries.

#include "frontend/front_end.h"

#include "frontend/front_end_view.h"
#include "gamestate/current_game_state.h"
#include "platform/log.h"
#include "rules/game_settings.h"
#include "rules/scenario.h"
#include "sound/music.h"
#include "support/recording_logger.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A screen that writes down what was asked of it.
class CRecordingScreen : public CFrontEndView
{
public:
    // Keeps a reference to the caller's list, so several screens write into one record in call
    // order; the list must outlive the screens. The name, here the slot number, tells their
    // entries apart.
    explicit CRecordingScreen(std::vector<std::string>& calls, std::string name)
        : m_Calls(calls), m_Name(std::move(name))
    {
    }
    void Enter() override { m_Calls.push_back(m_Name + " enter"); }
    void Show() override { m_Calls.push_back(m_Name + " show"); }
    void Hide() override { m_Calls.push_back(m_Name + " hide"); }
    void Update() override { m_Calls.push_back(m_Name + " update"); }

private:
    std::vector<std::string>& m_Calls;
    std::string m_Name;
};

// The title music's player: counts what it plays.
class CCountingMusic : public CNullMusic
{
public:
    // Reports success without making a sound; the path is kept so that a test can check what was
    // asked for.
    bool Play(const std::string& path) override
    {
        m_Played.push_back(path);
        return true;
    }
    // With every track reported as finished, the front end finds the music ended on each frame, so
    // the sound setting alone decides whether the theme starts.
    bool CheckFinished() override { return true; }
    std::vector<std::string> m_Played;
};

class FrontEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are shared by the whole process, so the flag is saved here and put back in
        // TearDown.
        m_SavedSimple = CSettings::GetInstance().IsSimple();
        m_FrontEnd = std::make_unique<CFrontEnd>(nullptr, nullptr, nullptr);
        // SCREEN_CREDITS is left without a screen on purpose: the refused switches need an empty
        // slot.
        for (int slot : {CFrontEnd::SCREEN_MAIN_MENU, CFrontEnd::SCREEN_SETTINGS, CFrontEnd::SCREEN_GAME_SETUP,
                         CFrontEnd::SCREEN_QUICK_START})
            ASSERT_TRUE(m_FrontEnd->InstallScreen(slot, std::make_unique<CRecordingScreen>(m_Calls,
                                                                                            std::to_string(slot))));
        // Drops whatever installing the screens recorded, so each test starts from an empty list.
        m_Calls.clear();
    }
    void TearDown() override
    {
        // The screens go while the list they refer to still exists.
        m_FrontEnd.reset();
        CSettings::GetInstance().SetSimple(m_SavedSimple);
    }

    std::vector<std::string> m_Calls;
    std::unique_ptr<CFrontEnd> m_FrontEnd;
    bool m_SavedSimple = true;
};

TEST_F(FrontEndTest, SetScreenHidesEntersShowsAndRemembersTheMenuChoice)
{
    CSettings& settings = CSettings::GetInstance();
    CMapCamera& camera = m_FrontEnd->GetMapCamera();
    struct SCase
    {
        int m_Screen;
        bool m_SimpleBefore;
        bool m_SimpleAfter;
        bool m_LockedAfter;
    };
    // The main menu and the quick start record the choice; the game setup
    // frees the camera; the settings leave both alone.
    const SCase cases[] = {
        {CFrontEnd::SCREEN_QUICK_START, false, true, true},
        {CFrontEnd::SCREEN_MAIN_MENU, true, false, true},
        {CFrontEnd::SCREEN_SETTINGS, true, true, true},
        {CFrontEnd::SCREEN_GAME_SETUP, true, true, false},
    };
    // The cases run as a chain: each one leaves the screen that the case before it made current.
    // The quick start comes first because the main menu is current at the start, so every switch
    // is a real change.
    for (const SCase& test : cases)
    {
        // For the quick start and the main menu the flag begins at the opposite of the expected
        // value, so a switch that recorded nothing would fail.
        settings.SetSimple(test.m_SimpleBefore);
        // Locked anew for each case, so that an unlocked camera afterwards can only come from this
        // switch.
        camera.SetLocked(true);
        const int previous = m_FrontEnd->GetCurrentScreen();
        m_Calls.clear();
        m_FrontEnd->SetScreen(test.m_Screen);
        const std::string next = std::to_string(test.m_Screen);
        EXPECT_EQ(m_Calls, (std::vector<std::string>{std::to_string(previous) + " hide", next + " enter",
                                                     next + " show"}))
            << test.m_Screen;
        EXPECT_EQ(m_FrontEnd->GetCurrentScreen(), test.m_Screen);
        EXPECT_EQ(settings.IsSimple(), test.m_SimpleAfter) << test.m_Screen;
        EXPECT_EQ(camera.IsLocked(), test.m_LockedAfter) << test.m_Screen;
    }
}

TEST_F(FrontEndTest, AnEmptySlotIsNeverMadeCurrent)
{
    std::vector<SLoggedLine> log;
    // The logger writes into the local list, so ResetLogging must run before that list goes out of
    // scope. The lines stay readable after the reset.
    SetLogger(new CRecordingLogger(&log));
    // Three ways to have no screen: a slot with nothing installed, the value for no screen, and a
    // number outside the slots. Each is refused before the current screen is hidden.
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_CREDITS);
    m_FrontEnd->SetScreen(CFrontEnd::SCREEN_NONE);
    m_FrontEnd->SetScreen(42);
    ResetLogging();
    EXPECT_EQ(m_FrontEnd->GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(log.size(), 3u) << "one line for each refused switch";
    // Installing fails for a value that is no slot and for a slot that is already filled, as SetUp
    // filled the settings.
    EXPECT_FALSE(m_FrontEnd->InstallScreen(CFrontEnd::SCREEN_NONE, std::make_unique<CRecordingScreen>(m_Calls, "x")));
    EXPECT_FALSE(
        m_FrontEnd->InstallScreen(CFrontEnd::SCREEN_SETTINGS, std::make_unique<CRecordingScreen>(m_Calls, "x")));
}

TEST_F(FrontEndTest, TheFrameUpdatesOnlyTheCurrentScreenAndANudgeWithoutAnApplicationIsDropped)
{
    // The request is used up by the first Update, which then skips the screen; the second Update
    // reaches the main menu, slot 0, and no other screen.
    m_FrontEnd->RequestNudge();
    m_FrontEnd->Update(true);
    EXPECT_TRUE(m_Calls.empty()) << "the nudge request takes the frame";
    m_FrontEnd->Update(true);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"0 update"});
}

TEST(FrontEndLaunch, LogTexts)
{
    // The first flag chooses the game type. The server line appears only in multiplayer, where the
    // second flag gives yes or no.
    EXPECT_EQ(CFrontEnd::ComposeLaunchLog(false, false, "1941.12.7.1", "Japan"),
              "\n\n\t\t[[ Launching SINGLEPLAYER-game ]]\n\tStart-date: 1941.12.7.1\n\tCountry: Japan\n\n");
    EXPECT_EQ(CFrontEnd::ComposeLaunchLog(true, true, "1936.1.1.1", "Germany"),
              "\n\n\t\t[[ Launching MULTIPLAYER-game ]]\n\tServer: yes\n\tStart-date: 1936.1.1.1\n\tCountry: "
              "Germany\n\n");
    EXPECT_NE(CFrontEnd::ComposeLaunchLog(true, false, "1936.1.1.1", "Germany").find("\tServer: no\n"),
              std::string::npos);
}

// Its own suite, so that no other test of the process has entered first.
TEST(FrontEndLoadTime, TheFirstEntryCountsFromStartUpAndAReturnFromItsOwnStart)
{
    // The order of these calls matters. The first call of the process returns its first argument
    // whole, 14.5 and not 14.5 - 3.0 = 11.5; later calls return the difference, as in 1183.25 -
    // 1181.0 = 2.25.
    EXPECT_DOUBLE_EQ(CFrontEnd::MeasureLoadTime(14.5, 3.0), 14.5);
    EXPECT_DOUBLE_EQ(CFrontEnd::MeasureLoadTime(1183.25, 1181.0), 2.25);
    EXPECT_DOUBLE_EQ(CFrontEnd::MeasureLoadTime(2000.0, 1990.5), 9.5);
}

TEST(FrontEndLaunch, SeedIsTheClocksWholeSecondsLowWord)
{
    // Fractions are cut towards zero, so -1.5 gives -1. 4294967296 is 2^32, so only the 7 remains
    // in the low 32 bits. NaN and infinity have no whole number and give 0.
    const struct
    {
        double m_Seconds;
        std::int32_t m_Seed;
    } cases[] = {
        {0.0, 0},
        {12.99, 12},
        {-1.5, -1},
        {4294967296.0 + 7.25, 7},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CFrontEnd::MakeLaunchSeed(test.m_Seconds), test.m_Seed) << test.m_Seconds;
}

TEST_F(FrontEndTest, AScenarioConfinesTheCameraOnlyWithAllFourLimits)
{
    const auto read = [](const std::string& text) {
        auto scenario = std::make_unique<CScenario>("test");
        scenario->Read(*script_test::MakeTextReader(text));
        return scenario;
    };
    const auto whole = read("camera_min_x = 0 camera_max_x = 300 camera_min_y = 0 camera_max_y = 200");
    EXPECT_EQ(m_FrontEnd->ChooseCameraLimits(*whole), (SFrontEndCameraLimits{0.0f, 300.0f, 0.0f, 200.0f}));
    // A single negative limit discards the other three as well, and the default box is used whole.
    const auto oneNegative = read("camera_min_x = 10 camera_max_x = 300 camera_min_y = -1 camera_max_y = 200");
    EXPECT_EQ(m_FrontEnd->ChooseCameraLimits(*oneNegative), m_FrontEnd->GetDefaultCameraLimits());

    // The look-at point keeps inside the chosen box, and a locked camera
    // does not move.
    m_FrontEnd->SetCameraLimits(m_FrontEnd->ChooseCameraLimits(*whole));
    m_FrontEnd->GetMapCamera().SetLocked(false);
    // The start point lies at or beyond both upper limits, so the target stops at 300 and 200. The
    // second coordinate of LookAt becomes the target's Z.
    m_FrontEnd->LookAt(CFrontEnd::START_X, CFrontEnd::START_Y);
    EXPECT_EQ(m_FrontEnd->GetMapCamera().GetTargetX(), 300.0f);
    EXPECT_EQ(m_FrontEnd->GetMapCamera().GetTargetZ(), 200.0f);
    m_FrontEnd->GetMapCamera().SetLocked(true);
    // The point (5, 5) is inside the box, so only the lock can keep the target at 300.
    m_FrontEnd->LookAt(5.0f, 5.0f);
    EXPECT_EQ(m_FrontEnd->GetMapCamera().GetTargetX(), 300.0f);
}

TEST_F(FrontEndTest, TheTitleThemeRestartsOnlyWithSoundOn)
{
    auto owned = std::make_unique<CCountingMusic>();
    // CMusic takes ownership below; this plain pointer stays usable only until the instance is
    // replaced at the end of the test.
    CCountingMusic* music = owned.get();
    CMusic::SetInstance(std::move(owned));
    CSettings& settings = CSettings::GetInstance();
    const float volume = settings.GetMasterVolume();
    settings.SetMasterVolume(0.0f);
    m_FrontEnd->Update(true);
    EXPECT_TRUE(music->m_Played.empty());
    settings.SetMasterVolume(50.0f);
    m_FrontEnd->Update(true);
    EXPECT_EQ(music->m_Played, std::vector<std::string>{CFrontEnd::TITLE_MUSIC});
    settings.SetMasterVolume(volume);
    CMusic::SetInstance(nullptr);
}

TEST_F(FrontEndTest, AQuickStartWithoutItsCountryStartsNothing)
{
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));
    for (int row = 0; row < static_cast<int>(CFrontEnd::QUICK_STARTS.size()); ++row)
    {
        // Asking whether a row is playable logs nothing; each refused QuickStart logs one line.
        // The row -1 adds the last one, hence the size plus one below.
        EXPECT_FALSE(CFrontEnd::IsQuickStartPlayable(row));
        m_FrontEnd->QuickStart(row);
    }
    m_FrontEnd->QuickStart(-1);
    ResetLogging();
    EXPECT_FALSE(m_FrontEnd->IsLaunchRequested());
    EXPECT_EQ(log.size(), CFrontEnd::QUICK_STARTS.size() + 1);
}
} // namespace
