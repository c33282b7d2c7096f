#pragma once
// The console's reload commands: one interface or script file, the whole
// in-game interface, an effect, a texture and the tutorial's interface file,
// read again while the game runs. They act on this machine only.
//
// A typed file name is one relative path inside the search path: absolute
// names, drive letters and ".." components are refused before any file is
// looked for.

#include "console/console_command_table.h"

SConsoleResult RunReload(const CConsoleWords& arguments);
SConsoleResult RunReloadInterface(const CConsoleWords& arguments);
SConsoleResult RunReloadFx(const CConsoleWords& arguments);
SConsoleResult RunReloadTexture(const CConsoleWords& arguments);
SConsoleResult RunTutorial(const CConsoleWords& arguments);

// The tutorial's interface file, read again by "tutorial reload".
inline constexpr const char* TUTORIAL_INTERFACE_FILE = "interface/tutorial.gui";
