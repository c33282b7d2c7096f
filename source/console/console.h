#pragma once
// The in-game console: a typed line split into words and run through the
// command table, and the reply lines it shows. In a game of several
// machines only the host may use it; a client is told "No cheats in MP".
// The replies of the commands that travel as game commands arrive when the
// session runs them, through the reply sink the console installs.
//
// Made with a GUI manager, the console also has its window ("console_wnd"):
// an output list of the last OUTPUT_LIMIT rows in the success or failure
// colour (a line wider than a row goes on in the rows below it), and an edit
// box whose Enter runs the line. Every confirmed line is kept in the command
// history and appended to the history file, which the next console reads
// back.

#include "console/console_command_table.h"
#include "console/console_history.h"
#include "gui/observers.h"

#include <string>
#include <vector>

class C3dObjectGroup;
class CEditBox;
class CGui;
class CListBox;
class CStandardlistboxItem;
class CWindow;

class CConsole
{
public:
    static constexpr int OUTPUT_LIMIT = CONSOLE_OUTPUT_LIMIT;
    static constexpr const char* WINDOW_TYPE = "console_wnd";
    static constexpr const char* EDIT_BOX = "console_edit";
    static constexpr const char* OUTPUT_LIST = "console_list";
    static constexpr const char* ROW_TYPE = "console_entry_wnd";
    static constexpr const char* ROW_TEXT = "console_text";
    // The keys that open and close the console and so never type into it.
    static constexpr char GRAVE_ACCENT = '\x60';
    static constexpr char SECTION_SIGN = '\xA7';

    using SLine = SConsoleLine;

    // Builds the command list and takes the replies of the commands this
    // machine posts; the console made last takes them. No window.
    CConsole();
    // With its window under the parent group, hidden, and the history file
    // read. A window type the interface lacks leaves the console without a
    // window: lines still run and are kept.
    CConsole(CGui& gui, C3dObjectGroup* parent);
    ~CConsole();
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    // Split at every blank: two blanks in a row give an empty word, so there
    // is always at least one word.
    static CConsoleWords SplitLine(const std::string& line);

    // The line's reply, which is also shown (a posted command's empty reply
    // shows nothing until the command runs).
    SConsoleResult RunLine(const std::string& line);
    // The reply, one shown line per line of its text.
    void ShowReply(const SConsoleResult& reply);
    // The text as it is, colour codes and all, in as many output rows as it
    // needs: a line wider than a row goes on in the rows after it.
    void AddLine(const std::string& text);

    // Enter in the edit box: the trimmed line is taken out of the box,
    // recorded in the history and its file, and run.
    void Execute();
    // The history's older or newer entry in the edit box, the caret at its end.
    void ShowOlder();
    void ShowNewer();

    // Shown with the edit box focused and in front, or hidden.
    void Toggle();
    bool IsOpen() const { return m_Open; }

    const CConsoleCommandList& GetCommandList() const { return m_Commands; }
    // The lines of the replies shown, the oldest of the last OUTPUT_LIMIT first.
    const std::vector<SLine>& GetLines() const { return m_Lines; }
    // The shown lines as one text, newline-separated.
    std::string GetText() const;
    // Bumped whenever a line is shown.
    int GetRevision() const { return m_Revision; }
    const CConsoleHistory& GetHistory() const { return m_History; }
    CWindow* GetWindow() const { return m_Window; }
    CEditBox* GetEditBox() const { return m_EditBox; }
    CListBox* GetOutputList() const { return m_OutputList; }

private:
    static void TakeReply(const SConsoleResult& reply);
    void BuildWindow();
    // Into the output list, the oldest row dropped past OUTPUT_LIMIT rows.
    void AddRow(CStandardlistboxItem* row);
    void PutInEditBox(const std::string& text);

    CGui* m_Gui = nullptr;
    C3dObjectGroup* m_Parent = nullptr;
    CListBox* m_OutputList = nullptr;
    CTextBufferObserverGlue<CConsole> m_EnterGlue{this};
    CWindow* m_Window = nullptr;
    CEditBox* m_EditBox = nullptr;
    bool m_Open = false;
    CConsoleHistory m_History;
    CConsoleCommandList m_Commands;
    std::vector<SLine> m_Lines;
    int m_Revision = 0;
};
