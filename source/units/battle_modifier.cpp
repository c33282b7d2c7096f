// The battle-modifier types' keys and texts and how a value folds into a
// multiplier.

#include "units/battle_modifier.h"

#include "maths/fixed_point.h"
#include "text/localised_text.h"
#include "units/battle_modifier_list.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>
#include <array>

namespace
{
// Names battle modifiers, folds their values into multipliers, and packs a unit's or sub-unit's
// round figures into a flat list of integers and back. Values are worked on raw, in thousandths,
// so this minimum of 10 stands for 0.010. A packed list starts with two multipliers, followed by
// three integers for each modifier. Unpacking clears the modifiers present and adds the listed
// ones again through the unit's or sub-unit's own method.
constexpr std::int64_t MINIMUM_FACTOR = 10;

// Indexed by the enum's value, so the order must match it exactly: entry 1 is BM_LEADER_BONUS. A
// type added to the enum without a key here would leave a null pointer at the end of the array.
constexpr std::array<const char*, BM_COUNT> KEYS = {
    "BM_DISSENT",          "BM_LEADER_BONUS",        "BM_DIFFICULTY",      "BM_ENCIRCLEMENT_PENALTY",
    "BM_ENVELOPMENT_PENALTY", "BM_DIVISION_PENALTY", "BM_EXPERIENCE",      "BM_MISSION_EFFICIENCY",
    "BM_TERRITORIAL_PRIDE", "BM_RADIO",              "BM_DUGIN_MODIFIER",  "BM_AMPH_PENALTY",
    "BM_FORT_MODIFIER",    "BM_PARATROOP_PENALTY",   "BM_RIVER_PENALTY",   "BM_SHORE_BOMBARD",
    "BM_LACK_OF_SUPPLIES", "BM_MULTIPLE",            "BM_COMBINED_ARMS",   "BM_ARMOR_ADVANTAGE",
    "BM_BASE_PROXIMITY",   "BM_POOR_SCREEN_PENALTY", "BM_RADAR_STATION",   "BM_INTERCEPT",
    "BM_AIRCOMBAT",        "BM_TERRAIN",             "BM_WEATHER",         "BM_NIGHT_MODIFIER",
    "BM_SURPRISE_PENALTY", "BM_SURPRISE_BONUS",
};
} // namespace

const char* GetBattleModifierKey(std::uint32_t type)
{
    return type < KEYS.size() ? KEYS[type] : "none";
}

CFixedPoint GetBattleModifierFactor(CFixedPoint value)
{
    // A value of -0.250 gives 1000 - 250 = 750, or 0.750. A value of -1.500 would give -500 and is
    // raised to 10, so no penalty can turn a multiplier to zero or below by its factor.
    return SaturatedRaw(std::max<std::int64_t>(std::int64_t{CFixedPoint::ONE} + value.GetRaw(), MINIMUM_FACTOR));
}

CFixedPoint ApplyBattleModifierFactor(CFixedPoint multiplier, CFixedPoint value)
{
    // Both figures are in thousandths, so the product is divided by 1000 once: 800 times 750 gives
    // 600. The division drops the remainder.
    return SaturatedRaw(std::int64_t{multiplier.GetRaw()} * GetBattleModifierFactor(value).GetRaw() / CFixedPoint::ONE);
}

std::string SBattleModifier::GetName() const
{
    return GetLocalisedText(GetBattleModifierKey(m_Reason));
}

std::string SBattleModifier::GetDescription() const
{
    return GetLocalisedText(std::string(GetBattleModifierKey(m_Reason)) + "_desc");
}

namespace
{
// The writing and the reading side both rely on this layout of reason, first and second figure; a
// change to it makes lists already saved unreadable.
constexpr std::size_t ENTRY_SIZE = 3;
constexpr std::size_t UNIT_HEAD = 2;
constexpr std::size_t SUB_UNIT_HEAD = 2;

void AppendModifiers(std::vector<int>& values, const std::vector<SBattleModifier>& modifiers)
{
    for (const SBattleModifier& modifier : modifiers)
        values.insert(values.end(),
                      {static_cast<int>(modifier.m_Reason), modifier.m_First.GetRaw(), modifier.m_Second.GetRaw()});
}

// Each known entry from the value FIRST on, in its order.
template <class TAdd>
void ForEachModifier(const std::vector<int>& values, std::size_t first, TAdd add)
{
    // The bound asks for a whole entry: in a list of 9 values with a head of 2, entries start at 2
    // and 5, and the lone value at 8 is left out. An unknown reason is still stepped over by
    // three, so the later entries stay aligned.
    for (std::size_t i = first; i + ENTRY_SIZE <= values.size(); i += ENTRY_SIZE)
        if (values[i] >= 0 && values[i] < static_cast<int>(BM_COUNT))
            add(static_cast<std::uint32_t>(values[i]), CFixedPoint::FromRaw(values[i + 1]),
                CFixedPoint::FromRaw(values[i + 2]));
}
} // namespace

std::vector<int> UnitRoundFigures(const CUnit& unit)
{
    const CFixedPoint rest(1);
    // At rest means no modifiers and both multipliers at their neutral value. The empty list
    // returned for it is too short to be taken up again, so it changes nothing on loading.
    if (unit.GetBattleModifiers().empty() && unit.GetAmphibiousAttackMultiplier() == rest &&
        unit.GetAmphibiousDefenceMultiplier() == rest)
        return {};
    std::vector<int> values = {unit.GetAmphibiousAttackMultiplier().GetRaw(),
                               unit.GetAmphibiousDefenceMultiplier().GetRaw()};
    AppendModifiers(values, unit.GetBattleModifiers());
    return values;
}

std::vector<int> SubUnitRoundFigures(const CSubUnit& subUnit)
{
    // Here the untouched state is a raw zero in both multipliers, unlike the unit's. With one
    // modifier the list holds 2 + 3 = 5 values.
    if (subUnit.GetBattleModifiers().empty() && subUnit.GetFirstBattleMultiplier().GetRaw() == 0 &&
        subUnit.GetSecondBattleMultiplier().GetRaw() == 0)
        return {};
    std::vector<int> values = {subUnit.GetFirstBattleMultiplier().GetRaw(),
                               subUnit.GetSecondBattleMultiplier().GetRaw()};
    AppendModifiers(values, subUnit.GetBattleModifiers());
    return values;
}

void TakeUnitRoundFigures(CUnit& unit, const std::vector<int>& values)
{
    if (values.size() < UNIT_HEAD)
        return;
    // Without the reset, the modifiers read would join those already on the unit.
    unit.ResetBattleModifiers();
    unit.SetAmphibiousMultipliers(CFixedPoint::FromRaw(values[0]), CFixedPoint::FromRaw(values[1]));
    ForEachModifier(values, UNIT_HEAD, [&unit](std::uint32_t reason, CFixedPoint attack, CFixedPoint defence) {
        unit.AddBattleModifier(reason, attack, defence);
    });
}

void TakeSubUnitRoundFigures(CSubUnit& subUnit, const std::vector<int>& values)
{
    if (values.size() < SUB_UNIT_HEAD)
        return;
    subUnit.ClearBattleModifiers();
    // The two leading multipliers are stepped over and not set, since adding the modifiers brings
    // them about again.
    ForEachModifier(values, SUB_UNIT_HEAD, [&subUnit](std::uint32_t reason, CFixedPoint first, CFixedPoint second) {
        subUnit.AddBattleModifier(static_cast<int>(reason), first, second);
    });
}
