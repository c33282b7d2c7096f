// The effect values of technologies and their sums per country.

#include "institutions/tech_statistics.h"

#include "institutions/technology.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/modifier_key.h"
#include "units/subunit_database.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// The keys of the scalar values, in ETechValue order.
constexpr int VALUE_TOKENS[TECH_VALUE_COUNT] = {
    TOKEN_ground_defence_effiency, TOKEN_supply_transfer_cost, TOKEN_supply_throughput,
    TOKEN_dig_in_cap, TOKEN_attack_delay, TOKEN_division_size, TOKEN_refinery_efficiency,
    TOKEN_radar_efficiency, TOKEN_radio_strength, TOKEN_encryption, TOKEN_decryption,
    TOKEN_convoy_build_cost, TOKEN_convoy_build_time, TOKEN_escort_build_cost, TOKEN_escort_build_time,
    TOKEN_attack_movement_speed, TOKEN_reinforce_chance, TOKEN_unit_cooperation, TOKEN_targeting_chance,
    TOKEN_targeting_choice, TOKEN_escort_efficiency, TOKEN_naval_base_efficiency, TOKEN_casualty_trickleback,
    TOKEN_maximum_attrition, TOKEN_manpower_gain, TOKEN_ic_modifier, TOKEN_ic_efficiency,
    TOKEN_energy_to_oil_conversion, TOKEN_ic_to_supplies, TOKEN_provincial_aa_efficiency,
    TOKEN_combat_efficiency, TOKEN_research_efficiency, TOKEN_metal_production, TOKEN_rares_production,
    TOKEN_energy_production, TOKEN_leadership_gain, TOKEN_nuclear_production, TOKEN_radar_impact,
    TOKEN_repair_rate, TOKEN_bomber_targeting, TOKEN_fighter_targeting, TOKEN_frontline_focus,
    TOKEN_reserve_focus, TOKEN_naval_air_target_chance,
};

// Used while no lookup is installed. Its count of 0 leaves the tactic values empty, and its -1
// makes ResolveTactics drop the names it is asked for.
class CNoCombatTactics final : public CCombatTacticLookup
{
public:
    int GetCount() const override { return 0; }
    int FindValidIndex(std::string_view) const override { return -1; }
    std::string GetName(int) const override { return std::string(); }
};

// Returns a reference to the pointer itself, so that SetCombatTacticLookup can assign through it.
const CCombatTacticLookup*& InstalledLookup()
{
    static const CCombatTacticLookup* lookup = nullptr;
    return lookup;
}

// Adds other × factor / 1000 element by element over the common size.
void AddScaledRange(CFixedPoint* target, std::size_t targetSize, const CFixedPoint* source,
                    std::size_t sourceSize, CFixedPoint factor)
{
    // The two ranges can differ in length, because the vectors are sized from databases at
    // different moments. Elements beyond the shorter one are left as they are.
    const std::size_t count = std::min(targetSize, sourceSize);
    for (std::size_t i = 0; i < count; ++i)
        target[i] = CFixedPoint::FromRaw(SaturateToInt32(std::int64_t{target[i].GetRaw()} +
                                                  MulScaled(source[i], factor).GetRaw()));
}

void Zero(std::vector<CFixedPoint>& values)
{
    // Keeps the length and clears the values, so indexes handed out earlier still fit.
    std::fill(values.begin(), values.end(), CFixedPoint());
}

void LogUnknownToken(const CReader& reader, std::string_view key)
{
    LOG(LOG_CATEGORY_ERROR) << "Unkown token '" << key << "' in " << reader.GetPath() << ":" << reader.GetLine()
                            << std::endl;
}

// The category decay block: category key = value; other keys are skipped.
class CDecayBlock final : public CPersistent
{
public:
    // Holds a reference to the caller's vector, which must outlive the block and keep its size
    // during the read.
    explicit CDecayBlock(std::vector<CFixedPoint>& decay) : m_Decay(decay) {}
    bool ReadMember(CReader& reader, int) override
    {
        const CTechnologyCategory* category = GetTechnologies().FindCategory(reader.GetKeyText());
        const std::size_t index = category != nullptr ? static_cast<std::size_t>(category->GetIndex()) : 0;
        // The null test comes first, so the index 0 set for an unknown category is never used. A
        // category whose index lies past the vector is skipped as well.
        if (category == nullptr || index >= m_Decay.size())
            reader.SkipValue();
        else
            reader.ReadFixedPoint(m_Decay[index]);
        return true;
    }

private:
    std::vector<CFixedPoint>& m_Decay;
};

// An order block: `efficiency` and `reduction_modifier`; other keys are skipped.
class COrderBlock final : public CPersistent
{
public:
    COrderBlock(CFixedPoint& efficiency, CFixedPoint& reduction) : m_Efficiency(efficiency), m_Reduction(reduction) {}
    bool ReadMember(CReader& reader, int token) override
    {
        // The values go straight into the caller's fields. A key that is absent leaves its field
        // unchanged.
        if (token == TOKEN_efficiency)
            reader.ReadFixedPoint(m_Efficiency);
        else if (token == TOKEN_reduction_modifier)
            reader.ReadFixedPoint(m_Reduction);
        else
            reader.SkipValue();
        return true;
    }

private:
    CFixedPoint& m_Efficiency;
    CFixedPoint& m_Reduction;
};
} // namespace

CCombatTacticLookup::~CCombatTacticLookup() = default;

void SetCombatTacticLookup(const CCombatTacticLookup* lookup)
{
    // No ownership is taken: the lookup must live as long as it is installed. Null brings back the
    // empty one.
    InstalledLookup() = lookup;
}

const CCombatTacticLookup& GetCombatTacticLookup()
{
    static const CNoCombatTactics none;
    const CCombatTacticLookup* lookup = InstalledLookup();
    return lookup != nullptr ? *lookup : none;
}

CFixedPoint MulScaled(CFixedPoint a, CFixedPoint b)
{
    // Both factors are in thousandths, so the product is divided by 1000 once: 1.500 times 0.500
    // is 1500 * 500 / 1000 = 750. The product is formed in 64 bits, cut toward zero, and saturated
    // instead of wrapping.
    return CFixedPoint::FromRaw(SaturateToInt32(std::int64_t{a.GetRaw()} * b.GetRaw() / 1000));
}

// The sizes are those of the databases at this moment. ResolveTactics later fits the tactics to
// the installed lookup and Reset fits the unit groups, but the decay list keeps the length given
// here.
CTechStatistics::CTechStatistics()
    : m_Tactics(static_cast<std::size_t>(GetCombatTacticLookup().GetCount())),
      m_UnitGroups(CSubUnitDataBase::GetInstance().GetUnitGroups().size()),
      m_Decay(static_cast<std::size_t>(GetTechnologies().GetCategoryCount()))
{
}

int CTechStatistics::FindValue(int token)
{
    // The position in the token table is itself the index into m_Values, so the table and
    // ETechValue must change together.
    for (int value = 0; value < TECH_VALUE_COUNT; ++value)
        if (VALUE_TOKENS[value] == token)
            return value;
    return -1;
}

bool CTechStatistics::ReadMember(CReader& reader, int token)
{
    // The first match wins, in this order: scalar values, flags, decay, tactics, unit groups,
    // orders. A unit group with the name of a scalar key would therefore never be reached.
    if (const int value = FindValue(token); value >= 0)
    {
        m_Values[static_cast<std::size_t>(value)] = reader.ReadFixedPoint();
        return true;
    }
    if (token == TOKEN_allow_escorts || token == TOKEN_listening_station)
    {
        // The text is taken before SkipValue moves the reader on. Anything but exactly "yes"
        // clears the flag.
        const bool set = reader.GetValueText() == "yes";
        reader.SkipValue();
        (token == TOKEN_allow_escorts ? m_AllowEscorts : m_ListeningStation) = set;
        return true;
    }
    if (token == TOKEN_decay)
    {
        ReadDecay(reader);
        return true;
    }
    const std::string_view key = reader.GetKeyText();
    if (key.starts_with("tactic_"))
    {
        // Kept by name, so technologies can be read before the tactics are known. The value has no
        // effect until ResolveTactics gives it an index.
        m_PendingTactics.emplace_back(std::string(key), reader.ReadFixedPoint());
        return true;
    }
    const SUnitGroup& group = CSubUnitDataBase::GetInstance().FindUnitGroup(key);
    // The lookup returns a reference and can't answer null, so index 0 counts as no match and the
    // key goes on to the order test.
    if (group.m_Index > 0 && static_cast<std::size_t>(group.m_Index) < m_UnitGroups.size())
    {
        m_UnitGroups[static_cast<std::size_t>(group.m_Index)] = reader.ReadFixedPoint();
        return true;
    }
    // A result of ORDER_COUNT or above means the key is no order; below it, the result indexes the
    // two order arrays.
    if (const int order = GetMissionType(token); order < ORDER_COUNT)
    {
        ReadOrder(reader, order);
        return true;
    }
    // An unknown key is logged and its value passed over, so the rest of the technology is still
    // read.
    LogUnknownToken(reader, key);
    reader.SkipValue();
    return true;
}

void CTechStatistics::ReadDecay(CReader& reader)
{
    // A plain value here is reported and then skipped, so that it isn't taken for the next key.
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    CDecayBlock block(m_Decay);
    block.Read(reader);
}

void CTechStatistics::ReadOrder(CReader& reader, int order)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        reader.SkipValue();
        return;
    }
    // The order indexes both arrays unchecked, so it must lie within 0 .. ORDER_COUNT - 1.
    COrderBlock block(m_OrderEfficiency[static_cast<std::size_t>(order)],
                      m_OrderReduction[static_cast<std::size_t>(order)]);
    block.Read(reader);
}

void CTechStatistics::ResolveTactics()
{
    const CCombatTacticLookup& tactics = GetCombatTacticLookup();
    // Resizing keeps the values already set and fills new places with 0. The lower bound of 0
    // keeps a negative count from turning into a huge size.
    m_Tactics.resize(static_cast<std::size_t>(std::max(tactics.GetCount(), 0)));
    for (const auto& [name, value] : m_PendingTactics)
    {
        // Names the lookup doesn't know are dropped without a message. When a tactic was given
        // twice, the later value replaces the earlier.
        const int index = tactics.FindValidIndex(name);
        if (index >= 0 && static_cast<std::size_t>(index) < m_Tactics.size())
            m_Tactics[static_cast<std::size_t>(index)] = value;
    }
    // Emptied so that a second call doesn't write the same values again.
    m_PendingTactics.clear();
}

void CTechStatistics::Reset()
{
    m_Values.fill(CFixedPoint());
    m_AllowEscorts = false;
    m_ListeningStation = false;
    Zero(m_Tactics);
    // Sized anew to the current unit groups, while the tactics and the decay keep their length.
    // Tactics still waiting by name are not touched.
    m_UnitGroups.assign(CSubUnitDataBase::GetInstance().GetUnitGroups().size(), CFixedPoint());
    m_OrderEfficiency.fill(CFixedPoint());
    m_OrderReduction.fill(CFixedPoint());
    Zero(m_Decay);
}

void CTechStatistics::AddScaled(const CTechStatistics& other, CFixedPoint factor)
{
    AddScaledRange(m_Values.data(), m_Values.size(), other.m_Values.data(), other.m_Values.size(), factor);
    // Flags can't be scaled: a factor above 0 switches them on, and no factor switches them off. A
    // negative factor takes the numbers back but leaves the flags, so a sum that must lose a flag
    // has to start again from Reset.
    if (factor.GetRaw() > 0)
    {
        m_AllowEscorts = m_AllowEscorts || other.m_AllowEscorts;
        m_ListeningStation = m_ListeningStation || other.m_ListeningStation;
    }
    // Only resolved tactics are added; names still pending in the other record contribute nothing.
    AddScaledRange(m_Tactics.data(), m_Tactics.size(), other.m_Tactics.data(), other.m_Tactics.size(), factor);
    AddScaledRange(m_UnitGroups.data(), m_UnitGroups.size(), other.m_UnitGroups.data(), other.m_UnitGroups.size(),
                   factor);
    AddScaledRange(m_OrderEfficiency.data(), ORDER_COUNT, other.m_OrderEfficiency.data(), ORDER_COUNT, factor);
    AddScaledRange(m_OrderReduction.data(), ORDER_COUNT, other.m_OrderReduction.data(), ORDER_COUNT, factor);
    AddScaledRange(m_Decay.data(), m_Decay.size(), other.m_Decay.data(), other.m_Decay.size(), factor);
}
