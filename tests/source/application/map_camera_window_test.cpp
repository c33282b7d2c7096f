// The map camera of the game screen in a real window on the tiny generated
// world: a wheel notch pushed into SDL's queue over the map travels the
// input road (SDL, window message, mouse, camera) and changes the camera's
// target height by one zoom step, forward and back; the pointer resting over
// a province shows its tooltip in a box that holds all its lines.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "application/graphical_map.h"
#include "application/in_game_idler.h"
#include "application/map_camera.h"
#include "application/orv_application.h"
#include "graphics/2d_object.h"
#include "graphics/font.h"
#include "gui/gui_text_box.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/province_tooltip.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr int MAP_CAMERA_WINDOW_WIDTH = 1024;
constexpr int MAP_CAMERA_WINDOW_HEIGHT = 768;

class MapCameraWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_World = std::make_unique<CTinyWorldApplication>("map_camera_window_user", MAP_CAMERA_WINDOW_WIDTH,
                                                          MAP_CAMERA_WINDOW_HEIGHT, false);
    }
    static void TearDownTestSuite() { s_World.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_World->GetProblem().empty()) << s_World->GetProblem();
        m_App = s_World->Get();
        if (m_App == nullptr)
            GTEST_SKIP() << s_World->GetSkipReason();
        m_InGame = dynamic_cast<CInGameIdler*>(m_App->GetCurrentIdler());
        ASSERT_NE(m_InGame, nullptr) << "the program opens on a game";
        ASSERT_NE(m_InGame->GetCamera(), nullptr);
    }

    void RunFrames(int count) const
    {
        for (int frame = 0; frame < count; ++frame)
            m_App->RunFrame();
    }

    SDL_Window* GetSdlWindow() const { return dynamic_cast<CSdlWindow*>(m_App->GetWindow())->GetSdlWindow(); }

    // One notch, positive away from the player, with the pointer at the point.
    void PushWheel(int notches, SGuiPoint at) const { ::PushWheel(GetSdlWindow(), notches, at); }

    COrvApplication* m_App = nullptr;
    CInGameIdler* m_InGame = nullptr;

private:
    static std::unique_ptr<CTinyWorldApplication> s_World;
};

std::unique_ptr<CTinyWorldApplication> MapCameraWindow::s_World;
} // namespace

TEST_F(MapCameraWindow, AWheelNotchOverTheMapZoomsOneStep)
{
    CMapCamera& camera = *m_InGame->GetCamera();
    // Over the middle of the map, below the top bar and above the menu bar.
    const SGuiPoint over{static_cast<std::int16_t>(MAP_CAMERA_WINDOW_WIDTH / 2),
                         static_cast<std::int16_t>(MAP_CAMERA_WINDOW_HEIGHT / 2)};
    PushMotion(GetSdlWindow(), over);
    RunFrames(2);
    const float zoomSpeed = CSettings::GetInstance().GetZoomSpeed();
    const struct
    {
        int notches;
        // Zoom steps of b = (height / 60 x 0.8) x zoom speed / 100.
        float steps;
    } cases[] = {{1, -20.0f * 0.75f}, {-1, 20.0f * 1.5f}};
    for (const auto& c : cases)
    {
        camera.SetHeight(CMapCamera::START_HEIGHT);
        RunFrames(1);
        ASSERT_EQ(camera.GetTargetHeight(), CMapCamera::START_HEIGHT) << "no wheel, no zoom";
        const float step = (CMapCamera::START_HEIGHT / 60.0f * 0.8f) * zoomSpeed / 100.0f;
        PushWheel(c.notches, over);
        RunFrames(1);
        EXPECT_NEAR(camera.GetTargetHeight(), CMapCamera::START_HEIGHT + step * c.steps, 1e-3f) << c.notches;
        // The notch zooms once, not again in the frames after it.
        RunFrames(2);
        EXPECT_NEAR(camera.GetTargetHeight(), CMapCamera::START_HEIGHT + step * c.steps, 1e-3f) << c.notches;
    }
}

// With the tooltip debug lines under the title and, once the pointer has
// rested, the terrain's text below the separator, the province's tooltip has
// more lines than its type's box holds: the box grows to hold them all.
TEST_F(MapCameraWindow, AProvinceTooltipLongerThanItsTypesBoxKeepsEveryLine)
{
    CGraphicalMap* map = m_InGame->GetGraphicalMap();
    ASSERT_NE(map, nullptr);
    SGuiPoint over;
    ASSERT_TRUE(FindCentralPickPoint(*map, [](CSelectable* picked, int) {
        const auto* province = dynamic_cast<const CProvince*>(picked);
        return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() &&
               province->GetOwner().IsValid();
    }, over));
    SetTooltipDebug(true);
    PushMotion(GetSdlWindow(), over);
    const auto start = std::chrono::steady_clock::now();
    const auto rest = std::chrono::duration<double>(COrvIdler::TOOLTIP_REST_SECONDS + 0.5);
    while (std::chrono::steady_clock::now() - start < rest)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        RunFrames(1);
    }
    RunFrames(2);
    SetTooltipDebug(false);

    const STooltipBox& shown = m_InGame->GetTooltipBox();
    ASSERT_TRUE(shown.m_Shown);
    ASSERT_NE(shown.m_Text.find(COrvIdler::TOOLTIP_SEPARATOR), std::string::npos) << shown.m_Text;
    const CGuiTextBox* box = m_InGame->GetTooltipTextBox();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetFont(), nullptr);
    ASSERT_NE(box->GetDrawingObject(), nullptr);
    EXPECT_EQ(box->GetShownText(), shown.m_Text);
    const int lines = static_cast<int>(std::count(shown.m_Text.begin(), shown.m_Text.end(), '\n')) + 1;
    const int lineHeight = box->GetFont()->GetLineHeight();
    ASSERT_GT(lines * lineHeight, box->GetMaxHeight()) << "the tooltip is longer than its type's box";
    const SScreenSize size = box->GetDrawingObject()->GetSize();
    EXPECT_GE(static_cast<int>(size.m_Height), lines * lineHeight) << shown.m_Text;
    EXPECT_GE(shown.m_Y, 0) << "the box stands above the minimap, wholly on the screen";
}
