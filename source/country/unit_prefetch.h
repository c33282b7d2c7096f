#pragma once
// Asking the cache early for what a walk over a country's units reads: the
// unit record a few places ahead, and the sub-units' records of a nearer one,
// whose list of them has come in by then. Changes nothing.

#include "platform/prefetch.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <cstddef>
#include <memory>

inline constexpr std::size_t PREFETCH_UNIT_AHEAD = 4;
inline constexpr std::size_t PREFETCH_SUBUNITS_AHEAD = 2;

// The units are a list of pointers of any kind; the walk is at index i.
template <class TUnits>
void PrefetchUnitsAhead(const TUnits& units, std::size_t i)
{
    if (i + PREFETCH_UNIT_AHEAD < units.size())
        PrefetchBlock(&*units[i + PREFETCH_UNIT_AHEAD], sizeof(CUnit));
    if (i + PREFETCH_SUBUNITS_AHEAD < units.size())
        for (const std::unique_ptr<CSubUnit>& subUnit : units[i + PREFETCH_SUBUNITS_AHEAD]->GetSubUnits())
            PrefetchBlock(subUnit.get(), sizeof(CSubUnit));
}

// For walks that read a chain of objects per unit (the unit, then its order,
// province and sub-unit list, then the province's template and the
// sub-units): each link is asked for a few units ahead, within [i, end).
// The walk's two stages after the unit's own lines are those of the pass
// unless it names its own.
inline constexpr std::size_t PREFETCH_CHAIN_UNIT_AHEAD = 8;
inline constexpr std::size_t PREFETCH_CHAIN_LINKED_AHEAD = 4;

template <class TUnits>
void PrefetchUnitChainsAhead(const TUnits& units, std::size_t i, std::size_t end,
                             void (CUnit::*stages)(int) const = &CUnit::PrefetchForPass)
{
    if (i + PREFETCH_CHAIN_UNIT_AHEAD < end)
        units[i + PREFETCH_CHAIN_UNIT_AHEAD]->PrefetchForStep();
    if (i + PREFETCH_CHAIN_LINKED_AHEAD < end)
        ((*units[i + PREFETCH_CHAIN_LINKED_AHEAD]).*stages)(0);
    if (i + PREFETCH_SUBUNITS_AHEAD < end)
        ((*units[i + PREFETCH_SUBUNITS_AHEAD]).*stages)(1);
}
