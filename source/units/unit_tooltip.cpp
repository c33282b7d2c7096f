// The two texts that describe a unit to the player: the map tooltip of the
// stack it stands in, as far as the local player's intelligence reaches, and
// the one-line order information of the unit panel and the outliner.

#include "units/unit.h"

#include "institutions/leader.h"
#include "map/port.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "orders/order.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit_base.h"
#include "units/unit_owners.h"

#include <algorithm>
#include <vector>

namespace
{
// Builds both texts from the live unit data and keeps nothing between calls. GetTooltip picks the
// list of units that share this unit's place, walks it once to gather the owners, the best leader
// and the sub-units bucketed by type index, then writes only what m_IntelLevel allows; BucketLine
// and StrengthGlyph turn a bucket into its line. GetOrderInfoText tests an army's states in a
// fixed order of precedence and takes the first that fits, with the order's own status text as the
// fallback.
constexpr int INTEL_LEADER = 5;
constexpr int INTEL_TYPES = 3;
constexpr int INTEL_COUNTS = 6;
constexpr int INTEL_STRENGTHS = 8;
constexpr int KNOWN_PRIORITY = 5;
constexpr std::int64_t FULL_GLYPH_RATIO = 990;
constexpr int GLYPH_GROUP = 5;

// The strength bar glyph of a sub-unit: whole tenths, full from 99 %.
std::string StrengthGlyph(const CSubUnit& subUnit)
{
    const std::int64_t max = subUnit.GetMaxStrength(false, false).GetRaw();
    // A maximum below one raw unit counts as full, which also keeps a zero divisor out of the
    // ratio.
    if (max < 1)
        return "{10";
    const std::int64_t ratio = std::int64_t{subUnit.GetStrength().GetRaw()} * RAW_ONE / max;
    if (ratio >= FULL_GLYPH_RATIO)
        return "{10";
    // Truncates to whole tenths: with RAW_ONE at 1000, a ratio of 559 gives 5590000 / 1000 / 1000
    // = 5, so "{05". The cut at 990 keeps the digit at 9 or below.
    return "{0" + std::to_string(ratio * 10000 / RAW_ONE / RAW_ONE);
}

std::string BucketLine(const CSubUnitDefinition& type, const std::vector<const CSubUnit*>& bucket, int intel)
{
    const std::string icon = "\xA3" + type.GetKey();
    const std::string count = std::to_string(bucket.size());
    if (intel >= INTEL_STRENGTHS)
    {
        std::string line = count + " " + icon + " ";
        for (std::size_t i = 0; i < bucket.size(); ++i)
        {
            line += StrengthGlyph(*bucket[i]);
            if ((i + 1) % GLYPH_GROUP == 0)
                line += " ";
        }
        return line + "\n";
    }
    if (intel >= INTEL_COUNTS)
        return (bucket.size() >= 10 ? " " : "") + count + " " + icon + "\n";
    // The count stays hidden here, and the type is named only with a priority above 5; one of
    // exactly 5 still reads as unknown.
    return type.GetPriority() > KNOWN_PRIORITY ? "? " + icon + "\n" : "? \xA3unknown\n";
}

std::string Located(const char* key, const CProvince* where)
{
    CLocalisedText text(key);
    text.SetParameter("WHERE", where != nullptr ? where->GetName() : std::string());
    return text.Format(GetCurrentTextFormat());
}
} // namespace

std::string CUnit::GetTooltip() const
{
    const CList<CUnit*>* stack = m_Location != nullptr ? &m_Location->GetUnits() : nullptr;
    // The province's list is only the default: a ship in a land province with a port takes the
    // port's list, an aircraft at its base takes the base's, even without a location.
    if (IsNaval() && IsLandProvince(m_Location) && m_Location->GetPort() != nullptr)
        stack = m_Location->GetPort();
    else if (IsAir() && m_Base != nullptr && IsAtBase())
        stack = &m_Base->GetUnits();
    if (stack == nullptr)
        return std::string();
    const bool atSea = !IsLandProvince(m_Location);
    const bool armyAshore = AsArmy() != nullptr && !atSea;
    // One bucket per type index, so the lines follow database order whatever the order of the
    // stack. The pointers are borrowed from the units and serve this call only.
    std::vector<std::vector<const CSubUnit*>> buckets(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()));
    std::vector<CCountryTag> owners;
    const CLeader* best = &CNullLeader::GetInstance();
    for (const CUnit* unit : *stack)
    {
        // A skipped unit adds no owner, leader or sub-unit. Armies are left out at sea, this unit
        // included, and ships are left out when the tooltip is that of an army on land.
        if ((unit->AsArmy() != nullptr && atSea) || (unit->IsNaval() && armyAshore))
            continue;
        if (std::find(owners.begin(), owners.end(), unit->GetOwner()) == owners.end())
            owners.push_back(unit->GetOwner());
        const CLeader& leader = unit->GetLeader();
        // A valid leader gives way only to one of at least equal rank and strictly higher skill:
        // rank 3 skill 2 yields to rank 3 skill 3, but not to rank 4 skill 2. On a tie the earlier
        // unit's leader stays.
        if (!best->IsValid() || (leader.GetRank() >= best->GetRank() && leader.GetSkill() > best->GetSkill()))
            best = &leader;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            const int index = subUnit->GetType().GetIndex();
            if (index >= 0 && static_cast<std::size_t>(index) < buckets.size())
                buckets[static_cast<std::size_t>(index)].push_back(subUnit.get());
        }
    }
    std::string text;
    if (!owners.empty())
    {
        for (const CCountryTag& owner : owners)
            text += "@" + owner.ToString() + " ";
        text += m_IntelLevel >= INTEL_LEADER ? best->GetName() + "\n" : "?\n";
    }
    // One unknown line stands for the whole stack, even when the buckets are empty.
    if (m_IntelLevel < INTEL_TYPES)
        return text + "? \xA3unknown";
    for (std::size_t index = 0; index < buckets.size(); ++index)
        if (!buckets[index].empty())
            text += BucketLine(CSubUnitDataBase::GetInstance().GetByIndex(static_cast<int>(index)), buckets[index], m_IntelLevel);
    return text;
}

void CUnit::GetOrderInfoText(std::string& text) const
{
    const COrder& order = GetOrder();
    // Only armies whose order has no info text of its own go through the state tests below.
    if (order.HasInfoText() || AsArmy() == nullptr)
    {
        text = order.GetStatusText();
        return;
    }
    const CProvince* first = m_Path.empty() ? nullptr : FindProvince(m_Path.front());
    const bool fighting = IsInCombat();
    // The order of the tests is the precedence: retreat, combat, movement, recovery, fuel,
    // supplies. A retreating army without a path falls through to the later tests. A shortage
    // needs an empty store and a consumption of at least one raw unit, and an army short of both
    // reports fuel.
    if (IsRetreating() && first != nullptr)
        text = Located("RETREAT_TO_OI", first);
    else if (m_Path.empty() && fighting)
        text = Located(GetUnitOwners().IsOnAttackingSide(*this) ? "ATTACKING_TO_OI" : "DEFENDING_OI", m_Location);
    else if (!m_Path.empty() && fighting)
        text = Located("ATTACKING_TO_OI", first);
    else if (!m_Path.empty())
        text = Located("MOVE_ORDER_D", first);
    else if (GetStrengthRatioOfMaximum() < GetRequiredOrganisationRatio())
        text = CLocalisedText("RECOVERING_OI").Format(GetCurrentTextFormat());
    else if (m_Fuel.GetRaw() == 0 && GetFuelConsumption().GetRaw() >= 1)
        text = CLocalisedText("NEED_FUEL_OI").Format(GetCurrentTextFormat());
    else if (m_Supplies.GetRaw() == 0 && GetSupplyConsumption().GetRaw() >= 1)
        text = CLocalisedText("NEED_SUPPLIES_OI").Format(GetCurrentTextFormat());
    else
        text = order.GetStatusText();
}

CFixedPoint CUnit::GetStrengthRatioOfMaximum() const
{
    const std::int64_t max = GetMaxStrength().GetRaw();
    // Without a maximum the result is raw -1, which is below any required ratio of zero or more
    // and so reads as recovering.
    if (max == 0)
        return CFixedPoint::FromRaw(-1);
    return SaturatedRaw(std::int64_t{GetStrength().GetRaw()} * RAW_ONE / max);
}
