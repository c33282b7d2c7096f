// The battle-modifier types' keys and texts and how a value folds into a
// multiplier.

#include "units/battle_modifier.h"

#include "maths/fixed_point.h"
#include "text/localised_text.h"

#include <algorithm>
#include <array>

namespace
{
constexpr std::int64_t MINIMUM_FACTOR = 10;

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
    return SaturatedRaw(std::max<std::int64_t>(std::int64_t{CFixedPoint::ONE} + value.GetRaw(), MINIMUM_FACTOR));
}

CFixedPoint ApplyBattleModifierFactor(CFixedPoint multiplier, CFixedPoint value)
{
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
