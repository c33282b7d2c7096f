// A game as a player plays it, with pushed SDL events only, in the program's
// own application on the tiny world: an army marched to a neighbouring
// province, the game saved from the menu and the program quit through its
// dialog; the program started again on the saved game goes on from it; then
// the player resigns, and the end-of-game screen's Exit starts a new game.
// And the road from the main menu: the game setup's start and nation, the
// game played, saved and resigned, back to the main menu, and the saved game
// chosen on the setup's saved-game tab and played on.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "application/back_end_idler.h"
#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/orv_dialog.h"
#include "application/quit_dialog.h"
#include "application/save_game_window.h"
#include "bookmarks/bookmark.h"
#include "country/country.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/game_setup_rules.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "persistence/id_registry.h"
#include "platform/sdl_window.h"
#include "rules/defines.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "support/golden_frame.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/saved_game_row.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "text/localised_text.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int E2E_SCREEN_WIDTH = 1024;
constexpr int E2E_SCREEN_HEIGHT = 768;
constexpr const char* SAVE_NAME = "e2e";
// The map's animated channel may differ from run to run.
constexpr int MAP_FRAME_DIFFERING = 2000;
// The camera's height over the army that marches: its province and the
// neighbours fill the screen.
constexpr float MARCH_CAMERA_HEIGHT = 60.0f;

// What a save through the menu left behind.
struct SSavedPoint
{
    COrvDate m_Date;
    std::uint64_t m_Hash = 0;
    CID m_ArmyId;
    int m_ProvinceId = 0;
};

class EndToEndWindow : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_User.IsMade()); }
    void TearDown() override
    {
        m_World.reset();
        CSettings::GetInstance().SetSimple(true);
    }

    // The program started on the first game; false (skipped) without a display.
    bool Start(const SFirstGameOptions& firstGame, bool readTexts = false)
    {
        m_World.reset();
        // The map's run-time layers are the process's settings': a program
        // started before in the process left the front end's, which hide the
        // trees, and the map is built with them. A program's own start has
        // them all.
        CSettings::GetInstance().GetMapRenderingOptions().m_MapModeLayerMask = CMapRenderingOptions::ALL_LAYERS;
        m_World = std::make_unique<CTinyWorldApplication>("end_to_end_user", E2E_SCREEN_WIDTH, E2E_SCREEN_HEIGHT,
                                                          readTexts, firstGame, m_User.GetPath(), true);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        return m_World->Get() != nullptr;
    }
    // The program on its main menu with the world's texts (the settings'
    // default would open on the quick starts).
    bool StartOnTheMainMenu()
    {
        CSettings::GetInstance().SetSimple(false);
        return Start(SFirstGameOptions(), true);
    }
    COrvApplication& App() const { return *m_World->Get(); }
    CInGameIdler* Shell() const { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()); }
    CFrontEnd* FrontEnd() const { return dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    CGameSetup& SetupScreen() const
    {
        return *dynamic_cast<CGameSetup*>(FrontEnd()->GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
    }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const { m_World->RunFrames(count); }
    SGuiPoint RestOn(const CGuiObject* element) const
    {
        return RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrames(2); });
    }
    // Clicks the element; false when the pointer cannot reach it.
    bool ClickElement(const CGuiObject* element) const
    {
        const SGuiPoint at = RestOn(element);
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        RunFrames(3);
        return true;
    }
    bool Click(const CWindow* window, const char* name) const
    {
        return window != nullptr && ClickElement(FindPressable(window, name));
    }
    // Frames until the program runs the game shell, at most the count.
    bool RunUntilTheGame(int frames) const
    {
        for (int frame = 0; frame < frames && Shell() == nullptr; ++frame)
            RunFrames(1);
        return Shell() != nullptr;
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

    void CompareFrame(const char* golden, int maxDiffering = 0) const
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_END_TO_END_GOLDEN_DIR, golden, frame, width, height, gl,
                                        maxDiffering);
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
        camera.SetHeight(MARCH_CAMERA_HEIGHT);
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
            const CUnit* found = army;
            const auto isFound = [found](CSelectable* object, int) { return object == found; };
            FindCentralPickPoint(map, isFound, armyAt, E2E_SCREEN_WIDTH, E2E_SCREEN_HEIGHT);
            target = FindOwnNeighbour(*army);
            const auto isTarget = [target](CSelectable* object, int province) {
                return object == target && province == target->GetProvinceID();
            };
            if (FindCentralPickPoint(map, isTarget, targetAt, E2E_SCREEN_WIDTH, E2E_SCREEN_HEIGHT))
                return true;
        }
        return false;
    }

    // Return closes the popups still open, the one in front first.
    void AnswerThePopups() const
    {
        for (int popup = 0; popup < 20 && Shell()->FindFrontDialog() != nullptr; ++popup)
        {
            PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
            RunFrames(2);
        }
        EXPECT_EQ(Shell()->FindFrontDialog(), nullptr) << "Return closed every popup";
    }

    // An army of the player's selected with a click, ordered to its
    // neighbour with a right click and followed there while the game runs
    // at the top speed; the game is paused again after its arrival.
    void MarchAnArmy(CUnit*& selected, CProvince*& target) const
    {
        // The popups of the messages the game's start gave stand over the map.
        AnswerThePopups();
        CUnit* army = nullptr;
        SGuiPoint armyAt;
        SGuiPoint targetAt;
        ASSERT_TRUE(FindArmyAndNeighbour(army, target, armyAt, targetAt));
        PushMotion(Window(), armyAt);
        RunFrames(2);
        PushClick(Window(), armyAt);
        RunFrames(2);
        selected = dynamic_cast<CUnit*>(Shell()->GetSelectedObject());
        ASSERT_NE(selected, nullptr) << "the click selects an army";
        ASSERT_EQ(FindOwnNeighbour(*selected), target);
        PushRightClick(Window(), targetAt);
        RunFrames(2);
        ASSERT_FALSE(selected->GetPath().empty()) << "the right click orders the march";
        // At the top speed the clock ticks an hour a frame, whatever the
        // frame's time: the march ends at the same hour on every run. The
        // speed is raised before the game runs: a popup of the first hour's
        // messages would hold the keys after the space. The popups of the
        // messages the entered game gave are answered first.
        AnswerThePopups();
        for (int step = CGameState::SLOWEST_SPEED; step < CGameState::FASTEST_SPEED; ++step)
            PushText(Window(), "+");
        RunFrames(2);
        EXPECT_EQ(CCurrentGameState::Get().GetSpeed(), CGameState::FASTEST_SPEED);
        const std::int32_t before = CCurrentGameState::Get().GetDate().GetHours();
        PushText(Window(), " ");
        RunFrames(2);
        EXPECT_TRUE(!Shell()->IsPaused() || CCurrentGameState::Get().GetDate().GetHours() > before)
            << "space let the game run";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // A message that pauses the game (a battle begun) is answered as a
        // player would: Return closes its popup, which holds the keyboard
        // while it is open, and space lets the game run on.
        const auto runFrame = [&] {
            if (Shell()->FindFrontDialog() != nullptr)
                PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
            else if (Shell()->IsPaused())
                PushText(Window(), " ");
            RunFrames(1);
        };
        while (selected->GetLocation() != target && std::chrono::steady_clock::now() < deadline)
            runFrame();
        // The march's hours hang on the game's draws, whose seed the launch
        // takes from the clock: the clock runs on to midnight, so that the
        // game stops at the same hour whatever the seed.
        while (CCurrentGameState::Get().GetDate().GetHour() != 0 && std::chrono::steady_clock::now() < deadline)
            runFrame();
        // Return closes each popup open, which frees the keyboard at once,
        // and space pauses the game in the same frame, the hour it arrives.
        for (const SUpdateableNode& node : Shell()->GetUpdateables())
            if (const auto* popup = dynamic_cast<const COrvDialog*>(node.m_Updateable);
                popup != nullptr && !popup->IsClosed())
                PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
        if (!Shell()->IsPaused())
            PushText(Window(), " ");
        RunFrames(1);
        AnswerThePopups();
        ASSERT_EQ(selected->GetLocation(), target) << "the army arrived";
        ASSERT_TRUE(Shell()->IsPaused());
    }

    // Escape lets the army go, Escape again opens the menu; the game is saved
    // under a typed name and the menu closed. The date and the hash are the
    // game's as the save button is pressed.
    void SaveThroughTheMenu(SSavedPoint& saved) const
    {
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
        CCurrentGameState& state = CCurrentGameState::Get();
        saved.m_Date = state.GetDate();
        saved.m_Hash = state.GetStateHash();
        const SGuiPoint saveAt = RestOn(Shell()->GetScreen()->GetMenu()->FindWindow("menu_save")->FindButton("save"));
        ASSERT_NE(saveAt.m_X, 0);
        PushClick(Window(), saveAt);
        RunFrames(2);
        ASSERT_TRUE(std::filesystem::exists(m_User.GetPath() / "save games" / "e2e.kvnr"));
        PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        RunFrames(2);
        EXPECT_FALSE(Shell()->IsMenuOpen());
    }

    // The menu's resign, agreed: the end-of-game screen.
    CBackEndIdler* Resign() const
    {
        PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        RunFrames(2);
        EXPECT_TRUE(Shell()->IsMenuOpen());
        const SGuiPoint resignAt = RestOnMenuButton("menu_resign_button");
        EXPECT_NE(resignAt.m_X, 0);
        PushClick(Window(), resignAt);
        RunFrames(2);
        AgreeToTheDialog();
        RunFrames(3);
        return dynamic_cast<CBackEndIdler*>(App().GetCurrentIdler());
    }
    // The end-of-game screen's Exit clicked: the front end.
    void ExitTheEndOfGame(CBackEndIdler& endOfGame) const
    {
        const SGuiPoint exitAt = RestOn(endOfGame.GetWindow()->FindButton(CBackEndIdler::EXIT_BUTTON));
        ASSERT_NE(exitAt.m_X, 0);
        PushClick(Window(), exitAt);
        RunFrames(3);
        ASSERT_NE(FrontEnd(), nullptr) << "Exit returns to the main menu";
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
    // The error log's length now: the lines after it are the road's. A
    // program started before in the process has filed the keywords and
    // sounds that the start-up files again, which its lines say.
    void MarkTheErrorLog() { m_ErrorsBefore = ReadFile(m_User.GetPath() / "logs" / "error.log").size(); }
    // The error lines since the mark but the sound's, which the dummy driver
    // may not give.
    std::string ErrorLog() const
    {
        std::string kept;
        std::istringstream lines(ReadFile(m_User.GetPath() / "logs" / "error.log").substr(m_ErrorsBefore));
        for (std::string line; std::getline(lines, line);)
            if (line.find("Failed to initialise sound") == std::string::npos)
                kept += line + "\n";
        return kept;
    }

    CTempFolder m_User{"end_to_end_user"};
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::size_t m_ErrorsBefore = 0;
};

const CBookmark& NthBookmark(int n)
{
    const CList<CBookmark>& bookmarks = CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_NORMAL);
    auto at = bookmarks.begin();
    for (int i = 0; i < n; ++i)
        ++at;
    return *at;
}

// Whether a line of the setup's chat holds the text.
bool ChatHolds(CGameSetup& setup, const std::string& text)
{
    CListBox* log = setup.FindList(nullptr, "chatlog");
    if (log == nullptr)
        return false;
    for (CStandardlistboxItem* row : log->GetOptions())
        if (const CWindow* window = row->GetWindow())
            if (const CGuiTextBox* line = window->FindTextBox(CGameSetup::CHAT_ROW_TEXT);
                line != nullptr && line->GetShownText().find(text) != std::string::npos)
                return true;
    return false;
}

// The first shield of the setup whose country owns provinces enough for an
// army to march between two of them; -1 when there is none.
int FindPlayableShield(const CGameSetup& setup)
{
    const std::vector<CCountryTag>& countries = setup.GetStartCountries();
    for (std::size_t i = 0; i < countries.size() && i < setup.GetShields().size(); ++i)
        if (const CCountry* country = countries[i].GetCountry();
            country != nullptr && country->GetOwnedProvinces().GetSize() >= 2)
            return static_cast<int>(i);
    return -1;
}

TEST_F(EndToEndWindow, APlayedGameIsSavedQuitLoadedAgainAndResigned)
{
    if (!Start(StraightIntoTheGame()))
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(Shell(), nullptr) << "the program opens on a game";

    CUnit* army = nullptr;
    CProvince* target = nullptr;
    ASSERT_NO_FATAL_FAILURE(MarchAnArmy(army, target));
    const CID armyId = army->GetId();
    const int targetId = target->GetProvinceID();
    SSavedPoint saved;
    ASSERT_NO_FATAL_FAILURE(SaveThroughTheMenu(saved));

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
    EXPECT_EQ(savedHash, std::to_string(saved.m_Hash)) << "the saved game's hash is logged";

    // Started again on the saved game, it goes on from where it was saved.
    SFirstGameOptions load;
    load.m_LoadName = std::string(SAVE_NAME) + ".kvnr";
    ASSERT_TRUE(Start(load));
    ASSERT_NE(Shell(), nullptr);
    CCurrentGameState& loaded = CCurrentGameState::Get();
    EXPECT_EQ(loaded.GetDate(), saved.m_Date);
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
    CBackEndIdler* endOfGame = Resign();
    ASSERT_NE(endOfGame, nullptr) << "the resignation shows the end-of-game screen";
    ASSERT_NO_FATAL_FAILURE(ExitTheEndOfGame(*endOfGame));
    EXPECT_NE(CCurrentGameState::Get().GetDate(), saved.m_Date);
}

// The road a player takes from the main menu: the setup's second start and a
// nation, the game played, saved under a name and resigned, the main menu
// again, and the saved game chosen on the setup's saved-game tab and played
// on from where it was saved.
TEST_F(EndToEndWindow, FromTheMainMenuThroughTheSetupIntoAGameAndBack)
{
    if (!StartOnTheMainMenu())
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr) << "the program opens on the front end";
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    MarkTheErrorLog();
    // The pointer rests on the map, away from the edges that scroll it.
    PushMotion(Window(), {200, 600});
    RunFrames(3);
    CompareFrame("end_to_end_main_menu");

    // The second bookmark and a nation of it that owns land.
    ASSERT_TRUE(Click(FrontEnd()->GetMainMenuWindow(), "single_player_button"));
    RunFrames(3);
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
    CGameSetup& setup = SetupScreen();
    CListBox* bookmarks = setup.FindList("bookmarks", "bookmarks_list");
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_GE(bookmarks->GetRowCount(), 2);
    ASSERT_TRUE(Click(bookmarks->GetOptions()[1]->GetWindow(), "bookmark"));
    RunFrames(2);
    const CBookmark& second = NthBookmark(1);
    ASSERT_EQ(setup.GetStartName(), second.GetName());
    const CDefines& defines = CDefines::GetInstance();
    const COrvDate startDate = ClampStartDate(second.GetDate(), defines.GetStartDate(), defines.GetEndDate());
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), startDate);
    const int shield = FindPlayableShield(setup);
    ASSERT_GE(shield, 0) << "the second bookmark lists a country that owns land";
    const CCountryTag picked = setup.GetStartCountries()[static_cast<std::size_t>(shield)];
    ASSERT_TRUE(ClickElement(setup.GetShields()[static_cast<std::size_t>(shield)]));
    RunFrames(2);
    ASSERT_EQ(CCurrentGameState::Get().FindHumanPlayer(setup.GetLocalPlayer().GetId()).GetCountry(), picked);
    CompareFrame("end_to_end_setup_nation");

    // Play opens the game at the start's date as the nation picked.
    ASSERT_TRUE(Click(setup.GetWindow(), "play_button"));
    ASSERT_TRUE(RunUntilTheGame(20)) << "play enters the game";
    {
        const CCurrentGameState& state = CCurrentGameState::Get();
        EXPECT_EQ(state.GetDate(), startDate);
        EXPECT_EQ(state.GetLocalTag(), picked);
        EXPECT_EQ(state.GetController(picked.GetIndex()), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    }
    RunFrames(2);
    CompareFrame("end_to_end_first_game_frame", MAP_FRAME_DIFFERING);

    // An army marched, the game saved under a name, then resigned.
    CUnit* army = nullptr;
    CProvince* target = nullptr;
    ASSERT_NO_FATAL_FAILURE(MarchAnArmy(army, target));
    SSavedPoint saved;
    saved.m_ArmyId = army->GetId();
    saved.m_ProvinceId = target->GetProvinceID();
    ASSERT_NO_FATAL_FAILURE(SaveThroughTheMenu(saved));
    EXPECT_EQ(LoggedHash("State hash of the saved game "), std::to_string(saved.m_Hash));
    CBackEndIdler* endOfGame = Resign();
    ASSERT_NE(endOfGame, nullptr) << "the resignation shows the end-of-game screen";
    CompareFrame("end_to_end_end_of_game");
    ASSERT_NO_FATAL_FAILURE(ExitTheEndOfGame(*endOfGame));
    EXPECT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    PushMotion(Window(), {200, 600});
    RunFrames(3);
    CompareFrame("end_to_end_main_menu");

    // Single player again: the saved game checked on its tab is loaded on
    // the setup, and play goes on from where it was saved.
    ASSERT_TRUE(Click(FrontEnd()->GetMainMenuWindow(), "single_player_button"));
    RunFrames(3);
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
    CGameSetup& again = SetupScreen();
    ASSERT_TRUE(Click(again.GetWindow(), "savedgame_tab"));
    CSavegameItem* row = FindSavedGameRow(again, std::string(SAVE_NAME) + ".kvnr");
    ASSERT_NE(row, nullptr) << "the saved-game tab lists the save";
    ASSERT_TRUE(ClickElement(row->GetCheckBox()));
    for (int frame = 0; frame < 20 && !CCurrentGameState::Get().IsLoadedGame(); ++frame)
        RunFrames(1);
    ASSERT_TRUE(CCurrentGameState::Get().IsLoadedGame()) << "checking the save loads it";
    EXPECT_EQ(again.GetSelectedSaveName(), std::string(SAVE_NAME) + ".kvnr");
    EXPECT_TRUE(row->GetCheckBox()->IsChecked());
    for (const char* key : {"TRANSERING_SAVE", "SAVE_TRANSFER_DONE", "SAVE_LOADED"})
        EXPECT_TRUE(ChatHolds(again, GetLocalisedText(key))) << key;
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), saved.m_Date);
    RunFrames(2);
    CompareFrame("end_to_end_setup_save_checked");

    ASSERT_TRUE(Click(again.GetWindow(), "play_button"));
    ASSERT_TRUE(RunUntilTheGame(20)) << "play enters the loaded game";
    const CCurrentGameState& loaded = CCurrentGameState::Get();
    EXPECT_EQ(loaded.GetDate(), saved.m_Date);
    EXPECT_EQ(loaded.GetLocalTag(), picked);
    const auto* reloadedArmy = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(saved.m_ArmyId));
    ASSERT_NE(reloadedArmy, nullptr) << "the army is the saved game's";
    ASSERT_NE(reloadedArmy->GetLocation(), nullptr);
    EXPECT_EQ(reloadedArmy->GetLocation()->GetProvinceID(), saved.m_ProvinceId);
    EXPECT_EQ(LoggedHash("State hash after the take-up"), std::to_string(saved.m_Hash));
    // The army close up where it was saved: the whole map would show the
    // computer's armies, which move as the launch's seed has them.
    CInGameIdler& shell = *Shell();
    shell.GetCamera()->SetHeight(MARCH_CAMERA_HEIGHT);
    shell.CentreOnProvince(*reloadedArmy->GetLocation());
    SettleCamera(*shell.GetCamera(), [this] { RunFrames(1); });
    RunFrames(2);
    // The popups of the messages the entered game gave stand over the map.
    AnswerThePopups();
    CompareFrame("end_to_end_loaded_game", MAP_FRAME_DIFFERING);

    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();
}
} // namespace
