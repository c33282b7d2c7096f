// Every window of the running game reached as a player reaches it, with
// pushed SDL events only, on the default world: the main menu, the game
// setup's saved-game tab and play; then, with the game at the top speed, each
// window opened from its button or key, its texts read, and closed again.
// The game played on and saved through the menu's save window.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/orv_dialog.h"
#include "application/save_game_window.h"
#include "application/selected_unit_panels.h"
#include "console/console.h"
#include "country/country_database.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "screens/battle_plan_manager.h"
#include "screens/country_view.h"
#include "screens/goto_box.h"
#include "screens/ledger/graphical_table_ledger.h"
#include "screens/ledger/statistics_ledger.h"
#include "screens/outliner.h"
#include "screens/province_view.h"
#include "screens/top_bar.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "screens/unitpanel/window_side_menu.h"
#include "screens/victory_conditions_window.h"
#include "support/child_process.h"
#include "support/golden_frame.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/saved_game_row.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
constexpr int EVERY_WINDOW_WIDTH = 1024;
constexpr int EVERY_WINDOW_HEIGHT = 768;
constexpr const char* PLAYER_COUNTRY = "GER";
constexpr const char* START_SAVE = "every_window_start.kvnr";
constexpr const char* END_SAVE = "every_window_end";
// The bound of the frames that play on to the run's end.
constexpr int PLAY_SECONDS = 180;

// What a window shows that a player must never read: a text whose key has
// no entry (it shows itself), a parameter without a value, a figure that is
// not a number, a negative share.
std::string FindBadText(const std::string& text, bool negativeShares)
{
    static const std::regex missingKey("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$");
    static const std::regex notANumber("(^|[^A-Za-z])-?(nan|inf)([^A-Za-z]|$)");
    static const std::regex negativeShare("-[0-9]+([.,][0-9]+)? ?%");
    if (text.find("NO_TEXT_FOR_KEY") != std::string::npos || std::regex_search(text, missingKey) ||
        std::regex_search(text, notANumber) || (!negativeShares && std::regex_search(text, negativeShare)))
        return text;
    return {};
}

void GatherShownTexts(const CGuiObject& element, std::vector<std::string>& texts);

void GatherWindowTexts(const CWindow& window, std::vector<std::string>& texts)
{
    if (const auto* fixed = dynamic_cast<const CFixedWindow*>(&window))
        for (const CGuiObject* child : fixed->GetChildList())
            if (child != nullptr && child->IsVisible())
                GatherShownTexts(*child, texts);
}

// The texts the visible element and what it holds show.
void GatherShownTexts(const CGuiObject& element, std::vector<std::string>& texts)
{
    if (const auto* box = dynamic_cast<const CGuiTextBox*>(&element))
        texts.push_back(box->GetShownText());
    else if (const auto* instant = dynamic_cast<const CInstantTextBox*>(&element))
        texts.push_back(instant->GetShownText());
    else if (const auto* edit = dynamic_cast<const CEditBox*>(&element))
        texts.push_back(edit->GetShownText());
    else if (const auto* labelled = dynamic_cast<const CLabelledButton*>(&element))
        texts.push_back(labelled->GetText());
    else if (const auto* list = dynamic_cast<const CListBox*>(&element))
    {
        for (const CStandardlistboxItem* row : list->GetOptions())
            if (const CWindow* rowWindow = row->GetWindow())
                GatherWindowTexts(*rowWindow, texts);
    }
    else if (const auto* window = dynamic_cast<const CWindow*>(&element))
        GatherWindowTexts(*window, texts);
}

// A window of the game a player opens: how, how it shows, how it goes.
struct SGameWindow
{
    const char* m_Name;
    std::function<void()> m_Open;
    // The window while it is open, else null.
    std::function<const CWindow*()> m_Shown;
    std::function<void()> m_Close;
    // Modifiers and effects show shares that are negative.
    bool m_NegativeShares = false;
    bool m_MayShowNoText = false;
};

class EveryWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_World.reset();
        CSettings::GetInstance().SetSimple(true);
    }

    COrvApplication& App() const { return *m_World->Get(); }
    CInGameIdler* Shell() const { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()); }
    CFrontEnd* FrontEnd() const { return dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    CWindow* TopBar() const { return Shell()->GetTopBar()->GetWindow(); }

    void RunFrame() { m_World->RunFrames(1); }
    void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            RunFrame();
    }
    // The pointer rests on the element a frame, and clicks in the next:
    // every frame of the default world counts.
    void Click(const CGuiObject* element, const char* what)
    {
        ASSERT_NE(element, nullptr) << what;
        const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrame(); });
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(Window(), at);
        RunFrame();
    }
    // An icon pressed at its middle (icons report no drawn size).
    void ClickIcon(const CIcon* icon, const char* what)
    {
        ASSERT_NE(icon, nullptr) << what;
        const SGuiPoint corner = icon->GetPosition();
        const SGuiPoint extent = icon->GetObjectExtent();
        const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + extent.m_X / 2),
                           static_cast<std::int16_t>(corner.m_Y + extent.m_Y / 2)};
        PushMotion(Window(), at);
        RunFrame();
        PushClick(Window(), at);
        RunFrame();
    }
    void PressKey(SDL_Keycode key, SDL_Scancode scancode)
    {
        PushKeyPress(Window(), key, scancode);
        RunFrame();
    }
    void Type(const char* text)
    {
        PushText(Window(), text);
        RunFrame();
    }

    // Return closes the popups the game's messages opened, the one in front
    // first; they hold the keyboard and stand over the screen.
    void AnswerThePopups()
    {
        for (int popup = 0; popup < 40 && Shell()->FindFrontDialog() != nullptr; ++popup)
            PressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
        ASSERT_EQ(Shell()->FindFrontDialog(), nullptr) << "Return closed every popup";
    }
    // The game let run again where a message paused it.
    void KeepRunning()
    {
        ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
        if (Shell()->IsPaused() && !Shell()->IsMenuOpen() && Shell()->GetStatisticsLedger() == nullptr)
            Type(" ");
    }

    // The texts the window shows, each free of what a player must not read.
    void CheckTexts(const SGameWindow& row, const CWindow& window)
    {
        std::vector<std::string> texts;
        GatherWindowTexts(window, texts);
        EXPECT_TRUE(row.m_MayShowNoText || !texts.empty()) << row.m_Name << " shows no text";
        for (const std::string& text : texts)
            EXPECT_EQ(FindBadText(text, row.m_NegativeShares), "") << row.m_Name;
    }
    // The window opened from its button or key, read and closed again.
    void Visit(const SGameWindow& row)
    {
        SCOPED_TRACE(row.m_Name);
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        // A window the settings keep open (the outliner) is closed first and
        // left open again.
        const bool openBefore = row.m_Shown() != nullptr;
        if (openBefore)
            ASSERT_NO_FATAL_FAILURE(row.m_Close());
        ASSERT_EQ(row.m_Shown(), nullptr) << "closed before";
        ASSERT_NO_FATAL_FAILURE(row.m_Open());
        // A frame draws the window with the game's values.
        RunFrame();
        const CWindow* window = row.m_Shown();
        ASSERT_NE(window, nullptr) << "opened";
        CheckTexts(row, *window);
        // A popup that came up meanwhile holds the keys.
        ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
        ASSERT_NO_FATAL_FAILURE(row.m_Close());
        // A window that slides away takes some frames to go.
        for (int frame = 0; frame < 10 && row.m_Shown() != nullptr; ++frame)
            RunFrame();
        EXPECT_EQ(row.m_Shown(), nullptr) << "closed again";
        if (openBefore)
            ASSERT_NO_FATAL_FAILURE(row.m_Open());
    }

    // A window toggled by a button of the top bar.
    SGameWindow TopBarToggle(const char* name, const char* button, std::function<const CWindow*()> shown,
                             bool negativeShares = false)
    {
        const auto press = [this, button] { Click(TopBar()->FindButton(button), button); };
        return {name, press, std::move(shown), press, negativeShares};
    }
    SGameWindow CountryScreen(const char* name, const char* button, int screen, bool negativeShares = false)
    {
        return TopBarToggle(
            name, button,
            [this, screen]() -> const CWindow* {
                const CCountryView* view = Shell()->GetCountryView(screen);
                return view != nullptr && view->IsOpen() ? view->GetWindow() : nullptr;
            },
            negativeShares);
    }
    SGameWindow SideBar(const char* name, int bar)
    {
        return TopBarToggle(name, CInGameIdler::SIDE_BAR_BUTTONS[bar], [this, bar]() -> const CWindow* {
            const auto* side = dynamic_cast<const CWindowSideMenu*>(Shell()->GetSideBar(bar));
            return side != nullptr && side->IsOpen() ? side->GetWindow() : nullptr;
        });
    }
    // A window toggled by a button of the menu bar at the foot.
    SGameWindow MenuBarToggle(const char* name, const char* button, std::function<const CWindow*()> shown,
                              bool negativeShares = false)
    {
        const auto press = [this, button] { Click(Shell()->GetScreen()->GetMenuBar()->FindButton(button), button); };
        return {name, press, std::move(shown), press, negativeShares};
    }
    static SGameWindow Named(const char* name) { return {name, nullptr, nullptr, nullptr}; }
    static const CWindow* IfVisible(const CWindow* window)
    {
        return window != nullptr && window->IsVisible() ? window : nullptr;
    }
    // A panel of the in-game menu, opened from the menu's button and left
    // with Escape, back on the menu's main panel.
    SGameWindow MenuPanel(const char* name, const char* button, const char* panel)
    {
        return {name,
                [this, button] {
                    Click(Shell()->GetScreen()->GetMenu()->FindWindow("menu_panel")->FindButton(button), button);
                },
                [this, panel]() -> const CWindow* {
                    return Shell()->IsMenuOpen() ? IfVisible(Shell()->GetScreen()->GetMenu()->FindWindow(panel))
                                                 : nullptr;
                },
                [this] { PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }};
    }

    // The windows the shell's bars, keys and menu open, in the order a
    // player meets them.
    std::vector<SGameWindow> WindowsOfTheBars()
    {
        std::vector<SGameWindow> rows = {
            CountryScreen("production", "topbarbutton_prod", CInGameIdler::PRODUCTION_SCREEN),
            CountryScreen("diplomacy", "topbarbutton_diplo", CInGameIdler::DIPLOMACY_SCREEN),
            CountryScreen("technology", "topbarbutton_tech", CInGameIdler::TECHNOLOGY_SCREEN),
            CountryScreen("politics", "topbarbutton_politics", CInGameIdler::POLITICS_SCREEN, true),
            CountryScreen("espionage", "topbarbutton_intelligence", CInGameIdler::INTELLIGENCE_SCREEN),
            CountryScreen("theatres", "topbarbutton_theatre", CInGameIdler::THEATRE_SCREEN),
            {"outliner", [this] { ClickIcon(TopBar()->FindIcon("topbar_outlinerbutton"), "the outliner button"); },
             [this]() -> const CWindow* {
                 const auto* outliner = dynamic_cast<const COutLiner*>(Shell()->GetTopBar()->GetOutliner());
                 return outliner != nullptr && outliner->IsOpen() ? outliner->GetWindow() : nullptr;
             },
             [this] { ClickIcon(TopBar()->FindIcon("topbar_outlinerbutton"), "the outliner button"); }},
            MenuBarToggle("triggered modifiers", "menubar_modifiers_button",
                          [this] { return IfVisible(Shell()->GetModifiersWindow()->GetWindow()); }, true),
            MenuBarToggle("victory conditions", "menubar_goals_button",
                          [this] { return IfVisible(Shell()->GetGoalsWindow()->GetWindow()); }),
            MenuBarToggle("battle plans", "menubar_plans_open", [this]() -> const CWindow* {
                const CBattlePlanManager* plans = Shell()->GetBattlePlanManager();
                return plans != nullptr && plans->IsVisible() ? plans->GetWindow() : nullptr;
            }),
            {"go-to box",
             [this] { Click(Shell()->GetScreen()->GetMenuBar()->FindButton("button_goto"), "the go-to button"); },
             [this]() -> const CWindow* {
                 return Shell()->GetGotoBox()->IsVisible() ? Shell()->GetGotoBox()->GetWindow() : nullptr;
             },
             [this] { Click(Shell()->GetGotoBox()->GetWindow()->FindButton("cancel"), "the go-to box's cancel"); }},
            {"message log", [this] { Click(Shell()->GetScreen()->GetOpenLogButton(), "the log's open button"); },
             [this] { return IfVisible(Shell()->GetScreen()->GetMessageLogWindow()); },
             [this] {
                 Click(Shell()->GetScreen()->GetMessageLogWindow()->FindButton("closebutton"), "the log's close");
             }},
            {"console", [this] { Type("`"); },
             [this]() -> const CWindow* {
                 const CConsole* console = Shell()->GetScreen()->GetConsole();
                 return console->IsOpen() ? console->GetWindow() : nullptr;
             },
             [this] { PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }},
        };
        for (int bar = 0; bar < CInGameIdler::SIDE_BAR_COUNT; ++bar)
            rows.push_back(SideBar(CInGameIdler::SIDE_BAR_BUTTONS[bar], bar));
        // The provinces' bar is a frame without rows yet, and no battle is
        // fought in the first hours.
        for (const int bar : {CInGameIdler::PROVINCE_SIDE_BAR, CInGameIdler::COMBAT_SIDE_BAR})
            rows[rows.size() - CInGameIdler::SIDE_BAR_COUNT + static_cast<std::size_t>(bar)].m_MayShowNoText = true;
        return rows;
    }
    // The panels of the in-game menu, opened one after the other while the
    // menu stands.
    std::vector<SGameWindow> PanelsOfTheMenu()
    {
        return {MenuPanel("save window", "menu_save_button", "menu_save"),
                MenuPanel("message settings", "menu_message_button", "menu_message_settings")};
    }

    // The ledger from its button, every page read by its next button, closed.
    void VisitTheLedger()
    {
        SCOPED_TRACE("statistics ledger");
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        Click(TopBar()->FindButton("topbarbutton_statistics"), "the statistics button");
        CStatisticsLedger* ledger = Shell()->GetStatisticsLedger();
        ASSERT_NE(ledger, nullptr) << "the button opens the ledger";
                const int first = ledger->GetPage();
        int pages = 0;
        do
        {
            std::vector<std::string> texts;
            // The chart pages have no table.
            if (const CGraphicalTableLedger* table = ledger->GetTable())
                for (const CGuiTextBox* cell : table->GetCellTexts())
                    texts.push_back(cell->GetShownText());
            GatherWindowTexts(*ledger->GetWindow(), texts);
            for (const std::string& text : texts)
                EXPECT_EQ(FindBadText(text, false), "") << "page " << ledger->GetPage();
            Click(ledger->GetWindow()->FindButton("next_button"), "the ledger's next button");
            ++pages;
        } while (ledger->GetPage() != first && pages < 100);
        EXPECT_GT(pages, 1) << "the ledger turns its pages";
        EXPECT_EQ(ledger->GetPage(), first) << "the pages come round";
        Click(ledger->GetWindow()->FindButton("close_button"), "the ledger's close button");
        RunFrames(1);
        EXPECT_EQ(Shell()->GetStatisticsLedger(), nullptr);
    }

    // The in-game menu by Escape, its panels, the settings screen from its
    // options button and back by its cancel; Escape closes the menu.
    void VisitTheMenu()
    {
        SCOPED_TRACE("in-game menu");
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        Shell()->ClearSelection();
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(Shell()->IsMenuOpen()) << "Escape opens the menu";
        CWindow* panel = Shell()->GetScreen()->GetMenu()->FindWindow("menu_panel");
        CheckTexts(Named("menu"), *panel);
        for (const SGameWindow& row : PanelsOfTheMenu())
        {
            SCOPED_TRACE(row.m_Name);
            ASSERT_NO_FATAL_FAILURE(row.m_Open());
            const CWindow* window = row.m_Shown();
            ASSERT_NE(window, nullptr) << "opened";
            CheckTexts(row, *window);
            ASSERT_NO_FATAL_FAILURE(row.m_Close());
            if (!Shell()->IsMenuOpen())
                PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
            ASSERT_TRUE(Shell()->IsMenuOpen());
            EXPECT_TRUE(panel->IsVisible()) << "back on the menu's main panel";
        }
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(Shell()->IsMenuOpen()) << "Escape closes the menu";
    }

    // A click where the map picks what is wanted, near the middle of all
    // such points.
    void ClickOnTheMap(const std::function<bool(CSelectable*, int)>& wanted, const char* what)
    {
        SGuiPoint at;
        ASSERT_TRUE(FindCentralPickPoint(*Shell()->GetGraphicalMap(), wanted, at, EVERY_WINDOW_WIDTH,
                                         EVERY_WINDOW_HEIGHT))
            << what << " on the screen";
        PushMotion(Window(), at);
        RunFrame();
        PushClick(Window(), at);
        RunFrames(2);
    }

    // An army of the player's clicked on the map shows its unit panel, which
    // Escape lets go; a province of the player's clicked opens its window,
    // which its close button closes.
    void VisitTheMapsWindows()
    {
        SCOPED_TRACE("unit panel and province window");
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        CInGameIdler& shell = *Shell();
        const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
        ASSERT_NE(player, nullptr);
        const std::vector<CUnit*> armies = LandUnitsOf(*player);
        ASSERT_FALSE(armies.empty()) << "the player has an army";
        shell.GetCamera()->SetHeight(60.0f);
        shell.CentreOnProvince(*armies.front()->GetLocation());
        SettleCamera(*shell.GetCamera(), [this] { RunFrame(); });
        const CCountryTag tag = player->GetTag();

        ClickOnTheMap(
            [tag](CSelectable* object, int) {
                const auto* unit = dynamic_cast<const CUnit*>(object);
                return unit != nullptr && unit->GetOwner() == tag && unit->IsLand();
            },
            "an army of the player's");
        ASSERT_NE(dynamic_cast<CUnit*>(shell.GetSelectedObject()), nullptr) << "the click selects the army";
        const CWindow* panel = IfVisible(shell.GetSelectedUnitPanels()->GetSingleUnitPanel().GetWindow());
        ASSERT_NE(panel, nullptr) << "the army's unit panel shows";
        CheckTexts(Named("unit panel"), *panel);
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(shell.GetSelectedObject(), nullptr) << "Escape lets the army go";

        ClickOnTheMap(
            [tag](CSelectable* object, int province) {
                const CProvince* picked = CCurrentGameState::Get().GetProvince(province);
                return object == picked && picked != nullptr && picked->GetOwner() == tag;
            },
            "a province of the player's");
        const CProvinceView* view = shell.GetProvinceView();
        ASSERT_TRUE(view != nullptr && IfVisible(view->GetWindow()) != nullptr)
            << "the click opens the province's window";
        CheckTexts(Named("province window"), *view->GetWindow());
        Click(view->GetWindow()->FindButton("close_button"), "the province window's close button");
        EXPECT_EQ(IfVisible(view->GetWindow()), nullptr) << "its close button closes the province's window";
    }

    // Runs on at the top speed to the hour, answering what pops up, and
    // pauses; the pause may take an hour more.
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

    // The menu's save window: the name typed and saved; the menu closed.
    void SaveThroughTheMenu(const char* name)
    {
        Shell()->ClearSelection();
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(Shell()->IsMenuOpen());
        Click(Shell()->GetScreen()->GetMenu()->FindWindow("menu_panel")->FindButton("menu_save_button"),
              "the menu's save button");
        const std::string proposed = Shell()->GetSaveWindow()->GetTypedName();
        for (std::size_t i = 0; i < proposed.size(); ++i)
            PushKeyPress(Window(), SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        Type(name);
        ASSERT_EQ(Shell()->GetSaveWindow()->GetTypedName(), name);
        Click(Shell()->GetScreen()->GetMenu()->FindWindow("menu_save")->FindButton("save"), "the save button");
        m_SavedHash = CCurrentGameState::Get().GetStateHash();
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        EXPECT_FALSE(Shell()->IsMenuOpen());
    }

    CTempFolder m_User{"every_window_user"};
    CTempFolder m_Work{"every_window_work"};
    std::unique_ptr<CTinyWorldApplication> m_World;
    // The game's state hash when the menu last saved it.
    std::uint64_t m_SavedHash = 0;
};

TEST_F(EveryWindow, EachWindowOpensFromItsButtonOrKeyAndShowsTheRunningGame)
{
    ASSERT_TRUE(m_User.IsMade() && m_Work.IsMade());
    ASSERT_TRUE(SeedMapCaches(EWorldSize::DEFAULT, m_User.GetPath()));

    // The main menu, single player, the saved start checked on its tab, play.
    CSettings::GetInstance().SetSimple(false);
    CSettings::GetInstance().GetMapRenderingOptions().m_MapModeLayerMask = CMapRenderingOptions::ALL_LAYERS;
    m_World = std::make_unique<CTinyWorldApplication>("every_window_user", EVERY_WINDOW_WIDTH, EVERY_WINDOW_HEIGHT,
                                                      true, SFirstGameOptions(), m_User.GetPath(), true,
                                                      EWorldSize::DEFAULT);
    ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr) << "the program opens on the front end";
    // The start: the headless driver's new game on the default world, the
    // player's country given, put where the setup lists saved games (made
    // once the program has a window: without one the test skips).
    const std::filesystem::path saves = m_User.GetPath() / "save games";
    std::filesystem::create_directories(saves);
    {
        const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
        const std::filesystem::path data = GetGeneratedWorld(EWorldSize::DEFAULT).m_Folder / "data";
        ASSERT_FALSE(data.empty());
        CChildProcess driver(quoted(KORVANE_SIM_PATH) + " --data " + quoted(data) + " --userdir " +
                                 quoted(m_Work.GetPath() / "start_user") + " --country " + PLAYER_COUNTRY +
                                 " --hours 0 --threads 1 --save " + quoted(saves / START_SAVE),
                             m_Work.GetPath() / "start.out");
        ASSERT_EQ(driver.Wait(), 0) << ReadFile(m_Work.GetPath() / "start.out");
    }
    Click(FrontEnd()->GetMainMenuWindow()->FindButton("single_player_button"), "single player");
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
    CGameSetup& setup = *dynamic_cast<CGameSetup*>(FrontEnd()->GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
    Click(setup.GetWindow()->FindButton("savedgame_tab"), "the saved-game tab");
    CSavegameItem* start = FindSavedGameRow(setup, START_SAVE);
    ASSERT_NE(start, nullptr) << "the tab lists the start";
    Click(start->GetCheckBox(), "the start's box");
    for (int frame = 0; frame < 40 && !CCurrentGameState::Get().IsLoadedGame(); ++frame)
        RunFrame();
    ASSERT_TRUE(CCurrentGameState::Get().IsLoadedGame()) << "checking the start loads it";
    Click(setup.GetWindow()->FindButton("play_button"), "play");
    for (int frame = 0; frame < 40 && Shell() == nullptr; ++frame)
        RunFrame();
    ASSERT_NE(Shell(), nullptr) << "play enters the game";
    CCurrentGameState& state = CCurrentGameState::Get();
    ASSERT_EQ(state.GetLocalTag(), CCountryDataBase::GetInstance().GetTag(PLAYER_COUNTRY));
    const std::int32_t entered = state.GetDate().GetHours();
    RunFrames(2);

    // The top speed, and the game let run.
    ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
    for (int step = CGameState::SLOWEST_SPEED; step < CGameState::FASTEST_SPEED; ++step)
        PushText(Window(), "+");
    RunFrames(2);
    ASSERT_EQ(state.GetSpeed(), CGameState::FASTEST_SPEED);
    ASSERT_NO_FATAL_FAILURE(KeepRunning());

    // A window that fails leaves the next ones to their own checks.
    for (const SGameWindow& row : WindowsOfTheBars())
        Visit(row);
    ASSERT_NO_FATAL_FAILURE(VisitTheLedger());
    ASSERT_NO_FATAL_FAILURE(VisitTheMenu());
    ASSERT_NO_FATAL_FAILURE(VisitTheMapsWindows());
    EXPECT_GT(state.GetDate().GetHours(), entered) << "the game ran while the windows stood open";

    // Played on some hours, paused and saved through the menu.
    ASSERT_NO_FATAL_FAILURE(RunOnTo(state.GetDate().GetHours() + 3));
    ASSERT_NO_FATAL_FAILURE(SaveThroughTheMenu(END_SAVE));
    const std::string windowSave = ReadFile(saves / (std::string(END_SAVE) + ".kvnr"));
    ASSERT_FALSE(windowSave.empty());

    EXPECT_EQ(m_SavedHash, state.GetStateHash()) << "the paused game did not move while it was saved";
}
} // namespace
