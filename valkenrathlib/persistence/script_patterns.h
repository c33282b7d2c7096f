#pragma once
// The pattern functions of the scripts' string library (find, match, gmatch
// and gsub) with Lua's own pattern language and results, but with their work
// counted against the script budget of lua_state.h: a pattern that backtracks
// over a long subject fails with the budget's error instead of running for
// minutes. A plain find counts its comparisons the same way.

struct lua_State;

// Replaces the four functions in the string table on top of the stack.
void InstallBudgetedPatterns(lua_State* state);
