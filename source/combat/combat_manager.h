#pragma once
// The combat room's door for the rest of the game: the battles running and
// what units ask of them. Battles are not fought yet; until the combat
// manager is installed the inert one answers: no battle runs, removing a
// unit from the battles and a unit's arrival do nothing.

#include <vector>

class CCombat;
class CUnit;

class CCombatManager
{
public:
    virtual ~CCombatManager();

    // The battles running, in the order they began.
    virtual const std::vector<CCombat*>& GetCombats() const;
    // The unit leaves both sides of every running battle; where a side's
    // list is being walked it is only marked.
    virtual void RemoveUnitFromCombats(CUnit& unit);
    // The unit arrives where it stands (unloaded, dropped, or a carrier's
    // air group joining its fleet's fight): it joins or starts a battle there.
    virtual void HandleArrival(CUnit& unit);
};

// The installed combat manager; the inert one when none is installed.
CCombatManager& GetCombatManager();
// Installs one (not owned); null installs the inert one again.
void SetCombatManager(CCombatManager* manager);
