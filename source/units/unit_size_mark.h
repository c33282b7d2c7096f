#pragma once
// The size mark of a unit by its command level, shared by the counters of the
// unit browsers and the width of the map's command links: 5 for the lowest
// level up to 1 for an army group, and 0 for a lone division.

#include "units/unit.h"

inline int GetUnitSizeMark(const CUnit& unit)
{
    switch (unit.GetLevel())
    {
    case 0: return 5;
    case 1: return 4;
    case 2: return 3;
    case 3: return 2;
    case 4: return unit.GetSubUnits().size() > 1 ? 1 : 0;
    case 5: return 1;
    default: return 0;
    }
}
