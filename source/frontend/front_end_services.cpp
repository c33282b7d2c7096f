// The front end's small services beside its screens: the F11 screenshot with
// its notice, the Shift+right-click menu that reloads the interface file of
// the element under the mouse, and the tooltip.

#include "frontend/front_end.h"

#include "application/screenshot.h"
#include "frontend/front_end_view.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "screens/right_click_items.h"

namespace
{
constexpr int MENU_EDGE_GAP = 10;
constexpr int MENU_EXTRA_WIDTH = 20;
constexpr int MENU_EXTRA_HEIGHT = 7;
constexpr int MENU_EXTRA_HEIGHT_OF_THREE = 14;

bool IsRowDone(const CStandardlistboxItem* row)
{
    if (const auto* close = dynamic_cast<const CRightClickCloseItem*>(row))
        return close->IsDone();
    if (const auto* reload = dynamic_cast<const CRightClickReloadItem*>(row))
        return reload->IsDone();
    return false;
}
} // namespace

void CFrontEnd::TakeScreenshot()
{
    CDevice* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
    if (CScreenshot::TakeWhenDue(m_Screenshot, device, LOG_SOURCE).m_Written)
        m_ScreenshotNotice = true;
}

CListBox* CFrontEnd::GetRightClickOptions() const
{
    return m_RightClickMenu != nullptr ? m_RightClickMenu->FindListBox(RIGHT_CLICK_OPTIONS) : nullptr;
}

void CFrontEnd::OpenRightClickMenu()
{
    CListBox* options = GetRightClickOptions();
    if (options == nullptr || m_Gui == nullptr)
        return;
    options->DeleteAllRows();
    m_RightClickElement = m_Gui->GetObjectUnderMouse();
    if (m_RightClickElement != nullptr)
    {
        const CGuiType* type = m_RightClickElement->GetType();
        options->AddRow(new CStandardlistboxItem(m_Gui, m_ObjectGroup.get(), RIGHT_CLICK_SPACER_TYPE), false);
        options->AddRow(new CRightClickReloadItem(m_Gui, m_ObjectGroup.get(),
                                                  type != nullptr ? type->GetSourceFile() : std::string()),
                        false);
    }
    if (options->GetRowCount() < 2)
    {
        m_RightClickMenu->Hide();
        return;
    }
    options->AddRow(new CRightClickCloseItem(m_Gui, m_ObjectGroup.get()), true);
    const int rows = options->GetRowCount();
    const SGuiPoint first = options->GetOptions().front()->GetSize();
    const int extra = rows == 3 ? MENU_EXTRA_HEIGHT_OF_THREE : MENU_EXTRA_HEIGHT;
    options->SetVisibleWidth(first.m_X + MENU_EXTRA_WIDTH);
    options->SetVisibleHeight((rows + 1) * first.m_Y + extra);
    m_RightClickMenu->Show();
    m_RightClickMenu->BringToFront();
}

SMousePoint CFrontEnd::PlaceRightClickMenu(SMousePoint mouse, int rowWidth, int rowHeight, int rows, int screenWidth,
                                           int screenHeight)
{
    SMousePoint at = mouse;
    if (rows <= 0)
        return at;
    if (at.m_X + rowWidth > screenWidth)
        at.m_X = at.m_X - rowWidth - MENU_EDGE_GAP;
    const int height = rows * rowHeight;
    if (at.m_Y + height > screenHeight)
        at.m_Y = at.m_Y - height - MENU_EDGE_GAP;
    return at;
}

void CFrontEnd::PlaceRightClickMenu()
{
    CListBox* options = GetRightClickOptions();
    CMouse* mouse = GetMouse();
    if (options == nullptr || mouse == nullptr || m_Graphics == nullptr)
        return;
    const int rows = options->GetRowCount();
    const SGuiPoint first = rows > 0 ? options->GetOptions().front()->GetSize() : SGuiPoint{};
    const SMousePoint at = PlaceRightClickMenu(mouse->GetPosition(), first.m_X, first.m_Y, rows,
                                               m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight());
    m_RightClickMenu->SetPosition({static_cast<std::int16_t>(at.m_X), static_cast<std::int16_t>(at.m_Y)});
}

// After the GUI's dispatch: a row that was chosen closes the menu, and a
// chosen reload runs now, outside the handler of the button it may delete.
void CFrontEnd::UpdateRightClickRows()
{
    CListBox* options = GetRightClickOptions();
    if (options == nullptr)
        return;
    bool close = false;
    std::vector<CRightClickReloadItem*> reloads;
    for (CStandardlistboxItem* row : options->GetOptions())
    {
        auto* item = dynamic_cast<CRightClickItemInterface*>(row);
        if (item == nullptr)
            continue;
        item->Refresh();
        if (!IsRowDone(row))
            continue;
        close = true;
        if (auto* reload = dynamic_cast<CRightClickReloadItem*>(row))
            reloads.push_back(reload);
    }
    if (!close)
        return;
    m_RightClickMenu->Hide();
    m_RightClickElement = nullptr;
    for (CRightClickReloadItem* reload : reloads)
        reload->RunPendingReload();
}

STooltip CFrontEnd::GetTooltip() const
{
    if (m_Gui != nullptr)
        if (const CGuiObject* element = m_Gui->GetObjectUnderMouse())
            return GetUpdateableTooltip(element);
    if (m_CurrentScreen == SCREEN_GAME_SETUP)
        if (const CFrontEndView* setup = GetScreen(SCREEN_GAME_SETUP))
            return setup->GetTooltip();
    return STooltip();
}
