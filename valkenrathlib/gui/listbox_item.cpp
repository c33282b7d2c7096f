// The engine's list row.

#include "gui/listbox_item.h"

#include "graphics/2d_object.h"
#include "gui/gui.h"
#include "gui/window.h"

// Drives one window on behalf of a list row, so that a box can move, show and restack the row
// without handling the window itself. The constructor tries to make the window, and later calls
// pass through while the pointer is set. The row owns the window until DestroyWindow or the
// destructor ends it, and keeps the shown flag apart from it.
CStandardlistboxItem::CStandardlistboxItem(CGui* gui, C3dObjectGroup* parent, const std::string& windowTypeName)
{
    if (gui != nullptr)
        m_Window = gui->CreateWindowIn(windowTypeName, parent);
}

CStandardlistboxItem::~CStandardlistboxItem()
{
    if (m_Window != nullptr)
        m_Window->Destroy();
}

void CStandardlistboxItem::SetWindowName(const std::string& name)
{
    if (m_Window != nullptr)
        m_Window->SetName(name);
}

void CStandardlistboxItem::SetPosition(SGuiPoint point)
{
    if (m_Window != nullptr)
        m_Window->SetPosition(point);
}

void CStandardlistboxItem::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    m_Window->Destroy();
    // Clearing the pointer keeps the destructor from destroying the window again, since a box's
    // Kill ends the windows while the rows live on.
    m_Window = nullptr;
}

SGuiPoint CStandardlistboxItem::GetSize() const { return m_Window != nullptr ? m_Window->GetSize() : SGuiPoint{}; }

void CStandardlistboxItem::ShowObject()
{
    // The flag follows the request even without a window, so IsShown can be true for a row that
    // has nothing to draw.
    m_Shown = true;
    if (m_Window != nullptr)
        m_Window->Show();
}

void CStandardlistboxItem::Show()
{
    m_Shown = true;
    if (m_Window != nullptr)
        m_Window->ShowFrame();
}

void CStandardlistboxItem::HideObject()
{
    m_Shown = false;
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CStandardlistboxItem::Hide()
{
    m_Shown = false;
    if (m_Window != nullptr)
        m_Window->HideFrame();
}

SGuiPoint CStandardlistboxItem::GetPosition() const
{
    return m_Window != nullptr ? m_Window->GetLayoutPosition() : SGuiPoint{};
}

void CStandardlistboxItem::AttachToDrawList(CGraphicalObject* list)
{
    if (m_Window != nullptr)
        m_Window->AttachToDrawList(list);
}

CGraphicalObject* CStandardlistboxItem::GetWindowDrawParent() const
{
    return m_Window != nullptr ? m_Window->GetDrawObject() : nullptr;
}

void CStandardlistboxItem::Reinsert()
{
    if (m_Window != nullptr)
        m_Window->BringToFront();
}

bool CStandardlistboxItem::ContainsObject(const CGuiObject* object) const
{
    return m_Window != nullptr && m_Window->IsSame(object);
}
