// The units' lists of battles.

#include "combat/unit_battles.h"

#include "combat/combat.h"

#include <algorithm>

// Never destroyed: the game state, made before the first battle, empties
// the lists when it is destroyed at exit, after any static made later.
CUnitBattles& CUnitBattles::GetInstance()
{
    static CUnitBattles* const instance = new CUnitBattles;
    return *instance;
}

void CUnitBattles::AddCombat(const CUnit& unit, CCombat& battle)
{
    SEntry& entry = m_Entries[&unit];
    if (battle.IsBombing())
        entry.m_Bombing = &battle;
    else if (std::find(entry.m_Battles.begin(), entry.m_Battles.end(), &battle) == entry.m_Battles.end())
        entry.m_Battles.push_back(&battle);
}

void CUnitBattles::RemoveCombat(const CUnit& unit, const CCombat& battle)
{
    auto found = m_Entries.find(&unit);
    if (found == m_Entries.end())
        return;
    if (found->second.m_Bombing == &battle)
        found->second.m_Bombing = nullptr;
    std::vector<CCombat*>& battles = found->second.m_Battles;
    battles.erase(std::remove(battles.begin(), battles.end(), &battle), battles.end());
    DropIfEmpty(found);
}

const std::vector<CCombat*>& CUnitBattles::GetBattles(const CUnit& unit) const
{
    static const std::vector<CCombat*> NONE;
    auto found = m_Entries.find(&unit);
    return found != m_Entries.end() ? found->second.m_Battles : NONE;
}

CCombat* CUnitBattles::GetBombing(const CUnit& unit) const
{
    auto found = m_Entries.find(&unit);
    return found != m_Entries.end() ? found->second.m_Bombing : nullptr;
}

bool CUnitBattles::IsInBattle(const CUnit& unit, const CCombat& battle) const
{
    const std::vector<CCombat*>& battles = GetBattles(unit);
    return GetBombing(unit) == &battle || std::find(battles.begin(), battles.end(), &battle) != battles.end();
}

void CUnitBattles::DropIfEmpty(std::unordered_map<const CUnit*, SEntry>::iterator entry)
{
    if (entry->second.m_Battles.empty() && entry->second.m_Bombing == nullptr)
        m_Entries.erase(entry);
}
