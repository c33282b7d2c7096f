#pragma once
// The battles each unit takes part in: its list of land, naval and air
// battles (each once, in the order joined) and its single bombing. Units ask
// through their owners' hooks (combat/combat_unit_owners.h); the battles keep
// the lists as units join and leave. Looked up by unit, never walked across
// units, so no order of addresses reaches the simulation; hashed, as every
// hour of every unit asks it several times.

#include <array>
#include <cstddef>
#include <cstdint>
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
    // Clears the bombing, or takes the battle out of the list; a unit left in
    // no battle and no bombing forgets its sub-units' targets, which only a
    // battle keeps (and saves) from hour to hour.
    void RemoveCombat(CUnit& unit, const CCombat& battle);
    // Empty for a unit in no battle.
    const std::vector<CCombat*>& GetBattles(const CUnit& unit) const;
    CCombat* GetBombing(const CUnit& unit) const;
    bool IsInBattle(const CUnit& unit, const CCombat& battle) const;
    // Asks the cache for the count that answers a unit in no battle; changes
    // nothing.
    void PrefetchFor(const CUnit& unit) const { __builtin_prefetch(&m_SlotCounts[GetSlot(unit)]); }
    // Forgets every unit (a new game).
    void Clear();

private:
    struct SEntry
    {
        std::vector<CCombat*> m_Battles;
        CCombat* m_Bombing = nullptr;
    };
    // Most units are in no battle: the count of listed units whose address
    // falls in the same slot answers them without a look-up in the map.
    static constexpr int SLOT_BITS = 14;
    static std::size_t GetSlot(const CUnit& unit);
    const SEntry* Find(const CUnit& unit) const;
    // True when the entry was dropped.
    bool DropIfEmpty(std::unordered_map<const CUnit*, SEntry>::iterator entry);

    std::unordered_map<const CUnit*, SEntry> m_Entries;
    std::array<std::uint16_t, std::size_t{1} << SLOT_BITS> m_SlotCounts{};
};
