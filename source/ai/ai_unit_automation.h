#pragma once
// What the player's unit panel asks of this machine's country AI: a
// headquarters handed to the military AI, taken back from it, and a land
// stance chosen for an automated one. Each runs on the main thread outside
// the AI pass, in the country's call context of the main site; what it posts
// leaves at once. The agents are this machine's own, never saved or hashed.

class CAIUnit;
class COrvAI;
class CUnit;

namespace ai_unit_automation
{
// A new agent for the unit that plans at once; null when the unit is not
// the country's.
CAIUnit* AutomateUnit(COrvAI& ai, CUnit& unit);
// The agent leaves its unit and is deleted.
void ReleaseAgent(COrvAI& ai, CAIUnit& agent);
// The agent's land stance, handed down to the agents below it.
void SetLandStance(CAIUnit& agent, int stance);
} // namespace ai_unit_automation
