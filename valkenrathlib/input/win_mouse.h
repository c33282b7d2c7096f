#pragma once
// The mouse in use: button, wheel and cursor-position state fed by the window's
// mouse messages, polled once per frame by the idlers, and the sixteen cursors of
// the game shown through a cursor device.

#include "input/mouse.h"

#include <cstdint>
#include <memory>

class CCursorDevice;

class CWinMouse : public CMouse
{
public:
    // The window's client size tells IsInsideWindow where the window ends; size
    // messages handed to TrackCursor keep it current. Without a cursor device the
    // cursor operations only keep the index.
    CWinMouse(bool fullScreen, int windowWidth, int windowHeight, std::unique_ptr<CCursorDevice> cursors);
    ~CWinMouse() override;

    // Nothing happens when index is the current one and not 0, or lies outside
    // 0 to 15; otherwise it becomes current and its cursor is shown.
    void SetCursor(int index) override;
    int GetCursor() const override;
    // A slot whose cursor cannot be loaded gets the arrow and a line in the log;
    // a slot without a name gets the arrow; names beyond the sixteenth are ignored.
    void LoadCursors(const std::vector<std::string>& names) override;
    // Button down, up and double-click messages of the three buttons and the wheel
    // message set the changed flag and answer true; others answer false.
    bool OnMouseMessage(unsigned message, std::uint32_t wparam, std::int32_t lparam) override;
    bool Update() override;
    void SetSpeed(int speed) override;
    void SetScale(int scale) override;
    bool IsRightDown() const override;
    bool IsLeftDown() const override;
    bool IsMiddleDown() const override;
    void SetPosition(int x, int y) override;
    void SetBounds(int width, int height) override;
    void ClearChanged() override;
    // True in full screen; otherwise while the cursor is over the client area.
    bool IsInsideWindow() const override;
    SMousePoint GetMovement() const override;
    SMousePoint GetPosition() const override;
    int GetWheelTotal() const override;
    int GetWheelDelta() const override;
    bool HasChanged() const override;
    void ClampPosition() override;
    void TrackCursor(unsigned message, std::uint32_t wparam, std::int32_t lparam) override;

    // 5 until SetSpeed accepts a value.
    int GetSpeed() const { return m_Speed; }

private:
    int m_Cursor = 0;
    SMousePoint m_Movement;
    int m_WheelDelta = 0;
    SMousePoint m_Position;
    std::int64_t m_WheelTotal = 0;
    bool m_LeftDown = false;
    bool m_RightDown = false;
    bool m_MiddleDown = false;
    int m_Speed = 5;
    int m_Scale = 1;
    int m_BoundWidth = 0;
    int m_BoundHeight = 0;
    bool m_WheelPending = false;
    bool m_Changed = false;
    bool m_FullScreen;
    std::unique_ptr<CCursorDevice> m_Cursors;

    // The system cursor in client coordinates, whether it is over the window, and
    // the window's client size.
    SMousePoint m_SystemCursor;
    bool m_CursorInWindow = false;
    int m_WindowWidth;
    int m_WindowHeight;
};
