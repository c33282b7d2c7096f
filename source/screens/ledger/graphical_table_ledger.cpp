// The ledger table widget: its header, its visible rows, scrolling, sorting
// by a header click and the row clicks its owner hears of.

#include "screens/ledger/graphical_table_ledger.h"

#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/ledger_table_model.h"
#include "gui/position_type.h"
#include "gui/scroll_range.h"
#include "gui/scrollbar.h"
#include "input/mouse.h"
#include "platform/idler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr int WHEEL_BUTTON = 4;
constexpr int SCROLLBAR_WIDTH = 16;
constexpr int SCROLLBAR_HEIGHT = 480;
constexpr int OUTER_MARGIN = 100;
// Where a header text without a heading is parked, so that it exists but is not seen.
constexpr int OFF_SCREEN = -10000;
// Pixels by which shields and flags stand above the top of their cell.
constexpr int FLAG_RAISE = 8;
constexpr int FLAG_SPACE_MARGIN = 10;

// Values out of range stop at the limit instead of wrapping: 40000 becomes 32767, not a negative
// position.
std::int16_t Pixel(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }

SGuiPoint At(int x, int y) { return {Pixel(x), Pixel(y)}; }

// The edges do not count, so a click on the border shared by two columns hits neither of them, and
// a point never belongs to both.
bool IsStrictlyInside(const SLedgerRect& rect, int x, int y)
{
    return rect.m_Left < x && x < rect.m_Right && rect.m_Top < y && y < rect.m_Bottom;
}

// Gives 0 for null and for an element that is not an icon, so callers can use the result as a text
// offset without a check.
int IconWidth(const CGuiObject* element)
{
    const auto* icon = dynamic_cast<const CIcon*>(element);
    return icon != nullptr ? icon->GetObjectExtent().m_X : 0;
}

} // namespace

// The order of the steps matters: the count of visible rows must be known before MakeScrollbar
// works out its range, and the scrollbar must exist before BuildRows asks it for the first row.
// Positions in the rectangles are relative to the table, whose corner is m_X0, m_Y0. Graphics,
// GUI, model and owner may each be null; the parts that need them are then left out.
CGraphicalTableLedger::CGraphicalTableLedger(CLedgerTableModel* model, CGui* gui, CGraphics* graphics, CWindow* parent,
                                             TStatisticsLedger* owner, std::vector<SLedgerRect> headerRects,
                                             std::vector<SLedgerRect> cellRects, int width, int height, int x0, int y0)
    : CGuiObject(nullptr, gui), m_Model(model), m_Graphics(graphics), m_Parent(parent), m_Owner(owner),
      m_HeaderRects(std::move(headerRects)), m_CellRects(std::move(cellRects)), m_Width(width), m_Height(height),
      m_X0(x0), m_Y0(y0)
{
    m_Name = NAME;
    m_ScrollGlue = std::make_unique<CScrollbarObserverGlue<CGraphicalTableLedger>>(this, &CGraphicalTableLedger::OnScroll);
    const int screenWidth = graphics != nullptr ? graphics->GetScreenWidth() : 0;
    const int screenHeight = graphics != nullptr ? graphics->GetScreenHeight() : 0;
    m_HitArea = new C2dObject(screenWidth, screenHeight);
    m_HitArea->SetHitSize(Pixel(width), Pixel(height));
    // A plain 2-D object takes its place in the screen's centred space.
    m_HitArea->SetPosition({screenWidth / 2 + x0, screenHeight / 2 + y0});
    m_OuterArea = new C2dObject(screenWidth, screenHeight);
    // The outer area starts 100 pixels further left and up and is 100 pixels larger, so it ends at
    // the same right and bottom edges as the table: a width of 600 gives 700, from x0 - 100 to x0
    // + 600.
    m_OuterArea->SetHitSize(Pixel(width + OUTER_MARGIN), Pixel(height + OUTER_MARGIN));
    m_OuterArea->SetPosition({screenWidth / 2 + x0 - OUTER_MARGIN, screenHeight / 2 + y0 - OUTER_MARGIN});
    const int rowHeight = GetRowHeight();
    // Whole rows only: a height of 470 with rows of 20 gives 23. A row height of 0 would divide by
    // zero, hence the test.
    m_VisibleRows = rowHeight > 0 ? height / rowHeight : 0;
    MakeScrollbar();
    BuildHeader();
    BuildRows();
    if (graphics != nullptr)
    {
        m_OuterArea->AttachTo(&graphics->GetBaseRoot());
        m_HitArea->AttachTo(&graphics->GetBaseRoot());
        graphics->AddMouseListener(this, m_HitArea);
    }
    m_OuterArea->Show();
    m_HitArea->Show();
    m_Visible = true;
    if (gui != nullptr)
        gui->AddElement(this);
    if (m_Owner != nullptr)
        m_Owner->RaiseButtons();
}

// Also correct after Release: the element lists are empty by then and areas already deleted are
// null. The loop goes over the addresses of the members, so that the members themselves are set to
// null.
CGraphicalTableLedger::~CGraphicalTableLedger()
{
    ReleaseElements();
    for (C2dObject** area : {&m_HitArea, &m_OuterArea})
    {
        if (*area == nullptr)
            continue;
        if (m_Graphics != nullptr)
            m_Graphics->Delete2dObject(*area, false);
        else
            delete *area;
        *area = nullptr;
    }
}

// The first cell rectangle stands for the whole row; 0 means there is no template row.
int CGraphicalTableLedger::GetRowHeight() const
{
    return m_CellRects.empty() ? 0 : m_CellRects.front().m_Bottom - m_CellRects.front().m_Top;
}

// Rounds to the nearest row, halves upwards: a position of 1.4 steps gives row 1, one of 1.5 steps
// gives row 2.
int CGraphicalTableLedger::FirstVisibleRow(std::int32_t thousandths)
{
    return static_cast<int>(std::floor(static_cast<double>(thousandths) / ROW_STEP + 0.5));
}

// Flags step by their width, or closer when the strip would not fit; each
// offset is truncated before the next step is added.
std::vector<int> CGraphicalTableLedger::FlagOffsets(int count, int flagWidth, const SLedgerRect& cell)
{
    std::vector<int> offsets;
    const int available = cell.m_Right - cell.m_Left - FLAG_SPACE_MARGIN;
    // In a cell 110 wide, 100 are available. Three flags of 20 need 60 and stand at 0, 20 and 40.
    // Eight need 160, so the step becomes 100 / 9, about 11.1, and they stand at 0, 11, 22 and so
    // on to 77; the last one ends at 97, inside the cell. The product is taken in 64 bits so that
    // it cannot overflow.
    const double step = static_cast<long long>(flagWidth) * count > available
                            ? static_cast<double>(available) / (count + 1)
                            : static_cast<double>(flagWidth);
    double offset = 0.0;
    for (int index = 0; index < count; ++index)
    {
        offsets.push_back(static_cast<int>(offset));
        offset = std::trunc(offset + step);
    }
    return offsets;
}

void CGraphicalTableLedger::MakeScrollbar()
{
    CGui* gui = GetGui();
    if (gui == nullptr || (m_Scrollbar = gui->CreateScrollbar(SCROLLBAR_TYPE, 0)) == nullptr)
        return;
    m_Scrollbar->SetValue(0, false, false);
    m_Scrollbar->SetSize(SCROLLBAR_WIDTH, SCROLLBAR_HEIGHT);
    CPoint<int> offset;
    if (const auto* position = dynamic_cast<const CPositionType*>(gui->FindType(SCROLLBAR_OFFSET)))
        offset = position->GetPosition();
    const int screenWidth = m_Graphics != nullptr ? m_Graphics->GetScreenWidth() : 0;
    m_Scrollbar->SetLayoutPosition(At(screenWidth / 2 + offset.m_X, m_Y0 + offset.m_Y));
    m_Scrollbar->Show();
    const long long rows = m_Model != nullptr ? static_cast<long long>(m_Model->GetView().size()) : 0;
    // The scrollbar counts the rows that do not fit: 30 rows with 24 visible leave 6 positions to
    // scroll. When all fit, the bar is hidden and still gets a range of one step, so the range is
    // never empty or negative.
    long long hidden = rows - m_VisibleRows;
    if (hidden < 1)
    {
        m_Scrollbar->Hide();
        hidden = 1;
    }
    // The product is limited while still 64 bits wide; narrowing it first could turn a huge
    // table's range negative.
    const SScrollRange range = MakeScrollRange(0, static_cast<std::int32_t>(std::min<long long>(hidden * ROW_STEP, INT32_MAX)), ROW_STEP);
    m_Scrollbar->SetRange(range.m_Min, range.m_Max, range.m_Step, range.m_Positions);
    // The observer is added after the value and range are set, so the setup does not trigger
    // OnScroll.
    m_Scrollbar->AddObserver(m_ScrollGlue.get());
}

void CGraphicalTableLedger::BuildHeader()
{
    CGui* gui = GetGui();
    if (gui == nullptr || m_Model == nullptr)
        return;
    const std::vector<SLedgerColumn>& columns = m_Model->GetColumns();
    // Stops at the shorter of the two lists: a column without a header rectangle gets no heading
    // and cannot be clicked.
    for (std::size_t column = 0; column < columns.size() && column < m_HeaderRects.size(); ++column)
    {
        const SLedgerColumn& heading = columns[column];
        const SLedgerRect& rect = m_HeaderRects[column];
        int iconWidth = 0;
        if (heading.m_HasIcon)
            if (CIcon* icon = gui->CreateIcon(heading.m_IconName, 0))
            {
                icon->Show();
                icon->SetLayoutPosition(At(m_X0 + rect.m_Left, m_Y0 + rect.m_Top));
                m_HeaderIcons.push_back(icon);
                iconWidth = IconWidth(icon);
            }
        if (CGuiTextBox* text = gui->CreateTextBox(HEADER_TEXT_TYPE))
        {
            text->SetMaxWidth(ColumnTextWidth(rect, iconWidth));
            text->SetText(heading.m_Heading);
            if (heading.m_Heading.empty())
                text->SetPosition(At(OFF_SCREEN, OFF_SCREEN));
            else
                text->SetPosition(At(m_X0 + rect.m_Left + iconWidth, m_Y0 + rect.m_Top));
            text->Show();
            m_HeaderTexts.push_back(text);
        }
        // Recorded for every column, even when its icon or text could not be made, because
        // HandleHeaderClick takes the index in this list as the column number. These rectangles
        // include the table's corner, unlike the ones they come from.
        m_HeaderHitRects.push_back(
            {m_X0 + rect.m_Left, m_Y0 + rect.m_Top, m_X0 + rect.m_Right, m_Y0 + rect.m_Bottom});
    }
}

// A cell's text keeps to its column, less what stands before it and a gap
// to the next column: a longer text takes a second line.
int CGraphicalTableLedger::ColumnTextWidth(const SLedgerRect& rect, int before)
{
    constexpr int COLUMN_GAP = 4;
    // At least one pixel, even when an icon fills the column: 20 wide with 18 taken would give -2
    // and becomes 1.
    return std::max(1, rect.m_Right - rect.m_Left - before - COLUMN_GAP);
}

// A table without a template row, or with a row of no height, shows no rows.
void CGraphicalTableLedger::BuildRows()
{
    const int rowHeight = GetRowHeight();
    if (m_Model == nullptr || rowHeight <= 0)
        return;
    const std::vector<CLedgerTableModel::TRow>& view = m_Model->GetView();
    const int first = m_Scrollbar != nullptr ? FirstVisibleRow(m_Scrollbar->GetValueThousandths()) : 0;
    // Limited to the number of rows, so a scroll position beyond the end shows nothing instead of
    // reading past the view.
    const std::size_t skipped = first > 0 ? std::min<std::size_t>(static_cast<std::size_t>(first), view.size()) : 0;
    int y = m_CellRects.front().m_Top;
    for (std::size_t row = skipped; row < view.size() && y <= m_Height; ++row)
    {
        // Shared by the cells of one row, so that the row gets a single click area.
        bool clickRecorded = false;
        std::size_t rectIndex = 0;
        for (const CTableLedgerItem& cell : view[row])
        {
            BuildCell(cell, m_CellRects[rectIndex], y, clickRecorded);
            // Cells beyond the last rectangle reuse it, which keeps the index in range. There is
            // at least one rectangle here, since the row height is above 0.
            if (rectIndex + 1 < m_CellRects.size())
                ++rectIndex;
        }
        y += rowHeight;
    }
}

// A cell with a flag list holds only its flags: it gets no text and records no click, so the row's
// click area comes from the first cell of another kind.
bool CGraphicalTableLedger::BuildCell(const CTableLedgerItem& cell, const SLedgerRect& rect, int y,
                                      bool& clickRecorded)
{
    CGui* gui = GetGui();
    if (gui == nullptr)
        return false;
    if (cell.HasFlagList())
    {
        BuildFlagStrip(cell, rect, y);
        return true;
    }
    int textOffset = 0;
    if (cell.GetCountry() != -1)
        if (CIcon* shield = gui->CreateIcon(FLAG_TYPE, 0))
        {
            shield->Show();
            shield->SetTooltipScope(FLAG_SCOPE);
            shield->SetObjectParameter(cell.GetCountry());
            shield->SetLayoutPosition(At(m_X0 + rect.m_Left, m_Y0 + y - FLAG_RAISE));
            m_RowGraphics.push_back(shield);
            textOffset = IconWidth(shield);
        }
    if (!cell.GetIcon().empty())
        if (CGuiObject* icon = MakeCellIcon(cell, m_X0 + rect.m_Left, m_Y0 + y))
            textOffset = IconWidth(icon);
    if (!clickRecorded)
    {
        const int lastLeft = m_CellRects.back().m_Left;
        // The area runs from this cell's left edge to the left edge of the last column, so clicks
        // in the last column do not count as row clicks. The cell goes along with it, for the
        // owner to be told which one was clicked.
        m_RowClicks.push_back({{m_X0 + rect.m_Left, m_Y0 + y, m_X0 + lastLeft, m_Y0 + y + rect.m_Bottom - rect.m_Top}, cell});
        clickRecorded = true;
    }
    if (CGuiTextBox* text = gui->CreateTextBox(ITEM_TEXT_TYPE))
    {
        text->SetPosition(At(m_X0 + rect.m_Left + textOffset, m_Y0 + y));
        text->SetMaxWidth(ColumnTextWidth(rect, textOffset));
        text->SetText(cell.GetText());
        text->Show();
        m_CellTexts.push_back(text);
        // Pushed together with the text, also when empty: FindCellTooltip pairs the two lists by
        // index.
        m_CellTooltips.push_back(cell.GetTooltip());
    }
    return true;
}

// Works in two rounds, because the spacing depends on how many icons could really be made; a flag
// that fails leaves no gap. The first icon's width stands for all. BuildCell has already checked
// the GUI.
void CGraphicalTableLedger::BuildFlagStrip(const CTableLedgerItem& cell, const SLedgerRect& rect, int y)
{
    CGui* gui = GetGui();
    const std::vector<std::int32_t>& flags = cell.GetFlagList();
    std::vector<CIcon*> icons;
    for (const std::int32_t country : flags)
        if (CIcon* flag = gui->CreateIcon(FLAG_TYPE, 0))
        {
            flag->Show();
            flag->SetObjectParameter(country);
            flag->SetTooltipScope(FLAG_SCOPE);
            m_RowGraphics.push_back(flag);
            icons.push_back(flag);
        }
    if (icons.empty())
        return;
    const std::vector<int> offsets = FlagOffsets(static_cast<int>(icons.size()), IconWidth(icons.front()), rect);
    for (std::size_t index = 0; index < icons.size(); ++index)
        icons[index]->SetLayoutPosition(At(m_X0 + rect.m_Left + offsets[index], m_Y0 + y - FLAG_RAISE));
}

// Every page's icons are icon types, whether or not they name a button.
CGuiObject* CGraphicalTableLedger::MakeCellIcon(const CTableLedgerItem& cell, int x, int y)
{
    CIcon* icon = GetGui()->CreateIcon(cell.GetIcon(), 0);
    if (icon == nullptr)
        return nullptr;
    icon->Show();
    icon->SetLayoutPosition(At(x, y));
    m_RowGraphics.push_back(icon);
    return icon;
}

// The four lists describe the same drawn rows and must be emptied together. A click area left
// behind would answer for a row that is no longer there, and a tooltip left behind would shift the
// pairing with the texts.
void CGraphicalTableLedger::ClearRows()
{
    for (CGuiTextBox* text : m_CellTexts)
    {
        text->Hide();
        text->Kill();
    }
    for (CGuiObject* graphic : m_RowGraphics)
    {
        graphic->Kill();
        graphic->Hide();
    }
    m_CellTexts.clear();
    m_CellTooltips.clear();
    m_RowGraphics.clear();
    m_RowClicks.clear();
}

// A column headed only by an icon is sorted under the icon's name. A missing model or a column out
// of range gives an empty name.
std::string CGraphicalTableLedger::GetColumnSortName(int column) const
{
    if (m_Model == nullptr || column < 0 || static_cast<std::size_t>(column) >= m_Model->GetColumns().size())
        return std::string();
    const SLedgerColumn& heading = m_Model->GetColumns()[static_cast<std::size_t>(column)];
    return heading.m_Heading.empty() ? heading.m_IconName : heading.m_Heading;
}

// An empty tooltip counts as none: the result is false and the caller's string is not changed.
bool CGraphicalTableLedger::FindCellTooltip(const CGuiObject* element, std::string& tooltip) const
{
    for (std::size_t index = 0; index < m_CellTexts.size(); ++index)
        if (m_CellTexts[index] == element && !m_CellTooltips[index].empty())
        {
            tooltip = m_CellTooltips[index];
            return true;
        }
    return false;
}

void CGraphicalTableLedger::HandleInput(SInputEvent& event, CMouse* mouse)
{
    if (event.m_Handled || !m_Active || m_Released || event.m_Keyboard != 0)
        return;
    CMouse* device = event.m_Mouse != nullptr ? event.m_Mouse : mouse;
    // The wheel is dealt with before the test for a left press, which a wheel event would not
    // pass.
    if (event.m_Button == WHEEL_BUTTON)
    {
        if (ScrollByWheel(device != nullptr ? device->GetWheelDelta() : 0))
            event.m_Handled = true;
        return;
    }
    if (event.m_Action != INPUT_ACTION_PRESSED || event.m_Button != INPUT_BUTTON_LEFT)
        return;
    SMousePoint point = device != nullptr ? device->GetPosition() : SMousePoint{};
    // The position carried by the event wins over the device's current one, which may have moved
    // on since the press.
    if (event.m_HasPosition)
        point = SMousePoint{event.m_X, event.m_Y};
    // The header is tried first; a click it takes never reaches the rows.
    if (HandleHeaderClick(point.m_X, point.m_Y) || HandleRowClick(point.m_X, point.m_Y))
        event.m_Handled = true;
}

bool CGraphicalTableLedger::HandleHeaderClick(int x, int y)
{
    for (std::size_t column = 0; column < m_HeaderHitRects.size(); ++column)
    {
        if (!IsStrictlyInside(m_HeaderHitRects[column], x, y))
            continue;
        const std::string name = GetColumnSortName(static_cast<int>(column));
        // The direction belongs to the model, not to a column: each header click reverses it, also
        // when another column is clicked. The model needs no check, since header rectangles exist
        // only when there was one.
        m_Model->SortBy(name, !m_Model->IsAscending());
        if (m_Owner != nullptr)
            CCurrentGameState::Get().SetLedgerSlot(m_Owner->GetPage(), name, m_Model->IsAscending());
        // BuildRows only appends, so the old rows must go first. The scroll position is kept: the
        // table shows the same row numbers in the new order.
        ClearRows();
        BuildRows();
        Show();
        return true;
    }
    return false;
}

bool CGraphicalTableLedger::HandleRowClick(int x, int y)
{
    for (const SRowClick& click : m_RowClicks)
        if (IsStrictlyInside(click.m_Rect, x, y))
        {
            if (m_Owner != nullptr)
                m_Owner->OnCellClicked(click.m_Cell);
            // Leaves the loop right after the owner was told, so the list is not walked further if
            // the owner's answer changed the rows. The click counts as handled without an owner
            // too.
            return true;
        }
    return false;
}

// A hidden scrollbar means all rows fit, so the wheel is left unhandled. At either end of the
// range the value stays put but the result is still true.
bool CGraphicalTableLedger::ScrollByWheel(int delta)
{
    if (m_Scrollbar == nullptr || !m_Scrollbar->IsVisible() || m_Released)
        return false;
    const SScrollRange& range = m_Scrollbar->GetRange();
    // A positive delta moves towards the top: with a range step equal to ROW_STEP, a delta of 2
    // takes row 5 to row 3. The two limits below keep the value inside the range.
    double value = m_Scrollbar->GetScrollValue() - delta * range.m_Step / ROW_STEP;
    value = std::min(value, static_cast<double>(range.m_Max) / ROW_STEP);
    value = std::max(value, static_cast<double>(range.m_Min) / ROW_STEP);
    m_Scrollbar->SetFloatValue(static_cast<float>(value));
    return true;
}

// The old rows vanish at once, but the new ones wait for the next Update, so several scroll steps
// between two updates cost one rebuild.
void CGraphicalTableLedger::OnScroll()
{
    ClearRows();
    m_RefreshPending = 1;
}

void CGraphicalTableLedger::Update(CMouse*)
{
    // The release test keeps a pending refresh from building new elements for a table that has
    // already given its own up.
    if (m_RefreshPending < 1 || m_Released)
        return;
    BuildRows();
    Show();
    m_RefreshPending = 0;
}

void CGraphicalTableLedger::Show()
{
    m_Visible = true;
    for (CGuiTextBox* text : m_HeaderTexts)
        text->Show();
    for (CGuiTextBox* text : m_CellTexts)
        text->Show();
    for (CGuiObject* graphic : m_RowGraphics)
    {
        graphic->Show();
        graphic->Reattach();
    }
    for (CGuiObject* icon : m_HeaderIcons)
    {
        icon->Show();
        icon->Reattach();
    }
    if (m_HitArea != nullptr && m_Graphics != nullptr)
    {
        m_HitArea->Detach();
        m_HitArea->AttachTo(&m_Graphics->GetBaseRoot());
    }
    if (m_Scrollbar != nullptr)
        m_Scrollbar->Reattach();
    // Comes after the table's own objects are attached again, as it does at the end of the
    // constructor.
    if (m_Owner != nullptr)
        m_Owner->RaiseButtons();
}

void CGraphicalTableLedger::Hide()
{
    m_Visible = false;
    for (CGuiTextBox* text : m_HeaderTexts)
        text->Hide();
    for (CGuiTextBox* text : m_CellTexts)
        text->Hide();
    for (CGuiObject* graphic : m_RowGraphics)
        graphic->Hide();
}

// Called by Release and again by the destructor. The emptied lists and the null scrollbar make the
// second call do nothing.
void CGraphicalTableLedger::ReleaseElements()
{
    ClearRows();
    for (CGuiObject* icon : m_HeaderIcons)
        icon->Kill();
    for (CGuiTextBox* text : m_HeaderTexts)
        text->Kill();
    m_HeaderIcons.clear();
    m_HeaderTexts.clear();
    if (m_Scrollbar != nullptr)
    {
        // The glue is owned by the table, so it must be taken off before the scrollbar is let go;
        // otherwise the bar could still call an observer that is gone.
        m_Scrollbar->RemoveObserver(m_ScrollGlue.get());
        m_Scrollbar->Kill();
        m_Scrollbar = nullptr;
    }
}

void CGraphicalTableLedger::Release()
{
    if (m_Released)
        return;
    // Set before anything is taken apart: from here on HandleInput, ScrollByWheel and Update
    // return early, and a second Release does nothing.
    m_Released = true;
    m_Visible = false;
    ReleaseElements();
    if (m_HitArea != nullptr && m_Graphics != nullptr)
    {
        m_Graphics->Delete2dObject(m_HitArea, true);
        m_HitArea = nullptr;
    }
    // The outer area is only hidden here; the destructor deletes it.
    if (m_OuterArea != nullptr)
        m_OuterArea->Hide();
    m_Killed = true;
}
