// The list box.

#include "gui/list_box.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/gui.h"
#include "gui/list_box_type.h"
#include "gui/listbox_item.h"
#include "gui/orientation.h"
#include "gui/scroll_range.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "platform/idler.h"

#include <algorithm>

namespace
{
// Keeps rows in display order in m_Rows and m_Choice and places them inside m_Frame, the parent of
// the background, bar and rows. Relayout chooses between two readings of the bar value: the index
// of the first shown row, or a fraction of the overflowing content. Wheel input only sets the bar;
// the glue object ties the bar's changes back to Relayout. The row methods keep m_ScrollRowCount
// up to date, because the bar's range is computed from it. InsertRowBefore and InsertRowAfter do
// not lay out the rows themselves, so a caller follows them with Relayout.
constexpr int WHEEL_BUTTON = 4;
// Bar ranges count in thousandths, so one whole row is 1000.
constexpr std::int32_t ROW_STEP = 1000;
constexpr std::int32_t PIXEL_STEP = 10;

// Clamps instead of letting the narrowing cast wrap: 40000 becomes 32767, not -25536.
std::int16_t ListPixel(int value) { return static_cast<std::int16_t>(std::clamp(value, -32768, 32767)); }
} // namespace

CListBox::CListBox(CGraphics* graphics, CGui* gui, const CListBoxType* type)
    : CGuiObject(type, gui), m_Graphics(graphics), m_ListType(type)
{
    // The glue has to exist before the bar is created below, which takes it as an observer.
    m_ScrollGlue = std::make_unique<CScrollbarObserverGlue<CListBox>>(this, &CListBox::Relayout);
    m_ReferenceWidth = graphics != nullptr ? graphics->GetScreenWidth() : 0;
    m_ReferenceHeight = graphics != nullptr ? graphics->GetScreenHeight() : 0;
    SGuiPoint position;
    if (type != nullptr)
    {
        position = {ListPixel(type->m_Position.m_X), ListPixel(type->m_Position.m_Y)};
        m_Size = {ListPixel(type->m_Size.m_X), ListPixel(type->m_Size.m_Y)};
        m_Border = type->m_BorderSize.m_X;
        m_Orientation = OrientationFromName(type->m_Orientation);
    }
    m_Frame = new C2dObject(m_ReferenceWidth, m_ReferenceHeight);
    m_Frame->SetHitSize(m_Size.m_X, m_Size.m_Y);
    // With no graphics object the frame stays unattached, and no background is made.
    if (graphics != nullptr)
        m_Frame->AttachTo(&graphics->GetBaseRoot());
    if (type != nullptr && !type->m_Background.empty() && graphics != nullptr)
    {
        m_Background = graphics->Create2dObject(type->m_Background, m_Frame, "");
        if (m_Background != nullptr)
            m_Background->SetPosition({0, 0});
    }
    if (type != nullptr && !type->m_ScrollbarType.empty() && gui != nullptr)
        m_Scrollbar = gui->CreateScrollbar(type->m_ScrollbarType, 0);
    if (m_Scrollbar != nullptr)
    {
        m_Scrollbar->SetSize(-1, m_Size.m_Y);
        // A bar exists only when there is a type, so the type needs no check here. The bar stands
        // at the box's right edge plus the offset: width 200 and offset 4 give x 204.
        m_Scrollbar->SetLayoutPosition(
            {ListPixel(m_Size.m_X + type->m_Offset.m_X), ListPixel(type->m_Offset.m_Y)});
        m_Scrollbar->AddObserver(m_ScrollGlue.get());
        m_Scrollbar->Hide();
        m_Scrollbar->AttachToDrawList(m_Frame);
        m_Scrollbar->SetValue(0, false, false);
        m_Scrollbar->SetRange(0, 0, ROW_STEP, 1);
    }
    if ((type == nullptr || !type->m_AlwaysTransparent) && graphics != nullptr)
        graphics->AddMouseListener(this, m_Frame);
    // Comes last because SetPosition moves m_Frame and uses the orientation and reference size set
    // above.
    SetPosition(position);
}

CListBox::~CListBox()
{
    // The glue dies with this box while the bar lives on in the manager, so the bar must forget it
    // first. After Kill the pointer is null and this is already done.
    if (m_Scrollbar != nullptr)
        m_Scrollbar->RemoveObserver(m_ScrollGlue.get());
    // The rows are deleted from a copy, after the choice and the list have dropped them, so
    // nothing reached during a deletion finds a dead row in either.
    const TRows rows = m_Rows;
    m_Choice.Clear();
    m_Rows.clear();
    for (CStandardlistboxItem* row : rows)
        delete row;
    // The background goes before the frame it hangs on. It can exist only with a graphics object,
    // so the other branch has just the frame to delete.
    if (m_Graphics != nullptr)
    {
        if (m_Background != nullptr)
            m_Graphics->Delete2dObject(m_Background, false);
        m_Graphics->Delete2dObject(m_Frame, false);
    }
    else
        delete m_Frame;
}

int CListBox::FirstRowHeight() const { return m_Rows.empty() ? 0 : m_Rows.front()->GetSize().m_Y; }

void CListBox::SetRowRange()
{
    if (m_Scrollbar == nullptr)
        return;
    // The product is taken in 64 bits, since an int would overflow past 2,147,483 rows. With 12
    // rows and 5 visible the range ends at 7000, so the last first-row index is 7; when all rows
    // fit it is 0.
    const std::int64_t rows = std::max(0, m_ScrollRowCount - m_VisibleRowCount);
    const SScrollRange range = MakeScrollRange(0, static_cast<std::int32_t>(std::min<std::int64_t>(rows * ROW_STEP, INT32_MAX)), ROW_STEP);
    m_Scrollbar->SetRange(range.m_Min, range.m_Max, range.m_Step, range.m_Positions);
}

// Counts whole rows only: height 110 with rows of 20 gives 5. m_ScrollRowCount must already
// include a row being added, because it sets the range here.
void CListBox::FitRowsToBar(int rowHeight)
{
    // A row without height (no window) fits any number of times.
    m_VisibleRowCount = rowHeight > 0 ? m_Size.m_Y / rowHeight : m_ScrollRowCount;
    SetRowRange();
}

// Applies to pixel scrolling alone, and removes at most one row per call, from the front.
void CListBox::DropRowsOverLimit()
{
    if (!m_PixelScrolling || m_RowLimit == -1 || GetRowCount() <= m_RowLimit || m_Rows.empty())
        return;
    // The list box owns its rows: the oldest row leaves and is destroyed
    // with its window rather than leaked.
    CStandardlistboxItem* first = m_Rows.front();
    // The row must leave the choice, the list and the hidden rows, and the layout must run without
    // it, before it is deleted.
    RemoveRow(first, true);
    delete first;
}

// The one place that appends to both containers, which keeps their order equal.
void CListBox::Take(CStandardlistboxItem* row)
{
    m_Rows.push_back(row);
    m_Choice.Append(row);
}

void CListBox::AddRow(CStandardlistboxItem* row, bool relayout)
{
    if (row == nullptr)
        return;
    // A row added to a disabled box becomes disabled too.
    if (row->GetWindow() != nullptr)
        row->GetWindow()->SetEnabled(m_Enabled);
    // Raised before FitRowsToBar, so the new range already counts this row although it joins
    // m_Rows only below. With 5 visible rows, adding an eighth gives (8 - 5) * 1000 = 3000.
    ++m_ScrollRowCount;
    if (m_PixelScrolling)
        DropRowsOverLimit();
    else
        FitRowsToBar(row->GetSize().m_Y);
    Take(row);
    if (m_WindowRows)
        row->AttachToDrawList(m_Frame);
    if (relayout)
        Relayout();
}

void CListBox::AddRowFront(CStandardlistboxItem* row, bool relayout)
{
    if (row == nullptr)
        return;
    ++m_ScrollRowCount;
    m_Rows.insert(m_Rows.begin(), row);
    m_Choice.Prepend(row);
    if (relayout)
        Relayout();
}

void CListBox::InsertRowBefore(CStandardlistboxItem* row, CStandardlistboxItem* position)
{
    if (row == nullptr)
        return;
    if (row->GetWindow() != nullptr)
        row->GetWindow()->SetEnabled(m_Enabled);
    ++m_ScrollRowCount;
    auto at = std::find(m_Rows.begin(), m_Rows.end(), position);
    // An unknown position puts the row at the front, whereas InsertRowAfter puts it at the end.
    m_Rows.insert(at == m_Rows.end() ? m_Rows.begin() : at, row);
    m_Choice.InsertBefore(row, position);
}

void CListBox::InsertRowAfter(CStandardlistboxItem* row, CStandardlistboxItem* position)
{
    if (row == nullptr)
        return;
    ++m_ScrollRowCount;
    if (m_PixelScrolling)
        DropRowsOverLimit();
    else
        FitRowsToBar(row->GetSize().m_Y);
    // The search has to follow DropRowsOverLimit, which may erase the front row and so invalidate
    // an iterator taken earlier.
    auto at = std::find(m_Rows.begin(), m_Rows.end(), position);
    m_Rows.insert(at == m_Rows.end() ? at : at + 1, row);
    m_Choice.InsertAfter(row, position);
}

void CListBox::RemoveRow(CStandardlistboxItem* row, bool relayout)
{
    auto at = std::find(m_Rows.begin(), m_Rows.end(), row);
    // A row that is not held changes nothing, so the row count cannot drift through a repeated
    // removal.
    if (at == m_Rows.end())
        return;
    --m_ScrollRowCount;
    m_Choice.Remove(row);
    m_Rows.erase(at);
    // Show walks m_HiddenRows, so a pointer left there could reach a row its owner has since
    // deleted.
    std::erase(m_HiddenRows, row);
    if (relayout)
        Relayout();
}

void CListBox::RemoveAllRows()
{
    m_ScrollRowCount = 0;
    m_Choice.Clear();
    m_Rows.clear();
    m_HiddenRows.clear();
    Relayout();
}

// Null entries are skipped, and the layout runs once at the end instead of once per row.
void CListBox::AddRows(const TRows& rows)
{
    for (CStandardlistboxItem* row : rows)
        if (row != nullptr)
        {
            Take(row);
            ++m_ScrollRowCount;
        }
    Relayout();
}

void CListBox::DeleteAllRows()
{
    m_ScrollRowCount = 0;
    // The copy keeps the pointers for deletion once the box's own containers are empty, so a
    // callback during a delete sees no rows.
    const TRows rows = m_Rows;
    m_Choice.Clear();
    m_Rows.clear();
    m_HiddenRows.clear();
    for (CStandardlistboxItem* row : rows)
        delete row;
    Relayout();
}

int CListBox::DeleteRowsFrom(CStandardlistboxItem* row)
{
    auto at = std::find(m_Rows.begin(), m_Rows.end(), row);
    if (at == m_Rows.end())
        return 0;
    // Erasing from m_Rows drops the pointers, so the tail is copied first. The choice lets go of
    // the rows before any of them is deleted.
    const TRows doomed(at, m_Rows.end());
    m_Choice.RemoveFrom(row);
    m_Rows.erase(at, m_Rows.end());
    for (CStandardlistboxItem* gone : doomed)
    {
        std::erase(m_HiddenRows, gone);
        delete gone;
    }
    Relayout();
    const int deleted = static_cast<int>(doomed.size());
    // The layout above still used the old count, so in row scrolling the range is set again once
    // the count is lowered. Deleting from index 6 of 10 rows returns 4.
    m_ScrollRowCount -= deleted;
    if (!m_PixelScrolling)
        SetRowRange();
    return deleted;
}

void CListBox::SetDepth(float depth)
{
    m_Depth = depth;
    // Only rows held at this moment get the depth; a row added later keeps its own until the next
    // call.
    for (CStandardlistboxItem* row : m_Rows)
        row->SetDepth(depth + 0.1f);
}

void CListBox::SetPosition(SGuiPoint point)
{
    const CPoint<int> placed =
        GetOrientedPosition(point.m_X, point.m_Y, m_Orientation, false, m_ReferenceWidth, m_ReferenceHeight, 0);
    m_Position = {ListPixel(placed.m_X), ListPixel(placed.m_Y)};
    // The oriented point counts from the middle of the reference screen: on 1024 by 768, (-100,
    // 50) puts the frame at (412, 434).
    m_Frame->SetPosition({m_ReferenceWidth / 2 + placed.m_X, m_ReferenceHeight / 2 + placed.m_Y});
}

void CListBox::CentreOn(SGuiPoint point)
{
    if (m_Background != nullptr)
    {
        const SScreenSize size = m_Background->GetSize();
        // The middle of the background lands on the point: for (400, 300) and a size of 200 by
        // 100, SetPosition gets (300, 250), which it then orients.
        SetPosition({ListPixel(point.m_X - size.m_Width / 2), ListPixel(point.m_Y - size.m_Height / 2)});
        return;
    }
    // Without a background the rows stand in for the size: their summed heights and the width of
    // the first.
    int total = 0;
    for (const CStandardlistboxItem* row : m_Rows)
        total += m_Spacing + row->GetSize().m_Y;
    const int width = m_Rows.empty() ? 0 : m_Rows.front()->GetSize().m_X;
    SetPosition({ListPixel(point.m_X - width / 2), ListPixel(point.m_Y - total / 2)});
}

void CListBox::BarToFront()
{
    if (m_Scrollbar == nullptr)
        return;
    m_Scrollbar->AttachToDrawList(m_Frame);
}

void CListBox::Relayout()
{
    if (m_PixelScrolling)
        RelayoutPixels();
    else
        RelayoutRows();
}

// Places a window of m_VisibleRowCount rows, starting at the bar's value, and hides the others.
// All are spaced by the first row's height, so this mode expects rows of equal height.
void CListBox::RelayoutRows()
{
    if (m_Rows.empty())
    {
        if (m_Scrollbar != nullptr)
            m_Scrollbar->Hide();
        return;
    }
    if (m_Scrollbar != nullptr)
    {
        m_Scrollbar->AttachToDrawList(m_Frame);
        // A range below one row step means there is nothing to scroll to.
        if (m_Scrollbar->GetRange().m_Max < ROW_STEP)
            m_Scrollbar->Hide();
        else if (m_Visible)
        {
            m_Scrollbar->PlaceSlider();
            m_Scrollbar->Show();
        }
    }
    // Read only after the bar has been shown or hidden: a hidden bar may still hold an old value,
    // and then the list starts at row 0.
    const int first =
        m_Scrollbar != nullptr && m_Scrollbar->IsVisible() ? static_cast<int>(m_Scrollbar->GetScrollValue()) : 0;
    const int rowHeight = FirstRowHeight();
    if (m_Visible)
    {
        int placed = 0;
        for (int i = 0; i < GetRowCount(); ++i)
        {
            CStandardlistboxItem* row = m_Rows[static_cast<std::size_t>(i)];
            if (i >= first && i < first + m_VisibleRowCount)
            {
                // With first at 3, border 4 and a row height of 20, row 5 is the third one placed
                // and lands at y 44.
                row->SetPosition({ListPixel(m_Border), ListPixel(m_Border + placed * rowHeight)});
                row->ShowObject();
                ++placed;
            }
            else
                row->HideObject();
        }
    }
    if (!m_WindowRows)
        for (CStandardlistboxItem* row : m_Rows)
            row->AttachToDrawList(m_Frame);
    BarToFront();
    // Brings the range in line with the current row count, also for callers that changed only the
    // count.
    SetRowRange();
}

void CListBox::RelayoutPixels()
{
    if (m_Scrollbar != nullptr)
        m_Scrollbar->AttachToDrawList(m_Frame);
    // Rebuilt on each pass, so it describes the latest layout and not an earlier scroll position.
    m_HiddenRows.clear();
    if (m_Rows.empty())
        return;
    int content = 0;
    for (const CStandardlistboxItem* row : m_Rows)
        content += row->GetSize().m_Y;
    if (m_Spacing > 0)
        content += (m_Spacing - 1) * GetRowCount();
    const double fraction = m_Scrollbar != nullptr ? m_Scrollbar->GetScrollValue() : 0.0;
    const int height = m_Size.m_Y;
    if (content > height - m_Border)
    {
        if (m_Scrollbar != nullptr && m_Visible)
            m_Scrollbar->Show();
        // The fraction scales the overflow, not the whole content. Ten rows of 20 in height 100
        // with border 5 and no spacing give (10 + 200 - 100) * 0.5 = 55 at the middle. Rows
        // starting at 0, 20 and 40 are scrolled off, and those starting at 60, 80, 100 and 120 are
        // shown at y 5, 25, 45 and 65.
        const double offset = (2.0 * m_Border + content - height) * fraction;
        // t is the row's top within the content, y its top within the box; y advances only for
        // rows that are placed.
        int t = 0;
        int y = m_Border;
        int shown = 0;
        for (CStandardlistboxItem* row : m_Rows)
        {
            const int rowHeight = row->GetSize().m_Y;
            // A row whose top is even partly above the offset is hidden whole.
            if (offset > t)
            {
                row->HideObject();
                m_HiddenRows.push_back(row);
                t += rowHeight + m_Spacing;
            }
            else if (t < offset + height - 2 * m_Border)
            {
                y += m_Spacing;
                row->SetPosition({ListPixel(m_Border), ListPixel(y)});
                y += rowHeight;
                row->ShowObject();
                t += rowHeight + m_Spacing;
                shown += rowHeight + m_Spacing;
                // A row that does not fit completely is hidden, not clipped.
                if (shown > height - 2 * m_Border)
                    row->HideObject();
            }
            else
            {
                row->HideObject();
                m_HiddenRows.push_back(row);
            }
        }
    }
    else
    {
        if (m_AutoHide && m_Scrollbar != nullptr)
            m_Scrollbar->Hide();
        // Everything fits, so the bar's fraction plays no part and the rows start at the top.
        int y = m_Border + m_Spacing;
        for (CStandardlistboxItem* row : m_Rows)
        {
            row->SetPosition({ListPixel(m_Border), ListPixel(y)});
            y += row->GetSize().m_Y + m_Spacing;
            row->ShowObject();
        }
    }
    for (CStandardlistboxItem* row : m_Rows)
        row->AttachToDrawList(m_Frame);
    BarToFront();
}

void CListBox::ShowBackground()
{
    if (m_Background != nullptr)
        m_Background->Show();
}

void CListBox::ScrollToEnd()
{
    if (m_Scrollbar == nullptr)
        return;
    // The maximum is already in thousandths; it is turned into a bar value and back. In row
    // scrolling a maximum of 7000 makes row 7 the first shown.
    m_Scrollbar->SetValue(ToThousandths(m_Scrollbar->GetRange().m_Max / 1000.0), true, true);
}

void CListBox::RefreshRows()
{
    for (CStandardlistboxItem* row : m_Rows)
        row->Refresh();
}

// Both layouts show one unbroken run of rows, so the walk can stop at the first hidden row after
// it.
void CListBox::RefreshShownRows()
{
    bool seenShown = false;
    for (CStandardlistboxItem* row : m_Rows)
    {
        if (row->IsShown())
        {
            seenShown = true;
            row->Refresh();
        }
        else if (seenShown)
            break;
    }
}

void CListBox::SetListSize(SGuiPoint size)
{
    m_Size = size;
    m_Frame->SetHitSize(size.m_X, size.m_Y);
    if (m_Scrollbar != nullptr)
        m_Scrollbar->SetSize(-1, size.m_Y);
    // The count is taken afresh from the choice, because the new height needs a new number of
    // visible rows and a new range.
    m_ScrollRowCount = Count();
    if (!m_Rows.empty())
    {
        if (m_PixelScrolling)
            DropRowsOverLimit();
        else
            FitRowsToBar(FirstRowHeight());
    }
    Relayout();
}

void CListBox::SetVisibleHeight(int height) { SetListSize({m_Size.m_X, ListPixel(std::max(height, 0))}); }

void CListBox::SetVisibleWidth(int width) { SetListSize({ListPixel(std::max(width, 0)), m_Size.m_Y}); }

float CListBox::GetScrollPosition() const
{
    return m_Scrollbar != nullptr ? m_Scrollbar->GetScrollValue() : -1.0f;
}

void CListBox::SetBarValue(double value)
{
    if (m_Scrollbar != nullptr)
        m_Scrollbar->SetValue(ToThousandths(value), true, true);
}

void CListBox::SetScrollPosition(float position)
{
    // GetScrollPosition gives -1 for a box without a bar, so handing such a saved value back
    // leaves the bar alone.
    if (m_Scrollbar != nullptr && position > -1.0f)
        SetBarValue(position);
}

// There is no way back to row scrolling. The value returns to 0 because a row index such as 3
// would otherwise be read as a fraction; the new range of 0 to 1000 thousandths stands for 0 to 1.
void CListBox::SetPixelScrolling()
{
    m_PixelScrolling = true;
    if (m_Scrollbar == nullptr)
        return;
    m_Scrollbar->SetValue(0, true, true);
    const SScrollRange range = MakeScrollRange(0, 1000, PIXEL_STEP);
    m_Scrollbar->SetRange(range.m_Min, range.m_Max, range.m_Step, range.m_Positions);
}

void CListBox::HandleInput(SInputEvent& event, CMouse* mouse)
{
    if (event.m_Keyboard != 0 || event.m_Button != WHEEL_BUTTON || m_Scrollbar == nullptr || !m_MouseOver)
        return;
    if (m_Rows.empty())
    {
        // An empty list still takes the wheel event and marks it handled. This return also keeps
        // the division by the row count below from meeting zero.
        event.m_Handled = true;
        return;
    }
    const CMouse* device = event.m_Mouse != nullptr ? event.m_Mouse : mouse;
    // The sign is turned so that a positive wheel delta scrolls towards the start.
    const double d = device != nullptr ? -static_cast<double>(device->GetWheelDelta()) : 0.0;
    const SScrollRange& range = m_Scrollbar->GetRange();
    const double low = range.m_Min / 1000.0;
    const double high = range.m_Max / 1000.0;
    double next = m_Scrollbar->GetScrollValue();
    if (m_PixelScrolling)
        next += d / GetRowCount();
    else
    {
        // With nothing to scroll the event stays unhandled, unlike in the empty case.
        if (range.m_Max <= 0)
            return;
        // A step of 1000 makes one wheel unit one row, so a delta of -2 moves from row 3 to row 5.
        next += d * range.m_Step / 1000.0;
    }
    SetBarValue(std::clamp(next, low, high));
    event.m_Handled = true;
}

void CListBox::Kill()
{
    if (m_Background != nullptr)
    {
        m_Background->Hide();
        m_Background->Detach();
    }
    m_Killed = true;
    // Only the windows go here; the row objects stay in m_Rows until the destructor or another
    // delete takes them.
    for (CStandardlistboxItem* row : m_Rows)
        row->DestroyWindow();
    if (m_Scrollbar != nullptr)
    {
        // The manager may delete the bar before the list box: the list box
        // lets go of it now.
        m_Scrollbar->RemoveObserver(m_ScrollGlue.get());
        m_Scrollbar->Kill();
        // The null pointer makes later calls, the destructor included, treat the box as one
        // without a bar.
        m_Scrollbar = nullptr;
    }
}

void CListBox::Show()
{
    // Set before Relayout, which in row scrolling places rows only while the box is visible.
    m_Visible = true;
    if (m_Background != nullptr)
        m_Background->Show();
    for (CStandardlistboxItem* row : m_HiddenRows)
        row->HideObject();
    if (m_Scrollbar != nullptr)
    {
        // In pixel scrolling this covers just the bar that stays shown when all rows fit;
        // RelayoutPixels shows it itself when the content overflows.
        const bool needed = m_PixelScrolling ? !m_AutoHide && m_HiddenRows.empty()
                                             : m_Scrollbar->GetRange().m_Max >= ROW_STEP;
        if (needed)
            m_Scrollbar->Show();
        m_Scrollbar->PlaceSlider();
    }
    m_Frame->Show();
    Relayout();
}

void CListBox::Hide()
{
    m_Visible = false;
    for (CStandardlistboxItem* row : m_Rows)
        row->HideObject();
    if (m_Background != nullptr)
        m_Background->Hide();
    m_Frame->Hide();
    if (m_Scrollbar != nullptr)
        m_Scrollbar->Hide();
}

void CListBox::AttachToDrawList(CGraphicalObject* list)
{
    if (list == nullptr)
        return;
    // Moving the frame is enough, since the background, bar and rows hang on it.
    m_Frame->Detach();
    m_Frame->AttachTo(list);
}

void CListBox::Reattach()
{
    if (m_Graphics == nullptr)
        return;
    m_Frame->Detach();
    m_Frame->AttachTo(&m_Graphics->GetBaseRoot());
}

void CListBox::Detach()
{
    if (m_Background != nullptr)
    {
        m_Background->Detach();
        m_Background->AttachTo(m_Frame);
    }
    if (m_Scrollbar != nullptr)
        m_Scrollbar->Detach();
}

void CListBox::SetName(const std::string& name)
{
    m_Name = name;
    for (CStandardlistboxItem* row : m_Rows)
        row->SetWindowName(name);
}

bool CListBox::SetModalChild(const std::string& name)
{
    for (CStandardlistboxItem* row : m_Rows)
    {
        CWindow* window = row->GetWindow();
        if (window == nullptr)
            continue;
        // Compares the window's type name, not the name given by SetName. Each row's window is
        // tested before its children, and the first match ends the search.
        if (window->GetTypeName() == name)
        {
            window->SetModal(true);
            return true;
        }
        if (window->SetModalChild(name))
            return true;
    }
    return false;
}

bool CListBox::IsSame(const CGuiObject* object) const
{
    if (object == this)
        return true;
    return std::any_of(m_Rows.begin(), m_Rows.end(),
                       [object](const CStandardlistboxItem* row) { return row->ContainsObject(object); });
}

void CListBox::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    for (CStandardlistboxItem* row : m_Rows)
        if (row->GetWindow() != nullptr)
            row->GetWindow()->SetEnabled(enabled);
}

CListBox* CListBoxType::CreateListBox(CGraphics* graphics, CGui* gui) const
{
    auto* box = new CListBox(graphics, gui, this);
    box->SetEnabled(true);
    return box;
}
