#pragma once
// The console's fixed table of commands: the look-up of a typed word by name
// or alias, the dispatch that refuses developer-only commands, the usage
// lines and the help texts.
//
// Commands that change the game do not act here: the dispatch runs their
// cheat's check (commands/console_cheats.h) and posts the change as a game
// command, so that every machine of a session makes it alike.

#include "commands/console_result.h"

#include <string>
#include <vector>

using FConsoleHandler = SConsoleResult (*)(const CConsoleWords& arguments);

struct SConsoleCommand
{
    static constexpr int MAX_ALIASES = 3;
    static constexpr int MAX_ARGUMENTS = 10;

    // False: only developer builds may run it.
    bool m_Available = true;
    const char* m_Name = "";
    int m_AliasCount = 0;
    const char* m_Aliases[MAX_ALIASES] = {};
    const char* m_Description = "";
    // Runs at once on this machine; null for the commands that change the game.
    FConsoleHandler m_Handler = nullptr;
    // Shown in the usage line only; the handlers test their own arguments.
    int m_ArgumentCount = 0;
    const char* m_ArgumentHelp[MAX_ARGUMENTS] = {};
    // The command changes the game: its check and apply are the cheat of its
    // name (FindConsoleCheat), and it runs through the session.
    bool m_IsCheat = false;
};

using CConsoleCommandList = std::vector<const SConsoleCommand*>;

inline constexpr int CONSOLE_COMMAND_COUNT = 54;

// Pointers to the table's records, in table order.
CConsoleCommandList BuildConsoleCommandList();
// The first record whose name or one of its aliases equals the word exactly;
// null when none does.
const SConsoleCommand* FindConsoleCommand(const CConsoleCommandList& list, const std::string& word);
// words: the command word first, then its arguments.
SConsoleResult ExecuteConsoleCommand(const CConsoleCommandList& list, const CConsoleWords& words);
// name(alias,alias) [argument] [argument]
std::string FormatConsoleCommandUsage(const SConsoleCommand& command);
std::string GetConsoleCommandHelp(const CConsoleCommandList& list, const std::string& word);
// The usage lines of the available commands.
std::string ListConsoleCommands(const CConsoleCommandList& list);
std::string ListConsoleCommandsWithHelp(const CConsoleCommandList& list);
