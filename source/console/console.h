#pragma once
// The in-game console: a typed line split into words and run through the
// command table, and the reply lines it shows. In a game of several
// machines only the host may use it; a client is told "No cheats in MP".
// The replies of the commands that travel as game commands arrive when the
// session runs them, through the reply sink the console installs.

#include "console/console_command_table.h"

#include <string>
#include <vector>

class CConsole
{
public:
    struct SLine
    {
        std::string m_Text;
        bool m_Error = false;
    };

    // Builds the command list and takes the replies of the commands this
    // machine posts; the console made last takes them.
    CConsole();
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

    const CConsoleCommandList& GetCommandList() const { return m_Commands; }
    const std::vector<SLine>& GetLines() const { return m_Lines; }
    // The shown lines as one text, newline-separated.
    std::string GetText() const;
    // Bumped whenever a line is shown.
    int GetRevision() const { return m_Revision; }

private:
    static void TakeReply(const SConsoleResult& reply);

    CConsoleCommandList m_Commands;
    std::vector<SLine> m_Lines;
    int m_Revision = 0;
};
