#pragma once
// The countries the military agents' province scores and power counts single
// out, named once as fixed slots of the country database. A slot the loaded
// country list lacks gives the null tag, and every test that names it is
// false.

#include "country/country_database.h"
#include "persistence/country_tag.h"
#include "rules/defines.h"

struct SAIUnitRules
{
    // Its faction, or its having no provinces left, lets a country's agents
    // weigh any threatening neighbour.
    int m_BalancingPower;
    // At war, and while its rival stands and its land battles do not
    // outnumber its sea battles by 2,000, the first country values no
    // coastal forts, bases or resources.
    int m_ContinentalPower;
    int m_ContinentalRival;
    // The main fronts: the pair's first country counts the last two as its
    // main enemies, and the third counts the fourth.
    int m_MainFrontPower;
    int m_MainFrontPartner;
    int m_MainFrontEnemy;
    int m_MainFrontSecondEnemy;
    // The naval powers value their naval bases more; the second keeps no
    // divisions against its quiet neighbour and few around the watched
    // province.
    int m_FirstNavalPower;
    int m_SecondNavalPower;
    int m_QuietNeighbour;
    int m_WatchedProvince;
};

inline constexpr SAIUnitRules AI_UNIT_RULES = {
    SLOT_GER, SLOT_SOV, SLOT_GER, SLOT_ENG, SLOT_USA, SLOT_GER, SLOT_SOV, SLOT_GER, SLOT_ITA, SLOT_FRA, 9943,
};

// The tag of a rules slot; the null tag when the country list lacks it.
inline const CCountryTag& GetRuleTag(int slot)
{
    return CCountryDataBase::GetInstance().GetFixedTag(slot);
}

// The country is the one of the slot, and the slot is filled.
inline bool IsRuleCountry(const CCountryTag& tag, int slot)
{
    const CCountryTag& rule = GetRuleTag(slot);
    return rule.IsValid() && tag == rule;
}

// The naval planner's fixed data. Raiders are never sent into the sea
// provinces of the id range. The Baltic rule: while the province the map
// define names is held by anyone but a major power of the slot country's
// faction, that faction's computer-run countries keep their fleets out of
// the provinces of the named region. A define, region or slot the loaded
// data lacks switches the rule off.
struct SNavalRules
{
    int m_FirstNoRaidProvince;
    int m_LastNoRaidProvince;
    EMapDefine m_BalticBlocker;
    const char* m_BalticRegion;
    int m_BalticGuard;
};

inline constexpr SNavalRules NAVAL_RULES = {10535, 10538, EMapDefine::BALTIC_BLOCKER, "baltic_sea_region", SLOT_ENG};
