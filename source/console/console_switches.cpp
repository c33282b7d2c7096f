// The console's own switches and the in-game shell's hooks.

#include "console/console_switches.h"

#include <atomic>

namespace
{
std::atomic<bool> g_TooltipsShown{true};
std::atomic<bool> g_AssertsShown{true};
// Read by the espionage screen on the main thread and by nothing in the
// parallel passes; atomic all the same, as the others.
std::atomic<bool> g_SuperiorEspionage{false};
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

bool IsSuperiorEspionage()
{
    return g_SuperiorEspionage;
}

void SetSuperiorEspionage(bool on)
{
    g_SuperiorEspionage = on;
}

const SConsoleShellHooks& GetConsoleShellHooks()
{
    return g_ShellHooks;
}

void SetConsoleShellHooks(const SConsoleShellHooks& hooks)
{
    g_ShellHooks = hooks;
}
