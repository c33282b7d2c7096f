// The brigade view's figures: its model text, the rows of its statistics
// list and the name it commits.

#include "screens/brigade/brigade_view.h"

#include "application/element_tooltips.h"
#include "country/country.h"
#include "country/historical_model.h"
#include "country/model_names.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/terrain.h"
#include "maths/fixed_point.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit_adjuster.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Turns one sub-unit into display strings for the brigade view: GetModelText gives the heading,
// GetRows the list, and CleanName prepares the name the view posts on closing. GetRows reads
// values from the sub-unit and its type, formats them through StatText, StatDecimals and
// StatPercent, and appends label and value pairs in display order. Nothing here is kept between
// calls or written back to the sub-unit. Numbers are fixed-point values whose raw integer counts
// thousandths, so raw 1500 means 1.5.
constexpr const char* MODEL_YELLOW = "\xA7Y";
constexpr const char* MODEL_WHITE = "\xA7W";

std::string StatText(const std::string& key)
{
    return ElementTooltips::Render(key);
}

std::string StatDecimals(CFixedPoint value, int decimals)
{
    return ThousandthsToString(value.GetRaw(), decimals);
}

std::string StatPercent(CFixedPoint value, int decimals)
{
    // A fraction becomes a percentage still counted in thousandths: raw 250, or 0.25, gives 25000,
    // which reads as 25 percent. The product is taken in 64 bits and clamped, because a raw value
    // above about 21 million would no longer fit the 32-bit argument.
    const std::int64_t percent = std::int64_t{value.GetRaw()} * 100000 / 1000;
    return ThousandthsToString(static_cast<std::int32_t>(std::clamp<std::int64_t>(percent, INT32_MIN, INT32_MAX)),
                               decimals);
}

// One table-driven row: the text key of its label, the statistic read from the type, and the
// decimals shown. Values go through StatDecimals, so a statistic shown as a percentage, such as
// softness, cannot sit in a table.
struct SStatisticRow
{
    const char* m_Key;
    EUnitStatistic m_Statistic;
    int m_Decimals;
};

// Land rows are split into two tables because GetRows puts the softness percentage between them.
constexpr SStatisticRow LAND_ROWS[] = {
    {"TRANSPORT_WEIGHT", STAT_TRANSPORT_WEIGHT, 2}, {"DEFENSIVENESS", STAT_DEFENSIVENESS, 2},
    {"TOUGHNESS", STAT_TOUGHNESS, 2},
};
constexpr SStatisticRow LAND_ATTACK_ROWS[] = {
    {"AIR_DEFENCE", STAT_AIR_DEFENCE, 2},   {"SUPPRESSION", STAT_SUPPRESSION, 2}, {"SOFT_ATTACK", STAT_SOFT_ATTACK, 2},
    {"HARD_ATTACK", STAT_HARD_ATTACK, 2},   {"AIR_ATTACK", STAT_AIR_ATTACK, 2},   {"COMBAT_WIDTH", STAT_COMBAT_WIDTH, 2},
    {"AP_ATTACK", STAT_AP_ATTACK, 2},       {"ARMOR_VALUE", STAT_ARMOR_VALUE, 2},
};
constexpr SStatisticRow NAVAL_ROWS[] = {
    {"SURFACE_DETECTION", STAT_SURFACE_DETECTION, 2},
    {"AIR_DETECTION", STAT_AIR_DETECTION, 2},
    {"SUB_DETECTION", STAT_SUB_DETECTION, 2},
    {"VISIBILITY", STAT_VISIBILITY, 2},
    {"SEA_DEFENCE", STAT_SEA_DEFENCE, 2},
    {"AIR_DEFENCE", STAT_AIR_DEFENCE, 2},
    {"AIR_ATTACK", STAT_AIR_ATTACK, 2},
    {"CONVOY_ATTACK", STAT_CONVOY_ATTACK, 2},
    {"SEA_ATTACK", STAT_SEA_ATTACK, 2},
    {"SUB_ATTACK", STAT_SUB_ATTACK, 2},
    {"SHORE_BOMBARDMENT", STAT_SHORE_BOMBARDMENT, 2},
    {"HULL", STAT_HULL, 2},
    {"POSITIONING", STAT_POSITIONING, 2},
    {"TRANSPORT_CAPABILITY", STAT_TRANSPORT_CAPABILITY, 2},
    {"AMPH_INVASION_SPEED_BONUS", STAT_AMPHIBIOUS_INVASION_SPEED, 2},
    {"AMPH_INVASION_DEFENCE_BONUS", STAT_AMPHIBIOUS_INVASION_DEFENCE, 2},
    {"CARRIER_CAPACITY", STAT_CARRIER_SIZE, 2},
};
constexpr SStatisticRow AIR_ROWS[] = {
    {"SURFACE_DEFENCE", STAT_SURFACE_DEFENCE, 2},
    {"AIR_DEFENCE", STAT_AIR_DEFENCE, 2},
    {"STRATEGIC_ATTACK", STAT_STRATEGIC_ATTACK, 2},
    {"SOFT_ATTACK", STAT_SOFT_ATTACK, 2},
    {"HARD_ATTACK", STAT_HARD_ATTACK, 2},
    {"TRANSPORT_CAPABILITY", STAT_TRANSPORT_CAPABILITY, 2},
    {"AIR_ATTACK", STAT_AIR_ATTACK, 2},
    {"SEA_ATTACK", STAT_SEA_ATTACK, 2},
};

template <std::size_t N>
void AddStatisticRows(std::vector<brigade_statistics::TRow>& rows, const CSubUnitDefinition& type,
                   const SStatisticRow (&table)[N])
{
    for (const SStatisticRow& row : table)
        rows.emplace_back(StatText(row.m_Key), StatDecimals(type.GetStatistic(row.m_Statistic), row.m_Decimals));
}

// The country whose model names a technology row shows: an exile's
// upgrades beyond what it researched itself come from its faction's first
// member.
const CCountry* GetTechnologyModelCountry(const CCountry& base, const SSubUnitUpgrade& upgrade)
{
    // The faction is asked only for an exile whose upgrade is above its own level: with a
    // researched level of 3, an upgrade at 3 keeps the exile's own model names and one at 4 takes
    // the first member's.
    if (!base.IsGovernmentInExile() || upgrade.m_Level <= base.GetTechnologyStatus().GetLevel(*upgrade.m_Technology))
        return &base;
    const CList<CCountryTag>& members = base.GetFaction().GetMembers();
    // A null result makes GetTechnologyValue print the bare level number.
    return members.IsEmpty() ? nullptr : members.begin()->GetCountry();
}

std::string GetTechnologyValue(const CSubUnit& subUnit, const CCountry* base, const SSubUnitUpgrade& upgrade)
{
    std::string value;
    if (upgrade.m_Technology->CanUpgrade())
        value += MODEL_YELLOW;
    if (upgrade.m_Technology->IsOneLevelOnly())
        value += StatText(upgrade.m_Level > 0 ? "YES" : "NO");
    else if (const CCountry* country = base != nullptr ? GetTechnologyModelCountry(*base, upgrade) : nullptr)
        value += GetModelName(*country, subUnit.GetType(), upgrade.m_Level);
    else
        value += std::to_string(upgrade.m_Level);
    // A bonus of raw 50 reads as plus 5 percent; zero or negative values add nothing.
    if (upgrade.m_Value.GetRaw() > 0)
        value += std::string(" ") + MODEL_WHITE + "(+" + StatPercent(upgrade.m_Value, 2) + "%)";
    return value;
}
} // namespace

namespace brigade_statistics
{
CCountry* GetPictureCountry(const CSubUnit& subUnit)
{
    const CCountryTag& builder = subUnit.GetBuilder();
    // Tag index 0 stands for no builder. The result can still be null, which GetNearestModelName,
    // GetRows and the view's constructor allow for.
    return builder.GetIndex() != 0 ? builder.GetCountry() : subUnit.GetOwner().GetCountry();
}

std::string GetNearestModelName(const CSubUnit& subUnit)
{
    const CCountry* country = GetPictureCountry(subUnit);
    const CHistoricalModelDataBase* models =
        country != nullptr ? country->GetHistoricalModels(subUnit.GetType().GetIndex()) : nullptr;
    // A missing country, model database or model ends in an empty name, which GetModelText and
    // CSunkenShipEntry replace with the type's name.
    const CHistoricalModel* nearest = models != nullptr ? models->FindNearestModel(subUnit) : nullptr;
    if (nearest == nullptr)
        return {};
    // The two lookups are compared by address, so the mark also appears when there is no exact
    // model at all.
    return nearest->GetName() + (nearest == models->FindExactModel(subUnit) ? "" : "+*");
}

std::string GetModelText(const CSubUnit& subUnit)
{
    const std::string model = GetNearestModelName(subUnit);
    if (model.empty())
        return subUnit.GetType().GetName();
    return std::string("(") + MODEL_YELLOW + model + MODEL_WHITE + ")\n";
}

void AddAdjusterRows(std::vector<TRow>& rows, const std::string& title, const CUnitAdjuster& adjuster)
{
    const std::pair<const char*, CFixedPoint> values[] = {{"UA_ATTACK", adjuster.GetAttack()},
                                                          {"UA_DEFENCE", adjuster.GetDefence()},
                                                          {"UA_MOVEMENT", adjuster.GetMovement()},
                                                          {"UA_ATTRITION", adjuster.GetAttrition()}};
    for (const auto& [key, value] : values)
    {
        if (value.GetRaw() == 0)
            continue;
        // Attrition is taken as a percentage already, while the other three are fractions: raw
        // 1500 shows as 1.5 percent for attrition, but raw 100 shows as 10 percent for attack.
        // Scaling attrition too would show it a hundred times too high.
        const bool attrition = std::string(key) == "UA_ATTRITION";
        const std::string figure = attrition ? StatDecimals(value, 2) : StatPercent(value, 2);
        rows.emplace_back(title + " " + StatText(key), (value.GetRaw() > 0 ? "+" : "") + figure + "%");
    }
}

std::vector<TRow> GetRows(const CSubUnit& subUnit)
{
    const CSubUnitDefinition& type = subUnit.GetType();
    std::vector<TRow> rows;
    // A row with an empty value serves as a heading, and one with both texts empty as a gap
    // between sections.
    rows.emplace_back(StatText("UNIT_STATS"), std::string());
    rows.emplace_back(StatText("BV_STRENGTH"), subUnit.GetStrengthText());
    rows.emplace_back(StatText("BV_EXPERIENCE"), StatDecimals(subUnit.GetExperience(), 1));
    if (type.IsLand())
        rows.emplace_back(StatText("MAX_STRENGTH"), FormatMenCount(type.GetStatistic(STAT_MAX_STRENGTH)));
    rows.emplace_back(StatText("DEFAULT_ORG"), StatDecimals(type.GetStatistic(STAT_DEFAULT_ORGANISATION), 1));
    rows.emplace_back(StatText("DEFAULT_MORALE"), StatPercent(type.GetStatistic(STAT_DEFAULT_MORALE), 1) + "%");
    rows.emplace_back(StatText("RADIO_STRENGTH"), StatDecimals(type.GetStatistic(STAT_RADIO_STRENGTH), 2));
    rows.emplace_back(StatText("MAXIMUM_SPEED"), StatDecimals(type.GetStatistic(STAT_MAXIMUM_SPEED), 2) + StatText("KPH"));
    rows.emplace_back(StatText("SUPPLY_CONSUMPTION"), StatDecimals(subUnit.GetSupplyConsumption(), 2));
    rows.emplace_back(StatText("FUEL_CONSUMPTION"), StatDecimals(subUnit.GetFuelConsumption(), 2));
    if (type.IsLand())
    {
        AddStatisticRows(rows, type, LAND_ROWS);
        rows.emplace_back(StatText("SOFTNESS"), StatPercent(type.GetStatistic(STAT_SOFTNESS), 0) + "%");
        AddStatisticRows(rows, type, LAND_ATTACK_ROWS);
    }
    if (type.IsNaval())
    {
        rows.emplace_back(StatText("RANGE"), StatDecimals(type.GetStatistic(STAT_RANGE), 0) + StatText("KM"));
        rows.emplace_back(StatText("DISTANCE"), StatDecimals(type.GetStatistic(STAT_DISTANCE), 1) + StatText("KM"));
        AddStatisticRows(rows, type, NAVAL_ROWS);
    }
    if (type.IsAir())
        AddStatisticRows(rows, type, AIR_ROWS);
    rows.emplace_back(std::string(), std::string());
    AddAdjusterRows(rows, StatText("NIGHT_ADJUSTER"), type.GetNightAdjuster());
    AddAdjusterRows(rows, StatText("FORT_ADJUSTER"), type.GetFortAdjuster());
    AddAdjusterRows(rows, StatText("RIVER_ADJUSTER"), type.GetRiverAdjuster());
    AddAdjusterRows(rows, StatText("AMPH_ADJUSTER"), type.GetAmphibiousAdjuster());
    // Terrain rows need the map for the terrain names; without one they are left out and the rest
    // of the list still builds.
    if (const CMap* map = CMap::GetInstance())
    {
        const std::vector<CUnitAdjuster>& adjusters = type.GetTerrainAdjusters();
        for (const CTerrain* terrain : map->GetTerrainTypes())
        {
            // The adjusters are looked up by terrain index. The bound is checked because a type
            // may have fewer adjusters than there are terrains, and the cast turns a negative
            // index into a huge one that fails the same check.
            const std::size_t index = static_cast<std::size_t>(terrain->GetIndex());
            if (index < adjusters.size())
                AddAdjusterRows(rows, terrain->GetName(), adjusters[index]);
        }
    }
    rows.emplace_back(std::string(), std::string());
    rows.emplace_back(StatText("UNIT_MODELS"), std::string());
    const CCountry* base = GetPictureCountry(subUnit);
    for (const SSubUnitUpgrade& upgrade : subUnit.GetUpgrades())
        if (upgrade.m_Technology != nullptr)
            rows.emplace_back(upgrade.m_Technology->GetName(), GetTechnologyValue(subUnit, base, upgrade));
    return rows;
}

std::string CleanName(const std::string& typed)
{
    // Characters are dropped before the blanks are trimmed, so that spaces just inside removed
    // quotes go as well: quote, space, Alpha, space, quote becomes Alpha. Spaces between words
    // stay.
    std::string name;
    // The cast keeps bytes above 127, which a signed char would make negative and so fail the test
    // against 32.
    for (const char character : typed)
        if (static_cast<unsigned char>(character) >= 32 && character != '"')
            name += character;
    const auto isBlank = [](char character) { return character == ' '; };
    const auto first = std::find_if_not(name.begin(), name.end(), isBlank);
    const auto last = std::find_if_not(name.rbegin(), name.rend(), isBlank).base();
    // For a name of blanks only, first is the end and last the beginning, so the comparison fails
    // and the result is empty; building a string from that reversed pair would be invalid.
    return first < last ? std::string(first, last) : std::string();
}
} // namespace brigade_statistics
