/*
 * Fixed-point helpers that turn game state into raw 64-bit integers, so a battle round adds and
 * scales modifiers without floating point. Small readers fetch defines, statistics, chain bonuses
 * and country values, and the later functions combine them into night, leader, supply, dissent and
 * radar modifiers. Nothing is cached here: each call reads the current state, and a draw also
 * advances the game's random sequence.
 */
#include "combat/round_arithmetic.h"

#include "country/country.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "institutions/leader.h"
#include "units/traits.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>

namespace combat_arithmetic
{
std::int64_t Military(EMilitaryDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

std::int64_t Stat(const CSubUnit& subUnit, EUnitStatistic statistic)
{
    return subUnit.GetType().GetStatistic(statistic).GetRaw();
}

std::int64_t Chain(const CUnit& unit, int kind)
{
    return unit.GetCommandChainBonus(kind).GetRaw();
}

std::int64_t Tech(const CCountry* country, ETechValue value)
{
    // A null country yields 0, so callers can add the result without a check of their own.
    return country != nullptr ? country->GetTechnologyStatus().GetValue(value).GetRaw() : 0;
}

std::int64_t CountryModifier(const CCountry* country, int key)
{
    return country != nullptr ? country->GetCumulativeModifier().GetValue(key).GetRaw() : 0;
}

const CCountryTag& CommandingTag(const CUnit& unit)
{
    return unit.GetExpeditionaryOwner().IsValid() ? unit.GetExpeditionaryOwner() : unit.GetOwner();
}

std::int64_t Draw(std::int64_t n)
{
    // The floor of 1 prevents a remainder by zero; with n at 0 or below the result is 0, yet a
    // draw is still consumed.
    return GetRandom() % std::max<std::int64_t>(n, 1);
}

bool IsFriendOf(const CProvince& province, const CCountryTag& tag)
{
    const CCountry* controller = province.GetController().GetCountry();
    return controller != nullptr && controller->IsFriend(tag, false);
}

std::int64_t RadarLevel(const CProvince* province, const CCountryTag& country)
{
    if (province == nullptr)
        return 0;
    // An unfriendly controller only discards this province's own level; friendly neighbours can
    // still provide cover below.
    std::int64_t radar = IsFriendOf(*province, country) ? province->GetRadarLevel().GetRaw() : 0;
    if (province->GetTemplate() != nullptr)
        for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = CUnit::FindProvince(adjacency.m_Neighbour);
            // Levels are not summed: 2000 here with neighbours at 3000 and 1000 gives 3000.
            if (neighbour != nullptr && IsFriendOf(*neighbour, country))
                radar = std::max<std::int64_t>(radar, neighbour->GetRadarLevel().GetRaw());
        }
    return radar;
}

std::int64_t NightModifier(const CSubUnit& subUnit, bool attacker, const CUnit& unit)
{
    const CUnitAdjuster& adjuster = subUnit.GetType().GetNightAdjuster();
    return Military(EMilitaryDefine::BASE_NIGHT_PENALTY) +
           (attacker ? adjuster.GetAttack() : adjuster.GetDefence()).GetRaw() + Chain(unit, TRAIT_NIGHT_ATTACK);
}

std::int64_t LeaderBonus(const CLeader& leader)
{
    return std::int64_t{leader.GetSkill()} * Military(EMilitaryDefine::COMBAT_LEADER_IMPACT);
}

std::int64_t SupplyLackPenalty(const CUnit& unit, std::int64_t supply)
{
    // Each division truncates before the next factor, so regrouping can change results. With an
    // impact of 500, supply 600 and a chain bonus of -250: 500 * 400 / 1000 = 200, then 200 * 750
    // / 1000 = 150.
    return Military(EMilitaryDefine::COMBAT_SUPPLY_LACK_IMPACT) * (RAW_ONE - supply) / RAW_ONE *
           (RAW_ONE + Chain(unit, TRAIT_OUT_OF_SUPPLY_MODIFIER)) / RAW_ONE;
}

std::int64_t DissentPenalty(std::int64_t dissent)
{
    // Dissent is first scaled from percent: 5000 becomes 50, which an impact of 2000 turns into
    // 100.
    return dissent * PERCENT_OF / RAW_ONE * Military(EMilitaryDefine::COMBAT_DISSENT_IMPACT) / RAW_ONE;
}

std::int64_t RadarBonus(const CCountry* country, std::int64_t radar)
{
    return Military(EMilitaryDefine::RADAR_COMBAT_IMPACT) * radar / RAW_ONE * (RAW_ONE + Tech(country, TECH_RADAR_IMPACT)) / RAW_ONE;
}
} // namespace combat_arithmetic
