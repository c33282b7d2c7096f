// The window-message mouse.

#include "input/win_mouse.h"

#include "input/cursor_device.h"
#include "input/window_message.h"
#include "maths/fixed_point.h"
#include "platform/log.h"

#include <algorithm>
#include <limits>

namespace
{
// The button record of an event: the button's own place carries the message's
// position, the low and high words of the long parameter read unsigned.
SMouseButtons MakeButtons(int button, std::int32_t lparam)
{
    // Reading the halves unsigned means that a y of -1 arrives here as 65535, while TrackCursor
    // reads the same half as -1.
    const std::uint32_t value = static_cast<std::uint32_t>(lparam);
    const int x = static_cast<int>(LowWord(value));
    const int y = static_cast<int>(HighWord(value));
    SMouseButtons buttons;
    switch (button)
    {
    case 0:
        buttons.m_LeftX = x;
        buttons.m_LeftY = y;
        break;
    case 1:
        buttons.m_RightX = x;
        buttons.m_RightY = y;
        break;
    // Button 2, the middle one, lands here.
    default:
        buttons.m_MiddleX = x;
        buttons.m_MiddleY = y;
        break;
    }
    return buttons;
}
} // namespace

CWinMouse::CWinMouse(bool fullScreen, int windowWidth, int windowHeight, std::unique_ptr<CCursorDevice> cursors)
    : m_FullScreen(fullScreen), m_Cursors(std::move(cursors)), m_WindowWidth(windowWidth), m_WindowHeight(windowHeight)
{
}

CWinMouse::~CWinMouse() = default;

void CWinMouse::SetCursor(int index)
{
    // Index 0 is let through even when current, because m_Cursor starts at 0 before any cursor has
    // been shown; the first SetCursor(0) must still reach the device.
    if (index == m_Cursor && m_Cursor != 0)
        return;
    if (index < 0 || index >= MOUSE_CURSOR_COUNT)
        return;
    m_Cursor = index;
    if (m_Cursors)
        m_Cursors->ShowCursor(index);
}

int CWinMouse::GetCursor() const { return m_Cursor; }

void CWinMouse::LoadCursors(const std::vector<std::string>& names)
{
    if (!m_Cursors)
        return;
    for (int slot = 0; slot < MOUSE_CURSOR_COUNT; ++slot)
    {
        const std::size_t index = static_cast<std::size_t>(slot);
        // Names may be fewer than the slots, so the size is tested before the element is read. A
        // missing or empty name goes straight to the arrow, without a log line.
        if (index < names.size() && !names[index].empty())
        {
            if (m_Cursors->LoadCursor(slot, names[index]))
                continue;
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Error loading cursor: " << names[index] << std::endl;
        }
        m_Cursors->SetArrowCursor(slot);
    }
}

bool CWinMouse::OnMouseMessage(unsigned message, std::uint32_t wparam, std::int32_t lparam)
{
    switch (message)
    {
    case MESSAGE_LEFT_BUTTON_DOWN:
        // The flag changes before the notification, so code run by it already reads the new button
        // state.
        m_LeftDown = true;
        NotifyPressed(MakeButtons(0, lparam));
        break;
    case MESSAGE_RIGHT_BUTTON_DOWN:
        m_RightDown = true;
        NotifyPressed(MakeButtons(1, lparam));
        break;
    case MESSAGE_MIDDLE_BUTTON_DOWN:
        m_MiddleDown = true;
        NotifyPressed(MakeButtons(2, lparam));
        break;
    case MESSAGE_LEFT_BUTTON_UP:
        m_LeftDown = false;
        NotifyReleased(MakeButtons(0, lparam));
        break;
    case MESSAGE_RIGHT_BUTTON_UP:
        m_RightDown = false;
        NotifyReleased(MakeButtons(1, lparam));
        break;
    case MESSAGE_MIDDLE_BUTTON_UP:
        m_MiddleDown = false;
        NotifyReleased(MakeButtons(2, lparam));
        break;
    case MESSAGE_LEFT_BUTTON_DOUBLE_CLICK:
        NotifyDoubleClicked(MakeButtons(0, lparam));
        break;
    case MESSAGE_RIGHT_BUTTON_DOUBLE_CLICK:
        NotifyDoubleClicked(MakeButtons(1, lparam));
        break;
    case MESSAGE_MIDDLE_BUTTON_DOUBLE_CLICK:
        NotifyDoubleClicked(MakeButtons(2, lparam));
        break;
    case MESSAGE_MOUSE_WHEEL:
    {
        // Integer division truncates toward zero: a notch of 120 gives 1 or -1.
        const int previous = m_WheelDelta;
        // A turn of less than 100 gives 0 but still sets the changed flag. When several wheel
        // messages come before one Update, the delta keeps only the last one, while the total adds
        // them all up.
        m_WheelDelta = SignedHighWord(wparam) / 100;
        // At this point the delta is the new one, but the total does not include it yet.
        NotifyWheel(previous);
        // Kept within the 32-bit range, so that scaling it cannot overflow.
        m_WheelTotal = SaturateToInt32(m_WheelTotal + m_WheelDelta);
        m_WheelPending = true;
        break;
    }
    default:
        return false;
    }
    // Only handled messages get here, since the default case has already returned.
    m_Changed = true;
    return true;
}

bool CWinMouse::Update()
{
    // From here on, HasChanged tells of messages that come after this Update.
    m_Changed = false;
    if (m_Cursors)
        m_Cursors->Animate();

    // Movement is measured from the clamped m_Position, not from the last cursor position. The
    // 64-bit subtraction cannot overflow, whatever SetPosition stored.
    const std::int64_t dx = std::int64_t{m_SystemCursor.m_X} - m_Position.m_X;
    const std::int64_t dy = std::int64_t{m_SystemCursor.m_Y} - m_Position.m_Y;
    m_Movement = {SaturateToInt32(dx), SaturateToInt32(dy)};
    const bool moved = dx != 0 || dy != 0;
    // The notification carries the unclamped cursor position and runs while m_Position still holds
    // the old one; m_Movement is already new.
    if (moved)
        NotifyMoved(m_SystemCursor.m_X, m_SystemCursor.m_Y);

    m_Position.m_X = SaturateToInt32(std::int64_t{m_Position.m_X} + m_Movement.m_X);
    m_Position.m_Y = SaturateToInt32(std::int64_t{m_Position.m_Y} + m_Movement.m_Y);
    // With a bound of 800 and the cursor at x 850, m_Position stops at 800, so the next Update
    // measures 50 again.
    ClampPosition();

    // A wheel delta stays readable for exactly one Update after its message.
    if (m_WheelPending)
        m_WheelPending = false;
    else
        m_WheelDelta = 0;
    return moved;
}

void CWinMouse::SetSpeed(int speed)
{
    // Values outside 1 to 4 are ignored rather than clamped, so the initial 5 cannot be set again
    // through this method.
    if (speed >= 1 && speed <= 4)
        m_Speed = speed;
}

void CWinMouse::SetScale(int scale) { m_Scale = scale; }
bool CWinMouse::IsRightDown() const { return m_RightDown; }
bool CWinMouse::IsLeftDown() const { return m_LeftDown; }
bool CWinMouse::IsMiddleDown() const { return m_MiddleDown; }

void CWinMouse::SetPosition(int x, int y)
{
    // This moves only m_Position; GetPosition goes on returning the system cursor. With the cursor
    // at x 300, setting 100 makes the next Update report a movement of 200 and, bounds permitting,
    // return to 300.
    m_Position = {x, y};
    ClampPosition();
}

void CWinMouse::SetBounds(int width, int height)
{
    // The stored position is not clamped here; the new bounds take effect at the next Update,
    // SetPosition or ClampPosition. Until bounds are set they are 0 x 0, which holds m_Position at
    // the origin.
    m_BoundWidth = width;
    m_BoundHeight = height;
}

void CWinMouse::ClearChanged() { m_Changed = false; }

bool CWinMouse::IsInsideWindow() const
{
    if (m_FullScreen)
        return true;
    // m_CursorInWindow starts false, so a windowed mouse counts as outside until TrackCursor sees
    // a first mouse message.
    const SMousePoint position = GetPosition();
    return m_CursorInWindow && position.m_X >= 0 && position.m_X <= m_WindowWidth && position.m_Y >= 0 &&
           position.m_Y <= m_WindowHeight;
}

SMousePoint CWinMouse::GetMovement() const { return m_Movement; }

// The system cursor is kept in client coordinates already, so no window corner or
// frame has to be taken off.
SMousePoint CWinMouse::GetPosition() const { return m_SystemCursor; }

// The total stays within 32 bits, so its 64-bit product with the scale fits before it is
// saturated.
int CWinMouse::GetWheelTotal() const { return SaturateToInt32(m_WheelTotal * m_Scale); }
int CWinMouse::GetWheelDelta() const { return SaturateToInt32(std::int64_t{m_WheelDelta} * m_Scale); }
bool CWinMouse::HasChanged() const { return m_Changed; }

void CWinMouse::ClampPosition()
{
    // The upper bound is tested before zero, so a negative bound still ends at 0.
    if (m_Position.m_X > m_BoundWidth)
        m_Position.m_X = m_BoundWidth;
    if (m_Position.m_X < 0)
        m_Position.m_X = 0;
    if (m_Position.m_Y > m_BoundHeight)
        m_Position.m_Y = m_BoundHeight;
    if (m_Position.m_Y < 0)
        m_Position.m_Y = 0;
}

void CWinMouse::TrackCursor(unsigned message, std::uint32_t, std::int32_t lparam)
{
    const std::uint32_t value = static_cast<std::uint32_t>(lparam);
    switch (message)
    {
    case MESSAGE_MOUSE_MOVE:
    case MESSAGE_LEFT_BUTTON_DOWN:
    case MESSAGE_LEFT_BUTTON_UP:
    case MESSAGE_LEFT_BUTTON_DOUBLE_CLICK:
    case MESSAGE_RIGHT_BUTTON_DOWN:
    case MESSAGE_RIGHT_BUTTON_UP:
    case MESSAGE_RIGHT_BUTTON_DOUBLE_CLICK:
    case MESSAGE_MIDDLE_BUTTON_DOWN:
    case MESSAGE_MIDDLE_BUTTON_UP:
    case MESSAGE_MIDDLE_BUTTON_DOUBLE_CLICK:
    case MESSAGE_MOUSE_WHEEL:
        // Signed halves keep positions left of or above the client area negative, as can happen
        // while a drag has the mouse captured.
        m_SystemCursor = {SignedLowWord(value), SignedHighWord(value)};
        m_CursorInWindow = true;
        break;
    case MESSAGE_MOUSE_LEAVE:
        // The last position is kept, so GetPosition still answers with it after the cursor has
        // left.
        m_CursorInWindow = false;
        break;
    case MESSAGE_SIZE:
        // A size is never negative, so its halves are read unsigned, up to 65535.
        m_WindowWidth = static_cast<int>(LowWord(value));
        m_WindowHeight = static_cast<int>(HighWord(value));
        break;
    default:
        break;
    }
}
