#pragma once
// What the rules read of the running game before the game state exists: the
// current date. The game state takes it over; until then the date is the
// defines' start date.

#include "rules/date.h"

// The current game date.
COrvDate GetCurrentGameDate();
void SetCurrentGameDate(const COrvDate& date);
// Back to the defines' start date.
void ResetCurrentGameDate();
