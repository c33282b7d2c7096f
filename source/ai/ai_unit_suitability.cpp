// How well a land unit suits a task: an overseas landing, holding a quiet
// province as a garrison, the terrain of a province.

#include "ai/ai_unit.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace
{
// Rates a land unit for a landing, for garrison duty and for the terrain of a province. The first
// two look up each sub-unit's type in a weight table, average the weights and combine them with
// the unit's average strength share; a type missing from the table gets a formula for landings and
// a flat weight for garrisons. The terrain value reads the unit's adjusters for the province's
// terrain instead. Raw fixed-point numbers are thousandths and are divided by 1000 first. Nothing
// here changes the unit or the agent.
struct STypeWeight
{
    ESubUnitSlot m_Slot;
    float m_Weight;
};

// The rows of weight 1 matter: without them these types would fall to GetOtherInvasionWeight,
// which can rate them far higher, such as 12 for a transport weight of 10 and a speed of 0.
constexpr std::array<STypeWeight, 6> INVASION_WEIGHTS = {{{SLOT_MARINE_BRIGADE, 100.0F},
                                                          {SLOT_INFANTRY_BRIGADE, 50.0F},
                                                          {SLOT_POLICE_BRIGADE, 1.0F},
                                                          {SLOT_GARRISON_BRIGADE, 1.0F},
                                                          {SLOT_MILITIA_BRIGADE, 1.0F},
                                                          {SLOT_HQ_BRIGADE, 1.0F}}};

constexpr std::array<STypeWeight, 7> GARRISON_WEIGHTS = {{{SLOT_POLICE_BRIGADE, 100.0F},
                                                          {SLOT_GARRISON_BRIGADE, 100.0F},
                                                          {SLOT_MILITIA_BRIGADE, 90.0F},
                                                          {SLOT_PARATROOPER_BRIGADE, 75.0F},
                                                          {SLOT_MARINE_BRIGADE, 75.0F},
                                                          {SLOT_INFANTRY_BRIGADE, 20.0F},
                                                          {SLOT_BERGSJAEGER_BRIGADE, 10.0F}}};
constexpr float OTHER_GARRISON_WEIGHT = 1.0F;

template <std::size_t N>
const STypeWeight* FindTypeWeight(const std::array<STypeWeight, N>& weights, const CSubUnit& subUnit)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    for (const STypeWeight& weight : weights)
    {
        // A slot may have no valid type behind it; such a row is skipped before its index is
        // compared, so it can't match by chance.
        const CSubUnitDefinition& type = database.GetSlot(weight.m_Slot);
        if (type.IsValid() && type.GetIndex() == subUnit.GetType().GetIndex())
            return &weight;
    }
    return nullptr;
}

// The sub-unit's strength against its maximum; a maximum of 0 counts as 0.
float GetSubUnitStrengthShare(const CSubUnit& subUnit)
{
    const float maximum = static_cast<float>(subUnit.GetMaxStrength(false, false).GetRaw()) / 1000.0F;
    if (maximum <= 0.0F)
        return 0.0F;
    return static_cast<float>(subUnit.GetStrength().GetRaw()) / 1000.0F / maximum;
}

// A sum, not an average: two full sub-units and one at half strength give 2.5, and the callers
// divide by the count.
float SumStrengthShares(const CUnit& unit)
{
    float sum = 0.0F;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        sum += GetSubUnitStrengthShare(*subUnit);
    return sum;
}

// A type the table does not name: the lighter it ships and the faster it
// lands, the better.
float GetOtherInvasionWeight(const CSubUnitDefinition& type)
{
    const float weight = static_cast<float>(type.GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw()) / 1000.0F;
    const float speed = static_cast<float>(type.GetStatistic(STAT_AMPHIBIOUS_INVASION_SPEED).GetRaw()) / 1000.0F;
    // A weight of 10 and a speed of 0.5 give 12 * 1.5 = 18. Above a weight of 22 the result is
    // negative and lowers the unit's sum.
    return (22.0F - weight) * (speed + 1.0F);
}

const CUnitAdjuster* FindTerrainEntry(const CProvince& province, const CUnit& unit)
{
    const CTerrain* terrain = province.GetTemplate() != nullptr ? province.GetTemplate()->GetTerrain() : nullptr;
    // The sign is tested before the cast below, which would turn a negative index into a huge one.
    // Null also covers a terrain beyond the end of the unit's adjusters.
    if (terrain == nullptr || terrain->GetIndex() < 0)
        return nullptr;
    const std::vector<CUnitAdjuster>& entries = unit.GetStatistics().GetTerrainAdjusters();
    const auto index = static_cast<std::size_t>(terrain->GetIndex());
    return index < entries.size() ? &entries[index] : nullptr;
}

float ThousandthsAsFloat(CFixedPoint value)
{
    return static_cast<float>(value.GetRaw()) / 1000.0F;
}
} // namespace

float CAIUnit::GetInvasionValue(const CUnit& unit) const
{
    const int count = unit.GetSubUnitCount();
    if (count <= 0)
        return 0.0F;
    float weights = 0.0F;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        const STypeWeight* weight = FindTypeWeight(INVASION_WEIGHTS, *subUnit);
        weights += weight != nullptr ? weight->m_Weight : GetOtherInvasionWeight(subUnit->GetType());
    }
    const auto n = static_cast<float>(count);
    // The last factor rewards size: four full infantry brigades give 1 * 50 * 1 = 50, two give 25.
    // At half strength the four also drop to 25.
    const float value = (SumStrengthShares(unit) / n) * (weights / n) * (0.25F * n);
    return std::min(value, 100.0F);
}

float CAIUnit::GetGarrisonValue(const CUnit& unit) const
{
    const int count = unit.GetSubUnitCount();
    if (count <= 0)
        return 0.0F;
    float weights = 0.0F;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        const STypeWeight* weight = FindTypeWeight(GARRISON_WEIGHTS, *subUnit);
        weights += weight != nullptr ? weight->m_Weight : OTHER_GARRISON_WEIGHT;
    }
    const auto n = static_cast<float>(count);
    // Size and strength both count against a garrison. Two full infantry brigades give (20 + 0) *
    // 1 = 20 and at half strength 20 * 1.5 = 30; four full ones give 20 - 40 = -20, raised to 1 by
    // the clamp.
    const float value = (weights / n + (40.0F - 20.0F * n)) * (2.0F - SumStrengthShares(unit) / n);
    return std::clamp(value, 1.0F, 100.0F);
}

float CAIUnit::GetTerrainValue(const CProvince& province, const CUnit& unit, bool attacking) const
{
    // Without an entry for the terrain all three adjusters count as 0.
    const CUnitAdjuster* entry = FindTerrainEntry(province, unit);
    const float attack = entry != nullptr ? ThousandthsAsFloat(entry->GetAttack()) : 0.0F;
    const float defence = entry != nullptr ? ThousandthsAsFloat(entry->GetDefence()) : 0.0F;
    const float movement = entry != nullptr ? ThousandthsAsFloat(entry->GetMovement()) : 0.0F;
    if (attacking)
        return attack + movement;
    const CCountry* country = GetCountry();
    float sum = 0.0F;
    int hostile = 0;
    if (country != nullptr && province.GetTemplate() != nullptr)
        for (const SAdjacency& link : province.GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = CUnit::FindProvince(link.m_Neighbour);
            // The null test has to come before the calls that use the neighbour. What is left are
            // land provinces in play, reachable over the link and held by a hostile country.
            if (link.m_Type == ADJACENCY_IMPASSABLE || neighbour == nullptr || !IsLandProvince(*neighbour) ||
                !IsProvinceInPlay(*neighbour) || !country->GetAIStrategy().IsHostile(neighbour->GetController()))
                continue;
            sum += attack + movement;
            ++hostile;
        }
    // With no hostile neighbour the sum is 0 and the defence stands alone; the test also keeps the
    // division from a count of 0.
    return defence + (hostile > 0 ? sum / static_cast<float>(hostile) : sum);
}
