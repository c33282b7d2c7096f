#pragma once
// A walk over a country's list of provinces that asks the cache early for
// what the visit reads: the nodes and records lie far apart in memory. The
// province a few nodes ahead has its record asked for (far), the one nearer
// what that record points to (near), in time for the visit. Changes nothing.

#include "core/list.h"

#include <array>
#include <cstddef>

class CProvince;

// The walk in stages, each a link further down the chains the visit
// follows: stage 0 (the record) the farthest ahead, the last stage the
// nearest, SPACING provinces apart; prefetch(stage, province) asks for a
// stage's part.
template <int STAGES, class TPrefetch, class TVisit, int SPACING = 1>
void WalkProvincesStaged(const CList<CProvince*>& provinces, const TPrefetch& prefetch, const TVisit& visit)
{
    const auto end = provinces.end();
    std::array<decltype(provinces.begin()), STAGES> ahead;
    auto node = provinces.begin();
    for (int stage = STAGES - 1; stage >= 0; --stage)
    {
        for (int step = 0; step < SPACING && node != end; ++step)
            ++node;
        ahead[static_cast<std::size_t>(stage)] = node;
    }
    for (CProvince* province : provinces)
    {
        for (int stage = 0; stage < STAGES; ++stage)
        {
            auto& cursor = ahead[static_cast<std::size_t>(stage)];
            if (cursor == end)
                continue;
            if (*cursor != nullptr)
                prefetch(stage, **cursor);
            ++cursor;
        }
        visit(province);
    }
}

// The walk in two stages four and two provinces ahead: far(province) asks
// for the record, near(province) for what it points to.
template <class TFar, class TNear, class TVisit>
void WalkProvincesAhead(const CList<CProvince*>& provinces, const TFar& far, const TNear& near, const TVisit& visit)
{
    const auto prefetch = [&far, &near](int stage, CProvince& province) {
        if (stage == 0)
            far(province);
        else
            near(province);
    };
    WalkProvincesStaged<2, decltype(prefetch), TVisit, 2>(provinces, prefetch, visit);
}
