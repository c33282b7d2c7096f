#pragma once
// What a country derives each day from the map, the other countries and its
// relation records: neighbours, allies, war partners, friends, guarantors,
// vassals, spies, bases, ports, counts and victory-point shares. The
// pre-daily pass rebuilds all of it, and a change of control again for the
// two sides; the rest of the day reads it as it was built, so
// a saved game keeps it.

#include "institutions/goods_pool.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CProvince;
class CReader;
class CWriter;

struct SCountryLists
{
    enum EBattleCount : int
    {
        BATTLES_AIR_ATTACKS = 0,
        BATTLES_SEA,
        BATTLES_OFFENSIVE,
        BATTLES_DEFENSIVE,
        BATTLES_COUNT,
    };

    // Owners (and controllers) of provinces bordering an owned province.
    std::vector<CCountryTag> m_Neighbours;
    // Per country index: its share of the borders, in thousandths.
    std::vector<CFixedPoint> m_BorderShares;
    // Controllers of another's provinces bordering a controlled province.
    std::vector<CCountryTag> m_ControllerNeighbours;
    std::vector<CCountryTag> m_Allies;
    int m_AllyCount = 0;
    // The country itself first.
    std::vector<CCountryTag> m_WarPartners;
    std::vector<CCountryTag> m_Friends;
    std::vector<CCountryTag> m_StrongAlliesAtWar;
    std::vector<CCountryTag> m_Guarantors;
    std::vector<CCountryTag> m_Vassals;
    int m_VassalCount = 0;
    std::vector<CCountryTag> m_SpyingOnUs;
    std::vector<CProvince*> m_AirBases;
    std::vector<CProvince*> m_NavalBases;
    std::vector<CProvince*> m_UndergroundProvinces;
    int m_NavalBaseCount = 0;
    // Naval bases with a port in the acting capital's owner area.
    int m_PortCount = 0;
    // Owned provinces the rebels control.
    int m_RevoltCount = 0;
    std::array<int, BATTLES_COUNT> m_Battles{};
    // Points × 1.000 of the owned provinces, the owned cores, and the owned
    // cores also controlled.
    CFixedPoint m_OwnedPoints;
    CFixedPoint m_OwnedCorePoints;
    CFixedPoint m_ControlledCorePoints;
    CFixedPoint m_ControlledICShare;
    CFixedPoint m_OccupiedCoreShare;
    // Supplies and fuel the units draw a day; arcade games only.
    CGoodsPool m_DailyNeed;
};

// The other countries that take part in a country's lists, in index order,
// with whether each spies on it and shares its faction, kept with the
// revisions they were taken at: while these stand, taking them again gives
// the same.
struct SOtherCountries
{
    struct SOther
    {
        CCountryTag m_Tag;
        bool m_Spying = false;
        bool m_SameFaction = false;
    };
    std::vector<SOther> m_Others;
    std::uint64_t m_TiesRevision = 0;
    std::uint64_t m_OwnerMapRevision = 0;
    std::size_t m_CountryCount = 0;
    bool m_Taken = false;
};

// The lists as a member of the country's saved block under the key, with the
// building levels of the country's cores built with them: countries by
// index, provinces by id. The counts are the lengths of their lists.
void WriteCountryLists(CWriter& writer, int key, const SCountryLists& lists,
                       const std::vector<int>& coreBuildingLevels);
// Reads such a member into the lists and levels, which it replaces; the border
// shares and the levels get one entry per country and per building type, as
// the pre-daily pass sizes them. An index or id that names no country or
// province, or shares that do not match the neighbours, are reported as
// malformed and leave the lists as read so far.
void ReadCountryLists(CReader& reader, SCountryLists& lists, std::vector<int>& coreBuildingLevels,
                      std::size_t countryCount, std::size_t buildingCount);
