#pragma once
// A walk over a country's list of provinces that asks the cache early for
// what the visit reads: the nodes and records lie far apart in memory. The
// province a few nodes ahead has its record asked for (far), the one nearer
// what that record points to (near), in time for the visit. Changes nothing.

#include "core/list.h"

#include <array>
#include <cstddef>

class CProvince;

template <class TFar, class TNear, class TVisit>
void WalkProvincesAhead(const CList<CProvince*>& provinces, const TFar& far, const TNear& near, const TVisit& visit)
{
    constexpr int FAR_AHEAD = 4;
    constexpr int NEAR_AHEAD = 2;
    const auto end = provinces.end();
    const auto ahead = [end](auto node, int steps) {
        for (; steps > 0 && node != end; --steps)
            ++node;
        return node;
    };
    auto farNode = ahead(provinces.begin(), FAR_AHEAD);
    auto nearNode = ahead(provinces.begin(), NEAR_AHEAD);
    for (CProvince* province : provinces)
    {
        if (farNode != end)
        {
            if (*farNode != nullptr)
                far(**farNode);
            ++farNode;
        }
        if (nearNode != end)
        {
            if (*nearNode != nullptr)
                near(**nearNode);
            ++nearNode;
        }
        visit(province);
    }
}

// The same walk in stages, each a link further down the chains the visit
// follows: stage 0 (the record) the farthest ahead, the last stage the
// nearest; prefetch(stage, province) asks for a stage's part.
template <int STAGES, class TPrefetch, class TVisit>
void WalkProvincesStaged(const CList<CProvince*>& provinces, const TPrefetch& prefetch, const TVisit& visit)
{
    const auto end = provinces.end();
    std::array<decltype(provinces.begin()), STAGES> ahead;
    auto node = provinces.begin();
    for (int stage = STAGES - 1; stage >= 0; --stage)
    {
        if (node != end)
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
