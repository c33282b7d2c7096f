#pragma once
// A chat log in a list box: each text is laid out with the font of the row
// type's text box and added as one row per laid-out line; the log keeps the
// newest rows up to its limit, so a peer that floods the chat cannot grow
// it without end.

#include <string>

class C3dObjectGroup;
class CGui;
class CListBox;

struct SChatLogRows
{
    const char* m_RowType = nullptr;
    const char* m_TextElement = nullptr;
    // The layout box is the text box's width less the margin.
    int m_Margin = 10;
    int m_LayoutHeight = 2000;
    int m_RowLimit = 100;
    // Put before every laid-out line but the first of a text (a colour code
    // that the first line opens would end with it).
    const char* m_ContinuationPrefix = nullptr;
};

#include <vector>

// The text cut into the lines that the row type's text box shows, laid out
// with its font in its width less the margin; the whole text as one line
// when the row type has no such box or font.
std::vector<std::string> LayOutChatLogText(CGui& gui, C3dObjectGroup* parent, const SChatLogRows& rows,
                                           const std::string& text);
// Adds the text's lines and scrolls the log to its end; how many rows it
// added (the log's last ones).
int AppendChatLogText(CGui& gui, C3dObjectGroup* parent, CListBox& log, const SChatLogRows& rows,
                      const std::string& text);
// Adds the whole text as one row, not laid out, and scrolls to the end.
void AppendChatLogRow(CGui& gui, C3dObjectGroup* parent, CListBox& log, const SChatLogRows& rows,
                      const std::string& text);
