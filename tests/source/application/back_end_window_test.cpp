// The end-of-game screen in a real window on the tiny generated world: the
// shell hands over to it, its frame against a golden picture, and its "Exit"
// button pressed with the mouse through SDL's queue starts a new game.
// Needs a display (the CTest entry runs it under Xvfb with Mesa's software
// renderer) and skips without one. KORVANE_SCREENSHOT_DIR gets the frame;
// with KORVANE_WRITE_GOLDEN set the golden picture is written anew.

#include "application/back_end_idler.h"

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "application/orv_gui.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "persistence/lua_state.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "support/golden_frame.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int BACK_END_SCREEN_WIDTH = 1024;
constexpr int BACK_END_SCREEN_HEIGHT = 768;

void PushMouse(SDL_Window* window, Uint32 type, SGuiPoint at)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.x = at.m_X;
        event.motion.y = at.m_Y;
    }
    else
    {
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = at.m_X;
        event.button.y = at.m_Y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The centre of the labelled button as it is drawn and picked.
SGuiPoint ButtonCentre(const CLabelledButton& button)
{
    const SScreenSize size = button.GetDrawingObject()->GetSize();
    const SGuiPoint corner = button.GetPosition();
    return {static_cast<std::int16_t>(corner.m_X + size.m_Width / 2),
            static_cast<std::int16_t>(corner.m_Y + size.m_Height / 2)};
}

class BackEndWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
        if (!world.m_Written)
        {
            s_Problem = "no tiny world: " + world.m_Error;
            return;
        }
        s_UserFolder = MakeTemporaryFolder("back_end_window_user");
        if (s_UserFolder.empty() || !CVirtualFileSystem::Initialise() ||
            !CVirtualFileSystem::Mount((world.m_Folder / "data").string()) ||
            !CVirtualFileSystem::MountWriteFolder(s_UserFolder.string()))
        {
            s_Problem = "the tiny world cannot be mounted";
            return;
        }
        RegisterCommandPrototypes();
        // The program's entry reads the texts before the application exists.
        CTextDatabase::SetInstance(CTextDatabase::Build(
            CTextDatabase::GatherTables(CDirectorySettings::Get().GetTextTableFolders()), CTextFormat::LANGUAGE_ENGLISH));
        s_MesaLeaks = std::make_unique<golden_frame::CMesaLeaksIgnored>();
        s_System = std::make_unique<CLinuxSystem>();
        s_Settings = std::make_unique<CSettings>(BACK_END_SCREEN_WIDTH, BACK_END_SCREEN_HEIGHT);
        s_Settings->GetGraphics().SetFullScreen(false);
        try
        {
            s_App = std::make_unique<COrvApplication>(*s_System, *s_Settings);
        }
        catch (const CWindowException& e)
        {
            s_SkipReason = "No window can be made here: " + e.GetDescription();
            return;
        }
        s_App->Init();
        RunFrames(4);
    }

    static void TearDownTestSuite()
    {
        s_App.reset();
        s_Settings.reset();
        s_System.reset();
        CSound::SetInstance(nullptr);
        CMusic::SetInstance(nullptr);
        ReleaseLuaState();
        CVirtualFileSystem::Shutdown();
        ResetLogging();
        s_MesaLeaks.reset();
        CTextDatabase::SetInstance(nullptr);
        if (!s_UserFolder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(s_UserFolder, error);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Problem.empty()) << s_Problem;
        if (s_App == nullptr)
            GTEST_SKIP() << s_SkipReason;
        ASSERT_NE(dynamic_cast<CInGameIdler*>(s_App->GetCurrentIdler()), nullptr) << "the program opens on a game";
    }

    static void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            s_App->RunFrame();
    }
    static SDL_Window* GetSdlWindow() { return dynamic_cast<CSdlWindow*>(s_App->GetWindow())->GetSdlWindow(); }

    // A finished game to show: the conditions chosen as a launch chooses
    // them, the allies' first fulfilled, members for the factions history
    // leaves empty, and progress for every faction.
    static void FinishGame()
    {
        const CIdeologyDataBase& ideologies = CIdeologyDataBase::GetInstance();
        ideologies.GetFaction("allies").SetProgress(CFixedPoint(3));
        ideologies.GetFaction("axis").SetProgress(CFixedPoint(6));
        ideologies.GetFaction("comintern").SetProgress(CFixedPoint(2));
        const CCountryDataBase& countries = CCountryDataBase::GetInstance();
        for (int index = 1; index < countries.GetCountryCount() && index <= 3; ++index)
            if (const CCountry* country = countries.GetCountryByIndex(index))
                ideologies.GetFaction(index < 3 ? "allies" : "axis").AddMember(country->GetTag(), false);
        CVictoryConditionManager& conditions = CCurrentGameState::Get().GetVictoryConditions();
        conditions.RandomiseChoices(1);
        conditions.ApplyChoices();
        const int allies = conditions.FindFaction(ideologies.GetFaction("allies"));
        if (allies >= 0 && !conditions.GetChosen(allies).empty())
        {
            conditions.GetChosen(allies).front()->SetFulfilled(true);
            conditions.GetChosen(allies).front()->SetDate(COrvDate("1939.9.3"));
        }
    }

    static std::unique_ptr<COrvApplication> s_App;
    static std::string s_Problem;
    static std::string s_SkipReason;

private:
    static std::unique_ptr<golden_frame::CMesaLeaksIgnored> s_MesaLeaks;
    static std::unique_ptr<CLinuxSystem> s_System;
    static std::unique_ptr<CSettings> s_Settings;
    static std::filesystem::path s_UserFolder;
};

std::unique_ptr<COrvApplication> BackEndWindow::s_App;
std::string BackEndWindow::s_Problem;
std::string BackEndWindow::s_SkipReason;
std::unique_ptr<golden_frame::CMesaLeaksIgnored> BackEndWindow::s_MesaLeaks;
std::unique_ptr<CLinuxSystem> BackEndWindow::s_System;
std::unique_ptr<CSettings> BackEndWindow::s_Settings;
std::filesystem::path BackEndWindow::s_UserFolder;
} // namespace

TEST_F(BackEndWindow, TheScreenFollowsTheGameAndExitStartsANewOne)
{
    FinishGame();
    auto* screen = new CBackEndIdler(s_App.get(), s_App->GetGraphics(), s_App->GetGui());
    s_App->RequestIdler(screen);
    RunFrames(3);
    ASSERT_EQ(s_App->GetCurrentIdler(), screen);
    ASSERT_NE(screen->GetWindow(), nullptr);
    EXPECT_EQ(s_App->GetGraphics()->GetCurrentCamera(), screen->GetScreenCamera());

    ASSERT_TRUE(screen->DrawFrame());
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    ASSERT_EQ(width, BACK_END_SCREEN_WIDTH);
    ASSERT_EQ(height, BACK_END_SCREEN_HEIGHT);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    golden_frame::CompareWithGolden(KORVANE_BACK_END_GOLDEN_DIR, "back_end_screen", frame, width, height, glVersion);

    const auto* exit = dynamic_cast<const CLabelledButton*>(screen->GetWindow()->FindButton(CBackEndIdler::EXIT_BUTTON));
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(exit->GetDrawingObject(), nullptr);
    const SGuiPoint at = ButtonCentre(*exit);
    PushMouse(GetSdlWindow(), SDL_MOUSEMOTION, at);
    RunFrames(2);
    PushMouse(GetSdlWindow(), SDL_MOUSEBUTTONDOWN, at);
    PushMouse(GetSdlWindow(), SDL_MOUSEBUTTONUP, at);
    RunFrames(3);
    EXPECT_NE(dynamic_cast<CInGameIdler*>(s_App->GetCurrentIdler()), nullptr) << "Exit starts the next game";
    EXPECT_EQ(CIdeologyDataBase::GetInstance().GetFaction("axis").GetProgress(), CFixedPoint())
        << "the new game starts from history";
}
