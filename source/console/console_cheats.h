#pragma once
// The console's typing of the commands that change the game: their checks
// and applies are the cheats of the simulation (commands/console_cheats.h);
// the console adds what its shell knows, the unit selected there.

#include "commands/console_cheats.h"
#include "console/console_command_table.h"

#include <string>

// The typing machine's context: its player's country and selected unit.
SConsoleCheatContext GetLocalCheatContext();
// The check at once; a refusal is the reply. Otherwise the change is posted
// as a game command through the current session, and the reply is true with
// an empty text: the apply's reply reaches the console when the command runs.
SConsoleResult PostConsoleCheat(const std::string& word, const CConsoleWords& arguments);
