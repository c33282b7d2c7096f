#pragma once
// The battles each unit takes part in: its list of land, naval and air
// battles (each once, in the order joined) and its single bombing. Units ask
// through their owners' hooks (combat/combat_unit_owners.h); the battles keep
// the lists as units join and leave. Looked up by unit, never walked across
// units, so no order of addresses reaches the simulation; hashed, as every
// hour of every unit asks it several times.

#include <unordered_map>
#include <vector>

class CCombat;
class CUnit;

class CUnitBattles
{
public:
    static CUnitBattles& GetInstance();

    // A bombing becomes the unit's bombing; any other battle is appended
    // unless listed.
    void AddCombat(const CUnit& unit, CCombat& battle);
    // Clears the bombing, or takes the battle out of the list.
    void RemoveCombat(const CUnit& unit, const CCombat& battle);
    // Empty for a unit in no battle.
    const std::vector<CCombat*>& GetBattles(const CUnit& unit) const;
    CCombat* GetBombing(const CUnit& unit) const;
    bool IsInBattle(const CUnit& unit, const CCombat& battle) const;
    // Forgets every unit (a new game).
    void Clear() { m_Entries.clear(); }

private:
    struct SEntry
    {
        std::vector<CCombat*> m_Battles;
        CCombat* m_Bombing = nullptr;
    };
    void DropIfEmpty(std::unordered_map<const CUnit*, SEntry>::iterator entry);

    std::unordered_map<const CUnit*, SEntry> m_Entries;
};
