/*
 * Turns chat texts into rows of a list box and deletes rows from the front once the log exceeds
 * its limit. A text is first cut into lines by a temporary row's text box, then each line becomes
 * a row, and only after the last one is the list trimmed, laid out and scrolled. The single-row
 * variant skips the cutting but ends the same way. Rows are allocated here and held by the list;
 * whoever removes one also deletes it.
 */
#include "gui/chat_log_rows.h"

#include "gui/element_texts.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/text_layout.h"
#include "gui/window.h"

#include <algorithm>
#include <vector>

namespace
{
class CChatLogRow : public CStandardlistboxItem
{
public:
    CChatLogRow(CGui* gui, C3dObjectGroup* parent, const SChatLogRows& rows, const std::string& line)
        : CStandardlistboxItem(gui, parent, rows.m_RowType)
    {
        if (m_Window != nullptr)
            SetElementText(*m_Window, rows.m_TextElement, line);
    }
};

} // namespace

std::vector<std::string> LayOutChatLogText(CGui& gui, C3dObjectGroup* parent, const SChatLogRows& rows,
                                           const std::string& text)
{
    // Serves only to reach the row type's font and width. It dies on return and window and box
    // come from it, so neither may be kept.
    CChatLogRow measure(&gui, parent, rows, "");
    const CWindow* window = measure.GetWindow();
    const CGuiTextBox* box = window != nullptr ? window->FindTextBox(rows.m_TextElement) : nullptr;
    if (box == nullptr || box->GetFont() == nullptr)
        return {text};
    // A box 300 wide with a margin of 10 breaks its lines at 290.
    CTextLayout layout(*box->GetFont(), box->GetMaxWidth() - rows.m_Margin, rows.m_LayoutHeight);
    layout.SetText(text);
    // A text without any laid-out line still gives one, so an append adds at least one row.
    if (layout.GetLines().empty())
        return {text};
    return layout.GetLines();
}

namespace
{
void Trim(CListBox& log, int limit)
{
    // With 103 rows and a limit of 100, three go from the front. Each leaves the list before it is
    // deleted, so the list never holds a dead row.
    while (log.GetRowCount() > limit)
    {
        CStandardlistboxItem* first = log.GetOptions().front();
        log.RemoveRow(first, false);
        delete first;
    }
}

void FinishAppend(CListBox& log, const SChatLogRows& rows)
{
    // Trimming comes first, so that dropped rows are not laid out.
    Trim(log, rows.m_RowLimit);
    log.Relayout();
    log.RefreshRows();
    if (log.GetScrollbar() != nullptr)
        log.ScrollToEnd();
}
} // namespace

int AppendChatLogText(CGui& gui, C3dObjectGroup* parent, CListBox& log, const SChatLogRows& rows,
                      const std::string& text)
{
    const std::vector<std::string> lines = LayOutChatLogText(gui, parent, rows, text);
    bool first = true;
    for (const std::string& line : lines)
    {
        const bool prefixed = !first && rows.m_ContinuationPrefix != nullptr;
        log.AddRow(new CChatLogRow(&gui, parent, rows, prefixed ? rows.m_ContinuationPrefix + line : line), false);
        first = false;
    }
    FinishAppend(log, rows);
    // Trimming may have taken new rows too: 120 lines under a limit of 100 return 100.
    return std::min(static_cast<int>(lines.size()), log.GetRowCount());
}

void AppendChatLogRow(CGui& gui, C3dObjectGroup* parent, CListBox& log, const SChatLogRows& rows,
                      const std::string& text)
{
    log.AddRow(new CChatLogRow(&gui, parent, rows, text), false);
    FinishAppend(log, rows);
}
