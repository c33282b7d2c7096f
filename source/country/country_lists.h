#pragma once
// What a country derives each day from the map, the other countries and its
// relation records: neighbours, allies, war partners, friends, guarantors,
// vassals, spies, bases, ports, counts and victory-point shares. The
// pre-daily pass rebuilds all of it from nothing; none of it is saved.

#include "institutions/goods_pool.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <array>
#include <vector>

class CProvince;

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
