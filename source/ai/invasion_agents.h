#pragma once
// What the invasion planning and upkeep of the country's AI ask of an
// invasion agent: make one against a target province, and read back its
// target and its units. The planner hands the new agent its units
// (AssignUnit), an identity and its activation itself.

#include <vector>

class CAIAgent;
class CCountryTag;
class COrvAI;
class CProvince;
class CUnit;

// A new, inactive invasion agent of the country against the province, owned
// by nobody yet (the AI lists it).
CAIAgent* MakeInvasionAgent(const CCountryTag& country, CProvince& target, COrvAI& ai);
// The province an invasion agent goes for; null for any other agent.
CProvince* GetInvasionTarget(const CAIAgent& invasion);
// Every unit of the invasion (armies, fleets, air units), in that order.
void CollectInvasionUnits(const CAIAgent& invasion, std::vector<CUnit*>& units);
