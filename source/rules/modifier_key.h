#pragma once
// The modifier keys: the one ordered table of every quantity a modifier can
// change. A key's position in the table is the slot of its value in every
// modifier, so the table only ever grows: the built-in keys first, then the
// unit mission keys, then one key per faction, all during loading. Afterwards
// the table is read from any thread without a lock.

#include <string>
#include <string_view>

// The built-in keys; the value is the key's index. Keys appended later take
// the indices from MODIFIER_BUILT_IN_COUNT upward in registration order.
enum ModifierType : int
{
    MODIFIER_MINIMUM_REVOLT_RISK = 0,
    MODIFIER_LOCAL_REVOLT_RISK,
    MODIFIER_GLOBAL_REVOLT_RISK,
    MODIFIER_LOCAL_MANPOWER,
    MODIFIER_GLOBAL_MANPOWER,
    MODIFIER_LOCAL_MANPOWER_MODIFIER,
    MODIFIER_GLOBAL_MANPOWER_MODIFIER,
    MODIFIER_ATTRITION,
    MODIFIER_WAR_EXHAUSTION,
    MODIFIER_MAX_WAR_EXHAUSTION,
    MODIFIER_FORT_LEVEL,  // 10
    MODIFIER_COASTAL_FORT_LEVEL,
    MODIFIER_INFRASTRUCTURE,
    MODIFIER_LOCAL_INFRASTRUCTURE,
    MODIFIER_GLOBAL_INFRASTRUCTURE,
    MODIFIER_IC,
    MODIFIER_LOCAL_IC,
    MODIFIER_GLOBAL_IC,
    MODIFIER_LOCAL_CRUDE_OIL,
    MODIFIER_GLOBAL_CRUDE_OIL,
    MODIFIER_LOCAL_ENERGY,  // 20
    MODIFIER_GLOBAL_ENERGY,
    MODIFIER_LOCAL_METAL,
    MODIFIER_GLOBAL_METAL,
    MODIFIER_LOCAL_RARE_MATERIALS,
    MODIFIER_GLOBAL_RARE_MATERIALS,
    MODIFIER_LOCAL_SUPPLIES,
    MODIFIER_GLOBAL_SUPPLIES,
    MODIFIER_LOCAL_FUEL,
    MODIFIER_GLOBAL_FUEL,
    MODIFIER_LOCAL_MONEY,  // 30
    MODIFIER_GLOBAL_MONEY,
    MODIFIER_LOCAL_LEADERSHIP,
    MODIFIER_GLOBAL_LEADERSHIP,
    MODIFIER_LOCAL_LEADERSHIP_MODIFIER,
    MODIFIER_GLOBAL_LEADERSHIP_MODIFIER,
    MODIFIER_DRIFT_SPEED,
    MODIFIER_SUSEPTIBILITY,
    MODIFIER_INCORPORATE_COST,
    MODIFIER_TERRITORIAL_PRIDE,
    MODIFIER_WAR_CONSUMER_GOODS_DEMAND,  // 40
    MODIFIER_PEACE_CONSUMER_GOODS_DEMAND,
    MODIFIER_ESPIONAGE_BONUS,
    MODIFIER_DISSENT,
    MODIFIER_NATIONAL_UNITY,
    MODIFIER_NAVAL_CAPACITY,
    MODIFIER_AIR_CAPACITY,
    MODIFIER_ALIGN_TOWARDS,
    MODIFIER_RADAR_LEVEL,
    MODIFIER_SUPPLY_CONSUMPTION,
    MODIFIER_PEACETIME_MANPOWER_ROTATION,  // 50
    MODIFIER_UNIT_RECRUITMENT_TIME,
    MODIFIER_UNIT_START_EXPERIENCE,
    MODIFIER_UNIT_REPAIR,
    MODIFIER_COUNTER_INTELLIGENCE,
    MODIFIER_COUNTER_ESPIONAGE,
    MODIFIER_THREAT_IMPACT,
    MODIFIER_THREAT_RESISTANCE,
    MODIFIER_PEACE_OFFMAP_INTEL,
    MODIFIER_OFFMAP_LAND_INTEL,
    MODIFIER_OFFMAP_NAVAL_INTEL,  // 60
    MODIFIER_OFFMAP_INDUSTRY_INTEL,
    MODIFIER_OFFMAP_POLITICAL_INTEL,
    MODIFIER_COMBAT_MOVEMENT_SPEED,
    MODIFIER_ATTACK_REINFORCE_CHANCE,
    MODIFIER_DEFEND_REINFORCE_CHANCE,
    MODIFIER_COMBAT_WIDTH,
    MODIFIER_ORG_REGAIN,
    MODIFIER_NATIONAL_UNITY_EFFECT,
    MODIFIER_RULING_PARTY_SUPPORT,
    MODIFIER_LAND_ORGANISATION,  // 70
    MODIFIER_AIR_ORGANISATION,
    MODIFIER_NAVAL_ORGANISATION,
    MODIFIER_RESEARCH_EFFICIENCY,
    MODIFIER_INDUSTRIAL_EFFICIENCY,
    MODIFIER_LOCAL_ANTI_AIR,
    MODIFIER_LOCAL_PARTISAN_SUPPORT,
    MODIFIER_RESERVES_PENALTY_SIZE,
    MODIFIER_NEUTRALITY_CHANGE,
    MODIFIER_PARTISAN_EFFICIENCY,
    MODIFIER_NAVAL_BASE_EFFICIENCY,  // 80
    MODIFIER_SUPPLY_THROUGHPUT,
    MODIFIER_OFFICER_RECRUITMENT,
    MODIFIER_NEUTRALITY,
    MODIFIER_GLOBAL_RESOURCES,
    MODIFIER_LOCAL_RESOURCES,
    MODIFIER_REINFORCEMENT_BONUS,
    MODIFIER_AIR_BUILD_SPEED,
    MODIFIER_LAND_BUILD_SPEED,
    MODIFIER_ROCKET_BUILD_SPEED,
    MODIFIER_TANK_BUILD_SPEED,  // 90
    MODIFIER_NAVAL_BUILD_SPEED,
    MODIFIER_FUEL_CONVERSION,
    MODIFIER_CASUALTY_TRICKLEBACK,
    MODIFIER_HARD_ATTACK,
    MODIFIER_SOFT_ATTACK,
    MODIFIER_NUKE_RESEARCH,
    MODIFIER_AMM_MOVEMENT_SPEED,
    MODIFIER_WINTER_EFFECTS,
    MODIFIER_JUNGLE_EFFECTS,
    MODIFIER_LEADER_DEFENCE,  // 100
    MODIFIER_SW_NATIONAL_UNITY_EFFECT,
    MODIFIER_LOCAL_UNDERGROUND,
    MODIFIER_LAND_INTEL_BOOST,
    MODIFIER_NAVAL_INTEL_BOOST,
    MODIFIER_STRATEGIC_RESOURCE_EFFICIENCY,
    MODIFIER_LOCAL_UNIT_SPEED,
    MODIFIER_BUILT_IN_COUNT  // 107
};

// One key: how a data file names it (its keyword token), how the screen names
// it (its text key) and how its value is shown.
class CModifierDefinition
{
public:
    CModifierDefinition(std::string textKey, int token, int index, bool percentage, bool positiveIsGood);
    CModifierDefinition(const CModifierDefinition&) = delete;
    CModifierDefinition& operator=(const CModifierDefinition&) = delete;
    virtual ~CModifierDefinition();

    // Only the null key answers true.
    virtual bool IsNull() const { return false; }

    const std::string& GetTextKey() const { return m_TextKey; }
    int GetToken() const { return m_Token; }
    int GetIndex() const { return m_Index; }
    // Shown as a percentage (a base is scaled by (1000 + value) / 1000) or as a
    // plain number (added to the quantity).
    bool IsPercentage() const { return m_Percentage; }
    // A positive value is shown green when set, red when clear.
    bool IsPositiveGood() const { return m_PositiveIsGood; }
    // The localised name of the text key.
    std::string GetDisplayName() const;

private:
    std::string m_TextKey;
    int m_Token;
    int m_Index;
    bool m_Percentage;
    bool m_PositiveIsGood;
};

// The key "NONE" (token of "none", index 0, both flags clear) that stands
// where a definition names no key. It is never in the table.
class CNullModifier : public CModifierDefinition
{
public:
    CNullModifier();
    bool IsNull() const override { return true; }

    // One shared instance, made on first use.
    static const CNullModifier& GetInstance();
};

// Fills the table with the built-in keys in index order; does nothing when the
// table holds keys already.
void RegisterModifierKeys();
// Appends a key and returns its index, the table's size before the call.
int AddModifierKey(const std::string& textKey, int token, bool percentage, bool positiveIsGood);
// Deletes every key record (and forgets the mission keys' indices); the table
// is empty afterwards and may be filled again.
void DeleteModifierKeys();

int GetModifierKeyCount();
// The keyword token of a built-in key; 0 outside the built-in keys. Reads the
// fixed table, not the registered one.
int GetBuiltInModifierToken(int index);
// The key at the position; null outside the table.
const CModifierDefinition* GetModifierKey(int index);
// The first key, from position 0, whose token is the given one; null when none.
const CModifierDefinition* FindModifierKey(int token);
// The same by keyword text (any case); null when the text is no keyword or no key.
const CModifierDefinition* FindModifierKey(std::string_view keyword);

// The unit mission types: 0 "none", then the 32 missions that have a key.
constexpr int MISSION_TYPE_COUNT = 33;
// Appends one key per mission type 1 to 32 (text key: the mission's keyword
// followed by "_eff", token: the mission's keyword, both flags set) right
// after the built-in keys, which it registers first when they are not yet.
// Does nothing when the mission keys are registered already.
void RegisterMissionModifierKeys();
// The index of the key of a mission type; 0 for "none", for a type outside
// 0 to 32 and before the mission keys are registered.
int GetMissionModifierKey(int missionType);
// The keyword of a mission type ("none" for 0); the empty text outside 0 to 32.
std::string_view GetMissionKeyword(int missionType);
// The keyword token of a mission type; 0 outside 0 to 32.
int GetMissionToken(int missionType);
// The mission type of a keyword token; MISSION_TYPE_COUNT for a token that
// is no mission's.
int GetMissionType(int token);

// The key of a faction: makes "suseptibility_" + name a dynamic keyword and
// appends a key with that text and keyword, both flags set. Returns the index.
// A second faction of the same name gets a second key with the same token.
int AddFactionModifierKey(std::string_view factionName);
