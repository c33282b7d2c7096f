// The program and the headless driver take up one saved game alike and play
// it alike: the program (its front end, the setup's saved-game tab and play,
// pushed SDL events only) and korvane-sim load the driver's start on the
// default world; both hash the game they took up the same, and after two
// days at the top speed the driver reads the program's save to the hash the
// program had. The program's
// command log of those days (its player's speed, pauses and answers among
// them), replayed by the driver on the start, plays the same hours to a
// byte-identical save.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "ai/script_api.h"
#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "country/country_database.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/command_log.h"
#include "gamestate/current_game_state.h"
#include "gui/check_box.h"
#include "gui/window.h"
#include "persistence/lua_state.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "support/child_process.h"
#include "support/popup_answers.h"
#include "support/program_against_sim.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/saved_game_row.h"
#include "support/sim_comparison.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cinttypes>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr const char* PLAYER_COUNTRY = "GER";
constexpr const char* START_SAVE = "alike_start.kvnr";
constexpr int PLAY_HOURS = 48;
// The bound of the frames that play the days.
constexpr int PLAY_SECONDS = 180;

class ProgramAndSimWindow : public ProgramAgainstSim
{
protected:
    ProgramAndSimWindow() : ProgramAgainstSim("program_sim") {}

    std::string RunSim(const std::string& arguments, const char* name) const { return m_Sim.Run(arguments, name); }

    // The value of the last line of the game log that holds the text.
    std::string LoggedValue(const std::string& text) const
    {
        std::ifstream log(m_User.GetPath() / "logs" / "game.log");
        std::string value;
        for (std::string line; std::getline(log, line);)
            if (line.find(text) != std::string::npos && line.rfind(": ") != std::string::npos)
                value = line.substr(line.rfind(": ") + 2);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        return value;
    }

    // Return answers the popups the game's messages opened, the one in
    // front first: they hold the keyboard.
    void AnswerThePopups()
    {
        ASSERT_TRUE(::AnswerThePopups(*Shell(), Window(), [this] { RunFrame(); })) << "Return closed every popup";
    }
    // Runs at the top speed until the hour has passed, answering what pops
    // up and letting the game run again where a message paused it; then
    // paused.
    void RunOnTo(std::int32_t hour)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PLAY_SECONDS);
        CCurrentGameState& state = CCurrentGameState::Get();
        while (state.GetDate().GetHours() < hour && std::chrono::steady_clock::now() < deadline)
        {
            if (Shell()->FindFrontDialog() != nullptr)
                PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
            else if (Shell()->IsPaused())
                PushText(Window(), " ");
            RunFrame();
        }
        for (const SUpdateableNode& node : Shell()->GetUpdateables())
            if (const auto* popup = dynamic_cast<const COrvDialog*>(node.m_Updateable);
                popup != nullptr && !popup->IsClosed())
                PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
        if (!Shell()->IsPaused())
            PushText(Window(), " ");
        RunFrame();
        ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
        ASSERT_TRUE(Shell()->IsPaused());
        ASSERT_GE(state.GetDate().GetHours(), hour) << state.GetDate().ToString();
    }
};

TEST_F(ProgramAndSimWindow, TheProgramAndTheSimulatorTakeUpAndPlayASaveAlike)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheProgram(SCREEN_WIDTH, SCREEN_HEIGHT));
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr);
    const std::filesystem::path start = WriteTheStart(PLAYER_COUNTRY, START_SAVE);

    const std::filesystem::path commands = m_Work.GetPath() / "program.commands";
    ASSERT_TRUE(GetProgramCommandLog().Open(commands.string()));
    ASSERT_NO_FATAL_FAILURE(EnterTheStart(START_SAVE));
    CCurrentGameState& state = CCurrentGameState::Get();
    ASSERT_EQ(state.GetLocalTag(), CCountryDataBase::GetInstance().GetTag(PLAYER_COUNTRY));
    ASSERT_TRUE(Shell()->IsPaused());
    ASSERT_EQ(state.GetHumanPlayers().size(), 1u);
    // The player's name is the game's, which the driver is told.
    const std::string asPlayer = " --name '" + state.GetHumanPlayers().front().GetName() + "'";
    const std::int32_t entered = state.GetDate().GetHours();

    const std::string logged = LoggedValue("State hash after the take-up");
    ASSERT_FALSE(logged.empty());

    // Two days at the top speed, the popups answered.
    ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
    for (int step = CGameState::SLOWEST_SPEED; step < CGameState::FASTEST_SPEED; ++step)
        PushText(Window(), "+");
    // The speed's commands run at the next frame's session update.
    RunFrame();
    RunFrame();
    ASSERT_EQ(state.GetSpeed(), CGameState::FASTEST_SPEED);
    ASSERT_NO_FATAL_FAILURE(RunOnTo(entered + PLAY_HOURS));
    // What the last frames posted runs in the pause, so that nothing waits.
    for (int frame = 0; frame < 3; ++frame)
        RunFrame();
    const std::int32_t played = state.GetDate().GetHours() - entered;
    const std::vector<std::uint8_t> programEnd = state.WriteSavedGame(false);
    const std::string endHash = FormatHash(state.GetStateHash());
    const std::filesystem::path endSave = m_Work.GetPath() / "program_end.kvnr";
    WriteBytes(endSave, programEnd);

    // The driver takes the start up alike, and reads the program's save as
    // the game the program had.
    const std::string simRun = RunSim("--load " + QuotedPath(start) + asPlayer + " --hours 0", "sim");
    EXPECT_EQ(OutputValue(simRun, "start hash"), FormatHash(std::stoull(logged))) << "the taken-up game's hash";
    EXPECT_EQ(OutputValue(RunSim("--load " + QuotedPath(endSave) + asPlayer + " --hours 0", "reload"), "start hash"),
              endHash)
        << "the program's save read by the driver";

    // The run's command log replayed on the start: the same hours and save.
    const std::string replayed = m_Sim.Replay(start, state.GetHumanPlayers().front().GetName(), commands, "replay");
    EXPECT_EQ(OutputValue(replayed, "hours run"), std::to_string(played));
    EXPECT_EQ(m_Hashes.From(entered), ReadFile(m_Sim.HashesOf("replay"))) << "the replay's hashes";
    EXPECT_TRUE(SaveWithoutPlayer(std::string(programEnd.begin(), programEnd.end())) ==
                SaveWithoutPlayer(ReadFile(m_Sim.SaveOf("replay"))))
        << "the replay's save";
}
} // namespace
