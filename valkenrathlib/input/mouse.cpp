// The mouse interface, its observer lists and its inert default.

#include "input/mouse.h"

// Passes each kind of mouse event to its own observer list. A concrete mouse calls the protected
// Notify methods from its message handling, and each walks one list in the order of adding, so an
// observer added twice is called twice. The null mouse calls none of them: observers can be added
// to it but hear nothing.
CMousePressObserver::~CMousePressObserver() = default;
CMouseReleaseObserver::~CMouseReleaseObserver() = default;
CMouseDoubleClickObserver::~CMouseDoubleClickObserver() = default;
CMouseMoveObserver::~CMouseMoveObserver() = default;
CMouseWheelObserver::~CMouseWheelObserver() = default;

CMouse::CMouse() = default;
CMouse::~CMouse() = default;

// The walk ends before this returns, so the lambda can hold the buttons by reference. An observer
// may remove itself inside the call; its entry is emptied and dropped after the outermost walk.
void CMouse::NotifyPressed(const SMouseButtons& buttons)
{
    m_PressObservers.Notify([&](CMousePressObserver& o) { o.OnMousePressed(buttons); });
}

void CMouse::NotifyReleased(const SMouseButtons& buttons)
{
    m_ReleaseObservers.Notify([&](CMouseReleaseObserver& o) { o.OnMouseReleased(buttons); });
}

void CMouse::NotifyDoubleClicked(const SMouseButtons& buttons)
{
    m_DoubleClickObservers.Notify([&](CMouseDoubleClickObserver& o) { o.OnMouseDoubleClicked(buttons); });
}

void CMouse::NotifyMoved(int x, int y)
{
    m_MoveObservers.Notify([&](CMouseMoveObserver& o) { o.OnMouseMoved(x, y); });
}

void CMouse::NotifyWheel(int delta)
{
    m_WheelObservers.Notify([&](CMouseWheelObserver& o) { o.OnMouseWheel(delta); });
}

// Nothing is stored here, so GetCursor stays 0 whatever index was set.
void CNullMouse::SetCursor(int) {}
int CNullMouse::GetCursor() const { return 0; }
void CNullMouse::LoadCursors(const std::vector<std::string>&) {}
bool CNullMouse::OnMouseMessage(unsigned, std::uint32_t, std::int32_t) { return false; }
bool CNullMouse::Update() { return false; }
void CNullMouse::SetSpeed(int) {}
void CNullMouse::SetScale(int) {}
bool CNullMouse::IsRightDown() const { return false; }
bool CNullMouse::IsLeftDown() const { return false; }
bool CNullMouse::IsMiddleDown() const { return false; }
void CNullMouse::SetPosition(int, int) {}
void CNullMouse::SetBounds(int, int) {}
void CNullMouse::ClearChanged() {}
bool CNullMouse::IsInsideWindow() const { return false; }
// The empty braces give the default point, (0, 0).
SMousePoint CNullMouse::GetMovement() const { return {}; }
SMousePoint CNullMouse::GetPosition() const { return {}; }
int CNullMouse::GetWheelTotal() const { return 0; }
int CNullMouse::GetWheelDelta() const { return 0; }
bool CNullMouse::HasChanged() const { return false; }
void CNullMouse::ClampPosition() {}
void CNullMouse::TrackCursor(unsigned, std::uint32_t, std::int32_t) {}
