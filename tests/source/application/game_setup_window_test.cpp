// The game setup in a real window on the tiny world, driven by pushed SDL
// events: the single-player button's setup with the default bookmark's
// shields, a shield's pick and the nation panel, the second bookmark, a pick
// on the map, the scenario tab, the saved-game tab with a simulator's save,
// and back to the main menu; the host's player list and chat; and the
// choice of a faction's victory conditions.

#include "application/orv_application.h"
#include "application/graphical_map.h"
#include "application/orv_dialog.h"
#include "application/in_game_idler.h"
#include "bookmarks/bookmark.h"
#include "country/country.h"
#include "support/child_process.h"
#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/human_item.h"
#include "gamesetup/save_transfer.h"
#include "gamesetup/start_list_rows.h"
#include "gamesetup/victory_conditions_view.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "net/blob_compression.h"
#include "net/largefile_handler.h"
#include "net/game_client.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "support/free_port.h"
#include "files/version.h"
#include "vfs/byte_buffer.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "rules/scenario.h"
#include "script/event_scope.h"
#include "support/golden_frame.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

class GameSetupWindow : public ::testing::Test
{
protected:
    // The main menu first: the settings' default would open on the quick starts.
    void SetUp() override { CSettings::GetInstance().SetSimple(false); }
    void TearDown() override
    {
        m_World.reset();
        SetMultiplayerMode(SETUP_SINGLE_PLAYER);
        CSettings::GetInstance().SetSimple(true);
    }

    bool Start(const std::filesystem::path& userFolder = std::filesystem::path(), EWorldSize size = EWorldSize::TINY)
    {
        m_World = std::make_unique<CTinyWorldApplication>("game_setup_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                          SFirstGameOptions(), userFolder, true, size);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        return m_World->Get() != nullptr;
    }
    COrvApplication& App() const { return *m_World->Get(); }
    CFrontEnd& FrontEnd() const { return *dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    CGameSetup& Screen() const
    {
        return *dynamic_cast<CGameSetup*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
    }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const { m_World->RunFrames(count); }

    // Clicks the element; false when the pointer cannot reach it.
    bool ClickElement(const CGuiObject* element) const
    {
        const SGuiPoint at =
            RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrames(2); });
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
    // Clicks the text box a little inside its start, where its text is drawn.
    bool ClickText(const CWindow* window, const char* name) const
    {
        const CGuiTextBox* text = window != nullptr ? window->FindTextBox(name) : nullptr;
        if (text == nullptr)
            return false;
        const SGuiPoint corner = text->GetPosition();
        const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + 12), static_cast<std::int16_t>(corner.m_Y + 8)};
        PushMotion(Window(), at);
        RunFrames(2);
        PushClick(Window(), at);
        RunFrames(3);
        return true;
    }

    void OpenSetup()
    {
        m_ErrorsBefore = ReadFile(m_World->GetUserFolder() / "logs" / "error.log").size();
        ASSERT_TRUE(Click(FrontEnd().GetMainMenuWindow(), "single_player_button"));
        RunFrames(3);
        ASSERT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
    }

    void CompareFrame(const char* golden) const
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_GAME_SETUP_GOLDEN_DIR, golden, frame, width, height, gl);
    }

    CListBox* List(const char* window, const char* list) const { return Screen().FindList(window, list); }
    std::vector<std::string> ChatLines() const
    {
        std::vector<std::string> lines;
        if (CListBox* log = List(nullptr, "chatlog"))
            for (CStandardlistboxItem* row : log->GetOptions())
                if (const CWindow* window = row->GetWindow())
                    if (const CGuiTextBox* text = window->FindTextBox(CGameSetup::CHAT_ROW_TEXT))
                        lines.push_back(text->GetShownText());
        return lines;
    }
    bool ChatHolds(const std::string& text) const
    {
        for (const std::string& line : ChatLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    CCountryTag LocalCountry() const
    {
        return CCurrentGameState::Get().FindHumanPlayer(Screen().GetLocalPlayer().GetId()).GetCountry();
    }
    std::string Text(const char* window, const char* element) const
    {
        const CWindow* sub = Screen().FindSubWindow(window);
        const CGuiTextBox* box = sub != nullptr ? sub->FindTextBox(element) : nullptr;
        return box != nullptr ? box->GetShownText() : std::string("<none>");
    }
    // The error lines since the setup opened.
    std::string ErrorLog() const
    {
        std::string kept;
        std::istringstream lines(ReadFile(m_World->GetUserFolder() / "logs" / "error.log").substr(m_ErrorsBefore));
        for (std::string line; std::getline(lines, line);)
            if (line.find("Failed to initialise sound") == std::string::npos)
                kept += line + "\n";
        return kept;
    }

    std::unique_ptr<CTinyWorldApplication> m_World;
    std::size_t m_ErrorsBefore = 0;
};

int CountChatLines(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

const CBookmark& NthBookmark(int n)
{
    const CList<CBookmark>& bookmarks = CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_NORMAL);
    auto at = bookmarks.begin();
    for (int i = 0; i < n; ++i)
        ++at;
    return *at;
}
} // namespace

TEST_F(GameSetupWindow, ASinglePlayerPicksAStartAndANation)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();

    // The default start: the first bookmark, its countries as shields.
    const CBookmark& first = NthBookmark(0);
    EXPECT_EQ(setup.GetStartName(), first.GetName());
    ASSERT_FALSE(first.GetCountries().empty());
    EXPECT_EQ(setup.GetStartCountries(), first.GetCountries());
    ASSERT_EQ(setup.GetShields().size(), first.GetCountries().size());
    EXPECT_TRUE(ChatHolds(GetLocalisedText("CONNECTED")));
    EXPECT_TRUE(ChatHolds(first.GetName()));
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), first.GetDate());
    EXPECT_EQ(LocalCountry().GetIndex(), 0);
    std::string reason;
    EXPECT_FALSE(setup.CanStart(&reason)) << "no nation yet";
    EXPECT_EQ(setup.GetPlayTooltip(), GetLocalisedText("NOT_SELECT"));
    CompareFrame("game_setup_default_bookmark");

    // A shield picks its country; the panel shows it.
    const CCountryTag picked = setup.GetStartCountries()[0];
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    RunFrames(2);
    EXPECT_EQ(LocalCountry(), picked);
    EXPECT_EQ(Text("singleplayer", "selected_nation_label"), picked.GetName());
    EXPECT_TRUE(setup.FindSubWindow("singleplayer")->IsVisible());
    EXPECT_TRUE(setup.CanStart(&reason)) << reason;
    EXPECT_FALSE(dynamic_cast<CButton*>(FindPressable(setup.GetWindow(), "play_button"))->IsDisabled());
    CompareFrame("game_setup_nation_panel");

    // The second bookmark, picked by its name: new shields, its name and
    // description in the chat.
    const CBookmark& second = NthBookmark(1);
    CListBox* bookmarks = List("bookmarks", "bookmarks_list");
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_GE(bookmarks->GetRowCount(), 2);
    const std::vector<CIcon*> before = setup.GetShields();
    ASSERT_TRUE(ClickText(bookmarks->GetOptions()[1]->GetWindow(), "title"));
    RunFrames(2);
    EXPECT_EQ(setup.GetStartName(), second.GetName());
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), second.GetDate());
    EXPECT_EQ(setup.GetShields().size(), second.GetCountries().size());
    EXPECT_NE(setup.GetShields(), before);
    EXPECT_TRUE(ChatHolds(second.GetName()));
    EXPECT_TRUE(ChatHolds(second.GetDescription()));
    CompareFrame("game_setup_second_bookmark");

    // A click on the map picks the province's owner.
    const CCountryTag held = LocalCountry();
    SGuiPoint at;
    ASSERT_TRUE(FindPickPoint(
        *App().GetGraphicalMap(),
        [&held](CSelectable*, int id) {
            const CProvince* province = CCurrentGameState::Get().GetProvince(id);
            return province != nullptr && province->GetOwner().IsValid() && province->GetOwner() != held;
        },
        at, SCREEN_WIDTH, SCREEN_HEIGHT));
    // The pointer comes to rest before the press, as a player's does.
    PushMotion(Window(), at);
    RunFrames(2);
    PushClick(Window(), at);
    RunFrames(4);
    EXPECT_NE(LocalCountry(), held);
    EXPECT_TRUE(LocalCountry().IsValid());
    CompareFrame("game_setup_map_pick");

    // The scenario tab lists the scenarios and asks for one.
    ASSERT_TRUE(Click(setup.GetWindow(), "scenario_tab"));
    CListBox* scenarios = List("scenarios", "bookmarks_list");
    ASSERT_NE(scenarios, nullptr);
    EXPECT_EQ(scenarios->GetRowCount(), CScenarioList::GetInstance().GetCount());
    EXPECT_TRUE(setup.FindSubWindow("scenarios")->IsVisible());
    EXPECT_FALSE(setup.FindSubWindow("bookmarks")->IsVisible());
    EXPECT_FALSE(setup.CanStart(&reason));
    EXPECT_EQ(reason, GetLocalisedText("CANT_START_REASON_SELECT_SCENARIO"));
    CompareFrame("game_setup_scenarios");

    // A scenario that lists the player's country, pressed on its date: the
    // player keeps the country; then a click on a country it does not list
    // changes nothing.
    // The earliest such scenario.
    const CScenario* listing = nullptr;
    int listingRow = -1;
    int row = 0;
    for (CScenario* scenario : CScenarioList::GetInstance().GetScenarios())
    {
        const CList<CCountryTag>& countries = scenario->GetCountries();
        if (std::find(countries.begin(), countries.end(), LocalCountry()) != countries.end())
        {
            listing = scenario;
            listingRow = row;
        }
        ++row;
    }
    ASSERT_NE(listing, nullptr);
    const CCountryTag kept = LocalCountry();
    ASSERT_TRUE(ClickText(scenarios->GetOptions()[static_cast<std::size_t>(listingRow)]->GetWindow(), "date"));
    EXPECT_EQ(LocalCountry(), kept);
    EXPECT_EQ(setup.GetSelectedScenario(), listing);
    EXPECT_TRUE(setup.CanStart(&reason)) << reason;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        const CList<CCountryTag>& countries = listing->GetCountries();
        if (province == nullptr || !province->GetOwner().IsValid() ||
            std::find(countries.begin(), countries.end(), province->GetOwner()) != countries.end())
            continue;
        CSession& session = *App().GetSession();
        const std::uint64_t posted = session.GetPostedCommandCount();
        setup.OnCountryClicked(*province);
        EXPECT_EQ(session.GetPostedCommandCount(), posted) << province->GetOwner().ToString();
        break;
    }

    // The last bookmark moves the history across the peace of 1938 and the
    // wars of 1939, which it runs in their order.
    const CBookmark& third = NthBookmark(2);
    ASSERT_TRUE(Click(setup.GetWindow(), "newgame_tab"));
    ASSERT_TRUE(Click(bookmarks->GetOptions()[2]->GetWindow(), "bookmark"));
    RunFrames(2);
    EXPECT_EQ(setup.GetStartName(), third.GetName());
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), third.GetDate());

    // Back: the player leaves the setup and the main menu shows.
    ASSERT_TRUE(Click(setup.GetWindow(), "back_button"));
    RunFrames(2);
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_TRUE(CCurrentGameState::Get().GetHumanPlayers().empty());
    EXPECT_TRUE(FrontEnd().GetMainMenuWindow()->IsVisible());
    EXPECT_FALSE(setup.GetWindow()->IsVisible());
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CLargefileHandlerInterface::LISTENER_ID), nullptr)
        << "the setup's transfer listener leaves its identity to a room joined later";
    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();
}

// Play starts the chosen start as the country picked: the game takes the
// history of the start's date over, its wars and armies included.
TEST_F(GameSetupWindow, PlayStartsThePickedNationAtTheChosenStart)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    CListBox* bookmarks = List("bookmarks", "bookmarks_list");
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_GE(bookmarks->GetRowCount(), 2);
    ASSERT_TRUE(Click(bookmarks->GetOptions()[1]->GetWindow(), "bookmark"));
    RunFrames(2);
    const COrvDate date = NthBookmark(1).GetDate();
    ASSERT_EQ(CCurrentGameState::Get().GetDate(), date);
    ASSERT_FALSE(setup.GetShields().empty());
    const CCountryTag picked = setup.GetStartCountries()[0];
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    RunFrames(2);

    // Play posts the game options, the victory conditions of each faction
    // that has any, the seed and the start; the start's frame launches.
    std::vector<int> executed;
    App().GetSession()->SetExecutedObserver([&executed](const CCommand& command) {
        executed.push_back(command.GetType());
    });
    const int machine = App().GetSession()->GetMachineId();
    std::vector<int> expected{TOKEN_setgameplayoptions};
    const std::size_t choosing = CCurrentGameState::Get().GetVictoryConditions().GetChoices().size();
    ASSERT_GT(choosing, 0u) << "the factions have aims";
    expected.insert(expected.end(), choosing, TOKEN_choose_victory_conditions);
    expected.insert(expected.end(), {TOKEN_setrandom, TOKEN_lobby_startgame});
    ASSERT_TRUE(Click(setup.GetWindow(), "play_button"));
    RunFrames(4);
    EXPECT_EQ(executed, expected);
    ASSERT_NE(dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()), nullptr) << "play enters the game";
    EXPECT_EQ(App().GetSession()->GetSessionName(), CGameSetup::LAUNCH_SESSION_NAME);
    EXPECT_EQ(App().GetSession()->GetMachineId(), machine);
    const CCurrentGameState& state = CCurrentGameState::Get();
    EXPECT_EQ(state.GetLocalTag(), picked);
    EXPECT_EQ(state.GetController(picked.GetIndex()), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    const std::string gameLog = ReadFile(m_World->GetUserFolder() / "logs" / "game.log");
    EXPECT_NE(gameLog.find("[[ Launching SINGLEPLAYER-game ]]"), std::string::npos);
    EXPECT_NE(gameLog.find("\tStart-date: " + date.ToString()), std::string::npos);
    EXPECT_EQ(state.GetDate(), date);
    const CCountry* country = picked.GetCountry();
    ASSERT_NE(country, nullptr);
    EXPECT_GT(country->GetUnits().GetCount(), 0) << "the new game took the armies over";
    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();
}

// A start asked for while play may not start waits on the setup, which keeps
// its frame, and goes ahead once the player has a nation.
TEST_F(GameSetupWindow, ALaunchWaitsUntilPlayMayStart)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    ASSERT_FALSE(setup.CanStart());
    FrontEnd().LobbyStartGame();
    RunFrames(3);
    ASSERT_NE(dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()), nullptr) << "the launch waits";
    EXPECT_TRUE(FrontEnd().IsLaunchRequested());
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);

    ASSERT_FALSE(setup.GetShields().empty());
    const CCountryTag picked = setup.GetStartCountries()[0];
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    RunFrames(4);
    ASSERT_NE(dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()), nullptr) << "the launch went ahead";
    EXPECT_EQ(CCurrentGameState::Get().GetLocalTag(), picked);
}

// The option window's arrows step with wrap-around; the difficulty reaches
// the game through the options command and the technology box this
// machine's player, and each change is told in the chat.
TEST_F(GameSetupWindow, TheOptionArrowsStepTheGameAndThePlayer)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    CWindow* options = setup.GetOptionWindow();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->IsVisible());
    CCurrentGameState& state = CCurrentGameState::Get();
    state.GetGamePlaySettings().SetDifficulty(0);
    setup.RefreshOptions();
    ASSERT_TRUE(Click(options, "difficulty_prev"));
    RunFrames(2);
    EXPECT_EQ(state.GetGamePlaySettings().GetDifficulty(), 4) << "very easy wraps to very hard";
    CLocalisedText changed("OPTION_CHANGED");
    changed.SetParameter("FROM", GetLocalisedText("FE_DIFFICULTY"));
    changed.SetParameter("TO", GetLocalisedText("DIFF_VERY_HARD"));
    EXPECT_TRUE(ChatHolds(changed.Format(GetCurrentTextFormat())));

    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE(Click(options, "technology_next"));
        EXPECT_EQ(state.GetLocalHumanPlayer().GetResearchSliderAutomation(), step % 4) << step;
    }
    EXPECT_EQ(CountChatLines(ChatLines(), GetLocalisedText("FE_SETTING_TECHNOLOGY")), 4);
}

// A saved game of the simulator is listed with its title and date; checking
// it records the choice, which the launch will load.
TEST_F(GameSetupWindow, TheSavedGameTabListsASimulatorsSave)
{
    CTempFolder user("game_setup_saves");
    ASSERT_TRUE(user.IsMade());
    const std::filesystem::path saves = user.GetPath() / "save games";
    std::filesystem::create_directories(saves);
    const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
    ASSERT_TRUE(world.m_Written) << world.m_Error;
    const std::string quote = "'";
    int exit = -1;
    {
        CChildProcess sim(std::string(KORVANE_SIM_PATH) + " --data " + quote + (world.m_Folder / "data").string() +
                              quote + " --userdir " + quote + (user.GetPath() / "sim").string() + quote +
                              " --days 1 --no-ai --save " + quote + (saves / "Sim run.kvnr").string() + quote,
                          user.GetPath() / "sim.txt");
        exit = sim.Wait();
    }
    ASSERT_EQ(exit, 0) << ReadFile(user.GetPath() / "sim.txt");
    if (!Start(user.GetPath()))
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    ASSERT_FALSE(setup.GetShields().empty());
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));

    ASSERT_TRUE(Click(setup.GetWindow(), "savedgame_tab"));
    CListBox* list = List("save_games", "save_games_list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), 1);
    auto* row = dynamic_cast<CSavegameItem*>(list->GetOptions()[0]);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetFileName(), "Sim run.kvnr");
    EXPECT_TRUE(row->GetHead().m_DateRead);
    std::string reason;
    EXPECT_FALSE(setup.CanStart(&reason));
    EXPECT_EQ(reason, GetLocalisedText("CANT_START_REASON_SELECT_SAVE_GAME"));
    CompareFrame("game_setup_saved_games");

    // A click on its name checks the row, which chooses it and clears the
    // bookmark's start; alone, the machine loads it in the next frame and
    // plays its country.
    ASSERT_NE(row->GetCheckBox(), nullptr);
    ASSERT_TRUE(ClickText(row->GetWindow(), "title"));
    EXPECT_TRUE(row->GetCheckBox()->IsChecked()) << "the name selects the row";
    EXPECT_TRUE(ChatHolds(GetLocalisedText("TRANSERING_SAVE")));
    RunFrames(2);
    EXPECT_EQ(setup.GetSelectedSaveName(), "Sim run.kvnr");
    EXPECT_TRUE(row->IsSelected());
    EXPECT_TRUE(setup.GetShields().empty());
    EXPECT_EQ(setup.GetStartName(), GetLocalisedText("SAVED_GAMES"));
    EXPECT_FALSE(setup.IsTransferPending());
    EXPECT_TRUE(ChatHolds(GetLocalisedText("SAVE_TRANSFER_DONE")));
    EXPECT_TRUE(ChatHolds(GetLocalisedText("SAVE_LOADED")));
    EXPECT_TRUE(CCurrentGameState::Get().IsLoadedGame());
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), row->GetHead().m_Date);
    EXPECT_TRUE(setup.IsSavedGameStart());
    // The simulator's save names no player: the shield's pick stays.
    EXPECT_TRUE(LocalCountry().IsValid());
    EXPECT_TRUE(setup.CanStart(&reason)) << reason;
    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();

    // Leaving for the new-game tab after a saved game was loaded reverts it.
    ASSERT_TRUE(Click(setup.GetWindow(), "newgame_tab"));
    RunFrames(2);
    EXPECT_FALSE(CCurrentGameState::Get().IsLoadedGame());
    EXPECT_TRUE(ChatHolds(GetLocalisedText("REVERT_SAVE_CAL")));
    EXPECT_EQ(setup.GetSelectedSaveName(), "");
}

namespace
{
CHumanItem* FindPlayerRow(CListBox& list, int id)
{
    for (CStandardlistboxItem* option : list.GetOptions())
        if (auto* row = dynamic_cast<CHumanItem*>(option); row != nullptr && row->GetPlayer().GetId() == id)
            return row;
    return nullptr;
}

bool HoldsPlayer(int id)
{
    return !CCurrentGameState::Get().FindHumanPlayer(id).IsNull();
}
} // namespace

namespace
{
std::string RowProgress(const CHumanItem& row)
{
    const CGuiTextBox* text = row.GetWindow() != nullptr ? row.GetWindow()->FindTextBox("save_progress") : nullptr;
    return text != nullptr ? text->GetShownText() : std::string("<none>");
}

std::string ExpectedProgress(char colour, int percent)
{
    CLocalisedText text("SAVE_PROG");
    text.SetParameter("VALUE", percent);
    return std::string("\xA7") + colour + text.Format(GetCurrentTextFormat()) + "\xA7W";
}

CSavegameItem* FindSaveRow(CListBox& list, const std::string& name)
{
    for (CStandardlistboxItem* option : list.GetOptions())
        if (auto* row = dynamic_cast<CSavegameItem*>(option); row != nullptr && row->GetFileName() == name)
            return row;
    return nullptr;
}

// A saved game of the running game in the user folder's saved-game folder.
void SaveRunningGame(const std::string& name)
{
    ASSERT_TRUE(CCurrentGameState::Get().SaveGame(GetSavedGamePath(name), false));
}

CByteBuffer ReadBytes(const std::filesystem::path& path)
{
    const std::string text = ReadFile(path);
    return CByteBuffer(text.data(), text.size());
}
} // namespace

// The host sends the chosen saved game to every other player and loads it
// once all of them have it; the rows show each one's progress; play waits
// until every player has loaded the bytes sent, naming a player whose load
// failed, until it loads them or leaves; a player who joins afterwards is
// sent it too, and a file that cannot be read is told.
TEST_F(GameSetupWindow, TheHostSendsTheSavedGameToEveryPlayerAndLoadsItOnceAllHaveIt)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    m_ErrorsBefore = ReadFile(m_World->GetUserFolder() / "logs" / "error.log").size();
    const SNetworkSettings saved = SNetworkSettings::Get();
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    SetMultiplayerMode(SETUP_HOST);
    CGameSetup& setup = Screen();
    setup.Reset();
    FrontEnd().SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    RunFrames(3);
    SaveRunningGame("Host game.kvnr");
    SaveRunningGame("Gone.kvnr");
    CSession& session = *App().GetSession();
    session.PostCommand(std::make_unique<CAddPlayer>("Anna", 7, true, false));
    session.PostCommand(std::make_unique<CAddPlayer>("Bert", 8, true, false));
    RunFrames(3);
    CListBox* players = List("multiplayer", "multiplayer_list");
    ASSERT_NE(players, nullptr);
    CHumanItem* anna = FindPlayerRow(*players, 7);
    CHumanItem* bert = FindPlayerRow(*players, 8);
    CHumanItem* own = FindPlayerRow(*players, session.GetMachineId());
    ASSERT_TRUE(anna != nullptr && bert != nullptr && own != nullptr);
    const std::vector<CCountryTag> nations = setup.GetStartCountries();
    ASSERT_GE(nations.size(), 3u);
    const int ids[] = {session.GetMachineId(), 7, 8};
    for (std::size_t at = 0; at < 3; ++at)
        session.PostCommand(std::make_unique<CSetCountryControllerCommand>(nations[at], CCountryTag(), ids[at]));
    RunFrames(2);

    ASSERT_TRUE(Click(setup.GetWindow(), "savedgame_tab"));
    CListBox* saves = List("save_games", "save_games_list");
    ASSERT_NE(saves, nullptr);
    CSavegameItem* chosen = FindSaveRow(*saves, "Host game.kvnr");
    ASSERT_NE(chosen, nullptr);
    chosen->Select();
    EXPECT_TRUE(setup.IsTransferPending());
    EXPECT_TRUE(ChatHolds(GetLocalisedText("TRANSERING_SAVE")));
    const std::string path = GetSavedGamePath("Host game.kvnr");
    for (CHumanItem* row : {anna, bert})
    {
        const CLargefileHandler* transfer = row->GetTransfer();
        ASSERT_NE(transfer, nullptr) << row->GetPlayer().GetName();
        EXPECT_EQ(transfer->GetTargetMachine(), row->GetPlayer().GetId());
        EXPECT_EQ(transfer->GetTransferName(), "Host game.kvnr");
        EXPECT_EQ(transfer->GetData(), static_cast<std::int32_t>(GetFileChecksum(path)));
        EXPECT_EQ(transfer->GetData(), setup.GetExpectedSaveChecksum());
        EXPECT_EQ(transfer->GetFileSize(), static_cast<int>(ReadFile(m_World->GetUserFolder() / path).size()));
        EXPECT_EQ(RowProgress(*row), ExpectedProgress('Y', 0));
    }
    EXPECT_EQ(own->GetTransfer(), nullptr) << "the host sends nothing to itself";
    EXPECT_EQ(anna->GetTransfer()->GetTotal(), bert->GetTransfer()->GetTotal())
        << "every player is sent the same packed bytes";

    // Half way, yellow; done, green; the host waits for the last player.
    setup.OnTransferProgress(7, 0.5f, false);
    EXPECT_EQ(RowProgress(*anna), ExpectedProgress('Y', 50));
    setup.OnTransferProgress(7, 1.0f, true);
    EXPECT_EQ(RowProgress(*anna), ExpectedProgress('G', 100));
    EXPECT_TRUE(anna->GetTransfer()->IsComplete());
    RunFrames(2);
    EXPECT_TRUE(setup.IsTransferPending());
    EXPECT_FALSE(CCurrentGameState::Get().IsLoadedGame());
    setup.OnTransferProgress(8, 1.0f, true);
    RunFrames(2);
    EXPECT_FALSE(setup.IsTransferPending());
    EXPECT_TRUE(setup.IsTransferDone());
    EXPECT_TRUE(CCurrentGameState::Get().IsLoadedGame());
    EXPECT_TRUE(ChatHolds(GetLocalisedText("SAVE_TRANSFER_DONE")));
    EXPECT_EQ(CountChatLines(ChatLines(), GetLocalisedText("SAVE_LOADED")), 1);

    // The bytes' arrival is not a load: play waits for the players' reports.
    const std::int32_t sent = setup.GetExpectedSaveChecksum();
    EXPECT_TRUE(setup.GetSaveHolders().Holds(session.GetMachineId()));
    EXPECT_FALSE(setup.CanStart());
    const auto waitingFor = [](const char* name) {
        return GetLocalisedTextWithParameter("NAME", "CANT_START_REASON_SAVE_NOT_HELD", name);
    };
    EXPECT_EQ(setup.GetPlayTooltip(), waitingFor("Anna")) << "the players stand in the order of their ids";
    const std::string annaFailed = GetLocalisedTextWithParameter("NAME", "PLR_SAVE_NOT_LOADED", "Anna");
    const std::string bertFailed = GetLocalisedTextWithParameter("NAME", "PLR_SAVE_NOT_LOADED", "Bert");
    setup.OnSaveLoaded(7, false, 0);
    setup.OnSaveLoaded(7, true, sent + 1);
    setup.OnSaveLoaded(8, true, sent + 1);
    EXPECT_EQ(CountChatLines(ChatLines(), annaFailed), 1) << "a failure is named once";
    EXPECT_EQ(CountChatLines(ChatLines(), bertFailed), 1) << "other bytes are no load";
    setup.OnSaveLoaded(8, true, sent);
    RunFrames(2);
    EXPECT_FALSE(setup.CanStart());
    EXPECT_EQ(setup.GetPlayTooltip(), waitingFor("Anna"));
    EXPECT_TRUE(FindPressable(setup.GetWindow(), "play_button")->IsDisabled());
    session.PostCommand(std::make_unique<CAddPlayer>("Anna", 7, false, false));
    RunFrames(2);
    std::string reason;
    EXPECT_TRUE(setup.CanStart(&reason)) << reason << " " << setup.GetPlayTooltip();
    EXPECT_FALSE(FindPressable(setup.GetWindow(), "play_button")->IsDisabled());

    // A player who joins now is sent the same save; nothing is loaded again.
    session.PostCommand(std::make_unique<CAddPlayer>("Cara", 9, true, false));
    RunFrames(3);
    CHumanItem* cara = FindPlayerRow(*players, 9);
    ASSERT_NE(cara, nullptr);
    ASSERT_NE(cara->GetTransfer(), nullptr);
    EXPECT_EQ(cara->GetTransfer()->GetTransferName(), "Host game.kvnr");
    EXPECT_TRUE(setup.IsTransferPending());
    setup.OnTransferProgress(9, 1.0f, true);
    RunFrames(2);
    EXPECT_FALSE(setup.IsTransferPending());
    EXPECT_EQ(CountChatLines(ChatLines(), GetLocalisedText("SAVE_LOADED")), 1);

    // A saved game that cannot be read is told, and nothing is sent.
    std::filesystem::remove(m_World->GetUserFolder() / GetSavedGamePath("Gone.kvnr"));
    CSavegameItem* gone = FindSaveRow(*saves, "Gone.kvnr");
    ASSERT_NE(gone, nullptr);
    gone->Select();
    EXPECT_TRUE(ChatHolds(GetLocalisedText("COMPRESS_ERROR")));
    EXPECT_FALSE(setup.IsTransferPending());
    RunFrames(2);
    EXPECT_EQ(CountChatLines(ChatLines(), GetLocalisedText("SAVE_LOADED")), 1);
    EXPECT_NE(ErrorLog().find("Gone.kvnr"), std::string::npos) << "the failed read is logged";
    SNetworkSettings::Get() = saved;
}

// A saved game chosen alone is loaded in the next frame; play then keeps the
// seed the save holds and enters the loaded game.
TEST_F(GameSetupWindow, PlayKeepsTheSeedOfALoadedSavedGame)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    ASSERT_FALSE(setup.GetShields().empty());
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    const CCountryTag picked = LocalCountry();
    constexpr std::int32_t SAVED_SEED = 424242;
    SetRandomSeed(SAVED_SEED);
    SaveRunningGame("Seeded.kvnr");
    SetRandomSeed(7);
    ASSERT_TRUE(Click(setup.GetWindow(), "savedgame_tab"));
    CListBox* saves = List("save_games", "save_games_list");
    ASSERT_NE(saves, nullptr);
    CSavegameItem* row = FindSaveRow(*saves, "Seeded.kvnr");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ClickElement(row->GetCheckBox()));
    RunFrames(2);
    ASSERT_TRUE(CCurrentGameState::Get().IsLoadedGame());
    EXPECT_EQ(GetRandomSeed(), SAVED_SEED);
    std::vector<int> executed;
    App().GetSession()->SetExecutedObserver([&executed](const CCommand& command) {
        if (command.GetType() == TOKEN_setrandom || command.GetType() == TOKEN_lobby_startgame)
            executed.push_back(command.GetType());
    });
    ASSERT_TRUE(Click(setup.GetWindow(), "play_button"));
    RunFrames(4);
    EXPECT_EQ(executed, (std::vector<int>{TOKEN_setrandom, TOKEN_lobby_startgame}));
    ASSERT_NE(dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()), nullptr) << "play enters the loaded game";
    EXPECT_EQ(GetRandomSeed(), SAVED_SEED);
    EXPECT_EQ(CCurrentGameState::Get().GetLocalTag(), picked);
    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();
}

// A client offered the host's saved game: its own identical copy is loaded
// and the data is not taken; any other file, a missing one, a joining
// machine or a copy of the same checksum but another length receives,
// loads and stores the host's bytes; a name this machine would not store
// and data that does not unpack are refused. Every load of the same bytes
// gives the same game.
TEST_F(GameSetupWindow, AClientLoadsItsOwnCopyOrTheHostsBytesAndRefusesWhatItWouldNotStore)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    SaveRunningGame("Shared.kvnr");
    const std::filesystem::path folder = m_World->GetUserFolder();
    std::ofstream(folder / GetSavedGamePath("Other.kvnr")) << "another game of the same name";
    const CByteBuffer file = ReadBytes(folder / GetSavedGamePath("Shared.kvnr"));
    CByteBuffer packed;
    ASSERT_TRUE(CompressBlob(file, packed));
    const auto checksum = static_cast<std::int32_t>(GetFileChecksum(GetSavedGamePath("Shared.kvnr")));
    std::string error;
    ASSERT_TRUE(CCurrentGameState::Get().LoadSavedGame(GetSavedGamePath("Shared.kvnr"), error)) << error;
    const std::uint64_t savedHash = CCurrentGameState::Get().GetStateHash();

    SetMultiplayerMode(SETUP_CLIENT);
    FrontEnd().ReplaceSession(std::make_unique<CSession>("ClientSession", "127.0.0.1",
                                                         CSessionConfiguration::MODE_CLIENT, 1, 32, 0, 0, CVersion()));
    CSession& session = *App().GetSession();
    CGameSetup& setup = Screen();
    setup.Reset();
    FrontEnd().SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    RunFrames(3);
    m_ErrorsBefore = ReadFile(folder / "logs" / "error.log").size();

    struct SOffer
    {
        const char* m_Case;
        std::string m_Name;
        std::int32_t m_Checksum;
        int m_Size;
        bool m_HotJoining;
        bool m_Corrupt;
        const char* m_Told;
        bool m_Loaded;
        bool m_Stored;
    };
    const int size = static_cast<int>(file.GetSize());
    const SOffer offers[] = {
        {"own identical copy", "Shared.kvnr", checksum, size, false, false, "LOADING_LOCAL_SAVE", true, false},
        {"no copy here", "Fresh.kvnr", checksum, size, false, false, "TRANSERING_SAVE", true, true},
        {"checksum 0", "Zero.kvnr", 0, size, false, false, "TRANSERING_SAVE", true, true},
        {"same checksum, other length", "Shared.kvnr", checksum, size + 1, false, false, "TRANSERING_SAVE", true, true},
        {"other file of the name", "Other.kvnr", checksum, size, false, false, "TRANSERING_SAVE", true, true},
        {"joining machine", "Joined.kvnr", checksum, size, true, false, "TRANSERING_SAVE", true, true},
        {"data that does not unpack", "Broken.kvnr", checksum, size, false, true, "TRANSERING_SAVE", false, false},
        {"a path", "../Escape.kvnr", checksum, size, false, false, "SAVE_REFUSED", false, false},
        {"another ending", "Notes.txt", checksum, size, false, false, "SAVE_REFUSED", false, false},
        {"beyond 7-bit ASCII", "Caf\xE9.kvnr", checksum, size, false, false, "SAVE_REFUSED", false, false},
    };
    for (const SOffer& offer : offers)
    {
        SCOPED_TRACE(offer.m_Case);
        setup.ResetGame(false, COrvDate());
        ASSERT_FALSE(CCurrentGameState::Get().IsLoadedGame());
        session.SetStateSilently(offer.m_HotJoining ? CSession::STATE_HOT_JOIN_ACCEPTED : CSession::STATE_RUNNING);
        const std::size_t chatLines = ChatLines().size();
        const std::string stored = ReadFile(folder / GetSavedGamePath(offer.m_Name));

        CByteBuffer data = packed;
        if (offer.m_Corrupt)
            data.GetBytes()[data.GetSize() / 2] ^= 0x5A;
        auto receiver = std::make_unique<CLargefileHandler>(CCommand::HOST_MACHINE_ID, CID());
        receiver->SetTransferName(offer.m_Name);
        receiver->SetData(offer.m_Checksum);
        receiver->SetFileSize(offer.m_Size);
        const std::size_t chunks = (data.GetSize() + CLargefileHandler::CHUNK_BYTES - 1) / CLargefileHandler::CHUNK_BYTES;
        receiver->SetTotal(static_cast<int>(chunks));
        for (std::size_t first = 0; first < data.GetSize(); first += CLargefileHandler::CHUNK_BYTES)
            receiver->ReceiveChunk(data.GetRange(first, std::min(data.GetSize(), first + CLargefileHandler::CHUNK_BYTES)));
        setup.OnTransferStarted(std::move(receiver));
        const std::vector<std::string> told = ChatLines();
        ASSERT_GT(told.size(), chatLines);
        EXPECT_EQ(told[chatLines], GetLocalisedText(offer.m_Told));
        RunFrames(2);
        EXPECT_FALSE(setup.IsTransferPending());
        EXPECT_EQ(setup.GetSaveReceiver(), nullptr);
        EXPECT_EQ(CCurrentGameState::Get().IsLoadedGame(), offer.m_Loaded);
        EXPECT_EQ(setup.IsSavedGameStart(), offer.m_Loaded);
        if (offer.m_Loaded)
            EXPECT_EQ(CCurrentGameState::Get().GetStateHash(), savedHash);
        if (offer.m_Stored)
            EXPECT_EQ(ReadFile(folder / GetSavedGamePath(offer.m_Name)), ReadFile(folder / GetSavedGamePath("Shared.kvnr")));
        else if (IsReceivableSaveName(offer.m_Name))
            EXPECT_EQ(ReadFile(folder / GetSavedGamePath(offer.m_Name)), stored) << "the file is left as it was";
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "Escape.kvnr"));
    const std::string errors = ErrorLog();
    EXPECT_NE(errors.find("could not be decompressed"), std::string::npos) << errors;
    EXPECT_NE(errors.find("was refused"), std::string::npos) << errors;
}

namespace
{
constexpr const char* PEER_PORT = "KORVANE_SETUP_PEER_PORT";
constexpr const char* PEER_NAME = "KORVANE_SETUP_PEER_NAME";
constexpr const char* PEER_USER = "KORVANE_SETUP_PEER_USER";
constexpr const char* PEER_OUT = "KORVANE_SETUP_PEER_OUT";
constexpr const char* PEER_STOP = "KORVANE_SETUP_PEER_STOP";
constexpr const char* LOOPBACK_SAVE = "Loopback.kvnr";

// The state hash of the loaded game, the setup's players with it: every
// machine holds them in the order of their ids, whatever order it heard of
// the joins in.
std::uint64_t LoadedGameHash()
{
    return CCurrentGameState::Get().GetStateHash();
}

// Runs frames until the condition holds; false after the seconds.
template <class TCondition>
bool RunUntil(CTinyWorldApplication& world, TCondition done, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        world.RunFrames(1);
    }
    return true;
}
} // namespace

// One client machine of the loopback setup below, a program of its own: it
// joins the host's setup session, waits for the host's saved game and
// writes how it came (its first transfer line) and the loaded game's hash.
// It runs only as that test's child.
class GameSetupLoopbackPeer : public GameSetupWindow
{
};

TEST_F(GameSetupLoopbackPeer, JoinsTheHostsSetupAndLoadsItsSavedGame)
{
    const char* port = std::getenv(PEER_PORT);
    if (port == nullptr)
        return;
    if (!Start(std::getenv(PEER_USER)))
        GTEST_SKIP() << m_World->GetSkipReason();
    SetMultiplayerMode(SETUP_CLIENT);
    FrontEnd().GetConnectRequest().m_PlayerName = std::getenv(PEER_NAME);
    FrontEnd().ReplaceSession(std::make_unique<CSession>("ClientSession", "127.0.0.1",
                                                         CSessionConfiguration::MODE_CLIENT,
                                                         static_cast<std::uint16_t>(std::atoi(port)), 32, 0, 0,
                                                         CVersion()));
    CSession& session = *App().GetSession();
    auto& endpoint = dynamic_cast<CGameClient&>(session.GetEndpoint());
    ASSERT_TRUE(endpoint.StartConnect());
    CGameClient::EConnectProgress progress = CGameClient::EConnectProgress::PENDING;
    ASSERT_TRUE(RunUntil(*m_World, [&] {
        progress = endpoint.StepConnect(1);
        return progress != CGameClient::EConnectProgress::PENDING;
    }, 30));
    ASSERT_EQ(progress, CGameClient::EConnectProgress::SUCCEEDED);
    if (session.GetState() == CSession::STATE_SYNCH_DATA_RECEIVED)
        session.Synchronise();
    CGameSetup& setup = Screen();
    setup.Reset();
    FrontEnd().SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    ASSERT_TRUE(RunUntil(*m_World, [&] { return setup.IsTransferDone() && !setup.IsTransferPending(); }, 120));
    const char* told = ChatHolds(GetLocalisedText("LOADING_LOCAL_SAVE")) ? "LOADING_LOCAL_SAVE" : "TRANSERING_SAVE";
    std::ofstream(std::getenv(PEER_OUT)) << told << " " << LoadedGameHash() << "\n";
    const std::filesystem::path stop = std::getenv(PEER_STOP);
    EXPECT_TRUE(RunUntil(*m_World, [&] { return std::filesystem::exists(stop); }, 120));
}

// A host and two clients, each a program of its own, on the loopback
// network: the client holding the identical file loads its own copy, the
// other receives and stores the host's bytes, and all three then hold the
// same game.
TEST_F(GameSetupWindow, AHostAndTwoClientsOnLoopbackLoadTheSameSavedGame)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    const SNetworkSettings saved = SNetworkSettings::Get();
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    SetMultiplayerMode(SETUP_HOST);
    FrontEnd().GetConnectRequest().m_PlayerName = "Host";
    FrontEnd().ReplaceSession(std::make_unique<CSession>("HostSession", "127.0.0.1", CSessionConfiguration::MODE_HOST,
                                                         static_cast<std::uint16_t>(port), 32, 0, 0, CVersion()));
    CGameSetup& setup = Screen();
    setup.Reset();
    FrontEnd().SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    RunFrames(3);
    SaveRunningGame(LOOPBACK_SAVE);
    const std::filesystem::path hostFile = m_World->GetUserFolder() / GetSavedGamePath(LOOPBACK_SAVE);

    CTempFolder work("game_setup_loopback");
    ASSERT_TRUE(work.IsMade());
    const std::filesystem::path stop = work.GetPath() / "stop";
    struct SPeer
    {
        const char* m_Name;
        bool m_HoldsCopy;
        std::filesystem::path m_User;
        std::filesystem::path m_Out;
        std::unique_ptr<CChildProcess> m_Process;
    };
    SPeer peers[] = {{"Anna", true, {}, {}, nullptr}, {"Bert", false, {}, {}, nullptr}};
    for (SPeer& peer : peers)
    {
        peer.m_User = work.GetPath() / peer.m_Name;
        peer.m_Out = work.GetPath() / (std::string(peer.m_Name) + ".out");
        std::filesystem::create_directories(peer.m_User / "save games");
        if (peer.m_HoldsCopy)
            std::filesystem::copy_file(hostFile, peer.m_User / GetSavedGamePath(LOOPBACK_SAVE));
        const std::string command = "env " + std::string(PEER_PORT) + "=" + std::to_string(port) + " " + PEER_NAME + "=" +
                                    peer.m_Name + " " + PEER_USER + "='" + peer.m_User.string() + "' " + PEER_OUT +
                                    "='" + peer.m_Out.string() + "' " + PEER_STOP + "='" + stop.string() + "' '" +
                                    OwnProgram() + "' --gtest_filter=GameSetupLoopbackPeer.*";
        peer.m_Process = std::make_unique<CChildProcess>(command, work.GetPath() / (std::string(peer.m_Name) + ".log"));
    }
    CCurrentGameState& state = CCurrentGameState::Get();
    ASSERT_TRUE(RunUntil(*m_World, [&] { return state.GetHumanPlayers().size() == 3; }, 60))
        << ReadFile(work.GetPath() / "Anna.log").substr(0, 4000);

    ASSERT_TRUE(Click(setup.GetWindow(), "savedgame_tab"));
    CListBox* saves = List("save_games", "save_games_list");
    ASSERT_NE(saves, nullptr);
    CSavegameItem* row = FindSaveRow(*saves, LOOPBACK_SAVE);
    ASSERT_NE(row, nullptr);
    row->Select();
    ASSERT_TRUE(RunUntil(*m_World, [&] { return setup.IsTransferDone() && !setup.IsTransferPending(); }, 120));
    const std::string hostHash = std::to_string(LoadedGameHash());
    ASSERT_TRUE(RunUntil(*m_World, [&] {
        return std::filesystem::exists(peers[0].m_Out) && std::filesystem::exists(peers[1].m_Out);
    }, 120)) << ReadFile(work.GetPath() / "Bert.log").substr(0, 4000);
    // Each client reports its load with the checksum of what it loaded, and
    // the host holds it to the bytes it sent.
    EXPECT_TRUE(RunUntil(*m_World, [&] {
        const std::vector<CHumanPlayer>& players = state.GetHumanPlayers();
        return std::all_of(players.begin(), players.end(),
                           [&](const CHumanPlayer& player) { return setup.GetSaveHolders().Holds(player.GetId()); });
    }, 60));
    RunFrames(2);
    std::ofstream(stop) << "done";
    for (SPeer& peer : peers)
        EXPECT_EQ(peer.m_Process->Wait(), 0) << ReadFile(work.GetPath() / (std::string(peer.m_Name) + ".log"));
    EXPECT_EQ(ReadFile(peers[0].m_Out), "LOADING_LOCAL_SAVE " + hostHash + "\n");
    EXPECT_EQ(ReadFile(peers[1].m_Out), "TRANSERING_SAVE " + hostHash + "\n");
    EXPECT_EQ(ReadFile(peers[1].m_User / GetSavedGamePath(LOOPBACK_SAVE)), ReadFile(hostFile));
    SNetworkSettings::Get() = saved;
}

// The host's side of a setup of several players on its own session, the
// other machines' commands posted as the host relays them: the rows, kick
// and ban, a lost player removed once, the chat line and the log's limit.
TEST_F(GameSetupWindow, TheHostListsItsPlayersAndSendsThemAway)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    SetMultiplayerMode(SETUP_HOST);
    CGameSetup& setup = Screen();
    setup.Reset();
    FrontEnd().SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    RunFrames(3);
    CSession& session = *App().GetSession();
    const int own = session.GetMachineId();
    session.PostCommand(std::make_unique<CAddPlayer>("Anna", 7, true, false));
    session.PostCommand(std::make_unique<CAddPlayer>("Bert", 8, true, false));
    RunFrames(3);

    CListBox* players = List("multiplayer", "multiplayer_list");
    ASSERT_NE(players, nullptr);
    ASSERT_EQ(players->GetRowCount(), 3);
    for (CStandardlistboxItem* option : players->GetOptions())
    {
        const auto* row = dynamic_cast<CHumanItem*>(option);
        ASSERT_NE(row, nullptr);
        const bool other = row->GetPlayer().GetId() != own;
        EXPECT_EQ(row->FindButton("button_kick") != nullptr, other) << row->GetPlayer().GetName();
        EXPECT_EQ(row->FindButton("button_ban") != nullptr, other) << row->GetPlayer().GetName();
    }
    EXPECT_TRUE(ChatHolds(GetLocalisedTextWithParameter("NAME", "PLR_CONNECT", "Anna")));
    EXPECT_EQ(setup.GetPlayTooltip(), GetLocalisedText("NOT_SELECT"));

    CHumanItem* anna = FindPlayerRow(*players, 7);
    ASSERT_NE(anna, nullptr);
    ASSERT_TRUE(ClickElement(anna->FindButton("button_kick")));
    RunFrames(2);
    EXPECT_FALSE(HoldsPlayer(7));
    EXPECT_EQ(FindPlayerRow(*players, 7), nullptr);
    EXPECT_TRUE(ChatHolds(GetLocalisedTextWithParameter("NAME", "PLAYER_KICKED", "Anna")));

    CHumanItem* bert = FindPlayerRow(*players, 8);
    ASSERT_NE(bert, nullptr);
    ASSERT_TRUE(ClickElement(bert->FindButton("button_ban")));
    RunFrames(2);
    EXPECT_FALSE(HoldsPlayer(8));
    EXPECT_TRUE(ChatHolds(GetLocalisedTextWithParameter("NAME", "PLAYER_BANNED", "Bert")));
    EXPECT_EQ(players->GetRowCount(), 1);

    // Every machine hears that a player left; the host alone removes it.
    session.PostCommand(std::make_unique<CAddPlayer>("Cara", 9, true, false));
    RunFrames(3);
    ASSERT_TRUE(HoldsPlayer(9));
    session.AddMachine(9);
    session.RemoveMachine(9);
    session.RaiseEvent(CSession::EVENT_MACHINES_LEFT);
    RunFrames(3);
    EXPECT_FALSE(HoldsPlayer(9));
    EXPECT_EQ(CountChatLines(ChatLines(), GetLocalisedText("LOST_PLR") + " Cara"), 1);
    EXPECT_EQ(CountChatLines(ChatLines(), GetLocalisedTextWithParameter("NAME", "PLR_DISC", "Cara")), 1);

    // A blank line sends nothing and stays; a line goes to everybody.
    CEditBox* edit = setup.GetWindow()->FindEditBox("lobby_chat_edit");
    ASSERT_NE(edit, nullptr);
    edit->SetText(" \t ");
    const std::uint64_t posted = session.GetPostedCommandCount();
    setup.OnChatEntered();
    EXPECT_EQ(session.GetPostedCommandCount(), posted);
    EXPECT_EQ(edit->GetText(), " \t ");
    edit->SetText("Ready when you are");
    setup.OnChatEntered();
    RunFrames(3);
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_TRUE(ChatHolds("Ready when you are"));

    // A message of three lines at the limit leaves the limit.
    CListBox* log = List(nullptr, "chatlog");
    ASSERT_NE(log, nullptr);
    while (log->GetRowCount() < CGameSetup::CHAT_ROW_LIMIT)
        setup.AddChatLine("filler");
    std::string longText;
    for (int word = 0; word < 60; ++word)
        longText += "word" + std::to_string(word) + " ";
    setup.AddChatLine(longText);
    EXPECT_EQ(log->GetRowCount(), CGameSetup::CHAT_ROW_LIMIT);
    EXPECT_EQ(CountChatLines(ChatLines(), "word59"), 1);
    EXPECT_GE(CountChatLines(ChatLines(), "word"), 3);

    // Back from a session of this machine alone makes no new session.
    const CSession* before = App().GetSession();
    setup.OnBack();
    setup.OnBack();
    EXPECT_EQ(App().GetSession(), before);
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
}

// A client's side on a session that has no authority: its rows carry no
// buttons, a lost server is told once, lost players are the host's to
// remove, and a ban is told in the chat and in a dialog whose button leaves
// for the main menu on a session of this machine alone.
TEST_F(GameSetupWindow, AClientHearsOfALostServerAndOfItsBan)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    SetMultiplayerMode(SETUP_CLIENT);
    FrontEnd().ReplaceSession(std::make_unique<CSession>("ClientSession", "127.0.0.1",
                                                         CSessionConfiguration::MODE_CLIENT, 1, 32, 0, 0, CVersion()));
    CSession& session = *App().GetSession();
    ASSERT_FALSE(session.HasAuthority());
    CGameSetup& setup = Screen();
    setup.Reset();
    FrontEnd().SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    RunFrames(3);
    EXPECT_TRUE(setup.GetShields().empty()) << "a client waits for the host's start";
    EXPECT_TRUE(dynamic_cast<CButton*>(FindPressable(setup.GetWindow(), "newgame_tab"))->IsDisabled());
    EXPECT_TRUE(setup.IsJoined());

    CCurrentGameState::Get().AddHumanPlayer(CHumanPlayer("Host", 1, false));
    setup.OnPlayerAdded("Host", 1);
    CListBox* players = List("multiplayer", "multiplayer_list");
    ASSERT_NE(players, nullptr);
    for (CStandardlistboxItem* option : players->GetOptions())
        EXPECT_EQ(dynamic_cast<CHumanItem*>(option)->FindButton("button_kick"), nullptr);

    // Every player able to play: the test passes on a client, but play stays
    // off until the lobby is reopened.
    CCurrentGameState& state = CCurrentGameState::Get();
    state.AddHumanPlayer(CHumanPlayer(setup.GetLocalPlayer().GetName(), setup.GetLocalPlayer().GetId(), false));
    const char* tags[] = {"GER", "ENG"};
    std::size_t next = 0;
    for (CHumanPlayer& player : state.GetHumanPlayers())
        player.SetCountry(CCountryTag::FromText(tags[next++ % 2]));
    RunFrames(1);
    EXPECT_TRUE(setup.CanStart());
    const auto* play = dynamic_cast<CButton*>(FindPressable(setup.GetWindow(), "play_button"));
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->IsDisabled());
    session.SetLobbyOpen(true);
    RunFrames(1);
    EXPECT_FALSE(play->IsDisabled());
    session.SetLobbyOpen(false);

    const std::uint64_t posted = session.GetPostedCommandCount();
    session.AddMachine(1);
    session.RemoveMachine(1);
    session.RaiseEvent(CSession::EVENT_MACHINES_LEFT);
    EXPECT_EQ(session.GetPostedCommandCount(), posted);
    EXPECT_TRUE(session.TakeLostMachines().empty()) << "the notice took the lost list";

    session.RaiseEvent(CSession::EVENT_HOST_LOST);
    session.RaiseEvent(CSession::EVENT_HOST_LOST);
    EXPECT_EQ(CountChatLines(ChatLines(), GetLocalisedText("SERVER_LOST")), 1);
    EXPECT_FALSE(setup.IsJoined());

    session.SetStateSilently(CSession::STATE_BANNED);
    session.RaiseEvent(CSession::EVENT_KICKED);
    RunFrames(2);
    EXPECT_TRUE(ChatHolds(GetLocalisedText("YOUKICKED")));
    const COrvDialog* dialog = nullptr;
    for (const SUpdateableNode& node : FrontEnd().GetUpdateables())
        if (const auto* found = dynamic_cast<const COrvDialog*>(node.m_Updateable))
            dialog = found;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetWindow(), nullptr);
    const CInstantTextBox* description = dialog->GetWindow()->FindInstantTextBox("Description");
    ASSERT_NE(description, nullptr);
    EXPECT_NE(description->GetShownText().find(GetLocalisedText("BANNED")), std::string::npos);
    CompareFrame("game_setup_banned");

    ASSERT_TRUE(ClickElement(dialog->GetWindow()->GetAgreeButton()));
    RunFrames(2);
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_EQ(App().GetSession()->GetSessionName(), CSession::INITIAL_SESSION_NAME);
}

namespace
{
CVictoryConditionManager& VictoryConditions()
{
    return CCurrentGameState::Get().GetVictoryConditions();
}

// The faction at the manager's place, as the ideologies hold it.
CFaction& FactionAt(int index)
{
    return CIdeologyDataBase::GetInstance().GetFaction(VictoryConditions().GetFaction(index).GetTag());
}

// The country joins the faction, if it is not a member, and leads it.
void Lead(const CCountryTag& tag, CFaction& faction)
{
    CCountry* country = tag.GetCountry();
    ASSERT_NE(country, nullptr) << tag.ToString();
    if (&country->GetFaction() != &faction)
        country->JoinFaction(&faction, false, false);
    faction.RemoveMember(tag);
    faction.AddMember(tag, true);
}

std::vector<std::string> ConditionNames(int faction)
{
    std::vector<std::string> names;
    for (const auto& condition : VictoryConditions().GetConditions(faction))
        names.push_back(condition->GetName());
    return names;
}

std::vector<std::string> ChosenNames(int faction)
{
    std::vector<std::string> names;
    for (const CVictoryCondition* condition : VictoryConditions().GetChosen(faction))
        names.push_back(condition->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> RowNames(const CSelectVictoryConditionsView& view)
{
    std::vector<std::string> names;
    for (const CSelectVictoryConditionItem* row : view.GetRows())
        names.push_back(row->GetConditionName());
    return names;
}

std::vector<std::string> PressedNames(const CSelectVictoryConditionsView& view)
{
    std::vector<std::string> names;
    for (const CSelectVictoryConditionItem* row : view.GetRows())
        if (row->IsActive())
            names.push_back(row->GetConditionName());
    std::sort(names.begin(), names.end());
    return names;
}

std::string InfoText(const CSelectVictoryConditionsView& view)
{
    const CGuiTextBox* info = view.GetWindow() != nullptr ? view.GetWindow()->FindTextBox("info") : nullptr;
    return info != nullptr ? info->GetShownText() : std::string("<none>");
}

bool IsSubset(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}
} // namespace

// The leader of a faction opens the window from its button, finds the
// conditions already chosen pressed, toggles its own and accepts: the choice
// reaches the game brought to the number to choose, filled up at random
// when short and cut down at random when over. While the window is open the
// game may not start.
TEST_F(GameSetupWindow, AFactionLeaderChoosesItsVictoryConditions)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    ASSERT_FALSE(setup.GetShields().empty());
    CButton* button = FindPressable(setup.GetWindow(), "victoryconditions_button");
    ASSERT_NE(button, nullptr);
    RunFrames(1);
    EXPECT_TRUE(button->IsDisabled()) << "no nation yet";
    EXPECT_EQ(setup.GetTooltip(button).m_Texts[0], GetLocalisedText("VC_BUTTON_DISABLED_INVALID"));

    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    RunFrames(2);
    const CCountryTag player = CCurrentGameState::Get().GetLocalTag();
    ASSERT_TRUE(player.IsValid());
    ASSERT_GT(VictoryConditions().GetFactionCount(), 0);
    CFaction& faction = FactionAt(0);
    Lead(player, faction);
    VictoryConditions().SetNumberToChoose(3);
    const std::vector<std::string> names = ConditionNames(0);
    ASSERT_GE(names.size(), 5u);
    for (const auto& condition : VictoryConditions().GetConditions(0))
        condition->SetChosen(condition->GetName() == names[0]);
    RunFrames(1);
    ASSERT_FALSE(button->IsDisabled());
    EXPECT_EQ(setup.GetTooltip(button).m_Texts[0], "");

    ASSERT_TRUE(ClickElement(button));
    CSelectVictoryConditionsView& view = *setup.GetVictoryView();
    ASSERT_TRUE(view.IsVisible());
    EXPECT_EQ(view.GetFaction(), &faction);
    EXPECT_EQ(RowNames(view), names);
    EXPECT_EQ(PressedNames(view), std::vector<std::string>{names[0]}) << "the chosen flag shows pressed";
    const CGuiTextBox* header = view.GetWindow()->FindTextBox("vclobby_label");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetShownText(), GetLocalisedTextWithParameter("FACTION", "VC_FACTION_HEADER", faction.GetName()));
    EXPECT_EQ(view.GetRows()[0]->GetWindow()->FindTextBox("name")->GetShownText(), GetLocalisedText(names[0]));
    EXPECT_FALSE(setup.CanStart());
    EXPECT_TRUE(dynamic_cast<CButton*>(FindPressable(setup.GetWindow(), "play_button"))->IsDisabled());
    EXPECT_EQ(setup.GetPlayTooltip(), "") << "the open window gives no reason";

    // Two of three: the count in red, the accept button's warning, a row's
    // tooltip its condition's trigger.
    ASSERT_TRUE(ClickElement(view.GetRows()[2]->GetToggle()));
    EXPECT_EQ(view.CountChosen(), 2);
    EXPECT_TRUE(view.GetRows()[0]->IsActive() && view.GetRows()[2]->IsActive());
    EXPECT_EQ(InfoText(view), "\xA7R2\xA7W / 3");
    CButton* accept = FindPressable(view.GetWindow(), "accept_button");
    ASSERT_NE(accept, nullptr);
    CLocalisedText warning("VC_ACCEPT_DISABLED");
    warning.SetParameter("NUM", 2);
    warning.SetParameter("TOTAL", 3);
    EXPECT_EQ(setup.GetTooltip(accept).m_Texts[0], warning.Format(GetCurrentTextFormat()));
    const CVictoryCondition& second = *VictoryConditions().GetConditions(0)[2];
    const std::string trigger = second.GetTrigger().GetListDescription(CEventScope(0, nullptr), false, 0);
    EXPECT_FALSE(trigger.empty());
    EXPECT_EQ(setup.GetTooltip(view.GetRows()[2]->GetToggle()).m_Texts[0], trigger);
    EXPECT_EQ(setup.GetTooltip(view.GetRows()[2]->GetWindow()->FindTextBox("name")).m_Texts[0], trigger);
    CompareFrame("game_setup_victory_conditions");

    // Accept sends the two and one more of the faction's.
    std::vector<int> executed;
    App().GetSession()->SetExecutedObserver([&executed](const CCommand& command) {
        executed.push_back(command.GetType());
    });
    ASSERT_TRUE(ClickElement(accept));
    RunFrames(2);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_EQ(std::count(executed.begin(), executed.end(), TOKEN_choose_victory_conditions), 1);
    std::vector<std::string> chosen = ChosenNames(0);
    ASSERT_EQ(chosen.size(), 3u);
    std::vector<std::string> pressed = {names[0], names[2]};
    std::sort(pressed.begin(), pressed.end());
    EXPECT_TRUE(IsSubset(pressed, chosen));
    std::vector<std::string> sortedNames = names;
    std::sort(sortedNames.begin(), sortedNames.end());
    EXPECT_TRUE(IsSubset(chosen, sortedNames));
    EXPECT_TRUE(setup.CanStart());

    // Open again: the three chosen show pressed; the count in plain text
    // and no warning while it matches.
    ASSERT_TRUE(ClickElement(button));
    ASSERT_TRUE(view.IsVisible());
    EXPECT_EQ(PressedNames(view), chosen);
    RunFrames(1);
    EXPECT_EQ(InfoText(view), "3 / 3");
    EXPECT_EQ(setup.GetTooltip(accept).m_Texts[0], "");

    // Four of three: three of the four are sent.
    const CSelectVictoryConditionItem* unpressed = nullptr;
    for (const CSelectVictoryConditionItem* row : view.GetRows())
        if (!row->IsActive())
            unpressed = row;
    ASSERT_NE(unpressed, nullptr);
    ASSERT_TRUE(ClickElement(unpressed->GetToggle()));
    const std::vector<std::string> four = PressedNames(view);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(InfoText(view), "\xA7R4\xA7W / 3");
    executed.clear();
    ASSERT_TRUE(ClickElement(accept));
    RunFrames(2);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_EQ(std::count(executed.begin(), executed.end(), TOKEN_choose_victory_conditions), 1);
    chosen = ChosenNames(0);
    EXPECT_EQ(chosen.size(), 3u);
    EXPECT_TRUE(IsSubset(chosen, four));

    // Cancel closes and sends nothing.
    ASSERT_TRUE(ClickElement(button));
    ASSERT_TRUE(view.IsVisible());
    executed.clear();
    ASSERT_TRUE(Click(view.GetWindow(), "cancel_button"));
    EXPECT_FALSE(view.IsVisible());
    EXPECT_TRUE(executed.empty());
    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();
}

// The open window follows the player's country: a new faction rebuilds the
// list for it, and a member that no longer leads closes it and may not open
// it again. A reload of the window keeps it open or closed.
TEST_F(GameSetupWindow, TheVictoryWindowFollowsThePlayersFaction)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    ASSERT_GE(setup.GetShields().size(), 2u);
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    RunFrames(2);
    const CCountryTag player = CCurrentGameState::Get().GetLocalTag();
    ASSERT_TRUE(player.IsValid());
    ASSERT_GE(VictoryConditions().GetFactionCount(), 2);
    CFaction& first = FactionAt(0);
    CFaction& second = FactionAt(1);
    ASSERT_NE(ConditionNames(0), ConditionNames(1));
    Lead(player, first);
    RunFrames(1);
    CButton* button = FindPressable(setup.GetWindow(), "victoryconditions_button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ClickElement(button));
    CSelectVictoryConditionsView& view = *setup.GetVictoryView();
    ASSERT_TRUE(view.IsVisible());
    EXPECT_EQ(RowNames(view), ConditionNames(0));
    // A new window of its own file's reload stays open and filled.
    ASSERT_TRUE(view.Reload());
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(RowNames(view), ConditionNames(0));

    Lead(player, second);
    RunFrames(2);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(view.GetFaction(), &second);
    EXPECT_EQ(RowNames(view), ConditionNames(1));
    EXPECT_EQ(view.GetWindow()->FindTextBox("vclobby_label")->GetShownText(),
              GetLocalisedTextWithParameter("FACTION", "VC_FACTION_HEADER", second.GetName()));

    // Another member takes the lead: the window closes at the next frame.
    const CCountryTag other = setup.GetStartCountries()[1] == player ? setup.GetStartCountries()[0]
                                                                     : setup.GetStartCountries()[1];
    ASSERT_NE(other, player);
    Lead(other, second);
    ASSERT_TRUE(second.IsMember(player));
    RunFrames(2);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_TRUE(button->IsDisabled());
    EXPECT_EQ(setup.GetTooltip(button).m_Texts[0], GetLocalisedText("VC_BUTTON_DISABLED_INVALID"));
    setup.OnVictoryConditionsButton();
    EXPECT_FALSE(view.IsVisible()) << "a member that does not lead may not choose";
    ASSERT_TRUE(view.Reload());
    EXPECT_FALSE(view.IsVisible()) << "a reload leaves a closed window closed";
    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();
}

namespace
{
// The player's road on the larger worlds: the main menu's single player, the
// second start, its first nation, play and the game's first frames, with no
// error line on the way. The suite's entry runs the default world; the large
// one (two minutes with the sanitizers) runs by hand.
class GameSetupRoad : public GameSetupWindow, public ::testing::WithParamInterface<EWorldSize>
{
};

TEST_P(GameSetupRoad, LeadsFromTheMainMenuIntoTheGame)
{
    if (!Start(std::filesystem::path(), GetParam()))
        GTEST_SKIP() << m_World->GetSkipReason();
    OpenSetup();
    CGameSetup& setup = Screen();
    CListBox* bookmarks = List("bookmarks", "bookmarks_list");
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_GE(bookmarks->GetRowCount(), 2);
    ASSERT_TRUE(Click(bookmarks->GetOptions()[1]->GetWindow(), "bookmark"));
    RunFrames(2);
    ASSERT_FALSE(setup.GetShields().empty());
    ASSERT_TRUE(ClickElement(setup.GetShields()[0]));
    const CCountryTag picked = LocalCountry();
    ASSERT_TRUE(picked.IsValid());
    ASSERT_TRUE(Click(setup.GetWindow(), "play_button"));
    RunFrames(6);
    ASSERT_NE(dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()), nullptr);
    EXPECT_EQ(CCurrentGameState::Get().GetLocalTag(), picked);
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), NthBookmark(1).GetDate());
    EXPECT_TRUE(ErrorLog().empty()) << ErrorLog();
}

INSTANTIATE_TEST_SUITE_P(Worlds, GameSetupRoad, ::testing::Values(EWorldSize::DEFAULT, EWorldSize::LARGE),
                         [](const ::testing::TestParamInfo<EWorldSize>& info) {
                             return info.param == EWorldSize::DEFAULT ? std::string("default") : std::string("large");
                         });
} // namespace
