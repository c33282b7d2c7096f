// The front end's small services beside its screens: the F11 screenshot with
// its notice, the Shift+right-click menu that reloads the interface file of
// the element under the mouse, and the tooltip.

#include "frontend/front_end.h"

#include "application/element_tooltips.h"
#include "application/screenshot.h"
#include "console/console_switches.h"
#include "frontend/front_end_view.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "input/mouse.h"
#include "screens/right_click_menu.h"

// Takes a screenshot when one is due, opens the reload menu for the element under the mouse and
// builds that element's tooltip. A written screenshot raises m_ScreenshotNotice, which the frame's
// drawing turns into a notice. The menu is filled first, then opened and then placed. GetTooltip
// adds the shortcut line to whatever GetElementTooltip finds.
void CFrontEnd::TakeScreenshot()
{
    CDevice* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
    if (CScreenshot::TakeWhenDue(m_Screenshot, device, LOG_SOURCE).m_Written)
        m_ScreenshotNotice = true;
}

CWindow* CFrontEnd::GetRightClickMenu() const
{
    return m_RightClickMenu != nullptr ? m_RightClickMenu->GetWindow() : nullptr;
}

// Over an interface element: a reload of the file its type was read from.
void CFrontEnd::OpenRightClickMenu()
{
    if (m_RightClickMenu == nullptr || m_Gui == nullptr)
        return;
    m_RightClickMenu->Clear();
    // Stored even when it is null, so that a menu opened beside all elements does not keep the one
    // from an earlier click.
    m_RightClickElement = m_Gui->GetObjectUnderMouse();
    if (m_RightClickElement != nullptr)
    {
        const CGuiType* type = m_RightClickElement->GetType();
        m_RightClickMenu->AddSpacer();
        m_RightClickMenu->AddReload(type != nullptr ? type->GetSourceFile() : std::string());
    }
    if (!m_RightClickMenu->Open())
        return;
    if (const CMouse* mouse = GetMouse(); mouse != nullptr && m_Graphics != nullptr)
        m_RightClickMenu->PlaceAt(mouse->GetPosition(), m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight());
}

STooltip CFrontEnd::GetTooltip() const
{
    const CGuiObject* element = m_Gui != nullptr ? m_Gui->GetObjectUnderMouse() : nullptr;
    if (element == nullptr)
        return STooltip();
    STooltip tooltip = GetElementTooltip(element);
    ElementTooltips::AddShortcutLine(tooltip, *element);
    return tooltip;
}

// The element must not be null; GetTooltip checks that before it calls.
STooltip CFrontEnd::GetElementTooltip(const CGuiObject* element) const
{
    if (!AreTooltipsShown())
        return STooltip();
    STooltip tooltip = GetUpdateableTooltip(element);
    // The setup screen is asked only when the first text is empty and the element has its scope;
    // its answer then replaces the whole tooltip.
    if (tooltip.m_Texts[0].empty() && element->GetTooltipScope() == ElementTooltips::SETUP_SCOPE)
        if (const CFrontEndView* setup = GetScreen(SCREEN_GAME_SETUP))
            tooltip = setup->GetTooltip(element);
    const int height = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : 0;
    ElementTooltips::AnchorBelow(tooltip, element->GetPosition(), height, false);
    return tooltip;
}
