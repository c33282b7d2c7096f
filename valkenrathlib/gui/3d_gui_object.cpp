// The three-dimensional GUI object.

#include "gui/3d_gui_object.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/3d_gui_type.h"
#include "gui/window.h"

namespace
{
// Puts a screen-sized 2-D object on screen for a GUI element and routes mouse hits on it to the
// element. The constructor gives it a hit size and a position, hangs it in a draw list, registers
// for the mouse and shows it, in that order. C3dGuiType::CreateObject supplies the size and the
// computed placement. Kill takes the drawing object off the screen but leaves it allocated until
// the destructor disposes of it.
CGraphicalObject* DrawListOf(CGuiObject* parent, CGraphics* graphics)
{
    if (auto* window = dynamic_cast<CWindow*>(parent); window != nullptr && window->GetDrawObject() != nullptr)
        return window->GetDrawObject();
    return graphics != nullptr ? &graphics->GetBaseRoot() : nullptr;
}

// Clamps instead of wrapping: a width of 40000 becomes 32767, where a bare cast would give -25536.
std::int16_t ToInt16(int value)
{
    return static_cast<std::int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}
} // namespace

C3dGuiObject::C3dGuiObject(const C3dGuiType* type, CGui* gui, CGraphics* graphics, CGuiObject* parent, int width,
                           int height, CPoint<int> point)
    : CGuiObject(type, gui), m_Graphics(graphics),
      m_Object(new C2dObject(graphics != nullptr ? graphics->GetScreenWidth() : 0,
                             graphics != nullptr ? graphics->GetScreenHeight() : 0))
{
    m_Object->SetHitSize(ToInt16(width), ToInt16(height));
    m_Object->SetPosition({point.m_X, point.m_Y});
    if (CGraphicalObject* drawList = DrawListOf(parent, graphics))
        m_Object->AttachTo(drawList);
    if (m_Graphics != nullptr)
        m_Graphics->AddMouseListener(this, m_Object);
    Show();
}

C3dGuiObject::~C3dGuiObject()
{
    // The two branches exclude each other, so the drawing object is disposed of once: through the
    // graphics object it was registered with, or directly when there is none.
    if (m_Graphics != nullptr)
        m_Graphics->Delete2dObject(m_Object, false);
    else
        delete m_Object;
}

void C3dGuiObject::Kill()
{
    m_Object->Hide();
    m_Object->Detach();
    m_Killed = true;
}

void C3dGuiObject::Show()
{
    m_Visible = true;
    m_Object->Show();
}

void C3dGuiObject::Hide()
{
    m_Visible = false;
    m_Object->Hide();
}

void C3dGuiObject::AttachToDrawList(CGraphicalObject* drawList)
{
    if (drawList == nullptr)
        return;
    // Leaves the old list before joining the new one; a null list returned earlier, so the object
    // keeps its place then.
    m_Object->Detach();
    m_Object->AttachTo(drawList);
}

CGuiObject* C3dGuiType::CreateObject(CGui* gui, CGuiObject* parent) const
{
    // The placement is worked out once, from the screen size at this moment.
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    return new C3dGuiObject(this, gui, m_Graphics, parent, m_Size.m_X, m_Size.m_Y,
                            GetPlacement(screenWidth, screenHeight));
}
