#pragma once
// The console's log, AI, window and diagnostic commands. All but "aipause"
// act on this machine only; pausing a computer opponent changes the game and
// travels as the host's game command, the cheat "aipause"
// (commands/console_switch_cheats.h).

#include "console/console_cheats.h"

class CWindow;

SConsoleResult RunDetailedLog(const CConsoleWords& arguments);
SConsoleResult RunRandomLog(const CConsoleWords& arguments);
SConsoleResult RunPrintTech(const CConsoleWords& arguments);
SConsoleResult RunTooltipDebug(const CConsoleWords& arguments);
// No argument lists the paused opponents here; a tag or "all" is posted.
SConsoleResult RunAIPause(const CConsoleWords& arguments);
SConsoleResult RunSpawnActor(const CConsoleWords& arguments);
SConsoleResult RunNextSong(const CConsoleWords& arguments);
SConsoleResult RunWindow(const CConsoleWords& arguments);
SConsoleResult RunFullScreen(const CConsoleWords& arguments);
// The device reports lost for the given number of frames, then recovers.
SConsoleResult RunLostDevice(const CConsoleWords& arguments);

// The window "window open" made last, while it lives; null otherwise.
CWindow* GetConsoleWindow();

// The most frames "lostdevice" takes.
inline constexpr int MAX_LOST_DEVICE_FRAMES = 1000;
