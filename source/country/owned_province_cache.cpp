/*
 * Refreshes two caches that are redone only when the keys they were taken at no longer match.
 * RefreshBorderNeighbours ties its list to the owner-map revision, the map pointer and the country
 * count. RefreshOwnedProvinceSums keeps two independent parts, the holdings and the revolt count,
 * each with its own revisions and flag. A given cache must be used with the same country's list
 * and tag throughout, since neither is part of the comparison.
 */
#include "country/owned_province_cache.h"

#include "country/province_walk.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "platform/prefetch.h"

#include <memory>

namespace
{
// What the sums read, a link a stage: the province's record; its cores and
// buildings' list; the buildings.
constexpr int HOLDING_STAGES = 3;
struct PrefetchHoldings
{
    void operator()(int stage, const CProvince& province) const { province.PrefetchHashed(stage); }
};

bool HasNavalBaseLevel(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base != nullptr && base->GetSize().GetRaw() > 0;
}

void SumHoldings(const CList<CProvince*>& owned, const CCountryTag& tag, std::size_t buildingCount,
                 SOwnedProvinceSums& sums)
{
    sums.m_CoreBuildingLevels.assign(buildingCount, 0);
    sums.m_NavalBases.clear();
    sums.m_VictoryPoints = 0;
    WalkProvincesStaged<HOLDING_STAGES>(owned, PrefetchHoldings{}, [&](const CProvince* province) {
        // The total is kept in thousandths: 5 points add 5000. The value is widened before the
        // product so that it is formed in 64 bits.
        sums.m_VictoryPoints += std::int64_t{province->GetVictoryPoints()} * 1000;
        if (province->HasCore(tag))
            for (const std::unique_ptr<CProvinceBuilding>& building : province->GetBuildings())
            {
                // A negative index turns into a huge unsigned value here, so the single bound
                // below rejects it too.
                const auto type = static_cast<std::size_t>(building->GetType().GetIndex());
                if (type < buildingCount)
                    sums.m_CoreBuildingLevels[type] += building->GetSize().GetRaw();
            }
        // No core is needed for a naval base to be listed, unlike for the building levels.
        if (province->GetOwner().IsValid() && province->GetPort() != nullptr && HasNavalBaseLevel(*province))
            sums.m_NavalBases.push_back(province);
    });
}

int CountRevolts(const CList<CProvince*>& owned)
{
    int revolts = 0;
    WalkProvincesAhead(
        owned, [](const CProvince& ahead) { PrefetchBlock(&ahead.GetController()); }, [](const CProvince&) {},
        [&](const CProvince* province) {
            if (province->GetController().IsRebel())
                ++revolts;
        });
    return revolts;
}
} // namespace

void RefreshBorderNeighbours(const CList<CProvince*>& owned, const CCountryTag& tag, const CMap* map,
                             std::size_t countryCount, SBorderNeighbours& border)
{
    const std::uint64_t revision = CProvince::GetOwnerMapRevision();
    // The flag matters for a fresh cache, whose zero revision and null map could otherwise pass
    // for a match.
    if (border.m_Listed && border.m_Revision == revision && border.m_Map == map &&
        border.m_CountryCount == countryCount)
        return;
    border.m_Provinces.clear();
    border.m_Revision = revision;
    border.m_Map = map;
    border.m_CountryCount = countryCount;
    // Set before the null map test, so the empty list made without a map stands as a valid result
    // until one of the keys changes.
    border.m_Listed = true;
    if (map == nullptr)
        return;
    for (const CProvince* province : owned)
    {
        if (province->GetTemplate() == nullptr)
            continue;
        for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = map->GetProvince(adjacency.m_Neighbour);
            if (neighbour == nullptr)
                continue;
            const CCountryTag& owner = neighbour->GetOwner();
            // The index bound drops owners beyond the country count, which is why that count is
            // one of the keys.
            if (owner.IsValid() && !(owner == tag) && static_cast<std::size_t>(owner.GetIndex()) < countryCount)
                border.m_Provinces.push_back(neighbour);
        }
    }
}

void RefreshOwnedProvinceSums(const CList<CProvince*>& owned, const CCountryTag& tag, std::size_t buildingCount,
                              SOwnedProvinceSums& sums)
{
    const std::uint64_t ownerMap = CProvince::GetOwnerMapRevision();
    const std::uint64_t holdings = CProvince::GetHoldingsRevision();
    if (!sums.m_Summed || sums.m_OwnerMapRevision != ownerMap || sums.m_HoldingsRevision != holdings ||
        sums.m_CoreBuildingLevels.size() != buildingCount)
    {
        SumHoldings(owned, tag, buildingCount, sums);
        sums.m_OwnerMapRevision = ownerMap;
        sums.m_HoldingsRevision = holdings;
        sums.m_Summed = true;
    }
    const std::uint64_t rebels = CProvince::GetRebelControlRevision();
    // Checked apart from the sums, so a move of the rebel revision alone costs a recount but no
    // new summing.
    if (!sums.m_RevoltsCounted || sums.m_RevoltOwnerMapRevision != ownerMap || sums.m_RebelControlRevision != rebels)
    {
        sums.m_RevoltCount = CountRevolts(owned);
        sums.m_RevoltOwnerMapRevision = ownerMap;
        sums.m_RebelControlRevision = rebels;
        sums.m_RevoltsCounted = true;
    }
}
