// Every window of the running game reached as a player reaches it, with
// pushed SDL events only, on the default world: the main menu, the game
// setup's saved-game tab and play; then, with the game at the top speed, each
// window opened from its button or key, its texts read, and closed again: a
// computer's proposal answered in its dialog, an army marched into a battle
// shown in the combat view among them. The game played on and saved through
// the menu's save window; the headless driver replays the run's command log
// on the start to the same hourly hashes and the same saved bytes.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "ai/script_api.h"
#include "application/graphical_map.h"
#include "graphics/3d_object_group.h"
#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/map_camera.h"
#include "application/message_dialog.h"
#include "application/orv_dialog.h"
#include "application/save_game_window.h"
#include "application/selected_unit_panels.h"
#include "combat/combat.h"
#include "console/console.h"
#include "country/country_database.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/command_log.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/device.h"
#include "frontend/settings_screen_forms.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "orders/order.h"
#include "persistence/lua_state.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "screens/alerts/alert_manager.h"
#include "screens/battle_plan_manager.h"
#include "combat/unit_battles.h"
#include "screens/combat/combat_view.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "screens/diplomacy/request_dialogs.h"
#include "screens/production/air_builder.h"
#include "screens/production/brigade_builder.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/production_view.h"
#include "screens/production/ship_builder.h"
#include "screens/country_view.h"
#include "screens/goto_box.h"
#include "screens/ledger/graphical_table_ledger.h"
#include "screens/ledger/statistics_ledger.h"
#include "screens/oob/oob_browser.h"
#include "screens/orders/orders_view.h"
#include "screens/outliner.h"
#include "screens/outliner_combat_members.h"
#include "screens/outliner_unit_members.h"
#include "screens/province_view.h"
#include "screens/top_bar.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "screens/unitpanel/window_side_menu.h"
#include "screens/victory_conditions_window.h"
#include "support/child_process.h"
#include "support/golden_frame.h"
#include "support/map_play_points.h"
#include "support/popup_answers.h"
#include "support/program_against_sim.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/saved_game_row.h"
#include "support/shown_text_layout.h"
#include "support/sim_comparison.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
// The screen the golden pictures are taken on.
constexpr int GOLDEN_WIDTH = 1024;
constexpr int GOLDEN_HEIGHT = 768;
struct SScreen
{
    int m_Width;
    int m_Height;
};
constexpr const char* PLAYER_COUNTRY = "GER";
constexpr const char* START_SAVE = "every_window_start.kvnr";
constexpr const char* END_SAVE = "every_window_end";
// The bound of the frames that play on to the run's end.
constexpr int PLAY_SECONDS = 180;
// The windows that stand beside one another on the map, in the order they
// come in front (the battle plans cover the log's close button); the
// triggered modifiers and the victory conditions take turns at one place,
// the country screens and the ledger fill the screen.
constexpr const char* STANDING_TOGETHER[] = {"outliner",           "message log",  "button_viewarmy",
                                            "victory conditions", "battle plans", "go-to box"};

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

// Whether an enemy of the unit's owner holds the land province with an army
// of its own.
bool IsDefendedEnemyProvince(const CUnit& unit, const CProvince& province)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr || province.GetTemplate() == nullptr || !province.GetTemplate()->IsLand() ||
        !owner->IsAtWarWith(province.GetController(), &province))
        return false;
    for (const CUnit* other : province.GetUnits())
        if (other->IsLand() && other->GetOwner() == province.GetController() && !other->GetSubUnits().empty())
            return true;
    return false;
}

// The nearest such province within a few land steps of the unit's, else null.
const CProvince* FindDefendedEnemyNear(const CUnit& unit)
{
    constexpr int STEPS = 3;
    std::vector<const CProvince*> ring{unit.GetLocation()};
    std::set<const CProvince*> seen(ring.begin(), ring.end());
    for (int step = 0; step < STEPS; ++step)
    {
        std::vector<const CProvince*> next;
        for (const CProvince* place : ring)
            for (const SAdjacency& adjacency : place->GetTemplate()->GetAdjacencies())
            {
                const CProvince* province = CCurrentGameState::Get().GetProvince(adjacency.m_Neighbour);
                if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand() ||
                    !seen.insert(province).second)
                    continue;
                if (IsDefendedEnemyProvince(unit, *province))
                    return province;
                next.push_back(province);
            }
        ring = std::move(next);
    }
    return nullptr;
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
    // It lists saved games by their file names.
    bool m_ShowsFileNames = false;
    // The golden picture of the window's top strip, if any.
    const char* m_Golden = nullptr;
    // The golden pictures of parts of the open window, if any.
    std::function<void()> m_Pictures;
};

// The strip of a window's top that a golden picture holds: its title and
// first rows, small enough that the running game's figures stay out of most.
constexpr int GOLDEN_STRIP_HEIGHT = 48;
constexpr int GOLDEN_STRIP_WIDTH = 320;
// The game's hours before the pause shade the map behind translucent panels.
constexpr int MAP_SHADE_STEPS = 8;
// A strip may differ from run to run in a stray pixel of a row's edge, as
// the game's hours before the pause left it; a wrong window differs in
// thousands of channels.
constexpr int STRAY_CHANNELS = 64;

// Two frames of a paused game that differ by more than this in a channel
// differ in what they show.
constexpr int LEFT_DRAWN_LEVELS = 24;
// A closed window leaves not a pixel of the paused game's frame changed.
constexpr int LEFT_DRAWN_STRAY_PIXELS = 0;

class EveryWindow : public ProgramAgainstSim, public ::testing::WithParamInterface<SScreen>
{
protected:
    EveryWindow() : ProgramAgainstSim("every_window") {}

    const int m_ScreenWidth = GetParam().m_Width;
    const int m_ScreenHeight = GetParam().m_Height;
    // Where the pointer rests to show no tooltip and light no button: the
    // foot's bar beside its last button, far enough from the screen's edges
    // that the map does not scroll.
    SGuiPoint RestingPoint() const
    {
        constexpr int INSET = CMapCamera::EDGE_PIXELS + 4;
        return {static_cast<std::int16_t>(m_ScreenWidth - INSET), static_cast<std::int16_t>(m_ScreenHeight - INSET)};
    }
    std::vector<std::uint8_t> PresentedFrame()
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        return frame;
    }

    CWindow* TopBar() const { return Shell()->GetTopBar()->GetWindow(); }

    void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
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
        CheckThePopups();
        ASSERT_TRUE(::AnswerThePopups(*Shell(), Window(), [this] { RunFrame(); })) << "Return closed every popup";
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
        CheckLayout(row.m_Name, window, row.m_ShowsFileNames);
    }
    // Each shown text fits its box, none is drawn over another, none is a
    // raw key.
    void CheckLayout(const char* name, const CWindow& window, bool fileNames = false)
    {
        ReportLayoutFaults(name, shown_text_layout::FindLayoutFaults(window, fileNames));
    }
    void ReportLayoutFaults(const char* name, const std::vector<std::string>& found)
    {
        std::string faults;
        for (const std::string& fault : found)
            faults += "\n  " + fault;
        // Every window's frame goes to the screenshot folder when one is set.
        if (golden_frame::ScreenshotFolder() != nullptr)
            SaveFrame((faults.empty() ? "window " : "layout ") + std::string(name) + " " +
                      std::to_string(m_ScreenWidth) + ".png");
        EXPECT_EQ(faults, "") << name << " at " << m_ScreenWidth << "x" << m_ScreenHeight;
    }
    // The popups the game's messages opened, each kind read once.
    void CheckThePopups()
    {
        for (const SUpdateableNode& node : Shell()->GetUpdateables())
            if (const auto* popup = dynamic_cast<const COrvDialog*>(node.m_Updateable);
                popup != nullptr && !popup->IsClosed() && popup->GetWindow() != nullptr &&
                popup->GetWindow()->IsVisible() && m_PopupsRead.insert(popup->GetWindow()->GetName()).second)
                CheckLayout(("popup " + popup->GetWindow()->GetName()).c_str(), *popup->GetWindow());
    }
    std::set<std::string> m_PopupsRead;
    // Two frames alike where the game's frames stand still (where the frame
    // before the one before is like it); else where they differ.
    void ExpectTheSameFrame(const std::vector<std::uint8_t>& earlier, const std::vector<std::uint8_t>& before,
                            const std::vector<std::uint8_t>& after, const char* name)
    {
        ASSERT_EQ(before.size(), after.size());
        ASSERT_EQ(earlier.size(), before.size());
        const auto differs = [](const std::vector<std::uint8_t>& one, const std::vector<std::uint8_t>& other,
                                std::size_t i) {
            int difference = 0;
            for (std::size_t c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(one[i + c] - other[i + c]));
            return difference;
        };
        int left = m_ScreenWidth;
        int top = m_ScreenHeight;
        int right = -1;
        int bottom = -1;
        int pixels = 0;
        int largest = 0;
        for (std::size_t i = 0; i < before.size(); i += 4)
        {
            if (differs(earlier, before, i) > LEFT_DRAWN_LEVELS)
                continue;
            const int difference = differs(before, after, i);
            largest = std::max(largest, difference);
            if (difference > LEFT_DRAWN_LEVELS)
            {
                const int x = static_cast<int>(i / 4) % m_ScreenWidth;
                const int y = static_cast<int>(i / 4) / m_ScreenWidth;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++pixels;
            }
        }
        if (pixels > LEFT_DRAWN_STRAY_PIXELS)
        {
            SaveFrame("left drawn " + std::string(name) + ".png");
            golden_frame::SaveScreenshot("before " + std::string(name) + ".png", before, m_ScreenWidth,
                                         m_ScreenHeight);
        }
        EXPECT_LE(pixels, LEFT_DRAWN_STRAY_PIXELS) << "nothing of " << name << " is left drawn: it differs in " << left << "," << top
                             << " to " << right << "," << bottom << ", by up to " << largest << " levels";
    }
    // The texts that rise over the map from the last hours' news rise by the
    // frame, paused or not, and vanish at their end: the frames compared are
    // taken once none stands.
    void LetTheMapTextsEnd()
    {
        constexpr int MOST_FRAMES = 600;
        const C3dObjectGroup& texts = Shell()->GetGraphicalMap()->GetGroup(CGraphicalMap::MESSAGE_TEXT_GROUP);
        for (int frame = 0; frame < MOST_FRAMES && !texts.GetObjects().empty(); ++frame)
            RunFrame();
        ASSERT_TRUE(texts.GetObjects().empty()) << "the map's texts ended";
    }
    // The standing game's frame with the pointer at rest.
    std::vector<std::uint8_t> RestingFrame()
    {
        PushMotion(Window(), RestingPoint());
        RunFrames(2);
        return PresentedFrame();
    }
    // The game paused with space, the pointer moved off the window and the
    // window's top strip compared with its golden picture; the game runs on
    // at the next visit.
    void CompareWithGolden(const CWindow& window, const char* golden, bool answerPopups = true)
    {
        CompareAreaWithGolden(window.GetLayoutPosition(), window.GetSize(), golden, answerPopups);
    }
    // The screen's area from the corner, as wide and high as the size but
    // no more than a strip, compared with its golden picture.
    void CompareAreaWithGolden(SGuiPoint corner, SGuiPoint size, const char* golden, bool answerPopups = true,
                               SGuiPoint strip = {GOLDEN_STRIP_WIDTH, GOLDEN_STRIP_HEIGHT})
    {
        if (m_ScreenWidth != GOLDEN_WIDTH || m_ScreenHeight != GOLDEN_HEIGHT)
            return;
        // The menu holds the keys, and stops the game of one machine; a
        // popup holds them too.
        if (answerPopups && !Shell()->IsMenuOpen())
            ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
        if (!Shell()->IsMenuOpen() && !Shell()->IsPaused())
            Type(" ");
        ASSERT_TRUE(Shell()->IsMenuOpen() || Shell()->IsPaused()) << "space pauses the game";
        PushMotion(Window(), RestingPoint());
        RunFrames(2);
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        const int left = std::clamp<int>(corner.m_X, 0, width - 1);
        const int top = std::clamp<int>(corner.m_Y, 0, height - 1);
        const int cropWidth = std::min({static_cast<int>(size.m_X), static_cast<int>(strip.m_X), width - left});
        const int cropHeight = std::min({static_cast<int>(size.m_Y), static_cast<int>(strip.m_Y), height - top});
        ASSERT_TRUE(cropWidth > 0 && cropHeight > 0) << golden << " lies off the screen";
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_EVERY_WINDOW_GOLDEN_DIR, golden,
                                        golden_frame::Crop(frame, width, left, top, cropWidth, cropHeight), cropWidth,
                                        cropHeight, gl, STRAY_CHANNELS, MAP_SHADE_STEPS);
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
        // The window opens over the standing game, which its closing leaves
        // as it found it; an edit box of it would take the space.
        CheckThePopups();
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); }));
        // The hour under way when the pause came may still pop something up.
        RunFrames(2);
        ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
        ASSERT_TRUE(Shell()->IsPaused());
        ASSERT_NO_FATAL_FAILURE(LetTheMapTextsEnd());
        // The paused map still moves its water by the frame's clock: the
        // pixels that stay between two frames are those compared.
        const std::vector<std::uint8_t> moving = RestingFrame();
        const std::vector<std::uint8_t> before = RestingFrame();
        ASSERT_NO_FATAL_FAILURE(row.m_Open());
        // A frame draws the window with the game's values.
        RunFrame();
        const CWindow* window = row.m_Shown();
        ASSERT_NE(window, nullptr) << "opened";
        CheckTexts(row, *window);
        // A popup that came up meanwhile holds the keys.
        ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
        if (row.m_Golden != nullptr)
            ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*row.m_Shown(), row.m_Golden));
        if (row.m_Pictures)
            ASSERT_NO_FATAL_FAILURE(row.m_Pictures());
        ASSERT_NO_FATAL_FAILURE(row.m_Close());
        // A window that slides away takes some frames to go.
        for (int frame = 0; frame < 10 && row.m_Shown() != nullptr; ++frame)
            RunFrame();
        EXPECT_EQ(row.m_Shown(), nullptr) << "closed again";
        if (Shell()->IsPaused())
            ExpectTheSameFrame(moving, before, RestingFrame(), row.m_Name);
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
    static SGameWindow Pictured(SGameWindow row, std::function<void()> pictures)
    {
        row.m_Pictures = std::move(pictures);
        return row;
    }
    static SGameWindow Golden(SGameWindow row, const char* golden)
    {
        row.m_Golden = golden;
        return row;
    }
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
            Golden(CountryScreen("production", "topbarbutton_prod", CInGameIdler::PRODUCTION_SCREEN),
                   "every_window_production"),
            CountryScreen("diplomacy", "topbarbutton_diplo", CInGameIdler::DIPLOMACY_SCREEN),
            CountryScreen("technology", "topbarbutton_tech", CInGameIdler::TECHNOLOGY_SCREEN),
            Pictured(CountryScreen("politics", "topbarbutton_politics", CInGameIdler::POLITICS_SCREEN, true),
                     [this] {
                         // The cabinet's first rows: positions, names, personalities, effects.
                         const CCountryView* view = Shell()->GetCountryView(CInGameIdler::POLITICS_SCREEN);
                         const CListBox* cabinet = view->GetWindow()->FindListBox("minister_list1");
                         ASSERT_TRUE(cabinet != nullptr && !cabinet->GetOptions().empty());
                         const CWindow* first = cabinet->GetOptions().front()->GetWindow();
                         const CIcon* photo = first != nullptr ? first->FindIcon("photo") : nullptr;
                         ASSERT_NE(photo, nullptr);
                         CompareAreaWithGolden(photo->GetPosition(), {500, 172}, "every_window_politics_cabinet",
                                               true, {500, 172});
                     }),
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
             [this] { PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }},
            {"message log", [this] { Click(Shell()->GetScreen()->GetOpenLogButton(), "the log's open button"); },
             [this] { return IfVisible(Shell()->GetScreen()->GetMessageLogWindow()); },
             [this] {
                 Click(Shell()->GetScreen()->GetMessageLogWindow()->FindButton("closebutton"), "the log's close");
             },
             false, false},
            {"console", [this] { Type("`"); },
             [this]() -> const CWindow* {
                 const CConsole* console = Shell()->GetScreen()->GetConsole();
                 return console->IsOpen() ? console->GetWindow() : nullptr;
             },
             [this] { PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }},
        };
        for (int bar = 0; bar < CInGameIdler::SIDE_BAR_COUNT; ++bar)
            rows.push_back(SideBar(CInGameIdler::SIDE_BAR_BUTTONS[bar], bar));
        // The provinces' and the battles' bars are frames without rows yet.
        for (const int bar : {CInGameIdler::PROVINCE_SIDE_BAR, CInGameIdler::COMBAT_SIDE_BAR})
            rows[rows.size() - CInGameIdler::SIDE_BAR_COUNT + static_cast<std::size_t>(bar)].m_MayShowNoText = true;
        return rows;
    }
    // The panels of the in-game menu, opened one after the other while the
    // menu stands.
    std::vector<SGameWindow> PanelsOfTheMenu()
    {
        SGameWindow settings = MenuPanel("settings screen", "menu_options_button", nullptr);
        settings.m_Shown = [this]() -> const CWindow* {
            return Shell()->IsSettingsScreenOpen() ? Shell()->GetSettingsScreen()->GetWindow() : nullptr;
        };
        SGameWindow save = MenuPanel("save window", "menu_save_button", "menu_save");
        save.m_ShowsFileNames = true;
        return {save,
                MenuPanel("message settings", "menu_message_button", "menu_message_settings"),
                settings};
    }

    // The ledger from its button, every page read by its next button, closed.
    void VisitTheLedger()
    {
        SCOPED_TRACE("statistics ledger");
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        // The ledger's first page is pictured over the standing game.
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); }));
        Click(TopBar()->FindButton("topbarbutton_statistics"), "the statistics button");
        CStatisticsLedger* ledger = Shell()->GetStatisticsLedger();
        ASSERT_NE(ledger, nullptr) << "the button opens the ledger";
        if (ledger->GetPage() == 0)
        {
            RunFrame();
            // The tabs with their labels, the table's headers and first row.
            ASSERT_NO_FATAL_FAILURE(CompareAreaWithGolden({20, 136}, {720, 84}, "every_window_ledger", true, {720, 84}));
        }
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
            std::vector<shown_text_layout::SShownText> shown;
            shown_text_layout::GatherWindow(*ledger->GetWindow(), shown);
            if (const CGraphicalTableLedger* table = ledger->GetTable())
                for (const auto* texts : {&table->GetHeaderTexts(), &table->GetCellTexts()})
                    for (const CGuiTextBox* cell : *texts)
                        if (cell->IsVisible())
                            shown_text_layout::GatherElement(*cell, shown);
            ReportLayoutFaults(("ledger page " + std::to_string(ledger->GetPage())).c_str(),
                               shown_text_layout::FindLayoutFaults(shown));
            Click(ledger->GetWindow()->FindButton("next_button"), "the ledger's next button");
            ++pages;
        } while (ledger->GetPage() != first && pages < 100);
        EXPECT_GT(pages, 1) << "the ledger turns its pages";
        EXPECT_EQ(ledger->GetPage(), first) << "the pages come round";
        Click(ledger->GetWindow()->FindButton("close_button"), "the ledger's close button");
        RunFrames(1);
        EXPECT_EQ(Shell()->GetStatisticsLedger(), nullptr);
    }

    // The production screen's build panels and its division designer, each
    // from its button and left by its cancel, which brings the screen back.
    void VisitTheBuildPanels()
    {
        SCOPED_TRACE("build panels");
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        Click(TopBar()->FindButton("topbarbutton_prod"), "the production button");
        auto* view = dynamic_cast<CProductionView*>(Shell()->GetCountryView(CInGameIdler::PRODUCTION_SCREEN));
        ASSERT_TRUE(view != nullptr && view->IsOpen()) << "the button opens the production screen";
        struct SPanel
        {
            const char* m_Name;
            const char* m_Button;
            std::function<const CWindow*()> m_Shown;
            const char* m_Golden;
        };
        const auto builder = [](const CUnitBuildPanel& panel) {
            return [&panel]() -> const CWindow* { return panel.IsVisible() ? panel.GetWindow() : nullptr; };
        };
        const SPanel panels[] = {
            {"brigade panel", "brig_attach", builder(view->GetBrigadeBuilder()), nullptr},
            {"ship panel", "build_ship_button", builder(view->GetShipBuilder()), nullptr},
            {"air panel", "build_air_button", builder(view->GetAirBuilder()), nullptr},
            {"division designer", "build_division_button",
             [view]() -> const CWindow* {
                 return view->GetDivisionDesigner().IsVisible() ? view->GetDivisionDesigner().GetWindow() : nullptr;
             },
             "every_window_division_designer"},
        };
        for (const SPanel& panel : panels)
        {
            SCOPED_TRACE(panel.m_Name);
            ASSERT_NO_FATAL_FAILURE(KeepRunning());
            Click(view->GetWindow()->FindButton(panel.m_Button), panel.m_Button);
            RunFrame();
            const CWindow* window = panel.m_Shown();
            ASSERT_NE(window, nullptr) << "its button opens it";
            EXPECT_FALSE(view->GetWindow()->IsVisible()) << "it takes the screen's place";
            CheckTexts(Named(panel.m_Name), *window);
            if (panel.m_Golden != nullptr)
                ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*window, panel.m_Golden));
            ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
            Click(window->FindButton("cancel"), "the cancel button");
            RunFrame();
            EXPECT_EQ(panel.m_Shown(), nullptr) << "its cancel closes it";
            EXPECT_TRUE(view->GetWindow()->IsVisible()) << "the screen comes back";
        }
        Click(TopBar()->FindButton("topbarbutton_prod"), "the production button");
        EXPECT_FALSE(view->IsOpen());
    }

    // The diplomacy screen: a country's row, then the first of its action
    // rows that opens a request dialog; Escape takes the request back.
    void VisitARequestDialog()
    {
        SCOPED_TRACE("request dialog");
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        // The dialog holds the keys: the game stands before it opens.
        Type(" ");
        ASSERT_TRUE(Shell()->IsPaused());
        Click(TopBar()->FindButton("topbarbutton_diplo"), "the diplomacy button");
        auto* view = dynamic_cast<CDiplomacyView*>(Shell()->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
        ASSERT_TRUE(view != nullptr && view->IsOpen()) << "the button opens the diplomacy screen";
        const COrvDialog* dialog = nullptr;
        bool actionsPictured = false;
        for (CStandardlistboxItem* option : view->GetCountryListBox()->GetOptions())
        {
            auto* row = dynamic_cast<CDiplomacyCountryItem*>(option);
            if (row == nullptr || row->GetCheckBox() == nullptr || !row->GetCheckBox()->IsVisible() ||
                RestPointerOnButton(Window(), *App().GetGraphics(), row->GetCheckBox(), [this] { RunFrame(); }).m_X == 0)
                continue;
            Click(row->GetCheckBox(), "a country's row");
            ASSERT_EQ(view->GetSelectedCountry(), row->GetCountry());
            // The first country's actions, each labelled whole.
            if (!actionsPictured)
            {
                RunFrame();
                // A news popup that came in meanwhile stands over the list.
                ASSERT_NO_FATAL_FAILURE(AnswerThePopups());
                const auto* firstAction = view->GetActionList()->GetOptions().empty()
                                              ? nullptr
                                              : dynamic_cast<const CDiplomaticActionItem*>(
                                                    view->GetActionList()->GetOptions().front());
                ASSERT_TRUE(firstAction != nullptr && firstAction->GetButton() != nullptr);
                ASSERT_NO_FATAL_FAILURE(CompareAreaWithGolden(firstAction->GetButton()->GetPosition(), {220, 130},
                                                              "every_window_diplomacy_actions", false, {220, 130}));
                actionsPictured = true;
            }
            for (CStandardlistboxItem* action : view->GetActionList()->GetOptions())
                if (auto* item = dynamic_cast<CDiplomaticActionItem*>(action);
                    item != nullptr && item->GetButton() != nullptr && !item->GetButton()->IsDisabled() &&
                    CRequestDialogTable::GetStandard().Find(item->GetAction()) != nullptr)
                {
                    Click(item->GetButton(), "an action's row");
                    RunFrame();
                    dialog = Shell()->FindFrontDialog();
                    break;
                }
            if (dialog != nullptr)
                break;
        }
        ASSERT_NE(dialog, nullptr) << "an action's row opens its request dialog";
        CheckTexts(Named("request dialog"), *dialog->GetWindow());
        ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*dialog->GetWindow(), "every_window_request_dialog", false));
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        RunFrame();
        // A message's popup the game gave before it stood may wait behind.
        for (const SUpdateableNode& node : Shell()->GetUpdateables())
            EXPECT_TRUE(node.m_Updateable != dialog || node.m_RemovalPending || dialog->IsClosed())
                << "Escape takes the request back";
        Click(TopBar()->FindButton("topbarbutton_diplo"), "the diplomacy button");
        EXPECT_FALSE(view->IsOpen());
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
            if (row.m_Golden != nullptr)
                ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*window, row.m_Golden));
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
        if (!FindCentralPickPoint(*Shell()->GetGraphicalMap(), wanted, at, m_ScreenWidth, m_ScreenHeight))
        {
            SaveFrame(std::string("missed_") + what + ".png");
            FAIL() << what << " on the screen";
        }
        PushMotion(Window(), at);
        RunFrame();
        PushClick(Window(), at);
        RunFrames(2);
    }

    // A point where the map picks the province itself under no window, the
    // camera settled over it first when asked.
    SGuiPoint FreePointOn(const CProvince& province, bool centre)
    {
        if (centre)
        {
            Shell()->GetCamera()->SetHeight(60.0f);
            Shell()->CentreOnProvince(const_cast<CProvince&>(province));
            SettleCamera(*Shell()->GetCamera(), [this] { RunFrame(); });
        }
        CGraphics& graphics = *App().GetGraphics();
        SGuiPoint at{0, 0};
        FindCentralPickPoint(
            *Shell()->GetGraphicalMap(),
            [&](CSelectable* object, int id) { return object == &province && id == province.GetProvinceID(); }, at,
            m_ScreenWidth, m_ScreenHeight);
        return at.m_X != 0 && TopElementAt(graphics, at) == nullptr ? at : SGuiPoint{0, 0};
    }
    // The selected unit's order dialog of the kind by a right click on the
    // province (with Control held for an army's); its texts read, its cancel
    // closes it.
    void VisitAnOrderDialog(const CProvince& target, int kind, bool withControl, bool centre, const char* golden)
    {
        SCOPED_TRACE(kind == COrdersView::KIND_LAND ? "land orders" : kind == COrdersView::KIND_AIR ? "air orders"
                                                                                                   : "naval orders");
        const SGuiPoint at = FreePointOn(target, centre);
        ASSERT_NE(at.m_X, 0) << "the target province shows beside the windows";
        PushMotion(Window(), at);
        RunFrame();
        if (withControl)
            PushControlKey(Window(), true);
        RunFrame();
        PushRightClick(Window(), at);
        RunFrames(2);
        if (withControl)
            PushControlKey(Window(), false);
        RunFrame();
        const COrdersView* dialog = Shell()->GetOrdersView();
        ASSERT_TRUE(dialog != nullptr && dialog->GetKind() == kind && dialog->IsShown())
            << "the right click opens the unit's order dialog";
        CheckTexts(Named("order dialog"), *dialog->GetWindow());
        if (golden != nullptr)
            ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*dialog->GetWindow(), golden));
        Click(dialog->GetWindow()->FindButton("cancel"), "the dialog's cancel");
        RunFrame();
        EXPECT_EQ(Shell()->GetOrdersView(), nullptr) << "its cancel closes the dialog";
    }

    // A row of the outliner clicked: the map goes to its unit, whose panel
    // shows with its rows; the selected unit.
    CUnit* SelectFromTheOutliner(const std::function<bool(const CUnit&)>& kind, const char* what)
    {
        const bool clicked = ClickAnOutlinerRow(
            [&kind](const CStandardlistboxItem& option) {
                const auto* row = dynamic_cast<const COutLinerUnitMember*>(&option);
                return row != nullptr && row->GetUnit() != nullptr && kind(*row->GetUnit());
            },
            what);
        return clicked ? ShownUnitPanel(what) : nullptr;
    }
    // The first shown row of the outliner that is wanted clicked, the camera
    // settled where it went; whether it was.
    bool ClickAnOutlinerRow(const std::function<bool(const CStandardlistboxItem&)>& wanted, const char* what)
    {
        const auto* outliner = dynamic_cast<const COutLiner*>(Shell()->GetTopBar()->GetOutliner());
        EXPECT_TRUE(outliner != nullptr && outliner->IsOpen()) << "the outliner stands open";
        if (outliner == nullptr || !outliner->IsOpen())
            return false;
        const CGuiObject* button = nullptr;
        for (CStandardlistboxItem* option : outliner->GetList()->GetOptions())
            if (button == nullptr && option->GetWindow() != nullptr && option->GetWindow()->IsVisible() &&
                wanted(*option))
                button = option->GetWindow()->FindButton(COutLinerMember::STANDARD_BUTTON);
        EXPECT_NE(button, nullptr) << "the outliner lists " << what;
        if (button == nullptr)
            return false;
        const SGuiPoint at = FindUncoveredPoint(*App().GetGraphics(), button);
        EXPECT_NE(at.m_X, 0) << "the pointer reaches the outliner's row of " << what;
        if (at.m_X == 0)
            return false;
        PushMotion(Window(), at);
        RunFrame();
        PushClick(Window(), at);
        RunFrames(2);
        SettleCamera(*Shell()->GetCamera(), [this] { RunFrame(); });
        return true;
    }
    // The selected unit, whose panel shows with its rows, their texts read.
    CUnit* ShownUnitPanel(const char* what)
    {
        auto* unit = dynamic_cast<CUnit*>(Shell()->GetSelectedObject());
        EXPECT_NE(unit, nullptr) << "the click selects " << what;
        const CWindow* panel = IfVisible(Shell()->GetSelectedUnitPanels()->GetSingleUnitPanel().GetWindow());
        EXPECT_NE(panel, nullptr) << what << "'s unit panel shows";
        if (unit == nullptr || panel == nullptr)
            return nullptr;
        const CListBox* rows = Shell()->GetSelectedUnitPanels()->GetSingleUnitPanel().GetList();
        EXPECT_TRUE(rows != nullptr && !rows->GetOptions().empty()) << what << "'s panel lists its rows";
        CheckTexts(Named(what), *panel);
        return unit;
    }

    // The panel's order-of-battle button opens the browser beside it and
    // closes it again.
    void VisitTheOrderOfBattle()
    {
        SCOPED_TRACE("order-of-battle browser");
        const CWindow* panel = Shell()->GetSelectedUnitPanels()->GetSingleUnitPanel().GetWindow();
        const COOBBrowser* browser = Shell()->GetOrderOfBattleBrowser();
        ASSERT_NE(browser, nullptr);
        Click(panel->FindButton("oob_button"), "the order-of-battle button");
        RunFrame();
        ASSERT_TRUE(browser->IsOpen()) << "the button opens the browser";
        CheckTexts(Named("order-of-battle browser"), *browser->GetMainWindow());
        ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*browser->GetMainWindow(), "every_window_oob_browser"));
        Click(panel->FindButton("oob_button"), "the order-of-battle button");
        EXPECT_FALSE(browser->IsOpen()) << "the button closes the browser";
    }

    // An army of the player's clicked on the map shows its unit panel with
    // the order-of-battle browser and the land order dialog; a fleet's and a
    // wing's panels and their dialogs follow; Escape lets each go. A province
    // of the player's clicked opens its window, which its close button
    // closes.
    void VisitTheMapsWindows()
    {
        SCOPED_TRACE("unit panels and province window");
        // The game stands: the popups of its messages would come up over
        // the map between the camera's move and the click.
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); }));
        ASSERT_NO_FATAL_FAILURE(DeclineTheProposals());
        CInGameIdler& shell = *Shell();
        const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
        ASSERT_NE(player, nullptr);
        const std::vector<CUnit*> armies = LandUnitsOf(*player);
        ASSERT_FALSE(armies.empty()) << "the player has an army";
        const CCountryTag tag = player->GetTag();

        CUnit* army = SelectFromTheOutliner(
            [](const CUnit& unit) {
                return unit.IsLand() && !unit.GetSubUnits().empty() && unit.GetLocation() != nullptr &&
                       FindOwnNeighbour(unit) != nullptr;
            },
            "an army");
        ASSERT_NE(army, nullptr);
        ASSERT_NO_FATAL_FAILURE(VisitTheOrderOfBattle());
        if (const CProvince* next = FindOwnNeighbour(*army))
            ASSERT_NO_FATAL_FAILURE(VisitAnOrderDialog(*next, COrdersView::KIND_LAND, true, true, "every_window_land_orders"));
        else
            ADD_FAILURE() << "the army has no own neighbour to be ordered to";
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(shell.GetSelectedObject(), nullptr) << "Escape lets the army go";

        ASSERT_NO_FATAL_FAILURE(VisitAFleet());
        ASSERT_NO_FATAL_FAILURE(VisitAWing());

        shell.CentreOnProvince(*armies.front()->GetLocation());
        SettleCamera(*shell.GetCamera(), [this] { RunFrame(); });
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

    // A fleet's panel, and its dialog by a right click on a sea beyond the
    // reach of its base.
    void VisitAFleet()
    {
        SCOPED_TRACE("fleet");
        CUnit* selected = SelectFromTheOutliner(
            [](const CUnit& unit) { return unit.IsNaval() && !unit.GetSubUnits().empty(); }, "a fleet");
        ASSERT_NE(selected, nullptr);
        const CProvince* far = nullptr;
        for (CProvince* province : CCurrentGameState::Get().GetProvinces())
            if (far == nullptr && province != nullptr && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsSea() &&
                !selected->GetOrder().IsInRangeOfBase(*selected, province->GetProvinceID()))
                far = province;
        ASSERT_NE(far, nullptr) << "a sea lies beyond the fleet's reach";
        ASSERT_NO_FATAL_FAILURE(VisitAnOrderDialog(*far, COrdersView::KIND_NAVAL, false, true, nullptr));
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(Shell()->GetSelectedObject(), nullptr) << "Escape lets the fleet go";
    }

    // A wing's panel, and its dialog by a right click on a land province
    // beside its base.
    void VisitAWing()
    {
        SCOPED_TRACE("air wing");
        CUnit* selected = SelectFromTheOutliner(
            [](const CUnit& unit) {
                return unit.IsAir() && !unit.GetSubUnits().empty() && unit.GetLocation() != nullptr && !unit.IsInCombat();
            },
            "an air wing");
        ASSERT_NE(selected, nullptr);
        const CProvince* next = nullptr;
        for (const SAdjacency& adjacency : selected->GetLocation()->GetTemplate()->GetAdjacencies())
            if (const CProvince* province = CCurrentGameState::Get().GetProvince(adjacency.m_Neighbour);
                next == nullptr && province != nullptr && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand())
                next = province;
        ASSERT_NE(next, nullptr) << "land lies beside the wing's base";
        ASSERT_NO_FATAL_FAILURE(VisitAnOrderDialog(*next, COrdersView::KIND_AIR, false, true, "every_window_air_orders"));
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(Shell()->GetSelectedObject(), nullptr) << "Escape lets the wing go";
    }

    // The icons of the proposals waiting for the player's answer, placed in
    // their strip below the top bar.
    std::vector<const CDiploIcon*> WaitingProposals() const
    {
        std::vector<const CDiploIcon*> icons;
        if (const CDiploIconStrip* strip = Shell()->GetDiplomaticIcons())
            for (const std::unique_ptr<CDiploIcon>& icon : strip->GetIcons())
                if (!icon->IsDone() && icon->IsPlaced() && icon->GetWindow() != nullptr &&
                    icon->GetWindow()->IsVisible())
                    icons.push_back(icon.get());
        return icons;
    }
    // A right click on each waiting proposal's icon declines it: the strip
    // stands over the windows at the screen's right.
    void DeclineTheProposals()
    {
        for (int round = 0; round < 40 && !WaitingProposals().empty(); ++round)
        {
            const SGuiPoint at = FindUncoveredPoint(*App().GetGraphics(),
                                                    WaitingProposals().front()->GetWindow()->FindButton(CDiploIcon::BUTTON));
            ASSERT_NE(at.m_X, 0) << "the pointer reaches a proposal's icon";
            PushRightClick(Window(), at);
            RunFrames(2);
        }
        EXPECT_TRUE(WaitingProposals().empty()) << "right clicks decline the proposals";
    }

    // A computer's country proposes to the player within the first days: its
    // icon opens the answer dialog, whose decline button answers; the other
    // proposals are declined from their icons.
    void VisitAnAnswerDialog()
    {
        SCOPED_TRACE("answer dialog");
        ASSERT_NO_FATAL_FAILURE(KeepRunning());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PLAY_SECONDS);
        while (WaitingProposals().empty() && std::chrono::steady_clock::now() < deadline)
            PlayOnAFrame(*Shell(), Window(), [this] { RunFrame(); });
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); }));
        ASSERT_FALSE(WaitingProposals().empty()) << "a computer's proposal waits for the player";
        const CDiploIcon* icon = WaitingProposals().front();
        Click(icon->GetWindow()->FindButton(CDiploIcon::BUTTON), "a proposal's icon");
        RunFrame();
        const auto* dialog = dynamic_cast<const CDiplomacyDialog*>(Shell()->FindFrontDialog());
        ASSERT_NE(dialog, nullptr) << "the icon opens the answer dialog";
        CheckTexts(Named("answer dialog"), *dialog->GetWindow());
        ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*dialog->GetWindow(), "every_window_answer_dialog", false));
        Click(dialog->GetWindow()->FindButton("DeclineButton"), "the answer dialog's decline");
        RunFrame();
        EXPECT_NE(Shell()->FindFrontDialog(), dialog) << "the decline answers the proposal";
        ASSERT_NO_FATAL_FAILURE(DeclineTheProposals());
    }

    // An army of the player's told by a right click to march into a nearby
    // province of an enemy where the enemy's army stands; the battle that
    // follows is opened from its row in the outliner and shown in the battle
    // window, which its close button closes.
    void VisitABattle()
    {
        SCOPED_TRACE("battle window");
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); }));
        ASSERT_NO_FATAL_FAILURE(DeclineTheProposals());
        // The outliner lists the top of each hierarchy: an army near the
        // front is picked on the map.
        CUnit* army = nullptr;
        for (const CUnit* unit : LandUnitsOf(*CCurrentGameState::Get().GetLocalTag().GetCountry()))
            if (army == nullptr && !unit->GetSubUnits().empty() && !unit->IsInCombat() &&
                FindDefendedEnemyNear(*unit) != nullptr)
            {
                Shell()->GetCamera()->SetHeight(60.0f);
                Shell()->CentreOnProvince(*unit->GetLocation());
                SettleCamera(*Shell()->GetCamera(), [this] { RunFrame(); });
                SGuiPoint at;
                const auto isUnit = [unit](CSelectable* object, int) { return object == unit; };
                if (!FindCentralPickPoint(*Shell()->GetGraphicalMap(), isUnit, at, m_ScreenWidth,
                                          m_ScreenHeight))
                    continue;
                ASSERT_NO_FATAL_FAILURE(ClickOnTheMap(isUnit, "an army near the front"));
                army = ShownUnitPanel("the army near the front");
                ASSERT_EQ(army, unit);
            }
        ASSERT_NE(army, nullptr) << "an army of the player's near the front shows on the map";
        const CProvince* front = FindDefendedEnemyNear(*army);
        ASSERT_NE(front, nullptr);
        const SGuiPoint at = FreePointOn(*front, true);
        ASSERT_NE(at.m_X, 0) << "the enemy's province shows beside the windows";
        PushMotion(Window(), at);
        RunFrame();
        PushRightClick(Window(), at);
        RunFrames(2);
        ASSERT_EQ(Shell()->GetOrdersView(), nullptr) << "a plain right click orders without a dialog";
        PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);

        // A battle whose other side has gone (the enemy's divisions now march
        // off into undefended provinces) only waits for its end and is no
        // battle the outliner lists: the march must meet one fought on both sides.
        const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
        const auto fighting = [player] {
            for (const CUnit* unit : LandUnitsOf(*player))
                for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(*unit))
                    if (battle->GetKind() == CCombat::KIND_LAND && battle->AreSidesAtWar())
                        return true;
            return false;
        };
        Type(" ");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PLAY_SECONDS);
        while (!fighting() && std::chrono::steady_clock::now() < deadline)
            PlayOnAFrame(*Shell(), Window(), [this] { RunFrame(); });
        // The battle's start may pop up a message that paused the game and
        // lets it run on when answered: the pause is asked again then.
        bool paused = false;
        for (int round = 0; round < 3 && !paused; ++round)
            paused = AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); });
        ASSERT_TRUE(paused) << "the game stands paused with no popup open (paused " << Shell()->IsPaused()
                            << ", a popup in front " << (Shell()->FindFrontDialog() != nullptr) << ")";
        ASSERT_TRUE(fighting()) << "the march brings a battle";
        ASSERT_NO_FATAL_FAILURE(DeclineTheProposals());

        // The outliner's toggle of the land battles shows their rows.
        const auto* outliner = dynamic_cast<const COutLiner*>(Shell()->GetTopBar()->GetOutliner());
        ASSERT_NE(outliner, nullptr);
        const CCheckBox* battles = outliner->GetToggle(OUTLINER_LAND_COMBATS);
        ASSERT_NE(battles, nullptr);
        const bool listed = battles->IsChecked();
        if (!listed)
            Click(battles, "the outliner's toggle of land battles");
        RunFrames(2);
        ASSERT_TRUE(ClickAnOutlinerRow(
            [](const CStandardlistboxItem& option) {
                return dynamic_cast<const COutLinerBattleMember*>(&option) != nullptr;
            },
            "a battle"));
        const auto* view = dynamic_cast<const CCombatView*>(Shell()->GetOpenPanel());
        ASSERT_NE(view, nullptr) << "the battle's row opens the battle window";
        const CCombat* shown = view->GetBattle();
        ASSERT_NE(shown, nullptr);
        bool fought = false;
        for (const CUnit* unit : LandUnitsOf(*player))
            fought = fought || unit->IsInCombatIn(*shown->GetLocation());
        EXPECT_TRUE(fought) << "the window shows the player's battle";
        CheckTexts(Named("battle window"), *view->GetWindow());
        ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*view->GetWindow(), "every_window_battle"));
        Click(view->GetWindow()->FindButton("closebutton"), "the battle window's close");
        RunFrames(2);
        EXPECT_EQ(Shell()->GetOpenPanel(), nullptr) << "its close button closes the battle window";
        if (!listed)
            Click(battles, "the outliner's toggle of land battles");
    }

    // The strip of alerts the running game raised: each alert's tooltip
    // free of what a player must not read.
    void VisitTheAlerts()
    {
        SCOPED_TRACE("alerts");
        const CAlertManager* strip = Shell()->GetAlertManager();
        ASSERT_NE(strip, nullptr);
        int shown = 0;
        for (int kind = 0; kind < CAlertManager::KIND_COUNT; ++kind)
            if (strip->IsShown(kind))
            {
                ++shown;
                const CWindow* alert = strip->GetAlert(kind).m_Icon;
                EXPECT_TRUE(alert->IsVisible()) << "alert " << kind;
                const STooltip tooltip = strip->GetTooltip(alert->FindIcon(CAlertManager::ICON));
                EXPECT_NE(tooltip.m_Texts[0], "") << "alert " << kind << " explains itself";
                for (const std::string& text : tooltip.m_Texts)
                    EXPECT_EQ(FindBadText(text, false), "") << "alert " << kind;
            }
        EXPECT_GT(shown, 0) << "the running game raises alerts";
    }

    // The windows that stand beside one another, opened one after the other
    // and all shown at once; then closed again.
    void VisitAllTogether()
    {
        SCOPED_TRACE("all together");
        // The game stands: a message's popup would come up over the buttons.
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); }));
        std::vector<SGameWindow> rows = WindowsOfTheBars();
        std::vector<SGameWindow> together;
        for (const char* name : STANDING_TOGETHER)
            for (SGameWindow& row : rows)
                if (std::string(name) == row.m_Name)
                    together.push_back(row);
        ASSERT_EQ(together.size(), std::size(STANDING_TOGETHER));
        std::vector<bool> openBefore;
        for (const SGameWindow& row : together)
        {
            openBefore.push_back(row.m_Shown() != nullptr);
            if (!openBefore.back())
                ASSERT_NO_FATAL_FAILURE(row.m_Open());
        }
        RunFrame();
        for (const SGameWindow& row : together)
        {
            const CWindow* window = row.m_Shown();
            EXPECT_NE(window, nullptr) << row.m_Name << " stands beside the others";
            if (window != nullptr)
                CheckTexts(row, *window);
        }
        // A bar that slides away covers the others until it is gone.
        for (std::size_t i = together.size(); i-- > 0;)
            if (!openBefore[i] && together[i].m_Shown() != nullptr)
            {
                ASSERT_NO_FATAL_FAILURE(together[i].m_Close());
                for (int frame = 0; frame < 10 && together[i].m_Shown() != nullptr; ++frame)
                    RunFrame();
            }
        for (std::size_t i = 0; i < together.size(); ++i)
            EXPECT_EQ(together[i].m_Shown() != nullptr, openBefore[i]) << together[i].m_Name << " as it was";
    }

    // Runs on at the top speed to the hour, answering what pops up, and
    // pauses; the pause may take an hour more.
    void RunOnTo(std::int32_t hour)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(PLAY_SECONDS);
        CCurrentGameState& state = CCurrentGameState::Get();
        while (state.GetDate().GetHours() < hour && std::chrono::steady_clock::now() < deadline)
            PlayOnAFrame(*Shell(), Window(), [this] { RunFrame(); });
        ASSERT_TRUE(AnswerThePopupsAndPause(*Shell(), Window(), [this] { RunFrame(); }));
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

    // The game's state hash when the menu last saved it.
    std::uint64_t m_SavedHash = 0;
};

TEST_P(EveryWindow, EachWindowOpensFromItsButtonOrKeyAndShowsTheRunningGame)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheProgram(m_ScreenWidth, m_ScreenHeight));
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr) << "the program opens on the front end";
    // The start, made once the program has a window (without one the test
    // skips); the commands the program runs from here, for the replay; the
    // main menu, single player, the start checked on its tab, play.
    const std::filesystem::path start = WriteTheStart(PLAYER_COUNTRY, START_SAVE);
    const std::filesystem::path commands = m_Work.GetPath() / "every_window.commands";
    ASSERT_TRUE(GetProgramCommandLog().Open(commands.string()));
    ASSERT_NO_FATAL_FAILURE(EnterTheStart(START_SAVE));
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
    ASSERT_NO_FATAL_FAILURE(VisitTheBuildPanels());
    ASSERT_NO_FATAL_FAILURE(VisitARequestDialog());
    ASSERT_NO_FATAL_FAILURE(VisitTheLedger());
    ASSERT_NO_FATAL_FAILURE(VisitTheMenu());
    ASSERT_NO_FATAL_FAILURE(VisitAnAnswerDialog());
    ASSERT_NO_FATAL_FAILURE(VisitTheMapsWindows());
    ASSERT_NO_FATAL_FAILURE(VisitTheAlerts());
    ASSERT_NO_FATAL_FAILURE(VisitABattle());
    ASSERT_NO_FATAL_FAILURE(VisitAllTogether());
    EXPECT_GT(state.GetDate().GetHours(), entered) << "the game ran while the windows stood open";

    // Played on some hours, paused and saved through the menu.
    ASSERT_NO_FATAL_FAILURE(RunOnTo(state.GetDate().GetHours() + 3));
    ASSERT_NO_FATAL_FAILURE(SaveThroughTheMenu(END_SAVE));
    const std::string windowSave = ReadFile(start.parent_path() / (std::string(END_SAVE) + ".kvnr"));
    ASSERT_FALSE(windowSave.empty());

    EXPECT_EQ(m_SavedHash, state.GetStateHash()) << "the paused game did not move while it was saved";
    GetProgramCommandLog().Close();

    // The same game headless: the start replayed with the program's
    // commands (the player's answers, the march and the speeds among them)
    // plays the same hours to the same bytes of the save; both keep the
    // saved player's country.
    const std::string replayed =
        m_Sim.Replay(start, state.GetHumanPlayers().front().GetName(), commands, "replay");
    EXPECT_EQ(OutputValue(replayed, "hours run"), std::to_string(state.GetDate().GetHours() - entered));
    const std::string windowHours = m_Hashes.From(entered);
    EXPECT_FALSE(windowHours.empty());
    EXPECT_EQ(windowHours, ReadFile(m_Sim.HashesOf("replay"))) << "the replay's hashes";
    EXPECT_TRUE(windowSave == ReadFile(m_Sim.SaveOf("replay"))) << "the replay's save";
}
// A game month at the top speed with the popups that leave the game running
// left unanswered: of those only a few stand at once, and the pause keys
// reach the game while they do; a popup that pauses is answered.
class RunningPopups : public EveryWindow
{
protected:
    static constexpr std::int32_t MONTH_HOURS = 30 * 24;
    // The bound of the month's frames.
    static constexpr int MONTH_SECONDS = 240;

    // The popups of messages standing, those that leave the game running
    // among them.
    std::pair<std::size_t, std::size_t> StandingPopups() const
    {
        std::size_t all = 0;
        std::size_t running = 0;
        for (const SUpdateableNode& node : Shell()->GetUpdateables())
            if (const auto* popup = dynamic_cast<const CMessageDialog*>(node.m_Updateable);
                popup != nullptr && !node.m_RemovalPending && !popup->IsClosed())
            {
                ++all;
                running += popup->PausesTheGame() ? 0 : 1;
            }
        return {all, running};
    }
    // Pause, then space again: the game stops and runs on.
    void PauseAndRunOn(SDL_Keycode key, SDL_Scancode scancode, const char* text)
    {
        ASSERT_FALSE(Shell()->IsPaused());
        if (text != nullptr)
            Type(text);
        else
            PressKey(key, scancode);
        EXPECT_TRUE(Shell()->IsPaused()) << "the pause key reaches the game past " << StandingPopups().second
                                         << " standing popups";
        if (Shell()->IsPaused())
            Type(" ");
        EXPECT_FALSE(Shell()->IsPaused()) << "space lets the game run on";
    }
};

TEST_P(RunningPopups, AMonthAtTheTopSpeedLeavesAFewPopupsStandingAndThePauseKeysWork)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheProgram(m_ScreenWidth, m_ScreenHeight));
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    WriteTheStart(PLAYER_COUNTRY, START_SAVE);
    ASSERT_NO_FATAL_FAILURE(EnterTheStart(START_SAVE));
    CCurrentGameState& state = CCurrentGameState::Get();
    for (int step = CGameState::SLOWEST_SPEED; step < CGameState::FASTEST_SPEED; ++step)
        PushText(Window(), "+");
    RunFrames(2);
    ASSERT_EQ(state.GetSpeed(), CGameState::FASTEST_SPEED);
    const std::int32_t start = state.GetDate().GetHours();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(MONTH_SECONDS);
    std::size_t most = 0;
    int pauses = 0;
    std::int32_t lastPause = start;
    while (state.GetDate().GetHours() < start + MONTH_HOURS && std::chrono::steady_clock::now() < deadline)
    {
        const auto [all, running] = StandingPopups();
        most = std::max(most, running);
        ASSERT_LE(running, CInGameIdler::MAX_RUNNING_POPUPS) << state.GetDate().ToString();
        // A popup that paused the game, or a dialog, is answered; the
        // others are left, and space lets a paused game run past them.
        const COrvDialog* front = Shell()->FindFrontDialog();
        const auto* message = dynamic_cast<const CMessageDialog*>(front);
        if (front != nullptr && (message == nullptr || message->PausesTheGame()))
        {
            PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
            RunFrame();
            continue;
        }
        if (Shell()->IsPaused())
        {
            PushText(Window(), " ");
            RunFrame();
            continue;
        }
        // Every few days, with popups standing, Pause and space each stop it.
        if (running > 0 && !Shell()->IsPaused() && state.GetDate().GetHours() >= lastPause + 72)
        {
            lastPause = state.GetDate().GetHours();
            ASSERT_NO_FATAL_FAILURE(PauseAndRunOn(SDLK_PAUSE, SDL_SCANCODE_PAUSE, nullptr));
            ASSERT_NO_FATAL_FAILURE(PauseAndRunOn(SDLK_SPACE, SDL_SCANCODE_SPACE, " "));
            ++pauses;
            continue;
        }
        RunFrame();
    }
    EXPECT_GE(state.GetDate().GetHours(), start + MONTH_HOURS) << "a month ran: " << state.GetDate().ToString();
    RecordProperty("most_running_popups_standing", static_cast<int>(most));
    RecordProperty("pause_key_checks", pauses);
    EXPECT_GT(most, 0U) << "popups that leave the game running came up";
    EXPECT_GT(pauses, 0) << "the pause keys were tried while popups stood";
}

INSTANTIATE_TEST_SUITE_P(Screens, RunningPopups, ::testing::Values(SScreen{GOLDEN_WIDTH, GOLDEN_HEIGHT}),
                         [](const ::testing::TestParamInfo<SScreen>& info) {
                             return std::to_string(info.param.m_Width) + "x" + std::to_string(info.param.m_Height);
                         });

// The settings raise any smaller screen to 1024x768, the least the game
// draws on.
INSTANTIATE_TEST_SUITE_P(Screens, EveryWindow, ::testing::Values(SScreen{GOLDEN_WIDTH, GOLDEN_HEIGHT}),
                         [](const ::testing::TestParamInfo<SScreen>& info) {
                             return std::to_string(info.param.m_Width) + "x" + std::to_string(info.param.m_Height);
                         });
} // namespace
