// The console's own switches and the in-game shell's hooks.

#include "console/console_switches.h"

#include "commands/console_switch_cheats.h"

#include <atomic>

namespace
{
// Both switches are atomic, so one thread can turn them while another reads them without a data
// race.
std::atomic<bool> g_TooltipsShown{true};
std::atomic<bool> g_AssertsShown{true};
SConsoleShellHooks g_ShellHooks;
} // namespace

bool AreTooltipsShown()
{
    return g_TooltipsShown;
}

void SetTooltipsShown(bool on)
{
    g_TooltipsShown = on;
}

bool AreAssertsShown()
{
    return g_AssertsShown;
}

void SetAssertsShown(bool on)
{
    g_AssertsShown = on;
}

const SConsoleShellHooks& GetConsoleShellHooks()
{
    return g_ShellHooks;
}

void SetConsoleShellHooks(const SConsoleShellHooks& hooks)
{
    g_ShellHooks = hooks;
    // Passed on at each install, so hooks without a map mode reset hand a null pointer on as well.
    SetConsoleMapModeReset(hooks.m_ResetMapMode);
}
