// Word-wrapping a text box's text.

#include "gui/text_layout.h"

#include "graphics/font.h"
#include "graphics/text_codes.h"

#include <algorithm>

CTextLayout::CTextLayout(CFont& font, int maxWidth, int maxHeight)
    : m_Font(font), m_MaxWidth(maxWidth), m_MaxHeight(maxHeight)
{
}

void CTextLayout::AddWord(std::string_view word, std::string& line)
{
    const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (line.empty() || m_Font.GetTextWidth(joined) <= m_MaxWidth)
    {
        line = joined;
    }
    else
    {
        m_Lines.push_back(line);
        line = std::string(word);
    }
}

void CTextLayout::SetText(std::string_view text)
{
    m_Lines.clear();
    std::string line;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        const bool end = i == text.size();
        const char c = end ? '\n' : text[i];
        if (c != ' ' && c != '\n')
            continue;
        if (i > start)
            AddWord(text.substr(start, i - start), line);
        start = i + 1;
        if (c == '\n')
        {
            m_Lines.push_back(line);
            line.clear();
        }
    }
    std::size_t keep = 0;
    const int lineHeight = m_Font.GetLineHeight();
    while (keep < m_Lines.size() && (lineHeight <= 0 || static_cast<int>(keep + 1) * lineHeight <= m_MaxHeight))
        ++keep;
    m_Lines.resize(keep);
}

std::string CTextLayout::GetJoinedText() const
{
    std::string joined;
    for (std::size_t i = 0; i < m_Lines.size(); ++i)
    {
        if (i > 0)
            joined.push_back('\n');
        joined += m_Lines[i];
    }
    return joined;
}

namespace
{
// Where a line may end: after every byte but those inside a font code.
std::vector<std::size_t> CutPoints(std::string_view text)
{
    std::vector<std::size_t> points;
    std::size_t i = 0;
    while (i < text.size())
    {
        i += std::max<std::size_t>(1, TextCodes::CodeLength(text, i, true));
        points.push_back(std::min(i, text.size()));
    }
    return points;
}

// The length of the longest start of the text narrower than the width; at
// least its first character or code, so that breaking always moves on.
std::size_t FittingLength(CFont& font, std::string_view text, int width)
{
    const std::vector<std::size_t> points = CutPoints(text);
    std::size_t low = 0;
    std::size_t high = points.size();
    // points[0, low) fit and points[high, end) do not; widths grow with length.
    while (low < high)
    {
        const std::size_t middle = (low + high) / 2;
        if (font.GetTextWidth(text.substr(0, points[middle])) < width)
            low = middle + 1;
        else
            high = middle;
    }
    return points[low > 0 ? low - 1 : 0];
}

// Where the line that may hold `fitting` bytes of the text ends.
std::size_t LineEnd(std::string_view text, std::size_t fitting)
{
    const std::size_t blank = text.rfind(' ', fitting);
    if (blank != std::string_view::npos && blank > 0 && text.find_first_not_of(' ') < blank)
        return text.find_last_not_of(' ', blank) + 1;
    const std::size_t slash = fitting > 0 ? text.rfind('/', fitting - 1) : std::string_view::npos;
    if (slash != std::string_view::npos)
        return slash + 1;
    return fitting;
}
} // namespace

std::vector<std::string> BreakToWidth(CFont& font, std::string_view text, int width)
{
    std::vector<std::string> lines;
    while (width > 0 && font.GetTextWidth(text) >= width)
    {
        const std::size_t end = LineEnd(text, FittingLength(font, text, width));
        lines.emplace_back(text.substr(0, end));
        const std::size_t next = text.find_first_not_of(' ', end);
        text = text.substr(next == std::string_view::npos ? text.size() : next);
    }
    if (lines.empty() || !text.empty())
        lines.emplace_back(text);
    return lines;
}
