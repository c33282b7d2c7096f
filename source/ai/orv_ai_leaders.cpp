// The country's leaders: free leaders for leaderless units, promotions for
// commands without a leader of the right rank, and the navy's pride.

#include "ai/orv_ai.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/weather.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/upgrade_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{
// A candidate must lead a quarter better than the best found so far.
constexpr float ASSIGN_MARGIN = 1.25F;
// The army composition class of security troops: their leaders count half.
constexpr int SECURITY_ARMY = 5;
// Winter attrition is worth a leader only in bad weather this cold.
constexpr int WINTER_TEMPERATURE_RAW = -5000;
constexpr int HEADQUARTERS_LEVELS = LEVEL_DIVISION;

bool Contains(const std::vector<const CLeader*>& leaders, const CLeader& leader)
{
    return std::find(leaders.begin(), leaders.end(), &leader) != leaders.end();
}

// Half the unit's supply and fuel use per sub-unit; a unit without sub-units
// (an empty headquarters) uses nothing a leader could save, so it counts 1.
float SupplyFactor(const CUnit& unit)
{
    const int count = unit.GetSubUnitCount();
    if (count <= 0)
        return 1.0F;
    const auto n = static_cast<float>(count);
    const float supplies = static_cast<float>(unit.GetSupplyConsumption().GetRaw()) / 1000.0F / n;
    const float fuel = static_cast<float>(unit.GetFuelConsumption().GetRaw()) / 1000.0F / n;
    return 0.5F * (supplies + fuel);
}

bool IsInWinterWeather(const CUnit& unit)
{
    const CProvince* location = unit.GetLocation();
    if (location == nullptr)
        return false;
    const CWeather& weather = location->GetWeather();
    return weather.GetTypeKey() > WEATHER_PARTIAL_CLOUD && weather.GetTemperature().GetRaw() < WINTER_TEMPERATURE_RAW;
}

// What one trait effect makes of the rating of a leader for the unit.
float EffectFactor(int kind, const CUnit& unit)
{
    switch (kind)
    {
    case TRAIT_SURPRISE_CHANCE:
    case TRAIT_DEFENCE_MODIFIER:
    case TRAIT_OFFENCE_MODIFIER:
    case TRAIT_ENCIRCLEMENT_BONUS:
    case TRAIT_ENVELOPMENT_BONUS:    return 1.2F;
    case TRAIT_SUPPLY_CONSUMPTION:   return SupplyFactor(unit);
    case TRAIT_WINTER_ATTRITION:     return IsInWinterWeather(unit) ? 1.5F : 1.0F;
    case TRAIT_COMBINED_ARMS_BONUS:  return unit.GetCombinedArmsBonus(nullptr).GetRaw() > 0 ? 1.5F : 1.0F;
    case TRAIT_OUT_OF_SUPPLY_MODIFIER:
        return unit.GetSupplyRatio().GetRaw() != CFixedPoint::ONE ? 1.5F : 1.0F;
    default:                         return 1.1F;
    }
}

bool IsSecurityArmy(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr && army->ComputeDisplayType() == SECURITY_ARMY;
}

// A free leader of the country who may lead a unit at all.
bool IsAvailable(const CLeader& leader)
{
    return leader.GetRank() != 0 && leader.GetUnit() == nullptr;
}

// The ranks a land leader would have to rise to lead a headquarters of the
// level: 4 for theatres and army groups, 3 for armies, 2 for corps.
int PromotionSteps(const CLeader& leader, int level)
{
    return 4 - leader.GetRank() - std::max(0, level - 1);
}
} // namespace

float COrvAI::LeaderRating(const CLeader& leader, const CUnit& unit) const
{
    if (!leader.IsValid() || !unit.CanAssignLeader(false, leader))
        return 0.0F;
    float rating = static_cast<float>(leader.GetMaxSkill()) * 100.0F;
    for (const CTrait* trait : leader.GetTraits())
        for (int effect = 0; effect < trait->GetEffectCount(); ++effect)
            rating *= EffectFactor(trait->GetEffectKind(effect), unit);
    if (IsSecurityArmy(unit))
        rating *= 0.5F;
    return rating;
}

void COrvAI::AssignLeaders()
{
    if (m_Country == nullptr)
        return;
    const CCountryTag& tag = m_Country->GetTag();
    // A unit another country owns is not ours to rate or lead; the country's
    // hourly step drops it from the list.
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
        if (unit->GetOwner() == tag)
            unit->SetAILeaderRating(LeaderRating(unit->GetLeader(), *unit));

    // The commands act after the pass: a leader chosen here still looks free.
    std::vector<const CLeader*> chosen;
    for (const std::unique_ptr<CUnit>& owned : m_Country->GetUnits().GetUnits())
    {
        CUnit& unit = *owned;
        if (unit.GetOwner() != tag || unit.GetLeader().IsValid())
            continue;
        CLeader* best = &unit.GetLeader();
        float bestRating = unit.GetAILeaderRating();
        for (CLeader* leader : m_Country->GetLeaders())
        {
            if (!IsAvailable(*leader) || Contains(chosen, *leader))
                continue;
            const float rating = LeaderRating(*leader, unit);
            const float ratio = bestRating > 0.0F ? rating / bestRating : rating;
            if (ratio >= ASSIGN_MARGIN)
            {
                best = leader;
                bestRating = rating;
            }
        }
        if (best->IsValid() && best != &unit.GetLeader())
        {
            PostUnitCommand(std::make_unique<CAssignLeaderCommand>(unit, best, true));
            chosen.push_back(best);
        }
    }
}

void COrvAI::PromoteLeaders()
{
    if (m_Country == nullptr)
        return;
    const CCountryTag& tag = m_Country->GetTag();
    std::array<int, HEADQUARTERS_LEVELS> leaderless{};
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
    {
        const int level = unit->GetLevel();
        if (unit->GetOwner() == tag && !unit->GetLeader().IsValid() && level >= 0 && level < HEADQUARTERS_LEVELS)
            ++leaderless[static_cast<std::size_t>(level)];
    }

    std::vector<const CLeader*> promoted;
    for (int level = HEADQUARTERS_LEVELS - 1; level >= 0; --level)
    {
        if (leaderless[static_cast<std::size_t>(level)] == 0)
            continue;
        for (CLeader* leader : m_Country->GetLeaders())
        {
            if (!IsAvailable(*leader) || leader->GetType() == CLeader::TYPE_SEA ||
                leader->GetType() == CLeader::TYPE_AIR || Contains(promoted, *leader))
                continue;
            // More steps than a promotion may take (a rank below 1 read from
            // the data) would only be refused.
            const int steps = PromotionSteps(*leader, level);
            if (steps < 1 || steps > CPromoteLeaderCommand::MAX_LEVEL)
                continue;
            PostUnitCommand(std::make_unique<CPromoteLeaderCommand>(*leader, false, steps));
            promoted.push_back(leader);
            break;
        }
    }
}

void COrvAI::ChoosePrideOfFleet()
{
    if (m_Country == nullptr)
        return;
    const CCountryTag& tag = m_Country->GetTag();
    CSubUnit* best = nullptr;
    float bestScore = 0.0F;
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
    {
        if (!unit->IsNaval() || unit->GetOwner() != tag)
            continue;
        for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
        {
            // The navy keeps its pride, even once a finer ship sails.
            if (ship->IsPride())
                return;
            const CSubUnitDefinition& type = ship->GetType();
            if (!type.CanBePride())
                continue;
            const float hull = static_cast<float>(type.GetStatistic(STAT_HULL).GetRaw()) / 1000.0F * 1000.0F;
            const float score = hull + static_cast<float>(ship->GetUpgradeLevelSum());
            if (score > bestScore)
            {
                best = ship.get();
                bestScore = score;
            }
        }
    }
    if (best != nullptr)
        PostUnitCommand(std::make_unique<CMakePrideCommand>(*best));
}
