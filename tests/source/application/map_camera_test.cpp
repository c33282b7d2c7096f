// The map camera's frame as the player drives it: the mouse and the keyboard
// get their window messages the way the window procedure hands them over, the
// camera reads them through ReadMapCameraInput and updates, and the devices
// end the frame. Covered: wheel steps and their limits, the legacy camera, the
// flat-view switch, key and edge scrolling with its rate and taps, wrapping
// and dragging across the east and west edges, the view kept to the map from
// north to south, and the guards against values that are no numbers.

#include "application/map_camera.h"

#include "application/map_camera_input.h"
#include "input/cursor_device.h"
#include "input/win_keyboard.h"
#include "input/win_mouse.h"
#include "input/window_message.h"
#include "rules/game_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int MAP_WIDTH = 1000;
constexpr int MAP_HEIGHT = 1200;
// A scroll point whose view stays inside the map at every height.
constexpr float MAP_CAMERA_MIDDLE_Z = 600.0f;

// The mouse and the keyboard of a window, fed as the application feeds them:
// every message goes to the tracked system state first; key downs of the
// arrows (command keys) and the mouse's buttons and wheel reach the devices.
class CMapCameraDevices
{
public:
    CMapCameraDevices() : m_Mouse(false, SCREEN_WIDTH, SCREEN_HEIGHT, nullptr) { MoveTo(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2); }

    void Press(int key)
    {
        m_Keyboard.TrackKeyState(MESSAGE_KEY_DOWN, static_cast<std::uint32_t>(key), 1);
        m_Keyboard.OnKeyMessage(MESSAGE_KEY_DOWN, static_cast<std::uint32_t>(key), 1);
    }
    void Release(int key)
    {
        constexpr auto UP_DATA = static_cast<std::int32_t>(KEY_DATA_RELEASED | KEY_DATA_PREVIOUS_DOWN | 1u);
        m_Keyboard.TrackKeyState(MESSAGE_KEY_UP, static_cast<std::uint32_t>(key), UP_DATA);
    }
    void MoveTo(int x, int y)
    {
        m_X = x;
        m_Y = y;
        m_Mouse.TrackCursor(MESSAGE_MOUSE_MOVE, 0, MakeLParam(x, y));
    }
    void Mouse(unsigned message, std::uint32_t wparam = 0)
    {
        m_Mouse.TrackCursor(message, wparam, MakeLParam(m_X, m_Y));
        m_Mouse.OnMouseMessage(message, wparam, MakeLParam(m_X, m_Y));
    }
    // Notches of 120, positive away from the user (towards the map).
    void Wheel(int notches) { Mouse(MESSAGE_MOUSE_WHEEL, static_cast<std::uint32_t>(MakeLParam(0, 120 * notches))); }

    // One frame of the game screen: the mouse's update, the camera's read
    // and update, the keyboard's end of frame.
    void Frame(CMapCamera& camera, float seconds, bool guiOwnsKeyboard = false)
    {
        m_Mouse.Update();
        SMapCameraInput input = ReadMapCameraInput(&m_Keyboard, &m_Mouse, nullptr, true);
        // A focused edit box owns the keyboard; that is the GUI's, not a device's.
        input.m_GuiOwnsKeyboard = guiOwnsKeyboard;
        m_LastWheel = input.m_Wheel;
        if (input.m_Wheel != 0)
            camera.SetWheelPending();
        m_Keys[0].m_Used = false;
        camera.Update(input, m_Keys, seconds);
        m_Keyboard.Update();
    }

    // Releases the arrows and lets the release reach the camera in a frame
    // without time, which moves nothing.
    void ReleaseArrows(CMapCamera& camera)
    {
        for (const int key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})
            Release(key);
        Frame(camera, 0.0f);
        Frame(camera, 0.0f);
    }

    bool KeyUsed() const { return m_Keys[0].m_Used; }
    int LastWheel() const { return m_LastWheel; }

private:
    CWinMouse m_Mouse;
    CWinKeyboard m_Keyboard;
    std::vector<SMapCameraKey> m_Keys{SMapCameraKey{1, 1, 0, false}};
    int m_X = 0;
    int m_Y = 0;
    int m_LastWheel = 0;
};

// The settings the tests rely on, put back afterwards.
class CMapCameraSettings
{
public:
    CMapCameraSettings()
    {
        CSettings& settings = CSettings::GetInstance();
        m_ZoomSpeed = settings.GetZoomSpeed();
        m_ScrollSpeed = settings.GetScrollSpeed();
        m_Legacy = settings.UseLegacyCamera();
        m_AlwaysCounters = settings.GetMapRenderingOptions().m_AlwaysCounters;
        settings.SetZoomSpeed(50.0f);
        settings.SetScrollSpeed(50.0f);
        settings.SetUseLegacyCamera(false);
        settings.GetMapRenderingOptions().m_AlwaysCounters = false;
    }
    ~CMapCameraSettings()
    {
        CSettings& settings = CSettings::GetInstance();
        settings.SetZoomSpeed(m_ZoomSpeed);
        settings.SetScrollSpeed(m_ScrollSpeed);
        settings.SetUseLegacyCamera(m_Legacy);
        settings.GetMapRenderingOptions().m_AlwaysCounters = m_AlwaysCounters;
    }

private:
    float m_ZoomSpeed = 0.0f;
    float m_ScrollSpeed = 0.0f;
    bool m_Legacy = false;
    bool m_AlwaysCounters = false;
};

// The key move of a frame at the default speed (50 %): 6 x e, with
// e = (0.5 x t) x 12 x height / 40.
float MapCameraKeyMove(float height, float seconds) { return 6.0f * (0.5f * seconds) * 12.0f * height / 40.0f; }

class MapCameraTest : public ::testing::Test
{
protected:
    MapCameraTest()
    {
        m_Camera = std::make_unique<CMapCamera>(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_Camera->SetMapSize(MAP_WIDTH, MAP_HEIGHT);
    }

    void Frame(float seconds) { m_Devices.Frame(*m_Camera, seconds); }
    void Wheel(int notches)
    {
        m_Devices.Wheel(notches);
        Frame(0.0f);
    }
    // Holds the keys; their first frame (the tap) is spent without time and
    // the camera put back, so that the next frames move by the frame time.
    void Hold(std::initializer_list<int> keys, float x, float z)
    {
        for (const int key : keys)
            m_Devices.Press(key);
        Frame(0.0f);
        m_Camera->JumpTo(x, z);
    }

    CMapCameraSettings m_Settings;
    CMapCameraDevices m_Devices;
    std::unique_ptr<CMapCamera> m_Camera;
};

// The map z under a screen row in the middle column.
float MapCameraGroundZ(const CMapCamera& camera, int row)
{
    float x = 0.0f;
    float z = std::numeric_limits<float>::quiet_NaN();
    camera.GetMapPointUnderCursor(SCREEN_WIDTH / 2, row, x, z);
    return z;
}
} // namespace

// A scenario's box holds the scroll point on every side, and the map no
// longer wraps under it; without the box it wraps again.
TEST_F(MapCameraTest, AScrollBoxHoldsTheScrollPointAndStopsTheWrap)
{
    m_Camera->SetHeight(400.0f);
    m_Camera->SetScrollBox(100.0f, 50.0f, 600.0f, 250.0f);
    struct SCase
    {
        int m_Side;
        int m_Vertical;
        float m_X;
        float m_Z;
    };
    for (const SCase& c : {SCase{VK_LEFT, VK_DOWN, 100.0f, 50.0f}, SCase{VK_RIGHT, VK_UP, 600.0f, 250.0f}})
    {
        Hold({c.m_Side, c.m_Vertical}, 300.0f, 150.0f);
        for (int frame = 0; frame < 40; ++frame)
            Frame(0.1f);
        EXPECT_FLOAT_EQ(m_Camera->GetTargetX(), c.m_X) << c.m_Side;
        EXPECT_FLOAT_EQ(m_Camera->GetTargetZ(), c.m_Z) << c.m_Vertical;
        m_Devices.ReleaseArrows(*m_Camera);
    }
    m_Camera->ClearScrollBox();
    Hold({VK_LEFT}, 10.0f, MAP_CAMERA_MIDDLE_Z);
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.1f);
    EXPECT_GT(m_Camera->GetTargetX(), 300.0f) << "the map wraps again";
}

// A notch of the wheel (a message of 120, which the mouse counts as 1) is
// one zoom step, taken once: the delta lasts one frame.
TEST_F(MapCameraTest, WheelStepsAndLimits)
{
    const struct
    {
        float start;
        int notches;
        float target;
    } cases[] = {
        {330.0f, 1, 297.0f},    // 330 / 60 x 0.8 x 0.5 = 2.2; x 20 x 0.75 = 33
        {330.0f, -1, 396.0f},   // x 20 x 1.5 = 66
        {330.0f, 3, 297.0f},    // a message of several notches is still one step
        {41.0f, 1, 40.0f},      // stops at the lowest height
        {990.0f, -1, 1000.0f},  // and at the highest
    };
    for (const auto& c : cases)
    {
        m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
        m_Camera->SetHeight(c.start);
        Wheel(c.notches);
        EXPECT_EQ(m_Devices.LastWheel(), c.notches);
        EXPECT_NEAR(m_Camera->GetTargetHeight(), c.target, 1e-3f) << c.start << " " << c.notches;
        // The current height approaches: one fifth of the way.
        EXPECT_NEAR(m_Camera->m_Height, c.start + (c.target - c.start) * CMapCamera::APPROACH, 1e-2f);
        Frame(0.0f);
        EXPECT_EQ(m_Devices.LastWheel(), 0) << "the notch is read in one frame only";
        EXPECT_NEAR(m_Camera->GetTargetHeight(), c.target, 1e-3f) << c.start << " " << c.notches;
    }
}

TEST_F(MapCameraTest, WheelZoomsTowardsTheCursorUnlessLegacyOrAtALimit)
{
    m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
    m_Camera->SetHeight(330.0f);
    m_Devices.MoveTo(700, SCREEN_HEIGHT / 2);
    Wheel(1);
    EXPECT_GT(m_Camera->GetTargetX(), 500.0f) << "pulled towards the cursor on the right";

    // At the lowest height the step stops at the limit and does not pull.
    m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
    m_Camera->SetHeight(40.0f);
    Wheel(1);
    EXPECT_EQ(m_Camera->GetTargetX(), 500.0f);

    // Nor at the highest.
    m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
    m_Camera->SetHeight(990.0f);
    Wheel(-1);
    EXPECT_EQ(m_Camera->GetTargetHeight(), 1000.0f);
    EXPECT_EQ(m_Camera->GetTargetX(), 500.0f);
    EXPECT_EQ(m_Camera->GetTargetZ(), MAP_CAMERA_MIDDLE_Z);

    // The legacy camera takes every change at once and never pulls.
    CSettings::GetInstance().SetUseLegacyCamera(true);
    m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
    m_Camera->SetHeight(330.0f);
    Wheel(1);
    EXPECT_EQ(m_Camera->GetTargetX(), 500.0f);
    EXPECT_FLOAT_EQ(m_Camera->m_Height, 297.0f);
}

TEST_F(MapCameraTest, ZoomTowardsTheCursorNeedsItMoreThanSixPixelsInsideEveryEdge)
{
    const struct
    {
        int x;
        int y;
        bool pulls;
    } cases[] = {
        {7, 300, true},
        {6, 300, false},
        {SCREEN_WIDTH - 1 - 7, 300, true},
        {SCREEN_WIDTH - 1 - 6, 300, false},
        {400, 7, true},
        {400, 6, false},
        {400, SCREEN_HEIGHT - 1 - 7, true},
        {400, SCREEN_HEIGHT - 1 - 6, false},
    };
    for (const auto& c : cases)
    {
        m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
        m_Camera->SetHeight(330.0f);
        m_Devices.MoveTo(c.x, c.y);
        // The cursor at an edge also scrolls; a frame without time does not.
        Wheel(1);
        const bool pulled = m_Camera->GetTargetX() != 500.0f || m_Camera->GetTargetZ() != MAP_CAMERA_MIDDLE_Z;
        EXPECT_EQ(pulled, c.pulls) << c.x << "," << c.y;
    }
}

TEST_F(MapCameraTest, FlatViewSwitchRaisesTheTarget)
{
    const struct
    {
        float start;
        float target;
    } cases[] = {{500.0f, 600.0f}, {900.0f, 1000.0f}};
    for (const auto& c : cases)
    {
        CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters = false;
        Frame(0.0f);
        m_Camera->SetHeight(c.start);
        CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters = true;
        Frame(0.0f);
        EXPECT_FLOAT_EQ(m_Camera->GetTargetHeight(), c.target) << c.start;
        EXPECT_TRUE(m_Camera->IsFlatView());
        EXPECT_EQ(m_Camera->GetViewVector().y, CMapCamera::FLAT_LOOK_DOWN);
    }
}

TEST_F(MapCameraTest, KeysAndEdgesScroll)
{
    CSettings::GetInstance().SetUseLegacyCamera(true);
    m_Camera->SetHeight(400.0f);
    // Scroll step e at 50 % over 0.1 s at height 400: 0.05 x 12 x 10 = 6.
    const float e = 6.0f;
    const struct
    {
        const char* name;
        std::initializer_list<int> keys;
        int cursorX, cursorY;
        float dx, dz;
    } cases[] = {
        {"up key", {VK_UP}, 400, 300, 0.0f, 6 * e},
        {"left key", {VK_LEFT}, 400, 300, -6 * e, 0.0f},
        {"left and right: left", {VK_LEFT, VK_RIGHT}, 400, 300, -6 * e, 0.0f},
        {"up and down: still", {VK_UP, VK_DOWN}, 400, 300, 0.0f, 0.0f},
        {"top edge", {}, 400, 5, 0.0f, 12 * e},
        {"6 pixels from the top", {}, 400, 6, 0.0f, 0.0f},
        {"right edge", {}, SCREEN_WIDTH - 3, 300, 12 * e, 0.0f},
    };
    for (const auto& c : cases)
    {
        Hold(c.keys, 500.0f, MAP_CAMERA_MIDDLE_Z);
        m_Devices.MoveTo(c.cursorX, c.cursorY);
        Frame(0.1f);
        EXPECT_NEAR(m_Camera->m_X, 500.0f + c.dx, 1e-3f) << c.name;
        EXPECT_NEAR(m_Camera->m_Z, MAP_CAMERA_MIDDLE_Z + c.dz, 1e-3f) << c.name;
        EXPECT_EQ(m_Devices.KeyUsed(), c.keys.size() != 0) << c.name;
        m_Devices.MoveTo(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
        m_Devices.ReleaseArrows(*m_Camera);
    }
    // A slow frame counts as 0.2 s; the GUI owning the keyboard stops the keys.
    Hold({VK_UP}, 500.0f, MAP_CAMERA_MIDDLE_Z);
    Frame(5.0f);
    EXPECT_NEAR(m_Camera->m_Z, MAP_CAMERA_MIDDLE_Z + 12 * e, 1e-3f);
    m_Devices.Frame(*m_Camera, 0.1f, true);
    EXPECT_NEAR(m_Camera->m_Z, MAP_CAMERA_MIDDLE_Z + 12 * e, 1e-3f);
}

// Holding a key or resting the cursor at an edge covers the same ground in
// the same time at any frame rate: 6 x e a frame for a key, 12 x e at an
// edge, with e proportional to the frame time.
TEST_F(MapCameraTest, ScrollingCoversTheSameGroundPerSecondAtAnyFrameRate)
{
    constexpr float HEIGHT = 330.0f;
    constexpr float SECONDS = 1.5f;
    // 6 x (0.5 x 1.5) x 12 x 330 / 40 = 445.5 map pixels.
    const float keyGround = MapCameraKeyMove(HEIGHT, SECONDS);
    ASSERT_NEAR(keyGround, 445.5f, 1e-3f);
    for (const int fps : {20, 60, 144})
    {
        const float frame = 1.0f / static_cast<float>(fps);
        const int frames = static_cast<int>(std::lround(SECONDS * static_cast<float>(fps)));
        m_Camera->SetHeight(HEIGHT);
        Hold({VK_UP}, 500.0f, 200.0f);
        for (int i = 0; i < frames; ++i)
            Frame(frame);
        EXPECT_NEAR(m_Camera->GetTargetZ() - 200.0f, keyGround, 0.5f) << fps << " fps";
        // The current point follows and settles on the target.
        for (int i = 0; i < 120; ++i)
            Frame(0.0f);
        EXPECT_NEAR(m_Camera->m_Z - 200.0f, keyGround, 0.5f) << fps << " fps";
        m_Devices.ReleaseArrows(*m_Camera);

        m_Camera->JumpTo(100.0f, MAP_CAMERA_MIDDLE_Z);
        m_Devices.MoveTo(SCREEN_WIDTH - 1, SCREEN_HEIGHT / 2);
        for (int i = 0; i < frames; ++i)
            Frame(frame);
        EXPECT_NEAR(m_Camera->GetTargetX() - 100.0f, 2.0f * keyGround, 1.0f) << fps << " fps at the edge";
        m_Devices.MoveTo(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
    }
}

// A key that goes down and up between two frames still moves the view one
// step: as far as holding it through the longest frame, at any frame rate.
TEST_F(MapCameraTest, ATapMovesOneStepAtAnyFrameRate)
{
    constexpr float HEIGHT = 330.0f;
    const float tap = MapCameraKeyMove(HEIGHT, CMapCamera::TAP_SECONDS);
    ASSERT_NEAR(tap, 59.4f, 1e-3f);
    for (const int fps : {30, 60, 1000})
    {
        const float frame = 1.0f / static_cast<float>(fps);
        m_Camera->SetHeight(HEIGHT);
        m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
        float before = m_Camera->GetTargetX();
        for (int taps = 0; taps < 2; ++taps)
        {
            m_Devices.Press(VK_RIGHT);
            m_Devices.Release(VK_RIGHT);
            // The keyboard keeps a key pressed since the last frame held
            // through that frame's end, so the tap is seen for two frames.
            for (int i = 0; i < 4; ++i)
                Frame(frame);
            const float moved = m_Camera->GetTargetX() - before;
            EXPECT_NEAR(moved, tap + MapCameraKeyMove(HEIGHT, frame), 1e-3f) << fps << " fps, tap " << taps;
            before = m_Camera->GetTargetX();
        }
        for (int i = 0; i < 120; ++i)
            Frame(0.0f);
        EXPECT_NEAR(m_Camera->m_X, 500.0f + 2.0f * (tap + MapCameraKeyMove(HEIGHT, frame)), 0.5f) << fps << " fps";
        // Up and down going down together still cancel out.
        m_Devices.Press(VK_DOWN);
        m_Devices.Press(VK_UP);
        m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
        Frame(frame);
        EXPECT_EQ(m_Camera->GetTargetZ(), MAP_CAMERA_MIDDLE_Z) << fps << " fps";
        m_Devices.ReleaseArrows(*m_Camera);
    }
}

TEST_F(MapCameraTest, ScrollingWestWrapsWithoutAJump)
{
    m_Camera->SetHeight(400.0f);
    // A frame's key move at height 400 over 0.1 s: 6 x 6.
    const float keyMove = 36.0f;
    for (const bool legacy : {false, true})
    {
        CSettings::GetInstance().SetUseLegacyCamera(legacy);
        Hold({VK_LEFT}, 10.0f, MAP_CAMERA_MIDDLE_Z);
        float previous = m_Camera->m_X;
        bool wrapped = false;
        for (int frame = 0; frame < 10; ++frame)
        {
            Frame(0.1f);
            const float x = m_Camera->m_X;
            ASSERT_GE(x, 0.0f) << legacy << " frame " << frame;
            ASSERT_LT(x, static_cast<float>(MAP_WIDTH)) << legacy << " frame " << frame;
            // The step west, counted across the seam, is never more than a
            // frame's move.
            const float step = std::fmod(previous - x + MAP_WIDTH, static_cast<float>(MAP_WIDTH));
            EXPECT_LE(step, keyMove + 1e-3f) << legacy << " frame " << frame;
            wrapped = wrapped || x > previous;
            previous = x;
        }
        EXPECT_TRUE(wrapped) << legacy;
        EXPECT_GE(m_Camera->GetTargetX(), 0.0f) << legacy;
        EXPECT_LT(m_Camera->GetTargetX(), static_cast<float>(MAP_WIDTH)) << legacy;
    }
    // With the legacy camera the first frame's move wraps at once.
    m_Camera->JumpTo(10.0f, MAP_CAMERA_MIDDLE_Z);
    Frame(0.1f);
    EXPECT_NEAR(m_Camera->m_X, MAP_WIDTH + 10.0f - keyMove, 1e-3f);
}

TEST_F(MapCameraTest, ScrollingPastEitherEdgeWrapsAndADragStaysOnItsPoint)
{
    const struct
    {
        const char* name;
        float startX;
        // The cursor's move a frame: dragging the map west moves the view east.
        int cursorStep;
        // The map width between the grabbed point and the held one.
        float widths;
    } cases[] = {{"east", 990.0f, -20, 1.0f}, {"west", 10.0f, 20, -1.0f}};
    for (const auto& c : cases)
    {
        m_Camera->SetHeight(300.0f);
        m_Camera->JumpTo(c.startX, MAP_CAMERA_MIDDLE_Z);
        int x = SCREEN_WIDTH / 2;
        const int y = SCREEN_HEIGHT / 2;
        m_Devices.MoveTo(x, y);
        m_Devices.Mouse(MESSAGE_RIGHT_BUTTON_DOWN, MK_RBUTTON);
        Frame(0.02f);
        ASSERT_TRUE(m_Camera->IsDragging()) << c.name;
        float grabbedX = 0.0f;
        float grabbedZ = 0.0f;
        ASSERT_TRUE(m_Camera->GetMapPointUnderCursor(x, y, grabbedX, grabbedZ));
        for (int frame = 0; frame < 40; ++frame)
        {
            x = std::clamp(x + c.cursorStep, 10, SCREEN_WIDTH - 10);
            m_Devices.MoveTo(x, y);
            Frame(0.02f);
            EXPECT_GE(m_Camera->m_X, 0.0f) << c.name;
            EXPECT_LT(m_Camera->m_X, static_cast<float>(MAP_WIDTH)) << c.name;
        }
        EXPECT_GT(std::abs(m_Camera->m_X - c.startX), 500.0f) << c.name << ": wrapped past the edge";
        // Settled, the cursor holds the grabbed map point, one map width on.
        for (int frame = 0; frame < 100; ++frame)
            Frame(0.02f);
        float heldX = 0.0f;
        float heldZ = 0.0f;
        ASSERT_TRUE(m_Camera->GetMapPointUnderCursor(x, y, heldX, heldZ));
        EXPECT_NEAR(heldX + c.widths * MAP_WIDTH, grabbedX, 0.5f) << c.name;
        EXPECT_NEAR(heldZ, grabbedZ, 0.5f) << c.name;
        m_Devices.MoveTo(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
        m_Devices.Mouse(MESSAGE_RIGHT_BUTTON_UP);
        Frame(0.0f);
        EXPECT_FALSE(m_Camera->IsDragging()) << c.name;
    }
}

TEST_F(MapCameraTest, AJumpOrANarrowerMapKeepsTheScrollPointInsideOneMapWidth)
{
    const struct
    {
        float m_Jump;
        float m_Expected;
    } cases[] = {{1010.0f, 10.0f}, {-5.0f, 995.0f}, {2500.0f, 500.0f}, {0.0f, 0.0f}, {999.0f, 999.0f}};
    for (const auto& test : cases)
    {
        m_Camera->JumpTo(test.m_Jump, MAP_CAMERA_MIDDLE_Z);
        EXPECT_FLOAT_EQ(m_Camera->m_X, test.m_Expected) << test.m_Jump;
        EXPECT_FLOAT_EQ(m_Camera->GetTargetX(), test.m_Expected) << test.m_Jump;
    }
    m_Camera->JumpTo(900.0f, MAP_CAMERA_MIDDLE_Z);
    m_Camera->SetMapSize(400, MAP_HEIGHT);
    EXPECT_FLOAT_EQ(m_Camera->m_X, 100.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetTargetX(), 100.0f);
}

// A capital near the north or the south edge of a world of each size, seen
// from the game's heights in the tilted and the flat view: the ground under
// the top and the bottom row of the screen lies inside the map, the view
// resting against the edge; on a map shorter than the view's ground the view
// sits in the middle; and the scroll point never leaves 0 .. height - 80.
TEST_F(MapCameraTest, TheViewKeepsToTheMapFromNorthToSouth)
{
    const struct
    {
        const char* name;
        int width;
        int height;
    } worlds[] = {{"tiny", 128, 64}, {"default", 1024, 512}, {"large", 4096, 2048}, {"tall", MAP_WIDTH, MAP_HEIGHT}};
    constexpr float TOLERANCE = 1.0f;
    for (const auto& world : worlds)
        for (const bool flat : {false, true})
            for (const float height : {40.0f, 330.0f, 900.0f, 1000.0f})
                for (const bool north : {false, true})
                {
                    CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters = flat;
                    m_Camera->SetMapSize(world.width, world.height);
                    Frame(0.0f);
                    m_Camera->SetHeight(height);
                    const auto mapHeight = static_cast<float>(world.height);
                    const float capital = north ? mapHeight - 5.0f : 5.0f;
                    m_Camera->JumpTo(static_cast<float>(world.width) / 2.0f, capital);
                    Frame(0.0f);
                    const std::string where = std::string(world.name) + (flat ? " flat" : " tilted") + " at " +
                                              std::to_string(height) + (north ? " north" : " south");
                    const float top = MapCameraGroundZ(*m_Camera, 0);
                    const float bottom = MapCameraGroundZ(*m_Camera, SCREEN_HEIGHT);
                    ASSERT_TRUE(std::isfinite(top) && std::isfinite(bottom)) << where;
                    const float highest = std::max(mapHeight - CMapCamera::NORTH_MARGIN, 0.0f);
                    EXPECT_GE(m_Camera->m_Z, 0.0f) << where;
                    EXPECT_LE(m_Camera->m_Z, highest) << where;
                    EXPECT_EQ(m_Camera->GetTargetZ(), m_Camera->m_Z) << where << ": no glide after the jump";
                    // Where the outer bounds hold the point they decide alone.
                    if (m_Camera->m_Z == 0.0f || m_Camera->m_Z == highest)
                        continue;
                    if (top - bottom <= mapHeight)
                    {
                        EXPECT_GE(bottom, -TOLERANCE) << where;
                        EXPECT_LE(top, mapHeight + TOLERANCE) << where;
                        // A capital the view already keeps to stays; one it does not
                        // is moved just so far that the view meets the edge.
                        if (m_Camera->m_Z != capital)
                            EXPECT_NEAR(north ? top : bottom, north ? mapHeight : 0.0f, TOLERANCE) << where;
                    }
                    else
                        EXPECT_NEAR((top + bottom) / 2.0f, mapHeight / 2.0f, TOLERANCE) << where;
                }
    // The front end's first view, height 900 over the default world: the
    // ground is deeper than the map, so the view is centred, not 432 high.
    CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters = false;
    m_Camera->SetMapSize(1024, 512);
    m_Camera->SetHeight(900.0f);
    m_Camera->JumpTo(1024.0f, 432.0f);
    Frame(0.0f);
    EXPECT_NEAR((MapCameraGroundZ(*m_Camera, 0) + MapCameraGroundZ(*m_Camera, SCREEN_HEIGHT)) / 2.0f, 256.0f, TOLERANCE);
    EXPECT_LT(m_Camera->m_Z, 300.0f);
}

// Zooming out with the wheel beside the north edge never shows what lies
// beyond it, in any frame of the approach; scrolling towards the edge stops
// where the view reaches it.
TEST_F(MapCameraTest, ZoomingOutOrScrollingAtAnEdgeShowsNothingBeyondIt)
{
    constexpr float MAP = 512.0f;
    constexpr float TOLERANCE = 1.0f;
    m_Camera->SetMapSize(1024, 512);
    m_Camera->SetHeight(100.0f);
    m_Camera->JumpTo(500.0f, MAP - 5.0f);
    for (int frame = 0; frame < 60; ++frame)
    {
        if (frame % 3 == 0)
            m_Devices.Wheel(-1);
        Frame(1.0f / 60.0f);
        const float top = MapCameraGroundZ(*m_Camera, 0);
        const float bottom = MapCameraGroundZ(*m_Camera, SCREEN_HEIGHT);
        if (top - bottom <= MAP)
        {
            EXPECT_LE(top, MAP + TOLERANCE) << "frame " << frame << " at " << m_Camera->m_Height;
            EXPECT_GE(bottom, -TOLERANCE) << "frame " << frame << " at " << m_Camera->m_Height;
        }
        else
            EXPECT_NEAR((top + bottom) / 2.0f, MAP / 2.0f, TOLERANCE) << "frame " << frame;
    }
    EXPECT_GT(m_Camera->GetTargetHeight(), 900.0f) << "the wheel zoomed out";

    // Holding up at the game's height ends with the top row on the edge.
    m_Camera->SetHeight(330.0f);
    Hold({VK_UP}, 500.0f, 200.0f);
    for (int frame = 0; frame < 120; ++frame)
        Frame(1.0f / 30.0f);
    EXPECT_NEAR(MapCameraGroundZ(*m_Camera, 0), MAP, TOLERANCE);
    m_Devices.ReleaseArrows(*m_Camera);
    Hold({VK_DOWN}, 500.0f, 200.0f);
    for (int frame = 0; frame < 120; ++frame)
        Frame(1.0f / 30.0f);
    EXPECT_NEAR(MapCameraGroundZ(*m_Camera, SCREEN_HEIGHT), 0.0f, TOLERANCE);
}

TEST_F(MapCameraTest, ValuesThatAreNoNumbersNeverReachTheView)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m_Camera->SetHeight(300.0f);
    m_Camera->SetHeight(nan);
    m_Camera->SetHeight(5000.0f);
    EXPECT_EQ(m_Camera->m_Height, 1000.0f);
    m_Camera->SetHeight(1.0f);
    EXPECT_EQ(m_Camera->m_Height, 40.0f);
    m_Camera->JumpTo(nan, 10.0f);
    Frame(nan);
    EXPECT_TRUE(std::isfinite(m_Camera->m_X));

    // The eye one unit above the point it looks at: the view is almost
    // level, the rays of the rows near its horizon run along the map plane
    // and those above it away from the plane. Those pick nothing, the others
    // a point ahead of the eye; neither the wheel nor a drag at any of these
    // rows takes a value that is no number.
    for (const int row : {0, 100, 250, 270, 272, 274, 275, 276, 277, 278, 280, 285, 290, 400, SCREEN_HEIGHT - 1})
    {
        m_Camera->JumpTo(500.0f, MAP_CAMERA_MIDDLE_Z);
        m_Camera->SetHeight(330.0f);
        m_Camera->m_Height = CMapCamera::LOOK_AHEAD_HEIGHT + 1.0f;
        m_Camera->ApplyHeight();
        float x = 0.0f;
        float z = 0.0f;
        const bool picked = m_Camera->GetMapPointUnderCursor(SCREEN_WIDTH / 2, row, x, z);
        EXPECT_TRUE(!picked || (std::isfinite(x) && std::isfinite(z) && z >= MAP_CAMERA_MIDDLE_Z)) << row;
        if (row <= 250)
            EXPECT_FALSE(picked) << row << ": above the horizon";
        m_Devices.MoveTo(SCREEN_WIDTH / 2, row);
        Wheel(1);
        EXPECT_TRUE(std::isfinite(m_Camera->GetTargetX()) && std::isfinite(m_Camera->GetTargetZ())) << row;
        EXPECT_GE(m_Camera->GetTargetZ(), MAP_CAMERA_MIDDLE_Z) << row << ": never pulled behind the eye";
        m_Camera->m_Height = CMapCamera::LOOK_AHEAD_HEIGHT + 1.0f;
        m_Camera->ApplyHeight();
        m_Devices.Mouse(MESSAGE_RIGHT_BUTTON_DOWN, MK_RBUTTON);
        Frame(0.1f);
        m_Devices.MoveTo(SCREEN_WIDTH / 2, std::min(row + 1, SCREEN_HEIGHT - 1));
        Frame(0.1f);
        m_Devices.Mouse(MESSAGE_RIGHT_BUTTON_UP);
        Frame(0.1f);
        EXPECT_TRUE(std::isfinite(m_Camera->m_X) && std::isfinite(m_Camera->m_Z) && std::isfinite(m_Camera->m_Height))
            << row;
        for (const auto& line : m_Camera->Get3dCamera().GetViewMatrix().m)
            for (const float value : line)
                EXPECT_TRUE(std::isfinite(value)) << row;
    }

    // A camera without a screen picks nothing and still moves.
    CMapCamera empty(0, 0);
    empty.SetMapSize(MAP_WIDTH, MAP_HEIGHT);
    float x = 0.0f;
    float z = 0.0f;
    EXPECT_FALSE(empty.GetMapPointUnderCursor(0, 0, x, z));
    m_Devices.Mouse(MESSAGE_RIGHT_BUTTON_DOWN, MK_RBUTTON);
    m_Devices.Wheel(1);
    m_Devices.Frame(empty, 0.1f);
    EXPECT_TRUE(std::isfinite(empty.m_X) && std::isfinite(empty.m_Z) && std::isfinite(empty.m_Height));
    for (const float value : empty.Get3dCamera().GetViewMatrix().m[3])
        EXPECT_TRUE(std::isfinite(value));
}
