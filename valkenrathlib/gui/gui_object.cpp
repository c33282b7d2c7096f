// The GUI object base.

#include "gui/gui_object.h"

#include "gui/gui.h"
#include "gui/gui_type.h"

namespace
{
// Widgets are made and destroyed on the main thread only.
int g_LiveGuiObjects = 0;
} // namespace

CGuiObject::CGuiObject(const CGuiType* type, CGui* gui) : m_Type(type), m_Gui(gui)
{
    if (type != nullptr)
    {
        m_Name = type->GetName();
        m_TooltipScope = type->GetScope();
    }
    ++g_LiveGuiObjects;
}

CGuiObject::~CGuiObject()
{
    --g_LiveGuiObjects;
    if (m_Gui != nullptr)
        m_Gui->Forget(this);
}

int CGuiObject::GetLiveCount() { return g_LiveGuiObjects; }

void CGuiObject::OnCollision(int level)
{
    // With an own level of 2, reported levels 0 to 2 give mouse-over and 3 does not. The offer
    // below is made either way, as it does not look at this result.
    m_MouseOver = m_CollisionLevel == -1 || m_CollisionLevel >= level;
    if (m_CollisionLevel < -1)
        return;
    if (AcceptsMouse() && m_Gui != nullptr)
        m_Gui->OfferObjectUnderMouse(this, level);
}

std::string CGuiObject::GetTypeName() const
{
    return m_Type != nullptr ? m_Type->GetName() : std::string();
}

bool CGuiObject::EndFrame()
{
    // Copied before the reset: OnCollision has to set m_MouseOver again in each frame, or the next
    // call here clears the last-frame flag too.
    m_WasMouseOver = m_MouseOver;
    m_MouseOver = false;
    const bool wanted = m_WantsFocus;
    m_WantsFocus = false;
    return wanted;
}
