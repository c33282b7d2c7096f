#pragma once
// The military agent's walk over a province's neighbours as a land army
// sees them: impassable borders are never followed, and only land provinces
// of the map in play count. Also its walk over the armies standing in a
// province.

#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

// Whether test(neighbour, adjacency type) holds for a neighbour, asked in
// adjacency order; the walk stops at the first that does.
template <typename F>
bool AnyAILandNeighbour(const CProvince& province, F test)
{
    const CProvinceTemplate* shape = province.GetTemplate();
    if (shape == nullptr)
        return false;
    for (const SAdjacency& adjacency : shape->GetAdjacencies())
    {
        if (adjacency.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
        const CProvinceTemplate* other = neighbour != nullptr ? neighbour->GetTemplate() : nullptr;
        if (other != nullptr && other->IsLand() && other->IsInPlay() &&
            test(*neighbour, static_cast<int>(adjacency.m_Type)))
            return true;
    }
    return false;
}

// Calls visit(neighbour, adjacency type) for every neighbour, in adjacency order.
template <typename F>
void ForEachAILandNeighbour(const CProvince& province, F visit)
{
    AnyAILandNeighbour(province, [&visit](CProvince& neighbour, int type) {
        visit(neighbour, type);
        return false;
    });
}

// Whether test(army) holds for an army in the province, asked in the
// province's list order; the walk stops at the first that does.
template <typename F>
bool AnyArmyIn(const CProvince& province, F test)
{
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            if (CArmy* army = node->GetValue()->AsArmy(); army != nullptr && test(*army))
                return true;
    return false;
}

// Calls visit(army) for every army in the province, in list order.
template <typename F>
void ForEachArmyIn(const CProvince& province, F visit)
{
    AnyArmyIn(province, [&visit](CArmy& army) {
        visit(army);
        return false;
    });
}
