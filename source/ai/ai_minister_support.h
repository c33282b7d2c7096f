#pragma once
// What the ministers share: the hour of the day they act in, the stream
// their draws come from, the call of their own script function with
// themselves, and the event lists they hear.

#include <cstdint>

class CAIAgent;
class CCommand;
class CMersenneTwister;

// The hour of the current date as the AI's tick counts it (0 to 23).
int GetMinisterHour();
// The current date's day of the month, from 0.
int GetMinisterDayOfMonth();
// Whether the minister's hour (country index + offset) mod 24 is now.
bool IsMinisterHour(int countryIndex, int offset);

// The stream of the running call when it runs for the country; else the
// country's stream of the main thread's site (a minister made or activated
// outside the AI pass).
CMersenneTwister& GetMinisterRandom(int countryIndex);
// One draw, read as unsigned, modulo the count, plus 1: a first countdown.
int DrawFirstCountdown(int countryIndex, std::uint32_t count);

// Posts a copy of the command into the running call's outbox; a command the
// call may not post is dropped with a line in the AI log (a minister's own
// decisions never stop its tick).
void PostMinisterCommand(const CCommand& command);

// Calls the global script function with the minister as its one argument
// in the calling thread's state, inside the running call's context; a
// failure is logged by the call and the game goes on.
void CallMinisterScript(const char* function, CAIAgent& minister);
// The same with two flags after the minister, as Lua booleans.
void CallMinisterScript(const char* function, CAIAgent& minister, bool first, bool second);

// The time spent in the ministers' script calls since the last reset, in
// nanoseconds, summed over every thread (benchmarks print the script share).
std::uint64_t GetMinisterScriptNanoseconds();
void ResetMinisterScriptNanoseconds();

// The lists of the espionage, foreign and production ministers: the war and
// controller events and the four lists no code raises.
void SubscribeMinisterLists(CAIAgent& minister);
void UnsubscribeMinisterLists(CAIAgent& minister);
