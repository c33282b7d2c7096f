/*
 * Owns one panel window and offers null-tolerant helpers that work on a window's elements by name.
 * The constructor registers the owner for reloads and builds the window hidden; Rebuild replaces
 * it, so pointers and observers tied to the old window's elements end with it. The window pointer
 * may be null after any build, and the methods and helpers then do nothing.
 */
#include "screens/production/panel_window.h"

#include "application/in_game_idler.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"

CPanelWindow::CPanelWindow(CInGameIdler& shell, std::string windowType, CReloadableInterface& owner)
    : m_Shell(shell), m_WindowType(std::move(windowType))
{
    // The owner is registered, not this object, so it is the owner that must call Rebuild and bind
    // its elements again.
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(m_WindowType))
            m_Reload.RegisterForReload(type->GetSourceFile(), &owner);
    Build();
}

CPanelWindow::~CPanelWindow()
{
    // Unregistered first, so that no reload can reach the owner for a window that is being
    // destroyed.
    m_Reload.UnregisterForReload();
    if (m_Window != nullptr)
        m_Window->Destroy();
}

void CPanelWindow::Build()
{
    if (CGui* gui = m_Shell.GetGui())
        m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CPanelWindow::Rebuild()
{
    if (m_Window != nullptr)
        m_Window->Destroy();
    // Build leaves the member alone when there is no GUI, so without this it would point at the
    // destroyed window.
    m_Window = nullptr;
    Build();
}

void CPanelWindow::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
}

void CPanelWindow::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CPanelWindow::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void BindButton(const CWindow* window, const std::string& name, CButtonObserver* observer, bool attach)
{
    auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
    if (button == nullptr)
        return;
    if (attach)
        button->AddObserver(observer);
    else
        button->RemoveObserver(observer);
}

// The first kind that knows the name wins, so an icon hides a list box of the same name.
CGuiObject* FindWindowElement(const CWindow* window, const char* name)
{
    if (window == nullptr)
        return nullptr;
    if (CGuiObject* element = window->FindElement(name))
        return element;
    if (CGuiObject* icon = window->FindIcon(name))
        return icon;
    if (CGuiObject* text = window->FindInstantTextBox(name))
        return text;
    if (CGuiObject* box = window->FindCheckBox(name))
        return box;
    return window->FindListBox(name);
}

void ShowPanelElement(const CWindow* window, const char* name, bool shown)
{
    // Only showing is held back by a hidden window; hiding always goes through.
    if (shown && (window == nullptr || !window->IsVisible()))
        return;
    if (CGuiObject* element = FindWindowElement(window, name))
    {
        if (shown)
            element->Show();
        else
            element->Hide();
    }
}

void EnablePanelButton(const CWindow* window, const char* name, bool enabled)
{
    if (auto* button = dynamic_cast<CButton*>(window != nullptr ? window->FindButton(name) : nullptr))
    {
        if (enabled)
            button->Enable();
        else
            button->Disable();
    }
}

void SetPanelFrame(const CWindow* window, const char* name, int frame)
{
    if (window == nullptr)
        return;
    CButton* element = window->FindIcon(name);
    if (element == nullptr)
        element = dynamic_cast<CButton*>(window->FindButton(name));
    // Frames count from 1 and states from 0, so frame 3 is state 2. An element already in that
    // state is left untouched.
    if (element != nullptr && element->GetState() != frame - 1)
        element->SetState(frame - 1);
}
