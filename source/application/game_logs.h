#pragma once
// The program's eleven log files under logs/ in the write folder.

#include <string>

// Opens logs/<name>.log (or logs/<name>_<postfix>.log) for game, ai, setup,
// error, system, memory, time, message, text, random and system_error; routes
// the system, game, setup and time categories to their files, sends every other
// category to the debugger output and installs the router. False when a log
// file cannot be opened (the file system logs why).
bool InstallGameLogs(const std::string& postfix);
