// The map camera's frame: wheel steps and their limits, the legacy camera,
// the flat-view switch, key and edge scrolling, wrapping and dragging across
// the east and west edges and the guards against values that are no numbers.

#include "application/map_camera.h"

#include "rules/game_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int MAP_WIDTH = 1000;
constexpr int MAP_HEIGHT = 600;

class MapCameraTest : public ::testing::Test
{
protected:
    MapCameraTest()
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
        m_Camera = std::make_unique<CMapCamera>(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_Camera->SetMapSize(MAP_WIDTH, MAP_HEIGHT);
    }
    ~MapCameraTest() override
    {
        CSettings& settings = CSettings::GetInstance();
        settings.SetZoomSpeed(m_ZoomSpeed);
        settings.SetScrollSpeed(m_ScrollSpeed);
        settings.SetUseLegacyCamera(m_Legacy);
        settings.GetMapRenderingOptions().m_AlwaysCounters = m_AlwaysCounters;
    }

    // The cursor in the middle of the screen, nothing held.
    static SMapCameraInput Centre()
    {
        SMapCameraInput input;
        input.m_CursorX = SCREEN_WIDTH / 2;
        input.m_CursorY = SCREEN_HEIGHT / 2;
        return input;
    }

    void Wheel(int notches, SMapCameraInput input = Centre())
    {
        input.m_Wheel = notches;
        m_Camera->SetWheelPending();
        m_Camera->Update(input, m_Keys, 0.0f);
    }

    std::unique_ptr<CMapCamera> m_Camera;
    std::vector<SMapCameraKey> m_Keys{SMapCameraKey{1, 1, 0, false}};

private:
    float m_ZoomSpeed = 0.0f;
    float m_ScrollSpeed = 0.0f;
    bool m_Legacy = false;
    bool m_AlwaysCounters = false;
};
// A scenario's box holds the scroll point on every side, and the map no
// longer wraps under it; without the box it wraps again.
TEST_F(MapCameraTest, AScrollBoxHoldsTheScrollPointAndStopsTheWrap)
{
    m_Camera->SetHeight(400.0f);
    m_Camera->SetScrollBox(100.0f, 50.0f, 600.0f, 250.0f);
    SMapCameraInput move = Centre();
    struct SCase
    {
        bool m_Left;
        bool m_Up;
        float m_X;
        float m_Z;
    };
    for (const SCase& c : {SCase{true, false, 100.0f, 50.0f}, SCase{false, true, 600.0f, 250.0f}})
    {
        move.m_Left = c.m_Left;
        move.m_Right = !c.m_Left;
        move.m_Up = c.m_Up;
        move.m_Down = !c.m_Up;
        m_Camera->JumpTo(300.0f, 150.0f);
        for (int frame = 0; frame < 40; ++frame)
        {
            m_Keys[0].m_Used = false;
            m_Camera->Update(move, m_Keys, 0.1f);
        }
        EXPECT_FLOAT_EQ(m_Camera->GetTargetX(), c.m_X) << c.m_Left;
        EXPECT_FLOAT_EQ(m_Camera->GetTargetZ(), c.m_Z) << c.m_Up;
    }
    m_Camera->ClearScrollBox();
    move = Centre();
    move.m_Left = true;
    m_Camera->JumpTo(10.0f, 150.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Keys[0].m_Used = false;
        m_Camera->Update(move, m_Keys, 0.1f);
    }
    EXPECT_GT(m_Camera->GetTargetX(), 300.0f) << "the map wraps again";
}

} // namespace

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
        {41.0f, 1, 40.0f},      // stops at the lowest height
        {990.0f, -1, 1000.0f},  // and at the highest
    };
    for (const auto& c : cases)
    {
        m_Camera->SetHeight(c.start);
        Wheel(c.notches);
        EXPECT_NEAR(m_Camera->GetTargetHeight(), c.target, 1e-3f) << c.start << " " << c.notches;
        // The current height approaches: one fifth of the way.
        EXPECT_NEAR(m_Camera->m_Height, c.start + (c.target - c.start) * CMapCamera::APPROACH, 1e-2f);
    }
}

TEST_F(MapCameraTest, WheelZoomsTowardsTheCursorUnlessLegacyOrAtALimit)
{
    m_Camera->JumpTo(500.0f, 300.0f);
    m_Camera->SetHeight(330.0f);
    SMapCameraInput offCentre = Centre();
    offCentre.m_CursorX = 700;
    Wheel(1, offCentre);
    EXPECT_GT(m_Camera->GetTargetX(), 500.0f) << "pulled towards the cursor on the right";

    // At the lowest height the step stops at the limit and does not pull.
    m_Camera->JumpTo(500.0f, 300.0f);
    m_Camera->SetHeight(40.0f);
    Wheel(1, offCentre);
    EXPECT_EQ(m_Camera->GetTargetX(), 500.0f);

    // Nor at the highest.
    m_Camera->JumpTo(500.0f, 300.0f);
    m_Camera->SetHeight(990.0f);
    Wheel(-1, offCentre);
    EXPECT_EQ(m_Camera->GetTargetHeight(), 1000.0f);
    EXPECT_EQ(m_Camera->GetTargetX(), 500.0f);
    EXPECT_EQ(m_Camera->GetTargetZ(), 300.0f);

    // The legacy camera takes every change at once and never pulls.
    CSettings::GetInstance().SetUseLegacyCamera(true);
    m_Camera->JumpTo(500.0f, 300.0f);
    m_Camera->SetHeight(330.0f);
    Wheel(1, offCentre);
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
        m_Camera->JumpTo(500.0f, 300.0f);
        m_Camera->SetHeight(330.0f);
        SMapCameraInput input = Centre();
        input.m_CursorX = c.x;
        input.m_CursorY = c.y;
        Wheel(1, input);
        const bool pulled = m_Camera->GetTargetX() != 500.0f || m_Camera->GetTargetZ() != 300.0f;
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
        m_Camera->Update(Centre(), m_Keys, 0.0f);
        m_Camera->SetHeight(c.start);
        CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters = true;
        m_Camera->Update(Centre(), m_Keys, 0.0f);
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
        bool left, up, right, down;
        int cursorX, cursorY;
        float dx, dz;
    } cases[] = {
        {"up key", false, true, false, false, 400, 300, 0.0f, 6 * e},
        {"left key", true, false, false, false, 400, 300, -6 * e, 0.0f},
        {"left and right: left", true, false, true, false, 400, 300, -6 * e, 0.0f},
        {"up and down: still", false, true, false, true, 400, 300, 0.0f, 0.0f},
        {"top edge", false, false, false, false, 400, 5, 0.0f, 12 * e},
        {"6 pixels from the top", false, false, false, false, 400, 6, 0.0f, 0.0f},
        {"right edge", false, false, false, false, SCREEN_WIDTH - 3, 300, 12 * e, 0.0f},
    };
    for (const auto& c : cases)
    {
        m_Camera->JumpTo(500.0f, 300.0f);
        SMapCameraInput input = Centre();
        input.m_Left = c.left;
        input.m_Up = c.up;
        input.m_Right = c.right;
        input.m_Down = c.down;
        input.m_CursorX = c.cursorX;
        input.m_CursorY = c.cursorY;
        m_Keys[0].m_Used = false;
        m_Camera->Update(input, m_Keys, 0.1f);
        EXPECT_NEAR(m_Camera->m_X, 500.0f + c.dx, 1e-3f) << c.name;
        EXPECT_NEAR(m_Camera->m_Z, 300.0f + c.dz, 1e-3f) << c.name;
        EXPECT_EQ(m_Keys[0].m_Used, c.left || c.up || c.right || c.down) << c.name;
    }
    // A slow frame counts as 0.2 s; the GUI owning the keyboard stops the keys.
    m_Camera->JumpTo(500.0f, 300.0f);
    SMapCameraInput up = Centre();
    up.m_Up = true;
    m_Camera->Update(up, m_Keys, 5.0f);
    EXPECT_NEAR(m_Camera->m_Z, 300.0f + 12 * e, 1e-3f);
    up.m_GuiOwnsKeyboard = true;
    m_Camera->Update(up, m_Keys, 0.1f);
    EXPECT_NEAR(m_Camera->m_Z, 300.0f + 12 * e, 1e-3f);
    // The scroll point keeps 80 pixels from the map's southern edge.
    m_Camera->JumpTo(500.0f, 519.0f);
    up.m_GuiOwnsKeyboard = false;
    m_Camera->Update(up, m_Keys, 0.1f);
    EXPECT_EQ(m_Camera->m_Z, static_cast<float>(MAP_HEIGHT - CMapCamera::SOUTH_MARGIN));
}

TEST_F(MapCameraTest, ScrollingWestWrapsWithoutAJump)
{
    m_Camera->SetHeight(400.0f);
    // A frame's key move at height 400 over 0.1 s: 6 x 6.
    const float keyMove = 36.0f;
    SMapCameraInput left = Centre();
    left.m_Left = true;
    for (const bool legacy : {false, true})
    {
        CSettings::GetInstance().SetUseLegacyCamera(legacy);
        m_Camera->JumpTo(10.0f, 300.0f);
        float previous = m_Camera->m_X;
        bool wrapped = false;
        for (int frame = 0; frame < 10; ++frame)
        {
            m_Camera->Update(left, m_Keys, 0.1f);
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
    m_Camera->JumpTo(10.0f, 300.0f);
    m_Camera->Update(left, m_Keys, 0.1f);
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
        m_Camera->JumpTo(c.startX, 300.0f);
        SMapCameraInput drag = Centre();
        drag.m_DragHeld = true;
        m_Camera->Update(drag, m_Keys, 0.02f);
        ASSERT_TRUE(m_Camera->IsDragging()) << c.name;
        float grabbedX = 0.0f;
        float grabbedZ = 0.0f;
        ASSERT_TRUE(m_Camera->GetMapPointUnderCursor(drag.m_CursorX, drag.m_CursorY, grabbedX, grabbedZ));
        for (int frame = 0; frame < 40; ++frame)
        {
            drag.m_CursorX = std::clamp(drag.m_CursorX + c.cursorStep, 10, SCREEN_WIDTH - 10);
            m_Camera->Update(drag, m_Keys, 0.02f);
            EXPECT_GE(m_Camera->m_X, 0.0f) << c.name;
            EXPECT_LT(m_Camera->m_X, static_cast<float>(MAP_WIDTH)) << c.name;
        }
        EXPECT_GT(std::abs(m_Camera->m_X - c.startX), 500.0f) << c.name << ": wrapped past the edge";
        // Settled, the cursor holds the grabbed map point, one map width on.
        for (int frame = 0; frame < 100; ++frame)
            m_Camera->Update(drag, m_Keys, 0.02f);
        float heldX = 0.0f;
        float heldZ = 0.0f;
        ASSERT_TRUE(m_Camera->GetMapPointUnderCursor(drag.m_CursorX, drag.m_CursorY, heldX, heldZ));
        EXPECT_NEAR(heldX + c.widths * MAP_WIDTH, grabbedX, 0.5f) << c.name;
        EXPECT_NEAR(heldZ, grabbedZ, 0.5f) << c.name;
        drag.m_DragHeld = false;
        m_Camera->Update(drag, m_Keys, 0.0f);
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
        m_Camera->JumpTo(test.m_Jump, 300.0f);
        EXPECT_FLOAT_EQ(m_Camera->m_X, test.m_Expected) << test.m_Jump;
        EXPECT_FLOAT_EQ(m_Camera->GetTargetX(), test.m_Expected) << test.m_Jump;
    }
    m_Camera->JumpTo(900.0f, 300.0f);
    m_Camera->SetMapSize(400, MAP_HEIGHT);
    EXPECT_FLOAT_EQ(m_Camera->m_X, 100.0f);
    EXPECT_FLOAT_EQ(m_Camera->GetTargetX(), 100.0f);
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
    m_Camera->Update(Centre(), m_Keys, nan);
    EXPECT_TRUE(std::isfinite(m_Camera->m_X));

    // The eye one unit above the point it looks at: the view is almost
    // level, the rays of the rows near its horizon run along the map plane
    // and those above it away from the plane. Those pick nothing, the others
    // a point ahead of the eye; neither the wheel nor a drag at any of these
    // rows takes a value that is no number.
    for (const int row : {0, 100, 250, 270, 272, 274, 275, 276, 277, 278, 280, 285, 290, 400, SCREEN_HEIGHT - 1})
    {
        m_Camera->JumpTo(500.0f, 300.0f);
        m_Camera->SetHeight(330.0f);
        m_Camera->m_Height = CMapCamera::LOOK_AHEAD_HEIGHT + 1.0f;
        m_Camera->ApplyHeight();
        float x = 0.0f;
        float z = 0.0f;
        const bool picked = m_Camera->GetMapPointUnderCursor(SCREEN_WIDTH / 2, row, x, z);
        EXPECT_TRUE(!picked || (std::isfinite(x) && std::isfinite(z) && z >= 300.0f)) << row;
        if (row <= 250)
            EXPECT_FALSE(picked) << row << ": above the horizon";
        SMapCameraInput input = Centre();
        input.m_CursorY = row;
        Wheel(1, input);
        EXPECT_TRUE(std::isfinite(m_Camera->GetTargetX()) && std::isfinite(m_Camera->GetTargetZ())) << row;
        EXPECT_GE(m_Camera->GetTargetZ(), 300.0f) << row << ": never pulled behind the eye";
        m_Camera->m_Height = CMapCamera::LOOK_AHEAD_HEIGHT + 1.0f;
        m_Camera->ApplyHeight();
        input.m_DragHeld = true;
        m_Camera->Update(input, m_Keys, 0.1f);
        input.m_CursorY = std::min(row + 1, SCREEN_HEIGHT - 1);
        m_Camera->Update(input, m_Keys, 0.1f);
        input.m_DragHeld = false;
        m_Camera->Update(input, m_Keys, 0.1f);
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
    SMapCameraInput input;
    input.m_DragHeld = true;
    input.m_Wheel = 1;
    empty.SetWheelPending();
    empty.Update(input, m_Keys, 0.1f);
    EXPECT_TRUE(std::isfinite(empty.m_X) && std::isfinite(empty.m_Z) && std::isfinite(empty.m_Height));
    for (const float value : empty.Get3dCamera().GetViewMatrix().m[3])
        EXPECT_TRUE(std::isfinite(value));
}
