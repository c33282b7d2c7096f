// Whether a country at war can sail between two sea zones while enemies
// hold the narrows of the inner seas: the passage tests the computer
// opponent plans its naval moves and its areas' reach by sea with.

#include "country/country.h"

#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "rules/defines.h"

namespace
{
// Answers whether enemy-held narrows cut one province off from another. Land provinces are first
// replaced by the sea zone of their port, then the two ends are compared by region: a strait
// matters only when exactly one end lies behind it. The area test builds on the province test and
// is satisfied by a single pair of ports that can reach each other. A country at peace passes
// every test.
bool IsInRegion(const CProvince& province, const CRegion* region)
{
    if (region == nullptr)
        return false;
    for (const CRegion* each : province.GetRegions())
        if (each == region)
            return true;
    return false;
}

bool IsInInnerSeas(const CProvince& province)
{
    return IsInRegion(province, CMap::GetMediterraneanRegion()) || IsInRegion(province, CMap::GetBlackSeaRegion());
}

// A blocker province that could not be found counts as open.
bool IsEnemyHeld(const CCountry& country, const CProvince* blocker)
{
    return blocker != nullptr && country.IsEnemy(blocker->GetController());
}

// A land province stands for the sea zone of its port, where it has one.
const CProvince& SeaSide(const CProvince& province)
{
    if (!IsLandProvince(province))
        return province;
    const CProvince* sea = GetPortSeaProvince(province);
    return sea != nullptr ? *sea : province;
}

const CProvince* BlockerProvince(EMapDefine define)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(CDefines::GetInstance().Get(define)) : nullptr;
}
} // namespace

// Two separate barriers: the inner seas close only if both entrances are enemy-held, the Black Sea
// by its one blocker alone. A voyage from the ocean to the Black Sea has to pass both tests.
bool CCountry::IsPassageBlocked(const CCountry& country, const CProvince& from, const CProvince& to,
                                const CProvince* gibraltar, const CProvince* suez, const CProvince* blackSea)
{
    // Either way into the inner seas left open is enough.
    if (IsInInnerSeas(from) != IsInInnerSeas(to) && IsEnemyHeld(country, gibraltar) && IsEnemyHeld(country, suez))
        return true;
    // If the region is missing, both ends count as outside it and this test cannot block.
    const CRegion* black = CMap::GetBlackSeaRegion();
    return IsInRegion(from, black) != IsInRegion(to, black) && IsEnemyHeld(country, blackSea);
}

// True means the way is open, the reverse of IsPassageBlocked.
bool CCountry::CheckProvinceRegionBorder(const CCountry& country, const CProvince& from, const CProvince& to,
                                         bool tryNeighbours)
{
    if (!country.IsAtWar())
        return true;
    const CProvince& start = SeaSide(from);
    const CProvince& goal = SeaSide(to);
    // Only a land target gets the second chance below, where any sea zone in play next to it may
    // serve as the goal instead of its port's zone.
    tryNeighbours = tryNeighbours && IsLandProvince(to);
    const CProvince* gibraltar = BlockerProvince(EMapDefine::GIBRALTAR_BLOCKER);
    const CProvince* suez = BlockerProvince(EMapDefine::SUEZ_BLOCKER);
    const CProvince* blackSea = BlockerProvince(EMapDefine::BLACKSEA_BLOCKER);
    if (!IsPassageBlocked(country, start, goal, gibraltar, suez, blackSea))
        return true;
    if (!tryNeighbours || to.GetTemplate() == nullptr)
        return false;
    const CMap* map = CMap::GetInstance();
    for (const SAdjacency& adjacency : to.GetTemplate()->GetAdjacencies())
    {
        if (adjacency.m_Type == ADJACENCY_IMPASSABLE || map == nullptr)
            continue;
        const CProvince* neighbour = map->GetProvince(adjacency.m_Neighbour);
        const CProvinceTemplate* definition = neighbour != nullptr ? neighbour->GetTemplate() : nullptr;
        if (definition == nullptr || !definition->IsSea() || !definition->IsInPlay())
            continue;
        if (!IsPassageBlocked(country, start, *neighbour, gibraltar, suez, blackSea))
            return true;
    }
    return false;
}

bool CCountry::CanReachAreaBySea(const CCountry& country, const COwnerArea& from, const COwnerArea& to)
{
    if (!country.IsAtWar() || &from == &to)
        return true;
    // An area without a naval base has no pair to try, so in wartime it is unreachable by sea.
    for (const CProvince* port : from.GetNavalBasePorts())
        for (const CProvince* other : to.GetNavalBasePorts())
            if (CheckProvinceRegionBorder(country, *port, *other, false))
                return true;
    return false;
}
