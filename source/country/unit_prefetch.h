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
