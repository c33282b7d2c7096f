#pragma once
// The war goals open to the actor of a declaration of war or an added goal:
// the casus belli types it may use against the recipient and the states a
// type's goal may name. The war-goal dialog lists them; a player's program
// without a screen picks from them the same way.

#include <vector>

class CCasusBelliType;
class CCountryTag;
class CRegion;
class CWarGoal;
class CWarGoalBaseAction;

class CWarGoalChoices
{
public:
    // Whether the type may be listed against the action's recipient: usable
    // by the actor (held or "always", and valid), its goal's conditions met
    // and, when it asks for a state, some state passing.
    static bool IsListable(const CCasusBelliType& type, const CWarGoalBaseAction& action);
    // The regions of the map open to the goal: the peace regions with a
    // province passing the type's state conditions, and with testGoal only
    // those whose first such province gives a goal that meets its conditions.
    static std::vector<const CRegion*> SelectableRegions(const CWarGoal& goal, bool testGoal);
    // The type's third-country conditions for the candidate.
    static bool AllowsCountry(const CCasusBelliType& type, const CWarGoal& goal, const CCountryTag& candidate);
};
