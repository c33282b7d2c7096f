#pragma once
// The road into a new game from history, which the game setup, the in-game
// view leaving a game and the headless driver share.

class CScenario;

// Sets the unit, rebel, convoy and theatre counters to 1.
void ResetObjectCounters();

// Prepares the live game state (made when missing) for a new game: reset,
// the players emptied when asked, fresh object counters, the loading flag
// cleared, the history emptied and read again, the date set to the start
// date of the defines and the history applied from -1.1.1 to 2.1.1 and on
// to the start date.
void ResetGameState(bool resetPlayers);

// A new game from history: ResetGameState with the players emptied, then
// SetUpNewGame at the start date.
// False, logged, when a country's order of battle could not be read whole;
// the game is set up as far as it could be.
bool StartNewGame(CScenario* scenario);
// The new game at the game state's date, as history has been moved to it:
// this machine's identities from the first, the histories handed to the game state, every country's starting units,
// the scenario in play (null: the whole world), the shared generator
// restored from its seed and draw count, the events loaded with the
// candidate lists built, and the intelligence refreshed. False as above.
bool SetUpNewGame(CScenario* scenario);
