// The text buffer: wrapping, positions, insertion and the queries.

#include "gui/text_buffer.h"

#include "graphics/font.h"

#include <algorithm>

// Keeps an editable text together with its wrapped form and a cursor given as display line and
// column. Edits change m_Text and call MarkDirty; GetDisplayLines wraps again when it is next
// asked, and the queries work from its result. OffsetOf leads from a display position back to the
// text, SetCursorFromOffset the other way. InsertText ties these together: it edits, moves the
// cursor, applies the limits and then tells the observers. Positions and sizes travel as two
// 16-bit halves of one integer, so a value outside that range keeps its low 16 bits.
std::uint32_t PackPair(int low, int high)
{
    return static_cast<std::uint16_t>(low) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16;
}

CTextBuffer::CTextBuffer(std::string* clipboard, CFont* font)
    : m_Clipboard(clipboard != nullptr ? clipboard : &m_OwnClipboard), m_Font(font)
{
}

CTextBuffer::~CTextBuffer() = default;

std::uint32_t CTextBuffer::GetCursor() const { return PackPair(m_CursorColumn, m_CursorLine); }

void CTextBuffer::SetCursor(std::uint32_t packed)
{
    // Taken as given, without a check against the text; the methods that use the cursor have to
    // cope with a position past the end.
    m_CursorColumn = static_cast<int>(packed & 0xFFFFu);
    m_CursorLine = static_cast<int>(packed >> 16);
}

std::uint32_t CTextBuffer::GetSize() const { return PackPair(m_Width, m_Height); }

void CTextBuffer::SetSizePacked(std::uint32_t packed)
{
    SetSize(static_cast<int>(packed & 0xFFFFu), static_cast<int>(packed >> 16));
}

void CTextBuffer::SetSize(int width, int height)
{
    // Clamped to what a packed half can hold, so that GetSize returns the same numbers.
    m_Width = std::clamp(width, 0, 0xFFFF);
    m_Height = std::clamp(height, 0, 0xFFFF);
    MarkDirty();
}

void CTextBuffer::SetMultiLine(bool multiLine)
{
    m_MultiLine = multiLine;
    // The wrapping does not depend on this flag, but the caret's row does, so the pixel cache
    // alone is dropped.
    m_PixelCacheValid = false;
}

void CTextBuffer::SetNoWrap(bool noWrap)
{
    m_NoWrap = noWrap;
    MarkDirty();
}

void CTextBuffer::SetFont(CFont* font)
{
    m_Font = font;
    MarkDirty();
}

int CTextBuffer::GetLineHeight() const { return m_Font != nullptr ? m_Font->GetLineHeight() : CELL_SIZE; }

int CTextBuffer::MeasureWidth(std::string_view text) const
{
    if (m_Font != nullptr)
        return m_Font->GetTextWidth(text);
    // The widest line, one cell per character.
    std::size_t widest = 0;
    std::size_t start = 0;
    // The test includes the end itself, so an empty text or one that ends in a newline gets a
    // last, empty line; start then passes the end and the loop stops.
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, end - start);
        start = end + 1;
    }
    return static_cast<int>(widest) * CELL_SIZE;
}

int CTextBuffer::WidthOfO() const { return m_Font != nullptr ? m_Font->GetWidthOfO() : CELL_SIZE; }

void CTextBuffer::MarkDirty()
{
    // Nothing is wrapped here, so several edits in a row cost one wrapping. A change to the text,
    // width, font or wrap mode that skipped this call would leave old lines in use.
    m_Dirty = true;
    m_PixelCacheValid = false;
}

void CTextBuffer::EraseText(std::size_t offset, std::size_t count)
{
    // std::string::erase throws for an offset past the end, while a count that is too large is
    // simply cut short.
    if (offset >= m_Text.size())
        return;
    m_Text.erase(offset, count);
    MarkDirty();
}

void CTextBuffer::InsertRaw(std::size_t offset, std::string_view text)
{
    m_Text.insert(std::min(offset, m_Text.size()), text);
    MarkDirty();
}

bool CTextBuffer::IsForbidden(char character) const
{
    return std::find(m_ForbiddenCharacters.begin(), m_ForbiddenCharacters.end(), character) !=
           m_ForbiddenCharacters.end();
}

// Wrapping.

std::size_t CTextBuffer::FitPrefixLength(std::string_view text, int limit) const
{
    // A negative count becomes 0 here; cast as it is, it would turn into a huge length and measure
    // the whole text.
    const auto width = [&](std::ptrdiff_t count) {
        return MeasureWidth(text.substr(0, static_cast<std::size_t>(std::max<std::ptrdiff_t>(count, 0))));
    };
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    std::ptrdiff_t lo = 0;
    std::ptrdiff_t hi = n - 1;
    std::ptrdiff_t mid = n / 2;
    std::ptrdiff_t step = n / 4;
    std::ptrdiff_t fit = 0;
    if (hi > 0)
    {
        // Halving steps bring mid near the limit, and the walks below settle it. With characters 8
        // wide, 20 of them and a limit of 44, mid goes 10, 5, 8; the walk down then stops at 6,
        // whose width of 48 is the first to reach 44. The margin WrapLine has subtracted leaves
        // room for that excess.
        do
        {
            if (width(mid) <= limit)
            {
                lo = mid;
                mid = hi - step;
            }
            else
            {
                hi = mid;
                mid = lo + step;
            }
            step /= 2;
        } while (step > 1 && lo != hi);
        if (lo == hi)
            fit = lo;
        else if (width(mid) < limit)
        {
            // Up to the first prefix that reaches the limit; past the end
            // when none does.
            while (mid <= n && width(mid) < limit)
                ++mid;
            fit = mid;
        }
        else
        {
            while (mid > 1 && width(mid - 1) >= limit)
                --mid;
            fit = mid;
        }
    }
    // A line always takes at least one character, or a character wider than
    // the box would be cut forever.
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(fit, 1));
}

void CTextBuffer::WrapLine(std::string_view& rest, std::vector<SDisplayLine>& lines, bool& reserved, int margin)
{
    const std::size_t lineLength = std::min(rest.find('\n'), rest.size());
    const int width = MeasureWidth(rest.substr(0, lineLength));
    if (width + margin <= m_Width)
    {
        // The newline belongs to the line it ends, so nothing is lost between the text and its
        // display lines.
        const std::size_t take = std::min(lineLength + 1, rest.size());
        lines.push_back({std::string(rest.substr(0, take)), false});
        rest.remove_prefix(take);
        return;
    }
    // An estimate with half as much again to spare, made once per wrapping; the width test guards
    // the division.
    if (!reserved && m_Width > 0)
    {
        reserved = true;
        lines.reserve(lines.size() + static_cast<std::size_t>(((width + margin) / m_Width + 1) * 3 / 2));
    }
    const std::size_t fit = FitPrefixLength(rest, m_Width - margin);
    // Spaces are looked for on the first line only, so that a line never
    // takes a newline in its middle.
    const std::size_t firstSpace = rest.substr(0, lineLength).find(' ');
    if (firstSpace != std::string_view::npos && MeasureWidth(rest.substr(0, firstSpace)) + margin <= m_Width)
    {
        std::size_t space = firstSpace;
        const std::size_t last = rest.substr(0, std::min(fit, lineLength)).rfind(' ');
        if (last != std::string_view::npos)
            space = last;
        // The newline stands in for the space, so the lengths still agree and m_Break stays false.
        // Without a font, in a box 9 cells wide, "hello world" has a limit of 8 cells; the last
        // space in "hello wo" is at 5, giving "hello\n" and leaving "world".
        lines.push_back({std::string(rest.substr(0, space)) + '\n', false});
        rest.remove_prefix(space + 1);
        return;
    }
    if (fit > rest.size())
    {
        lines.push_back({std::string(rest), false});
        rest = {};
        return;
    }
    // This newline has no counterpart in the text, and m_Break marks it so that OffsetOf can leave
    // it out. In the same box "abcdefghij" becomes "abcdefgh\n" and "ij".
    lines.push_back({std::string(rest.substr(0, fit)) + '\n', true});
    rest.remove_prefix(fit);
}

void CTextBuffer::WrapText(std::string_view text, std::vector<SDisplayLine>& lines)
{
    const int margin = WidthOfO();
    std::string_view rest = text;
    bool reserved = false;
    if (!m_NoWrap)
        while (!rest.empty())
            WrapLine(rest, lines, reserved, margin);
    // Reached with text left only when wrapping is off, as the loop above runs until rest is
    // empty.
    while (!rest.empty())
    {
        const std::size_t newline = rest.find('\n');
        const std::size_t take = newline == std::string_view::npos ? rest.size() : newline + 1;
        lines.push_back({std::string(rest.substr(0, take)), false});
        rest.remove_prefix(take);
    }
}

const std::vector<CTextBuffer::SDisplayLine>& CTextBuffer::GetDisplayLines()
{
    if (m_Dirty)
    {
        m_DisplayLines.clear();
        WrapText(m_Text, m_DisplayLines);
        m_Dirty = false;
    }
    return m_DisplayLines;
}

std::string CTextBuffer::JoinLines(std::size_t first, std::size_t end)
{
    const std::vector<SDisplayLine>& lines = GetDisplayLines();
    // Lets callers ask for more lines than there are.
    end = std::min(end, lines.size());
    std::string joined;
    for (std::size_t i = first; i < end; ++i)
        joined += lines[i].m_Text;
    return joined;
}

std::string CTextBuffer::GetDisplayText() { return JoinLines(0, GetDisplayLines().size()); }

std::string CTextBuffer::GetLastLinesText(int count)
{
    const std::size_t size = GetDisplayLines().size();
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    return JoinLines(size - std::min(wanted, size), size);
}

std::string CTextBuffer::GetLinesText(int first, int end)
{
    if (first >= end || first < 0)
        return {};
    return JoinLines(static_cast<std::size_t>(first), static_cast<std::size_t>(end));
}

std::string CTextBuffer::GetFirstLinesText(int count)
{
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    std::string joined = JoinLines(0, wanted);
    // The dots follow the last line's own newline: one line of "ab\ncd" gives "ab\n...".
    if (GetDisplayLines().size() > wanted)
        joined += "...";
    return joined;
}

// Positions.

std::size_t CTextBuffer::OffsetOf(int line, int column)
{
    const std::vector<SDisplayLine>& lines = GetDisplayLines();
    // A line equal to the count is allowed: it is the empty line after a final newline.
    if (line < 0 || static_cast<std::size_t>(line) > lines.size())
        return 0;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(line); ++i)
        offset += lines[i].m_Text.size() - (lines[i].m_Break ? 1 : 0);
    return offset + static_cast<std::size_t>(std::max(column, 0));
}

std::string_view CTextBuffer::GetLine(int line)
{
    const std::vector<SDisplayLine>& lines = GetDisplayLines();
    if (line < 0 || static_cast<std::size_t>(line) >= lines.size())
        return {};
    // The view points into m_DisplayLines and must not be kept across a change of the text.
    std::string_view text = lines[static_cast<std::size_t>(line)].m_Text;
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    return text;
}

int CTextBuffer::GetLastLineIndex()
{
    const std::vector<SDisplayLine>& lines = GetDisplayLines();
    if (lines.empty())
        return 0;
    // A final newline opens an empty line that has no entry in the list, so "ab" gives 0 and
    // "ab\n" gives 1.
    const bool endsWithNewline = !lines.back().m_Text.empty() && lines.back().m_Text.back() == '\n';
    return static_cast<int>(lines.size()) - (endsWithNewline ? 0 : 1);
}

CTextBuffer::SCursor CTextBuffer::CursorAtEndOf(std::string_view text)
{
    SCursor cursor;
    cursor.m_Line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t newline = text.rfind('\n');
    cursor.m_Column = static_cast<int>(newline == std::string_view::npos ? text.size() : text.size() - newline - 1);
    return cursor;
}

void CTextBuffer::SetCursorFromOffset(std::size_t offset)
{
    SCursor cursor;
    if (offset < m_Text.size())
    {
        std::vector<SDisplayLine> prefix;
        // Wraps the text before the offset into a list of its own, leaving the cached lines alone;
        // the newlines in the result then give the line.
        WrapText(std::string_view(m_Text).substr(0, offset), prefix);
        std::string joined;
        for (const SDisplayLine& line : prefix)
            joined += line.m_Text;
        cursor = CursorAtEndOf(joined);
    }
    else
        cursor = CursorAtEndOf(GetDisplayText());
    m_CursorLine = cursor.m_Line;
    m_CursorColumn = cursor.m_Column;
}

char CTextBuffer::GetCharAt(std::uint32_t packed)
{
    const std::size_t offset = OffsetOf(static_cast<int>(packed >> 16), static_cast<int>(packed & 0xFFFFu));
    return offset < m_Text.size() ? m_Text[offset] : '\0';
}

// Insertion.

void CTextBuffer::SetText(const std::string& text)
{
    // The cursor and the old display lines must be reset before InsertText, which inserts at the
    // cursor and looks at the lines first.
    m_Text.clear();
    m_CursorColumn = 0;
    m_CursorLine = 0;
    MarkDirty();
    InsertText(text);
}

void CTextBuffer::InsertText(const std::string& text)
{
    // Tests a single typed character; longer texts are not searched. The observers hear nothing of
    // a refusal.
    if (text.size() == 1 && IsForbidden(text[0]))
        return;
    const std::size_t offset = CursorOffset();
    const int endLine = std::max(static_cast<int>(GetDisplayLines().size()) - 1, 0);
    // Must be found out before the edit, which changes both the lines and the cursor.
    const bool atEnd = m_CursorLine == endLine && m_CursorColumn == GetLineLength(m_CursorLine);
    // The limit is tested before the insertion, so a text one short of it
    // still takes a whole pasted text.
    std::size_t added = 0;
    if (static_cast<std::int64_t>(m_Text.size()) < m_MaxLength)
    {
        // Overwriting removes as many characters as come in: "xy" at offset 1 turns "abcd" into
        // "axyd".
        if (!m_InsertMode && offset < m_Text.size())
            EraseText(offset, text.size());
        InsertRaw(offset, text);
        added = text.size();
    }
    SetCursorFromOffset(offset + added);
    if (atEnd)
    {
        if (m_NoWrap)
            m_CursorLine = 0;
        m_CurrentLineLength = GetLineLength(m_CursorLine);
    }
    // IsOverHeightLimit reads this count, so it has to be current before the height limit is
    // applied.
    m_LineCount = GetLastLineIndex() + 1;
    const std::size_t length = m_Text.size();
    ApplyHeightLimit();
    Notify([](CTextBufferObserver& observer) { observer.OnTextChanged(); });
    // Told after OnTextChanged, when the text was refused at the maximum length or the height
    // limit shortened it again.
    if (added < text.size() || m_Text.size() < length)
        Notify([](CTextBufferObserver& observer) { observer.OnTextCut(); });
}

bool CTextBuffer::IsOverHeightLimit() const
{
    const int lineHeight = GetLineHeight();
    // Divided as double, so part of a line counts: height 40 with lines of 16 is 2.5, which lets
    // three lines pass (2) and finds four too many (3).
    if (lineHeight > 0 && static_cast<double>(m_Height) / lineHeight < m_LineCount - 1)
        return true;
    return m_MaxLines != -1 && m_MaxLines < m_LineCount;
}

void CTextBuffer::ApplyHeightLimit()
{
    // A multi-line buffer or one without a height is not cut, and then m_MaxLines is not enforced
    // here either.
    if (m_MultiLine || m_Height == 0)
        return;
    // Typing past the bottom of a fixed box removes what was typed.
    while (!m_Text.empty() && IsOverHeightLimit())
        Backspace();
}

// The caret.

std::uint32_t CTextBuffer::GetCursorPixelPosition()
{
    const std::uint32_t cursor = GetCursor();
    // The cursor is part of the key because moving it does not clear m_PixelCacheValid; edits and
    // font changes do.
    if (m_PixelCacheValid && cursor == m_PixelCacheCursor)
        return m_PixelCache;
    const int row = m_MultiLine ? GetLineHeight() * m_CursorLine : 0;
    const std::string_view line = GetLine(m_CursorLine);
    const int column = MeasureWidth(line.substr(0, std::min<std::size_t>(line.size(), m_CursorColumn))) + 3;
    m_PixelCache = PackPair(column, row);
    m_PixelCacheCursor = cursor;
    m_PixelCacheValid = true;
    return m_PixelCache;
}

std::uint32_t CTextBuffer::GetPixelPositionIn(const std::string& text)
{
    // Unlike GetCursorPixelPosition, this measures the caller's text from its start, uses the
    // cursor's line whatever m_MultiLine says, and caches nothing.
    const int row = GetLineHeight() * m_CursorLine;
    const std::string_view measured = std::string_view(text).substr(0, std::min<std::size_t>(text.size(), m_CursorColumn));
    return PackPair(MeasureWidth(measured) + 3, row);
}

std::uint32_t CTextBuffer::GetContentExtent()
{
    if (m_NoWrap)
        return PackPair(CELL_SIZE * static_cast<int>(m_Text.size()), 64);
    const std::string display = GetDisplayText();
    const auto newlines = static_cast<int>(std::count(display.begin(), display.end(), '\n'));
    if (newlines < 3)
        return PackPair(m_Width, 64);
    // From three newlines on the height follows the lines: three newlines make four cells.
    return PackPair(m_Width, CELL_SIZE * (newlines + 1));
}

std::uint32_t CTextBuffer::GetScrollOffset()
{
    if (m_NoWrap)
        return PackPair(CELL_SIZE * static_cast<int>(m_Text.size()) - 256, 64);
    const std::string display = GetDisplayText();
    const auto newlines = static_cast<int>(std::count(display.begin(), display.end(), '\n'));
    if (newlines < 4)
        return 0;
    return PackPair(0, CELL_SIZE * (m_CursorLine - 3));
}
