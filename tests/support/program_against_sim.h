#pragma once
// The fixture of the window tests that play the program on the default world
// against the headless driver: the program opened as at its start-up (the
// game's classes bound in every script state, the passes on the main
// thread), the driver's start written where the setup lists saved games,
// entered by the main menu, the setup's saved-game tab and play with pushed
// events, and every hour the program ran hashed for the driver's replay.

#include "ai/script_api.h"
#include "application/in_game_idler.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/command_log.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "gui/check_box.h"
#include "gui/window.h"
#include "persistence/lua_state.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/saved_game_row.h"
#include "support/sim_comparison.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ProgramAgainstSim : public ::testing::Test
{
protected:
    // name: the stem of the user and work folders.
    explicit ProgramAgainstSim(const std::string& name)
        : m_UserPrefix(name + "_user"), m_User(name + "_user"), m_Work(name + "_work"), m_Sim(KORVANE_SIM_PATH, m_Work.GetPath())
    {
    }

    void TearDown() override
    {
        m_World.reset();
        GetProgramCommandLog().Close();
        SetLuaStateInitialiser(nullptr);
        CGameState::SetThreadSetting(m_SavedThreads);
        CSettings::GetInstance().SetSimple(true);
        if (::testing::Test::HasFailure() && std::getenv("KORVANE_KEEP_COMPARISON") != nullptr)
            std::filesystem::copy(m_Work.GetPath(), std::getenv("KORVANE_KEEP_COMPARISON"),
                                  std::filesystem::copy_options::recursive);
    }

    COrvApplication& App() const { return *m_World->Get(); }
    CInGameIdler* Shell() const { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()); }
    CFrontEnd* FrontEnd() const { return dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }

    // The program on its front end; the caller skips where the world has no
    // window (m_World->Get() is null).
    void OpenTheProgram(int width, int height)
    {
        ASSERT_TRUE(m_User.IsMade() && m_Work.IsMade());
        ASSERT_TRUE(SeedMapCaches(EWorldSize::DEFAULT, m_User.GetPath()));
        // Without the binding the computer's scripts get none of their
        // arguments; the leak check of the window tests leaves the
        // thread-local scratch of pool threads out of its roots.
        SetLuaStateInitialiser(RegisterScriptApi);
        CGameState::SetThreadSetting(1);
        CSettings::GetInstance().SetSimple(false);
        CSettings::GetInstance().GetMapRenderingOptions().m_MapModeLayerMask = CMapRenderingOptions::ALL_LAYERS;
        m_World = std::make_unique<CTinyWorldApplication>(m_UserPrefix.c_str(), width, height, true, SFirstGameOptions(),
                                                          m_User.GetPath(), true, EWorldSize::DEFAULT);
        ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
    }

    // The driver's new game with the country, where the setup lists saved
    // games; its path.
    std::filesystem::path WriteTheStart(const std::string& country, const std::string& file)
    {
        const std::filesystem::path saves = m_User.GetPath() / "save games";
        std::filesystem::create_directories(saves);
        m_Sim.Run("--country " + country + " --hours 0 --save " + QuotedPath(saves / file), "start");
        EXPECT_TRUE(std::filesystem::exists(saves / file));
        return saves / file;
    }

    // A frame; the hash of each hour the program ran is kept by its date.
    void RunFrame()
    {
        m_World->RunFrames(1);
        if (Shell() != nullptr)
            m_Hashes.Note(CCurrentGameState::Get());
    }
    // The pointer rests on the element a frame, and clicks in the next:
    // every frame of the default world counts.
    void Click(const CGuiObject* element, const char* what)
    {
        ASSERT_NE(element, nullptr) << what;
        const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrame(); });
        if (at.m_X == 0)
            SaveFrame(std::string("missed_") + what + ".png");
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(Window(), at);
        RunFrame();
    }
    // The last frame in the screenshot folder, when one is set: what the
    // pointer met where a step failed.
    void SaveFrame(const std::string& name) const
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        if (App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height))
            golden_frame::SaveScreenshot(name, frame, width, height);
    }

    // Single player on the main menu, the start checked on the setup's
    // saved-game tab, play.
    void EnterTheStart(const std::string& file)
    {
        Click(FrontEnd()->GetMainMenuWindow()->FindButton("single_player_button"), "single player");
        ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
        CGameSetup& setup = *dynamic_cast<CGameSetup*>(FrontEnd()->GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
        Click(setup.GetWindow()->FindButton("savedgame_tab"), "the saved-game tab");
        CSavegameItem* start = FindSavedGameRow(setup, file);
        ASSERT_NE(start, nullptr) << "the tab lists the start";
        Click(start->GetCheckBox(), "the start's box");
        for (int frame = 0; frame < 40 && !CCurrentGameState::Get().IsLoadedGame(); ++frame)
            RunFrame();
        ASSERT_TRUE(CCurrentGameState::Get().IsLoadedGame()) << "checking the start loads it";
        Click(setup.GetWindow()->FindButton("play_button"), "play");
        for (int frame = 0; frame < 40 && Shell() == nullptr; ++frame)
            RunFrame();
        ASSERT_NE(Shell(), nullptr) << "play enters the game";
    }

    std::string m_UserPrefix;
    int m_SavedThreads = CGameState::GetThreadSetting();
    CTempFolder m_User;
    CTempFolder m_Work;
    CDefaultWorldSim m_Sim;
    std::unique_ptr<CTinyWorldApplication> m_World;
    CProgramHourHashes m_Hashes;
};
