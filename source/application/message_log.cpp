// The game screen's message log and its rows.

#include "application/message_log.h"

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/message_setting_window.h"
#include "application/orv_dialog.h"
#include "core/string_helpers.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/text_buffer.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "messagehandler/message.h"
#include "messagehandler/message_type.h"

#include <algorithm>
#include <cmath>

namespace
{
// Keeps the game's messages in a bounded queue and shows those the category filter lets through as
// rows of a list box. A new message is wrapped into display lines, each line becomes a row with
// its own copy of the message, and the oldest rows are trimmed from the front. The queue also
// holds messages that were filtered out, so the list can be rebuilt from it when the filter
// changes. One glue observes the buttons of all rows and must come off a button before its row is
// deleted.
constexpr int OTHERS = 5;
// The settings window stands this far above the mouse.
constexpr int SETTINGS_ABOVE_MOUSE = 150;

// The list ends with its last row in view unless it was scrolled up before.
bool WasScrolledUp(const CListBox& list, float position)
{
    const int rows = list.GetRowCount();
    const int visible = list.GetVisibleRowCount();
    // A list at its end still counts as at the end right after one row was added. With 8 rows
    // visible and position 12 of 20 rows, adding one gives 20 < 20, which is false, so the list
    // follows; position 5 gives 13 < 20 and stays.
    return rows > visible && static_cast<int>(position) + visible < rows - 1;
}
} // namespace

int MessageCategoryOf(const CMessage& message)
{
    const CMessageType* type = message.GetType();
    // A message without a type is filtered with the category of the others instead of being
    // dropped.
    return type != nullptr ? type->GetCategory() : OTHERS;
}

CMessageListboxItem::CMessageListboxItem(CGui* gui, C3dObjectGroup* parent, std::unique_ptr<CMessage> message)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_Message(std::move(message))
{
}

CMessageListboxItem::~CMessageListboxItem() = default;

CButton* CMessageListboxItem::GetButton() const
{
    return m_Window != nullptr ? dynamic_cast<CButton*>(m_Window->FindButton(BUTTON)) : nullptr;
}

CMessageLog::CMessageLog(CInGameIdler& shell) : m_Shell(shell), m_RowGlue(this)
{
    // The glue passes on the clicked button, and FindRow looks up the row that belongs to it.
    m_RowGlue.m_OnButtonClicked = &CMessageLog::OnRowClicked;
    m_RowGlue.m_OnRightClicked = &CMessageLog::OnRowRightClicked;
}

CMessageLog::~CMessageLog() = default;

void CMessageLog::Add(std::unique_ptr<CMessage> message, CListBox* list, const std::vector<int>& filter)
{
    if (message == nullptr)
        return;
    // As an unsigned value a negative category becomes huge, so the one size check below rules it
    // out as well.
    const auto category = static_cast<std::size_t>(MessageCategoryOf(*message));
    const int before = list != nullptr ? list->GetRowCount() : 0;
    if (list != nullptr && category < filter.size() && filter[category] == 1)
        AddRows(*list, *message);
    // The message is stored whether or not it got rows, and also when there is no list. The rows
    // hold clones, so dropping the oldest message here does not affect them.
    m_Messages.push_back(std::move(message));
    if (m_Messages.size() > static_cast<std::size_t>(MOST_MESSAGES))
        m_Messages.pop_front();
    if (list == nullptr)
        return;
    // One row goes per message; messages of several lines would otherwise
    // grow the list without end, so it never keeps more than the limit and
    // the newest message's lines.
    const int added = list->GetRowCount() - before;
    // If three lines bring a full list to the limit plus 3, this call leaves the limit plus 2,
    // which the loop accepts. After the next message of one line, the loop goes on until the limit
    // plus 1.
    Trim(*list);
    while (list->GetRowCount() > ROW_LIMIT + std::max(added, 1) && Trim(*list))
    {
    }
}

// The text is laid out once in a buffer of the button's font and width.
std::vector<std::string> CMessageLog::WrapLines(const CMessage& message) const
{
    std::string text;
    const_cast<CMessage&>(message).GetLogText(text);
    CGui* gui = m_Shell.GetGui();
    // A temporary row of the real window type supplies the font and the width, so the lines break
    // as they will in the list.
    CStandardlistboxItem measure(gui, m_Shell.GetRootWindow(), CMessageListboxItem::WINDOW_TYPE);
    auto* button = measure.GetWindow() != nullptr
                       ? dynamic_cast<CLabelledButton*>(measure.GetWindow()->FindButton(CMessageListboxItem::BUTTON))
                       : nullptr;
    if (button == nullptr)
        return SplitString(text, '\n');
    CTextBuffer buffer(nullptr, button->GetFont());
    buffer.SetMultiLine(true);
    // The button spans its row.
    buffer.SetSize(std::max(measure.GetSize().m_X - TEXT_MARGIN, 1), LAYOUT_HEIGHT);
    buffer.SetText(text);
    std::vector<std::string> lines;
    for (const CTextBuffer::SDisplayLine& line : buffer.GetDisplayLines())
    {
        std::string shown = line.m_Text;
        if (!shown.empty() && shown.back() == '\n')
            shown.pop_back();
        lines.push_back(std::move(shown));
    }
    // An empty text still yields one line, so its message gets a row.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

void CMessageLog::AddRows(CListBox& list, const CMessage& message)
{
    for (const std::string& line : WrapLines(message))
    {
        auto* row = new CMessageListboxItem(m_Shell.GetGui(), m_Shell.GetRootWindow(), message.Clone());
        if (CButton* button = row->GetButton())
        {
            if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
                labelled->SetLabel(line, nullptr);
            button->AddObserver(&m_RowGlue);
        }
        // The position is read before the row goes in, because RestoreScroll has to judge where
        // the reader was before the list grew.
        const float position = list.GetScrollPosition();
        list.AddRow(row, true);
        m_RowsAdded = true;
        RestoreScroll(list, position);
    }
}

void CMessageLog::RestoreScroll(CListBox& list, float position) const
{
    if (WasScrolledUp(list, position))
        list.SetScrollPosition(position);
    else
        list.ScrollToEnd();
}

bool CMessageLog::Trim(CListBox& list)
{
    if (list.GetRowCount() <= ROW_LIMIT)
        return false;
    // The front row is the oldest. A row of another kind makes this return false, which also ends
    // the loop in Add.
    auto* first = dynamic_cast<CMessageListboxItem*>(list.GetOptions().front());
    if (first == nullptr)
        return false;
    if (CButton* button = first->GetButton())
        button->RemoveObserver(&m_RowGlue);
    const float position = list.GetScrollPosition();
    list.RemoveRow(first, true);
    // Removing the first row shifts the others up by one, so the position drops by one to keep the
    // same rows in view. A list that now ends exactly at the old position goes to its end.
    if (static_cast<int>(position) + list.GetVisibleRowCount() == list.GetRowCount())
        list.ScrollToEnd();
    else
        list.SetScrollPosition(position - 1.0f);
    // The list has let go of the row by now, so it is deleted here.
    delete first;
    return true;
}

void CMessageLog::Refill(CListBox& list, const std::vector<int>& filter)
{
    const bool visible = list.IsVisible();
    // Both values are read before the rows go, since emptying the list and adding rows changes
    // them. The old position is applied once more after the last row.
    const float position = list.GetScrollPosition();
    list.Hide();
    for (CStandardlistboxItem* row : list.GetOptions())
        if (auto* line = dynamic_cast<CMessageListboxItem*>(row); line != nullptr && line->GetButton() != nullptr)
            line->GetButton()->RemoveObserver(&m_RowGlue);
    list.DeleteAllRows();
    int added = 0;
    for (const std::unique_ptr<CMessage>& message : m_Messages)
    {
        const auto category = static_cast<std::size_t>(MessageCategoryOf(*message));
        // Only a filter entry of exactly 1 shows a category; one beyond the filter's end is
        // hidden.
        if (category >= filter.size() || filter[category] != 1)
            continue;
        AddRows(list, *message);
        if (++added > ROW_LIMIT)
            break;
    }
    RestoreScroll(list, position);
    if (visible)
        list.Show();
}

void CMessageLog::Clear(CListBox* list)
{
    // Without a list only the stored messages go.
    if (list != nullptr)
    {
        for (CStandardlistboxItem* row : list->GetOptions())
            if (auto* line = dynamic_cast<CMessageListboxItem*>(row); line != nullptr && line->GetButton() != nullptr)
                line->GetButton()->RemoveObserver(&m_RowGlue);
        list->DeleteAllRows();
    }
    m_Messages.clear();
}

CListBox* CMessageLog::GetList() const
{
    const CInGameScreen* screen = m_Shell.GetScreen();
    const CWindow* window = screen != nullptr ? screen->GetMessageLogWindow() : nullptr;
    return window != nullptr ? window->FindListBox("messagelog") : nullptr;
}

CMessageListboxItem* CMessageLog::FindRow(const CButton* button) const
{
    const CListBox* list = GetList();
    // Without a message log window there is no list, so a click finds no row and does nothing.
    if (list == nullptr || button == nullptr)
        return nullptr;
    for (CStandardlistboxItem* row : list->GetOptions())
        if (auto* line = dynamic_cast<CMessageListboxItem*>(row); line != nullptr && line->GetButton() == button)
            return line;
    return nullptr;
}

void CMessageLog::OnRowClicked(CButton* button)
{
    if (CMessageListboxItem* row = FindRow(button))
        row->GetMessage().Activate();
}

// The window's left edge at the mouse, its top 150 above it, kept inside the
// screen on every edge.
void CMessageLog::OnRowRightClicked(CButton* button)
{
    CMessageListboxItem* row = FindRow(button);
    CGui* gui = m_Shell.GetGui();
    if (row == nullptr || gui == nullptr || row->GetMessage().GetType() == nullptr)
        return;
    // The window is built before it is placed, because its size is needed to keep it on the
    // screen.
    auto* settings = new CMessageSettingWindow(&m_Shell, *gui, "MessageSettingWindow", *row->GetMessage().GetType());
    if (COrvDialogGui* window = settings->GetWindow())
    {
        const SMousePoint mouse = m_Shell.GetMousePosition();
        const SGuiPoint size = window->GetSize();
        int x = mouse.m_X;
        int y = mouse.m_Y - SETTINGS_ABOVE_MOUSE;
        // With the mouse at 900, a window 300 wide and a screen of 1024, x moves back by 176 to
        // 724. The lower bound of 0 is applied last, so a window larger than the screen keeps its
        // top left corner in view.
        x -= std::max(0, x + size.m_X - gui->GetScreenWidth());
        y -= std::max(0, y + size.m_Y - gui->GetScreenHeight());
        window->SetPosition({static_cast<std::int16_t>(std::max(x, 0)), static_cast<std::int16_t>(std::max(y, 0))});
    }
    m_Shell.AddUpdateable(settings);
}
