// The console's typing of the commands that change the game.

#include "console/console_cheats.h"

#include "console/console_shell_state.h"

SConsoleCheatContext GetLocalCheatContext()
{
    SConsoleCheatContext context = GetPlayerCheatContext();
    context.m_SelectedUnit = GetConsoleShellState().m_SelectedUnit;
    return context;
}

SConsoleResult PostConsoleCheat(const std::string& word, const CConsoleWords& arguments)
{
    return PostConsoleCheat(word, arguments, GetLocalCheatContext());
}
