#pragma once
// CTextLayout: the layout of a text box for a font, a maximum width and a
// maximum height in pixels: the text word-wrapped into lines. Line feeds
// end lines; a word wider than the box keeps a line of its own; lines past
// the box's height are dropped. The text boxes of the GUI grow it; the
// fonts use it to pre-wrap what they draw. BreakToWidth breaks a single
// line for the boxes that cut it instead.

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

// The text broken into lines each narrower than the width, for the one-line
// boxes that cut what reaches their edge: at the last blank that fits (the
// blanks there go), else after the last '/' that fits, else after the last
// character that fits. No other byte is lost and no font code is split; a
// text that fits, or a width of 0 or less, gives the text as its one line.
std::vector<std::string> BreakToWidth(CFont& font, std::string_view text, int width);
