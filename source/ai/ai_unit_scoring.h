#pragma once
// What the military agent's province scores and power counts share: the
// road value, the land neighbours they follow, and the hostility test.

#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/unit_plan.h"

#include <cstdint>

class CCountry;
class CCountryTag;
class CTheatre;
class CUnit;

// Provinces whose road value is below this are worth nothing to the agents.
constexpr int ROAD_FLOOR = 200;

// The province's effective infrastructure, in thousandths.
int GetRoadValue(const CProvince& province);
// The province carries the theatre's mark (a theatre's own provinces, not
// the enemy provinces of its fronts).
bool IsTheatreProvince(const CTheatre& theatre, const CProvince& province);
// The acting capital of its controller.
bool IsCapitalProvince(const CProvince& province);
// The holder is another country at war with the country, either side is the
// rebels, or an undeclared war between them covers the place.
bool IsHostileHolder(const CCountry& country, const CCountryTag& holder, const CProvince* where);

// The transport weight of the unit's sub-units, in thousandths, untruncated.
std::int64_t GetRawTransportWeight(const CUnit& unit);

// Calls the function with every land neighbour in play, in adjacency order;
// impassable borders are not followed.
template <class TFunction>
void ForEachLandNeighbour(const CProvince& province, TFunction&& function)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || province.GetTemplate() == nullptr)
        return;
    for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
        if (const CProvince* neighbour = CUnitPlan::GetPlanNeighbour(*map, adjacency))
            function(*neighbour);
}
