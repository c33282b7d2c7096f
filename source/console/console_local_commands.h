#pragma once
// The console commands that run at once on the typing machine only: the
// painting modes and the copy of the selected provinces (interface state of
// the in-game shell), "tag" (which posts the set-controller command itself),
// the help commands, and the reply of the commands whose owner lives in the
// game's window when there is none.

#include "console/console_command_table.h"

SConsoleResult RunTag(const CConsoleWords& arguments);
SConsoleResult RunPaint(const CConsoleWords& arguments);
SConsoleResult RunRegionPaint(const CConsoleWords& arguments);
SConsoleResult RunContinentPaint(const CConsoleWords& arguments);
SConsoleResult RunInfraPaint(const CConsoleWords& arguments);
SConsoleResult RunCopyProvinces(const CConsoleWords& arguments);
SConsoleResult RunHelp(const CConsoleWords& arguments);
SConsoleResult RunHelpLog(const CConsoleWords& arguments);
// False: the command's owner (the graphics, the GUI, the map or the in-game
// shell) lives in the game's window, which this machine does not show.
SConsoleResult ReplyWithoutWindow(const CConsoleWords& arguments);
