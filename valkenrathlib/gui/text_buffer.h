#pragma once
// CTextBuffer: a piece of editable, word-wrapped text. It keeps the raw text,
// wraps it into display lines for a font and a width, keeps a cursor in
// display-line coordinates, inserts at the cursor within a length limit,
// keeps a box of fixed height from overflowing, moves and selects by
// character, line and word, cuts, copies and pastes through a shared
// clipboard text, and tells its observers when the text changed, when an
// insertion was cut short by the limits or Enter was pressed. Edit boxes,
// consoles and chat windows hold one.
//
// Positions: a display position (line, column) maps to a raw offset as the
// sum over the display lines before it of each line's length (less the added
// newline of a line broken inside a word) plus the column.

#include "gui/observers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CFont;
class CKeyboard;

class CTextBuffer : public CTextBufferObservable
{
public:
    static constexpr int DEFAULT_MAX_LENGTH = 1000000;
    static constexpr int DEFAULT_WIDTH = 256;
    static constexpr int DEFAULT_HEIGHT = 64;
    // The cell of the built-in metric that stands in for a missing font and
    // that the cell-based queries use.
    static constexpr int CELL_SIZE = 16;
    static constexpr int MESSAGE_CHARACTER = 258;

    // One line of the wrapped text. Its text ends with a newline unless it is
    // the last line; the break flag says that newline was added inside a word.
    struct SDisplayLine
    {
        std::string m_Text;
        bool m_Break = false;

        bool operator==(const SDisplayLine&) const = default;
    };

    // Neither is owned. A null clipboard gives the buffer a clipboard text of
    // its own; a null font measures every character as one 16-pixel cell.
    CTextBuffer(std::string* clipboard, CFont* font);
    ~CTextBuffer() override;
    CTextBuffer(const CTextBuffer&) = delete;
    CTextBuffer& operator=(const CTextBuffer&) = delete;

    int GetLineCount() const { return m_LineCount; }
    int GetCurrentLineLength() const { return m_CurrentLineLength; }
    bool IsInsertMode() const { return m_InsertMode; }
    bool IsUncut() const { return m_Uncut; }
    bool IsMultiLine() const { return m_MultiLine; }
    bool IsNoWrap() const { return m_NoWrap; }
    // Column in the low half, line in the high half.
    std::uint32_t GetCursor() const;
    void SetCursor(std::uint32_t packed);
    int GetCursorColumn() const { return m_CursorColumn; }
    int GetCursorLine() const { return m_CursorLine; }
    // The caret's pixel offset in the box: x in the low half, y in the high
    // half, each signed 16-bit.
    std::uint32_t GetCursorPixelPosition();
    // Width in the low half, height in the high half.
    std::uint32_t GetSize() const;
    void SetSizePacked(std::uint32_t packed);
    void SetSize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Cell-based size of the content and scroll offset, x low and y high.
    std::uint32_t GetContentExtent();
    std::uint32_t GetScrollOffset();

    // Empties the text, puts the cursor at the start and inserts the text.
    void SetText(const std::string& text);
    // The raw character at a position packed as line (high) and column
    // (low); 0 outside the text.
    char GetCharAt(std::uint32_t packed);
    std::string GetText() const { return m_Text; }
    const std::string& GetRawText() const { return m_Text; }

    // One key-down or character (message 258) message. Ctrl and Shift are
    // read from the keyboard given with SetKeyboard; without one neither is
    // held.
    void HandleKey(int key, int message);
    // Inserts at the cursor; see the class comment for the rules.
    void InsertText(const std::string& text);

    std::string GetDisplayText();
    // The last n display lines joined.
    std::string GetLastLinesText(int count);
    // Display lines a up to, not including, b joined; empty when a >= b.
    std::string GetLinesText(int first, int end);
    // The first n display lines joined, followed by "..." when more exist.
    std::string GetFirstLinesText(int count);
    // The wrapped text, recomputed when the text, the size, the wrap mode or
    // the font changed since the last call.
    const std::vector<SDisplayLine>& GetDisplayLines();
    // Wraps a text into an empty array of display lines for this buffer's
    // font, width and wrap mode.
    void WrapText(std::string_view text, std::vector<SDisplayLine>& lines);
    // The pixel offset of the cursor's column measured in the given text,
    // with the row always taken from the line height.
    std::uint32_t GetPixelPositionIn(const std::string& text);

    // Editing.
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void MoveToLineEnd();
    void MoveToLineStart();
    void MoveToTextEnd();
    void MoveToTextStart();
    void MoveWordLeft();
    void MoveWordRight();
    void SelectLeft();
    void SelectRight();
    void SelectToTextStart();
    void Backspace();
    void Delete();
    bool HasSelection() const { return m_Selecting; }
    const std::string& GetSelectedText() const { return m_SelectedText; }
    void Cut();
    void Copy();
    void Paste();
    void DeleteSelection();

    void SetInsertMode(bool insert) { m_InsertMode = insert; }
    void SetUncut(bool uncut) { m_Uncut = uncut; }
    void SetMultiLine(bool multiLine);
    void SetNoWrap(bool noWrap);
    void SetNewlineOnEnter(bool newline) { m_NewlineOnEnter = newline; }
    bool IsNewlineOnEnter() const { return m_NewlineOnEnter; }
    void SetMaxLength(int length) { m_MaxLength = length; }
    int GetMaxLength() const { return m_MaxLength; }
    void SetMaxLines(int lines) { m_MaxLines = lines; }
    int GetMaxLines() const { return m_MaxLines; }
    // A single character that insertion refuses when it is inserted alone.
    void ForbidCharacter(char character) { m_ForbiddenCharacters.push_back(character); }
    void SetFont(CFont* font);
    CFont* GetFont() const { return m_Font; }
    void SetKeyboard(const CKeyboard* keyboard) { m_Keyboard = keyboard; }
    const std::string& GetClipboardText() const { return *m_Clipboard; }

    // The line height of the font, and the pixel width of a text in it.
    int GetLineHeight() const;
    int MeasureWidth(std::string_view text) const;

protected:
    // The raw offset of a display position.
    std::size_t OffsetOf(int line, int column);
    // The n-th line of the display text, without its newline.
    std::string_view GetLine(int line);
    int GetLineLength(int line) { return static_cast<int>(GetLine(line).size()); }
    // The number of newlines of the display text.
    int GetLastLineIndex();

private:
    struct SCursor
    {
        int m_Column = 0;
        int m_Line = 0;
    };

    bool IsForbidden(char character) const;
    bool IsShiftHeld() const;
    bool IsControlHeld() const;
    void HandleCharacter(int character);
    void HandleKeyDown(int key);
    // Every change of the raw text goes through these, which mark the
    // display lines dirty.
    void EraseText(std::size_t offset, std::size_t count);
    void InsertRaw(std::size_t offset, std::string_view text);
    void MarkDirty();
    // Places the cursor where the raw offset falls after wrapping the text
    // before it on its own.
    void SetCursorFromOffset(std::size_t offset);
    SCursor CursorAtEndOf(std::string_view text);
    std::size_t CursorOffset() { return OffsetOf(m_CursorLine, m_CursorColumn); }
    std::size_t AnchorOffset() { return OffsetOf(m_AnchorLine, m_AnchorColumn); }
    void SelectBetweenCursorAndAnchor();
    void ApplyHeightLimit();
    bool IsOverHeightLimit() const;
    int WidthOfO() const;
    // The shortest prefix of the text whose width reaches the limit.
    std::size_t FitPrefixLength(std::string_view text, int limit) const;
    void WrapLine(std::string_view& rest, std::vector<SDisplayLine>& lines, bool& reserved, int margin);
    void PutOnSystemClipboard() const;
    std::string JoinLines(std::size_t first, std::size_t end);

    std::string m_Text;
    int m_PreferredColumn = 0;
    int m_CursorColumn = 0;
    int m_CursorLine = 0;
    int m_LineCount = 1;
    int m_CurrentLineLength = 0;
    int m_Width = DEFAULT_WIDTH;
    int m_Height = DEFAULT_HEIGHT;
    bool m_InsertMode = true;
    std::string m_SelectedText;
    bool m_Selecting = false;
    int m_AnchorColumn = 0;
    int m_AnchorLine = 0;
    std::string m_OwnClipboard;
    std::string* m_Clipboard;
    CFont* m_Font;
    const CKeyboard* m_Keyboard = nullptr;
    bool m_PixelCacheValid = false;
    std::uint32_t m_PixelCacheCursor = 0;
    std::uint32_t m_PixelCache = 0;
    std::vector<char> m_ForbiddenCharacters;
    bool m_NewlineOnEnter = false;
    bool m_Uncut = true;
    bool m_MultiLine = true;
    bool m_NoWrap = false;
    int m_MaxLines = -1;
    int m_MaxLength = DEFAULT_MAX_LENGTH;
    std::vector<SDisplayLine> m_DisplayLines;
    bool m_Dirty = true;
};

// Packs two signed 16-bit values, the first in the low half.
std::uint32_t PackPair(int low, int high);
