// Unit types: reading a type's block, copying, the upgrade arithmetic, the
// strength rating and the statistics text.

#include "units/subunit_definition.h"

#include "institutions/technology.h"
#include "map/map.h"
#include "map/terrain.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace
{
// Turns a type's block into numbers and adjusters, then combines, rates and prints them. Reading
// goes key by key through ReadMember, which tries the statistics table, the flags, the other
// keywords and last the map's terrain names. Upgrades and combined units are built by CopyTo,
// ScaleBy, AddFrom and DivideBy on records of the same class, with values held in thousandths and
// saturated to 32 bits. The map's terrain types must be there before a type is made, and the unit
// groups before its block is read, because both are looked up on the spot.
struct SStatisticKey
{
    int m_Token;
    EUnitStatistic m_Statistic;
};

// A statistic is readable from a type's block only through its entry here. Without one its key
// falls through to the terrain lookup, and unless a terrain bears that name it is logged as
// unknown. The order of entries has no effect, since the destination is named in each.
constexpr SStatisticKey STATISTIC_KEYS[] = {
    {TOKEN_completion_size, STAT_COMPLETION_SIZE},
    {TOKEN_combat_width, STAT_COMBAT_WIDTH},
    {TOKEN_max_strength, STAT_MAX_STRENGTH},
    {TOKEN_default_organisation, STAT_DEFAULT_ORGANISATION},
    {TOKEN_default_morale, STAT_DEFAULT_MORALE},
    {TOKEN_build_cost_ic, STAT_BUILD_COST_IC},
    {TOKEN_build_cost_manpower, STAT_BUILD_COST_MANPOWER},
    {TOKEN_build_time, STAT_BUILD_TIME},
    {TOKEN_repair_cost_multiplier, STAT_REPAIR_COST_MULTIPLIER},
    {TOKEN_maximum_speed, STAT_MAXIMUM_SPEED},
    {TOKEN_transport_weight, STAT_TRANSPORT_WEIGHT},
    {TOKEN_supply_consumption, STAT_SUPPLY_CONSUMPTION},
    {TOKEN_fuel_consumption, STAT_FUEL_CONSUMPTION},
    {TOKEN_officers, STAT_OFFICERS},
    {TOKEN_defensiveness, STAT_DEFENSIVENESS},
    {TOKEN_toughness, STAT_TOUGHNESS},
    {TOKEN_softness, STAT_SOFTNESS},
    {TOKEN_air_defence, STAT_AIR_DEFENCE},
    {TOKEN_armor_value, STAT_ARMOR_VALUE},
    {TOKEN_suppression, STAT_SUPPRESSION},
    {TOKEN_soft_attack, STAT_SOFT_ATTACK},
    {TOKEN_hard_attack, STAT_HARD_ATTACK},
    {TOKEN_ap_attack, STAT_AP_ATTACK},
    {TOKEN_air_attack, STAT_AIR_ATTACK},
    {TOKEN_transport_capability, STAT_TRANSPORT_CAPABILITY},
    {TOKEN_range, STAT_RANGE},
    {TOKEN_distance, STAT_DISTANCE},
    {TOKEN_surface_detection, STAT_SURFACE_DETECTION},
    {TOKEN_air_detection, STAT_AIR_DETECTION},
    {TOKEN_sub_detection, STAT_SUB_DETECTION},
    {TOKEN_visibility, STAT_VISIBILITY},
    {TOKEN_sea_defence, STAT_SEA_DEFENCE},
    {TOKEN_convoy_attack, STAT_CONVOY_ATTACK},
    {TOKEN_sea_attack, STAT_SEA_ATTACK},
    {TOKEN_sub_attack, STAT_SUB_ATTACK},
    {TOKEN_shore_bombardment, STAT_SHORE_BOMBARDMENT},
    {TOKEN_surface_defence, STAT_SURFACE_DEFENCE},
    {TOKEN_hull, STAT_HULL},
    {TOKEN_strategic_attack, STAT_STRATEGIC_ATTACK},
    {TOKEN_radio_strength, STAT_RADIO_STRENGTH},
    {TOKEN_positioning, STAT_POSITIONING},
    {TOKEN_amphibious_invasion_speed, STAT_AMPHIBIOUS_INVASION_SPEED},
    {TOKEN_amphibious_invasion_defence, STAT_AMPHIBIOUS_INVASION_DEFENCE},
    {TOKEN_carrier_size, STAT_CARRIER_SIZE},
};

// Upgrades and aggregates leave these alone.
bool IsScaled(int statistic)
{
    // Both are properties of the type itself, so a 10% upgrade must not change them and adding
    // several types together must not sum them.
    return statistic != STAT_COMPLETION_SIZE && statistic != STAT_REPAIR_COST_MULTIPLIER;
}

// One row of the statistics text; the row decides the number format and which sign of the value
// counts as good.
struct SStatisticLine
{
    const char* m_Key;
    EUnitStatistic m_Statistic;
    int m_Decimals;
    // False for costs, weights and the like: there a positive value gets the R marker and a
    // reduction the G marker.
    bool m_HigherIsBetter;
    const char* m_Suffix;  // a text key, or null
};

// The order here is the order on screen. Completion size and the repair cost multiplier have no
// row, so they are not printed.
constexpr SStatisticLine STATISTIC_LINES[] = {
    {"MAX_STRENGTH", STAT_MAX_STRENGTH, 0, true, nullptr},
    {"NEEDED_OFFICERS", STAT_OFFICERS, 0, true, nullptr},
    {"DEFAULT_ORG", STAT_DEFAULT_ORGANISATION, 1, true, nullptr},
    {"DEFAULT_MORALE", STAT_DEFAULT_MORALE, 1, true, nullptr},
    {"BUILD_COST_IC", STAT_BUILD_COST_IC, 2, false, "IC"},
    {"BUILD_COST_MP", STAT_BUILD_COST_MANPOWER, 2, false, nullptr},
    {"BUILD_TIME", STAT_BUILD_TIME, 0, false, "DAYS"},
    {"MAXIMUM_SPEED", STAT_MAXIMUM_SPEED, 2, true, "KPH"},
    {"TRANSPORT_WEIGHT", STAT_TRANSPORT_WEIGHT, 2, false, nullptr},
    {"SUPPLY_CONSUMPTION", STAT_SUPPLY_CONSUMPTION, 2, false, nullptr},
    {"FUEL_CONSUMPTION", STAT_FUEL_CONSUMPTION, 2, false, nullptr},
    {"DEFENSIVENESS", STAT_DEFENSIVENESS, 2, true, nullptr},
    {"TOUGHNESS", STAT_TOUGHNESS, 2, true, nullptr},
    {"SOFTNESS", STAT_SOFTNESS, 2, false, nullptr},
    {"ARMOR_VALUE", STAT_ARMOR_VALUE, 2, true, nullptr},
    {"AIR_DEFENCE", STAT_AIR_DEFENCE, 2, true, nullptr},
    {"SUPPRESSION", STAT_SUPPRESSION, 2, true, nullptr},
    {"SOFT_ATTACK", STAT_SOFT_ATTACK, 2, true, nullptr},
    {"HARD_ATTACK", STAT_HARD_ATTACK, 2, true, nullptr},
    {"AP_ATTACK", STAT_AP_ATTACK, 2, true, nullptr},
    {"AIR_ATTACK", STAT_AIR_ATTACK, 2, true, nullptr},
    {"COMBAT_WIDTH", STAT_COMBAT_WIDTH, 2, false, nullptr},
    {"TRANSPORT_CAPABILITY", STAT_TRANSPORT_CAPABILITY, 2, true, nullptr},
    {"AMPH_INVASION_SPEED_BONUS", STAT_AMPHIBIOUS_INVASION_SPEED, 2, true, nullptr},
    {"AMPH_INVASION_DEFENCE_BONUS", STAT_AMPHIBIOUS_INVASION_DEFENCE, 2, true, nullptr},
    {"RANGE", STAT_RANGE, 0, true, "KM"},
    {"DISTANCE", STAT_DISTANCE, 1, true, "KM"},
    {"SURFACE_DETECTION", STAT_SURFACE_DETECTION, 2, true, nullptr},
    {"AIR_DETECTION", STAT_AIR_DETECTION, 2, true, nullptr},
    {"SUB_DETECTION", STAT_SUB_DETECTION, 2, true, nullptr},
    {"VISIBILITY", STAT_VISIBILITY, 2, false, nullptr},
    {"SEA_DEFENCE", STAT_SEA_DEFENCE, 2, true, nullptr},
    {"CONVOY_ATTACK", STAT_CONVOY_ATTACK, 2, true, nullptr},
    {"SEA_ATTACK", STAT_SEA_ATTACK, 2, true, nullptr},
    {"SUB_ATTACK", STAT_SUB_ATTACK, 2, true, nullptr},
    {"SHORE_BOMBARDMENT", STAT_SHORE_BOMBARDMENT, 2, true, nullptr},
    {"SURFACE_DEFENCE", STAT_SURFACE_DEFENCE, 2, true, nullptr},
    {"STRATEGIC_ATTACK", STAT_STRATEGIC_ATTACK, 2, true, nullptr},
    {"RADIO_STRENGTH", STAT_RADIO_STRENGTH, 2, false, nullptr},
    {"HULL", STAT_HULL, 2, true, nullptr},
    {"POSITIONING", STAT_POSITIONING, 2, true, nullptr},
    {"CARRIER_CAPACITY", STAT_CARRIER_SIZE, 2, true, nullptr},
};

const std::vector<CTerrain*>& GetMapTerrainTypes()
{
    // Static because the function returns a reference; a local empty list would be gone by the
    // time the caller used it.
    static const std::vector<CTerrain*> none;
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetTerrainTypes() : none;
}

// Adds in 64 bits and lets ScaleSaturated bring the sum back to 32, so two large values stop at
// the limit instead of wrapping round. FromRaw(1) is the smallest unit, a neutral factor for raw
// numbers, not the value 1.000.
CFixedPoint Add(CFixedPoint a, CFixedPoint b)
{
    return ScaleSaturated(CFixedPoint::FromRaw(1), static_cast<std::int64_t>(a.GetRaw()) + b.GetRaw(), 1);
}

std::string StatisticLine(const SStatisticLine& line, std::int32_t raw, const std::string& prefix, bool showPlus)
{
    // A rise of 500 in soft attack is favourable, a rise of 500 in build time is not, and -500 in
    // build time is. Zero would count as unfavourable, but GetStatisticsText skips zero statistics
    // beforehand.
    const bool favourable = line.m_HigherIsBetter ? raw >= 1 : raw <= -1;
    std::string text = prefix + GetLocalisedText(line.m_Key);
    text += favourable ? " \xA7G" : " \xA7R";
    // Only the plus has to be added by hand; a negative number is handed to the conversion with
    // its sign.
    if (showPlus && raw > 0)
        text += "+";
    text += ThousandthsToString(raw, line.m_Decimals);
    text += "\xA7W ";
    if (line.m_Suffix != nullptr)
        text += GetLocalisedText(line.m_Suffix);
    text += " \n";
    return text;
}

// A plain decimal conversion: text that is no number gives 0.
int ReadPlainInt(CReader& reader)
{
    // A block has no single value to convert. It is skipped whole so that reading continues at the
    // next key and not inside the braces.
    if (reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return 0;
    }
    // Conversion stops at the first character that does not fit, so "12abc" gives 12 and "2.5"
    // gives 2. The copy into a string supplies the terminating null that strtol needs.
    const long value = std::strtol(std::string(reader.GetValueText()).c_str(), nullptr, 10);
    // long can be wider than int; without the clamp a huge number would be cut to its low bits and
    // might even change sign.
    return static_cast<int>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

void AppendAdjusterLine(std::string& text, const std::string& label, const CUnitAdjuster& adjuster)
{
    // An adjuster without any text adds nothing, so no label stands alone on a line.
    const std::string description = adjuster.GetText();
    if (!description.empty())
        text += label + ": " + description + "\n";
}
} // namespace

bool CSubUnitAmphibiousMult::ReadMember(CReader& reader, int)
{
    CFixedPoint value;
    if (reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return true;
    }
    reader.ReadFixedPoint(value);
    // Names are kept as text because the type named may be read later than this one;
    // PostProcessDependencies turns them into indices when all types are known.
    m_Pairs.emplace_back(std::string(reader.GetKeyText()), value);
    return true;
}

void CSubUnitAmphibiousMult::PostProcessDependencies(const CSubUnitDataBase& database)
{
    // Starts again from zeros sized to the present type count, so running this again after another
    // load leaves no old values behind.
    m_ByIndex.assign(static_cast<std::size_t>(database.GetTypeCount()), CFixedPoint());
    for (const auto& [name, value] : m_Pairs)
    {
        const CSubUnitDefinition* type = database.FindByName(name);
        // Validity is tested before the index is used, because the null type also carries an
        // index, 0, and would otherwise write into the first type's entry.
        if (type == nullptr || !type->IsValid() || static_cast<std::size_t>(type->GetIndex()) >= m_ByIndex.size())
        {
            LOG(LOG_CATEGORY_ERROR) << "CSubUnitAmphibiousMult::PostProcessDependencies() - Invalid subunit token."
                                    << std::endl;
            continue;
        }
        m_ByIndex[static_cast<std::size_t>(type->GetIndex())] = value;
    }
}

CFixedPoint CSubUnitAmphibiousMult::GetMultiplier(int typeIndex) const
{
    // The list is empty until PostProcessDependencies has run, so before that the answer is 0 for
    // each index.
    return typeIndex >= 0 && static_cast<std::size_t>(typeIndex) < m_ByIndex.size()
               ? m_ByIndex[static_cast<std::size_t>(typeIndex)]
               : CFixedPoint();
}

// The terrain adjusters are counted here once. A type made before the map has its terrains gets
// none, and its terrain keys are then reported as unknown. Buildable starts true, so a block needs
// is_buildable only to turn it off.
CSubUnitDefinition::CSubUnitDefinition(std::string name, int index)
    : m_Name(std::move(name)),
      m_Index(index),
      m_IsBuildable(true),
      m_OnCompletion(&CNullTechnologyCategory::GetInstance()),
      m_TerrainAdjusters(GetMapTerrainTypes().size()),
      m_Sprite("Infantry")
{
    // 0.050, kept unless the block gives its own multiplier; ScaleBy and AddFrom do not touch it.
    m_Statistics[STAT_REPAIR_COST_MULTIPLIER] = CFixedPoint::FromRaw(50);
}

// The category pointer has no default in the class and GetOnCompletion dereferences it, so this
// constructor has to set it too. Unlike a database type, a scratch record starts as not buildable.
CSubUnitDefinition::CSubUnitDefinition() : m_OnCompletion(&CNullTechnologyCategory::GetInstance())
{
}

CSubUnitDefinition::~CSubUnitDefinition() = default;

void CSubUnitDefinition::WriteMembers(CWriter&) const
{
}

// Returns true once the key is one of its own, whatever the value was; false means that nothing
// was consumed and ReadMember may try the key elsewhere.
bool CSubUnitDefinition::ReadFlag(CReader& reader, int token)
{
    bool* flag = nullptr;
    switch (token)
    {
    case TOKEN_capital: flag = &m_Capital; break;
    case TOKEN_transport: flag = &m_Transport; break;
    case TOKEN_is_sub: flag = &m_IsSub; break;
    case TOKEN_is_cag: flag = &m_IsCag; break;
    case TOKEN_is_rocket: flag = &m_IsRocket; break;
    case TOKEN_is_armor: flag = &m_IsArmor; break;
    case TOKEN_is_mobile: flag = &m_IsMobile; break;
    case TOKEN_is_bomber: flag = &m_IsBomber; break;
    case TOKEN_can_paradrop: flag = &m_CanParadrop; break;
    case TOKEN_can_be_pride: flag = &m_CanBePride; break;
    default: return false;
    }
    // "no" cannot clear a flag that an earlier line set.
    if (reader.GetValueType() == TOKEN_yes)
        *flag = true;
    else if (reader.IsValueBlock())
        reader.SkipValue();
    return true;
}

void CSubUnitDefinition::ReadOnCompletion(CReader& reader)
{
    // An unknown category leaves the pointer as it was, at worst on the null category, so it never
    // becomes null.
    const std::string value = reader.ReadString();
    if (const CTechnologyCategory* category = GetTechnologies().FindCategory(value))
        m_OnCompletion = category;
    else
        LOG(LOG_CATEGORY_ERROR) << "Unknown on_completion '" << value << "' in " << reader.GetPath() << ":"
                                << reader.GetLine() << std::endl;
}

// On false the value is still unread, which ReadMember relies on when it logs the key and skips
// the value. The size check covers a map that has more terrains than it had when this type was
// made.
bool CSubUnitDefinition::ReadTerrainAdjuster(CReader& reader)
{
    const CMap* map = CMap::GetInstance();
    const CTerrain* terrain = map != nullptr ? map->FindTerrainByName(std::string(reader.GetKeyText())) : nullptr;
    if (terrain == nullptr || terrain->GetIndex() < 0 ||
        static_cast<std::size_t>(terrain->GetIndex()) >= m_TerrainAdjusters.size())
        return false;
    reader.ReadBlock(m_TerrainAdjusters[static_cast<std::size_t>(terrain->GetIndex())]);
    return true;
}

// Returns true in each case, even for an unknown key, since that one has been logged and skipped
// here. Keywords are tried before terrains, so a terrain named like a keyword cannot be reached.
bool CSubUnitDefinition::ReadMember(CReader& reader, int token)
{
    for (const SStatisticKey& key : STATISTIC_KEYS)
        if (key.m_Token == token)
        {
            CFixedPoint value;
            reader.ReadFixedPoint(value);
            // Distance is written in hundreds: 2.5 in the file is raw 2500 and is stored as
            // 250000, that is 250.000. Other statistics are stored as read.
            m_Statistics[key.m_Statistic] =
                key.m_Statistic == STAT_DISTANCE ? ScaleSaturated(value, 100, 1) : value;
            return true;
        }
    if (ReadFlag(reader, token))
        return true;
    switch (token)
    {
    case TOKEN_priority: m_Priority = ReadPlainInt(reader); return true;
    case TOKEN_model_count: m_Models.m_Count = ReadPlainInt(reader); return true;
    case TOKEN_first_model: m_Models.m_First = ReadPlainInt(reader); return true;
    case TOKEN_model_base: m_Models.m_Base = ReadPlainInt(reader); return true;
    case TOKEN_model_step: m_Models.m_Step = ReadPlainInt(reader); return true;
    case TOKEN_minimum_of_type: m_MinimumOfType = ReadPlainInt(reader); return true;
    case TOKEN_max_percentage_of_type: reader.ReadFixedPoint(m_MaxPercentageOfType); return true;
    case TOKEN_type:
        // The kinds accumulate: a second type line adds its kind and does not clear the first.
        m_IsAir |= reader.GetValueType() == TOKEN_air;
        m_IsLand |= reader.GetValueType() == TOKEN_land;
        m_IsNaval |= reader.GetValueType() == TOKEN_naval;
        if (reader.IsValueBlock())
            reader.SkipValue();
        return true;
    case TOKEN_is_buildable:
        // Unlike the flags in ReadFlag, this one follows the last line read: anything but yes
        // turns it off.
        m_IsBuildable = reader.GetValueType() == TOKEN_yes;
        if (reader.IsValueBlock())
            reader.SkipValue();
        return true;
    case TOKEN_active:
        if (reader.GetValueType() == TOKEN_no)
            m_Inactive = true;
        else if (reader.IsValueBlock())
            reader.SkipValue();
        return true;
    case TOKEN_sprite: reader.ReadString(m_Sprite); return true;
    case TOKEN_on_completion: ReadOnCompletion(reader); return true;
    case TOKEN_unit_group:
        // Stores the group's index, so the groups must be loaded before the type files. A name
        // that no group has gives the default group.
        m_UnitGroup = CSubUnitDataBase::GetInstance().FindUnitGroup(reader.ReadString()).m_Index;
        return true;
    case TOKEN_usable_by: ReadStringVector(reader, m_UsableBy); return true;
    case TOKEN_night: reader.ReadBlock(m_Night); return true;
    case TOKEN_fort: reader.ReadBlock(m_Fort); return true;
    case TOKEN_river: reader.ReadBlock(m_River); return true;
    case TOKEN_amphibious: reader.ReadBlock(m_Amphibious); return true;
    // Read into the object that copies of this type share, so they see the condition as well.
    case TOKEN_available_trigger: reader.ReadBlock(*m_AvailableTrigger); return true;
    case TOKEN_extra_amphibious_defence: reader.ReadBlock(m_AmphibiousMult); return true;
    default: break;
    }
    if (ReadTerrainAdjuster(reader))
        return true;
    LOG(LOG_CATEGORY_ERROR) << "Unknown keyword '" << reader.GetKeyText() << "' in " << reader.GetPath() << ":"
                            << reader.GetLine() << std::endl;
    // Without this the reader would stay on the unknown key's value and take its contents for
    // further keys of this type.
    reader.SkipValue();
    return true;
}

std::string CSubUnitDefinition::GetName() const
{
    return GetLocalisedText(m_Name);
}

std::string CSubUnitDefinition::GetDescription() const
{
    return GetLocalisedText(m_Name + "DESCR");
}

std::string CSubUnitDefinition::GetShortName() const
{
    return GetLocalisedText(m_Name + "_short");
}

bool CSubUnitDefinition::AcceptsName(const std::string& tag) const
{
    return m_UsableBy.empty() || std::find(m_UsableBy.begin(), m_UsableBy.end(), tag) != m_UsableBy.end();
}

// The pointers lead into this object and are meant for immediate use. A further named adjuster
// must be added here and also in CopyTo, AddFrom and GetStatisticsText, which name them one by
// one.
std::array<CUnitAdjuster*, 4> CSubUnitDefinition::GetNamedAdjusters()
{
    return {&m_Night, &m_Fort, &m_River, &m_Amphibious};
}

// Copied member by member because some members must stay the target's own; a new member left out
// here silently keeps the target's value. The terrain list is replaced along with its length,
// which gives a scratch record its terrain entries. The index goes along too, so a copy still
// matches its database type.
void CSubUnitDefinition::CopyTo(CSubUnitDefinition& target) const
{
    target.m_Name = m_Name;
    target.m_Index = m_Index;
    target.m_IsAir = m_IsAir;
    target.m_IsLand = m_IsLand;
    target.m_IsNaval = m_IsNaval;
    target.m_Capital = m_Capital;
    target.m_Transport = m_Transport;
    target.m_IsSub = m_IsSub;
    target.m_IsCag = m_IsCag;
    target.m_IsRocket = m_IsRocket;
    target.m_IsArmor = m_IsArmor;
    target.m_IsMobile = m_IsMobile;
    target.m_IsBuildable = m_IsBuildable;
    target.m_IsBomber = m_IsBomber;
    target.m_CanParadrop = m_CanParadrop;
    target.m_CanBePride = m_CanBePride;
    target.m_OnCompletion = m_OnCompletion;
    target.m_UpgradeTechnologies = m_UpgradeTechnologies;
    target.m_Night = m_Night;
    target.m_Fort = m_Fort;
    target.m_River = m_River;
    target.m_Amphibious = m_Amphibious;
    target.m_TerrainAdjusters = m_TerrainAdjusters;
    target.m_Statistics = m_Statistics;
    target.m_Priority = m_Priority;
    target.m_Models = m_Models;
    target.m_Sprite = m_Sprite;
    target.m_UnitGroup = m_UnitGroup;
}

// With a factor of 1.100 a statistic of raw 2500 becomes 2500 × 1100 / 1000 = 2750. Costs are not
// clamped here, so a small or negative delta keeps its size until AddFrom adds it to a type.
void CSubUnitDefinition::ScaleBy(CFixedPoint factor)
{
    for (int i = 0; i < STAT_COUNT; ++i)
        if (IsScaled(i))
            m_Statistics[i] = ScaleSaturated(m_Statistics[i], factor.GetRaw(), CFixedPoint::ONE);
    for (CUnitAdjuster* adjuster : GetNamedAdjusters())
        adjuster->ScaleBy(factor);
    for (CUnitAdjuster& adjuster : m_TerrainAdjusters)
        adjuster.ScaleBy(factor);
}

// Sums everything scaled, including organisation, morale and softness; a caller that wants
// averages of those calls DivideBy afterwards.
void CSubUnitDefinition::AddFrom(const CSubUnitDefinition& delta)
{
    for (int i = 0; i < STAT_COUNT; ++i)
        if (IsScaled(i))
            m_Statistics[i] = Add(m_Statistics[i], delta.m_Statistics[i]);
    m_Night.Add(delta.m_Night);
    m_Fort.Add(delta.m_Fort);
    m_River.Add(delta.m_River);
    m_Amphibious.Add(delta.m_Amphibious);
    // A scratch record has no terrain entries: only the terrains both hold.
    const std::size_t terrains = std::min(m_TerrainAdjusters.size(), delta.m_TerrainAdjusters.size());
    for (std::size_t i = 0; i < terrains; ++i)
        m_TerrainAdjusters[i].Add(delta.m_TerrainAdjusters[i]);
    // Added in 64 bits because overflow of a signed int is undefined.
    m_Priority = static_cast<int>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(m_Priority) + delta.m_Priority, INT32_MIN, INT32_MAX));
    if (delta.m_Priority > m_Priority)
    {
        m_Priority = delta.m_Priority;
        m_Sprite = delta.m_Sprite;
    }
    // The floor applies after each addition, so the order of deltas can matter: an IC cost of
    // 3.000 less 5.000 stops at 0.100, and adding 5.000 again gives 5.100, not 3.000.
    ClampCosts();
}

// Turns sums into averages for the values that make no sense as totals; strength, costs, attacks
// and the rest stay summed. Two types with softness 1.000 and 0.400 sum to 1400, and 1400 × 1000 /
// 2000 gives 0.700.
void CSubUnitDefinition::DivideBy(CFixedPoint divisor)
{
    if (divisor.GetRaw() == 0)
        return;
    for (EUnitStatistic statistic : {STAT_DEFAULT_ORGANISATION, STAT_DEFAULT_MORALE, STAT_SOFTNESS})
        m_Statistics[statistic] = ScaleSaturated(m_Statistics[statistic], CFixedPoint::ONE, divisor.GetRaw());
    for (CUnitAdjuster* adjuster : GetNamedAdjusters())
        adjuster->DivideBy(divisor);
    for (CUnitAdjuster& adjuster : m_TerrainAdjusters)
        adjuster.DivideBy(divisor);
}

void CSubUnitDefinition::ClampCosts()
{
    const CFixedPoint costFloor = CFixedPoint::FromRaw(100);
    m_Statistics[STAT_BUILD_COST_IC] = std::max(m_Statistics[STAT_BUILD_COST_IC], costFloor);
    m_Statistics[STAT_BUILD_COST_MANPOWER] = std::max(m_Statistics[STAT_BUILD_COST_MANPOWER], costFloor);
    m_Statistics[STAT_BUILD_TIME] = std::max(m_Statistics[STAT_BUILD_TIME], CFixedPoint::FromRaw(1000));
}

// The kind is tested in the order land, air, other, so a type with several kinds is rated by the
// first, and one with no kind by the naval formula.
CFixedPoint CSubUnitDefinition::GetStrengthRating() const
{
    const auto raw = [this](EUnitStatistic statistic) {
        return static_cast<std::int64_t>(m_Statistics[statistic].GetRaw());
    };
    // One thousandth, not 1.000: it lets ScaleSaturated divide and saturate a plain 64-bit number.
    const CFixedPoint one = CFixedPoint::FromRaw(1);
    if (m_IsLand)
    {
        const std::int64_t attacks = raw(STAT_SOFT_ATTACK) + raw(STAT_HARD_ATTACK) + raw(STAT_AP_ATTACK);
        const std::int64_t protection = (raw(STAT_TOUGHNESS) + raw(STAT_DEFENSIVENESS)) / 10;
        // The sum saturated to 32 bits times a factor within 33 bits fits in 64.
        const std::int64_t sum = ScaleSaturated(one, attacks + protection + raw(STAT_ARMOR_VALUE), 1).GetRaw();
        // Softness lowers the rating: at 1.000 the sum counts once, at 0 twice. Attacks of 3000
        // and toughness plus defensiveness of 10000 give 3000 + 1000 = 4000; with softness 0.400
        // that is 4000 × 1600 / 1000 = 6400, or 6.400.
        return ScaleSaturated(one, sum * (2000 - raw(STAT_SOFTNESS)), 1000);
    }
    if (m_IsAir)
        return ScaleSaturated(one, raw(STAT_AIR_ATTACK) + raw(STAT_AIR_DEFENCE) + 500, 1);
    // The constant 0.500 keeps a ship without sea attack or defence above zero. It is saturated
    // before the product so that the multiplication by hull fits in 64 bits. Sea attack 2.000,
    // defence 1.000 and hull 2.000 give 3500 × 2000 / 1000 = 7.000; a hull of 0 gives 0.
    const std::int64_t sea = ScaleSaturated(one, 500 + raw(STAT_SEA_ATTACK) + raw(STAT_SEA_DEFENCE), 1).GetRaw();
    return ScaleSaturated(one, sea * raw(STAT_HULL), 1000);
}

// The first matching test wins, so the order is part of the result: a garrison brigade with low
// softness is still 5, not 3. Named slots are compared by index, so a private copy made by CopyTo
// is classed like its database type.
int CSubUnitDefinition::GetLandRoleClass() const
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    const auto is = [this, &database](ESubUnitSlot slot) { return database.GetSlot(slot).GetIndex() == m_Index; };
    if (m_Statistics[STAT_RADIO_STRENGTH].GetRaw() > 1000)
        return 0;
    if (is(SLOT_POLICE_BRIGADE) || is(SLOT_GARRISON_BRIGADE) || is(SLOT_MILITIA_BRIGADE))
        return 5;
    if (is(SLOT_BERGSJAEGER_BRIGADE))
        return 6;
    if (is(SLOT_MARINE_BRIGADE))
        return 7;
    if (is(SLOT_PARATROOPER_BRIGADE))
        return 8;
    if (m_Statistics[STAT_SOFTNESS].GetRaw() < 500)
        return 3;
    if (m_Statistics[STAT_COMBAT_WIDTH].GetRaw() < 1000)
        return 1;
    // A type of softness 0.800 and width 1.000 gets here; at speed 6.000 it is 4, at 5.999 it is
    // 2.
    return m_Statistics[STAT_MAXIMUM_SPEED].GetRaw() >= 6000 ? 4 : 2;
}

std::string CSubUnitDefinition::GetSpeedText() const
{
    const std::int32_t raw = m_Statistics[STAT_MAXIMUM_SPEED].GetRaw();
    // The second remainder makes the fraction non-negative for negative speeds too: -1500 gives
    // -500, then 500.
    const std::int32_t fraction = ((raw % 1000) + 1000) % 1000;
    // Distance to the nearest whole number on either side. Raw 1950 is 50 away and is shown
    // without decimals, 1500 is 500 away and gets two.
    const std::int32_t distance = std::min(fraction, 1000 - fraction);
    return ThousandthsToString(raw, raw < 2000 && distance > 90 ? 2 : 0);
}

std::string CSubUnitDefinition::GetExactSpeedText() const
{
    const std::int32_t raw = m_Statistics[STAT_MAXIMUM_SPEED].GetRaw();
    return ThousandthsToString(raw, raw % 1000 != 0 ? 2 : 0);
}

std::string CSubUnitDefinition::GetStatisticsText(const std::string& prefix, bool showPlus) const
{
    std::string text;
    for (const SStatisticLine& line : STATISTIC_LINES)
    {
        const CFixedPoint value = m_Statistics[line.m_Statistic];
        if (value.GetRaw() == 0)
            continue;
        // Morale is shown as a percentage: 0.300 is raw 300 and becomes 30000, printed with one
        // decimal as 30.0.
        const std::int32_t shown =
            line.m_Statistic == STAT_DEFAULT_MORALE ? ScaleSaturated(value, 100, 1).GetRaw() : value.GetRaw();
        text += StatisticLine(line, shown, prefix, showPlus);
    }
    AppendAdjusterLine(text, GetLocalisedText("NIGHT_ADJUSTER"), m_Night);
    AppendAdjusterLine(text, GetLocalisedText("FORT_ADJUSTER"), m_Fort);
    AppendAdjusterLine(text, GetLocalisedText("RIVER_ADJUSTER"), m_River);
    AppendAdjusterLine(text, GetLocalisedText("AMPH_ADJUSTER"), m_Amphibious);
    const std::vector<CTerrain*>& terrains = GetMapTerrainTypes();
    // Bounded by both lists, since a scratch record that was never filled has no terrain entries
    // while the map has its terrains.
    for (std::size_t i = 0; i < terrains.size() && i < m_TerrainAdjusters.size(); ++i)
        AppendAdjusterLine(text, terrains[i]->GetName(), m_TerrainAdjusters[i]);
    return text;
}

// Index 0 is also the index of a real type, so callers must tell the two apart by IsValid and not
// by index.
CNullSubUnitDefinition::CNullSubUnitDefinition() : CSubUnitDefinition("---", 0)
{
}

CNullSubUnitDefinition& CNullSubUnitDefinition::GetInstance()
{
    // Held by pointer so that no destructor runs at program end; references kept by other static
    // objects stay usable while those are destroyed.
    static CNullSubUnitDefinition* const instance = new CNullSubUnitDefinition();
    return *instance;
}
