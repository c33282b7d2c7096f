#pragma once
// What the rules read of the running game before the game state exists: the
// current date and the game's own settings. The game state takes these over;
// until then the date is the defines' start date.

#include "rules/date.h"

// The current game date.
COrvDate GetCurrentGameDate();
void SetCurrentGameDate(const COrvDate& date);
// Back to the defines' start date.
void ResetCurrentGameDate();

// Every day of research completes a level. A setting of the game, so that
// every machine of a session agrees; the console turns it.
bool IsInstantResearch();
void SetInstantResearch(bool on);
