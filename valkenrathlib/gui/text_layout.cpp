// Word-wrapping a text box's text.

#include "gui/text_layout.h"

#include "graphics/font.h"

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
