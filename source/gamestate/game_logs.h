#pragma once
// The program's eleven log files under logs/ in the write folder.

#include <string>

// Opens logs/<name>.log (or logs/<name>_<postfix>.log) for game, ai, setup,
// error, system, memory, time, message, text, random and system_error; routes
// the system, game, setup and time categories to their files and the engine's
// and the game's error categories to the error file as well as the debugger
// output, sends every other category to the debugger output and installs the
// router. False when a log file cannot be opened (the file system logs why).
bool InstallGameLogs(const std::string& postfix);
