#pragma once
// A console line typed where there is no console window, as the headless
// driver types one. The lines that are cheats run as the console runs them:
// the same words, the console's aliases of the cheats' words, the same
// refusals, the same reply lines, and the apply's reply when the posted
// command runs on this machine. Any other word is unknown here; the
// console's own commands act on a screen this machine does not have.

#include "commands/console_cheats.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CSession;

// Split at every blank: two blanks in a row give an empty word, so there is
// always at least one word.
CConsoleWords SplitConsoleLine(const std::string& line);
// The cheat of the typed word: the cheat's own word, or one of the aliases
// the console's command table gives it; null for any other word.
const SConsoleCheat* FindConsoleCheatWord(std::string_view word);
// A machine of a game of several machines that is not the host may not use
// the console: "No cheats in MP". Nothing without a session.
std::optional<SConsoleResult> RefuseConsoleOnClient(const CSession* session);
// The words (the command word first) run as the console's command table
// runs a cheat: checked and posted through the game's session, "debug" and
// "aipause" by their own typing; "Unknown command" for a word of no cheat.
SConsoleResult TypeConsoleCheat(const CConsoleWords& words, const SConsoleCheatContext& context);

// The lines typed and the reply lines shown, the oldest of the last
// CONSOLE_OUTPUT_LIMIT first. The lines made last (or the console made
// last) take the replies of the commands this machine posts.
class CConsoleCheatLines
{
public:
    using SLine = SConsoleLine;

    CConsoleCheatLines();
    ~CConsoleCheatLines();
    CConsoleCheatLines(const CConsoleCheatLines&) = delete;
    CConsoleCheatLines& operator=(const CConsoleCheatLines&) = delete;

    // The line's reply, which is also shown (a posted command's empty reply
    // shows nothing until the command runs). The context is this machine's
    // player's, with no unit selected.
    SConsoleResult RunLine(const std::string& line);
    // The reply, one shown line per line of its text.
    void ShowReply(const SConsoleResult& reply);
    const std::vector<SLine>& GetLines() const { return m_Lines; }

private:
    static void TakeReply(const SConsoleResult& reply);

    std::vector<SLine> m_Lines;
};
