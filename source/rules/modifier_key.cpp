// The modifier key table and the keys that the built-in list, the unit
// missions and the factions put into it.

#include "rules/modifier_key.h"

#include "rules/data_file_reader.h"

#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "text/localised_text.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// One row of the built-in list, holding what RegisterModifierKeys passes to AddModifierKey. The
// row stores no index: its position in the array becomes the key's index, so inserting or moving a
// row renumbers the keys after it.
struct SBuiltInKey
{
    // Identifies the key in lookups. The text key cannot do that, because local_manpower and
    // global_manpower share the text key MANPOWER.
    int m_Token;
    const char* m_TextKey;
    // True for a value that scales a base, false for one that is added. A raw value of 250 makes a
    // base of 80 into 80 * 1250 / 1000 = 100.
    bool m_Percentage;
    // Which sign counts as good for the player: a rise in fort_level is good, a rise in
    // war_exhaustion is bad. It does not change how the value is applied.
    bool m_PositiveIsGood;
};

// In index order: entry i is the key of ModifierType i.
constexpr SBuiltInKey BUILT_IN_KEYS[] = {
    {TOKEN_minimum_revolt_risk, "MINIMUM_REVOLT_RISK", false, false},
    {TOKEN_local_revolt_risk, "LOCAL_REVOLT_RISK", false, false},
    {TOKEN_global_revolt_risk, "GLOBAL_REVOLT_RISK", false, false},
    {TOKEN_local_manpower, "MANPOWER", false, true},
    {TOKEN_global_manpower, "MANPOWER", false, true},
    {TOKEN_local_manpower_modifier, "LOCAL_MANPOWER", true, true},
    {TOKEN_global_manpower_modifier, "GLOBAL_MANPOWER", true, true},
    {TOKEN_attrition, "ATTRITION", false, false},
    {TOKEN_war_exhaustion, "WAR_EXHAUSTION", false, false},
    {TOKEN_max_war_exhaustion, "MAX_WAR_EXHAUSTION", false, false},
    {TOKEN_fort_level, "FORT_LEVEL", false, true},
    {TOKEN_coastal_fort_level, "COASTAL_FORT_LEVEL", false, true},
    {TOKEN_infrastructure, "MODIFIER_INFRASTRUCTURE", false, true},
    {TOKEN_local_infrastructure, "MODIFIER_LOCAL_INFRASTRUCTURE", true, true},
    {TOKEN_global_infrastructure, "MODIFIER_GLOBAL_INFRASTRUCTURE", true, true},
    {TOKEN_ic, "MODIFIER_IC", false, true},
    {TOKEN_local_ic, "MODIFIER_LOCAL_IC", true, true},
    {TOKEN_global_ic, "MODIFIER_GLOBAL_IC", true, true},
    {TOKEN_local_crude_oil, "MODIFIER_LOCAL_CRUDE_OIL", true, true},
    {TOKEN_global_crude_oil, "MODIFIER_GLOBAL_CRUDE_OIL", true, true},
    {TOKEN_local_energy, "MODIFIER_LOCAL_ENERGY", true, true},
    {TOKEN_global_energy, "MODIFIER_GLOBAL_ENERGY", true, true},
    {TOKEN_local_metal, "MODIFIER_LOCAL_METAL", true, true},
    {TOKEN_global_metal, "MODIFIER_GLOBAL_METAL", true, true},
    {TOKEN_local_rare_materials, "MODIFIER_LOCAL_RARE_MATERIALS", true, true},
    {TOKEN_global_rare_materials, "MODIFIER_GLOBAL_RARE_MATERIALS", true, true},
    {TOKEN_local_supplies, "MODIFIER_LOCAL_SUPPLIES", true, true},
    {TOKEN_global_supplies, "MODIFIER_GLOBAL_SUPPLIES", true, true},
    {TOKEN_local_fuel, "MODIFIER_LOCAL_FUEL", true, true},
    {TOKEN_global_fuel, "MODIFIER_GLOBAL_FUEL", true, true},
    {TOKEN_local_money, "MODIFIER_LOCAL_MONEY", true, true},
    {TOKEN_global_money, "MODIFIER_GLOBAL_MONEY", true, true},
    {TOKEN_local_leadership, "MODIFIER_LOCAL_LEADERSHIP", false, true},
    {TOKEN_global_leadership, "MODIFIER_GLOBAL_LEADERSHIP", false, true},
    {TOKEN_local_leadership_modifier, "MODIFIER_LOCAL_LEADERSHIP_MODIFIER", true, true},
    {TOKEN_global_leadership_modifier, "MODIFIER_GLOBAL_LEADERSHIP_MODIFIER", true, true},
    {TOKEN_drift_speed, "MODIFIER_DRIFT_SPEED", true, true},
    {TOKEN_suseptibility, "MODIFIER_SUSEPTIBILITY", true, true},
    {TOKEN_incorporate_cost, "MODIFIER_INCORPORATE_COST", true, false},
    {TOKEN_territorial_pride, "MODIFIER_TERRITORIAL_PRIDE", true, true},
    {TOKEN_war_consumer_goods_demand, "MODIFIER_WAR_CONSUMER_GOODS_DEMAND", true, false},
    {TOKEN_peace_consumer_goods_demand, "MODIFIER_PEACE_CONSUMER_GOODS_DEMAND", true, false},
    {TOKEN_espionage_bonus, "MODIFIER_ESPIONAGE_BONUS", true, true},
    {TOKEN_dissent, "MODIFIER_DISSENT", true, false},
    {TOKEN_national_unity, "MODIFIER_NATIONAL_UNITY", false, true},
    {TOKEN_naval_capacity, "MODIFIER_NAVAL_CAPACITY", false, true},
    {TOKEN_air_capacity, "MODIFIER_AIR_CAPACITY", false, true},
    {TOKEN_align_towards, "MODIFIER_ALIGN_TOWARDS", false, true},
    {TOKEN_radar_level, "MODIFIER_RADAR_LEVEL", false, true},
    {TOKEN_supply_consumption, "MODIFIER_SUPPLY_CONSUMPTION", true, false},
    {TOKEN_peacetime_manpower_rotation, "MODIFIER_PEACETIME_MANPOWER_ROTATION", true, false},
    {TOKEN_unit_recruitment_time, "MODIFIER_UNIT_RECRUITMENT_TIME", true, false},
    {TOKEN_unit_start_experience, "MODIFIER_UNIT_START_EXPERIENCE", false, true},
    {TOKEN_unit_repair, "MODIFIER_UNIT_REPAIR", true, true},
    {TOKEN_counter_intelligence, "MODIFIER_COUNTER_INTELLIGENCE", true, true},
    {TOKEN_counter_espionage, "MODIFIER_COUNTER_ESPIONAGE", true, true},
    {TOKEN_threat_impact, "MODIFIER_THREAT_IMPACT", true, false},
    {TOKEN_threat_resistance, "MODIFIER_THREAT_RESISTANCE", true, true},
    {TOKEN_peace_offmap_intel, "MODIFIER_PEACE_OFFMAP_INTEL", true, true},
    {TOKEN_offmap_land_intel, "MODIFIER_OFFMAP_LAND_INTEL", true, true},
    {TOKEN_offmap_naval_intel, "MODIFIER_OFFMAP_NAVAL_INTEL", true, true},
    {TOKEN_offmap_industry_intel, "MODIFIER_OFFMAP_INDUSTRY_INTEL", true, true},
    {TOKEN_offmap_political_intel, "MODIFIER_OFFMAP_POLITICAL_INTEL", true, true},
    {TOKEN_combat_movement_speed, "MODIFIER_COMBAT_MOVEMENT_SPEED", true, true},
    {TOKEN_attack_reinforce_chance, "MODIFIER_ATTACK_REINFORCE_CHANCE", true, true},
    {TOKEN_defend_reinforce_chance, "MODIFIER_DEFEND_REINFORCE_CHANCE", true, true},
    {TOKEN_combat_width, "MODIFIER_COMBAT_WIDTH", true, true},
    {TOKEN_org_regain, "MODIFIER_ORG_REGAIN", true, true},
    {TOKEN_national_unity_effect, "MODIFIER_NATIONAL_UNITY_EFFECT", true, false},
    {TOKEN_ruling_party_support, "MODIFIER_RULING_PARTY_SUPPORT", true, true},
    {TOKEN_land_organisation, "MODIFIER_LAND_ORGANISATION", true, true},
    {TOKEN_air_organisation, "MODIFIER_AIR_ORGANISATION", true, true},
    {TOKEN_naval_organisation, "MODIFIER_NAVAL_ORGANISATION", true, true},
    {TOKEN_research_efficiency, "MODIFIER_RESEARCH_EFFICIENCY", true, true},
    {TOKEN_industrial_efficiency, "MODIFIER_INDUSTRIAL_EFFICIENCY", true, true},
    {TOKEN_local_anti_air, "MODIFIER_LOCAL_AA", false, true},
    {TOKEN_local_partisan_support, "MODIFIER_LOCAL_PARTISAN_SUPPORT", false, false},
    {TOKEN_reserves_penalty_size, "MODIFIER_RESERVES_PENALTY_SIZE", true, false},
    {TOKEN_neutrality_change, "MODIFIER_NEUTRALITY_CHANGE", false, false},
    {TOKEN_partisan_efficiency, "MODIFIER_PARTISAN_EFFICENCY", false, false},
    {TOKEN_naval_base_efficiency, "MODIFIER_NAVAL_BASE_EFFICIENCY", true, true},
    {TOKEN_supply_throughput, "MODIFIER_SUPPLY_THROUGHPUT", true, true},
    {TOKEN_officer_recruitment, "MODIFIER_OFFICER_RECRUITMENT", true, true},
    {TOKEN_neutrality, "MODIFIER_NEUTRALITY", true, false},
    {TOKEN_global_resources, "MODIFIER_GLOBAL_RESOURCES", true, true},
    {TOKEN_local_resources, "MODIFIER_LOCAL_RESOURCES", true, true},
    {TOKEN_reinforcement_bonus, "MODIFIER_REINFORCEMENT_BONUS", true, true},
    {TOKEN_air_build_speed, "MODIFIER_AIR_BUILD_SPEED", true, false},
    {TOKEN_land_build_speed, "MODIFIER_LAND_BUILD_SPEED", true, false},
    {TOKEN_rocket_build_speed, "MODIFIER_ROCKET_BUILD_SPEED", true, false},
    {TOKEN_tank_build_speed, "MODIFIER_TANK_BUILD_SPEED", true, false},
    {TOKEN_naval_build_speed, "MODIFIER_NAVAL_BUILD_SPEED", true, false},
    {TOKEN_fuel_conversion, "MODIFIER_FUEL_CONVERSION", true, true},
    {TOKEN_casualty_trickleback, "MODIFIER_TRICKLEBACK", true, true},
    {TOKEN_hard_attack, "MODIFIER_HARD_ATTACK", true, true},
    {TOKEN_soft_attack, "MODIFIER_SOFT_ATTACK", true, true},
    {TOKEN_nuke_research, "MODIFIER_NUKE_RESEARCH", true, true},
    {TOKEN_amm_movement_speed, "MODIFIER_AMM_MOVEMENT_SPEED", true, true},
    {TOKEN_winter_effects, "MODIFIER_WINTER_EFFECTS", true, true},
    {TOKEN_jungle_effects, "MODIFIER_JUNGLE_EFFECTS", true, false},
    {TOKEN_leader_defence, "MODIFIER_LEADER_DEFENCE", true, true},
    {TOKEN_sw_national_unity_effect, "MODIFIER_SW_NATIONAL_UNITY_EFFECT", true, false},
    {TOKEN_local_underground, "MODIFIER_LOCAL_UNDERGROUND", false, true},
    {TOKEN_land_intel_boost, "MODIFIER_LAND_INTEL_BOOST", false, true},
    {TOKEN_naval_intel_boost, "MODIFIER_NAVAL_INTEL_BOOST", false, true},
    {TOKEN_strategic_resource_efficiency, "MODIFIER_STRATEGIC_RESOURCE_EFFICIENCY", true, true},
    {TOKEN_local_unit_speed, "MODIFIER_LOCAL_UNIT_SPEED", true, true},
};
// Catches a row without an enumerator or the reverse, but not a wrong order. With the first two
// rows swapped this would still compile, and index 0 would then stand for local_revolt_risk.
static_assert(std::size(BUILT_IN_KEYS) == MODIFIER_BUILT_IN_COUNT);

// One mission type, whose number is its position in the array. The token finds the type and its
// modifier key; the keyword is the stem of the key's text key and the answer of GetMissionKeyword.
struct SMission
{
    int m_Token;
    const char* m_Keyword;
};

// In mission type order; type 0 has no key.
constexpr SMission MISSIONS[MISSION_TYPE_COUNT] = {
    {TOKEN_none, "none"},
    {TOKEN_support_attack, "support_attack"},
    {TOKEN_strategic_redeployment, "strategic_redeployment"},
    {TOKEN_move_order, "move_order"},
    {TOKEN_rebase, "rebase"},
    {TOKEN_reserves, "reserves"},
    {TOKEN_patrol, "patrol"},
    {TOKEN_intercept, "intercept"},
    {TOKEN_sortie, "sortie"},
    {TOKEN_convoy_escort, "convoy_escort"},
    {TOKEN_convoy_raid, "convoy_raid"},
    {TOKEN_air_convoy_raid, "air_convoy_raid"},
    {TOKEN_transport, "transport"},
    {TOKEN_invasion, "invasion"},
    {TOKEN_strategic_bomb, "strategic_bomb"},
    {TOKEN_logistical_strike, "logistical_strike"},
    {TOKEN_runway_cratering, "runway_cratering"},
    {TOKEN_installation_strike, "installation_strike"},
    {TOKEN_ground_attack, "ground_attack"},
    {TOKEN_interdiction, "interdiction"},
    {TOKEN_air_intercept, "air_intercept"},
    {TOKEN_carrier_protection, "carrier_protection"},
    {TOKEN_paradrop_mission, "paradrop_mission"},
    {TOKEN_port_strike, "port_strike"},
    {TOKEN_naval_strike, "naval_strike"},
    {TOKEN_rebase_to_carrier, "rebase_to_carrier"},
    {TOKEN_nuke_mission, "nuke_mission"},
    {TOKEN_transport_supplies_mission, "transport_supplies_mission"},
    {TOKEN_rebase_air, "rebase_air"},
    {TOKEN_air_reserve, "air_reserve"},
    {TOKEN_air_superiority, "air_superiority"},
    {TOKEN_join_fleet, "join_fleet"},
    {TOKEN_join_air, "join_air"},
};

// The table owns its records; position i holds the key of index i. It lives
// until the program ends, so that nothing deleted at exit can outlive it.
std::vector<std::unique_ptr<CModifierDefinition>>& KeyTable()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    // Each definition has its own allocation, so a pointer handed out by GetModifierKey stays
    // valid while the vector grows, until DeleteModifierKeys.
    static std::vector<std::unique_ptr<CModifierDefinition>> table;
    return table;
}

// The index of the first key of each token, -1 where none has one: the hourly
// passes look keys up by token for every unit.
std::vector<int>& FirstKeyOfToken()
{
    // Indexed by token and as long as the highest token registered so far plus one. A token past
    // the end therefore has no key, just like one whose entry is -1.
    static std::vector<int> first;
    return first;
}

// The key index of each mission type; all 0 until the mission keys exist.
std::array<int, MISSION_TYPE_COUNT> g_MissionKeys{};
// Kept apart from the indexes above, since 0 there cannot tell "not registered" from a real index.
// It stops a second registration from appending the mission keys again.
bool g_MissionKeysRegistered = false;
} // namespace

// Making a definition does not enter it in the table. AddModifierKey does that, and passes as
// index the position the definition is about to take.
CModifierDefinition::CModifierDefinition(std::string textKey, int token, int index, bool percentage,
                                         bool positiveIsGood)
    : m_TextKey(std::move(textKey)), m_Token(token), m_Index(index), m_Percentage(percentage),
      m_PositiveIsGood(positiveIsGood)
{
}

CModifierDefinition::~CModifierDefinition() = default;

std::string CModifierDefinition::GetDisplayName() const
{
    // Resolved on each call and not stored here, so keys that share a text key also share their
    // displayed name.
    return GetLocalisedText(m_TextKey);
}

// Index 0 is also the slot of the first built-in key, so the null key must not be recognised by
// its index. Reading a slot with that index would give the value of minimum_revolt_risk, while
// CModifier::GetValue with a key object gives 0 for the null key.
CNullModifier::CNullModifier() : CModifierDefinition("NONE", TOKEN_none, 0, false, false)
{
}

const CNullModifier& CNullModifier::GetInstance()
{
    // Lives outside the key table: it is not counted by GetModifierKeyCount, and
    // DeleteModifierKeys leaves it alone.
    static const CNullModifier instance;
    return instance;
}

// Has to run before any other key is added, because the built-in keys must take the indexes from 0
// up to match ModifierType. Further calls do nothing.
void RegisterModifierKeys()
{
    // The test is for an empty table, not for the presence of the built-in keys, so a single key
    // added earlier is enough to make this return.
    if (!KeyTable().empty())
        return;
    // Room for the built-in keys and one key per mission type except type 0. Faction keys may go
    // beyond it; the vector then grows as usual.
    KeyTable().reserve(MODIFIER_BUILT_IN_COUNT + MISSION_TYPE_COUNT - 1);
    // The table is empty here and each call appends one key, so row i receives index i.
    for (const SBuiltInKey& key : BUILT_IN_KEYS)
        AddModifierKey(key.m_TextKey, key.m_Token, key.m_Percentage, key.m_PositiveIsGood);
}

// Appends without looking for an equal key, so the same token or text key given twice makes two
// keys with separate values. A CModifier built earlier has no slot for the new key until its
// GrowToKeyCount is called.
int AddModifierKey(const std::string& textKey, int token, bool percentage, bool positiveIsGood)
{
    auto& table = KeyTable();
    // Taken before the push, when the size is the position the new key will get: in a table of 5
    // keys it is 5.
    const int index = static_cast<int>(table.size());
    table.push_back(std::make_unique<CModifierDefinition>(textKey, token, index, percentage, positiveIsGood));
    // A key with a negative token is still added, but can be reached by its index alone.
    if (token >= 0)
    {
        std::vector<int>& first = FirstKeyOfToken();
        // Grows just far enough to hold the token and marks the gap as keyless. With 5 entries and
        // token 9 the size becomes 10, and entries 5 to 8 stay -1.
        if (static_cast<size_t>(token) >= first.size())
            first.resize(static_cast<size_t>(token) + 1, -1);
        // The first key of a token wins, as when two factions share a name.
        if (first[static_cast<size_t>(token)] < 0)
            first[static_cast<size_t>(token)] = index;
    }
    // The new key's own index, even when an earlier key keeps the token. The caller needs it then,
    // since a lookup by token leads to the earlier key.
    return index;
}

// Destroys the definitions, so every pointer obtained from GetModifierKey or FindModifierKey is
// dangling afterwards. Registration can then start again from index 0.
void DeleteModifierKeys()
{
    KeyTable().clear();
    // Must go together with the table. Entries left behind would count as first keys in the next
    // registration, and their old indexes would be kept for tokens whose keys now sit elsewhere.
    FirstKeyOfToken().clear();
    g_MissionKeys.fill(0);
    // Without this reset RegisterMissionModifierKeys would return at once and leave every mission
    // type at index 0.
    g_MissionKeysRegistered = false;
}

int GetModifierKeyCount()
{
    // Includes mission and faction keys, so it can exceed MODIFIER_BUILT_IN_COUNT; it is 0 before
    // registration and after DeleteModifierKeys.
    return static_cast<int>(KeyTable().size());
}

const CModifierDefinition* GetModifierKey(int index)
{
    const auto& table = KeyTable();
    if (index < 0 || static_cast<size_t>(index) >= table.size())
        return nullptr;
    return table[static_cast<size_t>(index)].get();
}

const CModifierDefinition* FindModifierKey(int token)
{
    const std::vector<int>& first = FirstKeyOfToken();
    if (token < 0 || static_cast<size_t>(token) >= first.size())
        return nullptr;
    // The entry is -1 for a token without a key, which GetModifierKey turns into null.
    return GetModifierKey(first[static_cast<size_t>(token)]);
}

const CModifierDefinition* FindModifierKey(std::string_view keyword)
{
    const int token = FindKeyword(keyword);
    // Token 0 means that the word is no known keyword. It is stopped here because the lookup by
    // token accepts 0 as an ordinary position.
    return token == 0 ? nullptr : FindModifierKey(token);
}

// The mission keys take the next free indexes. Directly after the built-in keys, type 1 gets
// MODIFIER_BUILT_IN_COUNT and type 2 the one after; faction keys added earlier shift them, so ask
// GetMissionModifierKey instead of computing an index.
void RegisterMissionModifierKeys()
{
    if (g_MissionKeysRegistered)
        return;
    // Puts the built-in keys in first when the table is still empty; otherwise they could no
    // longer be registered at their own indexes.
    RegisterModifierKeys();
    for (int type = 1; type < MISSION_TYPE_COUNT; ++type)
    {
        const SMission& mission = MISSIONS[type];
        // The text key has the suffix but the token is that of the plain mission: patrol shows the
        // text of "patrol_eff" and is found through TOKEN_patrol.
        g_MissionKeys[static_cast<size_t>(type)] =
            AddModifierKey(std::string(mission.m_Keyword) + "_eff", mission.m_Token, true, true);
    }
    g_MissionKeysRegistered = true;
}

// Gives 0 for type 0, for a type out of range and before the mission keys are registered. No
// mission key has index 0, as the table is never empty when they are added, but 0 is a valid slot
// of another key, so test for it before reading a value.
int GetMissionModifierKey(int missionType)
{
    if (missionType < 0 || missionType >= MISSION_TYPE_COUNT)
        return 0;
    return g_MissionKeys[static_cast<size_t>(missionType)];
}

std::string_view GetMissionKeyword(int missionType)
{
    if (missionType < 0 || missionType >= MISSION_TYPE_COUNT)
        return {};
    // The view refers to a string literal and stays valid for the whole run, unaffected by
    // DeleteModifierKeys. Type 0 gives "none", unlike the empty view for a type out of range.
    return MISSIONS[missionType].m_Keyword;
}

// The same string serves as text key and as data keyword: a faction named "north" gets
// "suseptibility_north". The spelling of the prefix is thus part of what data files must write,
// and changing it here would stop them from matching.
int AddFactionModifierKey(std::string_view factionName)
{
    std::string textKey = "suseptibility_";
    textKey += factionName;
    // The keyword has to be registered first, since its token is what AddModifierKey enters for
    // lookups.
    const int token = RegisterDataKeyword(textKey);
    return AddModifierKey(textKey, token, true, true);
}

int GetMissionToken(int missionType)
{
    if (missionType < 0 || missionType >= MISSION_TYPE_COUNT)
        return 0;
    return MISSIONS[missionType].m_Token;
}

// The reverse of GetMissionToken, by a linear search that includes type 0.
int GetMissionType(int token)
{
    for (int type = 0; type < MISSION_TYPE_COUNT; ++type)
        if (MISSIONS[type].m_Token == token)
            return type;
    // One past the last type, because 0 is itself a type. The other mission functions treat this
    // value as out of range, so it can be passed on to them and gives 0 or an empty keyword.
    return MISSION_TYPE_COUNT;
}

// Reads the constant list and not the key table, so it works before RegisterModifierKeys and after
// DeleteModifierKeys. Mission and faction keys are outside its range and give 0.
int GetBuiltInModifierToken(int index)
{
    constexpr int count = static_cast<int>(sizeof(BUILT_IN_KEYS) / sizeof(BUILT_IN_KEYS[0]));
    return index >= 0 && index < count ? BUILT_IN_KEYS[index].m_Token : 0;
}
