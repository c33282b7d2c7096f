#pragma once
// The mouse device that the application owns and hands to every idler: the
// interface with its five observer lists (press, release, double-click, move,
// wheel), and the inert default that stands in before the application makes its
// device.

#include "input/observer_list.h"

#include <cstdint>
#include <string>
#include <vector>

// Handed to the press, release and double-click observers: the (x, y) of the left,
// right and middle buttons; the button of the event carries the client position
// of the message, the other two carry -1.
struct SMouseButtons
{
    int m_LeftX = -1;
    int m_LeftY = -1;
    int m_RightX = -1;
    int m_RightY = -1;
    int m_MiddleX = -1;
    int m_MiddleY = -1;

    bool operator==(const SMouseButtons&) const = default;
};

struct SMousePoint
{
    int m_X = 0;
    int m_Y = 0;

    bool operator==(const SMousePoint&) const = default;
};

class CMousePressObserver
{
public:
    virtual ~CMousePressObserver();
    virtual void OnMousePressed(const SMouseButtons& buttons) = 0;
};

class CMouseReleaseObserver
{
public:
    virtual ~CMouseReleaseObserver();
    virtual void OnMouseReleased(const SMouseButtons& buttons) = 0;
};

class CMouseDoubleClickObserver
{
public:
    virtual ~CMouseDoubleClickObserver();
    virtual void OnMouseDoubleClicked(const SMouseButtons& buttons) = 0;
};

class CMouseMoveObserver
{
public:
    virtual ~CMouseMoveObserver();
    virtual void OnMouseMoved(int x, int y) = 0;
};

class CMouseWheelObserver
{
public:
    virtual ~CMouseWheelObserver();
    virtual void OnMouseWheel(int delta) = 0;
};

// Number of cursor slots of a mouse.
constexpr int MOUSE_CURSOR_COUNT = 16;

class CMouse
{
public:
    CMouse();
    CMouse(const CMouse&) = delete;
    CMouse& operator=(const CMouse&) = delete;
    // The observers are not owned and stay alive.
    virtual ~CMouse();

    void AddObserver(CMousePressObserver* observer) { m_PressObservers.Add(observer); }
    void RemoveObserver(CMousePressObserver* observer) { m_PressObservers.Remove(observer); }
    void AddObserver(CMouseReleaseObserver* observer) { m_ReleaseObservers.Add(observer); }
    void RemoveObserver(CMouseReleaseObserver* observer) { m_ReleaseObservers.Remove(observer); }
    void AddObserver(CMouseDoubleClickObserver* observer) { m_DoubleClickObservers.Add(observer); }
    void RemoveObserver(CMouseDoubleClickObserver* observer) { m_DoubleClickObservers.Remove(observer); }
    void AddObserver(CMouseMoveObserver* observer) { m_MoveObservers.Add(observer); }
    void RemoveObserver(CMouseMoveObserver* observer) { m_MoveObservers.Remove(observer); }
    void AddObserver(CMouseWheelObserver* observer) { m_WheelObservers.Add(observer); }
    void RemoveObserver(CMouseWheelObserver* observer) { m_WheelObservers.Remove(observer); }

    // Shows the cursor of slot index (0 to 15).
    virtual void SetCursor(int index) = 0;
    virtual int GetCursor() const = 0;
    // Up to sixteen cursor file names (.cur or .ani), one per slot; an empty name
    // or a missing one gives the arrow cursor.
    virtual void LoadCursors(const std::vector<std::string>& names) = 0;
    // A mouse message routed by the window procedure; true when handled.
    virtual bool OnMouseMessage(unsigned message, std::uint32_t wparam, std::int32_t lparam) = 0;
    // Once per frame, by the idler; true when the cursor moved.
    virtual bool Update() = 0;
    // 1 to 4; other values are ignored.
    virtual void SetSpeed(int speed) = 0;
    virtual void SetScale(int scale) = 0;
    virtual bool IsRightDown() const = 0;
    virtual bool IsLeftDown() const = 0;
    virtual bool IsMiddleDown() const = 0;
    // Then clamped to the bounds.
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetBounds(int width, int height) = 0;
    virtual void ClearChanged() = 0;
    virtual bool IsInsideWindow() const = 0;
    // (dx, dy) of the last Update.
    virtual SMousePoint GetMovement() const = 0;
    // The cursor relative to the window's client area.
    virtual SMousePoint GetPosition() const = 0;
    // Scale x the sum of the wheel deltas.
    virtual int GetWheelTotal() const = 0;
    // Scale x the delta of the last wheel message; it lasts one Update.
    virtual int GetWheelDelta() const = 0;
    virtual bool HasChanged() const = 0;
    // 0 <= x <= bound width, 0 <= y <= bound height.
    virtual void ClampPosition() = 0;

    // The system's cursor, which the mouse keeps itself: every mouse message (moves
    // and leaving the window included, whether or not the window procedure routes
    // it to OnMouseMessage) and every size message is handed here first.
    virtual void TrackCursor(unsigned message, std::uint32_t wparam, std::int32_t lparam) = 0;

protected:
    void NotifyPressed(const SMouseButtons& buttons);
    void NotifyReleased(const SMouseButtons& buttons);
    void NotifyDoubleClicked(const SMouseButtons& buttons);
    void NotifyMoved(int x, int y);
    void NotifyWheel(int delta);

private:
    CObserverList<CMousePressObserver> m_PressObservers;
    CObserverList<CMouseReleaseObserver> m_ReleaseObservers;
    CObserverList<CMouseDoubleClickObserver> m_DoubleClickObservers;
    CObserverList<CMouseMoveObserver> m_MoveObservers;
    CObserverList<CMouseWheelObserver> m_WheelObservers;
};

// The mouse in use before the application's Init: no button is ever down, the
// position is (0, 0), the cursor operations do nothing, no event is ever sent.
class CNullMouse : public CMouse
{
public:
    void SetCursor(int index) override;
    int GetCursor() const override;
    void LoadCursors(const std::vector<std::string>& names) override;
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
    bool IsInsideWindow() const override;
    SMousePoint GetMovement() const override;
    SMousePoint GetPosition() const override;
    int GetWheelTotal() const override;
    int GetWheelDelta() const override;
    bool HasChanged() const override;
    void ClampPosition() override;
    void TrackCursor(unsigned message, std::uint32_t wparam, std::int32_t lparam) override;
};
