// The right-click menu's window and rows.

#include "screens/right_click_menu.h"

#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "screens/right_click_items.h"

#include <vector>

namespace
{
// Finds the row's kind by cast, since the list hands out plain list rows. A spacer, or a row of
// any other kind, answers false and so does not close the menu.
bool IsMenuRowDone(const CStandardlistboxItem* row)
{
    if (const auto* close = dynamic_cast<const CRightClickCloseItem*>(row))
        return close->IsDone();
    if (const auto* reload = dynamic_cast<const CRightClickReloadItem*>(row))
        return reload->IsDone();
    return false;
}
} // namespace

CRightClickMenu::CRightClickMenu(CGui& gui, C3dObjectGroup* parent) : m_Gui(gui), m_Parent(parent)
{
    if ((m_Window = m_Gui.CreateWindowIn(WINDOW_TYPE, m_Parent)) != nullptr)
        m_Window->Hide();
}

CRightClickMenu::~CRightClickMenu()
{
    if (m_Window == nullptr)
        return;
    m_Window->Hide();
    m_Window->Destroy();
}

// Looks the list box up by name on each call and keeps no pointer to it. Null when the window or
// the list is missing, which each caller has to check.
CListBox* CRightClickMenu::GetOptions() const
{
    return m_Window != nullptr ? m_Window->FindListBox(OPTIONS) : nullptr;
}

int CRightClickMenu::GetRowCount() const
{
    const CListBox* options = GetOptions();
    return options != nullptr ? options->GetRowCount() : 0;
}

void CRightClickMenu::Clear()
{
    if (CListBox* options = GetOptions())
        options->DeleteAllRows();
}

void CRightClickMenu::AddSpacer()
{
    // The row is made only once the list is found, so without a list no row is left behind that
    // nobody holds.
    if (CListBox* options = GetOptions())
        options->AddRow(new CStandardlistboxItem(&m_Gui, m_Parent, SPACER_TYPE), false);
}

void CRightClickMenu::AddReload(const std::string& fileName)
{
    if (CListBox* options = GetOptions())
        options->AddRow(new CRightClickReloadItem(&m_Gui, m_Parent, fileName), false);
}

bool CRightClickMenu::Open()
{
    CListBox* options = GetOptions();
    // The count is taken before the close row is added, and a spacer counts as a row. One reload
    // row alone does not open the menu; a spacer and a reload row do.
    if (options == nullptr || options->GetRowCount() < 2)
    {
        Hide();
        return false;
    }
    // Each successful call adds a close row, so the owner clears and fills the menu again before
    // opening it anew. From here on the list is not empty, which the call of front below needs.
    options->AddRow(new CRightClickCloseItem(&m_Gui, m_Parent), true);
    const int rows = options->GetRowCount();
    const SGuiPoint first = options->GetOptions().front()->GetSize();
    options->SetVisibleWidth(first.m_X + EXTRA_WIDTH);
    // The first row's size stands for all rows, and one row's height is added to theirs. With rows
    // 20 high, three rows give 4 * 20 + 14 = 94 and four give 5 * 20 + 7 = 107.
    options->SetVisibleHeight((rows + 1) * first.m_Y + (rows == 3 ? EXTRA_HEIGHT_OF_THREE : EXTRA_HEIGHT));
    m_Window->Show();
    m_Window->BringToFront();
    return true;
}

SMousePoint CRightClickMenu::Place(SMousePoint mouse, int rowWidth, int rowHeight, int rows, int screenWidth,
                                   int screenHeight)
{
    SMousePoint at = mouse;
    if (rows <= 0)
        return at;
    // With the mouse at 1000, a row width of 200 and a screen width of 1100, the menu would end at
    // 1200, so it moves to 1000 - 200 - 10 = 790. A menu that ends exactly at the edge stays at
    // the mouse.
    if (at.m_X + rowWidth > screenWidth)
        at.m_X = at.m_X - rowWidth - EDGE_GAP;
    const int height = rows * rowHeight;
    if (at.m_Y + height > screenHeight)
        at.m_Y = at.m_Y - height - EDGE_GAP;
    return at;
}

void CRightClickMenu::PlaceAt(SMousePoint mouse, int screenWidth, int screenHeight)
{
    const CListBox* options = GetOptions();
    if (options == nullptr)
        return;
    const int rows = options->GetRowCount();
    // An empty list has no first row to measure. The zero size is harmless, as Place returns the
    // mouse point unchanged for no rows.
    const SGuiPoint first = rows > 0 ? options->GetOptions().front()->GetSize() : SGuiPoint{};
    const SMousePoint at = Place(mouse, first.m_X, first.m_Y, rows, screenWidth, screenHeight);
    m_Window->SetPosition({static_cast<std::int16_t>(at.m_X), static_cast<std::int16_t>(at.m_Y)});
}

void CRightClickMenu::Update()
{
    CListBox* options = GetOptions();
    if (options == nullptr)
        return;
    bool close = false;
    // Due reloads are only gathered during the walk and run after it, because a reload may delete
    // windows while the list is still being gone through.
    std::vector<CRightClickReloadItem*> reloads;
    for (CStandardlistboxItem* row : options->GetOptions())
    {
        // A spacer is a plain list row without this interface, so the cast gives null and it is
        // skipped.
        auto* item = dynamic_cast<CRightClickItemInterface*>(row);
        if (item == nullptr)
            continue;
        item->Refresh();
        if (!IsMenuRowDone(row))
            continue;
        close = true;
        if (auto* reload = dynamic_cast<CRightClickReloadItem*>(row))
            reloads.push_back(reload);
    }
    if (!close)
        return;
    // A chosen row stays done, so each later update hides the menu again until the rows are
    // cleared. The reload itself runs once, since RunPendingReload clears its own flag.
    Hide();
    // The menu's rows stay until it is filled again, so the pointers hold
    // while the reloads run.
    for (CRightClickReloadItem* reload : reloads)
        reload->RunPendingReload();
}

void CRightClickMenu::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CRightClickMenu::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}
