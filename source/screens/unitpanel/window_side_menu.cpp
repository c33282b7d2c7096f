/*
 * Keeps one window per side bar, made hidden from a named window type and replaced whole when its
 * source file is reloaded. The window pointer may be null, and showing, hiding, measuring and
 * destroying all accept that. A reload notes whether the bar was open, destroys the old window,
 * makes the new one, lets the derived bar bind to it and only then restores its visibility.
 */
#include "screens/unitpanel/window_side_menu.h"

#include "application/in_game_idler.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/window.h"

#include <utility>

CWindowSideMenu::CWindowSideMenu(CInGameIdler& shell, std::string windowType,
                                 std::unique_ptr<CSideMenuMouseObserver> observer)
    : m_Shell(shell), m_WindowType(std::move(windowType)), m_Observer(std::move(observer))
{
    // Without a gui or the type there is no source file to watch, so such a bar is not registered
    // for reloads.
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(m_WindowType))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    // OnWindowMade is not called here, since a derived class's override cannot run during this
    // constructor; a bar with buttons has to bind them in its own constructor as well.
    MakeWindow();
}

CWindowSideMenu::~CWindowSideMenu()
{
    m_Reload.UnregisterForReload();
    DestroyWindow();
}

void CWindowSideMenu::MakeWindow()
{
    // An interface without the bar's type leaves the bar without a window.
    if (CGui* gui = m_Shell.GetGui(); gui != nullptr && gui->FindType(m_WindowType) != nullptr)
        m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CWindowSideMenu::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    m_Window->Destroy();
    // The cleared pointer makes later calls do nothing until MakeWindow sets a new one.
    m_Window = nullptr;
}

void CWindowSideMenu::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
}

void CWindowSideMenu::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CWindowSideMenu::IsOpen() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CWindowSideMenu::Update()
{
    if (m_Observer != nullptr)
        m_Observer->Update();
}

int CWindowSideMenu::GetWidth() const
{
    return m_Window != nullptr ? m_Window->GetSize().m_X : 0;
}

bool CWindowSideMenu::Reload()
{
    // Read before the window goes, because IsOpen answers false once the pointer is null.
    const bool shown = IsOpen();
    Hide();
    DestroyWindow();
    MakeWindow();
    // Called even when no window could be made, so overrides must expect GetWindow() to be null.
    OnWindowMade();
    if (shown)
        Show();
    else
        Hide();
    return true;
}

CSideMenuCombat::CSideMenuCombat(CInGameIdler& shell) : CWindowSideMenu(shell, "sidebar_combat", nullptr)
{
}

CSideMenuProvinces::CSideMenuProvinces(CInGameIdler& shell) : CWindowSideMenu(shell, "sidebar_provinces", nullptr)
{
}
