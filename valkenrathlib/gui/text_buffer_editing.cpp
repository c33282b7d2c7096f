// The text buffer's editing: cursor moves, selection, the clipboard, removal
// and the translation of key and character messages.

#include "gui/text_buffer.h"

#include "input/keyboard.h"
#include "input/window_message.h"
#include "platform/system.h"

#include <algorithm>

namespace
{
bool IsWordSeparator(char c) { return c == ' ' || c == '!'; }
} // namespace

bool CTextBuffer::IsShiftHeld() const { return m_Keyboard != nullptr && m_Keyboard->IsKeyStateDown(VK_SHIFT); }

bool CTextBuffer::IsControlHeld() const
{
    return m_Keyboard != nullptr && m_Keyboard->IsKeyStateDown(VK_CONTROL);
}

// Cursor movement.

void CTextBuffer::MoveLeft()
{
    m_SelectedText.clear();
    if (m_CursorColumn != 0)
        --m_CursorColumn;
    else
    {
        const bool firstLine = m_CursorLine == 0;
        MoveUp();
        if (!firstLine)
            MoveToLineEnd();
    }
    m_PreferredColumn = m_CursorColumn;
    m_Selecting = false;
}

void CTextBuffer::MoveRight()
{
    m_SelectedText.clear();
    if (m_CursorLine >= GetLastLineIndex() && m_CursorColumn >= GetLineLength(m_CursorLine))
        return;
    SetCursorFromOffset(std::min(CursorOffset() + 1, m_Text.size()));
    m_PreferredColumn = m_CursorColumn;
    m_Selecting = false;
}

void CTextBuffer::MoveUp()
{
    if (m_CursorLine == 0)
        return;
    m_SelectedText.clear();
    const int above = GetLineLength(m_CursorLine - 1);
    if (above < GetLineLength(m_CursorLine))
        m_CursorColumn = above;
    --m_CursorLine;
}

void CTextBuffer::MoveDown()
{
    m_SelectedText.clear();
    if (m_CursorLine >= GetLastLineIndex())
        return;
    const int below = GetLineLength(m_CursorLine + 1);
    if (below < GetLineLength(m_CursorLine) || below < m_CursorColumn)
        m_CursorColumn = below;
    ++m_CursorLine;
    if (m_PreferredColumn == -1)
        MoveToLineEnd();
}

void CTextBuffer::MoveToLineEnd()
{
    m_SelectedText.clear();
    m_CursorColumn = GetLineLength(m_CursorLine);
    m_PreferredColumn = -1;
}

void CTextBuffer::MoveToLineStart()
{
    m_SelectedText.clear();
    m_CursorColumn = 0;
}

void CTextBuffer::MoveToTextEnd()
{
    m_CursorLine = GetLastLineIndex();
    MoveToLineEnd();
}

void CTextBuffer::MoveToTextStart()
{
    m_SelectedText.clear();
    m_CursorColumn = 0;
    m_CursorLine = 0;
}

void CTextBuffer::MoveWordLeft()
{
    m_SelectedText.clear();
    // Each round that starts again does so on an earlier line.
    for (;;)
    {
        if (m_CursorColumn == 0)
        {
            if (m_CursorLine == 0)
                return;
            --m_CursorLine;
            MoveToLineEnd();
            continue;
        }
        const std::size_t offset = CursorOffset();
        if (offset >= 1 && offset - 1 < m_Text.size() && m_Text[offset - 1] == '!')
        {
            --m_CursorColumn;
            return;
        }
        const std::string_view line = GetLine(m_CursorLine);
        const std::size_t before = std::min<std::size_t>(static_cast<std::size_t>(m_CursorColumn - 1), line.size());
        for (std::size_t p = before; p-- > 1;)
            if (IsWordSeparator(line[p]))
            {
                m_CursorColumn = static_cast<int>(p) + 1;
                return;
            }
        if (m_CursorLine == 0)
        {
            MoveToTextStart();
            return;
        }
        const std::size_t lineStart = OffsetOf(m_CursorLine, 0);
        const char previous = lineStart >= 1 && lineStart - 1 < m_Text.size() ? m_Text[lineStart - 1] : '\n';
        if (previous == ' ' || previous == '!' || previous == '\n' || previous == '\t')
        {
            m_CursorColumn = 0;
            return;
        }
        // The word goes on from the line above.
        MoveUp();
        MoveToLineEnd();
    }
}

void CTextBuffer::MoveWordRight()
{
    m_SelectedText.clear();
    const std::string_view line = GetLine(m_CursorLine);
    const int length = static_cast<int>(line.size());
    const bool lastLine = m_CursorLine >= GetLastLineIndex();
    if (m_CursorColumn >= length && lastLine)
        return;
    int next = length;
    for (std::size_t p = static_cast<std::size_t>(std::min(m_CursorColumn, length)); p < line.size(); ++p)
        if (IsWordSeparator(line[p]))
        {
            next = static_cast<int>(p) + 1;
            break;
        }
    if (next == length)
    {
        if (lastLine)
            m_CursorColumn = length;
        else
        {
            m_CursorColumn = 0;
            ++m_CursorLine;
        }
        return;
    }
    const std::size_t target = OffsetOf(m_CursorLine, 0) + static_cast<std::size_t>(next);
    if (target > m_Text.size())
        return;
    SetCursorFromOffset(target);
    m_PreferredColumn = m_CursorColumn;
}

// Selection and the clipboard.

void CTextBuffer::SelectBetweenCursorAndAnchor()
{
    const std::size_t cursor = std::min(CursorOffset(), m_Text.size());
    const std::size_t anchor = std::min(AnchorOffset(), m_Text.size());
    const std::size_t first = std::min(cursor, anchor);
    m_SelectedText = m_Text.substr(first, std::max(cursor, anchor) - first);
    m_Selecting = true;
}

void CTextBuffer::SelectLeft()
{
    if (!m_Selecting)
    {
        m_AnchorColumn = m_CursorColumn;
        m_AnchorLine = m_CursorLine;
    }
    MoveLeft();
    SelectBetweenCursorAndAnchor();
}

void CTextBuffer::SelectRight()
{
    if (!m_Selecting)
    {
        m_AnchorColumn = m_CursorColumn;
        m_AnchorLine = m_CursorLine;
    }
    MoveRight();
    SelectBetweenCursorAndAnchor();
}

void CTextBuffer::SelectToTextStart()
{
    if (!m_Selecting)
    {
        m_AnchorColumn = m_CursorColumn;
        m_AnchorLine = m_CursorLine;
    }
    MoveToTextStart();
    SelectBetweenCursorAndAnchor();
}

void CTextBuffer::PutOnSystemClipboard() const
{
    if (!m_Clipboard->empty())
        CSystem::GetInstance()->SetClipboardText(*m_Clipboard);
}

void CTextBuffer::Copy()
{
    *m_Clipboard = m_SelectedText;
    PutOnSystemClipboard();
}

void CTextBuffer::Cut()
{
    if (m_Selecting)
    {
        *m_Clipboard = m_SelectedText;
        PutOnSystemClipboard();
        m_SelectedText.clear();
        const std::size_t cursor = std::min(CursorOffset(), m_Text.size());
        const std::size_t anchor = std::min(AnchorOffset(), m_Text.size());
        const std::size_t first = std::min(cursor, anchor);
        EraseText(first, std::max(cursor, anchor) - first);
        SetCursorFromOffset(first);
    }
    m_Selecting = false;
}

void CTextBuffer::Paste()
{
    m_Selecting = false;
    std::string text;
    if (!CSystem::GetInstance()->GetClipboardText(text) || text.empty())
        text = *m_Clipboard;
    InsertText(text);
}

void CTextBuffer::DeleteSelection()
{
    if (m_Selecting)
    {
        const std::size_t cursor = std::min(CursorOffset(), m_Text.size());
        const std::size_t anchor = std::min(AnchorOffset(), m_Text.size());
        const std::size_t first = std::min(cursor, anchor);
        EraseText(first, std::max(cursor, anchor) - first);
    }
    m_SelectedText.clear();
    m_Selecting = false;
}

// Removal.

void CTextBuffer::Backspace()
{
    if (m_Selecting)
    {
        const std::size_t first = std::min({CursorOffset(), AnchorOffset(), m_Text.size()});
        DeleteSelection();
        SetCursorFromOffset(first);
    }
    else if (m_CursorColumn == 0 && m_CursorLine == 0)
        EraseText(0, 1);
    else
    {
        // The cursor goes where the removed character was, which is where
        // the lines before it now end.
        const std::size_t offset = std::min(CursorOffset(), m_Text.size());
        if (offset > 0)
        {
            EraseText(offset - 1, 1);
            SetCursorFromOffset(offset - 1);
        }
        m_PreferredColumn = m_CursorColumn;
        m_Selecting = false;
    }
    m_LineCount = static_cast<int>(GetDisplayLines().size());
    if (m_LineCount < m_CursorLine + 1)
        MoveToTextEnd();
    m_SelectedText.clear();
    Notify([](CTextBufferObserver& observer) { observer.OnTextChanged(); });
}

void CTextBuffer::Delete()
{
    if (m_Selecting)
    {
        const bool anchorFirst = m_AnchorLine < m_CursorLine ||
                                 (m_AnchorLine == m_CursorLine && m_AnchorColumn < m_CursorColumn);
        DeleteSelection();
        if (anchorFirst)
        {
            m_CursorColumn = m_AnchorColumn;
            m_CursorLine = m_AnchorLine;
        }
    }
    else
    {
        const std::size_t offset = CursorOffset();
        if (offset < m_Text.size())
            EraseText(offset, 1);
    }
    m_SelectedText.clear();
}

// Keys.

void CTextBuffer::HandleKey(int key, int message)
{
    if (message == MESSAGE_CHARACTER)
        HandleCharacter(key);
    else
        HandleKeyDown(key);
}

void CTextBuffer::HandleCharacter(int character)
{
    if (character == VK_BACK)
    {
        if (m_SelectedText.empty())
            Backspace();
        else
            Delete();
        m_CurrentLineLength = GetLineLength(m_CursorLine);
        return;
    }
    if (character == VK_RETURN)
    {
        if (!m_SelectedText.empty())
            return;
        if (m_NewlineOnEnter)
            InsertText("\n");
        Notify([](CTextBufferObserver& observer) { observer.OnEnter(); });
        return;
    }
    // Other control characters (Escape, Tab, the Ctrl letters) are not text.
    const auto byte = static_cast<unsigned char>(character & 0xFF);
    if (byte < 0x20 || byte == 0x7F)
        return;
    InsertText(std::string(1, static_cast<char>(byte)));
}

void CTextBuffer::HandleKeyDown(int key)
{
    const bool control = IsControlHeld();
    const bool shift = IsShiftHeld();
    switch (key)
    {
    case VK_HOME: m_CursorColumn = 0; return;
    case VK_END: m_CursorColumn = m_CurrentLineLength; return;
    case VK_DELETE:
        if (shift)
            return;
        Delete();
        m_CurrentLineLength = GetLineLength(m_CursorLine);
        return;
    case VK_DOWN: MoveDown(); return;
    case VK_UP: MoveUp(); return;
    case VK_RIGHT:
        if (control)
            MoveWordRight();
        if (shift)
            SelectRight();
        if (!control && !shift)
            MoveRight();
        return;
    case VK_LEFT:
        if (control)
            MoveWordLeft();
        if (shift)
            SelectLeft();
        if (!control && !shift)
            MoveLeft();
        return;
    case VK_INSERT:
        if (control)
            Copy();
        if (shift)
            Paste();
        return;
    default: return;
    }
}
