// The valuations of the war-loss statistics.

#include "gamestate/strat_warfare_valuation.h"

#include "combat/combat.h"
#include "combat/combatant.h"
#include "country/convoy.h"
#include "country/country.h"
#include "institutions/goods_pool.h"
#include "institutions/technology_status.h"
#include "maths/wide_clamp.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <algorithm>

namespace strat_warfare
{
// Prices war losses as 64-bit fixed-point IC and manpower by asking the owning country and the
// sub-unit type for their costs. The arithmetic helpers work in 128 bits and clamp the result, and
// the valuations below are chained from them so that extreme inputs saturate instead of wrapping.
// Two prices carry the sub-unit losses: the full build value of a unit and the repair value of
// lost strength. One function picks between them for a single sub-unit, another sums them over the
// types of a battle side, and sunk cargo and convoys are priced by their own formulas.
CFixedPoint64 FromThousandths(std::int64_t raw)
{
    // Multiplying before dividing keeps the fraction: 1500 becomes 1500 x 32768 / 1000 = 49152,
    // which is 1.5, where dividing first would leave 1.
    return CFixedPoint64::FromRaw(ClampToInt64(Int128{raw} * CFixedPoint64::ONE / 1000));
}

CFixedPoint64 Multiply(CFixedPoint64 a, CFixedPoint64 b)
{
    // The raw product carries twice the fraction bits, so one set is shifted out: 1.5 x 2 is 49152
    // x 65536 >> 15 = 98304, or 3.
    return CFixedPoint64::FromRaw(ClampToInt64((Int128{a.GetRaw()} * b.GetRaw()) >> CFixedPoint64::FRACTION_BITS));
}

CFixedPoint64 Divide(CFixedPoint64 a, CFixedPoint64 b)
{
    // Callers lean on this for empty cases, such as a convoy of 0 ships or a type with no maximum
    // strength.
    if (b.GetRaw() == 0)
        return CFixedPoint64();
    // The dividend is shifted up first, or 1 / 2 would come out as 0 instead of raw 16384.
    return CFixedPoint64::FromRaw(ClampToInt64((Int128{a.GetRaw()} << CFixedPoint64::FRACTION_BITS) / b.GetRaw()));
}

CFixedPoint64 Sum(CFixedPoint64 a, CFixedPoint64 b)
{
    return CFixedPoint64::FromRaw(ClampToInt64(Int128{a.GetRaw()} + b.GetRaw()));
}
} // namespace strat_warfare

namespace
{
constexpr int REPAIR_DAYS_OF_STRENGTH = 30;
constexpr int CARGO_GOODS = 7;

CFixedPoint64 ValueOfFixed(CFixedPoint value)
{
    return strat_warfare::FromThousandths(value.GetRaw());
}

CFixedPoint64 WholeValue(std::int64_t value)
{
    return CFixedPoint64::FromRaw(ClampToInt64(Int128{value} * CFixedPoint64::ONE));
}

bool IsOfLossKind(const CSubUnitDefinition& type, ELossKind kind)
{
    switch (kind)
    {
    case ELossKind::REGIMENTS: return type.IsLand();
    case ELossKind::SHIPS: return type.IsNaval();
    case ELossKind::BOMBERS: return type.IsBomber();
    }
    return false;
}

CFixedPoint TypeAmount(const std::vector<CFixedPoint>& values, int index)
{
    // A type beyond the end of the vector counts as having lost nothing.
    return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)]
                                                                         : CFixedPoint();
}

int SumOfUpgradeLevels(const CSubUnitDefinition& type, const CCountry& country)
{
    int levels = 0;
    for (const CTechnology* technology : type.GetUpgradeTechnologies())
        if (technology != nullptr)
            levels = std::min(levels + country.GetTechnologyStatus().GetLevel(*technology), 1000000);
    return levels;
}
} // namespace

void SLossValue::Add(const SLossValue& other)
{
    m_IC = strat_warfare::Sum(m_IC, other.m_IC);
    m_Manpower = strat_warfare::Sum(m_Manpower, other.m_Manpower);
}

// The build cost operations apply the IC-cost modifier, the technology
// levels' step and the practical bonus (IC), and the manpower-cost modifier
// with its least factor (manpower), as the build days do.
SLossValue GetSubUnitValue(const CSubUnitDefinition& type, const CCountry& country)
{
    const int levels = SumOfUpgradeLevels(type, country);
    // The country gives the cost per build day, so the days scale both parts: 100 days at 5.5 IC
    // make 550 IC.
    const CFixedPoint64 days = WholeValue(country.GetBuildTime(type, levels));
    SLossValue value;
    value.m_IC = strat_warfare::Multiply(days, ValueOfFixed(country.GetBuildCostIC(type, levels, false)));
    value.m_Manpower = strat_warfare::Multiply(days, ValueOfFixed(country.GetBuildCostMP(type, false)));
    return value;
}

SLossValue GetRepairValue(const CCountry& country, const CSubUnitDefinition& type, CFixedPoint64 amount)
{
    const CModifier& modifiers = country.GetCumulativeModifier();
    // Both modifiers are offsets from 1000 thousandths and their factors multiply: +100 and +200
    // give 1.1 x 1.2, about 1.32.
    const CFixedPoint64 repair =
        strat_warfare::Multiply(strat_warfare::FromThousandths(1000 + std::int64_t{modifiers.GetValue(MODIFIER_UNIT_REPAIR).GetRaw()}),
                 strat_warfare::FromThousandths(1000 + std::int64_t{modifiers.GetValue(MODIFIER_REINFORCEMENT_BONUS).GetRaw()}));
    const std::int64_t maxStrength = type.GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // A day restores half of a thirtieth of the maximum strength, times the modifiers: 30000
    // thousandths give 1000, then 0.5 strength a day. The division by 30 is in whole thousandths,
    // so a maximum below 30 gives a rate of 0.
    const CFixedPoint64 dailyRepair =
        strat_warfare::Multiply(strat_warfare::Multiply(strat_warfare::FromThousandths(maxStrength / REPAIR_DAYS_OF_STRENGTH), CFixedPoint64::FromRaw(CFixedPoint64::ONE / 2)), repair);
    SLossValue value;
    // Modifiers can push the rate to zero or below; the IC part then stays 0 rather than turning
    // negative.
    if (dailyRepair.GetRaw() > 0)
    {
        const CFixedPoint64 cost = std::max(ValueOfFixed(type.GetStatistic(STAT_BUILD_COST_IC)), CFixedPoint64(1));
        // Days of repair times cost times multiplier: 5 strength at 0.5 a day is 10 days, and at
        // cost 4 and multiplier 0.5 that makes 20 IC.
        value.m_IC = strat_warfare::Multiply(strat_warfare::Multiply(strat_warfare::Divide(amount, dailyRepair), cost),
                              ValueOfFixed(type.GetStatistic(STAT_REPAIR_COST_MULTIPLIER)));
    }
    // Manpower follows the share of strength lost, not the repair time, so it is charged even when
    // the IC part is 0.
    value.m_Manpower = strat_warfare::Multiply(strat_warfare::Divide(amount, strat_warfare::FromThousandths(maxStrength)),
                                ValueOfFixed(type.GetStatistic(STAT_BUILD_COST_MANPOWER)));
    return value;
}

SLossValue GetLossValue(const CSubUnit& subUnit, CFixedPoint amount)
{
    const CCountry* owner = subUnit.GetOwnerCountry();
    if (amount.GetRaw() < 1 || owner == nullptr)
        return SLossValue();
    // The strength read here must still include the amount. With 5000 left, losing 5000 costs the
    // whole unit, while losing 4999 leaves 1 and costs only a repair.
    if (std::int64_t{subUnit.GetStrength().GetRaw()} - amount.GetRaw() < 1)
        return GetSubUnitValue(subUnit.GetType(), *owner);
    return GetRepairValue(*owner, subUnit.GetType(), ValueOfFixed(amount));
}

// In a naval battle, and for the ships a naval bombing strikes, the first
// amount counts ships sunk and the second the strength damaged; elsewhere
// the first is the strength lost.
CFixedPoint64 GetSideLossValue(const CCombatant& side, const CCountry& country, ELossKind kind)
{
    const int battleKind = side.GetBattle().GetKind();
    const bool naval = battleKind == CCombat::KIND_NAVAL || (battleKind == CCombat::KIND_NAVAL_BOMBING && side.IsNavalTarget());
    CFixedPoint64 total;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
    {
        if (type == nullptr || !IsOfLossKind(*type, kind))
            continue;
        const CFixedPoint first = TypeAmount(side.GetTypeLosses(), type->GetIndex());
        if (!naval)
        {
            // Only strength is known here, so even regiments that were destroyed are priced as
            // repairs; the manpower part is dropped.
            if (first.GetRaw() > 0)
                total = strat_warfare::Sum(total, GetRepairValue(country, *type, ValueOfFixed(first)).m_IC);
            continue;
        }
        // The count is in thousandths too: 2000 converts to 2 ships, each at full build IC. Damage
        // is then added on top for the same type.
        if (first.GetRaw() > 0)
            total = strat_warfare::Sum(total, strat_warfare::Multiply(ValueOfFixed(first), GetSubUnitValue(*type, country).m_IC));
        const CFixedPoint second = TypeAmount(side.GetTypeDamage(), type->GetIndex());
        if (second.GetRaw() > 0)
            total = strat_warfare::Sum(total, GetRepairValue(country, *type, ValueOfFixed(second)).m_IC);
    }
    return total;
}

CFixedPoint64 GetCargoValue(const CGoodsPool& cargo, int sunk, int ships)
{
    std::int64_t goods = 0;
    for (int category = 0; category < CARGO_GOODS; ++category)
        goods += cargo.GetRaw(category);
    const CFixedPoint64 scale = ValueOfFixed(CDefines::GetInstance().Get(EEconomyDefine::CARGO_TONS_SUNK_SCALE));
    // The cargo's worth is scaled by the share of ships sunk: goods of 10 at scale 2 with 1 of 4
    // ships lost give 5.
    return strat_warfare::Multiply(strat_warfare::Multiply(strat_warfare::FromThousandths(goods), scale), strat_warfare::Divide(WholeValue(sunk), WholeValue(ships)));
}

CFixedPoint64 GetConvoyValue(const CConvoy& convoy, const CCountry& owner, int sunk, int ships)
{
    // Multiplying two thousandths values gives millionths, so one division by 1000 restores the
    // scale: 2500 x 10000 / 1000 = 25000, or 25.
    const std::int64_t escort =
        std::int64_t{owner.GetEscortBuildCost().GetRaw()} * owner.GetEscortBuildTime().GetRaw() / 1000;
    const CFixedPoint64 size = ValueOfFixed(CDefines::GetInstance().Get(EEconomyDefine::CONVOY_CONSTRUCTION_SIZE));
    CFixedPoint64 value = strat_warfare::Divide(strat_warfare::Multiply(WholeValue(sunk), strat_warfare::FromThousandths(escort)), size);
    const int target = convoy.GetLendLeaseTarget().GetIndex();
    // Index 0 means no lend-lease target, and the country is then not asked for a share.
    if (target != 0 && ships > 0)
        value = strat_warfare::Sum(value, strat_warfare::Multiply(strat_warfare::Divide(WholeValue(sunk), WholeValue(ships)), ValueOfFixed(owner.GetLendLeaseShare(target))));
    return value;
}
