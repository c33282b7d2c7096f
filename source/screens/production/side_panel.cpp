// The panels beside the production screen: their window and its reload.

#include "screens/production/side_panel.h"

#include "application/in_game_idler.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/window.h"

#include <utility>

CSidePanel::CSidePanel(CInGameIdler& shell, std::string windowType)
    : m_Shell(shell), m_WindowType(std::move(windowType))
{
    // Without a known type that names its source file, nothing is registered and Reload runs only
    // when called directly. No window is made here, because CreateWindow needs the derived class's
    // BindElements.
    CGui* gui = m_Shell.GetGui();
    if (const CGuiType* type = gui != nullptr ? gui->FindType(m_WindowType) : nullptr)
        if (!type->GetSourceFile().empty())
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
}

void CSidePanel::CreateWindow()
{
    BeforeCreate();
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr || gui->FindType(m_WindowType) == nullptr)
        return;
    // Replaces m_Window without destroying an earlier window, so DestroyWindow must come first if
    // there is one.
    m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    BindElements(true);
}

void CSidePanel::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    // Elements are unbound while the window still exists; clearing the pointer afterwards makes a
    // second call harmless.
    BindElements(false);
    m_Window->Hide();
    m_Window->Destroy();
    m_Window = nullptr;
}

bool CSidePanel::Reload()
{
    // Hide is virtual, so a derived panel's own closing steps run before its window goes.
    Hide();
    DestroyWindow();
    CreateWindow();
    return true;
}

void CSidePanel::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CSidePanel::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

bool CSidePanel::ShowInFront() const
{
    if (m_Window == nullptr)
        return false;
    m_Window->Show();
    m_Window->BringToFront();
    return true;
}
