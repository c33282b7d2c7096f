// Trait filters of the leader lists.

#include "gamestate/trait_filters.h"

#include "units/traits.h"

namespace
{
bool IsKind(int kind)
{
    // Guards the indexing of m_Stored: 0, 1 and 2 pass, while -1 is refused before the cast to
    // std::size_t could make it a huge index.
    return kind >= 0 && kind < CTraitFilters::KIND_COUNT;
}

bool IsAllowedFor(const CTrait& trait, int kind)
{
    switch (kind)
    {
    case CTraitFilters::KIND_LAND: return trait.IsAllowedLand();
    case CTraitFilters::KIND_SEA: return trait.IsAllowedSea();
    // Takes KIND_AIR; RestoreTraitFilter has refused kinds outside the range before it asks.
    default: return trait.IsAllowedAir();
    }
}
} // namespace

bool STraitOrder::operator()(const CTrait* a, const CTrait* b) const
{
    return a->GetIndex() < b->GetIndex();
}

void CTraitFilters::StoreTraitFilter(int kind, const CTraitFlags& flags)
{
    if (!IsKind(kind))
        return;
    std::vector<const CTrait*>& stored = m_Stored[static_cast<std::size_t>(kind)];
    stored.clear();
    for (const auto& [trait, ticked] : flags)
        if (ticked)
            stored.push_back(trait);
}

void CTraitFilters::RestoreTraitFilter(CTraitFlags& flags, int kind) const
{
    if (!IsKind(kind))
        return;
    const std::vector<const CTrait*>& stored = m_Stored[static_cast<std::size_t>(kind)];
    // An empty list means either that nothing was stored or that the stored map had no tick, so a
    // filter stored with all ticks off comes back with the default ticks.
    if (stored.empty())
    {
        for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
            if (trait->IsValid() || IsAllowedFor(*trait, kind))
                flags[trait] = true;
        return;
    }
    for (auto& entry : flags)
        entry.second = false;
    // Runs after the clearing so that the stored ticks survive; a stored trait the map lacks is
    // inserted.
    for (const CTrait* trait : stored)
        flags[trait] = true;
}

void CTraitFilters::Clear()
{
    for (std::vector<const CTrait*>& stored : m_Stored)
        stored.clear();
}

const std::vector<const CTrait*>& CTraitFilters::GetStored(int kind) const
{
    static const std::vector<const CTrait*> none;
    return IsKind(kind) ? m_Stored[static_cast<std::size_t>(kind)] : none;
}
