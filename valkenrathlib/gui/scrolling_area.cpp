// The scrolling area.

#include "gui/scrolling_area.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/area_button.h"
#include "gui/button_type.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/labelled_button.h"
#include "gui/scroll_range.h"
#include "gui/scrollbar.h"
#include "gui/scrollbar_type.h"
#include "gui/text_box_type.h"
#include "gui/window_type.h"
#include "input/mouse.h"

#include <algorithm>
#include <limits>

namespace
{
// Shows a window's child buttons and text boxes through a view that can be scrolled, dragged by
// its background and resized by its right and bottom edges. The constructor builds the parts from
// the window type's children and hooks observer glues to them. Update renews the drag state, and
// the glues call OnMove, OnResize or the scroll handlers. These change the position, size or
// offset, then call SetPosition to place the parts and Clip to cut or hide what falls outside.
// Clip measures the places SetPosition wrote, so that order matters. Unhook must run before the
// parts are deleted.
enum EEdge
{
    EDGE_RIGHT = 0,
    EDGE_LEFT = 1,
    EDGE_TOP = 2,
    EDGE_BOTTOM = 3,
};

// SetValue adds these to the area's depth: at 0.5 the background stays at 0.5, the edges get 0.51,
// the children 0.6 and the bars 0.7, so each layer has a depth of its own.
constexpr float EDGE_DEPTH = 0.01f;
constexpr float CHILD_DEPTH = 0.1f;
constexpr float BAR_DEPTH = 0.2f;
// The bars stand this far inside the view's far ends and are this much shorter.
constexpr int BAR_INSET = 50;
constexpr int BAR_SHORTENING = 40;
constexpr int EDGE_THICKNESS = 5;
constexpr int EDGE_OVERHANG = 6;
// One pixel in the bar's thousandths; the scroll value in units can therefore serve directly as a
// pixel offset.
constexpr std::int32_t PIXEL_STEP = 1000;
// Names of the window type's children that become the bars. Without a scroll-bar type of that name
// the pointer is null and the area has no such bar.
constexpr const char* HORIZONTAL_BAR = "Scroll";
constexpr const char* VERTICAL_BAR = "Scroll2";

// Holds a coordinate at the 16-bit limits instead of letting it wrap: 40000 becomes 32767 rather
// than -25536.
std::int16_t AreaPixel(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }
std::uint16_t Cut(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 65535)); }

SGuiPoint SizeOf(const C2dObject* object)
{
    if (object == nullptr)
        return {};
    const SScreenSize size = object->GetSize();
    return {AreaPixel(size.m_Width), AreaPixel(size.m_Height)};
}

void RemoveName(std::vector<std::string>& names, const std::string& name)
{
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}
} // namespace

CScrollingArea::CScrollingArea(CGraphics* graphics, CGui* gui, const CWindowType& type)
    : CWindow(&type, gui), m_Graphics(graphics), m_WindowType(&type), m_MoveGlue(this),
      m_HorizontalGlue(this, &CScrollingArea::OnHorizontalScroll),
      m_VerticalGlue(this, &CScrollingArea::OnVerticalScroll), m_ResizeGlue(this),
      m_HorizontalBorder(type.m_HorizontalBorder), m_VerticalBorder(type.m_VerticalBorder),
      m_Moveable(static_cast<std::int16_t>(type.m_Moveable)),
      m_ButtonNames(type.GetChildNames(CWindowType::CHILD_BUTTON)),
      m_TextBoxNames(type.GetChildNames(CWindowType::CHILD_TEXT_BOX)),
      m_ScrollbarNames(type.GetChildNames(CWindowType::CHILD_SCROLLBAR))
{
    m_MoveGlue.m_OnRepeat = &CScrollingArea::OnMove;
    m_MoveGlue.m_OnRelease = &CScrollingArea::OnResizeEnd;
    m_ResizeGlue.m_OnRepeat = &CScrollingArea::OnResize;
    m_ResizeGlue.m_OnRelease = &CScrollingArea::OnResizeEnd;
    m_Size = {AreaPixel(type.m_Size.m_X), AreaPixel(type.m_Size.m_Y)};
    m_Depth = type.m_Priority;
    m_DrawObject = std::make_unique<C2dObject>(graphics != nullptr ? graphics->GetScreenWidth() : 0,
                                               graphics != nullptr ? graphics->GetScreenHeight() : 0);

    if (!type.m_Background.empty())
        m_Background = BuildEdge(type.m_Background);
    // Each border type serves twice, the horizontal one for top and bottom, the vertical one for
    // left and right; each call builds a separate button.
    m_Edges[EDGE_TOP] = BuildEdge(m_HorizontalBorder);
    m_Edges[EDGE_RIGHT] = BuildEdge(m_VerticalBorder);
    m_Edges[EDGE_LEFT] = BuildEdge(m_VerticalBorder);
    m_Edges[EDGE_BOTTOM] = BuildEdge(m_HorizontalBorder);
    // The background and borders are button children too. Left in the list, they would be built a
    // second time by BuildChildren, as content that scrolls and is clipped.
    RemoveName(m_ButtonNames, type.m_Background);
    RemoveName(m_ButtonNames, m_HorizontalBorder);
    RemoveName(m_ButtonNames, m_VerticalBorder);
    BuildChildren();

    if (m_Background != nullptr)
    {
        m_Background->AddObserver(&m_MoveGlue);
        m_Background->SetObjectSize(m_Size);
    }
    m_Position = {AreaPixel(type.m_Position.m_X), AreaPixel(type.m_Position.m_Y)};
    // Only these two edges resize: OnResize adds the mouse movement to the size and leaves the top
    // left corner where it is.
    for (int edge : {EDGE_RIGHT, EDGE_BOTTOM})
        if (m_Edges[static_cast<std::size_t>(edge)] != nullptr)
            m_Edges[static_cast<std::size_t>(edge)]->AddObserver(&m_ResizeGlue);
    BuildScrollbars();
    ShowBarsByNeed();
    // SetValue and SetPosition reach only parts that exist, so they follow the building; Clip
    // comes last because it measures the children where SetPosition put them.
    SetValue(DEFAULT_DEPTH);
    SetPosition(m_Position);
    Clip();
}

CScrollingArea::~CScrollingArea() { Unhook(); }

void CScrollingArea::Unhook()
{
    // The work is done once. After Destroy the parts may be deleted before the destructor calls
    // this again, and the flag keeps their pointers from being used. The glues are members of the
    // area, so a part that outlived it while still hooked would notify a dead object.
    if (m_Unhooked)
        return;
    m_Unhooked = true;
    if (m_Background != nullptr)
        m_Background->RemoveObserver(&m_MoveGlue);
    for (int edge : {EDGE_RIGHT, EDGE_BOTTOM})
        if (m_Edges[static_cast<std::size_t>(edge)] != nullptr)
            m_Edges[static_cast<std::size_t>(edge)]->RemoveObserver(&m_ResizeGlue);
    if (m_HorizontalBar != nullptr)
        m_HorizontalBar->RemoveObserver(&m_HorizontalGlue);
    if (m_VerticalBar != nullptr)
        m_VerticalBar->RemoveObserver(&m_VerticalGlue);
}

// Builds the background as well as the edges. The result is null when no child has the name or the
// child is not a button type, so users of these pointers have to check them.
CAreaButton* CScrollingArea::BuildEdge(const std::string& name)
{
    const auto* type = dynamic_cast<const CButtonType*>(m_WindowType->FindChildType(name));
    if (type == nullptr)
        return nullptr;
    CAreaButton* button = type->CreateAreaButton(this);
    if (m_Gui != nullptr)
        m_Gui->AddElement(button);
    return button;
}

void CScrollingArea::BuildChildren()
{
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    for (const std::string& name : m_ButtonNames)
    {
        const auto* type = dynamic_cast<const CButtonType*>(m_WindowType->FindChildType(name));
        if (type == nullptr)
            continue;
        CLabelledButton* button = type->CreateButton(this, screenWidth, screenHeight);
        if (m_Gui != nullptr)
            m_Gui->AddElement(button);
        // The type's position is kept beside the widget because SetPosition works out each place
        // from it afresh; rounding or clamping in one placement does not carry over to the next.
        m_Buttons.push_back({name, button, {AreaPixel(type->m_Position.m_X), AreaPixel(type->m_Position.m_Y)}});
    }
    for (const std::string& name : m_TextBoxNames)
    {
        const auto* type = dynamic_cast<const CTextBoxType*>(m_WindowType->FindChildType(name));
        if (type == nullptr)
            continue;
        CGuiTextBox* box = type->CreateTextBox(nullptr, screenWidth, screenHeight);
        box->ShowFirstTime();
        if (m_Gui != nullptr)
            m_Gui->AddElement(box);
        m_TextBoxes.push_back({name, box, {AreaPixel(type->m_Position.m_X), AreaPixel(type->m_Position.m_Y)}});
    }
}

void CScrollingArea::BuildScrollbars()
{
    const auto build = [this](const char* name, CScrollbarObserver* glue, int viewSize) -> CScrollbar* {
        const auto* type = dynamic_cast<const CScrollbarType*>(m_WindowType->FindChildType(name));
        if (type == nullptr)
            return nullptr;
        CScrollbar* bar = type->CreateScrollbar(m_Graphics, m_Gui, 0);
        if (m_Gui != nullptr)
            m_Gui->AddElement(bar);
        // The content is given as the view's own size, so SetBarRange takes its second case: a
        // view 300 wide starts with a range of 0 to 300000. OnResize is where the children are
        // measured.
        SetBarRange(bar, viewSize, viewSize);
        bar->AddObserver(glue);
        // The member pointer to the bar is assigned only after this lambda returns, which is why
        // the scroll handlers test it for null.
        bar->SetValue(0, false, true);
        return bar;
    };
    m_HorizontalBar = build(HORIZONTAL_BAR, &m_HorizontalGlue, m_Size.m_X);
    m_VerticalBar = build(VERTICAL_BAR, &m_VerticalGlue, m_Size.m_Y);
}

void CScrollingArea::SetBarRange(CScrollbar* bar, int contentSize, int viewSize)
{
    if (bar == nullptr)
        return;
    // Content larger than the view scrolls by the excess: 500 in a view of 300 gives 200, a
    // maximum of 200000. Otherwise the span is the view's size; an area without children, whose
    // extent comes out as -64000, lands here too. The product is made in 64 bits and capped at the
    // 32-bit limit.
    const std::int64_t span = contentSize > viewSize ? contentSize - viewSize : viewSize;
    const auto max = static_cast<std::int32_t>(std::min<std::int64_t>(span * PIXEL_STEP, INT32_MAX));
    const SScrollRange range = MakeScrollRange(0, max, PIXEL_STEP);
    bar->SetRange(range.m_Min, range.m_Max, range.m_Step, range.m_Positions);
}

template <class F>
void CScrollingArea::ForEachChild(F visit) const
{
    for (const SChild& child : m_Buttons)
        visit(child);
    for (const SChild& child : m_TextBoxes)
        visit(child);
}

// Leaves out the edges and bars, which Show and Hide have to handle themselves.
template <class F>
void CScrollingArea::ForEachPart(F visit) const
{
    if (m_Background != nullptr)
        visit(static_cast<CGuiObject*>(m_Background));
    ForEachChild([&visit](const SChild& child) { visit(child.m_Object); });
}

// A child's place is its type position plus the area's position minus the scroll offset: 20 in an
// area at 100, scrolled by 50, lands at 70. The background, bars and edges ignore the offset. Cuts
// are not renewed here, so the area's own callers follow with Clip.
void CScrollingArea::SetPosition(SGuiPoint position)
{
    m_Position = position;
    const int x = position.m_X;
    const int y = position.m_Y;
    for (const SChild& child : m_Buttons)
        static_cast<CLabelledButton*>(child.m_Object)
            ->SetLayoutPosition({AreaPixel(child.m_TypePosition.m_X + x - m_OffsetX),
                                 AreaPixel(child.m_TypePosition.m_Y + y - m_OffsetY)});
    for (const SChild& child : m_TextBoxes)
        static_cast<CGuiTextBox*>(child.m_Object)
            ->SetPosition({AreaPixel(child.m_TypePosition.m_X + x - m_OffsetX),
                           AreaPixel(child.m_TypePosition.m_Y + y - m_OffsetY)});
    if (m_HorizontalBar != nullptr)
        m_HorizontalBar->SetLayoutPosition({AreaPixel(x), AreaPixel(y + m_Size.m_Y - BAR_INSET)});
    if (m_VerticalBar != nullptr)
        m_VerticalBar->SetLayoutPosition({AreaPixel(x + m_Size.m_X - BAR_INSET), AreaPixel(y)});
    if (m_Background != nullptr)
        m_Background->SetLayoutPosition(position);
    const auto place = [this](int edge, int ex, int ey) {
        if (m_Edges[static_cast<std::size_t>(edge)] != nullptr)
            m_Edges[static_cast<std::size_t>(edge)]->SetLayoutPosition({AreaPixel(ex), AreaPixel(ey)});
    };
    // With the area at 100, 100 and a size of 300 by 200, the top and left edges start at 94, 94,
    // the right one at 400, 94 and the bottom one at 94, 300.
    place(EDGE_TOP, x - EDGE_OVERHANG, y - EDGE_OVERHANG);
    place(EDGE_BOTTOM, x - EDGE_OVERHANG, y + m_Size.m_Y);
    place(EDGE_RIGHT, x + m_Size.m_X, y - EDGE_OVERHANG);
    place(EDGE_LEFT, x - EDGE_OVERHANG, y - EDGE_OVERHANG);
}

// The name has to match in case, and the first match wins. The background and borders are not
// found, since the constructor took their names off the list.
CGuiObject* CScrollingArea::FindButton(const std::string& name) const
{
    for (const SChild& child : m_Buttons)
        if (child.m_Name == name)
            return child.m_Object;
    return nullptr;
}

CGuiTextBox* CScrollingArea::FindTextBox(const std::string& name) const
{
    for (const SChild& child : m_TextBoxes)
        if (child.m_Name == name)
            return static_cast<CGuiTextBox*>(child.m_Object);
    return nullptr;
}

// A button takes precedence over a text box of the same name.
CGuiObject* CScrollingArea::FindElement(const std::string& name) const
{
    if (CGuiObject* button = FindButton(name))
        return button;
    return FindTextBox(name);
}

void CScrollingArea::Destroy()
{
    // The manager may delete the parts first: the area stops hearing them.
    Unhook();
    m_Killed = true;
    ForEachChild([](const SChild& child) { child.m_Object->Kill(); });
    if (m_Background != nullptr)
        m_Background->Kill();
    // The edges and bars go with the area rather than stay behind in the
    // manager's list.
    for (CAreaButton* edge : m_Edges)
        if (edge != nullptr)
            edge->Kill();
    for (CScrollbar* bar : {m_HorizontalBar, m_VerticalBar})
        if (bar != nullptr)
            bar->Kill();
}

void CScrollingArea::Kill()
{
    // Destroy may have unhooked the parts already; the call then does nothing.
    Unhook();
    CWindow::Kill();
}

void CScrollingArea::StartDrag(CMouse* mouse)
{
    m_Mouse = mouse;
    m_NotResizingAtDrag = !m_Resizing;
    // Opens this update for one move or resize. Several parts can report being held in the same
    // update, and the flag lets only the first report act.
    m_MovedThisUpdate = false;
    // While the background or an edge is held the position is the move's to
    // keep: it is the start of the next frame's movement.
    const bool held = (m_Background != nullptr && m_Background->IsHeld()) ||
                      std::any_of(m_Edges.begin(), m_Edges.end(),
                                  [](const CAreaButton* edge) { return edge != nullptr && edge->IsHeld(); });
    // While nothing is held the stored point follows the mouse, so a drag is measured from where
    // the mouse last was and does not begin with a jump.
    if (mouse != nullptr && !held)
    {
        const SMousePoint point = mouse->GetPosition();
        m_MousePosition = {AreaPixel(point.m_X), AreaPixel(point.m_Y)};
    }
}

void CScrollingArea::BeginDrag(CMouse* mouse) { StartDrag(mouse); }

void CScrollingArea::Update(CMouse* mouse) { StartDrag(mouse); }

SGuiPoint CScrollingArea::TakeMouseMovement()
{
    if (m_Mouse == nullptr)
        return {};
    const SMousePoint point = m_Mouse->GetPosition();
    const SGuiPoint now{AreaPixel(point.m_X), AreaPixel(point.m_Y)};
    // A stored point of 0, 0 counts as not yet recorded; taking the current point gives a first
    // movement of zero rather than one from the screen's corner.
    if (m_MousePosition.m_X == 0 && m_MousePosition.m_Y == 0)
        m_MousePosition = now;
    const SGuiPoint movement{AreaPixel(now.m_X - m_MousePosition.m_X), AreaPixel(now.m_Y - m_MousePosition.m_Y)};
    // Storing the point uses the movement up: from 100, 50 to 110, 45 the first call gives 10, -5
    // and a second one at the same place 0, 0.
    m_MousePosition = now;
    return movement;
}

void CScrollingArea::OnMove()
{
    // Tested before TakeMouseMovement, so a refused call leaves the movement unspent.
    if (m_MovedThisUpdate || m_Resizing || m_Moveable == 0)
        return;
    m_MovedThisUpdate = true;
    const SGuiPoint movement = TakeMouseMovement();
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    int x = std::min(m_Position.m_X + movement.m_X, screenWidth - SCREEN_MARGIN);
    int y = std::min(m_Position.m_Y + movement.m_Y, screenHeight - SCREEN_MARGIN);
    // The lower limit is applied last and so wins: on a screen smaller than the margin the area
    // goes to 0 instead of a negative place.
    x = std::max(x, 0);
    y = std::max(y, 0);
    SetPosition({AreaPixel(x), AreaPixel(y)});
    Clip();
}

void CScrollingArea::OnResize()
{
    // Set even when this update has already been used, because OnMove stays out as long as the
    // flag is set.
    m_Resizing = true;
    if (m_MovedThisUpdate)
        return;
    m_MovedThisUpdate = true;
    const SGuiPoint movement = TakeMouseMovement();
    const int width = m_Size.m_X + movement.m_X;
    const int height = m_Size.m_Y + movement.m_Y;
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    // Width and height are accepted or refused together: a drag that makes just one of them too
    // small changes neither.
    if (width <= MINIMUM_SIZE || height <= MINIMUM_SIZE)
        return;
    if (m_Position.m_X + width >= screenWidth - SCREEN_MARGIN || m_Position.m_Y + height >= screenHeight - SCREEN_MARGIN)
        return;
    m_Size = {AreaPixel(width), AreaPixel(height)};
    if (m_Background != nullptr)
        m_Background->SetObjectSize(m_Size);
    // Scrolling shifts the children alike, so the differences taken from this extent do not depend
    // on the current offset.
    const SExtent content = ContentExtent();
    SetBarRange(m_VerticalBar, content.m_Bottom - content.m_Top, m_Size.m_Y);
    SetBarRange(m_HorizontalBar, content.m_Right - content.m_Left, m_Size.m_X);
    SetPosition(m_Position);
    Clip();
}

void CScrollingArea::OnHorizontalScroll()
{
    // The bar tells its first value while it is being built.
    if (m_HorizontalBar == nullptr)
        return;
    m_OffsetX = AreaPixel(static_cast<int>(m_HorizontalBar->GetScrollValue()));
    SetPosition(m_Position);
    Clip();
}

void CScrollingArea::OnVerticalScroll()
{
    if (m_VerticalBar == nullptr)
        return;
    m_OffsetY = AreaPixel(static_cast<int>(m_VerticalBar->GetScrollValue()));
    SetPosition(m_Position);
    Clip();
}

// Children are held as CGuiObject, so the draw object is reached through the concrete class. With
// a null result ChildExtent treats the child as a point and Clip passes over it.
C2dObject* CScrollingArea::ChildDrawObject(const SChild& child) const
{
    if (const auto* button = dynamic_cast<const CLabelledButton*>(child.m_Object))
        return button->GetDrawingObject();
    if (const auto* box = dynamic_cast<const CGuiTextBox*>(child.m_Object))
        return box->GetDrawingObject();
    return nullptr;
}

// Screen coordinates after scrolling, with right and bottom one past the last pixel: a child at
// 70, 130 of 80 by 20 gives 70, 130, 150, 150.
CScrollingArea::SExtent CScrollingArea::ChildExtent(const SChild& child) const
{
    const SGuiPoint position = child.m_Object->GetLayoutPosition();
    const SGuiPoint size = SizeOf(ChildDrawObject(child));
    return {position.m_X, position.m_Y, position.m_X + size.m_X, position.m_Y + size.m_Y};
}

CScrollingArea::SExtent CScrollingArea::ContentExtent() const
{
    // The extent starts inside out, so that the first child replaces its sides. Without children
    // it stays so, and its width is -32000 minus 32000, or -64000, which SetBarRange treats as
    // content that fits.
    SExtent extent{32000, 32000, -32000, -32000};
    ForEachChild([&](const SChild& child) {
        const SExtent e = ChildExtent(child);
        extent.m_Left = std::min(extent.m_Left, e.m_Left);
        extent.m_Top = std::min(extent.m_Top, e.m_Top);
        extent.m_Right = std::max(extent.m_Right, e.m_Right);
        extent.m_Bottom = std::max(extent.m_Bottom, e.m_Bottom);
    });
    return extent;
}

// Children are measured where scrolling has put them, so one pushed off the left side still calls
// for the bar, and the view can be scrolled back. Lying flush with a side is not enough: in a view
// from 100 to 400 a right side of 400 fits and 401 does not.
bool CScrollingArea::NeedsHorizontalBar() const
{
    bool needed = false;
    ForEachChild([&](const SChild& child) {
        const SExtent e = ChildExtent(child);
        needed = needed || e.m_Left < m_Position.m_X || e.m_Right > m_Position.m_X + m_Size.m_X;
    });
    return needed;
}

bool CScrollingArea::NeedsVerticalBar() const
{
    bool needed = false;
    ForEachChild([&](const SChild& child) {
        const SExtent e = ChildExtent(child);
        needed = needed || e.m_Top < m_Position.m_Y || e.m_Bottom > m_Position.m_Y + m_Size.m_Y;
    });
    return needed;
}

void CScrollingArea::ShowBarsByNeed()
{
    const auto show = [this](CScrollbar* bar, bool needed) {
        if (bar == nullptr)
            return;
        // Clip calls this for a hidden area as well, so need alone must not show a bar.
        if (needed && m_Visible)
            bar->Show();
        else
            bar->Hide();
    };
    show(m_HorizontalBar, NeedsHorizontalBar());
    show(m_VerticalBar, NeedsVerticalBar());
}

void CScrollingArea::Clip()
{
    ShowBarsByNeed();
    const int ax = m_Position.m_X;
    const int ay = m_Position.m_Y;
    const int vw = m_Size.m_X;
    const int vh = m_Size.m_Y;
    ForEachChild([&](const SChild& child) {
        C2dObject* object = ChildDrawObject(child);
        if (object == nullptr)
            return;
        const SExtent e = ChildExtent(child);
        int bottom = 0;
        int right = 0;
        if (e.m_Bottom > ay + vh || e.m_Right > ax + vw)
        {
            // In a view from 100 to 400, a child from 380 to 420 loses 20 on the right, and one
            // from 70 to 150 loses 30 on the left. The max is needed because a child may stick out
            // on one axis and lie within the view on the other, where the difference is negative.
            bottom = std::max(0, e.m_Bottom - ay - vh);
            right = std::max(0, e.m_Right - ax - vw);
        }
        int top = 0;
        int left = 0;
        if (e.m_Left < ax || e.m_Top < ay)
        {
            top = std::max(0, ay - e.m_Top);
            left = std::max(0, ax - e.m_Left);
        }
        // A cut never exceeds the child, and a child wholly outside the view
        // is not drawn at all: a cut sprite keeps its text otherwise.
        const int width = e.m_Right - e.m_Left;
        const int height = e.m_Bottom - e.m_Top;
        // A child from 500 to 540 beside a view ending at 400 would be cut by 140; its width holds
        // the cut at 40. Zero cuts are written too, which replaces those of an earlier position.
        object->SetCropRightBottom(Cut(std::min(right, width)), Cut(std::min(bottom, height)));
        object->SetCropLeftTop(Cut(std::min(left, width)), Cut(std::min(top, height)));
        // A child that does not know its size yet counts as a point.
        const bool outside = e.m_Left >= ax + vw || e.m_Top >= ay + vh || e.m_Right < ax || e.m_Bottom < ay ||
                             (width > 0 && e.m_Right <= ax) || (height > 0 && e.m_Bottom <= ay);
        // Only the draw object is switched here, not the widget that owns it.
        if (outside || !m_Visible)
            object->Hide();
        else
            object->Show();
    });
    if (m_HorizontalBar != nullptr)
        m_HorizontalBar->SetSize(vw - BAR_SHORTENING, -1);
    if (m_VerticalBar != nullptr)
        m_VerticalBar->SetSize(-1, vh - BAR_SHORTENING);
    const auto size = [this](int edge, int width, int height) {
        if (m_Edges[static_cast<std::size_t>(edge)] != nullptr)
            m_Edges[static_cast<std::size_t>(edge)]->SetObjectSize({AreaPixel(width), AreaPixel(height)});
    };
    // The 10 extra pixels make up for the overhang at the near end and reach past the far one:
    // over a view from 100 to 400 the top edge runs from 94 to 404.
    size(EDGE_TOP, vw + 10, EDGE_THICKNESS);
    size(EDGE_BOTTOM, vw + 10, EDGE_THICKNESS);
    size(EDGE_RIGHT, EDGE_THICKNESS, vh + 10);
    size(EDGE_LEFT, EDGE_THICKNESS, vh + 10);
}

void CScrollingArea::SetValue(float depth)
{
    m_Depth = depth;
    m_Value = depth;
    if (m_Background != nullptr)
        m_Background->SetValue(depth);
    for (CAreaButton* edge : m_Edges)
        if (edge != nullptr)
            edge->SetValue(depth + EDGE_DEPTH);
    ForEachChild([depth](const SChild& child) { child.m_Object->SetValue(depth + CHILD_DEPTH); });
    // The qualified name is needed: a plain SetValue would find the bar's own, which sets the
    // scroll value and not the depth.
    for (CScrollbar* bar : {m_HorizontalBar, m_VerticalBar})
        if (bar != nullptr)
            bar->CGuiObject::SetValue(depth + BAR_DEPTH);
}

void CScrollingArea::Show()
{
    // Set before Clip runs, since Clip hides the children and bars of an area that is not visible.
    m_Visible = true;
    ForEachPart([](CGuiObject* part) { part->Show(); });
    // The edges take the mouse only while shown; the bars show by need and
    // the children by what the view cuts.
    for (CAreaButton* edge : m_Edges)
        if (edge != nullptr)
            edge->Show();
    // Has to come last: ForEachPart has just shown all the children, and Clip hides again those
    // outside the view.
    Clip();
}

void CScrollingArea::Hide()
{
    // Observers are told first, while the area still counts as visible and its parts have not been
    // hidden.
    Notify([](CWindowObserver& observer) { observer.OnWindowHidden(); });
    m_Visible = false;
    ForEachPart([](CGuiObject* part) { part->Hide(); });
    for (CAreaButton* edge : m_Edges)
        if (edge != nullptr)
            edge->Hide();
    for (CScrollbar* bar : {m_HorizontalBar, m_VerticalBar})
        if (bar != nullptr)
            bar->Hide();
}
