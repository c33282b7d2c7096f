// The minimap on a recording device: the click that moves the map camera
// (the picture's edges, a locked camera, events that are not its own), the
// view frame's size at the camera's heights and its rebuild when the camera
// or the picture moves, showing and hiding, and the factory.

#include "application/map_camera.h"
#include "application/orv_gui.h"
#include "application/orv_minimap.h"
#include "gui/line_object.h"
#include "valkenrathlib/gui/widgets_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace gui_test;

namespace
{
// A picture 160 x 100 with its top-left corner at (100, 50) over a map of
// 1000 x 500: a pixel is 6.25 map units across and 5 down.
constexpr int PICTURE_X = 100;
constexpr int PICTURE_Y = 50;
constexpr int PICTURE_WIDTH = 160;
constexpr int PICTURE_HEIGHT = 100;
constexpr int MINIMAP_MAP_WIDTH = 1000;
constexpr int MINIMAP_MAP_HEIGHT = 500;
constexpr float START_X = 400.0f;
constexpr float START_Z = 200.0f;

constexpr const char* MINIMAP_TYPES = R"(
iconType = { name = "minimap_pic" spriteType = "GFX_minimap" position = { x = 100 y = 50 } }
)";

struct SPoint
{
    float m_X;
    float m_Y;
};

class OrvMinimapTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        WriteBase("gfx/minimap.tga", graphics_test::SolidTga(PICTURE_WIDTH, PICTURE_HEIGHT, 0xFF305070u));
        ReadSprites("spriteType = { name = \"GFX_minimap\" texturefile = \"gfx/minimap.tga\" }\n");
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ReadGui(MINIMAP_TYPES);
        m_Camera = std::make_unique<CMapCamera>(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_Camera->SetMapSize(MINIMAP_MAP_WIDTH, MINIMAP_MAP_HEIGHT);
        m_Camera->m_LowestHeight = 50;
        m_Camera->m_HighestHeight = 1000;
        m_Camera->JumpTo(START_X, START_Z);
        m_Log.clear();
    }

    void TearDown() override
    {
        m_Gui.reset();
        m_Camera.reset();
        WidgetsTest::TearDown();
    }

    COrvGui& Gui() { return static_cast<COrvGui&>(*m_Gui); }

    // The minimap over the test camera, shown, after the two frames that
    // place its picture and give it its first update.
    COrvMinimap* MakeMinimap()
    {
        COrvMinimap* minimap = Gui().CreateMinimap("minimap_pic", 0, {m_Camera.get(), MINIMAP_MAP_WIDTH, MINIMAP_MAP_HEIGHT});
        if (minimap == nullptr)
            return nullptr;
        minimap->Show();
        Frame();
        Frame();
        return minimap;
    }

    // A press of the button at the pixel (dx, dy) from the picture's corner,
    // handed to the minimap alone.
    SInputEvent Press(COrvMinimap& minimap, int dx, int dy, int action = INPUT_ACTION_PRESSED,
                      int button = INPUT_BUTTON_LEFT)
    {
        m_Mouse.m_Position = {PICTURE_X + dx, PICTURE_Y + dy};
        SInputEvent event = MakeMouseEvent(&m_Mouse, action, button);
        minimap.HandleInput(event, &m_Mouse);
        return event;
    }

    static std::vector<SPoint> Points(const C2dLineObject& frame)
    {
        std::vector<SPoint> points;
        for (int i = 0; i < frame.GetPointCount(); ++i)
            points.push_back({frame.GetPoint(i).x, frame.GetPoint(i).y});
        return points;
    }

    // The closed outline of the box, as the minimap draws it.
    static std::vector<SPoint> Outline(float left, float top, float right, float bottom)
    {
        return {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
    }

    static void ExpectPoints(const std::vector<SPoint>& actual, const std::vector<SPoint>& expected,
                             const char* label)
    {
        ASSERT_EQ(actual.size(), expected.size()) << label;
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_FLOAT_EQ(actual[i].m_X, expected[i].m_X) << label << " point " << i;
            EXPECT_FLOAT_EQ(actual[i].m_Y, expected[i].m_Y) << label << " point " << i;
        }
    }

    std::unique_ptr<CMapCamera> m_Camera;
};
} // namespace

// The picture is where its type puts it and as large as its sprite, which
// every other case relies on.
TEST_F(OrvMinimapTest, FactoryBuildsTheMinimapFromItsIconTypeAndOwnsIt)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    EXPECT_EQ(minimap->GetPosition(), (SGuiPoint{PICTURE_X, PICTURE_Y}));
    EXPECT_EQ(minimap->GetObjectExtent(), (SGuiPoint{PICTURE_WIDTH, PICTURE_HEIGHT}));
    const std::vector<CGuiObject*>& elements = m_Gui->GetElements();
    EXPECT_NE(std::find(elements.begin(), elements.end(), minimap), elements.end());
    ASSERT_NE(minimap->GetViewFrame(), nullptr);
    EXPECT_FLOAT_EQ(minimap->GetViewFrame()->GetWidth(), 1.0f);

    // A name without an icon type is reported once and gives nothing.
    EXPECT_EQ(Gui().CreateMinimap("no_such_minimap", 0), nullptr);
    EXPECT_EQ(Gui().CreateMinimap("no_such_minimap", 0), nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

// Only a left press strictly inside the picture moves the camera: the first
// column and row and the far edges do nothing. The map is not a whole
// number of pixels across, so the scale must not be rounded.
TEST_F(OrvMinimapTest, LeftPressInsideThePictureMovesTheCameraThere)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    const struct
    {
        int m_Dx;
        int m_Dy;
        bool m_Moves;
        float m_X;
        float m_Z;
    } cases[] = {
        {1, 1, true, 0.0f, 500.0f},
        {159, 99, true, 987.5f, 10.0f},
        {81, 51, true, 500.0f, 250.0f},
        {0, 10, false, START_X, START_Z},
        {10, 0, false, START_X, START_Z},
        {PICTURE_WIDTH, 10, false, START_X, START_Z},
        {10, PICTURE_HEIGHT, false, START_X, START_Z},
        {-5, 10, false, START_X, START_Z},
        {10, PICTURE_HEIGHT + 20, false, START_X, START_Z},
    };
    for (const auto& c : cases)
    {
        m_Camera->JumpTo(START_X, START_Z);
        const SInputEvent event = Press(*minimap, c.m_Dx, c.m_Dy);
        EXPECT_EQ(event.m_Handled, c.m_Moves) << c.m_Dx << "," << c.m_Dy;
        // Both the goal and the current point jump: the camera does not glide.
        EXPECT_FLOAT_EQ(m_Camera->m_X, c.m_X) << c.m_Dx << "," << c.m_Dy;
        EXPECT_FLOAT_EQ(m_Camera->m_Z, c.m_Z) << c.m_Dx << "," << c.m_Dy;
        EXPECT_FLOAT_EQ(m_Camera->GetTargetX(), c.m_X) << c.m_Dx << "," << c.m_Dy;
        EXPECT_FLOAT_EQ(m_Camera->GetTargetZ(), c.m_Z) << c.m_Dx << "," << c.m_Dy;
    }
}

// Presses that are not a left press, events taken already, a disabled
// minimap and a locked camera: the camera stays; only the locked camera's
// click is still the minimap's.
TEST_F(OrvMinimapTest, OtherEventsPassOnAndALockedCameraStays)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    enum ESetup { PLAIN, TAKEN, DISABLED, LOCKED, KEY };
    const struct
    {
        const char* m_Label;
        ESetup m_Setup;
        int m_Action;
        int m_Button;
        bool m_Handled;
    } cases[] = {
        {"right press", PLAIN, INPUT_ACTION_PRESSED, INPUT_BUTTON_RIGHT, false},
        {"left release", PLAIN, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT, false},
        {"double click", PLAIN, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_LEFT, false},
        {"key with the press's numbers", KEY, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT, false},
        {"taken before", TAKEN, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT, true},
        {"disabled", DISABLED, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT, false},
        {"locked camera", LOCKED, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT, true},
    };
    for (const auto& c : cases)
    {
        m_Camera->JumpTo(START_X, START_Z);
        m_Camera->SetLocked(c.m_Setup == LOCKED);
        minimap->SetEnabled(c.m_Setup != DISABLED);
        m_Mouse.m_Position = {PICTURE_X + 81, PICTURE_Y + 51};
        SInputEvent event = MakeMouseEvent(&m_Mouse, c.m_Action, c.m_Button);
        event.m_Handled = c.m_Setup == TAKEN;
        event.m_Keyboard = c.m_Setup == KEY ? 1 : 0;
        minimap->HandleInput(event, &m_Mouse);
        EXPECT_EQ(event.m_Handled, c.m_Handled) << c.m_Label;
        EXPECT_FLOAT_EQ(m_Camera->m_X, START_X) << c.m_Label;
        EXPECT_FLOAT_EQ(m_Camera->m_Z, START_Z) << c.m_Label;
    }
}

// Through the manager's dispatch: the press over the picture reaches the
// minimap, moves the camera and leaves the frame's events.
TEST_F(OrvMinimapTest, DispatchedPressMovesTheCameraAndIsConsumed)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    m_Mouse.m_Position = {PICTURE_X + 81, PICTURE_Y + 51};
    Frame();
    std::vector<SInputEvent> events{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
    Frame(events);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(m_Camera->m_X, 500.0f);
    EXPECT_FLOAT_EQ(m_Camera->m_Z, 250.0f);
}

// The frame's half size follows the camera height between the lowest and
// the highest height; a camera without a height range gets the smallest
// frame instead of a division by zero.
TEST(OrvMinimapFrameSize, HalfSizesFollowTheHeight)
{
    const struct
    {
        float m_Height;
        int m_Lowest;
        int m_Highest;
        float m_HalfWidth;
        float m_HalfHeight;
    } cases[] = {
        // 144.2 and 123.2 fortieths of a pixel, cut to whole fortieths.
        {50.0f, 50, 1000, 3.6f, 3.075f},
        {1000.0f, 50, 1000, 38.85f, 23.575f},
        {475.0f, 50, 1000, 19.375f, 12.25f},
        {1000.0f, 1000, 1000, 1.75f, 2.0f},
        {500.0f, 1000, 40, 1.75f, 2.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(COrvMinimap::GetViewHalfWidth(c.m_Height, c.m_Lowest, c.m_Highest), c.m_HalfWidth)
            << c.m_Height << " in " << c.m_Lowest << "-" << c.m_Highest;
        EXPECT_FLOAT_EQ(COrvMinimap::GetViewHalfHeight(c.m_Height, c.m_Lowest, c.m_Highest), c.m_HalfHeight)
            << c.m_Height << " in " << c.m_Lowest << "-" << c.m_Highest;
    }
}

// The camera over the middle of the map frames the middle of the picture,
// its centre four pixels up; the edges are cut to whole pixels.
TEST_F(OrvMinimapTest, FrameOutlinesTheCameraViewOnThePicture)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    const struct
    {
        float m_X;
        float m_Z;
        float m_Height;
        std::vector<SPoint> m_Expected;
    } cases[] = {
        // Centre (180, 96): half sizes 3.6 by 3.075 and 38.85 by 23.575.
        {500.0f, 250.0f, 50.0f, Outline(176.0f, 92.0f, 183.0f, 99.0f)},
        {500.0f, 250.0f, 1000.0f, Outline(141.0f, 72.0f, 218.0f, 119.0f)},
        // The map's south-west corner is the picture's bottom-left corner;
        // the part of the view west of the map is cut off.
        {0.0f, 0.0f, 50.0f, Outline(100.0f, 142.0f, 103.0f, 149.0f)},
    };
    for (const auto& c : cases)
    {
        m_Camera->JumpTo(c.m_X, c.m_Z);
        m_Camera->m_Height = c.m_Height;
        Frame();
        ExpectPoints(Points(*minimap->GetViewFrame()), c.m_Expected, "camera");
    }
}

// Wherever the camera looks, the frame stays on the picture's pixels (100 to
// 259 across, 50 to 149 down): at the map's corners at the highest height
// it is cut at the edges, north up as the click takes the camera; a camera
// far beyond the northern edge leaves the frame along that edge.
TEST_F(OrvMinimapTest, FrameStaysOnThePictureAtTheMapsEdges)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    const struct
    {
        const char* m_Label;
        float m_X;
        float m_Z;
        float m_Height;
        std::vector<SPoint> m_Expected;
    } cases[] = {
        // Centres (100, 146), (259.84, 46), (100, 46) and (259.84, 146);
        // half sizes 38.85 by 23.575.
        {"south-west", 0.0f, 0.0f, 1000.0f, Outline(100.0f, 122.0f, 138.0f, 149.0f)},
        {"north-east", 999.0f, 500.0f, 1000.0f, Outline(220.0f, 50.0f, 259.0f, 69.0f)},
        {"north-west", 0.0f, 500.0f, 1000.0f, Outline(100.0f, 50.0f, 138.0f, 69.0f)},
        {"south-east", 999.0f, 0.0f, 1000.0f, Outline(220.0f, 122.0f, 259.0f, 149.0f)},
        {"far north of the map", 500.0f, 2000.0f, 50.0f, Outline(176.0f, 50.0f, 183.0f, 50.0f)},
    };
    for (const auto& c : cases)
    {
        m_Camera->JumpTo(c.m_X, c.m_Z);
        m_Camera->m_Height = c.m_Height;
        Frame();
        const std::vector<SPoint> points = Points(*minimap->GetViewFrame());
        ExpectPoints(points, c.m_Expected, c.m_Label);
        for (const SPoint& point : points)
        {
            EXPECT_TRUE(point.m_X >= PICTURE_X && point.m_X <= PICTURE_X + PICTURE_WIDTH - 1) << c.m_Label;
            EXPECT_TRUE(point.m_Y >= PICTURE_Y && point.m_Y <= PICTURE_Y + PICTURE_HEIGHT - 1) << c.m_Label;
        }
    }
}

// A still camera over a still picture costs no rebuild; moving the camera or
// the whole picture (an interface reload) builds the frame again.
TEST_F(OrvMinimapTest, FrameIsRebuiltOnlyWhenTheCameraOrThePictureMoves)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    C2dLineObject& frame = *minimap->GetViewFrame();
    m_Camera->JumpTo(500.0f, 250.0f);
    m_Camera->m_Height = 50.0f;
    Frame();
    ASSERT_EQ(frame.GetPointCount(), 5);

    // Emptied behind the minimap's back: a still frame keeps it empty.
    frame.SetPointCount(0);
    Frame();
    EXPECT_EQ(frame.GetPointCount(), 0);

    m_Camera->m_Height = 60.0f;
    Frame();
    EXPECT_EQ(frame.GetPointCount(), 5);

    frame.SetPointCount(0);
    minimap->SetLayoutPosition({PICTURE_X + 10, PICTURE_Y + 20});
    // The picture's new place reaches the screen with the next drawing.
    Frame();
    Frame();
    ExpectPoints(Points(frame), Outline(186.0f, 112.0f, 193.0f, 119.0f), "moved picture");
}

// The frame shows and hides with the minimap, and goes with a killed one.
TEST_F(OrvMinimapTest, FrameIsShownAndHiddenWithTheMinimap)
{
    COrvMinimap* minimap = MakeMinimap();
    ASSERT_NE(minimap, nullptr);
    C2dLineObject& frame = *minimap->GetViewFrame();
    EXPECT_TRUE(frame.IsVisible());
    minimap->Hide();
    EXPECT_FALSE(frame.IsVisible());
    minimap->Show();
    EXPECT_TRUE(frame.IsVisible());
    minimap->SetShowBlocked(true);
    minimap->Hide();
    minimap->Show();
    EXPECT_FALSE(minimap->IsVisible());
    EXPECT_FALSE(frame.IsVisible());
    minimap->SetShowBlocked(false);
    minimap->Show();
    minimap->Kill();
    EXPECT_FALSE(frame.IsVisible());
}

// Without a camera (no graphical map yet) the minimap is a picture: no
// frame, and a click on it moves nothing but is still its own. A view handed
// over later frames that camera.
TEST_F(OrvMinimapTest, MinimapWithoutCameraDrawsNoFrameUntilGivenOne)
{
    COrvMinimap* minimap = Gui().CreateMinimap("minimap_pic", 0);
    ASSERT_NE(minimap, nullptr);
    EXPECT_EQ(minimap->GetView().m_Camera, nullptr);
    minimap->Show();
    Frame();
    Frame();
    EXPECT_EQ(minimap->GetViewFrame()->GetPointCount(), 0);
    EXPECT_TRUE(Press(*minimap, 81, 51).m_Handled);

    m_Camera->JumpTo(500.0f, 250.0f);
    m_Camera->m_Height = 50.0f;
    minimap->SetView({m_Camera.get(), MINIMAP_MAP_WIDTH, MINIMAP_MAP_HEIGHT});
    Frame();
    ExpectPoints(Points(*minimap->GetViewFrame()), Outline(176.0f, 92.0f, 183.0f, 99.0f), "given a camera");

    // A map without a size gives no frame rather than one at no place.
    minimap->SetView({m_Camera.get(), 0, 0});
    Frame();
    EXPECT_EQ(minimap->GetViewFrame()->GetPointCount(), 0);
}
