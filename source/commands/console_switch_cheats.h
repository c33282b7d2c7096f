#pragma once
// The console cheats that turn switches of the game: "debug fow", "debug spy"
// and "debug yesmen" (the only options of the console's "debug" that change
// the game; the rest act on the typing machine's screen and stay with the
// console), and "aipause", which pauses computer opponents.

#include "commands/console_cheats.h"

#include <optional>
#include <string>
#include <string_view>

// Every option of the console's "debug", as its refusal lists them.
inline constexpr const char* CONSOLE_DEBUG_OPTIONS =
    "Arguments: info/profile/tooltips/assert/log_profile/textures/fow/spy/yesmen/"
    "wireframe/minzoom/render/color/save/nopopup";

// "fow", "spy" or "yesmen": an option of "debug" that travels as the cheat.
bool IsDebugCheatOption(std::string_view option);

// The cheat "debug": "fow", "spy" or "yesmen" and nothing else.
std::optional<SConsoleResult> CheckDebugCheat(const CConsoleWords& arguments, const SConsoleCheatContext& context);
SConsoleResult ApplyDebugCheat(const CConsoleWords& arguments, const SConsoleCheatContext& context);
// The typing of "debug" for its game options: no option is refused, the
// rest is posted as the cheat.
SConsoleResult TypeDebugCheat(const CConsoleWords& arguments, const SConsoleCheatContext& context);

std::optional<SConsoleResult> CheckAIPause(const CConsoleWords& arguments, const SConsoleCheatContext& context);
SConsoleResult ApplyAIPause(const CConsoleWords& arguments, const SConsoleCheatContext& context);
// The typing of "aipause": no argument lists the paused opponents here; a
// tag or "all" is checked and posted. Whether the country has an opponent is
// asked only here, on the typing host, since only the machine that keeps
// time holds the opponents.
SConsoleResult TypeAIPause(const CConsoleWords& arguments, const SConsoleCheatContext& context);

// The player sees other countries as with superior espionage (off at start;
// never saved with a game).
bool IsSuperiorEspionage();
void SetSuperiorEspionage(bool on);

// The map of this machine is coloured again after fog of war changed: the
// console installs it with its shell's hooks; null: there is no map.
using FConsoleMapModeReset = void (*)();
void SetConsoleMapModeReset(FConsoleMapModeReset reset);
FConsoleMapModeReset GetConsoleMapModeReset();
