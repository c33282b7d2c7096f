// A game as a player plays it, with pushed SDL events only, in the program's
// own application on the tiny world: an army marched to a neighbouring
// province, the game saved from the menu and the program quit through its
// dialog; the program started again on the saved game goes on from it; then
// the player resigns, and the end-of-game screen's Exit starts a new game.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "application/back_end_idler.h"
#include "frontend/front_end.h"
#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/quit_dialog.h"
#include "application/save_game_window.h"
#include "gamestate/current_game_state.h"
#include "gui/window.h"
#include "persistence/id_registry.h"
#include "platform/sdl_window.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr int E2E_SCREEN_WIDTH = 1024;
constexpr int E2E_SCREEN_HEIGHT = 768;
constexpr const char* SAVE_NAME = "e2e";

class EndToEndWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_User.IsMade()); }
    void TearDown() override { m_World.reset(); }

    // The program started on the first game; false (skipped) without a display.
    bool Start(const SFirstGameOptions& firstGame)
    {
        m_World.reset();
        m_World = std::make_unique<CTinyWorldApplication>("end_to_end_user", E2E_SCREEN_WIDTH, E2E_SCREEN_HEIGHT,
                                                          false, firstGame, m_User.GetPath(), true);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        return m_World->Get() != nullptr;
    }
    COrvApplication& App() const { return *m_World->Get(); }
    CInGameIdler* Shell() const { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()); }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const { m_World->RunFrames(count); }
    SGuiPoint RestOn(const CGuiObject* element) const
    {
        return RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrames(2); });
    }
    // The menu's button of the main panel, the pointer resting on it.
    SGuiPoint RestOnMenuButton(const char* name) const
    {
        return RestOn(Shell()->GetScreen()->GetMenu()->FindWindow("menu_panel")->FindButton(name));
    }
    // The agree button of the quit dialog the shell holds, clicked.
    void AgreeToTheDialog() const
    {
        ASSERT_EQ(Shell()->GetUpdateables().size(), 1u);
        auto* dialog = dynamic_cast<CQuitDialog*>(Shell()->GetUpdateables().front().m_Updateable);
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetWindow(), nullptr);
        const SGuiPoint agreeAt = RestOn(dialog->GetWindow()->GetAgreeButton());
        ASSERT_NE(agreeAt.m_X, 0) << "the pointer reaches the dialog's agree button";
        PushClick(Window(), agreeAt);
    }

    // An army of the player's beside a province of the player's, both on the
    // screen; false when there is none.
    bool FindArmyAndNeighbour(CUnit*& army, CProvince*& target, SGuiPoint& armyAt, SGuiPoint& targetAt) const
    {
        CInGameIdler& shell = *Shell();
        const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
        if (player == nullptr)
            return false;
        CMapCamera& camera = *shell.GetCamera();
        camera.SetHeight(60.0f);
        CGraphicalMap& map = *shell.GetGraphicalMap();
        for (CUnit* unit : LandUnitsOf(*player))
        {
            if (FindOwnNeighbour(*unit) == nullptr)
                continue;
            shell.CentreOnProvince(*unit->GetLocation());
            SettleCamera(camera, [this] { RunFrames(1); });
            army = nullptr;
            const auto isArmy = [&](CSelectable* object, int) {
                auto* seen = dynamic_cast<CUnit*>(object);
                if (seen == nullptr || seen->GetOwner() != player->GetTag() || !seen->IsLand() ||
                    FindOwnNeighbour(*seen) == nullptr)
                    return false;
                army = seen;
                return true;
            };
            if (!FindPickPoint(map, isArmy, armyAt, E2E_SCREEN_WIDTH, E2E_SCREEN_HEIGHT))
                continue;
            target = FindOwnNeighbour(*army);
            const auto isTarget = [this, target](CSelectable* object, int province) {
                return object == target && province == target->GetProvinceID();
            };
            if (FindPickPoint(map, isTarget, targetAt, E2E_SCREEN_WIDTH, E2E_SCREEN_HEIGHT))
                return true;
        }
        return false;
    }

    // The value of the last line of the game log that starts with the text:
    // what follows its ": ".
    std::string LoggedHash(const std::string& start) const
    {
        std::ifstream log(m_User.GetPath() / "logs" / "game.log");
        std::string line;
        std::string value;
        while (std::getline(log, line))
            if (line.find(start) != std::string::npos && line.rfind(": ") != std::string::npos)
                value = line.substr(line.rfind(": ") + 2);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        return value;
    }

    CTempFolder m_User{"end_to_end_user"};
    std::unique_ptr<CTinyWorldApplication> m_World;
};

TEST_F(EndToEndWindow, APlayedGameIsSavedQuitLoadedAgainAndResigned)
{
    if (!Start(StraightIntoTheGame()))
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(Shell(), nullptr) << "the program opens on a game";
    CCurrentGameState& state = CCurrentGameState::Get();

    // An army marched to its neighbour while the game runs.
    CUnit* army = nullptr;
    CProvince* target = nullptr;
    SGuiPoint armyAt;
    SGuiPoint targetAt;
    ASSERT_TRUE(FindArmyAndNeighbour(army, target, armyAt, targetAt));
    PushMotion(Window(), armyAt);
    RunFrames(2);
    PushClick(Window(), armyAt);
    RunFrames(2);
    auto* selected = dynamic_cast<CUnit*>(Shell()->GetSelectedObject());
    ASSERT_NE(selected, nullptr) << "the click selects an army";
    ASSERT_EQ(FindOwnNeighbour(*selected), target);
    PushRightClick(Window(), targetAt);
    RunFrames(2);
    ASSERT_FALSE(selected->GetPath().empty()) << "the right click orders the march";
    PushText(Window(), " ");
    PushText(Window(), "+");
    RunFrames(2);
    EXPECT_FALSE(Shell()->IsPaused());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (selected->GetLocation() != target && std::chrono::steady_clock::now() < deadline)
        RunFrames(1);
    PushText(Window(), " ");
    RunFrames(1);
    ASSERT_EQ(selected->GetLocation(), target) << "the army arrived";
    ASSERT_TRUE(Shell()->IsPaused());
    const CID armyId = selected->GetId();
    const int targetId = target->GetProvinceID();

    // Escape lets the army go, Escape again opens the menu; the game is saved
    // under a typed name and the menu closed.
    PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(1);
    PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    ASSERT_TRUE(Shell()->IsMenuOpen());
    const SGuiPoint saveButtonAt = RestOnMenuButton("menu_save_button");
    ASSERT_NE(saveButtonAt.m_X, 0);
    PushClick(Window(), saveButtonAt);
    RunFrames(2);
    const std::string proposed = Shell()->GetSaveWindow()->GetTypedName();
    for (std::size_t i = 0; i < proposed.size(); ++i)
        PushKeyPress(Window(), SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    PushText(Window(), SAVE_NAME);
    RunFrames(2);
    ASSERT_EQ(Shell()->GetSaveWindow()->GetTypedName(), SAVE_NAME);
    const COrvDate savedAt = state.GetDate();
    const std::uint64_t runningHash = state.GetStateHash();
    const SGuiPoint saveAt = RestOn(Shell()->GetScreen()->GetMenu()->FindWindow("menu_save")->FindButton("save"));
    ASSERT_NE(saveAt.m_X, 0);
    PushClick(Window(), saveAt);
    RunFrames(2);
    ASSERT_TRUE(std::filesystem::exists(m_User.GetPath() / "save games" / "e2e.kvnr"));
    PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    EXPECT_FALSE(Shell()->IsMenuOpen());

    // The menu's quit, agreed, ends the program's frame loop.
    PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    const SGuiPoint quitAt = RestOnMenuButton("menu_quit_button");
    ASSERT_NE(quitAt.m_X, 0);
    PushClick(Window(), quitAt);
    RunFrames(2);
    AgreeToTheDialog();
    for (int frame = 0; frame < 10 && !App().IsQuitting(); ++frame)
        RunFrames(1);
    ASSERT_TRUE(App().IsQuitting()) << "the program quits";
    const std::string savedHash = LoggedHash("State hash of the saved game ");
    EXPECT_EQ(savedHash, std::to_string(runningHash)) << "the saved game's hash is logged";

    // Started again on the saved game, it goes on from where it was saved.
    SFirstGameOptions load;
    load.m_LoadName = std::string(SAVE_NAME) + ".kvnr";
    ASSERT_TRUE(Start(load));
    ASSERT_NE(Shell(), nullptr);
    CCurrentGameState& loaded = CCurrentGameState::Get();
    EXPECT_EQ(loaded.GetDate(), savedAt);
    const auto* reloadedArmy = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(armyId));
    ASSERT_NE(reloadedArmy, nullptr);
    ASSERT_NE(reloadedArmy->GetLocation(), nullptr);
    EXPECT_EQ(reloadedArmy->GetLocation()->GetProvinceID(), targetId);
    // The computer's first steps change the loaded game at once; the hash
    // logged when it was taken up is the game as it was saved.
    const std::string loadedHash = LoggedHash("State hash after the take-up");
    EXPECT_FALSE(loadedHash.empty());
    EXPECT_EQ(loadedHash, savedHash);

    // Resigned, the game shows the end-of-game screen, whose Exit starts anew.
    PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    ASSERT_TRUE(Shell()->IsMenuOpen());
    const SGuiPoint resignAt = RestOnMenuButton("menu_resign_button");
    ASSERT_NE(resignAt.m_X, 0);
    PushClick(Window(), resignAt);
    RunFrames(2);
    AgreeToTheDialog();
    RunFrames(3);
    auto* endOfGame = dynamic_cast<CBackEndIdler*>(App().GetCurrentIdler());
    ASSERT_NE(endOfGame, nullptr) << "the resignation shows the end-of-game screen";
    const SGuiPoint exitAt = RestOn(endOfGame->GetWindow()->FindButton(CBackEndIdler::EXIT_BUTTON));
    ASSERT_NE(exitAt.m_X, 0);
    PushClick(Window(), exitAt);
    RunFrames(3);
    EXPECT_NE(dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()), nullptr) << "Exit returns to the main menu";
    EXPECT_NE(CCurrentGameState::Get().GetDate(), savedAt);
}
} // namespace
