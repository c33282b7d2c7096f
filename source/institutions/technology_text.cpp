// The texts of technologies: names, descriptions, requirements, tooltips and
// the lines of their effect values.

#include "institutions/technology.h"

#include "country/country.h"
#include "country/country_database.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Closes the colour of a value in the tactic, unit group and order lines; the table and decay
// lines end with COLOUR_WHITE instead.
constexpr const char* PREVIOUS = "\xA7!";

// Picks colour and sign of a line. Fixed values are green without a plus, rising ones are good
// when positive, falling ones good when negative, and a flag prints its text with no number.
enum ELineForm
{
    FORM_FIXED,
    FORM_RISING,
    FORM_FALLING,
    FORM_FLAG,
};

// What follows the number. Independent of m_Percent, which scales the number: a row may be
// multiplied by 100 and show no percent sign, or show the sign on an unscaled value.
enum ESuffix
{
    SUFFIX_PERCENT,
    SUFFIX_PLAIN,
    SUFFIX_HOURS,
};

struct SEffectLine
{
    int m_Value;  // an ETechValue, or -1 and -2 for the two flags
    const char* m_Key;
    ELineForm m_Form;
    // True for a value stored as a fraction, which Number multiplies by 100.
    bool m_Percent;
    int m_Decimals;
    ESuffix m_Suffix;
};

// Negative so that neither flag can be taken for a value index; a row holding one needs FORM_FLAG,
// since all other forms cast m_Value to ETechValue and look it up.
constexpr int ALLOW_ESCORTS = -1;
constexpr int LISTENING_STATION = -2;

// The rows are printed in this order, so moving one moves its line in the tooltip.
constexpr SEffectLine EFFECT_LINES[] = {
    {TECH_GROUND_DEFENCE_EFFIENCY, "GDE_FROM_TECH", FORM_FIXED, true, 2, SUFFIX_PERCENT},
    {TECH_DIG_IN_CAP, "DIGIN_FROM_TECH", FORM_FIXED, false, 0, SUFFIX_PLAIN},
    {TECH_ATTACK_DELAY, "ATTACK_DELAY_FROM_TECH", FORM_FIXED, false, 0, SUFFIX_HOURS},
    {TECH_DIVISION_SIZE, "DIVISION_SIZE_FROM_TECH", FORM_RISING, false, 0, SUFFIX_PLAIN},
    {TECH_SUPPLY_TRANSFER_COST, "SUPPLY_TRANSFER_COST_TECH", FORM_FALLING, false, 2, SUFFIX_PLAIN},
    {TECH_SUPPLY_THROUGHPUT, "SUPPLY_THROUGHPUT_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_REFINERY_EFFICIENCY, "REFINERY_EFFICIENCY_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_RADAR_EFFICIENCY, "RADAR_EFFICIENCY_TECH", FORM_RISING, true, 2, SUFFIX_PLAIN},
    {TECH_RADIO_STRENGTH, "RADIO_STRENGTH_TECH", FORM_RISING, false, 0, SUFFIX_PERCENT},
    {TECH_DECRYPTION, "DECRYPTION_TECH", FORM_RISING, false, 1, SUFFIX_PLAIN},
    {TECH_ENCRYPTION, "ENCRYPTION_TECH", FORM_RISING, false, 1, SUFFIX_PLAIN},
    {TECH_CONVOY_BUILD_COST, "CONVOY_COST_TECH", FORM_RISING, false, 0, SUFFIX_PLAIN},
    {TECH_CONVOY_BUILD_TIME, "CONVOY_TIME_TECH", FORM_RISING, false, 0, SUFFIX_PLAIN},
    {TECH_ESCORT_BUILD_COST, "ESCORT_COST_TECH", FORM_RISING, false, 0, SUFFIX_PLAIN},
    {TECH_ESCORT_BUILD_TIME, "ESCORT_TIME_TECH", FORM_RISING, false, 0, SUFFIX_PLAIN},
    {TECH_ATTACK_MOVEMENT_SPEED, "ATTACK_MOVEMENT_SPEED_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_REINFORCE_CHANCE, "REINFORCE_CHANCE_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_UNIT_COOPERATION, "UNIT_COOP_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_NAVAL_BASE_EFFICIENCY, "NAVAL_BASE_EFF_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_TARGETING_CHANCE, "TARGET_CHANCE_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_TARGETING_CHOICE, "TARGET_CHOICE_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_ESCORT_EFFICIENCY, "ESCORT_EFFICIENCY_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {ALLOW_ESCORTS, "ALLOW_ESCORTS_TECH", FORM_FLAG, false, 0, SUFFIX_PLAIN},
    {LISTENING_STATION, "LISTENING_STATION_TECH", FORM_FLAG, false, 0, SUFFIX_PLAIN},
    {TECH_CASUALTY_TRICKLEBACK, "CASUALTY_TRICKLEBACK_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_MAXIMUM_ATTRITION, "MAX_ATTRITION_TECH", FORM_FALLING, true, 2, SUFFIX_PERCENT},
    {TECH_MANPOWER_GAIN, "MANPOWER_GAIN_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_IC_MODIFIER, "IC_MOD_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_IC_EFFICIENCY, "IC_EFFICIENCY_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_ENERGY_TO_OIL_CONVERSION, "ENERGY_TO_OIL_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_IC_TO_SUPPLIES, "IC_TO_SUPPLIES_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_PROVINCIAL_AA_EFFICIENCY, "PROV_AA_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_COMBAT_EFFICIENCY, "COMBAT_EFF_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_RESEARCH_EFFICIENCY, "RESEARC_EFF_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_METAL_PRODUCTION, "METAL_PROD_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_RARES_PRODUCTION, "RARES_PROD_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_ENERGY_PRODUCTION, "ENERGY_PROD_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_LEADERSHIP_GAIN, "LEADERSHIP_GAIN_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_NUCLEAR_PRODUCTION, "NUKE_PROD_GAIN_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_RADAR_IMPACT, "RADAR_IMPACT_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_REPAIR_RATE, "REPAIR_RATE_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_BOMBER_TARGETING, "BOMBER_TARGET_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_FIGHTER_TARGETING, "FIGHTER_TARGET_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_FRONTLINE_FOCUS, "FRONTLINE_FOCUS_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_RESERVE_FOCUS, "RESERVE_FOCUS_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
    {TECH_NAVAL_AIR_TARGET_CHANCE, "NAVAL_AIR_TARGET_CHANCE_TECH", FORM_RISING, true, 2, SUFFIX_PERCENT},
};

std::string Loc(const std::string& key)
{
    return GetLocalisedText(key);
}

// The value at the level, times 100 for percent rows, as text.
std::string Number(CFixedPoint value, std::int64_t factor, bool percent, int decimals)
{
    // Value and factor are both in thousandths, hence the division. A raw 50 (0.05) at level 2 has
    // factor 2000 and gives 100; as a percentage that becomes 10000, which is 10 in thousandths.
    std::int64_t shown = std::int64_t{value.GetRaw()} * factor / 1000;
    if (percent)
        shown = shown * 100000 / 1000;
    // Clamped while still 64 bits wide: a large level could push the product past 32 bits, and the
    // cast below would then turn it into an unrelated number.
    shown = std::clamp<std::int64_t>(shown, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    return ThousandthsToString(static_cast<std::int32_t>(shown), decimals);
}

// Each suffix also resets the colour and ends the line, so callers add no newline of their own.
std::string Suffix(ESuffix suffix)
{
    switch (suffix)
    {
    case SUFFIX_PERCENT: return std::string("%") + COLOUR_WHITE + "\n";
    case SUFFIX_HOURS: return " " + Loc("AD_HOURS") + COLOUR_WHITE + "\n";
    default: return std::string(COLOUR_WHITE) + "\n";
    }
}

void AppendValueLine(std::string& out, const SEffectLine& line, CFixedPoint value, std::int64_t factor)
{
    // Tests the value for one level, not the product, so an effect the technology has still gets
    // its line when the factor is 0.
    if (value.GetRaw() == 0)
        return;
    out += Loc(line.m_Key);
    switch (line.m_Form)
    {
    // Colour and plus follow the sign of the value for one level; the factor plays no part in
    // them.
    case FORM_FIXED: out += std::string(": ") + COLOUR_GREEN; break;
    case FORM_RISING: out += std::string(": ") + (value.GetRaw() > 0 ? std::string(COLOUR_GREEN) + "+" : COLOUR_RED); break;
    default: out += std::string(": ") + (value.GetRaw() < 0 ? COLOUR_GREEN : std::string(COLOUR_RED) + "+"); break;
    }
    out += Number(value, factor, line.m_Percent, line.m_Decimals) + Suffix(line.m_Suffix);
}

void AppendScalarLines(std::string& out, const CTechStatistics& effects, std::int64_t factor)
{
    for (const SEffectLine& line : EFFECT_LINES)
    {
        // Flags take this other path because they have no number to scale; they read the same at
        // every level. Any flag row other than ALLOW_ESCORTS is answered by HasListeningStation,
        // so a third flag needs its own case here.
        if (line.m_Form != FORM_FLAG)
            AppendValueLine(out, line, effects.GetValue(static_cast<ETechValue>(line.m_Value)), factor);
        else if (line.m_Value == ALLOW_ESCORTS ? effects.AllowsEscorts() : effects.HasListeningStation())
            out += Loc(line.m_Key) + COLOUR_WHITE + "\n";
    }
}

void AppendGroupLines(std::string& out, const CTechStatistics& effects, std::int64_t factor)
{
    // Values and groups share one index. A value beyond the last group still gets a line, but
    // without a group's name.
    const std::vector<SUnitGroup>& groups = CSubUnitDataBase::GetInstance().GetUnitGroups();
    const std::vector<CFixedPoint>& values = effects.GetUnitGroupValues();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].GetRaw() != 0)
            out += Loc(i < groups.size() ? groups[i].m_Name : std::string()) + ": " + COLOUR_GREEN + "+" +
                   Number(values[i], factor, true, 0) + "%" + PREVIOUS + "\n";
}

void AppendOrderLines(std::string& out, const CTechStatistics& effects, std::int64_t factor)
{
    for (int order = 0; order < ORDER_COUNT; ++order)
    {
        // The ORD_EFF and ORD_RED texts are joined straight to this name, so any space between
        // them has to come from the localised text.
        const std::string name = Loc(std::string(GetMissionKeyword(order)));
        const CFixedPoint efficiency = effects.GetOrderEfficiency(order);
        if (efficiency.GetRaw() != 0)
            out += name + Loc("ORD_EFF") + (efficiency.GetRaw() > 0 ? std::string(" ") + COLOUR_GREEN + "+" : std::string(" ") + COLOUR_RED) +
                   Number(efficiency, factor, true, 1) + "%" + PREVIOUS + "\n";
        // The colours are the reverse of the efficiency above: a positive value is red with a
        // plus, a negative one green.
        const CFixedPoint reduction = effects.GetOrderReduction(order);
        if (reduction.GetRaw() != 0)
            out += name + Loc("ORD_RED") + (reduction.GetRaw() > 0 ? std::string(" ") + COLOUR_RED + "+" : std::string(" ") + COLOUR_GREEN) +
                   Number(reduction, factor, true, 1) + "%" + PREVIOUS + "\n";
    }
}

// Appends one line per category with a nonzero decay, stopping at the shorter of the two lists.
// Negative decay is shown green, as the favourable direction.
void AppendDecayLines(std::string& out, const CTechStatistics& effects, std::int64_t factor)
{
    const std::vector<CTechnologyCategory*>& categories = GetTechnologies().GetCategories();
    const std::vector<CFixedPoint>& decay = effects.GetDecay();
    bool first = true;
    for (std::size_t i = 0; i < decay.size() && i < categories.size(); ++i)
    {
        if (decay[i].GetRaw() == 0)
            continue;
        // A blank line sets the block apart from what is already in the text. It is written only
        // once a nonzero decay turns up, and not when the text is still empty.
        if (first && !out.empty())
            out += "\n";
        first = false;
        out += categories[i]->GetName() + " " + Loc("DECAY") + ": " +
               (decay[i].GetRaw() < 0 ? std::string(COLOUR_GREEN) : std::string(COLOUR_RED) + "+") + Number(decay[i], factor, true, 1) +
               "%" + COLOUR_WHITE + "\n";
    }
}

// Relies on the lookup handing back the key itself when it has no text, so a text identical to its
// key also counts as missing.
bool IsMissing(const std::string& key, const std::string& text)
{
    return text == key;
}

std::string TagText(const CCountryTag& tag)
{
    return std::string(tag.GetLetters());
}
} // namespace

// Builds the text from values held for one level, multiplying them by the level while printing;
// the statistics stay unchanged. Decay has to come last, because its separating blank line depends
// on whether earlier lines were written.
std::string GetEffectsText(const CTechStatistics& effects, int level)
{
    // The level in thousandths, as Number expects: level 3 gives 3000. Widened first so that the
    // multiplication is done in 64 bits.
    const std::int64_t factor = std::int64_t{level} * 1000;
    std::string out;
    AppendScalarLines(out, effects, factor);
    // Tactic values are already in percent, so they are not multiplied by 100: a raw 5000 at level
    // 2 prints as 10 with a percent sign.
    const std::vector<CFixedPoint>& tactics = effects.GetTacticValues();
    for (std::size_t i = 0; i < tactics.size(); ++i)
        if (tactics[i].GetRaw() != 0)
            out += GetCombatTacticLookup().GetName(static_cast<int>(i)) + ": " + COLOUR_GREEN + "+" + Number(tactics[i], factor, false, 0) + "%" + PREVIOUS + "\n";
    AppendGroupLines(out, effects, factor);
    AppendOrderLines(out, effects, factor);
    AppendDecayLines(out, effects, factor);
    return out;
}

// Tries the most specific text first. For key "x", level 2 and tag ABC the order is
// "ABC_x_2_desc", "x_2_desc", "x_desc".
std::string CTechnology::GetDescription(int level, const CCountryTag& tag) const
{
    const std::string levelKey = m_Key + "_" + std::to_string(level) + "_desc";
    const std::string countryKey = TagText(tag) + "_" + levelKey;
    if (std::string text = Loc(countryKey); !IsMissing(countryKey, text))
        return text;
    if (std::string text = Loc(levelKey); !IsMissing(levelKey, text))
        return text;
    // The last resort is not tested, so a technology without any description yields whatever the
    // lookup returns for this key.
    return Loc(m_Key + "_desc");
}

// Replaces the contents of out and returns the same string. The requirements are described from
// the viewpoint of the tagged country.
std::string& CTechnology::GetRequirementsText(const CCountryTag& tag, std::string& out) const
{
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
    // A tag with no country counts as level 0, which leads to the list of requirements.
    const int level = country != nullptr ? country->GetTechnologyStatus().GetLevel(*this) : 0;
    // Asks whether the next level lies outside 0 to 1. At level 0 the next is 1 and the
    // requirements are listed; at level 1 it is 2 and the technology counts as done. Technologies
    // with more levels list their requirements at any level.
    if (IsOneLevelOnly() && (level + 1 < 0 || level + 1 > 1))
        out = Loc("ALREADY_RESEARCHED");
    else
    {
        CEventScope scope(0, nullptr);
        scope.SetCountry(tag);
        out = m_Allow.GetListDescription(scope, false, 0);
    }
    return out;
}

// Writes unlocks, then unit upgrades, then the general effects into out, dropping its former
// contents. The filter narrows only the upgrades to one unit type; unlocks and effects appear
// regardless.
std::string& CTechnology::GetTooltip(std::string& out, int level, const CSubUnitDefinition* filter,
                                     const CCountryTag& tag) const
{
    out.clear();
    const std::string letters = TagText(tag);
    // Has to be worked out before a negative level is replaced by 1, or a level below -1 would
    // show the unlocks too. They appear for -1, 0 and 1, and not from level 2 on.
    const bool unlocks = level >= -1 && level < 2;
    if (level < 0)
        level = 1;
    if (unlocks)
    {
        for (const CSubUnitDefinition* type : m_ActivatedUnits)
            if (type->AcceptsName(letters))
                out += Loc("ENABLE_UNIT_TECH") + " " + COLOUR_YELLOW + type->GetName() + COLOUR_WHITE + "\n";
        // The pointer is followed without a null test, so a technology that unlocks no building
        // must still point to a building object, one that is not valid.
        if (m_ActivatedBuilding->IsValid())
            out += Loc("ENABLE_BUILDING_TECH") + " " + COLOUR_YELLOW + m_ActivatedBuilding->GetName() + COLOUR_WHITE + "\n";
    }
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    for (const CSubUnitDefinition* upgrade : m_UnitUpgrades)
    {
        // The upgrade entry holds the statistics gained; the type in the database with the same
        // index supplies the name and the test of whether this country may use it.
        const CSubUnitDefinition& type = types.GetByIndex(upgrade->GetIndex());
        if (!type.AcceptsName(letters) || (filter != nullptr && upgrade->GetKey() != filter->GetKey()))
            continue;
        // Scaled on a copy, because the upgrade belongs to the technology and must keep its values
        // for one level for the next call.
        CSubUnitDefinition copy(*upgrade);
        // The factor is in thousandths, so level 3 becomes 3000. The cap keeps levels above about
        // 2.1 million from overflowing the 32-bit raw value.
        copy.ScaleBy(CFixedPoint::FromRaw(static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{level} * 1000, std::numeric_limits<std::int32_t>::max()))));
        std::string text = copy.GetStatisticsText("", true);
        if (filter != nullptr)
        {
            // With a filter the statistics keep their own lines and no type name. A block of three
            // or more lines is set off by a blank line, unless out is still practically empty.
            if (std::count(text.begin(), text.end(), '\n') >= 3 && out.size() >= 2)
                out += "\n";
            out += text;
            continue;
        }
        // Without a filter each type is squeezed into one line: "a \nb \n" becomes "a, b, ". Only
        // newlines preceded by a space are joined. The search restarts from the beginning each
        // time, and ends because every replacement removes a newline.
        for (std::size_t at = text.find(" \n"); at != std::string::npos; at = text.find(" \n"))
            text.replace(at, 2, ", ");
        out += type.GetName() + ": " + text + "\n";
    }
    // Uses the adjusted level, so a negative level shows the effects of one level, matching the
    // upgrades above; level 0 shows them multiplied by 0.
    out += GetEffectsText(*this, level);
    return out;
}
