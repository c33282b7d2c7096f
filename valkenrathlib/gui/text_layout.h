#pragma once
// CTextLayout: the layout of a text box for a font, a maximum width and a
// maximum height in pixels: the text word-wrapped into lines. Line feeds
// end lines; a word wider than the box keeps a line of its own; lines past
// the box's height are dropped. The text boxes of the GUI grow it; the
// fonts use it to pre-wrap what they draw.

#include <string>
#include <string_view>
#include <vector>

class CFont;

class CTextLayout
{
public:
    CTextLayout(CFont& font, int maxWidth, int maxHeight);

    void SetText(std::string_view text);
    const std::vector<std::string>& GetLines() const { return m_Lines; }
    // The lines joined in order with line feeds.
    std::string GetJoinedText() const;

private:
    void AddWord(std::string_view word, std::string& line);

    CFont& m_Font;
    int m_MaxWidth;
    int m_MaxHeight;
    std::vector<std::string> m_Lines;
};
