// The in-game shell in a real window on the tiny generated world: a dialog
// over the map pressed with the mouse through SDL's queue, its frame against
// a golden picture, the frames around a graphics device loss, the pause, and
// the rendering pass's notices, profiling log and drag box.
// Needs a display (the CTest entry runs it under Xvfb with Mesa's software
// renderer) and skips without one. KORVANE_SCREENSHOT_DIR gets the frame;
// with KORVANE_WRITE_GOLDEN set the golden picture is written anew.

#include "ai/ai_script_context.h"
#include "application/orv_application.h"
#include "application/battle_plan_layer.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "graphics/battle_arrow.h"
#include "graphics/map_icon.h"
#include "mapobjects/battle_plan_drawing.h"
#include "screens/battle_plan_entry.h"
#include "screens/battle_plan_manager.h"
#include "screens/battle_plan_tool_settings.h"
#include "screens/unitpanel/child_unit_entry.h"
#include "screens/unitpanel/child_units_window_entry.h"
#include "screens/unitpanel/current_orders_entry.h"
#include "screens/unitpanel/objectives_entry.h"
#include "screens/unitpanel/single_unit_buttons.h"
#include "screens/unitpanel/unit_stance_entry.h"
#include "screens/unitpanel/subunits_window_entry.h"
#include "screens/unitpanel/unit_panel_confirmations.h"
#include "application/selected_unit_panels.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "institutions/leader.h"
#include "screens/unitpanel/leader_assignment_panel.h"
#include "screens/unitpanel/single_unit_panel.h"
#include "screens/unitpanel/unit_view.h"
#include "screens/unitpanel/unit_status_entry.h"

#include "application/in_game_idler.h"
#include "screens/province_building_member.h"
#include "screens/province_view.h"
#include "application/element_tooltips.h"
#include "core/string_helpers.h"
#include "frontend/front_end.h"
#include "application/in_game_screen.h"
#include "application/confirmations.h"
#include "application/save_game_window.h"
#include "gamesetup/start_list_rows.h"
#include "gui/instant_text_box.h"
#include "text/code_page.h"
#include "text/localised_text.h"
#include "commands/chat_buffer.h"
#include "commands/construction_commands.h"
#include "persistence/id_registry.h"
#include "net/session.h"
#include "gui/window.h"
#include "vfs/bitmap.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"
#include "application/map_camera.h"
#include "application/message_dialog.h"
#include "application/message_setting_window.h"
#include "application/orv_dialog.h"
#include "frontend/settings_screen.h"
#include "frontend/settings_screen_forms.h"
#include "graphics/graphics_settings.h"
#include "application/orv_gui.h"
#include "application/orv_minimap.h"
#include "application/map_look.h"
#include "application/graphical_map.h"
#include "country/convoy.h"
#include "orders/air_order.h"
#include "screens/date_widget.h"
#include "screens/orders/air_orders_view.h"
#include "screens/orders/land_orders_view.h"
#include "screens/orders/naval_orders_view.h"
#include "units/unit_base.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/list_box.h"
#include "gui/pie_chart.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/leader.h"
#include "orders/unit_plan.h"
#include "net/command.h"
#include "net/session_endpoint.h"
#include "unitcommands/plan_commands.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "gui/icon.h"
#include "gui/line_object.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "maprender/province_manager.h"
#include "commands/command_registry.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "application/battle_plan_layer.h"
#include "application/convoy_arrows.h"
#include "application/graphical_province.h"
#include "application/unit_map_graphics.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/kvn_avatar.h"
#include "mapobjects/shield_3d_object.h"
#include "application/plan_marks.h"
#include "mapobjects/map_label.h"
#include "orders/objective.h"
#include "unitcommands/plan_commands.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "country/convoy.h"
#include "country/country.h"
#include "gamestate/fog_of_war.h"
#include "mapobjects/unit_arrow.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "institutions/goods_pool.h"
#include "rules/goods_keys.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "persistence/keywords.h"
#include "units/unit.h"
#include "units/construction.h"
#include "map/building.h"
#include "map/province_building.h"
#include "graphics/device/d3d_maths.h"
#include "application/back_end_idler.h"
#include "application/quit_dialog.h"
#include "console/console.h"
#include "gui/edit_box.h"
#include "platform/clock.h"
#include "console/console_command_table.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_play_settings.h"
#include "graphics/2d_object.h"
#include "graphics/graphical_object.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/text_sprite.h"
#include "gui/labelled_button.h"
#include "persistence/lua_state.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "rules/scenario.h"
#include "rules/map_rendering_options.h"
#include "screens/country_view.h"
#include "screens/goto_box.h"
#include "screens/outliner.h"
#include "screens/outliner_unit_members.h"
#include "screens/top_bar.h"
#include "gui/animated_2d_object.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "support/child_process.h"
#include "support/read_file.h"
#include "support/golden_frame.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/recording_logger.h"
#include "support/tiny_world_application.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "worldgen/alert_writer.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/world_map.h"

#include <gtest/gtest.h>


#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// A confirmation that counts its agreements; the idler owns and deletes it.
class CCountingDialog : public COrvDialog
{
public:
    CCountingDialog(COrvIdler* idler, CGui& gui, int& agreements)
        : COrvDialog(idler, gui, "DefaultConfirm"), m_Agreements(agreements)
    {
        SetTitle("Treaty");
        SetDescription("The \xA7Wnorthern\xA7W provinces pass to the alliance.");
    }

    void Agree() override
    {
        ++m_Agreements;
        COrvDialog::Agree();
    }

private:
    int& m_Agreements;
};

// The dialog's button draws its picture at the picture's size, whatever its
// label: inside the box, left and right of the centred label, the frame's
// pixels differ from the panel's just outside the box.
void ExpectTheButtonsFrameDrawn(const COrvDialog& dialog, const char* name, const std::vector<std::uint8_t>& frame,
                                int frameWidth)
{
    SCOPED_TRACE(name);
    const auto* button = dynamic_cast<const CLabelledButton*>(dialog.GetWindow()->FindButton(name));
    ASSERT_NE(button, nullptr);
    const auto* sprite = dynamic_cast<const CTextSprite*>(button->GetDrawingObject());
    ASSERT_NE(sprite, nullptr);
    const int boxWidth = sprite->GetBoxWidth();
    const int boxHeight = sprite->GetBoxHeight();
    ASSERT_GT(boxWidth, 0) << "the picture is laid at its own size, not shrunk to the label";
    ASSERT_GT(boxHeight, 0);
    const SGuiPoint corner = button->GetPosition();
    const int middle = corner.m_Y + boxHeight / 2;
    const auto pixel = [&](int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth) +
                                static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{frame[at], frame[at + 1], frame[at + 2]};
    };
    const auto differ = [](const std::array<int, 3>& one, const std::array<int, 3>& other) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(one[c] - other[c]));
        return most;
    };
    constexpr int INSIDE = 4;
    constexpr int OUTSIDE = 3;
    constexpr int SEEN_LEVELS = 12;
    const std::array<int, 3> panelLeft = pixel(corner.m_X - OUTSIDE, middle);
    const std::array<int, 3> panelRight = pixel(corner.m_X + boxWidth + OUTSIDE, middle);
    EXPECT_GT(differ(pixel(corner.m_X + INSIDE, middle), panelLeft), SEEN_LEVELS) << "the frame's left end is drawn";
    EXPECT_GT(differ(pixel(corner.m_X + boxWidth - INSIDE, middle), panelRight), SEEN_LEVELS)
        << "the frame's right end is drawn";
}

// The centre of the dialog's agree button as it is drawn and picked; (0, 0)
// when the dialog has no such button. The button's sprite reports its corner
// one sprite height above the place where it is drawn and hit.
SGuiPoint AgreeButtonCentre(const COrvDialog& dialog)
{
    if (dialog.GetWindow() == nullptr)
        return {};
    const auto* button = dynamic_cast<const CLabelledButton*>(dialog.GetWindow()->GetAgreeButton());
    if (button == nullptr || button->GetDrawingObject() == nullptr)
        return {};
    const SScreenSize size = button->GetDrawingObject()->GetSize();
    const SGuiPoint corner = button->GetPosition();
    return {static_cast<std::int16_t>(corner.m_X + size.m_Width / 2),
            static_cast<std::int16_t>(corner.m_Y + size.m_Height + size.m_Height / 2)};
}

// The game's date, speed and pause as the game screen's golden pictures
// show them (the tests before have run game hours), put back when the hold
// goes.
class CGoldenScreenHold
{
public:
    explicit CGoldenScreenHold(CInGameIdler& shell)
        : m_Shell(shell), m_Date(CCurrentGameState::Get().GetDate()), m_Speed(CCurrentGameState::Get().GetSpeed()),
          m_Paused(shell.IsPaused())
    {
        CCurrentGameState::Get().SetDate(COrvDate("1936.1.1.12"));
        CCurrentGameState::Get().SetSpeed(2);
        if (!m_Paused)
            m_Shell.TogglePause();
    }
    ~CGoldenScreenHold()
    {
        CCurrentGameState::Get().SetDate(m_Date);
        CCurrentGameState::Get().SetSpeed(m_Speed);
        if (!m_Paused)
            m_Shell.TogglePause();
    }
    CGoldenScreenHold(const CGoldenScreenHold&) = delete;
    CGoldenScreenHold& operator=(const CGoldenScreenHold&) = delete;

private:
    CInGameIdler& m_Shell;
    COrvDate m_Date;
    int m_Speed;
    bool m_Paused;
};

class InGameWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_World = std::make_unique<CTinyWorldApplication>("in_game_window_user", SCREEN_WIDTH, SCREEN_HEIGHT, false);
        s_App = s_World->Get();
        s_Problem = s_World->GetProblem();
        s_SkipReason = s_World->GetSkipReason();
        s_UserFolder = s_World->GetUserFolder();
    }

    static void TearDownTestSuite()
    {
        s_App = nullptr;
        s_World.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Problem.empty()) << s_Problem;
        if (s_App == nullptr)
            GTEST_SKIP() << s_SkipReason;
        m_InGame = dynamic_cast<CInGameIdler*>(s_App->GetCurrentIdler());
        ASSERT_NE(m_InGame, nullptr) << "the program opens on a game";
        ASSERT_NE(m_InGame->GetCamera(), nullptr);
        for (const auto& node : m_InGame->GetUpdateables())
            ADD_FAILURE() << "left open: " << typeid(*node.m_Updateable).name();
        ASSERT_TRUE(m_InGame->GetUpdateables().empty());
    }

    // The top bar refreshed and the screen drawn with nothing else changing;
    // whether the frame could be read.
    bool DrawTheTopBar(CTopBar& topBar, std::vector<std::uint8_t>& frame, int& width, int& height) const
    {
        {
            const CGoldenScreenHold hold(*m_InGame);
            topBar.Update();
            topBar.UpdatePauseBackground();
            m_InGame->DrawFrame();
        }
        return s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height);
    }

    // The message popups the game's running time opened are closed, so that
    // they stand over no picture and no test after.
    void CheckMultiUnitPanel(std::size_t boxed) const;

    void CloseMessagePopups() const
    {
        for (const auto& node : m_InGame->GetUpdateables())
            if (auto* popup = dynamic_cast<CMessageDialog*>(node.m_Updateable))
                popup->Decline();
        RunFrames(1);
    }

    static void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            s_App->RunFrame();
    }

    // The shell's frame drawn now and read back; empty when it cannot be read.
    struct SReadFrame
    {
        std::vector<std::uint8_t> m_Pixels;
        int m_Width = 0;
        int m_Height = 0;
    };
    SReadFrame DrawAndReadFrame() const
    {
        SReadFrame read;
        m_InGame->DrawFrame();
        if (!s_App->GetGraphics()->GetDevice()->ReadFrame(read.m_Pixels, read.m_Width, read.m_Height))
            read = SReadFrame();
        return read;
    }

    static SDL_Window* GetSdlWindow() { return dynamic_cast<CSdlWindow*>(s_App->GetWindow())->GetSdlWindow(); }

    // A point where the pointer reaches the labelled button, the pointer
    // left resting there; (0, 0) when there is none.
    static SGuiPoint RestOnButton(const CGuiObject* element)
    {
        return RestPointerOnButton(GetSdlWindow(), *s_App->GetGraphics(), element, [] { RunFrames(2); });
    }

    // The game screen's fixed pieces of the frame against their golden
    // pictures: the menu bar along the bottom, the map's corner with the
    // minimap and the top bar.
    void CompareGameScreenPieces(const std::vector<std::uint8_t>& frame, int width, int height) const
    {
        const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const SGuiPoint barSize = m_InGame->GetScreen()->GetMenuBar()->GetSize();
        const int barTop = height - barSize.m_Y;
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_screen_menu_bar",
                                        golden_frame::Crop(frame, width, 0, barTop, width, barSize.m_Y), width,
                                        barSize.m_Y, glVersion);
        constexpr int BORDER = 8;
        const SGuiPoint corner = m_InGame->GetMinimap()->GetPosition();
        const int left = corner.m_X - BORDER;
        const int top = corner.m_Y - BORDER;
        ASSERT_TRUE(left >= 0 && top >= 0 && top < barTop);
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_screen_corner",
                                        golden_frame::Crop(frame, width, left, top, width - left, barTop - top),
                                        width - left, barTop - top, glVersion);
        const int topBarHeight = m_InGame->GetTopBar()->GetWindow()->GetSize().m_Y;
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_screen_top_bar",
                                        golden_frame::Crop(frame, width, 0, 0, width, topBarHeight), width,
                                        topBarHeight, glVersion);
    }

    // The frame's piece under the tooltip box against its golden picture.
    void CompareTooltipBox(const std::string& name) const
    {
        constexpr int WIDTH = 240;
        constexpr int HEIGHT = 40;
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_GT(frame.m_Width, WIDTH);
        const STooltipBox& box = m_InGame->GetTooltipBox();
        const int left = std::clamp(box.m_X, 0, frame.m_Width - WIDTH);
        const int top = std::clamp(box.m_Y, 0, frame.m_Height - HEIGHT);
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, WIDTH, HEIGHT),
                                        WIDTH, HEIGHT, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    // Return closes the popups the game's messages opened, the one in front
    // first, as a player answers them.
    void AnswerPopups() const
    {
        for (int popup = 0; popup < 20 && m_InGame->FindFrontDialog() != nullptr; ++popup)
        {
            PushKeyPress(GetSdlWindow(), SDLK_RETURN, SDL_SCANCODE_RETURN);
            RunFrames(2);
        }
        EXPECT_EQ(m_InGame->FindFrontDialog(), nullptr) << "Return closed every popup";
    }

    // A counting confirmation handed to the in-game idler and shown for a
    // frame; the pointer rests on its agree button.
    CCountingDialog* OpenDialog(int& agreements, SGuiPoint& agreeAt)
    {
        auto* dialog = new CCountingDialog(m_InGame, *s_App->GetGui(), agreements);
        m_InGame->AddUpdateable(dialog);
        RunFrames(1);
        agreeAt = AgreeButtonCentre(*dialog);
        PushMotion(GetSdlWindow(), agreeAt);
        RunFrames(2);
        return dialog;
    }

    static COrvApplication* s_App;
    static std::string s_Problem;
    static std::string s_SkipReason;
    // The write folder.
    static std::filesystem::path s_UserFolder;
    CInGameIdler* m_InGame = nullptr;

private:
    static std::unique_ptr<CTinyWorldApplication> s_World;
};

COrvApplication* InGameWindow::s_App = nullptr;
std::string InGameWindow::s_Problem;
std::string InGameWindow::s_SkipReason;
std::unique_ptr<CTinyWorldApplication> InGameWindow::s_World;
std::filesystem::path InGameWindow::s_UserFolder;

// The dialog stands over the map in the middle of the screen; a click on its
// agree button runs Agree, and the idler lets the dialog go at the next frame.
TEST_F(InGameWindow, DialogOverTheMapIsAgreedToWithTheMouse)
{
    int agreements = 0;
    SGuiPoint agreeAt;
    COrvDialog* dialog = OpenDialog(agreements, agreeAt);
    ASSERT_NE(dialog->GetWindow(), nullptr);
    ASSERT_EQ(TopElementAt(*s_App->GetGraphics(), agreeAt), dialog->GetWindow()->GetAgreeButton());
    ASSERT_EQ(m_InGame->GetUpdateables().size(), 1u);

    // The middle of the tiny world's map in the middle of the screen, drawn
    // at once: between frames the camera may move.
    constexpr float MAP_MIDDLE_X = 64.0f;
    constexpr float MAP_MIDDLE_Z = 32.0f;
    constexpr float VIEW_HEIGHT = 150.0f;
    CMapCamera& camera = *m_InGame->GetCamera();
    camera.SetHeight(VIEW_HEIGHT);
    camera.JumpTo(MAP_MIDDLE_X, MAP_MIDDLE_Z);
    float seenX = MAP_MIDDLE_X;
    float seenZ = MAP_MIDDLE_Z;
    if (camera.GetMapPointUnderCursor(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, seenX, seenZ))
        camera.JumpTo(2.0f * MAP_MIDDLE_X - seenX, 2.0f * MAP_MIDDLE_Z - seenZ);
    m_InGame->DrawFrame();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    ASSERT_EQ(width, SCREEN_WIDTH);
    ASSERT_EQ(height, SCREEN_HEIGHT);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The dialog with a border of the map around it.
    constexpr int BORDER = 48;
    const SGuiPoint corner = dialog->GetPosition();
    const SGuiPoint size = dialog->GetWindow()->GetSize();
    const int left = corner.m_X - BORDER;
    const int top = corner.m_Y - BORDER;
    const int areaWidth = size.m_X + 2 * BORDER;
    const int areaHeight = size.m_Y + 2 * BORDER;
    ASSERT_TRUE(left >= 0 && top >= 0 && left + areaWidth <= width && top + areaHeight <= height);
    golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_dialog",
                                    golden_frame::Crop(frame, width, left, top, areaWidth, areaHeight), areaWidth,
                                    areaHeight, glVersion);

    for (const char* name : {"AgreeButton", "DeclineButton"})
        ExpectTheButtonsFrameDrawn(*dialog, name, frame, width);

    PushClick(GetSdlWindow(), agreeAt);
    RunFrames(1);
    EXPECT_EQ(agreements, 1);
    RunFrames(1);
    EXPECT_TRUE(m_InGame->GetUpdateables().empty()) << "the agreed dialog is let go";
    EXPECT_EQ(agreements, 1);
}

// While the device is lost and for ten frames after its reset, the frame has
// no time and queued clicks are dropped; then the camera has its lock and
// its wheel back and clicks reach the dialog again.
TEST_F(InGameWindow, LostDeviceDropsInputUntilTenFramesAfterTheReset)
{
    constexpr int LOST_FRAMES = 3;
    constexpr int FRAME_LIMIT = 20;
    int agreements = 0;
    SGuiPoint agreeAt;
    COrvDialog* dialog = OpenDialog(agreements, agreeAt);
    ASSERT_NE(dialog->GetWindow(), nullptr);
    ASSERT_EQ(TopElementAt(*s_App->GetGraphics(), agreeAt), dialog->GetWindow()->GetAgreeButton());
    CGraphics& graphics = *s_App->GetGraphics();
    CMapCamera& camera = *m_InGame->GetCamera();
    const bool lockBefore = camera.IsLocked();

    const SConsoleResult lost =
        ExecuteConsoleCommand(BuildConsoleCommandList(), {"lostdevice", std::to_string(LOST_FRAMES)});
    ASSERT_TRUE(lost.m_Success) << lost.m_Text;
    RunFrames(1);
    ASSERT_FALSE(graphics.IsDeviceReady());
    EXPECT_TRUE(camera.IsLocked()) << "the camera is held when the device goes";
    EXPECT_TRUE(camera.IsZoomBlocked()) << "and its wheel";

    int lostFrames = 0;
    while (!graphics.IsDeviceReady() && lostFrames < FRAME_LIMIT)
    {
        PushClick(GetSdlWindow(), agreeAt);
        RunFrames(1);
        ++lostFrames;
        EXPECT_EQ(m_InGame->GetFrameTime(), 0.0f) << "lost frame " << lostFrames;
    }
    ASSERT_TRUE(graphics.IsDeviceReady()) << "the device is reset after " << lostFrames << " frames";
    EXPECT_EQ(agreements, 0) << "clicks while the device is lost";

    for (int frame = 1; frame <= CInGameIdler::DEVICE_RECOVERY_FRAMES; ++frame)
    {
        PushClick(GetSdlWindow(), agreeAt);
        RunFrames(1);
        EXPECT_EQ(m_InGame->GetFrameTime(), 0.0f) << "recovery frame " << frame;
        EXPECT_EQ(agreements, 0) << "recovery frame " << frame;
    }
    EXPECT_EQ(camera.IsLocked(), lockBefore);
    EXPECT_FALSE(camera.IsZoomBlocked()) << "the wheel zooms again";
    ASSERT_EQ(m_InGame->GetUpdateables().size(), 1u) << "the dialog is still open";

    PushClick(GetSdlWindow(), agreeAt);
    RunFrames(1);
    EXPECT_GT(m_InGame->GetFrameTime(), 0.0f);
    EXPECT_EQ(agreements, 1) << "the first click after the recovery";
    RunFrames(1);
    EXPECT_TRUE(m_InGame->GetUpdateables().empty());
}

// The game opens paused. Paused frames hand the clock nothing however long
// they take, and the first frame after the pause hands it that frame's own
// seconds, not the pause's; then the real seconds reach it again and the
// date runs.
TEST_F(InGameWindow, PausedTimeNeverReachesTheClock)
{
    constexpr auto PAUSED_SLEEP = std::chrono::milliseconds(400);
    constexpr auto RUNNING_SLEEP = std::chrono::milliseconds(300);
    CCurrentGameState& state = CCurrentGameState::Get();
    ASSERT_TRUE(m_InGame->IsPaused());
    // The slowest speed: the seconds below stay short of an hour.
    const int speedBefore = state.GetSpeed();
    state.SetSpeed(CGameState::SLOWEST_SPEED);
    state.SetClockAccumulator(0.0f);
    const std::int32_t start = state.GetDate().GetHours();
    auto lastPausedFrame = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 3; ++frame)
    {
        std::this_thread::sleep_for(PAUSED_SLEEP);
        lastPausedFrame = std::chrono::steady_clock::now();
        RunFrames(1);
    }
    EXPECT_EQ(state.GetClockAccumulator(), 0.0f);
    EXPECT_EQ(state.GetDate().GetHours(), start);

    m_InGame->TogglePause();
    ASSERT_FALSE(m_InGame->IsPaused());
    RunFrames(1);
    EXPECT_GT(state.GetClockAccumulator(), 0.0f);
    // Only the seconds since the last paused frame's clock step: none of the
    // sleep before it, however slow the frames are here.
    const float sinceLastPausedFrame =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - lastPausedFrame).count();
    EXPECT_LE(state.GetClockAccumulator(), sinceLastPausedFrame + 0.001f) << "the pause's seconds reached the clock";

    const float afterFirstFrame = state.GetClockAccumulator();
    std::this_thread::sleep_for(RUNNING_SLEEP);
    RunFrames(1);
    EXPECT_GE(state.GetClockAccumulator() - afterFirstFrame, std::chrono::duration<float>(RUNNING_SLEEP).count());
    EXPECT_EQ(state.GetDate().GetHours(), start);

    // At the fastest speed every frame's seconds make an hour: the tick
    // posted in one frame runs in the next one's housekeeping.
    state.SetSpeed(CGameState::FASTEST_SPEED);
    RunFrames(3);
    EXPECT_GE(state.GetDate().GetHours(), start + 1);
    EXPECT_LE(state.GetDate().GetHours(), start + 3);

    m_InGame->TogglePause();
    EXPECT_TRUE(m_InGame->IsPaused());
    state.SetClockAccumulator(0.0f);
    state.SetSpeed(speedBefore);
}
// A screenshot's notice shows in 15 drawn frames; frames that draw nothing
// while the device is lost show no notice and do not count.
TEST_F(InGameWindow, ScreenshotNoticeCountsOnlyDrawnFrames)
{
    constexpr int LOST_FRAMES = 3;
    constexpr int FRAME_LIMIT = 60;
    CGraphics& graphics = *s_App->GetGraphics();
    m_InGame->ShowScreenshotNotice();
    RunFrames(2);
    ASSERT_EQ(m_InGame->GetShownNotices(), std::vector<std::string>{"SCREENSHOT_TAKEN"});
    EXPECT_EQ(m_InGame->GetFrameNotices().GetScreenshotFramesLeft(), CFrameNotices::SHOWN_FRAMES - 2);
    int shown = 2;

    const SConsoleResult lost =
        ExecuteConsoleCommand(BuildConsoleCommandList(), {"lostdevice", std::to_string(LOST_FRAMES)});
    ASSERT_TRUE(lost.m_Success) << lost.m_Text;
    int lostFrames = 0;
    for (int frame = 0; frame < FRAME_LIMIT && (frame == 0 || !graphics.IsDeviceReady() ||
                                                m_InGame->GetFrameNotices().GetScreenshotFramesLeft() > 0);
         ++frame)
    {
        const int left = m_InGame->GetFrameNotices().GetScreenshotFramesLeft();
        RunFrames(1);
        if (!graphics.IsDeviceReady())
        {
            ++lostFrames;
            EXPECT_TRUE(m_InGame->GetShownNotices().empty()) << "lost frame " << lostFrames;
            EXPECT_EQ(m_InGame->GetFrameNotices().GetScreenshotFramesLeft(), left) << "lost frame " << lostFrames;
        }
        if (!m_InGame->GetShownNotices().empty())
            ++shown;
    }
    EXPECT_GE(lostFrames, 1);
    ASSERT_TRUE(graphics.IsDeviceReady());
    EXPECT_EQ(shown, CFrameNotices::SHOWN_FRAMES);
    RunFrames(CInGameIdler::DEVICE_RECOVERY_FRAMES);
    EXPECT_TRUE(m_InGame->GetShownNotices().empty());
}

// The console's "debug log_profile" writes the profiling text to the log at
// the next drawn frame, once, and switches itself off; "debug info" keeps
// the frame's timings.
TEST_F(InGameWindow, ProfilingTextIsLoggedOnceAndDebugInfoTimesTheFrame)
{
    static std::vector<SLoggedLine> lines;
    lines.clear();
    // The routes live with the logging state: a router in place of whatever
    // logger the program installed keeps its routes and adds this one.
    SetLogger(new CLogRouter);
    SetLogRoute(LOG_CATEGORY_APPLICATION_DEBUG, new CRecordingLogger(&lines));
    CMapRenderingOptions& switches = CSettings::GetInstance().GetMapRenderingOptions();
    constexpr std::uint32_t LOG_PROFILE = 0x400000;
    constexpr std::uint32_t INFO = 0x2000000;
    ASSERT_EQ(switches.m_LayerMask & (LOG_PROFILE | INFO), 0u);
    const bool trees = switches.m_RenderTrees;

    const CConsoleCommandList commands = BuildConsoleCommandList();
    ASSERT_TRUE(ExecuteConsoleCommand(commands, {"debug", "log_profile"}).m_Success);
    ASSERT_NE(switches.m_LayerMask & LOG_PROFILE, 0u);
    RunFrames(3);
    int profiles = 0;
    for (const SLoggedLine& line : lines)
        if (line.m_Category == LOG_CATEGORY_APPLICATION_DEBUG && line.m_Text.find("PROFILING") != std::string::npos)
        {
            ++profiles;
            EXPECT_EQ(line.m_Text.rfind("                    PROFILING\n-----", 0), 0u) << line.m_Text;
        }
    EXPECT_EQ(profiles, 1);
    EXPECT_EQ(switches.m_LayerMask & LOG_PROFILE, 0u) << "the request is carried out once";
    EXPECT_EQ(switches.m_RenderTrees, trees);
    SetLogRoute(LOG_CATEGORY_APPLICATION_DEBUG, new CNullLogger());

    ASSERT_TRUE(ExecuteConsoleCommand(commands, {"debug", "info"}).m_Success);
    ASSERT_TRUE(ExecuteConsoleCommand(commands, {"debug", "profile"}).m_Success);
    RunFrames(2);
    EXPECT_GT(m_InGame->GetFrameTimings().GetCurrent(TIMING_3D), 0) << "a drawn map takes time";
    m_InGame->ShowScreenshotNotice();
    ASSERT_TRUE(m_InGame->DrawFrame());
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    golden_frame::SaveScreenshot("in_game_overlay", frame, width, height);
    ASSERT_TRUE(ExecuteConsoleCommand(commands, {"debug", "profile"}).m_Success);
    ASSERT_TRUE(ExecuteConsoleCommand(commands, {"debug", "info"}).m_Success);
    EXPECT_EQ(switches.m_LayerMask & INFO, 0u);
}

// A drag draws its box only once the mouse is at least 2 map units from
// where the button went down.
TEST_F(InGameWindow, ShortDragsDrawNoBox)
{
    const SGuiPoint mouseAt{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2};
    PushMotion(GetSdlWindow(), mouseAt);
    RunFrames(1);
    CMapCamera& camera = *m_InGame->GetCamera();
    float x = 0.0f;
    float z = 0.0f;
    ASSERT_TRUE(camera.GetMapPointUnderCursor(mouseAt.m_X, mouseAt.m_Y, x, z));
    EXPECT_FALSE(m_InGame->IsDragSelecting()) << "nothing armed";
    const struct
    {
        float m_Dx;
        float m_Dz;
        bool m_Box;
    } cases[] = {{0.0f, 0.0f, false}, {1.5f, 0.0f, false},  {1.0f, -1.2f, false},
                 {0.0f, 3.0f, true},   {-2.5f, 2.5f, true},   {-40.0f, 25.0f, true}};
    for (const auto& c : cases)
    {
        m_InGame->ArmDrag({x + c.m_Dx, 0.0f, z + c.m_Dz});
        EXPECT_EQ(m_InGame->IsDragSelecting(), c.m_Box) << c.m_Dx << ", " << c.m_Dz;
        EXPECT_TRUE(m_InGame->DrawFrame());
    }
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    golden_frame::SaveScreenshot("in_game_drag_box", frame, width, height);
    m_InGame->DisarmDrag();
    EXPECT_FALSE(m_InGame->IsDragSelecting());
}
} // namespace

namespace
{
// The map comes to a province: the camera's ground point stands 20 nearer
// than the province's centre, so that the province is in the middle of the
// view; an id without a province leaves the camera where it is.
TEST_F(InGameWindow, CentresTheMapOnProvinces)
{
    CMapCamera& camera = *m_InGame->GetCamera();
    const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const CProvince* capital = CCurrentGameState::Get().GetProvince(player->GetActingCapital());
    ASSERT_NE(capital, nullptr);
    ASSERT_NE(capital->GetTemplate(), nullptr);
    const auto capitalX = static_cast<float>(capital->GetTemplate()->GetCentreX());
    const auto capitalZ = static_cast<float>(capital->GetTemplate()->GetCentreY()) - 20.0f;

    const CProvince* other = nullptr;
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (province != nullptr && province != capital && province->GetTemplate() != nullptr &&
            province->GetTemplate()->GetCentreX() != capital->GetTemplate()->GetCentreX())
        {
            other = province;
            break;
        }
    ASSERT_NE(other, nullptr);
    m_InGame->CentreOnProvinceById(other->GetProvinceID());
    EXPECT_FLOAT_EQ(camera.GetTargetX(), static_cast<float>(other->GetTemplate()->GetCentreX()));
    EXPECT_FLOAT_EQ(camera.GetTargetZ(), static_cast<float>(other->GetTemplate()->GetCentreY()) - 20.0f);
    m_InGame->CentreOnProvinceById(1 << 20);
    EXPECT_FLOAT_EQ(camera.GetTargetX(), static_cast<float>(other->GetTemplate()->GetCentreX()));

    m_InGame->GoToCapital();
    EXPECT_FLOAT_EQ(camera.GetTargetX(), capitalX);
    EXPECT_FLOAT_EQ(camera.GetTargetZ(), capitalZ);
}
} // namespace

namespace
{
// The minimap stands in the map's corner once the game is entered, its
// overlay at the hour of the game's day; a click on it brings the camera to
// that place of the map.
TEST_F(InGameWindow, MinimapClickMovesTheCamera)
{
    COrvMinimap* minimap = m_InGame->GetMinimap();
    ASSERT_NE(minimap, nullptr);
    ASSERT_NE(m_InGame->GetMinimapOverlay(), nullptr);
    EXPECT_EQ(m_InGame->GetMinimapOverlay()->GetObjectParameter(), CCurrentGameState::Get().GetDate().GetHour() + 1);

    const SGuiPoint corner = minimap->GetPosition();
    const SGuiPoint extent = minimap->GetObjectExtent();
    ASSERT_GT(extent.m_X, 8);
    ASSERT_GT(extent.m_Y, 8);
    // A quarter of the way in from the picture's left and top edges.
    SGuiPoint at{static_cast<std::int16_t>(corner.m_X + extent.m_X / 4),
                 static_cast<std::int16_t>(corner.m_Y + extent.m_Y / 4)};

    const CMap& world = m_InGame->GetGraphicalMap()->GetProvinceManager().GetMap();
    CMapCamera& camera = *m_InGame->GetCamera();
    // The view frame's size follows the camera's height.
    camera.SetHeight(CMapCamera::START_HEIGHT);
    PushClick(GetSdlWindow(), at);
    RunFrames(2);
    EXPECT_NEAR(camera.GetTargetX(), world.GetWidth() / 4.0f, world.GetWidth() / 20.0f);
    // The camera keeps its ground point inside its own bounds, which on the
    // tiny world's short map leave little room north and south.
    EXPECT_GE(camera.GetTargetZ(), 0.0f);
    EXPECT_LE(camera.GetTargetZ(), static_cast<float>(world.GetHeight()));

    // The minimap's frame of the view where the camera settles, its overlay
    // at midnight.
    camera.JumpTo(camera.GetTargetX(), camera.GetTargetZ());
    RunFrames(1);
    m_InGame->GetMinimapOverlay()->SetState(0);
    m_InGame->DrawFrame();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    constexpr int BORDER = 8;
    const int left = corner.m_X - BORDER;
    const int top = corner.m_Y - BORDER;
    const int areaWidth = extent.m_X + 2 * BORDER;
    const int areaHeight = extent.m_Y + 2 * BORDER;
    ASSERT_TRUE(left >= 0 && top >= 0 && left + areaWidth <= width && top + areaHeight <= height);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_minimap_click",
                                    golden_frame::Crop(frame, width, left, top, areaWidth, areaHeight), areaWidth,
                                    areaHeight, glVersion);
    m_InGame->GoToCapital();
}
// A spot of the map whose province fills the pixels around it, and the
// province at its mirror across the map's middle row.
struct SMapSpot
{
    int m_X = 0;
    int m_Z = 0;
    int m_Province = 0;
    int m_Mirror = 0;
};

// The province on every pixel within two of (x, z), or -1.
int UniformProvinceAround(const CMap& map, int x, int z)
{
    constexpr int REACH = 2;
    const int id = map.GetProvinceAtPixel(x, z);
    for (int dz = -REACH; dz <= REACH; ++dz)
        for (int dx = -REACH; dx <= REACH; ++dx)
            if (map.GetProvinceAtPixel(x + dx, z + dz) != id)
                return -1;
    return id;
}

// Land, open sea (drawn as ocean on the minimap) or neither.
enum class ESpotKind
{
    LAND,
    OCEAN,
    OTHER
};

ESpotKind KindOf(const CMap& map, int id)
{
    const CProvinceTemplate* provinceTemplate = id > 0 ? map.GetProvinceTemplate(id) : nullptr;
    if (provinceTemplate == nullptr)
        return ESpotKind::OTHER;
    if (provinceTemplate->IsLand())
        return ESpotKind::LAND;
    return provinceTemplate->IsLake() ? ESpotKind::OTHER : ESpotKind::OCEAN;
}

// The first spot of the northern half, from the north, of the kind whose
// mirror in the southern half is of the other kind, both filling the pixels
// around: a picture drawn upside down shows the other kind there.
bool FindNorthernSpot(const CMap& map, ESpotKind kind, SMapSpot& spot)
{
    const ESpotKind other = kind == ESpotKind::LAND ? ESpotKind::OCEAN : ESpotKind::LAND;
    const int height = map.GetHeight();
    for (int z = height - 3; z > height / 2 + 3; --z)
        for (int x = 3; x < map.GetWidth() - 3; ++x)
        {
            const int id = UniformProvinceAround(map, x, z);
            const int mirror = UniformProvinceAround(map, x, height - 1 - z);
            if (KindOf(map, id) == kind && KindOf(map, mirror) == other)
            {
                spot = {x, z, id, mirror};
                return true;
            }
        }
    return false;
}

bool IsNearColour(const std::vector<std::uint8_t>& frame, int frameWidth, int x, int y, std::uint32_t rgb)
{
    constexpr int TOLERANCE = 8;
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth) + static_cast<std::size_t>(x)) * 4;
    return std::abs(frame[at + 2] - static_cast<int>(rgb >> 16 & 0xFF)) <= TOLERANCE &&
           std::abs(frame[at + 1] - static_cast<int>(rgb >> 8 & 0xFF)) <= TOLERANCE &&
           std::abs(frame[at] - static_cast<int>(rgb & 0xFF)) <= TOLERANCE;
}

// The minimap, its click and the map look (F12) agree with the map on where
// a province lies, north up: a land spot and a sea spot of the northern
// half, each with the other kind at its mirror in the south, are drawn at
// their point of the minimap (ocean or not) and at their pixel of the
// picture (the province's colour, sea white), and a click on that point of
// the minimap brings the camera over the province.
TEST_F(InGameWindow, TheMinimapAndTheMapLookShowAProvinceWhereTheMapHasIt)
{
    // The game stands still meanwhile, so that the tests after it find it as
    // they would without it.
    const CGoldenScreenHold hold(*m_InGame);
    COrvMinimap* minimap = m_InGame->GetMinimap();
    ASSERT_NE(minimap, nullptr);
    const CMap& world = m_InGame->GetGraphicalMap()->GetProvinceManager().GetMap();
    const int mapWidth = world.GetWidth();
    const int mapHeight = world.GetHeight();
    const struct
    {
        const char* m_What;
        ESpotKind m_Kind;
    } kinds[] = {{"land", ESpotKind::LAND}, {"sea", ESpotKind::OCEAN}};
    std::vector<SMapSpot> spots;
    for (const auto& kind : kinds)
    {
        SMapSpot spot;
        ASSERT_TRUE(FindNorthernSpot(world, kind.m_Kind, spot)) << "the tiny world has a northern " << kind.m_What
                                                                 << " spot with the other kind south of it";
        spots.push_back(spot);
    }
    const SGuiPoint corner = minimap->GetPosition();
    const SGuiPoint extent = minimap->GetObjectExtent();
    // The minimap's point whose click takes the camera to the spot's middle.
    const auto minimapPoint = [&](const SMapSpot& spot) {
        const int dx = static_cast<int>(std::lround((spot.m_X + 0.5f) * extent.m_X / mapWidth)) + 1;
        const int dy = extent.m_Y + 1 - static_cast<int>(std::lround((spot.m_Z + 0.5f) * extent.m_Y / mapHeight));
        return SGuiPoint{static_cast<std::int16_t>(corner.m_X + dx), static_cast<std::int16_t>(corner.m_Y + dy)};
    };

    // The minimap as drawn, the pointer and the camera's frame away.
    CMapCamera& camera = *m_InGame->GetCamera();
    camera.SetLocked(false);
    PushMotion(GetSdlWindow(), {10, 10});
    camera.SetHeight(CMapCamera::START_HEIGHT);
    camera.JumpTo(static_cast<float>(spots[0].m_X + mapWidth / 2), 0.0f);
    RunFrames(2);
    const SReadFrame drawn = DrawAndReadFrame();
    ASSERT_FALSE(drawn.m_Pixels.empty());
    const std::uint32_t ocean = GetSampleTerrainColour(SAMPLE_TERRAIN_OCEAN);
    for (const SMapSpot& spot : spots)
    {
        const SGuiPoint at = minimapPoint(spot);
        ASSERT_LT(at.m_Y, corner.m_Y + extent.m_Y / 2) << "a northern spot is drawn in the minimap's upper half";
        EXPECT_EQ(IsNearColour(drawn.m_Pixels, drawn.m_Width, at.m_X, at.m_Y, ocean),
                  KindOf(world, spot.m_Province) == ESpotKind::OCEAN)
            << "province " << spot.m_Province << " at (" << spot.m_X << ", " << spot.m_Z << ") on the minimap at ("
            << at.m_X << ", " << at.m_Y << ")";
    }

    // The map look, read back top row first.
    const std::filesystem::path folder = s_UserFolder / "Screenshots";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().filename().string().rfind("Kvnr_MAP_", 0) == 0)
            std::filesystem::remove(entry.path(), ignored);
    m_InGame->RequestMapLook();
    RunFrames(1);
    std::string written;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.path().filename().string().rfind("Kvnr_MAP_", 0) == 0)
            written = "Screenshots/" + entry.path().filename().string();
    ASSERT_FALSE(written.empty()) << "F12's map look is written";
    CBitmap picture;
    {
        CFile file(CStream::TYPE_BINARY, written, false);
        ASSERT_TRUE(picture.Load(file, false));
    }
    ASSERT_EQ(picture.GetWidth(), mapWidth);
    ASSERT_EQ(picture.GetHeight(), mapHeight);
    const std::vector<std::uint32_t> colours = CMapLook::BuildProvinceColours(world, CCurrentGameState::Get(), false);
    const auto pictureColour = [&picture](int x, int row) {
        const std::uint8_t* pixel = picture.GetPixel(x, row);
        return 0xFF000000u | std::uint32_t{pixel[2]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[0];
    };
    for (const SMapSpot& spot : spots)
    {
        ASSERT_NE(colours[static_cast<std::size_t>(spot.m_Province)], colours[static_cast<std::size_t>(spot.m_Mirror)]);
        EXPECT_EQ(pictureColour(spot.m_X, mapHeight - 1 - spot.m_Z), colours[static_cast<std::size_t>(spot.m_Province)])
            << "province " << spot.m_Province << " in the picture's row " << mapHeight - 1 - spot.m_Z;
        EXPECT_EQ(pictureColour(spot.m_X, spot.m_Z), colours[static_cast<std::size_t>(spot.m_Mirror)])
            << "its mirror, province " << spot.m_Mirror << ", in the picture's row " << spot.m_Z;
    }

    // The click. The tiny world's map is shorter than the view's ground, so
    // the camera would keep to its middle row: a box of the whole map lets
    // it stay where the click puts it.
    camera.SetScrollBox(0.0f, 0.0f, static_cast<float>(mapWidth), static_cast<float>(mapHeight));
    for (const SMapSpot& spot : spots)
    {
        PushClick(GetSdlWindow(), minimapPoint(spot));
        RunFrames(2);
        EXPECT_EQ(world.GetProvinceAtPixel(static_cast<int>(camera.m_X), static_cast<int>(camera.m_Z)), spot.m_Province)
            << "the camera at (" << camera.m_X << ", " << camera.m_Z << ") for (" << spot.m_X << ", " << spot.m_Z
            << ")";
    }
    camera.ClearScrollBox();
    PushMotion(GetSdlWindow(), {10, 10});
    m_InGame->GoToCapital();
    RunFrames(2);
}

// While an arrow key scrolls the map, the minimap's frame is the camera's
// of the frame drawn: the frame's left edge follows the camera every frame.
TEST_F(InGameWindow, MinimapFrameFollowsTheCameraInTheSameFrame)
{
    const CGoldenScreenHold hold(*m_InGame);
    COrvMinimap* minimap = m_InGame->GetMinimap();
    ASSERT_NE(minimap, nullptr);
    ASSERT_NE(minimap->GetViewFrame(), nullptr);
    const CMap& world = m_InGame->GetGraphicalMap()->GetProvinceManager().GetMap();
    CMapCamera& camera = *m_InGame->GetCamera();
    camera.SetLocked(false);
    PushMotion(GetSdlWindow(), {400, 300});
    camera.SetHeight(CMapCamera::START_HEIGHT);
    camera.JumpTo(static_cast<float>(world.GetWidth()) / 4.0f, 0.0f);
    RunFrames(2);
    const SGuiPoint corner = minimap->GetPosition();
    const SGuiPoint extent = minimap->GetObjectExtent();
    const float halfWidth =
        COrvMinimap::GetViewHalfWidth(camera.m_Height, camera.m_LowestHeight, camera.m_HighestHeight);
    const auto expectedLeft = [&] {
        const float x = static_cast<float>(corner.m_X) + camera.m_X / static_cast<float>(world.GetWidth()) * extent.m_X;
        return std::clamp(std::trunc(x - halfWidth), static_cast<float>(corner.m_X),
                          static_cast<float>(corner.m_X + extent.m_X - 1));
    };

    const SDL_Keycode key = SDLK_RIGHT;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(GetSdlWindow());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    const float start = camera.m_X;
    for (int frame = 0; frame < 4; ++frame)
    {
        RunFrames(1);
        ASSERT_EQ(minimap->GetViewFrame()->GetPointCount(), 5);
        EXPECT_FLOAT_EQ(minimap->GetViewFrame()->GetPoint(0).x, expectedLeft())
            << "frame " << frame << ", camera at " << camera.m_X;
    }
    const float moved = camera.m_X - start;
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    RunFrames(2);
    EXPECT_GT(moved * extent.m_X / world.GetWidth(), 2.0f) << "the key scrolled the camera by pixels of the minimap";
    m_InGame->GoToCapital();
    RunFrames(2);
}

// The game screen after entering: the menu bar with the message log closed
// and its open button shown, the chat window, the menu and the multi-unit
// panel hidden, the diplomatic message icons' window shown, the unit list
// laid out from the interface and the player's top-bar skin found.
TEST_F(InGameWindow, TheGameScreenIsBuiltWithTheLogClosed)
{
    const CInGameScreen* screen = m_InGame->GetScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->GetMenuBar(), nullptr);
    EXPECT_TRUE(screen->GetMenuBar()->IsVisible());
    ASSERT_NE(screen->GetMessageLogWindow(), nullptr);
    EXPECT_FALSE(screen->GetMessageLogWindow()->IsVisible());
    EXPECT_FALSE(m_InGame->IsMessageLogOpen());
    ASSERT_NE(screen->GetOpenLogButton(), nullptr);
    EXPECT_TRUE(screen->GetOpenLogButton()->IsVisible());
    ASSERT_NE(screen->GetChatWindow(), nullptr);
    EXPECT_FALSE(screen->GetChatWindow()->IsVisible());
    ASSERT_NE(screen->GetMenu(), nullptr);
    EXPECT_FALSE(screen->GetMenu()->IsVisible());
    ASSERT_NE(screen->GetMultiUnitPanel(), nullptr);
    EXPECT_FALSE(screen->GetMultiUnitPanel()->IsVisible());
    ASSERT_NE(screen->GetUpgradeAllWindow(), nullptr);
    EXPECT_FALSE(screen->GetUpgradeAllWindow()->IsVisible());
    ASSERT_NE(screen->GetDiplomaticIconsWindow(), nullptr);
    EXPECT_TRUE(screen->GetDiplomaticIconsWindow()->IsVisible());
    ASSERT_NE(screen->GetChatList(), nullptr);
    ASSERT_NE(m_InGame->GetChatBuffer(), nullptr);
    EXPECT_EQ(m_InGame->GetChatBuffer()->GetLogLines(), CInGameScreen::CHAT_LIST_LINES);
    EXPECT_EQ(m_InGame->GetCategoryFilter().size(), 6u);
    EXPECT_TRUE(m_InGame->IsGameRunning());

    const SUnitListLayout& layout = m_InGame->GetUnitListLayout();
    ASSERT_GT(layout.m_OffsetY, 0);
    EXPECT_EQ(layout.m_Rows, (SCREEN_HEIGHT - layout.m_StartY) / layout.m_OffsetY - 1);

    const std::string tag = m_InGame->GetPlayerTag().ToString();
    const std::string skin = "gfx/interface/skins/topbar_" + tag + ".dds";
    std::int64_t length = 0;
    std::int64_t modified = 0;
    const bool skinExists = CVirtualFileSystem::GetFileFacts(skin, length, modified);
    EXPECT_EQ(m_InGame->GetAppliedSkin(), skinExists ? skin : std::string());
}

// The open button and the log's close button share one glue: a click opens
// the log, the close button shuts it, and two toggles in one frame count once.
TEST_F(InGameWindow, TheLogButtonsOpenAndCloseTheLog)
{
    CInGameScreen* screen = m_InGame->GetScreen();
    ASSERT_NE(screen, nullptr);
    CButton* open = screen->GetOpenLogButton();
    ASSERT_NE(open, nullptr);
    RunFrames(1);
    const SScreenSize size = dynamic_cast<CLabelledButton*>(open)->GetDrawingObject()->GetSize();
    const SGuiPoint corner = open->GetPosition();
    const SGuiPoint openAt{static_cast<std::int16_t>(corner.m_X + size.m_Width / 2),
                           static_cast<std::int16_t>(corner.m_Y + size.m_Height / 2)};
    // The pointer rests on the button for a drawn frame before it clicks.
    PushMotion(GetSdlWindow(), openAt);
    RunFrames(2);
    ASSERT_EQ(TopElementAt(*s_App->GetGraphics(), openAt), open);
    PushClick(GetSdlWindow(), openAt);
    RunFrames(2);
    EXPECT_TRUE(m_InGame->IsMessageLogOpen());
    EXPECT_TRUE(screen->GetMessageLogWindow()->IsVisible());
    EXPECT_FALSE(open->IsVisible());

    m_InGame->ToggleMessageLog();
    m_InGame->ToggleMessageLog();
    EXPECT_FALSE(m_InGame->IsMessageLogOpen()) << "the second toggle of the frame counts for nothing";
    EXPECT_TRUE(open->IsVisible());
    RunFrames(1);
}

// The top bar's outliner button opens the outliner beside the map with the
// player's armies; a click on an army row selects the army and centres the
// map on it; the armies' toggle takes the section off the list again.
TEST_F(InGameWindow, TheOutlinerOpensAndAClickOnAnArmyRowSelectsAndCentresOnIt)
{
    CTopBar* bar = m_InGame->GetTopBar();
    ASSERT_NE(bar, nullptr);
    auto* outliner = dynamic_cast<COutLiner*>(bar->GetOutliner());
    ASSERT_NE(outliner, nullptr) << "the shell gives the top bar its outliner";
    // The outliner and its sections are left as the test found them: the
    // tests after it compare the screen with their pictures.
    CList<int>& sections = CSettings::GetInstance().GetOutliner();
    const CList<int> savedSections = sections;
    const bool wasOpen = outliner->IsOpen();
    if (wasOpen)
        bar->ToggleOutliner();
    CCheckBox* armies = outliner->GetToggle(4);
    ASSERT_NE(armies, nullptr);
    armies->SetCheckedSilently();
    outliner->SetSectionWanted(4, true);
    const CGoldenScreenHold hold(*m_InGame);
    RunFrames(1);
    CIcon* button = bar->GetWindow()->FindIcon("topbar_outlinerbutton");
    ASSERT_NE(button, nullptr);
    const SGuiPoint corner = button->GetPosition();
    const SGuiPoint extent = button->GetObjectExtent();
    const SGuiPoint buttonAt{static_cast<std::int16_t>(corner.m_X + extent.m_X / 2),
                             static_cast<std::int16_t>(corner.m_Y + extent.m_Y / 2)};
    PushMotion(GetSdlWindow(), buttonAt);
    RunFrames(2);
    PushClick(GetSdlWindow(), buttonAt);
    RunFrames(4);
    ASSERT_TRUE(outliner->IsOpen());
    const auto& rows = outliner->GetSection(4).m_Rows;
    ASSERT_FALSE(rows.empty()) << "the player's armies are listed";
    const auto* row = dynamic_cast<const CArmyMember*>(rows.front().get());
    ASSERT_NE(row, nullptr);
    CUnit* army = row->GetUnit();
    ASSERT_NE(army, nullptr);
    // Between the moving mark and the figure, where no text covers the
    // row's button.
    const CGuiObject* rowButton = row->GetWindow()->FindButton("outliner_standard");
    ASSERT_NE(rowButton, nullptr);
    const SGuiPoint rowCorner = rowButton->GetPosition();
    const SGuiPoint rowAt{static_cast<std::int16_t>(rowCorner.m_X + 204), static_cast<std::int16_t>(rowCorner.m_Y + 8)};
    PushMotion(GetSdlWindow(), rowAt);
    RunFrames(2);
    ASSERT_EQ(TopElementAt(*s_App->GetGraphics(), rowAt), rowButton);
    PushClick(GetSdlWindow(), rowAt);
    RunFrames(3);
    EXPECT_EQ(m_InGame->GetSelectedObject(), army);
    // The army's single-unit panel stands aside while the outliner is
    // compared: its figures follow the game's running time.
    ASSERT_NE(m_InGame->GetSelectedUnitPanels(), nullptr);
    CSingleUnitPanel& single = m_InGame->GetSelectedUnitPanels()->GetSingleUnitPanel();
    single.SetHorizontalPosition(single.GetHomeX() - SCREEN_WIDTH);
    RunFrames(1);
    const CProvince* location = army->GetLocation();
    ASSERT_NE(location, nullptr);
    ASSERT_NE(location->GetTemplate(), nullptr);
    EXPECT_FLOAT_EQ(m_InGame->GetCamera()->GetTargetX(), static_cast<float>(location->GetTemplate()->GetCentreX()));
    // The window's corner stands 4 pixels above and left of its first
    // toggle; its first 6 columns show the map through, where the army's
    // counter may stand, and are left out.
    constexpr std::int16_t CORNER_FROM_TOGGLE = 4;
    constexpr std::int16_t MAP_COLUMNS = 6;
    const SGuiPoint firstToggle = outliner->GetToggle(1)->GetPosition();
    const SGuiPoint windowAt{static_cast<std::int16_t>(firstToggle.m_X - CORNER_FROM_TOGGLE + MAP_COLUMNS),
                             static_cast<std::int16_t>(firstToggle.m_Y - CORNER_FROM_TOGGLE)};
    const SGuiPoint windowSize{static_cast<std::int16_t>(outliner->GetWindow()->GetSize().m_X - MAP_COLUMNS),
                               outliner->GetWindow()->GetSize().m_Y};
    const auto compareOutliner = [&](const char* name) {
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_GT(frame.m_Width, 0);
        const int left = std::clamp<int>(windowAt.m_X, 0, frame.m_Width - windowSize.m_X);
        const int top = std::clamp<int>(windowAt.m_Y, 0, frame.m_Height - windowSize.m_Y);
        golden_frame::CompareWithGolden(
            KORVANE_IN_GAME_GOLDEN_DIR, name,
            golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, windowSize.m_X, windowSize.m_Y),
            windowSize.m_X, windowSize.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    };
    compareOutliner("in_game_outliner_armies");
    const SGuiPoint toggleAt = RestOnButton(armies);
    ASSERT_NE(toggleAt.m_X, 0);
    PushClick(GetSdlWindow(), toggleAt);
    RunFrames(4);
    EXPECT_FALSE(armies->IsChecked());
    EXPECT_TRUE(outliner->GetSection(4).m_Rows.empty());
    compareOutliner("in_game_outliner_toggled_off");
    single.SetHorizontalPosition(single.GetHomeX());
    bar->ToggleOutliner();
    EXPECT_FALSE(outliner->IsOpen());
    m_InGame->ClearSelection();
    sections = savedSections;
    armies->ResetSilently();
    for (int number = 1; number <= 9; ++number)
        if (CCheckBox* toggle = outliner->GetToggle(number))
        {
            outliner->SetSectionWanted(number, sections.Contains(number));
            if (sections.Contains(number))
                toggle->SetCheckedSilently();
            else
                toggle->ResetSilently();
        }
    sections = savedSections;
    if (wasOpen)
        bar->ToggleOutliner();
    RunFrames(1);
}

// The menu bar's goals and modifiers buttons open their windows over the
// map, each hiding the other, drawn as their pictures; the go-to button opens
// the box, and "12" typed with Enter moves the camera to province 12.
TEST_F(InGameWindow, TheGoalsModifiersAndGoToButtonsOpenTheirWindows)
{
    CInGameScreen* screen = m_InGame->GetScreen();
    ASSERT_NE(screen, nullptr);
    CWindow* bar = screen->GetMenuBar();
    CVictoryConditionsView* goals = m_InGame->GetGoalsWindow();
    CTriggeredModifiersView* modifiers = m_InGame->GetModifiersWindow();
    CGotoBox* box = m_InGame->GetGotoBox();
    ASSERT_TRUE(bar != nullptr && goals != nullptr && modifiers != nullptr && box != nullptr);
    const CGoldenScreenHold hold(*m_InGame);
    RunFrames(1);
    const auto press = [bar](const char* name) {
        const SGuiPoint at = RestOnButton(bar->FindButton(name));
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << name;
        PushClick(GetSdlWindow(), at);
        RunFrames(3);
    };
    // The map shows through the windows' panels, and its units move as the
    // tests before have played: the camera looks past the map's edge while
    // the windows are drawn, and goes back after.
    CMapCamera& camera = *m_InGame->GetCamera();
    const float cameraX = camera.GetTargetX();
    const float cameraZ = camera.GetTargetZ();
    const auto compareWindow = [this, &camera](const CWindow& window, const char* name) {
        camera.JumpTo(64.0f, -4000.0f);
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_GT(frame.m_Width, 0);
        const SGuiPoint size = window.GetSize();
        const int left = std::clamp<int>(window.GetLayoutPosition().m_X, 0, frame.m_Width - size.m_X);
        const int top = std::clamp<int>(window.GetLayoutPosition().m_Y, 0, frame.m_Height - size.m_Y);
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, size.m_X, size.m_Y),
                                        size.m_X, size.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    };

    press("menubar_goals_button");
    ASSERT_TRUE(goals->IsVisible());
    compareWindow(*goals->GetWindow(), "in_game_goals_window");
    press("menubar_modifiers_button");
    EXPECT_FALSE(goals->IsVisible());
    ASSERT_TRUE(modifiers->IsVisible());
    EXPECT_FALSE(modifiers->GetRows().empty()) << "some modifiers concern every country";
    compareWindow(*modifiers->GetWindow(), "in_game_modifiers_window");
    press("menubar_modifiers_button");
    EXPECT_FALSE(modifiers->IsVisible());
    camera.JumpTo(cameraX, cameraZ);

    press("button_goto");
    ASSERT_TRUE(box->IsVisible());
    PushText(GetSdlWindow(), "1");
    PushText(GetSdlWindow(), "2");
    RunFrames(2);
    EXPECT_EQ(box->GetEdit()->GetText(), "12");
    ASSERT_FALSE(box->GetListedProvinces().empty());
    EXPECT_EQ(box->GetListedProvinces().front(), 12);
    PushKeyPress(GetSdlWindow(), SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(2);
    EXPECT_FALSE(box->IsVisible());
    const CProvince* province = CCurrentGameState::Get().GetProvince(12);
    ASSERT_TRUE(province != nullptr && province->GetTemplate() != nullptr);
    EXPECT_FLOAT_EQ(m_InGame->GetCamera()->GetTargetX(), static_cast<float>(province->GetTemplate()->GetCentreX()));
    // The windows are left without rows, as a new entry builds them.
    ASSERT_TRUE(modifiers->Reload());
    EXPECT_FALSE(modifiers->IsVisible());
    RunFrames(1);
}

// Reloading the menu bar's file builds its pieces anew and entering again
// builds the screen anew: the GUI holds as many elements as before, and the
// rebuilt bar starts with the chat window hidden.
TEST_F(InGameWindow, ReloadsAndAnotherEntryKeepTheGuiAsItWas)
{
    CGui& gui = *s_App->GetGui();
    RunFrames(1);
    const std::size_t before = gui.GetElements().size();
    for (int reload = 0; reload < 2; ++reload)
    {
        ASSERT_TRUE(m_InGame->Reload());
        m_InGame->RebuildCountryViews();
        RunFrames(1);
        EXPECT_EQ(gui.GetElements().size(), before) << "reload " << reload;
    }
    ASSERT_NE(m_InGame->GetScreen()->GetChatWindow(), nullptr);
    EXPECT_FALSE(m_InGame->GetScreen()->GetChatWindow()->IsVisible());
    ASSERT_NE(m_InGame->GetMinimap(), nullptr);

    m_InGame->Leave();
    EXPECT_EQ(m_InGame->GetScreen(), nullptr);
    m_InGame->Enter();
    RunFrames(1);
    EXPECT_EQ(gui.GetElements().size(), before);
    EXPECT_TRUE(m_InGame->GetScreen()->GetOpenLogButton()->IsVisible());
}

// The game screen's fixed pieces: the menu bar along the bottom, the map's
// corner with the minimap and the top bar, the camera at the middle of the
// map, the pointer away, the minimap's overlay at midnight and the top bar
// paused at a fixed date and speed (the tests before have run game hours).
// The map between them changes as the game runs.
TEST_F(InGameWindow, GameScreenGolden)
{
    constexpr float MAP_MIDDLE_X = 64.0f;
    constexpr float MAP_MIDDLE_Z = 32.0f;
    PushMotion(GetSdlWindow(), {10, 10});
    RunFrames(2);
    CMapCamera& camera = *m_InGame->GetCamera();
    camera.SetHeight(150.0f);
    camera.JumpTo(MAP_MIDDLE_X, MAP_MIDDLE_Z);
    // A frame brings the minimap's view frame to the camera.
    RunFrames(1);
    ASSERT_NE(m_InGame->GetMinimapOverlay(), nullptr);
    m_InGame->GetMinimapOverlay()->SetState(0);
    const CWindow* bar = m_InGame->GetScreen()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const SGuiPoint barSize = bar->GetSize();
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_NE(topBar, nullptr);
    ASSERT_NE(topBar->GetWindow(), nullptr);
    CCurrentGameState& state = CCurrentGameState::Get();
    // The frames refreshed the bar with the game's date.
    EXPECT_EQ(topBar->GetLastShownDate(), state.GetDate());
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(DrawTheTopBar(*topBar, frame, width, height));
    ASSERT_EQ(height, SCREEN_HEIGHT);
    ASSERT_EQ(barSize.m_X, SCREEN_WIDTH);
    CompareGameScreenPieces(frame, width, height);
}

// A country skin behind the top bar: the generated picture stretched over
// the screen, its band behind the bar's elements; the mouse passes through
// it, so a click on the capital below still selects the province. Without
// a skin the bar's own background shows again.
TEST_F(InGameWindow, TheTopBarSkinLiesBehindTheBarAndLetsTheMapsClicksThrough)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_NE(topBar, nullptr);
    CIcon* icon = topBar->GetSkinIcon();
    ASSERT_NE(icon, nullptr);
    struct SSkinGuard
    {
        CTopBar& m_Bar;
        std::string m_Before;
        ~SSkinGuard() { m_Bar.ShowSkin(m_Before); }
    } guard{*topBar, topBar->GetSkin()};
    topBar->ShowSkin("");
    EXPECT_FALSE(icon->IsVisible()) << "no skin, the window's background";
    const std::string skin = "gfx/interface/skins/topbar_GER.dds";
    std::int64_t length = 0;
    std::int64_t modified = 0;
    ASSERT_TRUE(CVirtualFileSystem::GetFileFacts(skin, length, modified)) << "the generated world skins GER";
    topBar->ShowSkin(skin);
    ASSERT_TRUE(icon->IsVisible());
    auto* picture = dynamic_cast<CAnimated2dObject*>(icon->GetDrawingObject());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetSize().m_Width, SCREEN_WIDTH);
    EXPECT_EQ(picture->GetSize().m_Height, SCREEN_HEIGHT);
    // Shown while the bar shows, the picture is still drawn before the
    // player's flag, not made last among the screen's objects and over it.
    const CIcon* flag = topBar->GetWindow()->FindIcon("player_flag");
    ASSERT_NE(flag, nullptr);
    bool flagDrawnOver = false;
    for (const CGraphicalObject* next = picture->GetNextSibling(); next != nullptr; next = next->GetNextSibling())
        flagDrawnOver = flagDrawnOver || next == flag->GetDrawingObject();
    EXPECT_TRUE(flagDrawnOver) << "the skin covers the flag";

    PushMotion(GetSdlWindow(), {10, 10});
    RunFrames(2);
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(DrawTheTopBar(*topBar, frame, width, height));
    const int barHeight = topBar->GetWindow()->GetSize().m_Y;
    golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_top_bar_skin",
                                    golden_frame::Crop(frame, width, 0, 0, width, barHeight), width, barHeight,
                                    reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CProvince* capital = player->GetCapitalLocation();
    ASSERT_NE(capital, nullptr);
    m_InGame->ClearSelection();
    m_InGame->CentreOnProvince(*capital);
    SettleCamera(*m_InGame->GetCamera(), [] { RunFrames(1); });
    SGuiPoint at;
    ASSERT_TRUE(FindPickPoint(*m_InGame->GetGraphicalMap(), [&](CSelectable* object, int province) {
        return object == capital && province == capital->GetProvinceID();
    }, at));
    PushMotion(GetSdlWindow(), at);
    RunFrames(2);
    PushClick(GetSdlWindow(), at);
    RunFrames(2);
    EXPECT_EQ(m_InGame->GetSelectedObject(), capital) << "the skin took the map's click";
    m_InGame->ClearSelection();
    if (CProvinceView* view = m_InGame->GetProvinceView())
        view->HideWindow();
    RunFrames(1);
}

// F11 takes the frame the window shows: the frame after the key writes it
// as the first screenshot of the write folder and shows the notice; a second
// press within the cool-down writes nothing. The game screen is held as for
// its golden pictures, and the screenshot shows their fixed pieces.
TEST_F(InGameWindow, F11WritesTheShownFrameAsTheFirstScreenshot)
{
    constexpr float MAP_MIDDLE_X = 64.0f;
    constexpr float MAP_MIDDLE_Z = 32.0f;
    SDL_Window* window = GetSdlWindow();
    PushMotion(window, {10, 10});
    RunFrames(2);
    m_InGame->GetCamera()->SetHeight(150.0f);
    m_InGame->GetCamera()->JumpTo(MAP_MIDDLE_X, MAP_MIDDLE_Z);
    const CGoldenScreenHold hold(*m_InGame);
    m_InGame->GetMinimapOverlay()->SetState(0);

    // The frame of the key is drawn as the golden pictures' frame is.
    PushKeyPress(window, SDLK_F11, SDL_SCANCODE_F11);
    RunFrames(1);
    ASSERT_TRUE(m_InGame->IsScreenshotRequested());
    CDevice& device = *s_App->GetGraphics()->GetDevice();
    std::vector<std::uint8_t> shown;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadPresentedFrame(shown, width, height));
    RunFrames(1);
    EXPECT_EQ(m_InGame->GetShownNotices(), std::vector<std::string>{"SCREENSHOT_TAKEN"});
    ASSERT_TRUE(std::filesystem::is_regular_file(s_UserFolder / "Screenshots" / "Kvnr_1.bmp"));

    CBitmap bitmap;
    {
        CFile file(CStream::TYPE_BINARY, "Screenshots/Kvnr_1.bmp", false);
        ASSERT_TRUE(bitmap.Load(file, false));
    }
    ASSERT_EQ(bitmap.GetWidth(), width);
    ASSERT_EQ(bitmap.GetHeight(), height);
    ASSERT_EQ(bitmap.GetBitsPerPixel(), 24);
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* pixel = bitmap.GetPixel(x, y);
            picture.insert(picture.end(), {pixel[0], pixel[1], pixel[2], 0xFF});
        }
    // The file keeps no alpha.
    std::vector<std::uint8_t> opaque = shown;
    for (std::size_t i = 3; i < opaque.size(); i += 4)
        opaque[i] = 0xFF;
    EXPECT_TRUE(picture == opaque) << "the screenshot is not the frame shown";
    golden_frame::SaveScreenshot("in_game_screenshot.png", picture, width, height);

    // The shown frame against the pieces' golden pictures: the map under
    // them changes as the suite runs, the pieces do not.
    CompareGameScreenPieces(shown, width, height);

    PushKeyPress(window, SDLK_F11, SDL_SCANCODE_F11);
    RunFrames(2);
    EXPECT_FALSE(std::filesystem::exists(s_UserFolder / "Screenshots" / "Kvnr_2.bmp")) << "within the cool-down";
    // The notice goes before the next test draws.
    RunFrames(CFrameNotices::SHOWN_FRAMES);
    EXPECT_EQ(m_InGame->GetFrameNotices().GetScreenshotFramesLeft(), 0);
}

// A scenario places the camera at its centre and keeps it in its box; a box
// with a negative side is no box, and a locked camera keeps its place once.
TEST_F(InGameWindow, AScenarioPlacesTheCameraInItsBox)
{
    struct SCase
    {
        const char* m_Text;
        bool m_Locked;
        bool m_Boxed;
    };
    const SCase cases[] = {
        {"camera_min_x = 10 camera_max_x = 100 camera_min_y = 0 camera_max_y = 40 camera_center = { x = 30 y = 20 }",
         false, true},
        {"camera_min_x = -1 camera_max_x = 100 camera_min_y = 0 camera_max_y = 40 camera_center = { x = 30 y = 20 }",
         false, false},
        {"camera_min_x = 10 camera_max_x = 100 camera_min_y = 0 camera_max_y = 40 camera_center = { x = 30 y = 20 }",
         true, true},
    };
    CCurrentGameState& state = CCurrentGameState::Get();
    CMapCamera& camera = *m_InGame->GetCamera();
    for (const SCase& c : cases)
    {
        CScenario scenario("camera");
        scenario.Read(*script_test::MakeTextReader(c.m_Text));
        m_InGame->Leave();
        camera.JumpTo(5.0f, 3.0f);
        camera.SetLocked(c.m_Locked);
        state.SetScenario(&scenario);
        m_InGame->Enter();
        EXPECT_FALSE(camera.IsLocked()) << c.m_Text;
        EXPECT_EQ(camera.HasScrollBox(), c.m_Boxed) << c.m_Text;
        EXPECT_FLOAT_EQ(camera.GetTargetX(), c.m_Locked ? 5.0f : 30.0f) << c.m_Text;
        EXPECT_FLOAT_EQ(camera.GetTargetZ(), c.m_Locked ? 3.0f : 20.0f) << c.m_Text;
        m_InGame->Leave();
        state.SetScenario(nullptr);
        m_InGame->Enter();
        EXPECT_FALSE(camera.HasScrollBox());
    }
}

// The frame switches map mode 8 off in arcade play and back on after it.
TEST_F(InGameWindow, ArcadePlaySwitchesMapModeEightOff)
{
    const CWindow* bar = m_InGame->GetScreen()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    auto* modeEight = dynamic_cast<CButton*>(bar->FindButton("mapmode_8"));
    ASSERT_NE(modeEight, nullptr);
    CGamePlaySettings& settings = CCurrentGameState::Get().GetGamePlaySettings();
    const int arcade = settings.GetArcade();
    settings.SetArcade(1);
    RunFrames(1);
    EXPECT_TRUE(modeEight->IsDisabled());
    settings.SetArcade(0);
    RunFrames(1);
    EXPECT_FALSE(modeEight->IsDisabled());
    settings.SetArcade(arcade);
}

// The game's window given another size from outside, as xdotool or a window
// manager that passes over its fixed size does it: SDL's own resize of the
// window, its events drained by the frames. Gives the window its own size
// back when it goes.
class CResizedWindow
{
public:
    CResizedWindow(SDL_Window* window, const std::function<void()>& frame, int width, int height)
        : m_Window(window), m_Frame(frame)
    {
        SDL_GetWindowSize(window, &m_Width, &m_Height);
        SDL_SetWindowMinimumSize(window, 1, 1);
        SDL_SetWindowMaximumSize(window, std::max(width, m_Width), std::max(height, m_Height));
        Resize(width, height);
    }
    ~CResizedWindow()
    {
        Resize(m_Width, m_Height);
        SDL_SetWindowMinimumSize(m_Window, m_Width, m_Height);
        SDL_SetWindowMaximumSize(m_Window, m_Width, m_Height);
    }
    CResizedWindow(const CResizedWindow&) = delete;
    CResizedWindow& operator=(const CResizedWindow&) = delete;

private:
    // Frames until the window's size has reached the game, a bounded number.
    void Resize(int width, int height)
    {
        constexpr int FRAME_LIMIT = 200;
        SDL_SetWindowSize(m_Window, width, height);
        const CGraphics& graphics = *CGraphics::Get();
        for (int frame = 0; frame < FRAME_LIMIT; ++frame)
        {
            m_Frame();
            if (graphics.GetScreenWidth() == width && graphics.GetScreenHeight() == height)
                return;
            SDL_Delay(5);
        }
    }

    SDL_Window* m_Window;
    std::function<void()> m_Frame;
    int m_Width = 0;
    int m_Height = 0;
};
// A smaller window resets the device to a back buffer of its size, the menu
// bar along the bottom edge comes up with it, the map's camera takes its
// aspect, and a click where a map mode button is drawn now switches the mode.
TEST_F(InGameWindow, ResizedWindowResetsTheDeviceAndLaysTheScreenOutAgain)
{
    constexpr int WIDTH = 800;
    constexpr int HEIGHT = 600;
    CGraphics& graphics = *s_App->GetGraphics();
    const CWindow* bar = m_InGame->GetScreen()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const CGuiObject* modeTwo = bar->FindButton("mapmode_2");
    ASSERT_NE(modeTwo, nullptr);
    const SGuiPoint barSize = bar->GetSize();
    const auto offsetInBar = [&] {
        return SGuiPoint{static_cast<std::int16_t>(modeTwo->GetPosition().m_X - bar->GetLayoutPosition().m_X),
                         static_cast<std::int16_t>(modeTwo->GetPosition().m_Y - bar->GetLayoutPosition().m_Y)};
    };
    const SGuiPoint offsetBefore = offsetInBar();
    ASSERT_EQ(bar->GetLayoutPosition().m_Y, SCREEN_HEIGHT - barSize.m_Y);
    const int modeBefore = m_InGame->GetMapMode();
    ASSERT_NE(modeBefore, MAPMODE_POLITICAL);
    // The bar's left part as the full-size window shows it, the pointer
    // resting over the map: the part left of the minimap's frame, whose edge
    // reaches into the bar's top row, in the smaller window.
    PushMotion(GetSdlWindow(), {WIDTH / 2, HEIGHT / 2});
    RunFrames(2);
    const SReadFrame full = DrawAndReadFrame();
    ASSERT_EQ(full.m_Width, SCREEN_WIDTH);
    const SGuiPoint minimapBefore = m_InGame->GetMinimap()->GetPosition();
    constexpr int MINIMAP_FRAME = 16;
    const int barPart = minimapBefore.m_X - (SCREEN_WIDTH - WIDTH) - MINIMAP_FRAME;
    ASSERT_GT(barPart, 0);
    const std::vector<std::uint8_t> barBefore =
        golden_frame::Crop(full.m_Pixels, full.m_Width, 0, SCREEN_HEIGHT - barSize.m_Y, barPart, barSize.m_Y);
    {
        CResizedWindow resized(GetSdlWindow(), [] { RunFrames(1); }, WIDTH, HEIGHT);
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GL_GetDrawableSize(GetSdlWindow(), &windowWidth, &windowHeight);
        ASSERT_EQ(windowWidth, WIDTH) << "the window took the size";
        ASSERT_EQ(windowHeight, HEIGHT);
        ASSERT_EQ(graphics.GetScreenWidth(), WIDTH) << "the resize reached the game";
        ASSERT_EQ(graphics.GetScreenHeight(), HEIGHT);

        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_EQ(frame.m_Width, WIDTH) << "the back buffer has the window's size";
        ASSERT_EQ(frame.m_Height, HEIGHT);
        golden_frame::SaveScreenshot("in_game_resized.png", frame.m_Pixels, WIDTH, HEIGHT);
        const std::vector<std::uint8_t> barAfter =
            golden_frame::Crop(frame.m_Pixels, WIDTH, 0, HEIGHT - barSize.m_Y, barPart, barSize.m_Y);
        ASSERT_EQ(barAfter.size(), barBefore.size());
        const auto differs = std::mismatch(barAfter.begin(), barAfter.end(), barBefore.begin());
        const std::size_t firstPixel = static_cast<std::size_t>(differs.first - barAfter.begin()) / 4;
        EXPECT_TRUE(differs.first == barAfter.end())
            << "the bar is drawn pixel for pixel as before, along the new bottom edge; not at x "
            << firstPixel % static_cast<std::size_t>(barPart) << " y " << firstPixel / static_cast<std::size_t>(barPart)
            << " of the bar";
        EXPECT_EQ(m_InGame->GetMinimap()->GetPosition(),
                  (SGuiPoint{static_cast<std::int16_t>(minimapBefore.m_X - (SCREEN_WIDTH - WIDTH)),
                             static_cast<std::int16_t>(minimapBefore.m_Y - (SCREEN_HEIGHT - HEIGHT))}))
            << "the minimap keeps to the bottom right corner";
        EXPECT_EQ(bar->GetLayoutPosition().m_Y, HEIGHT - barSize.m_Y) << "the bar stands on the bottom edge";
        EXPECT_EQ(offsetInBar(), offsetBefore) << "its buttons move with it";
        const SViewport& view = m_InGame->GetCamera()->GetViewport();
        EXPECT_EQ(view.m_Width, static_cast<std::uint32_t>(WIDTH));
        EXPECT_EQ(view.m_Height, static_cast<std::uint32_t>(HEIGHT));
        EXPECT_FLOAT_EQ(m_InGame->GetCamera()->Get3dCamera().GetAspect(), static_cast<float>(WIDTH) / HEIGHT);

        // The frames after a reset drop the clicks.
        RunFrames(CInGameIdler::DEVICE_RECOVERY_FRAMES + 1);
        const SGuiPoint at = RestOnButton(modeTwo);
        ASSERT_GE(at.m_Y, HEIGHT - barSize.m_Y) << "the button is reached in the bar at the bottom";
        ASSERT_LT(at.m_Y, HEIGHT);
        PushClick(GetSdlWindow(), at);
        RunFrames(2);
        EXPECT_EQ(m_InGame->GetMapMode(), MAPMODE_POLITICAL);
    }
    EXPECT_EQ(graphics.GetScreenWidth(), SCREEN_WIDTH) << "the window has its own size back";
    EXPECT_EQ(graphics.GetScreenHeight(), SCREEN_HEIGHT);
    EXPECT_EQ(bar->GetLayoutPosition().m_Y, SCREEN_HEIGHT - barSize.m_Y);
    RunFrames(CInGameIdler::DEVICE_RECOVERY_FRAMES + 1);
    // The terrain map back as the player gets it, for the tests after this one.
    ASSERT_EQ(modeBefore, MAPMODE_TERRAIN);
    const CGuiObject* modeOne = bar->FindButton("mapmode_1");
    ASSERT_NE(modeOne, nullptr);
    PushClick(GetSdlWindow(), RestOnButton(modeOne));
    RunFrames(2);
    EXPECT_EQ(m_InGame->GetMapMode(), MAPMODE_TERRAIN);
}

// The screen point whose pointer picks the point of the map (x, z in map
// units) as the camera stands now; false when no point of the screen comes
// within a map unit of it.
bool FindScreenPoint(const CMapCamera& camera, float mapX, float mapZ, SGuiPoint& at)
{
    float bestDistance = -1.0f;
    const SViewport& viewport = camera.GetViewport();
    const auto consider = [&](int x, int y) {
        float px = 0.0f;
        float pz = 0.0f;
        if (!camera.GetMapPointUnderCursor(x, y, px, pz))
            return;
        const float distance = (px - mapX) * (px - mapX) + (pz - mapZ) * (pz - mapZ);
        if (bestDistance < 0.0f || distance < bestDistance)
        {
            bestDistance = distance;
            at = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        }
    };
    constexpr int STEP = 8;
    // The bars at the top and the bottom of the screen are left out.
    constexpr int MARGIN = 80;
    for (int y = MARGIN; y < static_cast<int>(viewport.m_Height) - MARGIN; y += STEP)
        for (int x = 0; x < static_cast<int>(viewport.m_Width); x += STEP)
            consider(x, y);
    const SGuiPoint coarse = at;
    for (int y = coarse.m_Y - STEP; y <= coarse.m_Y + STEP; ++y)
        for (int x = coarse.m_X - STEP; x <= coarse.m_X + STEP; ++x)
            consider(x, y);
    return bestDistance >= 0.0f && bestDistance < 1.0f;
}

bool FindScreenPoint(const CMapCamera& camera, const CProvince& province, SGuiPoint& at)
{
    return FindScreenPoint(camera, static_cast<float>(province.GetTemplate()->GetUnitX()),
                           static_cast<float>(province.GetTemplate()->GetUnitY()), at);
}

// The player plays with pushed SDL events only: a click selects an army, a
// right click sends it to a neighbouring province, space lets the game run
// until it arrives, "+" speeds the game up, a box takes two armies and Escape
// lets them go.
// The boxed armies' multi-unit panel against its golden picture; a click on
// its priority box flags every boxed army through the commands it posts and
// leaves the box checked; a click on a row's only-button narrows the
// selection to that row's unit, which the single-unit panel then shows.
void InGameWindow::CheckMultiUnitPanel(std::size_t boxed) const
{
    SDL_Window* window = GetSdlWindow();
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto compareWindow = [&](const char* name, SGuiPoint at, SGuiPoint size, int tolerance) {
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_FALSE(frame.m_Pixels.empty());
        ASSERT_TRUE(at.m_X >= 0 && at.m_Y >= 0 && at.m_X + size.m_X <= frame.m_Width &&
                    at.m_Y + size.m_Y <= frame.m_Height)
            << name << " at " << at.m_X << "," << at.m_Y << " size " << size.m_X << "," << size.m_Y;
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, at.m_X, at.m_Y, size.m_X,
                                                           size.m_Y),
                                        size.m_X, size.m_Y, glVersion, tolerance);
    };
    ASSERT_GE(boxed, 2u);
    CWindow* panel = m_InGame->GetScreen()->GetMultiUnitPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsVisible());
    const auto& rows = m_InGame->GetSelectedUnitPanels()->GetViews();
    ASSERT_EQ(rows.size(), boxed);
    // The panel and its first two rows below it; the rows' bars follow the
    // hours the march took on this machine.
    constexpr int BAR_CHANNELS = 4000;
    const SGuiPoint panelAt = panel->GetLayoutPosition();
    const int rowsBottom = rows[1]->GetPosition().m_Y + rows[1]->GetSize().m_Y;
    compareWindow("in_game_multi_unit_panel", panelAt,
                  {panel->GetSize().m_X, static_cast<std::int16_t>(rowsBottom - panelAt.m_Y)}, BAR_CHANNELS);

    CCheckBox* priority = panel->FindCheckBox("prio_checkbox");
    ASSERT_NE(priority, nullptr);
    const bool before = priority->IsChecked();
    std::vector<std::pair<CUnit*, bool>> flags;
    for (CUnit* unit : m_InGame->GetSelectedUnits())
        flags.emplace_back(unit, unit->IsPrioritised());
    const SGuiPoint priorityAt = RestOnButton(priority);
    ASSERT_NE(priorityAt.m_X, 0) << "the priority box can be reached";
    PushClick(window, priorityAt);
    RunFrames(3);
    for (const auto& [unit, flag] : flags)
        EXPECT_EQ(unit->IsPrioritised(), !before) << unit->GetName();
    EXPECT_EQ(priority->IsChecked(), !before);
    // The tests after this one find the armies as they were.
    for (const auto& [unit, flag] : flags)
        unit->SetPrioritised(flag);

    const CUnitView& row = *rows.front();
    CUnit* kept = row.GetUnit();
    ASSERT_NE(kept, nullptr);
    const CGuiObject* only = row.GetWindow()->FindButton("only_unit_from_selection_button");
    ASSERT_NE(only, nullptr);
    const SGuiPoint onlyAt = RestOnButton(only);
    ASSERT_NE(onlyAt.m_X, 0) << "the row's only-button can be reached: row at " << row.GetPosition().m_X << ","
                             << row.GetPosition().m_Y << (row.IsShown() ? " shown" : " hidden") << ", button at "
                             << only->GetPosition().m_X << "," << only->GetPosition().m_Y
                             << (only->IsVisible() ? " shown" : " hidden");
    PushClick(window, onlyAt);
    RunFrames(3);
    EXPECT_EQ(m_InGame->GetSelectionCount(), 1);
    EXPECT_EQ(m_InGame->GetSelectedObject(), kept);
    EXPECT_FALSE(panel->IsVisible());
    const CSingleUnitPanel& single = m_InGame->GetSelectedUnitPanels()->GetSingleUnitPanel();
    ASSERT_TRUE(single.IsShown());
    EXPECT_EQ(single.GetUnit(), kept);
    // The panel's upper part: its unit panel and status strip.
    const CWindow& shown = *single.GetWindow();
    const SGuiPoint singleAt = shown.GetLayoutPosition();
    const SGuiPoint singleSize{shown.GetSize().m_X, static_cast<std::int16_t>(std::min<int>(shown.GetSize().m_Y, 200))};
    compareWindow("in_game_only_unit_panel", singleAt, singleSize, BAR_CHANNELS);
}

TEST_F(InGameWindow, ThePlayerSelectsMovesAndBoxesArmiesWithMouseAndKeys)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountry* player = state.GetLocalTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CMapCamera& camera = *m_InGame->GetCamera();
    SDL_Window* window = GetSdlWindow();
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto golden = [&](const char* name) {
        m_InGame->GetMinimapOverlay()->SetState(0);
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_FALSE(frame.m_Pixels.empty());
        // The units' models and the trees move with the real clock, further
        // on a loaded machine's slower frames; a wrong picture differs in
        // hundreds of thousands.
        constexpr int ANIMATED_CHANNELS = 40000;
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name, frame.m_Pixels, frame.m_Width,
                                        frame.m_Height, glVersion, ANIMATED_CHANNELS);
    };
    if (!m_InGame->IsPaused())
        m_InGame->TogglePause();
    m_InGame->ClearSelection();
    camera.SetHeight(60.0f);

    // An army of the player's and a province of the player's beside it, both
    // under the pointer somewhere once the map is centred on the army.
    const std::vector<CUnit*> units = LandUnitsOf(*player);
    CGraphicalMap& map = *m_InGame->GetGraphicalMap();
    CProvince* start = nullptr;
    CProvince* target = nullptr;
    SGuiPoint armyAt;
    SGuiPoint targetAt;
    for (CUnit* unit : units)
    {
        if (FindOwnNeighbour(*unit) == nullptr)
            continue;
        m_InGame->CentreOnProvince(*unit->GetLocation());
        SettleCamera(camera, [] { RunFrames(1); });
        CUnit* picked = nullptr;
        const bool unitSeen = FindPickPoint(
            map,
            [&](CSelectable* object, int) {
                auto* seen = dynamic_cast<CUnit*>(object);
                if (seen == nullptr || seen->GetOwner() != player->GetTag() || !seen->IsLand() ||
                    FindOwnNeighbour(*seen) == nullptr)
                    return false;
                picked = seen;
                return true;
            },
            armyAt);
        if (!unitSeen)
            continue;
        CProvince* next = FindOwnNeighbour(*picked);
        if (FindPickPoint(
                map, [next](CSelectable* object, int province) { return object == next && province == next->GetProvinceID(); },
                targetAt))
        {
            start = picked->GetLocation();
            target = next;
            break;
        }
    }
    ASSERT_NE(start, nullptr) << "no army of the player can be seen beside a province of its own";

    // A click on the army's place selects an army of the player standing there.
    PushMotion(window, armyAt);
    RunFrames(2);
    PushClick(window, armyAt);
    RunFrames(2);
    auto* selected = dynamic_cast<CUnit*>(m_InGame->GetSelectedObject());
    ASSERT_NE(selected, nullptr) << "the click took "
                                 << (m_InGame->GetSelectedObject() != nullptr ? m_InGame->GetSelectedObject()->GetName()
                                                                             : "nothing");
    EXPECT_EQ(selected->GetOwner(), player->GetTag());
    EXPECT_EQ(selected->GetLocation(), start);
    golden("in_game_play_selected");

    // A right click on the neighbour orders the march; the game runs until it
    // stands there.
    ASSERT_EQ(FindOwnNeighbour(*selected), target);
    PushRightClick(window, targetAt);
    RunFrames(2);
    ASSERT_FALSE(selected->GetPath().empty()) << "no march was ordered";
    EXPECT_EQ(selected->GetPath().back(), target->GetProvinceID());
    golden("in_game_play_ordered");
    const COrvDate ordered = state.GetDate();
    PushText(window, " ");
    RunFrames(1);
    EXPECT_FALSE(m_InGame->IsPaused());
    const int speed = state.GetSpeed();
    PushText(window, "+");
    PushText(window, "+");
    RunFrames(2);
    EXPECT_EQ(state.GetSpeed(), std::min(speed + 2, CGameState::FASTEST_SPEED));
    {
        // The speed indicator shows the new speed.
        const CIcon* indicator = m_InGame->GetTopBar()->GetWindow()->FindIcon("speed_indicator");
        ASSERT_NE(indicator, nullptr);
        constexpr int BORDER = 4;
        const SGuiPoint at = indicator->GetPosition();
        const SScreenSize size = indicator->GetDrawingObject()->GetSize();
        const int width = size.m_Width + 2 * BORDER;
        const int height = size.m_Height + 2 * BORDER;
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_FALSE(frame.m_Pixels.empty());
        golden_frame::CompareWithGolden(
            KORVANE_IN_GAME_GOLDEN_DIR, "in_game_play_speed",
            golden_frame::Crop(frame.m_Pixels, frame.m_Width, at.m_X - BORDER, at.m_Y - BORDER, width, height), width,
            height, glVersion);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (selected->GetLocation() != target && std::chrono::steady_clock::now() < deadline)
    {
        // A message that pauses the game (a battle begun) is answered as a
        // player would: Return closes its popup, which holds the keyboard
        // while it is open, and space lets the game run on.
        if (m_InGame->FindFrontDialog() != nullptr)
            PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
        else if (m_InGame->IsPaused())
            PushText(window, " ");
        RunFrames(1);
    }
    // A pause such a message posted in the last frame takes effect first.
    RunFrames(2);
    AnswerPopups();
    if (!m_InGame->IsPaused())
        PushText(window, " ");
    RunFrames(1);
    EXPECT_TRUE(m_InGame->IsPaused());
    EXPECT_EQ(selected->GetLocation(), target) << "the army arrived";
    EXPECT_GT(state.GetDate().GetHours(), ordered.GetHours());

    // A box from the army's new place to another army's takes both.
    m_InGame->CentreOnProvince(*target);
    SettleCamera(camera, [] { RunFrames(1); });
    SGuiPoint from;
    SGuiPoint to;
    ASSERT_TRUE(FindScreenPoint(camera, *target, from));
    CUnit* second = nullptr;
    // The armies as they stand now: the hours run may have taken one away.
    for (CUnit* unit : LandUnitsOf(*player))
        if (unit->GetLocation() != target && FindScreenPoint(camera, *unit->GetLocation(), to))
        {
            second = unit;
            break;
        }
    ASSERT_NE(second, nullptr) << "no second army on the screen";
    // The box reaches a little past both places.
    from.m_X = static_cast<std::int16_t>(from.m_X + (from.m_X < to.m_X ? -6 : 6));
    from.m_Y = static_cast<std::int16_t>(from.m_Y + (from.m_Y < to.m_Y ? -6 : 6));
    to.m_X = static_cast<std::int16_t>(to.m_X + (to.m_X < from.m_X ? -6 : 6));
    to.m_Y = static_cast<std::int16_t>(to.m_Y + (to.m_Y < from.m_Y ? -6 : 6));
    PushMotion(window, from);
    RunFrames(1);
    PushButton(window, SDL_MOUSEBUTTONDOWN, from);
    RunFrames(1);
    PushMotion(window, to);
    RunFrames(1);
    PushButton(window, SDL_MOUSEBUTTONUP, to);
    RunFrames(2);
    std::vector<const CSelectable*> boxed(m_InGame->GetSelection().begin(), m_InGame->GetSelection().end());
    EXPECT_NE(std::find(boxed.begin(), boxed.end(), selected), boxed.end());
    EXPECT_NE(std::find(boxed.begin(), boxed.end(), second), boxed.end());
    golden("in_game_play_boxed");
    CheckMultiUnitPanel(boxed.size());

    PushKeyPress(window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    EXPECT_EQ(m_InGame->GetSelectionCount(), 0);
    golden("in_game_play_released");
}

// What the computer's scripts print reaches the console: at once on the
// main thread, from another thread at the next frame.
TEST_F(InGameWindow, ScriptLinesReachTheConsoleFromEveryThread)
{
    CConsole* console = m_InGame->GetScreen()->GetConsole();
    ASSERT_NE(console, nullptr);
    CListBox* rows = console->GetOutputList();
    ASSERT_NE(rows, nullptr);
    const int before = rows->GetRowCount();
    PrintScriptLine("from the main thread");
    EXPECT_EQ(rows->GetRowCount(), before + 1) << "shown at once";
    std::thread worker([] { PrintScriptLine("from a worker"); });
    worker.join();
    EXPECT_EQ(rows->GetRowCount(), before + 1) << "the worker's line waits for the frame";
    RunFrames(1);
    EXPECT_EQ(rows->GetRowCount(), before + 2);
    // The console's pictures in the other cases show none of these lines.
    while (rows->GetRowCount() > before)
        rows->RemoveRow(rows->GetOptions().back(), true);
}

// The grave accent opens the console with its line focused; "money 250"
// typed and Enter run through the host's command and print the reply, a
// refused line prints its reply in the failure colour, and the accent closes
// the console again.
TEST_F(InGameWindow, TheConsoleRunsTypedLinesAndShowsTheirReplies)
{
    CConsole* console = m_InGame->GetScreen()->GetConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_NE(console->GetWindow(), nullptr) << "the generated interface has the console's window";
    ASSERT_FALSE(console->IsOpen());
    SDL_Window* window = GetSdlWindow();
    const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const std::int64_t moneyBefore = player->GetPool().GetRaw(GOODS_MONEY);

    // A caret that stands still, for the picture.
    console->GetEditBox()->SetBlinkTimer(std::make_unique<CNullClock>());
    PushText(window, "`");
    RunFrames(1);
    ASSERT_TRUE(console->IsOpen());
    EXPECT_TRUE(console->GetWindow()->IsVisible());
    PushText(window, "money 250");
    PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(3);
    EXPECT_EQ(player->GetPool().GetRaw(GOODS_MONEY) - moneyBefore, 250000) << "the command ran on this machine";
    PushText(window, "money");
    PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(2);
    ASSERT_GE(console->GetLines().size(), 2u);
    const CConsole::SLine& added = console->GetLines()[console->GetLines().size() - 2];
    const CConsole::SLine& refused = console->GetLines().back();
    EXPECT_EQ(added.m_Text, "Added 250 money.");
    EXPECT_FALSE(added.m_Error);
    EXPECT_EQ(refused.m_Text, "Please specify the amount.");
    EXPECT_TRUE(refused.m_Error);
    ASSERT_GE(console->GetHistory().Count(), 2);
    EXPECT_EQ(console->GetHistory().At(0), "money");
    EXPECT_EQ(console->GetHistory().At(1), "money 250");
    EXPECT_TRUE(m_InGame->IsPaused()) << "the space typed into the line paused nothing";

    const SReadFrame frame = DrawAndReadFrame();
    ASSERT_FALSE(frame.m_Pixels.empty());
    const SGuiPoint corner = console->GetWindow()->GetLayoutPosition();
    const SGuiPoint size = console->GetWindow()->GetSize();
    ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && corner.m_X + size.m_X <= frame.m_Width &&
                corner.m_Y + size.m_Y <= frame.m_Height);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The units' models on the map behind move with the real clock.
    constexpr int ANIMATED_CHANNELS = 2000;
    golden_frame::CompareWithGolden(
        KORVANE_IN_GAME_GOLDEN_DIR, "in_game_console",
        golden_frame::Crop(frame.m_Pixels, frame.m_Width, corner.m_X, corner.m_Y, size.m_X, size.m_Y), size.m_X,
        size.m_Y, glVersion, ANIMATED_CHANNELS);

    // Lines read the shell's selection: two of the player's provinces.
    m_InGame->ClearSelection();
    int picked = 0;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0 && province->GetOwner() == player->GetTag() &&
            picked < 2)
        {
            m_InGame->AddToSelection(*province);
            ++picked;
        }
    ASSERT_EQ(picked, 2);
    const SConsoleResult copied = console->RunLine("copyprov");
    EXPECT_TRUE(copied.m_Success);
    EXPECT_EQ(copied.m_Text, "2 provinces copied to clipboard.");
    m_InGame->ClearSelection();

    PushText(window, "`");
    RunFrames(1);
    EXPECT_FALSE(console->IsOpen());
    EXPECT_FALSE(console->GetWindow()->IsVisible());
}

// The player saves with pushed SDL events only: Escape opens the menu (the
// selection is empty) and pauses the game, the menu's save button opens the
// save window, a name is typed over the proposed one and "save" writes it.
// The file holds the game as it ran, and the headless driver reads it
// without an error line. (The driver plays it without its human player, so
// its state hash is not the shell's: the player's country counts as human in
// the hash.)
TEST_F(InGameWindow, ThePlayerSavesTheGameFromTheMenuAndItLoadsAsItRan)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    SDL_Window* window = GetSdlWindow();
    m_InGame->ClearSelection();
    if (m_InGame->IsPaused())
        m_InGame->TogglePause();
    RunFrames(1);
    ASSERT_FALSE(m_InGame->IsMenuOpen());

    PushKeyPress(window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    ASSERT_TRUE(m_InGame->IsMenuOpen());
    EXPECT_TRUE(m_InGame->IsPaused());
    CWindow* menu = m_InGame->GetScreen()->GetMenu();
    CWindow* saveWindow = menu->FindWindow("menu_save");
    ASSERT_NE(saveWindow, nullptr);
    const SGuiPoint saveButtonAt = RestOnButton(menu->FindWindow("menu_panel")->FindButton("menu_save_button"));
    ASSERT_NE(saveButtonAt.m_X, 0) << "the pointer reaches the menu's save button";
    PushClick(window, saveButtonAt);
    RunFrames(2);
    ASSERT_TRUE(saveWindow->IsVisible());
    const std::string proposed = m_InGame->GetSaveWindow()->GetTypedName();
    EXPECT_NE(proposed.find(state.GetDate().ToFileNameText()), std::string::npos) << proposed;

    for (std::size_t i = 0; i < proposed.size(); ++i)
        PushKeyPress(window, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    PushText(window, "window save");
    RunFrames(2);
    ASSERT_EQ(m_InGame->GetSaveWindow()->GetTypedName(), "window save");

    const SGuiPoint saveAt = RestOnButton(saveWindow->FindButton("save"));
    ASSERT_NE(saveAt.m_X, 0) << "the pointer reaches the save window's save button";
    static std::vector<SLoggedLine> errors;
    errors.clear();
    SetLogger(new CLogRouter);
    for (const unsigned category : {LOG_CATEGORY_ERROR, LOG_CATEGORY_VALKENRATH_ERROR})
        SetLogRoute(category, new CRecordingLogger(&errors));
    const std::uint64_t running = state.GetStateHash();
    const std::vector<std::uint8_t> runningGame = state.WriteSavedGame(false);
    const COrvDate savedAt = state.GetDate();
    PushClick(window, saveAt);
    RunFrames(2);
    const std::filesystem::path file = s_UserFolder / "save games" / "window save.kvnr";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(m_InGame->GetUpdateables().empty()) << "a new name is not asked about";
    EXPECT_TRUE(menu->FindWindow("menu_panel")->IsVisible()) << "the menu is back on its main panel";
    EXPECT_FALSE(saveWindow->IsVisible());
    EXPECT_EQ(state.GetStateHash(), running) << "the paused game did not move while it was saved";
    EXPECT_TRUE(ReadFile(file) == std::string(runningGame.begin(), runningGame.end()))
        << "the file holds the game as it ran";
    for (const SLoggedLine& line : errors)
        ADD_FAILURE() << line.m_Text;
    for (const unsigned category : {LOG_CATEGORY_ERROR, LOG_CATEGORY_VALKENRATH_ERROR})
        SetLogRoute(category, new CNullLogger());

    // The headless driver reads it as the game it was.
    const std::filesystem::path driverFolder = MakeTemporaryFolder("in_game_window_driver");
    ASSERT_FALSE(driverFolder.empty());
    const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
    const std::string quote = "'";
    int exit = -1;
    {
        CChildProcess driver(std::string(KORVANE_SIM_PATH) + " --data " + quote + data.string() + quote + " --userdir " +
                                 quote + (driverFolder / "user").string() + quote + " --load " + quote +
                                 file.string() + quote + " --hours 1 --no-ai",
                             driverFolder / "output.txt");
        exit = driver.Wait();
    }
    const std::string output = ReadFile(driverFolder / "output.txt");
    const std::string errorLog = ReadFile(driverFolder / "user" / "logs" / "error.log");
    std::error_code removeError;
    std::filesystem::remove_all(driverFolder, removeError);
    ASSERT_EQ(exit, 0) << output;
    EXPECT_EQ(OutputValue(output, "start date"), savedAt.ToString());
    EXPECT_FALSE(OutputValue(output, "start hash").empty()) << output;
    EXPECT_TRUE(errorLog.empty()) << errorLog;

    // Read back in this process and taken up, it is the game that ran, and
    // its computer players start again as a loaded game's do.
    errors.clear();
    for (const unsigned category : {LOG_CATEGORY_ERROR, LOG_CATEGORY_VALKENRATH_ERROR})
        SetLogRoute(category, new CRecordingLogger(&errors));
    std::string loadError;
    ASSERT_TRUE(state.LoadSavedGame(CInGameIdler::GetSaveFolder() + "window save.kvnr", loadError)) << loadError;
    state.EnterGame();
    EXPECT_EQ(state.GetStateHash(), running) << "the game read back in the process that ran it";
    EXPECT_EQ(state.GetDate(), savedAt);
    state.PostSavedCommands();
    state.StartAI();
    for (const SLoggedLine& line : errors)
        ADD_FAILURE() << line.m_Text;
    for (const unsigned category : {LOG_CATEGORY_ERROR, LOG_CATEGORY_VALKENRATH_ERROR})
        SetLogRoute(category, new CNullLogger());

    // The second close lets the game run again.
    m_InGame->CloseMenuLevel(false);
    EXPECT_FALSE(m_InGame->IsMenuOpen());
    EXPECT_FALSE(m_InGame->IsPaused());
    RunFrames(3);
    m_InGame->TogglePause();
}

// The menu's options button opens the settings screen over the paused
// game. Apply without a change leads back into the game, settings and menu
// closed; a new multisampling level leaves the menu behind the restart
// dialog.
TEST_F(InGameWindow, TheMenusSettingsApplyLeadsBackToTheGameUnlessARestartIsAsked)
{
    SDL_Window* window = GetSdlWindow();
    CGraphicsSettings& graphics = CSettings::GetInstance().GetGraphics();
    const int samples = graphics.GetMultiSampling();
    const bool paused = m_InGame->IsPaused();
    // A device level to step to, whatever the display offers.
    CGraphicsSettings::GetMultiSampleTable()[0] = {2, true, 0};
    m_InGame->ClearSelection();
    RunFrames(1);
    const auto openSettings = [&] {
        PushKeyPress(window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        RunFrames(2);
        ASSERT_TRUE(m_InGame->IsMenuOpen());
        const CWindow* panel = m_InGame->GetScreen()->GetMenu()->FindWindow("menu_panel");
        ASSERT_NE(panel, nullptr);
        const SGuiPoint at = RestOnButton(panel->FindButton("menu_options_button"));
        ASSERT_NE(at.m_X, 0) << "the pointer reaches the menu's options button";
        PushClick(window, at);
        RunFrames(2);
        ASSERT_TRUE(m_InGame->IsSettingsScreenOpen());
    };
    const auto clickElement = [&](const CGuiObject* element) {
        const SGuiPoint at = RestOnButton(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << (element != nullptr ? element->GetName() : "nothing");
        PushClick(window, at);
        RunFrames(2);
    };
    const auto click = [&](const CWindow* holder, const char* name) {
        ASSERT_NE(holder, nullptr) << name;
        clickElement(holder->FindButton(name));
    };

    openSettings();
    ASSERT_FALSE(HasFatalFailure());
    CWindow* settings = m_InGame->GetSettingsScreen()->GetWindow();
    ASSERT_NE(settings, nullptr);
    click(settings, "settings_tab_2");
    // The map behind the screen at one place, as the dialog's picture has it.
    CMapCamera& camera = *m_InGame->GetCamera();
    const float viewHeight = camera.GetTargetHeight();
    const float viewX = camera.GetTargetX();
    const float viewZ = camera.GetTargetZ();
    camera.SetHeight(150.0f);
    camera.JumpTo(64.0f, 32.0f);
    m_InGame->DrawFrame();
    camera.SetHeight(viewHeight);
    camera.JumpTo(viewX, viewZ);
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    // The screen's window from its first tab on, below the top bar, whose
    // figures follow the game.
    const CGuiObject* firstTab = settings->FindButton("settings_tab_1");
    ASSERT_NE(firstTab, nullptr);
    const int topBarHeight = m_InGame->GetTopBar()->GetWindow()->GetSize().m_Y;
    const SGuiPoint size = settings->GetSize();
    const int left = std::clamp<int>(firstTab->GetPosition().m_X - 16, 0, width - 1);
    const int top = std::clamp<int>(std::max<int>(firstTab->GetPosition().m_Y - 16, topBarHeight), 0, height - 1);
    const int cropWidth = std::min<int>(width - left, size.m_X);
    const int cropHeight = std::min<int>(height - top, size.m_Y);
    golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_settings_video",
                                    golden_frame::Crop(frame, width, left, top, cropWidth, cropHeight), cropWidth,
                                    cropHeight, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    click(settings, "ApplyButton");
    EXPECT_FALSE(m_InGame->IsSettingsScreenOpen());
    EXPECT_FALSE(m_InGame->IsMenuOpen());
    EXPECT_EQ(m_InGame->FindFrontDialog(), nullptr);

    openSettings();
    ASSERT_FALSE(HasFatalFailure());
    click(settings, "settings_tab_2");
    click(settings->FindWindow("menu_settings_VIDEO"), "increase_multisample_button");
    click(settings, "ApplyButton");
    EXPECT_FALSE(m_InGame->IsSettingsScreenOpen());
    EXPECT_TRUE(m_InGame->IsMenuOpen()) << "behind the restart dialog";
    COrvDialog* dialog = m_InGame->FindFrontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(graphics.GetMultiSampling(), 2);

    clickElement(dialog->GetWindow()->GetAgreeButton());
    EXPECT_EQ(m_InGame->FindFrontDialog(), nullptr);
    for (int level = 0; level < 4 && m_InGame->IsMenuOpen(); ++level)
        m_InGame->CloseMenuLevel(false);
    graphics.SetMultiSampling(samples);
    CGraphicsSettings::ResetMultiSampleTable();
    CSettingsScreen::ClearPending();
    if (m_InGame->IsPaused() != paused)
        m_InGame->TogglePause();
    RunFrames(2);
}

// Accented letters typed through SDL's text input (UTF-8) reach the save
// name in the code page of the game's texts; the file on disc has the UTF-8
// name, and the save window's list shows the accented name. A letter the
// code page lacks arrives as "?", which no saved game's name may hold: Return
// brings the notice that says so, and nothing is written.
TEST_F(InGameWindow, AnAccentedSaveNameIsTypedSavedAndListedAsTyped)
{
    SDL_Window* window = GetSdlWindow();
    CWindow* menu = m_InGame->GetScreen()->GetMenu();
    CWindow* saveWindow = menu->FindWindow("menu_save");
    ASSERT_NE(saveWindow, nullptr);
    m_InGame->ClearSelection();
    RunFrames(1);
    const auto openSaveWindow = [&] {
        PushKeyPress(window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        RunFrames(2);
        ASSERT_TRUE(m_InGame->IsMenuOpen());
        PushClick(window, RestOnButton(menu->FindWindow("menu_panel")->FindButton("menu_save_button")));
        RunFrames(2);
        ASSERT_TRUE(saveWindow->IsVisible());
        for (std::size_t i = m_InGame->GetSaveWindow()->GetTypedName().size(); i > 0; --i)
            PushKeyPress(window, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        RunFrames(1);
        ASSERT_EQ(m_InGame->GetSaveWindow()->GetTypedName(), "");
    };
    ASSERT_NO_FATAL_FAILURE(openSaveWindow());

    // One text event per character, as a keyboard gives them.
    for (const char* character : {"\xC3\x9C", "b", "u", "n", "g", "_", "\xC3\xA9", "t", "\xC3\xA9"})
        PushText(window, character);
    RunFrames(2);
    const std::string accented = "\xDC" "bung_\xE9t\xE9";
    ASSERT_EQ(m_InGame->GetSaveWindow()->GetTypedName(), accented);
    PushClick(window, RestOnButton(saveWindow->FindButton("save")));
    RunFrames(2);
    EXPECT_FALSE(saveWindow->IsVisible()) << "saved at once under a new name";
    EXPECT_TRUE(std::filesystem::is_regular_file(s_UserFolder / "save games" /
                                                 "\xC3\x9C" "bung_\xC3\xA9t\xC3\xA9.kvnr"));
    for (const auto& entry : std::filesystem::directory_iterator(s_UserFolder / "save games"))
    {
        std::string name;
        EXPECT_TRUE(FileNameFromUtf8(entry.path().filename().string(), name))
            << entry.path().filename().string() << " is UTF-8 of the code page";
    }
    std::vector<std::string> setupList = ListSavedGames();
    EXPECT_NE(std::find(setupList.begin(), setupList.end(), accented + ".kvnr"), setupList.end())
        << "the game setup's saved tab lists it";

    m_InGame->CloseMenuLevel(false);
    RunFrames(1);
    ASSERT_NO_FATAL_FAILURE(openSaveWindow());
    const std::vector<std::string> rows = m_InGame->GetSaveWindow()->GetRowNames();
    EXPECT_NE(std::find(rows.begin(), rows.end(), accented), rows.end()) << "the save window lists it";

    PushText(window, "\xC5\x82" "\xC3\xB3" "d\xC5\xBA");
    RunFrames(1);
    ASSERT_EQ(m_InGame->GetSaveWindow()->GetTypedName(), "?\xF3" "d?");
    const std::size_t dialogs = m_InGame->GetUpdateables().size();
    PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(2);
    ASSERT_EQ(m_InGame->GetUpdateables().size(), dialogs + 1);
    const auto* notice = dynamic_cast<CSaveNotice*>(m_InGame->GetUpdateables().back().m_Updateable);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->GetWindow(), nullptr);
    EXPECT_EQ(notice->GetWindow()->FindInstantTextBox("Title")->GetShownText(),
              GetLocalisedText(CSaveNotice::NAME_UNKNOWN_CHARACTER));
    EXPECT_TRUE(saveWindow->IsVisible()) << "the save window stays for another name";
    for (const auto& entry : std::filesystem::directory_iterator(s_UserFolder / "save games"))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos);

    PushKeyPress(window, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    m_InGame->CloseMenuLevel(false);
    m_InGame->CloseMenuLevel(false);
    RunFrames(1);
    EXPECT_FALSE(m_InGame->IsMenuOpen());
}

// The air map mode's button (the fifteenth) marks the ranges of the
// player's air groups at their bases by their rims: the frame is not painted
// over in the circles' colour, the sea and the space off the map included.
TEST_F(InGameWindow, TheAirModeMarksTheRangesWithoutPaintingTheScreen)
{
    const CWindow* bar = m_InGame->GetScreen()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    CMapCamera& camera = *m_InGame->GetCamera();
    camera.SetHeight(300.0f);
    camera.JumpTo(64.0f, 32.0f);
    PushClick(GetSdlWindow(), RestOnButton(bar->FindButton("mapmode_15")));
    RunFrames(4);
    ASSERT_EQ(m_InGame->GetMapMode(), MAPMODE_AIR);
    ASSERT_FALSE(m_InGame->GetGraphicalMap()->GetProvinceManager().GetAreaCircles().empty())
        << "the player has air groups at bases";
    m_InGame->DrawFrame();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    // The circles' colour at full strength is (1, 0.6, 0): orange.
    std::size_t orange = 0;
    for (std::size_t i = 0; i + 3 < frame.size(); i += 4)
        if (frame[i] > 180 && frame[i + 1] > 90 && frame[i + 1] < 200 && frame[i + 2] < 110)
            ++orange;
    EXPECT_LT(static_cast<double>(orange), 0.1 * width * height);
    PushClick(GetSdlWindow(), RestOnButton(bar->FindButton("mapmode_1")));
    RunFrames(2);
    EXPECT_EQ(m_InGame->GetMapMode(), MAPMODE_TERRAIN);
}

// The supply mode's button shows the player's convoy routes as arrows on
// the map, and the terrain mode's takes them away; "debug fow" typed in the
// console clears the fog of the player's map, and typed again brings it back.
TEST_F(InGameWindow, TheSupplyModeShowsConvoyRoutesAndTheConsoleSwitchesTheFog)
{
    const CWindow* bar = m_InGame->GetScreen()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const CMap& map = *CMap::GetInstance();
    int port = 0;
    std::vector<int> seas;
    for (const CProvinceTemplate* place : map.GetProvinceTemplates())
    {
        if (place == nullptr || place->GetId() <= 0)
            continue;
        if (place->IsSea() && seas.empty())
            seas.push_back(place->GetId());
        if (place->IsLand() && port == 0 && place->GetSpecialBuildingPosition().GetX() != 0.0f)
            port = place->GetId();
    }
    ASSERT_TRUE(port != 0 && !seas.empty());
    // A route of the player's of one step, from a port out to sea, taken
    // away at the end.
    const std::string text = "convoy = { start = " + std::to_string(port) + " path = { " + std::to_string(port) +
                             " " + std::to_string(seas[0]) + " } ship = { 1 1 0 0 0 0 0 } }";
    CReader reader("convoy", new CTextLexer(new CMemoryStream(new CByteBuffer(text.data(), text.size()),
                                                              CStream::TYPE_TEXT, true),
                                            true));
    auto made = std::make_unique<CConvoy>(player->GetTag());
    reader.NextMember();
    reader.ReadBlock(*made);
    CConvoy& convoy = player->AddConvoy(std::move(made));

    SDL_Window* window = GetSdlWindow();
    PushClick(window, RestOnButton(bar->FindButton("mapmode_8")));
    RunFrames(3);
    ASSERT_EQ(m_InGame->GetMapMode(), MAPMODE_SUPPLY);
    const CConvoyArrows& routes = m_InGame->GetConvoyArrows();
    ASSERT_FALSE(routes.GetArrows().empty());
    EXPECT_EQ(routes.GetPlacedConvoyCount(), m_InGame->CountConvoyArrows());
    for (const SConvoyArrow& arrow : routes.GetArrows())
    {
        ASSERT_NE(arrow.m_pArrow, nullptr) << arrow.m_Type;
        EXPECT_TRUE(arrow.m_pArrow->HasMesh()) << arrow.m_Type << " of " << arrow.m_Piece.m_Points.size() << " points";
    }
    const int placements = routes.GetPlacementCount();
    RunFrames(2);
    EXPECT_EQ(routes.GetPlacementCount(), placements) << "nothing changed: the routes stay";
    EXPECT_FALSE(DrawAndReadFrame().m_Pixels.empty());
    PushClick(window, RestOnButton(bar->FindButton("mapmode_1")));
    RunFrames(2);
    EXPECT_TRUE(routes.GetArrows().empty());
    player->RemoveConvoy(convoy);

    const auto fogged = [] {
        std::vector<int> ids;
        for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
            if (province != nullptr && province->GetHiddenByFog() != 0)
                ids.push_back(province->GetProvinceID());
        return ids;
    };
    // A stale mark of fog is worked out again whenever the switch turns.
    const std::vector<int> before = fogged();
    CProvince* marked = CCurrentGameState::Get().GetProvince(port);
    ASSERT_NE(marked, nullptr);
    const auto markFog = [marked] {
        marked->SetHiddenByFog(1);
        marked->GetTemplate()->SetHiddenByFog(1);
    };
    markFog();
    ASSERT_TRUE(g_bFogOfWar);
    CConsole* console = m_InGame->GetScreen()->GetConsole();
    ASSERT_NE(console, nullptr);
    PushText(window, "`");
    RunFrames(1);
    ASSERT_TRUE(console->IsOpen());
    PushText(window, "debug fow");
    PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(3);
    EXPECT_FALSE(g_bFogOfWar);
    EXPECT_TRUE(fogged().empty());
    EXPECT_EQ(marked->GetTemplate()->GetHiddenByFog(), 0);
    markFog();
    PushText(window, "debug fow");
    PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(3);
    EXPECT_TRUE(g_bFogOfWar);
    EXPECT_EQ(fogged(), before);
    PushText(window, "`");
    RunFrames(1);
    EXPECT_FALSE(console->IsOpen());
}

// The player's plan and an ally's shared plan lie on the map around the
// camera, drawn every frame; "menubar_plans_toggle" takes them away, with
// the toggle's second frame, and brings them back.
TEST_F(InGameWindow, TheBattlePlansLieOnTheMapAndTheToggleHidesThem)
{
    const CWindow* bar = m_InGame->GetScreen()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    auto* toggle = dynamic_cast<CButton*>(bar->FindButton("menubar_plans_toggle"));
    ASSERT_NE(toggle, nullptr);
    const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CCountryTag ally;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && country != player && player->CalculateIsAllied(country->GetTag()))
        {
            ally = country->GetTag();
            break;
        }
    // The plans lie around the map point under the middle of the screen.
    float centreX = 0.0f;
    float centreZ = 0.0f;
    ASSERT_TRUE(m_InGame->GetCamera()->GetMapPointUnderCursor(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, centreX, centreZ));
    CBattlePlanStore& store = CCurrentGameState::Get().GetBattlePlans();
    const auto plan = [&](const CCountryTag& country, float shift, bool shared) {
        CBattlePlan made;
        made.SetTitle("On the map");
        made.SetCountry(country);
        made.SetShared(shared);
        SBattlePlanArrowData arrow;
        arrow.m_Points = {{-12.0f, shift}, {-4.0f, shift + 4.0f}, {4.0f, shift + 2.0f}, {12.0f, shift + 6.0f}};
        arrow.m_Type = "battle_plan_arrow";
        arrow.m_Text = "Attack";
        arrow.m_Color = shared ? 1 : 0;
        arrow.m_TranslationX = centreX;
        arrow.m_TranslationY = centreZ;
        made.GetRecords().m_Arrows.push_back(arrow);
        made.GetRecords().m_Icons.push_back({0.0f, shift - 4.0f, "battle_plan_icon", 2, 0.0f, centreX, centreZ});
        store.Put(made, 0);
    };
    plan(m_InGame->GetPlayerTag(), 0.0f, false);
    if (ally.IsValid())
        plan(ally, -10.0f, true);
    const int expected = ally.IsValid() ? 2 : 1;

    RunFrames(2);
    CBattlePlanLayer& layer = m_InGame->GetBattlePlanLayer();
    EXPECT_TRUE(layer.ArePlansOnMap());
    EXPECT_EQ(layer.GetDrawnPlanCount(), expected);
    EXPECT_EQ(toggle->GetState(), 0);
    const SReadFrame shown = DrawAndReadFrame();
    ASSERT_FALSE(shown.m_Pixels.empty());
    // The map around the camera's point, where the plans lie.
    const auto compareMap = [](const SReadFrame& frame, const char* name) {
        constexpr int WIDTH = 640;
        constexpr int HEIGHT = 320;
        const int left = (frame.m_Width - WIDTH) / 2;
        const int top = (frame.m_Height - HEIGHT) / 2;
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, WIDTH, HEIGHT),
                                        WIDTH, HEIGHT, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    };
    {
        CGoldenScreenHold hold(*m_InGame);
        compareMap(DrawAndReadFrame(), "battle_plans_on_map");
    }

    SDL_Window* window = GetSdlWindow();
    PushClick(window, RestOnButton(toggle));
    RunFrames(2);
    EXPECT_FALSE(layer.ArePlansOnMap());
    EXPECT_EQ(layer.GetDrawnPlanCount(), 0);
    EXPECT_EQ(toggle->GetState(), 1);
    const SReadFrame hidden = DrawAndReadFrame();
    EXPECT_NE(hidden.m_Pixels, shown.m_Pixels) << "the plans were drawn, and are gone";
    {
        CGoldenScreenHold hold(*m_InGame);
        compareMap(DrawAndReadFrame(), "battle_plans_hidden");
    }

    PushClick(window, RestOnButton(toggle));
    RunFrames(2);
    EXPECT_TRUE(layer.ArePlansOnMap());
    EXPECT_EQ(layer.GetDrawnPlanCount(), expected);
    EXPECT_NE(toggle->GetState(), 1) << "the normal frame, or its look under the pointer";
    store.Clear();
    RunFrames(1);
}

// The pointer explains what it rests on: over the top bar's industrial
// capacity the box shows the bar's figures under the number, over a map-mode
// button the mode's name above the bar along the bottom. Each box is
// compared with its golden picture.
TEST_F(InGameWindow, ThePointerOnTheTopBarAndAMapModeButtonShowsTheirTooltips)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_NE(topBar, nullptr);
    ASSERT_NE(topBar->GetWindow(), nullptr);
    const CGuiObject* number = topBar->GetWindow()->FindInstantTextBox("ic_number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetTooltipScope(), "topbar");
    const SGuiPoint corner = number->GetPosition();
    const SGuiPoint onNumber{static_cast<std::int16_t>(corner.m_X + 6), static_cast<std::int16_t>(corner.m_Y + 6)};
    PushMotion(GetSdlWindow(), onNumber);
    RunFrames(3);
    ASSERT_EQ(TopElementAt(*s_App->GetGraphics(), onNumber), number);
    const std::string expected = TrimWhiteSpace(topBar->GetTooltip(number).m_Texts[0]);
    ASSERT_FALSE(expected.empty());
    const STooltipBox& box = m_InGame->GetTooltipBox();
    EXPECT_TRUE(box.m_Shown);
    EXPECT_EQ(box.m_Text, expected);
    EXPECT_EQ(box.m_Y, corner.m_Y + ElementTooltips::BELOW_OFFSET);
    CompareTooltipBox("in_game_tooltip_ic_number");

    const CWindow* bar = m_InGame->GetScreen()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const CGuiObject* button = bar->FindButton("mapmode_1");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(RestOnButton(button).m_X, 0);
    RunFrames(1);
    EXPECT_TRUE(box.m_Shown);
    EXPECT_EQ(box.m_Text.substr(0, GetLocalisedText("MAPMODE_1").size()), GetLocalisedText("MAPMODE_1"));
    // The button lies low on the screen: its box stands above it.
    EXPECT_LT(box.m_Y, button->GetPosition().m_Y);
    CompareTooltipBox("in_game_tooltip_map_mode");
}

// The popup of a message over the map, answered with the mouse: the choice
// button runs the callback, which centres the map on the message's province
// and keeps the popup open, and the agree button closes it; a right click
// on the close button of another popup opens its type's settings window,
// whose boxes are ticked and confirmed, which changes the type and writes
// the custom file; that popup's close button closes it.
TEST_F(InGameWindow, PopupsAreAnsweredAndTheirTypesSetWithTheMouse)
{
    SDL_Window* window = GetSdlWindow();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    const CCountryTag player = m_InGame->GetPlayerTag();
    const CProvince* far = nullptr;
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr &&
            static_cast<float>(province->GetTemplate()->GetCentreX()) != m_InGame->GetCamera()->GetTargetX())
            far = province;
    ASSERT_NE(far, nullptr);
    const auto show = [&](const char* typeName) -> CMessageDialog* {
        ShowMessage(handler, m_InGame, &CInGameIdler::GoToMessageProvince,
                    CMessage(handler.GetMessageType(typeName), {{"ACTION", "GUI_OK"}, {"ACTOR", "GUI_OK"}},
                             const_cast<CProvince*>(far), {}, {}, player));
        RunFrames(1);
        return m_InGame->GetUpdateables().empty()
                   ? nullptr
                   : dynamic_cast<CMessageDialog*>(m_InGame->GetUpdateables().back().m_Updateable);
    };

    ASSERT_TRUE(handler.GetMessageType(MESSAGE_DIPLOEXPIRE)->HasOption());
    CMessageDialog* choice = show(MESSAGE_DIPLOEXPIRE);
    ASSERT_NE(choice, nullptr) << "the generated type asks for a popup";
    ASSERT_NE(choice->GetWindow(), nullptr);
    const SGuiPoint declineAt = RestOnButton(choice->GetWindow()->FindButton(CMessageDialog::DECLINE_BUTTON));
    ASSERT_NE(declineAt.m_X, 0) << "the pointer reaches the choice button";
    PushClick(window, declineAt);
    RunFrames(2);
    EXPECT_FLOAT_EQ(m_InGame->GetCamera()->GetTargetX(), static_cast<float>(far->GetTemplate()->GetCentreX()))
        << "the callback centred the map on the message's province";
    ASSERT_EQ(m_InGame->GetUpdateables().size(), 1u) << "and kept the popup open";
    PushClick(window, RestOnButton(choice->GetWindow()->FindButton(CMessageDialog::AGREE_BUTTON)));
    RunFrames(2);
    EXPECT_TRUE(m_InGame->GetUpdateables().empty()) << "the agree button closed it";

    CMessageType& type = *handler.GetMessageType(MESSAGE_WEDECLWAR);
    ASSERT_TRUE(type.IsPopup() && !type.HasOption());
    const bool logged = type.IsLogged();
    const bool pauses = type.IsPausePopup();
    CMessageDialog* single = show(MESSAGE_WEDECLWAR);
    ASSERT_NE(single, nullptr);
    const SGuiPoint okAt = RestOnButton(single->GetWindow()->FindButton(CMessageDialog::CENTRE_OK));
    ASSERT_NE(okAt.m_X, 0);
    PushRightClick(window, okAt);
    RunFrames(2);
    ASSERT_EQ(m_InGame->GetUpdateables().size(), 2u) << "the right click opened the settings and kept the popup";
    auto* settings = dynamic_cast<CMessageSettingWindow*>(m_InGame->GetUpdateables().back().m_Updateable);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->GetWindow(), nullptr);
    for (const char* box : {CMessageSettingWindow::LOG_BOX, CMessageSettingWindow::PAUSE_BOX})
    {
        const SGuiPoint boxAt = RestOnButton(settings->GetWindow()->FindCheckBox(box));
        ASSERT_NE(boxAt.m_X, 0) << box;
        PushClick(window, boxAt);
        RunFrames(2);
    }
    PushClick(window, RestOnButton(settings->GetWindow()->FindButton(CMessageSettingWindow::OK_BUTTON)));
    RunFrames(2);
    EXPECT_EQ(type.IsLogged(), !logged);
    EXPECT_EQ(type.IsPausePopup(), !pauses);
    const std::string custom = ReadFile(s_UserFolder / CMessageHandler::CUSTOM_FILE);
    EXPECT_NE(custom.find(std::string(MESSAGE_WEDECLWAR) + "="), std::string::npos) << custom.substr(0, 200);
    ASSERT_EQ(m_InGame->GetUpdateables().size(), 1u) << "OK closed the settings";
    PushClick(window, RestOnButton(single->GetWindow()->FindButton(CMessageDialog::CENTRE_OK)));
    RunFrames(2);
    EXPECT_TRUE(m_InGame->GetUpdateables().empty());
    type.SetLogged(logged);
    type.SetPausePopup(pauses);
}

// The election of the player's country shows its popup: a slice of the vote
// for every ideology and a row for every government position.
TEST_F(InGameWindow, TheElectionOfThePlayersCountryShowsItsChart)
{
    CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    player->HoldElection(true);
    RunFrames(1);
    ASSERT_EQ(m_InGame->GetUpdateables().size(), 1u);
    auto* popup = dynamic_cast<CMessageDialog*>(m_InGame->GetUpdateables().front().m_Updateable);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetWindow(), nullptr);
    const auto* chart = dynamic_cast<const CPieChart*>(
        popup->GetWindow()->FindIcon(CMessageDialog::RESULT_CHART)->GetDrawingObject());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(static_cast<int>(chart->GetEntries().size()), CIdeologyDataBase::GetInstance().GetIdeologyCount() - 1);
    int percents = 0;
    for (const CPieChart::SEntry& entry : chart->GetEntries())
        percents += entry.m_Value;
    EXPECT_GE(percents, 100) << "the slices cover the turn";
    const int rows = popup->GetWindow()->FindListBox(CMessageDialog::MINISTER_LIST_1)->GetRowCount() +
                     popup->GetWindow()->FindListBox(CMessageDialog::MINISTER_LIST_2)->GetRowCount();
    EXPECT_EQ(rows, CGovernmentPositionDataBase::GetInstance().GetCount() - 1);
    const SGuiPoint okAt = RestOnButton(popup->GetWindow()->FindButton(CMessageDialog::CENTRE_OK));
    ASSERT_NE(okAt.m_X, 0);
    PushClick(GetSdlWindow(), okAt);
    RunFrames(2);
    EXPECT_TRUE(m_InGame->GetUpdateables().empty());
}

// An allied objective's marker carries the flag of the country it names
// beside its icon; a new country turns the same flag; hidden, both go. The
// picture is of what the marker adds to the frame.
TEST_F(InGameWindow, AnAlliedObjectivesMarkerShowsItsCountrysFlag)
{
    const CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CProvince* capital = player->GetCapitalLocation();
    ASSERT_NE(capital, nullptr);
    CGraphicalMap* map = m_InGame->GetGraphicalMap();
    ASSERT_NE(map, nullptr);
    CGraphicalProvince* entry = map->FindEntry(capital->GetProvinceID());
    ASSERT_NE(entry, nullptr);
    m_InGame->ClearSelection();
    m_InGame->CentreOnProvince(*capital);
    SettleCamera(*m_InGame->GetCamera(), [] { RunFrames(1); });
    PushMotion(GetSdlWindow(), {10, 10});
    RunFrames(2);
    const auto drawn = [this](std::vector<std::uint8_t>& frame, int& width, int& height) {
        const CGoldenScreenHold hold(*m_InGame);
        m_InGame->DrawFrame();
        return s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height);
    };
    std::vector<std::uint8_t> before;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(drawn(before, width, height));

    m_InGame->ShowAlliedObjectiveMarker(*capital, player->GetTag().GetIndex(), 2);
    RunFrames(2);
    C3dObject* icon = entry->m_AlliedObjectiveIcon.m_pObject;
    auto* flag = dynamic_cast<CShield3dObject*>(entry->m_AlliedObjectiveFlag.m_pObject);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_TRUE(flag->IsVisible());
    EXPECT_EQ(flag->GetCountry().GetIndex(), player->GetTag().GetIndex());
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(drawn(after, width, height));
    ASSERT_EQ(after.size(), before.size());
    // The box of the pixels the marker changed near the capital, which the
    // camera looks at in the middle of the screen.
    constexpr int NEAR = 120;
    int left = width;
    int top = height;
    int right = -1;
    int bottom = -1;
    for (int y = std::max(0, height / 2 - NEAR); y < std::min(height, height / 2 + NEAR); ++y)
        for (int x = std::max(0, width / 2 - NEAR); x < std::min(width, width / 2 + NEAR); ++x)
        {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            if (std::equal(before.begin() + static_cast<std::ptrdiff_t>(at), before.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           after.begin() + static_cast<std::ptrdiff_t>(at)))
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, left) << "the marker drew nothing";
    // The picture: the marker's box widened by a margin, so that the flag
    // shows beside the icon.
    constexpr int MARGIN = 24;
    left = std::max(0, left - MARGIN);
    top = std::max(0, top - MARGIN);
    right = std::min(width - 1, right + MARGIN);
    bottom = std::min(height - 1, bottom + MARGIN);
    golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_allied_objective_flag",
                                    golden_frame::Crop(after, width, left, top, right - left + 1, bottom - top + 1),
                                    right - left + 1, bottom - top + 1,
                                    reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    const CCountryTag other = m_InGame->GetPlayerTag().GetIndex() == 1 ? CCountryTag(std::string_view(), 2)
                                                                         : CCountryTag(std::string_view(), 1);
    m_InGame->ShowAlliedObjectiveMarker(*capital, other.GetIndex(), 0);
    EXPECT_EQ(entry->m_AlliedObjectiveFlag.m_pObject, flag) << "one flag, turned";
    EXPECT_EQ(flag->GetCountry().GetIndex(), other.GetIndex());
    m_InGame->HideAlliedObjectiveMarker(*capital);
    EXPECT_FALSE(icon->IsVisible());
    EXPECT_FALSE(flag->IsVisible());
    RunFrames(1);
}

// A selected headquarters' counters show the selection and those of the
// units below it the mark of belonging to it; its stack names it the
// selected unit. Let go, every mark goes and the stack's first unit is the
// selected one again.
TEST_F(InGameWindow, ASelectedHeadquartersMarksTheCountersBelowIt)
{
    CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CUnit* headquarters = nullptr;
    for (const std::unique_ptr<CUnit>& unit : player->GetUnits().GetUnits())
        if (headquarters == nullptr && !unit->GetChildren().empty() && unit->GetLocation() != nullptr &&
            unit->GetLocation()->IsUnitShown(*unit))
            headquarters = unit.get();
    ASSERT_NE(headquarters, nullptr) << "the player has a headquarters on the map";
    CUnit& child = *headquarters->GetChildren().front();
    CUnitMapGraphics* graphics = m_InGame->GetGraphicalMap()->GetUnitGraphics();
    ASSERT_NE(graphics, nullptr);
    const auto marks = [graphics](CUnit& unit) {
        graphics->UpdateUnit(unit, false, 0);
        const CKvnAvatar* avatar = graphics->Find(unit);
        std::vector<std::uint16_t> shown;
        if (avatar != nullptr)
            for (const CCounterObject* counter : {avatar->GetNormalCounter(), avatar->GetCloseCounter()})
                if (counter != nullptr)
                    shown.push_back(counter->GetSelectionMark());
        return shown;
    };
    m_InGame->ClearSelection();
    m_InGame->SelectUnit(*headquarters);
    CProvince& stack = *headquarters->GetLocation();
    const std::vector<CUnit*>& shown = stack.GetShownUnits();
    ASSERT_LT(static_cast<std::size_t>(stack.GetSelectedPosition()), shown.size());
    EXPECT_EQ(shown[static_cast<std::size_t>(stack.GetSelectedPosition())], headquarters);
    const std::vector<std::uint16_t> own = marks(*headquarters);
    ASSERT_FALSE(own.empty());
    for (const std::uint16_t mark : own)
        EXPECT_NE(mark, CCounterObject::SELECTION_NONE);
    for (const std::uint16_t mark : marks(child))
        EXPECT_EQ(mark, CCounterObject::SELECTION_COLOR2);

    m_InGame->ClearSelection();
    EXPECT_EQ(stack.GetSelectedPosition(), 0);
    for (CUnit* unit : {headquarters, &child})
        for (const std::uint16_t mark : marks(*unit))
            EXPECT_EQ(mark, CCounterObject::SELECTION_NONE);
    RunFrames(1);
}

// A click on the player's capital opens the province window on it; a
// building's button queues a level, which its pip shows once the command
// has run; the covert panel opens with its list; the close button clears
// the selection and the window goes. Last of the suite: the window's rows,
// made once the window first shows, stay in the GUI.
TEST_F(InGameWindow, AClickOnAProvinceOpensItsWindowWhichBuildsAndOpensTheCovertPanel)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountry* player = state.GetLocalTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CProvinceView* view = m_InGame->GetProvinceView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetWindow(), nullptr);
    EXPECT_FALSE(view->IsShown()) << "the window is built hidden";
    const CGoldenScreenHold hold(*m_InGame);
    m_InGame->ClearSelection();
    CProvince* capital = player->GetCapitalLocation();
    ASSERT_NE(capital, nullptr);
    m_InGame->CentreOnProvince(*capital);
    SettleCamera(*m_InGame->GetCamera(), [] { RunFrames(1); });
    const SGuiPoint windowSize = view->GetWindow()->GetSize();
    SGuiPoint at;
    const bool seen = FindPickPoint(*m_InGame->GetGraphicalMap(), [&](CSelectable* object, int province) {
        return object == capital && province == capital->GetProvinceID();
    }, at);
    ASSERT_TRUE(seen) << "the capital lies under the pointer somewhere";
    PushMotion(GetSdlWindow(), at);
    RunFrames(2);
    PushClick(GetSdlWindow(), at);
    RunFrames(2);
    ASSERT_TRUE(view->IsShown());
    CProvince* province = view->GetProvince();
    ASSERT_NE(province, nullptr);
    EXPECT_EQ(province->GetController(), player->GetTag());
    EXPECT_EQ(m_InGame->GetSelectedObject(), province);

    // The window's corner, from its first icon's place within it.
    const SGuiPoint dayNight = view->GetWindow()->FindIcon("day_night")->GetPosition();
    const SGuiPoint dayNightAt = view->GetWindow()->FindIcon("day_night")->GetLayoutPosition();
    // The pictures are of the suite's run. The weather and the province's
    // figures follow the hours the tests before ran: a few short texts may
    // differ, a wrong window differs in hundreds of thousands.
    constexpr int FIGURE_CHANNELS = 8000;
    const SGuiPoint corner{static_cast<std::int16_t>(dayNight.m_X - dayNightAt.m_X),
                           static_cast<std::int16_t>(dayNight.m_Y - dayNightAt.m_Y)};
    const auto compareWindow = [&](const char* name) {
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_GT(frame.m_Width, 0);
        const int left = std::clamp<int>(corner.m_X, 0, frame.m_Width - windowSize.m_X);
        const int top = std::clamp<int>(corner.m_Y, 0, frame.m_Height - windowSize.m_Y);
        golden_frame::CompareWithGolden(
            KORVANE_IN_GAME_GOLDEN_DIR, name,
            golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, windowSize.m_X, windowSize.m_Y),
            windowSize.m_X, windowSize.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)), FIGURE_CHANNELS);
    };
    compareWindow("in_game_province_view");

    // The first building the player may build here.
    CBuildingMember* member = nullptr;
    for (const char* list : {"buildings_left", "buildings_right"})
        for (CStandardlistboxItem* row : view->GetWindow()->FindListBox(list)->GetOptions())
            if (auto* building = dynamic_cast<CBuildingMember*>(row);
                member == nullptr && building != nullptr && !building->GetButton()->IsDisabled())
                member = building;
    ASSERT_NE(member, nullptr) << "the player may build something in the province";
    const int pip = province->GetBuilding(member->GetBuilding().GetIndex()) != nullptr
                        ? static_cast<int>(province->GetBuilding(member->GetBuilding().GetIndex())->GetSize().GetRaw() / 1000)
                        : 0;
    ASSERT_LT(pip, CBuildingMember::PIP_COUNT);
    const SGuiPoint buttonAt = RestOnButton(member->GetButton());
    ASSERT_NE(buttonAt.m_X, 0);
    const std::size_t constructionsBefore = player->GetConstructions().size();
    // The identities a build reserves are of this machine's session slot.
    EXPECT_EQ(CIdRegistry::GetInstance().GetMachineId(), m_InGame->GetSession()->GetMachineId());
    PushClick(GetSdlWindow(), buttonAt);
    const CIcon* queued = member->GetWindow()->FindIcon("plupp_" + std::to_string(pip));
    ASSERT_NE(queued, nullptr);
    // The command runs with the game's next hour.
    RunFrames(1);
    m_InGame->TogglePause();
    for (int frame = 0; frame < 600 && player->GetConstructions().size() == constructionsBefore; ++frame)
        RunFrames(1);
    m_InGame->TogglePause();
    ASSERT_GT(player->GetConstructions().size(), constructionsBefore);
    RunFrames(1);
    // The mouse's pass resets the icon's state; the sprite keeps its frame.
    ASSERT_NE(queued->GetDrawingObject(), nullptr);
    EXPECT_TRUE(queued->IsVisible() && queued->GetDrawingObject()->GetFrame() == 3)
        << "the pip shows the level under construction";

    auto* covertButton = dynamic_cast<CButton*>(view->GetWindow()->FindButton("open_cov_ops"));
    ASSERT_NE(covertButton, nullptr);
    const SGuiPoint covertAt = RestOnButton(covertButton);
    ASSERT_NE(covertAt.m_X, 0);
    PushClick(GetSdlWindow(), covertAt);
    RunFrames(2);
    const CWindow* covert = view->GetWindow()->FindWindow(CProvinceView::COVERT_OPS);
    ASSERT_NE(covert, nullptr);
    EXPECT_TRUE(covert->FindIcon("cov_ops_bg")->IsVisible());
    EXPECT_GT(covert->FindListBox("cov_ops_list")->GetRowCount(), 0);
    compareWindow("in_game_province_view_covert");

    auto* close = dynamic_cast<CButton*>(view->GetWindow()->FindButton("close_button"));
    ASSERT_NE(close, nullptr);
    const SGuiPoint closeAt = RestOnButton(close);
    ASSERT_NE(closeAt.m_X, 0);
    PushClick(GetSdlWindow(), closeAt);
    RunFrames(2);
    EXPECT_EQ(m_InGame->GetSelectionCount(), 0);
    EXPECT_FALSE(view->IsShown());
    // Closed, the window leaves no pip on the map, frames later: the picture
    // is the one the pip's own sprite hidden gives.
    {
        RunFrames(3);
        EXPECT_FALSE(queued->GetDrawingObject()->IsVisible()) << "the pip's sprite is hidden with its window";
        const SGuiPoint pipAt = queued->GetPosition();
        const SScreenSize pipSize = queued->GetDrawingObject()->GetSize();
        const auto pipPicture = [&] {
            const SReadFrame frame = DrawAndReadFrame();
            const int width = std::min<int>(pipSize.m_Width, frame.m_Width - pipAt.m_X);
            const int height = std::min<int>(pipSize.m_Height, frame.m_Height - pipAt.m_Y);
            return golden_frame::Crop(frame.m_Pixels, frame.m_Width, pipAt.m_X, pipAt.m_Y, width, height);
        };
        const std::vector<std::uint8_t> closed = pipPicture();
        const bool shown = queued->GetDrawingObject()->IsVisible();
        queued->GetDrawingObject()->Hide();
        EXPECT_TRUE(closed == pipPicture()) << "a pip stays drawn after its window closed";
        if (shown)
            queued->GetDrawingObject()->Show();
    }
    // The queued level goes again, so that the tests after this one find the
    // game as they would without it.
    CCountry* country = state.GetLocalTag().GetCountry();
    std::vector<const CConstruction*> added;
    for (std::size_t at = constructionsBefore; at < country->GetConstructions().size(); ++at)
        added.push_back(country->GetConstructions()[at].get());
    for (const CConstruction* construction : added)
        country->RemoveConstruction(*construction);
    RunFrames(1);
}


// Resigning through its dialog leaves the game for the end-of-game screen,
// whose Exit starts the game anew in a shell of its own. It stays last: the
// shell the other tests share is gone after it.
// The unit panel's rows of a selected division in the generated panel
// window: the list as the player sees it; the new-unit button's unit is
// selected once its command has run, and the disband button's confirmation,
// agreed with the mouse, disbands the division.
TEST_F(InGameWindow, TheUnitPanelRowsShowASelectedDivisionAndAnswerTheMouse)
{
    class CWindowPanelHost : public CUnitPanelHost
    {
    public:
        void RequestRebuild() override {}
        void OpenUpgradeSelection(CSubUnitEntry&) override {}
        void CloseUpgradeSelection() override {}
        const CSubUnitEntry* GetUpgradeSelectionOwner() const override { return nullptr; }
    };
    CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    // A division of two full brigades made for the test, so that its rows show the same whatever the tests before did.
    const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    ASSERT_NE(infantry, nullptr);
    ASSERT_NE(player->GetActingCapitalLocation(), nullptr);
    std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
    made->RegisterId(CUnit::TakeNewId());
    made->SetOwner(player->GetTag());
    CUnit* division = &player->AddUnit(std::move(made));
    for (const char* name : {"First Brigade", "Second Brigade"})
    {
        std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
        brigade->RegisterId(CUnit::TakeNewId());
        brigade->SetDefinition(*infantry);
        brigade->SetName(name);
        brigade->SetStrength(infantry->GetStatistic(STAT_MAX_STRENGTH));
        brigade->SetExperience(CFixedPoint());
        division->AddSubUnit(std::move(brigade));
    }
    division->RecalculateStats(true);
    for (const auto& brigade : division->GetSubUnits())
        brigade->SetOrganisation(brigade->GetMaxOrganisation(false, false));
    // A province of the player's where no other country's unit stands, so
    // that no battle starts while the game runs.
    CProvince* quiet = nullptr;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        if (quiet != nullptr || province == nullptr || province->GetController() != player->GetTag() ||
            province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
            continue;
        bool alone = true;
        for (const CUnit* present : province->GetUnits())
            alone = alone && present->GetOwner() == player->GetTag();
        if (alone)
            quiet = province;
    }
    ASSERT_NE(quiet, nullptr);
    division->SetLocation(quiet);
    division->SetName("Panel Division");
    const CID divisionId = division->GetId();
    m_InGame->ClearSelection();
    m_InGame->AddToSelection(*division);

    CWindow* panel = s_App->GetGui()->CreateWindowIn("single_unitpanel", m_InGame->GetRootWindow());
    ASSERT_NE(panel, nullptr);
    CListBox* list = panel->FindListBox("list");
    ASSERT_NE(list, nullptr);
    if (CWindow* popup = panel->FindWindow("select_upgrade_window"))
        popup->Hide();
    if (CWindow* popup = panel->FindWindow("sup_stance_change_window"))
        popup->Hide();
    CWindowPanelHost host;
    // The rows go before the host, however the test ends.
    struct SRowsGuard
    {
        CListBox* m_List;
        CWindow* m_Panel;
        ~SRowsGuard()
        {
            m_List->DeleteAllRows();
            m_Panel->Destroy();
        }
    } guard{list, panel};
    auto* buttons = new CSingleUnitButtons(*m_InGame, *division);
    list->AddRow(new CUnitStatusEntry(*m_InGame, *division), false);
    list->AddRow(buttons, false);
    list->AddRow(new CWindowForSubUnitsEntry(*m_InGame, *division, host), false);
    panel->Show();
    list->Relayout();
    const auto frames = [list](int count) {
        for (int frame = 0; frame < count; ++frame)
        {
            RunFrames(1);
            list->RefreshRows();
        }
    };
    // The session runs commands with the game's hours: the game runs until
    // the test holds or a few game days have passed.
    const auto runUntil = [this, &frames](const std::function<bool()>& done) {
        const bool paused = m_InGame->IsPaused();
        if (paused)
            m_InGame->TogglePause();
        CCurrentGameState::Get().SetSpeed(CGameState::FASTEST_SPEED);
        for (int frame = 0; frame < 600 && !done(); ++frame)
            frames(1);
        if (paused)
            m_InGame->TogglePause();
    };
    {
        const CGoldenScreenHold hold(*m_InGame);
        // The pointer away from the rows, whose buttons light up under it.
        PushMotion(GetSdlWindow(), {SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2});
        frames(2);
        // The brigade rows, whose backgrounds hide the map behind them.
        const auto* brigades = static_cast<CWindowForSubUnitsEntry*>(list->GetOptions().back())->GetInnerList();
        ASSERT_NE(brigades, nullptr);
        ASSERT_EQ(brigades->GetRowCount(), 2);
        // Each place is its parent's: the panel, its list, the brigade list's
        // row, its inner list and the first brigade row.
        SGuiPoint at{};
        for (const SGuiPoint step :
             {panel->GetLayoutPosition(), list->GetLayoutPosition(), list->GetOptions().back()->GetPosition(),
              brigades->GetLayoutPosition(), brigades->GetOptions().front()->GetPosition()})
        {
            at.m_X = static_cast<std::int16_t>(at.m_X + step.m_X);
            at.m_Y = static_cast<std::int16_t>(at.m_Y + step.m_Y);
        }
        const SGuiPoint rowSize = brigades->GetOptions().front()->GetSize();
        // Inside the rows' edges, where the list's own lines may lie.
        at.m_Y = static_cast<std::int16_t>(at.m_Y + 1);
        const SGuiPoint size{rowSize.m_X, static_cast<std::int16_t>(2 * rowSize.m_Y - 2)};
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_GT(frame.m_Width, 0);
        const int left = std::clamp<int>(at.m_X, 0, frame.m_Width - size.m_X);
        const int top = std::clamp<int>(at.m_Y, 0, frame.m_Height - size.m_Y);
        golden_frame::CompareWithGolden(
            KORVANE_IN_GAME_GOLDEN_DIR, "in_game_unit_panel_rows",
            golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, size.m_X, size.m_Y), size.m_X, size.m_Y,
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    // The game was taken up before its session existed; the identities a
    // command reserves are still the sending machine's.
    EXPECT_EQ(CIdRegistry::GetInstance().GetMachineId(), m_InGame->GetSession()->GetMachineId());
    const SGuiPoint newUnitAt = RestOnButton(buttons->GetWindow()->FindButton("newunitbutton"));
    ASSERT_NE(newUnitAt.m_X, 0) << "the pointer reaches the new-unit button";
    PushClick(GetSdlWindow(), newUnitAt);
    frames(1);
    const CID pending = buttons->GetPendingNewUnit();
    ASSERT_FALSE(pending.IsNull()) << "the click asked for a unit";
    runUntil([pending] { return CRef<CUnit>::Resolve(pending) != nullptr; });
    frames(1);
    CUnit* created = CRef<CUnit>::Resolve(pending);
    ASSERT_NE(created, nullptr) << "the command ran";
    EXPECT_TRUE(created->IsSelected()) << "the new unit joins the selection";
    EXPECT_TRUE(buttons->GetPendingNewUnit().IsNull());
    m_InGame->ClearSelection();
    m_InGame->AddToSelection(*division);
    frames(1);

    const SGuiPoint disbandAt = RestOnButton(buttons->GetWindow()->FindButton("disbandbutton"));
    ASSERT_NE(disbandAt.m_X, 0) << "the pointer reaches the disband button";
    PushClick(GetSdlWindow(), disbandAt);
    frames(2);
    auto* dialog = dynamic_cast<CConfirmDisband*>(m_InGame->FindFrontDialog());
    ASSERT_NE(dialog, nullptr) << "disbanding asks first";
    ASSERT_NE(dialog->GetWindow(), nullptr);
    const SGuiPoint agreeAt = RestOnButton(dialog->GetWindow()->GetAgreeButton());
    ASSERT_NE(agreeAt.m_X, 0) << "the pointer reaches the agree button";
    PushClick(GetSdlWindow(), agreeAt);
    frames(1);
    runUntil([divisionId] { return CRef<CUnit>::Resolve(divisionId) == nullptr; });
    EXPECT_EQ(CRef<CUnit>::Resolve(divisionId), nullptr) << "the division is gone";
    EXPECT_TRUE(m_InGame->GetUpdateables().empty());

    // The rows of a gone unit show what they showed and answer nothing.
    EXPECT_TRUE(buttons->GetTooltip(buttons->GetWindow()->FindButton("disbandbutton")).m_Texts[0].empty());
    m_InGame->ClearSelection();
}

// A division of the player's and the headquarters above it are given plans
// by commands: the division an objective in a neighbouring province, the
// headquarters an axis into it. A click on the division shows the plans'
// marks: its objective's marker and label and the two arrows of its
// superior's axis, beside those of the player's other planned units. An
// objective toggled on by a command joins them; emptying the selection takes
// them away; the plans are put back.
TEST_F(InGameWindow, AClickOnAPlannedArmyShowsItsObjectivesAndAxis)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountry* player = state.GetLocalTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const CGoldenScreenHold hold(*m_InGame);
    m_InGame->ClearSelection();
    RunFrames(1);
    CMapCamera& camera = *m_InGame->GetCamera();
    camera.SetHeight(60.0f);
    // The first division of the player's that can be clicked, with a
    // headquarters above it and land beside it.
    CUnit* division = nullptr;
    CUnit* headquarters = nullptr;
    CProvince* target = nullptr;
    SGuiPoint divisionAt;
    for (CUnit* unit : LandUnitsOf(*player))
    {
        CUnit* above = unit->GetParent();
        while (above != nullptr && !CPlanMarks::DrawsAxis(*above))
            above = above->GetParent();
        CProvince* next = nullptr;
        for (const SAdjacency& adjacency : unit->GetLocation()->GetTemplate()->GetAdjacencies())
            if (CProvince* land = state.GetProvince(adjacency.m_Neighbour);
                next == nullptr && land != nullptr && land->GetTemplate() != nullptr && land->GetTemplate()->IsLand())
                next = land;
        if (unit->GetLevel() != LEVEL_DIVISION || above == nullptr || next == nullptr)
            continue;
        m_InGame->CentreOnProvince(*unit->GetLocation());
        SettleCamera(camera, [] { RunFrames(1); });
        if (FindPickPoint(*m_InGame->GetGraphicalMap(), [unit](CSelectable* object, int) { return object == unit; },
                          divisionAt))
        {
            division = unit;
            headquarters = above;
            target = next;
            break;
        }
    }
    ASSERT_NE(division, nullptr) << "no division of the player's under a headquarters can be clicked";
    const int from = division->GetLocation()->GetProvinceID();
    const CUnitPlan divisionPlan = division->GetPlan();
    const CUnitPlan headquartersPlan = headquarters->GetPlan();
    CSession& session = *m_InGame->GetSession();
    session.PostCommand(std::make_unique<CActivateUnitPlanCommand>(*division, true, false));
    session.PostCommand(std::make_unique<CSetPlanObjectivesCommand>(
        *division, std::vector<CObjective>{CObjective(target->GetProvinceID(), 100, 0, false)}));
    session.PostCommand(std::make_unique<CSetPlanAxisCommand>(
        *headquarters, std::vector<int>{from, target->GetProvinceID()}, std::vector<int>{}));
    RunFrames(3);
    ASSERT_TRUE(division->GetPlan().IsActive());
    ASSERT_EQ(division->GetPlan().GetObjectives().size(), 1u);
    ASSERT_EQ(headquarters->GetPlan().GetPath(), (std::vector<int>{from, target->GetProvinceID()}));

    PushMotion(GetSdlWindow(), divisionAt);
    RunFrames(2);
    PushClick(GetSdlWindow(), divisionAt);
    RunFrames(2);
    ASSERT_EQ(m_InGame->GetSelectedObject(), division);
    const CPlanMarks& marks = m_InGame->GetPlanMarks();
    const auto own = std::find_if(marks.GetObjectives().begin(), marks.GetObjectives().end(),
                                  [](const SObjectiveMark& mark) { return mark.m_Variant == CPlanMarks::OWN_VARIANT; });
    ASSERT_NE(own, marks.GetObjectives().end());
    EXPECT_EQ(own->m_Province, target->GetProvinceID());
    EXPECT_EQ(own->m_LabelType, CPlanMarks::OWN_LABEL);
    ASSERT_NE(own->m_pLabel, nullptr);
    EXPECT_EQ(own->m_pLabel->GetLabelText(), target->GetName());
    int superiorAxes = 0;
    for (const SAxisArrow& axis : marks.GetAxisArrows())
    {
        ASSERT_NE(axis.m_pArrow, nullptr) << axis.m_Type;
        EXPECT_TRUE(axis.m_pArrow->HasMesh()) << axis.m_Type;
        superiorAxes += axis.m_Type == CPlanMarks::OTHER_AXIS_ARROW &&
                        axis.m_Path == std::vector<int>{from, target->GetProvinceID()};
    }
    EXPECT_EQ(superiorAxes, 2);
    const C3dObject* marker = m_InGame->GetGraphicalMap()->FindEntry(target->GetProvinceID())->m_ObjectiveMarker.m_pObject;
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsVisible());
    {
        // The division's panels stand aside: the map's marks are the picture.
        ASSERT_NE(m_InGame->GetSelectedUnitPanels(), nullptr);
        CSelectedUnitPanels& panels = *m_InGame->GetSelectedUnitPanels();
        panels.GetSingleUnitPanel().SetHorizontalPosition(panels.GetSingleUnitPanel().GetHomeX() - SCREEN_WIDTH);
        for (const auto& view : panels.GetViews())
            if (view->GetWindow() != nullptr)
                view->GetWindow()->Hide();
        m_InGame->GetMinimapOverlay()->SetState(0);
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_FALSE(frame.m_Pixels.empty());
        panels.GetSingleUnitPanel().SetHorizontalPosition(panels.GetSingleUnitPanel().GetHomeX());
        for (const auto& view : panels.GetViews())
            if (view->GetWindow() != nullptr)
                view->GetWindow()->Show();
        // The units' models and the trees move with the real clock.
        constexpr int ANIMATED_CHANNELS = 40000;
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_plan_marks", frame.m_Pixels,
                                        frame.m_Width, frame.m_Height,
                                        reinterpret_cast<const char*>(glGetString(GL_VERSION)), ANIMATED_CHANNELS);
    }

    // An objective toggled on by a command shows at once.
    const auto ownCount = [&marks] {
        return std::count_if(marks.GetObjectives().begin(), marks.GetObjectives().end(),
                             [](const SObjectiveMark& mark) { return mark.m_Variant == CPlanMarks::OWN_VARIANT; });
    };
    session.PostCommand(std::make_unique<CTogglePlanObjectiveCommand>(*division, from));
    RunFrames(2);
    EXPECT_EQ(ownCount(), 2);

    m_InGame->ClearSelection();
    RunFrames(2);
    EXPECT_TRUE(marks.GetObjectives().empty());
    EXPECT_TRUE(marks.GetAxisArrows().empty());
    EXPECT_FALSE(marker->IsVisible());
    session.PostCommand(std::make_unique<CActivateUnitPlanCommand>(*division, divisionPlan.IsActive(), false));
    session.PostCommand(std::make_unique<CSetPlanObjectivesCommand>(*division, divisionPlan.GetObjectives()));
    session.PostCommand(std::make_unique<CSetPlanAxisCommand>(*headquarters, headquartersPlan.GetPath(),
                                                              headquartersPlan.GetPath2()));
    RunFrames(2);
    EXPECT_EQ(division->GetPlan().IsActive(), divisionPlan.IsActive());
    EXPECT_EQ(headquarters->GetPlan().GetPath(), headquartersPlan.GetPath());
}

// A corps' rows in the generated panel window: the army above it, its plan
// row, its orders and its two divisions, the divisions as the picture keeps
// them; a click on a division's row selects it alone, and once the corps is
// handed to the military AI its air stance is chosen from the shared list
// with the mouse.
TEST_F(InGameWindow, AHeadquartersRowsShowItsChainAndAnswerTheMouse)
{
    class CWindowPanelHost : public CUnitPanelHost
    {
    public:
        void RequestRebuild() override { ++m_Rebuilds; }
        void OpenUpgradeSelection(CSubUnitEntry&) override {}
        void CloseUpgradeSelection() override {}
        const CSubUnitEntry* GetUpgradeSelectionOwner() const override { return nullptr; }
        int m_Rebuilds = 0;
    };
    CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    ASSERT_NE(infantry, nullptr);
    CProvince* quiet = nullptr;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        if (quiet != nullptr || province == nullptr || province->GetController() != player->GetTag() ||
            province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
            continue;
        bool alone = true;
        for (const CUnit* present : province->GetUnits())
            alone = alone && present->GetOwner() == player->GetTag();
        if (alone)
            quiet = province;
    }
    ASSERT_NE(quiet, nullptr);
    // The chain made for the test, so that its rows show the same whatever
    // the tests before did.
    const auto make = [&](int level, const char* name, int brigades, CUnit* parent) -> CUnit& {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->RegisterId(CUnit::TakeNewId());
        made->SetOwner(player->GetTag());
        CUnit& unit = player->AddUnit(std::move(made));
        for (int i = 0; i < brigades; ++i)
        {
            std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
            brigade->RegisterId(CUnit::TakeNewId());
            brigade->SetDefinition(*infantry);
            brigade->SetName(std::string(name) + " Brigade " + std::to_string(i + 1));
            brigade->SetStrength(infantry->GetStatistic(STAT_MAX_STRENGTH));
            brigade->SetExperience(CFixedPoint());
            unit.AddSubUnit(std::move(brigade));
        }
        unit.RecalculateStats(true);
        for (const auto& brigade : unit.GetSubUnits())
            brigade->SetOrganisation(brigade->GetMaxOrganisation(false, false));
        unit.SetLocation(quiet);
        unit.SetName(name);
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    };
    CUnit& army = make(LEVEL_ARMY, "Panel Army", 1, nullptr);
    CUnit& corps = make(LEVEL_CORPS, "Panel Corps", 1, &army);
    CUnit& first = make(LEVEL_DIVISION, "First Panel Division", 2, &corps);
    make(LEVEL_DIVISION, "Second Panel Division", 2, &corps);
    m_InGame->ClearSelection();
    m_InGame->AddToSelection(corps);

    CWindow* panel = s_App->GetGui()->CreateWindowIn("single_unitpanel", m_InGame->GetRootWindow());
    ASSERT_NE(panel, nullptr);
    CListBox* list = panel->FindListBox("list");
    ASSERT_NE(list, nullptr);
    if (CWindow* popup = panel->FindWindow("select_upgrade_window"))
        popup->Hide();
    CWindow* stances = panel->FindWindow("sup_stance_change_window");
    ASSERT_NE(stances, nullptr);
    stances->Hide();
    CWindowPanelHost host;
    struct SRowsGuard
    {
        CListBox* m_List;
        CWindow* m_Panel;
        ~SRowsGuard()
        {
            m_List->DeleteAllRows();
            m_Panel->Destroy();
        }
    } guard{list, panel};
    list->AddRow(new CParentUnitEntry(*m_InGame, army), false);
    auto* objectives = new CObjectivesEntry(*m_InGame, corps, host);
    list->AddRow(objectives, false);
    list->AddRow(new CCurrentOrdersEntry(*m_InGame, corps), false);
    auto* children = new CWindowForChildUnitsEntry(*m_InGame, corps);
    list->AddRow(children, false);
    panel->Show();
    list->Relayout();
    const auto frames = [list](int count) {
        for (int frame = 0; frame < count; ++frame)
        {
            RunFrames(1);
            list->RefreshRows();
        }
    };
    CListBox* inner = children->GetInnerList();
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->GetRowCount(), 2);
    {
        const CGoldenScreenHold hold(*m_InGame);
        PushMotion(GetSdlWindow(), {SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2});
        frames(2);
        // The division rows, whose backgrounds hide the map behind them.
        SGuiPoint at{};
        for (const SGuiPoint step : {panel->GetLayoutPosition(), list->GetLayoutPosition(), children->GetPosition(),
                                     inner->GetLayoutPosition(), inner->GetOptions().front()->GetPosition()})
        {
            at.m_X = static_cast<std::int16_t>(at.m_X + step.m_X);
            at.m_Y = static_cast<std::int16_t>(at.m_Y + step.m_Y);
        }
        const SGuiPoint rowSize = inner->GetOptions().front()->GetSize();
        at.m_Y = static_cast<std::int16_t>(at.m_Y + 1);
        const SGuiPoint size{rowSize.m_X, static_cast<std::int16_t>(2 * rowSize.m_Y - 2)};
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_GT(frame.m_Width, 0);
        const int left = std::clamp<int>(at.m_X, 0, frame.m_Width - size.m_X);
        const int top = std::clamp<int>(at.m_Y, 0, frame.m_Height - size.m_Y);
        golden_frame::CompareWithGolden(
            KORVANE_IN_GAME_GOLDEN_DIR, "in_game_headquarters_rows",
            golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, size.m_X, size.m_Y), size.m_X, size.m_Y,
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    // A division's row: the division alone selected after the click.
    auto* firstRow = dynamic_cast<CChildUnitEntry*>(inner->GetOptions().front());
    ASSERT_NE(firstRow, nullptr);
    ASSERT_EQ(firstRow->GetUnit(), &first);
    const SGuiPoint selectAt = RestOnButton(firstRow->GetWindow()->FindButton("select"));
    ASSERT_NE(selectAt.m_X, 0) << "the pointer reaches the division's row";
    PushClick(GetSdlWindow(), selectAt);
    frames(2);
    EXPECT_TRUE(first.IsSelected());
    EXPECT_FALSE(corps.IsSelected());
    EXPECT_EQ(m_InGame->GetSelectionCount(), 1);
    m_InGame->ClearSelection();
    m_InGame->AddToSelection(corps);

    // The air stance from the list its row opens in the panel's shared
    // window: the choice closes the list and posts the plan command.
    auto* air = new CUnitAirStanceEntry(*m_InGame, corps, stances);
    list->AddRow(air, false);
    list->Relayout();
    frames(2);
    const SGuiPoint stanceAt = RestOnButton(air->GetWindow()->FindButton("stance"));
    ASSERT_NE(stanceAt.m_X, 0) << "the pointer reaches the stance button";
    PushClick(GetSdlWindow(), stanceAt);
    frames(2);
    ASSERT_TRUE(stances->IsVisible()) << "the click opened the list";
    CListBox* choices = stances->FindListBox("list");
    ASSERT_EQ(choices->GetRowCount(), static_cast<int>(SUPPORT_STANCE_COUNT));
    CCommandList before;
    m_InGame->GetSession()->GetEndpoint().CopyWaitingCommands(before);
    const SGuiPoint choiceAt =
        RestOnButton(choices->GetOptions()[SUPPORT_STANCE_ATTACK]->GetWindow()->FindButton("stance"));
    ASSERT_NE(choiceAt.m_X, 0) << "the pointer reaches the choice";
    PushClick(GetSdlWindow(), choiceAt);
    frames(1);
    EXPECT_FALSE(stances->IsVisible()) << "a choice closes the list";
    CCommandList after;
    m_InGame->GetSession()->GetEndpoint().CopyWaitingCommands(after);
    int plans = 0;
    for (std::size_t i = before.size(); i < after.size(); ++i)
        plans += dynamic_cast<const CSetPlanAttributesCommand*>(after[i].get()) != nullptr ? 1 : 0;
    EXPECT_EQ(plans, 1) << "the choice posted the plan command";
    m_InGame->ClearSelection();
}

// A selected division's unit panel and single-unit panel as the player sees
// them; the leader button opens the leader choice, a row's assign names the
// leader in the panel once its command has run, and a name typed into the
// single-unit panel is the unit's once Escape has closed the panel.
TEST_F(InGameWindow, TheSelectedUnitsPanelsOpenTheLeaderChoiceAndRenameTheUnit)
{
    CCountry* player = m_InGame->GetPlayerTag().GetCountry();
    ASSERT_NE(player, nullptr);
    const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
    ASSERT_NE(infantry, nullptr);
    std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
    made->RegisterId(CUnit::TakeNewId());
    made->SetOwner(player->GetTag());
    CUnit* division = &player->AddUnit(std::move(made));
    for (const char* name : {"First Brigade", "Second Brigade"})
    {
        std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
        brigade->RegisterId(CUnit::TakeNewId());
        brigade->SetDefinition(*infantry);
        brigade->SetName(name);
        brigade->SetStrength(infantry->GetStatistic(STAT_MAX_STRENGTH));
        brigade->SetExperience(CFixedPoint());
        division->AddSubUnit(std::move(brigade));
    }
    division->RecalculateStats(true);
    for (const auto& brigade : division->GetSubUnits())
        brigade->SetOrganisation(brigade->GetMaxOrganisation(false, false));
    CProvince* quiet = nullptr;
    for (CProvince* province : CCurrentGameState::Get().GetProvinces())
    {
        if (quiet != nullptr || province == nullptr || province->GetController() != player->GetTag() ||
            province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand())
            continue;
        bool alone = true;
        for (const CUnit* present : province->GetUnits())
            alone = alone && present->GetOwner() == player->GetTag();
        if (alone)
            quiet = province;
    }
    ASSERT_NE(quiet, nullptr);
    division->SetLocation(quiet);
    division->SetName("Panel Army");
    const CID divisionId = division->GetId();
    m_InGame->ClearSelection();
    m_InGame->AddToSelection(*division);
    RunFrames(2);
    CSelectedUnitPanels* panels = m_InGame->GetSelectedUnitPanels();
    ASSERT_NE(panels, nullptr);
    // One selected unit: its row of the selection stays hidden, and the
    // single-unit panel's own unit panel stands for it.
    ASSERT_NE(panels->FindView(*division), nullptr);
    EXPECT_FALSE(panels->FindView(*division)->IsShown());
    CSingleUnitPanel& single = panels->GetSingleUnitPanel();
    ASSERT_TRUE(single.IsShown());
    ASSERT_GE(single.GetList()->GetRowCount(), 1);
    auto* view = dynamic_cast<CUnitView*>(single.GetList()->GetOptions().front());
    ASSERT_NE(view, nullptr);
    const auto runUntil = [this](const std::function<bool()>& done) {
        const bool paused = m_InGame->IsPaused();
        if (paused)
            m_InGame->TogglePause();
        CCurrentGameState::Get().SetSpeed(CGameState::FASTEST_SPEED);
        for (int frame = 0; frame < 600 && !done(); ++frame)
            RunFrames(1);
        if (paused)
            m_InGame->TogglePause();
    };
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    {
        const CGoldenScreenHold hold(*m_InGame);
        PushMotion(GetSdlWindow(), {SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2});
        RunFrames(2);
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_GT(frame.m_Width, 0);
        // The single-unit panel's first two rows (its unit panel, which
        // stands for the selection's own row, and the status strip), below
        // the outliner that shows through the panel.
        const CListBox* list = single.GetList();
        ASSERT_GE(list->GetRowCount(), 2);
        const CStandardlistboxItem* first = list->GetOptions()[0];
        const SGuiPoint panelAt = single.GetWindow()->GetLayoutPosition();
        const int left = panelAt.m_X + list->GetLayoutPosition().m_X + first->GetPosition().m_X;
        const int top = panelAt.m_Y + list->GetLayoutPosition().m_Y + first->GetPosition().m_Y;
        const int width = first->GetSize().m_X;
        const int height = first->GetSize().m_Y + list->GetOptions()[1]->GetSize().m_Y;
        ASSERT_TRUE(left >= 0 && top >= 0 && left + width <= frame.m_Width && top + height <= frame.m_Height);
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_single_unit_panel",
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, width, height),
                                        width, height, glVersion);
    }

    const SGuiPoint leaderAt = RestOnButton(view->GetWindow()->FindButton("leader_button"));
    ASSERT_NE(leaderAt.m_X, 0) << "the pointer reaches the leader button";
    PushClick(GetSdlWindow(), leaderAt);
    RunFrames(2);
    CLeaderAssignmentPanel* leaders = view->GetLeaderPanel();
    ASSERT_NE(leaders, nullptr) << "the click opened the leader choice";
    ASSERT_TRUE(leaders->IsWindowVisible());
    // Where the choice stands follows the panels above it, and its
    // see-through background the map moving behind it: the picture is no
    // golden. Its rows are the owner's leaders.
    CloseMessagePopups();
    EXPECT_GT(leaders->GetLeaderList()->GetRowCount(), 0);
    // The first leader the unit may take.
    CLeaderAssignmentEntry* row = nullptr;
    for (CStandardlistboxItem* option : leaders->GetLeaderList()->GetOptions())
    {
        auto* entry = dynamic_cast<CLeaderAssignmentEntry*>(option);
        if (row == nullptr && entry != nullptr && entry->GetLeader() != nullptr &&
            division->CanAssignLeader(true, *entry->GetLeader()))
            row = entry;
    }
    ASSERT_NE(row, nullptr) << "a leader the division may take";
    const std::string name = row->GetLeader()->GetName();
    const CID leaderId = row->GetLeader()->GetId();
    const SGuiPoint assignAt = RestOnButton(row->GetWindow()->FindButton("leader_button"));
    ASSERT_NE(assignAt.m_X, 0) << "the pointer reaches the row's assign button";
    PushClick(GetSdlWindow(), assignAt);
    RunFrames(1);
    runUntil([division, leaderId] { return division->GetLeader().GetId() == leaderId; });
    RunFrames(1);
    EXPECT_EQ(division->GetLeader().GetId(), leaderId) << "the command ran";
    EXPECT_NE(view->GetWindow()->FindTextBox("unitleader")->GetShownText().find(name), std::string::npos);
    RunFrames(1);
    EXPECT_EQ(view->GetLeaderPanel(), nullptr) << "the hidden choice is let go";

    // The single-unit panel's own unit panel takes the typed name.
    CUnitView* own = view;
    CEditBox* edit = own->GetWindow()->FindEditBox("unitname");
    ASSERT_NE(edit, nullptr);
    edit->SetText("Renamed Army");
    PushKeyPress(GetSdlWindow(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    RunFrames(2);
    EXPECT_EQ(m_InGame->GetSelectionCount(), 0) << "Escape emptied the selection";
    EXPECT_FALSE(single.IsShown());
    runUntil([divisionId] {
        const CUnit* unit = CRef<CUnit>::Resolve(divisionId);
        return unit != nullptr && unit->GetName() == "Renamed Army";
    });
    const CUnit* renamed = CRef<CUnit>::Resolve(divisionId);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->GetName(), "Renamed Army");
    // The division goes again, so that the tests after this one find the game as before.
    division->SetLeader(CNullLeader::GetInstance());
    CCurrentGameState::Get().DestroyUnit(*division, false, false);
    RunFrames(1);
    CloseMessagePopups();
}

// The top bar's diplomacy button opens the screen over the map with the
// minimap gone, drawn as its golden picture between the top bar and the menu
// bar; a second press closes it and the minimap comes back.
TEST_F(InGameWindow, TheDiplomacyButtonOpensItsScreenAndASecondPressClosesIt)
{
    CTopBar* topBar = m_InGame->GetTopBar();
    ASSERT_TRUE(topBar != nullptr && topBar->GetWindow() != nullptr);
    CCountryView* diplomacy = m_InGame->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN);
    ASSERT_NE(diplomacy, nullptr);
    ASSERT_FALSE(m_InGame->IsCountryViewOpen());
    ASSERT_NE(m_InGame->GetMinimap(), nullptr);
    ASSERT_TRUE(m_InGame->GetMinimap()->IsVisible());
    const CGoldenScreenHold hold(*m_InGame);
    RunFrames(1);
    const auto press = [topBar]() {
        const SGuiPoint at = RestOnButton(topBar->GetWindow()->FindButton("topbarbutton_diplo"));
        ASSERT_NE(at.m_X, 0) << "the pointer reaches the diplomacy button";
        PushClick(GetSdlWindow(), at);
        RunFrames(2);
        PushMotion(GetSdlWindow(), {10, SCREEN_HEIGHT / 2});
        RunFrames(2);
    };

    press();
    ASSERT_TRUE(diplomacy->IsOpen());
    EXPECT_FALSE(m_InGame->GetMinimap()->IsVisible());
    EXPECT_FALSE(m_InGame->GetMinimapOverlay()->IsVisible());
    {
        // The map shows through the screen's panel: the camera looks past
        // the map's edge while the screen is drawn, and goes back after.
        CMapCamera& camera = *m_InGame->GetCamera();
        const float cameraX = camera.GetTargetX();
        const float cameraZ = camera.GetTargetZ();
        camera.JumpTo(64.0f, -4000.0f);
        const SReadFrame frame = DrawAndReadFrame();
        camera.JumpTo(cameraX, cameraZ);
        ASSERT_GT(frame.m_Width, 0);
        const int top = topBar->GetWindow()->GetSize().m_Y;
        const int bottom = frame.m_Height - m_InGame->GetScreen()->GetMenuBar()->GetSize().m_Y;
        ASSERT_LT(top, bottom);
        // The alert strip stands over the screen, and which of its icons show
        // depends on when its three-second evaluation fell: its band is left
        // out of the picture.
        const int strip = top + 2 * (ALERT_ICON_SIZE + ALERT_BANNER_HEIGHT);
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, "in_game_diplomacy_screen",
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, 0, strip, frame.m_Width,
                                                           bottom - strip),
                                        frame.m_Width, bottom - strip, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    press();
    EXPECT_FALSE(m_InGame->IsCountryViewOpen());
    EXPECT_TRUE(m_InGame->GetMinimap()->IsVisible());
    EXPECT_TRUE(m_InGame->GetMinimapOverlay()->IsVisible());
}

TEST_F(InGameWindow, ResigningLeadsToTheEndOfGameScreenAndItsExitReturnsToTheMenu)
{
    SDL_Window* window = GetSdlWindow();
    // A message's popup left open goes with the game: it names the game's
    // countries and calls the shell back.
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage(handler, m_InGame, &CInGameIdler::GoToMessageProvince,
                CMessage(handler.GetMessageType(MESSAGE_WEDECLWAR), {}, nullptr, {}, {}, m_InGame->GetPlayerTag()));
    m_InGame->OpenResignDialog();
    RunFrames(1);
    ASSERT_EQ(m_InGame->GetUpdateables().size(), 2u);
    ASSERT_NE(dynamic_cast<CMessageDialog*>(m_InGame->GetUpdateables().front().m_Updateable), nullptr);
    auto* dialog = dynamic_cast<CQuitDialog*>(m_InGame->GetUpdateables().back().m_Updateable);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetWindow(), nullptr);
    const SGuiPoint agreeAt = RestOnButton(dialog->GetWindow()->GetAgreeButton());
    ASSERT_NE(agreeAt.m_X, 0) << "the pointer reaches the dialog's agree button";
    PushClick(window, agreeAt);
    RunFrames(3);
    auto* endOfGame = dynamic_cast<CBackEndIdler*>(s_App->GetCurrentIdler());
    ASSERT_NE(endOfGame, nullptr) << "the agreed resignation shows the end-of-game screen";
    ASSERT_NE(endOfGame->GetWindow(), nullptr);

    const SGuiPoint exitAt = RestOnButton(endOfGame->GetWindow()->FindButton(CBackEndIdler::EXIT_BUTTON));
    ASSERT_NE(exitAt.m_X, 0) << "the pointer reaches Exit";
    PushClick(window, exitAt);
    RunFrames(3);
    auto* menu = dynamic_cast<CFrontEnd*>(s_App->GetCurrentIdler());
    ASSERT_NE(menu, nullptr) << "Exit returns to the front end";
    EXPECT_NE(menu->GetMainWindow(), nullptr);
    EXPECT_FALSE(CCurrentGameState::Get().GetLocalTag().IsValid()) << "nobody plays on the main menu";
}

// The order dialogs as the player reaches them with the mouse over the
// running game: a right click for a wing opens the air dialog over the
// coloured map, the circle shape and a second province shape its targets
// and accept gives the wing the mission; Ctrl and a right click give an army
// the land dialog, whose date steps and accept sends the march; a fleet's
// dialog lists an escort for an own convoy at sea.
class OrderDialogWindow : public InGameWindow
{
protected:
    void SetUp() override
    {
        InGameWindow::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!m_InGame->IsPaused())
            m_InGame->TogglePause();
        m_InGame->ClearSelection();
        m_InGame->GetCamera()->SetHeight(60.0f);
    }
    void TearDown() override
    {
        if (m_InGame != nullptr)
        {
            m_InGame->CloseOrdersView();
            m_InGame->ClearSelection();
            RunFrames(2);
        }
    }
    // The dialog's part of the frame against its golden picture.
    void CompareDialog(const COrdersView& view, const char* name) const
    {
        const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const SReadFrame frame = DrawAndReadFrame();
        ASSERT_FALSE(frame.m_Pixels.empty());
        const SGuiPoint at = view.GetWindow()->GetLayoutPosition();
        const SGuiPoint size = view.GetWindow()->GetSize();
        const int left = std::clamp<int>(at.m_X, 0, frame.m_Width - 1);
        const int top = std::clamp<int>(at.m_Y, 0, frame.m_Height - 1);
        const int width = std::min<int>(size.m_X, frame.m_Width - left);
        const int height = std::min<int>(size.m_Y, frame.m_Height - top);
        ASSERT_GT(width, 0) << at.m_X << "," << at.m_Y << " " << size.m_X << "x" << size.m_Y;
        ASSERT_GT(height, 0) << at.m_X << "," << at.m_Y << " " << size.m_X << "x" << size.m_Y;
        // The map shows through the panel: its animated units and trees move
        // with the real clock; a wrong dialog differs in far more channels.
        constexpr int MAP_BEHIND_CHANNELS = 20000;
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, left, top, width, height), width,
                                        height, glVersion, MAP_BEHIND_CHANNELS);
    }
    // A point where the map picks the province itself, under no window and
    // outside the open dialog, the map centred on it.
    bool FindProvincePoint(const CProvince& province, SGuiPoint& at) const
    {
        m_InGame->CentreOnProvince(const_cast<CProvince&>(province));
        SettleCamera(*m_InGame->GetCamera(), [] { RunFrames(1); });
        const COrdersView* view = m_InGame->GetOrdersView();
        const auto covered = [view](SGuiPoint point) {
            if (view == nullptr || view->GetWindow() == nullptr)
                return false;
            const SGuiPoint corner = view->GetWindow()->GetLayoutPosition();
            const SGuiPoint size = view->GetWindow()->GetSize();
            return point.m_X >= corner.m_X && point.m_X < corner.m_X + size.m_X && point.m_Y >= corner.m_Y &&
                   point.m_Y < corner.m_Y + size.m_Y;
        };
        return WalkPickGrid(1024, 768, [&](SGuiPoint point) {
            if (covered(point) || TopElementAt(*s_App->GetGraphics(), point) != nullptr || !PicksWanted(*m_InGame->GetGraphicalMap(),
                                               [&province](CSelectable* object, int id) {
                                                   return object == &province && id == province.GetProvinceID();
                                               },
                                               point))
                return false;
            at = point;
            return true;
        });
    }
    void ClickElement(const CGuiObject* element)
    {
        ASSERT_NE(element, nullptr);
        const SGuiPoint at = RestOnButton(element);
        ASSERT_FALSE(at.m_X == 0 && at.m_Y == 0) << element->GetName() << " is not under the pointer anywhere";
        PushClick(GetSdlWindow(), at);
        RunFrames(2);
    }
    static std::vector<CProvince*> LandNeighbours(const CProvince& province)
    {
        std::vector<CProvince*> found;
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
            if (CProvince* next = CCurrentGameState::Get().GetProvince(adjacency.m_Neighbour);
                next != nullptr && next->GetTemplate() != nullptr && next->GetTemplate()->IsLand())
                found.push_back(next);
        return found;
    }
    static void PushControl(bool down) { PushControlKey(GetSdlWindow(), down); }
};

TEST_F(OrderDialogWindow, AWingIsGivenACircleOfTargetsWithTheMouse)
{
    const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CUnit* wing = nullptr;
    for (const std::unique_ptr<CUnit>& unit : player->GetUnits().GetUnits())
        if (wing == nullptr && unit->IsAir() && !unit->GetSubUnits().empty() && unit->GetBase() != nullptr &&
            !unit->GetBase()->IsCarrier() && unit->GetLocation() != nullptr && LandNeighbours(*unit->GetLocation()).size() >= 2)
            wing = unit.get();
    ASSERT_NE(wing, nullptr) << "the player has no wing at an air base";
    const std::vector<CProvince*> neighbours = LandNeighbours(*wing->GetLocation());
    CProvince& target = *neighbours[0];
    CProvince& second = *neighbours[1];
    m_InGame->SelectUnit(*wing);
    SGuiPoint targetAt;
    ASSERT_TRUE(FindProvincePoint(target, targetAt));
    PushRightClick(GetSdlWindow(), targetAt);
    RunFrames(3);
    auto* view = dynamic_cast<CAirOrdersView*>(m_InGame->GetOrdersView());
    ASSERT_NE(view, nullptr) << "the right click opened the air dialog";
    EXPECT_EQ(&view->GetTargetProvince(), &target);
    EXPECT_EQ(m_InGame->GetMapMode(), MAPMODE_KEEP_COLORS);
    ASSERT_NE(view->GetPreview(), nullptr) << "a mission is chosen";
    CompareDialog(*view, "order_dialog_air");

    ClickElement(view->GetWindow()->FindButton("circle_target_button"));
    EXPECT_EQ(view->GetShape(), CAirOrder::SHAPE_CIRCLE);
    SGuiPoint secondAt;
    ASSERT_TRUE(FindProvincePoint(second, secondAt));
    PushRightClick(GetSdlWindow(), secondAt);
    RunFrames(3);
    ASSERT_EQ(m_InGame->GetOrdersView(), view) << "the click went to the dialog";
    EXPECT_EQ(view->GetSecondTarget(), &second);
    const int mission = view->GetPreview()->GetType();
    std::vector<int> targets;
    for (const CProvince* province : view->GetPreview()->GetTargets())
        targets.push_back(province->GetProvinceID());
    ASSERT_FALSE(targets.empty());
    const CGuiObject* accept = view->GetWindow()->FindButton("accept");
    ASSERT_TRUE(dynamic_cast<const CButton*>(accept) != nullptr && !dynamic_cast<const CButton*>(accept)->IsDisabled())
        << view->GetSelectedName();
    ClickElement(accept);
    RunFrames(3);
    EXPECT_EQ(m_InGame->GetOrdersView(), nullptr);
    EXPECT_NE(m_InGame->GetMapMode(), MAPMODE_KEEP_COLORS) << "the map mode is given back";
    ASSERT_EQ(wing->GetOrder().GetType(), mission);
    const auto* flown = dynamic_cast<const CAirOrder*>(&wing->GetOrder());
    ASSERT_NE(flown, nullptr);
    std::vector<int> held;
    for (const CProvince* province : flown->GetTargets())
        held.push_back(province->GetProvinceID());
    EXPECT_EQ(held, targets);
}

TEST_F(OrderDialogWindow, ControlAndARightClickGiveAnArmyTheLandDialog)
{
    const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CUnit* army = nullptr;
    CProvince* target = nullptr;
    for (CUnit* unit : LandUnitsOf(*player))
        if (army == nullptr && !unit->GetSubUnits().empty() && (target = FindOwnNeighbour(*unit)) != nullptr)
            army = unit;
    ASSERT_NE(army, nullptr);
    m_InGame->SelectUnit(*army);
    SGuiPoint at;
    ASSERT_TRUE(FindProvincePoint(*target, at));
    PushControl(true);
    RunFrames(1);
    PushRightClick(GetSdlWindow(), at);
    RunFrames(2);
    PushControl(false);
    RunFrames(2);
    auto* view = dynamic_cast<CLandOrdersView*>(m_InGame->GetOrdersView());
    ASSERT_NE(view, nullptr) << "Control and a right click opened the land dialog";
    EXPECT_TRUE(army->GetPath().empty()) << "no march went out without the dialog";
    ASSERT_EQ(view->GetSelectedName(), "move_order");
    const COrvDate opened = view->GetDateWidget().m_Date;
    const auto* widget = dynamic_cast<const CWindow*>(view->GetWindow()->FindElement("start_widget"));
    ASSERT_NE(widget, nullptr);
    ClickElement(widget->FindButton("day_up"));
    COrvDate later = opened;
    later.AddHours(24);
    EXPECT_EQ(view->GetDateWidget().m_Date, later);
    CompareDialog(*view, "order_dialog_land");
    ClickElement(view->GetWindow()->FindButton("accept"));
    RunFrames(3);
    EXPECT_EQ(m_InGame->GetOrdersView(), nullptr);
    EXPECT_EQ(army->GetOrder().GetType(), TOKEN_move_order);
    EXPECT_EQ(army->GetOrder().GetTargetProvince(), target);
}

TEST_F(OrderDialogWindow, AFleetsDialogListsAnEscortForAnOwnConvoy)
{
    const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
    ASSERT_NE(player, nullptr);
    CUnit* fleet = nullptr;
    CProvince* sea = nullptr;
    for (const std::unique_ptr<CUnit>& unit : player->GetUnits().GetUnits())
        if (fleet == nullptr && unit->IsNaval() && !unit->GetSubUnits().empty() && unit->GetLocation() != nullptr)
            for (const SAdjacency& adjacency : unit->GetLocation()->GetTemplate()->GetAdjacencies())
                if (CProvince* next = CCurrentGameState::Get().GetProvince(adjacency.m_Neighbour);
                    fleet == nullptr && next != nullptr && next->GetTemplate() != nullptr && next->GetTemplate()->IsSea())
                {
                    fleet = unit.get();
                    sea = next;
                }
    ASSERT_NE(fleet, nullptr) << "the player has no fleet by the sea";
    CConvoy convoy(player->GetTag());
    convoy.RegisterId(CUnit::TakeNewId());
    sea->AddConvoy(&convoy);
    m_InGame->SelectUnit(*fleet);
    m_InGame->OpenOrdersView(COrdersView::KIND_NAVAL, *fleet, *sea);
    RunFrames(2);
    auto* view = dynamic_cast<CNavalOrdersView*>(m_InGame->GetOrdersView());
    ASSERT_NE(view, nullptr);
    const std::string escort = MakeOrderEntryName(*view->GetRowOrders().back());
    EXPECT_EQ(ParseOrderEntryName(escort).m_Target, convoy.GetId());
    CompareDialog(*view, "order_dialog_naval");
    if (view->FindRowBox(escort)->IsActive())
    {
        ClickElement(view->FindRowBox(escort));
        EXPECT_EQ(view->GetSelectedName(), escort);
        ClickElement(view->GetWindow()->FindButton("accept"));
        RunFrames(3);
        EXPECT_EQ(fleet->GetOrder().GetType(), TOKEN_convoy_escort);
        EXPECT_EQ(fleet->GetOrder().GetTargetId(), convoy.GetId());
    }
    m_InGame->CloseOrdersView();
}
} // namespace

// The battle plan window opened from the menu bar, on the same program and
// world: the buttons, rows and the map take pushed events as a player gives
// them.
class BattlePlanWindow : public InGameWindow
{
protected:
    CBattlePlanManager& Manager() const { return *m_InGame->GetBattlePlanManager(); }

    void Click(const CGuiObject* element) const
    {
        ASSERT_NE(element, nullptr);
        PushClick(GetSdlWindow(), RestOnButton(element));
        RunFrames(2);
    }

    // The box's text replaced by typing, as a player clears it and types.
    void TypeOver(const char* text) const
    {
        for (int key = 0; key < 40; ++key)
            PushKeyPress(GetSdlWindow(), SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        PushText(GetSdlWindow(), text);
        RunFrames(2);
    }

    CGuiObject* Find(const char* panel, const char* name) const
    {
        CWindow* window = Manager().GetWindow();
        if (window != nullptr && panel != nullptr)
            window = window->FindWindow(panel);
        return window != nullptr ? window->FindButton(name) : nullptr;
    }

    void OpenWindow() const
    {
        if (!Manager().IsVisible())
            Click(m_InGame->GetScreen()->GetMenuBar()->FindButton("menubar_plans_open"));
        ASSERT_TRUE(Manager().IsVisible());
    }

    // A point of the map right of the window, from the middle of the screen.
    static SGuiPoint MapAt(int dx, int dy)
    {
        return {static_cast<std::int16_t>(SCREEN_WIDTH / 2 + 120 + dx), static_cast<std::int16_t>(SCREEN_HEIGHT / 2 + dy)};
    }

    // A press that stays down for a frame, then the release.
    void Press(SGuiPoint at) const { Drag(at, at); }

    void Drag(SGuiPoint from, SGuiPoint to) const
    {
        SDL_Window* window = GetSdlWindow();
        PushMotion(window, from);
        RunFrames(2);
        PushButton(window, SDL_MOUSEBUTTONDOWN, from);
        RunFrames(1);
        constexpr int STEPS = 8;
        for (int step = 1; step <= STEPS; ++step)
        {
            PushMotion(window, {static_cast<std::int16_t>(from.m_X + (to.m_X - from.m_X) * step / STEPS),
                                static_cast<std::int16_t>(from.m_Y + (to.m_Y - from.m_Y) * step / STEPS)});
            RunFrames(1);
        }
        PushButton(window, SDL_MOUSEBUTTONUP, to);
        RunFrames(2);
    }

    // Frames in real time until the condition holds, for the plans' sending
    // every two seconds; false after six seconds.
    static bool RunUntil(const std::function<bool()>& condition)
    {
        for (int frame = 0; frame < 300; ++frame)
        {
            if (condition())
                return true;
            RunFrames(1);
            SDL_Delay(20);
        }
        return condition();
    }

    CBattlePlanDrawing* SelectedDrawing() const
    {
        const CBattlePlan* plan = Manager().GetSelectedPlan();
        return plan != nullptr ? dynamic_cast<CBattlePlanDrawing*>(plan->GetShapes()) : nullptr;
    }

    void AgreeToTheQuestion() const
    {
        const COrvDialog* question = nullptr;
        for (const auto& node : m_InGame->GetUpdateables())
            if (const auto* dialog = dynamic_cast<const COrvDialog*>(node.m_Updateable))
                question = dialog;
        ASSERT_NE(question, nullptr);
        ASSERT_NE(question->GetWindow(), nullptr);
        Click(question->GetWindow()->GetAgreeButton());
        RunFrames(1);
        EXPECT_TRUE(m_InGame->GetUpdateables().empty());
    }

    // The window stands at the left, below the top bar.
    void CompareWindow(const char* name) const
    {
        CGoldenScreenHold hold(*m_InGame);
        const SReadFrame frame = DrawAndReadFrame();
        constexpr int LEFT = 0;
        constexpr int TOP = 70;
        constexpr int WIDTH = 400;
        constexpr int HEIGHT = 660;
        ASSERT_TRUE(frame.m_Width >= LEFT + WIDTH && frame.m_Height >= TOP + HEIGHT);
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, LEFT, TOP, WIDTH, HEIGHT),
                                        WIDTH, HEIGHT, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    void CompareMap(const char* name) const
    {
        CGoldenScreenHold hold(*m_InGame);
        const SReadFrame frame = DrawAndReadFrame();
        const SGuiPoint from = MapAt(-260, -160);
        golden_frame::CompareWithGolden(KORVANE_IN_GAME_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame.m_Pixels, frame.m_Width, from.m_X, from.m_Y, 520, 320),
                                        520, 320, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }
};

// "menubar_plans_open" opens the window on the plans in play; "new_plan"
// makes a plan and asks its title, which the confirm button applies; the
// arrow tool draws the dragged arrow, the icon tool places an icon and the
// text tool a "New Text"; the plan stays on the map once the window is
// closed, and reaches the game's plans with the next sending.
TEST_F(BattlePlanWindow, ANewPlanTakesTheShapesDrawnOnTheMapAndIsSent)
{
    CloseMessagePopups();
    OpenWindow();
    EXPECT_EQ(Manager().GetCurrentTab(), CBattlePlanManager::TAB_CURRENT);
    EXPECT_TRUE(Manager().GetCurrentPlans().empty()) << "the game starts without plans";
    CompareWindow("battle_plan_window_open");

    Click(Find("actions_list_current", "new_plan"));
    ASSERT_TRUE(Manager().IsRenameMode());
    ASSERT_NE(Manager().GetNameBox(), nullptr);
    EXPECT_EQ(Manager().GetNameBox()->GetText(), GetLocalisedText("BP_NEW_PLAN"));
    TypeOver("Northern push");
    Click(Find(nullptr, "save_confirm"));
    CBattlePlan* plan = Manager().GetSelectedPlan();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetTitle(), "Northern push");
    EXPECT_FALSE(Manager().IsRenameMode());
    ASSERT_TRUE(Manager().GetToolsPanel()->IsVisible());

    Click(Find("tools", "arrows"));
    EXPECT_EQ(Manager().GetToolSettings()->GetCurrentTool(), CBattlePlanToolSettings::TOOL_ARROWS);
    Drag(MapAt(-200, 40), MapAt(150, -60));
    CBattlePlanDrawing* drawing = SelectedDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->GetArrows().size(), 1u);
    EXPECT_GT(drawing->GetArrows().front()->GetPath().size(), 2u);

    // A press on the window draws nothing, though the tool stays the arrows'.
    Drag(RestOnButton(Find("tools", "borders")), MapAt(100, 100));
    EXPECT_EQ(drawing->GetArrows().size(), 1u);

    Click(Find("tools", "icons"));
    Press(MapAt(0, 90));
    EXPECT_EQ(drawing->GetMapItems().size(), 1u);
    Click(Find("tools", "text"));
    EXPECT_EQ(Manager().GetTextBox()->GetText(), CBattlePlanManager::NEW_TEXT);
    PushMotion(GetSdlWindow(), MapAt(-80, -100));
    RunFrames(3);
    ASSERT_NE(drawing->GetPlacedText(), nullptr) << "the new text follows the pointer";
    Press(MapAt(-80, -100));
    ASSERT_EQ(drawing->GetMapItems().size(), 2u);
    EXPECT_EQ(drawing->GetMapItems().back()->GetIconText(), CBattlePlanManager::NEW_TEXT);
    Click(Find("tools", "select"));
    CompareMap("battle_plan_drawn_on_map");

    Click(Find(nullptr, "close_button"));
    EXPECT_FALSE(Manager().IsVisible());
    RunFrames(2);
    EXPECT_GE(m_InGame->GetBattlePlanLayer().GetDrawnPlanCount(), 1);
    const int index = m_InGame->GetPlayerTag().GetIndex();
    const int slot = Manager().GetOwnSlot(plan);
    ASSERT_GE(slot, 0);
    SBattlePlanRecords sent;
    ASSERT_TRUE(RunUntil([&] {
        const CBattlePlan* stored = CCurrentGameState::Get().GetBattlePlans().GetPlan(index, slot);
        if (stored != nullptr)
            stored->StoreShapes(sent);
        return stored != nullptr && !sent.m_Texts.empty();
    })) << "the last change is sent too";
    EXPECT_EQ(sent.m_Arrows.size(), 1u);
    EXPECT_EQ(sent.m_Icons.size(), 1u);
    EXPECT_EQ(sent.m_Texts.size(), 1u);
    EXPECT_EQ(CCurrentGameState::Get().GetBattlePlans().GetPlan(index, slot)->GetTitle(), "Northern push");
}

// "save_plan" asks a file name on the saved tab and writes the plan into the
// country's folder of saved plans; "remove_plan" asks, and the plan goes once
// the delete command has run; the saved tab's import brings it back.
TEST_F(BattlePlanWindow, APlanIsSavedRemovedAndImportedAgain)
{
    CloseMessagePopups();
    OpenWindow();
    Click(Find("actions_list_current", "new_plan"));
    TypeOver("Kept plan");
    Click(Find(nullptr, "save_confirm"));
    CBattlePlan* plan = Manager().GetSelectedPlan();
    ASSERT_NE(plan, nullptr);
    ASSERT_EQ(plan->GetTitle(), "Kept plan");

    Click(Find("actions_list_current", "save_plan"));
    EXPECT_TRUE(Manager().IsSaveMode());
    EXPECT_EQ(Manager().GetCurrentTab(), CBattlePlanManager::TAB_SAVED);
    EXPECT_EQ(Manager().GetNameBox()->GetText(), "Kept plan");
    TypeOver("kept");
    Click(Find(nullptr, "save_confirm"));
    EXPECT_FALSE(Manager().IsSaveMode());
    const std::string tag = m_InGame->GetPlayerTag().ToString();
    EXPECT_TRUE(std::filesystem::exists(s_UserFolder / "battle plans" / tag / "kept.pln"));
    ASSERT_FALSE(Manager().GetSavedPlans().empty());

    Click(Find(nullptr, "tab_current"));
    const int before = static_cast<int>(Manager().GetCurrentPlans().size());
    Manager().OnRowSelected(plan);
    Click(Find("actions_list_current", "remove_plan"));
    AgreeToTheQuestion();
    ASSERT_TRUE(RunUntil([&] { return static_cast<int>(Manager().GetCurrentPlans().size()) == before - 1; }));
    EXPECT_EQ(Manager().GetOwnSlot(plan), -1);

    Click(Find(nullptr, "tab_saved"));
    CListBox* list = Manager().GetPlanList();
    ASSERT_NE(list, nullptr);
    CBattlePlanEntry* kept = nullptr;
    for (CStandardlistboxItem* option : list->GetOptions())
        if (auto* row = dynamic_cast<CBattlePlanEntry*>(option); row != nullptr && row->GetPlan().GetTitle() == "Kept plan")
            kept = row;
    ASSERT_NE(kept, nullptr);
    Click(kept->GetWindow()->FindCheckBox("background_button"));
    ASSERT_NE(Manager().GetSelectedPlan(), nullptr);
    EXPECT_FALSE(Manager().GetSelectedPlan()->IsLive());
    Click(Find("actions_list_saved", "load_plan"));
    EXPECT_EQ(Manager().GetCurrentTab(), CBattlePlanManager::TAB_SAVED) << "the tab stays";
    EXPECT_EQ(static_cast<int>(Manager().GetCurrentPlans().size()), before);
    EXPECT_EQ(Manager().GetCurrentPlans().back()->GetTitle(), "Kept plan");
    Click(Find(nullptr, "close_button"));
}
