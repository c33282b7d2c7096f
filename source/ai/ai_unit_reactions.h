#pragma once
// Where the units' own steps tell the military agents what just happened:
// an army boarded or is leaving a fleet, an army or a fleet stepped into a
// province, an enemy army at sea is about to land in a theatre. Each finds
// the agent concerned (the unit's own, else the first up its chain, when it
// is an active military agent) and calls its handler. All of them run on
// the main thread: in command execution or in the serial hourly unit step.
// Only the machine that runs a country's AI has its agents; elsewhere
// nothing is found.

class CArmy;
class CProvince;
class CUnit;

// The army is aboard its fleet: the fleet's agent hears of it.
void RaiseAIArmyEmbarked(CArmy& army);
// The army, still aboard, is about to land in the province: the fleet's
// agent hears of it, and so does the invasion agent that steers the army.
void RaiseAIArmyDisembarking(CArmy& army, CProvince& province);
// A land unit stepped into a new province.
void RaiseAIArmyArrived(CUnit& army);
// A fleet stepped into a new province: its own agent hears of it, and when
// it carries armies, every military agent of every country at war with its
// owner (the countries in the owner's order, each one's agents in theirs).
void RaiseAIFleetArrived(CUnit& fleet);
// The agent of the headquarters of the province's theatre is alerted.
void RaiseAIInvasionAlert(CProvince& province);

// True on the main thread outside the parallel AI pass, where every agent
// handler runs (checked by debug assertions).
bool IsAIHandlerThread();
