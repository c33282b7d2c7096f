#pragma once
// What a country's lists read of its owned provinces that changes far less
// often than the lists are rebuilt (every day, and on each change of control
// for both sides): kept beside the country with the province revisions it
// was taken at, and taken again once one of them moved. Each country writes
// only its own, so the daily pass may refresh all of them at once.

#include "core/list.h"
#include "persistence/country_tag.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CMap;
class CProvince;

// The neighbours of the owned provinces that other countries own, in the
// order the walk over the owned provinces and their adjacencies meets them
// (once for each owned province they border). While the owner-map revision
// stands, only their controllers can differ.
struct SBorderNeighbours
{
    std::vector<const CProvince*> m_Provinces;
    std::uint64_t m_Revision = 0;
    const CMap* m_Map = nullptr;
    std::size_t m_CountryCount = 0;
    bool m_Listed = false;
};

// The sums over the owned provinces: their victory points, the levels of
// each building type where the country holds a core, and the provinces with
// a port and a naval base, in province order; and apart from them the owned
// provinces the rebels control.
struct SOwnedProvinceSums
{
    std::vector<std::int64_t> m_CoreBuildingLevels;
    std::vector<const CProvince*> m_NavalBases;
    std::int64_t m_VictoryPoints = 0;
    std::uint64_t m_OwnerMapRevision = 0;
    std::uint64_t m_HoldingsRevision = 0;
    bool m_Summed = false;

    int m_RevoltCount = 0;
    std::uint64_t m_RevoltOwnerMapRevision = 0;
    std::uint64_t m_RebelControlRevision = 0;
    bool m_RevoltsCounted = false;
};

// Lists the neighbours again when a province changed owner, the map or its
// adjacencies changed, or the country count did, since they were listed.
void RefreshBorderNeighbours(const CList<CProvince*>& owned, const CCountryTag& tag, const CMap* map,
                             std::size_t countryCount, SBorderNeighbours& border);

// Sums the holdings again when a province changed owner or holdings, or the
// building types' count changed; counts the revolts again when a province
// changed owner or went to or from the rebels.
void RefreshOwnedProvinceSums(const CList<CProvince*>& owned, const CCountryTag& tag, std::size_t buildingCount,
                              SOwnedProvinceSums& sums);
