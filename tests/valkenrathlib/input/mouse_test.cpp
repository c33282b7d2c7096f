/*
 * Checks how a mouse turns window messages into button flags, wheel steps, movement and cursor
 * changes, and how it tells its observers. Messages take two paths: TrackCursor records where the
 * cursor is, while OnMouseMessage handles buttons and the wheel at once. Movement is worked out
 * only in Update, from the tracked cursor and the stored position. A recorder collects what
 * observers receive, and a fake cursor device logs the calls made to it, so no real cursor is
 * needed.
 */
#include "input/cursor_device.h"
#include "input/mouse.h"
#include "input/win_mouse.h"
#include "input/window_message.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Listens to all five kinds of event and keeps each in its own list, so a test can check counts
// and values but not the order between kinds.
class CRecorder : public CMousePressObserver,
                  public CMouseReleaseObserver,
                  public CMouseDoubleClickObserver,
                  public CMouseMoveObserver,
                  public CMouseWheelObserver
{
public:
    void OnMousePressed(const SMouseButtons& b) override { m_Pressed.push_back(b); }
    void OnMouseReleased(const SMouseButtons& b) override { m_Released.push_back(b); }
    void OnMouseDoubleClicked(const SMouseButtons& b) override { m_DoubleClicked.push_back(b); }
    void OnMouseMoved(int x, int y) override { m_Moved.push_back({x, y}); }
    void OnMouseWheel(int delta) override { m_Wheel.push_back(delta); }

    void Attach(CMouse& mouse)
    {
        // The observer kinds share one method name. The cast picks the kind, because a plain this
        // would fit all five overloads.
        mouse.AddObserver(static_cast<CMousePressObserver*>(this));
        mouse.AddObserver(static_cast<CMouseReleaseObserver*>(this));
        mouse.AddObserver(static_cast<CMouseDoubleClickObserver*>(this));
        mouse.AddObserver(static_cast<CMouseMoveObserver*>(this));
        mouse.AddObserver(static_cast<CMouseWheelObserver*>(this));
    }

    std::vector<SMouseButtons> m_Pressed, m_Released, m_DoubleClicked;
    std::vector<SMousePoint> m_Moved;
    std::vector<int> m_Wheel;
};

// The wheel amount travels as a signed 16-bit value in the high word. Masking first keeps the sign
// bits of a negative amount inside that word: -120 becomes 0xFF88 and the result 0xFF880000.
std::uint32_t WheelWord(int amount) { return (static_cast<std::uint32_t>(amount) & 0xFFFFu) << 16; }

// A message as the application hands it: first to the system state, then to the mouse.
bool Send(CMouse& mouse, unsigned message, std::uint32_t wparam, std::int32_t lparam)
{
    // Tests that only move the cursor call TrackCursor directly, and those that only need a button
    // call OnMouseMessage.
    mouse.TrackCursor(message, wparam, lparam);
    return mouse.OnMouseMessage(message, wparam, lparam);
}

// Stands in for the real device and logs into a vector owned by the test, which must outlive it.
// One name, "broken.cur", fails to load, to reach the path for a failed load.
class CFakeCursorDevice : public CCursorDevice
{
public:
    explicit CFakeCursorDevice(std::vector<std::string>* log) : m_Log(log) {}
    bool LoadCursor(int slot, const std::string& name) override
    {
        m_Log->push_back("load " + std::to_string(slot) + " " + name);
        return name != "broken.cur";
    }
    void SetArrowCursor(int slot) override { m_Log->push_back("arrow " + std::to_string(slot)); }
    void ShowCursor(int slot) override { m_Log->push_back("show " + std::to_string(slot)); }
    void Animate() override {}

    std::vector<std::string>* m_Log;
};
} // namespace

TEST(WinMouse, ButtonsNotifyWithTheirRecord)
{
    CWinMouse mouse(false, 800, 600, nullptr);
    CRecorder recorder;
    recorder.Attach(mouse);

    EXPECT_TRUE(Send(mouse, MESSAGE_LEFT_BUTTON_DOWN, MK_LBUTTON, MakeLParam(10, 20)));
    EXPECT_TRUE(mouse.IsLeftDown());
    EXPECT_TRUE(mouse.HasChanged());
    EXPECT_TRUE(Send(mouse, MESSAGE_RIGHT_BUTTON_DOWN, MK_RBUTTON, MakeLParam(30, 40)));
    EXPECT_TRUE(mouse.IsRightDown());
    // An up message without an earlier down still notifies, so observers can't count on pairs.
    EXPECT_TRUE(Send(mouse, MESSAGE_MIDDLE_BUTTON_UP, 0, MakeLParam(-1, 5)));
    EXPECT_TRUE(Send(mouse, MESSAGE_LEFT_BUTTON_UP, 0, MakeLParam(11, 21)));
    EXPECT_FALSE(mouse.IsLeftDown());
    EXPECT_TRUE(mouse.IsRightDown());
    EXPECT_TRUE(Send(mouse, MESSAGE_RIGHT_BUTTON_DOUBLE_CLICK, 0, MakeLParam(7, 8)));
    EXPECT_TRUE(mouse.IsRightDown()); // double-clicks leave the held flags

    ASSERT_EQ(recorder.m_Pressed.size(), 2u);
    // The fields are x and y for left, right and middle, in that order, with -1 for a button the
    // message is not about. The record is not a picture of what is held: the left release below
    // shows -1 for the right button though it is still down.
    EXPECT_EQ(recorder.m_Pressed[0], (SMouseButtons{10, 20, -1, -1, -1, -1}));
    EXPECT_EQ(recorder.m_Pressed[1], (SMouseButtons{-1, -1, 30, 40, -1, -1}));
    ASSERT_EQ(recorder.m_Released.size(), 2u);
    // The record reads the words unsigned.
    EXPECT_EQ(recorder.m_Released[0], (SMouseButtons{-1, -1, -1, -1, 65535, 5}));
    EXPECT_EQ(recorder.m_Released[1], (SMouseButtons{11, 21, -1, -1, -1, -1}));
    ASSERT_EQ(recorder.m_DoubleClicked.size(), 1u);
    EXPECT_EQ(recorder.m_DoubleClicked[0], (SMouseButtons{-1, -1, 7, 8, -1, -1}));

    // Moves are not handled here but in Update, so the answer is false, as for a key message.
    EXPECT_FALSE(Send(mouse, MESSAGE_MOUSE_MOVE, 0, MakeLParam(1, 1)));
    EXPECT_FALSE(Send(mouse, MESSAGE_KEY_DOWN, 0, 0));
    // The changed flag has stayed set since the first press; only this call resets it.
    mouse.ClearChanged();
    EXPECT_FALSE(mouse.HasChanged());
}

TEST(WinMouse, WheelDeltaLastsOneUpdate)
{
    CWinMouse mouse(false, 800, 600, nullptr);
    CRecorder recorder;
    recorder.Attach(mouse);

    // The delta is the amount divided by 100 and cut toward zero: 99 gives 0 and -199 gives -1.
    // The two extremes show the divisor, since 32767 / 120 would be 273 and not 327.
    const struct
    {
        int amount;
        int delta;
    } cases[] = {{120, 1}, {-120, -1}, {240, 2}, {99, 0}, {-199, -1}, {32767, 327}, {-32768, -327}};
    for (const auto& c : cases)
    {
        Send(mouse, MESSAGE_MOUSE_WHEEL, WheelWord(c.amount), 0);
        // Each message replaces the delta instead of adding to it: -120 after 120 reads -1, not 0.
        EXPECT_EQ(mouse.GetWheelDelta(), c.delta) << c.amount;
    }

    // A new mouse is needed because the first one already holds a total and a last delta.
    CWinMouse fresh(false, 800, 600, nullptr);
    fresh.AddObserver(static_cast<CMouseWheelObserver*>(&recorder));
    recorder.m_Wheel.clear();
    Send(fresh, MESSAGE_MOUSE_WHEEL, WheelWord(240), 0);
    Send(fresh, MESSAGE_MOUSE_WHEEL, WheelWord(-120), 0);
    // The observers receive the delta that the message replaces.
    EXPECT_EQ(recorder.m_Wheel, (std::vector<int>{0, 2}));
    EXPECT_EQ(fresh.GetWheelTotal(), 1);
    // The scale is set after the messages and still changes both answers: -1 * 3 = -3 and 1 * 3 =
    // 3.
    fresh.SetScale(3);
    EXPECT_EQ(fresh.GetWheelDelta(), -3);
    EXPECT_EQ(fresh.GetWheelTotal(), 3);

    // The first Update keeps the delta, so code running after it in the same frame can still read
    // it. The second clears it; the total stays.
    fresh.Update();
    EXPECT_EQ(fresh.GetWheelDelta(), -3);
    fresh.Update();
    EXPECT_EQ(fresh.GetWheelDelta(), 0);
    EXPECT_EQ(fresh.GetWheelTotal(), 3);
}

TEST(WinMouse, UpdateMovesClampsAndNotifies)
{
    CWinMouse mouse(false, 800, 600, nullptr);
    CRecorder recorder;
    recorder.Attach(mouse);
    mouse.SetBounds(800, 600);
    // Movement is the tracked cursor minus the stored position, so the start has to be fixed for
    // the numbers below.
    mouse.SetPosition(0, 0);

    mouse.TrackCursor(MESSAGE_MOUSE_MOVE, 0, MakeLParam(100, 50));
    EXPECT_TRUE(mouse.Update());
    EXPECT_EQ(mouse.GetMovement(), (SMousePoint{100, 50}));
    EXPECT_EQ(mouse.GetPosition(), (SMousePoint{100, 50}));
    ASSERT_EQ(recorder.m_Moved.size(), 1u);
    EXPECT_EQ(recorder.m_Moved[0], (SMousePoint{100, 50}));

    // The cursor stands still, so Update answers false and the observers are not called with a
    // zero move.
    EXPECT_FALSE(mouse.Update());
    EXPECT_EQ(mouse.GetMovement(), (SMousePoint{0, 0}));
    EXPECT_EQ(recorder.m_Moved.size(), 1u);

    // Past the bounds: the stored position is clamped, so the next frame sees the
    // movement again from the bound.
    mouse.TrackCursor(MESSAGE_MOUSE_MOVE, 0, MakeLParam(900, -10));
    EXPECT_TRUE(mouse.Update());
    // From (100, 50) to (900, -10) is (800, -60). The position is then stored as (800, 0), which
    // leaves (100, -10) for the next Update although the cursor has not moved.
    EXPECT_EQ(mouse.GetMovement(), (SMousePoint{800, -60}));
    EXPECT_TRUE(mouse.Update());
    EXPECT_EQ(mouse.GetMovement(), (SMousePoint{100, -10}));

    // The position ends at (0, 600): 9999 drops to the height, and -5 rises to 0 even with a width
    // of -1. The cursor is put on exactly that point, so any other result would show up as
    // movement.
    mouse.SetPosition(-5, 9999);
    mouse.SetBounds(-1, 600);
    mouse.ClampPosition();
    mouse.TrackCursor(MESSAGE_MOUSE_MOVE, 0, MakeLParam(0, 600));
    EXPECT_FALSE(mouse.Update());
}

TEST(WinMouse, SpeedScaleAndWindow)
{
    CWinMouse mouse(false, 640, 480, nullptr);
    EXPECT_EQ(mouse.GetSpeed(), 5);
    mouse.SetSpeed(5);
    EXPECT_EQ(mouse.GetSpeed(), 5);
    // A value out of range is ignored, not clamped: 0 leaves 5 in place, and 7 later leaves 2.
    mouse.SetSpeed(0);
    EXPECT_EQ(mouse.GetSpeed(), 5);
    mouse.SetSpeed(2);
    EXPECT_EQ(mouse.GetSpeed(), 2);
    mouse.SetSpeed(7);
    EXPECT_EQ(mouse.GetSpeed(), 2);

    EXPECT_FALSE(mouse.IsInsideWindow()); // no cursor seen yet
    // The edges count as inside: 640 is accepted for a width of 640, and 641 is not.
    mouse.TrackCursor(MESSAGE_MOUSE_MOVE, 0, MakeLParam(640, 480));
    EXPECT_TRUE(mouse.IsInsideWindow());
    mouse.TrackCursor(MESSAGE_MOUSE_MOVE, 0, MakeLParam(641, 10));
    EXPECT_FALSE(mouse.IsInsideWindow());
    // The cursor stays at (641, 10) and only the size changes, which is enough to bring it inside.
    mouse.TrackCursor(MESSAGE_SIZE, 0, MakeLParam(1024, 768));
    EXPECT_TRUE(mouse.IsInsideWindow());
    mouse.TrackCursor(MESSAGE_MOUSE_LEAVE, 0, 0);
    EXPECT_FALSE(mouse.IsInsideWindow());

    // In full screen the answer is true even before a cursor has been seen.
    CWinMouse fullScreen(true, 640, 480, nullptr);
    EXPECT_TRUE(fullScreen.IsInsideWindow());
}

TEST(WinMouse, CursorsLoadAndShow)
{
    std::vector<std::string> log;
    CWinMouse mouse(false, 640, 480, std::make_unique<CFakeCursorDevice>(&log));

    std::vector<std::string> names;
    // Slot 1 has no name and slot 2 has a file that won't load. Both end with the arrow, but only
    // slot 2 tries a load first.
    for (int i = 0; i < 13; ++i)
        names.push_back(i == 1 ? "" : i == 2 ? "broken.cur" : "cursor" + std::to_string(i) + ".cur");
    mouse.LoadCursors(names);
    std::vector<std::string> expected = {"load 0 cursor0.cur", "arrow 1", "load 2 broken.cur", "arrow 2"};
    for (int i = 3; i < 13; ++i)
        expected.push_back("load " + std::to_string(i) + " cursor" + std::to_string(i) + ".cur");
    // Thirteen names for sixteen slots: the rest get the arrow, so no slot is left without a
    // cursor.
    for (int i = 13; i < 16; ++i)
        expected.push_back("arrow " + std::to_string(i));
    EXPECT_EQ(log, expected);

    log.clear();
    mouse.SetCursor(0); // current 0 is always shown again
    mouse.SetCursor(0);
    mouse.SetCursor(5);
    mouse.SetCursor(5); // already current: nothing
    // Slots run from 0 to 15. A number outside is ignored and the current cursor stays.
    mouse.SetCursor(16);
    mouse.SetCursor(-1);
    EXPECT_EQ(mouse.GetCursor(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"show 0", "show 0", "show 5"}));

    log.clear();
    std::vector<std::string> many(20, "c.cur");
    mouse.LoadCursors(many);
    // Twenty names fill sixteen slots and the other four are not even tried.
    EXPECT_EQ(log.size(), 16u);
}

TEST(WinMouse, ObserversMayLeaveDuringNotification)
{
    // Removes itself, and another observer if it has one, from inside its own notification, that
    // is, while the mouse is walking the list.
    class CLeaving : public CMousePressObserver
    {
    public:
        CLeaving(CMouse& mouse, CMousePressObserver* other) : m_Mouse(mouse), m_Other(other) {}
        void OnMousePressed(const SMouseButtons&) override
        {
            ++m_Calls;
            m_Mouse.RemoveObserver(this);
            if (m_Other)
                m_Mouse.RemoveObserver(m_Other);
        }
        CMouse& m_Mouse;
        CMousePressObserver* m_Other;
        int m_Calls = 0;
    };

    CWinMouse mouse(false, 640, 480, nullptr);
    CRecorder later;
    CLeaving leaving(mouse, &later);
    CRecorder twice;
    // The order matters: the leaving observer must come before the one it removes, and an entry
    // must follow both to show that the walk goes on past the removed ones.
    mouse.AddObserver(static_cast<CMousePressObserver*>(&twice));
    mouse.AddObserver(&leaving);
    mouse.AddObserver(static_cast<CMousePressObserver*>(&later));
    mouse.AddObserver(static_cast<CMousePressObserver*>(&twice));

    mouse.OnMouseMessage(MESSAGE_LEFT_BUTTON_DOWN, 0, 0);
    EXPECT_EQ(leaving.m_Calls, 1);
    EXPECT_TRUE(later.m_Pressed.empty());
    // Both entries of the same observer are called, the second one after two removals in the
    // middle of the walk.
    EXPECT_EQ(twice.m_Pressed.size(), 2u);

    // One removal takes only the first of the two entries.
    mouse.RemoveObserver(static_cast<CMousePressObserver*>(&twice));
    mouse.RemoveObserver(static_cast<CMousePressObserver*>(&later)); // not in the list: nothing
    mouse.OnMouseMessage(MESSAGE_LEFT_BUTTON_DOWN, 0, 0);
    EXPECT_EQ(leaving.m_Calls, 1);
    // One entry is left, so the second press adds one call to the earlier two.
    EXPECT_EQ(twice.m_Pressed.size(), 3u);
}

TEST(NullMouse, AnswersNothing)
{
    CNullMouse mouse;
    CRecorder recorder;
    // Observers can be added to the inert mouse, but they never hear anything.
    recorder.Attach(mouse);
    EXPECT_FALSE(Send(mouse, MESSAGE_LEFT_BUTTON_DOWN, 0, MakeLParam(5, 5)));
    EXPECT_FALSE(mouse.Update());
    EXPECT_FALSE(mouse.IsLeftDown());
    EXPECT_EQ(mouse.GetPosition(), (SMousePoint{0, 0}));
    EXPECT_EQ(mouse.GetWheelDelta(), 0);
    EXPECT_TRUE(recorder.m_Pressed.empty());
    EXPECT_TRUE(recorder.m_Moved.empty());
}
