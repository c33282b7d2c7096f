/*
 * Answers bonus queries from kept entries and asks the base class only for values an entry does
 * not hold yet. Both queries go through FindEntry, which compares the change counts along the
 * unit's chain, empties an outdated entry and stamps it with the current run. BeginRun advances
 * that run and uses the stamps to drop entries long unused.
 */
#include "ai/combat_value_cache.h"

#include "units/traits.h"
#include "units/unit.h"


static_assert(TRAIT_EFFECT_COUNT <= CCombatValueCache::KIND_ROOM);

namespace combat_value_cache
{
std::uint64_t KeyOf(const CID& id)
{
    // The type fills the upper 32 bits and the id the lower, so different identities never share a
    // key.
    return (std::uint64_t{id.GetType()} << 32) | id.GetId();
}

bool IsKnownKind(int kind)
{
    return kind >= 0 && kind < TRAIT_EFFECT_COUNT;
}
} // namespace combat_value_cache

CCombatValueCache::SEntry* CCombatValueCache::FindEntry(const CUnit& unit) const
{
    if (unit.GetId().IsNull())
        return nullptr;
    std::array<std::uint32_t, MAX_CHAIN> changes{};
    int depth = 0;
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
    {
        if (depth == MAX_CHAIN)
            return nullptr;
        changes[static_cast<std::size_t>(depth++)] = up->GetValuesChanged();
    }
    SEntry& entry = m_Entries[combat_value_cache::KeyOf(unit.GetId())];
    // Unused slots stay 0, so only the depth tells a chain of one from a chain of two whose upper
    // count is 0.
    if (entry.m_Depth != depth || entry.m_Changes != changes)
    {
        entry.m_Changes = changes;
        entry.m_Depth = depth;
        entry.m_Known.reset();
        entry.m_TerrainBonuses.clear();
    }
    entry.m_LastRun = m_Run;
    return &entry;
}

std::int64_t CCombatValueCache::GetBonus(const CUnit& unit, int kind) const
{
    SEntry* entry = combat_value_cache::IsKnownKind(kind) ? FindEntry(unit) : nullptr;
    if (entry == nullptr)
        return CChainBonusSource::GetBonus(unit, kind);
    const auto index = static_cast<std::size_t>(kind);
    if (!entry->m_Known.test(index))
    {
        ++m_LookUps;
        entry->m_Bonuses[index] = CChainBonusSource::GetBonus(unit, kind);
        entry->m_Known.set(index);
    }
    return entry->m_Bonuses[index];
}

std::int64_t CCombatValueCache::GetTerrainBonus(const CUnit& unit, int kind, const std::string& terrain) const
{
    SEntry* entry = FindEntry(unit);
    if (entry == nullptr)
        return CChainBonusSource::GetTerrainBonus(unit, kind, terrain);
    for (const STerrainBonus& known : entry->m_TerrainBonuses)
        if (known.m_Kind == kind && known.m_Terrain == terrain)
            return known.m_Value;
    ++m_LookUps;
    const std::int64_t value = CChainBonusSource::GetTerrainBonus(unit, kind, terrain);
    entry->m_TerrainBonuses.push_back(STerrainBonus{kind, terrain, value});
    return value;
}

void CCombatValueCache::BeginRun()
{
    ++m_Run;
    // Sweeps happen every 64th run. An entry last used in run 1 survives the sweep of run 64 and
    // goes in run 128.
    if (m_Run % KEPT_RUNS != 0)
        return;
    for (auto entry = m_Entries.begin(); entry != m_Entries.end();)
        if (m_Run - entry->second.m_LastRun > KEPT_RUNS)
            entry = m_Entries.erase(entry);
        else
            ++entry;
}
