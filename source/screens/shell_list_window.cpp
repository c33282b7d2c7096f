// The life of a list window of the game screen.

#include "screens/shell_list_window.h"

#include "application/in_game_idler.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"

#include <utility>

// The list name and the tooltip scope are kept as bare pointers and read again on each reload, so
// both texts must outlive the window, as string literals do.
CShellListWindow::CShellListWindow(CInGameIdler& shell, std::string windowType, const char* listName,
                                   const char* tooltipScope)
    : m_Shell(shell), m_WindowType(std::move(windowType)), m_ListName(listName),
      m_TooltipScope(tooltipScope), m_CloseGlue(this)
{
    m_CloseGlue.m_OnClick = &CShellListWindow::Hide;
}

CShellListWindow::~CShellListWindow()
{
    DestroyWindow();
}

// Kept apart from the constructor because Reload calls the virtual ForgetShown and OnBuilt, which
// would not reach the derived class while the base is being constructed.
void CShellListWindow::Build()
{
    CGui* gui = m_Shell.GetGui();
    // A type without a source file has nothing to reload from and is not registered.
    if (const CGuiType* type = gui != nullptr ? gui->FindType(m_WindowType) : nullptr)
        if (!type->GetSourceFile().empty())
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    Reload();
    Hide();
}

bool CShellListWindow::Reload()
{
    // Read before the old window goes, because IsVisible answers false once m_Window is null.
    const bool shown = IsVisible();
    DestroyWindow();
    ForgetShown();
    CGui* gui = m_Shell.GetGui();
    // Without the GUI or the type the screen stays without a window; Show and Hide then do nothing
    // and the list queries answer empty.
    if (gui == nullptr || gui->FindType(m_WindowType) == nullptr)
        return true;
    m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window == nullptr)
        return true;
    m_Window->SetTooltipScope(m_TooltipScope);
    m_List = m_Window->FindListBox(m_ListName);
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("close_button")))
        close->AddObserver(&m_CloseGlue);
    // The list is already found at this point, so a derived screen can use GetWindow and GetList
    // in its hook.
    OnBuilt();
    if (shown)
        Show();
    else
        Hide();
    return true;
}

// The rows let go of their windows while the list still holds them.
void CShellListWindow::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    if (m_List != nullptr)
        m_List->DeleteAllRows();
    // The glue is a member of this object, so it is taken off while the button still exists.
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("close_button")))
        close->RemoveObserver(&m_CloseGlue);
    m_Window->Hide();
    m_Window->Destroy();
    // Clearing both pointers lets a second call return at once, as when the destructor follows a
    // reload that made no window.
    m_Window = nullptr;
    m_List = nullptr;
}

void CShellListWindow::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
}

void CShellListWindow::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CShellListWindow::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

std::vector<CStandardlistboxItem*> CShellListWindow::ListOptions() const
{
    if (m_List == nullptr)
        return {};
    return m_List->GetOptions();
}

int CShellListWindow::RowCount() const
{
    return m_List != nullptr ? m_List->GetRowCount() : 0;
}

// Takes over the row in either case: the list receives it, or it is deleted here when there is no
// list.
void CShellListWindow::AddRow(CStandardlistboxItem* row)
{
    if (m_List != nullptr)
        m_List->AddRow(row, false);
    else
        delete row;
}

// Keeps the first count rows. With five rows and a count of 3, the rows at index 3 and 4 go. The
// size test keeps the index inside the list; the count must not be negative.
void CShellListWindow::TrimRows(int count)
{
    if (m_List != nullptr && m_List->GetRowCount() > count)
        m_List->DeleteRowsFrom(m_List->GetOptions()[static_cast<std::size_t>(count)]);
}

CGui* CShellListWindow::ShellGui() const
{
    return m_Shell.GetGui();
}

C3dObjectGroup* CShellListWindow::ShellRoot() const
{
    return m_Shell.GetRootWindow();
}
