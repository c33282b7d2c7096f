// The units' lists of battles.

#include "combat/unit_battles.h"

#include "combat/combat.h"
#include "map/search_inputs.h"
#include "units/unit.h"

#include <algorithm>

// Never destroyed: the game state, made before the first battle, empties
// the lists when it is destroyed at exit, after any static made later.
CUnitBattles& CUnitBattles::GetInstance()
{
    static CUnitBattles* const instance = new CUnitBattles;
    return *instance;
}

std::size_t CUnitBattles::GetSlot(const CUnit& unit)
{
    constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15ULL;
    // Multiplying spreads the address over the high bits, and the shift keeps the top SLOT_BITS of
    // them, so the result always fits m_SlotCounts.
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(&unit) * MIX) >> (64 - SLOT_BITS));
}

const CUnitBattles::SEntry* CUnitBattles::Find(const CUnit& unit) const
{
    // A zero count proves the unit is unlisted. A non-zero one may belong to another unit sharing
    // the slot, so the map decides.
    if (m_SlotCounts[GetSlot(unit)] == 0)
        return nullptr;
    auto found = m_Entries.find(&unit);
    return found != m_Entries.end() ? &found->second : nullptr;
}

void CUnitBattles::Clear()
{
    CSearchInputs::CloseWatch();
    // Entries and counts must be emptied together, or the quick test in Find would disagree with
    // the map.
    m_Entries.clear();
    m_SlotCounts.fill(0);
}

void CUnitBattles::AddCombat(const CUnit& unit, CCombat& battle)
{
    CSearchInputs::TouchUnitPlace(unit);
    const auto [listed, added] = m_Entries.try_emplace(&unit);
    // The slot counts units, not battles: a unit joining a second battle leaves it unchanged.
    if (added)
        ++m_SlotCounts[GetSlot(unit)];
    SEntry& entry = listed->second;
    if (battle.IsBombing())
        entry.m_Bombing = &battle;
    else if (std::find(entry.m_Battles.begin(), entry.m_Battles.end(), &battle) == entry.m_Battles.end())
        entry.m_Battles.push_back(&battle);
}

void CUnitBattles::RemoveCombat(CUnit& unit, const CCombat& battle)
{
    CSearchInputs::TouchUnitPlace(unit);
    auto found = m_Entries.find(&unit);
    if (found == m_Entries.end())
        return;
    // A bombing that has since been replaced by another is left alone.
    if (found->second.m_Bombing == &battle)
        found->second.m_Bombing = nullptr;
    std::vector<CCombat*>& battles = found->second.m_Battles;
    battles.erase(std::remove(battles.begin(), battles.end(), &battle), battles.end());
    // The entry may be erased here, so neither found nor battles may be used afterwards. A unit
    // that was not listed returned earlier and keeps its targets.
    if (DropIfEmpty(found))
        unit.ForgetCombatTargets();
}

const std::vector<CCombat*>& CUnitBattles::GetBattles(const CUnit& unit) const
{
    // One shared empty list lets the function return a reference even without an entry. A
    // reference to a real list dies once the unit's entry is dropped, and joining or leaving
    // battles while iterating over it can invalidate the iterators.
    static const std::vector<CCombat*> NONE;
    const SEntry* entry = Find(unit);
    return entry != nullptr ? entry->m_Battles : NONE;
}

CCombat* CUnitBattles::GetBombing(const CUnit& unit) const
{
    const SEntry* entry = Find(unit);
    return entry != nullptr ? entry->m_Bombing : nullptr;
}

bool CUnitBattles::IsInBattle(const CUnit& unit, const CCombat& battle) const
{
    const std::vector<CCombat*>& battles = GetBattles(unit);
    // Both places are checked because AddCombat never puts a bombing in the list.
    return GetBombing(unit) == &battle || std::find(battles.begin(), battles.end(), &battle) != battles.end();
}

bool CUnitBattles::DropIfEmpty(std::unordered_map<const CUnit*, SEntry>::iterator entry)
{
    if (!entry->second.m_Battles.empty() || entry->second.m_Bombing != nullptr)
        return false;
    // The count drops before the erase, since the slot is computed from the entry's key.
    --m_SlotCounts[GetSlot(*entry->first)];
    m_Entries.erase(entry);
    return true;
}
